// Rules that shape what happens around a skill's damage: flinch, recharge, recoil, two to five hits,
// the charge-then-hit wind skill and the self-faint check. Registered by RegisterDamageSideEffectRules
// (skill_rule_families.h); the glow and the hit series are shared with the two-turn rules.
#pragma once

#include <cstdint>

#include "battle/battle_records.h"

constexpr std::uint16_t kAbilityFiveHits = 288;     // multi-hit skills always hit five times
constexpr std::uint16_t kAbilityNoSelfFaint = 296;  // no doll faints itself while it is on the field

int SkillRule18Execute(int side, int arg);  // the target flinches with the skill's chance
int SkillRule50Execute(int side, int arg);  // the user must recharge for a turn
int SkillRule51Execute(int side, int arg);  // recoil of a third of the damage dealt
int SkillRule52Execute(int side, int arg);  // recoil of half the damage dealt
int SkillRule97Execute(int side, int arg);  // recoil of a quarter of the damage dealt
int SkillRule53Execute(int side, int arg);  // two to five hits
// The wind skill: charges on the first use, hits (and may make the target flinch) on the second.
int SkillRule55Check(int side);
int SkillRule55Execute(int side, int arg);
// The target must be in play and neither doll may hold ability 296 (self-faint and sure-kill skills).
int SkillRule88Check(int side);

// The check of a two-turn skill of charge kind `kind`: the charging use (the user's counter of that
// kind 0) works without a target and leaves `frame` alone; the striking use needs the target in play.
int CheckChargeKind(int side, int kind);

// The failure step of a rule handler: "しかし スキルは 失敗した。" shown and held with `frame`, then
// `sub_state` = done_step and 0.
int RunSkillRuleFailureStep(std::int32_t done_step);

// A charge animation on a doll's sprite: a value climbs by 24 a frame to 255, holds while the frame
// count climbs past 30, then a value drops by 24 a frame to 0. Start it by zeroing the record.
struct ChargeGlow {
    std::int32_t phase;   // 0 rising, 1 holding, 2 falling
    std::int32_t frames;  // frames held
};
// One frame -> 1 while it runs, 0 on the frame the falling value reaches 0. The white glow raises and
// lowers overlay 1; the dark fade raises overlay 2 and then lowers the sprite's opacity.
int StepWhiteGlow(ChargeGlow& glow, BattleDoll& doll);
int StepDarkFade(ChargeGlow& glow, BattleDoll& doll);

// One call per hit of a multi-hit skill, run as an execute: the first hit (the user's hits left below
// 1) sets the hits left to first_hits(user); each call counts a hit. While hits are left and both dolls
// are in play it ends at once (the skill-use phase makes the next hit); after the last hit it shows
// "%d回 当たった！" with the hits made. A failed check shows the failure.
int RunHitSeries(int side, std::int32_t (*first_hits)(const BattleDoll& user), std::int32_t& hit_count);

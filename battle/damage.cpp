// Damage (see damage.h).
#include "battle/damage.h"

#include <algorithm>
#include <cstdio>

#include "app/message_window.h"
#include "app/sound.h"
#include "battle/battle_message.h"
#include "battle/battle_random.h"
#include "battle/battle_records.h"
#include "battle/command_rules.h"
#include "battle/element_table.h"
#include "battle/battle_globals.h"
#include "battle/battle_frame.h"
#include "battle/battle_setup.h"
#include "battle/abilities.h"
#include "battle/entry_anims.h"
#include "battle/status_anims.h"
#include "battle/skill_use.h"
#include "battle/stat_stages.h"
#include "data/data_tables.h"
#include "data/doll_records.h"

namespace {

// The ceiling of every damage ComputeDamage returns. Effect 138 returns it directly, and for
// effect 134 StartHit also deals this much to the user.
constexpr std::int32_t kMaxDamage = 999;

// The growth-curve rate of a doll's species: 80, 90, 100, 110, 120 for curves 0-4.
int GrowthRate(const BattleDoll& doll) {
    return 80 + 10 * GrowthCurveOf(doll.species);
}

// Only raised stages count, since each stage is floored at 0. For example +2 on type 1, -1 on type
// 5 and +1 on type 7 sum to 3.
int PositiveStageSum(const BattleDoll& doll) {
    int sum = 0;
    // Stat types 6 and anything above 8 are not summed.
    for (std::uint8_t type : {1, 2, 3, 4, 5, 7, 8}) sum += std::max(GetStatStage(type, doll), 0);
    return sum;
}

// A linear search of the listed ids, used by the effect-set tests below.
bool EffectIn(std::uint16_t effect, std::initializer_list<int> ids) {
    return std::find(ids.begin(), ids.end(), effect) != ids.end();
}

// The power of the skill after the rules of its effect id, before max(P, 1).
double SkillPower(const SkillRecord& skill, const BattleDoll& user, const BattleDoll& target, int side,
                  std::uint8_t weather) {
    // The power stays a double here so that halving and x1.5 keep fractions; ComputeDamage
    // truncates it only after max(P, 1).
    double p = skill.power;
    PartyDoll* user_party = GetBattleDollParty(user);
    PartyDoll* target_party = GetBattleDollParty(target);
    switch (skill.rule_effect_id) {
    case 105: if (target.always_hit_mark) p *= 2; break;
    case 110: if (target.acted) p *= 2; break;
    case 111: if (GetHeldItem(user) == 0) p *= 2; break;
    case 112:
        PartyDollHasStatus(target_party, 0);
        // Doubles when either status byte is 1, or when the first one is 7.
        if (target_party->status1 == 1 || target_party->status2 == 1 || target_party->status1 == 7) p *= 2;
        break;
    case 113: if (DollHasAnyAilment(target)) p *= 2; break;
    // Max HP is halved with integer division: with max 101 the bound is 50, so 49 HP doubles the
    // power and 50 does not.
    case 114: if (target_party->hp < GetDollMaxHp(target) / 2) p *= 2; break;
    case 115: if (user.hp_lost > 0) p *= 2; break;
    // Reads the user's own side. StartHit sets fainted_recently to 2 on a side whose doll is
    // knocked out.
    case 116: if (battle_sides[side].doll.fainted_recently > 0) p *= 2; break;
    case 117:
    case 118: {
        // Effect 117 scales by the user's HP and 118 by the target's; the max of 1 keeps the
        // divisor off zero.
        const BattleDoll& d = skill.rule_effect_id == 117 ? user : target;
        const int h = GetBattleDollParty(d)->hp;
        const int m = std::max<int>(GetDollMaxHp(d), 1);
        // h / m is integer division, so the first branch runs only at full HP or more. At power
        // 150, 50 of 100 HP gives 150 * 2 / 3 * 50 / 100 = 50; at full HP it stays 150.
        p = h / m >= 1 ? static_cast<double>(static_cast<std::int64_t>(p * h / m))
                       : static_cast<double>(static_cast<std::int64_t>(p * 2 / 3 * h / m));
        break;
    }
    // With a stage sum of 3 the power becomes four times the record's.
    case 119: p += p * PositiveStageSum(user); break;
    case 120: p += p * PositiveStageSum(target); break;
    case 121: {
        const int ru = GrowthRate(user), rt = GrowthRate(target);
        // With rates 120 and 80, the power is 60 + 1.5 * 40 = 120. When the user's rate is not
        // above the target's, it is a flat 60.
        p = ru > rt ? 60 + static_cast<int>(1.5 * (ru - rt)) : 60;
        break;
    }
    case 122: {
        const int h = user_party->hp;
        const double x = static_cast<double>(h) / std::max<int>(GetDollMaxHp(user), 1);
        // A fixed ladder over the HP fraction; fewer than 2 HP always gives 200. For example 10 of
        // 100 HP (x = 0.1) falls under the second bound and gives 150.
        if (x < 1.0 / 24 || h < 2) p = 200;
        else if (x < 0.10416666666666667) p = 150;
        else if (x < 0.20833333333333334) p = 100;
        else if (x < 0.3541666666666667) p = 80;
        else if (x < 0.6875) p = 40;
        else p = 20;
        break;
    }
    case 123: if (DollHasAnyAilment(user)) p *= 2; break;
    case 125: {
        // EffectiveStat never returns below 1, so su cannot be 0 in the division below.
        const int su = EffectiveStat(user, 5, 0, 1, 0);
        const int st = EffectiveStat(target, 5, 0, 1, 0);
        // Integer math with a cap: target speed 200 against user speed 100 gives 200 * 25 / 100 +
        // 1 = 51.
        p = std::min(st * 25 / su + 1, 150);
        break;
    }
    // A target on curve 2 (rate 100) gives 80, and one on curve 0 gives 40.
    case 126: p = 2 * GrowthRate(target) - 120; break;
    case 143: if (GetHeldItem(target) != 0) p *= 1.5; break;
    case 148: if (target.switch_mode != 0) p *= 2; break;
    case 163: if (weather != 0) p *= 2; break;
    case 164: if (GetFieldState()->terrain != 0) p *= 2; break;
    // Halved in weathers 1, 3 and 4, doubled in none.
    case 166: if (weather == 1 || weather == 3 || weather == 4) p *= 0.5; break;
    default: break;
    }
    return p;
}

// dmg x k, truncated: every modifier truncates on its own.
void Scale(std::int32_t& dmg, double k) { dmg = static_cast<std::int32_t>(dmg * k); }

// The effect sets that abilities 237 (x1.2) and 258 (x1.3) boost in step 8 of ComputeDamage.
bool EffectOf237(std::uint16_t e) { return EffectIn(e, {51, 52, 97, 98, 99, 108, 124}); }
bool EffectOf258(std::uint16_t e) {
    return (e >= 1 && e <= 6) || e == 17 || e == 18 || (e >= 29 && e <= 38) || e == 55 || (e >= 63 && e <= 65) ||
           e == 77 || e == 78 || (e >= 93 && e <= 96) || (e >= 98 && e <= 100) || e == 105 || e == 106 || e == 108 ||
           e == 128 || e == 165;
}

}  // namespace

// Returns 0 for category-2 skills. A null target means the other side's active doll. damage_factor
// is a percentage applied to the base damage. Each numbered step below truncates separately, so
// the order matters: 11 x1.5 then x0.5 gives 8, but the reverse order gives 7.
std::int32_t ComputeDamage(const BattleDoll* target_in, int side, std::int32_t damage_factor, int critical) {
    // Masking to 0 or 1 keeps both side and side ^ 1 valid indices into battle_sides.
    side &= 1;
    BattleDoll& user = battle_sides[side].doll;
    const BattleDoll& target = target_in ? *target_in : battle_sides[side ^ 1].doll;
    // A copy of the effective skill, so later changes to the user do not reach it.
    const SkillRecord skill = GetEffectiveSkill(&user);
    if (skill.category == 2) return 0;
    const std::uint16_t effect = skill.rule_effect_id;
    const FieldState& field = *GetFieldState();
    const std::uint8_t weather = field.weather_suppressed ? 0 : field.weather;
    const std::uint8_t crit = critical ? 1 : 0;

    // Stages and abilities that count.
    const std::uint8_t attack_stages = !(target.ability == 265 && user.ability != 293);
    const std::uint8_t defence_stages = !(user.ability == 265 || effect == 132);
    const std::uint8_t ignore = user.ability == 293;

    // Attack and defence.
    const std::uint8_t attack_type = skill.category == 0 ? 1 : 3;
    // Effect 130 hits the other defence: type 4 for physical skills and type 2 for special ones.
    std::uint8_t defence_type = skill.category == 0 ? 2 : 4;
    if (effect == 130) defence_type = skill.category == 0 ? 4 : 2;
    std::int16_t a, d;
    // Effect 129 takes the target's own attack stat. Both of its stats are read with the
    // defence-stage flag.
    if (effect == 129) {
        a = static_cast<std::int16_t>(EffectiveStat(target, attack_type, crit, defence_stages, ignore));
        d = static_cast<std::int16_t>(EffectiveStat(target, defence_type, crit, defence_stages, ignore));
    } else {
        a = static_cast<std::int16_t>(EffectiveStat(user, attack_type, crit, attack_stages, ignore));
        d = static_cast<std::int16_t>(EffectiveStat(target, defence_type, crit, defence_stages, ignore));
    }
    // Halves attack, floored at 1: category 0 under ailment 3 (not with ability 198), or category
    // 1 under ailment 4. Effect 123 is exempt from both.
    if (effect != 123 && ((skill.category == 0 && DollHasAilment(user, 3) && user.ability != 198) ||
                          (skill.category == 1 && DollHasAilment(user, 4)))) {
        a = static_cast<std::int16_t>(std::max(a / 2, 1));
    }

    // Power and the defence multiplier.
    const double dm = effect == 88 ? 0.5 : 1.0;
    // The power is truncated to an integer after the floor of 1.
    const auto power = static_cast<std::int32_t>(std::max(SkillPower(skill, user, target, side, weather), 1.0));

    // Base damage. Half of a defence of 1 truncates to 0: the divisor is then 1.
    const int level = GetBattleDollParty(user)->level;
    // Integer level term: level 50 gives 2 * 50 / 5 + 2 = 22.
    const int l = 2 * level / 5 + 2;
    // d * dm is truncated before the floor of 1, so effect 88 against a defence of 1 still divides
    // by 1.
    const int divisor = std::max(static_cast<int>(d * dm), 1);
    // Computed in double, then truncated. Power 80, l 22, a 100 and a divisor of 100 give 1760 /
    // 50 + 2 = 37.2, so 37.
    auto base = static_cast<std::int32_t>(static_cast<double>(power) * l * a / divisor / 50 + 2);
    // A critical hit gives 37 -> 55; ability 232 adds another x1.5, giving 82.
    if (critical) {
        base = static_cast<std::int32_t>(base * 1.5);
        if (user.ability == 232) base = static_cast<std::int32_t>(base * 1.5);
    }
    const double mult = ElementMultiplier(side, 0);
    // The percentage is applied in integers before the multiplier: 55 at factor 100 stays 55, and
    // a multiplier of 2 makes it 110.
    std::int32_t dmg = static_cast<std::int32_t>(static_cast<double>(base * damage_factor / 100) * mult);

    const std::uint8_t element = skill.element;
    const std::uint8_t cat = skill.category;
    // 1-2: abilities on the effectiveness.
    if (user.ability == 292 && mult < 1) Scale(dmg, 2);
    if (target.ability == 298 && mult > 1 && user.ability != 293) Scale(dmg, 0.75);
    // 3: the user's own element.
    if (element != 0 && DollHasElement(user, element)) Scale(dmg, user.ability == 289 ? 2 : 1.5);
    // 4: weather.
    if (weather == 2) {
        // Weathers 2 and 3 treat elements 9 and 10 in mirror: one gets x1.5 and the other x0.5.
        if (element == 9) Scale(dmg, 1.5);
        if (element == 10) Scale(dmg, 0.5);
    } else if (weather == 3) {
        if (element == 10) Scale(dmg, 1.5);
        if (element == 9) Scale(dmg, 0.5);
    }
    // 5: the resist item's halving and the gem.
    if (target.halve_next_damage) Scale(dmg, 0.5);
    if (user.element_gem) Scale(dmg, 1.4);
    // 6: the user's accessory.
    if (user.ability != 245) {
        const std::uint16_t acc = GetHeldItem(user);
        if (acc == 261 && cat == 0) Scale(dmg, 1.1);
        if (acc == 262 && cat == 1) Scale(dmg, 1.1);
        if (acc == 263 && mult > 1) Scale(dmg, 1.2);
        if (acc == 264) Scale(dmg, 1.3);
        if (acc == 265 && cat == 0) Scale(dmg, 1.5);
        if (acc == 266 && cat == 1) Scale(dmg, 1.5);
        if (acc == 268) {
            // The stored count is clamped to 5 in place, which is why user is not const. The boost
            // peaks at 1 + 10 / 10 = x2, and 3 uses give x1.6.
            if (user.same_slot_uses > 5) user.same_slot_uses = 5;
            // A side read from a replay may hold a negative count: it weakens nothing.
            const std::int32_t uses = user.same_slot_uses;
            Scale(dmg, 1 + 2.0 * (uses > 0 ? uses : 0) / 10);
        }
        // Accessories 315-329 pair with elements 1-15: element 3 matches accessory 317.
        if (acc >= 315 && acc <= 329 && acc == element + 314) Scale(dmg, 1.2);
    }
    // 7: the target's accessory 293.
    if (target.ability != 245 && GetHeldItem(target) == 293) {
        if (mult > 1) Scale(dmg, 2);
        if (mult < 1) Scale(dmg, 0.5);
    }
    // 8: the user's ability.
    switch (user.ability) {
    case 111: if (cat == 1 && weather == 3) Scale(dmg, 1.5); break;
    case 237: if (EffectOf237(effect)) Scale(dmg, 1.2); break;
    case 258: if (EffectOf258(effect)) Scale(dmg, 1.3); break;
    case 275:
    case 317: if (cat == 0) Scale(dmg, 2); break;
    case 286: if (user.slower_by_speed) Scale(dmg, 1.3); break;
    case 291: if (power <= 60) Scale(dmg, 1.5); break;
    default:
        // Abilities 123-136 pair with elements 2-15. The boost needs max HP / HP of at least 3 in
        // integers: with max 100, 33 HP qualifies and 34 does not. The hp > 0 test keeps the
        // division off zero.
        if (user.ability >= 123 && user.ability <= 136 && element == user.ability - 121) {
            const int hp = GetBattleDollParty(user)->hp;
            if (hp > 0 && GetDollMaxHp(user) / hp >= 3) Scale(dmg, 1.5);
        }
        break;
    }
    // 9: the user's conditions.
    if (user.converted) Scale(dmg, 1.3);
    if (user.thunder_charge && element == 8) Scale(dmg, 2);
    if (user.follow_counter > 0) Scale(dmg, 1.5);
    // 10: the target's ability.
    if (user.ability != 293) {
        switch (target.ability) {
        case 120: if (element == 9) Scale(dmg, 1.25); break;
        case 153: if (element == 8 || element == 9 || element == 14) Scale(dmg, 0.8); break;
        case 154: if (element == 10 || element == 11 || element == 12) Scale(dmg, 0.8); break;
        case 155: if (element == 9 || element == 10) Scale(dmg, 0.5); break;
        case 271: if (target.acts_second) Scale(dmg, 0.9); break;
        case 276:
        case 315:
        case 317: if (cat == 0) Scale(dmg, 0.5); break;
        case 306: if (GetBattleDollParty(target)->hp >= GetDollMaxHp(target)) Scale(dmg, 0.5); break;
        default: break;
        }
    }
    // 11: the screens of the target's side.
    if (effect != 142 && effect != 169 && !critical && user.ability != 287) {
        const BattleDoll& target_side = battle_sides[side ^ 1].doll;
        if (cat == 0 && target_side.field_protect_turns > 0) Scale(dmg, 0.5);
        if (cat == 1 && target_side.field_barrier_turns > 0) Scale(dmg, 0.5);
    }

    // Fixed damages.
    switch (effect) {
    case 133: dmg = level; break;
    case 134: dmg = GetBattleDollParty(user)->hp; break;
    case 135:
    case 136: dmg = 2 * user.hp_lost; break;
    // Truncated through int16 rather than int32.
    case 137: dmg = static_cast<std::int16_t>(user.hp_lost * 1.5); break;
    case 138: return kMaxDamage;
    case 139: dmg = GetBattleDollParty(target)->hp / 2; break;
    // This can go negative: target 30 HP against user 50 HP gives -20, which the check below turns
    // into 1.
    case 140: dmg = GetBattleDollParty(target)->hp - GetBattleDollParty(user)->hp; break;
    default: break;
    }
    // Only a negative total becomes 1; a total truncated to 0 is returned as 0.
    if (dmg < 0) return 1;
    return std::min(dmg, kMaxDamage);
}

// ---- Applying a hit ----

namespace {

// The enum values do not follow the run order. The switch in ApplyDamage runs start, blink,
// critical, effectiveness, damaged ability, barrier option, endure, sturdy, choker, ring, floating
// stone, rebel book, thorns, bit, end.
enum ApplyDamageStep : std::int32_t {
    kHitStart = 0,
    kHitBlink = 1,
    kHitCritical = 10,
    kHitEffectiveness = 11,
    kHitDamagedAbility = 12,
    kHitBarrierOption = 13,
    kHitEndure = 14,
    kHitSturdy = 15,
    kHitChoker = 16,
    kHitFloatingStone = 17,
    kHitRebelBook = 18,
    kHitThorns = 19,
    kHitBit = 20,
    kHitRing = 22,
    kHitEnd = 100,
};

constexpr int kBlinkFrames = 30;
constexpr int kSeHit = 60;
constexpr int kSeHitWeak = 61;
constexpr int kSeHitStrong = 62;

// The one in-progress hit, kept across frames. StartHit fills the survival flags, and hold carries
// RunBattleMessage's state from one frame to the next.
struct ApplyDamageWork {
    std::int32_t step;
    std::int32_t sub;  // step inside one of the steps above
    std::int32_t hold;
    std::int32_t frame;
    // Flags for which survival effect fired, each set by SurviveWithOneHp.
    std::uint8_t endured, sturdy, choker, ring;
    // Handed to ChangeStatStage in the rebel-book step.
    std::uint8_t change_done;
};
ApplyDamageWork hit;

// Moves to the next step of ApplyDamage.
void NextHitStep(std::int32_t step) {
    // Clearing sub and frame lets each step run its own sub-sequence and its own Blink count from
    // zero.
    hit.step = step;
    hit.sub = 0;
    hit.frame = 0;
}

// A message naming one doll: 1 while it runs.
int ShowNamed(const char* format, int named_side) {
    char name[kBattleNameBytes];
    char text[kBattleMessageBytes];
    // The name of the doll on named_side fills the format's single %s; snprintf truncates at the
    // buffer size.
    FormatBattleDollName(name, named_side);
    std::snprintf(text, sizeof(text), format, name);
    return RunBattleMessage(text, &hit.hold);
}

// The accessory animation of a side: 1 while it runs.
int AccessoryAnim(int side) {
    // Starts the animation only once per step; sub 1 marks it as started.
    if (hit.sub == 0) {
        StartAccessoryAnim(side);
        hit.sub = 1;
    }
    return RunAccessoryAnim();
}

// The accessory animation of a side, then a message naming its doll: 1 while it runs.
int AccessoryAnimThenMessage(int side, const char* format) {
    // sub 0-1 is the animation and sub 2 is the message. Once the animation ends, sub stays 2 so
    // it does not restart.
    if (hit.sub < 2 && AccessoryAnim(side)) return 1;
    hit.sub = 2;
    return ShowNamed(format, side);
}

// 30 frames of blinking: 1 while it runs.
int Blink(BattleDoll& doll) {
    if (hit.frame < kBlinkFrames) {
        // Hidden on the first 2 of every 6 frames (0-1, 6-7, ...), which is 10 hidden frames out
        // of 30.
        doll.hide_sprite = (hit.frame % 6) < 2;
        ++hit.frame;
        return 1;
    }
    // The sprite is shown again on the frame that returns 0.
    doll.hide_sprite = 0;
    return 0;
}

void SurviveWithOneHp(BattleDoll& target, std::uint8_t& flag) {
    // Each survival effect requires 0 HP, so once one has set HP to 1 the later checks in StartHit
    // do not fire.
    GetBattleDollParty(target)->hp = 1;
    // Takes one off hp_lost to match the point of HP kept.
    target.hp_lost = static_cast<std::int16_t>(target.hp_lost - 1);
    flag = 1;
}

// Runs once per hit: computes the damage, applies it to HP or the barrier option, clears the
// one-shot flags, and records any survival.
void StartHit(int side) {
    const int other = side ^ 1;
    BattleDoll& user = battle_sides[side].doll;
    BattleDoll& target = battle_sides[other].doll;
    const std::uint16_t effect = GetEffectiveSkill(&user).rule_effect_id;
    std::int32_t dmg = ComputeDamage(nullptr, side, skill_use_hit.damage_factor, skill_use_hit.critical);
    // ComputeDamage has already read the user's HP for effect 134. The user then takes kMaxDamage,
    // and dmg becomes what DamageDoll returns.
    if (effect == 134) dmg = DamageDoll(&user, kMaxDamage);
    // Cleared after ComputeDamage read them, so the gem, charge and halving each last one hit.
    user.thunder_charge = 0;
    user.element_gem = 0;
    target.halve_next_damage = 0;
    target.hp_lost = 0;
    PartyDoll* party = GetBattleDollParty(target);
    // The barrier option absorbs the hit in place of HP, leaving hp_lost at 0. A barrier of 30
    // against 50 damage drops to 0 and records 30 as dealt. Effect 169 and user ability 287 go
    // through it.
    if (target.barrier_option && effect != 169 && user.ability != 287) {
        const std::int16_t before = target.barrier_option_hp;
        target.barrier_option_hp = static_cast<std::int16_t>(before - dmg);
        if (target.barrier_option_hp < 0) {
            target.barrier_option_hp = 0;
            dmg = before;
        }
    } else {
        dmg = DamageDoll(&target, static_cast<std::int16_t>(dmg));
        target.hp_lost = static_cast<std::int16_t>(dmg);
        // The target's side is marked, which is what effect 116 reads.
        if (party->hp == 0) battle_sides[other].doll.fainted_recently = 2;
    }
    user.damage_dealt = static_cast<std::int16_t>(dmg);
    // In battle kind 2 HP never stays at 0, so the survival checks below do not fire.
    // RunFaintCheck treats 1 HP as giving up instead.
    if (battle_kind == 2 && party->hp == 0) party->hp = 1;

    const std::int16_t max_hp = GetDollMaxHp(target);
    hit.endured = hit.sturdy = hit.choker = hit.ring = 0;
    if (target.endure && party->hp == 0) SurviveWithOneHp(target, hit.endured);
    // Abilities 295 and 296 save the doll only when the hit's hp_lost reaches max HP. User ability
    // 293 cancels this.
    if ((target.ability == 295 || target.ability == 296) && user.ability != 293 && target.hp_lost >= max_hp &&
        party->hp == 0)
        SurviveWithOneHp(target, hit.sturdy);
    // Accessory 198 is used up when it saves the doll. Ability 252 on either side, or 245 on the
    // target, blocks it.
    if (user.ability != 252 && target.ability != 252 && target.ability != 245 && GetHeldItem(target) == 198 &&
        target.hp_lost >= max_hp && party->hp == 0) {
        SurviveWithOneHp(target, hit.choker);
        ConsumeHeldItem(&target);
    }
    // The ring's draw is made for every hit on its holder, whether or not the hit would knock it out.
    if (target.ability != 245 && GetHeldItem(target) == 276 && BattleRandomBelow(99, "black ring") < 10 &&
        target.hp_lost >= max_hp && party->hp == 0)
        SurviveWithOneHp(target, hit.ring);

    target.pose = 3;
    const double mult = skill_use_hit.multiplier;
    // The hit sound follows the multiplier: strong above 1, weak below 1, plain at exactly 1.
    PlaySe(mult > 1 ? kSeHitStrong : mult < 1 ? kSeHitWeak : kSeHit);
}

}  // namespace

// Zeroing the work sets step to kHitStart and clears every flag before the next hit.
void ResetApplyDamage() { hit = {}; }

// Called once a frame; returns 1 while something is still showing and 0 when the hit is done.
// Steps with nothing to show fall through within the same frame.
int ApplyDamage(int side) {
    side &= 1;
    const int other = side ^ 1;
    BattleDoll& user = battle_sides[side].doll;
    BattleDoll& target = battle_sides[other].doll;
    const double mult = skill_use_hit.multiplier;
    // Messages marked with first show only on a skill's first hit; kHitEnd clears the flag.
    const bool first = skill_use_hit.first_hit != 0;
    switch (hit.step) {
    case kHitStart:
        user.pose = 0;
        hit.hold = 0;
        // Category-2 skills return 0 without leaving kHitStart.
        if (GetEffectiveSkill(&user).category == 2) {
            target.pose = 0;
            return 0;
        }
        StartHit(side);
        NextHitStep(kHitBlink);
        return 1;
    case kHitBlink:
        if (Blink(target)) return 1;
        user.pose = 0;
        target.pose = 0;
        // Clears the window before the first message of the hit.
        ResetMessageWindow();
        NextHitStep(kHitCritical);
        [[fallthrough]];
    case kHitCritical:
        if (skill_use_hit.critical && RunBattleMessage("痛烈な一撃！", &hit.hold)) return 1;
        NextHitStep(kHitEffectiveness);
        [[fallthrough]];
    case kHitEffectiveness:
        if (first && mult > 1 && RunBattleMessage("スキルは 結界を\\n貫通した！", &hit.hold)) return 1;
        if (first && mult < 1 && RunBattleMessage("スキルは 結界に\\n阻まれた！", &hit.hold)) return 1;
        // Zeroed so that RunDamagedAbility starts its own sequence from the beginning.
        ability_state = 0;
        ability_frame = 0;
        NextHitStep(kHitDamagedAbility);
        [[fallthrough]];
    case kHitDamagedAbility:
        if (target.hp_lost > 0 && RunDamagedAbility(other, skill_use_hit.critical, mult)) return 1;
        NextHitStep(kHitBarrierOption);
        [[fallthrough]];
    case kHitBarrierOption:
        // Shown when the barrier option absorbed the whole hit (hp_lost 0).
        if (first && target.barrier_option && target.hp_lost == 0 &&
            RunBattleMessage("バリアオプションによって\\nダメージは 防がれた！", &hit.hold))
            return 1;
        NextHitStep(kHitEndure);
        [[fallthrough]];
    case kHitEndure:
        if (first && hit.endured && ShowNamed("%sは 攻撃を\\n我慢した！", other)) return 1;
        NextHitStep(kHitSturdy);
        [[fallthrough]];
    case kHitSturdy:
        if (hit.sturdy) {
            if (hit.sub == 0) {
                // The banner counter of the surviving side is reset once, before the ability
                // banner plays.
                banner_counter[other] = 0;
                hit.sub = 1;
            }
            if (hit.sub == 1) {
                if (RunAbilityBanner(other, 0)) return 1;
                hit.sub = 2;
            }
            if (first && ShowNamed("%sは 攻撃を\\n耐え忍んだ！", other)) return 1;
        }
        NextHitStep(kHitChoker);
        [[fallthrough]];
    case kHitChoker:
        if (hit.choker && AccessoryAnimThenMessage(other, "%sは 黒いチョーカーで\\n持ちこたえた！")) return 1;
        NextHitStep(kHitRing);
        [[fallthrough]];
    case kHitRing:
        if (hit.ring && AccessoryAnimThenMessage(other, "%sは 黒いリングで\\n持ちこたえた！")) return 1;
        NextHitStep(kHitFloatingStone);
        [[fallthrough]];
    case kHitFloatingStone:
        // Accessory 219 breaks on any hit that costs HP, with no ability check; sub 1 then shows
        // the message.
        if (hit.sub == 0 && target.hp_lost > 0 && GetHeldItem(target) == 219) {
            SetHeldItem(GetBattleDollParty(target), 0);
            hit.sub = 1;
        }
        if (hit.sub == 1 && ShowNamed("%sの 浮遊石は\\n壊れてしまった……", other)) return 1;
        NextHitStep(kHitRebelBook);
        [[fallthrough]];
    case kHitRebelBook:
        // When accessory 220 does not apply, the step changes and the recursive call enters
        // kHitThorns in the same frame. Each skip moves to a later step, so the recursion stays
        // shallow.
        if (hit.sub == 0 && !(GetHeldItem(target) == 220 && target.ability != 245 && target.ability != 252 &&
                              user.ability != 252 && mult > 1 && IsDollInPlay(target) && target.hp_lost > 0)) {
            NextHitStep(kHitThorns);
            return ApplyDamage(side);
        }
        if (hit.sub < 2) {
            if (AccessoryAnim(other)) return 1;
            ConsumeHeldItem(&target);
            hit.sub = 2;
        }
        if (hit.sub == 2) {
            if (ShowNamed("%sは 反骨の心得書に\\n従った！", other)) return 1;
            // ChangeStatStage's state is reset before each of the two changes, stat type 1 and
            // then type 3, so the second does not resume the first.
            ResetStatStageChange();
            hit.sub = 3;
        }
        if (hit.sub == 3) {
            if (ChangeStatStage(1, other, 2, 1, 1, 1, &hit.change_done)) return 1;
            ResetStatStageChange();
            hit.sub = 4;
        }
        if (ChangeStatStage(3, other, 2, 1, 1, 1, &hit.change_done)) return 1;
        NextHitStep(kHitThorns);
        [[fallthrough]];
    case kHitThorns:
        // Accessory 184 needs a doll still in play on the user's side; user abilities 252 and 297
        // and target abilities 245 and 252 block it.
        if (hit.sub == 0 && !(target.hp_lost > 0 && GetHeldItem(target) == 184 && target.ability != 245 &&
                              target.ability != 252 && user.ability != 252 && user.ability != 297 && IsDollInPlay(user))) {
            NextHitStep(kHitBit);
            return ApplyDamage(side);
        }
        if (hit.sub < 2) {
            if (AccessoryAnim(other)) return 1;
            ConsumeHeldItem(&target);
            // The user loses an eighth of its max HP in integers: 100 max HP costs 12.
            DamageDoll(&user, static_cast<std::int16_t>(GetDollMaxHp(user) / 8));
            PlaySe(kSeHit);
            hit.sub = 2;
        }
        if (hit.sub == 2) {
            if (Blink(user)) return 1;
            hit.sub = 3;
        }
        if (ShowNamed("%sは 茨の符で\\nダメージを 受けた！", side)) return 1;
        NextHitStep(kHitBit);
        [[fallthrough]];
    case kHitBit:
        if (hit.sub == 0) {
            // Accessory 290 answers only skills of power 70 or less, with the same eighth of max
            // HP. Unlike thorns, it is not consumed and its message shows only on the first hit.
            if (!(target.hp_lost > 0 && GetHeldItem(target) == 290 && target.ability != 245 && IsDollInPlay(user) &&
                  GetEffectiveSkill(&user).power <= 70 && user.ability != 297)) {
                NextHitStep(kHitEnd);
                return ApplyDamage(side);
            }
            DamageDoll(&user, static_cast<std::int16_t>(GetDollMaxHp(user) / 8));
            PlaySe(kSeHit);
            hit.sub = 1;
        }
        if (hit.sub == 1) {
            if (Blink(user)) return 1;
            hit.sub = 2;
        }
        if (first && ShowNamed("%sは 小型ビットの\\n撃ち返しで ダメージを 受けた！", side)) return 1;
        NextHitStep(kHitEnd);
        [[fallthrough]];
    case kHitEnd:
        // Later hits of the same skill then skip the first-hit messages.
        skill_use_hit.first_hit = 0;
        return 0;
    default:
        return 0;
    }
}

// ---- Faint check and HP ----

namespace {
// 0 until the give-up test has passed once for the current check; ResetFaintCheck sets it back.
std::int32_t faint_check_step = 0;
}

void ResetFaintCheck() { faint_check_step = 0; }

// Returns 10 when the side gives up, 1 while the faint animation runs, and 0 when done.
int RunFaintCheck(int side) {
    side &= 1;
    BattleDoll& doll = battle_sides[side].doll;
    const PartyDoll* party = GetBattleDollParty(doll);
    if (faint_check_step == 0) {
        faint_counter[side] = 0;
        if (battle_kind == 2 && party->hp <= 1) {
            (side == 0 ? own_command : peer_command).gives_up = 1;
            ResetMessageWindow();
            return 10;
        }
        faint_check_step = 1;
    }
    // The faint animation plays only for a doll at 0 HP that is not already out.
    if (party->hp == 0 && !doll.out && FaintAnim(side)) return 1;
    ResetMessageWindow();
    return 0;
}

void SetPartyDollHp(PartyDoll* party, std::int32_t hp) {
    const int max_hp = GetPartyDollStat(party, kStatHp, 0);
    // Capped at the max HP stat, then bounded to int16. There is no lower bound of 0, so a
    // negative value passes through.
    party->hp = static_cast<std::int16_t>(std::clamp(std::min(hp, max_hp), INT16_MIN, INT16_MAX));
}

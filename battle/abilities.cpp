// Ability coroutines of the battle (see abilities.h). Each coroutine decides on its first frame what
// the holder's ability does and writes it as a short list of steps (banner, wait, stage change,
// ailment, recovery, message, weather change); the later frames play the list.
#include "battle/abilities.h"

#include <cstdio>
#include <cstring>

#include "app/message_window.h"
#include "app/sound.h"
#include "battle/ailments.h"
#include "battle/battle_message.h"
#include "battle/battle_random.h"
#include "battle/battle_records.h"
#include "battle/element_table.h"
#include "battle/entry_anims.h"
#include "battle/status_anims.h"
#include "battle/skill_use.h"
#include "battle/stat_stages.h"
#include "battle/weather.h"
#include "data/data_tables.h"
#include "data/doll_records.h"
#include "data/text_tables.h"

// The coroutine state shared by every Run function in this file. kStateStart (0) makes the next
// call plan a list, kStateIdle (1000) makes every call return 0 until ResetAbilityState, 1 and
// 2000 are written by Play while a banner or another step runs, and 10 is where a form change
// ends.
std::int32_t ability_state = 1000;
// Counts the frames in which a step was still running; only ResetAbilityState sets it back to 0.
std::int32_t ability_frame = 0;
// Only the low bit is read, so the caller sets it before RunEndOfTurnAbility's first call.
std::int32_t end_of_turn_ability_side = 0;

namespace {
constexpr std::int32_t kStateStart = 0;
constexpr std::int32_t kStateBanner = 1;
constexpr std::int32_t kStateIdle = 1000;
constexpr std::int32_t kStateApply = 2000;
// RunFormChange's end state, separate from idle; RunFormChange returns 0 on it as it does on idle.
constexpr std::int32_t kStateFormDone = 10;

// The fields a to e of a Step hold the values listed here. Through Add, e defaults to 1, so stage
// changes animate unless told otherwise.
enum StepKind : std::uint8_t {
    kStepBanner,    // a: side, b: hold
    kStepWait,      // a: frames (-1: the message wait)
    kStepStage,     // a: side, b: stat type, c: delta, d: self, e: animate
    kStepStatus,    // a: side, b: ailment
    kStepRecovery,  // a: side, b: kind
    kStepMessage,   // the text of the list
    kStepWeather,   // the weather change routine
    kStepBlink,     // a: side, frames
    kStepMosaic,    // a: side; up to 255, the form switched, down to 0
    kStepApply,     // a: what (see Apply), b, c: its values
};

struct Step {
    StepKind kind;
    std::int32_t a, b, c, d, e;
};

// A kStepApply step changes the game at once, in no frames. Its kind rides in the step's a field,
// and b and c carry its values.
enum ApplyKind : std::int32_t {
    kApplySetWeather,    // b: side, c: weather
    kApplyCopyAbility,   // b: holder, c: ability
    kApplyHeal,          // b: side, c: amount
    kApplyLose,          // b: side, c: amount
    kApplyClearStatus,   // b: side
    kApplyTakeAccessory, // b: holder
    kApplyHoldAgain,     // b: side, c: accessory
};

// The single plan every coroutine shares. steps[0..count) is the list, index is the step now
// playing, sub is that step's frame counter (0 on its first frame), and hold is the message's
// state. Every message step reads the one text buffer, and each plan below writes at most one.
// result is the value the incoming-skill run reports at the end; the entry run reads it as whether
// to set its done flag.
struct AbilityWork {
    Step steps[10];
    int count;
    int index;
    int sub;
    std::int32_t hold;
    char text[kBattleMessageBytes];
    int result;
    std::uint8_t stat_up;  // the two stats picked for 307
    std::uint8_t stat_down;
};
AbilityWork work;

// Name lookups by id in the ability and item tables, used to fill the second %s of a message.
const char* AbilityName(std::uint16_t id) { return GetTableString(id, GetAbilityNames().name); }
const char* ItemName(std::uint16_t id) { return GetTableString(id, GetItemTable().name); }

// The side is masked to one bit, so any int picks one of the two battle sides.
BattleDoll& DollOf(int side) { return battle_sides[side & 1].doll; }
bool InPlay(int side) { return IsDollInPlay(DollOf(side)) != 0; }

// Clears the list and the text before a plan. stat_up and stat_down are left as they are; the 307
// plan writes them before it reads them.
void Begin() {
    work.count = 0;
    work.index = 0;
    work.sub = 0;
    work.hold = 0;
    work.text[0] = 0;
    work.result = 0;
}

// Appends a step. Past ten steps the extras are dropped silently. No plan below adds more than
// seven, which is the infection spread.
void Add(StepKind kind, std::int32_t a = 0, std::int32_t b = 0, std::int32_t c = 0, std::int32_t d = 0,
         std::int32_t e = 1) {
    if (work.count < static_cast<int>(sizeof(work.steps) / sizeof(work.steps[0])))
        work.steps[work.count++] = Step{kind, a, b, c, d, e};
}

void Banner(int side, int hold = 0) { Add(kStepBanner, side, hold); }
// A change of the side's own stage (self) or one made by the other side (self 0).
void Stage(int side, int type, int delta, int self, int animate = 1) { Add(kStepStage, side, type, delta, self, animate); }

// The side's doll name fills the first %s of the format, and `second`, when given, fills the
// second. Only the message step is queued; the text waits in work.text.
void Say(const char* format, int side, const char* second = nullptr) {
    char name[kBattleNameBytes];
    FormatBattleDollName(name, side);
    if (second) std::snprintf(work.text, sizeof(work.text), format, name, second);
    else std::snprintf(work.text, sizeof(work.text), format, name);
    Add(kStepMessage);
}

// The text goes through "%s", so a percent sign in it is printed rather than read as a format.
void SayPlain(const char* text) {
    std::snprintf(work.text, sizeof(work.text), "%s", text);
    Add(kStepMessage);
}

// A heal that terrain 2 turns into a loss. `show` tells the heal with "%sの 体力が 回復した！";
// without it the heal is followed by a plain hold.
void HealOrLose(int side, int amount, bool show) {
    // On terrain 2 the amount is taken away instead, and no recovery animation plays.
    if (GetFieldState()->terrain == 2) {
        Add(kStepApply, kApplyLose, side, amount);
        Say("%sは 朱雀に\\n体力を 奪われた……", side);
        return;
    }
    Add(kStepRecovery, side, 0);
    Add(kStepApply, kApplyHeal, side, amount);
    if (show) Say("%sの 体力が 回復した！", side);
    else Add(kStepWait, -1);
}

// The ailments are cleared before the recovery animation and the message, so the doll looks cured
// while they play.
void CureAilments(int side) {
    Add(kStepApply, kApplyClearStatus, side);
    Add(kStepRecovery, side, 1);
    Say("%sの 状態異常が 治った！", side);
}

void SetConsumed(const BattleDoll& doll, std::uint16_t value) {
    // The field sits unaligned in the packed slot: copied, never stored through the pointer.
    if (std::uint16_t* consumed = ResolveConsumedAccessoryRef(doll.consumed_accessory_ref))
        std::memcpy(consumed, &value, sizeof(value));
}

// Reads 0 when the reference resolves to no field.
std::uint16_t GetConsumed(const BattleDoll& doll) {
    std::uint16_t value = 0;
    if (const std::uint16_t* consumed = ResolveConsumedAccessoryRef(doll.consumed_accessory_ref))
        std::memcpy(&value, consumed, sizeof(value));
    return value;
}

// Runs a kStepApply step in the frame it is reached. s.a picks the change, s.b the side or holder,
// and s.c the value.
void Apply(const Step& s) {
    switch (s.a) {
    case kApplySetWeather: SetFieldWeather(s.b, s.c); break;
    case kApplyCopyAbility: DollOf(s.b).ability = static_cast<std::uint16_t>(s.c); break;
    case kApplyHeal: HealDoll(&DollOf(s.b), s.c); break;
    case kApplyLose: DamageDoll(&DollOf(s.b), static_cast<std::int16_t>(s.c)); break;
    case kApplyClearStatus: {
        PartyDoll* party = GetBattleDollParty(DollOf(s.b));
        party->status1 = 0;
        party->status2 = 0;
        party->status_counter = 0;
        break;
    }
    // The holder takes the foe's item and the foe is left with none. Both consumed-accessory
    // records are cleared, so neither side's later item recovery can bring back an item from
    // before the swap.
    case kApplyTakeAccessory: {
        BattleDoll& holder = DollOf(s.b);
        BattleDoll& foe = DollOf(s.b ^ 1);
        SetHeldItem(GetBattleDollParty(holder), GetHeldItem(foe));
        SetHeldItem(GetBattleDollParty(foe), 0);
        SetConsumed(holder, 0);
        SetConsumed(foe, 0);
        break;
    }
    case kApplyHoldAgain: SetHeldItem(GetBattleDollParty(DollOf(s.b)), static_cast<std::uint16_t>(s.c)); break;
    default: break;
    }
}

// One frame of the current step: true when it is still running.
bool RunStep(const Step& s) {
    // work.sub is 0 only on a step's first frame, because Play resets it to 0 on every advance.
    // Each setup branch below therefore runs once per step, and the routine it starts is polled on
    // later frames.
    switch (s.kind) {
    case kStepBanner:
        if (work.sub == 0) {
            banner_counter[s.a & 1] = 0;
            work.sub = 1;
        }
        return RunAbilityBanner(s.a & 1, s.b) != 0;
    case kStepWait: {
        // A negative a takes the message-wait length. For example, a = 16 returns true on 16 calls
        // and false on the 17th.
        const int frames = s.a < 0 ? MessageWaitFrames() : s.a;
        if (work.sub < frames) {
            ++work.sub;
            return true;
        }
        return false;
    }
    case kStepStage:
        if (work.sub == 0) {
            ResetStatStageChange();
            work.sub = 1;
        }
        // The stage routine is given the type, the side, the delta, the self flag and the animate
        // flag from s.b, s.a, s.c, s.d and s.e.
        return ChangeStatStage(static_cast<std::uint8_t>(s.b), s.a & 1, static_cast<std::int8_t>(s.c), 1, s.e, s.d,
                               nullptr) != 0;
    case kStepStatus:
        if (work.sub == 0) {
            ResetStatusInfliction();
            work.sub = 1;
        }
        return InflictStatus(0, s.a & 1, static_cast<std::uint8_t>(s.b)) != 0;
    case kStepRecovery:
        if (work.sub == 0) {
            recovery_side = s.a & 1;
            recovery_kind = s.b;
            recovery_counter = 0;
            work.sub = 1;
        }
        return RunRecoveryAnim() != 0;
    case kStepMessage: return RunBattleMessage(work.text, &work.hold) != 0;
    case kStepWeather:
        if (work.sub == 0) {
            StartWeatherChange();
            work.sub = 1;
        }
        return RunWeatherChange() != 0;
    // The sprite is hidden on 2 of every 6 frames. With b = 20 it is hidden at sub 0-1, 6-7, 12-13
    // and 18-19, and shown again once the step ends.
    case kStepBlink: {
        BattleDoll& doll = DollOf(s.a);
        if (work.sub < s.b) {
            doll.hide_sprite = (work.sub % 6) < 2;
            ++work.sub;
            return true;
        }
        doll.hide_sprite = 0;
        return false;
    }
    // The mosaic rises by 16 a frame to 255, taking 16 frames from 0. On the frame it peaks, the
    // form is chosen from HP: at or below half of max HP gives the alt form. With a max of 101, HP
    // 50 gives form 1 and HP 51 gives form 0. The mosaic then falls by 16 a frame back to 0.
    case kStepMosaic: {
        BattleDoll& doll = DollOf(s.a);
        if (work.sub == 0) {
            if (!StepMosaicToPeak(doll)) return true;
            PartyDoll* party = GetBattleDollParty(doll);
            SetBattleDollAltForm(&doll, party->hp <= GetDollMaxHp(doll) / 2 ? 1 : 0);
            work.sub = 1;
            return true;
        }
        return !StepMosaicToClear(doll);
    }
    // An apply step never runs a frame, so Play moves past it and on to the next step in the same
    // call.
    case kStepApply: Apply(s); return false;
    }
    return false;
}

// Plays the step list: 1 while running, 0 at its end (the state then becomes `end_state`).
int Play(std::int32_t end_state) {
    // Steps that finish at once, such as applies, waits already done and ended routines, chain
    // within one call. Only a step that is still running ends the frame.
    while (work.index < work.count) {
        const Step& s = work.steps[work.index];
        // While a step runs, the state is 1 for a banner and 2000 for anything else. Neither value
        // is 0 or 1000, so the Run functions go on calling Play.
        ability_state = s.kind == kStepBanner ? kStateBanner : kStateApply;
        if (RunStep(s)) {
            ++ability_frame;
            return 1;
        }
        ++work.index;
        work.sub = 0;
    }
    // The end state is set in the same call in which the last step finishes, and that call returns
    // 0.
    ability_state = end_state;
    return 0;
}

// The effective skill the side's doll uses now.
const SkillRecord& SkillOf(int side) { return GetEffectiveSkill(&DollOf(side)); }

// A suppressed weather counts as none, so weather checks on it read 0.
int EffectiveWeather() {
    const FieldState& field = *GetFieldState();
    return field.weather_suppressed ? 0 : field.weather;
}

bool HasAilment(const BattleDoll& doll) { return DollHasAnyAilment(doll); }

// ---- Entry ----
bool PlanEntry(int side) {
    // Every case tests its conditions before it adds a step, so a false return leaves the list
    // empty.
    BattleDoll& holder = DollOf(side);
    const int foe_side = side ^ 1;
    BattleDoll& foe = DollOf(foe_side);
    const bool foe_in = InPlay(foe_side);
    const std::uint16_t ab = holder.ability;
    switch (ab) {
    // Abilities 100-103 set weather 1-4 (ab - 99); for example, 102 sets weather 3. They do
    // nothing when that weather already holds unsuppressed or the holder is not in play.
    case 100: case 101: case 102: case 103: {
        const int w = ab - 99;
        const FieldState& field = *GetFieldState();
        if (!InPlay(side) || (field.weather == w && !field.weather_suppressed)) return false;
        Banner(side);
        Add(kStepApply, kApplySetWeather, side, w);
        Add(kStepWeather);
        return true;
    }
    // The foe's stat 3 (for 199) or stat 1 (for 200) drops by 1, unless the foe has
    // barrier_option. The self flag 0 marks it as a change the other side made.
    case 199: case 200:
        if (!foe_in || foe.barrier_option) return false;
        Banner(side);
        Stage(foe_side, ab == 199 ? 3 : 1, -1, 0);
        return true;
    // The foe's ability is copied unless it is 0, 201, 284, 311 or 313. The first banner is held
    // for 16 frames, then the ability is replaced, then the banner plays again before the message.
    case 201: {
        const std::uint16_t other = foe.ability;
        if (!foe_in || other == 0 || other == 201 || other == 284 || other == 311 || other == 313) return false;
        Banner(side, 1);
        Add(kStepWait, 16);
        Add(kStepApply, kApplyCopyAbility, side, other);
        Banner(side);
        Say("%sは %sを\\n投影した！", side, AbilityName(other));
        return true;
    }
    // Raises the holder's stat 3 when the foe's stats[2] is above its stats[4], and its stat 1
    // otherwise.
    case 202:
        if (!foe_in) return false;
        Banner(side);
        Stage(side, foe.stats[2] > foe.stats[4] ? 3 : 1, 1, 1);
        return true;
    // Plays only a message. It shows when any of the foe's nonzero skills gives
    // ElementMultiplier(foe_side, skill) above 1.0 or has rule effect 138.
    case 203: {
        if (!foe_in) return false;
        bool feared = false;
        for (int k = 0; k < 4; ++k) {
            const std::uint16_t skill = foe.skills[k];
            if (skill == 0) continue;
            if (ElementMultiplier(foe_side, skill) > 1.0 || GetSkillRecord(skill).rule_effect_id == 138) feared = true;
        }
        if (!feared) return false;
        Banner(side);
        Say("%sは 怯えている……", side);
        return true;
    }
    // Names the foe's held item, then waits 10 more frames after the message.
    case 205:
        if (!foe_in || GetHeldItem(foe) == 0) return false;
        Banner(side);
        Say("%sは\\n%sに 気づいた！", side, ItemName(GetHeldItem(foe)));
        Add(kStepWait, 10);
        return true;
    case 252:
        Banner(side);
        SayPlain("雰囲気が 重くなり\\nお互いに 装飾品を 使えない！");
        return true;
    // Sets halving_turns while planning, before the banner has played.
    case 268:
        Banner(side);
        holder.halving_turns = 5;
        Say("%sは 余裕の 表情だ！", side);
        return true;
    case 296:
        Banner(side);
        SayPlain("お互いに 一撃で 戦闘不能になる\\nスキルを 使えない！");
        return true;
    case 309:
        Banner(side);
        Say("%sは 理不尽だ！", side);
        return true;
    default: return false;
    }
}

// ---- Incoming skill ----
// What the holder's ability does to an incoming skill, by the rows of the table: 0 nothing, else the
// row's ability. `strict` adds the aim, element-16 and category conditions of the battle itself.
bool IncomingTriggers(std::uint16_t ab, const SkillRecord& s, double multiplier, bool strict) {
    // Without strict (AbilityNullifiesSkill), the aim test is dropped and every skill counts as
    // aimed.
    const bool aimed = !strict || s.aim == 1;
    const std::uint16_t effect = s.rule_effect_id;
    if (ab == 120) return s.element == 10 && aimed;
    // 138-151 answer elements 2-15. For example, 140 needs element 4.
    if (ab >= 138 && ab <= 151) return s.element == ab - 136 && aimed;
    switch (ab) {
    case 183: return effect == 223 && aimed;
    case 186: return effect == 174 && aimed;
    // Effects 173, 174 and 207 count whatever the aim; 225 needs the aim.
    case 187: return effect == 173 || effect == 174 || effect == 207 || (effect == 225 && aimed);
    // Never true without strict, so AbilityNullifiesSkill reports 1 for 250.
    case 250: return strict && effect == 197 && aimed;
    case 301: return effect == 57 && aimed;
    case 313: return multiplier <= 1.0 && aimed && (!strict || (s.element != 16 && s.category != 2));
    default: return false;
    }
}

// The banner is queued first in every case. result stays 20 when an effect follows, becomes 10
// when only the banner plays, and becomes 0 for 250.
void PlanIncoming(int side) {
    BattleDoll& holder = DollOf(side);
    const std::uint16_t ab = holder.ability;
    const int max_hp = GetDollMaxHp(holder);
    Banner(side);
    work.result = 20;
    // With a heal state set and terrain other than 2, only the banner plays (result 10). Otherwise
    // a third of max HP is healed, or taken on terrain 2: with a max of 300, that is 100.
    auto heal = [&] {
        if (GetFieldState()->terrain != 2 && GetHealState(holder) != 0) {
            work.result = 10;
            return;
        }
        HealOrLose(side, max_hp / 3, true);
    };
    switch (ab) {
    case 120: case 138: case 139: case 147: case 148: heal(); return;
    case 140: case 144: case 145: Stage(side, 3, 1, 1); return;
    case 142: case 146: case 149: Stage(side, 1, 1, 1); return;
    case 143: Stage(side, 5, 1, 1); return;
    case 150:
        if (!HasAilment(holder)) {
            work.result = 10;
            return;
        }
        CureAilments(side);
        return;
    case 151:
        Stage(side, 1, 1, 1);
        // The second stage change runs with animate 0.
        Stage(side, 3, 1, 1, 0);
        return;
    case 250: work.result = 0; return;
    default: work.result = 10; return;
    }
}

// Ability 226 passes to `target`: the holder's banner, the target's banner held while its ability
// becomes 226, its banner again with the new name for 16 more frames, then the message.
void SpreadInfection(int holder, int target) {
    // The copy is applied while the target's first held banner is up, so the second banner already
    // carries the name of 226.
    Banner(holder);
    Banner(target, 1);
    Add(kStepWait, 16);
    Add(kStepApply, kApplyCopyAbility, target, 226);
    Banner(target, 1);
    Add(kStepWait, 16);
    Say("%sの アビリティは\\n感染症に なった！", target);
}

// ---- After the holder's own hit ----
bool PlanAfterHit(int side, std::uint32_t r) {
    BattleDoll& holder = DollOf(side);
    const int foe_side = side ^ 1;
    BattleDoll& foe = DollOf(foe_side);
    const bool foe_in = InPlay(foe_side);
    switch (holder.ability) {
    case 226:
        // Spreads when the holder's skill power is at most 95 and the foe's ability is neither 311
        // nor 226.
        if (!foe_in || SkillOf(side).power > 95 || foe.ability == 311 || foe.ability == 226) return false;
        SpreadInfection(side, foe_side);
        return true;
    case 249:
        // Takes the foe's item only when the holder holds none; a foe with 250 keeps its item.
        if (!foe_in || GetHeldItem(holder) != 0 || GetHeldItem(foe) == 0 || foe.ability == 250) return false;
        Banner(side);
        Add(kStepApply, kApplyTakeAccessory, side);
        Say("%sは %sを\\n奪った！", side, ItemName(GetHeldItem(foe)));
        return true;
    case 255:
        // 255 sets the foe's flinch directly on r below 10 (r is drawn by RunAfterHitAbility) and
        // returns false, so no banner plays.
        if (!foe_in || r >= 10) return false;
        foe.flinch = 1;
        return false;
    case 256: {
        if (!foe_in || r >= 30) return false;
        // Ailment 1 is given on r below 30, either as a new ailment or as an upgrade.
        const std::int32_t test = TestStatusInfliction(foe_side, 1, 0, 0);
        if (test != kStatusCanGive && test != kStatusCanUpgrade) return false;
        Banner(side);
        Add(kStepStatus, foe_side, 1);
        return true;
    }
    case 290:
        // When the foe is out of play after the hit, the holder raises stat 1 and then holds for a
        // message-length wait.
        if (!InPlay(side) || foe_in) return false;
        Banner(side);
        Stage(side, 1, 1, 1);
        Add(kStepWait, -1);
        return true;
    default: return false;
    }
}

// ---- On being damaged ----
bool PlanDamaged(int side, int critical, double multiplier, std::uint32_t r) {
    BattleDoll& holder = DollOf(side);
    const int att_side = side ^ 1;
    BattleDoll& attacker = DollOf(att_side);
    const bool att_in = InPlay(att_side);
    const bool holder_in = InPlay(side);
    // s is the attacker's effective skill, and the contact rows and the cases below test it.
    const SkillRecord& s = SkillOf(att_side);
    const std::uint16_t ab = holder.ability;
    // Contact ailments: category, chance, ailment, whether an upgrade (1 or 2 again) counts.
    struct ContactRow {
        std::uint16_t ability;
        std::uint8_t category;
        std::uint32_t chance;
        std::uint8_t ailment;
        bool upgrade;
    };
    // For example, row 213 needs a category-1 skill and r below 30, then gives ailment 2, and an
    // upgrade also counts.
    static constexpr ContactRow kContact[] = {
        {211, 0, 30, 1, true},  {213, 1, 30, 2, true},  {214, 0, 30, 6, false}, {215, 0, 20, 11, false},
        {216, 1, 30, 5, false}, {217, 0, 10, 3, false}, {218, 1, 10, 4, false},
    };
    // The first row with the holder's ability decides the outcome, so a contact ability never
    // reaches the switch.
    for (const ContactRow& row : kContact) {
        if (row.ability != ab) continue;
        if (!att_in || s.category != row.category || r >= row.chance) return false;
        const std::int32_t test = TestStatusInfliction(att_side, row.ailment, 0, 0);
        if (test != kStatusCanGive && !(row.upgrade && test == kStatusCanUpgrade)) return false;
        Banner(side);
        Add(kStepStatus, att_side, row.ailment);
        return true;
    }
    auto stage_self = [&](int type, int delta) {
        Banner(side);
        Stage(side, type, delta, 1);
    };
    switch (ab) {
    case 153:
        if (!holder_in || (s.element != 8 && s.element != 9 && s.element != 14)) return false;
        stage_self(5, 1);
        return true;
    case 154:
        if (!holder_in || s.element < 10 || s.element > 12) return false;
        stage_self(5, 1);
        return true;
    case 156:
        if (!holder_in || s.element != 15) return false;
        stage_self(3, 1);
        return true;
    case 157:
        if (!holder_in || s.element != 11) return false;
        stage_self(1, 1);
        return true;
    case 208: case 209: case 210: {
        // 210 needs power of 90 or more with the holder no longer in play, and costs the attacker
        // a quarter of its max HP. 208 and 209 need power of 95 or more and cost a sixth. With an
        // attacker max of 240, that is 60 against 40. Attackers with 297 take nothing.
        const bool strong = ab == 210 ? s.power >= 90 && !holder_in : s.power >= 95;
        if (!att_in || !strong || attacker.ability == 297) return false;
        Banner(side);
        // The sound plays on the planning frame, before the banner step starts.
        PlaySe(60);
        Add(kStepApply, kApplyLose, att_side, GetDollMaxHp(attacker) / (ab == 210 ? 4 : 6));
        Add(kStepBlink, att_side, 20);
        Say("%sは 撃ち返しの ダメージを受けた！", att_side);
        return true;
    }
    case 220:
        if (!att_in || s.power < 80) return false;
        Banner(side);
        Stage(att_side, 5, -1, 0);
        return true;
    case 221: case 222:
        if (!att_in || !(multiplier < 1.0)) return false;
        Banner(side);
        Stage(att_side, ab == 221 ? 1 : 3, -1, 0);
        return true;
    case 226:
        if (!att_in || s.power > 95 || attacker.ability == 311 || attacker.ability == 226) return false;
        SpreadInfection(side, att_side);
        return true;
    case 228:
        // A category-0 hit lowers the holder's stat 2 and raises its stat 5.
        if (!holder_in || s.category != 0) return false;
        Banner(side);
        Stage(side, 2, -1, 1);
        Stage(side, 5, 1, 1);
        return true;
    case 234:
        if (!holder_in || !critical) return false;
        stage_self(1, 13);
        return true;
    case 303:
        // The attacker loses half of hp_lost, rounded down; for example, 45 gives 22.
        if (!att_in || s.rule_effect_id != 141 || holder.hp_lost < 1) return false;
        Banner(side);
        Add(kStepApply, kApplyLose, att_side, holder.hp_lost / 2);
        Say("%sは 毒を 吸い取った！", att_side);
        return true;
    case 308: {
        // On r below 30, the attacker's selected slot is cursed for 4 turns when no curse is
        // running. This is written while planning. A slot outside 0-3 is named with skill 0.
        if (!att_in || r >= 30 || attacker.curse_turns > 0 || attacker.selected_slot == -1) return false;
        const std::int32_t slot = attacker.selected_slot;
        attacker.cursed_slots[0] = slot;
        attacker.curse_turns = 4;
        const std::uint16_t skill = slot >= 0 && slot < 4 ? attacker.skills[slot] : 0;
        Banner(side);
        Say("%sの %sは\\n呪われてしまった！", att_side, GetTableString(skill, GetSkillNames().name));
        return true;
    }
    default: return false;
    }
}

// ---- End of turn ----
// 307: the first stat among 1-5, 7, 8 that can still move by `delta` (not `other`), from up to 1025
// draws; 5 when none is found.
std::uint8_t PickStat(const BattleDoll& doll, int delta, int other) {
    // Draws are 1-8, so 9 never comes. Draws of 6, 9 or `other` are skipped. A nonzero
    // ClampStatStage means the stage can still move by delta.
    for (int k = 0; k < 1025; ++k) {
        const int type = static_cast<int>(BattleRandomBelow(8, "ability 307 stat")) + 1;
        if (type == 6 || type == 9 || type == other) continue;
        if (ClampStatStage(doll, static_cast<std::int8_t>(delta), static_cast<std::uint8_t>(type), 1) != 0)
            return static_cast<std::uint8_t>(type);
    }
    return 5;
}

bool PlanEndOfTurn(int side, std::uint32_t r) {
    BattleDoll& holder = DollOf(side);
    const int foe_side = side ^ 1;
    BattleDoll& foe = DollOf(foe_side);
    const int w = EffectiveWeather();
    const int terrain = GetFieldState()->terrain;
    const int max_hp = GetDollMaxHp(holder);
    // Terrain 2 lets the heal cases run even with a heal state set, because HealOrLose then turns
    // the heal into a loss.
    const bool can_heal = GetHealState(holder) == 0 || terrain == 2;
    auto heal = [&](int amount) {
        if (!can_heal) return false;
        Banner(side);
        HealOrLose(side, amount, false);
        return true;
    };
    switch (holder.ability) {
    // 108 heals in weather 2, 115 in weather 1 and 316 without an ailment, each a sixteenth of max
    // HP: with a max of 160, that is 10.
    case 108: return w == 2 && heal(max_hp / 16);
    case 115: return w == 1 && heal(max_hp / 16);
    case 316: return !HasAilment(holder) && heal(max_hp / 16);
    // Ailment 1 or 7 heals an eighth of max HP.
    case 193: return (DollHasAilment(holder, 1) || DollHasAilment(holder, 7)) && heal(max_hp / 8);
    // Weather 3 heals an eighth, and weather 2 takes an eighth with no message.
    case 120:
        if (w == 3) return heal(max_hp / 8);
        if (w != 2) return false;
        Banner(side);
        Add(kStepApply, kApplyLose, side, max_hp / 8);
        Add(kStepWait, -1);
        return true;
    case 111:
        if (w != 3) return false;
        Banner(side);
        Add(kStepApply, kApplyLose, side, max_hp / 8);
        Add(kStepWait, -1);
        return true;
    case 109:
        if (!HasAilment(holder) || w != 2) return false;
        Banner(side);
        CureAilments(side);
        return true;
    case 197:
        if (!HasAilment(holder) || r >= 30) return false;
        Banner(side);
        CureAilments(side);
        return true;
    // Brings back the consumed accessory when the holder holds nothing, the id is within 1 to
    // kItemCount - 1, its genre is 2, and either r is below 50 or the weather is 1.
    case 121: {
        const std::uint16_t consumed = GetConsumed(holder);
        if (GetHeldItem(holder) != 0 || consumed == 0 || consumed >= kItemCount ||
            GetItemTable().genre[consumed] != 2 || !(r < 50 || w == 1))
            return false;
        Banner(side);
        Add(kStepApply, kApplyHoldAgain, side, consumed);
        Say("%sは %sを取り戻した！", side, ItemName(consumed));
        return true;
    }
    // Raises stat 5 at the end of every turn except the holder's first on the field.
    case 294:
        if (holder.turns_on_field <= 0) return false;
        Banner(side);
        Stage(side, 5, 1, 1);
        return true;
    // Both stats are picked while planning. The down pick excludes the up stat, so the +2 and the
    // -1 land on different stats unless both fall back to 5.
    case 307:
        work.stat_up = PickStat(holder, 2, 0);
        work.stat_down = PickStat(holder, -1, work.stat_up);
        Banner(side);
        Stage(side, work.stat_up, 2, 1);
        Stage(side, work.stat_down, -1, 1);
        return true;
    case 321:
        // On any nonzero terrain the foe loses an eighth of its max HP; foes with 297 are spared.
        if (!InPlay(foe_side) || foe.ability == 297 || terrain == 0) return false;
        Banner(side);
        Add(kStepApply, kApplyLose, foe_side, GetDollMaxHp(foe) / 8);
        Say("%sは 体力を奪われた……", foe_side);
        return true;
    default: return false;
    }
}
}  // namespace

// Returns true on the call that reaches 255, which is the 16th call from 0.
bool StepMosaicToPeak(BattleDoll& doll) {
    doll.mosaic += 16;
    if (doll.mosaic < 255) return false;
    doll.mosaic = 255;
    return true;
}

bool StepMosaicToClear(BattleDoll& doll) {
    doll.mosaic -= 16;
    if (doll.mosaic > 0) return false;
    doll.mosaic = 0;
    return true;
}

// Each Run function idles at 1000 once its list ends, so the caller resets before every new
// trigger. The plan is cleared by the next Begin, not here.
void ResetAbilityState() {
    ability_state = kStateStart;
    ability_frame = 0;
}

// Returns 1 while the list plays, and 0 when it ends or nothing triggers.
int TriggerEntryAbility(int side) {
    side &= 1;
    if (ability_state == kStateIdle) return 0;
    if (ability_state == kStateStart) {
        // One draw is taken and dropped on every start, and the foe's effective skill is looked
        // up, whether or not an ability follows.
        BattleRandomBelow(99, "entry ability");
        GetEffectiveSkill(&DollOf(side ^ 1));
        Begin();
        if (DollOf(side).entry_ability_done || !PlanEntry(side)) {
            ability_state = kStateIdle;
            return 0;
        }
        // The copy leaves the flag clear so the copied ability gets its own entry run.
        work.result = DollOf(side).ability == 201 ? 0 : 1;
    }
    if (Play(kStateIdle)) return 1;
    // The done flag is set only after the whole list has played, and never for a copy.
    if (work.result == 1) DollOf(side).entry_ability_done = 1;
    return 0;
}

int RunIncomingSkillAbility(int side) {
    side &= 1;
    if (ability_state == kStateIdle) return 0;
    if (ability_state == kStateStart) {
        Begin();
        const int foe_side = side ^ 1;
        BattleDoll& holder = DollOf(side);
        // A skill reflected back at its user comes in as the holder's own.
        const bool reflected = SkillUseReflected() != 0;
        // A reflected skill is measured as the holder's own current skill; otherwise skill 0 is
        // passed.
        const double multiplier =
            reflected ? ElementMultiplier(foe_side, holder.current_skill) : ElementMultiplier(foe_side, 0);
        const SkillRecord incoming = SkillOf(reflected ? side : foe_side);
        // A foe with ability 293 stops every incoming-skill ability.
        if (DollOf(foe_side).ability == 293 || !InPlay(side) ||
            !IncomingTriggers(holder.ability, incoming, multiplier, true)) {
            ability_state = kStateIdle;
            return 0;
        }
        PlanIncoming(side);
    }
    if (Play(kStateIdle)) return 1;
    // Once the list ends, the caller gets the plan's result: 20 when an effect played, 10 for the
    // banner alone, and 0 for 250.
    return work.result;
}

// Returns 0 when side 0's ability would react to the skill, and 1 otherwise. It tests without
// strict and queues nothing.
int AbilityNullifiesSkill(std::uint16_t skill) {
    const std::uint16_t ab = battle_sides[0].doll.ability;
    const double multiplier = ElementMultiplier(1, skill);
    return IncomingTriggers(ab, GetSkillRecord(skill), multiplier, false) ? 0 : 1;
}

int RunAfterHitAbility(int side) {
    side &= 1;
    if (ability_state == kStateIdle) return 0;
    if (ability_state == kStateStart) {
        const std::uint32_t r = BattleRandomBelow(99, "after-hit ability");
        Begin();
        if (!PlanAfterHit(side, r)) {
            ability_state = kStateIdle;
            return 0;
        }
    }
    return Play(kStateIdle);
}

int RunDamagedAbility(int side, int critical, double multiplier) {
    side &= 1;
    if (ability_state == kStateIdle) return 0;
    if (ability_state == kStateStart) {
        const std::uint32_t r = BattleRandomBelow(99, "damaged ability");
        Begin();
        if (!PlanDamaged(side, critical, multiplier, r)) {
            ability_state = kStateIdle;
            return 0;
        }
    }
    return Play(kStateIdle);
}

int RunEndOfTurnAbility() {
    // The side comes from the shared variable rather than an argument.
    const int side = end_of_turn_ability_side & 1;
    if (ability_state == kStateIdle) return 0;
    if (ability_state == kStateStart) {
        const std::uint32_t r = BattleRandomBelow(99, "end-of-turn ability");
        Begin();
        if (!InPlay(side) || !PlanEndOfTurn(side, r)) {
            ability_state = kStateIdle;
            return 0;
        }
    }
    return Play(kStateIdle);
}

int RunFormChange(int side) {
    side &= 1;
    // Ending in state 10, a finished form change returns 0 on later calls until reset.
    if (ability_state == kStateIdle || ability_state == kStateFormDone) return 0;
    if (ability_state == kStateStart) {
        BattleDoll& doll = DollOf(side);
        // When nothing changes, the state is left at start, so a later call checks again.
        if (doll.ability != 311 || !InPlay(side)) return 0;
        const bool low = GetBattleDollParty(doll)->hp <= GetDollMaxHp(doll) / 2;
        // The form changes only when the HP test disagrees with the current form.
        if (low == (doll.alt_form != 0)) return 0;
        Begin();
        Banner(side);
        Add(kStepMosaic, side);
        Say("%sは 姿が変わった！", side);
    }
    return Play(kStateFormDone);
}

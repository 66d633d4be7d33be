// Status ailments (see ailments.h).
#include "battle/ailments.h"

#include <cstdio>

#include "battle/battle_message.h"
#include "battle/battle_random.h"
#include "battle/battle_records.h"
#include "battle/abilities.h"
#include "battle/entry_anims.h"
#include "battle/status_anims.h"
#include "battle/skill_use.h"
#include "data/data_tables.h"

// Indexed by ailment id; AilmentName returns "" for ids of 13 and above instead of reading past
// the table, and HasSecond treats id 12 like 0, as no second ailment.
const char kAilmentNames[13][16] = {"",     "毒",   "火傷", "暗闇", "恐怖",     "衰弱", "麻痺",
                                    "猛毒", "大火傷", "停止", "戦闘不能", "混乱", "なし"};

namespace {

// Confusion is kept in the battle doll's confusion_turns, not in the party's two status slots, so
// every test and apply path treats it apart from the slot ailments.
constexpr std::uint8_t kConfusion = 11;

// Steps of InflictStatus, kept in work.inflict_step between frames. kInflictDone and any unknown
// step return 0, so a finished run keeps returning 0 until ResetStatusInfliction.
enum InflictStep : std::int32_t {
    kInflictStart = 0,
    kInflictBlockedBanner = 1,
    kInflictBlockedMessage = 2,
    kInflictImmuneMessage = 3,
    kInflictApply = 4,
    kInflictResonanceBanner = 5,
    kInflictResonanceApply = 6,
    kInflictConfusion = 7,
    kInflictConfusionApply = 8,
    kInflictDone = 100,
};

// Steps of RunApplyStatus. kApplyRefused keeps returning -1 on every later call until apply_step
// is set back to kApplyStart.
enum ApplyStep : std::int32_t {
    kApplyStart = 0,
    kApplyAnim = 1,
    kApplySecondAnim = 2,
    kApplyMessage = 3,
    kApplyDone = 100,
    kApplyRefused = 101,
};

// One shared record, so only one infliction can run at a time. InflictStatus drives RunApplyStatus
// through the same apply_step, which it sets back to kApplyStart before each apply it starts.
struct StatusWork {
    std::int32_t inflict_step;
    std::int32_t inflict_hold;
    std::uint8_t blocked_ailment;
    std::int32_t apply_step;
    std::int32_t apply_hold;
    std::uint8_t chosen_ailment;
    std::uint8_t chosen_slot;  // 1 or 2
    std::uint8_t chosen_second;
};
StatusWork work;

// Ailments 7, 8 and 9 hold slot 1 alone: storing one clears slot 2, and while one is in slot 1
// TestStatusInfliction refuses every slot ailment.
bool IsExclusive(std::uint8_t a) { return a == 7 || a == 8 || a == 9; }
bool HasSecond(std::uint8_t second) { return second != 0 && second != 12; }

const char* AilmentName(std::uint8_t a) { return a < 13 ? kAilmentNames[a] : ""; }

// The tests of one ailment against the slots, the doll's ability and its elements.
std::int32_t TestOneAilment(const BattleDoll& doll, std::uint8_t slot1, std::uint8_t ailment, int ignore_elements) {
    // Resonance passes 1 here, so it skips the element immunities but still meets the ability
    // blocks and slot rules.
    const bool elements = !ignore_elements;
    // For 1, 2 and 6 the order is ability, then element, then slot state. For 7 to 9 the slot rule
    // comes first. Example: ailment 1 on a doll whose slot 1 already holds 1 gives
    // kStatusCanUpgrade, which RunApplyStatus turns into 7.
    switch (ailment) {
    case 1:
        if (doll.ability == 180) return kStatusBlocked;
        if (elements && (DollHasElement(doll, 12) || DollHasElement(doll, 6))) return kStatusImmune;
        return slot1 == 1 ? kStatusCanUpgrade : kStatusCanGive;
    case 2:
        if (doll.ability == 181) return kStatusBlocked;
        if (elements && DollHasElement(doll, 2)) return kStatusImmune;
        return slot1 == 2 ? kStatusCanUpgrade : kStatusCanGive;
    case 3:
    case 4:
    case 5:
        return slot1 == ailment ? kStatusAlreadyHas : kStatusCanGive;
    case 6:
        if (doll.ability == 184) return kStatusBlocked;
        if (elements && DollHasElement(doll, 8)) return kStatusImmune;
        return slot1 == 6 ? kStatusAlreadyHas : kStatusCanGive;
    case 7:
        // 7 may land only on an empty slot 1 or over 1, 8 only on empty or over 2, and 9 only on
        // an empty slot 1.
        if (slot1 != 0 && slot1 != 1) return kStatusSlotsRefuse;
        if (doll.ability == 180) return kStatusBlocked;
        if (elements && (DollHasElement(doll, 12) || DollHasElement(doll, 6))) return kStatusImmune;
        return kStatusCanGive;
    case 8:
        if (slot1 != 0 && slot1 != 2) return kStatusSlotsRefuse;
        if (doll.ability == 181) return kStatusBlocked;
        if (elements && DollHasElement(doll, 2)) return kStatusImmune;
        return kStatusCanGive;
    case 9:
        if (slot1 != 0) return kStatusSlotsRefuse;
        if (doll.ability == 182) return kStatusBlocked;
        return kStatusCanGive;
    default:
        return kStatusNotGivable;
    }
}

// The format takes the doll's name first and the ailment's name second.
void FormatNamed(char (&text)[kBattleMessageBytes], const char* format, int side, std::uint8_t ailment) {
    char name[kBattleNameBytes];
    FormatBattleDollName(name, side);
    std::snprintf(text, sizeof(text), format, name, AilmentName(ailment));
}

}  // namespace

std::int32_t TestStatusInfliction(int side, std::uint8_t ailment, int ignore_elements, std::uint8_t second) {
    side &= 1;
    const BattleDoll& doll = battle_sides[side].doll;
    const std::uint16_t other_ability = battle_sides[side ^ 1].doll.ability;
    if (!IsDollInPlay(doll)) return kStatusNotInPlay;
    const FieldState& field = *GetFieldState();
    // These field blocks apply to every ailment, confusion included. The terrain block with
    // ability 321 is lifted while the other doll's ability is 293.
    if (field.weather == 1 && !field.weather_suppressed && doll.ability == 114) return kStatusBlocked;
    if (field.terrain != 0 && doll.ability == 321 && other_ability != 293) return kStatusBlocked;
    // Confusion returns before the party slots are read, so full or exclusive slots never refuse
    // it.
    if (ailment == kConfusion) {
        if (doll.ability == 185 && other_ability != 293) return kStatusBlocked;
        return doll.confusion_turns > 0 ? kStatusAlreadyHas : kStatusCanGive;
    }
    PartyDoll* party = GetBattleDollParty(doll);
    PartyDollHasStatus(party, 0);  // an ailment alone in slot 2 moves into slot 1
    const std::uint8_t slot1 = party->status1;
    // A second slot ailment needs slot 1 empty and neither ailment exclusive. Example: slot 1
    // holds 3, ailment 1 with second 2 gives kStatusSlotsRefuse. Confusion as the second only
    // passes the slot 1 check.
    if (HasSecond(second)) {
        if ((slot1 != 0 && second != kConfusion) || IsExclusive(ailment) || IsExclusive(second))
            return kStatusSlotsRefuse;
    }
    if (IsExclusive(slot1)) return kStatusSlotsRefuse;
    if (slot1 != 0 && party->status2 != 0) return kStatusSlotsRefuse;
    const std::int32_t first = TestOneAilment(doll, slot1, ailment, ignore_elements);
    // Any refusal or upgrade of the first ailment is the answer. Only a plain kStatusCanGive goes
    // on to test the second.
    if (first != kStatusCanGive || !HasSecond(second)) return first;
    return TestOneAilment(doll, slot1, second, ignore_elements);
}

// Must be called before a new InflictStatus run. The chosen_* and blocked_ailment fields are not
// cleared, because each run sets them again before it reads them.
void ResetStatusInfliction() {
    work.inflict_step = kInflictStart;
    work.inflict_hold = 0;
    work.apply_step = kApplyStart;
    work.apply_hold = 0;
}

int RunApplyStatus(std::uint8_t ailment, int side, int resonance, std::uint8_t second) {
    side &= 1;
    BattleDoll& doll = battle_sides[side].doll;
    PartyDoll* party = GetBattleDollParty(doll);
    char text[kBattleMessageBytes];
    switch (work.apply_step) {
    case kApplyStart: {
        // A second ailment survives only as a plain slot ailment paired with a plain slot ailment.
        // Confusion or an exclusive one on either side drops it here.
        if (IsExclusive(second) || second == kConfusion || IsExclusive(ailment) || ailment == kConfusion) second = 0;
        if (!HasSecond(second)) second = 0;
        PartyDollHasStatus(party, 0);
        // Slot 1 is chosen if it is empty after compaction, otherwise slot 2.
        work.chosen_slot = party->status1 == 0 ? 1 : 2;
        work.chosen_ailment = ailment;
        work.chosen_second = second;
        // `resonance` doubles as ignore_elements, so a resonance apply is not stopped by the
        // target's elements.
        const std::int32_t test = TestStatusInfliction(side, ailment, resonance, second);
        // Only ailments 1 and 2 can return kStatusCanUpgrade, so 1 becomes 7 and 2 becomes 8,
        // always written to slot 1.
        if (test == kStatusCanUpgrade) {
            work.chosen_ailment = ailment == 1 ? 7 : 8;
            work.chosen_slot = 1;
        } else if (test != kStatusCanGive) {
            // Nothing is stored and no animation plays.
            work.apply_step = kApplyRefused;
            return -1;
        }
        // The animation counter is zeroed so the animation starts from its first frame. The
        // fallthrough starts it on this same frame.
        ailment_anim_counter[side] = 0;
        work.apply_step = kApplyAnim;
        [[fallthrough]];
    }
    case kApplyAnim: {
        // The ailment is written only after its animation has finished.
        if (RunAilmentAnim(side, work.chosen_ailment)) return 1;
        const std::uint8_t a = work.chosen_ailment;
        if (a == 7 || a == 8) {
            party->status1 = a;
            party->status2 = 0;
            party->status_counter = 0;
        } else if (a == 9) {
            party->status1 = a;
            party->status2 = 0;
            // Abilities 10 and 194 halve the turns with integer division. Example: a roll giving 3
            // turns becomes 1, and 2 turns also becomes 1.
            int turns = static_cast<int>(BattleRandomBelow(2, "stop turns")) + 2;
            if (doll.ability == 10 || doll.ability == 194) turns /= 2;
            party->status_counter = static_cast<std::uint8_t>(turns);
        } else if (a == kConfusion) {
            doll.confusion_turns = static_cast<std::int32_t>(BattleRandomBelow(3, "confusion turns")) + 2;
        } else if (work.chosen_slot == 1) {
            party->status1 = a;
        } else {
            party->status2 = a;
        }
        ailment_anim_counter[side] = 0;
        // Returns 1 even on the frame the animation ends, so the second animation or the message
        // begins on the next call.
        work.apply_step = work.chosen_second ? kApplySecondAnim : kApplyMessage;
        return 1;
    }
    case kApplySecondAnim:
        if (RunAilmentAnim(side, work.chosen_second)) return 1;
        // A second ailment is only kept when slot 1 was empty, so by now the first sits in slot 1
        // and slot 2 is free.
        party->status2 = work.chosen_second;
        work.apply_step = kApplyMessage;
        return 1;
    case kApplyMessage: {
        char name[kBattleNameBytes];
        FormatBattleDollName(name, side);
        const char* a = AilmentName(work.chosen_ailment);
        if (!work.chosen_second) {
            std::snprintf(text, sizeof(text), resonance ? "%sは 共鳴して \\n%s状態になった！" : "%sは %s状態になった！",
                          name, a);
        } else {
            std::snprintf(text, sizeof(text),
                          resonance ? "%sは 共鳴して \\n%s %s状態になった！" : "%sは %s %s状態になった！", name, a,
                          AilmentName(work.chosen_second));
        }
        // apply_hold is the message's frame counter. The step ends only once RunBattleMessage
        // reports the message finished.
        if (RunBattleMessage(text, &work.apply_hold)) return 1;
        work.apply_step = kApplyDone;
        return 0;
    }
    case kApplyRefused:
        return -1;
    default:
        return 0;
    }
}

// Argument order is second, side, then ailment. Confusion (11) passed as `second` is given after
// the main ailment, in its own step.
int InflictStatus(std::uint8_t second, int side, std::uint8_t ailment) {
    side &= 1;
    const int other = side ^ 1;
    BattleDoll& doll = battle_sides[side].doll;
    char text[kBattleMessageBytes];
    switch (work.inflict_step) {
    case kInflictStart: {
        // An ability or field block on the main ailment is reported first. A block on a second
        // slot ailment is reported only when the main one passed.
        if (TestStatusInfliction(side, ailment, 0, 0) == kStatusBlocked) {
            work.blocked_ailment = ailment;
        } else if (HasSecond(second) && second != kConfusion &&
                   TestStatusInfliction(side, second, 0, 0) == kStatusBlocked) {
            work.blocked_ailment = second;
        } else {
            // With confusion as the add-on, the joint test is skipped. Confusion is tested on its
            // own at kInflictConfusion.
            if (second != kConfusion) {
                const std::int32_t both = TestStatusInfliction(side, ailment, 0, second);
                // An element's refusal is told below; every other refusal ends here without a word.
                if (both != kStatusCanGive && both != kStatusCanUpgrade && both != kStatusImmune) {
                    work.inflict_step = kInflictDone;
                    return 0;
                }
            }
            // An element immunity to either ailment shows only the no-effect message, and neither
            // ailment is given.
            if (TestStatusInfliction(side, ailment, 0, 0) == kStatusImmune ||
                (HasSecond(second) && TestStatusInfliction(side, second, 0, 0) == kStatusImmune)) {
                work.inflict_step = kInflictImmuneMessage;
                return 1;
            }
            // apply_step is shared, so it is set back before the apply begins.
            work.apply_step = kApplyStart;
            work.inflict_step = kInflictApply;
            return 1;
        }
        // The ability banner starts from its first frame on the blocked side, then the fallthrough
        // begins it at once.
        banner_counter[side] = 0;
        work.inflict_step = kInflictBlockedBanner;
        [[fallthrough]];
    }
    case kInflictBlockedBanner:
        if (RunAbilityBanner(side, 0)) return 1;
        work.inflict_step = kInflictBlockedMessage;
        [[fallthrough]];
    case kInflictBlockedMessage:
        // Names the ailment that was blocked, which may be the second one rather than `ailment`.
        FormatNamed(text, "%sは %s状態に\\nならない！", side, work.blocked_ailment);
        if (RunBattleMessage(text, &work.inflict_hold)) return 1;
        work.inflict_step = kInflictDone;
        return 0;
    case kInflictImmuneMessage: {
        char name[kBattleNameBytes];
        FormatBattleDollName(name, side);
        std::snprintf(text, sizeof(text), "%sには 効果が\\n無いようだ……", name);
        if (RunBattleMessage(text, &work.inflict_hold)) return 1;
        work.inflict_step = kInflictDone;
        return 0;
    }
    case kInflictApply: {
        const int result = RunApplyStatus(ailment, side, 0, second);
        if (result == 1) return 1;
        // Ability 189 echoes an ailment only after it was actually stored (result 0). The other
        // side is tested with elements ignored, and the banner plays on the holder's side.
        // Example: a 189 holder on side 0 gets ailment 1; if side 1 can take it, side 1 gets it
        // too with the resonance wording.
        if (result == 0 && doll.ability == 189 && ailment != kConfusion) {
            const std::int32_t t = TestStatusInfliction(other, ailment, 1, second);
            if (t == kStatusCanGive || t == kStatusCanUpgrade) {
                banner_counter[side] = 0;
                work.inflict_step = kInflictResonanceBanner;
                return 1;
            }
        }
        // Reached when the apply was refused (-1) as well, so an added confusion is still tried.
        work.apply_step = kApplyStart;
        work.inflict_step = kInflictConfusion;
        return 1;
    }
    case kInflictResonanceBanner:
        if (RunAbilityBanner(side, 0)) return 1;
        work.apply_step = kApplyStart;
        work.inflict_step = kInflictResonanceApply;
        [[fallthrough]];
    case kInflictResonanceApply:
        // A refusal of the echoed ailment ends the resonance quietly and moves on, like success.
        if (RunApplyStatus(ailment, other, 1, second) == 1) return 1;
        work.apply_step = kApplyStart;
        work.inflict_step = kInflictConfusion;
        [[fallthrough]];
    case kInflictConfusion:
        // Confusion is given only when it was the add-on and the doll can take it now, checked
        // after the earlier steps may have changed the doll.
        if (second != kConfusion || TestStatusInfliction(side, kConfusion, 0, 0) != kStatusCanGive) {
            work.inflict_step = kInflictDone;
            return 0;
        }
        work.inflict_step = kInflictConfusionApply;
        [[fallthrough]];
    case kInflictConfusionApply:
        if (RunApplyStatus(kConfusion, side, 0, 0) == 1) return 1;
        work.inflict_step = kInflictDone;
        return 0;
    default:
        return 0;
    }
}

// Freeing conditions are checked first and win over every trap below. Item 286 frees unless the
// holder's ability is 245.
bool CanSwitchOut(int side) {
    side &= 1;
    const BattleDoll& doll = battle_sides[side].doll;
    const BattleDoll& foe = battle_sides[side ^ 1].doll;
    if (DollHasElement(doll, 11) || doll.ability == 302 || (GetHeldItem(doll) == 286 && doll.ability != 245)) return true;
    // A bind traps only while bind_turns remain.
    if (doll.bind_skill != 0 && doll.bind_turns > 0) return false;
    if (foe.hold_foe || doll.rooted) return false;
    // Ability 160 traps all but other holders of 160. Ability 161 traps dolls with element 13.
    // Ability 162 traps dolls without element 7, unless their ability is 141.
    if (foe.ability == 160 && doll.ability != 160) return false;
    if (foe.ability == 161 && DollHasElement(doll, 13)) return false;
    if (foe.ability == 162 && !DollHasElement(doll, 7) && doll.ability != 141) return false;
    return true;
}

// Held accessories in battle (see held_items.h).
#include "battle/held_items.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "battle/ailments.h"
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
#include "battle/turn_phase_steps.h"
#include "data/data_tables.h"
#include "data/doll_records.h"
#include "data/text_tables.h"

// SnapshotStatStages fills this for each side and stat type 0-9. For item 222, StepItemTriggers
// and ApplyStepItem compare the opponent's current stages with it, so a rise is measured from the
// last snapshot.
std::int8_t stage_snapshot[2][10];
// ApplyStepItem queues up to ten stage changes here and RunItemTail runs them in index order.
// RunHeldItemStep zeroes the list at each test step, so unfilled entries stay {0, 0}.
StageChangeEntry stage_change_list[10];

namespace {

// Each Run function resumes at work.step. The values are ordered so that "step < kItemEffect"
// covers the test and the animation, and "step <= kItemMessage" covers everything up to the
// message, recovery included. kItemDone makes every Run function return 0 until ResetHeldItemStep
// sets kItemTest again.
enum ItemStep : std::int32_t {
    kItemTest = 0,
    kItemAnim = 1,
    kItemEffect = 2,
    kItemRecovery = 3,
    kItemMessage = 4,
    kItemStages = 5,
    kItemInflict = 6,
    kItemDone = 100,
};

// What a triggered accessory does after its message.
enum ItemFollowUp : std::uint8_t { kFollowNone = 0, kFollowStages = 1, kFollowEject = 2, kFollowInflict = 3 };

// Caps the failed draws in DrawRandomStageType, so the loop ends even when no type can rise.
constexpr int kRandomTypeDrawLimit = 1024;

// The state of the accessory sequence in progress: its step, the wait counter RunBattleMessage
// keeps, the item, whether a recovery flash comes first, the follow-up, the stage-list cursor and
// the formatted message.
struct ItemWork {
    std::int32_t step;
    std::int32_t hold;
    std::uint16_t item;
    std::uint8_t recovery;
    std::uint8_t follow_up;
    std::int32_t entry;
    char text[kBattleMessageBytes];
};
// There is one shared instance, so only one accessory sequence can run at a time across all the
// Run functions.
ItemWork work;

// Any pointer other than &battle_sides[1], null included, maps to side 0.
int SideOf(const BattleSide* side) { return side == &battle_sides[1] ? 1 : 0; }
// side & 1 keeps any int within 0..1.
BattleDoll& DollOf(int side) { return battle_sides[side & 1].doll; }
bool EitherHasAbility(std::uint16_t ability) {
    return battle_sides[0].doll.ability == ability || battle_sides[1].doll.ability == ability;
}
const char* ItemName(std::uint16_t item) { return GetTableString(item, GetItemTable().name); }

// The holder and the item in a message: "%s ... %s".
void FormatHolderItem(const char* format, int side, std::uint16_t item) {
    char name[kBattleNameBytes];
    FormatBattleDollName(name, side);
    // The format must take two %s, the holder's name first and then the item's name; snprintf
    // truncates to the message buffer.
    std::snprintf(work.text, sizeof(work.text), format, name, ItemName(item));
}

// Clears the per-item flags and starts the accessory animation, which the caller's next
// RunItemAnim call polls.
void StartItem(int side, std::uint16_t item) {
    work.item = item;
    work.recovery = 0;
    work.follow_up = kFollowNone;
    StartAccessoryAnim(side);
    work.step = kItemAnim;
}

// The accessory animation, then the effect: 1 while the animation runs, 0 when the effect is due.
int RunItemAnim() {
    // The animation is polled only in kItemAnim; from any other step this moves straight to
    // kItemEffect.
    if (work.step == kItemAnim && RunAccessoryAnim()) return 1;
    work.step = kItemEffect;
    return 0;
}

// The recovery flash (when asked for), the message, then the stage-change list: 1 while running.
int RunItemTail(int holder) {
    // The function enters at whichever of recovery, message or stage changes is current, and falls
    // through to the next part in the same call when one finishes.
    if (work.step == kItemRecovery) {
        if (RunRecoveryAnim()) return 1;
        work.step = kItemMessage;
    }
    if (work.step == kItemMessage) {
        if (RunBattleMessage(work.text, &work.hold)) return 1;
        // Only kFollowStages goes on from here. Anything else after the message, such as the eject
        // switch or the end-of-turn infliction, is done by the caller once this returns 0.
        if (work.follow_up != kFollowStages) {
            work.step = kItemDone;
            return 0;
        }
        work.step = kItemStages;
        // entry persists across calls, so a stage change still running resumes at the same entry
        // on the next call.
        work.entry = 0;
        ResetStatStageChange();
    }
    if (work.step == kItemStages) {
        // All ten entries run, including zeroed ones beyond those ApplyStepItem filled.
        for (; work.entry < 10; ++work.entry) {
            const StageChangeEntry& e = stage_change_list[work.entry];
            // A nonzero result means the change is still running, so the loop returns and
            // re-enters at the same entry. ResetStatStageChange then prepares the next entry.
            if (ChangeStatStage(e.type, holder, e.amount, 1, 1, 1, nullptr)) return 1;
            ResetStatStageChange();
        }
        work.step = kItemDone;
    }
    return 0;
}

// Sets the shared recovery globals to their start values. work.recovery makes RunHeldItemStep
// begin its tail at kItemRecovery; RunEndOfTurnItem sets that step itself.
void StartRecovery(int side) {
    recovery_side = side;
    recovery_kind = 0;
    recovery_counter = 0;
    work.recovery = 1;
}

// Clears an ailment from whichever slot holds it.
void ClearAilment(PartyDoll* party, std::uint8_t ailment) {
    // status1 is checked first, so when both slots hold the ailment only status1 is cleared, and
    // status_counter is kept.
    if (party->status1 == ailment) party->status1 = 0;
    else if (party->status2 == ailment) party->status2 = 0;
}

void ClearBothSlots(PartyDoll* party) {
    party->status1 = 0;
    party->status2 = 0;
    party->status_counter = 0;
}

bool AnyStageBelowZero(const BattleDoll& doll) {
    for (std::uint8_t t = 0; t < 10; ++t)
        if (GetStatStage(t, doll) < 0) return true;
    return false;
}

// Only a rise counts; a stage that dropped since the snapshot is ignored.
bool RoseSinceSnapshot(int side) {
    for (std::uint8_t t = 0; t < 10; ++t)
        if (GetStatStage(t, DollOf(side)) > stage_snapshot[side][t]) return true;
    return false;
}

// The stat type of accessory 154: random types until a rise of 2 can at least partly apply.
std::uint8_t DrawRandomStageType(const BattleDoll& doll) {
    for (int failed = 0;; ) {
        // Types come from BattleRandomBelow(8) + 1. Types 6 and 9 are rejected, as is any type for
        // which ClampStatStage reports that none of the +2 would apply.
        const auto t = static_cast<std::uint8_t>(BattleRandomBelow(8, "random stage type") + 1);
        if (t != 6 && t != 9 && ClampStatStage(doll, 2, t, 0) != 0) return t;
        // Past the limit, type 5 is returned without checking it.
        if (++failed > kRandomTypeDrawLimit) return 5;
    }
}

// Whether the step accessory of the holder triggers now.
bool StepItemTriggers(int holder, std::uint16_t item) {
    const BattleDoll& doll = DollOf(holder);
    PartyDoll* party = GetBattleDollParty(doll);
    const int max_hp = GetDollMaxHp(doll);
    // Ability 253 raises the threshold from a quarter to half of max HP, with the division
    // rounding down. For example, max HP 203 gives 50, or 101 with ability 253.
    const int threshold = doll.ability == 253 ? max_hp / 2 : max_hp / 4;
    PartyDollHasStatus(party, 0);
    auto has = [&](std::uint8_t a) { return party->status1 == a || party->status2 == a; };
    switch (item) {
    case 148: case 149: case 150: case 151: case 152: case 153: case 154: case 155: case 156:
        // Items 148-156 share the HP threshold; ApplyStepItem decides which stage each one
        // changes.
        return party->hp <= threshold;
    case 161:
    case 180:
        // The item triggers at half HP or below when GetHealState is 0, and on terrain 2 whatever
        // the heal state; there ApplyStepItem damages instead of healing.
        return party->hp <= max_hp / 2 && (GetHealState(doll) == 0 || GetFieldState()->terrain == 2);
    case 165: return !PartyDollHasStatus(party, 0) || doll.confusion_turns > 0;
    case 166: return has(6);
    case 167: return has(9);
    case 170: return has(3);
    case 171: return has(4);
    case 172: return has(5);
    // Item 168 covers ailments 1 and 7 and item 169 covers 2 and 8; ApplyStepItem pairs them as
    // mild and mild + 6.
    case 168: return has(1) || has(7);
    case 169: return has(2) || has(8);
    case 173: return doll.confusion_turns > 0;
    case 177: return doll.lock_turns > 0 || doll.tension_turns > 0 || doll.curse_turns > 0 || doll.no_repeat;
    case 189: return AnyStageBelowZero(doll);
    case 190:
        for (int k = 0; k < 4; ++k)
            if (doll.charge[k] == 2) return true;
        return false;
    // The opponent must be in play and have some stage above its snapshot.
    case 222: return IsDollInPlay(DollOf(holder ^ 1)) && RoseSinceSnapshot(holder ^ 1);
    default: return false;
    }
}

// The effect of a triggered step accessory and its message.
void ApplyStepItem(int holder) {
    BattleDoll& doll = DollOf(holder);
    PartyDoll* party = GetBattleDollParty(doll);
    const std::uint16_t item = work.item;
    const int max_hp = GetDollMaxHp(doll);
    const bool scorched = GetFieldState()->terrain == 2;
    const char* cured = "%sは %sで\\n状態異常を 治した！";
    // The item is consumed before the switch, so every triggered item is used up, including on the
    // path whose message reports no effect (ability 297 on terrain 2).
    ConsumeHeldItem(&doll);
    switch (item) {
    case 148: case 149: case 150: case 151: case 152: case 153: case 154: case 155: case 156: {
        std::uint8_t type = 0;
        std::int8_t amount = 1;
        // Items 148-152 map to types 1-5 (150 gives type 3). Items 153, 155 and 156 map to named
        // types, and 154 draws a random type with +2 instead of +1.
        if (item <= 152) type = static_cast<std::uint8_t>(item - 147);
        else if (item == 153) type = kStatTypeCritical;
        else if (item == 155) type = kStatTypeAccuracy;
        else if (item == 156) type = kStatTypeEvasion;
        else {
            type = DrawRandomStageType(doll);
            amount = 2;
        }
        // Only the first entry is filled; the rest stay zero from the memset in RunHeldItemStep.
        stage_change_list[0] = {type, amount};
        work.follow_up = kFollowStages;
        FormatHolderItem("%sは %sを\\n使った！", holder, item);
        return;
    }
    case 161:
    case 180:
        if (!scorched) {
            // Item 161 heals a quarter of max HP through HealDoll, while 180 adds a flat 20
            // through AddPartyDollHp.
            if (item == 161) HealDoll(&doll, max_hp / 4);
            else AddPartyDollHp(party, 20);
            StartRecovery(holder);
            FormatHolderItem("%sは %sで\\n体力を 回復した！", holder, item);
        } else if (doll.ability == 297) {
            FormatHolderItem("%sは %sを使ったが\\n効果が なかった……", holder, item);
        } else {
            // On terrain 2, item 161 always deals a quarter of max HP through DamageDoll. Item 180
            // deals that quarter only when it is below 20, and otherwise takes 20 straight off
            // party HP, floored at 0. So 180 deals the smaller of the two: max 60 gives DamageDoll
            // 15, max 200 gives hp - 20.
            if (item == 161 || max_hp / 4 < 20) DamageDoll(&doll, static_cast<std::int16_t>(max_hp / 4));
            else party->hp = static_cast<std::int16_t>(std::max(party->hp - 20, 0));
            FormatHolderItem("%sは %sで\\n体力が 削られた……", holder, item);
        }
        return;
    case 165:
        ClearBothSlots(party);
        doll.confusion_turns = 0;
        StartRecovery(holder);
        FormatHolderItem(cured, holder, item);
        return;
    case 166: case 167: case 170: case 171: case 172: {
        // Item 166 maps to ailment 6, 167 to 9, and 170-172 to 3-5 through item - 167.
        const std::uint8_t ailment = item == 166 ? 6 : item == 167 ? 9 : static_cast<std::uint8_t>(item - 167);
        // Item 167 clears both slots and the counter, not ailment 9 alone.
        if (item == 167) ClearBothSlots(party);
        else ClearAilment(party, ailment);
        doll.confusion_turns = 0;
        StartRecovery(holder);
        FormatHolderItem(cured, holder, item);
        return;
    }
    case 168:
    case 169: {
        const std::uint8_t mild = item == 168 ? 1 : 2;
        // When ailment mild + 6 (7 or 8) is present, both slots and the counter are cleared;
        // otherwise only the mild ailment is. Like 173, these items start no recovery flash.
        if (PartyDollHasStatus(party, static_cast<std::uint8_t>(mild + 6))) ClearBothSlots(party);
        else ClearAilment(party, mild);
        doll.confusion_turns = 0;
        FormatHolderItem(cured, holder, item);
        return;
    }
    case 173:
        doll.confusion_turns = 0;
        FormatHolderItem(cured, holder, item);
        return;
    case 177:
        doll.lock_turns = 0;
        doll.locked_slot = -1;
        doll.curse_turns = 0;
        doll.cursed_slots[0] = doll.cursed_slots[1] = -1;
        doll.tension_turns = 0;
        doll.no_repeat = 0;
        FormatHolderItem("%sは %sで\\nスキルの 縛りを 解いた！", holder, item);
        return;
    case 189:
        for (std::uint8_t t = 0; t < 10; ++t) {
            const int stage = GetStatStage(t, doll);
            // Adding the negated stage returns each lowered stage to exactly 0; raised stages are
            // left alone.
            if (stage < 0) AddStatStage(&doll, static_cast<std::int8_t>(-stage), t);
        }
        FormatHolderItem("%sは %sで\\n下がった 能力が 戻った！", holder, item);
        return;
    case 190:
        for (int k = 0; k < 4; ++k)
            if (doll.charge[k] == 2) doll.charge[k] = 3;
        FormatHolderItem("%sは %sで\\n速攻を 仕掛けた！", holder, item);
        return;
    case 222: {
        const int opponent = holder ^ 1;
        int k = 0;
        for (std::uint8_t t = 0; t < 10; ++t) {
            // Each positive rise of the opponent since the snapshot is copied, in type order, into
            // the holder's list. For example, type 2 rising from +1 to +3 gives entry {2, 2}. With
            // ten types, k never exceeds ten.
            const int rise = GetStatStage(t, DollOf(opponent)) - stage_snapshot[opponent][t];
            if (rise > 0) stage_change_list[k++] = {t, static_cast<std::int8_t>(rise)};
        }
        work.follow_up = kFollowStages;
        char name[kBattleNameBytes];
        FormatBattleDollName(name, holder);
        std::snprintf(work.text, sizeof(work.text), "%sの %sが\\n反応した！", name, ItemName(item));
        return;
    }
    default:
        return;
    }
}

}  // namespace

// Reads both sides' stages through GetStatStage; item 222 copies only rises that happen after this
// call.
void SnapshotStatStages() {
    for (int side = 0; side < 2; ++side) {
        for (std::uint8_t t = 0; t < 10; ++t)
            stage_snapshot[side][t] = static_cast<std::int8_t>(GetStatStage(t, battle_sides[side].doll));
    }
}

// Only the step and the message counter are reset; the item and the flags are set again by
// StartItem or by the end-of-turn test.
void ResetHeldItemStep() {
    work.step = kItemTest;
    work.hold = 0;
}

int RunElementGemItem(int side) {
    // Once a sequence has finished, calls return 0 until ResetHeldItemStep, so repeated calls in
    // one series never trigger the item twice.
    if (work.step == kItemDone) return 0;
    side &= 1;
    BattleDoll& user = DollOf(side);
    if (work.step == kItemTest) {
        // No trigger when the user has ability 245 or 252, or the opponent has 252.
        if (user.ability == 245 || user.ability == 252 || DollOf(side ^ 1).ability == 252) return 0;
        const std::uint16_t a = GetHeldItem(user);
        const SkillRecord& skill = GetEffectiveSkill(&user);
        // Gems are items 201-215, and one matches when item - 200 equals the effective skill's
        // element; for example, element 3 needs item 203. Category 2 skills never use a gem.
        if (a < 201 || a > 215 || a != skill.element + 200 || skill.category == 2) return 0;
        StartItem(side, a);
    }
    if (work.step < kItemEffect && RunItemAnim()) return 1;
    if (work.step == kItemEffect) {
        ConsumeHeldItem(&user);
        user.element_gem = 1;
        std::snprintf(work.text, sizeof(work.text), "%sが 【%s】属性スキルの\\n威力を 強めた！", ItemName(work.item),
                      ElementName(static_cast<std::uint8_t>(work.item - 200)));
        // The recovery step is skipped, and since follow_up is kFollowNone, RunItemTail runs only
        // the message.
        work.step = kItemMessage;
    }
    return RunItemTail(side);
}

int RunResistItem(int side, std::uint16_t skill) {
    if (work.step == kItemDone) return 0;
    side &= 1;
    BattleDoll& holder = DollOf(side);
    if (work.step == kItemTest) {
        if (EitherHasAbility(252) || holder.ability == 245 || holder.barrier_option) return 0;
        const std::uint16_t a = GetHeldItem(holder);
        // Resist items 132-145 match when item - 130 equals the skill's element, so element 5
        // pairs with item 135. They trigger only when skill_use_hit.multiplier is above 1 and the
        // holder is in play.
        if (a < 132 || a > 145 || !IsDollInPlay(holder) || skill_use_hit.multiplier <= 1 ||
            a != GetSkillRecord(skill).element + 130)
            return 0;
        StartItem(side, a);
    }
    if (work.step < kItemEffect && RunItemAnim()) return 1;
    if (work.step == kItemEffect) {
        holder.halve_next_damage = 1;
        ConsumeHeldItem(&holder);
        char name[kBattleNameBytes];
        FormatBattleDollName(name, side);
        std::snprintf(work.text, sizeof(work.text), "%sは %sで\\n【%s】スキルに 備えた！", name, ItemName(work.item),
                      ElementName(static_cast<std::uint8_t>(work.item - 130)));
        work.step = kItemMessage;
    }
    return RunItemTail(side);
}

int RunEjectItem(int side) {
    if (work.step == kItemDone) return 0;
    side &= 1;
    const int attacker = side ^ 1;
    BattleDoll& holder = DollOf(side);
    BattleDoll& foe = DollOf(attacker);
    if (work.step == kItemTest) {
        // The item never triggers when battle_kind is 0.
        if (battle_kind == 0 || EitherHasAbility(252) || holder.ability == 245) return 0;
        const std::uint16_t a = GetHeldItem(holder);
        // Item 194 needs the attacker in play, with switch_mode 0 and a replacement on the
        // attacker's side. Item 195 needs the same of the holder itself.
        if (a == 194 && IsDollInPlay(foe) && foe.switch_mode == 0 && SideHasReplacement(attacker)) {
            StartItem(side, a);
        } else if (a == 195 && IsDollInPlay(holder) && holder.switch_mode == 0 && SideHasReplacement(side)) {
            StartItem(side, a);
        } else {
            return 0;
        }
    }
    if (work.step < kItemEffect && RunItemAnim()) return 1;
    if (work.step == kItemEffect) {
        ConsumeHeldItem(&holder);
        char name[kBattleNameBytes];
        FormatBattleDollName(name, side);
        if (work.item == 194) {
            char foe_name[kBattleNameBytes];
            FormatBattleDollName(foe_name, attacker);
            std::snprintf(work.text, sizeof(work.text), "%sは %sに\\nご退場を 願った！", name, foe_name);
        } else {
            std::snprintf(work.text, sizeof(work.text), "%sは %sに\\n従った！", name, ItemName(work.item));
        }
        work.step = kItemMessage;
    }
    // The switch is queued only after the message ends, and only once, because the next call stops
    // at kItemDone.
    if (RunItemTail(side)) return 1;
    if (work.item == 194) {
        // Item 194 forces the attacker out with mode 3; item 195 forces the holder out with mode
        // 2.
        QueueForcedSwitch(attacker, 3, true);
    } else {
        QueueForcedSwitch(side, 2, false);
    }
    work.item = 0;
    return 0;
}

int RunHeldItemStep(int index) {
    if (work.step == kItemDone) return 0;
    // speed_order holds side pointers: index 0 is the faster doll and 1 the slower.
    const int holder = SideOf(speed_order[index & 1]);
    BattleDoll& doll = DollOf(holder);
    if (work.step == kItemTest) {
        // The list is cleared before any check, so it starts empty for each step-item test, even
        // when nothing triggers.
        std::memset(stage_change_list, 0, sizeof(stage_change_list));
        if (EitherHasAbility(252) || doll.ability == 245 || !IsDollInPlay(doll)) return 0;
        const std::uint16_t a = GetHeldItem(doll);
        if (!StepItemTriggers(holder, a)) return 0;
        StartItem(holder, a);
    }
    if (work.step < kItemEffect && RunItemAnim()) return 1;
    if (work.step == kItemEffect) {
        ApplyStepItem(holder);
        // Only StartRecovery sets work.recovery, so the healing and curing items that call it show
        // the flash before their message.
        work.step = work.recovery ? kItemRecovery : kItemMessage;
    }
    return RunItemTail(holder);
}

int RunEndOfTurnItem(int index) {
    if (work.step == kItemDone) return 0;
    const int holder = SideOf(speed_order[index & 1]);
    BattleDoll& doll = DollOf(holder);
    if (work.step == kItemTest) {
        // StartItem is not used here; the test step sets work's item fields itself. None of these
        // paths calls ConsumeHeldItem.
        if (doll.ability == 245 || !IsDollInPlay(doll)) return 0;
        const std::uint16_t a = GetHeldItem(doll);
        const int max_hp = GetDollMaxHp(doll);
        const bool scorched = GetFieldState()->terrain == 2;
        work.item = a;
        work.recovery = 0;
        work.follow_up = kFollowNone;
        // Item 282 always heals. Item 283 heals only a holder with element 12, and otherwise
        // damages it.
        const bool heals = a == 282 || (a == 283 && DollHasElement(doll, 12));
        if (heals) {
            // When not on terrain 2 and the heal state is nonzero, nothing happens at all.
            if (GetHealState(doll) != 0 && !scorched) return 0;
            if (!scorched) {
                // The heal is a sixteenth of max HP, rounded down: max 160 heals 10.
                HealDoll(&doll, max_hp / 16);
                StartRecovery(holder);
                FormatHolderItem("%sは %sで\\n体力を 回復した！", holder, a);
                work.step = kItemRecovery;
                return RunItemTail(holder);
            }
            // On terrain 2 the heal turns into a sixteenth of max HP in damage, unless the holder
            // has ability 297.
            if (doll.ability == 297) return 0;
            DamageDoll(&doll, static_cast<std::int16_t>(max_hp / 16));
            FormatHolderItem("%sは %sで\\n体力で 体力が削られた……", holder, a);
            work.step = kItemMessage;
            return RunItemTail(holder);
        }
        if (a == 283) {
            if (doll.ability == 297) return 0;
            DamageDoll(&doll, static_cast<std::int16_t>(max_hp / 16));
            // Restarts the holder's ailment animation, so RunAilmentAnim(holder, 1) plays from its
            // start.
            ailment_anim_counter[holder] = 0;
            FormatHolderItem("%sは %sで\\nダメージを 受けた！", holder, a);
            work.step = kItemAnim;
        } else if (a == 284 || a == 285) {
            // Item 284 tries ailment 7 and 285 ailment 8 on the holder itself, and only when
            // TestStatusInfliction returns kStatusCanGive.
            if (TestStatusInfliction(holder, a == 284 ? 7 : 8, 0, 0) != kStatusCanGive) return 0;
            StartAccessoryAnim(holder);
            char name[kBattleNameBytes];
            FormatBattleDollName(name, holder);
            std::snprintf(work.text, sizeof(work.text), "%sの %sが\\n効果を 発揮した！", name, ItemName(a));
            work.step = kItemAnim;
        } else {
            return 0;
        }
    }
    if (work.step == kItemAnim) {
        // Item 283 plays the ailment animation; 284 and 285 play the accessory animation. The
        // healing paths never reach this step.
        if (work.item == 283 ? RunAilmentAnim(holder, 1) : RunAccessoryAnim()) return 1;
        work.step = kItemMessage;
    }
    // Both kItemRecovery and kItemMessage enter RunItemTail here; only items 284 and 285 go on to
    // the infliction.
    if (work.step <= kItemMessage) {
        if (RunItemTail(holder)) return 1;
        if (work.item != 284 && work.item != 285) return 0;
        ResetStatusInfliction();
        work.step = kItemInflict;
    }
    if (work.step == kItemInflict) {
        // InflictStatus is polled until it reports done, then the sequence ends.
        if (InflictStatus(0, holder, work.item == 284 ? 7 : 8)) return 1;
        work.step = kItemDone;
    }
    return 0;
}

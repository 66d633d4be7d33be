// The switch phases (see switch_phase.h). Run once a frame by the battle's frame driver while phase 10
// or 11 heads the queue.
#include "battle/switch_phase.h"

#include <cstdio>
#include <cstring>

#include "app/message_window.h"
#include "battle/battle_command.h"
#include "battle/battle_frame.h"
#include "battle/battle_message.h"
#include "battle/battle_random.h"
#include "battle/battle_records.h"
#include "battle/battle_setup.h"
#include "battle/entry_anims.h"
#include "battle/opponent_ai.h"
#include "battle/send_out_phase.h"
#include "battle/skill_use.h"
#include "battle/turn_exchange.h"
#include "battle/turn_phase_steps.h"
#include "data/data_tables.h"

// Both sides' switch phases share this one state. The exchange sub-state sets sub back to
// kSwitchStart, so the next switch phase begins from a clean start.
SwitchPhaseState switch_phase;

namespace {

// Compared with the rule effect id in the record of the foe's chosen skill.
constexpr std::uint16_t kPursuitEffect = 148;
constexpr std::uint16_t kAbilityCuresOnLeaving = 299;
constexpr std::uint16_t kAbilityHealsOnLeaving = 300;
constexpr std::uint8_t kTerrainVermilion = 2;
constexpr std::uint8_t kAilmentWeak = 5;

// These are the values of doll.switch_mode. kRecalled falls to the default cases: its text is the
// plain recall, and the choice step sends it to the random draw, which keeps a slot the command
// already names.
enum SwitchKind : std::uint8_t { kNoSwitch = 0, kRecalled = 1, kReturnsToHandler = 2, kBlownAway = 3 };

SwitchPhaseState& st = switch_phase;

// text is a reference to an array, so sizeof(text) is the full kBattleMessageBytes. The text
// depends on the mode, and for a plain recall also on whether the side is side_index 0.
void RecallText(int side, char (&text)[kBattleMessageBytes]) {
    const BattleSide& bs = battle_sides[side];
    char name[kBattleNameBytes];
    switch (bs.doll.switch_mode) {
    case kReturnsToHandler:
        FormatBattleDollName(name, side);
        std::snprintf(text, sizeof(text), "%sは %sの元へ\\n帰っていく！", name, bs.handler_name);
        break;
    case kBlownAway:
        FormatBattleDollName(name, side);
        std::snprintf(text, sizeof(text), "%sは\\n吹き飛ばされた！", name);
        break;
    default:
        FormatPlainDollName(name, side);
        if (bs.side_index == 0) std::snprintf(text, sizeof(text), "戻れ！ %s！", name);
        else std::snprintf(text, sizeof(text), "%sは %sを\\n引っ込めた！", bs.handler_name, name);
        break;
    }
}

// 1 while the message runs.
int RecallMessage(int side) {
    BattleDoll& doll = battle_sides[side].doll;
    char text[kBattleMessageBytes];
    RecallText(side, text);
    // The blown-away path uses step to tell typing (0) from holding (1). Once typed, hold starts
    // at MessageWaitFrames and RunBattleMessage takes over on later frames.
    if (doll.switch_mode == kBlownAway && st.step == 0) {
        // Blown away: the message ends on the frame after its typing.
        if (StepMessage(text, 0, 0) == 1) return 1;
        st.hold = MessageWaitFrames();
        st.step = 1;
        return 1;
    }
    if (RunBattleMessage(text, &st.hold)) return 1;
    // Leaving releases binds in both directions: the doll's bind, the foe's bind and the foe's
    // hold are all cleared.
    BattleDoll& foe = battle_sides[side ^ 1].doll;
    doll.bind_turns = 0;
    foe.bind_turns = 0;
    foe.hold_foe = 0;
    return 0;
}

// Pursuit strikes only when the foe chose the pursuit skill and has not acted yet this turn.
bool PursuitComes(int side) {
    const BattleDoll& foe = battle_sides[side ^ 1].doll;
    return GetSkillRecord(foe.current_skill).rule_effect_id == kPursuitEffect && !foe.acted;
}

// The ability at 299 clears the party doll's statuses. The one at 300 heals a third of max HP,
// rounded down (max 100 gives 33). It does so only while the doll has HP, is not weak and the
// terrain is not vermilion.
void LeavingAbilities(int side) {
    BattleDoll& doll = battle_sides[side].doll;
    PartyDoll* party = GetBattleDollParty(doll);
    if (doll.ability == kAbilityCuresOnLeaving) {
        party->status1 = 0;
        party->status2 = 0;
        party->status_counter = 0;
    } else if (doll.ability == kAbilityHealsOnLeaving && party->hp > 0 && !DollHasAilment(doll, kAilmentWeak) &&
               GetFieldState()->terrain != kTerrainVermilion) {
        HealDoll(&doll, GetDollMaxHp(doll) / 3);
    }
}

// Looks only at side 0, over all six slots.
bool PlayerHasReplacement() {
    const BattleSide& bs = battle_sides[0];
    for (std::uint8_t k = 0; k < 6; ++k) {
        if (CanSwitchToSlot(k, bs)) return true;
    }
    return false;
}

void RandomReplacement(int side) {
    // The draw comes first, so the random pool moves on even when the command's own slot is kept.
    const std::uint8_t drawn = DrawReplacementSlot(side);
    BattleSide& bs = battle_sides[side];
    BattleCommand& command = CommandOfSide(side);
    if (command.switch_slot != kNoSwitchSlot) return;  // the command's own choice stays
    if (drawn != kNoSwitchSlot) {
        command.switch_slot = drawn;
    } else if (IsSendableSlot(bs.active_slot, bs)) {
        // No other doll can come: the recalled doll comes back onto the field.
        command.switch_slot = bs.active_slot;
    }
}

// One frame of the sub-state -> 1 to wait for the next frame, 0 when the next sub-state is set, -1
// when the phase has ended.
int RunSubState(int side) {
    BattleSide& bs = battle_sides[side];
    BattleDoll& doll = bs.doll;
    BattleCommand& command = CommandOfSide(side);
    PhaseQueue* queue = GetPhaseQueue();
    // The usual order is Start, RecallMessage, Pursuit, Recall, Choose, then one of RandomDraw,
    // MenuOpen followed by MenuReturn, or the AI. Every path ends in Exchange.
    switch (st.sub) {
    case kSwitchStart:
        ResetMessageWindow();
        st.hold = 0;
        st.step = 0;
        st.sub = kSwitchRecallMessage;
        return 0;
    case kSwitchRecallMessage:
        if (doll.switch_mode == kNoSwitch || !doll.in_play) {
            st.sub = kSwitchExchange;
            return 0;
        }
        if (RecallMessage(side)) return 1;
        st.step = 0;
        st.sub = kSwitchPursuit;
        return 0;
    case kSwitchPursuit:
        // step marks a pursuit in progress, so later frames keep running the foe's skill without
        // testing PursuitComes again.
        if (st.step == 0 && PursuitComes(side)) {
            ResetMessageWindow();
            st.step = 1;
        }
        if (st.step == 1) {
            if (BattlePhaseUseSkill(battle_sides[side ^ 1].doll.acts_second, 1)) return 1;
            st.step = 0;
            if (!doll.in_play) {
                // Knocked out while leaving: the end of the turn replaces it.
                command.switch_slot = kNoSwitchSlot;
                st.sub = kSwitchExchange;
                return 0;
            }
        }
        StartRecallAnim(side);
        st.sub = kSwitchRecall;
        return 0;
    case kSwitchRecall:
        if (RunRecallAnim(side)) return 1;
        // From here on the doll is off the field, and leaving abilities act on its party record.
        doll.in_play = 0;
        doll.acted = 1;
        LeavingAbilities(side);
        st.sub = kSwitchChoose;
        return 0;
    case kSwitchChoose:
        switch (doll.switch_mode) {
        case kNoSwitch: st.sub = kSwitchExchange; return 0;
        case kBlownAway:
            command.switch_slot = kNoSwitchSlot;
            st.sub = kSwitchRandomDraw;
            return 0;
        case kReturnsToHandler:
            if (side == 1) {
                // The opponent AI returns 1 on each frame it is still choosing.
                if (ChooseOpponentSwitch(1) == 1) return 1;
                st.sub = kSwitchExchange;
                return 0;
            }
            if (!PlayerHasReplacement()) {
                st.sub = kSwitchRandomDraw;
                return 0;
            }
            if (battle_kind == kBattleReplay) {
                st.sub = kSwitchExchange;  // the replay's command names the replacement
                return 0;
            }
            // The queue's head and its next 16 entries are saved before the fades and the menu,
            // and restored when the menu returns.
            std::memcpy(st.saved_queue, queue->phase, sizeof(st.saved_queue));
            QueueFadeBefore(queue->phase[0], false);
            st.sub = kSwitchMenuOpen;
            // Returning 1 lets a frame pass between the first fade call and the second one, which
            // opens the menu.
            return 1;
        default: st.sub = kSwitchRandomDraw; return 0;
        }
    case kSwitchMenuOpen:
        QueueFadeBefore(queue->phase[0], true);
        OpenReplacementMenu(bs.active_slot);
        st.sub = kSwitchMenuReturn;
        return 1;
    case kSwitchMenuReturn:
        // Only entries 1 to 16 come back from the copy; the head is not restored.
        std::memcpy(&queue->phase[1], &st.saved_queue[1], 16);
        command.switch_slot = ReplacementMenuChoice();
        // A menu closed without a doll that may come opens again: the player's doll has already left.
        if (!CanSwitchToSlot(command.switch_slot, bs)) {
            command.switch_slot = kNoSwitchSlot;
            st.sub = kSwitchChoose;
            return 0;
        }
        st.sub = kSwitchExchange;
        return 0;
    case kSwitchRandomDraw:
        RandomReplacement(side);
        st.sub = kSwitchExchange;
        return 0;
    case kSwitchExchange:
        // ExchangeCommands returns 1 while waiting. Its -1 after a failure message ends the phase
        // here just as 0 does.
        if (ExchangeCommands() == 1) return 1;
        doll.switch_mode = kNoSwitch;
        PopPhase(queue);
        // The send-out phase that follows begins at send-in.
        send_out_phase.sub = kSendOutSendIn;
        st.sub = kSwitchStart;
        return -1;
    default: st.sub = kSwitchExchange; return 0;
    }
}

}  // namespace

std::uint8_t DrawReplacementSlot(int side) {
    // side & 1 keeps the index at 0 or 1.
    const BattleSide& bs = battle_sides[side & 1];
    // value mod 6 of the next pool value: the pool index moves on whether or not a slot is used.
    const int start = static_cast<int>(BattleRandomBelow(5, "switch draw"));
    // Seven tries wrap back onto the starting slot. For example, with start 4 and the active slot
    // 0, the slots are checked in the order 4, 5, 0, 1, 2, 3, 4.
    for (int k = 0; k < 7; ++k) {
        const int slot = (start + k) % 6;
        const PartyDoll& party = bs.slots[slot].party_doll;
        if (StoredDollSpecies(party.stored) != 0 && party.hp > 0 && slot != bs.active_slot)
            return static_cast<std::uint8_t>(slot);
    }
    return kNoSwitchSlot;
}

int BattlePhaseSwitch(int position) {
    const int side = SideAtSpeedPosition(position);
    // Sub-states that return 0 chain within the same frame; for example, Start and RecallMessage
    // both run on the first frame. The loop stops on 1, which waits for the next frame, or on -1,
    // when the phase has been popped.
    for (;;) {
        const int result = RunSubState(side);
        if (result == 1) return 1;
        if (result < 0) return 0;
    }
}

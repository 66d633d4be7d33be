// Steps the send-out, switch, item and end-of-turn phases share (see turn_phase_steps.h).
#include "battle/turn_phase_steps.h"

#include <cstring>

#include "app/message_window.h"
#include "app/scenes.h"
#include "battle/battle_command.h"
#include "battle/battle_end.h"
#include "battle/battle_frame.h"
#include "battle/battle_message.h"
#include "battle/battle_records.h"
#include "battle/battle_screen.h"
#include "battle/battle_setup.h"
#include "battle/command_rules.h"
#include "battle/entry_anims.h"
#include "battle/status_anims.h"
#include "kit/gfx.h"
#include "menus/doll_menu.h"
#include "net/net_time_limit.h"

namespace {
constexpr std::int32_t kReplacementTimeLimitMs = 90000;
constexpr std::int32_t kReplacementFadeStep = 24;
}  // namespace

// Sets the hold to MessageWaitFrames() before RunBattleMessage, so the text is recorded and the
// window cleared without the hold being counted out frame by frame.
void CloseHeldMessage(const char* text) {
    // A hold already at the wait value ends the message on this call.
    std::int32_t hold = MessageWaitFrames();
    RunBattleMessage(text, &hold);
}

int RunPhaseFaintCheck(int side, std::int32_t* started) {
    BattleDoll& doll = battle_sides[side & 1].doll;
    // The faint conditions are tested only while *started is 0; once a faint begins, later calls
    // go straight to FaintAnim until it returns 0.
    if (!*started) {
        if (!doll.in_play || doll.out || GetBattleDollParty(doll)->hp >= 1) return 0;
        // Zeroing the side's counter makes FaintAnim start from its first frame.
        faint_counter[side & 1] = 0;
        *started = 1;
    }
    if (FaintAnim(side)) return 1;
    *started = 0;
    return 0;
}

void QueueBattleEnd() {
    PhaseQueue* queue = GetPhaseQueue();
    // Only entries 1-3 are rewritten; entry 0, the running phase, stays, so the end follows it.
    queue->phase[1] = kPhaseResult;
    queue->phase[2] = kPhaseLeave;
    queue->phase[3] = kPhaseRelease;
}

bool QueueBattleEndIfOver() {
    // BattleEndTest gives 0 when the battle is over; any other value leaves the queue untouched.
    if (BattleEndTest() != 0) return false;
    QueueBattleEnd();
    return true;
}

void QueueFadeBefore(std::uint8_t phase, bool to_clear) {
    PhaseQueue* queue = GetPhaseQueue();
    // Entries from 2 on stay as they were, so the queue continues after `phase` as before.
    queue->phase[0] = kPhaseScreenFade;
    queue->phase[1] = phase;
    screen_fade.colour = KitPackColor(0, 0, 0);
    screen_fade_to_clear = to_clear ? 1 : 0;
    screen_fade_step = kReplacementFadeStep;
}

void OpenBattleDollPicker(std::uint8_t from_command, std::uint8_t marked_slot, std::uint8_t time_limited) {
    OpenDollPicker(kDollMenuSendOut, from_command, SceneBattle, time_limited);
    // The menu's six entries point at side 0's battle slots, so it lists the party as the battle
    // holds it.
    for (int k = 0; k < 6; ++k) menu_party[k] = &battle_sides[0].slots[k].party_doll;
    // A marked slot of 6 or more, such as 255, puts the cursor on slot 0.
    doll_menu.cursor = static_cast<std::int8_t>(marked_slot < 6 ? marked_slot : 0);
    // Set to the no-switch value before the menu runs, so reading the choice without a pick gives
    // none.
    doll_menu_choice = kNoSwitchSlot;
    scene_id = SceneDollMenu;
}

void OpenReplacementMenu(std::uint8_t marked_slot) {
    StartNetTimeLimit(kReplacementTimeLimitMs);
    // from_command 0 gives no cancel; only a network battle makes the menu obey the countdown.
    OpenBattleDollPicker(0, marked_slot, battle_kind == kBattleNetwork ? 1 : 0);
}

void StartRecoveryAnim(int side, int kind) {
    recovery_side = side;
    recovery_kind = kind;
    recovery_counter = 0;
}

std::uint8_t ReplacementMenuChoice() { return doll_menu_choice; }

bool IsSendableSlot(std::uint8_t slot, const BattleSide& side) {
    if (slot >= 6) return false;
    const PartyDoll& party = side.slots[slot].party_doll;
    return StoredDollSpecies(party.stored) != 0 && party.hp > 0;
}

// Any entry that is not side 1's address counts as side 0.
int SideAtSpeedPosition(int position) { return speed_order[position & 1] == &battle_sides[1] ? 1 : 0; }

// Odd sides give the peer's command, even sides the player's own.
BattleCommand& CommandOfSide(int side) { return (side & 1) ? peer_command : own_command; }

namespace {
// Switch, send-out, switch, send-out, both skill uses, end of turn, next turn's start.
constexpr std::uint8_t kAfterForcedSwitch[8] = {kPhaseSwitchFirst, kPhaseSendOut, kPhaseSwitchSecond, kPhaseSendOut,
                                                kPhaseSkillFirst,  kPhaseSkillSecond, kPhaseEndOfTurn, kPhaseTurnStart};

void MarkLeaving(int side, std::uint8_t mode, bool forced) {
    BattleCommand& command = CommandOfSide(side);
    command.switch_slot = kNoSwitchSlot;
    // A false `forced` leaves an earlier forced_switch flag set.
    if (forced) command.forced_switch = 1;
    battle_sides[side & 1].doll.switch_mode = mode;
}
}  // namespace

void QueueForcedSwitch(int side, std::uint8_t mode, bool forced) {
    MarkLeaving(side, mode, forced);
    // Overwrites entries 1-8 and leaves entry 0, the running phase, in place.
    std::memcpy(GetPhaseQueue()->phase + 1, kAfterForcedSwitch, sizeof(kAfterForcedSwitch));
}

void QueueForcedFlee(int side, std::uint8_t mode, bool forced) {
    MarkLeaving(side, mode, forced);
    CommandOfSide(side).gives_up = 1;
    StartCertainEscape();
    PhaseQueue* queue = GetPhaseQueue();
    queue->phase[1] = kPhaseEscape;
    // The escape takes entry 1, so the switch sequence moves one place later, to entries 2-9.
    std::memcpy(queue->phase + 2, kAfterForcedSwitch, sizeof(kAfterForcedSwitch));
}

bool SideHasReplacement(int side) {
    for (std::uint8_t slot = 0; slot < 6; ++slot) {
        if (CanSwitchToSlot(slot, battle_sides[side & 1])) return true;
    }
    return false;
}

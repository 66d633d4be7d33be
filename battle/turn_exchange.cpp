// The turn start and the command exchange with a peer or a replay (see turn_exchange.h).
#include "battle/turn_exchange.h"

#include <cstdio>
#include <cstring>

#include "app/message_window.h"
#include "app/text_draw.h"
#include "battle/ailments.h"
#include "battle/battle_end.h"
#include "battle/battle_frame.h"
#include "battle/battle_records.h"
#include "battle/battle_setup.h"
#include "battle/command_phase.h"
#include "battle/command_rules.h"
#include "battle/end_of_turn.h"
#include "battle/entry_anims.h"
#include "battle/replay.h"
#include "battle/turn_phase_steps.h"
#include "data/data_tables.h"
#include "kit/net.h"
#include "kit/system.h"
#include "net/net_services.h"

TurnExchangeState turn_exchange;

namespace {

constexpr std::uint16_t kAbilitySuppressesWeather = 117;

// A doll takes its side's choice from the command that was sent or read for it.
void TakeCommand(BattleDoll* doll, const BattleCommand& c) {
    doll->current_skill = c.skill_id;
    doll->switch_mode = c.switch_mode;
    doll->selected_slot = c.skill_slot;
}

// A command's skill fields as a side's game stamps them when it sends: its doll's skill, slot and mode.
void StampFromDoll(BattleCommand* c, const BattleDoll& doll) {
    c->skill_id = doll.current_skill;
    c->skill_slot = doll.selected_slot;
    c->switch_mode = doll.switch_mode;
}

void StartPeerWait() { turn_exchange.wait_started_ms = KitMilliseconds(); }

// The link is lost when the kit reports the connection closed or failed, or when a connected peer has
// been silent past the limit (a silent peer would otherwise hold the battle for ever).
bool PeerLinkLost() {
    if (GetNetWorkAcceptState(net_connection) != 1) return true;
    const int waited = (KitMilliseconds() - turn_exchange.wait_started_ms) & 0x7FFFFFFF;
    if (waited > kPeerSilenceLimitMs) {
        KitLogFormat("network: the peer sent nothing for %d ms; the link counts as lost", waited);
        return true;
    }
    return false;
}

// Types a failure message; once it is typed, counts the frames it stays. True when they are over.
bool ShowFailure(const char* text, std::int32_t* frame) {
    if (StepMessage(text, 0, 0) == 1) return false;
    return ++*frame > kExchangeFailureFrames;
}

std::uint8_t CurrentPhase() { return GetPhaseQueue()->phase[0]; }

void QueueCommandPhase() { GetPhaseQueue()->phase[0] = kPhaseCommand; }

void NoteFailure(BattleLinkFailure failure) {
    if (turn_exchange.failure == kLinkFine) turn_exchange.failure = failure;
}

int EnterStartStep(std::int32_t step) {
    NoteFailure(step == kTurnStartLinkLost ? kLinkLost : kLinkError);
    turn_exchange.start_step = step;
    turn_exchange.start_frame = 0;
    peer_command.gives_up = 1;
    ResetMessageWindow();
    return 1;
}

int NewTurn() {
    TurnExchangeState& t = turn_exchange;
    ++t.turn;
    // The command phase, the count of this turn's faints and the end of the turn start again.
    command_state = 0;
    battle_faint_count = 0;
    ResetEndOfTurn();
    t.start_frame = 0;
    t.exchanges = 0;
    BattleCommand* commands[2] = {&own_command, &peer_command};
    for (int side = 0; side < 2; ++side) {
        ResetBattleCommand(commands[side], kNoSwitchSlot);
        BattleDoll& doll = battle_sides[side].doll;
        doll.faint_order = 0;
        doll.pose = 0;
        AdvanceDollTurn(&doll);
    }
    GetFieldState()->weather_suppressed = (battle_sides[0].doll.ability == kAbilitySuppressesWeather ||
                                           battle_sides[1].doll.ability == kAbilitySuppressesWeather)
                                              ? 1
                                              : 0;
    own_command.skill_slot = battle_sides[0].doll.selected_slot;
    const std::uint32_t word = kTurnSyncWord;
    switch (battle_kind) {
    case kBattleNetwork:
        t.start_step = kTurnStartAwaitPeer;
        ResetMessageWindow();
        own_command.phase = CurrentPhase();
        NetWorkSend(net_connection, &word, sizeof(word));
        WriteReplay(&word, sizeof(word));
        StartPeerWait();
        return -1;  // the wait runs at once in this frame
    case kBattleReplay: {
        t.start_step = kTurnStartReplayWord;
        ResetMessageWindow();
        std::uint32_t recorded_own = 0;  // recorded for the stream's sake; not compared
        ReadReplay(&recorded_own, sizeof(recorded_own));
        return 1;
    }
    default:
        QueueCommandPhase();
        return 0;
    }
}

int AwaitPeerWord() {
    StepMessage("通信待機中", 0, 0);
    const int size = KitNextMessageLength(net_connection);
    if (size == static_cast<int>(sizeof(std::uint32_t))) {
        std::uint32_t word = 0;
        NetWorkRecv(net_connection, &word, sizeof(word));
        if (word != kTurnSyncWord) return EnterStartStep(kTurnStartBadWord);
        ResetMessageWindow();
        WriteReplay(&word, sizeof(word));
        QueueCommandPhase();
        turn_exchange.start_step = kTurnStartNew;
        turn_exchange.command_phase_ms = KitMilliseconds();
        return 0;
    }
    if (size > 0) {
        KitLogFormat("network: the peer sent %d bytes where a turn word of 4 belongs", size);
        return EnterStartStep(kTurnStartBadWord);
    }
    if (PeerLinkLost()) return EnterStartStep(kTurnStartLinkLost);
    return 1;
}

int ReadRecordedPeerWord() {
    std::uint32_t word = 0;
    if (ReadReplay(&word, sizeof(word)) != 1) return EnterStartStep(kTurnStartLinkLost);
    if (!IsKnownVersionWord(word)) return EnterStartStep(kTurnStartBadWord);
    turn_exchange.start_step = kTurnStartReplayBanner;
    turn_exchange.start_frame = 0;
    ResetMessageWindow();
    return 1;
}

int ShowTurnBanner() {
    char digits[64];
    FormatFullWidthNumber(digits, sizeof(digits), turn_exchange.turn, 1);
    char text[96];
    std::snprintf(text, sizeof(text), "%sターン目", digits);
    if (StepMessage(text, 0, 0) != 1 && ++turn_exchange.start_frame > MessageWaitFrames()) {
        ResetMessageWindow();
        QueueCommandPhase();
        turn_exchange.start_step = kTurnStartNew;
        return 0;
    }
    return 1;
}

int EnterExchangeFailure(std::int32_t step) {
    NoteFailure(step == kExchangeLinkLost ? kLinkLost : step == kExchangeBadCommand ? kLinkCommunicationError : kLinkError);
    turn_exchange.exchange_step = step;
    turn_exchange.exchange_frame = 0;
    ResetMessageWindow();
    return 1;
}

// A turn whose exchanges do not end is going nowhere (a peer or a replay that keeps the battle in the
// same step): the link counts as broken before anything more is sent or recorded.
bool ExchangeMakesNoProgress() {
    TurnExchangeState& t = turn_exchange;
    if (++t.exchanges <= kMostExchangesInATurn) return false;
    KitLogFormat("battle: turn %d has made %d command exchanges without ending; the link counts as broken",
                 t.turn, kMostExchangesInATurn);
    return true;
}

// Exchange: the replay's two recorded commands, each checked like a peer's. A recording that stops
// right after its own command is a battle whose link was lost while it waited for the peer's: the own
// command is taken, as the live battle held it, and the replay ends as that battle did.
int ReadRecordedCommands() {
    BattleCommand own{}, peer{};
    const bool own_read = ReadReplay(&own, sizeof(own)) == 1;
    if (own_read && ReplayAtItsEnd() && !CheckCommandLegality(own, 0).field) {
        TakeCheckedCommand(own, 0);
        turn_exchange.wait_counter = 0;
        return EnterExchangeFailure(kExchangeLinkLost);
    }
    const bool read = own_read && ReadReplay(&peer, sizeof(peer)) == 1;
    if (read) {
        const CommandFault own_fault = CheckCommandLegality(own, 0);
        const CommandFault peer_fault = own_fault.field ? own_fault : CheckCommandLegality(peer, 1);
        if (!peer_fault.field) {
            TakeCheckedCommand(own, 0);
            TakeCheckedCommand(peer, 1);
            return 0;
        }
        KitLogFormat("replay: the recorded command of side %d has %s %ld, which its game could not send",
                     own_fault.field ? 0 : 1, peer_fault.field, peer_fault.value);
    }
    turn_exchange.wait_counter = 0;
    return EnterExchangeFailure(kExchangeReplayError);
}

void SendOwnCommand() {
    TurnExchangeState& t = turn_exchange;
    StampFromDoll(&own_command, battle_sides[0].doll);
    own_command.phase = CurrentPhase();
    own_command.turn = t.turn;
    NetWorkSend(net_connection, &own_command, sizeof(own_command));
    WriteReplay(&own_command, sizeof(own_command));
    t.exchange_step = kExchangeReceive;
    t.exchange_frame = 0;
    t.wait_counter = 0;
    StartPeerWait();
}

int ReceivePeerCommand() {
    TurnExchangeState& t = turn_exchange;
    if (++t.wait_counter > 60) StepMessage("通信待機中", 0, 0);
    const int size = KitNextMessageLength(net_connection);
    if (size == static_cast<int>(sizeof(BattleCommand))) {
        // Received aside: a refused command never reaches the peer's record, which later phases read.
        BattleCommand received{};
        NetWorkRecv(net_connection, &received, sizeof(received));
        WriteReplay(&received, sizeof(received));  // the recording keeps what came, refused or not
        const CommandFault fault = CheckCommandLegality(received, 1);
        if (fault.field) {
            KitLogFormat("network: the peer's command has %s %ld, which its game could not send", fault.field,
                         fault.value);
            return EnterExchangeFailure(kExchangeBadCommand);
        }
        TakeCheckedCommand(received, 1);
        t.exchange_step = kExchangeSend;
        return 0;
    }
    if (size > 0) {
        KitLogFormat("network: the peer sent %d bytes where a command of 25 belongs", size);
        return EnterExchangeFailure(kExchangeBadCommand);
    }
    if (PeerLinkLost()) return EnterExchangeFailure(kExchangeLinkLost);
    return 1;
}

}  // namespace

void ResetTurnExchange() { turn_exchange = TurnExchangeState{}; }

unsigned LiveSlotMask(const BattleSide& side) {
    unsigned mask = 0;
    for (int k = 0; k < 6; ++k) {
        const PartyDoll& doll = side.slots[k].party_doll;
        if (doll.hp > 0 && StoredDollSpecies(doll.stored) != 0) mask |= 1u << k;
    }
    return mask;
}

namespace {

CommandFault Fault(const char* field, long value) { return CommandFault{field, value}; }

// A doll's switch_mode when its own skill sends it back to its handler.
constexpr std::uint8_t kLeavesBySkill = 2;

// The peer's 90 seconds can have run out: this machine has waited that long since its own command phase
// began. A replay keeps no clock; what it holds was taken when it was recorded.
bool PeerTimeCanHaveRunOut() {
    if (battle_kind != kBattleNetwork) return true;
    const int waited = (KitMilliseconds() - turn_exchange.command_phase_ms) & 0x7FFFFFFF;
    return waited >= kPeerTimeLimitNoticeMs;
}

// The command phase: what the side's own menus, its time limit or the rules let it send.
CommandFault CheckChoice(const BattleCommand& c, int side) {
    const BattleSide& bs = battle_sides[side];
    const std::uint16_t foe_ability = battle_sides[side ^ 1].doll.ability;
    BattleDoll doll = bs.doll;  // the checks below may touch the doll's locks; the battle's stays
    BattleCommand forced = CommandOfSide(side);
    if (RepeatsLastSkill(doll, forced)) {
        // Recharging, charging or rampaging: the menu is skipped and last turn's skill comes again.
        if (c.menu_entry != 0) return Fault("menu_entry", c.menu_entry);
        if (c.gives_up != 0) return Fault("gives_up", c.gives_up);
        if (c.switch_slot != kNoSwitchSlot) return Fault("switch_slot", c.switch_slot);
        if (c.switch_mode != doll.switch_mode) return Fault("switch_mode", c.switch_mode);
        if (c.skill_slot != forced.skill_slot) return Fault("skill_slot", c.skill_slot);
        if (c.skill_id != doll.current_skill) return Fault("skill_id", c.skill_id);
        return {};
    }
    if (c.switch_slot != kNoSwitchSlot) {
        // The doll menu names a living party doll that is not on the field.
        if (c.menu_entry != 1) return Fault("menu_entry", c.menu_entry);
        if (!CanSwitchToSlot(c.switch_slot, bs)) return Fault("switch_slot", c.switch_slot);
        // Bound, held, rooted or trapped: the doll menu refuses the switch.
        if (!CanSwitchOut(side)) return Fault("switch_slot", c.switch_slot);
        if (c.switch_mode != 1) return Fault("switch_mode", c.switch_mode);
    } else if (c.switch_mode != doll.switch_mode) {
        return Fault("switch_mode", c.switch_mode);
    }
    if (c.gives_up != 0 && c.menu_entry != 3) return Fault("gives_up", c.gives_up);
    if (c.switch_slot != kNoSwitchSlot || c.gives_up != 0) {
        // A switch or a surrender names no skill.
        if (c.skill_slot != -1) return Fault("skill_slot", c.skill_slot);
        if (c.skill_id != 0) return Fault("skill_id", c.skill_id);
        return {};
    }
    if (CountUsableSkills(&doll, 0, foe_ability) < 1) {
        // Nothing usable: the fallback attack, from any menu entry.
        if (c.skill_slot != -1) return Fault("skill_slot", c.skill_slot);
        if (c.skill_id != kNoUsableSkill) return Fault("skill_id", c.skill_id);
        return {};
    }
    LetGoOfStaleLock(doll, foe_ability);
    if (c.skill_slot == -1) {
        // Only the time limit chooses without a slot: the first usable one, while the menu cursor rested
        // on another entry than the skills.
        int first = -1;
        for (int slot = 0; slot < 4 && first < 0; ++slot)
            if (CheckSkillUsable(static_cast<std::uint32_t>(slot), &doll, 0, foe_ability) == kSkillUsable) first = slot;
        if (c.menu_entry == 0 || first < 0 || c.skill_id != doll.skills[first]) return Fault("skill_id", c.skill_id);
        // A skill without a slot costs no SP, so it is taken only once the sender's limit can have run out.
        if (!PeerTimeCanHaveRunOut()) return Fault("skill_slot", c.skill_slot);
        return {};
    }
    if (c.menu_entry != 0) return Fault("menu_entry", c.menu_entry);
    if (c.skill_slot < 0 || c.skill_slot > 3 ||
        CheckSkillUsable(static_cast<std::uint32_t>(c.skill_slot), &doll, 0, foe_ability) != kSkillUsable)
        return Fault("skill_slot", c.skill_slot);
    if (c.skill_id != doll.skills[c.skill_slot]) return Fault("skill_id", c.skill_id);
    return {};
}

// The side names a doll in this exchange: the side of this switch phase whose doll leaves by its own
// skill (and did not faint on the way out), or a side whose doll fainted, at the end of the turn.
bool PicksInThisExchange(int side, std::uint8_t phase) {
    const BattleSide& bs = battle_sides[side];
    if (phase == kPhaseSwitchFirst || phase == kPhaseSwitchSecond)
        return SideAtSpeedPosition(phase - kPhaseSwitchFirst) == side && bs.doll.switch_mode == kLeavesBySkill &&
               bs.slots[bs.active_slot % 6].party_doll.hp > 0;
    return phase == kPhaseEndOfTurn && bs.doll.out != 0;
}

// The exchanges after the command phase: both machines already hold the rest of the side's command and
// its doll's skill and mode, so only a side that picks a doll here is read. It names a doll that may
// come in; with none left, no doll (or, leaving by its skill, the doll that left, which comes back).
CommandFault CheckLaterExchange(const BattleCommand& c, int side, std::uint8_t phase) {
    if (!PicksInThisExchange(side, phase)) return {};
    const BattleSide& bs = battle_sides[side];
    if (CanSwitchToSlot(c.switch_slot, bs)) return {};
    if (!SideHasReplacement(side)) {
        if (c.switch_slot == kNoSwitchSlot) return {};
        if (phase != kPhaseEndOfTurn && c.switch_slot == bs.active_slot && IsSendableSlot(c.switch_slot, bs)) return {};
    }
    return Fault("switch_slot", c.switch_slot);
}

}  // namespace

CommandFault CheckCommandLegality(const BattleCommand& command, int side) {
    side &= 1;
    const std::uint8_t phase = CurrentPhase();
    const bool version_known = battle_kind == kBattleReplay
                                   ? IsKnownVersionWord(static_cast<std::uint32_t>(command.version)) != 0
                                   : command.version == kBattleCommandVersion;
    if (!version_known) return Fault("version", command.version);
    if (command.phase != phase) return Fault("phase", command.phase);
    if (command.turn != turn_exchange.turn) return Fault("turn", command.turn);
    if (phase != kPhaseCommand) return CheckLaterExchange(command, side, phase);
    if (command.menu_entry > kLastMenuEntry) return Fault("menu_entry", static_cast<long>(command.menu_entry));
    if (command.item != 0) return Fault("item", command.item);
    if (command.forced_switch != CommandOfSide(side).forced_switch) return Fault("forced_switch", command.forced_switch);
    return CheckChoice(command, side);
}

void TakeCheckedCommand(const BattleCommand& command, int side) {
    side &= 1;
    BattleCommand& record = CommandOfSide(side);
    const std::uint8_t phase = CurrentPhase();
    if (phase == kPhaseCommand) {
        record = command;
        TakeCommand(&battle_sides[side].doll, record);
        return;
    }
    // The skill fields are stamped from the doll as this machine holds it, the way the side's own game
    // stamps them when it sends, so that both machines keep the same record.
    StampFromDoll(&record, battle_sides[side].doll);
    record.version = command.version;
    record.phase = command.phase;
    record.turn = command.turn;
    if (PicksInThisExchange(side, phase)) record.switch_slot = command.switch_slot;
}

int BattleTurnStart() {
    TurnExchangeState& t = turn_exchange;
    switch (t.start_step) {
    case kTurnStartNew: {
        const int r = NewTurn();
        if (r >= 0) return r;
        return AwaitPeerWord();
    }
    case kTurnStartAwaitPeer: return AwaitPeerWord();
    case kTurnStartReplayWord: return ReadRecordedPeerWord();
    case kTurnStartReplayBanner: return ShowTurnBanner();
    case kTurnStartLinkLost:
    case kTurnStartBadWord: {
        const char* text = t.start_step == kTurnStartLinkLost ? "通信が切断されました。" : "エラーが発生しました。";
        if (!ShowFailure(text, &t.start_frame)) return 1;
        ResetMessageWindow();
        // The battle-over test sets the outcome; result, leave and release follow this phase.
        BattleEndTest();
        QueueBattleEnd();
        PopPhase(GetPhaseQueue());
        t.start_step = kTurnStartNew;
        return 0;
    }
    default: t.start_step = kTurnStartNew; return 1;
    }
}

int ExchangeCommands() {
    TurnExchangeState& t = turn_exchange;
    const std::uint8_t kind = battle_kind;
    if (kind != kBattleNetwork && kind != kBattleReplay) return 0;
    if (t.exchange_step == kExchangeSend && ExchangeMakesNoProgress())
        return EnterExchangeFailure(kind == kBattleReplay ? kExchangeReplayError : kExchangeLinkLost);
    if (kind == kBattleReplay && t.exchange_step == kExchangeSend) return ReadRecordedCommands();
    switch (t.exchange_step) {
    case kExchangeSend: SendOwnCommand(); return ReceivePeerCommand();
    case kExchangeReceive: return ReceivePeerCommand();
    default: {
        const char* text = t.exchange_step == kExchangeLinkLost    ? "通信が切断されました。"
                           : t.exchange_step == kExchangeBadCommand ? "通信エラーが発生しました。"
                                                                    : "エラーが発生しました。";
        if (!ShowFailure(text, &t.exchange_frame)) return 1;
        t.exchange_step = kExchangeSend;
        peer_command.gives_up = 1;
        // A peer that was to pick a doll here never named one: the doll this machine's own choice put in
        // its record does not come in.
        if (PicksInThisExchange(1, CurrentPhase())) peer_command.switch_slot = kNoSwitchSlot;
        ResetMessageWindow();
        return -1;
    }
    }
}

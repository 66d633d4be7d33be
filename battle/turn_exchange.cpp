// The turn start and the command exchange with a peer or a replay (see turn_exchange.h).
#include "battle/turn_exchange.h"

#include <cstdio>
#include <cstring>

#include "app/message_window.h"
#include "app/text_draw.h"
#include "battle/battle_records.h"
#include "battle/pending_exchange_standins.h"
#include "battle/replay.h"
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

int EnterStartStep(std::int32_t step) {
    turn_exchange.start_step = step;
    turn_exchange.start_frame = 0;
    peer_command.gives_up = 1;
    ResetMessageWindow();
    return 1;
}

int NewTurn() {
    TurnExchangeState& t = turn_exchange;
    ++t.turn;
    ExchangeResetTurnSteps();
    t.start_frame = 0;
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
    switch (ExchangeBattleKind()) {
    case kBattleKindNetwork:
        t.start_step = kTurnStartAwaitPeer;
        ResetMessageWindow();
        own_command.phase = ExchangeCurrentPhase();
        NetWorkSend(net_connection, &word, sizeof(word));
        WriteReplay(&word, sizeof(word));
        StartPeerWait();
        return -1;  // the wait runs at once in this frame
    case kBattleKindReplay: {
        t.start_step = kTurnStartReplayWord;
        ResetMessageWindow();
        std::uint32_t recorded_own = 0;  // recorded for the stream's sake; not compared
        ReadReplay(&recorded_own, sizeof(recorded_own));
        return 1;
    }
    default:
        ExchangeQueueCommandPhase();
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
        ExchangeQueueCommandPhase();
        turn_exchange.start_step = kTurnStartNew;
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
        ExchangeQueueCommandPhase();
        turn_exchange.start_step = kTurnStartNew;
        return 0;
    }
    return 1;
}

int EnterExchangeFailure(std::int32_t step) {
    turn_exchange.exchange_step = step;
    turn_exchange.exchange_frame = 0;
    ResetMessageWindow();
    return 1;
}

// Exchange: the replay's two recorded commands, each checked like a peer's.
int ReadRecordedCommands() {
    BattleCommand own{}, peer{};
    const bool read = ReadReplay(&own, sizeof(own)) == 1 && ReadReplay(&peer, sizeof(peer)) == 1;
    if (read && IsAcceptableCommand(own, LiveSlotMask(battle_sides[0])) &&
        IsAcceptableCommand(peer, LiveSlotMask(battle_sides[1]))) {
        own_command = own;
        peer_command = peer;
        TakeCommand(&battle_sides[0].doll, own_command);
        TakeCommand(&battle_sides[1].doll, peer_command);
        return 0;
    }
    if (read) KitLogFormat("replay: a recorded command is out of range");
    turn_exchange.wait_counter = 0;
    return EnterExchangeFailure(kExchangeReplayError);
}

void SendOwnCommand() {
    TurnExchangeState& t = turn_exchange;
    const BattleDoll& doll = battle_sides[0].doll;
    own_command.skill_id = doll.current_skill;
    own_command.phase = ExchangeCurrentPhase();
    own_command.switch_mode = doll.switch_mode;
    own_command.turn = t.turn;
    own_command.skill_slot = doll.selected_slot;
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
        if (received.phase != own_command.phase || received.version != kBattleCommandVersion ||
            received.turn != own_command.turn)
            return EnterExchangeFailure(kExchangeBadCommand);
        if (!IsAcceptableCommand(received, LiveSlotMask(battle_sides[1]))) {
            KitLogFormat("network: the peer's command is out of range");
            return EnterExchangeFailure(kExchangeBadCommand);
        }
        peer_command = received;
        WriteReplay(&peer_command, sizeof(peer_command));
        TakeCommand(&battle_sides[1].doll, peer_command);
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
        ExchangeQueueBattleEnd();
        t.start_step = kTurnStartNew;
        return 0;
    }
    default: t.start_step = kTurnStartNew; return 1;
    }
}

int ExchangeCommands() {
    TurnExchangeState& t = turn_exchange;
    const std::uint8_t kind = ExchangeBattleKind();
    if (kind == kBattleKindReplay && t.exchange_step == kExchangeSend) return ReadRecordedCommands();
    if (kind != kBattleKindNetwork && kind != kBattleKindReplay) return 0;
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
        ResetMessageWindow();
        return -1;
    }
    }
}

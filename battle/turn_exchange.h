// The turn start (phase 5) and the command exchange of network and replay battles: every turn both
// machines trade a turn word, and after every choice of commands or of a replacement doll, their
// commands; a replay feeds the same stream from its file. Used by the phase driver, the command
// phase, the switch phase and the end-of-turn phase.
#pragma once

#include <cstdint>

#include "battle/battle_command.h"

struct BattleSide;

enum TurnStartStep : std::int32_t {
    kTurnStartNew = 0,
    kTurnStartAwaitPeer = 1,   // network: the peer's word
    kTurnStartLinkLost = 2,
    kTurnStartBadWord = 3,
    kTurnStartReplayWord = 4,  // replay: the recorded peer word
    kTurnStartReplayBanner = 5,
};

enum ExchangeStep : std::int32_t {
    kExchangeSend = 0,
    kExchangeReceive = 1,
    kExchangeLinkLost = 2,
    kExchangeBadCommand = 3,
    kExchangeReplayError = 4,
};

// What ended a network battle or a replay early, for the network menu to tell the player afterwards.
enum BattleLinkFailure : std::int32_t {
    kLinkFine = 0,
    kLinkLost = 1,               // "通信が切断されました。"
    kLinkCommunicationError = 2, // "通信エラーが発生しました。": the peer sent what its game could not
    kLinkError = 3,              // "エラーが発生しました。": a wrong turn word or a damaged replay
};

struct TurnExchangeState {
    std::int32_t start_step = kTurnStartNew;
    std::int32_t start_frame = 0;
    std::int32_t turn = 0;  // 0 at battle begin, +1 at every turn start
    std::int32_t exchange_step = kExchangeSend;
    std::int32_t wait_counter = 0;
    std::int32_t exchange_frame = 0;
    std::int32_t wait_started_ms = 0;  // when the current wait for the peer began
    std::int32_t failure = kLinkFine;  // the first failure of this battle (BattleLinkFailure)
    std::int32_t command_phase_ms = 0;  // when this machine's command phase of the turn began
    std::int32_t exchanges = 0;         // command exchanges made in this turn so far
};
extern TurnExchangeState turn_exchange;

// The 90 seconds a player has for each command and each replacement pick in a network battle.
constexpr int kPeerCommandLimitMs = 90000;
// How long a connected peer may stay silent before the link counts as lost: the 90-second command
// limit of the peer's own menus and a margin for its animations and the network.
constexpr int kPeerSilenceLimitMs = kPeerCommandLimitMs + 30000;
// A command chosen by the peer's time limit comes at least this long after this machine's own command
// phase began: the peer's phase began when our turn word reached it, never before ours began by more
// than a frame and the difference of the two words' travel times, and its limit is 90 seconds. The
// margin covers those; what a peer could gain inside it is a few seconds of the time it must wait out.
constexpr int kPeerTimeLimitNoticeMs = kPeerCommandLimitMs - 5000;
// Command exchanges a turn may make. A real turn makes at most 19: the commands, two switch phases, two
// more for each of the two skill uses that can blow a doll away, and one replacement exchange for each
// of the twelve dolls of both parties. A turn that goes past this is making no progress, and the link
// counts as broken.
constexpr int kMostExchangesInATurn = 32;
// Frames a failure message stays after it was typed.
constexpr int kExchangeFailureFrames = 60;

// Battle begin: the turn counter, the turn start and the exchange start again.
void ResetTurnExchange();
// Phase 5, once a frame: 1 while it runs, 0 once it handed the turn to the command phase (or ended
// the battle after a failure).
int BattleTurnStart();
// 0 done (or nothing to exchange), 1 still waiting, -1 failed after its message (the peer's command
// then gives up, which ends the battle).
int ExchangeCommands();

// The first field of a command that the side's own game could not have sent, with the value it held;
// field is null when every field is one that game could send.
struct CommandFault {
    const char* field = nullptr;
    long value = 0;
};
// Both machines run the same battle, so each knows what the other side may choose in the current
// phase (the head of the phase queue): in the command phase a usable skill of its doll's slots, the
// skill the rules force this turn, the fallback attack when nothing is usable, a switch to a living
// party doll not in play while nothing holds its doll on the field, a surrender, or the first usable
// skill without a slot once its 90 seconds can have run out. Items are never used in these battles.
// The later exchanges of a turn are read only for the replacement a side picks there: a doll that may
// come in, or none only when no doll may; every other field of them is left unread and unchecked. The
// version, phase and turn must be the exchange's own (a replay's version may be the previous one).
CommandFault CheckCommandLegality(const BattleCommand& command, int side);
// A command that passed the check enters the battle: in the command phase the whole command and the
// doll's skill, slot and switch mode; in a later exchange only the pick of a side that picks there (and
// its version, phase and turn), the record's skill fields then stamped from the doll.
void TakeCheckedCommand(const BattleCommand& command, int side);

// Stand-ins of the battle parts the turn start and the command exchange lean on that are not built
// yet: the battle kind of the set-up, the phase queue, the battle-over test and
// the steps of the command, faint and end-of-turn phases. Each is replaced by the real one when its
// part of the battle lands; the turn exchange reaches them only through these functions.
#pragma once

#include <cstdint>

constexpr std::uint8_t kBattleKindNetwork = 3;
constexpr std::uint8_t kBattleKindReplay = 4;
constexpr std::uint8_t kPhaseTurnStart = 5;
constexpr std::uint8_t kPhaseCommand = 6;

struct PendingExchangeParts {
    std::uint8_t battle_kind = 0;
    std::uint8_t phase_queue[17] = {};  // byte 0 the current phase, bytes 1-16 the phases after it
    int end_tests = 0;                  // battle-over tests run
    int turn_step_resets = 0;           // resets of the other phases' per-turn steps
};
extern PendingExchangeParts pending_exchange_parts;

std::uint8_t ExchangeBattleKind();
std::uint8_t ExchangeCurrentPhase();
// Queue position 0 = the command phase.
void ExchangeQueueCommandPhase();
// After a failed link or replay: the battle-over test, then result, leave and release are queued
// behind the current phase and the queue is popped.
void ExchangeQueueBattleEnd();
// The command phase's step, the faint counter and the end-of-turn step start again at 0.
void ExchangeResetTurnSteps();

// Stand-ins of the battle parts the turn start and the command exchange lean on that are not built
// yet: the steps of the command, faint and end-of-turn phases that a new turn starts again. The battle
// kind, the phase queue and the battle-over test are the real ones of the set-up, the frame driver and
// the battle end; the turn exchange reaches every one of them through these functions.
#pragma once

#include <cstdint>

#include "battle/battle_frame.h"
#include "battle/battle_setup.h"

constexpr std::uint8_t kBattleKindNetwork = kBattleNetwork;
constexpr std::uint8_t kBattleKindReplay = kBattleReplay;

struct PendingExchangeParts {
    int end_tests = 0;         // battle-over tests run after a failed link or replay
    int turn_step_resets = 0;  // resets of the other phases' per-turn steps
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

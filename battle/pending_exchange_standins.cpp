// Stand-ins of the battle parts the turn exchange leans on (see pending_exchange_standins.h).
#include "battle/pending_exchange_standins.h"

#include "battle/battle_end.h"
#include "battle/command_phase.h"
#include "battle/end_of_turn.h"

PendingExchangeParts pending_exchange_parts;

std::uint8_t ExchangeBattleKind() { return battle_kind; }

std::uint8_t ExchangeCurrentPhase() { return GetPhaseQueue()->phase[0]; }

void ExchangeQueueCommandPhase() { GetPhaseQueue()->phase[0] = kPhaseCommand; }

void ExchangeQueueBattleEnd() {
    // The battle-over test runs before the queue is rewritten; slots 1 to 3 are overwritten,
    // replacing whatever was queued there.
    ++pending_exchange_parts.end_tests;
    BattleEndTest();
    PhaseQueue* queue = GetPhaseQueue();
    queue->phase[1] = kPhaseResult;
    queue->phase[2] = kPhaseLeave;
    queue->phase[3] = kPhaseRelease;
    PopPhase(queue);
}

// Zeroes the command phase's step, then resets the end-of-turn steps.
void ExchangeResetTurnSteps() {
    ++pending_exchange_parts.turn_step_resets;
    command_state = 0;
    ResetEndOfTurn();
}

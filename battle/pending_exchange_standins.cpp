// Stand-ins of the battle parts the turn exchange leans on (see pending_exchange_standins.h).
#include "battle/pending_exchange_standins.h"

#include <cstring>


PendingExchangeParts pending_exchange_parts;

std::uint8_t ExchangeBattleKind() { return pending_exchange_parts.battle_kind; }

std::uint8_t ExchangeCurrentPhase() { return pending_exchange_parts.phase_queue[0]; }

void ExchangeQueueCommandPhase() { pending_exchange_parts.phase_queue[0] = kPhaseCommand; }

void ExchangeQueueBattleEnd() {
    PendingExchangeParts& p = pending_exchange_parts;
    ++p.end_tests;
    p.phase_queue[1] = 15;
    p.phase_queue[2] = 17;
    p.phase_queue[3] = 18;
    std::memmove(p.phase_queue, p.phase_queue + 1, 16);
}

void ExchangeResetTurnSteps() { ++pending_exchange_parts.turn_step_resets; }

// Stand-ins of the battle parts the turn exchange leans on (see pending_exchange_standins.h).
#include "battle/pending_exchange_standins.h"

#include <cstring>

#include "battle/battle_records.h"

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

void ExchangeAdvanceDollTurn(BattleDoll* doll) {
    doll->prev_damage_dealt = doll->damage_dealt;
    doll->prev_hp_lost = doll->hp_lost;
    doll->damage_dealt = 0;
    doll->hp_lost = 0;
    doll->prev_skill = doll->current_skill;
    doll->current_skill = 0;
    doll->last_skill_received = 0;
    doll->prev_selected_slot = doll->selected_slot;
    doll->turns_on_field += 1;
    doll->acted = 0;
    doll->drunk = static_cast<std::uint8_t>(1 - doll->drunk);
}

void ExchangeResetTurnSteps() { ++pending_exchange_parts.turn_step_resets; }

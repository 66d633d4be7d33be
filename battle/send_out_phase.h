// The send-out phase (phase 4): the pending dolls come onto the field with their message and entry
// animation, then each arrival meets the white lily dance, the four traps of its side, the faint check,
// its entry ability, the held-item checks, the form change and the floating-stone notice. Run by the
// battle's frame driver; queued by the battle begin, the switch phases and the end of turn.
#pragma once

#include <cstdint>

struct BattleDoll;

enum SendOutStep : std::int32_t {
    kSendOutSendIn = 0,
    kSendOutMessageFirst = 1,  // 1/2: first and second side of the speed order
    kSendOutRedecide = 3,
    kSendOutLilyFirst = 4,     // 4/5
    kSendOutMineFirst = 6,     // 6/7
    kSendOutStealthFirst = 8,  // 8/9
    kSendOutBindFirst = 10,    // 10/11
    kSendOutPoisonFirst = 12,  // 12/13
    kSendOutToFaint = 14,
    kSendOutFaintFirst = 50,    // 50/51
    kSendOutAbilityFirst = 52,  // 52/53
    kSendOutItemsFirst = 54,    // 54/55
    kSendOutFormFirst = 56,     // 56/57
    kSendOutStoneFirst = 58,    // 58/59
    kSendOutMarkActed = 60,
    kSendOutClose = 100,
};

struct SendOutPhaseState {
    std::int32_t sub;   // SendOutStep; zeroed by whoever queues the phase
    std::int32_t step;  // position inside the sub-state
    std::int32_t hold;  // frames a message has been held
    std::uint8_t pending[2];  // per side: a doll was sent in this pass
    std::int32_t trap_damage;
    std::uint8_t poison_ailment;  // 1 or 7
};
extern SendOutPhaseState send_out_phase;
// Set by the battle begin and by the end-of-turn replacement when the speed order must be decided
// again before the arrivals meet the field; cleared when the phase ends.
extern std::int32_t send_out_redecide_order;

int BattlePhaseSendOut();

// Trap damage to a doll arriving on its side: the mine by its layers (0 when the doll is immune), the
// stealth trap by the steel row of the element table (never below 1).
std::int32_t MineTrapDamage(const BattleDoll& doll, std::int32_t layers);
std::int32_t StealthTrapDamage(const BattleDoll& doll);

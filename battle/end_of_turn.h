// The end of a turn (phase 14): the silent per-turn resets, doom, power spot, weather, yellow sand,
// drain seed, end-of-turn abilities, heals and ailment damage, the faint check, then the expiry of
// barriers and conditions, the seal count, the terrain, end-of-turn items, form change, slow start,
// the replacement of fainted dolls and the hand-over to the next turn. Run by the frame driver.
#pragma once

#include <cstdint>

struct BattleSide;

enum EndOfTurnStep : std::int32_t {
    kEotResets = 0,
    kEotDoom,
    kEotPowerSpot,
    kEotWeather,
    kEotYellowSand,
    kEotDrainSeed,
    kEotAbilities,
    kEotButterfly,
    kEotFountain,
    kEotPoison,
    kEotBurn,
    kEotBind,
    kEotReaper,
    kEotFaintCheck,
    kEotBarriers,
    kEotOffBalance,
    kEotSkillLock,
    kEotTension,
    kEotCurse,
    kEotSeal,
    kEotDrowsiness,
    kEotTerrain,
    kEotItems,
    kEotSecondFaintCheck,
    kEotFormChange,
    kEotSlowStart,
    kEotReplacements,
    kEotHandOver,
};

struct EndOfTurnState {
    std::int32_t step;      // EndOfTurnStep; zeroed at every turn start
    std::int32_t position;  // 0 first side of the speed order, 1 second, 2 both done
    std::int32_t sub;       // position inside the step for the current side
    std::int32_t hold;      // frames a message has been held
    std::int32_t pass;      // the barrier kind, the item call, the replacement sub-step
    std::int32_t side;      // side index being worked on
    BattleSide* current;
    BattleSide* other;
    std::int32_t amount;    // HP being taken or given
    std::int32_t frame;     // the blink of yellow sand
    std::uint8_t sapped;    // the heal became a loss on terrain 2
    std::uint8_t replaced;  // a replacement was chosen this pass
};
extern EndOfTurnState end_of_turn;

int BattlePhaseEndOfTurn();
// The drain seed of the doll of end_of_turn.side: 1 while running, 0 when done.
int RunDrainSeed();
// The end-of-turn step starts again (a new turn).
void ResetEndOfTurn();

// Stand-ins of the battle engine's pieces that start-up, the scene dispatcher and the static start values
// use (the battle scene driver, the element table, the location flags, the two battle commands and the
// replay file), until the battle engine is built.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Scene driver (scene 20): returns to the field.
void BattleFrame();

// Which of a doll's four charge counters belongs to a two-turn skill's effect id (the skill-use phase's).
int ChargeKindOfEffect(int effect_id);

extern std::uint8_t location_bg_flags[704];
void LoadLocationBgFlags();

// The two battle commands and the replay file live with the turn exchange.
#include "battle/battle_command.h"
#include "battle/replay.h"

// The accessory animation's sparkle points.
struct SparklePoint {
    float x, y;
};
extern SparklePoint sparkle_points[32];

// The battle screen's start values (run by the game's InitGlobals).
void InitBattleGlobals();

// Stand-ins of the battle engine's pieces that start-up and the static start values use (the charge
// kinds, the two battle commands and the replay file), until the battle engine is built.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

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

// The battle's start values that start-up sets (InitBattleGlobals) and the accessory animation's
// sparkle points.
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

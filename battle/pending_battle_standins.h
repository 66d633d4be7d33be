// What start-up and the static start values take of the battle that has no home of its own yet: the
// accessory animation's sparkle points and the battle's start values.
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

// Map object decisions: what current_object does this frame (a queued command, a move of its own by its
// movement type, or a doll handler's watch, walk-up and challenge). Run by the map objects' update.
#pragma once

#include <cstdint>

// Doll handler sight reaches this many cells at most, whatever the record's range.
constexpr int kHandlerSightLimit = 6;

void DecideObjectAction();

// The battle's start values and the accessory animation's sparkle points (see battle_globals.h).
#include "battle/battle_globals.h"

#include <cstring>

#include "battle/battle_records.h"
#include "data/doll_services.h"

SparklePoint sparkle_points[32];

namespace {
void InitBattleCommand(BattleCommand* c) {
    std::memset(c, 0, sizeof(*c));
    c->skill_slot = -1;
    c->switch_slot = 255;
    c->version = kBattleCommandVersion;
}
}  // namespace

void InitBattleGlobals() {
    InitBattleSide(&battle_sides[0]);
    InitBattleSide(&battle_sides[1]);
    std::memset(sparkle_points, 0, sizeof(sparkle_points));
    InitBattleCommand(&own_command);
    InitBattleCommand(&peer_command);
}

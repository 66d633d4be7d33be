// Map objects: the records of the map's .obs file, each object's home cell from the map's object
// layers, and where each object stands on the map. Read by the cells, the player's placement and moves.
#pragma once

#include <cstdint>

#include "app/geometry.h"

constexpr int kMapObjectSlots = 1024;
constexpr int kObsFileBytes = 20480;
constexpr int kPlayerStartObject = 895;  // the map's default start point

#pragma pack(push, 1)
struct MapObjectRecord {
    std::uint16_t graphic;      // 0-989 an object sheet, 990 the vehicle
    std::uint8_t move_type;     // 0-16; also the first facing
    std::uint8_t wander;        // chance 1 in wander + 1 a frame
    std::uint16_t program;      // handler file or event script
    std::uint16_t alias;        // the object an event of this one runs as
    std::uint8_t solid;         // objects 1-767: blocks the player
    std::uint8_t unused9;
    std::uint8_t sight_range;
    std::uint8_t touch_trigger;
    std::uint8_t unused12[8];
};
#pragma pack(pop)
static_assert(sizeof(MapObjectRecord) == 20);
static_assert(sizeof(MapObjectRecord) * kMapObjectSlots == kObsFileBytes);

extern MapObjectRecord map_objects[kMapObjectSlots];
extern Vec2 home_cell[kMapObjectSlots];  // (0, 0) = not on this map
extern std::uint8_t home_level[kMapObjectSlots];
extern Vec2 object_cell[kMapObjectSlots];  // (0, 0) = not placed
extern std::uint8_t object_level[kMapObjectSlots];
extern std::uint8_t object_active[kMapObjectSlots];

// Reads the map's .obs (exactly 20480 bytes, else a log line and every record 0), then clears the home
// cells of objects 1-1023.
void LoadMapObjects(int map);
// Puts every object of the loaded map on its home cell, active as the player state says, and registers
// it on its cell; object 0 stays inactive.
void PlaceMapObjects();

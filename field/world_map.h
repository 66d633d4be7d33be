// The world map (scene 9): one of the four town maps with a cursor, the places visited and, when opened
// for travel, the choice of a visited place to travel to. Opened by the item bag; run by the scene
// dispatcher.
#pragma once

#include <cstdint>

#include "field/town_tables.h"

enum WorldMapState : std::uint8_t {
    kWorldMapInit = 0,
    kWorldMapLoad = 1,
    kWorldMapFading = 2,
    kWorldMapMain = 3,
    kWorldMapLeave = 4,
};

struct TownMapGeometry {
    const char* name;
    int columns, rows;
    int origin_x, origin_y;
    int default_cell;
};
extern const TownMapGeometry kTownMapGeometry[kTownMapCount];

constexpr int kTravelItem = 579;  // the item whose program carries the player to travel_map

extern std::uint8_t worldmap_state;
extern std::uint8_t worldmap_after_fade;
extern std::uint8_t worldmap_fading_out;
extern std::int32_t worldmap_fade;
extern std::uint8_t worldmap_return_scene;  // set by the opener
extern std::uint8_t worldmap_next_scene;
extern std::uint8_t worldmap_travel;        // 1 = opened for travel, set by the opener
extern std::uint8_t worldmap_unlocked[kTownMapCount];
extern std::int32_t worldmap_unlocked_count;
extern std::int32_t worldmap_town;
extern float worldmap_cursor_x, worldmap_cursor_y;
extern std::int32_t worldmap_cell;
extern std::int32_t worldmap_frames;  // drives the cursor's blink

struct WorldMapImages {
    int back, base[kTownMapCount], csr[2], icon[4], player_icon, name, change;
};
extern WorldMapImages worldmap_images;

// The scene driver: one frame of update, then the drawing.
void RunWorldMapScene();
void DrawWorldMap();
// A town number from the tables as an index: outside 0-3 counts as 0.
int ClampTownMap(int town);
// A cell of a town map's grid: outside the grid counts as 0 (the default cell).
int ClampTownCell(int town, int cell);
// Visited: a destination below 512 whose town bit is set.
bool IsTownCellVisited(int town, int cell);
// The marker code shown for a cell (the visited or unvisited one).
int TownCellMarker(int town, int cell);

// Field map files: the cell layers (.fmf), the map attributes and encounter lists (.mad), the chip sets
// (.png and .chp) and the object image flags, read in the steps the field scene drives. Read by the
// cells, drawing, player, encounters and the battle (location and BGM of the map).
#pragma once

#include <cstdint>

#include "field/map_format.h"

extern std::uint16_t current_map_id;  // the map to enter
extern std::uint16_t loaded_map_id;   // the map whose objects and cells are in place
extern MapAttributes map_attributes;
extern float map_width, map_height;  // in cells
extern char map_banner_text[32];
extern int chip_set_images[kChipSetCount];
extern ChipAttribute chip_attributes[kChipSetCount][kChipsPerSet];
extern EncounterSlot LandEncounterSlots[kEncounterSlotCount];
extern EncounterSlot WaterEncounterSlots[kEncounterSlotCount];

// Load slots of the asset queue: the map file and attribute file of current_map_id, and the four chip
// attribute files.
extern int map_file_slot, map_attr_slot;
extern int chip_attr_slots[kChipSetCount];

void QueueMapFiles();
// 0, or -1 after the map error (which ends the game; it returns only where a test replaced the exit).
int ParseMapFiles();
// 0 when a map attribute file can be shown: at least its 139 bytes; every chip set it names reads as what
// the field takes where its files are there (the chip image a PNG of 128 x 512 that decodes, its header
// read first; the chip attribute file 256 records of 26 bytes); and one of its chip sets has its chip
// image (a map none of whose chip sets can be drawn would show nothing at all; a set whose files are not
// there only draws nothing, or keeps the previous map's attributes). Else the map error 3 with the
// reason, and in `path` the chip file at fault (`path` is left as it is when the fault is the attribute
// file's own). The reason stays valid until the next check.
int CheckMapAttributeFile(const void* bytes, std::int64_t size, char* path, int path_size,
                          const char** reason);
// The checks ParseMapFiles makes, on the map and attribute files of `map_id` read at once, touching
// nothing of the field: 0 when the field can show the map, else the map error (1 or 2 the map file, 3 the
// attribute file or a chip file) with the file's path in `path` and the reason.
int CheckMapCanBeShown(std::uint16_t map_id, char* path, int path_size, const char** reason);
// What the title asks of a save: the checks of CheckMapCanBeShown on its map, then the player's place on
// it as the field saves it: a cell inside the map (0 <= x < width, 0 <= y < height), level 0 or 1 and
// facing 1-4. 0 when the field can show the player there; else the map error of the files, or
// kSavedPlaceOffMap with the map file's path and the reason.
constexpr int kSavedPlaceOffMap = 4;
int CheckSavedPlace(std::uint16_t map_id, int x, int y, int level, int facing, char* path, int path_size,
                    const char** reason);
void IndexEventCells();
void QueueChipSets();
void SetupChipSets();
// Releases the kept map file (before the kit ends, so that no handle outlives it).
void ReleaseMapFile();
// The cell of a layer; 0 outside the map, for a layer the file does not hold, or with no map loaded.
std::uint16_t GetMapCell(int layer, int x, int y);
int LoadObjGLoadFlag();

// The end of the game on a map that cannot be read: the error box, the kit shut down, then this exit
// with -1. Tests replace the exit to watch the failure and go on.
extern void (*map_error_exit)(int code);

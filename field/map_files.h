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
// 0 when a map attribute file can be shown: at least its 139 bytes, and one of the chip sets it names has
// its chip image (a map none of whose chip sets can be drawn would show nothing at all; a single set
// without its image only draws nothing); else the map error 3 with the reason.
int CheckMapAttributeFile(const void* bytes, std::int64_t size, const char** reason);
// The checks ParseMapFiles makes, on the map and attribute files of `map_id` read at once, touching
// nothing of the field: 0 when the field can show the map, else the map error (1 or 2 the map file, 3 the
// attribute file) with the file's path in `path` and the reason. The title asks it of a save's map.
int CheckMapCanBeShown(std::uint16_t map_id, char* path, int path_size, const char** reason);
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

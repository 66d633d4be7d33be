// Map objects: the .obs reader and the placement of the objects on their home cells when a map is set up.
// Called by the map loading steps; the player's placement reads the start and arrival objects.
#include "field/map_objects.h"

#include <cstdio>
#include <cstring>

#include "app/asset_queue.h"
#include "data/data_files.h"
#include "data/player_state.h"
#include "field/field_cells.h"
#include "field/map_files.h"

MapObjectRecord map_objects[kMapObjectSlots];
Vec2 home_cell[kMapObjectSlots];
std::uint8_t home_level[kMapObjectSlots];
Vec2 object_cell[kMapObjectSlots];
std::uint8_t object_level[kMapObjectSlots];
std::uint8_t object_active[kMapObjectSlots];

void LoadMapObjects(int map) {
    char path[128];
    std::snprintf(path, sizeof(path), "dat\\vh_dat3\\map\\data\\%03d\\%03d.obs", map, map);
    UseGameArchives();
    if (ReadBinaryFile(kObsFileBytes, path, map_objects) != 0) std::memset(map_objects, 0, sizeof(map_objects));
    for (int id = 1; id < kMapObjectSlots; ++id) {
        home_cell[id] = {0.0f, 0.0f};
        home_level[id] = 0;
    }
}

void PlaceMapObjects() {
    for (int id = 1; id < kMapObjectSlots; ++id) {
        object_active[id] = IsMapObjectActive(loaded_map_id, id) ? 1 : 0;
        object_cell[id] = home_cell[id];
        object_level[id] = home_level[id];
        if (object_cell[id].x == 0.0f && object_cell[id].y == 0.0f) object_active[id] = 0;
        if (object_active[id] || id >= 896)
            SetCellOccupant(object_level[id], id, object_cell[id].x, object_cell[id].y);
    }
    object_active[0] = 0;
}

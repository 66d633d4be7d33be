// Field map files: queueing, checking and copying the map, attribute and chip files of a map, the
// encounter slots, and the set-up of the map once its chip sets are in. Driven by the field scene.
#include "field/map_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/asset_queue.h"
#include "app/image_draw.h"
#include "app/sound.h"
#include "data/data_files.h"
#include "field/field_cells.h"
#include "field/field_draw.h"
#include "field/field_services.h"
#include "field/map_objects.h"
#include "field/player.h"
#include "kit/kit.h"

std::uint16_t current_map_id = 0;
std::uint16_t loaded_map_id = 0;
MapAttributes map_attributes;
float map_width = 0.0f, map_height = 0.0f;
char map_banner_text[32] = {};
int chip_set_images[kChipSetCount] = {};
ChipAttribute chip_attributes[kChipSetCount][kChipsPerSet];
EncounterSlot LandEncounterSlots[kEncounterSlotCount];
EncounterSlot WaterEncounterSlots[kEncounterSlotCount];
int map_file_slot = 0, map_attr_slot = 0;
int chip_attr_slots[kChipSetCount] = {};
void (*map_error_exit)(int code) = [](int code) { std::exit(code); };

namespace {

constexpr const char* kMapFolder = "dat\\vh_dat3\\map";

// The map file kept while the map is shown, and its layers.
int map_file_handle = 0;
MapLayers map_layers;

void MapFilePathOf(char* out, int size, int map_id, const char* suffix) {
    std::snprintf(out, static_cast<std::size_t>(size), "%s\\data\\%03d\\%03d.%s", kMapFolder, map_id, map_id,
                  suffix);
}

void MapFilePath(char* out, int size, const char* suffix) { MapFilePathOf(out, size, current_map_id, suffix); }

void ChipImagePath(char* out, int size, unsigned chip_set) {
    std::snprintf(out, static_cast<std::size_t>(size), "%s\\chip\\%03u.png", kMapFolder, chip_set);
}

void ChipAttributePath(char* out, int size, int chip_set) {
    std::snprintf(out, static_cast<std::size_t>(size), "%s\\chip\\%03d.chp", kMapFolder, chip_set);
}

void ReleaseHandle(int* slot) {
    if (*slot != 0 && *slot != -1) KitReleaseHandle(*slot);
    *slot = 0;
}

void ForgetMapFile() {
    ReleaseHandle(&map_file_handle);
    map_layers = MapLayers{};
}

// The map error: logged with the file and the reason, then the box and the end of the game.
int RefuseMap(int error, const char* path, const char* reason) {
    KitLogFormat("%s: %s\n", path, reason);
    char caption[16];
    std::snprintf(caption, sizeof(caption), "エラー%d", error);
    KitMessageBox(KitMainWindow(), "マップがありません", caption);
    KitShutdown();
    map_error_exit(-1);
    return -1;
}

// Checks the new map file; 0 when it can be shown, else the error number with the reason.
int CheckMapFile(int handle, const char** reason) {
    const std::uint8_t* bytes = handle == 0 || handle == -1 ? nullptr
                                                            : static_cast<const std::uint8_t*>(KitWholeFileData(handle));
    return CheckMapFileBytes(bytes, bytes ? KitWholeFileSize(handle) : 0, reason);
}

// Chip attribute bytes taken as they stand; the values that index anything are bounded where read.
void CopyChipSet(int k) {
    const int h = chip_attr_slots[k];
    if (h != 0 && h != -1) {
        const std::int64_t size = KitWholeFileSize(h);
        const void* data = KitWholeFileData(h);
        if (data && size >= kChipSetFileBytes) {
            std::memcpy(chip_attributes[k], data, kChipSetFileBytes);
        } else {
            char path[128];
            ChipAttributePath(path, sizeof(path), map_attributes.chip_sets[k]);
            KitLogFormat("%sが開けません\n", path);
        }
        KitReleaseHandle(h);
    }
    chip_attr_slots[k] = 0;
    for (ChipAttribute& chip : chip_attributes[k])
        if (chip.frame_count == 0) chip.frame_count = 1;
    if (map_attributes.chip_sets[k] == 23) {
        chip_attributes[k][42].step_effect = 8;
        chip_attributes[k][43].step_effect = 9;
    }
}

// The reason of the last refusal that names values (valid until the next check).
std::string check_reason;

// Whether chip set `chip_set`'s files read as what the field takes: its chip image, when there, a PNG of
// 128 x 512 that decodes (its header is read first, so that a file declaring another size is refused
// without decoding it), and its chip attribute file, when there, 256 records of 26 bytes. A file that is
// not there is not a fault: the set then draws nothing, or keeps the previous map's attributes. false
// with the file's path and the reason; *has_image is set when the image is there and reads.
bool ChipSetReads(unsigned chip_set, bool* has_image, char* path, int path_size, const char** reason) {
    ChipImagePath(path, path_size, chip_set);
    if (KitFileSize(path) >= 0) {
        int w = 0, h = 0;
        std::string why;
        if (KitReadImageFileSize(path, &w, &h, 0, &why) != 0) {
            check_reason = "chip image: " + why;
        } else if (w != kChipImageWidth || h != kChipImageHeight) {
            check_reason = "chip image of " + std::to_string(w) + " x " + std::to_string(h) +
                           " pixels, not " + std::to_string(kChipImageWidth) + " x " +
                           std::to_string(kChipImageHeight);
        } else if (KitReadImageFileSize(path, &w, &h, 1, &why) != 0) {
            check_reason = "chip image: " + why;
        } else {
            *has_image = true;
        }
        if (!*has_image) {
            *reason = check_reason.c_str();
            return false;
        }
    }
    ChipAttributePath(path, path_size, static_cast<int>(chip_set));
    const std::int64_t size = KitFileSize(path);
    if (size >= 0 && size != kChipSetFileBytes) {
        check_reason = "chip attribute file of " + std::to_string(size) + " bytes, not " +
                       std::to_string(kChipSetFileBytes) + " (256 records of 26 bytes)";
        *reason = check_reason.c_str();
        return false;
    }
    return true;
}

// The map file and attribute file of `map_id` read at once and checked as ParseMapFiles checks them, with
// the map's size in cells.
int CheckMapFilesOf(std::uint16_t map_id, char* path, int path_size, const char** reason, int* width,
                    int* height) {
    UseGameArchives();
    MapFilePathOf(path, path_size, map_id, "fmf");
    int handle = KitLoadWholeFile(path);
    const auto* bytes = handle == -1 ? nullptr : static_cast<const std::uint8_t*>(KitWholeFileData(handle));
    int error = CheckMapFileBytes(bytes, bytes ? KitWholeFileSize(handle) : 0, reason);
    if (error == 0) {
        const MapLayers layers = MapLayersOf(bytes);
        *width = layers.width;
        *height = layers.height;
    }
    if (handle != -1) KitReleaseHandle(handle);
    if (error != 0) return error;
    MapFilePathOf(path, path_size, map_id, "mad");
    handle = KitLoadWholeFile(path);
    const void* attr = handle == -1 ? nullptr : KitWholeFileData(handle);
    error = CheckMapAttributeFile(attr, attr ? KitWholeFileSize(handle) : 0, path, path_size, reason);
    if (handle != -1) KitReleaseHandle(handle);
    return error;
}

}  // namespace

void QueueMapFiles() {
    char path[128];
    MapFilePath(path, sizeof(path), "fmf");
    QueueLoadFile(path, &map_file_slot);
    MapFilePath(path, sizeof(path), "mad");
    QueueLoadFile(path, &map_attr_slot);
}

int ParseMapFiles() {
    char path[128];
    const int handle = map_file_slot;
    map_file_slot = 0;
    if (map_file_handle == handle) map_file_handle = 0;  // the same file loaded again: kept below
    ForgetMapFile();
    const char* reason = "";
    if (const int error = CheckMapFile(handle, &reason); error != 0) {
        ReleaseHandle(&map_attr_slot);
        if (handle != 0 && handle != -1) KitReleaseHandle(handle);
        MapFilePath(path, sizeof(path), "fmf");
        return RefuseMap(error, path, reason);
    }
    const int attr = map_attr_slot;
    map_attr_slot = 0;
    const void* attr_bytes = attr == 0 || attr == -1 ? nullptr : KitWholeFileData(attr);
    MapFilePath(path, sizeof(path), "mad");
    if (CheckMapAttributeFile(attr_bytes, attr_bytes ? KitWholeFileSize(attr) : 0, path, sizeof(path),
                              &reason) != 0) {
        if (attr != 0 && attr != -1) KitReleaseHandle(attr);
        KitReleaseHandle(handle);
        return RefuseMap(3, path, reason);
    }
    map_file_handle = handle;
    map_layers = MapLayersOf(static_cast<const std::uint8_t*>(KitWholeFileData(handle)));

    std::memcpy(&map_attributes, attr_bytes, sizeof(MapAttributes));
    KitReleaseHandle(attr);
    map_width = static_cast<float>(map_layers.width);
    map_height = static_cast<float>(map_layers.height);
    if (map_attributes.name[0] != 0) {
        std::memcpy(map_banner_text, map_attributes.name, sizeof(map_banner_text) - 1);
        map_banner_text[sizeof(map_banner_text) - 1] = 0;
    }
    BuildEncounterSlots(map_attributes, LandEncounterSlots, WaterEncounterSlots);
    return 0;
}

int CheckMapAttributeFile(const void* bytes, std::int64_t size, char* path, int path_size,
                          const char** reason) {
    if (!bytes) {
        *reason = "attribute file missing";
        return 3;
    }
    if (size < static_cast<std::int64_t>(sizeof(MapAttributes))) {
        *reason = "attribute file shorter than 139 bytes";
        return 3;
    }
    MapAttributes head;
    std::memcpy(&head, bytes, sizeof(head));
    UseGameArchives();
    bool any_image = false;
    char chip_path[128];
    for (const std::uint16_t chip_set : head.chip_sets) {
        if (chip_set == 0) continue;
        bool has_image = false;
        if (!ChipSetReads(chip_set, &has_image, chip_path, sizeof(chip_path), reason)) {
            std::snprintf(path, static_cast<std::size_t>(path_size), "%s", chip_path);
            return 3;
        }
        any_image = any_image || has_image;
    }
    if (any_image) return 0;
    *reason = "no chip set of the map has its chip image";
    return 3;
}

int CheckMapCanBeShown(std::uint16_t map_id, char* path, int path_size, const char** reason) {
    int width = 0, height = 0;
    return CheckMapFilesOf(map_id, path, path_size, reason, &width, &height);
}

int CheckSavedPlace(std::uint16_t map_id, int x, int y, int level, int facing, char* path, int path_size,
                    const char** reason) {
    int width = 0, height = 0;
    if (const int error = CheckMapFilesOf(map_id, path, path_size, reason, &width, &height); error != 0)
        return error;
    MapFilePathOf(path, path_size, map_id, "fmf");
    if (x < 0 || y < 0 || x >= width || y >= height) {
        check_reason = "the player's cell (" + std::to_string(x) + ", " + std::to_string(y) +
                       ") lies outside the map's " + std::to_string(width) + " x " + std::to_string(height) +
                       " cells";
    } else if (level != 0 && level != 1) {
        check_reason = "the player's level " + std::to_string(level) + " is neither 0 nor 1";
    } else if (facing < 1 || facing > 4) {
        check_reason = "the player's facing " + std::to_string(facing) + " is none of 1-4";
    } else {
        return 0;
    }
    *reason = check_reason.c_str();
    return kSavedPlaceOffMap;
}

void ReleaseMapFile() { ForgetMapFile(); }

std::uint16_t GetMapCell(int layer, int x, int y) { return MapLayerCell(map_layers, layer, x, y); }

void IndexEventCells() {
    LoadMapObjects(current_map_id);
    ResetFieldCells(map_layers.width, map_layers.height);
    for (int level = 0; level < 2; ++level)
        for (int x = 0; x < map_layers.width; ++x)
            for (int y = 0; y < map_layers.height; ++y) {
                const std::uint16_t id = GetMapCell(10 + level, x, y);
                if (id < kMapObjectSlots) {
                    home_cell[id] = {static_cast<float>(x), static_cast<float>(y)};
                    home_level[id] = static_cast<std::uint8_t>(level);
                }
            }
    for (int& image : chip_set_images)
        if (image != 0 && image != -1) {
            KitDeleteImageFamily(image);
            image = 0;
        } else {
            image = 0;
        }
    loaded_map_id = current_map_id;
}

void QueueChipSets() {
    char path[128];
    for (int k = 0; k < kChipSetCount; ++k) {
        if (map_attributes.chip_sets[k] == 0) continue;
        ChipImagePath(path, sizeof(path), map_attributes.chip_sets[k]);
        if (QueueLoadGraph(path, &chip_set_images[k])) return;
    }
    for (int k = 0; k < kChipSetCount; ++k) {
        ChipAttributePath(path, sizeof(path), map_attributes.chip_sets[k]);
        if (QueueLoadFile(path, &chip_attr_slots[k])) return;
    }
}

void SetupChipSets() {
    for (int k = 0; k < kChipSetCount; ++k) CopyChipSet(k);
    MarkTownOfMap();
    SetupMapObjects();
    PlacePlayerOnMap();
    camera_offset = {0.0f, 0.0f};
    ClearCameraScroll();
    effect_angle = 0.0f;
    SeedMapEffect();
    RequestBgm(map_attributes.bgm, 1, 1);
    RebuildChipAtlas();
}

int LoadObjGLoadFlag() {
    UseGameArchives();
    char path[128];
    std::snprintf(path, sizeof(path), "%s\\obj\\ObjGLoadFlag.bin", kMapFolder);
    return ReadBinaryFile(kObjImageFlagCount, path, obj_image_flags);
}

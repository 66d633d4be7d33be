// The field's file formats: the map file's header and layers, the map attribute head with its
// encounter lists, and the chip attribute records, with the checks and reads that take them apart.
// A leaf without kit calls: the map loader uses it, and so does the map parse's fuzz target.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kMaxMapSide = 512;      // the largest map, in cells, either way
constexpr int kMapLayersUsed = 13;    // a map must have more than 12 layers
constexpr int kMapHeaderBytes = 20;
constexpr int kChipSetCount = 4;
constexpr int kChipsPerSet = 256;
constexpr int kChipSetFileBytes = 6656;  // 256 records of 26 bytes
constexpr int kChipImageWidth = 128;     // a chip set's image: 8 x 32 chips of 16 x 16 pixels
constexpr int kChipImageHeight = 512;
constexpr int kEncounterSlotCount = 100;
constexpr int kLandEntries = 10;
constexpr int kWaterEntries = 5;
constexpr std::uint32_t kMapMagic = 0x5F464D46u;  // "FMF_"

#pragma pack(push, 1)
// The head of a .mad file, kept for the whole stay on the map.
struct MapAttributes {
    std::uint16_t chip_sets[kChipSetCount];  // 0 = no chip set
    std::uint8_t effect_kind;                 // 0-8, the map's weather or light
    std::uint8_t bgm;
    std::uint8_t location;  // battle background and scenery class; 9 = open sky
    std::uint8_t no_fast_mode;
    std::uint8_t encounter_anywhere;
    std::uint8_t unused13;
    std::uint16_t land_species[kLandEntries];
    std::uint8_t land_level[kLandEntries];
    std::uint8_t land_style[kLandEntries];
    std::uint8_t land_weight[kLandEntries];
    std::uint16_t water_species[kWaterEntries];
    std::uint8_t water_level[kWaterEntries];
    std::uint8_t water_style[kWaterEntries];
    std::uint8_t water_weight[kWaterEntries];
    char name[32];
    std::uint8_t unused121[15];
    std::uint16_t kept136;
    std::uint8_t kept138;
};
// One chip of a chip set (.chp holds 256).
struct ChipAttribute {
    std::uint8_t frame_tiles[4];  // tile of animation frames 0-3; 0 draws nothing
    std::uint8_t terrain;         // 1 land, 3 water
    std::uint32_t anim_mode;      // 0-5
    std::uint8_t step_effect;     // 0-9
    std::uint8_t speed;           // 0-2: 8, 16 or 32 frames an animation frame
    std::uint8_t frame_count;     // 0 plays as 1
    std::uint8_t step_sound;      // mode 4: 1 SE 31, 2 SE 32
    std::uint8_t unused13[13];
};
#pragma pack(pop)
static_assert(sizeof(MapAttributes) == 139);
static_assert(offsetof(MapAttributes, land_species) == 14);
static_assert(offsetof(MapAttributes, water_species) == 64);
static_assert(offsetof(MapAttributes, name) == 89);
static_assert(offsetof(MapAttributes, kept136) == 136);
static_assert(sizeof(ChipAttribute) == 26);
static_assert(offsetof(ChipAttribute, anim_mode) == 5);
static_assert(offsetof(ChipAttribute, step_sound) == 12);
static_assert(sizeof(ChipAttribute) * kChipsPerSet == kChipSetFileBytes);

struct EncounterSlot {
    std::uint16_t species;  // 0 = no encounter
    std::uint8_t style;
    std::uint8_t level;
};

// Frames a chip stays on one animation frame, its frame count (at least 1), the tile of a frame (the
// frames past 3 read on along the record, never past its last byte) and its step effect kind (0-9).
int ChipFrameSpeed(const ChipAttribute& chip);
int ChipFrameCount(const ChipAttribute& chip);
int ChipFrameTile(const ChipAttribute& chip, int frame);
int ChipStepEffect(const ChipAttribute& chip);

// Fills 100 slots from a weighted list (species 0 entries skipped; the levels of slots past the total
// are left as they were, their species and style were cleared before).
void ExpandEncounterList(const std::uint16_t* species, const std::uint8_t* level, const std::uint8_t* style,
                         const std::uint8_t* weight, int entries, EncounterSlot* slots);
// Clears the species and style of every slot, then expands the land and water lists of the head.
void BuildEncounterSlots(const MapAttributes& head, EncounterSlot* land, EncounterSlot* water);

// The layers of a map file that passed CheckMapFileBytes.
struct MapLayers {
    const std::uint8_t* bytes = nullptr;
    int layer_count = 0;
    std::int64_t stride = 0;
    int width = 0, height = 0;
};
// 0 when the map file can be shown; else the map error 1 (not a map, size out of range, shorter than
// its layers) or 2 (12 layers or fewer), with the reason.
int CheckMapFileBytes(const std::uint8_t* bytes, std::int64_t size, const char** reason);
MapLayers MapLayersOf(const std::uint8_t* checked_bytes);
// The cell of a layer; 0 outside the map or for a layer the file does not hold.
std::uint16_t MapLayerCell(const MapLayers& map, int layer, int x, int y);

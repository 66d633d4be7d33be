// The field's file formats taken apart: the map file's checks and cell reads, the encounter slots of a
// map attribute head and the chip attribute reads. Used by the map loader and the map parse fuzz target.
#include "field/map_format.h"

#include <cstring>

namespace {

std::uint32_t ReadU32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void ClearSlots(EncounterSlot* slots) {
    for (int i = 0; i < kEncounterSlotCount; ++i) slots[i].species = 0, slots[i].style = 0;
}

}  // namespace

int ChipFrameSpeed(const ChipAttribute& chip) { return 8 << (chip.speed > 2 ? 2 : chip.speed); }
int ChipFrameCount(const ChipAttribute& chip) { return chip.frame_count == 0 ? 1 : chip.frame_count; }
int ChipFrameTile(const ChipAttribute& chip, int frame) {
    if (frame < 0) frame = 0;
    if (frame > static_cast<int>(sizeof(ChipAttribute)) - 1) frame = sizeof(ChipAttribute) - 1;
    return reinterpret_cast<const std::uint8_t*>(&chip)[frame];
}
int ChipStepEffect(const ChipAttribute& chip) { return chip.step_effect > 9 ? 0 : chip.step_effect; }

void ExpandEncounterList(const std::uint16_t* species, const std::uint8_t* level, const std::uint8_t* style,
                         const std::uint8_t* weight, int entries, EncounterSlot* slots) {
    int total = 0, slot = 0;
    for (int i = 0; i < entries && slot < kEncounterSlotCount; ++i) {
        if (species[i] == 0) continue;
        total += weight[i];
        for (; slot < total && slot < kEncounterSlotCount; ++slot) slots[slot] = {species[i], style[i], level[i]};
    }
}

void BuildEncounterSlots(const MapAttributes& head, EncounterSlot* land, EncounterSlot* water) {
    ClearSlots(land);
    ClearSlots(water);
    // Copies: the record is packed and its lists are not aligned.
    std::uint16_t land_species[kLandEntries], water_species[kWaterEntries];
    std::memcpy(land_species, head.land_species, sizeof(land_species));
    std::memcpy(water_species, head.water_species, sizeof(water_species));
    ExpandEncounterList(land_species, head.land_level, head.land_style, head.land_weight, kLandEntries, land);
    ExpandEncounterList(water_species, head.water_level, head.water_style, head.water_weight, kWaterEntries,
                        water);
}

int CheckMapFileBytes(const std::uint8_t* bytes, std::int64_t size, const char** reason) {
    if (!bytes) return *reason = "the map file did not load", 1;
    if (size < kMapHeaderBytes || ReadU32(bytes) != kMapMagic) return *reason = "not a map file", 1;
    if (bytes[18] <= 12) return *reason = "fewer than 13 layers", 2;
    const std::uint32_t w = ReadU32(bytes + 8), h = ReadU32(bytes + 12);
    if (w == 0 || h == 0 || w > kMaxMapSide || h > kMaxMapSide) return *reason = "map size out of range", 1;
    const std::int64_t cells = static_cast<std::int64_t>(w) * h;
    const std::int64_t stride = bytes[19] / 8 * cells;
    // Layer 12 is the last one read: every read layer ends inside the file when it does.
    if (size < kMapHeaderBytes + 12 * stride + 2 * cells) return *reason = "file shorter than its layers", 1;
    return 0;
}

MapLayers MapLayersOf(const std::uint8_t* checked_bytes) {
    MapLayers m;
    m.bytes = checked_bytes;
    m.layer_count = checked_bytes[18];
    m.width = static_cast<int>(ReadU32(checked_bytes + 8));
    m.height = static_cast<int>(ReadU32(checked_bytes + 12));
    m.stride = static_cast<std::int64_t>(checked_bytes[19] / 8) * m.width * m.height;
    return m;
}

std::uint16_t MapLayerCell(const MapLayers& m, int layer, int x, int y) {
    // Layers past 12 are not read: the file's checked length covers layers 0-12 only.
    if (!m.bytes || layer < 0 || layer >= m.layer_count || layer >= kMapLayersUsed || x < 0 || y < 0 ||
        x >= m.width || y >= m.height)
        return 0;
    const std::int64_t at = kMapHeaderBytes + layer * m.stride + 2 * (static_cast<std::int64_t>(y) * m.width + x);
    return static_cast<std::uint16_t>(m.bytes[at] | m.bytes[at + 1] << 8);
}

// libFuzzer target of the field's map parse: the input is split into a map file, a map attribute file
// and a chip attribute file (the first two bytes give the map file's length, the next two the attribute
// file's); each is checked and read the way the map loader does, every cell of every layer included.
// The map format is a leaf of the field without kit calls, built into this target on its own.
#include <cstdint>
#include <cstring>
#include <vector>

#include "field/map_format.cpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const std::size_t fmf_size = (data[0] | data[1] << 8) % (size - 3);
    std::size_t rest = size - 4 - fmf_size;
    const std::size_t mad_size = rest == 0 ? 0 : (data[2] | data[3] << 8) % (rest + 1);
    // Each part in its own buffer of exactly its size, so a read past its end is caught.
    const std::vector<std::uint8_t> fmf(data + 4, data + 4 + fmf_size);
    const std::vector<std::uint8_t> mad(data + 4 + fmf_size, data + 4 + fmf_size + mad_size);
    const std::vector<std::uint8_t> chp(data + 4 + fmf_size + mad_size, data + size);

    const char* reason = "";
    unsigned sum = 0;
    if (CheckMapFileBytes(fmf.empty() ? nullptr : fmf.data(), static_cast<std::int64_t>(fmf.size()), &reason) == 0) {
        const MapLayers map = MapLayersOf(fmf.data());
        for (int layer = -1; layer <= map.layer_count + 1; ++layer)
            for (int y = -1; y <= map.height; ++y)
                for (int x = -1; x <= map.width; ++x) sum += MapLayerCell(map, layer, x, y);
    }
    if (mad.size() >= sizeof(MapAttributes)) {
        MapAttributes head;
        std::memcpy(&head, mad.data(), sizeof(head));
        static EncounterSlot land[kEncounterSlotCount], water[kEncounterSlotCount];
        BuildEncounterSlots(head, land, water);
        for (const EncounterSlot& s : land) sum += s.species + s.level;
    }
    if (chp.size() >= static_cast<std::size_t>(kChipSetFileBytes)) {
        static ChipAttribute chips[kChipsPerSet];
        std::memcpy(chips, chp.data(), kChipSetFileBytes);
        for (const ChipAttribute& chip : chips) {
            const int s = ChipFrameSpeed(chip), n = ChipFrameCount(chip);
            for (int clock = 0; clock < 384; clock += 7) sum += ChipFrameTile(chip, (clock / s) % n);
            sum += ChipFrameTile(chip, n * s) + ChipStepEffect(chip);
        }
    }
    volatile unsigned keep = sum;
    (void)keep;
    return 0;
}

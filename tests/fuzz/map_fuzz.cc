// libFuzzer target of the field's map parse: the input is split into a map file, a map attribute file
// and a chip attribute file (the first two bytes give the map file's length, the next two the attribute
// file's); each is checked and read the way the map loader does, every cell of every layer included.
// The map format is a leaf of the field without kit calls, built into this target on its own.
// Seeds: VORNHAL_FUZZ_SEEDS=<corpus folder> ./map_fuzz <corpus folder> writes the known-answer map of the
// field tests (its map file, attributes and chip set) and the same map with each part left out.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "field/map_format.cpp"

namespace {

std::vector<std::uint8_t> ReadFixture(const char* name) {
    std::vector<std::uint8_t> bytes;
    const std::string path = std::string(VORNHAL_SOURCE_DIR) + "/tests/field/fixtures/" + name;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<std::uint8_t>(c));
        std::fclose(f);
    }
    if (bytes.empty()) std::abort();  // the seeds need the fixtures
    return bytes;
}

void WriteSeed(const std::string& path, const std::vector<std::uint8_t>& fmf, const std::vector<std::uint8_t>& mad,
               const std::vector<std::uint8_t>& chp) {
    std::vector<std::uint8_t> seed = {static_cast<std::uint8_t>(fmf.size()), static_cast<std::uint8_t>(fmf.size() >> 8),
                                      static_cast<std::uint8_t>(mad.size()), static_cast<std::uint8_t>(mad.size() >> 8)};
    for (const auto* part : {&fmf, &mad, &chp}) seed.insert(seed.end(), part->begin(), part->end());
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(seed.data(), 1, seed.size(), f);
        std::fclose(f);
    }
}

void WriteSeeds(const std::string& corpus) {
    mkdir(corpus.c_str(), 0755);
    const std::vector<std::uint8_t> fmf = ReadFixture("007.fmf"), mad = ReadFixture("007.mad"),
                                    chp = ReadFixture("001.chp"), none;
    WriteSeed(corpus + "/map", fmf, mad, chp);
    WriteSeed(corpus + "/map_only", fmf, none, none);
    WriteSeed(corpus + "/attributes_and_chips", none, mad, chp);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* corpus = std::getenv("VORNHAL_FUZZ_SEEDS")) WriteSeeds(corpus);
    return 0;
}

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

// libFuzzer target of the field's object files, read on the field of a new game over the sample data.
// The input: a byte that picks the file (even: the map's .obs, odd: a handler's .dod), a byte of the
// handler's id less 1, two bytes of the file's length n, n bytes of the file (repeated to its exact size,
// the only size the game takes), then one byte of held keys per frame (Z, X, the arrows, Space, S).
// A .obs replaces the object records of the field's map, which sets its objects up from them and runs
// them; a .dod becomes the loaded handler, whom an event page meets in battle (the talk before, the
// battle with its dolls, the talk after), as far as the keys go.
// Seeds: VORNHAL_FUZZ_SEEDS=<corpus folder> ./field_files_fuzz <corpus folder> -max_len=24000 writes the
// sample data's .obs of the first map and its handler files.
#include "field/doll_operator.h"
#include "field/map_objects.h"
#include "tests/fuzz/fuzz_game.h"
#include "tests/fuzz/fuzz_field.h"
#include "tools/mkdata/dataset.h"

namespace {

constexpr int kFirstMap = 23;  // a new game's map

void WriteSeed(const std::string& corpus, const std::string& name, std::uint8_t kind, std::uint8_t id,
               const std::vector<std::uint8_t>& file) {
    std::vector<std::uint8_t> seed = {kind, id, static_cast<std::uint8_t>(file.size()),
                                      static_cast<std::uint8_t>(file.size() >> 8)};
    seed.insert(seed.end(), file.begin(), file.end());
    for (int f = 0; f < 200; ++f) seed.push_back(f % 4 == 0 ? 1 : 0);  // Z now and then
    fuzz_game::WriteFile(corpus + "/" + name, seed);
}

void WriteSeeds(const std::string& corpus) {
    mkdir(corpus.c_str(), 0755);
    mkdata::DataSet set;
    mkdata::AddFieldObjects(set);
    char path[96];
    std::snprintf(path, sizeof(path), "dat\\vh_dat3\\map\\data\\%03d\\%03d.obs", kFirstMap, kFirstMap);
    if (auto it = set.Files().find(path); it != set.Files().end()) WriteSeed(corpus, "obs", 0, 0, it->second);
    for (int id = 1; id <= 4; ++id) {
        DollOperatorPath(path, sizeof(path), id);
        if (auto it = set.Files().find(path); it != set.Files().end())
            WriteSeed(corpus, "dod" + std::to_string(id), 1, static_cast<std::uint8_t>(id - 1), it->second);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_game::Begin("vornhal-field-files-fuzz");
    if (const char* corpus = std::getenv("VORNHAL_FUZZ_SEEDS")) WriteSeeds(corpus);
    fuzz_field::StartOnTheField();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const bool obs = (data[0] & 1) == 0;
    const std::uint16_t id = static_cast<std::uint16_t>(data[1] + 1);
    const std::size_t length = std::min<std::size_t>(data[2] | data[3] << 8, size - 4);
    const std::size_t keys_at = 4 + length;
    fuzz_field::BackOnTheField();
    if (obs) {
        const std::vector<std::uint8_t> file = fuzz_game::Tiled(data + 4, length, kObsFileBytes);
        LoadMapObjects(loaded_map_id);  // what the map's own file leaves besides the records
        std::memcpy(map_objects, file.data(), kObsFileBytes);
        SetupMapObjects();
    } else {
        const std::vector<std::uint8_t> file = fuzz_game::Tiled(data + 4, length, kDollOperatorFileBytes);
        std::memcpy(&doll_operator, file.data(), kDollOperatorFileBytes);
        loaded_operator = id;
        ClearEventPage();
        event_page.instructions[0].opcode = 13;  // a handler battle
        event_page.instructions[0].a0 = id;
        event_owner = 0;
        event_index = 0;
        event_step = 0;
        event_running = 1;
    }
    for (std::size_t at = keys_at; at < size && at < keys_at + 600; ++at)
        if (!fuzz_field::Frame(data[at])) break;
    fuzz_field::EndOfInput();
    return 0;
}

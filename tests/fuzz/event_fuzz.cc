// libFuzzer target of the event interpreter: the input is an event page (640 bytes: 32 instructions of an
// opcode, a no-wait flag and five operands), then two bytes of the map object it runs for, then one byte
// of held keys per frame (Z, X, the arrows, Space, S). The page runs on the field of a new game over the
// sample data, frame by frame through the game's scenes with those keys, as long as there are keys.
// Seeds: VORNHAL_FUZZ_SEEDS=<corpus folder> ./event_fuzz <corpus folder> -max_len=1024 writes the sample
// data's event scripts, each with keys that read its talks on.
#include "tests/fuzz/fuzz_game.h"
#include "tests/fuzz/fuzz_field.h"
#include "tools/mkdata/dataset.h"

namespace {

void WriteSeeds(const std::string& corpus) {
    mkdir(corpus.c_str(), 0755);
    mkdata::DataSet set;
    mkdata::AddEventFiles(set);
    int n = 0;
    for (const auto& [path, bytes] : set.Files()) {
        if (path.size() < 4 || path.compare(path.size() - 4, 4, ".evs") != 0 || bytes.size() != kEventScriptBytes)
            continue;
        std::vector<std::uint8_t> seed = bytes;
        seed.push_back(0);
        seed.push_back(0);
        for (int f = 0; f < 120; ++f) seed.push_back(f % 4 == 0 ? 1 : 0);  // Z now and then
        fuzz_game::WriteFile(corpus + "/event" + std::to_string(n++), seed);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_game::Begin("vornhal-event-fuzz");
    if (const char* corpus = std::getenv("VORNHAL_FUZZ_SEEDS")) WriteSeeds(corpus);
    fuzz_field::StartOnTheField();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < static_cast<std::size_t>(kEventScriptBytes) + 2) return 0;
    fuzz_field::BackOnTheField();
    std::memcpy(&event_page, data, kEventScriptBytes);
    event_owner = static_cast<std::uint16_t>(data[kEventScriptBytes] | data[kEventScriptBytes + 1] << 8);
    event_index = 0;
    event_step = 0;
    event_running = 1;
    for (std::size_t at = kEventScriptBytes + 2; at < size && at < kEventScriptBytes + 2 + 600; ++at)
        if (!fuzz_field::Frame(data[at])) break;  // a warp to a map without its file ends the game
    fuzz_field::EndOfInput();
    return 0;
}

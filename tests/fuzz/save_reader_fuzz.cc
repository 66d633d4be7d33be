// libFuzzer target of the save reader: the input is a save file, read as the title's continue reads it.
// A file that is refused must leave the player state exactly as it was; one that is taken must hold what
// the load promises (names end inside their fields, the values used as indexes are in range). The input
// is also unpacked on its own as a packed block, the unpacker's codes being what a damaged file reaches
// first, and the result must stay inside the image.
// Seeds: VORNHAL_FUZZ_SEEDS=<corpus folder> ./save_reader_fuzz <corpus folder> -max_len=300000 writes the
// saves of a new game and of a game with a party, written by the game's own writer.
#include <cstring>
#include <memory>

#include "data/doll_services.h"
#include "data/player_state.h"
#include "data/save_file.h"
#include "kit/file.h"
#include "tests/fuzz/fuzz_game.h"

namespace {

using fuzz_game::Check;

std::unique_ptr<PlayerState> fresh;  // the state every run starts from
std::unique_ptr<std::uint8_t[]> unpacked;

void WriteSeeds(const std::string& corpus) {
    mkdir(corpus.c_str(), 0755);
    InitSaveHeader();
    for (int seed = 0; seed < 2; ++seed) {
        NewGameState();
        if (seed == 1) {
            for (int slot = 0; slot < 3; ++slot) {
                DollCore core;
                CreateDoll(static_cast<std::uint16_t>(slot + 1), &core, 0, 20 + slot);
                SetPartyDoll(slot, &core);
            }
            player_state.money = 12345;
        }
        PrepareSave(nullptr);
        std::vector<std::uint8_t> file;
        if (BuildSaveFile(static_cast<std::uint32_t>(seed + 1), &file))
            fuzz_game::WriteFile(corpus + "/save" + std::to_string(seed), file);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_game::Begin("vornhal-save-fuzz");
    const std::vector<std::uint8_t> keys = fuzz_game::KeyTableBytes();
    fuzz_game::WriteGameFile(kEFilePath, keys.data(), keys.size());
    LoadEFile();
    KitCreateDirectory("save");
    if (const char* corpus = std::getenv("VORNHAL_FUZZ_SEEDS")) WriteSeeds(corpus);
    NewGameState();
    fresh = std::make_unique<PlayerState>();
    std::memcpy(fresh.get(), &player_state, sizeof(PlayerState));
    unpacked = std::make_unique<std::uint8_t[]>(kSaveImageSize);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::memcpy(&player_state, fresh.get(), sizeof(PlayerState));
    fuzz_game::WriteFile(fuzz_game::Folder() + "/save/vornhal.sav", std::vector<std::uint8_t>(data, data + size));
    if (LoadSaveGame() == 0) {
        Check(save_loaded == 1);
        const PlayerState& s = player_state;
        Check(std::memchr(s.player_name, 0, sizeof(s.player_name)) != nullptr);
        for (const auto& name : s.box_names) Check(std::memchr(name, 0, sizeof(name)) != nullptr);
        Check(s.current_box < kBoxCount && s.map_id < 512 && s.companion_species < kSpeciesCount);
    } else {
        Check(save_loaded == 0);
        Check(std::memcmp(&player_state, fresh.get(), sizeof(PlayerState)) == 0);
    }
    if (size >= 12) {
        const long made = DecompressSaveData(static_cast<std::uint32_t>(size), data, unpacked.get(), kSaveImageSize,
                                             data[8]);
        Check(made >= -1 && made <= static_cast<long>(kSaveImageSize));
    }
    return 0;
}

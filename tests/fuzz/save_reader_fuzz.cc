// libFuzzer target of the save reader: the input is a save file, read as the title's continue reads it.
// A file that is refused must leave the player state exactly as it was; one that is taken must hold what
// the load promises (names end inside their fields, the values used as indexes are in range). The input
// is also unpacked on its own as a packed block, the unpacker's codes being what a damaged file reaches
// first, and the result must stay inside the image.
// A mutation changes the file's bytes as they stand half the time (the header, the packed codes, the
// scramble and the checksum see them); the other half it unpacks the file, changes a few bytes of the
// player state (most often among the first 8,192: the name, the party, the boxes' first dolls) and writes
// the file again with the game's writer, the checksum made right, so that the checks after it see the
// change: a name or a doll's nickname without its end, values out of range, damaged dolls.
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

std::uint32_t U32At(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<std::uint32_t>(p[3]) << 24;
}

// The file's image in save_image, its block unscrambled and unpacked; false when the file gives none.
bool UnpackIntoImage(const std::uint8_t* data, std::size_t size) {
    if (size < kSaveBlockOffset) return false;
    const std::uint32_t n = U32At(data + kSaveBlockOffset - 8);
    const std::uint32_t checksum = U32At(data + kSaveBlockOffset - 4);
    if (n < 12 || n > size - kSaveBlockOffset) return false;
    std::vector<std::uint8_t> block(data + kSaveBlockOffset, data + kSaveBlockOffset + n);
    UnscrambleSaveBlock(block.data(), n, checksum, GetEFileKeyTable());
    if (U32At(block.data()) != kSaveImageSize || U32At(block.data() + 8) > 255) return false;
    return DecompressSaveData(n, block.data(), reinterpret_cast<std::uint8_t*>(&save_image), kSaveImageSize,
                              U32At(block.data() + 8)) == static_cast<long>(kSaveImageSize);
}

}  // namespace

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t max_size,
                                               unsigned int seed) {
    if (seed % 2 == 0 || !UnpackIntoImage(data, size)) return LLVMFuzzerMutate(data, size, max_size);
    auto* state = reinterpret_cast<std::uint8_t*>(&save_image.state);
    const std::size_t span = (seed / 2) % 4 != 0 ? 8192 : sizeof(PlayerState);
    const std::size_t at = (seed / 8) % span;
    const std::size_t window = std::min<std::size_t>(64, sizeof(PlayerState) - at);
    LLVMFuzzerMutate(state + at, window, window);
    std::vector<std::uint8_t> file;
    if (!BuildSaveFile(seed, &file) || file.size() > max_size) return LLVMFuzzerMutate(data, size, max_size);
    std::memcpy(data, file.data(), file.size());
    return file.size();
}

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
        // The party's nicknames are taken as stored, ended or not, and shown cut within their field.
        for (const PartyDoll& d : s.party) {
            DollCore core;
            UnscrambleDollCore(&d.stored, &core);
            char shown[32];
            CopyName31(shown, core.nickname);
            Check(std::strlen(shown) < sizeof(shown));
        }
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

// libFuzzer target of the settings file: the input is save\vornhal.cnf, of any length, read as start-up
// reads it; then frames of held keys read through the key assignment it gave. What the game took must
// need no more mending (the values used as an index or a size in range, the network name ending inside
// its field), and every action's hold counter must be one the scenes understand. Each input starts from
// an empty save folder.
// Seeds: VORNHAL_FUZZ_SEEDS=<corpus folder> ./settings_fuzz <corpus folder> writes the file the game
// writes with its defaults, the known-answer file of the data tests, and a file with other keys.
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/action_input.h"
#include "app/settings.h"
#include "kit/file.h"
#include "kit/input.h"
#include "kit/window.h"
#include "tests/fuzz/fuzz_game.h"

namespace {

using fuzz_game::Check;

std::vector<std::uint8_t> ReadDiskFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<std::uint8_t>(c));
        std::fclose(f);
    }
    return bytes;
}

std::string SettingsDiskPath() { return MakeGamePath(fuzz_game::Folder(), kSettingsPath); }

void WriteSeeds(const std::string& corpus) {
    mkdir(corpus.c_str(), 0755);
    std::remove(SettingsDiskPath().c_str());
    LoadSettings();  // no file: the defaults, written back at once
    const std::vector<std::uint8_t> defaults = ReadDiskFile(SettingsDiskPath());
    if (defaults.size() != sizeof(SettingsRecord)) std::abort();
    fuzz_game::WriteFile(corpus + "/defaults", defaults);
    const std::vector<std::uint8_t> known = ReadDiskFile(std::string(VORNHAL_SOURCE_DIR) + "/tests/data/fixtures/vornhal.cnf");
    if (!known.empty()) fuzz_game::WriteFile(corpus + "/known_answer", known);
    SettingsRecord other;
    std::memcpy(&other, defaults.data(), sizeof(other));
    for (int a = 0; a < kActionCount; ++a) other.keys.key_code[a] = static_cast<std::uint8_t>(kKeyA + a);
    std::strcpy(other.net_name, "NAME");
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&other);
    fuzz_game::WriteFile(corpus + "/other_keys", std::vector<std::uint8_t>(bytes, bytes + sizeof(other)));
    std::remove(SettingsDiskPath().c_str());
}

// Holds key `key` (none when -1) for a frame and reads every action.
void FrameWithKey(int key) {
    KitFrameInput in{};
    for (int& hat : in.pad_hat) hat = -1;
    if (key >= 0) in.keys[key] = 1;
    KitTestSetInput(in);
    KitPumpMessages();
    PollInput();
    for (int a = -1; a <= kActionCount; ++a) Check(GetActionInput(a) >= -1);
    KitTestStepFrame();
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_game::Begin("vornhal-settings-fuzz");
    KitCreateDirectory("save");
    if (const char* corpus = std::getenv("VORNHAL_FUZZ_SEEDS")) WriteSeeds(corpus);
    return 0;
}

// Clears the save folder of what the last input left there (the files kept aside and their marks), so
// that every input finds a free name to be kept under, as a player's first damaged file does.
void ClearSaveFolder() {
    std::error_code ec;
    std::filesystem::remove_all(MakeGamePath(fuzz_game::Folder(), "save"), ec);
    KitCreateDirectory("save");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ClearSaveFolder();
    fuzz_game::WriteFile(SettingsDiskPath(), std::vector<std::uint8_t>(data, data + size));
    LoadSettings();
    SettingsRecord taken = settings_block;
    Check(MendSettingsRecord(&taken) == 0);
    Check(std::memcmp(&taken, &settings_block, sizeof(taken)) == 0);
    Check(std::memchr(settings_block.net_name, 0, sizeof(settings_block.net_name)) != nullptr);
    // Each assigned key held for two frames and let go, then one key the file names at random.
    for (int a = 0; a < kActionCount; ++a) {
        FrameWithKey(key_config.key_code[a]);
        FrameWithKey(key_config.key_code[a]);
        FrameWithKey(-1);
    }
    if (size > 0) FrameWithKey(data[size - 1]);
    FrameWithKey(-1);
    return 0;
}

// A settings file of the right size full of garbage, as a damaged disk leaves it: its key codes are no
// keys at all (255, 127, 0) or shared by two actions. The game still answers to its default keys and is
// played from the title onto the field with Z alone; the stored record keeps what was read.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "field/map_files.h"
#include "tests/scenario/game_run_fixture.h"

namespace {

namespace fs = std::filesystem;

class DamagedSettingsRun : public scenario::GameRun {
protected:
    void TearDown() override {
        ReleaseMapFile();  // no map file handle outlives the kit
        GameRun::TearDown();
    }
};

TEST_F(DamagedSettingsRun, AGarbageSettingsFileStillPlaysFromTheTitleToTheFieldByTheDefaultKeys) {
    // Garbage that a size check cannot tell from a real record, with the key codes forced to the kinds
    // measured on damaged files.
    std::vector<unsigned char> garbage(sizeof(SettingsRecord));
    std::uint32_t x = 0x2545F491u;
    for (unsigned char& b : garbage) {
        x = x * 1103515245u + 12345u;
        b = static_cast<unsigned char>(x >> 24);
    }
    const unsigned char codes[14] = {255, 127, 0, 255, kKeyX, kKeyX, 127, 255, 0, 255, 127, 255, 0, 127};
    std::memcpy(garbage.data() + offsetof(SettingsRecord, keys), codes, sizeof(codes));
    fs::create_directories(root_ / "save");
    std::ofstream(root_ / "save" / "vornhal.cnf", std::ios::binary)
        .write(reinterpret_cast<const char*>(garbage.data()), static_cast<std::streamsize>(garbage.size()));

    Start();
    ASSERT_EQ(settings_file_loaded, 1) << "a file of the right size is taken as stored";
    KitSetLogFile(1);
    // Z pressed every third frame from the loading screen on: it skips the opening, starts the game at
    // the title and reads on; the field is reached well within 1,500 frames.
    bool reached = false;
    for (int i = 0; i < 500 && !reached; ++i) {
        Tap(kKeyZ);
        reached = scene_id == SceneField && field_state == 3;
    }
    EXPECT_TRUE(reached) << "still in scene " << int{scene_id};
    KitSetLogFile(0);

    EXPECT_EQ(std::memcmp(settings_block.keys.key_code, codes, sizeof(codes)), 0)
        << "the key codes stay as read";
    const std::vector<unsigned char> file = SettingsFile();
    ASSERT_EQ(file.size(), sizeof(SettingsRecord));
    EXPECT_EQ(std::memcmp(file.data() + offsetof(SettingsRecord, keys), codes, sizeof(codes)), 0);
    std::ifstream log(root_ / "Log.txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    int lines = 0;
    for (std::size_t at = text.find("既定のキー"); at != std::string::npos; at = text.find("既定のキー", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1) << "one log line for the run";
}

}  // namespace

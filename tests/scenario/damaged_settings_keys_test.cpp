// A settings file of the right size full of garbage, as a damaged disk leaves it, with confirm moved to
// another real key ('.'), cancel onto D and the other keys no keys at all or shared. The game puts the
// keyboard keys back to the ones the player is told about, keeps the file as it was under another name
// and says so once at the title (or at the next start, when the run ended before the title); then the
// player leaves the title, plays the new game's opening and saves, all by those keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/message_window.h"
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
    // The game ends (its window closed, as an ending signal does) and is started again on the same folder.
    void EndAndStartAgain() {
        KitTestRequestQuit();
        EXPECT_FALSE(Frame()) << "the loop ends";
        ExitSequence();
        KitTestEnd();
        KitTestOptions options;
        options.game_folder = root_.c_str();
        ASSERT_EQ(KitTestBegin(options), 0);
        KitTestSetPadCount(1);
        Start();
    }
    static bool NoticeSays(const char* text) {
        std::string lines;
        for (int k = 0; k < kMessageLineCount; ++k) lines += message_window.lines + k * kMessageLineBytes;
        return lines.find(text) != std::string::npos;
    }
};

// Garbage that a size check cannot tell from a real record, written as the settings file.
std::vector<unsigned char> WriteGarbageSettings(const fs::path& root) {
    std::vector<unsigned char> garbage(sizeof(SettingsRecord));
    std::uint32_t x = 0x2545F491u;
    for (unsigned char& b : garbage) {
        x = x * 1103515245u + 12345u;
        b = static_cast<unsigned char>(x >> 24);
    }
    // Key codes of the kinds measured on damaged files: confirm on '.', cancel on D (action 9's key),
    // and codes that are no key or that two actions share.
    const unsigned char codes[14] = {255, 127, 0, 255, kKeyX, 0x34, kKeyD, 255, 0, kKeyD, 127, 255, 0, 127};
    std::memcpy(garbage.data() + offsetof(SettingsRecord, keys), codes, sizeof(codes));
    // The typing speed is kept as stored (the garbage's 170 types at the slow speed); these runs are about
    // the keys and the notice, so the texts type at the normal speed.
    garbage[offsetof(SettingsRecord, message_speed)] = 3;
    fs::create_directories(root / "save");
    std::ofstream(root / "save" / "vornhal.cnf", std::ios::binary)
        .write(reinterpret_cast<const char*>(garbage.data()), static_cast<std::streamsize>(garbage.size()));
    return garbage;
}

TEST_F(DamagedSettingsRun, ConfirmMovedToAnotherRealKeyStillLeavesTheTitleAndSavesByTheDefaultKeys) {
    const std::vector<unsigned char> garbage = WriteGarbageSettings(root_);

    Start();
    ASSERT_EQ(settings_file_loaded, 1) << "a file of the right size is taken, mended";
    // The keys the player is told about: arrows, S, Z, X, C, A, D, Q, E, Space and left Shift.
    const unsigned char defaults[14] = {0xD0, 0xCB, 0xCD, 0xC8, 0x1F, 0x2C, 0x2D,
                                        0x2E, 0x1E, 0x20, 0x10, 0x12, 0x39, 0x2A};
    EXPECT_EQ(std::memcmp(key_config.key_code, defaults, sizeof(defaults)), 0) << "the keys in use are the defaults";
    const std::vector<unsigned char> file = SettingsFile();
    ASSERT_EQ(file.size(), sizeof(SettingsRecord));
    EXPECT_EQ(std::memcmp(file.data() + offsetof(SettingsRecord, keys), defaults, sizeof(defaults)), 0)
        << "the mended keys are what is written back";
    std::ifstream kept_in(root_ / "save" / "vornhal.cnf.old", std::ios::binary);
    const std::vector<unsigned char> kept((std::istreambuf_iterator<char>(kept_in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, garbage) << "the file as it was is kept byte for byte";

    // The title tells the player once; Z reads it and closes it.
    OpeningToTitleMenu();
    ASSERT_EQ(title_screen.notice, kNoticeSettings);
    ASSERT_TRUE(RunUntil([] { return title_screen.notice_step == 3; }, 120));
    EXPECT_TRUE(NoticeSays("設定ファイルをそのままでは使えませんでした。"));
    EXPECT_TRUE(NoticeSays("vornhal.cnf.old"));
    // The garbage asks for half drawing (kept as stored): the picture is taken from a frame that drew.
    if (!draw_this_frame) Frame();
    Frame();
    Shot("81_damaged_settings_notice");
    Tap(kKeyZ);
    ASSERT_EQ(title_screen.notice, kNoticeNone);

    // Start with Z: no save yet, so a new game, played to its first save by the default keys.
    Tap(kKeyZ);
    NewGameToItsFirstSave();
    EXPECT_TRUE(fs::is_regular_file(root_ / "save" / "vornhal.sav"));
    EXPECT_EQ(title_screen.notice, kNoticeNone);
    EXPECT_FALSE(fs::exists(root_ / "save" / "vornhal.cnf.old2")) << "kept once, not at every write";
}

// A run that ends in the opening, before the title could tell of the kept file (the window closed, as
// SIGTERM or logging out does), leaves the telling to the next start: the title says it then, once.
TEST_F(DamagedSettingsRun, AKeptFileIsToldAtTheNextStartWhenTheRunEndedBeforeTheTitle) {
    const std::vector<unsigned char> garbage = WriteGarbageSettings(root_);
    Start();
    ASSERT_EQ(settings_notice_pending, 1);
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneOpening; }, 600));

    EndAndStartAgain();
    EXPECT_EQ(settings_notice_pending, 1) << "not told yet";
    OpeningToTitleMenu();
    ASSERT_EQ(title_screen.notice, kNoticeSettings);
    ASSERT_TRUE(RunUntil([] { return title_screen.notice_step == 3; }, 120));
    EXPECT_TRUE(NoticeSays("設定ファイルをそのままでは使えませんでした。"));
    EXPECT_TRUE(NoticeSays("vornhal.cnf.old"));
    EXPECT_FALSE(NoticeSays("vornhal.cnf.old2")) << "the file kept at the first start";
    Tap(kKeyZ);
    ASSERT_EQ(title_screen.notice, kNoticeNone);

    EndAndStartAgain();
    EXPECT_EQ(settings_notice_pending, 0) << "told once";
    std::ifstream kept_in(root_ / "save" / "vornhal.cnf.old", std::ios::binary);
    const std::vector<unsigned char> kept((std::istreambuf_iterator<char>(kept_in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, garbage) << "the kept file stays as it was";
}

// The notice counts as told when the player closes it: a run that ends while it is up on the title (the
// window closed) tells it again at the next start, and once it is closed there, never again.
TEST_F(DamagedSettingsRun, ANoticeLeftOpenWhenTheRunEndedIsToldAgainAtTheNextStart) {
    WriteGarbageSettings(root_);
    Start();
    OpeningToTitleMenu();
    ASSERT_EQ(title_screen.notice, kNoticeSettings);
    ASSERT_TRUE(RunUntil([] { return title_screen.notice_step == 3; }, 120));
    EXPECT_TRUE(NoticeSays("vornhal.cnf.old"));

    EndAndStartAgain();  // while the notice is up, unanswered
    EXPECT_EQ(settings_notice_pending, 1) << "not told: the player never closed it";
    OpeningToTitleMenu();
    ASSERT_EQ(title_screen.notice, kNoticeSettings) << "told again";
    ASSERT_TRUE(RunUntil([] { return title_screen.notice_step == 3; }, 120));
    EXPECT_TRUE(NoticeSays("設定ファイルをそのままでは使えませんでした。"));
    EXPECT_TRUE(NoticeSays("vornhal.cnf.old"));
    EXPECT_FALSE(NoticeSays("vornhal.cnf.old2")) << "the file kept at the first start";
    Tap(kKeyZ);
    ASSERT_EQ(title_screen.notice, kNoticeNone);

    EndAndStartAgain();
    EXPECT_EQ(settings_notice_pending, 0) << "told once it was closed";
    OpeningToTitleMenu();
    EXPECT_EQ(title_screen.notice, kNoticeNone);
}

}  // namespace

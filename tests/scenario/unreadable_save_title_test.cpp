// A save the game cannot read, met at the title's start through the real main loop and the sample data:
// a bad checksum, a state changed under its checksum, a longer image from another version, a folder in
// the save's place, and a good save under a key table that has changed (EFile.bin damaged at its right
// size). Each time the title stays and its message window says the save could not be read and why (it
// did not open, it is damaged, it is another version's), and that it is kept as it is; the file's bytes
// stay. Only when the player answers yes and
// saves the new game is the old file moved aside, and then both are there. Once the key table is
// mended, start reads the good save again. Screenshots go to test-output/scenario.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/message_window.h"
#include "app/save_thread.h"
#include "app/talk_window.h"
#include "data/data_tables.h"
#include "field/event_script.h"
#include "field/field_cells.h"
#include "field/field_services.h"
#include "field/gender_choice.h"
#include "field/map_files.h"
#include "field/pause_menu.h"
#include "tests/scenario/game_run_fixture.h"

namespace scenario {
namespace {

constexpr std::size_t kCountOffset = 2458;  // N, then the checksum, then the block at 2,466
constexpr const char* kDamaged = "記録が壊れていて読み込めませんでした。";
constexpr const char* kDamagedWhy = "途中で切れたか、書き換わっています。";

class UnreadableSaveAtTitle : public GameRun {
protected:
    void TearDown() override {
        if (!real_keys_.empty()) std::memcpy(EFileKeyTable, real_keys_.data(), sizeof(EFileKeyTable));
        ReleaseMapFile();
        GameRun::TearDown();
    }

    // A game saved on the road (map 2) by the game's own writer, as file bytes; save_image keeps it.
    std::vector<std::uint8_t> GoodSave() {
        LoadSettings();  // an earlier run's settings: boot goes to the opening
        NewGameState();
        SetEventFlag(100, true);
        player_state.map_id = 2;
        player_state.player_x = 2;
        player_state.player_y = 12;
        player_state.money = 4321;
        std::vector<std::uint8_t> file;
        EXPECT_EQ(KitStartup(), 0);
        InitSaveHeader();
        PrepareSave(nullptr);
        EXPECT_TRUE(BuildSaveFile(2026, &file));
        KitShutdown();
        return file;
    }
    // A save file as the writer lays it out, for an image of any length under any checksum.
    static std::vector<std::uint8_t> SaveFileOf(const std::uint8_t* image, std::size_t size, std::uint32_t checksum) {
        std::vector<std::uint8_t> block(CompressSaveBytes(image, size, nullptr));
        CompressSaveBytes(image, size, block.data());
        const auto n = static_cast<std::uint32_t>(block.size());
        ScrambleSaveBlock(block.data(), n, checksum, GetEFileKeyTable());
        std::vector<std::uint8_t> file(std::max<std::size_t>(kSaveFileMinSize, kSaveBlockOffset + n), 0x5A);
        std::memset(file.data(), 0, 13);
        std::memcpy(file.data(), kSaveTitle, sizeof(kSaveTitle));
        std::memcpy(file.data() + kCountOffset, &n, 4);
        std::memcpy(file.data() + kCountOffset + 4, &checksum, 4);
        std::memcpy(file.data() + kSaveBlockOffset, block.data(), n);
        return file;
    }
    void WriteSave(const std::vector<std::uint8_t>& bytes) {
        fs::create_directories(root_ / "save");
        std::ofstream(root_ / "save" / "vornhal.sav", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::string Bytes(const char* name) const {
        std::ifstream in(root_ / "save" / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string Log() const {
        std::ifstream in(root_ / "Log.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The key table as a damaged EFile.bin of the right size leaves it; TearDown puts the real one back.
    void DamageKeyTable() {
        real_keys_.assign(EFileKeyTable, EFileKeyTable + kEFileKeyCount);
        for (int i = 0; i < kEFileKeyCount; ++i) EFileKeyTable[i] = 0x01010101u * static_cast<std::uint32_t>(i % 251);
    }
    void MendKeyTable() { std::memcpy(EFileKeyTable, real_keys_.data(), sizeof(EFileKeyTable)); }

    static bool NoticeSays(const char* text) {
        std::string lines;
        for (int k = 0; k < kMessageLineCount; ++k) lines += message_window.lines + k * kMessageLineBytes;
        return lines.find(text) != std::string::npos;
    }

    // Start on the title with the save refused: the title stays, its message window tells the player
    // what kind of fault it was, and `unchanged` holds of the save on disk.
    void StartIsRefused(const std::function<void()>& unchanged, const char* shot, const char* what,
                        const char* why) {
        Tap(kKeyZ);
        for (int i = 0; i < 60; ++i) Frame();
        EXPECT_EQ(scene_id, SceneTitle);
        EXPECT_EQ(title_screen.state, kTitleMenu) << "the title stays";
        ASSERT_EQ(title_screen.notice, kNoticeMessage);
        EXPECT_TRUE(NoticeSays(what));
        EXPECT_TRUE(NoticeSays("そのまま残してあります"));
        EXPECT_TRUE(NoticeSays(why));
        if (shot) Shot(shot);
        unchanged();
        Tap(kKeyZ);  // reads on to the question
        ASSERT_TRUE(RunUntil([] { return title_screen.notice == kNoticeQuestion; }, 30));
        EXPECT_TRUE(NoticeSays("新しく始めますか？"));
        unchanged();
    }
    // The question answered yes: a new game, played from its opening to the pause menu's save.
    void NewGameAndSave() {
        Tap(kKeyUp);
        Tap(kKeyZ);
        NewGameToItsFirstSave();
    }
    // After the new game's save: the new save reads as a new game's, the old one is kept aside.
    void BothFilesAreThere() {
        ASSERT_TRUE(fs::is_regular_file(root_ / "save" / "vornhal.sav"));
        EXPECT_TRUE(fs::exists(root_ / "save" / "vornhal.sav.unreadable"));
        EXPECT_NE(Log().find("vornhal.sav.unreadable"), std::string::npos) << "the kept file is named in the log";
        EXPECT_FALSE(fs::exists(root_ / "save" / "vornhal.sav.unreadable2"));
    }
    // A damaged save file: refused, unchanged, then kept aside byte for byte after the new game's save.
    void RunDamagedFile(const std::vector<std::uint8_t>& damaged, const char* shot, const char* what = kDamaged,
                        const char* why = kDamagedWhy) {
        WriteSave(damaged);
        const std::string original(damaged.begin(), damaged.end());
        Start();
        KitSetLogFile(1);
        OpeningToTitleMenu();
        StartIsRefused([&] { EXPECT_EQ(Bytes("vornhal.sav"), original) << "the save's bytes stay"; }, shot, what,
                       why);
        NewGameAndSave();
        BothFilesAreThere();
        EXPECT_EQ(Bytes("vornhal.sav.unreadable"), original) << "kept aside byte for byte";
        EXPECT_NE(Bytes("vornhal.sav"), original);
    }

    std::vector<std::uint32_t> real_keys_;
};

TEST_F(UnreadableSaveAtTitle, ABadChecksumIsToldAndKeptUntilANewGameIsSaved) {
    std::vector<std::uint8_t> file = GoodSave();
    file[kCountOffset + 4] ^= 0x01;
    RunDamagedFile(file, "80_unreadable_save_notice");
}

TEST_F(UnreadableSaveAtTitle, AStateChangedUnderItsChecksumIsToldAndKeptUntilANewGameIsSaved) {
    GoodSave();
    // The header keeps the checksum of the saved state; the state itself has changed since.
    save_image.state.money = 999999;
    const auto* image = reinterpret_cast<const std::uint8_t*>(&save_image);
    RunDamagedFile(SaveFileOf(image, kSaveImageSize, save_image.checksum), nullptr);
}

TEST_F(UnreadableSaveAtTitle, ALongerImageFromAnotherVersionIsToldAndKeptUntilANewGameIsSaved) {
    GoodSave();
    std::vector<std::uint8_t> longer(kSaveImageSize + 512, 0);
    std::memcpy(longer.data(), &save_image, kSaveImageSize);
    RunDamagedFile(SaveFileOf(longer.data(), longer.size(), save_image.checksum), nullptr,
                   "別の版の記録のため読み込めませんでした。", "この版のゲームでは読めない記録です。");
}

TEST_F(UnreadableSaveAtTitle, AFolderInTheSavesPlaceIsToldAndKeptUntilANewGameIsSaved) {
    LoadSettings();
    fs::create_directories(root_ / "save" / "vornhal.sav");
    std::ofstream(root_ / "save" / "vornhal.sav" / "inside.txt") << "the player's own";
    Start();
    KitSetLogFile(1);
    OpeningToTitleMenu();
    StartIsRefused([&] { EXPECT_EQ(Bytes("vornhal.sav/inside.txt"), "the player's own"); }, nullptr,
                   "記録のファイルを開けませんでした。", "ファイルの権限や置き場所を確かめてください。");
    NewGameAndSave();
    BothFilesAreThere();
    EXPECT_EQ(Bytes("vornhal.sav.unreadable/inside.txt"), "the player's own");
}

TEST_F(UnreadableSaveAtTitle, AGoodSaveUnderAChangedKeyTableIsToldAndKeptUntilANewGameIsSaved) {
    const std::vector<std::uint8_t> good = GoodSave();
    const std::string original(good.begin(), good.end());
    WriteSave(good);
    Start();
    KitSetLogFile(1);
    DamageKeyTable();
    OpeningToTitleMenu();
    StartIsRefused([&] { EXPECT_EQ(Bytes("vornhal.sav"), original); }, nullptr, kDamaged, kDamagedWhy);
    NewGameAndSave();
    BothFilesAreThere();
    EXPECT_EQ(Bytes("vornhal.sav.unreadable"), original);
}

// No new game chosen: once the key table is mended, start reads the same save again.
TEST_F(UnreadableSaveAtTitle, AGoodSaveRefusedUnderAChangedKeyTableIsReadOnceTheTableIsMended) {
    const std::vector<std::uint8_t> good = GoodSave();
    const std::string original(good.begin(), good.end());
    WriteSave(good);
    Start();
    DamageKeyTable();
    OpeningToTitleMenu();
    StartIsRefused([&] { EXPECT_EQ(Bytes("vornhal.sav"), original); }, nullptr, kDamaged, kDamagedWhy);
    Tap(kKeyZ);  // no
    ASSERT_EQ(title_screen.notice, kNoticeNone);
    EXPECT_EQ(title_screen.state, kTitleMenu);
    MendKeyTable();
    Tap(kKeyZ);
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneField && field_state == 3; }, 200));
    EXPECT_EQ(loaded_map_id, 2) << "the saved game, on the road";
    EXPECT_EQ(+player_state.money, 4321);
    EXPECT_EQ(Bytes("vornhal.sav"), original);
    EXPECT_FALSE(fs::exists(root_ / "save" / "vornhal.sav.unreadable"));
}

}  // namespace
}  // namespace scenario

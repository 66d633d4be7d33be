// A save the game cannot read or play from, met at the title's start through the real main loop and the
// sample data: a bad checksum, a state changed under its checksum, a longer image from another version,
// a folder in the save's place, a good save under a key table that has changed (EFile.bin damaged at its
// right size, in a way no check can tell), a save on a map with no file and one on a map whose map file
// is damaged. Each time the title stays and its message window says what went wrong (it did not open,
// the save or the game's data may be damaged, it is another version's, its map cannot be shown), that
// the save is kept as it is and, where the game's data may be at fault, the name it will be kept under;
// the file's bytes stay. Only when the player answers yes and saves the new game is the old file moved
// aside under that name, and then both are there. Once the key table is mended, start reads the good save
// again. A key file of zeros is told as damaged game data, and the new game then writes no save at all.
// Screenshots go to test-output/scenario.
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
#include "tests/scenario/private_data.h"

namespace scenario {
namespace {

constexpr std::size_t kCountOffset = 2458;  // N, then the checksum, then the block at 2,466
// What the notice says of a save that does not unscramble: the save or the key table is at fault.
constexpr const char* kUnread = "記録を読み込めませんでした。";
constexpr const char* kUnreadWhy = "記録かゲームのデータが壊れたようです。";
constexpr const char* kKeptName = "vornhal.sav.unreadable";  // the question's last line names it
constexpr const char* kRoadMapFile = "dat\\vh_dat3\\map\\data\\002\\002.fmf";
constexpr const char* kCaveChipImage = "dat\\vh_dat3\\map\\chip\\002.png";

std::vector<int>& MapExits() {
    static std::vector<int> codes;
    return codes;
}

class UnreadableSaveAtTitle : public GameRun {
protected:
    void SetUp() override {
        GameRun::SetUp();
        // The map error's exit would end the test program: it is recorded instead (and must not come).
        saved_exit_ = map_error_exit;
        MapExits().clear();
        map_error_exit = [](int code) { MapExits().push_back(code); };
    }
    void TearDown() override {
        if (!real_keys_.empty()) std::memcpy(EFileKeyTable, real_keys_.data(), sizeof(EFileKeyTable));
        ReleaseMapFile();
        if (private_keys_) {
            // The sample's own keys again, read as start-up reads them, for the next game of this process.
            std::error_code ec;
            fs::remove_all(root_ / "dat", ec);
            fs::create_directory_symlink(fs::path(VORNHAL_TEST_BUILD_DIR) / "dat", root_ / "dat");
            KitTestEnd();
            KitTestOptions options;
            options.game_folder = root_.c_str();
            ASSERT_EQ(KitTestBegin(options), 0);
            LoadEFile();
            EXPECT_TRUE(EFileKeysRead());
        }
        map_error_exit = saved_exit_;
        GameRun::TearDown();
    }

    // A game saved on the road (map 2, or `map`) by the game's own writer, as file bytes; save_image
    // keeps it.
    // `place` changes the saved place last (before the checksum is made, as the game's own writer would).
    std::vector<std::uint8_t> GoodSave(int map = 2, int x = 2, int y = 12,
                                       const std::function<void(PlayerState&)>& place = {}) {
        LoadSettings();  // an earlier run's settings: boot goes to the opening
        NewGameState();
        SetEventFlag(100, true);
        player_state.map_id = static_cast<std::uint16_t>(map);
        player_state.player_x = static_cast<std::int16_t>(x);
        player_state.player_y = static_cast<std::int16_t>(y);
        player_state.money = 4321;
        if (place) place(player_state);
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
    // what kind of fault it was, its question what becomes of the save (`after`), and `unchanged` holds
    // of the save on disk. No map error was met on the way.
    void StartIsRefused(const std::function<void()>& unchanged, const char* shot, const char* what,
                        const char* why, const char* after) {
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
        EXPECT_TRUE(NoticeSays(after)) << after;
        unchanged();
        EXPECT_TRUE(KitTestMessageBoxes().empty()) << "no error box";
        EXPECT_TRUE(MapExits().empty());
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
    // A save file the game refuses: told, unchanged, then kept aside byte for byte after the new game's
    // save.
    void RunRefusedFile(const std::vector<std::uint8_t>& refused, const char* shot, const char* what = kUnread,
                        const char* why = kUnreadWhy, const char* after = kKeptName) {
        WriteSave(refused);
        const std::string original(refused.begin(), refused.end());
        Start();
        KitSetLogFile(1);
        OpeningToTitleMenu();
        StartIsRefused([&] { EXPECT_EQ(Bytes("vornhal.sav"), original) << "the save's bytes stay"; }, shot, what,
                       why, after);
        NewGameAndSave();
        BothFilesAreThere();
        EXPECT_EQ(Bytes("vornhal.sav.unreadable"), original) << "kept aside byte for byte";
        EXPECT_NE(Bytes("vornhal.sav"), original);
    }
    // The sample data with the given files replaced, for a game started after this (see private_data.h).
    void UsePrivateData(const std::map<std::string, std::vector<std::uint8_t>>& replaced) {
        scenario::UsePrivateData(root_, fs::path(VORNHAL_TEST_BUILD_DIR) / "dat", replaced);
    }
    // A file of the sample data as the game reads it.
    static std::vector<std::uint8_t> SampleFile(const char* game_path) {
        UseGameArchives();
        const int h = KitLoadWholeFile(game_path);
        if (h == -1) return {};
        const auto* data = static_cast<const std::uint8_t*>(KitWholeFileData(h));
        std::vector<std::uint8_t> bytes(data, data + KitWholeFileSize(h));
        KitReleaseHandle(h);
        return bytes;
    }

    std::vector<std::uint32_t> real_keys_;
    bool private_keys_ = false;  // the private data's key file was loaded: TearDown reads the sample's again
    void (*saved_exit_)(int) = nullptr;
};

TEST_F(UnreadableSaveAtTitle, ABadChecksumIsToldAndKeptUntilANewGameIsSaved) {
    std::vector<std::uint8_t> file = GoodSave();
    file[kCountOffset + 4] ^= 0x01;
    RunRefusedFile(file, "80_unreadable_save_notice");
}

TEST_F(UnreadableSaveAtTitle, AStateChangedUnderItsChecksumIsToldAndKeptUntilANewGameIsSaved) {
    GoodSave();
    // The header keeps the checksum of the saved state; the state itself has changed since.
    save_image.state.money = 999999;
    const auto* image = reinterpret_cast<const std::uint8_t*>(&save_image);
    RunRefusedFile(SaveFileOf(image, kSaveImageSize, save_image.checksum), nullptr);
}

TEST_F(UnreadableSaveAtTitle, ALongerImageFromAnotherVersionIsToldAndKeptUntilANewGameIsSaved) {
    GoodSave();
    std::vector<std::uint8_t> longer(kSaveImageSize + 512, 0);
    std::memcpy(longer.data(), &save_image, kSaveImageSize);
    RunRefusedFile(SaveFileOf(longer.data(), longer.size(), save_image.checksum), nullptr,
                   "別の版の記録のため読み込めませんでした。", "この版のゲームでは読めない記録です。",
                   "前の記録は別の名前にして残します。");
}

TEST_F(UnreadableSaveAtTitle, AFolderInTheSavesPlaceIsToldAndKeptUntilANewGameIsSaved) {
    LoadSettings();
    fs::create_directories(root_ / "save" / "vornhal.sav");
    std::ofstream(root_ / "save" / "vornhal.sav" / "inside.txt") << "the player's own";
    Start();
    KitSetLogFile(1);
    OpeningToTitleMenu();
    StartIsRefused([&] { EXPECT_EQ(Bytes("vornhal.sav/inside.txt"), "the player's own"); }, nullptr,
                   "記録のファイルを開けませんでした。", "ファイルの権限や置き場所を確かめてください。",
                   "前の記録は別の名前にして残します。");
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
    StartIsRefused([&] { EXPECT_EQ(Bytes("vornhal.sav"), original); }, nullptr, kUnread, kUnreadWhy, kKeptName);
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
    StartIsRefused([&] { EXPECT_EQ(Bytes("vornhal.sav"), original); }, nullptr, kUnread, kUnreadWhy, kKeptName);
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

// A save whose map has no file: the field would end the game at every start; the title refuses it
// instead, and the new game's save keeps it under the name the question gave.
TEST_F(UnreadableSaveAtTitle, ASaveOnAMapWithNoFileIsToldAndKeptUntilANewGameIsSaved) {
    RunRefusedFile(GoodSave(300), "81_save_map_missing_notice", "記録の場所のマップを表示できません。",
                   "マップのデータがないか、壊れています。", kKeptName);
    EXPECT_NE(Log().find("300.fmf"), std::string::npos) << "the log names the map file";
}

TEST_F(UnreadableSaveAtTitle, ASaveOnAMapWithADamagedMapFileIsToldAndKeptUntilANewGameIsSaved) {
    const std::vector<std::uint8_t> good = GoodSave();
    std::vector<std::uint8_t> road = SampleFile(kRoadMapFile);
    ASSERT_GT(road.size(), 40u);
    road.resize(road.size() / 2);  // cut inside its layers
    UsePrivateData({{kRoadMapFile, road}});
    RunRefusedFile(good, nullptr, "記録の場所のマップを表示できません。", "マップのデータがないか、壊れています。",
                   kKeptName);
    EXPECT_NE(Log().find("002.fmf"), std::string::npos);
}

// A save with a right checksum whose player stands outside its map, or on a level or with a facing the
// game never writes: the player would stand stuck among the map's edge tiles (or unseen). Boot already
// refuses it (the state is a new game's), the title tells it as a save whose map cannot be shown, and the
// file stays byte for byte until the new game is saved.
TEST_F(UnreadableSaveAtTitle, ASaveThatPutsThePlayerOffItsMapIsToldAndKeptUntilANewGameIsSaved) {
    const std::vector<std::uint8_t> off = GoodSave(2, 30000, 30000);
    WriteSave(off);
    const std::string original(off.begin(), off.end());
    Start();
    KitSetLogFile(1);
    OpeningToTitleMenu();
    EXPECT_EQ(LastSaveFault(), kSaveFaultMap) << "boot refused it";
    EXPECT_NE(+player_state.player_x, 30000) << "boot left a new game's state";
    EXPECT_EQ(+player_state.money, 0);
    StartIsRefused([&] { EXPECT_EQ(Bytes("vornhal.sav"), original) << "the save's bytes stay"; },
                   "83_save_off_its_map_notice", "記録の場所のマップを表示できません。",
                   "マップのデータがないか、壊れています。", kKeptName);
    EXPECT_NE(Log().find("(30000, 30000) lies outside the map's 32 x 24 cells"), std::string::npos);
    NewGameAndSave();
    BothFilesAreThere();
    EXPECT_EQ(Bytes("vornhal.sav.unreadable"), original) << "kept aside byte for byte";
}

// The other places the game never writes are refused the same way at the title's start; the last cell
// inside the road still starts the saved game there.
TEST_F(UnreadableSaveAtTitle, SavedPlacesTheGameNeverWritesAreRefusedAndTheLastCellInsideIsPlayed) {
    struct Row {
        const char* name;
        int x, y;
        std::function<void(PlayerState&)> place;
        const char* log;  // "" when the save is played
    };
    const Row rows[] = {
        {"x -32768, y -1", -32768, -1, {}, "(-32768, -1) lies outside"},
        {"level 255", 5, 12, [](PlayerState& s) { s.player_layer = 255; }, "level 255"},
        {"facing 9", 5, 12, [](PlayerState& s) { s.object_dir[0] = 9; }, "facing 9"},
        {"the road's last cell, on level 1 facing up", 31, 23,
         [](PlayerState& s) {
             s.player_layer = 1;
             s.object_dir[0] = 4;
         },
         ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::error_code ec;
        fs::remove_all(root_ / "save", ec);
        fs::remove(root_ / "Log.txt", ec);
        const std::vector<std::uint8_t> file = GoodSave(2, r.x, r.y, r.place);
        WriteSave(file);
        const std::string original(file.begin(), file.end());
        Start();
        KitSetLogFile(1);
        OpeningToTitleMenu();
        if (r.log[0] != 0) {
            StartIsRefused([&] { EXPECT_EQ(Bytes("vornhal.sav"), original); }, nullptr,
                           "記録の場所のマップを表示できません。", "マップのデータがないか、壊れています。",
                           kKeptName);
            EXPECT_NE(Log().find(r.log), std::string::npos) << r.log;
        } else {
            Tap(kKeyZ);
            ASSERT_TRUE(RunUntil([] { return scene_id == SceneField && field_state == 3; }, 200));
            EXPECT_EQ(loaded_map_id, 2);
            EXPECT_EQ(field_player.cell.x, 31.0f);
            EXPECT_EQ(field_player.cell.y, 23.0f);
            EXPECT_EQ(field_player.level, 1);
            EXPECT_EQ(field_player.facing, 4);
            EXPECT_EQ(+player_state.money, 4321) << "the saved game";
        }
        EXPECT_EQ(Bytes("vornhal.sav"), original);
        EXPECT_FALSE(fs::exists(root_ / "save" / "vornhal.sav.unreadable"))
            << "nothing moved without a new game";
        // The game ends (its window closed) before the next row's game starts.
        KitTestRequestQuit();
        EXPECT_FALSE(Frame());
        ReleaseMapFile();
        ExitSequence();
        KitTestEnd();
        KitTestOptions options;
        options.game_folder = root_.c_str();
        ASSERT_EQ(KitTestBegin(options), 0);
        KitTestSetPadCount(1);
    }
}

// A save on the cave, whose chip image no longer decodes (cut short): the cave would show as an empty
// world. The title refuses the save as one whose map cannot be shown, and the new game (in the village,
// whose chips are sound) is played and saved.
TEST_F(UnreadableSaveAtTitle, ASaveOnAMapWhoseChipImageDoesNotDecodeIsToldAndKeptUntilANewGameIsSaved) {
    const std::vector<std::uint8_t> good = GoodSave(9, 3, 3);
    std::vector<std::uint8_t> chips = SampleFile(kCaveChipImage);
    ASSERT_GT(chips.size(), 200u);
    chips.resize(chips.size() * 2 / 3);
    UsePrivateData({{kCaveChipImage, chips}});
    RunRefusedFile(good, nullptr, "記録の場所のマップを表示できません。",
                   "マップのデータがないか、壊れています。", kKeptName);
    EXPECT_NE(Log().find("002.png: chip image: it does not decode"), std::string::npos);
}

// A key file of zeros at its right size is the game's data at fault, not the save: the notice says so,
// the new game can be played but writes no save, and the good save stays where it is, untouched.
TEST_F(UnreadableSaveAtTitle, AKeyFileOfZerosIsToldAsGameDataAndTheNewGameWritesNoSave) {
    const std::vector<std::uint8_t> good = GoodSave();
    const std::string original(good.begin(), good.end());
    WriteSave(good);
    UsePrivateData({{"dat\\vh_dat1\\common\\EFile.bin", std::vector<std::uint8_t>(65536, 0)}});
    private_keys_ = true;
    LoadEFile();  // the game reads its key file once a run, at start-up
    Start();
    KitSetLogFile(1);
    OpeningToTitleMenu();
    StartIsRefused([&] { EXPECT_EQ(Bytes("vornhal.sav"), original); }, "82_key_file_zeros_notice", kUnread,
                   "ゲームのデータが欠けているか壊れています。", "ゲームのデータを直すまで記録はできません。");
    Tap(kKeyUp);
    Tap(kKeyZ);
    NewGameToItsFirstSave(false);
    EXPECT_EQ(Bytes("vornhal.sav"), original) << "the save survives byte for byte";
    EXPECT_FALSE(fs::exists(root_ / "save" / "vornhal.sav.unreadable"));
    EXPECT_NE(Log().find("ゲームデータの不備です"), std::string::npos);
}

}  // namespace
}  // namespace scenario

// The settings record's layout and defaults, the settings file's round trip over file sizes, a damaged
// file, restoring defaults, and the text-line reader with its fallback lines.
#include "app/settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/action_input.h"
#include "app_test_support.h"
#include "tools/mkdata/dataset.h"

namespace {

// Reads a field of a packed record by value (gtest would bind a reference to an unaligned member).
template <class T>
T V(T value) {
    return value;
}

class Settings : public ::testing::Test {
  protected:
    void SetUp() override {
        KitTestOptions options;
        options.game_folder = folder_.path().c_str();
        ASSERT_EQ(KitTestBegin(options), 0);
        std::memset(&settings_block, 0, sizeof(settings_block));
        std::memset(&key_config, 0, sizeof(key_config));
        settings_notice_pending = 0;
        settings_file_loaded = 0;
    }
    void TearDown() override { KitTestEnd(); }

    std::vector<unsigned char> FileBytes() { return app_test::ReadGameFile(kSettingsPath); }
    static std::vector<unsigned char> RecordBytes(const SettingsRecord& r) {
        const auto* p = reinterpret_cast<const unsigned char*>(&r);
        return std::vector<unsigned char>(p, p + sizeof(r));
    }
    void WriteSettings(const std::vector<unsigned char>& bytes) {
        KitCreateDirectory("save");
        app_test::WriteGameFile(kSettingsPath, bytes.data(), bytes.size());
    }
    app_test::TempFolder folder_;
};

std::uint32_t Le32(const std::vector<unsigned char>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

TEST_F(Settings, DefaultsAreWrittenByteForByteWhenThereIsNoFile) {
    LoadSettings();
    EXPECT_EQ(settings_file_loaded, 0);
    const std::vector<unsigned char> b = FileBytes();
    ASSERT_EQ(b.size(), 461u);
    const unsigned char head[13] = {0x00, 0x00, 0x70, 0x44, 0x00, 0x00, 0x34,
                                    0x44, 1,    30,   30,   3,    0};  // 960.0f, 720.0f
    for (int i = 0; i < 13; ++i) EXPECT_EQ(b[i], head[i]) << "byte " << i;
    EXPECT_EQ(b[13], 0xD0) << "action 0's key";
    EXPECT_EQ(b[27], 1) << "action 0's pad";
    EXPECT_EQ(b[55 + 12], 13) << "action 12's slot";
    EXPECT_EQ(Le32(b, 153), 0u);
    EXPECT_EQ(Le32(b, 157), 0xFFFFFFFFu) << "no avatar yet";
    EXPECT_EQ(Le32(b, 161), 0u);
    EXPECT_EQ(b[165], 0);
    EXPECT_EQ(Le32(b, 197), 10800u);
    for (std::size_t i = 201; i < 461; ++i) EXPECT_EQ(b[i], 0) << "byte " << i;
    EXPECT_EQ(RecordBytes(settings_defaults), b);
}

// A record with every field inside its range and non-zero reserved bytes.
SettingsRecord ValidRecord() {
    SettingsRecord r;
    auto* p = reinterpret_cast<unsigned char*>(&r);
    for (std::size_t i = 0; i < sizeof(r); ++i) p[i] = static_cast<unsigned char>(i * 7 + 1);
    r.window_width = 1200.0f;
    r.window_height = 900.0f;
    r.windowed = 0;
    r.bgm_volume_percent = 100;
    r.se_volume_percent = 0;
    r.message_speed = 6;
    r.skip_battle_animation = 1;
    KeyConfig default_keys;
    SetDefaultKeyConfig(&default_keys);
    std::memcpy(r.keys.key_code, default_keys.key_code, sizeof(r.keys.key_code));
    for (int a = 0; a < kActionCount; ++a) {
        r.keys.pad[a] = static_cast<std::uint16_t>(a % 17);
        r.keys.slot[a] = static_cast<std::uint8_t>(31 - a);
    }
    r.net_rule = 2;
    r.net_avatar = 31;
    r.net_title_index = 44;
    std::memcpy(r.net_name, "\x83\x5C\x83\x74\x83\x42\x00",
                7);  // a name; bytes after its end stay as they were
    r.net_port = 65535;
    r.net_bgm = 14;
    r.net_show_nicknames = 1;
    r.profile_companion = 2;
    r.window_lock = 1;
    r.half_drawing = 1;
    r.net_team = 5;
    r.net_save_replays = 1;
    r.net_no_statistics = 1;
    return r;
}

// A file of another size (a good record with bytes after it, another version's) or one that does not
// read is not taken: it is kept under another name, never one already kept, before the defaults are
// written, and the title is asked to tell the player.
TEST_F(Settings, FileOfTheRightSizeIsKeptWholeAndOthersAreKeptAsideAndReplacedByDefaults) {
    const std::vector<unsigned char> valid = RecordBytes(ValidRecord());
    struct Row {
        const char* name;
        std::vector<unsigned char> bytes;
        bool present, loaded;
        const char* kept_as;  // null: nothing is moved aside
    };
    std::vector<Row> rows = {
        {"no file", {}, false, false, nullptr},
        {"460 bytes", std::vector<unsigned char>(valid.begin(), valid.end() - 1), true, false,
         "save\\vornhal.cnf.old"},
        {"461 bytes", valid, true, true, nullptr},
        {"462 bytes", valid, true, false, "save\\vornhal.cnf.old2"},
    };
    rows[3].bytes.push_back(0x42);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::remove((folder_.path() + "/save/vornhal.cnf").c_str());
        if (row.present) WriteSettings(row.bytes);
        LoadSettings();
        EXPECT_EQ(settings_file_loaded, row.loaded ? 1 : 0);
        const std::vector<unsigned char> now = FileBytes();
        ASSERT_EQ(now.size(), 461u) << "the file is always rewritten as one record";
        EXPECT_EQ(now, row.loaded ? valid : RecordBytes(settings_defaults));
        EXPECT_EQ(RecordBytes(settings_block), now);
        EXPECT_EQ(settings_notice_pending, row.kept_as ? 1 : 0);
        EXPECT_EQ(settings_kept_as, row.kept_as ? row.kept_as : "");
        if (row.kept_as) {
            EXPECT_EQ(app_test::ReadGameFile(row.kept_as), row.bytes) << "kept byte for byte";
        }
        SettingsNoticeTold();  // as the title does, before the next start
    }
    EXPECT_EQ(app_test::ReadGameFile("save\\vornhal.cnf.old"), rows[1].bytes) << "the first kept file stays";
    EXPECT_FALSE(app_test::GameFileExists("save\\vornhal.cnf.tmp")) << "no temporary file is left behind";

    // A folder in the file's place does not read: it is moved aside with what it holds.
    std::remove((folder_.path() + "/save/vornhal.cnf").c_str());
    KitCreateDirectory("save\\vornhal.cnf");
    app_test::WriteGameFile("save\\vornhal.cnf\\inside", "own", 3);
    LoadSettings();
    EXPECT_EQ(settings_kept_as, "save\\vornhal.cnf.old3");
    EXPECT_EQ(app_test::ReadGameFile("save\\vornhal.cnf.old3\\inside").size(), 3u);
    EXPECT_EQ(FileBytes(), RecordBytes(settings_defaults));
}

// A run that ends before the title has told the player (closed in the opening, or by a start-up error
// box) leaves the telling to the next start: a kept file not yet told of is told then, once.
TEST_F(Settings, AKeptFileTheTitleNeverToldOfIsToldAtTheNextStart) {
    const std::vector<unsigned char> short_file(460, 0x33);
    WriteSettings(short_file);
    LoadSettings();
    ASSERT_EQ(settings_notice_pending, 1);
    ASSERT_EQ(settings_kept_as, "save\\vornhal.cnf.old");
    // The game ends here, before the title; the next start reads the defaults it wrote.
    settings_notice_pending = 0;
    settings_kept_as.clear();
    LoadSettings();
    EXPECT_EQ(settings_file_loaded, 1);
    EXPECT_EQ(settings_notice_pending, 1) << "not told yet";
    EXPECT_EQ(settings_kept_as, "save\\vornhal.cnf.old");
    SettingsNoticeTold();
    EXPECT_EQ(settings_notice_pending, 0);
    LoadSettings();
    EXPECT_EQ(settings_notice_pending, 0) << "told once";
    EXPECT_EQ(settings_kept_as, "");
    EXPECT_EQ(app_test::ReadGameFile("save\\vornhal.cnf.old"), short_file) << "the kept file stays";

    // Of two kept files, each is told at a start of its own; a kept file the player removed is not.
    WriteSettings(short_file);
    LoadSettings();
    ASSERT_EQ(settings_kept_as, "save\\vornhal.cnf.old2");
    WriteSettings(short_file);
    LoadSettings();
    ASSERT_EQ(settings_kept_as, "save\\vornhal.cnf.old3");
    std::remove((folder_.path() + "/save/vornhal.cnf.old3").c_str());
    LoadSettings();
    EXPECT_EQ(settings_kept_as, "save\\vornhal.cnf.old2");
    SettingsNoticeTold();
    LoadSettings();
    EXPECT_EQ(settings_notice_pending, 0);
    EXPECT_EQ(settings_kept_as, "");
}

// With no free name to keep a file the game did not take under, the file is never written over: not at
// start-up, not when the settings are saved. Once a name is free, the next save keeps it there first.
TEST_F(Settings, AFileThatCannotBeKeptAsideIsNeverWrittenOver) {
    KitCreateDirectory("save");
    for (int n = 1; n < 1000; ++n) {
        const std::string kept = std::string("save\\vornhal.cnf.old") + (n == 1 ? "" : std::to_string(n));
        app_test::WriteGameFile(kept.c_str(), "k", 1);
    }
    const std::vector<unsigned char> damaged(460, 0x5A);
    WriteSettings(damaged);
    LoadSettings();
    EXPECT_EQ(FileBytes(), damaged) << "start-up wrote over it";
    EXPECT_EQ(settings_notice_pending, 1);
    EXPECT_EQ(settings_kept_as, "") << "the title says it could not be moved";
    EXPECT_EQ(settings_block.message_speed, 3) << "the defaults are in use";
    settings_block.message_speed = 6;
    EXPECT_EQ(SaveSettings(), -1);
    EXPECT_EQ(FileBytes(), damaged) << "a save wrote over it";

    std::remove((folder_.path() + "/save/vornhal.cnf.old7").c_str());
    EXPECT_EQ(SaveSettings(), 0);
    EXPECT_EQ(app_test::ReadGameFile("save\\vornhal.cnf.old7"), damaged);
    EXPECT_EQ(FileBytes(), RecordBytes(settings_block));
    EXPECT_EQ(app_test::ReadGameFile("save\\vornhal.cnf.old8"), std::vector<unsigned char>{'k'});
}

TEST_F(Settings, DamagedFileLoadsWithEveryIndexBackInRangeAndEveryOtherValueAsStored) {
    WriteSettings(std::vector<unsigned char>(461, 0xFF));
    LoadSettings();
    EXPECT_EQ(settings_file_loaded, 1);
    const SettingsRecord& r = settings_block;
    // Indexes and sizes are put back into range.
    EXPECT_EQ(V(r.window_width), 960.0f) << "a NaN window size falls back to the default";
    EXPECT_EQ(V(r.window_height), 720.0f);
    KeyConfig default_keys;
    SetDefaultKeyConfig(&default_keys);
    for (int a = 0; a < kActionCount; ++a) {
        EXPECT_EQ(V(r.keys.key_code[a]), default_keys.key_code[a]) << "the keyboard keys are the defaults";
        EXPECT_LE(V(r.keys.pad[a]), 16);
        EXPECT_LT(V(r.keys.slot[a]), 32);
    }
    EXPECT_EQ(V(r.net_avatar), -1) << "0xFFFFFFFF is the valid 'none'";
    EXPECT_EQ(V(r.net_title_index), 0);
    EXPECT_EQ(V(r.net_name[31]), 0) << "the name is terminated";
    EXPECT_EQ(V(r.net_bgm), 0);
    EXPECT_EQ(V(r.net_team), 0);
    // Everything else is kept as the file holds it.
    const std::uint8_t kept_bytes[] = {r.windowed,          r.bgm_volume_percent, r.se_volume_percent,
                                       r.message_speed,     r.skip_battle_animation, r.net_show_nicknames,
                                       r.profile_companion, r.window_lock,        r.half_drawing,
                                       r.net_save_replays,  r.net_no_statistics};
    for (std::uint8_t b : kept_bytes) EXPECT_EQ(b, 0xFF);
    EXPECT_EQ(V(r.net_rule), -1);
    EXPECT_EQ(V(r.net_port), -1);
    for (int i = 0; i < 249; ++i) EXPECT_EQ(V(r.reserved[i]), 0xFF) << "reserved bytes are kept";
    for (int i = 0; i < 84; ++i) EXPECT_EQ(V(r.keys.reserved[i]), 0xFF);
    // The mended record is what is written back; the file as it was is kept, and the player is told.
    EXPECT_EQ(FileBytes(), RecordBytes(settings_block));
    EXPECT_EQ(app_test::ReadGameFile("save\\vornhal.cnf.old"), std::vector<unsigned char>(461, 0xFF));
    EXPECT_EQ(settings_notice_pending, 1);

    // One value at a time: only the index and size fields are mended.
    struct Row {
        const char* name;
        void (*spoil)(SettingsRecord&);
        int mended;
    } rows[] = {
        {"message speed 2", [](SettingsRecord& x) { x.message_speed = 2; }, 0},
        {"half drawing 2", [](SettingsRecord& x) { x.half_drawing = 2; }, 0},
        {"music volume 150", [](SettingsRecord& x) { x.bgm_volume_percent = 150; }, 0},
        {"port 70000", [](SettingsRecord& x) { x.net_port = 70000; }, 0},
        {"avatar 32", [](SettingsRecord& x) { x.net_avatar = 32; }, 1},
        {"title 45", [](SettingsRecord& x) { x.net_title_index = 45; }, 1},
        {"network music 15", [](SettingsRecord& x) { x.net_bgm = 15; }, 1},
        {"team 6", [](SettingsRecord& x) { x.net_team = 6; }, 1},
        {"pad 17", [](SettingsRecord& x) { x.keys.pad[3] = 17; }, 1},
        {"confirm on '.'", [](SettingsRecord& x) { x.keys.key_code[5] = 0x34; }, 1},
    };
    for (const Row& row : rows) {
        SettingsRecord x = ValidRecord();
        row.spoil(x);
        const SettingsRecord before = x;
        EXPECT_EQ(MendSettingsRecord(&x), row.mended) << row.name;
        if (row.mended == 0) {
            EXPECT_EQ(RecordBytes(x), RecordBytes(before)) << row.name;
        }
    }

    // Window sizes: huge, negative, infinite and zero fall back; an ordinary size is kept.
    const float sizes[][2] = {{1e30f, 720.0f}, {-960.0f, 720.0f}, {INFINITY, 720.0f}, {960.0f, 0.0f}};
    for (const auto& s : sizes) {
        SettingsRecord w = ValidRecord();
        w.window_width = s[0];
        w.window_height = s[1];
        EXPECT_EQ(MendSettingsRecord(&w), 1);
        EXPECT_EQ(V(w.window_width), 960.0f);
        EXPECT_EQ(V(w.window_height), 720.0f);
    }
    SettingsRecord fine = ValidRecord();
    EXPECT_EQ(MendSettingsRecord(&fine), 0) << "a valid record is left alone";
}

// tests/data/fixtures/vornhal.cnf, made once and checked in: the record's layout is the file format, and
// a moved field makes every player's settings read wrong.
TEST_F(Settings, TheFixedSettingsFileReadsWithEveryFieldAndIsWrittenBackAsItWas) {
    const std::string path = std::string(VORNHAL_SOURCE_DIR) + "/tests/data/fixtures/vornhal.cnf";
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> fixed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(fixed.size(), 461u);
    EXPECT_EQ(std::vector<unsigned char>(fixed.begin(), fixed.begin() + 13),
              (std::vector<unsigned char>{0x00, 0x00, 0x96, 0x44, 0x00, 0x00, 0x61, 0x44, 0, 80, 40, 1, 1}));
    WriteSettings(fixed);
    LoadSettings();
    EXPECT_EQ(settings_file_loaded, 1);
    const SettingsRecord& r = settings_block;
    EXPECT_EQ(V(r.window_width), 1200.0f);
    EXPECT_EQ(V(r.window_height), 900.0f);
    EXPECT_EQ(V(r.windowed), 0);
    EXPECT_EQ(V(r.bgm_volume_percent), 80);
    EXPECT_EQ(V(r.se_volume_percent), 40);
    EXPECT_EQ(V(r.message_speed), 1);
    EXPECT_EQ(V(r.skip_battle_animation), 1);
    // The keyboard keys are the defaults (the game never moves them; another code is mended).
    const unsigned char keys[14] = {0xD0, 0xCB, 0xCD, 0xC8, 0x1F, 0x2C, 0x2D, 0x2E, 0x1E, 0x20, 0x10, 0x12, 0x39, 0x2A};
    for (int a = 0; a < kActionCount; ++a) {
        EXPECT_EQ(V(r.keys.key_code[a]), keys[a]) << a;
        EXPECT_EQ(V(r.keys.pad[a]), a % 4 + 1) << a;
        EXPECT_EQ(V(r.keys.slot[a]), a + 4) << a;
    }
    for (int i = 0; i < 84; ++i) EXPECT_EQ(V(r.keys.reserved[i]), i);
    EXPECT_EQ(V(r.net_rule), 2);
    EXPECT_EQ(V(r.net_avatar), 7);
    EXPECT_EQ(V(r.net_title_index), 12);
    EXPECT_STREQ(r.net_name, "\x83\x5C\x83\x74\x83\x42");  // ソフィ
    EXPECT_EQ(V(r.net_port), 10801);
    EXPECT_EQ(V(r.net_bgm), 3);
    EXPECT_EQ(V(r.net_show_nicknames), 1);
    EXPECT_EQ(V(r.profile_companion), 2);
    EXPECT_EQ(V(r.window_lock), 1);
    EXPECT_EQ(V(r.half_drawing), 1);
    EXPECT_EQ(V(r.net_team), 4);
    EXPECT_EQ(V(r.net_save_replays), 1);
    EXPECT_EQ(V(r.net_no_statistics), 0);
    for (int i = 0; i < 249; ++i) EXPECT_EQ(V(r.reserved[i]), static_cast<std::uint8_t>(i * 3)) << i;
    EXPECT_EQ(FileBytes(), fixed) << "a valid file is written back unchanged";
    EXPECT_EQ(settings_notice_pending, 0);
    EXPECT_FALSE(app_test::GameFileExists("save\\vornhal.cnf.old")) << "nothing to keep aside";
    std::remove((folder_.path() + "/save/vornhal.cnf").c_str());
    EXPECT_EQ(SaveSettings(), 0);
    EXPECT_EQ(FileBytes(), fixed) << "the writer gives the same bytes";
}

TEST_F(Settings, RestoringDefaultsChangesOnlyTheSevenScreenBytes) {
    LoadSettings();
    settings_block = ValidRecord();
    const std::vector<unsigned char> before = RecordBytes(settings_block);
    RestoreDefaultSettings();
    const std::vector<unsigned char> after = RecordBytes(settings_block);
    const std::vector<unsigned char> defaults = RecordBytes(settings_defaults);
    for (std::size_t i = 0; i < 461; ++i) {
        const bool restored = i == 9 || i == 10 || i == 11 || i == 12 || i == 206 || i == 207 || i == 208;
        EXPECT_EQ(after[i], restored ? defaults[i] : before[i]) << "byte " << i;
    }
}

TEST_F(Settings, SavingWritesTheRecordAndMarksTheFileLoaded) {
    LoadSettings();
    settings_block.message_speed = 1;
    EXPECT_EQ(SaveSettings(), 0);
    EXPECT_EQ(settings_file_loaded, 1);
    EXPECT_EQ(FileBytes(), RecordBytes(settings_block));
}

TEST_F(Settings, AFailedSaveIsReported) {
    app_test::WriteGameFile("save", "x", 1);  // a file where the folder should be
    LoadSettings();
    EXPECT_EQ(settings_file_loaded, 0);
    EXPECT_EQ(settings_block.message_speed, 3) << "the defaults are in use";
    EXPECT_EQ(SaveSettings(), -1) << "a save that could not be written says so";
    EXPECT_EQ(settings_file_loaded, 1);
}

TEST_F(Settings, TextLinesFallBackToNumberedKeys) {
    TextLines lines;
    LoadTextLines("message", 3, "NoSuchFile.txt", "dat\\vh_dat1\\common\\message", &lines);
    EXPECT_STREQ(GetTextLine(0, lines), "message000");
    EXPECT_STREQ(GetTextLine(2, lines), "message002");
    EXPECT_EQ(GetTextLine(3, lines), nullptr);
    EXPECT_EQ(GetTextLine(-1, lines), nullptr);
    FreeTextLines(&lines);
    EXPECT_EQ(GetTextLine(0, lines), nullptr);
}

void MakeMessageFolder() {
    for (const char* folder :
         {"dat", "dat\\vh_dat1", "dat\\vh_dat1\\common", "dat\\vh_dat1\\common\\message"})
        KitCreateDirectory(folder);
}

TEST_F(Settings, TextLinesReadLinesAndNumberTheEmptyOnes) {
    MakeMessageFolder();
    const char text[] = "a\r\n\r\nc\r\n";
    app_test::WriteGameFile("dat\\vh_dat1\\common\\message\\Lines.txt", text, sizeof(text) - 1);
    TextLines lines;
    LoadTextLines("message", 5, "Lines.txt", "dat\\vh_dat1\\common\\message", &lines);
    const char* expected[] = {"a", "message001", "c", "message003", "message004"};
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(GetTextLine(i, lines), expected[i]) << "line " << i;
    EXPECT_EQ(GetTextLine(5, lines), nullptr);
    FreeTextLines(&lines);
}

TEST_F(Settings, HelpTextsComeFromTheSampleDataAndLongLinesAreCutOnACharacter) {
    MakeMessageFolder();
    mkdata::DataSet set;
    mkdata::AddShellFiles(set);
    const auto& files = set.Files();
    const auto it = files.find("dat\\vh_dat1\\common\\message\\ConfigMessage.txt");
    ASSERT_NE(it, files.end());
    app_test::WriteGameFile(it->first.c_str(), it->second.data(), it->second.size());
    LoadSettings();
    const std::string sample(it->second.begin(), it->second.end());
    std::size_t at = 0;
    for (int i = 0; i < kHelpLineCount; ++i) {
        const std::size_t end = sample.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        EXPECT_EQ(std::string(config_help_lines[i]), sample.substr(at, end - at)) << "help line " << i;
        EXPECT_LE(std::strlen(config_help_lines[i]), 52u);
        at = end + 2;
    }

    // 30 full-width characters are 60 bytes: the help line keeps 26 of them, never half of one;
    // after one half-width byte it keeps the byte and 25 characters.
    std::string long_lines;
    for (int i = 0; i < 30; ++i) long_lines += "あ";
    long_lines += "\r\nx";
    for (int i = 0; i < 30; ++i) long_lines += "い";
    long_lines += "\r\n";
    app_test::WriteGameFile(it->first.c_str(), long_lines.data(), long_lines.size());
    LoadSettings();
    EXPECT_EQ(std::strlen(config_help_lines[0]), 52u);
    EXPECT_EQ(std::strlen(config_help_lines[1]), 51u);
    EXPECT_EQ(config_help_lines[1][0], 'x');
    EXPECT_STREQ(config_help_lines[2], "message002");
}

TEST(SampleData, HelpTextsAreServedFromThePackedArchive) {
    KitTestOptions options;
    options.game_folder = VORNHAL_TEST_BUILD_DIR;  // read only: the built data set
    ASSERT_EQ(KitTestBegin(options), 0);
    TextLines lines;
    LoadTextLines("message", kHelpLineCount, "ConfigMessage.txt", "dat\\vh_dat1\\common\\message", &lines);
    EXPECT_STREQ(GetTextLine(0, lines), "ＢＧＭの音量を調整します。");
    for (int i = 0; i < kHelpLineCount; ++i) {
        EXPECT_NE(std::string(GetTextLine(i, lines)).rfind("message", 0), 0u)
            << "line " << i << " is in the file";
        EXPECT_LE(std::strlen(GetTextLine(i, lines)), 52u);
    }
    KitTestEnd();
}

}  // namespace

// The doll book and the companion choice: the list by book number, the cursor keys and the scroll, the
// companion's start position, confirm and cancel, the scroll mark, the captions file and the rows drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/asset_queue.h"
#include "app/scenes.h"
#include "data/data_tables.h"
#include "data/doll_services.h"
#include "data/player_state.h"
#include "data/text_tables.h"
#include "menus/doll_book.h"
#include "menus/menu_scenes.h"
#include "tests/menus/menu_fixture.h"

namespace {

using namespace menu_test;

// D is the key the book takes as page down: from position 0 of 19 it moves the cursor by ten, and
// near the end it moves only as far as the last position.
constexpr int kKeyPageDown = kKeyD;  // action 9
constexpr int kKeyPageUp = kKeyA;    // action 8

// Tests rewrite the species records' book numbers, which other tests share, so SetUp saves all 512
// and TearDown writes them back; book state, images, icons and sprite flags are also cleared so
// nothing from an earlier test is left.
class DollBookTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // The sample's numbers must come back after each test, because
        // EverySpeciesInTheSampleBookHasACaptionOfItsOwn counts the species that the sample itself
        // numbers.
        for (int i = 0; i < 512; ++i) saved_numbers_[i] = static_cast<std::uint16_t>(Number(i));
        doll_book = DollBookState{};
        doll_book_images = DollBookImages{};
        std::memset(DollIcons, 0, sizeof(DollIcons));
        std::memset(DollSprites, 0, sizeof(DollSprites));
        std::memset(sprite_in_use, 0, sizeof(sprite_in_use));
        std::memset(sprite_release_pending, 0, sizeof(sprite_release_pending));
    }
    void TearDown() override {
        for (int i = 0; i < 512; ++i) SetNumber(i, saved_numbers_[i]);
        MenuTest::TearDown();
    }
    // A book number of 0 means the species is not in the book; the caption test skips those
    // species.
    static int Number(int species) { return GetSpeciesRecord(static_cast<std::uint16_t>(species))->book_number; }
    static void SetNumber(int species, int number) {
        GetSpeciesRecord(static_cast<std::uint16_t>(species))->book_number = static_cast<std::uint16_t>(number);
    }
    // Only these species have book numbers.
    static void Numbers(const std::vector<std::pair<int, int>>& species_numbers) {
        // Every number is cleared first, so only the listed species end up in the book.
        for (int i = 0; i < 512; ++i) SetNumber(i, 0);
        for (auto [species, number] : species_numbers) SetNumber(species, number);
    }
    // Species 1..count numbered 1..count.
    static void NumberedSpecies(int count) {
        std::vector<std::pair<int, int>> list;
        for (int i = 1; i <= count; ++i) list.push_back({i, i});
        Numbers(list);
    }
    // Opens from the field, makes the book the current scene, and runs up to 40 frames until it
    // reaches its main state; the opening's sounds are thrown away so a test sees only the sounds
    // of its own keys.
    void OpenBook(int mode) {
        OpenDollBook(static_cast<std::uint8_t>(mode), SceneField);
        scene_id = SceneDollBook;
        for (int i = 0; i < 40 && doll_book.state != kBookMain; ++i) Frame();
        ASSERT_EQ(doll_book.state, kBookMain);
        TakeSounds();
    }
    // The 60-frame cap ends the loop even if the book never leaves; the count returned is the
    // number of frames run.
    int RunUntilBookLeft() {
        int n = 0;
        while (scene_id == SceneDollBook && n < 60) {
            Frame();
            ++n;
        }
        return n;
    }

    std::uint16_t saved_numbers_[512];
};

// A position is the book number minus one, and the count is the number of numbered species, not
// the highest number; with numbers 1, 2 and 4 the count is 3 but position 2 is empty (species 0)
// and species 4 sits at position 3.
TEST_F(DollBookTest, ListHasOnePositionPerNumberedSpecies) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> numbers;  // species, book number
        int mode;
        std::vector<int> registered;
        int count;
        std::vector<int> species;  // positions 0..
        std::vector<int> seen;
    };
    const Case cases[] = {
        {"numbers in order, one registered", {{5, 1}, {9, 2}, {4, 3}}, 0, {9}, 3, {5, 9, 4, 0}, {0, 1, 0, 0}},
        {"a gap leaves position 2 empty", {{5, 1}, {9, 2}, {4, 4}}, 0, {4, 5}, 3, {5, 9, 0, 4}, {1, 0, 0, 1}},
        {"the companion choice shows everything", {{5, 1}, {9, 2}, {4, 3}}, 1, {}, 3, {5, 9, 4, 0}, {1, 1, 1, 0}},
        {"nothing numbered", {}, 0, {1}, 0, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Numbers(c.numbers);
        // Registrations are cleared so that only the case's own species count as seen in mode 0.
        std::memset(player_state.doll_book, 0, sizeof(player_state.doll_book));
        for (int s : c.registered) RegisterDollBook(s, 1);
        // The mode is set directly so BuildDollBookList runs without opening the scene; in mode 1
        // every listed species counts as seen.
        doll_book.book_mode = static_cast<std::uint8_t>(c.mode);
        BuildDollBookList();
        EXPECT_EQ(doll_book.book_count, c.count);
        for (std::size_t p = 0; p < c.species.size(); ++p) {
            EXPECT_EQ(doll_book.book_species[p], c.species[p]) << "position " << p;
            EXPECT_EQ(doll_book.book_seen[p], c.seen[p]) << "position " << p;
        }
    }
}

// With 19 positions and 7 rows, for example, a page down from 0 lands on 10 with the top at 5, and
// page up from 15 with the top at 10 lands on 5 with the top at 5; a key that cannot move plays
// nothing.
TEST_F(DollBookTest, CursorKeysMoveTheCursorAndTheTop) {
    struct Case {
        const char* name;
        int cursor, top;
        int key;
        int cursor_after, top_after;
        bool sound;
    };
    // 19 positions, 7 rows.
    const Case cases[] = {
        {"Down on the last position", 18, 12, kDown, 18, 12, false},
        {"Up on the first position", 0, 0, kUp, 0, 0, false},
        {"Down moves the top once the cursor reaches the last row", 5, 0, kDown, 6, 1, true},
        {"Down inside the page", 2, 0, kDown, 3, 0, true},
        {"Up above the top moves the top", 4, 4, kUp, 3, 3, true},
        {"page down on the second-last position moves by one", 17, 12, kKeyPageDown, 18, 13, true},
        {"page down by ten brings the top along", 0, 0, kKeyPageDown, 10, 5, true},
        {"page down on the last position", 18, 12, kKeyPageDown, 18, 12, false},
        {"page up on position 3 goes to 0", 3, 3, kKeyPageUp, 0, 0, true},
        {"page up by ten", 15, 10, kKeyPageUp, 5, 5, true},
    };
    NumberedSpecies(19);
    OpenBook(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doll_book.book_cursor = c.cursor;
        doll_book.book_top = c.top;
        Press(c.key);
        EXPECT_EQ(doll_book.book_cursor, c.cursor_after);
        EXPECT_EQ(doll_book.book_top, c.top_after);
        const std::vector<int> sounds = TakeSounds();
        // Only sound 2 counts as the move sound; when no move is expected, the next check also
        // rules out any other sound.
        EXPECT_EQ(sounds == std::vector<int>{2}, c.sound);
        if (!c.sound) {
            EXPECT_TRUE(sounds.empty());
        }
    }
}

// Holding Up moves the cursor on the first frame, then waits until frame 25 and repeats every 8
// frames (25, 33, 41), so four moves take it from 18 to 14.
TEST_F(DollBookTest, HeldUpRepeatsFromFrame25EveryEighthFrame) {
    NumberedSpecies(19);
    OpenBook(0);
    doll_book.book_cursor = 18;
    doll_book.book_top = 12;
    std::vector<int> moved_at;
    for (int frame = 1; frame <= 41; ++frame) {
        const int before = doll_book.book_cursor;
        Frame({kUp});
        if (doll_book.book_cursor != before) moved_at.push_back(frame);
    }
    EXPECT_EQ(moved_at, (std::vector<int>{1, 25, 33, 41}));
    EXPECT_EQ(doll_book.book_cursor, 14);
}

// Species 4 has book number 4, so the choice opens at position 3; this mode shows 8 rows. Down
// gives sound 2 and Confirm sound 3, and the species at position 4, which is 5, becomes the
// companion once the scene is back in the field.
TEST_F(DollBookTest, CompanionChoiceOpensOnTheCompanionAndConfirmWritesTheCursorsSpecies) {
    NumberedSpecies(10);
    player_state.companion_species = 4;
    OpenBook(1);
    EXPECT_EQ(doll_book.book_cursor, 3);
    EXPECT_EQ(doll_book.visible_rows, 8);
    Press(kDown);
    Press(kConfirm);
    EXPECT_EQ(TakeSounds(), (std::vector<int>{2, 3}));
    RunUntilBookLeft();
    EXPECT_EQ(scene_id, SceneField);
    EXPECT_EQ(int{player_state.companion_species}, 5);
}

// Cancel plays sound 4 and leaves the companion at 0, not at the species it had.
TEST_F(DollBookTest, CancellingTheCompanionChoiceClearsTheCompanion) {
    NumberedSpecies(10);
    player_state.companion_species = 4;
    OpenBook(1);
    Press(kCancel);
    EXPECT_EQ(TakeSounds(), std::vector<int>{4});
    RunUntilBookLeft();
    EXPECT_EQ(scene_id, SceneField);
    EXPECT_EQ(int{player_state.companion_species}, 0);
}

// No companion, an unnumbered species (7) and a species past the 512 records (600) all open at
// position 0 with the top at 0; the cursor is set to 5 first to show that it is reset, not kept.
TEST_F(DollBookTest, CompanionWithoutABookNumberStartsOnTheFirstPosition) {
    NumberedSpecies(10);
    SetNumber(7, 0);
    for (int companion : {0, 7, 600}) {
        SCOPED_TRACE(companion);
        player_state.companion_species = static_cast<std::uint16_t>(companion);
        doll_book.book_cursor = 5;
        OpenBook(1);
        EXPECT_EQ(doll_book.book_cursor, 0);
        EXPECT_EQ(doll_book.book_top, 0);
    }
}

// Reopening the same mode keeps the cursor at 10 with the top at 10. The companion choice starts
// on its companion (species 2 at position 1), and the doll book opened after it starts again at 0.
TEST_F(DollBookTest, SwitchingModesStartsAtZeroAndTheSameModeKeepsItsPosition) {
    NumberedSpecies(19);
    OpenBook(0);
    Press(kKeyPageDown);
    EXPECT_EQ(doll_book.book_cursor, 10);
    Press(kCancel);
    RunUntilBookLeft();
    OpenBook(0);
    EXPECT_EQ(doll_book.book_cursor, 10) << "the doll book again";
    EXPECT_EQ(doll_book.book_top, 10);
    Press(kCancel);
    RunUntilBookLeft();
    player_state.companion_species = 2;
    OpenBook(1);
    EXPECT_EQ(doll_book.book_cursor, 1);
    Press(kCancel);
    RunUntilBookLeft();
    OpenBook(0);
    EXPECT_EQ(doll_book.book_cursor, 0) << "back from the companion choice";
}

// In mode 0, Confirm plays nothing and changes nothing. In an empty companion list, Confirm and
// Down do nothing either, and the companion stays 3.
TEST_F(DollBookTest, ConfirmDoesNothingInTheDollBookNorInAnEmptyList) {
    NumberedSpecies(5);
    player_state.companion_species = 3;
    OpenBook(0);
    Press(kConfirm);
    EXPECT_TRUE(TakeSounds().empty());
    EXPECT_EQ(doll_book.state, kBookMain);
    EXPECT_EQ(int{player_state.companion_species}, 3);

    Numbers({});
    doll_book.book_cursor = 0;
    OpenBook(1);
    EXPECT_EQ(doll_book.book_count, 0);
    Press(kConfirm);
    Press(kDown);
    EXPECT_TRUE(TakeSounds().empty());
    EXPECT_EQ(doll_book.state, kBookMain);
    EXPECT_EQ(int{player_state.companion_species}, 3);
}

// The mark's y is 76 plus twice cursor times span divided by (count - 1), with a span of 206 in
// mode 0 and 224 in mode 1; for example 9 of 19 in mode 0 gives 9 * 206 / 18 = 103 and y = 282.
// One position or none keeps it at 76.
TEST_F(DollBookTest, ScrollMarkFollowsTheCursorAndStaysUpWithOnePosition) {
    struct Case {
        int mode, count, cursor, y;
    };
    const Case cases[] = {
        {0, 19, 0, 76},  {0, 19, 18, 2 * 206 + 76}, {0, 19, 9, 2 * (9 * 206 / 18) + 76},
        {1, 19, 9, 2 * (9 * 224 / 18) + 76}, {0, 1, 0, 76}, {1, 0, 0, 76},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " count " << c.count << " cursor " << c.cursor);
        doll_book.book_mode = static_cast<std::uint8_t>(c.mode);
        doll_book.book_count = c.count;
        doll_book.book_cursor = c.cursor;
        EXPECT_EQ(DollBookScrollMarkY(), c.y);
    }
}

// With 3 species and more rows than that, the top stays 0 after Down, Up and page down; the cursor
// is set before opening so the book starts partway down.
TEST_F(DollBookTest, FewerSpeciesThanRowsKeepTheTopAtZero) {
    NumberedSpecies(3);
    doll_book.book_cursor = 2;
    OpenBook(0);
    EXPECT_EQ(doll_book.book_top, 0);
    Press(kDown);
    Press(kUp);
    Press(kKeyPageDown);
    EXPECT_EQ(doll_book.book_top, 0);
}

// Species 1 is registered and shows its name and its icon once; species 2 and 3 show "？？？". The
// loop loads the common graphics, capped at 40 frames, because the icons come with them.
TEST_F(DollBookTest, RowsShowSeenDollsAndHideTheOthers) {
    NumberedSpecies(3);
    LoadDollCaptions();
    std::memset(player_state.doll_book, 0, sizeof(player_state.doll_book));
    RegisterDollBook(1, 0);
    for (int i = 0; i < 40; ++i) {  // the icons come with the common images
        QueueCommonGraphics();
        EndFrame();
        if (CountPendingLoads() == 0) break;
    }
    ASSERT_GT(GetDollIcon(1), 0);
    OpenBook(0);
    // Throws away the draws recorded so far, so the counts below come from one frame only.
    KitRecorderTake();
    Frame();
    std::vector<std::string> texts;
    int icon_draws = 0;
    for (const KitDrawRecord& r : KitRecorderTake()) {
        if (r.op == KitOp::Text) texts.push_back(r.text);
        if (r.handle != 0 && r.handle == GetDollIcon(1)) ++icon_draws;
    }
    auto count = [&](const std::string& t) { return std::count(texts.begin(), texts.end(), t); };
    EXPECT_EQ(count("？？？"), 2);
    EXPECT_EQ(count(GetSpeciesRecord(1)->name), 1);
    EXPECT_EQ(icon_draws, 1);
    // The sample caption's two lines, and the growth rate of curve 2 (80 + 10 x 2).
    EXPECT_EQ(count("森の案内役と呼ばれる人形。"), 1);
    EXPECT_EQ(count("手にした人の旅に寄りそう。"), 1);
    ASSERT_EQ(GetSpeciesRecord(1)->growth_curve, 2);
    EXPECT_EQ(count("ＣＯＳＴ:    １００"), 1);
    EXPECT_EQ(count("１ 種類"), 1);
}

// For each species the sample numbers, the caption must be non-empty and must not be its
// placeholder; species 7, for example, would give "doll007". At least 19 species must be listed.
TEST_F(DollBookTest, EverySpeciesInTheSampleBookHasACaptionOfItsOwn) {
    LoadDollCaptions();
    int listed = 0;
    for (int species = 1; species < 512; ++species) {
        if (Number(species) == 0) continue;
        ++listed;
        char placeholder[16];
        std::snprintf(placeholder, sizeof(placeholder), "doll%03d", species);
        const std::string caption = GetDollCaptions().caption[species];
        EXPECT_FALSE(caption.empty()) << "species " << species;
        EXPECT_NE(caption, placeholder) << "species " << species << " shows the placeholder";
    }
    EXPECT_GE(listed, 19) << "the sample book's species";
}

// Each cell lasts 14 frames over a 56-frame cycle: frames 0 to 13 show 8, 14 to 27 show 9, 28 to
// 41 show 10, 42 to 55 show 9, and frame 56 is back at 8.
TEST_F(DollBookTest, SpriteCyclesCells8_9_10_9Every14Frames) {
    const int cases[][2] = {{0, 8}, {13, 8}, {14, 9}, {28, 10}, {41, 10}, {42, 9}, {55, 9}, {56, 8}};
    for (const auto& c : cases) EXPECT_EQ(DollBookSpriteCell(c[0]), c[1]) << "frame " << c[0];
}

// Captions from loose files only.
class CaptionFileTest : public scene_test::ShellSceneTest {
protected:
    void SetUp() override { StartKit(false); }
};

// A line holds the species, a second column and then the caption; a literal backslash-n becomes a
// newline and later commas stay in the caption. A short line or an empty species or caption column
// keeps the dollNNN default, and with no file every caption is empty.
TEST_F(CaptionFileTest, EachLineGivesItsSpeciesCaption) {
    struct Case {
        const char* name;
        const char* file;  // nullptr: no file
        std::vector<std::pair<int, std::string>> expected;
    };
    const Case cases[] = {
        {"three columns with \\n give two lines", "0,a,one\\ntwo\r\n1,b,three\r\n",
         {{0, "one\ntwo"}, {1, "three"}, {2, "doll002"}, {511, "doll511"}}},
        {"a short line keeps its default, the next line is the next species", "0,a,zero\r\n1,b\r\n2,c,two,with comma\r\n",
         {{0, "zero"}, {1, "doll001"}, {2, "two,with comma"}, {3, "doll003"}}},
        {"empty columns keep the default", ",a,x\r\n1,,y\r\n2,c,\r\n3,d,z\r\n",
         {{0, "doll000"}, {1, "doll001"}, {2, "doll002"}, {3, "z"}}},
        {"no file leaves every caption empty", nullptr, {{0, ""}, {1, ""}, {511, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases run in order, so the last case has to remove the file that the earlier cases
        // wrote.
        if (c.file) WriteFile("dat\\vh_dat3\\doll\\DollCaption.csv", c.file);
        else std::filesystem::remove(Folder() + "/dat/vh_dat3/doll/DollCaption.csv");
        LoadDollCaptions();
        for (const auto& [species, text] : c.expected)
            EXPECT_EQ(GetDollCaptions().caption[species], text) << "species " << species;
    }
}

}  // namespace

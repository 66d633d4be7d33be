// The shared effect sheets: the exact load requests, loading each image once however often the load runs,
// the unload that keeps the note sheets, failed loads tried again, the own-image helpers, and the sample
// data's sheet sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/asset_queue.h"
#include "app/main_loop_state.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_registry.h"
#include "effects/core/skill_gr_sheets.h"
#include "kit/kit.h"
#include "tests/effects/effect_fixture.h"
#include "tools/mkdata/effect_sheets_gen.h"

namespace {

// One sheet's load request. The grid is the cell count, columns, rows, and cell width and height.
// Sheets with 0 cells are queued as plain images.
struct PartSheet {
    const char* file;
    int cells, columns, rows, w, h;  // cells 0: a single image
};

// The 84 sheets in load order, as the game defines them.
const PartSheet kPartSheets[] = {
    {"hisigata.png", 16, 5, 3, 18, 18},
    {"hosi.png", 16, 5, 3, 18, 18},
    {"kometubu.png", 16, 5, 3, 18, 18},
    {"kunai.png", 16, 5, 3, 18, 18},
    {"nijuu.png", 16, 5, 3, 18, 18},
    {"tyuudama.png", 16, 5, 3, 18, 18},
    {"uroko.png", 16, 5, 3, 18, 18},
    {"oodama.png", 16, 5, 3, 34, 34},
    {"oodama2.png", 16, 5, 3, 34, 34},
    {"fuda.png", 16, 5, 3, 18, 18},
    {"heart.png", 16, 5, 3, 26, 24},
    {"knife.png", 16, 5, 3, 16, 32},
    {"shot.png", 16, 5, 3, 18, 36},
    {"cutter.png", 16, 5, 3, 50, 50},
    {"yadan.png", 16, 5, 3, 16, 48},
    {"uzudan.png", 16, 5, 3, 61, 61},
    {"kazeuzudan.png", 16, 5, 3, 22, 66},
    {"hikariken.png", 15, 5, 3, 32, 50},
    {"maru.png", 12, 4, 3, 66, 66},
    {"en.png", 12, 4, 3, 66, 66},
    {"fazer.png", 16, 5, 3, 16, 32},
    {"petal.png", 16, 5, 3, 18, 18},
    {"spotlight.png", 4, 2, 2, 56, 24},
    {"moon.png", 16, 5, 3, 34, 34},
    {"beam.png", 16, 5, 3, 64, 16},
    {"beamEnd.png", 16, 5, 3, 64, 64},
    {"yari.png", 16, 5, 3, 32, 96},
    {"tyoudan.png", 16, 5, 3, 32, 32},
    {"note0.png", 16, 5, 3, 18, 18},
    {"note1.png", 16, 5, 3, 18, 18},
    {"note2.png", 16, 5, 3, 18, 18},
    {"note3.png", 16, 5, 3, 26, 24},
    {"mgc5.png", 16, 5, 3, 64, 64},
    {"mgc6.png", 16, 5, 3, 64, 64},
    {"mgc8.png", 16, 5, 3, 64, 64},
    {"laser.png", 16, 1, 15, 122, 10},
    {"kabe.png", 4, 2, 2, 56, 14},
    {"shockWave.png", 6, 2, 3, 144, 80},
    {"shockWave_2.png", 6, 2, 3, 144, 80},
    {"ironBall.png", 0, 0, 0, 0, 0},
    {"bale.png", 18, 3, 6, 64, 48},
    {"teppeki.png", 0, 0, 0, 0, 0},
    {"kemuridan.png", 4, 4, 1, 36, 36},
    {"kaminari.png", 3, 3, 1, 26, 48},
    {"kaminari_2.png", 3, 3, 1, 23, 82},
    {"kurokiri.png", 4, 4, 1, 80, 80},
    {"denki.png", 9, 3, 3, 32, 32},
    {"denki_dai.png", 9, 3, 3, 50, 50},
    {"suiteki.png", 10, 5, 2, 64, 50},
    {"doku.png", 10, 5, 2, 64, 50},
    {"hadoudan_1.png", 24, 6, 4, 48, 80},
    {"hadoudan_2.png", 24, 6, 4, 48, 96},
    {"hadoudan_3.png", 24, 6, 4, 64, 112},
    {"hinotama.png", 15, 3, 5, 32, 48},
    {"tatumaki.png", 3, 3, 1, 126, 142},
    {"kobusi.png", 2, 2, 1, 32, 64},
    {"kobusi_dai.png", 0, 0, 0, 0, 0},
    {"doroyukidama.png", 8, 4, 2, 32, 32},
    {"hekomi.png", 2, 1, 2, 96, 64},
    {"ironBall_dai.png", 0, 0, 0, 0, 0},
    {"touketu.png", 4, 4, 1, 130, 130},
    {"isibasira.png", 3, 3, 1, 32, 64},
    {"isibasira_dai.png", 3, 3, 1, 80, 96},
    {"tutikemuri.png", 0, 0, 0, 0, 0},
    {"funka.png", 7, 7, 1, 30, 90},
    {"funka_2.png", 7, 7, 1, 30, 90},
    {"funka_3.png", 7, 7, 1, 30, 90},
    {"jiware.png", 3, 1, 3, 94, 30},
    {"kizuato.png", 3, 3, 1, 43, 43},
    {"hanabira.png", 9, 3, 3, 22, 16},
    {"iwa_temae.png", 0, 0, 0, 0, 0},
    {"bakuhatsu_s.png", 6, 6, 1, 40, 42},
    {"kiran.png", 3, 3, 1, 19, 23},
    {"kyupin.png", 4, 1, 4, 58, 18},
    {"ekitaiShot.png", 8, 4, 2, 32, 32},
    {"eigan.png", 0, 0, 0, 0, 0},
    {"totsueigan.png", 3, 3, 1, 48, 64},
    {"ishi.png", 6, 3, 2, 32, 34},
    {"syuutyuusen.png", 6, 6, 1, 80, 80},
    {"syuutyuusen1.png", 0, 0, 0, 0, 0},
    {"maintrap.png", 0, 0, 0, 0, 0},
    {"toukokyokushi_1.png", 6, 3, 2, 52, 52},
    {"toukokyokushi_2.png", 2, 1, 2, 169, 38},
    {"aura.png", 7, 7, 1, 51, 74},
};
// Keeps the table at exactly 84, the count that the queue checks below rely on.
static_assert(std::size(kPartSheets) == 84);

std::vector<int> load_handler_order;
int queued_when_first_handler_ran = -1;
void RecordLoad(int id) {
    // Records the queue length only when the first handler runs. The test expects 84, which shows
    // that every sheet request was queued before any load handler.
    if (queued_when_first_handler_ran < 0) queued_when_first_handler_ran = load_queue_count;
    load_handler_order.push_back(id);
}
void Load3() { RecordLoad(3); }
void Load700() { RecordLoad(700); }
void Load1023() { RecordLoad(1023); }

int own_single = 0;
int own_cells[4] = {};
int unload_calls = 0;
// ironBall.png is queued as an own single image as well as a sheet, so it appears twice in the
// next battle's queue. kemuridan.png uses the same grid as its sheet row.
void LoadOwn() {
    QueueOwnImage(&own_single, "ironBall.png", {});
    QueueOwnImage(own_cells, "kemuridan.png", {4, 4, 1, 36, 36});
}
void UnloadOwn() {
    // Counts calls so the tests can show that the unload handler runs once per unload. The deletes
    // are expected to leave both handles at 0.
    ++unload_calls;
    DeleteOwnImage(&own_single);
    DeleteOwnImage(own_cells);
}
// The ids span the whole range up to 1023, and the test expects their handlers in ascending order.
constexpr SkillGrRow kOrderRows[] = {
    {3, nullptr, nullptr, nullptr, Load3, nullptr},
    {700, nullptr, nullptr, nullptr, Load700, nullptr},
    {1023, nullptr, nullptr, nullptr, Load1023, nullptr},
};
constexpr SkillGrRow kOwnRows[] = {{9, nullptr, nullptr, nullptr, LoadOwn, UnloadOwn}};
std::span<const SkillGrRow> OrderGroup() { return kOrderRows; }
std::span<const SkillGrRow> OwnGroup() { return kOwnRows; }

class Sheets : public EffectTest {
  protected:
    // These globals live at namespace scope and outlive each test, so they are reset before every
    // test.
    void SetUp() override {
        EffectTest::SetUp();
        load_handler_order.clear();
        queued_when_first_handler_ran = -1;
        own_single = 0;
        std::fill(std::begin(own_cells), std::end(own_cells), 0);
        unload_calls = 0;
    }
    void TearDown() override {
        EffectTest::TearDown();
    }
    // Every sheet unloaded, the note sheets too, so that the next load queues all 84.
    static void ForgetEverySheet() {
        // The unload keeps the note sheets, so their image families are deleted and their first
        // handles zeroed here by hand. Only handles above 0 are deleted, while -1 and 0 are just
        // zeroed. Clearing the queue leaves the next load's requests alone in it.
        UnloadSkillGrEffects();
        for (int s = kSheetNote0; s <= kSheetNote3; ++s) {
            int* first = SkillGrSheetHandles(s);
            if (*first > 0) KitDeleteImageFamily(*first);
            *first = 0;
        }
        ClearAssetLoadQueue();
    }
    // One request of the queue per frame.
    static void RunOneRequest() {
        // Clears the frame's load count and budget flags and restarts the frame clock, as a new
        // frame would, before each run of the queue.
        loads_this_frame = 0;
        load_step_allowed = 1;
        load_budget_spent = 1;
        frame_start_ms = KitMilliseconds();
        RunAssetLoadQueue();
    }
    static void RunQueue() {
        while (load_queue_count > 0) RunOneRequest();
    }
};

TEST_F(Sheets, TheLoadQueuesThe84SheetsInOrderWithTheirGrids) {
    ASSERT_TRUE(RegisterSkillGrGroups({}, nullptr));
    ForgetEverySheet();
    LoadSkillGrEffects();
    ASSERT_EQ(load_queue_count, 84);
    for (int i = 0; i < 84; ++i) {
        const PartSheet& want = kPartSheets[i];
        SCOPED_TRACE(want.file);
        const std::string path = std::string("dat\\vh_dat1\\battle\\skillGrEffect\\") + want.file;
        EXPECT_EQ(load_queue_names[i], path);
        // Each queued name must also stay within 55 characters.
        EXPECT_LE(load_queue_names[i].size(), 55u);
        const LoadRequest& r = load_queue[i];
        // The request writes into the sheet's own handle slot, the same pointer that
        // SkillGrSheetHandles returns.
        EXPECT_EQ(r.target, SkillGrSheetHandles(i));
        if (want.cells == 0) {
            EXPECT_EQ(r.kind, LoadKindImage);
        } else {
            EXPECT_EQ(r.kind, LoadKindImageGrid);
            // Grid values are compared in the order cells, columns, rows, width, height.
            const int grid[5] = {want.cells, want.columns, want.rows, want.w, want.h};
            for (int k = 0; k < 5; ++k) EXPECT_EQ(r.grid[k], grid[k]) << k;
        }
    }
}

TEST_F(Sheets, TwoLoadsBeforeTheQueueRunsLoadEachImageOnce) {
    ASSERT_TRUE(RegisterSkillGrGroups({}, nullptr));
    ForgetEverySheet();
    LoadSkillGrEffects();
    LoadSkillGrEffects();
    // A second load before the queue runs may add requests. Each handle must still change exactly
    // once and end above 0, so a duplicate request must not load the image again.
    ASSERT_GE(load_queue_count, 84);
    std::vector<int> changes(84, 0), last(84, 0);
    while (load_queue_count > 0) {
        RunOneRequest();
        for (int s = 0; s < 84; ++s) {
            const int now = *SkillGrSheetHandles(s);
            if (now != last[s]) ++changes[s];
            last[s] = now;
        }
    }
    for (int s = 0; s < 84; ++s) {
        EXPECT_EQ(changes[s], 1) << SkillGrSheets[s].name;
        EXPECT_GT(last[s], 0) << SkillGrSheets[s].name;
    }
}

TEST_F(Sheets, LoadHandlersRunAfterTheSheetsInAscendingIds) {
    const SkillGrGroup groups[] = {OrderGroup};
    ASSERT_TRUE(RegisterSkillGrGroups(groups, nullptr));
    ForgetEverySheet();
    LoadSkillGrEffects();
    EXPECT_EQ(queued_when_first_handler_ran, 84);
    EXPECT_EQ(load_handler_order, (std::vector<int>{3, 700, 1023}));
}

TEST_F(Sheets, UnloadKeepsTheNoteSheetsAndTheNextBattleLoadsTheRestAgain) {
    const SkillGrGroup groups[] = {OwnGroup};
    ASSERT_TRUE(RegisterSkillGrGroups(groups, nullptr));
    LoadSkillGrEffects();
    RunQueue();
    ASSERT_GT(own_single, 0);
    ASSERT_GT(own_cells[0], 0);
    std::vector<int> cell_one(84);
    // Saves cell 1 of every sheet to show that the unload zeroes only the first handle and leaves
    // the other cells as they were.
    for (int s = 0; s < 84; ++s) cell_one[s] = SkillGrSheetCell(s, 1);

    UnloadSkillGrEffects();
    EXPECT_EQ(unload_calls, 1);
    for (int s = 0; s < 84; ++s) {
        SCOPED_TRACE(SkillGrSheets[s].name);
        const bool note = s >= kSheetNote0 && s <= kSheetNote3;
        if (note) {
            EXPECT_GT(*SkillGrSheetHandles(s), 0);
        } else {
            EXPECT_EQ(*SkillGrSheetHandles(s), 0);
            EXPECT_EQ(SkillGrSheetCell(s, 1), cell_one[s]) << "other cells keep their old values";
        }
    }
    EXPECT_EQ(own_single, 0);
    EXPECT_EQ(own_cells[0], 0);

    // The next battle: 80 sheets and the two own images, not the note sheets.
    LoadSkillGrEffects();
    // 82 requests means 84 sheets less the 4 note sheets, plus the two own images.
    EXPECT_EQ(load_queue_count, 82);
    std::multiset<std::string> queued(load_queue_names, load_queue_names + load_queue_count);
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(queued.count("dat\\vh_dat1\\battle\\skillGrEffect\\note" + std::to_string(n) + ".png"), 0u);
    EXPECT_EQ(queued.count("dat\\vh_dat1\\battle\\skillGrEffect\\ironBall.png"), 2u) << "sheet and own image";
}

TEST_F(Sheets, AFailedLoadIsClearedAtUnloadAndQueuedAgain) {
    const SkillGrGroup groups[] = {OwnGroup};
    ASSERT_TRUE(RegisterSkillGrGroups(groups, nullptr));
    // Unloading and clearing first leaves only this load's requests in the queue.
    UnloadSkillGrEffects();
    ClearAssetLoadQueue();
    *SkillGrSheetHandles(kSheetBale) = -1;
    own_single = -1;
    own_cells[0] = -1;
    LoadSkillGrEffects();
    const int queued = load_queue_count;
    for (int i = 0; i < queued; ++i)
        EXPECT_NE(load_queue_names[i], "dat\\vh_dat1\\battle\\skillGrEffect\\bale.png") << "-1 is not retried in the same battle";
    ClearAssetLoadQueue();

    UnloadSkillGrEffects();
    EXPECT_EQ(*SkillGrSheetHandles(kSheetBale), 0);
    EXPECT_EQ(own_single, 0);
    EXPECT_EQ(own_cells[0], 0);
    LoadSkillGrEffects();
    // A set collapses duplicates, so these checks only show that each name was queued again, not
    // how often.
    std::set<std::string> names(load_queue_names, load_queue_names + load_queue_count);
    EXPECT_EQ(names.count("dat\\vh_dat1\\battle\\skillGrEffect\\bale.png"), 1u);
    EXPECT_EQ(names.count("dat\\vh_dat1\\battle\\skillGrEffect\\kemuridan.png"), 1u);
}

TEST_F(Sheets, NoteSheetsShareOneTableOfFourRows) {
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        // Column 0 of every row gives 0, and columns 1-16 map to cells 0-15 of that row's note
        // sheet. For example, (1, 4) is note1[3]. Row 4 and column 17 lie outside the table and
        // also give 0.
        EXPECT_EQ(SkillGrNoteHandle(row, 0), 0);
        for (int column = 1; column <= 16; ++column)
            EXPECT_EQ(SkillGrNoteHandle(row, column), SkillGrSheetCell(kSheetNote0 + row, column - 1));
        EXPECT_GT(SkillGrNoteHandle(row, 1), 0);
    }
    EXPECT_EQ(SkillGrNoteHandle(4, 1), 0);
    EXPECT_EQ(SkillGrNoteHandle(0, 17), 0);
    EXPECT_EQ(HandleName(SkillGrSheetCell(kSheetMgc6, 2)), "mgc6[2]");
    EXPECT_EQ(HandleName(SkillGrNoteHandle(1, 4)), "note1[3]");
}

TEST_F(Sheets, TheSampleSheetsHaveTheSizesTheirGridsNeed) {
    for (const PartSheet& want : kPartSheets) {
        SCOPED_TRACE(want.file);
        const std::string path = std::string("dat\\vh_dat1\\battle\\skillGrEffect\\") + want.file;
        const int image = KitLoadImage(path.c_str());
        ASSERT_GT(image, 0);
        int w = 0, h = 0;
        KitGetImageSize(image, &w, &h);
        if (want.cells > 0) {
            // A grid sheet's image must be exactly columns by rows cells. For example, laser.png
            // is 1 x 122 wide and 15 x 10 tall, so 122 x 150.
            EXPECT_EQ(w, want.columns * want.w);
            EXPECT_EQ(h, want.rows * want.h);
        } else {
            bool listed = false;
            // Single images have no grid here, so their sizes are checked against the data
            // generator's list, and each must appear in that list.
            for (const mkdata::EffectSingleImage& single : mkdata::kEffectSingleImages)
                if (std::string(single.name) + ".png" == want.file) {
                    listed = true;
                    EXPECT_EQ(w, single.w);
                    EXPECT_EQ(h, single.h);
                }
            EXPECT_TRUE(listed);
        }
        KitDeleteImageFamily(image);
    }
}

// A contact sheet of the 84 sample sheets for the developer to look at: each sheet scaled into a box of
// 160 x 160 on a grey ground, 12 to a row, in load order; the names stand in contact_sheet.txt beside it.
TEST(SheetsContact, WritesAContactSheetOfThe84Sheets) {
    // Ends any session an earlier test left open, then starts one on the build folder with the
    // archive extension and key so the sample data can be read.
    KitTestEnd();
    KitTestOptions options;
    options.game_folder = VORNHAL_TEST_BUILD_DIR;
    ASSERT_EQ(KitTestBegin(options), 0);
    ASSERT_EQ(KitStartup(), 0);
    SetArchiveExtension("arc");
    SetArchiveKey(VORNHAL_ARCHIVE_KEY);
    constexpr int kBox = 160, kAcross = 12;
    // 84 sheets at 12 across round up to 7 rows, for a 1920 x 1120 target.
    const int rows = (84 + kAcross - 1) / kAcross;
    const int sheet = KitCreateRenderImage(kBox * kAcross, kBox * rows, 0);
    ASSERT_GT(sheet, 0);
    KitSetDrawTarget(sheet);
    KitSetClearColor(96, 96, 96);
    KitClearTarget();
    KitSetSamplingMode(1);
    const std::string folder = std::string(VORNHAL_TEST_BUILD_DIR) + "/test-output";
    std::filesystem::create_directories(folder);
    std::FILE* names = std::fopen((folder + "/contact_sheet.txt").c_str(), "w");
    ASSERT_NE(names, nullptr);
    for (int i = 0; i < 84; ++i) {
        const std::string path = std::string("dat\\vh_dat1\\battle\\skillGrEffect\\") + kPartSheets[i].file;
        const int image = KitLoadImage(path.c_str());
        ASSERT_GT(image, 0) << path;
        int w = 0, h = 0;
        KitGetImageSize(image, &w, &h);
        // Fits the longer side into 152 px and never enlarges. For example, shockWave.png is 288 x
        // 240 (2 x 144 by 3 x 80), so it is drawn at 152 / 288, about 0.53.
        const double scale = std::min(1.0, (kBox - 8.0) / std::max(w, h));
        const int x = (i % kAcross) * kBox, y = (i / kAcross) * kBox;
        // Draws each image centred in its box, so it sits in the middle whatever its scaled size.
        KitDrawImageRotatedF(x + kBox / 2.0f, y + kBox / 2.0f, scale, 0, image, 1, 0);
        // The numbers are 1-based, while the row and column are 0-based, matching the box position
        // computed above.
        std::fprintf(names, "%2d row %d column %d: %s (%d x %d)\n", i + 1, i / kAcross, i % kAcross,
                     kPartSheets[i].file, w, h);
    }
    std::fclose(names);
    // Restores the default sampling mode so later drawing in the same session is not affected.
    KitSetSamplingMode(0);
    // Saves the whole 1920 x 1120 target to the output folder that the name list was written to.
    EXPECT_EQ(KitSaveTargetPng(0, 0, kBox * kAcross, kBox * rows, "test-output\\contact_sheet.png", 6), 0);
    EXPECT_TRUE(std::filesystem::exists(folder + "/contact_sheet.png"));
    KitTestEnd();
}

}  // namespace

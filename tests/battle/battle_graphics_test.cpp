// Battle graphics: the backdrop flag file, what the load queues (once), the release after the music
// fade, and where a doll stands on the screen.
#include <cstring>
#include <string>

#include "app/asset_queue.h"
#include "app/sound.h"
#include "battle/battle_frame.h"
#include "battle/battle_graphics.h"
#include "effects/core/skill_gr_sheets.h"
#include "battle/battle_setup.h"
#include "battle_fixture.h"
#include "data/doll_services.h"
#include "data/text_tables.h"
#include "kit/gfx.h"

namespace {

// The flag file's path, in the backslash form the loader's file names use. Tests write it with
// WriteGameFile before loading.
constexpr const char* kFlagPath = "dat\\vh_dat1\\battle\\locationBG\\locationBGLoadFlag.bin";

// This counts the queued load names that contain `part`. Tests use it to check that an image was
// queued exactly once, or not at all.
int QueuedWith(const std::string& part) {
    int n = 0;
    for (int i = 0; i < load_queue_count; ++i) n += load_queue_names[i].find(part) != std::string::npos ? 1 : 0;
    return n;
}

}  // namespace

// Each test starts with no queued loads, no graphics handles, no start species and no backdrop
// flags, in a wild battle at location 0. TearDown clears the queue and handles again, so they
// don't reach the next test.
class BattleGraphicsTest : public BattleRule {
  protected:
    void SetUp() override {
        BattleRule::SetUp();
        ClearAssetLoadQueue();
        std::memset(&battle_graphics, 0, sizeof(battle_graphics));
        std::memset(start_species, 0, sizeof(start_species));
        std::memset(location_bg_flags, 0, sizeof(location_bg_flags));
        battle_kind = kBattleWild;
        location_bg = 0;
    }
    void TearDown() override {
        ClearAssetLoadQueue();
        std::memset(&battle_graphics, 0, sizeof(battle_graphics));
        BattleRule::TearDown();
    }
    // A doll of the given sprite size whose cell has lower edge L and middle M.
    BattleDoll& Placed(int side, int size, int lower, int middle) {
        GivenParties(Player(Doll()), Opponent(Doll()));
        BattleDoll& d = battle_sides[side].doll;
        // InitBattleDoll comes first, then the sprite record is reset, so the species, style and
        // costume set below are the ones used for placement.
        InitBattleDoll(&d, side, 0);
        ResetSpriteDrawRecord(&d);
        d.display_species = 450;
        d.display_style = 1;
        d.costume = 2;
        // The sprite size comes from the species row's form at display_style (here form 1).
        GetSpeciesRecord(450)->forms[1].sprite_size = static_cast<std::uint8_t>(size);
        // The heights table is exposed read-only. It is written through a cast so the placement
        // math sees known values: lower edge L and middle M, at species 450, costume 2.
        auto& heights = const_cast<DollHeights&>(GetDollHeights());
        heights.lower[450][2] = static_cast<std::int16_t>(lower);
        heights.middle[450][2] = static_cast<std::int16_t>(middle);
        return d;
    }
};

// Side 0, size 3: c = 16, so x = 164 and y = 490 - 51*3 - 5*3 = 322. Size 2 at scale 0.5: y = 490
// - 102*0.5 - 10 = 429, while base_y ignores the scale (378). Side 1, slide (10, 6): x = 780 + 8 -
// 10 = 778, y = 378 + 6 = 384.
TEST_F(BattleGraphicsTest, DollPlacementFollowsSizeSideSlideAndScale) {
    const struct {
        int side, size;
        float slide_x, slide_y, scale_y;
        float x, y, base_y;
    } rows[] = {
        // x = 180 - c + slide (side 0) or 780 + c - slide (side 1), c = trunc((s - 1) x 8);
        // y = slide_y + 490 - (L - M + 1) s scale_y - (125 - L) s with L = 120, M = 70.
        {0, 1, 0, 0, 1.0f, 180, 490 - 51 - 5, 490 - 51 - 5},
        {0, 3, 0, 0, 1.0f, 164, 490 - 153 - 15, 490 - 153 - 15},
        {1, 1, 0, 0, 1.0f, 780, 434, 434},
        {1, 3, 0, 0, 1.0f, 796, 322, 322},
        {0, 2, 0, 0, 1.0f, 172, 378, 378},
        {0, 2, 0, 0, 0.5f, 172, 429, 378},
        {0, 2, 10, -4, 1.0f, 182, 374, 374},
        {1, 2, 10, 6, 1.0f, 778, 384, 384},
    };
    for (const auto& r : rows) {
        BattleDoll& d = Placed(r.side, r.size, 120, 70);
        d.slide_x = r.slide_x;
        d.slide_y = r.slide_y;
        d.scale_y = r.scale_y;
        // The outputs start at -1, so a position the getters never write fails the comparison.
        float pos[2] = {-1, -1}, base[2] = {-1, -1};
        GetDollSpritePos(d, pos);
        GetDollSpriteBasePos(d, base);
        EXPECT_EQ(GetDollSpriteSize(d), static_cast<float>(r.size));
        EXPECT_EQ(pos[0], r.x) << "side " << r.side << " size " << r.size << " slide " << r.slide_x;
        EXPECT_EQ(pos[1], r.y) << "side " << r.side << " size " << r.size << " scale " << r.scale_y;
        EXPECT_EQ(base[0], r.x);
        EXPECT_EQ(base[1], r.base_y) << "side " << r.side << " size " << r.size;
    }
}

// Species 600 lies past the table and is placed with species 0's row. Size 1 gives c = 0, so x =
// 180. Costume 9 has no effect on x here.
TEST_F(BattleGraphicsTest, SpeciesBeyondTheTableIsPlacedAsSpeciesZero) {
    BattleDoll& d = Placed(0, 3, 120, 70);
    GetSpeciesRecord(0)->forms[1].sprite_size = 1;
    d.display_species = 600;
    d.costume = 9;
    float pos[2];
    GetDollSpritePos(d, pos);
    EXPECT_EQ(pos[0], 180.0f);
    EXPECT_EQ(GetDollSpriteSize(d), 1.0f);
}

// Only a 704-byte file is accepted. 703, 705 and 0 bytes each log the open failure once, leave
// every flag 0 and queue no backdrop layer.
TEST_F(BattleGraphicsTest, FlagFileOfAnotherSizeLeavesEveryLayerOff) {
    for (int size : {703, 705, 0}) {
        std::memset(location_bg_flags, 0, sizeof(location_bg_flags));
        // The file is filled with 1s, so a partial read of a wrongly sized file would leave
        // non-zero flags behind.
        WriteGameFile(kFlagPath, std::string(static_cast<std::size_t>(size), '\1'));
        ClearLog();
        LoadLocationBgFlags();
        EXPECT_EQ(CountLogLines("locationBGLoadFlag.binが開けません"), 1) << size << " bytes";
        for (const auto& row : location_bg_flags) {
            for (std::uint8_t f : row) ASSERT_EQ(f, 0) << size << " bytes";
        }
        ClearAssetLoadQueue();
        LoadBattleGraphics();
        EXPECT_EQ(QueuedWith("locationBG"), 0);
    }
}

TEST_F(BattleGraphicsTest, LayersAreQueuedByTheLocationsFlagsAndKey) {
    // The flags form rows of 16, one row per location. Location 3 gets layers 0 and 5, and
    // location 4 gets layer 1.
    std::string flags(704, '\0');
    flags[16 * 3 + 0] = 1;
    flags[16 * 3 + 5] = 1;
    flags[16 * 4 + 1] = 1;
    WriteGameFile(kFlagPath, flags);
    LoadLocationBgFlags();
    EXPECT_EQ(location_bg_flags[3][5], 1);
    location_bg = 3;
    // The file names use the location's key from the map-name table, followed by the layer index
    // and ".png".
    const std::string key = GetTableString(3, GetMapNames().location_bg);
    LoadBattleGraphics();
    EXPECT_EQ(QueuedWith("locationBG\\"), 2);
    EXPECT_EQ(QueuedWith("locationBG\\" + key + "0.png"), 1);
    EXPECT_EQ(QueuedWith("locationBG\\" + key + "5.png"), 1);
    // A location byte past the table has no layers.
    ClearAssetLoadQueue();
    // Location 200 lies past the flag table, so no layer is queued.
    location_bg = 200;
    LoadBattleGraphics();
    EXPECT_EQ(QueuedWith("locationBG\\"), 0);
}

TEST_F(BattleGraphicsTest, LoadQueuesEachImageOnceAndOnlyEmptySlots) {
    start_species[1][0] = 0;
    // A handler battle also queues the handler's standing portrait. That portrait accounts for the
    // "1" in the expected count.
    battle_kind = kBattleHandler;
    LoadBattleGraphics();
    const int first = load_queue_count;
    // 20 indicators, 31 single images, 32 grids, the portrait and the skill effects' shared sheets.
    EXPECT_EQ(first, 20 + kBattleImageCount + kBattleGridCount + 1 + kSkillGrSheetCount);
    EXPECT_EQ(QueuedWith("mainGr\\disease.png"), 1);
    EXPECT_EQ(QueuedWith("talkImage\\stand\\"), 1);
    // A second load on the same state adds nothing to the queue.
    LoadBattleGraphics();
    EXPECT_EQ(load_queue_count, first);
    // A slot already filled is not queued again.
    ClearAssetLoadQueue();
    // A non-zero handle counts as filled, so these two slots are skipped and the count drops by 2.
    battle_graphics.images[kImgShadow] = 55;
    battle_graphics.grid_cells[0] = 56;  // the first cell of command.png
    LoadBattleGraphics();
    EXPECT_EQ(load_queue_count, first - 2);
    EXPECT_EQ(QueuedWith("shadow.png"), 0);
    EXPECT_EQ(QueuedWith("mainGr\\command.png"), 0);
    EXPECT_NE(font16B, 0);
    EXPECT_NE(font11B, 0);
}

// The grids' cells lie one after another in grid_cells, in table order. Each cell is tagged 1000 *
// grid + cell. An index equal to a grid's cell count returns 0, not the next grid's first cell.
TEST_F(BattleGraphicsTest, GridCellsFollowTheTable) {
    int total = 0;
    for (int g = 0; g < kBattleGridCount; ++g) {
        const BattleGridSpec& spec = kBattleGrids[g];
        EXPECT_LE(spec.cells, spec.across * spec.down) << spec.path;
        for (int c = 0; c < spec.cells; ++c) battle_graphics.grid_cells[total + c] = 1000 * g + c;
        EXPECT_EQ(BattleGridCell(static_cast<BattleGrid>(g), spec.cells - 1), 1000 * g + spec.cells - 1);
        EXPECT_EQ(BattleGridCell(static_cast<BattleGrid>(g), spec.cells), 0) << spec.path;
        total += spec.cells;
    }
    EXPECT_EQ(BattleGridCell(kGridDisease, 71), 1000 * kGridDisease + 71);
    EXPECT_EQ(kBattleGrids[kGridDisease].cells, 72);
    EXPECT_EQ(kBattleGrids[kGridSkillBase].cells, 17);
}

TEST_F(BattleGraphicsTest, ReleaseWaitsForTheMusicFadeThenClearsEverything) {
    // Handles of -1 and real render images sit side by side. After the release, every one of them
    // is zero.
    battle_graphics.images[0] = -1;
    battle_graphics.images[1] = KitCreateRenderImage(4, 4, 1);
    battle_graphics.backdrop[2] = KitCreateRenderImage(4, 4, 1);
    battle_graphics.portrait = -1;
    font16B = -1;
    GetPhaseQueue()->phase[0] = kPhaseRelease;
    std::memset(sprite_release_pending, 0, sizeof(sprite_release_pending));
    // A sprite in use at row 7 must be moved to pending release only once the music fade has
    // ended.
    sprite_in_use[7][0] = 1;
    bgm_fade = 40.0f;
    bgm_requested = 0;
    // While bgm_fade is non-zero, the release returns 1 and keeps its phase, and no handle or
    // sprite is touched.
    EXPECT_EQ(ReleaseBattleGraphics(), 1);
    EXPECT_EQ(GetPhaseQueue()->phase[0], kPhaseRelease);
    EXPECT_EQ(battle_graphics.images[0], -1);
    EXPECT_EQ(sprite_in_use[7][0], 1);
    bgm_fade = 0.0f;
    // At a fade of 0, the release clears all graphics and fonts and moves the front to the return
    // phase. It also leaves the music with a 30-frame fade and looping on.
    EXPECT_EQ(ReleaseBattleGraphics(), 0);
    EXPECT_EQ(GetPhaseQueue()->phase[0], kPhaseReturn);
    const BattleGraphics empty{};
    EXPECT_EQ(std::memcmp(&battle_graphics, &empty, sizeof(empty)), 0);
    EXPECT_EQ(font16B, 0);
    EXPECT_EQ(font11B, 0);
    EXPECT_EQ(sprite_in_use[7][0], 0);
    EXPECT_EQ(sprite_release_pending[7][0], 1);
    // The last row and column are pending too, so the release marks every sprite entry, not just
    // those in use.
    EXPECT_EQ(sprite_release_pending[511][3], 1);
    EXPECT_EQ(bgm_fading_out, 0);
    EXPECT_EQ(bgm_fade_frames, 30);
    EXPECT_EQ(bgm_loop, 1);
}

// The battle's intro and result overlays: what each kind of battle shows, the streaks' positions, the
// network result's cells and zoom, the item line and nickname box, the black fade, and the party levels
// the result brings up to date.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/geometry.h"
#include "app/message_window.h"
#include "battle/battle_end.h"
#include "battle/battle_screen.h"
#include "battle/battle_setup.h"
#include "battle/intro_result.h"
#include "data/doll_records.h"
#include "field/doll_operator.h"
#include "tests/data/archive_test_fixture.h"
#include "screen_draw_fixture.h"

namespace {

// Fixture that resets every global the intro and result overlays read. Each test then starts in a
// wild battle whose result is already shown, with no fade, item, handler or pending after-battle
// state. KitRecorderTake empties the recorder of whatever setup and font creation left in it.
class IntroResult : public ScreenDraws {
  protected:
    void SetUp() override {
        ScreenDraws::SetUp();
        CreateFonts();
        battle_kind = kBattleWild;
        intro_wipe_x = 0;
        intro_frame = 0;
        intro_flash = 0;
        intro_handler = 0;
        result_shown = 1;
        result_fade = 0;
        result_counter = 0;
        result_item = 0;
        result_item_count = 0;
        after_battle_state = 0;
        KitRecorderTake();
    }
    // Clears result_shown, after_battle_state and intro_handler again, so a later fixture never
    // starts mid-result or inside the handler intro.
    void TearDown() override {
        result_shown = 0;
        after_battle_state = 0;
        intro_handler = 0;
        ScreenDraws::TearDown();
    }
};

TEST_F(IntroResult, WildIntroIsTheWipeAndTheFlashAndAHandlerAddsItsScene) {
    const int back = battle_graphics.images[kImgEngagedBack];
    const int streak = battle_graphics.images[kImgEngagedEf3];
    const int portrait = battle_graphics.portrait;
    const int icon = BattleGridCell(kGridHandleDollOpp, 0);
    // Puts the band's edge at x 500. The assertions below expect the draw at index 3 at x 500 and
    // the one at index 4 at 500 - 2048 = -1548.
    intro_wipe_x = 500;
    DrawBattleIntroOverlay();
    auto records = TakeWithProbe();
    std::vector<int> handles;
    for (const KitDrawRecord& r : Draws(records)) handles.push_back(r.handle);
    // Without a handler the overlay is exactly these six draws in this order. kImgEngagedEf2
    // appears twice, once per strip, and the two menu_canvas draws close the sequence.
    const std::vector<int> wipe = {battle_graphics.images[kImgEngagedEf], battle_graphics.images[kImgEngagedEf2],
                                   battle_graphics.images[kImgEngagedEf2], screen_work, menu_canvas, menu_canvas};
    EXPECT_EQ(handles, wipe) << "band, black right of it, white left of it, the flash";
    const auto draws = Draws(records);
    EXPECT_EQ(draws[3].args[0], 500) << "black from the band's edge";
    EXPECT_EQ(draws[4].args[0], 500 - 2048);
    ExpectStateRestored(records, "wild intro");

    // A nonzero intro_handler layers the engaged background, the streak grid, the portrait and one
    // icon per opponent doll on top of the wipe.
    intro_handler = 1;
    DrawBattleIntroOverlay();
    records = TakeWithProbe();
    EXPECT_EQ(DrawsOf(records, back).size(), 1u);
    EXPECT_EQ(DrawsOf(records, streak).size(), 2u * 6u * 9u) << "two passes of six rows of nine";
    EXPECT_EQ(DrawsOf(records, portrait).size(), 1u);
    EXPECT_EQ(DrawsOf(records, icon).size(), 1u) << "one opponent doll";
    // Every streak must carry the same blend mode, parameter and sampling. A change to any one
    // streak's state shows up here.
    for (const KitDrawRecord& r : DrawsOf(records, streak)) {
        EXPECT_EQ(r.blend_mode, 18);
        EXPECT_EQ(r.blend_param, 128);
        EXPECT_EQ(r.sampling, 1);
    }
    ExpectStateRestored(records, "handler intro");
}

// The flash opacity follows the flash value up to 255 and then falls back by the overshoot. For
// example 300 gives 510 - 300 = 210, and 510 or more stays at 0.
TEST_F(IntroResult, FlashRisesAndFoldsBack) {
    const struct {
        int flash, opacity;
    } rows[] = {{0, 0}, {100, 100}, {255, 255}, {300, 210}, {510, 0}, {600, 0}};
    for (const auto& row : rows) {
        intro_flash = row.flash;
        DrawBattleIntroOverlay();
        const auto draws = Draws(TakeWithProbe());
        ASSERT_FALSE(draws.empty());
        EXPECT_EQ(draws.back().handle, menu_canvas);
        // The flash is the last draw whatever the flash value, so back() is where its opacity is
        // read.
        EXPECT_EQ(draws.back().blend_param, row.opacity) << row.flash;
    }
}

// Worked case: frame 0 with v 4 gives 64 rem 1920 = 64, so x = -416 and the reversed value is -64
// + 1440 = 1376. With frame -130, C++ truncation keeps -2016 rem 1920 at -96 rather than wrapping
// to 1824.
TEST_F(IntroResult, StreaksRunBothWaysWithTheRemaindersSign) {
    // x = ((frame + v) x 16) rem 1920 - 480, reversed -((frame + v) x 16) rem 1920 + 1440.
    const struct {
        int frame, v;
        float x, reversed;
    } rows[] = {
        {0, 4, -416, 1376}, {100, 20, -480, 1440}, {200, 0, 1280 - 480, -1280 + 1440},
        {-10, 0, -640, 1600},  // a negative dividend keeps its sign
        {-130, 4, -96 - 480, 96 + 1440},  // -2016 rem 1920 = -96
    };
    for (const auto& row : rows) {
        // Exact float equality holds because every expected value is a small whole number.
        EXPECT_EQ(IntroStreakX(row.frame, row.v, false), row.x) << row.frame;
        EXPECT_EQ(IntroStreakX(row.frame, row.v, true), row.reversed) << row.frame;
    }
}

// Outcome 0 puts cell 1 on the own side and 0 on the opponent's, and outcome 1 swaps them. Outcome
// 2 shows cell 2 on both sides, and 3 or any other value gives 0 on both.
TEST_F(IntroResult, NetworkResultCellsZoomIn) {
    const struct {
        int outcome, own, opponent;
    } cells[] = {{0, 1, 0}, {1, 0, 1}, {2, 2, 2}, {3, 0, 0}, {255, 0, 0}};
    for (const auto& row : cells) {
        int own = -1, opponent = -1;
        NetResultCells(static_cast<std::uint8_t>(row.outcome), &own, &opponent);
        EXPECT_EQ(own, row.own) << row.outcome;
        EXPECT_EQ(opponent, row.opponent) << row.outcome;
    }
    battle_kind = kBattleNetwork;
    battle_outcome = 2;
    // Opacity min(255, 12c) and zoom max(1, 2 - c / 12) x 2.
    const struct {
        int counter, opacity;
        double zoom;
    } rows[] = {{1, 12, 2.0 * (2.0 - 1.0 / 12)}, {6, 72, 3.0}, {12, 144, 2.0}, {30, 255, 2.0}};
    for (const auto& row : rows) {
        result_counter = row.counter;
        DrawBattleResult();
        const auto records = TakeWithProbe();
        const auto wl = DrawsOf(records, BattleGridCell(kGridNetResultWL, 2));
        ASSERT_EQ(wl.size(), 2u) << "a draw shows cell 2 on both sides";
        // The two cells stay at x 234 and 722 for every counter; only opacity and zoom change.
        EXPECT_EQ(wl[0].args[0], 234);
        EXPECT_EQ(wl[1].args[0], 722);
        EXPECT_EQ(wl[0].blend_param, row.opacity) << row.counter;
        EXPECT_DOUBLE_EQ(wl[0].args[2], row.zoom) << row.counter;
        ExpectStateRestored(records, "network result");
    }
    // A counter of 0 means the cells have not appeared yet, so nothing from the win/loss grid may
    // be drawn.
    result_counter = 0;
    DrawBattleResult();
    EXPECT_TRUE(DrawsOf(TakeWithProbe(), BattleGridCell(kGridNetResultWL, 2)).empty()) << "not before it appears";
}

TEST_F(IntroResult, EachKindShowsItsOwnResultScreen) {
    after_battle_state = 20;  // the nickname question
    const int item_line = battle_graphics.images[kImgResultItem];
    const int box = common_graphics[2];
    const struct {
        int kind;
        bool party, net, item;
    } rows[] = {
        {kBattleWild, true, false, true}, {kBattleHandler, true, false, true}, {kBattleEventDoll, true, false, true},
        {kBattleNetwork, false, true, true}, {kBattleReplay, false, true, false},
    };
    // The three party kinds show the party background and the network kinds the network
    // background. Replay alone drops the item line, its box and the no-item text.
    for (const auto& row : rows) {
        battle_kind = static_cast<std::uint8_t>(row.kind);
        DrawBattleResult();
        const auto records = TakeWithProbe();
        EXPECT_EQ(DrawsOf(records, battle_graphics.images[kImgResultBack]).size(), row.party ? 1u : 0u) << row.kind;
        EXPECT_EQ(DrawsOf(records, battle_graphics.images[kImgNetResultBack]).size(), row.net ? 1u : 0u) << row.kind;
        EXPECT_EQ(DrawsOf(records, item_line).size(), row.item ? 1u : 0u) << row.kind;
        EXPECT_EQ(DrawsOf(records, box).size(), row.item ? 1u : 0u) << row.kind;
        EXPECT_EQ(Has(Texts(records), "なし"), row.item) << row.kind;
    }
    // The nickname box's cursor points at the choice.
    battle_kind = kBattleWild;
    // With cursor 1 the pointer is expected at x 800, y 452 + 44 = 496, with -π/2 in its fourth
    // argument.
    nickname_cursor = 1;
    DrawBattleResult();
    const auto cursor = DrawsOf(TakeWithProbe(), common_graphics[4]);
    ASSERT_EQ(cursor.size(), 1u);
    EXPECT_EQ(cursor[0].args[0], 800);
    EXPECT_EQ(cursor[0].args[1], 452 + 44);
    EXPECT_DOUBLE_EQ(cursor[0].args[3], -kPi / 2);
    nickname_cursor = 0;
}

TEST_F(IntroResult, FoundItemLineShowsNameAndCount) {
    // Item 5 with count 12 must show the full-width multiplier and digits, and the no-item text
    // must disappear.
    result_item = 5;
    result_item_count = 12;
    DrawBattleResult();
    const auto texts = Texts(TakeWithProbe());
    EXPECT_TRUE(Has(texts, "ｘ"));
    EXPECT_TRUE(Has(texts, "１２"));
    EXPECT_FALSE(Has(texts, "なし"));
}

TEST_F(IntroResult, PartyFramesKeepTheirPlacesAndLevelsFollowTheExp) {
    Given(Player({Doll().Level(20), Doll().Level(30), Doll().Level(40)}), Opponent(Doll()));
    // MatchExpToLevels gives each doll EXP for levels 20, 30 and 40. Slot 1 is then emptied and
    // slot 2's cached level is made stale at 3.
    MatchExpToLevels(kPlayer);
    const DollCore empty = EmptyDollCore();
    ScrambleDollCore(&PartyOf(kPlayer, 1).stored, &empty);  // an empty slot between two dolls
    PartyOf(kPlayer, 2).level = 3;              // stale: its EXP says 40
    DrawBattleResult();
    // The empty slot draws no frame. Frames sit 68 apart by slot index, so slot 2 lands at y 72 +
    // 2 x 68 = 208 rather than in the second frame's place.
    const auto frames = DrawsOf(TakeWithProbe(), battle_graphics.images[kImgResultBase]);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].args[0], 20);
    EXPECT_EQ(frames[0].args[1], 72);
    EXPECT_EQ(frames[1].args[0], 20) << "slot 2 keeps the third frame's place";
    EXPECT_EQ(frames[1].args[1], 72 + 136);
    // Drawing the result has a side effect: it writes back the level the EXP implies.
    EXPECT_EQ(PartyOf(kPlayer, 2).level, 40) << "the level is brought up to the EXP";
}

TEST_F(IntroResult, BlackFadeIsDrawnEvenWithoutTheResultAndIsBlack) {
    result_shown = 0;
    result_fade = 90;
    // Leaving the work image red checks that the fade refills it with black instead of reusing
    // whatever a tint left in it.
    KitFillImage(screen_work, 200, 30, 30, 255);  // a tint left the work image red
    DrawBattleResult();
    const auto records = TakeWithProbe();
    const auto draws = Draws(records);
    // With result_shown 0 the fade is the only draw, made from screen_work at opacity 90.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].handle, screen_work);
    EXPECT_EQ(draws[0].blend_param, 90);
    bool refilled = false;
    // All records are scanned, not only draws, for a fill of screen_work with 0, 0, 0.
    for (const KitDrawRecord& r : records)
        refilled |= r.op == KitOp::Fill && r.handle == screen_work && r.args[0] == 0 && r.args[1] == 0 && r.args[2] == 0;
    EXPECT_TRUE(refilled) << "made black again before use";
    ExpectStateRestored(records, "result fade");
    result_fade = 0;
}

// A party doll whose nickname fills its field, every byte of its record after it set (the handler
// file fixture's first doll): the result screen shows the name from its field and reads nothing past
// it.
TEST_F(IntroResult, ANicknameThatFillsItsFieldIsShownFromWithinIt) {
    const std::vector<std::uint8_t> file = archive_test::ReadBytes(
        std::string(VORNHAL_SOURCE_DIR) + "/tests/battle/fixtures/unended_nickname.dod");
    // The fixture must be exactly sizeof(DollOperator) bytes, so the memcpy fills the struct
    // completely.
    ASSERT_EQ(file.size(), sizeof(DollOperator));
    DollOperator handler;
    std::memcpy(&handler, file.data(), sizeof(handler));
    DollCore core;
    ASSERT_TRUE(DecodeStoredDoll(handler.dolls[0], &core));
    // Precondition of the case: the nickname field holds no zero byte at all.
    ASSERT_EQ(std::memchr(core.nickname, 0, sizeof(core.nickname)), nullptr);
    Side(kPlayer).slots[0].party_doll.stored = handler.dolls[0];
    DrawBattleResult();
    bool shown = false;
    for (const std::string& text : Texts(TakeWithProbe()))
        shown |= text.size() <= 31 && text.compare(0, 30, core.nickname, 30) == 0;
    EXPECT_TRUE(shown) << "the nickname's first 15 characters";
}

}  // namespace

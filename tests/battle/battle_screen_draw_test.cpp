// The battle screen as the recorder sees it: the order of its layers, skipped and hidden frames, the
// location backdrops' animation, the shake offset's truncation and the party bars.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/geometry.h"
#include "app/main_loop_state.h"
#include "battle/battle_command.h"
#include "battle/battle_end.h"
#include "battle/battle_screen.h"
#include "battle/battle_setup.h"
#include "battle/command_phase.h"
#include "battle/intro_result.h"
#include "effects/core/skill_gr.h"
#include "kit/window.h"
#include "screen_draw_fixture.h"
#include "skill_rules/skill_rule_tables.h"

namespace {

// Each skill-effect handler draws its own new image, so the recorded draws can tell the effect's
// back and front passes apart by handle.
int marker_back = 0;
int marker_front = 0;
// The handlers ignore their int argument; only the image they draw matters.
void DrawMarkerBack(int) { KitDrawImage(0, 0, marker_back, 1); }
void DrawMarkerFront(int) { KitDrawImage(0, 0, marker_front, 1); }
int rule_back = 0;
int rule_front = 0;
void DrawRuleBack(int) { KitDrawImage(0, 0, rule_back, 1); }
void DrawRuleFront(int) { KitDrawImage(0, 0, rule_front, 1); }

// These are the table entries the tests overwrite. TearDown puts NoOpHandler back in them so later
// tests never call these handlers.
constexpr std::uint16_t kTestEffect = 1022;
constexpr std::uint16_t kTestRule = 1021;

class BattleScreenDraws : public ScreenDraws {
  protected:
    // Each test starts with the handler battle kind and no backdrop. No intro, result, message or
    // fade is showing, and drawing is enabled for the frame.
    void SetUp() override {
        ScreenDraws::SetUp();
        battle_kind = kBattleHandler;
        location_bg = 13;  // no backdrop unless a test picks a location
        ResetBattleBackdrop();
        shake_offset = Vec2{};
        battle_intro_active = 0;
        battle_result_active = 0;
        result_shown = 0;
        result_fade = 0;
        battle_message_shown = 0;
        screen_fade.opacity = 0;
        command_state = 0;
        draw_this_frame = 1;
    }
    // The tables and flags are global, so the entries set by a test must be cleared before the
    // base fixture tears down. Otherwise the next test would still draw the marker images.
    void TearDown() override {
        SkillGrDrawBackTable[kTestEffect] = NoOpHandler;
        SkillGrDrawFrontTable[kTestEffect] = NoOpHandler;
        SkillRuleDrawBackTable[kTestRule] = NoOpHandler;
        SkillRuleDrawFrontTable[kTestRule] = NoOpHandler;
        skill_gr_work.current_skill = 0;
        skill_rule_state.current_effect = 0;
        battle_intro_active = 0;
        battle_result_active = 0;
        result_shown = 0;
        battle_message_shown = 0;
        screen_fade.opacity = 0;
        ScreenDraws::TearDown();
    }
    // Runs UpdateLocationBg n times.
    static void Frames(int n) {
        for (int k = 0; k < n; ++k) UpdateLocationBg();
    }
};

TEST_F(BattleScreenDraws, LayersAreDrawnInTheirOrderAndTheStateIsRestored) {
    // The sky needs a location so that back slot 0 holds a layer image to tag.
    location_bg = 0;  // a scrolling sky: layer 0 in back slots 0 and 1
    const int front = NewImage();
    // Slot 10 is filled by hand with opacity 255 and scale 1 so that it is drawn. It gives the
    // front backdrop a handle of its own.
    battle_backdrop[10] = BackdropSlot{front, 0, 0, 17, 255.0, 1.0, 0.0, 0};
    marker_back = NewImage();
    marker_front = NewImage();
    SkillGrDrawBackTable[kTestEffect] = DrawMarkerBack;
    SkillGrDrawFrontTable[kTestEffect] = DrawMarkerFront;
    skill_gr_work.current_skill = kTestEffect;
    skill_gr_work.current_side = 0;
    rule_back = NewImage();
    rule_front = NewImage();
    SkillRuleDrawBackTable[kTestRule] = DrawRuleBack;
    SkillRuleDrawFrontTable[kTestRule] = DrawRuleFront;
    skill_rule_state.current_effect = kTestRule;
    banner_counter[0] = 5;
    battle_intro_active = 1;
    intro_handler = 0;
    battle_result_active = 1;
    result_shown = 1;
    battle_message_shown = 1;
    // The fade's 100 comes back as the blend parameter of the last draw.
    screen_fade = {100, KitPackColor(0, 0, 0)};

    const std::map<int, std::string> tags = {
        {battle_graphics.backdrop[0], "back backdrop"},
        {marker_back, "effect back"},
        {rule_back, "rule back"},
        {doll_image, "doll"},
        {marker_front, "effect front"},
        {rule_front, "rule front"},
        {ability_banner_canvas[0], "status animations"},
        {front, "front backdrop"},
        {battle_graphics.images[kImgStatusBase1], "panel 0"},
        {battle_graphics.images[kImgStatusBase2], "panel 1"},
        {battle_graphics.weather[0], "indicator"},
        {battle_graphics.images[kImgHandleDollBase], "party bars"},
        {battle_graphics.images[kImgEngagedEf], "intro"},
        {battle_graphics.images[kImgResultBack], "result"},
        {battle_graphics.images[kImgCommandBase], "menus"},
        {battle_graphics.images[kImgMessageBase], "message"},
        {screen_work, "work image"},
    };
    DrawBattle();
    const auto records = TakeWithProbe();
    std::vector<std::string> order;
    for (const KitDrawRecord& r : Draws(records)) {
        const auto tag = tags.find(r.handle);
        if (tag == tags.end() || r.target != game_buffer) continue;
        // The work image appears twice in the expected order because other tags come between its
        // two uses.
        if (order.empty() || order.back() != tag->second) order.push_back(tag->second);
    }
    const std::vector<std::string> expected = {
        "back backdrop", "effect back", "rule back", "doll", "effect front", "rule front", "status animations",
        "front backdrop",
        "panel 0", "panel 1", "indicator", "party bars", "intro", "work image",  // the intro's black side
        "result", "menus", "message", "work image",                              // the fade, last
    };
    EXPECT_EQ(order, expected);
    EXPECT_EQ(DrawsOf(records, battle_graphics.images[kImgHandleDollBase]).size(), 2u) << "both party bars";
    // The fade must be the very last draw of the frame, not only the last tagged one.
    const KitDrawRecord fade = Draws(records).back();
    EXPECT_EQ(fade.handle, screen_work);
    EXPECT_EQ(fade.blend_param, 100);
    ExpectStateRestored(records, "after the battle screen");
}

TEST_F(BattleScreenDraws, SkippedAndHiddenFramesDrawNothingButAnimate) {
    location_bg = 0;
    const struct {
        const char* name;
        int drawn, windowed, active;
        bool draws;
    } rows[] = {
        {"skipped frame", 0, 1, 1, false},
        {"full screen without focus", 1, 0, 0, false},
        {"window without focus", 1, 1, 0, true},
        {"full screen with focus", 1, 0, 1, true},
    };
    // Each row sets the window mode, the focus and the skip flag together. The assertion confirms
    // the mode took effect before the draw is judged.
    for (const auto& row : rows) {
        ChangeWindowMode(row.windowed);
        KitTestSetWindowActive(row.active != 0);
        ASSERT_EQ(KitIsWindowed(), row.windowed) << row.name;
        draw_this_frame = static_cast<std::uint8_t>(row.drawn);
        const int pose = doll_pose[0].pose_counter;
        const int sky = battle_backdrop[0].counter;
        DrawBattle();
        const auto draws = Draws(TakeWithProbe());
        // A skipped frame, or a full screen without focus, records no draws. A window keeps
        // drawing without focus.
        EXPECT_EQ(!draws.empty(), row.draws) << row.name;
        // The doll pose and the sky advance in every row, drawn or not. The pose moves by one and
        // the sky counter by two, wrapping at 21600.
        EXPECT_EQ(doll_pose[0].pose_counter, pose + 1) << row.name;
        EXPECT_EQ(battle_backdrop[0].counter, (sky + 2) % 21600) << row.name;
    }
    // The mode and focus are put back so that later tests draw.
    ChangeWindowMode(1);
    KitTestSetWindowActive(true);
}

TEST_F(BattleScreenDraws, ScrollingSkyFillsOnceAndScrollsByTwoAFrame) {
    location_bg = 0;
    const int l0 = battle_graphics.backdrop[0], l1 = battle_graphics.backdrop[1];
    // counter = 2n mod 21600, x = (counter - 10800) / 10 toward zero, the partner one layer (1080) beside.
    const struct {
        int frames, counter, x0, x1;
    } rows[] = {
        {1, 2, -1079, 1}, {5400, 10800, 0, 1080}, {5401, 10802, 0, 1080}, {5410, 10820, 2, -1078},
        {10799, 21598, 1079, -1}, {10800, 0, -1080, 0},
    };
    // The counter carries across rows, so only the frames not yet run are added each time.
    int done = 0;
    for (const auto& row : rows) {
        Frames(row.frames - done);
        done = row.frames;
        EXPECT_EQ(battle_backdrop[0].counter, row.counter) << row.frames;
        EXPECT_EQ(battle_backdrop[0].x, row.x0) << row.frames;
        EXPECT_EQ(battle_backdrop[1].x, row.x1) << row.frames;
    }
    // Slots 0 and 1 share layer 0 and slot 2 holds layer 1 at rest. Every other slot stays empty
    // (-1).
    EXPECT_EQ(battle_backdrop[0].image, l0);
    EXPECT_EQ(battle_backdrop[1].image, l0);
    EXPECT_EQ(battle_backdrop[2].image, l1);
    EXPECT_EQ(battle_backdrop[2].x, 0);
    for (int k = 3; k < kBackdropSlots; ++k) EXPECT_EQ(battle_backdrop[k].image, -1) << k;
}

TEST_F(BattleScreenDraws, FlickerAndAlternationShowTheFramesOfLayerOne) {
    // Flicker (location 5): frames cut at x 0, 540, 270 in slots 5-7; slot 2 shows slot 5 + counter mod 3.
    location_bg = 5;
    Frames(1);
    for (int k = 5; k <= 7; ++k) {
        int w = 0, h = 0;
        KitGetImageSize(battle_backdrop[k].image, &w, &h);
        EXPECT_EQ(w, 270) << k;
        EXPECT_EQ(h, 220) << k;
        EXPECT_EQ(battle_backdrop[k].opacity, 0.0) << k;
    }
    // Counter 1 gives 5 + 1 mod 3 = slot 6, counter 3 wraps to slot 5, and counter 4 gives slot 6
    // again.
    const int flicker[] = {6, 7, 5, 6};  // counters 1, 2, 3, 4
    for (int n = 0; n < 4; ++n) {
        if (n > 0) Frames(1);
        EXPECT_EQ(battle_backdrop[2].image, battle_backdrop[flicker[n]].image) << "flicker counter " << n + 1;
    }
    // Four frames at two per frame give a sky counter of 8.
    EXPECT_EQ(battle_backdrop[0].counter, 8) << "the sky scrolls as well";

    // Alternation (location 18): slot 5 for counters 1-3, slot 6 for 4-7, slot 5 again from 8.
    ResetBattleBackdrop();
    location_bg = 18;
    for (int counter = 1; counter <= 12; ++counter) {
        Frames(1);
        // (counter / 4) % 2 picks the slot. Counters 0-3 map to slot 5, 4-7 to slot 6 and 8-11 to
        // slot 5 again, and counter 12 returns to slot 6.
        const int shown = (counter / 4) % 2 == 0 ? 5 : 6;
        EXPECT_EQ(battle_backdrop[2].image, battle_backdrop[shown].image) << "alternation counter " << counter;
    }
    // Alternation uses only two frames, so slot 7 stays empty.
    EXPECT_EQ(battle_backdrop[7].image, -1);
}

TEST_F(BattleScreenDraws, TwoLayersAndRingsFollowTheirFormulas) {
    location_bg = 8;
    // Slots 13 and 14 move layer 2 by one per frame while the sky moves by two. After 3 frames
    // their counter is 3, x is -10797 / 10 = -1079 and the partner is 1080 to its right.
    Frames(3);
    EXPECT_EQ(battle_backdrop[13].image, battle_graphics.backdrop[2]);
    EXPECT_EQ(battle_backdrop[14].image, battle_graphics.backdrop[2]);
    EXPECT_EQ(battle_backdrop[13].counter, 3);
    EXPECT_EQ(battle_backdrop[13].x, (3 - 10800) / 10);
    EXPECT_EQ(battle_backdrop[14].x, (3 - 10800) / 10 + 1080);
    EXPECT_EQ(battle_backdrop[0].counter, 6);

    ResetBattleBackdrop();
    location_bg = 42;
    // With n = 150, the half-scale pair moves four per frame, so x is (600 - 10800) / 10 = -1020.
    // Slot 3's counter is 12000 mod 35200, giving y = (17600 - 12000) / 10 = 560, and slot 4 sits
    // 1760 above it.
    const int n = 150;
    Frames(n);
    const BackdropSlot* b = battle_backdrop;
    EXPECT_EQ(b[0].image, battle_graphics.backdrop[0]);
    EXPECT_EQ(b[1].scale, 0.5);
    EXPECT_EQ(b[2].scale, 0.5);
    EXPECT_EQ(b[1].x, (4 * n - 10800) / 10);
    EXPECT_EQ(b[2].x, (4 * n - 10800) / 10 + 1080);
    EXPECT_EQ(b[3].counter, 80 * n % 35200);
    EXPECT_EQ(b[3].y, (17600 - 80 * n) / 10);  // 560
    EXPECT_EQ(b[4].y, (17600 - 80 * n) / 10 - 1760);
    EXPECT_EQ(b[3].opacity, 32.0);
    EXPECT_EQ(b[5].opacity, 128.0);
    EXPECT_EQ(b[6].opacity, 128.0);
    EXPECT_DOUBLE_EQ(b[5].angle, 15.0 * kPi / 180.0);
    EXPECT_DOUBLE_EQ(b[6].angle, 15.0 * kPi / 180.0);
    // The two rings run 70 frames apart, so the second one's scale comes from 220 rather than 150.
    EXPECT_DOUBLE_EQ(b[5].scale, 0.10);  // 150 mod 140 = 10
    EXPECT_DOUBLE_EQ(b[6].scale, 0.80);  // 220 mod 140 = 80
    // Slots 0 and 9 keep blend 17 while slots 1-8 use 18.
    EXPECT_EQ(b[0].blend, 17);
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(b[k].blend, 18) << k;
    EXPECT_EQ(b[9].blend, 17);
}

TEST_F(BattleScreenDraws, NoneAndStaticLocations) {
    const struct {
        int location;
        bool filled;
    } rows[] = {{13, false}, {37, false}, {2, true}, {43, true}, {200, true}};
    for (const auto& row : rows) {
        ResetBattleBackdrop();
        location_bg = static_cast<std::uint8_t>(row.location);
        Frames(10);
        EXPECT_EQ(battle_backdrop[0].image, row.filled ? battle_graphics.backdrop[0] : -1) << row.location;
        EXPECT_EQ(battle_backdrop[1].image, row.filled ? battle_graphics.backdrop[1] : -1) << row.location;
        EXPECT_EQ(battle_backdrop[0].x, 0) << row.location;
        EXPECT_EQ(battle_backdrop[0].counter, 0) << row.location;
        for (int k = 2; k < kBackdropSlots; ++k) EXPECT_EQ(battle_backdrop[k].image, -1) << row.location;
    }
}

TEST_F(BattleScreenDraws, SlotPositionsAddTheShakeAndTruncateTowardZero) {
    const int image = NewImage();
    const struct {
        float sx, sy;
        int x, y, drawn_x, drawn_y;
    } rows[] = {
        {3.6f, -2.2f, 0, 0, 483, 275},
        {-0.5f, 0.7f, -481, -279, -1, 0},  // -1.5 and -0.3: toward zero, not down
        {0.0f, 0.0f, 10, -20, 490, 258},
    };
    for (const auto& row : rows) {
        ResetBattleBackdrop();
        battle_backdrop[0] = BackdropSlot{image, row.x, row.y, 17, 255.0, 1.0, 0.0, 0};
        battle_backdrop[1] = BackdropSlot{image, 0, 0, 17, 0.0, 1.0, 0.0, 0};  // transparent: not drawn
        battle_backdrop[2] = BackdropSlot{image, 0, 0, 17, 255.0, 0.0, 0.0, 0};  // no scale: not drawn
        shake_offset = Vec2{row.sx, row.sy};
        DrawBattle();
        const auto draws = DrawsOf(TakeWithProbe(), image);
        // Slots 1 and 2 share the image, so exactly one draw shows that zero opacity or zero scale
        // skips a slot.
        ASSERT_EQ(draws.size(), 1u) << row.x;
        EXPECT_EQ(draws[0].args[0], row.drawn_x) << row.x;
        EXPECT_EQ(draws[0].args[1], row.drawn_y) << row.x;
        EXPECT_EQ(draws[0].args[2], 4.0) << "drawn at four times the slot's scale";
    }
}

TEST_F(BattleScreenDraws, PartyBarsShowEachSlotsStateAndOnlyHandlerSidesForTheOpponent) {
    // The player's three dolls are given three different states below. The icon cells checked
    // later depend on them.
    Given(Player({Doll(), Doll(), Doll()}), Opponent(Doll()));
    PartyOf(kPlayer, 2).status1 = 0;
    PartyOf(kPlayer, 2).status2 = 3;  // only in the second status slot, and not the active doll's
    PartyOf(kPlayer, 1).hp = 0;
    PartyOf(kPlayer, 1).status1 = 2;  // fainted wins over the ailment
    const int kinds[] = {kBattleWild, kBattleHandler, kBattleEventDoll, kBattleNetwork, kBattleReplay};
    for (int kind : kinds) {
        battle_kind = static_cast<std::uint8_t>(kind);
        DrawBattle();
        const auto records = TakeWithProbe();
        // Only the wild and event-doll kinds have no opponent bar. Handler, network and replay
        // battles draw both bars.
        const bool opponent_bar = kind != kBattleWild && kind != kBattleEventDoll;
        EXPECT_EQ(DrawsOf(records, battle_graphics.images[kImgHandleDollBase]).size(), opponent_bar ? 2u : 1u)
            << "kind " << kind;
        // Own icons at 144 - 24k: slot 0 well (cell 0), slot 1 fainted (2), slot 2 with an ailment (1).
        const int cells[] = {0, 2, 1};
        for (int k = 0; k < 3; ++k) {
            const auto icons = DrawsOf(records, BattleGridCell(kGridHandleDollOwn, cells[k]));
            bool found = false;
            // Any draw of the cell at (144 - 24k, 141) counts. For example, slot 2's ailment icon
            // must appear at x 96.
            for (const KitDrawRecord& r : icons) found |= r.args[0] == 144 - 24 * k && r.args[1] == 141;
            EXPECT_TRUE(found) << "kind " << kind << " slot " << k;
        }
    }
    // After the draws, the ailment of slot 2 is found in status1 and status2 is zero.
    EXPECT_EQ(PartyOf(kPlayer, 2).status1, 3);
    EXPECT_EQ(PartyOf(kPlayer, 2).status2, 0);
}

}  // namespace

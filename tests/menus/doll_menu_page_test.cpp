// The doll menu's page as the recorder sees it: the icon hop, the HP bars and their colours, the
// network countdown, the command cursor, the reorder label's blending and icons from bad values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenes.h"
#include "data/player_state.h"
#include "tests/menus/menu_fixture.h"

namespace {

using namespace menu_test;

// Gives every species from 1 to 15 the same 40×40 icon, so the selected doll's icon can be found
// among the draw records by its handle alone.
class DollMenuPageTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        icon_ = KitCreateRenderImage(40, 40, 1);
        // All 512 icon handles are saved here and written back in TearDown, so later tests see the
        // original icons.
        for (int s = 0; s < 512; ++s) saved_icons_[s] = DollIcons[s];
        for (int s = 1; s < 16; ++s) DollIcons[s] = icon_;
        // Distinct stand-ins for the shell's ailment (39-49) and style (50-55) icons.
        for (int i = 39; i < 56; ++i) common_graphics[i] = KitCreateRenderImage(8, 8, 1);
    }
    void TearDown() override {
        for (int s = 0; s < 512; ++s) DollIcons[s] = saved_icons_[s];
        MenuTest::TearDown();
    }
    std::vector<KitDrawRecord> Draws(std::initializer_list<int> keys = {}) { return PageDraws(keys); }
    // y of the first icon drawn at x > 0 in slot `slot`'s row, or -1.
    int IconY(const std::vector<KitDrawRecord>& draws, int slot) {
        for (const KitDrawRecord& r : draws)
            if (r.op == KitOp::Image && r.handle == icon_ && r.args[1] >= slot * 51 && r.args[1] < slot * 51 + 20)
                return static_cast<int>(r.args[1]);
        return -1;
    }
    // Returns the first stretched draw of `handle`, or null when the frame drew none.
    static const KitDrawRecord* FindStretch(const std::vector<KitDrawRecord>& draws, int handle) {
        for (const KitDrawRecord& r : draws)
            if (r.op == KitOp::Stretched && r.handle == handle) return &r;
        return nullptr;
    }
    int icon_ = 0;
    int saved_icons_[512] = {};
};

// The hop period is 80 frames at 0 HP, 78 at 1 of 100 HP and 16 at full HP.
TEST_F(DollMenuPageTest, TheSelectedIconHopsFasterTheHealthierTheDoll) {
    struct Case {
        const char* name;
        int hp;  // -1 full; -2: 1 HP of a 100-HP doll
        int period;
    };
    const Case cases[] = {{"0 HP", 0, 80}, {"1 of 100", -2, 78}, {"full", -1, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetParty({{1, 30, c.hp == -2 ? -1 : c.hp}});
        if (c.hp == -2) {
            // Max HP 100 exactly: level 30 species 1 has (IV + base) x 2 x 30 / 100 + 40; find a level.
            int level = 1;
            for (; level <= 100; ++level) {
                SetParty({{1, level}});
                if (MaxHp(0) == 100) break;
            }
            ASSERT_EQ(MaxHp(0), 100) << "no level of species 1 has 100 max HP";
            GetPartyDoll(0)->hp = 1;
        }
        Open(0, 1);
        RunToMain();
        // Find two rising edges (icon raised 4 pixels) and measure the distance.
        std::vector<int> rises;
        // A rise is a frame where the icon goes from y 10 to y 6; the frame gap between two rises
        // is the period, and the scan stops after three periods.
        int last = IconY(Draws(), 0);
        for (int f = 0; f < 3 * c.period && rises.size() < 2; ++f) {
            const int y = IconY(Draws(), 0);
            if (y == 6 && last == 10) rises.push_back(f);
            last = y;
        }
        ASSERT_EQ(rises.size(), 2u);
        EXPECT_EQ(rises[1] - rises[0], c.period);
    }
}

// A max HP that divides by 4 makes half and a quarter exact; with 88, HP 45 is green, 44 and 23
// are yellow, and 22 is red.
TEST_F(DollMenuPageTest, HpBarColoursAtTheThresholds) {
    int level = 20;
    for (; level <= 100; ++level) {
        SetParty({{1, level}});
        if (MaxHp(0) % 4 == 0) break;
    }
    const int max_hp = MaxHp(0);
    ASSERT_EQ(max_hp % 4, 0) << "no level of species 1 with a max HP that divides by 4";
    struct Case {
        int hp;
        int DollMenuImages::*bar;
        const char* name;
    };
    const Case cases[] = {
        {max_hp / 2 + 1, &DollMenuImages::hp_green, "just above half: green"},
        {max_hp / 2, &DollMenuImages::hp_yellow, "HP x 2 = max: yellow"},
        {max_hp / 4 + 1, &DollMenuImages::hp_yellow, "just above a quarter: yellow"},
        {max_hp / 4, &DollMenuImages::hp_red, "HP x 4 = max: red"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetPartyDoll(0)->hp = static_cast<std::int16_t>(c.hp);
        Open(0, 1);
        RunToMain();
        const std::vector<KitDrawRecord> draws = Draws();
        const KitDrawRecord* bar = FindStretch(draws, doll_menu_images.*c.bar);
        ASSERT_NE(bar, nullptr);
        // Bar width is HP × 95 / max, truncated; for 44 of 88 that is 4180 / 88 = 47.
        EXPECT_EQ(bar->args[2] - bar->args[0], c.hp * 95 / max_hp);
    }
}

TEST_F(DollMenuPageTest, AfterHealingTheTargetBarJumpsAndTheBarGrowsFourPixelsAFrame) {
    SetParty({{1, 50, 10}});
    const int max_hp = MaxHp(0);
    Open(0, 1);
    RunToMain();
    // The width already on screen at 10 HP, before the HP is raised behind the menu's back.
    int shown = 10 * 95 / max_hp;
    GetPartyDoll(0)->hp = static_cast<std::int16_t>(max_hp);
    for (int f = 1; f <= 30; ++f) {
        const std::vector<KitDrawRecord> draws = Draws();
        const KitDrawRecord* target = FindStretch(draws, doll_menu_images.hp_target);
        const KitDrawRecord* bar = FindStretch(draws, doll_menu_images.hp_green);
        ASSERT_NE(target, nullptr);
        ASSERT_NE(bar, nullptr);
        // The target bar shows the new full width of 95 from the first frame on.
        EXPECT_EQ(target->args[2] - target->args[0], 95) << "frame " << f;
        // From 90, for example, the bar goes to 94 (95 − 90 = 5 is more than 4) and then to 95 (95
        // − 94 = 1).
        shown = 95 - shown <= 4 ? 95 : shown + 4;  // 4 a frame, the last step at most 4
        EXPECT_EQ(bar->args[2] - bar->args[0], shown) << "frame " << f;
    }
}

// Below 10 s the text is red, below 30 s orange, otherwise white; seconds are truncated (9999 ms
// shows 0:09) and a negative time shows 0:00.
TEST_F(DollMenuPageTest, CountdownTextAndColour) {
    struct Case {
        int left_ms;
        const char* text;
        unsigned colour;
    };
    const Case cases[] = {
        {9999, "0:09", KitPackColor(255, 0, 0)},     {29999, "0:29", KitPackColor(255, 128, 0)},
        {10000, "0:10", KitPackColor(255, 128, 0)},  {30000, "0:30", KitPackColor(255, 255, 255)},
        {125000, "2:05", KitPackColor(255, 255, 255)}, {-3000, "0:00", KitPackColor(255, 0, 0)},
    };
    SetParty({{1}, {2}});
    Open(4, 1, 20, 1);
    RunToMain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        doll_menu.frame.state = kMenuFadeOut;  // drawn, but no time-up handling
        doll_menu.frame.fade = 0;
        // The limit starts at the current clock, so the time left at draw time equals `left_ms`.
        net_time_limit = {KitMilliseconds(), c.left_ms};  // the frame draws before the clock moves on
        const KitDrawRecord* found = nullptr;
        const std::vector<KitDrawRecord> draws = Draws();
        // The countdown is the text drawn at y 2; if several are drawn there, the last one is
        // kept.
        for (const KitDrawRecord& r : draws)
            if (r.op == KitOp::Text && r.args[1] == 2) found = &r;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->text, c.text);
        // Only the low 24 bits of the packed colour are compared with the recorded colour.
        EXPECT_EQ(found->colour, c.colour & 0xFFFFFFu);
        EXPECT_NEAR(found->qx[1], 478, 1);  // right-aligned at 478
    }
}

// Kind 0 lists five commands, kinds 1 and 4 three each; the cursor and the labels are images drawn
// at x 407.
TEST_F(DollMenuPageTest, CommandCursorSitsOnTheCommandForEachListLength) {
    struct Case {
        int kind;
        int downs;
        int count;
    };
    for (const Case& c : {Case{0, 0, 5}, Case{0, 4, 5}, Case{1, 1, 3}, Case{4, 2, 3}}) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " cursor " << c.downs);
        SetParty({{1}, {2}});
        Open(c.kind, 1, c.kind == 4 ? 20 : 8);
        RunToMain();
        Press(kConfirm);
        for (int i = 0; i < c.downs; ++i) Press(kDown);
        ASSERT_EQ(doll_menu.command_count, c.count);
        const std::vector<KitDrawRecord> draws = Draws();
        int cursor_y = -1;
        std::vector<int> label_y;
        for (const KitDrawRecord& r : draws) {
            if (r.op != KitOp::Image || r.args[0] != 407) continue;
            if (r.handle == doll_menu_images.command_csr) cursor_y = static_cast<int>(r.args[1]);
            else label_y.push_back(static_cast<int>(r.args[1]));
        }
        // Labels are drawn top to bottom, 40 pixels apart, ending at 273; with 5 commands and 0
        // downs the cursor's y is 313 − 200 = 113, the top label, and with 4 downs it is 273, the
        // bottom label.
        EXPECT_EQ(cursor_y, 313 - 40 * (c.count - c.downs));
        ASSERT_EQ(static_cast<int>(label_y.size()), c.count);
        EXPECT_EQ(label_y.back(), 273);
        EXPECT_EQ(label_y.front(), 273 - 40 * (c.count - 1));
    }
}

// Confirm, down, confirm picks the reorder command and enters reorder mode, whose label is drawn a
// second time over the first.
TEST_F(DollMenuPageTest, TheReorderLabelIsLitAdditivelyAndTheBlendRestored) {
    SetParty({{1}, {2}});
    Open(0, 1);
    RunToMain();
    Press(kConfirm);
    Press(kDown);
    Press(kConfirm);
    ASSERT_EQ(doll_menu.mode, kModeReorder);
    const std::vector<KitDrawRecord> draws = Draws();
    const int label = doll_menu_images.command[kCmdReorder];
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < draws.size(); ++i)
        if (draws[i].handle == label) at.push_back(i);
    // The label's first draw uses mode 17; the second uses mode 18 at 255, and the very next draw
    // is back on mode 17 at 255, so the second mode does not carry over.
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(draws[at[0]].blend_mode, 17);
    EXPECT_EQ(draws[at[1]].blend_mode, 18);
    EXPECT_EQ(draws[at[1]].blend_param, 255);
    ASSERT_LT(at[1] + 1, draws.size());
    EXPECT_EQ(draws[at[1] + 1].blend_mode, 17);
    EXPECT_EQ(draws[at[1] + 1].blend_param, 255);
}

TEST_F(DollMenuPageTest, ExpBarNeedsALevelSpanInsideTheTable) {
    struct Case {
        const char* name;
        int curve;
        int level;
        bool bar;
    };
    // Curve 5 still draws a bar, while level 101 draws none.
    const Case cases[] = {{"curve 2, level 30", 2, 30, true}, {"curve 5 counts as curve 0", 5, 30, true}, {"level 101", 2, 101, false}};
    DollSpecies* species = GetSpeciesRecord(1);
    // The species' growth curve is changed for each case and put back after it.
    const std::uint8_t curve = species->growth_curve;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetParty({{1, 30}});
        species->growth_curve = static_cast<std::uint8_t>(c.curve);
        GetPartyDoll(0)->level = static_cast<std::uint8_t>(c.level);
        Open(0, 1);
        RunToMain();
        GetPartyDoll(0)->level = static_cast<std::uint8_t>(c.level);  // the init does not recount it
        const std::vector<KitDrawRecord> draws = Draws();
        EXPECT_EQ(FindStretch(draws, doll_menu_images.exp_bar) != nullptr, c.bar);
        species->growth_curve = curve;
    }
}

TEST_F(DollMenuPageTest, IconsChosenByBadValuesAreNotDrawn) {
    // Status 11 from a save and a style kind of 6 in the table draw nothing; status 3 and 10 draw.
    SetParty({{1, 30, -1, 11, 3}, {2, 30, 0, 10}});
    DollForm& form = GetSpeciesRecord(2)->forms[0];
    const std::uint8_t kind = form.style_kind;
    form.style_kind = 6;
    Open(0, 1);
    RunToMain();
    const std::vector<KitDrawRecord> draws = Draws();
    // Collects the image handles drawn in a slot's row at an x measured from that slot's offset;
    // icons at x 220 sit at y + 39, the others at y + 35.
    auto drawn = [&](int slot, int x_from_box) {
        std::vector<int> handles;
        for (const KitDrawRecord& r : draws)
            if (r.op == KitOp::Image && r.args[1] == slot * 51 + (x_from_box == 220 ? 39 : 35) &&
                static_cast<int>(r.args[0]) - static_cast<int>(doll_menu.slot_offset[slot]) == x_from_box)
                handles.push_back(r.handle);
        return handles;
    };
    EXPECT_EQ(drawn(0, 150), std::vector<int>{});  // status 11
    EXPECT_EQ(drawn(0, 182), std::vector<int>{common_graphics[39 + 3]});
    // The status 10 icon of the fainted doll is drawn twice at the same place.
    EXPECT_EQ(drawn(1, 150), (std::vector<int>{common_graphics[39 + 10], common_graphics[39 + 10]}));  // status 10, fainted
    EXPECT_EQ(drawn(1, 220), std::vector<int>{});  // style kind 6
    // The valid style kind of species 1 picks common graphic 50 plus that kind.
    EXPECT_EQ(drawn(0, 220), std::vector<int>{common_graphics[50 + GetDollForm(1, 0).style_kind]});
    form.style_kind = kind;
}

// A doll whose nickname fills its field, every byte of the record after it set: the slot and the
// message under the page show the whole field and read nothing past it.
TEST_F(DollMenuPageTest, ANicknameThatFillsItsFieldIsDrawnWithinIt) {
    SetParty({{1, 30}, {2, 30}});
    // Slot 0's core record is replaced with one whose nickname fills its field.
    const DollCore full = CoreWithFullNames();
    SetPartyDoll(0, &full);
    Open(0, 1);
    RunToMain();
    EXPECT_TRUE(HasText(TextsOf(Draws()), kFullNickname)) << "the slot";
    // Confirm opens the command list, whose prompt repeats the nickname.
    Press(kConfirm);
    EXPECT_TRUE(HasText(TextsOf(Draws()), std::string(kFullNickname) + " をどうしますか？")) << "the message";
}

}  // namespace

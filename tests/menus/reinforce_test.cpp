// The reinforce scene: stat points, the command menu's refusals and doll switching, the skill lists and
// slot writes, the style change with its animation and the ability change, driven frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/action_input.h"
#include "app/scenes.h"
#include "data/data_tables.h"
#include "data/player_state.h"
#include "data/text_tables.h"
#include "kit/kit.h"
#include "kit/test.h"
#include "menus/doll_routines.h"
#include "menus/menu_scenes.h"
#include "menus/reinforce.h"
#include "tests/menus/menu_fixture.h"
#include "tests/menus/doll_record_patch.h"

namespace {

using namespace menu_test;

ReinforceState& r = reinforce_entry;
constexpr int kKeyNext = kKeyD, kKeyPrev = kKeyA;

DollCore Core(int slot) {
    DollCore c;
    UnscrambleDollCore(&GetPartyDoll(slot)->stored, &c);
    return c;
}

class ReinforceTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        r = ReinforceState{};
        reinforce_images = ReinforceImages{};
        SetParty({{1, 35}, {2, 20}});
    }
    // A new game with the usual party, the kit and the scene's images kept.
    void Reset() {
        NewGameState();
        SetParty({{1, 35}, {2, 20}});
    }
    // Rewrites a party doll's core (level kept from its EXP) and fills HP and SP.
    void Edit(int slot, const std::function<void(DollCore&)>& change) {
        DollCore c = Core(slot);
        change(c);
        PackPartyDoll(GetPartyDoll(slot), &c, 1);
    }
    void SetSkills(int slot, std::initializer_list<int> skills) {
        Edit(slot, [&](DollCore& c) {
            int k = 0;
            for (int k = 0; k < 4; ++k) c.skills[k] = 0;
            for (int s : skills) c.skills[k++] = static_cast<std::uint16_t>(s);
        });
    }
    // Opens the scene from the doll menu's cursor at `slot` and runs to its first page at rest.
    void OpenAt(int slot, int mode = 0, int skill = 0) {
        doll_menu.cursor = static_cast<std::int8_t>(slot);
        r.skill_to_learn = static_cast<std::uint16_t>(skill);
        OpenReinforce(static_cast<std::uint8_t>(mode));
        scene_id = SceneReinforce;
        Settle();
    }
    // Frames until the scene rests on a page (not loading, not fading).
    void Settle(int max = 80) {
        for (int i = 0; i < max; ++i) {
            if (scene_id != SceneReinforce) return;
            if (r.state != kReinforceInit && r.state != kReinforceLoad && r.state != kReinforceFade &&
                !(r.state == kReinforceMenu && r.notice == 1) && !(r.state == kReinforcePoints && r.points_step == 1) &&
                !((r.state == kReinforceLevelList || r.state == kReinforceCardList) &&
                  (r.list_step == 1 || r.list_step == 3)) &&
                !(r.state == kReinforceSlots && r.slot_step == 1))
                return;
            Frame();
        }
        FAIL() << "the scene did not settle";
    }
    void PressSettle(int key) {
        Press(key);
        Settle();
    }
    // From the command menu: the command's page.
    void Command(int command) {
        while (r.menu_cursor != command) Press(kDown);
        PressSettle(kConfirm);
    }
    int Pending() {
        DollCore w, t;
        UnscrambleDollCore(&reinforce_work.stored, &w);
        UnscrambleDollCore(&r.target->stored, &t);
        int n = 0;
        for (int s = 0; s < 6; ++s) n += w.stat_points[s] - t.stat_points[s];
        return n;
    }
    int WorkPoints(int stat) {
        DollCore w;
        UnscrambleDollCore(&reinforce_work.stored, &w);
        return w.stat_points[stat];
    }
    std::vector<std::pair<int, int>> ListRows() {
        std::vector<std::pair<int, int>> rows;
        for (int i = 1; i <= r.list_last; ++i) rows.push_back({r.list_skill[i], r.list_learn_level[i]});
        return rows;
    }
};

// The scene rendered as well as logged, with the shell's shared images (background, icons) loaded, so
// that the pixels of images and of the screen can be read.
class ReinforceOnScreen : public ReinforceTest {
protected:
    KitRecordMode RecordMode() const override { return KitRecordMode::Record; }
    void SetUp() override {
        ReinforceTest::SetUp();
        LoadCommonGraphics();
    }
};

// A doll whose nickname fills its field, every byte of the record after it set: the header shows the
// whole field and reads nothing past it.
TEST_F(ReinforceTest, ANicknameThatFillsItsFieldIsDrawnWithinIt) {
    const DollCore full = CoreWithFullNames();
    SetPartyDoll(0, &full);
    OpenAt(0);
    KitRecorderTake();
    Frame();
    EXPECT_TRUE(HasText(TextsOf(KitRecorderTake()), kFullNickname));
}

// ---- Stat points ----

TEST_F(ReinforceTest, StatPointLimits) {
    struct Row {
        const char* what;
        int pp;
        std::uint8_t points[6];
        int row, rights;
        int expect_points, expect_pending;
    } rows[] = {
        {"0 PP: nothing is added", 0, {0, 0, 0, 0, 0, 0}, 1, 2, 0, 0},
        {"130 in all: no row rises", 50, {64, 64, 2, 0, 0, 0}, 3, 1, 0, 0},
        {"a stat at 64 with the total below 130", 50, {64, 0, 0, 0, 0, 0}, 0, 1, 64, 0},
        {"pending stops at the PP", 2, {0, 0, 0, 0, 0, 0}, 4, 3, 2, 2},
        {"one point per press", 10, {3, 0, 0, 0, 0, 0}, 0, 2, 5, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Reset();
        Edit(0, [&](DollCore& c) {
            c.pp = static_cast<std::uint16_t>(row.pp);
            std::memcpy(c.stat_points, row.points, 6);
        });
        const PartyDoll before = *GetPartyDoll(0);
        OpenAt(0);
        Command(0);
        ASSERT_EQ(r.state, kReinforcePoints);
        for (int i = 0; i < row.row; ++i) Press(kDown);
        EXPECT_EQ(r.points_cursor, row.row);
        for (int i = 0; i < row.rights; ++i) Press(kRight);
        EXPECT_EQ(WorkPoints(row.row), row.expect_points);
        EXPECT_EQ(Pending(), row.expect_pending);
        EXPECT_EQ(std::memcmp(GetPartyDoll(0), &before, sizeof(PartyDoll)), 0) << "nothing reaches the doll";
    }
}

TEST_F(ReinforceTest, ConfirmDialogAndCancels) {
    Edit(0, [](DollCore& c) { c.pp = 7; });
    OpenAt(0);
    Command(0);
    Press(kRight);
    Press(kDown);
    Press(kRight);
    ASSERT_EQ(Pending(), 2);
    // "No" keeps the two pending points.
    Press(kConfirm);
    EXPECT_EQ(r.points_step, 2);
    EXPECT_EQ(r.yes_no_shown, 1);
    Press(kDown);
    Press(kConfirm);
    EXPECT_EQ(r.points_step, 0);
    EXPECT_EQ(Pending(), 2);
    // Cancel drops them and stays; a second cancel leaves to the command menu.
    Press(kCancel);
    EXPECT_EQ(Pending(), 0);
    EXPECT_EQ(r.state, kReinforcePoints);
    PressSettle(kCancel);
    EXPECT_EQ(r.state, kReinforceMenu);
    EXPECT_EQ(+Core(0).pp, 7);

    // "Yes" pays exactly the pending points and writes the whole work copy.
    Command(0);
    Press(kRight);
    Press(kRight);
    Press(kDown);
    Press(kRight);
    Press(kConfirm);
    Press(kConfirm);
    const DollCore after = Core(0);
    EXPECT_EQ(+after.pp, 7 - 3);
    EXPECT_EQ(after.stat_points[0], 2);
    EXPECT_EQ(after.stat_points[1], 1);
    EXPECT_EQ(std::memcmp(GetPartyDoll(0), &reinforce_work, sizeof(PartyDoll)), 0);
    // Stored points cannot be taken back.
    Press(kLeft);
    EXPECT_EQ(WorkPoints(1), 1);
}

TEST_F(ReinforceTest, SwitchingDollsDropsPendingPoints) {
    Edit(0, [](DollCore& c) { c.pp = 5; });
    const PartyDoll first = *GetPartyDoll(0);
    OpenAt(0);
    Command(0);
    Press(kRight);
    ASSERT_EQ(Pending(), 1);
    TakeSounds();
    Press(kKeyNext);
    EXPECT_EQ(TakeSounds(), std::vector<int>{2});
    EXPECT_EQ(r.slot, 1);
    EXPECT_EQ(r.target, GetPartyDoll(1));
    EXPECT_EQ(Pending(), 0);
    EXPECT_EQ(std::memcmp(GetPartyDoll(0), &first, sizeof(PartyDoll)), 0);
}

TEST_F(ReinforceTest, RightHeldRepeatsOnThePressEvery16FramesThenEvery4) {
    Edit(0, [](DollCore& c) { c.pp = 60; });
    OpenAt(0);
    Command(0);
    std::vector<int> raised_at;
    for (int hold = 1; hold <= 50; ++hold) {
        const int before = WorkPoints(0);
        Frame({kRight});
        if (WorkPoints(0) != before) raised_at.push_back(hold);
    }
    std::vector<int> expected;
    for (int h = 1; h <= 50; ++h)
        if (h % 16 == 1 || (h > 32 && h % 4 == 1)) expected.push_back(h);
    EXPECT_EQ(raised_at, expected);
}

// ---- Command menu ----

TEST_F(ReinforceTest, RefusalRulesFromTheDoll) {
    struct Row {
        const char* what;
        int level, style, pp, ability_slot;
        std::function<void(DollSpecies&)> patch;
        int style_block, ability_block;
    } rows[] = {
        {"allowed", 30, 0, 40, 0, nullptr, 0, 0},
        {"one style", 35, 0, 40, 0, [](DollSpecies& s) { for (int k = 1; k < 4; ++k) s.forms[k].style_kind = 0; }, 1, 0},
        {"a gap in the style kinds counts styles up to it", 35, 0, 40, 0,
         [](DollSpecies& s) { s.forms[1].style_kind = 0; }, 1, 0},
        {"not the normal style", 35, 1, 40, 0, nullptr, 2, 0},
        {"level 29", 29, 0, 40, 0, nullptr, 3, 0},
        {"no other ability", 35, 0, 40, 0, [](DollSpecies& s) { s.forms[0].abilities[1] = 0; }, 0, 1},
        {"19 PP wins over no other ability", 35, 0, 19, 0, [](DollSpecies& s) { s.forms[0].abilities[1] = 0; }, 0, 2},
        {"exactly 20 PP with another ability", 35, 0, 20, 0, nullptr, 0, 0},
        {"an ability slot on an empty ability offers every ability", 35, 0, 20, 2, nullptr, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SpeciesPatch patch(1, row.patch ? row.patch : [](DollSpecies&) {});
        SetParty({{1, row.level}});
        Edit(0, [&](DollCore& c) {
            c.style = static_cast<std::uint8_t>(row.style);
            c.pp = static_cast<std::uint16_t>(row.pp);
            c.ability_slot = static_cast<std::uint8_t>(row.ability_slot);
        });
        r.target = GetPartyDoll(0);
        ComputeReinforceBlocks();
        EXPECT_EQ(r.style_block, row.style_block);
        EXPECT_EQ(r.ability_block, row.ability_block);
    }
}

TEST_F(ReinforceTest, GreyRowsAndTheirNotices) {
    SetParty({{1, 29}});
    Edit(0, [](DollCore& c) { c.pp = 10; });
    OpenAt(0);
    KitRecorderTake();
    Frame();
    int grey = 0;
    for (const KitDrawRecord& d : KitRecorderTake()) {
        const bool row3 = d.handle == reinforce_images.menu_command[3], row4 = d.handle == reinforce_images.menu_command[4];
        if ((row3 || row4) && d.tint[0] == 128 && d.tint[1] == 128 && d.tint[2] == 128) ++grey;
        if (d.op == KitOp::Text || d.handle == reinforce_images.menu_base) {
            EXPECT_EQ(d.tint[0], 255) << "the tint is put back";
        }
    }
    EXPECT_EQ(grey, 2);
    const struct {
        int command, notice;
        const char* text;
    } cases[] = {{3, 3, "PPが足りません！"}, {4, 2, "スタイルチェンジできるレベルに達していません！"}};
    for (const auto& c : cases) {
        while (r.menu_cursor != c.command) Press(kDown);
        TakeSounds();
        Press(kConfirm);
        EXPECT_EQ(r.notice, c.notice);
        EXPECT_EQ(TakeSounds(), std::vector<int>{5});
        EXPECT_STREQ(r.message, c.text);
        EXPECT_EQ(r.state, kReinforceMenu);
        Press(c.command == 3 ? kConfirm : kCancel);
        EXPECT_EQ(r.notice, 0);
    }
}

// The page's images are drawn at twice their size: the cursor row's lit command reaches from the left
// bracket to the right one, and the question's plates fill the return cursor's frame, the "no" plate
// lying exactly over the return button it stands in for.
TEST_F(ReinforceOnScreen, TheLitRowSpansItsBracketsAndTheQuestionsPlatesFillTheCursor) {
    const ReinforceImages& im = reinforce_images;
    OpenAt(0);
    KitRecorderTake();
    Frame();
    std::vector<KitDrawRecord> draws = KitRecorderTake();
    ASSERT_EQ(Of(draws, im.menu_command[0]).size(), 1u);
    ASSERT_EQ(Of(draws, im.csr[0]).size(), 1u);
    ASSERT_EQ(Of(draws, im.csr[1]).size(), 1u);
    const Box lit = Bounds(*Of(draws, im.menu_command[0])[0]);
    const Box left = Bounds(*Of(draws, im.csr[0])[0]), right = Bounds(*Of(draws, im.csr[1])[0]);
    EXPECT_LE(lit.x0, left.x1) << "the lit row starts at the left bracket";
    EXPECT_GE(lit.x1, right.x0) << "the lit row reaches the right bracket";
    EXPECT_TRUE(left.y0 <= lit.y0 && left.y1 >= lit.y1) << "the brackets stand over the row's height";

    Press(kCancel);
    for (int i = 0; i < 40 && scene_id == SceneReinforce; ++i) Frame();
    OpenAt(0, 1, 4);  // a card's slot page, then its question
    Press(kConfirm);
    ASSERT_EQ(r.yes_no_shown, 1);
    for (int answer : {0, 1}) {
        SCOPED_TRACE(answer);
        if (answer == 1) Press(kDown);
        KitRecorderTake();
        Frame();
        draws = KitRecorderTake();
        const auto plate = Of(draws, im.yes_no[answer]), back = Of(draws, im.ret), csr = Of(draws, im.ret_csr);
        ASSERT_EQ(plate.size(), 1u);
        ASSERT_EQ(back.size(), 1u);
        ASSERT_EQ(csr.size(), 1u);
        // What shows: the cursor's frame round the plate's own pixels, within the screen.
        EXPECT_TRUE(Frames(InkBounds(*csr[0]), InkBounds(*plate[0]), 4));
        EXPECT_LT(InkBounds(*csr[0]).x1, kGameWidth) << "the cursor ends short of the screen's right edge";
        if (answer == 1) {
            EXPECT_EQ(Bounds(*plate[0]), Bounds(*back[0])) << "いいえ covers 戻る";
            EXPECT_EQ(InkBounds(*plate[0]), InkBounds(*back[0])) << "いいえ covers 戻る";
        }
    }
}

// Every page lies wholly on the screen: no plate, button or frame reaches the screen's edge, so the
// frame of the menu background shows all round it. The command menu, also with the return button lit;
// the stat points with their question; the skill list with its question; the style and the ability
// change; a card's slot page with its question.
TEST_F(ReinforceOnScreen, EveryPageLeavesTheScreensBorderShowing) {
    Edit(0, [](DollCore& c) { c.pp = 30; });  // the ability change is open
    OpenAt(0);
    Frame();
    EXPECT_TRUE(BackgroundBorderShows()) << "command menu";
    Press(kUp);
    ASSERT_EQ(r.on_back_button, 1);
    EXPECT_TRUE(BackgroundBorderShows()) << "return button lit";
    Press(kDown);
    Command(0);
    ASSERT_EQ(r.state, kReinforcePoints);
    Press(kConfirm);
    ASSERT_EQ(r.yes_no_shown, 1);
    EXPECT_TRUE(BackgroundBorderShows()) << "stat points' question";
    Press(kCancel);
    PressSettle(kCancel);
    ASSERT_EQ(r.state, kReinforceMenu);
    Command(1);
    ASSERT_EQ(r.state, kReinforceLevelList);
    Press(kConfirm);
    ASSERT_EQ(r.yes_no_shown, 1);
    EXPECT_TRUE(BackgroundBorderShows()) << "skill list's question";
    Press(kCancel);
    PressSettle(kCancel);
    ASSERT_EQ(r.state, kReinforceMenu);
    Command(4);
    ASSERT_EQ(r.state, kReinforceStyle);
    EXPECT_TRUE(BackgroundBorderShows()) << "style change";
    PressSettle(kCancel);
    ASSERT_EQ(r.state, kReinforceMenu);
    Command(3);
    ASSERT_EQ(r.state, kReinforceAbility);
    EXPECT_TRUE(BackgroundBorderShows()) << "ability change";
    PressSettle(kCancel);
    Press(kCancel);
    for (int i = 0; i < 40 && scene_id == SceneReinforce; ++i) Frame();
    OpenAt(0, 1, 4);
    Press(kConfirm);
    ASSERT_EQ(r.yes_no_shown, 1);
    EXPECT_TRUE(BackgroundBorderShows()) << "slot page's question";
}

// The page is laid out at twice the size of its images: the doll's icon and the style icon of the
// header, the style list's large icons, the element icons of the skill rows, of the slots, of the info
// panels and of the style's preview are drawn at twice their own size, like the plates they stand on.
// Every page is looked at: the slot page also while its info button is held, its panel then showing
// the cursor slot's skill in place of the one to learn.
TEST_F(ReinforceTest, IconsAreDrawnAtTwiceTheirSizeOnEveryPage) {
    LoadCommonGraphics();
    Edit(0, [](DollCore& c) { c.pp = 30; });  // the ability change is open
    const int first_skill = Core(0).skills[0];
    ASSERT_GT(first_skill, 0) << "a slot to show";
    const struct {
        const char* name;
        int first, cells;  // common images; first -1: the doll icons
    } families[] = {{"element", kCommonElements, 17},
                    {"style", kCommonStyleIcon, 6},
                    {"large style", kCommonStyleIconL, 6},
                    {"doll", -1, 512}};
    constexpr int kElement = 0, kStyle = 1, kLargeStyle = 2, kDoll = 3;
    const auto check = [&](const char* page, std::initializer_list<int> must_show,
                           std::initializer_list<int> keys = {}) {
        SCOPED_TRACE(page);
        KitRecorderTake();
        Frame(keys);
        int shown[std::size(families)] = {};
        for (const KitDrawRecord& d : KitRecorderTake())
            for (std::size_t f = 0; f < std::size(families); ++f)
                for (int c = 0; c < families[f].cells; ++c) {
                    const int icon =
                        families[f].first < 0 ? DollIcons[c] : common_graphics[families[f].first + c];
                    if (icon <= 0 || d.handle != icon) continue;
                    int w = 0, h = 0;
                    ASSERT_EQ(KitGetImageSize(icon, &w, &h), 0);
                    const Box b = Bounds(d);
                    const std::string what = std::string(families[f].name) + " icon " + std::to_string(c) +
                                             " at (" + std::to_string(static_cast<int>(b.x0)) + ", " +
                                             std::to_string(static_cast<int>(b.y0)) + ")";
                    EXPECT_FLOAT_EQ(b.x1 - b.x0, 2.0f * w) << what;
                    EXPECT_FLOAT_EQ(b.y1 - b.y0, 2.0f * h) << what;
                    ++shown[f];
                    break;
                }
        for (int f : must_show) EXPECT_GT(shown[f], 0) << "no " << families[f].name << " icon drawn";
    };
    OpenAt(0);
    check("command menu", {kStyle, kDoll});
    Command(0);
    ASSERT_EQ(r.state, kReinforcePoints);
    check("stat points", {kStyle, kDoll});
    PressSettle(kCancel);
    ASSERT_EQ(r.state, kReinforceMenu);
    Command(1);
    ASSERT_EQ(r.state, kReinforceLevelList);
    ASSERT_GE(r.list_last, 1);
    check("skill list", {kElement, kStyle});
    PressSettle(kCancel);
    ASSERT_EQ(r.state, kReinforceMenu);
    Command(3);
    ASSERT_EQ(r.state, kReinforceAbility);
    check("ability change", {kStyle, kDoll});
    PressSettle(kCancel);
    ASSERT_EQ(r.state, kReinforceMenu);
    Command(4);
    ASSERT_EQ(r.state, kReinforceStyle);
    check("style change", {kElement, kStyle, kLargeStyle});
    PressSettle(kCancel);
    Press(kCancel);
    for (int i = 0; i < 40 && scene_id == SceneReinforce; ++i) Frame();
    OpenAt(0, 1, 4);  // a card's slot page
    ASSERT_EQ(r.state, kReinforceSlots);
    check("skill slots", {kElement, kStyle, kDoll});
    Frame({kMenuKey});
    check("skill slots, info button held: the slot's skill in the panel", {kElement}, {kMenuKey});
    EXPECT_GE(GetActionInput(4), 2) << "held long enough to show the slot's skill";
}

TEST_F(ReinforceTest, DollSwitchingSkipsEmptySlotsBothWays) {
    SetParty({{1, 30}, {2, 20}, {3, 20}});
    const DollCore empty = EmptyDollCore();
    SetPartyDoll(1, &empty);
    OpenAt(0);
    const struct {
        int key, slot;
    } steps[] = {{kKeyNext, 2}, {kKeyNext, 0}, {kKeyPrev, 2}, {kKeyPrev, 0}};
    for (const auto& s : steps) {
        TakeSounds();
        Press(s.key);
        EXPECT_EQ(r.slot, s.slot);
        EXPECT_EQ(r.target, GetPartyDoll(s.slot));
        EXPECT_EQ(TakeSounds(), std::vector<int>{2});
    }
    SetParty({{1, 30}});
    OpenAt(0);
    for (int key : {kKeyNext, kKeyPrev}) {
        TakeSounds();
        Press(key);
        EXPECT_EQ(r.slot, 0);
        EXPECT_EQ(TakeSounds(), std::vector<int>{2});
    }
}

TEST_F(ReinforceTest, LeavingSetsTheDollMenuCursorToTheDollShown) {
    SetParty({{1, 30}, {2, 20}});
    OpenAt(0);
    Press(kKeyNext);
    Press(kCancel);
    for (int i = 0; i < 40 && scene_id == SceneReinforce; ++i) Frame();
    EXPECT_EQ(scene_id, SceneDollMenu);
    EXPECT_EQ(doll_menu.cursor, 1);
}

// ---- Skill lists ----

TEST_F(ReinforceTest, SkillListByLevel) {
    // Species 1: first skills 1, 7; species skills 32, 36, 18, 8 at 7, 10, 14, 19 (a test skill 9 at 24);
    // style 0 level skills 40 at 30 and 35 at 36.
    SpeciesPatch patch(1, [](DollSpecies& s) { s.species_skills[4] = 9; });
    struct Row {
        const char* what;
        int level;
        std::function<void(DollSpecies&)> patch;
        std::vector<std::pair<int, int>> rows;
    } rows[] = {
        {"level 19", 19, nullptr, {{7, 1}, {32, 7}, {36, 10}, {18, 14}, {8, 19}}},
        {"level 30 adds the first style skill", 30, nullptr, {{7, 1}, {32, 7}, {36, 10}, {18, 14}, {8, 19}, {9, 24}, {40, 30}}},
        {"a first skill in the style list is listed once at level 1", 30,
         [](DollSpecies& s) { s.forms[0].level_skills[0] = 7; }, {{7, 1}, {32, 7}, {36, 10}, {18, 14}, {8, 19}, {9, 24}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SpeciesPatch inner(1, row.patch ? row.patch : [](DollSpecies&) {});
        SetParty({{1, row.level}});
        SetSkills(0, {1});
        r.target = GetPartyDoll(0);
        BuildLevelSkillList();
        EXPECT_EQ(r.list_skill[0], 0) << "row 0 forgets";
        EXPECT_EQ(ListRows(), row.rows);
    }
}

TEST_F(ReinforceTest, SkillListByCard) {
    // Cards 385 + c teach skill c + 1 (species 1 may learn card 3's skill 4 by its card set, not card
    // 2's skill 3); the exclusive cards 465 and 466 teach 27 and 28.
    ItemTable& items = const_cast<ItemTable&>(GetItemTable());
    const std::int16_t saved[2] = {items.item_value[389], items.item_value[391]};
    items.item_value[389] = 0;     // a card naming skill 0 (an empty first-skill slot would match it)
    items.item_value[391] = 1024;  // and one past the table (card 6 is in the species' card set)
    struct Row {
        const char* what;
        std::vector<int> known, held;
        std::vector<std::pair<int, int>> rows;
    } rows[] = {
        {"held and learnable, in card order", {1}, {465, 388}, {{4, 1}, {27, 1}}},
        {"a group card while the doll knows another of the group", {1, 28}, {388, 465}, {{4, 1}}},
        {"a card not held", {1}, {}, {}},
        {"a card the doll cannot learn", {1}, {387}, {}},
        {"a card the doll knows", {1, 4}, {388}, {}},
        {"cards naming skill 0 or 1024 teach nothing", {1, 7, 32, 36}, {389, 391}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        NewGameState();
        SetParty({{1, 30}});
        Edit(0, [&](DollCore& c) {
            for (int k = 0; k < 4; ++k) c.skills[k] = 0;
            for (std::size_t k = 0; k < row.known.size(); ++k) c.skills[k] = static_cast<std::uint16_t>(row.known[k]);
        });
        for (int item : row.held) AddItem(1, item);
        r.target = GetPartyDoll(0);
        BuildCardSkillList();
        EXPECT_EQ(ListRows(), row.rows);
    }
    items.item_value[389] = saved[0];
    items.item_value[391] = saved[1];
}

// ---- Slot writes ----

TEST_F(ReinforceTest, SlotWrites) {
    const int sp4 = GetSkillRecord(4).max_sp;
    struct Row {
        const char* what;
        std::vector<int> known;
        int mode, card_skill, slot_row;
        std::vector<int> skills;
        int new_sp_slot;  // the slot that gets skill 4's full SP, -1 none
    } rows[] = {
        {"forget slot 1 of four", {1, 7, 32, 36}, 0, 0, 1, {1, 32, 36, 0}, -1},
        {"learn into the empty row of two", {1, 7}, 1, 4, 2, {1, 7, 4, 0}, 2},
        {"replace in a full doll", {1, 7, 32, 36}, 1, 4, 1, {1, 4, 32, 36}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Reset();
        AddItem(1, 388);
        Edit(0, [&](DollCore& c) {
            for (int k = 0; k < 4; ++k) c.skills[k] = 0;
            for (std::size_t k = 0; k < row.known.size(); ++k) c.skills[k] = static_cast<std::uint16_t>(row.known[k]);
            c.pp = 50;
        });
        PartyDoll* d = GetPartyDoll(0);
        for (int k = 0; k < 4; ++k) d->sp[k] = static_cast<std::uint8_t>(10 + k);
        const std::vector<int> old_sp = {d->sp[0], d->sp[1], d->sp[2], d->sp[3]};
        if (row.mode == 1) {
            OpenAt(0, 1, row.card_skill);
        } else {
            OpenAt(0);
            Command(1);
            PressSettle(kConfirm);  // the forget row
            Press(kConfirm);        // yes
            Settle();
        }
        ASSERT_EQ(r.state, kReinforceSlots);
        for (int i = 0; i < row.slot_row; ++i) Press(kDown);
        Press(kConfirm);
        Press(kConfirm);
        EXPECT_EQ(r.slot_step, 3);
        const DollCore c = Core(0);
        EXPECT_EQ((std::vector<int>{c.skills[0], c.skills[1], c.skills[2], c.skills[3]}), row.skills);
        EXPECT_EQ(+c.pp, 50) << "no PP for a card or a forget";
        EXPECT_EQ(GetItemCount(388), 1) << "the card is kept";
        if (row.new_sp_slot >= 0) {
            EXPECT_EQ(d->sp[row.new_sp_slot], sp4);
        }
        if (row.mode == 0) {
            EXPECT_EQ((std::vector<int>{d->sp[0], d->sp[1], d->sp[2], d->sp[3]}),
                      (std::vector<int>{old_sp[0], old_sp[2], old_sp[3], 0}))
                << "SP bytes move with their skills";
        }
    }
}

TEST_F(ReinforceTest, TheListByLevelChargesTheRowsCost) {
    SetParty({{1, 19}});
    SetSkills(0, {1});
    Edit(0, [](DollCore& c) { c.pp = 40; });
    OpenAt(0);
    Command(1);
    // Row 2 is skill 32 at level 7: (7 / 2 + 50) x (200 / SP) / 100, truncated.
    const int sp = GetSkillRecord(32).max_sp;
    const int cost = static_cast<int>((7 * 0.5 + 50.0) * (200.0 / sp) / 100.0);
    Press(kDown);
    Press(kDown);
    PressSettle(kConfirm);
    Press(kConfirm);
    Settle();
    ASSERT_EQ(r.state, kReinforceSlots);
    Press(kDown);  // the empty row
    Press(kConfirm);
    Press(kConfirm);
    EXPECT_EQ(int{Core(0).skills[1]}, 32);
    EXPECT_EQ(+Core(0).pp, 40 - cost);
    // A level-1 skill with SP 15 costs trunc((0.5 + 50) x (200 / 15) / 100) = 6.
    SkillRecord fifteen = GetSkillRecord(7);
    fifteen.max_sp = 15;
    EXPECT_EQ(SkillLearnCost(fifteen, 1), 6);
}

TEST_F(ReinforceTest, RefusalsShowFor61Frames) {
    struct Row {
        const char* what;
        std::vector<int> known;
        int pp, row, step;
        const char* text;
    } rows[] = {
        {"forgetting the last skill", {1}, 40, 0, 4, "使えるスキルがなくなります！"},
        {"learning above the PP", {1}, 0, 1, 5, "PPが足りません！"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SetParty({{1, 19}});
        Edit(0, [&](DollCore& c) {
            for (int k = 0; k < 4; ++k) c.skills[k] = 0;
            for (std::size_t k = 0; k < row.known.size(); ++k) c.skills[k] = static_cast<std::uint16_t>(row.known[k]);
            c.pp = static_cast<std::uint16_t>(row.pp);
        });
        OpenAt(0);
        Command(1);
        for (int i = 0; i < row.row; ++i) Press(kDown);
        Frame({kConfirm});
        EXPECT_EQ(r.list_step, row.step);
        EXPECT_STREQ(r.message, row.text);
        int frames = 0;
        while (r.list_step == row.step && frames < 100) {
            Frame({kConfirm});  // no key is read meanwhile
            ++frames;
        }
        EXPECT_EQ(frames, 61);
        EXPECT_EQ(r.list_step, 0);
    }
}

TEST_F(ReinforceTest, ACardsSlotPageCancelledGoesStraightBackToTheDollMenu) {
    OpenAt(0, 1, 4);
    ASSERT_EQ(r.state, kReinforceSlots);
    Press(kCancel);
    std::vector<int> pages;
    for (int i = 0; i < 40 && scene_id == SceneReinforce; ++i) {
        Frame();
        pages.push_back(r.page);
    }
    EXPECT_EQ(scene_id, SceneDollMenu);
    for (int p : pages) EXPECT_EQ(p, kPageSlots);
}

// ---- Style change ----

TEST_F(ReinforceTest, StyleChange) {
    struct Row {
        const char* what;
        int pp, ability_slot, style_row;
        int expect_pp, expect_slot;
    } rows[] = {
        {"PP capped at 999; slot 2 kept where the new form has one", 990, 2, 1, 999, 2},
        {"slot 2 goes to 0 where the new form has none", 100, 2, 3, 120, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Reset();
        Edit(0, [&](DollCore& c) {
            c.pp = static_cast<std::uint16_t>(row.pp);
            c.ability_slot = static_cast<std::uint8_t>(row.ability_slot);
            c.stat_points[2] = 9;
            c.costume = 0;
        });
        PartyDoll* d = GetPartyDoll(0);
        d->hp = 3;
        d->sp[0] = 1;
        const DollCore before = Core(0);
        OpenAt(0);
        Command(4);
        ASSERT_EQ(r.state, kReinforceStyle);
        TakeSounds();
        Press(kConfirm);
        EXPECT_EQ(TakeSounds(), std::vector<int>{5}) << "row 0 is the style it has";
        for (int i = 0; i < row.style_row; ++i) Press(kDown);
        Press(kConfirm);
        ASSERT_EQ(r.style_step, 1);
        // The yes: the animation starts; phase 0 draws 64 start frames and 64 sizes.
        const int seed = 77;
        KitSeedRandom(seed);
        for (int i = 0; i < 128; ++i) KitRandom(1);
        const int after_128 = KitRandom(2147483647);
        KitSeedRandom(seed);
        Frame({kConfirm});
        ASSERT_EQ(r.style_step, 2);
        EXPECT_EQ(r.anim_phase, 0);
        Frame({kCancel});  // phase 0 and the first darkening step
        EXPECT_EQ(KitRandom(2147483647), after_128);
        int writes = 0, frames = 0;
        PartyDoll last = *d;
        TakeSounds();
        while (r.style_step == 2 && frames < 400) {
            const int phase_before = r.anim_phase;
            Frame({kCancel});  // no key is read during the animation
            ++frames;
            if (std::memcmp(&last, d, sizeof(PartyDoll)) != 0) {
                ++writes;
                EXPECT_EQ(phase_before, 1);
                EXPECT_EQ(r.anim_phase, 2) << "written at the end of phase 1";
                last = *d;
            }
        }
        EXPECT_EQ(writes, 1);
        EXPECT_EQ(r.style_step, 3);
        std::vector<int> sounds = TakeSounds();
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 41), 1);
        const DollCore after = Core(0);
        EXPECT_EQ(after.style, row.style_row);
        EXPECT_EQ(+after.pp, row.expect_pp);
        EXPECT_EQ(after.ability_slot, row.expect_slot);
        EXPECT_EQ(d->hp, ComputeStat(after, d->level, kStatHp, 0));
        for (int k = 0; k < 4; ++k) EXPECT_EQ(d->sp[k], GetSkillRecord(after.skills[k]).max_sp);
        EXPECT_EQ(std::memcmp(after.skills, before.skills, sizeof(after.skills)), 0);
        EXPECT_EQ(std::memcmp(after.stat_points, before.stat_points, 6), 0);
        EXPECT_EQ(std::memcmp(after.ivs, before.ivs, 3), 0);
        EXPECT_EQ(+after.exp, before.exp);
        EXPECT_EQ(after.costume, before.costume);
    }
}

TEST_F(ReinforceTest, StyleChangePhaseZeroSparkles) {
    OpenAt(0);
    Command(4);
    Press(kDown);
    Press(kConfirm);
    KitTestQueueRandom({49, 5, 0, 0});
    Frame({kConfirm});
    Frame();
    EXPECT_EQ(r.sparkles[0].start_frame, 20 + 49);
    EXPECT_DOUBLE_EQ(r.sparkles[0].size, 5 / 10.0 + 0.5);
    EXPECT_EQ(r.sparkles[1].start_frame, 20);
    EXPECT_DOUBLE_EQ(r.sparkles[1].size, 0.5);
    // A sparkle flies out along its direction, 4 pixels a frame from the centre.
    while (r.anim_phase != 2) Frame();
    while (r.anim_frame < 22) Frame();
    const int k = 1;  // started at frame 20: advanced at 20, 21, 22
    EXPECT_EQ(r.sparkles[k].distance, 12);
    EXPECT_NEAR(reinforce_points[k].x, 480.0 + 12 * std::cos(k * 2 * M_PI / 16), 1e-3);
    EXPECT_NEAR(reinforce_points[k].y, 360.0 + 12 * std::sin(k * 2 * M_PI / 16), 1e-3);
    EXPECT_EQ(r.sparkles[k].life, 1024 - 48);
}

// ---- Ability change ----

TEST_F(ReinforceTest, AbilityChange) {
    Edit(0, [](DollCore& c) {
        c.style = 1;  // abilities in slots 0 and 2 only
        c.ability_slot = 0;
        c.pp = 30;
    });
    PartyDoll* d = GetPartyDoll(0);
    d->hp = 5;
    d->sp[0] = 2;
    OpenAt(0);
    Command(3);
    ASSERT_EQ(r.state, kReinforceAbility);
    EXPECT_EQ(r.alt_ability_count, 2);
    EXPECT_EQ(r.alt_ability_slots[1], 2);
    TakeSounds();
    Press(kConfirm);
    EXPECT_EQ(TakeSounds(), std::vector<int>{5}) << "the current ability";
    Press(kDown);
    Press(kConfirm);
    ASSERT_EQ(r.ability_step, 1);
    TakeSounds();
    Frame({kConfirm});
    EXPECT_EQ(TakeSounds(), std::vector<int>{41});
    PartyDoll last = *d;
    int writes = 0;
    for (int i = 0; i < 80 && r.ability_step == 2; ++i) {
        Frame({kCancel});
        if (std::memcmp(&last, d, sizeof(PartyDoll)) != 0) {
            ++writes;
            EXPECT_EQ(r.ability_flash, 255) << "written at the flash's peak";
            last = *d;
        }
    }
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(r.ability_step, 3);
    EXPECT_EQ(Core(0).ability_slot, 2);
    EXPECT_EQ(+Core(0).pp, 10);
    EXPECT_EQ(d->hp, 5);
    EXPECT_EQ(d->sp[0], 2);
    // Back on the command menu the ability row is grey: 10 PP.
    PressSettle(kConfirm);
    ASSERT_EQ(r.state, kReinforceMenu);
    Frame();
    EXPECT_EQ(r.ability_block, 2);
}

TEST_F(ReinforceTest, AFourthAbilityRowIsDrawnUnderTheThird) {
    Edit(0, [](DollCore& c) {
        c.style = 2;  // four abilities
        c.pp = 30;
    });
    OpenAt(0);
    Command(3);
    ASSERT_EQ(r.alt_ability_count, 4);
    for (int i = 0; i < 3; ++i) Press(kDown);
    KitRecorderTake();
    Frame();
    bool bracket_at_fourth = false;
    for (const KitDrawRecord& d : KitRecorderTake())
        if (d.handle == reinforce_images.csr[0] && d.args[1] == 257 + 48 * 3) bracket_at_fourth = true;
    EXPECT_TRUE(bracket_at_fourth);
}

}  // namespace

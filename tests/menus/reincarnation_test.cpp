// The reincarnation scene: the inheritance of individual values by item and sources with the random
// draws it makes, the reborn doll, and the setup page's rules through the doll menu and the item bag.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "data/data_tables.h"
#include "data/player_state.h"
#include "data/text_tables.h"
#include "kit/kit.h"
#include "kit/test.h"
#include "menus/reincarnation.h"
#include "tests/menus/menu_fixture.h"
#include "tests/menus/doll_record_patch.h"

namespace {

using namespace menu_test;

ReincarnationSetup& s = reincarnation;
constexpr int kBig = 2147483647;

DollCore Core(int slot) {
    DollCore c;
    UnscrambleDollCore(&GetPartyDoll(slot)->stored, &c);
    return c;
}

class ReincarnationTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        s = ReincarnationSetup{};
        reincarnation_images = ReincarnationImages{};
        Reset();
    }
    // Target in slot 0 (every value 15), source A in 1 (stat s: s + 1), source B in 2 (s + 8).
    void Reset() {
        NewGameState();
        SetParty({{1, 40}, {2, 20}, {3, 20}});
        const int base[3] = {-1, 1, 8};
        for (int slot = 0; slot < 3; ++slot) {
            DollCore c = Core(slot);
            for (int stat = 0; stat < 6; ++stat) SetDollIv(c, stat, slot == 0 ? 15 : base[slot] + stat);
            PackPartyDoll(GetPartyDoll(slot), &c, 1);
        }
        AddItem(3, kReincarnationItem);
    }
    void Direct(bool a, bool b, int seal, int inherit) {
        s.target_slot = 0;
        s.target = GetPartyDoll(0);
        s.source_slots[0] = a ? 1 : kNoSlot;
        s.sources[0] = a ? GetPartyDoll(1) : nullptr;
        s.source_slots[1] = b ? 2 : kNoSlot;
        s.sources[1] = b ? GetPartyDoll(2) : nullptr;
        s.seal_item = static_cast<std::uint16_t>(seal);
        s.inherit_item = static_cast<std::uint16_t>(inherit);
    }

    // ---- Through the scene ----
    void Open() {
        OpenReincarnation(SceneField);
        ASSERT_EQ(scene_id, SceneReincarnation);
        Rest();
    }
    // Frames until the setup page rests (state 2, not fading), or the scene has been left.
    void Rest(int max = 200) {
        for (int i = 0; i < max; ++i) {
            if (scene_id == SceneReincarnation && s.state == kReincSetup &&
                (s.step == kReincRows || s.step == kReincItemTest || s.step == kReincNoTarget ||
                 s.step == kReincSubMenu))
                return;
            if (scene_id != SceneReincarnation && scene_id != SceneDollMenu && scene_id != SceneItemBag) return;
            Frame();
        }
        FAIL() << "the setup page did not come to rest";
    }
    void ToRow(int row) {
        while (s.on_back_button || s.cursor != row) Press(s.on_back_button || s.cursor < row ? kDown : kUp);
    }
    // Row 0-2: the doll of `slot` through the doll picker.
    void PickDoll(int row, int slot) {
        ToRow(row);
        Press(kConfirm);
        Press(kConfirm);  // choose
        for (int i = 0; i < 60 && scene_id != SceneDollMenu; ++i) Frame();
        ASSERT_EQ(scene_id, SceneDollMenu);
        RunToMain();
        for (int i = 0; i < slot; ++i) Press(kDown);
        Press(kConfirm);
        Press(kConfirm);  // the choose command
        for (int i = 0; i < 60 && scene_id == SceneDollMenu; ++i) Frame();
        ASSERT_EQ(scene_id, SceneReincarnation);
        Rest();
    }
    // Rows 3 and 4: an item through the item bag.
    void PickItem(int row, int item) {
        ToRow(row);
        Press(kConfirm);
        Press(kConfirm);
        for (int i = 0; i < 60 && scene_id != SceneItemBag; ++i) Frame();
        ASSERT_EQ(scene_id, SceneItemBag);
        item_bag.tab = 0;
        for (int i = 0; i < 60 && item_bag.frame.state != kMenuMain; ++i) Frame();
        for (int p = 0; p < item_bag.tab_count[0]; ++p)
            if (player_state.item_list[GenreFirst(0) + p] == item) item_bag.tab_cursor[0] = p;
        Press(kConfirm);
        for (int i = 0; i < 60 && scene_id == SceneItemBag; ++i) Frame();
        ASSERT_EQ(scene_id, SceneReincarnation);
        Rest();
    }
    std::string Message() {
        char buf[200];
        return ReincarnationMessage(buf, sizeof(buf));
    }
};

// The scene rendered as well as logged, with the shell's shared images (background, icons) loaded, so
// that the pixels of images and of the screen can be read.
class ReincarnationOnScreen : public ReincarnationTest {
protected:
    KitRecordMode RecordMode() const override { return KitRecordMode::Record; }
    void SetUp() override {
        ReincarnationTest::SetUp();
        LoadCommonGraphics();
    }
};

// Where each stat's value came from: K kept (15), A source A's (stat + 1), B source B's (stat + 8),
// N a new draw (the scripted 0).
std::string Origins(const DollCore& c) {
    std::string out;
    for (int stat = 0; stat < 6; ++stat) {
        const int v = GetDollIv(c, stat);
        out += v == 15 ? 'K' : v == stat + 1 ? 'A' : v == stat + 8 ? 'B' : v == 0 ? 'N' : '?';
    }
    return out;
}

// The page's images are drawn at twice their size, the circle and its marks by their centres: the circle
// centred on (229, 381) reaches out to the five marks around it; in a row's question each plate fills
// the return cursor's frame, and the last one, like "no", lies exactly over the return button.
TEST_F(ReincarnationOnScreen, TheMarksRingTheCircleAndTheQuestionsPlatesFillTheCursor) {
    const ReincarnationImages& im = reincarnation_images;
    Open();
    KitRecorderTake();
    Frame();
    std::vector<KitDrawRecord> draws = KitRecorderTake();
    ASSERT_EQ(Of(draws, im.mgc).size(), 1u);
    const Box circle = Bounds(*Of(draws, im.mgc)[0]);
    EXPECT_FLOAT_EQ((circle.x0 + circle.x1) / 2, 229);
    EXPECT_FLOAT_EQ((circle.y0 + circle.y1) / 2, 381);
    const int mark_x[5] = {229, 43, 413, 111, 347}, mark_y[5] = {181, 313, 313, 537, 537};
    const int cell[5] = {0, 1, 1, 2, 2};
    std::size_t drawn[3] = {};  // marks of each cell met so far, in drawing order
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const auto of_cell = Of(draws, im.aube[cell[i]]);
        ASSERT_GT(of_cell.size(), drawn[cell[i]]);
        const Box m = Bounds(*of_cell[drawn[cell[i]]++]);
        EXPECT_FLOAT_EQ((m.x0 + m.x1) / 2, mark_x[i]);
        EXPECT_FLOAT_EQ((m.y0 + m.y1) / 2, mark_y[i]);
        const float dx = mark_x[i] - 229.0f, dy = mark_y[i] - 381.0f;
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), (circle.x1 - circle.x0) / 2, 8) << "the mark sits on the rim";
    }

    struct Question {
        int row;
        std::vector<int> plates;  // handles, top to bottom; the option after them is the return button
    } questions[] = {{0, {im.set_csr[0], im.set_csr[1]}}, {5, {im.yes_no[0], im.yes_no[1]}}};
    s.target_slot = 0;  // a target, so that the execute row asks
    s.target = GetPartyDoll(0);
    for (const Question& q : questions) {
        SCOPED_TRACE(q.row);
        ToRow(q.row);
        Press(kConfirm);
        ASSERT_EQ(s.step, kReincSubMenu);
        const int options = q.row < 5 ? 3 : 2;
        for (int option = 0; option < options; ++option) {
            if (option > 0) Press(kDown);
            KitRecorderTake();
            Frame();
            draws = KitRecorderTake();
            const auto csr = Of(draws, im.ret_csr), back = Of(draws, im.ret);
            ASSERT_EQ(csr.size(), 1u);
            ASSERT_EQ(back.size(), 1u);
            const int shown = option < static_cast<int>(q.plates.size()) ? q.plates[option] : im.ret;
            ASSERT_EQ(Of(draws, shown).size(), 1u);
            // What shows: the cursor's frame round the plate's own pixels, within the screen.
            EXPECT_TRUE(Frames(InkBounds(*csr[0]), InkBounds(*Of(draws, shown)[0]), 4)) << "option " << option;
            EXPECT_LT(InkBounds(*csr[0]).x1, kGameWidth) << "the cursor ends short of the screen's right edge";
        }
        if (q.row == 5) {
            EXPECT_EQ(Bounds(*Of(draws, im.yes_no[1])[0]), Bounds(*Of(draws, im.ret)[0])) << "いいえ covers 戻る";
            EXPECT_EQ(InkBounds(*Of(draws, im.yes_no[1])[0]), InkBounds(*Of(draws, im.ret)[0])) << "いいえ covers 戻る";
        }
        Press(kCancel);
    }
}

// The setup page lies wholly on the screen: the rows, the panel behind them, the header, the question's
// plates and the return button end short of the screen's edges, so the frame of the menu background
// shows all round the page (not round its left half only). With the cursor on a row, on the return
// button, a row's choices open and the execute question open, a doll set.
TEST_F(ReincarnationOnScreen, TheSetupPageLeavesTheScreensBorderShowing) {
    Open();
    PickDoll(0, 0);
    ASSERT_NE(s.target, nullptr);
    Frame();
    EXPECT_TRUE(BackgroundBorderShows()) << "rows";
    ToRow(0);
    Press(kUp);
    ASSERT_EQ(s.on_back_button, 1);
    EXPECT_TRUE(BackgroundBorderShows()) << "return button lit";
    for (int row : {1, 5}) {
        SCOPED_TRACE(row);
        ToRow(row);
        Press(kConfirm);
        ASSERT_EQ(s.step, kReincSubMenu);
        EXPECT_TRUE(BackgroundBorderShows()) << "the row's choices";
        Press(kCancel);
    }
}

TEST_F(ReincarnationTest, InheritanceByItemAndSources) {
    // The scripts follow the rule's draws in order: the mark, then per chosen stat KitRandom(5) (again
    // when that stat is not open) and KitRandom(1) for its source, then KitRandom(15) per new value.
    struct Row {
        const char* what;
        int item;
        bool a, b;
        std::vector<int> script;
        const char* origins;
    } rows[] = {
        {"no item, both: three copied, three new", 0, true, true, {0, 0, 0, 1, 1, 1, 2, 0, 0, 0, 0}, "ABANNN"},
        {"no item, A only: two copied from A", 0, true, false, {0, 0, 1, 3, 0, 0, 0, 0, 0}, "ANNANN"},
        {"no item, no source: all six new", 0, false, false, {0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0}, "NNNNNN"},
        {"49, both: all kept", 49, true, true, {0}, "KKKKKK"},
        {"49, A only: all kept, and it ends", 49, true, false, {0}, "KKKKKK"},
        {"49, no source: all kept, and it ends", 49, false, false, {0}, "KKKKKK"},
        {"50, both: HP kept", 50, true, true, {0, 0, 1, 0, 2, 1, 3, 0, 0, 0}, "KABANN"},
        {"51, A only: stat 1 kept", 51, true, false, {0, 1, 0, 0, 2, 0, 0, 0, 0}, "AKANNN"},
        {"55, both: speed kept", 55, true, true, {0, 5, 0, 1, 1, 1, 2, 1, 0, 0}, "BBBNNK"},
        {"56, both: five copied", 56, true, true, {0, 0, 0, 1, 1, 2, 0, 3, 1, 4, 0, 0}, "ABABAN"},
        {"56, B only: four from B", 56, false, true, {0, 0, 0, 1, 1, 2, 0, 3, 1, 0, 0}, "BBBBNN"},
        {"56, no source: all new", 56, false, false, {0, 0, 0, 1, 0, 2, 0, 3, 0, 0, 0, 0, 0, 0, 0}, "NNNNNN"},
        {"an unrelated item counts as none", 30, true, true, {0, 0, 0, 1, 1, 1, 2, 0, 0, 0, 0}, "ABANNN"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Reset();
        Direct(row.a, row.b, 0, row.item);
        const PartyDoll a = *GetPartyDoll(1), b = *GetPartyDoll(2);
        KitSeedRandom(11);
        const int next = KitRandom(kBig);
        KitSeedRandom(11);
        KitTestQueueRandom(row.script);
        ExecuteReincarnation();
        EXPECT_EQ(KitRandom(kBig), next) << "exactly " << row.script.size() << " draws";
        EXPECT_EQ(Origins(Core(0)), row.origins);
        EXPECT_EQ(std::memcmp(&a, GetPartyDoll(1), sizeof(PartyDoll)), 0) << "source A unchanged";
        EXPECT_EQ(std::memcmp(&b, GetPartyDoll(2), sizeof(PartyDoll)), 0) << "source B unchanged";
    }
}

TEST_F(ReincarnationTest, TheRebornDoll) {
    // Form 0's first skills with a repeat: the doll gets each once, in order.
    SpeciesPatch patch(1, [](DollSpecies& sp) {
        const std::uint16_t first[4] = {1, 7, 7, 9};
        std::memcpy(sp.forms[0].first_skills, first, sizeof(first));
    });
    const int curve = GetSpeciesRecord(1)->growth_curve;
    struct Row {
        const char* what;
        int style, ability_slot, seal, drawn;
        int expect_slot, expect_mark;
    } rows[] = {
        {"style 2, slot 3 without a fourth ability in form 0; seal 45", 2, 3, 45, 4, 0, 3},
        {"slot 1 kept; a seal outside 43-47 leaves the draw", 1, 1, 30, 1, 1, 2},
        {"no seal: the draw", 0, 0, 0, 3, 0, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Reset();
        DollCore before = Core(0);
        before.style = static_cast<std::uint8_t>(row.style);
        before.ability_slot = static_cast<std::uint8_t>(row.ability_slot);
        before.pp = 77;
        before.stat_points[3] = 12;
        before.accessory = 130;
        before.costume = 1;
        before.owner_id = 4242;
        before.met_place = 9;
        before.met_year = 126;
        const std::uint16_t known[4] = {32, 36, 18, 8};
        for (int k = 0; k < 4; ++k) before.skills[k] = known[k];
        PackPartyDoll(GetPartyDoll(0), &before, 1);
        GetPartyDoll(0)->hp = 1;
        AddItem(1, 45);
        AddItem(1, 50);
        Direct(true, true, row.seal, 49);
        const int items = GetItemCount(kReincarnationItem);
        KitTestQueueRandom({row.drawn});
        ExecuteReincarnation();
        const DollCore c = Core(0);
        const PartyDoll& d = *GetPartyDoll(0);
        EXPECT_EQ(c.style, 0);
        EXPECT_EQ(c.ability_slot, row.expect_slot);
        EXPECT_EQ(c.bonus_stat, row.expect_mark);
        EXPECT_EQ(+c.exp, static_cast<std::uint32_t>(ExpAt(curve, 1)));
        EXPECT_EQ(d.level, 1);
        EXPECT_EQ(+c.pp, 0);
        for (int stat = 0; stat < 6; ++stat) EXPECT_EQ(c.stat_points[stat], 0);
        EXPECT_EQ((std::vector<int>{c.skills[0], c.skills[1], c.skills[2], c.skills[3]}), (std::vector<int>{1, 7, 9, 0}));
        EXPECT_EQ(d.hp, ComputeStat(c, 1, kStatHp, 0));
        for (int k = 0; k < 3; ++k) EXPECT_EQ(d.sp[k], GetSkillRecord(c.skills[k]).max_sp);
        EXPECT_EQ(GetItemCount(kReincarnationItem), items - 1);
        EXPECT_EQ(GetItemCount(45), 1);
        EXPECT_EQ(GetItemCount(50), 1);
        EXPECT_STREQ(c.nickname, before.nickname);
        EXPECT_EQ(+c.owner_id, 4242u);
        EXPECT_EQ(+c.met_place, 9);
        EXPECT_EQ(c.met_year, 126);
        EXPECT_EQ(+c.accessory, 130);
        EXPECT_EQ(c.costume, 1);
        EXPECT_EQ(Origins(c), "KKKKKK");
    }
}

// A doll whose nickname fills its field, every byte of the record after it set, chosen as the target:
// its row shows the whole field and reads nothing past it.
TEST_F(ReincarnationTest, ANicknameThatFillsItsFieldIsDrawnWithinIt) {
    const DollCore full = CoreWithFullNames();
    SetPartyDoll(0, &full);
    Open();
    PickDoll(0, 0);
    ASSERT_EQ(s.target_slot, 0);
    KitRecorderTake();
    Frame();
    EXPECT_TRUE(HasText(TextsOf(KitRecorderTake()), kFullNickname));
}

TEST_F(ReincarnationTest, TargetAndSourcesStayDistinct) {
    Open();
    PickDoll(0, 0);
    EXPECT_EQ(s.target_slot, 0);
    EXPECT_EQ(s.cursor, 1) << "the cursor moves past the set target";
    PickDoll(1, 0);
    EXPECT_EQ(s.source_slots[0], 0);
    EXPECT_EQ(s.target, nullptr) << "the target's doll chosen as source A";
    EXPECT_EQ(s.target_slot, kNoSlot);
    PickDoll(2, 2);
    PickDoll(0, 2);
    EXPECT_EQ(s.target_slot, 2);
    EXPECT_EQ(s.sources[1], nullptr) << "source B's doll chosen as the target";
    EXPECT_EQ(s.source_slots[1], kNoSlot);
    EXPECT_EQ(s.source_slots[0], 0) << "source A stays";
}

TEST_F(ReincarnationTest, TheCursorSkipsRowsSetAfterTheBag) {
    AddItem(1, 45);
    AddItem(1, 50);
    Open();
    PickItem(3, 45);
    EXPECT_EQ(s.seal_item, 45);
    EXPECT_EQ(s.cursor, 4);
    PickItem(4, 50);
    EXPECT_EQ(s.cursor, 5);
    ToRow(3);
    PickItem(3, 45);
    EXPECT_EQ(s.cursor, 5) << "with the inheritance item set too";
    // Clearing a row empties it.
    ToRow(3);
    Press(kConfirm);
    Press(kDown);
    Press(kConfirm);
    EXPECT_EQ(s.seal_item, 0);
}

TEST_F(ReincarnationTest, ExecutingWithoutATarget) {
    Open();
    ToRow(5);
    TakeSounds();
    Press(kConfirm);
    EXPECT_EQ(s.step, kReincNoTarget);
    EXPECT_EQ(Message(), "転生する人形が設定されていません！");
    Press(kConfirm);
    EXPECT_EQ(s.step, kReincRows);
}

TEST_F(ReincarnationTest, TheLastItemUsedClosesTheSceneAfterTheResult) {
    RemoveItem(GetItemCount(kReincarnationItem) - 1, kReincarnationItem);
    ASSERT_EQ(GetItemCount(kReincarnationItem), 1);
    Open();
    PickDoll(0, 0);
    PickDoll(1, 1);
    ToRow(5);
    Press(kConfirm);
    TakeSounds();
    Press(kConfirm);  // yes
    ASSERT_EQ(s.step, kReincAnimation);
    int frames = 0;
    while (s.state != kReincResult && frames < 200) {
        Frame();
        ++frames;
    }
    std::vector<int> sounds = TakeSounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 41), 1);
    for (int i = 0; i < 40 && s.result_step != 1; ++i) Frame();
    EXPECT_EQ(GetItemCount(kReincarnationItem), 0);
    EXPECT_EQ(+Core(0).exp, static_cast<std::uint32_t>(ExpAt(GetSpeciesRecord(1)->growth_curve, 1)));
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(Message(), std::string(Core(0).nickname) + " は転生した！");
    Press(kConfirm);
    Rest();
    EXPECT_EQ(s.step, kReincItemTest);
    EXPECT_EQ(s.target, nullptr) << "only the target is emptied";
    EXPECT_EQ(s.source_slots[0], 1);
    const std::string name = GetTableString(kReincarnationItem, GetItemTable().name);
    EXPECT_EQ(Message(), name + " がなくなった！");
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(scene_id, SceneReincarnation) << "the notice waits for a key";
    Press(kCancel);
    for (int i = 0; i < 30 && scene_id == SceneReincarnation; ++i) Frame();
    EXPECT_EQ(scene_id, SceneField);
}

TEST_F(ReincarnationTest, WithNoItemNoReincarnationIsPossible) {
    RemoveItem(99, kReincarnationItem);
    Open();
    const PartyDoll before = *GetPartyDoll(0);
    PickDoll(0, 0);
    EXPECT_EQ(s.step, kReincItemTest);
    EXPECT_EQ(Message(), std::string(GetTableString(kReincarnationItem, GetItemTable().name)) + " がなくなった！");
    Press(kConfirm);
    for (int i = 0; i < 30 && scene_id == SceneReincarnation; ++i) Frame();
    EXPECT_EQ(scene_id, SceneField);
    EXPECT_EQ(std::memcmp(&before, GetPartyDoll(0), sizeof(PartyDoll)), 0);
}

}  // namespace

// The doll status screen: place-met lines and their file, the portrait's pace, the alternative form,
// the "！" skills, stepping through entries, pages, the skill order, the time limit and leaving.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/settings.h"
#include "data/player_state.h"
#include "menus/doll_status.h"
#include "menus/menu_scenes.h"
#include "tests/menus/menu_fixture.h"

namespace {

using namespace menu_test;

class DollStatusTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        doll_status_view = DollStatusView{};
        doll_status_images = DollStatusImages{};
    }
    void OpenOnParty(int index, int view_mode = kStatusParty, int limited = 0) {
        ResetDollStatusView();
        OpenDollStatus(index, static_cast<std::uint8_t>(view_mode), SceneDollMenu, static_cast<std::uint8_t>(limited));
        for (int i = 0; i < 6; ++i) SetDollStatusEntry(i, GetPartyDoll(i));
        scene_id = SceneDollStatus;
        for (int i = 0; i < 80 && doll_status_view.state != kStatusMain; ++i) Frame();
        ASSERT_EQ(doll_status_view.state, kStatusMain);
        TakeSounds();
    }
    static std::string PlaceLine(int place) {
        char out[160];
        FormatPlaceMet(static_cast<std::uint16_t>(place), out, sizeof(out));
        return out;
    }
};

TEST_F(DollStatusTest, PlaceLinesByWhereTheDollWasMet) {
    LoadDollSealMapMessages();
    const std::string map5 = GetTableString(5, GetMapNames().map);
    EXPECT_EQ(PlaceLine(0), "はじめての 相棒として 出会った。");
    EXPECT_EQ(PlaceLine(5), map5 + " で出会った。");
    EXPECT_EQ(PlaceLine(511), std::string(GetTableString(511, GetMapNames().map)) + " で出会った。");
    EXPECT_EQ(PlaceLine(512), "ふしぎな 場所で 出会った。");
}

// A game folder of loose files only (the sample data's folders stay untouched).
class PlaceFileTest : public scene_test::ShellSceneTest {
protected:
    void SetUp() override { StartKit(false); }
    static std::string PlaceLine(int place) {
        char out[160];
        FormatPlaceMet(static_cast<std::uint16_t>(place), out, sizeof(out));
        return out;
    }
};

TEST_F(PlaceFileTest, BadPlaceMetFilesAreCutOrFilledIn) {
    // Line 2 missing; line 1 of 200 bytes of double-byte characters; line 3 a map line that a long map
    // name would push past 160 bytes.
    std::string long_line;
    for (int i = 0; i < 100; ++i) long_line += "あ";
    std::string map_line = "\\t";
    for (int i = 0; i < 75; ++i) map_line += "い";
    WriteFile("dat\\vh_dat1\\common\\message\\DollSealMapMessage.txt", long_line + "\r\n\r\n" + map_line + "\r\n");
    LoadDollSealMapMessages();
    EXPECT_EQ(std::strlen(place_met_texts[0]), 158u);  // 79 characters: the 80th would need byte 160
    EXPECT_EQ(std::string(place_met_texts[0]), long_line.substr(0, 158));
    EXPECT_EQ(std::string(place_met_texts[1]), "\\t で出会った。001");
    std::memcpy(place_met_texts[1], place_met_texts[2], sizeof(place_met_texts[2]));
    const std::string line = PlaceLine(5);
    EXPECT_LE(line.size(), 159u);
    const std::string map5 = GetTableString(5, GetMapNames().map);
    EXPECT_EQ(line.substr(0, map5.size()), map5);
    EXPECT_EQ(line.size() % 2, map5.size() % 2);  // cut between characters, not inside one
}

TEST_F(DollStatusTest, PortraitPaceFollowsTheMinuteMetAndTheHp) {
    DollCore core{};
    core.met_minute = 17;
    EXPECT_EQ(PortraitPeriod(core, 100, 100), 12);
    EXPECT_EQ(PortraitPeriod(core, 20, 100), 48);   // a fifth
    EXPECT_EQ(PortraitPeriod(core, 25, 100), 24);   // a quarter
    EXPECT_EQ(PortraitPeriod(core, 50, 100), 12);   // half
    core.met_minute = 2;
    EXPECT_EQ(PortraitPeriod(core, 49, 100), 32);
}

TEST_F(DollStatusTest, Ability311AtHalfHpUsesTheAlternativeForm) {
    SetParty({{62, 40}});
    const PartyDoll& doll = *GetPartyDoll(0);
    DollCore core;
    GetPartyDollCore(0, &core);
    ASSERT_EQ(GetDollAbility(core), 311);
    const int max_hp = MaxHp(0);
    GetPartyDoll(0)->hp = static_cast<std::int16_t>(max_hp / 2 + 1);
    EXPECT_FALSE(StatusUsesAltForm(doll, core));
    GetPartyDoll(0)->hp = static_cast<std::int16_t>(max_hp / 2);
    EXPECT_TRUE(StatusUsesAltForm(doll, core));
    SetParty({{1, 40, 1}});
    GetPartyDollCore(0, &core);
    EXPECT_FALSE(StatusUsesAltForm(*GetPartyDoll(0), core));
}

TEST_F(DollStatusTest, SkillsFromElsewhereAreMarked) {
    DollCore core;
    CreateDoll(1, &core, 0, 5);
    EXPECT_TRUE(IsSkillOwnToDoll(36, core));  // a species skill
    EXPECT_TRUE(IsSkillOwnToDoll(1, core));   // a first skill
    // Skill 3 is in none of species 1's lists and its card (2) is outside species 1's card set, which
    // in the sample holds card c when (c + 1) % 3 != 0, and cards 80-93.
    EXPECT_FALSE(IsSkillOwnToDoll(3, core));
    EXPECT_TRUE(IsSkillOwnToDoll(5, core));  // card 4 is in the set
}

TEST_F(DollStatusTest, UpAndDownSkipEmptyEntries) {
    SetParty({{1}, {2}, {3}});
    OpenOnParty(30);  // 30 or more shows entry 0
    EXPECT_EQ(doll_status_view.current, 0);
    doll_status_view.entry_species[1] = 0;
    Press(kDown);
    for (int i = 0; i < 40 && doll_status_view.state != kStatusMain; ++i) Frame();
    EXPECT_EQ(doll_status_view.current, 2);
    Press(kDown);
    for (int i = 0; i < 40 && doll_status_view.state != kStatusMain; ++i) Frame();
    EXPECT_EQ(doll_status_view.current, 0);
    // Alone in the list: the doll stays, the cursor sound still plays.
    doll_status_view.entry_species[2] = 0;
    TakeSounds();
    Press(kUp);
    EXPECT_EQ(doll_status_view.state, kStatusMain);
    EXPECT_EQ(doll_status_view.current, 0);
    EXPECT_EQ(TakeSounds(), std::vector<int>{2});
}

TEST_F(DollStatusTest, SkillOrderOnThePartyRecord) {
    SetParty({{1, 40}});
    DollCore core;
    GetPartyDollCore(0, &core);
    core.skills[0] = 1;
    core.skills[1] = 7;
    core.skills[2] = 32;
    core.skills[3] = 0;
    SetPartyDoll(0, &core);
    GetPartyDoll(0)->sp[0] = 11;
    GetPartyDoll(0)->sp[2] = 33;
    OpenOnParty(0);
    Press(kRight);
    Press(kRight);
    EXPECT_EQ(doll_status_view.page, 2);
    Press(kConfirm);
    ASSERT_EQ(doll_status_view.order_mode, 1);
    Press(kDown);
    Press(kDown);
    EXPECT_EQ(doll_status_view.order_cursor, 2);
    Press(kDown);
    EXPECT_EQ(doll_status_view.order_cursor, 0);  // three rows: wraps
    Press(kConfirm);
    Press(kUp);  // row 2
    Press(kConfirm);
    GetPartyDollCore(0, &core);
    EXPECT_EQ(+core.skills[0], 32);
    EXPECT_EQ(+core.skills[2], 1);
    EXPECT_EQ(GetPartyDoll(0)->sp[0], 33);
    EXPECT_EQ(GetPartyDoll(0)->sp[2], 11);
    EXPECT_EQ(doll_status_view.order_first, 255);
    // A box view reads the details but moves nothing.
    OpenOnParty(0, kStatusBox);
    Press(kRight);
    Press(kRight);
    Press(kConfirm);
    Press(kConfirm);
    EXPECT_EQ(doll_status_view.order_first, 255);
}

TEST_F(DollStatusTest, TheTimeLimitClosesTheScreenBelowZeroAlsoInOrderMode) {
    SetParty({{1, 40}});
    for (int order : {0, 1}) {
        SCOPED_TRACE(order);
        OpenOnParty(0, kStatusBattleTeam, 1);
        doll_status_view.page = 2;
        doll_status_view.order_mode = static_cast<std::uint8_t>(order);
        net_time_limit = {KitMilliseconds(), 0};  // exactly 0 left: not yet
        Frame();
        EXPECT_EQ(doll_status_view.state, kStatusMain);
        net_time_limit = {KitMilliseconds(), -1};
        Frame();
        EXPECT_EQ(doll_status_view.state, kStatusFadeOut);
        for (int i = 0; i < 20 && scene_id == SceneDollStatus; ++i) Frame();
        EXPECT_EQ(scene_id, SceneDollMenu);
    }
}

TEST_F(DollStatusTest, LeavingReleasesSheetsOnlyInViewModesZeroAndOneAndSetsTheMenuCursor) {
    SetParty({{1}, {2}});
    for (int view = 0; view < 4; ++view) {
        SCOPED_TRACE(view);
        OpenOnParty(1, view);
        std::memset(sprite_release_pending, 0, sizeof(sprite_release_pending));
        sprite_in_use[77][0] = 1;
        doll_menu.cursor = 0;
        Press(kCancel);
        for (int i = 0; i < 20 && scene_id == SceneDollStatus; ++i) Frame();
        EXPECT_EQ(scene_id, SceneDollMenu);
        EXPECT_EQ(doll_menu.cursor, 1);
        // The shell's sweep runs after the scene in the same frame and clears the release mark it acted on.
        EXPECT_EQ(sprite_in_use[77][0], view <= 1 ? 0 : 1);
        scene_id = SceneDollStatus;
    }
}

TEST_F(DollStatusTest, ALevel100DollHasNoExpBarNorNextTotal) {
    for (int level : {99, 100}) {
        SCOPED_TRACE(level);
        SetParty({{1, level}});
        OpenOnParty(0);
        KitRecorderTake();
        Frame();
        bool bar = false, next_total = false;
        for (const KitDrawRecord& r : KitRecorderTake()) {
            bar |= r.op == KitOp::Stretched && r.handle == doll_status_images.exp_bar;
            next_total |= r.op == KitOp::Text && r.args[1] == 245;
        }
        EXPECT_EQ(bar, level < 100);
        EXPECT_EQ(next_total, level < 100);
    }
}

// A doll whose owner's name and nickname fill their fields, every byte of the record after them set:
// the profile page shows both whole and reads nothing past them.
TEST_F(DollStatusTest, NamesThatFillTheirFieldsAreDrawnWithinThem) {
    SetParty({{1, 30}});
    const DollCore full = CoreWithFullNames();
    SetPartyDoll(0, &full);
    OpenOnParty(0);
    ASSERT_EQ(doll_status_view.page, 0) << "the profile page";
    KitRecorderTake();
    Frame();
    const std::vector<std::string> texts = TextsOf(KitRecorderTake());
    EXPECT_TRUE(HasText(texts, kFullNickname));
    EXPECT_TRUE(HasText(texts, kFullOwnerName));
}

}  // namespace

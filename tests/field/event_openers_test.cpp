// Events that hand the field to a menu or the network scene: eleven frames to black, the scene opened
// to come back to the field, eleven frames back, and what each opcode makes of the scene's result; the
// picked doll released again; and the random companion's draws.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "app/scenes.h"
#include "data/data_tables.h"
#include "field/event_scene_openers.h"
#include "menus/costume.h"
#include "menus/doll_book.h"
#include "menus/doll_box.h"
#include "menus/doll_menu.h"
#include "menus/ending.h"
#include "menus/menu_scenes.h"
#include "menus/reincarnation.h"
#include "net/net_scene.h"
#include "tests/field/event_harness.h"
#include "tests/menus/doll_record_patch.h"

namespace {

using event_test::FieldSceneEventTest;
using event_test::Op;

// An a0 of 33 is the one operand the rows treat differently from a marker slot. With 18, a cancel
// then ends the program. With 38 and 42, the program goes on to the next instruction.
constexpr int kNext = 33;
// Reached() gives this when the money is still 0. That means no marker instruction ran.
constexpr int kEnded = -1;

// Builds a program with the opener in slot 0 and money-adding markers behind it, and times the
// fade to and from the opened scene. The program's end point is read back from the money.
class EventOpeners : public FieldSceneEventTest {
  protected:
    // Marker instructions: slot N adds N to the money; the program ends after it.
    static void StartOpener(const EventInstruction& in) {
        // The instruction right after the opener is itself the slot-1 marker, so "goes on" shows
        // up as a reached value of 1.
        Start({in, Op(45, 1, 1)});
        // Slots 5 and 7 add 5 and 7, so a jump to either one can be told apart from going on (1).
        for (int slot : {5, 7}) Place(slot, Op(45, slot, 1));
    }
    static int FramesToBlack() { return FramesToSceneSwitch(40); }
    // The scene returns to the field: frames until the instruction lets go.
    static int FramesBack() {
        // Putting the scene back to the field is all the opened scene is taken to do on leaving.
        // The loop then steps frames until the opener lets go.
        scene_id = SceneField;
        for (int f = 1; f <= 40; ++f) {
            Frame();
            // Letting go shows as the index leaving slot 0 or the program stopping. The 1-based
            // frame count is returned, or -1 after 40 frames.
            if (event_index != 0 || !event_running) return f;
        }
        return -1;
    }
    // Where the program went: the marker slot reached, or kEnded with no marker.
    static int Reached() {
        // Money starts at 0 and every marker slot number is nonzero. A marker also ends the
        // program, so the money holds exactly one slot number or 0.
        const int money = static_cast<int>(player_state.money);
        return money == 0 ? kEnded : money;
    }
};

TEST_F(EventOpeners, EachOpensItsSceneBehindTheFadeAndReadsWhatItLeft) {
    struct Row {
        const char* what;
        EventInstruction in;
        int scene;
        std::function<bool()> opened;  // the scene was set to start over and come back to the field
        std::function<void()> result;  // what the scene leaves before it returns
        int reached;                   // marker slot, or kEnded
    };
    // The picker must be the event kind, cancellable, untimed and return to the field. Its party
    // copy must match the live party, checked at slot 3.
    const auto party_picker = [] {
        return doll_menu.kind == kDollMenuEvent && doll_menu.cancel_allowed == 1 &&
               doll_menu.return_scene == SceneField && doll_menu.time_limited == 0 && menu_party[3] == GetPartyDoll(3);
    };
    const Row rows[] = {
        {"18 cancelled jumps to a0", Op(18, 5), SceneDollMenu, party_picker, [] { doll_menu_choice = 255; }, 5},
        {"18 cancelled with a0 = 33 ends the program", Op(18, kNext), SceneDollMenu, party_picker,
         [] { doll_menu_choice = 255; }, kEnded},
        {"18 picked goes on", Op(18, 5), SceneDollMenu, party_picker, [] { doll_menu_choice = 1; }, 1},
        {"25 the doll box", Op(25), SceneDollBox,
         [] { return doll_box.return_scene == SceneField && doll_box.state == 0; }, [] {}, 1},
        {"34 the network scene", Op(34), SceneNetBattle,
         [] { return net_scene.return_scene == SceneField && net_scene.sub_state == 0; }, [] {}, 1},
        {"35 the reincarnation", Op(35), SceneReincarnation,
         [] { return reincarnation.return_scene == SceneField && reincarnation.state == 0; }, [] {}, 1},
        {"40 the ending", Op(40), SceneEnding,
         [] { return ending.return_scene == SceneField && ending.ending_state == 0; }, [] {}, 1},
        {"38 with a companion chosen goes on", Op(38, 5), SceneDollBook,
         [] { return doll_book.book_mode == kBookCompanion && doll_book.return_scene == SceneField; },
         [] { player_state.companion_species = 3; }, 1},
        {"38 with none chosen jumps", Op(38, 5), SceneDollBook, [] { return doll_book.book_mode == kBookCompanion; },
         [] { player_state.companion_species = 0; }, 5},
        {"38 with none chosen and a0 = 33 goes on", Op(38, kNext), SceneDollBook, [] { return true; },
         [] { player_state.companion_species = 0; }, 1},
        {"42 cancelled jumps to a0", Op(42, 7), SceneCostume,
         [] { return costume.frame.return_scene == SceneField && costume.frame.state == 0; },
         [] { costume.cancelled = 1; }, 7},
        {"42 cancelled with a0 = 33 goes on", Op(42, kNext), SceneCostume, [] { return true; },
         [] { costume.cancelled = 1; }, 1},
        {"42 changed goes on", Op(42, 7), SceneCostume, [] { return true; }, [] { costume.cancelled = 0; }, 1},
    };
    // Each row starts from the same party and money, and with every scene state at 9. An opened()
    // check that finds state 0 therefore proves the opener reset that scene.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        SetParty({4, 9, 11});
        player_state.money = 0;
        doll_box.state = 9;
        net_scene.sub_state = 9;
        reincarnation.state = 9;
        ending.ending_state = 9;
        costume.frame.state = 9;
        StartOpener(r.in);
        // The fade to black and the fade back must each take 11 frames. The alpha must reach 255
        // on arrival and 0 on return.
        EXPECT_EQ(FramesToBlack(), 11);
        EXPECT_EQ(scene_id, r.scene);
        EXPECT_EQ(screen_fade_alpha, 255);
        EXPECT_TRUE(r.opened());
        // The row's result is written while the opened scene is current, before FramesBack hands
        // control back to the field.
        r.result();
        EXPECT_EQ(FramesBack(), 11);
        EXPECT_EQ(screen_fade_alpha, 0);
        EXPECT_EQ(Reached(), r.reached);
    }
}

// With party {4, 9, 11}, a choice of 2 picks the third doll, species 11. A choice of 255 cancels.
TEST_F(EventOpeners, DollChoiceCopiesThePickedDollAndACancelGivesAnEmptyOne) {
    SetParty({4, 9, 11});
    StartOpener(Op(18, 5));
    FramesToBlack();
    doll_menu_choice = 2;
    FramesBack();
    EXPECT_EQ(static_cast<int>(event_doll.species), 11);
    EXPECT_STREQ(event_nickname, "DOLL2");

    StartOpener(Op(18, 5));
    FramesToBlack();
    doll_menu_choice = 255;
    FramesBack();
    // The copy into event_doll happens on a cancel as well, so a cancelled pick leaves an empty
    // doll (species 0) rather than the last pick.
    EXPECT_EQ(static_cast<int>(event_doll.species), 0) << "copied on a cancel too";
}

TEST_F(EventOpeners, CompanionChoiceMakesTheCompanionDollAtLevelFive) {
    SpeciesPatch patch(3, [](DollSpecies& s) { s.forms[0].style_kind = 1; });
    // The companion doll is cleared first, so species 3 can only have come from the 38 opener.
    ClearDollCore(&companion_doll);
    StartOpener(Op(38, 5));
    FramesToBlack();
    player_state.companion_species = 3;
    FramesBack();
    EXPECT_EQ(static_cast<int>(companion_doll.species), 3);
    // The doll is made at level 5: its exp is the species' growth curve read at level 5.
    EXPECT_EQ(static_cast<int>(companion_doll.exp), ExpAt(GetSpeciesRecord(3)->growth_curve, 5)) << "level 5";
}

// A cursor of 6 survives only when the book was already in companion mode. From browse mode the
// opener resets it to 0.
TEST_F(EventOpeners, CompanionChoiceKeepsTheListPositionOnlyWhenAlreadyChoosing) {
    for (int mode : {kBookBrowse, kBookCompanion}) {
        SCOPED_TRACE(mode);
        doll_book.book_mode = static_cast<std::uint8_t>(mode);
        doll_book.book_cursor = 6;
        StartOpener(Op(38, 5));
        FramesToBlack();
        EXPECT_EQ(doll_book.book_cursor, mode == kBookCompanion ? 6 : 0);
    }
}

// The program is: pick with 18 (cancel jumps to 5), then release with 41 (jumps to 7 when nothing
// can be released), then the slot-2 marker as "next".
TEST_F(EventOpeners, PickedDollIsReleasedAndThePartyClosesUp) {
    SetParty({4, 9, 11});
    Start({Op(18, 5), Op(41, 7), Op(45, 2, 1)});
    Place(5, Op(45, 5, 1));
    Place(7, Op(45, 7, 1));
    FramesToBlack();
    // Choice 0 picks the first doll, species 4. Releasing it must shift 9 and 11 forward and empty
    // the last place.
    doll_menu_choice = 0;
    FramesBack();
    // Up to five more frames let 41 and the following marker run once the picker has returned.
    for (int f = 0; f < 5 && event_running; ++f) Frame();
    EXPECT_EQ(static_cast<int>(player_state.money), 2) << "released: next";
    EXPECT_EQ(PartySpecies(0), 9);
    EXPECT_EQ(PartySpecies(1), 11);
    EXPECT_EQ(PartySpecies(2), 0);

    // With one doll left nothing is released and 41 jumps.
    SetParty({4});
    // The money is reset so that the second program's marker is the only thing counted.
    player_state.money = 0;
    Start({Op(18, 5), Op(41, 7), Op(45, 2, 1)});
    Place(7, Op(45, 7, 1));
    FramesToBlack();
    doll_menu_choice = 0;
    FramesBack();
    for (int f = 0; f < 5 && event_running; ++f) Frame();
    // A money of 7 means 41 jumped to its a0 instead of going on to the slot-2 marker.
    EXPECT_EQ(static_cast<int>(player_state.money), 7);
    EXPECT_EQ(PartySpecies(0), 4);
}

// Clears the first-form style of all 512 species for each test. TearDown copies the saved table
// back, before the base teardown, so later tests see the table unchanged.
class RandomCompanion : public EventOpeners {
  protected:
    void SetUp() override {
        EventOpeners::SetUp();
        // No species has a first style except those a test gives one.
        DollSpecies* table = GetSpeciesTable();
        // The whole table is saved first, so the clearing loop below is undone exactly.
        saved_.assign(table, table + 512);
        for (int s = 0; s < 512; ++s) table[s].forms[0].style_kind = 0;
    }
    void TearDown() override {
        std::copy(saved_.begin(), saved_.end(), GetSpeciesTable());
        EventOpeners::TearDown();
    }
    std::vector<DollSpecies> saved_;
};

// Species 300 and 40 are given a first style. The queued draws are then 5, 17, 300 and 40, in that
// order.
TEST_F(RandomCompanion, FirstDrawnSpeciesWithAFirstStyleBecomesTheCompanion) {
    GetSpeciesRecord(300)->forms[0].style_kind = 2;
    GetSpeciesRecord(40)->forms[0].style_kind = 2;
    KitTestQueueRandom({5, 17, 300, 40});
    StartOpener(Op(39));
    // A single frame is enough: 39 draws, makes the doll and moves on within the frame it runs.
    Frame();
    // Species 40 would have been taken by a fourth draw.
    EXPECT_EQ(static_cast<int>(player_state.companion_species), 300) << "the third draw, the first with a style";
    EXPECT_EQ(static_cast<int>(companion_doll.species), 300);
    EXPECT_EQ(Reached(), 1) << "next in the same frame";
}

// The 2048 queued draws cycle through species 0-499, and none of them has a first style. The
// 2049th queued value, 511, is left over to count the draws.
TEST_F(RandomCompanion, NoSpeciesWithAFirstStyleStopsAfter2048Draws) {
    std::vector<int> draws;
    for (int i = 0; i < 2048; ++i) draws.push_back(i % 500);
    draws.push_back(511);
    KitTestQueueRandom(draws);
    ClearDollCore(&companion_doll);
    // A species of 77 that is still there afterwards shows that no companion doll was made.
    companion_doll.species = 77;
    StartOpener(Op(39));
    Frame();
    // The last of the 2048 draws was 2047 % 500 = 47, and it is left in companion_species.
    EXPECT_EQ(static_cast<int>(player_state.companion_species), 2047 % 500) << "the last draw stays";
    EXPECT_EQ(static_cast<int>(companion_doll.species), 77) << "no new companion doll";
    // The next draw returns the queued 511 only if 39 took exactly 2048 draws, no more and no
    // fewer.
    EXPECT_EQ(KitRandom(511), 511) << "exactly 2048 draws";
    EXPECT_EQ(Reached(), 1);
}

}  // namespace

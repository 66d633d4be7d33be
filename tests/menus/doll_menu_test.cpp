// The doll menu: what confirming a doll does per kind, the cursor, cancel and back button, the send-out
// check, the network time limit, skill cards, the reorder and coming back from another scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/player_state.h"
#include "menus/doll_routines.h"
#include "menus/doll_status.h"
#include "menus/item_bag.h"
#include "menus/menu_services.h"
#include "tests/menus/menu_fixture.h"

namespace {

using menu_test::MenuTest;
using namespace menu_test;

std::vector<int> Commands() {
    return std::vector<int>(doll_menu.commands, doll_menu.commands + doll_menu.command_count);
}

TEST_F(MenuTest, ConfirmingADollActsByTheMenuKind) {
    struct Case {
        const char* name;
        int kind;
        int card;  // kind 6: the card's index; -1 none
        int submode;
        std::vector<int> commands;
        std::vector<int> sounds;
        bool leaves;
    };
    // Species 12 at level 5 knows skill 28; card 17 (skill 18) is marked learnable for it in the sample's
    // card set, card 3 (skill 4) is not.
    const Case cases[] = {
        {"party menu", 0, -1, 1, {1, 3, 5, 7, 12}, {3}, false},
        {"event", 1, -1, 1, {8, 1, 12}, {3}, false},
        {"reincarnation", 7, -1, 1, {8, 1, 12}, {3}, false},
        {"send out", 4, -1, 1, {9, 1, 12}, {3}, false},
        {"use item", 2, -1, 2, {}, {}, false},
        {"use item in battle", 5, -1, 2, {}, {}, false},
        {"give accessory", 3, -1, 3, {}, {3}, false},
        {"learnable card", 6, 17, 0, {}, {3}, true},
        {"card it cannot learn", 6, 3, 0, {}, {5}, false},
        {"card of a skill it knows", 6, 27, 0, {}, {5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetParty({{12, 5}, {1, 5}});
        Open(c.kind, 1, 17);
        if (c.card >= 0) {
            doll_menu.item = static_cast<std::uint16_t>(kFirstSkillCard + c.card);
            doll_menu.card_skill = static_cast<std::uint16_t>(GetItemTable().item_value[doll_menu.item]);
        }
        RunToMain();
        TakeSounds();
        Frame({kConfirm});
        EXPECT_EQ(TakeSounds(), c.sounds);
        EXPECT_EQ(doll_menu.submode, c.submode);
        if (c.submode == 1) {
            EXPECT_EQ(Commands(), c.commands);
            EXPECT_EQ(doll_menu.command_cursor, 0);
        }
        if (c.submode >= 2) {
            EXPECT_EQ(doll_menu.step, 0);
        }
        EXPECT_EQ(doll_menu.frame.state == kMenuFadeOut, c.leaves);
        if (c.leaves) {
            EXPECT_EQ(doll_menu.frame.return_scene, SceneReinforce);
            EXPECT_EQ(reinforce_entry.open_mode, 1);
            EXPECT_EQ(reinforce_entry.skill_to_learn, doll_menu.card_skill);
            EXPECT_EQ(reinforce_entry.target, GetPartyDoll(0));
            EXPECT_EQ(reinforce_entry.return_scene, SceneDollMenu);
        }
        Frame();
    }
}

TEST_F(MenuTest, SkillCardLearnabilityPerDoll) {
    // Slot 0: species 1 (knows 1 and 7); slot 1: species 12 (knows 28); slot 2: species 12 knowing only 1.
    // The sample's card sets mark card c for species s when (c + s) % 3 != 0, and cards 80-93 for all;
    // cards 465-478 (card indexes 80-93) teach skills 27-40 again as the exclusive group.
    SetParty({{1, 5}, {12, 5}, {12, 5}});
    DollCore core;
    GetPartyDollCore(2, &core);
    core.skills[0] = 1;
    core.skills[1] = core.skills[2] = core.skills[3] = 0;
    SetPartyDoll(2, &core);
    for (int i = 0; i < 6; ++i) menu_party[i] = GetPartyDoll(i);
    struct Case {
        const char* name;
        int item;
        std::vector<int> learnable;
    };
    const Case cases[] = {
        {"card 0 (skill 1): known to slot 0; not in species 12's set, known or not", 385 + 0, {-1, 0, 0}},
        {"card 3 (skill 4): in species 1's set only", 385 + 3, {1, 0, 0}},
        {"card 17 (skill 18): species 1's own skill, in species 12's set", 385 + 17, {1, 1, 1}},
        {"group card of skill 29 while holding 28 of the group", 465 + 2, {1, -1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(6, 1, 17);
        doll_menu.item = static_cast<std::uint16_t>(c.item);
        doll_menu.card_skill = static_cast<std::uint16_t>(GetItemTable().item_value[c.item]);
        RunToMain();
        EXPECT_EQ(std::vector<int>(doll_menu.learnable, doll_menu.learnable + 3), c.learnable);
    }
}

TEST_F(MenuTest, CursorWrapsWithinThePartyAndAOneDollPartyKeepsIt) {
    SetParty({{1}});
    Open(0, 1);
    RunToMain();
    Press(kDown);
    EXPECT_EQ(doll_menu.cursor, 0);
    Press(kUp);
    EXPECT_EQ(doll_menu.cursor, 0);
    SetParty({{1}, {2}, {3}});
    Open(0, 1);
    RunToMain();
    Press(kUp);
    EXPECT_EQ(doll_menu.cursor, 2);
    Press(kDown);
    EXPECT_EQ(doll_menu.cursor, 0);
    for (int i = 0; i < 17; ++i) Frame({kDown});  // held: moves on the press and on frame 17
    EXPECT_EQ(doll_menu.cursor, 2);
}

TEST_F(MenuTest, ForcedReplacementHasNoCancelNoBackButtonAndIgnoresTheRecallRule) {
    SetParty({{1}, {2}, {3}});
    battle_sides[0].active_slot = 0;
    battle_sides[0].doll.rooted = 1;  // the active doll cannot be recalled
    Open(4, 0, 20);
    RunToMain();
    Press(kCancel);
    Press(kRight);
    EXPECT_EQ(doll_menu.on_back_button, 0);
    EXPECT_EQ(doll_menu.frame.state, kMenuMain);
    Press(kDown);
    Press(kConfirm);  // command list: 9 send out
    Frame({kConfirm});
    Frame();
    EXPECT_EQ(doll_menu_choice, 1);
    EXPECT_EQ(doll_menu.frame.state, kMenuFadeOut);
    EXPECT_EQ(RunUntilLeft(), 12);
    EXPECT_EQ(scene_id, SceneBattle);
}

TEST_F(MenuTest, SendOutCheck) {
    struct Case {
        const char* name;
        int cursor;
        int can_switch;
        int step;
        const char* message;
    };
    const Case cases[] = {
        {"fainted", 2, 1, 2, "DOLL2 は戦う元気が無い！"},
        {"already fighting", 0, 1, 1, "DOLL0 はすでに戦っている！"},
        {"the active doll cannot be recalled", 1, 0, 3, "DOLL0 を戻すことができない！"},
        {"accepted", 1, 1, 10, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetParty({{1}, {2}, {3, 20, 0}});
        battle_sides[0].active_slot = 0;
        battle_sides[0].doll.rooted = c.can_switch ? 0 : 1;  // rooted dolls cannot be recalled
        Open(4, 1, 20);
        RunToMain();
        doll_menu.cursor = static_cast<std::int8_t>(c.cursor);
        doll_menu_choice = 77;
        Press(kConfirm);
        Frame({kConfirm});  // send out chosen: the check decides in its first frame
        sounds_.clear();
        Frame();
        EXPECT_EQ(doll_menu.step, c.step);
        EXPECT_EQ(std::count(sounds_.begin(), sounds_.end(), 5), c.message ? 1 : 0) << "the refusal sound";
        if (c.message) {
            EXPECT_EQ(Message(), c.message);
            EXPECT_EQ(doll_menu_choice, 77);
            for (int i = 0; i < 59; ++i) Frame();
            EXPECT_EQ(doll_menu.mode, kModeSendOut);
            Frame();
            EXPECT_EQ(doll_menu.mode, kModeList);  // 60 frames, then the list again
        } else {
            EXPECT_EQ(doll_menu_choice, 1);
            EXPECT_EQ(doll_menu.frame.state, kMenuFadeOut);
        }
    }
}

TEST_F(MenuTest, NetworkTimeLimit) {
    struct Case {
        const char* name;
        int cancel;
        int cursor;
        int left_ms;
        int choice;  // -1: stays open
    };
    const Case cases[] = {
        {"with cancel, time up", 1, 1, 0, 255},
        {"with cancel, 1 ms left", 1, 1, 1, -1},
        {"no cancel, on a fit doll, exactly 0 ms left", 0, 1, 0, 1},
        {"no cancel, on a fainted doll", 0, 2, -5, -1},
        {"no cancel, on the active doll", 0, 0, -5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetParty({{1}, {2}, {3, 20, 0}, {4}});
        battle_sides[0].active_slot = 0;
        Open(4, static_cast<std::uint8_t>(c.cancel), 20, 1);
        RunToMain();
        doll_menu.cursor = static_cast<std::int8_t>(c.cursor);
        doll_menu_choice = 77;
        net_time_limit = {KitMilliseconds() - 5000, 5000 + c.left_ms};
        Frame();
        if (c.choice < 0) {
            EXPECT_EQ(doll_menu.frame.state, kMenuMain);
            EXPECT_EQ(doll_menu_choice, 77);
        } else {
            EXPECT_EQ(doll_menu.frame.state, kMenuFadeOut);
            EXPECT_EQ(doll_menu_choice, c.choice);
        }
    }
    // Moving from the fainted doll onto a fit one picks it in that frame.
    SetParty({{1}, {2}, {3, 20, 0}, {4}});
    Open(4, 0, 20, 1);
    RunToMain();
    doll_menu.cursor = 2;
    net_time_limit = {KitMilliseconds() - 5000, 100};
    Frame();
    EXPECT_EQ(doll_menu.frame.state, kMenuMain);
    Frame({kDown});
    EXPECT_EQ(doll_menu_choice, 3);
    EXPECT_EQ(doll_menu.frame.state, kMenuFadeOut);
}

TEST_F(MenuTest, ReorderSwapsThePlayerRecordsWhenTheSecondBoxArrives) {
    SetParty({{1}, {2}, {3}});
    const PartyDoll first = *GetPartyDoll(0), third = *GetPartyDoll(2);
    Open(0, 1);
    RunToMain();
    Press(kConfirm);
    Press(kDown);  // command 3 reorder
    Press(kConfirm);
    ASSERT_EQ(doll_menu.mode, kModeReorder);
    Press(kUp);  // target: slot 2
    EXPECT_EQ(doll_menu.swap_target, 2);
    Frame({kConfirm});
    ASSERT_EQ(doll_menu.swap_step, 2);
    int frames = 0;
    bool swapped = false;
    while (!swapped && frames < 40) {
        const bool arrived_before = doll_menu.slot_offset[0] == -409.0f && doll_menu.slot_offset[2] == -409.0f;
        EXPECT_FALSE(arrived_before);
        Frame();
        ++frames;
        swapped = std::memcmp(GetPartyDoll(0), &third, sizeof(third)) == 0;
        const bool arrived = doll_menu.slot_offset[0] == -409.0f && doll_menu.slot_offset[2] == -409.0f;
        EXPECT_EQ(swapped, arrived) << "frame " << frames;
    }
    ASSERT_TRUE(swapped);
    EXPECT_EQ(std::memcmp(GetPartyDoll(2), &first, sizeof(first)), 0);
    EXPECT_EQ(doll_menu.cursor, 2);
    for (int i = 0; i < 40 && doll_menu.mode == kModeReorder; ++i) Frame();
    EXPECT_EQ(doll_menu.mode, kModeList);
    EXPECT_EQ(doll_menu.submode, kSubCommands);
}

TEST_F(MenuTest, CloseKeyEndsThePauseMenuOnlyWhenTheMenuReturnsToTheField) {
    for (int return_scene : {8, 17}) {
        SCOPED_TRACE(return_scene);
        SetParty({{1}, {2}});
        pause_close_requested = 0;
        Open(0, 1, return_scene);
        RunToMain();
        Press(kClose);
        EXPECT_EQ(pause_close_requested, return_scene == 8 ? 1 : 0);
        EXPECT_EQ(doll_menu.frame.state == kMenuFadeOut, return_scene == 8);
    }
}

// The doll menu and the bag entered by a scene change alone, never opened or opened before and left
// since, hand the frame straight back to the scene that entered them, with nothing chosen.
TEST_F(MenuTest, DollMenuOrBagEnteredWithoutTheirOpenerGoBackToTheCaller) {
    const auto enter_from_idle = [&](std::uint8_t scene) {
        scene_id = SceneIdle;
        DispatchScene();  // the idle scene ran last
        scene_id = scene;
        for (int i = 0; i < 3; ++i) Frame({i == 1 ? kConfirm : kCancel});
    };
    for (PartyDoll*& doll : menu_party) doll = nullptr;  // as a fresh session has them
    doll_menu_choice = 3;
    enter_from_idle(SceneDollMenu);
    EXPECT_EQ(scene_id, SceneIdle);
    EXPECT_EQ(doll_menu_choice, 255);

    // Opened for the field and cancelled there: a later entry without the opener goes back too.
    SetParty({{1}, {2}});
    Open(kDollMenuParty, 1, SceneField);
    RunToMain();
    Press(kCancel);
    RunUntilLeft();
    ASSERT_EQ(scene_id, SceneField);
    doll_menu_choice = 0;
    enter_from_idle(SceneDollMenu);
    EXPECT_EQ(scene_id, SceneIdle);
    EXPECT_EQ(doll_menu_choice, 255);

    // A status visit keeps the opening: the menu comes back where it was.
    Open(kDollMenuParty, 1, SceneField);
    RunToMain();
    Press(kConfirm);
    Press(kConfirm);  // status
    RunUntilLeft();
    ASSERT_EQ(scene_id, SceneDollStatus);
    scene_id = SceneDollMenu;
    RunToMain();
    EXPECT_EQ(scene_id, SceneDollMenu);

    bag_item_in_use = 520;
    enter_from_idle(SceneItemBag);
    EXPECT_EQ(scene_id, SceneIdle);
    EXPECT_EQ(bag_item_in_use, 0);
}

// The battle's bag hands back 0 when the player looked at an item and then left the bag.
TEST_F(MenuTest, BattleBagLeftAfterLookingAtAnItemHandsBackNone) {
    SetParty({{1, 30, 10}});
    AddItem(1, 520);
    item_bag.tab = static_cast<std::int8_t>(GetItemGenre(520));
    OpenItemBag(SceneBattle, kBagBattle, 0);
    scene_id = SceneItemBag;
    for (int i = 0; i < 60 && item_bag.frame.state != kMenuMain; ++i) Frame();
    ASSERT_EQ(item_bag.frame.state, kMenuMain);
    bag_item_in_use = 71;  // an item an earlier use left behind
    Press(kConfirm);       // the item's commands
    ASSERT_NE(item_bag.selected_item, 0);
    Press(kCancel);        // closed again
    Press(kCancel);        // out of the bag
    for (int i = 0; i < 40 && scene_id == SceneItemBag; ++i) Frame();
    EXPECT_EQ(scene_id, SceneBattle);
    EXPECT_EQ(bag_item_in_use, 0);
}

TEST_F(MenuTest, BackFromTheItemBagResumesWhereTheMenuWas) {
    SetParty({{1}, {2}, {3, 20, -1, 0, 0, 130}});
    AddItem(1, 140);
    Open(0, 1);
    RunToMain();
    Press(kDown);
    Press(kDown);
    Press(kConfirm);
    Press(kDown);
    Press(kDown);  // command 5 accessory
    Press(kConfirm);
    ASSERT_EQ(doll_menu.mode, kModeAccessory);
    EXPECT_EQ(Commands(), (std::vector<int>{2, 4, 12}));
    Press(kConfirm);  // give: off to the item bag (11 frames of fade and the free frame, 2 of them in Press)
    EXPECT_EQ(RunUntilLeft(), 10);
    // The bag opens on the accessory tabs and is cancelled, so nothing is chosen; the party changed
    // meanwhile (slot 0 emptied by someone else) and is recounted.
    ASSERT_EQ(scene_id, SceneItemBag);
    EXPECT_EQ(item_bag.mode, kBagAccessory);
    for (int i = 0; i < 40 && item_bag.frame.state != kMenuMain; ++i) Frame();
    const DollCore empty = EmptyDollCore();
    SetPartyDoll(0, &empty);
    Press(kCancel);
    for (int i = 0; i < 40 && doll_menu.frame.state != kMenuMain; ++i) Frame();
    ASSERT_EQ(scene_id, SceneDollMenu);
    EXPECT_EQ(doll_menu.party_count, 2);
    EXPECT_EQ(doll_menu.cursor, 2);
    Frame();
    EXPECT_EQ(doll_menu.mode, kModeAccessory);
    EXPECT_EQ(doll_menu.step, 0);
    EXPECT_EQ(doll_menu.submode, kSubCommands);
    // With an item chosen the give starts.
    doll_menu.step = 1;
    doll_menu.item = 140;
    doll_menu.cursor = 1;
    Frame();
    EXPECT_EQ(doll_menu.mode, kModeList);
    EXPECT_EQ(doll_menu.submode, kSubGive);
}

TEST_F(MenuTest, StatusCommandOpensTheStatusScreenOnThePartyAndComesBack) {
    struct Case {
        int kind, view_mode, limited;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{4, 2, 1}, Case{7, 3, 0}}) {
        SCOPED_TRACE(c.kind);
        SetParty({{1}, {2}});
        Open(c.kind, 1, c.kind == 4 ? 20 : 8, c.kind == 4 ? 1 : 0);
        RunToMain();
        Press(kDown);
        Press(kConfirm);
        const int status_at = c.kind == 0 ? 0 : 1;
        for (int i = 0; i < status_at; ++i) Press(kDown);
        Press(kConfirm);
        EXPECT_EQ(RunUntilLeft(), 10);
        EXPECT_EQ(scene_id, SceneDollStatus);
        EXPECT_EQ(doll_status_view.current, 1);
        EXPECT_EQ(doll_status_view.view_mode, c.view_mode);
        EXPECT_EQ(doll_status_view.time_limited, c.limited);
        EXPECT_EQ(doll_status_view.return_scene, SceneDollMenu);
        EXPECT_EQ(doll_status_view.entries[1], GetPartyDoll(1));
        EXPECT_EQ(doll_status_view.entry_species[1], 2);
        EXPECT_EQ(doll_status_view.entry_species[2], 0);
    }
}

}  // namespace

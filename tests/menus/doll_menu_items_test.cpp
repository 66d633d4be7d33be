// Items used on dolls from the doll menu, the use sequence's waits and exits, the one-level level-up,
// and giving, swapping and taking accessories.
#include <gtest/gtest.h>

#include <string>

#include "data/player_state.h"
#include "tests/menus/menu_fixture.h"

namespace {

using namespace menu_test;

// Looks up the item's display name in the name column of the item table, so expected messages
// follow whatever the table holds.
std::string ItemName(int item) { return GetTableString(item, GetItemTable().name); }

// Adds one helper that runs a whole item use on a chosen party slot, from opening the menu to the
// first frame of the result message.
class DollItemTest : public MenuTest {
protected:
    // Opens kind `kind` with `count` of `item` in the bag, confirms the doll in `slot` and runs the
    // use until its first message frame.
    void UseOn(int kind, int item, int count, int slot) {
        AddItem(count, item);
        Open(kind, 1, kind == 5 ? 17 : 17);
        // The item is written straight into the menu state after opening and before the menu
        // reaches its main state, instead of being chosen from the bag.
        doll_menu.item = static_cast<std::uint16_t>(item);
        RunToMain();
        // The cursor is placed directly on the slot rather than moved there with key presses, so
        // the single confirm below picks that doll.
        doll_menu.cursor = static_cast<std::int8_t>(slot);
        Frame({kConfirm});  // submode 2
        Frame();            // step 0 applies the item
        Frame();            // first frame of the message step
    }
};

// One case per item and HP or status situation; each case checks the step taken, the HP change,
// the message, the bag count and the status fields.
TEST_F(DollItemTest, ItemsOnDollsAsATable) {
    struct Case {
        const char* name;
        int item;
        DollSpec doll;  // hp -2: 5 below max; -3: max HP made 1 (the species' base HP 1) at 0 HP
        bool effect;
        int hp_added;   // -1: up to max
        const char* message;  // %s nickname
        bool status_cleared;
    };
    // Each doll spec reads species, level, then optional hp, status1, status2 and, in other tests,
    // an accessory.
    const Case cases[] = {
        {"71 with 5 missing", 71, {1, 30, -2}, true, 5, "DOLL0 のHPが5回復した！", false},
        {"71 at 0 HP", 71, {1, 30, 0}, false, 0, "使っても効果がない！", false},
        {"71 at full HP", 71, {1, 30}, false, 0, "使っても効果がない！", false},
        {"72 partial, status kept", 72, {1, 30, 10, 3}, true, 50, "DOLL0 のHPが50回復した！", false},
        {"73 partial: capped at max HP", 73, {1, 30, 10}, true, -1, "DOLL0 のHPが%d回復した！", false},
        {"75 partial", 75, {1, 30, 10}, true, -1, "DOLL0 のHPが%d回復した！", false},
        {"76 at full HP does not cure", 76, {1, 30, -1, 3}, false, 0, "使っても効果がない！", false},
        {"76 partial cures", 76, {1, 30, 10, 3, 2}, true, -1, "DOLL0 は全快した！", true},
        {"77 on max HP 1", 77, {1, 30, -3}, true, 1, "DOLL0 は戦う元気を取り戻した！", true},
        {"77 at 0 HP: half", 77, {1, 30, 0, 0, 4}, true, -4, "DOLL0 は戦う元気を取り戻した！", true},
        {"77 on a standing doll", 77, {1, 30, 10}, false, 0, "使っても効果がない！", false},
        {"78 at 0 HP: all", 78, {1, 30, 0}, true, -1, "DOLL0 は戦う元気を取り戻した！", true},
        {"79 with only slot 2 set", 79, {1, 30, -1, 0, 5}, true, 0, "DOLL0 は健康になった！", true},
        {"79 with no status", 79, {1, 30}, false, 0, "使っても効果がない！", false},
        {"92 at level 100", 92, {1, 100}, false, 0, "使っても効果がない！", false},
        {"92 at level 30", 92, {1, 30, 10}, true, -5, "DOLL0 のレベルが上った！", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Case -3 lowers species 1's base HP to 1 for this case only; the stored value is put back
        // at the end of the iteration.
        DollSpecies* species = GetSpeciesRecord(1);
        const std::uint8_t base_hp = species->forms[0].base_stats[0];
        DollSpec spec = c.doll;
        if (spec.hp == -3) {
            species->forms[0].base_stats[0] = 1;
            spec.hp = 0;
        }
        const int requested_hp = spec.hp;
        // Max HP is only known once the party exists, so a -2 doll is created at 0 HP and its HP
        // is then written as max minus 5.
        if (spec.hp == -2) spec.hp = 0;
        SetParty({spec});
        if (requested_hp == -2) GetPartyDoll(0)->hp = static_cast<std::int16_t>(MaxHp(0) - 5);
        const int max_before = MaxHp(0);
        const int hp_before = GetPartyDoll(0)->hp;
        // Two of the item go in the bag, so a used item leaves 1 and an item without effect leaves
        // 2, as checked below.
        UseOn(2, c.item, 2, 0);
        const PartyDoll& d = *GetPartyDoll(0);
        // Step 1 is the message step after an applied item; step 10 is the no-effect path.
        EXPECT_EQ(doll_menu.step, c.effect ? 1 : 10);
        // The negative sentinels are resolved from the values recorded before the use; for
        // example, -4 on a 0 HP doll with max HP 61 expects 61 / 2 = 30 HP.
        int expected_added = c.hp_added;
        if (c.hp_added == -1) expected_added = max_before - hp_before;
        if (c.hp_added == -4) expected_added = max_before / 2;
        if (c.hp_added == -5) expected_added = MaxHp(0) - max_before;  // the level-up's max-HP gain
        EXPECT_EQ(d.hp - hp_before, expected_added);
        char message[128];
        // Messages without %d ignore the extra argument, so one format call serves every case.
        std::snprintf(message, sizeof(message), c.message, expected_added);
        EXPECT_EQ(Message(), message);
        EXPECT_EQ(GetItemCount(c.item), c.effect ? 1 : 2);
        if (c.status_cleared) {
            EXPECT_EQ(d.status1 + d.status2 + d.status_counter, 0);
        } else {
            EXPECT_EQ(d.status1, spec.status1);
            EXPECT_EQ(d.status2, spec.status2);
        }
        if (c.item == 92 && c.effect) {
            EXPECT_EQ(d.level, 31);
        }
        // Restores the species' base HP and clears up to 255 of the item, so the next case starts
        // from the stock species and an empty bag slot.
        species->forms[0].base_stats[0] = base_hp;
        RemoveItem(255, c.item);
    }
}

// Using 92 on a fainted doll leaves HP equal to exactly the max-HP gain of the level-up, which is
// above 0, and sets experience to the level 31 threshold of the species' growth curve.
TEST_F(DollItemTest, LevelItemRevivesADollAtZeroHpWithTheMaxHpGain) {
    SetParty({{1, 30, 0}});
    const int max_before = MaxHp(0);
    UseOn(2, 92, 1, 0);
    EXPECT_EQ(GetPartyDoll(0)->level, 31);
    EXPECT_EQ(GetPartyDoll(0)->hp, MaxHp(0) - max_before);
    EXPECT_GT(GetPartyDoll(0)->hp, 0);
    DollCore core;
    GetPartyDollCore(0, &core);
    EXPECT_EQ(static_cast<int>(core.exp), ExpAt(GetSpeciesRecord(1)->growth_curve, 31));
}

// Times the 60 frames of the message step and checks where the menu goes next, by menu kind and by
// how many of the item were in the bag.
TEST_F(DollItemTest, UseSequenceWaitsAndLeavesByKindAndCount) {
    struct Case {
        const char* name;
        int kind;
        int count;
        int message_step;  // after the 60 frames
        int leaves_to;     // -1: the doll list again
    };
    const Case cases[] = {
        {"battle: straight back to the battle", 5, 2, 101, SceneBattle},
        {"field, last one: the bag", 2, 1, 100, SceneItemBag},
        {"field, more left: the list again", 2, 2, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetParty({{1, 30, 10}, {2, 30, 10}});
        // Clears any stock of 72 first, so the bag holds exactly `count` of it before the use.
        RemoveItem(255, 72);
        UseOn(c.kind, 72, c.count, 1);
        // Sound 8 is the only sound queued by a successful use.
        EXPECT_EQ(TakeSounds(), (std::vector<int>{8}));
        // UseOn already ran the step's first frame; with 58 more it is the 59th, and the menu is
        // still on step 1.
        for (int i = 0; i < 58; ++i) Frame();
        EXPECT_EQ(doll_menu.step, 1);
        Frame();  // the 60th frame of the step
        // With one of the item left in the field, the menu goes back to the doll list without a
        // second message step.
        if (c.leaves_to < 0) {
            EXPECT_EQ(doll_menu.submode, kSubDolls);
            continue;
        }
        // Step 100 announces that the last item is gone; step 101 shows the heal message again
        // before returning to the battle.
        EXPECT_EQ(doll_menu.step, c.message_step);
        if (c.message_step == 100) {
            EXPECT_EQ(Message(), ItemName(72) + " はなくなった。");
        } else {
            EXPECT_EQ(Message(), "DOLL1 のHPが50回復した！");
        }
        // The second message holds for 60 frames as well: 59 keep the frame in its main state and
        // the 60th starts the fade-out.
        for (int i = 0; i < 59; ++i) Frame();
        EXPECT_EQ(doll_menu.frame.state, kMenuMain);
        Frame();
        EXPECT_EQ(doll_menu.frame.state, kMenuFadeOut);
        RunUntilLeft();
        EXPECT_EQ(scene_id, c.leaves_to);
    }
}

// The no-effect path plays sound 3, keeps the item and waits for a confirm before showing the list
// again.
TEST_F(DollItemTest, AnItemWithoutEffectIsKeptAndTheListComesBackOnConfirm) {
    SetParty({{1, 30}});
    UseOn(2, 71, 1, 0);
    EXPECT_EQ(TakeSounds(), (std::vector<int>{3}));
    EXPECT_EQ(doll_menu.step, 10);
    Frame({kConfirm});
    EXPECT_EQ(doll_menu.submode, kSubDolls);
    EXPECT_EQ(GetItemCount(71), 1);
}

class AccessoryTest : public MenuTest {
protected:
    // Kind 0 on slot 0: command list, accessory (command 5), then the command at index `command`.
    void AccessoryCommand(int command) {
        // Two downs put the command cursor on index 2 of kind 0's list; the take test below
        // expects the cursor back on that same index.
        Open(0, 1);
        RunToMain();
        Press(kConfirm);
        Press(kDown);
        Press(kDown);
        Press(kConfirm);
        for (int i = 0; i < command; ++i) Press(kDown);
        Frame({kConfirm});
    }
    // Returns the accessory held by party slot 0, read from its decoded core record, with 0 for
    // none.
    static int Held() {
        DollCore core;
        GetPartyDollCore(0, &core);
        return core.accessory;
    }
};

// A doll with no accessory gets a list of just two commands, 2 and 12, so no take entry is
// offered.
TEST_F(AccessoryTest, TakeIsOfferedOnlyWhenAnAccessoryIsHeld) {
    SetParty({{1, 30}});
    AccessoryCommand(0);
    Frame();
    EXPECT_EQ(std::vector<int>(doll_menu.commands, doll_menu.commands + doll_menu.command_count),
              (std::vector<int>{2, 12}));
    EXPECT_EQ(Message(), "装飾品を持たせます。");
}

// Runs give, swap and take in turn on one doll; each item leaves the bag and comes back, so both
// items end at one each.
TEST_F(AccessoryTest, GiveSwapAndTakeLeaveTheBagAsItWas) {
    SetParty({{1, 30}});
    AddItem(1, 130);
    AddItem(1, 140);
    // Give 130 to a doll holding nothing (kind 3 from the bag).
    Open(3, 1, 17);
    doll_menu.item = 130;
    RunToMain();
    Frame({kConfirm});
    Frame();
    EXPECT_EQ(Held(), 130);
    EXPECT_EQ(Message(), ItemName(130) + " を持たせた。");
    EXPECT_EQ(GetItemCount(130), 0);
    // The give message holds 90 frames in all before the fade back to the bag begins.
    for (int i = 0; i < 89; ++i) Frame();
    EXPECT_EQ(doll_menu.frame.state, kMenuMain);
    Frame();
    EXPECT_EQ(doll_menu.frame.state, kMenuFadeOut);  // 90 frames, then back to the bag
    RunUntilLeft();
    // Swap in 140.
    Open(3, 1, 17);
    doll_menu.item = 140;
    RunToMain();
    Frame({kConfirm});
    Frame();
    EXPECT_EQ(Held(), 140);
    // A swap returns the old accessory 130 to the bag in the same step in which 140 is given.
    EXPECT_EQ(Message(), ItemName(130) + " を預かり " + ItemName(140) + " を持たせた。");
    EXPECT_EQ(GetItemCount(130), 1);
    EXPECT_EQ(GetItemCount(140), 0);
    // Cancel ends the swap message early instead of waiting out its frames.
    Frame({kCancel});
    RunUntilLeft();
    // Take it back through the party menu.
    AccessoryCommand(1);
    EXPECT_EQ(doll_menu.submode, kSubGive);
    Frame();
    EXPECT_EQ(Held(), 0);
    EXPECT_EQ(Message(), ItemName(140) + " を預かった。");
    EXPECT_EQ(GetItemCount(130), 1);
    EXPECT_EQ(GetItemCount(140), 1);
    // After the take message, a confirm returns to the five-command list with the cursor still on
    // the accessory entry at index 2.
    Frame();
    Frame({kConfirm});
    EXPECT_EQ(doll_menu.submode, kSubCommands);
    EXPECT_EQ(doll_menu.command_cursor, 2);
    EXPECT_EQ(doll_menu.command_count, 5);
}

// The doll already holds 130 and the bag has 255 of it, so a swap that would return 130 to the bag
// is refused.
TEST_F(AccessoryTest, AGiveIsRefusedWhenTheBagCannotTakeTheOldAccessoryBack) {
    SetParty({{1, 30, -1, 0, 0, 130}});
    AddItem(255, 130);
    AddItem(1, 140);
    const PartyDoll before = *GetPartyDoll(0);
    Open(3, 1, 17);
    doll_menu.item = 140;
    RunToMain();
    // Drains the sounds queued while opening, so only those of the refused give are checked.
    TakeSounds();
    Frame({kConfirm});
    Frame();
    EXPECT_EQ(TakeSounds(), (std::vector<int>{3, 5}));
    EXPECT_EQ(Message(), "これ以上持てません！");
    // A byte-for-byte compare shows the party record, held accessory included, is untouched by the
    // refusal.
    EXPECT_EQ(std::memcmp(GetPartyDoll(0), &before, sizeof(before)), 0);
    EXPECT_EQ(GetItemCount(130), 255);
    EXPECT_EQ(GetItemCount(140), 1);
}

}  // namespace

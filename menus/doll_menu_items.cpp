// Items used on dolls from the doll menu (healing, reviving, curing, level-up), the accessory menu and
// giving or taking an accessory. Run by the doll menu's dispatcher (see doll_menu.h).
#include <cstdio>

#include "app/action_input.h"
#include "app/scenes.h"
#include "app/sound.h"
#include "data/player_state.h"
#include "data/text_tables.h"
#include "menus/doll_menu.h"
#include "menus/item_bag.h"
#include "menus/menu_scenes.h"

// The use sequence's per-frame snapshot of the doll under the cursor, and its decoded core.
DollCore doll_menu_core;
// Not read or written by the item-use and accessory sequences below.
StoredDoll doll_menu_stored;
PartyDoll doll_menu_party;

namespace {

// Frames the use sequence's success and failure steps wait before moving on. Only the failure step
// and the closing steps 100 and 101 can be cut short with button 5.
constexpr int kMessageFrames = 60;
// Frames the accessory exchange waits before it leaves, unless button 5 or 6 is pressed first.
constexpr int kGiveFrames = 90;

// Zeroes both ailment slots and their counter. The full heal, both revives and the cure all clear
// status this way.
void ClearStatus(PartyDoll* doll) {
    doll->status1 = 0;
    doll->status2 = 0;
    doll->status_counter = 0;
}

// Leaves mode as it is. Step and timer are zeroed so a step-driven submode entered next starts at
// step 0.
void BackToDollList() {
    doll_menu.submode = kSubDolls;
    doll_menu.step = 0;
    doll_menu.timer = 0;
}

// Restores the five commands and puts the cursor on index 2, kCmdAccessory, so leaving the
// accessory submenu lands on the entry that opened it. A sound of 0 plays nothing.
void BackToFullCommandList(std::uint8_t sound) {
    DollMenuState& m = doll_menu;
    m.mode = kModeList;
    m.submode = kSubCommands;
    m.step = 0;
    const std::uint8_t full[5] = {kCmdStatus, kCmdReorder, kCmdAccessory, kCmdReinforce, kCmdBack};
    for (int i = 0; i < 5; ++i) m.commands[i] = full[i];
    m.command_count = 5;
    m.command_cursor = 2;
    if (sound) PlaySe(sound);
}

// Zeroing the timer makes the new step's `timer == 0` branch run once, on its first frame.
void NextStep(std::int8_t step) {
    doll_menu.step = step;
    doll_menu.timer = 0;
}

}  // namespace

// Raises the doll exactly one level by setting its exp to the start of the next level, and returns
// the new level. At level 100 or above nothing is written back. HP keeps the damage already taken.
std::uint8_t LevelUpPartyDoll(PartyDoll* doll) {
    DollCore core;
    UnscrambleDollCore(&doll->stored, &core);
    // The old max uses the stored level, before it is recomputed from exp on the next line.
    const int old_max = ComputeStat(core, doll->level, 0, 0);
    const int old_hp = doll->hp;
    doll->level = static_cast<std::uint8_t>(LevelFromExp(core.exp, GetExpTable(), core.species));
    if (doll->level >= 100) return doll->level;
    const int curve = GrowthCurveOf(core.species);
    // ExpAt(curve, level + 1) is where the next level begins. For example, a level-10 doll gets
    // the exp that starts level 11, so recomputing the level after re-encoding gives 11.
    core.exp = core.species >= 512 ? 0 : static_cast<std::uint32_t>(ExpAt(curve, doll->level + 1));
    // Exp is written back into the scrambled record first, because the level and max HP below are
    // computed from it.
    ScrambleDollCore(&doll->stored, &core);
    doll->level = static_cast<std::uint8_t>(LevelFromExp(core.exp, GetExpTable(), core.species));
    const int new_max = ComputeStat(core, doll->level, 0, 0);
    // The doll gains the rise in max HP. Example: 25/40 with a new max of 44 gives 29/44.
    int hp = old_hp + new_max - old_max;
    if (hp > new_max) hp = new_max;
    // If the result drops to 0 or below, a doll that had HP keeps 1 and a fainted doll stays at 0.
    if (hp <= 0) hp = old_hp > 0 ? 1 : 0;
    doll->hp = static_cast<std::int16_t>(hp);
    return doll->level;
}

// Returns 1 when the item changed the doll and 0 when it would do nothing, leaving the doll
// untouched. restored_hp keeps what AddPartyDollHp returns.
int ApplyDollItem(std::uint16_t item, PartyDoll* doll) {
    const int max_hp = DollMaxHp(*doll);
    // Fixed heals and the full heal need a living doll below max HP. They refuse a fainted doll or
    // one at full HP.
    const bool hurt = doll->hp >= 1 && doll->hp < max_hp;
    int heal = 0;
    switch (item) {
    case 71: heal = 20; break;
    case 72: heal = 50; break;
    case 73: heal = 100; break;
    case 74: heal = 200; break;
    case 75: heal = 999; break;
    case 76:
        if (!hurt) return 0;
        doll_menu.restored_hp = static_cast<std::int16_t>(AddPartyDollHp(doll, 999));
        ClearStatus(doll);
        return 1;
    case 77:
    case 78: {
        if (doll->hp != 0) return 0;
        // Item 77 gives half of max HP, at least 1. A max of 45 gives 22, and a max of 1 gives 1.
        // Item 78 passes 999.
        const int amount = item == 77 ? (max_hp / 2 > 0 ? max_hp / 2 : 1) : 999;
        doll_menu.restored_hp = static_cast<std::int16_t>(AddPartyDollHp(doll, amount));
        ClearStatus(doll);
        return 1;
    }
    case 79:
        if (doll->status1 == 0 && doll->status2 == 0) return 0;
        ClearStatus(doll);
        return 1;
    case 92:
        if (doll->level >= 100) return 0;
        LevelUpPartyDoll(doll);
        return 1;
    default: return 0;
    }
    // Only items 71–75 get here; every other case returns inside the switch.
    if (!hurt) return 0;
    doll_menu.restored_hp = static_cast<std::int16_t>(AddPartyDollHp(doll, heal));
    return 1;
}

// Runs once per frame, stepping on m.step. Step 0 applies the item. Step 1 is success: it consumes
// one item and plays a sound on its first frame, then waits. Step 10 is refusal. Steps 100 and 101
// leave the menu scene.
void DollMenuUseItem() {
    DollMenuState& m = doll_menu;
    PartyDoll* doll = menu_party[m.cursor];
    if (!doll) {
        BackToDollList();
        return;
    }
    // The snapshot is taken before the step runs, so on the frame the item is applied it still
    // shows the doll as it was. The next frame shows the result.
    doll_menu_party = *doll;
    UnscrambleDollCore(&doll_menu_party.stored, &doll_menu_core);
    switch (m.step) {
    case 0: NextStep(ApplyDollItem(m.item, doll) ? 1 : 10); return;
    case 1:
        if (m.timer == 0) {
            RemoveItem(1, m.item);
            PlaySe(8);
        }
        if (++m.timer < kMessageFrames) return;
        // A battle item always leaves for the battle scene. Otherwise the list comes back while
        // any stock remains, and using the last one leaves to return_scene.
        if (m.kind == kDollMenuBattleItem) NextStep(101);
        else if (GetItemCount(m.item) > 0) BackToDollList();
        else NextStep(100);
        return;
    case 10:
        if (m.timer == 0) PlaySe(3);
        if (++m.timer >= kMessageFrames || MenuPressed(5)) BackToDollList();
        return;
    case 100:
    case 101:
        if (++m.timer >= kMessageFrames || MenuPressed(5))
            LeaveMenuScene(m.frame, m.step == 100 ? m.return_scene : static_cast<std::uint8_t>(SceneBattle));
        return;
    default: BackToDollList(); return;
    }
}

// Step 1 marks a trip to the item bag. On the frame it returns, a nonzero m.item opens the give
// submode; 0 means nothing was chosen.
void DollMenuAccessory() {
    DollMenuState& m = doll_menu;
    if (m.step == 1) {  // back from the item bag
        m.step = 0;
        if (m.item != 0) {
            m.mode = kModeList;
            m.submode = kSubGive;
            m.timer = 0;
        }
        return;
    }
    MoveMenuCursor(m.command_cursor, m.command_count);
    // With no commands, the cursor acts as Back.
    const std::uint8_t code = m.command_count > 0 ? m.commands[m.command_cursor] : static_cast<std::uint8_t>(kCmdBack);
    if (MenuPressed(5) && code == kCmdGiveAccessory) {
        m.step = 1;
        // m.item is zeroed so that an unchanged 0 on return means the bag was cancelled.
        m.item = 0;
        LeaveMenuScene(m.frame, SceneItemBag);
        OpenItemBag(SceneDollMenu, 1, 0);
        PlaySe(3);
    } else if (MenuPressed(5) && code == kCmdTakeAccessory) {
        m.mode = kModeList;
        m.submode = kSubGive;
        // An item of 0 makes the give step store no accessory and only return the old one to the
        // bag.
        m.item = 0;
        NextStep(0);
        PlaySe(3);
    } else if (MenuPressed(6) || (MenuPressed(5) && code == kCmdBack)) {
        BackToFullCommandList(4);
    }
}

void DollMenuGiveAccessory() {
    DollMenuState& m = doll_menu;
    PartyDoll* doll = menu_party[m.cursor];
    if (!doll) {
        BackToDollList();
        return;
    }
    if (m.step == 0) {
        DollCore core;
        UnscrambleDollCore(&doll->stored, &core);
        m.old_accessory = core.accessory;
        // A bag that already holds 255 of the old accessory cannot take it back: refuse before anything
        // changes, or the accessory would vanish.
        if (m.old_accessory != 0 && AddItem(1, m.old_accessory) != 0) {
            PlaySe(5);
            NextStep(2);
            return;
        }
        // The old accessory is already back in the bag here, so the doll is never left holding
        // two.
        SetHeldItem(doll, m.item);
        RemoveItem(1, m.item);
        NextStep(1);
        return;
    }
    if (++m.timer < kGiveFrames && !MenuPressed(5) && !MenuPressed(6)) return;
    // A 0 sound means the return plays no second sound after the one played on step 0.
    if (m.kind == kDollMenuParty) BackToFullCommandList(0);
    else LeaveMenuScene(m.frame, m.return_scene);
}

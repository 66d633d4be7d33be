// The item bag's state, its opening, the list with its tabs, moving and sorting, the command menu and
// the uses of items. The transactions (discard, sell, buy, sort) are in item_bag_shop.cpp, the page in
// item_bag_draw.cpp.
#include "menus/item_bag.h"
#include "menus/reincarnation.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/action_input.h"
#include "app/scenes.h"
#include "app/sound.h"
#include "battle/battle_records.h"
#include "data/data_files.h"
#include "data/player_state.h"
#include "data/text_tables.h"
#include "field/player.h"
#include "field/town_tables.h"
#include "field/world_map.h"
#include "kit/file.h"
#include "kit/system.h"
#include "menus/doll_box.h"
#include "menus/doll_menu.h"

ItemBagState item_bag = {};
// Set by RunUse and cleared to 0 when the bag is left from the list or entered unopened, so
// callers read 0 as no item chosen.
std::uint16_t bag_item_in_use = 0;

const char kGenreNames[kBagTabs][32] = {"道具", "回復", "装飾１", "装飾２", "スキル", "戦闘用", "大切"};

namespace {

// Items whose genre is this tab are used through the card learning picker; this tab cannot be
// sorted or rearranged and keeps one row fewer on its page.
constexpr int kCardTab = 4;
// BagMain counts this down and ignores input until it reaches 0, when the message is cleared.
constexpr int kUseMessageFrames = 61;

// Tabs each mode offers.
constexpr std::uint8_t kModeTabs[7][kBagTabs] = {
    {1, 1, 1, 1, 1, 1, 1},  // field
    {0, 0, 1, 1, 0, 0, 0},  // accessory chooser
    {0, 1, 0, 0, 0, 1, 0},  // battle
    {1, 1, 1, 0, 0, 1, 0},  // sell
    {1, 0, 0, 0, 0, 0, 0},  // buy (the shop list)
    {1, 0, 0, 0, 0, 0, 0},  // seal item
    {1, 0, 0, 0, 0, 0, 0},  // inheritance item
};

const ItemTable& Items() { return GetItemTable(); }

// Counts from the genre's first slot up to the first 0, so items after a gap are not counted.
int ListCount(int genre) {
    int n = 0;
    for (int p = GenreFirst(genre); p < GenreLast(genre) && player_state.item_list[p] != 0; ++p) ++n;
    return n;
}

void Leave(std::uint8_t scene) {
    item_bag.after_fade = kMenuFree;
    LeaveMenuScene(item_bag.frame, scene);
}

// The next enabled tab from `from` in direction dir (1 or -1), `from` itself when none other is.
int NextEnabledTab(int from, int dir) {
    for (int k = 1; k <= kBagTabs; ++k) {
        // The double modulo keeps the wrap positive: from 0 going -1, k 1 gives kBagTabs - 1. At k
        // = kBagTabs, t is from itself.
        const int t = ((from + dir * k) % kBagTabs + kBagTabs) % kBagTabs;
        if (item_bag.tab_enabled[t]) return t;
    }
    return from;
}

void ChangeTab(int dir) {
    const int t = NextEnabledTab(item_bag.tab, dir);
    // No sound plays when no other tab is enabled.
    if (t == item_bag.tab) return;
    item_bag.tab = static_cast<std::int8_t>(t);
    PlaySe(2);
}

// The page keeps the cursor within its first 4 rows (3 on the card tab).
void KeepCursorOnPage(int tab) {
    ItemBagState& b = item_bag;
    const int within = tab == kCardTab ? 3 : 4;
    // Positions run two to a row and tab_top holds the first position of the top row. Example with
    // 4 rows: cursor 11 is row 5, below rows 0 to 3, so the top becomes row 2, stored as 4.
    const int row = b.tab_cursor[tab] / 2;
    int top_row = b.tab_top[tab] / 2;
    if (row < top_row) top_row = row;
    if (row >= top_row + within) top_row = row - within + 1;
    b.tab_top[tab] = std::max(top_row, 0) * 2;
}

// The positions of a tab, counted in its list (the shop list keeps its own count), the cursor on one.
void CountTab(int tab) {
    ItemBagState& b = item_bag;
    // In buy mode the count is left as the shop list set it. The cursor may equal the count: that
    // extra position is the way back.
    if (b.mode != kBagBuy) b.tab_count[tab] = ListCount(tab);
    b.tab_cursor[tab] = std::clamp(b.tab_cursor[tab], 0, b.tab_count[tab]);
}

std::uint16_t ItemAtCursor() {
    const ItemBagState& b = item_bag;
    const int c = b.tab_cursor[b.tab];
    // The way-back position, or any position past the list, gives item 0.
    if (c < 0 || c >= b.tab_count[b.tab]) return 0;
    if (b.mode == kBagBuy) return b.shop_list[c];
    return player_state.item_list[GenreFirst(b.tab) + c];
}

// Use is always offered in battle and on the field only with flag_b; Give and Discard only on the
// field; Back always comes last, so the menu holds 1 to 4 commands.
void OpenCommands(std::uint16_t item, bool field) {
    ItemBagState& b = item_bag;
    b.selected_item = item;
    b.sub_mode = kBagCommands;
    b.command_count = 0;
    if (Items().flag_b[item] || !field) b.commands[b.command_count++] = kBagCmdUse;
    if (field && Items().flag_c[item]) b.commands[b.command_count++] = kBagCmdGive;
    if (field && Items().flag_d[item]) b.commands[b.command_count++] = kBagCmdDiscard;
    b.commands[b.command_count++] = kBagCmdBack;
    b.command_cursor = 0;
    b.window_y = 360.0f;
}


void PointMenuAtParty() {
    // Points the doll menu's six slots at the party records, unlike the battle case in RunUse,
    // which points them at battle side 0's slots.
    for (int i = 0; i < 6; ++i) menu_party[i] = GetPartyDoll(i);
}

// Moves the cursor within positions 0..count of two columns.
void MoveListCursor() {
    // Even positions are the left column, odd the right. Right moves only from an even position
    // that is not the way back; at the edge, left or right switches tab unless buying or carrying
    // an item. Down and up wrap within a column: with count 5, down from 4 gives 6, then 0; up
    // from 0 gives -2, column 0, then 0 + (5/2)*2 = 4.
    ItemBagState& b = item_bag;
    std::int32_t& c = b.tab_cursor[b.tab];
    const int count = b.tab_count[b.tab];
    const bool may_change_tab = b.mode != kBagBuy && b.moving_item == 0;
    if (BagRepeats(2, 8)) {
        if (c % 2 == 0 && c != count) {
            ++c;
            PlaySe(2);
        } else if (may_change_tab) {
            ChangeTab(1);
        }
    } else if (BagRepeats(1, 8)) {
        if (c % 2 == 1) {
            --c;
            PlaySe(2);
        } else if (may_change_tab) {
            ChangeTab(-1);
        }
    } else if (BagRepeats(0, 8)) {
        c += 2;
        if (c > count) c %= 2;
        if (c > count) c = count;
        PlaySe(2);
    } else if (BagRepeats(3, 8)) {
        c -= 2;
        if (c < 0) {
            const int column = c + 2;
            c = column + ((count - column) / 2) * 2;
            if (c < 0) c = 0;
        }
        PlaySe(2);
    }
}

void ConfirmItem(std::uint16_t item) {
    ItemBagState& b = item_bag;
    const ItemTable& t = Items();
    // Battle mode accepts only items with flag_a; seal and inherit modes accept only items whose
    // item_byte is 1 or 2 respectively; a refusal plays sound 5 and keeps the bag open.
    switch (b.mode) {
    case kBagField:
        OpenCommands(item, true);
        PlaySe(3);
        return;
    case kBagAccessory:
        // The accessory pick is written to both the doll menu and the doll box before leaving.
        doll_menu.item = item;
        doll_box.chosen_accessory = item;
        PlaySe(3);
        Leave(b.return_scene);
        return;
    case kBagBattle:
        if (!t.flag_a[item]) {
            PlaySe(5);
            return;
        }
        OpenCommands(item, false);
        PlaySe(3);
        return;
    case kBagSell: StartSell(item); return;
    case kBagBuy: StartBuy(item); return;
    case kBagSealItem:
    case kBagInheritItem: {
        const int wanted = b.mode == kBagSealItem ? 1 : 2;
        if (t.item_byte[item] != wanted) {
            PlaySe(5);
            return;
        }
        // The bag writes the pick straight into the reincarnation setup.
        (b.mode == kBagSealItem ? reincarnation.seal_item : reincarnation.inherit_item) = item;
        PlaySe(3);
        Leave(b.return_scene);
        return;
    }
    default: return;
    }
}

void RunList() {
    ItemBagState& b = item_bag;
    const int tab_before = b.tab;
    const int count_before = b.tab_count[b.tab];
    if (b.moving_item == 0) {
        if (BagRepeats(8, 16)) ChangeTab(-1);
        else if (BagRepeats(9, 16)) ChangeTab(1);
    }
    CountTab(b.tab);
    MoveListCursor();
    // Counted again so the cursor is clamped to the new tab's own list.
    if (b.tab != tab_before) CountTab(b.tab);
    // A tab switched to, or a list that lost an item (sold, discarded, used up), shows all it can.
    if (b.tab != tab_before || b.tab_count[b.tab] < count_before) ShowMostOfBagTab(b.tab);
    else KeepCursorOnPage(b.tab);
    const int cursor = b.tab_cursor[b.tab];
    const bool on_item = cursor < b.tab_count[b.tab];
    // While an item is carried, 5 or 7 drops it at the cursor (on the way back nothing moves) and
    // 6 cancels; nothing else runs that frame.
    if (b.moving_item != 0) {
        if (MenuPressed(5) || MenuPressed(7)) {
            const int target = GenreFirst(b.tab) + cursor;
            const bool from_above = b.moving_item < target;
            if (on_item) MoveItemInList(target, b.moving_item);
            // When the carried item came from an earlier position, the cursor steps back one
            // unless it is already at 0.
            if (on_item && from_above && cursor > 0) --b.tab_cursor[b.tab];
            b.moving_item = 0;
            PlaySe(3);
        } else if (MenuPressed(6)) {
            b.moving_item = 0;
            PlaySe(4);
        }
        return;
    }
    // On the field, 13 asks to sort the tab and 7 picks up the item under the cursor, stored as
    // its absolute index in item_list; the card tab refuses both.
    if (b.mode == kBagField && (MenuPressed(13) || MenuPressed(7))) {
        if (b.tab == kCardTab) {
            PlaySe(5);
        } else if (MenuPressed(13)) {
            b.sort_open = 1;
            b.sub_mode = kBagSort;
            b.step = 0;
            b.commands[0] = kBagCmdYes;
            b.commands[1] = kBagCmdNo;
            b.command_count = 2;
            b.command_cursor = 0;
            std::snprintf(b.message, sizeof(b.message), "「%s」を自動的に並び替えますか？", kGenreNames[b.tab]);
            PlaySe(3);
        } else if (on_item) {
            b.moving_item = static_cast<std::uint16_t>(GenreFirst(b.tab) + cursor);
            CompactItemList(b.tab);
            PlaySe(3);
        }
        return;
    }
    // Leaving from the list uses nothing: the battle reads 0, not an item looked at earlier.
    if (MenuPressed(5)) {
        if (!on_item) {
            PlaySe(3);
            bag_item_in_use = 0;
            Leave(b.return_scene);
        } else {
            ConfirmItem(ItemAtCursor());
        }
        return;
    }
    if (MenuPressed(6)) {
        PlaySe(4);
        bag_item_in_use = 0;
        Leave(b.return_scene);
    } else if (b.mode == kBagField && b.return_scene == SceneField && (MenuPressed(12) || MenuPressed(4))) {
        pause_close_requested = 1;
        PlaySe(4);
        Leave(SceneField);
    }
}

// Items 10-12, 581 and 584 end the bag and hand the item to the field.
void UseOnField(std::uint16_t item) {
    // These fields hand the item to the field player, and the pause menu is asked to close as
    // well.
    field_player.item_used = 1;
    field_player.used_item = item;
    pause_close_requested = 1;
    Leave(item_bag.return_scene);
}

void RunUse() {
    ItemBagState& b = item_bag;
    const std::uint16_t item = b.selected_item;
    const ItemTable& t = Items();
    // Set before the dispatch so every scene opened below, the battle included, sees the chosen
    // item.
    bag_item_in_use = item;
    if (t.genre[item] == kCardTab) {
        OpenDollPicker(kDollMenuLearnCard, 1, SceneItemBag, 0);
        PointMenuAtParty();
        doll_menu.item = item;
        doll_menu.card_skill = static_cast<std::uint16_t>(t.item_value[item]);
        Leave(SceneDollMenu);
    } else if (item >= 10 && item <= 12) {
        // While repel_steps is above 0, items 10 to 12 are refused with a message instead of being
        // used.
        if (field_player.repel_steps > 0) {
            char text[96];
            std::snprintf(text, sizeof(text), "%sの効果が残っている！", GetTableString(item, t.name));
            CloseBagSelection(0);
            SetBagMessage(text, kUseMessageFrames);
        } else {
            UseOnField(item);
        }
    } else if ((item >= 71 && item <= 79) || item == 92) {
        if (b.mode == kBagBattle) {
            OpenDollPicker(kDollMenuBattleItem, 1, SceneItemBag, 0);
            // In battle the picker's slots point at battle side 0's party_doll entries rather than
            // at the party.
            for (int i = 0; i < 6; ++i) menu_party[i] = &battle_sides[0].slots[i].party_doll;
        } else {
            OpenDollPicker(kDollMenuUseItem, 1, SceneItemBag, 0);
            PointMenuAtParty();
        }
        doll_menu.item = item;
        Leave(SceneDollMenu);
    } else if ((item >= 517 && item <= 525) || (item >= 531 && item <= 534)) {
        // These items go straight back to the battle, carried by bag_item_in_use.
        Leave(SceneBattle);
    } else if (item == 579 || item == 585) {
        worldmap_state = kWorldMapInit;
        worldmap_return_scene = SceneItemBag;
        // Item 585 opens the map with travel set, 579 without it; the map returns to the bag.
        worldmap_travel = item == 585 ? 1 : 0;
        Leave(SceneWorldMap);
    } else if (item == 581 || item == 584) {
        // Item 581 needs CanTogglePlayerMode and 584 needs CanBoardBoat; otherwise a short message
        // is shown and the bag stays open.
        if (item == 581 ? CanTogglePlayerMode() : CanBoardBoat()) {
            UseOnField(item);
        } else {
            CloseBagSelection(0);
            SetBagMessage("今は使えない！", kUseMessageFrames);
        }
    } else {
        // Any other item only closes the selection.
        CloseBagSelection(0);
    }
}

void RunCommands() {
    ItemBagState& b = item_bag;
    // The cursor wraps: with 3 commands, up from 0 gives (0 - 1 + 3) % 3 = 2.
    if (BagRepeats(3, 8) || BagRepeats(0, 8)) {
        const int dir = BagRepeats(3, 8) ? -1 : 1;
        b.command_cursor = static_cast<std::int8_t>((b.command_cursor + dir + b.command_count) % b.command_count);
        PlaySe(2);
        return;
    }
    if (MenuPressed(6)) {
        CloseBagSelection(4);
        return;
    }
    if (!MenuPressed(5)) return;
    switch (b.commands[b.command_cursor]) {
    case kBagCmdUse:
        b.sub_mode = kBagUse;
        PlaySe(3);
        break;
    case kBagCmdDiscard:
        b.sub_mode = kBagDiscard;
        b.step = 0;
        b.quantity = 1;
        // The discard amount starts at 1 and is capped by the number held.
        b.quantity_max = GetItemCount(b.selected_item);
        PlaySe(3);
        break;
    case kBagCmdGive:
        OpenDollPicker(kDollMenuGive, 1, SceneItemBag, 0);
        PointMenuAtParty();
        doll_menu.item = b.selected_item;
        PlaySe(3);
        Leave(SceneDollMenu);
        break;
    default: CloseBagSelection(4); break;
    }
}

void BagMain() {
    ItemBagState& b = item_bag;
    if (b.message_frames > 0) {
        if (--b.message_frames == 0) b.message[0] = 0;
        return;
    }
    // An open sort, or a selected item in any sub-mode but commands and use, goes to the
    // transaction code first; then use, then the command menu, and with nothing selected the list.
    if (b.sort_open || (b.selected_item != 0 && b.sub_mode != kBagCommands && b.sub_mode != kBagUse)) {
        RunBagTransaction();
    } else if (b.selected_item != 0 && b.sub_mode == kBagUse) {
        RunUse();
    } else if (b.selected_item != 0) {
        RunCommands();
    } else {
        RunList();
    }
}

void BagInit() {
    ItemBagState& b = item_bag;
    b.sort_open = 0;
    RebuildItemList(kCardTab);
    b.selected_item = 0;
    b.moving_item = 0;
    b.message[0] = 0;
    b.message_frames = 0;
    b.window_y = 360.0f;
    for (int g = 0; g < kBagTabs; ++g) {
        b.tab_count[g] = ListCount(g);
        b.tab_cursor[g] = std::clamp(b.tab_cursor[g], 0, b.tab_count[g]);
        // A mode of 7 or more falls back to the field row of kModeTabs.
        b.tab_enabled[g] = kModeTabs[b.mode < 7 ? b.mode : 0][g];
    }
    if (b.mode == kBagBuy) {
        // Buy mode rebuilds the shop list and starts at its first entry and page.
        RebuildShopList();
        b.tab_cursor[0] = 0;
        b.tab_top[0] = 0;
    }
    if (b.tab < 0 || b.tab >= kBagTabs) b.tab = 0;
    // An out-of-range or disabled tab moves to the next enabled one.
    if (!b.tab_enabled[b.tab]) b.tab = static_cast<std::int8_t>(NextEnabledTab(b.tab, 1));
    // The first row shown may be another list's (the shop's, before selling) or that of a longer list.
    ShowMostOfBagTab(b.tab);
    b.tab_cursor_x = static_cast<float>(BagTabX(b.tab));
}

constexpr MenuSceneSteps kItemBagSteps = {BagInit, QueueItemBagImages, BagMain, DrawItemBagPage, FreeItemBagImages, true};

}  // namespace

void ShowMostOfBagTab(int tab) {
    ItemBagState& b = item_bag;
    // Pulls the top up so the page ends at the last row rather than showing empty rows below it;
    // it never moves the top down, and KeepCursorOnPage then brings the cursor back into view.
    const int last_row = b.tab_count[tab] / 2;  // the row of the way back
    const int full_page_top = std::max(last_row - kBagPageEntries / 2 + 1, 0);
    b.tab_top[tab] = std::min(b.tab_top[tab], full_page_top * 2);
    KeepCursorOnPage(tab);
}

bool BagRepeats(int action, int period) {
    const int hold = GetActionInput(action);
    // Fires on the first held frame, then from frame 17 every period frames: with period 8 on
    // frames 1, 17, 25, 33 and so on.
    return hold == 1 || (hold > 16 && hold % period == 1);
}

void SetBagMessage(const char* text, int frames) {
    // Longer text is cut to the message buffer.
    std::snprintf(item_bag.message, sizeof(item_bag.message), "%s", text);
    item_bag.message_frames = frames;
}

void OpenItemBag(std::uint8_t return_scene, int mode, int shop) {
    ItemBagState& b = item_bag;
    b.opened = 1;
    b.frame.state = kMenuInit;
    // A mode outside the known range opens the field bag.
    b.mode = static_cast<std::uint8_t>(mode >= 0 && mode <= kBagInheritItem ? mode : kBagField);
    b.return_scene = return_scene;
    b.frame.return_scene = return_scene;
    b.selected_item = 0;
    b.sub_mode = kBagCommands;
    QueueItemBagImages();
    if (b.mode != kBagBuy) return;
    std::memset(b.shop_flags, 0, sizeof(b.shop_flags));
    std::memset(b.shop_list, 0, sizeof(b.shop_list));
    // Shop numbers outside 0 to 999 leave the shop list empty, as do a file of 0 bytes or over 1
    // MiB and a failed open or read.
    if (shop < 0 || shop > 999) return;
    char path[128];
    FormatBuyListPath(path, shop);
    UseGameArchives();
    const std::int64_t size = KitFileSize(path);
    if (size <= 0 || size > (1 << 20)) return;
    const int h = KitFileOpen(path, 0);
    if (h <= 0) return;
    std::vector<char> text(static_cast<std::size_t>(size));
    // The read counts as done only when KitFileRead returns 0; only then is the text parsed.
    const bool read = KitFileRead(text.data(), static_cast<int>(size), h) == 0;
    KitReleaseHandle(h);
    if (read) ParseShopList(text.data(), static_cast<long>(size));
}

void ItemBagScene() {
    ItemBagState& b = item_bag;
    if (b.frame.state == kMenuInit && !b.opened) {
        bag_item_in_use = 0;  // the caller sees no item chosen
        ReturnUnopenedMenu("道具袋");
        return;
    }
    RunMenuFrame(b.frame, kItemBagSteps);
    // The doll menu and the world map opened from the bag come back to it; any other scene ends the
    // opening.
    const bool comes_back = scene_id != b.return_scene && (scene_id == SceneDollMenu || scene_id == SceneWorldMap);
    // opened is cleared only once the bag ends into a scene other than itself, the doll menu or
    // the world map, or into one of those two when it is the return scene; otherwise coming back
    // resumes the opened bag.
    if (b.frame.state == kMenuInit && scene_id != SceneItemBag && !comes_back) b.opened = 0;
}

void ResetItemBagPositions() {
    // Every tab's cursor and page top go back to 0, and the next entry starts from init.
    std::memset(item_bag.tab_cursor, 0, sizeof(item_bag.tab_cursor));
    std::memset(item_bag.tab_top, 0, sizeof(item_bag.tab_top));
    item_bag.frame.state = kMenuInit;
}

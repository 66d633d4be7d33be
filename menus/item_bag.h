// The item bag (scene 17): the bag on the field, in battle, the accessory picker of the doll menu and the
// doll box, the reincarnation's item pickers and the shop's sell and buy lists, as seven genre tabs.
// Opened by the pause menu, the events, the battle, the doll menu, the doll box and the reincarnation.
#pragma once

#include <cstdint>

#include "menus/menu_frame.h"

constexpr int kBagTabs = 7;
constexpr int kShopListSize = 1024;
constexpr int kBagPageEntries = 10;  // 5 rows of 2

enum ItemBagMode : std::uint8_t {
    kBagField = 0,        // pause menu: use, give, discard, sort, move
    kBagAccessory = 1,    // the doll menu's and the doll box's accessory chooser
    kBagBattle = 2,       // battle command phase
    kBagSell = 3,         // shop, sell
    kBagBuy = 4,          // shop, buy (the shop list)
    kBagSealItem = 5,     // reincarnation: seal item
    kBagInheritItem = 6,  // reincarnation: inheritance item
};

enum ItemBagSubMode : std::uint8_t {
    kBagCommands = 0,
    kBagUse = 1,
    kBagDiscard = 2,
    kBagSelling = 8,
    kBagBuying = 9,
    kBagSort = 11,
};

// Command ids; also the cells of command.png.
enum ItemBagCommand : std::uint8_t {
    kBagCmdUse = 0,
    kBagCmdGive = 1,
    kBagCmdDiscard = 2,
    kBagCmdBack = 3,
    kBagCmdYes = 4,
    kBagCmdNo = 5,
};

struct ItemBagState {
    // The frame: frame.state 0-5, frame.fade, frame.return_scene = next_scene (set when leaving).
    MenuFrame frame;
    std::uint8_t opened;  // set by OpenItemBag; cleared when the bag leaves for good
    std::uint8_t mode;
    std::uint8_t return_scene;  // the opener's
    std::uint8_t after_fade;    // the state the fade-out ends in: always the free state here
    std::int8_t tab;            // kept between visits
    std::uint8_t tab_enabled[kBagTabs];
    std::int32_t tab_count[kBagTabs];
    std::int32_t tab_cursor[kBagTabs];  // kept between visits
    std::int32_t tab_top[kBagTabs];
    std::uint16_t selected_item;  // the item whose command or transaction is open, 0 none
    std::uint8_t sub_mode;
    std::uint8_t commands[10];  // listed bottom-up
    std::int32_t command_count;
    std::int8_t command_cursor;
    std::int32_t quantity, quantity_max;
    std::int32_t step, step_frames;
    std::uint16_t moving_item;  // list slot of the item being moved, 0 none
    std::uint8_t sort_open;
    std::uint8_t shop_flags[kShopListSize];
    std::uint16_t shop_list[kShopListSize];
    // Drawing: the tab cursor's x, the selected item's window (55 up, 360 hidden) and the message shown
    // over the page with its frames left (-1 until a key).
    float tab_cursor_x;
    float window_y;
    char message[160];
    std::int32_t message_frames;
};
extern ItemBagState item_bag;
// The item the player chose to use; the battle reads it.
extern std::uint16_t bag_item_in_use;



// The bag genre names, 32-byte Shift-JIS texts.
extern const char kGenreNames[kBagTabs][32];

// state 0, mode, return scene, selected_item 0, sub_mode 0; queues the images; in mode 4 reads shop list
// `shop` (ItemBuyList%03d.csv). The caller then sets scene_id to 17.
void OpenItemBag(std::uint8_t return_scene, int mode, int shop);
// The scene driver (scene 17).
void ItemBagScene();
// The shell's boot reset: every tab's cursor and top and the scene's state.
void ResetItemBagPositions();

// ---- Rules the shop and the list follow ----
// Fills shop_flags from the text of a shop list file (header line first); one bad row costs only itself.
void ParseShopList(const char* text, long size);
// Whether an item is sold by a shop list: genre 4 when none is held, any genre but 4, 6 and 255.
bool IsSoldInShop(int item);
// The price used by the shop: a price below 1 counts as 0 (free to buy, never sold).
int ShopPrice(int item);
// The most that can be bought: money / price (255 when free), lowered to the room left below 255.
int BuyMaximum(int item);
// A held Up/Down/Left/Right on the quantity entry (quantity 1..max).
int StepQuantity(int quantity, int max, int action);
// A tab's list as it opens or after it got shorter: the first row shown comes down until the page's five
// rows are filled or the cursor would leave the rows it may stand on (the first 4 shown, 3 on the card
// tab); never higher than it was unless the cursor needs it.
void ShowMostOfBagTab(int tab);
// Action repeating by `period` frames once held above 16 (and on the press).
bool BagRepeats(int action, int period);

// ---- Parts of the scene in the other files ----
// The transactions of sub_modes 2, 8, 9 and 11 and the shop list.
void RunBagTransaction();
void StartSell(std::uint16_t item);
void StartBuy(std::uint16_t item);
void RebuildShopList();
void SetBagMessage(const char* text, int frames);
// Ends the open command or transaction (and the sort question), back to the list; the sound when not 0.
void CloseBagSelection(int sound);
void QueueItemBagImages();
void FreeItemBagImages();
void DrawItemBagPage();
// Where a tab's cell stands in the header: the mode's tabs side by side from x 11, 66 pixels apart
// (so the shop's money box at the right covers none of them).
int BagTabX(int tab);

struct ItemBagImages {
    int back[kBagTabs], genre_menu[8], genre_csr, genre_base, footer1, footer2, item_base[5];
    int sort_csr, page_csr, command[10], command_csr, select_base, num_base, price_base, sell_base, buy_base;
};
extern ItemBagImages item_bag_images;

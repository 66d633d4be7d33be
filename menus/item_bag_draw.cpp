// The item bag's images and page: the genre background and tabs, the ten list entries, the card tab's
// skill details, the footer with the description, the selected item's window with its commands, the
// quantity window and the money, the messages. Drawn by the item bag's frame (see item_bag.h).
#include <cstdio>
#include <cstring>
#include <string>

#include "app/asset_queue.h"
#include "app/message_window.h"
#include "app/text_draw.h"
#include "data/data_tables.h"
#include "data/player_state.h"
#include "data/text_tables.h"
#include "kit/kit.h"
#include "menus/item_bag.h"

ItemBagImages item_bag_images = {};

namespace {

constexpr const char* kFolder = "dat\\vh_dat3\\item\\";
// The page marks' column (right of the list) and the bottom mark's lower edge.
constexpr int kPageMarkX = 460, kPageMarkTop = 60, kPageMarkBottom = 298;
ItemBagImages& images = item_bag_images;

unsigned Black() { return KitPackColor(0, 0, 0); }
void Text(int x, int y, const char* text) { KitDrawText(x, y, text, Black(), GetFont14(0)); }
const char* Name(int item) { return GetTableString(item, GetItemTable().name); }

bool Selling() { return item_bag.mode == kBagSell; }
bool Buying() { return item_bag.mode == kBagBuy; }

// Returns 0 for any position outside 0 to tab_count-1, which includes the back row at tab_count.
// In buy mode it reads the shop list; otherwise it reads the player's list offset by the tab's
// GenreFirst, so position 3 of a tab starting at 40 reads item_list[43].
std::uint16_t EntryAt(int position) {
    const ItemBagState& b = item_bag;
    if (position < 0 || position >= b.tab_count[b.tab]) return 0;
    if (Buying()) return b.shop_list[position];
    return player_state.item_list[GenreFirst(b.tab) + position];
}

void DrawEntry(int position, int slot) {
    const ItemBagState& b = item_bag;
    // Slot 0 to 9 maps to two columns 226 pixels apart and rows 49 apart; slot 5 lands at x 237, y
    // 156.
    const int x = 11 + 226 * (slot % 2), y = 58 + 49 * (slot / 2);
    const bool on_cursor = position == b.tab_cursor[b.tab];
    // moving_item holds a list slot (GenreFirst plus position), not an item id, so it is compared
    // against that slot.
    const int moving = b.moving_item != 0 && b.moving_item == GenreFirst(b.tab) + position;
    // Cell 2 marks the entry being moved and wins over cell 1, the cursor highlight; other entries
    // use cell 0.
    KitDrawImage(x, y, images.item_base[moving ? 2 : on_cursor ? 1 : 0], 1);
    // The row one past the last entry is the back row: it can carry the cursor highlight but has
    // no item.
    if (position == b.tab_count[b.tab]) {
        Text(x + 16, y + 16, "戻る");
        return;
    }
    const std::uint16_t item = EntryAt(position);
    if (item == 0) return;
    Text(x + 16, y + 8, Name(item));
    char text[32];
    if (!Buying()) {
        const int count = GetItemCount(item);
        // Tabs 4 and 6 show the count as three digits only when it is above 1, so 7 shows "007"
        // and 1 shows nothing; other tabs always show the count.
        if (b.tab == 4 || b.tab == 6) {
            if (count > 1) std::snprintf(text, sizeof(text), "%03d", count);
            else text[0] = 0;
        } else {
            std::snprintf(text, sizeof(text), "%d", count);
        }
        DrawStringRight(x + 206, GetFont14(0), text, y + 28, Black());
    }
    if (Buying() || Selling()) {
        // The sell price is half the shop price by integer division, so 151 shows 75.
        std::snprintf(text, sizeof(text), "%d円", Selling() ? ShopPrice(item) / 2 : ShopPrice(item));
        Text(x + 16, y + 28, text);
    }
}

// While an item is being moved, the move mark over the top edge of the cursor's entry: the moved item
// goes in before it. The page marks at the list's right: rows above the page, and (upside down) rows below.
void DrawMoveAndPageMarks(int tab) {
    const ItemBagState& b = item_bag;
    // The slot is relative to the page, so the move mark shows only while the cursor is on the
    // shown page.
    const int slot = b.tab_cursor[tab] - b.tab_top[tab];
    if (b.moving_item != 0 && slot >= 0 && slot < kBagPageEntries)
        KitDrawImage(11 + 226 * (slot % 2), 58 + 49 * (slot / 2) - 8, images.sort_csr, 1);
    if (b.tab_top[tab] > 0) KitDrawImage(kPageMarkX, kPageMarkTop, images.page_csr, 1);
    // Positions 0 to tab_count exist, counting the back row, while the page shows top to top+9.
    // Rows lie below the page when top+10 <= count; with count 10 and top 0, the back row is off
    // the page.
    if (b.tab_top[tab] + kBagPageEntries <= b.tab_count[tab]) {
        constexpr int x = kPageMarkX, y = kPageMarkBottom;
        // The stretch runs from y down to y-12, which draws the page mark flipped vertically.
        KitDrawImageStretched(x, y, x + 12, y - 12, images.page_csr, 1);
    }
}

void DrawCardDetails(std::uint16_t item) {
    // A card's item_value is read as a skill id, and the details come from that skill record.
    const SkillRecord& s = GetSkillRecord(static_cast<std::uint16_t>(GetItemTable().item_value[item]));
    static const char* const kCategories[3] = {"集中", "拡散", "変化"};
    char text[48];
    if (s.category < 3) Text(20, 260, kCategories[s.category]);
    std::snprintf(text, sizeof(text), "威力:%d", s.power);
    Text(80, 260, text);
    std::snprintf(text, sizeof(text), "命中:%d", s.accuracy);
    Text(170, 260, text);
    std::snprintf(text, sizeof(text), "優先度:%d", s.priority);
    Text(260, 260, text);
    std::snprintf(text, sizeof(text), "ＳＰ:%d", s.max_sp);
    Text(370, 260, text);
}

void DrawSelectedWindow() {
    ItemBagState& b = item_bag;
    // Moves a third of the way to 55 each frame. Starting from 360 (set by StartQuantity), it goes
    // 258.3, 190.6 and on toward 55.
    b.window_y += (55.0f - b.window_y) / 3.0f;
    const int y = static_cast<int>(b.window_y);
    const std::uint16_t item = b.selected_item;
    KitDrawImage(120, y, images.select_base, 1);
    Text(136, y + 12, Name(item));
    char text[48];
    std::snprintf(text, sizeof(text), "%d", GetItemCount(item));
    DrawStringRight(340, GetFont14(0), text, y + 12, Black());
    if (Selling() || Buying()) {
        KitDrawImage(120, y + 36, images.price_base, 1);
        std::snprintf(text, sizeof(text), "%d円", Selling() ? ShopPrice(item) / 2 : ShopPrice(item));
        Text(136, y + 44, text);
    }
    // The question and the commands show only while choosing a command and no sort question is
    // open.
    if (b.sub_mode == kBagCommands && !b.sort_open) {
        std::snprintf(text, sizeof(text), "%sをどうしますか？", Name(item));
        Text(136, y + 70, text);
        // Listed bottom-up from the window's foot.
        for (int k = 0; k < b.command_count; ++k) {
            // Counted from the window's foot: with 3 commands, k 0 sits at y+116 and k 2 at y+192.
            const int cy = y + 230 - 38 * (b.command_count - k);
            // A command id of 10 or more falls back to cell 0, so the index stays within the
            // ten-cell array.
            KitDrawImage(360, cy, images.command[b.commands[k] < 10 ? b.commands[k] : 0], 1);
            if (k == b.command_cursor) KitDrawImage(350, cy, images.command_csr, 1);
        }
    }
}

void DrawQuantity() {
    const ItemBagState& b = item_bag;
    KitDrawImage(300, 200, images.num_base, 1);
    char text[48];
    std::snprintf(text, sizeof(text), "%d 個", b.quantity);
    DrawStringRight(400, GetFont14(0), text, 212, Black());
    if (Selling() || Buying()) {
        // The product is taken in 64 bits, so price times quantity is computed without int wrap.
        const long long unit = Selling() ? ShopPrice(b.selected_item) / 2 : ShopPrice(b.selected_item);
        std::snprintf(text, sizeof(text), "%lld", unit * b.quantity);
        DrawStringRight(400, GetFont14(0), text, 232, Black());
    }
}

void DrawYesNo(int x, int y) {
    const ItemBagState& b = item_bag;
    for (int k = 0; k < 2; ++k) {
        // commands[0] and commands[1] are the Yes and No that YesNo writes; the cursor mark sits
        // 10 pixels to the left.
        KitDrawImage(x, y + 38 * k, images.command[b.commands[k] < 10 ? b.commands[k] : 0], 1);
        if (k == b.command_cursor) KitDrawImage(x - 10, y + 38 * k, images.command_csr, 1);
    }
}

void DrawMessage(const char* text) {
    // An empty message draws nothing, not even the footer behind it.
    if (!text[0]) return;
    KitDrawImage(0, 300, images.footer2, 1);
    std::string shown = ReplaceLineBreakCodes(text);
    int y = 308;
    std::size_t start = 0;
    while (start <= shown.size()) {
        const std::size_t end = shown.find('\n', start);
        const std::string line = shown.substr(start, end == std::string::npos ? std::string::npos : end - start);
        Text(20, y, line.c_str());
        y += 18;
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

}  // namespace

// Counts the enabled tabs before `tab`: with tabs 0, 2 and 3 enabled, tab 3 sits at 11 + 66*2 =
// 143.
int BagTabX(int tab) {
    int place = 0;
    for (int g = 0; g < tab && g < kBagTabs; ++g) place += item_bag.tab_enabled[g] != 0;
    return 11 + 66 * place;
}

void QueueItemBagImages() {
    // Each family fills one handle per cell, so back and genreMenu are indexed by tab and command
    // by command id.
    QueueLoadDivGraph(images.back, "dat\\vh_dat3\\item\\back.png", kBagTabs, 7, 1, 2, 360);
    QueueLoadDivGraph(images.genre_menu, "dat\\vh_dat3\\item\\genreMenu.png", 8, 2, 4, 64, 32);
    QueueLoadDivGraph(images.item_base, "dat\\vh_dat3\\item\\itemBase.png", 5, 1, 5, 218, 49);
    QueueLoadDivGraph(images.command, "dat\\vh_dat3\\item\\command.png", 10, 1, 10, 100, 38);
    struct Single {
        const char* file;
        int* slot;
    };
    const Single singles[] = {{"genreCsr.png", &images.genre_csr},     {"genreBase.png", &images.genre_base},
                              {"footer1.png", &images.footer1},        {"footer2.png", &images.footer2},
                              {"sorteCsr.png", &images.sort_csr},      {"pageCsr.png", &images.page_csr},
                              {"commandCsr.png", &images.command_csr}, {"selectBase.png", &images.select_base},
                              {"numBase.png", &images.num_base},       {"priceBase.png", &images.price_base},
                              {"sellBase.png", &images.sell_base},     {"buyBase.png", &images.buy_base}};
    // QueueMenuImage joins kFolder with each file name and queues the load into that field.
    for (const Single& s : singles) QueueMenuImage(kFolder, s.file, s.slot);
}

void FreeItemBagImages() {
    // Only the first handle of each family is passed, because FreeMenuImage deletes the whole
    // family through KitDeleteImageFamily.
    for (int* family : {images.back, images.genre_menu, images.item_base, images.command}) FreeMenuImage(family[0]);
    for (int* single : {&images.genre_csr, &images.genre_base, &images.footer1, &images.footer2, &images.sort_csr,
                        &images.page_csr, &images.command_csr, &images.select_base, &images.num_base,
                        &images.price_base, &images.sell_base, &images.buy_base})
        FreeMenuImage(*single);
    // Zeroing leaves every handle at 0, which FreeMenuImage treats as no image.
    std::memset(&images, 0, sizeof(images));
}

void DrawItemBagPage() {
    ItemBagState& b = item_bag;
    // An out-of-range tab is drawn as tab 0.
    const int tab = b.tab >= 0 && b.tab < kBagTabs ? b.tab : 0;
    KitDrawImageStretched(0, 0, 480, 360, images.back[tab], 0);
    KitDrawImageStretched(0, 0, 480, 55, images.genre_base, 1);
    for (int g = 0; g < kBagTabs; ++g) {
        if (!b.tab_enabled[g]) continue;
        KitDrawImage(BagTabX(g), 12, images.genre_menu[g], 1);
    }
    // The tab cursor eases a third of the way toward its tab's x each frame.
    b.tab_cursor_x += (static_cast<float>(BagTabX(tab)) - b.tab_cursor_x) / 3.0f;
    KitDrawImage(static_cast<int>(b.tab_cursor_x), 12, images.genre_csr, 1);
    for (int slot = 0; slot < kBagPageEntries; ++slot) {
        const int position = b.tab_top[tab] + slot;
        // Stops after position tab_count, so the back row is the last one drawn.
        if (position > b.tab_count[tab]) break;
        DrawEntry(position, slot);
    }
    DrawMoveAndPageMarks(tab);
    // The footer describes the open item if there is one, else the item under the cursor; the back
    // row gives 0 and no description.
    const std::uint16_t item = b.selected_item ? b.selected_item : EntryAt(b.tab_cursor[tab]);
    KitDrawImage(0, 300, images.footer1, 1);
    if (item) {
        if (tab == 4) DrawCardDetails(item);
        Text(20, 310, ReplaceLineBreakCodes(GetTableString(item, GetItemTable().description)).c_str());
    }
    if (b.selected_item) DrawSelectedWindow();
    // The quantity window shows only in step 0 of discard, sell or buy.
    if (b.selected_item && (b.sub_mode == kBagDiscard || b.sub_mode == kBagSelling || b.sub_mode == kBagBuying) &&
        b.step == 0)
        DrawQuantity();
    if (Selling() || Buying()) {
        KitDrawImage(330, 0, Selling() ? images.sell_base : images.buy_base, 1);
        char money[32];
        std::snprintf(money, sizeof(money), "%d円", player_state.money);
        DrawStringRight(470, GetFont14(0), money, 20, Black());
    }
    // The yes/no pair shows for the sort question or at step 2, the question step of a
    // transaction.
    if (b.sort_open || (b.selected_item && b.step == 2)) DrawYesNo(360, 140);
    DrawMessage(b.message);
}

// The item bag's transactions: the quantity entry, discarding, selling, buying, sorting a tab, and the
// shop list read from ItemBuyList%03d.csv. Run by the item bag's main state (see item_bag.h).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/action_input.h"
#include "app/sound.h"
#include "data/player_state.h"
#include "data/text_tables.h"
#include "menus/item_bag.h"

namespace {

// A card is unique: it is offered only while none is held, and it leaves the shop list once
// bought.
constexpr int kCardGenre = 4;
constexpr int kResultFrames = 91;
// Pauses between the quantity and the question; each step's counter is raised before it is
// compared, so the question appears on the 21st or 11th frame.
constexpr int kDiscardQuestionFrames = 21;
constexpr int kSellQuestionFrames = 11;

enum TransactionStep : std::int32_t {
    kQuantity = 0,
    kBeforeQuestion = 1,
    kQuestion = 2,
    kResult = 3,
    kCannotSell = 10,
};

const char* Name(int item) { return GetTableString(item, GetItemTable().name); }

}  // namespace

// Also clears the message, so no question or prompt outlives the selection.
void CloseBagSelection(int sound) {
    item_bag.selected_item = 0;
    item_bag.sub_mode = kBagCommands;
    item_bag.sort_open = 0;
    item_bag.message[0] = 0;
    if (sound) PlaySe(sound);
}

namespace {

// Callers pass 1, which puts the cursor on No by default.
void YesNo(int chosen) {
    item_bag.commands[0] = kBagCmdYes;
    item_bag.commands[1] = kBagCmdNo;
    item_bag.command_count = 2;
    item_bag.command_cursor = static_cast<std::int8_t>(chosen);
}

// Actions 3 and 0 both flip the cursor between 0 (Yes) and 1 (No), repeating every 8 frames.
bool MoveYesNo() {
    if (!BagRepeats(3, 8) && !BagRepeats(0, 8)) return false;
    item_bag.command_cursor = static_cast<std::int8_t>(1 - item_bag.command_cursor);
    PlaySe(2);
    return true;
}

// window_y starts at 360 so the selected window slides up; the quantity always starts at 1.
void StartQuantity(std::uint16_t item, std::uint8_t sub_mode, int max) {
    ItemBagState& b = item_bag;
    b.selected_item = item;
    b.sub_mode = sub_mode;
    b.step = kQuantity;
    b.step_frames = 0;
    b.quantity = 1;
    b.quantity_max = max;
    b.window_y = 360.0f;
}

// Actions 0 and 3 step by 1 and repeat every 8 frames; actions 2 and 1 step by 10 and repeat every
// 16. Only the first action that fires is applied.
bool EnterQuantity() {
    for (int action : {0, 3}) {
        if (BagRepeats(action, 8)) {
            item_bag.quantity = StepQuantity(item_bag.quantity, item_bag.quantity_max, action);
            PlaySe(2);
            return true;
        }
    }
    for (int action : {2, 1}) {
        if (BagRepeats(action, 16)) {
            item_bag.quantity = StepQuantity(item_bag.quantity, item_bag.quantity_max, action);
            PlaySe(2);
            return true;
        }
    }
    return false;
}

// Discard (sub_mode 2) and sell (8): quantity, a pause, the yes/no question, the result.
void RunDiscardOrSell() {
    ItemBagState& b = item_bag;
    const bool sell = b.sub_mode == kBagSelling;
    const std::uint16_t item = b.selected_item;
    char text[160];
    switch (b.step) {
    case kQuantity:
        // The prompt is rewritten every frame of this step, because the result step or a refusal
        // may have replaced it.
        std::snprintf(b.message, sizeof(b.message), "%s", sell ? "いくつ売りますか？\\nBボタンでキャンセル"
                                                               : "いくつ捨てますか？\\nBボタンでキャンセル");
        if (EnterQuantity()) return;
        // Action 5 goes on to the pause before the question; action 6 closes the selection with
        // sound 4.
        if (MenuPressed(5)) {
            b.step = kBeforeQuestion;
            b.step_frames = 0;
            PlaySe(3);
        } else if (MenuPressed(6)) {
            CloseBagSelection(4);
        }
        return;
    case kBeforeQuestion:
        if (++b.step_frames < (sell ? kSellQuestionFrames : kDiscardQuestionFrames)) return;
        b.step = kQuestion;
        YesNo(1);
        std::snprintf(b.message, sizeof(b.message),
                      sell ? "%sを%d個売りますが よろしいですか？" : "%sを%d個捨てますが よろしいですか？",
                      Name(item), b.quantity);
        return;
    case kQuestion:
        if (MoveYesNo()) return;
        // Only Yes (cursor 0) goes ahead; any other confirm, or a cancel, returns to the quantity
        // entry with the quantity kept.
        if (MenuPressed(5) && b.command_cursor == 0) {
            if (sell) {
                // AddMoney answers the sum before its cap: when the cap would keep part of the proceeds,
                // the money goes back and the sale is refused as a purchase is, nothing sold.
                const std::int32_t money_before = player_state.money;
                if (AddMoney(static_cast<std::int64_t>(ShopPrice(item) / 2) * b.quantity) != player_state.money) {
                    player_state.money = money_before;
                    CloseBagSelection(0);
                    SetBagMessage("これ以上持てません！", kResultFrames);
                    PlaySe(5);
                    return;
                }
            }
            // The items are removed only after the money check, so a refused sale keeps both the
            // items and the money.
            RemoveItem(b.quantity, item);
            std::snprintf(text, sizeof(text), sell ? "%sを%d個売りました。" : "%sを%d個捨てました。", Name(item),
                          b.quantity);
            std::snprintf(b.message, sizeof(b.message), "%s", text);
            b.step = kResult;
            b.step_frames = 0;
            PlaySe(3);
        } else if (MenuPressed(5) || MenuPressed(6)) {
            b.step = kQuantity;
            PlaySe(4);
        }
        return;
    case kResult:
        // The sale's result also ends on confirm; the discard's shows its full time.
        if (++b.step_frames >= kResultFrames || (sell && MenuPressed(5))) CloseBagSelection(0);
        return;
    case kCannotSell:
        if (MenuPressed(5) || MenuPressed(6)) CloseBagSelection(4);
        return;
    // Any other step closes the selection at once.
    default: CloseBagSelection(0); return;
    }
}

void RunBuy() {
    ItemBagState& b = item_bag;
    const std::uint16_t item = b.selected_item;
    if (b.step == kResult) {
        if (++b.step_frames >= kResultFrames || MenuPressed(5)) {
            // The list is rebuilt before closing, so a card just bought is already gone when the
            // list shows again.
            RebuildShopList();
            CloseBagSelection(0);
        }
        return;
    }
    std::snprintf(b.message, sizeof(b.message), "%s", "いくつ買いますか？\\nBボタンでキャンセル");
    if (EnterQuantity()) return;
    if (MenuPressed(6)) {
        CloseBagSelection(4);
        return;
    }
    if (!MenuPressed(5)) return;
    // The money goes only for what the bag took.
    if (AddItem(b.quantity, item) != 0) {
        CloseBagSelection(5);
        return;
    }
    const std::int64_t cost = static_cast<std::int64_t>(ShopPrice(item)) * b.quantity;
    // The cost is computed in 64 bits and the money is floored at 0.
    player_state.money = static_cast<std::int32_t>(std::max<std::int64_t>(player_state.money - cost, 0));
    // Clearing the card's flag is what makes RebuildShopList drop it.
    if (GetItemTable().genre[item] == kCardGenre) b.shop_flags[item] = 0;
    std::snprintf(b.message, sizeof(b.message), "%sを%d個買った！", Name(item), b.quantity);
    b.step = kResult;
    b.step_frames = 0;
    PlaySe(3);
}

void RunSort() {
    ItemBagState& b = item_bag;
    if (MoveYesNo()) return;
    if (MenuPressed(5) && b.command_cursor == 0) {
        RebuildItemList(b.tab);
        CloseBagSelection(3);
    } else if (MenuPressed(5) || MenuPressed(6)) {
        CloseBagSelection(4);
    }
}

}  // namespace

bool IsSoldInShop(int item) {
    if (item < 0 || item >= kShopListSize) return false;
    const int genre = GetItemTable().genre[item];
    if (genre == kCardGenre) return GetItemCount(item) == 0;
    return genre != 6 && genre != kNoGenre;
}

// Only ever sets flags to 1; ids that are not sold, or are 1024 or above, leave their flag
// untouched.
void ParseShopList(const char* text, long size) {
    long pos = 0;
    // Returns each line without its ending, whether that is "\r\n", "\n" or a lone "\r"; returns
    // false once the text is used up.
    auto next_line = [&](long* start, long* len) {
        if (pos >= size) return false;
        *start = pos;
        while (pos < size && text[pos] != '\n' && text[pos] != '\r') ++pos;
        *len = pos - *start;
        if (pos < size && text[pos] == '\r') ++pos;
        if (pos < size && text[pos] == '\n') ++pos;
        return true;
    };
    long start = 0, len = 0;
    if (!next_line(&start, &len)) return;  // the header
    // Blank lines are skipped without counting, so up to 1024 non-blank rows are read.
    for (int rows = 0; rows < kShopListSize && next_line(&start, &len);) {
        if (len == 0) continue;
        ++rows;
        // An id of digits and a comma; anything else costs only this row.
        long i = 0;
        unsigned long id = 0;
        while (i < len && i < 8 && text[start + i] >= '0' && text[start + i] <= '9') id = id * 10 + (text[start + i++] - '0');
        if (i == 0 || i >= len || text[start + i] != ',') continue;
        if (id < kShopListSize && IsSoldInShop(static_cast<int>(id))) item_bag.shop_flags[id] = 1;
    }
}

void RebuildShopList() {
    ItemBagState& b = item_bag;
    int n = 0;
    std::memset(b.shop_list, 0, sizeof(b.shop_list));
    // The list is built in ascending id order from the flags.
    for (int id = 0; id < kShopListSize; ++id)
        if (b.shop_flags[id]) b.shop_list[n++] = static_cast<std::uint16_t>(id);
    // Compared against the old count before it is overwritten.
    const bool shorter = n < b.tab_count[0];  // a card bought goes off the list
    b.tab_count[0] = n;
    // The clamp goes up to n, so the cursor may stay on the back row.
    b.tab_cursor[0] = std::clamp(b.tab_cursor[0], 0, n);
    if (shorter) ShowMostOfBagTab(0);
}

int ShopPrice(int item) {
    if (item < 0 || item >= kShopListSize) return 0;
    // A negative table price becomes 0.
    return std::max(GetItemTable().price[item], 0);
}

int BuyMaximum(int item) {
    const int price = ShopPrice(item);
    // With money 1000 and price 300 the player can afford 3, but 254 held lowers the maximum to 1.
    const std::int64_t afford = price < 1 ? 255 : player_state.money / price;
    return static_cast<int>(std::min<std::int64_t>(afford, 255 - GetItemCount(item)));
}

int StepQuantity(int quantity, int max, int action) {
    switch (action) {
    case 0: return quantity <= 1 ? max : quantity - 1;        // Down
    case 3: return quantity >= max ? 1 : quantity + 1;        // Up
    // Both ends wrap. With max 25, Right takes 20 to 25 and 25 to 1; Left takes 1 to 25 and 8 to
    // 1.
    case 2: return quantity >= max ? 1 : std::min(quantity + 10, max);  // Right
    case 1: return quantity <= 1 ? max : std::max(quantity - 10, 1);    // Left
    default: return quantity;
    }
}

void StartSell(std::uint16_t item) {
    ItemBagState& b = item_bag;
    // An item whose flag_d is 0, or whose price is 0, opens step 10: only the message shows, and a
    // key closes it.
    if (!GetItemTable().flag_d[item] || ShopPrice(item) == 0) {
        StartQuantity(item, kBagSelling, 1);
        b.step = kCannotSell;
        std::snprintf(b.message, sizeof(b.message), "%s", "この道具は売ることが出来ません！");
        return;
    }
    StartQuantity(item, kBagSelling, GetItemCount(item));
    PlaySe(3);
}

void StartBuy(std::uint16_t item) {
    const int max = BuyMaximum(item);
    // A full stack is checked before the money, so at 255 held the "can't carry" message wins over
    // "not enough money".
    if (GetItemCount(item) >= 255) {
        SetBagMessage("これ以上持てません！", kResultFrames);
        PlaySe(5);
        return;
    }
    if (max <= 0) {
        SetBagMessage("お金が足りません！", kResultFrames);
        PlaySe(5);
        return;
    }
    // Cards are bought one at a time.
    StartQuantity(item, kBagBuying, GetItemTable().genre[item] == kCardGenre ? 1 : max);
    PlaySe(3);
}

void RunBagTransaction() {
    // An open sort question takes precedence over whatever sub_mode holds.
    if (item_bag.sort_open) RunSort();
    else if (item_bag.sub_mode == kBagBuying) RunBuy();
    else RunDiscardOrSell();
}

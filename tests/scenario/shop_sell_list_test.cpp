// The village shop's sell list through the real main loop over the sample data, from a game saved in the
// village: the player walks to the counter, buys nothing but scrolls the shop's list down to its way back,
// leaves it and sells. The sell list shows the items held, not the rows below them that the shop's
// scrolled page would point at; a healing tab scrolled down and then sold from shows as much of itself
// as the page holds. What is checked is what the page drew. Screenshots go to test-output/scenario.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/talk_window.h"
#include "data/player_state.h"
#include "data/text_tables.h"
#include "field/field_services.h"
#include "field/player.h"
#include "kit/test.h"
#include "menus/item_bag.h"
#include "tests/scenario/game_run_fixture.h"

namespace {

using scenario::FieldGameRun;

constexpr int kMap = 1, kToolTab = 0, kHealTab = 1;
constexpr int kOldMap = 14;  // with a new game's charm, two items on the first tab
constexpr int kShopKeeperX = 20, kShopKeeperY = 6;

// Twelve healing items, one of each: their tab runs to a seventh row.
std::vector<int> HealingItems() {
    std::vector<int> out;
    for (int id = 1; id < 1024 && out.size() < 12; ++id)
        if (GetItemGenre(static_cast<std::uint16_t>(id)) == kHealTab && GetItemTable().price[id] > 1) out.push_back(id);
    return out;
}

class ShopSellListRun : public FieldGameRun {
protected:
    void SetUp() override {
        record_ = KitRecordMode::Record;
        FieldGameRun::SetUp();
        item_bag_images = ItemBagImages{};
    }
    bool BagOpen(int mode) {
        return RunUntil([mode] {
            return scene_id == SceneItemBag && item_bag.frame.state == kMenuMain && item_bag.mode == mode;
        }, 300);
    }
    // The texts of the list's entries the last frame drew.
    static std::vector<std::string> DrawnTexts() {
        std::vector<std::string> texts;
        for (const KitDrawRecord& r : KitRecorderTake())
            if (r.op == KitOp::Text) texts.push_back(r.text);
        return texts;
    }
    static bool Drawn(const std::vector<std::string>& texts, const std::string& text) {
        for (const std::string& t : texts)
            if (t == text) return true;
        return false;
    }
    static std::string Name(int item) { return GetTableString(item, GetItemTable().name); }
    static int InTab(int tab, int position) { return player_state.item_list[GenreFirst(tab) + position]; }
    // The item at the cursor sold, one of one.
    void SellAtCursor() {
        Tap(kKeyZ);
        ASSERT_EQ(item_bag.sub_mode, kBagSelling);
        Tap(kKeyZ);  // one
        ASSERT_TRUE(RunUntil([] { return item_bag.step == 2; }, 40));
        Tap(kKeyUp);  // yes
        Tap(kKeyZ);
        Tap(kKeyZ);  // the thanks read
        ASSERT_TRUE(RunUntil([] { return item_bag.selected_item == 0; }, 120));
        Frame();
    }
};

TEST_F(ShopSellListRun, TheSellListAfterAScrolledShopListAndATabSoldDownShowWhatIsHeld) {
    const std::vector<int> healing = HealingItems();
    ASSERT_EQ(healing.size(), 12u);
    ContinueSavedAt(kMap, 17, 10, [&healing] {
        FillParty(1, 10);
        AddItem(1, kOldMap);
        for (int item : healing) AddItem(1, item);
    });
    ASSERT_EQ(loaded_map_id, kMap);
    KitSeedRandom(7);  // the townspeople walk the same way on every run

    // To the counter, and the shop keeper: buy.
    WalkTo(kKeyUp, 17, kShopKeeperY);
    WalkTo(kKeyRight, kShopKeeperX - 1, kShopKeeperY);
    Frame({kKeyRight});  // a short press turns towards the counter
    for (int i = 0; i < 8; ++i) Frame();
    Tap(kKeyZ);
    ReadToQuestion();
    Tap(kKeyZ);  // buy
    ASSERT_TRUE(BagOpen(kBagBuy));
    // Down the shop's list to its way back: the page moves down a row.
    const int ways_back = item_bag.tab_count[0];
    ASSERT_EQ(ways_back, 8) << "the village shop's list reaches a fifth row";
    for (int i = 0; i < 6 && item_bag.tab_cursor[0] != ways_back; ++i) Tap(kKeyDown);
    ASSERT_EQ(item_bag.tab_cursor[0], ways_back);
    ASSERT_EQ(item_bag.tab_top[0], 2) << "the page shows from the second row";
    Tap(kKeyX);

    // Sell: the first tab lists its two items and the way back on the page's first row.
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneField; }, 200));
    ReadToQuestion();
    Tap(kKeyDown);
    Tap(kKeyZ);  // sell
    ASSERT_TRUE(BagOpen(kBagSell));
    ASSERT_EQ(item_bag.tab, kToolTab);
    ASSERT_EQ(item_bag.tab_count[kToolTab], 2);
    for (int i = 0; i < 20; ++i) Frame();
    std::vector<std::string> texts = DrawnTexts();
    Shot("70_shop_sell_list");
    for (int p = 0; p < 2; ++p) EXPECT_TRUE(Drawn(texts, Name(InTab(kToolTab, p)))) << "position " << p;
    EXPECT_TRUE(Drawn(texts, "戻る"));

    // The healing tab: up to its way back on the seventh row (the page from the fourth), two up to the
    // fifth row, and the item there sold. Eleven items are left, the way back on the sixth row; the cursor
    // on the fifth may stand as low as the page's fourth row, so the page comes down to start at the
    // second row and shows positions 2 to 11, all five rows.
    Tap(kKeyD);
    ASSERT_EQ(item_bag.tab, kHealTab);
    Tap(kKeyUp);
    ASSERT_EQ(item_bag.tab_cursor[kHealTab], 12);
    Tap(kKeyUp);
    Tap(kKeyUp);
    ASSERT_EQ(item_bag.tab_cursor[kHealTab], 8);
    ASSERT_EQ(item_bag.tab_top[kHealTab], 6) << "the page shows from the fourth row";
    SellAtCursor();
    ASSERT_EQ(item_bag.tab_count[kHealTab], 11);
    texts = DrawnTexts();
    Shot("71_shop_sell_tab_sold_down");
    for (int p = 0; p < 2; ++p) EXPECT_FALSE(Drawn(texts, Name(InTab(kHealTab, p)))) << "position " << p;
    for (int p = 2; p < 11; ++p) EXPECT_TRUE(Drawn(texts, Name(InTab(kHealTab, p)))) << "position " << p;
    EXPECT_TRUE(Drawn(texts, "戻る"));
}

}  // namespace

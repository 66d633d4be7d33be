// The item bag and the shop: buying limits and money, selling, the quantity keys, the shop list file,
// the modes' tabs and confirm rules, the uses of items, discarding, sorting and moving in a tab, and the
// page as the recorder sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "data/player_state.h"
#include "data/text_tables.h"
#include "field/player.h"
#include "field/world_map.h"
#include "menus/item_bag.h"
#include "menus/reincarnation.h"
#include "menus/menu_services.h"
#include "tests/menus/menu_fixture.h"

namespace {

using namespace menu_test;

std::string ItemName(int item) { return GetTableString(item, GetItemTable().name); }

// Sets an item's price in the loaded table for one test and puts the sample's back afterwards.
class PriceOverride {
public:
    PriceOverride(int item, int price) : item_(item), old_(Table().price[item]) { Table().price[item] = price; }
    ~PriceOverride() { Table().price[item_] = old_; }

private:
    static ItemTable& Table() { return const_cast<ItemTable&>(GetItemTable()); }
    int item_, old_;
};

class BagTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        SetParty({{1, 30, 10}, {2, 30}});
        field_player = FieldPlayer{};
        bag_item_in_use = 0;
        reincarnation.seal_item = reincarnation.inherit_item = 0;
    }
    // Opens the bag on `tab` and runs it to its main state.
    void OpenBag(int mode, int tab = 0, int return_scene = SceneField, int shop = 0) {
        item_bag.tab = static_cast<std::int8_t>(tab);
        OpenItemBag(static_cast<std::uint8_t>(return_scene), mode, shop);
        scene_id = SceneItemBag;
        for (int i = 0; i < 60 && item_bag.frame.state != kMenuMain; ++i) Frame();
        ASSERT_EQ(item_bag.frame.state, kMenuMain);
    }
    // Puts the cursor on `item` of the current tab (the bag's list or the shop list).
    void Point(int item) {
        for (int p = 0; p < item_bag.tab_count[item_bag.tab]; ++p) {
            const int at = item_bag.mode == kBagBuy ? item_bag.shop_list[p]
                                                    : player_state.item_list[GenreFirst(item_bag.tab) + p];
            if (at == item) {
                item_bag.tab_cursor[item_bag.tab] = p;
                return;
            }
        }
        FAIL() << "item " << item << " not in tab " << int(item_bag.tab);
    }
    // Frames until the bag has left (scene_id no longer 17), at most max; the menus it opens do not run.
    void RunUntilBagLeft(int max = 40) {
        for (int n = 0; n < max && scene_id == SceneItemBag; ++n) {
            Input({});
            ItemBagScene();
            EndFrame();
        }
    }
    std::vector<int> Tab(int genre) {
        std::vector<int> items;
        for (int p = GenreFirst(genre); p < GenreLast(genre) && player_state.item_list[p]; ++p)
            items.push_back(player_state.item_list[p]);
        return items;
    }
    // Frames a message stays up: counted until it clears.
    int MessageFrames(int max = 200) {
        int n = 0;
        while (item_bag.message[0] && n < max) {
            Frame();
            ++n;
        }
        return n;
    }
};

TEST_F(BagTest, BuyMaximumFromMoneyPriceAndRoom) {
    struct Row {
        const char* what;
        int money, price, held, expected;
    } rows[] = {
        {"1,000 at 300", 1000, 300, 0, 3},
        {"254 held leaves room for 1", 1000, 300, 254, 1},
        {"free: 255 less what is held", 0, 0, 10, 245},
        {"a negative price counts as free", 0, -50, 0, 255},
        {"no money", 299, 300, 0, 0},
        {"255 held", 100000, 1, 255, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        NewGameState();
        PriceOverride price(71, r.price);
        player_state.money = r.money;
        if (r.held) AddItem(r.held, 71);
        EXPECT_EQ(BuyMaximum(71), r.expected);
    }
}

TEST(BagRules, QuantityKeys) {
    struct Row {
        const char* what;
        int quantity, max, action, expected;
    } rows[] = {
        {"Down at 1 wraps to M", 1, 30, 0, 30},   {"Down", 5, 30, 0, 4},
        {"Up at M wraps to 1", 30, 30, 3, 1},     {"Up", 5, 30, 3, 6},
        {"Right +10", 5, 30, 2, 15},              {"Right capped at M", 25, 30, 2, 30},
        {"Right at M wraps to 1", 30, 30, 2, 1},  {"Left -10", 25, 30, 1, 15},
        {"Left floored at 1", 5, 30, 1, 1},       {"Left at 1 wraps to M", 1, 30, 1, 30},
    };
    for (const Row& r : rows) EXPECT_EQ(StepQuantity(r.quantity, r.max, r.action), r.expected) << r.what;
}

TEST_F(BagTest, ShopListFilesAsATable) {
    AddItem(1, 466);  // a card held
    struct Row {
        const char* what;
        std::string text;
        std::vector<int> listed;
    } rows[] = {
        {"the header is skipped", "71,header\r\n72,a\r\n", {72}},
        {"a held card is not listed, one not held is", "ID\r\n466,x\r\n394,x\r\n", {394}},
        {"genre 6 and no genre never", "ID\r\n579,x\r\n300,x\r\n1023,x\r\n79,x\r\n", {79}},
        {"ids of 1024 or more skipped", "ID\r\n1024,x\r\n65607,x\r\n71,x\r\n", {71}},
        {"a row without a comma or with letters costs only itself", "ID\r\n72\r\nab,1\r\n71x,1\r\n73,x\r\n", {73}},
        {"LF line ends read the same", "ID\n71,x\n72,x", {71, 72}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        std::memset(item_bag.shop_flags, 0, sizeof(item_bag.shop_flags));
        ParseShopList(r.text.data(), static_cast<long>(r.text.size()));
        RebuildShopList();
        EXPECT_EQ(std::vector<int>(item_bag.shop_list, item_bag.shop_list + item_bag.tab_count[0]), r.listed);
    }
    // More than 1024 rows: only the first 1024 are read (row 1025 names an item sold).
    std::string many = "ID\r\n";
    for (int i = 0; i < 1024; ++i) many += "300,x\r\n";
    many += "71,x\r\n";
    std::memset(item_bag.shop_flags, 0, sizeof(item_bag.shop_flags));
    ParseShopList(many.data(), static_cast<long>(many.size()));
    EXPECT_EQ(item_bag.shop_flags[71], 0);
    // The sample shop through the scene, and a shop list that does not exist.
    OpenBag(kBagBuy);
    EXPECT_EQ(std::vector<int>(item_bag.shop_list, item_bag.shop_list + item_bag.tab_count[0]),
              (std::vector<int>{71, 72, 79, 130, 394, 531}));
    Press(kCancel);
    RunUntilBagLeft();
    OpenBag(kBagBuy, 0, SceneField, 7);
    EXPECT_EQ(item_bag.tab_count[0], 0);
}

TEST_F(BagTest, BuyingTakesMoneyOnlyForWhatTheBagTookAndACardOnceOnly) {
    player_state.money = 100000;
    const int card_price = GetItemTable().price[394];
    OpenBag(kBagBuy);
    Point(394);
    Press(kConfirm);
    ASSERT_EQ(item_bag.sub_mode, kBagBuying);
    EXPECT_EQ(item_bag.quantity_max, 1) << "a card is bought one at a time";
    Press(kConfirm);
    EXPECT_EQ(GetItemCount(394), 1);
    EXPECT_EQ(int{player_state.money}, 100000 - card_price);
    EXPECT_EQ(item_bag.message, ItemName(394) + "を1個買った！");
    Press(kConfirm);  // the result ends on confirm and the list is rebuilt without the card
    EXPECT_EQ(item_bag.selected_item, 0);
    EXPECT_EQ(std::vector<int>(item_bag.shop_list, item_bag.shop_list + item_bag.tab_count[0]),
              (std::vector<int>{71, 72, 79, 130, 466, 531}));
    // Three of 72 at 300 with 1,000: at most 3; Up from 1 twice.
    PriceOverride price(72, 300);
    player_state.money = 1000;
    Point(72);
    Press(kConfirm);
    EXPECT_EQ(item_bag.quantity_max, 3);
    Press(kUp);
    Press(kUp);
    Press(kConfirm);
    EXPECT_EQ(GetItemCount(72), 3);
    EXPECT_EQ(int{player_state.money}, 100);
}

TEST_F(BagTest, BuyRefusalsShowTheirMessageFor91Frames) {
    struct Row {
        const char* what;
        int money, held;
        const char* message;
    } rows[] = {{"no money", 10, 0, "お金が足りません！"}, {"255 held", 100000, 255, "これ以上持てません！"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        NewGameState();
        player_state.money = r.money;
        if (r.held) AddItem(r.held, 72);
        OpenBag(kBagBuy);
        Point(72);
        TakeSounds();
        Frame({kConfirm});
        EXPECT_EQ(item_bag.message, std::string(r.message));
        EXPECT_EQ(TakeSounds(), (std::vector<int>{5}));
        EXPECT_EQ(MessageFrames(), 91);
        EXPECT_EQ(int{player_state.money}, r.money);
        EXPECT_EQ(GetItemCount(72), r.held);
        Press(kCancel);
        RunUntilBagLeft();
    }
}

TEST_F(BagTest, SellingThreeAt99Gives147AndAnUnpricedItemIsNotSold) {
    PriceOverride price(72, 99);
    AddItem(5, 72);
    AddItem(2, 26);  // price 0 in the sample
    const int charms = GetItemCount(26);
    player_state.money = 1000;
    OpenBag(kBagSell, 1);
    Point(72);
    Press(kConfirm);
    ASSERT_EQ(item_bag.sub_mode, kBagSelling);
    EXPECT_EQ(item_bag.message, std::string("いくつ売りますか？\\nBボタンでキャンセル"));
    Press(kUp);
    Press(kUp);
    EXPECT_EQ(item_bag.quantity, 3);
    Frame({kConfirm});
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(item_bag.step, 1) << "the question comes 11 frames after the quantity";
    Frame();
    EXPECT_EQ(item_bag.message, ItemName(72) + "を3個売りますが よろしいですか？");
    EXPECT_EQ(item_bag.command_cursor, 1) << "no is chosen";
    Press(kUp);
    Press(kConfirm);
    EXPECT_EQ(int{player_state.money}, 1000 + 147);
    EXPECT_EQ(GetItemCount(72), 2);
    EXPECT_EQ(item_bag.message, ItemName(72) + "を3個売りました。");
    for (int i = 0; i < 100 && item_bag.selected_item; ++i) Frame();
    // Price 0: refused until a key, nothing sold.
    item_bag.tab = 0;
    Frame();
    Point(26);
    Press(kConfirm);
    EXPECT_EQ(item_bag.message, std::string("この道具は売ることが出来ません！"));
    Press(kConfirm);
    EXPECT_EQ(item_bag.selected_item, 0);
    EXPECT_EQ(GetItemCount(26), charms);
    EXPECT_EQ(int{player_state.money}, 1147);
}

// Money stops at 9,999,999: a sale whose proceeds would pass it is refused as a purchase is, and
// the items stay in the bag. One that lands exactly on the cap goes through.
TEST_F(BagTest, ASaleThatWouldPassTheMoneyCapIsRefused) {
    struct Row {
        const char* what;
        int money, price, quantity;
        bool sold;
    } rows[] = {
        {"1,000 at 9,999,998", 9999998, 2000, 1, false},
        {"3 x 49 with 146 to spare", 9999999 - 146, 99, 3, false},
        {"3 x 49 with 147 to spare", 9999999 - 147, 99, 3, true},
        {"at the cap", 9999999, 2, 1, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        NewGameState();
        PriceOverride price(72, r.price);
        AddItem(5, 72);
        player_state.money = r.money;
        OpenBag(kBagSell, 1);
        Point(72);
        Press(kConfirm);
        ASSERT_EQ(item_bag.sub_mode, kBagSelling);
        for (int i = 1; i < r.quantity; ++i) Press(kUp);
        Frame({kConfirm});
        for (int i = 0; i < 11; ++i) Frame();
        Press(kUp);  // yes
        TakeSounds();
        Frame({kConfirm});
        const int proceeds = r.price / 2 * r.quantity;
        if (r.sold) {
            EXPECT_EQ(int{player_state.money}, r.money + proceeds);
            EXPECT_EQ(GetItemCount(72), 5 - r.quantity);
            EXPECT_EQ(TakeSounds(), (std::vector<int>{3}));
        } else {
            EXPECT_EQ(int{player_state.money}, r.money);
            EXPECT_EQ(GetItemCount(72), 5);
            EXPECT_EQ(item_bag.message, std::string("これ以上持てません！"));
            EXPECT_EQ(TakeSounds(), (std::vector<int>{5}));
            EXPECT_EQ(MessageFrames(), 91);
            EXPECT_EQ(item_bag.selected_item, 0);
        }
        for (int i = 0; i < 100 && item_bag.selected_item; ++i) Frame();
        Press(kCancel);
        RunUntilBagLeft();
    }
}

TEST_F(BagTest, ModesChooseTabsAndWhatConfirmDoes) {
    AddItem(3, 72);
    AddItem(1, 92);   // no flag A
    AddItem(1, 520);
    AddItem(1, 130);
    AddItem(1, 30);   // reincarnation column 1
    AddItem(1, 31);   // reincarnation column 2
    // Battle: tabs 1 and 5 only; the level item is refused.
    OpenBag(kBagBattle, 0, SceneBattle);
    EXPECT_EQ(std::vector<int>(item_bag.tab_enabled, item_bag.tab_enabled + 7), (std::vector<int>{0, 1, 0, 0, 0, 1, 0}));
    EXPECT_EQ(item_bag.tab, 1);
    Point(92);
    TakeSounds();
    Press(kConfirm);
    EXPECT_EQ(TakeSounds(), (std::vector<int>{5}));
    EXPECT_EQ(item_bag.selected_item, 0);
    Point(72);
    Press(kConfirm);
    EXPECT_EQ(item_bag.selected_item, 72);
    EXPECT_EQ(std::vector<int>(item_bag.commands, item_bag.commands + item_bag.command_count),
              (std::vector<int>{kBagCmdUse, kBagCmdBack}));
    Press(kCancel);
    Press(kCancel);
    RunUntilBagLeft();
    EXPECT_EQ(scene_id, SceneBattle);
    // Reincarnation pickers: only their own column.
    struct Pick {
        int mode, refused, taken;
        std::uint16_t ReincarnationSetup::*field;
    } picks[] = {{kBagSealItem, 31, 30, &ReincarnationSetup::seal_item},
                 {kBagInheritItem, 30, 31, &ReincarnationSetup::inherit_item}};
    for (const Pick& p : picks) {
        SCOPED_TRACE(p.mode);
        reincarnation.seal_item = reincarnation.inherit_item = 0;
        OpenBag(p.mode, 0, SceneReincarnation);
        Point(p.refused);
        TakeSounds();
        Press(kConfirm);
        EXPECT_EQ(TakeSounds(), (std::vector<int>{5}));
        EXPECT_EQ(item_bag.frame.state, kMenuMain);
        Point(p.taken);
        Press(kConfirm);
        EXPECT_EQ(reincarnation.*p.field, p.taken);
        RunUntilBagLeft();
        EXPECT_EQ(scene_id, SceneReincarnation);
    }
    // The accessory chooser: the doll menu's item and the box's accessory.
    OpenBag(kBagAccessory, 0, SceneDollMenu);
    EXPECT_EQ(item_bag.tab, 2) << "the first enabled tab from the current one";
    Point(130);
    Press(kConfirm);
    EXPECT_EQ(doll_menu.item, 130);
    EXPECT_EQ(doll_box.chosen_accessory, 130);
    RunUntilBagLeft();
    EXPECT_EQ(scene_id, SceneDollMenu);
    // Confirm on the empty position after the last item leaves.
    OpenBag(kBagField, 1);
    item_bag.tab_cursor[1] = item_bag.tab_count[1];
    Press(kConfirm);
    EXPECT_EQ(item_bag.frame.state, kMenuFadeOut);
    EXPECT_EQ(item_bag.frame.return_scene, SceneField);
}

TEST_F(BagTest, UsesAsATable) {
    struct Row {
        const char* what;
        int item, mode, repel, boat;
        int scene;           // after the use (17: still in the bag)
        int kind;            // the doll menu's kind when scene 12
        const char* message; // the bag's message, "" none
    } rows[] = {
        {"a card teaches through the doll menu", 394, kBagField, 0, 0, SceneDollMenu, kDollMenuLearnCard, ""},
        {"a repel while one runs", 10, kBagField, 50, 0, SceneItemBag, -1, "の効果が残っている！"},
        {"a repel", 11, kBagField, 0, 0, SceneField, -1, ""},
        {"a healing item on the field", 71, kBagField, 0, 0, SceneDollMenu, kDollMenuUseItem, ""},
        {"a healing item in battle", 71, kBagBattle, 0, 0, SceneDollMenu, kDollMenuBattleItem, ""},
        {"a battle item", 520, kBagBattle, 0, 0, SceneBattle, -1, ""},
        {"the world map to look", 579, kBagField, 0, 0, SceneWorldMap, -1, ""},
        {"the world map to travel", 585, kBagField, 0, 0, SceneWorldMap, -1, ""},
        {"the shoes where the field says no", 581, kBagField, 0, 1, SceneItemBag, -1, "今は使えない！"},
        {"the boat whistle where the field says no", 584, kBagField, 0, 1, SceneItemBag, -1, "今は使えない！"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        NewGameState();
        SetParty({{1, 30, 10}, {2, 30}});
        AddItem(1, r.item);
        field_player = FieldPlayer{};
        field_player.repel_steps = r.repel;
        field_player.mode = r.boat ? kModeBoat : kModeWalk;
        pause_close_requested = 0;
        worldmap_travel = 9;
        doll_menu.kind = 255;
        const int genre = GetItemGenre(static_cast<std::uint16_t>(r.item));
        OpenBag(r.mode, genre, r.mode == kBagBattle ? SceneBattle : SceneField);
        Point(r.item);
        Press(kConfirm);
        ASSERT_EQ(item_bag.commands[0], kBagCmdUse);
        Frame({kConfirm});
        Input({});
        ItemBagScene();  // the use runs on the next frame
        EndFrame();
        if (r.scene != SceneItemBag) RunUntilBagLeft();
        EXPECT_EQ(scene_id, r.scene);
        EXPECT_EQ(bag_item_in_use, r.item);
        EXPECT_EQ(GetItemCount(r.item), 1) << "the bag itself uses up nothing";
        if (r.scene == SceneDollMenu) {
            EXPECT_EQ(doll_menu.kind, r.kind);
            EXPECT_EQ(doll_menu.item, r.item);
            EXPECT_EQ(doll_menu.return_scene, SceneItemBag);
            PartyDoll* first = r.mode == kBagBattle ? &battle_sides[0].slots[0].party_doll : GetPartyDoll(0);
            EXPECT_EQ(menu_party[0], first);
        }
        if (r.kind == kDollMenuLearnCard) {
            EXPECT_EQ(doll_menu.card_skill, GetItemTable().item_value[r.item]);
        }
        if (r.item == 11) {
            EXPECT_EQ(field_player.item_used, 1);
            EXPECT_EQ(field_player.used_item, 11);
            EXPECT_EQ(pause_close_requested, 1);
        }
        if (r.scene == SceneWorldMap) {
            EXPECT_EQ(worldmap_return_scene, SceneItemBag);
            EXPECT_EQ(worldmap_travel, r.item == 585 ? 1 : 0);
        }
        if (r.message[0]) {
            EXPECT_NE(std::string(item_bag.message).find(r.message), std::string::npos) << item_bag.message;
            EXPECT_EQ(MessageFrames(), 61);
            EXPECT_EQ(field_player.item_used, 0);
            Press(kCancel);
            RunUntilBagLeft();
        }
    }
}

TEST_F(BagTest, DiscardSortAndMoveInATab) {
    for (int item : {73, 71, 75, 72}) AddItem(2, item);
    OpenBag(kBagField, 1);
    ASSERT_EQ(Tab(1), (std::vector<int>{73, 71, 75, 72}));
    // Discard both of 71: the list closes up.
    Point(71);
    Press(kConfirm);
    EXPECT_EQ(std::vector<int>(item_bag.commands, item_bag.commands + item_bag.command_count),
              (std::vector<int>{kBagCmdUse, kBagCmdDiscard, kBagCmdBack}));
    Press(kDown);
    Press(kConfirm);
    ASSERT_EQ(item_bag.sub_mode, kBagDiscard);
    EXPECT_EQ(item_bag.quantity_max, 2);
    Press(kDown);  // 1 -> M
    Frame({kConfirm});
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(item_bag.step, 1) << "the question comes 21 frames after the quantity";
    Frame();
    EXPECT_EQ(item_bag.message, ItemName(71) + "を2個捨てますが よろしいですか？");
    Press(kUp);
    Press(kConfirm);
    EXPECT_EQ(item_bag.message, ItemName(71) + "を2個捨てました。");
    EXPECT_EQ(Tab(1), (std::vector<int>{73, 75, 72}));
    for (int i = 0; i < 100 && item_bag.selected_item; ++i) Frame();
    // Move 73 (from above) before 72: it lands before it and the cursor follows it up.
    Point(73);
    Press(kPick);
    EXPECT_EQ(item_bag.moving_item, GenreFirst(1));
    Point(72);
    Press(kConfirm);
    EXPECT_EQ(Tab(1), (std::vector<int>{75, 73, 72}));
    EXPECT_EQ(item_bag.tab_cursor[1], 1);
    // Move 72 (from below) before 75: the cursor stays.
    Point(72);
    Press(kPick);
    Point(75);
    Press(kPick);
    EXPECT_EQ(Tab(1), (std::vector<int>{72, 75, 73}));
    EXPECT_EQ(item_bag.tab_cursor[1], 0);
    // Sort: id order.
    Press(kKeyLeftShift);
    ASSERT_EQ(item_bag.sort_open, 1);
    EXPECT_EQ(item_bag.message, std::string("「回復」を自動的に並び替えますか？"));
    Press(kConfirm);
    EXPECT_EQ(Tab(1), (std::vector<int>{72, 73, 75}));
    // The card tab refuses both.
    AddItem(1, 394);
    item_bag.tab = 4;
    Frame();
    TakeSounds();
    Press(kKeyLeftShift);
    Press(kPick);
    EXPECT_EQ(TakeSounds(), (std::vector<int>{5, 5}));
    EXPECT_EQ(item_bag.sort_open, 0);
    EXPECT_EQ(item_bag.moving_item, 0);
}

// The page through the draw recorder: each test reads the handles of the bag's own images.
class BagPageTest : public BagTest {
protected:
    static const KitDrawRecord* TextDraw(const std::vector<KitDrawRecord>& draws, const std::string& text) {
        for (const KitDrawRecord& r : draws)
            if (r.op == KitOp::Text && r.text == text) return &r;
        return nullptr;
    }
    // The first n item ids of a genre in the sample table.
    static std::vector<int> ItemsOfGenre(int genre, int n) {
        std::vector<int> out;
        for (int id = 1; id < 1024 && static_cast<int>(out.size()) < n; ++id)
            if (GetItemGenre(static_cast<std::uint16_t>(id)) == genre) out.push_back(id);
        return out;
    }
};

TEST_F(BagPageTest, TheModesTabsStandSideBySideClearOfTheMoneyBoxAndTheCursorEasesByThirds) {
    // The tabs a mode offers stand side by side from x 11, 66 pixels apart; in the shop the money box
    // at the header's right covers none of them.
    const ItemBagImages& im = item_bag_images;
    struct Row {
        int mode, return_scene;
        std::vector<int> tabs;  // in the order they stand
    } rows[] = {{kBagField, SceneField, {0, 1, 2, 3, 4, 5, 6}},
                {kBagSell, SceneField, {0, 1, 2, 5}},
                {kBagBuy, SceneField, {0}},
                {kBagBattle, SceneBattle, {1, 5}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mode);
        OpenBag(r.mode, r.tabs.back(), r.return_scene);
        const std::vector<KitDrawRecord> draws = PageDraws();
        const auto money = Of(draws, r.mode == kBagSell ? im.sell_base : im.buy_base);
        for (int g = 0; g < kBagTabs; ++g) {
            const auto cells = Of(draws, im.genre_menu[g]);
            const auto at = std::find(r.tabs.begin(), r.tabs.end(), g);
            ASSERT_EQ(cells.size(), at == r.tabs.end() ? 0u : 1u) << "tab " << g;
            if (cells.empty()) continue;
            EXPECT_EQ(cells[0]->args[0], 11 + 66 * (at - r.tabs.begin())) << "tab " << g;
            EXPECT_EQ(cells[0]->args[1], 12);
            if (!money.empty()) {
                EXPECT_LE(cells[0]->args[0] + 64, money[0]->args[0]) << "tab " << g << " under the money";
            }
        }
        ASSERT_EQ(Of(draws, im.genre_csr).size(), 1u);
        EXPECT_EQ(Of(draws, im.genre_csr)[0]->args[0], 11 + 66 * (static_cast<int>(r.tabs.size()) - 1))
            << "the cursor on the tab the bag opened on";
        Press(kCancel);
        RunUntilBagLeft();
    }

    OpenBag(kBagBattle, 1, SceneBattle);
    std::vector<KitDrawRecord> draws = PageDraws();
    EXPECT_EQ(Of(draws, im.back[1]).size(), 1u) << "the genre's own background";
    // The next tab: the cursor slides from x 11 toward 77 by a third of what is left each frame.
    draws = PageDraws({kKeyD});
    ASSERT_EQ(item_bag.tab, 5);
    EXPECT_EQ(Of(draws, im.back[5]).size(), 1u);
    double x = 11;
    for (int f = 0; f < 12; ++f) {
        x += (77 - x) / 3;
        if (f > 0) draws = PageDraws();
        const auto csr = Of(draws, im.genre_csr);
        ASSERT_EQ(csr.size(), 1u);
        EXPECT_EQ(csr[0]->args[0], static_cast<int>(x)) << "frame " << f;
    }
}

TEST_F(BagPageTest, ListEntriesCursorCountsAndTheWayBack) {
    AddItem(7, 72);
    AddItem(12, 71);
    const std::vector<int> cards = ItemsOfGenre(4, 2);
    ASSERT_EQ(cards.size(), 2u);
    AddItem(2, cards[0]);
    AddItem(1, cards[1]);
    OpenBag(kBagField, 1);
    const ItemBagImages& im = item_bag_images;
    item_bag.tab_cursor[1] = 1;
    std::vector<KitDrawRecord> draws = PageDraws();
    // Positions 0, 1 and the way back at 2: two columns 226 apart, rows 49 apart.
    const auto plain = Of(draws, im.item_base[0]), under = Of(draws, im.item_base[1]);
    ASSERT_EQ(plain.size(), 2u);
    ASSERT_EQ(under.size(), 1u);
    EXPECT_EQ(under[0]->args[0], 11 + 226);
    EXPECT_EQ(under[0]->args[1], 58);
    EXPECT_EQ(plain[0]->args[0], 11);
    EXPECT_EQ(plain[1]->args[0], 11);
    EXPECT_EQ(plain[1]->args[1], 58 + 49);
    const KitDrawRecord* back = TextDraw(draws, "戻る");
    ASSERT_NE(back, nullptr);
    EXPECT_GE(back->args[1], 58 + 49);
    ASSERT_NE(TextDraw(draws, "12"), nullptr) << "counts as %d";
    ASSERT_NE(TextDraw(draws, "7"), nullptr);
    EXPECT_NE(TextDraw(draws, ItemName(72)), nullptr);
    // The card tab: a count above 1 as three digits, a single card with none.
    item_bag.tab = 4;
    Frame();
    draws = PageDraws();
    EXPECT_NE(TextDraw(draws, "002"), nullptr);
    EXPECT_EQ(TextDraw(draws, "2"), nullptr);
    EXPECT_EQ(TextDraw(draws, "1"), nullptr);
    EXPECT_EQ(TextDraw(draws, "001"), nullptr);
}

TEST_F(BagPageTest, PageMarksShowRowsOffThePageAndTheMoveMarkSitsOnTheCursor) {
    const std::vector<int> items = ItemsOfGenre(0, 12);
    ASSERT_EQ(items.size(), 12u);
    for (int item : items) AddItem(1, item);
    OpenBag(kBagField, 0);
    const ItemBagImages& im = item_bag_images;
    auto marks = [&](const std::vector<KitDrawRecord>& d, bool& above, bool& below) {
        above = below = false;
        for (const KitDrawRecord* r : Of(d, im.page_csr)) {
            if (r->op == KitOp::Image) above = true;
            if (r->op == KitOp::Stretched && r->args[3] < r->args[1]) below = true;  // upside down
        }
    };
    bool above, below;
    marks(PageDraws(), above, below);
    EXPECT_FALSE(above);
    EXPECT_TRUE(below) << "positions 10 to 12 are below the page";
    EXPECT_TRUE(Of(PageDraws(), im.sort_csr).empty());
    // Down to the last row: the page moves and nothing is left below.
    for (int i = 0; i < 6; ++i) Press(kDown);
    ASSERT_EQ(item_bag.tab_cursor[0], 12);
    ASSERT_GT(item_bag.tab_top[0], 0);
    marks(PageDraws(), above, below);
    EXPECT_TRUE(above);
    EXPECT_FALSE(below);
    // Moving: the mark over the cursor's entry, gone once the item is put down.
    item_bag.tab_cursor[0] = item_bag.tab_top[0] + 3;
    Press(kPick);
    ASSERT_NE(item_bag.moving_item, 0);
    item_bag.tab_cursor[0] = item_bag.tab_top[0] + 1;
    std::vector<KitDrawRecord> draws = PageDraws();
    ASSERT_EQ(Of(draws, im.sort_csr).size(), 1u);
    EXPECT_EQ(Of(draws, im.sort_csr)[0]->args[0], 11 + 226);
    EXPECT_EQ(Of(draws, im.sort_csr)[0]->args[1], 58 - 8);
    Press(kCancel);
    EXPECT_TRUE(Of(PageDraws(), im.sort_csr).empty());
}

// A list opened, or switched to, shows as much of itself as the page's five rows hold: its first row
// shown comes down until the page is full or the cursor would pass the page's 4th row (the 3rd on the
// card tab); a page already full stays where the player left it. Expected first rows (positions / 2):
// at most the list's last row less 4, at least the cursor's row less 3 (less 2 on the card tab).
TEST_F(BagPageTest, AListOpenedShowsAsMuchOfItselfAsThePageHolds) {
    struct Row {
        const char* what;
        int tab, items, cursor, top;  // the stored cursor and first position shown
        bool by_switch;               // switched to from the tab before it, else opened on it
        int expected_top;
    } rows[] = {
        {"two items under a page left by the shop's list", 0, 2, 8, 2, false, 0},
        {"the way back of twelve, the page left lower", 0, 12, 12, 10, false, 6},  // row 6 - 3
        {"a full page stays", 0, 20, 8, 4, false, 4},
        {"switched to three items", 1, 3, 3, 8, true, 0},
        {"cards: the way back of twelve", 4, 12, 12, 10, false, 8},  // row 6 - 2
        {"cards switched to: the cursor on the fourth row of seven cards", 4, 7, 6, 6, true, 2},  // row 3 - 2
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        NewGameState();
        RemoveItem(1, 26);  // a new game's charm: the bag starts empty
        const std::vector<int> items = ItemsOfGenre(r.tab, r.items);
        ASSERT_EQ(static_cast<int>(items.size()), r.items);
        for (int item : items) AddItem(1, item);
        std::memset(item_bag.tab_cursor, 0, sizeof(item_bag.tab_cursor));
        std::memset(item_bag.tab_top, 0, sizeof(item_bag.tab_top));
        item_bag.tab_cursor[r.tab] = r.cursor;
        item_bag.tab_top[r.tab] = r.top;
        OpenBag(kBagField, r.by_switch ? (r.tab + kBagTabs - 1) % kBagTabs : r.tab);
        if (r.by_switch) Press(kKeyD);  // the next tab
        ASSERT_EQ(item_bag.tab, r.tab);
        EXPECT_EQ(item_bag.tab_cursor[r.tab], std::min(r.cursor, r.items)) << "the cursor as stored, within the list";
        EXPECT_EQ(item_bag.tab_top[r.tab], r.expected_top);
        Press(kCancel);
        RunUntilBagLeft();
    }
}

// A card bought goes off the shop's list; the shorter list comes down to fill the page. Ten cards run to
// the way back on the sixth row; with the cursor moved up from it to the fourth row, the page still starts
// at the third. The card there bought, nine are left and all five rows show from the first.
TEST_F(BagPageTest, ACardBoughtOffALongShopListBringsItsPageDown) {
    player_state.money = 100000;
    OpenBag(kBagBuy);
    std::memset(item_bag.shop_flags, 0, sizeof(item_bag.shop_flags));
    for (int card : ItemsOfGenre(4, 10)) item_bag.shop_flags[card] = 1;
    RebuildShopList();
    ASSERT_EQ(item_bag.tab_count[0], 10);
    for (int key : {kUp, kUp, kUp}) Press(key);
    ASSERT_EQ(item_bag.tab_cursor[0], 6);
    ASSERT_EQ(item_bag.tab_top[0], 4);
    const int card = item_bag.shop_list[6];
    for (int key : {kConfirm, kConfirm, kConfirm}) Press(key);  // one bought, the thanks read
    ASSERT_EQ(GetItemCount(card), 1);
    ASSERT_EQ(item_bag.tab_count[0], 9);
    EXPECT_EQ(item_bag.tab_top[0], 0);
}

TEST_F(BagPageTest, TheItemWindowSlidesUpWithItsCommands) {
    AddItem(3, 130);  // flags C and D: give, discard, back
    OpenBag(kBagField, 2);
    const ItemBagImages& im = item_bag_images;
    EXPECT_TRUE(Of(PageDraws(), im.select_base).empty());
    Frame({kConfirm});
    ASSERT_EQ(item_bag.selected_item, 130);
    ASSERT_EQ(item_bag.command_count, 3);
    double y = 360 + (55 - 360) / 3.0;  // the confirm frame drew the first step
    for (int f = 0; f < 8; ++f) {
        y += (55 - y) / 3;
        const std::vector<KitDrawRecord> draws = PageDraws();
        const auto base = Of(draws, im.select_base);
        ASSERT_EQ(base.size(), 1u);
        EXPECT_EQ(base[0]->args[1], static_cast<int>(y)) << "frame " << f;
        if (f < 7) continue;
        EXPECT_NE(TextDraw(draws, ItemName(130) + "をどうしますか？"), nullptr);
        // Top to bottom: give, discard, back, each a cell of command.png 38 apart; the cursor on give.
        int last = -1000;
        for (int k = 0; k < 3; ++k) {
            const auto cell = Of(draws, im.command[item_bag.commands[k]]);
            ASSERT_EQ(cell.size(), 1u) << "command " << k;
            if (k > 0) {
                EXPECT_EQ(cell[0]->args[1] - last, 38);
            }
            last = static_cast<int>(cell[0]->args[1]);
        }
        const auto csr = Of(draws, im.command_csr);
        ASSERT_EQ(csr.size(), 1u);
        EXPECT_EQ(csr[0]->args[1], Of(draws, im.command[kBagCmdGive])[0]->args[1]);
    }
}

TEST_F(BagPageTest, TheMoneyBoxOnlyInTheShop) {
    PriceOverride price(72, 99);
    AddItem(2, 72);
    player_state.money = 4321;
    struct Row {
        int mode, tab;
        bool sell_box, buy_box;
        const char* price;  // the entry's price for 72, "" none
    } rows[] = {{kBagField, 1, false, false, ""},
                {kBagSell, 1, true, false, "49円"},
                {kBagBuy, 0, false, true, "99円"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mode);
        OpenBag(r.mode, r.tab);
        const std::vector<KitDrawRecord> draws = PageDraws();
        EXPECT_EQ(Of(draws, item_bag_images.sell_base).size(), r.sell_box ? 1u : 0u);
        EXPECT_EQ(Of(draws, item_bag_images.buy_base).size(), r.buy_box ? 1u : 0u);
        EXPECT_EQ(TextDraw(draws, "4321円") != nullptr, r.sell_box || r.buy_box);
        if (r.price[0]) {
            EXPECT_NE(TextDraw(draws, r.price), nullptr);
        }
        Press(kCancel);
        RunUntilBagLeft();
    }
}

}  // namespace

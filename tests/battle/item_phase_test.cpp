// The item phase: the seal chance, sealing a wild doll with pinned rolls and the draws it makes, the
// refusal outside wild battles, the lure, whose bag an item leaves, and the ailment counters.
#include <cstring>
#include <string>
#include <vector>

#include "battle/battle_command.h"
#include "battle/battle_end.h"
#include "battle/battle_frame.h"
#include "battle/battle_setup.h"
#include "battle/command_phase.h"
#include "battle/command_rules.h"
#include "battle/item_phase.h"
#include "battle_fixture.h"
#include "data/player_state.h"
#include "data/text_tables.h"

namespace {

// Given genre 5 in the table written below but with no effect in this phase. It is announced and
// used up with nothing happening.
constexpr std::uint16_t kUselessBattleItem = 520;  // genre 5 without an effect in this phase
// Given genre 1, so the item phase neither announces it nor takes it from the bag.
constexpr std::uint16_t kFieldItem = 10;           // genre 1

class ItemPhase : public BattleRule {
  protected:
    void SetUp() override {
        BattleRule::SetUp();
        // Rows 0-534; genre 5 for the battle items, 1 for the rest.
        std::string csv = "id,name,price,genre,a,b,c,d,byte,value,description\r\n";
        // Writes 535 rows, ids 0 to 534, so every id used here up to the sure seal item has an
        // entry. Only the lure, item 520 and the seal items get genre 5.
        for (int id = 0; id <= 534; ++id) {
            const bool battle = id == kLureItem || id == kUselessBattleItem || (id >= kSealItem && id <= kSureSealItem);
            const std::string name = id == kLureItem ? "匂い袋" : id == kSealItem ? "封印札" : "item" + std::to_string(id);
            csv += std::to_string(id) + "," + name + ",0," + (battle ? "5" : "1") + ",0,0,0,0,0,0,-\r\n";
        }
        // The table must be written before LoadItemTable, which reads it from this path.
        WriteGameFile("dat\\vh_dat3\\item\\ItemData.csv", csv);
        LoadItemTable();
        battle_kind = kBattleWild;
    }
    // The player's side is first in the speed order and uses `item`; the bag holds 5 of it.
    void Use(int side, std::uint16_t item) {
        speed_order[0] = &Side(kPlayer);
        speed_order[1] = &Side(kOpponent);
        // The queue is cleared and primed with the two item phases. Tests can then see whether
        // slot 0 advanced to the second item phase or changed to escape.
        std::memset(GetPhaseQueue(), 0, sizeof(PhaseQueue));
        GetPhaseQueue()->phase[0] = kPhaseItemFirst;
        GetPhaseQueue()->phase[1] = kPhaseItemSecond;
        item_phase_state = 0;
        own_command.item = 0;
        own_command.gives_up = 0;
        peer_command.item = 0;
        (side == kPlayer ? own_command : peer_command).item = item;
        // Removing the current count and then adding 5 leaves exactly 5 whatever earlier cases
        // did. One use must therefore leave 4.
        RemoveItem(GetItemCount(item), item);
        AddItem(5, item);
        // These are the baseline values the lure test expects to stay untouched outside wild
        // battles.
        escape_certain = 0;
        escape_state = 3;
    }
    // Position 0 is the player, who Use puts first in speed_order, and 1 is the opponent. The
    // value is whatever RunFrames returns for the phase.
    int RunItem(int position = 0) { return RunFrames([position] { return BattlePhaseItem(position); }); }
};

// Seal item at level 1 gives 2000 - 30 = 1970 and at level 50 gives 500, with a floor of 100 from
// level 64. The good seal is 800 x 1.5 at level 40. An already sealed doll gives 0 for every item,
// the sure seal included.
TEST_F(ItemPhase, SealChanceByLevelAndItem) {
    struct Case {
        std::uint16_t item;
        int level;
        bool sealed;
        double chance;
    } cases[] = {
        {kSealItem, 1, false, 2000 - 30},  {kSealItem, 50, false, 500},  {kSealItem, 64, false, 100},
        {kSealItem, 100, false, 100},      {kGoodSealItem, 40, false, 800 * 1.5}, {kBestSealItem, 40, false, 1600},
        {kBestSealItem, 70, false, 200},   {kSureSealItem, 100, false, 2147483637.0},
        {kSealItem, 1, true, 0},           {kSureSealItem, 1, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(SealChance(c.item, c.level, c.sealed), c.chance) << c.item << " level " << c.level;
}

// Success needs roll below the chance: 1599 against 1600 seals and 1600 does not. A pool value of
// 2099 reduces to roll 99, under 100 at level 64. Turns value 4 gives 3 + 4 % 3 = 4.
TEST_F(ItemPhase, SealingAWildDollDrawsTheTurnsThenTheRoll) {
    struct Case {
        const char* name;
        std::uint16_t item;
        int level;
        std::int32_t already_sealed;
        std::uint32_t turns_value, roll_value;  // pool values: turns = 3 + v % 3, roll = v % 2000
        std::int32_t seal_counter;              // afterwards
    } cases[] = {
        {"533 at level 40, roll 1599", kBestSealItem, 40, 0, 4, 1599, 4},
        {"533 at level 40, roll 1600", kBestSealItem, 40, 0, 4, 1600, 0},
        {"531 at level 64, roll 99", kSealItem, 64, 0, 2, 2000 + 99, 5},
        {"531 at level 64, roll 100", kSealItem, 64, 0, 2, 100, 0},
        {"534 at level 100, roll 1999", kSureSealItem, 100, 0, 0, 1999, 500},
        {"534 on a sealed doll", kSureSealItem, 1, 2, 0, 0, 2},
    };
    for (const Case& c : cases) {
        Given(Player(Doll().Name("ミコ")), Opponent(Doll().Name("ノラ").Level(c.level)));
        DollOf(kOpponent).seal_counter = c.already_sealed;
        Use(kPlayer, c.item);
        PinRandom({c.turns_value, c.roll_value});
        EXPECT_EQ(RunItem(), 0) << c.name;

        EXPECT_EQ(+DollOf(kOpponent).seal_counter, c.seal_counter) << c.name;
        // Both draws happen in this order even when the doll is already sealed or the roll fails.
        EXPECT_EQ(DrawTags(), (std::vector<std::string>{"seal turns", "seal roll"})) << c.name;
        EXPECT_EQ(GetItemCount(c.item), 4) << c.name;
        EXPECT_TRUE(DollOf(kPlayer).acted) << c.name;
        const bool sealed = c.already_sealed == 0 && c.seal_counter > 0;
        ASSERT_EQ(Messages().size(), 2u) << c.name;
        EXPECT_EQ(Messages()[1], sealed ? "相手の ノラは 封印状態になった！" : "しかし 封印に失敗した・・・") << c.name;
        EXPECT_EQ(GetPhaseQueue()->phase[0], kPhaseItemSecond) << c.name;
    }
    // Messages() still holds the last case's output here, the sure seal item.
    EXPECT_EQ(Messages()[0], "プレイヤーは item534を\\n使った！");
}

TEST_F(ItemPhase, NoSealingOutsideWildBattlesButTheItemIsUsedUp) {
    // Outside wild battles the seal item is announced and used up, but nothing is drawn and the
    // opponent's seal counter stays 0.
    for (std::uint8_t kind : {kBattleHandler, kBattleEventDoll, kBattleNetwork}) {
        Given(Player(Doll()), Opponent(Doll().Name("ノラ")));
        battle_kind = kind;
        Use(kPlayer, kSealItem);
        RunItem();
        EXPECT_EQ(Messages(), (std::vector<std::string>{"プレイヤーは 封印札を\\n使った！", "他人の 人形は 封印出来ない！"}))
            << int(kind);
        EXPECT_TRUE(DrawTags().empty()) << int(kind);
        EXPECT_EQ(+DollOf(kOpponent).seal_counter, 0) << int(kind);
        EXPECT_EQ(GetItemCount(kSealItem), 4) << int(kind);
    }
}

TEST_F(ItemPhase, TheLureLetsThePlayerEscapeAWildDollAndDoesNothingElsewhere) {
    Given(Player(Doll()), Opponent(Doll().Name("ノラ")));
    Use(kPlayer, kLureItem);
    RunItem();
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"プレイヤーは 匂い袋を\\n使った！", "野良人形の ノラは\\n匂い袋に 気を取られた！"}));
    // In a wild battle the lure turns slot 0 into the escape phase and makes the escape certain.
    // It resets escape_state to 0 and marks the player as giving up.
    EXPECT_EQ(GetPhaseQueue()->phase[0], kPhaseEscape);
    EXPECT_EQ(escape_certain, 1);
    EXPECT_EQ(escape_state, 0);
    EXPECT_EQ(own_command.gives_up, 1);
    EXPECT_EQ(GetItemCount(kLureItem), 4);

    // Outside a wild battle it is an item without effect: announced, used up, and nothing happens.
    for (std::uint8_t kind : {kBattleHandler, kBattleEventDoll, kBattleNetwork}) {
        Given(Player(Doll()), Opponent(Doll().Name("ノラ")));
        battle_kind = kind;
        Use(kPlayer, kLureItem);
        RunItem();
        EXPECT_EQ(Messages(), (std::vector<std::string>{"プレイヤーは 匂い袋を\\n使った！", "しかし 何も起こらなかった！"}))
            << int(kind);
        EXPECT_EQ(GetPhaseQueue()->phase[0], kPhaseItemSecond) << int(kind);
        EXPECT_EQ(escape_certain, 0) << int(kind);
        EXPECT_EQ(escape_state, 3) << int(kind);
        EXPECT_EQ(own_command.gives_up, 0) << int(kind);
        EXPECT_TRUE(DollOf(kPlayer).acted) << int(kind);
        EXPECT_EQ(GetItemCount(kLureItem), 4) << int(kind);
    }
}

// A field item yields no messages and stays in the bag. The opponent's item is announced with its
// own prefix while the player's bag keeps 5, so the player's bag is not where it comes from.
TEST_F(ItemPhase, OtherItemsAndWhoseBagTheyLeave) {
    struct Case {
        const char* name;
        int side;
        std::uint16_t item;
        std::vector<std::string> messages;
        int bag_after;
    } cases[] = {
        {"a battle item without effect", kPlayer, kUselessBattleItem,
         {"プレイヤーは item520を\\n使った！", "しかし 何も起こらなかった！"}, 4},
        {"a field item", kPlayer, kFieldItem, {}, 5},
        {"the opponent's item", kOpponent, kUselessBattleItem,
         {"相手は item520を\\n使った！", "しかし 何も起こらなかった！"}, 5},
        {"no item", kPlayer, 0, {}, 0},
    };
    for (const Case& c : cases) {
        Given(Player(Doll()), Opponent(Doll()));
        Use(c.side, c.item);
        RunItem(c.side == kPlayer ? 0 : 1);
        EXPECT_EQ(Messages(), c.messages) << c.name;
        // With item 0 there is nothing to count, so bag_after is not checked.
        if (c.item != 0) {
            EXPECT_EQ(GetItemCount(c.item), c.bag_after) << c.name;
        }
        EXPECT_TRUE(DrawTags().empty()) << c.name;
        EXPECT_EQ(GetPhaseQueue()->phase[0], kPhaseItemSecond) << c.name;
    }
}

TEST_F(ItemPhase, GrowingAilmentCountersStopWhenTheAilmentIsGone) {
    struct Case {
        std::uint8_t status1, status2;
        std::int32_t seven_after, eight_after;
    } cases[] = {{7, 0, 3, 0}, {8, 0, 0, 3}, {0, 7, 3, 0}, {1, 0, 0, 0}};
    for (const Case& c : cases) {
        Given(Player(Doll().Ailments(c.status1, c.status2)), Opponent(Doll()));
        DollOf(kPlayer).ailment7_turns = 3;
        DollOf(kPlayer).ailment8_turns = 3;
        Use(kPlayer, 0);
        RunItem();
        EXPECT_EQ(+DollOf(kPlayer).ailment7_turns, c.seven_after) << int(c.status1) << "/" << int(c.status2);
        EXPECT_EQ(+DollOf(kPlayer).ailment8_turns, c.eight_after) << int(c.status1) << "/" << int(c.status2);
    }
}

}  // namespace

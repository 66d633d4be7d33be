// Status ailments: every refusal reason in its order, giving ailments with their upgrades, counters,
// draws and messages, the add-on confusion, resonance, and whether the active doll may be recalled.
#include "battle/ailments.h"

#include <functional>

#include "battle/battle_message.h"
#include "battle_fixture.h"
#include "data/data_tables.h"
#include "data/doll_records.h"

namespace {

class AilmentRule : public BattleRule {
  public:
    using BattleRule::DollOf;
    using BattleRule::SetTerrain;
    using BattleRule::SetWeather;

  protected:
    // Clears the infliction state first so that a step left over from an earlier call cannot carry
    // into this one. It then calls InflictStatus frame by frame through RunFrames until it stops
    // returning 1, and returns that last result. Note the argument order here: the add-on ailment
    // comes first and the side second. A `second` of 0 gives the main ailment alone.
    int Inflict(int side, std::uint8_t ailment, std::uint8_t second = 0) {
        ResetStatusInfliction();
        return RunFrames([&] { return InflictStatus(second, side, ailment); });
    }
    // Ailment slots live in the party record, while confusion turns live on the battle doll
    // (DollOf), so the tests read each from a different place.
    int Slot1(int side) { return PartyOf(side).status1; }
    int Slot2(int side) { return PartyOf(side).status2; }
};

// One row of the refusal table. As the rows use it, `expected` means: 0 allowed, 1 slots clash, 2
// already there (same ailment or already confused), 3 poison or burn given again, 4 ability
// refuses, 5 element refuses, 6 doll not in play or doomed, 7 ailment cannot be given. A nonzero
// `ignore_elements` skips the element check.
struct TestCase {
    const char* name;
    DollSpec doll;
    std::uint8_t ailment, second;
    int ignore_elements;
    std::function<void(AilmentRule&)> setup;
    int expected;
};

// The rows check priority. The not-in-play row uses a doll whose ability (180) and element (12)
// would each refuse poison alone, yet it gets 6. This shows the in-play check runs before the
// ability and element checks.
TEST_F(AilmentRule, EveryRefusalReasonInItsOrder) {
    auto none = [](AilmentRule&) {};
    // Marking the opponent's doll as out is enough to give code 6, whatever the doll spec holds.
    auto fainted = [](AilmentRule& t) { t.DollOf(kOpponent).out = 1; };
    const TestCase cases[] = {
        {"a plain doll can be poisoned", Doll(), 1, 0, 0, none, 0},
        {"not in play comes first", Doll().Ability(180).Elements(12), 1, 0, 0, fainted, 6},
        {"doomed", Doll(), 1, 0, 0, [](AilmentRule& t) { t.DollOf(kOpponent).doomed = 1; }, 6},
        {"calm and 114", Doll().Ability(114).Ailments(7), 1, 0, 0, [](AilmentRule& t) { t.SetWeather(1); }, 4},
        {"suppressed calm and 114", Doll().Ability(114), 1, 0, 0, [](AilmentRule& t) { t.SetWeather(1, true); }, 0},
        {"terrain and 321", Doll().Ability(321).Ailments(7), 1, 0, 0, [](AilmentRule& t) { t.SetTerrain(2); }, 4},
        {"321 against 293", Doll().Ability(321), 1, 0, 0, [](AilmentRule& t) { t.SetTerrain(2); t.DollOf(kPlayer).ability = 293; }, 0},
        {"confusion with 185", Doll().Ability(185), 11, 0, 0, none, 4},
        {"confusion 185 against 293", Doll().Ability(185), 11, 0, 0, [](AilmentRule& t) { t.DollOf(kPlayer).ability = 293; }, 0},
        {"confused already", Doll(), 11, 0, 0, [](AilmentRule& t) { t.DollOf(kOpponent).confusion_turns = 2; }, 2},
        {"confusion ignores the slots", Doll().Ailments(9), 11, 0, 0, none, 0},
        {"second with slot 1 taken", Doll().Ailments(3), 1, 2, 0, none, 1},
        {"second 11 with slot 1 taken", Doll().Ailments(3), 4, 11, 0, none, 7},
        {"exclusive with a second", Doll(), 7, 3, 0, none, 1},
        {"a second that is exclusive", Doll(), 3, 8, 0, none, 1},
        {"slot 1 holds 9", Doll().Ailments(9), 3, 0, 0, none, 1},
        {"slot 2 alone holds 8", Doll().Ailments(0, 8), 3, 0, 0, none, 1},
        {"both slots full", Doll().Ailments(3, 4), 5, 0, 0, none, 1},
        {"poison blocked by 180", Doll().Ability(180).Elements(12), 1, 0, 0, none, 4},
        {"poison element 12", Doll().Elements(12), 1, 0, 0, none, 5},
        {"poison element 6 in slot 2", Doll().Elements(3, 6), 1, 0, 0, none, 5},
        {"poison ignoring elements", Doll().Elements(12), 1, 0, 1, none, 0},
        {"poison again", Doll().Ailments(1), 1, 0, 0, none, 3},
        {"burn blocked by 181", Doll().Ability(181), 2, 0, 0, none, 4},
        {"burn element 2", Doll().Elements(2), 2, 0, 0, none, 5},
        {"burn again", Doll().Ailments(2), 2, 0, 0, none, 3},
        {"blind again", Doll().Ailments(3), 3, 0, 0, none, 2},
        {"fear beside blindness", Doll().Ailments(3), 4, 0, 0, none, 0},
        {"weak again", Doll().Ailments(5), 5, 0, 0, none, 2},
        {"paralysis blocked by 184", Doll().Ability(184), 6, 0, 0, none, 4},
        {"paralysis element 8", Doll().Elements(8), 6, 0, 0, none, 5},
        {"paralysed again", Doll().Ailments(6), 6, 0, 0, none, 2},
        {"bad poison over blindness", Doll().Ailments(3), 7, 0, 0, none, 1},
        {"bad poison over poison", Doll().Ailments(1), 7, 0, 0, none, 0},
        {"bad poison blocked by 180", Doll().Ability(180), 7, 0, 0, none, 4},
        {"bad poison element 6", Doll().Elements(6), 7, 0, 0, none, 5},
        {"bad burn over poison", Doll().Ailments(1), 8, 0, 0, none, 1},
        {"bad burn blocked by 181", Doll().Ability(181), 8, 0, 0, none, 4},
        {"bad burn element 2", Doll().Elements(2), 8, 0, 0, none, 5},
        {"stop over anything", Doll().Ailments(5), 9, 0, 0, none, 1},
        {"stop blocked by 182", Doll().Ability(182), 9, 0, 0, none, 4},
        {"ailment 10 cannot be given", Doll(), 10, 0, 0, none, 7},
        {"ailment 12 cannot be given", Doll(), 12, 0, 0, none, 7},
        {"the second is tested too", Doll().Elements(8), 3, 6, 0, none, 5},
        {"the second's own refusal", Doll().Ability(184), 3, 6, 0, none, 4},
    };
    // Each row rebuilds both sides, so one row's setup cannot leak into the next. Setup runs after
    // Given because GivenParties zeroes the field state, which would wipe weather or terrain set
    // earlier.
    for (const TestCase& c : cases) {
        Given(Player(Doll()), Opponent(c.doll));
        c.setup(*this);
        // TestStatusInfliction takes the side, the ailment, the ignore flag and then the add-on,
        // which is a different order from InflictStatus.
        EXPECT_EQ(TestStatusInfliction(kOpponent, c.ailment, c.ignore_elements, c.second), c.expected) << c.name;
    }
}

// When slot 1 is filled, a second ailment goes into slot 2. Giving two ailments in one call yields
// a single message naming both, and neither path draws a random value.
TEST_F(AilmentRule, GivingAnAilmentWithItsMessage) {
    Given(Player(Doll()), Opponent(Doll()));
    Inflict(kOpponent, 3);
    EXPECT_EQ(Slot1(kOpponent), 3);
    Inflict(kOpponent, 6);
    EXPECT_EQ(Slot2(kOpponent), 6);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"相手の ドールは 暗闇状態になった！", "相手の ドールは 麻痺状態になった！"}));
    // Both ailments at once.
    Given(Player(Doll()), Opponent(Doll()));
    Inflict(kOpponent, 4, 5);
    EXPECT_EQ(Slot1(kOpponent), 4);
    EXPECT_EQ(Slot2(kOpponent), 5);
    EXPECT_EQ(Messages(), std::vector<std::string>{"相手の ドールは 恐怖 衰弱状態になった！"});
    EXPECT_EQ(Draws(), 0);
}

// Poisoning an already poisoned doll upgrades slot 1 to 7 and resets status_counter. Here the
// counter goes from 3 back to 0.
TEST_F(AilmentRule, PoisonTwiceBecomesBadPoison) {
    Given(Player(Doll().Ailments(1)), Opponent(Doll()));
    PartyOf(kPlayer).status_counter = 3;
    Inflict(kPlayer, 1);
    EXPECT_EQ(Slot1(kPlayer), 7);
    EXPECT_EQ(Slot2(kPlayer), 0);
    EXPECT_EQ(+PartyOf(kPlayer).status_counter, 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{"ドールは 猛毒状態になった！"});
    // Burn twice likewise; poison held in slot 2 beside another ailment is moved and upgraded in slot 1.
    Given(Player(Doll().Ailments(2)), Opponent(Doll()));
    Inflict(kPlayer, 2);
    EXPECT_EQ(Slot1(kPlayer), 8);
    // Poison held only in slot 2 (slot 1 empty) is upgraded into slot 1, and slot 2 is cleared.
    Given(Player(Doll().Ailments(0, 1)), Opponent(Doll()));
    Inflict(kPlayer, 1);
    EXPECT_EQ(Slot1(kPlayer), 7);
    EXPECT_EQ(Slot2(kPlayer), 0);
}

// Each row pins one random value and expects one draw tagged "stop turns". The resulting turn
// count depends on the ability as well as the value: with no ability, 0 gives 2 and 5 gives 4.
// With ability 10, 0 and 4 give 1 but 2 gives 2.
TEST_F(AilmentRule, StopAndConfusionTurnsWithTheirDraws) {
    struct Row {
        std::uint16_t ability;
        std::uint32_t value;
        int turns;
    } rows[] = {{0, 0, 2}, {0, 5, 4}, {10, 0, 1}, {10, 4, 1}, {194, 2, 2}, {10, 2, 2}};
    for (const Row& r : rows) {
        Given(Player(Doll().Ability(r.ability).Ailments(0, 0)), Opponent(Doll()));
        PinRandom({r.value});
        Inflict(kPlayer, 9);
        EXPECT_EQ(Slot1(kPlayer), 9);
        EXPECT_EQ(+PartyOf(kPlayer).status_counter, r.turns) << "ability " << r.ability << " value " << r.value;
        EXPECT_EQ(DrawTags(), std::vector<std::string>{"stop turns"});
    }
    // The confusion turns checked are value % 4 + 2. For example, 7 gives 3 + 2 = 5 and 0 gives 2.
    // Confusion is written on the battle doll, not in a party slot.
    for (std::uint32_t value : {0u, 3u, 7u}) {
        Given(Player(Doll()), Opponent(Doll()));
        PinRandom({value});
        Inflict(kPlayer, 11);
        EXPECT_EQ(+DollOf(kPlayer).confusion_turns, static_cast<int>(value % 4) + 2);
        EXPECT_EQ(DrawTags(), std::vector<std::string>{"confusion turns"});
        EXPECT_EQ(Messages().back(), "ドールは 混乱状態になった！");
    }
}

// Only ability and element refusals produce a message. The expected texts hold a literal
// backslash-n, as the log stores it.
TEST_F(AilmentRule, RefusalsTellAbilityAndElementOnly) {
    Given(Player(Doll()), Opponent(Doll().Ability(180)));
    Inflict(kOpponent, 1);
    EXPECT_EQ(Messages(), std::vector<std::string>{"相手の ドールは 毒状態に\\nならない！"});
    Given(Player(Doll()), Opponent(Doll().Ability(184)));
    // If the add-on is refused, the whole infliction is refused. Blindness alone would be allowed
    // here, yet slot 1 stays 0.
    Inflict(kOpponent, 3, 6);
    EXPECT_EQ(Messages(), std::vector<std::string>{"相手の ドールは 麻痺状態に\\nならない！"});
    EXPECT_EQ(Slot1(kOpponent), 0);
    Given(Player(Doll()), Opponent(Doll().Elements(12)));
    Inflict(kOpponent, 1);
    EXPECT_EQ(Messages(), std::vector<std::string>{"相手の ドールには 効果が\\n無いようだ……"});
    // A doll that already has the ailment gets no message, and the ailment is not copied into slot
    // 2.
    Given(Player(Doll()), Opponent(Doll().Ailments(3)));
    Inflict(kOpponent, 3);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Slot2(kOpponent), 0);
}

// Confusion as an add-on goes on when the main ailment is refused, and not when it is already there.
TEST_F(AilmentRule, ConfusionAddOn) {
    // Blindness is already present, so the main ailment is refused. The add-on confusion still
    // goes on: pinned value 1 gives 1 % 4 + 2 = 3 turns.
    Given(Player(Doll()), Opponent(Doll().Ailments(3)));
    PinRandom({1});
    Inflict(kOpponent, 3, 11);
    EXPECT_EQ(Slot2(kOpponent), 0);
    EXPECT_EQ(+DollOf(kOpponent).confusion_turns, 3);
    EXPECT_EQ(Messages(), std::vector<std::string>{"相手の ドールは 混乱状態になった！"});
    Given(Player(Doll()), Opponent(Doll()));
    PinRandom({0});
    Inflict(kOpponent, 6, 11);
    EXPECT_EQ(Slot1(kOpponent), 6);
    EXPECT_EQ(+DollOf(kOpponent).confusion_turns, 2);
    EXPECT_EQ(Messages().size(), 2u);
    Given(Player(Doll()), Opponent(Doll()));
    // An already confused doll keeps its 4 turns, and no random value is drawn for new ones.
    DollOf(kOpponent).confusion_turns = 4;
    Inflict(kOpponent, 6, 11);
    EXPECT_EQ(+DollOf(kOpponent).confusion_turns, 4);
    EXPECT_EQ(Draws(), 0);
}

// A doll with ability 189 passes its ailment to the other doll, whose elements are ignored.
TEST_F(AilmentRule, ResonancePassesTheAilmentOn) {
    // The player's element 12 would normally refuse poison (see the "poison element 12" row), but
    // the passed-on ailment lands anyway.
    Given(Player(Doll().Elements(12)), Opponent(Doll().Ability(189)));
    Inflict(kOpponent, 1);
    EXPECT_EQ(Slot1(kOpponent), 1);
    EXPECT_EQ(Slot1(kPlayer), 1);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"相手の ドールは 毒状態になった！", "ドールは 共鳴して \\n毒状態になった！"}));
    // Abilities still refuse it, and confusion is never passed on.
    Given(Player(Doll().Ability(180)), Opponent(Doll().Ability(189)));
    Inflict(kOpponent, 1);
    EXPECT_EQ(Slot1(kPlayer), 0);
    Given(Player(Doll()), Opponent(Doll().Ability(189)));
    Inflict(kOpponent, 11);
    EXPECT_EQ(+DollOf(kPlayer).confusion_turns, 0);
}

// A row's `can` is CanSwitchOut for the player. The row names show what traps the doll: binding
// needs both a skill and turns left. Element 11 slips out of rooting. Ability 302 or accessory 286
// escapes foe ability 160, but not when ability 245 is also held. Foe 161 traps only element 13,
// and foe 162 spares element 7 and ability 141.
TEST_F(AilmentRule, WhenTheActiveDollMayBeRecalled) {
    struct Row {
        const char* name;
        DollSpec own, foe;
        std::function<void(AilmentRule&)> setup;
        bool can;
    } rows[] = {
        {"plain", Doll(), Doll(), [](AilmentRule&) {}, true},
        {"bound", Doll(), Doll(), [](AilmentRule& t) { t.DollOf(kPlayer).bind_skill = 5; t.DollOf(kPlayer).bind_turns = 2; }, false},
        {"binding skill without turns", Doll(), Doll(), [](AilmentRule& t) { t.DollOf(kPlayer).bind_skill = 5; }, true},
        {"held by the foe", Doll(), Doll(), [](AilmentRule& t) { t.DollOf(kOpponent).hold_foe = 1; }, false},
        {"rooted", Doll(), Doll(), [](AilmentRule& t) { t.DollOf(kPlayer).rooted = 1; }, false},
        {"nether element slips out", Doll().Elements(3, 11), Doll(), [](AilmentRule& t) { t.DollOf(kPlayer).rooted = 1; }, true},
        {"302 slips out", Doll().Ability(302), Doll().Ability(160), [](AilmentRule&) {}, true},
        {"accessory 286", Doll().Holding(286), Doll().Ability(160), [](AilmentRule&) {}, true},
        {"accessory 286 off by 245", Doll().Holding(286).Ability(245), Doll().Ability(160), [](AilmentRule&) {}, false},
        {"foe 160", Doll(), Doll().Ability(160), [](AilmentRule&) {}, false},
        {"foe 160 against 160", Doll().Ability(160), Doll().Ability(160), [](AilmentRule&) {}, true},
        {"foe 161 against fighting", Doll().Elements(13), Doll().Ability(161), [](AilmentRule&) {}, false},
        {"foe 161 against others", Doll(), Doll().Ability(161), [](AilmentRule&) {}, true},
        {"foe 162", Doll(), Doll().Ability(162), [](AilmentRule&) {}, false},
        {"foe 162 against wind", Doll().Elements(7), Doll().Ability(162), [](AilmentRule&) {}, true},
        {"foe 162 against 141", Doll().Ability(141), Doll().Ability(162), [](AilmentRule&) {}, true},
    };
    // Each row starts a new battle before its setup runs, so flags such as rooted or hold_foe do
    // not carry over between rows.
    for (const Row& r : rows) {
        Given(Player(r.own), Opponent(r.foe));
        r.setup(*this);
        EXPECT_EQ(CanSwitchOut(kPlayer), r.can) << r.name;
    }
}

}  // namespace

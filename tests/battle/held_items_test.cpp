// Held accessories: the gem and resist items before a hit, the eject items after it, every step item's
// trigger and effect, the random stage type's draws, the stage copy, the end-of-turn items, and the
// abilities that switch accessories off.
#include "battle/held_items.h"

#include <functional>

#include "battle/battle_message.h"
#include "battle/command_rules.h"
#include "battle/battle_globals.h"
#include "battle/battle_frame.h"
#include "battle/battle_setup.h"
#include "battle/abilities.h"
#include "battle/entry_anims.h"
#include "battle/status_anims.h"
#include "battle/skill_use.h"
#include "battle_fixture.h"
#include "data/data_tables.h"
#include "data/doll_records.h"
#include "data/text_tables.h"

namespace {

// Fixture for the held-item routines. The using-declarations make these four helpers public, so
// code holding a plain ItemRule&, like the setup lambdas in the resist-item rows, can call them.
// Protected access through a base-class reference would not compile there.
class ItemRule : public BattleRule {
  public:
    using BattleRule::DollOf;
    using BattleRule::MaxHp;
    using BattleRule::PartyOf;
    using BattleRule::SetTerrain;

  protected:
    // The holder is side 0 and acts first in the speed order.
    void GivenHolder(const DollSpec& holder, const DollSpec& other = Doll()) {
        Given(Player(holder), Opponent(other));
        // The speed order is set by hand so that index 0, which Step passes to RunHeldItemStep,
        // always names the holder. Index 1 names the other doll, as the last check in
        // AbilitiesThatSwitchAccessoriesOff uses.
        speed_order[0] = &Side(kPlayer);
        speed_order[1] = &Side(kOpponent);
    }
    int Run(const std::function<int()>& routine) {
        // Every routine runs after ResetHeldItemStep, so a test that calls Step or EndOfTurn
        // several times starts each run from a reset step.
        ResetHeldItemStep();
        return RunFrames(routine);
    }
    int Step() { return Run([] { return RunHeldItemStep(0); }); }
    int EndOfTurn() { return Run([] { return RunEndOfTurnItem(0); }); }
    int Held(int side) { return GetHeldItem(DollOf(side)); }
    int Stage(int side, std::uint8_t type) { return GetStatStage(type, DollOf(side)); }
    // Fills a message template's two %s with a doll name and the item's table name. snprintf
    // truncates anything past the 128-byte buffer instead of overflowing it.
    static std::string Named(const char* format, const char* name, int item) {
        char text[128];
        std::snprintf(text, sizeof(text), format, name, GetTableString(item, GetItemTable().name));
        return text;
    }
};

TEST_F(ItemRule, PinchItemsAtAQuarterOrHalf) {
    // Ability 253 raises the pinch threshold from a quarter of max HP to half, so both settings
    // run through the same checks.
    for (std::uint16_t ability : {0, 253}) {
        GivenHolder(Doll().Holding(148).Ability(ability));
        // For example, a max HP of 100 gives a threshold of 25, or 50 with ability 253.
        const int threshold = ability == 253 ? MaxHp(kPlayer) / 2 : MaxHp(kPlayer) / 4;
        // One HP above the threshold keeps the item, and exactly at it the item is used, so the
        // trigger test is "HP <= threshold".
        PartyOf(kPlayer).hp = static_cast<std::int16_t>(threshold + 1);
        Step();
        EXPECT_EQ(Held(kPlayer), 148) << "above the threshold, ability " << ability;
        PartyOf(kPlayer).hp = static_cast<std::int16_t>(threshold);
        Step();
        EXPECT_EQ(Held(kPlayer), 0) << "at the threshold, ability " << ability;
        // The unary plus promotes the byte to int, so gtest prints a number and not a character on
        // failure.
        EXPECT_EQ(+Side(kPlayer).slots[0].consumed_accessory, 148);
        EXPECT_EQ(Stage(kPlayer, 1), 1);
        EXPECT_EQ(Messages(), (std::vector<std::string>{Named("%sは %sを\\n使った！", "ドール", 148),
                                                        "ドールの 集弾が\\n上がった！"}));
    }
    // Each pinch item's stat.
    struct Row {
        std::uint16_t item;
        std::uint8_t type;
    } rows[] = {{149, 2}, {150, 3}, {151, 4}, {152, 5}, {153, 9}, {155, 7}, {156, 8}};
    for (const Row& r : rows) {
        // One HP is at or below both thresholds for any max HP.
        GivenHolder(Doll().Holding(r.item).Hp(1));
        Step();
        EXPECT_EQ(Stage(kPlayer, r.type), 1) << r.item;
    }
}

// Accessory 154 draws types until a rise of 2 can apply: types 6 and 9 and full stats are drawn again.
TEST_F(ItemRule, RandomStageTypeDraws) {
    // Every type the draw can yield except 5 is already at +6, so only a draw of type 5 can take a
    // rise of 2.
    GivenHolder(Doll().Holding(154).Hp(1).Stage(1, 6).Stage(2, 6).Stage(3, 6).Stage(4, 6).Stage(7, 6).Stage(8, 6));
    // Values mod 9 + 1: 0 -> 1 (full), 5 -> 6 (none), 8 -> 9 (none), 13 -> 5.
    PinRandom({0, 5, 8, 13});
    // The four pinned values give four draws: 0 % 9 + 1 = 1 (full), 5 → 6 and 8 → 9 (never taken),
    // and 13 % 9 + 1 = 5, which takes the +2.
    Step();
    EXPECT_EQ(Draws(), 4);
    EXPECT_EQ(Stage(kPlayer, 5), 2);
    // With every type full the draws give up after more than 1024 failures and take type 5.
    GivenHolder(Doll().Holding(154).Hp(1).Stage(1, 6).Stage(2, 6).Stage(3, 6).Stage(4, 6).Stage(5, 6).Stage(7, 6).Stage(8, 6));
    Step();
    // 1025 draws are 1024 failures plus the one that fails past the limit. The item is still used
    // up, and the last message reports that the stat cannot rise.
    EXPECT_EQ(Draws(), 1025);
    EXPECT_EQ(Held(kPlayer), 0);
    EXPECT_EQ(Messages().back(), "ドールの 俊敏は\\nもう 上がらない！");
}

TEST_F(ItemRule, HpItemsAndTheScorchingTerrain) {
    struct Row {
        const char* name;
        std::uint16_t item, ability;
        int terrain, max_hp_for_test;
        // Takes the max HP and returns the expected HP after the step, starting from max / 2.
        std::function<int(int max)> hp_after;  // from HP = max / 2
        const char* message;
    } rows[] = {
        {"161 heals a quarter", 161, 0, 0, 0, [](int m) { return m / 2 + m / 4; }, "%sは %sで\\n体力を 回復した！"},
        {"180 heals 20", 180, 0, 0, 0, [](int m) { return m / 2 + 20; }, "%sは %sで\\n体力を 回復した！"},
        {"161 under terrain 2 hurts", 161, 0, 2, 0, [](int m) { return m / 2 - m / 4; }, "%sは %sで\\n体力が 削られた……"},
        {"161 under terrain 2 with 297", 161, 297, 2, 0, [](int m) { return m / 2; }, "%sは %sを使ったが\\n効果が なかった……"},
        {"180 under terrain 2", 180, 0, 2, 0, [](int m) { return m / 4 < 20 ? m / 2 - m / 4 : m / 2 - 20; }, "%sは %sで\\n体力が 削られた……"},
    };
    for (const Row& r : rows) {
        GivenHolder(Doll().Holding(r.item).Ability(r.ability));
        // Terrain 2 turns the heal into damage, and ability 297 (fourth row) leaves HP unchanged
        // while the item is still used.
        SetTerrain(r.terrain);
        // With m = 100: 161 gives 50 + 25 = 75, or 50 − 25 = 25 under terrain 2. Item 180 gives
        // 70, or 30 under terrain 2 because 100 / 4 = 25 is not below 20.
        const int m = MaxHp(kPlayer);
        PartyOf(kPlayer).hp = static_cast<std::int16_t>(m / 2);
        Step();
        EXPECT_EQ(Hp(kPlayer), r.hp_after(m)) << r.name;
        EXPECT_EQ(Held(kPlayer), 0) << r.name;
        EXPECT_EQ(Messages(), std::vector<std::string>{Named(r.message, "ドール", r.item)}) << r.name;
    }
    // 180 under terrain 2 on a doll whose max HP / 4 is below 20 loses max HP / 4.
    GivenHolder(Doll().Holding(180).Level(5));
    SetTerrain(2);
    const int m = MaxHp(kPlayer);
    // Stops the test if a level 5 doll is too sturdy for the quarter-below-20 case to happen.
    ASSERT_LT(m / 4, 20);
    PartyOf(kPlayer).hp = static_cast<std::int16_t>(m / 2);
    Step();
    // The loss is at least 1. A max HP of 3 gives 3 / 4 = 0, so 1 is taken, and a max HP of 19
    // takes 4, going from 9 to 5.
    EXPECT_EQ(Hp(kPlayer), m / 2 - std::max(m / 4, 1));
    // Above half HP, and a weakened doll outside terrain 2, keep the item.
    GivenHolder(Doll().Holding(161));
    // A fresh doll is at full HP, above the half that 161 needs.
    Step();
    EXPECT_EQ(Held(kPlayer), 161);
    // At 1 HP with ailment 5 and no terrain 2, item 161 is still not used.
    GivenHolder(Doll().Holding(161).Ailments(5));
    PartyOf(kPlayer).hp = 1;
    Step();
    EXPECT_EQ(Held(kPlayer), 161);
}

TEST_F(ItemRule, CuresAndReleases) {
    struct Row {
        const char* name;
        std::uint16_t item;
        std::uint8_t status1, status2;
        int confusion;
        bool triggers;
        // The status slots' values expected after the step. Rows that do not trigger keep their
        // starting values.
        int slot1_after, slot2_after;
    } rows[] = {
        {"165 cures all", 165, 3, 6, 2, true, 0, 0},
        {"165 cures confusion alone", 165, 0, 0, 2, true, 0, 0},
        {"165 with nothing", 165, 0, 0, 0, false, 0, 0},
        {"166 paralysis in slot 2", 166, 3, 6, 2, true, 3, 0},
        {"166 without paralysis", 166, 3, 4, 2, false, 3, 4},
        {"167 stop", 167, 9, 0, 0, true, 0, 0},
        {"168 poison, and confusion", 168, 1, 4, 3, true, 0, 4},
        {"168 bad poison", 168, 7, 0, 0, true, 0, 0},
        {"169 burn", 169, 5, 2, 0, true, 5, 0},
        {"169 bad burn", 169, 8, 0, 1, true, 0, 0},
        {"170 blindness", 170, 3, 0, 0, true, 0, 0},
        {"171 fear", 171, 6, 4, 0, true, 6, 0},
        {"172 weakness", 172, 5, 0, 0, true, 0, 0},
        {"173 confusion", 173, 3, 0, 2, true, 3, 0},
        {"173 without confusion", 173, 3, 0, 0, false, 3, 0},
    };
    for (const Row& r : rows) {
        GivenHolder(Doll().Holding(r.item).Ailments(r.status1, r.status2));
        // Confusion turns are written after Given, because the setup has no builder for them.
        DollOf(kPlayer).confusion_turns = r.confusion;
        Step();
        // Items are used up only when they trigger. For example, 166 with statuses 3 and 6 clears
        // only the 6 in slot 2 and keeps the 3.
        EXPECT_EQ(Held(kPlayer), r.triggers ? 0 : r.item) << r.name;
        EXPECT_EQ(PartyOf(kPlayer).status1, r.slot1_after) << r.name;
        EXPECT_EQ(PartyOf(kPlayer).status2, r.slot2_after) << r.name;
        if (r.triggers) {
            // Every triggering row expects confusion cleared too, including items whose target
            // status is something else (168 with 3 turns).
            EXPECT_EQ(+DollOf(kPlayer).confusion_turns, 0) << r.name;
            EXPECT_EQ(Messages(), std::vector<std::string>{Named("%sは %sで\\n状態異常を 治した！", "ドール", r.item)}) << r.name;
        }
    }
    // 177 releases every lock.
    GivenHolder(Doll().Holding(177));
    BattleDoll& d = DollOf(kPlayer);
    d.lock_turns = 2;
    d.locked_slot = 1;
    d.curse_turns = 3;
    d.cursed_slots[0] = 0;
    d.cursed_slots[1] = 2;
    d.tension_turns = 1;
    d.no_repeat = 1;
    Step();
    EXPECT_EQ(d.lock_turns + d.curse_turns + d.tension_turns + d.no_repeat, 0);
    // Each slot index returns to −1, so the three together sum to −3.
    EXPECT_EQ(d.locked_slot + d.cursed_slots[0] + d.cursed_slots[1], -3);
    EXPECT_EQ(Messages(), std::vector<std::string>{Named("%sは %sで\\nスキルの 縛りを 解いた！", "ドール", 177)});
    GivenHolder(Doll().Holding(177));
    DollOf(kPlayer).no_repeat = 1;
    Step();
    // With no counters set, no_repeat = 1 alone is enough for 177 to be used up.
    EXPECT_EQ(Held(kPlayer), 0) << "the claim flag alone triggers it";
}

TEST_F(ItemRule, StageRestoreAndInstantCharge) {
    GivenHolder(Doll().Holding(189).Stage(1, -2).Stage(5, 3).Stage(8, -1));
    Step();
    // Item 189 raises only the lowered stages back to 0 (types 1 and 8) and leaves the +3 on type
    // 5.
    EXPECT_EQ(Stage(kPlayer, 1), 0);
    EXPECT_EQ(Stage(kPlayer, 5), 3);
    EXPECT_EQ(Stage(kPlayer, 8), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{Named("%sは %sで\\n下がった 能力が 戻った！", "ドール", 189)});
    GivenHolder(Doll().Holding(190));
    DollOf(kPlayer).charge[1] = 2;
    DollOf(kPlayer).charge[3] = 1;
    Step();
    // One expression checks both counters: charge[1] + 10 × charge[3] must equal 13, which the
    // starting 2 and 1 (giving 12) do not.
    EXPECT_EQ(DollOf(kPlayer).charge[1] + DollOf(kPlayer).charge[3] * 10, 13);
    EXPECT_EQ(Held(kPlayer), 0);
}

// Accessory 222 copies only the rises the opponent made since the last snapshot.
TEST_F(ItemRule, StageCopySinceTheSnapshot) {
    // The opponent's starting +2 on type 1 and −1 on type 3 come before the snapshot, so 222 must
    // ignore them.
    GivenHolder(Doll().Holding(222), Doll().Stage(1, 2).Stage(3, -1));
    SnapshotStatStages();
    Step();
    EXPECT_EQ(Held(kPlayer), 222) << "no rise since the snapshot";
    // The arguments are (doll, change, type): rises on types 1, 3 and 9 and a drop on type 5. Only
    // the rises are copied, so type 5 stays at 0.
    AddStatStage(&DollOf(kOpponent), 1, 1);
    AddStatStage(&DollOf(kOpponent), 2, 3);
    AddStatStage(&DollOf(kOpponent), -1, 5);
    AddStatStage(&DollOf(kOpponent), 1, 9);
    Step();
    EXPECT_EQ(Held(kPlayer), 0);
    EXPECT_EQ(Stage(kPlayer, 1), 1);
    EXPECT_EQ(Stage(kPlayer, 3), 2);
    EXPECT_EQ(Stage(kPlayer, 5), 0);
    EXPECT_EQ(Stage(kPlayer, 9), 1);
    char text[128];
    std::snprintf(text, sizeof(text), "ドールの %sが\\n反応した！", GetTableString(222, GetItemTable().name));
    EXPECT_EQ(Messages().front(), text);
    // Four messages in all, the first being the item's reaction line.
    EXPECT_EQ(Messages().size(), 4u);
}

TEST_F(ItemRule, GemAndResistItemsBeforeTheHit) {
    constexpr std::uint16_t kFireSkill = 90;
    // The skill builder makes kFireSkill element 2 with power 60. Use then makes it the player's
    // current skill for the gem routine.
    Skill(kFireSkill).Element(2).Power(60);
    GivenHolder(Doll().Holding(202).Skills({kFireSkill}));
    Use(kPlayer, kFireSkill);
    Run([] { return RunElementGemItem(kPlayer); });
    EXPECT_EQ(DollOf(kPlayer).element_gem, 1);
    EXPECT_EQ(Held(kPlayer), 0);
    char text[128];
    std::snprintf(text, sizeof(text), "%sが 【炎】属性スキルの\\n威力を 強めた！", GetTableString(202, GetItemTable().name));
    EXPECT_EQ(Messages(), std::vector<std::string>{text});
    // Another element's gem, a status skill, or 252 on the other doll: nothing.
    GivenHolder(Doll().Holding(203).Skills({kFireSkill}));
    Use(kPlayer, kFireSkill);
    Run([] { return RunElementGemItem(kPlayer); });
    EXPECT_EQ(DollOf(kPlayer).element_gem, 0);
    // Ability 252 on the other doll blocks gem 202 even though the element matches.
    GivenHolder(Doll().Holding(202).Skills({kFireSkill}), Doll().Ability(252));
    Use(kPlayer, kFireSkill);
    Run([] { return RunElementGemItem(kPlayer); });
    EXPECT_EQ(Held(kPlayer), 202);
    // The resist item of fire against a strong fire hit.
    GivenHolder(Doll().Holding(132));
    // RunResistItem reads the global hit multiplier. 2.0 counts as a strong hit, and 1.0 does not
    // (first row below).
    skill_use_hit.multiplier = 2.0;
    Run([] { return RunResistItem(kPlayer, kFireSkill); });
    EXPECT_EQ(DollOf(kPlayer).halve_next_damage, 1);
    EXPECT_EQ(Held(kPlayer), 0);
    std::snprintf(text, sizeof(text), "ドールは %sで\\n【炎】スキルに 備えた！", GetTableString(132, GetItemTable().name));
    EXPECT_EQ(Messages(), std::vector<std::string>{text});
    struct Row {
        const char* name;
        double mult;
        std::function<void(ItemRule&)> setup;
    } rows[] = {
        {"an even hit", 1.0, [](ItemRule&) {}},
        {"behind a barrier option", 2.0, [](ItemRule& t) { t.DollOf(kPlayer).barrier_option = 1; }},
        {"245 on the holder", 2.0, [](ItemRule& t) { t.DollOf(kPlayer).ability = 245; }},
        {"252 on the attacker", 2.0, [](ItemRule& t) { t.DollOf(kOpponent).ability = 252; }},
    };
    for (const Row& r : rows) {
        GivenHolder(Doll().Holding(132));
        // The global multiplier is set again on every row, because the previous row's value would
        // otherwise be read.
        skill_use_hit.multiplier = r.mult;
        // Setup runs after GivenHolder, so the fresh dolls it builds do not overwrite the flag or
        // ability the row sets.
        r.setup(*this);
        Run([] { return RunResistItem(kPlayer, kFireSkill); });
        EXPECT_EQ(Held(kPlayer), 132) << r.name;
    }
}

TEST_F(ItemRule, EjectItemsOutsideWildBattles) {
    // Phase queue entries 1 to 8 that a forced switch of the attacker writes.
    const std::uint8_t kTurnRest[8] = {10, 4, 11, 4, 12, 13, 14, 5};
    // 194 on the target sends the attacker (side 1) away.
    for (std::uint8_t kind : {0, 1}) {
        // Each side gets a second doll, so a replacement exists. With one doll per side (further
        // down) nothing happens.
        Given(Player({Doll().Holding(194), Doll()}), Opponent({Doll(), Doll()}));
        battle_kind = kind;
        // Clears the phase queue's 17 bytes, so any non-zero entry afterwards was written by the
        // eject routine.
        std::memset(GetPhaseQueue(), 0, 17);
        // Clears the peer command, so the 255 and 1 checked later come from this run.
        peer_command.switch_slot = 0;
        peer_command.forced_switch = 0;
        Run([] { return RunEjectItem(kPlayer); });
        if (kind == 0) {
            EXPECT_EQ(Held(kPlayer), 194) << "never in a wild battle";
            EXPECT_EQ(GetPhaseQueue()->phase[1], 0);
            continue;
        }
        EXPECT_EQ(Held(kPlayer), 0);
        // The attacker, not the holder, gets switch mode 3. Its slot is left open as 255, and the
        // switch is marked forced.
        EXPECT_EQ(DollOf(kOpponent).switch_mode, 3);
        EXPECT_EQ(peer_command.switch_slot, 255);
        EXPECT_EQ(peer_command.forced_switch, 1);
        EXPECT_EQ(std::vector<std::uint8_t>(GetPhaseQueue()->phase + 1, GetPhaseQueue()->phase + 9),
                  std::vector<std::uint8_t>(kTurnRest, kTurnRest + 8));
        EXPECT_EQ(Messages(), std::vector<std::string>{"ドールは 相手の ドールに\\nご退場を 願った！"});
    }
    // No one to send in instead: nothing happens.
    Given(Player({Doll().Holding(194)}), Opponent({Doll()}));
    Run([] { return RunEjectItem(kPlayer); });
    EXPECT_EQ(Held(kPlayer), 194);
    // 195 takes its own holder out.
    for (std::uint8_t kind : {0, 3}) {
        Given(Player({Doll(), Doll()}), Opponent({Doll().Holding(195), Doll()}));
        battle_kind = kind;
        std::memset(GetPhaseQueue(), 0, 17);
        Run([] { return RunEjectItem(kOpponent); });
        // Item 195 gives its own holder switch mode 2 and phase 8 the value 5. In kind 0 it does
        // neither.
        EXPECT_EQ(DollOf(kOpponent).switch_mode, kind == 0 ? 0 : 2) << "kind " << int(kind);
        EXPECT_EQ(GetPhaseQueue()->phase[8], kind == 0 ? 0 : 5) << "kind " << int(kind);
    }
    // peer_command is not cleared in this loop, so its value is whatever the earlier runs left.
    EXPECT_EQ(peer_command.switch_slot, 255);
    // The log holds only the last run's message, the kind 3 one. Given sets up a new battle for
    // each pass.
    EXPECT_EQ(Messages(), std::vector<std::string>{Named("%sは %sに\\n従った！", "相手の ドール", 195)});
}

// Ability 252 on either doll switches the step items off, but not the end-of-turn items.
TEST_F(ItemRule, AbilitiesThatSwitchAccessoriesOff) {
    // The opponent's 252 blocks a step item even at 1 HP.
    GivenHolder(Doll().Holding(148).Hp(1), Doll().Ability(252));
    Step();
    EXPECT_EQ(Held(kPlayer), 148);
    // Ability 245 on the holder itself also blocks it.
    GivenHolder(Doll().Holding(148).Hp(1).Ability(245));
    Step();
    EXPECT_EQ(Held(kPlayer), 148);
    // End-of-turn item 282 still heals with 252 on the opponent. For example, max HP 160 heals 10,
    // from 10 to 20.
    GivenHolder(Doll().Holding(282), Doll().Ability(252));
    PartyOf(kPlayer).hp = 10;
    EndOfTurn();
    EXPECT_EQ(Hp(kPlayer), 10 + MaxHp(kPlayer) / 16);
    // Ability 245 on the holder, unlike 252, also stops the end-of-turn item.
    GivenHolder(Doll().Holding(282).Ability(245));
    PartyOf(kPlayer).hp = 10;
    EndOfTurn();
    EXPECT_EQ(Hp(kPlayer), 10);
    // The slower doll's step uses index 1.
    GivenHolder(Doll(), Doll().Holding(148).Hp(1));
    // Index 1 is speed_order[1], the opponent, as GivenHolder set it.
    Run([] { return RunHeldItemStep(1); });
    EXPECT_EQ(Stage(kOpponent, 1), 1);
}

TEST_F(ItemRule, EndOfTurnItems) {
    // 282 heals a sixteenth and stays; under terrain 2 it hurts (not a doll with 297).
    GivenHolder(Doll().Holding(282));
    PartyOf(kPlayer).hp = 10;
    EndOfTurn();
    EXPECT_EQ(Hp(kPlayer), 10 + MaxHp(kPlayer) / 16);
    EXPECT_EQ(Held(kPlayer), 282);
    EXPECT_EQ(Messages(), std::vector<std::string>{Named("%sは %sで\\n体力を 回復した！", "ドール", 282)});
    GivenHolder(Doll().Holding(282));
    SetTerrain(2);
    // From full HP, terrain 2 takes a sixteenth, and ability 297 (next case) takes nothing.
    EndOfTurn();
    EXPECT_EQ(Hp(kPlayer), MaxHp(kPlayer) - MaxHp(kPlayer) / 16);
    EXPECT_EQ(Messages(), std::vector<std::string>{Named("%sは %sで\\n体力で 体力が削られた……", "ドール", 282)});
    GivenHolder(Doll().Holding(282).Ability(297));
    SetTerrain(2);
    EndOfTurn();
    EXPECT_EQ(Hp(kPlayer), MaxHp(kPlayer));
    // 283 hurts, except a poison doll, which it heals like 282.
    GivenHolder(Doll().Holding(283));
    EndOfTurn();
    EXPECT_EQ(Hp(kPlayer), MaxHp(kPlayer) - MaxHp(kPlayer) / 16);
    EXPECT_EQ(Messages(), std::vector<std::string>{Named("%sは %sで\\nダメージを 受けた！", "ドール", 283)});
    // Element 12 as the second element is enough for 283 to heal instead of hurt.
    GivenHolder(Doll().Holding(283).Elements(3, 12));
    PartyOf(kPlayer).hp = 10;
    EndOfTurn();
    EXPECT_EQ(Hp(kPlayer), 10 + MaxHp(kPlayer) / 16);
    // 284 and 285 give bad poison and bad burn, and stay.
    struct Row {
        std::uint16_t item;
        std::uint8_t ailment;
    } rows[] = {{284, 7}, {285, 8}};
    for (const Row& r : rows) {
        GivenHolder(Doll().Holding(r.item));
        EndOfTurn();
        // Item 284 sets status 7 and 285 sets status 8 in slot 1, and both items stay held.
        EXPECT_EQ(PartyOf(kPlayer).status1, r.ailment);
        EXPECT_EQ(Held(kPlayer), r.item);
        char text[128];
        std::snprintf(text, sizeof(text), "ドールの %sが\\n効果を 発揮した！", GetTableString(r.item, GetItemTable().name));
        EXPECT_EQ(Messages().front(), text);
        // Nothing once it cannot be given.
        ClearBattleMessageLog();
        // With the status already in place, a second end of turn writes no message.
        EndOfTurn();
        EXPECT_TRUE(Messages().empty());
    }
    GivenHolder(Doll().Holding(284).Elements(12));
    EndOfTurn();
    // A doll with element 12 gets no status from 284 and no message.
    EXPECT_EQ(PartyOf(kPlayer).status1, 0);
    EXPECT_TRUE(Messages().empty());
}

}  // namespace

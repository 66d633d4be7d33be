// Accessory rules: knocking away, stealing, stealing and using, taking back and exchanging the held
// accessories; what each shows, draws and leaves in the dolls' records and the consumed-accessory
// records of the active party slots. v1, v2 ... are the pinned pool values in draw order.
#include "skill_rules/accessory_rules.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "battle/battle_frame.h"
#include "battle/battle_setup.h"
#include "battle/stat_stages.h"
#include "battle/status_anims.h"
#include "data/player_state.h"
#include "data/text_tables.h"
#include "rule_driver.h"

namespace {

// The single message that every refused check in these tests leaves.
const std::string kFailed = "しかし スキルは 失敗した。";
// The follow-up message when a stolen accessory finds nothing to mend.
const std::string kNothing = "しかし 何も 起こらなかった！";

class AccessoryRule : public SkillRuleTest {
  protected:
    // Reads the accessory that the side's battle doll holds, through GetHeldItem.
    int Held(int side) { return GetHeldItem(DollOf(side)); }
    // The consumed-accessory record lives on the party slot of the side's active doll, not on the
    // battle doll, so these helpers read it there.
    PartySlot& Active(int side) { return Side(side).slots[Side(side).active_slot]; }
    int Consumed(int side) { return Active(side).consumed_accessory; }
    // A message with a doll's name and an item's name from the item table.
    static std::string Text(const char* format, int side, int item) {
        // The message is formatted into 256 bytes. The format must take the doll's name and then
        // the item's name, both as %s.
        char text[256];
        std::snprintf(text, sizeof(text), format, Named(side).c_str(),
                      GetTableString(item, GetItemTable().name));
        return text;
    }
    // The sample set's items: its accessory rows carry genre 2.
    void UseItemRows(std::initializer_list<std::pair<int, int>> genres) {
        // Every id below kItemCount gets a row priced 100 with genre 255, unless it is listed. A
        // listed id takes its given genre, and a later pair for the same id wins.
        std::string csv = "id,name,price,genre,a,b,c,d,byte,value,text\r\n";
        for (int k = 0; k < kItemCount; ++k) {
            int genre = 255;
            for (const auto& [item, g] : genres)
                if (item == k) genre = g;
            csv += std::to_string(k) + ",品" + std::to_string(k) + ",100," + std::to_string(genre) +
                   ",0,0,0,0,0,0,説明\r\n";
        }
        // The file is written in place of the item data and then loaded again, so the rules read
        // the genres set here.
        WriteGameFile("dat\\vh_dat3\\item\\ItemData.csv", csv);
        LoadItemTable();
    }
};

// Rule 143 clears the target's held accessory and also the consumed record of its active slot.
// Rule 186 then has nothing to take back. No value is drawn.
TEST_F(AccessoryRule, KnockingTheAccessoryAway) {
    {
        SCOPED_TRACE("lost, and it cannot be taken back");
        Given(Player(Doll()), Opponent(Doll().Holding(148)));
        Active(kOpponent).consumed_accessory = 150;
        const RuleRun run = RunRule(143, kPlayer, 0);
        EXPECT_EQ(run.messages,
                  std::vector<std::string>{Text("%sは\\n%sを なくしてしまった！", kOpponent, 148)});
        EXPECT_EQ(Held(kOpponent), 0);
        EXPECT_EQ(Consumed(kOpponent), 0);
        EXPECT_EQ(run.draws, 0);
    }
    for (std::uint16_t bad : {1024, 65535}) {
        // An id past the item table (a replay's record): lost and stolen without a name to read.
        Given(Player(Doll()), Opponent(Doll().Holding(bad)));
        EXPECT_EQ(RunRule(143, kPlayer, 0).messages,
                  std::vector<std::string>{Text("%sは\\n%sを なくしてしまった！", kOpponent, bad)});
        EXPECT_EQ(Held(kOpponent), 0) << bad;
        Given(Player(Doll()), Opponent(Doll().Holding(bad)));
        // Rule 146 moves even an out-of-table id into the player's hand unchanged.
        RunRule(146, kPlayer, 0);
        EXPECT_EQ(Held(kPlayer), bad) << bad;
    }
    // The target keeps 148 without any message when its barrier_option is set, even against a user
    // holding 287, or when it holds ability 250.
    const struct {
        const char* name;
        std::uint16_t user_ability, target_ability;
        std::uint8_t barrier;
    } kept[] = {
        {"barrier option", 0, 0, 1}, {"barrier option, user 287 too", 287, 0, 1}, {"ability 250", 0, 250, 0}};
    for (const auto& c : kept) {
        Given(Player(Doll().Ability(c.user_ability)),
              Opponent(Doll().Holding(148).Ability(c.target_ability)));
        DollOf(kOpponent).barrier_option = c.barrier;
        const RuleRun run = RunRule(143, kPlayer, 0);
        EXPECT_TRUE(run.messages.empty()) << c.name;
        EXPECT_EQ(Held(kOpponent), 148) << c.name;
    }
}

// Rule 146 moves the target's 161 to an empty-handed user. It does nothing, and says nothing, when
// the user already holds an accessory or when the target holds 250, unless the user holds 293.
TEST_F(AccessoryRule, Stealing) {
    const struct {
        const char* name;
        std::uint16_t user_ability, user_held, target_ability;
        bool taken;
    } cases[] = {
        {"empty-handed user", 0, 0, 0, true},
        {"293 passes 250", 293, 0, 250, true},
        {"user already holds one", 0, 149, 0, false},
        {"250 keeps it", 0, 0, 250, false},
    };
    for (const auto& c : cases) {
        Given(Player(Doll().Ability(c.user_ability).Holding(c.user_held)),
              Opponent(Doll().Ability(c.target_ability).Holding(161)));
        // The target's consumed record is set to 152 to show that stealing, whether it succeeds or
        // not, leaves that record alone.
        Active(kOpponent).consumed_accessory = 152;
        const RuleRun run = RunRule(146, kPlayer, 0);
        EXPECT_EQ(Held(kPlayer), c.taken ? 161 : c.user_held) << c.name;
        EXPECT_EQ(Held(kOpponent), c.taken ? 0 : 161) << c.name;
        EXPECT_EQ(run.messages, c.taken ? std::vector<std::string>{Text("%sは %sを\\n奪った！", kPlayer, 161)}
                                        : std::vector<std::string>{})
            << c.name;
        EXPECT_EQ(Consumed(kOpponent), 152) << c.name << ": the record stays";
    }
}

TEST_F(AccessoryRule, StealingAndUsingAStatAccessory) {
    // 148, 154 and 173 become genre 2 and 274 becomes genre 3. Only genre 2 counts as a consumable
    // that rule 172 uses.
    UseItemRows({{148, 2}, {154, 2}, {173, 2}, {274, 3}});
    {
        SCOPED_TRACE("148 raises 集弾 by one");
        Given(Player(Doll()), Opponent(Doll().Holding(148)));
        Active(kOpponent).consumed_accessory = 150;
        // acc_anim_side is reset to -1, so the test can see the rule set it to side 0, the thief.
        acc_anim_side = -1;
        // A stage change left mid-way before: the stolen accessory's change still runs from its start.
        ResetStatStageChange();
        ASSERT_EQ(ChangeStatStage(2, kOpponent, 1, 1, 1, 0, nullptr), 1);
        const RuleRun run = RunRule(172, kPlayer, 0);
        EXPECT_EQ(acc_anim_side, 0);
        ASSERT_FALSE(run.messages.empty());
        EXPECT_EQ(run.messages.front(), Text("%sは %sを\\n奪って 使った！", kPlayer, 148));
        // The user's stat 1 rises one stage. Both hands end empty and the target's consumed record
        // is cleared. Stat accessories draw nothing.
        EXPECT_EQ(GetStatStage(1, DollOf(kPlayer)), 1);
        EXPECT_EQ(Held(kOpponent), 0);
        EXPECT_EQ(Held(kPlayer), 0);
        EXPECT_EQ(Consumed(kOpponent), 0);
        EXPECT_EQ(run.draws, 0);
    }
    {
        SCOPED_TRACE("148 with 集弾 at +6: the theft, then nothing");
        // Stat 1 already sits at +6, so after the theft message the rise can only say kNothing.
        // The target still loses the accessory.
        Given(Player(Doll().Stage(1, 6)), Opponent(Doll().Holding(148)));
        const RuleRun run = RunRule(172, kPlayer, 0);
        EXPECT_EQ(run.messages,
                  (std::vector<std::string>{Text("%sは %sを\\n奪って 使った！", kPlayer, 148), kNothing}));
        EXPECT_EQ(Held(kOpponent), 0);
    }
    {
        SCOPED_TRACE("154: draws 6 and 9 are drawn again, then 散弾 +2");
        Given(Player(Doll()), Opponent(Doll().Holding(154)));
        PinValues({5, 8, 2});  // mod 9 + 1: 6, 9, 3
        const RuleRun run = RunRule(172, kPlayer, 0);
        // Three draws are needed: the first two map to stats 6 and 9, which are drawn again. The
        // third maps to stat 3, which rises two stages while stat 5 stays at 0.
        EXPECT_EQ(run.draws, 3);
        EXPECT_EQ(GetStatStage(3, DollOf(kPlayer)), 2);
        EXPECT_EQ(GetStatStage(5, DollOf(kPlayer)), 0);
    }
    {
        SCOPED_TRACE("154 with every stat at its top: 1025 draws, then nothing");
        // Every stat that 154 can pick is at +6, so every draw fails. The rule stops after 1025
        // draws and says kNothing.
        Given(Player(
                  Doll().Stage(1, 6).Stage(2, 6).Stage(3, 6).Stage(4, 6).Stage(5, 6).Stage(7, 6).Stage(8, 6)),
              Opponent(Doll().Holding(154)));
        const RuleRun run = RunRule(172, kPlayer, 0);
        EXPECT_EQ(run.draws, 1025);
        EXPECT_EQ(run.messages.back(), kNothing);
    }
    {
        // 173 is marked genre 2 and so is stolen and used, but it changes nothing for the user.
        SCOPED_TRACE("173 does nothing for the user");
        Given(Player(Doll()), Opponent(Doll().Holding(173)));
        const RuleRun run = RunRule(172, kPlayer, 0);
        EXPECT_EQ(run.messages,
                  (std::vector<std::string>{Text("%sは %sを\\n奪って 使った！", kPlayer, 173), kNothing}));
    }
    // Each of these leaves no message and leaves the accessory with the target. The cases are
    // genre 3, a barrier, ability 250, and ids past the table, which rule 146 would still steal.
    const struct {
        const char* name;
        std::uint16_t held;
        std::uint8_t barrier;
        std::uint16_t ability;
    } untouched[] = {{"not a consumable (genre 3)", 274, 0, 0},
                     {"barrier option", 148, 1, 0},
                     {"250", 148, 0, 250},
                     {"an id past the table", 1024, 0, 0},
                     {"65535", 65535, 0, 0}};
    for (const auto& c : untouched) {
        Given(Player(Doll()), Opponent(Doll().Holding(c.held).Ability(c.ability)));
        DollOf(kOpponent).barrier_option = c.barrier;
        const RuleRun run = RunRule(172, kPlayer, 0);
        EXPECT_TRUE(run.messages.empty()) << c.name;
        EXPECT_EQ(Held(kOpponent), c.held) << c.name;
    }
}

TEST_F(AccessoryRule, StealingAndUsingAHealOrACure) {
    UseItemRows({{161, 2}, {165, 2}, {168, 2}, {169, 2}, {177, 2}, {180, 2}, {189, 2}});
    const std::string healed = "ドールは 体力を\\n回復した！";
    const std::string cured = "ドールの 状態異常が\\n治った！";
    const struct {
        const char* name;
        std::uint16_t item;
        int hp;  // of 100 (-1 full)
        std::uint8_t status1, status2;
        int hp_after;
        std::uint8_t status1_after, status2_after;
        const std::string* said;
        int recovery_kind;  // -1 none
    } cases[] = {
        {"161 heals a quarter", 161, 50, 0, 0, 75, 0, 0, &healed, 0},
        {"161 at full HP", 161, -1, 0, 0, 100, 0, 0, &kNothing, -1},
        {"180 heals 20", 180, 50, 0, 0, 70, 0, 0, &healed, 0},
        {"165 cures all", 165, -1, 1, 0, 100, 0, 0, &cured, 1},
        {"168 cures 猛毒", 168, -1, 7, 3, 100, 0, 3, &cured, 1},
        {"169 cures 火傷 before 大火傷", 169, -1, 8, 2, 100, 8, 0, &cured, 1},
        {"169 without a burn", 169, -1, 3, 0, 100, 3, 0, &kNothing, -1},
    };
    for (const auto& c : cases) {
        // The status1 and status2 columns go into Ailments, and the target holds the case's item.
        Given(Player(Doll().Base({100, 100, 100, 100, 100, 100}).Ailments(c.status1, c.status2)),
              Opponent(Doll().Holding(c.item)));
        const int max = MaxHp(kPlayer);
        // HP given as a share of 100 of the maximum.
        if (c.hp >= 0) PartyOf(kPlayer).hp = static_cast<std::int16_t>(max * c.hp / 100);
        // status_counter and confusion_turns start nonzero, so the test can show that only 165
        // clears them.
        PartyOf(kPlayer).status_counter = 3;
        DollOf(kPlayer).confusion_turns = 2;
        // Both globals start at -1, so the test sees whether the rule sets them: kind 0 for a
        // heal, 1 for a cure, and side 0 each time.
        recovery_kind = -1;
        recovery_side = -1;
        const int before = Hp(kPlayer);
        const RuleRun run = RunRule(172, kPlayer, 0);
        // 161 heals a quarter of the maximum and 180 heals a flat 20. For example, at 50 of 100
        // HP, 161 gives 75 and 180 gives 70. At full HP (-1) neither heals.
        const int expected_hp = c.item == 161 && c.hp >= 0   ? before + max / 4
                                : c.item == 180 && c.hp >= 0 ? before + 20
                                                             : before;
        EXPECT_EQ(Hp(kPlayer), expected_hp) << c.name;
        EXPECT_EQ(+PartyOf(kPlayer).status1, c.status1_after) << c.name;
        EXPECT_EQ(+PartyOf(kPlayer).status2, c.status2_after) << c.name;
        // Every case says two things: first the theft, then the effect or kNothing.
        ASSERT_EQ(run.messages.size(), 2u) << c.name;
        EXPECT_EQ(run.messages[1], *c.said) << c.name;
        EXPECT_EQ(recovery_kind, c.recovery_kind) << c.name;
        EXPECT_EQ(recovery_side, c.recovery_kind < 0 ? -1 : 0) << c.name;
        const bool all = c.item == 165;
        EXPECT_EQ(+PartyOf(kPlayer).status_counter, all ? 0 : 3) << c.name;
        EXPECT_EQ(+DollOf(kPlayer).confusion_turns, all ? 0 : 2) << c.name;
    }
    {
        // 177 clears every lock field: lock, curse and tension turns go to 0, the slots go to -1,
        // and no_repeat goes to 0.
        SCOPED_TRACE("177 releases every lock");
        Given(Player(Doll()), Opponent(Doll().Holding(177)));
        BattleDoll& u = DollOf(kPlayer);
        u.lock_turns = 2;
        u.locked_slot = 1;
        u.curse_turns = 3;
        u.cursed_slots[0] = 0;
        u.cursed_slots[1] = 2;
        u.tension_turns = 1;
        u.no_repeat = 1;
        const RuleRun run = RunRule(172, kPlayer, 0);
        EXPECT_EQ(run.messages.back(), "ドールの\\nスキルの 縛りが 解けた！");
        EXPECT_EQ(+u.lock_turns, 0);
        EXPECT_EQ(+u.locked_slot, -1);
        EXPECT_EQ(+u.curse_turns, 0);
        EXPECT_EQ(+u.cursed_slots[0], -1);
        EXPECT_EQ(+u.cursed_slots[1], -1);
        EXPECT_EQ(+u.tension_turns, 0);
        EXPECT_EQ(+u.no_repeat, 0);
    }
    {
        // 189 brings stages below 0 back to 0 and leaves the +3 on stat 2 as it is.
        SCOPED_TRACE("189 puts back only the lowered stages");
        Given(Player(Doll().Stage(1, -2).Stage(8, -1).Stage(2, 3)), Opponent(Doll().Holding(189)));
        const RuleRun run = RunRule(172, kPlayer, 0);
        EXPECT_EQ(run.messages.back(), "ドールの 下がった 能力が\\n戻った！");
        EXPECT_EQ(GetStatStage(1, DollOf(kPlayer)), 0);
        EXPECT_EQ(GetStatStage(8, DollOf(kPlayer)), 0);
        EXPECT_EQ(GetStatStage(2, DollOf(kPlayer)), 3);
    }
}

// Rule 186 gives an empty-handed user the accessory recorded as consumed in its active slot. The
// record stays at 150 afterwards.
TEST_F(AccessoryRule, TakingBackTheUsedUpAccessory) {
    {
        SCOPED_TRACE("empty-handed with 150 used up");
        Given(Player(Doll()), Opponent(Doll()));
        Active(kPlayer).consumed_accessory = 150;
        const RuleRun run = RunRule(186, kPlayer, 0);
        EXPECT_EQ(run.check, 1);
        EXPECT_EQ(Held(kPlayer), 150);
        EXPECT_EQ(run.messages, std::vector<std::string>{Text("%sは %sを再利用した！", kPlayer, 150)});
        EXPECT_EQ(Consumed(kPlayer), 150);
    }
    {
        // The rule reads only the active slot's record. Slot 3's 151, named through
        // consumed_accessory_ref, gives check 0 and no accessory.
        SCOPED_TRACE("a stale reference in the doll's record is not followed");
        Given(Player(Doll()), Opponent(Doll()));
        Active(kPlayer).consumed_accessory = 0;
        Side(kPlayer).slots[3].consumed_accessory = 151;
        DollOf(kPlayer).consumed_accessory_ref = 2 + 3;
        EXPECT_EQ(RunRule(186, kPlayer, 0).check, 0);
        EXPECT_EQ(Held(kPlayer), 0);
    }
    // Rule 186 fails in two cases: nothing was used up (held 0, record 0), or the user already
    // holds 149 while 150 is recorded. The hand stays as it was.
    for (std::uint16_t held : {0, 149}) {
        Given(Player(Doll().Holding(held)), Opponent(Doll()));
        Active(kPlayer).consumed_accessory = held == 0 ? 0 : 150;
        const RuleRun run = RunRule(186, kPlayer, 0);
        EXPECT_EQ(run.check, 0) << held;
        EXPECT_EQ(run.messages, std::vector<std::string>{kFailed}) << held;
        EXPECT_EQ(Held(kPlayer), held) << held;
    }
}

// Rule 197 swaps the held accessories and clears the consumed records of both active slots.
TEST_F(AccessoryRule, Exchanging) {
    {
        SCOPED_TRACE("only the user holds: one message, naming the target");
        Given(Player(Doll()), Opponent(Doll()));
        // The item is set on the user's party record directly, and Held reads it back through the
        // battle doll.
        SetHeldItem(GetBattleDollParty(DollOf(kPlayer)), 161);
        Active(kPlayer).consumed_accessory = 150;
        Active(kOpponent).consumed_accessory = 151;
        const RuleRun run = RunRule(197, kPlayer, 0);
        EXPECT_EQ(run.check, 1);
        EXPECT_EQ(Held(kOpponent), 161);
        EXPECT_EQ(Held(kPlayer), 0);
        EXPECT_EQ(run.messages, std::vector<std::string>{Text("%sは %sを手に入れた！", kOpponent, 161)});
        EXPECT_EQ(Consumed(kPlayer), 0);
        EXPECT_EQ(Consumed(kOpponent), 0);
    }
    {
        SCOPED_TRACE("both hold: the user's message first");
        // 65535 is swapped like any other id. The user's message comes before the target's.
        Given(Player(Doll().Holding(148)), Opponent(Doll().Holding(65535)));
        const RuleRun run = RunRule(197, kPlayer, 0);
        EXPECT_EQ(Held(kPlayer), 65535);
        EXPECT_EQ(Held(kOpponent), 148);
        EXPECT_EQ(run.messages, (std::vector<std::string>{Text("%sは %sを手に入れた！", kPlayer, 65535),
                                                          Text("%sは %sを手に入れた！", kOpponent, 148)}));
    }
    // Rule 197 fails against a target holding 250, and when neither doll holds anything.
    const struct {
        const char* name;
        std::uint16_t target_ability, user_held;
    } fails[] = {{"target 250", 250, 161}, {"neither holds", 0, 0}};
    for (const auto& c : fails) {
        Given(Player(Doll().Holding(c.user_held)), Opponent(Doll().Ability(c.target_ability)));
        const RuleRun run = RunRule(197, kPlayer, 0);
        EXPECT_EQ(run.check, 0) << c.name;
        EXPECT_EQ(run.messages, std::vector<std::string>{kFailed}) << c.name;
        EXPECT_EQ(Held(kPlayer), c.user_held) << c.name;
    }
}

// The player's doll steals 161 in a battle of kind kBattleHandler.
TEST_F(AccessoryRule, AStolenAccessoryGoesBackWhenTheBattleEnds) {
    Given(Player(Doll()), Opponent(Doll().Holding(161)));
    battle_kind = kBattleHandler;
    RunRule(146, kPlayer, 0);
    ASSERT_EQ(Held(kPlayer), 161);
    BattleLeave();
    DollCore core;
    // After BattleLeave, the stored party record is unscrambled to show that the player's first
    // doll keeps no accessory.
    UnscrambleDollCore(&player_state.party[0].stored, &core);
    EXPECT_EQ(+core.accessory, 0);
}

}  // namespace

// Every row of the stolen-and-used accessory table, the user on each side in turn: once with the user in
// a state the accessory mends (the announcement of the theft, then the row's effect and its message),
// once in a state it does not ("しかし 何も 起こらなかった！", nothing changed). The stolen accessory
// leaves the target either way.
TEST_F(AccessoryRule, EveryRowOfTheStolenAccessoryTable) {
    // Each kind says how a row's effect shows, and so which setup lets the accessory mend
    // something.
    enum Kind { kStat, kRandomStat, kHeal, kCure, kRelease, kRestore, kNone };
    const struct {
        std::uint16_t item;
        Kind kind;
        int value;  // the stat, the HP healed of 100, or the ailment cured (0: all)
    } rows[] = {
        {148, kStat, 1},  {149, kStat, 2},  {150, kStat, 3},  {151, kStat, 4},  {152, kStat, 5},
        {153, kStat, 9},  {154, kRandomStat, 4},              {155, kStat, 7},  {156, kStat, 8},
        {161, kHeal, 25}, {165, kCure, 0},  {166, kCure, 6},  {167, kCure, 9},  {168, kCure, 1},
        {169, kCure, 2},  {170, kCure, 3},  {171, kCure, 4},  {172, kCure, 5},  {177, kRelease, 0},
        {180, kHeal, 20}, {189, kRestore, 0}, {173, kNone, 0},
    };
    // Every row's item is marked genre 2, so each counts as a consumable that rule 172 uses.
    std::initializer_list<std::pair<int, int>> consumables = {
        {148, 2}, {149, 2}, {150, 2}, {151, 2}, {152, 2}, {153, 2}, {154, 2}, {155, 2}, {156, 2}, {161, 2}, {165, 2},
        {166, 2}, {167, 2}, {168, 2}, {169, 2}, {170, 2}, {171, 2}, {172, 2}, {173, 2}, {177, 2}, {180, 2}, {189, 2}};
    UseItemRows(consumables);
    // The names are indexed by stat number. 0 and 6 are empty, as no row raises them.
    const char* const kStatNames[] = {"", "集弾", "集防", "散弾", "散防", "俊敏", "", "命中", "回避", "痛烈率"};
    // The user flips on every row, so side 1 steals first, then side 0, and so on.
    int user = 0;
    for (const auto& row : rows) {
        user = 1 - user;
        const int target = 1 - user;
        const std::string name = Named(user);
        for (const bool mends : {true, false}) {
            // kNone has no case where it mends. kRandomStat's no-mend case costs 1025 draws and is
            // covered in StealingAndUsingAStatAccessory.
            if (row.kind == kNone && mends) continue;
            if (row.kind == kRandomStat && !mends) continue;  // 1025 draws, pinned elsewhere
            SCOPED_TRACE(std::to_string(row.item) + (mends ? " mends" : " finds nothing to mend"));
            DollSpec doll = Doll().Level(30);  // 100 maximum HP
            // With nothing to mend, the row's stat starts at its top: 6, or 2 for stat 9.
            if (row.kind == kStat && !mends) doll.Stage(row.value, row.value == 9 ? 2 : 6);
            if (row.kind == kCure) {
                // With nothing to mend, a doll gets no ailment (row 0), ailment 4 (row 3) or
                // ailment 3 (other rows), which is never the row's own. When it mends, row 0 gets
                // (1, 3) and the others get their own ailment.
                if (!mends) doll.Ailments(row.value == 0 ? 0 : row.value == 3 ? 4 : 3);
                else if (row.value == 0) doll.Ailments(1, 3);
                else doll.Ailments(static_cast<std::uint8_t>(row.value));
            }
            // Stat 1 at -2 gives the restore something to put back. At +2 nothing is lowered.
            if (row.kind == kRestore) doll.Stage(1, mends ? -2 : 2);
            // With 100 maximum HP, 50 leaves room for either heal, so the expected HP is 50 plus
            // the row's value.
            if (row.kind == kHeal && mends) doll.Hp(50);
            if (user == kPlayer) Given(Player(doll), Opponent(Doll().Holding(row.item)));
            else Given(Player(Doll().Holding(row.item)), Opponent(doll));
            BattleDoll& u = DollOf(user);
            // Both are set nonzero, so each cure row shows which of them it clears. The counter is
            // cleared for 0 and 9, and confusion only for 0.
            PartyOf(user).status_counter = 3;
            u.confusion_turns = 2;
            if (row.kind == kRelease && mends) {
                u.lock_turns = 2;
                u.locked_slot = 1;
            }
            // A copy of the party record taken before the rule, for the no-mend checks.
            const PartyDoll before = PartyOf(user);
            PinValues({3});  // 154: 3 mod 9 + 1 = 4, 散防
            const RuleRun run = RunRule(172, user, 0);
            EXPECT_EQ(run.check, 1);
            // The stolen accessory is used up whether or not it mends, so both hands end empty.
            EXPECT_EQ(Held(target), 0);
            EXPECT_EQ(Held(user), 0);
            std::string said = kNothing;
            if (mends) {
                switch (row.kind) {
                case kStat:
                case kRandomStat:
                    said = name + "の " + kStatNames[row.value] + "が\\n" +
                           (row.kind == kRandomStat ? "２段階 上がった！" : "上がった！");
                    EXPECT_EQ(GetStatStage(static_cast<std::uint8_t>(row.value), u), row.kind == kRandomStat ? 2 : 1);
                    break;
                case kHeal:
                    said = name + "は 体力を\\n回復した！";
                    EXPECT_EQ(Hp(user), 50 + row.value);
                    break;
                case kCure: {
                    said = name + "の 状態異常が\\n治った！";
                    const bool all = row.value == 0 || row.value == 9;
                    EXPECT_EQ(+PartyOf(user).status1, 0);
                    EXPECT_EQ(+PartyOf(user).status2, 0);
                    EXPECT_EQ(+PartyOf(user).status_counter, all ? 0 : 3);
                    EXPECT_EQ(+u.confusion_turns, row.value == 0 ? 0 : 2);
                    break;
                }
                case kRelease:
                    said = name + "の\\nスキルの 縛りが 解けた！";
                    EXPECT_EQ(+u.lock_turns, 0);
                    EXPECT_EQ(+u.locked_slot, -1);
                    break;
                case kRestore:
                    said = name + "の 下がった 能力が\\n戻った！";
                    EXPECT_EQ(GetStatStage(1, u), 0);
                    break;
                case kNone:
                    break;
                }
            } else {
                EXPECT_EQ(Hp(user), before.hp);
                EXPECT_EQ(+PartyOf(user).status1, +before.status1);
                EXPECT_EQ(+PartyOf(user).status_counter, 3);
                EXPECT_EQ(+u.confusion_turns, 2);
                if (row.kind == kStat) {
                    EXPECT_EQ(GetStatStage(static_cast<std::uint8_t>(row.value), u), row.value == 9 ? 2 : 6);
                }
                if (row.kind == kRestore) {
                    EXPECT_EQ(GetStatStage(1, u), 2);
                }
            }
            EXPECT_EQ(run.messages, (std::vector<std::string>{Text("%sは %sを\\n奪って 使った！", user, row.item), said}));
            // Only 154 draws a value; every other row draws none.
            EXPECT_EQ(run.draws, row.kind == kRandomStat ? 1 : 0);
        }
    }
}

// Every row of the accessory effect table, the user (holding nothing, 150 used up earlier) facing a
// target holding 148, on each side in turn: who holds what afterwards, the consumed-accessory records and
// the messages when it works; the failure message and nothing moved when its check fails (the target out
// of play; for 186 a user that holds an accessory again).
TEST_F(AccessoryRule, EveryRowOfTheTable) {
    // 148, 150 and 155 are marked genre 2; these are the items this table moves.
    UseItemRows({{148, 2}, {150, 2}, {155, 2}});
    const struct {
        std::uint16_t id;
        int user_holds, target_holds;
        int user_consumed, target_consumed;
        std::vector<std::pair<bool, const char*>> said;  // (names the user, format with the item)
        int item;  // the item the messages name
    } rows[] = {
        {143, 0, 0, 150, 0, {{false, "%sは\\n%sを なくしてしまった！"}}, 148},
        {146, 148, 0, 150, 7, {{true, "%sは %sを\\n奪った！"}}, 148},
        {172, 0, 0, 150, 0, {{true, "%sは %sを\\n奪って 使った！"}}, 148},
        {186, 150, 148, 150, 7, {{true, "%sは %sを再利用した！"}}, 150},
        {197, 148, 0, 0, 0, {{true, "%sは %sを手に入れた！"}}, 148},
    };
    int user = 0;
    for (const auto& row : rows) {
        user = 1 - user;
        const int target = 1 - user;
        for (const bool works : {true, false}) {
            SCOPED_TRACE(std::to_string(row.id) + (works ? " works" : " fails"));
            // For rule 186 to fail, the user must already hold 155.
            const DollSpec u = Doll().Holding(!works && row.id == 186 ? 155 : 0);
            const DollSpec t = Doll().Holding(148);
            if (user == kPlayer) Given(Player(u), Opponent(t));
            else Given(Player(t), Opponent(u));
            // The two records start at distinct values, 150 and 7, so each row shows which ones it
            // clears. Rules 146 and 186 leave the target's 7, while 143, 172 and 197 clear it.
            Active(user).consumed_accessory = 150;
            Active(target).consumed_accessory = 7;
            // Every rule except 186 fails here by taking the target out of play.
            if (!works && row.id != 186) DollOf(target).in_play = 0;
            const RuleRun run = RunRule(row.id, user, 0);
            EXPECT_EQ(run.check, works ? 1 : 0);
            if (!works) {
                EXPECT_EQ(run.messages, std::vector<std::string>{kFailed});
                EXPECT_EQ(Held(user), row.id == 186 ? 155 : 0);
                EXPECT_EQ(Held(target), 148);
                EXPECT_EQ(Consumed(user), 150);
                EXPECT_EQ(Consumed(target), 7);
                continue;
            }
            EXPECT_EQ(Held(user), row.user_holds);
            EXPECT_EQ(Held(target), row.target_holds);
            EXPECT_EQ(Consumed(user), row.user_consumed);
            EXPECT_EQ(Consumed(target), row.target_consumed);
            // 172 then tells the rise of 集弾.
            ASSERT_EQ(run.messages.size(), row.said.size() + (row.id == 172 ? 1 : 0));
            // Each expected message is built with the name of the user or the target, as the row's
            // flag says.
            for (std::size_t k = 0; k < row.said.size(); ++k)
                EXPECT_EQ(run.messages[k], Text(row.said[k].second, row.said[k].first ? user : target, row.item));
            // The stolen 148 raises the thief's 集弾.
            EXPECT_EQ(GetStatStage(1, DollOf(user)), row.id == 172 ? 1 : 0);
        }
    }
}

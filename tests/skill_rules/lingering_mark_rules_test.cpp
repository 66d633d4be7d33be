// Lingering marks, traps and doom: which marks each rule leaves and on whom, when it refuses, its draw
// and what it announces.
#include "skill_rules/lingering_mark_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle/battle_message.h"
#include "data/data_tables.h"
#include "rule_driver.h"
#include "skill_rules/skill_rule_tables.h"

using LingeringMarkRules = SkillRuleTest;

namespace {
// The one failure message that every refused rule in these tests shows; a refusal is checked by
// comparing the whole message list against a list holding just this line.
const std::string kFailed = "しかし スキルは 失敗した。";

// Writes a display name into the shared skill table, so that bind messages quoting the binding
// skill's name can be checked word for word.
void NameSkill(std::uint16_t id, const char* name) { CopyName31(GetSkillTable()[id].name, name); }
}  // namespace

// Rule 149 passes its check in every table row, even where nothing happens: refusing an already
// bound or barrier-protected target happens silently in the execute step, with no draw and no
// message. Only a target out of play fails the check.
TEST_F(LingeringMarkRules, BindingTakesHoldOfAFreeTargetOnly) {
    NameSkill(0, "なにもなし");
    NameSkill(40, "締め縄");
    const struct {
        const char* name;
        std::uint16_t skill;
        std::uint32_t value;  // the one draw, 4 + value mod 2 turns
        int bound_before;
        bool option;
        int draws, turns;
        std::uint16_t bind_skill;
        std::vector<std::string> messages;
    } cases[] = {
        {"free, odd draw", 40, 7, 0, false, 1, 5, 40, {"相手の ドールは\\n締め縄に拘束された！"}},
        {"free, even draw", 40, 8, 0, false, 1, 4, 40, {"相手の ドールは\\n締め縄に拘束された！"}},
        {"already bound: not renewed", 40, 7, 2, false, 0, 2, 0, {}},
        {"behind an option, even with ability 287", 40, 7, 0, true, 0, 0, 0, {}},
        {"a skill id past the table names skill 0", 1024, 7, 0, false, 1, 5, 1024, {"相手の ドールは\\nなにもなしに拘束された！"}},
    };
    // Each case starts from a fresh battle, so the user's ability 287 and the target's marks never
    // carry over from the row before.
    for (const auto& c : cases) {
        Given(Player(Doll().Ability(287)), Opponent(Doll()));
        Use(kPlayer, c.skill);
        // These marks are set after Use, so the setup for the skill in use cannot reset them
        // before the rule runs.
        DollOf(kOpponent).bind_turns = c.bound_before;
        DollOf(kOpponent).barrier_option = c.option ? 1 : 0;
        // Draw 7 gives 4 + 7 mod 2 = 5 turns and draw 8 gives 4; rows that refuse must not consume
        // it.
        PinValues({c.value});
        const RuleRun run = RunRule(149, kPlayer, 0);
        // The check still reports 1 for the already bound row and the barrier row; those refusals
        // come later and show nothing.
        EXPECT_EQ(run.check, 1) << c.name;
        EXPECT_EQ(run.draws, c.draws) << c.name;
        EXPECT_EQ(+DollOf(kOpponent).bind_turns, c.turns) << c.name;
        // For id 1024 the stored skill stays 1024, while the message falls back to skill 0's name.
        EXPECT_EQ(+DollOf(kOpponent).bind_skill, c.bind_skill) << c.name;
        EXPECT_EQ(run.messages, c.messages) << c.name;
    }
    // A target that is out of play fails the check outright: the only message is the failure line,
    // and no value is drawn.
    Given(Player(Doll()), Opponent(Doll()));
    DollOf(kOpponent).in_play = 0;
    const RuleRun run = RunRule(149, kPlayer, 0);
    EXPECT_EQ(run.draws, 0);
    EXPECT_EQ(run.messages, std::vector<std::string>{kFailed});
}

// Stealth and bind traps take one layer, poison traps two and mine traps three; the use after the
// limit fails. The trap always lands on the target's side.
TEST_F(LingeringMarkRules, TrapsLayerOnTheTargetsSideUpToTheirLimit) {
    const struct {
        std::uint16_t id;
        std::vector<int> checks;  // one use each
        std::string message;
    } cases[] = {
        {214, {1, 0}, "相手の場に\\nステルストラップが 張り巡らされた！"},
        {215, {1, 0}, "相手の場に\\nバインドトラップが 設置された！"},
        {216, {1, 1, 0}, "相手の場に\\nポイズントラップが 設置された！"},
        {217, {1, 1, 1, 0}, "相手の場に\\nマイントラップが 設置された！"},
    };
    for (const auto& c : cases) {
        Given(Player(Doll()), Opponent(Doll()));
        // The target need not be in play: the traps wait for whoever comes.
        DollOf(kOpponent).in_play = 0;
        int laid = 0;
        for (std::size_t use = 0; use < c.checks.size(); ++use) {
            const RuleRun run = RunRule(c.id, kPlayer, 0);
            EXPECT_EQ(run.check, c.checks[use]) << c.id << " use " << use + 1;
            // `laid` counts successful uses, so after each use the trap field must equal the
            // number laid so far: a failed use adds nothing.
            if (run.check == 1) ++laid;
            EXPECT_EQ(run.messages, std::vector<std::string>{run.check == 1 ? c.message : kFailed}) << c.id;
            const BattleDoll& target = DollOf(kOpponent);
            // Picks the field that belongs to this trap id; ids 214 and 215 use plain flags, and
            // 216 and 217 use layer counts.
            const int field = c.id == 214   ? target.stealth_trap
                              : c.id == 215 ? target.bind_trap
                              : c.id == 216 ? target.poison_trap_layers
                                            : target.mine_trap_layers;
            EXPECT_EQ(field, laid) << c.id << " use " << use + 1;
            // The user's own side must stay untouched by every use.
            EXPECT_EQ(+DollOf(kPlayer).stealth_trap + DollOf(kPlayer).mine_trap_layers, 0) << c.id;
        }
    }
    // Used by side 1, the trap lands on the player's side, named as its own field.
    Given(Player(Doll()), Opponent(Doll()));
    // With side 1 as the user the trap lands on side 0, and the message names that field from side
    // 0's point of view.
    EXPECT_EQ(RunRule(217, kOpponent, 0).messages,
              std::vector<std::string>{"自分の場に\\nマイントラップが 設置された！"});
    EXPECT_EQ(+DollOf(kPlayer).mine_trap_layers, 1);
    // Layer counts from a raw record are only compared.
    for (int layers : {5, -3}) {
        Given(Player(Doll()), Opponent(Doll()));
        DollOf(kOpponent).poison_trap_layers = layers;
        EXPECT_EQ(RunRule(216, kPlayer, 0).check, layers <= 1 ? 1 : 0) << layers;
    }
}

// Rule 171 wipes the drain seed, the binding (both skill and turns) and every trap on the user.
// The opponent's identical marks show that the target is left alone.
TEST_F(LingeringMarkRules, SpinClearsTheUsersOwnMarksOnly) {
    Given(Player(Doll()), Opponent(Doll()));
    BattleDoll& user = DollOf(kPlayer);
    user.drain_seed = 1;
    user.bind_skill = 40;
    user.bind_turns = 3;
    user.stealth_trap = 1;
    user.bind_trap = 1;
    user.poison_trap_layers = 2;
    user.mine_trap_layers = 3;
    DollOf(kOpponent).drain_seed = 1;
    DollOf(kOpponent).mine_trap_layers = 1;
    const RuleRun run = RunRule(171, kPlayer, 0);
    EXPECT_EQ(run.messages, std::vector<std::string>{"ドールは 周りのものを\\n吹き飛ばした！"});
    EXPECT_EQ(+user.drain_seed + user.stealth_trap + user.bind_trap, 0);
    EXPECT_EQ(+user.poison_trap_layers + user.mine_trap_layers + user.bind_turns + user.bind_skill, 0);
    EXPECT_EQ(+DollOf(kOpponent).drain_seed, 1);
    EXPECT_EQ(+DollOf(kOpponent).mine_trap_layers, 1);
}

// Drain seed is refused with "no effect" by a 自然 element in the target's second slot, and with the
// failure line when the target is already seeded. A barrier option blocks it too, unless the user
// has ability 287.
TEST_F(LingeringMarkRules, DrainSeed) {
    const std::string no_effect = "相手の ドールには 効果が\\n無いようだ……";
    const struct {
        const char* name;
        std::uint8_t element2;
        int seeded_before, option;
        std::uint16_t ability;
        int check, seeded;
        std::vector<std::string> messages;
    } cases[] = {
        {"plain target", 0, 0, 0, 0, 1, 1, {"相手の ドールに ドレインシードを\\n植えつけた！"}},
        {"自然 in slot 2", 4, 0, 0, 0, 0, 0, {no_effect}},
        {"already seeded", 0, 1, 0, 0, 0, 1, {kFailed}},
        {"behind an option", 0, 0, 1, 0, 0, 0, {kFailed}},
        {"behind an option, user 287", 0, 0, 1, 287, 1, 1, {"相手の ドールに ドレインシードを\\n植えつけた！"}},
    };
    for (const auto& c : cases) {
        // Element slot 1 is fixed at 1, so only the second slot varies between rows.
        Given(Player(Doll().Ability(c.ability)), Opponent(Doll().Elements(1, c.element2)));
        DollOf(kOpponent).drain_seed = static_cast<std::uint8_t>(c.seeded_before);
        DollOf(kOpponent).barrier_option = static_cast<std::uint8_t>(c.option);
        const RuleRun run = RunRule(182, kPlayer, 0);
        EXPECT_EQ(run.check, c.check) << c.name;
        EXPECT_EQ(+DollOf(kOpponent).drain_seed, c.seeded) << c.name;
        EXPECT_EQ(run.messages, c.messages) << c.name;
    }
    // The nature refusal shows whatever the check found.
    Given(Player(Doll()), Opponent(Doll().Elements(4)));
    // Run without the check step and handed a check result of 1, the execute step still refuses
    // the 自然 target: it makes the element test itself and plants no seed.
    EXPECT_EQ(RunExecuteOnly(182, kPlayer, 0, 1).messages, std::vector<std::string>{no_effect});
    EXPECT_EQ(+DollOf(kOpponent).drain_seed, 0);
}

TEST_F(LingeringMarkRules, ChecksOfTheUserMarks) {
    const struct {
        const char* name;
        std::uint16_t id;
        // A captureless lambda converts to this plain function pointer, so each row carries its
        // own setup.
        void (*set)(BattleDoll& user, BattleDoll& target);
        int check;
    } cases[] = {
        {"fountain already flowing", 178, [](BattleDoll& u, BattleDoll&) { u.rooted = 1; }, 0},
        {"fountain, user gone", 178, [](BattleDoll& u, BattleDoll&) { u.in_play = 0; }, 0},
        {"butterflies already dancing", 222, [](BattleDoll& u, BattleDoll&) { u.butterfly = 1; }, 0},
        {"hold already set", 183, [](BattleDoll& u, BattleDoll&) { u.hold_foe = 1; }, 0},
        {"hold, target gone", 183, [](BattleDoll&, BattleDoll& t) { t.in_play = 0; }, 0},
        {"doom, both counting", 198, [](BattleDoll& u, BattleDoll& t) { u.doom_turns = 1; t.doom_turns = 2; }, 0},
        {"doom, user gone", 198, [](BattleDoll& u, BattleDoll&) { u.in_play = 0; }, 0},
        {"death mark already on", 206, [](BattleDoll&, BattleDoll& t) { t.death_mark = 1; }, 0},
        {"death mark, target gone", 206, [](BattleDoll&, BattleDoll& t) { t.in_play = 0; }, 0},
        {"white lily against 296", 189, [](BattleDoll&, BattleDoll& t) { t.ability = 296; }, 0},
        {"white lily by 296", 189, [](BattleDoll& u, BattleDoll&) { u.ability = 296; }, 0},
    };
    // Every row must fail its check with exactly the failure line and nothing else. Doom is
    // refused only when both sides are already counting; ability 296 on either side stops the
    // white lily.
    for (const auto& c : cases) {
        Given(Player(Doll()), Opponent(Doll()));
        c.set(DollOf(kPlayer), DollOf(kOpponent));
        const RuleRun run = RunRule(c.id, kPlayer, 0);
        EXPECT_EQ(run.check, c.check) << c.name;
        EXPECT_EQ(run.messages, std::vector<std::string>{kFailed}) << c.name;
    }
}

// Each success sets only its own flag on the user. Rule 183 sets hold_foe on the user, even though
// its message names the opponent.
TEST_F(LingeringMarkRules, UserMarksAreSetAndAnnounced) {
    const struct {
        std::uint16_t id;
        std::vector<std::string> messages;
    } cases[] = {
        {178, {"ドールの周りに 命の泉が渦巻いた！"}},
        {222, {"ドールの周りに 蝶が舞う！"}},
        {183, {"相手の ドールは 交代できなくなった！"}},
        {189, {}},
        {198, {"お互いの人形は 破滅の声を 聞いてしまった！"}},
    };
    for (const auto& c : cases) {
        Given(Player(Doll()), Opponent(Doll()));
        // The opponent's doom count of 3 is set for every id, so the test can see that rule 198
        // gives the user 4 and leaves a running count on the target alone.
        DollOf(kOpponent).doom_turns = 3;
        const RuleRun run = RunRule(c.id, kPlayer, 0);
        const BattleDoll& user = DollOf(kPlayer);
        EXPECT_EQ(run.check, 1) << c.id;
        EXPECT_EQ(run.messages, c.messages) << c.id;
        EXPECT_EQ(+user.rooted, c.id == 178 ? 1 : 0) << c.id;
        EXPECT_EQ(+user.butterfly, c.id == 222 ? 1 : 0) << c.id;
        EXPECT_EQ(+user.hold_foe, c.id == 183 ? 1 : 0) << c.id << ": the user's own flag";
        EXPECT_EQ(+DollOf(kOpponent).hold_foe, 0) << c.id;
        EXPECT_EQ(+user.white_lily, c.id == 189 ? 1 : 0) << c.id;
        // Doom gives the user 4 and leaves the target's running count alone.
        EXPECT_EQ(+user.doom_turns, c.id == 198 ? 4 : 0) << c.id;
        EXPECT_EQ(+DollOf(kOpponent).doom_turns, 3) << c.id;
    }
}

// A second use while the first spot is pending fills the second slot and its heal but does not
// restart the turn count. A third use overwrites the second heal and leaves the first one alone.
TEST_F(LingeringMarkRules, PowerSpotFillsTheSecondSpotWhileOneIsPending) {
    // Level 50 at base HP 41: 41 x 2 x 50 / 100 + 50 + 10 = 101 maximum HP, half of it 50.
    Given(Player(Doll().Base({41, 100, 100, 100, 100, 100})), Opponent(Doll()));
    ASSERT_EQ(MaxHp(kPlayer), 101);
    BattleDoll& user = DollOf(kPlayer);
    const std::string message = "自分の場に パワースポットが 現れた！";
    RuleRun run = RunRule(187, kPlayer, 0);
    EXPECT_EQ(run.messages, std::vector<std::string>{message});
    EXPECT_EQ(+user.power_spot_turns, 2);
    EXPECT_EQ(+user.power_spot_heal, 50);
    EXPECT_EQ(+user.power_spot_second, 0);
    run = RunRule(187, kPlayer, 0);
    EXPECT_EQ(+user.power_spot_second, 1);
    EXPECT_EQ(+user.power_spot_heal2, 50);
    EXPECT_EQ(+user.power_spot_turns, 2);
    // A marker value, so the next line can tell whether the third use rewrote the second heal.
    user.power_spot_heal2 = 7;
    run = RunRule(187, kPlayer, 0);
    EXPECT_EQ(+user.power_spot_heal2, 50) << "a third use overwrites the second heal";
    EXPECT_EQ(+user.power_spot_heal, 50);
    // Side 1 names its own field.
    Given(Player(Doll()), Opponent(Doll().Level(30)));
    // At level 30 the default base stats give 100 maximum HP, so the heal is 50.
    ASSERT_EQ(MaxHp(kOpponent), 100);
    EXPECT_EQ(RunRule(187, kOpponent, 0).messages,
              std::vector<std::string>{"相手の場に パワースポットが 現れた！"});
    EXPECT_EQ(+DollOf(kOpponent).power_spot_heal, 50);
}

// The cost is half of the 100 maximum HP, that is 50. At 1 HP the user ends at 0 rather than below
// it.
TEST_F(LingeringMarkRules, DeathMarkCostsHalfTheUsersMaximumHp) {
    const struct {
        const char* name;
        int hp, hp_after;
    } cases[] = {{"full HP of 100", 100, 50}, {"1 HP left: the user is left at 0", 1, 0}};
    for (const auto& c : cases) {
        Given(Player(Doll().Level(30).Hp(c.hp)), Opponent(Doll()));
        ASSERT_EQ(MaxHp(kPlayer), 100);
        const std::string first = "ドールは 自分の体力を代償に\\n死神を呼び寄せた！";
        const std::string second = "相手の ドールは\\n死神に魅入られてしまった……";
        const RuleRun run = RunRule(206, kPlayer, 0);
        EXPECT_EQ(run.check, 1) << c.name;
        EXPECT_EQ(Hp(kPlayer), c.hp_after) << c.name;
        EXPECT_EQ(+DollOf(kOpponent).death_mark, 1) << c.name;
        EXPECT_EQ(run.messages, (std::vector<std::string>{first, second})) << c.name;
        // The first message starts on the rule's first frame; one idle frame follows it.
        int first_frames = 0, second_frames = 0;
        // Both message runs share one hold value, as the rule's own two messages would.
        std::int32_t hold = 0;
        RunFrames([&] { return RunBattleMessage(first.c_str(), &hold); }, &first_frames);
        RunFrames([&] { return RunBattleMessage(second.c_str(), &hold); }, &second_frames);
        EXPECT_EQ(run.frames, first_frames + 1 + second_frames) << c.name;
    }
}

namespace {
using Marks = std::map<std::string, int>;  // "u." the user's, "t." the target's marks that are not 0

// The mark fields of a doll and of its side, read and written by name.
void ForEachMark(BattleDoll& d, const std::function<void(const char*, int&)>& visit) {
// Copies each field into an int, passes it to `visit`, then casts it back to the field's own type.
// This lets one callback read and write fields of any width; every field is written back even when
// the callback leaves it unchanged.
#define VORNHAL_MARK(field)                                  \
    {                                                        \
        int v = d.field;                                     \
        visit(#field, v);                                    \
        d.field = static_cast<decltype(d.field)>(v);         \
    }
    VORNHAL_MARK(bind_skill) VORNHAL_MARK(bind_turns) VORNHAL_MARK(drain_seed) VORNHAL_MARK(rooted)
    VORNHAL_MARK(butterfly) VORNHAL_MARK(power_spot_turns) VORNHAL_MARK(power_spot_second)
    VORNHAL_MARK(power_spot_heal) VORNHAL_MARK(hold_foe) VORNHAL_MARK(doom_turns) VORNHAL_MARK(death_mark)
    VORNHAL_MARK(white_lily) VORNHAL_MARK(stealth_trap) VORNHAL_MARK(bind_trap) VORNHAL_MARK(poison_trap_layers)
    VORNHAL_MARK(mine_trap_layers)
#undef VORNHAL_MARK
}
}  // namespace

// Every row of the table, the user (100 maximum HP, using skill 40) on each side in turn: the marks each
// leaves on the user and the target and what it announces when it works; when its check fails, the
// failure message and the marks left as they were. The one draw of 149 is 1: 5 turns.
TEST_F(LingeringMarkRules, EveryRowOfTheTable) {
    // Bind messages here quote skill 40's name, because the user's skill in use is 40.
    NameSkill(40, "締め縄");
    // Says which prefix a message gets: the user's name, the target's name, one of the two field
    // names, or none.
    enum Who { kUser, kTarget, kUserPlace, kTargetPlace, kNobody };
    const struct {
        std::uint16_t id;
        Marks before, after;           // when it works
        // A non-empty fail_before supplies marks that make the check refuse.
        Marks fail_before;             // {}: the target is out of play (189: it has ability 296)
        std::vector<std::pair<Who, const char*>> said;
        // HP the user must lose when the rule works; only 206 costs any HP, 50 of 100.
        int user_hp_lost;
    } rows[] = {
        {149, {}, {{"t.bind_skill", 40}, {"t.bind_turns", 5}}, {}, {{kTarget, "は\\n締め縄に拘束された！"}}, 0},
        {171,
         {{"u.drain_seed", 1}, {"u.stealth_trap", 1}, {"u.bind_trap", 1}, {"u.poison_trap_layers", 2},
          {"u.mine_trap_layers", 1}, {"u.bind_skill", 5}, {"u.bind_turns", 3}, {"t.drain_seed", 1}, {"t.stealth_trap", 1}},
         {{"t.drain_seed", 1}, {"t.stealth_trap", 1}}, {}, {{kUser, "は 周りのものを\\n吹き飛ばした！"}}, 0},
        {178, {}, {{"u.rooted", 1}}, {{"u.rooted", 1}}, {{kUser, "の周りに 命の泉が渦巻いた！"}}, 0},
        {182, {}, {{"t.drain_seed", 1}}, {{"t.drain_seed", 1}}, {{kTarget, "に ドレインシードを\\n植えつけた！"}}, 0},
        {183, {}, {{"u.hold_foe", 1}}, {{"u.hold_foe", 1}}, {{kTarget, "は 交代できなくなった！"}}, 0},
        {187, {}, {{"u.power_spot_turns", 2}, {"u.power_spot_heal", 50}}, {}, {{kUserPlace, "に パワースポットが 現れた！"}}, 0},
        {189, {}, {{"u.white_lily", 1}}, {}, {}, 0},
        {198, {}, {{"u.doom_turns", 4}, {"t.doom_turns", 4}}, {{"u.doom_turns", 2}, {"t.doom_turns", 2}},
         {{kNobody, "お互いの人形は 破滅の声を 聞いてしまった！"}}, 0},
        {206, {}, {{"t.death_mark", 1}}, {{"t.death_mark", 1}},
         {{kUser, "は 自分の体力を代償に\\n死神を呼び寄せた！"}, {kTarget, "は\\n死神に魅入られてしまった……"}}, 50},
        {214, {}, {{"t.stealth_trap", 1}}, {{"t.stealth_trap", 1}}, {{kTargetPlace, "に\\nステルストラップが 張り巡らされた！"}}, 0},
        {215, {}, {{"t.bind_trap", 1}}, {{"t.bind_trap", 1}}, {{kTargetPlace, "に\\nバインドトラップが 設置された！"}}, 0},
        {216, {{"t.poison_trap_layers", 1}}, {{"t.poison_trap_layers", 2}}, {{"t.poison_trap_layers", 2}},
         {{kTargetPlace, "に\\nポイズントラップが 設置された！"}}, 0},
        {217, {{"t.mine_trap_layers", 2}}, {{"t.mine_trap_layers", 3}}, {{"t.mine_trap_layers", 3}},
         {{kTargetPlace, "に\\nマイントラップが 設置された！"}}, 0},
        {222, {}, {{"u.butterfly", 1}}, {{"u.butterfly", 1}}, {{kUser, "の周りに 蝶が舞う！"}}, 0},
    };
    // The user flips to the other side each row, starting with side 1.
    int user = 0;
    for (const auto& row : rows) {
        user = 1 - user;
        const int target = 1 - user;
        // Takes a snapshot of every non-zero mark on both dolls. Because zeros are left out,
        // matching `row.after` also proves that every other mark is 0.
        auto marks = [&] {
            Marks m;
            for (int s : {user, target})
                ForEachMark(DollOf(s), [&](const char* name, int& v) {
                    if (v != 0) m[std::string(s == user ? "u." : "t.") + name] = v;
                });
            return m;
        };
        // Writes only the named marks, so all other marks keep what Given left.
        auto set = [&](const Marks& m) {
            for (int s : {user, target})
                ForEachMark(DollOf(s), [&](const char* name, int& v) {
                    const auto it = m.find(std::string(s == user ? "u." : "t.") + name);
                    if (it != m.end()) v = it->second;
                });
        };
        for (const bool works : {true, false}) {
            // Rule 187's check has no refusing case, so it has no failing run.
            if (!works && row.id == 187) continue;  // its check always works
            SCOPED_TRACE(std::to_string(row.id) + (works ? " works" : " fails"));
            // Level 30 on both sides gives each doll 100 maximum HP, which is the basis of the 50
            // HP cost and the 50 heal.
            Given(Player(Doll().Level(30)), Opponent(Doll().Level(30)));
            // Gives the user skill 40 as the skill in use, the skill that rule 149 records as the
            // binding skill.
            Use(user, 40);
            const Marks& before = works ? row.before : row.fail_before;
            set(before);
            // An empty fail_before means the refusal comes from the target being out of play; for
            // 189 it comes from ability 296 on the target instead.
            if (!works && before.empty()) {
                if (row.id == 189) DollOf(target).ability = 296;
                else DollOf(target).in_play = 0;
            }
            const int hp = Hp(user);
            // Value 1 gives rule 149 4 + 1 mod 2 = 5 turns. No other row may draw it.
            PinValues({1});
            const RuleRun run = RunRule(row.id, user, 0);
            EXPECT_EQ(run.check, works ? 1 : 0);
            // On failure, the marks must be exactly as they were set, with nothing added or
            // cleared.
            EXPECT_EQ(marks(), works ? row.after : before);
            EXPECT_EQ(hp - Hp(user), works ? row.user_hp_lost : 0);
            std::vector<std::string> said;
            // A failed run shows the failure line and none of the row's messages.
            if (!works) said.push_back(kFailed);
            for (const auto& [who, text] : works ? row.said : decltype(row.said){}) {
                // The field names swap with the user's side, so one table row covers both sides.
                const std::string own = user == kPlayer ? "自分の場" : "相手の場";
                const std::string other = user == kPlayer ? "相手の場" : "自分の場";
                // kNobody adds no prefix; its text is the whole message.
                const std::string name = who == kUser ? Named(user) : who == kTarget ? Named(target)
                                       : who == kUserPlace ? own : who == kTargetPlace ? other : "";
                said.push_back(name + text);
            }
            EXPECT_EQ(run.messages, said);
            // Only a working 149 draws, and it draws once.
            EXPECT_EQ(run.draws, works && row.id == 149 ? 1 : 0);
        }
    }
}

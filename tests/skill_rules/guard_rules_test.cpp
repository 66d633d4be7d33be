// Guards and protections: the barrier roll and its draw, the guards each rule raises and announces, and
// the screen breaker.
#include "skill_rules/guard_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "rule_driver.h"
#include "skill_rules/skill_rule_tables.h"

using GuardRules = SkillRuleTest;

namespace {
// The single message every failed check in this file is expected to show.
const std::string kFailed = "しかし スキルは 失敗した。";
}  // namespace

// Worked numbers for the table. At n 0, t is 100, so values 99 and 199 (r 99) both pass. At n 1, t
// is 100 / 3 = 33, so 32 passes and 133 (r 33) fails. At n 2, t is 20, so 19 passes and 20 fails.
// At n 4, t is 100 / 9 = 11, so 210 (r 10) passes and 11 fails. At n -1, t is 100 / -1 = -100, so
// even r 0 fails.
TEST_F(GuardRules, BarrierRollThinsWithEachBarrierInARow) {
    // t = 100 / (2n + 1) must be above r = the drawn value mod 100.
    const struct {
        // Written into the user's barrier_streak before the rule runs.
        int streak;
        // The one value the roll will draw, pinned through PinValues.
        std::uint32_t value;
        int check;
    } cases[] = {
        {0, 99, 1},  {0, 199, 1}, {1, 32, 1},  {1, 133, 0}, {2, 19, 1}, {2, 20, 0},
        {3, 13, 1},  {3, 14, 0},  {4, 210, 1}, {4, 11, 0},  {-1, 0, 0},
    };
    // All three barrier-type rules share the same roll, so each one must match every row.
    for (std::uint16_t id : {167, 168, 179}) {
        for (const auto& c : cases) {
            Given(Player(Doll()), Opponent(Doll()));
            DollOf(kPlayer).barrier_streak = c.streak;
            PinValues({c.value});
            const RuleRun run = RunRule(id, kPlayer, 0);
            EXPECT_EQ(run.check, c.check) << id << " n " << c.streak << " v " << c.value;
            EXPECT_EQ(run.draws, 1) << id << " n " << c.streak;
            // Exactly one draw is made, and it carries this tag; the roll uses no other draw.
            EXPECT_EQ(DrawTags(), std::vector<std::string>{"rule barrier roll"});
        }
    }
    // Acting second, or after the target has acted: no draw, and the failure.
    for (bool second : {true, false}) {
        Given(Player(Doll()), Opponent(Doll()));
        // Either case fails the check before the roll, so the draw count stays 0 and no barrier is
        // written.
        if (second) DollOf(kPlayer).acts_second = 1;
        else DollOf(kOpponent).acted = 1;
        const RuleRun run = RunRule(167, kPlayer, 0);
        EXPECT_EQ(run.check, 0) << second;
        EXPECT_EQ(run.draws, 0) << second;
        EXPECT_EQ(run.messages, std::vector<std::string>{kFailed}) << second;
        EXPECT_EQ(+DollOf(kPlayer).defence_barrier, 0) << second;
    }
    // A huge streak read raw from a record: t is 0, the check fails without overflowing.
    Given(Player(Doll()), Opponent(Doll()));
    // With the draw pinned at 0, r is 0; only a t of exactly 0 (not above 0) makes this fail.
    DollOf(kPlayer).barrier_streak = 2147483647;
    PinValues({0});
    EXPECT_EQ(RunRule(167, kPlayer, 0).check, 0);
}

// For each case only the mark that belongs to its rule may be non-zero on the user. Every other
// field must stay 0.
TEST_F(GuardRules, EachGuardSetsItsMarkAndAnnouncesIt) {
    const struct {
        std::uint16_t id;
        int side;
        std::vector<std::string> messages;
    } cases[] = {
        {167, kPlayer, {"ドールは 防御結界に包まれた！"}},
        {168, kOpponent, {"相手の ドールは 茨結界に包まれた！"}},
        {179, kPlayer, {"ドールは 攻撃を我慢するために\\n身構えた！"}},
        {180, kOpponent, {"相手の ドールの周りに 蜃気楼が現れた！"}},
        {181, kPlayer, {"ドールの周りで 死者が呼ぶ声がする……"}},
        {162, kPlayer, {"ドールは 純水のベールで\\n能力を 下げられなくなった！"}},
        {175, kPlayer, {"風神の加護で 自分の 人形が素早くなる！"}},
        {175, kOpponent, {"風神の加護で 相手の ドールの 人形が素早くなる！"}},
        {176, kPlayer, {"自分の場に 幸運の虹が かかった！"}},
        {176, kOpponent, {"相手の場に 幸運の虹が かかった！"}},
    };
    for (const auto& c : cases) {
        // Both sides start with an empty first ailment slot and ailment 3 in the second, for the
        // slot check at the end of the loop.
        Given(Player(Doll().Ailments(0, 3)), Opponent(Doll().Ailments(0, 3)));
        // A draw of 0 gives r 0 against t 100 at streak 0, so the barrier rolls pass.
        PinValues({0});
        const RuleRun run = RunRule(c.id, c.side, 0);
        const BattleDoll& user = DollOf(c.side);
        EXPECT_EQ(run.check, 1) << c.id;
        EXPECT_EQ(run.messages, c.messages) << c.id;
        // Rules 167 and 168 both raise defence_barrier; only 168 adds thorn_option.
        EXPECT_EQ(+user.defence_barrier, c.id == 167 || c.id == 168 ? 1 : 0) << c.id;
        EXPECT_EQ(+user.thorn_option, c.id == 168 ? 1 : 0) << c.id;
        EXPECT_EQ(+user.endure, c.id == 179 ? 1 : 0) << c.id;
        EXPECT_EQ(+user.reflect, c.id == 180 ? 1 : 0) << c.id;
        EXPECT_EQ(+user.destiny_bond, c.id == 181 ? 1 : 0) << c.id;
        // Counted guards get fixed turn counts: the veil 5, the tail wind 4 and the rainbow 5.
        EXPECT_EQ(+user.veil_turns, c.id == 162 ? 5 : 0) << c.id;
        EXPECT_EQ(+user.tailwind_turns, c.id == 175 ? 4 : 0) << c.id;
        EXPECT_EQ(+user.rainbow_turns, c.id == 176 ? 5 : 0) << c.id;
        // The target's lone second ailment moves into its first slot; the user's stays.
        const int target = 1 - c.side;
        EXPECT_EQ(+PartyOf(target).status1, 3) << c.id;
        EXPECT_EQ(+PartyOf(target).status2, 0) << c.id;
        EXPECT_EQ(+PartyOf(c.side).status2, 3) << c.id;
    }
}

// Each case presets one field of the user and then expects the check's result. Every failure shows
// only kFailed.
TEST_F(GuardRules, ChecksOfTheSideGuardsMirageAndBond) {
    const struct {
        const char* name;
        std::uint16_t id;
        // A captureless lambda converts to this function pointer, which lets every row hold its
        // own setup.
        void (*set)(BattleDoll& user);
        int check;
    } cases[] = {
        {"tail wind still blowing", 175, [](BattleDoll& u) { u.tailwind_turns = 1; }, 0},
        {"tail wind ran out", 175, [](BattleDoll& u) { u.tailwind_turns = 0; }, 1},
        {"rainbow still up", 176, [](BattleDoll& u) { u.rainbow_turns = 2; }, 0},
        {"mirage when acting second", 180, [](BattleDoll& u) { u.acts_second = 1; }, 0},
        {"mirage when acting first", 180, [](BattleDoll&) {}, 1},
        {"bond with no foe on the field", 181, [](BattleDoll&) {}, 1},
    };
    for (const auto& c : cases) {
        Given(Player(Doll()), Opponent(Doll()));
        c.set(DollOf(kPlayer));
        // Only the bond row takes the foe off the field, and its check still passes.
        if (c.id == 181) DollOf(kOpponent).in_play = 0;
        const RuleRun run = RunRule(c.id, kPlayer, 0);
        EXPECT_EQ(run.check, c.check) << c.name;
        if (c.check == 0) {
            EXPECT_EQ(run.messages, std::vector<std::string>{kFailed}) << c.name;
        }
    }
    // The bond's check leaves `frame` as it was; the others zero it.
    skill_rule_state.frame = 7;
    // The check is called directly, outside RunRule, so `frame` keeps the value set just before.
    EXPECT_EQ(SkillRule181Check(kPlayer), 1);
    EXPECT_EQ(skill_rule_state.frame, 7);
    EXPECT_EQ(+skill_rule_state.worked, 1);
    skill_rule_state.frame = 7;
    SkillRule180Check(kPlayer);
    EXPECT_EQ(skill_rule_state.frame, 0);
    // A failed bond (worked forced to 0) still shows the failure from its own step.
    EXPECT_EQ(RunExecuteOnly(181, kPlayer, 0, 0).messages, std::vector<std::string>{kFailed});
}

// A veil that is already up still passes the check, but the execute step writes nothing and shows
// nothing.
TEST_F(GuardRules, VeilAlreadyUpEndsSilently) {
    Given(Player(Doll()), Opponent(Doll()));
    DollOf(kPlayer).veil_turns = 2;
    const RuleRun run = RunRule(162, kPlayer, 0);
    EXPECT_EQ(run.check, 1);
    EXPECT_TRUE(run.messages.empty());
    EXPECT_EQ(+DollOf(kPlayer).veil_turns, 2);
    EXPECT_EQ(run.frames, 2) << "the silent end still takes one frame";
}

// Rule 142 zeroes both screen counters on the target's side. It shows one message for each counter
// that was non-zero, so "neither" passes the check with no message.
TEST_F(GuardRules, ScreenBreakerBreaksTheTargetSidesScreens) {
    const struct {
        const char* name;
        int side, protect, barrier;
        std::vector<std::string> messages;
    } cases[] = {
        {"protect only", kPlayer, 2, 0, {"相手の場の フィールドプロテクトは\\n壊れた！"}},
        {"barrier only", kPlayer, 0, 3, {"相手の場の フィールドバリアは\\n壊れた！"}},
        {"neither", kPlayer, 0, 0, {}},
        {"both, used by side 1",
         kOpponent,
         1,
         5,
         {"自分の場の フィールドプロテクトは\\n壊れた！", "自分の場の フィールドバリアは\\n壊れた！"}},
    };
    for (const auto& c : cases) {
        Given(Player(Doll()), Opponent(Doll()));
        // The target is always the side opposite the user.
        BattleDoll& target = DollOf(1 - c.side);
        target.field_protect_turns = static_cast<std::int8_t>(c.protect);
        target.field_barrier_turns = static_cast<std::int8_t>(c.barrier);
        // The user's own protect counter, set to 4, must come through unchanged.
        DollOf(c.side).field_protect_turns = 4;  // the user's own screens stay
        const RuleRun run = RunRule(142, c.side, 0);
        EXPECT_EQ(run.check, 1) << c.name;
        EXPECT_EQ(run.messages, c.messages) << c.name;
        EXPECT_EQ(+target.field_protect_turns, 0) << c.name;
        EXPECT_EQ(+target.field_barrier_turns, 0) << c.name;
        EXPECT_EQ(+DollOf(c.side).field_protect_turns, 4) << c.name;
    }
    // With the target out of play, rule 142 fails and the target side's screens stay as they were.
    Given(Player(Doll()), Opponent(Doll()));
    DollOf(kOpponent).field_protect_turns = 2;
    DollOf(kOpponent).in_play = 0;
    EXPECT_EQ(RunRule(142, kPlayer, 0).messages, std::vector<std::string>{kFailed});
    EXPECT_EQ(+DollOf(kOpponent).field_protect_turns, 2);
}

// Every row of the table, the user on each side in turn (the luck roll of the barriers drawn as 99,
// which the first barrier of a series passes): the guard each leaves and what it shows when it works,
// and the failure message with nothing written and nothing drawn when its check fails.
TEST_F(GuardRules, EveryRowOfTheTable) {
    using Guards = std::map<std::string, int>;  // the user's guards and the target's screens, when not 0
    // Collects the user's guards and the target's screens into a map. A failing row can then be
    // compared with exactly what its setup wrote.
    auto guards = [this](int user) {
        const BattleDoll& u = DollOf(user);
        const BattleDoll& t = DollOf(1 - user);
        Guards g;
        auto put = [&g](const char* name, int v) {
            // Zero fields are left out, so an empty map means nothing is set.
            if (v != 0) g[name] = v;
        };
        put("barrier", u.defence_barrier);
        put("thorns", u.thorn_option);
        put("endure", u.endure);
        put("reflect", u.reflect);
        put("bond", u.destiny_bond);
        put("veil", u.veil_turns);
        put("rainbow", u.rainbow_turns);
        put("tail wind", u.tailwind_turns);
        put("target protect", t.field_protect_turns);
        put("target barrier", t.field_barrier_turns);
        return g;
    };
    // How a row's check is made to fail: target out of play, user acting second, target already
    // acted, or the counter already running. kNever rows are only run working.
    enum Fails { kTargetOut, kActsSecond, kTargetActed, kAlreadyUp, kNever };
    // The screens rule 142 is given on the target, which must survive when its check fails.
    const Guards kScreens = {{"target protect", 2}, {"target barrier", 3}};
    const struct {
        std::uint16_t id;
        Guards after;
        std::vector<std::string> said;  // "@": the user's name, "#": the target side's place
        int draws;
        Fails fails;
        // The guards expected after a failed check. Failing writes nothing, so this is only what
        // the setup put there.
        Guards fail_before;
    } rows[] = {
        {142, {}, {"#の フィールドプロテクトは\\n壊れた！", "#の フィールドバリアは\\n壊れた！"}, 0, kTargetOut, kScreens},
        {162, {{"veil", 5}}, {"@は 純水のベールで\\n能力を 下げられなくなった！"}, 0, kTargetOut, {}},
        {167, {{"barrier", 1}}, {"@は 防御結界に包まれた！"}, 1, kActsSecond, {}},
        {168, {{"barrier", 1}, {"thorns", 1}}, {"@は 茨結界に包まれた！"}, 1, kTargetActed, {}},
        {175, {{"tail wind", 4}}, {"風神の加護で @の 人形が素早くなる！"}, 0, kAlreadyUp, {{"tail wind", 1}}},
        {176, {{"rainbow", 5}}, {"@に 幸運の虹が かかった！"}, 0, kAlreadyUp, {{"rainbow", 2}}},
        {179, {{"endure", 1}}, {"@は 攻撃を我慢するために\\n身構えた！"}, 1, kActsSecond, {}},
        {180, {{"reflect", 1}}, {"@の周りに 蜃気楼が現れた！"}, 0, kActsSecond, {}},
        {181, {{"bond", 1}}, {"@の周りで 死者が呼ぶ声がする……"}, 0, kNever, {}},
    };
    int user = 0;
    for (const auto& row : rows) {
        // The user alternates starting at side 1: row 142 runs from side 1, 162 from side 0, 167
        // from side 1, and so on.
        user = 1 - user;
        const int target = 1 - user;
        for (const bool works : {true, false}) {
            if (!works && row.fails == kNever) continue;
            SCOPED_TRACE(std::to_string(row.id) + (works ? " works" : " fails"));
            Given(Player(Doll()), Opponent(Doll()));
            BattleDoll& u = DollOf(user);
            BattleDoll& t = DollOf(target);
            if (row.id == 142) {
                t.field_protect_turns = 2;
                t.field_barrier_turns = 3;
            }
            if (!works) {
                if (row.fails == kTargetOut) t.in_play = 0;
                if (row.fails == kActsSecond) u.acts_second = 1;
                if (row.fails == kTargetActed) t.acted = 1;
                // The kAlreadyUp setup depends on the rule: a tail wind of 1 turn or a rainbow of
                // 2.
                if (row.id == 175) u.tailwind_turns = 1;
                if (row.id == 176) u.rainbow_turns = 2;
            }
            // At streak 0, t is 100 and r is 99, so the barrier rows pass their roll.
            PinValues({99});
            const RuleRun run = RunRule(row.id, user, 0);
            EXPECT_EQ(run.check, works ? 1 : 0);
            EXPECT_EQ(guards(user), works ? row.after : row.fail_before);
            std::vector<std::string> said;
            if (!works) said.push_back(kFailed);
            // Expected messages exist only when the rule works; a failure expects kFailed alone.
            for (const std::string& text : works ? row.said : std::vector<std::string>{}) {
                std::string name = Named(user);
                // Rule 175 names the player's side with the own-side word instead of the doll's
                // name.
                if (row.id == 175 && user == kPlayer) name = "自分";
                // Rule 176 names a field instead of a doll, chosen by which side uses it.
                if (row.id == 176) name = user == kPlayer ? "自分の場" : "相手の場";
                // The target's place, seen from the user: the player's target is the foe's field.
                const std::string place = user == kPlayer ? "相手の場" : "自分の場";
                std::string line = text;
                // "#" is only ever the first character, so only position 0 is checked.
                if (line[0] == '#') line = place + line.substr(1);
                const std::size_t at = line.find('@');
                // Only the first "@" is replaced; each template holds at most one.
                if (at != std::string::npos) line = line.substr(0, at) + name + line.substr(at + 1);
                said.push_back(line);
            }
            EXPECT_EQ(run.messages, said);
            // Only the barrier-roll rows draw, and a failed check draws nothing.
            EXPECT_EQ(run.draws, works ? row.draws : 0);
        }
    }
}

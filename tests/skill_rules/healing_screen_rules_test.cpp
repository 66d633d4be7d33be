// Healing, barrier option, screens and the party cure: what each rule checks, changes and shows. None
// of them draws from the pool.
#include "skill_rules/healing_screen_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/status_anims.h"
#include "rule_driver.h"
#include "skill_rules/skill_rule_tables.h"

using HealingScreenRules = SkillRuleTest;

namespace {
// The single message every failed check in this file is expected to show.
const std::string kFailed = "しかし スキルは 失敗した。";
// Level 30 at base 100 (no effort, no IVs): (100 x 2) x 30 / 100 + 30 + 10 = 100 maximum HP.
DollSpec HundredHp(int hp) { return Doll().Level(30).Hp(hp); }
// A base HP of 1 makes a maximum HP of 1.
DollSpec OneHp() { return Doll().Base({1, 100, 100, 100, 100, 100}); }
}  // namespace

// Rule 54 heals half the maximum, capped at the maximum: 40 + 50 = 90, while 99 + 50 stops at 100.
// It fails at full HP or with ailment 5.
TEST_F(HealingScreenRules, HealHalfTheMaximum) {
    const struct {
        const char* name;
        int hp;
        std::uint8_t ailment;
        int check, hp_after;
        bool animation;
        std::string message;
    } cases[] = {
        {"full HP", 100, 0, 0, 100, false, kFailed},
        {"衰弱", 40, 5, 0, 40, false, kFailed},
        {"HP 40", 40, 0, 1, 90, true, "ドールの 体力が\\n回復した！"},
        {"HP 99: not above the maximum", 99, 0, 1, 100, true, "ドールの 体力が\\n回復した！"},
    };
    for (const auto& c : cases) {
        Given(Player(HundredHp(c.hp).Ailments(c.ailment)), Opponent(Doll()));
        // Guards the 100 HP the helper's formula is meant to give, which every expected number
        // here relies on.
        ASSERT_EQ(MaxHp(kPlayer), 100);
        // 1024 and side 1 act as markers: a started recovery animation shows as a changed counter
        // and a side reset to the user's.
        recovery_counter = 1024;
        recovery_side = 1;
        const RuleRun run = RunRule(54, kPlayer, 0);
        EXPECT_EQ(run.check, c.check) << c.name;
        EXPECT_EQ(Hp(kPlayer), c.hp_after) << c.name;
        EXPECT_EQ(run.messages, std::vector<std::string>{c.message}) << c.name;
        EXPECT_EQ(run.draws, 0) << c.name;
        // The recovery animation runs 46 frames before it reports done on the 47th.
        EXPECT_EQ(recovery_counter != 1024, c.animation) << c.name;
        if (c.animation) {
            EXPECT_EQ(recovery_side, kPlayer) << c.name;
            // The animation takes at least 47 frames, so the run must last at least that long.
            EXPECT_GE(run.frames, 47) << c.name;
        }
    }
}

// On terrain 2, rule 54 takes a quarter of the maximum instead of healing, at least 1. So 100
// loses 25, and a maximum of 1 (quarter 0) still loses 1.
TEST_F(HealingScreenRules, SuzakuTakesAQuarterInstead) {
    const struct {
        const char* name;
        DollSpec doll;
        int loss;
    } cases[] = {{"full HP of 100", HundredHp(100), 25}, {"maximum HP 1: at least 1", OneHp(), 1}};
    for (const auto& c : cases) {
        Given(Player(c.doll), Opponent(Doll()));
        SetTerrain(2);
        const int hp = Hp(kPlayer);
        const RuleRun run = RunRule(54, kPlayer, 0);
        EXPECT_EQ(run.check, 1) << c.name;
        EXPECT_EQ(hp - Hp(kPlayer), c.loss) << c.name;
        EXPECT_EQ(run.messages, std::vector<std::string>{"ドールは 朱雀に\\n体力を 奪われた……"}) << c.name;
    }
    // The foe's name form on side 1.
    Given(Player(Doll()), Opponent(Doll()));
    SetTerrain(2);
    // Used from side 1, the message takes the foe's name form.
    EXPECT_EQ(RunRule(54, kOpponent, 0).messages,
              std::vector<std::string>{"相手の ドールは 朱雀に\\n体力を 奪われた……"});
}

// Rule 59 pays a quarter of the maximum HP into the option, and the HP must be above that quarter.
// At 26 HP the user pays 25, keeping 1, for an option of 25; at 25 it fails and pays nothing.
TEST_F(HealingScreenRules, BarrierOptionForAQuarter) {
    {
        SCOPED_TRACE("exactly a quarter left fails; one more works");
        for (int hp : {25, 26}) {
            Given(Player(HundredHp(hp)), Opponent(Doll()));
            const RuleRun run = RunRule(59, kPlayer, 0);
            EXPECT_EQ(run.check, hp == 26 ? 1 : 0) << hp;
            EXPECT_EQ(Hp(kPlayer), hp == 26 ? 1 : 25) << hp;
            EXPECT_EQ(+DollOf(kPlayer).barrier_option_hp, hp == 26 ? 25 : 0) << hp;
            EXPECT_EQ(+DollOf(kPlayer).barrier_option, hp == 26 ? 1 : 0) << hp;
            if (hp == 25) {
                EXPECT_EQ(run.messages, std::vector<std::string>{kFailed});
            }
        }
    }
    {
        SCOPED_TRACE("a user that already has an option");
        Given(Player(HundredHp(100)), Opponent(Doll()));
        DollOf(kPlayer).barrier_option = 1;
        // A user that already has an option fails the check, and its HP is untouched.
        EXPECT_EQ(RunRule(59, kPlayer, 0).check, 0);
        EXPECT_EQ(Hp(kPlayer), 100);
    }
    {
        SCOPED_TRACE("the ring grows 1/16 a frame to 1, then the message");
        Given(Player(HundredHp(100)), Opponent(Doll()));
        // The check and the start of the execute step are called by hand, so each execute frame
        // can be sampled.
        EXPECT_EQ(SkillRule59Check(kPlayer), 1);
        StartSkillRuleExecute();
        std::vector<float> ring;
        const RuleRun run = RunSteps([&] {
            const int r = RunSkillRuleExecute(59, kPlayer, 0);
            // Samples the ring size after each execute step.
            ring.push_back(+DollOf(kPlayer).ring_size);
            EXPECT_EQ(+DollOf(kPlayer).ring_opacity, 255.0f);
            return r;
        });
        ASSERT_GE(ring.size(), 18u);
        // Frame k + 1 shows k / 16. The ring reaches 1.0 on frame 17 and holds there until the
        // message.
        for (int k = 0; k <= 16; ++k) EXPECT_EQ(ring[k], 0.0625f * static_cast<float>(k)) << "frame " << k + 1;
        for (std::size_t k = 17; k < ring.size(); ++k) EXPECT_EQ(ring[k], 1.0f) << "frame " << k + 1;
        EXPECT_EQ(run.messages, std::vector<std::string>{"ドールは バリアオプションを展開した！"});
    }
}

TEST_F(HealingScreenRules, BarrierOptionPaysTheLastHpAndTheUserFaints) {
    // A maximum HP of 1 passes the check (1 > 1 / 4) and pays its last HP for an option of 0 HP.
    Skill(62).Power(0).Category(2).Aim(0).Accuracy(0).Effect(59, 0);
    Given(Player(OneHp().Skills({62})), Opponent(Doll()));
    ASSERT_EQ(MaxHp(kPlayer), 1);
    UseFirstSkill(kPlayer);
    EXPECT_EQ(Hp(kPlayer), 0);
    EXPECT_EQ(+DollOf(kPlayer).barrier_option, 1);
    EXPECT_EQ(+DollOf(kPlayer).barrier_option_hp, 0);
    EXPECT_TRUE(Saw("ドールは バリアオプションを展開した！"));
    EXPECT_TRUE(Saw("ドールは 倒れた！"));
}

// Rule 90 sets protect and rule 91 barrier, each for 5 turns. Accessory 292 makes it 8 unless the
// user has ability 245; accessory 291 changes nothing.
TEST_F(HealingScreenRules, ScreensLastFiveTurnsOrEightWithTheAccessory) {
    const std::string protect = "ドールは フィールドプロテクトを展開して\\n集中スキルに強くなった！";
    const std::string barrier = "ドールは フィールドバリアを展開して\\n拡散スキルに強くなった！";
    const struct {
        const char* name;
        std::uint16_t id, held, ability;
        int turns;
    } cases[] = {
        {"protect, no accessory", 90, 0, 0, 5},
        {"protect, accessory 292", 90, 292, 0, 8},
        {"protect, 292 switched off by 245", 90, 292, 245, 5},
        {"protect, another accessory", 90, 291, 0, 5},
        {"barrier, accessory 292", 91, 292, 0, 8},
        {"barrier, no accessory", 91, 0, 0, 5},
    };
    for (const auto& c : cases) {
        Given(Player(Doll().Holding(c.held).Ability(c.ability)), Opponent(Doll()));
        const RuleRun run = RunRule(c.id, kPlayer, 0);
        EXPECT_EQ(run.check, 1) << c.name;
        const BattleDoll& user = DollOf(kPlayer);
        EXPECT_EQ(+(c.id == 90 ? user.field_protect_turns : user.field_barrier_turns), c.turns) << c.name;
        // Each rule sets only its own screen; the other counter stays 0.
        EXPECT_EQ(+(c.id == 90 ? user.field_barrier_turns : user.field_protect_turns), 0) << c.name;
        EXPECT_EQ(run.messages, std::vector<std::string>{c.id == 90 ? protect : barrier}) << c.name;
    }
    // Used again while its turns run: fails and the turns stay.
    for (std::uint16_t id : {90, 91}) {
        Given(Player(Doll()), Opponent(Doll()));
        // Only the counter of the rule being tested is already running.
        DollOf(kPlayer).field_protect_turns = id == 90 ? 2 : 0;
        DollOf(kPlayer).field_barrier_turns = id == 91 ? 2 : 0;
        const RuleRun run = RunRule(id, kPlayer, 0);
        EXPECT_EQ(run.check, 0) << id;
        EXPECT_EQ(run.messages, std::vector<std::string>{kFailed}) << id;
        EXPECT_EQ(+(id == 90 ? DollOf(kPlayer).field_protect_turns : DollOf(kPlayer).field_barrier_turns), 2) << id;
    }
}

// Rule 92 zeroes status1, status2 and status_counter in all six slots of the user's side. It
// leaves the active doll's confusion and the other side's party as they were.
TEST_F(HealingScreenRules, PartyCureClearsEverySlotButNotConfusion) {
    for (int side : {kPlayer, kOpponent}) {
        const DollSpec sick = Doll().Ailments(1, 3);
        const SideSpec party = {{sick, sick, sick, sick, sick, sick}};
        const SideSpec healthy = {{Doll()}};
        Given(side == kPlayer ? party : healthy, side == kPlayer ? healthy : party);
        // A non-zero counter in every slot shows that the counters are cleared as well as the
        // ailments.
        for (PartySlot& slot : Side(side).slots) slot.party_doll.status_counter = 3;
        // A marker ailment on the other side's first slot that must survive.
        Side(side ^ 1).slots[0].party_doll.status1 = 6;
        DollOf(side).confusion_turns = 2;
        const RuleRun run = RunRule(92, side, 0);
        EXPECT_EQ(run.check, 1) << side;
        for (int k = 0; k < 6; ++k) {
            const PartyDoll& doll = PartyOf(side, k);
            EXPECT_EQ(doll.status1 + doll.status2 + doll.status_counter, 0) << "side " << side << " slot " << k;
        }
        EXPECT_EQ(+DollOf(side).confusion_turns, 2) << side;
        EXPECT_EQ(PartyOf(side ^ 1).status1, 6) << "the other side keeps its ailments";
        // The player's side is named by the own-side word; the foe's side by the foe form of the
        // doll's name.
        const std::string owner = side == kPlayer ? "自分" : "相手の ドール";
        EXPECT_EQ(run.messages, std::vector<std::string>{owner + "の全ての人形は 状態異常から回復した！"}) << side;
    }
}

// Every row of the table, the user (100 maximum HP, two ailing dolls in its party) on each side in turn:
// what the row leaves and shows when it works, when its check fails, and for the screens when the user
// holds accessory 292.
TEST_F(HealingScreenRules, EveryRowOfTheTable) {
    enum Variant { kWorks, kFails, kHolding292 };
    const struct {
        std::uint16_t id;
        int hp_before, hp_after;  // the user's HP when it works
        int option_hp;            // the barrier option it makes (-1 none)
        int protect, barrier;     // the side's screen turns it sets
        const char* said;         // the message after the user's name
    } rows[] = {
        {54, 50, 100, -1, 0, 0, "の 体力が\\n回復した！"},
        {59, 100, 75, 25, 0, 0, "は バリアオプションを展開した！"},
        {90, 100, 100, -1, 5, 0, "は フィールドプロテクトを展開して\\n集中スキルに強くなった！"},
        {91, 100, 100, -1, 0, 5, "は フィールドバリアを展開して\\n拡散スキルに強くなった！"},
        {92, 100, 100, -1, 0, 0, "の全ての人形は 状態異常から回復した！"},
    };
    int user = 0;
    for (const auto& row : rows) {
        // The user alternates starting at side 1, as in the other table tests.
        user = 1 - user;
        for (const Variant variant : {kWorks, kFails, kHolding292}) {
            const bool screen = row.id == 90 || row.id == 91;
            if (variant == kFails && row.id == 92) continue;  // its check always works
            // Only the screens read accessory 292.
            if (variant == kHolding292 && !screen) continue;
            SCOPED_TRACE(std::to_string(row.id) + (variant == kWorks ? " works" : variant == kFails ? " fails" : " 292"));
            // 54 fails at full HP, 59 at exactly a quarter, the screens while their turns run.
            const int hp = variant != kFails ? row.hp_before : row.id == 54 ? 100 : row.id == 59 ? 25 : 100;
            // The user's own doll carries ailment 1 and its teammate ailment 3. Only rule 92 may
            // clear them.
            DollSpec doll = Doll().Level(30).Hp(hp).Ailments(1);
            if (variant == kHolding292) doll.Holding(292);
            const SideSpec party{{doll, Doll().Ailments(3)}};
            if (user == kPlayer) Given(party, Opponent(Doll()));
            else Given(Player(Doll()), party);
            BattleDoll& u = DollOf(user);
            // A screen fails while its own counter is running, so that counter is set to 2.
            if (variant == kFails && screen) (row.id == 90 ? u.field_protect_turns : u.field_barrier_turns) = 2;
            const RuleRun run = RunRule(row.id, user, 0);
            if (variant == kFails) {
                EXPECT_EQ(run.check, 0);
                EXPECT_EQ(run.messages, std::vector<std::string>{kFailed});
                EXPECT_EQ(Hp(user), hp);
                EXPECT_EQ(+u.barrier_option, 0);
                // A failed screen keeps its preset 2 turns; the other screen stays 0.
                EXPECT_EQ(+u.field_protect_turns, row.id == 90 ? 2 : 0);
                EXPECT_EQ(+u.field_barrier_turns, row.id == 91 ? 2 : 0);
                continue;
            }
            const int lengthened = variant == kHolding292 ? 8 : 5;
            EXPECT_EQ(run.check, 1);
            // Row 54 heals 50 to 100, and row 59 pays 25 from 100, leaving 75.
            EXPECT_EQ(Hp(user), row.hp_after);
            EXPECT_EQ(+u.barrier_option, row.option_hp >= 0 ? 1 : 0);
            EXPECT_EQ(+u.barrier_option_hp, row.option_hp >= 0 ? row.option_hp : 0);
            EXPECT_EQ(+u.field_protect_turns, row.protect ? lengthened : 0);
            EXPECT_EQ(+u.field_barrier_turns, row.barrier ? lengthened : 0);
            // Only rule 92 on the player's side uses the own-side word; every other row uses the
            // doll's name.
            const std::string name = row.id == 92 && user == kPlayer ? "自分" : Named(user);
            EXPECT_EQ(run.messages, std::vector<std::string>{name + row.said});
            const bool cured = row.id == 92;
            EXPECT_EQ(+PartyOf(user, 0).status1, cured ? 0 : 1);
            EXPECT_EQ(+PartyOf(user, 1).status1, cured ? 0 : 3);
            EXPECT_EQ(run.draws, 0);
        }
    }
}

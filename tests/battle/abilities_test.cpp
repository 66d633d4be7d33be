// Abilities in battle: the triggers of each coroutine as tables (ability, situation, effect and
// message), their draws from the battle random pool, the copy, the stat picks of 307 and the form
// change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/abilities.h"
#include "battle/battle_random.h"
#include "battle/battle_records.h"
#include "battle/element_table.h"
#include "battle/stat_stages.h"
#include "battle_fixture.h"
#include "data/data_tables.h"
#include "data/doll_records.h"
#include "data/text_tables.h"

namespace {

// Checks the ability coroutines of a battle against case tables. Each case builds a battle through
// the fixture's Given, Player, Opponent and Doll helpers and sets up skill 60 with Skill(kIn). It
// calls Start to reset the shared coroutine state, then drives one coroutine with RunFrames until
// it stops. It then compares the return value, HP, stat stages, ailments, messages and the number
// and tags of draws from the pinned random pool. The globals ability_state, ability_frame and
// end_of_turn_ability_side are shared by every coroutine, so each case sets them before it runs.
// The element constants are ids in the flat element table installed by SetUp.
constexpr std::uint8_t kFire = 2, kWater = 3, kNature = 4;
constexpr std::uint16_t kIn = 60;  // the skill used on the holder

// The using declarations make the fixture's helpers public here, so the case lambdas, which
// receive an AbilityRule& rather than the test object, can call t.DollOf, t.Hp and the rest.
class AbilityRule : public BattleRule {
  public:
    using BattleRule::DollOf;
    using BattleRule::MaxHp;
    using BattleRule::PartyOf;
    using BattleRule::SetTerrain;
    using BattleRule::SetWeather;
    using BattleRule::Hp;
    using BattleRule::Use;

  protected:
    // The base SetUp runs first so the fixture's battle state exists before the element table is
    // replaced. With this table a fire skill does double damage to a nature holder and half to a
    // water holder, which the 203 and 313 rows rely on.
    void SetUp() override {
        BattleRule::SetUp();
        UseFlatElementTable({{kFire, kNature, 4}, {kFire, kWater, 1}});  // x2 and x0.5, the rest x1
    }
    // Puts every coroutine back at its first state. Without it, a coroutine left in its idle state
    // 1000 by the previous run would return at once and do nothing, as the idle check in the pool
    // test shows. Each case therefore calls it just before running.
    static void Start() {
        ability_state = 0;
        ability_frame = 0;
    }
    // Looks up the display name of an ability id so the expected copy message can be built from
    // the same table the coroutine uses.
    static std::string AbilityNameOf(std::uint16_t id) { return GetTableString(id, GetAbilityNames().name); }
};

// ---- Incoming skills ----

struct IncomingCase {
    // Label shown by SCOPED_TRACE when a row fails.
    const char* name;
    // Ability of the player's doll, which is the holder hit by the opponent's skill.
    std::uint16_t ability;
    // Element, aim flag and category of the incoming skill 60. Aim 0 is enough to stop several
    // rows, for example "120 not aimed".
    std::uint8_t element, aim, category;
    std::uint16_t effect;
    int terrain;
    int hp;  // -1 full
    std::uint8_t ailment;
    // Element of the holder, matched against the skill element in the flat table for the 313 rows.
    std::uint8_t holder_element;
    // Ability of the opponent. 293 makes the holder's 313 return 0 in the last row.
    std::uint16_t foe_ability;
    // Value RunIncomingSkillAbility should return. In this table 20 always comes with a message,
    // 10 with none, and 0 with no message and no HP change.
    int expected;
    const char* message;  // "" none
    int hp_change;        // in thirds of max HP
};

// Skill, holder and foe are rebuilt in each row, so a row's outcome does not depend on the row
// before it.
TEST_F(AbilityRule, IncomingSkillResultsByAbilityAndSkill) {
    // In "138 on terrain 2 loses" the holder is at full HP, yet it still returns 20 and loses a
    // third. Terrain 2 therefore takes precedence over the full-HP refusal seen in the row above
    // it.
    const IncomingCase cases[] = {
        {"120 dark heals", 120, 10, 1, 0, 0, 0, 10, 0, 1, 0, 20, "ドールの 体力が 回復した！", 1},
        {"120 not aimed", 120, 10, 0, 0, 0, 0, 10, 0, 1, 0, 0, "", 0},
        {"138 fire heals", 138, 2, 1, 0, 0, 0, 10, 0, 1, 0, 20, "ドールの 体力が 回復した！", 1},
        {"138 at full HP refuses quietly", 138, 2, 1, 0, 0, 0, -1, 0, 1, 0, 10, "", 0},
        {"138 with ailment 5 refuses", 138, 2, 1, 0, 0, 0, 10, 5, 1, 0, 10, "", 0},
        {"138 on terrain 2 loses", 138, 2, 1, 0, 0, 2, -1, 0, 1, 0, 20, "ドールは 朱雀に\\n体力を 奪われた……", -1},
        {"138 other element", 138, 3, 1, 0, 0, 0, 10, 0, 1, 0, 0, "", 0},
        {"141 earth nullified", 141, 5, 1, 0, 0, 0, -1, 0, 1, 0, 10, "", 0},
        {"143 wind absorbed", 143, 7, 1, 0, 0, 0, -1, 0, 1, 0, 20, "ドールの 俊敏が\\n上がった！", 0},
        {"150 cures", 150, 14, 1, 0, 0, 0, -1, 3, 1, 0, 20, "ドールの 状態異常が 治った！", 0},
        {"150 without ailment", 150, 14, 1, 0, 0, 0, -1, 0, 1, 0, 10, "", 0},
        {"183 effect 223", 183, 1, 1, 2, 223, 0, -1, 0, 1, 0, 10, "", 0},
        {"186 effect 174", 186, 1, 1, 2, 174, 0, -1, 0, 1, 0, 10, "", 0},
        {"187 effect 207 any aim", 187, 1, 0, 2, 207, 0, -1, 0, 1, 0, 10, "", 0},
        {"187 effect 225 needs aim", 187, 1, 0, 2, 225, 0, -1, 0, 1, 0, 0, "", 0},
        {"250 banner only", 250, 1, 1, 2, 197, 0, -1, 0, 1, 0, 0, "", 0},
        {"301 effect 57", 301, 1, 1, 2, 57, 0, -1, 0, 1, 0, 10, "", 0},
        {"313 neutral", 313, 1, 1, 0, 0, 0, -1, 0, 1, 0, 10, "", 0},
        {"313 resisted", 313, kFire, 1, 1, 0, 0, -1, 0, kWater, 0, 10, "", 0},
        {"313 super-effective", 313, kFire, 1, 0, 0, 0, -1, 0, kNature, 0, 0, "", 0},
        {"313 element 16", 313, 16, 1, 0, 0, 0, -1, 0, 1, 0, 0, "", 0},
        {"313 status skill", 313, 1, 1, 2, 0, 0, -1, 0, 1, 0, 0, "", 0},
        {"313 not aimed", 313, 1, 0, 0, 0, 0, -1, 0, 1, 0, 0, "", 0},
        {"foe 293 bypasses", 313, 1, 1, 0, 0, 0, -1, 0, 1, 293, 0, "", 0},
    };
    for (const IncomingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Skill 60 is reconfigured from scratch in every row, so fields such as effect or category
        // go back to the row's values.
        Skill(kIn).Element(c.element).Aim(c.aim).Category(c.category).Effect(c.effect);
        DollSpec holder = Doll().Ability(c.ability).Hp(c.hp).Ailments(c.ailment).Elements(c.holder_element);
        Given(Player(holder), Opponent(Doll().Ability(c.foe_ability)));
        // Makes skill 60 the opponent's current skill, which is the incoming skill the coroutine
        // inspects.
        Use(kOpponent, kIn);
        SetTerrain(c.terrain);
        // HP is read after all setup, so the difference checked below comes from the coroutine
        // alone.
        const int before = Hp(kPlayer);
        Start();
        EXPECT_EQ(RunFrames([] { return RunIncomingSkillAbility(kPlayer); }), c.expected);
        // hp_change counts thirds of max HP, with the division done first. A 300-HP holder with
        // hp_change 1 must gain exactly 100, and with -1 lose 100.
        EXPECT_EQ(Hp(kPlayer) - before, c.hp_change * (MaxHp(kPlayer) / 3));
        // An empty expected message means no messages at all, not one empty message.
        EXPECT_EQ(Messages(), std::string(c.message).empty() ? std::vector<std::string>{}
                                                              : std::vector<std::string>{c.message});
        // No row of this table draws from the random pool, whatever the ability does.
        EXPECT_EQ(Draws(), 0);
    }
}

// Ability 151 hit by an element-15 skill returns 20 and raises stages 1 and 3 by one each.
TEST_F(AbilityRule, IncomingStatRaisesAndNotInPlay) {
    Skill(kIn).Element(15);
    Given(Player(Doll().Ability(151)), Opponent(Doll()));
    Use(kOpponent, kIn);
    Start();
    EXPECT_EQ(RunFrames([] { return RunIncomingSkillAbility(kPlayer); }), 20);
    EXPECT_EQ(GetStatStage(1, DollOf(kPlayer)), 1);
    EXPECT_EQ(GetStatStage(3, DollOf(kPlayer)), 1);

    Skill(kIn).Element(7);
    Given(Player(Doll().Ability(143)), Opponent(Doll()));
    Use(kOpponent, kIn);
    // With in_play 0, ability 143 returns 0 and changes nothing. Setting in_play back to 1 and
    // calling Start again lets the same setup absorb and raise stage 5.
    DollOf(kPlayer).in_play = 0;
    Start();
    EXPECT_EQ(RunFrames([] { return RunIncomingSkillAbility(kPlayer); }), 0) << "a doll off the field absorbs nothing";
    DollOf(kPlayer).in_play = 1;
    Start();
    EXPECT_EQ(RunFrames([] { return RunIncomingSkillAbility(kPlayer); }), 20);
    EXPECT_EQ(GetStatStage(5, DollOf(kPlayer)), 1);
}

// AbilityNullifiesSkill is called directly, not as a coroutine. It returns 1 when the skill goes
// through and 0 when the holder's ability stops it, for example with no ability versus 139 with
// element 3.
TEST_F(AbilityRule, AiTestUsesTheLooserRules) {
    struct Case {
        const char* name;
        std::uint16_t ability;
        std::uint8_t element, aim, category;
        std::uint16_t effect;
        std::uint8_t holder_element;
        int expected;
    };
    const Case cases[] = {
        {"no ability", 0, 10, 1, 0, 0, 1, 1},
        {"120 ignores aim", 120, 10, 0, 0, 0, 1, 0},
        {"139 wrong element", 139, 2, 1, 0, 0, 1, 1},
        {"139 its element", 139, 3, 1, 0, 0, 1, 0},
        {"187 covers 225 without aim", 187, 1, 0, 2, 225, 1, 0},
        {"250 lets the skill through", 250, 1, 1, 2, 197, 1, 1},
        {"313 on a status skill", 313, 1, 1, 2, 0, 1, 0},
        {"313 on element 16", 313, 16, 1, 0, 0, 1, 0},
        {"313 super-effective", 313, kFire, 1, 0, 0, kNature, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Skill(kIn).Element(c.element).Aim(c.aim).Category(c.category).Effect(c.effect);
        // The foe always holds 293 and the holder is taken off the field. Both would stop the
        // coroutine, yet rows 120, 187 and 313 still return 0, so the AI check ignores aim,
        // in_play and the foe's 293.
        Given(Player(Doll().Ability(c.ability).Elements(c.holder_element)), Opponent(Doll().Ability(293)));
        Use(kOpponent, kIn);
        DollOf(kPlayer).in_play = 0;
        EXPECT_EQ(AbilityNullifiesSkill(kIn), c.expected);
    }
}

// ---- Pool accounting ----

TEST_F(AbilityRule, EachTimedCoroutineDrawsOnceWhetherOrNotItTriggers) {
    // Each row pairs a coroutine with the tag its one draw should carry. The ability is either 0
    // or one that acts, which shows the single draw does not depend on triggering.
    struct Case {
        const char* name;
        std::uint16_t ability;
        std::function<int()> run;
        const char* tag;
    };
    const Case cases[] = {
        {"entry, nothing", 0, [] { return TriggerEntryAbility(kPlayer); }, "entry ability"},
        {"entry, 268", 268, [] { return TriggerEntryAbility(kPlayer); }, "entry ability"},
        {"after hit, nothing", 0, [] { return RunAfterHitAbility(kPlayer); }, "after-hit ability"},
        {"after hit, 255", 255, [] { return RunAfterHitAbility(kPlayer); }, "after-hit ability"},
        {"damaged, nothing", 0, [] { return RunDamagedAbility(kPlayer, 1, 1.0); }, "damaged ability"},
        {"damaged, 234", 234, [] { return RunDamagedAbility(kPlayer, 1, 1.0); }, "damaged ability"},
        {"end of turn, nothing", 0, [] { return RunEndOfTurnAbility(); }, "end-of-turn ability"},
        {"end of turn, 294", 294, [] { return RunEndOfTurnAbility(); }, "end-of-turn ability"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Given(Player(Doll().Ability(c.ability)), Opponent(Doll()));
        // Set for every row before the coroutines run.
        DollOf(kPlayer).turns_on_field = 1;
        // Selects the side RunEndOfTurnAbility handles. It is set in every row but only read by
        // the end-of-turn rows.
        end_of_turn_ability_side = kPlayer;
        // One pinned value 0 is supplied for the single draw every timed coroutine makes.
        PinRandom({0});
        Start();
        EXPECT_EQ(RunFrames(c.run), 0);
        EXPECT_EQ(DrawTags(), std::vector<std::string>{c.tag});
        // After finishing, the coroutine parks in idle state 1000 rather than going back to 0.
        EXPECT_EQ(ability_state, 1000);
        // Calling once more in state 1000 returns 0 without drawing, which is why the count stays
        // at 1.
        EXPECT_EQ(c.run(), 0) << "idle: nothing more";
        EXPECT_EQ(Draws(), 1);
    }
    // Ability 311 at HP 1 runs the form change, which uses no draw at all.
    Given(Player(Doll().Ability(311).Hp(1)), Opponent(Doll()));
    Start();
    EXPECT_EQ(RunFrames([] { return RunFormChange(kPlayer); }), 0);
    EXPECT_EQ(Draws(), 0) << "the form change draws nothing";
}

// ---- Entry ----

TEST_F(AbilityRule, EntryWeatherSetterProjectsUnlessAlreadyThere) {
    // Holding 305 makes the ability set 8 weather turns. In the loop below the same ability
    // without 305 sets 5, so the item adds 3 here.
    Given(Player(Doll().Ability(101).Holding(305)), Opponent(Doll()));
    Start();
    EXPECT_EQ(RunFrames([] { return TriggerEntryAbility(kPlayer); }), 0);
    EXPECT_EQ(GetFieldState()->weather, 2);
    EXPECT_EQ(GetFieldState()->shown_weather, 2);
    EXPECT_EQ(GetFieldState()->weather_turns, 8);
    EXPECT_EQ(DollOf(kPlayer).entry_ability_done, 1);
    EXPECT_EQ(Messages(), std::vector<std::string>{"気象が 極光になった！"});

    // With weather 2 already in effect, nothing changes: the turns stay 3, there is no message,
    // and entry_ability_done stays 0. With it suppressed, the ability projects again, setting 5
    // turns and one message.
    for (bool suppressed : {false, true}) {
        SCOPED_TRACE(suppressed ? "suppressed" : "in effect");
        Given(Player(Doll().Ability(101)), Opponent(Doll()));
        SetWeather(2, suppressed);
        // 3 is set after SetWeather so the check can tell whether the ability rewrote the count.
        GetFieldState()->weather_turns = 3;
        Start();
        EXPECT_EQ(RunFrames([] { return TriggerEntryAbility(kPlayer); }), 0);
        EXPECT_EQ(GetFieldState()->weather_turns, suppressed ? 5 : 3);
        EXPECT_EQ(Messages().size(), suppressed ? 1u : 0u);
        EXPECT_EQ(DollOf(kPlayer).entry_ability_done, suppressed ? 1 : 0);
    }
}

// The first run of ability 201 only replaces the holder's ability with the foe's 102. It leaves
// entry_ability_done at 0 and the weather unset, so the copied ability is still due.
TEST_F(AbilityRule, EntryCopyTakesTheFoesAbilityAndRunsItNext) {
    Given(Player(Doll().Ability(201)), Opponent(Doll().Ability(102)));
    Start();
    EXPECT_EQ(RunFrames([] { return TriggerEntryAbility(kPlayer); }), 0);
    EXPECT_EQ(DollOf(kPlayer).ability, 102);
    EXPECT_EQ(DollOf(kPlayer).entry_ability_done, 0);
    EXPECT_EQ(GetFieldState()->weather, 0);
    // A second Start and run now executes the copied 102, setting weather 3. Each run made one
    // draw, which gives the total of 2.
    Start();
    EXPECT_EQ(RunFrames([] { return TriggerEntryAbility(kPlayer); }), 0);
    EXPECT_EQ(GetFieldState()->weather, 3) << "the copied weather comes in the same send-out";
    EXPECT_EQ(Messages(), (std::vector<std::string>{"ドールは " + AbilityNameOf(102) + "を\\n投影した！",
                                                    "気象が 濃霧になった！"}));
    EXPECT_EQ(Draws(), 2);

    // 0, 201 itself, 284, 311 and 313 are never copied: the ability stays 201 and no message
    // appears.
    for (std::uint16_t refused : {0, 201, 284, 311, 313}) {
        SCOPED_TRACE(refused);
        Given(Player(Doll().Ability(201)), Opponent(Doll().Ability(refused)));
        Start();
        EXPECT_EQ(RunFrames([] { return TriggerEntryAbility(kPlayer); }), 0);
        EXPECT_EQ(DollOf(kPlayer).ability, 201);
        EXPECT_TRUE(Messages().empty());
    }
}

TEST_F(AbilityRule, EntryEffectsAndMessages) {
    // The messages field pairs with triggers: for a triggering row with no listed messages,
    // messages are not compared at all.
    struct Case {
        const char* name;
        DollSpec holder, foe;
        // Runs after Given and before Start, for example to give skill 60 an element or to set the
        // foe's barrier_option.
        std::function<void(AbilityRule&)> setup;
        std::function<void(AbilityRule&)> check;
        std::vector<std::string> messages;  // empty: whatever the stage rules say
        bool triggers;
    };
    // Builds a check that compares the stage of the given type on the given side with an expected
    // value.
    auto stage = [](int side, int type, int expected) {
        return [=](AbilityRule& t) { EXPECT_EQ(GetStatStage(static_cast<std::uint8_t>(type), t.DollOf(side)), expected); };
    };
    auto none = [](AbilityRule&) {};
    // The 202 rows compare the foe's stats 2 and 4. With 120 against 80 the holder's stage 3
    // rises, and with 80 against 80 stage 1 rises. In the 203 rows, a fire skill against a nature
    // holder (x2) triggers and against a water holder (x0.5) does not. Effect 138 triggers on its
    // own.
    const Case cases[] = {
        {"199 lowers spread attack", Doll().Ability(199), Doll(), none, stage(kOpponent, 3, -1), {}, true},
        {"199 stopped by a barrier option", Doll().Ability(199), Doll(),
         [](AbilityRule& t) { t.DollOf(kOpponent).barrier_option = 1; }, stage(kOpponent, 3, 0), {}, false},
        {"200 lowers focused attack", Doll().Ability(200), Doll(), none, stage(kOpponent, 1, -1), {}, true},
        {"202 by the foe's weaker defence", Doll().Ability(202), Doll().Stat(2, 120).Stat(4, 80), none,
         stage(kPlayer, 3, 1), {}, true},
        {"202 equal defences", Doll().Ability(202), Doll().Stat(2, 80).Stat(4, 80), none, stage(kPlayer, 1, 1), {}, true},
        {"203 fears a strong skill", Doll().Ability(203).Elements(kNature), Doll().Skills({kIn}),
         [](AbilityRule&) { Skill(kIn).Element(kFire); }, none, {"ドールは 怯えている……"}, true},
        {"203 no strong skill", Doll().Ability(203).Elements(kWater), Doll().Skills({kIn}),
         [](AbilityRule&) { Skill(kIn).Element(kFire); }, none, {}, false},
        {"203 effect 138", Doll().Ability(203), Doll().Skills({1, kIn}),
         [](AbilityRule&) { Skill(kIn).Effect(138); }, none, {"ドールは 怯えている……"}, true},
        {"205 without an accessory", Doll().Ability(205), Doll(), none, none, {}, false},
        {"252 always", Doll().Ability(252), Doll(), none, none,
         {"雰囲気が 重くなり\\nお互いに 装飾品を 使えない！"}, true},
        {"268 slows", Doll().Ability(268), Doll(), none,
         [](AbilityRule& t) { EXPECT_EQ(+t.DollOf(kPlayer).halving_turns, 5); }, {"ドールは 余裕の 表情だ！"}, true},
        {"296 always", Doll().Ability(296), Doll(), none, none,
         {"お互いに 一撃で 戦闘不能になる\\nスキルを 使えない！"}, true},
        {"309 always", Doll().Ability(309), Doll(), none, none, {"ドールは 理不尽だ！"}, true},
        {"no entry row", Doll().Ability(150), Doll(), none, none, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Given(Player(c.holder), Opponent(c.foe));
        // Runs after Given so its changes are not overwritten by the battle being rebuilt.
        c.setup(*this);
        Start();
        EXPECT_EQ(RunFrames([] { return TriggerEntryAbility(kPlayer); }), 0);
        c.check(*this);
        // Messages are compared exactly when a list is given or when the ability should not
        // trigger, in which case the empty list is expected.
        if (!c.messages.empty() || !c.triggers) {
            EXPECT_EQ(Messages(), c.messages);
        }
        // entry_ability_done is set exactly when the ability triggered, including 199, which sets
        // nothing when a barrier option stops it.
        EXPECT_EQ(DollOf(kPlayer).entry_ability_done, c.triggers ? 1 : 0);
    }
}

TEST_F(AbilityRule, EntryNoticesTheFoesAccessory) {
    // Ability 205 names the foe's held item 161 in its message, with the name looked up from the
    // item table.
    Given(Player(Doll().Ability(205)), Opponent(Doll().Holding(161)));
    Start();
    EXPECT_EQ(RunFrames([] { return TriggerEntryAbility(kPlayer); }), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{"ドールは\\n" + std::string(GetTableString(161, GetItemTable().name)) +
                                                   "に 気づいた！"});
    // Done once per arrival.
    Start();
    EXPECT_EQ(RunFrames([] { return TriggerEntryAbility(kPlayer); }), 0);
    EXPECT_EQ(Messages().size(), 1u);
}

// ---- After the holder's hit ----

TEST_F(AbilityRule, AfterHitTriggers) {
    // random is the one value pinned for the coroutine's draw. The thresholds are strict: 255 acts
    // at 9 but not 10, and 256 at 29 but not 30.
    struct Case {
        const char* name;
        DollSpec holder, foe;
        std::uint32_t random;
        std::function<void(AbilityRule&)> setup;
        std::function<void(AbilityRule&)> check;
    };
    auto none = [](AbilityRule&) {};
    // 290 raises stage 1 only when the foe is no longer in play. 226 passes itself to the foe
    // after a power-95 skill but not a power-96 one, and never onto a foe holding 311.
    const Case cases[] = {
        {"255 flinches below 10", Doll().Ability(255), Doll(), 9, none,
         [](AbilityRule& t) { EXPECT_EQ(t.DollOf(kOpponent).flinch, 1); }},
        {"255 not at 10", Doll().Ability(255), Doll(), 10, none,
         [](AbilityRule& t) { EXPECT_EQ(t.DollOf(kOpponent).flinch, 0); }},
        {"256 poisons below 30", Doll().Ability(256), Doll(), 29, none,
         [](AbilityRule& t) { EXPECT_EQ(t.PartyOf(kOpponent).status1, 1); }},
        {"256 not at 30", Doll().Ability(256), Doll(), 30, none,
         [](AbilityRule& t) { EXPECT_EQ(t.PartyOf(kOpponent).status1, 0); }},
        {"290 after a knock-out", Doll().Ability(290), Doll(), 0,
         [](AbilityRule& t) { t.DollOf(kOpponent).in_play = 0; },
         [](AbilityRule& t) { EXPECT_EQ(GetStatStage(1, t.DollOf(kPlayer)), 1); }},
        {"290 foe still standing", Doll().Ability(290), Doll(), 0, none,
         [](AbilityRule& t) { EXPECT_EQ(GetStatStage(1, t.DollOf(kPlayer)), 0); }},
        {"226 spreads from power 95", Doll().Ability(226).Skills({kIn}), Doll(), 0,
         [](AbilityRule& t) { Skill(kIn).Power(95); t.Use(kPlayer, kIn); },
         [](AbilityRule& t) { EXPECT_EQ(t.DollOf(kOpponent).ability, 226); }},
        {"226 not from power 96", Doll().Ability(226).Skills({kIn}), Doll(), 0,
         [](AbilityRule& t) { Skill(kIn).Power(96); t.Use(kPlayer, kIn); },
         [](AbilityRule& t) { EXPECT_EQ(t.DollOf(kOpponent).ability, 0); }},
        {"226 not onto 311", Doll().Ability(226), Doll().Ability(311), 0, none,
         [](AbilityRule& t) { EXPECT_EQ(t.DollOf(kOpponent).ability, 311); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Given(Player(c.holder), Opponent(c.foe));
        c.setup(*this);
        // Pinned after setup so the setup lambdas cannot use the value.
        PinRandom({c.random});
        Start();
        EXPECT_EQ(RunFrames([] { return RunAfterHitAbility(kPlayer); }), 0);
        c.check(*this);
        // Every row makes at least one draw, whether or not the ability acted.
        EXPECT_EQ(Draws() >= 1, true);
    }
}

TEST_F(AbilityRule, AfterHitTakesTheFoesAccessory) {
    Given(Player(Doll().Ability(249)), Opponent(Doll().Holding(161)));
    // Both sides start with a consumed accessory recorded. The steal must clear both records, not
    // only move the held item.
    Side(kPlayer).slots[0].consumed_accessory = 150;
    Side(kOpponent).slots[0].consumed_accessory = 151;
    Start();
    EXPECT_EQ(RunFrames([] { return RunAfterHitAbility(kPlayer); }), 0);
    EXPECT_EQ(GetHeldItem(DollOf(kPlayer)), 161);
    EXPECT_EQ(GetHeldItem(DollOf(kOpponent)), 0);
    EXPECT_EQ(+Side(kPlayer).slots[0].consumed_accessory, 0);
    EXPECT_EQ(+Side(kOpponent).slots[0].consumed_accessory, 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{"ドールは " + std::string(GetTableString(161, GetItemTable().name)) +
                                                   "を\\n奪った！"});

    // A foe holding ability 250 keeps item 161 against 249.
    Given(Player(Doll().Ability(249)), Opponent(Doll().Ability(250).Holding(161)));
    Start();
    EXPECT_EQ(RunFrames([] { return RunAfterHitAbility(kPlayer); }), 0);
    EXPECT_EQ(GetHeldItem(DollOf(kOpponent)), 161) << "250 keeps its accessory";
}

// ---- On being damaged ----

TEST_F(AbilityRule, DamagedTriggers) {
    // Each row sets the incoming skill's power, category and element, the critical flag, the
    // damage multiplier and the pinned draw passed to RunDamagedAbility.
    struct Case {
        const char* name;
        std::uint16_t ability;
        std::uint8_t power, category, element;
        int critical;
        double multiplier;
        std::uint32_t random;
        // When true, the holder is put out of play before the run. 210 recoils only in that case.
        bool holder_fainted;
        std::function<void(AbilityRule&)> check;
        const char* message;  // nullptr: not checked
    };
    auto stage = [](int side, int type, int expected) {
        return [=](AbilityRule& t) { EXPECT_EQ(GetStatStage(static_cast<std::uint8_t>(type), t.DollOf(side)), expected); };
    };
    // The argument is a divisor of the attacker's max HP: 6 expects a sixth lost and 4 a quarter,
    // while 0 expects no loss.
    auto attacker_lost = [](int sixths) {
        return [=](AbilityRule& t) { EXPECT_EQ(t.MaxHp(kOpponent) - t.Hp(kOpponent), sixths ? t.MaxHp(kOpponent) / sixths : 0); };
    };
    auto ailment = [](std::uint8_t expected) {
        return [=](AbilityRule& t) { EXPECT_EQ(t.PartyOf(kOpponent).status1, expected); };
    };
    const char* recoil = "相手の ドールは 撃ち返しの ダメージを受けた！";
    // Power thresholds are inclusive: 208 at 95, 210 at 90 and 220 at 80 act, and one less does
    // not. 221 and 222 act only at multiplier 0.5. Draw thresholds are strict, as with 211 at 29
    // against 30 and 215 at 20.
    const Case cases[] = {
        {"153 light speeds up", 153, 50, 0, 9, 0, 1.0, 0, false, stage(kPlayer, 5, 1), nullptr},
        {"153 other element", 153, 50, 0, 10, 0, 1.0, 0, false, stage(kPlayer, 5, 0), nullptr},
        {"154 element 12", 154, 50, 0, 12, 0, 1.0, 0, false, stage(kPlayer, 5, 1), nullptr},
        {"156 element 15", 156, 50, 0, 15, 0, 1.0, 0, false, stage(kPlayer, 3, 1), nullptr},
        {"157 element 11", 157, 50, 0, 11, 0, 1.0, 0, false, stage(kPlayer, 1, -1), nullptr},
        {"208 power 95", 208, 95, 0, 1, 0, 1.0, 0, false, attacker_lost(6), recoil},
        {"208 power 94", 208, 94, 0, 1, 0, 1.0, 0, false, attacker_lost(0), nullptr},
        {"209 power 95", 209, 95, 1, 1, 0, 1.0, 0, false, attacker_lost(6), recoil},
        {"210 power 90, holder down", 210, 90, 0, 1, 0, 1.0, 0, true, attacker_lost(4), recoil},
        {"210 holder standing", 210, 90, 0, 1, 0, 1.0, 0, false, attacker_lost(0), nullptr},
        {"210 power 89", 210, 89, 0, 1, 0, 1.0, 0, true, attacker_lost(0), nullptr},
        {"211 poisons focused below 30", 211, 50, 0, 1, 0, 1.0, 29, false, ailment(1), nullptr},
        {"211 not at 30", 211, 50, 0, 1, 0, 1.0, 30, false, ailment(0), nullptr},
        {"211 not spread", 211, 50, 1, 1, 0, 1.0, 0, false, ailment(0), nullptr},
        {"213 burns spread", 213, 50, 1, 1, 0, 1.0, 0, false, ailment(2), nullptr},
        {"214 paralyses focused", 214, 50, 0, 1, 0, 1.0, 29, false, ailment(6), nullptr},
        {"215 confuses below 20", 215, 50, 0, 1, 0, 1.0, 20, false,
         [](AbilityRule& t) { EXPECT_EQ(+t.DollOf(kOpponent).confusion_turns, 0); }, nullptr},
        {"216 weakens spread", 216, 50, 1, 1, 0, 1.0, 29, false, ailment(5), nullptr},
        {"217 blinds below 10", 217, 50, 0, 1, 0, 1.0, 9, false, ailment(3), nullptr},
        {"218 frightens below 10", 218, 50, 1, 1, 0, 1.0, 10, false, ailment(0), nullptr},
        {"220 power 80", 220, 80, 0, 1, 0, 1.0, 0, false, stage(kOpponent, 5, -1), nullptr},
        {"220 power 79", 220, 79, 0, 1, 0, 1.0, 0, false, stage(kOpponent, 5, 0), nullptr},
        {"221 resisted", 221, 50, 0, 1, 0, 0.5, 0, false, stage(kOpponent, 1, -1), nullptr},
        {"221 neutral", 221, 50, 0, 1, 0, 1.0, 0, false, stage(kOpponent, 1, 0), nullptr},
        {"222 resisted", 222, 50, 0, 1, 0, 0.5, 0, false, stage(kOpponent, 3, -1), nullptr},
        {"226 spreads", 226, 95, 0, 1, 0, 1.0, 0, false,
         [](AbilityRule& t) { EXPECT_EQ(t.DollOf(kOpponent).ability, 226); },
         "相手の ドールの アビリティは\\n感染症に なった！"},
        {"228 focused hit", 228, 50, 0, 1, 0, 1.0, 0, false,
         [](AbilityRule& t) {
             EXPECT_EQ(GetStatStage(2, t.DollOf(kPlayer)), -1);
             EXPECT_EQ(GetStatStage(5, t.DollOf(kPlayer)), 1);
         },
         nullptr},
        {"234 critical", 234, 50, 0, 1, 1, 1.0, 0, false, stage(kPlayer, 1, 6), nullptr},
        {"234 no critical", 234, 50, 0, 1, 0, 1.0, 0, false, stage(kPlayer, 1, -2), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Skill(kIn).Power(c.power).Category(c.category).Element(c.element);
        // The holder starts at stage 1 = -2. So 157 moving it to -1 is a rise of one, 234 with a
        // critical sets it to 6, and without one it stays -2.
        Given(Player(Doll().Ability(c.ability).Stage(1, -2)), Opponent(Doll().Skills({kIn})));
        Use(kOpponent, kIn);
        // Applied after Given, which builds the holder in play.
        if (c.holder_fainted) DollOf(kPlayer).in_play = 0;
        PinRandom({c.random});
        Start();
        // critical and multiplier go straight to the coroutine. This is how the 234 and 221/222
        // rows choose their branch without a real hit.
        EXPECT_EQ(RunFrames([&] { return RunDamagedAbility(kPlayer, c.critical, c.multiplier); }), 0);
        c.check(*this);
        if (c.message) {
            // Saw looks for the message among everything shown, so other messages from the same
            // run do not fail the row.
            EXPECT_TRUE(Saw(c.message));
        }
    }
}

TEST_F(AbilityRule, DamagedDrainAndCurse) {
    Skill(kIn).Effect(141);
    // Ability 303 against a skill with effect 141.
    Given(Player(Doll().Ability(303)), Opponent(Doll().Skills({kIn})));
    Use(kOpponent, kIn);
    // With 31 HP lost by the holder, the attacker loses 15, which is 31 halved and truncated.
    DollOf(kPlayer).hp_lost = 31;
    Start();
    EXPECT_EQ(RunFrames([] { return RunDamagedAbility(kPlayer, 0, 1.0); }), 0);
    EXPECT_EQ(MaxHp(kOpponent) - Hp(kOpponent), 15);
    EXPECT_EQ(Messages(), std::vector<std::string>{"相手の ドールは 毒を 吸い取った！"});

    // The foe has skill 1 in slot 0 and skill 60 in slot 1.
    Given(Player(Doll().Ability(308)), Opponent(Doll().Skills({1, kIn})));
    Use(kOpponent, kIn);
    // selected_slot 1 points at skill 60, which the curse message names.
    DollOf(kOpponent).selected_slot = 1;
    // 29 is pinned as the draw for 308 in this run.
    PinRandom({29});
    Start();
    EXPECT_EQ(RunFrames([] { return RunDamagedAbility(kPlayer, 0, 1.0); }), 0);
    EXPECT_EQ(+DollOf(kOpponent).cursed_slots[0], 1);
    EXPECT_EQ(+DollOf(kOpponent).curse_turns, 4);
    EXPECT_EQ(Messages(), std::vector<std::string>{"相手の ドールの " + std::string(GetTableString(kIn, GetSkillNames().name)) +
                                                   "は\\n呪われてしまった！"});
    // Already cursed: nothing more.
    DollOf(kOpponent).cursed_slots[0] = 0;
    PinRandom({0});
    Start();
    EXPECT_EQ(RunFrames([] { return RunDamagedAbility(kPlayer, 0, 1.0); }), 0);
    EXPECT_EQ(+DollOf(kOpponent).cursed_slots[0], 0);
}

// ---- End of turn ----

TEST_F(AbilityRule, EndOfTurnHealsAndLosses) {
    struct Case {
        const char* name;
        std::uint16_t ability;
        int weather;
        bool suppressed;
        int terrain;
        std::uint8_t ailment;
        // The field's name aside, the value is a signed divisor: 16 means a gain of max HP / 16
        // and -8 a loss of max HP / 8.
        int hp_change_per_mille;  // expected change as a fraction of max HP: +-16 or +-8 (divisor), 0 none
    };
    // Suppressed aurora and fog give 108 and 115 nothing. Terrain 2 turns 108's and 193's heals
    // into losses. 120 heals in fog but is hurt in aurora.
    const Case cases[] = {
        {"108 aurora heals", 108, 2, false, 0, 0, 16},
        {"108 suppressed aurora", 108, 2, true, 0, 0, 0},
        {"108 on terrain 2 loses", 108, 2, false, 2, 0, -16},
        {"115 calm heals", 115, 1, false, 0, 0, 16},
        {"115 in fog", 115, 3, false, 0, 0, 0},
        {"316 without ailment", 316, 0, false, 0, 0, 16},
        {"316 with ailment", 316, 0, false, 0, 3, 0},
        {"193 poisoned heals 1/8", 193, 0, false, 0, 1, 8},
        {"193 badly poisoned on terrain 2", 193, 0, false, 2, 7, -8},
        {"120 fog heals", 120, 3, false, 0, 0, 8},
        {"120 aurora hurts", 120, 2, false, 0, 0, -8},
        {"111 fog hurts", 111, 3, false, 0, 0, -8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The holder starts at 60 HP with the row's ailment, 1 and 7 being the poison codes the
        // 193 rows use.
        Given(Player(Doll().Ability(c.ability).Hp(60).Ailments(c.ailment)), Opponent(Doll()));
        SetWeather(c.weather, c.suppressed);
        SetTerrain(c.terrain);
        end_of_turn_ability_side = kPlayer;
        const int before = Hp(kPlayer);
        Start();
        EXPECT_EQ(RunFrames([] { return RunEndOfTurnAbility(); }), 0);
        // For example -8 with a max HP of 200 gives divisor 8 and an expected change of -25. The
        // division truncates, as the coroutine's does.
        const int divisor = c.hp_change_per_mille < 0 ? -c.hp_change_per_mille : c.hp_change_per_mille;
        const int expected = divisor == 0 ? 0 : (c.hp_change_per_mille > 0 ? 1 : -1) * (MaxHp(kPlayer) / divisor);
        EXPECT_EQ(Hp(kPlayer) - before, expected);
        // The terrain-2 message appears exactly when terrain is 2 and HP fell. 120's and 111's
        // losses at terrain 0 show no such message.
        EXPECT_EQ(Saw("ドールは 朱雀に\\n体力を 奪われた……"), c.terrain == 2 && expected < 0);
    }
}

TEST_F(AbilityRule, EndOfTurnCuresRecoversAndDrains) {
    // Ability 109 in weather 2 clears ailment 3 with one message.
    Given(Player(Doll().Ability(109).Ailments(3)), Opponent(Doll()));
    SetWeather(2);
    end_of_turn_ability_side = kPlayer;
    Start();
    EXPECT_EQ(RunFrames([] { return RunEndOfTurnAbility(); }), 0);
    EXPECT_EQ(PartyOf(kPlayer).status1, 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{"ドールの 状態異常が 治った！"});

    // Ability 197 clears ailment 3 on a draw of 29 but not 30.
    for (std::uint32_t r : {29u, 30u}) {
        Given(Player(Doll().Ability(197).Ailments(3)), Opponent(Doll()));
        PinRandom({r});
        Start();
        EXPECT_EQ(RunFrames([] { return RunEndOfTurnAbility(); }), 0);
        EXPECT_EQ(PartyOf(kPlayer).status1, r < 30 ? 0 : 3) << r;
    }

    // Here the opponent holds 321, so end_of_turn_ability_side points at the opponent.
    Given(Player(Doll()), Opponent(Doll().Ability(321)));
    end_of_turn_ability_side = kOpponent;
    // Two runs without a new Given, at terrain 0 and then 4. The total loss of one eighth, with
    // one message, shows only the terrain-4 run drained.
    for (int terrain : {0, 4}) {
        SetTerrain(terrain);
        Start();
        EXPECT_EQ(RunFrames([] { return RunEndOfTurnAbility(); }), 0);
    }
    EXPECT_EQ(MaxHp(kPlayer) - Hp(kPlayer), MaxHp(kPlayer) / 8) << "only with a terrain";
    EXPECT_EQ(Messages(), std::vector<std::string>{"ドールは 体力を奪われた……"});
}

TEST_F(AbilityRule, EndOfTurnRecoversAConsumedBerry) {
    // An item table where 130 is of genre 2 and 131 of genre 3.
    constexpr std::uint16_t berry = 130;
    // The CSV has the header plus one row per id from 0 to 131, so ids 130 and 131 both exist.
    // Item names become "item<id>", which gives the message text checked below.
    std::string csv = "id,name,price,genre,a,b,c,d,byte,value,description\r\n";
    for (int id = 0; id <= 131; ++id)
        csv += std::to_string(id) + ",item" + std::to_string(id) + ",0," + (id == 130 ? "2" : "3") + ",0,0,0,0,0,0,-\r\n";
    // The file is written where the loader reads it, and LoadItemTable replaces the item table for
    // the rest of the case.
    WriteGameFile("dat\\vh_dat3\\item\\ItemData.csv", csv);
    LoadItemTable();
    // Ability 121 restores a consumed genre-2 item on a draw of 49 but not 50.
    for (std::uint32_t r : {49u, 50u}) {
        SCOPED_TRACE(r);
        Given(Player(Doll().Ability(121)), Opponent(Doll()));
        Side(kPlayer).slots[0].consumed_accessory = berry;
        end_of_turn_ability_side = kPlayer;
        PinRandom({r});
        Start();
        EXPECT_EQ(RunFrames([] { return RunEndOfTurnAbility(); }), 0);
        EXPECT_EQ(GetHeldItem(DollOf(kPlayer)), r < 50 ? berry : 0);
        EXPECT_EQ(Saw("ドールは item130を取り戻した！"), r < 50);
    }
    // Another genre stays lost; calm weather brings a genre-2 one back whatever the draw.
    Given(Player(Doll().Ability(121)), Opponent(Doll()));
    // 131 is genre 3, so even a draw of 0 leaves nothing held.
    Side(kPlayer).slots[0].consumed_accessory = 131;
    PinRandom({0});
    Start();
    EXPECT_EQ(RunFrames([] { return RunEndOfTurnAbility(); }), 0);
    EXPECT_EQ(GetHeldItem(DollOf(kPlayer)), 0);
    // Only consumed_accessory and the weather change here; the battle from the 131 run is reused.
    Side(kPlayer).slots[0].consumed_accessory = berry;
    SetWeather(1);
    // A draw of 99 would fail the chance, so the berry coming back shows calm weather skips it.
    PinRandom({99});
    Start();
    EXPECT_EQ(RunFrames([] { return RunEndOfTurnAbility(); }), 0);
    EXPECT_EQ(GetHeldItem(DollOf(kPlayer)), berry);
}

TEST_F(AbilityRule, StatPicksOf307SkipFullStagesAndDiffer) {
    // Stage 1 starts at the top, so the pick loop has a stat to skip.
    Given(Player(Doll().Ability(307).Stage(1, 6)), Opponent(Doll()));
    end_of_turn_ability_side = kPlayer;
    // Draws: the ability's 0-99, then 0-8 + 1: 5 (attack 1 full -> skipped as 1), 8 (9 skipped), 5 (6
    // skipped), 2 -> stat 3 rises; then 2 (3, the first stat, skipped), 0 -> stat 1 falls.
    PinRandom({0, 0, 8, 5, 2, 2, 0});
    Start();
    EXPECT_EQ(RunFrames([] { return RunEndOfTurnAbility(); }), 0);
    // Each of the seven pinned values is used once. The rise moved stage 3 from 0 to 2, and the
    // fall moved stage 1 from 6 to 5.
    EXPECT_EQ(Draws(), 7);
    EXPECT_EQ(GetStatStage(3, DollOf(kPlayer)), 2);
    EXPECT_EQ(GetStatStage(1, DollOf(kPlayer)), 5);
}

TEST_F(AbilityRule, StatPicksOf307FallBackToSpeed) {
    // Every stage 307 can pick is at the top: no +2 is left anywhere, so the rise gives up after 1025
    // draws and takes speed (already full); the fall then finds another stat.
    DollSpec doll = Doll().Ability(307);
    // Every stage 307 can pick is set to 6, speed (5) included.
    for (int type : {1, 2, 3, 4, 5, 7, 8}) doll.Stage(type, 6);
    Given(Player(doll), Opponent(Doll()));
    end_of_turn_ability_side = kPlayer;
    // No values are pinned here; the count check only needs the pool to keep supplying draws.
    Start();
    EXPECT_EQ(RunFrames([] { return RunEndOfTurnAbility(); }), 0);
    // One draw for the ability plus more than 1025 for the rise that never finds a stat.
    EXPECT_GT(Draws(), 1 + 1025);
    int total = 0;
    for (int type : {1, 2, 3, 4, 7, 8}) total += GetStatStage(static_cast<std::uint8_t>(type), DollOf(kPlayer));
    EXPECT_EQ(GetStatStage(5, DollOf(kPlayer)), 6) << "speed was the fallback: the fall went elsewhere";
    // Six stats at 6 give 36. A total of 35 means exactly one of them fell by one.
    EXPECT_EQ(total, 6 * 6 - 1);
}

// ---- Form change ----

TEST_F(AbilityRule, FormChangeAtHalfHpBothWays) {
    Given(Player(Doll().Ability(311)), Opponent(Doll()));
    // Integer half of max HP. HP equal to this value counts as half or below.
    const int half = MaxHp(kPlayer) / 2;
    PartyOf(kPlayer).hp = static_cast<std::int16_t>(half + 1);
    Start();
    // Above half in the normal form, the call returns 0 at once and ability_state stays 0.
    EXPECT_EQ(RunFormChange(kPlayer), 0) << "above half in the normal form";
    EXPECT_EQ(ability_state, 0);

    PartyOf(kPlayer).hp = static_cast<std::int16_t>(half);
    std::vector<int> mosaic;
    int result = 1;
    // RunFormChange is called frame by frame here, not through RunFrames, so the mosaic can be
    // sampled after each one. The 1000-frame cap ends the loop if the coroutine never returns 0,
    // and result starts at 1 so the first call happens.
    while (result == 1 && mosaic.size() < 1000) {
        result = RunFormChange(kPlayer);
        mosaic.push_back(+DollOf(kPlayer).mosaic);
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(DollOf(kPlayer).alt_form, 1);
    // After the ability's banner, the mosaic rises 16 a frame.
    const auto rising = std::find_if(mosaic.begin(), mosaic.end(), [](int m) { return m != 0; });
    ASSERT_NE(rising, mosaic.end());
    EXPECT_EQ(*rising, 16);
    EXPECT_EQ(*std::max_element(mosaic.begin(), mosaic.end()), 255);
    EXPECT_EQ(+DollOf(kPlayer).mosaic, 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{"ドールは 姿が変わった！"});
    // The change ends in state 10, not in idle state 1000.
    EXPECT_EQ(ability_state, 10);
    PartyOf(kPlayer).hp = static_cast<std::int16_t>(half + 1);
    // In state 10, even with HP above half, the call returns 0 and keeps the alternate form until
    // Start resets the state.
    EXPECT_EQ(RunFormChange(kPlayer), 0) << "state 10 waits for the caller";
    EXPECT_EQ(DollOf(kPlayer).alt_form, 1);

    // After the reset the coroutine sees HP above half in the alternate form and changes back.
    Start();
    EXPECT_EQ(RunFrames([] { return RunFormChange(kPlayer); }), 0);
    EXPECT_EQ(DollOf(kPlayer).alt_form, 0) << "back above half";

    // In idle state 1000, even HP 1 does not trigger the change.
    ability_state = 1000;
    PartyOf(kPlayer).hp = 1;
    EXPECT_EQ(RunFormChange(kPlayer), 0);
    EXPECT_EQ(DollOf(kPlayer).alt_form, 0) << "idle does nothing";
}

}  // namespace

// The skill use's steps around the hit: the colour change of ability 282, the target's ability on an
// incoming (or reflected) skill, the graphic effect and when it is skipped, a disguise's reveal, the
// barrier option breaking, the form change and the user's abilities after its own hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/settings.h"
#include "battle/abilities.h"
#include "battle/battle_random.h"
#include "battle/battle_setup.h"
#include "battle/command_rules.h"
#include "battle/skill_use.h"
#include "battle/status_anims.h"
#include "battle_fixture.h"
#include "effects/core/skill_gr.h"

namespace {

constexpr std::uint16_t kStrike = 40, kTrick = 50, kFoeSkill = 41;
constexpr std::uint8_t kFire = 2, kEarth = 5, kDream = 16;

// Every call of a test effect: the skill id the framework recorded and the side it was played for.
std::vector<std::pair<int, int>> effect_calls;
int effect_frames = 0;
// A graphic effect that runs three frames.
int ThreeFrameEffect(int side) {
    effect_calls.emplace_back(skill_gr_work.current_skill, side);
    return ++effect_frames < 3 ? 1 : 0;
}

class SkillUseSteps : public BattleRule {
  protected:
    void SetUp() override {
        BattleRule::SetUp();
        UseFlatElementTable({});  // every element x1
        saved_skip_ = settings_block.skip_battle_animation;
        settings_block.skip_battle_animation = 0;
        effect_calls.clear();
        effect_frames = 0;
    }
    void TearDown() override {
        settings_block.skip_battle_animation = saved_skip_;
        for (std::uint16_t id : {kStrike, kTrick, kFoeSkill}) SkillGrUpdateTable[id] = ReturnZero;
        battle_kind = kBattleHandler;
        BattleRule::TearDown();
    }
    // Side 0 uses its slot 0 skill as the first actor; the phase runs until the use is over, and
    // `each_frame` (when given) looks on after every frame.
    void UseFirst(const std::function<void()>& each_frame = {}) {
        action_order[0] = &Side(kPlayer);
        action_order[1] = &Side(kOpponent);
        DollOf(kPlayer).selected_slot = 0;
        Use(kPlayer, DollOf(kPlayer).skills[0]);
        EXPECT_EQ(RunFrames([&] {
                      const int running = BattlePhaseUseSkill(0, 1);
                      if (each_frame) each_frame();
                      return running;
                  }),
                  0);
        EXPECT_EQ(SkillUseSubState(), 0);
    }

  private:
    std::uint8_t saved_skip_ = 0;
};

using Lines = std::vector<std::string>;

TEST_F(SkillUseSteps, ColourChangeTakesTheSkillsElementAfterTheAnnouncement) {
    struct Case {
        const char* name;
        std::uint16_t ability;
        std::uint8_t skill_element;
        std::uint8_t element1, element2;  // the user's before
        bool changes;
    };
    const Case cases[] = {
        {"282 takes fire", 282, kFire, 1, 0, true},
        {"282 drops a second element", 282, kFire, kFire, 3, true},
        {"282 already only fire", 282, kFire, kFire, 0, false},
        {"282 never takes dream", 282, kDream, 1, 0, false},
        {"another ability", 0, kFire, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Skill(kStrike).Element(c.skill_element);
        Given(Player(Doll().Ability(c.ability).Elements(c.element1, c.element2).Skills({kStrike})),
              Opponent(Doll()));
        PinRandom({0, 1, 14});
        UseFirst();
        const Lines shown = Messages();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown[0], "ドールの スキル40！");
        const std::string changed =
            std::string("ドールは 【") + (c.skill_element == kFire ? "炎" : "夢") + "】属性に\\nなった！";
        EXPECT_EQ(shown.size() > 1 && shown[1] == changed, c.changes);
        EXPECT_EQ(DollOf(kPlayer).element1, c.changes ? c.skill_element : c.element1);
        EXPECT_EQ(DollOf(kPlayer).element2, c.changes ? 0 : c.element2);
    }
}

TEST_F(SkillUseSteps, TargetsAbilityDecidesAnIncomingSkill) {
    struct Case {
        const char* name;
        std::uint16_t target_ability;
        std::uint8_t element;
        int target_hp;  // -1 full
        Lines messages;
        std::vector<std::string> draws;
        bool heals;  // the target ends with more HP than it started with
        bool damaged;
    };
    const Case cases[] = {
        // 10: no effect, with the phase's message; no hit test, the rolls still drawn.
        {"141 blocks earth", 141, kEarth, -1, {"ドールの スキル40！", "相手の ドールには 効果が\\n無いようだ……"},
         {"critical", "damage factor"}, false, false},
        // 20: the ability's own heal is the whole story.
        {"138 absorbs fire", 138, kFire, 10, {"ドールの スキル40！", "相手の ドールの 体力が 回復した！"},
         {"critical", "damage factor"}, true, false},
        // 10 from a refused heal: the phase's message after all.
        {"138 at full HP", 138, kFire, -1, {"ドールの スキル40！", "相手の ドールには 効果が\\n無いようだ……"},
         {"critical", "damage factor"}, false, false},
        {"138 lets earth through", 138, kEarth, -1, {"ドールの スキル40！"},
         {"hit", "critical", "damage factor", "damaged ability", "after-hit ability"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Skill(kStrike).Element(c.element);
        Given(Player(Doll().Skills({kStrike})), Opponent(Doll().Ability(c.target_ability).Hp(c.target_hp)));
        PinRandom({0, 1, 14, 50, 50});
        const int before = Hp(kOpponent);
        UseFirst();
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(DrawTags(), c.draws);
        EXPECT_EQ(Hp(kOpponent) > before, c.heals);
        EXPECT_EQ(Hp(kOpponent) < before, c.damaged);
    }
}

TEST_F(SkillUseSteps, ReflectedSkillIsUsedByTheReflectingSideAgainstItsUser) {
    // A status skill of earth aimed at the foe; the foe's ability 304 sends it back, and the user's own
    // ability 141 meets it as an incoming skill. The foe's own choice this turn plays no part.
    Skill(kTrick).Element(kEarth).Category(2).Power(0).Aim(1);
    Skill(kFoeSkill).Element(1);
    Given(Player(Doll().Ability(141).Skills({kTrick})), Opponent(Doll().Ability(304).Skills({kFoeSkill})));
    Use(kOpponent, kFoeSkill);
    PinRandom({1, 14});
    banner_counter[kOpponent] = 40;  // a banner the foe showed earlier in the battle
    bool foe_banner = false;
    UseFirst([&] {
        foe_banner = foe_banner || (banner_counter[kOpponent] > 0 && banner_counter[kOpponent] < 40);
    });
    EXPECT_TRUE(foe_banner) << "the reflecting ability shows its banner";
    EXPECT_EQ(Messages(), (Lines{"ドールの スキル50！", "相手の ドールは スキル50を\\n跳ね返した！",
                                 "ドールには 効果が\\n無いようだ……"}));
    EXPECT_EQ(DrawTags(), (std::vector<std::string>{"critical", "damage factor"}));
    EXPECT_EQ(SkillUseReflected(), 0) << "cleared when the use ends";

    // Without an ability to meet it, the reflected skill plays its own effect, from the reflecting side.
    // The foe's own skill could not touch the user at all (x0): only the reflected skill counts.
    UseFlatElementTable({{1, 1, 0}});
    SkillGrUpdateTable[kTrick] = ThreeFrameEffect;
    SkillGrUpdateTable[kFoeSkill] = ThreeFrameEffect;
    Skill(kFoeSkill).Accuracy(100);
    Given(Player(Doll().Skills({kTrick})), Opponent(Doll().Ability(304).Skills({kFoeSkill})));
    Use(kOpponent, kFoeSkill);
    PinRandom({0, 1, 14});
    UseFirst();
    EXPECT_EQ(Messages(), (Lines{"ドールの スキル50！", "相手の ドールは スキル50を\\n跳ね返した！"}));
    EXPECT_EQ(effect_calls, (std::vector<std::pair<int, int>>(3, {kTrick, kOpponent})));
}

TEST_F(SkillUseSteps, GraphicEffectPlaysUnlessSkippedAndNetworkBattlesAlwaysPlayIt) {
    struct Case {
        const char* name;
        std::uint8_t skip_setting;
        std::uint8_t kind;
        std::uint16_t effect;  // rule effect of the skill (185 plays no effect)
        int calls;
    };
    const Case cases[] = {
        {"watched", 0, kBattleHandler, 0, 3},
        {"skipped", 1, kBattleHandler, 0, 0},
        {"network ignores the skip", 1, kBattleNetwork, 0, 3},
        {"effect 185 plays none", 0, kBattleHandler, 185, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Skill(kStrike).Effect(c.effect);
        SkillGrUpdateTable[kStrike] = ThreeFrameEffect;
        Given(Player(Doll().Skills({kStrike})), Opponent(Doll()));
        settings_block.skip_battle_animation = c.skip_setting;
        battle_kind = c.kind;
        effect_calls.clear();
        effect_frames = 0;
        // 185 works only after another skill was used on the field.
        GetFieldState()->last_field_skill = 1;
        PinRandom({0, 1, 14, 50, 50});
        UseFirst();
        EXPECT_EQ(effect_calls, (std::vector<std::pair<int, int>>(c.calls, {kStrike, kPlayer})));
        EXPECT_EQ(skill_gr_work.current_skill, 0) << "the effect is cleared once it ends";
        const std::vector<std::string> hit = {"hit", "critical", "damage factor", "damaged ability",
                                              "after-hit ability"};
        std::vector<std::string> tags = hit;
        // 185's own hit, then the borrowed field skill's.
        if (c.effect == 185) tags.insert(tags.end(), hit.begin(), hit.end());
        EXPECT_EQ(DrawTags(), tags);
        battle_kind = kBattleHandler;
    }
}

TEST_F(SkillUseSteps, DisguiseIsRevealedByAHitOrWhenTheAbilityIsGone) {
    // The foe's doll with ability 284 enters disguised as its other party doll.
    struct Case {
        const char* name;
        std::uint8_t accuracy;
        std::uint16_t foe_ability_now;  // the active doll's ability at the time of the use
        std::uint32_t hit_roll;
        Lines messages;
        bool revealed;
    };
    const Case cases[] = {
        {"a hit reveals it", 100, 284, 0, {"ドールの スキル40！", "相手の カゲの 正体は\\nヌシだった！"}, true},
        {"a miss keeps it", 50, 284, 99, {"ドールの スキル40！", "しかし スキルは外れた。"}, false},
        {"without 284 even a miss reveals it", 50, 0, 99,
         {"ドールの スキル40！", "しかし スキルは外れた。", "相手の カゲの 正体は\\nヌシだった！"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Skill(kStrike).Accuracy(c.accuracy);
        Given(Player(Doll().Skills({kStrike})),
              Opponent({Doll().Name("ヌシ").Ability(284), Doll().Name("カゲ")}));
        ASSERT_EQ(DollOf(kOpponent).disguised, 1);
        ASSERT_EQ(std::string(DollOf(kOpponent).name), "カゲ");
        DollOf(kOpponent).ability = c.foe_ability_now;
        PinRandom({c.hit_roll, 1, 14, 50, 50});
        int peak = 0;
        UseFirst([&] { peak = std::max(peak, static_cast<int>(DollOf(kOpponent).mosaic)); });
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(DollOf(kOpponent).disguised, c.revealed ? 0 : 1);
        EXPECT_EQ(std::string(DollOf(kOpponent).name), c.revealed ? "ヌシ" : "カゲ");
        EXPECT_EQ(peak, c.revealed ? 255 : 0);
        EXPECT_EQ(+DollOf(kOpponent).mosaic, 0);
    }
}

TEST_F(SkillUseSteps, ADisguisedUserIsRevealedBeforeTheTarget) {
    Given(Player({Doll().Name("ミコ").Ability(284).Skills({kStrike}), Doll().Name("ユメ")}),
          Opponent({Doll().Name("ヌシ").Ability(284), Doll().Name("カゲ")}));
    Skill(kStrike);
    DollOf(kPlayer).ability = 0;
    PinRandom({0, 1, 14, 50, 50});
    UseFirst();
    EXPECT_EQ(Messages(), (Lines{"ユメの スキル40！", "ユメの 正体は\\nミコだった！",
                                 "相手の カゲの 正体は\\nヌシだった！"}));
}

TEST_F(SkillUseSteps, BarrierOptionBreaksWhenItsHitPointsAreUsedUp) {
    for (int option_hp : {5, 30000}) {
        SCOPED_TRACE(option_hp);
        Skill(kStrike);
        Given(Player(Doll().Skills({kStrike})), Opponent(Doll()));
        DollOf(kOpponent).barrier_option = 1;
        DollOf(kOpponent).barrier_option_hp = static_cast<std::int16_t>(option_hp);
        const int before = Hp(kOpponent);
        PinRandom({0, 1, 14});
        UseFirst();
        const bool breaks = option_hp == 5;
        Lines expected = {"ドールの スキル40！", "バリアオプションによって\\nダメージは 防がれた！"};
        if (breaks) expected.push_back("相手の バリアオプションは 壊れた！");
        EXPECT_EQ(Messages(), expected);
        EXPECT_EQ(DollOf(kOpponent).barrier_option, breaks ? 0 : 1);
        EXPECT_EQ(Hp(kOpponent), before);
    }
}

TEST_F(SkillUseSteps, FormChangeFollowsTheHalfHpLineOfUserAndTarget) {
    Skill(kStrike);
    // The user is at half HP in its normal form: it changes after its own use.
    Given(Player(Doll().Ability(311).Skills({kStrike})), Opponent(Doll()));
    PartyOf(kPlayer).hp = static_cast<std::int16_t>(MaxHp(kPlayer) / 2);
    PinRandom({0, 1, 14, 50, 50});
    UseFirst();
    EXPECT_EQ(Messages(), (Lines{"ドールの スキル40！", "ドールは 姿が変わった！"}));
    EXPECT_EQ(DollOf(kPlayer).alt_form, 1);

    // The target is pushed to half HP by the hit.
    Given(Player(Doll().Skills({kStrike})), Opponent(Doll().Ability(311)));
    PartyOf(kOpponent).hp = static_cast<std::int16_t>(MaxHp(kOpponent) / 2 + 1);
    PinRandom({0, 1, 14, 50, 50});
    UseFirst();
    EXPECT_EQ(Messages(), (Lines{"ドールの スキル40！", "相手の ドールは 姿が変わった！"}));
    EXPECT_EQ(DollOf(kOpponent).alt_form, 1);
}

TEST_F(SkillUseSteps, AfterHitAbilityActsOnlyWhenTheHitTookHp) {
    struct Case {
        const char* name;
        std::uint16_t ability;
        std::uint8_t accuracy;
        int foe_hp;  // -1 full
        std::vector<std::uint32_t> pins;
        std::vector<std::string> draws;
        bool flinch;       // the foe flinches (255)
        int attack_stage;  // the user's focused attack (290)
    };
    const Case cases[] = {
        {"255 flinches on 9", 255, 100, -1, {0, 1, 14, 50, 9},
         {"hit", "critical", "damage factor", "damaged ability", "after-hit ability"}, true, 0},
        {"255 not on 10", 255, 100, -1, {0, 1, 14, 50, 10},
         {"hit", "critical", "damage factor", "damaged ability", "after-hit ability"}, false, 0},
        {"a miss draws nothing for it", 255, 50, -1, {99, 1, 14}, {"hit", "critical", "damage factor"}, false, 0},
        {"290 after a knock-out", 290, 100, 1, {0, 1, 14, 50, 50},
         {"hit", "critical", "damage factor", "damaged ability", "after-hit ability"}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Skill(kStrike).Accuracy(c.accuracy);
        Given(Player(Doll().Ability(c.ability).Skills({kStrike})), Opponent(Doll().Hp(c.foe_hp)));
        PinRandom({});
        for (std::size_t k = 0; k < c.pins.size(); ++k) battle_random.values[k + 1] = c.pins[k];
        UseFirst();
        EXPECT_EQ(DrawTags(), c.draws);
        EXPECT_EQ(DollOf(kOpponent).flinch, c.flinch ? 1 : 0);
        EXPECT_EQ(GetStatStage(1, DollOf(kPlayer)), c.attack_stage);
    }
}

TEST_F(SkillUseSteps, RandomFollowUpTriesTheSlotsInTurnFromADrawnStart) {
    // The drawn start is slot 1 (1 mod 4); slots 1-3 are empty, so the search wraps to slot 0.
    Skill(kStrike);
    Given(Player(Doll().Skills({kStrike})), Opponent(Doll()));
    DollOf(kPlayer).random_follow_up = 2;
    PinRandom({0, 1, 14, 50, 50, 1, 0, 1, 14, 50, 50});
    UseFirst();
    const std::vector<std::string> hit = {"hit", "critical", "damage factor", "damaged ability", "after-hit ability"};
    std::vector<std::string> draws = hit;
    draws.push_back("random follow-up");
    draws.insert(draws.end(), hit.begin(), hit.end());
    EXPECT_EQ(DrawTags(), draws);
    EXPECT_EQ(Messages(), (Lines{"ドールの スキル40！", "ドールの スキル40！"}));
    EXPECT_EQ(DollOf(kPlayer).random_follow_up, 0);
    EXPECT_EQ(DollOf(kPlayer).sp[0], 10) << "a follow-up costs no SP";

    // Nothing usable: the fallback skill, with no draw for a start slot.
    Given(Player(Doll().Skills({kStrike})), Opponent(Doll()));
    DollOf(kPlayer).random_follow_up = 2;
    DollOf(kPlayer).sp[0] = 0;
    PinRandom({0, 1, 14, 50, 50});
    UseFirst();
    const std::vector<std::string> tags = DrawTags();
    EXPECT_EQ(std::count(tags.begin(), tags.end(), "random follow-up"), 0);
    EXPECT_EQ(DollOf(kPlayer).last_skill_used, kNoUsableSkill);
}

}  // namespace

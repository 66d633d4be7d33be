// Two-turn, rampage and multi-hit rules (see multi_turn_rules.h). The skill-use phase reads the charge
// counters to decide whether a use charges or strikes, repeats the hits and forces the rampage; these
// handlers set the counters, play the charge on the doll's sprite and announce.
#include "skill_rules/multi_turn_rules.h"

#include <cstdint>

#include "battle/ailments.h"
#include "battle/battle_random.h"
#include "battle/battle_records.h"
#include "battle/stat_stages.h"
#include "battle/status_anims.h"
#include "data/data_tables.h"
#include "kit/gfx.h"
#include "skill_rules/damage_side_rules.h"
#include "skill_rules/skill_rule_families.h"
#include "skill_rules/skill_rule_helpers.h"
#include "skill_rules/skill_rule_tables.h"

namespace {

constexpr std::int32_t kChargedCounter = 2;  // the next use strikes
constexpr std::int32_t kStrikeAtOnce = 3;    // the phase strikes in this same use
constexpr std::uint8_t kWeatherAurora = 2;   // 極光
constexpr std::uint8_t kStatFocusDefence = 2;

enum TwoTurnStep : std::int32_t {
    kChargeStart = 0,
    kChargeGlow = 1,
    kChargeMessage = 2,
    kChargeStage = 3,
    kChargeFailed = 4,
    kChargeDone = 10,
};
enum RampageStep : std::int32_t { kRampageStart = 0, kRampageConfuse = 1, kRampageFailed = 3, kRampageDone = 10 };

// What sets one two-turn skill apart.
struct TwoTurnSkill {
    int kind;                    // its charge counter
    bool darkens;                // overlay 2 black, then the sprite fades out; else overlay 1 white glows
    const char* message;         // with the user's name
    bool raises_focus_defence;   // 集防 +1 after the message
    std::int32_t (*charged)();   // the counter at the end of the charge
};

// Each two-turn handler keeps its own glow phase and frame counter (also its message hold).
ChargeGlow rule145_glow = {};
ChargeGlow rule166_glow = {};
ChargeGlow rule169_glow = {};

std::int32_t ChargedForNextUse() { return kChargedCounter; }

std::int32_t LightGathered() {
    const FieldState& field = *GetFieldState();
    return field.weather_suppressed == 0 && field.weather == kWeatherAurora ? kStrikeAtOnce : kChargedCounter;
}

int RunTwoTurn(int side, const TwoTurnSkill& skill, ChargeGlow& glow) {
    SkillRuleState& s = skill_rule_state;
    BattleDoll& user = SkillRuleUser(side);
    switch (s.sub_state) {
    case kChargeStart:
        glow = {};
        if (s.worked == 0) {
            s.sub_state = kChargeFailed;
            return 1;
        }
        if (user.charge[skill.kind] > 0) {  // the striking use: nothing to show
            user.charge[skill.kind] = 0;
            s.sub_state = kChargeDone;
            return 0;
        }
        if (skill.darkens)
            user.flash2_colour = static_cast<std::int32_t>(KitPackColor(0, 0, 0));
        else
            user.flash1_colour = static_cast<std::int32_t>(KitPackColor(255, 255, 255));
        s.sub_state = kChargeGlow;
        [[fallthrough]];
    case kChargeGlow:
        if (skill.darkens ? StepDarkFade(glow, user) : StepWhiteGlow(glow, user)) return 1;
        user.charge[skill.kind] = skill.charged();
        glow.frames = 0;
        s.sub_state = kChargeMessage;
        return 1;
    case kChargeMessage:
        if (ShowNamedMessage(skill.message, side, &glow.frames)) return 1;
        if (!skill.raises_focus_defence) {
            s.sub_state = kChargeDone;
            return 0;
        }
        ResetStatStageChange();
        s.sub_state = kChargeStage;
        [[fallthrough]];
    case kChargeStage:
        if (ChangeStatStage(kStatFocusDefence, side & 1, 1, 1, 1, 1, nullptr)) return 1;
        glow.frames = 0;
        s.sub_state = kChargeDone;
        return 0;
    case kChargeFailed:
        if (ShowSkillFailure(&glow.frames)) return 1;
        s.sub_state = kChargeDone;
        return 0;
    case kChargeDone: return 0;
    default: return 1;
    }
}

constexpr TwoTurnSkill kFocusCharge = {1, false, "%sは 集中力を高めた！", true, ChargedForNextUse};
constexpr TwoTurnSkill kLightCharge = {2, false, "%sは 光を集めた！", false, LightGathered};
constexpr TwoTurnSkill kDarkCharge = {3, true, "%sは 暗がりに\\n身を潜めた！", false, ChargedForNextUse};

// The hit count of id 224, kept between its calls.
std::int32_t rule224_hit_count = 0;

std::int32_t TwoHits(const BattleDoll&) { return 2; }

}  // namespace

int SkillRule145Check(int side) { return CheckChargeKind(side, kFocusCharge.kind); }
int SkillRule166Check(int side) { return CheckChargeKind(side, kLightCharge.kind); }
int SkillRule169Check(int side) { return CheckChargeKind(side, kDarkCharge.kind); }

int SkillRule145Execute(int side, int) { return RunTwoTurn(side, kFocusCharge, rule145_glow); }
int SkillRule166Execute(int side, int) { return RunTwoTurn(side, kLightCharge, rule166_glow); }
int SkillRule169Execute(int side, int) { return RunTwoTurn(side, kDarkCharge, rule169_glow); }

int SkillRule150Execute(int side, int) {
    SkillRuleState& s = skill_rule_state;
    BattleDoll& user = SkillRuleUser(side);
    switch (s.sub_state) {
    case kRampageStart:
        s.frame = 0;
        if (s.worked == 0) {
            s.sub_state = kRampageFailed;
            return 1;
        }
        s.sub_state = kRampageDone;
        if (user.rampage_turns <= 0) {
            user.rampage_turns = static_cast<std::int32_t>(BattleRandomBelow(1, "rule rampage")) + 1;
            return 0;
        }
        if (--user.rampage_turns > 0) return 0;
        // The last forced use: the user ends confused.
        ResetStatusInfliction();
        ailment_anim_counter[side & 1] = 0;
        s.sub_state = kRampageConfuse;
        return 1;
    case kRampageConfuse:
        if (InflictStatus(0, side & 1, kRuleAilmentConfusion)) return 1;
        s.sub_state = kRampageDone;
        return 0;
    case kRampageFailed: return RunSkillRuleFailureStep(kRampageDone);
    case kRampageDone: return 0;
    default: return 1;
    }
}

int SkillRule224Execute(int side, int) { return RunHitSeries(side, TwoHits, rule224_hit_count); }

void RegisterMultiTurnRules() {
    RegisterSkillRule(145, SkillRule145Check, SkillRule145Execute);
    RegisterSkillRule(150, SkillRuleCheckTarget, SkillRule150Execute);
    RegisterSkillRule(166, SkillRule166Check, SkillRule166Execute);
    RegisterSkillRule(169, SkillRule169Check, SkillRule169Execute);
    RegisterSkillRule(224, SkillRuleCheckTarget, SkillRule224Execute);
}

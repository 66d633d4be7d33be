// Weather and terrain setters and clearers (see weather_terrain_rules.h).
#include "skill_rules/weather_terrain_rules.h"

#include <cstdint>

#include "battle/battle_records.h"
#include "battle/weather.h"
#include "data/data_tables.h"
#include "skill_rules/damage_side_rules.h"
#include "skill_rules/skill_rule_families.h"
#include "skill_rules/skill_rule_helpers.h"
#include "skill_rules/skill_rule_tables.h"

namespace {

// Sub-states shared by the setters and clearers: step 0 decides, kFieldChange polls the change
// routine, kFieldFailed shows the failure message, and kFieldDone ends the rule.
enum FieldStep : std::int32_t { kFieldStart = 0, kFieldChange = 1, kFieldFailed = 3, kFieldDone = 10 };

// The setters hold their failure message with a counter of their own.
std::int32_t setter_hold = 0;

// Returns 0 (the skill fails) only when the asked weather is already up with turns left: weather 2
// with 3 turns gives 0, while weather 2 with 0 turns, or weather 1, gives 1.
int CheckWeather(int weather) {
    const FieldState& field = *GetFieldState();
    return EndSkillRuleCheck(field.weather == weather && field.weather_turns > 0 ? 0 : 1);
}

int CheckTerrain(int terrain) {
    const FieldState& field = *GetFieldState();
    return EndSkillRuleCheck(field.terrain == terrain && field.terrain_turns > 0 ? 0 : 1);
}

// The rest of a setter or clearer once its step 0 is done: the change routine, or the failure.
int RunFieldSteps(int (*run_change)(), std::int32_t* failure_hold) {
    SkillRuleState& s = skill_rule_state;
    switch (s.sub_state) {
    case kFieldChange:
        if (run_change()) return 1;
        s.sub_state = kFieldDone;
        return 0;
    case kFieldFailed:
        if (ShowSkillFailure(failure_hold)) return 1;
        s.sub_state = kFieldDone;
        return 0;
    case kFieldDone: return 0;
    // Step 0 is handled by the callers, so any state not listed here keeps the rule running.
    default: return 1;
    }
}

int SetWeather(int side, int weather) {
    SkillRuleState& s = skill_rule_state;
    if (s.sub_state == kFieldStart) {
        // The shared hold counter is reset at every setter's start, so each failure message begins
        // from zero.
        setter_hold = 0;
        // The existing weather is replaced: the check was the only test.
        if (s.worked == 0) s.sub_state = kFieldFailed;
        else {
            // SetFieldWeather is given the rule's side along with the new weather; the change
            // routine is polled from the next frame.
            SetFieldWeather(side, weather);
            s.sub_state = kFieldChange;
        }
        // Step 0 always returns 1, so the change or the failure starts in the next frame.
        return 1;
    }
    return RunFieldSteps(RunWeatherChange, &setter_hold);
}

int SetTerrain(int side, int terrain) {
    SkillRuleState& s = skill_rule_state;
    if (s.sub_state == kFieldStart) {
        setter_hold = 0;
        if (s.worked == 0) s.sub_state = kFieldFailed;
        else {
            FieldState& field = *GetFieldState();
            // Terrain is written here directly: its type, then a turn count from FieldEffectTurns
            // for this side, then StartTerrainChange before RunTerrainChange is polled.
            field.terrain = static_cast<std::uint8_t>(terrain);
            field.terrain_turns = FieldEffectTurns(side);
            StartTerrainChange();
            s.sub_state = kFieldChange;
        }
        return 1;
    }
    return RunFieldSteps(RunTerrainChange, &setter_hold);
}

// 163 and 164: `weather` selects which of the two is cleared.
int ClearField(bool weather) {
    SkillRuleState& s = skill_rule_state;
    if (s.sub_state == kFieldStart) {
        // The clearers use the rule state's frame counter as their failure hold, so it is zeroed
        // here instead of setter_hold.
        s.frame = 0;
        if (s.worked == 0) {
            s.sub_state = kFieldFailed;
            return 1;
        }
        FieldState& field = *GetFieldState();
        // With nothing up, the rule finishes in its first frame without starting a change routine.
        if ((weather ? field.weather : field.terrain) == 0) {
            s.sub_state = kFieldDone;
            return 0;
        }
        if (weather) {
            field.weather = 0;
            field.weather_turns = 0;
            StartWeatherChange();
        } else {
            field.terrain = 0;
            field.terrain_turns = 0;
            StartTerrainChange();
        }
        s.sub_state = kFieldChange;
        return 1;
    }
    // The same flag picks which change routine is polled, matching the one started in step 0.
    return RunFieldSteps(weather ? RunWeatherChange : RunTerrainChange, &s.frame);
}

}  // namespace

// Setters 152-155 ask for weathers 1-4 and 156-159 for terrains 1-4, with the same number in check
// and execute.
int SkillRule152Check(int) { return CheckWeather(1); }
int SkillRule153Check(int) { return CheckWeather(2); }
int SkillRule154Check(int) { return CheckWeather(3); }
int SkillRule155Check(int) { return CheckWeather(4); }
int SkillRule156Check(int) { return CheckTerrain(1); }
int SkillRule157Check(int) { return CheckTerrain(2); }
int SkillRule158Check(int) { return CheckTerrain(3); }
int SkillRule159Check(int) { return CheckTerrain(4); }

int SkillRule152Execute(int side, int) { return SetWeather(side, 1); }
int SkillRule153Execute(int side, int) { return SetWeather(side, 2); }
int SkillRule154Execute(int side, int) { return SetWeather(side, 3); }
int SkillRule155Execute(int side, int) { return SetWeather(side, 4); }
int SkillRule156Execute(int side, int) { return SetTerrain(side, 1); }
int SkillRule157Execute(int side, int) { return SetTerrain(side, 2); }
int SkillRule158Execute(int side, int) { return SetTerrain(side, 3); }
int SkillRule159Execute(int side, int) { return SetTerrain(side, 4); }

// The clearers ignore both side and arg.
int SkillRule163Execute(int, int) { return ClearField(true); }
int SkillRule164Execute(int, int) { return ClearField(false); }

void RegisterWeatherTerrainRules() {
    RegisterSkillRule(152, SkillRule152Check, SkillRule152Execute);
    RegisterSkillRule(153, SkillRule153Check, SkillRule153Execute);
    RegisterSkillRule(154, SkillRule154Check, SkillRule154Execute);
    RegisterSkillRule(155, SkillRule155Check, SkillRule155Execute);
    RegisterSkillRule(156, SkillRule156Check, SkillRule156Execute);
    RegisterSkillRule(157, SkillRule157Check, SkillRule157Execute);
    RegisterSkillRule(158, SkillRule158Check, SkillRule158Execute);
    RegisterSkillRule(159, SkillRule159Check, SkillRule159Execute);
    // The clearers have no check of their own and use SkillRuleCheckTarget.
    RegisterSkillRule(163, SkillRuleCheckTarget, SkillRule163Execute);
    RegisterSkillRule(164, SkillRuleCheckTarget, SkillRule164Execute);
}

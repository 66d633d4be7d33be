// The register functions of the rule families: each stores the check and execute handlers of its own
// ids in the skill rule tables. BuildSkillRuleTables calls them all.
#pragma once

// Ids 0-100.
void RegisterAilmentAfterHitRules();      // ailments after a hit (ailment_after_hit_rules.cpp)
void RegisterAilmentSkillRules();         // ailment skills (ailment_skill_rules.cpp)
void RegisterSelfStatStageRules();        // self stat-stage skills (self_stage_rules.cpp)
void RegisterTargetStatStageRules();      // target stat-stage skills (target_stage_rules.cpp)
void RegisterStatStageSideEffectRules();  // stat-stage side effects of hits (stage_side_rules.cpp)
void RegisterDamageSideEffectRules();     // damage side effects (damage_side_rules.cpp)
void RegisterHealingAndScreenRules();     // healing, barrier option and screens (healing_screen_rules.cpp)
void RegisterForcedSwitchRules();         // forced switches and escapes
// Ids 101-226.
void RegisterAilmentFlinchRules();    // ailment, flinch and off-balance effects (ailment_flinch_rules.cpp)
void RegisterDamageOnlyCheckRules();  // rule checks of damage-only skills (damage_only_checks.cpp)
void RegisterStatStageEffectRules();  // stat-stage effects (stage_effect_rules.cpp)
void RegisterWeatherTerrainRules();   // weather and terrain setters (weather_terrain_rules.cpp)
void RegisterGuardRules();            // guards and protections (guard_rules.cpp)
void RegisterLingeringMarkRules();    // lingering marks, traps and doom (lingering_mark_rules.cpp)
void RegisterHpEffectRules();         // HP effects (hp_effect_rules.cpp)
void RegisterAccessoryEffectRules();  // accessory effects
void RegisterSkillLockRules();        // skill locks and borrowed skills
void RegisterMultiTurnRules();        // two-turn, rampage and multi-hit effects (multi_turn_rules.cpp)
void RegisterAbilityElementChangeRules();  // ability and element changes

// The register functions of the rule families: each stores the check and execute handlers of its own
// ids in the skill rule tables. BuildSkillRuleTables calls them all; a family not built yet keeps its
// ids in the pending list (pending_skill_rules.cpp) and registers nothing of its own.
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
void RegisterWeatherTerrainRules();   // weather and terrain setters
void RegisterGuardRules();            // guards and protections
void RegisterLingeringMarkRules();    // lingering marks, traps and doom
void RegisterHpEffectRules();         // HP effects
void RegisterAccessoryEffectRules();  // accessory effects
void RegisterSkillLockRules();        // skill locks and borrowed skills
void RegisterMultiTurnRules();        // two-turn, rampage and multi-hit effects (multi_turn_rules.cpp)
void RegisterAbilityElementChangeRules();  // ability and element changes

// The interim pair of every pending id: plain damage while the target is in play.
void RegisterPendingSkillRules();

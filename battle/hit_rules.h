// The hit test and the critical-hit test of a skill use: each draws one value from the battle random
// pool on every call. Used by the skill-use phase and the skill rules.
#pragma once

// 1 when the skill of side's doll hits the other side's doll.
bool HitChance(int side);
// 1 when the hit of side's doll is critical.
bool CriticalTest(int side);

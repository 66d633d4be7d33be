// Damage: the base formula, its modifiers and fixed damages, taking a hit off the target with the
// survival effects, messages and after-damage accessories, and the faint check. Called by the
// skill-use phase, the opponent AI, the end-of-turn effects and the skill rules.
#pragma once

#include <cstdint>

struct BattleDoll;
struct PartyDoll;

// The damage of side's doll's effective skill against `target` (null: the other side's doll):
// 0 for a status skill, else 1..999 (0 only for a zero element multiplier). Draws nothing.
std::int32_t ComputeDamage(const BattleDoll* target, int side, std::int32_t damage_factor, int critical);

// Takes the current hit of side's doll off the other doll (reads skill_use_hit). 1 running, 0 done.
// The skill-use phase starts each hit with ResetApplyDamage.
int ApplyDamage(int side);
void ResetApplyDamage();

// 1 while the side's fainted doll falls, 0 done, 10 when an event-doll battle is decided.
// Start with ResetFaintCheck.
int RunFaintCheck(int side);
void ResetFaintCheck();

// HP = hp, lowered to the doll's max HP; no lower bound.
void SetPartyDollHp(PartyDoll* party, std::int32_t hp);

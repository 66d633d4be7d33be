// The dolls' abilities in battle: the coroutines that act on entry, when a skill comes in, after the
// holder's own hit, when the holder is damaged, at the end of a turn, and the form change, plus the
// opponent AI's test of the player's ability. Used by the battle phases, the damage step and the AI.
#pragma once

#include <cstdint>

struct BattleDoll;

// The shared coroutine state (0 start, 1 banner, 2000 effect, 1000 idle, 10 form change done) and its
// frame counter. A caller zeroes both to start a coroutine; a coroutine in state 1000 does nothing.
extern std::int32_t ability_state;
extern std::int32_t ability_frame;
// The side the end-of-turn phase works on: that phase sets it to its current side, zeroes the shared
// state and then calls RunEndOfTurnAbility until it returns 0.
extern std::int32_t end_of_turn_ability_side;

// Each is called once a frame until it returns 0 (1 while running), started by zeroing the shared
// state and frame counter first.
// The side's entry ability: the send-out phase (twice per arrival, so that a copied ability acts too)
// and the skills that swap or copy abilities. Sets the doll's entry-ability-done flag when it acted.
int TriggerEntryAbility(int side);
// The shared coroutine state and frame counter back to the start, before a new run.
void ResetAbilityState();
// The holder's ability against the skill used on it (its own when reflected), by the skill use:
// 0 nothing happened, 1 running, 10 the skill has no effect on the holder, 20 absorbed with an effect.
int RunIncomingSkillAbility(int side);
// The attacker's ability after its own hit took HP, by the skill use.
int RunAfterHitAbility(int side);
// The holder's ability after a hit took HP from it, by the damage step.
int RunDamagedAbility(int side, int critical, double multiplier);
// The end-of-turn ability of the doll of end_of_turn_ability_side, by the end-of-turn phase.
int RunEndOfTurnAbility();
// Ability 311 across the half-HP line, by the skill use, send-out, item and end-of-turn phases. After
// a change the state stays 10 (further calls return 0) until the caller zeroes it.
int RunFormChange(int side);
// 0 when the player's active doll's ability would absorb or nullify the skill, else 1.
int AbilityNullifiesSkill(std::uint16_t skill);

// A doll's sprite dissolving into a mosaic and back (the form change and a disguise's reveal), a frame
// at a time: the strength rises by 16 a frame and the first returns true on the frame it reaches 255;
// then it falls by 16 a frame and the second returns true on the frame it reaches 0.
bool StepMosaicToPeak(BattleDoll& doll);
bool StepMosaicToClear(BattleDoll& doll);

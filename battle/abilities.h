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

// Each returns 1 while running and 0 when done.
int TriggerEntryAbility(int side);
// 0 nothing happened, 1 running, 10 the skill has no effect on the holder, 20 absorbed with an effect.
int RunIncomingSkillAbility(int side);
int RunAfterHitAbility(int side);
int RunDamagedAbility(int side, int critical, double multiplier);
int RunEndOfTurnAbility();
int RunFormChange(int side);
// 0 when the player's active doll's ability would absorb or nullify the skill, else 1.
int AbilityNullifiesSkill(std::uint16_t skill);

// A doll's sprite dissolving into a mosaic and back (the form change and a disguise's reveal), a frame
// at a time: the strength rises by 16 a frame and the first returns true on the frame it reaches 255;
// then it falls by 16 a frame and the second returns true on the frame it reaches 0.
bool StepMosaicToPeak(BattleDoll& doll);
bool StepMosaicToClear(BattleDoll& doll);

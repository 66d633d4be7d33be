// The skill graphic effect framework: the five handler tables by skill id, the work pool of the one
// running effect and the two entry points the battle drives it with. Used by the battle and every effect.
#pragma once

#include <array>
#include <cstdint>

#include "app/geometry.h"

// Names of the doll's sprite fields as the effects speak of them, and the battle record's fields they are:
//   slide / sprite_dx, sprite_dy          -> BattleDoll::slide_x, slide_y
//   sprite opacity / sprite_alpha         -> BattleDoll::opacity
//   sprite scales                         -> BattleDoll::scale_x, scale_y
//   sprite angle                          -> BattleDoll::angle
//   wash / tint / overlay colour          -> BattleDoll::flash1_colour
//   wash / tint / overlay strength        -> BattleDoll::flash1_opacity
//   pose                                  -> BattleDoll::pose
// The screen image the tints fill is the shell's screen_work. Circle shapes: standing, lying, facing.

constexpr int kSkillGrIds = 1024;
constexpr int kSkillGrSlots = 1024;

// Slots most effects give a fixed meaning.
constexpr int kSlotMainSprite = 100;
constexpr int kSlotCircle = 1000;
constexpr int kSlotTint = 1001;     // alpha: strength of a full-screen tint or backdrop
constexpr int kSlotOverlay = 1002;  // a screen-fixed overlay

// The drain effect that the end of turn plays.
constexpr int kDrainSkillGr = 1023;

using SkillGrUpdateFn = int (*)(int side);
using SkillGrDrawFn = void (*)(int side);
using SkillGrLoadFn = void (*)();

// The defaults: an update that ends at once and handlers that do nothing.
int ReturnZero(int side);
void NoOpHandler(int side);
void NoOpHandler();

// SkillGrHandlers: five tables of 1024 entries. They start filled with the defaults, so no entry is
// ever empty, even before registration has run.
extern std::array<SkillGrUpdateFn, kSkillGrIds> SkillGrUpdateTable;
extern std::array<SkillGrDrawFn, kSkillGrIds> SkillGrDrawBackTable;
extern std::array<SkillGrDrawFn, kSkillGrIds> SkillGrDrawFrontTable;
extern std::array<SkillGrLoadFn, kSkillGrIds> SkillGrLoadTable;
extern std::array<SkillGrLoadFn, kSkillGrIds> SkillGrUnloadTable;

// The running effect's state. Every value is a float so that ramps follow single-precision rounding.
struct SkillGrWork {
    Vec2 pos[kSkillGrSlots];
    Vec2 vel[kSkillGrSlots];
    Vec2 aux[kSkillGrSlots];
    float scale[kSkillGrSlots];
    float angle[kSkillGrSlots];
    float alpha[kSkillGrSlots];
    float work_a[kSkillGrSlots];
    float work_b[kSkillGrSlots];
    float work_c[kSkillGrSlots];
    float work_d[kSkillGrSlots];
    float work_e[kSkillGrSlots];
    float work_f[kSkillGrSlots];
    std::int32_t phase;  // 0 set-up, 1-3 stages, 4 done
    std::int32_t frame;  // calls within the phase
    std::uint16_t current_skill;  // whose draw handlers the battle screen calls; 0 none
    std::int32_t current_side;
};
extern SkillGrWork skill_gr_work;

// Before an effect starts: every scale 1, every other slot value 0, phase 0; frame and the current skill
// and side are kept (each update sets frame itself).
void ResetSkillGrWork();

// One frame of the effect of `id` for `side`: ids 1-1023 record id and side and return the update's
// result; any other id clears both and returns 0 without calling anything.
int UpdateSkillGrEffect(std::uint16_t id, int side);

// The work pool's static start values (run by the game's InitGlobals).
void InitSkillGrGlobals();

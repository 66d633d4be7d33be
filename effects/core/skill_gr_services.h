// Stand-ins of the skill graphic effect framework's services: the handler tables by skill id and the
// work pool of the running effect, until the framework is built.
#pragma once

#include <cstdint>

constexpr int kSkillGrSlots = 1024;

using SkillGrUpdateFn = int (*)(int side);
using SkillGrDrawFn = void (*)(int side);
using SkillGrLoadFn = void (*)();
extern SkillGrUpdateFn skill_gr_update[1024];
extern SkillGrDrawFn skill_gr_draw_back[1024];
extern SkillGrDrawFn skill_gr_draw_front[1024];
extern SkillGrLoadFn skill_gr_load[1024];
extern SkillGrLoadFn skill_gr_unload[1024];

struct SkillGrVec {
    float x, y;
};
struct SkillGrWork {
    std::uint16_t current_skill;
    std::int32_t current_side;
    std::int32_t phase;
    std::int32_t frame;
    SkillGrVec pos[kSkillGrSlots];
    SkillGrVec vel[kSkillGrSlots];
    SkillGrVec aux[kSkillGrSlots];
};
extern SkillGrWork skill_gr_work;

// Start-up: every handler table entry gets its default; the current skill and side are cleared.
void RegisterSkillGrEffects();
// The framework's start values (run by the game's InitGlobals).
void InitSkillGrGlobals();

// Stand-ins of the skill graphic effect framework (see skill_gr_services.h): every skill has the default
// handlers, which finish at once and draw nothing.
#include <cstring>

#include "effects/core/skill_gr_services.h"

SkillGrUpdateFn skill_gr_update[1024];
SkillGrDrawFn skill_gr_draw_back[1024];
SkillGrDrawFn skill_gr_draw_front[1024];
SkillGrLoadFn skill_gr_load[1024];
SkillGrLoadFn skill_gr_unload[1024];
SkillGrWork skill_gr_work;

namespace {
int NoUpdate(int) { return 0; }
void NoDraw(int) {}
void NoLoad() {}
}  // namespace

void RegisterSkillGrEffects() {
    for (int id = 0; id < 1024; ++id) {
        skill_gr_update[id] = NoUpdate;
        skill_gr_draw_back[id] = NoDraw;
        skill_gr_draw_front[id] = NoDraw;
        skill_gr_load[id] = NoLoad;
        skill_gr_unload[id] = NoLoad;
    }
    skill_gr_work.current_skill = 0;
    skill_gr_work.current_side = 0;
}

void InitSkillGrGlobals() {
    std::memset(skill_gr_work.pos, 0, sizeof(skill_gr_work.pos));
    std::memset(skill_gr_work.vel, 0, sizeof(skill_gr_work.vel));
    std::memset(skill_gr_work.aux, 0, sizeof(skill_gr_work.aux));
}

// The skill graphic effect framework's tables, work pool and entry points (see skill_gr.h). Used by the
// battle's skill-use step, the end-of-turn drain and the battle screen.
#include "effects/core/skill_gr.h"

// The default update: it returns 0 on its first call, which ends an effect that has no registered
// update.
int ReturnZero(int) { return 0; }
void NoOpHandler(int) {}
void NoOpHandler() {}

namespace {
// Fills a table with `fn` at compile time, so the five tables below can be constinit and already
// hold their defaults before any constructor or registration runs.
template <typename Fn>
constexpr std::array<Fn, kSkillGrIds> FilledWith(Fn fn) {
    std::array<Fn, kSkillGrIds> table{};
    for (Fn& entry : table) entry = fn;
    return table;
}
}  // namespace

constinit std::array<SkillGrUpdateFn, kSkillGrIds> SkillGrUpdateTable = FilledWith<SkillGrUpdateFn>(ReturnZero);
constinit std::array<SkillGrDrawFn, kSkillGrIds> SkillGrDrawBackTable = FilledWith<SkillGrDrawFn>(NoOpHandler);
constinit std::array<SkillGrDrawFn, kSkillGrIds> SkillGrDrawFrontTable = FilledWith<SkillGrDrawFn>(NoOpHandler);
constinit std::array<SkillGrLoadFn, kSkillGrIds> SkillGrLoadTable = FilledWith<SkillGrLoadFn>(NoOpHandler);
constinit std::array<SkillGrLoadFn, kSkillGrIds> SkillGrUnloadTable = FilledWith<SkillGrLoadFn>(NoOpHandler);
SkillGrWork skill_gr_work;

// Frame, current_skill and current_side are left untouched, so an update that relies on frame in
// phase 0 must set frame itself.
void ResetSkillGrWork() {
    SkillGrWork& w = skill_gr_work;
    for (int i = 0; i < kSkillGrSlots; ++i) {
        w.pos[i] = {};
        w.vel[i] = {};
        w.aux[i] = {};
        w.scale[i] = 1.0f;
        w.angle[i] = 0.0f;
        w.alpha[i] = 0.0f;
        w.work_a[i] = 0.0f;
        w.work_b[i] = 0.0f;
        w.work_c[i] = 0.0f;
        w.work_d[i] = 0.0f;
        w.work_e[i] = 0.0f;
        w.work_f[i] = 0.0f;
    }
    w.phase = 0;
}

// Only ids 1-1023 dispatch. Id 0, or any id of 1024 and above, sets the current skill to 0 ("none"
// for the battle screen's draw calls) and returns 0, as a finished effect would. Example: id 1023
// runs the drain effect's update and leaves current_skill at 1023.
int UpdateSkillGrEffect(std::uint16_t id, int side) {
    if (id >= 1 && id < kSkillGrIds) {
        skill_gr_work.current_skill = id;
        skill_gr_work.current_side = side;
        return SkillGrUpdateTable[id](side);
    }
    skill_gr_work.current_skill = 0;
    skill_gr_work.current_side = 0;
    return 0;
}

// Clears only the three vector arrays. Scale, alpha, the work values, phase and frame keep
// whatever they held.
void InitSkillGrGlobals() {
    for (int i = 0; i < kSkillGrSlots; ++i) {
        skill_gr_work.pos[i] = {};
        skill_gr_work.vel[i] = {};
        skill_gr_work.aux[i] = {};
    }
}

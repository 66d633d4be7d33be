// The HP-drain animation (see drain_1023.h). Its side is the drainer's: the user drains, the target is
// the drained doll. It writes no pose and makes no hit test.
#include "effects/drain/drain_1023.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/skill_gr.h"
#include "effects/thunder/thunder_401_409.h"

namespace {

constexpr int kNatureCell = 3;
constexpr int kFlash = 100;
constexpr int kOrbs = 5;

void MoveOrbs() {
    SkillGrWork& w = skill_gr_work;
    for (int i = 0; i < kOrbs; ++i) {
        w.pos[i].x += w.vel[i].x;
        w.pos[i].y += w.vel[i].y;
    }
}

// One frame of phase 2: the flash (its time in work_b[100]), the burst (the orbs' spread time in their
// work_b), the pause and the flight into the drainer's centre of the aiming frame.
void DrainFrame(const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    const int f = w.frame;
    const int flash = static_cast<int>(w.work_b[kFlash]);
    const int spread = static_cast<int>(w.work_b[0]);
    const int aim = flash + 2 * spread;
    if (f % 6 == 0 && f < 18) PlaySe(138);
    if (f == 0) w.alpha[kFlash] = 255.0f;
    if (f >= flash && f < flash + spread) {
        if (f == flash)
            for (int i = 0; i < kOrbs; ++i) w.alpha[i] = 255.0f;
        w.alpha[kFlash] = std::max(w.alpha[kFlash] - 48.0f, 0.0f);
        MoveOrbs();
    }
    if (f == aim) {
        const Vec2 u = d.U();
        for (int i = 0; i < kOrbs; ++i) {
            const float dx = u.x - w.pos[i].x, dy = u.y - w.pos[i].y;
            w.work_d[i] = std::sqrt(dx * dx + dy * dy);
            w.work_a[i] = static_cast<float>(std::atan2(dy, dx));
            w.vel[i] = VectorFromAngle(w.work_a[i], w.work_d[i] / 30.0f);
        }
    }
    if (f >= aim) MoveOrbs();
}

}  // namespace

int SkillFx1023Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 t = d.T();
        w.pos[kFlash] = t;
        w.scale[kFlash] = 4.0f;
        w.angle[kFlash] = w.alpha[kFlash] = 0.0f;
        w.work_b[kFlash] = 5.0f;
        for (int i = 0; i < kOrbs; ++i) {
            w.pos[i] = t;
            w.work_a[i] = static_cast<float>(2 * kPi * i / kOrbs);  // clockwise on screen from the right
            w.vel[i] = VectorFromAngle(w.work_a[i], 12.0f);
            w.scale[i] = 4.0f;
            w.angle[i] = w.alpha[i] = 0.0f;
            w.work_b[i] = 10.0f;
        }
        w.scale[kSlotCircle] = 0.0f;
        w.phase = 2;
        w.frame = 0;
        DrainFrame(d);  // the set-up call is frame 0 of phase 2
        w.frame = 1;
        return 1;
    }
    case 2:
        if (w.frame >= 55) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        DrainFrame(d);
        w.frame += 1;
        return 1;
    case 3:
        for (int i = 0; i < kOrbs; ++i) {
            w.alpha[i] -= 15.9375f;
            w.scale[i] -= 0.25f;
        }
        if (w.alpha[0] <= 0.0f) {
            for (int i = 0; i < kOrbs; ++i) w.alpha[i] = w.scale[i] = 0.0f;
            w.scale[kSlotCircle] = 0.0f;
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx1023DrawFront(int) { FxOrbShardsDraw(kNatureCell, kNatureCell, kNatureCell); }

namespace {
constexpr SkillGrRow kRows[] = {{kDrainSkillGr, SkillFx1023Update, nullptr, SkillFx1023DrawFront, nullptr, nullptr}};
}  // namespace

std::span<const SkillGrRow> DrainEffect1023() { return kRows; }

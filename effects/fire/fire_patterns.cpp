// The shared fire patterns (see fire_patterns.h).
#include "effects/fire/fire_patterns.h"

#include "effects/core/effect_draw.h"
#include "effects/core/skill_gr.h"
#include "kit/gfx.h"

void ShiftShotTrail() {
    SkillGrWork& w = skill_gr_work;
    w.pos[8] = w.pos[7];
    w.pos[7] = w.pos[6];
    w.pos[6] = w.pos[0];
}

void StepShotWithTrail(const EffectDolls& d, int n, int launch_se) {
    SkillGrWork& w = skill_gr_work;
    SeOncePerCall se;
    ShiftShotTrail();
    if (static_cast<float>(n) >= w.work_b[0]) {
        if (w.work_c[0] == 0.0f) {
            w.pos[0].x += w.vel[0].x;
            w.pos[0].y += w.vel[0].y;
        }
        if (w.work_d[0] == 0.0f) {
            w.work_d[0] = 1.0f;
            w.alpha[0] = 255.0f;
            se.Play(launch_se);
        }
    }
    if (IsNearDoll(*d.target, w.pos[0].x, w.pos[0].y, 0.0) && w.work_c[0] == 0.0f) {
        w.work_c[0] = 1.0f;
        w.work_b[1] = 1.0f;
        se.Play(68);
        d.target->pose = 2;
    }
    if (w.work_c[0] != 1.0f) return;
    w.alpha[0] -= 16.0f;
    if (w.alpha[0] < 0.0f) w.alpha[0] = 0.0f;
    if (w.alpha[0] == 0.0f) w.frame = 255;
}

void DrawShotWithTrail(int side, int handle) {
    const SkillGrWork& w = skill_gr_work;
    const int opacity = TruncOpacity(w.alpha[0]);
    if (opacity < 1) return;
    const int flip = side == 1 ? 1 : 0;
    KitSetBlendMode(18, opacity);
    KitDrawImageRotatedF(w.pos[0].x, w.pos[0].y, w.scale[0], w.angle[0], handle, 1, flip);
    const int divisor[3] = {2, 4, 6};
    for (int k = 0; k < 3; ++k) {
        KitSetBlendMode(18, opacity / divisor[k]);
        KitDrawImageRotatedF(w.pos[6 + k].x, w.pos[6 + k].y, w.scale[0], w.angle[0], handle, 1, flip);
    }
}

// The shared service handlers (see fx_service_handlers.h).
#include "effects/core/fx_service_handlers.h"

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"

// Skill 168's front layer is the flash drawn inside the draw bracket.
void SkillFx168DrawFront(int) {
    BeginEffectDraw();
    DrawFlash(3);
    EndEffectDraw();
}

// Skill 173's front layer draws nothing but still runs the bracket, so the blend and sampling are
// left as every handler leaves them.
void SkillFx173DrawFront(int) {
    BeginEffectDraw();
    EndEffectDraw();
}

int SkillFx203Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        // The charge (slot 0) and the shot (slot 1) both start in front of the user at the
        // target's height, so the shot flies straight along the target's line.
        const Vec2 at{d.U().x + 32.0f * d.su() * d.dir, d.T().y};
        w.pos[0] = at;
        w.scale[0] = 4.0f;
        w.alpha[0] = 255.0f;
        w.work_b[0] = w.work_c[0] = 0.0f;
        w.pos[1] = at;
        w.vel[1] = {46.0f * d.dir, 0.0f};
        w.angle[1] = 0.0f;
        w.scale[1] = 3.0f;
        w.alpha[1] = 0.0f;
        w.work_b[1] = w.work_c[1] = w.work_d[1] = 0.0f;
        w.work_f[1] = side == 1 ? 105.0f : 64.0f;  // the shot image's pivot x, mirrored on side 1
        PlaySe(79);
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:  // the charge: cells 0-2, four calls each, SE 79 at each new round
        // The 36 calls make three rounds of three cells, four calls each. After them the charge is
        // hidden.
        if (w.frame < 36) {
            if (StepCellTick(&w.work_b[0], &w.work_c[0], 4, 3, true)) PlaySe(79);
            w.frame += 1;
            return 1;
        }
        w.frame = 0;
        w.alpha[0] = 0.0f;
        w.phase = 2;
        return 1;
    case 2:  // the shot
        if (w.frame < 60) {
            // The shot's launch frame is 0, so it moves from the first shot call at 46 px a call,
            // shown and with SE 89 on that call.
            if (w.frame >= static_cast<int>(w.work_b[1])) {
                w.pos[1].x += w.vel[1].x;
                w.pos[1].y += w.vel[1].y;
                if (w.work_d[1] == 0.0f) {
                    w.work_d[1] = 1.0f;
                    w.alpha[1] = 255.0f;
                    PlaySe(89);
                }
            }
            // The shot counts its hit once, through work_c[1].
            if (IsNearDoll(*d.target, w.pos[1].x, w.pos[1].y, 0.0) && w.work_c[1] == 0.0f) {
                w.work_c[1] = 1.0f;
                PlaySe(141);
                d.target->pose = 2;
            }
            w.frame += 1;
            return 1;
        }
        // After 60 shot calls, phase 3 resets the user's pose and returns 1, and the call after it
        // returns 0.
        w.phase = 3;
        return 1;
    case 3:
        d.user->pose = 0;
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

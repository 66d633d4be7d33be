// The javelin volley routines and their update members (see fx_javelin.h).
#include "effects/core/fx_javelin.h"

#include "effects/core/effect_dolls.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"

namespace {

// The burst's slot, apart from the spears in slots 0-2 and the circle in slot 1000.
constexpr int kBurst = 100;

void SetUpJavelins(int side, const FxJavelinParams& p) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const Vec2 u = d.U();
    const Vec2 t = d.T();
    const float su = d.su();
    // Spear 0 flies 64 px above the target's centre line, spear 1 64 px below it, and spear 2 on
    // it, which is why spear 2 sets off the burst.
    const float row[3] = {t.y - 64.0f, t.y + 64.0f, t.y};
    for (int i = 0; i < 3; ++i) {
        w.pos[i] = {u.x + 32.0f * su * d.dir, row[i]};
        // 46 px a call straight at the target; launch frames 0, 10 and 20; work_c marks a spear
        // that has hit and work_d one that has launched.
        w.vel[i] = {46.0f * d.dir, 0.0f};
        w.angle[i] = static_cast<float>(kPi / 2 * d.dir);
        w.scale[i] = 4.0f;
        w.alpha[i] = 0.0f;
        w.work_b[i] = static_cast<float>(10 * i);
        w.work_c[i] = w.work_d[i] = 0.0f;
    }
    w.pos[kBurst] = t;
    w.scale[kBurst] = d.st();
    // Update members pass false here, so their burst stays at angle 0.
    w.angle[kBurst] = p.burst_dir_angle ? static_cast<float>(kPi / 2 * d.dir) : 0.0f;
    w.alpha[kBurst] = w.work_b[kBurst] = w.work_c[kBurst] = 0.0f;
    w.pos[kSlotCircle] = {u.x + 32.0f * su * d.dir, u.y};
    // The circle starts closed at radius 0 in front of the user.
    w.scale[kSlotCircle] = 0.0f;
    w.work_c[kSlotCircle] = 0.0f;
    w.frame = 0;
    // Phase 1 is set here, so the next call goes to the shared circle stages in the default
    // branch.
    w.phase = 1;
}

void ThrowJavelins(int side, const FxJavelinParams& p) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    SeOncePerCall se;
    bool launch_sound = false;  // SE 139 and the impact sound share one allowance per call
    // The circle turns 1 degree per thrown call.
    w.work_c[kSlotCircle] += 1.0f;
    for (int i = 0; i < 3; ++i) {
        // A spear waits until the phase frame reaches its launch frame. Its first moving call
        // shows it and requests SE 139.
        if (w.frame >= static_cast<int>(w.work_b[i])) {
            w.pos[i].x += w.vel[i].x;
            w.pos[i].y += w.vel[i].y;
            if (w.work_d[i] == 0.0f) {
                w.work_d[i] = 1.0f;
                w.alpha[i] = 255.0f;
                se.Play(139);
                launch_sound = true;
            }
        }
        // A spear counts its hit once, through work_c. A hit requests SE 68 and sets the target's
        // pose 2; only spear 2 also shows the burst and requests the member's impact sound.
        if (IsNearDoll(*d.target, w.pos[i].x, w.pos[i].y, 0.0) && w.work_c[i] == 0.0f) {
            w.work_c[i] = 1.0f;
            se.Play(68);
            d.target->pose = 2;
            if (i == 2) {
                w.alpha[kBurst] = 255.0f;
                // For example, with impact_always false, if spear 2 launched and hit in the same
                // call, the impact sound is not requested.
                if (p.impact_always || !launch_sound) se.Play(p.impact_se);
            }
        }
    }
    // The burst's cells are stepped only while it is shown. When the step reports it done, the
    // burst is hidden and the frame is set to 255 without the usual increment.
    if (w.alpha[kBurst] > 0.0f && StepCellTick(&w.work_b[kBurst], &w.work_c[kBurst], 4, 4, false)) {
        w.alpha[kBurst] = 0.0f;
        w.frame = 255;  // the next call ends the phase
        return;
    }
    w.frame += 1;
}

}  // namespace

int FxJavelinUpdate(int side, const FxJavelinParams& p) {
    SkillGrWork& w = skill_gr_work;
    switch (w.phase) {
    case 0:
        SetUpJavelins(side, p);
        return 1;
    case 2:
        // The 90-frame check comes before the throw, so at most 90 thrown calls run. Frame 255
        // from a finished burst ends the phase on the next call.
        if (w.frame >= 90) {
            w.phase = 3;
            return 1;
        }
        ThrowJavelins(side, p);
        return 1;
    case 3:
        w.alpha[kBurst] = 0.0f;  // the burst is hidden in every closing call
        [[fallthrough]];
    default:
        // Phases 1, 3 and 4, and any other phase, go to the shared circle stages, which end by
        // returning 0.
        return StepFrontCircleStages(side);
    }
}

void FxJavelinDrawFront(int side, const FxJavelinParams& p) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // The circle is drawn at 255 on every frame, even at radius 0.
    DrawMagicCircle(kSlotCircle, CircleShape::kStanding, SkillGrSheetCell(kSheetMgc6, p.circle_cell), 18, 255);
    const int cell = static_cast<int>(w.work_c[kBurst]);
    // The burst's cell is trunc(work_c[100]) from its own image; it is mirrored only when the
    // member asks for it and side is 1, and it is skipped while alpha[100] is below 1.
    DrawSlotRotated(kBurst, FxImageHandle(p.burst, cell), 17, w.angle[kBurst], p.burst_flip && side == 1 ? 1 : 0);
    const int spear = FxImageHandle(p.spear);
    for (int i = 0; i < 3; ++i) DrawSlotRotated(i, spear, p.spear_blend, w.angle[i], 0);
    EndEffectDraw();
}

namespace {
// The update members draw nothing, so their images are left empty.
FxJavelinParams UpdateMember(int impact_se) { return {0, {}, 18, {}, impact_se, false, false, true}; }
}  // namespace

// The update members differ only in the impact sound.
int FxJavelinUpdate106(int side) { return FxJavelinUpdate(side, UpdateMember(46)); }
int FxJavelinUpdate155(int side) { return FxJavelinUpdate(side, UpdateMember(45)); }
int FxJavelinUpdate206(int side) { return FxJavelinUpdate(side, UpdateMember(30)); }
int FxJavelinUpdate353(int side) { return FxJavelinUpdate(side, UpdateMember(79)); }
int FxJavelinUpdate454(int side) { return FxJavelinUpdate(side, UpdateMember(10)); }
int FxJavelinUpdate603(int side) { return FxJavelinUpdate(side, UpdateMember(47)); }
// Skill 254 also sets frame to 0 as its phase 2 ends; nothing reads it before the next set-up.
int SkillFx254Update(int side) { return FxJavelinUpdate(side, UpdateMember(112)); }

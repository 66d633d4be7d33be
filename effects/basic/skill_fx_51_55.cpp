// The support effects of skills 51-55 and the orb ring and ring trail (see skill_fx_51_55.h).
#include "effects/basic/skill_fx_51_55.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/basic/skill_fx_41_50.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "kit/gfx.h"

namespace {

// The ground line: the y at which the ring trail and 54's circle are placed.
constexpr float kGround = 490.0f;
// The work_b value of orb k. The front draws use this value minus 1 as the sheet cell, so 2 here
// selects cell 1.
constexpr float kRingElements[8] = {2, 13, 8, 7, 4, 3, 12, 14};
// The slot whose work_b, work_c and work_d hold 52's squash: the call count (24), the whole change
// of scale_x (-0.2) and the whole change of scale_y (+0.2).
constexpr int kSquash = 10;
// The slot of 55's second circle. It rises while kSlotCircle sinks, and it is drawn in front.
constexpr int kCircleB = 1001;

}  // namespace

// ---- The orb ring ----

void SetUpOrbRing(const EffectDolls& d, int first) {
    SkillGrWork& w = skill_gr_work;
    const Vec2 u = d.U();
    for (int k = 0; k < 8; ++k) {
        const int s = first + k;
        w.scale[s] = d.su();
        // The angle is dir × k × π/4, so on side 1 the orbs run the other way round. Orb 2 gets
        // π/2 on side 0 and -π/2 on side 1.
        w.angle[s] = static_cast<float>(d.dir * k * kPi / 4);
        w.alpha[s] = 0.0f;
        // The ring's radius is 32 sprite sizes of the user.
        w.work_c[s] = 32.0f * d.su();
        // The ring direction is a quarter turn behind the drawn angle. For orb 0 it is -π/2.
        w.work_a[s] = static_cast<float>(w.angle[s] - kPi / 2);
        // PlaceOrbOnRing reads work_a and work_c, so those two must be set before this call.
        PlaceOrbOnRing(s, u);
        // Appear frames 1, 9, 17, …, 57. StepOrbRingFadeIn compares these exact float values with
        // its frame n.
        w.work_d[s] = static_cast<float>(8 * k + 1);
        w.work_b[s] = kRingElements[k];
    }
}

void PlaceOrbOnRing(int s, Vec2 centre) {
    SkillGrWork& w = skill_gr_work;
    // The offset of length work_c along direction work_a, added to the centre below.
    const Vec2 v = VectorFromAngle(w.work_a[s], w.work_c[s]);
    w.pos[s] = {centre.x + v.x, centre.y + v.y};
}

void StepOrbRingFadeIn(int first, int n, int se_id) {
    SkillGrWork& w = skill_gr_work;
    // Made anew on each call, so any sound id is requested at most once in this call.
    SeOncePerCall se;
    for (int s = first; s < first + 8; ++s) {
        // Exact equality: the orb's sound plays only in the one call where n reaches its appear
        // frame.
        if (static_cast<float>(n) == w.work_d[s]) se.Play(se_id);
        // From its appear frame on, alpha climbs 31.875 a call and is capped at 255. Eight calls
        // fill it: orb 1 appears at n = 9 and is full at n = 16.
        if (w.work_d[s] <= static_cast<float>(n)) w.alpha[s] = std::min(w.alpha[s] + 31.875f, 255.0f);
    }
}

// ---- The ring trail ----

void SetUpRingTrail(float x) {
    SkillGrWork& w = skill_gr_work;
    // The leader starts on the ground at scale 0; slot 0's alpha is left as it stands.
    w.pos[0] = {x, kGround};
    w.scale[0] = 0.0f;
    // Slots 1-15 all start on the leader's point at scale 0, shown at 255.
    for (int k = 1; k < 16; ++k) {
        w.alpha[k] = 255.0f;
        w.scale[k] = 0.0f;
        w.pos[k] = w.pos[0];
    }
}

void StepRingTrail(int n, float size) {
    SkillGrWork& w = skill_gr_work;
    // Copies from the back so each slot takes its neighbour's value before that neighbour is
    // overwritten. Going forward would copy slot 0 into all of them. Slot 12 therefore shows the
    // leader as it was 12 calls ago.
    for (int k = 15; k >= 1; --k) {
        w.pos[k] = w.pos[k - 1];
        w.scale[k] = w.scale[k - 1];
    }
    // Three stages by n. With size 1: the scale rises by 1/16 a call and is 1 at n = 16. From n =
    // 17 to 32 the leader moves up 4 a call, 64 in all. After that it shrinks by 1/16 a call,
    // floored at 0.
    if (n <= 16)
        w.scale[0] = std::min(w.scale[0] + size / 16.0f, size);
    else if (n <= 32)
        w.pos[0].y -= 4.0f * size;
    else
        w.scale[0] = std::max(w.scale[0] - size / 16.0f, 0.0f);
}

void DrawRingTrail(int cell, float pivot_y, bool alpha_test) {
    const SkillGrWork& w = skill_gr_work;
    // One kabe cell is used for all four drawn rings.
    const int handle = SkillGrSheetCell(kSheetKabe, cell);
    // Without the alpha test, the blend is set once at 255 and every ring is drawn regardless of
    // its alpha.
    if (!alpha_test) KitSetBlendMode(18, 255);
    for (int s : {0, 4, 8, 12}) {
        if (alpha_test) {
            // Written as !(alpha > 0) so a NaN alpha is skipped as well.
            if (!(w.alpha[s] > 0.0f)) continue;
            KitSetBlendMode(18, TruncOpacity(w.alpha[s]));
        }
        KitDrawImagePivotF(w.pos[s].x, w.pos[s].y, 28.0f, pivot_y, w.scale[s], 0.0, handle, 1, 0);
    }
}

// ---- 51 ----

int OrbRingUpdate(int side, int first_se, int appear_se, bool darkens) {
    // Returns 1 while running and 0 once phase 4 is reached.
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        // Phase 0 only sets up and returns, so the first fade-in step comes on the next call.
        SetUpOrbRing(d, 0);
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1: {  // the orbs appear one by one
        // frame is still 0 only on phase 1's first call, so the first sound and the pose are set
        // once.
        if (w.frame == 0) {
            if (first_se) PlaySe(first_se);
            d.user->pose = 1;
        }
        // n runs from 1 to 63 through the fade-in. At 64 the phase ends without a step, so orb 7,
        // appearing at 57, has had seven steps (223.125) when phase 2 begins.
        const int n = ++w.frame;
        if (n >= 64) {
            w.phase = 2;
            w.frame = 0;
            return 1;
        }
        StepOrbRingFadeIn(0, n, appear_se);
        // The tint rises 4 a call up to 64, which takes 16 calls.
        if (darkens) w.alpha[kSlotTint] = std::min(w.alpha[kSlotTint] + 4.0f, 64.0f);
        return 1;
    }
    // A one-call hold that only resets the frame count for the fade.
    case 2:
        w.frame = 0;
        w.phase = 3;
        return 1;
    case 3:  // and fade
        // Each of the 32 calls takes 7 off every orb's alpha, floored at 0.
        if (w.frame < 32) {
            for (int k = 0; k < 8; ++k) w.alpha[k] = std::max(w.alpha[k] - 7.0f, 0.0f);
            // The tint falls 4 a call, from 64 to 0 in 16 calls.
            if (darkens) w.alpha[kSlotTint] = std::max(w.alpha[kSlotTint] - 4.0f, 0.0f);
            w.frame += 1;
            return 1;
        }
        w.frame = 0;
        w.phase = 4;
        d.user->pose = 0;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// 51 plays no first sound, gives each orb sound 71 and does not darken the screen.
int SkillFx51Update(int side) { return OrbRingUpdate(side, 0, 71, false); }

void SkillFx51DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    // Orbs whose alpha truncates below 1 are skipped by DrawSlotRotated. The image is flipped on
    // side 1.
    BeginEffectDraw();
    for (int k = 0; k < 8; ++k)
        DrawSlotRotated(k, SkillGrSheetCell(kSheetTyuudama, static_cast<int>(w.work_b[k]) - 1), 18, w.angle[k],
                        side == 1 ? 1 : 0);
    EndEffectDraw();
}

// ---- 52 ----

int SkillFx52Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        w.pos[0] = d.U();
        w.scale[0] = d.su();
        // Chained reset: the aura is hidden, and its tick counter, cell and loop count start at 0.
        w.alpha[0] = w.work_b[0] = w.work_c[0] = w.work_d[0] = 0.0f;
        w.work_b[kSquash] = 24.0f;
        w.work_c[kSquash] = -0.2f;
        w.work_d[kSquash] = 0.2f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1: {  // the doll gets thin and tall and back
        if (w.frame == 0) {
            PlaySe(71);
            d.user->pose = 1;
        }
        const int n = ++w.frame;
        // Per-call steps of -0.2/24 and +0.2/24, about ∓0.0083.
        const float dx = w.work_c[kSquash] / w.work_b[kSquash];
        const float dy = w.work_d[kSquash] / w.work_b[kSquash];
        // At n = 24 both branches run and cancel. Calls 1-23 stretch the doll, and calls 25-47
        // undo those 23 steps, so the peak is 23/24 of the full change (scale_x about 0.808).
        if (n <= 24) {
            d.user->scale_x += dx;
            d.user->scale_y += dy;
        }
        if (n >= 24) {
            d.user->scale_x -= dx;
            d.user->scale_y -= dy;
        }
        if (n >= 48) {
            PlaySe(88);
            // The exact reset drops the float drift of the 47 additions and subtractions and also
            // cancels call 48's subtraction.
            d.user->scale_x = d.user->scale_y = 1.0f;
            w.frame = 0;
            w.phase = 2;
            w.alpha[0] = 255.0f;
        }
        return 1;
    }
    case 2:  // two loops of the aura's seven cells
        // Frames 0-59 step the aura, so this phase lasts 60 calls and its 61st call moves on.
        if (w.frame > 59) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        // Each true return from StepCellTick counts one loop in work_d[0].
        if (StepCellTick(&w.work_b[0], &w.work_c[0], 4, 7, true)) w.work_d[0] += 1.0f;
        w.frame += 1;
        // After the second loop the aura is hidden for the calls left in the phase.
        if (w.work_d[0] == 2.0f) w.alpha[0] = 0.0f;
        return 1;
    case 3:
        d.user->pose = 0;
        w.alpha[0] = 0.0f;
        w.frame = 0;
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx52DrawFront(int side) {
    BeginEffectDraw();
    // The aura cell is work_c[0] truncated. Blend 18 is used, flipped on side 1.
    DrawSlotRotated(0, SkillGrSheetCell(kSheetAura, static_cast<int>(skill_gr_work.work_c[0])), 18, 0.0f,
                    side == 1 ? 1 : 0);
    EndEffectDraw();
}

// ---- 53 ----

int SkillFx53Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    switch (w.phase) {
    case 0:
        // The sparkle sits 16 sizes ahead of the user (along dir) and 8 sizes above its centre.
        SetUpSparkle({d.U().x + 16.0f * su * d.dir, d.U().y - 8.0f * su});
        // The band sits at x = 0, level with the sparkle, with zero height to start.
        w.pos[1] = {0.0f, d.U().y - 8.0f * su};
        w.scale[1] = 0.0f;
        w.alpha[1] = 255.0f;
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:  // the band of light widens over the darkening screen
        // The post-increment makes the test true only on the phase's first call.
        if (w.frame++ == 0) {
            PlaySe(10);
            d.user->pose = 1;
        }
        // After 16 calls of 0.0625 the band's height scale is 1.0; on the sixteenth call it is
        // then set to 2.0.
        w.scale[1] += 0.0625f;
        w.alpha[kSlotTint] = std::min(w.alpha[kSlotTint] + 4.0f, 64.0f);
        if (w.frame >= 16) {
            w.phase = 2;
            w.scale[1] = 2.0f;
            w.frame = 0;
            // Showing slot 0 starts the sparkle for StepSparkle in phase 2.
            w.alpha[0] = 255.0f;
        }
        return 1;
    case 2:
        if (StepSparkle()) {
            w.frame = 0;
            w.phase = 3;
        }
        return 1;
    case 3:
        if (w.frame++ == 0) d.user->pose = 0;
        // From 2.0 at 0.0625 a call the band takes 32 calls to close. The tint's 64 is gone after
        // 16 calls, so the band sets the length of this phase.
        w.scale[1] = std::max(w.scale[1] - 0.0625f, 0.0f);
        w.alpha[kSlotTint] = std::max(w.alpha[kSlotTint] - 4.0f, 0.0f);
        // The max clamps make both values land on exactly 0, so these equality tests are reached.
        if (w.scale[1] == 0.0f && w.alpha[kSlotTint] == 0.0f) {
            w.frame = 0;
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx53DrawBack(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // A white fill at mode 19 whose strength follows the tint slot, 0-64 here.
    DrawScreenTint(255, 255, 255, 19, w.alpha[kSlotTint]);
    // The band's opacity comes from slot 1's alpha, set to 255 at the start.
    const int opacity = TruncOpacity(w.alpha[1]);
    if (opacity > 0) {  // a band 64 laser cells long, centred on the screen's left edge
        KitSetBlendMode(17, opacity);
        KitDrawImagePivotScaledF(w.pos[1].x, w.pos[1].y, 61.0f, 5.0f, 64.0, w.scale[1], 0.0,
                                 SkillGrSheetCell(kSheetLaser, 5), 1, 0);
    }
    EndEffectDraw();
}

void SkillFx53DrawFront(int) {
    BeginEffectDraw();
    // DrawSparkle draws the sparkle only when it is visible.
    DrawSparkle();
    EndEffectDraw();
}

// ---- 54 ----

int RingTrailUpdate(int side, bool at_target, int stage_calls, bool fade) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    // The rings and circle are sized by the target when at_target is set, otherwise by the user.
    const float size = at_target ? d.st() : d.su();
    if (w.phase == 0) {
        const float x = at_target ? d.T().x : d.U().x;
        SetUpRingTrail(x);
        // The circle lies on the ground under the same x as the rings.
        w.pos[kSlotCircle] = {x, kGround};
        // work_c is the circle's turn in degrees, as DrawMagicCircle reads it.
        w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
        w.frame = 0;
        w.phase = 1;  // and the circle's first call at once
    }
    switch (w.phase) {
    case 1:
        // The call that leaves phase 1 is StepCircleOpen's; this case only hands over.
        StepCircleOpen(side, 16, 4.0f * size, 48.0f * size);
        return 1;
    case 2: {
        const int n = w.frame + 1;
        // Only n below stage_calls steps the trail, so there are stage_calls - 1 steps. For 54
        // (32) n stops at 31, so the leader grows over 16 calls, rises for 15 and never shrinks.
        // For 61 (64) all three stages run.
        if (n < stage_calls) {
            w.frame = n;
            // The rise sound plays on the first trail step only.
            if (n == 1) PlaySe(88);
            // The circle turns one degree a call while the rings rise.
            w.work_c[kSlotCircle] += 1.0f;
            StepRingTrail(n, size);
            return 1;
        }
        w.frame = 0;
        w.phase = 3;
        // The call where n reaches stage_calls starts closing at once.
        [[fallthrough]];
    }
    case 3:
        if (w.frame++ == 0) d.user->pose = 0;
        if (fade)
            for (int k = 0; k < 15; ++k) w.alpha[k] -= 15.9375f;
        w.work_c[kSlotCircle] += 1.0f;
        // At 4 sizes a call, a circle of 48 sizes closes in 12 calls.
        w.scale[kSlotCircle] -= 4.0f * size;
        if (w.scale[kSlotCircle] <= 0.0f) {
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

// 54 plays at the target with 31 trail steps, and the rings fade as the circle closes.
int SkillFx54Update(int side) { return RingTrailUpdate(side, true, 32, true); }

void SkillFx54DrawBack(int) {
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kLying, FxImage{kSheetMgc5, 12}, false);
    // The back draw uses ring cell 1 pivoted lower (13), alpha-tested. The front draw below uses
    // cell 0 at pivot 1.
    DrawRingTrail(1, 13.0f, true);
    EndEffectDraw();
}

void SkillFx54DrawFront(int) {
    BeginEffectDraw();
    DrawRingTrail(0, 1.0f, true);
    EndEffectDraw();
}

// ---- 55 ----

int SkillFx55Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    if (w.phase == 0) {
        const Vec2 u = d.U();
        // Both circles start at the user's centre.
        w.pos[kSlotCircle] = w.pos[kCircleB] = u;
        w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
        w.aux[kSlotCircle] = {u.x, kGround};
        w.work_b[kSlotCircle] = 32.0f;
        // The per-call drift: over phase 1's 32 calls each circle moves 24 sizes of the user, one
        // with y rising and one with y falling.
        w.work_d[kSlotCircle] = 24.0f * su / 32.0f;
        w.scale[kCircleB] = w.work_c[kCircleB] = 0.0f;
        w.frame = 0;
        w.phase = 1;  // and the parting's first call at once
    }
    switch (w.phase) {
    case 1:  // the circles part, one down and one up
        if (w.frame++ == 0) {
            PlaySe(88);
            d.user->pose = 1;
        }
        w.pos[kSlotCircle].y += w.work_d[kSlotCircle];
        w.pos[kCircleB].y -= w.work_d[kSlotCircle];
        for (int s : {kSlotCircle, kCircleB}) {
            // Growth is 2 sizes a call capped at 48 sizes, so full size comes on call 24 of 32.
            w.scale[s] = std::min(w.scale[s] + 2.0f * su, 48.0f * su);
            w.work_c[s] += 1.0f;
        }
        // Checked after the post-increment above, so exactly 32 parting calls run.
        if (w.frame == 32) {
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    case 2:
        // 32 calls in which both circles only turn. The 33rd call moves to closing without
        // turning.
        if (w.frame < 32) {
            w.frame += 1;
            w.work_c[kSlotCircle] += 1.0f;
            w.work_c[kCircleB] += 1.0f;
            return 1;
        }
        w.phase = 3;
        w.frame = 0;
        return 1;
    case 3:
        if (w.frame++ == 0) d.user->pose = 0;
        for (int s : {kSlotCircle, kCircleB}) {
            w.work_c[s] += 1.0f;
            // No floor here. The phase ends in the first call after both circles' scales are 0 or
            // less (24 calls from 48 sizes), and then the clamp below sets both scales to 0.
            w.scale[s] -= 2.0f * su;
        }
        if (w.scale[kSlotCircle] > 0.0f || w.scale[kCircleB] > 0.0f) return 1;
        w.scale[kSlotCircle] = w.scale[kCircleB] = 0.0f;
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx55DrawBack(int) { FxCircleAlone(CircleShape::kLying, FxImage{kSheetMgc5, 1}, false); }

void SkillFx55DrawFront(int) {
    BeginEffectDraw();
    // The lying shape halves the y radius. The second circle is drawn at full opacity under blend
    // 18.
    DrawMagicCircle(kCircleB, CircleShape::kLying, SkillGrSheetCell(kSheetMgc5, 1), 18, 255);
    EndEffectDraw();
}

// ---- registration ----

namespace {
// Each row holds the skill id, its update, back draw and front draw; the last two entries are left
// null.
constexpr SkillGrRow kRows[] = {
    {51, SkillFx51Update, nullptr, SkillFx51DrawFront, nullptr, nullptr},
    {52, SkillFx52Update, nullptr, SkillFx52DrawFront, nullptr, nullptr},
    {53, SkillFx53Update, SkillFx53DrawBack, SkillFx53DrawFront, nullptr, nullptr},
    {54, SkillFx54Update, SkillFx54DrawBack, SkillFx54DrawFront, nullptr, nullptr},
    {55, SkillFx55Update, SkillFx55DrawBack, SkillFx55DrawFront, nullptr, nullptr},
};
}  // namespace

std::span<const SkillGrRow> BasicEffects51To55() { return kRows; }

// The nature effects 215-224 (see nature_215_224.h).
#include "effects/nature/nature_215_224.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/basic/skill_fx_41_50.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_shared_updates.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

// This is the ground line: 216's light, 217's splash and sparkles, 218's rings and 219's landing
// all use this y.
constexpr float kGround = 490.0f;
constexpr float kFade32 = 255.0f / 32.0f;  // 7.96875: 32 steps from 0 to 255
constexpr float kFade16 = 255.0f / 16.0f;  // 15.9375
constexpr float kPiF = static_cast<float>(kPi);
// The curtain's copies use slots kSlotTint, kSlotTint + 1 and kSlotTint + 2.
constexpr int kRainCopies = 3;
constexpr float kRainStack = 576.0f;  // one copy of the curtain at scale 4 (144 px x 4)

// Image handles, each filled by its effect's Load and released by its Unload.
int konohanorasenmichi[1];
int shinrinyoku[1];
int ibaranotsuta[2];
int yousei[1];
int iyashinoame[1];
int shinpinokaze[1];

// This clamps at 0. For example, 10 - 15.9375 gives 0, not a negative alpha.
float FadeDown(float alpha, float step) { return std::max(alpha - step, 0.0f); }

// The sparkle i of 217 in its stage: it shows from its delay on and runs kiran cells 0-2, then hides.
void StepSparkle217(int i, SeOncePerCall& se) {
    SkillGrWork& w = skill_gr_work;
    // work_b counts this sparkle's calls and work_c holds its delay. Before the delay nothing but
    // the count changes.
    if (w.work_b[i] >= w.work_c[i]) {
        if (w.work_b[i] == w.work_c[i]) {
            se.Play(10);
            w.alpha[i] = 255.0f;
        }
        if (w.alpha[i] > 0.0f) {
            // Each cell lasts 4 calls. The sparkle is hidden on the 12th call after it appears,
            // when work_f reaches 3.
            w.work_d[i] += 1.0f;
            if (w.work_d[i] == 4.0f) {
                w.work_d[i] = 0.0f;
                w.work_f[i] += 1.0f;
            }
            if (w.work_f[i] == 3.0f) w.alpha[i] = 0.0f;
        }
    }
    w.work_b[i] += 1.0f;
}

// One call of 217's second stage: the drop grows, falls, splashes, then the sparkles rise.
void Step217Drop(const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    const float s = d.su();
    // First the drop grows by s/16 per call up to s, which takes 16 calls, and does nothing else.
    if (w.scale[0] < s && w.alpha[0] > 0.0f) {
        w.scale[0] = std::min(w.scale[0] + s / 16.0f, s);
        return;
    }
    // The drop comes to rest 14 s above the ground.
    const float rest = kGround - 14.0f * s;
    if (w.pos[0].y < rest) {
        StepSlot(0);
        // Velocity starts at 1 and grows by 1 each call, so the fall speeds up. The clamp stops it
        // exactly at rest.
        w.vel[0].y += 1.0f;
        w.pos[0].y = std::min(w.pos[0].y, rest);
        return;
    }
    // After landing the circle shrinks by s per call, so from 32 s it is gone in 32 calls.
    w.scale[kSlotCircle] = std::max(w.scale[kSlotCircle] - s, 0.0f);
    // The splash runs for 32 calls: work_b[2] counts them and work_c[2] = work_b[2]/4 is its
    // stage, 0 to 8. Meanwhile the drop is hidden, ring slot 1 grows to s, and SE 96 plays on the
    // first call.
    if (w.work_c[2] < 8.0f) {
        w.scale[0] = w.alpha[0] = 0.0f;
        w.scale[1] = std::min(w.scale[1] + s / 16.0f, s);
        w.scale[2] = s;
        if (w.work_b[2] == 0.0f) PlaySe(96);
        w.work_b[2] += 1.0f;
        w.work_c[2] = w.work_b[2] / 4.0f;
        return;
    }
    SeOncePerCall se;
    // The sparkles start only once the splash has ended.
    for (int i = 3; i <= 6; ++i) StepSparkle217(i, se);
}

// The four rings of 218 that are drawn; slot 0 leads them unseen.
constexpr int kVineRings[] = {0, 4, 8, 12};

// Back and front pass different cells and y pivots of ibaranotsuta. Rings whose alpha is not above
// 0 are skipped, including ones faded below zero.
void DrawVineRings(int cell, float pivot_y) {
    const SkillGrWork& w = skill_gr_work;
    for (int i : kVineRings) {
        if (!(w.alpha[i] > 0.0f)) continue;
        // Each ring gets blend 17 at its own opacity.
        KitSetBlendMode(17, TruncOpacity(w.alpha[i]));
        KitDrawImagePivotF(w.pos[i].x, w.pos[i].y, 28.0f, pivot_y, w.scale[i], 0.0,
                           FxImageHandle(FxImage{0, cell, ibaranotsuta, 2}), 1, 0);
    }
}

// Two fairies use yousei at blend 18. The layer gate decides which of the two draw passes shows
// each fairy.
FxSpriteRowParams FairyRow(FxGate layer) {
    return {{0, 0, yousei, 1}, 2, FxTest::kAlpha, layer, false, false, 18, FxCellOffset::kNone};
}

}  // namespace

// ---- the starts shared by many effects ----

int StepStartActing(const EffectDolls& dolls) {
    dolls.user->pose = 1;
    skill_gr_work.frame = 0;
    skill_gr_work.phase = 2;
    return 1;
}

// Frame must be 0 on entry. With calls = 16, the 16th call moves to phase 2. With calls = 0 the
// phase never ends.
int StepWaitActing(const EffectDolls& dolls, int calls) {
    SkillGrWork& w = skill_gr_work;
    if (++w.frame == 1) dolls.user->pose = 1;
    if (w.frame == calls) {
        w.frame = 0;
        w.phase = 2;
    }
    return 1;
}

// ---- the scrolling backdrop (223, 224, 268) ----

namespace {
// All three copies move by the single velocity stored in kSlotTint.
void MoveBackdropCopies() {
    SkillGrWork& w = skill_gr_work;
    for (int k = 0; k < kRainCopies; ++k) {
        w.pos[kSlotTint + k].x += w.vel[kSlotTint].x;
        w.pos[kSlotTint + k].y += w.vel[kSlotTint].y;
    }
}
}  // namespace

// There is no phase 0 here, since the default only returns 1. The caller must place the copies and
// set phase 1 itself, as CurtainUpdate does.
int ScrollingBackdropUpdate(int side, int start_se) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 1:
        // The post-increment makes the start sound and pose happen on the first call only.
        if (w.frame++ == 0) {
            PlaySe(start_se);
            d.user->pose = 1;
        }
        MoveBackdropCopies();
        // The fade-in takes 32 calls of 255/32 while the copies keep moving.
        w.alpha[kSlotTint] += kFade32;
        if (w.alpha[kSlotTint] >= 255.0f) {
            w.alpha[kSlotTint] = 255.0f;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2:
        // The hold makes 60 moves. The 61st call only switches to phase 3.
        if (w.frame < 60) {
            w.frame += 1;
            MoveBackdropCopies();
        } else {
            w.frame = 0;
            w.phase = 3;
        }
        return 1;
    case 3:
        MoveBackdropCopies();
        // The fade-out takes 32 calls and still moves the copies. The user's pose resets only when
        // it ends.
        w.alpha[kSlotTint] -= kFade32;
        if (w.alpha[kSlotTint] <= 0.0f) {
            w.alpha[kSlotTint] = 0.0f;
            d.user->pose = 0;
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// ---- 215: the leaf spiral (routine C) ----

void SkillFx215DrawFront(int side) {
    // The leaf spiral is drawn from its own image at blend 18.
    FxSpriteRow(side, {{0, 0, konohanorasenmichi, 1}, 1, FxTest::kAlpha, FxGate::kNone, true, true, 18,
                       FxCellOffset::kNone});
}
void SkillFx215Load() { QueueOwnImage(konohanorasenmichi, "konohanorasenmichi.png", {0, 0, 0, 0, 0}); }
void SkillFx215Unload() { DeleteOwnImage(konohanorasenmichi); }

// ---- 216: the forest light at the user's feet ----

int SkillFx216Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    // The light stands on the ground under d.U()'s x and starts invisible.
    case 0:
        w.pos[0] = {d.U().x, kGround};
        w.angle[0] = 0.0f;
        w.scale[0] = 4.0f;
        w.alpha[0] = 0.0f;
        PlaySe(105);
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        // It fades in over 32 calls of 255/32.
        w.alpha[0] += kFade32;
        if (w.alpha[0] >= 255.0f) {
            w.alpha[0] = 255.0f;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2:
        // It holds for 32 counted calls, and the 33rd switches to the fade-out.
        if (w.frame < 32) {
            w.frame += 1;
        } else {
            w.frame = 0;
            w.phase = 3;
        }
        return 1;
    case 3:
        w.alpha[0] -= kFade32;
        if (w.alpha[0] <= 0.0f) {
            w.alpha[0] = 0.0f;
            w.frame = 0;
            d.user->pose = 0;
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx216DrawBack(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // The alpha is truncated to an opacity. Nothing is drawn at 0.
    const int opacity = TruncOpacity(w.alpha[0]);
    if (opacity > 0) {
        KitSetBlendMode(18, opacity);
        KitDrawImagePivotScaledF(w.pos[0].x, w.pos[0].y, 60.0f, 150.0f, w.scale[0], w.scale[0], 0.0, shinrinyoku[0], 1,
                                 0);
    }
    EndEffectDraw();
}

void SkillFx216Load() { QueueOwnImage(shinrinyoku, "shinrinyoku.png", {0, 0, 0, 0, 0}); }
void SkillFx216Unload() { DeleteOwnImage(shinrinyoku); }

// ---- 217: the drop, its splash and the sparkles ----

int SkillFx217Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    if (w.phase == 0) {
        const Vec2 u = d.U();
        // The drop starts 32 s above d.U(), at scale 0 and fully opaque, falling at 1 px a call.
        w.pos[0] = {u.x, u.y - 32.0f * s};
        w.scale[0] = 0.0f;
        w.alpha[0] = 255.0f;
        w.vel[0] = {0.0f, 1.0f};
        // Slot 1 is the ring left after the splash and slot 2 is the splash. Both sit on the
        // ground under the drop.
        for (int k = 1; k <= 2; ++k) {
            w.pos[k] = {u.x, kGround};
            w.scale[k] = 0.0f;
            w.alpha[k] = 255.0f;
        }
        w.work_b[2] = w.work_c[2] = 0.0f;
        for (int i = 3; i <= 6; ++i) {
            const float height = static_cast<float>(KitRandom(4) - 2) * s;
            // Sparkles 3-6 sit at x offsets -12 s, -4 s, 4 s and 12 s, each with a small random
            // height above the ground.
            w.pos[i] = {u.x - 12.0f * s + 8.0f * s * static_cast<float>(i - 3), kGround - height};
            w.scale[i] = 1.0f + 0.5f * static_cast<float>(KitRandom(8));
            w.alpha[i] = 0.0f;
            w.work_b[i] = 0.0f;
            // The start delay is a random multiple of 8 calls.
            w.work_c[i] = 8.0f * static_cast<float>(KitRandom(4));
            w.work_d[i] = w.work_f[i] = 0.0f;
        }
        w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
        w.pos[kSlotCircle] = {u.x, u.y - 32.0f * s};
        w.frame = 0;
        w.phase = 1;  // and the first opening call at once
    }
    switch (w.phase) {
    case 1:
        // The circle opens by the target's size, cut to the user's, and stands full at the end.
        StepCircleOpen(side, 16, 3.0f * d.st(), 32.0f * s);
        if (w.phase == 2) w.scale[kSlotCircle] = 32.0f * s;
        return 1;
    case 2:
        // Phase 2 is a fixed 180 calls, whatever stage the drop has reached. The 180th call only
        // switches.
        if (++w.frame == 180) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        Step217Drop(d);
        return 1;
    case 3:
        if (++w.frame == 1) d.user->pose = 0;
        w.work_c[kSlotCircle] += 1.0f;
        // The ring, normally grown to s, shrinks by s/16 per call, so it is gone in about 16
        // calls.
        w.scale[1] -= s / 16.0f;
        if (w.scale[1] <= 0.0f) {
            w.scale[1] = 0.0f;
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx217DrawBack(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // The lying circle is drawn first, then the ring from suiteki cell 9 with its 32, 39 pivot, at
    // blend 17.
    DrawCircleStep(CircleShape::kLying, FxImage{kSheetMgc5, 3}, false);
    KitSetBlendMode(17, 255);
    if (w.scale[1] > 0.0f && w.alpha[1] > 0.0f)
        KitDrawImagePivotF(w.pos[1].x, w.pos[1].y, 32.0f, 39.0f, w.scale[1], 0.0, SkillGrSheetCell(kSheetSuiteki, 9), 1, 0);
    EndEffectDraw();
}

void SkillFx217DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    // The drop and the splash use the state the dolls' drawing left: no sampling or blend call first.
    if (w.scale[0] > 0.0f && w.alpha[0] > 0.0f)
        KitDrawImagePivotF(w.pos[0].x, w.pos[0].y, 33.0f, 18.0f, w.scale[0], 0.0, SkillGrSheetCell(kSheetSuiteki, 0), 1, 0);
    // The splash shows only while its stage is below 8. Stage 0-7 picks suiteki cells 1-8; for
    // example, work_b[2] = 13 gives stage 3.25 and cell 4.
    if (w.scale[2] > 0.0f && w.alpha[2] > 0.0f && w.work_c[2] < 8.0f)
        KitDrawImagePivotF(w.pos[2].x, w.pos[2].y, 32.0f, 39.0f, w.scale[2], 0.0,
                           SkillGrSheetCell(kSheetSuiteki, 1 + TruncOpacity(w.work_c[2])), 1, 0);
    for (int i = 3; i <= 6; ++i)
        DrawSlotRotatedFloatTest(i, SkillGrSheetCell(kSheetKiran, TruncOpacity(w.work_f[i])), 18, 0.0f, 0);
    EndEffectDraw();
}

// ---- 218: rings of thorny vine ----

int SkillFx218Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    if (w.phase == 0) {
        for (int i = 0; i < 16; ++i) {
            w.pos[i] = {d.U().x, kGround};
            w.scale[i] = 0.0f;
            // Slot 0 leads unseen; slots 1-15 are opaque but start at scale 0.
            w.alpha[i] = i == 0 ? 0.0f : 255.0f;
        }
        w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
        w.pos[kSlotCircle] = {d.U().x, kGround};
        w.frame = 0;
        w.phase = 1;  // and the first opening call at once
    }
    switch (w.phase) {
    case 1:
        // The ring circle opens by 4 s per call to 48 s.
        StepCircleOpen(side, 16, 4.0f * s, 48.0f * s);
        return 1;
    case 2: {
        const int f = ++w.frame;
        if (f < 60) {
            if (f == 1) PlaySe(106);
            w.work_c[kSlotCircle] += 1.0f;
            if (f < 32) {
                // Each ring holds slot 0 as it was a few calls before.
                for (int i = 15; i >= 1; --i) {
                    w.pos[i] = w.pos[i - 1];
                    w.scale[i] = w.scale[i - 1];
                }
                // On calls 1-16 the lead grows by s/16 to s. On calls 17-31 it rises 4 s per call,
                // and the rings follow it up.
                if (f < 17) {
                    w.scale[0] = std::min(w.scale[0] + s / 16.0f, s);
                } else {
                    w.pos[0].y -= 4.0f * s;
                }
            }
            return 1;
        }
        w.frame = 0;
        w.phase = 3;
        // The 60th call runs the first closing step at once.
        [[fallthrough]];
    }
    case 3:
        if (++w.frame == 1) d.user->pose = 0;
        // Slots 0-14 lose 255/16 per call with no clamp. The circle closes from 48 s at 4 s per
        // call, so closing lasts 12 calls.
        for (int i = 0; i < 15; ++i) w.alpha[i] -= kFade16;
        w.work_c[kSlotCircle] += 1.0f;
        w.scale[kSlotCircle] -= 4.0f * s;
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

void SkillFx218DrawBack(int) {
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kLying, FxImage{kSheetMgc5, 3}, false);
    // The back pass draws ibaranotsuta cell 1 pivoted at y 13, and the front pass cell 0 at y 1.
    DrawVineRings(1, 13.0f);
    EndEffectDraw();
}

void SkillFx218DrawFront(int) {
    BeginEffectDraw();
    DrawVineRings(0, 1.0f);
    EndEffectDraw();
}

void SkillFx218Load() { QueueOwnImage(ibaranotsuta, "ibaranotsuta.png", {2, 2, 1, 55, 14}); }
void SkillFx218Unload() { DeleteOwnImage(ibaranotsuta); }

// ---- 219: diamonds fall on the target ----

int FallingShapesUpdate(int side, float angle, float scale, bool fade_ends_at_zero) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 t = d.T();
        for (int i = 0; i < 3; ++i) {
            // The three shapes start 128 px above the screen, 16 × d.st() apart across d.T()'s x,
            // in the order d.dir gives.
            w.pos[i] = {t.x + d.dir * 16.0f * d.st() * static_cast<float>(i - 1), -128.0f};
            w.vel[i] = {0.0f, 16.0f};
            w.angle[i] = angle;
            w.scale[i] = scale;
            w.alpha[i] = 0.0f;
            // Delays are 0, 10 and 20 calls. work_c is the landed flag.
            w.work_b[i] = 10.0f * static_cast<float>(i);
            w.work_c[i] = w.work_d[i] = w.work_f[i] = 0.0f;
        }
        w.scale[kSlotCircle] = w.work_c[kSlotCircle] = w.alpha[kSlotCircle] = 0.0f;
        w.pos[kSlotCircle] = {t.x, kGround};
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        // Phase 1 only sets the pose and moves to phase 2 in one call.
        return StepStartActing(d);
    case 2: {
        if (w.frame >= 60) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        const float f = static_cast<float>(w.frame);
        for (int i = 0; i < 3; ++i) {
            if (w.work_b[i] > f) continue;
            // A shape appears on its start frame with SE 113, shared once per call through se.
            if (TruncOpacity(w.work_b[i]) == w.frame) {
                w.alpha[i] = 255.0f;
                se.Play(113);
            }
            if (w.work_c[i] == 0.0f) {
                w.pos[i].y += w.vel[i].y;
                // A shape needs 39 moves of 16 px to pass the ground (-128 + 16 × 39 = 496). The
                // last one starts on frame 20 and has 40 frames left, so it lands within the 60.
                if (w.pos[i].y > kGround) w.work_c[i] = 1.0f;
            }
        }
        w.frame += 1;
        return 1;
    }
    case 3: {
        const int f = w.frame;
        if (f < 16) {
            // The landing sound and full circle opacity come on the first call.
            if (f == 0) {
                PlaySe(88);
                w.alpha[kSlotCircle] = 255.0f;
            }
            for (int i = 0; i < 3; ++i) w.alpha[i] = FadeDown(w.alpha[i], kFade16);
            w.work_c[kSlotCircle] += 1.0f;
            // The circle grows by 4 × d.st() per call to 48 × d.st(), which takes 12 calls, while
            // the shapes fade over 16.
            w.scale[kSlotCircle] = std::min(w.scale[kSlotCircle] + 4.0f * d.st(), 48.0f * d.st());
        } else if (f < 48) {
            w.work_c[kSlotCircle] += 1.0f;
        }
        w.frame += 1;
        // The fade starts in the same call that brings frame to 48. The circle loses 8.5 per call,
        // and 30 × 8.5 = 255, so it reaches exactly 0 on the 30th call.
        if (w.frame >= 48) {
            w.work_c[kSlotCircle] += 1.0f;
            w.alpha[kSlotCircle] -= 8.5f;
            const float a = w.alpha[kSlotCircle];
            // With fade_ends_at_zero false, the effect ends only once alpha is below 0, which
            // needs one more call.
            if (a < 0.0f || (fade_ends_at_zero && a <= 0.0f)) {
                w.alpha[kSlotCircle] = 0.0f;
                d.user->pose = 0;
                w.frame = 0;
                w.phase = 4;
            }
        }
        return 1;
    }
    case 4:
        return 0;
    default:
        return 1;
    }
}

// The circle's fade ends below 0, on its 31st call.
int SkillFx219Update(int side) { return FallingShapesUpdate(side, kPiF / 4.0f, 4.0f, false); }

// ---- 220: the beam of light on the user ----

int SkillFx220Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    if (w.phase == 0) {
        // The beam's point is 256 s above d.U() and starts at scale 0.
        w.pos[0] = {d.U().x, d.U().y - 256.0f * s};
        w.scale[0] = 0.0f;
        w.frame = 0;
        w.phase = 1;  // and the first waiting call at once
    }
    switch (w.phase) {
    case 1:
        // This waits 16 calls with the user in pose 1. Phase 3 is never used; phase 2 goes
        // straight to 4.
        return StepWaitActing(d, 16);
    case 2: {
        const int f = ++w.frame;
        if (f >= 120) {
            w.phase = 4;
            d.user->pose = 0;
            return 1;
        }
        // On calls 1-31 the scale grows by s/30, reaching s by about the 30th call.
        if (f < 32) {
            if (f == 1) PlaySe(105);
            w.scale[0] = std::min(w.scale[0] + s / 30.0f, s);
        } else if (f > 88) {
            w.scale[0] -= s / 30.0f;
            // Once shrinking passes 0, setting frame to 120 makes the next call end the effect
            // before the 120-call limit.
            if (w.scale[0] < 0.0f) {
                w.scale[0] = 0.0f;
                w.frame = 120;
            }
        }
        return 1;
    }
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx220DrawBack(int) {
    BeginEffectDraw();
    DrawSpotlightPool();
    EndEffectDraw();
}

// ---- 221: petals circle the field ----

void SetUpCirclingPetals(int side) {
    SkillGrWork& w = skill_gr_work;
    // Side 0 starts at angle π, on the left end of an ellipse 256 by 64 around (480, 426), so at
    // (224, 426). Other sides start at (736, 426).
    const float start = side == 0 ? kPiF : 0.0f;
    for (int i = 0; i < 16; ++i) {
        w.work_b[i] = w.work_c[i] = w.work_d[i] = w.work_f[i] = w.alpha[i] = w.angle[i] = 0.0f;
        w.scale[i] = 4.0f;
        w.work_a[i] = start;
        w.pos[i] = {static_cast<float>(480.0 + 256.0 * std::cos(start)), static_cast<float>(426.0 + 64.0 * std::sin(start))};
        w.aux[i] = w.pos[i];
        // The orbit centre in aux rises 4 px per call. Each petal waits 10 i calls in work_e.
        w.vel[i] = {0.0f, -4.0f};
        w.work_e[i] = 10.0f * static_cast<float>(i);
    }
}

void StepCirclingPetals(int frame, float dir) {
    SkillGrWork& w = skill_gr_work;
    const float f = static_cast<float>(frame);
    for (int i = 0; i < 16; ++i) {
        // A petal past its delay fades in over 16 calls and cycles its cell every 4 calls.
        if (w.work_e[i] > f) continue;
        w.alpha[i] = std::min(w.alpha[i] + kFade16, 255.0f);
        w.aux[i] = {480.0f, w.aux[i].y + w.vel[i].y};
        // The centre stays at x 480 and moves only in y. Each call turns the petal by π/20, signed
        // by dir.
        StepEllipseOrbit(&w.pos[i], w.aux[i], 256.0f, 64.0f, &w.work_a[i], &w.work_b[i], dir * kPiF / 20.0f);
        StepCellTick(&w.work_d[i], &w.work_f[i], 4, 3, true);
    }
}

int SkillFx221Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        SetUpCirclingPetals(side);
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        if (++w.frame == 1) d.user->pose = 1;
        // The tint gains 2 per call to 64, which takes 32 calls, and SE 149 plays on reaching it.
        w.alpha[kSlotTint] += 2.0f;
        if (w.alpha[kSlotTint] >= 64.0f) {
            PlaySe(149);
            w.alpha[kSlotTint] = 64.0f;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2: {
        if (w.frame >= 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        StepCirclingPetals(w.frame, d.dir);
        w.frame += 1;
        return 1;
    }
    case 3:
        if (w.frame < 16) {
            // The tint's 64 falls by 4 per call, so it and the petals reach 0 together within the
            // 16 calls.
            w.alpha[kSlotTint] = FadeDown(w.alpha[kSlotTint], 4.0f);
            for (int i = 0; i < 16; ++i) w.alpha[i] = FadeDown(w.alpha[i], kFade16);
            w.frame += 1;
            return 1;
        }
        d.user->pose = 0;
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        for (int i = 0; i < 16; ++i) w.alpha[i] = 0.0f;
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx221DrawBack(int side) {
    BeginEffectDraw();
    DrawScreenTint(255, 135, 170, 17, skill_gr_work.alpha[kSlotTint]);
    // These are the same 16 petals as in 209, drawn from hanabira row 0 instead of row 3.
    DrawSpriteRow(side, {{kSheetHanabira, 0}, 16, FxTest::kAlpha, FxGate::kWorkBIs1, false, false, 17,
                         FxCellOffset::kWorkF});
    EndEffectDraw();
}

// ---- 222: two fairies circle the user ----

int SkillFx222Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    if (w.phase == 0) {
        for (int k = 0; k < 2; ++k) {
            // Fairy 0 starts at angle 0 and fairy 1 at -d.dir × π, on the opposite side of the
            // ellipse.
            w.work_a[k] = kPiF * -d.dir * static_cast<float>(k);
            const Vec2 u = d.U();
            // The orbit is 32 s wide and 8 s tall around d.U().
            w.pos[k] = {static_cast<float>(u.x + 32.0f * s * std::cos(w.work_a[k])),
                        static_cast<float>(u.y + 8.0f * s * std::sin(w.work_a[k]))};
            w.angle[k] = 0.0f;
            w.scale[k] = 4.0f;
            w.work_b[k] = w.alpha[k] = w.work_c[k] = 0.0f;
        }
        w.frame = 0;
        w.phase = 1;  // and the first fading-in call at once
    }
    switch (w.phase) {
    case 1:
        // The user's pose is reset to 1 on each of the 16 fade-in calls. The 17th call plays SE
        // 103 and starts the orbit.
        if (w.frame < 16) {
            d.user->pose = 1;
            for (int k = 0; k < 2; ++k) w.alpha[k] = std::min(w.alpha[k] + kFade16, 255.0f);
            w.frame += 1;
            return 1;
        }
        PlaySe(103);
        w.frame = 0;
        w.phase = 2;
        return 1;
    case 2:
        // The frame is incremented first, so the fairies make 89 orbit steps before the 90th call
        // switches.
        if (++w.frame == 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        for (int k = 0; k < 2; ++k)
            StepEllipseOrbit(&w.pos[k], d.U(), 32.0f * s, 8.0f * s, &w.work_a[k], &w.work_b[k], d.dir * kPiF / 20.0f);
        return 1;
    case 3:
        if (w.frame < 16) {
            for (int k = 0; k < 2; ++k) w.alpha[k] = FadeDown(w.alpha[k], kFade16);
            w.frame += 1;
            return 1;
        }
        w.frame = 0;
        w.alpha[0] = w.alpha[1] = 0.0f;
        w.phase = 4;
        d.user->pose = 0;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// The same two fairies are drawn in both passes, and the gate splits them by work_b.
void SkillFx222DrawBack(int side) { FxSpriteRow(side, FairyRow(FxGate::kWorkBIs1)); }
void SkillFx222DrawFront(int side) { FxSpriteRow(side, FairyRow(FxGate::kWorkBIs0)); }
void SkillFx222Load() { QueueOwnImage(yousei, "yousei.png", {0, 0, 0, 0, 0}); }
void SkillFx222Unload() { DeleteOwnImage(yousei); }

// ---- 223 and 224: curtains of rain and of wind ----

namespace {
// The curtain moves by v a call, its copies stacked 576 px apart against the motion.
int CurtainUpdate(int side, float v) {
    SkillGrWork& w = skill_gr_work;
    // Only phase 0 is handled here. Every later phase goes to the shared backdrop update with SE
    // 103.
    if (w.phase != 0) return ScrollingBackdropUpdate(side, 103);
    const float x = EffectDolls(side).U().x;
    const float away = v > 0.0f ? -kRainStack : kRainStack;
    // With v = 8 the copies sit at y 278, -298 and -874. With v = -8 they sit at 278, 854 and
    // 1430, so the stack trails the motion.
    for (int k = 0; k < kRainCopies; ++k) w.pos[kSlotTint + k] = {x, 278.0f + away * static_cast<float>(k)};
    w.vel[kSlotTint] = {0.0f, v};
    w.scale[kSlotTint] = 4.0f;
    w.alpha[kSlotTint] = 0.0f;
    w.frame = 0;
    w.phase = 1;
    return 1;
}
}  // namespace

// 223 moves down 8 px per call and 224 up 8 px per call.
int SkillFx223Update(int side) { return CurtainUpdate(side, 8.0f); }
int SkillFx224Update(int side) { return CurtainUpdate(side, -8.0f); }
void SkillFx223DrawBack(int side) { FxBackdropCopies(side, FxImage{0, 0, iyashinoame, 1}, kRainCopies, 18, false); }
void SkillFx224DrawBack(int side) { FxBackdropCopies(side, FxImage{0, 0, shinpinokaze, 1}, kRainCopies, 18, false); }
void SkillFx223Load() { QueueOwnImage(iyashinoame, "iyashinoame.png", {0, 0, 0, 0, 0}); }
void SkillFx223Unload() { DeleteOwnImage(iyashinoame); }
void SkillFx224Load() { QueueOwnImage(shinpinokaze, "shinpinokaze.png", {0, 0, 0, 0, 0}); }
void SkillFx224Unload() { DeleteOwnImage(shinpinokaze); }

// ---- registration ----

namespace {
// This is 215-224's row table. 219 and 220 borrow front draws defined outside this set.
constexpr SkillGrRow kRows[] = {
    {215, SkillFx215Update, nullptr, SkillFx215DrawFront, SkillFx215Load, SkillFx215Unload},
    {216, SkillFx216Update, SkillFx216DrawBack, nullptr, SkillFx216Load, SkillFx216Unload},
    {217, SkillFx217Update, SkillFx217DrawBack, SkillFx217DrawFront, nullptr, nullptr},
    {218, SkillFx218Update, SkillFx218DrawBack, SkillFx218DrawFront, SkillFx218Load, SkillFx218Unload},
    {219, SkillFx219Update, SkillFx219DrawBack, FxSpriteListDrawFront219, nullptr, nullptr},
    {220, SkillFx220Update, SkillFx220DrawBack, SkillFx43DrawFront, nullptr, nullptr},
    {221, SkillFx221Update, SkillFx221DrawBack, SkillFx221DrawFront, nullptr, nullptr},
    {222, SkillFx222Update, SkillFx222DrawBack, SkillFx222DrawFront, SkillFx222Load, SkillFx222Unload},
    {223, SkillFx223Update, SkillFx223DrawBack, nullptr, SkillFx223Load, SkillFx223Unload},
    {224, SkillFx224Update, SkillFx224DrawBack, nullptr, SkillFx224Load, SkillFx224Unload},
};
}  // namespace

std::span<const SkillGrRow> NatureEffects215To224() { return kRows; }

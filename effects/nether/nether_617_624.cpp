// The nether skills 617-624 (see nether_617_624.h): their updates, own images and front layers.
#include "effects/nether/nether_617_624.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/fx_card_volley.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_placing.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "kit/gfx.h"

namespace {

// The cell that the nether skills take from the shared circle, orb and fireball sheets through
// SkillGrSheetCell.
constexpr int kNetherCell = 10;
// The ground line's y. 621's balls are clamped to it when they land, and 624's stones rest at set
// heights above it.
constexpr float kGround = 490.0f;

// 617's load fills this one handle and its unload frees it. 617's back layer passes it to
// FxBackdropCopies as a one-entry list.
int funotyousyou_handle[1] = {0};
// Three stone cells, filled by 624's load and freed by its unload. The front layer draws stone i
// with cell 2 - i.
int tsumiiwa_cells[3] = {};

// A flame's three-cell loop: four calls a cell.
void LoopFlame(float* tick, float* cell) { StepCellTick(tick, cell, 4, 3, true); }

}  // namespace

// 620 and 622 share this wrapper, so both draw their rows with the same settings and differ only
// in images and slot count.
void FxCircleWispsDraw(int side, const FxImage& circle, const FxImage& wisp, int slots) {
    FxCircleUnderRow(side, circle, {wisp, slots, FxTest::kAlpha, FxGate::kNone, true, false, 18, FxCellOffset::kWorkF});
}

// ---- 617: an omen over the battle ----

int SkillFx617Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    // Every update here returns 1 while the skill runs and 0 once phase 4 is reached. Unknown
    // phases keep it alive.
    switch (w.phase) {
    case 0:
        w.pos[kSlotTint] = {480.0f, 278.0f};
        w.scale[kSlotTint] = 4.0f;
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        // The test reads frame before incrementing it, so the sound and the pose fire only on the
        // first call of phase 1.
        if (w.frame++ == 0) {
            PlaySe(157);
            d.user->pose = 1;
        }
        // 255/32 is 7.96875, which is exact in a float, so 32 calls reach exactly 255 and the
        // clamp only guards the compare.
        w.alpha[kSlotTint] += 255.0f / 32.0f;
        if (w.alpha[kSlotTint] >= 255.0f) {
            w.alpha[kSlotTint] = 255.0f;
            d.target->pose = 2;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2:
        // The compare happens before the increment, so the hold lasts 61 calls (frame 0 to 60)
        // before the fade starts.
        if (w.frame++ == 60) {
            w.frame = 0;
            w.phase = 3;
        }
        return 1;
    case 3:
        // Fades over about 60 calls. The clamp then catches the float remainder before the user's
        // pose is reset.
        w.alpha[kSlotTint] -= 255.0f / 60.0f;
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

// 501's backdrop picture with the omen, drawn opaque.
void SkillFx617DrawBack(int side) { FxBackdropCopies(side, {0, 0, funotyousyou_handle, 1}, 1, 17, false, false); }

void SkillFx617Load() { QueueOwnImage(funotyousyou_handle, "funotyousyou.png", {0, 0, 0, 0, 0}); }
void SkillFx617Unload() { DeleteOwnImage(funotyousyou_handle); }

// ---- 618: a flame creeping into the target from behind ----

int SkillFx618Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 t = d.T();
        // The flame starts st() * 32 px from the target along dir, and aux[0] keeps the target
        // point.
        w.pos[0] = {t.x + 32.0f * d.st() * d.dir, t.y};
        w.aux[0] = t;
        // The speed is the gap divided by 60, matching phase 2's 60 stepping calls. For example,
        // st() = 2 gives a 64 px gap and 64/60 ≈ 1.07 per call.
        const float distance = std::hypot(t.x - w.pos[0].x, t.y - w.pos[0].y);
        w.vel[0] = VectorFromAngle(AimFrom(w.pos[0], t), distance / 60.0f);
        w.scale[0] = 4.0f;
        w.angle[0] = w.alpha[0] = w.work_e[0] = w.work_f[0] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        if (w.frame++ == 0) {
            PlaySe(71);
            d.user->pose = 1;
        }
        // work_f is the tick and work_e the cell. The front layer offsets hinotama cell 3 by
        // trunc(work_e), so the flame cycles through three cells.
        LoopFlame(&w.work_f[0], &w.work_e[0]);
        w.alpha[0] += 255.0f / 16.0f;
        // frame is already incremented here, so alpha rises 255/16 on exactly 16 calls and ends at
        // 255.
        if (w.frame == 16) {
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    case 2:
        // The exit is checked before stepping, so frames 0-59 give 60 steps, which is the number
        // the speed was set up for.
        if (w.frame == 60) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        if (w.alpha[0] > 0.0f) {
            LoopFlame(&w.work_f[0], &w.work_e[0]);
            StepSlot(0);
        }
        w.frame += 1;
        return 1;
    case 3:
        // 16 calls of 255/16 bring alpha to about 0. It is then forced to 0 so that nothing is
        // left over.
        if (w.frame == 16) {
            w.alpha[0] = 0.0f;
            d.user->pose = 0;
            w.phase = 4;
            return 1;
        }
        LoopFlame(&w.work_f[0], &w.work_e[0]);
        if (w.alpha[0] > 0.0f) w.alpha[0] -= 255.0f / 16.0f;
        d.user->pose = 0;
        w.frame += 1;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx618DrawFront(int side) {
    FxSpriteRow(side, {{kSheetHinotama, 3}, 1, FxTest::kAlpha, FxGate::kNone, false, false, 18, FxCellOffset::kWorkE});
}

// ---- 619: three flattened orbs along the target's ground line ----

int SkillFx619Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    switch (w.phase) {
    case 0: {
        // The start point is 32 * su() px ahead of the user at the target's height. All three orbs
        // share it and fly along dir at 24 per step.
        const Vec2 p{d.U().x + 32.0f * s * d.dir, d.T().y};
        for (int i = 0; i < 3; ++i) {
            w.pos[i] = p;
            w.vel[i] = {24.0f * d.dir, 0.0f};
            w.angle[i] = w.alpha[i] = w.work_c[i] = w.work_d[i] = 0.0f;
            w.scale[i] = 4.0f;
            w.work_b[i] = static_cast<float>(10 * i);
        }
        PlaceClosedCircle(p);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        // Nothing in this case moves the phase on, so StepCircleOpen leads the update into phase
        // 2.
        StepCircleOpen(side, 16, 3.0f * s, 32.0f * s);
        return 1;
    case 2: {
        if (w.frame >= 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        // The start and hit sounds of this call all go through the one SeOncePerCall.
        SeOncePerCall se;
        w.work_c[kSlotCircle] += 1.0f;
        for (int i = 0; i < 3; ++i) {
            // Orb i starts at frame 10*i (0, 10, 20). work_d marks that it has appeared, so it
            // gets full alpha and sound 89 only once.
            if (w.frame >= 10 * i) {
                // work_c is written by HitOnce. An orb keeps moving only until its hit, then fades
                // by 16 per call.
                if (w.work_c[i] == 0.0f) StepSlot(i);
                if (w.work_d[i] == 0.0f) {
                    w.work_d[i] = 1.0f;
                    w.alpha[i] = 255.0f;
                    se.Play(89);
                }
            }
            HitOnce(i, &w.work_c[i], d, se);
            if (w.work_c[i] != 0.0f) FadeToZero(&w.alpha[i], 16.0f);
        }
        // 255 is past the 90 limit, so once every slot is hidden the next call closes the circle.
        w.frame = AllSlotsHidden(3) ? 255 : w.frame + 1;
        return 1;
    }
    case 3:
        StepCircleClose(side, 3.0f * s, 0);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx619DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawMagicCircle(kSlotCircle, CircleShape::kStanding, SkillGrSheetCell(kSheetMgc6, kNetherCell), 18, 255);
    const int orb = SkillGrSheetCell(kSheetOodama, kNetherCell);
    for (int i = 0; i < 3; ++i) {
        const int a = TruncOpacity(w.alpha[i]);
        if (a <= 0) continue;
        KitSetBlendMode(18, a);
        // The vertical scale is half the horizontal one, which flattens the orb. For example,
        // scale 4 draws 4× wide and 2× tall about the pivot (17, 17).
        KitDrawImagePivotScaledF(w.pos[i].x, w.pos[i].y, 17.0f, 17.0f, w.scale[i], w.scale[i] * 0.5, 0.0, orb, 1, 0);
    }
    EndEffectDraw();
}

// ---- 620: three parallel fireballs ----

int SkillFx620Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    switch (w.phase) {
    case 0: {
        const Vec2 p = FrontOfUser(d);
        const float a = AimFrom(p, d.T());
        for (int i = 0; i < 3; ++i) {
            // i - 1 gives offsets of -16s, 0 and +16s, so the three balls start stacked
            // vertically. They share one aim angle and speed 24, so they fly parallel.
            w.pos[i] = {p.x, p.y + 16.0f * s * static_cast<float>(i - 1)};
            w.vel[i] = VectorFromAngle(a, 24.0f);
            w.angle[i] = w.alpha[i] = w.work_c[i] = w.work_d[i] = w.work_f[i] = 0.0f;
            w.scale[i] = 2.0f;
            w.work_b[i] = 1.0f;
        }
        PlaceClosedCircle(p);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 2: {
        // The increment comes first, so the first call has n = 1, which shows the balls and plays
        // sound 71. n = 90 ends the phase after 89 steps.
        const int n = ++w.frame;
        if (n == 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        w.work_c[kSlotCircle] += 1.0f;
        for (int i = 0; i < 3; ++i) {
            // Unlike 619 and 622, 620's balls keep stepping after HitOnce has marked their hit.
            StepSlot(i);
            // Here work_d is the tick and work_f the cell. This matches FxCircleWispsDraw, which
            // moves its image on by trunc(work_f).
            LoopFlame(&w.work_d[i], &w.work_f[i]);
            if (n == 1) {
                w.alpha[i] = 255.0f;
                se.Play(71);
            }
            HitOnce(i, &w.work_c[i], d, se);
        }
        return 1;
    }
    default:  // the circle opening and closing in front of the user
        return StepFrontCircleStages(side);
    }
}

void SkillFx620DrawFront(int side) {
    FxCircleWispsDraw(side, {kSheetMgc6, kNetherCell}, {kSheetHinotama, 12}, 3);
}

// ---- 621: three fireballs bouncing along the ground ----

int SkillFx621Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    const Vec2 u = d.U(), t = d.T();
    switch (w.phase) {
    case 0: {
        for (int i = 0; i < 3; ++i) {
            w.pos[i] = {u.x + 32.0f * s * d.dir, u.y};
            // vx covers the gap to the target in 64 steps. vy is the drop to the ground over 32
            // steps, less 16 to lift the throw. For example, u.y = 400 gives 90/32 - 16 =
            // -13.1875.
            w.vel[i] = {(t.x - w.pos[i].x) / 64.0f, (kGround - w.pos[i].y) / 32.0f - 16.0f};
            w.scale[i] = 4.0f;
            w.alpha[i] = w.work_c[i] = w.work_d[i] = 0.0f;
            w.work_b[i] = static_cast<float>(16 * i + 1);
        }
        PlaceClosedCircle(FrontOfUser(d));
        w.frame = 0;
        w.phase = 1;
        StepCircleOpen(side, 16, 3.0f * s, 32.0f * s);  // the set-up call is the opening's first
        return 1;
    }
    case 1:
        StepCircleOpen(side, 16, 3.0f * s, 32.0f * s);
        return 1;
    case 2: {
        const int n = ++w.frame;
        if (n >= 180) {
            w.frame = 0;
            w.phase = 3;
            StepCircleClose(side, 3.0f * s, 3);
            return 1;
        }
        SeOncePerCall se;
        w.work_c[kSlotCircle] += 1.0f;
        bool on_screen = false;
        for (int i = 0; i < 3; ++i) {
            if (static_cast<float>(n) >= w.work_b[i]) {
                if (static_cast<float>(n) == w.work_b[i]) {
                    w.alpha[i] = 255.0f;
                    se.Play(101);
                }
                StepSlot(i);
                // Gravity adds 1 per step. work_d counts the steps and sets the drawn flicker.
                w.vel[i].y += 1.0f;
                w.work_d[i] += 1.0f;
            }
            // A landing clamps the ball to the ground and relaunches it toward the target's y. For
            // example, t.y = 426 gives (426 - 490)/32 - 16 = -18.
            if (w.pos[i].y > kGround) {
                w.pos[i].y = kGround;
                if (w.work_c[i] == 0.0f) w.vel[i].x = (t.x - w.pos[i].x) / 32.0f;  // a ball that hit keeps its speed
                w.vel[i].y = (t.y - kGround) / 32.0f - 16.0f;
            }
            HitOnce(i, &w.work_c[i], d, se);
            on_screen = on_screen || !IsTrailingPointOffScreen(i, 4);
        }
        if (!on_screen) w.frame = 180;
        return 1;
    }
    case 3:
        StepCircleClose(side, 3.0f * s, 3);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx621DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawMagicCircle(kSlotCircle, CircleShape::kStanding, SkillGrSheetCell(kSheetMgc5, kNetherCell), 18, 255);
    for (int i = 0; i < 3; ++i) {
        const int a = TruncOpacity(w.alpha[i]);
        if (a <= 0) continue;
        KitSetBlendMode(18, a);
        // Each cell shows for two steps in a 12, 13, 14 loop. For example, work_d = 5 gives 2,
        // which is cell 14.
        const int flicker = (static_cast<int>(w.work_d[i]) / 2) % 3;
        KitDrawImagePivotF(w.pos[i].x, w.pos[i].y, 16.0f, 42.0f, w.scale[i], 0.0,
                           SkillGrSheetCell(kSheetHinotama, 12 + flicker), 1, 0);
    }
    EndEffectDraw();
}

// ---- 622: a fan of three fireballs ----

int SkillFx622Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 p = FrontOfUser(d);
        const float a = AimFrom(p, d.T());
        for (int i = 0; i < 3; ++i) {
            w.pos[i] = p;
            // The fan puts the side balls dir * pi/20 (9°) either side of the aim, all at speed
            // 32.
            w.vel[i] = VectorFromAngle(static_cast<float>(a + d.dir * (i - 1) * kPi / 20), 32.0f);
            w.angle[i] = w.alpha[i] = w.work_b[i] = w.work_c[i] = w.work_d[i] = w.work_f[i] = 0.0f;
            w.scale[i] = 4.0f;
        }
        PlaceClosedCircle(p);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 2: {
        // The limit is checked before the increment, so frame 0 is the call that lights all three
        // balls with one sound 89.
        if (w.frame >= 60) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        w.work_c[kSlotCircle] += 1.0f;
        for (int i = 0; i < 3; ++i) {
            if (w.frame == 0) {
                w.alpha[i] = 255.0f;
                se.Play(89);
            }
            if (w.work_c[i] == 0.0f) StepSlot(i);
            LoopFlame(&w.work_d[i], &w.work_f[i]);
            HitOnce(i, &w.work_c[i], d, se);
            if (w.work_c[i] != 0.0f) FadeToZero(&w.alpha[i], 16.0f);
        }
        w.frame = AllSlotsHidden(3) ? 255 : w.frame + 1;
        return 1;
    }
    default:  // the circle opening and closing in front of the user
        return StepFrontCircleStages(side);
    }
}

void SkillFx622DrawFront(int side) {
    FxCircleWispsDraw(side, {kSheetMgc6, kNetherCell}, {kSheetHinotama, 3}, 3);
}

// ---- 624: three stones stacking up in front of the user ----

int SkillFx624Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const float x = d.U().x + 32.0f * d.su() * d.dir;
        for (int i = 0; i < 3; ++i) {
            w.scale[i] = 4.0f;
            // The stones start above the screen's top edge at -18 * scale (-72) on a column 32 *
            // su() px ahead of the user.
            w.pos[i] = {x, -18.0f * w.scale[i]};
            w.vel[i] = {0.0f, 0.0f};
            w.angle[i] = w.work_d[i] = 0.0f;
            w.alpha[i] = 255.0f;
            // work_b staggers the drops to frames 0, 10 and 20. work_c lifts each rest height by
            // 24 px per stone (0, 24, 48), so the stones stack.
            w.work_b[i] = static_cast<float>(10 * i);
            w.work_c[i] = 6.0f * w.scale[i] * static_cast<float>(i);
        }
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 2;
        return 1;
    case 2: {
        if (w.frame == 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        for (int i = 0; i < 3; ++i) {
            // A stone waits until its start frame and plays sound 113 on it. Once work_d marks it
            // as landed, it stops moving.
            if (static_cast<float>(w.frame) < w.work_b[i]) continue;
            if (static_cast<float>(w.frame) == w.work_b[i]) se.Play(113);
            if (w.work_d[i] != 0.0f) continue;
            w.vel[i].y += 1.0f;
            w.pos[i].y += w.vel[i].y;
            // The rest heights are 490, 466 and 442. Falling past its height snaps the stone onto
            // it and sets work_d.
            const float rest = kGround - w.work_c[i];
            if (w.pos[i].y > rest) {
                w.pos[i].y = rest;
                w.work_d[i] = 1.0f;
            }
        }
        w.frame += 1;
        return 1;
    }
    case 3:
        if (w.frame == 30) {
            d.user->pose = 0;
            w.frame = 0;
            w.phase = 4;
            return 1;
        }
        // 30 calls of 8.5 take 255 down to 0 exactly, just as the phase ends.
        for (int i = 0; i < 3; ++i) FadeToZero(&w.alpha[i], 8.5f);
        w.frame += 1;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx624DrawFront(int side) {
    BeginEffectDraw();
    // Stone 0, the lowest, takes the sheet's last cell. Side 1 mirrors all three.
    for (int i = 0; i < 3; ++i) DrawSlotRotated(i, tsumiiwa_cells[2 - i], 17, 0.0f, side == 1 ? 1 : 0);
    EndEffectDraw();
}

// The three cell handles filled here are the ones the front layer indexes with 2 - i.
void SkillFx624Load() { QueueOwnImage(tsumiiwa_cells, "tsumiiwa.png", {3, 1, 3, 34, 16}); }
void SkillFx624Unload() { DeleteOwnImage(tsumiiwa_cells); }

namespace {
// Each row gives the skill number, update, back layer, front layer, load and unload. Unused layers
// and loaders are null. 623 uses the shared card volley.
constexpr SkillGrRow kRows[] = {
    {617, SkillFx617Update, SkillFx617DrawBack, nullptr, SkillFx617Load, SkillFx617Unload},
    {618, SkillFx618Update, nullptr, SkillFx618DrawFront, nullptr, nullptr},
    {619, SkillFx619Update, nullptr, SkillFx619DrawFront, nullptr, nullptr},
    {620, SkillFx620Update, nullptr, SkillFx620DrawFront, nullptr, nullptr},
    {621, SkillFx621Update, nullptr, SkillFx621DrawFront, nullptr, nullptr},
    {622, SkillFx622Update, nullptr, SkillFx622DrawFront, nullptr, nullptr},
    {623, FxCardVolleyUpdate623, nullptr, FxSpriteListDrawFront623, nullptr, nullptr},
    {624, SkillFx624Update, nullptr, SkillFx624DrawFront, SkillFx624Load, SkillFx624Unload},
};
}  // namespace

// The registry reads the rows through this span, and the span points at the static table.
std::span<const SkillGrRow> NetherEffects617To624() { return kRows; }

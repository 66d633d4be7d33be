// The thunder skills 401-409 (see thunder_401_409.h): their updates, own images and front layers.
#include "effects/thunder/thunder_401_409.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_javelin.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "kit/gfx.h"
#include "kit/system.h"

// Filled by SkillFx408Load and cleared by SkillFx408Unload; it has external linkage so skill 414's
// layer can read it, and it holds 0 until 408's load has run.
int kyouryokujiba_cells[3] = {0, 0, 0};

namespace {

constexpr int kThunderCell = 7;  // the thunder cell of the element sheets
// The work slot of the charge sprite and of 409's orb, kept well above the spark slots of 405, the
// highest of which is SparkSlot(4, 3) = 24.
constexpr int kCharge = 100;

// Per-image cell handles, all 0 until the owning skill's Load fills them; each draw reads them
// through OwnCell.
int rakurai_dai_cells[3] = {0, 0, 0};
int toujoukaminari_cells[4] = {0, 0, 0, 0};
int sparkjavelin_cells[4] = {0, 0, 0, 0};
int godcry_cells[3] = {0, 0, 0};
int thunderforce_cells[3] = {0, 0, 0};

// A cell animation: each cell shows for 4 calls, then the next; after the last, cell 0 again.
void AnimateCell(float* tick, float* cell, int cells) { StepCellTick(tick, cell, 4, cells, true); }

// The cell index is kept as a float and truncated here. An index outside 0..count-1 gives handle 0
// instead of reading past the array: for example, cell 3.0 with count 3 gives 0. Because
// truncation goes toward zero, -0.5 still reads cells[0].
int OwnCell(const int* cells, int count, float cell) {
    const int c = static_cast<int>(cell);
    return c >= 0 && c < count ? cells[c] : 0;
}

float Radians(int degrees) { return static_cast<float>(degrees * kPi / 180.0); }

}  // namespace

// ---- 401: a long bolt dropped on the target ----

int SkillFx401Update(int side) {
    // Every update shares skill_gr_work: the phase selects the step, and the frame counts calls
    // within it. The update returns 1 while the effect runs and 0 once phase 4 is reached, while
    // any unknown phase returns 1 and does nothing.
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    SeOncePerCall se;
    switch (w.phase) {
    case 0:
        PlaySe(76);
        d.user->pose = 1;
        for (int i = 0; i < 4; ++i) {
            // The four slots stack straight above the target at y = -160, -480, -800 and -1120,
            // all falling at the same speed, so the column stays joined.
            w.pos[i] = {d.T().x, -160.0f - 320.0f * static_cast<float>(i)};
            w.vel[i] = {0.0f, 32.0f};
            w.scale[i] = 4.0f;
            w.alpha[i] = 255.0f;
            // work_d holds the rakurai_dai cell that the front layer draws: cell 0 for the lowest
            // slot and cell 1 for the three above it.
            w.work_d[i] = i == 0 ? 0.0f : 1.0f;  // the tip, then the column
        }
        // The charge sits at the user's x but at a fixed y of 490, not at the user's own y.
        w.pos[kCharge] = {d.U().x, 490.0f};
        w.scale[kCharge] = 4.0f;
        w.alpha[kCharge] = 255.0f;
        // work_a is the tick counter and work_d the cell that AnimateCell advances for the charge.
        w.work_a[kCharge] = w.work_d[kCharge] = 0.0f;
        // The tint level starts at 0. Phase 1 raises it by 4 a call up to a cap of 64, which it
        // reaches after 16 of phase 1's 32 calls and then holds.
        w.alpha[kSlotTint] = 0.0f;
        // This is the single hit flag that HitOnce shares across all four slots in phase 2, so the
        // target is struck at most once.
        w.work_c[0] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        // The frame is tested before it is incremented, so frames 0-31 animate and the 33rd call
        // only hides the charge and moves on.
        if (w.frame == 32) {
            w.alpha[kCharge] = 0.0f;
            w.phase = 2;
            w.frame = 0;
            return 1;
        }
        AnimateCell(&w.work_a[kCharge], &w.work_d[kCharge], 4);
        w.alpha[kSlotTint] = std::min(w.alpha[kSlotTint] + 4.0f, 64.0f);
        w.frame += 1;
        return 1;
    case 2:
        if (w.frame == 90) {
            w.phase = 3;
            w.frame = 0;
            return 1;
        }
        // Both sounds start on the first call of phase 2, before any slot has moved.
        if (w.frame == 0) {
            PlaySe(109);
            PlaySe(72);
        }
        for (int i = 0; i < 4; ++i) {
            StepSlot(i);
            HitOnce(i, &w.work_c[0], d, se);  // one flag for the whole column
        }
        w.frame += 1;
        return 1;
    case 3:
        // Starting from the cap of 64, the tint falls by 4 a call, so this phase takes 16 calls;
        // the user's pose is reset only on the call that reaches 0.
        w.alpha[kSlotTint] -= 4.0f;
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

// The front layer draws the charge first, then the four column pieces over it. Each piece is
// skipped when TruncOpacity gives 0 or less, so after phase 1 the charge no longer draws.
void SkillFx401DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    const int charge = TruncOpacity(w.alpha[kCharge]);
    if (charge > 0) {
        KitSetBlendMode(18, charge);
        // The charge is drawn at a fixed scale of 4 around a pivot of (50, 90) in its image, using
        // whichever toujoukaminari cell AnimateCell last chose.
        KitDrawImagePivotF(w.pos[kCharge].x, w.pos[kCharge].y, 50.0f, 90.0f, 4.0, 0.0,
                           OwnCell(toujoukaminari_cells, 4, w.work_d[kCharge]), 1, 0);
    }
    for (int i = 0; i < 4; ++i) {
        const int a = TruncOpacity(w.alpha[i]);
        if (a <= 0) continue;
        KitSetBlendMode(18, a);
        // Each column piece is drawn at scale 4 around the pivot (40, 80), with the cell chosen in
        // phase 0.
        KitDrawImagePivotScaledF(w.pos[i].x, w.pos[i].y, 40.0f, 80.0f, 4.0, 4.0, 0.0,
                                 OwnCell(rakurai_dai_cells, 3, w.work_d[i]), 1, 0);
    }
    EndEffectDraw();
}

// Both images are queued together here and released together in SkillFx401Unload. Until they are
// loaded, OwnCell draws handle 0.
void SkillFx401Load() {
    QueueOwnImage(rakurai_dai_cells, "rakurai_dai.png", {3, 3, 1, 80, 80});
    QueueOwnImage(toujoukaminari_cells, "toujoukaminari.png", {4, 4, 1, 100, 100});
}
void SkillFx401Unload() {
    DeleteOwnImage(rakurai_dai_cells);
    DeleteOwnImage(toujoukaminari_cells);
}

// ---- 402: a horizontal bolt while the user recoils ----

int SkillFx402Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    SeOncePerCall se;
    const float su = d.su();
    switch (w.phase) {
    case 0: {
        PlaySe(76);
        // The user's position is read once, so all four bolts and the charge share the same
        // starting x.
        const Vec2 u = d.U();
        const float ty = d.T().y;
        for (int i = 0; i < 4; ++i) {
            // The bolts start 16*su in front of the user, at the target's height, and fly
            // horizontally at 32 a call in the side's direction.
            w.pos[i] = {u.x + 16.0f * su * d.dir, ty};
            w.vel[i] = {32.0f * d.dir, 0.0f};
            w.scale[i] = 4.0f;
            // A quarter turn against dir lays the upright bolt image on its side so that it points
            // along the flight.
            w.angle[i] = static_cast<float>(-d.dir * kPi / 2);
            w.alpha[i] = 0.0f;
            // The staggered values 0, 8, 16 and 24 are read by StepTimedVolley in phase 2, so the
            // four bolts set off 8 calls apart.
            w.work_b[i] = static_cast<float>(8 * i);
            w.work_d[i] = i == 0 ? 0.0f : 1.0f;
        }
        w.pos[kCharge] = {u.x + 32.0f * su * d.dir, ty};
        w.scale[kCharge] = 0.0f;
        w.alpha[kCharge] = 255.0f;
        w.work_a[kCharge] = w.work_d[kCharge] = 0.0f;
        // These are cleared before StepTimedVolley first reads them in phase 2.
        w.work_c[0] = w.work_f[0] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        // The charge grows by 4/30 a call for 30 calls, and this call snaps it to exactly 4,
        // because 30 float additions need not land on 4.
        if (w.frame == 30) {
            w.scale[kCharge] = 4.0f;
            d.user->pose = 1;
            w.phase = 2;
            w.frame = 0;
            return 1;
        }
        w.scale[kCharge] += 4.0f / 30.0f;
        AnimateCell(&w.work_a[kCharge], &w.work_d[kCharge], 3);
        w.frame += 1;
        return 1;
    case 2:
        if (w.frame == 90) {
            w.phase = 3;
            w.frame = 0;
            return 1;
        }
        AnimateCell(&w.work_a[kCharge], &w.work_d[kCharge], 3);
        // Each call moves the user back by su until the offset reaches -5*su; for example, with su
        // = 1 it stops at -5 after 5 calls.
        d.user->slide_x = std::max(d.user->slide_x - su, -5.0f * su);  // the recoil
        // The charge is re-placed every call so that it follows the user as the user slides back.
        w.pos[kCharge].x = d.U().x + (16.0f * su + 64.0f) * d.dir;
        StepTimedVolley(4, 72, d, se);
        w.frame += 1;
        return 1;
    case 3:
        if (w.frame == 30) {
            // Over the 30 calls before this one, the charge shrank back by 4/30 a call and the
            // slide returned by su a call to 0. This call only hides the bolts and ends.
            for (int i = 0; i < 4; ++i) w.alpha[i] = 0.0f;
            d.user->pose = 0;
            w.phase = 4;
            return 1;
        }
        w.scale[kCharge] -= 4.0f / 30.0f;
        AnimateCell(&w.work_a[kCharge], &w.work_d[kCharge], 3);
        d.user->slide_x = std::min(d.user->slide_x + su, 0.0f);
        w.frame += 1;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx402DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // The charge is drawn from the shared DenkiDai sheet, with the cell truncated from work_d. The
    // bolts are mirrored only for side 1, so that the turned image faces the way they fly.
    DrawSlotRotated(kCharge, SkillGrSheetCell(kSheetDenkiDai, static_cast<int>(w.work_d[kCharge])), 18, 0.0f, 0);
    for (int i = 0; i < 4; ++i) {
        const int a = TruncOpacity(w.alpha[i]);
        if (a <= 0) continue;
        KitSetBlendMode(18, a);
        KitDrawImagePivotF(w.pos[i].x, w.pos[i].y, 40.0f, 20.0f, w.scale[i], w.angle[i],
                           OwnCell(rakurai_dai_cells, 3, w.work_d[i]), 1, side == 1 ? 1 : 0);
    }
    EndEffectDraw();
}

// ---- 403: spark javelins ----

namespace {
// One description serves both the update and the front layer, so the two always agree on sheets,
// cells and the sparkjavelin handles that SkillFx403Load fills.
FxJavelinParams SparkJavelin() {
    return {kThunderCell, {kSheetYari, kThunderCell}, 18, {0, 0, sparkjavelin_cells, 4}, 76, true, false, true};
}
}  // namespace

// The impact sound 76 is requested even in a call that launched a spear.
int SkillFx403Update(int side) { return FxJavelinUpdate(side, SparkJavelin()); }
void FxJavelinDrawFront403(int side) { FxJavelinDrawFront(side, SparkJavelin()); }
// The javelin sprite comes from sparkjavelin_cells, which holds 0 until this load has run.
void SkillFx403Load() { QueueOwnImage(sparkjavelin_cells, "sparkjavelin.png", {4, 4, 1, 50, 52}); }
void SkillFx403Unload() { DeleteOwnImage(sparkjavelin_cells); }

// ---- 404: homing sparks ----

int SkillFx404Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        // Side 0 starts from -pi/4 and side 1 from -3*pi/4. Adding dir*i*pi/2 then spreads the
        // four sparks 90 degrees apart; for example, with dir = 1 this gives -45, 45, 135 and 225
        // degrees.
        const double b = side == 0 ? -kPi / 4 : -3 * kPi / 4;
        for (int i = 0; i < 4; ++i) {
            w.work_a[i] = static_cast<float>(b + d.dir * i * kPi / 2);  // the four diagonals
            // work_b is each spark's distance from the user, which phase 1 grows from 0.
            w.work_b[i] = 0.0f;
            w.pos[i] = d.U();
            w.aux[i] = d.T();  // aimed at where the target stands now
            w.scale[i] = 4.0f;
            w.alpha[i] = 0.0f;
            // work_d is the animation tick and work_f the sheet cell that the front layer draws.
            w.work_d[i] = w.work_f[i] = 0.0f;
        }
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1: {
        if (w.frame == 0) {
            PlaySe(76);
            d.user->pose = 1;
        }
        // The sparks are placed around the user's current position each call, so they follow the
        // user while they spread out.
        const Vec2 u = d.U();
        for (int i = 0; i < 4; ++i) {
            AnimateCell(&w.work_d[i], &w.work_f[i], 3);
            w.alpha[i] = std::min(w.alpha[i] + 4.0f, 255.0f);
            // The radius grows by 4 a call; by frame 59 it is 240 and the opacity is also 240. The
            // cap of 256 is never reached within the phase.
            w.work_b[i] = std::min(w.work_b[i] + 4.0f, 256.0f);
            w.pos[i] = {static_cast<float>(u.x + w.work_b[i] * std::cos(w.work_a[i])),
                        static_cast<float>(u.y + w.work_b[i] * std::sin(w.work_a[i]))};
        }
        // On the 60th call, each spark is aimed from where it now stands at the target position
        // stored in phase 0, at a speed of 32. Its opacity is snapped from 240 to 255.
        if (w.frame == 59) {
            for (int i = 0; i < 4; ++i) {
                w.alpha[i] = 255.0f;
                const double h = std::atan2(w.aux[i].y - w.pos[i].y, w.aux[i].x - w.pos[i].x);
                w.vel[i] = {static_cast<float>(32.0 * std::cos(h)), static_cast<float>(32.0 * std::sin(h))};
            }
            PlaySe(76);
            w.phase = 2;
            w.frame = 0;
            return 1;
        }
        w.frame += 1;
        return 1;
    }
    case 2: {
        // The phase allows 240 calls. It ends sooner when every spark has been hidden by contact
        // with the target.
        if (w.frame == 240) {
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        bool any_visible = false;
        for (int i = 0; i < 4; ++i) {
            // Hidden sparks are neither moved nor tested again, so each spark can strike at most
            // once.
            if (TruncOpacity(w.alpha[i]) <= 0) continue;
            StepSlot(i);
            if (IsNearDoll(*d.target, w.pos[i].x, w.pos[i].y, 0.0)) {
                se.Play(68);
                d.target->pose = 2;
                w.alpha[i] = 0.0f;
            }
            AnimateCell(&w.work_d[i], &w.work_f[i], 3);
            // The visibility check comes after the contact test, so a spark hidden on this call
            // already counts as gone.
            if (w.alpha[i] > 0.0f) any_visible = true;
        }
        w.frame += 1;
        if (!any_visible) w.phase = 3;
        return 1;
    }
    case 3: {
        bool any_visible = false;
        for (int i = 0; i < 4; ++i) any_visible = any_visible || w.alpha[i] > 0.0f;
        if (any_visible) {  // phase 2 ran out with sparks still flying: hide them first
            for (int i = 0; i < 4; ++i) w.alpha[i] = 0.0f;
            return 1;
        }
        // This point is reached on the call after all sparks are hidden, so phase 3 always takes
        // at least one call.
        d.user->pose = 0;
        w.phase = 4;
        return 1;
    }
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx404DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // All four slots are passed to DrawSlotRotated whatever their opacity; each spark's cell comes
    // from work_f.
    for (int i = 0; i < 4; ++i)
        DrawSlotRotated(i, SkillGrSheetCell(kSheetDenki, static_cast<int>(w.work_f[i])), 18, 0.0f, 0);
    EndEffectDraw();
}

// ---- 405: lightning columns across the target ----

namespace {
// Column k's four sparks use slots 5 + 4k to 8 + 4k: column 0 uses 5-8 and column 4 uses 21-24.
// These sit just after the column slots 0-4.
int SparkSlot(int column, int j) { return 4 * column + 5 + j; }
}  // namespace

int SkillFx405Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    if (w.phase == 0) {
        d.user->pose = 1;
        const float tx = d.T().x;
        for (int k = 0; k < 5; ++k) {
            // Five columns stand 51.2 apart, centred on the target: from tx - 102.4 to tx + 102.4.
            w.pos[k] = {tx - 102.4f + 51.2f * static_cast<float>(k), -230.0f};
            w.alpha[k] = 255.0f;
            w.scale[k] = 0.0f;
            // From the user's side of the target to the far side, 4 calls apart.
            w.work_b[k] = static_cast<float>(4 * (side == 0 ? k : 4 - k) + 1);
            w.work_c[k] = w.work_d[k] = 0.0f;
            for (int j = 0; j < 4; ++j) {
                const int s = SparkSlot(k, j);
                // Each spark starts hidden at the ground height of 490, under its column.
                w.pos[s] = {w.pos[k].x, 490.0f};
                w.scale[s] = 3.0f;
                w.alpha[s] = 0.0f;
                const float speed = static_cast<float>(KitRandom(4) + 4);
                // Negating the angle gives a y speed of 0 or less, the opposite sign of the
                // falling bolts' +32, so the sparks burst upward.
                const float heading = -Radians(KitRandom(180));
                w.vel[s] = {speed * std::cos(heading), speed * std::sin(heading)};
            }
        }
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;  // and the same call makes phase 1's first step
    } else if (w.phase == 2) {
        // The pre-increment makes n start at 1. Calls n = 1 to 119 animate, and at n = 120 the
        // code falls through to the phase 3 setup below.
        const int n = ++w.frame;
        if (n < 120) {
            BattleDoll& target = *d.target;
            target.pose = 2;
            // The factor ((n / 2) % 3) - 1 runs -1, 0, 0, 1, 1, -1, ... as n goes 1, 2, 3, ..., so
            // the target jumps by 0.5*st every 2 calls.
            target.slide_x = 0.5f * d.st() * static_cast<float>(((n / 2) % 3) - 1);  // the shake
            for (int k = 0; k < 5; ++k) {
                const int start = static_cast<int>(w.work_b[k]);
                // Each column plays its sound once, on its start call, and ages by 1 on every
                // later call; for example, a column starting at 1 has age 1 at n = 2.
                if (n == start) PlaySe(72);
                if (n > start) w.work_c[k] += 1.0f;
                const float age = w.work_c[k];
                // Ages 0-4 change nothing here; during those calls the front layer grows the
                // column by one segment per age.
                if (age < 5.0f) continue;
                if (age < 32.0f) {  // the strike
                    w.angle[k] = Radians(KitRandom(360));
                    w.work_d[k] = static_cast<float>(KitRandom(2));
                    // The impact grows by 0.4 a call and is held at 3, which it reaches after 8
                    // calls.
                    w.scale[k] = std::min(w.scale[k] + 0.4f, 3.0f);
                    continue;
                }
                w.angle[k] = Radians(KitRandom(360));  // the fade
                // From age 32 the column fades by 8 a call, reaching 0 in about 32 calls. Its
                // sparks move and stay at 255 while it is visible, then fade by 8 a call
                // themselves.
                w.alpha[k] = std::max(w.alpha[k] - 8.0f, 0.0f);
                for (int j = 0; j < 4; ++j) {
                    const int s = SparkSlot(k, j);
                    StepSlot(s);
                    w.alpha[s] = w.alpha[k] > 0.0f ? 255.0f : std::max(w.alpha[s] - 8.0f, 0.0f);
                }
            }
            return 1;
        }
        for (int k = 0; k < 5; ++k) w.alpha[k] = 0.0f;  // phase 3's first call
        d.user->pose = 0;
        w.frame = 0;
        w.phase = 3;
    }
    switch (w.phase) {
    case 1:
        // The tint rises by 4 a call; the 16th call brings it to 64 and also moves to phase 2.
        w.alpha[kSlotTint] = std::min(w.alpha[kSlotTint] + 4.0f, 64.0f);
        if (++w.frame >= 16) {
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    case 3:
        // The tint falls by 4 a call from 64, so this phase ends after 16 calls.
        w.alpha[kSlotTint] = std::max(w.alpha[kSlotTint] - 4.0f, 0.0f);
        if (w.alpha[kSlotTint] == 0.0f) w.phase = 4;  // the target keeps its last shake
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx405DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // The tint is drawn first and in this layer, unlike 401, which draws its tint on the back
    // layer.
    DrawScreenTint(255, 255, 255, 19, w.alpha[kSlotTint]);  // over the dolls
    for (int k = 0; k < 5; ++k) {
        const int age = static_cast<int>(w.work_c[k]);
        const int a = TruncOpacity(w.alpha[k]);
        if (a > 0) {
            KitSetBlendMode(18, a);
            // The column's segments flip every 4 counts of work_d plus age, and work_d also jumps
            // randomly during the strike, so the flicker is irregular.
            const int segment_flip = (static_cast<int>(w.work_d[k] + w.work_c[k]) / 4) % 2;
            // The column shows min(age, 5) segments, stacked 144 apart from -230: at -230, -86,
            // 58, 202 and 346.
            for (int j = 0; j < 5 && j < age; ++j)
                KitDrawImagePivotScaledF(w.pos[k].x, -230.0f + 144.0f * static_cast<float>(j), 13.0f, 0.0f, 3.0, 3.0, 0.0,
                                         SkillGrSheetCell(kSheetKaminari, 1), 1, segment_flip);
            // The impact at ground height is drawn only once the strike has given it a scale. It
            // uses the random DenkiDai cell and mirrors every 8 ages.
            if (w.scale[k] > 0.0f)
                KitDrawImageRotatedF(w.pos[k].x, 490.0f, w.scale[k], w.angle[k],
                                     SkillGrSheetCell(kSheetDenkiDai, static_cast<int>(w.work_d[k])), 1, (age / 8) % 2);
        }
        // The sparks are drawn even after their column has faded. Adding the slot number to work_d
        // gives neighbouring sparks different cells of the three, and they share the column's
        // random angle.
        for (int j = 0; j < 4; ++j) {
            const int s = SparkSlot(k, j);
            const int cell = static_cast<int>(w.work_d[k] + static_cast<float>(s)) % 3;
            const int sa = TruncOpacity(w.alpha[s]);
            if (sa <= 0) continue;
            KitSetBlendMode(18, sa);
            KitDrawImageRotatedF(w.pos[s].x, w.pos[s].y, 3.0, w.angle[k], SkillGrSheetCell(kSheetDenki, cell), 1,
                                 (age / 8) % 2);
        }
    }
    EndEffectDraw();
}

// ---- 406: the turning emblem ----

int SkillFx406Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        PlaySe(72);
        d.user->pose = 1;
        // The emblem sits at a fixed screen point, not at either doll.
        w.pos[0] = {480.0f, 180.0f};
        w.scale[0] = 4.0f;
        w.angle[0] = w.alpha[0] = 0.0f;
        w.work_a[0] = w.work_d[0] = 0.0f;
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        w.alpha[kSlotTint] += 4.0f;
        // The test is "above 64", so the tint reads 68 when it is clamped. This is also when the
        // emblem appears at full opacity and the target is struck.
        if (w.alpha[kSlotTint] > 64.0f) {  // frame 16
            w.alpha[kSlotTint] = 64.0f;
            w.alpha[0] = 255.0f;
            d.target->pose = 2;
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    case 2:
        if (w.frame == 90) {
            w.phase = 3;
            w.frame = 0;
            return 1;
        }
        AnimateCell(&w.work_a[0], &w.work_d[0], 3);
        // The emblem turns by 0.02*pi a call against dir; over the 90 calls of phase 2 that is
        // 1.8*pi, or 324 degrees.
        w.angle[0] = static_cast<float>(w.angle[0] - 0.02 * kPi * d.dir);
        w.frame += 1;
        return 1;
    case 3:
        // The emblem drops 15 a call and the tint 4 a call, and the tint decides the end. After
        // the 16 calls the tint needs, the emblem is at 255 - 240 = 15 and is then snapped to 0.
        w.alpha[0] -= 15.0f;
        w.alpha[kSlotTint] -= 4.0f;
        if (w.alpha[kSlotTint] <= 0.0f) {
            w.alpha[0] = 0.0f;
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

void SkillFx406DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawScreenTint(255, 255, 255, 19, w.alpha[kSlotTint]);
    const int a = TruncOpacity(w.alpha[0]);
    if (a > 0) {
        KitSetBlendMode(18, a);
        // The emblem is drawn at scale 4 with godcry's cell from work_d, never mirrored.
        KitDrawImageRotatedF(w.pos[0].x, w.pos[0].y, 4.0, w.angle[0], OwnCell(godcry_cells, 3, w.work_d[0]), 1, 0);
    }
    EndEffectDraw();
}

void SkillFx406Load() { QueueOwnImage(godcry_cells, "godcry.png", {3, 3, 1, 320, 320}); }
void SkillFx406Unload() { DeleteOwnImage(godcry_cells); }

// ---- 407: a spark ball and a thunder strike ----

int SkillFx407Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float st = d.st();
    switch (w.phase) {
    case 0: {
        PlaySe(76);
        d.user->pose = 1;
        const Vec2 t = d.T();
        // The ball sits 32*st above the target, and the charge 64*st above it, starting with no
        // size.
        w.pos[0] = {t.x, t.y - 32.0f * st};
        w.scale[0] = st;
        w.angle[0] = w.alpha[0] = 0.0f;
        w.pos[kCharge] = {t.x, t.y - 64.0f * st};
        w.scale[kCharge] = 0.0f;
        w.angle[kCharge] = 0.0f;
        w.alpha[kCharge] = 255.0f;
        w.work_a[0] = w.work_d[0] = w.work_a[kCharge] = w.work_d[kCharge] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        AnimateCell(&w.work_a[kCharge], &w.work_d[kCharge], 3);
        // The charge grows by st/30 a call. Float rounding can leave it just short of st after 30
        // additions, so the switch comes after about 30 or 31 calls.
        w.scale[kCharge] += st / 30.0f;
        if (w.scale[kCharge] >= st) {
            PlaySe(72);
            d.target->pose = 2;
            w.alpha[kCharge] = 0.0f;
            w.alpha[0] = 255.0f;
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    case 2:
        if (w.frame == 90) {
            w.phase = 3;
            w.frame = 0;
            return 1;
        }
        AnimateCell(&w.work_a[0], &w.work_d[0], 3);
        w.frame += 1;
        return 1;
    case 3:
        // From 255, 15 a call reaches exactly 0 after 17 calls, which the test of 0 or less
        // catches.
        w.alpha[0] -= 15.0f;
        if (w.alpha[0] <= 0.0f) {
            w.alpha[0] = 0.0f;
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

void SkillFx407DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawSlotRotated(kCharge, SkillGrSheetCell(kSheetDenkiDai, static_cast<int>(w.work_d[kCharge])), 18, 0.0f, 0);
    // The ball's cell comes from work_d[0], which AnimateCell updates only from phase 2 on.
    DrawSlotRotated(0, OwnCell(thunderforce_cells, 3, w.work_d[0]), 18, 0.0f, 0);
    EndEffectDraw();
}

void SkillFx407Load() { QueueOwnImage(thunderforce_cells, "thunderforce.png", {3, 3, 1, 101, 112}); }
void SkillFx407Unload() { DeleteOwnImage(thunderforce_cells); }

// ---- 408: the magnetic ball ----

int SkillFx408Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    SeOncePerCall se;
    const float su = d.su();
    switch (w.phase) {
    case 0: {
        // The ball and the circle both start 32*su in front of the user.
        const Vec2 at{d.U().x + 32.0f * su * d.dir, d.U().y};
        w.pos[0] = at;
        // The ball drifts forward at 8 a call. It starts at scale 0, and the 0.05 a call added
        // over the 120 calls of phase 2 brings it to 6.
        w.vel[0] = {8.0f * d.dir, 0.0f};
        w.scale[0] = w.angle[0] = 0.0f;
        w.alpha[0] = 255.0f;
        // work_b and work_c are the ball's animation tick and cell, and work_d its hit flag, so a
        // single hit is possible.
        w.work_b[0] = w.work_c[0] = w.work_d[0] = 0.0f;
        w.pos[kSlotCircle] = at;
        w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        StepCircleOpen(side, 16, 3.0f * su, 32.0f * su);
        // StepCircleOpen moves the phase to 2 on the call that finishes opening, so checking the
        // phase right after it plays the sound exactly once.
        if (w.phase == 2) PlaySe(76);
        return 1;
    case 2:
        if (w.frame == 120) {
            w.phase = 3;
            w.frame = 0;
            return 1;
        }
        // The circle's own counter keeps advancing while it stays open.
        w.work_c[kSlotCircle] += 1.0f;
        StepSlot(0);
        w.scale[0] += 0.05f;
        AnimateCell(&w.work_b[0], &w.work_c[0], 3);
        HitOnce(0, &w.work_d[0], d, se);
        w.angle[0] = static_cast<float>(w.angle[0] + 0.02 * kPi * d.dir);
        w.frame += 1;
        return 1;
    case 3:
        StepCircleClose(side, 3.0f * su, 1);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx408DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawMagicCircle(kSlotCircle, CircleShape::kStanding, SkillGrSheetCell(kSheetMgc6, kThunderCell), 18, 255);
    // Here the ball's cell comes from work_c, because in this skill work_d is the hit flag.
    DrawSlotRotated(0, OwnCell(kyouryokujiba_cells, 3, w.work_c[0]), 18, w.angle[0], 0);
    EndEffectDraw();
}

void SkillFx408Load() { QueueOwnImage(kyouryokujiba_cells, "kyouryokujiba.png", {3, 3, 1, 98, 98}); }
void SkillFx408Unload() { DeleteOwnImage(kyouryokujiba_cells); }

// ---- 409: the orb that bursts into shards ----

int SkillFx409Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    // kTravel is the orb's flight time and kBurst the length of the shards' outward burst, both in
    // calls of phase 2.
    constexpr int kTravel = 30, kBurst = 15;
    switch (w.phase) {
    case 0: {
        const Vec2 start{d.U().x + 32.0f * su * d.dir, d.U().y};
        const Vec2 t = d.T();
        const float dx = t.x - start.x, dy = t.y - start.y;
        w.pos[kCharge] = start;
        w.work_b[kCharge] = static_cast<float>(kTravel);
        // The speed is the distance divided by 30, so 30 steps cover it; for example, a target 300
        // to the side gives a speed of 10.
        w.vel[kCharge] = VectorFromAngle(static_cast<float>(std::atan2(dy, dx)), std::sqrt(dx * dx + dy * dy) / 30.0f);
        w.scale[kCharge] = 4.0f;
        w.angle[kCharge] = w.alpha[kCharge] = 0.0f;
        for (int i = 0; i < 5; ++i) {
            w.pos[i] = t;
            // The five shards start at the target, spread 72 degrees apart (0, 72, 144, 216 and
            // 288), and fly out at 8 a call.
            w.work_a[i] = static_cast<float>(2 * kPi * i / 5);
            w.work_b[i] = static_cast<float>(kBurst);
            w.vel[i] = VectorFromAngle(w.work_a[i], 8.0f);
            w.scale[i] = 4.0f;
            w.angle[i] = w.alpha[i] = 0.0f;
        }
        w.pos[kSlotCircle] = start;
        w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        StepCircleOpen(side, 16, 3.0f * su, 32.0f * su);
        return 1;
    case 2: {
        const int f = w.frame;
        if (f == 90) {
            w.phase = 3;
            w.frame = 0;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        // The orb flies on calls 0-29, appearing with its sound on call 0.
        if (f < kTravel) {
            StepSlot(kCharge);
            if (f == 0) {
                w.alpha[kCharge] = 255.0f;
                PlaySe(89);
            }
        } else if (f < kTravel + kBurst) {
            // Calls 30-44 show the shards and strike the target on call 30, fade the orb by 16 a
            // call and replay the sound on calls 32, 36, 40 and 44. On calls 45-59 nothing moves.
            if (f == kTravel) {
                for (int i = 0; i < 5; ++i) w.alpha[i] = 255.0f;
                PlaySe(68);
                d.target->pose = 2;
            }
            w.alpha[kCharge] = std::max(w.alpha[kCharge] - 16.0f, 0.0f);
            for (int i = 0; i < 5; ++i) StepSlot(i);
            if (f % 4 == 0) PlaySe(138);
        } else if (f >= kTravel + 2 * kBurst) {
            // The shards' speeds are reset to their distance divided by 30, so calls 60-89 bring
            // them to the user's centre just before phase 2 ends at 90.
            if (f == kTravel + 2 * kBurst) {  // home in on the user's centre, 30 calls away
                const Vec2 u = d.U();
                for (int i = 0; i < 5; ++i) {
                    const float dx = u.x - w.pos[i].x, dy = u.y - w.pos[i].y;
                    w.vel[i] = VectorFromAngle(static_cast<float>(std::atan2(dy, dx)), std::sqrt(dx * dx + dy * dy) / 30.0f);
                }
            }
            for (int i = 0; i < 5; ++i) StepSlot(i);
        }
        w.frame += 1;
        return 1;
    }
    case 3:
        for (int i = 0; i < 5; ++i) {
            // 255/16 and 4/16 a call bring the shards to about 0 together after 16 calls, if the
            // circle is still closing.
            w.alpha[i] -= 15.9375f;
            w.scale[i] -= 0.25f;
        }
        if (StepCircleClose(side, 3.0f * su, 0))
            for (int i = 0; i < 5; ++i) w.alpha[i] = w.scale[i] = 0.0f;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void FxOrbShardsDraw(int circle_cell, int orb_cell, int shard_cell) {
    BeginEffectDraw();
    DrawMagicCircle(kSlotCircle, CircleShape::kStanding, SkillGrSheetCell(kSheetMgc6, circle_cell), 18, 255);
    DrawSlotRotated(kCharge, SkillGrSheetCell(kSheetOodama, orb_cell), 18, 0.0f, 0);
    // The shard handle is looked up once and shared by all five shards.
    const int shard = SkillGrSheetCell(kSheetTyuudama, shard_cell);
    for (int i = 0; i < 5; ++i) DrawSlotRotated(i, shard, 18, 0.0f, 0);
    EndEffectDraw();
}

void SkillFx409DrawFront(int) { FxOrbShardsDraw(kThunderCell, kThunderCell, kThunderCell); }

namespace {
// Each row gives the skill number, then its update, back layer, front layer, load and unload, with
// nullptr where a skill has none. Only 401 has a back layer.
constexpr SkillGrRow kRows[] = {
    {401, SkillFx401Update, FxScreenTintDrawBack47, SkillFx401DrawFront, SkillFx401Load, SkillFx401Unload},
    {402, SkillFx402Update, nullptr, SkillFx402DrawFront, nullptr, nullptr},
    {403, SkillFx403Update, nullptr, FxJavelinDrawFront403, SkillFx403Load, SkillFx403Unload},
    {404, SkillFx404Update, nullptr, SkillFx404DrawFront, nullptr, nullptr},
    {405, SkillFx405Update, nullptr, SkillFx405DrawFront, nullptr, nullptr},
    {406, SkillFx406Update, nullptr, SkillFx406DrawFront, SkillFx406Load, SkillFx406Unload},
    {407, SkillFx407Update, nullptr, SkillFx407DrawFront, SkillFx407Load, SkillFx407Unload},
    {408, SkillFx408Update, nullptr, SkillFx408DrawFront, SkillFx408Load, SkillFx408Unload},
    {409, SkillFx409Update, nullptr, SkillFx409DrawFront, nullptr, nullptr},
};
}  // namespace

// The span covers the namespace-scope array, so it stays valid for the whole program.
std::span<const SkillGrRow> ThunderEffects401To409() { return kRows; }

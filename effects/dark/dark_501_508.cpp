// The dark skills 501-508 (see dark_501_508.h): their updates, own images and layers.
#include "effects/dark/dark_501_508.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/sound.h"
#include "effects/basic/skill_fx_17_22.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/fx_placing.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/fire/fire_patterns.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

// The cell given to SkillGrSheetCell for every shared sheet image in this file, and to DrawBeam in
// 502.
constexpr int kDarkCell = 9;
constexpr Vec2 kScreenCentre{480.0f, 360.0f};
// Used only as an index into `alpha`, one past the circle (1000) and backdrop picture (1001) slots
// that the header names.
constexpr int kDarkening = 1002;  // 506: strength of the screen darkening

// Handle arrays for the skills' own images: QueueOwnImage fills them in the Load handlers and
// DeleteOwnImage frees them in the Unload handlers.
int yoiyami_handle[1] = {0};
int lostcrysis_2_handle[1] = {0};
// Two cells. FxDarkArrowsDraw draws cell 1 for the looping arrow and cell 0 for the striking ones.
int darkarrow_cells[2] = {};

// The stages every circle skill of this group shares: phase 1 opens the circle over 16 calls (3 su a call
// up to 32 su), phase 3 closes it (3 su a call) unless `own_close`, phase 4 returns 0. 0 or 1 when the
// stage was one of those, -1 for the caller's own stages.
int CircleStage(int side, bool own_close) {
    const EffectDolls d(side);
    // Callers set up phase 0 themselves before calling this, so it only sees phase 1 and later.
    // Any phase other than 1-4 returns 1, which keeps the skill running without stepping anything.
    switch (skill_gr_work.phase) {
    case 1:
        StepCircleOpen(side, 16, 3.0f * d.su(), 32.0f * d.su());
        return 1;
    case 3:
        // 503 passes true and runs its own phase 3, which turns the circle and drains the
        // blackening.
        if (own_close) return -1;
        StepCircleClose(side, 3.0f * d.su(), 0);
        return 1;
    case 4:
        return 0;
    default:
        return skill_gr_work.phase == 2 ? -1 : 1;
    }
}

// Phase 2 of the circle skills ends when its counter reaches 90.
bool EndStageAt90() {
    // This only tests the counter and never advances it. In 505 the counter jumps to 255 once all
    // nine orbs are hidden, so the next call ends phase 2 here.
    SkillGrWork& w = skill_gr_work;
    if (w.frame < 90) return false;
    w.phase = 3;
    w.frame = 0;
    return true;
}

// Every row built here uses the alpha test, no gate and no cell offset. Only the image, slot
// count, turning, mirroring by side and blend change between callers.
FxSpriteRowParams OrbRow(FxImage image, int slots, bool turned, bool side_flip, int blend) {
    return {image, slots, FxTest::kAlpha, FxGate::kNone, turned, side_flip, blend, FxCellOffset::kNone};
}

}  // namespace

// ---- The shared layers ----

void FxDarkCircleUnderRow(int side, const FxImage& circle, const FxSpriteRowParams& row) {
    BeginEffectDraw();
    // The circle is drawn first so that the row of sprites lies over the darkened area.
    DrawMagicCircle(kSlotCircle, CircleShape::kStanding, FxImageHandle(circle), 19, 255);
    DrawSpriteRow(side, row);
    EndEffectDraw();
}

void FxBackdropPictureDraw(int side, const FxImage& image) { FxBackdropCopies(side, image, 1, 17, false); }

// One slot, turned, not mirrored by side, at blend 18.
void FxTurnedOrbDraw(int side, const FxImage& image) { FxSpriteRow(side, OrbRow(image, 1, true, false, 18)); }

// ---- 501: dusk: beams close on the screen centre, rows of rising orbs ----

int SkillFx501Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        SetUpRayBurst(kScreenCentre);  // every random value is drawn here, in the set-up call
        // Sixteen pairs are laid out. Slots 100-115 run right of x 480 and slots 116-131 run left
        // of it, 40 px apart, each with a random y offset of KitRandom(80) - 40 around y 360.
        for (int j = 0; j < 16; ++j) {
            const int right = 100 + j, left = 116 + j;
            w.pos[right] = {480.0f + 40.0f * j, 360.0f + static_cast<float>(KitRandom(80) - 40)};
            w.pos[left] = {480.0f - 40.0f * j, 360.0f + static_cast<float>(KitRandom(80) - 40)};
            for (int o : {right, left}) {
                w.scale[o] = w.alpha[o] = 0.0f;
                // Pair j starts at phase-2 count 5j, so pair 15 starts at 75. Divisor 4 makes the
                // scale grow 0.25 a call. The alpha climbs 63.75 a call until the scale reaches 1
                // (4 calls), and it fades by the same step once the scale passes `work_d`.
                w.work_b[o] = static_cast<float>(5 * j);
                w.work_c[o] = 4.0f;
                w.work_d[o] = static_cast<float>(KitRandom(4) + 4);
            }
        }
        // The tint slot's alpha is raised in phase 1 and handed to StepFadeToEnd in phase 3.
        w.pos[kSlotTint] = {480.0f, 278.0f};
        w.scale[kSlotTint] = 4.0f;
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        // Runs only on the first call of phase 1, so SE 41 and the user's pose are set once.
        if (w.frame == 0) {
            PlaySe(41);
            d.user->pose = 1;
        }
        // The burst step is given a count that starts at 1.
        StepRayBurst(w.frame + 1);
        // The alpha rises 7.97 a call and is capped at 255 after 32 calls, well before the 60
        // calls of phase 1 are over.
        w.alpha[kSlotTint] = std::min(w.alpha[kSlotTint] + 255.0f / 32.0f, 255.0f);
        if (++w.frame == 60) {
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    case 2: {
        const int f = w.frame;
        // Counts 0-120 grow the orbs, which is 121 calls. The following call moves to phase 3.
        if (f > 120) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        for (int j = 0; j < 16; ++j) {
            if (w.work_b[100 + j] == static_cast<float>(f)) se.Play(89);  // one request for the pair
            for (int o : {100 + j, 116 + j}) {
                // A slot does nothing until its start count in `work_b` is reached.
                if (static_cast<float>(f) < w.work_b[o]) continue;
                const float divisor = w.work_c[o];
                w.scale[o] += 1.0f / divisor;
                if (w.scale[o] <= 1.0f) w.alpha[o] = std::min(w.alpha[o] + 255.0f / divisor, 255.0f);
                if (w.scale[o] > w.work_d[o]) w.alpha[o] = std::max(w.alpha[o] - 255.0f / divisor, 0.0f);
            }
        }
        w.frame = f + 1;
        return 1;
    }
    case 3:
        // The fade step is the same as the rise in phase 1, so fading the tint takes about as many
        // calls as raising it.
        StepFadeToEnd(&w.alpha[kSlotTint], 255.0f / 32.0f, side);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx501DrawBack(int side) { FxBackdropPictureDraw(side, {0, 0, yoiyami_handle, 1}); }

void SkillFx501DrawFront(int) {
    BeginEffectDraw();
    DrawRayBurst(0, 16, 1, 1.0f, false);
    const int orb = SkillGrSheetCell(kSheetOodama2, kDarkCell);
    // All 32 orb slots (100-131) are drawn with one sheet cell at blend 18. Slots not yet started
    // are drawn at their alpha of 0.
    for (int o = 100; o < 132; ++o) DrawSlotRotated(o, orb, 18, 0.0f, 0);
    EndEffectDraw();
}

void SkillFx501Load() { QueueOwnImage(yoiyami_handle, "yoiyami.png", {}); }
void SkillFx501Unload() { DeleteOwnImage(yoiyami_handle); }

// ---- 502: a charged dark beam ----

int SkillFx502Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        // The start point is ahead of the user by 16 su + 64 px on the facing side, at the
        // target's height. The beam muzzle sits a further 192 px ahead.
        const Vec2 p{d.U().x + d.dir * (16.0f * d.su() + 64.0f), d.T().y};
        w.pos[0] = p;
        w.scale[0] = 0.0f;
        SetUpBeamMuzzle({p.x + 192.0f * d.dir, p.y}, d.dir);
        PlaySe(89);
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        // Scale grows 1/15 a call, so it reaches the 2.0 cap on the 30th call. The following call
        // moves to phase 2.
        if (w.frame == 30) {
            w.phase = 2;
            w.frame = 0;
            return 1;
        }
        w.scale[0] = std::min(w.scale[0] + 1.0f / 15.0f, 2.0f);
        w.frame += 1;
        return 1;
    case 2: {
        // The count is taken before the increment. Counts 0-28 grow the muzzle (29 calls), 29-128
        // step the beam head (100 calls), and 129 onward shrink the muzzle and slot 0. Count 239
        // leaves for phase 3 without pulsing.
        const int k = w.frame;
        w.frame = k + 1;
        if (k + 1 >= 240) {  // after the muzzle has gone (frame 1024) or at the longest
            w.phase = 3;
            return 1;
        }
        PulseBeamMuzzle();
        if (k <= 28) {
            if (k == 0) PlaySe(74);
            GrowMuzzle(6.0f);
        } else if (k <= 128) {
            if (k == 29) PlaySe(73);
            StepBeamHead(d);
        } else {
            w.scale[0] -= 0.0625f;
            ShrinkMuzzle();
        }
        return 1;
    }
    case 3:
        // Phase 3 lasts one call. It only restores the user's pose.
        d.user->pose = 0;
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx502DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // The beam end is drawn at slot 0's position and scale with angle 0, then the beam itself,
    // both at blend 19.
    KitSetBlendMode(19, 255);
    KitDrawImageRotatedF(w.pos[0].x, w.pos[0].y, w.scale[0], 0.0, SkillGrSheetCell(kSheetBeamEnd, kDarkCell), 1, 0);
    DrawBeam(kDarkCell, 19);
    EndEffectDraw();
}

// ---- 503: three dark orbs; the target blackens with each hit ----

int SkillFx503Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    if (w.phase == 0) {
        const Vec2 at = PlaceFrontCircle(d);
        // The three orbs start at the front circle, 32 px below, above and below it. Each flies 46
        // px a call in the facing direction and starts at counts 0, 10 and 20.
        const float rows[3] = {32.0f, -32.0f, 32.0f};
        for (int i = 0; i < 3; ++i) {
            w.pos[i] = {at.x, at.y + rows[i]};
            w.vel[i] = {46.0f * d.dir, 0.0f};
            w.angle[i] = static_cast<float>(d.dir * kPi / 2);
            w.scale[i] = 4.0f;
            w.alpha[i] = 0.0f;
            w.work_b[i] = static_cast<float>(10 * i);
            w.work_c[i] = w.work_d[i] = 0.0f;
        }
        // The target's flash is set to black at opacity 0. Each hit counted below adds 85, so
        // three hits bring it to 255.
        d.target->flash1_colour = static_cast<std::int32_t>(KitPackColor(0, 0, 0));
        d.target->flash1_opacity = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    const int stage = CircleStage(side, true);
    if (stage >= 0) return stage;
    if (w.phase == 2) {
        if (EndStageAt90()) return 1;
        w.work_c[kSlotCircle] += 1.0f;
        SeOncePerCall se;
        // StepStoppingShots returns the hits of this call, and they are added to the blackening.
        const int hits = StepStoppingShots(3, 89, true, d, se);
        d.target->flash1_opacity += 85.0f * static_cast<float>(hits);
        return 1;
    }
    // Phase 3: the circle turns on 16 calls, then closes while the target's blackening drains.
    const int k = w.frame++;
    // The pose is reset on every call of phase 3. Setting it again is harmless.
    d.user->pose = 0;
    if (k == 32) {
        d.target->flash1_opacity = 0.0f;
        w.frame = 0;
        w.phase = 4;
        return 1;
    }
    w.work_c[kSlotCircle] += 1.0f;
    if (k >= 16) {
        w.scale[kSlotCircle] = std::max(w.scale[kSlotCircle] - 3.0f * d.su(), 0.0f);
        d.target->flash1_opacity = std::max(d.target->flash1_opacity - 16.0f, 0.0f);
    }
    return 1;
}

void SkillFx503DrawFront(int side) {
    // Three orb slots are drawn turned and mirrored by side at blend 18, over the dark circle.
    FxDarkCircleUnderRow(side, {kSheetMgc6, kDarkCell}, OrbRow({kSheetOodama2, kDarkCell}, 3, true, true, 18));
}

// ---- 504: four orbs spread from the user, then home in ----

int SkillFx504Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        for (int i = 0; i < 4; ++i) {
            // Set-up fixes the target point in `aux` once. Later movement of the target does not
            // change where the orbs aim.
            w.pos[i] = d.U();
            w.aux[i] = d.T();
            // When facing right the orbs head out on the diagonals -π/4, π/4, 3π/4 and 5π/4. When
            // facing left the angles are mirrored, starting at -3π/4.
            w.work_a[i] = static_cast<float>(d.dir > 0.0f ? -kPi / 4 + i * kPi / 2 : -3 * kPi / 4 - i * kPi / 2);
            w.work_b[i] = w.work_c[i] = 0.0f;
            w.scale[i] = 4.0f;
            w.alpha[i] = 0.0f;
        }
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1: {
        if (w.frame == 0) {
            PlaySe(89);
            d.user->pose = 1;
        }
        const Vec2 u = d.U();
        for (int i = 0; i < 4; ++i) {
            // Radius and alpha both grow 4 a call. After the 60 calls of phase 1 the radius is 240
            // px, so the 256 cap is never reached, and the alpha is then set to 255. Each orb is
            // placed from the user's current position, so the spread follows the user.
            w.alpha[i] = std::min(w.alpha[i] + 4.0f, 255.0f);
            w.work_b[i] = std::min(w.work_b[i] + 4.0f, 256.0f);
            w.vel[i] = VectorFromAngle(w.work_a[i], w.work_b[i]);
            w.pos[i] = {u.x + w.vel[i].x, u.y + w.vel[i].y};
        }
        if (++w.frame < 60) return 1;
        for (int i = 0; i < 4; ++i) {  // every orb turns to the target
            w.alpha[i] = 255.0f;
            // Each orb turns toward the target point stored at set-up and flies 32 px a call.
            w.work_a[i] = AimFrom(w.pos[i], w.aux[i]);
            w.vel[i] = {32.0f * std::cos(w.work_a[i]), 32.0f * std::sin(w.work_a[i])};
        }
        w.phase = 2;
        w.frame = 0;
        return 1;
    }
    case 2: {
        const int f = w.frame;
        if (f >= 240) {
            w.phase = 3;
            w.frame = 0;
            return 1;
        }
        SeOncePerCall se;
        bool any_left = false;
        for (int i = 0; i < 4; ++i) {
            // Every `work_c` start count is 0, so all four orbs move from count 0. An orb whose
            // alpha has reached 0 is no longer stepped.
            if (w.work_c[i] <= static_cast<float>(f) && w.alpha[i] > 0.0f) {
                StepSlot(i);
                SpendOnHit(i, d, 0.0, se);
            }
            any_left = any_left || w.alpha[i] > 0.0f;
        }
        // Phase 2 ends early once no orb has alpha above 0. Otherwise it ends after 240 calls.
        if (!any_left) {
            w.phase = 3;
            w.frame = 0;
        }
        w.frame += 1;
        return 1;
    }
    case 3:
        if (w.frame == 0) {  // after the time-out: one call to hide the orbs
            for (int i = 0; i < 4; ++i) w.alpha[i] = 0.0f;
            w.frame = 1;
            return 1;
        }
        d.user->pose = 0;
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx504DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    const int ring = SkillGrSheetCell(kSheetEn, 2);
    for (int i = 0; i < 4; ++i) {
        // Orbs at opacity 0 or below are skipped.
        const int a = TruncOpacity(w.alpha[i]);
        if (a <= 0) continue;
        KitSetBlendMode(18, a);
        const float s = w.scale[i];
        // Each orb is two flattened rings around the pivot (33, 33). The outer ring is scaled s by
        // 0.4 s and the inner ring half that.
        KitDrawImagePivotScaledF(w.pos[i].x, w.pos[i].y, 33.0f, 33.0f, s, s * 0.4f, 0.0, ring, 1, 0);
        KitDrawImagePivotScaledF(w.pos[i].x, w.pos[i].y, 33.0f, 33.0f, s * 0.5f, s * 0.2f, 0.0, ring, 1, 0);
    }
    EndEffectDraw();
}

// ---- 505: three bursts of three growing orbs ----

int SkillFx505Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    if (w.phase == 0) {
        const Vec2 at = PlaceFrontCircle(d);
        // Nine orbs form three bursts (g) of three (m). The alpha is 255, 170 or 85 by member. The
        // start count is 10 g + 2 m, for example i = 5 gives g 1, m 2, start 14. Each orb moves 16
        // px a call in the facing direction.
        for (int i = 0; i < 9; ++i) {
            const int g = i / 3, m = i % 3;
            w.pos[i] = at;
            w.vel[i] = {16.0f * d.dir, 0.0f};
            w.angle[i] = w.scale[i] = 0.0f;
            w.alpha[i] = static_cast<float>(255 - 85 * m);
            w.work_b[i] = static_cast<float>(10 * g + 2 * m);
            w.work_c[i] = 0.0f;
        }
        // `work_d` of slots 0-2 is reused as a per-burst flag so that each burst plays SE 89 only
        // once.
        for (int g = 0; g < 3; ++g) w.work_d[g] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    const int stage = CircleStage(side, false);
    if (stage >= 0) return stage;
    if (EndStageAt90()) return 1;
    w.work_c[kSlotCircle] += 1.0f;
    SeOncePerCall se;
    bool all_hidden = true;
    for (int i = 0; i < 9; ++i) {
        const int g = i / 3;
        if (static_cast<float>(w.frame) >= w.work_b[i]) {
            // HitOnce is given `work_c[i]` as its flag. Once the flag is non-zero, the orb stops
            // moving and growing, and it fades 16 a call, reaching 0 from 255 in 16 calls.
            if (w.work_c[i] == 0.0f) {
                StepSlot(i);
                w.scale[i] += 0.2f;
            }
            if (w.work_d[g] == 0.0f) {
                w.work_d[g] = 1.0f;
                se.Play(89);
            }
        }
        HitOnce(i, &w.work_c[i], d, se);
        if (w.work_c[i] != 0.0f) w.alpha[i] = std::max(w.alpha[i] - 16.0f, 0.0f);
        all_hidden = all_hidden && w.alpha[i] == 0.0f;
    }
    // Until every orb is hidden the counter just advances. Once all are hidden, 255 makes
    // EndStageAt90 end the stage on the next call.
    w.frame = all_hidden ? 255 : w.frame + 1;
    return 1;
}

void SkillFx505DrawFront(int side) {
    // Nine slots are drawn unturned and unmirrored at blend 18, over the dark circle.
    FxDarkCircleUnderRow(side, {kSheetMgc6, kDarkCell}, OrbRow({kSheetEn, 1}, 9, false, false, 18));
}

// ---- 506: an orb from above the user; its hit brings up a picture over a darkened screen ----

int SkillFx506Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 u = d.U();
        // The orb starts 64 su above the user. It is aimed once at the target's set-up position at
        // 32 px a call and turned a quarter turn past its heading.
        w.pos[0] = {u.x, u.y - 64.0f * d.su()};
        w.aux[0] = d.T();
        w.work_a[0] = AimFrom(w.pos[0], w.aux[0]);
        w.vel[0] = VectorFromAngle(w.work_a[0], 32.0f);
        w.angle[0] = static_cast<float>(w.work_a[0] + kPi / 2);
        w.scale[0] = 0.0f;
        w.alpha[0] = 255.0f;
        // The start count is 1 because phase 2 compares the count after it has been increased. The
        // orb therefore moves and plays SE 89 on the first call of phase 2.
        w.work_b[0] = 1.0f;
        w.work_c[0] = 0.0f;
        w.pos[kSlotTint] = {480.0f, 278.0f};
        w.scale[kSlotTint] = 4.0f;
        // The tint slot's `work_b` is the flag that the picture has begun, and its `work_c` counts
        // the calls since then.
        w.alpha[kSlotTint] = w.work_b[kSlotTint] = w.work_c[kSlotTint] = 0.0f;
        w.alpha[kDarkening] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        if (w.frame == 0) d.user->pose = 1;
        // The darkening is full after 16 of the 32 calls of phase 1.
        w.alpha[kDarkening] = std::min(w.alpha[kDarkening] + 255.0f / 16.0f, 255.0f);
        // The scale is set to 8 at the 32nd call, which is also 32 × 0.25.
        w.scale[0] += 0.25f;
        if (++w.frame == 32) {
            w.scale[0] = 8.0f;
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    case 2: {
        const int n = ++w.frame;
        if (n >= 120) {
            w.phase = 3;
            return 1;
        }
        if (static_cast<float>(n) >= w.work_b[0]) StepSlot(0);
        if (static_cast<float>(n) == w.work_b[0]) PlaySe(89);
        // The hit test uses `work_c[0]` as a flag, so it only counts once. It hides the orb, sets
        // the target's pose and starts the picture.
        if (IsNearDoll(*d.target, w.pos[0].x, w.pos[0].y, 0.0) && w.work_c[0] == 0.0f) {
            w.work_c[0] = 1.0f;
            PlaySe(154);
            d.target->pose = 2;
            w.alpha[0] = 0.0f;
            w.work_b[kSlotTint] = 1.0f;
        }
        if (w.work_b[kSlotTint] == 1.0f) {
            // The picture rises 31 a call and reaches 255 on the 9th call. After 60 calls the
            // counter is set to 255, so the next call's test ends phase 2.
            w.alpha[kSlotTint] = std::min(w.alpha[kSlotTint] + 31.0f, 255.0f);
            w.work_c[kSlotTint] += 1.0f;
            if (w.work_c[kSlotTint] >= 60.0f) w.frame = 255;
        }
        return 1;
    }
    case 3:
        // The picture fades in 30 calls and the darkening in 32. The phase ends on the darkening,
        // so the picture is already at 0 when it does.
        w.alpha[kSlotTint] = std::max(w.alpha[kSlotTint] - 8.5f, 0.0f);
        w.alpha[kDarkening] = std::max(w.alpha[kDarkening] - 8.0f, 0.0f);
        if (w.alpha[kDarkening] <= 0.0f) {
            w.alpha[kDarkening] = w.alpha[0] = 0.0f;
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

void SkillFx506DrawBack(int side) {
    BeginEffectDraw();
    // The darkening is drawn before the picture, so the picture shows over the darkened screen.
    DrawScreenTint(255, 255, 255, 19, skill_gr_work.alpha[kDarkening]);
    FxBackdropPictureDraw(side, {0, 0, lostcrysis_2_handle, 1});
}

void SkillFx506DrawFront(int side) { FxTurnedOrbDraw(side, {kSheetOodama2, kDarkCell}); }

void SkillFx506Load() { QueueOwnImage(lostcrysis_2_handle, "lostcrysis_2.png", {}); }
void SkillFx506Unload() { DeleteOwnImage(lostcrysis_2_handle); }

// ---- 507: a dark arrow loops once, then strikes ----

void StepWaveArc(Vec2* at, Vec2 vel, float* wave) {
    at->x += vel.x;
    at->y += vel.y;
    // With the wave at -π/2, as both loops start, the first step moves y by -10 px.
    at->y += static_cast<float>(10.0 * std::sin(*wave));
    *wave = static_cast<float>(*wave - kPi / 60);
}

void SetUpDarkArrowLoop(const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    const Vec2 u = d.U(), t = d.T();
    // The arrow starts 32 su ahead of the user. Its speed is the distance to the target over 60,
    // so the 30 loop steps cover about half the straight line.
    const Vec2 p{u.x + 32.0f * d.su() * d.dir, u.y};
    w.pos[100] = p;
    w.aux[100] = t;
    w.vel[100] = VectorFromAngle(AimFrom(p, t), std::hypot(t.x - p.x, t.y - p.y) / 60.0f);
    w.alpha[100] = w.angle[100] = 0.0f;
    w.scale[100] = 4.0f;
    w.work_a[100] = static_cast<float>(-kPi / 2);
    // Where the loop will leave the arrow after its 30 steps, and the heading from there.
    Vec2 end = p;
    float wave = w.work_a[100];
    for (int step = 0; step < 30; ++step) StepWaveArc(&end, w.vel[100], &wave);
    w.work_c[100] = static_cast<float>(kPi / 2 + AimFrom(end, t));
    // The circle is placed at the arrow's start with scale 0, so CircleStage opens it from closed.
    w.pos[kSlotCircle] = p;
    w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
}

void StepDarkArrowLoop(int f) {
    SkillGrWork& w = skill_gr_work;
    if (f == 0) {
        w.alpha[100] = 255.0f;
        PlaySe(102);
    }
    StepWaveArc(&w.pos[100], w.vel[100], &w.work_a[100]);
    w.angle[100] += static_cast<float>((2 * kPi + w.work_c[100]) / 30);
}

void FxDarkArrowsDraw(int side, int strikers) {
    BeginEffectDraw();
    DrawMagicCircle(kSlotCircle, CircleShape::kStanding, SkillGrSheetCell(kSheetMgc6, kDarkCell), 19, 255);
    // The last argument is 1 only on side 1, which mirrors the looping arrow there.
    DrawSlotRotated(100, darkarrow_cells[1], 19, skill_gr_work.angle[100], side == 1 ? 1 : 0);
    for (int i = 0; i < strikers; ++i) DrawSlotRotated(i, darkarrow_cells[0], 19, skill_gr_work.angle[i], 0);
    EndEffectDraw();
}

int SkillFx507Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    if (w.phase == 0) {
        SetUpDarkArrowLoop(d);
        // The striking arrow waits hidden at the user. `work_b[0]` is its hit flag.
        w.pos[0] = d.U();
        w.alpha[0] = w.angle[0] = w.work_b[0] = 0.0f;
        w.scale[0] = 4.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    const int stage = CircleStage(side, false);
    if (stage >= 0) return stage;
    const int f = w.frame;
    // Phase 2 runs counts 0-85. Counts 0-29 are the loop. Counts 30-45 are a 16-call cross-fade,
    // in which 255/16 a call fully swaps the two arrows. Counts 46-85 are the flight, 40 calls at
    // 24 px.
    if (f >= 86) {
        w.frame = 0;
        w.phase = 3;
        return 1;
    }
    w.work_c[kSlotCircle] += 1.0f;
    if (f <= 29) {
        StepDarkArrowLoop(f);
    } else if (f <= 45) {
        w.alpha[100] = std::max(w.alpha[100] - 255.0f / 16.0f, 0.0f);
        if (f == 30) {  // the striking arrow takes the looping one's place
            w.pos[0] = w.pos[100];
            w.aux[0] = d.T();
            w.work_a[0] = AimFrom(w.pos[0], w.aux[0]);
            w.vel[0] = VectorFromAngle(w.work_a[0], 24.0f);
            w.angle[0] = static_cast<float>(w.work_a[0] + kPi / 2);
        }
        w.alpha[0] = std::min(w.alpha[0] + 255.0f / 16.0f, 255.0f);
    } else {
        if (f == 46) PlaySe(89);
        if (IsNearDoll(*d.target, w.pos[0].x, w.pos[0].y, 0.0) && w.work_b[0] == 0.0f) {
            w.work_b[0] = 1.0f;
            PlaySe(68);
            d.target->pose = 2;
        }
        StepSlot(0);  // it flies on through the target
    }
    w.frame = f + 1;
    return 1;
}

void SkillFx507DrawFront(int side) { FxDarkArrowsDraw(side, 1); }

void SkillFx507Load() { QueueOwnImage(darkarrow_cells, "darkarrow.png", {2, 2, 1, 26, 90}); }
void SkillFx507Unload() { DeleteOwnImage(darkarrow_cells); }

// ---- 508: three dark bullets ----

int SkillFx508Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    if (w.phase == 0) {
        const Vec2 at = PlaceFrontCircle(d);
        for (int i = 0; i < 3; ++i) {
            // The three bullets start at the front circle, move 24 px a call in the facing
            // direction and start at counts 0, 10 and 20.
            w.pos[i] = at;
            w.vel[i] = {24.0f * d.dir, 0.0f};
            w.angle[i] = w.alpha[i] = 0.0f;
            w.scale[i] = 4.0f;
            w.work_b[i] = static_cast<float>(10 * i);
            w.work_c[i] = w.work_d[i] = 0.0f;
        }
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    const int stage = CircleStage(side, false);
    if (stage >= 0) return stage;
    if (EndStageAt90()) return 1;
    w.work_c[kSlotCircle] += 1.0f;
    SeOncePerCall se;
    // Unlike 503, the hit count returned here is not used.
    StepStoppingShots(3, 71, false, d, se);
    return 1;
}

void SkillFx508DrawFront(int side) {
    FxDarkCircleUnderRow(side, {kSheetMgc6, kDarkCell}, OrbRow({kSheetTyuudama, kDarkCell}, 3, false, false, 19));
}

namespace {
// nullptr marks a layer or image handler that the skill does not have.
constexpr SkillGrRow kRows[] = {
    {501, SkillFx501Update, SkillFx501DrawBack, SkillFx501DrawFront, SkillFx501Load, SkillFx501Unload},
    {502, SkillFx502Update, nullptr, SkillFx502DrawFront, nullptr, nullptr},
    {503, SkillFx503Update, nullptr, SkillFx503DrawFront, nullptr, nullptr},
    {504, SkillFx504Update, nullptr, SkillFx504DrawFront, nullptr, nullptr},
    {505, SkillFx505Update, nullptr, SkillFx505DrawFront, nullptr, nullptr},
    {506, SkillFx506Update, SkillFx506DrawBack, SkillFx506DrawFront, SkillFx506Load, SkillFx506Unload},
    {507, SkillFx507Update, nullptr, SkillFx507DrawFront, SkillFx507Load, SkillFx507Unload},
    {508, SkillFx508Update, nullptr, SkillFx508DrawFront, nullptr, nullptr},
};
}  // namespace

std::span<const SkillGrRow> DarkEffects501To508() { return kRows; }

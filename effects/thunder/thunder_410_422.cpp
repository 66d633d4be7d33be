// The thunder skills 410-422 (see thunder_410_422.h): their updates, own images and front layers.
#include "effects/thunder/thunder_410_422.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/fx_card_volley.h"
#include "effects/core/fx_placing.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/thunder/thunder_401_409.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

// The thunder cell of the element sheets, used here for the mgc6 circles and 417's circle.
constexpr int kThunderCell = 7;
// This step takes 410's beam from width 0 to 4 in 30 calls, and back again.
constexpr float kWidthStep = 4.0f / 30.0f;

// SkillFx411Load queues nine cells into this array, while 411's layer reads only cells 0-2.
int rakurai_syo_cells[9] = {};
int shiden_cells[3] = {};
// One handle each for the single-image signs of 413 and 416, filled by their loads.
int lightningcharge_handle[1] = {0};
int thunderbale_handle[1] = {0};

// The same step as in the 401-409 skills: 4 calls a cell, looping back to cell 0.
void AnimateCell(float* tick, float* cell, int cells) { StepCellTick(tick, cell, 4, cells, true); }

}  // namespace

// ---- The shared layers ----

void FxSpinningSignDraw(int side, const FxImage& image) {
    // Each shared layer fixes one FxSpriteRow setting. The sign draws one sprite tested on its
    // alpha.
    FxSpriteRow(side, {image, 1, FxTest::kAlpha, FxGate::kNone, true, true, 18, FxCellOffset::kNone});
}

void FxClosingRingsDraw(int side, int rings, const FxImage& image) {
    // The rings draw `rings` sprites under the FxTest::kFloat test.
    FxSpriteRow(side, {image, rings, FxTest::kFloat, FxGate::kNone, false, false, 18, FxCellOffset::kNone});
}

void FxCircleShotsDraw(int side, int circle_cell, const FxImage& shot) {
    // The circle of mgc6 cell `circle_cell` is drawn under three shots tested on their alpha.
    FxCircleUnderRow(side, {kSheetMgc6, circle_cell},
                     {shot, 3, FxTest::kAlpha, FxGate::kNone, true, true, 18, FxCellOffset::kNone});
}

// ---- 410: beams from four orbs ----

int SkillFx410Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        // k picks four of the eighth-turn steps, leaving out step 2, so no orb sits straight
        // behind the user.
        const int k[4] = {0, 1, 3, 4};  // up, up-back, down-back, down
        const Vec2 u = d.U();
        for (int i = 0; i < 4; ++i) {
            // With dir = 1 the orbs sit at -90, -135, 135 and 90 degrees, 150 from the user, and
            // each is turned to face the target.
            w.work_a[i] = static_cast<float>(-d.dir * kPi / 2 - k[i] * kPi / 4);
            w.pos[i] = {static_cast<float>(u.x + 150.0 * std::cos(w.work_a[i])),
                        static_cast<float>(u.y + 150.0 * std::sin(w.work_a[i]))};
            w.scale[i] = 4.0f;
            w.alpha[i] = 0.0f;
            w.angle[i] = AimFrom(w.pos[i], d.T());
            // work_b is the beam's opacity, work_c its length scale and work_d its width scale.
            // Only the width changes.
            w.work_b[i] = 255.0f;  // the beam, at full strength from the start but without width
            w.work_c[i] = 10.0f;
            w.work_d[i] = 0.0f;
        }
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        if (w.frame == 30) {
            for (int i = 0; i < 4; ++i) w.alpha[i] = 255.0f;
            PlaySe(82);
            d.target->pose = 2;
            w.phase = 2;
            w.frame = 0;
            return 1;
        }
        if (w.frame == 0) {
            PlaySe(71);
            d.user->pose = 1;
        }
        // 8.5 a call for 30 calls gives exactly 255, and this is held as the phase switches.
        for (int i = 0; i < 4; ++i) w.alpha[i] += 8.5f;
        w.frame += 1;
        return 1;
    case 2:
        if (w.frame == 60) {
            w.phase = 3;
            w.frame = 0;
            return 1;
        }
        for (int i = 0; i < 4; ++i) {
            // The clamp stops float overshoot at 4; the width reaches it after about 30 of the
            // phase's 60 calls.
            if (w.work_d[i] < 4.0f) w.work_d[i] += kWidthStep;
            if (w.work_d[i] > 4.0f) w.work_d[i] = 4.0f;
        }
        w.frame += 1;
        return 1;
    case 3:
        if (w.frame == 30) {
            for (int i = 0; i < 4; ++i) w.alpha[i] = 0.0f;
            d.user->pose = 0;
            w.phase = 4;
            return 1;
        }
        for (int i = 0; i < 4; ++i) {
            // Orbs and beams fade and narrow together over 30 calls; the opacity is then snapped
            // to 0.
            w.alpha[i] -= 8.5f;
            w.work_d[i] -= kWidthStep;
        }
        w.frame += 1;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx410DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    const int orb = SkillGrSheetCell(kSheetTyuudama, 2);
    const int beam = SkillGrSheetCell(kSheetLaser, 2);
    for (int i = 0; i < 4; ++i) {
        const int a = TruncOpacity(w.alpha[i]);
        if (a > 0) {
            KitSetBlendMode(18, a);
            KitDrawImageRotatedF(w.pos[i].x, w.pos[i].y, 4.0, w.angle[i], orb, 1, 0);
        }
        const int strength = TruncOpacity(w.work_b[i]);
        if (strength > 0) {
            KitSetBlendMode(18, strength);
            // The pivot (0, 5) puts the beam's start on the orb, so the length scale stretches it
            // toward the target and work_d sets its thickness.
            KitDrawImagePivotScaledF(w.pos[i].x, w.pos[i].y, 0.0f, 5.0f, w.work_c[i], w.work_d[i], w.angle[i], beam, 1, 0);
        }
    }
    EndEffectDraw();
}

// ---- 411: two crossing bolts ----

namespace {
// A bolt from `head` towards `end` in slots first .. first + 2: the head and two points trailing it.
void PlaceCrossingBolt(int first, Vec2 head, Vec2 end, float st) {
    SkillGrWork& w = skill_gr_work;
    // Only the head slot stores the heading, speed, angle, scale and opacity; the two trailing
    // slots keep only positions and take the rest from the head.
    const float a = AimFrom(head, end);
    w.work_a[first] = a;
    w.vel[first] = {6.0f * st * std::cos(a), 6.0f * st * std::sin(a)};
    w.angle[first] = static_cast<float>(a - kPi / 2);
    w.scale[first] = 4.0f;
    w.alpha[first] = 0.0f;
    for (int j = 0; j < 3; ++j)
        w.pos[first + j] = {head.x - 192.0f * j * std::cos(a), head.y - 192.0f * j * std::sin(a)};
}
}  // namespace

int SkillFx411Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    SeOncePerCall se;
    switch (w.phase) {
    case 0: {
        const float s = d.st();
        const Vec2 t = d.T();
        const float dx = 32.0f * s * d.dir, dy = 32.0f * s;
        // With dir = 1 the first bolt runs from upper left to lower right through the target and
        // the second from upper right to lower left, each 32*st out on both axes.
        PlaceCrossingBolt(0, {t.x - dx, t.y - dy}, {t.x + dx, t.y + dy}, s);
        PlaceCrossingBolt(3, {t.x + dx, t.y - dy}, {t.x - dx, t.y + dy}, s);
        // One hit flag serves both bolts, so the target is struck once.
        w.work_c[0] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        PlaySe(76);
        w.phase = 2;
        w.frame = 0;
        return 1;
    case 2:
        if (w.frame == 60) {
            w.phase = 3;
            w.frame = 0;
            return 1;
        }
        for (int b : {0, 3}) {
            // 15.9375 is 255/16, so each bolt reaches exactly 255 after 16 calls.
            w.alpha[b] = std::min(w.alpha[b] + 15.9375f, 255.0f);
            // All three points of a bolt move by the head's velocity, keeping the spacing fixed.
            for (int j = 0; j < 3; ++j) w.pos[b + j] = {w.pos[b + j].x + w.vel[b].x, w.pos[b + j].y + w.vel[b].y};
        }
        for (int b : {0, 3}) HitOnce(b, &w.work_c[0], d, se);
        w.frame += 1;
        return 1;
    case 3:
        for (int b : {0, 3}) {
            for (int j = 0; j < 3; ++j) w.pos[b + j] = {w.pos[b + j].x + w.vel[b].x, w.pos[b + j].y + w.vel[b].y};
            w.alpha[b] -= 15.9375f;
        }
        // From 255 the fade reaches exactly 0 after 16 calls, so this phase takes 17 calls.
        if (w.alpha[0] < 0.0f && w.alpha[3] < 0.0f) {  // below 0, not merely at it
            w.alpha[0] = w.alpha[3] = 0.0f;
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

void SkillFx411DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // The head pieces (j = 0) of both bolts are drawn first, then their trails, each using cell j
    // of rakurai_syo and the head's opacity, scale and angle.
    for (int j = 0; j < 3; ++j)
        for (int b : {0, 3}) {
            const int a = TruncOpacity(w.alpha[b]);
            if (a <= 0) continue;
            KitSetBlendMode(18, a);
            KitDrawImageRotatedF(w.pos[b + j].x, w.pos[b + j].y, w.scale[b], w.angle[b], rakurai_syo_cells[j], 1, 0);
        }
    EndEffectDraw();
}

void SkillFx411Load() { QueueOwnImage(rakurai_syo_cells, "rakurai_syo.png", {9, 3, 3, 26, 48}); }
void SkillFx411Unload() { DeleteOwnImage(rakurai_syo_cells); }

// ---- 412: a double bolt in four bursts ----

int SkillFx412Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    switch (w.phase) {
    case 0: {
        const float x = d.U().x + 32.0f * su * d.dir;
        const float ty = d.T().y, st = d.st();
        for (int k = 0; k < 4; ++k)
            for (int j = 0; j < 2; ++j) {
                const int s = 2 * k + j;
                // The two rows of each burst sit 8*st above and below the target's height,
                // starting 32*su in front of the user.
                w.pos[s] = {x, ty + static_cast<float>(16 * j - 8) * st};
                w.vel[s] = {32.0f * d.dir, 0.0f};
                w.scale[s] = 4.0f;
                w.angle[s] = static_cast<float>(-d.dir * kPi / 2);
                w.alpha[s] = 0.0f;
                // The bursts set off 0, 6, 12 and 18 calls into phase 2, as read by
                // StepTimedVolley.
                w.work_b[s] = static_cast<float>(6 * k);
                w.work_d[s] = k == 0 ? 0.0f : 1.0f;  // the tips, then the bolt
            }
        w.work_c[0] = w.work_f[0] = 0.0f;
        // The circle is placed where the bolts start.
        PlaceClosedCircle({x, ty});
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        StepCircleOpen(side, 16, 3.0f * su, 32.0f * su);
        return 1;
    case 2: {
        if (w.frame == 90) {
            w.phase = 3;
            w.frame = 0;
            return 1;
        }
        SeOncePerCall se;
        w.work_c[kSlotCircle] += 1.0f;
        StepTimedVolley(8, 50, d, se);
        w.frame += 1;
        return 1;
    }
    case 3:
        // The circle shrinks by 3*su a call, held at 0, for 16 calls; then the bolts are hidden
        // and the skill ends.
        if (w.frame == 16) {
            for (int s = 0; s < 8; ++s) w.alpha[s] = 0.0f;
            d.user->pose = 0;
            w.phase = 4;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        w.scale[kSlotCircle] = std::max(w.scale[kSlotCircle] - 3.0f * su, 0.0f);
        w.frame += 1;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx412DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawMagicCircle(kSlotCircle, CircleShape::kStanding, SkillGrSheetCell(kSheetMgc6, kThunderCell), 18, 255);
    for (int s = 0; s < 8; ++s) {
        const int a = TruncOpacity(w.alpha[s]);
        if (a <= 0) continue;
        KitSetBlendMode(18, a);
        const int cell = static_cast<int>(w.work_d[s]);
        // The cell is bounds-checked here in the same way OwnCell does it, and the bolts are
        // mirrored for side 1.
        KitDrawImagePivotF(w.pos[s].x, w.pos[s].y, 13.0f, 8.0f, w.scale[s], w.angle[s],
                           cell >= 0 && cell < 3 ? shiden_cells[cell] : 0, 1, side == 1 ? 1 : 0);
    }
    EndEffectDraw();
}

void SkillFx412Load() { QueueOwnImage(shiden_cells, "shiden.png", {3, 3, 1, 26, 48}); }
void SkillFx412Unload() { DeleteOwnImage(shiden_cells); }

// ---- 413 and 416: spinning signs ----

namespace {

// A turn of 0.02 pi a call in the side's direction, back to 0 at a whole turn.
void SpinStep(float dir) {
    // The sign's angle is shared state; each phase that turns it calls this once per call.
    float& angle = skill_gr_work.angle[0];
    angle = static_cast<float>(angle + 0.02 * kPi * dir);
    if (angle >= 2.0 * kPi) angle = 0.0f;
}

}  // namespace

// The sign starts on the target at the target's scale when p.on_target is set, and on the user at
// scale 4 otherwise.
int SpinningSignUpdate(int side, const SpinningSign& p) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        w.pos[0] = p.on_target ? d.T() : d.U();
        w.scale[0] = p.on_target ? d.st() : 4.0f;
        w.angle[0] = w.alpha[0] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        if (w.frame == 0) {
            PlaySe(p.start_se);
            d.user->pose = 1;
        }
        // During the first p.fade_in calls the sign gains 4 opacity a call, capped at 255, while
        // it turns on every call.
        if (w.frame < p.fade_in) w.alpha[0] = std::min(w.alpha[0] + 4.0f, 255.0f);
        SpinStep(d.dir);
        // Phase 1 lasts p.first_phase calls and ends with the target struck, with sound 68, only
        // when p.strikes is set.
        if (w.frame == p.first_phase - 1) {
            if (p.strikes) {
                PlaySe(68);
                d.target->pose = 2;
            }
            w.phase = 2;
            w.frame = 0;
            return 1;
        }
        w.frame += 1;
        return 1;
    case 2:
        if (w.frame == 30) {
            w.phase = 3;
            w.frame = 0;
            return 1;
        }
        // The sign turns on 30 calls; the switch call itself does not turn it.
        SpinStep(d.dir);
        w.frame += 1;
        return 1;
    case 3:
        SpinStep(d.dir);
        // The sign keeps turning at full opacity for 30 more calls, then fades by 4 a call until
        // it reaches 0.
        if (w.frame >= 30) {
            w.alpha[0] -= 4.0f;
            if (w.alpha[0] <= 0.0f) {
                w.alpha[0] = 0.0f;
                d.user->pose = 0;
                w.phase = 4;
                return 1;
            }
        }
        w.frame += 1;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}


int SkillFx413Update(int side) { return SpinningSignUpdate(side, {false, 61, 30, 50, false, 60}); }
int SkillFx416Update(int side) { return SpinningSignUpdate(side, {true, 91, 60, 76, true, 90}); }
void SkillFx413DrawFront(int side) { FxSpinningSignDraw(side, {0, 0, lightningcharge_handle, 1}); }
void SkillFx416DrawFront(int side) { FxSpinningSignDraw(side, {0, 0, thunderbale_handle, 1}); }
void SkillFx413Load() { QueueOwnImage(lightningcharge_handle, "lightningcharge.png", {0, 0, 0, 0, 0}); }
void SkillFx413Unload() { DeleteOwnImage(lightningcharge_handle); }
void SkillFx416Load() { QueueOwnImage(thunderbale_handle, "thunderbale.png", {0, 0, 0, 0, 0}); }
void SkillFx416Unload() { DeleteOwnImage(thunderbale_handle); }

// ---- 414: a magnetic sphere on the target ----

int SkillFx414Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        // The sphere starts on the target at scale 0 and opacity 0.
        w.pos[0] = d.T();
        w.angle[0] = w.scale[0] = w.alpha[0] = 0.0f;
        w.work_b[0] = w.work_c[0] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        if (w.frame == 60) {
            d.target->pose = 2;
            w.phase = 2;
            w.frame = 0;
            return 1;
        }
        if (w.frame == 0) {
            PlaySe(50);
            d.user->pose = 1;
        }
        // The scale grows by st/30 a call and is held at st, so it is full after about 30 calls.
        // The opacity gains 4 a call and is 240 after the 60 calls of this phase.
        w.scale[0] = std::min(w.scale[0] + d.st() / 30.0f, d.st());
        w.alpha[0] = std::min(w.alpha[0] + 4.0f, 255.0f);
        AnimateCell(&w.work_b[0], &w.work_c[0], 3);
        w.frame += 1;
        return 1;
    case 2:
        if (w.frame == 60) {
            w.phase = 3;
            w.frame = 0;
            return 1;
        }
        AnimateCell(&w.work_b[0], &w.work_c[0], 3);
        w.frame += 1;
        return 1;
    case 3:
        AnimateCell(&w.work_b[0], &w.work_c[0], 3);
        // From 240, 4 a call reaches 0 after 60 calls.
        w.alpha[0] -= 4.0f;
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

void SkillFx414DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    const int cell = static_cast<int>(w.work_c[0]);
    // The cells come from the array that 408's load fills, since this skill's row loads no image.
    // The angle stays at the 0 set in phase 0, and the sphere is mirrored for side 1.
    DrawSlotRotated(0, cell >= 0 && cell < 3 ? kyouryokujiba_cells[cell] : 0, 18, w.angle[0], side == 1 ? 1 : 0);
    EndEffectDraw();
}

// ---- 415: three closing rings ----

int SkillFx415Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float st = d.st();
    switch (w.phase) {
    case 0:
        for (int i = 0; i < 3; ++i) {
            w.pos[i] = d.T();
            w.alpha[i] = 0.0f;
            w.scale[i] = st;
            // The rings start at frames 0, 10 and 20 of phase 2.
            w.work_b[i] = static_cast<float>(10 * i);
        }
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        d.user->pose = 1;
        w.phase = 2;
        w.frame = 0;
        return 1;
    case 2: {
        if (w.frame == 60) {
            w.phase = 3;
            w.frame = 0;
            return 1;
        }
        SeOncePerCall se;
        for (int i = 0; i < 3; ++i) {
            // A ring appears at full opacity on its start frame and begins shrinking on that same
            // call.
            if (w.frame == static_cast<int>(w.work_b[i])) {
                w.alpha[i] = 255.0f;
                se.Play(71);
            }
            if (!(w.alpha[i] > 0.0f)) continue;  // a ring gone below 0 stops shrinking
            w.scale[i] -= st / 30.0f;
            // A ring shrinks by st/30 a call; once it is half size, after about 15 calls, it also
            // fades by 12 a call.
            if (w.scale[i] <= st / 2.0f) w.alpha[i] -= 12.0f;
        }
        w.frame += 1;
        return 1;
    }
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

void SkillFx415DrawFront(int side) { FxClosingRingsDraw(side, 3, {kSheetEn, 6}); }

// ---- 417: shots that stop where they hit ----

int SkillFx417Update(int side) {
    // The three offsets are handed to the shared update, declared static so that they outlive the
    // call.
    static constexpr float kRows[3] = {32.0f, -32.0f, 32.0f};
    return StoppingShotsFromFrontUpdate(side, kRows, 76, true);
}

void SkillFx417DrawFront(int side) { FxCircleShotsDraw(side, kThunderCell, {kSheetTyuudama, 2}); }

// ---- 418: sparks from a circle above the user ----

int SkillFx418Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    if (w.phase == 0) {
        // All three sparks start 64*su above the user, aimed at where the target stands now, at 16
        // a call.
        const Vec2 from{d.U().x, d.U().y - 64.0f * su};
        const float h = AimFrom(from, d.T());
        for (int i = 0; i < 3; ++i) {
            w.pos[i] = from;
            w.work_a[i] = h;
            w.vel[i] = {16.0f * std::cos(h), 16.0f * std::sin(h)};
            // A quarter turn added to the heading lines the spark image up with its flight.
            w.angle[i] = static_cast<float>(h + kPi / 2);
            w.scale[i] = 4.0f;
            w.alpha[i] = 0.0f;
            // The sparks launch at frames 0, 9 and 18 of phase 2.
            w.work_b[i] = static_cast<float>(9 * i);
            w.work_c[i] = w.work_d[i] = 0.0f;
        }
        PlaceClosedCircle(from);
        w.frame = 0;
        w.phase = 1;  // and the same call makes phase 1's first step
    }
    switch (w.phase) {
    case 1:
        StepCircleOpen(side, 16, 3.0f * su, 32.0f * su);
        return 1;
    case 2: {
        // Setting the frame to 89 sends the next call here, ending phase 2 early.
        if (w.frame >= 89) {
            w.phase = 3;
            w.frame = 0;
            return 1;
        }
        SeOncePerCall se;
        w.work_c[kSlotCircle] += 1.0f;
        bool any_visible = false;
        for (int i = 0; i < 3; ++i) {
            const int launch = static_cast<int>(w.work_b[i]);
            if (w.frame >= launch) {
                StepSlot(i);
                if (w.frame == launch) {
                    w.alpha[i] = 255.0f;
                    PlaySe(76);
                }
                AnimateCell(&w.work_c[i], &w.work_d[i], 3);
            }
            // Contact is tested for every visible spark, whether or not it has launched yet.
            if (TruncOpacity(w.alpha[i]) > 0 && IsNearDoll(*d.target, w.pos[i].x, w.pos[i].y, 0.0)) {
                w.alpha[i] = 0.0f;  // hidden at its first contact
                se.Play(68);
                d.target->pose = 2;
            }
            if (TruncOpacity(w.alpha[i]) > 0) any_visible = true;
        }
        w.frame += 1;
        // This sends the next call to phase 3 once no spark counts as visible.
        if (!any_visible) w.frame = 89;
        return 1;
    }
    case 3:
        StepCircleClose(side, 3.0f * su, 3);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx418DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawMagicCircle(kSlotCircle, CircleShape::kLying, SkillGrSheetCell(kSheetMgc6, kThunderCell), 18, 255);
    for (int i = 0; i < 3; ++i)
        DrawSlotRotated(i, SkillGrSheetCell(kSheetDenki, static_cast<int>(w.work_d[i])), 18, w.angle[i], 0);
    EndEffectDraw();
}

// ---- 419: wobbling chains ----

int SkillFx419Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    if (w.phase == 0) {
        const Vec2 u = d.U();
        for (int i = 0; i < 3; ++i) {
            // All three chains start 8*su in front of the user.
            w.pos[i] = {u.x + 8.0f * su * d.dir, u.y};
            w.scale[i] = 3.0f;
            w.alpha[i] = 0.0f;
            w.work_c[i] = w.work_a[i] = 0.0f;
        }
        w.scale[kSlotCircle] = 0.0f;  // times phase 3 only: no circle is drawn
        w.frame = 0;
        w.phase = 1;  // and the same call makes phase 1's first step
    } else if (w.phase == 2) {
        // Calls n = 1 to 89 animate, and at n = 90 the code falls through to the phase 3 setup
        // below.
        const int n = ++w.frame;
        if (n < 90) {
            for (int i = 0; i < 3; ++i) {
                // All chains flip together every 4 calls.
                w.work_c[i] = static_cast<float>((n / 4) % 2);
                // Each chain picks a new random phase every 8 calls, offset by 5 calls per chain:
                // chain 0 at n = 8, 16, ..., chain 1 at 3, 11, ... and chain 2 at 6, 14, ....
                if ((n + 5 * i) % 8 == 0) w.work_a[i] = static_cast<float>(KitRandom(360) * kPi / 180.0);
                // The sine keeps each chain within 0.5 radians of a quarter turn in the side's
                // direction.
                w.angle[i] = static_cast<float>(d.dir * kPi / 2 + 0.5 * std::sin(w.work_a[i]));
            }
            if (n == 1) {
                for (int i = 0; i < 3; ++i) w.alpha[i] = 255.0f;
                PlaySe(50);
            }
            if (n == 10) d.target->pose = 2;  // no contact test
            // 25.5 a call over n = 80 to 89 takes 255 down to exactly 0.
            if (n >= 80)
                for (int i = 0; i < 3; ++i) w.alpha[i] = std::max(w.alpha[i] - 25.5f, 0.0f);
            return 1;
        }
        for (int i = 0; i < 3; ++i) w.alpha[i] = 0.0f;  // phase 3's first call
        d.user->pose = 0;
        w.phase = 3;
    }
    switch (w.phase) {
    case 1:
        StepCircleOpen(side, 16, 3.0f * su, 32.0f * su);
        return 1;
    case 3:
        // The circle's scale, zeroed in phase 0 and grown only by phase 1's opening, shrinks by
        // 3*su a call until the skill ends.
        w.scale[kSlotCircle] -= 3.0f * su;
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

void SkillFx419DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    for (int i = 0; i < 3; ++i) {
        const int a = TruncOpacity(w.alpha[i]);
        if (a <= 0) continue;
        KitSetBlendMode(18, a);
        const int flip = static_cast<int>(w.work_c[i]);
        // A quarter turn back from the chain's angle gives the direction in which its segments
        // run.
        const double along = w.angle[i] - kPi / 2;
        // Eleven segments are laid 144 apart; the first uses kaminari cell 2 and the rest cell 1,
        // all flipped together.
        for (int s = 0; s < 11; ++s) {
            const float x = static_cast<float>(w.pos[i].x + 144.0 * s * std::cos(along));
            const float y = static_cast<float>(w.pos[i].y + 144.0 * s * std::sin(along));
            KitDrawImagePivotScaledF(x, y, 13.0f, 48.0f, 3.0, 3.0, w.angle[i],
                                     SkillGrSheetCell(kSheetKaminari, s == 0 ? 2 : 1), 1, flip);
        }
    }
    EndEffectDraw();
}

// ---- 420 and 422: falling bolts ----

namespace {

void PlaceFallingBolt(int i, float x) {
    SkillGrWork& w = skill_gr_work;
    // Each bolt starts above the screen at y = -288 and falls 32 a call.
    w.pos[i] = {x, -288.0f};
    w.vel[i] = {0.0f, 32.0f};
    w.scale[i] = 4.0f;
    w.angle[i] = 0.0f;
    // The opacity is full from placement, so the draw shows each bolt even before its start frame.
    w.alpha[i] = 255.0f;
}

// The falling bolts' layer: one additive blend at 255, then every visible bolt.
void DrawFallingBolts(int bolts) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    KitSetBlendMode(18, 255);
    const int bolt = SkillGrSheetCell(kSheetKaminari2, 0);
    for (int i = 0; i < bolts; ++i)
        if (TruncOpacity(w.alpha[i]) > 0) KitDrawImageRotatedF(w.pos[i].x, w.pos[i].y, w.scale[i], w.angle[i], bolt, 1, 0);
    EndEffectDraw();
}

// Phase 3 of both: one call that hides the bolts and ends.
int EndFallingBolts(const EffectDolls& d, int bolts) {
    SkillGrWork& w = skill_gr_work;
    d.user->pose = 0;
    for (int i = 0; i < bolts; ++i) w.alpha[i] = 0.0f;
    w.phase = 4;
    return 1;
}

}  // namespace

int SkillFx420Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        for (int i = 0; i < 4; ++i) {
            // With dir = 1 the four bolts land 156 and 52 on either side of the target's x.
            PlaceFallingBolt(i, d.T().x + d.dir * static_cast<float>(104 * i - 156));
            // The bolts start 4 calls apart: at frames 0, 4, 8 and 12.
            w.work_b[i] = static_cast<float>(4 * i);
            w.work_c[i] = 0.0f;
        }
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        d.user->pose = 1;
        w.phase = 2;
        w.frame = 0;
        return 1;
    case 2: {
        if (w.frame == 90) {
            w.phase = 3;
            w.frame = 0;
            return 1;
        }
        SeOncePerCall se;
        for (int i = 0; i < 4; ++i) {
            const int start = static_cast<int>(w.work_b[i]);
            if (w.frame < start) continue;
            if (w.frame == start) se.Play(50);
            StepSlot(i);
            // Each bolt has its own hit flag, unlike 401's shared one, so each can strike once.
            HitOnce(i, &w.work_c[i], d, se);
        }
        w.frame += 1;
        return 1;
    }
    case 3:
        return EndFallingBolts(d, 4);
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx420DrawFront(int) { DrawFallingBolts(4); }

int SkillFx422Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        for (int i = 0; i < 2; ++i)
            PlaceFallingBolt(i, d.T().x + d.dir * d.st() * static_cast<float>(64 * i - 32));
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        d.user->pose = 1;
        d.target->pose = 2;  // from the start, without a hit test
        w.phase = 2;
        w.frame = 0;
        return 1;
    case 2:
        if (w.frame == 90) {
            w.phase = 3;
            w.frame = 0;
            return 1;
        }
        // Both bolts move from the first call, with one sound.
        if (w.frame == 0) PlaySe(50);
        StepSlot(0);
        StepSlot(1);
        w.frame += 1;
        return 1;
    case 3:
        return EndFallingBolts(d, 2);
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx422DrawFront(int) { DrawFallingBolts(2); }

namespace {
// Skill 421 takes its update and front layer from the shared card-volley and sprite-list code.
constexpr SkillGrRow kRows[] = {
    {410, SkillFx410Update, nullptr, SkillFx410DrawFront, nullptr, nullptr},
    {411, SkillFx411Update, nullptr, SkillFx411DrawFront, SkillFx411Load, SkillFx411Unload},
    {412, SkillFx412Update, nullptr, SkillFx412DrawFront, SkillFx412Load, SkillFx412Unload},
    {413, SkillFx413Update, nullptr, SkillFx413DrawFront, SkillFx413Load, SkillFx413Unload},
    {414, SkillFx414Update, nullptr, SkillFx414DrawFront, nullptr, nullptr},
    {415, SkillFx415Update, nullptr, SkillFx415DrawFront, nullptr, nullptr},
    {416, SkillFx416Update, nullptr, SkillFx416DrawFront, SkillFx416Load, SkillFx416Unload},
    {417, SkillFx417Update, nullptr, SkillFx417DrawFront, nullptr, nullptr},
    {418, SkillFx418Update, nullptr, SkillFx418DrawFront, nullptr, nullptr},
    {419, SkillFx419Update, nullptr, SkillFx419DrawFront, nullptr, nullptr},
    {420, SkillFx420Update, nullptr, SkillFx420DrawFront, nullptr, nullptr},
    {421, FxCardVolleyUpdate421, nullptr, FxSpriteListDrawFront421, nullptr, nullptr},
    {422, SkillFx422Update, nullptr, SkillFx422DrawFront, nullptr, nullptr},
};
}  // namespace

// The span covers the namespace-scope array, so it stays valid for the whole program.
std::span<const SkillGrRow> ThunderEffects410To422() { return kRows; }

// The nether skills 601-609 (see nether_601_609.h): their updates, own images and layers.
#include "effects/nether/nether_601_609.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/fx_javelin.h"
#include "effects/core/fx_placing.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/light/light_458_467.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

constexpr float kGround = 490.0f;
constexpr int kNetherCell = 10;

float Random(int n) { return static_cast<float>(KitRandom(n)); }

// The frame count as a phase's tests read it, advanced at the end of the call (counter last).
int CallThenCount() { return skill_gr_work.frame++; }

void EnterPhase(int phase) {
    skill_gr_work.phase = phase;
    skill_gr_work.frame = 0;
}

// The call of a phase counted last whose call `end` only opens the next phase: -1 on that call.
int PhaseCall(int end) {
    const int f = CallThenCount();
    if (f != end) return f;
    EnterPhase(skill_gr_work.phase + 1);
    return -1;
}

}  // namespace

// ---- 601: shapes rising under the target, a cursed image ----

namespace {

constexpr int kImage = 100;
constexpr int kRisers = 18;

int boureimidnight_cells[3] = {};

}  // namespace

int SkillFx601Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        for (int j = 0; j < 6; ++j)
            for (int set = 0; set < 3; ++set) {  // a laser, a small ball and a large ball, 4 calls apart
                const int i = 6 * set + j;
                w.pos[i] = {d.T().x + 6.0f * Random(32) - 96.0f, kGround};
                w.vel[i] = {0.0f, -8.0f};
                w.scale[i] = 2.0f;
                w.angle[i] = set == 0 ? static_cast<float>(kPi / 2) : 0.0f;
                w.alpha[i] = 0.0f;
                w.work_b[i] = static_cast<float>(12 * j + 4 * set);
            }
        w.pos[kImage] = {d.T().x, 474.0f};
        w.scale[kImage] = 4.0f;
        w.alpha[kImage] = w.work_b[kImage] = w.work_c[kImage] = 0.0f;
        w.alpha[kSlotTint] = 0.0f;
        EnterPhase(1);
        return 1;
    case 1:
        w.alpha[kSlotTint] += 4.0f;
        if (w.alpha[kSlotTint] >= 64.0f) {
            w.alpha[kSlotTint] = 64.0f;
            d.user->pose = 1;
            EnterPhase(2);
        }
        return 1;
    case 2: {
        const int f = PhaseCall(120);
        if (f < 0) return 1;
        StepCellTick(&w.work_b[kImage], &w.work_c[kImage], 4, 3, true);
        w.alpha[kImage] = std::min(w.alpha[kImage] + 15.9375f, 255.0f);
        SeOncePerCall se;
        const float ff = static_cast<float>(f);
        for (int i = 0; i < kRisers; ++i) {
            if (ff < w.work_b[i]) continue;
            if (ff == w.work_b[i]) {
                w.alpha[i] = 255.0f;
                d.target->pose = 2;
                se.Play(71);
            }
            w.pos[i].y -= 8.0f;
            if (ff >= w.work_b[i] + 30.0f) FadeToZero(&w.alpha[i], 25.5f);
        }
        return 1;
    }
    case 3: {
        const int f = CallThenCount();
        if (f == 17) {
            d.user->pose = 0;
            w.phase = 4;
            return 1;
        }
        FadeToZero(&w.alpha[kSlotTint], 4.0f);
        FadeToZero(&w.alpha[kImage], 15.9375f);
        StepCellTick(&w.work_b[kImage], &w.work_c[kImage], 4, 3, true);
        return 1;
    }
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx601DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawSlotRotated(kImage, FxImageHandle({0, 0, boureimidnight_cells, 3}, TruncOpacity(w.work_c[kImage])), 18, 0.0f,
                    side == 1 ? 1 : 0);
    constexpr int kSheets[3] = {kSheetLaser, kSheetTyuudama, kSheetTyoudan};
    for (int i = 0; i < kRisers; ++i)  // full strength until the fading alpha drops below 1
        if (TruncOpacity(w.alpha[i]) >= 1)
            DrawSlotAtOpacity(i, SkillGrSheetCell(kSheets[i / 6], 2), 18, 255, w.angle[i], 0);
    EndEffectDraw();
}

void SkillFx601Load() { QueueOwnImage(boureimidnight_cells, "boureimidnight.png", {3, 1, 3, 76, 25}); }
void SkillFx601Unload() { DeleteOwnImage(boureimidnight_cells); }

// ---- 602: beams strike around the target while the user vanishes and blinks back ----

int SkillFx602Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        d.user->opacity = 0.0f;
        w.work_b[kImage] = 15.9375f;  // the blink step
        w.work_c[kImage] = 0.0f;      // the blinks made
        for (int k = 0; k < 8; ++k) {
            w.pos[k] = {d.T().x + 6.0f * Random(48) - 144.0f, -32.0f};
            w.aux[k] = {w.pos[k].x, kGround};
            w.work_b[k] = (Random(32) + 10.0f) / 42.0f;
            w.work_c[k] = 0.0f;
            w.work_d[k] = static_cast<float>(4 * k);
            w.angle[k] = static_cast<float>(-kPi / 2);
            w.scale[k] = 0.0f;
            w.alpha[k] = 255.0f;
        }
        w.alpha[kSlotTint] = 0.0f;
        EnterPhase(1);
        return 1;
    case 1:
        w.alpha[kSlotTint] += 8.5f;
        if (w.alpha[kSlotTint] >= 255.0f) {
            d.user->pose = 1;
            EnterPhase(2);
        }
        return 1;
    case 2: {
        const int f = CallThenCount();
        if (f < 60) {
            SeOncePerCall se;
            const float ff = static_cast<float>(f);
            for (int k = 0; k < 8; ++k) {
                if (ff < w.work_d[k]) continue;
                if (ff == w.work_d[k]) se.Play(82);
                if (w.work_c[k] == 0.0f) {  // striking down
                    w.scale[k] += 0.4f;
                    if (w.scale[k] > 4.0f) {
                        w.scale[k] = 4.0f;
                        w.work_c[k] = 1.0f;
                        d.target->pose = 2;
                    }
                } else {  // withdrawing from the ground up; once gone it stays at scale 0
                    w.work_c[k] = 2.0f;
                    w.pos[k] = w.aux[k];
                    w.scale[k] -= 0.4f;
                    if (w.scale[k] < 0.0f) {
                        w.scale[k] = 0.0f;
                        w.work_c[k] = 1.0f;
                    }
                }
            }
            return 1;
        }
        d.user->opacity += w.work_b[kImage];  // the record is packed: no reference to the field
        if (d.user->opacity >= 255.0f || d.user->opacity <= 0.0f) {
            w.work_b[kImage] = -w.work_b[kImage];
            w.work_c[kImage] += 1.0f;
        }
        if (w.work_c[kImage] > 2.0f) EnterPhase(3);
        return 1;
    }
    case 3:
        w.alpha[kSlotTint] -= 8.5f;
        if (w.alpha[kSlotTint] < 0.0f) {
            w.alpha[kSlotTint] = 0.0f;
            w.phase = 4;
            d.user->pose = 0;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// ---- 603: three shadow spears ----

namespace {

int shadowjavelin_cells[4] = {};

FxJavelinParams ShadowJavelin() {
    return {kNetherCell, {kSheetYari, kNetherCell}, 18, {0, 0, shadowjavelin_cells, 4}, 47, false, false, true};
}

}  // namespace

void FxJavelinDrawFront603(int side) { FxJavelinDrawFront(side, ShadowJavelin()); }
void SkillFx603Load() { QueueOwnImage(shadowjavelin_cells, "shadowjavelin.png", {4, 4, 1, 44, 40}); }
void SkillFx603Unload() { DeleteOwnImage(shadowjavelin_cells); }

// ---- 604: twelve crossing slashes ----

int SkillFx604Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        for (int j = 0; j < 6; ++j)
            for (int m = 0; m < 2; ++m) {
                const int i = 2 * j + m;
                const float fm = static_cast<float>(m);
                w.pos[i] = {d.T().x - (80.0f - 16.0f * fm) * d.dir + 32.0f * static_cast<float>(j) * d.dir,
                            d.T().y - 360.0f + 720.0f * fm};
                w.vel[i] = {0.0f, m == 0 ? 64.0f : -64.0f};
                w.scale[i] = 2.0f;
                w.angle[i] = static_cast<float>(kPi / 2);
                w.alpha[i] = 0.0f;
            }
        EnterPhase(1);
        return 1;
    case 1: {
        const int f = CallThenCount();
        if (f == 30) {
            for (int i = 0; i < 12; ++i) w.alpha[i] = 255.0f;
            EnterPhase(2);
            return 1;
        }
        if (f == 0) {
            PlaySe(150);
            d.user->pose = 1;
        }
        for (int i = 0; i < 12; ++i) w.alpha[i] += 8.5f;
        return 1;
    }
    case 2: {
        const int f = PhaseCall(15);
        if (f < 0) return 1;
        for (int i = 0; i < 12; ++i) StepSlot(i);
        if (f == 8) {
            PlaySe(141);
            d.target->pose = 2;
        }
        return 1;
    }
    case 3: {
        const int f = CallThenCount();
        if (f == 30) {
            for (int i = 0; i < 12; ++i) w.alpha[i] = 0.0f;
            d.user->pose = 0;
            EnterPhase(4);
            return 1;
        }
        for (int i = 0; i < 12; ++i) w.alpha[i] -= 8.5f;
        return 1;
    }
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx604DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    const int slash = SkillGrSheetCell(kSheetLaser, 10);
    for (int i = 0; i < 12; ++i) {
        const int a = TruncOpacity(w.alpha[i]);
        if (a < 1) continue;
        KitSetBlendMode(18, a);
        KitDrawImagePivotScaledF(w.pos[i].x, w.pos[i].y, 61.0f, 5.0f, w.scale[i], w.scale[i], w.angle[i], slash, 1, 0);
    }
    EndEffectDraw();
}

// ---- 605: falling wisps that bounce off the target ----

void FxFallingWispsDraw(int side, const FxImage& image, int slots, FxCellOffset cell_from) {
    FxSpriteRow(side, {image, slots, FxTest::kAlpha, FxGate::kNone, false, true, 18, cell_from});
}

int SkillFx605Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        for (int k = 0; k < 6; ++k) {
            w.pos[k] = {d.T().x + d.st() * (Random(30) - 15.0f), -128.0f};
            w.vel[k] = {0.0f, 0.0f};
            w.alpha[k] = 0.0f;
            w.scale[k] = 4.0f;
            w.work_b[k] = Random(16) + 1.0f;
            w.work_c[k] = w.work_d[k] = w.work_e[k] = w.work_f[k] = 0.0f;
        }
        EnterPhase(1);
        return 1;
    case 1:
        d.user->pose = 1;
        EnterPhase(2);
        return 1;
    case 2: {
        const int f = PhaseCall(120);
        if (f < 0) return 1;
        SeOncePerCall se;
        const float ff = static_cast<float>(f);
        for (int k = 0; k < 6; ++k) {
            if (ff < w.work_b[k]) continue;
            if (ff == w.work_b[k]) {
                w.alpha[k] = 255.0f;
                se.Play(113);
            }
            w.vel[k].y += 1.0f;
            StepSlot(k);
            if (w.work_c[k] == 0.0f && IsNearDoll(*d.target, w.pos[k].x, w.pos[k].y, 0.0)) {
                w.vel[k].y = -12.0f;
                w.vel[k].x -= 0.1f * (d.T().x - w.pos[k].x);  // pushed away from the target's centre line
                w.work_c[k] = 1.0f;
                se.Play(68);
                d.target->pose = 2;
            }
            if (w.pos[k].y > kGround && w.work_d[k] == 0.0f) {
                w.vel[k].y = -12.0f;
                w.work_d[k] = 1.0f;
            }
            StepCellTick(&w.work_f[k], &w.work_e[k], 4, 3, true);
        }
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

void SkillFx605DrawFront(int side) { FxFallingWispsDraw(side, {kSheetHinotama, 3}, 6, FxCellOffset::kWorkE); }

// ---- 606: a shadow ball bursting into a dark cloud ----

namespace {

constexpr int kCloud = 100;

// The cloud's cells while it shows, four calls a cell, and its fade of 255/32 a call from cell 4 on
// (no floor: it lands on 0 exactly). Phase 3 runs only the fade.
void StepCloud(bool cells) {
    SkillGrWork& w = skill_gr_work;
    if (cells && w.alpha[kCloud] > 0.0f && ++w.work_b[kCloud] >= 4.0f) {
        w.work_b[kCloud] = 0.0f;
        w.work_c[kCloud] += 1.0f;  // the drawn cell is this mod 4
    }
    if (w.work_c[kCloud] >= 4.0f) w.alpha[kCloud] -= 255.0f / 32.0f;
}

// Phase 3 of 606: the circle closes while the cloud stays hidden.
void Close606(int side, float s) {
    SkillGrWork& w = skill_gr_work;
    w.alpha[kCloud] = 0.0f;
    StepCircleClose(side, 3.0f * s, 1);  // hides the ball as it closes
    StepCloud(false);
}

}  // namespace

int SkillFx606Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    switch (w.phase) {
    case 0: {
        const Vec2 p = PlaceFrontCircle(d);
        const Vec2 t = d.T();
        w.pos[0] = p;
        w.vel[0] = {(t.x - p.x) / 32.0f, (t.y - p.y) / 32.0f - 16.0f};
        w.scale[0] = 4.0f;
        w.alpha[0] = w.work_c[0] = 0.0f;
        w.work_b[0] = 1.0f;
        w.scale[kCloud] = 4.0f;
        w.alpha[kCloud] = w.work_b[kCloud] = w.work_c[kCloud] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        StepCircleOpen(side, 16, 3.0f * s, 32.0f * s);  // the set-up call is the opening's first
        StepCloud(true);
        return 1;
    }
    case 1:
        StepCircleOpen(side, 16, 3.0f * s, 32.0f * s);
        StepCloud(true);
        return 1;
    case 2: {
        const int n = ++w.frame;
        if (n >= 180) {  // the 180th call, or the call after the cloud has gone
            w.frame = 0;
            w.phase = 3;
            Close606(side, s);
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        if (n == 1) {
            w.alpha[0] = 255.0f;
            PlaySe(89);
        }
        StepSlot(0);
        w.vel[0].y += 1.0f;
        if (w.pos[0].y > kGround) {
            w.pos[0].y = kGround;
            w.vel[0].y = -0.8f * w.vel[0].y;
        }
        if (w.work_c[0] == 0.0f && IsNearDoll(*d.target, w.pos[0].x, w.pos[0].y, 0.0)) {
            w.alpha[0] = 0.0f;
            w.work_c[0] = 1.0f;
            PlaySe(74);
            w.pos[kCloud] = d.T();
            w.alpha[kCloud] = 255.0f;
            d.target->pose = 2;
        }
        if (w.work_c[0] == 1.0f && w.alpha[kCloud] == 0.0f) w.frame = 255;
        StepCloud(true);
        return 1;
    }
    case 3:
        Close606(side, s);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx606DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawMagicCircle(kSlotCircle, CircleShape::kStanding, SkillGrSheetCell(kSheetMgc5, kNetherCell), 18, 255);
    DrawSlotRotated(0, SkillGrSheetCell(kSheetOodama2, kNetherCell), 18, 0.0f, 0);
    DrawSlotRotated(kCloud, SkillGrSheetCell(kSheetKurokiri, TruncOpacity(w.work_c[kCloud]) % 4), 19, 0.0f, 0);
    EndEffectDraw();
}

// ---- 607: three slowly glowing orbs over a darkened screen ----

int SkillFx607Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 t = d.T();
        const Vec2 offsets[3] = {{-96.0f, -96.0f}, {96.0f, 0.0f}, {-96.0f, 96.0f}};
        for (int k = 0; k < 3; ++k) {
            w.pos[k] = {t.x + offsets[k].x * d.dir, t.y + offsets[k].y};
            w.scale[k] = 4.0f;
            w.alpha[k] = 0.0f;
            w.work_b[k] = static_cast<float>(10 * k);
        }
        w.alpha[kSlotTint] = 0.0f;
        EnterPhase(1);
        return 1;
    }
    case 1: {
        const int f = PhaseCall(90);
        if (f < 0) return 1;
        w.alpha[kSlotTint] = std::min(w.alpha[kSlotTint] + 4.0f, 64.0f);
        SeOncePerCall se;
        const float ff = static_cast<float>(f);
        for (int k = 0; k < 3; ++k) {
            if (ff < w.work_b[k]) continue;
            if (ff == w.work_b[k]) se.Play(89);
            w.alpha[k] = std::min(w.alpha[k] + 4.25f, 255.0f);
        }
        return 1;
    }
    case 2:
        PhaseCall(30);  // only counts
        return 1;
    case 3:
        if (w.frame < 90) {
            const float ff = static_cast<float>(CallThenCount());
            for (int k = 0; k < 3; ++k)
                if (ff >= w.work_b[k]) FadeToZero(&w.alpha[k], 4.25f);
            return 1;
        }
        StepFadeToEnd(&w.alpha[kSlotTint], 4.0f, side);  // the count stays at 90
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx607DrawFront(int side) { FxStarRowDraw(side, {kSheetOodama2, 2}, 3); }

// ---- 608: five flames around the target bursting into sparks ----

namespace {

constexpr int kFlames = 5;
constexpr int kSpark0 = 5;  // flame j's sparks: slots 5 + 8 j .. 12 + 8 j

float ToRadians(float degrees) { return static_cast<float>(degrees * kPi / 180.0); }

// Phase 3 of 608: the circle and the darkening go down together; phase 4 once both are 0.
void Close608(int side, float s) {
    SkillGrWork& w = skill_gr_work;
    if (w.frame++ == 0) {
        for (int j = 0; j < kFlames; ++j) w.alpha[j] = 0.0f;
        EffectDolls(side).user->pose = 0;
    }
    w.work_c[kSlotCircle] += 1.0f;
    FadeToZero(&w.scale[kSlotCircle], 3.0f * s);
    FadeToZero(&w.alpha[kSlotTint], 4.0f);
    if (w.scale[kSlotCircle] == 0.0f && w.alpha[kSlotTint] == 0.0f) w.phase = 4;
}

}  // namespace

int SkillFx608Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    switch (w.phase) {
    case 0: {
        const Vec2 t = d.T();
        const float r = 32.0f * d.st();
        for (int j = 0; j < kFlames; ++j) {
            const double a = (72.0 * j - 90.0) * kPi / 180.0;
            w.pos[j] = {t.x + r * static_cast<float>(std::cos(a)), t.y + r * static_cast<float>(std::sin(a))};
            w.scale[j] = 4.0f;
            w.alpha[j] = 0.0f;
            w.work_b[j] = static_cast<float>(4 * j + 1);
            w.work_c[j] = w.work_d[j] = 0.0f;
            for (int m = 0; m < 8; ++m) {
                const int k = kSpark0 + 8 * j + m;
                const double b = m * kPi / 4.0;
                w.pos[k] = w.pos[j];
                w.scale[k] = 3.0f;
                w.alpha[k] = 0.0f;
                w.vel[k] = {8.0f * static_cast<float>(std::cos(b)), 8.0f * static_cast<float>(std::sin(b))};
            }
        }
        w.alpha[kSlotTint] = 0.0f;
        PlaceFrontCircle(d);
        w.frame = 0;
        w.phase = 1;
    }
        [[fallthrough]];  // the set-up call is the opening's first
    case 1:
        StepCircleOpen(side, 16, 3.0f * s, 32.0f * s);
        w.alpha[kSlotTint] = std::min(w.alpha[kSlotTint] + 4.0f, 64.0f);
        return 1;
    case 2: {
        const int n = ++w.frame;
        if (n == 120) {
            w.frame = 0;
            w.phase = 3;
            Close608(side, s);
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        if (n == 1) PlaySe(99);
        SeOncePerCall se;
        for (int j = 0; j < kFlames; ++j) {
            if (static_cast<float>(n) <= w.work_b[j]) continue;
            const float age = (w.work_c[j] += 1.0f);
            if (age < 5.0f) continue;
            w.angle[j] = ToRadians(Random(360));
            if (age < 64.0f) {  // burning
                w.work_d[j] = static_cast<float>(static_cast<int>(age / 2.0f) % 3);
                w.alpha[j] = std::min(w.alpha[j] + 16.0f, 255.0f);
                continue;
            }
            if (w.alpha[j] == 255.0f) {  // bursting
                d.target->pose = 2;
                se.Play(100);
            }
            FadeToZero(&w.alpha[j], 32.0f);
            for (int m = 0; m < 8; ++m) {
                const int k = kSpark0 + 8 * j + m;
                StepSlot(k);
                if (w.alpha[j] > 0.0f) {
                    w.alpha[k] = 255.0f;
                } else {
                    FadeToZero(&w.alpha[k], 8.0f);
                }
            }
        }
        return 1;
    }
    case 3:
        Close608(side, s);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx608DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawScreenTint(255, 255, 255, 19, w.alpha[kSlotTint]);  // in front: it darkens the dolls too
    for (int j = 0; j < kFlames; ++j) {
        const int a = TruncOpacity(w.alpha[j]);
        if (a >= 1 && w.scale[j] > 0.0f) {
            KitSetBlendMode(18, a);
            const int flip = static_cast<int>(w.work_c[j] / 8.0f) % 2;  // by age, not by side
            KitDrawImagePivotF(w.pos[j].x, w.pos[j].y, 16.0f, 32.0f, w.scale[j], w.angle[j],
                               SkillGrSheetCell(kSheetHinotama, 12 + TruncOpacity(w.work_d[j])), 1, flip);
        }
        for (int m = 0; m < 8; ++m) {
            const int k = kSpark0 + 8 * j + m;
            const int sa = TruncOpacity(w.alpha[k]);
            if (sa < 1) continue;
            KitSetBlendMode(18, sa);
            KitDrawImageRotatedF(w.pos[k].x, w.pos[k].y, 3.0, w.angle[j], SkillGrSheetCell(kSheetTyuudama, 10), 1, 0);
        }
    }
    EndEffectDraw();
}

// ---- 609: a stream of flames shot from behind the user ----

int SkillFx609Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        for (int k = 0; k < 16; ++k) {
            w.pos[k] = {d.U().x - 160.0f * d.dir, d.T().y + 4.0f * d.st() * (Random(20) - 10.0f)};
            w.scale[k] = 4.0f;
            w.angle[k] = static_cast<float>(-d.dir * kPi / 2);
            w.vel[k] = {32.0f * d.dir, 0.0f};
            w.work_b[k] = static_cast<float>(4 * k);
            w.work_c[k] = w.work_d[k] = w.work_f[k] = w.alpha[k] = 0.0f;
        }
        w.alpha[kSlotTint] = 0.0f;
        EnterPhase(1);
        return 1;
    case 1:
        if (CallThenCount() == 16) {
            PlaySe(156);
            EnterPhase(2);
            return 1;
        }
        w.alpha[kSlotTint] = std::min(w.alpha[kSlotTint] + 4.0f, 64.0f);
        return 1;
    case 2: {
        const int f = PhaseCall(120);
        if (f < 0) return 1;
        SeOncePerCall se;
        const float ff = static_cast<float>(f);
        for (int k = 0; k < 16; ++k) {
            if (ff < w.work_b[k]) continue;
            if (ff == w.work_b[k]) w.alpha[k] = 255.0f;
            StepSlot(k);
            StepCellTick(&w.work_d[k], &w.work_f[k], 4, 3, true);
            HitOnce(k, &w.work_c[k], d, se);  // the flame flies on
        }
        return 1;
    }
    case 3:
        if (StepFadeToEnd(&w.alpha[kSlotTint], 4.0f, side))
            for (int k = 0; k < 16; ++k) w.alpha[k] = 0.0f;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx609DrawFront(int side) {
    FxSpriteRow(side, {{kSheetHinotama, 3}, 16, FxTest::kAlpha, FxGate::kNone, true, true, 18, FxCellOffset::kWorkF});
}

namespace {
constexpr SkillGrRow kRows[] = {
    {601, SkillFx601Update, FxScreenTintDrawBack47, SkillFx601DrawFront, SkillFx601Load, SkillFx601Unload},
    {602, SkillFx602Update, FxScreenTintDrawBack47, SkillFx169DrawFront, nullptr, nullptr},
    {603, FxJavelinUpdate603, nullptr, FxJavelinDrawFront603, SkillFx603Load, SkillFx603Unload},
    {604, SkillFx604Update, nullptr, SkillFx604DrawFront, nullptr, nullptr},
    {605, SkillFx605Update, nullptr, SkillFx605DrawFront, nullptr, nullptr},
    {606, SkillFx606Update, nullptr, SkillFx606DrawFront, nullptr, nullptr},
    {607, SkillFx607Update, FxScreenTintDrawBack47, SkillFx607DrawFront, nullptr, nullptr},
    {608, SkillFx608Update, nullptr, SkillFx608DrawFront, nullptr, nullptr},
    {609, SkillFx609Update, FxScreenTintDrawBack47, SkillFx609DrawFront, nullptr, nullptr},
};
}  // namespace

std::span<const SkillGrRow> NetherEffects601To609() { return kRows; }

// The fighting skills 667-674 (see fighting_667_674.h): their updates, own image and layers.
#include "effects/fighting/fighting_667_674.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_placing.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/fighting/fighting_651_658.h"
#include "effects/fighting/fighting_659_666.h"
#include "effects/poison/poison_551_558.h"
#include "effects/poison/poison_559_567.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

constexpr int kFightingCell = 12;

int shintou_cells[2] = {0};

// The circle placed closed in front of the user at the height `y`.
void PlaceCircleInFront(const EffectDolls& d, float y) { PlaceClosedCircle({d.U().x + 32.0f * d.su() * d.dir, y}); }

void DrawFightingCircle() {
    DrawMagicCircle(kSlotCircle, CircleShape::kStanding, SkillGrSheetCell(kSheetMgc6, kFightingCell), 18, 255);
}

// A shot from in front of the user at the height `y`, 46 px a call along the facing, hidden, launched on
// `launch`, neither launched nor hit yet.
void SetUpStraightShot(int slot, const EffectDolls& d, float y, float launch) {
    SkillGrWork& w = skill_gr_work;
    w.pos[slot] = {d.U().x + 32.0f * d.su() * d.dir, y};
    w.vel[slot] = {46.0f * d.dir, 0.0f};
    w.angle[slot] = static_cast<float>(d.dir * kPi / 2);
    w.scale[slot] = 4.0f;
    w.alpha[slot] = w.work_c[slot] = w.work_d[slot] = 0.0f;
    w.work_b[slot] = launch;
}

// Phase 2 of a volley from the circle: a call that finds the counter at `calls` or more only moves on to
// phase 3; otherwise rotation + 1 and the volley, the counter + 1 or 255 once every shot is hidden.
void StepVolleyStage(int calls, int shots, int launch_se, bool release_next, const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    if (w.frame >= calls) {
        w.phase = 3;
        return;
    }
    w.work_c[kSlotCircle] += 1.0f;
    SeOncePerCall se;
    w.frame = StepShotVolley(shots, launch_se, release_next, w.frame, d, se) ? 255 : w.frame + 1;
}

}  // namespace

bool StepShotVolley(int count, int launch_se, bool release_next, int counter, const EffectDolls& d, SeOncePerCall& se) {
    SkillGrWork& w = skill_gr_work;
    for (int i = 0; i < count; ++i) {
        if (static_cast<float>(counter) < w.work_b[i]) continue;
        if (w.work_c[i] == 0.0f) StepSlot(i);
        if (w.work_d[i] == 0.0f) {
            w.work_d[i] = 1.0f;
            w.alpha[i] = 255.0f;
            se.Play(launch_se);
        }
    }
    // Hits after every shot has moved: a shot released by a hit leaves on the next call.
    bool all_hidden = true;
    for (int i = 0; i < count; ++i) {
        if (HitOnce(i, &w.work_c[i], d, se) && release_next && i + 1 < count) w.work_b[i + 1] = 1.0f;
        if (w.work_c[i] != 0.0f) FadeToZero(&w.alpha[i], 16.0f);
        all_hidden = all_hidden && w.alpha[i] == 0.0f;
    }
    return all_hidden;
}

// ---- 667: speed lines, then a fist (666's update) ----

void SkillFx667DrawFront(int side) { FxSpeedLinesAndFlierDraw(side, {kSheetKobusi, 0}, false); }

// ---- 668: a wave from the circle ----

int SkillFx668Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const float ty = d.T().y;
        SetUpStraightShot(0, d, ty, 0.0f);
        w.work_e[0] = w.work_f[0] = 0.0f;
        PlaceCircleInFront(d, ty);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 2:
        StepVolleyStage(90, 1, 89, false, d);
        if (w.phase == 2 && w.work_d[0] != 0.0f) StepCellTick(&w.work_f[0], &w.work_e[0], 4, 3, true);
        return 1;
    case 3:
        StepCircleClose(side, 3.0f * d.su(), 0);
        return 1;
    default:
        return StepFrontCircleStages(side);
    }
}

void SkillFx668DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawFightingCircle();
    const int a = TruncOpacity(w.alpha[0]);
    if (a > 0) {
        KitSetBlendMode(18, a);
        KitDrawImagePivotScaledF(w.pos[0].x, w.pos[0].y, 24.0f, 40.0f, w.scale[0] * 0.5, w.scale[0], w.angle[0],
                                 SkillGrSheetCell(kSheetHadoudan1, 18 + static_cast<int>(w.work_e[0])), 1,
                                 side == 1 ? 1 : 0);
    }
    EndEffectDraw();
}

// ---- 669 and 670: beams with a pulsing width, from a start slot to a moving head ----
// A beam keeps its width in its start slot's scale and its pulse there (work_b, direction work_c); its
// head slot holds the hit flag in work_b and the start value in work_d.

namespace {

// One phase-2 call of a beam that grows by 0.2 up to 6 before its start value f, shows its head moving
// for `flight` calls from f (SE 73 on f; the first contact puts the target in pose 2, the head flies on),
// then thins by 0.2: true in the call its width falls below 0.
bool StepPulsedBeam(int start, int head, int n, int flight, const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    const int f = static_cast<int>(w.work_d[head]);
    StepGlowPulse(start);
    if (n < f) {
        w.scale[start] = std::min(w.scale[start] + 0.2f, 6.0f);
        return false;
    }
    if (n < f + flight) {
        if (n == f) PlaySe(73);  // each beam its own request: the queue keeps two of an id
        w.alpha[head] = 255.0f;
        StepSlot(head);
        if (w.work_b[head] == 0.0f && IsNearDoll(*d.target, w.pos[head].x, w.pos[head].y, 0.0)) {
            w.work_b[head] = 1.0f;
            d.target->pose = 2;
        }
        return false;
    }
    w.scale[start] -= 0.2f;
    if (w.scale[start] >= 0.0f) return false;
    w.scale[start] = 0.0f;
    return true;
}

void SetUpPulsedBeam(int start, int head, Vec2 at, Vec2 velocity, float start_value) {
    SkillGrWork& w = skill_gr_work;
    w.pos[start] = at;
    w.scale[start] = w.work_b[start] = w.work_c[start] = 0.0f;
    w.pos[head] = at;
    w.vel[head] = velocity;
    w.alpha[head] = w.scale[head] = w.work_b[head] = 0.0f;
    w.work_d[head] = start_value;
}

// A vertical beam at the blend set: beamEnd cell 12 at its head (and at its start when `start_end`),
// then its body from the start to the head, each `width` wide.
void DrawVerticalBeam(int start, int head, double width, bool start_end) {
    const SkillGrWork& w = skill_gr_work;
    const int end = SkillGrSheetCell(kSheetBeamEnd, kFightingCell);
    if (start_end) KitDrawImageRotatedF(w.pos[start].x, w.pos[start].y, width, 0.0, end, 1, 0);
    KitDrawImageRotatedF(w.pos[head].x, w.pos[head].y, width, 0.0, end, 1, 0);
    KitDrawImagePivotScaledF(w.pos[start].x, w.pos[start].y, 32.0f, 16.0f, width,
                             (w.pos[start].y - w.pos[head].y) * 0.0625, 0.0, SkillGrSheetCell(kSheetBeam, kFightingCell),
                             1, 0);
}

constexpr int kDownStart = 100, kDownHead = 102;

}  // namespace

int SkillFx669Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const float tx = d.T().x;
        for (int k = 0; k < 2; ++k)
            SetUpPulsedBeam(kDownStart + k, kDownHead + k, {tx, 0.0f}, {0.0f, 64.0f}, static_cast<float>(30 + 90 * k));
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
        const int n = ++w.frame;
        if (n >= 240) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        for (int k = 0; k < 2; ++k) {
            if (n == 1) PlaySe(74);  // once for each beam
            if (StepPulsedBeam(kDownStart + k, kDownHead + k, n, 90, d) && k == 1) w.frame = 1024;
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

void SkillFx669DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    const double factor[2] = {0.125, 0.8};  // a thin beam, then a broad one
    for (int k = 0; k < 2; ++k) {
        const int start = kDownStart + k, head = kDownHead + k;
        if (!(w.alpha[head] > 0.0f)) continue;
        KitSetBlendMode(18, 255);
        DrawVerticalBeam(start, head, static_cast<double>(w.work_b[start]) * w.scale[start] * factor[k], true);
    }
    EndEffectDraw();
}

namespace {
constexpr int kRiseStart = 100, kRiseHead = 109, kRisingBeams = 9;
}  // namespace

int SkillFx670Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        for (int j = 0; j < kRisingBeams; ++j) {
            // The centre beam first, then pairs 128 px further out on either side, 30 calls apart.
            const int m = j <= 4 ? j : j - 4;
            const float x = 480.0f + (j <= 4 ? 128.0f : -128.0f) * static_cast<float>(m);
            SetUpPulsedBeam(kRiseStart + j, kRiseHead + j, {x, 490.0f}, {0.0f, -64.0f}, static_cast<float>(30 + 30 * m));
        }
        d.user->pose = 1;
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        w.alpha[kSlotTint] += 6.375f;
        if (w.alpha[kSlotTint] >= 102.0f) {
            w.alpha[kSlotTint] = 102.0f;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2: {
        const int n = ++w.frame;
        if (n >= 240) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        for (int j = 0; j < kRisingBeams; ++j)
            if (StepPulsedBeam(kRiseStart + j, kRiseHead + j, n, 60, d) && j == kRisingBeams - 1) w.frame = 1024;
        return 1;
    }
    case 3:
        StepFadeToEnd(&w.alpha[kSlotTint], 6.375f, side);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx670DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    for (int j = 0; j < kRisingBeams; ++j) {
        const int start = kRiseStart + j, head = kRiseHead + j;
        if (!(w.alpha[head] > 0.0f)) continue;
        KitSetBlendMode(18, 255);
        DrawVerticalBeam(start, head, static_cast<double>(w.scale[start]) * w.work_b[start] * 0.6, false);
    }
    EndEffectDraw();
}

// ---- 671: three pillars pierce the target ----

namespace {
constexpr int kLabel = 100;
}  // namespace

int SkillFx671Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const float tx = d.T().x;
        for (int i = 0; i < 3; ++i) {  // before, under and behind the target
            w.pos[i] = {tx + 96.0f * d.dir * static_cast<float>(i - 1), 490.0f};
            w.aux[i] = {w.pos[i].x, 64.0f};
            w.work_b[i] = 1.0f;
            w.work_c[i] = 0.0f;
            w.work_d[i] = static_cast<float>(10 * i + 1);
            w.angle[i] = static_cast<float>(kPi / 2);
            w.scale[i] = 0.0f;
            w.alpha[i] = 255.0f;
        }
        w.pos[kLabel] = {tx, 474.0f};
        w.work_b[kLabel] = w.work_c[kLabel] = 0.0f;
        w.scale[kLabel] = 4.0f;
        w.alpha[kLabel] = 255.0f;
        PlaySe(112);
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        w.work_b[kLabel] += 1.0f;
        if (w.work_b[kLabel] >= 4.0f) {
            w.work_c[kLabel] = 1.0f;
            w.work_b[kLabel] = 5.0f;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2: {
        if (w.frame >= 60) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        for (int i = 0; i < 3; ++i) {
            if (!(w.work_d[i] < static_cast<float>(w.frame))) continue;
            if (w.work_c[i] == 0.0f) {  // rising from the ground line
                w.scale[i] += 0.2f;
                if (w.scale[i] > 2.0f) {
                    w.scale[i] = 2.0f;
                    w.work_c[i] = 1.0f;
                    d.target->pose = 2;
                    se.Play(82);
                }
            } else {  // drawn back up into its top point, then hidden at scale 0
                w.work_c[i] = 2.0f;
                w.pos[i] = w.aux[i];
                w.scale[i] -= 0.2f;
                if (w.scale[i] < 0.0f) {
                    w.scale[i] = 0.0f;
                    w.work_c[i] = 1.0f;
                }
            }
        }
        w.frame += 1;
        return 1;
    }
    case 3:
        if (w.frame < 17) {
            FadeToZero(&w.alpha[kLabel], 255.0f / 16.0f);
            w.frame += 1;
            return 1;
        }
        w.alpha[kLabel] = 0.0f;
        d.user->pose = 0;
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx671DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    KitSetBlendMode(18, 255);
    const int laser = SkillGrSheetCell(kSheetLaser, 1);
    for (int i = 0; i < 3; ++i) {
        if (TruncOpacity(w.alpha[i]) <= 0) continue;
        const float pivot_x = w.work_c[i] == 2.0f ? 0.0f : 122.0f;
        KitDrawImagePivotScaledF(w.pos[i].x, w.pos[i].y, pivot_x, 5.0f, 2.0 * w.scale[i],
                                 static_cast<double>(w.work_b[i]) * w.scale[i], w.angle[i], laser, 1, 0);
    }
    DrawSlotRotated(kLabel, FxImageHandle({0, 0, shintou_cells, 2}, static_cast<int>(w.work_c[kLabel])), 17, 0.0f,
                    side == 1 ? 1 : 0);
    EndEffectDraw();
}

void SkillFx671Load() { QueueOwnImage(shintou_cells, "shintou.png", {2, 2, 1, 74, 23}); }
void SkillFx671Unload() { DeleteOwnImage(shintou_cells); }

// ---- 672: a fan of five shots ----

int SkillFx672Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 from{d.U().x + 32.0f * d.su() * d.dir, d.U().y};
        const float h = AimFrom(from, d.T());
        for (int i = 0; i < 5; ++i) {
            // The heading stays apart from the launched flag (work_d), which the volley reads.
            w.pos[i] = from;
            w.work_a[i] = h;
            const float a = static_cast<float>(h + (kPi / 10 * i - kPi / 5) * d.dir);
            w.work_f[i] = a;
            w.vel[i] = VectorFromAngle(a, 32.0f);
            w.angle[i] = static_cast<float>(a + kPi / 2);
            w.scale[i] = 4.0f;
            w.alpha[i] = w.work_b[i] = w.work_c[i] = w.work_d[i] = 0.0f;
        }
        PlaceClosedCircle(from);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 2:
        StepVolleyStage(60, 5, 92, false, d);
        return 1;
    default:
        return StepFrontCircleStages(side);
    }
}

void SkillFx672DrawFront(int side) { FxCircleCloudsDraw(side, {kSheetMgc6, kFightingCell}, {kSheetShot, kFightingCell}, 5); }

// ---- 673: a pair of shots ----

int SkillFx673Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const float ty = d.T().y;
        for (int i = 0; i < 2; ++i) SetUpStraightShot(i, d, ty - 32.0f + 64.0f * static_cast<float>(i), 10.0f * i);
        PlaceCircleInFront(d, ty);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 2:
        StepVolleyStage(90, 2, 89, true, d);
        return 1;
    case 3:
        StepCircleClose(side, 3.0f * d.su(), 2);
        return 1;
    default:
        return StepFrontCircleStages(side);
    }
}

// ---- 674: a chain of four punches with after-images ----

namespace {
constexpr int kFirstAfterImage = 6;
}  // namespace

int FxFistChainStages(int side, int fists, int launch_se) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    if (w.phase == 2) {
        const int n = ++w.frame;
        if (n < 90) {
            w.work_c[kSlotCircle] += 1.0f;
            for (int i = 0; i < fists; ++i) {  // the trail takes the fist's place before this call's move
                const int trail = kFirstAfterImage + 6 * i;
                w.pos[trail + 2] = w.pos[trail + 1];
                w.pos[trail + 1] = w.pos[trail];
                w.pos[trail] = w.pos[i];
            }
            SeOncePerCall se;
            if (StepShotVolley(fists, launch_se, true, n, d, se)) w.frame = 255;
            return 1;
        }
        w.phase = 3;  // and on with phase 3's first step
    }
    return StepFrontCircleStages(side);
}

int SkillFx674Update(int side) {
    SkillGrWork& w = skill_gr_work;
    if (w.phase == 0) {
        const EffectDolls d(side);
        const float ty = d.T().y, t = d.st();
        for (int i = 0; i < 4; ++i) {
            // A random height within -16 t .. 15 t of the target's centre, drawn once here.
            SetUpStraightShot(i, d, ty + t * static_cast<float>(KitRandom(31) - 16), i == 0 ? 1.0f : 255.0f);
            w.scale[i] = 2.0f;
            for (int k = 0; k < 3; ++k) w.pos[kFirstAfterImage + 6 * i + k] = w.pos[i];
        }
        PlaceCircleInFront(d, d.U().y);
        w.frame = 0;
        w.phase = 1;  // and on with phase 1's first call
    }
    return FxFistChainStages(side, 4, 71);
}

void FxFistChainDraw(int side, int fists) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawFightingCircle();
    KitSetSamplingMode(0);
    const int flip = side == 1 ? 1 : 0;
    for (int i = 0; i < fists; ++i) {
        const int a = TruncOpacity(w.alpha[i]);
        if (a <= 0) continue;
        const int fist = SkillGrSheetCell(kSheetKobusi, i % 2);
        const int trail = kFirstAfterImage + 6 * i;
        const struct {
            int slot, opacity;
        } images[] = {{i, a}, {trail, a / 2}, {trail + 1, a / 4}, {trail + 2, a / 6}};
        for (const auto& image : images) {
            if (image.opacity <= 0) continue;
            KitSetBlendMode(18, image.opacity);
            KitDrawImageRotatedF(w.pos[image.slot].x, w.pos[image.slot].y, w.scale[i], w.angle[i], fist, 1, flip);
        }
    }
    EndEffectDraw();
}

void SkillFx674DrawFront(int side) { FxFistChainDraw(side, 4); }

namespace {
constexpr SkillGrRow kRows[] = {
    {667, SkillFx666Update, nullptr, SkillFx667DrawFront, nullptr, nullptr},
    {668, SkillFx668Update, nullptr, SkillFx668DrawFront, nullptr, nullptr},
    {669, SkillFx669Update, nullptr, SkillFx669DrawFront, nullptr, nullptr},
    {670, SkillFx670Update, FxScreenTintDrawBack102, SkillFx670DrawFront, nullptr, nullptr},
    {671, SkillFx671Update, nullptr, SkillFx671DrawFront, SkillFx671Load, SkillFx671Unload},
    {672, SkillFx672Update, nullptr, SkillFx672DrawFront, nullptr, nullptr},
    {673, SkillFx673Update, nullptr, SkillFx654DrawFront, nullptr, nullptr},
    {674, SkillFx674Update, nullptr, SkillFx674DrawFront, nullptr, nullptr},
};
}  // namespace

std::span<const SkillGrRow> FightingEffects667To674() { return kRows; }

// The support effects of skills 34-40 (see skill_fx_34_40.h).
#include "effects/basic/skill_fx_34_40.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/basic/skill_fx_23_33.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_placing.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/fire/fire_patterns.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

// The ground line's y: the user's columns and circle stand on it, and the target's columns end on
// it.
constexpr float kGround = 490.0f;

// The single image handle of skill 34, filled by SkillFx34Load.
int trieffect[1];

float Distance(Vec2 a, Vec2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The drifting image turns with the user's facing; on side 0 it starts over after a full turn.
void Spin(float dir) {
    SkillGrWork& w = skill_gr_work;
    // At 0.04π a call, a full turn takes 50 calls; with dir −1 the angle only falls and never
    // reaches this check.
    w.angle[0] = static_cast<float>(w.angle[0] + dir * 0.04 * kPi);
    if (w.angle[0] >= 2.0 * kPi) w.angle[0] = 0.0f;
}

// ---- 36 and 39: the scale volleys ----

constexpr VolleyParams kScales36{9, 60, 71, false, false, false, true};
// The scales: 9 shots for skill 36 or 3 for skill 39, each in a 60-call stage with sound 71,
// fading out on a hit.
constexpr VolleyParams kScales39{3, 60, 71, false, false, false, true};

// Scales start 32 size-units ahead of the user, at the user's height.
Vec2 ScaleStart(const EffectDolls& d) { return {d.U().x + 32.0f * d.su() * d.dir, d.U().y}; }

// work_d[i] must be set before this call. The drawn angle is π/2 plus work_d, while the flight
// follows flight_heading, so a fanned scale still faces the common aim.
void SetUpScale(const EffectDolls& d, int i, float flight_heading, float speed, int launch) {
    SkillGrWork& w = skill_gr_work;
    w.pos[i] = ScaleStart(d);
    w.vel[i] = VectorFromAngle(flight_heading, speed);
    w.angle[i] = static_cast<float>(kPi / 2 + w.work_d[i]);
    w.scale[i] = 4.0f;
    w.alpha[i] = w.work_c[i] = 0.0f;
    w.work_b[i] = static_cast<float>(launch);
}

// Opens a new circle at `at` and restarts at phase 1, frame 0.
void PlaceCircle(Vec2 at) {
    SkillGrWork& w = skill_gr_work;
    w.pos[kSlotCircle] = at;
    w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
    w.frame = 0;
    w.phase = 1;
}

// Draws the standing circle with cell 13, then `count` scales, all with uroko cell 13.
void DrawScales(int count) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kStanding, FxImage{kSheetMgc6, 13}, false);
    for (int i = 0; i < count; ++i) DrawSlotRotated(i, SkillGrSheetCell(kSheetUroko, 13), 18, w.angle[i], 0);
    EndEffectDraw();
}

// ---- 37 and 38: the columns of light ----

struct ColumnParams {
    bool slanted;        // 38: the target's columns fall from above the screen onto its feet
    float target_top;    // the target columns' top: 0 (37) or -100 (38)
    float cells[4];      // laser cell + 1 of columns 0-3
    int target_calls;    // the target stage's length: 90 (37) or 60 (38)
};

// Skill 37: columns fall straight down at the target, using cells 6, 9, 8 and 4, for a 90-call
// strike.
constexpr ColumnParams kColumns37{false, 0.0f, {7, 10, 9, 5}, 90};
// Skill 38: columns start from y −100 and slant onto the target's x at the ground, for a 60-call
// strike.
constexpr ColumnParams kColumns38{true, -100.0f, {4, 6, 3, 2}, 60};

// Phase 0 sets four columns on the user in slots 0-3 and parks four target columns in slots
// 100-103. Phase 1 raises the user's columns, then copies the parked ones over them. Phase 2
// strikes the target with them, and phase 3 closes the circle.
int ColumnUpdate(int side, const ColumnParams& p) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    switch (w.phase) {
    case 0: {
        const Vec2 u = d.U();
        const Vec2 t = d.T();
        const float offsets[4] = {-16.0f, -24.0f, 16.0f, 24.0f};
        for (int m = 0; m < 2; ++m)
            for (int j = 0; j < 2; ++j) {
                const int s = 2 * m + j;
                // The x offsets are −16, −24, 16 and 24 size-units. The j = 0 column starts 16
                // size-units above the ground and the j = 1 column 16 below, and aux keeps the
                // same x.
                const float x = u.x + su * offsets[s];
                w.pos[s] = {x, kGround - 16.0f * su + 32.0f * j * su};
                w.aux[s] = {x, -16.0f * su + 32.0f * j * su};
                // work_b is the y stretch used by DrawColumn, and work_d is the count a column
                // must pass before it steps (16 here). work_e 0 marks a user-side column for the
                // back draw.
                w.work_b[s] = 4.0f;
                w.work_c[s] = 0.0f;
                w.work_d[s] = 16.0f;
                w.work_e[s] = 0.0f;
                w.angle[s] = static_cast<float>(kPi / 2);
                w.scale[s] = 0.0f;
                w.alpha[s] = 255.0f;
            }
        for (int s = 0; s < 4; ++s) {
            // The target columns stand at −16, −8, 0 and 8 target-size-units around the target's
            // x.
            const float x = t.x + d.st() * static_cast<float>(8 * s - 16);
            w.pos[100 + s] = {x, p.target_top};
            // Slanted columns all end on the target's own x; upright ones end straight below their
            // top.
            w.aux[100 + s] = {p.slanted ? t.x : x, kGround};
            w.work_f[s] = p.cells[s];
        }
        // The circle lies at the user's x on the ground.
        PlaceCircle({u.x, kGround});
        return 1;
    }
    case 1: {  // the columns rise around the user
        const int f = w.frame;
        const int n = ++w.frame;
        if (f == 0) {
            d.user->pose = 1;
            PlaySe(82);
        }
        w.work_c[kSlotCircle] += 1.0f;
        // The circle grows 4 size-units a call up to 48, reached on call 12.
        w.scale[kSlotCircle] = std::min(w.scale[kSlotCircle] + 4.0f * su, 48.0f * su);
        for (int s = 0; s < 4; ++s)
            if (w.work_d[s] < static_cast<float>(n)) StepRay(s);
        // After 60 calls the parked target columns replace the user's, with start 0 and work_e 1.
        if (n >= 60) {
            for (int s = 0; s < 4; ++s) {
                w.pos[s] = w.pos[100 + s];
                w.aux[s] = w.aux[100 + s];
                w.work_b[s] = 4.0f;
                w.work_c[s] = w.work_d[s] = 0.0f;
                w.work_e[s] = 1.0f;
                w.scale[s] = 0.0f;
                w.alpha[s] = 255.0f;
                if (p.slanted) {
                    // A slanted column points along the heading from its ground end to its top;
                    // upright ones point at −π/2.
                    w.work_a[s] = AimFrom(w.aux[s], w.pos[s]);
                    w.angle[s] = w.work_a[s];
                } else {
                    w.angle[s] = static_cast<float>(-kPi / 2);
                }
            }
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    }
    case 2: {  // and then strike the target
        if (w.frame < p.target_calls) {
            w.work_c[kSlotCircle] += 1.0f;
            SeOncePerCall se;
            for (int s = 0; s < 4; ++s) {
                if (w.work_d[s] > static_cast<float>(w.frame)) continue;
                // With every start at 0, the launch sound plays on the first strike call only.
                if (w.work_d[s] == static_cast<float>(w.frame)) se.Play(82);
                // Each column whose step reports true hits the target on this call.
                if (StepRay(s)) {
                    d.target->pose = 2;
                    se.Play(68);
                }
            }
            w.frame += 1;
            return 1;
        }
        w.frame = 0;
        w.phase = 3;
        return 1;
    }
    case 3: {
        const int f = w.frame++;
        if (f == 0) d.user->pose = 0;
        w.work_c[kSlotCircle] += 1.0f;
        // From 48 size-units at 4 a call, the circle closes in 12 calls.
        w.scale[kSlotCircle] -= 4.0f * su;
        if (w.scale[kSlotCircle] <= 0.0f) {
            w.scale[kSlotCircle] = 0.0f;
            w.phase = 4;
        }
        return 1;
    }
    case 4:
        return 0;
    default:
        return 1;
    }
}

// A column of light: laser cell trunc(work_f) - 1 stretched 2.5 x 305 px long.
void DrawColumn(int s) {
    const SkillGrWork& w = skill_gr_work;
    KitSetBlendMode(18, TruncOpacity(w.alpha[s]));
    // work_c 2 puts the pivot at x 0, and any other value at x 122. The drawn size is 2.5·scale by
    // work_b·scale.
    const float pivot_x = w.work_c[s] == 2.0f ? 0.0f : 122.0f;
    KitDrawImagePivotScaledF(w.pos[s].x, w.pos[s].y, pivot_x, 5.0f, 2.5 * w.scale[s],
                             static_cast<double>(w.work_b[s]) * w.scale[s], w.angle[s],
                             SkillGrSheetCell(kSheetLaser, static_cast<int>(w.work_f[s]) - 1), 1, 0);
}

}  // namespace

// ---- 34 ----

int SkillFx34Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        w.pos[0] = d.U();
        w.aux[0] = d.T();
        w.work_b[0] = Distance(w.pos[0], w.aux[0]);
        w.work_a[0] = AimFrom(w.pos[0], w.aux[0]);
        // The image moves from user to target in 60 equal steps. For example, a distance of 300
        // gives 5 px a call.
        w.vel[0] = VectorFromAngle(w.work_a[0], w.work_b[0] / 60.0f);
        w.angle[0] = 0.0f;
        w.scale[0] = 4.0f;
        w.alpha[0] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1: {  // it fades in spinning on the user
        const int n = ++w.frame;
        // Alpha rises 8 a call for 30 calls, to 240, staying under the 255 cap.
        if (n <= 30) {
            w.alpha[0] = std::min(w.alpha[0] + 8.0f, 255.0f);
            Spin(d.dir);
        }
        if (n == 31) {
            PlaySe(89);
            d.user->pose = 1;
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    }
    case 2:  // drifts onto the target in 60 moves
        // After 60 moves the image is on the target, and the 61st call hits.
        if (w.frame < 60) {
            w.pos[0].x += w.vel[0].x;
            w.pos[0].y += w.vel[0].y;
            Spin(d.dir);
            w.frame += 1;
            return 1;
        }
        PlaySe(68);
        d.target->pose = 2;
        w.frame = 0;
        w.phase = 3;
        return 1;
    case 3: {  // and fades out there
        const int n = ++w.frame;
        Spin(d.dir);
        // The image holds 30 calls at the target, then fades 4 a call, so from 240 it needs 60
        // more calls.
        if (n > 30) {
            w.alpha[0] -= 4.0f;
            if (w.alpha[0] <= 0.0f) {
                w.alpha[0] = 0.0f;
                w.phase = 4;
                d.user->pose = 0;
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

void SkillFx34DrawFront(int side) {
    BeginEffectDraw();
    DrawSlotRotated(0, trieffect[0], 18, skill_gr_work.angle[0], side == 1 ? 1 : 0);
    EndEffectDraw();
}

// Queues trieffect.png into the single handle; Unload deletes it.
void SkillFx34Load() { QueueOwnImage(trieffect, "trieffect.png", {0, 0, 0, 0, 0}); }
void SkillFx34Unload() { DeleteOwnImage(trieffect); }

// ---- 35 ----

int SkillFx35Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    if (w.phase == 0) {
        const Vec2 from{d.U().x + 32.0f * su * d.dir, d.U().y};
        // The gathering points lie 128 px ahead along the facing, offset vertically by −128, −96,
        // 64 and 96. Each ball reaches its point in 30 equal moves.
        const float dy[4] = {-128.0f, -96.0f, 64.0f, 96.0f};
        for (int k = 0; k < 4; ++k) {
            w.pos[k] = from;
            w.aux[k] = {from.x + 128.0f * d.dir, from.y + dy[k]};
            w.vel[k] = VectorFromAngle(AimFrom(w.pos[k], w.aux[k]), Distance(w.pos[k], w.aux[k]) / 30.0f);
            w.scale[k] = 4.0f;
            w.alpha[k] = 255.0f;
            w.angle[k] = static_cast<float>(kPi / 2);
            w.work_b[k] = w.work_c[k] = 0.0f;
        }
        w.pos[kSlotCircle] = from;
        w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
        w.frame = 0;
        w.phase = 1;  // and the first call of phase 1 at once
    }
    switch (w.phase) {
    case 1: {  // the balls spread to their gathering points, then turn on the target
        const int f = w.frame;
        const int n = ++w.frame;
        if (f == 0) {
            PlaySe(71);
            d.user->pose = 1;
        }
        w.scale[kSlotCircle] = std::min(w.scale[kSlotCircle] + 3.0f * su, 32.0f * su);
        w.work_c[kSlotCircle] += 1.0f;
        // The balls wait 15 calls, then move from call 16. On call 46, after that call's move,
        // they turn on the target.
        if (n >= 16)
            for (int k = 0; k < 4; ++k) {
                w.pos[k].x += w.vel[k].x;
                w.pos[k].y += w.vel[k].y;
            }
        if (n == 46) {
            PlaySe(71);
            const Vec2 t = d.T();
            for (int k = 0; k < 4; ++k) {
                // Even balls aim 32 px above the target and odd ones 32 px below, all at 24 a
                // call.
                w.aux[k] = {t.x, k % 2 == 0 ? t.y - 32.0f : t.y + 32.0f};
                const float h = AimFrom(w.pos[k], w.aux[k]);
                w.work_a[k] = h;
                w.vel[k] = {24.0f * std::cos(h), 24.0f * std::sin(h)};
                w.angle[k] += h;
                // work_b 1 switches the draw from the round cell to the turned shot cell.
                w.work_b[k] = 1.0f;
            }
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    }
    case 2:
        // The balls fly 60 calls; each one can hit only once, and its hit is flagged in work_c.
        if (w.frame < 60) {
            SeOncePerCall se;
            for (int k = 0; k < 4; ++k) {
                w.pos[k].x += w.vel[k].x;
                w.pos[k].y += w.vel[k].y;
                if (IsNearDoll(*d.target, w.pos[k].x, w.pos[k].y, 0.0) && w.work_c[k] == 0.0f) {
                    w.work_c[k] = 1.0f;
                    se.Play(68);
                    d.target->pose = 2;
                }
            }
            w.frame += 1;
            return 1;
        }
        w.frame = 0;
        w.phase = 3;
        return 1;
    case 3:  // the circle closes without turning
        w.scale[kSlotCircle] -= 3.0f * su;
        d.user->pose = 0;
        // From 32 size-units at 3 a call, the circle closes in 11 calls; the balls are hidden only
        // then.
        if (w.scale[kSlotCircle] <= 0.0f) {
            w.scale[kSlotCircle] = 0.0f;
            w.phase = 4;
            for (int k = 0; k < 4; ++k) w.alpha[k] = 0.0f;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx35DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kStanding, FxImage{kSheetMgc6, 5}, false);
    for (int k = 0; k < 4; ++k) {
        // A gathering ball (work_b 0) is drawn unturned with the tyuudama cell; after the turn it
        // is drawn with the shot cell at its angle.
        if (w.work_b[k] == 0.0f)
            DrawSlotRotated(k, SkillGrSheetCell(kSheetTyuudama, 5), 18, 0.0f, 0);
        else
            DrawSlotRotated(k, SkillGrSheetCell(kSheetShot, 5), 18, w.angle[k], 0);
    }
    EndEffectDraw();
}

// ---- 36 ----

int SkillFx36Update(int side) {
    SkillGrWork& w = skill_gr_work;
    if (w.phase != 0) return VolleyStages(side, kScales36);
    const EffectDolls d(side);
    const Vec2 from = ScaleStart(d);
    const float h = AimFrom(from, d.T());
    // Three waves of three scales, 10 calls apart. Within a wave the headings differ by −π/20, 0
    // and +π/20 (9 degrees) times dir, while work_d keeps the common aim.
    for (int wave = 0; wave < 3; ++wave)
        for (int j = 0; j < 3; ++j) {
            const int i = 3 * wave + j;
            w.work_d[i] = h;
            w.work_f[i] = static_cast<float>(h + d.dir * (j - 1) * kPi / 20);
            SetUpScale(d, i, w.work_f[i], 24.0f, 10 * wave);
        }
    PlaceCircle(from);
    return 1;
}

void SkillFx36DrawFront(int) { DrawScales(9); }

// ---- 37, 38 ----

int SkillFx37Update(int side) { return ColumnUpdate(side, kColumns37); }
// Skill 38 runs the same routine with its own parameters and, through the table, skill 37's draws.
int SkillFx38Update(int side) { return ColumnUpdate(side, kColumns38); }

// Behind the dolls: the lying circle, plus columns 0 and 2 while they are still user columns
// (work_e 0).
void SkillFx37DrawBack(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kLying, FxImage{kSheetMgc5, 13}, false);
    for (int s : {0, 2})
        if (w.work_e[s] == 0.0f) DrawColumn(s);
    EndEffectDraw();
}

void SkillFx37DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    for (int s = 0; s < 4; ++s)
        if (s % 2 == 1 || w.work_e[s] == 1.0f) DrawColumn(s);
    EndEffectDraw();
}

// ---- 39 ----

int SkillFx39Update(int side) {
    SkillGrWork& w = skill_gr_work;
    if (w.phase != 0) return VolleyStages(side, kScales39);
    const EffectDolls d(side);
    const Vec2 from = ScaleStart(d);
    const float h = AimFrom(from, d.T());
    for (int k = 0; k < 3; ++k) {
        w.work_d[k] = h;
        // work_f is −st() degrees in radians. r times it shifts the heading; for example, r = 2
        // gives −2·st() degrees times dir.
        w.work_f[k] = static_cast<float>(-d.st() * kPi / 180);
        const int r = KitRandom(6) - 3;
        w.work_e[k] = h + d.dir * static_cast<float>(r) * w.work_f[k];
        // The scales fly at 46 a call and leave on calls 0, 10 and 20.
        SetUpScale(d, k, w.work_e[k], 46.0f, 10 * k);
    }
    PlaceCircle(from);
    return 1;
}

void SkillFx39DrawFront(int) { DrawScales(3); }

// ---- 40 ----

void StepDollShake(BattleDoll* doll, float* step, float size) {
    doll->slide_x += *step;
    if (doll->slide_x < -3.0f * size || doll->slide_x > 3.0f * size) *step = -*step;
}

int SkillFx40Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    switch (w.phase) {
    case 0:
        // work_b[0] holds the shake step, starting at one size-unit toward positive x.
        w.work_b[0] = su;
        d.user->flash1_colour = static_cast<std::int32_t>(KitPackColor(255, 0, 0));
        d.user->flash1_opacity = 0.0f;
        PlaySe(29);
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:  // the doll shakes
        StepDollShake(d.user, &w.work_b[0], su);
        // The doll shakes on 31 calls (frames 0-30); then its slide is reset to 0.
        if (w.frame < 30) {
            w.frame += 1;
            return 1;
        }
        PlaySe(32);
        d.user->slide_x = 0.0f;
        w.frame = 0;
        w.phase = 2;
        return 1;
    case 2:  // and flushes red
        d.user->flash1_opacity += 8.0f;
        // Crossing 128 takes 17 calls (reaching 136, clamped to 128); falling below 0 from there
        // takes another 17.
        if (d.user->flash1_opacity > 128.0f) {
            d.user->flash1_opacity = 128.0f;
            w.frame = 0;
            w.phase = 3;
        }
        return 1;
    case 3:
        d.user->flash1_opacity -= 8.0f;
        if (d.user->flash1_opacity < 0.0f) {
            d.user->flash1_opacity = 0.0f;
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

// ---- registration ----

namespace {
// Skill 38 reuses skill 37's two draws, skill 40 has no draw, and only skill 34 loads an image.
constexpr SkillGrRow kRows[] = {
    {34, SkillFx34Update, nullptr, SkillFx34DrawFront, SkillFx34Load, SkillFx34Unload},
    {35, SkillFx35Update, nullptr, SkillFx35DrawFront, nullptr, nullptr},
    {36, SkillFx36Update, nullptr, SkillFx36DrawFront, nullptr, nullptr},
    {37, SkillFx37Update, SkillFx37DrawBack, SkillFx37DrawFront, nullptr, nullptr},
    {38, SkillFx38Update, SkillFx37DrawBack, SkillFx37DrawFront, nullptr, nullptr},
    {39, SkillFx39Update, nullptr, SkillFx39DrawFront, nullptr, nullptr},
    {40, SkillFx40Update, nullptr, nullptr, nullptr, nullptr},
};
}  // namespace

std::span<const SkillGrRow> BasicEffects34To40() { return kRows; }

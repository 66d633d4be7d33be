// The wind skills 351-357 (see wind_351_357.h): their updates, the bolt scheme, the sky backdrop and
// beams, the tornado's layer and the wind javelin's burst.
#include "effects/wind/wind_351_357.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_javelin.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "kit/gfx.h"

namespace {

// A spin of 7.2 degrees a call in the side's direction.
float Spun(float angle, float dir) { return static_cast<float>(angle + 0.04 * kPi * dir); }

}  // namespace

// ---- 351: the tornado ----

int SkillFx351Update(int side) {
    // Slot 0 is the funnel and kSlotCircle the lying circle; the phases run 0 to 4, and only phase
    // 4 returns 0.
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    BattleDoll& target = *d.target;
    if (w.phase == 0) {
        const Vec2 t = d.T();
        w.pos[0] = t;
        w.scale[0] = 0.0f;
        w.alpha[0] = 255.0f;
        // The lift's upward speed: with +1 a call it peaks after 32 calls, 496 px up (31 + 30 +
        // ... + 1) when slide_y starts at 0, and lands about 32 calls later.
        w.vel[0] = {0.0f, -32.0f};
        w.work_b[0] = w.work_c[0] = 0.0f;
        // The hop's speed at the first landing; being below 2 it then becomes 0, so every later
        // landing leaves the target still.
        w.work_d[0] = -8.0f;
        // The circle lies on the ground line y 490 under the target, not at its centre.
        w.pos[kSlotCircle] = {t.x, 490.0f};
        w.scale[kSlotCircle] = 0.0f;
        w.work_c[kSlotCircle] = 0.0f;
        w.frame = 0;
        w.phase = 1;  // and the same call makes phase 1's first step
    } else if (w.phase == 2) {
        // Pre-incremented, so the first call of phase 2 sees n = 1, and the sound and the target's
        // hurt pose fire then.
        const int n = ++w.frame;
        if (n < 180) {
            const float st = d.st();
            w.work_c[kSlotCircle] += 1.0f;
            // Cycles the funnel through cells 0, 1 and 2, each held for 4 calls.
            w.work_c[0] = static_cast<float>((n / 4) % 3);
            if (n == 1) {
                target.pose = 2;
                PlaySe(81);
            }
            // Grows by st/8 on each of the first seven calls, capped at st.
            if (n <= 7) w.scale[0] = std::min(w.scale[0] + st / 8.0f, st);
            // From n = 121 the funnel fades 8 a call; alpha first drops below 0 at n = 152 (255 -
            // 32 * 8 = -1), and frame 180 makes the next call leave phase 2.
            if (n > 120) {
                w.alpha[0] -= 8.0f;
                if (w.alpha[0] < 0.0f) {
                    w.alpha[0] = 0.0f;
                    w.frame = 180;
                }
            }
            // The target is carried up, falls back, hops once and shakes all the while.
            w.vel[0].y += 1.0f;
            target.slide_y += w.vel[0].y;
            target.slide_x = n % 2 == 1 ? 4.0f : -4.0f;
            if (target.slide_y >= 0.0f) {
                target.slide_y = 0.0f;
                w.vel[0].y = w.work_d[0];
                w.work_d[0] = w.work_d[0] >= 2.0f ? w.work_d[0] / 2.0f : 0.0f;
            }
            return 1;
        }
        w.phase = 3;  // and the same call makes phase 3's first step
    }
    switch (w.phase) {
    case 1:
        StepCircleOpen(side, 16, 4.0f * d.st(), 48.0f * d.st());
        return 1;
    case 3:
        // The lift and shake are dropped before the circle closes, so the target stands at rest.
        target.slide_x = target.slide_y = 0.0f;
        StepCircleClose(side, 4.0f * d.su(), 3);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx351DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    // Nothing is drawn once the funnel has faded out.
    const int a = TruncOpacity(w.alpha[0]);
    if (a <= 0) return;
    const float st = EffectDolls(side).st();
    // work_c[0] holds the cell index 0 to 2 set by the update.
    const int cell = SkillGrSheetCell(kSheetTatumaki, static_cast<int>(w.work_c[0]));
    BeginEffectDraw();
    KitSetBlendMode(17, a);
    // Anchored at y 490 like the circle, not at pos[0].y; x scales by st and only the height grows
    // with scale[0].
    KitDrawImagePivotScaledF(w.pos[0].x, 490.0f, 63.0f, 125.0f, st, w.scale[0], 0.0, cell, 1, 0);
    KitSetBlendMode(18, TruncOpacity(w.alpha[0] * 0.5f));  // a wide additive glow over the screen
    KitDrawImagePivotScaledF(w.pos[0].x, 490.0f, 63.0f, 125.0f, 30.0, 30.0 * w.scale[0], 0.0, cell, 1, 0);
    EndEffectDraw();
}

// ---- 352: beams over a scrolling sky ----

namespace {

// Filled by SkillFx352Load and drawn by the backdrop for every sky copy.
int fuuenfoehn_handle[1] = {0};
constexpr int kSkyCopies = 5;
// Speed change a call: 30 steps turn -32 into 0, and 0 into 32.
constexpr float kSkyAcceleration = 16.0f / 15.0f;

void ScrollSky() { MoveSkyCopies(kSkyCopies); }

}  // namespace

void PlaceSkyCopies(int copies, float dir, float speed, float y) {
    SkillGrWork& w = skill_gr_work;
    // Copy k sits 1080k px behind the first, against dir; with dir = 1, copy 2 is at x = -1680.
    for (int k = 0; k < copies; ++k) w.pos[kSlotTint + k] = {480.0f - 1080.0f * static_cast<float>(k) * dir, y};
    // Only kSlotTint gets velocity, scale and alpha; MoveSkyCopies reads this one velocity for
    // every copy.
    w.vel[kSlotTint] = {speed * dir, 0.0f};
    w.scale[kSlotTint] = 4.0f;
    w.alpha[kSlotTint] = 0.0f;
}

void MoveSkyCopies(int copies) {
    SkillGrWork& w = skill_gr_work;
    for (int k = kSlotTint; k < kSlotTint + copies; ++k) {
        // Each copy keeps its own position while all share one velocity, so their spacing never
        // changes.
        w.pos[k].x += w.vel[kSlotTint].x;
        w.pos[k].y += w.vel[kSlotTint].y;
    }
}

int SkillFx352Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    SeOncePerCall se;
    switch (w.phase) {
    case 0: {
        const float tx = d.T().x;
        for (int i = 0; i < 12; ++i) {
            w.scale[i] = 4.0f;
            // Twelve beams 32 px apart across the target, from tx - 208 to tx + 144 when dir = 1,
            // starting 288 px above the screen's top.
            w.pos[i] = {tx - 208.0f * d.dir + 32.0f * static_cast<float>(i) * d.dir, -288.0f};
            // Beam i's launch frame: 0, 4, ..., 44.
            w.work_b[i] = static_cast<float>(4 * i);
            w.work_c[i] = 0.0f;
            w.vel[i] = {0.0f, 32.0f};
            w.angle[i] = static_cast<float>(-kPi / 2);
            w.alpha[i] = 255.0f;
        }
        // Copies 880 px apart from 278 down, with one above the screen at -602.
        const float sky_y[kSkyCopies] = {278.0f, 1158.0f, 2038.0f, 2918.0f, -602.0f};
        for (int k = 0; k < kSkyCopies; ++k) w.pos[kSlotTint + k] = {480.0f, sky_y[k]};
        // The sky first scrolls up 32 px a call; phase 1 brings it to rest and phase 2 sends it
        // down.
        w.vel[kSlotTint].y = -32.0f;
        w.scale[kSlotTint] = 4.0f;
        w.alpha[kSlotTint] = 0.0f;
        PlaySe(81);
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        ScrollSky();
        // Fades in over 32 calls (32 * 7.96875 = 255).
        w.alpha[kSlotTint] = std::min(w.alpha[kSlotTint] + 7.96875f, 255.0f);
        w.frame += 1;
        // From frame 60 the speed eases by 16/15 a call and is clamped at 0, so the sky stops
        // before phase 2.
        if (w.frame >= 60) w.vel[kSlotTint].y = std::min(w.vel[kSlotTint].y + kSkyAcceleration, 0.0f);
        if (w.frame >= 90) {
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    case 2:
        if (w.frame >= 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        // Speeds up downwards, reaching the cap of 32 after 30 calls.
        w.vel[kSlotTint].y = std::min(w.vel[kSlotTint].y + kSkyAcceleration, 32.0f);
        ScrollSky();
        for (int i = 0; i < 12; ++i) {
            // Beams wait for their launch frame; the launch sound plays on that frame only.
            if (static_cast<float>(w.frame) < w.work_b[i]) continue;
            if (static_cast<float>(w.frame) == w.work_b[i]) se.Play(82);
            w.pos[i].y += w.vel[i].y;
            // work_c marks the first contact, so each beam gives one hit sound and hurt pose while
            // it falls on through.
            if (IsNearDoll(*d.target, w.pos[i].x, w.pos[i].y, 0.0) && w.work_c[i] == 0.0f) {
                w.work_c[i] = 1.0f;
                se.Play(68);
                d.target->pose = 2;
            }
        }
        w.frame += 1;
        return 1;
    case 3:
        ScrollSky();
        // Alpha is not clamped; the beams are hidden once it reaches 0, and phase 4 returns 0 on
        // the next call.
        w.alpha[kSlotTint] -= 7.96875f;
        if (w.alpha[kSlotTint] <= 0.0f) {
            for (int i = 0; i < 12; ++i) w.alpha[i] = 0.0f;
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

void SkillFx352DrawBack(int side) {
    FxBackdropCopies(side, {0, 0, fuuenfoehn_handle, 1}, kSkyCopies, 17, false);
}

void SkillFx352DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // Beams are drawn at full strength; their alpha only decides whether they are drawn.
    KitSetBlendMode(18, 255);
    const int beam = SkillGrSheetCell(kSheetLaser, 2);
    for (int i = 0; i < 12; ++i) {
        if (TruncOpacity(w.alpha[i]) <= 0) continue;
        // Pivot 61, 5 on the laser cell; the width is 1.2 times the scale.
        KitDrawImagePivotScaledF(w.pos[i].x, w.pos[i].y, 61.0f, 5.0f, 1.2 * w.scale[i], w.scale[i], w.angle[i], beam, 1,
                                 0);
    }
    EndEffectDraw();
}

void SkillFx352Load() { QueueOwnImage(fuuenfoehn_handle, "fuuenfoehn.png", {0, 0, 0, 0, 0}); }
void SkillFx352Unload() { DeleteOwnImage(fuuenfoehn_handle); }

// ---- 353: the wind javelin ----

namespace {
int windjavelin_cells[4] = {0, 0, 0, 0};
}  // namespace

void FxJavelinDrawFront353(int side) {
    // The shared javelin draw, fed the yari sheet and the four windjavelin cells; the update is
    // FxJavelinUpdate353 in the rows.
    FxJavelinDrawFront(side, {6, {kSheetYari, 6}, 18, {0, 0, windjavelin_cells, 4}, 79, false, false, true});
}
// Cuts windjavelin.png into the four handles of windjavelin_cells.
void SkillFx353Load() { QueueOwnImage(windjavelin_cells, "windjavelin.png", {4, 4, 1, 61, 41}); }
void SkillFx353Unload() { DeleteOwnImage(windjavelin_cells); }

// ---- The bolt scheme (354, 356, 357) ----

int FxWindBoltUpdate(int side, const FxWindBoltParams& p) {
    // Slots 0 to bolts - 1 are the bolts: work_b is the launch frame, work_c the hit flag, work_d
    // the launched flag; kSlotCircle is the standing circle.
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    SeOncePerCall se;
    switch (w.phase) {
    case 0: {
        // The start is 32 * su px in front of the user at the target's height, so the bolts fly
        // level into the target.
        const Vec2 start{d.U().x + 32.0f * d.su() * d.dir, d.T().y};
        for (int i = 0; i < p.bolts; ++i) {
            w.pos[i] = {start.x, start.y + p.rows[i]};
            w.vel[i] = {p.speed * d.dir, 0.0f};
            w.angle[i] = p.start_angle * d.dir;
            w.scale[i] = 4.0f;
            w.alpha[i] = 0.0f;
            // Launch frames: with per_launch 1 they are 0, 10, 20; with 2, the pairs go at 0 and
            // 10.
            w.work_b[i] = static_cast<float>(10 * (i / p.per_launch));
            w.work_c[i] = w.work_d[i] = 0.0f;
        }
        // Cell counters read and stepped by 354's CycleBoltCell.
        w.work_e[0] = w.work_f[0] = 0.0f;
        w.pos[kSlotCircle] = start;
        w.scale[kSlotCircle] = 0.0f;
        w.work_c[kSlotCircle] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        StepCircleOpen(side, 16, 3.0f * d.su(), 32.0f * d.su());
        return 1;
    case 2: {
        // Ends after 90 calls, or sooner when frame is set to 255 below.
        if (w.frame >= 90) {
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        // Every bolt moves before any is tested: a hit that brings the next bolt's launch forward
        // launches it on the following call.
        for (int i = 0; i < p.bolts; ++i) {
            if (w.frame < static_cast<int>(w.work_b[i])) continue;
            // A bolt that has hit stops where it is and fades.
            if (w.work_c[i] == 0.0f) {
                w.pos[i].x += w.vel[i].x;
                w.pos[i].y += w.vel[i].y;
            }
            if (w.work_d[i] == 0.0f) {
                w.work_d[i] = 1.0f;
                w.alpha[i] = 255.0f;
                se.Play(p.launch_se);
            }
            // Called for every launched bolt, hit or not, so 356's spin goes on while a bolt
            // fades.
            if (p.after_launch) p.after_launch(i, d.dir);
        }
        bool all_faded = true;
        for (int i = 0; i < p.bolts; ++i) {
            if (IsNearDoll(*d.target, w.pos[i].x, w.pos[i].y, 0.0) && w.work_c[i] == 0.0f) {
                w.work_c[i] = 1.0f;
                if (p.hit_starts_next) w.work_b[i + 1] = 1.0f;
                se.Play(68);
                d.target->pose = 2;
            }
            // A hit bolt loses 16 a call, so it is gone within 16 calls.
            if (w.work_c[i] == 1.0f) w.alpha[i] = std::max(w.alpha[i] - 16.0f, 0.0f);
            // Bolts not yet launched still have alpha 0, so they count as faded here.
            if (w.alpha[i] != 0.0f) all_faded = false;
        }
        w.frame += 1;
        // 255 passes the 90 test on the next call, which moves to phase 3.
        if (all_faded) w.frame = 255;
        return 1;
    }
    case 3:
        // With hide_on_close the bolt count goes to the close step; otherwise 0.
        StepCircleClose(side, 3.0f * d.su(), p.hide_on_close ? p.bolts : 0);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

namespace {

// 354's bolt cycles three cells of hadoudan_3, one every 4 calls.
void CycleBoltCell(int, float) {
    SkillGrWork& w = skill_gr_work;
    // Called once per launched bolt each call; 354 has one bolt, so the cells advance once a call.
    StepCellTick(&w.work_f[0], &w.work_e[0], 4, 3, true);
}

void SpinBolt(int i, float dir) {
    float& angle = skill_gr_work.angle[i];
    // 10 degrees a call in the side's direction.
    angle = static_cast<float>(angle + dir * kPi / 18);
}

}  // namespace

int SkillFx354Update(int side) {
    // One bolt turned 90 degrees times dir, launch sound 92, cycling its cells.
    return FxWindBoltUpdate(side, {1, static_cast<float>(kPi / 2), 92, CycleBoltCell});
}
// Three unturned bolts that spin as they fly; rows default to 0, so all three follow one line, 10
// calls apart.
int SkillFx356Update(int side) { return FxWindBoltUpdate(side, {3, 0.0f, 79, SpinBolt}); }
// Two bolts at -45 degrees times dir, with no step of their own.
int SkillFx357Update(int side) { return FxWindBoltUpdate(side, {2, static_cast<float>(-kPi / 4), 79, nullptr}); }

// ---- 355: four whirls closing in ----

int SkillFx355Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    // Puts whirl i at the target's centre plus radius work_c along angle work_a.
    auto place = [&](int i) {
        const Vec2 t = d.T();
        const Vec2 v = VectorFromAngle(w.work_a[i], w.work_c[i]);
        w.pos[i] = {t.x + v.x, t.y + v.y};
    };
    if (w.phase == 0) {
        for (int i = 0; i < 4; ++i) {
            w.pos[i] = d.T();
            w.vel[i] = {0.0f, 0.0f};
            w.alpha[i] = 0.0f;
            w.scale[i] = 3.0f;
            // Radius 120: phase 2 takes 90 of it and phase 3 the last 30, so the whirls meet at
            // the target's centre as they vanish.
            w.work_c[i] = 120.0f;
            // Four whirls at 45 degrees plus quarter turns, laid the other way round when dir is
            // negative.
            w.work_a[i] = static_cast<float>(kPi / 4 + i * (kPi / 2) * d.dir);
            w.angle[i] = 0.0f;
        }
        w.frame = 0;
        w.phase = 1;  // and the same call makes phase 1's first step
    }
    switch (w.phase) {
    case 1:
        if (w.frame == 0) {
            PlaySe(89);
            d.user->pose = 1;
        }
        for (int i = 0; i < 4; ++i) {
            // 30 calls of +8 reach 240; the end of the phase sets 255.
            w.alpha[i] += 8.0f;
            w.angle[i] = Spun(w.angle[i], d.dir);
            const Vec2 t = d.T();
            // Held at radius 120 while the whirls spin and fade in.
            w.pos[i] = {static_cast<float>(t.x + w.work_c[i] * std::cos(w.work_a[i])),
                        static_cast<float>(t.y + w.work_c[i] * std::sin(w.work_a[i]))};
        }
        if (++w.frame >= 30) {
            d.target->pose = 2;
            for (int i = 0; i < 4; ++i) w.alpha[i] = 255.0f;
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    case 2:
        if (w.frame >= 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        for (int i = 0; i < 4; ++i) {
            w.work_c[i] -= 1.0f;
            w.angle[i] = Spun(w.angle[i], d.dir);
            place(i);
        }
        w.frame += 1;
        return 1;
    case 3:
        if (w.frame >= 30) {
            d.user->pose = 0;
            for (int i = 0; i < 4; ++i) w.alpha[i] = 0.0f;
            w.phase = 4;
            return 1;
        }
        for (int i = 0; i < 4; ++i) {
            // Fades 240 over 30 calls; the end of the phase zeroes what remains.
            w.alpha[i] -= 8.0f;
            w.work_c[i] -= 1.0f;
            w.angle[i] = Spun(w.angle[i], d.dir);
            place(i);
        }
        w.frame += 1;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

namespace {
// One row per skill: its id, its update, its back and front draws, and its load and unload, null
// where the skill has none.
constexpr SkillGrRow kRows[] = {
    {351, SkillFx351Update, SkillFx351DrawBack, SkillFx351DrawFront, nullptr, nullptr},
    {352, SkillFx352Update, SkillFx352DrawBack, SkillFx352DrawFront, SkillFx352Load, SkillFx352Unload},
    {353, FxJavelinUpdate353, nullptr, FxJavelinDrawFront353, SkillFx353Load, SkillFx353Unload},
    {354, SkillFx354Update, nullptr, SkillFx354DrawFront, nullptr, nullptr},
    {355, SkillFx355Update, nullptr, SkillFx355DrawFront, nullptr, nullptr},
    {356, SkillFx356Update, nullptr, SkillFx356DrawFront, nullptr, nullptr},
    {357, SkillFx357Update, nullptr, SkillFx357DrawFront, nullptr, nullptr},
};
}  // namespace

// The span views a static table, so it stays valid for the program's whole run.
std::span<const SkillGrRow> WindEffects351To357() { return kRows; }

// The steel effects 307-314 (see steel_307_314.h).
#include "effects/steel/steel_307_314.h"

#include <algorithm>
#include <cmath>

#include "app/geometry.h"
#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_shared_updates.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/earth/earth_251_262.h"
#include "effects/nature/nature_215_224.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

constexpr float kGround = 490.0f;
constexpr float kPiF = static_cast<float>(kPi);

// Two handles for the two halves of the gear, filled by 314's Load; the draw turns them opposite
// ways.
int shakegear[2];

// The laser cell drawn about its centre (61, 5) at the slot's scale and angle, additively (308, 311).
void DrawLaserBars(int count, int cell) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    const int handle = SkillGrSheetCell(kSheetLaser, cell);
    for (int i = 0; i < count; ++i) {
        const int opacity = TruncOpacity(w.alpha[i]);
        if (opacity <= 0) continue;
        KitSetBlendMode(18, opacity);
        KitDrawImagePivotScaledF(w.pos[i].x, w.pos[i].y, 61.0f, 5.0f, w.scale[i], w.scale[i], w.angle[i], handle, 1, 0);
    }
    EndEffectDraw();
}

// Zeroes the circle slot's scale and work_c counter and places it. 310, 313 and 314 call it in
// their setup.
void SetUpCircle(Vec2 at) {
    SkillGrWork& w = skill_gr_work;
    w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
    w.pos[kSlotCircle] = at;
}

}  // namespace

// ---- 308: laser bars close on the target from above and below ----

int SkillFx308Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 t = d.T();
        // Twelve bars in six pairs. m 0 starts 360 above the target moving down 64 a frame, and m
        // 1 starts 360 below moving up. A pair's two x differ by 16, and pairs sit 32 apart along
        // dir. Example for dir 1: pair 0 is at t.x - 80 and t.x - 64, pair 5 at t.x + 80 and t.x +
        // 96.
        for (int j = 0; j < 6; ++j)
            for (int m = 0; m < 2; ++m) {
                const int i = 2 * j + m;
                const float fm = static_cast<float>(m);
                w.pos[i] = {t.x - (80.0f - 16.0f * fm) * d.dir + 32.0f * static_cast<float>(j) * d.dir,
                            t.y - 360.0f + 720.0f * fm};
                w.vel[i] = {0.0f, m == 0 ? 64.0f : -64.0f};
                w.scale[i] = 2.0f;
                w.angle[i] = kPiF / 2.0f;
                w.alpha[i] = 0.0f;
            }
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        if (w.frame < 30) {
            if (w.frame == 0) {
                PlaySe(150);
                d.user->pose = 1;
            }
            w.frame += 1;
            for (int i = 0; i < 12; ++i) w.alpha[i] += 8.5f;
            return 1;
        }
        for (int i = 0; i < 12; ++i) w.alpha[i] = 255.0f;
        w.frame = 0;
        w.phase = 2;
        return 1;
    case 2:
        // Fifteen frames of 64 is 960, so each bar crosses the target's height during frame 6 and
        // ends 600 past it; the hit lands on frame 8.
        if (w.frame < 15) {
            for (int i = 0; i < 12; ++i) w.pos[i].y += w.vel[i].y;
            if (w.frame == 8) {
                PlaySe(141);
                d.target->pose = 2;
            }
            w.frame += 1;
            return 1;
        }
        w.frame = 0;
        w.phase = 3;
        return 1;
    case 3:
        if (w.frame < 30) {
            w.frame += 1;
            for (int i = 0; i < 12; ++i) w.alpha[i] -= 8.5f;
            return 1;
        }
        for (int i = 0; i < 12; ++i) w.alpha[i] = 0.0f;
        d.user->pose = 0;
        w.frame = 0;
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx308DrawFront(int) { DrawLaserBars(12, 1); }

// ---- 310: two swords of light from a standing circle ----

int SkillFx310Update(int side) {
    SkillGrWork& w = skill_gr_work;
    // After setup, every phase is run by ThrownRockVolleyStages over two slots.
    if (w.phase != 0) return ThrownRockVolleyStages(side, 2, 107, 90, false, nullptr, 142);
    const EffectDolls d(side);
    // The swords start 32 × su ahead of the user at the target's height, so they fly level along
    // dir at 46 a frame.
    const Vec2 from{d.U().x + 32.0f * d.su() * d.dir, d.T().y};
    for (int i = 0; i < 2; ++i) {
        w.pos[i] = from;
        w.vel[i] = {46.0f * d.dir, 0.0f};
        w.angle[i] = d.dir * kPiF / 2.0f;
        w.scale[i] = 4.0f;
        w.alpha[i] = 0.0f;
        // The second sword starts 10 frames after the first.
        w.work_b[i] = 10.0f * static_cast<float>(i);
        w.work_c[i] = w.work_d[i] = 0.0f;
    }
    SetUpCircle(from);
    w.frame = 0;
    w.phase = 1;
    return 1;
}

// ---- 311: a barrage of lasers from both edges ----

int SkillFx311Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        for (int k = 0; k < 5; ++k) {
            const int left = k, right = k + 5;
            // Left lasers start at x 0 and right lasers at 960, at heights from 160 in steps of
            // 10. Each angle adds a random number of π/36 steps to π/18, mirrored about π for the
            // right side.
            w.pos[left] = {0.0f, 160.0f + 10.0f * static_cast<float>(KitRandom(20))};
            w.work_a[left] = kPiF / 18.0f + static_cast<float>(KitRandom(4)) * kPiF / 36.0f;
            w.pos[right] = {960.0f, 160.0f + 10.0f * static_cast<float>(KitRandom(20))};
            w.work_a[right] = kPiF + kPiF / 18.0f - static_cast<float>(KitRandom(4)) * kPiF / 36.0f;
            for (int s : {left, right}) {
                w.vel[s] = VectorFromAngle(w.work_a[s], 100.0f);
                w.angle[s] = w.work_a[s];
                w.scale[s] = 4.0f;
                w.alpha[s] = 0.0f;
            }
            // Left k starts at 5k and right k at 5k + 5. At frame 5, for example, left 1 and right
            // 0 both start, and SeOncePerCall plays a single sound.
            w.work_b[left] = 5.0f * static_cast<float>(k);
            w.work_b[right] = 5.0f * static_cast<float>(k) + 5.0f;
        }
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        return StepStartActing(d);
    case 2: {
        if (w.frame >= 60) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        const float f = static_cast<float>(w.frame);
        for (int i = 0; i < 10; ++i) {
            if (f < w.work_b[i]) continue;
            if (f == w.work_b[i]) {
                se.Play(141);
                w.alpha[i] = 255.0f;
            }
            StepSlot(i);
        }
        w.frame += 1;
        return 1;
    }
    case 3:  // the target's pose is left alone
        d.user->pose = 0;
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx311DrawFront(int) { DrawLaserBars(10, 2); }

// ---- 312: pillars of light fall on the target ----

int SkillFx312Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const float tx = d.T().x;
        for (int i = 0; i < 8; ++i) {
            // Eight pillars spread from -28 to +28 × st about the target's x, 8 apart. aux keeps
            // the same x on the ground.
            w.pos[i] = {tx + static_cast<float>(8 * i - 28) * d.st() * d.dir, -32.0f};
            w.aux[i] = {w.pos[i].x, kGround};
            w.work_b[i] = static_cast<float>(KitRandom(32) + 10) / 42.0f;
            w.work_c[i] = 0.0f;
            // Pillars start at frames 0, 4, …, 28.
            w.work_d[i] = 4.0f * static_cast<float>(i);
            w.angle[i] = -kPiF / 2.0f;
            w.scale[i] = 0.0f;
            w.alpha[i] = 255.0f;
        }
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        return StepStartActing(d);
    case 2: {
        if (w.frame >= 60) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        const float f = static_cast<float>(w.frame);
        for (int i = 0; i < 8; ++i) {
            if (f < w.work_d[i]) continue;
            if (f == w.work_d[i]) se.Play(82);
            if (w.work_c[i] == 0.0f) {  // growing down from the top
                // A pillar grows 0.4 a frame and is capped at 4 after about ten frames; each
                // pillar that reaches full size sets the target's hit pose.
                w.scale[i] += 0.4f;
                if (w.scale[i] > 4.0f) {
                    w.scale[i] = 4.0f;
                    w.work_c[i] = 1.0f;
                    d.target->pose = 2;
                }
            } else {  // standing on the ground and shrinking
                // Once full, the pillar jumps to its ground point and shrinks 0.4 a frame. After
                // reaching 0 it stays at 0 for the rest of the phase.
                w.pos[i] = w.aux[i];
                w.work_c[i] = 2.0f;
                w.scale[i] -= 0.4f;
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
        // Phase 3 waits 17 calls before the user's pose is reset.
        if (w.frame > 16) {
            d.user->pose = 0;
            w.phase = 4;
        } else {
            w.frame += 1;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// ---- 313: nine shots in three rows from behind the user ----

int SkillFx313Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    switch (w.phase) {
    case 0: {
        const Vec2 u = d.U();
        const Vec2 t = d.T();
        // All nine shots leave from 32 × su behind the user and aim at the target at 48 a frame.
        // Rows j sit 16 × su apart in y.
        const Vec2 from{u.x - 32.0f * su * d.dir, u.y};
        const float a = static_cast<float>(std::atan2(t.y - from.y, t.x - from.x));
        for (int j = 0; j < 3; ++j)
            for (int m = 0; m < 3; ++m) {
                const int n = 3 * j + m;
                w.work_a[n] = a;
                w.vel[n] = {static_cast<float>(48.0f * std::cos(a)), static_cast<float>(48.0f * std::sin(a))};
                w.angle[n] = a;
                w.pos[n] = {from.x, u.y + 16.0f * su * static_cast<float>(j - 1)};
                w.scale[n] = 2.0f;
                w.alpha[n] = 0.0f;
                // The start frame is 24m + 8j + 1, so the order runs 1, 9, 17, then 25, 33, 41,
                // then 49, 57, 65. Each row fires 8 frames after the row before.
                w.work_b[n] = static_cast<float>(24 * m + 8 * j + 1);
                w.work_c[n] = 0.0f;
            }
        SetUpCircle(from);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        StepCircleOpen(side, 16, 3.0f * su, 32.0f * su);
        return 1;
    case 2: {
        // Frame is raised before the test, so frames 1-89 run.
        const int g = ++w.frame;
        if (g >= 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        SeOncePerCall se;
        bool on_screen = false;
        const Rect widened{-130, -130, 1090, 850};
        for (int n = 0; n < 9; ++n) {
            const int start = TruncOpacity(w.work_b[n]);
            if (g >= start) {
                StepSlot(n);
                if (g == start) {
                    w.alpha[n] = 255.0f;
                    se.Play(107);
                }
                // Only started shots count. Once none is inside the widened rect, frame becomes 90
                // and the next call ends the phase.
                on_screen = on_screen || PointInRect(widened, w.pos[n]);
            }
            // Shots not yet started are tested where they wait; a hit shot flies on through the target.
            if (IsNearDoll(*d.target, w.pos[n].x, w.pos[n].y, 0.0) && w.work_c[n] == 0.0f) {
                w.work_c[n] = 1.0f;
                se.Play(68);
                d.target->pose = 2;
            }
        }
        if (!on_screen) w.frame = 90;
        return 1;
    }
    case 3:
        StepCircleClose(side, 3.0f * su, 9);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx313DrawBack(int) { FxCircleAlone(CircleShape::kStanding, FxImage{kSheetMgc6, 1}, false); }

// ---- 314: spinning gears ----

int SkillFx314Update(int side) {
    SkillGrWork& w = skill_gr_work;
    if (w.phase == 0) {
        const EffectDolls d(side);
        const Vec2 from{d.U().x + 32.0f * d.su() * d.dir, d.U().y};
        const Vec2 t = d.T();
        for (int i = 0; i < 3; ++i) {
            w.pos[i] = from;
            // work_d is the aim at the target. work_f is -st degrees in radians, and work_e adds a
            // random whole number of those steps, signed by dir, to give each gear its own heading
            // at 24 a frame.
            w.work_d[i] = static_cast<float>(std::atan2(t.y - from.y, t.x - from.x));
            w.work_f[i] = -d.st() * kPiF / 180.0f;
            w.work_e[i] = w.work_d[i] + static_cast<float>(KitRandom(6) - 3) * w.work_f[i] * d.dir;
            w.vel[i] = VectorFromAngle(w.work_e[i], 24.0f);
            w.angle[i] = 0.0f;
            w.scale[i] = 4.0f;
            w.alpha[i] = 0.0f;
            // The gears start at frames 0, 10 and 20.
            w.work_b[i] = 10.0f * static_cast<float>(i);
            w.work_c[i] = w.work_a[i] = 0.0f;
        }
        SetUpCircle(from);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    // The gears only spin in phase 2, each from its own start frame.
    if (w.phase == 2 && w.frame < 60)
        for (int i = 0; i < 3; ++i)
            if (w.frame >= TruncOpacity(w.work_b[i])) w.angle[i] += 0.1f;  // the spin goes on after a hit
    // work_d holds the aim, so the gears remember their launch in work_a.
    const int running = ThrownRockVolleyStages(side, 3, 92, 60, false, w.work_a);
    // Once the stages reach phase 4, the gears' alphas are zeroed so none stays drawn.
    if (w.phase == 4)
        for (int i = 0; i < 3; ++i) w.alpha[i] = 0.0f;
    return running;
}

void SkillFx314DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // The standing circle is drawn first, so the gears lie over it.
    DrawCircleStep(CircleShape::kStanding, FxImage{kSheetMgc6, 5}, false);
    for (int i = 0; i < 3; ++i) {
        const int opacity = TruncOpacity(w.alpha[i]);
        if (opacity <= 0) continue;
        KitSetBlendMode(17, opacity);  // the two halves turn against each other
        KitDrawImageRotatedF(w.pos[i].x, w.pos[i].y, w.scale[i], w.angle[i], shakegear[0], 1, 0);
        KitDrawImageRotatedF(w.pos[i].x, w.pos[i].y, w.scale[i], -w.angle[i], shakegear[1], 1, 0);
    }
    EndEffectDraw();
}

void SkillFx314Load() { QueueOwnImage(shakegear, "shakegear.png", {2, 2, 1, 44, 44}); }
void SkillFx314Unload() { DeleteOwnImage(shakegear); }

// ---- registration ----

namespace {
// 307, 309 and 313 use draws from the sprite list, and only 314 loads its own image.
constexpr SkillGrRow kRows[] = {
    {307, SkillFx307Update, nullptr, FxSpriteListDrawFront307, nullptr, nullptr},
    {308, SkillFx308Update, nullptr, SkillFx308DrawFront, nullptr, nullptr},
    {309, SkillFx309Update, nullptr, FxSpriteListDrawFront309, nullptr, nullptr},
    {310, SkillFx310Update, nullptr, SkillFx310DrawFront, nullptr, nullptr},
    {311, SkillFx311Update, nullptr, SkillFx311DrawFront, nullptr, nullptr},
    {312, SkillFx312Update, nullptr, SkillFx312DrawFront, nullptr, nullptr},
    {313, SkillFx313Update, SkillFx313DrawBack, FxSpriteListDrawFront313, nullptr, nullptr},
    {314, SkillFx314Update, nullptr, SkillFx314DrawFront, SkillFx314Load, SkillFx314Unload},
};
}  // namespace

std::span<const SkillGrRow> SteelEffects307To314() { return kRows; }

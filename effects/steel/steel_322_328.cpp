// The steel skills 322-328 (see steel_322_328.h): their updates, the barrier's own image and layers.
#include "effects/steel/steel_322_328.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_card_volley.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "kit/gfx.h"

namespace {

// Ground line y: 322's lobs come to rest on it, 323 and 324 bounce off it and 328 stands on it.
// Larger y is lower on screen.
constexpr float kGround = 490.0f;

// The standing circle the projectiles leave from: radius 0, rotation 0.
void PlaceCircle(Vec2 at) {
    SkillGrWork& w = skill_gr_work;
    w.pos[kSlotCircle] = at;
    w.scale[kSlotCircle] = 0.0f;
    w.work_c[kSlotCircle] = 0.0f;
}

// Phase 1 of 322-326 only calls this, so moving on from phase 1 rests with StepCircleOpen.
void OpenCircle(int side, const EffectDolls& d) { StepCircleOpen(side, 16, 3.0f * d.su(), 32.0f * d.su()); }

// A lobbed projectile from `from` that passes 16 px above `aim` after 32 calls of flight.
void AimLob(int i, Vec2 from, Vec2 aim) {
    // With gravity 1 added after each move, 32 steps drop 32 × vy + (0 + 1 + … + 31) = dy − 512 +
    // 496 = dy − 16, while x lands exactly.
    skill_gr_work.vel[i] = {(aim.x - from.x) / 32.0f, (aim.y - from.y) / 32.0f - 16.0f};
}

// One call of a lob's flight: move, then gravity.
void StepLob(int i) {
    SkillGrWork& w = skill_gr_work;
    // Move first and gravity second, as AimLob's sum assumes; the other order adds 528 and ends 16
    // px below the aim.
    w.pos[i].x += w.vel[i].x;
    w.pos[i].y += w.vel[i].y;
    w.vel[i].y += 1.0f;
}

// A projectile below the ground line bounces up with 0.8 of its falling speed.
void BounceOnGround(int i) {
    SkillGrWork& w = skill_gr_work;
    // The position is clamped to the line: falling at 20, it leaves rising at 16.
    if (w.pos[i].y <= kGround) return;
    w.pos[i].y = kGround;
    w.vel[i].y = -0.8f * w.vel[i].y;
}

// Start frames are kept as floats in work_b; this truncates them to compare with the int frame
// counter.
int StartFrame(int i) { return static_cast<int>(skill_gr_work.work_b[i]); }

}  // namespace

int SkillFx322Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    SeOncePerCall se;
    switch (w.phase) {
    case 0: {
        // The circle and launch point sit 32 su ahead of the user along its facing, at the user's
        // height.
        const Vec2 p{d.U().x + 32.0f * d.su() * d.dir, d.U().y};
        for (int i = 0; i < 3; ++i) {
            // Landing points are 16 st apart about the target's x (i − 1 is −1, 0 and 1), on the
            // ground line.
            const Vec2 q{d.T().x + 16.0f * static_cast<float>(i - 1) * d.st() * d.dir, kGround};
            w.pos[i] = p;
            w.aux[i].x = q.x;
            AimLob(i, p, q);
            w.angle[i] = 0.0f;
            w.scale[i] = 2.0f;
            w.alpha[i] = 0.0f;
            // Launches come at frames 0, 16 and 32. Each lands about 33 calls later: it is 16 px
            // above ground after 32 steps and falls fast enough to cross the line on the next.
            w.work_b[i] = static_cast<float>(16 * i);
            w.work_c[i] = 0.0f;
        }
        PlaceCircle(p);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        OpenCircle(side, d);
        return 1;
    case 2:
        if (w.frame >= 120) {
            w.phase = 3;
            w.frame = 0;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        for (int i = 0; i < 3; ++i) {
            if (w.frame < StartFrame(i)) continue;
            if (w.frame == StartFrame(i)) {
                w.alpha[i] = 255.0f;
                se.Play(102);
            }
            // work_c[i] is the landed flag set below; once it is 1, the lob no longer moves.
            if (w.work_c[i] == 0.0f) StepLob(i);
        }
        for (int i = 0; i < 3; ++i)
            if (w.pos[i].y > kGround && w.work_c[i] == 0.0f) {  // landed: it lies where it fell
                w.pos[i].y = kGround;
                w.work_c[i] = 1.0f;
            }
        w.frame += 1;
        return 1;
    case 3:
        // 15.9375 is 255 / 16, so full alpha fades out in exactly this phase's 16 calls.
        if (w.frame >= 16) {
            for (int i = 0; i < 3; ++i) w.alpha[i] = 0.0f;
            d.user->pose = 0;
            w.frame = 0;
            w.phase = 4;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        for (int i = 0; i < 3; ++i) w.alpha[i] = std::max(w.alpha[i] - 15.9375f, 0.0f);
        w.scale[kSlotCircle] = std::max(w.scale[kSlotCircle] - 3.0f * d.su(), 0.0f);
        w.frame += 1;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

int SkillFx323Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    SeOncePerCall se;
    switch (w.phase) {
    case 0: {
        const Vec2 p{d.U().x + 32.0f * d.su() * d.dir, d.U().y};
        for (int i = 0; i < 3; ++i) {
            w.pos[i] = w.aux[i] = p;
            // All three are aimed at the target's centre from one point and launched at frames 0,
            // 16 and 32.
            AimLob(i, p, d.T());
            w.angle[i] = 0.0f;
            w.scale[i] = 4.0f;
            w.alpha[i] = 0.0f;
            w.work_b[i] = static_cast<float>(16 * i);
            w.work_c[i] = 0.0f;
        }
        PlaceCircle(p);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        OpenCircle(side, d);
        return 1;
    case 2: {
        if (w.frame >= 180) {
            w.phase = 3;
            w.frame = 0;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        for (int i = 0; i < 3; ++i) {
            if (w.frame >= StartFrame(i)) {
                if (w.frame == StartFrame(i)) {
                    w.alpha[i] = 255.0f;
                    se.Play(102);
                }
                if (w.work_c[i] == 0.0f) {
                    StepLob(i);
                    // A spin of π/10 a call makes a full turn every 20 calls of flight.
                    w.angle[i] = static_cast<float>(w.angle[i] + kPi / 10);
                } else if (w.work_c[i] == 1.0f) {
                    w.alpha[i] = 0.0f;  // hit in an earlier call: shown one call more
                }
            }
            // The bounce and hit test also run for balls not yet launched, which still sit at the
            // launch point.
            BounceOnGround(i);
            HitOnce(i, &w.work_c[i], d, se);
        }
        w.frame += 1;
        // Frame 255 passes the 180 limit, so the next call enters phase 3. Unlaunched balls have
        // alpha 0 and count as not shown.
        if (!(w.alpha[0] > 0.0f) && !(w.alpha[1] > 0.0f) && !(w.alpha[2] > 0.0f)) w.frame = 255;
        return 1;
    }
    case 3:
        StepCircleClose(side, 3.0f * d.su(), 3);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

int SkillFx324Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    SeOncePerCall se;
    if (w.phase == 0) {
        const Vec2 p{d.U().x + 32.0f * d.su() * d.dir, d.U().y};
        for (int i = 0; i < 3; ++i) {
            w.pos[i] = w.aux[i] = p;
            AimLob(i, p, d.T());
            w.scale[i] = 3.0f;
            w.alpha[i] = 0.0f;
            // Start frames are 1, 17 and 33 because phase 2 increments the frame before reading
            // it, so its first n is 1.
            w.work_b[i] = static_cast<float>(16 * i + 1);
            w.work_c[i] = 0.0f;
        }
        PlaceCircle(p);
        w.frame = 0;
        w.phase = 1;  // and the same call makes phase 1's first step
    } else if (w.phase == 2) {
        const int n = ++w.frame;
        if (n < 180) {
            w.work_c[kSlotCircle] += 1.0f;
            bool on_screen = false;
            for (int i = 0; i < 3; ++i) {
                if (static_cast<float>(n) >= w.work_b[i]) {
                    if (static_cast<float>(n) == w.work_b[i]) {
                        w.alpha[i] = 255.0f;
                        se.Play(102);
                    }
                    StepLob(i);  // it keeps flying after a hit
                }
                BounceOnGround(i);
                // The speed is read after the ground bounce. A hit reverses it at 0.8 and halves
                // the sideways speed.
                const float vy = w.vel[i].y;
                if (HitOnce(i, &w.work_c[i], d, se)) {  // bounces off the target once
                    w.vel[i].y = -0.8f * vy;
                    w.vel[i].x *= 0.5f;
                }
                if (!IsTrailingPointOffScreen(i, 4)) on_screen = true;
            }
            // Frame 180 makes the next call's n 181, which ends phase 2.
            if (!on_screen) w.frame = 180;
            return 1;
        }
        w.phase = 3;  // and the same call makes phase 3's first step
    }
    switch (w.phase) {
    case 1:
        OpenCircle(side, d);
        return 1;
    case 3:
        StepCircleClose(side, 3.0f * d.su(), 3);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

int SkillFx325Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    SeOncePerCall se;
    switch (w.phase) {
    case 0: {
        const float x = d.U().x + 32.0f * d.su() * d.dir;
        const float y = d.T().y;
        // The rows are the target's height, then 64 px lower and 64 px higher, since y grows
        // downward.
        const float heights[3] = {y, y + 64.0f, y - 64.0f};
        for (int i = 0; i < 3; ++i) {
            w.pos[i] = {x, heights[i]};
            // Each knife moves 46 px a call towards the facing side, its sprite turned a quarter
            // turn whose sign follows d.dir.
            w.vel[i] = {46.0f * d.dir, 0.0f};
            w.angle[i] = static_cast<float>(d.dir * kPi / 2);
            w.scale[i] = 4.0f;
            w.alpha[i] = 0.0f;
            // Launches come at frames 0, 10 and 20, unless a hit brings the next one forward.
            w.work_b[i] = static_cast<float>(10 * i);
            w.work_c[i] = 0.0f;
            w.work_d[i] = 0.0f;
        }
        PlaceCircle({x, y});
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        OpenCircle(side, d);
        return 1;
    case 2:
        if (w.frame >= 90) {
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        for (int i = 0; i < 3; ++i) {
            if (w.frame >= StartFrame(i)) {
                if (w.work_c[i] == 0.0f) {
                    w.pos[i].x += w.vel[i].x;
                    w.pos[i].y += w.vel[i].y;
                }
                // work_d marks a knife as shown, so it lights and sounds only once, in the call
                // its start frame is reached.
                if (w.work_d[i] == 0.0f) {
                    w.work_d[i] = 1.0f;
                    w.alpha[i] = 255.0f;
                    se.Play(71);
                }
            }
            // A knife not yet launched is tested at its start point too.
            if (HitOnce(i, &w.work_c[i], d, se) && i < 2) w.work_b[i + 1] = 1.0f;  // the next one goes at once
            // A knife that has hit stops and fades 16 a call, 16 calls in all. By the line above,
            // if knife 0 hits at frame 5, knife 1's start becomes 1, which has already passed, so
            // it moves from frame 6 instead of 10.
            if (w.work_c[i] == 1.0f) w.alpha[i] = std::max(w.alpha[i] - 16.0f, 0.0f);
        }
        w.frame += 1;
        // When all three have faded, frame 255 ends the phase on the next call.
        if (w.alpha[0] == 0.0f && w.alpha[1] == 0.0f && w.alpha[2] == 0.0f) w.frame = 255;
        return 1;
    case 3:
        StepCircleClose(side, 3.0f * d.su(), 0);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

int SkillFx326Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    SeOncePerCall se;
    if (w.phase == 0) {
        const Vec2 p{d.U().x + 32.0f * d.su() * d.dir, d.U().y};
        // One angle, from the launch point to the target, serves all three, so the lasers fly
        // parallel.
        const float a = static_cast<float>(std::atan2(d.T().y - p.y, d.T().x - p.x));
        for (int i = 0; i < 3; ++i) {
            w.work_a[i] = a;
            w.vel[i] = VectorFromAngle(a, 48.0f);
            w.angle[i] = a;
            // The lasers are stacked 16 su apart about the user's centre height, all at the launch
            // point's x.
            w.pos[i] = {p.x, d.U().y + 16.0f * d.su() * static_cast<float>(i - 1)};
            w.scale[i] = 2.0f;
            w.alpha[i] = 0.0f;
            // Launches come at n = 1, 10 and 19.
            w.work_b[i] = static_cast<float>(9 * i + 1);
            w.work_c[i] = 0.0f;
        }
        PlaceCircle(p);
        w.frame = 0;
        w.phase = 1;  // and the same call makes phase 1's first step
    } else if (w.phase == 2) {
        const int n = ++w.frame;
        if (n < 90) {
            w.work_c[kSlotCircle] += 1.0f;
            bool on_screen = false;
            // A laser counts as on screen while inside this rect, which starts at −130 on both
            // axes.
            const Rect widened{-130, -130, 1090, 850};
            for (int i = 0; i < 3; ++i) {
                if (n >= StartFrame(i)) {
                    w.pos[i].x += w.vel[i].x;
                    w.pos[i].y += w.vel[i].y;
                    if (n == StartFrame(i)) {
                        w.alpha[i] = 255.0f;
                        se.Play(107);
                    }
                    // Only launched lasers are tested. With none in the rect, frame 90 ends the
                    // phase on the next call.
                    if (PointInRect(widened, w.pos[i])) on_screen = true;
                }
                HitOnce(i, &w.work_c[i], d, se);  // the laser flies on through the target
            }
            if (!on_screen) w.frame = 90;
            return 1;
        }
        w.phase = 3;  // and the same call makes phase 3's first step
    }
    switch (w.phase) {
    case 1:
        OpenCircle(side, d);
        return 1;
    case 3:
        StepCircleClose(side, 3.0f * d.su(), 3);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// ---- 328: the barrier ----

namespace {

// Barrier panel image handle, filled by SkillFx328Load and deleted by SkillFx328Unload.
int bale2_handle[1] = {0};

// The glow on the ground, maru cell 0 stretched over a flat ellipse of 64 x 16 times its scale.
void DrawBarrierGlow() {
    const SkillGrWork& w = skill_gr_work;
    const int a = TruncOpacity(w.alpha[100]);
    if (a <= 0) return;
    const float x = w.pos[100].x, y = w.pos[100].y;
    // At scale 1 the box spans x ± 32 by y ± 8 around the ground point.
    const float r = 32.0f * w.scale[100];
    KitSetBlendMode(18, a);
    KitDrawImageStretched(static_cast<int>(x - r), static_cast<int>(y - r / 4), static_cast<int>(x + r),
                          static_cast<int>(y + r / 4), SkillGrSheetCell(kSheetMaru, 0), 1);
}

void DrawBarrierPanels(int first) {
    const SkillGrWork& w = skill_gr_work;
    // Slots 0 and 1 are drawn by the back draw, and slots 2 and 3 by the front draw.
    for (int n = first; n < first + 2; ++n) {
        const int a = TruncOpacity(w.alpha[n]);
        if (a <= 0) continue;
        KitSetBlendMode(18, a);
        // work_c stays at su from set-up while scale grows from 0 to su in phase 2.
        KitDrawImagePivotScaledF(w.pos[n].x, w.pos[n].y, 4.0f, 42.0f, w.scale[n], w.work_c[n], w.angle[n],
                                 bale2_handle[0], 1, 0);
    }
}

}  // namespace

int SkillFx328Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    switch (w.phase) {
    case 0: {
        const Vec2 u = d.U();
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k) {
                const int n = 2 * j + k;
                // In su along the facing, j = 0 gives −10 and +10, and j = 1 gives −15 and +15.
                const float x = u.x + su * d.dir * static_cast<float>(20 * k - 10 + 5 * j * (2 * k - 1));
                // The j = 0 row stands 6 su above the ground line and the j = 1 row 6 su below it;
                // the j = 1 row is the one the front draw covers.
                w.pos[n] = {x, kGround - 6.0f * su + 12.0f * su * static_cast<float>(j)};
                // Panels start growing at frames 0, 10, 20 and 30 of phase 2.
                w.work_b[n] = static_cast<float>(10 * n);
                w.angle[n] = 0.0f;
                w.scale[n] = 0.0f;
                w.work_c[n] = su;
                w.alpha[n] = 192.0f;
            }
        // Slot 100 is the ground glow. work_b[100] keeps its full scale, su, for growing in phase
        // 1 and shrinking in phase 3.
        w.pos[100] = {u.x, kGround};
        w.scale[100] = 0.0f;
        w.alpha[100] = 192.0f;
        w.work_b[100] = su;
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        w.scale[100] += w.work_b[100] / 30.0f;
        if (w.scale[100] >= w.work_b[100]) {
            w.scale[100] = w.work_b[100];
            PlaySe(74);
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    case 2:
        if (w.frame < 60) {
            for (int n = 0; n < 4; ++n)
                if (w.work_b[n] <= static_cast<float>(w.frame)) w.scale[n] = std::min(w.scale[n] + su / 8.0f, su);
            w.frame += 1;
        } else if (w.frame < 90) {
            w.frame += 1;
            // Thirty calls of 6.4 take the starting 192 exactly to 0, and the branch below then
            // writes 0 to all four.
            for (int n = 0; n < 4; ++n) w.alpha[n] -= 6.4f;
        } else {
            for (int n = 0; n < 4; ++n) w.alpha[n] = 0.0f;
            d.user->pose = 0;
            w.frame = 0;
            w.phase = 3;
        }
        return 1;
    case 3:
        // The glow shrinks at the same su / 30 a call as it grew, so in about 30 calls.
        w.scale[100] -= w.work_b[100] / 30.0f;
        if (w.scale[100] <= 0.0f) {
            w.alpha[100] = 0.0f;
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx328DrawBack(int) {
    BeginEffectDraw();
    // The glow is drawn first so the back panels cover it.
    DrawBarrierGlow();
    DrawBarrierPanels(0);
    EndEffectDraw();
}

void SkillFx328DrawFront(int) {
    BeginEffectDraw();
    DrawBarrierPanels(2);
    EndEffectDraw();
}

void SkillFx328Load() { QueueOwnImage(bale2_handle, "bale_2.png", {0, 0, 0, 0, 0}); }
void SkillFx328Unload() { DeleteOwnImage(bale2_handle); }

namespace {
// 327 runs on the shared card volley and sprite list. Only 328 has a back draw and its own image.
constexpr SkillGrRow kRows[] = {
    {322, SkillFx322Update, nullptr, SkillFx322DrawFront, nullptr, nullptr},
    {323, SkillFx323Update, nullptr, SkillFx323DrawFront, nullptr, nullptr},
    {324, SkillFx324Update, nullptr, SkillFx324DrawFront, nullptr, nullptr},
    {325, SkillFx325Update, nullptr, SkillFx325DrawFront, nullptr, nullptr},
    {326, SkillFx326Update, nullptr, SkillFx326DrawFront, nullptr, nullptr},
    {327, FxCardVolleyUpdate327, nullptr, FxSpriteListDrawFront327, nullptr, nullptr},
    {328, SkillFx328Update, SkillFx328DrawBack, SkillFx328DrawFront, SkillFx328Load, SkillFx328Unload},
};
}  // namespace

std::span<const SkillGrRow> SteelEffects322To328() { return kRows; }

// The light skills 451-457 (see light_451_457.h): their updates, the javelins' own image and their layers.
#include "effects/light/light_451_457.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/sound.h"
#include "effects/basic/skill_fx_17_22.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_javelin.h"
#include "effects/core/fx_placing.h"
#include "effects/core/fx_service_handlers.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/fire/fire_patterns.h"
#include "effects/thunder/thunder_410_422.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

// Cell index that these skills take from each shared sheet they draw from: the circle, javelin,
// orb, star, laser, beam and beam-end sheets.
constexpr int kLightCell = 8;
// Screen y where the spotlight pool sits and where the spotlight's quad ends.
constexpr float kGround = 490.0f;
// Used only as an index into the alpha array, and only by 455.
constexpr int kBrighten = 1002;  // 455: strength of the white wash over the dolls

// Filled by QueueOwnImage in SkillFx454Load and released by DeleteOwnImage in SkillFx454Unload.
// LightJavelin passes it with a count of 4, so it must stay loaded for as long as 454 draws.
int lightjavelin_cells[4] = {};

// Moves into phase 3 with frame 0; the caller goes on with that phase's first call.
void EnterPhase3() {
    // Callers in 451 and 455 break straight into their phase-3 code in the same call. Callers in
    // 453, 456 and 457 return 1, so their phase 3 starts on the next call.
    skill_gr_work.phase = 3;
    skill_gr_work.frame = 0;
}

}  // namespace

// ---- 451: streaks converge, then the great beam ----

int SkillFx451Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    if (w.phase == 0) {
        const Vec2 u = d.U();
        const float ty = d.T().y;
        // The gather point is 32*su+64 ahead of the user in the facing direction, at the target's
        // height. For example, with su 1 and dir 1 it sits at u.x+96.
        const Vec2 gather{u.x + (32.0f * su + 64.0f) * d.dir, ty};
        SetUpRayBurst(gather);
        SetUpBeamMuzzle(gather, d.dir);
        // The red flash starts invisible; phase 1 ramps it up and phase 3 lowers it again.
        d.user->flash1_colour = static_cast<std::int32_t>(KitPackColor(255, 0, 0));
        d.user->flash1_opacity = 0.0f;
        w.pos[kSlotCircle] = {u.x + 32.0f * su * d.dir, ty};
        w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;  // the set-up call also makes phase 1's first call
    }
    switch (w.phase) {
    case 1:
        if (w.frame == 0) d.user->pose = 1;
        // Over phase 1's 16 calls, the circle grows 24 a frame and caps at 256 after 11 frames.
        // The tint reaches 64 (4*16) and the flash reaches 128 (8*16) exactly on the last frame.
        w.scale[kSlotCircle] = std::min(w.scale[kSlotCircle] + 24.0f, 256.0f);
        w.work_c[kSlotCircle] += 1.0f;
        w.alpha[kSlotTint] = std::min(w.alpha[kSlotTint] + 4.0f, 64.0f);
        d.user->flash1_opacity = std::min(d.user->flash1_opacity + 8.0f, 128.0f);
        if (++w.frame == 16) {
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    case 2: {
        const int k = w.frame;
        if (k >= 239) {  // the muzzle has gone (frame 1024) or the stage has run its longest
            EnterPhase3();
            break;
        }
        w.frame = k + 1;
        w.work_c[kSlotCircle] += 1.0f;
        PulseBeamMuzzle();
        // The stage splits into frames 0-58 for the gathering, 59-158 for the beam, and 159
        // onwards for shrinking the muzzle until the k >= 239 test ends it.
        if (k <= 58) {  // the streaks gather while the muzzle swells
            if (k == 0) PlaySe(74);
            // StepBeamStreaks is given the one-based frame count.
            StepBeamStreaks(k + 1);
            GrowMuzzle(6.0f);
        } else if (k <= 158) {  // the beam, with the user thrown back by it
            if (k == 59) PlaySe(73);
            // Each frame pushes the user back by su, to at most 5*su, so the full recoil is
            // reached after five frames.
            d.user->slide_x = std::max(d.user->slide_x - su, -5.0f * su);
            const Vec2 at = d.U();
            // Slot 100 and the circle are re-anchored to the user's moved position with the same
            // offsets as at set-up, so they follow the recoil.
            w.pos[100].x = at.x + (32.0f * su + 64.0f) * d.dir;
            w.pos[kSlotCircle].x = at.x + 32.0f * su * d.dir;
            StepBeamHead(d);
        } else {
            ShrinkMuzzle();
        }
        return 1;
    }
    case 4:
        return 0;
    default:
        // Only phase 3, and a break out of case 2, fall through to the code below; any other
        // unknown phase waits.
        if (w.phase != 3) return 1;
    }
    // Phase 3: the user comes back, the circle closes and the darkening lifts.
    if (w.frame++ == 0) d.user->pose = 0;
    // The user slides back by su a frame until slide_x is 0 again.
    d.user->slide_x = std::min(d.user->slide_x + su, 0.0f);
    d.user->flash1_opacity = std::max(d.user->flash1_opacity - 8.0f, 0.0f);
    w.work_c[kSlotCircle] += 1.0f;
    w.scale[kSlotCircle] = std::max(w.scale[kSlotCircle] - 24.0f, 0.0f);
    w.alpha[kSlotTint] = std::max(w.alpha[kSlotTint] - 4.0f, 0.0f);
    // The circle closes from 256 in 11 frames and the tint lifts from 64 in 16, so this phase
    // normally runs 16 calls. The flash is forced to 0 in case it has not quite reached it.
    if (w.scale[kSlotCircle] == 0.0f && w.alpha[kSlotTint] == 0.0f) {
        d.user->flash1_opacity = 0.0f;
        w.phase = 4;
    }
    return 1;
}

// The tint is drawn first so that the circle, streaks and beam all sit on top of it.
void SkillFx451DrawFront(int) {
    BeginEffectDraw();
    DrawScreenTint(255, 255, 255, 19, skill_gr_work.alpha[kSlotTint]);
    DrawCircleStep(CircleShape::kStanding, FxImage{kSheetMgc6, 0}, false);
    DrawBeamStreaks();
    DrawBeam(kLightCell);
    EndEffectDraw();
}

// ---- 452: a charged shot (the update is 203's) ----

void FxChargedShotDraw(int side, int charge_cell, int shot_cell) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawSlotRotated(0, SkillGrSheetCell(kSheetToukokyokushi1, charge_cell + static_cast<int>(w.work_c[0])), 18,
                    w.angle[0], 0);
    const int a = TruncOpacity(w.alpha[1]);
    // A shot whose truncated opacity is 0 is skipped entirely, including its blend-mode call.
    if (a > 0) {
        KitSetBlendMode(18, a);
        KitDrawImagePivotScaledF(w.pos[1].x, w.pos[1].y, w.work_f[1], 19.0f, w.scale[1], w.scale[1], w.angle[1],
                                 SkillGrSheetCell(kSheetToukokyokushi2, shot_cell), 1, side == 1 ? 1 : 0);
    }
    EndEffectDraw();
}

// 452 uses 203's update, so the slots read here must be the ones that update fills.
void SkillFx452DrawFront(int side) { FxChargedShotDraw(side, 3, 1); }

// ---- 453: rays burst out of the target, orbs gather and fly to the user ----

int SkillFx453Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float t = d.st();
    switch (w.phase) {
    case 0: {
        const Vec2 tc = d.T();
        const Vec2 u = d.U();
        for (int i = 0; i < 4; ++i) {
            // The four orbs sit at 45°, 135°, 225° and 315° around the target, 30*t from it.
            const double a = kPi / 4 + i * kPi / 2;
            w.pos[i] = {static_cast<float>(tc.x + 30.0f * t * std::cos(a)), static_cast<float>(tc.y + 30.0f * t * std::sin(a))};
            w.work_b[i] = 30.0f;
            w.work_d[i] = std::hypot(u.x - w.pos[i].x, u.y - w.pos[i].y);
            // Each orb's velocity is its distance to the user divided by 30, so it reaches the
            // user 30 frames after it starts moving.
            w.vel[i] = VectorFromAngle(AimFrom(w.pos[i], u), w.work_d[i] / 30.0f);
            w.angle[i] = w.alpha[i] = w.scale[i] = w.work_f[i] = 0.0f;
            for (int j = 0; j < 4; ++j) {
                const int r = 100 + 4 * i + j;
                w.pos[r] = tc;
                // Each ray leaves the target centre along its orb's angle at 30t/15 a frame, so it
                // covers the 30t to its orb in 15 frames.
                w.vel[r] = VectorFromAngle(static_cast<float>(a), 30.0f * t / 15.0f);
                // The four rays of an orb start at frames 0, 10, 20 and 30.
                w.work_b[r] = static_cast<float>(10 * j);
                w.work_d[r] = 15.0f;
                w.alpha[r] = w.angle[r] = 0.0f;
                w.scale[r] = 1.0f;
            }
        }
        w.pos[kSlotCircle] = tc;
        w.scale[kSlotCircle] = w.angle[kSlotCircle] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        if (w.frame == 0) d.user->pose = 1;
        w.angle[kSlotCircle] += static_cast<float>(0.01 * kPi);
        // The circle grows by t/16 a frame and is full at t after 16 frames.
        w.scale[kSlotCircle] = std::min(w.scale[kSlotCircle] + t / 16.0f, t);
        if (++w.frame == 16) {
            d.target->pose = 2;
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    case 2: {
        const int k = w.frame;
        if (k == 90) {
            EnterPhase3();
            return 1;
        }
        w.frame = k + 1;
        w.angle[kSlotCircle] += static_cast<float>(0.01 * kPi);
        if (k <= 44) {
            // Rays with the same j start on the same frame for all four orbs, so their sound plays
            // go through one se.
            SeOncePerCall se;
            for (int i = 0; i < 4; ++i) {
                for (int j = 0; j < 4; ++j) {
                    const int r = 100 + 4 * i + j;
                    const int start = static_cast<int>(w.work_b[r]);
                    if (k == start) {
                        w.alpha[r] = 255.0f;
                        se.Play(138);
                    }
                    if (w.alpha[r] > 0.0f) StepSlot(r);
                    // A ray is hidden 15 frames after its start, when it has reached its orb. Its
                    // arrival is counted in the orb's scale.
                    if (k == start + static_cast<int>(w.work_d[r])) {
                        w.alpha[r] = 0.0f;
                        w.scale[i] += 1.0f;
                    }
                }
                // The first ray to arrive, at frame 15, lifts scale[i] to 1 and shows the orb.
                // work_f[i] keeps the orb from being shown again.
                if (w.scale[i] == 1.0f && w.work_f[i] == 0.0f) {
                    w.alpha[i] = 255.0f;
                    w.work_f[i] = 1.0f;
                }
            }
        } else if (k == 45) {
            // Every ray is cleared at frame 45, including any that are still out.
            for (int r = 100; r < 116; ++r) w.alpha[r] = 0.0f;
        } else if (k >= 60) {
            // The orbs fly from frame 60 and reach the user at frame 89, just before the k == 90
            // test ends the stage.
            for (int i = 0; i < 4; ++i) StepSlot(i);
        }
        return 1;
    }
    case 3:
        w.angle[kSlotCircle] += static_cast<float>(0.01 * kPi);
        // The circle loses t/16 a frame and closes in 16 calls. Meanwhile the orbs lose 255/16 of
        // alpha and 0.25 of scale each frame, and are zeroed at the end.
        w.scale[kSlotCircle] -= t / 16.0f;
        for (int i = 0; i < 4; ++i) {
            w.alpha[i] -= 255.0f / 16.0f;
            w.scale[i] -= 0.25f;
        }
        d.user->pose = 0;
        if (w.scale[kSlotCircle] <= 0.0f) {
            for (int i = 0; i < 4; ++i) w.alpha[i] = w.scale[i] = 0.0f;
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

void FxTurningCircleSpriteDraw(int circle_cell) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawSlotAtOpacity(kSlotCircle, SkillGrSheetCell(kSheetMgc6, circle_cell), 18, 255, w.angle[kSlotCircle], 0);
    EndEffectDraw();
}

// Each orb and its four rays share one orb cell and are drawn without rotation.
void FxGatheredOrbsDraw(int orb_cell) {
    BeginEffectDraw();
    const int orb = SkillGrSheetCell(kSheetTyuudama, orb_cell);
    for (int i = 0; i < 4; ++i) {
        DrawSlotRotated(i, orb, 18, 0.0f, 0);
        for (int r = 100 + 4 * i; r < 104 + 4 * i; ++r) DrawSlotRotated(r, orb, 18, 0.0f, 0);
    }
    EndEffectDraw();
}

void SkillFx453DrawBack(int) { FxTurningCircleSpriteDraw(2); }
void SkillFx453DrawFront(int) { FxGatheredOrbsDraw(kLightCell); }

// ---- 454: light javelins ----

namespace {
// Builds the javelin parameters using the own-image cells loaded for 454, with a count of 4.
FxJavelinParams LightJavelin() {
    return {kLightCell, {kSheetYari, kLightCell}, 18, {0, 0, lightjavelin_cells, 4}, 10, false, false, true};
}
}  // namespace

void FxJavelinDrawFront454(int side) { FxJavelinDrawFront(side, LightJavelin()); }
// The row below registers this pair, so the image exists only while 454 is loaded.
void SkillFx454Load() { QueueOwnImage(lightjavelin_cells, "lightjavelin.png", {4, 4, 1, 43, 35}); }
void SkillFx454Unload() { DeleteOwnImage(lightjavelin_cells); }

// ---- 455: a spotlight falls on the field ----

int SkillFx455Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    if (w.phase == 0) {
        // The spotlight hangs from x 480 at the top of the screen and starts with zero width.
        w.pos[0] = {480.0f, 0.0f};
        w.scale[0] = 0.0f;
        w.alpha[0] = 255.0f;
        w.alpha[kSlotTint] = w.alpha[kBrighten] = 0.0f;
        w.frame = 0;
        w.phase = 1;  // the set-up call also makes phase 1's first call
    }
    switch (w.phase) {
    case 1:
        if (w.frame == 0) d.user->pose = 1;
        w.alpha[kSlotTint] = std::min(w.alpha[kSlotTint] + 4.0f, 64.0f);
        if (++w.frame == 16) {
            d.target->pose = 2;
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    case 2: {
        const int k = w.frame;
        if (k == 180) {
            EnterPhase3();
            break;
        }
        w.frame = k + 1;
        if (k <= 59) {
            // At frame 1 the light is set fully opaque again and its sound plays.
            if (k == 1) {
                w.alpha[0] = 255.0f;
                PlaySe(105);
            }
            // The width grows 0.3 a frame and reaches its 18 cap exactly at frame 59, after 60
            // frames.
            w.scale[0] = std::min(w.scale[0] + 0.3f, 18.0f);
        } else {
            // From frame 60 the darkening lifts by 64/60 a frame while the wash rises by 255/60.
            // Both finish by frame 119, and the stage then holds until frame 180.
            w.alpha[kSlotTint] = std::max(w.alpha[kSlotTint] - 64.0f / 60.0f, 0.0f);
            w.alpha[kBrighten] = std::min(w.alpha[kBrighten] + 255.0f / 60.0f, 255.0f);
        }
        return 1;
    }
    case 4:
        return 0;
    default:
        if (w.phase != 3) return 1;
    }
    // Phase 3: the light fades.
    w.alpha[0] -= 4.25f;
    w.alpha[kBrighten] -= 4.25f;
    d.user->pose = 0;
    if (w.alpha[kBrighten] <= 0.0f) {
        w.alpha[0] = w.alpha[kBrighten] = 0.0f;
        w.phase = 4;
    }
    return 1;
}

namespace {
// The pool of light on the ground: spotlight cell 3 hanging from the middle of its top edge, in the blend
// state the caller has set.
void DrawSpotlightPool() {
    const SkillGrWork& w = skill_gr_work;
    KitDrawImagePivotF(w.pos[0].x, kGround, 28.0f, 0.0f, w.scale[0], 0.0, SkillGrSheetCell(kSheetSpotlight, 3), 1, 0);
}
// The spotlight needs both a positive width and a visible truncated opacity.
bool SpotlightShows() { return skill_gr_work.scale[0] > 0.0f && TruncOpacity(skill_gr_work.alpha[0]) > 0; }
}  // namespace

void SkillFx455DrawBack(int) {
    BeginEffectDraw();
    DrawScreenTint(255, 255, 255, 19, skill_gr_work.alpha[kSlotTint]);
    if (SpotlightShows()) DrawSpotlightPool();  // subtractive, at the darkening's strength
    EndEffectDraw();
}

void SkillFx455DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // The white wash is drawn first, under the spotlight.
    DrawScreenTint(255, 255, 255, 18, w.alpha[kBrighten]);
    if (SpotlightShows()) {
        KitSetBlendMode(18, TruncOpacity(w.alpha[0]));
        // The spotlight is a rectangle 56*scale wide, from the spotlight's top at pos[0] down to
        // kGround. At the full scale of 18 and x 480, it spans x from -24 to 984.
        const float x = w.pos[0].x, y = w.pos[0].y, half = 28.0f * w.scale[0];
        KitDrawImageQuadF(x - half, y, x + half, y, x + half, kGround, x - half, kGround,
                          SkillGrSheetCell(kSheetSpotlight, 0), 1);
        DrawSpotlightPool();
    }
    EndEffectDraw();
}

// ---- 456: three light shots from a circle ----

int SkillFx456Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    switch (w.phase) {
    case 0: {
        const Vec2 p{d.U().x + 32.0f * su * d.dir, d.T().y};
        // The three shots leave on the circle's row and on rows 64 above and below it.
        const float rows[3] = {0.0f, 64.0f, -64.0f};
        for (int i = 0; i < 3; ++i) {
            w.pos[i] = {p.x, p.y + rows[i]};
            // Each shot travels 46 a frame in the facing direction and launches at frame 0, 10 or
            // 20 (work_b).
            w.vel[i] = {46.0f * d.dir, 0.0f};
            w.angle[i] = w.alpha[i] = 0.0f;
            w.scale[i] = 4.0f;
            w.work_b[i] = static_cast<float>(10 * i);
            w.work_c[i] = w.work_d[i] = 0.0f;
        }
        w.pos[kSlotCircle] = p;
        w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        StepCircleOpen(side, 16, 3.0f * su, 32.0f * su);
        return 1;
    case 2: {
        const int k = w.frame;
        if (k == 60) {
            EnterPhase3();
            return 1;
        }
        w.frame = k + 1;
        w.work_c[kSlotCircle] += 1.0f;
        SeOncePerCall se;
        for (int i = 0; i < 3; ++i) {
            const int launch = static_cast<int>(w.work_b[i]);
            MoveFromLaunch(i, k, launch, 89, se);
            // work_d marks a shot as launched from its launch frame on.
            if (k == launch) w.work_d[i] = 1.0f;
            HitOnce(i, &w.work_c[i], d, se);  // a waiting shot is tested where it waits
        }
        return 1;
    }
    case 3:
        StepCircleClose(side, 3.0f * su, 0);  // the shots keep their alpha: they have left the screen
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx456DrawFront(int side) { FxCircleShotsDraw(side, kLightCell, {kSheetLaser, kLightCell}); }

// ---- 457: three beams from a triangle of circles ----

int SkillFx457Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const float t = d.st();
        // The triangle is centred 64 behind the user, at the target's height.
        const Vec2 anchor{d.U().x - 64.0f * d.dir, d.T().y};
        for (int j = 0; j < 3; ++j) {
            // The corners start straight up and step 120° apart, mirrored by dir. They lie on an
            // ellipse with radii of 16t across and 32t up and down.
            const double a = -kPi / 2 - d.dir * j * 2.0 * kPi / 3.0;
            const Vec2 corner{static_cast<float>(anchor.x + 16.0f * t * std::cos(a)),
                              static_cast<float>(anchor.y + 32.0f * t * std::sin(a))};
            // Each beam starts 16 ahead of its corner. Slot 100+j holds the origin, and slot 103+j
            // the head, which moves 64 a frame.
            const Vec2 origin{corner.x + 16.0f * d.dir, corner.y};
            w.pos[100 + j] = w.pos[103 + j] = origin;
            w.scale[100 + j] = w.work_b[100 + j] = w.work_c[100 + j] = 0.0f;
            w.vel[103 + j] = {64.0f * d.dir, 0.0f};
            w.alpha[103 + j] = 255.0f;
            w.scale[103 + j] = w.work_b[103 + j] = 0.0f;
            w.pos[kSlotCircle + j] = corner;  // radius 1 and rotation 0 from the reset
            // Corner 2 has no stars, so only slots 0-15 are used, for corners 0 and 1.
            if (j == 2) continue;
            for (int m = 0; m < 8; ++m) {
                const int s = 8 * j + m;
                // Each star's heading starts at -45° and is turned by KitRandom(5) steps of 0.1π.
                const double h = -kPi / 4 + KitRandom(5) * 0.1 * kPi;
                w.pos[s] = origin;
                w.vel[s] = {static_cast<float>(12.0 * d.dir * std::cos(h)), static_cast<float>(12.0 * d.dir * std::sin(h))};
                w.angle[s] = w.alpha[s] = 0.0f;
                w.scale[s] = 4.0f;
                // Within a corner, the stars launch at frames 60, 70 and on up to 130.
                w.work_b[s] = static_cast<float>(60 + 10 * m);
            }
        }
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        if (w.frame == 0) d.user->pose = 1;
        for (int j = 0; j < 3; ++j) {
            // The circles grow 8 a frame and reach 96 after 12 frames, within phase 1's 16.
            w.scale[kSlotCircle + j] = std::min(w.scale[kSlotCircle + j] + 8.0f, 96.0f);
            w.work_c[kSlotCircle + j] += 1.0f;
        }
        if (++w.frame == 16) {
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    case 2: {
        const int k = w.frame;
        if (k >= 240) {  // the beams have gone (frame 1024) or the stage has run its longest
            EnterPhase3();
            return 1;
        }
        w.frame = k + 1;
        SeOncePerCall stars_se;
        for (int j = 0; j < 3; ++j) {
            const int origin = 100 + j, head = 103 + j;
            w.work_c[kSlotCircle + j] += 1.0f;
            PulseBeamMuzzle(origin);
            if (k <= 59) {
                if (k == 1) PlaySe(74);  // each beam asks; the queue lets two through
                // Each origin swells 0.1875 a frame and reaches 6 after 32 frames.
                w.scale[origin] = std::min(w.scale[origin] + 0.1875f, 6.0f);
            } else if (k <= 159) {
                if (k == 60) PlaySe(73);
                w.alpha[head] = 255.0f;
                StepSlot(head);
                // Each beam puts the target into pose 2 once, the first frame its head is near the
                // target. work_b on the head remembers that it has.
                if (IsNearDoll(*d.target, w.pos[head].x, w.pos[head].y, 0.0) && w.work_b[head] == 0.0f) {
                    w.work_b[head] = 1.0f;
                    d.target->pose = 2;
                }
                // The j < 2 test skips stars for corner 2.
                for (int s = 8 * j; s < 8 * j + 8 && j < 2; ++s) {
                    MoveFromLaunch(s, k, static_cast<int>(w.work_b[s]), 71, stars_se);
                    // A star turns 0.1 radians a frame once it has launched.
                    if (k >= static_cast<int>(w.work_b[s])) w.angle[s] += 0.1f;
                }
            } else {
                // From frame 160 the stars fade 16 a frame and the origins shrink 0.1875 a frame.
                // An origin falls from 6 below 0 after 33 frames, and frame 1024 then ends the
                // stage on the next call.
                for (int s = 8 * j; s < 8 * j + 8 && j < 2; ++s) w.alpha[s] = std::max(w.alpha[s] - 16.0f, 0.0f);
                w.scale[origin] -= 0.1875f;
                if (w.scale[origin] < 0.0f) {
                    w.scale[origin] = 0.0f;
                    w.frame = 1024;
                }
            }
        }
        return 1;
    }
    case 3:
        for (int j = 0; j < 3; ++j) {
            w.work_c[kSlotCircle + j] += 1.0f;
            w.scale[kSlotCircle + j] = std::max(w.scale[kSlotCircle + j] - 8.0f, 0.0f);
        }
        // Phase 3 runs 17 calls. The circles close from 96 in 12 of them, and the user's pose is
        // reset on the last one.
        if (++w.frame == 17) {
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

void DrawLightBeam(int origin, int head) {
    const SkillGrWork& w = skill_gr_work;
    // The beam's width is the product of 0.25, the origin's work_b and the origin's scale. It is 0
    // whenever either factor is 0.
    const float width = 0.25f * w.work_b[origin] * w.scale[origin];
    const int end = SkillGrSheetCell(kSheetBeamEnd, kLightCell);
    KitSetBlendMode(18, 255);
    KitDrawImageRotatedF(w.pos[origin].x, w.pos[origin].y, width, 0.0, end, 1, 0);
    KitDrawImageRotatedF(w.pos[head].x, w.pos[head].y, width, 0.0, end, 1, 0);
    // The beam cell is rotated by π/2 and stretched to the horizontal gap divided by 16. For
    // example, a head 320 ahead gives a stretch of 20. End caps are drawn at both the origin and
    // the head.
    KitDrawImagePivotScaledF(w.pos[origin].x, w.pos[origin].y, 32.0f, 16.0f, width, (w.pos[head].x - w.pos[origin].x) / 16.0f,
                             kPi / 2, SkillGrSheetCell(kSheetBeam, kLightCell), 1, 0);
}

namespace {
void DrawTriangleCorner(int j) {
    DrawMagicCircle(kSlotCircle + j, CircleShape::kStanding, SkillGrSheetCell(kSheetMgc6, kLightCell), 18, 255);
    // A beam is drawn only once its head has been made visible, from frame 60.
    if (skill_gr_work.alpha[103 + j] > 0.0f) DrawLightBeam(100 + j, 103 + j);
}
}  // namespace

void SkillFx457DrawBack(int) {
    BeginEffectDraw();
    // Corner 2 is drawn in the back layer; corners 0 and 1, with their stars, are drawn in front.
    DrawTriangleCorner(2);
    EndEffectDraw();
}

void SkillFx457DrawFront(int) {
    BeginEffectDraw();
    const int star = SkillGrSheetCell(kSheetHosi, kLightCell);
    for (int j = 0; j < 2; ++j) {
        DrawTriangleCorner(j);
        for (int s = 8 * j; s < 8 * j + 8; ++s) DrawSlotRotated(s, star, 18, skill_gr_work.angle[s], 0);
    }
    EndEffectDraw();
}

namespace {
// Each row gives the skill id, update, back draw, front draw, load and unload, with nullptr where
// a skill has none. 452 borrows 203's update.
constexpr SkillGrRow kRows[] = {
    {451, SkillFx451Update, nullptr, SkillFx451DrawFront, nullptr, nullptr},
    {452, SkillFx203Update, nullptr, SkillFx452DrawFront, nullptr, nullptr},
    {453, SkillFx453Update, SkillFx453DrawBack, SkillFx453DrawFront, nullptr, nullptr},
    {454, FxJavelinUpdate454, nullptr, FxJavelinDrawFront454, SkillFx454Load, SkillFx454Unload},
    {455, SkillFx455Update, SkillFx455DrawBack, SkillFx455DrawFront, nullptr, nullptr},
    {456, SkillFx456Update, nullptr, SkillFx456DrawFront, nullptr, nullptr},
    {457, SkillFx457Update, SkillFx457DrawBack, SkillFx457DrawFront, nullptr, nullptr},
};
}  // namespace

// Returns a span over the static table, so it stays valid for the program's lifetime.
std::span<const SkillGrRow> LightEffects451To457() { return kRows; }

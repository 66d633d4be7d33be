// The wind skills 364-370 (see wind_364_370.h): their updates, the tornado's and the orbs' layers and
// the gust, aura and calm images.
#include "effects/wind/wind_364_370.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/wind/wind_351_357.h"
#include "effects/wind/wind_358_363.h"
#include "kit/gfx.h"

namespace {

// One-slot handle arrays for the images of skills 368, 369 and 370; each Load function queues its
// image into one of them and the matching Unload passes the same array to DeleteOwnImage.
int junpuu_handle[1] = {0};
int idaten_handle[1] = {0};
int nagi1_handle[1] = {0};
int nagi2_handle[1] = {0};

// A fade by this step takes exactly 16 calls between 0 and 255, since 16 × 15.9375 = 255.
constexpr float kFade16 = 15.9375f;  // 255 / 16
// A fade by this step takes exactly 32 calls between 0 and 255, since 32 × 7.96875 = 255.
constexpr float kFade32 = 7.96875f;  // 255 / 32
// The calm's opacity step: 128 / (32/15) = 60, so each half of the calm fades between 0 and 128
// over about 60 calls.
constexpr float kCalmStep = 32.0f / 15.0f;

// A turn by `step` that returns to 0 at a whole turn; turning backwards it never wraps.
void TurnOnce(float* angle, double step) {
    *angle = static_cast<float>(*angle + step);
    // The wrap sets the angle to 0 instead of subtracting a turn, so any overshoot is dropped: a
    // step of 0.04π from 1.98π gives 2.02π, which becomes 0.
    if (*angle >= 2.0 * kPi) *angle = 0.0f;
}

}  // namespace

// ---- 364: two wind shots ----

int SkillFx364Update(int side) {
    // The leading fields are filled by position; the two flags below are then set by name on the
    // built value.
    FxWindBoltParams shots{2, static_cast<float>(kPi / 2), 79, nullptr, {-32.0f, 32.0f, 0.0f}};
    shots.hit_starts_next = false;
    shots.hide_on_close = true;
    return FxWindBoltUpdate(side, shots);
}

// ---- 365: a scrolling sky ----

int FxSkyPassUpdate(int side, int copies, float speed, float y, int se) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        // The copies are placed from d.dir, so the scroll follows the side. The frame is reset so
        // that phase 1 can tell its first call.
        PlaceSkyCopies(copies, d.dir, speed, y);
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        // The post-increment makes the pose and the sound happen only on phase 1's first call;
        // phase 1 reads the frame for nothing else.
        if (w.frame++ == 0) {
            d.user->pose = 1;
            PlaySe(se);
        }
        MoveSkyCopies(copies);
        w.alpha[kSlotTint] += kFade32;
        // The clamp holds the tint at exactly 255 before phase 2 begins.
        if (w.alpha[kSlotTint] >= 255.0f) {
            w.alpha[kSlotTint] = 255.0f;
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    case 2:
        // Frames 0 to 59 each move the sky, so it moves 60 times. The call that finds frame 60
        // only switches to phase 3, so the sky stands still for that one call.
        if (w.frame >= 60) {
            w.phase = 3;
            return 1;
        }
        w.frame += 1;
        MoveSkyCopies(copies);
        return 1;
    case 3:
        MoveSkyCopies(copies);
        w.alpha[kSlotTint] -= kFade32;
        // The user's pose is reset only once the tint has fully faded, 32 calls after phase 3
        // begins.
        if (w.alpha[kSlotTint] <= 0.0f) {
            w.alpha[kSlotTint] = 0.0f;
            w.phase = 4;
            d.user->pose = 0;
        }
        return 1;
    case 4:
        // Returning 0 is the only way this routine reports its end; every other phase, including
        // an unknown one, returns 1.
        return 0;
    default:
        return 1;
    }
}

// Skill 376 runs the same routine with 7 copies at 48 px a call.
int SkillFx365Update(int side) { return FxSkyPassUpdate(side, 5, 32.0f, 278.0f, 147); }

// Skill 365 draws the air raid's sky, which skill 360 loads.
void SkillFx365DrawBack(int side) { FxBackdropCopies(side, {0, 0, shinsokuairraid_handle, 1}, 5, 17, true); }

// ---- 366: the tornado that carries the target off ----

int SkillFx366Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    BattleDoll& target = *d.target;
    // Slot 100 of the work arrays holds the target's flight. Slot 0 holds the tornado image, so
    // the two never share fields.
    constexpr int kFlight = 100;
    switch (w.phase) {
    case 0:
        // The tornado stands at the target's x at y 490, four times size, and stays hidden until
        // the hit in phase 2.
        w.pos[0] = {d.T().x, 490.0f};
        w.vel[0] = {0.0f, 0.0f};
        w.scale[0] = 4.0f;
        w.alpha[0] = 0.0f;
        // work_b[0] is the frame number of the hit, here 0. work_c[0] and work_d[0] are the
        // tornado's cell counter and cell.
        w.work_b[0] = w.work_c[0] = w.work_d[0] = 0.0f;
        // The flight's angle starts at π for side 0 and at 0 otherwise. The radius, vel.x, starts
        // at 0, so the target starts on its own place.
        w.work_a[kFlight] = side == 0 ? static_cast<float>(kPi) : 0.0f;
        // Each call the ellipse centre rises by 2 px; vel.x is used as the radius, not as a speed.
        w.vel[kFlight] = {0.0f, -2.0f};
        w.pos[kFlight] = w.aux[kFlight] = {0.0f, 0.0f};
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        if (w.frame == 0) d.user->pose = 1;
        // Phase 1 is a wind-up of 16 calls, with the user posed on the first.
        if (++w.frame >= 16) {
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    case 2: {
        const int n = w.frame;
        if (n >= 120) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        // work_b[0] stays 0, so this runs only on phase 2's first call: the tornado shows at full
        // opacity, sound 81 plays and the target takes its hit pose.
        if (n < 80 && n == static_cast<int>(w.work_b[0])) {
            w.alpha[0] = 255.0f;
            PlaySe(81);
            target.pose = 2;
        }
        // This advances the tornado's cell in work_d[0], with work_c[0] as its counter. The draw
        // skips cell 0.
        StepCellTick(&w.work_c[0], &w.work_d[0], 4, 3, true);
        // The target circles a flat ellipse whose radius widens while it rises.
        w.aux[kFlight].x = w.pos[kFlight].x;
        // After 80 calls the centre has risen 160 px.
        w.aux[kFlight].y += w.vel[kFlight].y;
        const double a = w.work_a[kFlight];
        // The radius changes by 2·dir a call before n = 80, reaching a size of 160 px, then by
        // 12·dir a call. The y radius is a quarter of the x radius.
        const float r = w.vel[kFlight].x;
        target.slide_x = static_cast<float>(w.aux[kFlight].x + std::cos(a) * r);
        target.slide_y = static_cast<float>(w.aux[kFlight].y + 0.25 * std::sin(a) * r);
        // A step of 0.05π against dir makes a full circle every 40 calls.
        w.work_a[kFlight] = static_cast<float>(a - 0.05 * kPi * d.dir);
        w.vel[kFlight].x -= (n < 80 ? 2.0f : 12.0f) * d.dir;
        // Once the radius grows fast, a target more than 300 px off its place sets the frame to
        // 255, so the next call meets n ≥ 120 and ends the flight early. Otherwise the flight ends
        // at n = 120.
        if (n >= 80 && (target.slide_x < -300.0f || target.slide_x > 300.0f))
            w.frame = 255;
        else
            w.frame += 1;
        return 1;
    }
    case 3:
        // The target is left where the flight ended.
        w.phase = 4;
        d.user->pose = 0;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx366DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    const int a = TruncOpacity(w.alpha[0]);
    const int cell = static_cast<int>(w.work_d[0]);
    if (a <= 0 || cell == 0) return;  // cell 0 is never shown
    BeginEffectDraw();
    KitSetBlendMode(17, a);
    // The y scale is half the x scale, so the cell is drawn 4× wide and 2× tall about its pivot
    // (62, 142), with no flip.
    KitDrawImagePivotScaledF(w.pos[0].x, w.pos[0].y, 62.0f, 142.0f, w.scale[0], 0.5 * w.scale[0], 0.0,
                             SkillGrSheetCell(kSheetTatumaki, cell), 1, 0);
    EndEffectDraw();
}

// ---- 367: two orbs circling the user ----

int SkillFx367Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    if (w.phase == 0) {
        const Vec2 u = d.U();
        for (int i = 0; i < 2; ++i) {
            // Orb 0 starts at angle 0 and orb 1 at −π·dir, on opposite sides of the ellipse.
            w.work_a[i] = static_cast<float>(-kPi * d.dir * i);
            // The ellipse is 32·su wide and 8·su high, centred 24·su above the user. With su = 1,
            // orb 0 starts at (u.x + 32, u.y − 24).
            w.pos[i] = {static_cast<float>(u.x + 32.0f * su * std::cos(w.work_a[i])),
                        static_cast<float>(u.y - 24.0f * su + 8.0f * su * std::sin(w.work_a[i]))};
            w.aux[i] = w.pos[i];
            // Only vel.y is used: phase 2 moves each orbit centre by 0.5·su in y every call.
            w.vel[i] = {0.0f, 0.5f * su};
            w.angle[i] = static_cast<float>(kPi / 2);
            w.scale[i] = 4.0f;
            w.work_b[i] = w.alpha[i] = w.work_c[i] = w.work_d[i] = 0.0f;
        }
        w.frame = 0;
        w.phase = 1;  // and the same call makes phase 1's first step
    }
    switch (w.phase) {
    case 1:
        // The orbs fade in over 16 calls; sound 79 plays on the call that starts the orbit.
        if (w.frame >= 16) {
            PlaySe(79);
            w.phase = 2;
            w.frame = 0;
            return 1;
        }
        d.user->pose = 1;
        for (int i = 0; i < 2; ++i) w.alpha[i] = std::min(w.alpha[i] + kFade16, 255.0f);
        w.frame += 1;
        return 1;
    case 2: {
        // The pre-increment gives 89 orbit steps, for n from 1 to 89; the call with n = 90 only
        // moves to phase 3.
        const int n = ++w.frame;
        if (n >= 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        for (int i = 0; i < 2; ++i) {
            const float a = w.work_a[i];
            // The centre's x follows the user's current x every call, while its y keeps drifting.
            w.aux[i] = {d.U().x, w.aux[i].y + w.vel[i].y};
            // The angle is tested as stored before the orbit step. Its half of the circle picks
            // both the sprite's angle and the mirror flag that DrawOrbs reads from work_d.
            const bool facing_right = a >= -kPi / 2 && a <= kPi / 2;
            w.angle[i] = static_cast<float>(facing_right ? -kPi / 2 : kPi / 2);
            w.work_d[i] = facing_right ? 1.0f : 0.0f;
            // Placed at a; the upper half (a < 0) behind the dolls, the lower in front.
            StepEllipseOrbit(&w.pos[i], w.aux[i], 32.0f * su, 8.0f * su, &w.work_a[i], &w.work_b[i], 0.05 * kPi * d.dir);
        }
        return 1;
    }
    case 3:
        // The orbs fade out over 16 calls; alpha is then forced to 0 in case of float leftovers.
        if (w.frame >= 16) {
            w.alpha[0] = w.alpha[1] = 0.0f;
            w.frame = 0;
            d.user->pose = 0;
            w.phase = 4;
            return 1;
        }
        for (int i = 0; i < 2; ++i) w.alpha[i] = std::max(w.alpha[i] - kFade16, 0.0f);
        w.frame += 1;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

namespace {
// Each orb is drawn by whichever call passes its work_b as the layer: 1 from DrawBack, 0 from
// DrawFront. Both orbs use cell 5 of the Fazer sheet.
void DrawOrbs(float layer) {
    const SkillGrWork& w = skill_gr_work;
    const int orb = SkillGrSheetCell(kSheetFazer, 5);
    for (int i = 0; i < 2; ++i)
        if (w.work_b[i] == layer) DrawSlotRotated(i, orb, 18, w.angle[i], static_cast<int>(w.work_d[i]) != 0 ? 1 : 0);
}
}  // namespace

void SkillFx367DrawBack(int) {
    BeginEffectDraw();
    KitSetBlendMode(18, 255);
    DrawOrbs(1.0f);
    EndEffectDraw();
}

void SkillFx367DrawFront(int) {
    BeginEffectDraw();
    DrawOrbs(0.0f);
    EndEffectDraw();
}

// ---- 368 and 369: a spinning gust and a spinning aura on the user ----

namespace {

// Set-up of both: the image on the user's centre, unturned and hidden.
int SetUpOnUser(const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    w.pos[0] = d.U();
    w.angle[0] = 0.0f;
    w.scale[0] = 4.0f;
    w.alpha[0] = 0.0f;
    w.frame = 0;
    w.phase = 1;
    return 1;
}

// Phases 2 and 3 of both: a spin of 30 calls, then the fade by `fade` a call after 30 more.
int SpinAndFade(const EffectDolls& d, double turn, float fade) {
    SkillGrWork& w = skill_gr_work;
    switch (w.phase) {
    case 2:
        // Phase 2 turns the image for 30 calls; the 31st call only switches to phase 3, without
        // turning.
        if (w.frame >= 30) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        TurnOnce(&w.angle[0], turn);
        w.frame += 1;
        return 1;
    case 3: {
        const int n = ++w.frame;
        TurnOnce(&w.angle[0], turn);
        // For n from 1 to 30 the image only turns. From n = 31 on, it also fades by `fade` a call
        // until it reaches 0, which ends the skill.
        if (n > 30) {
            w.alpha[0] -= fade;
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

FxSpriteRowParams SpinningImage(const int* handle) {
    return {{0, 0, handle, 1}, 1, FxTest::kAlpha, FxGate::kNone, true, true, 18, FxCellOffset::kNone};
}

}  // namespace

int SkillFx368Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    // A step of 0.04π a call makes a full turn in 50 calls.
    const double turn = 0.04 * kPi * d.dir;
    if (w.phase == 0) return SetUpOnUser(d);
    if (w.phase != 1) return SpinAndFade(d, turn, 4.0f);
    const int n = ++w.frame;
    if (n == 1) {
        PlaySe(147);
        d.user->pose = 1;
    }
    // Opacity rises by 4 for 30 calls, so the gust peaks at 120, not 255. SpinAndFade's fade of 4
    // then takes 30 calls.
    if (n <= 30) w.alpha[0] = std::min(w.alpha[0] + 4.0f, 255.0f);
    TurnOnce(&w.angle[0], turn);
    // Phase 1 lasts 61 calls, turning on each of them.
    if (n > 60) {
        w.phase = 2;
        w.frame = 0;
    }
    return 1;
}

int SkillFx369Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    // This is 0.06π a call, a full turn in about 33 calls.
    const double turn = 0.02f * kPi * d.dir * 3.0;
    if (w.phase == 0) return SetUpOnUser(d);
    if (w.phase != 1) return SpinAndFade(d, turn, kFade32);
    const int n = ++w.frame;
    if (n == 1) {
        PlaySe(23);
        d.user->pose = 1;
    }
    // Because kFade32 brings alpha to 255 at n = 32, phase 1 always ends there, well inside the
    // 60-call bound.
    if (n <= 60) {
        w.alpha[0] += kFade32;
        if (w.alpha[0] >= 255.0f) {
            w.alpha[0] = 255.0f;
            w.phase = 2;
            w.frame = 0;
        }
    }
    TurnOnce(&w.angle[0], turn);
    return 1;
}

void SkillFx368DrawFront(int side) { FxSpriteRow(side, SpinningImage(junpuu_handle)); }
void SkillFx369DrawFront(int side) { FxSpriteRow(side, SpinningImage(idaten_handle)); }
void SkillFx368Load() { QueueOwnImage(junpuu_handle, "junpuu.png", {0, 0, 0, 0, 0}); }
void SkillFx368Unload() { DeleteOwnImage(junpuu_handle); }
void SkillFx369Load() { QueueOwnImage(idaten_handle, "idaten.png", {0, 0, 0, 0, 0}); }
void SkillFx369Unload() { DeleteOwnImage(idaten_handle); }

// ---- 370: the calm ----

int SkillFx370Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        // Slots 1001 and 1002 hold the upper and lower halves. They share the place (480, 0) but
        // are drawn about different pivots in SkillFx370DrawBack.
        w.pos[1001] = w.pos[1002] = {480.0f, 0.0f};
        w.scale[1001] = w.scale[1002] = 4.0f;
        w.alpha[1001] = w.alpha[1002] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        if (w.frame++ == 0) {
            PlaySe(105);
            d.user->pose = 1;
        }
        // The upper half alone fades to half opacity over about 60 calls.
        w.alpha[1001] += kCalmStep;
        if (w.alpha[1001] >= 128.0f) {
            w.alpha[1001] = 128.0f;
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    case 2:
        // During phase 2's 120 calls the lower half fades in to 128, taking about 60 of them. The
        // frame is not reset, because phase 3 does not read it.
        if (w.frame >= 120) {
            w.phase = 3;
            return 1;
        }
        w.alpha[1002] = std::min(w.alpha[1002] + kCalmStep, 128.0f);
        w.frame += 1;
        return 1;
    case 3:
        w.alpha[1001] -= kCalmStep;
        w.alpha[1002] -= kCalmStep;
        // Both halves fade together from 128, so the end comes about 60 calls later; the clamp
        // removes any float overshoot below 0.
        if (w.alpha[1001] <= 0.0f && w.alpha[1002] <= 0.0f) {
            w.alpha[1001] = w.alpha[1002] = 0.0f;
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

void SkillFx370DrawBack(int side) {
    const SkillGrWork& w = skill_gr_work;
    // Side 1 draws both halves mirrored.
    const int flip = side == 1 ? 1 : 0;
    BeginEffectDraw();
    // Each half gets its own blend opacity and is skipped when its truncated opacity is 0.
    const int upper = TruncOpacity(w.alpha[1001]);
    if (upper > 0) {
        KitSetBlendMode(17, upper);
        KitDrawImagePivotF(w.pos[1001].x, w.pos[1001].y, 135.0f, 0.0f, w.scale[1001], 0.0, nagi1_handle[0], 1, flip);
    }
    const int lower = TruncOpacity(w.alpha[1002]);
    if (lower > 0) {
        KitSetBlendMode(17, lower);
        KitDrawImagePivotF(w.pos[1002].x, w.pos[1002].y, 135.0f, 83.5f, w.scale[1002], 0.0, nagi2_handle[0], 1, flip);
    }
    EndEffectDraw();
}

void SkillFx370Load() {
    QueueOwnImage(nagi1_handle, "nagi1.png", {0, 0, 0, 0, 0});
    QueueOwnImage(nagi2_handle, "nagi2.png", {0, 0, 0, 0, 0});
}
void SkillFx370Unload() {
    DeleteOwnImage(nagi1_handle);
    DeleteOwnImage(nagi2_handle);
}

namespace {
// Each row lists the skill number, update, back draw, front draw, load and unload, in that order,
// with nullptr where a skill has no such step.
constexpr SkillGrRow kRows[] = {
    {364, SkillFx364Update, nullptr, SkillFx364DrawFront, nullptr, nullptr},
    {365, SkillFx365Update, SkillFx365DrawBack, nullptr, nullptr, nullptr},
    {366, SkillFx366Update, nullptr, SkillFx366DrawFront, nullptr, nullptr},
    {367, SkillFx367Update, SkillFx367DrawBack, SkillFx367DrawFront, nullptr, nullptr},
    {368, SkillFx368Update, nullptr, SkillFx368DrawFront, SkillFx368Load, SkillFx368Unload},
    {369, SkillFx369Update, nullptr, SkillFx369DrawFront, SkillFx369Load, SkillFx369Unload},
    {370, SkillFx370Update, SkillFx370DrawBack, nullptr, SkillFx370Load, SkillFx370Unload},
};
}  // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const SkillGrRow> WindEffects364To370() { return kRows; }

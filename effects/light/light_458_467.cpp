// The light skills 458-467 (see light_458_467.h): their updates, own images and layers.
#include "effects/light/light_458_467.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_placing.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/dark/dark_501_508.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

// The cell taken from each shared sheet this file draws by it: the beam cell for 458's pillars,
// and the circle and moon cells for 459.
constexpr int kLightCell = 8;
// The ground line's y, shared by 463's rainbow corner and the cages' feet in 464 and 465.
constexpr float kGround = 490.0f;
constexpr int kGlow = 1002;  // 458: the glow over the pillars

// One-element arrays receive a single own image's handle, while the two- and four-element arrays
// receive the cells of a split image; each size matches the first number in its QueueOwnImage spec
// below.
int arclight_handle[1] = {0};
int moonboo_cells[2] = {};
int starflare_cells[2] = {};
int fieldbarrier_1_handle[1] = {0};
int fieldbarrier_2_cells[4] = {};
int fieldprotect_1_handle[1] = {0};
int fieldprotect_2_cells[4] = {};
int niji_handle[1] = {0};
int taiyounokago_handle[1] = {0};
int tsukinokago_handle[1] = {0};

// The count of the current phase: k, then frame + 1.
int NextCall() { return skill_gr_work.frame++; }

// Resetting frame makes the next NextCall in the new phase return 0. The final moves to phase 4
// set phase alone, since phase 4 counts nothing.
void EnterPhase(int phase) {
    skill_gr_work.phase = phase;
    skill_gr_work.frame = 0;
}

}  // namespace

// 466 uses this for its four stars, drawn under the alpha test at blend 18, with no gate and no
// cell offset.
void FxStarRowDraw(int side, const FxImage& image, int slots) {
    FxSpriteRow(side, {image, slots, FxTest::kAlpha, FxGate::kNone, false, false, 18, FxCellOffset::kNone});
}

// ---- 458: pillars of light ----

int SkillFx458Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        // There are six pillars 160 apart around x 480. With dir 1 they stand at 80, 240, 400,
        // 560, 720 and 880; with dir -1 the same places come in reverse order. Each starts at
        // width 0, with its start call 20i in work_b and a vertical stretch of 48 in work_c.
        for (int i = 0; i < 6; ++i) {
            w.pos[i] = {480.0f + (160.0f * i - 400.0f) * d.dir, 0.0f};  // from the user's side across
            w.scale[i] = 0.0f;
            w.alpha[i] = 255.0f;
            w.work_b[i] = static_cast<float>(20 * i);
            w.work_c[i] = 48.0f;
        }
        // The glow sits at screen centre at scale 4. It and the tint start hidden and are raised
        // in phase 1.
        w.pos[kGlow] = {480.0f, 0.0f};
        w.scale[kGlow] = 4.0f;
        w.alpha[kGlow] = w.alpha[kSlotTint] = 0.0f;
        PlaySe(74);
        EnterPhase(1);
        return 1;
    case 1: {
        const int k = NextCall();
        // Calls 0-15 raise the tint by 4 to 64, calls 16-31 raise the glow by 255/16 to full, and
        // call 32 sets the user's pose and moves on.
        if (k == 32) {
            d.user->pose = 1;
            EnterPhase(2);
        } else if (k <= 15) {
            w.alpha[kSlotTint] = std::min(w.alpha[kSlotTint] + 4.0f, 64.0f);
        } else {
            w.alpha[kGlow] = std::min(w.alpha[kGlow] + 255.0f / 16.0f, 255.0f);
        }
        return 1;
    }
    case 2: {
        const int k = NextCall();
        // Pillar i starts at call 20i and widens by 1/15 a call, so it needs 30 calls to reach
        // width 2. The last one starts at call 100 and is full by 130, and the phase ends at 150.
        if (k == 150) {
            EnterPhase(3);
            return 1;
        }
        SeOncePerCall se;
        for (int i = 0; i < 6; ++i) {
            // Pillars whose start call has not come yet are left at width 0.
            if (k < 20 * i) continue;
            if (k == 20 * i) {
                PlaySe(73);
                // The fifth pillar starts at call 80. Its start plays SE 68 through se as well as
                // 73 and sets the target's pose 2.
                if (i == 4) {  // the fifth pillar strikes, wherever the target stands
                    se.Play(68);
                    d.target->pose = 2;
                }
            }
            if (w.scale[i] < 2.0f) w.scale[i] = std::min(w.scale[i] + 1.0f / 15.0f, 2.0f);
        }
        return 1;
    }
    case 3: {
        const int k = NextCall();
        if (k == 166) {
            w.alpha[kSlotTint] = 0.0f;
            d.user->pose = 0;
            w.phase = 4;
        } else if (k <= 149) {
            for (int i = 0; i < 6; ++i)
                if (k >= 20 * i && w.scale[i] > 0.0f) w.scale[i] = std::max(w.scale[i] - 1.0f / 15.0f, 0.0f);
        } else {
            w.alpha[kSlotTint] = std::max(w.alpha[kSlotTint] - 4.0f, 0.0f);
            w.alpha[kGlow] = std::max(w.alpha[kGlow] - 255.0f / 16.0f, 0.0f);
        }
        return 1;
    }
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx458DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // The opacity is truncated to an int, and nothing is drawn at 0.
    const int glow = TruncOpacity(w.alpha[kGlow]);
    if (glow > 0) {
        KitSetBlendMode(18, glow);
        KitDrawImagePivotF(w.pos[kGlow].x, w.pos[kGlow].y, 135.0f, 46.0f, w.scale[kGlow], 0.0, arclight_handle[0], 1, 0);
    }
    const int beam = SkillGrSheetCell(kSheetBeam, kLightCell);
    for (int i = 0; i < 6; ++i)  // in the glow's blend state, from width 0 on
        if (w.alpha[i] > 0.0f)
            KitDrawImagePivotScaledF(w.pos[i].x, w.pos[i].y, 32.0f, 0.0f, w.scale[i], w.work_c[i], 0.0, beam, 1, 0);
    EndEffectDraw();
}

void SkillFx458Load() { QueueOwnImage(arclight_handle, "arclight.png", {}); }
void SkillFx458Unload() { DeleteOwnImage(arclight_handle); }

// ---- 459: a moon orb that bursts into three bolts ----

int SkillFx459Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    switch (w.phase) {
    case 0: {
        const Vec2 u = d.U(), t = d.T();
        // The three bolts wait at the user, hidden, until the orb bursts. Their work_b values
        // start at 0 for HitOnce.
        for (int i = 0; i < 3; ++i) {
            w.pos[i] = u;
            w.alpha[i] = w.angle[i] = w.work_b[i] = 0.0f;
            w.scale[i] = 4.0f;
        }
        // The orb starts 32·su ahead of the user. Its speed is the distance to the target over 60;
        // for a distance of 600 that gives 10 a call, so 30 calls of flight cover 300.
        const Vec2 p{u.x + 32.0f * su * d.dir, u.y};
        w.pos[100] = p;
        w.aux[100] = t;
        w.vel[100] = VectorFromAngle(AimFrom(p, t), std::hypot(t.x - p.x, t.y - p.y) / 60.0f);
        w.alpha[100] = 0.0f;
        w.scale[100] = 4.0f;
        // This is the running angle StepWaveArc advances through its pointer.
        w.work_a[100] = static_cast<float>(-kPi / 2);
        w.pos[kSlotCircle] = p;
        // The circle starts closed. Its work_c counts up by one on each phase-2 call.
        w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
        EnterPhase(1);
        return 1;
    }
    case 1:
        StepCircleOpen(side, 16, 3.0f * su, 32.0f * su);
        return 1;
    case 2: {
        const int k = NextCall();
        if (k == 86) {
            EnterPhase(3);
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        if (k <= 29) {  // the orb flies half way on an arc
            // At call 0 the orb appears at full opacity with SE 92. It turns 0.1 rad a call in the
            // user's direction while it flies.
            if (k == 0) {
                w.alpha[100] = 255.0f;
                PlaySe(92);
            }
            StepWaveArc(&w.pos[100], w.vel[100], &w.work_a[100]);
            w.angle[100] += 0.1f * d.dir;
        } else if (k <= 45) {  // it bursts into three bolts aimed above, on and below the centre
            // The orb fades by 255/16 over calls 30-45 and is gone by 45, while the bolts fade in
            // over the same 16 calls.
            w.alpha[100] = std::max(w.alpha[100] - 255.0f / 16.0f, 0.0f);
            for (int i = 0; i < 3; ++i) {
                if (k == 30) {
                    const Vec2 t = d.T();
                    w.pos[i] = w.pos[100];
                    // The aims are offset by -16·st, 0 and +16·st in y from the target. The
                    // sprites are turned a quarter turn from the aim.
                    w.aux[i] = {t.x, t.y + 16.0f * d.st() * static_cast<float>(i - 1)};
                    w.work_a[i] = AimFrom(w.pos[i], w.aux[i]);
                    w.vel[i] = VectorFromAngle(w.work_a[i], 24.0f);
                    w.angle[i] = static_cast<float>(w.work_a[i] + kPi / 2);
                }
                w.alpha[i] = std::min(w.alpha[i] + 255.0f / 16.0f, 255.0f);
            }
        } else {
            // Calls 46-85 fly the bolts at 24 a call, which is 40 calls or 960 units, before call
            // 86 closes the circle.
            if (k == 46) PlaySe(89);
            SeOncePerCall se;
            for (int i = 0; i < 3; ++i) {
                HitOnce(i, &w.work_b[i], d, se);  // tested before it moves; it flies on
                StepSlot(i);
            }
        }
        return 1;
    }
    case 3:
        StepCircleClose(side, 3.0f * su, 0);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx459DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kStanding, {kSheetMgc6, kLightCell}, false);
    // The orb is mirrored on side 1, while the bolts are drawn unmirrored along their own angles.
    DrawSlotRotated(100, SkillGrSheetCell(kSheetMoon, kLightCell), 18, w.angle[100], side == 1 ? 1 : 0);
    for (int i = 0; i < 3; ++i) DrawSlotRotatedFloatTest(i, moonboo_cells[0], 18, w.angle[i], 0);
    EndEffectDraw();
}

void SkillFx459Load() { QueueOwnImage(moonboo_cells, "moonboo.png", {2, 2, 1, 26, 90}); }
void SkillFx459Unload() { DeleteOwnImage(moonboo_cells); }

// ---- 460: three star flares from above the screen ----

int SkillFx460Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 t = d.T();
        const float st = d.st();
        for (int i = 0; i < 3; ++i) {
            // With st 1 and dir 1, the starts lie at x t-32, t-16 and t, 200 above the screen's
            // top. The aims lie at (t-16, t-16), (t, t) and (t+16, t+16) from the target's x and
            // y, and each flare flies toward its aim at 16 a call.
            const float off = (16.0f * i - 16.0f) * st * d.dir;  // the aims lie on a diagonal through the centre
            w.pos[i] = {t.x + (16.0f * i - 32.0f) * st * d.dir, -200.0f};
            w.aux[i] = {t.x + off, t.y + off};
            w.work_a[i] = AimFrom(w.pos[i], w.aux[i]);
            w.vel[i] = VectorFromAngle(w.work_a[i], 16.0f);
            w.angle[i] = static_cast<float>(w.work_a[i] + kPi / 2);
            w.scale[i] = 4.0f;
            w.alpha[i] = 0.0f;
            w.work_b[i] = static_cast<float>(9 * i + 1);
        }
        d.user->pose = 1;
        EnterPhase(2);  // no phase 1
        return 1;
    }
    case 2: {
        // The frame is read here and written at the end rather than through NextCall, so the count
        // can jump straight to 89.
        const int k = w.frame;
        if (k >= 89) {
            EnterPhase(3);
            return 1;
        }
        SeOncePerCall se;
        for (int i = 0; i < 3; ++i) {
            // Flare i is launched at call 9i, which is 0, 9 and 18.
            MoveFromLaunch(i, k, 9 * i, 71, se);
            SpendOnHit(i, d, 0.0, se);
        }
        const bool all_gone = w.alpha[0] == 0.0f && w.alpha[1] == 0.0f && w.alpha[2] == 0.0f;
        // Once all three flares read alpha 0 after this call's moves, the next call ends the
        // phase. Otherwise it ends after 89 calls.
        w.frame = all_gone ? 89 : k + 1;
        return 1;
    }
    case 3:
        // The flares are hidden before the end in case any was still showing when the count ran
        // out.
        for (int i = 0; i < 3; ++i) w.alpha[i] = 0.0f;
        d.user->pose = 0;
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// Kept as the game has it: no switch to bilinear sampling at the start, nearest at the end as usual.
void SkillFx460DrawFront(int) {
    // Each flare is drawn at the angle set at launch.
    for (int i = 0; i < 3; ++i) DrawSlotRotatedFloatTest(i, starflare_cells[0], 18, skill_gr_work.angle[i], 0);
    EndEffectDraw();
}

void SkillFx460Load() { QueueOwnImage(starflare_cells, "starflare.png", {2, 2, 1, 18, 86}); }
void SkillFx460Unload() { DeleteOwnImage(starflare_cells); }

// ---- 461 and 462: a barrier and a protective field ----

int SkillFx461Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        // The field and its opening share the user's place and scale. The field starts hidden, and
        // the opening starts fully shown at cell 0.
        for (int slot : {0, 1}) {
            w.pos[slot] = d.U();
            w.scale[slot] = d.su();
        }
        w.alpha[0] = 0.0f;
        w.alpha[1] = 255.0f;
        w.work_b[1] = w.work_c[1] = 0.0f;
        EnterPhase(1);
        return 1;
    case 1:
        if (NextCall() == 0) {
            // The SE and the user's pose happen only on the phase's first call.
            PlaySe(108);
            d.user->pose = 1;
        }
        if (StepCellTick(&w.work_b[1], &w.work_c[1], 4, 4, false)) {  // the opening has shown cells 0-3
            // The opening is hidden the moment its cells have run, and the field begins to fade
            // in.
            w.alpha[1] = 0.0f;
            EnterPhase(2);
        }
        return 1;
    case 2:
        if (NextCall() == 90) {
            EnterPhase(3);
            return 1;
        }
        // The field rises by 4 a call over 90 calls. It is capped at 255 from the 64th call and
        // held there for the rest.
        w.alpha[0] = std::min(w.alpha[0] + 4.0f, 255.0f);
        return 1;
    case 3:
        if (NextCall() == 60) {  // the field has faded to 15, not 0
            w.phase = 4;
            d.user->pose = 0;
            return 1;
        }
        w.alpha[0] = std::max(w.alpha[0] - 4.0f, 0.0f);
        // The opening was already hidden in phase 1, so only the field changes here.
        w.alpha[1] = std::max(w.alpha[1] - 4.0f, 0.0f);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

namespace {
// The field (slot 0, a single image) and its opening (slot 1, cell work_c of a four-cell image).
void DrawField(int field, const int* opening) {
    BeginEffectDraw();
    DrawSlotRotated(0, field, 18, 0.0f, 0);
    // The cell is work_c truncated to an int, picked from the four cells of the opening.
    DrawSlotRotated(1, FxImageHandle({0, 0, opening, 4}, static_cast<int>(skill_gr_work.work_c[1])), 18, 0.0f, 0);
    EndEffectDraw();
}
}  // namespace

void SkillFx461DrawFront(int) { DrawField(fieldbarrier_1_handle[0], fieldbarrier_2_cells); }
void SkillFx461Load() {
    QueueOwnImage(fieldbarrier_1_handle, "fieldbarrier_1.png", {});
    // This spec splits the opening into the four cells DrawField picks from.
    QueueOwnImage(fieldbarrier_2_cells, "fieldbarrier_2.png", {4, 4, 1, 113, 83});
}
void SkillFx461Unload() {
    DeleteOwnImage(fieldbarrier_1_handle);
    DeleteOwnImage(fieldbarrier_2_cells);
}
void SkillFx462DrawFront(int) { DrawField(fieldprotect_1_handle[0], fieldprotect_2_cells); }
void SkillFx462Load() {
    QueueOwnImage(fieldprotect_1_handle, "fieldprotect_1.png", {});
    QueueOwnImage(fieldprotect_2_cells, "fieldprotect_2.png", {4, 4, 1, 90, 78});
}
void SkillFx462Unload() {
    DeleteOwnImage(fieldprotect_1_handle);
    DeleteOwnImage(fieldprotect_2_cells);
}

// ---- 463: a rainbow ----

int SkillFx463Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        // With dir 1 the corner is at x 0, and with dir -1 it is at x 960.
        const Vec2 corner{d.dir > 0.0f ? 0.0f : 960.0f, kGround};  // the user's edge on the ground line
        for (int i = 0; i < 90; ++i) {
            // The 90 sprites lie one degree apart on a quarter circle of radius 420 around the
            // corner. Sprite 0 points straight up at y 490 - 420 = 70 above the corner. With dir
            // 1, sprite 89, at -1°, lies about 420 to the right and 7 above the ground. Each
            // sprite is turned by its own angle, and work_b holds its index.
            const double a = -kPi / 2 + i * d.dir * kPi / 180;
            w.pos[i] = {static_cast<float>(corner.x + 420.0 * std::cos(a)), static_cast<float>(corner.y + 420.0 * std::sin(a))};
            w.angle[i] = static_cast<float>(a);
            w.scale[i] = 4.0f;
            w.alpha[i] = 0.0f;
            w.work_b[i] = static_cast<float>(i);
        }
        // The user's flash is given its colour here, but its opacity stays 0 until phase 2.
        d.user->flash1_colour = static_cast<std::int32_t>(KitPackColor(255, 230, 136));
        d.user->flash1_opacity = 0.0f;
        PlaySe(105);
        EnterPhase(1);
        return 1;
    }
    case 1: {
        const int k = NextCall();
        if (k == 100) {
            EnterPhase(2);
            return 1;
        }
        // Sprite i starts at call i and gains 25.5 a call, so it is full after 10 calls. The last
        // one is full by call 98, before the phase ends at 100.
        for (int i = 0; i < 90 && i <= k; ++i) w.alpha[i] = std::min(w.alpha[i] + 25.5f, 255.0f);
        return 1;
    }
    case 2:
        if (NextCall() == 32) {
            EnterPhase(3);
            return 1;
        }
        // The flash climbs by 8 to 128 over 16 calls and holds until call 32.
        d.user->flash1_opacity = std::min(d.user->flash1_opacity + 8.0f, 128.0f);
        return 1;
    case 3:
        if (NextCall() == 16) {
            d.user->flash1_opacity = 0.0f;
            w.phase = 4;
            d.user->pose = 0;
            return 1;
        }
        // All 90 sprites lose 255/16 a call, and the flash loses 8 from 128. Both reach 0 after 16
        // calls, which is when the phase ends.
        for (int i = 0; i < 90; ++i) w.alpha[i] = std::max(w.alpha[i] - 255.0f / 16.0f, 0.0f);
        d.user->flash1_opacity = std::max(d.user->flash1_opacity - 8.0f, 0.0f);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// The count of 90 matches the arc slots set in phase 0.
void FxSpriteListDrawFront463(int) { FxSpriteList(90, {0, 0, niji_handle, 1}, 18); }
void SkillFx463Load() { QueueOwnImage(niji_handle, "niji.png", {}); }
void SkillFx463Unload() { DeleteOwnImage(niji_handle); }

// ---- 464 and 465: cages of sunlight and moonlight ----

namespace {
// One cage: slot 0 fades in over 32 calls (SE 105 when full), holds 33 and fades out over 32; with
// `darken`, alpha[1001] rises and falls by 2 a call alongside (up to 64).
int StepCage(int side, bool darken) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        // The cage stands at the user's x with its foot on the ground line.
        w.pos[0] = {d.U().x, kGround};
        w.angle[0] = w.alpha[0] = 0.0f;
        w.scale[0] = 4.0f;
        if (darken) w.alpha[kSlotTint] = 0.0f;
        d.user->pose = 1;
        EnterPhase(1);
        return 1;
    case 1:
        w.alpha[0] += 255.0f / 32.0f;
        // The tint reaches its cap of 64 after 32 steps of 2, keeping pace with the cage's 32-call
        // fade-in.
        if (darken) w.alpha[kSlotTint] = std::min(w.alpha[kSlotTint] + 2.0f, 64.0f);
        if (w.alpha[0] >= 255.0f) {
            PlaySe(105);
            w.alpha[0] = 255.0f;
            EnterPhase(2);
        }
        return 1;
    case 2:
        if (NextCall() == 32) EnterPhase(3);
        return 1;
    case 3:
        w.alpha[0] -= 255.0f / 32.0f;
        // Both values fall unclamped. The end waits for both to pass 0 and then snaps them to
        // exactly 0, so no negative remainder is left.
        if (darken) w.alpha[kSlotTint] -= 2.0f;
        if (w.alpha[0] <= 0.0f && (!darken || w.alpha[kSlotTint] <= 0.0f)) {
            w.alpha[0] = 0.0f;
            if (darken) w.alpha[kSlotTint] = 0.0f;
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

// The cage hangs from its pivot (24, 150) at its foot on the ground line.
void DrawCage(int handle) {
    const SkillGrWork& w = skill_gr_work;
    // Nothing is drawn once the truncated opacity is 0, and nothing is drawn before phase 1 raises
    // it.
    const int a = TruncOpacity(w.alpha[0]);
    if (a <= 0) return;
    KitSetBlendMode(18, a);
    // The same scale is used for both axes.
    KitDrawImagePivotScaledF(w.pos[0].x, w.pos[0].y, 24.0f, 150.0f, w.scale[0], w.scale[0], 0.0, handle, 1, 0);
}
}  // namespace

int SkillFx464Update(int side) { return StepCage(side, false); }
int SkillFx465Update(int side) { return StepCage(side, true); }

void SkillFx464DrawBack(int) {
    BeginEffectDraw();
    DrawCage(taiyounokago_handle[0]);
    EndEffectDraw();
}

void SkillFx465DrawBack(int) {
    BeginEffectDraw();
    // The tint is drawn first, so the cage is drawn on top of it.
    DrawScreenTint(255, 255, 255, 19, skill_gr_work.alpha[kSlotTint]);
    DrawCage(tsukinokago_handle[0]);
    EndEffectDraw();
}

void SkillFx464Load() { QueueOwnImage(taiyounokago_handle, "taiyounokago.png", {}); }
void SkillFx464Unload() { DeleteOwnImage(taiyounokago_handle); }
void SkillFx465Load() { QueueOwnImage(tsukinokago_handle, "tsukinokago.png", {}); }
void SkillFx465Unload() { DeleteOwnImage(tsukinokago_handle); }

// ---- 466: four stars above the target ----

int SkillFx466Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 t = d.T();
        for (int i = 0; i < 4; ++i) {
            // With dir 1, the stars stand at -72, -24, 24 and 72 from the target's x, alternately
            // 80 and 112 above it. work_b holds each one's start call 10i.
            w.pos[i] = {t.x + (48.0f * i - 72.0f) * d.dir, t.y + (i % 2 == 0 ? -80.0f : -112.0f)};
            w.scale[i] = 4.0f;
            w.alpha[i] = 0.0f;
            w.work_b[i] = static_cast<float>(10 * i);
        }
        EnterPhase(1);
        return 1;
    }
    case 1: {
        const int k = NextCall();
        if (k == 60) {
            EnterPhase(2);
            return 1;
        }
        SeOncePerCall se;
        for (int i = 0; i < 4; ++i) {
            // Star i waits until call 10i, then gains 8.5 a call and is full after 30 calls. The
            // last one is full by call 59, before the phase ends at 60.
            if (k < 10 * i) continue;
            if (k == 10 * i) se.Play(71);
            w.alpha[i] = std::min(w.alpha[i] + 8.5f, 255.0f);
        }
        return 1;
    }
    case 2:
        if (NextCall() == 30) EnterPhase(3);
        return 1;
    case 3:
        if (NextCall() == 30) {
            w.phase = 4;
            d.user->pose = 0;
            return 1;
        }
        // The fade takes 30 calls at 8.5, reaching 0 on the last call before the end at call 30.
        for (int i = 0; i < 4; ++i) w.alpha[i] = std::max(w.alpha[i] - 8.5f, 0.0f);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx466DrawFront(int side) { FxStarRowDraw(side, {kSheetHosi, 2}, 4); }

// ---- 467: a dark orb sinks onto the target ----

int SkillFx467Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    // This step takes the tint between 0 and 170 in 30 calls.
    constexpr float kDarkStep = 170.0f / 30.0f;
    switch (w.phase) {
    case 0: {
        const Vec2 t = d.T();
        const float st = d.st();
        w.aux[0] = t;
        // The orb starts 64·st behind and 64·st above the target. work_b keeps the distance, about
        // 90.5·st, and the speed is that distance over 60.
        w.pos[0] = {t.x - 64.0f * st * d.dir, t.y - 64.0f * st};
        w.scale[0] = 0.75f * st;
        w.alpha[0] = 0.0f;
        w.work_b[0] = std::hypot(t.x - w.pos[0].x, t.y - w.pos[0].y);
        w.vel[0] = VectorFromAngle(AimFrom(w.pos[0], t), w.work_b[0] / 60.0f);
        w.alpha[kSlotTint] = 0.0f;
        EnterPhase(1);
        return 1;
    }
    case 1:
        w.alpha[kSlotTint] += kDarkStep;
        // The orb appears at full opacity only once the tint has reached 170.
        if (w.alpha[kSlotTint] >= 170.0f) {
            w.alpha[kSlotTint] = 170.0f;
            w.alpha[0] = 255.0f;
            EnterPhase(2);
        }
        return 1;
    case 2: {
        const int k = NextCall();
        if (k == 120) {
            EnterPhase(3);
            return 1;
        }
        // StepSlot runs on calls 0-59 only, 60 calls at a speed of distance/60, after which the
        // orb rests for the remaining 60 calls.
        if (k <= 59) StepSlot(0);
        return 1;
    }
    case 3:
        w.alpha[0] -= 8.5f;
        w.alpha[kSlotTint] -= kDarkStep;
        // Both the orb, falling 8.5 a call, and the tint reach 0 after 30 calls. The end is tested
        // on the tint, and both are snapped to 0.
        if (w.alpha[kSlotTint] <= 0.0f) {
            w.alpha[0] = w.alpha[kSlotTint] = 0.0f;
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

void SkillFx467DrawFront(int) {
    BeginEffectDraw();
    // The orb is cell 0 of the shared maru sheet, drawn at blend 19.
    DrawSlotRotated(0, SkillGrSheetCell(kSheetMaru, 0), 19, 0.0f, 0);
    EndEffectDraw();
}

namespace {
// 462 reuses 461's update and differs only in its images. 466 and 467 draw only from shared
// sheets, so they have no load or unload.
constexpr SkillGrRow kRows[] = {
    {458, SkillFx458Update, FxScreenTintDrawBack47, SkillFx458DrawFront, SkillFx458Load, SkillFx458Unload},
    {459, SkillFx459Update, nullptr, SkillFx459DrawFront, SkillFx459Load, SkillFx459Unload},
    {460, SkillFx460Update, nullptr, SkillFx460DrawFront, SkillFx460Load, SkillFx460Unload},
    {461, SkillFx461Update, nullptr, SkillFx461DrawFront, SkillFx461Load, SkillFx461Unload},
    {462, SkillFx461Update, nullptr, SkillFx462DrawFront, SkillFx462Load, SkillFx462Unload},
    {463, SkillFx463Update, nullptr, FxSpriteListDrawFront463, SkillFx463Load, SkillFx463Unload},
    {464, SkillFx464Update, SkillFx464DrawBack, nullptr, SkillFx464Load, SkillFx464Unload},
    {465, SkillFx465Update, SkillFx465DrawBack, nullptr, SkillFx465Load, SkillFx465Unload},
    {466, SkillFx466Update, nullptr, SkillFx466DrawFront, nullptr, nullptr},
    {467, SkillFx467Update, FxScreenTintDrawBack47, SkillFx467DrawFront, nullptr, nullptr},
};
}  // namespace

// The registry reads these rows as a span over the fixed table.
std::span<const SkillGrRow> LightEffects458To467() { return kRows; }

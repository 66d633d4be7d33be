// The illusion skills 717-729 (see illusion_717_729.h): their updates, own images and layers.
#include "effects/illusion/illusion_717_729.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_placing.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/dark/dark_501_508.h"
#include "effects/nether/nether_601_609.h"
#include "effects/poison/poison_551_558.h"
#include "effects/poison/poison_559_567.h"
#include "effects/thunder/thunder_410_422.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

// The y of the ground line: the rising sprites of 718 and 719, 721's shadow and 722's crossing
// circles are all placed on it.
constexpr float kGround = 490.0f;

// Cell handles of mean.png, filled by QueueOwnImage in SkillFx723Load and released in
// SkillFx723Unload; 723's and 726's front draws both read them.
int mean_cells[2] = {};
// Handle of crosschange.png, filled by 724's load; both 724's turned-orb draw and 729's
// spinning-sign draw read it.
int crosschange_handle[1] = {0};
// Handle of doppelganger.png, filled and released by 728's load and unload and drawn for both of
// 728's images.
int doppelganger_handle[1] = {0};

}  // namespace

// ---- 717: five element circles whose orbs fire beams ----

namespace {

// One circle per element; circle slot kSlotCircle + c, orb kOrb0 + c and tip kTip0 + c belong
// together by the same c.
constexpr int kCircles = 5;
constexpr int kOrb0 = 100;  // orbs 100-104
constexpr int kTip0 = 105;  // their beam tips 105-109

// Puts orb c and its beam tip on the same point with the orb's scale and counters cleared. The
// tip's velocity of 64 along dir is what stretches the beam away from the orb once the tip is
// stepped. Circle 0 passes tip_alpha 0, so its beam is hidden until its start count; circles 1-4
// pass 255.
void PlaceOrbAndTip(int c, Vec2 orb, float dir, float tip_alpha) {
    SkillGrWork& w = skill_gr_work;
    w.pos[kOrb0 + c] = orb;
    w.scale[kOrb0 + c] = w.work_b[kOrb0 + c] = w.work_c[kOrb0 + c] = 0.0f;
    w.pos[kTip0 + c] = orb;
    w.vel[kTip0 + c] = {64.0f * dir, 0.0f};
    w.alpha[kTip0 + c] = tip_alpha;
    w.scale[kTip0 + c] = w.work_b[kTip0 + c] = 0.0f;
}

// Lays out all five circles, orbs and tips in one call. Circle 0 stands 32 su in front of the user
// at the target's height; circles 1-4 sit on an ellipse (16 t wide, 32 t tall) about a point 64
// behind the user, each with its orb 16 further along dir.
void Start717(const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    const float s = d.su(), t = d.st(), dir = d.dir;
    const float cells[kCircles] = {2, 8, 3, 14, 4};  // the element's cell + 1
    for (int c = 0; c < kCircles; ++c) {
        // work_d holds the cell plus one, so the draw subtracts one; work_f is the size factor
        // that caps the scale at 96 f (96 for the main circle, 76.8 for the others).
        w.work_d[kSlotCircle + c] = cells[c];
        w.scale[kSlotCircle + c] = w.work_c[kSlotCircle + c] = 0.0f;
        w.work_f[kSlotCircle + c] = c == 0 ? 1.0f : 0.8f;
    }
    const float y = d.T().y;
    w.pos[kSlotCircle] = {d.U().x + 32.0f * s * dir, y};
    PlaceOrbAndTip(0, {d.U().x + (32.0f * s + 64.0f) * dir, y}, dir, 0.0f);
    const Vec2 g{d.U().x - 64.0f * dir, y};
    const double steps[4] = {0, 1, 3, 4};  // quarter-turns backwards from straight up, by pi/4
    for (int k = 0; k < 4; ++k) {
        // Worked angles for dir = 1: steps 0, 1, 3, 4 give -pi/2, -3pi/4, -5pi/4 and -3pi/2, which
        // put circles 1-4 straight above g, above and behind it, below and behind it and straight
        // below it.
        const double a = -kPi / 2 - dir * steps[k] * kPi / 4;
        const Vec2 at{static_cast<float>(g.x + 16.0f * t * std::cos(a)), static_cast<float>(g.y + 32.0f * t * std::sin(a))};
        w.pos[kSlotCircle + 1 + k] = at;
        PlaceOrbAndTip(1 + k, {at.x + 16.0f * dir, at.y}, dir, 255.0f);
    }
    // The phase-2 count on which each orb starts its beam; before that count the orb only grows.
    const float starts[kCircles] = {80, 60, 70, 70, 60};
    for (int c = 0; c < kCircles; ++c) w.work_d[kOrb0 + c] = starts[c];
}

// One phase-2 call of orb c at counter `c0`; true when the main orb has shrunk away.
bool StepElementOrb(int c, int c0, const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    const int orb = kOrb0 + c, tip = kTip0 + c;
    // The circle's counter keeps running through phase 2 as well as through opening and closing.
    w.work_c[kSlotCircle + c] += 1.0f;
    StepGlowPulse(orb);
    const int start = static_cast<int>(w.work_d[orb]);
    // Before its start count the orb grows by 0.1875 a call, capped at 6; from 0 it reaches 6
    // after 32 calls, well before the earliest start of 60.
    if (c0 < start) {
        if (c0 == 1) PlaySe(74);
        w.scale[orb] = std::min(w.scale[orb] + 0.1875f, 6.0f);
        return false;
    }
    // The beam lasts 100 counts, start to start + 99. The tip is shown and stepped each call;
    // work_b on the tip lets only its first contact with the target set the hit pose.
    if (c0 <= start + 99) {
        if (c0 == start) PlaySe(73);
        w.alpha[tip] = 255.0f;
        StepSlot(tip);
        if (IsNearDoll(*d.target, w.pos[tip].x, w.pos[tip].y, 0) && w.work_b[tip] == 0.0f) {
            d.target->pose = 2;
            w.work_b[tip] = 1.0f;
        }
        return false;
    }
    // After the beam the orb shrinks by 0.1875 a call. Main orb: start 80, beam 80-179, shrink
    // from 180; 32 calls bring 6 exactly to 0 (still false), and the call at count 212 goes below
    // 0 and returns true.
    w.scale[orb] -= 0.1875f;
    if (w.scale[orb] >= 0.0f) return false;
    w.scale[orb] = 0.0f;
    // Only the main orb ends the phase; it has the latest start, so the side orbs have already
    // shrunk away by then.
    return c == 0;
}

// Opens (sign > 0) or closes all five circles by 8 f a call. Both take 12 calls to cover the full
// range: the main circle goes 0 to 96, the side circles 0 to 76.8. Phases 1 and 3 run 16 and 17
// calls, so each has spare calls at the end.
void StepElementCircles(float sign) {
    SkillGrWork& w = skill_gr_work;
    for (int c = 0; c < kCircles; ++c) {
        const int slot = kSlotCircle + c;
        const float f = w.work_f[slot];
        w.scale[slot] = sign > 0 ? std::min(w.scale[slot] + 8.0f * f, 96.0f * f) : std::max(w.scale[slot] - 8.0f * f, 0.0f);
        w.work_c[slot] += 1.0f;
    }
}

}  // namespace

// Phases 0 to 4 run one step per call. The function returns 1 while the effect runs and 0 once
// phase 4 is reached.
int SkillFx717Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        Start717(d);
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        // The user takes pose 1 only on the first opening call.
        if (w.frame == 0) d.user->pose = 1;
        StepElementCircles(1.0f);
        if (++w.frame == 16) {
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2:
        // A cap of 240 counts; with the starts shown, the main orb ends the phase first, at count
        // 212.
        if (w.frame >= 240) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        for (int c = 0; c < kCircles; ++c)
            if (StepElementOrb(c, w.frame, d)) w.frame = 1024;  // the next call ends the phase
        // After the jump to 1024 this makes 1025, which passes the 240 test on the next call.
        w.frame += 1;
        return 1;
    case 3:
        StepElementCircles(-1.0f);
        if (++w.frame == 17) {
            d.user->pose = 0;
            w.frame = 0;
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx717DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    for (int c = 0; c < kCircles; ++c) {
        // Undoes the plus one stored in work_d by Start717.
        const int cell = static_cast<int>(w.work_d[kSlotCircle + c]) - 1;
        DrawMagicCircle(kSlotCircle + c, CircleShape::kStanding, SkillGrSheetCell(kSheetMgc6, cell), 18, 255);
        const int orb = kOrb0 + c, tip = kTip0 + c;
        // Circles 1-4 have visible tips from the start, but their beams have zero width until
        // their orbs grow, because the width is a product with the orb's scale.
        if (!(w.alpha[tip] > 0.0f)) continue;
        KitSetBlendMode(18, 255);
        // The main beam is drawn at 0.6 of the orb's work_b times scale, the others at 0.25.
        const double width = static_cast<double>(w.work_b[orb] * w.scale[orb] * (c == 0 ? 0.6f : 0.25f));
        const int end = SkillGrSheetCell(kSheetBeamEnd, cell);
        KitDrawImageRotatedF(w.pos[orb].x, w.pos[orb].y, width, 0.0, end, 1, 0);
        KitDrawImageRotatedF(w.pos[tip].x, w.pos[tip].y, width, 0.0, end, 1, 0);
        // The beam body is pivoted at the orb and stretched along x by the orb-to-tip gap over 16,
        // so a gap of 640 gives a factor of 40; the beam-end cell caps both ends.
        KitDrawImagePivotScaledF(w.pos[orb].x, w.pos[orb].y, 32.0f, 16.0f, width, (w.pos[tip].x - w.pos[orb].x) / 16.0f,
                                 kPi / 2, SkillGrSheetCell(kSheetBeam, cell), 1, 0);
    }
    EndEffectDraw();
}

// ---- 718 and 719: sparkles or smoke puffs rising at the user ----

namespace {

// Rising sprites 0 .. count - 1 at random points across the user's feet, 4 calls apart, hidden.
void PlaceRisingAtUser(const EffectDolls& d, int count, float angle) {
    SkillGrWork& w = skill_gr_work;
    for (int i = 0; i < count; ++i) {
        // The x is 6 times KitRandom(32), less 96, from the user's x; a draw of 16 puts a sprite
        // right at the user's x.
        w.pos[i] = {d.U().x + 6.0f * static_cast<float>(KitRandom(32)) - 96.0f, kGround};
        w.vel[i] = {0.0f, -8.0f};
        // Sprite i starts on count 4 i. With 16 sprites, the last one starts on count 60.
        w.work_b[i] = static_cast<float>(4 * i);
        w.work_c[i] = w.work_d[i] = 0.0f;
        w.angle[i] = angle;
        w.scale[i] = 4.0f;
        // Every sprite stays hidden until its start count sets it to 255.
        w.alpha[i] = 0.0f;
    }
}

// Frame f of the rising sprites: each shows on its start call with `se` (once per call), rises and
// fades by `fade`; the sparkles (`cells`) also turn through kiran's three cells, 4 calls each.
void StepRisingAtUser(int count, int f, int se, float fade, bool cells) {
    SkillGrWork& w = skill_gr_work;
    SeOncePerCall once;
    for (int i = 0; i < count; ++i) {
        // Sprites whose start count is still ahead are left untouched.
        if (w.work_b[i] > static_cast<float>(f)) continue;
        if (w.work_b[i] == static_cast<float>(f)) {
            // Start counts are 4 apart, so SeOncePerCall merely guards the request; at most one
            // sprite starts per call.
            once.Play(se);
            w.alpha[i] = 255.0f;
        }
        StepSlot(i);
        if (cells) StepCellTick(&w.work_c[i], &w.work_d[i], 4, 3, true);
        // 718 fades by 255/32, so each sparkle is gone 32 calls after its start. 719 fades by 8.5
        // and is gone after 30 calls.
        w.alpha[i] -= fade;
    }
}

}  // namespace

int SkillFx718Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        // Sixteen sparkles turned by pi/2 rise from the user's feet.
        PlaceRisingAtUser(d, 16, static_cast<float>(kPi / 2));
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        // The tint climbs by 2 a call; it is 64 after 32 calls, which does not pass the test, so
        // the 33rd call (66) clamps it and ends the phase.
        w.alpha[kSlotTint] += 2.0f;
        if (w.alpha[kSlotTint] > 64.0f) {
            w.alpha[kSlotTint] = 64.0f;
            d.user->pose = 1;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2:
        // 100 counts: the last sparkle starts on count 60 and has faded by 92.
        if (w.frame == 100) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        StepRisingAtUser(16, w.frame, 10, 255.0f / 32.0f, true);
        w.frame += 1;
        return 1;
    case 3:
        // Falls by 2 a call; as in phase 1, the 33rd call takes it below 0 and ends.
        w.alpha[kSlotTint] -= 2.0f;
        if (w.alpha[kSlotTint] < 0.0f) {
            w.alpha[kSlotTint] = 0.0f;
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

// The kiran cell is offset by each sprite's work_d, which StepRisingAtUser advances.
void SkillFx718DrawFront(int side) { FxFallingWispsDraw(side, {kSheetKiran, 0}, 16, FxCellOffset::kWorkD); }

int SkillFx719Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        PlaceRisingAtUser(d, 6, 0.0f);
        // In 719 the user is posed on the set-up call, and phase 1 passes straight on.
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        w.frame = 0;
        w.phase = 2;
        return 1;
    case 2:
        if (w.frame == 60) {
            w.frame = 0;
            // 60 calls of 4.25 take 255 down to 0, and this sets it exactly there.
            d.user->opacity = 0.0f;
            w.phase = 3;
            return 1;
        }
        StepRisingAtUser(6, w.frame, 39, 8.5f, false);
        w.frame += 1;
        d.user->opacity -= 4.25f;
        return 1;
    case 3:
        // Rises by 8.5: 30 calls bring 0 to 255, which does not pass the test, so the 31st clamps
        // it and ends.
        d.user->opacity += 8.5f;
        if (d.user->opacity > 255.0f) {
            d.user->opacity = 255.0f;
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

// Slots 0-7 are drawn although only 0-5 are ever shown.
void SkillFx719DrawFront(int side) {
    FxSpriteRow(side, {{kSheetKemuridan, 0}, 8, FxTest::kAlpha, FxGate::kNone, false, true, 18, FxCellOffset::kNone});
}

// ---- 720: sparkles burst sideways while the user glows white ----

int SkillFx720Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    switch (w.phase) {
    case 0:
        // Three rows of two: j = 0 starts 32 su to the left and moves at -4, j = 1 starts to the
        // right and moves at +4. Row r starts on count 4 r (0, 4, 8), and each sparkle gets a
        // random turn in steps of pi/18.
        for (int r = 0; r < 3; ++r)
            for (int j = 0; j < 2; ++j) {
                const int i = 2 * r + j;
                w.pos[i] = {d.U().x + 32.0f * s * static_cast<float>(2 * j - 1), d.U().y - 16.0f * s};
                w.vel[i] = {j == 0 ? -4.0f : 4.0f, 0.0f};
                w.work_b[i] = static_cast<float>(4 * r);
                w.angle[i] = static_cast<float>(KitRandom(18) * kPi / 18);
                w.scale[i] = 4.0f;
                w.alpha[i] = w.work_c[i] = 0.0f;
                // work_d is the cell the draw uses (kWorkD offset); it counts down 2, 1, 0, one
                // step every 4 calls.
                w.work_d[i] = 2.0f;
            }
        // The user's white flash, faded in by phase 1 and out by phase 3.
        d.user->flash1_colour = static_cast<std::int32_t>(KitPackColor(255, 255, 255));
        d.user->flash1_opacity = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        if (w.frame++ == 0) d.user->pose = 1;
        // Climbs by 4 a call to 128; the 33rd call passes 128 and clamps.
        d.user->flash1_opacity += 4.0f;
        if (d.user->flash1_opacity > 128.0f) {
            d.user->flash1_opacity = 128.0f;
            // The user's sideways slide is cleared as the burst starts.
            d.user->slide_x = 0.0f;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2: {
        const int f = w.frame;
        if (f == 60) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        SeOncePerCall once;
        for (int i = 0; i < 6; ++i) {
            // Sparkles whose start count is still ahead stay hidden and unmoved.
            if (w.work_b[i] > static_cast<float>(f)) continue;
            if (w.work_b[i] == static_cast<float>(f)) {
                once.Play(10);
                w.alpha[i] = 255.0f;
            }
            StepSlot(i);
            w.work_c[i] += 1.0f;
            // Every 4th call after its start moves the sparkle's cell down one.
            if (w.work_c[i] == 4.0f) {
                w.work_c[i] = 0.0f;
                w.work_d[i] -= 1.0f;
            }
            // On the 12th call after its start the cell goes to -1 and the sparkle hides, having
            // shown cells 2, 1 and 0.
            if (w.work_d[i] < 0.0f) w.alpha[i] = 0.0f;
        }
        w.frame = f + 1;
        return 1;
    }
    case 3:
        // Pose 0 is set on the first fade-out call and again when the fade ends.
        if (w.frame++ == 0) d.user->pose = 0;
        d.user->flash1_opacity -= 4.0f;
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

void SkillFx720DrawFront(int side) {
    // Six kiran sprites whose cells come from work_d.
    FxSpriteRow(side, {{kSheetKiran, 0}, 6, FxTest::kAlpha, FxGate::kNone, true, true, 18, FxCellOffset::kWorkD});
}

// ---- 721: bubbles and two stars over a shadow under the target ----

namespace {
// Stars are slots 50-51, the shadow is slot 100 and the bubbles are slots 0-7.
constexpr int kStar0 = 50;
constexpr int kShadow = 100;
constexpr int kBubbles = 8;

// The star's place on its flat orbit over the target's head.
Vec2 StarOrbitCentre(const EffectDolls& d) { return {d.T().x, d.T().y - 32.0f * d.st()}; }
}  // namespace

int SkillFx721Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float t = d.st();
    switch (w.phase) {
    case 0: {
        PlaceRisingBubbles(0, kBubbles, d.T().x, t);
        for (int k = 0; k < 2; ++k) {
            const int s = kStar0 + k;
            // Star 1 starts half a turn from star 0, on the far side of the orbit.
            w.work_a[s] = k == 0 ? 0.0f : static_cast<float>(-d.dir * kPi);
            const double a = w.work_a[s];
            const Vec2 c = StarOrbitCentre(d);
            // The orbit is a flat ellipse, 16 t across and 4 t deep, about StarOrbitCentre.
            w.pos[s] = {static_cast<float>(c.x + 16.0f * t * std::cos(a)), static_cast<float>(c.y + 4.0f * t * std::sin(a))};
            w.angle[s] = w.alpha[s] = 0.0f;
            w.scale[s] = 4.0f;
        }
        w.pos[kShadow] = {d.T().x, kGround};
        w.scale[kShadow] = 0.0f;
        w.alpha[kShadow] = 255.0f;
        w.work_b[kShadow] = t;
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        // The shadow grows by t/30 a call until it reaches t, which takes about 30 calls; then
        // both stars appear at full strength.
        w.scale[kShadow] += t / 30.0f;
        if (w.scale[kShadow] >= t) {
            w.scale[kShadow] = t;
            PlaySe(45);
            PlaySe(55);
            w.alpha[kStar0] = w.alpha[kStar0 + 1] = 255.0f;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2:
        // The stars orbit for 89 calls; on the 90th call they are hidden and the user's pose is
        // reset.
        if (++w.frame == 90) {
            d.user->pose = 0;
            w.alpha[kStar0] = w.alpha[kStar0 + 1] = 0.0f;
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        for (int k = 0; k < 2; ++k) {
            const int s = kStar0 + k;
            // work_b only takes the orbit's layer flag, which this effect does not draw by.
            StepEllipseOrbit(&w.pos[s], StarOrbitCentre(d), 16.0f * t, 4.0f * t, &w.work_a[s], &w.work_b[s],
                             d.dir * kPi / 20);
        }
        // The bubbles placed at set-up rise during the same 89 calls.
        StepRisingBubbles(0, kBubbles);
        return 1;
    case 3:
        // The shadow shrinks by the same t/30 and is hidden once its scale reaches 0.
        w.scale[kShadow] -= t / 30.0f;
        if (w.scale[kShadow] <= 0.0f) {
            w.alpha[kShadow] = 0.0f;
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx721DrawBack(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // The pool is 32 times the shadow scale across and a quarter of that deep, so at full scale t
    // it is 32 t by 8 t.
    const float r = 32.0f * w.scale[kShadow];
    DrawStretchedPool(kShadow, SkillGrSheetCell(kSheetMaru, 6), r, r / 4.0f);
    EndEffectDraw();
}

void SkillFx721DrawFront(int) {
    BeginEffectDraw();
    // Stars are drawn under blend 17 and bubbles under blend 18.
    for (int s = kStar0; s < kStar0 + 2; ++s) DrawSlotRotatedFloatTest(s, SkillGrSheetCell(kSheetHosi, 8), 17, 0.0f, 0);
    for (int i = 0; i < kBubbles; ++i) DrawSlotRotatedFloatTest(i, SkillGrSheetCell(kSheetTyuudama, 2), 18, 0.0f, 0);
    EndEffectDraw();
}

// ---- 722 and 725: two circles cross along the ground ----

int SkillFx722Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    constexpr float kTintStep = 64.0f / 30.0f;
    switch (w.phase) {
    case 0: {
        // Circle 0 runs from the user to the target and circle 1 from the target to the user; aux
        // holds each one's end point.
        const float ends[2][2] = {{d.U().x, d.T().x}, {d.T().x, d.U().x}};
        for (int k = 0; k < 2; ++k) {
            w.pos[k] = {ends[k][0], kGround};
            w.aux[k] = {ends[k][1], kGround};
            w.work_b[k] = 60.0f;
            // One 60th of the distance a call, so the 60 stepped calls of phase 2 cover it.
            w.vel[k] = {(w.aux[k].x - w.pos[k].x) / 60.0f, 0.0f};
            w.scale[k] = w.work_c[k] = 0.0f;
        }
        d.user->pose = 1;
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        for (int k = 0; k < 2; ++k) {
            // Each circle grows by 16 a call to 192, which takes 12 calls. The tint climbs 64/30 a
            // call and needs about 30 calls, so the tint sets the length of phase 1.
            w.scale[k] = std::min(w.scale[k] + 16.0f, 192.0f);
            w.work_c[k] += 1.0f;
        }
        w.alpha[kSlotTint] += kTintStep;
        if (w.alpha[kSlotTint] >= 64.0f) {
            w.alpha[kSlotTint] = 64.0f;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2:
        if (w.frame == 90) {
            d.user->pose = 0;
            // Snaps each circle onto its end point, so float sums over 60 steps leave no gap.
            for (int k = 0; k < 2; ++k) w.pos[k].x = w.aux[k].x;
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        if (w.frame == 1) PlaySe(88);
        for (int k = 0; k < 2; ++k) {
            w.work_c[k] += 1.0f;
            // Only counts 0-59 step the circles; counts 60-89 hold them while their counters keep
            // turning.
            if (w.frame <= 59) StepSlot(k);
        }
        w.frame += 1;
        return 1;
    case 3:
        for (int k = 0; k < 2; ++k) {
            w.work_c[k] += 1.0f;
            FadeToZero(&w.scale[k], 16.0f);
        }
        w.alpha[kSlotTint] -= kTintStep;
        // The tint is not clamped here; any value at or below 0 ends the effect.
        if (w.alpha[kSlotTint] <= 0.0f) w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

namespace {
// The white darkening at the tint's strength, then both circles lying on the ground.
void CrossingCirclesDraw(int cell) {
    BeginEffectDraw();
    DrawScreenTint(255, 255, 255, 19, skill_gr_work.alpha[kSlotTint]);
    const int circle = SkillGrSheetCell(kSheetMgc6, cell);
    for (int k = 0; k < 2; ++k) DrawMagicCircle(k, CircleShape::kLying, circle, 18, 255);
    EndEffectDraw();
}
}  // namespace

// 722 and 725 share one update and differ only in the mgc6 cell their circles use (1 or 2).
void SkillFx722DrawBack(int) { CrossingCirclesDraw(1); }
void SkillFx725DrawBack(int) { CrossingCirclesDraw(2); }

// ---- 723, 724 and 726: a turning emblem ----

int TurningEmblemUpdate(int side, const TurningEmblem& p) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    constexpr float kFadeIn = 255.0f / 16.0f;
    switch (w.phase) {
    case 0:
        // The emblem's height comes from the parameters; only its x of 480 is fixed.
        w.pos[0] = {480.0f, p.y};
        w.alpha[0] = w.angle[0] = 0.0f;
        w.scale[0] = 4.0f;
        w.alpha[kSlotTint] = w.work_b[0] = w.work_c[0] = 0.0f;
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        // 16 calls of 255/16 bring the emblem, and the tint when p.tint, to full strength.
        w.alpha[0] += kFadeIn;
        if (p.tint) w.alpha[kSlotTint] += kFadeIn;
        if (w.alpha[0] >= 255.0f) {
            PlaySe(p.shown_se);
            w.alpha[0] = 255.0f;
            if (p.tint) w.alpha[kSlotTint] = 255.0f;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2:
        if (w.frame == 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        if (p.eye) {
            // For the eye, cells are ticked every 4 calls until work_c reaches 2 and then held
            // there; 735's draw picks its cell from work_c.
            if (w.work_c[0] < 2.0f) StepCellTick(&w.work_b[0], &w.work_c[0], 4, 2, false);
        } else {
            // same_turn turns by +turn on either side; otherwise the turn is -dir times turn. Over
            // 90 calls, 723's pi/45 makes one full turn and 724's pi/30 makes one and a half.
            w.angle[0] = static_cast<float>(w.angle[0] + (p.same_turn ? 1.0f : -d.dir) * p.turn);
        }
        w.frame += 1;
        return 1;
    case 3:
        // Fades by 15 a call; 17 calls take 255 to 0.
        w.alpha[0] -= 15.0f;
        if (p.tint) w.alpha[kSlotTint] -= 15.0f;
        if (w.alpha[0] <= 0.0f) {
            w.alpha[0] = 0.0f;
            if (p.tint) w.alpha[kSlotTint] = 0.0f;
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

// 723 sits at y 240 and 724 at y 300. Neither tints or opens an eye, and both turn against dir.
int SkillFx723Update(int side) { return TurningEmblemUpdate(side, {240.0f, kPi / 45, false, 74, false, false}); }
int SkillFx724Update(int side) { return TurningEmblemUpdate(side, {300.0f, kPi / 30, false, 74, false, false}); }
void SkillFx723DrawFront(int side) { FxTurnedOrbDraw(side, {0, 0, mean_cells, 2}); }
void SkillFx724DrawFront(int side) { FxTurnedOrbDraw(side, {0, 0, crosschange_handle, 1}); }
// 726's row reuses 723's update and draws from the same mean.png cells as 723.
void SkillFx726DrawFront(int side) { FxTurnedOrbDraw(side, {0, 1, mean_cells, 2}); }
void SkillFx723Load() { QueueOwnImage(mean_cells, "mean.png", {2, 2, 1, 98, 98}); }
void SkillFx723Unload() { DeleteOwnImage(mean_cells); }
void SkillFx724Load() { QueueOwnImage(crosschange_handle, "crosschange.png", {0, 0, 0, 0, 0}); }
void SkillFx724Unload() { DeleteOwnImage(crosschange_handle); }

// ---- 727: the user swells and turns half-transparent ----

namespace {
// Each scale is raised by kSwell over kSwellCalls calls and later lowered by the same amount.
constexpr float kSwell = 0.2f;
constexpr int kSwellCalls = 30;

// Sets both scales from the starting values saved in work_c and work_d plus add, so the per-call
// float steps leave no drift.
void SetUserScales(BattleDoll* user, float add) {
    const SkillGrWork& w = skill_gr_work;
    user->scale_x = w.work_c[1] + add;
    user->scale_y = w.work_d[1] + add;
}
}  // namespace

int SkillFx727Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    BattleDoll* u = d.user;
    // 0.2/30 per call on each scale. The opacity moves by 128/30 a call and is held at 128 at its
    // lowest.
    constexpr float kScaleStep = kSwell / kSwellCalls;
    constexpr float kAlphaStep = 128.0f / kSwellCalls;
    switch (w.phase) {
    case 0:
        w.scale[1] = kSwell;
        w.work_b[1] = static_cast<float>(kSwellCalls);
        // The user's scales before the swell; SetUserScales restores from these.
        w.work_c[1] = u->scale_x;
        w.work_d[1] = u->scale_y;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        if (++w.frame == 1) {
            PlaySe(99);
            u->pose = 1;
        }
        // Assuming the user starts at 255, 30 calls of 128/30 bring the opacity down to 127; the
        // max holds it at 128.
        u->opacity = std::max(u->opacity - kAlphaStep, 128.0f);
        u->scale_x += kScaleStep;
        u->scale_y += kScaleStep;
        if (w.frame == kSwellCalls) {
            SetUserScales(u, kSwell);
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2:
        // The swollen pose is held for 30 calls.
        if (w.frame == 30) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        w.frame += 1;
        return 1;
    case 3:
        if (++w.frame == 1) u->pose = 0;
        // The opacity rises back, capped at 255, as the scales fall.
        u->opacity = std::min(u->opacity + kAlphaStep, 255.0f);
        u->scale_x -= kScaleStep;
        u->scale_y -= kScaleStep;
        if (w.frame == kSwellCalls) {
            SetUserScales(u, 0.0f);
            w.frame = 0;
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// ---- 728: a doppelganger rises and another falls over a darkened screen ----

int SkillFx728Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        // Image 0 starts at y 720 under the target and moves up 8 a call. Image 1 starts at y 0
        // over the user and moves down 8 a call.
        w.pos[0] = {d.T().x, 720.0f};
        w.vel[0] = {0.0f, -8.0f};
        w.pos[1] = {d.U().x, 0.0f};
        w.vel[1] = {0.0f, 8.0f};
        // Image 1 starts on count 60; image 0 starts on count 0.
        w.work_b[1] = 60.0f;
        for (int i = 0; i < 2; ++i) {
            w.scale[i] = 4.0f;
            w.alpha[i] = 255.0f;
        }
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        if (w.frame++ == 0) d.user->pose = 1;
        // 32 calls of 255/32 darken to full.
        w.alpha[kSlotTint] += 255.0f / 32.0f;
        if (w.alpha[kSlotTint] >= 255.0f) {
            w.alpha[kSlotTint] = 255.0f;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2: {
        const int f = w.frame;
        if (f == 240) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        if (f == 0) PlaySe(39);
        StepSlot(0);
        // Image 1 stays put until its start count, then steps on every call through count 239.
        if (static_cast<float>(f) >= w.work_b[1]) {
            if (static_cast<float>(f) == w.work_b[1]) PlaySe(39);
            StepSlot(1);
        }
        w.frame = f + 1;
        return 1;
    }
    case 3:
        // Image 0 and the tint fall together by 4.25, so 60 calls take the tint from 255 to 0.
        FadeToZero(&w.alpha[0], 4.25f);
        w.alpha[kSlotTint] -= 4.25f;
        if (w.alpha[kSlotTint] <= 0.0f) {
            w.alpha[0] = 0.0f;
            d.user->pose = 0;
            w.phase = 4;  // image 1 keeps its full strength: it has left the screen
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// Image 0 hangs below its point and image 1 stands on its point.
void SkillFx728DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    const float pivot_y[2] = {0.0f, 192.0f};
    for (int i = 0; i < 2; ++i) {
        if (!(w.alpha[i] > 0.0f)) continue;
        // Blend 19 at each image's own truncated strength.
        KitSetBlendMode(19, TruncOpacity(w.alpha[i]));
        KitDrawImagePivotF(w.pos[i].x, w.pos[i].y, 64.0f, pivot_y[i], w.scale[i], 0.0, doppelganger_handle[0], 1, 0);
    }
    EndEffectDraw();
}

void SkillFx728Load() { QueueOwnImage(doppelganger_handle, "doppelganger.png", {0, 0, 0, 0, 0}); }
void SkillFx728Unload() { DeleteOwnImage(doppelganger_handle); }

// ---- 729: a turning cross on the user ----

int SkillFx729Update(int side) { return SpinningSignUpdate(side, {false, 91, 60, 74, false, 30}); }
// 729 draws its cross from the crosschange handle that 724's load fills.
void SkillFx729DrawFront(int side) { FxSpinningSignDraw(side, {0, 0, crosschange_handle, 1}); }

namespace {
// Each row gives a skill number, its update, back draw, front draw, load and unload. 725 and 726
// reuse 722's and 723's updates, 718 and 728 draw the shared screen tint behind, and 727 has no
// draws because it only changes the user doll.
constexpr SkillGrRow kRows[] = {
    {717, SkillFx717Update, nullptr, SkillFx717DrawFront, nullptr, nullptr},
    {718, SkillFx718Update, FxScreenTintDrawBack47, SkillFx718DrawFront, nullptr, nullptr},
    {719, SkillFx719Update, nullptr, SkillFx719DrawFront, nullptr, nullptr},
    {720, SkillFx720Update, nullptr, SkillFx720DrawFront, nullptr, nullptr},
    {721, SkillFx721Update, SkillFx721DrawBack, SkillFx721DrawFront, nullptr, nullptr},
    {722, SkillFx722Update, SkillFx722DrawBack, nullptr, nullptr, nullptr},
    {723, SkillFx723Update, nullptr, SkillFx723DrawFront, SkillFx723Load, SkillFx723Unload},
    {724, SkillFx724Update, nullptr, SkillFx724DrawFront, SkillFx724Load, SkillFx724Unload},
    {725, SkillFx722Update, SkillFx725DrawBack, nullptr, nullptr, nullptr},
    {726, SkillFx723Update, nullptr, SkillFx726DrawFront, nullptr, nullptr},
    {727, SkillFx727Update, nullptr, nullptr, nullptr, nullptr},
    {728, SkillFx728Update, FxScreenTintDrawBack47, SkillFx728DrawFront, SkillFx728Load, SkillFx728Unload},
    {729, SkillFx729Update, nullptr, SkillFx729DrawFront, nullptr, nullptr},
};
}  // namespace

// The whole table as a read-only span.
std::span<const SkillGrRow> IllusionEffects717To729() { return kRows; }

// The earth effects 251-262 (see earth_251_262.h).
#include "effects/earth/earth_251_262.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "battle/battle_screen.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_javelin.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/nature/nature_215_224.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

// The ground line in screen y. 252's pillars and dust, 253's boulder aim, 257's spikes and 260's
// circle stand on it, and 262's boulders land when they pass it less their scale.
constexpr float kGround = 490.0f;
constexpr float kPiF = static_cast<float>(kPi);
// Steps that take an opacity from 0 to 255 in 32 or 16 calls. 255/32 = 7.96875 is exact in a
// float, so 32 steps sum to exactly 255.
constexpr float kFade32 = 255.0f / 32.0f;
constexpr float kFade16 = 255.0f / 16.0f;
constexpr int kTarget = 100;     // 252, 253: the target's throw (vel) and the dust
constexpr int kRockBand = 100;   // 251: slots 100-102
// 251's second scrolling backdrop slot. It starts 880 px below the sky slot (kSlotTint at y 278)
// and is moved by the same velocity, so the two scroll together.
constexpr int kBackdrop2 = 1002;

// Image handles for 251's three pictures and 254's javelin sheet. The Load functions below fill
// them and the Unload functions release them.
int shintendouchi[1];
int shintendouchi_0[1];
int shintendouchi_1[1];
int groundliberate[4];

// Example: a user at x 300 with su 2 and dir -1 gives x 300 + 32·2·(-1) = 236, at the user's own
// y.
Vec2 FrontOfUser(const EffectDolls& d) { return {d.U().x + 32.0f * d.su() * d.dir, d.U().y}; }

// Resets the circle's size and its per-call counter (work_c, bumped once a call while a circle
// stands) before the open steps grow it at `at`.
void SetUpCircle(Vec2 at) {
    SkillGrWork& w = skill_gr_work;
    w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
    w.pos[kSlotCircle] = at;
}

// The clamp at 0 lets the later exact tests against 0 hold, such as StepThrownRocks' all_faded and
// 252's end test.
float FadeDown(float alpha, float step) { return std::max(alpha - step, 0.0f); }

// The thrown target of 252 and 253: up at vel[100].y under gravity 1, turning by `turn` until it lands.
// True in a call in which it is on the ground.
bool ThrowTarget(const EffectDolls& d, float turn) {
    SkillGrWork& w = skill_gr_work;
    d.target->pose = 2;
    d.target->slide_y += w.vel[kTarget].y;
    // With vel -32 the target climbs 32, 31, ... px, so slide_y = -32n + n(n-1)/2. That is 0 after
    // 65 calls and first above 0 on the 66th, so it lands on the 66th call. vel keeps growing
    // after that, so every later call clamps and returns true again.
    w.vel[kTarget].y += 1.0f;
    if (d.target->slide_y > 0.0f) {
        d.target->slide_y = 0.0f;
        return true;
    }
    // The turn is applied only while airborne; the angle stays as it was on landing until
    // SettleTarget.
    d.target->angle -= turn;
    return false;
}

void SettleTarget(const EffectDolls& d) {
    // Clears the throw's offsets and turn. The pose ThrowTarget set is left as it is.
    d.target->slide_x = d.target->slide_y = d.target->angle = 0.0f;
}

// An eruption cell every 4 calls; true once it has shown its 7 cells.
bool StepEruption(int slot) {
    SkillGrWork& w = skill_gr_work;
    // The slot's work_c and work_d hold the eruption's tick counter and cell, so the setup must
    // zero both before the first call.
    StepCellTick(&w.work_c[slot], &w.work_d[slot], 4, 7, false);
    return w.work_d[slot] >= 7.0f;
}

// 255-261: the circle by the user or under the target opens over 16 calls and stands at `full`.
void OpenCircleToFull(int side, float step, float full) {
    StepCircleOpen(side, 16, step, full);
    // Once the opening has finished and the phase has become 2, the scale is pinned to `full`. The
    // standing size then does not depend on how far 16 steps of `step` went: the callers here pass
    // 3s against a full of 32s, and 16 × 3s = 48s.
    if (skill_gr_work.phase == 2) skill_gr_work.scale[kSlotCircle] = full;
}

// 259, 261: a stone of ishi cell trunc(work_f) flying from the circle.
void SetUpStone(int k, Vec2 from, float dir) {
    SkillGrWork& w = skill_gr_work;
    w.pos[k] = from;
    // Flies straight sideways at 32 px a call toward the facing side; the angle turns the sprite a
    // quarter turn to match.
    w.vel[k] = {32.0f * dir, 0.0f};
    w.angle[k] = kPiF / 2.0f * dir;
    w.scale[k] = 4.0f;
    w.alpha[k] = 0.0f;
    // Launch frames for StepThrownRocks: stones 0, 1 and 2 leave at frames 0, 10 and 20.
    w.work_b[k] = 10.0f * static_cast<float>(k);
    w.work_c[k] = w.work_d[k] = 0.0f;
    // work_f picks the ishi cell that SkillFx259DrawFront draws.
    w.work_f[k] = static_cast<float>(KitRandom(5));
}

// 256: the stones on their orbit about the target.
void PlaceOrbitingStones(const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    const Vec2 t = d.T();
    for (int k = 0; k < 4; ++k) {
        // Each stone sits work_c px from the target at angle work_a and faces along its orbit. A
        // negative work_c puts it on the opposite side, which 256's phase 2 uses.
        const Vec2 r = VectorFromAngle(w.work_a[k], w.work_c[k]);
        w.pos[k] = {t.x + r.x, t.y + r.y};
        w.angle[k] = w.work_a[k] - kPiF / 2.0f;
    }
}

FxJavelinParams Javelin254() {
    // 254's javelin parameters, drawn from the eigan sheet and the four groundliberate handles
    // that SkillFx254Load queues.
    return {4, FxImage{kSheetEigan, 0}, 17, FxImage{0, 0, groundliberate, 4}, 112, false, false, true};
}

FxSpriteRowParams Pebbles260(FxGate layer) {
    // Sixteen pebbles from the tyuudama sheet. The gate passed in decides which pebbles a layer
    // draws, by their work_b.
    return {{kSheetTyuudama, 4}, 16, FxTest::kAlpha, layer, false, false, 18, FxCellOffset::kNone};
}

}  // namespace

bool StepThrownRocks(int count, int launch_se, const EffectDolls& dolls, float* launched, int hit_se) {
    SkillGrWork& w = skill_gr_work;
    // With no `launched` array the rocks' work_d doubles as their launched flags, so callers that
    // pass nullptr must not use work_d for anything else.
    float* shown = launched ? launched : w.work_d;
    SeOncePerCall se;
    bool all_faded = true;
    for (int i = 0; i < count; ++i) {
        // A rock takes part from the frame held in its work_b. Before that it stays at alpha 0 and
        // counts as faded.
        if (w.frame >= TruncOpacity(w.work_b[i])) {
            if (shown[i] == 0.0f) {
                shown[i] = 1.0f;
                w.alpha[i] = 255.0f;
                se.Play(launch_se);
            }
            // Movement stops once the rock has hit (work_c 1), so it fades where it struck.
            if (w.work_c[i] == 0.0f) StepSlot(i);
        }
        // The hit test runs only on unhit rocks, so each rock plays the hit sound and sets the
        // target's pose once.
        if (w.work_c[i] == 0.0f && IsNearDoll(*dolls.target, w.pos[i].x, w.pos[i].y, 0.0)) {
            w.work_c[i] = 1.0f;
            se.Play(hit_se);
            dolls.target->pose = 2;
        }
        // At 16 a call a rock fades from 255 to 0 in 16 calls.
        if (w.work_c[i] == 1.0f) w.alpha[i] = FadeDown(w.alpha[i], 16.0f);
        // True only when every rock, launched or not, is at 0. A rock that never hits keeps phase
        // 2 running until `calls`.
        all_faded = all_faded && w.alpha[i] == 0.0f;
    }
    return all_faded;
}

// Runs phases 1 to 4 for 258, 259 and 261 after their own phase 0: open the circle, run the rocks
// for up to `calls` calls, close the circle, finish. When the tint is asked for, it reaches its
// cap of 64 in the 16 opening calls at 4 a call.
int ThrownRockVolleyStages(int side, int count, int launch_se, int calls, bool tint, float* launched, int hit_se) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    switch (w.phase) {
    case 1:
        OpenCircleToFull(side, 3.0f * s, 32.0f * s);
        if (tint) w.alpha[kSlotTint] = std::min(w.alpha[kSlotTint] + 4.0f, 64.0f);
        return 1;
    case 2:
        if (w.frame >= calls) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        {
            const bool all_faded = StepThrownRocks(count, launch_se, d, launched, hit_se);
            w.frame += 1;
            // 255 is at or above the `calls` this file passes (90), so once all rocks have faded
            // the next call moves to phase 3.
            if (all_faded) w.frame = 255;
        }
        return 1;
    case 3:
        if (tint) w.alpha[kSlotTint] = FadeDown(w.alpha[kSlotTint], 4.0f);
        // When the close reports done, the tint is set to 0 outright, whatever its fade had
        // reached.
        if (StepCircleClose(side, 3.0f * s, 0)) w.alpha[kSlotTint] = 0.0f;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// ---- 251: the rock mass falls over a scrolling sky and the screen turns white ----

int SkillFx251Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        // The rock mass (slot 0) starts at the top centre and falls 4 px a call. Its second
        // picture sits in slot 1 at the same position.
        w.pos[0] = w.pos[1] = {480.0f, 0.0f};
        w.vel[0] = {0.0f, 4.0f};
        w.scale[0] = 4.0f;
        w.alpha[0] = 255.0f;
        w.work_b[0] = 0.0f;
        // Three copies of the rock band, 880 px apart at y 1020, 1900 and 2780, rise 16 px a call
        // on the single velocity in vel[100].
        for (int k = 0; k < 3; ++k) w.pos[kRockBand + k] = {480.0f, 1020.0f + 880.0f * static_cast<float>(k)};
        w.vel[kRockBand] = {0.0f, -16.0f};
        w.scale[kRockBand] = 4.0f;
        w.alpha[kRockBand] = 255.0f;
        // In 251, kSlotCircle's alpha is the white flash, its work_b the sway offset and its vel.x
        // the sway speed.
        w.alpha[kSlotCircle] = 0.0f;
        w.work_b[kSlotCircle] = 0.0f;
        w.vel[kSlotCircle] = {5.0f, 0.0f};
        // The sky (kSlotTint) and the second backdrop both scroll up by kSlotTint's vel.y, 4 px a
        // call.
        w.pos[kSlotTint] = {480.0f, 278.0f};
        w.pos[kBackdrop2] = {480.0f, 1158.0f};
        w.vel[kSlotTint].y = -4.0f;
        w.scale[kSlotTint] = 4.0f;
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        // The post-increment makes the user's pose change on the first call only.
        if (w.frame++ == 0) d.user->pose = 1;
        w.pos[kSlotTint].y += w.vel[kSlotTint].y;
        w.pos[kBackdrop2].y += w.vel[kSlotTint].y;
        w.alpha[kSlotTint] += kFade32;
        // The sky fades in by 255/32 a call. After 32 calls it is exactly 255, which is not above
        // 255, so phase 2 begins on the 33rd call with sound 112.
        if (w.alpha[kSlotTint] > 255.0f) {
            PlaySe(112);
            w.alpha[kSlotTint] = 255.0f;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2: {
        // The whole scene sways sideways by 5 px.
        w.work_b[kSlotCircle] += w.vel[kSlotCircle].x;
        // work_b steps 5, 0, -5, 0, 5, and the speed flips at ±5 before it is used. The x moves
        // are therefore -5, -5, +5, +5 in a four-call cycle.
        if (w.work_b[kSlotCircle] >= 5.0f || w.work_b[kSlotCircle] <= -5.0f) w.vel[kSlotCircle].x = -w.vel[kSlotCircle].x;
        const float v = w.vel[kSlotCircle].x;
        for (int k : {kSlotTint, kBackdrop2}) w.pos[k] = {w.pos[k].x + v, w.pos[k].y + w.vel[kSlotTint].y};
        for (int k = kRockBand; k < kRockBand + 3; ++k) w.pos[k] = {w.pos[k].x + v, w.pos[k].y + w.vel[kRockBand].y};
        // Falling from y 0 at 4 a call, the rock is still at 488 after 122 calls and stops at 492
        // after 123.
        if (w.pos[0].y < kGround) {
            w.pos[0] = {w.pos[0].x + v, w.pos[0].y + w.vel[0].y};
            w.pos[1] = w.pos[0];
        } else {
            // work_b[0] marks the impact, so sound 109 plays once.
            if (w.work_b[0] == 0.0f) {
                PlaySe(109);
                w.work_b[0] = 1.0f;
            }
            w.alpha[kSlotCircle] += kFade32;  // the white flash, on past 255
        }
        // frame counts only once the flash has reached 255, which takes 32 fade calls after
        // impact. After 32 counted calls the flash stands at 255 + 31·255/32 ≈ 502, so phase 3
        // needs 63 calls to bring it to 0.
        if (w.alpha[kSlotCircle] >= 255.0f && ++w.frame == 32) {
            // Rock, band and sky are hidden under the full white, so only the back layer remains
            // as the white fades out in phase 3.
            w.alpha[0] = w.alpha[kRockBand] = w.alpha[kSlotTint] = 0.0f;
            w.frame = 0;
            w.phase = 3;
        }
        return 1;
    }
    case 3:
        w.alpha[kSlotCircle] -= kFade32;
        if (w.alpha[kSlotCircle] <= 0.0f) {
            w.frame = 0;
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

void SkillFx251DrawBack(int side) { FxBackdropCopies(side, FxImage{0, 0, shintendouchi, 1}, 2, 17, false); }

void SkillFx251DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // Both rock pictures share slot 0's opacity and scale. Slot 1 holds the same position, copied
    // on each fall step.
    const int rock = TruncOpacity(w.alpha[0]);
    if (rock > 0) {
        KitSetBlendMode(17, rock);
        KitDrawImagePivotF(w.pos[0].x, w.pos[0].y, 116.5f, 144.0f, w.scale[0], 0.0, shintendouchi_0[0], 1, 0);
        KitDrawImagePivotF(w.pos[1].x, w.pos[1].y, 117.5f, 125.0f, w.scale[0], 0.0, shintendouchi_1[0], 1, 0);
    }
    const int band = TruncOpacity(w.alpha[kRockBand]);
    if (band > 0) {
        KitSetBlendMode(17, band);
        // All three band copies use slot 100's scale and opacity; only their positions differ.
        for (int k = kRockBand; k < kRockBand + 3; ++k)
            KitDrawImageRotatedF(w.pos[k].x, w.pos[k].y, w.scale[kRockBand], 0.0, SkillGrSheetCell(kSheetIwaTemae, 0), 1, 0);
    }
    DrawScreenTint(255, 255, 255, 18, w.alpha[kSlotCircle]);
    EndEffectDraw();
}

void SkillFx251Load() {
    // The draw functions read the first entry of each handle queued here.
    QueueOwnImage(shintendouchi, "shintendouchi.png", {0, 0, 0, 0, 0});
    QueueOwnImage(shintendouchi_0, "shintendouchi_0.png", {0, 0, 0, 0, 0});
    QueueOwnImage(shintendouchi_1, "shintendouchi_1.png", {0, 0, 0, 0, 0});
}
void SkillFx251Unload() {
    DeleteOwnImage(shintendouchi);
    DeleteOwnImage(shintendouchi_0);
    DeleteOwnImage(shintendouchi_1);
}

// ---- 252: stone pillars, then a great pillar throws the target ----

namespace {

// One call of 252's pillar stages (stage in work_c[100]).
void StepPillars(const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    // Stage index: 0 the small pillars grow, 1 they fade, 2 the great pillar rises, 3 it stands, 4
    // everything fades. Stages 2 to 4 throw the target.
    const int stage = TruncOpacity(w.work_c[kTarget]);
    bool thrown = true;
    switch (stage) {
    case 0:  // the small pillars grow, a cell every 4 calls, and stand
        thrown = false;
        // The dust is held at full opacity while the small pillars grow.
        w.work_f[kTarget] = 255.0f;
        for (int i = 1; i <= 4; ++i) {
            w.alpha[i] = 255.0f;
            w.work_b[i] += 1.0f;
            // Each small pillar's cell is its call count / 4, so cells 0, 1 and 2 show for 4 calls
            // each.
            w.work_c[i] = w.work_b[i] / 4.0f;
            if (w.work_c[i] < 3.0f) continue;
            // From call 12 on (12 / 4 = 3) the cell is held at 2 and work_d[0] gains one per
            // pillar, 4 a call. It passes 64 on the 17th such call, and stage 1 begins.
            w.work_c[i] = 2.0f;
            w.work_d[0] += 1.0f;
            if (w.work_d[0] > 64.0f) {
                w.work_c[kTarget] = 1.0f;
                w.work_d[0] = 0.0f;
            }
        }
        break;
    case 1:  // they fade
        thrown = false;
        for (int i = 1; i <= 4; ++i) {
            w.alpha[i] -= 8.0f;
            // At 8 a call the pillars drop from 255 below 64 after 24 calls (255 - 192 = 63).
            // Stage 2 then starts with the dust reset to full opacity and scale 4.
            if (w.alpha[i] < 64.0f) {
                w.work_c[kTarget] = 2.0f;
                w.work_f[kTarget] = 255.0f;
                w.work_e[kTarget] = 4.0f;
            }
        }
        break;
    case 2:  // the great pillar rises
        for (int i = 1; i <= 4; ++i) w.alpha[i] = FadeDown(w.alpha[i], 8.0f);
        w.alpha[0] = 255.0f;
        // work_b[0] is still 0 on the first stage-2 call, so sound 111 plays once.
        if (w.work_b[0] == 0.0f) PlaySe(111);
        w.work_b[0] += 1.0f;
        // Two calls per cell. The count reaches 6 on the sixth call, the cell is held at 2, and
        // stage 3 begins.
        w.work_c[0] = w.work_b[0] / 2.0f;
        if (w.work_c[0] >= 3.0f) {
            w.work_c[0] = 2.0f;
            w.work_c[kTarget] = 3.0f;
        }
        break;
    case 3:
        for (int i = 1; i <= 4; ++i) w.alpha[i] = FadeDown(w.alpha[i], 8.0f);
        break;
    case 4:
        for (int i = 0; i <= 4; ++i) w.alpha[i] = FadeDown(w.alpha[i], 8.0f);
        break;
    default:
        thrown = false;
        break;
    }
    // In stages 2 to 4 the target flies on each call. After landing, ThrowTarget keeps it at
    // ground level.
    if (thrown) {
        ThrowTarget(d, kPiF / 16.0f);
        d.target->slide_x = d.st() * static_cast<float>((w.frame / 4) % 2);  // a jitter every 4 calls
    }
    // Stage 3 lasts until work_d[0], the counter stage 0 also used, passes 32. Stage 4 then fades
    // the great pillar too.
    if (stage == 3) {
        w.work_d[0] += 1.0f;
        if (w.work_d[0] > 32.0f) {
            w.work_c[kTarget] = 4.0f;
            w.work_d[0] = 0.0f;
        }
    }
}

// The dust under the great pillar: mirrored every 4 calls, fading by `fade`, growing by 0.05.
void StepDust(float fade) {
    SkillGrWork& w = skill_gr_work;
    // work_d[100] alternates 0 and 1 every 4 calls and is the mirror flag SkillFx252DrawFront
    // passes for the dust.
    w.work_d[kTarget] = static_cast<float>((w.frame / 4) % 2);
    w.work_f[kTarget] = FadeDown(w.work_f[kTarget], fade);
    w.work_e[kTarget] += 0.05f;
}

}  // namespace

int SkillFx252Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    if (w.phase == 0) {
        const Vec2 t = d.T();
        // The great pillar and the circle stand on kGround under the target's x.
        w.pos[0] = {t.x, kGround};
        w.vel[0] = {0.0f, 0.0f};
        w.scale[0] = 4.0f;
        w.alpha[0] = w.work_b[0] = w.work_c[0] = w.work_d[0] = 0.0f;
        // The throw starts at 32 px a call upward. work_e[100] is the dust's starting scale.
        w.vel[kTarget] = {0.0f, -32.0f};
        w.work_b[kTarget] = w.work_c[kTarget] = w.work_d[kTarget] = w.work_f[kTarget] = 0.0f;
        w.work_e[kTarget] = 5.0f;
        for (int i = 1; i <= 4; ++i) {
            // The small pillars sit on a 128 × 64 ellipse at π/8, 3π/8, 5π/8 and 7π/8. Every sine
            // there is positive, so all four stand below the ground line: pillars 1 and 4 near y
            // 514, pillars 2 and 3 near y 549.
            const double a = kPi / 8 + (i - 1) * kPi / 4;
            w.pos[i] = {static_cast<float>(t.x + 128.0 * std::cos(a)), static_cast<float>(kGround + 64.0 * std::sin(a))};
            w.vel[i] = {0.0f, 0.0f};
            w.scale[i] = 4.0f;
            w.alpha[i] = w.work_b[i] = w.work_c[i] = w.work_d[i] = 0.0f;
        }
        w.work_b[kSlotCircle] = 32.0f;  // the shake's amplitude
        SetUpCircle({t.x, kGround});
        w.frame = 0;
        w.phase = 1;  // and the first opening call at once
    }
    switch (w.phase) {
    case 1:
        // Sixteen steps of 16 reach the 256 full size exactly.
        StepCircleOpen(side, 16, 16.0f, 256.0f);
        return 1;
    case 2:
        // Phase 2 runs at most 279 calls. The frame of 1024 set when the shake ends makes this
        // test fail at once.
        if (++w.frame < 280) {
            w.work_c[kSlotCircle] += 1.0f;
            if (w.frame == 1) {
                PlaySe(110);
                PlaySe(112);
            }
            if (StepScreenShake(&w.work_b[kSlotCircle], w.frame)) w.frame = 1024;  // over: phase 3 next
            StepPillars(d);
            StepDust(1.0f);
            return 1;
        }
        w.phase = 3;
        [[fallthrough]];
    case 3:
        // Zeroed on each call of phase 3, so no shake offset remains once StepScreenShake is no
        // longer called.
        shake_offset = {0.0f, 0.0f};
        StepDust(4.0f);
        SettleTarget(d);
        w.work_c[kSlotCircle] += 1.0f;
        // At 16 a call the 256 circle closes in 16 calls. The dust, faded 4 a call, can need up to
        // 64 calls, and phase 4 waits for both.
        w.scale[kSlotCircle] = FadeDown(w.scale[kSlotCircle], 16.0f);
        d.user->pose = 0;
        if (w.scale[kSlotCircle] == 0.0f && w.work_f[kTarget] == 0.0f) {
            w.alpha[0] = w.alpha[1] = w.alpha[2] = 0.0f;
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx252DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    // The pillars use the sampling the dolls' drawing left.
    const int great = TruncOpacity(w.alpha[0]);
    if (great > 0) {
        KitSetBlendMode(17, great);
        KitDrawImagePivotF(w.pos[0].x, w.pos[0].y, 40.0f, 78.0f, w.scale[0], 0.0,
                           SkillGrSheetCell(kSheetIsibasiraDai, TruncOpacity(w.work_c[0])), 1, 0);
    }
    // Pillars 1 and 4 stand higher on screen (y ≈ 514) than 2 and 3 (y ≈ 549), so drawing them
    // first lets the nearer pair cover them.
    for (int i : {1, 4, 2, 3}) {  // the two back ones first
        const int opacity = TruncOpacity(w.alpha[i]);
        if (opacity <= 0) continue;
        KitSetBlendMode(17, opacity);
        KitDrawImagePivotF(w.pos[i].x, w.pos[i].y, 16.0f, 64.0f, w.scale[i], 0.0,
                           SkillGrSheetCell(kSheetIsibasira, TruncOpacity(w.work_c[i])), 1, 0);
    }
    BeginEffectDraw();
    const int dust = TruncOpacity(w.work_f[kTarget]);
    if (dust > 0) {
        KitSetBlendMode(17, dust);
        // The dust is drawn at the great pillar's spot, scaled by work_e[100] and mirrored when
        // work_d[100] is 1.
        KitDrawImagePivotF(w.pos[0].x, w.pos[0].y, 49.0f, 12.0f, w.work_e[kTarget], 0.0,
                           SkillGrSheetCell(kSheetTutikemuri, 0), 1, TruncOpacity(w.work_d[kTarget]) == 1 ? 1 : 0);
    }
    EndEffectDraw();
}

// ---- 253: the hurled boulder and the eruption that throws the target ----

int SkillFx253Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 u = d.U();
        const float tx = d.T().x;
        // The boulder appears 64·su px above the user, aimed at the target's x on the ground line.
        // It moves 32 a call along that line, and its sprite is turned a quarter turn from the
        // flight angle.
        w.pos[0] = {u.x, u.y - 64.0f * d.su()};
        w.aux[0] = {tx, kGround};
        w.work_a[0] = static_cast<float>(std::atan2(kGround - w.pos[0].y, tx - w.pos[0].x));
        w.vel[0] = VectorFromAngle(w.work_a[0], 32.0f);
        w.angle[0] = w.work_a[0] + kPiF / 2.0f;
        w.scale[0] = 0.0f;
        w.alpha[0] = 255.0f;
        // Launch frame: phase 2's first call has f = 1, so StepSlot and sound 89 start then.
        w.work_b[0] = 1.0f;
        w.work_c[0] = 0.0f;
        // The eruption slot waits at y 550 with scale 8; its x is taken from the boulder at
        // impact.
        w.pos[1] = {0.0f, 550.0f};
        w.alpha[1] = 0.0f;
        w.scale[1] = 8.0f;
        w.work_b[1] = w.work_c[1] = w.work_d[1] = 0.0f;
        w.vel[kTarget] = {0.0f, -32.0f};
        w.work_b[kSlotCircle] = 32.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        if (w.frame++ == 0) d.user->pose = 1;
        // Grows 0.25 a call, so 32 calls reach 8, which is then set exactly.
        w.scale[0] += 0.25f;
        if (w.frame == 32) {
            w.scale[0] = 8.0f;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2: {
        const int f = ++w.frame;
        // A hard cap of 119 calls; landing sets frame 255 to end the phase early.
        if (f >= 120) {
            w.phase = 3;
            return 1;
        }
        if (f >= TruncOpacity(w.work_b[0])) {
            StepSlot(0);
            if (f == TruncOpacity(w.work_b[0])) PlaySe(89);
        }
        if (w.work_c[0] == 0.0f && IsNearDoll(*d.target, w.pos[0].x, w.pos[0].y, 0.0)) {
            w.work_c[0] = 1.0f;
            d.target->pose = 2;
        }
        // Impact is taken 16 px above kGround. Alpha 0 afterwards makes this branch run once, and
        // work_b[1] = 2 marks the eruption as running.
        if (w.pos[0].y > 474.0f && w.alpha[0] != 0.0f) {
            w.alpha[0] = 0.0f;
            PlaySe(68);
            w.pos[1].x = w.pos[0].x;
            w.work_b[1] = 2.0f;
            PlaySe(80);
            w.alpha[1] = 255.0f;
        } else if (w.work_b[1] != 2.0f) {
            return 1;
        }
        // The eruption is hidden once its seventh cell is reached. StepEruption is still called
        // afterwards, but alpha stays 0.
        if (StepEruption(1)) w.alpha[1] = 0.0f;
        // The throw from vel[100] = -32, turning π/18 a call, lands on its 66th call, as traced at
        // ThrowTarget, unless the 120-call cap comes first.
        const bool landed = ThrowTarget(d, kPiF / 18.0f);
        StepScreenShake(&w.work_b[kSlotCircle], f);
        if (landed) w.frame = 255;
        return 1;
    }
    case 3:
        SettleTarget(d);
        w.alpha[0] = 0.0f;
        shake_offset = {0.0f, 0.0f};
        d.user->pose = 0;
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx253DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawSlotRotated(0, SkillGrSheetCell(kSheetOodama, 12), 18, w.angle[0], 0);
    const int eruption = TruncOpacity(w.alpha[1]);
    if (eruption > 0) {
        KitSetBlendMode(18, eruption);
        // The eruption is drawn twice as wide as its scale makes it tall.
        KitDrawImagePivotScaledF(w.pos[1].x, w.pos[1].y, 15.0f, 90.0f, 2.0 * w.scale[1], w.scale[1], 0.0,
                                 SkillGrSheetCell(kSheetFunka2, TruncOpacity(w.work_d[1])), 1, 0);
    }
    EndEffectDraw();
}

// ---- 254: earth javelins ----

void FxJavelinDrawFront254(int side) { FxJavelinDrawFront(side, Javelin254()); }
void SkillFx254Load() { QueueOwnImage(groundliberate, "groundliberate.png", {4, 4, 1, 70, 47}); }
void SkillFx254Unload() { DeleteOwnImage(groundliberate); }

// ---- 255: seven beams across the field ----

int SkillFx255Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    switch (w.phase) {
    case 0: {
        const Vec2 from = FrontOfUser(d);
        const float ty = d.T().y;
        // Laser cells for the beams, copied into work_b and drawn as cell work_b - 1.
        const float cells[8] = {2, 13, 8, 7, 4, 3, 12, 14};
        for (int k = 0; k < 7; ++k) {
            // Beams are 16 px apart, from ty - 56 to ty + 40. Each runs 960 px ahead at the same
            // height, so its angle is 0 or π, by dir.
            w.pos[k] = {from.x, ty - 56.0f + 16.0f * static_cast<float>(k)};
            w.pos[k + 7] = {w.pos[k].x + 960.0f * d.dir, w.pos[k].y};
            w.angle[k] = static_cast<float>(std::atan2(w.pos[k + 7].y - w.pos[k].y, w.pos[k + 7].x - w.pos[k].x));
            w.scale[k] = 0.0f;
        }
        for (int k = 0; k < 8; ++k) w.work_b[k] = cells[k];
        SetUpCircle({from.x, ty});
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        OpenCircleToFull(side, 3.0f * s, 32.0f * s);
        return 1;
    case 2: {
        const int f = ++w.frame;
        if (f < 90) {
            w.work_c[kSlotCircle] += 1.0f;
            if (f == 1) PlaySe(82);
            if (f == 10) d.target->pose = 2;
            for (int k = 0; k < 7; ++k) {
                // Half-widths grow 2 a call to 10 (reached at f 5) up to f 59. From f 80 they
                // shrink 1 a call, reaching 0 at f 89.
                if (f <= 59) w.scale[k] = std::min(w.scale[k] + 2.0f, 10.0f);
                if (f >= 80) w.scale[k] = FadeDown(w.scale[k], 1.0f);
            }
            return 1;
        }
        // At f 90, phase 3 runs in the same call, and its first step restores the user's pose.
        w.frame = 0;
        w.phase = 3;
        [[fallthrough]];
    }
    case 3:
        if (++w.frame == 1) d.user->pose = 0;
        w.work_c[kSlotCircle] += 1.0f;
        // From 32·s the circle closes in 11 calls at 3·s each (33·s ≥ 32·s).
        w.scale[kSlotCircle] -= 3.0f * s;
        if (w.scale[kSlotCircle] <= 0.0f) {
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

void SkillFx255DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kStanding, FxImage{kSheetMgc6, 4}, false);
    for (int k = 0; k < 7; ++k) {
        // The quad is offset ±scale at right angles to the beam, so scale is the half-width. For
        // angle 0, the corners lie scale px above and below each end.
        const double side_angle = w.angle[k] - kPiF / 2.0f;
        const float nx = static_cast<float>(w.scale[k] * std::cos(side_angle));
        const float ny = static_cast<float>(w.scale[k] * std::sin(side_angle));
        const Vec2 a = w.pos[k], b = w.pos[k + 7];
        KitDrawImageQuadF(a.x + nx, a.y + ny, b.x + nx, b.y + ny, b.x - nx, b.y - ny, a.x - nx, a.y - ny,
                          SkillGrSheetCell(kSheetLaser, TruncOpacity(w.work_b[k]) - 1), 1);
    }
    EndEffectDraw();
}

// ---- 256: stones circle the target and fly through it ----

int SkillFx256Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        for (int k = 0; k < 4; ++k) {
            // All four stones start on the target, 200 px out (work_c) and a quarter turn apart,
            // with the angles mirrored by dir.
            w.pos[k] = d.T();
            w.vel[k] = {0.0f, 0.0f};
            w.alpha[k] = 0.0f;
            w.scale[k] = 4.0f;
            w.work_c[k] = 200.0f;
            w.work_a[k] = static_cast<float>(k) * kPiF / 2.0f * d.dir;
            w.angle[k] = w.work_a[k] - kPiF / 2.0f;
        }
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        if (w.frame++ == 0) {
            d.user->pose = 1;
            PlaySe(89);
        }
        for (int k = 0; k < 4; ++k) {
            // The fade-in of 8 a call reaches 255 by call 32. The orbit advances 0.04π a call,
            // 2.4π over the 60 calls.
            w.alpha[k] = std::min(w.alpha[k] + 8.0f, 255.0f);
            w.work_a[k] += 0.04f * kPiF * d.dir;
        }
        PlaceOrbitingStones(d);
        if (w.frame == 60) {
            for (int k = 0; k < 4; ++k) w.alpha[k] = 255.0f;
            PlaySe(140);
            d.target->pose = 2;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2:
        if (w.frame >= 20) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        if (w.frame >= 10) {  // through the target to the far side
            // Calls 10 to 19 pull the radius in by 40 each, from 200 to -200. This carries each
            // stone through the target to the point opposite where it was.
            for (int k = 0; k < 4; ++k) w.work_c[k] -= 40.0f;
            PlaceOrbitingStones(d);
        }
        w.frame += 1;
        return 1;
    case 3:
        if (w.frame >= 30) {
            d.user->pose = 0;
            for (int k = 0; k < 4; ++k) w.alpha[k] = 0.0f;
            w.phase = 4;
            return 1;
        }
        // Thirty calls of 8 leave 15, which the end of the phase sets to 0.
        for (int k = 0; k < 4; ++k) w.alpha[k] -= 8.0f;
        PlaceOrbitingStones(d);
        w.frame += 1;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// ---- 257: three spikes under the target ----

int SkillFx257Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float st = d.st();
    switch (w.phase) {
    case 0: {
        const float tx = d.T().x;
        for (int k = 0; k < 3; ++k) {
            // Three spikes 16·st px apart, centred on the target's x on the ground, each with a
            // dust cloud (slot 100+k) at the same spot. They start at frames 0, 10 and 20.
            w.pos[k] = {tx + 16.0f * st * d.dir * static_cast<float>(k - 1), kGround};
            w.pos[100 + k] = w.pos[k];
            w.alpha[k] = 0.0f;
            w.work_b[k] = 10.0f * static_cast<float>(k);
            w.scale[k] = st / 2.0f;
            w.work_c[k] = w.work_d[k] = w.work_f[k] = 0.0f;
            w.alpha[100 + k] = 0.0f;
            w.scale[100 + k] = st / 4.0f;
        }
        SetUpCircle({tx, kGround});
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        StepCircleOpen(side, 16, 4.0f * st, 48.0f * st);
        return 1;
    case 2: {
        if (w.frame >= 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        SeOncePerCall se;
        const float f = static_cast<float>(w.frame);
        for (int k = 0; k < 3; ++k) {
            if (w.work_b[k] > f) continue;
            // Spikes not yet due are skipped. The exact-frame test gives each spike its sound and
            // full opacity once.
            if (w.work_b[k] == f) {
                w.alpha[k] = 255.0f;
                se.Play(112);
            }
            // Cells advance every 4 calls up to cell 2. Reaching cell 2 sets the target's pose
            // once per spike, with work_f as the flag.
            if (w.work_d[k] < 2.0f) StepCellTick(&w.work_c[k], &w.work_d[k], 4, 2, false);
            if (w.work_d[k] == 2.0f && w.work_f[k] == 0.0f) {
                d.target->pose = 2;
                w.work_f[k] = 1.0f;
            }
            w.alpha[100 + k] = std::min(w.alpha[100 + k] + kFade16, 255.0f);
            w.scale[100 + k] += 0.005f;
        }
        w.frame += 1;
        return 1;
    }
    case 3:
        w.work_c[kSlotCircle] += 1.0f;
        for (int k = 100; k < 103; ++k) w.scale[k] += 0.01f;
        if (w.frame >= 30 && w.frame <= 59)
            for (int k : {0, 1, 2, 100, 101, 102}) w.alpha[k] -= 8.5f;
        if (w.frame >= 60) {
            // From frame 60 the circle closes at 4·st a call, 12 calls from 48·st.
            w.scale[kSlotCircle] -= 4.0f * st;
            if (w.scale[kSlotCircle] <= 0.0f) {
                w.scale[kSlotCircle] = 0.0f;
                d.user->pose = 0;
                for (int k : {0, 1, 2, 100, 101, 102}) w.alpha[k] = 0.0f;
                w.frame = 0;
                w.phase = 4;
                return 1;
            }
        }
        w.frame += 1;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx257DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    for (int k = 0; k < 3; ++k) {
        const int spike = TruncOpacity(w.alpha[k]);
        if (spike > 0) {
            KitSetBlendMode(17, spike);
            // The spikes are mirrored when side is 1.
            KitDrawImagePivotF(w.pos[k].x, w.pos[k].y, 24.0f, 64.0f, w.scale[k], 0.0,
                               SkillGrSheetCell(kSheetTotsueigan, TruncOpacity(w.work_d[k])), 1, side == 1 ? 1 : 0);
        }
        const int dust = TruncOpacity(w.alpha[100 + k]);
        if (dust > 0) {
            KitSetBlendMode(17, dust);
            KitDrawImagePivotF(w.pos[100 + k].x, w.pos[100 + k].y, 49.0f, 18.0f, w.scale[100 + k], 0.0,
                               SkillGrSheetCell(kSheetTutikemuri, 0), 1, 0);
        }
    }
    EndEffectDraw();
}

// ---- 258: brown field and a V of grains ----

int SkillFx258Update(int side) {
    SkillGrWork& w = skill_gr_work;
    // Only phase 0 is set up here. Every later phase is the shared volley with 7 grains, sound 71,
    // 90 calls and the tint.
    if (w.phase != 0) return ThrownRockVolleyStages(side, 7, 71, 90, true);
    const EffectDolls d(side);
    const Vec2 from = FrontOfUser(d);
    const float ty = d.T().y;
    const float starts[7] = {6, 4, 2, 0, 2, 4, 6};  // the middle grain first, then pairs outward
    for (int k = 0; k < 7; ++k) {
        w.pos[k] = {from.x, ty - 48.0f + 24.0f * static_cast<float>(k)};
        w.vel[k] = {24.0f * d.dir, 0.0f};
        w.angle[k] = kPiF / 2.0f * d.dir;
        w.scale[k] = 4.0f;
        w.alpha[k] = w.work_c[k] = w.work_d[k] = 0.0f;
        w.work_b[k] = starts[k];
    }
    SetUpCircle({from.x, ty});
    w.alpha[kSlotTint] = 0.0f;
    w.frame = 0;
    w.phase = 1;
    return 1;
}

// ---- 259 and 261: stones from a standing circle ----

int SkillFx259Update(int side) {
    SkillGrWork& w = skill_gr_work;
    // Later phases are the shared volley with three stones, sound 92, 90 calls and no tint.
    if (w.phase != 0) return ThrownRockVolleyStages(side, 3, 92, 90, false);
    const EffectDolls d(side);
    const Vec2 from = FrontOfUser(d);
    const float ty = d.T().y;
    for (int k = 0; k < 3; ++k) SetUpStone(k, from, d.dir);
    // The stones leave at the target's height, 64 px below it and 64 px above it, at frames 0, 10
    // and 20.
    w.pos[0].y = ty;
    w.pos[1].y = ty + 64.0f;
    w.pos[2].y = ty - 64.0f;
    SetUpCircle({from.x, ty});
    w.frame = 0;
    w.phase = 1;
    return 1;
}

void SkillFx259DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kStanding, FxImage{kSheetMgc6, 4}, false);
    for (int k = 0; k < 3; ++k)
        DrawSlotRotated(k, SkillGrSheetCell(kSheetIshi, TruncOpacity(w.work_f[k])), 17, w.angle[k], side == 1 ? 1 : 0);
    EndEffectDraw();
}

int SkillFx261Update(int side) {
    SkillGrWork& w = skill_gr_work;
    // The shared volley with a single stone, sound 92 and 90 calls.
    if (w.phase != 0) return ThrownRockVolleyStages(side, 1, 92, 90, false);
    const EffectDolls d(side);
    const Vec2 from = FrontOfUser(d);
    const float ty = d.T().y;
    SetUpStone(0, {from.x, ty}, d.dir);
    SetUpCircle({from.x, ty});
    w.frame = 0;
    w.phase = 1;
    return 1;
}

// ---- 260: pebbles spiral up around the target ----

int SkillFx260Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float st = d.st();
    switch (w.phase) {
    case 0: {
        const float tx = d.T().x;
        // Pebbles start on the left of the orbit (angle π) for side 0 and on the right (0)
        // otherwise. The orbit is an ellipse of 32·st by 8·st around (tx, 426).
        const float start = side == 0 ? kPiF : 0.0f;
        for (int k = 0; k < 16; ++k) {
            w.work_a[k] = start;
            w.pos[k] = {static_cast<float>(tx + 32.0f * st * std::cos(start)),
                        static_cast<float>(426.0f + 8.0f * st * std::sin(start))};
            // aux holds each pebble's orbit centre, which rises st/2 a call.
            w.aux[k] = w.pos[k];
            w.vel[k] = {0.0f, -st / 2.0f};
            w.angle[k] = 0.0f;
            w.scale[k] = 3.0f;
            w.work_b[k] = w.alpha[k] = w.work_c[k] = 0.0f;
            // Pebble k joins at frame 10k of phase 2.
            w.work_e[k] = 10.0f * static_cast<float>(k);
        }
        SetUpCircle({tx, kGround});
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        StepCircleOpen(side, 16, 4.0f * st, 48.0f * st);
        // The phase turns 2 inside StepCircleOpen once the circle is open, so sound 112 and the
        // target's pose come once, on that call.
        if (w.phase == 2) {
            PlaySe(112);
            d.target->pose = 2;
        }
        return 1;
    case 2: {
        if (w.frame >= 120) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        const float f = static_cast<float>(w.frame);
        const float tx = d.T().x;
        for (int k = 0; k < 16; ++k) {
            if (w.work_e[k] > f) continue;
            w.alpha[k] = std::min(w.alpha[k] + kFade16, 255.0f);
            // The centre follows the target's current x. The orbit turns π/20 a call by dir, a
            // full turn in 40 calls, and StepEllipseOrbit also writes work_b, which decides the
            // pebble's layer.
            w.aux[k] = {tx, w.aux[k].y + w.vel[k].y};
            StepEllipseOrbit(&w.pos[k], w.aux[k], 32.0f * st, 8.0f * st, &w.work_a[k], &w.work_b[k], d.dir * kPiF / 20.0f);
        }
        w.frame += 1;
        return 1;
    }
    case 3:
        if (w.frame >= 16) {
            d.user->pose = 0;
            w.alpha[kSlotCircle] = 0.0f;
            for (int k = 0; k < 16; ++k) w.alpha[k] = 0.0f;
            w.frame = 0;
            w.phase = 4;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        w.scale[kSlotCircle] = FadeDown(w.scale[kSlotCircle], 4.0f * st);
        // Sixteen calls of 255/16 take a full pebble to 0.
        for (int k = 0; k < 16; ++k) w.alpha[k] = FadeDown(w.alpha[k], kFade16);
        w.frame += 1;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx260DrawBack(int side) {
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kLying, FxImage{kSheetMgc5, 4}, false);
    // Pebbles with work_b 1 are drawn in the back layer, after the lying circle.
    // SkillFx260DrawFront draws those with work_b 0.
    DrawSpriteRow(side, Pebbles260(FxGate::kWorkBIs1));
    EndEffectDraw();
}

void SkillFx260DrawFront(int side) { FxSpriteRow(side, Pebbles260(FxGate::kWorkBIs0)); }

// ---- 262: boulders rain onto the target, each with its eruption ----

int SkillFx262Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const float tx = d.T().x;
        const float st = d.st();
        for (int k = 0; k < 8; ++k) {
            // Boulders start 128 px above the top, at the target's x plus st·(KitRandom(30) - 15).
            // They fall 16 a call, upside down (angle π).
            w.pos[k] = {tx + st * static_cast<float>(KitRandom(30) - 15), -128.0f};
            w.vel[k] = {0.0f, 16.0f};
            w.angle[k] = kPiF;
            w.alpha[k] = 0.0f;
            w.scale[k] = 4.0f;
            // Start frames 0, 10, ..., 70.
            w.work_b[k] = 10.0f * static_cast<float>(k);
            w.work_c[k] = 0.0f;
            // One eruption slot per boulder, on the ground with scale 8; its x is set at landing.
            w.pos[100 + k] = {0.0f, kGround};
            w.alpha[100 + k] = 0.0f;
            w.scale[100 + k] = 8.0f;
            w.work_b[100 + k] = w.work_c[100 + k] = w.work_d[100 + k] = 0.0f;
        }
        // work_e[0] counts finished eruptions; all 8 done ends phase 2 early.
        w.work_e[0] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        return StepStartActing(d);
    case 2: {
        if (w.frame >= 120) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        const float f = static_cast<float>(w.frame);
        for (int k = 0; k < 8; ++k) {
            if (w.work_b[k] > f) continue;
            if (w.work_b[k] == f) {
                w.alpha[k] = 255.0f;
                se.Play(113);
            }
            if (w.work_c[k] == 0.0f) StepSlot(k);
            // A boulder lands once it passes kGround less its scale (486 for scale 4). work_c
            // keeps this to one landing, which hides the boulder and asks for its eruption.
            if (w.pos[k].y > kGround - w.scale[k] && w.work_c[k] == 0.0f) {
                w.work_c[k] = 1.0f;
                d.target->pose = 2;
                w.work_b[100 + k] = 1.0f;
                w.alpha[k] = 0.0f;
                w.pos[100 + k].x = w.pos[k].x;
            }
        }
        for (int k = 100; k < 108; ++k) {
            // Eruption state in work_b: 1 asked for, 2 running. The step from 1 to 2 gives sound
            // 80 and full opacity once.
            if (w.work_b[k] == 1.0f) {
                w.work_b[k] = 2.0f;
                se.Play(80);
                w.alpha[k] = 255.0f;
            }
            // StepEruption runs only for running eruptions. The alpha test counts each finished
            // eruption once, since its alpha is then set to 0.
            if (w.work_b[k] == 2.0f && StepEruption(k) && w.alpha[k] > 0.0f) {
                w.work_e[0] += 1.0f;
                w.alpha[k] = 0.0f;
            }
        }
        // With all 8 counted, frame 255 passes the 120 cap, and phase 3 comes on the next call.
        if (w.work_e[0] >= 8.0f) w.frame = 255;
        w.frame += 1;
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

void SkillFx262DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    for (int k = 0; k < 8; ++k) {
        DrawSlotRotated(k, SkillGrSheetCell(kSheetOodama, 4), 18, w.angle[k], 0);
        const int eruption = TruncOpacity(w.alpha[100 + k]);
        if (eruption > 0) {
            KitSetBlendMode(18, eruption);
            KitDrawImagePivotF(w.pos[100 + k].x, w.pos[100 + k].y, 15.0f, 80.0f, w.scale[100 + k], 0.0,
                               SkillGrSheetCell(kSheetFunka2, TruncOpacity(w.work_d[100 + k])), 1, 0);
        }
    }
    EndEffectDraw();
}

// ---- registration ----

namespace {
// Each row gives the skill number, its update, back draw, front draw, load and unload, with
// nullptr where a skill has none.
constexpr SkillGrRow kRows[] = {
    {251, SkillFx251Update, SkillFx251DrawBack, SkillFx251DrawFront, SkillFx251Load, SkillFx251Unload},
    {252, SkillFx252Update, SkillFx252DrawBack, SkillFx252DrawFront, nullptr, nullptr},
    {253, SkillFx253Update, nullptr, SkillFx253DrawFront, nullptr, nullptr},
    {254, SkillFx254Update, nullptr, FxJavelinDrawFront254, SkillFx254Load, SkillFx254Unload},
    {255, SkillFx255Update, nullptr, SkillFx255DrawFront, nullptr, nullptr},
    {256, SkillFx256Update, nullptr, FxSpriteListDrawFront256, nullptr, nullptr},
    {257, SkillFx257Update, SkillFx257DrawBack, SkillFx257DrawFront, nullptr, nullptr},
    {258, SkillFx258Update, FxScreenTintDrawBack258, SkillFx258DrawFront, nullptr, nullptr},
    {259, SkillFx259Update, nullptr, SkillFx259DrawFront, nullptr, nullptr},
    {260, SkillFx260Update, SkillFx260DrawBack, SkillFx260DrawFront, nullptr, nullptr},
    {261, SkillFx261Update, nullptr, SkillFx261DrawFront, nullptr, nullptr},
    {262, SkillFx262Update, nullptr, SkillFx262DrawFront, nullptr, nullptr},
};
}  // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const SkillGrRow> EarthEffects251To262() { return kRows; }

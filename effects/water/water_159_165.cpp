// The water effects 159-165 (see water_159_165.h).
#include "effects/water/water_159_165.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_shared_updates.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/fire/fire_patterns.h"
#include "effects/water/water_151_158.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

// Splash slots start at 100 so that the splashes of 160 sit clear of its drops in slots 0-3;
// splash i is slot 100 + i.
constexpr int kSplash = 100;  // 160's splashes, 100 + i
// Shard slots are 0-255, so the ice block kept in slot 500 never collides with a shard.
constexpr int kShards = 256;

// Image handles filled by QueueOwnImage in each Load function and released by DeleteOwnImage in
// the matching Unload.
int water_canon[1];
int aqua_breath[1];
int hyougoku[6];

// 161's two backdrop copies drift sideways together.
void DriftBreathBackdrop() {
    SkillGrWork& w = skill_gr_work;
    // Both copies move by the velocity of the first slot, so the 1080 px gap set up in case 0 of
    // 161 holds while they drift.
    w.pos[kSlotTint].x += w.vel[kSlotTint].x;
    w.pos[kSlotTint + 1].x += w.vel[kSlotTint].x;
}

// 256 shards in 32 columns of 8, 16 px apart, falling 16 a call at 67.5 degrees the way the user faces;
// the columns start on frames 1-57 and 65-121 in turn. The block (slot 500) waits on the target.
void SetUpIceShards(const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    const Vec2 t = d.T();
    // With dir 1 the heading is pi/2 - pi/8 = 3pi/8 (67.5 degrees), giving a velocity of about
    // (6.1, 14.8) a call; with dir -1 it is 5pi/8, which mirrors the x component.
    const float heading = static_cast<float>(kPi / 2 - d.dir * kPi / 8);
    for (int j = 0; j < kShards; ++j) {
        // The column is j / 8, so the 32 columns lie 0-496 px from a left edge at t.x - 448 when
        // dir is 1 and t.x - 64 when dir is -1; every shard starts 32 px above the top.
        w.pos[j] = {t.x - (256.0f + 192.0f * d.dir) + 16.0f * static_cast<float>(j / 8), -32.0f};
        w.work_a[j] = heading;
        w.vel[j] = {16.0f * std::cos(heading), 16.0f * std::sin(heading)};
        // Turning the sprite by pi/2 past the heading lines it up with its direction of travel.
        w.angle[j] = static_cast<float>(kPi / 2 + heading);
        w.scale[j] = 2.0f;
        w.alpha[j] = 0.0f;
        // The start call is 8 * (j % 16) + 1. For example, j = 10 is in column 1 and starts on
        // call 81, while j = 2 is in column 0 and starts on call 17; the last shards start on call
        // 121.
        w.work_b[j] = static_cast<float>(8 * (j % 16) + 1);
    }
    // The block starts invisible at scale 0 with its counters cleared, because StepIceBlock grows
    // it from scale 0 and ages it from zero.
    w.pos[500] = t;
    w.scale[500] = w.alpha[500] = 0.0f;
    w.work_b[500] = w.work_c[500] = w.work_d[500] = w.work_e[500] = w.work_f[500] = 0.0f;
}

// Phase-2 call f of the shards: started ones fall, showing on their start call; a shown one that
// touches the target strikes it.
void StepIceShards(int f, const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    // The falling sound plays once, on the first call of phase 2.
    if (f == 1) PlaySe(103);
    for (int j = 0; j < kShards; ++j) {
        const int start = static_cast<int>(w.work_b[j]);
        // A shard moves from its start call onward; until that call its alpha stays 0, so it is
        // neither drawn nor able to strike.
        if (start <= f) {
            StepSlot(j);
            if (start == f) w.alpha[j] = 255.0f;
        }
        // This test runs on every call, so a visible shard that stays near the target sets its
        // pose again on each call rather than once.
        if (w.alpha[j] != 0.0f && IsNearDoll(*d.target, w.pos[j].x, w.pos[j].y, 0.0)) d.target->pose = 2;
    }
}

}  // namespace

// Exposes the six hyougoku handles so that other code can draw the pillar cells.
const int* HyougokuCells() { return hyougoku; }

// ---- 160 ----

int SkillFx160Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 t = d.T();
        for (int i = 0; i < 4; ++i) {
            // The four drops get a random x around the target, scaled by st, and start 128 px
            // above the screen, falling 16 a call.
            w.pos[i] = {t.x + static_cast<float>(KitRandom(30) - 15) * d.st(), -128.0f};
            w.vel[i] = {0.0f, 16.0f};
            w.angle[i] = static_cast<float>(kPi);
            w.alpha[i] = 0.0f;
            w.scale[i] = 2.0f;
            // The drops start on calls 0, 10, 20 and 30 of phase 2; work_c marks a drop as landed,
            // and work_d/work_f drive its cell.
            w.work_b[i] = static_cast<float>(10 * i);
            w.work_c[i] = w.work_d[i] = w.work_f[i] = 0.0f;
            const int s = kSplash + i;
            w.pos[s] = {0.0f, 570.0f};
            w.alpha[s] = 0.0f;
            w.scale[s] = 8.0f;
            // Splash work_b is a small state: 0 means waiting, 1 means just triggered by a
            // landing, and 2 means playing.
            w.work_b[s] = w.work_c[s] = w.work_d[s] = 0.0f;
        }
        // Counts the splashes that have finished; phase 2 ends early once it reaches 4.
        w.work_e[0] = 0.0f;
        // The eight backdrop copies are stacked 880 px apart going up, so scrolling them down
        // shows one after another.
        for (int k = 0; k < 8; ++k) w.pos[kSlotTint + k] = {480.0f, 278.0f - 880.0f * k};
        // Only the first copy's velocity, scale and alpha are set; the shared scroll, pour and
        // drain helpers read them for all eight.
        w.vel[kSlotTint].y = 16.0f;
        w.scale[kSlotTint] = 4.0f;
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:  // the backdrop pours in
        PourBackdropIn(8, d);
        return 1;
    case 2: {  // four drops fall and burst into tall splashes where they land
        // Phase 2 lasts at most 120 calls; the check at the bottom can cut it short by pushing the
        // frame past 120.
        if (w.frame >= 120) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        ScrollBackdropCopies(8);
        // One SeOncePerCall serves all four drops and splashes in this call.
        SeOncePerCall se;
        const float f = static_cast<float>(w.frame);
        for (int i = 0; i < 4; ++i) {
            const int s = kSplash + i;
            if (f >= w.work_b[i]) {
                if (w.frame == static_cast<int>(w.work_b[i])) {
                    w.alpha[i] = 255.0f;
                    se.Play(89);
                }
                StepCellTick(&w.work_d[i], &w.work_f[i], 4, 3, true);
                // Until a drop lands it falls; afterwards it fades by 255/16 a call, so it is gone
                // 16 calls after landing.
                if (w.work_c[i] == 0.0f) {
                    w.pos[i].y += w.vel[i].y;
                } else {
                    w.alpha[i] = std::max(w.alpha[i] - 15.9375f, 0.0f);
                }
                // The landing line is 490 - 28 * scale = 434 at scale 2. A drop starting at -128
                // crosses it on its 36th move, since -128 + 16 * 36 = 448. The work_c test makes
                // the landing fire only once.
                if (w.pos[i].y > 490.0f - 28.0f * w.scale[i] && w.work_c[i] == 0.0f) {
                    w.work_c[i] = 1.0f;
                    // A splash is armed at the drop's x, and the block below starts it in this
                    // same pass of the loop.
                    w.work_b[s] = 1.0f;
                    w.pos[s].x = w.pos[i].x;
                    se.Play(68);
                    d.target->pose = 2;
                }
            }
            if (w.work_b[s] == 1.0f) {
                w.work_b[s] = 2.0f;
                se.Play(98);
                w.alpha[s] = 255.0f;
            }
            if (w.work_b[s] == 2.0f) {
                StepCellTick(&w.work_c[s], &w.work_d[s], 4, 7, false);
                // Clearing the alpha when the splash reaches cell 7 keeps each splash from being
                // counted more than once.
                if (w.work_d[s] >= 7.0f && w.alpha[s] > 0.0f) {
                    w.work_e[0] += 1.0f;
                    w.alpha[s] = 0.0f;
                }
            }
        }
        // Once all four splashes are done, the frame is pushed to 255, so the next call passes the
        // 120 check and starts draining.
        if (w.work_e[0] >= 4.0f) w.frame = 255;
        w.frame += 1;
        return 1;
    }
    case 3:
        DrainBackdrop(8, d);
        return 1;
    case 4:
        // Returning 0 ends the effect; every other phase returns 1 to keep it running.
        return 0;
    default:
        return 1;
    }
}

void SkillFx160DrawBack(int side) { FxBackdropCopies(side, FxImage{0, 0, water_canon, 1}, 8, 17, false); }

void SkillFx160DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    for (int i = 0; i < 4; ++i) {
        // The drops use hadoudan2 cells 6 onward, offset by the animated work_f, and are turned by
        // their angle of pi.
        DrawSlotRotated(i, SkillGrSheetCell(kSheetHadoudan2, 6 + static_cast<int>(w.work_f[i])), 18, w.angle[i], 0);
        const int s = kSplash + i;
        const int opacity = TruncOpacity(w.alpha[s]);
        // A splash whose truncated opacity is below 1, whether waiting or finished, is skipped
        // without drawing.
        if (opacity < 1) continue;
        KitSetBlendMode(18, opacity);
        KitDrawImagePivotScaledF(w.pos[s].x, w.pos[s].y, 15.0f, 90.0f, w.scale[s], w.scale[s], 0.0,
                                 SkillGrSheetCell(kSheetFunka3, static_cast<int>(w.work_d[s])), 1, 0);
    }
    EndEffectDraw();
}

void SkillFx160Load() { QueueOwnImage(water_canon, "waterCanon.png", {0, 0, 0, 0, 0}); }
void SkillFx160Unload() { DeleteOwnImage(water_canon); }

// ---- 161 ----

int SkillFx161Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 u = d.U(), t = d.T();
        for (int r = 0; r < 24; ++r)
            for (int h = 0; h < 2; ++h) {
                // Bubble k belongs to pair r = k / 2, and h picks the upper (-16 * st) or lower
                // (+16 * st) row around the target's y. For example, k = 5 is in the lower row and
                // starts on call 8.
                const int k = 2 * r + h;
                w.pos[k] = {u.x + 32.0f * d.su() * d.dir, t.y - 16.0f * d.st() + 32.0f * d.st() * h};
                // Each bubble moves 46 px a call toward the side the user faces.
                w.vel[k] = {46.0f * d.dir, 0.0f};
                w.angle[k] = static_cast<float>(d.dir * kPi / 2);
                w.scale[k] = 2.0f;
                w.alpha[k] = 0.0f;
                // Pairs start every 4 calls, on calls 0 to 92 of phase 2.
                w.work_b[k] = static_cast<float>(4 * r);
                w.work_c[k] = w.work_d[k] = w.work_f[k] = 0.0f;
            }
        PlaceFrontCircle(d);
        w.pos[kSlotTint] = {480.0f, 278.0f};
        w.vel[kSlotTint] = {4.0f * d.dir, 0.0f};
        w.scale[kSlotTint] = 4.0f;
        w.alpha[kSlotTint] = 0.0f;
        // The second copy sits 1080 px behind the first, against the drift, and both then move by
        // 4 * dir a call.
        w.pos[kSlotTint + 1] = {480.0f - 1080.0f * d.dir, 278.0f};
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:  // the circle opens as the backdrop comes up
        // The user's pose changes only on the first call of phase 1.
        if (w.frame++ == 0) d.user->pose = 1;
        // The circle grows by 3 * su a call up to 32 * su, which takes about 11 calls.
        w.scale[kSlotCircle] = std::min(w.scale[kSlotCircle] + 3.0f * d.su(), 32.0f * d.su());
        w.work_c[kSlotCircle] += 1.0f;
        DriftBreathBackdrop();
        // The backdrop comes up by 255/32 a call, reaching full in 32 calls; phase 2 begins only
        // when it does.
        w.alpha[kSlotTint] += 7.96875f;
        if (w.alpha[kSlotTint] >= 255.0f) {
            w.alpha[kSlotTint] = 255.0f;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2: {  // two rows of bubbles stream out, a pair every 4 calls
        // The bubbles run for frames 0 to 119, 120 calls in all.
        if (w.frame > 119) {
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        DriftBreathBackdrop();
        SeOncePerCall se;
        for (int k = 0; k < 48; ++k) {
            // Bubbles not yet started are neither moved nor animated.
            if (w.frame < static_cast<int>(w.work_b[k])) continue;
            if (w.frame == static_cast<int>(w.work_b[k])) {
                w.alpha[k] = 255.0f;
                se.Play(92);
            }
            StepSlot(k);
            StepCellTick(&w.work_d[k], &w.work_f[k], 4, 3, true);
        }
        for (int k = 0; k < 48; ++k) HitOnce(k, &w.work_c[k], d, se);  // waiting bubbles too, where they wait
        w.frame += 1;
        return 1;
    }
    case 3:
        w.work_c[kSlotCircle] += 1.0f;
        // Phase 3 closes the circle and fades the backdrop at once; phase 4 starts only when both
        // have reached zero.
        w.scale[kSlotCircle] = std::max(w.scale[kSlotCircle] - 3.0f * d.su(), 0.0f);
        DriftBreathBackdrop();
        w.alpha[kSlotTint] = std::max(w.alpha[kSlotTint] - 7.96875f, 0.0f);
        if (w.scale[kSlotCircle] <= 0.0f && w.alpha[kSlotTint] <= 0.0f) {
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

// Two copies of aquaBreath are drawn, matching the two slots that DriftBreathBackdrop moves.
void SkillFx161DrawBack(int side) { FxBackdropCopies(side, FxImage{0, 0, aqua_breath, 1}, 2, 17, true); }

void SkillFx161DrawFront(int side) {
    // The circle (mgc6 cell 2) is drawn with the 48 bubbles as hadoudan1 cells 6 onward, offset by
    // each bubble's work_f.
    FxCircleUnderRow(side, {kSheetMgc6, 2},
                     {{kSheetHadoudan1, 6}, 48, FxTest::kAlpha, FxGate::kNone, true, true, 18, FxCellOffset::kWorkF});
}

void SkillFx161Load() { QueueOwnImage(aqua_breath, "aquaBreath.png", {0, 0, 0, 0, 0}); }
void SkillFx161Unload() { DeleteOwnImage(aqua_breath); }

// ---- 162 ----

int SkillFx162Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    // Setup falls through, so the first call of phase 1 happens in the same call as setup.
    case 0:
        SetUpIceShards(d);
        w.frame = 0;
        w.phase = 1;
        [[fallthrough]];
    case 1:
        if (++w.frame == 1) d.user->pose = 1;
        // The wind-up lasts 16 calls before the shards begin to fall.
        if (w.frame >= 16) {
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2: {  // the shards rain down; later an ice block forms on the target, cracks and fades
        // f runs from 1, which keeps it in step with the shards' start calls (1-121) in
        // StepIceShards.
        const int f = ++w.frame;
        if (f >= 280) {  // the effect ends in this very call
            d.user->pose = 0;
            for (int j = 0; j <= 8; ++j) w.alpha[j] = 0.0f;
            w.phase = 4;
            return 0;
        }
        StepIceShards(f, d);
        if (f >= 80) {
            // The block appears on call 80 whether or not any shard has struck yet.
            if (f == 80) {
                w.alpha[500] = 255.0f;
                PlaySe(104);
            }
            // When the block has faded out, the frame is pushed to 1024, so the next call passes
            // the 280 check and the effect ends.
            if (StepIceBlock(d)) w.frame = 1024;
        }
        return 1;
    }
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx162DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // Every shard is drawn as hisigata cell 2, turned to its heading; shards whose alpha is 0 fade
    // from view.
    for (int j = 0; j < kShards; ++j) DrawSlotRotated(j, SkillGrSheetCell(kSheetHisigata, 2), 18, w.angle[j], 0);
    DrawIceBlock();
    EndEffectDraw();
}

// ---- 163 ----

int SkillFx163Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        // 163 shares the shard rain of 162, without the ice block, under a white glow.
        SetUpIceShards(d);
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        [[fallthrough]];
    case 1:  // a white glow comes up
        if (++w.frame == 1) d.user->pose = 1;
        // The glow rises by 4 a call to 64, which takes 16 calls.
        w.alpha[kSlotTint] += 4.0f;
        if (w.alpha[kSlotTint] >= 64.0f) {
            w.alpha[kSlotTint] = 64.0f;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2: {  // the shards rain down through it
        const int f = ++w.frame;
        // The rain lasts 179 calls; the last shards start on call 121 and fall through the rest.
        if (f >= 180) {
            w.phase = 3;
            return 1;
        }
        StepIceShards(f, d);
        return 1;
    }
    case 3:
        // The glow falls by 4 a call, so it takes 16 calls from 64 to 0.
        w.alpha[kSlotTint] -= 4.0f;
        if (w.alpha[kSlotTint] <= 0.0f) {
            for (int j = 0; j <= 8; ++j) w.alpha[j] = 0.0f;
            d.user->pose = 0;
            w.alpha[kSlotTint] = 0.0f;
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// ---- 164 ----

int SkillFx164Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 t = d.T();
        // The outer pillars stand 8 * st on either side of the target, in an order set by dir, and
        // the centre pillar stands under the target.
        const float xs[3] = {t.x - 8.0f * d.st() * d.dir, t.x + 8.0f * d.st() * d.dir, t.x};
        // The pillars start on calls 0, 20 and 30 of phase 2.
        const float starts[3] = {0.0f, 20.0f, 30.0f};
        for (int i = 0; i < 3; ++i) {
            w.pos[i] = {xs[i], 427.0f};
            w.angle[i] = 0.0f;
            w.scale[i] = 4.0f;
            w.alpha[i] = 0.0f;
            w.work_b[i] = starts[i];
            w.work_c[i] = w.work_d[i] = w.work_f[i] = 0.0f;
        }
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    // Phase 1 only resets the frame, which adds a one-call pause before the pillars begin.
    case 1:
        w.frame = 0;
        w.phase = 2;
        return 1;
    case 2: {  // three pillars of ice grow under the target; each strikes once grown
        if (w.frame >= 60) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        for (int i = 0; i < 3; ++i) {
            const int start = static_cast<int>(w.work_b[i]);
            if (w.frame < start) continue;
            if (w.frame == start) {
                w.alpha[i] = 255.0f;
                se.Play(104);
            }
            // A pillar animates until its cell reaches 2; work_f then goes to 1 and, just below,
            // to 2 in the same call, so each pillar strikes once.
            if (w.work_d[i] < 2.0f) {
                StepCellTick(&w.work_c[i], &w.work_d[i], 4, 2, false);
            } else if (w.work_f[i] == 0.0f) {
                w.work_f[i] = 1.0f;
            }
            if (w.work_f[i] == 1.0f) {
                w.work_f[i] = 2.0f;
                se.Play(68);
                d.target->pose = 2;
            }
        }
        w.frame += 1;
        return 1;
    }
    case 3:
        if (w.frame >= 16) {
            w.phase = 4;
            d.user->pose = 0;
            return 1;
        }
        // 255 minus 15.9375 a call reaches 0 after 16 calls, matching the 16-call length of phase
        // 3.
        for (int i = 0; i < 3; ++i) w.alpha[i] = std::max(w.alpha[i] - 15.9375f, 0.0f);
        w.frame += 1;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx164DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // Pillars 0 and 2 mirror together on side 1, and pillar 1 mirrors on side 0, so the outer pair
    // face opposite ways.
    const int flips[3] = {side == 1 ? 1 : 0, side == 0 ? 1 : 0, side == 1 ? 1 : 0};
    // The outer pillars use hyougoku cells 0 onward and the centre pillar uses cells 3 onward,
    // each offset by its grown cell work_d.
    const int rows[3] = {0, 0, 3};
    for (int i = 0; i < 3; ++i)
        DrawSlotRotated(i, FxImageHandle(FxImage{0, rows[i] + static_cast<int>(w.work_d[i]), hyougoku, 6}), 18,
                        w.angle[i], flips[i]);
    EndEffectDraw();
}

void SkillFx164Load() { QueueOwnImage(hyougoku, "hyougoku.png", {6, 3, 2, 38, 63}); }

// ---- 165 ----

int SkillFx165Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 t = d.T();
        // The puffs start at angle pi on side 0 and at angle 0 otherwise.
        const float start = side == 0 ? static_cast<float>(kPi) : 0.0f;  // the user's side of the target
        for (int i = 0; i < 8; ++i) {
            w.work_a[i] = start;
            w.pos[i] = {static_cast<float>(t.x + 32.0f * d.st() * std::cos(static_cast<double>(start))),
                        static_cast<float>(426.0f + 8.0f * d.st() * std::sin(static_cast<double>(start)))};
            // aux holds the centre of each puff's ellipse, which rises by st/2 a call while the
            // puff circles it.
            w.aux[i] = w.pos[i];
            w.vel[i] = {0.0f, -d.st() / 2.0f};
            w.angle[i] = 0.0f;
            w.scale[i] = 4.0f;
            w.work_b[i] = w.alpha[i] = w.work_c[i] = 0.0f;
            // The puffs start on calls 0, 10, ..., 70 of phase 2.
            w.work_e[i] = static_cast<float>(10 * i);
        }
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:  // a white glow comes up
        if (w.frame++ == 0) d.user->pose = 1;
        w.alpha[kSlotTint] += 4.0f;
        // At full glow the hit lands at once: the sound plays and the target reacts before any
        // puff has appeared.
        if (w.alpha[kSlotTint] >= 64.0f) {
            w.alpha[kSlotTint] = 64.0f;
            PlaySe(39);
            d.target->pose = 2;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2:  // the puffs spiral up around the target, one every 10 calls
        if (w.frame >= 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        for (int i = 0; i < 8; ++i) {
            // Puffs not yet started keep alpha 0 and their start position.
            if (w.work_e[i] > static_cast<float>(w.frame)) continue;
            w.alpha[i] = std::min(w.alpha[i] + 15.9375f, 255.0f);
            // The ellipse centre follows the target's current x on each call; the orbit step of
            // pi/20 a call makes one full turn every 40 calls.
            w.aux[i].x = d.T().x;
            w.aux[i].y += w.vel[i].y;
            StepEllipseOrbit(&w.pos[i], w.aux[i], 32.0f * d.st(), 8.0f * d.st(), &w.work_a[i], &w.work_b[i],
                             d.dir * kPi / 20);
        }
        w.frame += 1;
        return 1;
    case 3:
        // The fade lasts 16 calls: the glow drops 64 to 0 at 4 a call and the puffs drop 255 to 0
        // at 15.9375 a call, then both are cleared outright.
        if (w.frame >= 16) {
            d.user->pose = 0;
            w.alpha[kSlotTint] = 0.0f;
            for (int i = 0; i < 8; ++i) w.alpha[i] = 0.0f;
            w.phase = 4;
            return 1;
        }
        w.alpha[kSlotTint] = std::max(w.alpha[kSlotTint] - 4.0f, 0.0f);
        for (int i = 0; i < 8; ++i) w.alpha[i] = std::max(w.alpha[i] - 15.9375f, 0.0f);
        w.frame += 1;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx165DrawBack(int side) {
    BeginEffectDraw();
    KitSetBlendMode(18, 255);
    // A white full-screen tint at the glow's alpha is drawn first, so the puffs are drawn over it.
    DrawScreenTint(255, 255, 255, 18, skill_gr_work.alpha[kSlotTint]);
    DrawSpriteRow(side, {{kSheetKemuridan, 2}, 8, FxTest::kAlpha, FxGate::kWorkBIs1, false, false, 18, FxCellOffset::kNone});
    EndEffectDraw();
}

// ---- registration ----

namespace {
// Each row gives an effect number and its update, back draw, front draw, load and unload
// functions; nullptr marks a stage the effect does not have.
constexpr SkillGrRow kRows[] = {
    {159, SkillFx159Update, nullptr, SkillFx159DrawFront, nullptr, nullptr},
    {160, SkillFx160Update, SkillFx160DrawBack, SkillFx160DrawFront, SkillFx160Load, SkillFx160Unload},
    {161, SkillFx161Update, SkillFx161DrawBack, SkillFx161DrawFront, SkillFx161Load, SkillFx161Unload},
    {162, SkillFx162Update, nullptr, SkillFx162DrawFront, nullptr, nullptr},
    {163, SkillFx163Update, FxScreenTintDrawBack12, FxSpriteListDrawFront163, nullptr, nullptr},
    {164, SkillFx164Update, nullptr, SkillFx164DrawFront, SkillFx164Load, nullptr},
    {165, SkillFx165Update, SkillFx165DrawBack, SkillFx165DrawFront, nullptr, nullptr},
};
}  // namespace

// The span views a static array, so it stays valid for the whole run.
std::span<const SkillGrRow> WaterEffects159To165() { return kRows; }

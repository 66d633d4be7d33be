// The wind skills 371-376 (see wind_371_376.h): the needle and fan updates, the paired bolts over the
// bolt scheme, and the storm's and the backdrop's own images.
#include "effects/wind/wind_371_376.h"

#include <algorithm>
#include <cmath>

#include "effects/core/effect_dolls.h"
#include "effects/core/fx_placing.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_card_volley.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_shared_updates.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/wind/wind_351_357.h"
#include "effects/wind/wind_364_370.h"

namespace {

// Image handles for skills 373 and 376, filled by their Load functions and freed by their Unload
// functions.
int sayoarashi_handle[1] = {0};
int tachikaze_handle[1] = {0};


// The heading is in radians, with 0 along +x: from (0, 0) to (0, 10) it gives π/2.
double HeadingTo(Vec2 from, Vec2 to) { return std::atan2(to.y - from.y, to.x - from.x); }

}  // namespace

// ---- 371: needles ----

int SkillFx371Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    SeOncePerCall se;
    if (w.phase == 0) {
        const Vec2 at = PlaceFrontCircle(d);  // only times phases 1 and 3: it is not drawn
        // The needles launch at frames 1, 6 and 11, five calls apart.
        const float launch[3] = {1.0f, 6.0f, 11.0f};
        for (int i = 0; i < 3; ++i) {
            w.pos[i] = at;
            // Each needle flies 12 px a call straight at the target. Its drawn angle is the
            // heading plus a quarter turn.
            w.work_a[i] = static_cast<float>(HeadingTo(at, d.T()));
            w.vel[i] = VectorFromAngle(w.work_a[i], 12.0f);
            w.angle[i] = static_cast<float>(w.work_a[i] + kPi / 2);
            w.scale[i] = 4.0f;
            w.alpha[i] = 0.0f;
            w.work_b[i] = launch[i];
        }
        w.frame = 0;
        w.phase = 1;  // and the same call makes phase 1's first step
    } else if (w.phase == 2) {
        // The pre-increment gives steps for n from 1 to 59, each one counting a call on the
        // circle's work_c.
        const int n = ++w.frame;
        if (n < 60) {  // no early end
            w.work_c[kSlotCircle] += 1.0f;
            for (int i = 0; i < 3; ++i) {
                MoveFromLaunch(i, n, static_cast<int>(w.work_b[i]), 71, se);
                SpendOnHit(i, d, 0.0, se);
            }
            return 1;
        }
        w.phase = 3;  // and the same call makes phase 3's first step
    }
    // All phases other than set-up and flight are stepped by StepFrontCircleStages, including the
    // call on which phase 3 begins.
    return StepFrontCircleStages(side);
}

// ---- 372: scale bolts in pairs ----

int SkillFx372Update(int side) {
    // Six bolts, launched two at a time at 24 px a call, with offsets that alternate −32 and 32.
    FxWindBoltParams pairs{6, static_cast<float>(kPi / 2), 71, nullptr, {-32.0f, 32.0f, -32.0f, 32.0f, -32.0f, 32.0f}};
    pairs.hit_starts_next = false;
    pairs.speed = 24.0f;
    pairs.per_launch = 2;
    return FxWindBoltUpdate(side, pairs);
}

void SkillFx372DrawFront(int side) {
    const FxSpriteRowParams bolts{{kSheetUroko, 6}, 6, FxTest::kAlpha, FxGate::kNone, true, true, 18,
                                  FxCellOffset::kNone};
    // The magic circle is drawn under the row of six bolt sprites.
    FxCircleUnderRow(side, {kSheetMgc6, 6}, bolts);
}

// ---- 373: the storm carried to the target ----

void SkillFx373DrawFront(int side) {
    FxSpriteRow(side, {{0, 0, sayoarashi_handle, 1}, 1, FxTest::kAlpha, FxGate::kNone, true, true, 18,
                       FxCellOffset::kNone});
}
void SkillFx373Load() { QueueOwnImage(sayoarashi_handle, "sayoarashi.png", {0, 0, 0, 0, 0}); }
void SkillFx373Unload() { DeleteOwnImage(sayoarashi_handle); }

// ---- 374: a fan of three wind bolts ----

int SkillFx374Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    SeOncePerCall se;
    switch (w.phase) {
    case 0: {
        const Vec2 at = PlaceFrontCircle(d);
        for (int i = 0; i < 3; ++i) {
            w.pos[i] = at;
            w.work_d[i] = static_cast<float>(HeadingTo(at, d.T()));
            // The bolts fan out by (i−1)·π/20·dir around the heading to the target, that is −9°,
            // 0° and +9°. Each flies at 32 px a call.
            w.work_f[i] = static_cast<float>(w.work_d[i] + (i - 1) * (kPi / 20) * d.dir);
            w.vel[i] = VectorFromAngle(w.work_f[i], 32.0f);
            w.angle[i] = static_cast<float>(w.work_f[i] + kPi / 2);
            w.scale[i] = 4.0f;
            w.alpha[i] = 0.0f;
            // All three launch frames are 0, so the bolts leave together. work_c is each bolt's
            // hit flag.
            w.work_b[i] = w.work_c[i] = 0.0f;
        }
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 2: {
        if (w.frame >= 60) {
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        bool all_faded = true;
        for (int i = 0; i < 3; ++i) {
            // A bolt moves only once its launch frame has come and only until it hits.
            if (w.frame >= static_cast<int>(w.work_b[i])) {
                if (w.frame == static_cast<int>(w.work_b[i])) {
                    w.alpha[i] = 255.0f;
                    se.Play(79);
                }
                if (w.work_c[i] == 0.0f) {
                    w.pos[i].x += w.vel[i].x;
                    w.pos[i].y += w.vel[i].y;
                }
            }
            // The check on work_c lets each bolt hit only once, giving one sound and one hit pose
            // per bolt.
            if (IsNearDoll(*d.target, w.pos[i].x, w.pos[i].y, 0.0) && w.work_c[i] == 0.0f) {
                w.work_c[i] = 1.0f;
                se.Play(68);
                d.target->pose = 2;
            }
            // A bolt that has hit fades by 16 a call, reaching 0 in 16 calls from 255.
            if (w.work_c[i] == 1.0f) w.alpha[i] = std::max(w.alpha[i] - 16.0f, 0.0f);
            if (w.alpha[i] != 0.0f) all_faded = false;
        }
        w.frame += 1;
        // Once every bolt has faded, the frame jumps to 255, so the next call meets the 60-call
        // limit and moves to phase 3.
        if (all_faded) w.frame = 255;
        return 1;
    }
    default:
        return StepFrontCircleStages(side);  // opening, closing (hiding the bolts) and the end
    }
}

// ---- 376: the wind backdrop ----

// The copies stand at the user's centre height (read by the set-up call).
int SkillFx376Update(int side) { return FxSkyPassUpdate(side, 7, 48.0f, EffectDolls(side).U().y, 150); }

// Seven copies of the backdrop, matching the seven copies that SkillFx376Update scrolls.
void SkillFx376DrawBack(int side) { FxBackdropCopies(side, {0, 0, tachikaze_handle, 1}, 7, 17, true); }
void SkillFx376Load() { QueueOwnImage(tachikaze_handle, "tachikaze.png", {0, 0, 0, 0, 0}); }
void SkillFx376Unload() { DeleteOwnImage(tachikaze_handle); }

namespace {
// Skill 375 has no update of its own here; it reuses the card volley update 327.
constexpr SkillGrRow kRows[] = {
    {371, SkillFx371Update, nullptr, FxSpriteListDrawFront371, nullptr, nullptr},
    {372, SkillFx372Update, nullptr, SkillFx372DrawFront, nullptr, nullptr},
    {373, SkillFx373Update, nullptr, SkillFx373DrawFront, SkillFx373Load, SkillFx373Unload},
    {374, SkillFx374Update, nullptr, SkillFx374DrawFront, nullptr, nullptr},
    {375, FxCardVolleyUpdate327, nullptr, FxSpriteListDrawFront375, nullptr, nullptr},
    {376, SkillFx376Update, SkillFx376DrawBack, nullptr, SkillFx376Load, SkillFx376Unload},
};
}  // namespace

std::span<const SkillGrRow> WindEffects371To376() { return kRows; }

// The illusion skills 730-742 (see illusion_730_742.h): their updates, own images and layers.
#include "effects/illusion/illusion_730_742.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_card_volley.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_placing.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_service_handlers.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/dark/dark_516_525.h"
#include "effects/illusion/illusion_717_729.h"
#include "effects/light/light_458_467.h"
#include "effects/poison/poison_551_558.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

// The ground line's y, used by 730, 736 and 738.
constexpr float kGround = 490.0f;

// Cell and image handles for utsushimi.png (732), mindcontrol.png (734), gorgoneye.png (735),
// syusuiteki.png and sleep.png (736), each filled by its skill's load and released by its unload.
int utsushimi_cells[5] = {};
int mindcontrol_handle[1] = {0};
int gorgoneye_cells[3] = {};
int syusuiteki_cells[10] = {};
int sleep_cells[6] = {};

// The stages around a phase 2 of the effects with a standing circle in front of the user: it opens over
// 16 calls (3 su up to 32 su) and closes by 3 su a call, hiding slots 0 .. hidden - 1; phase 4 returns
// 0. -1 in phase 2.
int FrontCircleStage(int side, int hidden) {
    const EffectDolls d(side);
    switch (skill_gr_work.phase) {
    case 1:
        // Phase 1 opens over 16 calls with 3 su and 32 su as given; StepCircleOpen moves the phase
        // on.
        StepCircleOpen(side, 16, 3.0f * d.su(), 32.0f * d.su());
        return 1;
    case 2:
        // -1 tells the caller to run its own phase-2 body; phase 0 is handled by each caller
        // before this is called.
        return -1;
    case 3:
        StepCircleClose(side, 3.0f * d.su(), hidden);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

}  // namespace

// ---- 730: a ground circle slides to the target, a burst on it ----

int SkillFx730Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    switch (w.phase) {
    case 0:
        // Slot 0 sits 8 su above the ground under the target, at scale su and hidden.
        w.pos[0] = {d.T().x, kGround - 8.0f * s};
        w.scale[0] = s;
        w.angle[0] = w.alpha[0] = w.work_b[0] = 0.0f;
        PlaceClosedCircle({d.U().x, kGround});
        w.aux[kSlotCircle] = {d.T().x, kGround};
        // The circle's x speed covers user to target in 60 steps.
        w.vel[kSlotCircle] = {(w.aux[kSlotCircle].x - w.pos[kSlotCircle].x) / 60.0f, 0.0f};
        w.work_b[kSlotCircle] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        if (w.frame++ == 0) d.user->pose = 1;
        // The circle opens by 3 su a call and is held at 36 su once it gets there.
        w.scale[kSlotCircle] += 3.0f * s;
        w.work_c[kSlotCircle] += 1.0f;
        if (w.scale[kSlotCircle] < 36.0f * s) return 1;  // the circle slides only once fully open
        w.scale[kSlotCircle] = 36.0f * s;
        StepSlot(kSlotCircle);
        // work_b counts the sliding calls. The circle is stepped on each one and snapped onto aux
        // on the call where the count passes 60.
        if (static_cast<int>(w.work_b[kSlotCircle]) > 60) {
            w.pos[kSlotCircle] = w.aux[kSlotCircle];
            w.frame = 0;
            w.phase = 2;
        }
        w.work_b[kSlotCircle] += 1.0f;
        return 1;
    default:
        // Phases 2 to 4 are handed to StepFlashThenCircleClose.
        return StepFlashThenCircleClose(side, s);
    }
}

void SkillFx730DrawBack(int) { FxCircleAlone(CircleShape::kLying, {kSheetMgc5, 2}, false); }

// ---- 731: four stars burst out of the target and fly to the user ----

int SkillFx731Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        // Worked directions for dir = 1: the four stars head out at -pi/4, pi/4, 3pi/4 and 5pi/4,
        // the four diagonals, each pi/2 from the next.
        const double b = d.dir > 0 ? -kPi / 4 : -3 * kPi / 4;
        for (int i = 0; i < 4; ++i) {
            w.pos[i] = d.T();
            w.aux[i] = d.U();
            w.work_b[i] = 0.0f;
            w.work_a[i] = static_cast<float>(b + d.dir * i * kPi / 2);
            w.scale[i] = 4.0f;
            w.alpha[i] = 0.0f;
        }
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        if (++w.frame == 1) {
            d.user->pose = 1;
            PlaySe(138);
        }
        for (int i = 0; i < 4; ++i) {
            // Alpha and radius both grow by 4 a call, so at count 60 a star is 240 from the
            // target; the 256 cap is not reached.
            w.alpha[i] = std::min(w.alpha[i] + 4.0f, 255.0f);
            w.work_b[i] = std::min(w.work_b[i] + 4.0f, 256.0f);
            const Vec2 out = VectorFromAngle(w.work_a[i], w.work_b[i]);
            w.pos[i] = {d.T().x + out.x, d.T().y + out.y};
        }
        if (w.frame == 60) {
            PlaySe(71);
            for (int i = 0; i < 4; ++i) {
                w.alpha[i] = 255.0f;
                const float dx = w.aux[i].x - w.pos[i].x, dy = w.aux[i].y - w.pos[i].y;
                // The speed is the distance to the user over 30, so the 30 calls of phase 2 carry
                // each star there.
                w.vel[i] = VectorFromAngle(AimFrom(w.pos[i], w.aux[i]), std::sqrt(dx * dx + dy * dy) / 30.0f);
            }
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2:
        if (w.frame == 30) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        for (int i = 0; i < 4; ++i)
            if (w.alpha[i] > 0.0f) StepSlot(i);
        w.frame += 1;
        return 1;
    case 3:
        if (w.frame == 30) {
            d.user->pose = 0;
            for (int i = 0; i < 4; ++i) w.alpha[i] = 0.0f;
            w.phase = 4;
            return 1;
        }
        // 30 calls of 8.5 take the stars from 255 to 0.
        for (int i = 0; i < 4; ++i) FadeToZero(&w.alpha[i], 8.5f);
        w.frame += 1;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx731DrawFront(int side) { FxStarRowDraw(side, {kSheetHosi, 8}, 4); }

// ---- 732: two mirror images ----

int SkillFx732Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        // Image 0 stands 16 su behind the user and image 1 stands 16 st beyond the target, each at
        // its doll's scale.
        w.pos[0] = {d.U().x - 16.0f * d.su() * d.dir, d.U().y};
        w.scale[0] = d.su();
        w.pos[1] = {d.T().x + 16.0f * d.st() * d.dir, d.T().y};
        w.scale[1] = d.st();
        for (int i = 0; i < 2; ++i) w.alpha[i] = w.work_b[i] = w.work_c[i] = 0.0f;
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        if (w.frame == 30) {
            w.alpha[0] = w.alpha[1] = 255.0f;
            PlaySe(108);
            w.frame = 0;
            w.phase = 2;
            return 1;
        }
        // 30 calls of 8.5 reach 255 exactly, and the phase change also sets it.
        w.alpha[0] += 8.5f;
        w.alpha[1] += 8.5f;
        w.frame += 1;
        return 1;
    case 2:
        if (w.frame == 40) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        // Ticks each image through its five cells every 4 calls; the back draw takes its cell from
        // work_c.
        for (int i = 0; i < 2; ++i) StepCellTick(&w.work_b[i], &w.work_c[i], 4, 5, true);
        w.frame += 1;
        return 1;
    case 3:
        if (w.frame == 30) {
            w.frame = 0;
            w.alpha[0] = w.alpha[1] = 0.0f;
            d.user->pose = 0;
            w.phase = 4;
            return 1;
        }
        w.alpha[0] -= 8.5f;
        w.alpha[1] -= 8.5f;
        w.frame += 1;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// Each image faces away from its doll's opponent: image 0 is mirrored on side 1, image 1 on side 0.
void SkillFx732DrawBack(int side) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    for (int i = 0; i < 2; ++i) {
        const int a = TruncOpacity(w.alpha[i]);
        if (a <= 0) continue;
        KitSetBlendMode(17, a);
        const int flip = (i == 0) == (side == 1) ? 1 : 0;
        // Drawn at half the scale across and full scale down, with the utsushimi cell from work_c.
        KitDrawImagePivotScaledF(w.pos[i].x, w.pos[i].y, 25.0f, 32.0f, w.scale[i] / 2.0f, w.scale[i], 0.0,
                                 FxImageHandle({0, 0, utsushimi_cells, 5}, static_cast<int>(w.work_c[i])), 1, flip);
    }
    EndEffectDraw();
}

void SkillFx732Load() { QueueOwnImage(utsushimi_cells, "utsushimi.png", {5, 5, 1, 50, 64}); }
void SkillFx732Unload() { DeleteOwnImage(utsushimi_cells); }

// ---- 733: an orb at the top of the screen ----

int SkillFx733Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    constexpr float kTintStep = 64.0f / 30.0f;
    switch (w.phase) {
    case 0:
        // An orb at x 480 on the top edge, scale 4 and hidden.
        w.pos[0] = {480.0f, 0.0f};
        w.scale[0] = 4.0f;
        w.alpha[0] = 0.0f;
        // Alpha climbs 32/3 a call, reaching 255 after 24 calls of phase 2.
        w.work_b[0] = 32.0f / 3.0f;
        w.work_c[0] = 0.0f;
        w.alpha[kSlotTint] = 0.0f;
        PlaySe(71);
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        w.alpha[kSlotTint] += kTintStep;
        if (w.alpha[kSlotTint] >= 64.0f) {
            w.alpha[kSlotTint] = 64.0f;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2:
        if (w.frame == 120) {
            w.frame = 0;
            w.alpha[0] = 255.0f;
            w.phase = 3;
            return 1;
        }
        if (w.frame == 0) {
            PlaySe(105);
            w.work_c[0] = 1.0f;
        }
        // Over 120 calls the scale grows by 16, from 4 to 20.
        w.scale[0] += 2.0f / 15.0f;
        w.alpha[0] = std::min(w.alpha[0] + w.work_b[0], 255.0f);
        w.frame += 1;
        return 1;
    case 3:
        w.alpha[0] -= 8.5f;
        // The tint falls by 64/30 and takes about 30 calls; the orb's 8.5 a call also empties 255
        // in 30.
        w.alpha[kSlotTint] -= kTintStep;
        if (w.alpha[kSlotTint] <= 0.0f) {
            w.alpha[0] = w.alpha[kSlotTint] = 0.0f;
            d.user->pose = 0;  // the only pose it sets
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx733DrawFront(int side) {
    FxSpriteRow(side, {{kSheetTyuudama, 8}, 1, FxTest::kAlpha, FxGate::kNone, false, false, 18, FxCellOffset::kNone});
}

// ---- 734 and 735: an emblem or an eye over a darkened screen ----

int SkillFx734Update(int side) { return TurningEmblemUpdate(side, {300.0f, kPi / 30, true, 55, true, false}); }
// 734 turns by +pi/30 a call on either side (three half-turns over 90 calls); 735 does not turn
// and opens its eye instead. Both fade the darkening tint in and out with the emblem.
int SkillFx735Update(int side) { return TurningEmblemUpdate(side, {300.0f, 0.0, true, 32, true, true}); }

namespace {
// The white darkening at the tint's strength, then the emblem of slot 0 under blend 17.
void EmblemOverDarkeningDraw(int handle) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawScreenTint(255, 255, 255, 19, w.alpha[kSlotTint]);
    DrawSlotRotated(0, handle, 17, w.angle[0], 0);
    EndEffectDraw();
}
}  // namespace

void SkillFx734DrawBack(int) { EmblemOverDarkeningDraw(mindcontrol_handle[0]); }
void SkillFx735DrawBack(int) {
    // The eye's cell is work_c[0], which TurningEmblemUpdate raises no higher than 2.
    EmblemOverDarkeningDraw(FxImageHandle({0, 0, gorgoneye_cells, 3}, static_cast<int>(skill_gr_work.work_c[0])));
}
void SkillFx734Load() { QueueOwnImage(mindcontrol_handle, "mindcontrol.png", {0, 0, 0, 0, 0}); }
void SkillFx734Unload() { DeleteOwnImage(mindcontrol_handle); }
void SkillFx735Load() { QueueOwnImage(gorgoneye_cells, "gorgoneye.png", {3, 1, 3, 90, 32}); }
void SkillFx735Unload() { DeleteOwnImage(gorgoneye_cells); }

// ---- 736: a water drop falls, splashes, bubbles, and the target sleeps ----

namespace {
// Bubbles use slots 3-10, so slots 0-2 stay free for the drop, puddle and splash.
constexpr int kBubble0 = 3, kBubbles = 8;
constexpr int kSleep = 100;
constexpr int kDropCalls = 180;  // the count from which the sleep mark runs
}  // namespace

int SkillFx736Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float t = d.st();
    switch (w.phase) {
    case 0: {
        const Vec2 tc = d.T();
        // The drop and the opening circle both start 32 t above the target's centre.
        const Vec2 above{tc.x, tc.y - 32.0f * t};
        w.pos[kDrop] = above;
        w.scale[kDrop] = 0.0f;
        w.alpha[kDrop] = 255.0f;
        w.vel[kDrop] = {0.0f, 1.0f};
        for (int i : {kPuddle, kSplash}) {
            w.pos[i] = {tc.x, kGround};
            w.scale[i] = 0.0f;
            w.alpha[i] = 255.0f;
        }
        w.work_b[kSplash] = w.work_c[kSplash] = 0.0f;
        PlaceRisingBubbles(kBubble0, kBubbles, tc.x, t);
        // The sleep mark hangs 24 t behind the target, at the drop's height.
        w.pos[kSleep] = {tc.x - 24.0f * t * d.dir, tc.y - 32.0f * t};
        w.scale[kSleep] = 4.0f;
        w.alpha[kSleep] = w.work_b[kSleep] = w.work_c[kSleep] = w.work_d[kSleep] = 0.0f;
        PlaceClosedCircle(above);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        StepCircleOpen(side, 16, 3.0f * t, 32.0f * t);
        // On the call that opens the circle fully, its scale is pinned at exactly 32 t.
        if (w.phase == 2) w.scale[kSlotCircle] = 32.0f * t;
        return 1;
    case 2: {
        const int n = ++w.frame;
        // Counts 1 to 179 run the drop, splash and bubbles; from 180 only the sleep mark runs.
        if (n >= kDropCalls) {
            if (n == kDropCalls) w.alpha[kSleep] = 255.0f;
            // Each true return of the sleep mark's tick adds one to work_d; the third ends the
            // phase and hides the mark.
            if (StepCellTick(&w.work_b[kSleep], &w.work_c[kSleep], 4, 6, true)) w.work_d[kSleep] += 1.0f;
            if (w.work_d[kSleep] == 3.0f) {
                w.alpha[kSleep] = 0.0f;
                w.frame = 0;
                w.phase = 3;
            }
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        if (StepFallingDrop(t) != DropStage::kLanded) return 1;
        if (w.work_c[kSplash] == 8.0f) {  // the bubbles, after the splash
            PlaySe(45);
            // Setting 9 keeps the bubble sound from being requested again.
            w.work_c[kSplash] = 9.0f;
        }
        // Once the drop has landed, the circle shrinks by t a call.
        FadeToZero(&w.scale[kSlotCircle], t);
        // The bubbles only rise on calls where StepDropSplash returns false.
        if (!StepDropSplash(d, false)) StepRisingBubbles(kBubble0, kBubbles);
        return 1;
    }
    case 3:
        if (w.frame++ == 0) d.user->pose = 0;
        w.work_c[kSlotCircle] += 1.0f;
        // The puddle shrinks by t/16 a call and is cleared at 0; the user's flash strength is
        // cleared with it.
        w.scale[kPuddle] -= t / 16.0f;
        if (w.scale[kPuddle] <= 0.0f) {
            w.scale[kPuddle] = 0.0f;
            d.user->flash1_opacity = 0.0f;
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx736DrawBack(int) {
    FxCirclePuddleDraw(CircleShape::kLying, {kSheetMgc5, 13}, {0, 9, syusuiteki_cells, 10});
}

// The drop and the splash get blend 17 at 255 and nearest sampling of their own rather than whatever the
// doll drawing left; the bubbles and the sleep mark set their blend each.
void SkillFx736DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    DrawDropAndSplash({0, 0, syusuiteki_cells, 10});
    const int bubble = SkillGrSheetCell(kSheetTyuudama, 12);
    for (int i = kBubble0; i < kBubble0 + kBubbles; ++i) DrawSlotRotatedFloatTest(i, bubble, 18, 0.0f, 0);
    // The sleep mark is mirrored on side 1 and takes its cell from work_c.
    DrawSlotRotatedFloatTest(kSleep, FxImageHandle({0, 0, sleep_cells, 6}, static_cast<int>(w.work_c[kSleep])), 17, 0.0f,
                             side == 1 ? 1 : 0);
    EndEffectDraw();
}

// Both of 736's images are queued together and released together in the unload.
void SkillFx736Load() {
    QueueOwnImage(syusuiteki_cells, "syusuiteki.png", {10, 5, 2, 64, 50});
    QueueOwnImage(sleep_cells, "sleep.png", {6, 6, 1, 26, 29});
}
void SkillFx736Unload() {
    DeleteOwnImage(syusuiteki_cells);
    DeleteOwnImage(sleep_cells);
}

// ---- 737: nine diamonds veer onto the target ----

namespace {
// Phase-1 call of 737: the first poses the user; the 16th moves on to phase 2.
void StepDiamondWindUp(const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    // The user takes pose 1 on the wind-up's first call only.
    if (w.frame == 0) d.user->pose = 1;
    if (++w.frame == 16) {
        w.frame = 0;
        w.phase = 2;
    }
}
}  // namespace

int SkillFx737Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        // Every diamond aims at a point 32 st in front of the target, on the user's side.
        const Vec2 aim{d.T().x - 32.0f * d.st() * d.dir, d.T().y};
        for (int i = 0; i < 9; ++i) {
            // Row r sets the launch point at dir's angle plus (r - 1) pi/4 on a 32 su circle about
            // the user. Column c sets the launch count 8 c + 1, so each point sends three diamonds
            // on counts 1, 9 and 17.
            const int r = i / 3, c = i % 3;
            const double a = (d.dir > 0 ? 0.0 : kPi) + (r - 1) * kPi / 4;
            w.pos[i] = {static_cast<float>(d.U().x + 32.0f * d.su() * std::cos(a)),
                        static_cast<float>(d.U().y + 32.0f * d.su() * std::sin(a))};
            w.aux[i] = aim;
            w.work_a[i] = AimFrom(w.pos[i], aim);
            // Speed 12 along the aim; the sprite is turned a quarter turn further to point along
            // it.
            w.vel[i] = VectorFromAngle(w.work_a[i], 12.0f);
            w.angle[i] = static_cast<float>(w.work_a[i] + kPi / 2);
            w.scale[i] = 2.0f;
            w.alpha[i] = w.work_c[i] = 0.0f;
            w.work_b[i] = static_cast<float>(8 * c + 1);
        }
        w.frame = 0;
        w.phase = 1;
        StepDiamondWindUp(d);  // the set-up call is the wind-up's first
        return 1;
    }
    case 1:
        StepDiamondWindUp(d);
        return 1;
    case 2: {
        const int n = ++w.frame;
        // The 90th count hides all nine and goes straight to phase 4, skipping phase 3.
        if (n == 90) {
            d.user->pose = 0;
            for (int i = 0; i < 9; ++i) w.alpha[i] = 0.0f;
            w.phase = 4;
            return 0;
        }
        SeOncePerCall se;
        for (int i = 0; i < 9; ++i) {
            MoveFromLaunch(i, n, static_cast<int>(w.work_b[i]), 71, se);
            // On its first pass within 32 of the target, a diamond is marked and turned to fly
            // level at 12 along dir.
            if (IsNearDoll(*d.target, w.pos[i].x, w.pos[i].y, 32) && w.work_c[i] == 0.0f) {
                w.work_c[i] = 1.0f;
                w.vel[i] = {12.0f * d.dir, 0.0f};
            }
            SpendOnHit(i, d, 0, se);  // a diamond that hit flies on hidden
        }
        return 1;
    }
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx737DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    for (int i = 0; i < 9; ++i) {
        // Slots whose work_c is exactly 1 are drawn with the tyuudama orb cell; all the others use
        // the hisigata diamond.
        const int handle = w.work_c[i] != 1.0f ? SkillGrSheetCell(kSheetHisigata, 1) : SkillGrSheetCell(kSheetTyuudama, 2);
        DrawSlotRotated(i, handle, 18, w.angle[i], 0);
    }
    EndEffectDraw();
}

// ---- 738: four stars hop between the dolls ----

int SkillFx738Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    if (w.phase == 0) {
        // All four stars start on the front circle's point; aux keeps that point.
        const Vec2 at = PlaceFrontCircle(d);
        for (int i = 0; i < 4; ++i) {
            w.pos[i] = w.aux[i] = at;
            // x covers half the way to the target over 28 calls. vel.y grows by 1 a call below, so
            // the -14 lift turns into a fall back toward the ground.
            w.vel[i] = {(d.T().x - at.x) / 2.0f / 28.0f, (kGround - at.y) / 28.0f - 14.0f};
            w.scale[i] = 4.0f;
            w.alpha[i] = w.work_c[i] = 0.0f;
            // Launch counts 1, 9, 17 and 25.
            w.work_b[i] = static_cast<float>(8 * i + 1);
        }
        w.frame = 0;
        w.phase = 1;  // the set-up call also makes phase 1's first call
    }
    // At count 279 or later, including after the jump to 1024, the phase moves on.
    if (w.phase == 2 && w.frame + 1 >= 280) {
        w.phase = 3;  // phase 3's first step runs in this call
        w.frame += 1;
    }
    // FrontCircleStage runs the opening, closing and end phases; -1 means this call runs the
    // hopping.
    const int stage = FrontCircleStage(side, 4);
    if (stage >= 0) return stage;
    const int n = ++w.frame;
    w.work_c[kSlotCircle] += 1.0f;
    SeOncePerCall se;
    bool on_screen = false;
    for (int i = 0; i < 4; ++i) {
        if (n >= static_cast<int>(w.work_b[i])) {
            if (n == static_cast<int>(w.work_b[i])) {
                w.alpha[i] = 255.0f;
                se.Play(71);
            }
            StepSlot(i);
            w.vel[i].y += 1.0f;
            // Tilts up to pi/8 either way, following the sine of x over 64.
            w.angle[i] = static_cast<float>(kPi / 8 * std::sin(-w.pos[i].x / 64.0));
        }
        // Landing puts the star back on the ground and starts a new hop. Until its first hit its x
        // speed is re-aimed to reach the target in 28 calls.
        if (w.pos[i].y > kGround) {
            w.pos[i].y = kGround;
            if (w.work_c[i] == 0.0f) w.vel[i].x = (d.T().x - w.pos[i].x) / 28.0f;
            w.vel[i].y = (d.T().y - kGround) / 28.0f - 14.0f;
        }
        const bool near_target = IsNearDoll(*d.target, w.pos[i].x, w.pos[i].y, 0);
        // work_c runs 0 to 1 on reaching the target, 1 to 2 back at the user, then 2 to 3 at the
        // target again, and each step requests a sound. Only the first two reverse the velocity;
        // after the third the star flies on.
        if (near_target && w.work_c[i] == 0.0f) {
            w.work_c[i] = 1.0f;
            w.vel[i] = {-w.vel[i].x, -w.vel[i].y};
            se.Play(68);
            d.target->pose = 2;
        }
        if (IsNearDoll(*d.user, w.pos[i].x, w.pos[i].y, 0) && w.work_c[i] == 1.0f) {
            w.work_c[i] = 2.0f;
            w.vel[i] = {-w.vel[i].x, -w.vel[i].y};
            se.Play(71);
            d.target->pose = 2;
        }
        if (IsNearDoll(*d.target, w.pos[i].x, w.pos[i].y, 0) && w.work_c[i] == 2.0f) {
            w.work_c[i] = 3.0f;
            se.Play(68);
            d.target->pose = 2;
        }
        // The phase ends once no star's trailing point is on screen.
        if (!IsTrailingPointOffScreen(i, 4)) on_screen = true;
    }
    if (!on_screen) w.frame = 1024;  // the next call ends the phase
    return 1;
}

void SkillFx738DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kStanding, {kSheetMgc5, 13}, false);
    const int star = SkillGrSheetCell(kSheetHosi, 2);
    for (int i = 0; i < 4; ++i) {
        const int a = TruncOpacity(w.alpha[i]);
        if (a <= 0) continue;
        KitSetBlendMode(18, a);
        // Each star turns about (9, 17) in its image under blend 18.
        KitDrawImagePivotF(w.pos[i].x, w.pos[i].y, 9.0f, 17.0f, w.scale[i], w.angle[i], star, 1, 0);
    }
    EndEffectDraw();
}

// ---- 739: three fanned volleys ----

namespace {
constexpr int kVolleyCells[3] = {1, 3, 2};  // tyuudama cell by column

// Slots 0-8 as three volleys of three in front of the user, fanned by pi/20 about the aim at the target
// at `speed`, volley r starting on count 10 r.
void PlaceFannedVolleys(Vec2 from, Vec2 aim_at, float dir, float speed, int slots) {
    SkillGrWork& w = skill_gr_work;
    // h is the heading to the aim point, and each volley fans out around it.
    const float h = AimFrom(from, aim_at);
    for (int i = 0; i < slots; ++i) {
        const int r = i / 3, c = i % 3;
        w.pos[i] = from;
        // Columns 0, 1 and 2 turn by -pi/20, 0 and +pi/20, times dir.
        const double a = h + dir * (c - 1) * kPi / 20;
        w.vel[i] = {static_cast<float>(speed * std::cos(a)), static_cast<float>(speed * std::sin(a))};
        w.angle[i] = static_cast<float>(h + kPi / 2);
        w.scale[i] = 4.0f;
        w.alpha[i] = w.work_c[i] = 0.0f;
        w.work_b[i] = static_cast<float>(10 * r);
    }
}
}  // namespace

int SkillFx739Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    if (w.phase == 0) {
        const Vec2 at = PlaceFrontCircle(d);
        PlaceFannedVolleys(at, d.T(), d.dir, 24.0f, 9);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    const int stage = FrontCircleStage(side, 9);
    if (stage >= 0) return stage;
    // Phase 2 ends once the count reaches 60.
    if (w.frame >= 60) {
        w.phase = 3;
        return 1;
    }
    // The circle's counter turns on every phase-2 call.
    w.work_c[kSlotCircle] += 1.0f;
    SeOncePerCall se;
    // Orbs stop where they hit and fade there; once all nine have faded the count jumps to 255.
    StepStoppingShots(9, 71, false, d, se);
    return 1;
}

void SkillFx739DrawFront(int) {
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kStanding, {kSheetMgc6, 13}, false);
    for (int i = 0; i < 9; ++i)
        DrawSlotRotated(i, SkillGrSheetCell(kSheetTyuudama, kVolleyCells[i % 3]), 18, skill_gr_work.angle[i], 0);
    EndEffectDraw();
}

// ---- 740: a great orb bursts into shards ----

namespace {
constexpr int kGreatOrb = 100;
}  // namespace

int SkillFx740Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    if (w.phase == 0) {
        // Shards start 32 st in front of the target, aim at it at speed 8 and stay hidden until
        // the burst.
        const Vec2 shards_from{d.T().x - 32.0f * d.st() * d.dir, d.T().y};
        PlaceFannedVolleys(shards_from, d.T(), d.dir, 8.0f, 9);
        // The great orb starts 32 su in front of the user at the target's height and flies at 16
        // along dir, with the opening circle placed on it.
        const Vec2 at{d.U().x + 32.0f * d.su() * d.dir, d.T().y};
        w.pos[kGreatOrb] = at;
        w.vel[kGreatOrb] = {16.0f * d.dir, 0.0f};
        w.angle[kGreatOrb] = static_cast<float>(d.dir * kPi / 2);
        w.scale[kGreatOrb] = 8.0f;
        w.alpha[kGreatOrb] = w.work_b[kGreatOrb] = w.work_c[kGreatOrb] = w.work_d[kGreatOrb] = 0.0f;
        PlaceClosedCircle(at);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    const int stage = FrontCircleStage(side, 9);
    if (stage >= 0) return stage;
    const int f = w.frame;
    // 90 counts in all, whether or not every shard has landed.
    if (f >= 90) {
        w.frame = 0;
        w.phase = 3;
        return 1;
    }
    w.work_c[kSlotCircle] += 1.0f;
    SeOncePerCall se;
    // work_c[kGreatOrb] stays 0 until the orb reaches the target, and 1 from then on.
    if (w.work_c[kGreatOrb] == 0.0f) {
        // work_b is 0, so the orb is stepped from count 0, the call that also shows it.
        if (f >= static_cast<int>(w.work_b[kGreatOrb])) StepSlot(kGreatOrb);
        if (f == 0) {
            w.alpha[kGreatOrb] = 255.0f;
            PlaySe(89);
        }
        if (IsNearDoll(*d.target, w.pos[kGreatOrb].x, w.pos[kGreatOrb].y, 0)) {
            PlaySe(71);
            w.work_c[kGreatOrb] = 1.0f;
        }
    } else {
        // After the hit, the orb fades by 16 a call while work_d counts the calls since the burst.
        FadeToZero(&w.alpha[kGreatOrb], 16.0f);
        const float burst = w.work_d[kGreatOrb];
        for (int i = 0; i < 9; ++i) {
            // Shard i moves once the burst count reaches its launch count and shows on that count,
            // so shards 0-2 start on the burst's first call, 3-5 ten calls later and 6-8 twenty
            // calls later.
            if (!(w.work_b[i] > burst)) {
                StepSlot(i);
                if (w.work_b[i] == burst) w.alpha[i] = 255.0f;
            }
            HitOnce(i, &w.work_c[i], d, se);  // shards that hit stay visible and fly on
        }
        w.work_d[kGreatOrb] = burst + 1.0f;
    }
    w.frame = f + 1;
    return 1;
}

void SkillFx740DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kStanding, {kSheetMgc6, 13}, false);
    const int orb = SkillGrSheetCell(kSheetTyuudama, 2);
    DrawSlotRotated(kGreatOrb, orb, 18, w.angle[kGreatOrb], 0);
    for (int i = 0; i < 9; ++i) DrawSlotRotated(i, orb, 18, w.angle[i], 0);
    EndEffectDraw();
}

// ---- 742: the user's sprite shakes sideways ----

int SkillFx742Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        // The swing's right and left offsets.
        w.work_b[0] = 128.0f;
        w.work_c[0] = -128.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        // Phase 1 only requests the sound and moves on.
        PlaySe(158);
        w.frame = 0;
        w.phase = 2;
        return 1;
    case 2:
        if (w.frame == 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        // A three-call cycle: right, left, centred. After each centring the swing narrows by 4, so
        // the 30 cycles in 90 calls go from 128 down to 12.
        switch (w.frame % 3) {
        case 0:
            d.user->slide_x = w.work_b[0];
            break;
        case 1:
            d.user->slide_x = w.work_c[0];
            break;
        default:
            d.user->slide_x = 0.0f;
            w.work_b[0] -= 4.0f;  // the swing narrows every third call
            w.work_c[0] += 4.0f;
            break;
        }
        w.frame += 1;
        return 1;
    case 3:
        // Re-centres the user, since the last call of phase 2 may have left an offset.
        d.user->slide_x = 0.0f;
        d.user->pose = 0;  // the only pose it sets
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

namespace {
// Rows as in the 717-729 table; 730's front layer, and 741's update and front layer, come from
// other files, and 742 has no draws.
constexpr SkillGrRow kRows[] = {
    {730, SkillFx730Update, SkillFx730DrawBack, SkillFx168DrawFront, nullptr, nullptr},
    {731, SkillFx731Update, nullptr, SkillFx731DrawFront, nullptr, nullptr},
    {732, SkillFx732Update, SkillFx732DrawBack, nullptr, SkillFx732Load, SkillFx732Unload},
    {733, SkillFx733Update, FxScreenTintDrawBack47, SkillFx733DrawFront, nullptr, nullptr},
    {734, SkillFx734Update, SkillFx734DrawBack, nullptr, SkillFx734Load, SkillFx734Unload},
    {735, SkillFx735Update, SkillFx735DrawBack, nullptr, SkillFx735Load, SkillFx735Unload},
    {736, SkillFx736Update, SkillFx736DrawBack, SkillFx736DrawFront, SkillFx736Load, SkillFx736Unload},
    {737, SkillFx737Update, nullptr, SkillFx737DrawFront, nullptr, nullptr},
    {738, SkillFx738Update, nullptr, SkillFx738DrawFront, nullptr, nullptr},
    {739, SkillFx739Update, nullptr, SkillFx739DrawFront, nullptr, nullptr},
    {740, SkillFx740Update, nullptr, SkillFx740DrawFront, nullptr, nullptr},
    {741, FxCardVolleyUpdate741, nullptr, FxSpriteListDrawFront741, nullptr, nullptr},
    {742, SkillFx742Update, nullptr, nullptr, nullptr, nullptr},
};
}  // namespace

// The whole 730-742 table as a read-only span.
std::span<const SkillGrRow> IllusionEffects730To742() { return kRows; }

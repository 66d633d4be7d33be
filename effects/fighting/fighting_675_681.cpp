// The fighting skills 675-681 (see fighting_675_681.h): their updates and front layers.
#include "effects/fighting/fighting_675_681.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_card_volley.h"
#include "effects/core/fx_placing.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/fighting/fighting_667_674.h"
#include "effects/poison/poison_559_567.h"
#include "kit/gfx.h"

namespace {

constexpr int kFightingCell = 12;

}  // namespace

// ---- 675: five cards gather above the user ----

namespace {
constexpr int kCards = 5;
constexpr float kCardFade = 8.5f;  // 30 calls from 0 to 255 and back
}  // namespace

int SkillFx675Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    switch (w.phase) {
    case 0: {
        const Vec2 u = d.U();
        const Vec2 meet{u.x, u.y - 24.0f * s};
        w.aux[0] = meet;
        for (int i = 0; i < kCards; ++i) {
            w.pos[i] = {u.x + static_cast<float>(12 * i - 24) * s, u.y};
            w.scale[i] = s;
            w.angle[i] = 0.0f;
            const float dx = meet.x - w.pos[i].x;
            const float dy = meet.y - w.pos[i].y;
            w.work_b[i] = std::sqrt(dx * dx + dy * dy);
            w.work_a[i] = AimFrom(w.pos[i], meet);
            w.vel[i] = VectorFromAngle(w.work_a[i], w.work_b[i] / 60.0f);  // there in 60 steps
        }
        w.alpha[0] = 0.0f;  // all five cards show at slot 0's opacity
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        w.alpha[0] += kCardFade;
        if (w.alpha[0] >= 255.0f) {
            w.alpha[0] = 255.0f;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2:
        if (w.frame == 60) {
            PlaySe(88);
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        for (int i = 0; i < kCards; ++i) StepSlot(i);
        ++w.frame;
        return 1;
    case 3:
        w.alpha[0] -= kCardFade;
        if (w.alpha[0] <= 0.0f) {
            w.alpha[0] = 0.0f;
            w.frame = 0;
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

void SkillFx675DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    const int opacity = TruncOpacity(w.alpha[0]);
    if (opacity > 0) {
        KitSetBlendMode(17, opacity);
        const int card = SkillGrSheetCell(kSheetFuda, 1);
        for (int i = 0; i < kCards; ++i)
            KitDrawImageRotatedF(w.pos[i].x, w.pos[i].y, w.scale[i], w.angle[i], card, 1, side == 1 ? 1 : 0);
    }
    EndEffectDraw();
}

// ---- 676 and 677: punches with after-images (674's chain with one and two fists) ----

namespace {

// Fists 0 .. fists - 1 in front of the user at the target's height, 46 px a call along the facing,
// hidden, neither launched nor hit, scale 4, fist i leaving on n 10 i + 1; their three after-images
// (slots 6 + 6 i .. 8 + 6 i) on the same point; the circle placed closed in front of the user.
void SetUpFists(const EffectDolls& d, int fists) {
    SkillGrWork& w = skill_gr_work;
    const Vec2 front = PlaceFrontCircle(d);
    for (int i = 0; i < fists; ++i) {
        w.pos[i] = {front.x, d.T().y};
        w.vel[i] = {46.0f * d.dir, 0.0f};
        w.angle[i] = static_cast<float>(d.dir * kPi / 2);
        w.scale[i] = 4.0f;
        w.alpha[i] = w.work_c[i] = w.work_d[i] = 0.0f;
        w.work_b[i] = static_cast<float>(10 * i + 1);
        for (int k = 0; k < 3; ++k) w.pos[6 + 6 * i + k] = w.pos[i];
    }
    w.frame = 0;
    w.phase = 1;  // and the same call opens the circle
}

int FistsUpdate(int side, int fists) {
    if (skill_gr_work.phase == 0) SetUpFists(EffectDolls(side), fists);
    return FxFistChainStages(side, fists, 92);
}

}  // namespace

int SkillFx676Update(int side) { return FistsUpdate(side, 1); }
void SkillFx676DrawFront(int side) { FxFistChainDraw(side, 1); }
int SkillFx677Update(int side) { return FistsUpdate(side, 2); }
void SkillFx677DrawFront(int side) { FxFistChainDraw(side, 2); }

// ---- 678: three swords hurled in bouncing arcs ----

namespace {
constexpr int kSwords = 3;
}  // namespace

namespace {
// A sword that struck is gone from the next call on.
void HideSword(int k) { skill_gr_work.alpha[k] = 0.0f; }
}  // namespace

int SkillFx678Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        SetUpArcThrows(d, FrontOfUser(d), 4.0f);
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 2:
        StepArcThrows(d, kPi / 10, 142, HideSword);
        return 1;
    default:  // the circle opening and closing in front of the user
        return StepFrontCircleStages(side);
    }
}

void SkillFx678DrawFront(int side) {
    FxCircleCloudsDraw(side, {kSheetMgc5, kFightingCell}, {kSheetHikariken, kFightingCell}, kSwords);
}

// ---- 679: two whirlwind balls swing out and home in ----

namespace {
constexpr int kBalls = 2;
}  // namespace

int SkillFx679Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        for (int i = 0; i < kBalls; ++i) {
            w.pos[i] = d.U();
            w.work_b[i] = 0.0f;  // the swing's radius
            w.work_a[i] = static_cast<float>(kPi * i * d.dir);
            w.aux[i] = d.T();
            w.work_c[i] = w.alpha[i] = 0.0f;
            w.scale[i] = 4.0f;
        }
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1: {
        const int k = w.frame++;
        if (k == 0) {
            PlaySe(89);
            d.user->pose = 1;
        }
        const Vec2 u = d.U();
        for (int i = 0; i < kBalls; ++i) {
            w.alpha[i] = std::min(w.alpha[i] + 4.0f, 255.0f);
            w.work_b[i] = std::min(w.work_b[i] + 4.0f, 256.0f);
            const Vec2 out = VectorFromAngle(w.work_a[i], w.work_b[i]);
            w.pos[i] = {u.x + out.x, u.y + out.y};
        }
        if (k == 59) {
            for (int i = 0; i < kBalls; ++i) {
                w.alpha[i] = 255.0f;
                w.work_a[i] = AimFrom(w.pos[i], w.aux[i]);
                w.vel[i] = VectorFromAngle(w.work_a[i], 32.0f);
            }
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    }
    case 2: {
        if (w.frame >= 240) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        bool any_shown = false;
        for (int i = 0; i < kBalls; ++i) {
            if (!(w.alpha[i] > 0.0f)) continue;
            StepSlot(i);
            if (!SpendOnHit(i, d, 0.0, se)) any_shown = true;
        }
        if (!any_shown) {
            w.frame = 0;
            w.phase = 3;
        }
        w.frame += 1;  // so after the strikes phase 3 starts past its first step
        return 1;
    }
    case 3:
        if (w.frame == 0) {  // the balls ran out of time: hide them first
            w.alpha[0] = w.alpha[1] = 0.0f;
            w.frame = 1;
            return 1;
        }
        d.user->pose = 0;
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx679DrawFront(int side) {
    BeginEffectDraw();
    const float dir = side == 1 ? -1.0f : 1.0f;
    const float tilt = static_cast<float>(-kPi / 4 * dir);
    const int ball = SkillGrSheetCell(kSheetKazeuzudan, kFightingCell);
    for (int i = 0; i < kBalls; ++i) DrawSlotRotated(i, ball, 18, tilt, side == 1 ? 1 : 0);
    EndEffectDraw();
}

// ---- 681: the user somersaults ----

int SkillFx681Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    BattleDoll& user = *d.user;
    switch (w.phase) {
    case 0:
        w.vel[0].y = -10.0f * s;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        PlaySe(28);
        user.pose = 1;
        w.frame = 0;
        w.phase = 2;
        return 1;
    case 2:
        user.angle = static_cast<float>(user.angle - kPi / 9);  // a full turn in 18 calls
        user.slide_y += w.vel[0].y;
        w.vel[0].y += s;
        if (user.slide_y >= 0.0f) {  // back on the ground
            user.angle = 0.0f;
            user.slide_y = 0.0f;
            w.vel[0].y = -4.0f * s;
            w.frame = 0;
            w.phase = 3;
        }
        return 1;
    case 3:
        if (w.frame++ < 30) return 1;
        user.pose = 0;
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

namespace {
constexpr SkillGrRow kRows[] = {
    {675, SkillFx675Update, nullptr, SkillFx675DrawFront, nullptr, nullptr},
    {676, SkillFx676Update, nullptr, SkillFx676DrawFront, nullptr, nullptr},
    {677, SkillFx677Update, nullptr, SkillFx677DrawFront, nullptr, nullptr},
    {678, SkillFx678Update, nullptr, SkillFx678DrawFront, nullptr, nullptr},
    {679, SkillFx679Update, nullptr, SkillFx679DrawFront, nullptr, nullptr},
    {680, FxCardVolleyUpdate623, nullptr, FxSpriteListDrawFront680, nullptr, nullptr},
    {681, SkillFx681Update, nullptr, nullptr, nullptr, nullptr},
};
}  // namespace

std::span<const SkillGrRow> FightingEffects675To681() { return kRows; }

// The guardian beast routines and update members (see fx_guardian_beast.h).
#include "effects/core/fx_guardian_beast.h"

#include <algorithm>

#include "effects/core/effect_dolls.h"
#include "app/sound.h"
#include "effects/core/effect_draw.h"
#include "effects/core/skill_gr.h"
#include "kit/gfx.h"

namespace {
// 255/16 is 15.9375, exact in binary, so 16 steps reach 255 exactly; the min clamps to 255 in any
// case.
constexpr float kRise = 255.0f / 16;
}

int FxGuardianBeastUpdate(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        d.user->pose = 1;
        // Fixed screen points, not taken from the dolls: the glow sits 164 px below the beast.
        w.pos[0] = {480.0f, 310.0f};
        w.scale[0] = 4.0f;
        w.alpha[0] = 0.0f;
        w.pos[1] = {480.0f, 474.0f};
        w.scale[1] = 4.0f;
        w.alpha[1] = 0.0f;
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        // The test comes before the rise, so calls at frames 0-15 raise the alphas and the 17th
        // call switches. The darkening reaches 16 × 4 = 64 on the last of those calls.
        if (w.frame >= 16) {
            w.frame = 0;
            w.phase = 2;
            return 1;
        }
        w.alpha[0] = std::min(w.alpha[0] + kRise, 255.0f);
        w.alpha[1] = std::min(w.alpha[1] + kRise, 255.0f);
        w.alpha[kSlotTint] = std::min(w.alpha[kSlotTint] + 4.0f, 64.0f);
        w.frame += 1;
        return 1;
    case 2:
        // Frames 0-59 hold, making 60 calls that return 1; the 61st call resets the frame and
        // moves to the fade.
        if (w.frame < 60) {
            if (w.frame == 0) PlaySe(143);
            w.frame += 1;
            return 1;
        }
        w.frame = 0;
        w.phase = 3;
        return 1;
    case 3:
        w.alpha[0] = std::max(w.alpha[0] - kRise, 0.0f);
        w.alpha[1] = std::max(w.alpha[1] - kRise, 0.0f);
        // Only the darkening is left unclamped here. From 64 it falls to 0 on the 16th call, when
        // both slots are also at 0, and the 17th call takes it to -4, clamps it to 0, resets the
        // pose and ends.
        w.alpha[kSlotTint] -= 4.0f;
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

void FxGuardianBeastDrawFront(const int* beast_cells) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    const int glow = TruncOpacity(w.alpha[1]);
    // The glow's own test: it is skipped when trunc(alpha[1]) is 0 or less.
    if (glow > 0) {
        const float x = w.pos[1].x, y = w.pos[1].y, k = w.scale[1];
        KitSetBlendMode(18, glow);
        // A box of 128 k by 32 k about slot 1. At k = 4 it spans (224, 410) to (736, 538).
        KitDrawImageStretched(static_cast<int>(x - 64.0f * k), static_cast<int>(y - 16.0f * k),
                              static_cast<int>(x + 64.0f * k), static_cast<int>(y + 16.0f * k), beast_cells[1], 1);
    }
    // The beast goes through the slot routine, which skips it when trunc(alpha[0]) is below 1.
    DrawSlotRotated(0, beast_cells[0], 18, 0.0f, 0);
    EndEffectDraw();
}

// The members are identical calls to the routine.
int FxGuardianBeastUpdate122(int side) { return FxGuardianBeastUpdate(side); }
int FxGuardianBeastUpdate227(int side) { return FxGuardianBeastUpdate(side); }
int FxGuardianBeastUpdate321(int side) { return FxGuardianBeastUpdate(side); }

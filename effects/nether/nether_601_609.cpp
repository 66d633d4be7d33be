// The nether skills 601-609 (see nether_601_609.h): their updates, own images and layers.
#include "effects/nether/nether_601_609.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "kit/system.h"

namespace {

// The ground line: a falling wisp whose y passes this value is thrown back up once, as phase 2 of
// 605 checks.
constexpr float kGround = 490.0f;

float Random(int n) { return static_cast<float>(KitRandom(n)); }

// The frame count as a phase's tests read it, advanced at the end of the call (counter last).
int CallThenCount() { return skill_gr_work.frame++; }

// Zeroing the frame with the phase makes every phase's count start again from 0.
void EnterPhase(int phase) {
    skill_gr_work.phase = phase;
    skill_gr_work.frame = 0;
}

}  // namespace

// ---- 605: falling wisps that bounce off the target ----

void FxFallingWispsDraw(int side, const FxImage& image, int slots, FxCellOffset cell_from) {
    FxSpriteRow(side, {image, slots, FxTest::kAlpha, FxGate::kNone, false, true, 18, cell_from});
}

// Phase 0 sets up six wisps at y -128 around the target's x, each given a start count work_b.
// Phase 1 raises the user's pose, phase 2 runs the fall for 120 counts, phase 3 restores the pose,
// and phase 4 returns 0. Every other return is 1.
int SkillFx605Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        for (int k = 0; k < 6; ++k) {
            w.pos[k] = {d.T().x + d.st() * (Random(30) - 15.0f), -128.0f};
            w.vel[k] = {0.0f, 0.0f};
            w.alpha[k] = 0.0f;
            w.scale[k] = 4.0f;
            w.work_b[k] = Random(16) + 1.0f;
            w.work_c[k] = w.work_d[k] = w.work_e[k] = w.work_f[k] = 0.0f;
        }
        EnterPhase(1);
        return 1;
    case 1:
        d.user->pose = 1;
        EnterPhase(2);
        return 1;
    case 2: {
        // The first call of phase 2 reads 0, so the test for 120 succeeds on the 121st call.
        const int f = CallThenCount();
        if (f == 120) {
            EnterPhase(3);
            return 1;
        }
        SeOncePerCall se;
        const float ff = static_cast<float>(f);
        for (int k = 0; k < 6; ++k) {
            // work_b holds a whole number, so exactly one whole-number count equals it: that call
            // shows the wisp. From then on the wisp falls.
            if (ff < w.work_b[k]) continue;
            if (ff == w.work_b[k]) {
                w.alpha[k] = 255.0f;
                se.Play(113);
            }
            w.vel[k].y += 1.0f;
            StepSlot(k);
            // work_c and work_d are one-shot flags, so each wisp bounces off the target at most
            // once and off the ground at most once.
            if (w.work_c[k] == 0.0f && IsNearDoll(*d.target, w.pos[k].x, w.pos[k].y, 0.0)) {
                w.vel[k].y = -12.0f;
                // For example, a wisp 10 px left of the target's x has 1 taken from vel.x.
                w.vel[k].x -= 0.1f * (d.T().x - w.pos[k].x);  // pushed away from the target's centre line
                w.work_c[k] = 1.0f;
                se.Play(68);
                d.target->pose = 2;
            }
            if (w.pos[k].y > kGround && w.work_d[k] == 0.0f) {
                w.vel[k].y = -12.0f;
                w.work_d[k] = 1.0f;
            }
            // The flame runs three cells at four calls a cell, with work_f as the tick and work_e
            // as the cell that the layer reads.
            StepCellTick(&w.work_f[k], &w.work_e[k], 4, 3, true);
        }
        return 1;
    }
    case 3:
        d.user->pose = 0;
        // Phase 4 returns 0 on the next call.
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx605DrawFront(int side) { FxFallingWispsDraw(side, {kSheetHinotama, 3}, 6, FxCellOffset::kWorkE); }

namespace {
// 605 has an update and a front layer only.
constexpr SkillGrRow kRows[] = {
    {605, SkillFx605Update, nullptr, SkillFx605DrawFront, nullptr, nullptr},
};
}  // namespace

std::span<const SkillGrRow> NetherEffects601To609() { return kRows; }

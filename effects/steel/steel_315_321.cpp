// The steel effects 315-321 (see steel_315_321.h).
#include "effects/steel/steel_315_321.h"

#include <algorithm>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_guardian_beast.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_shared_updates.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/nature/nature_215_224.h"
#include "kit/gfx.h"

namespace {

// Image handle storage for 321: SkillFx321Load queues the load into it, the beast's front draw
// reads it and SkillFx321Unload deletes it.
int byakko[2];

// Slot 0's cell counter: a cell shows for four calls (the first for three), then moves by `step`.
void StepCellCounter(float step) {
    SkillGrWork& w = skill_gr_work;
    w.work_b[0] += 1.0f;
    // With work_b starting at 0, the cell moves on at the 4th, 8th, 12th call and so on.
    if (w.work_b[0] < 4.0f) return;
    w.work_b[0] = 0.0f;
    w.work_c[0] += step;
}

// 317, 318, 320: the one sprite at the user's centre, slot 0.
void SetUpUserSprite(const EffectDolls& d, float cell) {
    // Phase 1 with frame 0 sends the next call to StepStartActing, and alpha 0 hides the sprite
    // until phase 2 lights it.
    SkillGrWork& w = skill_gr_work;
    w.pos[0] = d.U();
    w.alpha[0] = 0.0f;
    w.scale[0] = d.su();
    w.work_b[0] = 0.0f;
    w.work_c[0] = cell;
    w.frame = 0;
    w.phase = 1;
}

}  // namespace

// ---- 316: rings shrink around the user ----

int SkillFx316Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    switch (w.phase) {
    case 0:
        // work_b holds each ring's start frame: 0, 10 and 20.
        for (int i = 0; i < 3; ++i) {
            w.pos[i] = d.U();
            w.alpha[i] = 0.0f;
            w.scale[i] = su;
            w.work_b[i] = 10.0f * static_cast<float>(i);
        }
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        return StepStartActing(d);
    case 2: {
        if (w.frame >= 60) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        for (int i = 0; i < 3; ++i) {
            // Each ring plays the sound as it lights, through the se shared by the whole loop.
            if (w.work_b[i] == static_cast<float>(w.frame)) {
                w.alpha[i] = 255.0f;
                se.Play(35);
            }
            // A lit ring loses su/30 a call and reaches half size about 15 calls after lighting.
            // It then fades 12 a call for about 22 more, so the third ring, lit at frame 20, is
            // out near frame 55.
            if (w.alpha[i] > 0.0f) w.scale[i] -= su / 30.0f;
            if (w.scale[i] <= su / 2.0f) w.alpha[i] -= 12.0f;
        }
        w.frame += 1;
        return 1;
    }
    case 3:
        w.alpha[0] = w.alpha[1] = 0.0f;  // the third has faded out by now
        d.user->pose = 0;
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// ---- 317: focus lines close in on the user ----

int SkillFx317Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        SetUpUserSprite(d, 5.0f);
        return 1;
    case 1:
        return StepStartActing(d);
    case 2:
        if (w.frame >= 24) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        if (w.frame == 0) {
            w.alpha[0] = 255.0f;
            PlaySe(107);
        }
        if (w.alpha[0] > 0.0f) {
            // From cell 5 the counter gives 4 at frame 3, 3 at frame 7 and 0 at frame 19. Alpha
            // falls 12 a call from frame 7 and is about 111 when cell 0 cuts it.
            StepCellCounter(-1.0f);
            if (w.work_c[0] <= 3.0f) w.alpha[0] -= 12.0f;
            if (w.work_c[0] <= 0.0f) w.alpha[0] = 0.0f;  // cell 0 is never shown
        }
        w.frame += 1;
        return 1;
    case 3:
        w.alpha[0] = 0.0f;
        w.phase = 4;
        d.user->pose = 0;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx317DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // TruncOpacity turns the float cell counter into the sheet index.
    DrawSlotRotatedFloatTest(0, SkillGrSheetCell(kSheetSyuutyuusen, TruncOpacity(w.work_c[0])), 18, 0.0f, 0);
    EndEffectDraw();
}

// ---- 318: focus lines open while the user dashes forward ----

int SkillFx318Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    switch (w.phase) {
    case 0:
        SetUpUserSprite(d, 0.0f);
        // The tint slot starts clear. Phase 1 raises it 3.4 a call to its cap of 102, about 30
        // calls, before the dash starts.
        w.alpha[kSlotTint] = 0.0f;
        return 1;
    case 1:
        w.alpha[kSlotTint] += 3.4f;
        if (w.alpha[kSlotTint] > 102.0f) {
            w.alpha[kSlotTint] = 102.0f;
            d.user->pose = 1;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2:
        if (w.frame >= 24) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        d.user->slide_x = std::max(d.user->slide_x + su, 5.0f * su);  // the dash: 5 su at once, then su a call
        if (w.frame == 0) {
            w.alpha[0] = 255.0f;
            PlaySe(107);
        } else if (w.alpha[0] <= 0.0f) {
            w.frame += 1;
            return 1;
        }
        w.pos[0] = d.U();  // read after the slide: the lines follow the doll
        StepCellCounter(1.0f);
        // Counting up from 0, cell 3 comes at frame 11 and cell 6 at frame 23, so alpha falls 12 a
        // call to about 111 before it is cut.
        if (w.work_c[0] >= 3.0f) w.alpha[0] -= 12.0f;
        if (w.work_c[0] >= 6.0f) w.alpha[0] = 0.0f;
        w.frame += 1;
        return 1;
    case 3:
        w.alpha[0] = 0.0f;
        // The phase ends on the tint alone. If slide_x was 0 before, the dash reaches 5 su plus 23
        // more, 28 su, and the roughly 30 fade calls bring it back to 0 first.
        w.alpha[kSlotTint] -= 3.4f;
        d.user->slide_x = std::max(d.user->slide_x - su, 0.0f);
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

// ---- 319: a pale flash over the user ----

int SkillFx319Update(int side) {
    SkillGrWork& w = skill_gr_work;
    BattleDoll& user = *EffectDolls(side).user;
    switch (w.phase) {
    case 0:
        user.flash1_colour = static_cast<std::int32_t>(KitPackColor(170, 170, 190));
        user.flash1_opacity = 0.0f;
        PlaySe(108);
        user.pose = 1;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        // At 16 a call the flash passes 255 on the 16th call, and the hold that follows lasts
        // exactly 30 calls.
        user.flash1_opacity += 16.0f;
        if (user.flash1_opacity > 255.0f) {
            user.flash1_opacity = 255.0f;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2:
        if (++w.frame == 30) {
            w.frame = 0;
            w.phase = 3;
        }
        return 1;
    case 3:
        // The user's pose is left at 1: the battle resets it at the next turn.
        user.flash1_opacity -= 16.0f;
        // The fade mirrors the rise: 16 a call, about 16 calls from 255 to 0.
        if (user.flash1_opacity < 0.0f) {
            user.flash1_opacity = 0.0f;
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// ---- 320: a sparkle beside the user ----

int SkillFx320Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const float su = d.su();
        // The sparkle sits 16 su ahead along the facing, with d.dir giving the sign, and 8 su up.
        // Its scale of 4 does not follow su.
        w.pos[0] = {d.U().x + 16.0f * su * d.dir, d.U().y - 8.0f * su};
        w.scale[0] = 4.0f;
        w.alpha[0] = 255.0f;
        w.work_b[0] = w.work_c[0] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        PlaySe(10);
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 2;
        return 1;
    case 2:
        // From 0 the cell reaches 4 on the 16th call, so cells 0 to 3 show and alpha is cut in
        // that same call.
        StepCellCounter(1.0f);
        if (w.work_c[0] >= 4.0f) {
            w.alpha[0] = 0.0f;
            w.frame = 0;
            w.phase = 3;
        }
        return 1;
    case 3:
        w.phase = 4;
        d.user->pose = 0;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx320DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawSlotRotated(0, SkillGrSheetCell(kSheetKyupin, TruncOpacity(w.work_c[0])), 17, 0.0f, 0);
    EndEffectDraw();
}

// ---- 321: the white guardian beast ----

void FxGuardianBeastDrawFront321(int) { FxGuardianBeastDrawFront(byakko); }
void SkillFx321Load() { QueueOwnImage(byakko, "byakko.png", {2, 2, 1, 118, 102}); }
void SkillFx321Unload() { DeleteOwnImage(byakko); }

// ---- registration ----

namespace {
// Columns: skill number, update, back draw, front draw, load and unload, with nullptr where a row
// has none.
constexpr SkillGrRow kRows[] = {
    {315, SkillFx315Update, nullptr, SkillFx315DrawFront, nullptr, nullptr},
    {316, SkillFx316Update, nullptr, SkillFx316DrawFront, nullptr, nullptr},
    {317, SkillFx317Update, nullptr, SkillFx317DrawFront, nullptr, nullptr},
    {318, SkillFx318Update, FxScreenTintDrawBack318, SkillFx317DrawFront, nullptr, nullptr},
    {319, SkillFx319Update, nullptr, nullptr, nullptr, nullptr},
    {320, SkillFx320Update, nullptr, SkillFx320DrawFront, nullptr, nullptr},
    {321, FxGuardianBeastUpdate321, FxScreenTintDrawBack47, FxGuardianBeastDrawFront321, SkillFx321Load,
     SkillFx321Unload},
};
}  // namespace

std::span<const SkillGrRow> SteelEffects315To321() { return kRows; }

// The reinforce scene's style change (with its sparkle animation) and ability change pages. Entered from
// the command menu; both write the doll once, in the middle of their animation.
#include <algorithm>
#include <cmath>

#include "app/action_input.h"
#include "app/geometry.h"
#include "app/sound.h"
#include "data/data_tables.h"
#include "data/doll_services.h"
#include "kit/system.h"
#include "menus/menu_frame.h"
#include "menus/menu_scenes.h"
#include "menus/reinforce.h"

namespace {

// Every function here works on the shared reinforce state through this alias, including the
// animation fields.
ReinforceState& r = reinforce_entry;

constexpr float kCentreX = 480.0f, kCentreY = 360.0f;
// kMaxPp caps pp after a style change; kAbilityCost is taken from pp for each ability change.
constexpr int kMaxPp = 999, kAbilityCost = 20;

// Both pages go back to the command menu through the skill list's leaving step.
void LeavePage() {
    PlaySe(4);
    // Step 1 of the skill list returns to the command menu once the fade is done.
    r.list_step = 1;
    StartReinforceFade(1, kReinforceLevelList);
}

void StartSparkles() {
    for (int k = 0; k < kSparkleCount; ++k) {
        ReinforceSparkle& s = r.sparkles[k];
        s.life = 0;
        s.distance = 0;
        reinforce_points[k] = {kCentreX, kCentreY};
        // Each sparkle waits until anim_frame reaches its start frame, so the sparkles leave the
        // centre at staggered times.
        s.start_frame = 20 + KitRandom(49);
        // If KitRandom returns 3, the size is 0.8.
        s.size = KitRandom(5) / 10.0 + 0.5;
    }
    r.anim_phase = 1;
    r.glow_scale = 1.0;
    r.burst_alpha = 255;
    r.glow_alpha = 0;
    r.anim_frame = 0;
}

// A started sparkle loses 24 life per frame and restarts at 1024 with distance 0 when life drops
// below 1. Starting from life 0, it resets on its first frame and then runs for 43 frames, moving
// out 4 units per frame. It reaches 172 before returning to the centre.
void AdvanceSparkles() {
    for (int k = 0; k < kSparkleCount; ++k) {
        ReinforceSparkle& s = r.sparkles[k];
        if (s.start_frame > r.anim_frame) continue;
        s.life -= 24;
        if (s.life < 1) {
            s.life = 1024;
            s.distance = 0;
        }
        s.distance += 4;
        // Sparkle k points at k sixteenths of a full turn.
        const Vec2 v = VectorFromAngleD(static_cast<float>(s.distance), k * 2.0 * M_PI / 16.0);
        reinforce_points[k] = {kCentreX + v.x, kCentreY + v.y};
    }
    // The glow fades in first, 48 per frame (0, 48, …, 240, 255), and the burst waits until it is
    // full.
    if (r.glow_alpha < 255) {
        r.glow_alpha = std::min(255, r.glow_alpha + 48);
        return;
    }
    // burst_alpha equals 255 only before its first decrease, so this sound plays once per
    // animation.
    if (r.burst_alpha == 255) PlaySe(41);
    r.burst_alpha = std::max(0, r.burst_alpha - 24);
    r.glow_scale += 0.01;
}

// Writes style_cursor as the new style and adds 20 pp, capped at 999. If the new form has no
// ability in the stored slot, the slot falls back to 0. The result is refreshed and copied back
// into the target doll.
void ApplyStyleChange() {
    DollCore w = DecodeReinforceWork();
    w.style = static_cast<std::uint8_t>(r.style_cursor);
    w.pp = static_cast<std::uint16_t>(std::min(kMaxPp, w.pp + 20));
    if (GetDollForm(w.species, w.style).abilities[w.ability_slot & 3] == 0) w.ability_slot = 0;
    PackPartyDoll(&reinforce_work, &w, 0);
    RefreshPartyDoll(&reinforce_work);
    *r.target = reinforce_work;
}

void ApplyAbilityChange() {
    DollCore w = DecodeReinforceWork();
    // pp never goes below zero: with 15 pp it becomes 0.
    w.pp = static_cast<std::uint16_t>(w.pp >= kAbilityCost ? w.pp - kAbilityCost : 0);
    w.ability_slot = r.alt_ability_slots[r.ability_cursor];
    PackPartyDoll(&reinforce_work, &w, 0);
    *r.target = reinforce_work;
}

}  // namespace

void EnterStyleChangePage() {
    ReloadReinforceWork();
    r.page = kPageStyle;
    r.style_step = 0;
    r.style_cursor = 0;
    r.on_back_button = 0;
    r.yes_no_shown = 0;
    r.ability_flash = 0;
    r.style_flash = 0;
    const DollCore w = DecodeReinforceWork();
    r.style_count = CollectStyleKinds(w.species, r.style_kinds);
    // The sprites loaded here are released on every path that leaves the page.
    LoadDollSprites(w.species);
}

void StyleChangeInput() {
    switch (r.style_step) {
    case 0:
        MoveReinforceRow(r.style_cursor, r.style_count, 16);
        if (MenuPressed(5)) {
            if (r.on_back_button) {
                ReleaseDollSprites(DecodeReinforceWork().species);
                LeavePage();
            } else if (r.style_cursor == 0) {
                PlaySe(5);
            } else {
                r.style_step = 1;
                r.yes_no_cursor = 0;
                r.yes_no_shown = 1;
                PlaySe(3);
            }
        } else if (MenuPressed(6) && GetActionInput(5) == 0) {
            ReleaseDollSprites(DecodeReinforceWork().species);
            LeavePage();
        }
        break;
    case 1: {
        const ReinforceDialog answer = ReinforceDialogInput();
        if (answer == kDialogYes) {
            r.style_step = 2;
            r.anim_phase = 0;
        } else if (answer != kDialogOpen) {
            if (answer == kDialogNo) PlaySe(3);
            r.style_step = 0;
        }
        break;
    }
    case 2:
        // The animation reads no key.
        if (r.anim_phase == 0) StartSparkles();
        if (r.anim_phase == 1) {
            r.style_flash += 48;
            if (r.style_flash >= 255) {
                r.style_flash = 255;
                r.anim_phase = 2;
                // The doll changes while the flash is at its peak.
                ApplyStyleChange();
            }
        } else if (r.anim_phase == 2) {
            // StartSparkles set anim_frame to 0, so phase 2 lasts until the count passes 120.
            if (++r.anim_frame > 120) r.anim_phase = 3;
            AdvanceSparkles();
        } else if (r.anim_phase == 3) {
            ++r.anim_frame;
            AdvanceSparkles();
            // The flash falls from 255 in 11 frames, since 255 - 24 × 11 drops below zero.
            r.style_flash -= 24;
            if (r.style_flash <= 0) {
                r.style_flash = 0;
                r.style_step = 3;
            }
        }
        break;
    case 3:
        if (MenuPressed(5) || MenuPressed(6)) {
            PlaySe(3);
            ReleaseDollSprites(DecodeReinforceWork().species);
            r.list_step = 1;
            StartReinforceFade(1, kReinforceLevelList);
        }
        break;
    default: break;
    }
}

void EnterAbilityChangePage() {
    ReloadReinforceWork();
    r.page = kPageAbility;
    r.ability_step = 0;
    r.ability_cursor = 0;
    r.on_back_button = 0;
    r.yes_no_shown = 0;
    r.ability_flash = 0;
    r.flash_rising = 0;
    const DollCore w = DecodeReinforceWork();
    const DollForm& form = GetDollForm(w.species, w.style);
    r.alt_ability_count = 0;
    // Only non-empty abilities become rows, and alt_ability_slots maps each row back to its slot
    // in the form.
    for (int k = 0; k < 4; ++k) {
        if (form.abilities[k] == 0) continue;
        r.alt_abilities[r.alt_ability_count] = form.abilities[k];
        r.alt_ability_slots[r.alt_ability_count] = static_cast<std::uint8_t>(k);
        ++r.alt_ability_count;
    }
}

void AbilityChangeInput() {
    switch (r.ability_step) {
    case 0:
        MoveReinforceRow(r.ability_cursor, r.alt_ability_count, 16);
        if (MenuPressed(5)) {
            // With no abilities listed, confirming acts like the back button.
            if (r.on_back_button || r.alt_ability_count == 0) {
                LeavePage();
            } else if (r.alt_abilities[r.ability_cursor] == CurrentAbility(DecodeReinforceWork())) {
                PlaySe(5);
            } else {
                r.ability_step = 1;
                r.yes_no_cursor = 0;
                r.yes_no_shown = 1;
                PlaySe(3);
            }
        } else if (MenuPressed(6) && GetActionInput(5) == 0) {
            LeavePage();
        }
        break;
    case 1: {
        const ReinforceDialog answer = ReinforceDialogInput();
        if (answer == kDialogYes) {
            r.ability_step = 2;
            r.flash_rising = 1;
            PlaySe(41);
        } else if (answer != kDialogOpen) {
            if (answer == kDialogNo) PlaySe(3);
            r.ability_step = 0;
        }
        break;
    }
    case 2:
        // The flash moves 12 per frame: it rises for 22 frames, writes the doll at 255, then falls
        // for 22 frames to 0.
        if (r.flash_rising) {
            r.ability_flash += 12;
            if (r.ability_flash >= 255) {
                r.ability_flash = 255;
                r.flash_rising = 0;
                ApplyAbilityChange();
            }
        } else {
            r.ability_flash -= 12;
            if (r.ability_flash <= 0) {
                r.ability_flash = 0;
                r.ability_step = 3;
            }
        }
        break;
    case 3:
        if (MenuPressed(5) || MenuPressed(6)) {
            PlaySe(3);
            r.list_step = 1;
            StartReinforceFade(1, kReinforceLevelList);
        }
        break;
    default: break;
    }
}

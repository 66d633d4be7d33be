// The battle screen's drawing (see battle_screen.h).
#include "battle/battle_screen.h"

#include <algorithm>
#include <cmath>

#include "app/geometry.h"
#include "app/main_loop_state.h"
#include "app/message_window.h"
#include "app/scenes.h"
#include "app/window.h"
#include "battle/battle_graphics.h"
#include "battle/battle_hud.h"
#include "battle/battle_records.h"
#include "battle/battle_end.h"
#include "battle/battle_setup.h"
#include "battle/doll_sprites.h"
#include "battle/entry_anims.h"
#include "battle/intro_result.h"
#include "battle/status_anims.h"
#include "battle/weather.h"
#include "effects/core/skill_gr.h"
#include "skill_rules/skill_rule_tables.h"
#include "kit/gfx.h"
#include "kit/text.h"
#include "kit/window.h"

// Sixteen sprites of the location backdrop. Each style's fill tests a slot it sets for the -1 that
// ResetBattleBackdrop leaves there. After a reset, the next UpdateLocationBg therefore fills the
// slots again for the current location.
BackdropSlot battle_backdrop[kBackdropSlots];
// Drawn only while its opacity is above 0, and after everything else.
ScreenFade screen_fade;
// Added to the centre of every drawn backdrop slot; StartBattle zeroes it.
Vec2 shake_offset;
// When nonzero, everything drawn before the message window is clipped to the rows above y 544, and
// the window is drawn after the menus.
std::uint8_t battle_message_shown = 0;
unsigned battle_message_colour = 0;

namespace {

constexpr int kBlendAlpha = 17;
constexpr int kBlendAdd = 18;
// Slots 0-9 are drawn before the skill effect's back layer and the dolls. Slots 10-15 are drawn
// after the status animations and the ability banner.
constexpr int kFirstFrontSlot = 10;
constexpr int kLayerWidth = 1080;  // one backdrop layer at 4 x scale
constexpr int kMessageWindowTop = 544;

int Layer(int k) { return battle_graphics.backdrop[k]; }

// The partner of a scrolling pair sits one layer width beside the first.
int Wrap(int x) { return x > 0 ? x - kLayerWidth : x + kLayerWidth; }

// Slot `first` scrolls by `step` a frame; slot `first + 1` follows it one layer width away.
void Scroll(int first, int step) {
    BackdropSlot& a = battle_backdrop[first];
    a.counter = (a.counter + step) % 21600;
    // The counter wraps at 21600, so x runs from -1080 to 1079. Counter 0 gives x -1080 with its
    // partner at 0; counter 10810 gives x 1 with its partner at -1079. The pair thus stays side by
    // side across the centre.
    a.x = (a.counter - 10800) / 10;
    battle_backdrop[first + 1].x = Wrap(a.x);
}

// Slots 5, 6 (and 7) hold the frames of layer 1 cut into 270 x 220 pieces at these x.
void CutFrames(const int* xs, int count) {
    for (int k = 0; k < count; ++k) {
        BackdropSlot& slot = battle_backdrop[5 + k];
        slot.image = KitSubImage(xs[k], 0, 270, 220, Layer(1));
        // Opacity 0 keeps these slots themselves from being drawn; Animate only copies their
        // images into slot 2.
        slot.opacity = 0.0;
    }
}

// Sets the images for a style once. Each case returns early when its guard slot already holds an
// image, so calling this every frame changes nothing after the first fill. Slots a style does not
// set stay empty and are skipped when drawn.
void FillOnce(BackdropStyle style) {
    BackdropSlot* b = battle_backdrop;
    switch (style) {
    case kBackdropScrollingSky:
        if (b[0].image != -1) return;
        b[0].image = b[1].image = Layer(0);
        b[2].image = Layer(1);
        return;
    case kBackdropFlicker: {
        if (b[0].image != -1) return;
        b[0].image = b[1].image = Layer(0);
        static constexpr int kFrames[3] = {0, 540, 270};
        CutFrames(kFrames, 3);
        return;
    }
    case kBackdropTwoLayers:
        if (b[1].image != -1) return;
        b[0].image = b[1].image = Layer(0);
        b[2].image = Layer(1);
        // Slots 13 and 14 are front slots, so layer 2 scrolls over the dolls.
        b[13].image = b[14].image = Layer(2);
        return;
    case kBackdropAlternation: {
        if (b[0].image != -1) return;
        b[0].image = b[1].image = Layer(0);
        static constexpr int kFrames[2] = {0, 270};
        CutFrames(kFrames, 2);
        return;
    }
    case kBackdropRings:
        if (b[1].image != -1) return;
        b[0].image = Layer(0);
        b[1].image = b[2].image = Layer(1);
        // These slots are drawn at 2 x instead of the usual 4 x.
        b[1].scale = b[2].scale = 0.5;
        b[3].image = b[4].image = Layer(2);
        // The pair of layer 2 is drawn faint, at opacity 32.
        b[3].opacity = b[4].opacity = 32.0;
        b[5].image = b[6].image = Layer(3);
        for (int k = 1; k <= 8; ++k) b[k].blend = kBlendAdd;
        return;
    case kBackdropStatic:
        if (b[1].image != -1) return;
        b[0].image = Layer(0);
        b[1].image = Layer(1);
        return;
    case kBackdropNone:
        return;
    }
}

void Animate(BackdropStyle style) {
    BackdropSlot* b = battle_backdrop;
    switch (style) {
    case kBackdropScrollingSky:
        Scroll(0, 2);
        return;
    case kBackdropFlicker:
        // The frame shown is read from the slot that holds it, not computed from handle values.
        b[2].counter += 1;
        // The counter advances every frame, so the three frames cut at x 0, 540 and 270 take turns
        // one frame each.
        b[2].image = b[5 + b[2].counter % 3].image;
        Scroll(0, 2);
        return;
    case kBackdropTwoLayers:
        Scroll(0, 2);
        Scroll(13, 1);
        return;
    case kBackdropAlternation:
        b[2].counter += 1;
        // Dividing by 4 holds each of the two frames for four frames: counters 1-3 show slot 5,
        // 4-7 show slot 6, and 8-11 show slot 5 again.
        b[2].image = b[5 + (b[2].counter / 4) % 2].image;
        Scroll(0, 2);
        return;
    case kBackdropRings: {
        Scroll(1, 4);
        b[3].counter = (b[3].counter + 80) % 35200;
        // Slots 3 and 4 scroll vertically as a pair 1760 apart. Counter 0 gives y 1760 and counter
        // 80 gives 1752, down to -1752 at 35120 before wrapping.
        b[3].y = (17600 - b[3].counter) / 10;
        b[4].y = b[3].y > 0 ? b[3].y - 1760 : b[3].y + 1760;
        // Set every frame, overriding the opacity these slots were filled with.
        b[5].opacity = b[6].opacity = 128.0;
        const int c = ++b[5].counter;
        // The angle grows a tenth of a degree per frame, converted to radians.
        b[5].angle = b[6].angle = (c / 10.0) * kPi / 180.0;
        b[5].scale = (c % 140) / 100.0;
        // Both scales run from 0 to 1.39 over 140 frames, half a cycle apart. At scale 0 (c a
        // multiple of 140 for slot 5) the slot is skipped when drawn.
        b[6].scale = ((c + 70) % 140) / 100.0;
        return;
    }
    case kBackdropNone:
    case kBackdropStatic:
        return;
    }
}

// Draws slots [first, last) by the slot rule, setting the blend only when it changes.
void DrawBackdropSlots(int first, int last) {
    // Starting both at -1 forces a KitSetBlendMode call for the first drawn slot. The mode of the
    // last drawn slot is still set on return.
    int mode = -1, param = -1;
    for (int k = first; k < last; ++k) {
        const BackdropSlot& slot = battle_backdrop[k];
        // Empty, transparent and zero-scale slots are skipped without touching the blend.
        if (slot.opacity <= 0.0 || slot.scale <= 0.0 || slot.image == -1) continue;
        const int opacity = static_cast<int>(slot.opacity);
        if (slot.blend != mode || opacity != param) {
            mode = slot.blend;
            param = opacity;
            KitSetBlendMode(mode, param);
        }
        // Slot offsets are taken from the point (480, 278); the sum is truncated toward zero.
        const int x = static_cast<int>(slot.x + static_cast<double>(shake_offset.x) + 480.0);
        const int y = static_cast<int>(slot.y + static_cast<double>(shake_offset.y) + 278.0);
        KitDrawImageRotated(x, y, slot.scale * 4.0, slot.angle, slot.image, 1, 0);
    }
}

void DrawPartyBar(int side) {
    if (side == 0) {
        KitDrawImageStretched(-108, 142, 170, 152, battle_graphics.images[kImgHandleDollBase], 1);
    } else {
        KitDrawImageStretched(1078, 142, 800, 152, battle_graphics.images[kImgHandleDollBase], 1);
    }
    const BattleGrid icons = side == 0 ? kGridHandleDollOwn : kGridHandleDollOpp;
    for (int k = 0; k < 6; ++k) {
        PartySlot& slot = battle_sides[side].slots[k];
        // Empty slots are skipped but keep their place, so each icon's x depends only on its slot
        // index.
        if (StoredDollSpecies(slot.party_doll.stored) == 0) continue;
        // Side 0 runs leftward from 144 (slot 5 at 24); side 1 runs rightward from 826 (slot 5 at
        // 946).
        const int x = side == 0 ? 144 - 24 * k : 826 + 24 * k;
        KitDrawImageRotated(x, 141, 1.0, 0.0, BattleGridCell(icons, PartyIconCell(&slot)), 1, 0);
    }
}

// The running skill effect's layer behind or in front of the dolls, then the running skill rule's
// layer of the same depth.
void DrawSkillEffectLayer(bool front) {
    const std::uint16_t skill = skill_gr_work.current_skill;
    // Skill ids from kSkillGrIds up draw nothing from the effect table; the skill rule layer is
    // drawn either way.
    if (skill < kSkillGrIds) {
        (front ? SkillGrDrawFrontTable : SkillGrDrawBackTable)[skill](skill_gr_work.current_side);
    }
    if (front) {
        DrawSkillRuleFront();
    } else {
        DrawSkillRuleBack();
    }
}

void DrawMessageWindow() {
    KitDrawImageStretched(0, kMessageWindowTop, kGameWidth, kGameHeight, battle_graphics.images[kImgMessageBase], 0);
    KitSetFontSpacing(-1, font19);
    DrawMessage(font19, 30, 568, battle_message_colour, 6, 2.0);
}

void DrawScreenFade() {
    int r = 0, g = 0, b = 0;
    KitUnpackColor(screen_fade.colour, &r, &g, &b);
    // The fade colour fills screen_work fully opaque, and the blend below applies the fade's
    // opacity. Setting the blend back to 255 afterwards keeps the fade's opacity from carrying
    // into later drawing.
    KitFillImage(screen_work, r, g, b, 255);
    KitSetBlendMode(kBlendAlpha, screen_fade.opacity);
    KitDrawImage(0, 0, screen_work, 0);
    KitSetBlendMode(kBlendAlpha, 255);
}

void DrawIndicator(const int* images, const int* white, int shown, int flash) {
    // Out-of-range values show the first or last of the five images instead of reading outside the
    // arrays.
    const int k = std::clamp(shown, 0, 4);
    KitDrawImageRotated(480, 74, 2.0, 0.0, images[k], 1, 0);
    // The white copy is laid over the same image at the flash opacity. Weather and terrain are
    // both drawn at the same point.
    if (flash <= 0) return;
    KitSetBlendMode(kBlendAlpha, flash);
    KitDrawImageRotated(480, 74, 2.0, 0.0, white[k], 1, 0);
    KitSetBlendMode(kBlendAlpha, 255);
}

}  // namespace

void ResetBattleBackdrop() {
    // In field order: image -1, x 0, y 0, blend 17, opacity 255, scale 1, angle 0, counter 0.
    for (BackdropSlot& b : battle_backdrop) b = BackdropSlot{-1, 0, 0, kBlendAlpha, 255.0, 1.0, 0.0, 0};
}

void ResetBattleScreenWork() {
    ResetStatusAnims();
    ResetEntryAnims();
    ResetDollPoses();
}

BackdropStyle BackdropStyleOf(int location) {
    switch (location) {
    case 0: case 1: case 6: case 7: case 21: case 23: case 30: case 31: case 38: case 39: case 41:
        return kBackdropScrollingSky;
    case 5: return kBackdropFlicker;
    case 8: case 25: return kBackdropTwoLayers;
    case 18: return kBackdropAlternation;
    case 42: return kBackdropRings;
    case 13: case 14: case 17: case 19: case 20: case 22: case 26: case 34: case 35: case 36: case 37:
        return kBackdropNone;
    // Every location not listed above uses two static layers.
    default: return kBackdropStatic;
    }
}

void UpdateLocationBg() {
    const BackdropStyle style = BackdropStyleOf(location_bg);
    // The style is derived from location_bg every frame. The fill must come first, because the
    // flicker and alternation animations copy images out of the slots 5-7 it fills.
    FillOnce(style);
    Animate(style);
}

void DrawFieldIndicator() {
    const FieldState& field = *GetFieldState();
    DrawIndicator(battle_graphics.weather, battle_graphics.weather_white, field.shown_weather, weather_change.flash);
    DrawIndicator(battle_graphics.terrain, battle_graphics.terrain_white, field.shown_terrain, terrain_change.flash);
}

int PartyIconCell(PartySlot* slot) {
    PartyDoll& party = slot->party_doll;
    // Called before the HP test, so it runs for fainted dolls as well. A fainted doll shows cell 2
    // whatever its ailment.
    const bool healthy = PartyDollHasStatus(&party, 0);
    if (party.hp <= 0) return 2;
    return healthy ? 0 : 1;
}

void DrawBattle() {
    // The pose and the backdrop advance before the early returns, so their animations keep time on
    // frames that are not drawn.
    UpdateDollPose();
    UpdateLocationBg();
    if (!KitIsWindowActive() && !KitIsWindowed()) return;
    if (!draw_this_frame) return;
    KitSetDrawTarget(game_buffer);
    // The message window is drawn opaque over the bottom of the screen last: nothing under it is drawn.
    // (The canvases drawn into on the way are all smaller than what the cut leaves.)
    const bool window_shown = battle_message_shown != 0;
    if (window_shown) {
        const KitRect above_window{0, 0, kGameWidth, kMessageWindowTop};
        KitSetDrawClip(&above_window);
    }
    DrawBackdropSlots(0, kFirstFrontSlot);
    // Resets whatever blend the backdrop slots left before the skill effects and dolls are drawn.
    KitSetBlendMode(kBlendAlpha, 255);
    DrawSkillEffectLayer(false);
    DrawDoll(0);
    DrawDoll(1);
    DrawSkillEffectLayer(true);
    DrawAilmentAnim();
    DrawSealAnim();
    DrawAccessoryAnim();
    DrawRecoveryAnim();
    DrawAbilityBanner();
    DrawBackdropSlots(kFirstFrontSlot, kBackdropSlots);
    DrawHud(0);
    DrawHud(1);
    DrawFieldIndicator();
    DrawPartyBar(0);
    // Wild and event-doll battles draw no opponent party bar.
    if (battle_kind != kBattleWild && battle_kind != kBattleEventDoll) DrawPartyBar(1);
    if (battle_intro_active) DrawBattleIntroOverlay();
    if (battle_result_active) DrawBattleResult();
    DrawBattleMenus();
    if (window_shown) {
        // The clip is lifted first so the window can cover the rows from 544 down.
        KitSetDrawClip(nullptr);
        DrawMessageWindow();
    }
    // The fade is drawn over everything, the message window included.
    if (screen_fade.opacity > 0) DrawScreenFade();
}

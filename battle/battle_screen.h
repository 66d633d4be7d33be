// The battle screen: one frame of the battle scene composed into the game buffer (backdrop, dolls, skill
// effect layers, status animations, panels, party bars, intro and result, menus, message, fade), the
// animated location backdrop and the weather and terrain indicator. Run by the battle's frame driver
// after each phase step; the phases, effects and animations only set the state drawn here.
#pragma once

#include <cstdint>

#include "app/geometry.h"

struct PartySlot;

// One sprite of the backdrop: slots 0-9 are drawn behind the dolls, 10-15 over them.
struct BackdropSlot {
    std::int32_t image;  // -1 empty
    std::int32_t x, y;   // offsets of the image centre from (480, 278)
    std::int32_t blend;  // 17 alpha, 18 additive
    double opacity;      // 0..255
    double scale;        // drawn at 4 x this
    double angle;        // radians
    std::int32_t counter;
};
constexpr int kBackdropSlots = 16;
extern BackdropSlot battle_backdrop[kBackdropSlots];
// Every slot empty, blend 17 at 255, scale 1 (the battle set-up).
void ResetBattleBackdrop();

// The full-screen colour layer drawn last.
struct ScreenFade {
    std::int32_t opacity;  // 0..255
    unsigned colour;       // packed
};
extern ScreenFade screen_fade;

// The screen shake the skill effects set, added to every backdrop slot.
extern Vec2 shake_offset;
// The message window is drawn, in this text colour.
extern std::uint8_t battle_message_shown;
extern unsigned battle_message_colour;

// What the battle begin resets of the screen's animations: the status animations, the entry and faint
// animations and the dolls' poses.
void ResetBattleScreenWork();

// Draws the battle screen into the game buffer unless the frame is skipped or the full screen is
// inactive; the pose and backdrop animations advance every frame either way.
void DrawBattle();
// Advances the backdrop animation of the battle's location, filling the slots on its first call.
void UpdateLocationBg();
void DrawFieldIndicator();

// The party icon's cell for a slot: 2 fainted, 1 with an ailment, else 0. An ailment held only in status
// slot 2 is moved to slot 1 first.
int PartyIconCell(PartySlot* slot);

// The seven backdrop styles of the locations.
enum BackdropStyle : int {
    kBackdropScrollingSky,
    kBackdropFlicker,
    kBackdropTwoLayers,
    kBackdropAlternation,
    kBackdropRings,
    kBackdropNone,
    kBackdropStatic
};
BackdropStyle BackdropStyleOf(int location);

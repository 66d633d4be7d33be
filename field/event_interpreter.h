// The event interpreter: RunEvent steps the program of the event page once a field frame and keeps the
// cut-scene bars and the map-name banner moving. Its globals are drawn by the field overlays.
#pragma once

#include <cstdint>

#include "field/event_script.h"

// Instructions one frame may run before the program is taken as stuck (a loop with no wait) and ended.
constexpr int kEventFrameBudget = 10000;
// Scripts one frame's run may load by opcode 7; the script loaded by the last of them starts on the next
// frame, so scripts that keep chaining cannot hold a frame.
constexpr int kEventChainsPerFrame = 8;
constexpr int kLetterboxFull = 60;  // bar height: screen height / 12
constexpr int kLetterboxStep = 10;  // screen height / 72 a frame
constexpr int kLetterboxIdleMax = 30;
constexpr int kLetterboxHoldFrames = 6;  // idle frames the bars stay before they retract
constexpr float kMapBannerHeight = 60.0f;

extern std::uint8_t event_skip_pressed;  // action 5 or 6 just pressed this frame
// screen_fade_alpha and screen_fade_white are the player's fade (field/player.h); transition_colour is the
// field scene's (field/field_scene.h).
extern std::uint8_t scene_fade_out;  // a scene-switching opcode fades to black before switching
extern int event_picture;            // picture of opcode 11; 0 = none, -1 = failed to load
extern std::int32_t event_picture_alpha;
extern std::uint8_t narration_on;     // opcode 33 types text over the field without the talk window
extern std::int32_t narration_state;  // the message window's last result for it
extern std::uint8_t money_display_on;
extern std::int32_t letterbox_height;       // each bar, in pixels
extern std::int32_t letterbox_idle_frames;  // 0-30: frames since the bars last had a reason to stay
extern float map_banner_pos;                // 0 hidden to 60
extern std::uint8_t map_banner_on;
extern std::int32_t map_banner_frames;
extern char map_banner_last[32];

// Once a field frame (after the camera scroll, before the pause menu).
void RunEvent();
// The banner shows again from the top on the next frame, even for the same map name.
void RestartMapBanner();
// The picture of opcode 11 released and its alpha 0.
void ReleaseEventPicture();

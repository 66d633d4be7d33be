// The ending (scene 23): fourteen picture scenes timed to the ending music (BGM 4), the player and the
// companion walking through scrolling landscapes, letterbox bars and the staff credits. Opened by the
// events; the scene positions are read at start-up.
#pragma once

#include <cstdint>

#include "menus/menu_scenes.h"

enum EndingStep : std::int32_t { kEndingInit = 0, kEndingFade = 1, kEndingLoad = 2, kEndingPlay = 3, kEndingFree = 4 };

constexpr int kEndingMusic = 4;  // the BGM id
constexpr int kEndingEarlyStart = 15000;  // samples a fading scene starts its fade early
constexpr int kEndingFadeStep = 6;
constexpr int kEndingSceneFadeStep = 12;

// By scene index: the picture shown and whether the scene fades to black before the next.
struct EndingScenePicture {
    std::int32_t picture;
    bool fades_out;
};
extern const EndingScenePicture EndingScenes[kEndingSceneCount];

struct EndingState {
    std::int32_t ending_state;
    std::uint8_t return_scene;
    std::int32_t fade;
    std::uint8_t fade_to_black;
    std::int32_t after_fade;
    std::int32_t scene_index;
    std::int32_t picture;
    std::int32_t scene_fade;
    std::int32_t bar_height;
    std::int32_t frames;
    std::int32_t picture_frames;  // counted in pictures 9 and above
    std::int32_t credit_frames;   // frames in pictures 1-8 without a break
    std::int32_t last_picture;
};
extern EndingState ending;

// The credits: a role line and one or two names (layout 1 or 2).
constexpr int kCreditCount = 46;
struct CreditEntry {
    char role[128];
    char name1[128];
    char name2[128];
    std::int32_t layout;
};
extern const CreditEntry ending_credits[kCreditCount];

// The ending's images by file number (back0 .. back110) and creditBase.png.
struct EndingImages {
    int back[111];
    int credit_base;
};
extern EndingImages ending_images;

// Where the ending reads its music: the play position in samples and IsBgmPlaying's answer for BGM 4.
// Tests put fakes here.
struct EndingMusic {
    int (*position)();
    int (*playing)();
};
extern EndingMusic ending_music;
extern const EndingMusic kEndingMusicFromSound;

// State 0 and the return scene; the caller then switches scene_id to 23.
void OpenEnding(std::uint8_t return_scene);
void EndingScene();
// The play state's update (one frame).
void UpdateEnding();

// ---- Rules the pictures draw by ----
// Opacity of a credit entry t frames into its 266.
int CreditOpacity(int t);
// The two x positions of a layer at speed v (its copies at four times size tile 2400 px).
struct LayerX {
    int first, second;
};
LayerX EndingLayerX(int frames, double speed);
// back100's period of 1920 px.
LayerX EndingWideLayerX(int frames, double speed);
void DrawEnding();

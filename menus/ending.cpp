// The ending's scene positions (endingState.csv), its driver and its per-frame update (see ending.h).
// The pictures are drawn in ending_draw.cpp, the credit texts are in ending_credits.cpp.
#include "menus/ending.h"

#include <algorithm>
#include <cstdio>

#include "app/action_input.h"
#include "app/asset_queue.h"
#include "app/scenes.h"
#include "app/sound.h"
#include "data/data_files.h"
#include "kit/kit.h"
#include "menus/menu_frame.h"
#include "menus/story_flags.h"

// Per scene index, the music position in samples at which that scene ends; entries the CSV does
// not reach keep their earlier values.
std::int32_t ending_times[kEndingSceneCount];
EndingState ending = {};
EndingImages ending_images = {};

// Indexed by scene index, not by picture: scene 0 shows picture 12, and scenes 8, 9 and 10 all
// show picture 1.
const EndingScenePicture EndingScenes[kEndingSceneCount] = {
    {12, true}, {0, true}, {1, true}, {2, true}, {3, true}, {4, true}, {5, true},
    {6, true},  {1, false}, {1, false}, {1, true}, {9, false}, {10, true}, {11, true},
};

namespace {

int MusicPosition() {
    const int h = bgm_handles[kEndingMusic];
    // A handle of -1 or 0 gives position 0 without asking the sound library.
    if (h == -1 || h == 0) return 0;
    return KitGetSoundPosition(h);
}

int MusicPlaying() { return IsBgmPlaying(kEndingMusic); }

// Each number is used directly as an index into back[111], so every one must stay below 111.
constexpr int kImageNumbers[] = {0,  110, 10, 11, 12, 20, 21, 22, 23, 30, 31, 32, 40, 41,
                                 50, 51, 52, 60, 61, 62, 70, 71, 100, 101, 102, 103, 104};

void QueueEndingImages() {
    for (int n : kImageNumbers) {
        char file[32];
        std::snprintf(file, sizeof(file), "back%d.png", n);
        QueueMenuImage("dat\\vh_dat1\\ending\\", file, &ending_images.back[n]);
    }
    QueueMenuImage("dat\\vh_dat1\\ending\\", "creditBase.png", &ending_images.credit_base);
}

void FreeEndingImages() {
    for (int& h : ending_images.back) FreeMenuImage(h);
    FreeMenuImage(ending_images.credit_base);
}

// Starts fully covered (fade 255) on picture 12 with full 50 px bars; the first kEndingFade pass
// uncovers the screen and then enters kEndingPlay.
void InitEnding() {
    EndingState& e = ending;
    e.scene_index = 0;
    e.picture = 12;
    e.after_fade = kEndingPlay;
    e.fade_to_black = 0;
    e.fade = 255;
    e.credit_frames = 0;
    e.frames = 0;
    e.bar_height = 50;
    e.scene_fade = 0;
    e.picture_frames = 0;
    e.last_picture = e.picture;
    RequestBgm(0, 1, 1);
}

// The fade runs towards black, and EndingScene switches to next once the fade completes.
void FadeOutInto(int next) {
    ending.fade_to_black = 1;
    ending.after_fade = next;
    ending.ending_state = kEndingFade;
}

}  // namespace

EndingMusic ending_music = {MusicPosition, MusicPlaying};
const EndingMusic kEndingMusicFromSound = {MusicPosition, MusicPlaying};

const std::int32_t* LoadEndingState() {
    UseGameArchives();
    const int h = KitFileOpen("dat\\vh_dat1\\ending\\endingState.csv", 0);
    // If the file cannot be opened the table is returned unchanged; reading stops at the first
    // line that does not scan as an integer.
    if (h <= 0) return ending_times;
    for (int i = 0; i < kEndingSceneCount; ++i) {
        int value = 0;
        if (KitFileScan(h, "%d\r\n", &value) != 1) break;
        ending_times[i] = value;
    }
    KitReleaseHandle(h);
    return ending_times;
}

void OpenEnding(std::uint8_t return_scene) {
    ending.ending_state = kEndingInit;
    ending.return_scene = return_scene;
}

void UpdateEnding() {
    EndingState& e = ending;
    ++e.frames;
    const int pos = ending_music.position();
    // The early start looks the fade up by the picture number, the fade itself by the scene index.
    const int picture_row = std::clamp(e.picture, 0, kEndingSceneCount - 1);
    // Example: at position 100000 on picture 1, whose row fades out, reached is 115000, so a scene
    // ending at 110000 has already begun its fade.
    const std::int64_t reached = static_cast<std::int64_t>(pos) + (EndingScenes[picture_row].fades_out ? kEndingEarlyStart : 0);
    // Before the end time the cover falls 12 a frame; once reached, a fading scene raises the
    // cover 12 a frame and moves on only when it is fully black (22 frames from 0), while other
    // scenes move on at once. The index stops at the last scene.
    if (reached < ending_times[e.scene_index]) {
        e.scene_fade = std::max(e.scene_fade - kEndingSceneFadeStep, 0);
    } else if (EndingScenes[e.scene_index].fades_out) {
        e.scene_fade = std::min(e.scene_fade + kEndingSceneFadeStep, 255);
        if (e.scene_fade == 255) e.scene_index = std::min(e.scene_index + 1, kEndingSceneCount - 1);
    } else {
        e.scene_index = std::min(e.scene_index + 1, kEndingSceneCount - 1);
    }
    e.picture = EndingScenes[e.scene_index].picture;
    // Action 5 counts only on its first held frame, and skipping this way needs the ending already
    // seen.
    if (GetActionInput(5) == 1 && IsEndingSeen()) FadeOutInto(kEndingFree);
    // Pictures below 9 grow the bars back to 50 px, one a frame; later pictures shrink them to 0
    // and count picture_frames, restarting from 0 on each new picture.
    if (e.picture < 9) {
        e.bar_height = std::min(e.bar_height + 1, 50);
    } else {
        ++e.picture_frames;
        e.bar_height = std::max(e.bar_height - 1, 0);
        if (e.picture != e.last_picture) e.picture_frames = 0;
    }
    e.last_picture = e.picture;
    // Once the music has stopped, any of actions 5, 6 or 12 marks the ending seen and fades out.
    if (ending_music.playing() == 0 &&
        (GetActionInput(5) == 1 || GetActionInput(6) == 1 || GetActionInput(12) == 1)) {
        SetEndingSeen(true);
        FadeOutInto(kEndingFree);
    }
    if (e.picture >= 1 && e.picture <= 8) ++e.credit_frames;
    else e.credit_frames = 0;
}

// Init falls through into load, which queues the images each frame until the loads finish, then
// starts the music and fades in. The free state sets scene_id to the return scene and returns
// without drawing.
void EndingScene() {
    EndingState& e = ending;
    switch (e.ending_state) {
    case kEndingInit:
        InitEnding();
        e.ending_state = kEndingLoad;
        [[fallthrough]];
    case kEndingLoad:
        QueueEndingImages();
        if (!MenuLoadsDone()) return;
        e.ending_state = kEndingFade;
        RequestBgm(kEndingMusic, 0, 1);
        return;
    case kEndingFade:
        if (StepMenuFade(e.fade, e.fade_to_black ? kEndingFadeStep : -kEndingFadeStep)) e.ending_state = e.after_fade;
        break;
    case kEndingPlay: UpdateEnding(); break;
    case kEndingFree:
        FreeEndingImages();
        scene_id = e.return_scene;
        RequestBgm(0, 1, 1);
        return;
    default: e.ending_state = kEndingInit; return;
    }
    if (MenuDrawAllowed()) DrawEnding();
}

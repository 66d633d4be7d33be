// The loading screen (see loading_screen.h): made on its first frame, drawn every drawn frame, deleted by
// scene 4 when the boot's loading is over.
#include "app/loading_screen.h"

#include <cstdio>

#include "app/geometry.h"
#include "app/image_draw.h"
#include "app/main_loop_state.h"
#include "app/scenes.h"
#include "app/window.h"
#include "field/field_services.h"
#include "kit/kit.h"

// Holds state across frames; image == 0 is what DrawLoadingScreen uses to decide to build
// everything again.
LoadingScreen loading_screen;

namespace {

constexpr const char* kLoadFolder = "dat\\vh_dat1\\load";
constexpr int kImageW = 265, kImageH = 200;
constexpr int kWalkerFirstId = 401;
constexpr int kWalkerIds = 123;
constexpr int kWalkerTries = 1000;
// Walk-cycle column per step. Each step lasts 16 frames, so the cycle repeats every 64 frames.
constexpr int kWalkSteps[4] = {0, 1, 0, 2};

int LoadLoadingImage(const char* file) {
    char path[128];
    std::snprintf(path, sizeof(path), "%s\\%s", kLoadFolder, file);
    return KitLoadImage(path);
}

void FillBackground(int image) { KitFillImage(image, 120, 113, 255, 255); }

void CreateLoadingScreen(LoadingScreen& ls) {
    ls.image = KitCreateRenderImage(kImageW, kImageH, 0);
    FillBackground(ls.image);
    ls.now_loading1 = LoadLoadingImage("nowLoading1.png");
    ls.now_loading2 = LoadLoadingImage("nowLoading2.png");
    ls.mask = LoadLoadingImage("nowLoadingMask.png");
    ls.text = LoadLoadingImage("nowLoadingStr.png");
    ls.message = LoadLoadingImage("nowLoadingMessage.png");
    for (int i = 0; i < kLoadingParticles; ++i) {
        ls.particle_x[i] = KitRandom(kImageW);
        ls.particle_angle[i] = KitRandom(360);
    }
    // PickLoadingWalker reads obj_image_flags at ids 401 to 523.
    const int id = PickLoadingWalker(KitRandom(kWalkerIds - 1), obj_image_flags);
    char path[128];
    std::snprintf(path, sizeof(path), "%s\\obj\\%03d.png", "dat\\vh_dat3\\map", id);
    // Cuts 12 cells of 32 x 32, 3 across and 4 down. A cell's index is row * 3 + column.
    KitLoadImageGrid(path, 12, 3, 4, 32, 32, ls.walker);
    ls.walker_row = KitRandom(3);
    ls.counter = 0;
}

// Uses kPi, so the rotation angles match the game's own value of pi.
double Radians(int degrees) { return degrees * kPi / 180.0; }

void DrawLoadingImages(LoadingScreen& ls) {
    KitSetDrawTarget(ls.image);
    KitSetSamplingMode(1);
    KitSetBlendMode(18, 128);
    for (int i = 0; i < kLoadingParticles; ++i) {
        const int x = ls.particle_x[i], angle = ls.particle_angle[i];
        // Each particle's y and rotation advance one unit per counter tick and wrap at 360. Scale
        // runs from 0.5 to 0.9 by i mod 5, e.g. particle 7 is drawn at 0.7 using now_loading2.
        KitDrawImageRotated(x, (x + angle + ls.counter) % 360, 0.5 + (i % 5) / 10.0, Radians(angle + ls.counter),
                            i % 2 == 0 ? ls.now_loading1 : ls.now_loading2, 1, 0);
    }
    KitSetBlendMode(17, 255);
    KitSetSamplingMode(0);
    KitDrawImage(0, 0, ls.mask, 1);

    // The small window is composed first; the target then returns to game_buffer so the window,
    // the text and the walker land on the frame.
    KitSetDrawTarget(game_buffer);
    KitDrawImage(630, 520, ls.image, 0);
    KitDrawImage(605, 605, ls.text, 1);
    const int cell = ls.walker[ls.walker_row * 3 + kWalkSteps[(ls.counter / 16) % 4]];
    DrawGraphScaled(564, cell, 624, 4.0f, 1);
    KitDrawImageRotated(480, 360, 2.0, 0.0, ls.message, 1, 0);
    // Refilled after use so that next frame's particles start on a clear background.
    FillBackground(ls.image);
}

}  // namespace

int PickLoadingWalker(int start, const std::uint8_t* flags) {
    int d = start;
    int id = kWalkerFirstId;
    for (int i = 0; i < kWalkerTries; ++i) {
        // The offset grows by i on each try, so from start 5 the ids tried are 406, 407, 409, 412.
        d = (d + i) % kWalkerIds;
        id = kWalkerFirstId + d;
        if (flags[id]) break;
    }
    return id;
}

int DrawLoadingScreen(int loading) {
    LoadingScreen& ls = loading_screen;
    if (ls.image == 0) CreateLoadingScreen(ls);

    int result = 1;
    if (loading == 1) {
        // cover_alpha starts at 256, so 16 steps of 16 reach 0. The counter is read before it is
        // incremented, so 0 is first reported on the call where the counter is 181.
        ls.cover_alpha -= 16;
        if (ls.cover_alpha <= 0) {
            ls.cover_alpha = 0;
            if (ls.counter > kLoadingMinFrames) result = 0;
        }
    } else if (loading == 0) {
        // From 0, the sixteenth step reaches 256, which is clamped to 255 and reported as done.
        // Any loading value other than 0 or 1 leaves the cover unchanged and returns 1.
        ls.cover_alpha += 16;
        if (ls.cover_alpha >= 255) {
            ls.cover_alpha = 255;
            result = 0;
        }
    }

    if (ls.image > 0 && draw_this_frame) DrawLoadingImages(ls);
    // Counts calls rather than drawn frames, so skipped frames still advance the animation and the
    // minimum time.
    ls.counter += 1;
    if (draw_this_frame) {
        KitFillImage(screen_work, 0, 0, 0, ls.cover_alpha);
        KitDrawImage(0, 0, screen_work, 1);
    }
    return result;
}

void FreeLoadingScreen() {
    LoadingScreen& ls = loading_screen;
    // ReleaseGraph zeroes each handle; the zeroed image is what makes the next DrawLoadingScreen
    // call CreateLoadingScreen.
    for (int* h : {&ls.image, &ls.now_loading1, &ls.now_loading2, &ls.mask, &ls.text, &ls.message}) ReleaseGraph(h);
    // The grid's cells share one image: deleting through any live cell deletes them all.
    for (int cell : ls.walker)
        if (cell != 0 && cell != -1) {
            KitDeleteImageFamily(cell);
            break;
        }
    for (int& cell : ls.walker) cell = 0;
}

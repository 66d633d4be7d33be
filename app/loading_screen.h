// The animated loading screen of the boot and title loads: a small window of drifting particles, a
// walking map object and the "now loading" texts, faded in from black and out again. Drawn by the boot
// scenes 1, 3 and 4.
#pragma once

#include <cstdint>

constexpr int kLoadingParticles = 16;
constexpr int kLoadingMinFrames = 180;  // the screen stays until its counter is above this

struct LoadingScreen {
    int image = 0;  // 265 x 200 render image without alpha; 0 = not created
    int now_loading1 = 0, now_loading2 = 0, mask = 0, text = 0, message = 0;
    int particle_x[kLoadingParticles] = {};
    int particle_angle[kLoadingParticles] = {};
    int walker[12] = {};  // the walking object's grid, 3 across and 4 down
    int walker_row = 0;
    int counter = 0;
    int cover_alpha = 256;  // black cover over the whole screen
};
extern LoadingScreen loading_screen;

// loading = 1: fades in, and reports 0 once the screen has shown for more than 180 frames; loading = 0:
// fades out to black and reports 0 once black. 1 while the screen must stay.
int DrawLoadingScreen(int loading);
// Deletes the loading screen's images; the next DrawLoadingScreen makes them again.
void FreeLoadingScreen();
// The object image the walker shows: from start d (0-122), tries d = (d + i) mod 123 for i = 0..999 and
// takes the first id 401 + d flagged in `flags` (1000 entries); without one, the last id tried.
int PickLoadingWalker(int start, const std::uint8_t* flags);

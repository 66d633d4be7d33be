// A generated Ogg Theora movie with an optional Vorbis track: four solid quadrants whose colours step
// every few frames. Used by mkdata for the opening movie and by the kit's movie tests.
#pragma once

#include <cstdint>

#include "tools/mkdata/dataset.h"

namespace mkdata {

struct MovieGenOptions {
    int width = 160, height = 120;  // picture size; the coded frame is padded around it
    int fps = 15;
    int frames = 30;
    int colour_every = 5;  // frames per colour step
    bool audio = true;     // a mono Vorbis tone as long as the video
    int audio_rate = 22050;
    int quality = 56;  // Theora quality 0-63
};

// Colour 0xRRGGBB of quadrant q (0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right) in frame k.
std::uint32_t GeneratedMovieColour(const MovieGenOptions& options, int frame, int quadrant);

// The padding outside the picture is magenta, so a player that crops wrongly shows it.
constexpr std::uint32_t kGeneratedMoviePadColour = 0xFF00FF;

Bytes MakeGeneratedMovie(const MovieGenOptions& options);

}  // namespace mkdata

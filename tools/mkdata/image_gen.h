// Placeholder images of the sample data set: an RGBA canvas with simple shapes and number labels,
// written as PNG. Every image the game loads is drawn here from shapes and colours, never copied.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/mkdata/dataset.h"

namespace mkdata {

struct Rgba {
    std::uint8_t r, g, b, a;
};

class Canvas {
public:
    Canvas(int w, int h, Rgba fill = {0, 0, 0, 0});
    int Width() const { return w_; }
    int Height() const { return h_; }
    void Set(int x, int y, Rgba c);
    Rgba Get(int x, int y) const;
    void FillRect(int x, int y, int w, int h, Rgba c);
    void FrameRect(int x, int y, int w, int h, Rgba c, int thickness = 1);
    void FillCircle(int cx, int cy, int radius, Rgba c);
    // Digits 0-9, A-Z and a few signs in a 5 x 7 pixel font, each pixel `scale` pixels square.
    void DrawLabel(int x, int y, const std::string& text, Rgba c, int scale = 1);
    // A soft round spot fading from `c` at the centre to transparent at `radius`.
    void FillGlow(int cx, int cy, int radius, Rgba c);
    Bytes EncodePng() const;

private:
    int w_, h_;
    std::vector<std::uint8_t> pixels_;  // straight RGBA, rows top to bottom
};

// Adds the canvas to the data set as a PNG file.
inline void AddPng(DataSet& set, const std::string& game_path, const Canvas& canvas) {
    set.Add(game_path, canvas.EncodePng());
}

// A colour of its own for each index (hue walk), opaque.
Rgba IndexColour(int index);

}  // namespace mkdata

// Placeholder images of the sample data set: an RGBA canvas with simple shapes, number labels and
// Japanese words in the game's Gothic face, written as PNG. Every image the game loads is drawn here
// from shapes, colours and text, never copied.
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
    // A canvas of w x h pixels, every one set to `fill` (alpha included).
    Canvas(int w, int h, Rgba fill = {0, 0, 0, 0});
    int Width() const { return w_; }
    int Height() const { return h_; }
    // Writes the pixel outright, alpha included: what was there is gone.
    void Set(int x, int y, Rgba c);
    Rgba Get(int x, int y) const;
    // The shapes, labels, text and glows below are laid over what is there (straight-alpha "over"): a
    // colour of alpha 255 covers the pixel, a lower alpha lets what is under it show through, alpha 0
    // leaves it as it was. So a cloud painted on an opaque sky leaves the sky opaque. To make pixels
    // see-through, cut them (CutCircle) or Set them.
    void FillRect(int x, int y, int w, int h, Rgba c);
    void FrameRect(int x, int y, int w, int h, Rgba c, int thickness = 1);
    void FillCircle(int cx, int cy, int radius, Rgba c);
    // Writes `c` outright into the pixels FillCircle would paint, alpha included, whatever was there:
    // overlapping discs of one see-through colour make one shape of that colour.
    void SetCircle(int cx, int cy, int radius, Rgba c);
    // Cuts a round hole: the pixels FillCircle would paint become fully see-through, whatever was there.
    void CutCircle(int cx, int cy, int radius) { SetCircle(cx, cy, radius, {0, 0, 0, 0}); }
    // Digits 0-9, A-Z and a few signs in a 5 x 7 pixel font, each pixel `scale` pixels square.
    void DrawLabel(int x, int y, const std::string& text, Rgba c, int scale = 1);
    // Shift-JIS text in the game's default Gothic face (as the kit finds it), `size` pixels a line, its
    // line box's top-left corner at (x, y), anti-aliased and blended over what is there. With an
    // `edge` colour of alpha above 0 every glyph gets a one-pixel rim in that colour first. The same
    // face and text give the same pixels on every run. Throws when no Japanese face is installed.
    void DrawText(int x, int y, const std::string& sjis, Rgba c, int size, Rgba edge = {0, 0, 0, 0});
    // The same, centred on x (the advance width halved) and on y (the line box).
    void DrawTextCentred(int cx, int cy, const std::string& sjis, Rgba c, int size, Rgba edge = {0, 0, 0, 0});
    // The same, centred in the box (x, y, w, h) at the largest size up to `max_size` that fits it with a
    // pixel or two to spare on each side (at least 8); nothing is drawn outside the box, so a word too
    // long even at 8 is cut rather than spilling into the next cell.
    void DrawTextInBox(int x, int y, int w, int h, const std::string& sjis, Rgba c, int max_size,
                       Rgba edge = {0, 0, 0, 0});
    // The same, but starting at the box's left edge (after the spare pixels) instead of centred: a
    // label standing before what the game writes to its right.
    void DrawTextInBoxLeft(int x, int y, int w, int h, const std::string& sjis, Rgba c, int max_size);
    // A soft round spot fading from `c` at the centre to nothing at `radius`, laid over what is there.
    void FillGlow(int cx, int cy, int radius, Rgba c);
    Bytes EncodePng() const;

private:
    // Lays `c` over the pixel at `coverage` (0-255) of its alpha; text keeps inside its clip box.
    void Blend(int x, int y, Rgba c, int coverage);
    // Lays `c` over the pixel at its own alpha.
    void Over(int x, int y, Rgba c) {
        if (c.a == 255) Set(x, y, c);
        else Blend(x, y, c, 255);
    }
    int w_, h_;
    int clip_x0_ = 0, clip_y0_ = 0, clip_x1_ = 1 << 30, clip_y1_ = 1 << 30;  // text is drawn inside
    std::vector<std::uint8_t> pixels_;  // straight RGBA, rows top to bottom
};

// A walking figure in the 32 x 32 cell at (x, y) of a map object's sheet: `row` is the facing (0 down,
// 1 left, 2 right, 3 up) and shows in the face (two eyes, one eye to a side, the back of the hair),
// `step` 0 stands and 1 and 2 put the legs apart.
void DrawFigure(Canvas& c, int x, int y, int row, int step, Rgba body, Rgba hair);

// The player's stand picture (360 x 640): a girl (gender 0) in a dress with long hair, or a boy (1) in
// a shirt and trousers with short hair; `label` (Shift-JIS), when given, written across the chest.
Canvas PlayerStand(int gender, const std::string& label);

// Adds the canvas to the data set as a PNG file.
inline void AddPng(DataSet& set, const std::string& game_path, const Canvas& canvas) {
    set.Add(game_path, canvas.EncodePng());
}

// Advance width of Shift-JIS text at `size` pixels: the game's fixed advances (a double-byte character
// `size`, a single-byte one half of it).
int TextWidth(const std::string& sjis, int size);

// The colour of each element (0 none, 1 無, 2 炎 ... 16 夢), opaque: its backdrops and small icons.
Rgba ElementColour(int element);

// A colour of its own for each index (hue walk), opaque.
Rgba IndexColour(int index);

}  // namespace mkdata

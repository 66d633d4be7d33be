// Placeholder images of the sample data set: shapes, labels and PNG encoding through libpng.
#include "tools/mkdata/image_gen.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "text_glyphs.h"

namespace mkdata {
namespace {

// 5 x 7 glyphs, one byte per row, bit 4 = leftmost pixel.
struct Glyph {
    // The character a glyph stands for, matched against text by FindGlyph.
    char c;
    // Seven rows from top to bottom. Only the low five bits are read, bit 4 (0x10) being the
    // leftmost column, because DrawLabel tests each row with 0x10 >> col.
    std::uint8_t rows[7];
};
// FindGlyph searches this table in order and returns the first entry whose character matches.
constexpr Glyph kGlyphs[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}}, {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}}, {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},
    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}}, {' ', {0, 0, 0, 0, 0, 0, 0}},
};

const Glyph* FindGlyph(char c) {
    // Lower-case ASCII letters become capitals by subtracting 32 ('a' 97 becomes 'A' 65), because
    // the table lists letters only as capitals. A character with no entry gives nullptr, which
    // DrawLabel draws as a blank.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    for (const Glyph& g : kGlyphs)
        if (g.c == c) return &g;
    return nullptr;
}

// The game's default Gothic face at one size, plain or with its edge; opened once per run.
kit::GlyphSource& Face(int size, bool edged) {
    // Faces are keyed by size and by whether a rim is wanted, so each combination is matched and
    // opened once. Later calls return the same object by reference. Entries are never removed, so
    // returned references stay valid for the rest of the process.
    static std::map<std::pair<int, bool>, std::unique_ptr<kit::GlyphSource>> faces;
    // operator[] inserts an empty pointer on first lookup. If matching or opening then throws or
    // fails, that entry stays empty and the next call tries again.
    std::unique_ptr<kit::GlyphSource>& face = faces[{size, edged}];
    if (!face) {
        kit::FaceMatch match;
        if (!kit::MatchFace("", &match))
            throw std::runtime_error("no Japanese Gothic font installed (fontconfig found none)");
        kit::FontStyle style;
        style.size = size;
        // Only the edged style is asked for a rim image, which DrawText paints behind each glyph.
        // The rim is one pixel wide.
        style.type = edged ? kit::kFontSmoothEdged : kit::kFontSmooth;
        style.edge = 1;
        face = kit::GlyphSource::Open(match, style);
        if (!face) throw std::runtime_error("the font " + match.file + " cannot draw Japanese text");
    }
    return *face;
}

// This is the libpng write callback. The io pointer is the Bytes buffer that EncodePng registered,
// and each chunk of encoded output is appended in order, so the buffer ends up holding the whole
// file.
void AppendPng(png_structp png, png_bytep data, png_size_t len) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + len);
}

}  // namespace

// The buffer holds four bytes a pixel: 360 x 640 gives 921600 bytes. Every pixel goes through Set,
// so the fill replaces alpha outright instead of blending.
Canvas::Canvas(int w, int h, Rgba fill) : w_(w), h_(h), pixels_(static_cast<std::size_t>(w) * h * 4) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) Set(x, y, fill);
}

void Canvas::Set(int x, int y, Rgba c) {
    // Writes outside the canvas are dropped without error, and every shape relies on this to be
    // cut at the edges. Set ignores the text clip box; only Blend checks it.
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    // Pixels are stored row by row. Pixel (3, 2) of a 10-wide canvas starts at byte (2 * 10 + 3) *
    // 4 = 92.
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * w_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

Rgba Canvas::Get(int x, int y) const {
    // Reads outside the canvas return fully transparent black.
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return {0, 0, 0, 0};
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * w_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// No clipping is needed here, because Over hands each pixel to Set or Blend, which both drop
// out-of-range pixels. A w or h of zero or less draws nothing.
void Canvas::FillRect(int x, int y, int w, int h, Rgba c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) Over(i, j, c);
}

void Canvas::FrameRect(int x, int y, int w, int h, Rgba c, int t) {
    // Each pixel of the frame is painted once, so a see-through frame has no darker corners.
    if (t <= 0 || w <= 0 || h <= 0) return;
    // top and left clamp the band thickness to the rectangle, and bottom and right never come
    // before the end of the top and left bands, so the four pieces never overlap. With y 0, h 5
    // and t 3: top is 3, bottom is max(2, 3) = 3, the bottom band is 2 rows and the side bands
    // have no height.
    const int top = std::min(t, h), bottom = std::max(y + h - t, y + top);
    const int left = std::min(t, w), right = std::max(x + w - t, x + left);
    FillRect(x, y, w, top, c);
    FillRect(x, bottom, w, y + h - bottom, c);
    // The side bands fill only the rows between the top and bottom bands.
    FillRect(x, y + top, left, bottom - (y + top), c);
    FillRect(right, y + top, x + w - right, bottom - (y + top), c);
}

void Canvas::FillCircle(int cx, int cy, int radius, Rgba c) {
    // A pixel is painted when its squared distance from the centre is at most radius squared.
    // Radius 0 paints only the centre pixel; a negative radius makes the loops empty.
    for (int j = cy - radius; j <= cy + radius; ++j)
        for (int i = cx - radius; i <= cx + radius; ++i)
            if ((i - cx) * (i - cx) + (j - cy) * (j - cy) <= radius * radius) Over(i, j, c);
}

// This uses the same disc test as FillCircle but calls Set, so alpha is replaced instead of
// composited. CutCircle passes transparent black through here.
void Canvas::SetCircle(int cx, int cy, int radius, Rgba c) {
    for (int j = cy - radius; j <= cy + radius; ++j)
        for (int i = cx - radius; i <= cx + radius; ++i)
            if ((i - cx) * (i - cx) + (j - cy) * (j - cy) <= radius * radius) Set(i, j, c);
}

void Canvas::FillGlow(int cx, int cy, int radius, Rgba c) {
    if (radius <= 0) return;
    for (int j = cy - radius; j <= cy + radius; ++j)
        for (int i = cx - radius; i <= cx + radius; ++i) {
            // d is the pixel's distance from the centre as a fraction of the radius; pixels at d 1
            // or beyond are skipped.
            double d = std::sqrt(static_cast<double>((i - cx) * (i - cx) + (j - cy) * (j - cy))) / radius;
            if (d >= 1.0) continue;
            // Alpha falls off with the square of 1 - d. At half the radius an alpha of 200 becomes
            // lround(200 * 0.25) = 50.
            double k = 1.0 - d;
            Over(i, j, {c.r, c.g, c.b, static_cast<std::uint8_t>(std::lround(c.a * k * k))});
        }
}

void Canvas::DrawLabel(int x, int y, const std::string& text, Rgba c, int scale) {
    for (char ch : text) {
        if (const Glyph* g = FindGlyph(ch)) {
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (g->rows[row] & (0x10 >> col)) FillRect(x + col * scale, y + row * scale, scale, scale, c);
        }
        // Every character advances six cells (five glyph columns and a gap), even one with no
        // glyph. At scale 2 the third character starts 24 pixels right of x.
        x += 6 * scale;
    }
}

void Canvas::Blend(int x, int y, Rgba c, int coverage) {
    // A coverage of zero or less leaves the pixel as it is.
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || coverage <= 0) return;
    // The clip box set by DrawTextInBox and DrawTextInBoxLeft is checked here and nowhere else.
    if (x < clip_x0_ || y < clip_y0_ || x >= clip_x1_ || y >= clip_y1_) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * w_ + x) * 4];
    // Straight-alpha "over" in integers: the source alpha is the colour's alpha times the coverage.
    const int sa = c.a * std::min(coverage, 255);  // 0..65025
    const int da = p[3] * (65025 - sa) / 65025;    // what shows of the old pixel, 0..255
    // oa is the result alpha in 0..255. Over an opaque pixel with sa 32640, da = 255 * 32385 /
    // 65025 = 127, so oa = 128 + 127 = 255.
    const int oa = sa / 255 + da;
    // oa is zero only when both source and destination show nothing; returning here also keeps the
    // division below from dividing by zero.
    if (oa <= 0) return;
    const int src[3] = {c.r, c.g, c.b};
    // Each channel is the alpha-weighted mean of source and destination, and adding oa / 2 rounds
    // it to the nearest value.
    for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>((src[k] * sa / 255 + p[k] * da + oa / 2) / oa);
    p[3] = static_cast<std::uint8_t>(std::min(oa, 255));
}

void Canvas::DrawText(int x, int y, const std::string& sjis, Rgba c, int size, Rgba edge) {
    // Any edge alpha above zero selects the edged face and turns on rim painting.
    const bool edged = edge.a > 0;
    kit::GlyphSource& face = Face(size, edged);
    std::vector<kit::PlacedChar> chars;
    // Layout turns the Shift-JIS bytes into placed characters with pen positions; its return value
    // is not needed here.
    kit::LayoutSjis(sjis.data(), sjis.size(), size, 0, &chars);
    // Glyph bitmaps are placed against the baseline, face.Baseline() below the line box's top,
    // with each glyph's top offset measured up from it.
    const int baseline = y + face.Baseline();
    // Each coverage byte of a glyph image, stored g.w to a row, is blended at its own pixel, so
    // anti-aliased edges come through partly.
    auto paint = [&](const kit::GlyphImage& g, int pen, Rgba colour) {
        for (int j = 0; j < g.h; ++j)
            for (int i = 0; i < g.w; ++i)
                Blend(x + pen + g.left + i, baseline - g.top + j, colour,
                      g.coverage[static_cast<std::size_t>(j) * static_cast<std::size_t>(g.w) + static_cast<std::size_t>(i)]);
    };
    for (const kit::PlacedChar& ch : chars) {
        if (ch.kind != kit::CharKind::Glyph) continue;
        kit::GlyphImage glyph, rim;
        // A character the face cannot render is skipped, leaving a gap at its pen position.
        if (!face.Render(ch.code_point, &glyph, edged ? &rim : nullptr)) continue;
        // The rim is painted first so that the glyph lies on top of it.
        if (edged) paint(rim, ch.pen_x, edge);
        paint(glyph, ch.pen_x, c);
    }
}

void Canvas::DrawTextCentred(int cx, int cy, const std::string& sjis, Rgba c, int size, Rgba edge) {
    // The advance width is halved for x and the line height for y. Size 16 at cy 20 starts the
    // line box at y 12.
    DrawText(cx - TextWidth(sjis, size) / 2, cy - size / 2, sjis, c, size, edge);
}

void Canvas::DrawTextInBox(int x, int y, int w, int h, const std::string& sjis, Rgba c, int max_size, Rgba edge) {
    // spare is the margin for both sides together: 3 pixels a side with an edge, 2 without.
    const int spare = edge.a > 0 ? 6 : 4;
    // The size starts no larger than the box height minus one side's margin. It then shrinks a
    // pixel at a time until the width fits in w - spare or the size reaches 8.
    int size = std::min(max_size, h - spare / 2);
    while (size > 8 && TextWidth(sjis, size) > w - spare) --size;
    // The clip box is active only for this one call and is reset afterwards, so no other drawing
    // is clipped by it.
    clip_x0_ = x, clip_y0_ = y, clip_x1_ = x + w, clip_y1_ = y + h;
    DrawTextCentred(x + w / 2, y + h / 2, sjis, c, size, edge);
    clip_x0_ = 0, clip_y0_ = 0, clip_x1_ = 1 << 30, clip_y1_ = 1 << 30;
}

void Canvas::DrawTextInBoxLeft(int x, int y, int w, int h, const std::string& sjis, Rgba c, int max_size) {
    const int spare = 4;
    int size = std::min(max_size, h - spare / 2);
    while (size > 8 && TextWidth(sjis, size) > w - spare) --size;
    clip_x0_ = x, clip_y0_ = y, clip_x1_ = x + w, clip_y1_ = y + h;
    // The text starts one side margin (2 pixels) inside the box's left edge and has no edge. It is
    // centred vertically as DrawTextCentred does.
    DrawText(x + spare / 2, y + h / 2 - size / 2, sjis, c, size);
    clip_x0_ = 0, clip_y0_ = 0, clip_x1_ = 1 << 30, clip_y1_ = 1 << 30;
}

int TextWidth(const std::string& sjis, int size) {
    // Layout runs with no output vector only to get the total advance, and no face is opened.
    return kit::LayoutSjis(sjis.data(), sjis.size(), size, 0, nullptr);
}

Bytes Canvas::EncodePng() const {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by longjmp to this point. The structs are freed and an empty buffer is
    // returned instead of throwing.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendPng, nullptr);
    // Eight bits a channel, RGBA, not interlaced. This matches the pixels_ layout, so rows can be
    // passed as they are.
    png_set_IHDR(png, info, static_cast<png_uint_32>(w_), static_cast<png_uint_32>(h_), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    for (int y = 0; y < h_; ++y)
        png_write_row(png, const_cast<png_bytep>(&pixels_[static_cast<std::size_t>(y) * w_ * 4]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

void DrawFigure(Canvas& c, int x, int y, int row, int step, Rgba body, Rgba hair) {
    const Rgba skin{250, 220, 190, 255}, ink{20, 20, 30, 255};
    c.FillCircle(x + 16, y + 9, 6, skin);
    c.FillRect(x + 10, y + 2, 13, 4, hair);  // the hair over the forehead
    switch (row) {
    case 0:  // down: the face
        c.FillRect(x + 13, y + 9, 2, 2, ink);
        c.FillRect(x + 18, y + 9, 2, 2, ink);
        break;
    case 1:  // left: one eye and the hair behind
        c.FillRect(x + 11, y + 9, 2, 2, ink);
        c.FillRect(x + 18, y + 4, 5, 8, hair);
        break;
    case 2:  // right
        c.FillRect(x + 20, y + 9, 2, 2, ink);
        c.FillRect(x + 10, y + 4, 5, 8, hair);
        break;
    // Any row other than 0 to 2 lands here and paints the whole head over in the hair colour.
    default:  // up: the back of the head
        c.FillCircle(x + 16, y + 9, 6, hair);
        break;
    }
    c.FillRect(x + 9, y + 15, 14, 10, body);
    // Step 1 moves the left leg 3 pixels left and the right leg 3 right; step 2 and any other
    // nonzero step do the reverse.
    const int stride = step == 0 ? 0 : (step == 1 ? -3 : 3);
    c.FillRect(x + 10 + stride, y + 25, 4, 6, ink);
    c.FillRect(x + 18 - stride, y + 25, 4, 6, ink);
}

Canvas PlayerStand(int gender, const std::string& label) {
    // Only gender 0 draws the girl; every other value draws the boy.
    const bool girl = gender == 0;
    const Rgba skin{250, 220, 190, 255}, ink{30, 30, 40, 255};
    const Rgba hair = girl ? Rgba{120, 60, 40, 255} : Rgba{40, 40, 50, 255};
    const Rgba clothes = girl ? Rgba{220, 80, 110, 255} : Rgba{60, 100, 210, 255};
    // The canvas starts fully transparent, so only the figure is opaque.
    Canvas c(360, 640);
    // The long hair is painted before the face, so the head disc covers its top and the hair reads
    // as lying behind.
    if (girl) c.FillRect(100, 90, 160, 200, hair);  // long hair down the back
    c.FillCircle(180, 110, 70, skin);
    c.FillRect(110, 36, 140, 34, hair);
    c.FillCircle(155, 112, 9, ink);
    c.FillCircle(205, 112, 9, ink);
    c.FillRect(160, 146, 40, 6, ink);
    c.FillRect(60, 210, 35, 220, clothes);  // arms
    c.FillRect(265, 210, 35, 220, clothes);
    c.FillCircle(77, 440, 16, skin);
    c.FillCircle(283, 440, 16, skin);
    c.FillRect(95, 190, 170, 200, clothes);
    if (girl) {
        // A skirt widening to the knees, then the legs.
        for (int y = 390; y < 520; ++y) {
            // half grows by one pixel every three rows: 85 at y 390 and 85 + 129 / 3 = 128 at y
            // 519.
            const int half = 85 + (y - 390) / 3;
            c.FillRect(180 - half, y, 2 * half, 1, clothes);
        }
        c.FillRect(130, 520, 35, 120, skin);
        c.FillRect(195, 520, 35, 120, skin);
    } else {
        // Trousers in two legs.
        c.FillRect(100, 390, 75, 250, Rgba{60, 60, 80, 255});
        c.FillRect(185, 390, 75, 250, Rgba{60, 60, 80, 255});
    }
    // The label goes in white with an ink rim across the torso, at up to 48 pixels.
    if (!label.empty()) c.DrawTextInBox(95, 230, 170, 80, label, Rgba{255, 255, 255, 255}, 48, ink);
    return c;
}

Rgba ElementColour(int element) {
    static constexpr Rgba kColours[17] = {
        {150, 150, 150, 255}, {200, 200, 190, 255}, {230, 80, 50, 255},   {60, 120, 230, 255},
        {70, 180, 80, 255},   {170, 120, 70, 255},  {140, 150, 170, 255}, {120, 210, 190, 255},
        {240, 210, 60, 255},  {250, 240, 170, 255}, {90, 60, 130, 255},   {70, 70, 140, 255},
        {160, 80, 180, 255},  {230, 140, 60, 255},  {230, 140, 200, 255}, {60, 180, 180, 255},
        {180, 160, 230, 255}};
    // Any element outside 0 to 16 falls back to entry 0.
    return kColours[element >= 0 && element < 17 ? element : 0];
}

Rgba IndexColour(int index) {
    // Golden-angle hue walk, fixed saturation and value.
    double h = std::fmod(index * 137.508, 360.0) / 60.0;
    double s = 0.65, v = 0.9;
    // i is the 60-degree sector and f the fraction within it. p, q and t are the usual HSV-to-RGB
    // intermediates.
    int i = static_cast<int>(h);
    double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double r, g, b;
    switch (i % 6) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    default: r = v; g = p; b = q; break;
    }
    // The channels are rounded to bytes, and the colour is always opaque.
    return {static_cast<std::uint8_t>(std::lround(r * 255)), static_cast<std::uint8_t>(std::lround(g * 255)),
            static_cast<std::uint8_t>(std::lround(b * 255)), 255};
}

}  // namespace mkdata

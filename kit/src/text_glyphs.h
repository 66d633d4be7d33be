// Font faces and glyph bitmaps on the CPU: the game's face names matched to installed Japanese fonts,
// FreeType rasterisation (plain, edged, anti-aliased, bold, italic) and the fixed-advance line layout.
// Used by the kit's text drawing and by its tests; plain C++ types only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit {

// Font types as the game passes them.
enum FontType : int { kFontPlain = 0, kFontEdged = 1, kFontSmooth = 2, kFontSmoothEdged = 3 };

struct FontStyle {
    int size = 16;        // pixels: the em square and the line height
    int thickness = -1;   // 7..9 embolden the outlines
    int type = kFontPlain;
    int edge = 1;         // edge width in pixels, 1..4
    bool italic = false;  // shears 12 degrees
};

inline bool IsEdgedType(int type) { return type == kFontEdged || type == kFontSmoothEdged; }
inline bool IsSmoothType(int type) { return type == kFontSmooth || type == kFontSmoothEdged; }

// A glyph's coverage, 0..255 per pixel, rows top to bottom. (left, top) place its top-left pixel
// relative to the pen on the baseline: x = pen + left, y = baseline - top.
struct GlyphImage {
    int w = 0, h = 0, left = 0, top = 0;
    std::vector<std::uint8_t> coverage;
};

// Where a face name leads.
struct FaceMatch {
    std::string file;
    int index = 0;
    std::string family;  // the family fontconfig matched
};

// The family a game face name stands for: the alias table for the Windows Japanese faces, else the
// name itself. Takes UTF-8; an empty name is the kit's default Gothic face.
std::string AliasFaceFamily(const std::string& utf8_name);
// Alias table, then fontconfig with lang=ja. False when fontconfig finds nothing. Results are cached.
bool MatchFace(const std::string& utf8_name, FaceMatch* out);

// One face at one size and style.
class GlyphSource {
public:
    // Null when the file cannot be opened or the face has no glyph for HIRAGANA A.
    static std::unique_ptr<GlyphSource> Open(const FaceMatch& face, const FontStyle& style);
    ~GlyphSource();
    GlyphSource(const GlyphSource&) = delete;
    GlyphSource& operator=(const GlyphSource&) = delete;

    const FontStyle& Style() const;
    const std::string& Family() const;  // the face's own family name
    int Baseline() const;               // round(size * A / (A + D)) below the line box's top
    bool HasGlyph(std::uint32_t code_point) const;
    // Rasterises a code point; for edged types also its edge (the stroked outline, drawn first).
    // False when the face has no glyph for it.
    bool Render(std::uint32_t code_point, GlyphImage* glyph, GlyphImage* edge);

private:
    struct Impl;
    explicit GlyphSource(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// One character of a line: its bytes, what to draw and the pen position before it.
// Glyphless: bytes that are no CP932 character (0x80, 0xA0, 0xFD, a lead byte without its trail byte);
// they draw nothing, like control bytes, and advance like any character.
enum class CharKind : std::uint8_t { Glyph, Glyphless, Control };
struct PlacedChar {
    std::size_t byte = 0;
    int bytes = 1;
    std::uint32_t code_point = 0;
    int pen_x = 0;
    CharKind kind = CharKind::Glyph;
};

// Advance of one character: a double-byte character advances `size`, a single-byte one (size + 1) / 2,
// each plus the spacing.
inline int CharAdvance(int bytes, int size, int spacing) { return (bytes == 2 ? size : (size + 1) / 2) + spacing; }

// Lays out the first `len` bytes of Shift-JIS text (stopping at a NUL) without reading past them.
// Returns the width: the pen position after the last character, never below 0. `out` may be null.
int LayoutSjis(const char* text, std::size_t len, int size, int spacing, std::vector<PlacedChar>* out);

}  // namespace kit

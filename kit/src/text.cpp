// Fonts and text drawing: font handles, their glyph atlases (images made through the renderer's hooks),
// text draws and widths, and the text area's start-up, shut-down and release hooks. Game code uses
// them through kit/text.h; text fields draw through text_fonts.h.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <unordered_map>

#include "kit/gfx.h"
#include "kit/sjis.h"
#include "kit/text.h"
#include "kit_internal.h"
#include "text_fonts.h"
#include "text_glyphs.h"

namespace kit {
namespace {

// Every atlas page keeps a white block at (1, 1) for boxes; glyphs sit one transparent pixel apart
// so that bilinear sampling of scaled text never picks up a neighbour.
constexpr int kWhiteAt = 1;
// With kWhiteAt 1 the block covers texels 1 to 4 on both axes, so a new page's first shelf starts
// at x 6 (1 + 4 + 1), after a one-pixel gap.
constexpr int kWhiteSize = 4;

// x, y, w and h are the texels on the page; left and top are copied from the rendered image, as
// offsets from the pen and up from the baseline.
struct AtlasRect {
    int page = -1;  // -1: nothing to draw (an empty glyph, or the atlas is full)
    int x = 0, y = 0, w = 0, h = 0, left = 0, top = 0;
};
struct GlyphSlot {
    // edge stays at page -1 for fonts whose type is not edged, because Slot places it only for
    // edged types.
    AtlasRect glyph, edge;
};
struct AtlasPage {
    // Pages are pushed only after GfxCreateImage succeeds, so every stored page holds a created
    // image.
    int image = -1;
    int side = 0;
    // Shelf packing: a row fills left to right from shelf_x, shelf_h is the tallest glyph on the
    // current row, and the next row starts one pixel below it.
    int shelf_x = 0, shelf_y = 0, shelf_h = 0;
};

struct Font {
    FontStyle style;
    int spacing = 0;
    std::unique_ptr<GlyphSource> glyphs;
    // Entries are made on first request even when rendering fails, so each code point is rendered
    // at most once per atlas; pointers to entries stay valid as the map grows because
    // unordered_map does not move its elements.
    std::unordered_map<std::uint32_t, GlyphSlot> slots;  // by code point
    std::vector<AtlasPage> pages;
    // Set once a page cannot be made; from then on Allocate refuses every glyph until
    // ReleaseAtlases clears it.
    bool atlas_failed = false;
};

// Owns every font; a handle counts as a font only while it is of Font kind and present here, as
// FindFont checks.
std::map<int, std::unique_ptr<Font>> fonts;
// 0 means none yet; DefaultFont builds one on demand and TextShutdown resets this.
int default_font = 0;

Font* FindFont(int h) {
    // The kind check comes first, so a handle of another kind never reads this table even if its
    // number is a key.
    if (KindOf(h) != HandleKind::Font) return nullptr;
    auto it = fonts.find(h);
    return it == fonts.end() ? nullptr : it->second.get();
}

// Deletes each page image and empties the glyph cache, so the next Slot call renders onto fresh
// pages; clearing atlas_failed lets the font try again.
void ReleaseAtlases(Font& f) {
    for (const AtlasPage& p : f.pages)
        if (p.image > 0) KitDeleteImageFamily(p.image);
    f.pages.clear();
    f.slots.clear();
    f.atlas_failed = false;
}

// logged must be a static at the call site, so each message appears at most once per process.
void LogOnce(bool& logged, const char* what) {
    if (logged) return;
    logged = true;
    KitLogFormat("%s", what);
}

// The side is a power of two from 256 to 2048, chosen to fit about twelve cells across.
int PageSide(const FontStyle& s) {
    // Example: size 16 with edge 1 gives cell 38, so the loop stops at 512, the first power of two
    // not below 456; size 512 with edge 4 stops at the 2048 cap.
    int cell = s.size * 2 + 2 * s.edge + 4;  // room for italic, bold and the edge
    int side = 256;
    while (side < cell * 12 && side < 2048) side *= 2;
    return side;
}

bool NewPage(Font& f) {
    static bool logged = false;
    AtlasPage page;
    page.side = PageSide(f.style);
    page.image = GfxCreateImage(page.side, page.side, nullptr);
    // On failure the font is marked failed and no page is added, which callers see as false.
    if (page.image < 0) {
        f.atlas_failed = true;
        LogOnce(logged, "text: a glyph atlas could not be made; text is not drawn");
        return false;
    }
    // A 4 × 4 block of RGBA bytes all 255: opaque premultiplied white, which FillFontBox samples.
    std::vector<std::uint8_t> white(kWhiteSize * kWhiteSize * 4, 255);
    GfxUpdateImage(page.image, kWhiteAt, kWhiteAt, kWhiteSize, kWhiteSize, white.data());
    // The first shelf starts right of the white block with a one-pixel gap, and its height starts
    // at the block's, so the second row clears the block.
    page.shelf_x = kWhiteAt + kWhiteSize + 1;
    page.shelf_y = kWhiteAt;
    page.shelf_h = kWhiteSize;
    f.pages.push_back(page);
    return true;
}

// A place for a w x h glyph in the font's atlas, opening a new page when the last one is full.
bool Allocate(Font& f, int w, int h, AtlasRect* r) {
    // Once the atlas has failed every glyph is refused, and DrawLine then sees atlas_failed and
    // returns -1 instead of drawing part of the line.
    if (f.atlas_failed) return false;
    if (f.pages.empty() && !NewPage(f)) return false;
    AtlasPage* p = &f.pages.back();
    // A glyph that cannot fit even an empty page with its one-pixel border is refused without
    // opening a page, so its slot keeps page -1.
    if (w + 2 > p->side || h + 2 > p->side) return false;
    // Row full: a new shelf starts at x 1, one pixel below the tallest glyph of the current row.
    if (p->shelf_x + w + 1 > p->side) {
        p->shelf_y += p->shelf_h + 1;
        p->shelf_x = 1;
        p->shelf_h = 0;
    }
    // Only the newest page is filled; earlier pages are not revisited, even if they have room.
    if (p->shelf_y + h + 1 > p->side) {
        if (!NewPage(f)) return false;
        p = &f.pages.back();
        // A fresh page's first shelf begins after the white block; a glyph too wide for what
        // remains there moves to the row below the block.
        if (p->shelf_x + w + 1 > p->side) {
            p->shelf_y += p->shelf_h + 1;
            p->shelf_x = 1;
            p->shelf_h = 0;
        }
    }
    // Example: on a new 512 page, a 10 × 14 glyph lands at (6, 1) and shelf_x moves to 17.
    r->page = static_cast<int>(f.pages.size()) - 1;
    r->x = p->shelf_x;
    r->y = p->shelf_y;
    r->w = w;
    r->h = h;
    p->shelf_x += w + 1;
    p->shelf_h = std::max(p->shelf_h, h);
    return true;
}

// Glyph coverage becomes premultiplied white; the draw colour multiplies it.
void Place(Font& f, const GlyphImage& img, AtlasRect* r) {
    *r = AtlasRect{};
    // Zero-size images, such as a space's, and refused allocations leave page -1, so DrawAtlasRect
    // skips them.
    if (img.w <= 0 || img.h <= 0 || !Allocate(f, img.w, img.h, r)) {
        r->page = -1;
        return;
    }
    r->left = img.left;
    r->top = img.top;
    // Each coverage byte is copied into all four channels: coverage 128 becomes (128, 128, 128,
    // 128), white at half alpha in premultiplied form.
    std::vector<std::uint8_t> rgba(img.coverage.size() * 4);
    for (std::size_t i = 0; i < img.coverage.size(); ++i)
        std::memset(&rgba[i * 4], img.coverage[i], 4);
    // An upload failure disables the rect, but its atlas space stays taken.
    if (GfxUpdateImage(f.pages[static_cast<std::size_t>(r->page)].image, r->x, r->y, r->w, r->h, rgba.data()) < 0)
        r->page = -1;
}

const GlyphSlot& Slot(Font& f, std::uint32_t cp) {
    // try_emplace inserts an empty slot before rendering, so a code point the face lacks stays
    // cached as nothing to draw and is not rendered again.
    auto [it, inserted] = f.slots.try_emplace(cp);
    if (!inserted) return it->second;
    GlyphImage glyph, edge;
    bool edged = IsEdgedType(f.style.type);
    // Only edged types ask for an edge image; a false Render leaves both rects at page -1.
    if (f.glyphs->Render(cp, &glyph, edged ? &edge : nullptr)) {
        if (edged) Place(f, edge, &it->second.edge);
        Place(f, glyph, &it->second.glyph);
    }
    return it->second;
}

void DrawAtlasRect(const Font& f, const AtlasRect& r, double pen, double x, double y, double sx, double sy,
                   unsigned colour) {
    if (r.page < 0) return;
    // Example: pen 32, left 1, baseline 14 and top 12 give a top-left of (33, 2) in unscaled line
    // coordinates, which is then scaled about (x, y).
    double px = pen + r.left;
    double py = f.glyphs->Baseline() - r.top;
    auto x1 = static_cast<float>(x + px * sx), x2 = static_cast<float>(x + (px + r.w) * sx);
    auto y1 = static_cast<float>(y + py * sy), y2 = static_cast<float>(y + (py + r.h) * sy);
    // Corners run top-left, top-right, bottom-right, bottom-left.
    float qx[4] = {x1, x2, x2, x1};
    float qy[4] = {y1, y1, y2, y2};
    // Only the low 24 bits of the colour are passed on; the top byte is dropped.
    GfxDrawImagePart(f.pages[static_cast<std::size_t>(r.page)].image, static_cast<float>(r.x),
                     static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h), qx, qy,
                     colour & 0xFFFFFFu);
}

int DrawLine(Font& f, double x, double y, double sx, double sy, const char* text, std::size_t len,
             unsigned colour, unsigned edge_colour) {
    std::vector<PlacedChar> chars;
    // LayoutSjis supplies each character's pen position; the loop below turns glyph characters
    // into cached slots before anything is drawn.
    LayoutSjis(text, len, f.style.size, f.spacing, &chars);
    std::vector<const GlyphSlot*> slots(chars.size(), nullptr);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const PlacedChar& c = chars[i];
        // Control bytes and bytes that are no character draw nothing; they still advance the pen.
        if (c.kind != CharKind::Glyph) continue;
        // Keeping a pointer is sound because later insertions in Slot do not move map elements.
        slots[i] = &Slot(f, c.code_point);
    }
    // Checked after the whole line is rasterised, so a failure anywhere in it means nothing is
    // drawn.
    if (f.atlas_failed) return -1;
    // A zero scale still fills the glyph cache but draws nothing.
    if (sx == 0 || sy == 0) return 0;
    // All edges first, so that no edge covers a neighbouring glyph at negative spacing.
    if (IsEdgedType(f.style.type))
        for (std::size_t i = 0; i < chars.size(); ++i)
            if (slots[i]) DrawAtlasRect(f, slots[i]->edge, chars[i].pen_x, x, y, sx, sy, edge_colour);
    for (std::size_t i = 0; i < chars.size(); ++i)
        if (slots[i]) DrawAtlasRect(f, slots[i]->glyph, chars[i].pen_x, x, y, sx, sy, colour);
    return 0;
}

int DrawTextCommon(int x, int y, double sx, double sy, const char* text, unsigned colour, int font,
                   unsigned edge_colour, int vertical) {
    static bool logged_non_finite = false;
    // Vertical text and a null string both return -1.
    if (vertical != 0 || !text) return -1;
    Font* f = FindFont(font);
    if (!f) return -1;
    // NaN or infinite scales skip the draw and log once, but still return 0, unlike a bad font.
    if (!std::isfinite(sx) || !std::isfinite(sy)) {
        LogOnce(logged_non_finite, "text: a draw with a non-finite scale was skipped");
        return 0;
    }
    std::size_t len = std::strlen(text);
    // While the renderer records, each text draw is stored before it is drawn: font handle,
    // position, scale, a quad covering width × size after scaling, colours and a copy of the
    // bytes.
    if (GfxRecording()) {
        KitDrawRecord r{};
        r.op = KitOp::Text;
        r.handle = font;
        r.args[0] = x;
        r.args[1] = y;
        r.args[2] = sx;
        r.args[3] = sy;
        // Example: width 48, size 16 and scale 2 at (10, 20) give a quad from (10, 20) to (106,
        // 52).
        int width = LayoutSjis(text, len, f->style.size, f->spacing, nullptr);
        float x1 = static_cast<float>(x), x2 = static_cast<float>(x + width * sx);
        float y1 = static_cast<float>(y), y2 = static_cast<float>(y + f->style.size * sy);
        float qx[4] = {x1, x2, x2, x1}, qy[4] = {y1, y1, y2, y2};
        std::memcpy(r.qx, qx, sizeof(qx));
        std::memcpy(r.qy, qy, sizeof(qy));
        r.colour = colour & 0xFFFFFFu;
        r.edge_colour = edge_colour & 0xFFFFFFu;
        r.text.assign(text, len);
        GfxRecord(r);
    }
    // In record-only mode nothing is rasterised, so no glyph slots are made either.
    if (GfxRecordOnly()) return 0;
    return DrawLine(*f, x, y, sx, sy, text, len, colour, edge_colour);
}

}  // namespace

int DefaultFont() {
    // Rebuilt whenever the handle is not a live font, such as after TextShutdown or a release; the
    // empty face name resolves to the default family and edge -1 becomes 1. If creation fails,
    // default_font becomes -1 and the next call tries again.
    if (!FindFont(default_font)) default_font = CreateFontToHandle("", 16, -1, kFontPlain, 0, -1, 0, -1);
    return default_font;
}

bool IsLiveFont(int font) { return FindFont(font) != nullptr; }

int FontLineHeight(int font) {
    const Font* f = FindFont(font);
    return f ? f->style.size : 0;
}

std::string FontFamily(int font) {
    const Font* f = FindFont(font);
    // The family is the face's own name when FreeType has one, otherwise fontconfig's match.
    return f ? f->glyphs->Family() : std::string();
}

int FontBaseline(int font) {
    const Font* f = FindFont(font);
    return f ? f->glyphs->Baseline() : 0;
}

int DrawFontLine(int font, double x, double y, double sx, double sy, const char* text, std::size_t len,
                 unsigned colour, unsigned edge_colour) {
    Font* f = FindFont(font);
    if (!f || !text) return -1;
    // Unlike DrawTextCommon, this makes no record entry and does not check the scale for
    // finiteness.
    if (GfxRecordOnly()) return 0;
    return DrawLine(*f, x, y, sx, sy, text, len, colour, edge_colour);
}

int FillFontBox(int font, double x1, double y1, double x2, double y2, unsigned colour) {
    Font* f = FindFont(font);
    if (!f) return -1;
    if (GfxRecordOnly()) return 0;
    // Boxes can be drawn before any glyph, so the first page, with its white block, is made here
    // if needed.
    if (f->pages.empty() && !NewPage(*f)) return -1;
    float qx[4] = {static_cast<float>(x1), static_cast<float>(x2), static_cast<float>(x2), static_cast<float>(x1)};
    float qy[4] = {static_cast<float>(y1), static_cast<float>(y1), static_cast<float>(y2), static_cast<float>(y2)};
    // The block's inner texels only, so bilinear sampling stays white.
    return GfxDrawImagePart(f->pages[0].image, kWhiteAt + 1, kWhiteAt + 1, kWhiteSize - 2, kWhiteSize - 2, qx, qy,
                            colour & 0xFFFFFFu) < 0
               ? -1
               : 0;
}

int TextStartup() {
    // Long IME compositions arrive whole instead of cut at 32 bytes.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    // Text input stays off until a field is active, so the IME does not take the game's keys.
    SDL_StopTextInput();
    return 0;
}

void TextShutdown() {
    // Fields are shut down first, before the fonts they draw with are freed.
    FieldsShutdown();
    for (auto& [h, f] : fonts) ReleaseAtlases(*f);
    fonts.clear();
    // Resetting to 0 makes DefaultFont build a new font on next use.
    default_font = 0;
}

int TextRelease(int h) {
    // One release hook serves both kinds: text input handles go to the fields.
    if (KindOf(h) == HandleKind::TextInput) return FieldRelease(h);
    Font* f = FindFont(h);
    if (!f) return -1;
    ReleaseAtlases(*f);
    fonts.erase(h);
    ForgetHandle(h);
    return 0;
}

}  // namespace kit

// The fifth argument is ignored.
int CreateFontToHandle(const char* face, int size, int thickness, int type, int, int edge, int italic, int reuse) {
    kit::FontStyle style;
    // Example: size 0 becomes 16 and 600 becomes 512; thickness 12 becomes 9; type 5 falls back to
    // plain; edge -1 becomes 1 and 7 becomes 4.
    style.size = size <= 0 ? 16 : std::min(size, 512);
    style.thickness = std::clamp(thickness, -1, 9);
    style.type = (type >= 0 && type <= 3) ? type : kit::kFontPlain;
    style.edge = edge <= 0 ? 1 : std::min(edge, 4);
    style.italic = italic != 0;
    // A reuse handle must be a live font, and the table is not touched until every step below
    // succeeds, so the old font survives a failed rebuild.
    if (reuse > 0 && !kit::FindFont(reuse)) return -1;
    // Face names arrive in Shift-JIS, and matching works on UTF-8.
    std::string name = kit::SjisToUtf8(face ? face : "");
    kit::FaceMatch match;
    if (!kit::MatchFace(name, &match)) {
        KitLogFormat("no font matches the face %s", face ? face : "");
        return -1;
    }
    std::unique_ptr<kit::GlyphSource> glyphs = kit::GlyphSource::Open(match, style);
    if (!glyphs) return -1;
    auto font = std::make_unique<kit::Font>();
    font->style = style;
    font->glyphs = std::move(glyphs);
    if (reuse > 0) {
        // Reuse keeps the handle number: the old font's pages are freed and its entry is replaced,
        // which also resets its spacing to 0.
        kit::ReleaseAtlases(*kit::fonts[reuse]);
        kit::fonts[reuse] = std::move(font);
        return reuse;
    }
    int h = kit::NewHandles(kit::HandleKind::Font);
    kit::fonts[h] = std::move(font);  // replaces a font left over from before a test reset
    return h;
}

int KitSetFontSpacing(int spacing, int font) {
    kit::Font* f = kit::FindFont(font);
    if (!f) return -1;
    // Spacing is clamped to ±1024 and applies to later layouts and widths.
    f->spacing = std::clamp(spacing, -1024, 1024);
    return 0;
}

int KitFontSize(int font) {
    const kit::Font* f = kit::FindFont(font);
    return f ? f->style.size : -1;
}

int KitGetFontInfo(int font, int* size, int* thickness, int* type) {
    const kit::Font* f = kit::FindFont(font);
    if (!f) return -1;
    if (size) *size = f->style.size;
    if (thickness) *thickness = f->style.thickness;
    if (type) *type = f->style.type;
    return 0;
}

int KitIsFontValid(int font) { return kit::FindFont(font) ? 1 : 0; }

int KitTextWidth(const char* text, int len, int font, int vertical) {
    const kit::Font* f = kit::FindFont(font);
    // Any bad input, vertical text included, gives width 0 rather than an error code.
    if (!f || !text || len <= 0 || vertical != 0) return 0;
    return kit::LayoutSjis(text, static_cast<std::size_t>(len), f->style.size, f->spacing, nullptr);
}

int KitDrawText(int x, int y, const char* text, unsigned colour, int font, unsigned edge_colour, int vertical) {
    return kit::DrawTextCommon(x, y, 1.0, 1.0, text, colour, font, edge_colour, vertical);
}

int KitDrawTextScaled(int x, int y, double sx, double sy, const char* text, unsigned colour, int font,
                      unsigned edge_colour, int vertical) {
    return kit::DrawTextCommon(x, y, sx, sy, text, colour, font, edge_colour, vertical);
}

int KitDrawTextFormatScaled(int x, int y, double sx, double sy, unsigned colour, int font, unsigned edge_colour,
                            const char* fmt, ...) {
    if (!fmt) return -1;
    // Formatted text is limited to 1023 bytes plus the terminator.
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    int n = std::vsnprintf(buf, sizeof(buf), fmt, ap);
    va_end(ap);
    if (n < 0) return -1;
    // vsnprintf returns the full length it wanted, so n ≥ 1024 means the output was cut.
    if (static_cast<std::size_t>(n) >= sizeof(buf)) {
        // Cut on a character boundary: drop a lead byte whose trail fell off the end.
        std::size_t len = std::strlen(buf), i = 0, last = 0;
        while (i < len) {
            last = i;
            i += KitSjisCharBytes(buf, i, len);
        }
        // Example: if the cut leaves a lead byte as the 1023rd byte, the walk ends on a one-byte
        // step at that lead, which is overwritten by the terminator, leaving 1022 bytes.
        if (len > 0 && i - last == 1 && KitIsLeadByte(static_cast<unsigned char>(buf[last]))) buf[last] = '\0';
    }
    return kit::DrawTextCommon(x, y, sx, sy, buf, colour, font, edge_colour, 0);
}

int KitDrawTextScaledDefault(int x, int y, double sx, double sy, const char* text, unsigned colour) {
    // Uses the default font, edge colour 0 and horizontal text.
    return kit::DrawTextCommon(x, y, sx, sy, text, colour, kit::DefaultFont(), 0, 0);
}

// Font faces and glyph bitmaps: fontconfig matching of the game's face names, FreeType rasterisation
// with the edge stroker, and the fixed-advance layout of Shift-JIS lines. Used by text.cpp.
#include "text_glyphs.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "kit/sjis.h"
#include "kit_internal.h"

namespace kit {
namespace {

// The test for Japanese coverage: Open refuses faces that have no glyph for this code point.
constexpr std::uint32_t kHiraganaA = 0x3042;

// The Windows Japanese faces the game names, written as AliasKey leaves them (full-width letters made
// ASCII, lower case, no spaces), and the installed face that stands in for each:
//   MS Gothic and MS PGothic (Latin or Japanese spelling)  -> IPAGothic  (fonts-ipafont-gothic)
//   MS Mincho and MS PMincho (Latin or Japanese spelling)  -> IPAMincho  (fonts-ipafont-mincho)
// The proportional forms map to the fixed-pitch faces because advances are fixed anyway.
struct FaceAlias {
    // Compared with AliasKey's output, so each key must already be in that form.
    const char* key;
    const char* family;
};
constexpr FaceAlias kFaceAliases[] = {
    {"ms\u30b4\u30b7\u30c3\u30af", "IPAGothic"},  {"msp\u30b4\u30b7\u30c3\u30af", "IPAGothic"},
    {"msgothic", "IPAGothic"},                    {"mspgothic", "IPAGothic"},
    {"ms\u660e\u671d", "IPAMincho"},              {"msp\u660e\u671d", "IPAMincho"},
    {"msmincho", "IPAMincho"},                    {"mspmincho", "IPAMincho"},
};
// Used when a face name reduces to nothing, such as an empty or all-space name.
constexpr const char* kDefaultFamily = "IPAGothic";

// Full-width ASCII to ASCII, ASCII letters to lower case, ASCII and ideographic spaces dropped.
std::string AliasKey(const std::string& utf8) {
    std::string key;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.c_str());
    while (*p) {
        std::uint32_t cp = *p;
        // The count of continuation bytes comes from the lead byte; a stray continuation byte or a
        // byte from 0xF8 up gives -1 and is skipped.
        int extra = cp < 0x80 ? 0 : (cp & 0xE0) == 0xC0 ? 1 : (cp & 0xF0) == 0xE0 ? 2 : (cp & 0xF8) == 0xF0 ? 3 : -1;
        ++p;
        if (extra < 0) continue;
        // Keeps the lead's payload bits: 0x1F for two-byte, 0x0F for three-byte and 0x07 for
        // four-byte sequences.
        if (extra > 0) cp &= 0x3Fu >> extra;
        // Stops at the first byte that is not a continuation, so a truncated sequence yields its
        // partial value and that byte is read as a new character.
        for (int k = 0; k < extra && (*p & 0xC0) == 0x80; ++k, ++p) cp = (cp << 6) | (*p & 0x3F);
        // Example: U+FF2D, a full-width capital M, becomes 0x4D here and 'm' below.
        if (cp >= 0xFF01 && cp <= 0xFF5E) cp -= 0xFEE0;
        if (cp == ' ' || cp == 0x3000) continue;
        if (cp >= 'A' && cp <= 'Z') cp += 'a' - 'A';
        AppendUtf8(key, cp);
    }
    return key;
}

// FreeType's library, shared by every open face and freed with the last of them.
struct FtLibrary {
    FT_Library lib = nullptr;
    ~FtLibrary() {
        if (lib) FT_Done_FreeType(lib);
    }
};
// A weak pointer lets every glyph source share one FreeType library, freed when the last source
// goes; the next Open then starts a new one.
std::shared_ptr<FtLibrary> SharedLibrary() {
    static std::weak_ptr<FtLibrary> shared;
    std::shared_ptr<FtLibrary> p = shared.lock();
    if (p) return p;
    p = std::make_shared<FtLibrary>();
    // On failure lib is reset so the destructor does not call FT_Done_FreeType on it, and nothing
    // is stored, so a later call tries again.
    if (FT_Init_FreeType(&p->lib) != 0) {
        p->lib = nullptr;
        KitLogFormat("FreeType could not start");
        return nullptr;
    }
    shared = p;
    return p;
}

void CopyBitmap(const FT_Bitmap& bm, int left, int top, GlyphImage* out) {
    out->w = static_cast<int>(bm.width);
    out->h = static_cast<int>(bm.rows);
    out->left = left;
    out->top = top;
    out->coverage.assign(static_cast<std::size_t>(out->w) * static_cast<std::size_t>(out->h), 0);
    // A negative pitch means rows are stored bottom-up; reading row h - 1 - y keeps the output
    // top-down either way.
    int pitch = bm.pitch < 0 ? -bm.pitch : bm.pitch;
    for (int y = 0; y < out->h; ++y) {
        const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(bm.pitch >= 0 ? y : out->h - 1 - y) * pitch;
        std::uint8_t* dst = out->coverage.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(out->w);
        if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
            // Mono bitmaps pack eight pixels per byte, most significant bit first; each set bit
            // becomes full coverage.
            for (int x = 0; x < out->w; ++x) dst[x] = ((row[x >> 3] >> (7 - (x & 7))) & 1) ? 255 : 0;
        } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            // Gray levels are scaled to 0–255; with num_grays 256 the divisor is 255 and values
            // pass unchanged. Other pixel modes leave the coverage at zero.
            int levels = bm.num_grays > 1 ? bm.num_grays - 1 : 255;
            for (int x = 0; x < out->w; ++x) dst[x] = static_cast<std::uint8_t>(row[x] * 255 / levels);
        }
    }
}

// Renders a glyph image (outline) into a coverage bitmap; consumes `glyph`.
bool GlyphToImage(FT_Glyph glyph, bool smooth, GlyphImage* out) {
    // With destroy set, success replaces the glyph with a bitmap glyph and frees the outline; on
    // failure the glyph is unchanged and freed here, so the caller never frees it.
    if (FT_Glyph_To_Bitmap(&glyph, smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO, nullptr, 1) != 0) {
        FT_Done_Glyph(glyph);
        return false;
    }
    auto* bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
    CopyBitmap(bg->bitmap, bg->left, bg->top, out);
    FT_Done_Glyph(glyph);
    return true;
}

}  // namespace

std::string AliasFaceFamily(const std::string& utf8_name) {
    std::string key = AliasKey(utf8_name);
    if (key.empty()) return kDefaultFamily;
    for (const FaceAlias& a : kFaceAliases)
        if (key == a.key) return a.family;
    // Names without an alias pass through as given, not in key form, for fontconfig to match.
    return utf8_name;
}

bool MatchFace(const std::string& utf8_name, FaceMatch* out) {
    // Results are cached by aliased family, failures included, so each family goes to fontconfig
    // at most once per process.
    static std::map<std::string, FaceMatch> cache;
    std::string family = AliasFaceFamily(utf8_name);
    auto it = cache.find(family);
    if (it != cache.end()) {
        *out = it->second;
        return !out->file.empty();
    }
    FaceMatch match;
    // fontconfig's configuration is freed at exit, so leak checks see only real leaks.
    static const bool fc_ready = [] {
        bool ok = FcInit();
        if (ok) std::atexit(FcFini);
        return ok;
    }();
    if (fc_ready) {
        FcPattern* pattern = FcPatternCreate();
        // The request names the family, Japanese language coverage and outline fonts; config and
        // default substitution fill in the rest before FcFontMatch picks the closest installed
        // font, which need not be that family.
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
        FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* found = FcFontMatch(nullptr, pattern, &result);
        if (found) {
            FcChar8* file = nullptr;
            FcChar8* fam = nullptr;
            int index = 0;
            if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file) {
                match.file = reinterpret_cast<const char*>(file);
                // The index selects a face inside a collection file; the family is taken from the
                // matched font.
                if (FcPatternGetInteger(found, FC_INDEX, 0, &index) == FcResultMatch) match.index = index;
                if (FcPatternGetString(found, FC_FAMILY, 0, &fam) == FcResultMatch && fam)
                    match.family = reinterpret_cast<const char*>(fam);
            }
            FcPatternDestroy(found);
        }
        FcPatternDestroy(pattern);
    }
    cache.emplace(family, match);
    *out = match;
    return !match.file.empty();
}

struct GlyphSource::Impl {
    // Holding the library keeps it alive as long as this face; members are destroyed after the
    // destructor body, so the face and stroker are freed before the library is released.
    std::shared_ptr<FtLibrary> library;
    FT_Face face = nullptr;
    FT_Stroker stroker = nullptr;
    FontStyle style;
    std::string family;
    // Pixels from the top of the line box to the baseline, set in Open.
    int baseline = 0;

    ~Impl() {
        if (stroker) FT_Stroker_Done(stroker);
        if (face) FT_Done_Face(face);
    }
};

GlyphSource::GlyphSource(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GlyphSource::~GlyphSource() = default;

std::unique_ptr<GlyphSource> GlyphSource::Open(const FaceMatch& match, const FontStyle& style) {
    auto impl = std::make_unique<Impl>();
    impl->library = SharedLibrary();
    if (!impl->library) return nullptr;
    impl->style = style;
    if (FT_New_Face(impl->library->lib, match.file.c_str(), match.index, &impl->face) != 0) {
        impl->face = nullptr;
        KitLogFormat("font file %s could not be opened", match.file.c_str());
        return nullptr;
    }
    FT_Face face = impl->face;
    // Glyphs are looked up by Unicode code point, which is what LayoutSjis produces from
    // Shift-JIS.
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    if (FT_Get_Char_Index(face, kHiraganaA) == 0) {
        KitLogFormat("font %s has no Japanese glyphs; refused", match.file.c_str());
        return nullptr;
    }
    // size becomes the pixel height of the em; FontLineHeight reports the same value.
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(style.size)) != 0) return nullptr;
    impl->family = face->family_name ? face->family_name : match.family;
    double a = face->ascender, d = -static_cast<double>(face->descender);
    // Example: ascender 880, descender -120 and size 16 give 16 × 880 / 1000 = 14.08, so baseline
    // 14; a face with no vertical metrics uses the full size.
    impl->baseline = (a + d) > 0 ? static_cast<int>(std::lround(style.size * a / (a + d))) : style.size;
    if (IsEdgedType(style.type)) {
        if (FT_Stroker_New(impl->library->lib, &impl->stroker) != 0) return nullptr;
        // The stroker radius is in 26.6 fixed point, so edge 2 gives 128, a two-pixel round
        // border.
        FT_Stroker_Set(impl->stroker, static_cast<FT_Fixed>(style.edge) * 64, FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
    }
    return std::unique_ptr<GlyphSource>(new GlyphSource(std::move(impl)));
}

const FontStyle& GlyphSource::Style() const { return impl_->style; }
const std::string& GlyphSource::Family() const { return impl_->family; }
int GlyphSource::Baseline() const { return impl_->baseline; }
bool GlyphSource::HasGlyph(std::uint32_t cp) const { return FT_Get_Char_Index(impl_->face, cp) != 0; }

bool GlyphSource::Render(std::uint32_t cp, GlyphImage* glyph, GlyphImage* edge) {
    *glyph = GlyphImage{};
    if (edge) *edge = GlyphImage{};
    FT_Face face = impl_->face;
    const FontStyle& style = impl_->style;
    FT_UInt index = FT_Get_Char_Index(face, cp);
    if (index == 0) return false;
    bool smooth = IsSmoothType(style.type);
    // Plain and edged text is hinted for monochrome output: crisp pixels, as the layouts expect.
    FT_Int32 flags = FT_LOAD_NO_BITMAP | (smooth ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
    if (FT_Load_Glyph(face, index, flags) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    if (style.thickness >= 7) {
        // Strength is in 26.6 units, size/24 pixels on each axis, so size 24 thickens by one
        // pixel.
        FT_Pos strength = static_cast<FT_Pos>(style.size) * 64 / 24;
        FT_Outline_EmboldenXY(&slot->outline, strength, strength);
    }
    if (style.italic) {
        FT_Matrix shear;
        shear.xx = 0x10000;
        // The shear shifts x by y times tan 12°, leaning glyphs right; in 16.16 fixed point that
        // is about 13930.
        shear.xy = static_cast<FT_Fixed>(std::lround(std::tan(12.0 * 3.14159265358979323846 / 180.0) * 65536.0));
        shear.yx = 0;
        shear.yy = 0x10000;
        FT_Outline_Transform(&slot->outline, &shear);
    }
    FT_Glyph outline = nullptr;
    if (FT_Get_Glyph(slot, &outline) != 0) return false;
    // The edge comes from a copy because StrokeBorder with destroy set consumes its input; inside
    // 0 keeps only the outer border. A failed edge leaves an empty edge image and does not fail
    // the glyph.
    if (edge && impl_->stroker) {
        FT_Glyph stroked = nullptr;
        if (FT_Glyph_Copy(outline, &stroked) == 0) {
            if (FT_Glyph_StrokeBorder(&stroked, impl_->stroker, 0, 1) == 0)
                GlyphToImage(stroked, smooth, edge);
            else
                FT_Done_Glyph(stroked);
        }
    }
    // The result reports only the glyph image.
    return GlyphToImage(outline, smooth, glyph);
}

// Returns the line's width and, when out is given, each character's byte offset, byte count, pen x
// and kind; callers pass nullptr when they need only the width.
int LayoutSjis(const char* text, std::size_t len, int size, int spacing, std::vector<PlacedChar>* out) {
    if (out) out->clear();
    if (!text) return 0;
    int pen = 0;
    // Stops at len bytes or the first NUL, whichever comes first.
    for (std::size_t i = 0; i < len && text[i] != 0;) {
        int n = static_cast<int>(KitSjisCharBytes(text, i, len));
        auto lead = static_cast<unsigned char>(text[i]);
        PlacedChar c;
        c.byte = i;
        c.bytes = n;
        c.pen_x = pen;
        if (n == 2) {
            c.code_point = Cp932ToCodePoint(lead, static_cast<unsigned char>(text[i + 1]));
            // Pairs with no mapping give 0xFFFD and are marked glyphless, so DrawLine skips them
            // while still advancing the pen.
            if (c.code_point == 0xFFFD) c.kind = CharKind::Glyphless;
        } else if (KitIsLeadByte(lead)) {
            c.kind = CharKind::Glyphless;  // a lead byte cut off at the end of the text
            c.code_point = 0xFFFD;
        } else if (lead < 0x20 || lead == 0x7F) {
            c.kind = CharKind::Control;
            c.code_point = lead;
        } else {
            c.code_point = Cp932ToCodePoint(lead, 0);
            if (c.code_point == 0xFFFD) c.kind = CharKind::Glyphless;
        }
        if (out) out->push_back(c);
        // Every character advances the pen, control and glyphless ones included, by CharAdvance of
        // its byte count, size and spacing.
        pen += CharAdvance(n, size, spacing);
        i += static_cast<std::size_t>(n);
    }
    // A line that negative spacing pulls left of its start reports width 0.
    return pen < 0 ? 0 : pen;
}

}  // namespace kit

// Images: loading PNG files (premultiplied on upload), grids, sub-images, render images, fills, family
// deletion, the images other kit areas make (glyph atlases, movie frames) and test readbacks.
#include <png.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <new>
#include <cstring>

#include "gfx_internal.h"
#include "kit/gfx_cells.h"

namespace kit::gfx {
namespace {

// Slot 0, negative handles and unused slots never hold an image; an empty slot has a null family.
std::vector<Image> images;                      // indexed by handle
// These own the families; Image entries hold raw pointers into them, which are valid only until
// DropFamily erases the family.
std::vector<std::unique_ptr<Family>> families;  // every live family

constexpr int kMaxLoadedSide = 16384;
// With the 16384 side cap, a 16384 x 4096 file still passes, but 10000 x 10000 is refused by this
// pixel count.
constexpr std::uint64_t kMaxLoadedPixels = 8192ull * 8192ull;  // 256 MiB of RGBA
constexpr int kMaxRenderSide = 8192;

// The GL limit is queried once and kept. A zero result is asked again on the next call, with 4096
// used meanwhile. The result never exceeds 16384.
int MaxTextureSide() {
    static GLint max_side = 0;
    if (max_side == 0) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_side);
    return std::min<int>(max_side > 0 ? max_side : 4096, kMaxLoadedSide);
}

Image& Slot(int h) {
    // The table grows 64 past h, which can move every element. References from before a call that
    // may grow it are not kept.
    if (static_cast<std::size_t>(h) >= images.size()) images.resize(static_cast<std::size_t>(h) + 64);
    return images[static_cast<std::size_t>(h)];
}

void MakeTexture(Family* fam, const std::uint8_t* rgba) {
    // Queued quads are flushed before texture unit 0 is rebound to the new texture.
    Flush();
    glGenTextures(1, &fam->tex);
    BindTexture(0, fam->tex);
    TextureStorage(fam->w, fam->h, rgba);
}

// A new family with its texture (`texture` false: none yet); null pixels leave the texture undefined.
Family* NewFamily(int w, int h, const std::uint8_t* rgba, bool texture = true) {
    // A zero size gives a family with no texture. The images of undecodable or oversized files are
    // made that way, so they draw nothing.
    auto fam = std::make_unique<Family>();
    fam->w = w;
    fam->h = h;
    if (w > 0 && h > 0 && texture) MakeTexture(fam.get(), rgba);
    if (w > 0 && h > 0 && texture && rgba) ReadBlocks(fam.get(), rgba);
    families.push_back(std::move(fam));
    return families.back().get();
}


// The first handle added becomes the root. The handles list is what DropFamily later clears.
int AddHandle(Family* fam, int h, int x, int y, int w, int hh) {
    Image& im = Slot(h);
    im.fam = fam;
    im.x = x;
    im.y = y;
    im.w = w;
    im.h = hh;
    fam->handles.push_back(h);
    if (!fam->root) fam->root = h;
    return h;
}

// Deletes the family and every handle on it: sub-images, grid cells and the image itself.
void DropFamily(Family* fam) {
    // Queued quads may still use this texture, so they are sent before it goes.
    Flush();
    DrawState& s = state();
    ForgetWaitingClears(fam);
    for (int h : fam->handles) {
        // A deleted image that is the draw target falls back to the window.
        if (s.target == h) s.target = kKitWindowTarget;
        images[static_cast<std::size_t>(h)] = Image{};
        ForgetHandle(h);
    }
    // GL objects are deleted only while the renderer is ready.
    if (Ready()) {
        ForgetFamilyInGl(fam->tex, fam->fbo);
        if (fam->fbo) glDeleteFramebuffers(1, &fam->fbo);
        if (fam->tex) glDeleteTextures(1, &fam->tex);
    }
    InvalidateTarget();
    // The root is copied out because erasing the unique_ptr destroys fam.
    int root = fam->root;
    families.erase(std::find_if(families.begin(), families.end(),
                                [fam](const std::unique_ptr<Family>& f) { return f.get() == fam; }));
    MovieOnImageDeleted(root);
}

// Clears a rectangle of a family's texture to a premultiplied colour (glClear: no blending, no tint).
void ClearFamilyRect(Family* fam, int x, int y, int w, int h, float r, float g, float b, float a) {
    // Does nothing for a family without a texture or for an empty area.
    if (!fam->tex || w <= 0 || h <= 0) return;
    Flush();
    EnsureFbo(fam);
    const float rgba[4] = {r, g, b, a};
    ClearTargetRect(fam, fam->fbo, fam->h, x, y, w, h, false, rgba, x == 0 && y == 0 && w == fam->w && h == fam->h);
}

// A render image gets its texture when it is first used (drawn into or drawn, read, filled, passed),
// cleared to transparent or, without alpha, to opaque black. The driver clears every new texture's
// memory, and the game makes at start-up canvases that only a later scene uses.
void GiveTexture(Family* fam) {
    MakeTexture(fam, nullptr);
    // An alpha canvas clears to 0 alpha; one without alpha clears to alpha 1, with black colour.
    ClearFamilyRect(fam, 0, 0, fam->w, fam->h, 0, 0, 0, fam->alpha ? 0.0f : 1.0f);
}

// A memory read cursor (at never passes size) plus the decode output. rgba belongs to the caller,
// and rows point into it.
struct PngRead {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0, at = 0;
    std::string error;
    png_uint_32 w = 0, h = 0;
    int max_side = kMaxLoadedSide;
    std::vector<std::uint8_t>* rgba = nullptr;
    std::vector<png_bytep> rows;
};

// Stores the message in the string given as libpng's error pointer, then longjmps back to the
// setjmp of the current decode or encode. It never returns.
void PngError(png_structp png, png_const_charp msg) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    if (error) *error = msg ? msg : "bad PNG";
    png_longjmp(png, 1);
}
// Warnings are ignored.
void PngWarning(png_structp, png_const_charp) {}

void PngReadBytes(png_structp png, png_bytep out, png_size_t len) {
    auto* r = static_cast<PngRead*>(png_get_io_ptr(png));
    // at never exceeds size, so size - at cannot wrap. A short read raises a libpng error rather
    // than copying past the buffer.
    if (len > r->size - r->at) png_error(png, "the file ends early");
    std::memcpy(out, r->data + r->at, len);
    r->at += len;
}

// Everything that may longjmp lives in *d, which belongs to the caller.
bool DecodeInto(png_structp png, png_infop info, PngRead* d) {
    // Any libpng error raised below lands here and returns false.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, d, PngReadBytes);
    // The size is checked here, with one message for every cap, rather than by libpng's own limits.
    png_set_user_limits(png, 0x7FFFFFFFu, 0x7FFFFFFFu);
    png_read_info(png, info);
    int depth = 0, ctype = 0;
    png_get_IHDR(png, info, &d->w, &d->h, &depth, &ctype, nullptr, nullptr, nullptr);
    // A tiny file may declare a huge image: refuse before allocating its pixels.
    if (d->w > static_cast<png_uint_32>(d->max_side) || d->h > static_cast<png_uint_32>(d->max_side) ||
        static_cast<std::uint64_t>(d->w) * d->h > kMaxLoadedPixels) {
        char what[96];
        std::snprintf(what, sizeof(what), "the image is too large: %u x %u", static_cast<unsigned>(d->w),
                      static_cast<unsigned>(d->h));
        png_error(png, what);
    }
    bool has_trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // These transforms turn every PNG colour type and depth into 8-bit RGBA. The filler adds alpha
    // 255 to types with no alpha and no tRNS.
    if (depth == 16) png_set_strip_16(png);
    if (ctype == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (ctype == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (has_trns) png_set_tRNS_to_alpha(png);
    if (ctype == PNG_COLOR_TYPE_GRAY || ctype == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(ctype & PNG_COLOR_MASK_ALPHA) && !has_trns) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // This lets png_read_image assemble interlaced passes into whole rows.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The buffer holds w * 4 bytes per row. Any other layout is refused before writing into it.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(d->w) * 4) png_error(png, "unexpected row layout");
    std::size_t stride = static_cast<std::size_t>(d->w) * 4;
    d->rgba->assign(stride * d->h, 0);
    d->rows.resize(d->h);
    for (png_uint_32 y = 0; y < d->h; ++y) d->rows[y] = d->rgba->data() + stride * y;
    png_read_image(png, d->rows.data());
    png_read_end(png, nullptr);
    return true;
}

// The header alone: the size a file declares, read without decoding (or allocating) its pixels.
bool HeaderInto(png_structp png, png_infop info, PngRead* d) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, d, PngReadBytes);
    png_set_user_limits(png, 0x7FFFFFFFu, 0x7FFFFFFFu);
    png_read_info(png, info);
    png_get_IHDR(png, info, &d->w, &d->h, nullptr, nullptr, nullptr, nullptr, nullptr);
    return true;
}

// Output goes to a vector the caller owns. pixels are packed rows of 3 bytes (RGB) or 4 (RGBA).
struct PngWrite {
    std::vector<std::uint8_t>* out = nullptr;
    std::string error;
    const std::uint8_t* pixels = nullptr;
    int w = 0, h = 0, level = 6;
    bool alpha = false;
    std::vector<png_bytep> rows;
};

// Each chunk libpng produces is appended to the caller's vector.
void PngWriteBytes(png_structp png, png_bytep data, png_size_t len) {
    auto* w = static_cast<PngWrite*>(png_get_io_ptr(png));
    w->out->insert(w->out->end(), data, data + len);
}
// There is nothing to flush: output lives in memory.
void PngFlushBytes(png_structp) {}

bool EncodeInto(png_structp png, png_infop info, PngWrite* d) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, d, PngWriteBytes, PngFlushBytes);
    png_set_compression_level(png, d->level);
    png_set_IHDR(png, info, static_cast<png_uint_32>(d->w), static_cast<png_uint_32>(d->h), 8,
                 d->alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::size_t stride = static_cast<std::size_t>(d->w) * (d->alpha ? 4 : 3);
    d->rows.resize(static_cast<std::size_t>(d->h));
    for (int y = 0; y < d->h; ++y)
        d->rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(d->pixels + stride * static_cast<std::size_t>(y));
    png_write_image(png, d->rows.data());
    png_write_end(png, nullptr);
    return true;
}

// Matches a case-insensitive ".ogv" ending. "intro.OGV" matches; the bare "ogv" is too short.
bool NamedAsMovie(const char* path) {
    const std::size_t n = std::strlen(path);
    return n >= 4 && path[n - 4] == '.' && std::tolower(static_cast<unsigned char>(path[n - 3])) == 'o' &&
           std::tolower(static_cast<unsigned char>(path[n - 2])) == 'g' &&
           std::tolower(static_cast<unsigned char>(path[n - 1])) == 'v';
}

// Loads one texture from a PNG game file: a family without handles yet. *movie is set for an Ogg
// Theora file (nothing loaded). Returns nullptr when the file cannot be read or is neither format.
Family* LoadFamily(const char* path, bool* movie) {
    *movie = false;
    // Returns null when the renderer is not ready, so nothing is loaded before GL exists.
    if (!path || !Ready()) return nullptr;
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeGameFile(path, &bytes)) {
        KitLogFormat("image not found: %s", path);
        return nullptr;
    }
    if (MovieIsOggTheora(bytes.data(), bytes.size())) {
        *movie = true;
        return nullptr;
    }
    if (!IsPng(bytes.data(), bytes.size())) {
        // A damaged movie is no PNG image either: a file named as a movie, or one that begins as an Ogg
        // file, goes to the movie reader, which says what is wrong with it.
        if (NamedAsMovie(path) || (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)) {
            *movie = true;
            return nullptr;
        }
        KitLogFormat("not a PNG image: %s", path);
        return nullptr;
    }
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    std::string error;
    // A decode failure still returns a family, an empty one, so KitLoadImage hands out a handle
    // that draws nothing.
    if (!DecodePng(bytes.data(), bytes.size(), &w, &h, &rgba, &error)) {
        KitLogFormat("image %s could not be decoded (%s); it draws nothing", path, error.c_str());
        return NewFamily(0, 0, nullptr);
    }
    if (w > MaxTextureSide() || h > MaxTextureSide()) {
        KitLogFormat("image %s is %d x %d, larger than the renderer takes; it draws nothing", path, w, h);
        return NewFamily(0, 0, nullptr);
    }
    return NewFamily(w, h, rgba.data());
}

}  // namespace

// The image of a handle as it stands, without giving a render image its texture.
Image* Peek(int h) {
    // Handle 0 and negative handles never name an image.
    if (h <= 0 || static_cast<std::size_t>(h) >= images.size()) return nullptr;
    Image* im = &images[static_cast<std::size_t>(h)];
    return im->fam ? im : nullptr;
}

Image* Find(int h) {
    Image* im = Peek(h);
    // A render image gets its texture on its first lookup through Find; Peek never does this.
    if (im && im->fam->render && !im->fam->tex && Ready()) GiveTexture(im->fam);
    return im;
}

bool IsPng(const std::uint8_t* data, std::size_t n) {
    // The 8-byte PNG signature. Shorter data is never PNG.
    static const std::uint8_t kSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return n >= 8 && std::memcmp(data, kSig, 8) == 0;
}

bool DecodePng(const std::uint8_t* data, std::size_t n, int* w, int* h, std::vector<std::uint8_t>* rgba,
               std::string* error) {
    *w = *h = 0;
    PngRead d;
    d.data = data;
    d.size = n;
    d.rgba = rgba;
    // When the renderer is ready the cap is the GL texture limit; otherwise it is kMaxLoadedSide.
    if (Ready()) d.max_side = MaxTextureSide();
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d.error, PngError, PngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    bool ok = false;
    // rgba->assign may throw for a large image; that becomes an "out of memory" error here.
    try {
        ok = info && DecodeInto(png, info, &d);
    } catch (const std::bad_alloc&) {
        d.error = "out of memory";
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    // On failure, w and h stay 0 and rgba is emptied.
    if (!ok) {
        *error = d.error.empty() ? "bad PNG" : d.error;
        rgba->clear();
        return false;
    }
    // Premultiply: every image is stored with its colour multiplied by its alpha.
    // Through a plain pointer: every image of a scene passes here, and unoptimised builds would
    // otherwise spend most of a load in the vector's accessor.
    std::uint8_t* px = rgba->data();
    // Rounds to nearest. Colour 200 at alpha 128 becomes (25600 + 127) / 255 = 100. Alpha 0 gives
    // 0, and alpha 255 pixels are left untouched.
    for (std::uint8_t* end = px + rgba->size() / 4 * 4; px != end; px += 4) {
        const unsigned a = px[3];
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c) px[c] = static_cast<std::uint8_t>((px[c] * a + 127) / 255);
    }
    *w = static_cast<int>(d.w);
    *h = static_cast<int>(d.h);
    return true;
}

// Compression level is clamped to 0..9. out is emptied first and again on failure.
bool EncodePng(const std::uint8_t* pixels, int w, int h, bool alpha, int level, std::vector<std::uint8_t>* out) {
    PngWrite d;
    d.out = out;
    d.pixels = pixels;
    d.w = w;
    d.h = h;
    d.alpha = alpha;
    d.level = std::clamp(level, 0, 9);
    out->clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &d.error, PngError, PngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    bool ok = info && EncodeInto(png, info, &d);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (!ok) out->clear();
    return ok;
}

// Reports the declared size with no side or pixel cap, and decodes no pixels.
bool ReadPngHeader(const std::uint8_t* data, std::size_t n, int* w, int* h, std::string* error) {
    *w = *h = 0;
    PngRead d;
    d.data = data;
    d.size = n;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d.error, PngError, PngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    const bool ok = info && HeaderInto(png, info, &d);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!ok) {
        *error = d.error.empty() ? "bad PNG" : d.error;
        return false;
    }
    // libpng takes sizes up to 2^31 - 1; kept as int they stay positive.
    *w = static_cast<int>(d.w);
    *h = static_cast<int>(d.h);
    return true;
}

void ImagesShutdown() {
    while (!families.empty()) DropFamily(families.back().get());
    images.clear();
}

}  // namespace kit::gfx

using kit::gfx::Family;
using kit::gfx::Find;
using kit::gfx::Image;

// The second argument is ignored. A movie file becomes a movie handle. An image handle covers the
// whole family at (0, 0).
int KitLoadImage(const char* path, int) {
    bool movie = false;
    Family* fam = kit::gfx::LoadFamily(path, &movie);
    if (movie) return kit::MovieOpenAsImage(path);
    if (!fam) return -1;
    int h = kit::NewHandles(kit::HandleKind::Image, 1);
    return kit::gfx::AddHandle(fam, h, 0, 0, fam->w, fam->h);
}

int KitLoadImageOpt(const char* path) { return KitLoadImage(path, 0); }

// Returns 1 on failure, with every entry in handles set to -1, and 0 otherwise. A movie file
// yields no family here, so it fails.
int KitLoadImageGrid(const char* path, int count, int across, int down, int w, int h, int* handles, int) {
    auto fail = [&] {
        if (handles)
            for (int k = 0; k < count; ++k) handles[k] = -1;
        return 1;
    };
    if (!handles || count < 1 || across < 1 || down < 1 || w < 1 || h < 1) return fail();
    bool movie = false;
    Family* fam = kit::gfx::LoadFamily(path, &movie);
    if (!fam) return fail();
    int first = kit::NewHandles(kit::HandleKind::Image, count);
    for (int k = 0; k < count; ++k) {
        // Cells run across, then down. With across 4 and 16 x 16 cells, cell 5 is at (16, 16).
        // long long keeps k * w from overflowing.
        long long x = static_cast<long long>(k % across) * w, y = static_cast<long long>(k / across) * h;
        // A cell not wholly inside the image gets -1, and its handle number is given back.
        if (x + w <= fam->w && y + h <= fam->h) {
            handles[k] = kit::gfx::AddHandle(fam, first + k, static_cast<int>(x), static_cast<int>(y), w, h);
        } else {
            handles[k] = -1;
            kit::ForgetHandle(first + k);
        }
    }
    // When no cell fits, the family is deleted, which also covers empty families from undecodable
    // files.
    if (fam->handles.empty()) {
        KitLogFormat("image %s has no whole %d x %d cell", path, w, h);
        kit::gfx::DropFamily(fam);
        return fail();
    }
    return 0;
}

// The texture is made lazily by Find, not here. Sides are capped at 8192.
int KitCreateRenderImage(int w, int h, int alpha) {
    if (!kit::gfx::Ready() || w < 1 || h < 1 || w > kit::gfx::kMaxRenderSide || h > kit::gfx::kMaxRenderSide)
        return -1;
    Family* fam = kit::gfx::NewFamily(w, h, nullptr, false);
    fam->render = true;
    fam->alpha = alpha != 0;
    int hnd = kit::NewHandles(kit::HandleKind::Image, 1);
    return kit::gfx::AddHandle(fam, hnd, 0, 0, w, h);
}

int KitSubImage(int x, int y, int w, int h, int src) {
    Image* im = kit::gfx::Peek(src);
    // The bounds are written as x > w - w' so x + w cannot overflow. The offsets add up, so a
    // sub-image of a sub-image still points into the root texture.
    if (!im || w < 1 || h < 1 || x < 0 || y < 0 || x > im->w - w || y > im->h - h) return -1;
    Image parent = *im;  // the table may grow below
    int hnd = kit::NewHandles(kit::HandleKind::Image, 1);
    return kit::gfx::AddHandle(parent.fam, hnd, parent.x + x, parent.y + y, w, h);
}

// Returns 0 when the header reads and, if decode is set, the whole image decodes. w and h keep the
// declared size even when the later decode fails.
int KitReadImageFileSize(const char* path, int* w, int* h, int decode, std::string* why) {
    *w = *h = 0;
    std::string error;
    std::vector<std::uint8_t> bytes;
    if (!path || !kit::ReadWholeGameFile(path, &bytes)) {
        error = "the file cannot be read";
    } else if (!kit::gfx::IsPng(bytes.data(), bytes.size())) {
        error = "not a PNG image";
    } else if (kit::gfx::ReadPngHeader(bytes.data(), bytes.size(), w, h, &error)) {
        std::vector<std::uint8_t> rgba;
        int dw = 0, dh = 0;
        if (!decode || kit::gfx::DecodePng(bytes.data(), bytes.size(), &dw, &dh, &rgba, &error)) return 0;
        error = "it does not decode (" + error + ")";
    }
    if (why) *why = error;
    return -1;
}

int KitGetImageSize(int h, int* w, int* hh) {
    // Uses Peek, so asking for a size does not make a render image's texture.
    Image* im = kit::gfx::Peek(h);
    if (!im) {
        if (w) *w = 0;
        if (hh) *hh = 0;
        return -1;
    }
    if (w) *w = im->w;
    if (hh) *hh = im->h;
    return 0;
}

// Any handle of a family deletes every handle sharing its texture.
int KitDeleteImageFamily(int h) {
    Image* im = kit::gfx::Peek(h);
    if (!im) return -1;
    kit::gfx::DropFamily(im->fam);
    return 0;
}

int KitFillImage(int h, int r, int g, int b, int a) {
    Image* im = Find(h);
    if (!im) return -1;
    // The raw arguments are recorded before clamping.
    if (kit::gfx::Recording()) {
        KitDrawRecord rec = kit::gfx::NewRecord(KitOp::Fill, h);
        rec.args[0] = r;
        rec.args[1] = g;
        rec.args[2] = b;
        rec.args[3] = a;
        rec.colour = KitPackColor(r, g, b);
        kit::gfx::Record(std::move(rec));
    }
    r = std::clamp(r, 0, 255);
    g = std::clamp(g, 0, 255);
    b = std::clamp(b, 0, 255);
    // A family without alpha is always filled opaque, whatever a says.
    a = im->fam->alpha ? std::clamp(a, 0, 255) : 255;
    // A fill of the whole texture leaves every pixel premultiplied, so the family is back in that form.
    Family* fam = im->fam;
    if (im->x == 0 && im->y == 0 && im->w == fam->w && im->h == fam->h) fam->straight = false;
    if (!kit::gfx::SendToGl()) return 0;
    // The straight colour is stored premultiplied whatever the image's form.
    auto chan = [a](int c) { return static_cast<float>((c * a + 127) / 255) / 255.0f; };
    kit::gfx::ClearFamilyRect(fam, im->x, im->y, im->w, im->h, chan(r), chan(g), chan(b),
                              static_cast<float>(a) / 255.0f);
    return 0;
}

// Returns the cell count. A cell's entry is 1 only if every pixel in it has alpha 255. Partial
// cells at the right and bottom are left out: a 50 x 30 image with 16 x 16 cells gives 3 cells.
int KitOpaqueCells(int h, int cell_w, int cell_h, std::vector<std::uint8_t>* opaque) {
    opaque->clear();
    Image* im = Find(h);
    // Needs GL output, since the pixels are read back from the texture.
    if (!im || cell_w <= 0 || cell_h <= 0 || im->w <= 0 || im->h <= 0 || !kit::gfx::SendToGl()) return -1;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(im->w) * static_cast<std::size_t>(im->h) * 4);
    if (!kit::gfx::ReadFamilyPixels(im->fam, im->x, im->y, im->w, im->h, px.data())) return -1;
    const int across = im->w / cell_w, down = im->h / cell_h;
    opaque->assign(static_cast<std::size_t>(across) * static_cast<std::size_t>(down), 1);
    for (int y = 0; y < down * cell_h; ++y)
        for (int x = 0; x < across * cell_w; ++x)
            if (px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(im->w) + static_cast<std::size_t>(x)) * 4 + 3] != 255)
                (*opaque)[static_cast<std::size_t>(y / cell_h * across + x / cell_w)] = 0;
    return across * down;
}

namespace kit {

int GfxReleaseImage(int h) { return KitDeleteImageFamily(h); }

// Null pixels give a transparent image. Sides are capped by the texture limit, not the
// render-image cap.
int GfxCreateImage(int w, int h, const std::uint8_t* rgba) {
    if (!gfx::Ready() || w < 1 || h < 1 || w > gfx::MaxTextureSide() || h > gfx::MaxTextureSide()) return -1;
    std::vector<std::uint8_t> clear;
    if (!rgba) {
        clear.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
        rgba = clear.data();
    }
    Family* fam = gfx::NewFamily(w, h, rgba);
    int hnd = NewHandles(HandleKind::Image, 1);
    return gfx::AddHandle(fam, hnd, 0, 0, w, h);
}

int GfxUpdateImage(int h, int x, int y, int w, int hh, const std::uint8_t* rgba) {
    gfx::Image* im = gfx::Find(h);
    // The bounds are checked as in KitSubImage, relative to the image. A family with no texture
    // refuses the update.
    if (!im || !rgba || w < 1 || hh < 1 || x < 0 || y < 0 || x > im->w - w || y > im->h - hh) return -1;
    if (!im->fam->tex) return -1;
    gfx::Flush();  // draws already made show the old pixels
    // Clears still waiting for the family run before the upload, so they are not applied over the
    // new pixels.
    gfx::RunWaitingClears(im->fam);
    gfx::BindTexture(0, im->fam->tex);
    gfx::MarkWritten(im->fam, im->x + x, im->y + y, w, hh);
    // rgba must hold w * hh tightly packed RGBA pixels, written into the image's place in its
    // family.
    glTexSubImage2D(GL_TEXTURE_2D, 0, im->x + x, im->y + y, w, hh, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return 0;
}

}  // namespace kit

int KitTestReadPixels(int image, int x, int y, int w, int h, unsigned char* rgba) {
    if (!rgba || w < 1 || h < 1 || x < 0 || y < 0) return -1;
    // The window is bounded by its drawable size. Images are bounded by their own size, with
    // coordinates relative to the image.
    if (image == kKitWindowTarget) {
        int ww = 0, wh = 0;
        if (!kit::core().window) return -1;
        SDL_GL_GetDrawableSize(kit::core().window, &ww, &wh);
        if (x > ww - w || y > wh - h) return -1;
        return kit::gfx::ReadWindowPixels(x, y, w, h, rgba) ? 0 : -1;
    }
    Image* im = Find(image);
    if (!im || x > im->w - w || y > im->h - h) return -1;
    return kit::gfx::ReadFamilyPixels(im->fam, im->x + x, im->y + y, w, h, rgba) ? 0 : -1;
}

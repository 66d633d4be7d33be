// Shared state of the kit's renderer: image families, the draw state, the sprite batch and the cache of
// applied GL state. Used by the gfx_*.cpp files only.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/gfx.h"
#include "kit_internal.h"

namespace kit::gfx {

// One texture and every handle cut from it; deleted together.
struct Family {
    GLuint tex = 0;
    GLuint fbo = 0;  // made on first use as a target, fill, filter or blend destination
    int w = 0, h = 0;
    bool render = false;  // a render image: may be a draw target
    bool alpha = true;    // false: the alpha channel stays 255 for ever
    int root = 0;         // the handle the family was made with (the movie player knows it by this)
    // Colour form of the whole texture: straight after filter 10, premultiplied otherwise. It belongs to
    // the family, so every handle cut from it (before or after the filter) reads its pixels the same way.
    bool straight = false;
    std::vector<int> handles;
    // What the texture holds, in blocks of kBlock x kBlock texels row by row (kClearBlock: every texel
    // all zero, kOpaqueBlock: every alpha 255, else kMixedBlock, which is also "not known"). Read from
    // the pixels an image is made with, or set by a clear of the whole family with alpha; then every
    // clear sets the blocks it covers, every draw marks the blocks it may have written mixed unless they
    // were opaque (and opaque where an unblended quad covers them wholly), and every pass, copy or
    // upload marks them mixed. Empty: nothing known (families without alpha, the straight
    // form, a texture swapped in whole).
    std::vector<std::uint8_t> blocks;
    // The whole texture was last cleared to this one colour (premultiplied, as given to the clear) and
    // nothing has been written into it since: draws of it read a one-texel swatch of that colour.
    bool uniform = false;
    float uniform_rgba[4] = {0, 0, 0, 0};
};
constexpr int kBlock = 8;
constexpr std::uint8_t kClearBlock = 0, kMixedBlock = 1, kOpaqueBlock = 2;
inline int BlocksAcross(const Family* fam) { return (fam->w + kBlock - 1) / kBlock; }
// Reads the blocks of a family of w x h premultiplied RGBA pixels.
void ReadBlocks(Family* fam, const std::uint8_t* rgba);
// The blocks of a rectangle of the family's texels cleared to one premultiplied colour, or written
// with anything (they become mixed; with `alpha_kept`, opaque blocks stay opaque: a draw in modes 17 to
// 19 leaves alpha 1 where it was 1), or written with alpha 1 everywhere (the blocks wholly inside
// become opaque).
void MarkCleared(Family* fam, int x, int y, int w, int h, const float rgba[4]);
void MarkWritten(Family* fam, int x, int y, int w, int h, bool alpha_kept = false);
void MarkOpaque(Family* fam, int x, int y, int w, int h);

// One handle: a rectangle of its family's texture.
struct Image {
    Family* fam = nullptr;
    int x = 0, y = 0, w = 0, h = 0;
};

Image* Find(int h);           // a live image (a render image given its texture now), or nullptr
Image* Peek(int h);           // a live image as it stands (its size, its family), or nullptr
bool Ready();                 // the GL context and the renderer's objects exist
bool SendToGl();              // Ready() and the recorder does not swallow draws
void EnsureFbo(Family* fam);  // the family's framebuffer object exists

// Draw state (global, as the game expects).
struct DrawState {
    int blend_mode = 17;
    int opacity = 255;
    int sampling = 0;
    std::uint8_t tint[3] = {255, 255, 255};
    std::uint8_t clear[3] = {0, 0, 0};
    int target = kKitWindowTarget;
    bool clip_on = false;  // draws are cut to clip (x1, y1, x2, y2 in target pixels)
    int clip[4] = {0, 0, 0, 0};
};
DrawState& state();

// The sprite batch. A vertex carries its position in target pixels, its texture coordinate in texels,
// the clamp rectangle in half-texel units (so bilinear sampling never leaves the cell) whose top bits
// hold the flags (c0x: the texel's alpha is used, c0y: solid colour, no texel), and the multiplier:
// the draw's colour times the tint times the opacity, and the opacity, in 16-bit units.
struct Vertex {
    float x, y, u, v;
    std::uint16_t c0x, c0y, c1x, c1y;
    std::uint16_t mul[4];
};
static_assert(sizeof(Vertex) == 32);

// What one quad needs; corners are TL, TR, BR, BL of the image part.
struct Quad {
    double qx[4], qy[4];
    float u[4], v[4];               // texel coordinates of the four corners
    int cx0, cy0, cx1, cy1;         // the texel rectangle sampling stays inside
    std::uint8_t colour[3] = {255, 255, 255};
    bool trans = true;
    bool solid = false;
    bool no_tint = false;           // presenting: tint and opacity do not apply
};

// Appends a quad of `fam`'s texture (nullptr with q.solid) under the current draw state.
void AppendQuad(Family* fam, const Quad& q);
void Flush();
void InvalidateTarget();        // the target's binding must be re-applied before the next GL draw
void ForgetFamilyInGl(GLuint tex, GLuint fbo);  // drops cached bindings of objects being deleted

// Binds the current target for drawing (viewport, scissor, projection) and returns its size.
struct TargetInfo {
    bool ok = false;
    bool window = false;
    Family* fam = nullptr;
    int x = 0, y = 0, w = 0, h = 0;  // the target's rectangle in its framebuffer
    bool alpha = false;
};
TargetInfo CurrentTarget();

// Clears a rectangle of a framebuffer (0: the window, `fam` null) to `rgba` without blending. A clear
// of a whole target (`whole`) waits until the target is drawn into, read or sampled, and is dropped
// when an opaque draw covers the whole target first. RunWaitingClears runs the waiting clears of
// families a and b (and of the window), before GL reads, copies or samples their pixels or swaps;
// ForgetWaitingClears drops those of a family being deleted.
void ClearTargetRect(Family* fam, GLuint fbo, int fb_h, int x, int y, int w, int h, bool flip,
                     const float rgba[4], bool whole);
void RunWaitingClears(const Family* a, const Family* b = nullptr, bool window = false);
void ForgetWaitingClears(const Family* fam);
void BindFramebufferRect(GLuint fbo, int fb_h_for_flip, int x, int y, int w, int h, bool flip);  // scissor: all
void SetScissor(int x, int y, int w, int h);  // in framebuffer pixels
void SetBlendState(int mode);  // 0: no blending (passes); 17, 18, 19
void SetAlphaWrite(bool on);
void UseProgram(GLuint p);
// glUniform2fv / glUniform4fv (n = 2 or 4) of a program, only when the value changed since the last call.
void SetUniform(GLuint program, GLint loc, int n, const float* v);
void BindTexture(int unit, GLuint tex);
// Storage for the texture bound to the active unit, 8 bits a channel, from `rgba` (red, green, blue,
// alpha order; null: undefined pixels). ChooseTextureLayout picks, once the context is made, the byte
// order every texture is held in.
void TextureStorage(int w, int h, const std::uint8_t* rgba);
void ChooseTextureLayout();
void BindSampler(int unit, int sampling);

// A pass over the whole of a family with alpha needs no copy of it: it draws into a spare texture of
// the family's size (SpareFor: a target-shaped family, or nullptr for a family without alpha, whose
// alpha must stay 255), and AdoptSpare then swaps the two textures, the old one becoming the spare.
Family* SpareFor(Family* fam);
void AdoptSpare(Family* fam, Family* spare);

// Copies a rectangle of a family's texture into scratch texture `slot` (0 or 1) at (0, 0); returns it.
GLuint CopyToScratch(int slot, Family* fam, int x, int y, int w, int h);
int ScratchW(int slot);
int ScratchH(int slot);

// A transition draw, sent at once with the wipe image on texture unit 1. `wipe_rect` is the wipe's
// rectangle in its texture (origin, size), `img` the drawn image's; t and g are the wipe formula's.
void DrawTransitionQuad(Family* fam, const Quad& q, Family* wipe, const int wipe_rect[4], const float img[4],
                        float t, float g);
// A pass: `program` (vertex position in pixels, texel coordinate) over the rectangle (dx, dy, w, h) of
// `dest`'s texture, texel coordinates starting at (u0, v0), without blending (or under blend mode
// `blend`, as SetBlendState takes it).
void DrawPass(GLuint program, GLint proj, Family* dest, int dx, int dy, int w, int h, float u0, float v0,
              int blend = 0);
GLuint BuildProgram(const std::string& vs, const std::string& fs);
void ShutdownCore();

// Passes (gfx_passes.cpp) own their programs.
bool PassesStartup();
void PassesShutdown();

// Draw recorder.
void Record(KitDrawRecord r);  // fills frame, target and draw state
inline bool Recording() { return core().test.record != KitRecordMode::Off && core().testing; }
inline bool RecordOnly() { return core().testing && core().test.record == KitRecordMode::RecordOnly; }
KitDrawRecord NewRecord(KitOp op, int handle);

// Images (gfx_images.cpp).
void ImagesShutdown();
bool DecodePng(const std::uint8_t* data, std::size_t n, int* w, int* h, std::vector<std::uint8_t>* rgba,
               std::string* error);
bool EncodePng(const std::uint8_t* rgba_or_rgb, int w, int h, bool alpha, int level,
               std::vector<std::uint8_t>* out);
bool IsPng(const std::uint8_t* data, std::size_t n);
// The width and height a PNG file's header declares (its pixels are not decoded).
bool ReadPngHeader(const std::uint8_t* data, std::size_t n, int* w, int* h, std::string* error);

// Reads premultiplied RGBA8 of a rectangle of a family's framebuffer (rows top to bottom).
bool ReadFamilyPixels(Family* fam, int x, int y, int w, int h, std::uint8_t* rgba);
// As ReadFamilyPixels, in the channel order the texture keeps: *bgra says blue, green, red, alpha.
bool ReadFamilyPixelsAsStored(Family* fam, int x, int y, int w, int h, std::uint8_t* out, bool* bgra);
bool ReadWindowPixels(int x, int y, int w, int h, std::uint8_t* rgba);

void LogOnce(const char* what);  // a skipped draw, logged once per kind

}  // namespace kit::gfx

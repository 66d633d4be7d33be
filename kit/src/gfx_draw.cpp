// Draw state (blend, opacity, sampling, tint, target, clear colour) and the draw operations the game,
// the text renderer and the movie player use; geometry is computed in double, sent as float vertices.
#include <algorithm>
#include <cmath>

#include "gfx_internal.h"

using kit::gfx::Family;
using kit::gfx::Find;
using kit::gfx::Image;
using kit::gfx::Quad;

namespace {

// Returns false as soon as any value is NaN or infinite. An empty list counts as finite. The draw
// calls test their arguments with it before any geometry reaches AppendQuad.
bool Finite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// The quad of a whole image with texture corners TL, TR, BR, BL (u mirrored with flip).
Quad ImageQuad(const Image& im, bool trans, bool flip) {
    // u and v are texel positions in the family's texture, offset by the image's place in it. For
    // a 16 x 8 image at (32, 0), u runs 32 to 48, or 48 to 32 when flipped. cx0..cy1 keep the
    // image's unmirrored texel rectangle inside the family.
    Quad q;
    float u0 = static_cast<float>(im.x), u1 = static_cast<float>(im.x + im.w);
    float v0 = static_cast<float>(im.y), v1 = static_cast<float>(im.y + im.h);
    if (flip) std::swap(u0, u1);
    q.u[0] = u0, q.v[0] = v0;
    q.u[1] = u1, q.v[1] = v0;
    q.u[2] = u1, q.v[2] = v1;
    q.u[3] = u0, q.v[3] = v1;
    q.cx0 = im.x;
    q.cy0 = im.y;
    q.cx1 = im.x + im.w;
    q.cy1 = im.y + im.h;
    q.trans = trans;
    return q;
}

// Corner order is TL, TR, BR, BL, matching the texture corners ImageQuad sets, so corner k shows
// texture corner k.
void SetCorners(Quad& q, double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3) {
    q.qx[0] = x0, q.qy[0] = y0;
    q.qx[1] = x1, q.qy[1] = y1;
    q.qx[2] = x2, q.qy[2] = y2;
    q.qx[3] = x3, q.qy[3] = y3;
}

// Builds one recorder entry. Corners are narrowed to float, and aux defaults to 0; the transition
// draw puts its wipe handle there.
void RecordDraw(KitOp op, int h, const Quad& q, std::initializer_list<double> args, bool trans, bool flip,
                int aux = 0) {
    KitDrawRecord r = kit::gfx::NewRecord(op, h);
    int i = 0;
    // Arguments past the tenth are dropped. The longest list passed in this file has eight.
    for (double a : args)
        if (i < 10) r.args[i++] = a;
    for (int k = 0; k < 4; ++k) {
        r.qx[k] = static_cast<float>(q.qx[k]);
        r.qy[k] = static_cast<float>(q.qy[k]);
    }
    r.trans = trans;
    r.flip = flip;
    r.aux = aux;
    kit::gfx::Record(std::move(r));
}

// Corners of an image transformed about a point: q = ((u' - cx) sx, (v - cy) sy) rotated by angle,
// plus (x, y); u' = w - u when flipped.
void PivotCorners(Quad& q, const Image& im, double x, double y, double cx, double cy, double sx, double sy,
                  double angle, bool flip) {
    // angle is in radians, as std::cos and std::sin take it.
    double c = std::cos(angle), s = std::sin(angle);
    // Image-local corner positions in TL, TR, BR, BL order. For a 16 x 8 image with pivot (8, 4),
    // scale 1 and angle 0, drawn at (100, 50), TL lands at (92, 46).
    const double us[4] = {0, static_cast<double>(im.w), static_cast<double>(im.w), 0};
    const double vs[4] = {0, 0, static_cast<double>(im.h), static_cast<double>(im.h)};
    for (int k = 0; k < 4; ++k) {
        // Flipping mirrors the geometry, not the texture. Corner 0 takes u = w, so the image's
        // left edge is placed on the right. The pivot is measured in the mirrored image: with w =
        // 16 and cx = 4, TL sits 12 units right of the pivot.
        double u = flip ? im.w - us[k] : us[k];
        double px = (u - cx) * sx, py = (vs[k] - cy) * sy;
        q.qx[k] = px * c - py * s + x;
        q.qy[k] = px * s + py * c + y;
    }
}

// Returns -1 only for an unknown handle. Every other case returns 0, including draws that are
// skipped.
int DrawPivot(KitOp op, int h, double x, double y, double cx, double cy, double sx, double sy, double angle,
              int trans, int flip, std::initializer_list<double> args) {
    Image* im = Find(h);
    if (!im) return -1;
    // The texture corners stay unflipped here because PivotCorners mirrors the positions instead.
    Quad q = ImageQuad(*im, trans != 0, false);
    bool ok = Finite({x, y, cx, cy, sx, sy, angle});
    if (ok) PivotCorners(q, *im, x, y, cx, cy, sx, sy, angle, flip != 0);
    else SetCorners(q, 0, 0, 0, 0, 0, 0, 0, 0);
    // Recording comes before the finite and zero-scale checks, so the recorder sees every call,
    // including ones that draw nothing.
    if (kit::gfx::Recording()) RecordDraw(op, h, q, args, trans != 0, flip != 0);
    if (!ok) {
        kit::gfx::LogOnce("a non-finite coordinate, scale or angle");
        return 0;
    }
    // A zero scale or zero-width image makes a degenerate quad, so nothing is queued.
    if (sx == 0 || sy == 0 || im->w == 0) return 0;
    kit::gfx::AppendQuad(im->fam, q);
    return 0;
}

}  // namespace

// ---- draw state ----

int KitSetDrawTarget(int h) {
    // The window target needs no image. Any other handle must be a render image; Find also gives
    // it its texture if it has none yet.
    kit::gfx::DrawState& s = kit::gfx::state();
    if (h != kKitWindowTarget) {
        Image* im = Find(h);
        if (!im || !im->fam->render) return -1;
    }
    // Queued quads are flushed while the old target is still current. Without this they would land
    // on the new target.
    if (h != s.target) {
        kit::gfx::Flush();
        s.target = h;
        kit::gfx::InvalidateTarget();
    }
    // The target is recorded on every call, even when it is unchanged.
    if (kit::gfx::Recording()) kit::gfx::Record(kit::gfx::NewRecord(KitOp::Target, h));
    return 0;
}

int KitGetDrawTarget() { return kit::gfx::state().target; }

int KitClearTarget(const KitRect* r) {
    kit::gfx::DrawState& s = kit::gfx::state();
    kit::gfx::TargetInfo t;
    // When the renderer is not ready, t keeps its default values.
    if (kit::gfx::Ready()) t = kit::gfx::CurrentTarget();
    if (!t.ok) return -1;
    // The recorder gets the rectangle exactly as passed, with aux 1 marking a partial clear, and
    // the clear colour packed as 0xRRGGBB.
    if (kit::gfx::Recording()) {
        KitDrawRecord rec = kit::gfx::NewRecord(KitOp::Clear, s.target);
        if (r) {
            rec.args[0] = r->x1;
            rec.args[1] = r->y1;
            rec.args[2] = r->x2;
            rec.args[3] = r->y2;
            rec.aux = 1;
        }
        rec.colour = KitPackColor(s.clear[0], s.clear[1], s.clear[2]);
        kit::gfx::Record(std::move(rec));
    }
    // With GL output off, the clear counts as done after recording.
    if (!kit::gfx::SendToGl()) return 0;
    int x1 = 0, y1 = 0, x2 = t.w, y2 = t.h;
    if (r) {
        // Corners are put in order and limited to the target. Rect (50, -10)-(10, 20) on a 40 x 30
        // target becomes (10, 0)-(40, 20), a 30 x 20 area.
        x1 = std::max(x1, std::min(r->x1, r->x2));
        y1 = std::max(y1, std::min(r->y1, r->y2));
        x2 = std::min(x2, std::max(r->x1, r->x2));
        y2 = std::min(y2, std::max(r->y1, r->y2));
        // A rectangle wholly outside the target clears nothing and still succeeds.
        if (x2 <= x1 || y2 <= y1) return 0;
    }
    // Earlier queued draws must reach the target before the clear, or they would be drawn over it.
    kit::gfx::Flush();
    // A canvas with alpha clears to transparent whatever the clear colour; the rest to the colour, opaque.
    float rgba[4] = {0, 0, 0, 0};
    if (!t.alpha) {
        for (int c = 0; c < 3; ++c) rgba[c] = s.clear[c] / 255.0f;
        rgba[3] = 1.0f;
    }
    // whole tells ClearTargetRect that the area covers the entire target.
    const bool whole = x1 == 0 && y1 == 0 && x2 == t.w && y2 == t.h;
    // A canvas is offset by its image's place (t.x, t.y) in the family and uses the family's
    // framebuffer and height. The window uses the target's own height and no family.
    if (t.window)
        kit::gfx::ClearTargetRect(nullptr, 0, t.h, x1, y1, x2 - x1, y2 - y1, true, rgba, whole);
    else
        kit::gfx::ClearTargetRect(t.fam, t.fam->fbo, t.fam->h, t.x + x1, t.y + y1, x2 - x1, y2 - y1, false, rgba, whole);
    return 0;
}

// Only stored here. KitClearTarget reads it, so no flush is needed.
int KitSetClearColor(int r, int g, int b) {
    kit::gfx::DrawState& s = kit::gfx::state();
    s.clear[0] = static_cast<std::uint8_t>(std::clamp(r, 0, 255));
    s.clear[1] = static_cast<std::uint8_t>(std::clamp(g, 0, 255));
    s.clear[2] = static_cast<std::uint8_t>(std::clamp(b, 0, 255));
    return 0;
}

// Any mode other than the three accepted values returns -1 and leaves the state unchanged. param
// becomes the opacity, clamped to 0..255, so 300 is stored as 255.
int KitSetBlendMode(int mode, int param) {
    if (mode != 17 && mode != 18 && mode != 19) return -1;
    kit::gfx::DrawState& s = kit::gfx::state();
    s.blend_mode = mode;
    s.opacity = std::clamp(param, 0, 255);
    return 0;
}

// A null rectangle turns clipping off and stores {0, 0, 0, 0}. Otherwise the corners are put in
// order: (10, 20)-(5, 8) becomes {5, 8, 10, 20}.
int KitSetDrawClip(const KitRect* r) {
    kit::gfx::DrawState& s = kit::gfx::state();
    const bool on = r != nullptr;
    int c[4] = {0, 0, 0, 0};
    if (r) {
        c[0] = std::min(r->x1, r->x2), c[1] = std::min(r->y1, r->y2);
        c[2] = std::max(r->x1, r->x2), c[3] = std::max(r->y1, r->y2);
    }
    // Every call is recorded, even one that changes nothing.
    if (kit::gfx::Recording()) {
        KitDrawRecord rec = kit::gfx::NewRecord(KitOp::Clip, 0);
        rec.aux = on ? 1 : 0;
        for (int k = 0; k < 4; ++k) rec.args[k] = c[k];
        kit::gfx::Record(std::move(rec));
    }
    // An unchanged clip skips the flush, so repeated identical calls do not break the batch.
    if (s.clip_on == on && std::equal(c, c + 4, s.clip)) return 0;
    kit::gfx::Flush();
    s.clip_on = on;
    std::copy(c, c + 4, s.clip);
    kit::gfx::InvalidateTarget();
    return 0;
}

// Only modes 0 and 1 are accepted; any other value returns -1.
int KitSetSamplingMode(int mode) {
    if (mode != 0 && mode != 1) return -1;
    kit::gfx::state().sampling = mode;
    return 0;
}

int KitSetTint(int r, int g, int b) {
    kit::gfx::DrawState& s = kit::gfx::state();
    s.tint[0] = static_cast<std::uint8_t>(std::clamp(r, 0, 255));
    s.tint[1] = static_cast<std::uint8_t>(std::clamp(g, 0, 255));
    s.tint[2] = static_cast<std::uint8_t>(std::clamp(b, 0, 255));
    return 0;
}

// Packs as 0xRRGGBB after clamping each channel. For example, (300, 128, -5) gives 0xFF8000.
unsigned KitPackColor(int r, int g, int b) {
    return static_cast<unsigned>(std::clamp(r, 0, 255)) << 16 | static_cast<unsigned>(std::clamp(g, 0, 255)) << 8 |
           static_cast<unsigned>(std::clamp(b, 0, 255));
}

// Bits above the low 24 are ignored, and null outputs are skipped.
int KitUnpackColor(unsigned c, int* r, int* g, int* b) {
    if (r) *r = static_cast<int>((c >> 16) & 0xFF);
    if (g) *g = static_cast<int>((c >> 8) & 0xFF);
    if (b) *b = static_cast<int>(c & 0xFF);
    return 0;
}

// ---- draws ----

namespace {
// An image at its own size with its top-left at (x, y), mirrored left to right with `flip`.
int DrawAt(KitOp op, int x, int y, int h, int trans, bool flip) {
    // Returns -1 for an unknown handle. The recorder gets only (x, y); the size comes from the
    // image.
    Image* im = Find(h);
    if (!im) return -1;
    Quad q = ImageQuad(*im, trans != 0, flip);
    SetCorners(q, x, y, x + im->w, y, x + im->w, y + im->h, x, y + im->h);
    if (kit::gfx::Recording()) RecordDraw(op, h, q, {double(x), double(y)}, trans != 0, flip);
    // A zero-width image is recorded but queues nothing.
    if (im->w) kit::gfx::AppendQuad(im->fam, q);
    return 0;
}
}  // namespace

int KitDrawImage(int x, int y, int h, int trans) { return DrawAt(KitOp::Image, x, y, h, trans, false); }

int KitDrawImageMirrored(int x, int y, int h, int trans) { return DrawAt(KitOp::Mirrored, x, y, h, trans, true); }

int KitDrawImageStretchedF(float x1, float y1, float x2, float y2, int h, int trans) {
    // Recording comes before the finite check, as in the other draws, so bad calls are still
    // logged in the record.
    Image* im = Find(h);
    if (!im) return -1;
    Quad q = ImageQuad(*im, trans != 0, false);
    // The image's left edge goes to x1 and its right edge to x2, so x1 > x2 mirrors (y likewise).
    SetCorners(q, x1, y1, x2, y1, x2, y2, x1, y2);
    if (kit::gfx::Recording()) RecordDraw(KitOp::Stretched, h, q, {x1, y1, x2, y2}, trans != 0, false);
    if (!Finite({x1, y1, x2, y2})) {
        kit::gfx::LogOnce("a non-finite coordinate, scale or angle");
        return 0;
    }
    // A zero-width or zero-height destination, or an empty image, queues nothing.
    if (x1 == x2 || y1 == y2 || im->w == 0) return 0;
    kit::gfx::AppendQuad(im->fam, q);
    return 0;
}

int KitDrawImageStretched(int x1, int y1, int x2, int y2, int h, int trans) {
    // The integer corners become floats, so this form takes exactly the float path.
    return KitDrawImageStretchedF(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                                  static_cast<float>(y2), h, trans);
}

int KitDrawImageRotatedF(float x, float y, double scale, double angle, int h, int trans, int flip) {
    // The image is looked up here for its size. DrawPivot looks it up again.
    Image* im = Find(h);
    if (!im) return -1;
    // The rotated draw is the pivot draw about the image centre.
    return DrawPivot(KitOp::Rotated, h, x, y, im->w / 2.0, im->h / 2.0, scale, scale, angle, trans, flip,
                     {x, y, scale, angle});
}

int KitDrawImageRotated(int x, int y, double scale, double angle, int h, int trans, int flip) {
    return KitDrawImageRotatedF(static_cast<float>(x), static_cast<float>(y), scale, angle, h, trans, flip);
}

int KitDrawImagePivotF(float x, float y, float cx, float cy, double scale, double angle, int h, int trans,
                       int flip) {
    // One scale serves both axes. It is recorded twice, so the entry has the same layout as the
    // scaled form under the same op.
    return DrawPivot(KitOp::Pivot, h, x, y, cx, cy, scale, scale, angle, trans, flip,
                     {x, y, cx, cy, scale, scale, angle});
}

int KitDrawImagePivotScaledF(float x, float y, float cx, float cy, double sx, double sy, double angle, int h,
                             int trans, int flip) {
    return DrawPivot(KitOp::Pivot, h, x, y, cx, cy, sx, sy, angle, trans, flip, {x, y, cx, cy, sx, sy, angle});
}

int KitDrawImagePivotScaled(int x, int y, int cx, int cy, double sx, double sy, double angle, int h, int trans,
                            int flip) {
    return KitDrawImagePivotScaledF(static_cast<float>(x), static_cast<float>(y), static_cast<float>(cx),
                                    static_cast<float>(cy), sx, sy, angle, h, trans, flip);
}

int KitDrawImageQuadF(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, int h,
                      int trans) {
    // The caller's four corners are used as given, in TL, TR, BR, BL order. Only a zero-width
    // image is skipped, not a degenerate quad.
    Image* im = Find(h);
    if (!im) return -1;
    Quad q = ImageQuad(*im, trans != 0, false);
    SetCorners(q, x1, y1, x2, y2, x3, y3, x4, y4);
    if (kit::gfx::Recording()) RecordDraw(KitOp::Quad, h, q, {x1, y1, x2, y2, x3, y3, x4, y4}, trans != 0, false);
    if (!Finite({x1, y1, x2, y2, x3, y3, x4, y4})) {
        kit::gfx::LogOnce("a non-finite coordinate, scale or angle");
        return 0;
    }
    if (im->w) kit::gfx::AppendQuad(im->fam, q);
    return 0;
}

// Only the low 24 bits of colour are used. Returns 0 in every case.
int KitDrawRect(int x1, int y1, int x2, int y2, unsigned colour, int fill) {
    const int passed[4] = {x1, y1, x2, y2};  // the recorder keeps the corners as the caller gave them
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    Quad q;
    // A solid quad carries no image texels: u and v are all 0.5 inside a 0..1 clamp box, and the
    // family passed is null.
    q.solid = true;
    q.cx0 = q.cy0 = 0;
    q.cx1 = q.cy1 = 1;
    for (int k = 0; k < 4; ++k) q.u[k] = q.v[k] = 0.5f;
    int r = 0, g = 0, b = 0;
    KitUnpackColor(colour, &r, &g, &b);
    q.colour[0] = static_cast<std::uint8_t>(r);
    q.colour[1] = static_cast<std::uint8_t>(g);
    q.colour[2] = static_cast<std::uint8_t>(b);
    SetCorners(q, x1, y1, x2, y1, x2, y2, x1, y2);
    if (kit::gfx::Recording()) {
        KitDrawRecord rec = kit::gfx::NewRecord(KitOp::Rect, 0);
        for (int k = 0; k < 4; ++k) rec.args[k] = passed[k];
        rec.args[4] = fill;
        for (int k = 0; k < 4; ++k) {
            rec.qx[k] = static_cast<float>(q.qx[k]);
            rec.qy[k] = static_cast<float>(q.qy[k]);
        }
        // The recorder gets the raw corners and fill, and the colour without its high byte.
        rec.colour = colour & 0xFFFFFF;
        kit::gfx::Record(std::move(rec));
    }
    if (x1 == x2 || y1 == y2) return 0;
    // A rectangle two pixels thick or less has no interior, so the outline covers all of it and
    // one quad draws it.
    if (fill || x2 - x1 <= 2 || y2 - y1 <= 2) {
        kit::gfx::AppendQuad(nullptr, q);
        return 0;
    }
    // The outline: four strips inside the rectangle that never overlap, so blending stays exact.
    const int strips[4][4] = {
        {x1, y1, x2, y1 + 1}, {x1, y2 - 1, x2, y2}, {x1, y1 + 1, x1 + 1, y2 - 1}, {x2 - 1, y1 + 1, x2, y2 - 1}};
    // For (0, 0)-(10, 5) the strips are top (0, 0, 10, 1), bottom (0, 4, 10, 5), left (0, 1, 1, 4)
    // and right (9, 1, 10, 4).
    for (const auto& s : strips) {
        SetCorners(q, s[0], s[1], s[2], s[1], s[2], s[3], s[0], s[3]);
        kit::gfx::AppendQuad(nullptr, q);
    }
    return 0;
}

int KitDrawImageTransition(int x, int y, int h, int trans, int wipe, int border, int range) {
    // Both the image and the wipe image must exist, or the call returns -1.
    Image* im = Find(h);
    Image* wi = Find(wipe);
    if (!im || !wi) return -1;
    Quad q = ImageQuad(*im, trans != 0, false);
    SetCorners(q, x, y, x + im->w, y, x + im->w, y + im->h, x, y + im->h);
    if (kit::gfx::Recording())
        RecordDraw(KitOp::Transition, h, q, {double(x), double(y), double(border), double(range)}, trans != 0, false,
                   wipe);
    // Clamping comes after recording, so the recorder keeps the caller's raw border and range.
    border = std::clamp(border, 0, 255);
    range = std::clamp(range, 1, 255);
    // Border 255 hides every pixel; an empty image or wipe draws nothing.
    if (border >= 255 || im->w == 0 || wi->w == 0 || kit::gfx::state().opacity == 0) return 0;
    // border is scaled to 0..255 + range. With border 128 and range 32, t = 128 * 287 / 255, about
    // 144.06.
    double t = border * (255.0 + range) / 255.0;
    // The wipe is passed as its texel rectangle in its own family, and the image as its rectangle
    // in its family.
    const int wipe_rect[4] = {wi->x, wi->y, wi->w, wi->h};
    const float img[4] = {static_cast<float>(im->x), static_cast<float>(im->y), static_cast<float>(im->w),
                          static_cast<float>(im->h)};
    kit::gfx::DrawTransitionQuad(im->fam, q, wi->fam, wipe_rect, img, static_cast<float>(t),
                                 static_cast<float>(range));
    return 0;
}

namespace kit {

// sx, sy, sw, sh select a source area in image-local pixels. colour is 0xRRGGBB. This path is not
// recorded and does nothing in record-only mode.
int GfxDrawImagePart(int h, float sx, float sy, float sw, float sh, const float qx[4], const float qy[4],
                     unsigned colour) {
    gfx::Image* im = gfx::Find(h);
    if (!im || !qx || !qy) return -1;
    if (gfx::RecordOnly() || im->w == 0 || sw <= 0 || sh <= 0) return 0;
    // Non-finite input is dropped silently, without a log line.
    if (!Finite({sx, sy, sw, sh, qx[0], qx[1], qx[2], qx[3], qy[0], qy[1], qy[2], qy[3]})) return 0;
    gfx::Quad q;
    float u0 = static_cast<float>(im->x) + sx, v0 = static_cast<float>(im->y) + sy;
    float u1 = u0 + sw, v1 = v0 + sh;
    q.u[0] = u0, q.v[0] = v0;
    q.u[1] = u1, q.v[1] = v0;
    q.u[2] = u1, q.v[2] = v1;
    q.u[3] = u0, q.v[3] = v1;
    // The clamp box is the source area rounded outward, then limited to the image's own rectangle.
    // For an image at x = 32 with sx = 2.5 and sw = 4, u runs 34.5 to 38.5 and the box is 34..39.
    q.cx0 = std::max(im->x, static_cast<int>(std::floor(u0)));
    q.cy0 = std::max(im->y, static_cast<int>(std::floor(v0)));
    q.cx1 = std::min(im->x + im->w, static_cast<int>(std::ceil(u1)));
    q.cy1 = std::min(im->y + im->h, static_cast<int>(std::ceil(v1)));
    // A source area wholly outside the image leaves an empty box, so nothing is queued.
    if (q.cx1 <= q.cx0 || q.cy1 <= q.cy0) return 0;
    for (int k = 0; k < 4; ++k) {
        q.qx[k] = qx[k];
        q.qy[k] = qy[k];
    }
    q.colour[0] = static_cast<std::uint8_t>((colour >> 16) & 0xFF);
    q.colour[1] = static_cast<std::uint8_t>((colour >> 8) & 0xFF);
    q.colour[2] = static_cast<std::uint8_t>(colour & 0xFF);
    gfx::AppendQuad(im->fam, q);
    return 0;
}

}  // namespace kit

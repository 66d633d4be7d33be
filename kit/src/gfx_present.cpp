// Presenting: the game buffer stretched into the window with letterbox bars, the buffer swap, and
// screenshots of the current target written as PNG files. Used by the main loop and the screenshot key.
#include <algorithm>
#include <cstdlib>

#include "gfx_internal.h"
#include "kit/file.h"
#include "kit/window.h"

using kit::gfx::Find;
using kit::gfx::Image;

int KitPresent() {
    kit::Core& c = kit::core();
    if (!c.started || !c.window) return -1;
    if (kit::gfx::Recording()) kit::gfx::Record(kit::gfx::NewRecord(KitOp::Present, 0));
    kit::gfx::Flush();
    kit::gfx::RunWaitingClears(nullptr, nullptr, true);
    kit::ShowWindowIfHidden();
    SDL_GL_SwapWindow(c.window);
    kit::gfx::InvalidateTarget();  // the window may have been resized
    return 0;
}

int KitDrawToWindow(int image, int x1, int y1, int x2, int y2, int sampling) {
    Image* im = Find(image);
    if (!im || !kit::gfx::Ready() || !kit::core().window) return -1;
    kit::gfx::DrawState& s = kit::gfx::state();
    const kit::gfx::DrawState saved = s;
    kit::gfx::Flush();
    s.target = kKitWindowTarget;
    // At one texel to one pixel, bilinear sampling reads each texel at its centre: nearest sampling
    // gives the same pixels for less work.
    const bool one_to_one = std::abs(x2 - x1) == im->w && std::abs(y2 - y1) == im->h;
    s.sampling = sampling && !one_to_one ? 1 : 0;
    s.blend_mode = 17;
    s.opacity = 255;
    s.clip_on = false;  // the window is always shown whole
    kit::gfx::InvalidateTarget();
    kit::gfx::Quad q;
    q.qx[0] = x1, q.qy[0] = y1;
    q.qx[1] = x2, q.qy[1] = y1;
    q.qx[2] = x2, q.qy[2] = y2;
    q.qx[3] = x1, q.qy[3] = y2;
    float u0 = static_cast<float>(im->x), u1 = static_cast<float>(im->x + im->w);
    float v0 = static_cast<float>(im->y), v1 = static_cast<float>(im->y + im->h);
    q.u[0] = u0, q.v[0] = v0;
    q.u[1] = u1, q.v[1] = v0;
    q.u[2] = u1, q.v[2] = v1;
    q.u[3] = u0, q.v[3] = v1;
    q.cx0 = im->x;
    q.cy0 = im->y;
    q.cx1 = im->x + im->w;
    q.cy1 = im->y + im->h;
    q.trans = false;  // the buffer is opaque: what it holds is what the window shows
    q.no_tint = true;
    if (kit::gfx::Recording()) {
        KitDrawRecord r = kit::gfx::NewRecord(KitOp::Stretched, image);
        const double args[5] = {double(x1), double(y1), double(x2), double(y2), double(sampling)};
        std::copy(args, args + 5, r.args);
        for (int k = 0; k < 4; ++k) {
            r.qx[k] = static_cast<float>(q.qx[k]);
            r.qy[k] = static_cast<float>(q.qy[k]);
        }
        kit::gfx::Record(std::move(r));
    }
    if (kit::gfx::SendToGl()) {
        kit::gfx::TargetInfo t = kit::gfx::CurrentTarget();
        if (t.ok) {
            // The letterbox: the whole window in the clear colour, then the buffer over it.
            const float rgba[4] = {s.clear[0] / 255.0f, s.clear[1] / 255.0f, s.clear[2] / 255.0f, 1.0f};
            kit::gfx::ClearTargetRect(nullptr, 0, t.h, 0, 0, t.w, t.h, true, rgba, true);
            if (x1 != x2 && y1 != y2 && im->w > 0) kit::gfx::AppendQuad(im->fam, q);
            kit::gfx::Flush();
        }
    }
    const std::uint8_t clear[3] = {s.clear[0], s.clear[1], s.clear[2]};
    s = saved;
    std::copy(clear, clear + 3, s.clear);
    kit::gfx::InvalidateTarget();
    return 0;
}

int KitReadTargetPixels(int x1, int y1, int x2, int y2, KitPixels* out) {
    if (!out || !kit::gfx::Ready()) return -1;
    // The caller's buffer is kept: a buffer of the right size is read into as it is, without new memory.
    std::vector<std::uint8_t> buffer = std::move(out->rgba);
    *out = KitPixels{};
    out->rgba = std::move(buffer);
    kit::gfx::TargetInfo t = kit::gfx::CurrentTarget();
    if (!t.ok) return -1;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, t.w);
    y2 = std::min(y2, t.h);
    int w = x2 - x1, h = y2 - y1;
    if (w <= 0 || h <= 0) return -1;
    out->rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    bool bgra = false;
    bool read = t.window ? kit::gfx::ReadWindowPixels(x1, y1, w, h, out->rgba.data())
                         : kit::gfx::ReadFamilyPixelsAsStored(t.fam, t.x + x1, t.y + y1, w, h, out->rgba.data(), &bgra);
    if (!read) return -1;
    out->w = w;
    out->h = h;
    out->alpha = t.alpha;
    out->straight = t.alpha && t.fam->straight;
    out->bgra = bgra;
    return 0;
}

int KitWritePng(const char* path, const KitPixels& in, int level) {
    if (!path || in.w <= 0 || in.h <= 0) return -1;
    std::size_t n = static_cast<std::size_t>(in.w) * static_cast<std::size_t>(in.h);
    if (in.rgba.size() != n * 4) return -1;
    std::vector<std::uint8_t> swapped;
    if (in.bgra) {
        swapped.resize(n * 4);
        for (std::size_t i = 0; i < n; ++i) {
            swapped[i * 4 + 0] = in.rgba[i * 4 + 2];
            swapped[i * 4 + 1] = in.rgba[i * 4 + 1];
            swapped[i * 4 + 2] = in.rgba[i * 4 + 0];
            swapped[i * 4 + 3] = in.rgba[i * 4 + 3];
        }
    }
    const std::vector<std::uint8_t>& rgba = in.bgra ? swapped : in.rgba;
    std::vector<std::uint8_t> pixels;
    if (in.alpha && in.straight) {
        // A canvas in straight form already holds what the file holds.
        pixels.assign(rgba.begin(), rgba.end());
    } else if (in.alpha) {
        // Straight RGBA: files hold straight colour.
        pixels.resize(n * 4);
        for (std::size_t i = 0; i < n; ++i) {
            unsigned a = rgba[i * 4 + 3];
            for (int c = 0; c < 3; ++c) {
                unsigned v = rgba[i * 4 + static_cast<std::size_t>(c)];
                pixels[i * 4 + static_cast<std::size_t>(c)] =
                    static_cast<std::uint8_t>(a == 0 ? 0 : std::min(255u, (v * 255 + a / 2) / a));
            }
            pixels[i * 4 + 3] = static_cast<std::uint8_t>(a);
        }
    } else {
        // The game buffer and the window are opaque: RGB.
        pixels.resize(n * 3);
        for (std::size_t i = 0; i < n; ++i)
            for (int c = 0; c < 3; ++c)
                pixels[i * 3 + static_cast<std::size_t>(c)] = rgba[i * 4 + static_cast<std::size_t>(c)];
    }
    std::vector<std::uint8_t> png;
    if (!kit::gfx::EncodePng(pixels.data(), in.w, in.h, in.alpha, level, &png)) return -1;
    return KitWriteFileAtomic(path, png.data(), png.size());
}

int KitSaveTargetPng(int x1, int y1, int x2, int y2, const char* path, int level) {
    if (!path) return -1;
    KitPixels pixels;
    if (KitReadTargetPixels(x1, y1, x2, y2, &pixels) != 0) return -1;
    return KitWritePng(path, pixels, level);
}

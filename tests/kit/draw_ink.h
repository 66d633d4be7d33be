// Where a recorded image draw landed and where its visible pixels (its ink) landed, for the page layout
// tests of the menus and the scenario runs. Needs the kit rendering as well as recording (Record), which
// keeps the images' pixels.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "kit/kit.h"
#include "kit/test.h"

namespace draw_ink {

// An axis-aligned box, x0 and y0 inside, x1 and y1 just past the last pixel.
struct Box {
    float x0, y0, x1, y1;
    bool operator==(const Box&) const = default;
};

inline bool Overlap(const Box& a, const Box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}
inline bool Within(const Box& inner, const Box& outer) {
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

// The box around a draw's destination corners.
inline Box Bounds(const KitDrawRecord& r) {
    Box b{r.qx[0], r.qy[0], r.qx[0], r.qy[0]};
    for (int k = 1; k < 4; ++k) {
        b.x0 = std::min(b.x0, r.qx[k]), b.x1 = std::max(b.x1, r.qx[k]);
        b.y0 = std::min(b.y0, r.qy[k]), b.y1 = std::max(b.y1, r.qy[k]);
    }
    return b;
}

// The frame lies around the plate, at most `margin` pixels out on each side.
inline ::testing::AssertionResult Frames(const Box& frame, const Box& plate, float margin) {
    const float out[4] = {plate.x0 - frame.x0, plate.y0 - frame.y0, frame.x1 - plate.x1, frame.y1 - plate.y1};
    for (float d : out)
        if (d < 0 || d > margin)
            return ::testing::AssertionFailure()
                   << "frame " << frame.x0 << "," << frame.y0 << "-" << frame.x1 << "," << frame.y1
                   << " around plate " << plate.x0 << "," << plate.y0 << "-" << plate.x1 << "," << plate.y1;
    return ::testing::AssertionSuccess();
}

// The box of an image's pixels with alpha above 0, in the image's own pixels; an empty box at 0, 0 for
// an image with none. A handle whose pixels cannot be read counts as inked all over (and fails the test).
inline Box ImageInk(int handle) {
    int w = 0, h = 0;
    if (KitGetImageSize(handle, &w, &h) != 0 || w < 1 || h < 1) return Box{0, 0, 0, 0};
    std::vector<unsigned char> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    if (KitTestReadPixels(handle, 0, 0, w, h, px.data()) != 0) {
        ADD_FAILURE() << "the pixels of image " << handle << " could not be read";
        return Box{0, 0, static_cast<float>(w), static_cast<float>(h)};
    }
    int x0 = w, y0 = h, x1 = 0, y1 = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) *
                       4 +
                   3] != 0)
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1),
                y1 = std::max(y1, y + 1);
    if (x1 == 0) return Box{0, 0, 0, 0};
    return Box{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
               static_cast<float>(y1)};
}

// Where a draw of a whole image put its ink, in the draw target's pixels: the image's ink box carried
// onto the destination corners (top-left, top-right, bottom-right, bottom-left), so that a flipped,
// stretched or turned draw is followed too. `ink` is ImageInk of the draw's image.
inline Box InkOnTarget(const KitDrawRecord& r, const Box& ink) {
    int w = 0, h = 0;
    if (KitGetImageSize(r.handle, &w, &h) != 0 || w < 1 || h < 1) return Bounds(r);
    if (ink.x1 <= ink.x0) return Box{r.qx[0], r.qy[0], r.qx[0], r.qy[0]};
    const auto at = [&](float u, float v, float* x, float* y) {
        *x = r.qx[0] + (r.qx[1] - r.qx[0]) * u / w + (r.qx[3] - r.qx[0]) * v / h;
        *y = r.qy[0] + (r.qy[1] - r.qy[0]) * u / w + (r.qy[3] - r.qy[0]) * v / h;
    };
    Box b{};
    const float us[2] = {ink.x0, ink.x1}, vs[2] = {ink.y0, ink.y1};
    for (int k = 0; k < 4; ++k) {
        float x = 0, y = 0;
        at(us[k & 1], vs[k >> 1], &x, &y);
        if (k == 0) b = Box{x, y, x, y};
        b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x), b.y0 = std::min(b.y0, y),
        b.y1 = std::max(b.y1, y);
    }
    return b;
}

inline Box InkBounds(const KitDrawRecord& r) {
    return InkOnTarget(r, ImageInk(r.handle));
}

}  // namespace draw_ink

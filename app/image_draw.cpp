// Image helpers (see image_draw.h).
#include "app/image_draw.h"

#include "kit/gfx.h"

namespace {
int ScaledSize(int size, float scale) {
    // Rounds half up for positive sizes, in double because 0.5 is a double: 33 at scale 0.5 is
    // 16.5 + 0.5, which truncates to 17.
    return static_cast<int>(size * scale + 0.5);
}
}  // namespace

void ReleaseGraph(int* handle) {
    if (!handle) return;
    // 0 marks an empty slot and -1 a failed load; neither is a live image. Resetting to 0 lets the
    // load queue accept this slot again, because it only queues into slots holding 0.
    if (*handle != 0 && *handle != -1) KitDeleteImageFamily(*handle);
    *handle = 0;
}

void FillGraphColor(int image, unsigned colour) {
    int r = 0, g = 0, b = 0;
    KitUnpackColor(colour, &r, &g, &b);
    KitFillImage(image, r, g, b, 255);
}

// x and y sit on either side of image. A 32 x 32 cell at scale 4 drawn from (564, 624) fills the
// area out to (692, 752).
void DrawGraphScaled(int x, int image, int y, float scale, int trans) {
    int w = 0, h = 0;
    KitGetImageSize(image, &w, &h);
    KitDrawImageStretched(x, y, x + ScaledSize(w, scale), y + ScaledSize(h, scale), image, trans);
}

void DrawGraphScaledF(int image, float x, float y, float scale) {
    int w = 0, h = 0;
    KitGetImageSize(image, &w, &h);
    // The rounded size is added to the float position and the sum truncated, so a fractional x
    // moves both edges together.
    KitDrawImageStretched(static_cast<int>(x), static_cast<int>(y),
                          static_cast<int>(x + ScaledSize(w, scale)),
                          static_cast<int>(y + ScaledSize(h, scale)), image, 1);
}

void DrawGraphInRect(int image, float x, float y, float width, float height) {
    KitDrawImageStretched(static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + width),
                          static_cast<int>(y + height), image, 1);
}

void DrawGraphQuadCentered(int image, float x, float y, float top_w, float left_h, float right_h,
                           float bottom_w) {
    // Corners are passed clockwise from top-left. When left_h and right_h differ, the top and
    // bottom edges slope.
    KitDrawImageQuadF(x - top_w / 2, y - left_h / 2, x + top_w / 2, y - right_h / 2, x + bottom_w / 2,
                      y + right_h / 2, x - bottom_w / 2, y + left_h / 2, image, 0);
}

void DrawGraphF(int trans, int image, float x, float y) {
    KitDrawImage(static_cast<int>(x), static_cast<int>(y), image, trans);
}

// The kit's images, draw state and draw operations (OpenGL 3.3 core, premultiplied RGBA8).
// Angles are radians, clockwise on screen. Handles: 0 not loaded, -1 failure, -2 the window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/system.h"

constexpr int kKitWindowTarget = -2;

// Images.
int KitLoadImage(const char* path, int reserved = 0);
int KitLoadImageOpt(const char* path);
int KitLoadImageGrid(const char* path, int count, int across, int down, int w, int h, int* handles,
                     int reserved = 0);
int KitCreateRenderImage(int w, int h, int alpha);
int KitSubImage(int x, int y, int w, int h, int src);
int KitGetImageSize(int h, int* w, int* hh);
// The width and height a PNG game file declares in its header, read without making an image: 0, or -1
// with the reason in *why when the file cannot be read or does not begin as a PNG image with a sound
// header. With `decode` its pixels are then decoded too (and dropped), so that a file cut short or
// damaged past its header gives -1 as well (*w and *h keep the header's size). A header that declares a
// huge image is read without anything of that size being made.
int KitReadImageFileSize(const char* path, int* w, int* h, int decode, std::string* why = nullptr);
int KitDeleteImageFamily(int h);
int KitFillImage(int h, int r, int g, int b, int a);

// Draw state.
int KitSetDrawTarget(int h);
int KitGetDrawTarget();
int KitClearTarget(const KitRect* r = nullptr);
int KitSetClearColor(int r, int g, int b);
int KitSetBlendMode(int mode, int param);
// Cuts the draws (images, rectangles, text, transitions; not clears, fills, filters or blends) into the
// target to the rectangle r in target pixels, kept across target changes; nullptr: no cut.
int KitSetDrawClip(const KitRect* r);
int KitSetSamplingMode(int mode);
int KitSetTint(int r, int g, int b);
unsigned KitPackColor(int r, int g, int b);
int KitUnpackColor(unsigned c, int* r, int* g, int* b);
int KitSaveTargetPng(int x1, int y1, int x2, int y2, const char* path, int level);

// A screenshot in two halves, so that the frame that takes it pays only for the read-back.
// KitReadTargetPixels (main thread) reads the rectangle of the current target back as it is drawn;
// KitWritePng turns those pixels into what KitSaveTargetPng would write for them and writes the file
// safely (no partial file is left). KitWritePng touches no draw state and may run on any thread.
// KitReadTargetPixels reads into the memory `out` already holds when it is of the right size.
struct KitPixels {
    int w = 0, h = 0;
    bool alpha = false;     // false: an opaque target (the game buffer), written as RGB
    bool straight = false;  // colour already straight (a canvas kept so), not premultiplied
    bool bgra = false;      // channels in blue, green, red, alpha order, as the target keeps them
    std::vector<std::uint8_t> rgba;
};
int KitReadTargetPixels(int x1, int y1, int x2, int y2, KitPixels* out);
int KitWritePng(const char* path, const KitPixels& pixels, int level);

// Presenting the game buffer: `image` stretched into the window at (x1, y1)-(x2, y2) with nearest (0)
// or bilinear (1) sampling; the rest of the window is cleared to the clear colour (letterbox bars).
int KitDrawToWindow(int image, int x1, int y1, int x2, int y2, int sampling);

// Draws.
int KitDrawImage(int x, int y, int h, int trans);
int KitDrawImageMirrored(int x, int y, int h, int trans);
int KitDrawImageStretched(int x1, int y1, int x2, int y2, int h, int trans);
int KitDrawImageStretchedF(float x1, float y1, float x2, float y2, int h, int trans);
int KitDrawImageRotated(int x, int y, double scale, double angle, int h, int trans, int flip);
int KitDrawImageRotatedF(float x, float y, double scale, double angle, int h, int trans, int flip);
int KitDrawImagePivotF(float x, float y, float cx, float cy, double scale, double angle, int h, int trans,
                       int flip);
int KitDrawImagePivotScaledF(float x, float y, float cx, float cy, double sx, double sy, double angle, int h,
                             int trans, int flip);
int KitDrawImagePivotScaled(int x, int y, int cx, int cy, double sx, double sy, double angle, int h, int trans,
                            int flip);
int KitDrawImageQuadF(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, int h,
                      int trans);
int KitDrawRect(int x1, int y1, int x2, int y2, unsigned colour, int fill);

// Filters, image blends and transitions.
int KitFilterImage(int h, int type);
int KitBlendImages(int base, int blend, int ratio, int type, int p1 = 0, int p2 = 0, int p3 = 0, int p4 = 0);
int KitBlendImagesTo(int base, int blend, int dest, int ratio, int type, int p1 = 0, int p2 = 0, int p3 = 0,
                     int p4 = 0);
int KitBlendImageRectTo(int base, int x1, int y1, int x2, int y2, int blend, int bx, int by, int dest, int dx,
                        int dy, int ratio, int type, int p1 = 0, int p2 = 0, int p3 = 0, int p4 = 0);
// The field's reflection over its water in one pass: the reflection (an image with alpha, premultiplied)
// turned to straight colour (filter 10), screened with the water at `ratio` (blend type 5), turned back
// (filter 9) and drawn over the water (blend 17, full opacity, no tint), each step rounded to 8 bits as
// those steps round it, so the water gets the same pixels; the reflection image itself is left as it is.
// Only the rectangle `area` of the images (same size; nullptr: all of them) is drawn.
int KitReflectOnto(int reflection, int water, int ratio, const KitRect* area = nullptr);
int KitDrawImageTransition(int x, int y, int h, int trans, int wipe, int border, int range);

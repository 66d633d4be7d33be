// Image helpers used across the game: releasing a loaded image family, filling an image with a
// colour, and scaled, stretched, rectangle and centred-quad draws.
#pragma once

// Deletes the image and every image cut from the same file unless the handle is 0 or -1; sets it to 0.
void ReleaseGraph(int* handle);
// Fills the image with the colour's red, green and blue at alpha 255.
void FillGraphColor(int image, unsigned colour);
// The image stretched from (x, y) to its size times scale, rounded.
void DrawGraphScaled(int x, int image, int y, float scale, int trans);
void DrawGraphScaledF(int image, float x, float y, float scale);               // transparent
void DrawGraphInRect(int image, float x, float y, float width, float height);  // transparent
// A trapezoid centred on (x, y): top width, left height, right height, bottom width; opaque.
void DrawGraphQuadCentered(int image, float x, float y, float top_w, float left_h, float right_h,
                           float bottom_w);
void DrawGraphF(int trans, int image, float x, float y);

// The draw bracket and the shared draws of the effects: a slot drawn rotated under its opacity test,
// the magic circle and the full-screen tint. Used by every effect draw handler.
#pragma once

// An image a shared routine draws: cell `cell` of a shared sheet, or, when `own` is set, cell `cell` of an
// effect's own image whose handles (`own_cells` of them, 1 for a single image) the effect keeps.
struct FxImage {
    int sheet = 0;
    int cell = 0;
    const int* own = nullptr;
    int own_cells = 1;
};
// The handle of the image's cell moved on by `offset` cells; 0 (which the kit refuses to draw) for a
// cell the image does not have.
int FxImageHandle(const FxImage& image, int offset = 0);

// Bilinear sampling for the effect's draws.
void BeginEffectDraw();
// Blend 17 at 255, then nearest sampling: what every draw handler leaves behind.
void EndEffectDraw();

// The integer part of an opacity as the kit's blend parameter (a value that is not a number gives 0).
int TruncOpacity(float alpha);

// Slot `slot` drawn centred on its position with its scale, the given angle and flip, transparency on,
// under blend `mode` at trunc(alpha): skipped (no blend call, no draw) when trunc(alpha) is below 1.
void DrawSlotRotated(int slot, int handle, int mode, float angle, int flip);
// The same with the float test: drawn whenever alpha is above 0, at trunc(alpha).
void DrawSlotRotatedFloatTest(int slot, int handle, int mode, float angle, int flip);

// The same without a test: drawn at `opacity` whatever the slot's alpha (a flash drawn even at 0).
void DrawSlotAtOpacity(int slot, int handle, int mode, int opacity, float angle, int flip);

// Magic-circle shapes: an upright ring beside a doll, a ring on the ground, a ring facing the viewer.
enum class CircleShape { kStanding, kLying, kFacing };

// The circle of `slot` (centre pos, radius scale, rotation work_c in degrees) mapped onto a quad under
// blend `mode` at `opacity`; drawn on every call whatever the radius.
void DrawMagicCircle(int slot, CircleShape shape, int handle, int mode, int opacity);

// The whole screen tinted with one colour: screen_work filled and drawn at (0, 0) under blend `mode` at
// trunc(strength), also at strength 0.
void DrawScreenTint(int r, int g, int b, int mode, float strength);

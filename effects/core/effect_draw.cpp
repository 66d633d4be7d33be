// The effects' draw bracket, slot draws, magic circle and screen tint (see effect_draw.h).
#include "effects/core/effect_draw.h"

#include <cmath>

#include "app/geometry.h"
#include "app/scenes.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "kit/gfx.h"

int FxImageHandle(const FxImage& image, int offset) {
    // The offset is added before the lookup. An own table returns 0 for any index outside 0 to
    // own_cells - 1.
    const int cell = image.cell + offset;
    if (image.own) return cell >= 0 && cell < image.own_cells ? image.own[cell] : 0;
    return SkillGrSheetCell(image.sheet, cell);
}

// Every effect draw should sit between this and EndEffectDraw, which puts the sampling and blend
// back.
void BeginEffectDraw() { KitSetSamplingMode(1); }

void EndEffectDraw() {
    // Resets to blend 17 at 255 so the next drawer does not inherit an effect's blend.
    KitSetBlendMode(17, 255);
    KitSetSamplingMode(0);
}

int TruncOpacity(float alpha) {
    // Only NaN fails a self comparison, so NaN gives opacity 0.
    if (!(alpha == alpha)) return 0;
    // The kit clamps the parameter to 0-255; bounding it first keeps the conversion defined.
    if (alpha > 1.0e6f) return 1000000;
    if (alpha < -1.0e6f) return -1000000;
    return static_cast<int>(alpha);
}

void DrawSlotAtOpacity(int slot, int handle, int mode, int opacity, float angle, int flip) {
    const SkillGrWork& w = skill_gr_work;
    KitSetBlendMode(mode, opacity);
    KitDrawImageRotatedF(w.pos[slot].x, w.pos[slot].y, w.scale[slot], angle, handle, 1, flip);
}

void DrawSlotRotated(int slot, int handle, int mode, float angle, int flip) {
    const int opacity = TruncOpacity(skill_gr_work.alpha[slot]);
    // Alphas below 1, and NaN, skip the draw.
    if (opacity < 1) return;
    DrawSlotAtOpacity(slot, handle, mode, opacity, angle, flip);
}

void DrawSlotRotatedFloatTest(int slot, int handle, int mode, float angle, int flip) {
    const float alpha = skill_gr_work.alpha[slot];
    // Unlike DrawSlotRotated, an alpha of 0.5 passes here and is drawn at opacity 0.
    if (!(alpha > 0.0f)) return;
    DrawSlotAtOpacity(slot, handle, mode, TruncOpacity(alpha), angle, flip);
}

void DrawMagicCircle(int slot, CircleShape shape, int handle, int mode, int opacity) {
    const SkillGrWork& w = skill_gr_work;
    const double r = w.scale[slot];
    // Standing halves the x radius and lying halves the y radius: a lying circle of scale 48 spans
    // 96 wide and 48 tall.
    const double fx = shape == CircleShape::kStanding ? 0.5 : 1.0;
    const double fy = shape == CircleShape::kLying ? 0.5 : 1.0;
    float x[4], y[4];
    for (int k = 0; k < 4; ++k) {
        // The corners sit at work_c + 0, 90, 180 and 270 degrees, so work_c turns the circle.
        const double a = (w.work_c[slot] + 90.0 * k) * kPi / 180.0;
        x[k] = static_cast<float>(w.pos[slot].x + std::cos(a) * r * fx);
        y[k] = static_cast<float>(w.pos[slot].y + std::sin(a) * r * fy);
    }
    KitSetBlendMode(mode, opacity);
    KitDrawImageQuadF(x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3], handle, 1);
}

void DrawScreenTint(int r, int g, int b, int mode, float strength) {
    int pr = 0, pg = 0, pb = 0;
    KitUnpackColor(KitPackColor(r, g, b), &pr, &pg, &pb);
    // The screen-sized image is filled opaque with the colour, then drawn over everything at the
    // tint's strength.
    KitFillImage(screen_work, pr, pg, pb, 255);
    KitSetBlendMode(mode, TruncOpacity(strength));
    KitDrawImage(0, 0, screen_work, 1);
}

// The screen tint routine and its members (see fx_screen_tint.h).
#include "effects/core/fx_screen_tint.h"

#include "effects/core/effect_draw.h"
#include "effects/core/skill_gr.h"

// The strength is read from alpha[1001] on each frame, so the skill's update alone fades the tint;
// the tint is drawn even at strength 0.
void FxScreenTint(int r, int g, int b, int mode) {
    BeginEffectDraw();
    DrawScreenTint(r, g, b, mode, skill_gr_work.alpha[kSlotTint]);
    EndEffectDraw();
}

// The members differ only in colour and blend mode; 47 is the one using mode 19.
void FxScreenTintDrawBack12(int) { FxScreenTint(255, 255, 255, 18); }
void FxScreenTintDrawBack47(int) { FxScreenTint(255, 255, 255, 19); }
void FxScreenTintDrawBack102(int) { FxScreenTint(255, 0, 0, 18); }
void FxScreenTintDrawBack204(int) { FxScreenTint(0, 255, 0, 18); }
void FxScreenTintDrawBack258(int) { FxScreenTint(170, 120, 80, 17); }
void FxScreenTintDrawBack318(int) { FxScreenTint(245, 140, 20, 18); }
void FxScreenTintDrawBack554(int) { FxScreenTint(255, 0, 255, 17); }
void FxScreenTintDrawBack703(int) { FxScreenTint(255, 135, 170, 17); }

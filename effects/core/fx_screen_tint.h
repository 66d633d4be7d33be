// FxScreenTint: the back layer that lays one colour over the whole battle picture at the strength
// alpha[1001], which the skill's own update drives. The routine and its members over the game's tints;
// registered by the effects that use them.
#pragma once

// The routine: the draw bracket around DrawScreenTint at alpha[1001], drawn every frame (also at 0).
void FxScreenTint(int r, int g, int b, int mode);

void FxScreenTintDrawBack12(int side);   // white, additive
void FxScreenTintDrawBack47(int side);   // white, subtractive: darkens the scene
void FxScreenTintDrawBack102(int side);  // red, additive
void FxScreenTintDrawBack204(int side);  // green, additive
void FxScreenTintDrawBack258(int side);  // brown, alpha
void FxScreenTintDrawBack318(int side);  // orange, additive
void FxScreenTintDrawBack554(int side);  // magenta, alpha
void FxScreenTintDrawBack703(int side);  // pink, alpha

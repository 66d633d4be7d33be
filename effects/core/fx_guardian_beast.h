// FxGuardianBeast: a great beast rises over the middle of the battlefield above a glow on the ground
// while the screen darkens (the back layer FxScreenTintDrawBack47), holds, and fades. The update members
// (identical) and the front draw routine over a skill's own two-cell beast image; the draw members
// live with the skills that load those images.
#pragma once

// One call: phase 0 places the beast (slot 0) and its glow (slot 1); phase 1 brings both up by 255/16
// and the darkening (alpha[1001]) by 4 to 64 over 16 calls and switches on the 17th; phase 2 holds for
// 61 calls with SE 143 on the first; phase 3 fades them, and the call that takes the darkening below 0
// ends it. No hit test: the target's pose is not touched.
int FxGuardianBeastUpdate(int side);
// The front layer: the glow (cell 1) stretched over 128 k x 32 k about slot 1 (k = scale[1]), then the
// beast (cell 0) at slot 0, both additive and never mirrored.
void FxGuardianBeastDrawFront(const int* beast_cells);

int FxGuardianBeastUpdate122(int side);  // also skill 174
int FxGuardianBeastUpdate227(int side);
int FxGuardianBeastUpdate321(int side);

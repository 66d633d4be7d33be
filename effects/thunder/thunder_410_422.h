// The thunder skills 410-422: beams from four orbs, crossing bolts, a double bolt through a circle,
// spinning signs, a magnetic sphere, closing rings, stopping shots, sparks from above, wobbling chains,
// falling bolts and a card volley. Registered by the effect registry; the layers of 413, 415 and 417
// also serve other elements' skills.
#pragma once

#include <span>

#include "effects/core/effect_draw.h"
#include "effects/core/skill_gr_registry.h"

// 413's update: slot 0, a sign on a doll, fades in turning 0.02 pi a call in the side's direction, holds 30
// calls and fades out by 4 a call. Also 416's and 729's update.
struct SpinningSign {
    bool on_target;      // on the target's centre at its size, else on the user's at 4
    int first_phase;     // calls of phase 1
    int fade_in;         // frames of phase 1 that raise the alpha by 4
    int start_se;
    bool strikes;        // the last call of phase 1 requests SE 68 and hits the target
    int last_phase;      // calls of phase 3; the fade runs from its frame 30
};

int SpinningSignUpdate(int side, const SpinningSign& p);

// 413's layer: slot 0 with the sign `image`, turned by its angle, mirrored on side 1, additive.
void FxSpinningSignDraw(int side, const FxImage& image);
// 415's layer: rings 0 .. rings - 1 with `image` while their alpha is above 0, additive, never mirrored.
void FxClosingRingsDraw(int side, int rings, const FxImage& image);
// 417's layer: the standing circle of mgc6 cell `circle_cell`, then shots 0-2 with `shot`, turned,
// mirrored on side 1, additive.
void FxCircleShotsDraw(int side, int circle_cell, const FxImage& shot);

int SkillFx410Update(int side);
void SkillFx410DrawFront(int side);
int SkillFx411Update(int side);
void SkillFx411DrawFront(int side);
void SkillFx411Load();
void SkillFx411Unload();
int SkillFx412Update(int side);
void SkillFx412DrawFront(int side);
void SkillFx412Load();
void SkillFx412Unload();
int SkillFx413Update(int side);
void SkillFx413DrawFront(int side);
void SkillFx413Load();
void SkillFx413Unload();
int SkillFx414Update(int side);
void SkillFx414DrawFront(int side);
int SkillFx415Update(int side);
void SkillFx415DrawFront(int side);
int SkillFx416Update(int side);
void SkillFx416DrawFront(int side);
void SkillFx416Load();
void SkillFx416Unload();
int SkillFx417Update(int side);
void SkillFx417DrawFront(int side);
int SkillFx418Update(int side);
void SkillFx418DrawFront(int side);
int SkillFx419Update(int side);
void SkillFx419DrawFront(int side);
int SkillFx420Update(int side);
void SkillFx420DrawFront(int side);
int SkillFx422Update(int side);
void SkillFx422DrawFront(int side);

// The rows of skills 410-422.
std::span<const SkillGrRow> ThunderEffects410To422();

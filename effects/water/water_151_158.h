// The water effects 151-158: the flood and the great wave (151), the waterfall and its drops (152), the
// bubbles over a ring of water (153), the target frozen in ice (154), the water javelin (155), the three
// geysers (156), the water blade (157) and the blades circling a flying centre (158). Registered by the
// effect registry; nami, loaded by 151, is also drawn by 171 (DrawFloodWaves).
#pragma once

#include <span>

#include "effects/core/effect_dolls.h"
#include "effects/core/skill_gr_registry.h"

int SkillFx151Update(int side);
void SkillFx151DrawBack(int side);
void SkillFx151DrawFront(int side);
void SkillFx151Load();
void SkillFx151Unload();
int SkillFx152Update(int side);
void SkillFx152DrawBack(int side);  // the waterfall: 12 backdrop copies
void SkillFx152Load();
void SkillFx152Unload();
int SkillFx153Update(int side);
void SkillFx153DrawBack(int side);
int SkillFx154Update(int side);
void SkillFx154DrawFront(int side);
void FxJavelinDrawFront155(int side);  // mgc6 2, yari 2, aquajavelin
void SkillFx155Load();
void SkillFx155Unload();
int SkillFx156Update(int side);
void SkillFx156DrawFront(int side);
int SkillFx157Update(int side);
void SkillFx157DrawFront(int side);
int SkillFx158Update(int side);
void SkillFx158DrawFront(int side);

// 151's waves, also drawn by 171: slots 0-11 as nami, alpha-blended, unturned and unmirrored. Inside the bracket.
void DrawFloodWaves();

// 152's backdrop copies in slots 1001 .. 1000 + copies, also 160's: they scroll down by vel[1001].y; the
// pouring in (strength + 255/32 a call; at 255 the user acts and phase 2 begins) and the draining away
// (strength - 255/32; at 0 the user rests and phase 4 begins) scroll them too.
void ScrollBackdropCopies(int copies);
void PourBackdropIn(int copies, const EffectDolls& dolls);
void DrainBackdrop(int copies, const EffectDolls& dolls);

// 154's ice block in slot 500 (age work_b, crack cell work_c), also 162's. One call: it grows by st/16 up
// to st, ages, cracks one cell every 4 calls from age 20 and from age 65 loses 8 a call; true in the call
// that would take it below 0 (it is held at 0).
bool StepIceBlock(const EffectDolls& dolls);
// The block (touketu cell 0) and its crack cell 1-3 over it, additive, when it shows. Inside the bracket.
void DrawIceBlock();

std::span<const SkillGrRow> WaterEffects151To158();

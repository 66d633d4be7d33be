// The dark skills 501-508: dusk with closing beams and rising orbs, a charged dark beam, dark orbs that
// blacken the target, orbs that spread and home in, bursts of growing orbs, an orb whose hit darkens the
// screen behind a picture, a looping dark arrow and dark bullets. Registered by the effect registry; the
// dark circle's layer and the layers of 501, 505, 506 and 508 also serve other skills.
#pragma once

#include <span>

#include "app/geometry.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/skill_gr_registry.h"

// The dark circle (slot 1000, standing, `circle` at blend 19 at 255: it darkens what lies behind), then
// the row of sprites over it. With the bracket. The front layer of 503, 505 and 508, and of the skills
// that follow their model (513, 520, 523).
void FxDarkCircleUnderRow(int side, const FxImage& circle, const FxSpriteRowParams& row);
// 501's back layer: the picture `image` over the whole screen at slot 1001 (blend 17 at its alpha, drawn
// at its truncated position with its scale). Also the back layer of 514, 657 and 777 with their pictures.
void FxBackdropPictureDraw(int side, const FxImage& image);
// 506's front layer: slot 0 with `image`, turned by its angle, blend 18 at its alpha, never mirrored.
// Also the front layer of 723, 724 and 726 with their images.
void FxTurnedOrbDraw(int side, const FxImage& image);

// 507's loop, which 512 flies as well: the arrow (slot 100) placed in front of the user with its speed,
// wave and end heading, and the circle (slot 1000) there, closed.
void SetUpDarkArrowLoop(const EffectDolls& dolls);
// Phase-2 count f (0-29) of the loop: shown with SE 102 on 0; one step of the arc and a 30th of the turn.
void StepDarkArrowLoop(int f);
// One step of an arc: along `vel`, bobbing by 10 sin(*wave), the wave turning back by pi/60.
void StepWaveArc(Vec2* at, Vec2 vel, float* wave);
// The layer of 507 and 512: the dark circle, the looping arrow (darkarrow cell 1, mirrored on side 1) and
// the striking arrows 0 .. strikers - 1 (cell 0), all subtractive.
void FxDarkArrowsDraw(int side, int strikers);

int SkillFx501Update(int side);
void SkillFx501DrawBack(int side);
void SkillFx501DrawFront(int side);
void SkillFx501Load();
void SkillFx501Unload();
int SkillFx502Update(int side);
void SkillFx502DrawFront(int side);
int SkillFx503Update(int side);
void SkillFx503DrawFront(int side);
int SkillFx504Update(int side);
void SkillFx504DrawFront(int side);
int SkillFx505Update(int side);
void SkillFx505DrawFront(int side);
int SkillFx506Update(int side);
void SkillFx506DrawBack(int side);
void SkillFx506DrawFront(int side);
void SkillFx506Load();
void SkillFx506Unload();
int SkillFx507Update(int side);
void SkillFx507DrawFront(int side);
void SkillFx507Load();  // also skill 512's
void SkillFx507Unload();
int SkillFx508Update(int side);
void SkillFx508DrawFront(int side);

// The rows of skills 501-508.
std::span<const SkillGrRow> DarkEffects501To508();

// Where the battle screen places the dolls, as the effects measure it: the centre as a point and the
// sprite size as a float. The screen shake the effects set is the battle screen's `shake_offset`.
#pragma once

#include "app/geometry.h"
#include "battle/battle_records.h"

// The doll's centre on screen, slides included (the battle's GetDollSpritePos).
Vec2 DollSpriteCentre(const BattleDoll& doll);
// The doll's sprite size as a float; species ids of 512 and above read species 0 (GetDollSpriteSize).
float DollSpriteScale(const BattleDoll& doll);

// The battle screen's doll placement and screen shake as the effects reach them: the placement is the
// battle graphics' own; the shake is kept here until the battle screen draws with it.
#pragma once

#include "app/geometry.h"
#include "battle/battle_records.h"

// The doll's centre on screen, slides included (the battle's GetDollSpritePos).
Vec2 PendingDollSpritePos(const BattleDoll& doll);
// The doll's sprite size as a float; species ids of 512 and above read species 0 (GetDollSpriteSize).
float PendingDollSpriteSize(const BattleDoll& doll);
// The screen shake that the battle screen adds to its backdrop layers (ShakeOffset).
Vec2& PendingShakeOffset();

// The dolls' placement for the effects (see battle_placement.h). Used by the effect framework, the
// templates and their tests.
#include "effects/core/battle_placement.h"

#include "battle/battle_graphics.h"

float DollSpriteScale(const BattleDoll& doll) { return GetDollSpriteSize(doll); }

Vec2 DollSpriteCentre(const BattleDoll& doll) {
    float at[2];
    GetDollSpritePos(doll, at);
    return Vec2{at[0], at[1]};
}

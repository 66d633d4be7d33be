// Placement of the dolls and the screen shake for the effects (see pending_battle_hooks.h). Used by the
// effect framework and its tests.
#include "effects/core/pending_battle_hooks.h"

#include "battle/battle_graphics.h"

namespace {
Vec2 shake_offset;
}

float PendingDollSpriteSize(const BattleDoll& doll) { return GetDollSpriteSize(doll); }

Vec2 PendingDollSpritePos(const BattleDoll& doll) {
    float at[2];
    GetDollSpritePos(doll, at);
    return Vec2{at[0], at[1]};
}

Vec2& PendingShakeOffset() { return shake_offset; }

// Placement of the dolls and the screen shake for the effects, until the battle screen provides them
// (see pending_battle_hooks.h). Used by the effect framework and its tests.
#include "effects/core/pending_battle_hooks.h"

#include "data/data_tables.h"
#include "data/text_tables.h"

namespace {
Vec2 shake_offset;
}

float PendingDollSpriteSize(const BattleDoll& doll) {
    return static_cast<float>(GetDollForm(doll.species, doll.style).sprite_size);
}

Vec2 PendingDollSpritePos(const BattleDoll& doll) {
    const float s = PendingDollSpriteSize(doll);
    const int species = doll.species < 512 ? doll.species : 0;
    const int set = doll.costume < 4 ? doll.costume : 0;
    const DollHeights& heights = GetDollHeights();
    const float foot = heights.lower[species][set];
    const float pivot = heights.middle[species][set];
    const int step = static_cast<int>(8.0f * (s - 1.0f));
    Vec2 p;
    p.x = doll.side_index == 0 ? 180.0f - step + doll.slide_x : 780.0f + step - doll.slide_x;
    p.y = 490.0f + doll.slide_y - (foot - pivot + 1.0f) * s * doll.scale_y - (125.0f - foot) * s;
    return p;
}

Vec2& PendingShakeOffset() { return shake_offset; }

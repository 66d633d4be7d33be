// The effects' view of the two dolls, the doll hit test and the sound latch (see effect_dolls.h).
#include "effects/core/effect_dolls.h"

#include "app/sound.h"
#include "effects/core/battle_placement.h"

EffectDolls::EffectDolls(int side)
    : user(&battle_sides[side & 1].doll), target(&battle_sides[1 - (side & 1)].doll),
      dir(side == 1 ? -1.0f : 1.0f) {}

Vec2 EffectDolls::U() const { return DollSpriteCentre(*user); }
Vec2 EffectDolls::T() const { return DollSpriteCentre(*target); }
float EffectDolls::su() const { return DollSpriteScale(*user); }
float EffectDolls::st() const { return DollSpriteScale(*target); }

bool IsNearDoll(const BattleDoll& doll, float x, float y, double extra) {
    const Vec2 c = DollSpriteCentre(doll);
    const float dx = x - c.x;
    const float dy = y - c.y;
    const double r = extra + 32.0 * DollSpriteScale(doll);
    // Every comparison with a NaN is false, so a point that is not a number is never near.
    return static_cast<double>(dx) * dx + static_cast<double>(dy) * dy <= r * r;
}

void SeOncePerCall::Play(int id) {
    if (id < 0 || id > 255 || played_.test(static_cast<std::size_t>(id))) return;
    played_.set(static_cast<std::size_t>(id));
    PlaySe(id);
}

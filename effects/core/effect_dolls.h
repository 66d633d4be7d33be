// What every effect reads of the two dolls (user, target, direction, centres and sizes), the doll hit
// test and the once-per-call sound latch. Used by every effect update.
#pragma once

#include <bitset>

#include "app/geometry.h"
#include "battle/battle_records.h"

// The two dolls of an effect played by `side`. Centres and sizes are read when asked, so they follow
// the slides an effect gives a doll.
struct EffectDolls {
    explicit EffectDolls(int side);
    BattleDoll* user;
    BattleDoll* target;
    float dir;  // +1 on side 0, -1 on side 1
    Vec2 U() const;
    Vec2 T() const;
    float su() const;
    float st() const;
};

// True when (x, y) lies within extra + 32 x size of the doll's centre (the boundary counts); false for a
// point that is not a number. Whether the doll is in play is not looked at.
bool IsNearDoll(const BattleDoll& doll, float x, float y, double extra);

// A sound request latch made at the top of an update call: each id is requested at most once per call.
class SeOncePerCall {
  public:
    void Play(int id);

  private:
    std::bitset<256> played_;
};

// The card volley routine and its members (see fx_card_volley.h).
#include "effects/core/fx_card_volley.h"

#include <cmath>

#include "effects/core/effect_dolls.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"

namespace {
// Nine cards in slots 0-8: i div 3 picks a card's fan offset and i mod 3 its launch frame, so each
// volley of three holds one card of each offset.
constexpr int kCards = 9;
}

// Every card starts at the same point in front of the user, so all nine share one aim at T, and
// only the fan offset sets them apart.
void FxCardVolleySetUp(int side, float scale) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const Vec2 u = d.U();
    const Vec2 t = d.T();
    for (int i = 0; i < kCards; ++i) {
        w.pos[i] = {u.x + 32.0f * d.su() * d.dir, u.y};
        // For example, card 7 gives 7 / 3 - 1 = 1, so its heading is the aim plus pi/16; cards 0-2
        // get the aim minus pi/16.
        const double heading = std::atan2(t.y - w.pos[i].y, t.x - w.pos[i].x) + (i / 3 - 1) * kPi / 16;
        w.work_a[i] = static_cast<float>(heading);
        w.vel[i] = VectorFromAngle(w.work_a[i], 12.0f);
        w.angle[i] = static_cast<float>(heading + kPi / 2);
        w.scale[i] = scale;
        w.alpha[i] = 0.0f;
        // The launch frames are 1, 9 and 17 for i mod 3 = 0, 1 and 2. Card 4, for example, leaves
        // on flight frame 9.
        w.work_b[i] = static_cast<float>(8 * (i % 3) + 1);
    }
}

int FxCardVolley(int side, float scale, FxCardVolleySetUpFn set_up) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    // One sound object serves all nine cards within this call, so their hit and move requests
    // share it.
    SeOncePerCall se;
    switch (w.phase) {
    case 0:
        set_up(side, scale);
        w.phase = 1;
        w.frame = 0;
        [[fallthrough]];
    case 1:  // wind-up: 16 calls, the set-up call the first
        // The frame is counted after the test. The set-up call takes it from 0 to 1 and sets pose
        // 1, and the call that lifts it to 16 moves on to the flight. That makes 16 wind-up calls.
        if (w.frame++ == 0) {
            d.user->pose = 1;
        } else if (w.frame >= 16) {
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    case 2:  // flight
        // The pre-increment runs flight frames 1-89 through the cards. The call that reaches 90
        // falls through to the end, which hides the cards in that same call.
        if (++w.frame < 90) {
            for (int i = 0; i < kCards; ++i) {
                MoveFromLaunch(i, w.frame, static_cast<int>(w.work_b[i]), 71, se);
                SpendOnHit(i, d, 0.0, se);
            }
            return 1;
        }
        [[fallthrough]];
    case 3:  // the end: cards hidden, and this call already returns 0
        d.user->pose = 0;
        for (int i = 0; i < kCards; ++i) w.alpha[i] = 0.0f;
        w.phase = 4;
        return 0;
    case 4:
        // Later calls keep returning 0; a phase outside 0-4 returns 1 without changing anything.
        return 0;
    default:
        return 1;
    }
}

// The members differ only in the card scale, and each uses the standard set-up through the default
// argument.
int FxCardVolleyUpdate58(int side) { return FxCardVolley(side, 2.0f); }
int FxCardVolleyUpdate127(int side) { return FxCardVolley(side, 4.0f); }
int FxCardVolleyUpdate233(int side) { return FxCardVolley(side, 4.0f); }
int FxCardVolleyUpdate327(int side) { return FxCardVolley(side, 4.0f); }
int FxCardVolleyUpdate421(int side) { return FxCardVolley(side, 4.0f); }
int FxCardVolleyUpdate524(int side) { return FxCardVolley(side, 4.0f); }
int FxCardVolleyUpdate623(int side) { return FxCardVolley(side, 4.0f); }
int FxCardVolleyUpdate741(int side) { return FxCardVolley(side, 4.0f); }

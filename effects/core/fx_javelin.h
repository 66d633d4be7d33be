// FxJavelin: a magic circle opens standing in front of the user, three spears fly through it at the
// target 10 calls apart, the third (on the target's centre line) sets off a burst on the target, and the
// circle closes. The update and the front draw as routines over a member's parameters, and the update
// members; draw members pair with a burst image their skill loads, so they live with those skills.
#pragma once

#include "effects/core/effect_draw.h"

struct FxJavelinParams {
    int circle_cell;      // cell of mgc6
    FxImage spear;
    int spear_blend;      // 18, or 17
    FxImage burst;        // the burst's cell 0 (its own image: 4 cells)
    int impact_se;        // requested when spear 2 hits
    bool impact_always;   // false: not in a call that already requested SE 139 (one allowance)
    bool burst_dir_angle; // the burst turned by dir x pi/2, else 0
    bool burst_flip;      // the burst mirrored on side 1
};

// One call of the volley. Phase 0 places the spears (slots 0-2), the burst (100) and the circle (1000);
// phase 1 opens the circle over 16 calls; phase 2 throws the spears until the burst has shown its four
// cells or 90 calls have gone; phase 3 closes the circle; phase 4 returns 0.
int FxJavelinUpdate(int side, const FxJavelinParams& params);
// The front layer: the standing circle (blend 18 at 255), the burst (blend 17, cell trunc(work_c[100])),
// then the spears at the member's blend, never mirrored.
void FxJavelinDrawFront(int side, const FxJavelinParams& params);

int FxJavelinUpdate106(int side);  // impact SE 46
int FxJavelinUpdate155(int side);  // 45
int FxJavelinUpdate206(int side);  // 30
int FxJavelinUpdate353(int side);  // 79
int FxJavelinUpdate454(int side);  // 10
int FxJavelinUpdate603(int side);  // 47
int SkillFx254Update(int side);    // 112

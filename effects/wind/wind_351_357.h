// The wind skills 351-357: a tornado lifting the target, beams over a scrolling sky, the wind javelin,
// bolts from a standing circle and four whirls closing in. Registered by the effect registry.
#pragma once

#include <span>

#include "effects/core/skill_gr_registry.h"

// Bolts flown horizontally from a standing circle beside the user at the target's height.
struct FxWindBoltParams {
    int bolts;          // 1-6
    float start_angle;  // times dir
    int launch_se;
    void (*after_launch)(int i, float dir);  // the skill's own step of a launched bolt, or null
    float rows[6] = {};                       // each bolt's height beside the target's centre
    bool hit_starts_next = true;             // a hit brings the next bolt's launch forward
    bool hide_on_close = false;              // the closed circle hides the bolts
    float speed = 46.0f;                     // px a call
    int per_launch = 1;                      // bolts launched together, 10 calls apart
};
// One call of the bolt scheme: phase 0 places the bolts and the circle, phase 1 opens it over 16 calls,
// phase 2 launches the bolts 10 calls apart until all have faded or 90 calls have gone (a hit starts the
// next bolt on the following call), phase 3 closes the circle.
int FxWindBoltUpdate(int side, const FxWindBoltParams& params);

// The sky backdrop's copies side by side on slots 1001 on, 1080 px apart towards the user's back, at
// height `y`, moving `speed` px a call forwards, scale 4, hidden.
void PlaceSkyCopies(int copies, float dir, float speed, float y);
// The copies moved by the velocity of slot 1001.
void MoveSkyCopies(int copies);

int SkillFx351Update(int side);
void SkillFx351DrawFront(int side);
int SkillFx352Update(int side);
void SkillFx352DrawBack(int side);
void SkillFx352DrawFront(int side);
void SkillFx352Load();
void SkillFx352Unload();
void FxJavelinDrawFront353(int side);
void SkillFx353Load();
void SkillFx353Unload();
int SkillFx354Update(int side);
int SkillFx355Update(int side);
int SkillFx356Update(int side);
int SkillFx357Update(int side);

// The rows of skills 351-357.
std::span<const SkillGrRow> WindEffects351To357();

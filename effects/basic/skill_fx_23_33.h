// The basic skills' waves and volleys: the ground shock waves (23, 30 and 31), the flashing beam (24),
// the twin shots (25), the three spears (26), the red lunge (27), the twin cutters (28), the scales from
// above (29), the element burst (32) and the three fans (33). Registered by the effect registry.
#pragma once

#include <span>

#include "effects/core/effect_dolls.h"
#include "effects/core/skill_gr_registry.h"

// The shots of a volley from a standing circle (25, 28, 29, 32, 33, and the scales of 36 and 39): each
// shot from slot 0 on with its start frame in work_b and its hit flag in work_c.
struct VolleyParams {
    int shots;
    int cap;            // the stage ends once its frame reaches this
    int launch_se;
    bool count_first;   // the frame is counted before the shots (29), else after them
    bool launched_flag; // a shot's first frame is marked in work_d (25, 28), else it is its start frame
    bool chain_next;    // a hit brings the next shot forward to the next call (25, 28)
    bool fade;          // a spent shot stops and fades by 16 a call, else it vanishes at once (29)
};
// One call of the shot stage (phase 2): launches, moves, hits and fades; a volley with nothing left
// showing ends the stage on the next call.
void StepVolleyShots(const EffectDolls& dolls, const VolleyParams& params);
// Phases 1-4 of a volley: the circle opens over 16 calls (3 sizes a call up to 32), the shots fly, the
// circle closes hiding the shots, and 0.
int VolleyStages(int side, const VolleyParams& params);

int SkillFx23Update(int side);
void SkillFx23DrawFront(int side);
int SkillFx24Update(int side);
void SkillFx24DrawFront(int side);
int SkillFx25Update(int side);
void SkillFx25DrawFront(int side);
int SkillFx26Update(int side);
void SkillFx26DrawFront(int side);
void SkillFx26Load();
void SkillFx26Unload();
int SkillFx27Update(int side);
int SkillFx28Update(int side);
void SkillFx28DrawFront(int side);
int SkillFx29Update(int side);
void SkillFx29DrawFront(int side);
int SkillFx30Update(int side);  // also skill 31's
void SkillFx30DrawFront(int side);
void SkillFx31DrawFront(int side);
int SkillFx32Update(int side);
void SkillFx32DrawFront(int side);
int SkillFx33Update(int side);
void SkillFx33DrawFront(int side);

std::span<const SkillGrRow> BasicEffects23To33();

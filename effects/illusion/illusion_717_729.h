// The illusion skills 717-729: five element circles whose orbs fire beams, sparkles and smoke puffs at
// the user, bubbles and stars over a shadow, two ground circles that cross, turning emblems, the user
// swelling, doppelgangers over a darkened screen and a turning cross. Registered by the effect registry;
// the emblem update and 722's and 723's updates also serve other skills.
#pragma once

#include <span>

#include "effects/core/skill_gr_registry.h"

// The turning emblem of 723, 724, 726, 734 and 735 (slot 0 at (480, y), scale 4): it fades in by
// 255/16 a call (the tint of slot 1001 with it when `tint`), requests `shown_se` at full strength, turns
// by -`turn` x dir (`turn` whatever the side when `same_turn`) for 90 calls, or opens the eye's three
// cells when `eye`, and fades out by 15 a call.
struct TurningEmblem {
    float y;
    double turn;
    bool same_turn;
    int shown_se;
    bool tint;
    bool eye;
};
int TurningEmblemUpdate(int side, const TurningEmblem& p);

int SkillFx717Update(int side);
void SkillFx717DrawFront(int side);
int SkillFx718Update(int side);
void SkillFx718DrawFront(int side);
int SkillFx719Update(int side);
void SkillFx719DrawFront(int side);
int SkillFx720Update(int side);
void SkillFx720DrawFront(int side);
int SkillFx721Update(int side);
void SkillFx721DrawBack(int side);
void SkillFx721DrawFront(int side);
int SkillFx722Update(int side);  // also skill 725's
void SkillFx722DrawBack(int side);
int SkillFx723Update(int side);  // also skill 726's
void SkillFx723DrawFront(int side);
void SkillFx723Load();
void SkillFx723Unload();
int SkillFx724Update(int side);
void SkillFx724DrawFront(int side);
void SkillFx724Load();
void SkillFx724Unload();
void SkillFx725DrawBack(int side);
void SkillFx726DrawFront(int side);
int SkillFx727Update(int side);
int SkillFx728Update(int side);
void SkillFx728DrawFront(int side);
void SkillFx728Load();
void SkillFx728Unload();
int SkillFx729Update(int side);
void SkillFx729DrawFront(int side);

// The rows of skills 717-729.
std::span<const SkillGrRow> IllusionEffects717To729();

// The illusion skills 709-716: a ring of hearts carried to the target, four converging kunai, star
// volleys from a magic circle, streaks and swelling orbs over a darkened screen, a water mirror firing
// four sweeping beams, orbs spiralling down into light pillars, thirty-two shots over a pink screen and
// five dark orbs bursting into rays. Registered by the effect registry.
#pragma once

#include <span>

#include "effects/core/skill_gr_registry.h"

int SkillFx709Update(int side);
void SkillFx709DrawFront(int side);
int SkillFx710Update(int side);
int SkillFx711Update(int side);
void SkillFx711DrawFront(int side);
int SkillFx712Update(int side);
void SkillFx712DrawFront(int side);
int SkillFx713Update(int side);
void SkillFx713DrawFront(int side);
void SkillFx713Load();
void SkillFx713Unload();
int SkillFx714Update(int side);
void SkillFx714DrawFront(int side);
int SkillFx715Update(int side);
void SkillFx715DrawFront(int side);
int SkillFx716Update(int side);
void SkillFx716DrawBack(int side);
void SkillFx716DrawFront(int side);

// The rows of skills 709-716.
std::span<const SkillGrRow> IllusionEffects709To716();

// The sound skills 767-775: rings of notes with expanding circles, a hopping user, notes falling onto
// the target, sound waves that squash the user or burst three ways, angry marks, two notes orbiting the
// target and blinking focus lines. Registered by the effect registry; 773's load and angry mark also
// serve skill 776 (sound_776_783).
#pragma once

#include <span>

#include "effects/core/skill_gr_registry.h"

// Angry mark slot `slot` from ikari.png cell 0 (loaded by 773's load), blend 17 under the float alpha
// test, turned, never mirrored. Without the bracket.
void DrawAngryMark(int slot);

int SkillFx767Update(int side);  // also skill 769
void SkillFx767DrawFront(int side);
int SkillFx768Update(int side);
void SkillFx768DrawFront(int side);
void SkillFx769DrawFront(int side);
int SkillFx770Update(int side);
int SkillFx771Update(int side);
void SkillFx771DrawFront(int side);
int SkillFx772Update(int side);
void SkillFx772DrawFront(int side);
int SkillFx773Update(int side);
void SkillFx773DrawFront(int side);
void SkillFx773Load();  // also skill 776
void SkillFx773Unload();
int SkillFx774Update(int side);
void SkillFx774DrawBack(int side);
void SkillFx774DrawFront(int side);
int SkillFx775Update(int side);
void SkillFx775DrawFront(int side);

// The rows of skills 767-775.
std::span<const SkillGrRow> SoundEffects767To775();

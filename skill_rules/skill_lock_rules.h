// Skill locks and borrowed skills: skills that restrict which skills the target may choose (one skill
// only, attacking skills only, cursed slots, no same skill twice), cut the SP of its last skill, or make
// the user use another skill next. The command and skill-use phases honour the counters these write.
// Registered by RegisterSkillLockRules.
#pragma once

#include <cstdint>

// Whether a skill slot taken from a doll's record may index its skills and SP: 0-3. Anything else
// (a replay's record may hold any value) counts as no slot; values other than -1 are logged.
bool IsValidSkillSlot(std::int32_t slot);

// While stopped, the user follows with a random skill of its own.
int SkillRule151Check(int side);
int SkillRule151Execute(int side, int arg);
// The target may use only the skill of its last used slot.
int SkillRule173Check(int side);
int SkillRule173Execute(int side, int arg);
// High tension: the target may use only attacking skills.
int SkillRule174Check(int side);
int SkillRule174Execute(int side, int arg);
// The user uses the skill last used on the field.
int SkillRule185Check(int side);
int SkillRule185Execute(int side, int arg);
// The target's last used slot is cursed.
int SkillRule207Check(int side);
int SkillRule207Execute(int side, int arg);
// The user follows with the target's chosen skill.
int SkillRule208Check(int side);
int SkillRule208Execute(int side, int arg);
// The SP of the target's last used skill falls by 4.
int SkillRule213Check(int side);
int SkillRule213Execute(int side, int arg);
// Claim: the target may not use the same slot twice in a row.
int SkillRule219Check(int side);
int SkillRule219Execute(int side, int arg);
// Two random skill slots of the target are cursed.
int SkillRule225Check(int side);
int SkillRule225Execute(int side, int arg);

// 151's own hold counter.
extern std::int32_t rule151_hold;

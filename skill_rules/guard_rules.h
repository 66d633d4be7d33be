// Rules that raise a guard around the user or its side, or break the target's screens: the defensive
// and thorn barriers and the endure stance (a luck roll when repeated), the mirage, the destiny bond,
// the veil, the rainbow, the tail wind and the screen breaker. The handlers only set the mark and
// announce it; the skill-use phase, the damage, the action order and the end of turn honour it.
// Registered by RegisterGuardRules (skill_rule_families.h).
//
// The guards in the battle doll: defensive barrier `defence_barrier`, thorns `thorn_option`, barriers
// in a row `barrier_streak`, endure `endure`, mirage `reflect`, destiny bond `destiny_bond`, veil
// `veil_turns`, rainbow `rainbow_turns`, tail wind `tailwind_turns`, screens `field_protect_turns` and
// `field_barrier_turns`.
#pragma once

int SkillRule142Execute(int side, int arg);  // breaks the target side's two screens after the hit
int SkillRule162Execute(int side, int arg);  // the user's veil for 5 turns
// The barrier roll of 167, 168 and 179: only for a user acting first before the target has acted;
// with n barriers in a row it works when 100 / (2n + 1) is above a draw of 0-99.
int SkillRule167Check(int side);
int SkillRule167Execute(int side, int arg);  // defensive barrier
int SkillRule168Execute(int side, int arg);  // defensive barrier with thorns
int SkillRule179Execute(int side, int arg);  // endure
int SkillRule175Check(int side);             // no tail wind blows for the user's side
int SkillRule175Execute(int side, int arg);  // tail wind for 4 turns
int SkillRule176Check(int side);             // no rainbow over the user's side
int SkillRule176Execute(int side, int arg);  // rainbow for 5 turns
int SkillRule180Check(int side);             // the user does not act second
int SkillRule180Execute(int side, int arg);  // mirage
int SkillRule181Check(int side);             // always
int SkillRule181Execute(int side, int arg);  // destiny bond

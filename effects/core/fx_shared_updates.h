// The update routines that two or three skills share, each a whole animation over a member's speed,
// fade or sound: A three projectiles shot from a standing circle, B three clods lobbed from one that
// bounce and burst, C one sprite that fades in spinning, flies at the target and fades out, D four
// blades that gather beside the user and strike together. Registered by the effects that use them.
#pragma once

// Routine A: projectiles 0-2 at `speed` px a call, launched on phase-2 frames 1, 10 and 19.
int FxCircleShotUpdate(int side, float speed);
// Routine B: clods 0-2 launched on phase-2 frames 1, 17 and 33, under gravity, bouncing on the ground;
// a hit clod stops and shows cell offsets 0-3 in work_e, then vanishes.
int FxCircleClodUpdate(int side);
// Routine C: slot 0 fades in by `fade_in` a call over 30 calls, launches with `launch_se` after 61, flies
// 60 calls onto the target and fades out by 4 a call.
int FxSpinShotUpdate(int side, float fade_in, int launch_se);
// Routine D: blades 0-3 appear spinning over 32 calls, show with `show_se`, hang still and strike on
// frame 21, hitting within 100 px of the target's centre.
int FxBladeStrikeUpdate(int side, int show_se);

int SkillFx159Update(int side);  // A, speed 16
int SkillFx208Update(int side);  // A, 12
int SkillFx315Update(int side);  // A, 24
int SkillFx178Update(int side);  // B
int SkillFx269Update(int side);  // B
int SkillFx215Update(int side);  // C, fade-in 4, SE 107
int SkillFx373Update(int side);  // C, fade-in 8, SE 79
int SkillFx307Update(int side);  // D, SE 150
int SkillFx309Update(int side);  // D, SE 71

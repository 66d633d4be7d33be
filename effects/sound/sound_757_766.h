// The sound skills 757-766: note volleys, rows and rains, a hopping or pulsing target, sound waves with a
// sweat drop and a ring of notes over the user; with the note layers, the wave pair and the note ring
// that the later sound skills share. Registered by the effect registry; shared by sound_767_775 and
// sound_776_783.
#pragma once

#include <span>

#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/skill_gr_registry.h"

// Cell `cell` (0-15) of note sheet `sheet` (0-3), through the note table.
int SoundNoteCell(float sheet, float cell);

// The volley layer: the standing circle of slot 1000 with `circle` at 255, then slots 0-31 under the
// alpha test as notes (sheet work_d, cell work_f - 1), blend 18, turned, never mirrored. With the bracket.
void FxNoteVolleyDraw(const FxImage& circle);
// Slots 0 .. slots - 1 with alpha above 0 as notes of sheet work_d, cell `cell` (or work_f - 1 when
// `cell` is negative), blend 18 at trunc(alpha), turned, never mirrored. With the bracket.
void FxNoteSlotsDraw(int slots, int cell);

// One call of a volley of notes that stop where they hit and fade there (count notes, launch frame
// work_b, hit flag work_c): a note shows on its launch frame with the sound `launch_se(i)` (the first
// launch of the call only) and moves while it has not hit; every note may make its first contact (SE 68
// once per call, the target's pose 2); a note that has hit loses 16 alpha a call. Then frame + 1, or 255
// once every note is hidden (with `need_started`, also every note launched), which ends the stage.
void StepStoppingNotes(const EffectDolls& d, int count, bool need_started, int (*launch_se)(int i));

// Slots 0 .. count - 1 swinging: angle = sin(work_b / 64) pi/8, then work_b + work_c (the step).
void SwingNotes(int count);

// A volley of stopping notes from the circle in front of the user: `start` places the notes and the
// circle (set-up call), phase 1 opens the circle (16 calls), phase 2 steps the notes (StepStoppingNotes)
// until the count reaches `last_count` or every note is done, phase 3 closes the circle and hides the
// notes.
struct NoteShots {
    void (*start)(const EffectDolls& d);
    int count;
    bool need_started;
    int (*launch_se)(int i);
    int last_count;
};
int NoteShotsUpdate(int side, const NoteShots& shots);

// The pair of sound waves in slots 0 and 1: from the user's centre + (24 su dir, -+96), closed, opaque,
// turned away from the target.
void StartSoundWaves(const EffectDolls& d);
// Slots 0 .. count - 1 as widening waves: scale + 2/15 and alpha - 8.5 a call, back to scale 0 and
// alpha 255 once the scale is above 4 (every 30 calls).
void StepSoundWaves(int count);
// The waves drawn from noise.png (loaded by 764) with pivot (0, 8.5), y scale 4, blend 17, under the
// float alpha test; with `paired_flip` wave 0 is mirrored on side 0 and wave 1 on side 1, else none is.
// Without the bracket.
void DrawSoundWaves(int side, int count, bool paired_flip);

// The ring of four notes circling over the user (slots 0-3, centre in pos[100]) and its three stages.
// `extra` adds a skill's own set-up, phase-2 step (with the count n) and end; `overlay` keeps the
// target's black overlay cleared at the start and end.
struct NoteRingExtra {
    void (*start)(const EffectDolls& d);
    void (*step)(const EffectDolls& d, int n);
    void (*end)();
};
int NoteRingUpdate(int side, bool overlay, const NoteRingExtra* extra);
// The ring's notes with alpha and scale above 0 (sheet work_d, cell work_b - 1), blend 18. No bracket.
void DrawRingNotes();

int SkillFx757Update(int side);
void SkillFx757DrawFront(int side);
int SkillFx758Update(int side);
void SkillFx758DrawFront(int side);
int SkillFx759Update(int side);
void SkillFx759DrawFront(int side);
int SkillFx760Update(int side);
void SkillFx760DrawBack(int side);  // also skills 762 and 770
void SkillFx760DrawFront(int side);
int SkillFx761Update(int side);
int SkillFx762Update(int side);
void SkillFx762DrawFront(int side);  // also skills 770 and 783
int SkillFx763Update(int side);
void SkillFx763DrawFront(int side);
int SkillFx764Update(int side);
void SkillFx764DrawFront(int side);
void SkillFx764Load();
void SkillFx764Unload();
int SkillFx765Update(int side);
void SkillFx765DrawFront(int side);
int SkillFx766Update(int side);
void SkillFx766DrawFront(int side);

// The rows of skills 757-766.
std::span<const SkillGrRow> SoundEffects757To766();

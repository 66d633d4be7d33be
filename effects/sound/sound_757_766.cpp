// The sound skills 757-766 (see sound_757_766.h): their updates, 764's own images, their layers and
// the note layers, sound waves and note ring the later sound skills reuse.
#include "effects/sound/sound_757_766.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_placing.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

// Ground line: the rising notes of 758, 760 and 762 start here, and the circles of 760 and 762 are
// placed on it.
constexpr float kGroundY = 490.0f;
// Slots 0-31 carry the 757 volley; the same count sizes FxNoteVolleyDraw's loop and 757's
// NoteShots row.
constexpr int kVolleyNotes = 32;
// kOrb, kDrop and kRingCentre share slot 100. They belong to 759, 764 and the ring, which use it
// separately.
constexpr int kOrb = 100;
constexpr int kDrop = 100;
// Slot 200 holds the pulse state of 762: step in scale, steps per half pulse in work_b, saved
// scales in work_c and work_d, and a step count in work_f.
constexpr int kPulse = 200;
// Slot 10 holds 761's hop: the vertical speed in vel.y and the landing count in work_b.
constexpr int kHop = 10;
constexpr int kRingCentre = 100;

// Filled by SkillFx764Load and read by DrawSoundWaves, so the waves need 764's images to be
// queued.
int noise_handle[1] = {0};
// The three cells of ase.png, indexed by 764's cell counter work_c[kDrop].
int ase_handles[3] = {0, 0, 0};

// Kept as a float because the work arrays are float; SoundNoteCell truncates it back to an int.
float RandomNoteSheet() { return static_cast<float>(KitRandom(2) + 1); }
// Stored one higher than the cell. The draws subtract 1, and SoundNoteCell adds 1 again before the
// table lookup.
float RandomNoteCell() { return static_cast<float>(KitRandom(14) + 1); }

// For example, 90 gives pi/2.
float Radians(double degrees) { return static_cast<float>(degrees * kPi / 180.0); }

// A falling note's rock: cos(-y/64) pi/8.
float FallingSwing(float y) { return static_cast<float>(std::cos(-y / 64.0) * kPi / 8.0); }

// ---- 757: a volley of 32 notes from a magic circle ----

void Start757(const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    // The volley starts at the circle in front of the user and is aimed from there at the target.
    const Vec2 at = PlaceFrontCircle(d);
    const float aim = AimFrom(at, d.T());
    for (int k = 0; k < kVolleyNotes; ++k) {
        // A random draw r spreads each note by (r - 10) * 0.25 * st degrees around the aim; r = 14
        // with st = 2 gives +2 degrees.
        const float a = aim + Radians(d.st() * (KitRandom(20) - 10) * 0.25);
        w.pos[k] = at;
        w.work_a[k] = a;
        // Speed 46 along the spread angle a.
        w.vel[k] = {static_cast<float>(46.0 * std::cos(a)), static_cast<float>(46.0 * std::sin(a))};
        // When dir is negative, the drawn angle turns by pi while the motion keeps a.
        w.angle[k] = d.dir < 0 ? static_cast<float>(a - kPi) : a;
        w.scale[k] = 4.0f;
        w.alpha[k] = 0.0f;
        // Launch frame 5k: note 0 shows on frame 0 and note 31 on frame 155, within 757's
        // last_count of 180.
        w.work_b[k] = static_cast<float>(5 * k);
        // Hit flag: 0 until StepStoppingNotes sees the first contact.
        w.work_c[k] = 0.0f;
        // The sheet comes straight from KitRandom(3) here, not from RandomNoteSheet.
        w.work_d[k] = static_cast<float>(KitRandom(3));
        w.work_f[k] = RandomNoteCell();
    }
}

// The note index is ignored; each launch picks 83 plus a random offset.
int RandomNoteSe(int) { return 83 + KitRandom(4); }

// ---- 758, 760, 762: notes rising from the ground ----

// A rising note from its launch frame: shown with `se` (once per call) on that frame, then moved; hidden
// once above the screen.
void RiseNote(int s, int f, int se_id, SeOncePerCall& se) {
    SkillGrWork& w = skill_gr_work;
    // Before its launch frame a note neither shows nor moves.
    if (f < static_cast<int>(w.work_b[s])) return;
    if (f == static_cast<int>(w.work_b[s])) {
        w.alpha[s] = 255.0f;
        // An se_id of 0 launches the note silently; 758 does this for its odd notes.
        if (se_id > 0) se.Play(se_id);
    }
    // Only y moves, so vel.x plays no part for rising notes.
    w.pos[s].y += w.vel[s].y;
}

void HideAboveScreen(int s) {
    // The note keeps moving after this, but with alpha 0 the slot draws skip it.
    if (skill_gr_work.pos[s].y < 0.0f) skill_gr_work.alpha[s] = 0.0f;
}

// ---- 759, 763, 765: falling notes ----

void FallNote(int s) {
    SkillGrWork& w = skill_gr_work;
    // A fixed 4 px a call, not vel; the angle follows y, e.g. pi/8 at y 0 and 0 near y 100.5.
    w.pos[s].y += 4.0f;
    w.angle[s] = FallingSwing(w.pos[s].y);
}

// The rain of 763 and 765: notes 0-7 at the top edge every 192 px.
void StartRain(bool own_cells) {
    SkillGrWork& w = skill_gr_work;
    for (int i = 0; i < 8; ++i) {
        // Eight notes 192 px apart give x from 0 to 1344.
        w.pos[i] = {192.0f * i, 0.0f};
        w.vel[i] = {0.0f, 4.0f};
        w.alpha[i] = w.angle[i] = 0.0f;
        w.scale[i] = 4.0f;
        w.work_d[i] = RandomNoteSheet();
        // 763 passes false and draws every note as cell 2, so work_f is left unset there.
        if (own_cells) w.work_f[i] = RandomNoteCell();
    }
    // The tint starts at 0; phase 1 of 763 and 765 raises it.
    w.alpha[kSlotTint] = 0.0f;
    w.frame = 0;
    // The set-up call returns at once; the next call starts the tint.
    w.phase = 1;
}

// A closing tint: the user's pose 0 on every call, the effect's end once the strength is spent.
void StepTintClose(int side, float step) {
    EffectDolls(side).user->pose = 0;
    StepFadeToEnd(&skill_gr_work.alpha[kSlotTint], step, side);
}

// ---- 762: the target's pulse ----

// One pulse step of the target (slot 200): both scales by scale[200] / 12, the step turning at the saved
// scale + 0.2 and at the saved scale. The turn allows for single-precision rounding, so that twelve
// steps of 0.2 / 12 reach the top.
void StepPulse(BattleDoll* target) {
    SkillGrWork& w = skill_gr_work;
    // With scale[200] at 0.2, each step is about 0.0167, so twelve steps span the 0.2 rise.
    const float step = w.scale[kPulse] / 12.0f;
    target->scale_x += step;
    target->scale_y += step;
    constexpr float kRounding = 1e-4f;
    // Only scale_x is tested; scale_y takes the same steps, so both stay in lock-step.
    if (target->scale_x >= w.work_c[kPulse] + 0.2f - kRounding || target->scale_x <= w.work_c[kPulse] + kRounding)
        w.scale[kPulse] = -w.scale[kPulse];
    // The step count lets 762 stop after 4 * 12 = 48 steps, which is two full rises and falls.
    w.work_f[kPulse] += 1.0f;
}

// ---- 766 (and 767, 769): the ring of notes over the user ----

void StartRing(const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    // The ring's centre is 16 su above the user's centre.
    w.pos[kRingCentre] = {d.U().x, d.U().y - 16.0f * d.su()};
    // A spin angle shared by all four notes, advanced by StepRing.
    w.work_a[kRingCentre] = 0.0f;
    for (int i = 0; i < 4; ++i) {
        w.scale[i] = 0.0f;
        w.alpha[i] = 255.0f;
        w.work_b[i] = RandomNoteCell();
        w.work_c[i] = 0.0f;
        w.work_d[i] = RandomNoteSheet();
        w.work_f[i] = 0.0f;
        // Each note's own phase, a quarter turn apart: 0, pi/2, pi and 3pi/2.
        w.work_a[i] = static_cast<float>(i * kPi / 2);
        // vel.x is the ring radius, 32 su. vel.y is each note's own angular step, which StepRing
        // adds every call; it is 0 here.
        w.vel[i] = {32.0f * d.su(), 0.0f};
    }
    // The circle scale starts at 0 and grows in phase 1 of NoteRingUpdate.
    w.scale[kSlotCircle] = 0.0f;
    w.frame = 0;
    w.phase = 1;
}

void StepRing(int n) {
    SkillGrWork& w = skill_gr_work;
    if (n == 1) PlaySe(88);
    // pi/128 a call turns the ring once in 256 calls.
    w.work_a[kRingCentre] = static_cast<float>(w.work_a[kRingCentre] + kPi / 128);
    const Vec2 c = w.pos[kRingCentre];
    for (int i = 0; i < 4; ++i) {
        w.work_a[i] += w.vel[i].y;
        const double a = w.work_a[i] + w.work_a[kRingCentre];
        // An ellipse with a vertical radius a quarter of the horizontal one: with su 1, that is 32
        // px across and 8 px up and down.
        w.pos[i] = {static_cast<float>(c.x + w.vel[i].x * std::cos(a)),
                    static_cast<float>(c.y + 0.25 * w.vel[i].x * std::sin(a))};
        // All four notes share one rock angle with a period of 64 calls.
        w.angle[i] = static_cast<float>(std::sin(n * kPi / 32) * kPi / 8);
        // work_c is each note's stage: 0 grows, 1 holds, 2 fades.
        switch (static_cast<int>(w.work_c[i])) {
        case 0:
            w.scale[i] += 0.4f;
            // The scale is clamped to 4 on the call it passes 4, about ten calls in.
            if (w.scale[i] > 4.0f) {
                w.scale[i] = 4.0f;
                w.work_c[i] = 1.0f;
            }
            break;
        case 1:
            w.work_f[i] += 1.0f;
            // The hold lasts until work_f passes 64, i.e. 65 calls.
            if (w.work_f[i] > 64.0f) w.work_c[i] = 2.0f;
            break;
        case 2:
            w.alpha[i] -= 16.0f;
            if (w.alpha[i] < 0.0f) {
                w.alpha[i] = 0.0f;
                // Alpha 255 falls by 16 and drops below 0 on the 16th call. Frame 1024 makes the
                // next n in NoteRingUpdate exceed 280, so phase 2 ends after roughly 92 calls
                // instead of 280.
                w.frame = 1024;
            }
            break;
        default:
            break;
        }
    }
}

void ClearOverlay(BattleDoll* doll) {
    // Black colour at opacity 0.
    doll->flash1_colour = KitPackColor(0, 0, 0);
    doll->flash1_opacity = 0.0f;
}

}  // namespace

int SoundNoteCell(float sheet, float cell) {
    // Both floats are truncated; callers pass the zero-based cell, and the table receives cell +
    // 1.
    return SkillGrNoteHandle(static_cast<int>(sheet), static_cast<int>(cell) + 1);
}

void FxNoteVolleyDraw(const FxImage& circle) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kStanding, circle, false);
    for (int s = 0; s < kVolleyNotes; ++s)
        DrawSlotRotated(s, SoundNoteCell(w.work_d[s], w.work_f[s] - 1.0f), 18, w.angle[s], 0);
    EndEffectDraw();
}

void FxNoteSlotsDraw(int slots, int cell) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    for (int s = 0; s < slots; ++s) {
        // A negative cell picks each slot's own stored cell; 763 passes 2 so all notes look alike.
        const float c = cell < 0 ? w.work_f[s] - 1.0f : static_cast<float>(cell);
        DrawSlotRotatedFloatTest(s, SoundNoteCell(w.work_d[s], c), 18, w.angle[s], 0);
    }
    EndEffectDraw();
}

void StepStoppingNotes(const EffectDolls& d, int count, bool need_started, int (*launch_se)(int i)) {
    SkillGrWork& w = skill_gr_work;
    SeOncePerCall se;
    // Only the first launch in a call plays, even if several notes share that launch frame.
    bool launch_heard = false;
    bool all_done = true;
    const int f = w.frame;
    for (int i = 0; i < count; ++i) {
        const int launch = static_cast<int>(w.work_b[i]);
        if (f >= launch) {
            if (f == launch) {
                w.alpha[i] = 255.0f;
                if (!launch_heard) {
                    PlaySe(launch_se(i));
                    launch_heard = true;
                }
            }
            // A note moves only while work_c is 0, so a note that has hit stays where it hit.
            if (w.work_c[i] == 0.0f) StepSlot(i);
        }
        HitOnce(i, &w.work_c[i], d, se);
        if (w.work_c[i] != 0.0f) FadeToZero(&w.alpha[i], 16.0f);
        // Without need_started, notes that have not launched yet count as done because their alpha
        // is still 0.
        all_done = all_done && w.alpha[i] == 0.0f && (!need_started || f >= launch);
    }
    // 255 ends the stage on the next call, since NoteShotsUpdate compares the frame with
    // last_count (180 for 757).
    w.frame = all_done ? 255 : f + 1;
}

void SwingNotes(int count) {
    SkillGrWork& w = skill_gr_work;
    for (int i = 0; i < count; ++i) {
        w.angle[i] = static_cast<float>(std::sin(w.work_b[i] / 64.0) * kPi / 8.0);
        // With 761's step of 8, one full swing takes about 2pi * 64 / 8 = 50 calls; a step of -8
        // swings the other way.
        w.work_b[i] += w.work_c[i];
    }
}

void StartSoundWaves(const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    for (int i = 0; i < 2; ++i) {
        // Both waves start 24 su ahead of the user in dir: wave 0 96 px above the user's centre,
        // wave 1 96 px below.
        w.pos[i] = {d.U().x + d.dir * d.su() * 24.0f, d.U().y + (i == 0 ? -96.0f : 96.0f)};
        w.scale[i] = 0.0f;
        w.angle[i] = d.dir > 0 ? 0.0f : static_cast<float>(kPi);
        w.alpha[i] = 255.0f;
    }
}

void StepSoundWaves(int count) {
    SkillGrWork& w = skill_gr_work;
    for (int i = 0; i < count; ++i) {
        // Thirty calls of 2/15 reach a scale of 4. In the same time alpha falls 255 - 30 * 8.5 =
        // 0, so a wave fades out as it reaches full width.
        w.scale[i] += 2.0f / 15.0f;
        w.alpha[i] -= 8.5f;
        if (w.scale[i] > 4.0f) {
            w.scale[i] = 0.0f;
            w.alpha[i] = 255.0f;
        }
    }
}

void DrawSoundWaves(int side, int count, bool paired_flip) {
    const SkillGrWork& w = skill_gr_work;
    for (int i = 0; i < count; ++i) {
        // Written as a negation, so a NaN alpha is skipped as well.
        if (!(w.alpha[i] > 0.0f)) continue;
        const int flip = paired_flip && i == side ? 1 : 0;
        // The alpha is truncated to the opacity argument.
        KitSetBlendMode(17, TruncOpacity(w.alpha[i]));
        KitDrawImagePivotScaledF(w.pos[i].x, w.pos[i].y, 0.0f, 8.5f, w.scale[i], 4.0, w.angle[i], noise_handle[0], 1,
                                 flip);
    }
}

int NoteRingUpdate(int side, bool overlay, const NoteRingExtra* extra) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        StartRing(d);
        if (overlay) ClearOverlay(d.target);
        if (extra) extra->start(d);
        // The set-up call also makes phase 1's first call.
        [[fallthrough]];
    case 1:
        // The user's pose 1 is set on the first phase-1 call only.
        if (w.frame == 0) d.user->pose = 1;
        // Plus 12 a call reaches the 128 cap on the 11th call; phase 1 still lasts 16 calls.
        w.scale[kSlotCircle] = std::min(w.scale[kSlotCircle] + 12.0f, 128.0f);
        if (++w.frame == 16) {
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2: {
        // n starts at 1 because phase 1 left the frame at 0.
        const int n = ++w.frame;
        if (n < 280) {
            // StepRing may jump the frame to 1024, which ends this stage on the next call.
            StepRing(n);
            if (extra) extra->step(d, n);
            return 1;
        }
        w.frame = 0;
        w.phase = 3;
        // Phase 3's first step runs in the same call that ends phase 2.
        [[fallthrough]];
    }
    case 3:
        // The user's pose and the target's overlay are reset once, on the first closing call.
        if (w.frame++ == 0) {
            d.user->pose = 0;
            if (overlay) ClearOverlay(d.target);
        }
        // From 128, minus 12 a call reaches 0 on the 11th call.
        w.scale[kSlotCircle] = std::max(w.scale[kSlotCircle] - 12.0f, 0.0f);
        if (w.scale[kSlotCircle] == 0.0f) {
            w.phase = 4;
            // extra->end runs on the call that sets phase 4; the next call returns 0.
            if (extra) extra->end();
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void DrawRingNotes() {
    const SkillGrWork& w = skill_gr_work;
    // Notes are skipped until they start to grow. Their cell is in work_b because work_f serves as
    // the hold counter.
    for (int i = 0; i < 4; ++i)
        if (w.scale[i] > 0.0f)
            DrawSlotRotatedFloatTest(i, SoundNoteCell(w.work_d[i], w.work_b[i] - 1.0f), 18, w.angle[i], 0);
}

// ---- 757 ----

int NoteShotsUpdate(int side, const NoteShots& shots) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        // The skill's start places the notes and the circle before the circle opens.
        shots.start(d);
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        StepCircleOpen(side, 16, 3.0f * d.su(), 32.0f * d.su());
        return 1;
    case 2:
        if (w.frame >= shots.last_count) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        // The circle's own counter, advanced on every call the circle is shown, as in 759, 760 and
        // 762.
        w.work_c[kSlotCircle] += 1.0f;
        StepStoppingNotes(d, shots.count, shots.need_started, shots.launch_se);
        return 1;
    case 3:
        // shots.count lets the close hide the notes as well.
        StepCircleClose(side, 3.0f * d.su(), shots.count);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

int SkillFx757Update(int side) {
    // 32 notes, unlaunched notes counted as done, random launch sounds and a 180-frame limit.
    static constexpr NoteShots k757 = {Start757, kVolleyNotes, false, RandomNoteSe, 180};
    return NoteShotsUpdate(side, k757);
}

// The volley's circle is cell 14 of kSheetMgc6.
void SkillFx757DrawFront(int) { FxNoteVolleyDraw({kSheetMgc6, 14}); }

// ---- 758: a row of notes rising from the ground ----

int SkillFx758Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        for (int i = 0; i < 8; ++i) {
            // The first note sits 32 su ahead of the user, the rest 96 px apart along dir, all on
            // the ground line.
            w.pos[i] = {d.U().x + d.dir * d.su() * 32.0f + d.dir * 96.0f * i, kGroundY};
            w.vel[i] = {0.0f, -8.0f};
            w.alpha[i] = 0.0f;
            w.scale[i] = 4.0f;
            // Launches every 4 frames: note 7 launches on frame 28.
            w.work_b[i] = static_cast<float>(4 * i);
            w.work_c[i] = 0.0f;
            w.work_d[i] = RandomNoteSheet();
            w.work_f[i] = RandomNoteCell();
        }
        w.scale[kSlotCircle] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        StepCircleOpen(side, 16, 3.0f * d.su(), 32.0f * d.su());
        return 1;
    case 2: {
        const int f = w.frame;
        // The row rises for 90 calls.
        if (f >= 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        for (int i = 0; i < 8; ++i) {
            // Skipping notes not yet launched also keeps HitOnce and HideAboveScreen away from
            // them.
            if (f < 4 * i) continue;
            // Even notes sound 83, 84, 85 and 86; odd notes are silent.
            RiseNote(i, f, i % 2 == 0 ? 83 + (i / 2) % 5 : 0, se);
            HitOnce(i, &w.work_c[i], d, se);
            HideAboveScreen(i);
        }
        ++w.frame;
        return 1;
    }
    case 3:
        // The whole row is hidden at once; this skill's phase 3 does no circle close.
        std::fill(w.alpha, w.alpha + 8, 0.0f);
        d.user->pose = 0;
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx758DrawFront(int) { FxNoteSlotsDraw(8, -1); }

// ---- 759: four falling notes, a rolling orb and a screen tint ----

int SkillFx759Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    switch (w.phase) {
    case 0: {
        // q is 32 su ahead of the user, at 32 st above the target's centre; notes, orb and circle
        // all start there.
        const Vec2 q = {d.U().x + d.dir * su * 32.0f, d.T().y - 32.0f * d.st()};
        for (int i = 0; i < 4; ++i) {
            w.pos[i] = {q.x + d.dir * 192.0f * i, q.y};
            w.vel[i] = {0.0f, 4.0f};
            w.angle[i] = w.alpha[i] = 0.0f;
            w.scale[i] = 4.0f;
            // Launches every 8 frames: 0, 8, 16 and 24.
            w.work_b[i] = static_cast<float>(8 * i);
            w.work_c[i] = 0.0f;
            w.work_d[i] = RandomNoteSheet();
        }
        w.pos[kOrb] = q;
        // The orb rolls 24 px a call along dir and stays hidden until phase 2's first call.
        w.vel[kOrb] = {24.0f * d.dir, 0.0f};
        w.scale[kOrb] = 4.0f;
        w.alpha[kOrb] = 0.0f;
        PlaceClosedCircle(q);
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        if (w.frame++ == 0) d.user->pose = 1;
        // Plus 3 su a call, capped at 32 su, reached after 11 calls.
        w.scale[kSlotCircle] = std::min(w.scale[kSlotCircle] + 3.0f * su, 32.0f * su);
        w.work_c[kSlotCircle] += 1.0f;
        w.alpha[kSlotTint] += 4.0f;
        // The tint gains 4 a call and reaches 64 after 16 calls; that, not the circle, ends phase
        // 1.
        if (w.alpha[kSlotTint] >= 64.0f) {
            w.scale[kSlotCircle] = 32.0f * su;
            w.alpha[kSlotTint] = 64.0f;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2: {
        const int f = w.frame;
        if (f >= 180) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        if (f == 0) w.alpha[kOrb] = 255.0f;
        // The orb moves on every call of the 180.
        StepSlot(kOrb);
        SeOncePerCall se;
        for (int i = 0; i < 4; ++i) {
            if (f < 8 * i) continue;
            if (f == 8 * i) {
                w.alpha[i] = 255.0f;
                se.Play(71);
            }
            FallNote(i);
            HitOnce(i, &w.work_c[i], d, se);
            // Notes past 720 px are hidden.
            if (w.pos[i].y > 720.0f) w.alpha[i] = 0.0f;
        }
        ++w.frame;
        return 1;
    }
    case 3:
        w.work_c[kSlotCircle] += 1.0f;
        // The circle shrinks 3 su a call and is gone in 11 calls; the tint takes 16 calls to fall
        // from 64.
        FadeToZero(&w.scale[kSlotCircle], 3.0f * su);
        w.alpha[kSlotTint] -= 4.0f;
        d.user->pose = 0;
        if (w.alpha[kSlotTint] <= 0.0f) {
            // Orb, tint and circle are zeroed together at the end.
            w.alpha[kOrb] = w.alpha[kSlotTint] = w.scale[kSlotCircle] = 0.0f;
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx759DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kStanding, {kSheetMgc6, 14}, false);
    // The orb is cell 2 of kSheetOodama and is not turned.
    DrawSlotRotatedFloatTest(kOrb, SkillGrSheetCell(kSheetOodama, 2), 18, 0.0f, 0);
    // 759 sets no work_f, so every note is cell 2.
    for (int i = 0; i < 4; ++i) DrawSlotRotatedFloatTest(i, SoundNoteCell(w.work_d[i], 2.0f), 18, w.angle[i], 0);
    EndEffectDraw();
}

// ---- 760: three rows of notes rising around the target ----

int SkillFx760Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float st = d.st();
    if (w.phase == 0) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) {
                // Row r and column c map to slot 4r + c, giving 12 slots.
                const int s = 4 * r + c;
                // Rows 0 and 2 face dir, while row 1 is mirrored.
                const float side_dir = r % 2 == 0 ? d.dir : -d.dir;
                // Column offsets 16c - 24 give -24, -8, 8 and 24 times st around the target.
                w.pos[s] = {d.T().x + side_dir * st * (16.0f * c - 24.0f), kGroundY};
                w.vel[s] = {0.0f, -8.0f};
                // Launch frames: row 0 at 0, 6, 12 and 18; row 1 at 24 to 42; row 2 at 48 to 66.
                w.work_b[s] = static_cast<float>(24 * r + 6 * c);
                w.work_c[s] = 0.0f;
                w.work_d[s] = RandomNoteSheet();
                w.work_f[s] = RandomNoteCell();
                w.angle[s] = w.alpha[s] = 0.0f;
                w.scale[s] = 4.0f;
            }
        PlaceClosedCircle({d.T().x, kGroundY});
        w.frame = 0;
        w.phase = 1;  // the set-up call also makes phase 1's first call
    }
    switch (w.phase) {
    case 1:
        StepCircleOpen(side, 16, 4.0f * st, 48.0f * st);
        // StepCircleOpen has just moved to phase 2, so this runs once, as the circle finishes
        // opening.
        if (w.phase == 2) {
            PlaySe(68);
            d.target->pose = 2;
        }
        return 1;
    case 2: {
        const int f = w.frame;
        // The notes rise for 150 calls; the user's pose is reset on leaving.
        if (f >= 150) {
            d.user->pose = 0;
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        SeOncePerCall se;
        for (int s = 0; s < 12; ++s) {
            const int r = s / 4, c = s % 4;
            // Rows 0 and 2 sound 83 to 86 across their columns, and row 1 sounds 87 down to 84.
            RiseNote(s, f, r % 2 == 0 ? 83 + c : 87 - c, se);
        }
        // All twelve notes rise before any contact is checked, so each note has moved for the
        // frame before HitOnce sees it.
        for (int s = 0; s < 12; ++s) {
            HitOnce(s, &w.work_c[s], d, se);
            HideAboveScreen(s);
        }
        ++w.frame;
        return 1;
    }
    case 3:
        StepCircleClose(side, 4.0f * st, 0);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// The lying circle behind the target, also used by 762 and 770.
void SkillFx760DrawBack(int) { FxCircleAlone(CircleShape::kLying, {kSheetMgc6, 14}, false); }
void SkillFx760DrawFront(int) { FxNoteSlotsDraw(12, -1); }

// ---- 761: swinging stars; the target hops twice ----

int SkillFx761Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float st = d.st();
    switch (w.phase) {
    case 0:
        for (int i = 0; i < 3; ++i) {
            // Three stars at -96, 0 and +96 along dir, 96 px above the target; the middle one is
            // 16 px higher.
            w.pos[i] = {d.T().x + d.dir * (96.0f * i - 96.0f), d.T().y - 96.0f - (i == 1 ? 16.0f : 0.0f)};
            w.angle[i] = w.alpha[i] = w.work_b[i] = 0.0f;
            w.scale[i] = 4.0f;
            // The middle star swings the opposite way to the outer two.
            w.work_c[i] = i == 1 ? -8.0f : 8.0f;
        }
        // The hop starts at -4 st and gains st a call. With st 1, slide_y runs -4, -7, -9, -10,
        // -10, -9, -7, -4, 0, landing on the ninth call with a peak of -10.
        w.vel[kHop].y = -4.0f * st;
        w.work_b[kHop] = 0.0f;
        w.alpha[kSlotTint] = 0.0f;
        PlaySe(15);
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        if (w.frame == 30) {
            w.frame = 0;
            w.phase = 2;
            return 1;
        }
        SwingNotes(3);
        // Plus 8.5 a call reaches 255 in the 30 calls of phase 1; the tint reaches its cap of 102
        // after 16 calls.
        for (int i = 0; i < 3; ++i) w.alpha[i] = std::min(w.alpha[i] + 8.5f, 255.0f);
        w.alpha[kSlotTint] = std::min(w.alpha[kSlotTint] + 6.375f, 102.0f);
        ++w.frame;
        return 1;
    case 2: {
        const int f = w.frame;
        if (f < 60) {
            SwingNotes(3);
            ++w.frame;
            return 1;
        }
        // Frames 60-89 fade the stars, 8.5 a call over 30 calls, from 255 to 0.
        if (f < 90) {
            for (int i = 0; i < 3; ++i) FadeToZero(&w.alpha[i], 8.5f);
            ++w.frame;
            return 1;
        }
        if (f == 90) {
            PlaySe(28);
            // Frame 91 keeps this sound to one call; the frame stays at 91 for the rest of the
            // hop.
            w.frame = 91;
        }
        d.target->slide_y += w.vel[kHop].y;
        w.vel[kHop].y += st;
        if (d.target->slide_y >= 0.0f) {
            // Only the first landing sounds, so the hop makes two sounds in all.
            if (w.work_b[kHop] == 0.0f) PlaySe(28);
            d.target->slide_y = 0.0f;
            w.vel[kHop].y = -4.0f * st;
            w.work_b[kHop] += 1.0f;
            // Two landings end the stage.
            if (w.work_b[kHop] >= 2.0f) {
                w.frame = 0;
                w.phase = 3;
            }
        }
        return 1;
    }
    case 3:
        // The tint falls 6.375 a call, so 102 is gone in 16 calls.
        StepFadeToEnd(&w.alpha[kSlotTint], 6.375f, side);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// ---- 762: three notes rise; the target pulses ----

int SkillFx762Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float st = d.st();
    switch (w.phase) {
    case 0:
        for (int i = 0; i < 3; ++i) {
            // Three notes at -24, 0 and +24 st around the target.
            w.pos[i] = {d.T().x + d.dir * st * (24.0f * i - 24.0f), kGroundY};
            w.vel[i] = {0.0f, -8.0f};
            w.work_b[i] = static_cast<float>(6 * i);
            w.work_d[i] = RandomNoteSheet();
            w.work_f[i] = RandomNoteCell();
            w.angle[i] = w.alpha[i] = 0.0f;
            w.scale[i] = 4.0f;
        }
        // Step 0.2 over 12 steps per half pulse, from the target's saved scales.
        w.scale[kPulse] = 0.2f;
        w.work_b[kPulse] = 12.0f;
        w.work_c[kPulse] = d.target->scale_x;
        w.work_d[kPulse] = d.target->scale_y;
        w.work_f[kPulse] = 0.0f;
        PlaceClosedCircle({d.T().x, kGroundY});
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        StepCircleOpen(side, 16, 4.0f * st, 48.0f * st);
        return 1;
    case 2: {
        const int f = w.frame;
        w.work_c[kSlotCircle] += 1.0f;
        // The notes rise for 120 calls, then the pulse starts.
        if (f < 120) {
            SeOncePerCall se;
            for (int i = 0; i < 3; ++i) {
                RiseNote(i, f, 83 + i, se);
                HideAboveScreen(i);
            }
            ++w.frame;
            return 1;
        }
        if (f == 120) {
            PlaySe(29);
            // Frame 121 keeps sound 29 to one call.
            w.frame = 121;
        }
        d.target->pose = 1;
        // After 48 steps the saved scales are restored exactly, discarding any rounding left by
        // the steps.
        if (w.work_f[kPulse] >= 4.0f * w.work_b[kPulse]) {
            d.target->scale_x = w.work_c[kPulse];
            d.target->scale_y = w.work_d[kPulse];
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        StepPulse(d.target);
        return 1;
    }
    case 3:
        d.target->pose = 0;
        StepCircleClose(side, 4.0f * st, 0);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx762DrawFront(int) { FxNoteSlotsDraw(3, -1); }

// ---- 763: a note rain over the whole screen ----

int SkillFx763Update(int side) {
    SkillGrWork& w = skill_gr_work;
    switch (w.phase) {
    case 0:
        StartRain(false);
        return 1;
    case 1:
        if (w.frame++ == 0) EffectDolls(side).user->pose = 1;
        // Plus 4 a call reaches 64 in 16 calls.
        w.alpha[kSlotTint] += 4.0f;
        if (w.alpha[kSlotTint] >= 64.0f) {
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2: {
        const int f = w.frame;
        if (f >= 180) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        // Sounds at frames 0, 30, 60, 90 and 120 play 83 to 87.
        if (f % 30 == 0 && f <= 120) PlaySe(83 + f / 30);
        for (int i = 0; i < 8; ++i) {
            // Alpha is set on every call, so the notes stay shown for all 180 calls.
            w.alpha[i] = 255.0f;
            FallNote(i);
        }
        ++w.frame;
        return 1;
    }
    case 3:
        StepTintClose(side, 4.0f);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// StartRain(false) leaves work_f unset, so cell 2 is used for all eight notes.
void SkillFx763DrawFront(int) { FxNoteSlotsDraw(8, 2); }

// ---- 764: two sound waves from the user and a sweat drop on the target ----

int SkillFx764Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        StartSoundWaves(d);
        // The drop sits 24 st behind the target against dir and 24 st above its centre.
        w.pos[kDrop] = {d.T().x - d.dir * d.st() * 24.0f, d.T().y - 24.0f * d.st()};
        w.scale[kDrop] = 4.0f;
        w.angle[kDrop] = w.alpha[kDrop] = 0.0f;
        // work_b and work_c feed StepCellTick, with work_c as the drawn cell; work_d counts
        // passes.
        w.work_b[kDrop] = w.work_c[kDrop] = w.work_d[kDrop] = 0.0f;
        PlaySe(71);
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        // 60 calls cover two 30-call wave cycles; the sound at call 30 marks the second.
        if (w.frame >= 60) {
            w.frame = 0;
            w.alpha[kDrop] = 255.0f;
            w.phase = 2;
            return 1;
        }
        StepSoundWaves(2);
        if (w.frame == 30) PlaySe(71);
        ++w.frame;
        return 1;
    case 2:
        // Each true from StepCellTick counts one pass, and the third pass hides the drop.
        if (StepCellTick(&w.work_b[kDrop], &w.work_c[kDrop], 8, 3, true)) {
            w.work_d[kDrop] += 1.0f;
            if (w.work_d[kDrop] >= 3.0f) {
                w.alpha[kDrop] = 0.0f;
                w.frame = 0;
                w.phase = 3;
            }
        }
        return 1;
    case 3:
        // Phase 3 only resets the user's pose, taking one call.
        w.phase = 4;
        d.user->pose = 0;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx764DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawSoundWaves(side, 2, true);
    const int cell = static_cast<int>(w.work_c[kDrop]);
    // The range check keeps the index inside ase_handles' three entries.
    if (w.alpha[kDrop] > 0.0f && cell >= 0 && cell < 3)
        DrawSlotRotatedFloatTest(kDrop, ase_handles[cell], 17, w.angle[kDrop], side == 1 ? 1 : 0);
    EndEffectDraw();
}

void SkillFx764Load() {
    QueueOwnImage(noise_handle, "noise.png", {0, 0, 0, 0, 0});
    // ase.png is queued into the three handles that the drop's cells index.
    QueueOwnImage(ase_handles, "ase.png", {3, 3, 1, 27, 27});
}
void SkillFx764Unload() {
    // Both image sets are released together on unload.
    DeleteOwnImage(noise_handle);
    DeleteOwnImage(ase_handles);
}

// ---- 765: a note rain under a full-screen tint ----

int SkillFx765Update(int side) {
    SkillGrWork& w = skill_gr_work;
    switch (w.phase) {
    case 0:
        StartRain(true);
        return 1;
    case 1:
        if (w.frame++ == 0) EffectDolls(side).user->pose = 1;
        // 15.9375 * 16 = 255, so the tint is full after 16 calls and sound 148 plays then.
        w.alpha[kSlotTint] += 15.9375f;
        if (w.alpha[kSlotTint] >= 255.0f) {
            PlaySe(148);
            w.alpha[kSlotTint] = 255.0f;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2: {
        const int f = w.frame;
        if (f >= 150) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        for (int i = 0; i < 8; ++i) {
            // Notes show on frame 0 and are hidden once past 720 px.
            if (f == 0) w.alpha[i] = 255.0f;
            FallNote(i);
            if (w.pos[i].y > 720.0f) w.alpha[i] = 0.0f;
        }
        ++w.frame;
        return 1;
    }
    case 3:
        // The tint closes at the rate it opened, over 16 calls.
        StepTintClose(side, 15.9375f);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// 765 stores its own cells, so each note uses its work_f.
void SkillFx765DrawFront(int) { FxNoteSlotsDraw(8, -1); }

// ---- 766: four notes circle above the user ----

int SkillFx766Update(int side) { return NoteRingUpdate(side, true, nullptr); }

void SkillFx766DrawFront(int) {
    DrawRingNotes();
    EndEffectDraw();
}

namespace {
// One row per skill: id, update, back layer, front layer, load and unload. 762 reuses 760's back
// layer, and only 764 loads images.
const SkillGrRow kRows[] = {
    {757, SkillFx757Update, nullptr, SkillFx757DrawFront, nullptr, nullptr},
    {758, SkillFx758Update, nullptr, SkillFx758DrawFront, nullptr, nullptr},
    {759, SkillFx759Update, FxScreenTintDrawBack47, SkillFx759DrawFront, nullptr, nullptr},
    {760, SkillFx760Update, SkillFx760DrawBack, SkillFx760DrawFront, nullptr, nullptr},
    {761, SkillFx761Update, FxScreenTintDrawBack318, FxSpriteListDrawFront761, nullptr, nullptr},
    {762, SkillFx762Update, SkillFx760DrawBack, SkillFx762DrawFront, nullptr, nullptr},
    {763, SkillFx763Update, nullptr, SkillFx763DrawFront, nullptr, nullptr},
    {764, SkillFx764Update, nullptr, SkillFx764DrawFront, SkillFx764Load, SkillFx764Unload},
    {765, SkillFx765Update, FxScreenTintDrawBack47, SkillFx765DrawFront, nullptr, nullptr},
    {766, SkillFx766Update, nullptr, SkillFx766DrawFront, nullptr, nullptr},
};
}  // namespace

// Returns the ten rows for skills 757-766.
std::span<const SkillGrRow> SoundEffects757To766() { return kRows; }

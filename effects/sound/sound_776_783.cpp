// The sound skills 776-783 (see sound_776_783.h): their updates, 777's own picture and their layers.
#include "effects/sound/sound_776_783.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_card_volley.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_placing.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/dark/dark_501_508.h"
#include "effects/sound/sound_757_766.h"
#include "effects/sound/sound_767_775.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

// This is the ground line: 778's notes bounce on it, and 783's notes start their rise from it.
constexpr float kGroundY = 490.0f;
// Slot 50 holds 776's single angry mark.
constexpr int kMark = 50;

// SkillFx777Load fills this handle and SkillFx777DrawBack reads it.
int shiromomo_handle[1] = {0};

// This is a random note sheet pick, stored in work_d.
float RandomNoteSheet() { return static_cast<float>(KitRandom(2) + 1); }
// This is a random note cell pick, stored in work_f.
float RandomNoteCell() { return static_cast<float>(KitRandom(14) + 1); }

// A note's rock from its x: sin(-x/64) pi/8.
float RockByX(float x) { return static_cast<float>(std::sin(-x / 64.0) * kPi / 8.0); }

// ---- 777, 779, 780: notes flying in waves toward the target ----

// A waving note k aimed from `from` at the target: 8 px a call along the aim from its launch count.
void StartWavingNote(int k, Vec2 from, float launch, const EffectDolls& d) {
    // aux is the note's moving base point and pos the drawn point. The aim angle at the target is
    // kept in work_a and turned into a velocity of 8 px a call.
    SkillGrWork& w = skill_gr_work;
    const float a = AimFrom(from, d.T());
    w.pos[k] = w.aux[k] = from;
    w.work_a[k] = a;
    w.vel[k] = {static_cast<float>(8.0 * std::cos(a)), static_cast<float>(8.0 * std::sin(a))};
    w.angle[k] = w.alpha[k] = 0.0f;
    w.scale[k] = 4.0f;
    w.work_b[k] = launch;
    w.work_c[k] = 0.0f;
    w.work_d[k] = RandomNoteSheet();
    w.work_f[k] = RandomNoteCell();
}

// One call of waving note k at count n: from its launch count its base point moves on and the note
// swings 32 px about it; it shows (SE 83 + k) on the launch count; its rock follows its x.
void StepWavingNote(int k, int n, float dir, SeOncePerCall& se) {
    SkillGrWork& w = skill_gr_work;
    // Before its launch count a note stays hidden at its start. Its rock is still set each call
    // from its x.
    const int launch = static_cast<int>(w.work_b[k]);
    if (n >= launch) {
        w.aux[k].x += w.vel[k].x;
        w.aux[k].y += w.vel[k].y;
        // The base moves 8 px a call, and the drawn point swings 32 sin(0.125 t dir) px about it.
        // One swing takes about 50 calls, and dir flips which way it swings first.
        w.pos[k] = {w.aux[k].x, static_cast<float>(w.aux[k].y + 32.0 * std::sin(0.125 * (n - launch) * dir))};
        if (n == launch) {
            w.alpha[k] = 255.0f;
            se.Play(83 + k);
        }
    }
    w.angle[k] = RockByX(w.pos[k].x);
}

// 779 and 780: three waving notes that may hit the target and fly on.
struct WaveTrio {
    float start_dy[3];  // start points P + (0, dy), in units of size when `sized`
    bool sized;
    int launch_step;     // launch counts step k + 1
    bool start_runs_phase1;
    int hidden_slots;    // slots hidden when the circle has closed
};
// 779: starts at +32, -32 and +32 px unscaled, launches at counts 1, 5 and 9, lets phase 1 wait
// for the next call, and hides 5 slots when the circle closes.
constexpr WaveTrio k779 = {{32, -32, 32}, false, 4, false, 5};
// 780: starts at -16, 0 and +16 su, launches at 1, 10 and 19, runs phase 1 on the set-up call, and
// hides 3 slots.
constexpr WaveTrio k780 = {{-16, 0, 16}, true, 9, true, 3};

int WaveTrioUpdate(int side, const WaveTrio& p) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    if (w.phase == 0) {
        const Vec2 at = PlaceFrontCircle(d);
        for (int k = 0; k < 3; ++k) {
            const float dy = p.start_dy[k] * (p.sized ? su : 1.0f);
            StartWavingNote(k, {at.x, at.y + dy}, static_cast<float>(p.launch_step * k + 1), d);
        }
        w.frame = 0;
        w.phase = 1;
        // Only when start_runs_phase1 does the set-up call fall through into phase 1's first step.
        if (!p.start_runs_phase1) return 1;
    }
    switch (w.phase) {
    case 1:
        StepCircleOpen(side, 16, 3.0f * su, 32.0f * su);
        return 1;
    case 2: {
        // n runs from 1 to 119 while the notes fly. The circle's work_c counts on alongside them.
        const int n = ++w.frame;
        if (n < 120) {
            w.work_c[kSlotCircle] += 1.0f;
            SeOncePerCall se;
            for (int k = 0; k < 3; ++k) {
                StepWavingNote(k, n, d.dir, se);
                // work_c is each note's hit flag, handed to HitOnce together with the shared SE
                // guard.
                HitOnce(k, &w.work_c[k], d, se);
            }
            return 1;
        }
        w.phase = 3;
        // 779 resets frame and starts closing on the next call. 780 keeps the frame and closes at
        // once through the fallthrough.
        if (!p.start_runs_phase1) {
            w.frame = 0;
            return 1;
        }
        [[fallthrough]];
    }
    case 3:
        StepCircleClose(side, 3.0f * su, p.hidden_slots);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// ---- 778: notes bouncing between the ground, the target and the user ----

// One call of bouncing note i at count n; true while its trailing point is still on the screen.
// A launch and a landing on the user share one sound a call, as do the two hits on the target.
bool StepBouncingNote(int i, int n, const EffectDolls& d, bool* note_heard, bool* hit_heard) {
    SkillGrWork& w = skill_gr_work;
    // note_heard and hit_heard belong to the caller and are shared by all four notes, so each call
    // plays at most one note SE and one SE 68.
    const auto play_note = [note_heard](int id) {
        if (*note_heard) return;
        PlaySe(id);
        *note_heard = true;
    };
    const auto play_hit = [hit_heard] {
        if (*hit_heard) return;
        PlaySe(68);
        *hit_heard = true;
    };
    const int launch = static_cast<int>(w.work_b[i]);
    // From its launch count the note shows with SE 86 - i. It then moves by StepSlot, gains 1 of
    // downward speed a call and rocks by its x.
    if (n >= launch) {
        if (n == launch) {
            w.alpha[i] = 255.0f;
            play_note(86 - i);
        }
        StepSlot(i);
        w.vel[i].y += 1.0f;
        w.angle[i] = RockByX(w.pos[i].x);
    }
    float& stage = w.work_c[i];
    // Below the ground the note is pinned to y 490 and thrown up again. Before its first hit its x
    // speed is re-aimed to cover the distance to the target in 28 calls, and the y speed is aimed
    // 28 calls at the target's height with an extra upward kick of 14.
    if (w.pos[i].y > kGroundY) {
        w.pos[i].y = kGroundY;
        if (stage == 0.0f) w.vel[i].x = (d.T().x - w.pos[i].x) / 28.0f;
        w.vel[i].y = (d.T().y - kGroundY) / 28.0f - 14.0f;
    }
    const auto near = [&w, i](const BattleDoll& doll) { return IsNearDoll(doll, w.pos[i].x, w.pos[i].y, 0.0); };
    // The stages run in order. At 0, meeting the target reverses the note and plays the hit. At 1,
    // meeting the user reverses it again and plays note SE 83 + i. At 2, a second target hit plays
    // the hit without reversing, so the note flies on. Stage 3 takes no further contact.
    if (stage == 0.0f && near(*d.target)) {
        stage = 1.0f;
        w.vel[i] = {-w.vel[i].x, -w.vel[i].y};
        play_hit();
        d.target->pose = 2;
    } else if (stage == 1.0f && near(*d.user)) {
        stage = 2.0f;
        w.vel[i] = {-w.vel[i].x, -w.vel[i].y};
        play_note(83 + i);
        d.target->pose = 2;
    } else if (stage == 2.0f && near(*d.target)) {
        stage = 3.0f;
        play_hit();
        d.target->pose = 2;
    }
    // The value passed to IsTrailingPointOffScreen is 4.
    return !IsTrailingPointOffScreen(i, 4);
}

// ---- 783: three notes rise before the user and swing ----

constexpr int kRisers = 3;

}  // namespace

// ---- 776: an angry mark over the user and sound waves ----

int SkillFx776Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        StartSoundWaves(d);
        const float su = d.su();
        // The mark sits 8 su behind the user's facing and 24 su above it, turned 45 degrees.
        w.pos[kMark] = {d.U().x - 8.0f * su * d.dir, d.U().y - 24.0f * su};
        w.scale[kMark] = su;
        w.angle[kMark] = static_cast<float>(kPi / 4);
        w.alpha[kMark] = 0.0f;
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        // The mark fades in over 16 calls (16 x 15.9375 = 255). On the call it reaches full, SE 71
        // plays and the target flinches.
        w.alpha[kMark] += 15.9375f;
        if (w.alpha[kMark] >= 255.0f) {
            PlaySe(71);
            d.target->pose = 2;
            w.alpha[kMark] = 255.0f;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2:
        if (w.frame >= 60) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        StepSoundWaves(2);
        // The waves run 60 calls, with a second SE 71 halfway through.
        if (w.frame == 30) PlaySe(71);
        ++w.frame;
        return 1;
    case 3:
        // Phase 3 only fades the mark, so moving to phase 4 is left to StepFadeToEnd.
        StepFadeToEnd(&w.alpha[kMark], 15.9375f, side);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx776DrawFront(int side) {
    BeginEffectDraw();
    // The mark draws from ikari.png, which 776's row loads through SkillFx773Load.
    DrawAngryMark(kMark);
    DrawSoundWaves(side, 2, true);
    EndEffectDraw();
}

// ---- 777: five notes fly in waves toward the target, under a picture ----

int SkillFx777Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    switch (w.phase) {
    case 0: {
        const Vec2 at = PlaceFrontCircle(d);
        // All five notes start at the front circle's point and launch at counts 1, 11, 21, 31 and
        // 41.
        for (int k = 0; k < 5; ++k) StartWavingNote(k, at, static_cast<float>(10 * k + 1), d);
        // The tint slot holds the picture overlay's state at (480, 278) and scale 4. Its alpha
        // rises in phase 1 and fades in phase 3.
        w.pos[kSlotTint] = {480.0f, 278.0f};
        w.scale[kSlotTint] = 4.0f;
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        StepCircleOpen(side, 16, 3.0f * su, 32.0f * su);
        // The overlay alpha rises 8 a call and is capped at 128, reached after 16 calls, while the
        // circle opens.
        w.alpha[kSlotTint] = std::min(w.alpha[kSlotTint] + 8.0f, 128.0f);
        return 1;
    case 2: {
        const int n = ++w.frame;
        // The notes fly for 149 calls, with n from 1 to 149.
        if (n >= 150) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        SeOncePerCall se;
        for (int k = 0; k < 5; ++k) StepWavingNote(k, n, d.dir, se);
        return 1;
    }
    case 3:
        w.work_c[kSlotCircle] += 1.0f;
        FadeToZero(&w.scale[kSlotCircle], 3.0f * su);
        // While the circle shrinks 3 su a call, the overlay fades. Once StepFadeToEnd reports
        // done, the five note alphas are zeroed. The user's pose is reset on each call of this
        // phase.
        if (StepFadeToEnd(&w.alpha[kSlotTint], 8.0f, side)) std::fill(w.alpha, w.alpha + 5, 0.0f);
        d.user->pose = 0;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// The picture comes from shiromomo.png, loaded by this row's load hook.
void SkillFx777DrawBack(int side) { FxBackdropPictureDraw(side, {0, 0, shiromomo_handle, 1}); }
void SkillFx777DrawFront(int) { FxNoteVolleyDraw({kSheetMgc6, 14}); }
void SkillFx777Load() { QueueOwnImage(shiromomo_handle, "shiromomo.png", {0, 0, 0, 0, 0}); }
void SkillFx777Unload() { DeleteOwnImage(shiromomo_handle); }

// ---- 778: notes bouncing between the ground, the target and the user ----

int SkillFx778Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    if (w.phase == 0) {
        const Vec2 at = PlaceFrontCircle(d);
        for (int i = 0; i < 4; ++i) {
            w.pos[i] = w.aux[i] = at;
            // Each note starts at the front circle with half the x distance to the target spread
            // over 28 calls, and a y speed aimed 28 calls at the ground line with an extra upward
            // kick of 14.
            w.vel[i] = {(d.T().x - at.x) * 0.5f / 28.0f, (kGroundY - at.y) / 28.0f - 14.0f};
            w.scale[i] = 4.0f;
            w.alpha[i] = 0.0f;
            // The notes launch at counts 1, 9, 17 and 25. work_d and work_f are random cell and
            // sheet picks.
            w.work_b[i] = static_cast<float>(8 * i + 1);
            w.work_c[i] = 0.0f;
            w.work_d[i] = RandomNoteCell();
            w.work_f[i] = static_cast<float>(KitRandom(1) + 1);
        }
        w.frame = 0;
        w.phase = 1;  // the set-up call also makes phase 1's first call
    }
    switch (w.phase) {
    case 1:
        StepCircleOpen(side, 16, 3.0f * su, 32.0f * su);
        return 1;
    case 2: {
        const int n = ++w.frame;
        // The bounce phase lasts at most 279 calls, with n from 1 to 279.
        if (n < 280) {
            w.work_c[kSlotCircle] += 1.0f;
            bool note_heard = false, hit_heard = false;
            bool present = false;
            for (int i = 0; i < 4; ++i)
                present = StepBouncingNote(i, n, d, &note_heard, &hit_heard) || present;
            // Once every note's trailing point has left the screen, frame jumps to 1024, so the
            // next call's n passes 280 and the circle starts closing.
            if (!present) w.frame = 1024;
            return 1;
        }
        // When the count runs out, phase 3 starts on the same call through the fallthrough.
        w.phase = 3;
        [[fallthrough]];
    }
    case 3:
        // The circle closes at 3 su a call and 3 slots are hidden.
        StepCircleClose(side, 3.0f * su, 3);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx778DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // The standing circle is drawn first, so the notes lie over it.
    DrawCircleStep(CircleShape::kStanding, {kSheetMgc5, 10}, false);
    for (int i = 0; i < 4; ++i) {
        // Hidden and unlaunched notes (alpha not above zero) are skipped.
        if (!(w.alpha[i] > 0.0f)) continue;
        KitSetBlendMode(18, TruncOpacity(w.alpha[i]));
        // Each note is drawn about pivot (9, 17) with blend 18 at its own truncated alpha. The
        // cell comes from work_f, and the sheet index from work_d minus 1.
        KitDrawImagePivotF(w.pos[i].x, w.pos[i].y, 9.0f, 17.0f, w.scale[i], w.angle[i],
                           SoundNoteCell(w.work_f[i], w.work_d[i] - 1.0f), 1, 0);
    }
    EndEffectDraw();
}

// ---- 779 and 780 ----

int SkillFx779Update(int side) { return WaveTrioUpdate(side, k779); }
// 779 draws its notes from cell 14 of the mgc6 sheet, and 780 from cell 5.
void SkillFx779DrawFront(int) { FxNoteVolleyDraw({kSheetMgc6, 14}); }
int SkillFx780Update(int side) { return WaveTrioUpdate(side, k780); }
void SkillFx780DrawFront(int) { FxNoteVolleyDraw({kSheetMgc6, 5}); }

// ---- 781: three fans of three fast notes ----

namespace {

// One sound per fan: notes 0-2 play 83, notes 3-5 play 84, and notes 6-8 play 85.
int FanSe(int i) { return 83 + i / 3; }

void Start781(const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    const Vec2 at = PlaceFrontCircle(d);
    const float aim = AimFrom(at, d.T());
    for (int i = 0; i < 9; ++i) {
        // Within each fan the three notes leave at -pi/20, 0 and +pi/20 (9 degrees) around the aim
        // at the target, mirrored by dir.
        const float a = static_cast<float>(aim + d.dir * ((i % 3) * kPi / 20 - kPi / 20));
        w.pos[i] = at;
        // The notes travel 32 px a call along their angle.
        w.vel[i] = {static_cast<float>(32.0 * std::cos(a)), static_cast<float>(32.0 * std::sin(a))};
        // When dir is negative the drawn angle is the travel angle turned half a turn.
        w.angle[i] = d.dir < 0 ? static_cast<float>(a - kPi) : a;
        w.scale[i] = 4.0f;
        w.alpha[i] = 0.0f;
        // The three fans launch at counts 0, 8 and 16.
        w.work_b[i] = static_cast<float>(8 * (i / 3));
        w.work_c[i] = 0.0f;
        w.work_d[i] = RandomNoteSheet();
        w.work_f[i] = RandomNoteCell();
    }
}

}  // namespace

int SkillFx781Update(int side) {
    // Start781 and FanSe are the start and sound hooks that NoteShotsUpdate gets for the nine
    // notes.
    static constexpr NoteShots k781 = {Start781, 9, true, FanSe, 60};
    return NoteShotsUpdate(side, k781);
}

void SkillFx781DrawFront(int) { FxNoteVolleyDraw({kSheetMgc6, 14}); }

// ---- 783: three notes rise from the ground in front of the user and swing ----

int SkillFx783Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        for (int i = 0; i < kRisers; ++i) {
            // The risers sit at x offsets of -96, 0 and +96 px times dir and start on the ground
            // line. Their resting places are 96 px above the user, with the middle one 16 px
            // higher.
            const float dx = d.dir * (96.0f * i - 96.0f);
            w.pos[i] = {d.U().x + dx, kGroundY};
            w.aux[i] = {d.U().x + dx, d.U().y - 96.0f - (i == 1 ? 16.0f : 0.0f)};
            // The rise speed covers the distance from ground to rest in 30 calls.
            w.vel[i] = {0.0f, (w.aux[i].y - w.pos[i].y) / 30.0f};
            w.angle[i] = w.alpha[i] = w.work_b[i] = 0.0f;
            w.scale[i] = 4.0f;
            w.work_c[i] = i == 1 ? -8.0f : 8.0f;
            w.work_d[i] = RandomNoteSheet();
            w.work_f[i] = RandomNoteCell();
        }
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1: {
        const int f = w.frame;
        if (f == 60) {
            // At call 60 every note is set exactly on its resting place before the swing phase
            // begins.
            for (int i = 0; i < kRisers; ++i) w.pos[i].y = w.aux[i].y;
            w.frame = 0;
            w.phase = 2;
            return 1;
        }
        for (int i = 0; i < kRisers; ++i) {
            // In calls 0-29 each note builds its swing offset by its step and fades in to 255 (30
            // x 8.5). In calls 30-59 it rises, and the user takes pose 1 at call 30.
            if (f < 30) {
                w.work_b[i] += w.work_c[i];
                w.alpha[i] = std::min(w.alpha[i] + 8.5f, 255.0f);
                continue;
            }
            w.pos[i].y += w.vel[i].y;
            // The last rise lands on the resting place itself, free of the steps' rounding.
            if (f == 59) w.pos[i].y = w.aux[i].y;
        }
        if (f == 30) d.user->pose = 1;
        ++w.frame;
        return 1;
    }
    case 2: {
        const int f = w.frame;
        // SE 83, 84 and 85 play at calls 0, 20 and 40. The notes swing for 61 calls, with the 60th
        // both swinging and ending the phase.
        if (f % 20 == 0 && f < 60) PlaySe(83 + f / 20);
        SwingNotes(kRisers);
        if (f == 60) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        ++w.frame;
        return 1;
    }
    case 3:
        // The fade-out lasts 30 calls at 8.5 a call. At the end the tint slot's alpha is also
        // zeroed and the user is released.
        if (w.frame == 30) {
            w.alpha[kSlotTint] = 0.0f;
            d.user->pose = 0;
            w.phase = 4;
            return 1;
        }
        for (int i = 0; i < kRisers; ++i) FadeToZero(&w.alpha[i], 8.5f);
        ++w.frame;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

namespace {
// 776 borrows 773's load and has no unload. 782 runs 741's card volley with a sprite-list front
// draw, and 783 reuses 762's front draw.
const SkillGrRow kRows[] = {
    {776, SkillFx776Update, nullptr, SkillFx776DrawFront, SkillFx773Load, nullptr},
    {777, SkillFx777Update, SkillFx777DrawBack, SkillFx777DrawFront, SkillFx777Load, SkillFx777Unload},
    {778, SkillFx778Update, nullptr, SkillFx778DrawFront, nullptr, nullptr},
    {779, SkillFx779Update, nullptr, SkillFx779DrawFront, nullptr, nullptr},
    {780, SkillFx780Update, nullptr, SkillFx780DrawFront, nullptr, nullptr},
    {781, SkillFx781Update, nullptr, SkillFx781DrawFront, nullptr, nullptr},
    {782, FxCardVolleyUpdate741, nullptr, FxSpriteListDrawFront782, nullptr, nullptr},
    {783, SkillFx783Update, nullptr, SkillFx762DrawFront, nullptr, nullptr},
};
}  // namespace

// The table is returned as a span over static storage for the effect registry.
std::span<const SkillGrRow> SoundEffects776To783() { return kRows; }

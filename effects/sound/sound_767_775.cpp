// The sound skills 767-775 (see sound_767_775.h): their updates, 773's own image and their layers.
#include "effects/sound/sound_767_775.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_placing.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/sound/sound_757_766.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

// Slots 50, 51 and 52 hold the three expanding circles used by 767, 769, 772 and 775. Each slot
// keeps its own position, scale, alpha and start count in work_b.
constexpr int kFirstCircle = 50;
constexpr int kCircles = 3;
// Slot 10 holds 768's hop state: vel is the user's slide per call, and work_b counts the landings
// so far.
constexpr int kHop = 10;
// Slot 100 holds the squash settings of 771 and 773. scale is the total squash, and work_b is the
// number of calls in each half, so each call moves the user's scale by 0.2 / 30.
constexpr int kSquash = 100;
// 773's two angry marks use slots 50 and 51. These are the same indices as the circles, and 773
// starts no circles.
constexpr int kFirstMark = 50;

// SkillFx773Load fills these handles and SkillFx773Unload frees them. DrawAngryMark reads element
// 0, so 773's or 776's load must run before any angry mark is drawn.
int ikari_handles[2] = {0, 0};

// ---- the expanding circles of 767, 769, 772 and 775 (slots 50-52) ----

void StartCircles(Vec2 at, float first_start) {
    // Every circle starts at `at`, hidden and at scale zero. The start counts are first_start, +10
    // and +20: 767 passes 30, giving 30, 40 and 50; 772 and 775 pass 0, giving 0, 10 and 20.
    SkillGrWork& w = skill_gr_work;
    for (int k = 0; k < kCircles; ++k) {
        const int s = kFirstCircle + k;
        w.pos[s] = at;
        w.alpha[s] = w.scale[s] = 0.0f;
        w.work_b[s] = first_start + 10.0f * k;
    }
}

// One call of the circles at count `now`: a circle shows on its start count (with `launch_se` when
// positive), grows by full / 30 while it shows and fades by 12 a call once half its full size.
void StepCircles(int now, float full, int launch_se) {
    SkillGrWork& w = skill_gr_work;
    for (int k = 0; k < kCircles; ++k) {
        const int s = kFirstCircle + k;
        // The float start count is truncated and must equal `now` exactly, so a circle appears
        // only if the caller's count passes through that value.
        if (now == static_cast<int>(w.work_b[s])) {
            if (launch_se > 0) PlaySe(launch_se);
            w.alpha[s] = 255.0f;
        }
        // A circle at alpha zero or below neither grows nor fades. Once it has faded out it stays
        // hidden unless its start count comes round again.
        if (!(w.alpha[s] > 0.0f)) continue;
        // Worked example with full = 30: the scale grows 1 a call and reaches 15 on the 15th call,
        // when fading starts. Alpha then drops 255, 243, and so on, and falls below zero after 22
        // fading calls, so each circle lasts about 36 calls.
        w.scale[s] += full / 30.0f;
        if (w.scale[s] >= full / 2.0f) w.alpha[s] -= 12.0f;
    }
}

// Only the three circle alphas are cleared. Positions, scales and start counts stay, so a later
// StepCircles call on a start count would show a circle again. This is also 767's hide hook.
void HideCircles() { std::fill(skill_gr_work.alpha + kFirstCircle, skill_gr_work.alpha + kFirstCircle + kCircles, 0.0f); }

// The circles are drawn from cell `cell` of the en sheet with blend 18 and no turn: 767 uses cell
// 4, while 769, 772 and 775 use cell 2.
void DrawCircles(int cell) {
    for (int k = 0; k < kCircles; ++k)
        DrawSlotRotatedFloatTest(kFirstCircle + k, SkillGrSheetCell(kSheetEn, cell), 18, 0.0f, 0);
}

// ---- 767 and 769: the note ring with three circles ----

void Start767(const EffectDolls& d) { StartCircles(d.U(), 30.0f); }
// The note ring supplies the count n. The circles grow to d.su(), and each launch plays SE 71.
void Step767(const EffectDolls& d, int n) { StepCircles(n, d.su(), 71); }

// These start, step and hide hooks are handed to NoteRingUpdate. 769's row also uses
// SkillFx767Update, so both skills get the same circles.
const NoteRingExtra k767Extra = {Start767, Step767, HideCircles};

// The circles are drawn before the ring notes, so the notes lie on top of them.
void Draw767(int cell) {
    BeginEffectDraw();
    DrawCircles(cell);
    DrawRingNotes();
    EndEffectDraw();
}

// ---- 772 and 775: a wind-up of 16 calls ----

// The first call sets the user's pose 1; the 16th the target's pose 2 with `se`, and phase 2.
void StepWindUp(const EffectDolls& d, int se) {
    SkillGrWork& w = skill_gr_work;
    // Because of the post-increment, the user's pose is set only on the call that found frame at
    // 0. On the 16th call frame reaches 16 and the check below lets the wind-up finish.
    if (w.frame++ == 0) d.user->pose = 1;
    if (w.frame < 16) return;
    d.target->pose = 2;
    PlaySe(se);
    // frame is reset here so that phase 2's counting (the circle start counts 0, 10 and 20) begins
    // at zero.
    w.frame = 0;
    w.phase = 2;
}

// ---- 774: two notes orbiting the target ----

void DrawOrbitNotes(float layer) {
    // work_b acts as each note's layer value and is compared exactly. SkillFx774DrawBack draws the
    // notes with value 1, and SkillFx774DrawFront the notes with value 0. Note i uses cell i + 1
    // of the note2 sheet.
    const SkillGrWork& w = skill_gr_work;
    for (int i = 0; i < 2; ++i)
        if (w.work_b[i] == layer)
            DrawSlotRotatedFloatTest(i, SkillGrSheetCell(kSheetNote2, i + 1), 18, w.angle[i], 0);
}

}  // namespace

void DrawAngryMark(int slot) {
    // This uses ikari.png handle 0 with blend 17 and the slot's own angle. Skill 776 draws its
    // single mark through it too.
    DrawSlotRotatedFloatTest(slot, ikari_handles[0], 17, skill_gr_work.angle[slot], 0);
}

// ---- 767 and 769 ----

int SkillFx767Update(int side) { return NoteRingUpdate(side, false, &k767Extra); }
// 767 and 769 share one update and differ only in the circle cell drawn: 4 here, 2 for 769.
void SkillFx767DrawFront(int) { Draw767(4); }
void SkillFx769DrawFront(int) { Draw767(2); }

// ---- 768: three swinging notes; the user hops four times ----

int SkillFx768Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    switch (w.phase) {
    case 0:
        for (int i = 0; i < 3; ++i) {
            // The three notes sit at x offsets of -96, 0 and +96 px from the user, times dir. They
            // are 96 px above it, and the middle one is a further 16 px higher.
            w.pos[i] = {d.U().x + d.dir * (96.0f * i - 96.0f), d.U().y - 96.0f - (i == 1 ? 16.0f : 0.0f)};
            w.angle[i] = w.alpha[i] = w.work_b[i] = 0.0f;
            w.scale[i] = 4.0f;
            // work_c is each note's swing step. The middle note's step has the opposite sign, so
            // it swings against the outer two.
            w.work_c[i] = i == 1 ? -8.0f : 8.0f;
            // This is a random pick of the note's sheet, made the same way as RandomNoteSheet in
            // 776-783.
            w.work_d[i] = static_cast<float>(KitRandom(2) + 1);
        }
        // Each hop moves 8 px sideways and starts with an upward kick of 4 su against gravity of
        // su a call. The slide height is su(-4k + k(k-1)/2) after k calls, which is zero again at
        // k = 9, so each hop lasts about 9 calls and covers 72 px.
        w.vel[kHop] = {8.0f, -4.0f * su};
        w.work_b[kHop] = w.work_c[kHop] = 0.0f;
        PlaySe(88);
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        // Phase 1 runs 30 calls. The notes fade in at 8.5 a call and reach exactly 255 on the
        // 30th.
        if (w.frame == 30) {
            PlaySe(28);
            w.frame = 0;
            w.phase = 2;
            return 1;
        }
        SwingNotes(3);
        for (int i = 0; i < 3; ++i) w.alpha[i] = std::min(w.alpha[i] + 8.5f, 255.0f);
        ++w.frame;
        return 1;
    case 2:
        SwingNotes(3);
        d.user->slide_x += w.vel[kHop].x;
        d.user->slide_y += w.vel[kHop].y;
        w.vel[kHop].y += su;
        // Landing is detected once the slide returns to ground level or below; the slide is then
        // pinned to zero and relaunched.
        if (d.user->slide_y >= 0.0f) {
            const float landings = w.work_b[kHop];  // before this one
            // The first three landings play SE 28. The fourth is silent and ends the hops.
            if (landings < 3.0f) PlaySe(28);
            d.user->slide_y = 0.0f;
            // The sideways direction flips after the 1st and 3rd landings, so the hops go +, -, -,
            // +. The four 72 px moves cancel out and the user ends where it started.
            if (landings == 0.0f || landings == 2.0f) w.vel[kHop].x = -w.vel[kHop].x;
            w.vel[kHop].y = -4.0f * su;
            w.work_b[kHop] += 1.0f;
            w.work_c[kHop] += 1.0f;
            // After the fourth landing the note fade-out phase begins, with frame reset.
            if (w.work_b[kHop] >= 4.0f) {
                w.frame = 0;
                w.phase = 3;
            }
        }
        return 1;
    case 3:
        // Phase 3 fades the notes out over 30 calls at 8.5 a call, then returns the user to pose
        // 0.
        if (w.frame == 30) {
            w.phase = 4;
            d.user->pose = 0;
            return 1;
        }
        for (int i = 0; i < 3; ++i) FadeToZero(&w.alpha[i], 8.5f);
        ++w.frame;
        return 1;
    case 4:
        // Returning 0 in phase 4 reports the effect finished. Every other phase, including any
        // unexpected value, returns 1.
        return 0;
    default:
        return 1;
    }
}

void SkillFx768DrawFront(int) { FxNoteSlotsDraw(3, 1); }

// ---- 770: three notes fall onto the target over a magic circle ----

int SkillFx770Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float st = d.st();
    switch (w.phase) {
    case 0:
        for (int i = 0; i < 3; ++i) {
            // The notes start at y 0, spread 24 st apart around the target's x and mirrored by
            // dir. They fall 8 px a call and launch at counts 0, 6 and 12.
            w.pos[i] = {d.T().x + d.dir * st * (24.0f * i - 24.0f), 0.0f};
            w.vel[i] = {0.0f, 8.0f};
            w.work_b[i] = static_cast<float>(6 * i);
            w.work_c[i] = 0.0f;
            w.work_d[i] = static_cast<float>(KitRandom(2) + 1);
            w.work_f[i] = static_cast<float>(KitRandom(14) + 1);
            w.angle[i] = w.alpha[i] = 0.0f;
            w.scale[i] = 4.0f;
        }
        // The closed magic circle is placed at the target's x on the ground line, y 490.
        PlaceClosedCircle({d.T().x, 490.0f});
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        // StepCircleOpen moves the phase on by itself. The check that follows catches the call on
        // which it reaches 2, so the target flinches as the circle finishes opening.
        StepCircleOpen(side, 16, 4.0f * st, 48.0f * st);
        if (w.phase == 2) d.target->pose = 2;
        return 1;
    case 2: {
        const int f = w.frame;
        // Phase 2 lasts 120 calls, counted from the frame left by the circle opening.
        if (f >= 120) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        // One SeOncePerCall is shared by all three notes in this call and passed to each
        // MoveFromLaunch.
        SeOncePerCall se;
        for (int i = 0; i < 3; ++i) {
            // Note i is not moved until its launch count 6i. MoveFromLaunch gets that launch count
            // and SE 83 + i.
            if (f < 6 * i) continue;
            MoveFromLaunch(i, f, 6 * i, 83 + i, se);
            // work_c flags the note's first contact with the target. From that call the note
            // shrinks by 2/15 a call, taking it from scale 4 to 0 in 30 calls.
            if (w.work_c[i] == 0.0f && IsNearDoll(*d.target, w.pos[i].x, w.pos[i].y, 0.0)) {
                w.work_c[i] = 1.0f;
                d.target->pose = 2;
            }
            if (w.work_c[i] != 0.0f) FadeToZero(&w.scale[i], 2.0f / 15.0f);
        }
        ++w.frame;
        return 1;
    }
    case 3:
        // The circle closes at 4 st a call with 0 passed as the slot count.
        StepCircleClose(side, 4.0f * st, 0);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// ---- 771: sound waves that squash the user, under a tint ----

int SkillFx771Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        StartSoundWaves(d);
        d.user->pose = 1;
        // The squash totals 0.2 over 30 calls. The user's scale at the start is saved in work_c
        // and work_d so that phase 2 can put it back.
        w.scale[kSquash] = 0.2f;
        w.work_b[kSquash] = 30.0f;
        w.work_c[kSquash] = d.user->scale_x;
        w.work_d[kSquash] = d.user->scale_y;
        w.work_e[kSquash] = 0.0f;  // the cycle counter
        w.work_f[kSquash] = 0.0f;
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        // The tint rises 4 a call and first exceeds 64 on the 17th call, at 68. It is then clamped
        // to 64, SE 71 plays and the target flinches.
        w.alpha[kSlotTint] += 4.0f;
        if (w.alpha[kSlotTint] > 64.0f) {
            PlaySe(71);
            w.alpha[kSlotTint] = 64.0f;
            d.target->pose = 2;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2: {
        const int f = w.frame;
        // At 120 calls the user's saved scale is restored exactly, whatever rounding the squash
        // steps left.
        if (f >= 120) {
            d.user->scale_x = w.work_c[kSquash];
            d.user->scale_y = w.work_d[kSquash];
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        StepSoundWaves(2);
        const float step = w.scale[kSquash] / w.work_b[kSquash];
        // Counter values 0-29 make the user narrower and taller; 30 and above make it wider and
        // shorter. Traced: calls 0-29 squeeze and calls 30-60 stretch. At call 60 the counter
        // resets without counting, so calls 61-90 squeeze again and calls 91-119 stretch.
        const float sign = w.work_e[kSquash] < 30.0f ? 1.0f : -1.0f;
        d.user->scale_x -= sign * step;
        d.user->scale_y += sign * step;
        if (f == 60) {
            w.work_e[kSquash] = 0.0f;
            // work_f makes the second cycle's SE 71 play only once.
            if (w.work_f[kSquash] == 0.0f) {
                PlaySe(71);
                w.work_f[kSquash] = 1.0f;
            }
        } else {
            w.work_e[kSquash] += 1.0f;
        }
        ++w.frame;
        return 1;
    }
    case 3:
        // Phase 3 does nothing but fade the tint 4 a call, so reaching phase 4 rests on
        // StepFadeToEnd.
        StepFadeToEnd(&w.alpha[kSlotTint], 4.0f, side);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx771DrawFront(int side) {
    BeginEffectDraw();
    // Only the waves are drawn here. The row's FxScreenTintDrawBack47 draws the tint behind.
    DrawSoundWaves(side, 2, true);
    EndEffectDraw();
}

// ---- 772: three sound waves burst from the user; three expanding circles ----

int SkillFx772Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        for (int k = 0; k < 3; ++k) {
            // The three waves point at angles 0, -pi/2 and -pi: right, up and left with y growing
            // downward. These are not mirrored by dir. Each starts 32 su from the user along its
            // angle, and work_a keeps the launch angle.
            const double a = -k * kPi / 2;
            w.work_a[k] = w.angle[k] = static_cast<float>(a);
            w.pos[k] = {static_cast<float>(d.U().x + 32.0 * d.su() * std::cos(a)),
                        static_cast<float>(d.U().y + 32.0 * d.su() * std::sin(a))};
            w.scale[k] = 0.0f;
            w.alpha[k] = 255.0f;
        }
        // The circles' start counts 0, 10 and 20 are matched against phase 2's frame, which
        // StepWindUp resets to 0.
        StartCircles(d.U(), 0.0f);
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        // SE 148 plays on the call the wind-up reaches phase 2.
        StepWindUp(d, 148);
        return 1;
    case 2:
        if (w.frame >= 60) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        StepSoundWaves(3);
        // The circles grow to d.su() and make no sound of their own here.
        StepCircles(w.frame, d.su(), 0);
        ++w.frame;
        return 1;
    case 3:
        HideCircles();
        // frame was reset to 0 on entering phase 3 and is pre-incremented, so this phase lasts 61
        // calls. It hides the circles on every call.
        if (++w.frame > 60) {
            d.user->pose = d.target->pose = 0;
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx772DrawFront(int side) {
    BeginEffectDraw();
    // The circles are drawn first, so the three waves lie over them.
    DrawCircles(2);
    DrawSoundWaves(side, 3, false);
    EndEffectDraw();
}

// ---- 773: angry marks, sound waves, a squash and a red tint ----

int SkillFx773Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        StartSoundWaves(d);
        const float z = d.su();
        for (int m = 0; m < 2; ++m) {
            const int s = kFirstMark + m;
            // The marks sit at (-8, -24) and (+16, -20) times su from the user, with x mirrored by
            // dir. Each is turned 45 degrees and starts hidden.
            w.pos[s] = {d.U().x + d.dir * z * (24.0f * m - 8.0f), d.U().y + z * (4.0f * m - 24.0f)};
            w.scale[s] = z;
            w.angle[s] = static_cast<float>(kPi / 4);
            w.alpha[s] = 0.0f;
            // work_b is each mark's blink start within a 33-count cycle (0 and 16), and work_c is
            // the running count.
            w.work_b[s] = 16.0f * m;
            w.work_c[s] = 0.0f;
        }
        d.user->pose = 1;
        w.scale[kSquash] = 0.2f;
        w.work_b[kSquash] = 30.0f;
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        // The tint rises 6.375 a call. At 16 calls it is exactly 102, which still returns, so it
        // first passes 102 on the 17th call. From then on it is re-clamped each call while the
        // marks blink for 64 counted calls.
        w.alpha[kSlotTint] += 6.375f;
        if (w.alpha[kSlotTint] <= 102.0f) return 1;
        w.alpha[kSlotTint] = 102.0f;
        if (w.frame == 64) {
            // Both marks are hidden as the waves start.
            w.alpha[kFirstMark] = w.alpha[kFirstMark + 1] = 0.0f;
            PlaySe(71);
            d.target->pose = 2;
            w.frame = 0;
            w.phase = 2;
            return 1;
        }
        for (int m = 0; m < 2; ++m) {
            const int s = kFirstMark + m;
            // A mark shows with SE 68 when the count hits its start and hides 8 counts later. The
            // count runs 0-32 and wraps, so over the 64 calls mark 0 shows at 0 and 33, and mark 1
            // at 16 and 49.
            if (w.work_c[s] == w.work_b[s]) {
                PlaySe(68);
                w.alpha[s] = 255.0f;
            }
            if (w.work_c[s] >= w.work_b[s] + 8.0f) w.alpha[s] = 0.0f;
            w.work_c[s] += 1.0f;
            if (w.work_c[s] > 32.0f) w.work_c[s] = 0.0f;
        }
        ++w.frame;
        return 1;
    case 2: {
        const int f = w.frame;
        if (f >= 60) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        StepSoundWaves(2);
        const float step = w.scale[kSquash] / w.work_b[kSquash];
        // This squash uses frame alone: 30 calls narrower and taller, then 30 back, so the user
        // returns to its start scale up to float rounding.
        const float sign = f < 30 ? 1.0f : -1.0f;
        d.user->scale_x -= sign * step;
        d.user->scale_y += sign * step;
        ++w.frame;
        return 1;
    }
    case 3:
        // The tint fades by the same 6.375 step. Moving on to phase 4 is left to StepFadeToEnd.
        StepFadeToEnd(&w.alpha[kSlotTint], 6.375f, side);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx773DrawFront(int side) {
    BeginEffectDraw();
    // The marks are drawn before the waves, so the waves lie on top. The red tint comes from the
    // row's back layer.
    DrawAngryMark(kFirstMark);
    DrawAngryMark(kFirstMark + 1);
    DrawSoundWaves(side, 2, true);
    EndEffectDraw();
}

// ikari.png is queued into both handles. 776's row uses this same load, and only 773's row has the
// matching unload.
void SkillFx773Load() { QueueOwnImage(ikari_handles, "ikari.png", {2, 2, 1, 21, 21}); }
void SkillFx773Unload() { DeleteOwnImage(ikari_handles); }

// ---- 774: two notes orbit the target, in front of and behind it ----

int SkillFx774Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float st = d.st();
    switch (w.phase) {
    case 0:
        for (int i = 0; i < 2; ++i) {
            // The two notes start on opposite sides (angles 0 and pi) of an ellipse 32 st wide and
            // 8 st tall around the target.
            w.work_a[i] = static_cast<float>(kPi * i);
            w.pos[i] = {static_cast<float>(d.T().x + 32.0 * st * std::cos(w.work_a[i])),
                        static_cast<float>(d.T().y + 8.0 * st * std::sin(w.work_a[i]))};
            // Both start at layer value 0, the front, with no rock and hidden.
            w.angle[i] = w.work_b[i] = w.alpha[i] = w.work_d[i] = 0.0f;
            w.scale[i] = 4.0f;
            // work_f is the rock step added to work_d in the second half of phase 2.
            w.work_f[i] = 8.0f;
        }
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        // Phase 1 fades the notes in over 16 calls: 16 x 15.9375 = 255. It keeps the user in pose
        // 1 on each call.
        if (w.frame == 16) {
            PlaySe(83);
            w.frame = 0;
            w.phase = 2;
            return 1;
        }
        d.user->pose = 1;
        for (int i = 0; i < 2; ++i) w.alpha[i] = std::min(w.alpha[i] + 15.9375f, 255.0f);
        ++w.frame;
        return 1;
    case 2: {
        // Because of the pre-increment, n runs from 1 to 119, and the phase ends when it reaches
        // 120.
        const int n = ++w.frame;
        if (n >= 120) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        if (n < 60) {
            for (int i = 0; i < 2; ++i)
                StepEllipseOrbit(&w.pos[i], d.T(), 32.0f * st, 8.0f * st, &w.work_a[i], &w.work_b[i], -kPi / 60);
            return 1;
        }
        if (n == 60) PlaySe(83);
        for (int i = 0; i < 2; ++i) {
            // After the orbit the notes rock in place: angle = sin(work_d / 64) x pi/8. work_d
            // grows 8 a call, so one rock takes about 50 calls and the tilt reaches pi/8 at most.
            w.angle[i] = static_cast<float>(std::sin(w.work_d[i] / 64.0) * kPi / 8.0);
            w.work_d[i] += w.work_f[i];
        }
        return 1;
    }
    case 3:
        // Phase 3 fades the notes out over 16 calls, then sets both alphas to zero exactly and
        // releases the user.
        if (w.frame == 16) {
            d.user->pose = 0;
            w.alpha[0] = w.alpha[1] = 0.0f;
            w.frame = 0;
            w.phase = 4;
            return 1;
        }
        for (int i = 0; i < 2; ++i) FadeToZero(&w.alpha[i], 15.9375f);
        ++w.frame;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx774DrawBack(int) {
    BeginEffectDraw();
    // The back layer draws only the notes whose layer value is 1, behind the dolls.
    KitSetBlendMode(18, 255);
    DrawOrbitNotes(1.0f);
    EndEffectDraw();
}

void SkillFx774DrawFront(int) {
    BeginEffectDraw();
    DrawOrbitNotes(0.0f);
    EndEffectDraw();
}

// ---- 775: three expanding circles and blinking focus lines ----

int SkillFx775Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        StartCircles(d.U(), 0.0f);
        // The full size 16 is stored in the first circle's work_c, which is the only slot
        // StepCircles reads it from, so the circles grow 16/30 a call.
        for (int k = 0; k < kCircles; ++k) w.work_c[kFirstCircle + k] = 16.0f;
        // The focus lines sit at screen point (480, 278) at scale 4, hidden, with their blink
        // count in work_b.
        w.pos[kSlotOverlay] = {480.0f, 278.0f};
        w.scale[kSlotOverlay] = 4.0f;
        w.alpha[kSlotOverlay] = w.work_b[kSlotOverlay] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        // SE 143 plays as the wind-up reaches phase 2.
        StepWindUp(d, 143);
        return 1;
    case 2: {
        if (w.frame >= 60) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        StepCircles(w.frame, w.work_c[kFirstCircle], 0);
        float& count = w.work_b[kSlotOverlay];
        // The lines show on counts 0, 8, 16 and so on, and hide on 4, 12 and so on, giving 4 calls
        // on and 4 off across the 60-call phase.
        const int blink = static_cast<int>(count) % 8;
        if (blink == 0) w.alpha[kSlotOverlay] = 255.0f;
        if (blink == 4) w.alpha[kSlotOverlay] = 0.0f;
        count += 1.0f;
        ++w.frame;
        return 1;
    }
    case 3:
        // Phase 3 takes a single call: it releases the user, hides the circles and finishes. The
        // target keeps the pose 2 set by the wind-up.
        d.user->pose = 0;
        HideCircles();
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx775DrawFront(int side) {
    BeginEffectDraw();
    DrawCircles(2);
    // The focus lines are mirrored only when side is 1.
    DrawSlotRotatedFloatTest(kSlotOverlay, SkillGrSheetCell(kSheetSyuutyuusen1, 0), 17, 0.0f, side == 1 ? 1 : 0);
    EndEffectDraw();
}

namespace {
// Each row gives the skill number, update, back draw, front draw, load and unload. 769 reuses
// 767's update, 770 borrows 760's back draw and 762's front draw, and 771 and 773 use screen-tint
// back layers.
const SkillGrRow kRows[] = {
    {767, SkillFx767Update, nullptr, SkillFx767DrawFront, nullptr, nullptr},
    {768, SkillFx768Update, nullptr, SkillFx768DrawFront, nullptr, nullptr},
    {769, SkillFx767Update, nullptr, SkillFx769DrawFront, nullptr, nullptr},
    {770, SkillFx770Update, SkillFx760DrawBack, SkillFx762DrawFront, nullptr, nullptr},
    {771, SkillFx771Update, FxScreenTintDrawBack47, SkillFx771DrawFront, nullptr, nullptr},
    {772, SkillFx772Update, nullptr, SkillFx772DrawFront, nullptr, nullptr},
    {773, SkillFx773Update, FxScreenTintDrawBack102, SkillFx773DrawFront, SkillFx773Load, SkillFx773Unload},
    {774, SkillFx774Update, SkillFx774DrawBack, SkillFx774DrawFront, nullptr, nullptr},
    {775, SkillFx775Update, nullptr, SkillFx775DrawFront, nullptr, nullptr},
};
}  // namespace

// The table is returned as a span over static storage, valid for the life of the program.
std::span<const SkillGrRow> SoundEffects767To775() { return kRows; }

// The sound skills 751-756 (see sound_751_756.h): their updates, 756's own image and the front layers.
#include "effects/sound/sound_751_756.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/thunder/thunder_410_422.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

// The one handle that 756's own image is queued into by SkillFx756Load, deleted from by
// SkillFx756Unload and drawn from by SkillFx756DrawFront.
int ultrahightone_handle[1] = {0};

// Radians of the line from `from` to `to`, taken by atan2 of the y and x differences; e.g. from
// (0, 0) to (0, 10) gives pi / 2.
float Heading(Vec2 from, Vec2 to) { return static_cast<float>(std::atan2(to.y - from.y, to.x - from.x)); }

// A note sheet's cell (0-15) through the note table: row = the sheet, columns 1-16 = cells 0-15.
int NoteCell(float sheet, float cell) {
    // The cell is truncated and shifted one column right, so sheet 2.0 with cell 13.0 asks the
    // table for row 2, column 14.
    return SkillGrNoteHandle(static_cast<int>(sheet), static_cast<int>(cell) + 1);
}

// One above KitRandom(2), returned as a float because the sheet is kept in the work slots' float
// fields.
float RandomNoteSheet() { return static_cast<float>(KitRandom(2) + 1); }

// ---- 751 and 753: beams in front of the user, with notes flying along them ----

constexpr int kFirstRay = 50;
// Rays take slots 50-65, clear of the beams' 0-9 and the notes from 100 on.
constexpr int kRays = 16;
constexpr int kFirstNote = 100;

// What sets 751 apart from 753; BeamNotesUpdate and its helpers run both from one of these.
struct BeamNotes {
    bool rays;         // 751's sixteen converging rays and its slow circle
    int notes;         // notes 100 .. 100 + notes - 1
    int shrink_from;   // the phase-2 call from which the beams narrow
    int last_call;     // the phase-2 call that only moves on to phase 3
    bool hit_poses;    // a note's hit also puts the target in pose 2
};
// Ten notes launched every 8 calls (0 .. 72); the beams, full at 10, lose 1 a call from call 109,
// so they reach 0 on call 118, and call 119 only moves on.
constexpr BeamNotes k751 = {true, 10, 109, 119, false};
// No rays, so phase 1 is the opening circle; three notes at calls 0, 8 and 16, and the same
// ten-call narrowing from call 79 ends just before the switch at call 89.
constexpr BeamNotes k753 = {false, 3, 79, 89, true};

// The point in front of the user at the target's height.
Vec2 BeamOrigin(const EffectDolls& d) { return {d.U().x + d.dir * d.su() * 32.0f, d.T().y}; }

// Puts five horizontal beams at the origin 32 apart (target y - 64 .. + 64), each start in slots
// 0-4 and its end 960 ahead in 5-9, with half-width 0. The rays, when asked for, and the notes get
// set here too. Then the circle sits closed at the origin and phase 1 begins.
void StartBeamNotes(const EffectDolls& d, const BeamNotes& p) {
    SkillGrWork& w = skill_gr_work;
    const Vec2 at = BeamOrigin(d);
    for (int i = 0; i < 5; ++i) {
        w.pos[i] = {at.x, d.T().y - 64.0f + 32.0f * i};
        w.pos[5 + i] = {w.pos[i].x + d.dir * 960.0f, w.pos[i].y};
        w.angle[i] = Heading(w.pos[i], w.pos[5 + i]);
        w.scale[i] = 0.0f;
    }
    if (p.rays) {
        const float cells[5] = {2, 13, 4, 12, 14};  // laser cell + 1
        // Only 751 stores these per-beam cells, in work_b[0..4]; 753's draw uses a fixed cell.
        std::copy(cells, cells + 5, w.work_b);
        for (int j = 0; j < kRays; ++j) {
            const int s = kFirstRay + j;
            w.aux[s] = at;
            // A whole random degree, so each ray's ring point lies 244 from the origin on an
            // arbitrary side.
            const double theta = KitRandom(360) * kPi / 180.0;
            w.pos[s] = {static_cast<float>(at.x + 244.0 * std::cos(theta)),
                        static_cast<float>(at.y + 244.0 * std::sin(theta))};
            // Both hold the outward heading from the centre; the draw turns the ray by angle.
            w.angle[s] = w.work_a[s] = Heading(w.aux[s], w.pos[s]);
            // A per-ray length factor below 1, multiplied into the ray's second scale when drawn.
            w.work_b[s] = static_cast<float>(KitRandom(32) + 10) / 42.0f;
            w.work_c[s] = 0.0f;
            w.work_d[s] = static_cast<float>(2 * j + 1);
            w.scale[s] = 0.0f;
        }
    }
    for (int k = 0; k < p.notes; ++k) {
        const int s = kFirstNote + k;
        // Notes set off at the origin's x at one of eight heights, 16 apart, and fly 16 a call in
        // the user's facing.
        w.pos[s] = {at.x, d.T().y + 40.0f - 16.0f * KitRandom(8)};
        w.vel[s] = {16.0f * d.dir, 0.0f};
        w.work_b[s] = static_cast<float>(8 * k + 1);
        w.scale[s] = 4.0f;
        w.alpha[s] = 0.0f;
        w.work_c[s] = 0.0f;
        w.work_d[s] = RandomNoteSheet();
    }
    w.pos[kSlotCircle] = at;
    w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
    w.frame = 0;
    w.phase = 1;
}

// A ray grows from its point on the ring inward until it spans the radius, then its outer end runs
// into the centre; from then on it stays at scale 0.
void StepRays(int f) {
    SkillGrWork& w = skill_gr_work;
    for (int j = 0; j < kRays; ++j) {
        const int s = kFirstRay + j;
        // Ray j waits until call 2j + 1, so the sixteenth starts on call 31.
        if (f <= 2 * j) continue;
        if (w.work_c[s] == 0.0f) {
            w.scale[s] += 0.2f;
            // Growing by 0.2 a call from 0, a ray passes 2.0 after about ten calls and is held
            // there, marked full.
            if (w.scale[s] > 2.0f) {
                w.scale[s] = 2.0f;
                w.work_c[s] = 1.0f;
            }
        } else {
            // State 2 makes the draw pivot the ray at the centre (pos goes back to aux). When
            // scale reaches 0 the state returns to 1, so the ray then switches between 1 and 2
            // each call with its scale held at 0.
            w.work_c[s] = 2.0f;
            w.pos[s] = w.aux[s];
            w.scale[s] -= 0.2f;
            if (w.scale[s] < 0.0f) {
                w.scale[s] = 0.0f;
                w.work_c[s] = 1.0f;
            }
        }
    }
}

// One call of the beams' phase 2 (f = 0 .. last_call - 1).
void StepBeamNotes(const EffectDolls& d, const BeamNotes& p, int f) {
    SkillGrWork& w = skill_gr_work;
    // Launch and hit sounds of the notes in this call are requested through this one object.
    SeOncePerCall se;
    // The circle's counter keeps advancing through phase 2 as it did in phase 1.
    w.work_c[kSlotCircle] += 1.0f;
    if (f == 0) PlaySe(82);
    // The target takes pose 2 on call 9 whatever the notes have done.
    if (f == 9) d.target->pose = 2;
    for (int i = 0; i < 5; ++i) {
        // At 2 a call the beams reach their half-width of 10 on call 4, and from shrink_from they
        // lose 1 a call down to 0.
        if (f <= 58) w.scale[i] = std::min(w.scale[i] + 2.0f, 10.0f);
        if (f >= p.shrink_from) w.scale[i] = std::max(w.scale[i] - 1.0f, 0.0f);
    }
    for (int k = 0; k < p.notes; ++k) {
        const int s = kFirstNote + k;
        // Note k shows and sounds on call 8k; the sound cycles 83-87, so note 7 plays 85.
        if (f >= 8 * k) {
            if (f == 8 * k) {
                w.alpha[s] = 255.0f;
                se.Play(83 + k % 5);
            }
            StepSlot(s);
        }
        // work_c latches at the first contact, so each note plays 68 and poses the target at most
        // once.
        if (IsNearDoll(*d.target, w.pos[s].x, w.pos[s].y, 0) && w.work_c[s] == 0.0f) {
            w.work_c[s] = 1.0f;
            se.Play(68);
            if (p.hit_poses) d.target->pose = 2;
        }
    }
}

// A phase machine shared by 751 and 753: 0 sets up, 1 opens (rays and circle, or StepCircleOpen),
// 2 runs the beams and notes for last_call calls, 3 hands the circle to StepCircleClose, and only
// phase 4 returns 0.
int BeamNotesUpdate(int side, const BeamNotes& p) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        StartBeamNotes(d, p);
        return 1;
    case 1:
        if (!p.rays) {
            StepCircleOpen(side, 16, 3.0f * d.su(), 32.0f * d.su());
            return 1;
        }
        if (w.frame == 0) {
            PlaySe(41);
            d.user->pose = 1;
        }
        StepRays(w.frame);
        // From call 59 the circle grows 24 a call; 24 × 11 = 264 passes 256 on call 69, which
        // clamps it and starts phase 2 without counting that call.
        if (w.frame >= 59) {
            w.scale[kSlotCircle] += 24.0f;
            w.work_c[kSlotCircle] += 1.0f;
            if (w.scale[kSlotCircle] > 256.0f) {
                w.scale[kSlotCircle] = 256.0f;
                w.frame = 0;
                w.phase = 2;
                return 1;
            }
        }
        ++w.frame;
        return 1;
    case 2:
        // Checked before stepping, so calls 0 .. last_call - 1 are stepped and this call only
        // switches.
        if (w.frame == p.last_call) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        StepBeamNotes(d, p, w.frame);
        ++w.frame;
        return 1;
    case 3:
        // The target keeps its pose 2.
        StepCircleClose(side, 3.0f * d.su(), 0);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// The five beams as quads from start to end, widened by their half-widths.
void DrawBeamQuads(bool own_cells) {
    const SkillGrWork& w = skill_gr_work;
    for (int i = 0; i < 5; ++i) {
        const double r = w.scale[i];
        const float ax = static_cast<float>(r * std::cos(w.angle[i] - kPi / 2));
        const float ay = static_cast<float>(r * std::sin(w.angle[i] - kPi / 2));
        const float bx = static_cast<float>(r * std::cos(w.angle[i] + kPi / 2));
        const float by = static_cast<float>(r * std::sin(w.angle[i] + kPi / 2));
        const Vec2 o = w.pos[i];
        const Vec2 e = w.pos[5 + i];
        // 751 uses its stored cells less one (1, 12, 3, 11, 13); 753 draws every beam from cell 1.
        const int cell = own_cells ? static_cast<int>(w.work_b[i]) - 1 : 1;
        KitDrawImageQuadF(o.x + ax, o.y + ay, e.x + ax, e.y + ay, e.x + bx, e.y + by, o.x + bx, o.y + by,
                          SkillGrSheetCell(kSheetLaser, cell), 1);
    }
}

// Draws the first `notes` note slots from each slot's own sheet at one fixed cell, under blend 18,
// turned by their angle.
void DrawBeamNotes(int notes, int cell) {
    const SkillGrWork& w = skill_gr_work;
    for (int k = 0; k < notes; ++k) {
        const int s = kFirstNote + k;
        DrawSlotRotated(s, NoteCell(w.work_d[s], static_cast<float>(cell)), 18, w.angle[s], 0);
    }
}

// ---- 752: notes raining onto the target ----

constexpr int kRainNotes = 12;
// The large note's slot, above the twelve rain slots 0-11.
constexpr int kLargeNote = 100;

// Sets the rain notes above the screen (y -128) scattered around the target's x, still, unshown,
// with both bounce flags clear (work_c for the target, work_d for the ground), a random sheet in
// work_f and cell + 1 in work_e.
void StartRain(const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    const auto pick_image = [&w](int s) {
        w.work_f[s] = RandomNoteSheet();
        w.work_e[s] = static_cast<float>(KitRandom(14) + 1);
    };
    for (int i = 0; i < kRainNotes; ++i) {
        w.pos[i] = {d.T().x + d.st() * (KitRandom(30) - 15), -128.0f};
        w.vel[i] = {0.0f, 0.0f};
        w.alpha[i] = w.angle[i] = 0.0f;
        w.scale[i] = 4.0f;
        w.work_b[i] = static_cast<float>(4 * i);
        w.work_c[i] = w.work_d[i] = 0.0f;
        pick_image(i);
    }
    // The large note starts 12 behind the target against the facing, at scale 16, four times a
    // rain note; its work_b marks whether it has been launched.
    w.pos[kLargeNote] = {d.T().x - 12.0f * d.dir, -128.0f};
    w.vel[kLargeNote] = {0.0f, 0.0f};
    w.alpha[kLargeNote] = 0.0f;
    w.scale[kLargeNote] = 16.0f;
    w.work_b[kLargeNote] = w.work_c[kLargeNote] = w.work_d[kLargeNote] = 0.0f;
    pick_image(kLargeNote);
    w.frame = 0;
    w.phase = 1;
}

// A falling note: gravity, one bounce off the target (pushed away from its centre) and one off the
// ground. True in the call it bounced off the target.
bool FallAndBounce(int s, const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    w.vel[s].y += 1.0f;
    StepSlot(s);
    bool hit = false;
    if (IsNearDoll(*d.target, w.pos[s].x, w.pos[s].y, 0) && w.work_c[s] == 0.0f) {
        w.vel[s].y = -12.0f;
        w.vel[s].x -= 0.1f * (d.T().x - w.pos[s].x);
        w.work_c[s] = 1.0f;
        d.target->pose = 2;
        hit = true;
    }
    // The ground line is y 490, and a note bounces off it only once.
    if (w.pos[s].y > 490.0f && w.work_d[s] == 0.0f) {
        w.vel[s].y = -12.0f;
        w.work_d[s] = 1.0f;
    }
    return hit;
}

// Rain note i launches on call 4i, so the last of the twelve comes on call 44.
void StepRain(const EffectDolls& d, int f) {
    SkillGrWork& w = skill_gr_work;
    SeOncePerCall se;
    bool note_sound = false;
    for (int i = 0; i < kRainNotes; ++i) {
        if (f < 4 * i) continue;
        if (f == 4 * i) {
            w.alpha[i] = 255.0f;
            // Only even-numbered notes sound on launch, cycling 83-87, and note_sound keeps it to
            // one launch sound this call.
            if (i % 2 == 0 && !note_sound) {
                PlaySe(83 + (i / 2) % 5);
                note_sound = true;
            }
        }
        if (FallAndBounce(i, d)) se.Play(159);
    }
    // The large note waits for call 121. Launches stop at call 44, so note_sound is false by then
    // and sound 160 plays on its launch.
    if (f <= 120) return;
    if (w.work_b[kLargeNote] == 0.0f) {
        w.alpha[kLargeNote] = 255.0f;
        w.work_b[kLargeNote] = 1.0f;
        if (!note_sound) PlaySe(160);
    }
    FallAndBounce(kLargeNote, d);
    // Below 720 + 18 × 16 = 1008 the note is gone; frame 1024, then 1025 after the caller's
    // increment, ends phase 2 on the next call's 300 check.
    if (w.pos[kLargeNote].y > 720.0f + 18.0f * w.scale[kLargeNote]) w.frame = 1024;
}

// ---- 754: two flame balls that shoot notes ----

constexpr int kBalls = 2;
// Ball i's five notes take slots 50 + 5i .. 54 + 5i.
constexpr int kFirstBallNote = 50;
constexpr int kNotesPerBall = 5;

// work_b is the ball's distance from the user, 4 more a call up to 128, reached after 32 calls;
// StepCellTick animates its cell in work_d with work_c as its counter; alpha_step is the fade.
void StepBall(int i, float alpha_step) {
    SkillGrWork& w = skill_gr_work;
    w.work_b[i] = std::min(w.work_b[i] + 4.0f, 128.0f);
    StepCellTick(&w.work_c[i], &w.work_d[i], 4, 3, true);
    w.alpha[i] += alpha_step;
}

// Note k of each ball launches on call 8k (its work_b), sounding 83 + k; it moves until HitOnce
// latches work_c, then fades 16 a call, 255 to 0 in 16 calls.
void StepBallNotes(const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    SeOncePerCall se;
    const int f = w.frame;
    bool all_faded = true;
    for (int i = 0; i < kBalls; ++i) {
        StepBall(i, 0.0f);
        for (int k = 0; k < kNotesPerBall; ++k) {
            const int s = kFirstBallNote + kNotesPerBall * i + k;
            if (f >= w.work_b[s]) {
                if (f == w.work_b[s]) {
                    w.alpha[s] = 255.0f;
                    se.Play(83 + k);
                }
                if (w.work_c[s] == 0.0f) StepSlot(s);
                HitOnce(s, &w.work_c[s], d, se);
                if (w.work_c[s] == 1.0f) w.alpha[s] = std::max(w.alpha[s] - 16.0f, 0.0f);
            }
            if (w.alpha[s] != 0.0f) all_faded = false;
        }
    }
    // Frame 255, then 256 after the caller's increment, passes phase 2's 240 check on the next
    // call.
    if (all_faded) w.frame = 255;
}

// ---- 755: the ring of notes over the target ----

constexpr int kRingNotes = 8;
// Shower notes take slots 8-31: the first twelve large, the next twelve small.
constexpr int kFirstShower = 8;
constexpr int kShowerEnd = 32;
// The ring centre's slot holds the centre and, in work_a, the whole ring's turn.
constexpr int kRingCentre = 100;

// Ring notes sit a full circle apart in eighths at radius 128 (vel.x), each with a state (work_c),
// a counter (work_f) and a beam length (work_e). The vel.y step added to each note's angle every
// call starts at 0. The shower notes all start at the centre, unseen.
void StartRing(const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    const Vec2 c = {d.T().x, 234.0f};
    w.pos[kRingCentre] = c;
    w.work_a[kRingCentre] = 0.0f;
    for (int j = 0; j < kRingNotes; ++j) {
        w.scale[j] = 0.0f;
        w.alpha[j] = 255.0f;
        w.work_b[j] = static_cast<float>(KitRandom(14) + 1);
        w.work_c[j] = 0.0f;
        w.work_d[j] = RandomNoteSheet();
        w.work_f[j] = w.work_e[j] = 0.0f;
        w.work_a[j] = static_cast<float>(j * kPi / 4);
        w.vel[j] = {128.0f, 0.0f};
    }
    for (int s = kFirstShower; s < kShowerEnd; ++s) {
        const int m = (s - kFirstShower) % 12;
        const bool small = s >= kFirstShower + 12;
        w.pos[s] = c;
        w.scale[s] = small ? 2.0f : 4.0f;
        w.alpha[s] = 0.0f;
        // Start counts 1, 17 and 33 by m % 3, compared against note 0's counter in StepShower.
        w.work_b[s] = static_cast<float>(16 * (m % 3) + 1);
        w.work_f[s] = static_cast<float>(KitRandom(14) + 1);
        w.work_e[s] = RandomNoteSheet();
        // Small notes fan from pi / 4, large from 3 pi / 8, in pi / 8 steps by m / 3. E.g. slot
        // 13: m 5, large, start count 33, heading pi / 2, so it moves only in y.
        w.work_a[s] = static_cast<float>((small ? kPi / 4 : 3 * kPi / 8) + (m / 3) * kPi / 8);
        const double speed = KitRandom(6) + 6;
        w.vel[s] = {static_cast<float>(speed * std::cos(w.work_a[s])),
                    static_cast<float>(speed * std::sin(w.work_a[s]))};
    }
    d.target->flash1_colour = KitPackColor(0, 0, 0);
    d.target->flash1_opacity = 0.0f;
    w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
    w.pos[kSlotCircle] = c;
    w.frame = 0;
    w.phase = 1;
}

// The shower: notes whose start count `count` has passed show and move; those starting on it sound.
void StepShower(float count, bool all, SeOncePerCall& se) {
    SkillGrWork& w = skill_gr_work;
    for (int s = kFirstShower; s < kShowerEnd; ++s) {
        if (!all && w.work_b[s] == count) {
            se.Play(89);
            se.Play(90);
        }
        if (all || w.work_b[s] < count) {
            w.alpha[s] = 255.0f;
            StepSlot(s);
        }
    }
}

// One ring note's state step. The circle grows by 0.75 for every note in states 2-3.
void StepRingNote(int j, const EffectDolls& d, SeOncePerCall& se) {
    SkillGrWork& w = skill_gr_work;
    float& circle = w.scale[kSlotCircle];
    switch (static_cast<int>(w.work_c[j])) {
    case 0:
        w.scale[j] += 0.8f;
        if (w.scale[j] > 4.0f) {
            w.scale[j] = 4.0f;
            w.work_c[j] = 1.0f;
        }
        return;
    case 1:
        if (++w.work_f[j] > 32.0f) {
            w.work_c[j] = 2.0f;
            w.work_f[j] = 0.0f;
        }
        return;
    case 2:
        w.vel[j].x -= 4.0f;
        if (w.vel[j].x < 0.0f) {
            w.vel[j].x = 0.0f;
            w.work_c[j] = 3.0f;
        }
        [[fallthrough]];
    case 3:
        if (circle == 0.0f) se.Play(74);
        circle += 0.75f;
        // The note that passes 192 clamps it, and each note after it this call adds 0.75 and
        // clamps again, so every note in states 2-3 hides and moves to state 4 in the same call.
        if (circle > 192.0f) {
            circle = 192.0f;
            w.alpha[j] = 0.0f;
            w.work_c[j] = 4.0f;
        }
        return;
    case 4:
        if (++w.work_f[j] > 16.0f) {
            d.target->pose = 2;
            // At 0.1 a call the beam takes about 40 calls to reach 4, and note 0's counter climbs
            // past 33 meanwhile, so all three shower start counts come up in turn.
            w.work_e[j] += 0.1f;
            if (w.work_e[j] > 4.0f) {
                w.work_e[j] = 4.0f;
                w.work_f[j] = 0.0f;
                w.work_c[j] = 5.0f;
            }
        }
        if (j == 0 && w.work_c[j] == 4.0f) StepShower(w.work_f[0], false, se);
        return;
    case 5:
        if (++w.work_f[j] > 16.0f) {
            w.work_e[j] -= 0.1f;
            if (w.work_e[j] < 0.0f) {
                w.work_e[j] = 0.0f;
                if (j == 0) {
                    // Once note 0's beam is gone the circle loses 12 a call, 192 to 0 in 16 calls,
                    // and frame 1024 ends phase 2 on the next call.
                    circle -= 12.0f;
                    if (circle <= 0.0f) {
                        circle = 0.0f;
                        w.frame = 1024;
                    }
                }
            }
        }
        if (j == 0) StepShower(0.0f, true, se);
        return;
    default:
        return;
    }
}

// The ring turns pi / 128 a call, a full turn in 256 calls. Each note sits on an ellipse as wide
// as its radius and a quarter as tall: 128 by 32 at the start.
void StepRing(const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    SeOncePerCall se;
    const int n = w.frame;
    w.work_c[kSlotCircle] += 1.0f;
    w.work_a[kRingCentre] = static_cast<float>(w.work_a[kRingCentre] + kPi / 128);
    const Vec2 c = w.pos[kRingCentre];
    for (int j = 0; j < kRingNotes; ++j) {
        w.work_a[j] += w.vel[j].y;
        const double a = w.work_a[j] + w.work_a[kRingCentre];
        w.pos[j] = {static_cast<float>(c.x + w.vel[j].x * std::cos(a)),
                    static_cast<float>(c.y + 0.25 * w.vel[j].x * std::sin(a))};
        // All ring notes share one tilt, swinging within pi / 8 either way every 64 calls.
        w.angle[j] = static_cast<float>(std::sin(n * kPi / 32) * kPi / 8);
        StepRingNote(j, d, se);
    }
}

// ---- 756: the spinning image ----

void SpinImage(float dir) {
    float& angle = skill_gr_work.angle[0];
    angle = static_cast<float>(angle + 0.06 * kPi * dir);
    if (angle >= 2.0 * kPi) angle = 0.0f;
}

}  // namespace

// ---- 751 ----

int SkillFx751Update(int side) { return BeamNotesUpdate(side, k751); }

void SkillFx751DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kStanding, FxImage{kSheetMgc6, 2}, false);
    KitSetBlendMode(18, 255);
    const int laser = SkillGrSheetCell(kSheetLaser, 2);
    for (int j = 0; j < kRays; ++j) {
        const int s = kFirstRay + j;
        // Pivot x 122 while the ray grows from its ring point, 0 once work_c is 2 and it hangs
        // from the centre.
        const float pivot_x = w.work_c[s] == 2.0f ? 0.0f : 122.0f;
        KitDrawImagePivotScaledF(w.pos[s].x, w.pos[s].y, pivot_x, 5.0f, w.scale[s], w.work_b[s] * w.scale[s],
                                 w.angle[s], laser, 1, 0);
    }
    DrawBeamQuads(true);
    DrawBeamNotes(k751.notes, 2);
    EndEffectDraw();
}

// ---- 752 ----

int SkillFx752Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        StartRain(d);
        return 1;
    case 1:
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 2;
        return 1;
    case 2:
        if (w.frame >= 300) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        StepRain(d, w.frame);
        ++w.frame;
        return 1;
    case 3:
        d.user->pose = 0;
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx752DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    for (int i = 0; i < kRainNotes; ++i)
        DrawSlotRotated(i, NoteCell(w.work_f[i], w.work_e[i] - 1.0f), 18, w.angle[i], 0);
    const int s = kLargeNote;
    // The large note is drawn directly, pivoted at (9, 18), and only while its truncated alpha is
    // above 0.
    const int opacity = TruncOpacity(w.alpha[s]);
    if (opacity > 0) {
        KitSetBlendMode(18, opacity);
        KitDrawImagePivotF(w.pos[s].x, w.pos[s].y, 9.0f, 18.0f, w.scale[s], w.angle[s],
                           NoteCell(w.work_f[s], w.work_e[s] - 1.0f), 1, 0);
    }
    EndEffectDraw();
}

// ---- 753 ----

int SkillFx753Update(int side) { return BeamNotesUpdate(side, k753); }

void SkillFx753DrawFront(int) {
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kStanding, FxImage{kSheetMgc6, 14}, false);
    DrawBeamQuads(false);
    DrawBeamNotes(k753.notes, 2);
    EndEffectDraw();
}

// ---- 754 ----

int SkillFx754Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        for (int i = 0; i < kBalls; ++i) {
            // With a facing of 1 the balls head at -pi / 4 and pi / 4; with -1 at -3 pi / 4 and -5
            // pi / 4: a quarter turn either side of the facing.
            w.work_a[i] = static_cast<float>(-kPi / 2 + d.dir * kPi / 4 + d.dir * i * kPi / 2);
            w.work_b[i] = 0.0f;
            w.pos[i] = d.U();
            w.scale[i] = 4.0f;
            w.alpha[i] = w.work_c[i] = w.work_d[i] = 0.0f;
            for (int k = 0; k < kNotesPerBall; ++k) {
                const int s = kFirstBallNote + kNotesPerBall * i + k;
                w.pos[s] = w.vel[s] = {0.0f, 0.0f};
                w.work_a[s] = w.angle[s] = 0.0f;
                w.scale[s] = 4.0f;
                w.alpha[s] = 0.0f;
                // Launch calls 0, 8, 16, 24 and 32 within phase 2.
                w.work_b[s] = static_cast<float>(8 * k);
                w.work_c[s] = 0.0f;
                w.work_d[s] = RandomNoteSheet();
            }
        }
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1: {
        if (w.frame == 0) {
            PlaySe(71);
            d.user->pose = 1;
            w.alpha[0] = w.alpha[1] = 255.0f;
        }
        const Vec2 u = d.U();
        for (int i = 0; i < kBalls; ++i) {
            StepBall(i, 0.0f);
            w.pos[i] = {static_cast<float>(u.x + w.work_b[i] * std::cos(w.work_a[i])),
                        static_cast<float>(u.y + w.work_b[i] * std::sin(w.work_a[i]))};
        }
        // Phase 1 lasts 60 calls; on the last, every note is placed on its ball and aimed.
        if (w.frame < 59) {
            ++w.frame;
            return 1;
        }
        for (int i = 0; i < kBalls; ++i)
            for (int k = 0; k < kNotesPerBall; ++k) {
                const int s = kFirstBallNote + kNotesPerBall * i + k;
                w.pos[s] = w.pos[i];
                const float a = Heading(w.pos[s], d.T());
                w.work_a[s] = a;
                // Speed 24 toward the target's point; the drawn angle is turned by pi when the
                // facing is negative.
                w.vel[s] = {static_cast<float>(24.0 * std::cos(a)), static_cast<float>(24.0 * std::sin(a))};
                w.angle[s] = d.dir < 0 ? static_cast<float>(a - kPi) : a;
            }
        w.frame = 0;
        w.phase = 2;
        return 1;
    }
    case 2:
        if (w.frame >= 240) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        StepBallNotes(d);
        ++w.frame;
        return 1;
    case 3:
        // 29 calls at -8 take the balls from 255 to 23, and then all alphas are cleared outright.
        if (w.frame < 29) {
            for (int i = 0; i < kBalls; ++i) StepBall(i, -8.0f);
            ++w.frame;
            return 1;
        }
        for (int s : {0, 1}) w.alpha[s] = 0.0f;
        std::fill(w.alpha + kFirstBallNote, w.alpha + kFirstBallNote + kBalls * kNotesPerBall, 0.0f);
        d.user->pose = 0;
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx754DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    for (int i = 0; i < kBalls; ++i) {
        // Ball cells run from 12 by the animated work_d; side 1 draws them mirrored.
        DrawSlotRotated(i, SkillGrSheetCell(kSheetHinotama, 12 + static_cast<int>(w.work_d[i])), 18, 0.0f,
                        side == 1 ? 1 : 0);
        for (int k = 0; k < kNotesPerBall; ++k) {
            const int s = kFirstBallNote + kNotesPerBall * i + k;
            DrawSlotRotated(s, NoteCell(w.work_d[s], 1.0f), 18, w.angle[s], 0);
        }
    }
    EndEffectDraw();
}

// ---- 755 ----

int SkillFx755Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        // Falls into phase 1 so the user is posed on this first call; phase 1 then lasts 16 calls,
        // only advancing the circle's counter.
        StartRing(d);
        [[fallthrough]];
    case 1:
        if (w.frame == 0) d.user->pose = 1;
        w.work_c[kSlotCircle] += 1.0f;
        if (++w.frame == 16) {
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2:
        // Phase 2 steps the ring on frames 1-279; frame 1024 from StepRingNote also ends it.
        if (++w.frame < 280) {
            StepRing(d);
            return 1;
        }
        w.frame = 0;
        w.phase = 3;
        [[fallthrough]];
    case 3:
        if (w.frame++ == 0) {
            d.user->pose = 0;
            d.target->flash1_colour = KitPackColor(0, 0, 0);
            d.target->flash1_opacity = 0.0f;
        }
        w.work_c[kSlotCircle] += 1.0f;
        // The circle closes 12 a call; if the ring already brought it to 0, phase 4 comes in this
        // first call.
        w.scale[kSlotCircle] = std::max(w.scale[kSlotCircle] - 12.0f, 0.0f);
        if (w.scale[kSlotCircle] == 0.0f) w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx755DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kLying, FxImage{kSheetMgc8, 14}, false);
    // The centre orb scales with the circle: 192 / 48 draws it at 4.
    KitDrawImageRotatedF(w.pos[kSlotCircle].x, w.pos[kSlotCircle].y, w.scale[kSlotCircle] / 48.0,
                         0.0, SkillGrSheetCell(kSheetOodama, 14), 1, 0);
    KitSetSamplingMode(0);
    for (int j = 0; j < kRingNotes; ++j) {
        const int cell = static_cast<int>(w.work_b[j]) - 1;
        KitSetBlendMode(18, 255);
        // Each note's beam swings within pi / 4 of pi / 2 by its place on the ring, drawn 8 one
        // way and its length (work_e) the other.
        const double swing = std::sin(w.work_a[j] + w.work_a[kRingCentre]) * kPi / 4 + kPi / 2;
        KitDrawImagePivotScaledF(w.pos[j].x, w.pos[j].y, 5.0f, 5.0f, 8.0, w.work_e[j], swing,
                                 SkillGrSheetCell(kSheetLaser, cell), 1, 0);
        if (w.scale[j] > 0.0f)
            DrawSlotRotatedFloatTest(j, NoteCell(w.work_d[j], static_cast<float>(cell)), 18, w.angle[j], 0);
    }
    for (int s = kFirstShower; s < kShowerEnd; ++s) {
        if (!(w.scale[s] > 0.0f)) continue;
        const int cell = static_cast<int>(w.work_f[s]) - 1;
        // Odd shower slots draw a note, even ones a cell of another sheet, both with cell work_f -
        // 1.
        const int image = s % 2 == 1 ? NoteCell(w.work_e[s], static_cast<float>(cell))
                                     : SkillGrSheetCell(kSheetTyuudama, cell);
        DrawSlotRotatedFloatTest(s, image, 18, w.angle[s], 0);
    }
    EndEffectDraw();
}

// ---- 756 ----

int SkillFx756Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        w.pos[0] = d.U();
        w.aux[0] = d.T();
        // The step is a sixtieth of the distance along the heading; at distance 300 it moves 5 a
        // call.
        w.work_b[0] = std::hypot(w.aux[0].x - w.pos[0].x, w.aux[0].y - w.pos[0].y);
        w.work_a[0] = Heading(w.pos[0], w.aux[0]);
        w.vel[0] = {static_cast<float>(w.work_b[0] / 60.0 * std::cos(w.work_a[0])),
                    static_cast<float>(w.work_b[0] / 60.0 * std::sin(w.work_a[0]))};
        w.angle[0] = w.alpha[0] = 0.0f;
        w.scale[0] = 4.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        SpinImage(d.dir);
        // 4 a call for 30 calls peaks the image at 120; the move waits until frame 60.
        if (w.frame < 30) w.alpha[0] += 4.0f;
        if (w.frame < 60) {
            ++w.frame;
            return 1;
        }
        PlaySe(89);
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 2;
        return 1;
    case 2:
        if (w.frame < 60) {
            SpinImage(d.dir);
            StepSlot(0);
            // The last move lands on the target's centre itself, free of the steps' rounding.
            if (w.frame == 59) w.pos[0] = w.aux[0];
            ++w.frame;
            return 1;
        }
        PlaySe(68);
        d.target->pose = 2;
        w.frame = 0;
        w.phase = 3;
        return 1;
    case 3:
        SpinImage(d.dir);
        // After 30 more spinning calls it fades 4 a call, 120 to 0 in 30 calls, and the user's
        // pose resets.
        if (w.frame++ < 30) return 1;
        w.alpha[0] -= 4.0f;
        if (w.alpha[0] <= 0.0f) {
            w.alpha[0] = 0.0f;
            w.phase = 4;
            d.user->pose = 0;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// 756's image is its own, loaded into ultrahightone_handle rather than taken from a sheet.
void SkillFx756DrawFront(int side) { FxSpinningSignDraw(side, {0, 0, ultrahightone_handle, 1}); }
void SkillFx756Load() { QueueOwnImage(ultrahightone_handle, "ultrahightone.png", {0, 0, 0, 0, 0}); }
void SkillFx756Unload() { DeleteOwnImage(ultrahightone_handle); }

namespace {
// One row per skill: its number, update, no back layer, front layer, and load and unload for 756
// alone.
const SkillGrRow kRows[] = {
    {751, SkillFx751Update, nullptr, SkillFx751DrawFront, nullptr, nullptr},
    {752, SkillFx752Update, nullptr, SkillFx752DrawFront, nullptr, nullptr},
    {753, SkillFx753Update, nullptr, SkillFx753DrawFront, nullptr, nullptr},
    {754, SkillFx754Update, nullptr, SkillFx754DrawFront, nullptr, nullptr},
    {755, SkillFx755Update, nullptr, SkillFx755DrawFront, nullptr, nullptr},
    {756, SkillFx756Update, nullptr, SkillFx756DrawFront, SkillFx756Load, SkillFx756Unload},
};
}  // namespace

std::span<const SkillGrRow> SoundEffects751To756() { return kRows; }

// The showcased skill effects in a sample wild battle through the real main loop, used from both sides:
// each plays to the call its stages add up to, and the frames at its telling moments are written to
// <build>/effect_frames/ to be looked at (the spotlight's cone, the beam over the darkened screen, the
// eruption, the falling rock, the pillars, the steel ball and dash, the sky backdrops, the lightning,
// the emblem, the drain's orbs, the tornado's leftover, the waves, shards, tortoise and circling flames,
// the vines, the great light beam, the rainbow, the dusk, the spotlight in the dark, the swallowing
// shadow, the poison columns, the cursed image, the dark dash, the target thrown by the giant fist, the
// punches' after-images, the ring of notes, the angry cry, the five element circles, the doppelganger
// and the sleeping drop).
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <vector>

#include "tests/scenario/capture_skill_effect.h"

namespace {

// ミルファ: her ability answers only nature skills, so none of these is turned away.
constexpr int kWildSpecies = 1;

struct Showcase {
    int skill;
    int side;
    int done_call;           // the first call returning 0, from the effect's stages
    std::vector<int> calls;  // the calls whose frames are written
    int after_end = 0;       // frames after the end to write as well (0: none)
    int wild_species = kWildSpecies;
    int player_species = 1;
};

void PrintTo(const Showcase& s, std::ostream* os) { *os << "skill " << s.skill << " side " << s.side; }

// Calls: 1 at the circle's full radius (16), in the eruption with the shake, and among the falling
// stones; 17 at the charge and with the full beam; 43 with the cone open; 106 as the javelins fly and
// burst; 251 with its rock falling and at the white flash; 252 while the screen shakes with the target
// in the air; 304 as the giant ball strikes; 318 mid-dash under the tint; 359 with the sky at full
// strength; 405 mid-strike; 406 with the emblem at two turns; 1023 at the flash, the orbs hanging and
// in flight; 366 while the target is carried and 20 frames after; 151 as the waves and then the great
// wave rise under the blue tint; 163 with the shards falling under the white tint; 174 as the tortoise
// rises, holds and fades over the dimmed screen; 119 with the flames passing behind and in front; 201 as
// the vines lift the target, with it held 160 px up and as it lands (both dolls of species 3, whose
// ability leaves nature skills alone); 451 charging, firing and fading its beam; 463 with its rainbow
// pieces coming and all 90 shown; 501 with beams, orbs and the backdrop; 510 with the darkening over the
// dolls; 525 as the user's half is swallowed, held and released; 659 as the fist strikes and the target
// leaves the ground, while it spins down, and as it shakes after landing; 674 with fist 0 trailing its
// after-images, fist 2 in flight beside fist 1 fading, and fist 3 in flight; 551 with the motes
// gathering, at the drop's splash and as the columns rise from the middle; 614 with the cursed image
// over the darkened dolls; 653 under the dark screen with its rings, mid-dash, and as the circle opens
// and the shot flies; 755 with its ring of notes grown, as its circle swells, with the beams and in the
// shower; 773 with the red tint and mark 0, with mark 1, amid the waves and as the tint fades; 717 with
// its five circles open, the small beams out, all five beams and the orbs shrinking; 728 at the full
// darkening, the first image rising and both images; 736 with the drop falling, the splash, the bubbles
// and the sleep mark.
const Showcase kShowcases[] = {
    {1, 0, 212, {16, 40, 100, 170}},
    {1, 1, 212, {16, 40, 100, 170}},
    {17, 0, 287, {40, 120, 200}},
    {17, 1, 287, {40, 120, 200}},
    {43, 0, 151, {20, 60, 100}},
    {43, 1, 151, {20, 60, 100}},
    {106, 0, 77, {15, 35, 55}},
    {106, 1, 77, {15, 35, 55}},
    {251, 0, 284, {60, 100, 190}},
    {251, 1, 284, {60, 100, 190}},
    {252, 0, 214, {40, 80}},
    {252, 1, 214, {40, 80}},
    {304, 0, 195, {110, 118}},
    {304, 1, 195, {110, 118}},
    {318, 0, 87, {40, 45}},
    {318, 1, 87, {40, 45}},
    {359, 0, 187, {33, 90, 150}},
    {359, 1, 187, {33, 90, 150}},
    {405, 0, 152, {40, 80, 120}},
    {405, 1, 152, {40, 80, 120}},
    {406, 0, 126, {30, 60, 90}},
    {406, 1, 126, {30, 60, 90}},
    {1023, 0, 73, {5, 20, 40, 60}},
    {1023, 1, 73, {5, 20, 40, 60}},
    {366, 0, 118, {40, 90, 114}, 20},
    {366, 1, 118, {40, 90, 114}, 20},
    // 151: set-up 1, the waves rise on frames 0-89 (2-91) and fade with the tint coming (92-107); the
    // great wave rises 8 px a call on calls 109-198; tint and wave fade in 16 calls (200-215); 216.
    {151, 0, 216, {85, 130, 170, 198}},
    {151, 1, 216, {85, 130, 170, 198}},
    // 163: the tint rises 4 a call to 64 on call 16; shards on f = 1-179 (17-195); f = 180 (196) moves
    // on; the tint falls to 0 in 16 calls (197-212); 213.
    {163, 0, 213, {16, 60, 120, 180}},
    {163, 1, 213, {16, 60, 120, 180}},
    // 174: set-up 1; rising 2-17, 18 switches; holding 19-78, 79 switches; the darkening falls 64 by 4
    // below 0 on the 17th call (80-96); 97.
    {174, 0, 97, {10, 40, 88}},
    {174, 1, 97, {10, 40, 88}},
    // 119: set-up 1; fading in 2-17; 18 strikes; orbiting n = 1-89 (19-107); 108 moves on; fading out
    // 109-124; 125 ends; 126.
    {119, 0, 126, {30, 40, 50, 100}},
    {119, 1, 126, {30, 40, 50, 100}},
    {201, 0, 86, {10, 30, 58}, 0, 3, 3},
    {201, 1, 86, {10, 30, 58}, 0, 3, 3},
    {451, 0, 225, {40, 100, 190}},
    {451, 1, 225, {40, 100, 190}},
    {463, 0, 153, {60, 110, 140}},
    {463, 1, 153, {60, 110, 140}},
    {501, 0, 216, {30, 100, 190}},
    {501, 1, 216, {30, 100, 190}},
    {510, 0, 156, {40, 100, 150}},
    {510, 1, 156, {40, 100, 150}},
    {525, 0, 185, {33, 80, 150}},
    {525, 1, 185, {33, 80, 150}},
    // 659 (both dolls of size 1, 568 px apart; the target rests at slide 0 and lands on phase-2 call 65):
    // S + P1 0 on 1, P1 on 1-16, phase 2 call k on 17 + k, n 280 on call 105 (122) with phase 3's first
    // step, 12 closing steps (122-133), R 134.
    {659, 0, 134, {19, 21, 72, 87}},
    {659, 1, 134, {19, 21, 72, 87}},
    // 674 (the fists start 568 - 32 = 536 px short of the target: 11 moves leave 62 px, the 12th 16 px,
    // within 32 whatever the height offset of at most 16): fist i leaves on n 12 i + 1 and hits on
    // n 12 i + 12; fist 3's hit on n 48 fades out on n 63 (call 79), call 80 makes phase 3's first step,
    // 11 closing steps (80-90), R 91.
    {674, 0, 91, {22, 45, 60}},
    {674, 1, 91, {22, 45, 60}},
    // 551: the circle opens on calls 2-17 and phase 2 counts n 1-239 on calls 18-256 whatever the
    // geometry; call 257 starts phase 3, whose 16 calls take the overlay from 128 to 0 (the circle needs
    // 12, the puddle at most 16); R 273. With the target's centre at y 384 the drop falls from 352 to 476
    // in 16 calls (n 81-96) and splashes on n 97-128 (calls 114-145); the columns rise from n 130.
    {551, 0, 273, {60, 120, 140, 190, 215}},
    {551, 1, 273, {60, 120, 140, 190, 215}},
    // 614: S 1; the darkening passes 64 on its 17th call (2-18), where the image shows; phase 2 on 19-109;
    // the fade takes 16 calls (110-125); R 126.
    {614, 0, 126, {18, 60, 100}},
    {614, 1, 126, {18, 60, 100}},
    // 653: S 1; phase 1 k 0-119 on 2-121 (dark from call 31, the dash on 92-121 up to 5 px); the circle
    // opens on 122-132. Phase 2 k 0 on 133: the shot starts at 185 + 32 = 217, 563 px from the target at
    // 780, and is within 32 after 12 moves (k 11); faded on its 16th fade call (k 26, call 159); call 160
    // starts phase 3, the closing takes 161-171; R 172.
    {653, 0, 172, {40, 96, 110, 140}},
    {653, 1, 172, {40, 96, 110, 140}},
    // 755: set-up with phase 1's first call, 16 calls; phase 2 count n on call 16 + n; the notes burst at
    // n 72 and the circle is back to 0 at n 201 (frame 1024); n 202 closes at once; R 219.
    {755, 0, 219, {40, 80, 130, 180}},
    {755, 1, 219, {40, 80, 130, 180}},
    // 773: set-up 1; the tint 16 calls (2-17); the marks from call 18 (f 0) to f 64 (call 82); phase 2
    // calls 83-143; phase 3 16 calls (144-159); R 160.
    {773, 0, 160, {20, 38, 100, 150}},
    {773, 1, 160, {20, 38, 100, 150}},
    // 717: 249 (S, 16 opening calls, phase 2 to count 212 and one more, 17 closing); 728: 335 (S, 32 calls
    // of darkening, 241 of flight, 60 of fading); 736: 285 (S, 16 opening, counts 1-251, 16 ring calls).
    {717, 0, 249, {17, 80, 110, 180}},
    {717, 1, 249, {17, 80, 110, 180}},
    {728, 0, 335, {33, 60, 120, 200}},
    {728, 1, 335, {33, 60, 120, 200}},
    {736, 0, 285, {40, 60, 100, 210}},
    {736, 1, 285, {40, 60, 100, 210}},
};

class EffectShowcase : public testing::TestWithParam<Showcase> {};

TEST_P(EffectShowcase, PlaysToItsEndAndWritesItsFrames) {
    const Showcase& s = GetParam();
    const CapturedSkillEffect captured =
        CaptureSkillEffect(s.skill, s.side, s.calls,
                           {.target_size = 1, .after_end = s.after_end, .wild_species = s.wild_species,
                            .player_species = s.player_species});
    EXPECT_EQ(captured.effect_calls, s.done_call);
    ASSERT_EQ(captured.files.size(), s.calls.size() + (s.after_end > 0 ? 1 : 0));
    for (const std::string& file : captured.files) EXPECT_TRUE(std::filesystem::exists(file)) << file;
}

INSTANTIATE_TEST_SUITE_P(BothSides, EffectShowcase, testing::ValuesIn(kShowcases));

}  // namespace

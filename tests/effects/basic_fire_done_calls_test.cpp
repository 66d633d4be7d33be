// When each basic and fire effect ends and when its user starts acting: the call on which the update
// first returns 0 and the call on which the user's pose first becomes 1, from both sides with dolls of
// size 1 (the user's point x 180 on the left, the target's 780 on the right, both at one height).
#include <gtest/gtest.h>

#include <vector>

#include "tests/effects/done_call_table.h"

namespace {

// Each count walks the effect's stages call by call; "call k" counts from 1, the set-up call.
const DoneRow kRows[] = {
    // 1: set-up falls into the circle's 16 calls (1-16, pose on 1); the eruption counts n = 1 on call 17 and
    // reaches 180 on call 196, which already closes: radius 256 - 16 x 16 = 0 on call 211; 212 returns 0.
    {1, 212, 1, std::vector<int>(48, 4)},
    // 11: set-up returns (1); the charge counts 64 calls (2-65, pose on 65). The shot moves from n = 1
    // (call 66) from x 212 by 46: 212 + 46 x 12 = 764 is within 32 of 780, so it hits on n = 12; it fades
    // 255 - 16 x 16 < 0 on n = 27 (call 92), phase 3 on 93, phase 4 on 94, 0 on 95.
    {11, 95, 65, {}},
    // 12: set-up (1); the sweeps run F = 0..80 (calls 2-82, pose on 2) and F = 81 moves on (83); the beam
    // hits on n = 60 (call 143); the glow rises for frames 0-59 (144-203), 204 starts phase 3, whose 16th
    // call (220) brings both the tint 255 - 16 x 15.9375 and the wash 255 - 16 x 16 to 0; 221 returns 0.
    {12, 221, 2, {}},
    // 13: set-up falls into the ring (n = 1 on call 1); n = 128 on call 128 (pose). The shot of 11 from
    // call 129: hit on n = 12, faded on n = 27 (call 155); 156 ends with the user's pose 0; 157 returns 0.
    {13, 157, 128, {}},
    // 14: set-up (1); the surprise counts n = 1-32 (calls 2-33, pose on 2); the rain's frames 0-119 are
    // calls 34-153; 154 phase 3, 155 phase 4, 156 returns 0.
    {14, 156, 2, std::vector<int>(12, 8)},
    // 15: set-up (1); 30 calls of orbs appearing (2-31, pose on 2); 90 spiralling (32-121); 122 moves on;
    // 30 fading (123-152); 153 phase 4; 154 returns 0.
    {15, 154, 2, {}},
    // 16: set-up (1); the ball starts falling on n = 90 and is at 180 + 25 x 26 / 2 = 505 >= 490 on n = 114
    // (call 115; pose on 2); frames 0-179 (116-295), 296 moves on; frames 0-119 (297-416), 417 phase 4;
    // 418 returns 0.
    {16, 418, 2, std::vector<int>(64, 10)},
    // 17: set-up (1); the flare counts n = 1-76 (calls 2-77, pose on 2); the beam stage's muzzle grows to
    // 6 by n = 32 and shrinks by 0.1875 from n = 160: 0 on n = 191, below 0 on n = 192 (call 269), which
    // ends the stage; 270 starts phase 3, whose 16 calls are 271-286; 287 returns 0.
    {17, 287, 2, std::vector<int>(32, 7)},
    // 18: set-up (1); the circle's 16 calls (2-17, pose on 2). The bomb leaves (212, y) at (17.75, -16)
    // under gravity 1: after k moves it is at (212 + 17.75 k, y - 16 k + k (k - 1) / 2); k = 31 is 35.7
    // from the target, k = 32 is 16, so it strikes on n = 32 (call 49). Explosion k starts 5k calls later
    // and lasts 24 calls: the last one (k = 7) is gone on n = 32 + 35 + 23 = 90, when the bomb's trailing
    // point is long past x 960; n = 90 is call 107; 108 starts phase 3; the radius 32 falls by 3 to
    // 32 - 33 < 0 on its 11th call (119); 120 returns 0.
    {18, 120, 2, std::vector<int>(16, 16)},
    // 19: set-up (1); the streaks run n = 1-69 and the circle grows from n = 60 by 24, past 256 on n = 70
    // (call 71; pose on 2). The muzzle grows for n = 1-29 (29 x 0.1875) and shrinks from n = 130: below
    // 0 on n = 159 (call 230); 231 starts phase 3; the radius 256 falls by 24 to below 0 on its 11th call
    // (242); 243 returns 0.
    {19, 243, 2, std::vector<int>(32, 7)},
    // 20: set-up (1); 16 calls of the circle (2-17, pose on 2); n = 1-179 (calls 18-196); n = 180 (197)
    // falls into phase 3, whose radius 48 and wash 128 are both 0 on its 16th call (212); 213 returns 0.
    {20, 213, 2, std::vector<int>(96, 3)},
    // 21: set-up (1); 60 calls of the satellites (2-61, pose on 2); the muzzle grows to 3 and shrinks
    // from n = 120 for 16 calls to 0, below 0 on n = 136 (call 197); 198 starts phase 3; n = 1-29 fade
    // the satellites (199-227); n = 30 (228) ends; 229 returns 0.
    {21, 229, 2, {}},
    // 22: set-up (1); 64 calls out to radius 256 (2-65, pose on 2). Orbs 0 and 1 start 456.4 from the
    // target and hit after 14 moves of 32 (frames 13 and 23, launched on 0 and 10); orbs 2 and 3 start
    // 801.7 away and hit after 25 moves (frames 44 and 54, launched on 20 and 30). Frame 0 is call 66,
    // so the last hit comes on call 120, which moves on with frame 1; 121 ends, 122 returns 0.
    {22, 122, 2, {}},
    // 23, 30, 31: set-up falls into 16 calls of waiting (1-16, pose on 1); the wave stage counts n = 1 on
    // call 17 and returns 0 in the call that reaches n = 60 (76).
    {23, 76, 1, {}},
    {30, 76, 1, {}},
    {31, 76, 1, {}},
    // 24: set-up (1); n = 1-48 (calls 2-49; pose on 49 with n > 47); the muzzle is 6 from n = 32 and
    // shrinks from n = 160 to below 0 on n = 192 (call 241); n = 1025 (242) falls into phase 3, whose
    // radius (256 by 24) and darkening (64 by 4) are both 0 on its 16th call (257); 258 returns 0.
    {24, 258, 49, std::vector<int>(32, 7)},
    // 25: set-up (1); n = 1-86 (calls 2-87, pose on 87 with n > 85). Both shots fly 32 above and below the
    // target's point, exactly 32 away at best, but 212 + 46k never equals 780: no hit. F = 0 is call 88,
    // F = 90 (178) moves on; the radius 32 falls by 3 below 0 on the 11th closing call (189); 190: 0.
    {25, 190, 87, {}},
    // 26: set-up (1); 16 circle calls (2-17, pose on 2); spear 2 leaves on F = 20 and is at
    // 212 + 46 x 12 = 764 on F = 31; the impact shows 4 cells of 4 calls: over on F = 46 (call 64); 65
    // moves on; 11 closing calls (66-76); 77 returns 0.
    {26, 77, 2, {}},
    // 27: 16 calls of the red glow (1-16); n = 1-59 (17-75); n = 60 (76) falls into phase 3: the wash 128
    // falls by 8 and goes below 0 on its 17th call (92); 93 returns 0. The user's pose is never set.
    {27, 93, 0, {}},
    // 28: 16 circle calls (2-17, pose on 2); F = 0 is call 18; cutter 0 hits on F = 11 (764) and is faded
    // on F = 26, cutter 1 (from F = 10) hits on F = 21 and is faded on F = 36 (call 54): none left, so
    // F = 255 (55) moves on; 11 closing calls (56-66); 67 returns 0.
    {28, 67, 2, {}},
    // 29: 16 circle calls (2-17, pose on 2); n = 1 is call 18. From (180, y - 64) the target is
    // sqrt(600^2 + 64^2) = 603.4 away: 16 a call reaches it (within 32) on the 36th move. Scale k starts
    // on n = 9k + 1, so the last one strikes on n = 19 + 35 = 54 (call 71); 72 moves on; 11 closing calls
    // (73-83); 84 returns 0.
    {29, 84, 2, {}},
    // 32: 16 circle calls (2-17, pose on 2); ball 31 leaves on F = 155 and is still fading at F = 180
    // (hit on 166, faded on 181), so the cap ends the stage: F = 180 is call 198; 11 closing calls
    // (199-209); 210 returns 0. Randoms: no spread, size 4, element 2.
    {32, 210, 2, [] {
         std::vector<int> r;
         for (int k = 0; k < 32; ++k) r.insert(r.end(), {10, 3, 1});
         return r;
     }()},
    // 33: 16 circle calls (2-17, pose on 2); the fans pass the target: the inner balls' line comes within
    // 29.7 of its point, but at distances 552 and 598 along it, outside the 555.5-579.2 where they would
    // be within 32; the outer lines pass 89 away. No hit: F = 60 (call 78) moves on; 11 closing calls
    // (79-89); 90 returns 0.
    {33, 90, 2, {}},
    // 34: set-up (1); 31 calls of fading in (2-32; pose on F = 31, call 32); 60 moves and the hit call
    // (33-93); the fade-out starts after F = 30 and takes 240 / 4 = 60 more (94-183); 184 returns 0.
    {34, 184, 32, {}},
    // 35: the set-up call is phase 1's F = 1 (pose on 1); F = 46 on call 46; phase 2's 60 moves and the
    // call that ends it (47-107); the radius 32 falls by 3 to below 0 on the 11th call (108-118); 119: 0.
    {35, 119, 1, {}},
    // 36: set-up (1); 16 circle calls (2-17, pose on 2). The side lanes pass 568 sin 9 deg = 88.9 from
    // the target and never hit, so the stage runs frames 0-59 and moves on at 60 (18-78); 11 closing
    // calls (79-89); 90 returns 0.
    {36, 90, 2, {}},
    // 37: set-up (1); 60 calls of the user's columns (2-61, pose on 2); 90 calls on the target and the
    // one that ends them (62-152); 12 closing calls from 48 by 4 (153-164); 165 returns 0.
    {37, 165, 2, {}},
    // 38: as 37 with 60 calls on the target: 62-122, 123-134; 135 returns 0.
    {38, 135, 2, {}},
    // 39: with R(6) = 3 every shot flies on the line: shot k leaves on frame 10k, hits after 12 moves
    // (frame 10k + 11) and has faded 16 calls later; shot 2 on frame 46 (call 18 + 46 = 64), leaving
    // nothing showing; 65 moves on; 11 closing calls (66-76); 77 returns 0.
    {39, 77, 2, {3, 3, 3}},
    // 40: set-up (1, pose on 1); 31 shaking calls (2-32); the wash 8 a call passes 128 on the 17th
    // (33-49) and falls below 0 on the 17th (50-66); 67 returns 0.
    {40, 67, 1, {}},
    // 41, 46: set-up falls into the circle's 16 calls (1-16, pose on 1); the flash stage's 47 (17-63);
    // the radius 36 falls by 3 to 0 on the 12th closing call (64-75); 76 returns 0.
    {41, 76, 1, {}},
    {46, 76, 1, {}},
    // 43: set-up falls into 16 calls of darkening (1-16, pose on 1); phase 2's F = 1 is call 17. The width
    // grows by 1/30 to 1 and from F = 89 falls by 1/30: in single precision the 30th step leaves
    // 1.2e-7 and the 31st goes below 0 on F = 118 (call 134), which falls into phase 3; the darkening 64
    // falls by 4 below 0 on the 17th call (150); 151 returns 0.
    {43, 151, 1, {}},
    // 44: set-up (1); 60 calls of plasters and the call that moves on (2-62); 31 squashing (63-93); 31
    // springing back (94-124); 125 returns 0. The user's pose is never set to 1.
    {44, 125, 0, std::vector<int>(9, 16)},
    // 45: set-up (1); two hops of 9 calls (slide -4, -7, -9, -10, -10, -9, -7, -4, 0): 2-19, pose on 19;
    // 60 calls of rings and the call that moves on (20-80); 81 ends; 82 returns 0.
    {45, 82, 19, {}},
    // 47: set-up (1); the wash passes 128 on its 33rd step of 4 (2-34, pose on 2); the sparkle's cells
    // 0, 1, 2, 1 for 6 calls each (35-58); the wash falls below 0 on the 33rd call (59-91); 92 returns 0.
    {47, 92, 2, {}},
    // 48: set-up (1); pose (2); the wash passes 128 on the 33rd call (3-35); below 0 on the 33rd (36-68);
    // 69 returns 0.
    {48, 69, 2, {}},
    // 49: set-up (1); pose (2); the opacity 255 falls by 8.5 below 0 on the 31st call (3-33) and rises
    // past 255 on the 31st (34-64); 65 returns 0.
    {49, 65, 2, {}},
    // 50: set-up (1); 24 calls of swelling (2-25, pose on 2); the flash stage's 47 (26-72); 24 of
    // shrinking (73-96); 97 returns 0.
    {50, 97, 2, {}},
    // 51: set-up (1); F = 1-63 light the orbs and F = 64 moves on (2-65, pose on 2); one call (66); 32
    // fading and the call that ends (67-99); 100 returns 0.
    {51, 100, 2, {}},
    // 52: set-up (1); F = 1-48 of squash (2-49, pose on 2); frames 0-59 and the call that moves on
    // (50-110); 111 ends; 112 returns 0.
    {52, 112, 2, {}},
    // 53: set-up (1); 16 calls of the band (2-17, pose on 2); the sparkle's 24 (18-41); the band 2 by
    // 0.0625 and the darkening 64 by 4 are both 0 on the 32nd call (42-73); 74 returns 0.
    {53, 74, 2, {}},
    // 54: set-up falls into the circle's 16 calls (1-16, pose on 1); n = 1-31 (17-47); n = 32 (48) falls
    // into the closing, 12 steps from 48 by 4 (48-59); 60 returns 0.
    {54, 60, 1, {}},
    // 55: set-up falls into the 32 parting calls (1-32, pose on 1); 32 turning calls and the one that
    // moves on (33-65); the radii 48 fall by 2 to 0 in 24 calls (66-89); 90 returns 0.
    {55, 90, 1, {}},
    // 56, 58: the card volley: the set-up call is the first of 16 wind-up calls (1-16, pose on 1); the
    // flight counts F = 1-89 (17-105) and F = 90 (106) ends and returns 0 at once.
    {56, 106, 1, {}},
    {58, 106, 1, {}},
    // 57, 59: set-up falls into the circle's 16 calls (1-16, pose on 1); F = 1-89 (17-105); F = 90 (106)
    // falls into the closing, 11 steps from 32 by 3 (106-116); 117 returns 0.
    {57, 117, 1, {}},
    {59, 117, 1, {}},
    // 60: as 51: 1 + 64 + 1 + 33 calls, pose on 2; 100 returns 0.
    {60, 100, 2, {}},
    // 61, 62: set-up falls into the circle's 16 calls (1-16, pose on 1); n = 1-63 (17-79); n = 64 (80)
    // falls into the closing, 12 steps from 48 by 4 (80-91); 92 returns 0.
    {61, 92, 1, {}},
    {62, 92, 1, {}},
    // 101: set-up (1); 16 circle calls (2-17, pose on 2); frames 0-89 (18-107); 108 moves on; 11 closing
    // calls from 32 by 3 (109-119); 120 returns 0.
    {101, 120, 2, {}},
    // 102: set-up (1); the ring's frames 0-64 and the call after (2-67, pose on 67); the shot leaves from
    // 212 at 46 a call on n = 1 (call 68), is at 764 on n = 12 and has faded (255 - 16 x 16 < 0) on n = 27
    // (94); 95 moves on; the tint 102 falls by 6.375 to 0 on the 16th call (96-111); 112 returns 0.
    {102, 112, 67, {}},
    // 103: set-up (1); n = 1-60 (2-61, pose on 61); orb frames 0-179 (62-241); 242 moves on; the tint 102
    // is 0 on the 16th closing call (243-258); 259 returns 0.
    {103, 259, 61, std::vector<int>(64, 16)},
    // 104: set-up (1); 31 calls of the orb (2-32, pose on 32); n = 1-59 (33-91); n = 60 (92) drops the orb
    // to -34 x 2 = -68; it falls by 8 onto the user's point y 463 in 67 calls (93-159), then shrinks by
    // 2/30 to 0 in 30 calls while the opacity climbs back (160-189); 190 returns 0.
    {104, 190, 32, {}},
    // 105: set-up (1); pose (2); frames 0-89 (3-92); 93 moves on; frames 0-16 fade the flames (94-110);
    // 111 ends; 112 returns 0.
    {105, 112, 2, std::vector<int>(16, 16)},
    // 106: the javelin volley of 26: 77, pose on 2.
    {106, 77, 2, {}},
    // 107: set-up (1); 16 circle calls (2-17, pose on 2); the outer rows fly 64 from the target's point
    // and never hit, so frames 1-89 run (18-106) and 90 (107) moves on; 11 closing calls (108-118);
    // 119 returns 0.
    {107, 119, 2, {}},
    // 108: set-up (1); frames 0-119 of the birds (2-121) and 122 moves on; frames 0-119 of the orbs
    // (123-242) and 243 moves on; 244 ends; 245 returns 0. The user's pose is never set to 1.
    {108, 245, 0, {}},
    // 109: set-up (1); n = 1-60 (2-61, pose on 2); frames 0-90 (62-152) and 153 moves on; the picture's
    // 255 falls by 7.96875 to 0 on the 32nd call (154-185); 186 returns 0.
    {109, 186, 2, std::vector<int>(32, 16)},
    // 110: skill 1's timeline: 212, pose on 1.
    {110, 212, 1, std::vector<int>(48, 4)},
};

class DoneCalls : public DoneCallTest {};

TEST_F(DoneCalls, EveryEffectEndsAndActsOnItsCall) { ExpectDoneCalls(kRows); }

}  // namespace

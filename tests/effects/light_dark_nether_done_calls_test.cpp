// When each light, dark and nether 601-609 effect ends and when its user starts acting, from both sides,
// with the dolls placed facing each other (user centre x 240, target x 720 on side 0, mirrored on side 1,
// both at y 400, both of size 1). Every number is counted by hand from the effect's timeline: the first
// and the last call are where the counts go wrong, so they are pinned here.
#include <gtest/gtest.h>

#include <vector>

#include "tests/effects/placed_effect_test.h"

namespace {

// Shorthand in the comments: S = the set-up call, P1 k / P2 k / P3 k = call k of phase 1, 2 or 3 (from
// 0), R = the call that finds phase 4 and returns 0. "S + P1 0" is a set-up call that also makes the
// first call of phase 1.
const DoneRow kTimings[] = {
    // 451: S + P1 0 on call 1 (pose), P1 0-15 on 1-16, P2 k on 17 + k; the muzzle (6, less 0.1875 a
    // call from P2 159) is 0 after 32 calls and below 0 on P2 191; P2 192 (call 209) opens phase 3 and
    // makes P3 0; the circle (256, less 24) is 0 by P3 10 and the darkening (64, less 4) on P3 15
    // (call 224), which sets phase 4; R 225. 32 randoms: a heading and a thickness per streak.
    {451, 225, 1, std::vector<int>(32, 5)},
    // 452: S 1 (pose); P1 0-35 on 2-37, P1 36 (call 38) switches; P2 0-59 on 39-98, P2 60 (call 99)
    // switches; P3 0 (call 100) sets phase 4; R 101.
    {452, 101, 1, {}},
    // 453: S 1; P1 0-15 on 2-17 (P1 0 sets the pose); P2 0-89 on 18-107, P2 90 (call 108) switches;
    // the circle (1, less 1/16) reaches 0 on P3 15 (call 124); R 125.
    {453, 125, 2, {}},
    // 454: the javelin: spear 2 leaves at P2 20 from x 272 at 46 px a call and is within 32 of 720 after
    // 10 moves (P2 29); the burst ticks 16 calls (P2 29-44) and sets frame 255 on call 18 + 44 = 62;
    // call 63 starts phase 3, the circle closes in 11 calls (64-74), R 75.
    {454, 75, 2, {}},
    // 455: S + P1 0 on call 1 (pose), P1 0-15 on 1-16; P2 k on 17 + k; P2 180 (call 197) opens phase 3
    // with P3 0; the light (255 less 4.25) is 0 on P3 59 (call 256), which sets phase 4; R 257.
    {455, 257, 1, {}},
    // 456: S 1; P1 0-15 on 2-17 (pose on P1 0); P2 0-59 on 18-77, P2 60 (call 78) switches; the circle
    // (32, less 3) is below 0 on its 11th closing call (79-89); R 90.
    {456, 90, 2, {}},
    // 457: S 1 (16 randoms for the stars); P1 0-15 on 2-17 (pose on P1 0); the widths (6, less 0.1875
    // from P2 160) fall below 0 on P2 192; P2 193 (call 211) switches; P3 0-16 on 212-228, P3 16 sets
    // phase 4; R 229.
    {457, 229, 2, std::vector<int>(16, 2)},
    // 458: S 1; P1 0-32 on 2-34, P1 32 sets the pose; P2 0-149 on 35-184, P2 150 (185) switches; P3 0-166
    // on 186-352, P3 166 sets phase 4; R 353.
    {458, 353, 34, {}},
    // 459: S 1; P1 2-17 (pose); P2 0-85 on 18-103, P2 86 (104) switches; closing 105-115; R 116.
    {459, 116, 2, {}},
    // 460: S 1 sets the pose and phase 2. Star i falls from (720 + (16 i - 32), -200) at 16 px a call and
    // is first within 32 of (720, 400) after 36 moves (dy -24.2; 35 moves leave dy -40.2): stars leave on
    // P2 0, 9, 18 and hit on 35, 44, 53 (call 55), which leaves none; call 56 switches; P3 (57); R 58.
    {460, 58, 1, {}},
    // 461, 462: S 1; P1 0-15 on 2-17 (pose on P1 0; the opening's fourth cell ends on P1 15); P2 0-89 on
    // 18-107, P2 90 (108) switches; P3 0-59 on 109-168, P3 60 (169) sets phase 4; R 170.
    {461, 170, 2, {}},
    {462, 170, 2, {}},
    // 463: S 1; P1 0-100 on 2-102; P2 0-32 on 103-135; P3 0-16 on 136-152; R 153. No pose of 1.
    {463, 153, 0, {}},
    // 464, 465: S 1 sets the pose; P1 32 calls (2-33, 32 x 7.96875 = 255); P2 0-32 on 34-66; P3 32
    // calls (67-98; 465's darkening 64 less 2 is 0 on the same call); R 99.
    {464, 99, 1, {}},
    {465, 99, 1, {}},
    // 466: S 1; P1 0-60 on 2-62; P2 0-30 on 63-93; P3 0-30 on 94-124; R 125. No pose of 1.
    {466, 125, 0, {}},
    // 467: S 1; 30 single-precision steps of 170/30 reach 170.00002 on P1 29 (call 31); P2 0-120 on
    // 32-152; 30 steps back are below 0 on P3 29 (call 182); R 183. No pose of 1.
    {467, 183, 0, {}},
    // 468: S 1; P1 2-17 (pose on P1 0); P2 0-101 on 18-119 (the white-out 255 = 16 x 15.9375 on P2 101,
    // which sets phase 3); P3 16 calls (120-135), the last brings the white to 0; R 136.
    {468, 136, 2, {}},
    // 469: S 1; P1 from P1 0 (call 2, pose): 60 single-precision steps of 128/60 stay just below 128,
    // the 61st (call 62) passes it; P2 0-119 on 63-182, P2 120 (183) switches; P3: 4.25 takes 255 to 0
    // in 60 calls but 128 less 60 x 2.1333334 is still above 0, so both are down on the 61st (184-244);
    // R 245.
    {469, 245, 2, {}},
    // 470: S + P1 0 on call 1 (pose); P1 1-16; P2 k on 17 + k. Orbs leave (240, 336) for (720, 400),
    // 484.2 px at 16 a call: within 32 after 29 moves; orb 2 leaves on k 18 and hits on k 46 (call 63),
    // which leaves none; call 64 switches; closing 65-75; R 76.
    {470, 76, 1, {}},
    // 471: S 1 sets the pose; P1 33 calls (2-34, the darkening passes 64 on the 33rd); P2 k on 35 + k: the
    // width (29 x 3/32 = 2.71875) shrinks from k 119 to 0 on k 147 and below on k 148 (call 183); call
    // 184 switches; P3 16 calls (64 less 4; 185-200); R 201.
    {471, 201, 1, {}},
    // 472: S 1; P1 2-17 (pose); the two fan stars of each volley pass 70 px from the target and fly on,
    // so P2 runs 0-59 (18-77) and P2 60 (78) switches; closing 79-89; R 90.
    {472, 90, 2, {}},
    // 473: S + P1 0 on call 1 (pose); P1 1-16; P2 0-88 on 17-105; P2 89 (call 106) opens phase 3 with its
    // first closing call; 11 closing calls (106-116); R 117.
    {473, 117, 1, {}},
    // 474: the card volley.
    {474, 106, 1, {}},
    // 475: S 1 (32 randoms); P1 0-15 on 2-17, P1 16 (call 18) sets the pose and phase 2; P2 0-59 on 19-78,
    // P2 60 (79) switches; P3 0-15 on 80-95, P3 16 (96) sets phase 4; R 97.
    {475, 97, 18, std::vector<int>(32, 9)},
    // 501: S 1 (96 randoms); P1 0-59 on 2-61 (pose on P1 0); P2 0-120 on 62-182, the call finding 121
    // (183) switches; the backdrop (255 = 32 x 7.96875) falls to 0 on P3 31 (call 215); R 216.
    {501, 216, 2, std::vector<int>(96, 20)},
    // 502: S 1 (pose); P1 0-29 on 2-31, P1 30 (call 32) switches; P2 k on 33 + k; the muzzle grows 29
    // calls (0-28) to 29 x 0.1875 = 5.4375 and shrinks from P2 129 by 0.1875: 0 after 29 calls (157),
    // below 0 on P2 158 (call 191), counter 1024; call 192 switches; P3 (193) sets phase 4; R 194.
    {502, 194, 1, {}},
    // 503: the orbs pass 32 px above and below the target's centre and never hit a size-1 target:
    // P2 0-89 on 18-107, P2 90 (call 108) switches; P3 0-32 on 109-141 (P3 32 sets phase 4); R 142.
    {503, 142, 2, {}},
    // 504: S 1; P1 0-59 on 2-61 (pose on P1 0). The orbs spread 240 px on the diagonals from (240, 400);
    // the farthest, from (70.3, 230.3), is 671.5 px from the target and within 32 after 20 moves of 32
    // (31.5 left): P2 19 (call 81) hides the last, phase 3 with counter 1; P3 (82) sets phase 4; R 83.
    {504, 83, 2, {}},
    // 505: orbs from x 272 at 16 px a call reach 720 - 32 after 26 moves: orb (g, m) leaves on P2
    // 10 g + 2 m and hits on 10 g + 2 m + 25; the last to fade is orb (2, 0) from 255: hit on 45, 0 after
    // 16 fading calls on 60 (call 78), counter 255; call 79 switches; closing 80-90; R 91.
    {505, 91, 2, {}},
    // 506: S 1; P1 0-31 on 2-33 (pose); the orb leaves (240, 336) for (720, 400), 484.2 px at 32 a
    // call: within 32 after 15 moves, P2 14; the picture's counter reaches 60 on P2 73 (call 107),
    // counter 255; call 108 switches; the darkening (255 less 8) is below 0 on P3 31 (call 140); R 141.
    {506, 141, 2, {}},
    // 507: S 1; P1 0-15 on 2-17 (pose); P2 0-85 on 18-103, P2 86 (call 104) switches; closing 105-115;
    // R 116.
    {507, 116, 2, {}},
    // 508: bullets from x 272 at 24 px a call reach 688 after 18 moves: bullet 2 (leaving on P2 20) hits
    // on 37 and fades (255 less 16) to 0 on 52 (call 70), counter 255; call 71 switches; closing 72-82;
    // R 83.
    {508, 83, 2, {}},
    // 509: S 1 (18 randoms of 24: every lance at the user's height, flying level at 48 px a call);
    // P1 0-15 on 2-17 (pose on P1 0); P2 n = 1 on call 18. The last lance starts at n = 69 from x 208 and
    // is at 208 + 48 k after k moves: 1072 still inside the enlarged screen (right edge 1090), 1120 out at
    // k = 19, n = 87 (call 104), counter 300; call 105 switches; P3 0-16 on 106-122; R 123.
    {509, 123, 2, std::vector<int>(18, 24)},
    // 510: S 1; P1 0-15 on 2-17 (pose on P1 0); P2 0-119 on 18-137, P2 120 (call 138) switches; P3 0-16 on
    // 139-155 (P3 16 sets phase 4); R 156.
    {510, 156, 2, {}},
    // 511: S 1; P1 0-59 on 2-61, P1 60 (call 62) switches; P2 0-29 on 63-92, P2 30 (93) switches; P3 0-29
    // on 94-123, P3 30 (124) sets phase 4; R 125. The pose is never set to 1.
    {511, 125, 0, {}},
    // 512: as 507: P2 0-85 on 18-103, P2 86 (call 104) switches; closing 105-115; R 116.
    {512, 116, 2, {}},
    // 513: S 1; P1 2-17 (pose on P1 0); P2 0-159 on 18-177, P2 160 (call 178) switches; closing 179-189;
    // R 190.
    {513, 190, 2, {}},
    // 514: S 1; P1 0-31 on 2-33 (pose on P1 0; 32 x 7.96875 = 255); P2 0-59 on 34-93, P2 60 (94)
    // switches; 255 less 4.25 is 0 on P3 59 (call 154); R 155.
    {514, 155, 2, {}},
    // 515: as 511: S 1, P1 2-62, P2 63-93, P3 94-124, R 125; the pose is never set to 1.
    {515, 125, 0, {}},
    // 516: S + P1 0 on call 1 (pose); P1 1-16; the flash stage always 47 calls (17-63); the circle (36,
    // less 3) is 0 on its 12th closing call (64-75); R 76.
    {516, 76, 1, {}},
    // 517: S + P1 0 on call 1 (pose); P1 1-16; P2 n = 1-31 on 17-47, n = 32 (call 48) switches; the
    // circle (48, less 4) is 0 on its 12th call (49-60); R 61.
    {517, 61, 1, {}},
    // 518: S + P1 0 on call 1 (pose); P2 n = 1 on call 17; the mist is at 255 from n = 32 and fades from
    // n = 90 by 7.96875: exactly 0 on n = 121, below 0 on n = 122 (call 138), counter 180; call 139 opens
    // phase 3 with its first closing step; the circle (32, less 3) closes in 11 calls (139-149); R 150.
    {518, 150, 1, {}},
    // 519: S 1; P1 0-31 on 2-33 (pose on P1 0, 255 reached on P1 31); P2 0-59 on 34-93, P2 60 (call 94)
    // switches; the fog fades 32 calls (95-126); R 127.
    {519, 127, 2, {}},
    // 520: S + P1 0 on call 1 (pose); P2 n = 1 on call 17. Ball 2 leaves on n = 33 from (272, 400) at
    // 14 px a call; after k steps it is at x 272 + 14 k, and its point 4 steps back (56 px) leaves the
    // screen when 272 + 14 k - 56 >= 960: k = 54, n = 86 (call 102); the bounces keep it between the ground
    // line and the top. Call 103 opens phase 3 with its first closing step, 11 calls (103-113); R 114.
    {520, 114, 1, {}},
    // 521: S + P1 0 on call 1 (pose); P2 n = 1 on call 17. Shadow 7 starts at b = 29, rises on n 30-44
    // (age 15), holds from n 45 (age 16) to age 40 on n 69, which turns it to fading; the overlay (128
    // after 16 holding calls) gives 8 back on n 69 and each later call: 0 on n 84, below 0 on n 85
    // (call 101), counter 180; call 102 opens phase 3, 11 closing calls (102-112); R 113.
    {521, 113, 1, {}},
    // 522: S + P1 0 on call 1 (pose); P1 1-16; P2 n = 1 on call 17; n = 90 (call 106) returns 0 at once.
    // Four randoms, one per moon.
    {522, 106, 1, {2, 2, 2, 2}},
    // 523: S 1; P1 2-17 (pose on P1 0); bullets 0 and 3 of each fan pass 70 px from the target and never
    // hit, so phase 2 runs f 0-59 (18-77), f 60 (call 78) switches; 11 closing calls (79-89); R 90.
    {523, 90, 2, {}},
    // 524: the card volley: S with the first wind-up call, 16 wind-up calls, the 90th flight call ends.
    {524, 106, 1, {}},
    // 525: S 1; P1 0-31 on 2-33 (pose on P1 0); P2 0-89 on 34-123, P2 90 (call 124) switches; the
    // darkening (255 less 4.25) is 0 on P3 59 (call 184), pose 0 and phase 4; R 185.
    {525, 185, 2, {}},
    // 605: S 1 (12 randoms: an x offset and a start call per wisp); P1 on call 2 (pose); P2 0-119 on
    // 3-122, P2 120 (call 123) switches; P3 (124) sets phase 4; R 125.
    {605, 125, 2, std::vector<int>(12, 3)},
};

class LightDarkNetherTiming : public PlacedEffectTest {};

TEST_F(LightDarkNetherTiming, EachEffectEndsAndPosesTheUserOnItsCall) {
    for (const DoneRow& row : kTimings) ExpectDoneAndPoseCalls(row);
}

}  // namespace

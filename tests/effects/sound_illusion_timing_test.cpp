// When each sound and illusion effect ends and when its user starts acting, from both sides, with the
// dolls placed facing each other (user centre x 240, target x 720 on side 0, mirrored on side 1, both
// at y 400, both of size 1). Every number is counted by hand from the effect's timeline; the first and
// the last call are where the counts go wrong, so they are pinned here.
#include <gtest/gtest.h>

#include <vector>

#include "tests/effects/placed_effect_test.h"

namespace {

// 751's randoms: ray angles and widths, then the notes' rows (40 - 16 x 2 = 8 px below the centre: all
// hit) and sheets. 752's: each note straight above the target (15 - 15 = 0), sheet 1, cell 4.
std::vector<int> Random751() {
    std::vector<int> r;
    for (int j = 0; j < 16; ++j) r.insert(r.end(), {22 * j, 31});
    for (int k = 0; k < 10; ++k) r.insert(r.end(), {2, 1});
    return r;
}
std::vector<int> Random752() {
    std::vector<int> r;
    for (int i = 0; i < 13; ++i) r.insert(r.end(), {15, 0, 3});
    return r;
}
// `times` copies of a scripted group of randoms.
std::vector<int> Repeat(int times, std::vector<int> group) {
    std::vector<int> r;
    for (int n = 0; n < times; ++n) r.insert(r.end(), group.begin(), group.end());
    return r;
}

// 712's randoms: per streak its angle and thickness, then per orb its x and y offsets. 714's: per orb its
// cell, orbit angle, radius and angular step. 715's: per shot no spread (10 - 10), size 5 and its cell.
std::vector<int> Random712() {
    std::vector<int> r;
    for (int i = 0; i < 16; ++i) r.insert(r.end(), {23 * i, 2 * i});
    for (int j = 0; j < 16; ++j) r.insert(r.end(), {2 * j, 31 - 2 * j});
    return r;
}
std::vector<int> Random714() {
    std::vector<int> r;
    for (int i = 0; i < 8; ++i) r.insert(r.end(), {i + 3, 4 * i, i % 8, 7 - i});
    return r;
}
std::vector<int> Random715() {
    std::vector<int> r;
    for (int i = 0; i < 32; ++i) r.insert(r.end(), {10, 4, i % 2});
    return r;
}

// Shorthand: S = the set-up call, R = the call that finds phase 4 and returns 0.
const DoneRow kTimings[] = {
    // 751: S 1; phase 1 frames 0-69 on calls 2-71 (frame 0 sets the pose; the circle grows by 24 from
    // frame 59 and passes 256 on 69: 11 x 24 = 264); phase 2 frames 0-119 on 72-191 (119 only switches);
    // phase 3 closes 256 by 3 a call: 256 - 3 x 85 = 1, the 86th call (277) reaches 0 or less; R 278.
    {751, 278, 2, Random751()},
    // 752: S 1; phase 1 one call (2) sets the pose; phase 2 frame f on call 3 + f. The large note leaves
    // y -128 at f 121 and after m falls is at -128 + m (m + 1) / 2, 12 px beside the centre: m 31 gives 368
    // (144 + 32^2 > 32^2, a miss), m 32 gives 400, the hit (vel.y -12). Back at 400 after 23 more falls
    // (-11 .. 11), then 12 .. 18 take it to 505 > 490: the ground bounce at m 62. Back at 505 after 23,
    // then 12 .. 34 sum to 595 > 503 (12 .. 33 give 561 - 66 = 495): above 1008 at m 108, f 228 (call
    // 231), frame 1024; call 232 finds 1025 >= 300 and starts phase 3, call 233 sets phase 4; R 234.
    {752, 234, 2, Random752()},
    // 753: S 1; the opening circle 16 calls (2-17, the first sets the pose); phase 2 frames 0-89 on
    // 18-107 (89 only switches); the circle closes 32 by 3: 11 calls (108-118); R 119.
    {753, 119, 2, {1, 0, 5, 1, 7, 0}},
    // 754: S 1; phase 1 frames 0-59 on 2-61 (frame 0 sets the pose). Each ball stands 128 px out on a
    // diagonal, (330.5, 400 -+ 90.5), 399.9 px from the target's centre; its notes fly 24 a call and come
    // within 32 on their 16th move (399.9 - 384 = 15.9). Note k sets off at frame 8 k, hits at 8 k + 15
    // and loses 16 a call from that call: 255 - 16 x 16 < 0 on 8 k + 30. Note 4 is faded at frame 62
    // (call 124), which sets frame 255; call 125 finds 256 >= 240; phase 3 frames 0-29 on 126-155 (29
    // sets phase 4); R 156.
    {754, 156, 2, {0, 1, 0, 1, 0, 1, 0, 1, 0, 1}},
    // 755: S runs phase 1's first call (the pose) on call 1; phase 1 calls 1-16; phase 2 count n on call
    // 16 + n. The ring notes grow 0.8 a call and pass 4 on n 6 (4.0 exactly on the 5th); wait 33 (n 7-39);
    // draw in 33 calls (n 40-72: the circle is 6 x 32 = 192 after n 71 and passes it on n 72, every note
    // to state 4); state 4 counts 16 calls (n 73-88), then the beams widen by 0.1 from n 89 and pass 4 on
    // their 41st step (n 129, 4.0999985 in single precision); state 5 counts 16 (n 130-145), the beams
    // narrow from n 146 below 0 on their 41st step (n 186), where note 0 takes 12 off the circle; 192 / 12
    // = 16 calls (n 186-201) bring it to 0, frame 1024 on call 217. Call 218 counts 1025 >= 280 and runs
    // phase 3 at once: the circle is already 0, phase 4; R 219.
    {755, 219, 1, {3, 0, 7, 1, 5, 0, 9, 1, 2, 0, 11, 1, 4, 0, 6, 1}},
    // 756: S 1; phase 1 frames 0-60 on calls 2-62 (60 requests SE 89 and sets the pose); phase 2 frames
    // 0-60 on 63-123; phase 3 frames 0-59 on 124-183: the alpha (30 x 4 = 120) falls by 4 from frame 30
    // and is 0 on frame 59, phase 4; R 184.
    {756, 184, 62, {}},
    // 701: S 1; the circle opens 16 calls (2-17, the first sets the pose). Phase 2: star 0 leaves (272, 400)
    // at 16 a call and reaches 688 (32 from the target) after 26 moves, frame 25; star 1 (launch 6) on
    // frame 31; stars 2 and 3 (launch 12, 18) pass 16 px off the centre line and need x >= 692.3, 27
    // moves: frames 38 and 44. Each fades 16 a call from its hit: star 3 is 0 on frame 59 (255 - 256),
    // frame 255; call 60 switches (calls 18-78); the circle closes 32 by 3 in 11 calls (79-89); R 90.
    {701, 90, 2, {}},
    // 702: S 1; phase 1 call 0 sets the pose (call 2); the circle is 48 after 12 calls (call 11) and the
    // carousel rises 8 a call from 490 in that call: the 16th rise (362 <= 368) is call 26 (28), phase 2.
    // Phase 2 frames 0-119 and the switching call 120 (29-149); phase 3 calls 0-15 and call 16 (150-166)
    // which sets phase 4; R 167.
    {702, 167, 2, {}},
    // 703: S 1; phase 1 calls 0-29 and call 30 (2-32, the first sets the pose); phase 2 calls 0-89 and 90
    // (33-123); phase 3 calls 0-29 and 30 (124-154); R 155.
    {703, 155, 2, {}},
    // 704: S 1 sets the pose. Opacity 255 falls 8.5 a call: 0 after 30 calls, below 0 on the 31st (2-32);
    // the pillars' phase 2 frames 0-59 and the switching call (33-93); back up in 31 calls (94-124); R 125.
    {704, 125, 1, {}},
    // 705: S 1; opening 16 calls (2-17); the blades never fade, so phase 2 runs frames 0-89 and the
    // switching call (18-108); closing 11 calls (109-119); R 120.
    {705, 120, 2, {}},
    // 706: S 1 sets the pose. The flower fades in 30 calls (2-31) and falls 8 a call from -24: 490 + 24 =
    // 514 = 8 x 64.25, the 65th fall (32-96) ends phase 1; pillars 61 calls (97-157); phase 3 one call
    // (158); R 159.
    {706, 159, 1, {}},
    // 707: S 1 runs phase 1's call 0 (the pose); phase 1 calls 1-15 (2-16); phase 2 frames 0-89 and the
    // switching call (17-107); closing 11 calls (108-118); R 119.
    {707, 119, 1, {}},
    // 708: S 1; opening 16 calls (2-17); phase 2 never ends early: frames 0-149 and the switching call
    // (18-168); closing 11 calls (169-179); R 180.
    {708, 180, 2, {}},
    // 709: S 1; phase 1 calls 0-32 and call 33 (2-35), which sets the pose; phase 2 calls 0-60 and 61
    // (36-97); phase 3 calls 0-63 and 64 (98-162), which sets phase 4; R 163.
    {709, 163, 35, {}},
    // 710: S 1; phase 1 32 calls (2-33, the first sets the pose); phase 2 counts 1-44 and the call that
    // counts 45 (34-78); phase 3 one call (79); R 80.
    {710, 80, 2, {}},
    // 711: S 1; opening 16 calls (2-17). Shots from (272, 400) at 16 a call: shot 0 (launch 0) reaches
    // 688 on frame 25, shot 1 (launch 6) on 31, shots 2 and 3 (launch 12, 18; 16 px off the line) reach
    // 692.3 after 27 moves, frames 38 and 44; shot 3 has faded (16 a call) on frame 59, count 255; call
    // 60 switches (18-78); closing 11 calls (79-89); R 90.
    {711, 90, 2, {}},
    // 712: S 1; phase 1 counts 1-60 (2-61; the last sets the pose); phase 2 counts 0-179 and the switch at
    // 180 (62-242); the tint 64 falls 4 a call to 0 on the 16th call of phase 3 (243-258); R 259.
    {712, 259, 61, Random712()},
    // 713: S 1; phase 1: the mirror gains 8.5 a call from call 15 and is 255 on call 44 (2-46, the first
    // sets the pose); phase 2 counts 1-89 (47-135) and count 90 runs phase 3's call 0 (136); the mirror
    // is 0 on phase-3 call 29 (255 = 30 x 8.5), where the circle starts closing: 32 - 3 x 11 < 0 on call
    // 39 (136-175); R 176.
    {713, 176, 2, {}},
    // 714: S runs phase 1's call 0 (the pose); phase 1 calls 1-15 (2-16). Phase 2 count n on call 16 + n:
    // the orbs grow 0.2 a call and pass 4 on n 20 (4.0000005 in single precision); from n 1 each of the
    // eight sinks the centre 138 / 384 = 0.359375 a call: 352 + 48 x 8 x 0.359375 = 490 after n 48, so
    // n 49 passes 490 and every orb goes to state 2; the pillars widen 0.2 from n 50 and pass 4 on n 69;
    // state 3 counts 8 a call from n 70: 384 after n 117, so orbs 1-7 move on at n 118 and orb 0 at 119;
    // orbs 1-7 fade 4 a call from n 119 and pass below 0 on n 182 (255 - 256), frame 1024 (call 198);
    // call 199 counts 1025 and runs the winding up: the circle 128 closes 12 a call, 0 on the 11th call
    // (199-209); R 210.
    {714, 210, 1, Random714()},
    // 715: S 1; phase 1: the tint gains 2 a call and is 64 on the 32nd (2-33, the first sets the pose).
    // Phase 2: shot i starts on frame 5 i at (272, 400), 46 a call, and reaches 688 on its 10th move,
    // frame 5 i + 9; shot 31 hits on frame 164 and has faded on frame 179, count 255; call 180 switches
    // (34-214); the tint falls 4 a call to 0 on the 16th call (215-230); R 231.
    {715, 231, 2, Random715()},
    // 716: S runs phase 1's call 0 (the pose); phase 1 calls 1-15 (2-16). Phase 2 count n on call 16 + n:
    // orb k counts from n 4k + 34, reaches 64 on n 4k + 97 and loses 32 a call from 255: 0 on its 8th
    // call, n 120 for orb 4. From there the burst loses 4 a call from 255 and passes below 0 on n 183
    // (call 199), frame 1024; call 200 counts 1025 and runs the winding up: 11 calls (200-210); R 211.
    {716, 211, 1, {}},
    // 757: S 1 (each note aimed straight at the target, sheet 0, cell 0); the opening circle 16 calls
    // (2-17, the first sets the pose); phase 2 f on call 18 + f. From (272, 400) a note moving 46 a call is
    // within 32 of 720 on its 10th move (732): note k, launched at f = 5 k, hits at 5 k + 9 and is faded
    // 16 calls later (255 - 16 x 16 < 0) at 5 k + 24; the last (k = 31) at f 179, when every alpha is 0.
    // Either way call 198 finds f >= 180 and starts phase 3; the circle 32 closes by 3: 11 calls
    // (199-209); R 210.
    {757, 210, 2, Repeat(32, {10, 0, 0})},
    // 758: S 1; circle 2-17; phase 2 f 0-89 on 18-107, call 108 (f 90) moves on; phase 3 one call
    // (109); R 110.
    {758, 110, 2, Repeat(8, {0, 0})},
    // 759: S 1; phase 1 the tint by 4 to 64: 16 calls (2-17); phase 2 f 0-179 on 18-197, call 198 moves
    // on; phase 3 64 by 4: 16 calls (199-214); R 215.
    {759, 215, 2, Repeat(4, {0})},
    // 760: S runs phase 1's first call (the pose); phase 1 calls 1-16; phase 2 f on 17 + f, call 167 (f
    // 150) moves on; phase 3 closes 48 by 4: 12 calls (168-179); R 180.
    {760, 180, 1, Repeat(12, {0, 0})},
    // 761: S 1 sets the pose; phase 1 f on call 2 + f, call 32 (f 30) switches; phase 2 f on 33 + f:
    // swing 0-59, fade 60-89 (33-122); from call 123 the target hops by -4, -3, -2 ...: after k moves
    // it has risen k (k + 1) / 2 - 5 k. Placed at centre y 400 it starts on slide_y -63, so the first
    // landing needs 68 >= 63: k 17 (call 139); the second hop from 0 takes 9 (sum 0; calls 140-148);
    // phase 3 102 by 6.375: 16 calls (149-164); R 165.
    {761, 165, 1, {}},
    // 762: S 1; circle 2-17; phase 2 f 0-119 on 18-137; pulse steps 1-48 on calls 138-185; call 186
    // restores the scales; phase 3 closes 48 by 4: 12 calls (187-198); R 199.
    {762, 199, 2, Repeat(3, {0, 0})},
    // 763: S 1; tint to 64 by 4: 16 calls (2-17); phase 2 f 0-179 on 18-197, 198 moves on; phase 3 16
    // calls (199-214); R 215.
    {763, 215, 2, Repeat(8, {0})},
    // 764: S 1 sets the pose; phase 1 f 0-59 on 2-61, call 62 (f 60) moves on; the drop 72 calls
    // (63-134); phase 3 one call (135); R 136.
    {764, 136, 1, {}},
    // 765: S 1; tint to 255 by 15.9375: 16 calls (2-17); phase 2 f 0-149 on 18-167, 168 moves on; phase
    // 3 16 calls (169-184); R 185.
    {765, 185, 2, Repeat(8, {0, 0})},
    // 766: S runs phase 1's first call (the pose); phase 1 calls 1-16; phase 2 n on call 16 + n. The
    // notes grow 0.4 a call and pass 4 on n 10 (4.0000005), hold until work_f passes 64 (n 11-75: 65
    // counts, state 2 on n 75), fade by 16 from n 76 below 0 on n 91 (frame 1024); n 92 (call 108)
    // passes to phase 3 at once: 128 - 12 j reaches 0 or less on j 11 (call 118); R 119.
    {766, 119, 1, Repeat(4, {0, 0})},
    // 767 and 769: 766's ring (the circles time nothing): R 119.
    {767, 119, 1, Repeat(4, {0, 0})},
    // 768: S 1 sets the pose; phase 1 f on call 2 + f, call 32 (f 30) moves on; the user hops from call 33
    // by -4, -3 ...: from slide_y -63 the first landing needs k (k + 1) / 2 - 5 k >= 63: k 17 (call 49);
    // three more hops of 9 land on 58, 67 and 76; phase 3 f on 77 + f, call 107 (f 30) ends it; R 108.
    {768, 108, 1, Repeat(3, {0})},
    {769, 119, 1, Repeat(4, {0, 0})},
    // 770: S 1; circle 16 calls (2-17, the first sets the pose); phase 2 f 0-119 on 18-137, call 138
    // moves on; phase 3 closes 48 by 4: 12 calls (139-150); R 151.
    {770, 151, 2, Repeat(3, {0, 0})},
    // 771: S 1 sets the pose; the tint by 4 passes 64 on its 17th call (68: calls 2-18); phase 2 f 0-119
    // on 19-138, call 139 restores the scales and moves on; phase 3 64 by 4: 16 calls (140-155); R 156.
    {771, 156, 1, {}},
    // 772: S 1; wind-up 16 calls (2-17, the first sets the pose); phase 2 f 0-59 on 18-77, call 78 moves
    // on; phase 3 61 calls (79-139, the 61st raises frame to 61 > 60); R 140.
    {772, 140, 2, {}},
    // 773: S 1 sets the pose; the tint by 6.375 is 102 after 16 calls (2-17); f 0 on call 18, f 64 on
    // call 82 moves on; phase 2 f 0-59 on 83-142, call 143 moves on; phase 3 102 by 6.375: 16 calls
    // (144-159); R 160.
    {773, 160, 1, {}},
    // 774: S 1; phase 1 f on 2 + f (f 0 sets the pose), call 18 (f 16) moves on; phase 2 n on call 18 + n,
    // call 138 (n 120) moves on; phase 3 f on 139 + f, call 155 (f 16) ends it; R 156.
    {774, 156, 2, {}},
    // 775: S 1; wind-up 16 calls (2-17, the first sets the pose); phase 2 f 0-59 on 18-77, call 78 moves
    // on; phase 3 one call (79); R 80.
    {775, 80, 2, {}},
    // 776: S 1 sets the pose; the mark by 15.9375 reaches 255 on its 16th call (2-17); phase 2 f 0-59 on
    // 18-77, call 78 moves on; phase 3 16 calls (79-94); R 95.
    {776, 95, 1, {}},
    // 777: S 1; circle 16 calls (2-17, the first sets the pose); phase 2 n on call 17 + n, call 167 (n
    // 150) moves on; phase 3 the picture 128 by 8: 16 calls (168-183); R 184.
    {777, 184, 2, Repeat(5, {0, 0})},
    // 778: S runs phase 1's first call (the pose); phase 1 calls 1-16; phase 2 n on call 16 + n. From
    // P (272, 400) a note flies with vel (448 x 0.5 / 28, 90 / 28 - 14) = (8, -10.79), gravity 1: it
    // lands after 29 moves (y 493.2) at x 504 and is re-aimed at (216 / 28, -90 / 28 - 14) = (7.71,
    // -17.21); it hits the target on the 27th move (712.3, 376.2; 25 px off, the 26th is 36 px off),
    // turns back, lands after 29 (498.4, x 488.6), reaches the user on the 29th (264.9, 396.8; the
    // 28th is 35.5 px off), turns, lands after 31 (496.4) at x 504 again, hits the target on the 27th
    // and flies on, lands on the 36th (x 781.7) and its trailing point (x - 30.9) passes 960 on the 28th
    // move (x 997.7): 209 moves. Note 3 moves from n 25, so it leaves on n 233 (call 249), frame 1024;
    // call 250 (n 1025) closes the circle at once: 32 by 3, 11 calls (250-260); R 261.
    {778, 261, 1, Repeat(4, {0, 0})},
    // 779: S 1; circle 2-17 (pose on 2); phase 2 n on call 17 + n, call 137 (n 120) moves on; phase 3
    // closes 32 by 3: 11 calls (138-148); R 149.
    {779, 149, 2, Repeat(3, {0, 0})},
    // 780: S runs phase 1's first call (the pose); phase 1 calls 1-16; phase 2 n on call 16 + n; call
    // 136 (n 120) closes at once: 11 calls (136-146); R 147.
    {780, 147, 1, Repeat(3, {0, 0})},
    // 781: S 1; circle 2-17 (pose on 2); phase 2 f on call 18 + f. The middle note of each fan flies
    // straight at the target 32 a call and hits on its 13th move (exactly 32 px off); the outer notes,
    // 9 degrees off, pass 70 px wide and never fade, so phase 2 runs to f 60 (call 78); 11 closing calls
    // (79-89); R 90.
    {781, 90, 2, Repeat(9, {0, 0})},
    // 782: the card volley: S with the first wind-up call, 16 wind-up calls, the 90th flight call ends.
    {782, 106, 1, {}},
    // 783: S 1; phase 1 f on call 2 + f, f 30 (call 32) sets the pose, call 62 (f 60) moves on; phase 2 f
    // on 63 + f, call 123 (f 60) moves on; phase 3 f on 124 + f, call 154 (f 30) ends it; R 155.
    {783, 155, 32, Repeat(3, {0, 0})},
    // 717: S 1; phase 1 calls 2-17 (2 sets the pose); phase-2 count c on call 18 + c. The main orb grows
    // 3/16 a call to 6 (c 0-79), flies c 80-179, shrinks from c 180 to exactly 0 after 32 calls and below 0
    // on c 212 (call 230): counter 1024, then 1025; call 231 finds it >= 240; phase 3 counts to 17 on
    // calls 232-248; R 249.
    {717, 249, 2, {}},
    // 718: S 1; the tint rises 2 a call and passes 64 on the 33rd (2-34), which sets the pose; phase 2
    // frames 0-99 on 35-134, 100 on 135; the tint falls 2 a call below 0 on the 33rd (136-168); R 169.
    {718, 169, 34, {}},
    // 719: S 1 (sets the pose); phase 1 one call (2); phase 2 frames 0-59 on 3-62, 60 on 63; phase 3 from
    // opacity 0 by 8.5: above 255 on the 31st call (263.5; 30 give 255), calls 64-94; R 95.
    {719, 95, 1, {}},
    // 720: S 1; phase 1 from call 2 (pose), wash +4 passes 128 on the 33rd call (34); phase 2 frames 0-59
    // on 35-94, 60 on 95; phase 3 falls by 4 below 0 on its 33rd call (96-128); R 129.
    {720, 129, 2, {}},
    // 721: S 1 (pose); the shadow grows by 1/30 and reaches 1 on the 30th call (2-31); phase 2 counts to 90
    // on 32-121; the shadow shrinks by 1/30 to 0 or less on the 30th call (122-151); R 152.
    {721, 152, 1, {}},
    // 722, 725: S 1 (pose); the tint rises by 64/30 and reaches 64 on the 30th call (2-31); phase 2 calls
    // 0-89 and 90 on 32-122; the tint falls to 0 or less on the 30th call (123-152); R 153.
    {722, 153, 1, {}},
    {725, 153, 1, {}},
    // 723, 724, 726: S 1 (pose); 255/16 a call: 16 calls (2-17); phase 2 91 calls (18-108); 255 - 15 k
    // reaches 0 on the 17th call (109-125); R 126.
    {723, 126, 1, {}},
    {724, 126, 1, {}},
    {726, 126, 1, {}},
    // 727: S 1; phase 1 30 calls (2-31, the first sets the pose); phase 2 31 calls (32-62); phase 3 30 calls
    // (63-92); R 93.
    {727, 93, 2, {}},
    // 728: S 1; phase 1 from call 2 (pose): 255/32 a call reaches 255 on the 32nd (2-33); phase 2 241
    // calls (34-274); the tint falls 4.25 a call to 0 on the 60th (275-334); R 335.
    {728, 335, 2, {}},
    // 729: S 1; phase 1 91 calls (2-92, the first sets the pose; the alpha rises 4 on 60 of them to 240);
    // phase 2 31 calls (93-123); phase 3 turns 30 calls, then loses 4 a call: 0 on the 60th (124-213); R 214.
    {729, 214, 2, {}},
    // 730: S 1; phase 1 from call 2 (pose): the radius grows 3 a call and reaches 36 on the 12th call (13),
    // the first of the circle's 62 moves (step counts 0-61, calls 13-74; 61 > 60 puts it on the target and
    // ends the phase); the flash 47 calls (75-121); the circle closes 36 by 3 in 12 calls (122-133); R 134.
    {730, 134, 2, {}},
    // 731: S 1; phase 1 60 calls (2-61, the first sets the pose); phase 2 31 (62-92); phase 3 31 (93-123);
    // R 124.
    {731, 124, 2, {}},
    // 732: S 1 (pose); phase 1 31 calls (2-32); phase 2 41 (33-73); phase 3 31 (74-104); R 105.
    {732, 105, 1, {}},
    // 733: never poses the user; S 1; the tint rises by 64/30 and reaches 64 on the 30th call (2-31); phase
    // 2 121 calls (32-152); the tint falls to 0 or less on the 30th call (153-182); R 183.
    {733, 183, 0, {}},
    // 734, 735: S 1 (pose); 255/16 a call: 16 calls (2-17); phase 2 91 (18-108); 255 - 15 k reaches 0 on
    // the 17th (109-125); R 126.
    {734, 126, 1, {}},
    {735, 126, 1, {}},
    // 736: S 1; the circle opens 16 calls (2-17, the first sets the pose); phase-2 count n on call 17 + n:
    // the drop, splash and bubbles run to n 179, the sleep mark n 180-251 (3 rounds of 6 cells x 4), which
    // ends the phase on call 268; the ring (1 after 16 of the splash's 32 calls) shrinks by 1/16 to 0 on
    // the 16th call (269-284); R 285.
    {736, 285, 2, {}},
    // 737: S makes wind-up call 0 (pose); wind-up calls 1-15 on 2-16; phase-2 count n on call 16 + n; count
    // 90 returns 0 at once: R 106.
    {737, 106, 1, {}},
    // 738: S makes the opening's first call (pose); opening calls 1-16; phase-2 count n on call 16 + n. The
    // stars hop from (272, 400) at (8, -10.79) under gravity, land, hop onto the target, back to the user and
    // through the target again; stepping the hops by the rules puts the trailing points of all four off the
    // screen at count 233 (call 249): 1024. Call 250 counts past 280 and makes the first closing call; the
    // circle closes 32 by 3 in 11 calls (250-260); R 261.
    {738, 261, 1, {}},
    // 739: S 1; opening 16 calls (2-17, the first sets the pose); the fanned orbs 9 degrees off the aim pass
    // 70 px wide of the target's centre and never fade, so phase 2 runs counts 0-59 (18-77) and 60 moves on
    // (78); closing 11 calls (79-89); R 90.
    {739, 90, 2, {}},
    // 740: S 1; opening 16 calls (2-17, pose on the first); phase 2 counts 0-89 (18-107), 90 moves on (108);
    // closing 11 calls (109-119); R 120.
    {740, 120, 2, {}},
    // 741: the card volley: S with the first wind-up call, 16 wind-up calls, the 90th flight call ends.
    {741, 106, 1, {}},
    // 742: never poses the user; S 1; phase 1 one call (2); phase 2 91 calls (3-93); phase 3 one (94); R 95.
    {742, 95, 0, {}},
};

class SoundIllusionTiming : public PlacedEffectTest {};

TEST_F(SoundIllusionTiming, EachEffectEndsAndPosesTheUserOnItsCall) {
    for (const DoneRow& row : kTimings) ExpectDoneAndPoseCalls(row);
}

}  // namespace

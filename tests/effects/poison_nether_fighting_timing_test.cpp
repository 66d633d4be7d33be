// When each poison, nether 610-624 and fighting effect ends and when its user starts acting, from both
// sides, with the dolls placed facing each other (user centre x 240, target x 720 on side 0, mirrored on
// side 1, both at y 400, both of size 1). Every number is counted by hand from the effect's timeline;
// the first and the last call are where the counts go wrong, so they are pinned here.
#include <gtest/gtest.h>

#include <vector>

#include "tests/effects/placed_effect_test.h"

namespace {

// Shorthand: S = the set-up call, O = the 16 calls of an opening circle (the first sets the pose), R =
// the call that finds phase 4 and returns 0. Geometry: the point in front of the user P = (272, 400),
// the target's centre T = (720, 400), its hit radius 32.
const DoneRow kTimings[] = {
    // 551: S 1, O 2-17 (4 a call up to 48); phase 2 counts n = 1-239 on calls 18-256. The drop grows
    // n 65-80, falls 1, 2, 3... px from 368 to 476 (108 px: 15 calls, n 81-95), splashes n 96-127 (the
    // overlay reaches 128 after 16 calls and stays), the puddle (1) shrinks 1/64 a call to 0 by n 191.
    // Call 257 (n 240) runs phase 3's first call; the overlay falls 8 a call: 16 calls (257-272), the
    // circle 12; the last one sets phase 4; R 273.
    {551, 273, 2, {}},
    // 552: S 1, O 2-17, phase 2 n 1-179 on calls 18-196, call 197 (n 180) starts phase 3; the circle
    // (32) closes by 3: 11 calls (198-208), R 209.
    {552, 209, 2, {}},
    // 553: the javelin volley: spear 2 leaves on frame 20 and hits after 10 moves (frame 29); the burst
    // ticks 16 calls (frames 29-44) and ends phase 2 on call 18 + 44 = 62; call 63 starts phase 3, the
    // circle closes in 11 calls (64-74), R 75.
    {553, 75, 2, {}},
    // 554, every random 10 (straight at T, scale 11, cell 3): S 1, phase 1 16 calls (2-17); shot 31
    // leaves on f 155 and after its 10th move (f 164) is 12 px past T, a hit (the 9th leaves 34 px);
    // 255 less 16 a call is below 0 on the 16th fade (f 179, call 197), which sets the counter to 255;
    // call 198 starts phase 3: 4 less 0.25 a call, 16 calls (199-214), R 215.
    {554, 215, 2, std::vector<int>(96, 10)},
    // 555, every random 10 (straight down at 16 px): S 1, phase 1 32 calls (2-33); from T - (0, 64) the
    // drops hit on f 1 and reach y 496 >= 490 on f 9, where they stop and fade 16 a call: 0 on f 24
    // (call 58), which sets the counter to 255; call 59 starts phase 3, whose one call (60) ends; R 61.
    {555, 61, 2, std::vector<int>(48, 10)},
    // 556: S 1, phase 1 f 0-29 on 2-31, f 30 on 32; phase 2 f 0-14 on 33-47, f 15 on 48; phase 3
    // f 0-29 on 49-78, f 30 on 79 sets phase 4; R 80.
    {556, 80, 2, {}},
    // 557: S 1 sets the pose; O 2-17 (4 a call up to 48); phase 2 n 1-89 on 18-106, n 90 on 107; the
    // circle closes by 4: 12 calls (108-119), R 120.
    {557, 120, 1, {}},
    // 558: S 1; the tint rises by 4 to 64: 16 calls (2-17); phase 2 f 0-89 on 18-107, f 90 on 108;
    // phase 3 f 0-15 on 109-124, f 16 on 125 sets phase 4; R 126.
    {558, 126, 2, {}},
    // 559: S 1, O 2-17 (4 a call up to 48); phase 2 f 0-119 on 18-137, f 120 on 138; phase 3 f 0-15 on
    // 139-154, f 16 on 155 sets phase 4; R 156.
    {559, 156, 2, {}},
    // 560: S 1 sets the pose; 1/30 a call passes 1 in single precision on the 30th call (2-31); phase 2
    // f 0-89 on 32-121, f 90 on 122; the height falls by 1/30 to 0 or below on the 30th call (123-152);
    // R 153.
    {560, 153, 1, {}},
    // 561: S 1 is the opening's first call (the pose), the opening ends on call 16; phase 2 n 1-179 on
    // 17-195: the drop grows n 1-16, falls 108 px in 15 calls (n 17-31), splashes n 32-63 (the wash at
    // 128 and the puddle at 1 after 16 calls); call 196 (n 180) runs phase 3's first call; wash and
    // puddle reach 0 on the 16th (211); R 212.
    {561, 212, 1, {}},
    // 562: S 1, O 2-17, phase 2 n 1-119 on 18-136, n 120 on 137; closing 138-148, R 149.
    {562, 149, 2, {}},
    // 563: S 1, O 2-17; blob k leaves P on f 16 k with (14, -16) and gravity: after 32 moves it is at
    // T - (0, 16), a hit (31 moves: d^2 1157); its burst ticks 16 calls from the next one and hides it
    // on f 16 k + 47; blob 2 on f 79 (call 97), which sets the counter to 255; call 98 starts phase 3,
    // closing 99-109, R 110.
    {563, 110, 2, {}},
    // 564: S 1, O 2-17; the middle shot of each fan hits after 10 moves, the side ones (9 degrees off)
    // pass 64 px and more from T and keep their alpha, so phase 2 runs f 0-59 on 18-77, f 60 on 78;
    // closing 79-89, R 90.
    {564, 90, 2, {}},
    // 565: S 1, O 2-17, phase 2 f 0-119 on 18-137 (never early), f 120 on 138; closing 139-149, R 150.
    {565, 150, 2, {}},
    // 566: the card volley.
    {566, 106, 1, {}},
    // 567 (the mist's timeline): S 1 is the opening's first call (the pose), the opening ends on call 16;
    // phase 2 n 1 on 17; 255 / 32 a call up to 255, down from n 90: 32 steps to exactly 0, the 33rd
    // (n 122, call 138) goes below and sets the counter to 180; call 139 runs the first closing call,
    // 11 in all (139-149), R 150.
    {567, 150, 1, {}},
    // 610: S 1 is the opening's first call (the pose), the opening ends on call 16; phase 2 n 1-79 on
    // 17-95; call 96 (n 80) runs the first closing call, 11 closing calls (96-106), R 107.
    {610, 107, 1, {}},
    // 611: S 1, O 2-17, phase 2 n 1-89 on 18-106, n 90 on 107; closing 108-118, R 119.
    {611, 119, 2, {}},
    // 612: S 1; phase 1 60 calls (2-61, the first sets the pose); phase 2 calls 0-29 on 62-91, call 30 on
    // 92; phase 3 calls 0-29 on 93-122, call 30 on 123 sets phase 4; R 124.
    {612, 124, 2, {}},
    // 613: S 1, O 2-17, phase 2 n 1-119 on 18-136, n 120 on 137; closing 138-148, R 149.
    {613, 149, 2, {}},
    // 614: S 1 sets the pose; the darkening rises by 4 and passes 64 on its 17th call (2-18); phase 2
    // f 0-89 on 19-108, f 90 on 109; 64 less 4 a call is 0 on the 16th (110-125); R 126.
    {614, 126, 1, {}},
    // 615: S 1; phase 1 calls 0-15 on 2-17 (the pose), call 16 on 18; phase 2 f 0-149 on 19-168, f 150
    // on 169; the pool (capped at 1) shrinks by 1/30 to 0 or below on the 30th call (170-199); R 200.
    {615, 200, 2, {}},
    // 616: S 1, O 2-17, phase 2 f 0-59 on 18-77, f 60 on 78; phase 3 f 0-15 on 79-94, f 16 on 95; R 96.
    {616, 96, 2, {}},
    // 617: S 1; 255 / 32 a call reaches 255 on the 32nd call (2-33); phase 2 calls 0-59 on 34-93, call
    // 60 on 94; 255 / 60 a call to 0: 60 calls (95-154), the last sets phase 4; R 155.
    {617, 155, 2, {}},
    // 618: S 1; phase 1 16 calls (2-17); phase 2 f 0-59 on 18-77, f 60 on 78; phase 3 f 0-15 on 79-94,
    // f 16 on 95 sets phase 4; R 96.
    {618, 96, 2, {}},
    // 619: S 1, O 2-17. Orb i leaves P on f 10 i at 24 px a call: 448 - 24 m <= 32 first at m 18, a hit
    // on f 10 i + 17; it fades 16 a call to 0 on its 16th fade (f 10 i + 32). Orb 2 is gone on f 52
    // (call 70), which sets the counter to 255; call 71 starts phase 3, the circle closes in 11 calls
    // (72-82), R 83.
    {619, 83, 2, {}},
    // 620: S 1, O 2-17, phase 2 n 1-89 on 18-106, n 90 on 107; closing 108-118, R 119.
    {620, 119, 2, {}},
    // 621: S 1 is also the opening's first call (the pose), the opening ends on call 16; phase 2 n 1 on
    // 17. Ball i leaves at n 16 i + 1 with (7, -13.1875) and gravity; its 33rd move lands (x 503) and
    // bounces with (6.78125, -18.8125); 31 moves later it hits the target (d^2 841), 39 after the bounce
    // it lands at 767.47 and keeps its speed; its point 4 moves back passes 960 33 moves later: 105 moves
    // in all. Ball 2 is off at n 137 (call 153), which sets the counter to 180; call 154 starts phase 3
    // with its first closing step, 11 closing calls (154-164), R 165.
    {621, 165, 1, {}},
    // 622: S 1, O 2-17; the middle fireball hits on its 13th move (32 px from T), the two others, 9
    // degrees off, pass 65 and 70 px from it and keep their alpha, so phase 2 runs f 0-59 on 18-77 and
    // f 60 on 78; closing 79-89, R 90.
    {622, 90, 2, {}},
    // 623: the card volley: S with the first wind-up call, 16 wind-up calls, the 90th flight call ends.
    {623, 106, 1, {}},
    // 624: S 1; phase 1 one call (2) sets the pose; phase 2 f 0-89 on 3-92, f 90 on 93; phase 3 f 0-29
    // on 94-123, f 30 on 124 sets phase 4; R 125.
    {624, 125, 2, {}},
    // 651: S 1 sets the pose; the darkening rises 2 a call to 64: 32 calls (2-33); the sparkle starts on
    // phase-1 call 32 and is back at cell 0 on call 55 (5 + 6 + 6 + 6 counts), where the circle starts
    // opening: 11 steps of 3 pass 32 on call 65 (overall 67). Phase 2 n 1 on 68: the shot from (272, T.y)
    // at 46 px is 12 px past T after 10 moves (n 10), fades 16 a call to 0 at n 25 (call 92), which sets
    // the counter to 255; call 93 starts phase 3; the darkening falls 2 a call: 32 calls (94-125); R 126.
    {651, 126, 1, {}},
    // 652: S 1 sets the pose; phase 1 f 0-65 on 2-67, f 66 on 68; the fist hits at n 10 and is faded at
    // n 25 (call 93); call 94 starts phase 3; the circle, opened 6 steps to 18, closes in 6 calls
    // (95-100); R 101.
    {652, 101, 1, {}},
    // 653: S 1 sets the pose; phase 1 k 0-119 on 2-121; the circle opens 11 calls at k 120 (122-132).
    // The fixture stands the user at 240 by a slide of 60 px, which the dash caps at 5 px on its first
    // call: the user is then at 185 and the shot starts at 217. Phase 2 k 0 on 133: 503 px from T, the
    // shot is within 32 after 11 moves (k 10), faded on its 16th fade call (k 25, call 158), which sets
    // k to 255; call 159 starts phase 3, closing 160-170; R 171.
    {653, 171, 1, {}},
    // 654: S 1; phase 1 32 calls (2-33, the first sets the pose); the two shots fly 32 px above and below
    // T's centre line and miss (the boundary counts only at dx 0, which 448 / 46 never gives), so phase 2
    // runs k 0-89 on 34-123; call 124 starts phase 3; the backdrop needs 32 calls to fade (125-156); R 157.
    {654, 157, 2, {}},
    // 655: S 1; phase 1 32 calls (2-33, the first sets the pose); phase 2 n 1 on 34: the orb grows 29
    // calls to 5.4375, the head flies n 30-129, from n 130 the orb shrinks by 0.1875: below 0 on the 30th
    // (n 159, call 192), which sets the counter to 1024; call 193 starts phase 3; the second backdrop
    // fades in 32 calls (194-225); R 226.
    {655, 226, 2, {}},
    // 656: S 1; phase 1 32 calls (2-33), the last sets the pose; phase 2 k 0-59 on 34-93, k 60 on 94; the
    // backdrop fades in 32 calls (95-126); R 127.
    {656, 127, 33, {}},
    // 657: S 1; phase 1 k 0-29 on 2-31 (the first sets the pose; the ball grows to 2); it rises 24 a call
    // from 400 above -68 in 20 calls (32-51), the backdrop fades in 32 (52-83). Phase 2 n 1-59 on 84-142,
    // the backdrop fades out from n 60: 32 calls (143-174). The ball falls 48 a call from -68: 10 calls
    // to 412 (175-184); from call 185 it shrinks by 2/30 while the doll comes back 8.5 a call: the 30th
    // (214) has both done; R 215.
    {657, 215, 2, {}},
    // 658: S 1; phase 1 32 calls (2-33), the last sets the pose; phase 2 k 0-89 on 34-123, k 90 on 124;
    // the backdrop fades out in 32 calls (125-156); R 157. Its 16 random values are drawn in S.
    {658, 157, 33, std::vector<int>(16, 16)},
    // 659: S + P1 0 on call 1 (the pose); the circle opens 16 by 16 to 192 on calls 1-16; phase 2 call k
    // (n = k + 1) on call 17 + k. The fixture lifts the target to y 400 by a slide_y of -63, which gains
    // -32, -31, ...: after call k it is -63 + (k + 1)(k - 64) / 2, above 0 first on k 66 (67 x 2 / 2 = 67
    // > 63; k 65 gives 33). n is then set to 240 and calls 67-105 count n 241-279; call 106 (n 280,
    // overall 123) makes phase 3's first step; 12 steps of 16 close the circle, the last on call 134;
    // R 135.
    {659, 135, 1, {}},
    // 660: S 1 (the pose); phase 1 counts 0-59 on calls 2-61, 60 on 62; phase 2 n 1 on 63: the wave from
    // 272 at 46 px is 12 px past T on its 10th move (n 10) and fades 16 a call to 0 at n 25 (call 87),
    // which sets the counter to 255; call 88 starts phase 3, whose one call (89) ends it; R 90.
    {660, 90, 1, {}},
    // 661: S 1, O 2-17; the blades fly on through the target, so phase 2 runs f 0-89 on 18-107, f 90 on
    // 108; the circle (32) closes by 3: 11 calls (109-119); R 120.
    {661, 120, 2, {}},
    // 662: S 1, O 2-17; burst i leaves on f 10 i at 24 px: 272 + 24 x 18 = 704 is within 32 of T (17
    // moves: 40 px short), a hit on f 10 i + 17; it fades 16 a call to 0 on its 16th fade (f 10 i + 32).
    // Burst 2 is gone on f 52 (call 70), which sets the counter to 255; call 71 starts phase 3, closing
    // 72-82; R 83.
    {662, 83, 2, {}},
    // 663: 409's timeline.
    {663, 120, 2, {}},
    // 664: S 1, O 2-17; shot i hits on f 10 i + 9 (its 10th move, 732); shot 2's hit on f 29 starts the
    // burst: its tick reaches 4 on f 32, 36, ..., 52, where the cell reaches 6 and the counter is set to
    // 255 (call 70); call 71 starts phase 3, closing 72-82; R 83.
    {664, 83, 2, {}},
    // 665: S 1 (the pose); the darkening rises 2 a call to 64 on phase-1 calls 0-31 (2-33); the sparkle
    // shows from call 32 and is back at cell 0 on call 55 (5 + 6 + 6 + 6), where the circle starts
    // opening from its reset radius 1: 11 steps of 3 reach 34 on call 65 (67). Phase 2 n 1 on 68: the
    // widths grow 29 calls to 2.8999994 (single precision) and shrink by 0.1 from n 120: below 0 on the
    // 29th, n 148 (call 215), which sets the counter to 1024; call 216 starts phase 3; the darkening falls
    // 4 a call below 0 on the 17th (217-233); R 234.
    {665, 234, 1, {}},
    // 666: S 1 (the pose); phase 1 calls 0-23 play the speed lines (2-25), then the circle opens 11 calls
    // (26-36); phase 2 f 0 on 37: the wave is 12 px past T on its 10th move (f 9) and fades to 0 on f 24
    // (call 61), which sets the counter to 255; call 62 starts phase 3, closing 63-73; R 74.
    {666, 74, 1, {}},
    // 667: 666's update.
    {667, 74, 1, {}},
    // 668: S 1, O 2-17; phase 2 f 0 on 18: the wave is 12 px past T on its 10th move (f 9) and fades 16 a
    // call to 0 on f 24 (call 42), which sets the counter to 255; call 43 starts phase 3, closing 44-54;
    // R 55.
    {668, 55, 2, {}},
    // 669: S 1; phase 1's one call (2) sets the pose; phase 2 n 1 on 3. Beam 1 (6 wide from n 119) thins
    // from n 210 by 0.2 and would pass below 0 only on its 31st call, n 240, which ends phase 2 first
    // (call 242); phase 3's one call (243) sets phase 4; R 244.
    {669, 244, 2, {}},
    // 670: S 1 (the pose); the tint rises 6.375 a call to 102 on the 16th (2-17); phase 2 n 1-239 on
    // 18-256 (beam 8, 6 wide, thins from n 210 and passes below 0 only on n 240); n 240 on 257 starts
    // phase 3; the tint falls to 0 on its 16th call (258-273); R 274.
    {670, 274, 1, {}},
    // 671: S 1 (the pose); phase 1 counts 1-4 on calls 2-5, the 4th switches; phase 2 f 0-59 on 6-65, f 60
    // on 66; phase 3 calls 0-16 on 67-83, call 17 (84) sets phase 4; R 85.
    {671, 85, 1, {}},
    // 672: S 1, O 2-17; the middle shot (straight at T, 32 px a call) touches T's edge on its 13th move
    // (688), the others, 18 and 36 degrees off, pass 138 px and more from it and keep their alpha, so
    // phase 2 runs f 0-59 on 18-77, f 60 on 78; closing 79-89; R 90.
    {672, 90, 2, {}},
    // 673: S 1, O 2-17; the two shots fly 32 px above and below T's centre line and miss (x 686 and 732
    // are 34 and 12 px off: 46.7 and 34.2 px away), so phase 2 runs f 0-89 on 18-107, f 90 on 108;
    // closing 109-119; R 120.
    {673, 120, 2, {}},
    // 674, every random 16 (the fists level with T): S + P1 0 on call 1 (the pose), the opening ends on
    // call 16; phase 2 n k + 1 on call 17 + k. Fist 0 leaves on n 1 and is 12 px past T on its 10th move
    // (n 10); each later fist leaves on the next call and hits 10 calls later: fist 3 on n 40, faded
    // after 16 calls (n 55, call 71), which sets the counter to 255; call 72 (n 256) makes phase 3's first
    // step, 11 closing steps (72-82); R 83.
    {674, 83, 1, std::vector<int>(4, 16)},
    // 675: S 1; 8.5 a call reaches 255 exactly on the 30th call (2-31); phase 2 calls 0-59 move the
    // cards (32-91), call 60 (92) sounds SE 88; 8.5 less a call is 0 on the 30th (93-122), which sets
    // phase 4; R 123. The user is never posed 1.
    {675, 123, 0, {}},
    // 676: S 1 is also the opening's first call (the pose), the opening ends on call 16; phase 2 n 1 on
    // 17: the fist from (272, 400) at 46 px is 12 px past T after 10 moves (n 10), fades 16 a call from
    // that call to 0 on n 25 (call 41), which sets the counter to 255; call 42 starts phase 3 with its
    // first closing step, 11 closing calls (42-52), R 53.
    {676, 53, 1, {}},
    // 677: S 1 is also the opening's first call (the pose), the opening ends on call 16; phase 2 n 1 on
    // 17. Fist 0 leaves on n 1 and is 12 px past T on its 10th move (n 10), which lets fist 1 go on the
    // next call, n 11, its own launch call anyway; it hits on n 20 and has faded after 16 calls (n 35,
    // call 51), fist 0 long before (n 25), so the counter becomes 255; call 52 (n 256) makes phase 3's
    // first step, 11 closing steps (52-62); R 63.
    {677, 63, 1, {}},
    // 678: S 1, O 2-17; sword i leaves P on f 16 i at (14, -16) with gravity 1: after 32 moves it is at
    // T - (0, 16), a hit (31 moves: d^2 1157), on f 16 i + 31, and hidden on the next call; sword 2 on
    // f 64 (call 82), which sets the counter to 255; call 83 starts phase 3, closing 84-94, R 95.
    {678, 95, 2, {}},
    // 679: S 1; phase 1 calls 0-59 on 2-61 (the first sets the pose); the balls stand 240 px out on either
    // side of U and fly 32 px a call at T: ball 0 from 240 px away is within 32 on its 7th move, ball 1
    // from 720 px on its 22nd (phase-2 call 21, overall 83), which moves to phase 3 with the counter at 1;
    // call 84 sets phase 4; R 85.
    {679, 85, 2, {}},
    // 680: the card volley.
    {680, 106, 1, {}},
    // 681: S 1; phase 1 one call (2) sets the pose; phase 2 from the placing's slide of -63 (the resting
    // centre is at y 463): the steps -10 + k bring it to 0 or more after 26 steps (-63 - 260 + 325 = 2;
    // 25 steps leave -13), calls 0-25 on 3-28; phase 3 calls 0-29 on 29-58, call 30 on 59 sets phase 4;
    // R 60. (From a resting slide of 0 it would land on its 21st step.)
    {681, 60, 2, {}},
};

class EffectTiming49 : public PlacedEffectTest {};

TEST_F(EffectTiming49, EachEffectEndsAndPosesTheUserOnItsCall) {
    for (const DoneRow& row : kTimings) ExpectDoneAndPoseCalls(row);
}

}  // namespace

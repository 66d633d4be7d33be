// When each nature 215-234, earth and steel 301-321 effect ends and when its user starts acting, from
// both sides, with the dolls facing each other (user centre x 240, target x 720 on side 0, mirrored on
// side 1, both at y 400, both of size 1). Every number is counted by hand from the effect's timeline;
// the first and the last call are where the counts go wrong, so they are pinned here.
#include <gtest/gtest.h>

#include <vector>

#include "tests/effects/placed_effect_test.h"

namespace {

// Shorthand: S = the set-up call, R = the call that finds phase 4 and returns 0.
const DoneRow kTimings[] = {
    // 215: S 1; the spin's frames 1-61 on calls 2-62, the 61st launches (pose); flight frames 0-59 on
    // 63-122, 123 finds 60 (hit); frames 1-30 hold (124-153), then 120 (30 x 4) falls by 4 to 0 on
    // frame 60 (call 183); R 184.
    {215, 184, 62, {}},
    // 216: S 1 (pose); 32 fade-in calls of 7.96875 (2-33); frame 0-31 counts up on 34-65, 66 finds 32;
    // 32 fade-out calls (67-98); R 99.
    {216, 99, 1, {}},
    // 217: S with the first circle call (pose) on 1, circle 1-16; phase 2 frame 1 on 17, 180 on 196;
    // the puddle (s after the splash) shrinks by s/16 in 16 calls (197-212); R 213.
    {217, 213, 1, std::vector<int>(12, 2)},
    // 218: S with the first circle call (pose), circle 1-16; phase 2 f 1-59 on 17-75, f 60 on 76 starts
    // the closing: 48 less 4 a call, 0 on its 12th call (87); R 88.
    {218, 88, 1, {}},
    // 219: S 1; phase 1 on 2 (pose); frames 0-59 on 3-62, 63 finds 60; phase 3 updates f = 0-77 on
    // 64-141: the fade starts with f 47 and 255 - 8.5 k < 0 first at k 31 (f 77); R 142.
    {219, 142, 2, {}},
    // 220: S with the first waiting call (pose), 1-16; phase 2 f 1 on 17; the beam, grown to 1, shrinks
    // by 1/30 from f 89 and is below 0 (single precision) at the 30th step, f 118 (call 134), which sets
    // frame 120; f 121 (135) ends; R 136.
    {220, 136, 1, {}},
    // 221: S 1; the tint rises by 2 to 64 in 32 calls (2-33, pose on 2); frames 0-89 on 34-123, 124
    // finds 90; frames 0-15 fade (125-140), 141 finds 16; R 142.
    {221, 142, 2, {}},
    // 222: S with the first fade-in step (pose), steps 1-16; 17 finds 16 (SE 103); frames 1-89 on 18-106,
    // 107 reaches 90; fades 108-123, 124 finds 16; R 125.
    {222, 125, 1, {}},
    // 223, 224: S 1; 32 fade-in calls (2-33, pose on 2); frames counted 1-60 on 34-93, 94 finds 60;
    // 32 fade-out calls (95-126); R 127.
    {223, 127, 2, {}},
    {224, 127, 2, {}},
    // 225, 226, 234: S with the first waiting call (pose), 1-16; phase 2 f 1 on 17, f 90 on 106 ends
    // (phase 4, no phase 3); R 107.
    {225, 107, 1, {}},
    {226, 107, 1, {}},
    {234, 107, 1, {}},
    // 227: the beast: S 1 (pose); 16 rising calls (2-17), 18 finds 16; frames 0-59 held (19-78), 79
    // finds 60; the darkening 64 falls by 4 below 0 on its 17th call (96); R 97.
    {227, 97, 1, {}},
    // 228: 222's update: 125 as there.
    {228, 125, 1, {}},
    // 229: S 1; circle 2-17 (pose on 2); frames 0-109 on 18-127, 128 finds 110; the circle 32 closes by
    // 3 in 11 calls (129-139); R 140.
    {229, 140, 2, {}},
    // 230: S with the first circle call (pose), 1-16; f 1 on 17. A lob from (272, 400) at (14, -16) with
    // gravity 1: orb i (launched at f 16 i + 1) passes x 1016, so that its point four moves back (56 px)
    // is off screen, after 54 moves; orb 2's 54th move is f 86 (call 102), which sets frame 180; call 103
    // finds f 181 and closes in 11 calls (103-113); R 114.
    {230, 114, 1, {}},
    // 231: S 1; circle 2-17 (pose on 2). From (272, 370 + 20 j) the middle rows (-3 and +3 degrees off)
    // hit and fade, the outer rows (-9, +9) pass the target: frames 0-59 on 18-77, 78 finds 60; the
    // circle closes in 11 calls (79-89); R 90.
    {231, 90, 2, {}},
    // 232: S with the first circle call (pose), 1-16; f 1-179 on 17-195 (no early end); f 180 (196)
    // starts the closing: 48 less 4 a call, 0 on its 12th call (207); R 208.
    {232, 208, 1, std::vector<int>(32, 9)},
    // 233: the card volley: S with the first wind-up call, 16 wind-up calls, the 90th flight call ends.
    {233, 106, 1, {}},
    // 251: S 1; the sky fades in by 255/32 and passes 255 on its 33rd call (2-34, pose on 2); the rock
    // falls 4 px a call from 0 and is past 490 after 123 moves (35-157); the flash reaches 255 after 32
    // ground calls and frame counts 1-32 from there (158-220); phase 3 takes 63 x 255/32 down by 255/32:
    // 63 calls (221-283); R 284.
    {251, 284, 2, {}},
    // 252: S with the first circle call (pose), 1-16; phase 2 from 17: the shake's 32 falls by 0.2 and is
    // below 0 (single precision) on its 160th call (176), which sets frame 1024; call 177 starts phase 3.
    // The dust was set to 255 when the small pillars faded (stage 0 lasts 28 calls: the pillars stand from
    // their 12th call and the count passes 64 on the 28th; 24 fading calls of 8 take 255 below 64) and
    // lost 1 a call since: 146 at phase 3, falling by 4 to 0 in 37 calls while the circle needs 16
    // (177-213); R 214.
    {252, 214, 1, {}},
    // 253: S 1; 32 growing calls (2-33, pose on 2); the boulder from (240, 336) at 32 px a call toward
    // (720, 490) is past 474 on its 15th move (frame 15, call 48); the target, which the placement
    // raised by 63 (slide y -63), is thrown at -32 with gravity 1: -63 - 32 k + k (k - 1) / 2 is first
    // above 0 on its 67th throw (frame 81, call 114), which sets frame 255; 115 starts phase 3, 116 sets
    // phase 4; R 117.
    {253, 117, 2, {}},
    // 254: the javelin (as 353): R 75.
    {254, 75, 2, {}},
    // 255: S 1; circle 2-17 (pose on 2); frames 1-89 on 18-106, frame 90 (107) starts the closing: 32
    // less 3 a call, 11 calls (107-117); R 118.
    {255, 118, 2, {}},
    // 256: S 1; 60 circling calls (2-61, pose on 2); frames 0-19 (62-81), 82 finds 20; frames 0-29
    // (83-112), 113 finds 30; R 114.
    {256, 114, 2, {}},
    // 257: S 1; circle 2-17 (pose on 2); frames 0-89 (18-107), 108 finds 90; phase 3 frames 0-59
    // (109-168), then 48 less 4 a call: 0 on its 12th call (169-180); R 181.
    {257, 181, 2, {}},
    // 258: S 1; circle 2-17 (pose on 2); grains at ty - 48 + 24 k: the outer ones (48 px and more off
    // the centre line) never hit, so frames 0-89 run (18-107); 108 starts phase 3; the circle 32 closes
    // by 3 in 11 calls (109-119); R 120.
    {258, 120, 2, {}},
    // 259: the stones 64 px above and below miss: as 258, R 120.
    {259, 120, 2, {1, 2, 3}},
    // 260: S 1; circle 2-17 (pose on 2); frames 0-119 (18-137), 138 finds 120; frames 0-15 (139-154),
    // 155 finds 16; R 156.
    {260, 156, 2, {}},
    // 261: S 1; circle 2-17 (pose on 2); the stone from 272 at 32 a call is 32 px from 720 after 13 moves
    // (frame 12, call 30) and fades by 16 to 0 in 16 calls (frame 27, call 45), which sets frame 255; 46
    // starts phase 3; 11 closing calls (47-57); R 58.
    {261, 58, 2, {4}},
    // 262: S 1; phase 1 on 2 (pose); frames 0-119 (3-122) whatever the eruptions; 123 phase 3, 124
    // phase 4; R 125.
    {262, 125, 2, std::vector<int>(8, 15)},
    // 263: S 1; frames 0-29 fade the bars in (2-31, pose on 2), 32 finds 30; frames 0-89 (33-122), 123
    // finds 90; frames 0-29 fade out (124-153), 154 finds 30; R 155.
    {263, 155, 2, {}},
    // 264: S 1; circle 2-17 (pose on 2); from (272, 400) the pairs fan at -14 to +10 degrees: those 6
    // degrees or more off pass 47 px and more from the centre and never hit, so frames 0-59 run
    // (18-77); 78 starts phase 3; 11 closing calls (79-89); R 90.
    {264, 90, 2, {}},
    // 265, 270, 272: S 1; phase 1 on 2 (pose); frames 0-149 (3-152), the last reaching 150 starts phase
    // 3; 153 sets phase 4; R 154.
    {265, 154, 2, std::vector<int>(24, 15)},
    // 266: S with the first ring call (pose), ring calls 1-30, the 30th moves on; frames 0-89 (31-120),
    // 121 finds 90; frames 0-29 (122-151), 152 finds 30; R 153.
    {266, 153, 1, {}},
    // 267: as 219 (S 1, pose 2, phase 3 from 64) but the circle's fade ends at 0: 255 - 8.5 x 30 on the
    // 30th fading call, phase-3 frame 76 (call 140); R 141.
    {267, 141, 2, {}},
    // 268: S 1; 32 fade-in calls (2-33, pose on 2); frames counted 1-60 (34-93), 94 finds 60; 32 fade-out
    // calls (95-126); R 127.
    {268, 127, 2, {}},
    // 269: routine B: S with the first circle call (pose), circle 1-16; clod i leaves at f 1 + 16 i from
    // (272, 400) and touches the target (within 32 of (720, 400)) on its 32nd move; clod 2 hits at f 64
    // and its count reaches 20 at f 83 (call 99), which sets frame 180; 100 starts phase 3 with its first
    // closing call (100-110); R 111.
    {269, 111, 1, {}},
    {270, 154, 2, std::vector<int>(12, 15)},
    // 271: S 1; circle 2-17 (pose on 2); the rows turned 9 degrees off pass 70 px from the centre, so
    // frames 0-59 run (18-77); 78 starts phase 3; 11 closing calls (79-89); R 90.
    {271, 90, 2, {}},
    {272, 154, 2, std::vector<int>(6, 15)},
    // 273: the card volley, as 233.
    {273, 106, 1, {}},
    // 274: S 1; circle 2-17 (pose on 2); frames 0-119 (18-137), 138 finds 120; frames 0-15 (139-154),
    // 155 finds 16; R 156.
    {274, 156, 2, {}},
    // 301: S with the first wash call; the wash rises by 5 to 160 in 32 calls (1-32, pose on 32); n 1-59
    // on 33-91, n 60 (92) starts phase 3, whose wash falls by 5 to 0 in 32 calls (92-123); R 124.
    {301, 124, 32, {}},
    // 302: S 1; frames 0-29 (2-31, pose on 2), 32 finds 30; frames 0-59 (33-92), 93 finds 60; frames
    // 0-29 (94-123), 124 finds 30; R 125.
    {302, 125, 2, {}},
    // 303: S with the first circling call (pose), 1-30; frames 0-59 (31-90), 91 finds 60; frames 0-29
    // (92-121), 122 finds 30; R 123.
    {303, 123, 1, {}},
    // 304: S with the first opening call (pose), 1-16; n 1 on 17. The giant ball leaves at n 65 and
    // passes 490 on its 35th move (n 99); the dent holds 32 calls (to n 130) and the ball fades by 8
    // below 0 on the 32nd fading call (n 162, call 178), which sets frame 1024; 179 starts phase 3: the
    // tint 128 falls by 8 to 0 in 16 calls (179-194); R 195.
    {304, 195, 1, std::vector<int>(32, 0)},
    // 305: S 1; phase 1 on 2 (pose); frames 0-59 (3-62), 63 finds 60; 64 phase 4; R 65.
    {305, 65, 2, {}},
    // 306: S 1 (pose); 30 fading calls (2-31), frames counted 0-30 from the 30th (31-61), 62 finds 31;
    // the chain moves on 63-79 and its tail leaves the screen on the 17th move; 80 finds frame 181 and
    // starts phase 3; the halves part by 48 a call from y 400: the upper one is at 0 or above after 9
    // calls (81-89); R 90.
    {306, 90, 1, {}},
    // 307, 309: the blade strike: S 1; 32 calls of gathering (2-33, pose on 2); frames 1-44 (34-77), 78
    // reaches 45 and moves on, 79 sets phase 4; R 80.
    {307, 80, 2, {}},
    // 308: S 1; frames 0-29 (2-31, pose on 2), 32 finds 30; frames 0-14 (33-47), 48 finds 15; frames
    // 0-29 (49-78), 79 finds 30; R 80.
    {308, 80, 2, {}},
    {309, 80, 2, {}},
    // 310: S 1; circle 2-17 (pose on 2); sword i leaves (272, 400) at frame 10 i at 46 px a call and is
    // 32 px or less from 720 after 10 moves (frame 10 i + 9); it fades by 16 to 0 in 16 calls: sword 1 at
    // frame 34 (call 52), which sets frame 255; 53 starts phase 3; 11 closing calls (54-64); R 65.
    {310, 65, 2, {}},
    // 311: S 1; phase 1 on 2 (pose); frames 0-59 (3-62), 63 finds 60; 64 phase 4; R 65.
    {311, 65, 2, std::vector<int>(20, 10)},
    // 312: S 1; phase 1 on 2 (pose); frames 0-59 (3-62), 63 finds 60; phase 3 counts 0-16 (64-80) and
    // its 18th call (81) finds 17; R 82.
    {312, 82, 2, std::vector<int>(8, 16)},
    // 313: S 1; circle 2-17 (pose on 2); g 1 on 18; the shots from (208, 400) fly 48 px a call and the
    // last (start 65) is past 1090 on its 19th move, g 83 (call 100), which sets frame 90; 101 starts
    // phase 3; 11 closing calls (102-112); R 113.
    {313, 113, 2, {}},
    // 314: S 1; circle 2-17 (pose on 2); with r 0 gear i flies straight from 272 at 24 px a call and is
    // within 32 of 720 after 18 moves (frame 10 i + 17); it fades in 16 calls: gear 2 at frame 52 (call
    // 70), which sets frame 255; 71 starts phase 3; 11 closing calls (72-82); R 83.
    {314, 83, 2, {3, 3, 3}},
    // 315: routine A at 24 px a call: S with the first circle call (pose), 1-16; shot i leaves (272, 400)
    // at frame 1 + 9 i and is within 32 of 720 after 18 moves (frame 9 i + 18); shot 2 is spent at frame
    // 36 (call 52), which leaves every alpha 0 and sets frame 255; 53 closes with its first step (53-63);
    // R 64.
    {315, 64, 1, {}},
    // 316: S 1; phase 1 on 2 (pose); frames 0-59 (3-62), 63 finds 60; 64 phase 4; R 65.
    {316, 65, 2, {}},
    // 317: S 1; phase 1 on 2 (pose); frames 0-23 (3-26), 27 finds 24; 28 phase 4; R 29.
    {317, 29, 2, {}},
    // 318: S 1; the tint passes 102 on its 30th step of 3.4 (2-31, pose on 31); frames 0-23 (32-55), 56
    // finds 24; the tint falls below 0 on its 30th step (57-86); R 87.
    {318, 87, 31, {}},
    // 319: S 1 (pose); the wash passes 255 on its 16th step of 16 (2-17); 30 counted calls (18-47); it
    // falls below 0 on its 16th step (48-63); R 64.
    {319, 64, 1, {}},
    // 320: S 1; phase 1 on 2 (pose); cells 0-3 step every 4 calls and reach 4 on phase 2's 16th call
    // (3-18); 19 phase 4; R 20.
    {320, 20, 2, {}},
    // 321: the beast, as 227.
    {321, 97, 1, {}},
};

class DoneCalls46 : public PlacedEffectTest {};

TEST_F(DoneCalls46, EveryEffectEndsAndActsOnItsCall) {
    for (const DoneRow& row : kTimings) ExpectDoneAndPoseCalls(row);
}

}  // namespace

// When each steel 322-328, wind, thunder and drain effect ends and when its user starts acting, from
// both sides, with the dolls placed facing each other (user centre x 240, target x 720 on side 0,
// mirrored on side 1, both at y 400, both of size 1). Every number is counted by hand from the effect's
// timeline; the first and the last call are where the counts go wrong, so they are pinned here.
#include <gtest/gtest.h>

#include <vector>

#include "tests/effects/placed_effect_test.h"

namespace {

// Shorthand in the comments: S = the set-up call, O = the 16 calls of the opening circle (the first sets
// the pose), C = the 11 calls of the closing circle (radius 32 less 3 a call: 32 - 33 < 0), R = the call
// that finds phase 4 and returns 0. Geometry: the circle in front of the user is P = (272, 400), the
// target's centre T = (720, 400), its hit radius 32.
const DoneRow kTimings[] = {
    // 322: S 1, O 2-17, phase 2 frames 0-119 on calls 18-137, call 138 finds 120 and starts phase 3,
    // frames 0-15 on 139-154, call 155 finds 16 and sets phase 4, R 156.
    {322, 156, 2, {}},
    // 323: a lob from P at T flies (14, -16) with gravity 1; after k calls it is at
    // (14 (k - 32), k (k - 33) / 2) from T: k 31 gives (-14, -31), 196 + 961 > 1024, k 32 gives (0, -16), a hit.
    // Knife i starts at frame 16 i and flies from that frame, so it hits at frame 16 i + 31 and is hidden
    // on the next; knife 2 is hidden at frame 64 (call 18 + 64 = 82), which leaves every alpha 0 and sets
    // frame 255. Call 83 starts phase 3, C 84-94, R 95.
    {323, 95, 2, {}},
    // 324: S and the first opening call on call 1, phase 2 n = 1 on call 17. Ball i flies from n = 16 i + 1
    // and hits at its 32nd flight call (as in 323) at x 720, then flies on at 14 / 2 = 7 px a call. Judged
    // four calls back (28 px), it leaves the screen when x - 28 >= 960: 39 calls after the hit. Ball 2
    // hits at n = 33 + 31 = 64, is off at n = 103 (call 119), which sets frame 180; call 120 starts
    // phase 3 with its first closing step, C 120-130, R 131.
    {324, 131, 1, {}},
    // 325: knife 0 from x 272 at 46 px a call: after m moves 448 - 46 m <= 32 first at m = 10 (frame 9);
    // knives 1 and 2 fly 64 px above and below the centre and miss, so phase 2 runs frames 0-89 on
    // calls 18-107, call 108 finds 90 and starts phase 3, C 109-119, R 120.
    {325, 120, 2, {}},
    // 326: S and the first opening call on call 1, phase 2 n = 1 on call 17; laser 2 starts at n 19 at
    // x 272 + 48 and is at 272 + 48 (n - 18): beyond 1090 first at n = 36 (1136; 1088 at 35), call 52,
    // which sets frame 90; call 53 starts phase 3 with its first closing step, C 53-63, R 64.
    {326, 64, 1, {}},
    // 327: the card volley: S with the first wind-up call, 16 wind-up calls, the 90th flight call ends.
    {327, 106, 1, {}},
    // 328: S 1 sets the pose; the glow grows by 1/30 a call: 30 calls (2-31) in single precision; phase 2
    // frames 0-59 on calls 32-91 and 60-89 on 92-121; call 122 finds 90; the glow shrinks 30 calls
    // (123-152), the last one sets phase 4; R 153.
    {328, 153, 1, {}},
    // 351: S with the first opening call on call 1, phase 2 n = 1 on call 17; the tornado fades by 8
    // from n = 121: 255 - 8 k < 0 first at k = 32, n = 152 (call 168), which sets frame 180; call 169
    // starts phase 3 with its first step; the circle (16 calls of 4 capped at 48) shrinks by 4: 12
    // calls (169-180), R 181.
    {351, 181, 1, {}},
    // 352: S 1 sets the pose; phase 1 90 calls (2-91), phase 2 frames 0-89 on 92-181, call 182 finds 90;
    // the sky's 255 (32 x 7.96875) falls by 7.96875 to 0 in 32 calls (183-214); R 215.
    {352, 215, 1, {}},
    // 353: the javelin: spear 2 leaves at frame 20 and hits after 10 moves (frame 29, as in 325); the
    // burst ticks 16 calls (frames 29-44) and sets frame 255 on call 18 + 44 = 62; call 63 starts
    // phase 3, C 64-74, R 75.
    {353, 75, 2, {}},
    // 354: the bolt hits at frame 9 (as 325's knife) and fades by 16: 255 - 16 x 16 < 0 on its 16th
    // fading call, frame 24 (call 42), which sets frame 255; call 43 starts phase 3, C 44-54, R 55.
    {354, 55, 2, {}},
    // 355: S with the first phase-1 call on call 1, phase 1 calls 1-30, phase 2 frames 0-89 on 31-120,
    // call 121 finds 90, phase 3 steps 122-151, call 152 finds 30 and sets phase 4, R 153.
    {355, 153, 1, {}},
    // 356: bolts 0, 1, 2 leave at frames 0, 10, 20 and hit at 9, 19, 29 (each hit brings the next
    // launch to the following call, which is its own frame anyway); bolt 2 fades out at frame 44
    // (call 62); call 63 starts phase 3, C 64-74, R 75.
    {356, 75, 2, {}},
    // 357: two bolts, the second hits at 19 and is faded at 34 (call 52); call 53 starts phase 3,
    // C 54-64, R 65.
    {357, 65, 2, {}},
    // 358: S 1, O 2-17 (the 16th also hits the target), phase 2 frames 0-59 on 18-77, call 78 finds 60,
    // phase 3 frames 0-15 on 79-94, call 95 finds 16 and sets phase 4, R 96.
    {358, 96, 2, {}},
    // 359: S 1, phase 1 (pose on its first call) until the sky's 7.96875 a call reaches 255: 32 calls
    // (2-33); phase 2 frames 0-119 on 34-153, call 154 finds 120; the sky fades 32 calls (155-186), R 187.
    {359, 187, 2, {}},
    // 360: S with the first opening call on call 1, phase 2 n = 1 on call 17 ... n = 119 on call 135,
    // call 136 reaches n = 120 and starts phase 3; the circle (32) closes by 3: 11 calls (137-147), R 148.
    {360, 148, 1, {}},
    // 361: cutter 0 hits at frame 9 (as 325's knife), cutters 1 and 2 fly 64 px off the centre and miss:
    // phase 2 frames 0-89 on 18-107, call 108 finds 90, C 109-119, R 120.
    {361, 120, 2, {}},
    // 362: S 1 (48 randoms), phase 1 frames 0-15 on 2-17, call 18 finds 16, phase 2 frames 0-119 on
    // 19-138, call 139 finds 120, the tint's 102 falls by 6.375 in 16 calls (140-155), R 156; the user
    // is never posed.
    {362, 156, 0, std::vector<int>(48, 7)},
    // 363: S 1, phase 1 frames 0-32 on 2-34, call 35 finds 33 and poses the user, phase 2 frames 0-60 on
    // 36-96, call 97 finds 61, phase 3 frames 0-63 on 98-161, call 162 finds 64 and sets phase 4, R 163.
    {363, 163, 35, {}},
    // 364: the shots fly 32 px off the centre and no 46 px step from 272 lands on 720: no hit, phase 2
    // frames 0-89 on 18-107, call 108 finds 90, C 109-119, R 120.
    {364, 120, 2, {}},
    // 365: S 1, phase 1 32 calls (2-33, the first poses), phase 2 frames 0-59 on 34-93, call 94 finds
    // 60, the sky fades 32 calls (95-126), R 127.
    {365, 127, 2, {}},
    // 366: S 1, phase 1 16 calls (2-17), phase 2 n = 0 on call 18; the target's x offset
    // |cos(0.05 pi n)| (160 + 12 (n - 80)) first passes 300 at n = 97 (324; 285 at 96), call 115, which
    // sets frame 255; call 116 starts phase 3, call 117 sets phase 4, R 118.
    {366, 118, 2, {}},
    // 367: S with the first phase-1 call on call 1, phase 1 frames 0-15 on 1-16, call 17 finds 16,
    // phase 2 n = 1-89 on 18-106, call 107 reaches 90, phase 3 frames 0-15 on 108-123, call 124 finds
    // 16 and sets phase 4, R 125.
    {367, 125, 1, {}},
    // 368: S 1, phase 1 n = 1-61 on 2-62 (the 61st switches), phase 2 frames 0-29 on 63-92, call 93
    // finds 30, phase 3 n = 1-60 on 94-153 (the alpha's 120 falls by 4 from n = 31), R 154.
    {368, 154, 2, {}},
    // 369: S 1, phase 1 until 7.96875 a call reaches 255: 32 calls (2-33), phase 2 on 34-63, call 64
    // finds 30, phase 3 n = 1-62 on 65-126 (32 fading calls from n = 31), R 127.
    {369, 127, 2, {}},
    // 370: S 1, phase 1 61 calls (2-62) to 128, phase 2 frames 0-119 on 63-182, call 183 finds 120,
    // phase 3 61 calls (184-244), R 245.
    {370, 245, 2, {}},
    // 371: S with the first opening call on call 1, phase 2 n = 1-59 on 17-75 (it never ends early),
    // call 76 reaches 60 and makes the first closing step, C 76-86, R 87.
    {371, 87, 1, {}},
    // 372: the pairs fly 32 px off the centre, 24 px a call from 272: no step lands on 720, no hit;
    // phase 2 frames 0-89 on 18-107, call 108 finds 90, C 109-119, R 120.
    {372, 120, 2, {}},
    // 373: the spinning shot: S 1, phase 1 frames 1-61 on 2-62 (the 61st launches and poses), 60 flight
    // calls (63-122), call 123 hits, then 30 calls and 60 fading calls of 4 from 240 (124-213), R 214.
    {373, 214, 62, {}},
    // 374: the middle bolt flies 32 px a call straight at T: 448 - 32 x 13 = 32 hits at frame 12; the
    // outer ones (9 degrees off) pass 65 and 70 px away and fly on, so phase 2 runs frames 0-59 on
    // 18-77, call 78 finds 60, C 79-89, R 90.
    {374, 90, 2, {}},
    // 375: the card volley, as 327.
    {375, 106, 1, {}},
    // 376: as 365: S 1, 32 calls in (2-33), 60 (34-93), call 94, 32 out (95-126), R 127.
    {376, 127, 2, {}},
    // 401: S 1 poses the user, phase 1 frames 0-32 on 2-34, phase 2 frames 0-90 on 35-125, the tint's 64
    // falls by 4 in 16 calls (126-141), R 142.
    {401, 142, 1, {}},
    // 402: S 1, phase 1 frames 0-30 on 2-32 (frame 30 poses the user), phase 2 frames 0-90 on 33-123,
    // phase 3 frames 0-30 on 124-154, R 155.
    {402, 155, 32, {}},
    // 403: the javelin, as 353.
    {403, 75, 2, {}},
    // 404: S 1, phase 1 frames 0-59 on 2-61 (frame 0 poses); the sparks stand 240 px out on the
    // diagonals: two are 353.7 px from T and hit after 11 moves of 32 (frame 10), two 671.5 px and hit
    // after 20 (31.5 left, frame 19, call 81), which leaves none visible; call 82 ends phase 3, R 83.
    {404, 83, 2, {}},
    // 405: S with phase 1's frame 0 on call 1 (poses), phase 1 calls 1-16, phase 2 n = 1-119 on 17-135,
    // call 136 reaches 120 and makes phase 3's first step; the tint's 64 falls by 4 in 16 calls
    // (136-151), R 152.
    {405, 152, 1, std::vector<int>(400, 3)},
    // 406: S 1, phase 1 17 calls (2-18; the 17th passes 64), phase 2 frames 0-90 on 19-109, the tint
    // falls 16 calls (110-125), R 126.
    {406, 126, 1, {}},
    // 407: S 1, the ball grows 1/30 a call to 1: 30 calls (2-31), phase 2 frames 0-90 on 32-122, the
    // strike's 255 falls by 15 in 17 calls (123-139), R 140.
    {407, 140, 1, {}},
    // 408: S 1, O 2-17, phase 2 frames 0-120 on 18-138, C 139-149, R 150.
    {408, 150, 2, {}},
    // 409: S 1, O 2-17, phase 2 frames 0-90 on 18-108, C 109-119, R 120.
    {409, 120, 2, {}},
    // 1023: the set-up call is phase-2 frame 0, frames 0-54 on calls 1-55, call 56 switches, phase 3
    // 16 calls (57-72), R 73; the drain never poses the user.
    // 410: S 1, phase 1 frames 0-30 on 2-32 (frame 0 poses), phase 2 frames 0-60 on 33-93, phase 3
    // frames 0-30 on 94-124, R 125.
    {410, 125, 2, {}},
    // 411: S 1, phase 1 one call (2), phase 2 frames 0-60 on 3-63, phase 3 17 calls (64-80: 255 less
    // 15.9375 is 0 after 16 and below it on the 17th), R 81; the user is never posed.
    {411, 81, 0, {}},
    // 412: S 1, O 2-17, phase 2 frames 0-90 on 18-108, phase 3 frames 0-16 on 109-125, R 126.
    {412, 126, 2, {}},
    // 413: S 1, phase 1 frames 0-60 on 2-62, phase 2 frames 0-30 on 63-93, phase 3 frames 0-59 on
    // 94-153 (120 falls by 4 from frame 30), R 154.
    {413, 154, 2, {}},
    // 414: S 1, phase 1 frames 0-60 on 2-62, phase 2 frames 0-60 on 63-123, phase 3: 240 falls by 4 in
    // 60 calls (124-183), R 184.
    {414, 184, 2, {}},
    // 415: S 1, phase 1 one call (2, poses), phase 2 frames 0-60 on 3-63, phase 3 one call (64), R 65.
    {415, 65, 2, {}},
    // 416: S 1, phase 1 frames 0-90 on 2-92, phase 2 frames 0-30 on 93-123, phase 3 frames 0-89 on
    // 124-213 (240 falls by 4 from frame 30), R 214.
    {416, 214, 2, {}},
    // 417: the shots fly 32 px off the centre line from 272 at 46 px a call: no step lands on 720, no
    // hit; phase 2 frames 0-89 on 18-107, call 108 finds 90, C 109-119, R 120.
    {417, 120, 2, {}},
    // 418: S with the first opening call on call 1, O 1-16; the sparks leave (240, 336) for (720, 400),
    // 484.25 px, 16 px a call: the 29th move comes within 32 (20.25); spark 2 (launched at frame 18)
    // hits at frame 46 (call 63) and leaves none visible; call 64 switches, C 65-75, R 76.
    {418, 76, 1, {}},
    // 419: S with the first phase-1 call on call 1, phase 1 calls 1-16, phase 2 n = 1-89 on 17-105,
    // call 106 reaches 90 and makes the first closing step, C 106-116, R 117.
    {419, 117, 1, std::vector<int>(60, 90)},
    // 420: S 1, phase 1 one call (2), phase 2 frames 0-90 on 3-93, phase 3 one call (94), R 95.
    {420, 95, 2, {}},
    // 421: the card volley, as 327.
    {421, 106, 1, {}},
    // 422: as 420: R 95.
    {422, 95, 2, {}},
    {1023, 73, 0, {}},
};

class EffectTiming : public PlacedEffectTest {};

TEST_F(EffectTiming, EachEffectEndsAndPosesTheUserOnItsCall) {
    for (const DoneRow& row : kTimings) ExpectDoneAndPoseCalls(row);
}

}  // namespace

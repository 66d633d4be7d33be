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

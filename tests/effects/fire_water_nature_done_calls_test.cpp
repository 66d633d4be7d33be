// When each later fire effect ends and when its user starts acting: the call on which the update first
// returns 0 and the call on which the user's pose first becomes 1, from both sides with dolls of size 1
// (the user's point x 180 on the left, the target's 780 on the right, both at y 463).
#include <gtest/gtest.h>

#include <vector>

#include "tests/effects/done_call_table.h"

namespace {

// "Call k" counts from 1, the set-up call. The magic circle opens in 16 calls (pose on the first) and
// closes from radius 32 by 3 a call: 32 - 3 x 11 < 0 on its 11th call.
const DoneRow kRows[] = {
    // 111: set-up (1, pose 1); phase 1 frames 0-89 (2-91); 92 brings the walls round; phase 2 frames 0-89
    // (93-182); 183 moves on; the glow 16 x 6.375 = 102 is 0 on the 16th call of phase 3 (184-199);
    // 200 returns 0.
    {111, 200, 1, {}},
    // 112: set-up (1); circle (2-17, pose on 2); n = 1 on call 18. Spear 4 leaves on n = 41 from
    // (180, 399) towards (800, 490) at 32 a move and drops below y 474 on its 17th move (n = 57); its
    // eruption shows there and reaches cell 7 after 7 x 4 calls (n = 85, call 102); n = 256 (103) moves
    // on; 11 closing calls (104-114); 115 returns 0.
    {112, 115, 2, {}},
    // 113: set-up (1); pose (2); frame 0 on call 3. Ray 7 starts on frame 29, is full (4 by 0.4) on 38
    // and spent on 48, where its eruption starts; hidden at cell 7 on 48 + 28 = 76 (call 79), the eighth:
    // 256 (80) moves on; phase 3 counts 1-17 (81-97); 98 returns 0.
    {113, 98, 2, std::vector<int>(16, 24)},
    // 114: set-up (1); circle (2-17, pose on 2); n = 1-179 (18-196); n = 180 (197) closes at once; the
    // 11th closing call (207) ends; 208 returns 0.
    {114, 208, 2, {}},
    // 115: set-up (1); phase 1 frames 0-32 (2-34); 35 sets the pose and moves on; phase 2 frames 0-60
    // (36-96); 97 strikes; phase 3 frames 0-64 (98-162); 163 ends; 164 returns 0.
    {115, 164, 35, {}},
    // 116 (no spread): circle (2-17, pose on 2); orb k leaves on frame 10k from x 212 at 24 a move and is
    // within 32 of 780 on its 23rd move; orb 4 strikes on frame 62 and has faded (255 - 16 x 16 < 0) on
    // 77 (call 95); 96 moves on; 11 closing calls (97-107); 108 returns 0.
    {116, 108, 2, std::vector<int>(5, 10)},
    // 117: circle (2-17, pose on 2); waves 1 and 2 pass 64 from the target and fly on, so frames 0-89
    // (18-107) run; 108 moves on; 109-119 close; 120 returns 0.
    {117, 120, 2, {}},
    // 118: circle (2-17, pose on 2); frames 0-59 (18-77); 78 moves on; 79-89 close; 90 returns 0.
    {118, 90, 2, {}},
    // 119, 120: set-up (1); phase 1 frames 0-15 (2-17, pose on 2); 18 strikes; n = 1-89 orbit (19-107);
    // n = 90 (108) moves on; frames 0-15 fade (109-124); 125 ends; 126 returns 0.
    {119, 126, 2, {}},
    {120, 126, 2, {}},
    // 121: set-up (1); pose (2); frames 0-79 (3-82); 83 moves on; frames 0-16 fade the row (84-100); 101
    // ends; 102 returns 0.
    {121, 102, 2, std::vector<int>(16, 16)},
    // 122, the beast: set-up (1, pose 1); 16 rising calls (2-17) and 18 switches; frames 0-59 hold (19-78)
    // and 79 switches; the darkening 64 falls by 4 below 0 on the 17th call (80-96); 97 returns 0.
    {122, 97, 1, {}},
    // 123: circle (2-17, pose on 2); n = 1 on call 18. Fireball 2 leaves on n = 19 from (180, 399) at 16 a
    // move towards (780, 463), 603.4 away, and is within 32 of it on its 36th move (n = 54, call 71), the
    // last one shown; n = 256 (72) closes at once; the 11th closing call (82) ends; 83 returns 0.
    {123, 83, 2, {}},
    // 124: set-up (1, pose 1); frame 0 on call 2; eruption 1 starts on 10 and reaches cell 7 on its 28th
    // call (frame 37, call 39); 40 moves on; 41 ends; 42 returns 0.
    {124, 42, 1, {}},
    // 125: set-up (1, pose 1); frame 0 on call 2; flame 1 starts on 10 and enters stage 2 after 24 calls
    // (frame 33, call 35); 36 moves on; 37 ends; 38 returns 0.
    {125, 38, 1, {}},
    // 126: set-up (1); pose (2); frames 0-179 (3-182); 183 moves on; 184 ends; 185 returns 0.
    {126, 185, 2, std::vector<int>(32, 16)},
    // 127, the card volley: 106, pose on 1.
    {127, 106, 1, {}},
    // 128: as 120.
    {128, 126, 2, {}},
    // 151: set-up (1, pose 1); phase 1 frames 0-105 (2-107); 108 moves on; phase 2 frames 0-89 (109-198);
    // 199 moves on; 255 / 15.9375 and 102 / 6.375 both reach 0 on the 16th call (200-215); 216 returns 0.
    {151, 216, 1, {}},
    // 152: set-up (1); 32 calls of 7.96875 to 255 (2-33, pose on 33); frames 0-119 (34-153); 154 moves
    // on; 32 calls down to 0 (155-186); 187 returns 0.
    {152, 187, 33, std::vector<int>(6, 15)},
    // 153: set-up (1, pose 1); 30 ring calls (2-31); phase 2 counts 1-120 (32-151, the last moving on);
    // the ring shrinks by 1/30 to 0 or below on its 30th call (152-181); 182 returns 0.
    {153, 182, 1, std::vector<int>(24, 2)},
    // 154: set-up (1, pose 1); 16 calls of 4 to 64 (2-17); frames 0-89 (18-107); 108 moves on; 16 calls
    // down to 0 (109-124); 125 returns 0.
    {154, 125, 1, {}},
    // 155, the javelin volley: 77, pose on 2.
    {155, 77, 2, {}},
    // 156: circle (2-17, pose on 2); frame 0 on call 18; geyser 2 shows cell 7 on frame 47 (call 65); 66
    // moves on; the radius 48 falls by 4 to 0 on the 12th call (67-78); 79 returns 0.
    {156, 79, 2, {}},
    // 157: circle (2-17, pose on 2); frames 0-59 (18-77); 78 moves on; 79-89 close; 90 returns 0.
    {157, 90, 2, {}},
    // 158: circle (2-17, pose on 2); the centre from x 212 at 568 / 60 a move strikes on its 57th (frame
    // 56) and fades only 5 calls before frame 61 (call 79) moves on; 80-90 close; 91 returns 0.
    {158, 91, 2, {}},
    // 159: the set-up call is the circle's first (1-16, pose on 1); frame 1 on call 17; projectile 2 leaves
    // on frame 19 from x 212 at 16 a move and is within 32 of 780 on its 34th (frame 52, call 68), the
    // last one shown; call 69 goes on into the closing, whose 11th call (79) ends; 80 returns 0.
    {159, 80, 1, {}},
    // 160: set-up (1); 32 calls to 255 (2-33, pose on 33); frame 0 on call 34; drop 3 lands on frame 65
    // and its splash shows cell 7 on frame 92 (call 126); 127 moves on; 32 calls down (128-159); 160
    // returns 0.
    {160, 160, 33, std::vector<int>(4, 15)},
    // 161: set-up (1); 32 calls to 255 (2-33, pose on 2); frames 0-119 (34-153); 154 moves on; the
    // backdrop's 255 falls by 7.96875 to 0 on the 32nd call (155-186), the circle long closed; 187
    // returns 0.
    {161, 187, 2, {}},
    // 162: calls 1-16 (pose on 1); f = 1 on call 17; the block's 32nd fade comes on f = 175 (call 191);
    // call 192 ends and returns 0 at once.
    {162, 192, 1, {}},
    // 163: calls 1-16 (pose on 1) bring the tint to 64; f = 1-179 (17-195); f = 180 (196) moves on; 16
    // calls down to 0 (197-212); 213 returns 0.
    {163, 213, 1, {}},
    // 164: set-up (1); 2 moves on; frames 0-59 (3-62); 63 moves on; frames 0-15 fade (64-79); 80 ends;
    // 81 returns 0. The user's pose is never set to 1.
    {164, 81, 0, {}},
    // 165: set-up (1); 16 calls of the tint (2-17, pose on 2); frames 0-89 (18-107); 108 moves on; frames
    // 0-15 fade (109-124); 125 ends; 126 returns 0.
    {165, 126, 2, {}},
    // 166: set-up (1); 30 ring calls (2-31, pose on 2); frame 0 on call 32; the target, thrown from frame
    // 30 at 32 px a call less 1 each call, lands on the 66th step (frame 95, call 127); 128 moves on; the
    // ring shrinks to 0 on the 30th call (129-158); 159 returns 0.
    {166, 159, 2, {}},
    // 167: circle (2-17, pose on 2); shot i leaves on frame 16 i at (17.75, -16) plus 1 a call down and is
    // within 32 of the target on its 32nd move (frame 16 i + 31); shot 2's burst ends 16 calls after its
    // hit (frame 79, call 97); 98 moves on; 99-109 close; 110 returns 0.
    {167, 110, 2, {}},
    // 168: circle (2-17, pose on 2, radius 36); the flash's 47 calls (18-64, the last moving on); the
    // radius falls by 3 to 0 on the 12th closing call (65-76); 77 returns 0.
    {168, 77, 2, {}},
    // 169: set-up (1); pose (2); frames 0-59 (3-62); 63 moves on; frames 0-16 counted (64-80); 81 ends; 82
    // returns 0.
    {169, 82, 2, std::vector<int>(16, 24)},
    // 170: set-up (1); 30 calls of 8.5 to 255 (2-31, pose on 31); frames 0-89 (32-121); 122 moves on; 30
    // calls down to 0 (123-152); 153 returns 0.
    {170, 153, 31, {}},
    // 171: set-up (1); frames 0-15 fade in (2-17); 18 sets the pose; frames 0-89 (19-108); 109 moves on;
    // 110 ends; 111 returns 0.
    {171, 111, 18, {}},
    // 172: set-up (1); circle (2-17, pose on 2); frames 0-119 (18-137); 138 moves on; frames 0-15 fade
    // (139-154); 155 ends; 156 returns 0.
    {172, 156, 2, {}},
    // 173: set-up (1, pose 1); the pool grows by 1/30 to 1 on its 30th call (2-31); frames 0-89 (32-121);
    // 122 moves on (the user rests); it shrinks by 1/30 to 0 or below on the 30th call (123-152); 153
    // returns 0.
    {173, 153, 1, {}},
    // 174, the beast: as 122.
    {174, 97, 1, {}},
    // 175: the set-up call is the circle's first (1-16, pose on 1); n = 1 on call 17. Shot 2 leaves on
    // n = 19 from (180, 399) at 16 a move towards (780, 463), 603.4 away, and is within 32 of it on its
    // 36th move (n = 54, call 70), the last one shown; call 71 (n = 256) goes on into the closing, whose
    // 11th call (81) ends; 82 returns 0.
    {175, 82, 1, {}},
    // 176: set-up (1); circle (2-17, pose on 2); shots 1 and 2 fly 64 px off the target's centre and never
    // touch it, so frames 0-89 (18-107) run; 108 moves on; 109-119 close; 120 returns 0.
    {176, 120, 2, {}},
    // 177: the set-up call is the circle's first (1-16, pose on 1); frames 0-89 (17-106) run whatever the
    // bubbles do; 107 moves on; 108-118 close; 119 returns 0.
    {177, 119, 1, {}},
    // 178: the clod volley as 269: clod 2 leaves at f 33 from x 212 at (17.75, -16 + 1 a call) and hits on
    // its 32nd move (f 64); its count reaches 20 at f 83 (call 99); 100 closes at once (100-110); 111
    // returns 0.
    {178, 111, 1, {}},
    // 179, the card volley: as 127.
    {179, 106, 1, {}},
    // 180: the set-up call is the circle's first (1-16, pose on 1); f = 1 on call 17. Splash 7 (start 29)
    // rises over f 30-44, plays f 45-68 (its tick 16-39) and on f 69 (tick 40, cell 0) starts to fade from
    // 254 by 16: below 0 on f 84, which takes 8 from the wash of 128; 16 more calls bring it to 0 and the
    // 17th below (f 100, call 116), setting frame 180; call 117 goes on into the closing (117-127); 128
    // returns 0.
    {180, 128, 1, {}},
    // 201: set-up (1, pose 1); phase 1 frames 0-45 (2-47), 48 finds 46 and moves on; phase 2 frames 0-19
    // (49-68), 69 moves on; the circle 256 falls by 16 to 0 on the 16th call (70-85); 86 returns 0.
    {201, 86, 1, {}},
    // 202: set-up (1); frames 1-60 (2-61, pose on 2), 62 brings frame to 61 and moves on; phase 2 frames
    // 0-119 (63-182), 183 moves on; frames 0-15 fade (184-199), 200 ends; 201 returns 0.
    {202, 201, 2, std::vector<int>(16, 40)},
    // 203, the charged shot: as 452's, 101, pose on 1.
    {203, 101, 1, {}},
    // 204: the tint 3.4 a call to 102 (1-30); 31 circling calls (31-61, pose on 31, the 31st moves on);
    // phase 2 frames 1-89 (62-150), 151 moves on; 30 fading calls (152-181); the tint 3.4 a call to 0
    // (182-211); 212 returns 0.
    {204, 212, 31, {}},
    // 205: set-up and streak steps 1-60 (1-60, pose on 60); the bolt from x 212 at 46 a call is within 32
    // of 780 on its 12th move (frame 12, call 72) and has faded on the 16th call from there (frame 27, call
    // 87); 88 moves on; petal frames 0-59 (89-148); 149 ends; 150 returns 0.
    {205, 150, 60, std::vector<int>(48, 3)},
    // 206, the javelin volley: as 155's, 77, pose on 2.
    {206, 77, 2, {}},
    // 207: set-up (1); circle (2-17, pose on 2); frames 0-89 (18-107); 108 moves on; 11 closing calls
    // (109-119); 120 returns 0.
    {207, 120, 2, {}},
    // 208, three blades from a circle at 12 a move: the set-up call is the circle's first (1-16, pose on
    // 1); frame 1 on call 17; blade 2 leaves on frame 19 from x 212 and is within 32 of 780 on its 45th
    // move (frame 63, call 79); call 80 goes on into the closing, whose 11th call (90) ends; 91 returns 0.
    {208, 91, 1, {}},
    // 209: set-up (1); 32 calls of 7.96875 to 255 (2-33, pose on 2); frames 0-89 (34-123); 124 moves on;
    // frames 0-15 fade (125-140); 141 ends; 142 returns 0.
    {209, 142, 2, {}},
    // 210: set-up (1); frames 0-63 (2-65, pose on 2; the 64th launches); flower 5, 256 px round the user
    // at 210 degrees, is within 32 of the target on its 25th move, frame 50 + 24 = 74 (call 140), the last
    // hit, which moves on with frame 1; 141 ends; 142 returns 0.
    {210, 142, 2, {}},
    // 211: set-up (1, pose 1); frames 0-15 (2-17), 18 moves on; frames 0-119 (19-138), 139 moves on; the
    // tint 102 falls by 6.375 to 0 on the 16th call (140-155); 156 returns 0.
    {211, 156, 1, std::vector<int>(32, 10)},
    // 212: set-up and steps 1-16 of the circle (1-16, pose on 1); frames 1-89 (17-105); 106 brings frame
    // to 90 and closes by 3 from 32: the 11th closing step (116) ends; 117 returns 0.
    {212, 117, 1, {}},
    // 213: set-up (1); circle (2-17, pose on 2); the orbs 64 px above and below a size-1 target never hit,
    // so frames 0-89 run (18-107); 108 moves on; 11 closing calls (109-119); 120 returns 0.
    {213, 120, 2, {}},
    // 214, 453's animation: 125, pose on 2.
    {214, 125, 2, {}},
};

class LaterDoneCalls : public DoneCallTest {};

TEST_F(LaterDoneCalls, EveryEffectEndsAndActsOnItsCall) { ExpectDoneCalls(kRows); }

}  // namespace

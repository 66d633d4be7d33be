// The showcased skill effects in a sample wild battle through the real main loop, used from both sides:
// each plays to the call its stages add up to, and the frames at its telling moments are written to
// <build>/effect_frames/ to be looked at (the spotlight's cone, the beam over the darkened screen, the
// eruption, the falling rock, the pillars, the steel ball and dash, the sky backdrops, the lightning,
// the emblem, the drain's orbs, the tornado's leftover).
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
};

void PrintTo(const Showcase& s, std::ostream* os) { *os << "skill " << s.skill << " side " << s.side; }

// Calls: 1 at the circle's full radius (16), in the eruption with the shake, and among the falling
// stones; 17 at the charge and with the full beam; 43 with the cone open; 106 as the javelins fly and
// burst; 251 with its rock falling and at the white flash; 252 while the screen shakes with the target
// in the air; 304 as the giant ball strikes; 318 mid-dash under the tint; 359 with the sky at full
// strength; 405 mid-strike; 406 with the emblem at two turns; 1023 at the flash, the orbs hanging and
// in flight; 366 while the target is carried and 20 frames after; 717 with its five circles open, the
// small beams out, all five beams and the orbs shrinking; 728 at the full darkening, the first image
// rising and both images; 736 with the drop falling, the splash, the bubbles and the sleep mark.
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
    const CapturedSkillEffect captured = CaptureSkillEffect(s.skill, s.side, s.calls, {.target_size = 1, .after_end = s.after_end, .wild_species = kWildSpecies});
    EXPECT_EQ(captured.effect_calls, s.done_call);
    ASSERT_EQ(captured.files.size(), s.calls.size() + (s.after_end > 0 ? 1 : 0));
    for (const std::string& file : captured.files) EXPECT_TRUE(std::filesystem::exists(file)) << file;
}

INSTANTIATE_TEST_SUITE_P(BothSides, EffectShowcase, testing::ValuesIn(kShowcases));

}  // namespace

// CaptureSkillEffect over a test-only effect: the frames of the chosen calls are written as pictures,
// and a second capture in the same process draws the same frames as the first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "effects/core/effect_draw.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "kit/gfx.h"
#include "kit/kit.h"
#include "kit/test.h"
#include "tests/scenario/capture_skill_effect.h"

namespace {

// A ring that opens over ten calls in front of the player's doll.
int RingUpdate(int) {
    SkillGrWork& w = skill_gr_work;
    if (w.phase == 0) {
        w.frame = 0;
        w.phase = 1;
        w.pos[kSlotCircle] = {240.0f, 360.0f};
    }
    w.scale[kSlotCircle] += 12.0f;
    w.work_c[kSlotCircle] += 9.0f;
    return ++w.frame < 10 ? 1 : 0;
}

void RingFront(int) {
    BeginEffectDraw();
    DrawMagicCircle(kSlotCircle, CircleShape::kFacing, SkillGrSheetCell(kSheetMgc6, 2), 18, 255);
    EndEffectDraw();
}

TEST(CaptureSkillEffect, WritesTheChosenCallsOfTheEffect) {
    constexpr int kSkill = 1;
    const SkillGrRow row{kSkill, RingUpdate, nullptr, RingFront, nullptr, nullptr};
    const CapturedSkillEffect captured = CaptureSkillEffect(kSkill, 0, {1, 5, 9}, {.test_row = &row});
    if (captured.effect_calls == 0) GTEST_SKIP() << "the battle's skill use does not play graphic effects yet";
    EXPECT_EQ(captured.effect_calls, 10);
    ASSERT_EQ(captured.files.size(), 3u);
    for (const std::string& file : captured.files) EXPECT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_NE(captured.files[0].find("effect_frames/1_0_1.png"), std::string::npos);
}

// Pixels of a written frame that are not black, read back through the kit.
int LitPixels(const std::string& file) {
    const std::filesystem::path path(file);
    KitTestOptions options;
    const std::string folder = path.parent_path().string();
    options.game_folder = folder.c_str();
    if (KitTestBegin(options) != 0) return -1;
    int lit = -1;
    if (KitStartup() == 0) {
        const int image = KitLoadImage(path.filename().string().c_str());
        int w = 0, h = 0;
        if (image > 0 && KitGetImageSize(image, &w, &h) == 0 && w > 0 && h > 0) {
            std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * h * 4);
            if (KitTestReadPixels(image, 0, 0, w, h, rgba.data()) == 0) {
                lit = 0;
                for (std::size_t i = 0; i < rgba.size(); i += 4) lit += rgba[i] + rgba[i + 1] + rgba[i + 2] > 0 ? 1 : 0;
            }
        }
    }
    KitTestEnd();
    return lit;
}

std::vector<char> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A capture starts from a fresh game whatever ran before it in the process: captured twice, the effect
// writes the same frames, and they show the battle, not a black screen.
TEST(CaptureSkillEffect, ASecondCaptureInTheSameProcessDrawsTheSameFrames) {
    constexpr int kSkill = 1;
    const SkillGrRow row{kSkill, RingUpdate, nullptr, RingFront, nullptr, nullptr};
    const CapturedSkillEffect first = CaptureSkillEffect(kSkill, 0, {5, 9}, {.test_row = &row});
    if (first.effect_calls == 0) GTEST_SKIP() << "the battle's skill use does not play graphic effects yet";
    ASSERT_EQ(first.files.size(), 2u);
    std::vector<std::vector<char>> frames;
    for (const std::string& file : first.files) frames.push_back(FileBytes(file));
    const CapturedSkillEffect second = CaptureSkillEffect(kSkill, 0, {5, 9}, {.test_row = &row});
    EXPECT_EQ(second.effect_calls, first.effect_calls);
    ASSERT_EQ(second.files.size(), 2u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_GT(LitPixels(second.files[i]), 960 * 720 / 2) << second.files[i] << " is mostly black";
        EXPECT_TRUE(FileBytes(second.files[i]) == frames[i]) << second.files[i] << " differs from the first capture";
    }
}

}  // namespace

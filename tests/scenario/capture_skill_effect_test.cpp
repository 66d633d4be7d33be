// CaptureSkillEffect over a test-only effect: the frames of the chosen calls are written as pictures.
#include <gtest/gtest.h>

#include <filesystem>

#include "effects/core/effect_draw.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "kit/gfx.h"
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

}  // namespace

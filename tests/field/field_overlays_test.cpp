// The field's event overlays through the draw recorder (bars, banner, money box, narration arrow) and
// the gender choice driven with scripted keys.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/message_window.h"
#include "app/scenes.h"
#include "app/text_draw.h"
#include "app/window.h"
#include "field/field_overlays.h"
#include "field/gender_choice.h"
#include "kit/test.h"
#include "tests/field/event_harness.h"
#include "tools/mkdata/image_gen.h"

namespace event_test {
namespace {

class Overlays : public EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        gender_state = kGenderDone;  // a choice an earlier program left running would draw over the field
        StartRecordingWithScreens();
        map_name_base = KitCreateRenderImage(64, 32, 1);
        common_graphics[kCommonTextBox] = KitCreateRenderImage(64, 32, 1);
        common_graphics[kCommonCursor] = KitCreateRenderImage(16, 16, 1);
        KitSetDrawTarget(game_buffer);
    }
    void TearDown() override {
        map_name_base = 0;
        common_graphics[kCommonTextBox] = common_graphics[kCommonCursor] = 0;
        gender_state = kGenderDone;
        EventTest::TearDown();
    }
    static std::vector<KitDrawRecord> Draw() {
        KitRecorderTake();
        DrawEventOverlays();
        return KitRecorderTake();
    }
    static std::vector<const KitDrawRecord*> Of(const std::vector<KitDrawRecord>& d, KitOp op, int handle = -2) {
        std::vector<const KitDrawRecord*> out;
        for (const KitDrawRecord& r : d)
            if (r.op == op && (handle == -2 || r.handle == handle)) out.push_back(&r);
        return out;
    }
    static const KitDrawRecord* TextOf(const std::vector<KitDrawRecord>& d, const std::string& text) {
        for (const KitDrawRecord& r : d)
            if (r.op == KitOp::Text && r.text == text) return &r;
        return nullptr;
    }
    static int Width19(const char* text) {
        const int font = GetFont19(-1);
        return KitTextWidth(text, static_cast<int>(std::strlen(text)), font);
    }
};

// The letterbox is 40 high, the banner has slid to 60 and the money display is on, so this one
// Draw call should record the bars, the banner and the money box together.
TEST_F(Overlays, BarsBannerAndMoneyWhereTheyBelong) {
    std::snprintf(map_banner_text, sizeof(map_banner_text), "%s", "ソヨギの村");
    letterbox_height = 40;
    map_banner_pos = 60.0f;
    money_display_on = 1;
    player_state.money = 12345;
    const std::vector<KitDrawRecord> d = Draw();

    // The only Rect records are the two letterbox bars on a 960 by 720 screen: the top one runs
    // from (0, 0) to (960, 40) and the bottom one from y 680 to 720.
    const auto bars = Of(d, KitOp::Rect);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0]->args[0], 0);
    EXPECT_EQ(bars[0]->args[1], 0);
    EXPECT_EQ(bars[0]->args[2], 960);
    EXPECT_EQ(bars[0]->args[3], 40);
    EXPECT_EQ(bars[1]->args[1], 720 - 40);
    EXPECT_EQ(bars[1]->args[3], 720);
    EXPECT_EQ(bars[0]->colour & 0xFFFFFFu, 0u) << "black";

    const int w = Width19("ソヨギの村");
    ASSERT_GT(w, 0);
    const auto backs = Of(d, KitOp::Stretched, map_name_base);
    ASSERT_EQ(backs.size(), 2u) << "the banner and the money box";
    // The banner back is right-aligned and as tall as map_banner_pos. With a text width w of 100
    // it would span x 740 to 960 and y 0 to 60.
    EXPECT_EQ(backs[0]->args[0], 960 - 2 * w - 60);
    EXPECT_EQ(backs[0]->args[1], 0);
    EXPECT_EQ(backs[0]->args[2], 960);
    EXPECT_EQ(backs[0]->args[3], 60);
    const KitDrawRecord* name = TextOf(d, "ソヨギの村");
    ASSERT_NE(name, nullptr);
    // The name is drawn 30 in from the back's left edge and 48 above its bottom, which puts it at
    // y 12 for a banner at 60.
    EXPECT_EQ(name->args[0], 960 - 2 * w - 30);
    EXPECT_EQ(name->args[1], 60 - 48);

    // The money box is a fixed rectangle from (450, 10) to (950, 70). It is the second Stretched
    // record of map_name_base, after the banner.
    EXPECT_EQ(backs[1]->args[0], 450);
    EXPECT_EQ(backs[1]->args[1], 10);
    EXPECT_EQ(backs[1]->args[2], 950);
    EXPECT_EQ(backs[1]->args[3], 70);
    ASSERT_NE(TextOf(d, "所持金"), nullptr);
    // 12345 is written in full-width digits, followed by a space and 円. The amount is placed so
    // that its start x plus twice its width lands at 940, 10 in from the box's right edge.
    const std::string money = "１２３４５ 円";
    const KitDrawRecord* amount = TextOf(d, money);
    ASSERT_NE(amount, nullptr) << "full-width digits";
    EXPECT_EQ(amount->args[0] + 2 * Width19(money.c_str()), 940) << "ends at x 940";
}

// With map_banner_pos at 0 and every other overlay state at its start value, nothing at all is
// recorded.
TEST_F(Overlays, NothingWithoutStateAndTheNarrationArrowBlinks) {
    map_banner_pos = 0.0f;
    EXPECT_TRUE(Draw().empty()) << "no bars, banner, money, picture or narration";
    narration_on = 1;
    narration_state = 3;  // at the end of the text
    ClearMessage(0);
    // The narration needs message text to end on, so "ABC" is stepped into message 0 before the
    // arrow is looked for.
    StepMessage("ABC", 0, 0);
    std::vector<int> ys;
    narration_arrow_frames = 0;
    // Over 48 frames the arrow is drawn exactly once a frame, and its y takes only the values 418
    // and 422, 24 frames each. The test fixes that split but not the order in which they
    // alternate.
    for (int f = 0; f < 48; ++f) {
        const std::vector<KitDrawRecord> d = Draw();
        const auto arrows = Of(d, KitOp::Stretched, common_graphics[kCommonCursor]);
        ASSERT_EQ(arrows.size(), 1u) << f;
        ys.push_back(static_cast<int>(arrows[0]->args[1]));
    }
    int up = 0, down = 0;
    for (int y : ys) up += y == 418, down += y == 422;
    EXPECT_EQ(up, 24);
    EXPECT_EQ(down, 24);
    // While the narration is still typing, no cursor image is drawn.
    narration_state = 1;  // typing
    EXPECT_TRUE(Of(Draw(), KitOp::Stretched, common_graphics[kCommonCursor]).empty());
}

TEST_F(Overlays, APictureIsDrawnAtItsAlphaAndAMissingOneNotAtAll) {
    event_picture = KitCreateRenderImage(64, 64, 1);
    event_picture_alpha = 120;
    const std::vector<KitDrawRecord> d = Draw();
    auto pictures = Of(d, KitOp::Image, event_picture);
    ASSERT_EQ(pictures.size(), 1u);
    // The picture's alpha comes through as the record's blend_param.
    EXPECT_EQ(pictures[0]->blend_param, 120);
    // A handle of -1 draws nothing, not even an empty record. Setting it to 0 afterwards leaves no
    // picture for the later tests.
    event_picture = -1;  // failed to load
    EXPECT_TRUE(Draw().empty());
    event_picture = 0;
}

// The gender choice with scripted keys.
class GenderChoice : public Overlays {
protected:
    // Both stand pictures come from one 40 by 80 PNG, so any size the code works out is the same
    // for the girl and the boy.
    void SetUp() override {
        Overlays::SetUp();
        mkdata::Canvas stand(40, 80, {200, 100, 100, 255});
        const mkdata::Bytes png = stand.EncodePng();
        WriteGameFile("dat\\PlayerImage\\GirlStand.png", png);
        WriteGameFile("dat\\PlayerImage\\BoyStand.png", png);
        WriteTalk(kGenderQuestionTalk, "OK?");
        gender_message.lines = {"Girl or boy?"};
        settings_block.message_speed = 1;  // the fast speed: one character a frame
        event_question_kind = 0;
    }
    // One frame of the choice with these actions just pressed; loads run as the frame's queue would.
    static int Step(std::initializer_list<int> pressed = {}) {
        // The keys are held only for the RunGenderChoice call and are let go before RunLoads. Each
        // press therefore lasts exactly one frame.
        for (int action : pressed) key_hold[key_config.key_code[action]] = 1;
        const int r = RunGenderChoice();
        for (int action : pressed) key_hold[key_config.key_code[action]] = 0;
        RunLoads();
        return r;
    }
    // Returns the 1-based frame on which gender_state first equals state, or -1 if it is not
    // reached within limit frames.
    static int FramesUntil(int state, int limit = 300) {
        for (int f = 1; f <= limit; ++f) {
            Step();
            if (gender_state == state) return f;
        }
        return -1;
    }
    // Runs the question talk to its yes/no and answers it (0 the first answer, 1 the second).
    static void Answer(int answer) {
        // Action 5 is pressed and released on alternate frames to page through the talk until its
        // yes/no comes up, giving up after 300 frames.
        for (int f = 0; f < 300 && talk_window.state != kTalkQuestion; ++f) Step(f % 2 ? std::initializer_list<int>{5} : std::initializer_list<int>{});
        ASSERT_EQ(talk_window.state, kTalkQuestion);
        ASSERT_EQ(event_question_kind, 1) << "a yes/no question";
        // Action 0 moves the answer cursor down once, from the first answer to the second.
        if (answer == 1) Step({0});  // down to the second answer
        Step({5});
    }
};

TEST_F(GenderChoice, TheSecondAnswerChoosesAgainAndConfirmingWritesTheGender) {
    player_state.gender = 0;
    StartGenderChoice();
    EXPECT_EQ(gender_state, kGenderLoad);
    // The girl starts at x 200. After the first slide-in frame she has moved a third of the way to
    // 220 and the boy's alpha is 85, so the slide-in takes three frames.
    EXPECT_EQ(girl_x, 200.0f);
    ASSERT_GT(FramesUntil(kGenderSlideIn), 0);
    EXPECT_GT(gender_stand[0], 0) << "from dat\\PlayerImage";
    EXPECT_GT(gender_stand[1], 0);
    Step();
    EXPECT_FLOAT_EQ(girl_x, 200.0f + 20.0f / 3.0f) << "a third of the way";
    EXPECT_FLOAT_EQ(boy_alpha, 255.0f / 3.0f);
    ASSERT_GT(FramesUntil(kGenderChoose), 0);
    EXPECT_EQ(girl_x, 220.0f);
    EXPECT_EQ(boy_x, 220.0f);
    EXPECT_EQ(girl_alpha, 255.0f);

    TakeSounds();
    // Action 2 picks the boy, whose choice is 1. Confirming with action 5 writes that choice to
    // the gender and plays sounds 2 then 3.
    Step({2});  // right: the boy
    EXPECT_EQ(gender_choice, 1);
    Step({5});
    EXPECT_EQ(gender_state, kGenderConfirmSlide);
    EXPECT_EQ(player_state.gender, 1) << "confirm writes the gender byte";
    EXPECT_EQ(TakeSounds(), (std::vector<int>{2, 3}));
    // After confirming, the chosen picture moves to the centre at 480. The other one fades to
    // alpha 0 and goes back to its start x of 200.
    ASSERT_GT(FramesUntil(kGenderQuestion), 0);
    EXPECT_EQ(boy_x, 480.0f) << "the chosen picture in the centre";
    EXPECT_EQ(girl_alpha, 0.0f);
    EXPECT_EQ(girl_x, 200.0f);

    Answer(1);
    EXPECT_EQ(gender_state, kGenderSlideIn) << "the second answer chooses again";
    Step();
    EXPECT_LT(boy_x, 480.0f) << "both pictures slide back";
    EXPECT_GT(girl_alpha, 0.0f);
    ASSERT_GT(FramesUntil(kGenderChoose), 0);
    Step({1});  // left: the girl
    Step({5});
    EXPECT_EQ(player_state.gender, 0);
    ASSERT_GT(FramesUntil(kGenderQuestion), 0);
    Answer(0);
    EXPECT_EQ(gender_state, kGenderSlideOut);
    // r starts non-zero so the loop runs. The slide-out gets at most 100 frames to return 0, after
    // which the state is done and both stand handles are 0.
    int r = 1;
    for (int f = 0; f < 100 && r != 0; ++f) r = Step();
    EXPECT_EQ(r, 0);
    EXPECT_EQ(gender_state, kGenderDone);
    EXPECT_EQ(gender_stand[0], 0) << "released";
    EXPECT_EQ(gender_stand[1], 0);
}

TEST_F(GenderChoice, ThePicturesAreDrawnDimmedWhileSlidingInAndTheChosenOneBright) {
    player_state.gender = 1;
    StartGenderChoice();
    // While the pictures are still loading, nothing is recorded.
    EXPECT_TRUE(Draw().empty()) << "nothing while loading";
    FramesUntil(kGenderSlideIn);
    Step();
    std::vector<KitDrawRecord> d = Draw();
    auto girl = Of(d, KitOp::Rotated, gender_stand[0]);
    auto boy = Of(d, KitOp::Rotated, gender_stand[1]);
    ASSERT_EQ(girl.size(), 1u);
    ASSERT_EQ(boy.size(), 1u);
    EXPECT_EQ(girl[0]->tint[0], 128) << "both dimmed while sliding in";
    EXPECT_EQ(boy[0]->tint[0], 128);
    EXPECT_FLOAT_EQ(girl[0]->args[0], girl_x);
    // The boy is mirrored, drawn at 960 minus boy_x. The girl's y is 830 minus half the 80-pixel
    // height, which is 790.
    EXPECT_FLOAT_EQ(boy[0]->args[0], 960.0f - boy_x) << "the boy measured from the right edge";
    EXPECT_FLOAT_EQ(girl[0]->args[1], 830.0f - 80 / 2.0f);
    EXPECT_EQ(girl[0]->sampling, 1);
    FramesUntil(kGenderChoose);
    d = Draw();
    // Once the choice is open, the chosen picture is drawn at full tint 255 and the other stays at
    // 128.
    EXPECT_EQ(Of(d, KitOp::Rotated, gender_stand[1])[0]->tint[0], 255) << "the boy, chosen";
    EXPECT_EQ(Of(d, KitOp::Rotated, gender_stand[0])[0]->tint[0], 128);
    EXPECT_EQ(Of(d, KitOp::Stretched, common_graphics[kCommonTextBox]).size(), 1u) << "the text box";
}

}  // namespace
}  // namespace event_test

// Random event pages run through the field's whole update for 300 frames each on a small map, with the
// draw recorder only: every frame must return, and the run state must stay within its ranges. libFuzzer
// drives event pages on a new game's field in tests/fuzz/event_fuzz.cc, in a fuzz build of its own
// (README); this seeded run keeps random pages in every test run.
#include <gtest/gtest.h>

#include <random>

#include "app/message_window.h"
#include "tests/field/event_harness.h"

namespace {

using event_test::EventTest;

class EventRandomPages : public EventTest {
  protected:
    void SetUp() override {
        EventTest::SetUp();
        KitTestEnd();
        StartKit(KitRecordMode::RecordOnly);
        UseMap();
        message_window.created = 1;
    }
};

TEST_F(EventRandomPages, ThreeHundredFramesOfRandomPagesStayInRange) {
    std::mt19937 rng(29);
    // Half the opcodes among the known ones, half anything; operands often small, sometimes anything.
    auto operand = [&rng]() -> std::uint16_t {
        switch (rng() % 4) {
            case 0: return static_cast<std::uint16_t>(rng() % 34);
            case 1: return static_cast<std::uint16_t>(rng() % 1100);
            case 2: return static_cast<std::uint16_t>(rng() % 8200);
            default: return static_cast<std::uint16_t>(rng());
        }
    };
    for (int page = 0; page < 24; ++page) {
        SCOPED_TRACE(page);
        EventInstruction ins[kEventSlots];
        for (EventInstruction& in : ins) {
            in.opcode = static_cast<std::uint8_t>(rng() % 2 ? rng() % 50 : rng());
            in.no_wait = static_cast<std::uint8_t>(rng() % 3);
            in.a0 = operand();
            in.a1 = operand();
            in.a2 = operand();
            in.a3 = operand();
            in.a4 = operand();
            for (std::uint8_t& b : in.reserved) b = static_cast<std::uint8_t>(rng());
        }
        Start({});
        std::memcpy(event_page.instructions, ins, sizeof(ins));
        for (int frame = 0; frame < 300; ++frame) {
            UpdateField();
            RunLoads();
            KitRecorderTake();
            if (event_running) {
                ASSERT_GE(event_index, 0);
                ASSERT_LT(event_index, kEventSlots);
            }
            ASSERT_GE(letterbox_height, 0);
            ASSERT_LE(letterbox_height, 60);
            ASSERT_GE(map_banner_pos, 0.0f);
            ASSERT_LE(map_banner_pos, 60.0f);
            ASSERT_GE(+player_state.money, 0);
        }
        // Back to a loaded map and a clear screen for the next page.
        if (field_state != kFieldRunning || map_changing || current_map_id != kMap) {
            ReleaseMapFile();
            map_file_slot = map_attr_slot = 0;
            UseMap();
        }
        field_state = kFieldRunning;
        transition_state = transition_frames = map_changing = 0;
        std::memset(&se_queue, 0, sizeof(se_queue));
    }
}

}  // namespace

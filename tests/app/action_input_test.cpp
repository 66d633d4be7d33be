// Hold counters, action queries, key assignment defaults and pad-button capture, over input injected
// frame by frame into a headless kit.
#include "app/action_input.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/main_loop_state.h"
#include "app_test_support.h"

namespace {

// Reads a field of a packed record by value (gtest would bind a reference to an unaligned member).
template <class T>
T V(T value) {
    return value;
}

class ActionInput : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(KitTestBegin(KitTestOptions{}), 0);
        ASSERT_EQ(KitStartup(), 0);
        std::memset(key_hold, 0, sizeof(key_hold));
        std::memset(pad_hold, 0, sizeof(pad_hold));
        std::memset(&key_config, 0, sizeof(key_config));
        SetDefaultKeyConfig(nullptr);
        input_disabled = 0;
        KitTestSetPadCount(2);
        pad_count = KitPadCount();
    }
    void TearDown() override {
        input_disabled = 0;
        pad_count = 0;
        KitTestEnd();
    }
    // One frame of the main loop's input steps with this input.
    void Frame(const KitFrameInput& in) {
        KitTestQueueInput(in);
        ASSERT_EQ(KitPumpMessages(), 0);
        PollInput();
    }
    void FrameWithKey(int key, bool down) {
        KitFrameInput in = app_test::NoInput();
        in.keys[key] = down ? 1 : 0;
        Frame(in);
    }
};

TEST_F(ActionInput, HoldCountersFollowAScriptedKeySequence) {
    const bool pressed[] = {true, true, true, false, false, true, false, false};
    const int expected[] = {1, 2, 3, -1, 0, 1, -1, 0};
    for (int f = 0; f < 8; ++f) {
        FrameWithKey(kKeyZ, pressed[f]);
        EXPECT_EQ(key_hold[kKeyZ], expected[f]) << "frame " << f;
        EXPECT_EQ(GetActionInput(5), expected[f]) << "confirm is Z, frame " << f;
        EXPECT_EQ(GetKeyHold(kKeyZ), expected[f]);
        EXPECT_EQ(key_hold[kKeyX], 0);
    }
}

TEST_F(ActionInput, DisabledInputReadsZeroWhileCountersKeepCounting) {
    FrameWithKey(kKeyX, true);
    input_disabled = 1;
    for (int f = 2; f <= 4; ++f) {
        FrameWithKey(kKeyX, true);
        EXPECT_EQ(GetActionInput(6), 0);
        EXPECT_EQ(GetKeyHold(kKeyX), 0);
        EXPECT_EQ(key_hold[kKeyX], f);
    }
    input_disabled = 0;
    FrameWithKey(kKeyX, true);
    EXPECT_EQ(GetActionInput(6), 5) << "re-enabled mid-hold reads the running count, not a new press";
}

TEST_F(ActionInput, ActionMergesItsKeyAndPadCounters) {
    struct Row {
        int pad, key, expected;
    };
    const Row rows[] = {{0, 3, 3}, {-1, 2, 2}, {-1, 0, -1}, {0, -1, -1}, {5, 2, 5}, {3, -1, 3}, {0, 0, 0}};
    for (const Row& r : rows) {
        pad_hold[1][5] = r.pad;  // confirm: pad 1 slot 5, key Z
        key_hold[kKeyZ] = r.key;
        EXPECT_EQ(GetActionInput(5), r.expected) << "pad " << r.pad << " key " << r.key;
    }
    // Pad number 0 binds no pad: row 0 is never written, so only the key counts.
    key_config.pad[5] = 0;
    pad_hold[1][5] = 7;
    key_hold[kKeyZ] = 0;
    EXPECT_EQ(GetActionInput(5), 0);
}

TEST_F(ActionInput, PadDirectionsComeFromBitsOrTheHatAndButtonsFromTheirBits) {
    KitFrameInput in = app_test::NoInput();
    in.pad_hat[0] = 18000;       // pad 1: hat down
    in.pad_bits[1] = 1u << 2;    // pad 2: stick right
    in.pad_bits[1] |= 1u << 31;  // pad 2: the last button bit
    Frame(in);
    EXPECT_EQ(pad_hold[1][0], 1);
    EXPECT_EQ(pad_hold[1][3], 0);
    EXPECT_EQ(pad_hold[2][2], 1);
    EXPECT_EQ(pad_hold[2][31], 1);
    EXPECT_EQ(GetActionInput(0), 1) << "down is pad 1 slot 0";

    // Each hat position of a direction, and a diagonal that counts for none.
    struct Hat {
        int hundredths, slot;
    };
    const Hat hats[] = {{0, 3}, {9000, 2}, {18000, 0}, {27000, 1}, {4500, -1}, {22500, -1}};
    for (const Hat& h : hats) {
        std::memset(pad_hold, 0, sizeof(pad_hold));
        in = app_test::NoInput();
        in.pad_hat[0] = h.hundredths;
        Frame(in);
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(pad_hold[1][s], s == h.slot ? 1 : 0) << "hat " << h.hundredths << " slot " << s;
    }
}

TEST_F(ActionInput, DefaultAssignmentIsTheExpected140Bytes) {
    KeyConfig out;
    std::memset(&out, 0xAB, sizeof(out));
    std::memset(key_config.reserved, 0x5A, sizeof(key_config.reserved));
    EXPECT_EQ(SetDefaultKeyConfig(&out), &out);
    const unsigned char keys[14] = {0xD0, 0xCB, 0xCD, 0xC8, 0x1F, 0x2C, 0x2D,
                                    0x2E, 0x1E, 0x20, 0x10, 0x12, 0x39, 0x2A};
    const unsigned char slots[14] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 12};
    const auto* bytes = reinterpret_cast<const unsigned char*>(&out);
    for (int a = 0; a < 14; ++a) {
        EXPECT_EQ(bytes[a], keys[a]) << "key of action " << a;
        EXPECT_EQ(bytes[14 + 2 * a], 1) << "pad of action " << a << " (low byte)";
        EXPECT_EQ(bytes[15 + 2 * a], 0) << "pad of action " << a << " (high byte)";
        EXPECT_EQ(bytes[42 + a], slots[a]) << "slot of action " << a;
    }
    for (int i = 56; i < 140; ++i) EXPECT_EQ(bytes[i], 0x5A) << "reserved byte " << i << " is kept";
}

TEST_F(ActionInput, DamagedAssignmentIsMendedAndNeverReadOutOfRange) {
    std::memset(key_config.pad, 0xFF, sizeof(key_config.pad));
    std::memset(key_config.slot, 0xFF, sizeof(key_config.slot));
    key_hold[kKeyZ] = 2;
    // Even unmended, a query reads nothing outside the counter tables (the sanitizer build checks).
    for (int a = 0; a < 256; ++a) GetActionInput(a);
    EXPECT_EQ(GetActionInput(5), 2);
    EXPECT_EQ(GetActionInput(14), 0) << "there are only 14 actions";
    EXPECT_EQ(MendKeyConfig(&key_config), 28);
    for (int a = 0; a < 14; ++a) {
        EXPECT_EQ(V(key_config.pad[a]), 0);
        EXPECT_LT(V(key_config.slot[a]), 32);
    }
    EXPECT_EQ(V(key_config.slot[12]), 13) << "a bad slot goes back to the action's default";
    EXPECT_EQ(MendKeyConfig(&key_config), 0);
}

// Keys from a damaged settings file. The keyboard keys are the defaults (only pad buttons are ever
// reassigned), so any other code is mended back to the action's default, a real key as much as garbage:
// with confirm stored on '.' or D, Z would confirm nothing anywhere. Pads and slots in range stay.
TEST_F(ActionInput, EveryStoredKeyOtherThanTheDefaultIsMendedToIt) {
    const unsigned char defaults[14] = {0xD0, 0xCB, 0xCD, 0xC8, 0x1F, 0x2C, 0x2D,
                                        0x2E, 0x1E, 0x20, 0x10, 0x12, 0x39, 0x2A};
    struct Row {
        const char* what;
        int action, code;
    } rows[] = {
        {"code 255 is no key", 5, 255},
        {"code 0 is no key", 6, 0},
        {"code 127 is no key", 0, 127},
        {"confirm on X, cancel's key", 5, kKeyX},
        {"confirm on '.', a real key of no action", 5, 0x34},
        {"confirm on D, a real key of action 9", 5, kKeyD},
        {"the menu action on V", 4, kKeyV},
    };
    for (const Row& r : rows) {
        SetDefaultKeyConfig(nullptr);
        key_config.key_code[r.action] = static_cast<std::uint8_t>(r.code);
        key_config.pad[r.action] = 2;
        key_config.slot[r.action] = 20;
        EXPECT_EQ(MendKeyConfig(&key_config), 1) << r.what;
        EXPECT_EQ(key_config.key_code[r.action], defaults[r.action]) << r.what;
        EXPECT_EQ(V(key_config.pad[r.action]), 2) << r.what;
        EXPECT_EQ(key_config.slot[r.action], 20) << r.what;
        std::memset(key_hold, 0, sizeof(key_hold));
        key_hold[defaults[r.action]] = 1;
        EXPECT_EQ(GetActionInput(r.action), 1) << r.what << ": the default key works";
    }
    // Every code garbage: all fourteen come back.
    std::memset(key_config.key_code, 0xFF, sizeof(key_config.key_code));
    EXPECT_EQ(MendKeyConfig(&key_config), 14);
    EXPECT_EQ(std::memcmp(key_config.key_code, defaults, sizeof(defaults)), 0);
}

TEST_F(ActionInput, PadButtonAssignmentSwapsRefusesAndRebindsDirections) {
    EXPECT_EQ(AssignPadButton(5), 0) << "nothing pressed";

    // Action 6's button (pad 1, slot 6) given to action 5: action 6 takes action 5's old button.
    KitFrameInput in = app_test::NoInput();
    in.pad_bits[0] = 1u << 6;
    Frame(in);
    EXPECT_EQ(AssignPadButton(5), 1);
    EXPECT_EQ(V(key_config.slot[5]), 6);
    EXPECT_EQ(V(key_config.slot[6]), 5);
    EXPECT_EQ(V(key_config.pad[6]), 1);

    // A direction slot is refused for a button action; held for a second frame it is no press.
    in = app_test::NoInput();
    in.pad_bits[1] = 1u << 0;
    Frame(in);
    EXPECT_EQ(AssignPadButton(7), 0);
    EXPECT_EQ(V(key_config.slot[7]), 7);

    // The direction cursor moves all four directions to the pressing pad, keeping their slots.
    Frame(app_test::NoInput());
    in = app_test::NoInput();
    in.pad_bits[1] = 1u << 9;
    Frame(in);
    EXPECT_EQ(AssignPadButton(2), 1);
    for (int a = 0; a < 4; ++a) {
        EXPECT_EQ(V(key_config.pad[a]), 2);
        EXPECT_EQ(V(key_config.slot[a]), a);
    }
    EXPECT_EQ(V(key_config.pad[9]), 1) << "button actions keep their pad";
    Frame(in);
    EXPECT_EQ(AssignPadButton(8), 0) << "a held button is no new press";
}

}  // namespace

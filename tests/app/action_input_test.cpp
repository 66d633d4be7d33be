// Hold counters, action queries, key assignment defaults and pad-button capture, over input injected
// frame by frame into a headless kit.
#include "app/action_input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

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

// Keys from a damaged settings file: an action whose key is no key the kit knows, or shares its key
// with another action, is read from its default key; the assignment itself keeps what was stored.
TEST_F(ActionInput, ActionsWithUnknownOrSharedKeysAreReadFromTheirDefaultKeys) {
    struct Row {
        const char* what;
        std::vector<std::pair<int, int>> stored;  // (action, key code) over the defaults
        int action, held_key, expected;
    } rows[] = {
        {"code 255 is no key", {{5, 255}}, 5, kKeyZ, 1},
        {"code 0 is no key", {{6, 0}}, 6, kKeyX, 1},
        {"code 127 is no key", {{0, 127}}, 0, kKeyDown, 1},
        {"two actions on X: confirm goes back to Z", {{5, kKeyX}}, 5, kKeyZ, 1},
        {"two actions on X: cancel keeps X", {{5, kKeyX}}, 6, kKeyX, 1},
        {"a moved but unshared known key is kept", {{5, kKeyV}}, 5, kKeyV, 1},
        {"... and the default no longer works", {{5, kKeyV}}, 5, kKeyZ, 0},
        // Action 7 stores Z, unshared once confirm is mended onto Z: then 7 goes back to C too.
        {"a default meeting a kept key", {{5, 255}, {7, kKeyZ}}, 7, kKeyC, 1},
        {"... and confirm keeps Z alone", {{5, 255}, {7, kKeyZ}}, 5, kKeyZ, 1},
    };
    for (const Row& r : rows) {
        SetDefaultKeyConfig(nullptr);
        for (auto [action, code] : r.stored) key_config.key_code[action] = static_cast<std::uint8_t>(code);
        KeyConfig stored;
        std::memcpy(&stored, &key_config, sizeof(stored));
        std::memset(key_hold, 0, sizeof(key_hold));
        key_hold[r.held_key] = 1;
        EXPECT_EQ(GetActionInput(r.action), r.expected) << r.what;
        EXPECT_EQ(std::memcmp(&stored, &key_config, sizeof(stored)), 0) << r.what << ": the record stays as read";
    }
    // Every action garbage: all fourteen work from their defaults.
    std::memset(key_config.key_code, 0xFF, sizeof(key_config.key_code));
    const unsigned char defaults[14] = {0xD0, 0xCB, 0xCD, 0xC8, 0x1F, 0x2C, 0x2D,
                                        0x2E, 0x1E, 0x20, 0x10, 0x12, 0x39, 0x2A};
    for (int a = 0; a < 14; ++a) {
        std::memset(key_hold, 0, sizeof(key_hold));
        key_hold[defaults[a]] = 3;
        EXPECT_EQ(GetActionInput(a), 3) << "action " << a;
        EXPECT_EQ(key_config.key_code[a], 0xFF);
    }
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

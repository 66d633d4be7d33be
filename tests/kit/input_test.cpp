// Keyboard codes of the keys the game uses, injected input applied one entry per pump, and key presses
// counted one by one from the window's key events.
#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/input.h"
#include "kit/test.h"
#include "kit/window.h"

namespace {

TEST(KitInput, KeysMapToTheirPositionsSetOneCodes) {
    struct Row {
        SDL_Scancode scancode;
        int code;
    } rows[] = {
        {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02},      {SDL_SCANCODE_0, 0x0B},
        {SDL_SCANCODE_Z, 0x2C},      {SDL_SCANCODE_X, 0x2D},      {SDL_SCANCODE_C, 0x2E},
        {SDL_SCANCODE_A, 0x1E},      {SDL_SCANCODE_S, 0x1F},      {SDL_SCANCODE_P, 0x19},
        {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_SPACE, 0x39},  {SDL_SCANCODE_LSHIFT, 0x2A},
        {SDL_SCANCODE_RSHIFT, 0x36}, {SDL_SCANCODE_LCTRL, 0x1D},  {SDL_SCANCODE_RCTRL, 0x9D},
        {SDL_SCANCODE_F1, 0x3B},     {SDL_SCANCODE_F10, 0x44},    {SDL_SCANCODE_F11, 0x57},
        {SDL_SCANCODE_F12, 0x58},    {SDL_SCANCODE_UP, 0xC8},     {SDL_SCANCODE_DOWN, 0xD0},
        {SDL_SCANCODE_LEFT, 0xCB},   {SDL_SCANCODE_RIGHT, 0xCD},  {SDL_SCANCODE_KP_ENTER, 0x9C},
        {SDL_SCANCODE_KP_8, 0x48},   {SDL_SCANCODE_KP_2, 0x50},   {SDL_SCANCODE_INTERNATIONAL3, 0x7D},
        {SDL_SCANCODE_GRAVE, 0x29},  {SDL_SCANCODE_DELETE, 0xD3}, {SDL_SCANCODE_APPLICATION, 0xDD},
        {SDL_SCANCODE_F13, 0},       {SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(KitKeyCodeOfScancode(row.scancode), row.code) << "SDL scancode " << row.scancode;
}

TEST(KitInput, QueuedInputIsAppliedOneEntryPerPumpAndATapIsSeenOnce) {
    KitTestOptions options;
    ASSERT_EQ(KitTestBegin(options), 0);
    ASSERT_EQ(KitStartup(), 0);
    KitFrameInput press{};
    press.keys[kKeyZ] = 1;
    press.mouse = 1;
    KitFrameInput none{};
    KitTestQueueInput(press);
    KitTestQueueInput(none);
    char keys[256];

    ASSERT_EQ(KitPumpMessages(), 0);
    ASSERT_EQ(KitKeyboardState(keys), 0);
    EXPECT_EQ(keys[kKeyZ], 1);
    EXPECT_EQ(keys[kKeyX], 0);
    EXPECT_EQ(KitMouseButtons(), 1);

    ASSERT_EQ(KitPumpMessages(), 0);
    ASSERT_EQ(KitKeyboardState(keys), 0);
    EXPECT_EQ(keys[kKeyZ], 0) << "released on the second frame";
    EXPECT_EQ(KitMouseButtons(), 0);

    // A key pressed and released between two reads (several pumps in one frame) is still seen once.
    KitTestQueueInput(press);
    KitTestQueueInput(none);
    ASSERT_EQ(KitPumpMessages(), 0);
    ASSERT_EQ(KitPumpMessages(), 0);
    ASSERT_EQ(KitKeyboardState(keys), 0);
    EXPECT_EQ(keys[kKeyZ], 1);
    ASSERT_EQ(KitKeyboardState(keys), 0);
    EXPECT_EQ(keys[kKeyZ], 0);

    // Held input stays while the queue is empty; pads are injected the same way.
    KitFrameInput hold{};
    hold.keys[kKeyDown] = 1;
    hold.pad_bits[0] = 0x11;
    hold.pad_hat[0] = 9000;
    KitTestSetInput(hold);
    KitTestSetPadCount(1);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(KitPumpMessages(), 0);
        ASSERT_EQ(KitKeyboardState(keys), 0);
        EXPECT_EQ(keys[kKeyDown], 1);
    }
    EXPECT_EQ(KitPadCount(), 1);
    EXPECT_EQ(KitPadState(1), 0x11u);
    EXPECT_EQ(KitPadHat(1, 0), 9000);
    EXPECT_EQ(KitPadState(2), 0u) << "no such pad";
    EXPECT_EQ(KitPadHat(2, 0), -1);

    // A default record holds nothing: its hats are centred, not pointing up (0).
    KitTestSetInput(KitFrameInput{});
    ASSERT_EQ(KitPumpMessages(), 0);
    EXPECT_EQ(KitPadHat(1, 0), -1) << "a default record's hat is centred";
    EXPECT_EQ(KitPadState(1), 0u);
    KitTestEnd();
}

// Key events on the window's queue before each pump, and what that pump's frame reads: the keyboard
// state of P (held or pressed since the last read) and the presses of P counted since the last read.
TEST(KitInput, EveryKeyDownIsOnePressWhereTheKeyboardStateShowsOneHold) {
    constexpr auto D = KitTestKeyEvent::Down, R = KitTestKeyEvent::Repeat, U = KitTestKeyEvent::Up;
    struct Row {
        std::vector<KitTestKeyEvent> events;  // key P, before this pump
        int state, presses;
        const char* why;
    } rows[] = {
        {{D, U}, 1, 1, "a tap between two frames"},
        {{}, 0, 0, "nothing: the press was read once"},
        {{D, U, D, U}, 1, 2, "two taps between two frames"},
        {{D}, 1, 1, "pressed"},
        {{U, D}, 1, 1, "let go and pressed again between two frames: held to the state, a new press"},
        {{R, R}, 1, 0, "auto-repeat of the held key is no press"},
        {{}, 1, 0, "still held"},
        {{D}, 1, 0, "a second down without an up (the key was never let go) is no press"},
        {{U}, 0, 0, "let go"},
        {{U, D, U}, 1, 1, "an up the kit never saw a down for, then a tap"},
    };
    KitTestOptions options;
    ASSERT_EQ(KitTestBegin(options), 0);
    ASSERT_EQ(KitStartup(), 0);
    char keys[256];
    for (const Row& row : rows) {
        for (KitTestKeyEvent e : row.events) KitTestPushKey(kKeyP, e);
        ASSERT_EQ(KitPumpMessages(), 0);
        ASSERT_EQ(KitKeyboardState(keys), 0);
        EXPECT_EQ(keys[kKeyP], row.state) << row.why;
        EXPECT_EQ(KitKeyPresses(kKeyP), row.presses) << row.why;
        EXPECT_EQ(KitKeyPresses(kKeyZ), 0) << row.why;
    }
    EXPECT_EQ(KitKeyPresses(-1), 0);
    EXPECT_EQ(KitKeyPresses(256), 0);

    // Presses are kept until they are read, over several pumps.
    KitTestPushKey(kKeyZ, D);
    KitTestPushKey(kKeyZ, U);
    ASSERT_EQ(KitPumpMessages(), 0);
    KitTestPushKey(kKeyZ, D);
    ASSERT_EQ(KitPumpMessages(), 0);
    EXPECT_EQ(KitKeyPresses(kKeyZ), 2);
    EXPECT_EQ(KitKeyPresses(kKeyZ), 0);

    // Injected input: a key that comes on is a press, one held over several entries is one.
    KitFrameInput p{};
    p.keys[kKeyP] = 1;
    for (const KitFrameInput& in : {p, p, p, KitFrameInput{}, p}) KitTestQueueInput(in);
    int presses = 0;
    for (int pump = 0; pump < 5; ++pump) {
        ASSERT_EQ(KitPumpMessages(), 0);
        presses += KitKeyPresses(kKeyP);
    }
    EXPECT_EQ(presses, 2);
    KitTestEnd();
}

}  // namespace

// Keyboard codes of the keys the game uses, and injected input applied one entry per pump.
#include <SDL_scancode.h>
#include <gtest/gtest.h>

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

}  // namespace

// Event scripts: where a script number is read from, what a file of the wrong size gives, and how the
// events begin when play starts from the title.
#include <gtest/gtest.h>

#include "data/player_state.h"
#include "tests/field/event_harness.h"

namespace {

using event_test::EventTest;
using event_test::Op;

// Uses the event harness's fixture unchanged. The tests write script files and load them through
// the field's own loader.
class EventScript : public EventTest {};

// The folder is the number divided by 100, as three digits, and the file is the number as five
// digits. So 100 gives 001\00100 and 65535 gives 655\65535.
TEST_F(EventScript, ScriptNumbersNameTheirFolderAndFile) {
    struct Row {
        int number;
        const char* path;
    };
    const Row rows[] = {
        {5, "dat\\vh_dat3\\script\\event\\000\\00005.evs"},
        {100, "dat\\vh_dat3\\script\\event\\001\\00100.evs"},
        {65535, "dat\\vh_dat3\\script\\event\\655\\65535.evs"},
    };
    for (const Row& r : rows) {
        char path[128];
        EventScriptPath(r.number, path, sizeof(path));
        EXPECT_STREQ(path, r.path);
        // Each file holds its own number in slot 3 and a marked first instruction.
        WriteScript(r.number,
                    PageBytes({Op(43, r.number % 1000, 0, 0, 0, 0, 1), Op(0), Op(0), Op(6, r.number)}));
    }
    // All the files are written before any is loaded, so each load must find its own file by
    // number, not the last one written.
    for (const Row& r : rows) {
        player_locked = 0;
        // Loading for owner 7 returns the first instruction and starts the program. It must be
        // running with the letterbox on and the index and step at 0.
        const EventInstruction first = LoadEventScript(7, static_cast<std::uint16_t>(r.number));
        SCOPED_TRACE(r.number);
        EXPECT_EQ(first.opcode, 43);
        EXPECT_EQ(first.no_wait, 1);
        EXPECT_EQ(first.a0, r.number % 1000);
        EXPECT_EQ(event_page.instructions[3].a0, r.number);
        EXPECT_EQ(event_running, 1);
        EXPECT_EQ(event_letterbox_on, 1);
        EXPECT_EQ(event_owner, 7);
        EXPECT_EQ(event_index, 0);
        EXPECT_EQ(event_step, 0);
    }
}

// A page is 640 bytes of 20-byte instructions, so slot 2 starts at byte 40. Each instruction is an
// opcode byte, a no-wait byte, five 16-bit little-endian operands and 8 reserved bytes; for
// example, bytes 0x34 0x12 give a0 = 0x1234.
TEST_F(EventScript, FileBytesLandLittleEndianInTheirFields) {
    std::string bytes(640, '\0');
    const unsigned char slot2[20] = {9,    1,    0x34, 0x12, 0x78, 0x56, 2, 0, 3, 0,
                                     0xff, 0xff, 1,    2,    3,    4,    5, 6, 7, 8};
    for (int i = 0; i < 20; ++i) bytes[40 + i] = static_cast<char>(slot2[i]);
    WriteScript(12345, bytes);
    LoadEventScript(0, 12345);
    const EventInstruction& in = event_page.instructions[2];
    EXPECT_EQ(in.opcode, 9);
    EXPECT_EQ(in.no_wait, 1);
    EXPECT_EQ(in.a0, 0x1234);
    EXPECT_EQ(in.a1, 0x5678);
    EXPECT_EQ(in.a2, 2);
    EXPECT_EQ(in.a3, 3);
    EXPECT_EQ(in.a4, 0xffff);
    EXPECT_EQ(in.reserved[7], 8);
}

TEST_F(EventScript, AFileOfAnyOtherSizeGivesAClearedPageThatEndsAtOnce) {
    UseMap();
    // Sizes one byte short, one byte long and empty are tried, and -1 stands for a file that does
    // not exist. Bytes added by the resize are 0x05, so they would show if the page were read
    // anyway.
    for (int size : {639, 641, 0, -1}) {
        SCOPED_TRACE(size);
        const std::string full = PageBytes({Op(24, 50, 1), Op(24, 51, 1)});
        if (size >= 0) {
            std::string bytes = full;
            bytes.resize(static_cast<std::size_t>(size), '\x05');
            WriteScript(7, bytes);
        }
        const int number = size >= 0 ? 7 : 8;  // -1: no file at all
        // Old content: a program that would wait, and reserved bytes the clear keeps.
        for (EventInstruction& in : event_page.instructions) {
            in = Op(24, 50, 1);
            in.reserved[0] = 0x5a;
        }
        // The player starts locked, to show that the empty program frees them in its first frame.
        player_locked = 1;
        const EventInstruction first = LoadEventScript(0, static_cast<std::uint16_t>(number));
        EXPECT_EQ(first.opcode, 0);
        for (const EventInstruction& in : event_page.instructions) {
            // All the fields are OR-ed together, so any nonzero opcode, flag or operand fails the
            // check.
            EXPECT_EQ(in.opcode | in.no_wait | in.a0 | in.a1 | in.a2 | in.a3 | in.a4, 0);
            EXPECT_EQ(in.reserved[0], 0x5a);
        }
        char path[128];
        EventScriptPath(number, path, sizeof(path));
        // The failure is logged with the script's full path.
        EXPECT_TRUE(LogHas(std::string(path) + "が開けません"));
        // The program ends, and the player is free, in the frame it starts.
        Frame();
        EXPECT_EQ(event_running, 0);
        EXPECT_EQ(player_locked, 0);
    }
}

// Event flag 100 marks the opening as done. The page must then be only the built fade-in (opcode
// 10), with script 100 left unread.
TEST_F(EventScript, WithTheOpeningDoneOnlyTheFadeInRuns) {
    UseMap();
    SetEventFlag(100, true);
    WriteScript(100, PageBytes({Op(24, 50, 1)}));  // must not be read
    player_locked = 0;
    BeginMapEvents();
    EXPECT_EQ(screen_fade_alpha, 255);
    EXPECT_EQ(screen_fade_white, 0);
    EXPECT_EQ(letterbox_height, 60);
    EXPECT_EQ(player_locked, 1);
    EXPECT_EQ(transition_colour, KitPackColor(0, 0, 0));
    EXPECT_EQ(event_page.instructions[0].opcode, 10);
    std::vector<int> alphas;
    int frames = 0;
    while (event_running && frames < 100) {
        Frame();
        ++frames;
        alphas.push_back(screen_fade_alpha);
    }
    // The alpha drops 16 a frame from 255. In frame 16, 255 - 256 clamps to 0, and the program
    // ends there.
    EXPECT_EQ(frames, 16);
    for (int f = 0; f < 16; ++f) EXPECT_EQ(alphas[f], std::max(255 - 16 * (f + 1), 0)) << f;
    EXPECT_EQ(player_locked, 0);
    // The bars stay full until the idle count passes 6, then go 10 a frame.
    std::vector<int> heights;
    for (int f = 0; f < 8; ++f) {
        heights.push_back(letterbox_height);
        Frame();
    }
    EXPECT_EQ(heights, (std::vector<int>{60, 60, 60, 60, 60, 60, 50, 40}));
}

// Without flag 100, script 100 is loaded in place of the fade-in. The owner is set to 0 even
// though it was 55 before.
TEST_F(EventScript, WithoutTheOpeningDoneTheOpeningScriptReplacesTheFadeIn) {
    UseMap();
    WriteScript(100, PageBytes({Op(6, 100, 1), Op(16)}));
    event_owner = 55;
    BeginMapEvents();
    EXPECT_EQ(event_page.instructions[0].opcode, 6);
    EXPECT_EQ(event_page.instructions[1].opcode, 16);
    EXPECT_EQ(event_owner, 0);
    EXPECT_EQ(event_running, 1);
    EXPECT_EQ(screen_fade_alpha, 255);
}

// The banner text equals the last one shown, yet entering the map must still restart the banner.
// One frame later it is on and at position 2.
TEST_F(EventScript, EnteringTheFieldRestartsTheBannerAndClearsThePictureAndMoney) {
    UseMap();
    SetEventFlag(100, true);
    ASSERT_NE(map_banner_text[0], 0) << "the sample map has a name";
    std::memcpy(map_banner_last, map_banner_text, sizeof(map_banner_last));
    map_banner_on = 0;
    map_banner_pos = 0.0f;
    money_display_on = 1;
    event_picture_alpha = 200;
    screen_fade_white = 1;
    EnterMap();
    EXPECT_EQ(event_running, 1);
    EXPECT_EQ(money_display_on, 0);
    EXPECT_EQ(event_picture_alpha, 0);
    EXPECT_EQ(event_picture, 0);
    EXPECT_EQ(screen_fade_white, 0);
    Frame();
    EXPECT_EQ(map_banner_on, 1);
    EXPECT_EQ(map_banner_pos, 2.0f);
}

}  // namespace

// The game's start values before start-up: the battle commands, the handler record, the field's vectors,
// and the two reads with their defaults (the ending table and the gender-choice line).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/init_globals.h"
#include "battle/battle_records.h"
#include "battle/battle_globals.h"
#include "data/doll_records.h"
#include "data/player_state.h"
#include "field/field_services.h"
#include "menus/doll_box.h"
#include "menus/menu_scenes.h"
#include "net/net_services.h"
#include "spine_fixture.h"

namespace {

using spine_test::SpineTest;

// WriteEnding writes the ending table file under its game path. EndingTable copies all
// kEndingSceneCount entries, so a whole table compares in one step.
class StartValues : public SpineTest {
protected:
    void WriteEnding(const std::string& text) {
        WriteFile("dat\\vh_dat1\\ending\\endingState.csv", std::vector<unsigned char>(text.begin(), text.end()));
    }
    static std::vector<std::int32_t> EndingTable() { return {ending_times, ending_times + kEndingSceneCount}; }
};

TEST_F(StartValues, BattleCommandsCarryTheVersionFromTheStart) {
    // The 0xAB fill makes any byte that InitGlobals leaves unset show up. peer_command is checked
    // too, though it is not filled first.
    std::memset(&own_command, 0xAB, sizeof(own_command));
    InitGlobals();
    for (const BattleCommand* c : {&own_command, &peer_command}) {
        unsigned char bytes[sizeof(BattleCommand)];
        std::memcpy(bytes, c, sizeof(bytes));
        // Multi-byte fields are little-endian, as the skill slot -1 shows. The size assertion
        // below stops the check if the record is no longer 25 bytes.
        const unsigned char expected[25] = {
            0, 0, 0, 0,              // menu entry
            0xFF, 0xFF, 0xFF, 0xFF,  // skill slot -1
            0, 0,                    // skill
            255,                     // switch target: none
            0, 0, 0, 0, 0,           // item, gives up, forced switch, switch mode
            0x56, 0x08, 0, 0,        // version 2134
            0,                       // phase
            0, 0, 0, 0,              // turn
        };
        ASSERT_EQ(sizeof(bytes), 25u);
        for (int i = 0; i < 25; ++i) EXPECT_EQ(bytes[i], expected[i]) << "byte " << i;
    }
}

// A stored doll that decodes with a valid check value into the empty doll.
::testing::AssertionResult IsEmptyDoll(const StoredDoll& stored) {
    // DecodeStoredDoll returns false when the check value does not match, and species 0 is the
    // empty doll.
    DollCore core;
    if (!DecodeStoredDoll(stored, &core)) return ::testing::AssertionFailure() << "the check value does not match";
    if (core.species != 0) return ::testing::AssertionFailure() << "species " << core.species;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult IsBlankPartyDoll(const PartyDoll& doll) {
    // The stored part is checked first, and its failure message is passed on unchanged.
    if (::testing::AssertionResult empty = IsEmptyDoll(doll.stored); !empty) return empty;
    if (doll.level != 1) return ::testing::AssertionFailure() << "level " << int(doll.level);
    // The empty doll is species 0, whose record has no stats: the level-1 HP is 1 + 10.
    if (doll.hp != 11) return ::testing::AssertionFailure() << "HP " << doll.hp;
    // Both status fields, the status counter and every SP byte must be zero.
    if (doll.status1 || doll.status2 || doll.status_counter) return ::testing::AssertionFailure() << "an ailment";
    for (std::uint8_t sp : doll.sp)
        if (sp) return ::testing::AssertionFailure() << "SP " << int(sp);
    return ::testing::AssertionSuccess();
}

TEST_F(StartValues, EveryDollTableHoldsValidEmptyDolls) {
    // The 0xCD fill marks every table, so only entries that InitGlobals rewrites can pass.
    std::memset(battle_sides, 0xCD, sizeof(battle_sides));
    std::memset(&player_state, 0xCD, sizeof(player_state));
    for (NetMessage* message : {&net_own_hello, &net_peer_hello, &net_own_selection, &net_peer_selection})
        std::memset(message, 0xCD, sizeof(*message));
    InitGlobals();
    for (int side = 0; side < 2; ++side)
        for (int slot = 0; slot < 6; ++slot)
            EXPECT_TRUE(IsBlankPartyDoll(battle_sides[side].slots[slot].party_doll)) << "side " << side << " slot " << slot;
    for (int slot = 0; slot < 6; ++slot) EXPECT_TRUE(IsBlankPartyDoll(player_state.party[slot])) << "party " << slot;
    int empty_boxes = 0;
    for (const auto& box : player_state.boxes)
        for (const StoredDoll& doll : box) empty_boxes += IsEmptyDoll(doll) ? 1 : 0;
    // Every box entry is counted, and exactly 900 of them must decode as empty dolls.
    EXPECT_EQ(empty_boxes, 900);
    for (const NetMessage* message : {&net_own_hello, &net_peer_hello, &net_own_selection, &net_peer_selection})
        for (const StoredDoll& doll : message->dolls) EXPECT_TRUE(IsEmptyDoll(doll));
    for (const StoredDoll& doll : doll_operator.dolls) EXPECT_TRUE(IsEmptyDoll(doll));
    for (const PartyDoll& doll : doll_box.box_view) EXPECT_TRUE(IsBlankPartyDoll(doll));
    for (const PartyDoll& doll : doll_box.held) EXPECT_TRUE(IsBlankPartyDoll(doll));
    EXPECT_EQ(std::uint64_t{player_state.play_frames}, 0u);
}

TEST_F(StartValues, HandlerRecordFieldVectorsAndEventPage) {
    // The fills make unset bytes visible. The first name byte, the last title byte and the last
    // instruction's last reserved byte must all be cleared.
    std::memset(&doll_operator, 0x11, sizeof(doll_operator));
    std::memset(&event_page, 0x22, sizeof(event_page));
    InitGlobals();
    EXPECT_EQ(doll_operator.sight_bgm, 75);
    EXPECT_EQ(doll_operator.battle_bgm, 81);
    EXPECT_EQ(doll_operator.victory_bgm, 101);
    EXPECT_EQ(doll_operator.reserved_a, 1);
    EXPECT_EQ(doll_operator.name[0], 0);
    EXPECT_EQ(doll_operator.title[31], 0);
    EXPECT_EQ(event_page.instructions[31].reserved[7], 0);
    EXPECT_EQ(field_vectors.view_size[2].x, 1024.0f);
    // Both references point back into the same record, at the first view size.
    EXPECT_EQ(field_vectors.view_size_ref, &field_vectors.view_size[0]);
    EXPECT_EQ(field_vectors.view_size_ref_copy, &field_vectors.view_size[0]);
    EXPECT_EQ(field_vectors.cell_size.y, 16.0f);
}

TEST_F(StartValues, EndingTableReadsUpToFourteenValues) {
    struct Row {
        const char* name;
        const char* file;  // null: no file
        std::vector<std::int32_t> table;
    } rows[] = {
        {"missing", nullptr, std::vector<std::int32_t>(14, 0)},
        {"three lines", "441000\r\n882000\r\n1323000\r\n", {441000, 882000, 1323000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"twenty lines", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n13\r\n14\r\n15\r\n16\r\n17\r\n"
                         "18\r\n19\r\n20\r\n",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {"stops at a line without a number", "5\r\nend\r\n7\r\n", {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Row& r : rows) {
        // Refilling with 99 before each start exposes any entry that the read leaves alone. The
        // missing row has to come first, because later rows overwrite the one file and nothing
        // removes it.
        std::fill(ending_times, ending_times + kEndingSceneCount, 99);
        if (r.file) WriteEnding(r.file);
        InitGlobals();
        EXPECT_EQ(EndingTable(), r.table) << r.name;
    }
}

TEST_F(StartValues, GenderLineDefaultsWithoutItsFile) {
    InitGlobals();
    ASSERT_NE(GetTextLine(0, gender_message), nullptr);
    EXPECT_STREQ(GetTextLine(0, gender_message), "NULL000");

    const std::string line = "どちらで 冒険を 始めますか？\r\n";
    WriteFile("dat\\vh_dat1\\common\\message\\SexSelectMessage.txt",
              std::vector<unsigned char>(line.begin(), line.end()));
    InitGlobals();
    EXPECT_STREQ(GetTextLine(0, gender_message), "どちらで 冒険を 始めますか？");
}

}  // namespace

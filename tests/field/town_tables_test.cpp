// Town tables and buy lists read from small CSVs written into a temporary game folder, and the sample
// world's town tables as the data generator writes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "field/field_fixture.h"
#include "field/town_tables.h"
#include "tools/mkdata/dataset.h"

namespace field_test {
namespace {

class TownTables : public FieldTest {
protected:
    // The tests load their own town tables; the tables as the test found them are put back after it, for
    // the tests that read the towns of their maps.
    void SetUp() override {
        FieldTest::SetUp();
        found_ = std::make_unique<TownMapTables>(GetTownMapTables());
    }
    void TearDown() override {
        if (found_) GetTownMapTables() = *found_;
        FieldTest::TearDown();
    }
    void WriteText(const std::string& path, const std::string& text) {
        WriteGameFile(path, mkdata::Bytes(text.begin(), text.end()));
    }

private:
    std::unique_ptr<TownMapTables> found_;
};

TEST_F(TownTables, CellRowsGiveMarkersCaptionsAndDestinations) {
    // ソ is 0x83 0x5C in Shift-JIS: its trail byte is a backslash, which must survive the reading.
    WriteText("dat\\vh_dat3\\map\\town\\townMapData0.csv",
              "no,before,after,caption,caption2,map\r\n"
              "1,3,5,ソヨギの村,ソヨギの村へ,23\r\n"
              "2,1,2,0,湖畔,9\r\n"
              "3,0,0,0abc,0,0\r\n");
    LoadTownTables();
    const TownMapTables& t = GetTownMapTables();
    EXPECT_EQ(t.marker_unvisited[0][1], 3);
    EXPECT_EQ(t.marker_visited[0][1], 5);
    EXPECT_EQ(t.caption_unvisited[0][1], "ソヨギの村");
    EXPECT_EQ(t.caption_visited[0][1], "ソヨギの村へ");
    EXPECT_EQ(t.destination_map[0][1], 23);
    EXPECT_EQ(t.caption_unvisited[0][2], "") << "a caption 0 is none";
    EXPECT_EQ(t.caption_visited[0][2], "湖畔");
    EXPECT_EQ(t.destination_map[0][2], 9);
    EXPECT_EQ(t.caption_unvisited[0][3], "") << "any caption starting with 0";
    EXPECT_EQ(t.caption_visited[0][3], "");
    // Rows the file does not have keep their cell numbers as captions.
    EXPECT_EQ(t.caption_unvisited[0][4], "004");
    EXPECT_EQ(t.caption_visited[0][4], "004");
    EXPECT_EQ(t.caption_visited[0][531], "531");
    EXPECT_EQ(t.marker_visited[0][531], 0);
    EXPECT_EQ(t.caption_visited[0][0], "") << "cell 0 has no captions";
}

TEST_F(TownTables, AShortMapListLeavesTheOtherMapsOnTownZeroCellZero) {
    WriteText("dat\\vh_dat3\\map\\town\\MapToTownMapData.csv",
              "map,name,town,cell\r\n"
              "1,ソヨギの家,2,7\r\n"
              "2,村,1,40\r\n");
    LoadTownTables();
    const TownMapTables& t = GetTownMapTables();
    EXPECT_EQ(t.map_town[1], 2);
    EXPECT_EQ(t.map_cell[1], 7);
    EXPECT_EQ(t.map_town[2], 1);
    EXPECT_EQ(t.map_cell[2], 40);
    for (int map : {0, 3, 100, 511}) {
        EXPECT_EQ(t.map_town[map], 0) << map;
        EXPECT_EQ(t.map_cell[map], 0) << map;
    }
    // Map set-up marks the map's town map on the world map.
    player_state.world_map_flags = 0;
    loaded_map_id = 1;
    MarkTownOfMap();
    EXPECT_EQ(+player_state.world_map_flags, 1u << 2);
}

TEST_F(TownTables, ABuyListHeaderIsReadOnceAndAMissingListKeepsTheTalks) {
    const std::string list = "dat\\vh_dat3\\item\\ItemBuyList004.csv";
    WriteText(list, "120,121,122\r\n10,repel\r\n");
    BuyList shop;
    LoadBuyList(4, &shop);
    EXPECT_EQ(shop.list_number, 4);
    EXPECT_EQ(shop.greeting_talk, 120);
    EXPECT_EQ(shop.again_talk, 121);
    EXPECT_EQ(shop.farewell_talk, 122);
    // The same list again is not read again.
    WriteText(list, "130,131,132\r\n");
    LoadBuyList(4, &shop);
    EXPECT_EQ(shop.greeting_talk, 120);
    // A list that does not open changes nothing.
    LoadBuyList(5, &shop);
    EXPECT_EQ(shop.list_number, 4);
    EXPECT_EQ(shop.greeting_talk, 120);
    EXPECT_EQ(shop.farewell_talk, 122);
    // A list that opens is read over the last one.
    WriteText("dat\\vh_dat3\\item\\ItemBuyList006.csv", "7,8,9\r\n");
    LoadBuyList(6, &shop);
    EXPECT_EQ(shop.list_number, 6);
    EXPECT_EQ(shop.again_talk, 8);
}

TEST_F(TownTables, TownBitsAndTheReturnPoint) {
    std::memset(player_state.visited_places, 0, sizeof(player_state.visited_places));
    player_state.place_map = 0;
    MarkReturnPoint(23);
    EXPECT_EQ(player_state.place_map, 23);
    EXPECT_EQ(player_state.visited_places[2], 1 << 7) << "bit 23 is bit 7 of byte 2";
    EXPECT_TRUE(IsMapTownBitSet(23));
    SetMapTownBit(23, false);
    EXPECT_FALSE(IsMapTownBitSet(23));
    MarkReturnPoint(512);
    EXPECT_EQ(player_state.place_map, 23) << "maps of 512 and above are no return points";
}

// The sample world's town tables, as the data generator writes them: on every cell of every town map's
// grid (28 x 19, 17 x 17, 9 x 9, 9 x 6) that has no place (no marker, no destination) both captions are
// empty, so the cursor resting there shows nothing rather than the cell's number.
TEST_F(TownTables, TheSampleTablesCaptionOnlyThePlaces) {
    const auto kept = std::make_unique<TownMapTables>(GetTownMapTables());
    mkdata::DataSet set;
    mkdata::AddEventFiles(set);
    for (const auto& [path, bytes] : set.Files())
        if (path.find("\\map\\town\\") != std::string::npos) WriteGameFile(path, bytes);
    LoadTownTables();
    const TownMapTables& t = GetTownMapTables();
    const int grid[kTownMapCount][2] = {{28, 19}, {17, 17}, {9, 9}, {9, 6}};
    int places = 0;
    for (int town = 0; town < kTownMapCount; ++town) {
        int first_captioned = -1;  // the first cell with no place that shows a caption all the same
        for (int cell = 0; cell < grid[town][0] * grid[town][1]; ++cell) {
            if (t.marker_unvisited[town][cell] != 0 || t.marker_visited[town][cell] != 0 ||
                t.destination_map[town][cell] != 0) {
                ++places;
                continue;
            }
            const bool captioned =
                !t.caption_unvisited[town][cell].empty() || !t.caption_visited[town][cell].empty();
            if (first_captioned < 0 && captioned) first_captioned = cell;
        }
        EXPECT_EQ(first_captioned, -1) << "town map " << town << ": caption \""
                                       << t.caption_unvisited[town][std::max(first_captioned, 0)] << "\"";
    }
    EXPECT_EQ(places, 5 + 3 * 2) << "the sample world's five places and two on each other town map";
    EXPECT_EQ(t.caption_unvisited[0][61], "？？？");
    EXPECT_EQ(t.caption_visited[0][61], "ソヨギの村");
    GetTownMapTables() = *kept;
}

TEST(FormatText, ALongTextIsCutAt127Bytes) {
    char buf[128];
    const std::string long_text(300, 'a');
    EXPECT_EQ(FormatText128(buf, "%s", long_text.c_str()), 127);
    EXPECT_EQ(std::string(buf), long_text.substr(0, 127));
}

}  // namespace
}  // namespace field_test

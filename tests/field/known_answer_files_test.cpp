// Known-answer field files: one map (its cell layers, attributes, chip set attributes and objects), one
// event script and one doll handler file, made once byte by byte from the formats and checked in under
// tests/field/fixtures. They are read by the game's own loaders from the paths the game uses, and every
// value below is typed from the format, never from our writers: a moved field, a changed path or a
// wrong width makes the files players already have unreadable, and these tests fail first. Never
// regenerate the fixtures to make a test pass.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/doll_records.h"
#include "field/doll_operator.h"
#include "field/event_script.h"
#include "field/map_files.h"
#include "field/map_objects.h"
#include "tests/field/field_fixture.h"

namespace {

using field_test::FieldTest;

mkdata::Bytes Fixture(const std::string& name) {
    return archive_test::ReadBytes(std::string(VORNHAL_SOURCE_DIR) + "/tests/field/fixtures/" + name);
}

class KnownAnswerFiles : public FieldTest {
protected:
    // The fixture `name` placed in the game folder at `game_path`, its size checked first.
    void Place(const std::string& name, const std::string& game_path, std::size_t size) {
        const mkdata::Bytes bytes = Fixture(name);
        ASSERT_EQ(bytes.size(), size) << name;
        WriteGameFile(game_path, bytes);
    }
};

TEST_F(KnownAnswerFiles, TheMapItsAttributesChipsAndObjects) {
    Place("007.fmf", "dat\\vh_dat3\\map\\data\\007\\007.fmf", 852);
    Place("007.mad", "dat\\vh_dat3\\map\\data\\007\\007.mad", 148);
    Place("007.obs", "dat\\vh_dat3\\map\\data\\007\\007.obs", 20480);
    Place("001.chp", "dat\\vh_dat3\\map\\chip\\001.chp", 6656);
    WriteChipImage(1);  // the map's chip set has its image, or the map is refused
    LoadMap(7);
    EXPECT_TRUE(field_test::exit_codes.empty());

    // The cell layers: 4 x 8 cells, 13 layers of u16.
    EXPECT_EQ(map_width, 4.0f);
    EXPECT_EQ(map_height, 8.0f);
    struct Cell {
        int layer, x, y, value;
    } cells[] = {
        {0, 0, 0, 0x0001}, {0, 1, 0, 0x0002}, {0, 3, 7, 0x0001},  // ground of set 0, chips 1 and 2 by turns
        {1, 2, 3, 0x01C8}, {1, 3, 3, 0},                          // set 1, chip 200
        {4, 3, 6, 0x03FF},                                        // the upper level: set 3, chip 255
        {8, 0, 0, 0}, {8, 1, 0, 1}, {8, 2, 5, 15}, {8, 3, 6, 8}, {8, 2, 7, 4},
        {9, 1, 1, 14}, {9, 0, 0, 0},
        {10, 1, 2, 5}, {10, 3, 7, 512}, {11, 2, 4, 900},
        {12, 0, 0, 0x0100}, {12, 1, 0, 0x0101}, {12, 0, 7, 0x010E}, {12, 1, 7, 0x010F}, {12, 2, 7, 0},
    };
    for (const Cell& c : cells)
        EXPECT_EQ(GetMapCell(c.layer, c.x, c.y), c.value) << "layer " << c.layer << " (" << c.x << ", " << c.y << ")";

    // The attributes.
    const MapAttributes& a = map_attributes;
    EXPECT_EQ(a.chip_sets[0], 1);
    EXPECT_EQ(a.chip_sets[1], 0);
    EXPECT_EQ(a.effect_kind, 2);
    EXPECT_EQ(a.bgm, 12);
    EXPECT_EQ(a.location, 9);
    EXPECT_EQ(a.no_fast_mode, 1);
    EXPECT_EQ(a.encounter_anywhere, 1);
    EXPECT_EQ(a.land_species[2], 7);
    EXPECT_EQ(a.land_weight[1], 90);
    EXPECT_EQ(a.water_species[0], 20);
    EXPECT_EQ(a.water_weight[0], 150);
    EXPECT_EQ(a.kept136, 0x1234);
    EXPECT_EQ(a.kept138, 0x56);
    EXPECT_STREQ(map_banner_text, "\x96\xB6\x82\xCC\x8C\xCE");  // 霧の湖
    // Land: 30 of species 3, the weight of the empty entry skipped, 50 of 7, then 9 cut at slot 99.
    struct Slot {
        int slot, species, style, level;
    } land[] = {{0, 3, 0, 5}, {29, 3, 0, 5}, {30, 7, 1, 12}, {79, 7, 1, 12}, {80, 9, 3, 40}, {99, 9, 3, 40}};
    for (const Slot& s : land) {
        EXPECT_EQ(LandEncounterSlots[s.slot].species, s.species) << "land slot " << s.slot;
        EXPECT_EQ(LandEncounterSlots[s.slot].style, s.style) << "land slot " << s.slot;
        EXPECT_EQ(LandEncounterSlots[s.slot].level, s.level) << "land slot " << s.slot;
    }
    // Water: one entry of weight 150 fills all 100.
    for (int slot : {0, 50, 99}) {
        EXPECT_EQ(WaterEncounterSlots[slot].species, 20) << "water slot " << slot;
        EXPECT_EQ(WaterEncounterSlots[slot].style, 1) << "water slot " << slot;
        EXPECT_EQ(WaterEncounterSlots[slot].level, 30) << "water slot " << slot;
    }

    // Chip set 1 in slot 0.
    const ChipAttribute& ground = chip_attributes[0][1];
    EXPECT_EQ(ground.frame_tiles[0], 1);
    EXPECT_EQ(ground.terrain, 1);
    EXPECT_EQ(ground.frame_count, 1);
    const ChipAttribute& water = chip_attributes[0][2];
    EXPECT_EQ(water.frame_tiles[0], 2);
    EXPECT_EQ(water.frame_tiles[3], 5);
    EXPECT_EQ(water.terrain, 3);
    EXPECT_EQ(+water.anim_mode, 2u);
    EXPECT_EQ(water.step_effect, 3);
    EXPECT_EQ(water.speed, 1);
    EXPECT_EQ(water.frame_count, 1) << "a frame count of 0 plays as one frame";
    const ChipAttribute& door = chip_attributes[0][200];
    EXPECT_EQ(door.frame_tiles[1], 201);
    EXPECT_EQ(+door.anim_mode, 4u);
    EXPECT_EQ(door.speed, 2);
    EXPECT_EQ(door.frame_count, 2);
    EXPECT_EQ(door.step_sound, 2);

    // The objects, and their home cells from layers 10 and 11.
    const MapObjectRecord& person = map_objects[5];
    EXPECT_EQ(person.graphic, 12);
    EXPECT_EQ(person.move_type, 3);
    EXPECT_EQ(person.wander, 7);
    EXPECT_EQ(person.program, 702);
    EXPECT_EQ(person.alias, 0);
    EXPECT_EQ(person.solid, 1);
    EXPECT_EQ(person.touch_trigger, 1);
    const MapObjectRecord& handler = map_objects[512];
    EXPECT_EQ(handler.graphic, 100);
    EXPECT_EQ(handler.wander, 255);
    EXPECT_EQ(handler.program, 12);
    EXPECT_EQ(handler.sight_range, 4);
    EXPECT_EQ(handler.touch_trigger, 0);
    const MapObjectRecord& warp = map_objects[900];
    EXPECT_EQ(warp.program, 9);
    EXPECT_EQ(warp.alias, 31);
    EXPECT_EQ(warp.solid, 1);
    EXPECT_EQ(home_cell[5].x, 1.0f);
    EXPECT_EQ(home_cell[5].y, 2.0f);
    EXPECT_EQ(home_level[5], 0);
    EXPECT_EQ(home_cell[512].x, 3.0f);
    EXPECT_EQ(home_cell[512].y, 7.0f);
    EXPECT_EQ(home_cell[900].x, 2.0f);
    EXPECT_EQ(home_cell[900].y, 4.0f);
    EXPECT_EQ(home_level[900], 1);
}

TEST_F(KnownAnswerFiles, TheEventScript) {
    Place("12345.evs", "dat\\vh_dat3\\script\\event\\123\\12345.evs", 640);
    const EventInstruction first = LoadEventScript(17, 12345);
    EXPECT_FALSE(LogHas("12345.evs")) << "the file was read";
    EXPECT_EQ(first.opcode, 5);
    EXPECT_EQ(first.no_wait, 1);
    EXPECT_EQ(event_running, 1);
    EXPECT_EQ(event_owner, 17);
    struct Row {
        int slot, opcode, no_wait, a0, a1, a2, a3, a4;
    } rows[] = {
        {0, 5, 1, 33, 1, 4, 0, 0},
        {1, 9, 0, 8191, 31, 0, 0, 0},
        {2, 45, 0, 65535, 1, 0, 0, 40000},
        {3, 0, 0, 0, 0, 0, 0, 0},
        {31, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        const EventInstruction& in = event_page.instructions[r.slot];
        EXPECT_EQ(in.opcode, r.opcode) << "slot " << r.slot;
        EXPECT_EQ(in.no_wait, r.no_wait) << "slot " << r.slot;
        EXPECT_EQ(in.a0, r.a0) << "slot " << r.slot;
        EXPECT_EQ(in.a1, r.a1) << "slot " << r.slot;
        EXPECT_EQ(in.a2, r.a2) << "slot " << r.slot;
        EXPECT_EQ(in.a3, r.a3) << "slot " << r.slot;
        EXPECT_EQ(in.a4, r.a4) << "slot " << r.slot;
    }
    EXPECT_EQ(event_page.instructions[1].reserved[7], 0x11);
}

TEST_F(KnownAnswerFiles, TheDollHandler) {
    Place("0012.dod", "dat\\vh_dat3\\script\\dollOperator\\0012.dod", 1066);
    loaded_operator = 0;
    LoadDollOperator(12);
    EXPECT_FALSE(LogHas("0012.dod")) << "the file was read";
    EXPECT_EQ(loaded_operator, 12);
    const DollOperator& h = doll_operator;
    EXPECT_STREQ(h.name, "\x96\xB6\x82\xCC\x90\x6C\x8C\x60\x8E\x67\x82\xA2");  // 霧の人形使い
    EXPECT_STREQ(h.title, "\x90\xE6\x90\xB6");                             // 先生
    EXPECT_EQ(+h.picture, 0x0102);
    EXPECT_EQ(h.sight_bgm, 33);
    EXPECT_EQ(h.battle_bgm, 0);
    EXPECT_EQ(h.victory_bgm, 101);
    EXPECT_EQ(+h.talk_before, 1001);
    EXPECT_EQ(+h.talk_defeated, 1002);
    EXPECT_EQ(+h.talk_won, 1003);
    EXPECT_EQ(h.reserved_a, 9);
    EXPECT_EQ(h.reserved_b, 0x7E);
    // The first doll is the stored doll of the data fixtures, its 149 bytes as they are (species 10,
    // whose bytes are stored plain); the other five are empty.
    const mkdata::Bytes doll = archive_test::ReadBytes(std::string(VORNHAL_SOURCE_DIR) + "/tests/data/fixtures/doll.bin");
    ASSERT_EQ(doll.size(), sizeof(StoredDoll));
    EXPECT_EQ(std::memcmp(&h.dolls[0], doll.data(), sizeof(StoredDoll)), 0);
    EXPECT_EQ(StoredDollSpecies(h.dolls[0]), 10);
    for (int d = 1; d < 6; ++d) EXPECT_EQ(StoredDollSpecies(h.dolls[d]), 0) << "doll " << d;
}

}  // namespace

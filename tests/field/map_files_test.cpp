// Map files: the encounter slots built from the weighted lists, the refusal of damaged maps through
// the map error, damaged chip files refused as damaged maps, the place a save gives the player,
// the fallback of a damaged object file, the banner text and the chip rules.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "tests/field/field_fixture.h"
#include "tests/kit/gfx_test_util.h"

namespace {

using field_test::FieldTest;
using mkdata::Bytes;
using mkdata::EncounterEntry;
using mkdata::MapHeadPlan;

class MapFiles : public FieldTest {
protected:
    // The base fixture is set up first, then chip set 1's image is written, so every map built
    // from SetOne starts with one chip set that has an image, as the chip tests below need.
    void SetUp() override {
        FieldTest::SetUp();
        WriteChipImage(1);
    }
};

// 139 bytes of noise from a fixed seed, as a damaged attribute file of the right size: its chip set
// numbers name no chip image (46978 and the like).
Bytes NoiseMad() {
    // 139 bytes is the size the loader takes for an attribute file: the row with 138 bytes is
    // refused on its size alone, so this noise gets past the size check and is refused on its
    // content.
    Bytes mad(139);
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::uint32_t x = 0x6D61645Au;
    // Xorshift steps with shifts of 13, 17 and 5; each byte takes bits 11 to 18 of the state.
    for (std::uint8_t& b : mad) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<std::uint8_t>(x >> 11);
    }
    // The first four little-endian 16-bit words are read as chip set numbers, the low byte first
    // (bytes 0x34, 0x12 give 0x1234). Each must be above 2, so none of them is set 1, whose image
    // the fixture writes.
    for (int k = 0; k < 4; ++k) EXPECT_GT(mad[2 * k] | mad[2 * k + 1] << 8, 2) << "no sample chip set";
    return mad;
}

// What one slot should hold. The field order differs from EncounterEntry: the entry {11, 3, 0, 30}
// gives species 11, level 3, style 0 and weight 30, and is expected here as {11, 0, 3}.
struct Slot {
    int species, style, level;
};
// Slots [from, to) of a list expected to hold one entry.
void ExpectRun(const EncounterSlot* slots, int from, int to, Slot want, const char* what) {
    // The range is half open, and every failure names the list and the slot index.
    for (int i = from; i < to; ++i) {
        EXPECT_EQ(slots[i].species, want.species) << what << " slot " << i;
        EXPECT_EQ(slots[i].style, want.style) << what << " slot " << i;
        // A level of -1 skips the level check. Empty slots keep the level of an earlier map, as
        // the next test shows.
        if (want.level >= 0) {
            EXPECT_EQ(slots[i].level, want.level) << what << " slot " << i;
        }
    }
}

// The weights fill the 100 slots in list order. In the first row, weights of 30, 30 and 30 give
// slots 0-29, 30-59 and 60-89, and slots 90-99 stay species 0. A weight of 150 stops at slot 100.
// A total of 130 gives the second entry only 40 slots and the third none. A species-0 entry adds
// no slots, so the next entry starts at slot 0.
TEST_F(MapFiles, WeightedListsFillTheHundredSlotsInOrder) {
    // A run of slots [from, to) that must all match slot.
    struct Run {
        int from, to;
        Slot slot;  // level -1: not checked
    };
    // One map's land and water lists, with the runs they must produce on each list.
    struct Row {
        const char* name;
        std::vector<EncounterEntry> land, water;
        std::vector<Run> land_runs, water_runs;
    } rows[] = {
        {"30/30/30 leaves the last ten empty",
         {{11, 3, 0, 30}, {12, 4, 1, 30}, {13, 5, 2, 30}},
         {},
         {{0, 30, {11, 0, 3}}, {30, 60, {12, 1, 4}}, {60, 90, {13, 2, 5}}, {90, 100, {0, 0, -1}}},
         {{0, 100, {0, 0, -1}}}},
        {"one weight of 150 fills all", {{21, 7, 3, 150}}, {}, {{0, 100, {21, 3, 7}}}, {}},
        {"a species-0 entry is skipped with its weight",
         {{0, 9, 0, 50}, {22, 8, 0, 50}},
         {},
         {{0, 50, {22, 0, 8}}, {50, 100, {0, 0, -1}}},
         {}},
        {"a total above 100 cuts the last entries",
         {{31, 2, 0, 60}, {32, 3, 0, 60}, {33, 4, 0, 10}},
         {},
         {{0, 60, {31, 0, 2}}, {60, 100, {32, 0, 3}}},
         {}},
        {"the water list has its own five entries",
         {{41, 6, 0, 100}},
         {{42, 9, 1, 70}, {43, 10, 2, 30}},
         {{0, 100, {41, 0, 6}}},
         {{0, 70, {42, 1, 9}}, {70, 100, {43, 2, 10}}}},
    };
    // Each row writes a map under a new id, starting at 100, so no row reads another row's files.
    int map = 100;
    for (const Row& r : rows) {
        // The rows change only the encounter lists. The empty runs expect SetOne to leave the
        // remaining entries without a species.
        MapHeadPlan head = SetOne();
        // Row entries overwrite the head's lists from index 0 on.
        for (std::size_t i = 0; i < r.land.size(); ++i) head.land[i] = r.land[i];
        for (std::size_t i = 0; i < r.water.size(); ++i) head.water[i] = r.water[i];
        // The writer callback sets no cell, so the map holds only default cells.
        WriteMap(map, 4, 4, head, [](mkdata::FieldMapWriter&) {});
        // A result of 0 means the map was taken. ASSERT stops the test at the first refused row,
        // because the slot checks after it would read stale tables.
        ASSERT_EQ(ParseMap(map++), 0) << r.name;
        for (const Run& run : r.land_runs) ExpectRun(LandEncounterSlots, run.from, run.to, run.slot, r.name);
        for (const Run& run : r.water_runs) ExpectRun(WaterEncounterSlots, run.from, run.to, run.slot, r.name);
    }
}

// Map 111 fills only 50 slots. Slots 50-99 get species 0 and style 0 but keep the level that map
// 110 gave them.
TEST_F(MapFiles, ClearedSlotsKeepTheLevelsOfTheMapBefore) {
    MapHeadPlan first = SetOne();
    // Species 5, level 7, style 1, weight 100: all 100 slots get level 7.
    first.land[0] = {5, 7, 1, 100};
    WriteMap(110, 4, 4, first, [](mkdata::FieldMapWriter&) {});
    ASSERT_EQ(ParseMap(110), 0);
    MapHeadPlan second = SetOne();
    // Weight 50 covers slots 0-49 only, with level 9.
    second.land[0] = {6, 9, 0, 50};
    WriteMap(111, 4, 4, second, [](mkdata::FieldMapWriter&) {});
    ASSERT_EQ(ParseMap(111), 0);
    ExpectRun(LandEncounterSlots, 0, 50, {6, 0, 9}, "new entry");
    ExpectRun(LandEncounterSlots, 50, 100, {0, 0, 7}, "cleared slots keep level 7");
}

// Each row writes one kind of damaged map. ParseMap must return -1, show one box whose caption is
// "エラー" plus the row's number, end with exit code -1 and log the file at fault. Caption 1 is for
// map file faults, 2 for a file of exactly 12 layers, and 3 for attribute file faults.
TEST_F(MapFiles, DamagedMapsEndTheGameWithTheMapErrorAndItsCaption) {
    struct Row {
        const char* name;
        int caption;
        const char* file;  // the file the log line names
        std::function<void(FieldTest*, int)> write;
    };
    // Builds a map writer of the given size with only default cells. Its Fmf is the map file, and
    // Fmf(n) gives a file of n layers.
    auto full = [](int w, int h) {
        mkdata::FieldMapWriter m(w, h);
        return m;
    };
    // Writes the given map file and, when mad is true, a sound attribute file from SetOne. Rows
    // that pass false write their own attribute file or none at all.
    auto write_parts = [full](FieldTest* t, int id, const Bytes& fmf, bool mad) {
        (void)full;
        t->WriteGameFile(mkdata::MapFilePath(id, "fmf"), fmf);
        if (mad) t->WriteGameFile(mkdata::MapFilePath(id, "mad"), mkdata::MadFile(SetOne()));
    };
    const Row rows[] = {
        {"wrong magic", 1, "fmf",
         [&](FieldTest* t, int id) {
             // Only the first magic byte is changed, so everything else in the file is sound.
             Bytes b = full(4, 4).Fmf();
             b[0] = 'X';
             write_parts(t, id, b, true);
         }},
        {"exactly 12 layers", 2, "fmf", [&](FieldTest* t, int id) { write_parts(t, id, full(4, 4).Fmf(12), true); }},
        {"attribute file missing", 3, "mad", [&](FieldTest* t, int id) { write_parts(t, id, full(4, 4).Fmf(), false); }},
        {"width 0", 1, "fmf", [&](FieldTest* t, int id) { write_parts(t, id, full(0, 4).Fmf(), true); }},
        {"width 513", 1, "fmf", [&](FieldTest* t, int id) { write_parts(t, id, full(513, 1).Fmf(), true); }},
        {"height 513", 1, "fmf", [&](FieldTest* t, int id) { write_parts(t, id, full(1, 513).Fmf(), true); }},
        {"map file one byte short", 1, "fmf",
         [&](FieldTest* t, int id) {
             // For a 5 x 3 map, the missing last byte leaves the file shorter than its header
             // promises.
             Bytes b = full(5, 3).Fmf();
             b.pop_back();
             write_parts(t, id, b, true);
         }},
        {"24 bits a cell: the file holds 16-bit layers only", 1, "fmf",
         [&](FieldTest* t, int id) {
             Bytes b = full(5, 3).Fmf();  // 13 layers of 2 bytes a cell
             b[19] = 24;                  // promises 3 bytes a cell
             write_parts(t, id, b, true);
         }},
        {"attribute file of 138 bytes", 3, "mad",
         [&](FieldTest* t, int id) {
             // The map file is sound. The attribute file is one byte below 139 bytes.
             write_parts(t, id, full(4, 4).Fmf(), false);
             Bytes mad = mkdata::MadFile(SetOne());
             mad.pop_back();
             t->WriteGameFile(mkdata::MapFilePath(id, "mad"), mad);
         }},
        {"attribute file of noise at its size", 3, "mad",
         [&](FieldTest* t, int id) {
             write_parts(t, id, full(4, 4).Fmf(), false);
             t->WriteGameFile(mkdata::MapFilePath(id, "mad"), NoiseMad());
         }},
        {"attribute file naming no chip set", 3, "mad",
         [&](FieldTest* t, int id) {
             write_parts(t, id, full(4, 4).Fmf(), false);
             // An empty head plan is used, so the file names no chip set.
             t->WriteGameFile(mkdata::MapFilePath(id, "mad"), mkdata::MadFile(MapHeadPlan{}));
         }},
        {"attribute file whose chip sets have no image", 3, "mad",
         [&](FieldTest* t, int id) {
             write_parts(t, id, full(4, 4).Fmf(), false);
             // Sets 7 and 8 are named, but the fixture wrote an image for set 1 only.
             MapHeadPlan head;
             head.chip_sets[0] = 7;
             head.chip_sets[3] = 8;
             t->WriteGameFile(mkdata::MapFilePath(id, "mad"), mkdata::MadFile(head));
         }},
    };
    // Ids start at 120 so that no row reads another row's files.
    int map = 120;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The map from the previous row is released and the kit restarted, so the box list and the
        // exit codes hold only this row's results.
        ReleaseMapFile();
        KitTestEnd();
        StartKit(KitRecordMode::Off);
        const int id = map++;
        r.write(this, id);
        EXPECT_EQ(ParseMap(id), -1);
        const std::vector<KitTestMessageBox> boxes = KitTestMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "マップがありません");
        EXPECT_EQ(boxes[0].caption, "エラー" + std::to_string(r.caption));
        EXPECT_EQ(field_test::exit_codes, std::vector<int>{-1});
        // LogHas checks that the log names the file's path as MapFilePath builds it.
        EXPECT_TRUE(LogHas(mkdata::MapFilePath(id, r.file))) << "the log names the file";
        EXPECT_EQ(GetMapCell(0, 0, 0), 0) << "nothing of the refused map is read";
    }
}

// A chip set without its image only draws nothing: the map loads while another of its sets has one.
TEST_F(MapFiles, AChipSetWithoutItsImageDrawsNothingAndTheMapLoads) {
    // Set 9 has no image but set 1 does, so the map loads with one set that draws nothing.
    MapHeadPlan head = SetOne();
    head.chip_sets[2] = 9;
    WriteMap(128, 4, 4, head, [](mkdata::FieldMapWriter&) {});
    LoadMap(128);
    EXPECT_EQ(field_test::exit_codes.size(), 0u);
    EXPECT_EQ(KitTestMessageBoxes().size(), 0u);
    // Slot 0 holds the image of SetOne's chip set. Slot 2, for set 9, is marked with -1.
    EXPECT_NE(chip_set_images[0], -1);
    EXPECT_EQ(chip_set_images[2], -1) << "the missing image";
}

// What the title asks of a save's map: the same refusals as the map's load, from the files at once, with
// nothing of the field's map touched.
TEST_F(MapFiles, TheCheckOfASavedMapFindsWhatTheLoadRefuses) {
    // Map 160 is loaded, and grass at layer 0, cell (2, 3), later shows whether the checks touched
    // its cells.
    WriteMap(160, 6, 5, SetOne(), [](mkdata::FieldMapWriter& m) { m.Set(0, 2, 3, mkdata::kChipGrass); });
    LoadMap(160);
    // Maps 161-163 are first written whole, then one file of each is replaced, so each map has
    // exactly one fault.
    Bytes bad_magic = mkdata::FieldMapWriter(4, 4).Fmf();
    bad_magic[0] = 'X';
    WriteMap(161, 4, 4, SetOne(), [](mkdata::FieldMapWriter&) {});
    WriteGameFile(mkdata::MapFilePath(161, "fmf"), bad_magic);
    WriteMap(162, 4, 4, SetOne(), [](mkdata::FieldMapWriter&) {});
    // A map file of exactly 12 layers, the fault behind error 2.
    WriteGameFile(mkdata::MapFilePath(162, "fmf"), mkdata::FieldMapWriter(4, 4).Fmf(12));
    WriteMap(163, 4, 4, SetOne(), [](mkdata::FieldMapWriter&) {});
    WriteGameFile(mkdata::MapFilePath(163, "mad"), NoiseMad());
    struct Row {
        int map;
        int error;
        const char* file;
    } rows[] = {{160, 0, "fmf"}, {300, 1, "fmf"}, {161, 1, "fmf"}, {162, 2, "fmf"}, {163, 3, "mad"}};
    // The cell is kept so that it can be compared after all the checks.
    const std::uint16_t cell = GetMapCell(0, 2, 3);
    for (const Row& r : rows) {
        char path[128];
        const char* reason = "";
        // The check returns the error number, writes the path of the file at fault into path
        // within the given size, and points reason at its text. It reads the files directly and
        // leaves the loaded map alone.
        EXPECT_EQ(CheckMapCanBeShown(static_cast<std::uint16_t>(r.map), path, sizeof(path), &reason), r.error) << r.map;
        // The path is compared only on refusal, since a row that passes need not write one.
        if (r.error != 0) {
            EXPECT_EQ(std::string(path), mkdata::MapFilePath(r.map, r.file)) << r.map << ": " << reason;
        }
    }
    EXPECT_EQ(current_map_id, 160);
    EXPECT_EQ(loaded_map_id, 160);
    EXPECT_EQ(GetMapCell(0, 2, 3), cell) << "the shown map's cells are kept";
    EXPECT_EQ(cell, mkdata::kChipGrass);
    EXPECT_EQ(KitTestMessageBoxes().size(), 0u);
    EXPECT_EQ(field_test::exit_codes.size(), 0u);
}

// A chip file that is there but does not read as what the field takes would show an empty or garbled
// world with the game going on: the map is refused as a damaged map is, even when another of its chip
// sets is sound. A chip set whose files are not there only draws nothing (the test above). The map has
// two chip sets, the sound set 1 first and the damaged set 3 after it, so that a damaged image taken for
// a missing one (an empty file) would let the map load on set 1's image.
TEST_F(MapFiles, DamagedChipFilesEndTheGameWithTheMapErrorAndItsCaption) {
    // A sound chip image has to be 128 x 512 pixels. This one is that size, filled with {0, 0, 0,
    // 0}.
    const Bytes good_png = mkdata::Canvas(128, 512, {0, 0, 0, 0}).EncodePng();
    // The noise has the same length as the sound image, so the file size alone cannot tell them
    // apart.
    Bytes noise(good_png.size());
    std::uint32_t x = 0x63686970u;
    for (std::uint8_t& b : noise) {
        // A linear congruential step from a fixed seed. Each byte takes the top 8 bits of the
        // state.
        x = x * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(x >> 24);
    }
    // The first half of the sound image: its header is whole but its data is cut off.
    Bytes cut = good_png;
    cut.resize(cut.size() / 2);
    // The sound attribute file of the sample chips is 6656 bytes, the size the log reasons below
    // quote.
    const Bytes good_chp = mkdata::ChipFile(mkdata::SampleChips());
    // Copies one byte short and one byte long, for the two size rows.
    Bytes short_chp = good_chp, long_chp = good_chp;
    short_chp.pop_back();
    long_chp.push_back(0);
    struct Row {
        const char* name;
        std::optional<Bytes> png;  // chip set 3's files; nullopt: not written
        Bytes chp;                 // empty: not written
        const char* file;  // the file the log names, "" when the map loads
        const char* why;   // a part of the log's reason
    };
    const Row rows[] = {
        {"both files sound", good_png, good_chp, "", ""},
        {"chip image of noise at a sound image's size", noise, good_chp, "003.png", "not a PNG image"},
        {"chip image cut short after its header", cut, good_chp, "003.png", "does not decode"},
        {"chip image whose header says 100000 x 100000", gfxtest::Png(100000, 100000, 8, 6, {0, 1, 2, 3, 4}),
         good_chp, "003.png", "100000 x 100000 pixels, not 128 x 512"},
        {"chip image of 64 x 64 that decodes", mkdata::Canvas(64, 64, {1, 2, 3, 255}).EncodePng(), good_chp,
         "003.png", "64 x 64 pixels, not 128 x 512"},
        {"chip image of 128 x 256 that decodes: its height alone wrong",
         mkdata::Canvas(128, 256, {1, 2, 3, 255}).EncodePng(), good_chp, "003.png",
         "128 x 256 pixels, not 128 x 512"},
        {"chip image of 256 x 512 that decodes: its width alone wrong",
         mkdata::Canvas(256, 512, {1, 2, 3, 255}).EncodePng(), good_chp, "003.png",
         "256 x 512 pixels, not 128 x 512"},
        {"chip image of zero bytes: there, not missing", Bytes{}, good_chp, "003.png", "not a PNG image"},
        {"chip attribute file one byte short", good_png, short_chp, "003.chp", "6655 bytes, not 6656"},
        {"chip attribute file one byte long", good_png, long_chp, "003.chp", "6657 bytes, not 6656"},
        {"chip attribute file without its image", std::nullopt, short_chp, "003.chp", "6655 bytes"},
    };
    // Ids start at 180, one per row.
    int map = 180;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ReleaseMapFile();
        KitTestEnd();
        StartKit(KitRecordMode::Off);
        const int id = map++;
        // Chip set 3 goes in the third slot, after SetOne's set, which has its image.
        MapHeadPlan head = SetOne();
        head.chip_sets[2] = 3;
        // Grass at layer 0, cell (1, 1), shows after a load whether the map's cells were read.
        WriteMap(id, 4, 4, head, [](mkdata::FieldMapWriter& m) { m.Set(0, 1, 1, mkdata::kChipGrass); });
        // The set-3 files from the previous row are removed, so a row that writes none leaves that
        // file missing.
        std::filesystem::remove(std::filesystem::path(folder_.path()) / "dat/vh_dat3/map/chip/003.png");
        std::filesystem::remove(std::filesystem::path(folder_.path()) / "dat/vh_dat3/map/chip/003.chp");
        // The set-3 files are written only when the row has them.
        if (r.png) WriteGameFile("dat\\vh_dat3\\map\\chip\\003.png", *r.png);
        if (!r.chp.empty()) WriteGameFile("dat\\vh_dat3\\map\\chip\\003.chp", r.chp);
        char path[128];
        const char* reason = "";
        // An empty file name marks the one row that must load.
        const bool refused = r.file[0] != 0;
        // Every damaged chip file is expected to give error 3, the attribute file's caption
        // number.
        EXPECT_EQ(CheckMapCanBeShown(static_cast<std::uint16_t>(id), path, sizeof(path), &reason),
                  refused ? 3 : 0)
            << reason;
        // The sound row must load with no box and no exit, and its grass must be read.
        if (!refused) {
            LoadMap(id);
            EXPECT_TRUE(KitTestMessageBoxes().empty());
            EXPECT_TRUE(field_test::exit_codes.empty());
            EXPECT_EQ(GetMapCell(0, 1, 1), mkdata::kChipGrass);
            continue;
        }
        // The check names the damaged chip file itself, not the map's own files.
        EXPECT_EQ(std::string(path), std::string("dat\\vh_dat3\\map\\chip\\") + r.file)
            << "the title's check names it";
        EXPECT_EQ(ParseMap(id), -1) << "at a warp";
        // Not fatal: a row the check lets through still leaves the rows after it to run and be named.
        const std::vector<KitTestMessageBox> boxes = KitTestMessageBoxes();
        EXPECT_EQ(boxes.size(), 1u);
        if (!boxes.empty()) {
            EXPECT_EQ(boxes[0].text, "マップがありません");
            EXPECT_EQ(boxes[0].caption, "エラー3");
        }
        EXPECT_EQ(field_test::exit_codes, std::vector<int>{-1});
        // The ": " after the path matches the log's form "path: reason".
        EXPECT_TRUE(LogHas(std::string("dat\\vh_dat3\\map\\chip\\") + r.file + ": "))
            << "the log names the file";
        EXPECT_TRUE(LogHas(r.why)) << r.why;
        EXPECT_EQ(GetMapCell(0, 1, 1), 0) << "nothing of the refused map is read";
    }
}

// Where a save puts the player on its map: a cell inside the map, level 0 or 1, facing 1-4, as the field
// saves them; anything else would leave the player stuck on the map's edge tiles, or unseen.
TEST_F(MapFiles, ASavedPlaceOutsideTheMapOrWithALevelOrFacingNeverSavedIsRefused) {
    // On a 20 x 15 map, x runs from 0 to 19 and y from 0 to 14. Those are the bounds the rows
    // test.
    WriteMap(190, 20, 15, SetOne(), [](mkdata::FieldMapWriter&) {});
    struct Row {
        int x, y, level, facing;
        int error;
    } rows[] = {
        {5, 7, 0, 1, 0},
        {0, 0, 0, 1, 0},    // a new game's place: the map's start point is taken
        {19, 14, 1, 4, 0},  // the last cell inside
        {20, 14, 0, 1, kSavedPlaceOffMap},
        {19, 15, 0, 1, kSavedPlaceOffMap},
        {30000, 30000, 0, 1, kSavedPlaceOffMap},
        {-32768, -1, 0, 1, kSavedPlaceOffMap},
        {-1, 3, 0, 1, kSavedPlaceOffMap},
        {5, 7, 2, 1, kSavedPlaceOffMap},
        {5, 7, 255, 1, kSavedPlaceOffMap},
        {5, 7, 0, 0, kSavedPlaceOffMap},
        {5, 7, 0, 5, kSavedPlaceOffMap},
        {5, 7, 1, 255, kSavedPlaceOffMap},
    };
    for (const Row& r : rows) {
        // The path starts empty, so a row that passes leaves no earlier path behind.
        char path[128] = "";
        const char* reason = "";
        // The check returns 0 for a place the field can save, and kSavedPlaceOffMap otherwise. A
        // refusal names the map file.
        EXPECT_EQ(CheckSavedPlace(190, r.x, r.y, r.level, r.facing, path, sizeof(path), &reason), r.error)
            << "(" << r.x << ", " << r.y << ") level " << r.level << " facing " << r.facing << ": " << reason;
        if (r.error != 0) {
            EXPECT_EQ(std::string(path), mkdata::MapFilePath(190, "fmf"));
        }
    }
    char path[128];
    const char* reason = "";
    // A map without files gives the map check's error 1 before any check of the place.
    EXPECT_EQ(CheckSavedPlace(300, 1, 1, 0, 1, path, sizeof(path), &reason), 1)
        << "a map with no file: its map error";
    // None of these checks shows a box or ends the game.
    EXPECT_TRUE(KitTestMessageBoxes().empty());
    EXPECT_TRUE(field_test::exit_codes.empty());
}

TEST_F(MapFiles, BannerKeepsThePreviousNameWhenTheNewOneIsEmpty) {
    MapHeadPlan named = SetOne();
    // A map with a name sets the banner text.
    named.name = "ソヨギの家";
    WriteMap(140, 4, 4, named, [](mkdata::FieldMapWriter&) {});
    ASSERT_EQ(ParseMap(140), 0);
    EXPECT_STREQ(map_banner_text, "ソヨギの家");
    // SetOne gives no name, and the banner keeps the earlier name.
    WriteMap(141, 4, 4, SetOne(), [](mkdata::FieldMapWriter&) {});
    ASSERT_EQ(ParseMap(141), 0);
    EXPECT_STREQ(map_banner_text, "ソヨギの家");
}

TEST_F(MapFiles, ChipSetRulesOnLoading) {
    // Chip set 23 gives chips 42 and 43 the two glows; a frame count of 0 plays as 1.
    std::vector<std::pair<int, mkdata::ChipPlan>> chips = mkdata::SampleChips();
    // A chip with tile 5, mode 1 and a frame count of 0, stored as chip 50.
    mkdata::ChipPlan zero;
    zero.tiles[0] = 5;
    zero.mode = 1;
    zero.frames = 0;
    chips.push_back({50, zero});
    // This file is loaded for chip set 23 only.
    WriteGameFile("dat\\vh_dat3\\map\\chip\\023.chp", mkdata::ChipFile(chips));
    MapHeadPlan head = SetOne();
    // Set 23 is in the second slot, so its chips are read from chip_attributes[1].
    head.chip_sets[1] = 23;
    WriteMap(150, 4, 4, head, [](mkdata::FieldMapWriter&) {});
    LoadMap(150);
    EXPECT_EQ(chip_attributes[1][42].step_effect, 8);
    EXPECT_EQ(chip_attributes[1][43].step_effect, 9);
    EXPECT_EQ(chip_attributes[0][42].step_effect, 0) << "only the set numbered 23";
    // A stored frame count of 0 reads back as 1.
    EXPECT_EQ(chip_attributes[1][50].frame_count, 1);
    // The frame index is (clock / speed) % count. With the count at 1, the modulo has a nonzero
    // divisor and the index is 0 on every tick, so tile 5 is shown throughout.
    for (anim_clock = 0; anim_clock < 64; ++anim_clock)
        EXPECT_EQ(ChipFrameTile(chip_attributes[1][50], (anim_clock / ChipFrameSpeed(chip_attributes[1][50])) %
                                                             ChipFrameCount(chip_attributes[1][50])),
                  5);
}

TEST_F(MapFiles, ChipValuesFromTheFileStayInsideTheirRecord) {
    ChipAttribute chip{};
    // Byte i of the record is set to 100 + i for the first 26 bytes, so each value shows which
    // byte it came from.
    for (int i = 0; i < 26; ++i) reinterpret_cast<std::uint8_t*>(&chip)[i] = static_cast<std::uint8_t>(100 + i);
    // Frame n reads byte n of the record: frame 3 gives 103.
    EXPECT_EQ(ChipFrameTile(chip, 3), 103);
    EXPECT_EQ(ChipFrameTile(chip, 7), 107) << "frames past 3 read on along the record";
    // Frame 40 is held to byte 25, which gives 125.
    EXPECT_EQ(ChipFrameTile(chip, 40), 125) << "never past the record's last byte";
    // Speed index 7 gives the same 32 ticks a frame as index 2. Index 1 gives 16.
    chip.speed = 7;
    EXPECT_EQ(ChipFrameSpeed(chip), 32) << "a speed index above 2 counts as 2";
    chip.speed = 1;
    EXPECT_EQ(ChipFrameSpeed(chip), 16);
    // Step effect 12 is outside the known effects and reads as 0.
    chip.step_effect = 12;
    EXPECT_EQ(ChipStepEffect(chip), 0) << "an unknown step effect is none";
}

TEST_F(MapFiles, CellsAreReadOnlyInsideTheMapAndItsLayers) {
    // A 5 x 3 map. Layer 12 is the top layer a 13-layer file holds, and layer 8 gets a value on
    // its last column.
    WriteMap(160, 5, 3, SetOne(), [](mkdata::FieldMapWriter& m) {
        m.Set(12, 1, 2, 0x0107);
        m.Set(8, 4, 2, 9);
    });
    ASSERT_EQ(ParseMap(160), 0);
    EXPECT_EQ(GetMapCell(12, 1, 2), 0x0107);
    EXPECT_EQ(GetMapCell(8, 4, 2), 9);
    EXPECT_EQ(GetMapCell(8, 5, 2), 0) << "column past the width";
    EXPECT_EQ(GetMapCell(8, 0, 3), 0) << "row past the height";
    EXPECT_EQ(GetMapCell(8, -1, 0), 0);
    // Layer 13 is past the 13 layers the file holds, so it reads as 0.
    EXPECT_EQ(GetMapCell(13, 0, 0), 0) << "a layer the file does not hold";
}

TEST_F(MapFiles, ObjectFileOfAnotherSizeLeavesNoObjects) {
    // Id 895 on layer 10 at (2, 3) is the cell that places that object's start point.
    WriteMap(170, 4, 4, SetOne(), [](mkdata::FieldMapWriter& m) { m.Set(10, 2, 3, 895); });
    Bytes obs = mkdata::ObsFile();
    // Records are 20 bytes each. Byte 8 of record 7 is the solid flag that map_objects[7] shows
    // after loading.
    obs[20 * 7 + 8] = 1;
    WriteGameFile(mkdata::MapFilePath(170, "obs"), obs);
    LoadMap(170);
    EXPECT_EQ(map_objects[7].solid, 1);
    EXPECT_EQ(home_cell[895].x, 2.0f);
    EXPECT_EQ(home_cell[895].y, 3.0f);
    // One byte short, the file is refused and logged, and all records read as 0.
    obs.pop_back();
    WriteGameFile(mkdata::MapFilePath(170, "obs"), obs);
    LoadMap(170);
    EXPECT_TRUE(LogHas(mkdata::MapFilePath(170, "obs")));
    EXPECT_EQ(map_objects[7].solid, 0) << "every record 0";
    // Without object records, the start point is still taken from layer 10 of the map file.
    EXPECT_EQ(home_cell[895].y, 3.0f) << "the map's object layer still places the start point";
}

}  // namespace

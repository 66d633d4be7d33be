// Writers of the field's data files (map, map attribute, chip attribute and map object files, talks and event
// scripts) and the sample maps' chip numbers and pass codes. Used by the field generators and the field tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/mkdata/dataset.h"

namespace mkdata {

// Chips of both sample chip sets (set 1 the village, set 2 the cave share the numbering).
enum SampleChip : std::uint8_t {
    kChipNone = 0,
    kChipGround = 1,
    kChipGrass = 2,  // 2-5: the tuft's four frames
    kChipFlowers = 6,
    kChipSand = 7,
    kChipSandDark = 8,
    kChipWater = 9,  // 9-12: four frames
    kChipDoor = 13,  // 13-16: four frames
    kChipGlowStone = 17,
    kChipGlowStoneLow = 18,
    kChipIce = 19,
    kChipRock = 20,
    kChipLedge = 21,
    kChipBridge = 22,
    kChipTreeTop = 23,
    kChipWall = 24,
    kChipRoof = 25,
    kChipFloor = 26,
    kChipPath = 27,
    kChipCurrent = 28,
};

// One map's cell layers; layers are u16 cells, row by row.
class FieldMapWriter {
public:
    FieldMapWriter(int width, int height);
    int Width() const { return w_; }
    int Height() const { return h_; }
    void Set(int layer, int x, int y, std::uint16_t value);
    // Every cell of the rectangle x0 <= x < x1, y0 <= y < y1 (clipped to the map).
    void Fill(int layer, int x0, int y0, int x1, int y1, std::uint16_t value);
    std::uint16_t Get(int layer, int x, int y) const;
    // The .fmf bytes with `layers` layers (13 in the game) of `bits` bits a cell.
    Bytes Fmf(int layers = 13, int bits = 16) const;

private:
    int w_, h_;
    std::vector<std::uint16_t> cells_;  // 13 layers
};

struct EncounterEntry {
    std::uint16_t species;
    std::uint8_t level, style, weight;
};

// What a .mad file says; the file is the 139-byte head.
struct MapHeadPlan {
    std::uint16_t chip_sets[4] = {};
    std::uint8_t effect = 0, bgm = 0, location = 0, no_fast_mode = 0, encounter_anywhere = 0;
    EncounterEntry land[10] = {};
    EncounterEntry water[5] = {};
    std::string name;  // Shift-JIS, at most 31 bytes
};
Bytes MadFile(const MapHeadPlan& plan);

struct ChipPlan {
    std::uint8_t tiles[4] = {};
    std::uint8_t terrain = 0;
    std::uint32_t mode = 0;
    std::uint8_t step_effect = 0, speed = 0, frames = 1, step_sound = 0;
};
// 256 records of 26 bytes; chips not given draw their own number as a still tile.
Bytes ChipFile(const std::vector<std::pair<int, ChipPlan>>& chips);
// The chip attributes of the sample chip sets.
std::vector<std::pair<int, ChipPlan>> SampleChips();

// 1024 object records of 20 bytes, all 0 (the start point 895 is placed by the map's layer 10).
Bytes ObsFile();

// The game path of a map's files ("dat\vh_dat3\map\data\023\023.fmf").
std::string MapFilePath(int map, const char* suffix);

// A line of its own between two pages of a talk: wait for the key, then clear the window, so the next
// page starts on the window's first line (a lone \b would go on typing under the last page's lines).
inline constexpr const char* kTalkNextPage = "\\b\\c";
// A talk file: speaker, stand picture and the text lines.
void AddTalk(DataSet& set, int id, const std::string& speaker, int stand, const std::vector<std::string>& text);
// One instruction of an event script: opcode, no_wait and the five operands.
struct Ins {
    std::uint8_t op = 0, no_wait = 0;
    std::uint16_t a0 = 0, a1 = 0, a2 = 0, a3 = 0, a4 = 0;
};
// An event script (.evs), the instructions from slot 0.
void AddScript(DataSet& set, int number, const std::vector<Ins>& program);

void AddFieldMaps(DataSet& set);    // the sample maps with their attributes and objects
void AddFieldImages(DataSet& set);  // chip sets, step effects, balloons, map effects, wipes, clouds, player

}  // namespace mkdata

// Sample data: the field's maps (.fmf cell layers, .mad attributes with the encounter lists, .obs
// objects) and the chip attribute files of the two chip sets. A small original world around the
// player's house: the house, the village, the road with grass and a lake, a cave and a snowy path.
#include <cstdio>
#include <cstring>

#include "tools/mkdata/field_gen.h"

namespace mkdata {

namespace {

constexpr int kLayers = 13;
constexpr int kObjectLayer0 = 10;
constexpr int kPassLevel0 = 8, kPassLevel1 = 9;
constexpr std::uint16_t kStartObject = 895;

void PutU16(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void PutU32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A map with ground everywhere, a border of rocks and the background pattern outside it: ground under
// layer 0, rocks on layer 1.
FieldMapWriter BorderedMap(int w, int h, std::uint16_t ground = kChipGround, std::uint16_t border = kChipRock) {
    FieldMapWriter m(w, h);
    m.Fill(0, 0, 0, w, h, ground);
    for (int x = 0; x < w; ++x) {
        for (int y : {0, h - 1}) m.Set(1, x, y, border), m.Set(kPassLevel0, x, y, 3);
    }
    for (int y = 0; y < h; ++y) {
        for (int x : {0, w - 1}) m.Set(1, x, y, border), m.Set(kPassLevel0, x, y, 3);
    }
    // Background pattern: rows 0-1 the ground of layer 0, rows 2-3 the border on layer 1.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            m.Set(12, x, y, ground);
            m.Set(12, x, y + 2, border);
        }
    return m;
}

// Chips on a layer with one pass code on level 0.
void Area(FieldMapWriter& m, int layer, int x0, int y0, int x1, int y1, std::uint16_t chip, std::uint16_t pass) {
    m.Fill(layer, x0, y0, x1, y1, chip);
    m.Fill(kPassLevel0, x0, y0, x1, y1, pass);
}

void AddMap(DataSet& set, int id, const FieldMapWriter& m, const MapHeadPlan& head) {
    set.Add(MapFilePath(id, "fmf"), m.Fmf());
    set.Add(MapFilePath(id, "mad"), MadFile(head));
    set.Add(MapFilePath(id, "obs"), ObsFile());
}

// 23 ソヨギの家: the player's house by a pond; the first walk of a new game crosses every kind of ground.
void AddHouseMap(DataSet& set) {
    FieldMapWriter m = BorderedMap(20, 15);
    Area(m, 0, 3, 9, 8, 13, kChipWater, 3);           // the pond below the start row mirrors the player
    m.Set(kObjectLayer0, 4, 7, kStartObject);         // start point
    Area(m, 1, 10, 7, 11, 8, kChipRock, 3);           // a rock to bump into at the end of the row
    Area(m, 0, 8, 8, 13, 9, kChipLedge, 4);           // a ledge to jump down
    Area(m, 0, 8, 10, 12, 12, kChipGrass, 0);         // grass
    for (int x = 8; x < 16; ++x) Area(m, 0, x, 12, x + 1, 13, x % 2 ? kChipSandDark : kChipSand, 0);
    Area(m, 1, 12, 9, 17, 12, kChipWall, 3);          // the house
    m.Fill(2, 12, 8, 17, 9, kChipRoof);
    Area(m, 1, 14, 11, 15, 12, kChipDoor, 0);         // its door
    for (int x : {2, 3, 15, 16}) Area(m, 0, x, 3 + x % 2, x + 1, 4 + x % 2, kChipFlowers, 0);
    MapHeadPlan head;
    head.chip_sets[0] = 1;
    head.effect = 5;
    head.bgm = 1;
    head.location = 1;
    head.name = "ソヨギの家";
    AddMap(set, 23, m, head);
}

// 1 ソヨギの村: houses, a sign, a market street where running is not allowed and a bridge over the river.
void AddVillageMap(DataSet& set) {
    FieldMapWriter m = BorderedMap(28, 22);
    m.Set(kObjectLayer0, 5, 10, kStartObject);
    Area(m, 0, 14, 1, 15, 21, kChipWater, 3);  // the river
    // The bridge: its ends raise the walker to level 1 (14) and lower it again (13); the deck is level 1.
    // Nothing else is up there: a step off the deck's side is blocked.
    m.Fill(kPassLevel1, 0, 0, 28, 22, 3);
    m.Fill(4, 13, 10, 16, 11, kChipBridge);
    m.Fill(kPassLevel1, 13, 10, 16, 11, 0);
    for (int x : {12, 16}) {
        m.Set(kPassLevel0, x, 10, 14);
        m.Set(kPassLevel1, x, 10, 13);
        m.Set(0, x, 10, kChipPath);
    }
    m.Set(kPassLevel0, 13, 10, 3), m.Set(kPassLevel0, 15, 10, 3);
    for (int x : {11, 17}) m.Set(kPassLevel1, x, 10, 13);  // a walker still up there past an end comes down
    Area(m, 1, 3, 3, 8, 6, kChipWall, 3);
    m.Fill(2, 3, 2, 8, 3, kChipRoof);
    Area(m, 1, 18, 3, 24, 6, kChipWall, 3);
    m.Fill(2, 18, 2, 24, 3, kChipRoof);
    Area(m, 1, 9, 7, 10, 8, kChipRock, 9);           // a sign: confirm reads it
    Area(m, 0, 17, 15, 27, 16, kChipPath, 11);       // the market street
    for (int x = 2; x < 12; x += 3) Area(m, 0, x, 17, x + 1, 18, kChipFlowers, 0);
    MapHeadPlan head;
    head.chip_sets[0] = 1;
    head.bgm = 1;
    head.location = 4;
    head.name = "ソヨギの村";
    AddMap(set, 1, m, head);
}

// 2 ソヨギ街道: the road out of the village: grass with wild dolls, ledges, a lake for the boat with a
// current, a patch of tall grass reached over its edge, and a narrow path.
void AddRoadMap(DataSet& set) {
    FieldMapWriter m = BorderedMap(32, 24);
    m.Set(kObjectLayer0, 2, 12, kStartObject);
    Area(m, 0, 3, 10, 12, 15, kChipGrass, 0);       // the grass beside the start
    Area(m, 0, 3, 3, 11, 8, kChipPath, 2);          // the edge of the tall grass
    Area(m, 0, 4, 4, 10, 7, kChipGrass, 1);         // tall grass: entered over its edge only
    Area(m, 0, 20, 3, 29, 11, kChipWater, 8);       // the lake
    Area(m, 0, 24, 5, 25, 9, kChipCurrent, 10);     // a current pushing boats south
    Area(m, 0, 16, 14, 25, 15, kChipLedge, 4);      // ledges: down, left, right, up
    Area(m, 0, 14, 16, 15, 19, kChipLedge, 5);
    Area(m, 0, 27, 16, 28, 19, kChipLedge, 6);
    Area(m, 0, 16, 20, 25, 21, kChipLedge, 7);
    Area(m, 0, 2, 18, 13, 19, kChipPath, 11);       // a narrow path: no running
    MapHeadPlan head;
    head.chip_sets[0] = 1;
    head.bgm = 1;
    head.location = 0;
    head.land[0] = {6, 3, 0, 40};
    head.land[1] = {1, 4, 0, 40};
    head.land[2] = {9, 5, 0, 20};
    head.water[0] = {4, 4, 0, 70};
    head.water[1] = {94, 5, 0, 30};
    head.name = "ソヨギ街道";
    AddMap(set, 2, m, head);
}

// 9 鳴き砂の洞: a foggy cave with glowing stones, an ice floor and singing sand; dolls everywhere.
void AddCaveMap(DataSet& set) {
    FieldMapWriter m = BorderedMap(24, 20);
    m.Set(kObjectLayer0, 2, 3, kStartObject);  // off the cells around the arrival point, which mark the place
    Area(m, 0, 6, 6, 15, 13, kChipIce, 15);
    Area(m, 1, 10, 9, 11, 10, kChipRock, 3);  // a pillar on the ice stops a slide
    for (int i = 0; i < 6; ++i) Area(m, 1, 4 + 3 * i, 2 + (i % 2), 5 + 3 * i, 3 + (i % 2),
                                     i % 2 ? kChipGlowStoneLow : kChipGlowStone, 3);
    for (int x = 2; x < 22; ++x) Area(m, 0, x, 15, x + 1, 18, x % 2 ? kChipSand : kChipSandDark, 0);
    MapHeadPlan head;
    head.chip_sets[0] = 2;
    head.effect = 2;
    head.bgm = 1;
    head.location = 2;  // 洞窟: its battles stand before the cave's wall (a still backdrop)
    head.encounter_anywhere = 1;
    head.land[0] = {5, 8, 0, 60};
    head.land[1] = {14, 9, 0, 40};
    head.name = "鳴き砂の洞";
    AddMap(set, 9, m, head);
}

// 24 裏山の小道: a snowy path under the open sky by a still pond.
void AddHillPathMap(DataSet& set) {
    FieldMapWriter m = BorderedMap(16, 12);
    m.Set(kObjectLayer0, 4, 5, kStartObject);  // off the cells around the arrival point, which mark the place
    Area(m, 0, 8, 5, 13, 9, kChipWater, 3);
    Area(m, 0, 2, 3, 14, 4, kChipPath, 0);
    MapHeadPlan head;
    head.chip_sets[0] = 1;
    head.effect = 4;
    head.bgm = 1;
    head.location = 9;
    head.name = "裏山の小道";
    AddMap(set, 24, m, head);
}

}  // namespace

FieldMapWriter::FieldMapWriter(int width, int height)
    : w_(width), h_(height), cells_(static_cast<std::size_t>(kLayers) * width * height, 0) {}

void FieldMapWriter::Set(int layer, int x, int y, std::uint16_t value) {
    if (layer < 0 || layer >= kLayers || x < 0 || y < 0 || x >= w_ || y >= h_) return;
    cells_[(static_cast<std::size_t>(layer) * h_ + y) * w_ + x] = value;
}

void FieldMapWriter::Fill(int layer, int x0, int y0, int x1, int y1, std::uint16_t value) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) Set(layer, x, y, value);
}

std::uint16_t FieldMapWriter::Get(int layer, int x, int y) const {
    if (layer < 0 || layer >= kLayers || x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
    return cells_[(static_cast<std::size_t>(layer) * h_ + y) * w_ + x];
}

Bytes FieldMapWriter::Fmf(int layers, int bits) const {
    const std::size_t stride = static_cast<std::size_t>(bits / 8) * w_ * h_;
    Bytes b(20 + static_cast<std::size_t>(layers) * stride, 0);
    std::memcpy(b.data(), "FMF_", 4);
    PutU32(b, 4, static_cast<std::uint32_t>(b.size() - 8));
    PutU32(b, 8, static_cast<std::uint32_t>(w_));
    PutU32(b, 12, static_cast<std::uint32_t>(h_));
    b[16] = 16;  // chip width and height
    b[17] = 16;
    b[18] = static_cast<std::uint8_t>(layers);
    b[19] = static_cast<std::uint8_t>(bits);
    for (int layer = 0; layer < layers && layer < kLayers && bits >= 16; ++layer)
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                PutU16(b, 20 + layer * stride + 2 * (static_cast<std::size_t>(y) * w_ + x), Get(layer, x, y));
    return b;
}

Bytes MadFile(const MapHeadPlan& s) {
    Bytes b(139, 0);
    for (int k = 0; k < 4; ++k) PutU16(b, 2 * k, s.chip_sets[k]);
    b[8] = s.effect;
    b[9] = s.bgm;
    b[10] = s.location;
    b[11] = s.no_fast_mode;
    b[12] = s.encounter_anywhere;
    for (int i = 0; i < 10; ++i) {
        PutU16(b, 14 + 2 * i, s.land[i].species);
        b[34 + i] = s.land[i].level;
        b[44 + i] = s.land[i].style;
        b[54 + i] = s.land[i].weight;
    }
    for (int i = 0; i < 5; ++i) {
        PutU16(b, 64 + 2 * i, s.water[i].species);
        b[74 + i] = s.water[i].level;
        b[79 + i] = s.water[i].style;
        b[84 + i] = s.water[i].weight;
    }
    std::memcpy(b.data() + 89, s.name.data(), s.name.size() < 31 ? s.name.size() : 31);
    return b;
}

Bytes ChipFile(const std::vector<std::pair<int, ChipPlan>>& chips) {
    Bytes b(256 * 26, 0);
    for (int c = 0; c < 256; ++c) {
        b[26 * c] = static_cast<std::uint8_t>(c);
        b[26 * c + 11] = 1;
    }
    for (const auto& [c, plan] : chips) {
        if (c < 0 || c > 255) continue;
        const std::size_t at = 26 * static_cast<std::size_t>(c);
        std::memcpy(&b[at], plan.tiles, 4);
        b[at + 4] = plan.terrain;
        PutU32(b, at + 5, plan.mode);
        b[at + 9] = plan.step_effect;
        b[at + 10] = plan.speed;
        b[at + 11] = plan.frames;
        b[at + 12] = plan.step_sound;
    }
    return b;
}

std::vector<std::pair<int, ChipPlan>> SampleChips() {
    auto still = [](int c, std::uint8_t effect = 0) {
        ChipPlan s;
        s.tiles[0] = static_cast<std::uint8_t>(c);
        s.step_effect = effect;
        return std::pair<int, ChipPlan>{c, s};
    };
    ChipPlan grass;  // a tuft that bends as a walker comes over it
    for (int i = 0; i < 4; ++i) grass.tiles[i] = static_cast<std::uint8_t>(kChipGrass + i);
    grass.terrain = 1, grass.mode = 2, grass.step_effect = 1, grass.speed = 0, grass.frames = 4;
    ChipPlan water;
    for (int i = 0; i < 4; ++i) water.tiles[i] = static_cast<std::uint8_t>(kChipWater + i);
    water.terrain = 3, water.mode = 1, water.step_effect = 4, water.speed = 1, water.frames = 4;
    ChipPlan door;
    for (int i = 0; i < 4; ++i) door.tiles[i] = static_cast<std::uint8_t>(kChipDoor + i);
    door.mode = 4, door.speed = 0, door.frames = 4, door.step_sound = 1;
    ChipPlan current = water;
    current.tiles[0] = kChipCurrent, current.tiles[1] = kChipCurrent, current.terrain = 3;
    current.frames = 2, current.step_effect = 0;
    // One list, made in one piece: pushed one by one, g++ 12 loses track of the vector's growth at -O3
    // and warns of writes past its end.
    return {
        {0, ChipPlan{}},  // nothing
        still(kChipGround),        {kChipGrass, grass},   still(kChipFlowers, 2),   still(kChipSand, 5),
        still(kChipSandDark, 6),   {kChipWater, water},   {kChipDoor, door},        still(kChipGlowStone, 8),
        still(kChipGlowStoneLow, 9), still(kChipIce),     still(kChipRock),         still(kChipLedge),
        still(kChipBridge),        still(kChipTreeTop),   still(kChipWall),         still(kChipRoof),
        still(kChipFloor),         still(kChipPath),      {kChipCurrent, current},
    };
}

Bytes ObsFile() { return Bytes(20480, 0); }

std::string MapFilePath(int map, const char* suffix) {
    char path[64];
    std::snprintf(path, sizeof(path), "dat\\vh_dat3\\map\\data\\%03d\\%03d.%s", map, map, suffix);
    return path;
}

void AddFieldMaps(DataSet& set) {
    AddHouseMap(set);
    AddVillageMap(set);
    AddRoadMap(set);
    AddCaveMap(set);
    AddHillPathMap(set);
    for (int c : {1, 2}) {
        char path[64];
        std::snprintf(path, sizeof(path), "dat\\vh_dat3\\map\\chip\\%03d.chp", c);
        set.Add(path, ChipFile(SampleChips()));
    }
}

}  // namespace mkdata

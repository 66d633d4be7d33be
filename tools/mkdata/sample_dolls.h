// The dolls of the sample data set: species, their styles, skills and pose sheets. Shared by the table
// generator (DollData.dbs, names, heights) and the doll image generator (pose sheets, icons, flags).
#pragma once

#include <cstdint>

namespace mkdata {

struct SampleSpecies {
    std::uint16_t id;
    const char* name;
    const char* alt_name;  // first alternate text of DollNameO.csv
    std::uint8_t element1, element2;
    std::uint8_t growth_curve;
    std::uint8_t base[6];  // style 0; the other styles shift it
    int styles;            // styles 0..styles-1 exist
    std::uint16_t abilities[2];
    std::uint16_t first_skills[4];
    std::uint16_t species_skills[5];
    std::uint16_t level_skills[3];  // style 0 at levels 30, 36, 42; the other styles get a spread of them
    int costumes;                   // pose sheets 0..costumes-1 exist
};

// Elements: 1 無 2 炎 3 水 4 自然 5 大地 6 鋼鉄 7 風 8 雷 9 光 10 闇 11 冥 12 毒 13 闘 14 幻 15 音 16 夢.
// clang-format off
inline constexpr SampleSpecies kSampleSpecies[] = {
    {1, "ミルファ", "森の案内役", 4, 0, 2, {45, 50, 45, 60, 55, 55}, 4, {140, 316}, {1, 7, 0, 0}, {32, 36, 18, 8, 0}, {40, 35, 0}, 2},
    {2, "コハク", "琥珀の守り手", 9, 0, 2, {50, 45, 50, 55, 60, 45}, 2, {145, 299}, {1, 17, 0, 0}, {32, 18, 0, 0, 0}, {40, 0, 0}, 2},
    {3, "ヒノメ", "火の芽", 2, 0, 3, {45, 60, 40, 65, 45, 65}, 4, {138, 213}, {1, 3, 0, 0}, {2, 25, 4, 0, 0}, {33, 16, 0}, 2},
    {4, "アクアリ", "水の精", 3, 0, 2, {55, 45, 55, 60, 60, 40}, 4, {139, 300}, {1, 5, 0, 0}, {32, 35, 6, 0, 0}, {18, 0, 0}, 2},
    {5, "イワツチ", "岩の子", 5, 6, 4, {70, 70, 85, 30, 45, 25}, 3, {141, 297}, {1, 9, 0, 0}, {10, 24, 11, 34, 0}, {33, 0, 0}, 1},
    {6, "カザミ", "風見", 7, 0, 1, {45, 55, 40, 50, 40, 85}, 4, {143, 294}, {2, 13, 0, 0}, {14, 2, 0, 0, 0}, {16, 0, 0}, 1},
    {7, "ライカ", "雷の子", 8, 0, 3, {45, 50, 40, 70, 50, 75}, 4, {144, 214}, {1, 15, 0, 0}, {2, 13, 16, 0, 0}, {37, 0, 0}, 1},
    {8, "カゲロウ", "陽炎", 10, 11, 3, {50, 65, 45, 55, 50, 65}, 4, {200, 284}, {19, 0, 0, 0}, {20, 32, 38, 0, 0}, {39, 0, 0}, 1},
    {9, "ドクダミ", "十薬", 12, 4, 2, {60, 50, 60, 55, 65, 35}, 3, {193, 211}, {22, 7, 0, 0}, {23, 36, 8, 0, 0}, {0, 0, 0}, 1},
    {10, "ケンゲキ", "拳の子", 13, 0, 4, {60, 80, 55, 30, 45, 60}, 4, {202, 234}, {24, 0, 0, 0}, {25, 2, 11, 0, 0}, {33, 37, 0}, 1},
    {11, "マボロシ", "幻", 14, 0, 3, {45, 40, 45, 75, 65, 60}, 4, {150, 268}, {26, 0, 0, 0}, {30, 21, 0, 0, 0}, {31, 0, 0}, 1},
    {12, "ヒビキ", "響き", 15, 0, 2, {55, 45, 50, 65, 55, 55}, 4, {151, 199}, {28, 0, 0, 0}, {29, 32, 0, 0, 0}, {40, 0, 0}, 1},
    {13, "ユメミ", "夢見", 16, 9, 4, {50, 35, 50, 70, 75, 50}, 3, {316, 117}, {30, 0, 0, 0}, {31, 18, 0, 0, 0}, {40, 0, 0}, 1},
    {14, "クロガネ", "鉄の子", 6, 0, 4, {60, 75, 90, 30, 55, 20}, 3, {142, 297}, {11, 0, 0, 0}, {12, 33, 9, 0, 0}, {34, 0, 0}, 1},
    {15, "ミタマ", "御魂", 11, 10, 3, {55, 55, 50, 70, 60, 50}, 4, {147, 208}, {21, 0, 0, 0}, {39, 20, 0, 0, 0}, {38, 0, 0}, 1},
    {56, "ソラネコ", "空猫", 7, 1, 1, {50, 55, 45, 45, 45, 80}, 2, {294, 228}, {2, 13, 0, 0}, {14, 0, 0, 0, 0}, {16, 0, 0}, 1},
    {57, "ツキノワ", "月輪", 10, 0, 3, {65, 70, 55, 40, 50, 50}, 2, {200, 228}, {1, 19, 0, 0}, {38, 0, 0, 0, 0}, {0, 0, 0}, 1},
    {62, "ホムラギ", "焔木", 2, 4, 3, {60, 65, 55, 60, 55, 45}, 2, {311, 311}, {3, 7, 0, 0}, {4, 36, 0, 0, 0}, {16, 0, 0}, 1},
    {94, "シズク", "雫", 3, 16, 2, {50, 40, 50, 65, 70, 55}, 4, {139, 299}, {5, 0, 0, 0}, {35, 6, 30, 0, 0}, {31, 0, 0}, 1},
    {300, "ホムラギ", "焔木・覚醒", 2, 4, 3, {60, 95, 60, 95, 60, 75}, 2, {311, 311}, {3, 0, 0, 0}, {4, 0, 0, 0, 0}, {0, 0, 0}, 2},
};
// clang-format on

// The heavy earth and steel dolls and the awakened form are drawn larger in their cells.
inline bool StandsLarge(int species) { return species == 5 || species == 14 || species == 300; }

// The rows of its cell the doll drawn on a pose sheet spans, over all 16 cells: the top of its head
// (or ribbons) and the bottom of its feet.
struct DollRows {
    int upper, lower;
};
DollRows PoseSheetRows(int species, int costume);

}  // namespace mkdata

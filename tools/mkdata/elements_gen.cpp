// Sample data: the element compatibility table Compatibility.csv, read by the battle's element rules.
// An original 17 x 17 table of our own: 2 normal, 4 strong, 1 weak, 0 no effect.
#include <cstdio>
#include <string>

#include "tools/mkdata/dataset.h"

namespace mkdata {
namespace {

// Row = attacking element, column = defending element, in the order of the element ids: 0 none,
// 1 無, 2 炎, 3 水, 4 自然, 5 大地, 6 鋼鉄, 7 風, 8 雷, 9 光, 10 闇, 11 冥, 12 毒, 13 闘, 14 幻, 15 音, 16 夢.
// Column 16 (夢) is the column an immunity-breaking ability reads instead of a 0.
// clang-format off
constexpr int kCompatibility[17][17] = {
    // 0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16
    {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},  // NULL
    {2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 0, 2, 2, 2, 2, 2},  // 無
    {2, 2, 1, 1, 4, 2, 4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},  // 炎
    {2, 2, 4, 1, 1, 4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},  // 水
    {2, 2, 1, 4, 1, 4, 1, 1, 2, 2, 2, 2, 1, 2, 2, 2, 2},  // 自然
    {2, 2, 4, 2, 1, 2, 4, 0, 4, 2, 2, 2, 4, 2, 2, 2, 2},  // 大地
    {2, 2, 1, 1, 2, 2, 1, 2, 1, 2, 2, 2, 2, 2, 4, 2, 2},  // 鋼鉄
    {2, 2, 2, 2, 4, 2, 1, 2, 1, 2, 2, 2, 2, 4, 2, 2, 2},  // 風
    {2, 2, 2, 4, 1, 0, 2, 4, 1, 2, 2, 2, 2, 2, 2, 2, 2},  // 雷
    {2, 2, 2, 2, 2, 2, 1, 2, 2, 1, 4, 4, 2, 2, 2, 2, 2},  // 光
    {2, 2, 2, 2, 2, 2, 2, 2, 2, 4, 1, 2, 2, 1, 4, 2, 2},  // 闇
    {2, 0, 2, 2, 2, 2, 2, 2, 2, 1, 2, 4, 2, 2, 4, 2, 2},  // 冥
    {2, 2, 2, 2, 4, 1, 0, 2, 2, 2, 2, 1, 1, 2, 2, 2, 2},  // 毒
    {2, 4, 2, 2, 2, 2, 4, 1, 2, 2, 4, 0, 1, 2, 1, 2, 2},  // 闘
    {2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 0, 2, 4, 4, 1, 2, 2},  // 幻
    {2, 2, 2, 2, 2, 2, 1, 4, 2, 2, 2, 2, 2, 2, 4, 1, 2},  // 音
    {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 4},  // 夢
};
// clang-format on
constexpr const char* kRowLabels[17] = {"NULL", "無", "炎", "水", "自然", "大地", "鋼鉄", "風", "雷",
                                        "光",   "闇", "冥", "毒", "闘",   "幻",   "音",   "夢"};

}  // namespace

std::string CompatibilityCsv() {
    std::string text = "攻撃属性,NULL,無,炎,水,自然,大地,鋼鉄,風,雷,光,闇,冥,毒,闘,幻,音,夢\r\n";
    for (int row = 0; row < 17; ++row) {
        text += kRowLabels[row];
        for (int col = 0; col < 17; ++col) {
            // Appended in two steps: "," + a string is read by g++ 12 at -O3 as an overlapping copy.
            text += ',';
            text += std::to_string(kCompatibility[row][col]);
        }
        text += "\r\n";
    }
    return text;
}

void AddElementTable(DataSet& set) {
    set.AddText("dat\\vh_dat3\\doll\\elements\\Compatibility.csv", CompatibilityCsv());
}

}  // namespace mkdata

// Sample skills under the ids whose graphic effects the battle shows off: the spotlight, the fire
// javelin, the falling rock, the earth pillars, the giant steel ball, the steel dash, the downburst, the
// tornado, the lightning columns and the turning emblem get names and numbers of their own, so that a
// battle using them reads like the game's.
#include <iterator>

#include "tools/mkdata/rule_skills_gen.h"

namespace mkdata {
namespace {

// clang-format off
constexpr std::uint16_t kShowcaseIds[] = {43, 106, 251, 252, 304, 318, 359, 366, 405, 406};
// Rule 7 raises the user's focused attack by one stage; rule 0 is damage only.
constexpr RuleSkill kShowcaseSkills[] = {
    {7, "晴れ舞台", "光を 一身に 浴びて\\n集弾を 上げる。", 1, 0, 0, 20, 2, 0, 0},
    {0, "炎槍投げ", "燃えさかる 槍を\\n投げつける。", 2, 80, 100, 15, 0, 0, 1},
    {0, "天墜岩", "天から 大岩を\\n落とす。", 5, 100, 100, 5, 1, 0, 1},
    {0, "地柱突き", "地面から 柱を 突き上げ\\n相手を 宙に 放る。", 5, 80, 100, 10, 0, 0, 1},
    {0, "鋼玉落とし", "巨大な 鋼の 玉を\\n落とす。", 6, 100, 100, 5, 0, 0, 1},
    {0, "鋼迅駆け", "鋼の 身で 一気に\\n駆け抜ける。", 6, 70, 100, 15, 0, 0, 1},
    {0, "吹き下ろし", "空から 激しい 風を\\n叩きつける。", 7, 85, 90, 10, 1, 0, 1},
    {0, "竜巻さらい", "竜巻で 相手を\\n空高く 巻き上げる。", 7, 70, 95, 15, 0, 0, 1},
    {0, "雷柱陣", "幾筋もの 雷の 柱で\\n相手を 打つ。", 8, 90, 85, 10, 1, 0, 1},
    {0, "雷紋の裁き", "回る 雷紋から\\n裁きの 雷を 落とす。", 8, 110, 80, 5, 1, 0, 1},
};
// clang-format on
static_assert(sizeof(kShowcaseIds) / sizeof(kShowcaseIds[0]) == sizeof(kShowcaseSkills) / sizeof(kShowcaseSkills[0]));

// The illusion skills with the heaviest pictures: five element circles, the doppelganger and the drop.
// clang-format off
constexpr std::uint16_t kShowcaseIds50b[] = {717, 728, 736};
constexpr RuleSkill kShowcaseSkills50b[] = {
    {0, "五行陣", "五つの 魔法陣から\\n光線を 放つ。", 14, 90, 100, 10, 1, 0, 1},
    {0, "影写し", "もう一人の 自分が\\n相手を 惑わす。", 14, 90, 100, 15, 1, 0, 1},
    {0, "眠り雫", "落ちる 雫が\\n相手を 眠りに 誘う。", 14, 90, 100, 10, 1, 0, 1},
};
// clang-format on
static_assert(sizeof(kShowcaseIds50b) / sizeof(kShowcaseIds50b[0]) == sizeof(kShowcaseSkills50b) / sizeof(kShowcaseSkills50b[0]));

}  // namespace

void AddEffectShowcaseSkills(DataSet& set) {
    StoreSkillsAt(set, kShowcaseSkills, kShowcaseIds, static_cast<int>(std::size(kShowcaseIds)));
    StoreSkillsAt(set, kShowcaseSkills50b, kShowcaseIds50b, static_cast<int>(std::size(kShowcaseIds50b)));
}

}  // namespace mkdata

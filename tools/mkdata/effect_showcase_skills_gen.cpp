// Sample skills under the ids whose graphic effects the battle shows off (the spotlight, the fire
// javelin, the falling rock, the earth pillars, the steel ball and dash, the winds, the lightning, the
// emblem, then one group per element below) get names and numbers of their own, so that a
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

// The circling flames, the great wave, the ice shards and the black tortoise: damage only, sure to hit
// (a miss plays no effect).
// clang-format off
constexpr std::uint16_t kShowcaseIdsFireWater[] = {119, 151, 163, 174};
constexpr RuleSkill kShowcaseSkillsFireWater[] = {
    {0, "炎輪巡り", "炎の 輪が 相手を\\n巡って 焼きつくす。", 2, 80, 100, 15, 0, 0, 1},
    {0, "大津波", "押し寄せる 大波で\\n相手を 呑み込む。", 3, 110, 100, 5, 0, 0, 1},
    {0, "氷晶散華", "無数の 氷の 欠片を\\n降りそそがせる。", 3, 90, 100, 10, 0, 0, 1},
    {0, "玄武招来", "水の 守護獣を 呼び\\nその 力で 打ちすえる。", 3, 120, 100, 5, 0, 0, 1},
};
// clang-format on
static_assert(sizeof(kShowcaseIdsFireWater) / sizeof(kShowcaseIdsFireWater[0]) ==
              sizeof(kShowcaseSkillsFireWater) / sizeof(kShowcaseSkillsFireWater[0]));
// The vine toss.
constexpr std::uint16_t kShowcaseIdsNature[] = {201};
constexpr RuleSkill kShowcaseSkillsNature[] = {
    {0, "蔦投げ", "足元から 蔦を 伸ばし\\n相手を 宙へ 放り上げる。", 4, 75, 100, 15, 0, 0, 1},
};
static_assert(std::size(kShowcaseIdsNature) == std::size(kShowcaseSkillsNature));
// The great light beam, the rainbow, the dusk, the spotlight in the dark and the swallowing shadow.
// clang-format off
constexpr std::uint16_t kShowcaseIdsLightDark[] = {451, 463, 501, 510, 525};
constexpr RuleSkill kShowcaseSkillsLightDark[] = {
    {0, "光条砲", "集めた 光を 一筋の\\n大きな 光線にして 放つ。", 9, 120, 100, 5, 0, 0, 1},
    {0, "七色の欠片", "虹の 欠片を 降らせて\\n相手を 包む。", 9, 70, 100, 15, 1, 0, 1},
    {0, "宵闇の雨", "宵闇から 光の 筋と\\n玉を 降らせる。", 10, 90, 100, 10, 1, 0, 1},
    {0, "闇照らし", "闇の 中で 相手だけを\\n照らして 撃つ。", 10, 75, 100, 15, 0, 0, 1},
    {0, "呑み影", "影が 広がって\\n相手を 呑み込む。", 10, 100, 100, 5, 1, 0, 1},
};
// clang-format on
static_assert(sizeof(kShowcaseIdsLightDark) / sizeof(kShowcaseIdsLightDark[0]) ==
              sizeof(kShowcaseSkillsLightDark) / sizeof(kShowcaseSkillsLightDark[0]));
// The giant fist that throws its target and the chain of punches with after-images.
constexpr std::uint16_t kShowcaseIdsFighting[] = {659, 674};
// clang-format off
constexpr RuleSkill kShowcaseSkillsFighting[] = {
    {0, "昇天拳", "地から 巨大な 拳を 突き上げ\\n相手を 宙に 放る。", 13, 100, 100, 5, 0, 0, 1},
    {0, "残影連拳", "残像を 引く 拳を\\n次々に 打ちこむ。", 13, 80, 100, 10, 0, 0, 1},
};
// clang-format on
static_assert(std::size(kShowcaseIdsFighting) == std::size(kShowcaseSkillsFighting));
// The poison drop with its wave of columns, the cursed image over the darkened screen and the dash
// through the shrinking rings.
// clang-format off
constexpr std::uint16_t kShowcaseIdsPoisonNetherFighting[] = {551, 614, 653};
constexpr RuleSkill kShowcaseSkillsPoisonNetherFighting[] = {
    {0, "毒雫の波", "毒の 雫を 落として\\n柱の 波を 起こす。", 12, 80, 100, 10, 1, 0, 1},
    {0, "呪影の帳", "暗い 帳の 中に\\n呪いの 像を 浮かべる。", 11, 70, 100, 10, 1, 0, 1},
    {0, "闘輪疾走", "輪を くぐって 駆け\\n衝撃波を 放つ。", 13, 75, 100, 15, 0, 0, 1},
};
// clang-format on
static_assert(sizeof(kShowcaseIdsPoisonNetherFighting) / sizeof(kShowcaseIdsPoisonNetherFighting[0]) ==
              sizeof(kShowcaseSkillsPoisonNetherFighting) / sizeof(kShowcaseSkillsPoisonNetherFighting[0]));
// The ring of notes over the target and the angry cry under the red tint: sound skills (element 15).
// clang-format off
constexpr std::uint16_t kShowcaseIdsSound[] = {755, 773};
constexpr RuleSkill kShowcaseSkillsSound[] = {
    {0, "響環の調べ", "音符の 輪が 相手を\\n包み込み 打ちすえる。", 15, 90, 100, 10, 1, 0, 1},
    {0, "怒号の響き", "怒りを 込めた 叫びで\\n相手を 震わせる。", 15, 70, 100, 15, 0, 0, 1},
};
// clang-format on
static_assert(sizeof(kShowcaseIdsSound) / sizeof(kShowcaseIdsSound[0]) == sizeof(kShowcaseSkillsSound) / sizeof(kShowcaseSkillsSound[0]));
// The illusion skills with the heaviest pictures: five element circles, the doppelganger and the drop.
// clang-format off
constexpr std::uint16_t kShowcaseIdsIllusion[] = {717, 728, 736};
constexpr RuleSkill kShowcaseSkillsIllusion[] = {
    {0, "五行陣", "五つの 魔法陣から\\n光線を 放つ。", 14, 90, 100, 10, 1, 0, 1},
    {0, "影写し", "もう一人の 自分が\\n相手を 惑わす。", 14, 90, 100, 15, 1, 0, 1},
    {0, "眠り雫", "落ちる 雫が\\n相手を 眠りに 誘う。", 14, 90, 100, 10, 1, 0, 1},
};
// clang-format on
static_assert(sizeof(kShowcaseIdsIllusion) / sizeof(kShowcaseIdsIllusion[0]) == sizeof(kShowcaseSkillsIllusion) / sizeof(kShowcaseSkillsIllusion[0]));

}  // namespace

void AddEffectShowcaseSkills(DataSet& set) {
    StoreSkillsAt(set, kShowcaseSkills, kShowcaseIds, static_cast<int>(std::size(kShowcaseIds)));
    StoreSkillsAt(set, kShowcaseSkillsFireWater, kShowcaseIdsFireWater, static_cast<int>(std::size(kShowcaseIdsFireWater)));
    StoreSkillsAt(set, kShowcaseSkillsNature, kShowcaseIdsNature, static_cast<int>(std::size(kShowcaseIdsNature)));
    StoreSkillsAt(set, kShowcaseSkillsLightDark, kShowcaseIdsLightDark, static_cast<int>(std::size(kShowcaseIdsLightDark)));
    StoreSkillsAt(set, kShowcaseSkillsFighting, kShowcaseIdsFighting, static_cast<int>(std::size(kShowcaseIdsFighting)));
    StoreSkillsAt(set, kShowcaseSkillsPoisonNetherFighting, kShowcaseIdsPoisonNetherFighting, static_cast<int>(std::size(kShowcaseIdsPoisonNetherFighting)));
    StoreSkillsAt(set, kShowcaseSkillsSound, kShowcaseIdsSound, static_cast<int>(std::size(kShowcaseIdsSound)));
    StoreSkillsAt(set, kShowcaseSkillsIllusion, kShowcaseIdsIllusion, static_cast<int>(std::size(kShowcaseIdsIllusion)));
}

}  // namespace mkdata

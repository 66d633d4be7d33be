// Sample skills of the rules that leave something behind on the field: weather and terrain setters,
// guards and protections, lingering marks and traps, and HP effects, one skill per rule at skill
// 790 + rule; the weather and drain accessories and the abilities those rules test get names of their
// own, and a few sample species learn the skills.
#include <iterator>

#include "tools/mkdata/rule_skills_gen.h"

namespace mkdata {
namespace {

// clang-format off
constexpr RuleSkill kFieldRuleSkills[] = {
    // Weather and terrain.
    {152, "凪招き", "風を 鎮めて\\n五ターンの 間 凪に する。", 7, 0, 0, 5, 2, 0, 0},
    {153, "極光招き", "空に 光の 帯を 広げて\\n五ターンの 間 極光に する。", 9, 0, 0, 5, 2, 0, 0},
    {154, "濃霧招き", "辺りに 霧を 立ちこめさせ\\n五ターンの 間 濃霧に する。", 3, 0, 0, 5, 2, 0, 0},
    {155, "黄砂招き", "砂を 巻き上げて\\n五ターンの 間 黄砂に する。", 5, 0, 0, 5, 2, 0, 0},
    {156, "青龍の陣", "地に 青い 紋を 描き\\n五ターンの 間 青龍の 地相に する。", 3, 0, 0, 10, 2, 0, 0},
    {157, "朱雀の陣", "地に 赤い 紋を 描き\\n五ターンの 間 朱雀の 地相に する。", 2, 0, 0, 10, 2, 0, 0},
    {158, "白虎の陣", "地に 白い 紋を 描き\\n五ターンの 間 白虎の 地相に する。", 6, 0, 0, 10, 2, 0, 0},
    {159, "玄武の陣", "地に 黒い 紋を 描き\\n五ターンの 間 玄武の 地相に する。", 5, 0, 0, 10, 2, 0, 0},
    {163, "空払い", "空を 打ち払う。 気象が あると\\n威力が 上がり 気象を 消す。", 1, 50, 100, 10, 1, 0, 1},
    {164, "地払い", "地面を 打ち払う。 地相が あると\\n威力が 上がり 地相を 消す。", 5, 50, 100, 10, 1, 0, 1},
    // Guards and protections.
    {142, "結界割り", "手刀で 打ち 相手の 場の\\n守りの 結界を 割る。", 13, 75, 100, 15, 0, 0, 1},
    {162, "水鏡の衣", "澄んだ 水を まとい\\n能力を 下げられなくなる。", 3, 0, 0, 30, 2, 0, 0},
    {167, "守りの結界", "その ターンの 攻撃を 防ぐ。\\n続けて 使うと 失敗しやすい。", 1, 0, 0, 10, 2, 0, 0},
    {168, "茨の結界", "攻撃を 防ぎ 強く 打ってきた\\n相手を 茨で 傷つける。", 4, 0, 0, 10, 2, 0, 0},
    {175, "追い風招き", "四ターンの 間 味方の\\n人形を 素早くする。", 7, 0, 0, 15, 2, 0, 0},
    {176, "七色の橋", "五ターンの 間 味方の 場に\\n状態異常を 寄せつけない。", 9, 0, 0, 15, 2, 0, 0},
    {179, "踏ん張り", "その ターンは どんな 攻撃でも\\n体力が 1 残る。", 1, 0, 0, 10, 2, 0, 0},
    {180, "蜃気楼", "先に 動くと 相手の\\n変化スキルを 跳ね返す。", 14, 0, 0, 15, 2, 0, 0},
    {181, "道連れの声", "倒されると 倒した 相手も\\n一緒に 倒れる。", 11, 0, 0, 5, 2, 0, 0},
    // Lingering marks, traps and doom.
    {149, "締めつけ", "巻きついて 数ターンの 間\\n締めつけ 逃がさない。", 1, 15, 90, 20, 0, 0, 1},
    {171, "旋回脱出", "体を 回して 縛りや 種や\\n罠を 吹き飛ばす。", 1, 20, 100, 40, 0, 0, 1},
    {178, "命の泉", "足元に 泉を 湧かせ 毎ターン\\n体力を 回復する。 交代できない。", 3, 0, 0, 20, 2, 0, 0},
    {182, "吸い取り種", "種を 植えつけて 毎ターン\\n体力を 吸い取る。", 4, 0, 90, 10, 2, 0, 3},
    {183, "通せんぼ", "立ちはだかって\\n相手を 交代させない。", 1, 0, 0, 5, 2, 0, 3},
    {187, "癒しの地脈", "二ターン後に 足元から\\n体力が 回復する。", 4, 0, 0, 10, 2, 0, 0},
    {189, "白百合の舞", "舞って 倒れる 代わりに\\n次の 人形を 全快させる。", 9, 0, 0, 10, 2, 0, 0},
    {198, "破滅の歌", "聞いた 人形は 三ターン後に\\nお互い 倒れる。", 15, 0, 0, 5, 2, 0, 3},
    {206, "死神招き", "体力の 半分と 引き換えに\\n相手に 死神を 憑かせる。", 11, 0, 0, 10, 2, 0, 3},
    {214, "隠し罠", "相手の 場に 見えない 罠を\\n張り巡らせる。", 5, 0, 0, 20, 2, 0, 0},
    {215, "縛り罠", "相手の 場に 出てきた 人形を\\n縛る 罠を 仕掛ける。", 4, 0, 0, 20, 2, 0, 0},
    {216, "毒罠", "相手の 場に 毒の 罠を 撒く。\\n二回まで 重ねられる。", 12, 0, 0, 20, 2, 0, 0},
    {217, "地雷罠", "相手の 場に 地雷を 埋める。\\n三回まで 重ねられる。", 5, 0, 0, 20, 2, 0, 0},
    {222, "胡蝶の舞", "蝶を 舞わせて 毎ターン\\n体力を 少し 回復する。", 9, 0, 0, 10, 2, 0, 0},
    // HP effects.
    {141, "吸い取り打ち", "打ちかかって 与えた\\nダメージの 半分を 吸い取る。", 4, 75, 100, 10, 0, 0, 1},
    {177, "一休み", "停止して 休む 代わりに\\n体力と 状態異常を 全快する。", 14, 0, 0, 10, 2, 0, 0},
    {184, "羽休め", "地に 降りて 体力を 半分\\n回復する。 その ターンは 風属性を 失う。", 7, 0, 0, 10, 2, 0, 0},
    {191, "痛み分け", "お互いの 体力を\\n分け合って 同じに する。", 1, 0, 0, 20, 2, 0, 3},
};

// Accessories the weather and drain rules read.
constexpr struct {
    int id;
    const char* name;
    const char* description;
} kFieldAccessories[] = {
    {274, "吸精の牙", "体力を 吸い取る スキルの\\n回復量が 増える。"},
    {303, "天候の羅針", "持ち主が 呼んだ 気象が\\n長く 続く。"},
    {304, "凪の羽根", "持ち主が 呼んだ 凪が\\n長く 続く。"},
    {305, "極光の欠片", "持ち主が 呼んだ 極光が\\n長く 続く。"},
    {306, "霧の小瓶", "持ち主が 呼んだ 濃霧が\\n長く 続く。"},
    {307, "砂時計の砂", "持ち主が 呼んだ 黄砂が\\n長く 続く。"},
};

// The abilities these rules test (other generators name some of them first).
constexpr struct {
    int id;
    const char* name;
    const char* description;
} kFieldRuleAbilities[] = {
    {182, "眠らず", "休む スキルを 使えない。"},
    {245, "無頓着", "自分の 装飾品の 効果が 出ない。"},
    {287, "すり抜け", "相手の 身代わりを すり抜ける。"},
    {296, "湿り気", "場の 誰も 自分から 倒れる スキルを 使えない。"},
    {303, "吸われ知らず", "体力を 吸い取られない。"},
    {318, "天候の主", "呼んだ 気象が 終わらない。"},
    {319, "地相の主", "呼んだ 地相が 長く 続く。"},
};
// clang-format on

constexpr int kAccessoryPrice = 3000;
constexpr int kSecondAccessoryGenre = 3;  // ids 257-383

}  // namespace

void AddFieldRuleSkills(DataSet& set) {
    StoreRuleSkills(set, kFieldRuleSkills, static_cast<int>(std::size(kFieldRuleSkills)));
    for (const auto& item : kFieldAccessories)
        NameItem(set, item.id, item.name, kAccessoryPrice, kSecondAccessoryGenre, item.description);
    for (const auto& a : kFieldRuleAbilities) NameAbility(set, a.id, a.name, a.description);
    TeachAtLevel86(set, 56, kRuleSkillBase + 152);  // ソラネコ: calls the calm
    TeachAtLevel86(set, 94, kRuleSkillBase + 162);  // シズク: the water veil
    TeachAtLevel86(set, 1, kRuleSkillBase + 182);   // ミルファ: the drain seed
    TeachAtLevel86(set, 15, kRuleSkillBase + 206);  // ミタマ: calls the reaper
}

}  // namespace mkdata

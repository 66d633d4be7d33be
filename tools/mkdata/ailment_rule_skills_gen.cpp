// Sample skills of the ailment rules: ailments after a hit, ailment skills, and the ailment, flinch
// and off-balance effects, one skill per rule at skill 790 + rule; the abilities those rules test get
// names, and a few sample species learn the skills.
#include "tools/mkdata/rule_skills_gen.h"

namespace mkdata {
namespace {

// clang-format off
// Damaging skills that may leave an ailment after the hit (two with recoil).
constexpr RuleSkill kAilmentAfterHitSkills[] = {
    {1, "毒牙噛み", "毒の 牙で 噛みつく。\\n毒を 与えることがある。", 12, 60, 100, 20, 0, 30, 1},
    {2, "焦熱掌", "焼けた 掌で 打つ。\\nやけどを 負わせることがある。", 2, 65, 100, 20, 0, 10, 1},
    {3, "墨流し", "墨を 浴びせて 攻撃する。\\n目を くらませることがある。", 10, 55, 100, 20, 1, 20, 1},
    {4, "鬼面打ち", "鬼の 面で 打ちすえる。\\n怯えさせることがある。", 10, 60, 100, 20, 0, 20, 1},
    {5, "雷鳴拳", "雷を まとった 拳で 殴る。\\nまひさせることがある。", 8, 70, 100, 15, 0, 10, 1},
    {6, "氷縛撃", "凍てつく 一撃を 放つ。\\n動きを 止めることがある。", 3, 70, 90, 15, 1, 10, 1},
    {17, "惑わし鈴", "鈴の 音で 打つ。\\n混乱させることがある。", 15, 60, 100, 20, 1, 20, 1},
    {93, "毒爪裂き", "毒の 爪で 裂く。\\n急所に 当たりやすい。", 12, 70, 100, 20, 0, 10, 1},
    {94, "衰え風", "体を 弱らせる 風を 吹きつける。\\n衰弱させることがある。", 7, 55, 100, 20, 1, 20, 1},
    {95, "猛毒霧弾", "濃い 毒の 弾を 撃つ。\\n猛毒を 与えることがある。", 12, 75, 90, 15, 1, 20, 1},
    {96, "三色光", "三つの 色の 光を 放つ。\\n何かの 状態異常を 与えることがある。", 9, 75, 100, 10, 1, 20, 1},
    {98, "落雷突進", "雷と なって 突っ込む。\\n反動を 受ける。まひさせることがある。", 8, 110, 100, 10, 0, 30, 1},
    {99, "業火突進", "炎を まとって 突っ込む。\\n反動を 受ける。やけどを 負わせることがある。", 2, 110, 100, 10, 0, 10, 1},
    {100, "火炎斬り", "燃える 刃で 斬る。\\n急所に 当たりやすい。", 2, 70, 100, 20, 0, 10, 1},
};

// Status skills whose whole purpose is one ailment on the foe.
constexpr RuleSkill kAilmentSkillSkills[] = {
    {20, "毒の息吹", "毒の 息を 吹きかけて\\n毒状態にする。", 12, 0, 90, 30, 2, 0, 3},
    {21, "熱の抱擁", "熱い 腕で 抱きしめて\\nやけどを 負わせる。", 2, 0, 85, 15, 2, 0, 3},
    {22, "闇の目隠し", "闇で 目を 覆って\\n暗闇状態にする。", 10, 0, 90, 20, 2, 0, 3},
    {23, "恐ろし顔", "恐ろしい 顔で 睨んで\\n怯えさせる。", 10, 0, 90, 20, 2, 0, 3},
    {24, "痺れ粉", "痺れる 粉を 撒いて\\nまひさせる。", 4, 0, 75, 30, 2, 0, 3},
    {25, "石化の瞳", "見つめた 相手の\\n動きを 止める。", 5, 0, 60, 15, 2, 0, 3},
    {26, "揺らぎ歌", "揺らぐ 歌で\\n混乱させる。", 15, 0, 75, 20, 2, 0, 3},
    {27, "猛毒の針", "深く 毒を 刺して\\n猛毒状態にする。", 12, 0, 85, 10, 2, 0, 3},
    {28, "灼熱の烙印", "灼けた 印を 押して\\n大やけどを 負わせる。", 2, 0, 75, 10, 2, 0, 3},
};

// Ailments, flinches and off-balance marks of ids 101-226.
constexpr RuleSkill kAilmentFlinchSkills[] = {
    {101, "萎えの呪", "力を 萎えさせる 呪いで\\n衰弱させる。", 11, 0, 90, 15, 2, 0, 3},
    {102, "煤煙の炎", "煤けた 炎で\\nやけどと 暗闇を 与える。", 2, 0, 75, 10, 2, 0, 3},
    {103, "悪夢語り", "悪夢を 語って\\n怯えさせ 混乱させる。", 16, 0, 80, 10, 2, 0, 3},
    {104, "狂雷", "狂った 雷を 浴びせて\\nまひさせ 混乱させる。", 8, 0, 75, 10, 2, 0, 3},
    {105, "鉄槌落とし", "重い 一撃を 落とす。\\n怯ませることがある。", 6, 80, 90, 15, 0, 30, 1},
    {106, "猫騙し手", "出てすぐに 手を 打つ。\\n必ず 怯ませる。", 1, 40, 100, 10, 0, 100, 1},
    {108, "恐慌突進", "我を 忘れて 突っ込む。\\n反動を 受ける。怯えさせることがある。", 13, 100, 100, 10, 0, 20, 1},
    {127, "捨て身蹴り", "全力で 蹴りかかる。\\n自分の 体勢が 崩れる。", 13, 100, 95, 10, 0, 0, 1},
    {128, "足払い", "足を 払って 攻撃する。\\n体勢を 崩すことがある。", 13, 60, 100, 20, 0, 30, 1},
    {147, "素手の毒手", "何も 持たない ときだけ\\n毒の 手で 打てる。", 12, 70, 100, 15, 0, 50, 1},
    {165, "晴らし風", "気象を 吹き払って 打つ。\\n混乱させることがある。", 7, 65, 100, 15, 1, 20, 1},
    {188, "子守の灯", "眠気を 誘う 灯で\\n次のターンに 停止させる。", 16, 0, 100, 10, 2, 0, 3},
    {203, "厄移し", "自分の 状態異常を\\n相手に 移す。", 11, 0, 100, 10, 2, 0, 3},
    {221, "崩しの構え", "相手の 体勢を\\n崩す。", 13, 0, 100, 20, 2, 0, 3},
    {223, "一喝", "大声で 一喝して 攻撃する。\\n必ず 怯ませる。", 15, 40, 100, 15, 1, 0, 1},
};

// The abilities these rules test.
constexpr struct {
    int id;
    const char* name;
    const char* description;
} kRuleAbilities[] = {
    {180, "毒除け", "毒状態に ならない。"},
    {181, "火除け", "やけど状態に ならない。"},
    {182, "不眠", "停止状態に ならない。"},
    {184, "柔らか体", "まひ状態に ならない。"},
    {185, "平常心", "混乱しない。"},
    {236, "受け身上手", "反動の ダメージを 受けない。"},
    {287, "すり抜け", "相手の 身代わりを すり抜ける。"},
    {293, "押し通し", "相手の 特性に 邪魔されない。"},
    {297, "頑丈な殻", "反動や 装飾品の ダメージを 受けない。"},
    {305, "泰然自若", "相手の スキルの 追加効果を 受けない。"},
};
// clang-format on

template <int N>
void Store(DataSet& set, const RuleSkill (&rows)[N]) {
    StoreRuleSkills(set, rows, N);
}

}  // namespace

void AddAilmentRuleSkills(DataSet& set) {
    Store(set, kAilmentAfterHitSkills);
    Store(set, kAilmentSkillSkills);
    Store(set, kAilmentFlinchSkills);
    for (const auto& a : kRuleAbilities) NameAbility(set, a.id, a.name, a.description);
    TeachAtLevel86(set, 7, kRuleSkillBase + 98);    // ライカ: the thunder charge
    TeachAtLevel86(set, 9, kRuleSkillBase + 20);    // ドクダミ: the poison breath
    TeachAtLevel86(set, 3, kRuleSkillBase + 99);    // ヒノメ: the fire charge
    TeachAtLevel86(set, 10, kRuleSkillBase + 128);  // ケンゲキ: the leg sweep
}

}  // namespace mkdata

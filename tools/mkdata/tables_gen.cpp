// Sample data: the fixed tables (SkillData.sbs, DollData.dbs), the text tables (items, skill, doll,
// ability, map and location names, doll heights) and the map objects' start activity. A small
// original game: names of our own, Shift-JIS CSV with CR LF line ends, binary tables at their sizes.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/data_tables.h"
#include "tools/mkdata/dataset.h"
#include "tools/mkdata/sample_dolls.h"

namespace mkdata {
namespace {

struct SampleSkill {
    std::uint16_t id;
    const char* name;
    const char* description;  // "\\n" is the message window's line break
    std::uint8_t element, power, accuracy, sp;
    std::int8_t priority;
    std::uint8_t category;  // 0 focused, 1 spread, 2 status
    std::uint16_t effect;   // rule effect id
    std::uint8_t chance, aim;
};

// Rule effects used: 0 damage only; 1-5 an ailment after the hit (毒, 火傷, 暗闇, 恐怖, 麻痺); 7, 8, 11 own
// focused attack, focused defence or speed +1; 12 the foe's focused attack -1; 17 confusion after the
// hit; 20, 22, 24, 25, 26 poison, darkness, paralysis, stop or confusion; 40 own focused defence +2;
// 54 heal half the maximum HP; 1023 the recoil of the skill used when none is usable.
// clang-format off
constexpr SampleSkill kSkills[] = {
    {1, "小突き", "相手を 軽く 小突く。", 1, 40, 100, 35, 0, 0, 0, 0, 1},
    {2, "早駆け", "誰よりも 先に 駆け寄って\\n攻撃する。", 1, 40, 100, 30, 1, 0, 0, 0, 1},
    {3, "燈火弾", "小さな 火の玉を 放つ。\\nやけどを 負わせることがある。", 2, 50, 100, 25, 0, 1, 2, 10, 1},
    {4, "紅蓮車", "炎を まとって 転がり込む。\\nやけどを 負わせることがある。", 2, 80, 90, 15, 0, 0, 2, 20, 1},
    {5, "潮礫", "潮の 礫を 撃ち出す。", 3, 50, 100, 25, 0, 1, 0, 0, 1},
    {6, "渦潮槍", "渦巻く 水の 槍で 貫く。", 3, 85, 85, 10, 0, 0, 0, 0, 1},
    {7, "若葉刃", "鋭い 若葉で 切りつける。", 4, 45, 100, 25, 0, 0, 0, 0, 1},
    {8, "樹液縛り", "粘る 樹液で 相手を\\nしびれさせる。", 4, 0, 90, 15, 0, 2, 24, 0, 3},
    {9, "地鳴り打ち", "大地を 鳴らして 打ちすえる。", 5, 60, 95, 20, 0, 0, 0, 0, 1},
    {10, "砂塵壁", "砂の 壁を 築いて\\n集防を 上げる。", 5, 0, 0, 20, 0, 2, 8, 0, 0},
    {11, "鉄拳槌", "鋼の 拳を 振り下ろす。", 6, 70, 90, 15, 0, 0, 0, 0, 1},
    {12, "鋼の構え", "体を 鋼に 変えて\\n集防を 大きく 上げる。", 6, 0, 0, 20, 0, 2, 40, 0, 0},
    {13, "追い風切り", "追い風に 乗って 切り裂く。", 7, 55, 95, 25, 0, 1, 0, 0, 1},
    {14, "つむじ舞い", "つむじ風と 舞って\\n俊敏を 上げる。", 7, 0, 0, 20, 0, 2, 11, 0, 0},
    {15, "紫電針", "細い 稲妻を 飛ばす。\\nまひさせることがある。", 8, 50, 100, 25, 0, 1, 5, 10, 1},
    {16, "迅雷落とし", "激しい 雷を 落とす。\\nまひさせることがある。", 8, 90, 80, 10, 0, 1, 5, 30, 1},
    {17, "陽光の矢", "陽の 光を 矢にして 射る。", 9, 60, 100, 20, 0, 1, 0, 0, 1},
    {18, "癒しの灯", "やさしい 灯で\\n体力を 半分 回復する。", 9, 0, 0, 10, 0, 2, 54, 0, 0},
    {19, "影縫い", "影を 縫いとめて 攻撃する。\\n怯えさせることがある。", 10, 55, 100, 20, 0, 0, 4, 10, 1},
    {20, "夜霧の帳", "深い 夜霧で 相手の\\n目を くらませる。", 10, 0, 85, 15, 0, 2, 22, 0, 3},
    {21, "冥府の囁き", "冥府の 声を 聞かせる。\\n混乱させることがある。", 11, 65, 100, 15, 0, 1, 17, 10, 1},
    {22, "毒棘打ち", "毒の 棘で 打つ。\\n毒を 与えることがある。", 12, 45, 100, 25, 0, 0, 1, 30, 1},
    {23, "腐蝕の霧", "毒の 霧で 相手を\\n毒状態にする。", 12, 0, 85, 20, 0, 2, 20, 0, 3},
    {24, "掌底突き", "掌底で 鋭く 突く。", 13, 60, 100, 20, 0, 0, 0, 0, 1},
    {25, "闘気練り", "闘気を 練って\\n集弾を 上げる。", 13, 0, 0, 20, 0, 2, 7, 0, 0},
    {26, "幻灯返し", "幻の 灯を 映して 惑わせる。", 14, 60, 100, 20, 0, 1, 0, 0, 1},
    {27, "もがき打ち", "使える スキルが ないときの\\n最後の 一撃。", 1, 35, 100, 1, 0, 0, 1023, 0, 1},
    {28, "響鳴波", "響き合う 音の 波で 攻撃する。", 15, 60, 100, 20, 0, 1, 0, 0, 1},
    {29, "眠り唄", "静かな 唄で 相手の\\n動きを 止める。", 15, 0, 75, 15, 0, 2, 25, 0, 3},
    {30, "夢見の鱗粉", "夢の 鱗粉を 撒いて\\n混乱させる。", 16, 0, 80, 15, 0, 2, 26, 0, 3},
    {31, "胡蝶の夢撃", "夢と 現の 境から 撃つ。", 16, 70, 95, 15, 0, 1, 0, 0, 1},
    {32, "威圧の眼差し", "鋭い 眼差しで\\n相手の 集弾を 下げる。", 1, 0, 100, 30, 0, 2, 12, 0, 1},
    {33, "鋼翼断ち", "鋼の 翼で 断ち切る。", 6, 75, 95, 15, 0, 0, 0, 0, 1},
    {34, "熱砂嵐", "熱い 砂嵐を 起こす。\\n目を くらませることがある。", 5, 75, 90, 10, 0, 1, 3, 20, 1},
    {35, "清流の加護", "清らかな 流れで\\n体力を 半分 回復する。", 3, 0, 0, 10, 0, 2, 54, 0, 0},
    {36, "花吹雪", "花びらの 嵐で 包み込む。", 4, 70, 100, 15, 0, 1, 0, 0, 1},
    {37, "雷光一閃", "雷光の 速さで 一閃する。", 8, 70, 100, 15, 0, 0, 0, 0, 1},
    {38, "月影斬り", "月の 影から 斬りつける。", 10, 75, 95, 15, 0, 0, 0, 0, 1},
    {39, "魂喰らい", "魂に 食らいつく。", 11, 80, 90, 10, 0, 0, 0, 0, 1},
    {40, "星詠みの光", "星を 詠む 光を 放つ。", 9, 90, 90, 10, 0, 1, 0, 0, 1},
};
// clang-format on

struct NamedRow {
    std::uint16_t id;
    const char* name;
    const char* description;
};

// clang-format off
constexpr NamedRow kAbilities[] = {
    {100, "凪呼び", "場に 出ると 天気を 凪にする。"},
    {117, "天候封じ", "場に いる 間 天気の 影響を 消す。"},
    {138, "燃料体質", "炎の スキルを 受けると 体力を 回復する。"},
    {139, "潤い体質", "水の スキルを 受けると 体力を 回復する。"},
    {140, "光合成", "自然の スキルを 受けると 散弾が 上がる。"},
    {141, "砂に潜る", "大地の スキルを 受けても 平気。"},
    {142, "鉄を食む", "鋼鉄の スキルを 受けると 集弾が 上がる。"},
    {143, "風受け", "風の スキルを 受けると 俊敏が 上がる。"},
    {144, "蓄電体質", "雷の スキルを 受けると 散弾が 上がる。"},
    {145, "光を抱く", "光の スキルを 受けると 散弾が 上がる。"},
    {147, "魂の器", "冥の スキルを 受けると 体力を 回復する。"},
    {150, "幻の衣", "幻の スキルを 受けると 状態異常が 治る。"},
    {151, "共鳴体", "音の スキルを 受けると 集弾と 散弾が 上がる。"},
    {193, "毒慣れ", "毒状態の とき 体力が 回復する。"},
    {199, "威圧の気", "場に 出ると 相手の 散弾を 下げる。"},
    {200, "睨み据え", "場に 出ると 相手の 集弾を 下げる。"},
    {202, "負けず嫌い", "場に 出ると 相手を 見て 集弾か 散弾を 上げる。"},
    {208, "撃ち返し", "強い スキルを 受けると 相手を 傷つける。"},
    {211, "毒の棘", "触れた 相手を 毒に することがある。"},
    {213, "火照り肌", "触れた 相手に やけどを 負わせることがある。"},
    {214, "痺れ毛", "触れた 相手を まひさせることがある。"},
    {228, "捨て身の構え", "集中攻撃を 受けると 集防が 下がり 俊敏が 上がる。"},
    {234, "逆上", "急所に 当たると 集弾が 最大まで 上がる。"},
    {268, "のんびり屋", "場に 出てから しばらく 力を 出さない。"},
    {284, "なりすまし", "仲間の 姿を 借りて 場に 出る。"},
    {294, "加速体質", "毎ターン 俊敏が 上がる。"},
    {297, "頑丈な殻", "反動や 装飾品の ダメージを 受けない。"},
    {299, "自然治癒", "引っ込むと 状態異常が 治る。"},
    {300, "帰巣本能", "引っ込むと 体力を 少し 回復する。"},
    {311, "覚醒の兆し", "体力が 半分を 切ると 覚醒した 姿になる。"},
    {316, "健やか", "状態異常が ないとき 体力が 少し 回復する。"},
};
// clang-format on

struct SampleItem {
    std::uint16_t id;
    const char* name;
    std::int32_t price;
    std::uint8_t item_byte;
    const char* description;
};

// Genres follow the bag's ranges: 1-63 道具, 65-127 回復, 129-255 装飾１, 257-383 装飾２, 385-511 skill
// cards, 513-575 battle items, 577-639 key items. Every other id has no genre (255).
// clang-format off
constexpr SampleItem kItems[] = {
    {1, "道しるべの鈴", 200, 0, "鳴らすと 来た道を 思い出す。"},
    {5, "人形の手入れ油", 100, 0, "人形の 関節を なめらかにする 油。"},
    {10, "虫よけの香", 120, 0, "しばらく 弱い 野良人形を 寄せつけない。"},
    {11, "強い虫よけの香", 300, 0, "虫よけの香より 長く 効く。"},
    {12, "極上の虫よけの香", 500, 0, "強い虫よけの香より さらに 長く 効く。"},
    {14, "古びた地図", 50, 0, "どこかの 地図。\\n表に 印が ついている。"},
    {26, "手作りのお守り", 0, 0, "旅立ちの日に もらった お守り。"},
    {30, "封じの宝珠", 2000, 1, "転生のとき 人形の 力を 封じる 宝珠。"},
    {31, "継承の宝珠", 2000, 2, "転生のとき 人形の 技を 受け継ぐ 宝珠。"},
    {37, "転生の香", 3000, 0, "人形を レベル1の 姿に 生まれ変わらせる 香。"},
    {38, "木の実のかけら", 20, 0, "人形が 落とした 木の実の かけら。"},
    {39, "ふしぎな羽根", 500, 0, "ほのかに 光る 羽根。"},
    {40, "きれいな貝殻", 300, 0, "浜辺で 拾った 貝殻。\\n高く 売れる。"},
    {41, "光る鉱石", 800, 0, "洞窟で 見つかる 光る 石。"},
    {42, "星のかけら", 1500, 0, "夜空から 落ちてきた という かけら。"},
    // Seal items fix a reincarnated doll's mark to 1-5; inheritance items shape what it inherits.
    {43, "集弾の印石", 1000, 1, "転生した 人形の 印を 集弾に する。"},
    {44, "集防の印石", 1000, 1, "転生した 人形の 印を 集防に する。"},
    {45, "散弾の印石", 1000, 1, "転生した 人形の 印を 散弾に する。"},
    {46, "散防の印石", 1000, 1, "転生した 人形の 印を 散防に する。"},
    {47, "俊敏の印石", 1000, 1, "転生した 人形の 印を 俊敏に する。"},
    {49, "不変の糸", 1500, 2, "転生しても 個体値が 変わらない。"},
    {50, "体力の糸", 1500, 2, "体力の 個体値を そのまま 残す。"},
    {51, "集弾の糸", 1500, 2, "集弾の 個体値を そのまま 残す。"},
    {52, "集防の糸", 1500, 2, "集防の 個体値を そのまま 残す。"},
    {53, "散弾の糸", 1500, 2, "散弾の 個体値を そのまま 残す。"},
    {54, "散防の糸", 1500, 2, "散防の 個体値を そのまま 残す。"},
    {55, "俊敏の糸", 1500, 2, "俊敏の 個体値を そのまま 残す。"},
    {56, "絆の糸", 3000, 2, "継承元から 五つの 個体値を 受け継ぐ。"},
    {65, "癒しの水", 300, 0, "人形の 体力を 50 回復する。"},
    {66, "上等な癒しの水", 700, 0, "人形の 体力を 120 回復する。"},
    {67, "万能薬草", 500, 0, "人形の 状態異常を すべて 治す。"},
    {70, "気付けの香", 1000, 0, "戦闘不能の 人形を 起こす。"},
    {71, "小さな癒し玉", 100, 0, "人形の 体力を 20 回復する。"},
    {72, "癒し玉", 250, 0, "人形の 体力を 50 回復する。"},
    {73, "大きな癒し玉", 500, 0, "人形の 体力を 100 回復する。"},
    {74, "特製の癒し玉", 900, 0, "人形の 体力を 200 回復する。"},
    {75, "極上の癒し玉", 1500, 0, "人形の 体力を すべて 回復する。"},
    {76, "全快の香油", 2500, 0, "人形の 体力と 状態を すべて 元に戻す。"},
    {77, "目覚めの鈴", 1200, 0, "戦えない 人形を 体力半分で 起こす。"},
    {78, "大目覚めの鈴", 3000, 0, "戦えない 人形を 体力満タンで 起こす。"},
    {79, "清らかな水", 400, 0, "人形の 状態異常を 治す。"},
    {92, "成長の飴", 5000, 0, "人形の レベルが ひとつ 上がる。"},
    {130, "疾風の羽飾り", 2000, 0, "持たせると 俊敏が 少し 上がる。"},
    {140, "堅牢の腕輪", 2000, 0, "持たせると 集防が 少し 上がる。"},
    {177, "清めの鈴", 3000, 0, "スキルを 縛る 呪いを 解く。"},
    {194, "押し出し玉", 2500, 0, "攻撃を 受けると 相手を 場から 押し出す。"},
    {195, "引き戻しの糸", 2500, 0, "攻撃を 受けると 持ち主が 引っ込む。"},
    {265, "一途の髪紐", 4000, 0, "集弾が 上がるが 同じ スキルしか 使えない。"},
    {292, "守り札の粘土", 3000, 0, "場を 守る スキルの 効果が 長く 続く。"},
    {337, "静寂の鈴", 1500, 0, "先頭の 人形に 持たせると\\n野良人形に 出会いにくくなる。"},
    {517, "集弾の粉", 300, 0, "戦闘中 集弾を 上げる 粉。"},
    {518, "集防の粉", 300, 0, "戦闘中 集防を 上げる 粉。"},
    {520, "俊敏の粉", 300, 0, "戦闘中 俊敏を 上げる 粉。"},
    {525, "まやかしの匂い袋", 400, 0, "野良人形の 気を そらして\\n必ず 逃げられる。"},
    {531, "封印札", 200, 1, "弱った 野良人形を 封印する 札。"},
    {532, "上封印札", 600, 1, "封印札より 封印しやすい 札。"},
    {533, "特封印札", 1200, 1, "上封印札より さらに 封印しやすい 札。"},
    {534, "究極封印札", 0, 1, "どんな 野良人形も 必ず 封印できる 札。"},
    {577, "人形使いの手帳", 0, 0, "出会った 人形が 記される 手帳。"},
    {578, "古い鍵", 0, 0, "どこかの 扉の 鍵らしい。"},
    {579, "古ぼけた世界図", 0, 0, "世界の 様子が 描かれた 地図。"},
    {581, "駆け足の靴", 0, 0, "履くと 走って 歩けるようになる。"},
    {584, "小舟の笛", 0, 0, "吹くと 小舟を 呼べる。水辺で 使う。"},
    {585, "旅の羅針盤", 0, 0, "行ったことのある 町へ 飛んでいける。"},
};
// clang-format on
constexpr int kFirstSkillCard = 385;
constexpr int kSkillCardCount = 40;  // cards 385-424 teach skills 1-40
constexpr int kFirstExclusiveCard = 465;

int GenreOfId(int id) {
    const int first[7] = {1, 65, 129, 257, 385, 513, 577};
    const int last[7] = {63, 127, 255, 383, 511, 575, 639};
    for (int g = 0; g < 7; ++g) {
        if (id >= first[g] && id <= last[g]) return g;
    }
    return 255;
}

const char* const kMapNames[] = {
    "ー",           "ソヨギの村",   "ソヨギ街道", "若葉の森",   "風見の丘",   "ハルネの町", "ハルネ港",
    "潮騒の浜",     "灯台岬",       "鳴き砂の洞", "岩窟の奥",   "霧の湿原",   "古木の森",   "ミドリ峠",
    "雷鳴の高原",   "カナエの町",   "星見の塔",   "月影の谷",   "冥府の入口", "夢見ヶ原",   "鋼の工房街",
    "響きの鍾乳洞", "人形使いの館", "ソヨギの家", "裏山の小道", "湖畔の道",   "カガミ湖",   "夕凪の港町",
    "灰の火山",     "火口の縁",     "人形の里",
};

struct Location {
    const char* name;
    const char* bg;
};
const Location kLocations[] = {
    {"草原", "field"},   {"森", "forest"},     {"洞窟", "cave"},    {"水辺", "water"},
    {"町", "town"},      {"山道", "mountain"}, {"砂浜", "beach"},   {"湿原", "marsh"},
    {"高原", "plateau"}, {"谷", "valley"},     {"火山", "volcano"}, {"館", "mansion"},
};

std::string Row(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Row(const char* fmt, ...) {
    char buf[1024];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buf, sizeof(buf), fmt, args);
    va_end(args);
    return std::string(buf) + "\r\n";
}

const SampleSkill* FindSkill(int id) {
    for (const SampleSkill& s : kSkills) {
        if (s.id == id) return &s;
    }
    return nullptr;
}

Bytes SkillTable() {
    Bytes out(sizeof(SkillRecord) * kSkillCount, 0);
    auto* table = reinterpret_cast<SkillRecord*>(out.data());
    for (int id = 0; id < kSkillCount; ++id) {
        SkillRecord& r = table[id];
        r.element = 1;
        r.power = 50;
        r.accuracy = 100;
        r.max_sp = 15;
        r.effect_chance = 10;
        const SampleSkill* s = FindSkill(id);
        std::snprintf(r.name, sizeof(r.name), "%s", s ? s->name : id == 0 ? "ー" : "？？？");
        if (!s) continue;
        r.element = s->element;
        r.power = s->power;
        r.accuracy = s->accuracy;
        r.max_sp = s->sp;
        r.priority = s->priority;
        r.category = s->category;
        r.rule_effect_id = s->effect;
        r.effect_chance = s->chance;
        r.aim = s->aim;
    }
    return out;
}

// The other styles of a species: power, guard and swift variants of style 0.
void FillForm(const SampleSpecies& sp, int style, DollForm& f) {
    f.style_kind = static_cast<std::uint8_t>(style < sp.styles ? style + 1 : 0);
    f.element1 = sp.element1;
    f.element2 = sp.element2;
    std::memcpy(f.base_stats, sp.base, 6);
    const int shift[4][6] = {
        {0, 0, 0, 0, 0, 0}, {0, 20, 0, 20, 0, -10}, {10, 0, 20, 0, 20, -20}, {-10, 10, -10, 10, -10, 30}};
    for (int s = 0; s < 6; ++s)
        f.base_stats[s] = static_cast<std::uint8_t>(std::max(10, sp.base[s] + shift[style][s]));
    f.abilities[0] = sp.abilities[0];
    f.abilities[style == 3 ? 3 : 1] = sp.abilities[1];
    if (sp.id == 1 && style == 1) {  // the reinforce scene's sample: abilities in slots 0 and 2 only
        f.abilities[1] = 0;
        f.abilities[2] = sp.abilities[1];
    } else if (sp.id == 1 && style == 2) {  // and a form with four abilities
        f.abilities[2] = 145;
        f.abilities[3] = 299;
    }
    for (int k = 0; k < 4; ++k) f.first_skills[k] = sp.first_skills[k];
    for (int k = 0; k < 3; ++k) f.level_skills[(k + style) % 11] = sp.level_skills[k];
    f.level_skills[10] = 40;  // every style learns 星詠みの光 at level 100
    // The size factor the battle draws the cell at: every sample doll fills the lower half of its cell
    // and stands at twice that (the heavy ones are drawn larger in their cells, see dolls_gen.cpp).
    f.sprite_size = 2;
    for (int card = 0; card < kSkillCardCount; ++card) {
        if ((card + sp.id) % 3 != 0)
            f.card_bits[card / 8] = static_cast<std::uint8_t>(f.card_bits[card / 8] | 1 << (card % 8));
    }
    f.card_bits[10] = 0xFF;  // cards 80-93
    f.card_bits[11] = 0x3F;
}

Bytes SpeciesTable() {
    Bytes out(sizeof(DollSpecies) * kSpeciesCount, 0);
    auto* table = reinterpret_cast<DollSpecies*>(out.data());
    for (int id = 0; id < kSpeciesCount; ++id) {
        for (DollForm& f : table[id].forms) {
            f.element1 = 1;
            std::memset(f.base_stats, 5, sizeof(f.base_stats));
            f.sprite_size = 4;
        }
    }
    int book = 1;
    for (const SampleSpecies& sp : kSampleSpecies) {
        DollSpecies& d = table[sp.id];
        std::snprintf(d.name, sizeof(d.name), "%s", sp.name);
        d.growth_curve = sp.growth_curve;
        for (int k = 0; k < 5; ++k) d.species_skills[k] = sp.species_skills[k];
        const std::uint16_t drops[4] = {38, 39, 41, 42};
        for (int k = 0; k < 4; ++k) d.drop_items[k] = drops[(k + sp.id) % 4];
        d.book_number = static_cast<std::uint16_t>(sp.id == 300 ? 0 : book++);
        for (int style = 0; style < 4; ++style) FillForm(sp, style, d.forms[style]);
    }
    return out;
}

const SampleSpecies* FindSpecies(int id) {
    for (const SampleSpecies& sp : kSampleSpecies) {
        if (sp.id == id) return &sp;
    }
    return nullptr;
}

// The bag's flags of a sample item: items used on dolls work on the field (B) and, but for the level
// item 92, in battle (A); battle items only in battle; repels and key items 579-585 on the field;
// accessories (genres 2 and 3) can be given (C); everything but key items can be discarded and sold (D).
struct BagFlags {
    int a, b, c, d;
};
BagFlags FlagsOf(int id, int genre) {
    const bool on_dolls = (id >= 71 && id <= 79) || id == 92;
    const bool field_use = on_dolls || (id >= 10 && id <= 12) || id == 579 || id == 581 || id == 584 || id == 585;
    return {(on_dolls && id != 92) || genre == 5 ? 1 : 0, field_use ? 1 : 0, genre == 2 || genre == 3 ? 1 : 0,
            genre != 6 ? 1 : 0};
}

std::string ItemCsv() {
    std::string csv = Row("ID,名前,価格,種類,A,B,C,D,値1,値2,説明");
    for (int id = 0; id < 1024; ++id) {
        const SampleItem* item = nullptr;
        for (const SampleItem& i : kItems) {
            if (i.id == id) item = &i;
        }
        if (item) {
            // A battle, B field use, C accessory, D discard and sell (see BagFlags).
            const int genre = GenreOfId(id);
            const BagFlags f = FlagsOf(id, genre);
            csv += Row("%d,%s,%d,%d,%d,%d,%d,%d,%d,0,%s", id, item->name, item->price, genre, f.a, f.b, f.c, f.d,
                       item->item_byte, item->description);
        } else if ((id >= kFirstSkillCard && id < kFirstSkillCard + kSkillCardCount) ||
                   (id >= kFirstExclusiveCard && id < kFirstExclusiveCard + 14)) {
            // Cards 465-478 teach skills 27-40 again: a doll may hold only one skill of that group.
            const SampleSkill& s = id >= kFirstExclusiveCard ? kSkills[26 + id - kFirstExclusiveCard]
                                                             : kSkills[id - kFirstSkillCard];
            csv += Row("%d,技札・%s,%d,4,0,1,0,0,0,%d,%sを 覚えさせる 札。", id, s.name, 1000 + s.power * 20,
                       s.id, s.name);
        } else {
            csv += Row("%d,？？？,0,255,0,0,0,0,0,0,未使用", id);
        }
    }
    return csv;
}

std::string SkillCsv() {
    std::string csv;
    for (int id = 0; id < kSkillCount; ++id) {
        const SampleSkill* s = FindSkill(id);
        if (s)
            csv += Row("%s,%s", s->name, s->description);
        else
            csv += Row("%s,%s", id == 0 ? "ー" : "？？？", "未使用");
    }
    return csv;
}

std::string AbilityCsv() {
    std::string csv;
    for (int id = 0; id < 512; ++id) {
        const NamedRow* a = nullptr;
        for (const NamedRow& r : kAbilities) {
            if (r.id == id) a = &r;
        }
        csv += a ? Row("%d,%s,%s", id, a->name, a->description) : Row("%d,（なし）,特になし", id);
    }
    return csv;
}

std::string DollNameCsv(bool alternate) {
    std::string csv;
    for (int id = 0; id < kSpeciesCount; ++id) {
        const SampleSpecies* sp = FindSpecies(id);
        if (alternate)
            csv += sp ? Row("%s,%s", sp->alt_name, sp->name) : Row("？？？,？？？");
        else
            csv += Row("%s", sp ? sp->name : "？？？");
    }
    return csv;
}

std::string MapNameCsv() {
    std::string csv;
    constexpr int named = sizeof(kMapNames) / sizeof(kMapNames[0]);
    for (int id = 0; id < 512; ++id) csv += Row("%s", id < named ? kMapNames[id] : "？？？");
    return csv;
}

std::string LocationCsv() {
    std::string csv;
    constexpr int kinds = sizeof(kLocations) / sizeof(kLocations[0]);
    for (int k = 0; k < 44; ++k) {
        const Location& l = kLocations[k % kinds];
        csv += k < kinds ? Row("%s,%s", l.name, l.bg) : Row("%s%d,%s", l.name, k / kinds + 1, l.bg);
    }
    return csv;
}

// The rows the doll drawn on each pose sheet spans, read off the sheet (see dolls_gen.cpp).
std::string HeightCsv() {
    std::string csv = Row("番号,名前,上0,下0,上1,下1,上2,下2,上3,下3");
    for (int id = 0; id < kSpeciesCount; ++id) {
        const SampleSpecies* sp = FindSpecies(id);
        int pairs[4][2] = {};
        if (sp) {
            for (int c = 0; c < sp->costumes; ++c) {
                const DollRows rows = PoseSheetRows(id, c);
                pairs[c][0] = rows.upper;
                pairs[c][1] = rows.lower;
            }
        }
        csv += Row("%03d,%s,%d,%d,%d,%d,%d,%d,%d,%d", id, sp ? sp->name : "？？？", pairs[0][0], pairs[0][1],
                   pairs[1][0], pairs[1][1], pairs[2][0], pairs[2][1], pairs[3][0], pairs[3][1]);
    }
    return csv;
}

}  // namespace

void AddDataTables(DataSet& set) {
    set.Add("dat\\vh_dat3\\doll\\skill\\SkillData.sbs", SkillTable());
    set.Add("dat\\vh_dat3\\doll\\DollData.dbs", SpeciesTable());
    set.AddText("dat\\vh_dat3\\item\\ItemData.csv", ItemCsv());
    set.AddText("dat\\vh_dat3\\doll\\skill\\SkillData.csv", SkillCsv());
    set.AddText("dat\\vh_dat3\\doll\\ability\\AbilityData.csv", AbilityCsv());
    set.AddText("dat\\vh_dat3\\name\\DollName.csv", DollNameCsv(false));
    set.AddText("dat\\vh_dat3\\name\\DollNameO.csv", DollNameCsv(true));
    set.AddText("dat\\vh_dat3\\name\\MapName.csv", MapNameCsv());
    set.AddText("dat\\vh_dat3\\name\\MapLocationName.csv", LocationCsv());
    set.AddText("dat\\vh_dat3\\doll\\img\\DollHeight.csv", HeightCsv());
    // The village shop's list: healing items, sealing charms, two accessories and the reincarnation
    // incense, so that the shrine maiden's rite can be held again.
    std::string village_shop = "60,61,62\r\n";  // the shop keeper's greeting, again and farewell talks
    for (int id : {71, 72, 79, 531, 532, 130, 140, 37}) village_shop += std::to_string(id) + ",0\r\n";
    set.AddText("dat\\vh_dat3\\item\\ItemBuyList001.csv", village_shop);
}

void AddPlayerStartFiles(DataSet& set) {
    // Every map object starts inactive until an event switches it on.
    set.Add("dat\\vh_dat3\\map\\obj\\ObjFirstActivity.bin", Bytes(65536, 0));
}

}  // namespace mkdata

// Sample data: the battle screen's images (indicators, panels, bars, result screen, the shared sheets
// with their exact cell grids, entry effects) and the location backdrops with locationBGLoadFlag.bin.
// Placeholders of the sizes and grids the battle loads, drawn from shapes, colours and labels.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/mkdata/dataset.h"
#include "tools/mkdata/image_gen.h"

namespace mkdata {

namespace {

const std::string kBattleDir = "dat\\vh_dat1\\battle\\";
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kInk{30, 30, 50, 255};

// A panel: a translucent body with a light rim; `words`, when given, are written across its middle.
Canvas Panel(int w, int h, const std::string& words, int colour_index) {
    Rgba body = IndexColour(colour_index);
    body.a = 200;
    Canvas c(w, h, body);
    c.FrameRect(0, 0, w, h, kWhite, w >= 100 && h >= 40 ? 2 : 1);
    if (!words.empty()) c.DrawTextInBox(0, 0, w, h, words, kWhite, 40, kInk);
    return c;
}

// A row of word plates stacked top to bottom, cells of w x h: a rounded plate with a light rim and the
// cell's word (the battle's command circles, the surrender choice, the network result marks).
Canvas WordPlates(const std::vector<std::string>& words, int w, int h, Rgba fill) {
    Canvas c(w, static_cast<int>(words.size()) * h);
    const int r = h / 2 - 1;
    for (std::size_t k = 0; k < words.size(); ++k) {
        const int y = static_cast<int>(k) * h;
        c.FillCircle(r + 1, y + h / 2, r, kWhite);
        c.FillCircle(w - r - 2, y + h / 2, r, kWhite);
        c.FillRect(r + 1, y + 1, w - 2 * r - 3, h - 2, kWhite);
        c.FillCircle(r + 1, y + h / 2, r - 2, fill);
        c.FillCircle(w - r - 2, y + h / 2, r - 2, fill);
        c.FillRect(r + 1, y + 3, w - 2 * r - 3, h - 6, fill);
        c.DrawTextInBox(4, y + 2, w - 8, h - 4, words[k], kWhite, 20, kInk);
    }
    return c;
}

// skillBase.png: the skill plates, one per element (2 x 9 of 210 x 52, cell = element), drawn at twice
// their size under a skill's name (10, 9), power (80, 29) and SP (170, 29): the element's name in the
// top-right corner and the two captions before the numbers.
Canvas SkillPlates() {
    static const char* const kElements[17] = {"",   "無", "炎", "水", "自然", "大地", "鋼鉄", "風", "雷",
                                              "光", "闇", "冥", "毒", "闘",   "幻",   "音",   "夢"};
    Canvas c(2 * 210, 9 * 52);
    for (int e = 0; e < 17; ++e) {
        const int x = (e % 2) * 210, y = (e / 2) * 52;
        const Rgba tone = IndexColour(40 + e);
        const Rgba pale{static_cast<std::uint8_t>(tone.r / 4 + 190), static_cast<std::uint8_t>(tone.g / 4 + 190),
                        static_cast<std::uint8_t>(tone.b / 4 + 190), 255};
        c.FillRect(x, y, 210, 52, pale);
        c.FrameRect(x, y, 210, 52, tone, 2);
        if (kElements[e][0] != 0) {
            c.FillRect(x + 166, y + 3, 40, 14, tone);
            c.DrawTextInBox(x + 166, y + 3, 40, 14, kElements[e], kWhite, 12, kInk);
        }
        c.DrawText(x + 55, y + 31, "威力", kInk, 10);
        c.DrawText(x + 145, y + 31, "ＳＰ", kInk, 10);
    }
    return c;
}

// The weather (top half) or terrain (bottom half) mark: both are drawn on the same spot, so each keeps
// to its half. Index 0 (none) is empty. `white` gives the flash form: the same plate in plain white.
Canvas FieldMark(bool terrain, int index, bool white) {
    static const char* const kWeather[5] = {"", "気象：凪", "気象：極光", "気象：濃霧", "気象：黄砂"};
    static const char* const kTerrain[5] = {"", "地相：青龍", "地相：朱雀", "地相：白虎", "地相：玄武"};
    Canvas c(64, 64);
    if (index == 0) return c;
    const int y = terrain ? 34 : 2;
    Rgba fill = white ? kWhite : IndexColour((terrain ? 20 : 10) + index);
    fill.a = white ? 255 : 220;
    c.FillRect(1, y, 62, 28, fill);
    c.FrameRect(1, y, 62, 28, kWhite);
    if (!white) c.DrawTextInBox(1, y, 62, 28, terrain ? kTerrain[index] : kWeather[index], kWhite, 14, kInk);
    return c;
}

// A sheet of `across` x `down` cells of w x h, each cell a disc growing with its number, so that every
// cell of an animation differs from the next.
Canvas CellSheet(int count, int across, int down, int w, int h, int colour_base) {
    Canvas c(across * w, down * h);
    for (int k = 0; k < count; ++k) {
        const int x = (k % across) * w, y = (k / across) * h;
        const int r = 2 + (std::min(w, h) / 2 - 3) * (k + 1) / count;
        c.FillCircle(x + w / 2, y + h / 2, r, IndexColour(colour_base + k));
        if (w >= 12 && h >= 9) c.DrawLabel(x + 1, y + 1, std::to_string(k), kWhite);
    }
    return c;
}

struct Single {
    const char* file;
    int w, h;
    const char* words;
};

// Sizes of our own for the single images of the battle screen, and the words of those that carry any
// (the panels under names, bars and messages carry none).
const Single kSingles[] = {
    {"mainGr\\commandBase.png", 240, 180, ""},          {"mainGr\\statusBase1.png", 203, 60, ""},
    {"mainGr\\statusBase2.png", 203, 60, ""},           {"mainGr\\hpBarG.png", 190, 8, ""},
    {"mainGr\\hpBarR.png", 190, 8, ""},                 {"mainGr\\hpBarB.png", 190, 8, ""},
    {"mainGr\\hpBarY.png", 190, 8, ""},                 {"mainGr\\expBar.png", 190, 4, ""},
    {"mainGr\\messageBase.png", 960, 150, ""},          {"mainGr\\engagedBack.png", 960, 720, ""},
    {"mainGr\\engagedEf.png", 960, 200, ""},            {"mainGr\\engagedEf2.png", 960, 200, ""},
    {"mainGr\\engagedEf3.png", 960, 200, ""},           {"mainGr\\shadow.png", 128, 32, ""},
    {"mainGr\\skillBack.png", 440, 240, ""},            {"mainGr\\barrierOp.png", 128, 128, ""},
    {"mainGr\\resultBack.png", 480, 360, ""},           {"mainGr\\resultBase.png", 223, 66, ""},
    {"mainGr\\resultTitle.png", 300, 60, "戦いの結果"}, {"mainGr\\resultItem.png", 300, 60, ""},
    {"mainGr\\resultLvUp.png", 80, 20, "レベルアップ"}, {"mainGr\\resultNewDoll.png", 48, 14, "新入り"},
    {"mainGr\\resultNewSkill.png", 48, 14, "新技"}, {"mainGr\\resultStyleChange.png", 48, 14, "変化"},
    {"mainGr\\handleDollBase.png", 140, 30, ""},        {"mainGr\\sealMgc.png", 256, 256, ""},
    {"mainGr\\diseaseBase.png", 40, 40, ""},            {"mainGr\\accCons.png", 64, 64, ""},
    {"mainGr\\abilityBase.png", 206, 22, ""},           {"mainGr\\netResultBack.png", 480, 360, ""},
};

struct Grid {
    const char* file;
    int cells, across, down, w, h;
};

// The grids as the battle cuts them.
const Grid kGrids[] = {
    {"mainGr\\kakera.png", 16, 4, 4, 32, 32},
    {"mainGr\\barrierA.png", 7, 7, 1, 64, 64},         {"mainGr\\barrierB.png", 6, 6, 1, 64, 64},
    {"mainGr\\handleDollOwn.png", 3, 3, 1, 18, 20},    {"mainGr\\handleDollOpp.png", 3, 3, 1, 18, 20},
    {"mainGr\\statusRank.png", 2, 1, 2, 128, 16},      {"mainGr\\disease.png", 72, 6, 12, 27, 27},
    {"mainGr\\seal0.png", 15, 5, 3, 64, 64},           {"mainGr\\seal1.png", 15, 5, 3, 64, 64},
    {"mainGr\\seal2.png", 15, 5, 3, 64, 64},           {"mainGr\\seal3.png", 15, 5, 3, 64, 64},
    {"mainGr\\recovery1.png", 9, 3, 3, 64, 48},        {"mainGr\\recovery2.png", 18, 6, 3, 96, 80},
    {"entry\\mu.png", 3, 3, 1, 100, 100},              {"entry\\daichi.png", 4, 4, 1, 100, 100},
    {"entry\\doku.png", 8, 4, 2, 100, 100},            {"entry\\honoo.png", 5, 5, 1, 100, 100},
    {"entry\\kaminari.png", 4, 4, 1, 100, 100},        {"entry\\kaze.png", 3, 3, 1, 100, 100},
    {"entry\\koutetsu.png", 4, 4, 1, 100, 100},        {"entry\\maboroshi.png", 5, 5, 1, 100, 100},
    {"entry\\mei.png", 3, 3, 1, 100, 100},             {"entry\\mizu.png", 5, 5, 1, 100, 100},
    {"entry\\oto.png", 5, 5, 1, 100, 100},             {"entry\\shizen.png", 4, 4, 1, 100, 100},
    {"entry\\tou.png", 2, 2, 1, 100, 100},             {"entry\\yami.png", 5, 5, 1, 100, 100},
};

// Backdrop layers of the first locations (by their background keys in MapLocationName.csv): location 0
// has four layers (sky, far hills, near ground, front grass), locations 1-3 two (sky and ground).
struct Backdrop {
    int location;
    const char* key;
    int layers;
};
const Backdrop kBackdrops[] = {{0, "field", 4}, {1, "forest", 2}, {2, "cave", 2}, {3, "water", 2}};

Canvas BackdropLayer(int location, int layer) {
    Canvas c(960, 720);
    const Rgba tone = IndexColour(location * 5 + layer);
    if (layer == 0) {
        c.FillRect(0, 0, 960, 720, tone);
    } else {
        const int top = 300 + layer * 80;
        c.FillRect(0, top, 960, 720 - top, tone);
        for (int x = 0; x < 960; x += 160) c.FillCircle(x + 80, top, 60 - layer * 10, tone);
    }
    c.DrawLabel(8, 8 + layer * 20, "L" + std::to_string(location) + " " + std::to_string(layer), kWhite, 2);
    return c;
}

}  // namespace

void AddBattleImages(DataSet& set) {
    for (int i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i);
        AddPng(set, kBattleDir + "mainGr\\kisyo" + n + ".png", FieldMark(false, i, false));
        AddPng(set, kBattleDir + "mainGr\\chiso" + n + ".png", FieldMark(true, i, false));
        AddPng(set, kBattleDir + "mainGr\\kisyo" + n + "W.png", FieldMark(false, i, true));
        AddPng(set, kBattleDir + "mainGr\\chiso" + n + "W.png", FieldMark(true, i, true));
    }
    // commandCsr.png: the cursor's four corners (2 x 2 of 20 x 20): top-left, top-right, bottom-left,
    // bottom-right.
    Canvas corners(40, 40);
    const Rgba gold{250, 214, 60, 255};
    for (int k = 0; k < 4; ++k) {
        const int x = (k % 2) * 20, y = (k / 2) * 20;
        const int hx = k % 2 == 0 ? x + 2 : x + 4, vx = k % 2 == 0 ? x + 2 : x + 14;
        const int hy = k / 2 == 0 ? y + 2 : y + 14, vy = k / 2 == 0 ? y + 2 : y + 4;
        corners.FillRect(hx, hy, 14, 4, gold);
        corners.FillRect(vx, vy, 4, 14, gold);
    }
    AddPng(set, kBattleDir + "mainGr\\commandCsr.png", corners);
    AddPng(set, kBattleDir + "mainGr\\skillBase.png", SkillPlates());
    // The command circles (1 x 4 of 91 x 32, by menu entry): skills, switch, items, run away; the
    // surrender choice (1 x 2, left and right): go on, give up; the network result marks (1 x 3 of
    // 106 x 36, the cells of a win, a loss and a draw).
    AddPng(set, kBattleDir + "mainGr\\command.png",
           WordPlates({"スキル", "入れ替え", "道具", "逃げる"}, 91, 32, Rgba{200, 80, 60, 255}));
    AddPng(set, kBattleDir + "mainGr\\escCommand.png", WordPlates({"続ける", "降参する"}, 91, 32, Rgba{70, 90, 170, 255}));
    AddPng(set, kBattleDir + "mainGr\\netResultWL.png",
           WordPlates({"勝ち", "負け", "引き分け"}, 106, 36, Rgba{200, 150, 40, 255}));
    int colour = 0;
    for (const Single& s : kSingles) {
        Canvas panel = Panel(s.w, s.h, s.words, colour++);
        // The item won: the item's name is written across the panel's middle, so its caption sits in
        // the top-left corner.
        if (std::string(s.file) == "mainGr\\resultItem.png") panel.DrawText(6, 3, "手に入れた道具", kWhite, 10, kInk);
        AddPng(set, kBattleDir + s.file, panel);
    }
    Canvas hikari(256, 256);
    hikari.FillGlow(128, 128, 120, kWhite);
    AddPng(set, kBattleDir + "entry\\hikari.png", hikari);
    for (const Grid& g : kGrids)
        AddPng(set, kBattleDir + g.file, CellSheet(g.cells, g.across, g.down, g.w, g.h, colour++));

    Bytes flags(44 * 16, 0);
    for (const Backdrop& b : kBackdrops) {
        for (int j = 0; j < b.layers; ++j) {
            flags[static_cast<std::size_t>(b.location * 16 + j)] = 1;
            AddPng(set, kBattleDir + "locationBG\\" + b.key + std::to_string(j) + ".png",
                   BackdropLayer(b.location, j));
        }
    }
    set.Add(kBattleDir + "locationBG\\locationBGLoadFlag.bin", flags);
}

}  // namespace mkdata

// Sample data: the battle screen's images (indicators, panels, bars, result screen, the shared sheets
// with their exact cell grids, entry effects) and the location backdrops with locationBGLoadFlag.bin.
// Placeholders of the sizes and grids the battle loads, drawn from shapes, colours and labels.
#include <algorithm>
#include <cstdio>
#include <string>

#include "tools/mkdata/dataset.h"
#include "tools/mkdata/image_gen.h"

namespace mkdata {

namespace {

const std::string kBattleDir = "dat\\vh_dat1\\battle\\";
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kShade{20, 20, 30, 160};

// A panel: a translucent body with a light rim and a short label.
Canvas Panel(int w, int h, const std::string& label, int colour_index) {
    Rgba body = IndexColour(colour_index);
    body.a = 200;
    Canvas c(w, h, body);
    c.FrameRect(0, 0, w, h, kWhite, w >= 100 && h >= 40 ? 2 : 1);
    if (!label.empty() && h >= 9 && w >= 8) c.DrawLabel(3, 2, label, kWhite, h >= 60 ? 2 : 1);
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
    const char* label;
};

// Sizes of our own for the single images of the battle screen.
const Single kSingles[] = {
    {"mainGr\\commandBase.png", 240, 180, "CMD"},       {"mainGr\\statusBase1.png", 203, 60, "OWN"},
    {"mainGr\\statusBase2.png", 203, 60, "FOE"},        {"mainGr\\hpBarG.png", 190, 8, ""},
    {"mainGr\\hpBarR.png", 190, 8, ""},                 {"mainGr\\hpBarB.png", 190, 8, ""},
    {"mainGr\\hpBarY.png", 190, 8, ""},                 {"mainGr\\expBar.png", 190, 4, ""},
    {"mainGr\\messageBase.png", 960, 150, "MSG"},       {"mainGr\\engagedBack.png", 960, 720, "VS"},
    {"mainGr\\engagedEf.png", 960, 200, "EF"},          {"mainGr\\engagedEf2.png", 960, 200, "EF2"},
    {"mainGr\\engagedEf3.png", 960, 200, "EF3"},        {"mainGr\\shadow.png", 128, 32, ""},
    {"mainGr\\skillBack.png", 440, 240, "SKILL"},       {"mainGr\\barrierOp.png", 128, 128, "B"},
    {"mainGr\\resultBack.png", 480, 360, "RESULT"},     {"mainGr\\resultBase.png", 223, 66, "BASE"},
    {"mainGr\\resultTitle.png", 300, 60, "RESULT"},     {"mainGr\\resultItem.png", 300, 60, "ITEM"},
    {"mainGr\\resultLvUp.png", 80, 20, "LV UP"},        {"mainGr\\resultNewDoll.png", 80, 20, "NEW"},
    {"mainGr\\resultNewSkill.png", 80, 20, "SKILL"},    {"mainGr\\resultStyleChange.png", 80, 20, "STYLE"},
    {"mainGr\\handleDollBase.png", 140, 30, ""},        {"mainGr\\sealMgc.png", 256, 256, "SEAL"},
    {"mainGr\\diseaseBase.png", 40, 40, ""},            {"mainGr\\accCons.png", 64, 64, "ACC"},
    {"mainGr\\abilityBase.png", 206, 22, ""},           {"mainGr\\netResultBack.png", 480, 360, "NET"},
};

struct Grid {
    const char* file;
    int cells, across, down, w, h;
};

// The grids as the battle cuts them.
const Grid kGrids[] = {
    {"mainGr\\command.png", 4, 1, 4, 91, 32},          {"mainGr\\commandCsr.png", 4, 2, 2, 20, 20},
    {"mainGr\\kakera.png", 16, 4, 4, 32, 32},          {"mainGr\\skillBase.png", 17, 2, 9, 210, 52},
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
    {"mainGr\\netResultWL.png", 3, 1, 3, 106, 36},     {"mainGr\\escCommand.png", 2, 1, 2, 91, 32},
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
        Canvas weather = Panel(64, 64, "W" + n, 10 + i), terrain = Panel(64, 64, "T" + n, 20 + i);
        Canvas weather_white(64, 64, kWhite), terrain_white(64, 64, kWhite);
        weather_white.FillCircle(32, 32, 20 + i, kShade);
        terrain_white.FillRect(12, 12 + i, 40, 40 - i, kShade);
        AddPng(set, kBattleDir + "mainGr\\kisyo" + n + ".png", weather);
        AddPng(set, kBattleDir + "mainGr\\chiso" + n + ".png", terrain);
        AddPng(set, kBattleDir + "mainGr\\kisyo" + n + "W.png", weather_white);
        AddPng(set, kBattleDir + "mainGr\\chiso" + n + "W.png", terrain_white);
    }
    int colour = 0;
    for (const Single& s : kSingles) AddPng(set, kBattleDir + s.file, Panel(s.w, s.h, s.label, colour++));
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

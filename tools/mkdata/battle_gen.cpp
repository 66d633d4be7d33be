// Sample data: the battle screen's images (indicators, panels, bars, result screen, the shared sheets
// with their exact cell grids, entry effects) and the location backdrops with locationBGLoadFlag.bin.
// Placeholders of the sizes and grids the battle loads, drawn from shapes, colours and words.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/mkdata/dataset.h"
#include "tools/mkdata/image_gen.h"

namespace mkdata {

namespace {

const std::string kBattleDir = "dat\\vh_dat1\\battle\\";
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kInk{30, 30, 50, 255};

// A panel: a body (translucent unless `opaque`) with a light rim; `words`, when given, are written
// across its middle.
Canvas Panel(int w, int h, const std::string& words, int colour_index, bool opaque = false) {
    Rgba body = IndexColour(colour_index);
    body.a = opaque ? 255 : 200;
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
    }
    return c;
}

// The party balls beside a handler's name (3 cells of 18 x 20): a doll that can fight, one with an
// ailment, one that has fainted.
Canvas PartyBalls() {
    const Rgba colours[3] = {{240, 90, 80, 255}, {170, 90, 200, 255}, {110, 110, 110, 255}};
    Canvas c(54, 20);
    for (int k = 0; k < 3; ++k) {
        c.FillCircle(18 * k + 9, 10, 7, kInk);
        c.FillCircle(18 * k + 9, 10, 6, colours[k]);
        c.FillRect(18 * k + 3, 9, 13, 2, kInk);
        c.FillCircle(18 * k + 9, 10, 2, kWhite);
    }
    return c;
}

// A ring of opaque pixels between two radii around (cx, cy), painted on what is clear: no pixel inside
// it is cleared, so it never relies on paint replacing what lies under it.
void Annulus(Canvas& c, double cx, double cy, double inner, double outer, Rgba colour) {
    for (int y = static_cast<int>(cy - outer) - 1; y <= static_cast<int>(cy + outer) + 1; ++y)
        for (int x = static_cast<int>(cx - outer) - 1; x <= static_cast<int>(cx + outer) + 1; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d >= inner && d <= outer) c.Set(x, y, colour);
        }
}

// The sealing circle (sealMgc.png, 256 x 256), turned over a sealed doll for as long as the seal lasts:
// two rings with a six-pointed star between them and a bead at each of its points, clear everywhere
// else. The battle draws it at the doll's sprite size on the doll's centre (twice its size for every
// sample doll, its centre some 70 pixels above the ground line at y 490), so the outer ring keeps within
// 57 pixels of the image's centre: at twice that it rings a doll up to 160 pixels tall, and stays above
// the command panel and message window (from y 544) and inside the screen's edge on both sides.
Canvas SealingCircle() {
    const Rgba line{200, 220, 255, 255};
    constexpr double kCentre = 128.0, kStar = 45.0, kPi = 3.14159265358979;
    Canvas c(256, 256);
    Annulus(c, kCentre, kCentre, 53.0, 56.5, line);
    Annulus(c, kCentre, kCentre, 46.0, 48.0, line);
    for (int k = 0; k < 6; ++k) {
        const double a = k * kPi / 3.0, b = (k + 2) * kPi / 3.0;
        const double x = kCentre + kStar * std::cos(a), y = kCentre + kStar * std::sin(a);
        const double x2 = kCentre + kStar * std::cos(b), y2 = kCentre + kStar * std::sin(b);
        for (int t = 0; t <= 60; ++t)  // a line to the point two steps on: the two triangles of the star
            c.FillRect(static_cast<int>(std::floor(x + (x2 - x) * t / 60.0)),
                       static_cast<int>(std::floor(y + (y2 - y) * t / 60.0)), 2, 2, line);
        Annulus(c, x, y, 0.0, 3.5, line);  // the bead at the point
        // A mark between the rings, halfway between two points of the star.
        const double m = a + kPi / 6.0;
        Annulus(c, kCentre + 51.0 * std::cos(m), kCentre + 51.0 * std::sin(m), 0.0, 1.5, line);
    }
    return c;
}

// A doll's shadow on the ground: a soft dark ellipse.
Canvas Shadow(int w, int h) {
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
            const double d = dx * dx + dy * dy;
            if (d < 1.0) c.Set(x, y, Rgba{0, 0, 0, static_cast<std::uint8_t>(110 * (1.0 - d * d))});
        }
    return c;
}

// A seal at work (15 cells of 64 x 64, one file per seal item): a ring of the item's colour closing in
// on the doll, then a charm sealing it.
Canvas SealCells(int item) {
    const Rgba tone = IndexColour(60 + 3 * item);
    Canvas c(5 * 64, 3 * 64);
    for (int k = 0; k < 15; ++k) {
        const int x = (k % 5) * 64 + 32, y = (k / 5) * 64 + 32;
        const int r = 30 - k;
        c.FillCircle(x, y, r, tone);
        c.CutCircle(x, y, r - 3);
        if (k >= 8) {  // the charm
            c.FillRect(x - 7, y - 10, 14, 20, Rgba{250, 240, 210, 255});
            c.FillRect(x - 4, y - 6, 8, 2, tone);
            c.FillRect(x - 1, y - 6, 2, 12, tone);
        }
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
    {"mainGr\\resultTitle.png", 300, 28, "戦いの結果"}, {"mainGr\\resultItem.png", 300, 60, ""},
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

// The location backdrops. A battle location L takes the background key of row L of MapLocationName.csv
// (the twelve kinds of tables_gen.cpp, again and again), so every location has the layers of its kind.
// The battle draws a layer at four times its size around (480, 278): a 270 x 220 layer fills the screen
// and tiles the 1080-pixel scroll. Layer 0 is the sky, or the cave kind's rock wall (it scrolls, so it
// wraps at its sides), layer 1 the ground the dolls stand on (for the flickering kinds three frames of
// 270 side by side), layer 2 a far haze and layer 3 a ring of light (for the kinds that animate them).
struct BackdropKind {
    const char* key;
    Rgba sky_top, sky_low, ground_far, ground_near;
};
const BackdropKind kBackdropKinds[12] = {
    {"field", {110, 170, 240, 255}, {200, 225, 250, 255}, {120, 180, 90, 255}, {80, 140, 60, 255}},
    {"forest", {90, 150, 120, 255}, {170, 210, 170, 255}, {70, 120, 60, 255}, {40, 80, 40, 255}},
    {"cave", {30, 30, 45, 255}, {70, 60, 80, 255}, {90, 80, 90, 255}, {60, 50, 60, 255}},
    {"water", {120, 180, 240, 255}, {210, 235, 250, 255}, {70, 140, 210, 255}, {40, 100, 180, 255}},
    {"town", {130, 180, 235, 255}, {230, 220, 200, 255}, {180, 160, 130, 255}, {140, 120, 100, 255}},
    {"mountain", {120, 160, 220, 255}, {210, 220, 235, 255}, {140, 130, 120, 255}, {100, 90, 80, 255}},
    {"beach", {100, 180, 240, 255}, {220, 240, 250, 255}, {230, 210, 160, 255}, {210, 190, 140, 255}},
    {"marsh", {120, 150, 150, 255}, {190, 205, 190, 255}, {100, 120, 80, 255}, {70, 90, 60, 255}},
    {"plateau", {90, 150, 230, 255}, {200, 225, 245, 255}, {160, 190, 100, 255}, {120, 150, 70, 255}},
    {"valley", {140, 170, 210, 255}, {220, 220, 225, 255}, {130, 150, 100, 255}, {90, 110, 70, 255}},
    {"volcano", {90, 50, 50, 255}, {200, 110, 70, 255}, {90, 60, 50, 255}, {60, 40, 35, 255}},
    {"mansion", {60, 40, 70, 255}, {140, 110, 130, 255}, {150, 120, 100, 255}, {110, 80, 70, 255}},
};
// The kinds of the two locations whose ground flickers through three sub-images (locations 5 and 18,
// the backdrop styles B and D): mountain and beach.
bool FlickeringKind(int kind) { return kind == 5 || kind == 18 % 12; }

Rgba Mix(Rgba a, Rgba b, int t, int of) {
    const auto m = [&](int x, int y) { return static_cast<std::uint8_t>(x + (y - x) * t / of); };
    return Rgba{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), 255};
}

// A cave's back wall instead of a sky: rock in the sky's tones, stalactites hanging from the roof (long
// enough to reach below the layer's top 40 rows, which lie above the screen) and a few glowing
// crystals, spaced so that the layer wraps at its sides like a sky.
Canvas CaveWall(const BackdropKind& k) {
    Canvas c(270, 220);
    for (int y = 0; y < 220; ++y) c.FillRect(0, y, 270, 1, Mix(k.sky_top, k.sky_low, y, 219));
    const Rgba rock = Mix(k.sky_top, Rgba{0, 0, 0, 255}, 1, 3);
    for (int y = 30; y < 112; y += 26) c.FillRect(0, y, 270, 1, Mix(k.sky_low, rock, 1, 2));
    for (int n = 0; n < 9; ++n) {
        const int cx = 15 + 30 * n, length = 52 + (n * 37) % 44, half = 6 + n % 3 * 2;
        for (int y = 0; y < length; ++y) {
            const int w = half * (length - y) / length;
            c.FillRect(cx - w, y, 2 * w + 1, 1, rock);
        }
    }
    // The crystals: a faint light on the rock around each (blended, the wall stays opaque), then the
    // crystal itself, a small upright diamond.
    const Rgba light{110, 190, 210, 255};
    for (int n = 0; n < 3; ++n) {
        const int cx = 45 + 90 * n, cy = 86 - (n % 2) * 14;
        for (int y = cy - 14; y <= cy + 14; ++y)
            for (int x = cx - 14; x <= cx + 14; ++x) {
                const double d =
                    std::sqrt(static_cast<double>((x - cx) * (x - cx) + (y - cy) * (y - cy))) / 14.0;
                if (d < 1.0)
                    c.Set(x, y, Mix(c.Get(x, y), light, static_cast<int>(40 * (1.0 - d) * (1.0 - d)), 100));
            }
        for (int y = -7; y <= 7; ++y) {
            const int w = 3 - std::abs(y) * 3 / 7;
            c.FillRect(cx - w, cy + y, 2 * w + 1, 1, Rgba{170, 235, 245, 255});
        }
    }
    return c;
}

Canvas SkyLayer(const BackdropKind& k) {
    if (std::string(k.key) == "cave") return CaveWall(k);
    Canvas c(270, 220);
    for (int y = 0; y < 220; ++y) c.FillRect(0, y, 270, 1, Mix(k.sky_top, k.sky_low, y, 219));
    // Clouds that wrap at the sides, so the scroll shows no seam.
    for (int n = 0; n < 4; ++n) {
        const int cx = 30 + 70 * n, cy = 40 + (n % 2) * 25;
        for (int dx : {-270, 0, 270})
            for (int part = 0; part < 3; ++part)
                c.FillGlow(cx + dx + part * 12 - 12, cy - (part == 1 ? 4 : 0), 14, Rgba{255, 255, 255, 150});
    }
    return c;
}

// The ground from the horizon (y 112: the middle of the screen's upper half) down, a far and a near
// tone, with a few tufts; `frame` shifts the tufts for the flickering kinds.
void DrawGround(Canvas& c, int x0, const BackdropKind& k, int frame) {
    for (int y = 112; y < 220; ++y) c.FillRect(x0, y, 270, 1, Mix(k.ground_far, k.ground_near, y - 112, 107));
    for (int n = 0; n < 12; ++n) {
        const int tx = x0 + (n * 47 + frame * 9) % 262 + 4, ty = 118 + (n * 29) % 96;
        c.FillRect(tx, ty, 2, 4, Mix(k.ground_near, Rgba{255, 255, 255, 255}, 1, 3));
    }
}

Canvas GroundLayer(int kind) {
    const BackdropKind& k = kBackdropKinds[kind];
    const int frames = FlickeringKind(kind) ? 3 : 1;
    Canvas c(270 * frames, 220);
    for (int f = 0; f < frames; ++f) DrawGround(c, 270 * f, k, f);
    return c;
}

Canvas HazeLayer(const BackdropKind& k) {
    Canvas c(270, 220);
    for (int n = 0; n < 5; ++n) c.FillGlow(27 + 54 * n, 108, 30, Rgba{k.sky_low.r, k.sky_low.g, k.sky_low.b, 120});
    return c;
}

Canvas RingLayer() {
    Canvas c(270, 220);
    c.FillGlow(135, 110, 100, Rgba{255, 250, 220, 160});
    c.CutCircle(135, 110, 60);  // a ring of light: its middle is open, the layers under it show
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
        const std::string file = s.file;
        // The command and skill panels and the dolls' status panels are opaque: what is drawn under them (a
        // sealed doll's turning circle, an effect, the sky's clouds) does not show through the words.
        const bool opaque = file == "mainGr\\commandBase.png" || file == "mainGr\\skillBack.png" ||
                            file == "mainGr\\statusBase1.png" || file == "mainGr\\statusBase2.png";
        Canvas panel = file == "mainGr\\sealMgc.png" ? SealingCircle()
                       : file == "mainGr\\shadow.png" ? Shadow(s.w, s.h)
                                                       : Panel(s.w, s.h, s.words, colour, opaque);
        ++colour;
        // The item won: the item's name is written across the panel's middle, so its caption sits in
        // the top-left corner.
        if (std::string(s.file) == "mainGr\\resultItem.png") panel.DrawText(6, 3, "手に入れた道具", kWhite, 10, kInk);
        AddPng(set, kBattleDir + s.file, panel);
    }
    // The light element's entry flash grows on the doll's centre to 1.05 times the doll's sprite size
    // (2.1 times for every sample doll) as it fades: a glow of radius 56 stays above the command panel
    // and inside the screen at its largest.
    Canvas hikari(256, 256);
    hikari.FillGlow(128, 128, 56, kWhite);
    AddPng(set, kBattleDir + "entry\\hikari.png", hikari);
    for (const Grid& g : kGrids) {
        const std::string file = g.file;
        if (file.rfind("mainGr\\handleDoll", 0) == 0) AddPng(set, kBattleDir + g.file, PartyBalls());
        else if (file.rfind("mainGr\\seal", 0) == 0) AddPng(set, kBattleDir + g.file, SealCells(file[11] - '0'));
        else AddPng(set, kBattleDir + g.file, CellSheet(g.cells, g.across, g.down, g.w, g.h, colour));
        ++colour;
    }

    Bytes flags(44 * 16, 0);
    // Every location has its sky and ground; the haze only where the backdrop's style C draws it (locations
    // 8 and 25) and the ring only where style E does (42), so a battle loads no layer it never draws.
    for (int location = 0; location < 44; ++location) {
        const int layers = location == 42 ? 4 : (location == 8 || location == 25) ? 3 : 2;
        for (int j = 0; j < layers; ++j) flags[static_cast<std::size_t>(location * 16 + j)] = 1;
    }
    for (int kind = 0; kind < 12; ++kind) {
        const BackdropKind& k = kBackdropKinds[kind];
        const std::string base = kBattleDir + "locationBG\\" + k.key;
        AddPng(set, base + "0.png", SkyLayer(k));
        AddPng(set, base + "1.png", GroundLayer(kind));
        AddPng(set, base + "2.png", HazeLayer(k));
        AddPng(set, base + "3.png", RingLayer());
    }
    set.Add(kBattleDir + "locationBG\\locationBGLoadFlag.bin", flags);
}

}  // namespace mkdata

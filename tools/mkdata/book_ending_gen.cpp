// Sample data of the doll book, the costume scene, the profile and the ending: DollCaption.csv, the
// book, costume and profile images, companion stand pictures, endingState.csv and the 28 ending
// pictures (landscapes drawn from shapes, layers that tile their scroll period). All placeholders of
// our own; texts Shift-JIS with CR LF line ends.
#include <cstdio>
#include <string>

#include "tools/mkdata/dataset.h"
#include "tools/mkdata/image_gen.h"
#include "tools/mkdata/sample_dolls.h"

namespace mkdata {
namespace {

constexpr Rgba kInk = {40, 40, 60, 255};
constexpr Rgba kPaper = {246, 240, 226, 255};
constexpr Rgba kFrame = {120, 90, 60, 255};
constexpr Rgba kClear = {0, 0, 0, 0};

// The caption of a sample species: two lines joined by the two characters \n.
std::string CaptionOf(const SampleSpecies& sp) {
    return std::string(sp.alt_name) + "と呼ばれる人形。\\n手にした人の旅に寄りそう。";
}

std::string DollCaptionCsv() {
    std::string text;
    for (int id = 0; id <= 300; ++id) {
        const SampleSpecies* found = nullptr;
        for (const SampleSpecies& sp : kSampleSpecies)
            if (sp.id == id) found = &sp;
        char line[512];
        if (found) {
            std::snprintf(line, sizeof(line), "%d,%s,%s\r\n", id, found->name, CaptionOf(*found).c_str());
        } else {
            std::snprintf(line, sizeof(line), "%d,-,まだ見つかっていない人形。\r\n", id);
        }
        text += line;
    }
    return text;
}

Canvas Panel(int w, int h, Rgba fill, Rgba border) {
    Canvas c(w, h, fill);
    c.FrameRect(0, 0, w, h, border, 2);
    return c;
}

void AddBookImages(DataSet& set) {
    const std::string dir = "dat\\vh_dat3\\doll\\book\\";
    Canvas back(480, 360, {214, 226, 238, 255});
    for (int y = 0; y < 360; y += 24) back.FillRect(0, y, 480, 2, {200, 214, 230, 255});
    AddPng(set, dir + "back.png", back);
    for (int mode = 1; mode <= 2; ++mode) {
        Canvas base(480, 360, kClear);
        base.FillRect(0, 0, 480, 30, kFrame);
        base.FillRect(0, 262, 480, 98, kFrame);
        base.FillRect(6, 268, 468, 86, kPaper);
        const int bar_x = mode == 1 ? 252 : 294;
        base.FillRect(bar_x, 36, 8, 224, {180, 170, 150, 255});
        base.DrawTextInBoxLeft(8, 2, 240, 26, mode == 1 ? "人形図鑑" : "好きなキャラを選ぶ", kPaper, 20);
        AddPng(set, dir + "base" + std::to_string(mode) + ".png", base);
        AddPng(set, dir + "list" + std::to_string(mode) + ".png",
               Panel(mode == 1 ? 210 : 250, 28, kPaper, mode == 1 ? kFrame : Rgba{90, 120, 160, 255}));
    }
    Canvas csr(16, 16, kClear);
    for (int x = 0; x < 16; ++x) csr.FillRect(x, x / 2, 1, 16 - x, {220, 60, 60, 255});
    AddPng(set, dir + "csr.png", csr);
    AddPng(set, dir + "bar.png", Panel(8, 12, {90, 90, 110, 255}, kInk));
}

void AddCostumeImages(DataSet& set) {
    const std::string dir = "dat\\vh_dat3\\doll\\visual\\";
    Canvas back(480, 360, {236, 222, 230, 255});
    back.FillCircle(120, 200, 110, {250, 240, 246, 255});
    AddPng(set, dir + "back.png", back);
    // back2.png, over the doll: the band along the top and the frame round the list (in the page's half
    // pixels its rows stand 55 apart from y 65, each plate 46 high; a sample doll wears at most two
    // costumes). The question's はい and いいえ plates rise at the lower right from y 277, so the frame
    // ends above them, at y 274.
    Canvas back2(480, 360, kClear);
    back2.FillRect(0, 0, 480, 16, kFrame);
    back2.FrameRect(240, 50, 230, 224, kFrame, 2);
    AddPng(set, dir + "back2.png", back2);
    const std::string footer = "dat\\vh_dat3\\doll\\reincarnation\\footer.png";
    if (!set.Files().count(footer)) AddPng(set, footer, Panel(470, 48, kPaper, kFrame));
}

Canvas StandFigure(Rgba colour) {
    Canvas stand(360, 640);
    stand.FillCircle(180, 110, 70, colour);
    stand.FillRect(95, 190, 170, 450, colour);
    stand.FillRect(60, 210, 35, 220, colour);
    stand.FillRect(265, 210, 35, 220, colour);
    // A face: eyes and a smile, and hair in a darker shade; the colour tells one figure from another.
    const Rgba hair{static_cast<std::uint8_t>(colour.r / 2), static_cast<std::uint8_t>(colour.g / 2),
                    static_cast<std::uint8_t>(colour.b / 2), 255};
    stand.FillRect(110, 40, 140, 30, hair);
    stand.FillCircle(155, 110, 9, {30, 30, 40, 255});
    stand.FillCircle(205, 110, 9, {30, 30, 40, 255});
    stand.FillRect(160, 145, 40, 6, {30, 30, 40, 255});
    return stand;
}

void AddProfileImages(DataSet& set) {
    const std::string dir = "dat\\vh_dat1\\profile\\";
    Canvas back(462, 344, {210, 230, 214, 255});
    for (int x = 0; x < 462; x += 22) back.FillRect(x, 0, 2, 344, {196, 220, 202, 255});
    AddPng(set, dir + "back.png", back);
    Canvas base(480, 360, kClear);
    base.FillRect(20, 20, 250, 320, kPaper);
    base.FrameRect(20, 20, 250, 320, kFrame, 3);
    for (int y : {80, 112, 142, 174, 228, 254}) base.FillRect(30, y + 18, 230, 1, {200, 190, 170, 255});
    // The card's title and the names of its rows; the values are written right-aligned at x 252 (the
    // battles at 150) on the same lines: doll book, money, owner number, play time, network battles.
    base.DrawText(30, 28, "プロフィール", kFrame, 14);
    const struct {
        int y;
        const char* words;
    } rows[] = {{84, "人形図鑑"}, {116, "所持金"}, {146, "人形遣い番号"}, {178, "プレイ時間"}, {232, "対戦"}};
    for (const auto& row : rows) base.DrawText(30, row.y + 1, row.words, kFrame, 14);
    AddPng(set, dir + "base.png", base);
    // The companion's stand pictures (species + 400) for the sample companions.
    for (int species : {1, 3, 4}) {
        char name[64];
        std::snprintf(name, sizeof(name), "dat\\vh_dat1\\talkImage\\stand\\%03d.png", 400 + species);
        AddPng(set, name, StandFigure(IndexColour(species)));
    }
    // The player's own stand pictures, unless the field's images already give them.
    const char* const players[2] = {"GirlStand.png", "BoyStand.png"};
    for (int g = 0; g < 2; ++g) {
        const std::string path = std::string("dat\\vh_dat1\\PlayerImageSub\\") + players[g];
        if (!set.Files().count(path)) AddPng(set, path, PlayerStand(g, ""));
    }
}

// A scrolling layer: 300 x 180 (four times: 1200 x 720, two copies tile the 2400-px period).
Canvas Hills(int w, int seed, Rgba colour, int base_y, int height) {
    Canvas c(w, 180, kClear);
    for (int x = 0; x < w; ++x) {
        // A smooth ridge whose period divides the width, so the layer wraps without a seam.
        const int phase = (x * 4 * (seed + 1)) % w;
        const int tri = phase < w / 2 ? phase : w - phase;
        const int top = base_y - tri * height / (w / 2);
        c.FillRect(x, top, 1, 180 - top, colour);
    }
    return c;
}

void AddEndingImages(DataSet& set) {
    const std::string dir = "dat\\vh_dat1\\ending\\";
    auto sky = [](Rgba top, int w) {
        Canvas c(w, 180, top);
        const Rgba ground = {static_cast<std::uint8_t>(top.r / 2), static_cast<std::uint8_t>(top.g / 2 + 60),
                             static_cast<std::uint8_t>(top.b / 3), 255};
        c.FillRect(0, 120, w, 60, ground);
        return c;
    };
    AddPng(set, dir + "back10.png", sky({150, 200, 240, 255}, 300));
    AddPng(set, dir + "back11.png", Hills(300, 1, {100, 150, 110, 255}, 130, 40));
    AddPng(set, dir + "back12.png", Hills(300, 3, {60, 110, 70, 255}, 170, 20));
    AddPng(set, dir + "back20.png", Hills(300, 0, {170, 170, 200, 255}, 120, 60));
    AddPng(set, dir + "back21.png", Hills(300, 2, {120, 140, 170, 255}, 140, 30));
    AddPng(set, dir + "back22.png", Hills(300, 4, {80, 90, 120, 255}, 172, 12));
    Canvas frame23(240, 180, kClear);
    frame23.FrameRect(0, 0, 240, 180, {250, 250, 250, 160}, 6);
    AddPng(set, dir + "back23.png", frame23);
    AddPng(set, dir + "back30.png", sky({240, 190, 150, 255}, 300));
    Canvas petals(300, 144, kClear);
    for (int i = 0; i < 12; ++i) petals.FillCircle((i * 53) % 300, (i * 37) % 144, 3, {250, 200, 220, 255});
    AddPng(set, dir + "back31.png", petals);
    AddPng(set, dir + "back32.png", Hills(300, 5, {140, 90, 80, 255}, 172, 14));
    AddPng(set, dir + "back40.png", sky({90, 100, 160, 255}, 300));
    AddPng(set, dir + "back41.png", Hills(300, 1, {40, 40, 70, 255}, 178, 8));
    AddPng(set, dir + "back50.png", sky({250, 230, 170, 255}, 300));
    AddPng(set, dir + "back51.png", Hills(300, 2, {200, 170, 90, 255}, 140, 30));
    AddPng(set, dir + "back52.png", Hills(300, 3, {160, 120, 60, 255}, 172, 14));
    AddPng(set, dir + "back60.png", Hills(300, 0, {200, 220, 230, 255}, 110, 50));
    AddPng(set, dir + "back61.png", Hills(300, 1, {150, 190, 210, 255}, 140, 30));
    AddPng(set, dir + "back62.png", Hills(300, 4, {90, 140, 170, 255}, 172, 12));
    AddPng(set, dir + "back70.png", sky({40, 40, 90, 255}, 300));
    AddPng(set, dir + "back71.png", Hills(300, 2, {20, 30, 50, 255}, 172, 16));
    AddPng(set, dir + "back100.png", sky({250, 200, 160, 255}, 240));
    for (int n = 101; n <= 104; ++n) {
        Canvas layer(240, 180, kClear);
        const int y = 60 + 30 * (n - 101);
        layer.FillRect(0, y, 240, 180 - y, IndexColour(n));
        AddPng(set, dir + "back" + std::to_string(n) + ".png", layer);
    }
    Canvas end(480, 360, {20, 20, 30, 255});
    end.DrawTextInBox(140, 150, 200, 60, "おわり", {240, 240, 240, 255}, 40);
    AddPng(set, dir + "back110.png", end);
    Canvas title(960, 720, {10, 10, 20, 255});
    title.DrawLabel(330, 330, "VORNHAL", {240, 230, 200, 255}, 6);
    AddPng(set, dir + "back0.png", title);
    Canvas credit(480, 140, kClear);
    credit.FillRect(0, 30, 480, 90, {0, 0, 0, 120});
    AddPng(set, dir + "creditBase.png", credit);
    // The 14 scene ends in samples of the ending tune (22050 a second, 240 seconds long): the title for
    // 5 seconds, black until the theme comes in at 10, then the nine walks with the credits 23.5 seconds
    // each (211.5 in all: the 46 entries need 204, and a slow machine's frames a little more), the
    // walkers rising and the closing pictures; the last scene's end lies past the tune's, so おわり stays
    // on the screen after the music until the player leaves.
    const double ends_s[14] = {5.0,   9.5,   33.0,  56.5,  80.0,  103.5, 127.0,
                               150.5, 174.0, 197.5, 221.0, 227.0, 234.0, 245.0};
    std::string times;
    for (double s : ends_s) times += std::to_string(static_cast<int>(s * 22050)) + "\r\n";
    set.AddText(dir + "endingState.csv", times);
}

}  // namespace

void AddBookAndEndingFiles(DataSet& set) {
    set.AddText("dat\\vh_dat3\\doll\\DollCaption.csv", DollCaptionCsv());
    AddBookImages(set);
    AddCostumeImages(set);
    AddProfileImages(set);
    AddEndingImages(set);
}

}  // namespace mkdata

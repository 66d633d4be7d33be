// Sample data of the shell's scenes: the opening movie, the title's images, the settings screen's and
// the name input's images and texts, and talk scripts with stand pictures and name boxes for a few
// speakers. Placeholders of the sizes the scenes expect; texts are Shift-JIS
// with CR LF line ends.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/mkdata/dataset.h"
#include "tools/mkdata/field_gen.h"
#include "tools/mkdata/image_gen.h"
#include "tools/mkdata/movie_gen.h"

namespace mkdata {

namespace {

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kInk{40, 40, 60, 255};
constexpr Rgba kFrame{120, 90, 60, 255};

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// A triangle pointing right.
void RightArrow(Canvas& c, Rgba colour) {
    const int w = c.Width(), h = c.Height();
    for (int x = 0; x < w; ++x) {
        const int half = (h / 2) * (w - x) / w;
        c.FillRect(x, h / 2 - half, 1, 2 * half > 0 ? 2 * half : 1, colour);
    }
}


void AddOpeningMovie(DataSet& set) {
    MovieGenOptions movie;
    movie.width = 480;
    movie.height = 360;
    movie.fps = 24;
    movie.frames = 96;  // four seconds
    movie.colour_every = 12;
    movie.quality = 40;
    set.Add("dat\\vh_dat2\\opening\\opening.ogv", MakeGeneratedMovie(movie));
}

void AddTitleImages(DataSet& set) {
    const std::string dir = "dat\\vh_dat1\\title\\";
    // The logo: letters on a transparent sheet the size of the logo canvas.
    constexpr int kLogoW = 910, kLogoH = 390;
    const std::string name = "VORNHAL";
    const int scale = 18;
    const int text_w = static_cast<int>(name.size()) * 6 * scale - scale;
    const int lx = (kLogoW - text_w) / 2, ly = 100;
    Canvas letters(kLogoW, kLogoH);
    letters.DrawLabel(lx, ly, name, {250, 214, 90, 255}, scale);
    AddPng(set, dir + "logoStr.png", letters);

    Canvas base(kLogoW, kLogoH);
    base.FillRect(lx - 40, ly - 30, text_w + 80, 7 * scale + 110, {50, 40, 110, 220});
    base.FrameRect(lx - 40, ly - 30, text_w + 80, 7 * scale + 110, {250, 240, 200, 255}, 6);
    base.DrawLabel(lx + text_w - 78 * 6, ly + 7 * scale + 24, "DOLL HANDLERS", {230, 230, 255, 255}, 6);
    AddPng(set, dir + "logoBase.png", base);

    Canvas flare(kLogoW, kLogoH);
    flare.FillGlow(kLogoW / 2, kLogoH / 2 - 20, 300, {255, 200, 120, 200});
    AddPng(set, dir + "logoFlare.png", flare);

    // The shine: a soft vertical band, brightest in the middle.
    Canvas shine(120, kLogoH);
    for (int x = 0; x < 120; ++x) {
        const double k = 1.0 - std::fabs(x - 59.5) / 60.0;
        shine.FillRect(x, 0, 1, kLogoH, {255, 255, 255, static_cast<std::uint8_t>(std::lround(255 * k * k))});
    }
    AddPng(set, dir + "logoEf.png", shine);

    Canvas sky(240, 180);
    for (int y = 0; y < 180; ++y) {
        const int t = y * 255 / 179;
        sky.FillRect(0, y, 240, 1, {static_cast<std::uint8_t>(60 + t / 3), static_cast<std::uint8_t>(120 + t / 3), 235, 255});
    }
    AddPng(set, dir + "sky.png", sky);

    Canvas cloud(370, 109);
    const int blobs[][3] = {{40, 60, 22}, {70, 50, 28}, {100, 62, 20}, {210, 40, 18}, {236, 34, 22},
                            {262, 44, 16}, {320, 80, 14}, {338, 74, 17}};
    // One see-through shape of overlapping puffs: no puff shows through another.
    for (const auto& b : blobs) cloud.SetCircle(b[0], b[1], b[2], {255, 255, 255, 230});
    AddPng(set, dir + "cloud.png", cloud);

    Canvas ground(240, 180);
    for (int x = 0; x < 240; ++x) {
        const int top = 140 + static_cast<int>(std::lround(10 * std::sin(x / 24.0)));
        ground.FillRect(x, top, 1, 180 - top, {70, 150, 70, 255});
        ground.FillRect(x, top, 1, 2, {120, 200, 110, 255});
    }
    AddPng(set, dir + "ground.png", ground);

    // Three frames of a little flag waving at the foot of the screen.
    Canvas ani(150, 90);
    for (int cell = 0; cell < 3; ++cell) {
        const int x0 = cell * 50;
        ani.FillRect(x0 + 10, 20, 3, 70, {90, 60, 40, 255});
        for (int x = 0; x < 26; ++x) {
            const int dy = static_cast<int>(std::lround(3 * std::sin((x + cell * 8) / 5.0)));
            ani.FillRect(x0 + 13 + x, 22 + dy, 1, 16, {220, 60, 60, 255});
        }
    }
    AddPng(set, dir + "ani.png", ani);

    // The menu: start, settings, quit, one 256 x 80 cell each.
    Canvas menu(256, 240);
    const char* const entries[3] = {"START", "SETTINGS", "QUIT"};
    for (int i = 0; i < 3; ++i) {
        const std::string entry = entries[i];
        const int w = static_cast<int>(entry.size()) * 24 - 4;
        menu.DrawLabel((256 - w) / 2 + 2, i * 80 + 26, entry, {30, 30, 50, 255}, 4);
        menu.DrawLabel((256 - w) / 2, i * 80 + 24, entry, kWhite, 4);
    }
    AddPng(set, dir + "menu.png", menu);

    Canvas cursor(256, 80);
    cursor.FillRect(8, 12, 240, 56, {255, 220, 120, 110});
    cursor.FrameRect(8, 12, 240, 56, {255, 240, 180, 255}, 3);
    AddPng(set, dir + "cursor.png", cursor);

    // The cursor's wipe: brightest in the middle, so the highlight opens from its centre outwards.
    Canvas wipe(256, 80);
    for (int x = 0; x < 256; ++x) {
        const int v = 255 - static_cast<int>(std::lround(std::fabs(x - 127.5) * 2));
        const std::uint8_t g = static_cast<std::uint8_t>(v < 0 ? 0 : v);
        wipe.FillRect(x, 0, 1, 80, {g, g, g, 255});
    }
    AddPng(set, dir + "cursorBlend.png", wipe);
}

// The name input's box; the other window images are the boot's common graphics.
void AddNameInputBox(DataSet& set) {
    const std::string dir = "dat\\vh_dat1\\common\\graphic\\";
    // Centred at (240, 160) of the half-size screen: the caption sits at its top, the typed text at
    // (80, 178) on the line.
    Canvas input(340, 96, {255, 255, 255, 235});
    input.FrameRect(0, 0, 340, 96, {90, 110, 160, 255}, 3);
    input.FillRect(10, 88, 320, 2, {170, 180, 210, 255});
    AddPng(set, dir + "inputBox.png", input);
}

void AddSettingsImages(DataSet& set) {
    const std::string dir = "dat\\vh_dat1\\config\\";
    // The main page carries the row labels; the values are drawn by the screen.
    Canvas main(480, 360, {226, 232, 244, 255});
    main.FillRect(0, 0, 480, 30, {70, 90, 150, 255});
    main.DrawTextInBoxLeft(12, 3, 200, 24, "設定", kWhite, 18);
    // The row names end before x 180: the screen writes the values from x 185 on.
    const char* const rows[9] = {"BGM の音量", "効果音の音量", "文字の速さ", "戦闘アニメ", "パッドのボタン",
                                 "プロフィールの人形", "ウィンドウの固定", "描画", "戻る"};
    for (int r = 0; r < 9; ++r) {
        main.FillRect(20, 42 + 27 * r, 440, 24, {240, 244, 252, 255});
        if (r != 8) main.DrawTextInBoxLeft(44, 42 + 27 * r, 136, 24, rows[r], kInk, 14);
    }
    // The last row: back on the left, the defaults in the middle where the cursor points at them.
    main.DrawTextInBoxLeft(44, 258, 120, 24, rows[8], kInk, 14);
    main.DrawTextInBoxLeft(198, 258, 200, 24, "はじめの設定に戻す", kInk, 14);
    main.FillRect(10, 306, 460, 30, {250, 250, 240, 255});
    main.FrameRect(10, 306, 460, 30, {150, 150, 170, 255});
    AddPng(set, dir + "mainBack.png", main);

    Canvas box(78, 22, {255, 236, 170, 255});
    box.FrameRect(0, 0, 78, 22, {200, 140, 40, 255}, 2);
    AddPng(set, dir + "mainBox.png", box);

    Canvas cursor(16, 16);
    RightArrow(cursor, {220, 80, 40, 255});
    AddPng(set, dir + "cursor.png", cursor);

    // The change mark beside a volume: it points left, and is mirrored for an increase.
    Canvas change(12, 14);
    for (int x = 0; x < 12; ++x) {
        const int half = 7 * (x + 1) / 12;
        change.FillRect(x, 7 - half, 1, 2 * half, {240, 120, 40, 255});
    }
    AddPng(set, dir + "onVolChange.png", change);

    Canvas keys(480, 360, {230, 236, 226, 255});
    keys.FillRect(0, 0, 480, 30, {70, 120, 80, 255});
    keys.DrawTextInBoxLeft(12, 3, 300, 24, "パッドのボタン", kWhite, 18);
    keys.FillRect(10, 306, 460, 30, {250, 250, 240, 255});
    AddPng(set, dir + "keyBack.png", keys);

    Canvas key_box(190, 24, {255, 250, 200, 160});
    key_box.FrameRect(0, 0, 190, 24, {220, 160, 40, 255}, 2);
    AddPng(set, dir + "keyBox.png", key_box);
}

void AddNameInputTexts(DataSet& set) {
    const std::string dir = "dat\\vh_dat1\\common\\message\\";
    set.AddText(dir + "TextInputMessage.txt",
                Lines({
                    "あなたの名前を教えてください。\\n入力したら[Enter]キーを押してね。",
                    "この人形にニックネームをつけてあげましょう。",
                    "ボックスの新しい名前を入力してください。",
                    "その名前は使えません。\\n１～１０文字で、先頭に空白を入れず、\\n% と \\\\ を使わずに入力してください。",
                }));
    set.AddText(dir + "TextInputCaption.txt",
                Lines({"なまえ（１０文字まで）", "\\tのニックネーム", "ボックスの名前（１０文字まで）"}));
    set.AddText(dir + "TextInputCheckMessage.txt",
                Lines({"「\\t」でいいですか？\\n[Enter]で決定、[BackSpace]で入力に戻ります。"}));
}

void AddTalkFiles(DataSet& set) {
    const std::string box_dir = "dat\\vh_dat1\\talkImage\\box\\";
    Canvas box1(8, 23, {250, 246, 236, 255});
    box1.FillRect(0, 0, 8, 2, kFrame);
    box1.FillRect(0, 21, 8, 2, kFrame);
    AddPng(set, box_dir + "nameBox1.png", box1);
    Canvas box2(12, 23);
    for (int y = 0; y < 23; ++y) {
        const int w = 12 - std::abs(11 - y) / 2;
        box2.FillRect(0, y, w, 1, {250, 246, 236, 255});
        box2.FillRect(w - 2 > 0 ? w - 2 : 0, y, 2, 1, kFrame);
    }
    box2.FillRect(0, 0, 6, 2, kFrame);
    box2.FillRect(0, 21, 6, 2, kFrame);
    AddPng(set, box_dir + "nameBox2.png", box2);

    // Stand pictures: a figure in the speaker's own colour.
    const std::string stand_dir = "dat\\vh_dat1\\talkImage\\stand\\";
    for (int id = 1; id <= 3; ++id) {
        Canvas stand(360, 640);
        Rgba colour = IndexColour(id * 3);
        colour.a = 255;
        stand.FillCircle(180, 110, 70, colour);
        stand.FillRect(95, 190, 170, 450, colour);
        stand.FillRect(60, 210, 35, 220, colour);
        stand.FillRect(265, 210, 35, 220, colour);
        // A face and hair in a darker shade: the colour tells the speakers apart.
        stand.FillRect(110, 40, 140, 30, Rgba{static_cast<std::uint8_t>(colour.r / 2),
                                              static_cast<std::uint8_t>(colour.g / 2),
                                              static_cast<std::uint8_t>(colour.b / 2), 255});
        stand.FillCircle(155, 110, 9, {30, 30, 40, 255});
        stand.FillCircle(205, 110, 9, {30, 30, 40, 255});
        stand.FillRect(160, 145, 40, 6, {30, 30, 40, 255});
        char name[32];
        std::snprintf(name, sizeof(name), "%03d.png", id);
        AddPng(set, stand_dir + name, stand);
    }

    const std::string talk_dir = "dat\\vh_dat3\\script\\talk\\";
    set.AddText(talk_dir + "000\\00050.txt",
                Lines({
                    "ミレイ",
                    "1",
                    "あら、\\pじゃない。\\n今日もお人形さんと一緒なのね。",
                    kTalkNextPage,
                    "わたしの人形・・・見せてあげようか？",
                    "\\o店番のトウゴ",
                    "\\s2",
                    "おっと、ミレイちゃんの話は長いぞ。\\n\\pくん、何か買っていくかい？",
                }));
    set.AddText(talk_dir + "000\\00051.txt",
                Lines({
                    "トウゴ",
                    "2",
                    "いらっしゃい！\\n今日は何にする？",
                }));
    set.AddText(talk_dir + "000\\00052.txt",
                Lines({
                    "",
                    "0",
                    "看板がある。\\n「この先、人形遣いの村」",
                }));
}

}  // namespace

void AddShellSceneFiles(DataSet& set) {
    AddOpeningMovie(set);
    AddTitleImages(set);
    AddNameInputBox(set);
    AddSettingsImages(set);
    AddNameInputTexts(set);
    AddTalkFiles(set);
}

}  // namespace mkdata

// Sample data: the network scene's images (dat\vh_dat1\network) and the stand names of the character
// images (dat\vh_dat3\name\StandName.csv). Placeholders of the sizes and grids the scene loads, with
// the words of the menu items, the settings rows and the buttons.
#include <string>

#include "tools/mkdata/dataset.h"
#include "tools/mkdata/image_gen.h"

namespace mkdata {

namespace {

constexpr Rgba kInk{40, 40, 60, 255};
constexpr Rgba kPaper{236, 232, 220, 255};

// A framed panel; `words`, when given, centred on it.
Canvas Panel(int w, int h, Rgba fill, const std::string& words) {
    Canvas c(w, h, fill);
    c.FrameRect(0, 0, w, h, kInk, 2);
    if (!words.empty()) c.DrawTextInBox(0, 0, w, h, words, kInk, 24);
    return c;
}

// The small element marks (cell = element, stacked top to bottom): a chip in the element's colour;
// cell 0 (no element) is clear.
Canvas ElementChips(int w, int h) {
    Canvas c(w, 17 * h);
    for (int n = 1; n < 17; ++n) {
        c.FillRect(0, n * h, w, h, ElementColour(n));
        c.FrameRect(0, n * h, w, h, kInk);
    }
    return c;
}

// The main menu's items, by item: wait as the host, connect to an address typed in, connect to the
// address on the clipboard, the settings, the replays.
const char* const kMenuItems[5] = {"対戦相手を待つ", "アドレスを入力して接続", "コピーしたアドレスに接続",
                                   "対戦の設定", "リプレイを見る"};

// menuBase.png (310 x 150, drawn at twice its size centred on the menu): the five items, each where
// its menuCommand.png cell lands (7, 6 + 28 x item).
Canvas MenuBase() {
    Canvas c = Panel(310, 150, kPaper, "");
    for (int k = 0; k < 5; ++k) c.DrawTextInBox(7, 6 + 28 * k, 296, 24, kMenuItems[k], kInk, 16);
    return c;
}

// menuCommand.png: the item under the cursor, lit: 1 column x 5 rows of 296 x 24.
Canvas MenuCommands() {
    Canvas c(296, 5 * 24);
    for (int k = 0; k < 5; ++k) {
        c.FillRect(0, 24 * k, 296, 24, Rgba{250, 214, 90, 255});
        c.FrameRect(0, 24 * k, 296, 24, kInk);
        c.DrawTextInBox(0, 24 * k, 296, 24, kMenuItems[k], kInk, 16);
    }
    return c;
}

// settingBack.png (960 x 720, at its own size): the names of the ten settings rows, each on the row
// the cursor (54, 24 + 54 x row, 400 x 44) marks; the values are written right of them.
Canvas SettingsBack() {
    const char* const rows[10] = {"ルール", "アバター", "称号", "名前", "ポート番号", "ニックネーム表示",
                                  "リプレイ保存", "集計への協力", "初期設定に戻す", "戻る"};
    Canvas c = Panel(960, 720, Rgba{200, 210, 230, 255}, "");
    for (int r = 0; r < 10; ++r) c.DrawText(74, 24 + 54 * r + 10, rows[r], kInk, 24);
    return c;
}

// The avatar ids of the network settings and names of our own for them.
constexpr int kAvatarIds[32] = {1000, 1001, 300, 303, 306, 307, 308, 309, 310, 311, 312, 313, 314, 315, 317, 318,
                                319,  320,  321, 322, 324, 325, 326, 327, 328, 329, 330, 331, 332, 340, 341, 342};

std::string StandNameCsv() {
    std::string text;
    const int last = 1001;
    for (int id = 0; id <= last; ++id) {
        std::string name;
        for (int k = 0; k < 32; ++k) {
            if (kAvatarIds[k] != id) continue;
            if (id == 1000) name = "少女の人形遣い";
            else if (id == 1001) name = "少年の人形遣い";
            else name = "旅の人形遣い" + std::to_string(k - 1);
        }
        if (name.empty() && id != 301) name = "Stand" + std::to_string(id);  // line 302 stays empty
        text += name + "\r\n";
    }
    return text;
}

}  // namespace

void AddNetworkFiles(DataSet& set) {
    const std::string folder = "dat\\vh_dat1\\network\\";
    const Rgba sky{120, 170, 230, 255}, sand{220, 200, 150, 255}, slate{70, 90, 120, 255};
    AddPng(set, folder + "menuCommand.png", MenuCommands());
    // csr.png: the two brackets either side of the menu item under the cursor, left and right.
    Canvas brackets(20, 29);
    const Rgba red{220, 70, 60, 255};
    for (int side = 0; side < 2; ++side) {
        const int x = side * 10;
        brackets.FillRect(x + (side == 0 ? 1 : 6), 1, 3, 27, red);
        brackets.FillRect(x + 1, 1, 8, 3, red);
        brackets.FillRect(x + 1, 25, 8, 3, red);
    }
    AddPng(set, folder + "csr.png", brackets);
    AddPng(set, folder + "elmIcon.png", ElementChips(12, 8));
    AddPng(set, folder + "menuBase.png", MenuBase());
    AddPng(set, folder + "footer.png", Panel(468, 40, slate, ""));
    AddPng(set, folder + "header.png", Panel(480, 32, slate, ""));
    AddPng(set, folder + "header2.png", Panel(440, 24, slate, ""));
    AddPng(set, folder + "return.png", Panel(64, 40, sand, "戻る"));
    AddPng(set, folder + "returnCsr.png", Panel(66, 42, Rgba{255, 220, 80, 160}, ""));
    AddPng(set, folder + "inputBox.png", Panel(400, 200, kPaper, ""));
    AddPng(set, folder + "mBox.png", Panel(400, 160, kPaper, ""));
    AddPng(set, folder + "bgmBase.png", Panel(300, 20, sky, ""));
    AddPng(set, folder + "settingBack.png", SettingsBack());
    AddPng(set, folder + "settingCsr.png", Panel(200, 22, Rgba{255, 220, 80, 70}, ""));  // the row's name shows through
    AddPng(set, folder + "selectBack.png", Panel(480, 360, Rgba{190, 200, 220, 255}, ""));
    AddPng(set, folder + "selectBase.png", Panel(192, 112, kPaper, ""));
    AddPng(set, folder + "selectBlack.png", Canvas(192, 112, Rgba{0, 0, 0, 255}));
    AddPng(set, folder + "selectCsr.png", Panel(200, 120, Rgba{255, 220, 80, 120}, ""));
    AddPng(set, folder + "okCommand.png", Panel(120, 60, sand, "決定"));
    AddPng(set, folder + "dollBase.png", Panel(312, 56, kPaper, ""));
    AddPng(set, folder + "repBack.png", Panel(480, 360, kPaper, ""));
    AddPng(set, folder + "repBase.png", Canvas(480, 360));
    set.AddText("dat\\vh_dat3\\name\\StandName.csv", StandNameCsv());
}

}  // namespace mkdata

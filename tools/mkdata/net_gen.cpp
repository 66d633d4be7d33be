// Sample data: the network scene's images (dat\vh_dat1\network) and the stand names of the character
// images (dat\vh_dat3\name\StandName.csv). Labelled placeholders of the sizes and grids the scene loads.
#include <string>

#include "tools/mkdata/dataset.h"
#include "tools/mkdata/image_gen.h"

namespace mkdata {

namespace {

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kInk{40, 40, 60, 255};
constexpr Rgba kPaper{236, 232, 220, 255};

Canvas Panel(int w, int h, Rgba fill, const std::string& label) {
    Canvas c(w, h, fill);
    c.FrameRect(0, 0, w, h, kInk, 2);
    if (!label.empty()) c.DrawLabel(4, 4, label, kInk);
    return c;
}

// `count` cells of w x h stacked top to bottom (across == 1) or side by side, each labelled n.
Canvas Cells(int count, int across, int w, int h) {
    const int down = (count + across - 1) / across;
    Canvas c(across * w, down * h);
    for (int n = 0; n < count; ++n) {
        const int x = (n % across) * w, y = (n / across) * h;
        c.FillRect(x, y, w, h, IndexColour(n));
        c.FrameRect(x, y, w, h, kInk);
        if (h >= 8) c.DrawLabel(x + 1, y + (h - 7) / 2, std::to_string(n), kWhite);
    }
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
    AddPng(set, folder + "menuCommand.png", Cells(5, 1, 296, 24));
    AddPng(set, folder + "csr.png", Cells(2, 2, 10, 29));
    AddPng(set, folder + "elmIcon.png", Cells(17, 1, 12, 8));
    AddPng(set, folder + "menuBase.png", Panel(310, 150, kPaper, "MENU"));
    AddPng(set, folder + "footer.png", Panel(468, 40, slate, "FOOTER"));
    AddPng(set, folder + "header.png", Panel(480, 32, slate, "HEADER"));
    AddPng(set, folder + "header2.png", Panel(440, 24, slate, "HEADER2"));
    AddPng(set, folder + "return.png", Panel(64, 40, sand, "RETURN"));
    AddPng(set, folder + "returnCsr.png", Panel(66, 42, Rgba{255, 220, 80, 160}, ""));
    AddPng(set, folder + "inputBox.png", Panel(400, 200, kPaper, "INPUT"));
    AddPng(set, folder + "mBox.png", Panel(400, 160, kPaper, "MESSAGE"));
    AddPng(set, folder + "bgmBase.png", Panel(300, 20, sky, ""));
    AddPng(set, folder + "settingBack.png", Panel(960, 720, Rgba{200, 210, 230, 255}, "SETTINGS"));
    AddPng(set, folder + "settingCsr.png", Panel(200, 22, Rgba{255, 220, 80, 160}, ""));
    AddPng(set, folder + "selectBack.png", Panel(480, 360, Rgba{190, 200, 220, 255}, "SELECT"));
    AddPng(set, folder + "selectBase.png", Panel(192, 112, kPaper, ""));
    AddPng(set, folder + "selectBlack.png", Canvas(192, 112, Rgba{0, 0, 0, 255}));
    AddPng(set, folder + "selectCsr.png", Panel(200, 120, Rgba{255, 220, 80, 120}, ""));
    AddPng(set, folder + "okCommand.png", Panel(120, 60, sand, "OK"));
    AddPng(set, folder + "dollBase.png", Panel(312, 56, kPaper, ""));
    AddPng(set, folder + "repBack.png", Panel(480, 360, kPaper, "REPLAY"));
    AddPng(set, folder + "repBase.png", Canvas(480, 360));
    set.AddText("dat\\vh_dat3\\name\\StandName.csv", StandNameCsv());
}

}  // namespace mkdata

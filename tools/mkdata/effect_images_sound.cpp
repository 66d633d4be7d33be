// Sample own images of the later sound skill effects under dat\vh_dat1\battle\skillGrEffect: the sound
// wave, the sweat drop, the angry mark and the pale backdrop picture. Written by mkdata's AddEveryFile.
#include <string>

#include "tools/mkdata/dataset.h"
#include "tools/mkdata/image_gen.h"

namespace mkdata {

namespace {

const std::string kFolder = "dat\\vh_dat1\\battle\\skillGrEffect\\";

}  // namespace

void AddSoundEffectImages(DataSet& set) {
    // 764's wave, 32 x 17, drawn from its left edge's middle (0, 8.5) and stretched along x: three arcs.
    Canvas noise(32, 17);
    for (int band = 0; band < 3; ++band)
        for (int y = 1; y < 16; ++y) noise.FillRect(6 + 10 * band + (y < 4 || y > 12 ? -2 : 0), y, 3, 1, {210, 230, 255, 220});
    AddPng(set, kFolder + "noise.png", noise);

    // 764's sweat drop: 3 cells of 27 x 27 in a row, the drop sliding down its cell.
    Canvas ase(81, 27);
    for (int cell = 0; cell < 3; ++cell) {
        ase.FillCircle(27 * cell + 13, 10 + 4 * cell, 6, {120, 190, 255, 230});
        ase.FillRect(27 * cell + 12, 2 + 4 * cell, 3, 6, {120, 190, 255, 230});
    }
    AddPng(set, kFolder + "ase.png", ase);

    // 773's angry mark: 2 cells of 21 x 21, a red cross of four bars (cell 1 lighter).
    Canvas ikari(42, 21);
    for (int cell = 0; cell < 2; ++cell) {
        const Rgba red = cell == 0 ? Rgba{230, 30, 30, 255} : Rgba{255, 120, 120, 255};
        ikari.FillRect(21 * cell + 3, 3, 6, 3, red);
        ikari.FillRect(21 * cell + 3, 3, 3, 6, red);
        ikari.FillRect(21 * cell + 12, 3, 6, 3, red);
        ikari.FillRect(21 * cell + 15, 3, 3, 6, red);
        ikari.FillRect(21 * cell + 3, 15, 6, 3, red);
        ikari.FillRect(21 * cell + 3, 12, 3, 6, red);
        ikari.FillRect(21 * cell + 12, 15, 6, 3, red);
        ikari.FillRect(21 * cell + 15, 12, 3, 6, red);
    }
    AddPng(set, kFolder + "ikari.png", ikari);

    // 777's picture: 240 x 180, shown at scale 4 about the screen centre under the notes.
    Canvas picture(240, 180, {250, 235, 240, 255});
    picture.FillGlow(120, 90, 80, {255, 190, 210, 255});
    picture.FrameRect(0, 0, 240, 180, {230, 170, 190, 255}, 2);
    AddPng(set, kFolder + "shiromomo.png", picture);
}

}  // namespace mkdata

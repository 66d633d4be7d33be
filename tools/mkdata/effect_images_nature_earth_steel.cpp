// Sample images of the nature 215-224, earth and steel 301-321 effects' own images under
// dat\vh_dat1\battle\skillGrEffect: cut sheets with every cell in a shade of its own, and singles sized for their draws.
#include "tools/mkdata/dataset.h"
#include "tools/mkdata/own_effect_images_gen.h"

namespace mkdata {

namespace {

const OwnEffectImage kOwnImages[] = {
    {"konohanorasenmichi", 1, 1, 64, 64, 70},  // a leaf spiral
    {"shinrinyoku", 1, 1, 120, 160, 71},       // forest light standing on its pivot (60, 150)
    {"ibaranotsuta", 2, 1, 55, 14, 72},        // far and near halves of a ring of vine
    {"yousei", 1, 1, 32, 32, 73},              // a fairy
    {"iyashinoame", 1, 1, 240, 144, 74},       // rain backdrop: copies 576 px apart at scale 4
    {"shinpinokaze", 1, 1, 240, 144, 75},      // wind backdrop, the same
    {"seiryuu", 2, 1, 118, 102, 76},           // the blue beast and its glow
    {"shintendouchi", 1, 1, 240, 220, 77},     // a sky backdrop: copies 880 px apart at scale 4
    {"shintendouchi_0", 1, 1, 233, 160, 78},   // the rock mass, hanging on its pivot (116.5, 144)
    {"shintendouchi_1", 1, 1, 235, 140, 79},   // its lower part, on (117.5, 125)
    {"groundliberate", 4, 1, 70, 47, 80},      // the burst of the earth javelins
    {"kousa", 1, 1, 270, 180, 81},             // a sandstorm backdrop: copies 1080 px apart at scale 4
    {"reflectionmirror", 1, 1, 18, 21, 82},    // a mirror turned on its pivot (9, 10.5)
    {"hamon", 1, 1, 48, 48, 83},               // a ripple
    {"anmaku", 1, 1, 960, 720, 84},            // the curtain: each half hangs from (480, 720) or (480, 0)
    {"shakegear", 2, 1, 44, 44, 85},           // the gear's two halves
    {"byakko", 2, 1, 118, 102, 86},            // the white beast and its glow
};

}  // namespace

void AddNatureEarthSteelEffectImages(DataSet& set) { AddOwnEffectImages(set, kOwnImages); }

}  // namespace mkdata

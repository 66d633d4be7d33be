// Sample images of the skill effects' own images: cut sheets with every cell numbered and singles sized
// for their draws, written under dat\vh_dat1\battle\skillGrEffect. Used by the effect image generators.
#pragma once

#include <span>

#include "tools/mkdata/dataset.h"

namespace mkdata {

struct OwnEffectImage {
    const char* file;
    int columns, rows, cell_w, cell_h;  // 1 x 1 for a single image
    int hue;
};

void AddOwnEffectImages(DataSet& set, std::span<const OwnEffectImage> images);

}  // namespace mkdata

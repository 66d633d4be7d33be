// Sample images of the illusion and sound effects' own images under dat\vh_dat1\battle\skillGrEffect:
// singles sized for their draws. Written by mkdata's AddEveryFile.
#include <string>

#include "tools/mkdata/dataset.h"
#include "tools/mkdata/image_gen.h"

namespace mkdata {

void AddIllusionAndSoundEffectImages(DataSet& set) {
    // 756's spinning projectile: a 64 x 64 disc drawn about its centre, a mark on one edge shows the turn.
    Canvas spin(64, 64);
    spin.FillGlow(32, 32, 30, {120, 200, 255, 230});
    spin.FillRect(28, 2, 8, 14, {255, 255, 255, 255});
    AddPng(set, "dat\\vh_dat1\\battle\\skillGrEffect\\ultrahightone.png", spin);
}

}  // namespace mkdata

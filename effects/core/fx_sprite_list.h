// FxSpriteList: the front layer that draws slots 0 .. n-1 with one image, each turned by its angle,
// never mirrored. The routine and its members over the shared sheets; members over an effect's own
// image are written beside that effect. Registered by the effects that use them.
#pragma once

#include "effects/core/effect_draw.h"

// The routine: the draw bracket around slots 0 .. n-1 under the alpha test, blend `mode`.
void FxSpriteList(int n, const FxImage& image, int mode);

void FxSpriteListDrawFront56(int side);   // 9, hisigata 0, 18 (also skill 58)
void FxSpriteListDrawFront127(int side);  // 9, fuda 1, 17
void FxSpriteListDrawFront163(int side);  // 256, hisigata 2, 18
void FxSpriteListDrawFront179(int side);  // 9, fuda 2, 17
void FxSpriteListDrawFront219(int side);  // 3, hisigata 3, 18
void FxSpriteListDrawFront232(int side);  // 16, petal 0, 18
void FxSpriteListDrawFront233(int side);  // 9, fuda 3, 17
void FxSpriteListDrawFront256(int side);  // 4, eigan, 17
void FxSpriteListDrawFront267(int side);  // 3, maintrap, 17
void FxSpriteListDrawFront272(int side);  // 6, tyuudama 4, 18
void FxSpriteListDrawFront273(int side);  // 9, fuda 4, 17
void FxSpriteListDrawFront307(int side);  // 4, hikariken 1, 18
void FxSpriteListDrawFront309(int side);  // 4, kunai 5, 18
void FxSpriteListDrawFront313(int side);  // 9, laser 1, 18
void FxSpriteListDrawFront327(int side);  // 9, fuda 5, 17
void FxSpriteListDrawFront371(int side);  // 3, fazer 5, 18
void FxSpriteListDrawFront375(int side);  // 9, fuda 6, 17
void FxSpriteListDrawFront421(int side);  // 9, fuda 7, 17
void FxSpriteListDrawFront474(int side);  // 9, fuda 8, 17
void FxSpriteListDrawFront522(int side);  // 4, moon 8, 18
void FxSpriteListDrawFront524(int side);  // 9, fuda 9, 17
void FxSpriteListDrawFront566(int side);  // 9, fuda 11, 17
void FxSpriteListDrawFront623(int side);  // 9, fuda 10, 17
void FxSpriteListDrawFront680(int side);  // 9, fuda 12, 17
void FxSpriteListDrawFront710(int side);  // 4, kunai 13, 18
void FxSpriteListDrawFront741(int side);  // 9, fuda 13, 17
void FxSpriteListDrawFront761(int side);  // 3, hosi 14, 18
void FxSpriteListDrawFront782(int side);  // 9, fuda 14, 17

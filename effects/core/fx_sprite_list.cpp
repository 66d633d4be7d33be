// The sprite list routine and its members over the shared sheets (see fx_sprite_list.h).
#include "effects/core/fx_sprite_list.h"

#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"

// The handle is looked up once, so all n slots show one cell; side plays no part and nothing is
// mirrored.
void FxSpriteList(int n, const FxImage& image, int mode) {
    BeginEffectDraw();
    const int handle = FxImageHandle(image);
    // Angles are read per slot, so each slot turns on its own.
    for (int i = 0; i < n; ++i) DrawSlotRotated(i, handle, mode, skill_gr_work.angle[i], 0);
    EndEffectDraw();
}

// Each member only fixes the count, the sheet cell and the blend (17 or 18), and ignores its side
// argument.
void FxSpriteListDrawFront56(int) { FxSpriteList(9, {kSheetHisigata, 0}, 18); }
void FxSpriteListDrawFront127(int) { FxSpriteList(9, {kSheetFuda, 1}, 17); }
// This is the one member that walks 256 slots; the others draw 3 to 16.
void FxSpriteListDrawFront163(int) { FxSpriteList(256, {kSheetHisigata, 2}, 18); }
void FxSpriteListDrawFront179(int) { FxSpriteList(9, {kSheetFuda, 2}, 17); }
void FxSpriteListDrawFront219(int) { FxSpriteList(3, {kSheetHisigata, 3}, 18); }
void FxSpriteListDrawFront232(int) { FxSpriteList(16, {kSheetPetal, 0}, 18); }
void FxSpriteListDrawFront233(int) { FxSpriteList(9, {kSheetFuda, 3}, 17); }
void FxSpriteListDrawFront256(int) { FxSpriteList(4, {kSheetEigan, 0}, 17); }
void FxSpriteListDrawFront267(int) { FxSpriteList(3, {kSheetMaintrap, 0}, 17); }
void FxSpriteListDrawFront272(int) { FxSpriteList(6, {kSheetTyuudama, 4}, 18); }
void FxSpriteListDrawFront273(int) { FxSpriteList(9, {kSheetFuda, 4}, 17); }
void FxSpriteListDrawFront307(int) { FxSpriteList(4, {kSheetHikariken, 1}, 18); }
void FxSpriteListDrawFront309(int) { FxSpriteList(4, {kSheetKunai, 5}, 18); }
void FxSpriteListDrawFront313(int) { FxSpriteList(9, {kSheetLaser, 1}, 18); }
void FxSpriteListDrawFront327(int) { FxSpriteList(9, {kSheetFuda, 5}, 17); }
void FxSpriteListDrawFront371(int) { FxSpriteList(3, {kSheetFazer, 5}, 18); }
void FxSpriteListDrawFront375(int) { FxSpriteList(9, {kSheetFuda, 6}, 17); }
void FxSpriteListDrawFront421(int) { FxSpriteList(9, {kSheetFuda, 7}, 17); }
void FxSpriteListDrawFront474(int) { FxSpriteList(9, {kSheetFuda, 8}, 17); }
void FxSpriteListDrawFront522(int) { FxSpriteList(4, {kSheetMoon, 8}, 18); }
void FxSpriteListDrawFront524(int) { FxSpriteList(9, {kSheetFuda, 9}, 17); }
void FxSpriteListDrawFront566(int) { FxSpriteList(9, {kSheetFuda, 11}, 17); }
void FxSpriteListDrawFront623(int) { FxSpriteList(9, {kSheetFuda, 10}, 17); }
void FxSpriteListDrawFront680(int) { FxSpriteList(9, {kSheetFuda, 12}, 17); }
void FxSpriteListDrawFront710(int) { FxSpriteList(4, {kSheetKunai, 13}, 18); }
void FxSpriteListDrawFront741(int) { FxSpriteList(9, {kSheetFuda, 13}, 17); }
void FxSpriteListDrawFront761(int) { FxSpriteList(3, {kSheetHosi, 14}, 18); }
void FxSpriteListDrawFront782(int) { FxSpriteList(9, {kSheetFuda, 14}, 17); }

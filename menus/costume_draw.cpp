// The costume scene's page: the previewed doll, the list of sheets, the return button and the question.
// Drawn by the costume scene's frame.
#include "app/image_draw.h"
#include "app/message_window.h"
#include "app/text_draw.h"
#include "data/doll_services.h"
#include "kit/kit.h"
#include "menus/costume.h"

namespace {

// Scales the image 2x; the image handle goes between x and y in DrawGraphScaled's argument order.
void Twice(int x, int y, int image) { DrawGraphScaled(x, image, y, 2.0f, 1); }

}  // namespace

void DrawCostume() {
    const CostumeState& c = costume;
    const CostumeImages& im = costume_images;
    // Called once per drawn frame because it advances the preview counter; a second call would
    // make the pose animate twice as fast.
    const int cell = StepCostumePreview();
    Twice(0, 0, im.back);
    // The list is read only when the species has at least one sheet, and a zero cell (sheet not
    // available) is skipped, not drawn.
    if (c.costume_count > 0) {
        const int sheet = c.costume_list[c.costume_cursor];
        const int image = GetDollSpriteCell(c.costume_species, sheet, cell);
        if (image != 0) DrawGraphScaled(-26, image, 0, 4.0f, 1);
    }
    // Drawn after the 4x preview so this layer sits over the doll.
    Twice(0, 0, im.back2);
    const unsigned black = KitPackColor(0, 0, 0);
    const int current = CurrentCostume();
    for (int i = 0; i < c.costume_count; ++i) {
        // Rows are 110 apart from y 130: the third sheet (i = 2) sits at y 350.
        const int y = 130 + 110 * i;
        // CurrentCostume gives 255 when the slot has no doll, which matches no sheet number, so no
        // row is greyed then.
        const bool worn = c.costume_list[i] == current;
        if (worn) KitSetTint(128, 128, 128);
        Twice(500, y, im.item_base[4]);
        KitDrawTextScaled(520, y + 10, 2.0, 2.0, CostumeNames[c.costume_list[i]], black, GetFont14(0), 0, 0);
        // The tint is put back to white so the following rows and images are not dimmed too.
        if (worn) KitSetTint(255, 255, 255);
    }
    if (c.costume_mode == kCostumeList) Twice(500, 130 + 110 * c.costume_cursor, im.item_base[2]);
    if (c.costume_mode == kCostumeQuestion) Twice(500, 130 + 110 * c.costume_cursor, im.item_base[3]);
    Twice(12, 620, im.footer);
    Twice(816, 626, im.command[12]);
    if (c.costume_mode == kCostumeQuestion) {
        Twice(816, 550, im.command[10]);
        Twice(816, 626, im.command[11]);
    }
    // answer_no picks the button row: 0 puts the cursor at y 550, 1 at y 626, where the return
    // button is drawn.
    if (c.costume_mode == kCostumeReturn || c.costume_mode == kCostumeQuestion)
        Twice(816, 550 + 76 * c.answer_no, im.command_csr);
    const char* line = c.costume_mode == kCostumeQuestion ? "この衣装でいいですか？" : "どの衣装にしますか？(LRでアクション変更)";
    DrawStringScaledCentered(412, 648, black, 2.0, 2.0, line, GetFont14(0));
}

// The field's event overlays, drawn in a fixed order over the map, objects and player. The state they
// show is set by the event interpreter and the gender choice.
#include "field/field_overlays.h"

#include <cstdio>
#include <cstring>

#include "app/image_draw.h"
#include "app/message_window.h"
#include "app/scenes.h"
#include "app/text_draw.h"
#include "app/window.h"
#include "data/player_state.h"
#include "field/event_gifts.h"
#include "field/event_interpreter.h"
#include "field/gender_choice.h"
#include "field/map_files.h"
#include "kit/kit.h"

// The narration is centred on x: its text starts at x minus the message width and, drawn at twice
// size, is twice that width wide, so it ends at x plus the width.
Vec2 narration_pos = {480.0f, 360.0f};
std::int32_t narration_arrow_frames = 0;

namespace {

constexpr unsigned kBlack = 0x000000;
constexpr unsigned kWhite = 0xFFFFFF;
constexpr int kMoneyRight = 940;

// Measures the whole string unscaled; the callers double it because their text is drawn at 2.0.
int TextWidth(const char* text, int font) { return KitTextWidth(text, static_cast<int>(std::strlen(text)), font); }

void DrawBars() {
    const int h = letterbox_height;
    // Both bands are letterbox_height tall, one at the top and one at the bottom; zero or a
    // negative height draws no bars.
    if (h <= 0) return;
    KitDrawRect(0, 0, kGameWidth, h, kBlack, 1);
    KitDrawRect(0, kGameHeight - h, kGameWidth, kGameHeight, kBlack, 1);
}

void DrawBanner() {
    // The banner position, truncated, is the backing's bottom edge; 0 hides it. The backing is 60
    // rows tall and 2w + 60 wide against the right edge; with w = 100 it starts 260 pixels from
    // the right and the text 230, leaving 30 pixels on each side.
    const int p = static_cast<int>(map_banner_pos);
    if (p == 0) return;
    const int font = GetFont19(-1);
    const int w = TextWidth(map_banner_text, font);
    KitDrawImageStretched(kGameWidth - 2 * w - 60, p - 60, kGameWidth, p, banner_image, 1);
    KitDrawTextScaled(kGameWidth - 2 * w - 30, p - 48, 2.0, 2.0, map_banner_text, kBlack, font);
}

void DrawMoney() {
    if (!money_display_on) return;
    const int font = GetFont19(-1);
    KitDrawImageStretched(450, 10, 950, 70, banner_image, 1);
    KitDrawTextScaled(460, 22, 2.0, 2.0, "所持金", kBlack, font);
    char digits[64], text[80];
    FormatFullWidthNumber(digits, sizeof(digits), player_state.money, 1);
    std::snprintf(text, sizeof(text), "%s 円", digits);
    // Right-aligned at kMoneyRight: the text starts there less its doubled width.
    KitDrawTextScaled(kMoneyRight - 2 * TextWidth(text, font), 22, 2.0, 2.0, text, kBlack, font);
}

void DrawPicture() {
    if (event_picture_alpha <= 0 || event_picture <= 0) return;
    // The picture is drawn only when both its image and its alpha are positive, and an alpha above
    // 255 is clamped; the blend is set back to 255 afterwards so later draws are not faded.
    KitSetBlendMode(17, event_picture_alpha > 255 ? 255 : event_picture_alpha);
    KitDrawImage(0, 0, event_picture, 1);
    KitSetBlendMode(17, 255);
}

void DrawNarration() {
    // The counter advances even while the narration is off.
    narration_arrow_frames = (narration_arrow_frames + 1) % 48;
    if (!narration_on) return;
    const int font = GetFont19(0);
    const int w = GetMessageWidth(font);
    const int left = static_cast<int>(narration_pos.x) - w;
    DrawMessage(font, left, 351, kWhite, 3, 2.0);
    // The arrow shows only in narration states 2 and 3, 16 pixels past the text's right end, and
    // bobs 4 pixels: y 422 for frames 0-23 and 418 for frames 24-47.
    if (narration_state == 2 || narration_state == 3)
        DrawGraphScaled(left + 2 * w + 16, common_graphics[kCommonCursor], narration_arrow_frames >= 24 ? 418 : 422,
                        2.0f, 1);
}

}  // namespace

// The order is the stacking order: each overlay covers those drawn before it.
void DrawEventOverlays() {
    DrawBars();
    DrawBanner();
    DrawMoney();
    DrawPicture();
    DrawNarration();
    DrawGenderChoice();
    DrawEventSaveMessage();
}

void DrawMessageOverField() {
    // The caller's draw target is saved and restored, so this can be called from any target.
    const int previous = KitGetDrawTarget();
    KitSetDrawTarget(menu_half_canvas);
    // The half canvas is cleared on every call so that earlier text does not remain under the new
    // lines.
    KitClearTarget(nullptr);
    KitDrawImageStretched(0, 272, 480, 360, common_graphics[kCommonTextBox], 1);
    DrawMessage(GetFont19(-1), 15, 284, kBlack, 3, 0.0);
    KitSetDrawTarget(game_buffer);
    KitDrawImageStretched(0, 0, kGameWidth, kGameHeight, menu_half_canvas, 1);
    KitSetDrawTarget(previous);
}

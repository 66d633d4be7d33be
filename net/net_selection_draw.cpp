// The team selection screen: both offered teams, the own picks, the OK button, the cursor, the time
// left and the cross-fade cover (see net_selection.h).
#include <cstdio>

#include "app/message_window.h"
#include "app/scenes.h"
#include "app/settings.h"
#include "app/text_draw.h"
#include "data/doll_services.h"
#include "kit/kit.h"
#include "kit/sjis.h"
#include "menus/menu_frame.h"
#include "net/net_message.h"
#include "net/net_scene.h"
#include "net/net_selection.h"
#include "net/net_team.h"
#include "net/net_time_limit.h"

namespace {


unsigned Black() { return KitPackColor(0, 0, 0); }

// Draws the image at twice its size with its top-left corner at (x, y). An image id of 0 or below,
// or an image whose size cannot be read, draws nothing.
void Draw2x(int x, int y, int image) {
    int w = 0, h = 0;
    if (image <= 0 || KitGetImageSize(image, &w, &h) != 0) return;
    KitDrawImageStretched(x, y, x + 2 * w, y + 2 * h, image, 1);
}

// Returns the 1-based order in which the own slot `doll` was picked, or 0 when it was not picked.
// For example, picks {4, 1} give slot 1 the number 2. Only the first pick_count entries of picks
// are read.
int PickNumber(int doll) {
    for (int i = 0; i < net_select.pick_count; ++i)
        if (net_select.picks[i] == doll) return i + 1;
    return 0;
}

// One doll's panel at (x, y): its icon, style kind, level, accessory mark and elements.
void DrawDollPanel(const StoredDoll& doll, int x, int y, bool lit) {
    DollCore core;
    // The stored doll is scrambled, so every field is read from the unscrambled copy.
    UnscrambleDollCore(&doll, &core);
    KitDrawImage(x, y, net_images.select_base, 1);
    // A lit panel adds the base over itself at alpha 128. The mode then goes back to 17 at 255, or
    // every later draw of the frame would blend too.
    if (lit) {
        KitSetBlendMode(18, 128);  // additive
        KitDrawImage(x, y, net_images.select_base, 1);
        KitSetBlendMode(17, 255);
    }
    KitDrawImage(x + 8, y + 8, GetDollIcon(core.species), 1);
    const DollForm& form = GetDollForm(core.species, core.style);
    // Only style kinds 0-5 get an icon from the common graphics; a higher kind draws none.
    if (form.style_kind < 6) KitDrawImage(x + 80, y + 10, common_graphics[kCommonStyleIcon + form.style_kind], 1);
    char digits[32], level[48];
    FormatFullWidthNumber(digits, sizeof(digits), StoredDollLevel(core), 1);
    std::snprintf(level, sizeof(level), "Lv.%s", digits);
    KitDrawText(x + 80, y + 40, level, Black(), GetFont16(0));
    if (core.accessory != 0) KitDrawImage(x + 150, y + 10, common_graphics[kCommonItemIcon], 1);
    int ex = x + 80;
    // Elements 1-16 get a 24x16 icon, with each icon 28 pixels after the last. An element of 0 or
    // of 17 and up is skipped without taking a place, so a lone second element still sits at x +
    // 80.
    for (int element : {static_cast<int>(form.element1), static_cast<int>(form.element2)}) {
        if (element <= 0 || element >= 17) continue;
        KitDrawImageStretched(ex, y + 80, ex + 24, y + 96, net_images.element_icons[element], 1);
        ex += 28;
    }
}

}  // namespace

void DrawNetSelection() {
    if (!MenuDrawAllowed()) return;
    const NetSelectState& s = net_select;
    Draw2x(0, 0, net_images.select_back);
    DrawStringScaledCentered(480, 32, Black(), 2.0, 2.0, NetRuleName(settings_block.net_rule), GetFont16(0));
    DrawStringCentered(234, GetFont16(0), KitFieldText(net_own_hello.player_name).c_str(), 118, Black());
    DrawStringCentered(722, GetFont16(0), KitFieldText(net_peer_hello.player_name).c_str(), 118, Black());
    // The six slots form two columns and three rows: slot k is column k % 2, row k / 2. For
    // example, slot 3 puts the own panel at (242, 314) and the peer's at (734, 314).
    for (int k = 0; k < 6; ++k) {
        const int col = k % 2, row = k / 2;
        const int y = 190 + 124 * row;
        // An empty slot (species 0) draws no panel. The own panel is lit only while the cursor is
        // on it and not on the OK button.
        if (StoredDollSpecies(net_own_hello.dolls[k]) != 0) {
            const int x = 34 + 208 * col;
            DrawDollPanel(net_own_hello.dolls[k], x, y, !s.on_ok_button && s.select_cursor == k);
            const int pick = PickNumber(k);
            // A picked doll is darkened by a half-transparent black cover and labelled with its
            // pick number in white.
            if (pick > 0) {
                KitSetBlendMode(17, 128);
                KitDrawImage(x, y, net_images.select_black, 1);
                KitSetBlendMode(17, 255);
                char digits[16], label[32];
                FormatFullWidthNumber(digits, sizeof(digits), pick, 1);
                std::snprintf(label, sizeof(label), "- %s -", digits);
                DrawStringCentered(x + 96, GetFont16(0), label, y + 48, KitPackColor(255, 255, 255));
            }
        }
        if (StoredDollSpecies(net_peer_hello.dolls[k]) != 0)
            DrawDollPanel(net_peer_hello.dolls[k], 526 + 208 * col, y, false);
    }
    if (s.ok_allowed) KitDrawImage(816, 638, net_images.ok_command, 1);
    // Only one cursor shows at a time. It is either the return cursor on the OK button or the
    // panel cursor 4 pixels up and left of the own panel under select_cursor, placed by the same
    // column and row rule.
    if (s.on_ok_button) KitDrawImage(814, 636, net_images.return_cursor, 1);
    else
        KitDrawImage(34 + 208 * (s.select_cursor % 2) - 4, 190 + 124 * (s.select_cursor / 2) - 4,
                     net_images.select_cursor, 1);
    int w = 0, h = 0;
    KitGetImageSize(net_images.header2, &w, &h);
    KitDrawImage(480 - w / 2, 585 - h / 2, net_images.header2, 1);
    // The clock shows only while picking, and negative time left shows as 0:00. For example, 95500
    // ms left gives 95 s, drawn as 1:35 in black.
    if (s.select_mode == kSelectPicking) {
        const std::int32_t left_ms = GetNetTimeLeft();
        const int seconds = left_ms > 0 ? left_ms / 1000 : 0;
        char clock[16];
        std::snprintf(clock, sizeof(clock), "%d:%02d", seconds / 60, seconds % 60);
        DrawStringCentered(480, GetFont16(0), clock, 566, SelectionClockColour(left_ms));
        DrawStringCentered(406, GetFont16(0), "戦闘に出す人形を選択してください。", 630, Black());
        DrawStringCentered(406, GetFont16(0), "Xボタンで人形の能力を見ることができます。", 676, Black());
    } else if (s.select_mode == kSelectExchanging) {
        DrawStringCentered(406, GetFont16(0), "通信待機中", 652, Black());
    }
    // The cover is drawn last so that it lies over everything else on the screen.
    DrawMenuCover(s.select_fade);
}

// Each bound belongs to the band above it: 30000 ms is black and 29999 orange, while 10000 is
// orange and 9999 red.
unsigned SelectionClockColour(std::int32_t left_ms) {
    if (left_ms >= 30000) return KitPackColor(0, 0, 0);
    if (left_ms >= 10000) return KitPackColor(255, 128, 0);
    return KitPackColor(255, 0, 0);
}

// The doll book's page: the rows of the list, the panel, the scroll mark, the count, the growth rate,
// the walking sprite and the caption, or the companion question. Drawn by DollBookScene.
#include <algorithm>
#include <cstdio>
#include <string>

#include "app/image_draw.h"
#include "app/message_window.h"
#include "app/text_draw.h"
#include "app/window.h"
#include "data/data_tables.h"
#include "data/doll_services.h"
#include "data/player_state.h"
#include "data/text_tables.h"
#include "kit/kit.h"
#include "menus/doll_book.h"
#include "menus/menu_frame.h"
#include "menus/menu_scenes.h"

namespace {

// Indexed by GrowthCurveOf's result, which must lie in 0-4.
constexpr int kGrowthRates[5] = {80, 90, 100, 110, 120};

unsigned Black() { return KitPackColor(0, 0, 0); }

void Twice(int x, int y, int image) { DrawGraphScaled(x, image, y, 2.0f, 1); }

// Our text engine breaks lines at the two characters "\n"; the caption holds real line breaks.
std::string ForWrapping(const std::string& caption) {
    // Each LF becomes backslash and n again, undoing CaptionWithBreaks.
    std::string s;
    for (char c : caption) {
        if (c == '\n') s += "\\n";
        else s += c;
    }
    return s;
}

void DrawRows() {
    const DollBookState& b = doll_book;
    const DollBookImages& im = doll_book_images;
    const DollNames& names = GetDollNames();
    // Row r is drawn at y 90 + 70r; a position with no species, including those past the list's
    // end, shows only the cursor if it is there.
    for (int r = 0; r < b.visible_rows; ++r) {
        const int p = b.book_top + r;
        if (p < 0 || p >= kBookPositions) continue;
        const int y = 90 + 70 * r;
        const int species = b.book_species[p];
        if (species != 0) {
            Twice(60, y - 14, b.book_mode == kBookCompanion ? im.list2 : im.list1);
            if (b.book_seen[p]) {
                Twice(46, y - 36, GetDollIcon(species));
                // Companion mode names come from the alternate name table, browse mode from the
                // species record.
                const char* name = b.book_mode == kBookCompanion ? GetTableString(species, names.alt1)
                                                                 : GetSpeciesRecord(static_cast<std::uint16_t>(species))->name;
                KitDrawTextScaled(120, y, 2.0, 2.0, name, Black(), GetFont14(0), 0, 0);
            } else {
                KitDrawTextScaled(120, y, 2.0, 2.0, "？？？", Black(), GetFont14(0), 0, 0);
            }
        }
        if (p == b.book_cursor) Twice(20, y, im.csr);
    }
}

void DrawSeenDoll(int species) {
    DollBookState& b = doll_book;
    char rate[48], line[96];
    FormatFullWidthNumber(rate, sizeof(rate), kGrowthRates[GrowthCurveOf(static_cast<std::uint16_t>(species))], 1);
    std::snprintf(line, sizeof(line), "ＣＯＳＴ:    %6s", rate);
    KitDrawTextScaled(670, 468, 2.0, 2.0, line, Black(), GetFont14(-4), 0, 0);
    GetFont14(0);
    // Advances only while a seen doll is drawn; 5376 is a multiple of 56 (four cells of 14 ticks),
    // so the wrap does not break the walk cycle.
    b.sprite_frame = (b.sprite_frame + 1) % 5376;
    const int cell = GetDollSpriteCell(species, 0, DollBookSpriteCell(b.sprite_frame));
    // A zero cell means no sheet is loaded yet, and nothing is drawn.
    if (cell != 0) DrawGraphScaled(480, cell, -90, 4.0f, 1);
    const std::string caption = ForWrapping(GetDollCaptions().caption[species]);
    DrawWrappedTextScaled(32, 546, 928, caption.c_str(), Black(), GetFont14(0), 2.0, 2.0);
}

}  // namespace

void DrawDollBook() {
    const DollBookState& b = doll_book;
    const DollBookImages& im = doll_book_images;
    KitSetDrawTarget(game_buffer);
    Twice(0, 0, im.back);
    DrawRows();
    const bool companion = b.book_mode == kBookCompanion;
    Twice(0, 0, companion ? im.base2 : im.base1);
    // The scroll mark's column depends on the mode's panel.
    Twice(companion ? 588 : 504, DollBookScrollMarkY(), im.bar);
    if (companion) {
        DrawWrappedTextScaled(32, 586, 928, "Kiroキャラでは 誰が好き？", Black(), GetFont14(0), 2.0, 2.0);
    } else {
        char count[48], line[64];
        FormatFullWidthNumber(count, sizeof(count), CountDollBook(), 1);
        std::snprintf(line, sizeof(line), "%s 種類", count);
        DrawStringScaledRight(930, 14, Black(), 2.0, 2.0, line, GetFont14(0));
        const int p = std::clamp(b.book_cursor, 0, kBookPositions - 1);
        // The growth rate, sprite and caption appear only for a seen position that holds a
        // species.
        if (b.book_seen[p] && b.book_species[p] != 0) DrawSeenDoll(b.book_species[p]);
    }
    // Drawn last, so the fade covers the whole page.
    DrawMenuCover(b.fade);
}

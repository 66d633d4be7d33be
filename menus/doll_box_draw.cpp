// The doll box's images and page: the hold-mode tab, the box name with its arrows, three box pages for
// the page turn, the party row, marks, the cursor with what it carries, the command panel, the detail
// panel with the animated pose, and the message line. Drawn by the doll box driver (see doll_box.h).
#include <cstdio>
#include <cstring>

#include "app/asset_queue.h"
#include "app/message_window.h"
#include "app/scenes.h"
#include "app/text_draw.h"
#include "data/data_tables.h"
#include "battle/battle_records.h"
#include "data/doll_services.h"
#include "data/player_state.h"
#include "data/text_tables.h"
#include "kit/kit.h"
#include "kit/sjis.h"
#include "menus/doll_box.h"
#include "menus/menu_frame.h"

// Handles are filled by QueueDollBoxImages and read by every draw below on each frame.
DollBoxImages doll_box_images = {};

// Indexed by a doll's bonus_stat; DrawDetail prints an entry only for values 0 to 5.
const char kBonusMarkNames[6][16] = {"無印", "紅の印", "蒼の印", "黒の印", "白の印", "碧の印"};

namespace {

constexpr const char* kFolder = "dat\\vh_dat3\\doll\\box\\";
// Frames per pose step in the detail panel, picked by the doll's met_minute modulo 6, so dolls of
// one species can animate at different speeds.
constexpr int kPosePeriods[6] = {14, 14, 16, 14, 16, 12};

DollBoxImages& images = doll_box_images;
DollBoxState& B() { return doll_box; }

unsigned Black() { return KitPackColor(0, 0, 0); }
void Text(int x, int y, const char* text, int font) { KitDrawText(x, y, text, Black(), font); }
// Species 0 (empty) and anything from 512 up draw nothing, which keeps the DollIcons index in
// range.
void DrawIcon(float x, float y, int species) {
    if (species > 0 && species < 512) KitDrawImage(static_cast<int>(x), static_cast<int>(y), DollIcons[species], 1);
}
void DrawCentred(float x, float y, int handle, double scale = 1.0) {
    KitDrawImageRotatedF(x, y, scale, 0.0, handle, 1, 0);
}

// Dolls are kept encoded; every field the page shows is read from this decoded copy.
DollCore CoreOf(const PartyDoll& doll) {
    DollCore core;
    UnscrambleDollCore(&doll.stored, &core);
    return core;
}

// The accessory mark of a doll at its icon's corner, but not on the doll under the cursor in the area a
// carry started from.
bool SkipMarkInCarry(bool in_box, int slot) {
    const DollBoxState& b = B();
    // Only a forward carry hides a mark: during a carry back, or in any state but kBoxCarry, every
    // mark is drawn.
    if (b.state != kBoxCarry || b.carry_back) return false;
    // The slot must be in the area the drop went to (grid when carry_area is kBoxGrid, the party
    // otherwise) and be the drop's target, whose accessory is already flying toward the source.
    return (b.carry_area == kBoxGrid) == in_box && slot == b.carry_target;
}

void DrawDolls() {
    const DollBoxState& b = B();
    // In accessory mode the doll icons are drawn with a lower blend value; it is restored to 255
    // before the accessory marks.
    if (b.hold_mode == 1) KitSetBlendMode(17, 128);
    for (int i = 0; i < 6; ++i) DrawIcon(b.party_offset[i] + 36.0f * i + 4.0f, 45.0f, b.party_species[i]);
    // k runs over the previous, shown and next box, laid 234 pixels apart so a page turn only
    // moves page_offset. With page_offset 0, slot 7 of the shown box (k 1) lands at 234 + 36 - 230
    // = 40, 40 + 114 = 154, the same point SlotPoint gives for grid slot 7.
    for (int k = 0; k < 3; ++k) {
        for (int s = 0; s < 30; ++s) {
            const float x = b.page_offset + 234.0f * k + 36.0f * (s % 6) - 230.0f;
            const float y = 40.0f * (s / 6) + 114.0f;
            DrawIcon(x, y, b.box_species[k][s]);
            // Check marks go on the shown page only, and only while the marks were made in this
            // box, so turning to another box hides them.
            if (k == 1 && b.marks[s] && b.source_box == b.box)
                KitDrawImage(static_cast<int>(x) + 4, static_cast<int>(y) + 2, images.check, 1);
        }
    }
    KitSetBlendMode(17, 255);
    // Accessory marks sit 28 to the right and 30 below each icon's corner; the previous and next
    // pages get none.
    for (int i = 0; i < 6; ++i) {
        if (!b.party_species[i] || SkipMarkInCarry(false, i)) continue;
        if (CoreOf(*GetPartyDoll(i)).accessory != 0)
            KitDrawImage(static_cast<int>(b.party_offset[i]) + 36 * i + 32, 75, common_graphics[kCommonItemIcon], 1);
    }
    for (int s = 0; s < 30; ++s) {
        if (!b.box_species[1][s] || SkipMarkInCarry(true, s)) continue;
        if (CoreOf(b.box_view[s]).accessory != 0)
            KitDrawImage(static_cast<int>(b.page_offset) + 36 * (s % 6) + 4 + 28, 40 * (s / 6) + 114 + 30,
                         common_graphics[kCommonItemIcon], 1);
    }
}

void DrawCursor() {
    const DollBoxState& b = B();
    const bool carrying = b.state == kBoxCarry;
    // Accessory mode: on a carry back the held accessory flies home from carry_from at double
    // size; otherwise it rides the cursor, and a forward carry also shows the displaced
    // accessory's small mark leaving the target slot.
    if (b.holding && b.hold_mode == 1) {
        if (carrying && b.carry_back) {
            DrawCentred(b.carry_from_x + 20.0f, b.carry_from_y + 14.0f, common_graphics[kCommonItemIcon], 2.0);
        } else {
            if (carrying && b.carry_accessory)
                KitDrawImage(static_cast<int>(b.carry_from_x) + 28, static_cast<int>(b.carry_from_y) + 30,
                             common_graphics[kCommonItemIcon], 1);
            DrawCentred(b.cursor_x, b.cursor_y + 14.0f, common_graphics[kCommonItemIcon], 2.0);
        }
    } else if (b.holding) {
        if (carrying) DrawIcon(b.carry_from_x, b.carry_from_y, b.carry_species);
        if (!(carrying && b.carry_back) && b.held_species[0] > 0 && b.held_species[0] < 512)
            DrawCentred(b.cursor_x, b.cursor_y + 14.0f, DollIcons[b.held_species[0]]);
        // A count appears only while several marked dolls are held.
        if (b.held_count > 1) {
            char count[16];
            std::snprintf(count, sizeof(count), "%d", b.held_count);
            DrawStringRight(static_cast<int>(b.cursor_x) + 14, b.box_font, count, static_cast<int>(b.cursor_y) + 20,
                            KitPackColor(255, 255, 255));
        }
    }
    // c_cursor2 for a held group, cursor2 for one held thing, c_cursor1 while marking, cursor1
    // otherwise.
    int cursor = images.cursor1;
    if (b.holding) cursor = b.held_count > 1 ? images.c_cursor2 : images.cursor2;
    else if (b.marking) cursor = images.c_cursor1;
    DrawCentred(b.cursor_x, b.cursor_y, cursor);
}

void DrawCommandPanel() {
    const DollBoxState& b = B();
    const int x = static_cast<int>(b.menu_slide_x);
    KitDrawImage(x + 263, 29, b.hold_mode == 0 ? images.command_menu : images.command_menu2, 1);
    // The entry cursor is hidden while a give or take result is showing.
    if (b.command_step != 0) return;  // a give or take result is shown
    // The last entry is 2 of 3 in doll mode and 3 of 4 in accessory mode, and sits lower by an
    // extra 54 or 27. Example: doll mode, cursor 2 gives y = 54 + 35 + 54 = 143.
    const int back = b.hold_mode == 0 ? 2 : 3;
    const int extra = b.command_cursor == back ? (b.hold_mode == 0 ? 54 : 27) : 0;
    KitDrawImage(x + 266, 27 * b.command_cursor + 35 + extra, images.command_csr, 1);
}

void DrawDetail() {
    const DollBoxState& b = B();
    // A doll held in doll mode is shown first; otherwise the panel shows the doll under the
    // cursor, but only while detail_on is set and a species has loaded.
    const bool carried = b.holding && b.hold_mode == 0 && b.held_count > 0;
    if (!carried && !(b.detail_on && b.loaded_species != 0)) return;
    const PartyDoll* doll = carried ? &b.held[0]
                            : b.cursor_in_box ? (b.cursor < 30 ? &b.box_view[b.cursor] : nullptr)
                                              : GetPartyDoll(b.cursor);
    // A grid cursor past 29 yields no doll and no panel.
    if (!doll) return;
    const DollCore core = CoreOf(*doll);
    if (core.species == 0) return;
    const DollForm& form = GetDollForm(core.species, core.style);
    const float d = b.menu_slide_y;
    DrawCommonCell(static_cast<int>(d) + 272, 12, kCommonElmBack, form.element1, 17);
    // Single-element forms repeat element1 in the lower band; the range test keeps second within 0
    // to 16 before it indexes common_graphics.
    const int second = form.element2 != 0 ? form.element2 : form.element1;
    if (second >= 0 && second < 17)
        KitDrawImageStretched(static_cast<int>(d) + 272, 175, static_cast<int>(d) + 452, 115,
                              common_graphics[kCommonElmBack + second], 1);
    // Poses step 0, 1, 2, 1 and repeat. Example: period 14 and pose_counter 30 give 30 / 14 = 2,
    // pose 2; counter 45 gives 3, pose 1.
    static constexpr int kCycle[4] = {0, 1, 2, 1};
    const int period = kPosePeriods[core.met_minute % 6];
    const int pose = kCycle[(b.pose_counter / period) % 4];
    const int cell = GetDollSpriteCell(core.species, core.costume, 8 + pose);
    // The 256 by 256 sprite is centred on x 362 plus the panel slide, with its bottom edge at y
    // 178.
    KitDrawImageStretched(static_cast<int>(d) + 362 - 128, 178 - 256, static_cast<int>(d) + 362 + 128, 178, cell, 1);
    Text(250, 196, KitFieldText(core.nickname).c_str(), GetFont16(0));
    Text(250, 216, "Lv.", GetFont16(0));
    char digits[32];
    FormatFullWidthNumber(digits, sizeof(digits), doll->level, 1);
    Text(280, 216, digits, GetFont16(0));
    // Dual-element forms show both element icons, at 397 and 433; single ones only at 433.
    if (form.element2 != 0) {
        DrawCommonCell(397, 213, kCommonElements, form.element1, 17);
        DrawCommonCell(433, 213, kCommonElements, form.element2, 17);
    } else {
        DrawCommonCell(433, 213, kCommonElements, form.element1, 17);
    }
    DrawCommonCell(325, 243, kCommonStyleIconL, form.style_kind, 6);
    if (core.bonus_stat < 6) Text(325, 265, kBonusMarkNames[core.bonus_stat], GetFont14(0));
    Text(325, 285, GetTableString(GetDollAbility(core), GetAbilityNames().name), GetFont14(0));
    if (core.accessory) Text(325, 305, GetTableString(core.accessory, GetItemTable().name), GetFont14(0));
}

}  // namespace

// Each single image comes from kFolder; the two box arrows come from one divided image into
// box_csr[0] and box_csr[1], which the page places left and right of the box name.
void QueueDollBoxImages() {
    struct Single {
        const char* file;
        int* slot;
    };
    const Single singles[] = {
        {"back1.png", &images.back1},         {"back2.png", &images.back2},
        {"base.png", &images.base},           {"cursor1.png", &images.cursor1},
        {"cursor2.png", &images.cursor2},     {"c_cursor1.png", &images.c_cursor1},
        {"c_cursor2.png", &images.c_cursor2}, {"dollBase.png", &images.doll_base},
        {"commandMenu.png", &images.command_menu}, {"commandMenu2.png", &images.command_menu2},
        {"commandCsr.png", &images.command_csr},   {"sModeCsr.png", &images.s_mode_csr},
        {"messageBox.png", &images.message_box},   {"check.png", &images.check},
        {"battleBox.png", &images.battle_box}};
    for (const Single& s : singles) QueueMenuImage(kFolder, s.file, s.slot);
    QueueLoadDivGraph(images.box_csr, "dat\\vh_dat3\\doll\\box\\boxCsr.png", 2, 2, 1, 9, 15);
}

void FreeDollBoxImages() {
    for (int* h : {&images.back1, &images.back2, &images.base, &images.cursor1, &images.cursor2, &images.c_cursor1,
                   &images.c_cursor2, &images.doll_base, &images.command_menu, &images.command_menu2,
                   &images.command_csr, &images.s_mode_csr, &images.message_box, &images.check, &images.battle_box})
        FreeMenuImage(*h);
    FreeMenuImage(images.box_csr[0]);
    std::memset(images.box_csr, 0, sizeof(images.box_csr));
}

// Drawn back to front: background and mode tab, box name and arrows, three page bases, dolls and
// marks, the cursor, the right-side panels, then the message line.
void DrawDollBoxPage() {
    const DollBoxState& b = B();
    KitDrawImage(0, 0, images.back1, 1);
    // The mode tab moves 58 pixels per hold_mode: x 117 for dolls, 175 for accessories.
    KitDrawImage(b.hold_mode * 58 + 117, 9, images.s_mode_csr, 1);
    char name[32];
    CopyBoxName(b.box, name);
    DrawStringCentered(119, GetFont14(0), name, 96, Black());
    KitDrawImage(31, 95, images.box_csr[0], 1);
    KitDrawImage(198, 95, images.box_csr[1], 1);
    // Bases start at -232 + 234k, two pixels left of the icon grid's -230 origin.
    for (int k = 0; k < 3; ++k) KitDrawImage(static_cast<int>(b.page_offset) - 232 + 234 * k, 114, images.base, 1);
    // The markers on box 29 are drawn only while its page is still, at offset 0.
    if (b.box == 29 && b.page_offset == 0.0f)
        for (int r = 0; r < 5; ++r) KitDrawImage(6, 126 + 40 * r, images.battle_box, 1);
    DrawDolls();
    // No cursor is drawn during a page turn.
    if (b.state != kBoxPageTurn) DrawCursor();
    KitDrawImage(234, 0, images.back2, 1);
    DrawCommandPanel();
    KitDrawImage(static_cast<int>(b.menu_slide_y) + 263, 3, images.doll_base, 1);
    DrawDetail();
    KitDrawImageStretched(2, 327, 477, 358, images.message_box, 1);
    // shown_message, not message, is what reaches the screen.
    DrawStringCentered(240, GetFont14(0), b.shown_message, 336, Black());
}

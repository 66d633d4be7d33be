// The reincarnation scene's images and pages: the setup page with its circle and five settings, the
// execution animation and the result page with the reborn doll. Drawn by the scene's driver.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/action_input.h"
#include "app/asset_queue.h"
#include "app/image_draw.h"
#include "app/message_window.h"
#include "app/scenes.h"
#include "app/text_draw.h"
#include "app/window.h"
#include "data/data_tables.h"
#include "data/doll_services.h"
#include "data/player_state.h"
#include "data/text_tables.h"
#include "kit/kit.h"
#include "kit/sjis.h"
#include "menus/doll_status.h"
#include "menus/menu_frame.h"
#include "menus/reincarnation.h"

// The image handles that the setup, animation and result pages draw with. They stay zero until
// QueueReincarnationImages queues them, and its guard tests the cursor handle for that zero.
ReincarnationImages reincarnation_images = {};

namespace {

// Short aliases for the scene's shared setup record and its image handles, read every frame by the
// drawing helpers below.
ReincarnationSetup& s = reincarnation;
ReincarnationImages& img = reincarnation_images;
constexpr const char* kFolder = "dat\\vh_dat3\\doll\\reincarnation\\";
// Frame counter for the result page's pose cycle; it keeps counting across frames and DrawResult
// wraps it at 5376.
std::int32_t portrait_counter = 0;

int Font() { return GetFont14(0); }
unsigned Black() { return KitPackColor(0, 0, 0); }
// The scene's images, and the common ones it shows, are drawn at twice their size (the page is laid
// out like the half-size menus, on the full-size buffer); the texts at twice the font size. The circle
// and the marks around it are placed by their centres.
void Img(int x, int y, int h) { DrawGraphScaled(x, h, y, 2.0f, 1); }
void Centred(int x, int y, int h) { KitDrawImageRotated(x, y, 2.0, 0.0, h, 1, 0); }
void Cell(int x, int y, int first, int cell, int cells) { DrawCommonCell(x, y, first, cell, cells, 2.0f); }
void Text2(int x, int y, const char* text, unsigned colour = KitPackColor(0, 0, 0)) {
    KitDrawTextScaled(x, y, 2.0, 2.0, text, colour, Font());
}
// Returns an unscrambled copy of the doll's stored core; the stored record itself is left as it
// is.
DollCore Decode(const PartyDoll& doll) {
    DollCore core;
    UnscrambleDollCore(&doll.stored, &core);
    return core;
}
const char* ItemName(int item) { return GetTableString(item, GetItemTable().name); }

// Joins folder and file name, then queues a strip of count equal cells of w by h pixels, all in
// one row, into slots[0..count-1].
void QueueGrid(const char* folder, const char* file, int* slots, int count, int w, int h) {
    char path[160];
    std::snprintf(path, sizeof(path), "%s%s", folder, file);
    QueueLoadDivGraph(slots, path, count, count, 1, w, h);
}

constexpr int kExecuteY = 16 + 102 * 5;  // the execute row, under the five rows

// The circle, the five marks and the row panel; dx, dy move the circle, panel_dx the panel.
void DrawSetup(int dx, int dy, int panel_dx) {
    Centred(229 + dx, 381 + dy, img.mgc);
    // Marks 0 to 4 stand for the target, the two sources, the seal item and the inherit item;
    // mark_cell lets each pair share one cell, and set[i] swaps in the lit aube2 cell once that
    // choice is filled.
    const int mark_x[5] = {229, 43, 413, 111, 347}, mark_y[5] = {181, 313, 313, 537, 537};
    const int mark_cell[5] = {0, 1, 1, 2, 2};
    const bool set[5] = {s.target != nullptr, s.sources[0] != nullptr, s.sources[1] != nullptr, s.seal_item != 0,
                         s.inherit_item != 0};
    for (int i = 0; i < 5; ++i)
        Centred(mark_x[i] + dx, mark_y[i] + dy, set[i] ? img.aube2[mark_cell[i]] : img.aube[mark_cell[i]]);
    Img(464 + panel_dx, 0, img.futi);
    // Rows 1 and 2 share plate cell 1, so the four menu cells cover five rows; the highlighted
    // menu2 plate goes only to the cursor row, and only while the back button is not chosen.
    const int plate_cell[5] = {0, 1, 1, 2, 3};
    for (int row = 0; row < 5; ++row) {
        // Rows sit 102 pixels apart from y 16: 16, 118, 220, 322 and 424.
        const int y = 16 + 102 * row;
        const int x = 500 + panel_dx;
        Img(x, y, row == s.cursor && !s.on_back_button ? img.menu2[plate_cell[row]] : img.menu[plate_cell[row]]);
        // Rows 0 to 2 hold a doll (target, source 0, source 1) and show its icon and nickname, or
        // "なし" when empty; rows 3 and 4 show the seal and inherit item names instead.
        const PartyDoll* doll = row == 0 ? s.target : row <= 2 ? s.sources[row - 1] : nullptr;
        if (row <= 2) {
            if (doll) {
                const DollCore core = Decode(*doll);
                Img(x + 20, y + 2, GetDollIcon(core.species));
                Text2(x + 100, y + 12, KitFieldText(core.nickname).c_str());
            } else {
                Text2(x + 100, y + 12, "なし");
            }
        } else {
            Text2(x + 60, y + 12, ItemName(row == 3 ? s.seal_item : s.inherit_item));
        }
    }
    Img(548 + panel_dx, kExecuteY, s.cursor == 5 && !s.on_back_button ? img.tensei_menu2 : img.tensei_menu);
}

// The setup page's cursor and a row's choices or the question, over the return button.
void DrawSetupCursors() {
    const int execute_y = kExecuteY;
    if (s.on_back_button) {
        Img(814, 624, img.ret_csr);
    } else if (s.cursor < 5) {
        // Doll rows get the cursor at the plate's edge (500); item rows get it at 548, the same x
        // as the execute button.
        Img(s.cursor <= 2 ? 500 : 548, s.cursor * 102 + 16, img.csr);
    } else {
        Img(548, execute_y, img.tensei_csr);
    }
    // For a row the sub-menu has three places: the two set_csr entries at 466 and 546 and the
    // return button at 626, so option_cursor is clamped to 0..2 in 80-pixel steps. The execute
    // row's question has only yes and no (0..1), and no sits over the return button.
    if (s.step == kReincSubMenu && s.cursor < 5) {
        Img(816, 466, img.set_csr[0]);
        Img(816, 546, img.set_csr[1]);
        Img(814, 464 + 80 * std::clamp(s.option_cursor, 0, 2), img.ret_csr);
    } else if (s.step == kReincSubMenu) {
        Img(816, 546, img.yes_no[0]);
        Img(816, 626, img.yes_no[1]);
        Img(814, 544 + 80 * std::clamp(s.option_cursor, 0, 1), img.ret_csr);
    }
}

void DrawAnimation() {
    // f stops at 20, so over the first 20 frames the circle slides 250 right and 20 up and the
    // panel slides 496 right; at frame 10 that is 125, -10 and 248. After that the layout stays
    // put.
    const int f = std::min(s.anim_frame, 20);
    DrawSetup(250 * f / 20, -20 * f / 20, 496 * f / 20);
    if (s.anim_frame <= 20) return;
    // From frame 21 the glow fades in over 20 frames: frame 30 gives 10 * 255 / 20 = 127, and
    // frame 40 or later gives 255.
    const int lit = std::min(s.anim_frame - 20, 20) * 255 / 20;
    KitSetBlendMode(17, lit);
    Centred(479, 361, img.mgc2);
    KitSetBlendMode(18, lit);
    // Same mark places as DrawSetup, moved by the animation's final offset (+250, -20) so the lit
    // marks land on the circle's resting place; only filled marks are lit.
    const int mark_x[5] = {229, 43, 413, 111, 347}, mark_y[5] = {181, 313, 313, 537, 537};
    const int mark_cell[5] = {0, 1, 1, 2, 2};
    const bool set[5] = {s.target != nullptr, s.sources[0] != nullptr, s.sources[1] != nullptr, s.seal_item != 0,
                         s.inherit_item != 0};
    for (int i = 0; i < 5; ++i)
        if (set[i]) Centred(mark_x[i] + 250, mark_y[i] - 20, img.aube2[mark_cell[i]]);
    // Puts mode 17 back at full strength so later drawing does not inherit the animation's
    // strength.
    KitSetBlendMode(17, 255);
}

void DrawResult() {
    Centred(479, 359, img.mgc);
    // Without a target only the empty status panel is drawn.
    if (!s.target) {
        Img(480, 321, img.status);
        return;
    }
    const PartyDoll& doll = *s.target;
    const DollCore core = Decode(doll);
    const DollForm& form = GetDollForm(core.species, core.style);
    // The pose sheet goes under the panel, so that the panel's values stay readable.
    static constexpr int kCycle[4] = {0, 1, 2, 1};
    // Stats use the doll's current level, and max HP also feeds PortraitPeriod together with the
    // doll's hp.
    const int max_hp = ComputeStat(core, doll.level, kStatHp, 0);
    const int period = PortraitPeriod(core, doll.hp, max_hp);
    portrait_counter = (portrait_counter + 1) % 5376;
    // kCycle walks pose cells 8, 9, 10, 9. With a period of 16, counter values 0-15 show cell 8,
    // 16-31 cell 9, 32-47 cell 10 and 48-63 cell 9 again.
    const int cell = GetDollSpriteCell(core.species, core.costume, 8 + kCycle[(portrait_counter / period) % 4]);
    KitDrawImageRotated(734, 260, 4.0, 0.0, cell, 1, 0);
    Img(480, 321, img.status);
    Cell(40, 60, kCommonElmBack, form.element1, 17);
    Cell(60, 250, kCommonElements, form.element1, 17);
    if (form.element2 != 0) Cell(140, 250, kCommonElements, form.element2, 17);
    Text2(60, 110, KitFieldText(core.nickname).c_str());
    char text[48];
    std::snprintf(text, sizeof(text), "Lv.%d", doll.level);
    Text2(60, 160, text);
    // Only bonus stats 0 to 5 have a seal, matching the six cells queued from seal.png.
    if (core.bonus_stat < 6) Img(260, 170, img.seal[core.bonus_stat]);
    // HP is shown as max over max.
    std::snprintf(text, sizeof(text), "%d／%d", max_hp, max_hp);
    Text2(500, 340, text);
    // Masking with 15 keeps the IV index inside the 16 indivi cells.
    Img(720, 346, img.indivi[GetDollIv(core, kStatHp) & 15]);
    // Stats 1 to 5 go in rows 44 pixels apart below HP, and the bonus stat's value is drawn in
    // blue.
    for (int stat = 1; stat < 6; ++stat) {
        const int y = 340 + 44 * stat;
        std::snprintf(text, sizeof(text), "%d", ComputeStat(core, doll.level, stat, 0));
        Text2(540, y, text, core.bonus_stat == stat ? KitPackColor(32, 32, 192) : Black());
        Img(720, y + 6, img.indivi[GetDollIv(core, stat) & 15]);
    }
}

}  // namespace

// Fills buf (size bytes, cut short by snprintf) and returns it. The result view with a target wins
// first, then running out of the reincarnation item during the item test. After that the back
// button, the no-target step, the cursor row and the sub-menu question choose the text, leaving
// "現在の条件で転生を行います" for the execute row outside the sub-menu.
const char* ReincarnationMessage(char* buf, int size) {
    const char* text = "現在の条件で転生を行います";
    if (s.view == 2 && s.target) {
        // %.32s caps the nickname at 32 bytes.
        std::snprintf(buf, static_cast<std::size_t>(size), "%.32s は転生した！", Decode(*s.target).nickname);
        return buf;
    }
    if (s.step == kReincItemTest && GetItemCount(kReincarnationItem) < 1) {
        std::snprintf(buf, static_cast<std::size_t>(size), "%s がなくなった！", ItemName(kReincarnationItem));
        return buf;
    }
    if (s.on_back_button) text = "転生をやめます";
    else if (s.step == kReincNoTarget) text = "転生する人形が設定されていません！";
    else if (s.cursor == 0) text = "転生する人形を設定します";
    else if (s.cursor <= 2) text = "継承元となる人形を設定します";
    else if (s.cursor == 3) text = "印を指定する道具を設定します";
    else if (s.cursor == 4) text = "継承に関係する道具を設定します";
    else if (s.step == kReincSubMenu) text = "転生した人形はLv1になります！ 転生しますか？";
    std::snprintf(buf, static_cast<std::size_t>(size), "%s", text);
    return buf;
}

void QueueReincarnationImages() {
    // A non-zero cursor handle means the set is already queued, so calling this every frame while
    // loading queues it only once.
    if (img.csr != 0) return;  // queued already
    static const struct {
        const char* file;
        int* slot;
    } kSingles[] = {
        {"csr.png", &img.csr},           {"footer.png", &img.footer},     {"header.png", &img.header},
        {"tenseiMenu.png", &img.tensei_menu}, {"tenseiMenu2.png", &img.tensei_menu2},
        {"tenseiCsr.png", &img.tensei_csr},   {"return.png", &img.ret},  {"returnCsr.png", &img.ret_csr},
        {"mgc.png", &img.mgc},           {"mgc2.png", &img.mgc2},         {"futi.png", &img.futi},
        {"status.png", &img.status},
    };
    for (const auto& e : kSingles) QueueMenuImage(kFolder, e.file, e.slot);
    QueueGrid(kFolder, "menu.png", img.menu, 4, 230, 51);
    QueueGrid(kFolder, "menu2.png", img.menu2, 4, 230, 51);
    QueueGrid(kFolder, "yNcsr.png", img.yes_no, 2, 72, 36);
    QueueGrid(kFolder, "setcsr.png", img.set_csr, 2, 72, 36);
    QueueGrid(kFolder, "aube.png", img.aube, 3, 21, 21);
    QueueGrid(kFolder, "aube2.png", img.aube2, 3, 21, 21);
    QueueGrid("dat\\vh_dat3\\doll\\status\\", "indivi.png", img.indivi, 16, 21, 16);
    QueueGrid("dat\\vh_dat3\\doll\\status\\", "seal.png", img.seal, 6, 60, 18);
    // Sprites are loaded for every non-empty party slot, so any doll the player picks can be
    // drawn.
    for (int slot = 0; slot < 6; ++slot) {
        const int species = StoredDollSpecies(GetPartyDoll(slot)->stored);
        if (species != 0) LoadDollSprites(species);
    }
}

void FreeReincarnationImages() {
    // Walks the image struct as an array of int handles, so every member must stay an int for the
    // loop to reach them all.
    int* handles = reinterpret_cast<int*>(&img);
    for (std::size_t i = 0; i < sizeof(img) / sizeof(int); ++i) FreeMenuImage(handles[i]);
}

void DrawReincarnationScene() {
    if (!MenuDrawAllowed()) return;
    KitSetDrawTarget(game_buffer);
    int bw = 0, bh = 0;
    // The menu background is stretched to twice its own size to fill the full-size buffer.
    KitGetImageSize(common_graphics[kCommonMenuBack], &bw, &bh);
    KitDrawImageStretched(0, 0, bw * 2, bh * 2, common_graphics[kCommonMenuBack], 0);
    // View 0 is setup, 1 is the animation, and any other value is the result page.
    if (s.view == 0) DrawSetup(0, 0, 0);
    else if (s.view == 1) DrawAnimation();
    else DrawResult();
    // The result page hides the header, the item count and the return button.
    if (s.view != 2) {
        Img(0, 30, img.header);
        char count[16];
        // "x%3d" pads the count to three places, so 7 becomes "x  7".
        std::snprintf(count, sizeof(count), "x%3d", GetItemCount(kReincarnationItem));
        Text2(380, 52, count);
        Img(816, 626, img.ret);
    }
    if (s.view == 0) DrawSetupCursors();  // the question's いいえ lies over the return button
    // The footer and the message line are drawn in every view, after the cursors.
    Img(12, 620, img.footer);
    char message[160];
    ReincarnationMessage(message, sizeof(message));
    DrawStringScaledCentered(412, 648, Black(), 2.0, 2.0, message, Font());
    // slow_fade of 1 passes 255 as the cover's second value; any other value passes 0.
    DrawMenuCover(s.fade, s.slow_fade == 1 ? 255 : 0);
}

// The doll menu's images and page: slot boxes, icons, names, status marks, HP and EXP bars, the command
// column, the message line and the network countdown. Drawn by the doll menu's frame (see doll_menu.h).
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/asset_queue.h"
#include "app/message_window.h"
#include "app/scenes.h"
#include "app/text_draw.h"
#include "battle/battle_records.h"
#include "data/doll_services.h"
#include "data/text_tables.h"
#include "kit/kit.h"
#include "kit/sjis.h"
#include "menus/doll_menu.h"
#include "menus/menu_scenes.h"
#include "net/net_time_limit.h"

// Only the emphasised slot advances this counter, and at most one slot is emphasised per frame.
std::int32_t doll_menu_hop_counter = 0;
DollMenuImages doll_menu_images = {};

namespace {

constexpr const char* kMenuFolder = "dat\\vh_dat3\\doll\\menu\\";
constexpr int kFaintedCell = 10;  // of the common ailment labels

DollMenuImages& images = doll_menu_images;

void QueueImage(const char* file, int* slot) { QueueMenuImage(kMenuFolder, file, slot); }

const char* ItemName(int item) { return GetTableString(item, GetItemTable().name); }

unsigned Black() { return KitPackColor(0, 0, 0); }

void Text(int x, int y, const char* text, unsigned colour) { KitDrawText(x, y, text, colour, GetFont14(0)); }

void FullWidthRight(int x, int y, int value) {
    char digits[48];
    FormatFullWidthNumber(digits, sizeof(digits), value, 1);
    DrawStringRight(x, GetFont14(0), digits, y, Black());
}

// In these two kinds, the active battle slot gets the battle boxes and the battle icon.
bool BattleKind() { return doll_menu.kind == kDollMenuSendOut || doll_menu.kind == kDollMenuBattleItem; }

// The box of slot s and whether it is the emphasised one (drawn 3 px up and left, its icon hops).
int SlotBox(int s, bool* emphasised) {
    const DollMenuState& m = doll_menu;
    const bool battle = BattleKind() && s == ActiveBattleSlot();
    const int* slc = battle ? images.btl_slc_box : images.slc_box;
    *emphasised = false;
    // During a reorder, the target uses slc[2] while it still sits on the source and slc[0] once
    // it has moved. The source uses slc[1].
    if (m.mode == kModeReorder) {
        if (s == m.swap_target) {
            *emphasised = true;
            return s == m.swap_source ? slc[2] : slc[0];
        }
        if (s == m.swap_source) return slc[1];
    } else if (s == m.cursor && !m.on_back_button) {
        // The cursor's slot is emphasised only while dolls are being browsed. In the command
        // column and in the other modes it shows slc[1].
        if (m.mode == kModeList && m.submode == kSubDolls) {
            *emphasised = true;
            return slc[0];
        }
        return slc[1];
    }
    return battle ? images.btl_box : images.box;
}

void DrawTimer() {
    // Milliseconds become m:ss, clamped at 0. For example, 75500 ms gives 75 s, shown as "1:15".
    // The text is red below 10 s, white from 30 s up and orange in between.
    int left = GetNetTimeLeft();
    if (left < 0) left = 0;
    const int seconds = left / 1000;
    char text[32];
    std::snprintf(text, sizeof(text), "%d:%02d", seconds / 60, seconds % 60);
    unsigned colour = KitPackColor(255, 128, 0);
    if (left < 10000) colour = KitPackColor(255, 0, 0);
    else if (left >= 30000) colour = KitPackColor(255, 255, 255);
    DrawStringScaledRight(478, 2, colour, 1.0, 1.0, text, GetFont14(0));
}

void DrawHpBar(int s, int x, int y, const PartyDoll& doll) {
    DollMenuState& m = doll_menu;
    const int max_hp = DollMaxHp(doll);
    // Uses the same 0-95 width as DollMenuInit. For example, 40 HP of 80 gives 47.
    const int target = doll.hp * 95 / max_hp;
    float& shown = m.hp_shown[s];
    // A rising bar grows 4 px per frame. For example, shown 40 with target 50 goes 44, 48, 50. It
    // jumps straight to the target when the gap is 4 or less, or while the slot is swapped out. A
    // falling bar drops at once.
    if (target > shown) {
        if (m.slot_offset[s] <= -409.0f || target - shown <= 4.0f) shown = static_cast<float>(target);
        else shown += 4.0f;
    } else {
        shown = static_cast<float>(target);
    }
    KitDrawImage(x + 284, y + 31, images.hp_base, 1);
    // The target width is drawn first, and the animated bar is drawn over it.
    KitDrawImageStretched(x + 285, y + 21, x + 285 + target, y + 25, images.hp_target, 1);
    int bar = images.hp_yellow;
    // The bar is green above half HP, red at a quarter or below, and yellow otherwise. With max
    // 80: 41 is green, 40 is yellow and 20 is red.
    if (doll.hp * 2 > max_hp) bar = images.hp_green;
    else if (doll.hp * 4 <= max_hp) bar = images.hp_red;
    KitDrawImageStretched(x + 285, y + 21, x + 285 + static_cast<int>(shown), y + 25, bar, 1);
    FullWidthRight(x + 325, y + 29, doll.hp);
    DrawStringCentered(x + 333, GetFont14(0), "／", y + 29, Black());
    FullWidthRight(x + 380, y + 29, max_hp);
}

void DrawExpBar(int x, int y, const DollCore& core, int level) {
    const int curve = GrowthCurveOf(core.species);
    const std::int64_t base = ExpAt(curve, level);
    const std::int64_t span = static_cast<std::int64_t>(ExpAt(curve, level + 1)) - base;
    if (span <= 0) return;  // a curve or level beyond the table has no bar
    // The bar shows the share of this level's EXP span, out of 99 px. For example, base 100, next
    // 200 and exp 150 give 99*50/100 = 49. The 64-bit maths keeps 99 times the EXP from
    // overflowing.
    const int w = static_cast<int>(99 * (static_cast<std::int64_t>(core.exp) - base) / span);
    KitDrawImageStretched(x + 284, y + 49, x + 284 + w, y + 52, images.exp_bar, 1);
}

void DrawSlot(int s) {
    DollMenuState& m = doll_menu;
    const PartyDoll& doll = *menu_party[s];
    DollCore core;
    UnscrambleDollCore(&doll.stored, &core);
    const int x = static_cast<int>(m.slot_offset[s]);
    // Each slot is 51 px below the last, and its horizontal position is its slot_offset.
    const int y = s * 51;
    bool emphasised = false;
    const int box = SlotBox(s, &emphasised);
    if (emphasised) KitDrawImage(x + 27, y + 7, box, 1);
    else KitDrawImage(x + 30, y + 10, box, 1);

    int icon_y = y + 10;
    if (emphasised) {
        const int max_hp = DollMaxHp(doll);
        // The period grows as HP falls, so weaker dolls hop more slowly. Full HP gives 16 - 2*0 =
        // 16 frames, half HP gives 16 + 32 = 48 and 0 HP gives 80. The icon is raised 4 px for the
        // second half of each period.
        const int period = 16 - 2 * static_cast<int>(std::trunc(doll.hp * 32.0 / max_hp - 32.0));
        doll_menu_hop_counter = period > 0 ? (doll_menu_hop_counter + 1) % period : 0;
        if (doll_menu_hop_counter >= period / 2) icon_y -= 4;
    }
    KitDrawImage(x + 34, icon_y, GetDollIcon(core.species), 1);
    if (BattleKind() && s == ActiveBattleSlot()) KitDrawImage(x + 34, y + 14, images.battle_icon, 1);
    if (core.accessory != 0) KitDrawImage(x + 66, y + 38, common_graphics[kCommonItemIcon], 1);
    DrawCommonCell(x + 220, y + 39, kCommonStyleIcon, GetDollForm(core.species, core.style).style_kind, 6);
    Text(x + 84, y + 15, KitFieldText(core.nickname).c_str(), Black());
    if (m.kind == kDollMenuLearnCard) {
        // The card menu shows the learnable verdict in place of the level and status marks.
        const char* text = m.learnable[s] == 1 ? "習得できる" : m.learnable[s] == -1 ? "すでに習得している" : "習得できない";
        Text(x + 84, y + 36, text, Black());
    } else {
        if (doll.status2 != 0) DrawCommonCell(x + 182, y + 35, kCommonDisease, doll.status2, 11);
        if (doll.status1 != 0) DrawCommonCell(x + 150, y + 35, kCommonDisease, doll.status1, 11);
        // The fainted mark is drawn last, over the cell where status1 would appear.
        if (doll.hp == 0) DrawCommonCell(x + 150, y + 35, kCommonDisease, kFaintedCell, 11);
        Text(x + 84, y + 36, "Lv.", Black());
        char digits[16];
        FormatFullWidthNumber(digits, sizeof(digits), doll.level, 1);
        Text(x + 106, y + 36, digits, Black());
    }
    DrawHpBar(s, x, y, doll);
    DrawExpBar(x, y, core, doll.level);
}

void DrawCommandColumn() {
    const DollMenuState& m = doll_menu;
    if (m.submode == kSubCommands && m.command_count > 0) {
        for (int i = 0; i < m.command_count; ++i) {
            const int code = m.commands[i];
            // Codes without a cell in the sheet are skipped.
            if (code >= kCommandCells) continue;
            // Commands are stacked so the last one sits at y 273, with each earlier one 40 px
            // higher. With three commands they sit at 193, 233 and 273. The cursor formula below
            // gives the same rows: cursor 0 of 3 gives 313 - 120 = 193.
            const int y = 273 - 40 * (m.command_count - 1 - i);
            KitDrawImage(407, y, images.command[code], 1);
            // Submode stays on commands during a reorder, so the reorder command is drawn a second
            // time under blend mode 18, and then mode 17 is set back.
            if (m.mode == kModeReorder && code == kCmdReorder) {
                KitSetBlendMode(18, 255);
                KitDrawImage(407, y, images.command[code], 1);
                KitSetBlendMode(17, 255);
            }
        }
        KitDrawImage(407, 313 - 40 * (m.command_count - m.command_cursor), images.command_csr, 1);
    } else if (m.submode != kSubCommands && m.cancel_allowed) {
        KitDrawImage(407, 273, images.command[kCmdBack], 1);
        if (m.on_back_button) KitDrawImage(407, 273, images.command_csr, 1);
    }
}

}  // namespace

void QueueDollMenuImages() {
    QueueImage("box.png", &images.box);
    QueueImage("slcBox1.png", &images.slc_box[0]);
    QueueImage("slcBox2.png", &images.slc_box[1]);
    QueueImage("slcBox3.png", &images.slc_box[2]);
    QueueImage("btlBox.png", &images.btl_box);
    QueueImage("btlSlcBox1.png", &images.btl_slc_box[0]);
    QueueImage("btlSlcBox2.png", &images.btl_slc_box[1]);
    QueueImage("btlSlcBox3.png", &images.btl_slc_box[2]);
    QueueImage("hpBase.png", &images.hp_base);
    QueueImage("hpBarG.png", &images.hp_green);
    QueueImage("hpBarY.png", &images.hp_yellow);
    QueueImage("hpBarR.png", &images.hp_red);
    QueueImage("hpBarB.png", &images.hp_target);
    QueueImage("expBar.png", &images.exp_bar);
    QueueImage("messageBox.png", &images.message_box);
    // The command sheet is split into kCommandCells handles, indexed by command code.
    QueueLoadDivGraph(images.command, "dat\\vh_dat3\\doll\\menu\\command.png", kCommandCells, 2, 7, 73, 38);
    QueueImage("commandCsr.png", &images.command_csr);
    QueueImage("battleIcon.png", &images.battle_icon);
}

void FreeDollMenuImages() {
    int* singles[] = {&images.box, &images.slc_box[0], &images.slc_box[1], &images.slc_box[2], &images.btl_box,
                      &images.btl_slc_box[0], &images.btl_slc_box[1], &images.btl_slc_box[2], &images.hp_base,
                      &images.hp_green, &images.hp_yellow, &images.hp_red, &images.hp_target, &images.exp_bar,
                      &images.message_box, &images.command_csr, &images.battle_icon};
    for (int* handle : singles) FreeMenuImage(*handle);
    FreeMenuImage(images.command[0]);
    std::memset(images.command, 0, sizeof(images.command));
}

const char* DollMenuMessage(const DollCore& core, char* buf, int size) {
    const DollMenuState& m = doll_menu;
    const std::string nickname = KitFieldText(core.nickname);  // a record's nickname need not end in its field
    const char* name = nickname.c_str();
    buf[0] = '\0';
    // The text is chosen by mode first, then by submode, and then by kind.
    if (m.mode == kModeReorder) {
        std::snprintf(buf, size, "並び替え先を選んでください。(Bでキャンセル)");
    } else if (m.mode == kModeSendOut) {
        if (m.step == 1) std::snprintf(buf, size, "%s はすでに戦っている！", name);
        else if (m.step == 2) std::snprintf(buf, size, "%s は戦う元気が無い！", name);
        else if (m.step == 3) {
            DollCore active{};
            const int slot = ActiveBattleSlot();
            if (slot < 6 && menu_party[slot]) UnscrambleDollCore(&menu_party[slot]->stored, &active);
            // The active doll is named here, because it is the one that cannot be withdrawn. The
            // %.32s keeps the read within a nickname field that may lack its end, and a missing
            // active doll leaves the name empty.
            std::snprintf(buf, size, "%.32s を戻すことができない！", active.nickname);
        } else std::snprintf(buf, size, "%s をどうしますか？", name);
    } else if (m.mode == kModeAccessory) {
        // With no commands, the text falls back to the Back wording.
        const int code = m.command_count > 0 ? m.commands[m.command_cursor] : static_cast<std::uint8_t>(kCmdBack);
        if (code == kCmdGiveAccessory && core.accessory != 0)
            std::snprintf(buf, size, "%s を預かり、別の装飾品を持たせます。", ItemName(core.accessory));
        else if (code == kCmdGiveAccessory) std::snprintf(buf, size, "装飾品を持たせます。");
        else if (code == kCmdTakeAccessory) std::snprintf(buf, size, "%s を預かります。", ItemName(core.accessory));
        else std::snprintf(buf, size, "戻ります。");
    } else if (m.submode == kSubCommands) {
        std::snprintf(buf, size, "%s をどうしますか？", name);
    } else if (m.submode == kSubUseItem) {
        switch (m.step) {
        case 1:
        case 101:
            // A few item numbers have fixed texts. Every other item reports restored_hp, which the
            // item code sets.
            switch (m.item) {
            case 76: std::snprintf(buf, size, "%s は全快した！", name); break;
            case 77:
            case 78: std::snprintf(buf, size, "%s は戦う元気を取り戻した！", name); break;
            case 79: std::snprintf(buf, size, "%s は健康になった！", name); break;
            case 92: std::snprintf(buf, size, "%s のレベルが上った！", name); break;
            default: std::snprintf(buf, size, "%s のHPが%d回復した！", name, m.restored_hp); break;
            }
            break;
        case 10: std::snprintf(buf, size, "使っても効果がない！"); break;
        case 100: std::snprintf(buf, size, "%s はなくなった。", ItemName(m.item)); break;
        default: std::snprintf(buf, size, "%s をどの人形に使いますか？(Bでキャンセル)", ItemName(m.item)); break;
        }
    } else if (m.submode == kSubGive) {
        if (m.step == 2) std::snprintf(buf, size, "これ以上持てません！");
        else if (m.step == 1 && m.old_accessory != 0 && m.item != 0)
            std::snprintf(buf, size, "%s を預かり %s を持たせた。", ItemName(m.old_accessory), ItemName(m.item));
        else if (m.step == 1 && m.old_accessory != 0) std::snprintf(buf, size, "%s を預かった。", ItemName(m.old_accessory));
        else if (m.step == 1) std::snprintf(buf, size, "%s を持たせた。", ItemName(m.item));
        else std::snprintf(buf, size, "%s をどの人形に持たせますか？(Bでキャンセル)", ItemName(m.item));
    } else {
        switch (m.kind) {
        case kDollMenuGive: std::snprintf(buf, size, "%s をどの人形に持たせますか？(Bでキャンセル)", ItemName(m.item)); break;
        case kDollMenuUseItem:
        case kDollMenuBattleItem:
            std::snprintf(buf, size, "%s をどの人形に使いますか？(Bでキャンセル)", ItemName(m.item));
            break;
        case kDollMenuLearnCard:
            std::snprintf(buf, size, "%s をどの人形に習得させますか？", GetCardSkillRecord().name);
            break;
        default: std::snprintf(buf, size, "人形を選んでください。"); break;
        }
    }
    return buf;
}

void DrawDollMenuPage() {
    const DollMenuState& m = doll_menu;
    KitDrawImage(0, 0, common_graphics[kCommonMenuBack], 1);
    KitDrawImageStretched(0, 315, 480, 357, images.message_box, 1);
    if (m.time_limited) DrawTimer();
    // Only the counted slots are drawn, so the slot count follows party_count.
    for (int s = 0; s < m.party_count && s < 6; ++s)
        if (menu_party[s]) DrawSlot(s);
    DrawCommandColumn();
    DollCore core{};
    // If the cursor has no doll, the message is built from a zeroed core.
    if (m.cursor >= 0 && m.cursor < 6 && menu_party[m.cursor]) UnscrambleDollCore(&menu_party[m.cursor]->stored, &core);
    char message[256];
    DollMenuMessage(core, message, sizeof(message));
    DrawStringCentered(240, GetFont14(0), message, 330, Black());
}

// The reinforce scene's images, message line and pages: the shared header, footer and yes/no box, the
// command menu, the stat points, the skill list and slot pages, the style and ability change pages.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/action_input.h"
#include "app/asset_queue.h"
#include "app/image_draw.h"
#include "app/message_window.h"
#include "app/scenes.h"
#include "app/text_draw.h"
#include "app/window.h"
#include "data/data_tables.h"
#include "data/doll_services.h"
#include "data/text_tables.h"
#include "kit/kit.h"
#include "kit/sjis.h"
#include "menus/doll_routines.h"
#include "menus/doll_status.h"
#include "menus/menu_frame.h"
#include "menus/menu_scenes.h"
#include "menus/reinforce.h"

// All zero until QueueReinforceImages runs; a non-zero header handle is what stops a second
// queueing.
ReinforceImages reinforce_images = {};

namespace {

ReinforceState& r = reinforce_entry;
ReinforceImages& img = reinforce_images;
constexpr const char* kFolder = "dat\\vh_dat3\\doll\\reinforce\\";
// Widest message in pixels at the doubled font; longer lines are narrowed to fit.
constexpr int kMessageMaxWidth = 780;

int Font() { return GetFont14(0); }
unsigned Black() { return KitPackColor(0, 0, 0); }
unsigned Blue() { return KitPackColor(16, 16, 224); }
// Categories 0 and 1 get their own red and blue colours; any other value is drawn black.
unsigned CategoryColour(int category) {
    if (category == 0) return KitPackColor(192, 32, 32);
    if (category == 1) return KitPackColor(32, 32, 192);
    return Black();
}
const char* CategoryWord(int category) {
    static const char* const kWords[3] = {"集中", "拡散", "変化"};
    // Out-of-range categories fall back to the third word.
    return kWords[category >= 0 && category < 3 ? category : 2];
}

// The scene's images, and the common ones it shows, are drawn at twice their size (the page is laid
// out like the half-size menus, on the full-size buffer); the texts at twice the font size.
void Img(int x, int y, int h) { DrawGraphScaled(x, h, y, 2.0f, 1); }
void Cell(int x, int y, int first, int cell, int cells) { DrawCommonCell(x, y, first, cell, cells, 2.0f); }
void Text2(int x, int y, const char* text, unsigned colour = KitPackColor(0, 0, 0)) {
    KitDrawTextScaled(x, y, 2.0, 2.0, text, colour, Font());
}
void Centred2(int x, int y, const char* text, unsigned colour = KitPackColor(0, 0, 0)) {
    DrawStringScaledCentered(x, y, colour, 2.0, 2.0, text, Font());
}
// Text at twice the size, narrowed so that it is no wider than max_w; centred on x when centred.
void Narrowed2(int x, int y, const char* text, int max_w, unsigned colour, bool centred) {
    const int w = KitTextWidth(text, static_cast<int>(std::strlen(text)), Font()) * 2;
    const double sx = w > max_w && w > 0 ? 2.0 * max_w / w : 2.0;
    const int shown = w > max_w ? max_w : w;
    KitDrawTextScaled(centred ? x - shown / 2 : x, y, sx, 2.0, text, colour, Font());
}
void Number2(int x, int y, int value, unsigned colour = KitPackColor(0, 0, 0)) {
    char digits[32];
    // Digits are formatted full-width and centred on x.
    FormatFullWidthNumber(digits, sizeof(digits), value, 1);
    Centred2(x, y, digits, colour);
}

DollCore Decode(const PartyDoll& doll) {
    DollCore core;
    UnscrambleDollCore(&doll.stored, &core);
    return core;
}
const char* SkillName(std::uint16_t skill) { return GetTableString(skill, GetSkillNames().name); }
const char* AbilityName(std::uint16_t ability) { return GetTableString(ability, GetAbilityNames().name); }

// The two halves of the cursor bracket, placed at the left and right ends of a row.
void Brackets(int x1, int x2, int y) {
    Img(x1, y, img.csr[0]);
    Img(x2, y, img.csr[1]);
}

// ---- Messages ----

void MenuMessage() {
    // Each message builder writes r.message every frame before its page draws, and DrawMessage
    // prints it afterwards.
    static const char* const kCommandTexts[5] = {
        "人形の能力を強化します。", "レベルで習得可能になったスキルを習得します。",
        "スキルカードで習得可能なスキルを習得します。", "PP20を消費してアビリティを変更します。",
        "人形をスタイルチェンジします。"};
    // The clamp keeps the lookup inside the five texts; the back button and the refusal notices
    // replace the command text.
    const char* text = kCommandTexts[std::clamp(r.menu_cursor, 0, 4)];
    if (r.on_back_button) text = "戻ります。";
    else if (r.notice == 2 && r.style_block == 1) text = "スタイルチェンジできる人形ではありません！";
    else if (r.notice == 2 && r.style_block == 2) text = "ノーマルでないスタイルの人形はスタイルチェンジできません！";
    else if (r.notice == 2 && r.style_block == 3) text = "スタイルチェンジできるレベルに達していません！";
    else if (r.notice == 3 && r.ability_block == 1) text = "変更できるアビリティがありません！";
    else if (r.notice == 3 && r.ability_block == 2) text = "PPが足りません！";
    std::snprintf(r.message, sizeof(r.message), "%s", text);
}

void ListMessage() {
    // The clamp keeps list_cursor inside list_skill even before the list is built.
    const std::uint16_t skill = r.list_skill[std::clamp(r.list_cursor, 0, kListRows - 1)];
    switch (r.list_step) {
    case 0: std::snprintf(r.message, sizeof(r.message), "どのスキルを習得しますか？"); break;
    case 2:
        // Row 0 is the forget row, so it asks a different question.
        if (r.list_cursor == 0) std::snprintf(r.message, sizeof(r.message), "スキルを忘れますか？");
        else std::snprintf(r.message, sizeof(r.message), "%sを習得しますか？", SkillName(skill));
        break;
    case 4: std::snprintf(r.message, sizeof(r.message), "使えるスキルがなくなります！"); break;
    case 5: std::snprintf(r.message, sizeof(r.message), "PPが足りません！"); break;
    default: break;  // leaving: the line keeps its text
    }
}

void SlotMessage() {
    const DollCore w = Decode(reinforce_work);
    // Masking with 3 keeps the lookup inside the four skill slots.
    const std::uint16_t in_slot = w.skills[r.slot_cursor & 3];
    // skill_to_learn 0 means the page forgets the chosen slot's skill instead of learning one.
    const bool forgetting = r.skill_to_learn == 0;
    switch (r.slot_step) {
    case 0:
        if (forgetting) std::snprintf(r.message, sizeof(r.message), "どのスキルを忘れますか？");
        else std::snprintf(r.message, sizeof(r.message), "%sを どこに習得しますか？", SkillName(r.skill_to_learn));
        break;
    // In the dialog an occupied slot asks about replacing its skill, and an empty one about
    // learning anew.
    case 2:
        if (forgetting) std::snprintf(r.message, sizeof(r.message), "%sを忘れますか？", SkillName(in_slot));
        else if (in_slot != 0)
            std::snprintf(r.message, sizeof(r.message), "%sを忘れ %sを習得しますか？", SkillName(in_slot),
                          SkillName(r.skill_to_learn));
        else std::snprintf(r.message, sizeof(r.message), "新しく%sを習得しますか？", SkillName(r.skill_to_learn));
        break;
    case 3:
        if (forgetting) std::snprintf(r.message, sizeof(r.message), "スキルを忘れました！");
        else std::snprintf(r.message, sizeof(r.message), "%sを習得しました！", SkillName(r.skill_to_learn));
        break;
    default: break;
    }
}

void StyleMessage() {
    // Steps 1 and 2 (dialog and animation) share the warning that styles cannot be undone.
    if (r.style_step == 0) std::snprintf(r.message, sizeof(r.message), "どのスタイルにチェンジしますか？");
    else if (r.style_step == 3)
        std::snprintf(r.message, sizeof(r.message), "%.32sはスタイルチェンジした！", Decode(*r.target).nickname);
    else std::snprintf(r.message, sizeof(r.message), "スタイルは戻せません。このスタイルにチェンジしますか？");
}

void AbilityMessage() {
    // Clamped to the four alternative abilities; both the question and the result name the ability
    // at that row.
    const int row = std::clamp(r.ability_cursor, 0, 3);
    if (r.ability_step == 0) std::snprintf(r.message, sizeof(r.message), "どのアビリティに変更しますか？");
    else if (r.ability_step == 3)
        std::snprintf(r.message, sizeof(r.message), "アビリティが%sになった！", AbilityName(r.alt_abilities[row]));
    else std::snprintf(r.message, sizeof(r.message), "%sに変更しますか？", AbilityName(r.alt_abilities[row]));
}

void PointsMessage() {
    std::snprintf(r.message, sizeof(r.message), "%s",
                  r.points_step == 2 ? "これで確定しますか？" : "PPを配分して能力を強化します。");
}

// ---- Shared parts ----

void DrawHeader() {
    // The header line shows the icon, nickname and level, the current form's style icon, the bonus
    // stat's seal when it is 0 to 5, and the PP at the right.
    const DollCore t = Decode(*r.target);
    Img(32, 20, GetDollIcon(t.species));
    Text2(132, 26, KitFieldText(t.nickname).c_str());
    Text2(132, 76, "Lv.");
    char digits[16];
    std::snprintf(digits, sizeof(digits), "%d", r.target->level);
    Text2(184, 76, digits);
    Cell(264, 82, kCommonStyleIcon, GetDollForm(t.species, t.style).style_kind, 6);
    if (t.bonus_stat < 6) Img(380, 68, img.seal[t.bonus_stat]);
    Number2(870, 66, t.pp);
}

void DrawMessage() {
    // On the slot page's choosing step the message rises to 634 to leave room for the hint line at
    // 668.
    const int y = r.page == kPageSlots && r.slot_step == 0 ? 634 : 650;
    Narrowed2(412, y, r.message, kMessageMaxWidth, Black(), true);
    if (r.page == kPageSlots && r.slot_step == 0)
        Narrowed2(412, 668, "Xボタンで選択中のスキルの情報を見ます。", kMessageMaxWidth, Black(), true);
}

// The info panel's skill: element icon and name (narrowed to name_width), cost, power, accuracy, SP,
// priority, category and description.
void DrawSkillInfo(int x, int y, std::uint16_t skill, int cost, int name_width) {
    // A cost below 0 prints a dash and is passed wherever a cost does not apply; a power or
    // accuracy of 0 also prints a dash.
    const SkillRecord& s = GetSkillRecord(skill);
    Cell(x, y, kCommonElements, s.element, 17);
    char text[64];
    Narrowed2(x + 72, y, SkillName(skill), name_width, CategoryColour(s.category), false);
    if (cost >= 0) std::snprintf(text, sizeof(text), "コスト %d", cost);
    else std::snprintf(text, sizeof(text), "コスト ‐");
    Text2(x, y + 36, text);
    if (s.power) std::snprintf(text, sizeof(text), "威力 %d", s.power);
    else std::snprintf(text, sizeof(text), "威力 ‐");
    Text2(x, y + 68, text);
    if (s.accuracy) std::snprintf(text, sizeof(text), "命中 %d", s.accuracy);
    else std::snprintf(text, sizeof(text), "命中 ‐");
    Text2(x + 180, y + 68, text);
    std::snprintf(text, sizeof(text), "ＳＰ %d  優先 %d", s.max_sp, s.priority);
    Text2(x, y + 100, text);
    Text2(x + 300, y + 100, CategoryWord(s.category), CategoryColour(s.category));
    // The description wraps between x and x + 380.
    DrawWrappedText(x, y + 140, x + 380, GetTableString(skill, GetSkillNames().description), Black(), Font());
}

}  // namespace

void QueueReinforceImages() {
    static const struct {
        const char* file;
        int* slot;
    } kSingles[] = {
        {"header.png", &img.header},          {"footer.png", &img.footer},
        {"return.png", &img.ret},             {"returnCsr.png", &img.ret_csr},
        {"menuBase.png", &img.menu_base},     {"statusBase.png", &img.status_base},
        {"statusCsr.png", &img.status_csr},   {"skill1Base.png", &img.skill1_base},
        {"skill1BaseMask.png", &img.skill1_mask}, {"skill1Info.png", &img.skill1_info},
        {"skillListCsr.png", &img.list_csr},  {"skillScroll.png", &img.skill_scroll},
        {"skill2Base.png", &img.skill2_base}, {"skill2Info.png", &img.skill2_info},
        {"skill2InfoHead.png", &img.skill2_info_head}, {"skill2Card.png", &img.skill2_card},
        {"styleList.png", &img.style_list},   {"styleStatusBase.png", &img.style_status_base},
        {"ablBase.png", &img.abl_base},       {"ablMask.png", &img.abl_mask},
        {"styleObj.png", &img.style_obj},     {"styleC.png", &img.style_c},
        {"lv50.png", &img.lv50},
    };
    // The guard comes after the table, but the table is static, so only the first call builds it.
    if (img.header != 0) return;  // queued already
    for (const auto& s : kSingles) QueueMenuImage(kFolder, s.file, s.slot);
    const auto grid = [](const char* file, int* slots, int count, int w, int h) {
        char path[160];
        std::snprintf(path, sizeof(path), "%s%s", kFolder, file);
        QueueLoadDivGraph(slots, path, count, count, 1, w, h);
    };
    grid("csr.png", img.csr, 2, 10, 29);
    grid("yNcsr.png", img.yes_no, 2, 72, 36);
    grid("menuCommand.png", img.menu_command, 5, 254, 24);
    grid("statusMenu.png", img.status_menu, 8, 115, 23);
    grid("skill2Csr.png", img.skill2_csr, 4, 20, 20);
    // The seal strip comes from the status folder, not the reinforce folder.
    QueueLoadDivGraph(img.seal, "dat\\vh_dat3\\doll\\status\\seal.png", 6, 6, 1, 60, 18);
}

void FreeReinforceImages() {
    // Relies on every member of ReinforceImages being an int handle.
    int* handles = reinterpret_cast<int*>(&img);
    for (std::size_t i = 0; i < sizeof(img) / sizeof(int); ++i) FreeMenuImage(handles[i]);
}

void DrawReinforceMenuPage() {
    MenuMessage();
    Img(220, 240, img.menu_base);
    const int row = std::clamp(r.menu_cursor, 0, 4);
    // The cursor row's lit command is drawn only when that command is not blocked.
    const bool blocked = (row == 3 && r.ability_block != 0) || (row == 4 && r.style_block != 0);
    if (!blocked) Img(226, 250 + 56 * row, img.menu_command[row]);
    // Blocked commands 3 and 4 are redrawn grey at their own rows (250 + 56 * 3 = 418 and 250 + 56
    // * 4 = 474). The tint must be reset afterwards, or every later image stays grey.
    KitSetTint(128, 128, 128);
    if (r.ability_block != 0) Img(226, 418, img.menu_command[3]);
    if (r.style_block != 0) Img(226, 474, img.menu_command[4]);
    KitSetTint(255, 255, 255);
    if (!r.on_back_button) Brackets(226, 714, 247 + 56 * row);
}

void DrawStatPointPage() {
    PointsMessage();
    const DollCore w = Decode(reinforce_work), t = Decode(*r.target);
    // Holding action 7 or 13 previews the stats at level 50 and draws the lv50 plate a second time
    // in mode 18.
    const bool at50 = GetActionInput(7) > 0 || GetActionInput(13) > 0;
    const int level = at50 ? 50 : r.target->level;
    Img(16, 110, img.status_base);
    Img(40, 122, img.lv50);
    if (at50) {
        KitSetBlendMode(18, 255);
        Img(40, 122, img.lv50);
        KitSetBlendMode(17, 255);
    }
    int sum_w = 0, sum_t = 0;
    for (int s = 0; s < 6; ++s) {
        sum_w += w.stat_points[s];
        sum_t += t.stat_points[s];
        const int y = 178 + 50 * s;
        // now comes from the stored record and then from the work copy; a value that would change
        // is drawn in blue.
        const int now = ComputeStat(t, level, s, 0), then = ComputeStat(w, level, s, 0);
        Number2(366, y, now);
        Number2(546, y, then, then != now ? Blue() : Black());
        Number2(724, y, w.stat_points[s], w.stat_points[s] != t.stat_points[s] ? Blue() : Black());
    }
    // The total is shown against the fixed limit of 130, with the points added this visit below
    // it.
    Number2(724, 478, sum_w);
    Text2(786, 478, "130");
    Number2(774, 526, sum_w - sum_t, sum_w != sum_t ? Blue() : Black());
    if (r.on_back_button) return;
    const int row = std::clamp(r.points_cursor, 0, 7);
    // Stat rows are 50 apart from 178; the confirm and reset rows sit at 478 and 526, under the
    // totals.
    const int y = row < 6 ? 178 + 50 * row : 478 + 48 * (row - 6);
    Img(40, y, img.status_menu[row]);
    // Stat rows are bracketed across the full width, the confirm and reset rows only to 310.
    Brackets(30, row < 6 ? 852 : 310, y - 3);
    // The raised and lowered flags show the status cursor to the right or left of the row until
    // StatPointPageInput clears them.
    if (r.raised_flag) Img(row < 6 ? 830 : 290, y, img.status_csr);
    if (r.lowered_flag) Img(20, y, img.status_csr);
}

void DrawSkillListPage() {
    ListMessage();
    const DollCore w = Decode(reinforce_work);
    Img(10, 120, img.skill1_base);
    // Card mode draws the mask over the base; the cost column below is printed only in level mode.
    if (r.list_mode == 0) Img(10, 120, img.skill1_mask);
    Img(538, 160, img.skill1_info);
    // Up to eight rows from list_top, stopping after list_last.
    for (int i = 0; i < 8; ++i) {
        const int row = r.list_top + i;
        if (row < 0 || row > r.list_last || row >= kListRows) break;
        const int y = 170 + 50 * i;
        if (row == r.list_cursor && !r.on_back_button) {
            Img(20, y - 4, img.list_csr);
            Brackets(16, 500, y - 4);
        }
        const std::uint16_t skill = r.list_skill[row];
        if (row == 0) {
            Text2(112, y, "スキルを忘れる");
        } else {
            const SkillRecord& s = GetSkillRecord(skill);
            Cell(32, y, kCommonElements, s.element, 17);
            Text2(112, y, SkillName(skill), CategoryColour(s.category));
        }
        if (r.list_mode == 1) {
            // The forget row costs 0.
            const int cost = row == 0 ? 0 : SkillLearnCost(GetSkillRecord(skill), r.list_learn_level[row]);
            Number2(484, y, cost);
        }
    }
    // The scroll mark shows once the list fills the window; with list_top 0 it needs list_last of
    // 7 or more.
    if (r.list_last + 1 >= r.list_top + 8) Img(26, 580, img.skill_scroll);
    const int cursor = std::clamp(r.list_cursor, 0, kListRows - 1);
    // Row 0, the forget row, has no info panel.
    if (cursor > 0 && !r.on_back_button) {
        const std::uint16_t skill = r.list_skill[cursor];
        DrawSkillInfo(556, 180, skill,
                      r.list_mode == 1 ? SkillLearnCost(GetSkillRecord(skill), r.list_learn_level[cursor]) : -1, 272);
    }
    (void)w;
}

void DrawSkillSlotPage() {
    SlotMessage();
    const DollCore w = Decode(reinforce_work);
    Img(10, 120, img.skill2_base);
    // At most four cards, one per skill slot, 118 pixels apart.
    for (int i = 0; i < r.slot_rows && i < 4; ++i) {
        const int y = 136 + 118 * i;
        Img(24, y, img.skill2_card);
        const std::uint16_t skill = w.skills[i];
        if (skill == 0) {
            Text2(60, y + 36, "新しく習得する");
        } else {
            const SkillRecord& s = GetSkillRecord(skill);
            char name[48];
            // A "！" prefix marks a skill for which IsSkillOwnToDoll is false.
            std::snprintf(name, sizeof(name), IsSkillOwnToDoll(skill, w) ? "%s" : "！%s", SkillName(skill));
            Narrowed2(108, y + 10, name, 150, CategoryColour(s.category), false);
            Cell(36, y + 10, kCommonElements, s.element, 17);
            Text2(260, y + 10, CategoryWord(s.category), CategoryColour(s.category));
            char text[48];
            std::snprintf(text, sizeof(text), "威力 %s", s.power ? std::to_string(s.power).c_str() : "‐");
            Text2(40, y + 56, text);
            std::snprintf(text, sizeof(text), "命中 %s", s.accuracy ? std::to_string(s.accuracy).c_str() : "‐");
            Text2(200, y + 56, text);
            // SP comes from the work copy's per-slot SP, not from the skill record.
            std::snprintf(text, sizeof(text), "ＳＰ %d", reinforce_work.sp[i]);
            Text2(360, y + 56, text);
        }
        if (i == r.slot_cursor && !r.on_back_button) {
            // The corners 4 pixels out from the card's (24, y) to (504, y + 110).
            Img(20, y - 4, img.skill2_csr[0]);
            Img(468, y - 4, img.skill2_csr[1]);
            Img(20, y + 74, img.skill2_csr[2]);
            Img(468, y + 74, img.skill2_csr[3]);
        }
    }
    Img(538, 120, img.skill2_info);
    const std::uint16_t in_slot = w.skills[r.slot_cursor & 3];
    // Holding action 4 for two frames or more shows the chosen slot's skill. Otherwise the panel
    // shows the skill being learned, with its cost in level mode at the list cursor's learn level.
    if (GetActionInput(4) >= 2 && !r.on_back_button && in_slot != 0) {
        Img(538, 120, img.skill2_info_head);
        DrawSkillInfo(556, 160, in_slot, -1, 136);
    } else if (r.skill_to_learn != 0) {
        const SkillRecord& s = GetSkillRecord(r.skill_to_learn);
        int cost = -1;
        if (r.list_mode == 1) cost = SkillLearnCost(s, r.list_learn_level[std::clamp(r.list_cursor, 0, kListRows - 1)]);
        DrawSkillInfo(556, 160, r.skill_to_learn, cost, 136);
    }
}

void DrawStyleChangePage() {
    StyleMessage();
    Img(40, 150, img.style_list);
    for (int i = 0; i < r.style_count; ++i) Cell(70, 202 + 54 * i, kCommonStyleIconL, r.style_kinds[i], 6);
    Img(366, 150, img.style_status_base);
    // A copy of the work doll with only its style swapped for the cursor's row. The panel previews
    // that style's elements, ability and stats without touching the work copy.
    DollCore preview = Decode(reinforce_work);
    if (!r.on_back_button) {
        Brackets(50, 330, 199 + 54 * r.style_cursor);
        // The preview style is clamped to the four forms.
        preview.style = static_cast<std::uint8_t>(std::clamp(r.style_cursor, 0, 3));
        const DollForm& form = GetDollForm(preview.species, preview.style);
        Cell(532, 166, kCommonElements, form.element1, 17);
        if (form.element2 != 0) Cell(612, 166, kCommonElements, form.element2, 17);
        std::uint16_t ability = form.abilities[preview.ability_slot & 3];
        // A form with no ability at the doll's slot shows its first ability.
        if (ability == 0) ability = form.abilities[0];
        Centred2(718, 392, AbilityName(ability));
        DrawWrappedText(394, 430, 922, GetTableString(ability, GetAbilityNames().description), Black(), Font());
        for (int s = 0; s < 6; ++s)
            Number2(s < 3 ? 572 : 840, 226 + 56 * (s % 3), ComputeStat(preview, reinforce_work.level, s, 0));
    }
    // The rest draws the style change animation, and only while style_flash is above 0.
    if (r.style_flash <= 0) return;
    const DollCore w = Decode(reinforce_work);
    KitSetDrawTarget(game_buffer);
    // Darkens the page at half the flash strength.
    KitSetBlendMode(17, r.style_flash / 2);
    KitDrawRect(0, 0, kGameWidth, kGameHeight, Black(), 1);
    for (int k = 0; k < kSparkleCount; ++k) {
        const ReinforceSparkle& s = r.sparkles[k];
        // Sparkles with no life left are skipped; each one's strength scales with both the flash
        // and its life.
        if (s.life <= 0) continue;
        KitSetBlendMode(18, r.style_flash * s.life / 255);
        KitDrawImageRotatedF(reinforce_points[k].x, reinforce_points[k].y, s.size, 0.0, img.style_obj, 1, 0);
    }
    // pose_frames counts drawn frames, and every 8 of them the pose alternates between cells 11
    // and 12.
    const int cell = GetDollSpriteCell(w.species, w.costume, (r.pose_frames++ / 8) % 2 == 0 ? 11 : 12);
    KitSetBlendMode(17, 255);
    KitDrawImageRotated(480, 232, 4.0, 0.0, cell, 1, 0);
    // A second copy of the pose, scaled by glow_scale, lies over the first at glow_alpha.
    KitSetBlendMode(18, r.glow_alpha);
    KitDrawImageRotated(480, 232, 4.0 * r.glow_scale, 0.0, cell, 1, 0);
    KitSetBlendMode(17, r.style_flash * r.glow_alpha / 255);
    KitDrawImageRotated(481, 489, 2.0, 0.0, img.style_c, 1, 0);
    KitSetBlendMode(17, r.style_flash * r.burst_alpha / 255);
    KitDrawImageRotated(481, 489, 2.0 * r.glow_scale, 0.0, img.style_c, 1, 0);
    KitSetBlendMode(17, 255);
}

void DrawAbilityChangePage() {
    AbilityMessage();
    const DollCore w = Decode(reinforce_work);
    int bw = 0, bh = 0;
    KitGetImageSize(img.abl_base, &bw, &bh);
    // The base is stretched to twice its size around (480, 360).
    KitDrawImageStretched(480 - bw, 360 - bh, 480 + bw, 360 + bh, img.abl_base, 1);
    const std::uint16_t current = CurrentAbility(w);
    Centred2(480, 186, AbilityName(current));
    // A form may offer four abilities: the fourth row sits 48 pixels under the third.
    const int rows = std::max(3, r.alt_ability_count);
    for (int i = 0; i < rows && i < 4; ++i) {
        const int y = 260 + 48 * i;
        // Rows without an ability are masked.
        if (i >= r.alt_ability_count) {
            Img(188, y - 6, img.abl_mask);
            continue;
        }
        Centred2(480, y, AbilityName(r.alt_abilities[i]));
        // An entry equal to the current ability is half-masked.
        if (r.alt_abilities[i] == current) {
            KitSetBlendMode(17, 128);
            Img(188, y - 6, img.abl_mask);
            KitSetBlendMode(17, 255);
        }
    }
    // There is nothing to point at without alternatives or while on the back button.
    if (r.on_back_button || r.alt_ability_count == 0) return;
    const int row = std::clamp(r.ability_cursor, 0, 3);
    // The bracket follows the cursor row, 48 pixels per row like the names.
    Brackets(258, 678, 257 + 48 * row);
    DrawWrappedText(188, 458, 770, GetTableString(r.alt_abilities[row], GetAbilityNames().description), Black(),
                    Font());
}

void DrawReinforceScene() {
    // Nothing is drawn until a target is set.
    if (!MenuDrawAllowed() || !r.target) return;
    KitSetDrawTarget(game_buffer);
    int bw = 0, bh = 0;
    KitGetImageSize(common_graphics[kCommonMenuBack], &bw, &bh);
    KitDrawImageStretched(0, 0, bw * 2, bh * 2, common_graphics[kCommonMenuBack], 0);
    // The draw order matters: footer, return button and header first, then the page, the message,
    // the yes/no box, the flash and last the cover.
    Img(12, 614, img.footer);
    Img(816, 628, img.ret);
    if (r.on_back_button) Img(814, 626, img.ret_csr);
    Img(16, 16, img.header);
    DrawHeader();
    switch (r.page) {
    case kPageMenu: DrawReinforceMenuPage(); break;
    case kPagePoints: DrawStatPointPage(); break;
    case kPageAbility: DrawAbilityChangePage(); break;
    case kPageSkillList: DrawSkillListPage(); break;
    case kPageSlots: DrawSkillSlotPage(); break;
    case kPageStyle: DrawStyleChangePage(); break;
    default: break;
    }
    // The message and the yes/no box go to the game buffer whichever target a page left set.
    KitSetDrawTarget(game_buffer);
    DrawMessage();
    // The box lies over the return button: yes at 548 and no at 628, with the cursor at 546 or 626
    // by yes_no_cursor.
    if (r.yes_no_shown) {
        Img(816, 548, img.yes_no[0]);
        Img(816, 628, img.yes_no[1]);
        Img(814, r.yes_no_cursor == 0 ? 546 : 626, img.ret_csr);
    }
    // The ability and style pages lay a white screen over everything at ability_flash strength,
    // under the cover.
    if ((r.page == kPageAbility || r.page == kPageStyle) && r.ability_flash > 0) {
        KitFillImage(screen_work, 255, 255, 255, 255);
        KitSetBlendMode(17, r.ability_flash);
        KitDrawImage(0, 0, screen_work, 0);
        KitSetBlendMode(17, 255);
    }
    DrawMenuCover(r.fade);
}

// The doll status screen's images and page: background, profile with portrait, stats, skills and the
// skill detail panel, tabs, the countdown (see doll_status.h). Drawn by the status screen's driver.
#include <cstdio>
#include <cstring>

#include "app/action_input.h"
#include "app/asset_queue.h"
#include "app/message_window.h"
#include "app/scenes.h"
#include "app/text_draw.h"
#include "battle/battle_records.h"
#include "data/doll_services.h"
#include "data/text_tables.h"
#include "kit/kit.h"
#include "kit/sjis.h"
#include "menus/doll_status.h"
#include "menus/menu_frame.h"
#include "menus/menu_scenes.h"
#include "net/net_time_limit.h"

DollStatusImages doll_status_images = {};

namespace {

// Short alias; all loading, freeing and drawing below go through doll_status_images.
DollStatusImages& images = doll_status_images;
constexpr const char* kStatusFolder = "dat\\vh_dat3\\doll\\status\\";
constexpr int kFainted = kCommonDisease + 10;  // the fainted mark among the ailment labels
// The species and sprite sheet drawn instead of the doll's own when StatusUsesAltForm holds. The
// form record comes from the same pair.
constexpr int kAltSpecies = 300, kAltSheet = 1;
// One counter shared by every doll shown. The modulo keeps it bounded, so a portrait's cycle
// position carries over when the doll changes.
std::int32_t portrait_counter = 0;

void QueueImage(const char* file, int* slot) { QueueMenuImage(kStatusFolder, file, slot); }
// Splits one sheet into `count` cells of w by h laid in a single row, filling slots[0..count-1].
void QueueGrid(const char* file, int* slots, int count, int w, int h) {
    char path[128];
    std::snprintf(path, sizeof(path), "%s%s", kStatusFolder, file);
    QueueLoadDivGraph(slots, path, count, count, 1, w, h);
}

unsigned Black() { return KitPackColor(0, 0, 0); }
int Font() { return GetFont14(0); }
void Text(int x, int y, const char* text, unsigned colour = KitPackColor(0, 0, 0)) {
    KitDrawText(x, y, text, colour, Font());
}
// The value is narrowed to int before formatting. The owner id passes a minimum of 6.
void NumberRight(int x, int y, long long value, int minimum = 1, unsigned colour = KitPackColor(0, 0, 0)) {
    char digits[64];
    FormatFullWidthNumber(digits, sizeof(digits), static_cast<int>(value), minimum);
    DrawStringRight(x, Font(), digits, y, colour);
}

// References into doll_status_party and doll_status_core, valid only for the DrawDollStatus call
// that builds it. max_hp is at the doll's level in the normal form.
struct Shown {
    const PartyDoll& doll;
    const DollCore& core;
    bool alt;
    int max_hp;
    const DollForm& form;  // the form drawn (species 300 form 1 in the alternative form)
};

void DrawProfile(const Shown& s) {
    const DollForm& f = s.form;
    // The portrait card as the doll box lays it: the first backdrop at the top, the second upside down at
    // the bottom, ending 3 pixels above the portrait's cell, so that the doll stands on it.
    DrawCommonCell(284, 92, kCommonElmBack, f.element1, 17);
    // A single-element form repeats its first element as the lower backdrop.
    const int second = f.element2 != 0 ? f.element2 : f.element1;
    // Only ids 0–16 have a backdrop cell. y runs from 255 up to 195, which flips the image.
    if (second >= 0 && second < 17)
        KitDrawImageStretched(284, 255, 284 + 180, 255 - 60, common_graphics[kCommonElmBack + second], 1);
    // Cells 8, 9, 10, 9 repeat, so the portrait swings back and forth instead of jumping from the
    // last cell to the first.
    static constexpr int kCycle[4] = {0, 1, 2, 1};
    const int period = PortraitPeriod(s.core, s.doll.hp, s.max_hp);
    portrait_counter = (portrait_counter + 1) % 5376;
    // Example: period 32 with counter 100 gives 100 / 32 = 3, kCycle[3] = 1, so cell 9 is drawn.
    const int k = kCycle[(portrait_counter / period) % 4];
    const int species = s.alt ? kAltSpecies : s.core.species;
    const int sheet = s.alt ? kAltSheet : s.core.costume;
    KitDrawImageStretched(377 - 128, 258 - 256, 377 + 128, 258, GetDollSpriteCell(species, sheet, 8 + k), 1);
    Text(4, 20, KitFieldText(s.core.nickname).c_str());
    Text(188, 25, "Lv.");
    char digits[16];
    FormatFullWidthNumber(digits, sizeof(digits), s.doll.level, 1);
    Text(212, 25, digits);
    Text(4, 44, GetTableString(s.core.species, GetDollNames().name));
    // If only the second ailment slot is set, it is drawn in the first position.
    int first = s.doll.status1, second_status = s.doll.status2;
    if (first == 0) std::swap(first, second_status);
    if (first >= 1 && first <= 10) DrawCommonCell(186, 44, kCommonDisease, first, 11);
    if (second_status >= 1 && second_status <= 10) DrawCommonCell(218, 44, kCommonDisease, second_status, 11);
    // The fainted mark is drawn over the first ailment position.
    if (s.doll.hp == 0) KitDrawImage(186, 44, common_graphics[kFainted], 1);
    if (s.core.accessory != 0) Text(294, 314, GetTableString(s.core.accessory, GetItemTable().name));
}

void DrawProfilePanel(const Shown& s) {
    const DollForm& f = s.form;
    DrawCommonCell(187, 82, kCommonStyleIconL, f.style_kind, 6);
    // Two elements sit side by side. A single element takes the right-hand position.
    if (f.element2 != 0) {
        DrawCommonCell(182, 105, kCommonElements, f.element1, 17);
        DrawCommonCell(218, 105, kCommonElements, f.element2, 17);
    } else {
        DrawCommonCell(218, 105, kCommonElements, f.element1, 17);
    }
    // Bonus stats 0–5 pick a seal cell; any other value draws none.
    if (s.core.bonus_stat <= 5) KitDrawImage(190, 130, images.seal[s.core.bonus_stat], 1);
    DrawStringRight(252, Font(), KitFieldText(s.core.owner_name).c_str(), 159, Black());
    NumberRight(252, 182, s.core.owner_id, 6);
    NumberRight(252, 207, s.core.exp);
    if (s.doll.level < 100) {
        const int curve = GrowthCurveOf(s.core.species);
        // The bar shows progress through the current level over 99 pixels. Exp 1250 between 1000
        // and 1500 gives 250 × 99 / 500 = 49 pixels.
        const long long base = ExpAt(curve, s.doll.level);
        const long long span = static_cast<long long>(ExpAt(curve, s.doll.level + 1)) - base;
        if (span > 0) {  // a curve or level beyond the table has no bar
            const int w = static_cast<int>((static_cast<long long>(s.core.exp) - base) * 99 / span);
            KitDrawImageStretched(135, 227, 135 + w, 230, images.exp_bar, 1);
        }
        // At level 100 neither the bar nor the next-level total is drawn.
        NumberRight(252, 245, ExpAt(curve, s.doll.level + 1));
    }
    char met[400];
    // The met date is held as the year minus 1900, with the minute padded to two digits.
    const int n = std::snprintf(met, sizeof(met), "%d年 %d月%d日 %d時%02d分\\n", s.core.met_year + 1900, s.core.met_month,
                                s.core.met_day, s.core.met_hour, s.core.met_minute);
    // The place is appended only when snprintf neither failed nor truncated, so met + n stays
    // inside the buffer.
    if (n > 0 && n < static_cast<int>(sizeof(met))) FormatPlaceMet(s.core.met_place, met + n, static_cast<int>(sizeof(met)) - n);
    DrawWrappedText(12, 276, 256, met, Black(), Font());
}

void DrawStatsPanel(const Shown& s, int x0) {
    // Holding input 7 or 13 shows max HP and stats at level 50. The bar and current HP still use
    // the real values.
    const bool at50 = GetActionInput(7) > 0 || GetActionInput(13) > 0;
    const int level = at50 ? 50 : s.doll.level;
    const int max_hp = ComputeStat(s.core, level, 0, s.alt ? 1 : 0);
    const int hp_max_now = s.max_hp;
    int bar = images.hp_red;
    // Above half HP the bar is green, above a quarter it is yellow, otherwise red. At 30/100, 60 >
    // 100 fails but 120 > 100 holds, so it is yellow.
    if (s.doll.hp * 2 > hp_max_now) bar = images.hp_green;
    else if (s.doll.hp * 4 > hp_max_now) bar = images.hp_yellow;
    // The width is scaled to 95 pixels: 30/100 HP gives 28.
    KitDrawImageStretched(x0 + 111, 83, x0 + 111 + s.doll.hp * 95 / hp_max_now, 87, bar, 1);
    NumberRight(x0 + 149, 91, s.doll.hp);
    DrawStringCentered(x0 + 158, Font(), "／", 91, Black());
    NumberRight(x0 + 205, 91, max_hp);
    // The low four bits of each IV pick one of the 16 indivi cells.
    KitDrawImage(x0 + 238, 98, images.indivi[GetDollIv(s.core, 0) & 15], 1);
    for (int stat = 1; stat <= 5; ++stat) {
        const int y = 123 + 25 * (stat - 1);
        const unsigned colour = s.core.bonus_stat == stat ? KitPackColor(32, 32, 192) : Black();
        NumberRight(x0 + 205, y, ComputeStat(s.core, level, stat, s.alt ? 1 : 0), 1, colour);
        KitDrawImage(x0 + 238, y, images.indivi[GetDollIv(s.core, stat) & 15], 1);
    }
    NumberRight(x0 + 205, 241, s.core.pp);
    const int ability = GetDollAbility(s.core);
    Text(x0 + 90, 266, GetTableString(ability, GetAbilityNames().name));
    DrawWrappedText(x0 + 12, 292, x0 + 256, GetTableString(ability, GetAbilityNames().description), Black(), Font());
    // Mode 18 lights the level-50 mark only while that view is held. Mode 17 at 255 is restored
    // for the draws after it.
    if (at50) KitSetBlendMode(18, 255);
    KitDrawImage(274, 268, images.lv50, 1);
    KitSetBlendMode(17, 255);
}

// Category 0 is red and 1 is blue. Anything else, including the third category, is black.
unsigned CategoryColour(int category) {
    if (category == 0) return KitPackColor(192, 32, 32);
    if (category == 1) return KitPackColor(32, 32, 192);
    return Black();
}

// Rows are 68 pixels apart by slot index, so an empty slot leaves a gap. The slot picked for
// swapping is drawn faded.
void DrawSkillsPanel(const Shown& s, int x0) {
    const DollStatusView& v = doll_status_view;
    for (int i = 0; i < 4; ++i) {
        const std::uint16_t id = s.core.skills[i];
        if (id == 0) continue;
        const int y = 78 + 68 * i;
        const SkillRecord& skill = GetSkillRecord(id);
        if (v.order_first == i) KitSetBlendMode(18, 46);
        KitDrawImage(x0 + 4, y, images.skill_tag, 1);
        KitSetBlendMode(17, 255);
        KitDrawImage(x0 + 8, y + 4, images.skill_pos[i], 1);
        char name[48];
        // A skill the doll's species and style could not learn gets a "！" before its name.
        std::snprintf(name, sizeof(name), IsSkillOwnToDoll(id, s.core) ? "%s" : "！%s", skill.name);
        Text(x0 + 32, y + 4, name, CategoryColour(skill.category));
        DrawCommonCell(x0 + 200, y + 4, kCommonElements, skill.element, 17);
        Text(x0 + 60, y + 30, "ＳＰ");
        NumberRight(x0 + 150, y + 30, s.doll.sp[i]);
        DrawStringCentered(x0 + 160, Font(), "／", y + 30, Black());
        NumberRight(x0 + 200, y + 30, skill.max_sp);
        if (v.order_mode && v.order_cursor == i) KitDrawImage(x0, y, images.skill_csr, 1);
    }
}

// While order mode is on, the panel slides in from the right toward offset -211, 36 per step, and
// slides back out afterwards. At offset 0 it is off screen and nothing is drawn.
void DrawDetailPanel(const Shown& s) {
    DollStatusView& v = doll_status_view;
    MoveMenuValue(v.detail_offset, v.order_mode ? -211.0f : 0.0f, 36.0f);
    if (v.detail_offset == 0) return;
    const int x = 480 + static_cast<int>(v.detail_offset);
    KitDrawImage(x, 81, images.skill_base, 1);
    // A cursor outside 0–3 falls back to slot 0.
    const int row = v.order_cursor >= 0 && v.order_cursor < 4 ? v.order_cursor : 0;
    const std::uint16_t id = s.core.skills[row];
    const SkillRecord& skill = GetSkillRecord(id);
    DrawCommonCell(x + 10, 90, kCommonElements, skill.element, 17);
    char line[64];
    // A power or accuracy of 0 is shown as a dash instead of a number.
    if (skill.power == 0) std::snprintf(line, sizeof(line), "‐");
    else std::snprintf(line, sizeof(line), "%d", skill.power);
    // skillBase.png labels each number on its left: power and accuracy on the second row, SP and
    // priority on the third; the category stands beside the element icon.
    Text(x + 60, 110, line);
    if (skill.accuracy == 0) std::snprintf(line, sizeof(line), "‐");
    else std::snprintf(line, sizeof(line), "%d", skill.accuracy);
    Text(x + 152, 110, line);
    std::snprintf(line, sizeof(line), "%d", skill.max_sp);
    Text(x + 60, 130, line);
    std::snprintf(line, sizeof(line), "%d", skill.priority);
    Text(x + 152, 130, line);
    static const char* const kCategory[3] = {"集中", "拡散", "変化"};
    // Only categories 0–2 have a label.
    if (skill.category < 3) Text(x + 60, 90, kCategory[skill.category], CategoryColour(skill.category));
    DrawWrappedText(x + 10, 154, x + 200, GetTableString(id, GetSkillNames().description), Black(), Font());
}

// Milliseconds are shown as m:ss and clamped at 0. 75000 shows 1:15 in white, 15000 shows 0:15 in
// orange, and 5000 shows 0:05 in red.
void DrawCountdown() {
    int left = GetNetTimeLeft();
    if (left < 0) left = 0;
    char text[32];
    std::snprintf(text, sizeof(text), "%d:%02d", left / 1000 / 60, left / 1000 % 60);
    unsigned colour = KitPackColor(255, 0, 0);
    if (left > 29999) colour = KitPackColor(255, 255, 255);
    else if (left > 9999) colour = KitPackColor(255, 128, 0);
    Text(472 - KitTextWidth(text, static_cast<int>(std::strlen(text)), Font()), 345, text, colour);
}

}  // namespace

// Queues all 17 files. The driver's Load state waits for MenuLoadsDone before anything is drawn
// with these handles.
void QueueDollStatusImages() {
    QueueImage("hpBarG.png", &images.hp_green);
    QueueImage("hpBarR.png", &images.hp_red);
    QueueImage("hpBarY.png", &images.hp_yellow);
    QueueImage("expBar.png", &images.exp_bar);
    QueueImage("statusBack.png", &images.back);
    QueueImage("statusCsrMask.png", &images.csr_mask);
    QueueImage("statusDollCsr.png", &images.doll_csr);
    QueueImage("statusBase1.png", &images.base[0]);
    QueueImage("statusBase2.png", &images.base[1]);
    QueueImage("statusBase3.png", &images.base[2]);
    QueueGrid("indivi.png", images.indivi, 16, 21, 16);
    QueueImage("skillTag.png", &images.skill_tag);
    QueueImage("skillBase.png", &images.skill_base);
    QueueGrid("skillPos.png", images.skill_pos, 4, 20, 16);
    QueueImage("skillCsr.png", &images.skill_csr);
    QueueGrid("seal.png", images.seal, 6, 60, 18);
    QueueImage("lv50.png", &images.lv50);
}

// Grid sheets are freed through their first cell only, then every cell handle of the three grids
// is zeroed. Single handles keep their values.
void FreeDollStatusImages() {
    int* singles[] = {&images.hp_green, &images.hp_red, &images.hp_yellow, &images.exp_bar, &images.back,
                      &images.csr_mask, &images.doll_csr, &images.base[0], &images.base[1], &images.base[2],
                      &images.skill_tag, &images.skill_base, &images.skill_csr, &images.lv50};
    for (int* handle : singles) FreeMenuImage(*handle);
    for (int* grid : {images.indivi, images.skill_pos, images.seal}) FreeMenuImage(grid[0]);
    std::memset(images.indivi, 0, sizeof(images.indivi));
    std::memset(images.skill_pos, 0, sizeof(images.skill_pos));
    std::memset(images.seal, 0, sizeof(images.seal));
}

// Refreshes the snapshot from the current entry each frame. If the entry is empty, the previous
// doll's snapshot is drawn.
void DrawDollStatus() {
    DollStatusView& v = doll_status_view;
    KitDrawImage(0, 0, images.back, 1);
    if (v.current >= 0 && v.current < kStatusEntryCount && v.entries[v.current]) {
        doll_status_party = *v.entries[v.current];
        UnscrambleDollCore(&doll_status_party.stored, &doll_status_core);
    }
    const PartyDoll& doll = doll_status_party;
    const DollCore& core = doll_status_core;
    const bool alt = StatusUsesAltForm(doll, core);
    const Shown shown{doll, core, alt, ComputeStat(core, doll.level, 0, 0),
                      alt ? GetDollForm(kAltSpecies, kAltSheet) : GetDollForm(core.species, core.style)};
    // During SpriteLoad and Free only the frames, tabs and arrows are drawn, without any doll
    // contents.
    const bool contents = v.state != kStatusSpriteLoad && v.state != kStatusFree;
    if (contents) DrawProfile(shown);
    if (v.time_limited) DrawCountdown();
    if (!v.order_mode) {
        KitSetBlendMode(18, 255);
        if (GetActionInput(3) > 0) KitDrawImage(459, 27, images.doll_csr, 1);
        // Input 3 draws the arrow as is. Input 0 draws the same image rotated by π about its
        // centre, so it points the other way.
        if (GetActionInput(0) > 0) KitDrawImageRotated(460 + 10, 46 + 8, 1.0, 3.14159265358979, images.doll_csr, 1, 0);
        KitSetBlendMode(17, 255);
    }
    const int tabs[3] = {278, 331, 384};
    // Every tab except the current page is dimmed with the half-transparent mask.
    for (int t = 0; t < 3; ++t) {
        if (t == v.page) continue;
        KitSetBlendMode(17, 128);
        KitDrawImage(tabs[t], 23, images.csr_mask, 1);
        KitSetBlendMode(17, 255);
    }
    // Panels slide between -263 and 0 by 43 per step. Page 1 brings stats in and sends skills out;
    // page 2 brings both in.
    MoveMenuValue(v.stats_offset, v.page >= 1 ? 0.0f : kStatusPanelHidden, 43.0f);
    MoveMenuValue(v.skills_offset, v.page == 2 ? 0.0f : kStatusPanelHidden, 43.0f);
    // The profile panel is skipped once the stats panel rests at 0 over it.
    if (v.stats_offset != 0) {
        KitDrawImage(2, 74, images.base[0], 1);
        if (contents) DrawProfilePanel(shown);
    }
    if (v.stats_offset != kStatusPanelHidden) {
        KitDrawImage(static_cast<int>(v.stats_offset) + 2, 74, images.base[1], 1);
        if (contents) DrawStatsPanel(shown, static_cast<int>(v.stats_offset) + 2);
    }
    if (v.skills_offset != kStatusPanelHidden) {
        KitDrawImage(static_cast<int>(v.skills_offset) + 2, 74, images.base[2], 1);
        if (contents) DrawSkillsPanel(shown, static_cast<int>(v.skills_offset) + 2);
    }
    if (contents) DrawDetailPanel(shown);
}

// The reinforce scene's skill pages: the lists of skills a doll may learn by level (for points) or from
// the skill cards the player holds (free), and the slot page that writes or forgets a skill.
#include <cstring>

#include "app/action_input.h"
#include "app/sound.h"
#include "data/data_tables.h"
#include "data/player_state.h"
#include "data/text_tables.h"
#include "menus/doll_routines.h"
#include "menus/menu_frame.h"
#include "menus/reinforce.h"

namespace {

// Every function here works on the shared reinforce state through this alias, so the page, cursor
// and row fields carry over from one frame to the next.
ReinforceState& r = reinforce_entry;

constexpr int kCardCount = 94;  // items 385-478
// StartList fills every learn level with this value, so any row past list_last keeps it.
constexpr std::uint8_t kEmptyRowLevel = 100;

// Holds the skill ids already present or already listed, so each skill makes at most one row. Add
// drops ids once its kListRows + 8 slots are full, and Has will not find dropped ids.
struct TakenSkills {
    std::uint16_t ids[kListRows + 8];
    int count = 0;
    bool Has(std::uint16_t skill) const {
        for (int i = 0; i < count; ++i)
            if (ids[i] == skill) return true;
        return false;
    }
    void Add(std::uint16_t skill) {
        if (count < static_cast<int>(sizeof(ids) / sizeof(ids[0]))) ids[count++] = skill;
    }
};

// Resets the list and clears every row. Row 0 keeps skill 0 and is never filled, because AddRow
// increments list_last before writing. Choosing that row therefore sets skill_to_learn to 0, which
// WriteSlot stores as an empty slot.
void StartList(std::uint8_t mode) {
    ReloadReinforceWork();
    r.list_mode = mode;
    r.list_step = 0;
    r.list_cursor = 0;
    r.list_top = 0;
    r.yes_no_shown = 0;
    r.page = kPageSkillList;
    std::memset(r.list_learn_level, kEmptyRowLevel, sizeof(r.list_learn_level));
    std::memset(r.list_skill, 0, sizeof(r.list_skill));
    r.list_last = 0;
}

void AddRow(TakenSkills& taken, std::uint16_t skill, std::uint8_t level) {
    // Rows fill indices 1 to kListRows - 1. With list_last at kListRows - 2 one more row fits, and
    // after that list_last + 1 equals kListRows and the row is refused.
    if (skill == 0 || taken.Has(skill) || r.list_last + 1 >= kListRows) return;
    ++r.list_last;
    r.list_skill[r.list_last] = skill;
    r.list_learn_level[r.list_last] = level;
    taken.Add(skill);
}

int KnownSkills(const DollCore& w) {
    int n = 0;
    for (int k = 0; k < 4; ++k) n += w.skills[k] != 0;
    return n;
}

// Stores the step SkillListInput runs after the fade: 1 goes back to the command menu, 3 opens the
// slot page.
void LeaveList(int next_step) {
    r.list_step = next_step;
    StartReinforceFade(1, kReinforceLevelList);
}

void LeaveSlotPage() {
    r.slot_step = 1;
    // slot_step 1 makes SkillSlotPageInput rebuild the list of the current mode.
    StartReinforceFade(1, r.open_mode == 1 ? kReinforceFree : kReinforceSlots);
}

// Writes skill_to_learn into the chosen slot of the stored doll, where 0 forgets it. A new skill
// refills that slot's sp to its max_sp. In level mode the learn cost is also taken from pp. The
// doll is then repacked, compacted and reloaded, so later decodes see the new slots.
void WriteSlot() {
    PartyDoll* t = r.target;
    DollCore core;
    UnscrambleDollCore(&t->stored, &core);
    const int slot = r.slot_cursor & 3;
    core.skills[slot] = r.skill_to_learn;
    if (r.skill_to_learn != 0) {
        const SkillRecord& skill = GetSkillRecord(r.skill_to_learn);
        t->sp[slot] = skill.max_sp;
        if (r.list_mode == 1) {
            // The cost uses the learn level of the row under list_cursor, which EnterSkillSlotPage
            // leaves unchanged.
            const int cost = SkillLearnCost(skill, r.list_learn_level[r.list_cursor]);
            // pp never goes below zero: with pp 5 and a cost of 8 it becomes 0.
            core.pp = static_cast<std::uint16_t>(core.pp >= cost ? core.pp - cost : 0);
        }
    }
    PackPartyDoll(t, &core, 0);
    CompactReinforceSkills();
    ReloadReinforceWork();
}

}  // namespace

// Skills the doll already knows are marked taken first, so they never become rows. Rows then come
// in this order: the base form's first skills, the current form's first skills, then level-gated
// species skills and style skills.
void BuildLevelSkillList() {
    StartList(1);
    const DollCore w = DecodeReinforceWork();
    const int level = reinforce_work.level;
    TakenSkills taken;
    for (int k = 0; k < 4; ++k) taken.Add(w.skills[k]);
    const DollSpecies* species = GetSpeciesRecord(w.species);
    const DollForm& form = GetDollForm(w.species, w.style);
    for (int k = 0; k < 4; ++k) AddRow(taken, species->forms[0].first_skills[k], 1);
    for (int k = 0; k < 4; ++k) AddRow(taken, form.first_skills[k], 1);
    // Each loop stops at the first threshold above the doll's level, so any later entry is skipped
    // even if its level is lower.
    for (int k = 0; k < 5 && kSpeciesSkillLevels[k] <= level; ++k)
        AddRow(taken, species->species_skills[k], kSpeciesSkillLevels[k]);
    for (int k = 0; k < 11 && kStyleSkillLevels[k] <= level; ++k)
        AddRow(taken, form.level_skills[k], kStyleSkillLevels[k]);
}

void BuildCardSkillList() {
    StartList(0);
    const DollCore w = DecodeReinforceWork();
    TakenSkills taken;
    bool knows_group = false;
    for (int k = 0; k < 4; ++k) {
        taken.Add(w.skills[k]);
        knows_group = knows_group || InExclusiveGroup(w.skills[k]);
    }
    const ItemTable& items = GetItemTable();
    // Once the doll knows any skill of the exclusive group, every exclusive card's skill counts as
    // taken, so no second one is offered.
    if (knows_group) {
        for (int item = kFirstExclusiveCard; item <= kLastExclusiveCard; ++item)
            taken.Add(static_cast<std::uint16_t>(items.item_value[item]));
    }
    for (int c = 0; c < kCardCount; ++c) {
        const int skill = items.item_value[kFirstSkillCard + c];
        // A card that names no skill (0, or an id past the skill table) teaches nothing.
        if (skill <= 0 || skill >= kSkillCount) continue;
        if (!CanLearnSkillCard(c, GetSpeciesRecord(w.species), w.style)) continue;
        // A card is listed only if the player holds at least one of it.
        if (taken.Has(static_cast<std::uint16_t>(skill)) || GetItemCount(kFirstSkillCard + c) < 1) continue;
        AddRow(taken, static_cast<std::uint16_t>(skill), 1);
    }
}

void SkillListInput() {
    switch (r.list_step) {
    case 0: {
        // Switching dolls rebuilds the list in the current mode and skips this frame's input.
        if (SwitchReinforceDoll()) {
            if (r.list_mode == 1) BuildLevelSkillList();
            else BuildCardSkillList();
            break;
        }
        MoveReinforceRow(r.list_cursor, r.list_last + 1, 12);
        const DollCore w = DecodeReinforceWork();
        if (MenuPressed(5)) {
            if (r.on_back_button) {
                PlaySe(4);
                LeaveList(1);
                break;
            }
            PlaySe(3);
            const std::uint16_t skill = r.list_skill[r.list_cursor];
            // Row 0 forgets a skill, and it is refused while the doll knows fewer than two skills,
            // so the doll always keeps at least one.
            if (r.list_cursor == 0 && KnownSkills(w) < 2) {
                r.list_step = 4;
                r.notice_timer = 0;
            } else if (r.list_cursor != 0 && r.list_mode == 1 &&
                       SkillLearnCost(GetSkillRecord(skill), r.list_learn_level[r.list_cursor]) > w.pp) {
                r.list_step = 5;
                r.notice_timer = 0;
            } else {
                r.list_step = 2;
                r.yes_no_cursor = 0;
                r.yes_no_shown = 1;
            }
        } else if (MenuPressed(6) && GetActionInput(5) == 0) {
            PlaySe(4);
            LeaveList(1);
        }
        break;
    }
    case 1:
        StartReinforceFade(0, kReinforceMenu);
        EnterReinforceMenu();
        break;
    case 2: {
        const ReinforceDialog answer = ReinforceDialogInput();
        if (answer == kDialogYes) {
            PlaySe(3);
            // EnterSkillSlotPage and WriteSlot read this value later.
            r.skill_to_learn = r.list_skill[r.list_cursor];
            LeaveList(3);
        } else if (answer != kDialogOpen) {
            if (answer == kDialogNo) PlaySe(3);
            r.list_step = 0;
        }
        break;
    }
    case 3:
        StartReinforceFade(0, kReinforceSlots);
        EnterSkillSlotPage();
        break;
    case 4:
    case 5:
        // The timer is incremented before the test, so each notice stays up until the count
        // reaches 61.
        if (++r.notice_timer > 60) {
            r.list_step = 0;
            r.notice_timer = 0;
        }
        break;
    default: break;
    }
    // Keeps the cursor inside a seven-row window: with the cursor at 9 and the top at 0, the top
    // becomes 3.
    if (r.list_cursor > r.list_top + 6) r.list_top = r.list_cursor - 6;
    if (r.list_cursor < r.list_top) r.list_top = r.list_cursor;
}

void EnterSkillSlotPage() {
    ReloadReinforceWork();
    r.page = kPageSlots;
    r.slot_step = 0;
    r.slot_cursor = 0;
    r.on_back_button = 0;
    r.yes_no_shown = 0;
    // Open mode 1 always goes through card mode, so WriteSlot charges no points there.
    if (r.open_mode == 1) r.list_mode = 0;
    const DollCore w = DecodeReinforceWork();
    int empty = 4;
    for (int k = 0; k < 4; ++k) {
        if (w.skills[k] == 0) {
            empty = k;
            break;
        }
    }
    // When learning, the rows cover the filled slots plus the first empty one. With two skills
    // known, empty is 2, giving 3 rows; with all four slots full, there are 4 rows. When
    // forgetting, only the filled slots are offered.
    if (r.skill_to_learn != 0) r.slot_rows = empty < 4 ? empty + 1 : 4;
    else r.slot_rows = empty;
}

void SkillSlotPageInput() {
    switch (r.slot_step) {
    case 0:
        MoveReinforceRow(r.slot_cursor, r.slot_rows, 16);
        if (MenuPressed(5)) {
            if (r.on_back_button) {
                PlaySe(4);
                LeaveSlotPage();
            } else {
                r.slot_step = 2;
                r.yes_no_cursor = 0;
                r.yes_no_shown = 1;
                PlaySe(3);
            }
        } else if (MenuPressed(6) && GetActionInput(5) == 0) {
            PlaySe(4);
            LeaveSlotPage();
        }
        break;
    case 1:
        // Back from leaving: the list of the current mode fades in again.
        if (r.list_mode == 1) {
            BuildLevelSkillList();
            StartReinforceFade(0, kReinforceLevelList);
        } else {
            BuildCardSkillList();
            StartReinforceFade(0, kReinforceCardList);
        }
        break;
    case 2: {
        const ReinforceDialog answer = ReinforceDialogInput();
        // Both answers play the same sound; a dismissal that is neither yes nor open still returns
        // to step 0.
        if (answer == kDialogYes || answer == kDialogNo) PlaySe(3);
        if (answer == kDialogYes) {
            // The doll is written once here; step 3 then waits for a key before leaving.
            WriteSlot();
            r.slot_step = 3;
        } else if (answer != kDialogOpen) {
            r.slot_step = 0;
        }
        break;
    }
    case 3:
        if (MenuPressed(5) || MenuPressed(6)) {
            PlaySe(3);
            LeaveSlotPage();
        }
        break;
    default: break;
    }
}

// The reinforce scene's driver, its fade, the command menu with its refusal rules and the stat-point
// page. Run by the scene dispatcher while scene 14 is shown; the doll menu opens it.
#include "menus/reinforce.h"

#include <cstring>

#include "app/action_input.h"
#include "app/scenes.h"
#include "app/sound.h"
#include "data/data_tables.h"
#include "data/player_state.h"
#include "menus/doll_menu.h"
#include "menus/menu_frame.h"
#include "menus/menu_scenes.h"

// The scene's state, shared with the page files through reinforce.h; zero-initialised, so state
// starts at kReinforceInit.
ReinforceState reinforce_entry = {};
PartyDoll reinforce_work;
// Screen positions of the style change sparkles, one per ReinforceSparkle.
MenuVec reinforce_points[64];

namespace {

ReinforceState& r = reinforce_entry;

constexpr int kPointsRows = 8;  // six stats, confirm, reset
constexpr int kConfirmRow = 6, kResetRow = 7;
// One stat holds at most 64 points and all six together at most 130, the limit DrawStatPointPage
// prints.
constexpr int kMaxStatPoints = 64, kMaxPointsTotal = 130;

// When fading out, fade rises until StepMenuFade reports the end; when fading in, it falls. Either
// way the state then becomes next_state, so the waiting page's input resumes only after the fade.
void StepReinforceFade() {
    if (r.fade_out == 1) {
        if (StepMenuFade(r.fade, kMenuFadeStep)) r.state = r.next_state;
    } else if (StepMenuFade(r.fade, -kMenuFadeStep)) {
        r.state = r.next_state;
    }
}

// Sum of the six allocated stat points. The work copy's sum minus the target's sum is what the
// current visit has added.
int SumPoints(const DollCore& core) {
    int sum = 0;
    for (std::uint8_t p : core.stat_points) sum += p;
    return sum;
}

// Right and Left on the stat page: on the press, every 16 frames, and every 4 once held above 32.
bool PointRepeats(int action) {
    const int hold = GetActionInput(action);
    // Hold counts 1, 17 and 33 fire; above 32, so do 37, 41, 45 and so on.
    return hold > 0 && (hold % 16 == 1 || (hold > 32 && hold % 4 == 1));
}

// Fades out to kReinforceFree, which frees the images and switches scenes.
void LeaveReinforce() {
    PlaySe(4);
    StartReinforceFade(1, kReinforceFree);
}

// Runs after the fade out started by the menu's confirm has ended. It starts a fade in from the
// current fade towards the chosen command's state and prepares that page; command 0 opens the stat
// page with a fresh work copy and the cursor on row 0.
void OpenChosenCommand() {
    r.fade_out = 0;
    r.state = kReinforceFade;
    switch (r.menu_cursor) {
    case 0:
        r.points_step = 0;
        r.points_cursor = 0;
        ReloadReinforceWork();
        r.yes_no_shown = 0;
        r.page = kPagePoints;
        r.next_state = kReinforcePoints;
        break;
    case 1:
        r.next_state = kReinforceLevelList;
        BuildLevelSkillList();
        break;
    case 2:
        r.next_state = kReinforceCardList;
        BuildCardSkillList();
        break;
    case 3:
        r.next_state = kReinforceAbility;
        EnterAbilityChangePage();
        break;
    // Command 4, or any higher value, opens the style change page.
    default:
        r.next_state = kReinforceStyle;
        EnterStyleChangePage();
        break;
    }
}

}  // namespace

bool ReinforceRepeats(int action, int period) {
    const int hold = GetActionInput(action);
    // With period 16, hold counts 1, 17, 33 and so on fire: on the press and then every 16 frames.
    return hold > 0 && hold % period == 1;
}

void MoveReinforceRow(std::int32_t& cursor, int count, int period) {
    // Up (action 3) is tested first, so holding both moves up.
    const bool up = ReinforceRepeats(3, period);
    const bool down = !up && ReinforceRepeats(0, period);
    if (!up && !down) return;
    // From the back button, Up lands on the last row and Down on row 0. With count 5, Down from
    // row 4 reaches the back button, and Down again returns to row 0.
    if (r.on_back_button) {
        r.on_back_button = 0;
        cursor = up ? count - 1 : 0;
    } else if (up) {
        if (cursor <= 0) r.on_back_button = 1;
        else --cursor;
    } else {
        if (cursor >= count - 1) r.on_back_button = 1;
        else ++cursor;
    }
    PlaySe(2);
}

DollCore DecodeReinforceWork() {
    DollCore w;
    UnscrambleDollCore(&reinforce_work.stored, &w);
    return w;
}

// Up and Down set the cursor before confirm is checked, so pressing both in one frame answers with
// the new cursor.
ReinforceDialog ReinforceDialogInput() {
    if (MenuPressed(3)) {
        r.yes_no_cursor = 0;
        PlaySe(2);
    } else if (MenuPressed(0)) {
        r.yes_no_cursor = 1;
        PlaySe(2);
    }
    if (MenuPressed(5)) {
        r.yes_no_shown = 0;
        return r.yes_no_cursor == 0 ? kDialogYes : kDialogNo;
    }
    if (MenuPressed(6)) {
        r.yes_no_shown = 0;
        PlaySe(4);
        return kDialogCancel;
    }
    return kDialogOpen;
}

// A fade out always starts from 0; a fade in continues from the current fade, e.g. 255 after a
// finished fade out.
void StartReinforceFade(int out, int next) {
    r.next_state = static_cast<std::uint8_t>(next);
    r.fade_out = static_cast<std::uint8_t>(out);
    if (out) r.fade = 0;
    r.state = kReinforceFade;
}

void ReloadReinforceWork() {
    // Without a target the work copy keeps its old content.
    if (r.target) reinforce_work = *r.target;
}

bool SwitchReinforceDoll() {
    int step = 0;
    // Step 5 modulo 6 walks backwards: from slot 0, step 1 tries slot 1 first and step 5 tries
    // slot 5.
    if (MenuPressed(9)) step = 1;
    else if (MenuPressed(8)) step = 5;
    if (step == 0) return false;
    int slot = r.slot;
    // Six tries reach every slot, the current one last, so with no other doll the target stays the
    // same and is only reloaded. Reloading discards any unconfirmed edits in the work copy.
    for (int tries = 0; tries < 6; ++tries) {
        slot = (slot + step) % 6;
        if (StoredDollSpecies(GetPartyDoll(slot)->stored) != 0) {
            r.slot = static_cast<std::uint8_t>(slot);
            r.target = GetPartyDoll(slot);
            ReloadReinforceWork();
            break;
        }
    }
    PlaySe(2);
    return true;
}

int CollectStyleKinds(std::uint16_t species, std::uint8_t kinds[4]) {
    const DollSpecies* s = GetSpeciesRecord(species);
    int count = 0;
    for (int k = 0; k < 4; ++k) {
        // Stops at the first zero kind; forms with kinds 1, 3, 0 give count 2 and kinds {1, 3, 0,
        // 0}.
        if (s->forms[k].style_kind == 0) break;
        kinds[count++] = s->forms[k].style_kind;
    }
    for (int k = count; k < 4; ++k) kinds[k] = 0;
    return count;
}

std::uint16_t CurrentAbility(const DollCore& core) {
    // Masking with 3 keeps the slot inside the four abilities.
    return GetDollForm(core.species, core.style).abilities[core.ability_slot & 3];
}

void ComputeReinforceBlocks() {
    if (!r.target) return;
    DollCore core;
    UnscrambleDollCore(&r.target->stored, &core);
    r.style_count = CollectStyleKinds(core.species, r.style_kinds);
    // The level is derived from exp rather than taken from the stored level.
    const int level = LevelFromExp(core.exp, GetExpTable(), core.species);
    // The first match wins: a single style blocks with 1, a non-normal current style with 2, and a
    // level below 30 with 3.
    if (r.style_count <= 1) r.style_block = 1;
    else if (core.style != 0) r.style_block = 2;
    else if (level < 30) r.style_block = 3;
    else r.style_block = 0;
    const DollForm& form = GetDollForm(core.species, core.style);
    const std::uint16_t current = CurrentAbility(core);
    r.alt_ability_count = 0;
    // Collects the form's non-zero abilities other than the current one, with their slot numbers;
    // copies of the current ability are skipped too.
    for (int k = 0; k < 4; ++k) {
        if (form.abilities[k] == 0 || form.abilities[k] == current) continue;
        r.alt_abilities[r.alt_ability_count] = form.abilities[k];
        r.alt_ability_slots[r.alt_ability_count] = static_cast<std::uint8_t>(k);
        ++r.alt_ability_count;
    }
    r.ability_block = r.alt_ability_count == 0 ? 1 : 0;
    // Too little PP overrides the no-alternative reason.
    if (core.pp < 20) r.ability_block = 2;
}

void EnterReinforceMenu() {
    ReloadReinforceWork();
    r.on_back_button = 0;
    r.notice = 0;
    r.yes_no_shown = 0;
    r.page = kPageMenu;
    ComputeReinforceBlocks();
}

void ReinforceMenuInput() {
    // Recomputed every frame so the blocks follow a doll switch.
    ComputeReinforceBlocks();
    // notice 0 is browsing, 1 opens the chosen command once the fade out has ended, and 2 or 3
    // shows the style or ability refusal until confirm or cancel.
    switch (r.notice) {
    case 0:
        if (SwitchReinforceDoll()) return;
        MoveReinforceRow(r.menu_cursor, 5, 16);
        if (MenuPressed(5)) {
            if (r.on_back_button) {
                LeaveReinforce();
            } else if (r.menu_cursor == 3 && r.ability_block != 0) {
                r.notice = 3;
                PlaySe(5);
            } else if (r.menu_cursor == 4 && r.style_block != 0) {
                r.notice = 2;
                PlaySe(5);
            } else {
                r.notice = 1;
                StartReinforceFade(1, kReinforceMenu);
                PlaySe(3);
            }
        } else if (MenuPressed(6)) {
            LeaveReinforce();
        }
        return;
    case 1: OpenChosenCommand(); return;
    default:
        if (MenuPressed(5) || MenuPressed(6)) {
            r.notice = 0;
            PlaySe(4);
        }
        return;
    }
}

void StatPointPageInput() {
    // w is the edited work copy; t is the party record as stored.
    DollCore w = DecodeReinforceWork(), t;
    UnscrambleDollCore(&r.target->stored, &t);
    const int sum_w = SumPoints(w), sum_t = SumPoints(t);
    // Each raise or lower zeroes flag_timer; once it passes 4 the arrow flags clear and the timer
    // is parked at 60.
    if (r.flag_timer++ >= 4) {
        r.raised_flag = r.lowered_flag = 0;
        r.flag_timer = 60;
    }
    // Step 1 is reached when the leaving fade out has ended back in this state; it starts the fade
    // in and restores the command menu.
    if (r.points_step == 1) {
        StartReinforceFade(0, kReinforceMenu);
        EnterReinforceMenu();
        return;
    }
    if (r.points_step == 2) {
        const ReinforceDialog answer = ReinforceDialogInput();
        if (answer == kDialogYes) {
            // PP pays only for points added this visit: a target sum of 10 and a work sum of 13
            // charge 3 PP. The work copy is packed first and then copied whole over the party
            // record.
            w.pp = static_cast<std::uint16_t>(w.pp - (sum_w - sum_t));
            PackPartyDoll(&reinforce_work, &w, 0);
            *r.target = reinforce_work;
        }
        if (answer != kDialogOpen) r.points_step = 0;
        if (answer == kDialogYes || answer == kDialogNo) PlaySe(3);
        return;
    }
    // A doll switch uses up the frame's input.
    if (SwitchReinforceDoll()) return;
    MoveReinforceRow(r.points_cursor, kPointsRows, 16);
    const auto leave_page = [] {
        PlaySe(4);
        r.points_step = 1;
        StartReinforceFade(1, kReinforcePoints);
    };
    if (r.on_back_button && MenuPressed(5)) {
        leave_page();
        return;
    }
    bool stepped = false;
    // Row -1 stands for the back button, so no stat row reacts.
    const int row = r.on_back_button ? -1 : r.points_cursor;
    if (row >= 0 && row < 6) {
        if (PointRepeats(2)) {
            stepped = true;
            // A point is added only while the total is under 130, the stat is under 64 and the
            // points added this visit stay below the doll's PP; with PP 3 and 3 already added,
            // Right does nothing.
            if (sum_w < kMaxPointsTotal && w.stat_points[row] < kMaxStatPoints && sum_w - sum_t < w.pp) {
                ++w.stat_points[row];
                PackPartyDoll(&reinforce_work, &w, 0);
                r.raised_flag = 1;
                r.flag_timer = 0;
            }
        } else if (PointRepeats(1)) {
            stepped = true;
            // Points can be taken away only down to the stored value, so points confirmed earlier
            // stay.
            if (w.stat_points[row] > t.stat_points[row]) {
                --w.stat_points[row];
                PackPartyDoll(&reinforce_work, &w, 0);
                r.lowered_flag = 1;
                r.flag_timer = 0;
            }
        }
    }
    // Confirm opens the dialog on a stat row or the confirm row, but not in a frame where Right or
    // Left stepped.
    if (MenuPressed(5) && row >= 0 && row <= kConfirmRow && !stepped) {
        r.points_step = 2;
        r.yes_no_cursor = 0;
        r.yes_no_shown = 1;
        PlaySe(3);
    } else if (MenuPressed(5) && row == kResetRow) {
        ReloadReinforceWork();
        PlaySe(3);
    } else if (MenuPressed(6) && GetActionInput(5) == 0) {
        if (sum_w != sum_t) {
            ReloadReinforceWork();
            PlaySe(4);
        } else {
            leave_page();
        }
    }
}

void ReinforceScene() {
    // Init, Load and Free return before drawing; every other state draws the current page after
    // its input.
    switch (r.state) {
    case kReinforceInit:
        r.menu_cursor = 0;
        r.list_mode = 1;
        r.state = kReinforceLoad;
        return;
    case kReinforceLoad:
        // Called each frame while waiting; QueueReinforceImages returns at once after the first
        // time.
        QueueReinforceImages();
        if (!MenuLoadsDone()) return;
        r.fade_out = 0;
        // The scene opens with a fade in from full cover.
        r.fade = 255;
        r.state = kReinforceFade;
        if (r.open_mode == 0) {
            r.next_state = kReinforceMenu;
            EnterReinforceMenu();
        } else {
            r.next_state = kReinforceSlots;
            EnterSkillSlotPage();
        }
        return;
    case kReinforceMenu: ReinforceMenuInput(); break;
    case kReinforcePoints: StatPointPageInput(); break;
    case kReinforceAbility: AbilityChangeInput(); break;
    case kReinforceLevelList:
    case kReinforceCardList: SkillListInput(); break;
    case kReinforceSlots: SkillSlotPageInput(); break;
    case kReinforceStyle: StyleChangeInput(); break;
    case kReinforceFade: StepReinforceFade(); break;
    case kReinforceFree:
        FreeReinforceImages();
        scene_id = r.return_scene;
        // Returning to the doll menu puts its cursor on the doll last shown here.
        if (r.return_scene == SceneDollMenu) doll_menu.cursor = static_cast<std::int8_t>(r.slot);
        r.state = kReinforceInit;
        return;
    default: return;
    }
    DrawReinforceScene();
}

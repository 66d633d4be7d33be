// The doll status screen's driver (states 0-7), its input (doll list, pages, skill order, the network
// time limit) and the rules its page draws by (see doll_status.h).
#include <cstring>

#include "app/action_input.h"
#include "app/scenes.h"
#include "app/sound.h"
#include "battle/battle_records.h"
#include "data/doll_services.h"
#include "data/text_tables.h"
#include "menus/doll_menu.h"
#include "menus/doll_routines.h"
#include "menus/doll_status.h"
#include "menus/menu_frame.h"
#include "net/net_time_limit.h"

namespace {

// The ability for which StatusUsesAltForm switches the drawn form at half HP or less.
constexpr int kAltFormAbility = 311;

// Returns null both for an index outside 0–29 and for an empty entry slot.
PartyDoll* CurrentRecord() {
    const DollStatusView& v = doll_status_view;
    return v.current >= 0 && v.current < kStatusEntryCount ? v.entries[v.current] : nullptr;
}

// Copies and decodes the entry before loading its species' sprites. If there is no record it does
// nothing, leaving the last snapshot in place.
void LoadShownDollSprites() {
    if (PartyDoll* record = CurrentRecord()) {
        doll_status_party = *record;
        UnscrambleDollCore(&doll_status_party.stored, &doll_status_core);
        LoadDollSprites(doll_status_core.species);
    }
}

// View modes 0 and 1 let the sweep delete every sheet; the battle and reincarnation keep theirs.
void ReleaseSheetsOnLeaving() {
    if (doll_status_view.view_mode <= kStatusBox) ReleaseAllDollSprites();
}

// Searches from the neighbour in `direction`, wrapping, for an entry with a nonzero species. For
// example, current 0 and direction -1 tries 29 first. If every other entry is empty, step 30
// reaches current itself, so nothing changes, though the sound still plays.
void StepToEntry(int direction) {
    DollStatusView& v = doll_status_view;
    int next = v.current;
    for (int step = 1; step <= kStatusEntryCount; ++step) {
        // The second modulo is needed because % of a negative value keeps its sign in C++. (0 - 1)
        // % 30 is -1, which becomes 29.
        const int i = ((v.current + direction * step) % kStatusEntryCount + kStatusEntryCount) % kStatusEntryCount;
        if (v.entry_species[i] != 0) {
            next = i;
            break;
        }
    }
    v.pending = next;
    // The switch is deferred to kStatusOtherDoll, which releases the old sprites before loading
    // the new ones.
    if (v.pending != v.current) v.state = kStatusOtherDoll;
    PlaySe(2);
}

// Slot 0 always counts, and slots 1–3 count when nonzero. Skills in slots 0, 1 and 3 give 3 rows,
// cursor 0–2.
int OrderRows() {
    int n = 1;
    for (int i = 1; i < 4; ++i) n += doll_status_core.skills[i] != 0 ? 1 : 0;
    return n;
}

// State goes back to kStatusInit so the next opening reloads its images and sprites from scratch.
void LeaveStatus() {
    DollStatusView& v = doll_status_view;
    ReleaseSheetsOnLeaving();
    FreeDollStatusImages();
    scene_id = v.return_scene;
    if (v.return_scene == SceneDollMenu) doll_menu.cursor = static_cast<std::int8_t>(v.current);
    if (v.return_scene == SceneDollBox && doll_status_box_return) doll_status_box_return(v.current, v.view_mode);
    v.state = kStatusInit;
}

}  // namespace

// Compares against max HP at the doll's level in the normal form. With a max of 80, 40 HP
// qualifies and 41 does not.
bool StatusUsesAltForm(const PartyDoll& doll, const DollCore& core) {
    if (GetDollAbility(core) != kAltFormAbility) return false;
    return doll.hp <= ComputeStat(core, doll.level, 0, 0) / 2;
}

// Example: minute met 8 picks index 2, which is 16 frames. At 30/100 HP, 60 < 100 but 120 >= 100,
// so e is 2 and the period is 32 frames.
int PortraitPeriod(const DollCore& core, int hp, int max_hp) {
    static constexpr int kCellFrames[6] = {14, 14, 16, 14, 16, 12};
    const int e = hp * 2 >= max_hp ? 1 : hp * 4 >= max_hp ? 2 : 4;
    return e * kCellFrames[core.met_minute % 6];
}

// Checks the species list, both forms' first skills, the style form's level skills, then cards
// 0–93. A style above 3 falls back to form 0. Through CanLearnSkillCard, a match can also mark the
// card in the species record.
bool IsSkillOwnToDoll(std::uint16_t skill, const DollCore& core) {
    DollSpecies* species = GetSpeciesRecord(core.species);
    const DollForm& base = species->forms[0];
    const DollForm& form = species->forms[core.style <= 3 ? core.style : 0];
    for (int k = 0; k < 5; ++k)
        if (species->species_skills[k] == skill) return true;
    for (int k = 0; k < 4; ++k)
        if (base.first_skills[k] == skill || form.first_skills[k] == skill) return true;
    for (int k = 0; k < 11; ++k)
        if (form.level_skills[k] == skill) return true;
    const ItemTable& items = GetItemTable();
    for (int c = 0; c <= 93; ++c)
        if (items.item_value[kFirstSkillCard + c] == skill && CanLearnSkillCard(c, species, core.style)) return true;
    return false;
}

// Outside order mode: button 3 and button 0 step to the previous and next doll, buttons 2 and 1
// move the page within 0–2 without wrapping, confirm on page 2 enters order mode, and cancel fades
// out. In order mode, the first confirm picks a slot and the second swaps it with the cursor's
// slot.
void DollStatusInput() {
    DollStatusView& v = doll_status_view;
    if (!v.order_mode) {
        if (MenuRepeats(3)) {
            StepToEntry(-1);
        } else if (MenuRepeats(0)) {
            StepToEntry(1);
        } else if (MenuRepeats(2) || MenuRepeats(1)) {
            const int page = v.page + (MenuRepeats(2) ? 1 : -1);
            if (page >= 0 && page <= 2) {
                v.page = static_cast<std::int8_t>(page);
                PlaySe(2);
            }
        } else if (v.page == 2 && MenuPressed(5)) {
            v.order_mode = 1;
            v.order_cursor = 0;
            v.order_first = 255;
            PlaySe(3);
        } else if (MenuPressed(6)) {
            PlaySe(4);
            v.state = kStatusFadeOut;
        }
    } else {
        MoveMenuCursor(v.order_cursor, OrderRows());
        if (v.order_first == 255) {
            // Only the party view can pick a slot, so other views can move the order cursor but
            // never swap.
            if (MenuPressed(5) && v.view_mode == kStatusParty) {
                v.order_first = static_cast<std::uint8_t>(v.order_cursor);
                PlaySe(3);
            } else if (MenuPressed(6)) {
                v.order_mode = 0;
                PlaySe(4);
            }
        } else if (MenuPressed(5)) {
            SwapDollSkills(CurrentRecord(), v.order_first, v.order_cursor);
            v.order_first = 255;
            PlaySe(3);
        } else if (MenuPressed(6)) {
            v.order_first = 255;
            PlaySe(4);
        }
    }
    // The status screen's time is up only below 0 ms (the doll menu's at 0).
    if (v.time_limited && GetNetTimeLeft() < 0) v.state = kStatusFadeOut;
}

// On the first opening, Init falls through Load and SpriteLoad in one frame once loads finish.
// wait_frames starts at 30, so SpriteLoad needs only the loads (31 > 12). After a doll change it
// restarts at 0, holding the fade-in for 13 frames.
void DollStatusScene() {
    DollStatusView& v = doll_status_view;
    switch (v.state) {
    case kStatusInit:
        v.fade = 255;
        v.page = 0;
        v.wait_frames = 30;
        v.stats_offset = v.skills_offset = kStatusPanelHidden;
        v.state = kStatusLoad;
        [[fallthrough]];
    case kStatusLoad:
        QueueDollStatusImages();
        if (!MenuLoadsDone()) return;
        v.state = kStatusSpriteLoad;
        [[fallthrough]];
    case kStatusSpriteLoad:
        LoadShownDollSprites();
        ++v.wait_frames;
        if (MenuLoadsDone() && v.wait_frames > 12) v.state = kStatusFadeIn;
        break;
    case kStatusFadeIn:
        if (StepMenuFade(v.fade, -kMenuFadeStep)) v.state = kStatusMain;
        break;
    case kStatusMain: DollStatusInput(); break;
    case kStatusOtherDoll:
        // current changes only here, one frame after the input chose it, with the old sheets
        // released before SpriteLoad reloads.
        v.current = v.pending;
        ReleaseSheetsOnLeaving();
        v.wait_frames = 0;
        v.state = kStatusSpriteLoad;
        break;
    case kStatusFadeOut:
        if (StepMenuFade(v.fade, kMenuFadeStep)) v.state = kStatusFree;
        break;
    // Returns before drawing, since the images were just freed.
    case kStatusFree: LeaveStatus(); return;
    // An unknown state restarts the screen without drawing this frame.
    default: v.state = kStatusInit; return;
    }
    if (!MenuDrawAllowed()) return;
    BeginHalfPage();
    DrawDollStatus();
    ShowHalfPage();
    DrawMenuCover(v.fade);
}

// Moving dolls and accessories in the doll box: the hold-mode switch, picking up, marking, dropping,
// the carry animation and its commit into the party and the boxes, and the command menu on a doll (move,
// status, carry, give from the bag, take into the bag). Run by the doll box's handlers (see doll_box.h).
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/action_input.h"
#include "app/scenes.h"
#include "app/sound.h"
#include "battle/battle_records.h"
#include "data/player_state.h"
#include "data/text_tables.h"
#include "kit/sjis.h"
#include "menus/doll_box.h"
#include "menus/doll_status.h"
#include "menus/item_bag.h"
#include "menus/menu_frame.h"

namespace {

// How long a give or take result stays up before the menu returns; any of six keys ends it sooner.
constexpr int kResultFrames = 90;
// A carry commits only after more than this many frames, even when nothing moved.
constexpr int kCarryRestFrames = 8;

DollBoxState& B() { return doll_box; }

const char* ItemName(int item) { return GetTableString(item, GetItemTable().name); }

PartyDoll* Party(int slot) { return GetPartyDoll(slot); }
// Always a slot of the shown box.
StoredDoll* BoxSlot(int slot) { return GetBoxDoll(B().box, slot); }

DollCore CoreOf(const PartyDoll& doll) {
    DollCore core;
    UnscrambleDollCore(&doll.stored, &core);
    return core;
}

// An empty core passed through the same encoding, so the blank slot decodes to the empty core.
StoredDoll EmptyStored() {
    StoredDoll blank;
    const DollCore empty = EmptyDollCore();
    ScrambleDollCore(&blank, &empty);
    return blank;
}

// A grid slot a doll may go into: empty and not a record that fails decoding.
bool GridSlotFree(int slot) { return B().box_species[1][slot] == 0 && BoxSlotReadable(B().box, slot); }

// The accessory of the doll under the cursor (0 for an empty slot).
std::uint16_t AccessoryAt(int area, int slot) {
    // Any area other than the party row is read from the shown grid.
    if (area == kBoxPartyRow) return B().party_species[slot] ? CoreOf(*Party(slot)).accessory : 0;
    return B().box_species[1][slot] ? GetStoredDollAccessory(BoxSlot(slot)) : 0;
}

// Box writes go to the stored record of any box; when that box is the shown one its view record is
// updated too, so the grid and the detail panel match without a rebuild.
void SetAccessoryAt(bool in_box, int box, int slot, std::uint16_t accessory) {
    if (in_box) {
        SetStoredDollAccessory(GetBoxDoll(box, slot), accessory);
        if (box == B().box) SetHeldItem(&B().box_view[slot], accessory);
    } else {
        SetHeldItem(Party(slot), accessory);
    }
}

// Top-left of a slot's icon, matching DrawDolls at page_offset 0. Example: grid slot 13 gives 1 *
// 36 + 4 = 40 and 2 * 40 + 114 = 194; party slot 2 gives 76, 45.
void SlotPoint(bool in_box, int slot, float* x, float* y) {
    if (in_box) {
        *x = static_cast<float>(slot % 6 * 36 + 4);
        *y = static_cast<float>(slot / 6 * 40 + 114);
    } else {
        *x = static_cast<float>(slot * 36 + 4);
        *y = 45.0f;
    }
}

// Where the carried thing came from, as seen from the shown box.
void SourcePoint(float* x, float* y) {
    const DollBoxState& b = B();
    // When the source box is not the shown one the point lies off the page: x 275 to the right if
    // the shown box number is lower, -38 to the left if higher, y 111 either way.
    if (b.source_is_box && b.source_box != b.box) {
        *x = b.box < b.source_box ? 275.0f : -38.0f;
        *y = 111.0f;
        return;
    }
    SlotPoint(b.source_is_box, b.source_slots[0], x, y);
}

void ClearMarks() {
    std::memset(B().marks, 0, sizeof(B().marks));
    B().marking = 0;
}

void ResetHeld() {
    // Clamped to 30, the size of held.
    for (int k = 0; k < B().held_count && k < 30; ++k) ResetPartyDoll(&B().held[k]);
    B().held_count = 0;
    B().held_accessory = 0;
    B().holding = 0;
}

// Takes the party doll in `slot` into the hand; its slot is emptied in place.
bool PickPartyDoll(int slot) {
    DollBoxState& b = B();
    // Refused on an empty slot or when the party would be left with no doll, so picking never
    // takes the last one.
    if (b.party_species[slot] == 0 || CountPartyDolls() <= 1) return false;
    b.held[0] = *Party(slot);
    b.held_species[0] = b.party_species[slot];
    b.source_slots[0] = slot;
    b.source_is_box = 0;
    b.held_count = 1;
    const DollCore empty = EmptyDollCore();
    PackPartyDoll(Party(slot), &empty, 0);
    b.party_species[slot] = 0;
    b.holding = 1;
    return true;
}

// Puts grid slot into held[n]; the stored record is blanked at once and the view and species
// cleared. Holding, held_count and the source are left to the caller.
void PickBoxDoll(int slot, int n) {
    DollBoxState& b = B();
    b.held[n] = b.box_view[slot];
    b.held_species[n] = b.box_species[1][slot];
    b.source_slots[n] = slot;
    const StoredDoll blank = EmptyStored();
    SetBoxDoll(b.box, slot, &blank);
    ResetPartyDoll(&b.box_view[slot]);
    b.box_species[1][slot] = 0;
}

bool PickAccessory(int area, int slot) {
    DollBoxState& b = B();
    const std::uint16_t accessory = AccessoryAt(area, slot);
    if (accessory == 0) return false;
    b.held_accessory = accessory;
    b.source_slots[0] = slot;
    b.source_is_box = area == kBoxGrid ? 1 : 0;
    b.source_box = b.box;
    // held_count 0 with holding set is an accessory-only hand; the accessory comes off the doll
    // immediately.
    b.held_count = 0;
    SetAccessoryAt(b.source_is_box, b.box, slot, 0);
    b.holding = 1;
    return true;
}

void PickMarked() {
    DollBoxState& b = B();
    // The cursor slot is marked too, so pressing on an unmarked doll includes it.
    b.marks[b.cursor] = 1;
    int n = 0, last = 0;
    for (int s = 0; s < 30; ++s) {
        // Marks on empty slots are skipped and dolls fill held in slot order. Example: marks on 2
        // and 9 with the cursor on 5 give held 2, 5, 9.
        if (!b.marks[s] || b.box_species[1][s] == 0) continue;
        PickBoxDoll(s, n++);
        last = s;
    }
    b.held_count = n;
    // A single pick clears marking and its mark, so it then behaves as a one-doll hand: either key
    // drops it and cancel carries it back.
    if (n == 1) {
        b.marking = 0;
        b.marks[last] = 0;
    }
    b.source_is_box = 1;
    b.source_box = b.box;
    b.holding = 1;
    b.shown_species = b.held_species[0];
    SettleDollBox();
}

void DropSeveral() {
    DollBoxState& b = B();
    int room = 0;
    // Room counts consecutive free slots from the cursor and stops at the first occupied or
    // unreadable one. Example: cursor 27 with 3 held needs 27, 28 and 29 free; with 4 held room is
    // 3 and the drop is refused.
    for (int s = b.cursor; s < 30 && GridSlotFree(s); ++s) ++room;
    if (room < b.held_count) {
        PlaySe(5);
        return;
    }
    for (int k = 0; k < b.held_count; ++k) {
        const int s = b.cursor + k;
        // Held dolls land in consecutive slots in pick order; no carry animation runs.
        SetBoxDoll(b.box, s, &b.held[k].stored);
        b.box_view[s] = b.held[k];
        b.box_species[1][s] = b.held_species[k];
    }
    b.shown_species = b.held_species[0];
    ResetHeld();
    ClearMarks();
    SettleDollBox();
    PlaySe(3);
}

// A forward carry moves what is displaced from the cursor slot toward the source point; a carry
// back moves the held thing from the cursor to its source. Either way RunDollBoxCarry does the
// commit.
void StartCarry(int area, bool back) {
    DollBoxState& b = B();
    b.carry_area = static_cast<std::uint8_t>(area);
    b.carry_back = back ? 1 : 0;
    b.carry_frames = 0;
    SourcePoint(&b.carry_to_x, &b.carry_to_y);
    if (back) {
        b.carry_from_x = b.cursor_x - 20.0f;
        b.carry_from_y = b.cursor_y - 6.0f;
        b.carry_species = b.hold_mode == 0 ? b.held_species[0] : 0;
        b.carry_accessory = b.held_accessory;
        // -1 matches no slot, so no mark is hidden during a carry back.
        b.carry_target = -1;
    } else {
        const bool in_box = area == kBoxGrid;
        SlotPoint(in_box, b.cursor, &b.carry_from_x, &b.carry_from_y);
        std::uint16_t& species = in_box ? b.box_species[1][b.cursor] : b.party_species[b.cursor];
        b.carry_species = species;
        b.carry_accessory = AccessoryAt(area, b.cursor);
        // In accessory mode the target doll stays drawn and only its accessory flies.
        if (b.hold_mode == 0) species = 0;  // the displaced doll is on its way
        b.carry_target = b.cursor;
    }
    b.state = kBoxCarry;
}

void DropOne(int area) {
    DollBoxState& b = B();
    const bool in_box = area == kBoxGrid;
    // Accessory mode needs a doll to hang the accessory on; a doll may go onto an empty slot.
    const bool empty = in_box ? b.box_species[1][b.cursor] == 0 : b.party_species[b.cursor] == 0;
    // A record that does not decode is never written over: the doll in it is kept.
    if ((b.hold_mode == 1 && empty) || (in_box && !BoxSlotReadable(b.box, b.cursor))) {
        PlaySe(5);
        return;
    }
    StartCarry(area, false);
    PlaySe(3);
}

void CancelSeveral() {
    DollBoxState& b = B();
    // Each held doll goes back to its recorded slot in the source box, which may differ from the
    // shown box; the views are then rebuilt from storage.
    for (int k = 0; k < b.held_count; ++k) SetBoxDoll(b.source_box, b.source_slots[k], &b.held[k].stored);
    ResetHeld();
    ClearMarks();
    RebuildDollBoxViews();
    b.shown_species = SpeciesUnderBoxCursor();
    SettleDollBox();
    PlaySe(4);
}

void CommitAccessory() {
    DollBoxState& b = B();
    const bool dest_in_box = b.carry_area == kBoxGrid;
    // A carry back returns the accessory to its source; a drop swaps: the target's old accessory
    // (0 if none) goes to the source doll and the held one to the target.
    if (b.carry_back) {
        SetAccessoryAt(b.source_is_box, b.source_box, b.source_slots[0], b.held_accessory);
    } else {
        const int c = b.carry_target;
        const std::uint16_t displaced = AccessoryAt(b.carry_area, c);
        SetAccessoryAt(b.source_is_box, b.source_box, b.source_slots[0], displaced);
        SetAccessoryAt(dest_in_box, b.box, c, b.held_accessory);
    }
    b.held_accessory = 0;
}

// Swaps the held doll with whatever the target slot holds, empty included, between any mix of box
// and party; a carry back only restores the source.
void CommitDoll() {
    DollBoxState& b = B();
    const int source = b.source_slots[0];
    const DollCore held = CoreOf(b.held[0]);
    if (b.carry_back) {
        if (b.source_is_box) SetBoxDoll(b.source_box, source, &b.held[0].stored);
        else SetPartyDoll(source, &held);
    } else if (b.carry_area == kBoxGrid) {
        // Copied before the target slot is overwritten below.
        const StoredDoll displaced = *BoxSlot(b.carry_target);
        if (b.source_is_box) {
            SetBoxDoll(b.source_box, source, &displaced);
        } else {
            DollCore core;
            UnscrambleDollCore(&displaced, &core);
            SetPartyDoll(source, &core);
        }
        SetBoxDoll(b.box, b.carry_target, &b.held[0].stored);
    } else {
        const int c = b.carry_target;
        if (b.source_is_box) {
            // The party doll's encoded record goes straight into the source box slot.
            SetBoxDoll(b.source_box, source, &Party(c)->stored);
        } else {
            DollCore core;
            GetPartyDollCore(c, &core);
            SetPartyDoll(source, &core);
        }
        SetPartyDoll(c, &held);
    }
    ResetPartyDoll(&b.held[0]);
    b.held_count = 0;
    // CompactParty runs after every commit, including one that left a party slot empty.
    CompactParty();
}

void OpenStatus() {
    DollBoxState& b = B();
    b.next_scene = SceneDollStatus;
    // Setting area to kBoxCommands makes the box resume in the command menu when the status scene
    // returns.
    b.area = kBoxCommands;
    b.state = kBoxFadeOut;
    ResetDollStatusView();
    if (b.cursor_in_box) {
        OpenDollStatus(b.cursor, kStatusBox, SceneDollBox, 0);
        // The status view gets every slot of the shown box, or all six party slots, with the
        // cursor as its starting index.
        for (int k = 0; k < 30; ++k) SetDollStatusEntry(k, &b.box_view[k]);
    } else {
        OpenDollStatus(b.cursor, kStatusParty, SceneDollBox, 0);
        for (int k = 0; k < 6; ++k) SetDollStatusEntry(k, Party(k));
    }
}

// The doll under the cursor in the command menu's area.
int CommandArea() { return B().cursor_in_box ? kBoxGrid : kBoxPartyRow; }

void BackToArea(int sound) {
    // Both state and area go to the grid or party row, leaving the command menu.
    B().state = static_cast<std::uint8_t>(CommandArea());
    B().area = B().state;
    if (sound) PlaySe(sound);
}

// Give (step 1) and take (step 2) on their first frame; the bag must be able to take any accessory back
// first, or nothing changes.
void GiveOrTake() {
    DollBoxState& b = B();
    const int area = CommandArea();
    const std::uint16_t old = AccessoryAt(area, b.cursor);
    b.message[0] = 0;
    // Step 1 with nothing chosen in the bag ends without a result.
    if (b.command_step == 1 && b.chosen_accessory == 0) {
        b.command_step = 0;
        return;
    }
    // Any current accessory must fit into the bag first; if AddItem reports failure the message is
    // set, nothing else changes, and the step keeps running its result frames.
    if (old != 0 && AddItem(1, old) != 0) {
        std::snprintf(b.message, sizeof(b.message), "%s", "これ以上持てません！");
        PlaySe(5);
        return;
    }
    // Give: the old accessory is already in the bag, the chosen one goes on the doll and is
    // removed from the bag.
    if (b.command_step == 1) {
        char text[96] = "";
        if (old != 0) std::snprintf(text, sizeof(text), "%sを預かり ", ItemName(old));
        SetAccessoryAt(area == kBoxGrid, b.box, b.cursor, b.chosen_accessory);
        RemoveItem(1, b.chosen_accessory);
        std::snprintf(b.message, sizeof(b.message), "%s%sを持たせた。", text, ItemName(b.chosen_accessory));
    } else if (old != 0) {
        std::snprintf(b.message, sizeof(b.message), "%sを預かった。 ", ItemName(old));
        SetAccessoryAt(area == kBoxGrid, b.box, b.cursor, 0);
    }
}

}  // namespace

void SetStoredDollAccessory(StoredDoll* doll, std::uint16_t accessory) {
    // Null is ignored; the record is decoded, changed and encoded back in place.
    if (!doll) return;
    DollCore core;
    UnscrambleDollCore(doll, &core);
    core.accessory = accessory;
    ScrambleDollCore(doll, &core);
}

std::uint16_t GetStoredDollAccessory(const StoredDoll* doll) {
    if (!doll) return 0;
    DollCore core;
    UnscrambleDollCore(doll, &core);
    return core.accessory;
}

void DollBoxHoldKeys(int area) {
    DollBoxState& b = B();
    // The mode switch works only with empty hands and no marks.
    if (!b.holding && !b.marking && (MenuPressed(13) || MenuPressed(4))) {
        b.hold_mode ^= 1;
        PlaySe(2);
        return;
    }
    const bool on_doll = area == kBoxGrid     ? b.box_species[1][b.cursor] != 0
                         : area == kBoxPartyRow ? b.party_species[b.cursor] != 0
                                               : false;
    if (!b.holding) {
        // Accessory mode picks the accessory, the party row picks the doll itself, and on a grid
        // doll the key toggles a mark instead.
        if (MenuPressed(7) && area != kBoxHeader) {
            bool picked = false;
            if (b.hold_mode == 1) {
                picked = PickAccessory(area, b.cursor);
            } else if (area == kBoxPartyRow) {
                picked = PickPartyDoll(b.cursor);
            } else if (on_doll) {
                // Outside marking the cursor mark is cleared first so the toggle sets it; marking
                // then becomes the OR of all marks. Example: no marks, press on slot 4 gives
                // marks[4] 1 and marking 1; pressing again gives 0 and 0.
                if (!b.marking) b.marks[b.cursor] = 0;
                b.marks[b.cursor] ^= 1;
                b.marking = 0;
                for (std::uint8_t m : b.marks) b.marking |= m;
                b.source_box = b.box;
                picked = true;
            }
            PlaySe(picked ? 3 : 5);
        } else if (MenuPressed(5) && area != kBoxHeader) {
            // With marks set in the grid this key picks up every marked doll, but only from a slot
            // holding a doll.
            if (area == kBoxGrid && b.marking) {
                if (!on_doll) {
                    PlaySe(5);
                    return;
                }
                PickMarked();
                PlaySe(3);
            } else if (on_doll) {
                b.state = kBoxCommands;
                b.command_cursor = 0;
                b.command_step = 0;
                PlaySe(3);
            } else if (area == kBoxGrid) {
                PlaySe(5);
            }
        } else if (MenuPressed(6)) {
            // Cancel clears marks outside the party row and with no marks leaves toward
            // return_scene; in the party row while marks exist it does nothing.
            if (b.marking && area != kBoxPartyRow) {
                ClearMarks();
                PlaySe(4);
            } else if (!b.marking) {
                b.next_scene = b.return_scene;
                b.state = kBoxFadeOut;
                PlaySe(4);
            }
        }
        return;
    }
    // With marks still set the hand counts as a group: only a grid drop with key 5 or a cancel
    // acts on it.
    const bool several = b.marking && b.holding;
    if (several && area == kBoxGrid && MenuPressed(5)) {
        DropSeveral();
    } else if (!several && area != kBoxHeader && (MenuPressed(5) || MenuPressed(7))) {
        // A single thing drops with key 5 or 7 anywhere but the header.
        DropOne(area);
    } else if (MenuPressed(6)) {
        if (several) {
            CancelSeveral();
        } else {
            // Cancelling a single sends it home with a carry back.
            StartCarry(area, true);
            PlaySe(4);
        }
    }
}

void RunDollBoxCarry() {
    DollBoxState& b = B();
    // moved records whether any eased value changed this frame.
    const float from_x = b.carry_from_x, from_y = b.carry_from_y;
    EaseDollBoxValue(b.carry_from_x, b.carry_to_x);
    EaseDollBoxValue(b.carry_from_y, b.carry_to_y);
    bool moved = b.carry_from_x != from_x || b.carry_from_y != from_y;
    // Dropping a doll onto an empty slot also eases each party icon left by 36 per empty slot
    // before it. Example: slot 0 empty and slot 1 full, so slot 1 eases to -36 and is drawn where
    // slot 0 is.
    if (b.hold_mode == 0 && !b.carry_back && b.carry_species == 0) {
        int empty_before = 0;
        for (int i = 0; i < 6; ++i) {
            const float before = b.party_offset[i];
            EaseDollBoxValue(b.party_offset[i], -36.0f * static_cast<float>(empty_before));
            moved = moved || b.party_offset[i] != before;
            if (b.party_species[i] == 0) ++empty_before;
        }
    }
    // Commits once nothing moves and more than kCarryRestFrames frames have passed; the offsets
    // return to 0 alongside the rebuilt lists.
    if (!moved && b.carry_frames > kCarryRestFrames) {
        if (b.hold_mode == 1) CommitAccessory();
        else CommitDoll();
        for (float& offset : b.party_offset) offset = 0.0f;
        b.holding = 0;
        RebuildDollBoxViews();
        b.shown_species = SpeciesUnderBoxCursor();
        b.loaded_species = b.shown_species;
        // carry_area is the area the drop or cancel happened in, so this returns to the party row
        // or grid.
        b.state = b.carry_area;
    }
    ++b.carry_frames;
}

void RunDollBoxCommands() {
    DollBoxState& b = B();
    const int area = CommandArea();
    if (b.command_step != 0) {
        // Timer 0 is the first frame of a result: GiveOrTake runs once, and if it cancels the step
        // the menu is shown again.
        if (b.command_timer == 0) GiveOrTake();
        if (b.command_step == 0) return;
        ++b.command_timer;
        bool key = false;
        // Keys 5, 6 and 0 to 3 all end the result; a key also plays sound 3.
        for (int action : {5, 6, 0, 1, 2, 3}) key = key || MenuPressed(action);
        if (b.command_timer >= kResultFrames || key) {
            if (key) PlaySe(3);
            b.command_step = 0;
            b.chosen_accessory = 0;
        }
        return;
    }
    // Doll mode has three entries (move, status, back); accessory mode has four (carry, give,
    // take, back).
    const int count = b.hold_mode == 0 ? 3 : 4;
    const PartyDoll& doll = area == kBoxGrid ? b.box_view[b.cursor] : *Party(b.cursor);
    const DollCore core = CoreOf(doll);
    std::snprintf(b.message, sizeof(b.message), "%s%s", KitFieldText(core.nickname).c_str(),
                  b.hold_mode == 0 ? "をどうしますか？" : "の装飾品をどうしますか？");
    for (int action : {0, 3}) {
        const int hold = GetActionInput(action);
        // The value fires at 1, 13, 25 and so on, so a held key repeats every 12 frames. Action 0
        // adds 1 and action 3 adds count - 1, wrapping: count 3, cursor 0, action 3 gives (0 + 2)
        // % 3 = 2, the back entry.
        if (hold > 0 && hold % 12 == 1) {
            b.command_cursor = (b.command_cursor + (action == 0 ? 1 : count - 1)) % count;
            PlaySe(2);
            return;
        }
    }
    const bool back = b.command_cursor == count - 1;
    if (MenuPressed(6) || (MenuPressed(5) && back)) {
        BackToArea(4);
        return;
    }
    if (!MenuPressed(5)) return;
    // Move puts the doll in the hand and returns to its area; for the party, PickPartyDoll refuses
    // an empty slot or the last doll.
    if (b.hold_mode == 0 && b.command_cursor == 0) {  // move
        if (area == kBoxGrid) {
            PickBoxDoll(b.cursor, 0);
            b.source_is_box = 1;
            b.source_box = b.box;
            b.holding = 1;
            b.held_count = 1;
        } else if (!PickPartyDoll(b.cursor)) {
            PlaySe(5);
            return;
        }
        BackToArea(3);
    } else if (b.hold_mode == 0) {  // status
        OpenStatus();
        PlaySe(3);
    } else if (b.command_cursor == 0) {  // carry the accessory
        const bool picked = PickAccessory(area, b.cursor);
        // Returns to the area either way, with sound 3 if the accessory was taken and 5 if there
        // was none.
        BackToArea(picked ? 3 : 5);
    } else if (b.command_cursor == 1) {  // give from the bag
        // Give leaves for the item bag; step 1 with timer 0 makes GiveOrTake run on the first
        // frame after the return, using chosen_accessory.
        b.next_scene = SceneItemBag;
        b.area = kBoxCommands;
        b.state = kBoxFadeOut;
        OpenItemBag(SceneDollBox, kBagAccessory, 0);
        b.command_timer = 0;
        b.command_step = 1;
        PlaySe(3);
    } else if (AccessoryAt(area, b.cursor) == 0) {  // take into the bag
        PlaySe(5);
    } else {
        b.command_timer = 0;
        b.command_step = 2;
        PlaySe(3);
    }
}

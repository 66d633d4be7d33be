// The doll box scene: its state, the entry from an event, the init, the frame states, the cursor's
// three areas (party row, box header, box grid), the settle pause after each move and the page turn.
// The holding, marking and command keys are in doll_box_moves.cpp, the page in doll_box_draw.cpp.
#include "kit/sjis.h"
#include "menus/doll_box.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/action_input.h"
#include "app/asset_queue.h"
#include "app/name_input.h"
#include "app/scenes.h"
#include "app/sound.h"
#include "battle/battle_records.h"
#include "data/data_tables.h"
#include "data/doll_services.h"
#include "data/player_state.h"
#include "data/text_tables.h"
#include "kit/kit.h"
#include "menus/doll_status.h"
#include "menus/menu_frame.h"
#include "menus/menu_services.h"

DollBoxState doll_box = {};

namespace {

// party_frames and header_frames restart on entering those areas, so a held Up or Down stops there
// for 12 frames before going on.
constexpr int kAreaGate = 12;  // frames in the party row or header before Up or Down leaves for the grid
constexpr float kPageStep = 18.0f;
constexpr const char kChooseDoll[] = "人形を選択してください。Xで人形/装飾品を切り替えます。";

DollBoxState& B() { return doll_box; }

// True on every frame of a hold, so the settle pause sets the repeat rate.
bool Held(int action) { return GetActionInput(action) >= 1; }

// Wraps across the 30 boxes: with box 0, k 0 gives box 29; with box 29, k 2 gives box 0.
int BoxOf(int k) { return (B().box + 29 + k) % 30; }  // k 0 previous, 1 shown, 2 next

// The status screen comes back to the box with the doll it showed last under the cursor.
void StatusReturned(int current, std::uint8_t view_mode) {
    // Installed as doll_status_box_return on entry; a slot outside 0-29 leaves the cursor alone.
    // In box view slot 14 becomes column 2, row 2.
    if (current < 0 || current > 29) return;
    if (view_mode == kStatusBox) {
        B().cursor = current;
        B().column = current % 6;
        B().row = current / 6;
    } else if (current < 6) {
        B().cursor = current;
        B().column = current;
    }
}

void TargetPoint(float* x, float* y) {
    const DollBoxState& b = B();
    // The state is tested too, because PartyRow enters the header by setting both area and state.
    if (b.area == kBoxHeader || b.state == kBoxHeader) {
        *x = 118.0f;
        *y = 90.0f;
    } else if (b.cursor_in_box) {
        *x = static_cast<float>(b.column * 36 + 24);
        *y = static_cast<float>(b.row * 40 + 114);
    } else {
        *x = static_cast<float>(b.cursor * 36 + 24);
        *y = 45.0f;
    }
}

void StartPageTurn(int dir) {
    B().page_dir = dir;
    B().page_frames = 0;
    B().state = kBoxPageTurn;
    PlaySe(2);
}

void ToGrid(int row, int column) {
    DollBoxState& b = B();
    b.row = row;
    b.column = column;
    // The cursor index follows the 6-column layout, and the shown species is read from the shown
    // box (index 1).
    b.cursor = row * 6 + column;
    b.cursor_in_box = 1;
    b.area = kBoxGrid;
    b.shown_species = b.box_species[1][b.cursor];
}

void ToPartyRow(int slot) {
    DollBoxState& b = B();
    b.cursor = slot;
    b.column = slot;
    // Resetting the counter makes the area gate apply again.
    b.party_frames = 0;
    b.cursor_in_box = 0;
    b.area = kBoxPartyRow;
    b.shown_species = b.party_species[slot];
}

void PartyRow() {
    DollBoxState& b = B();
    b.area = kBoxPartyRow;
    b.cursor_in_box = 0;
    b.detail_on = 1;
    SetDollBoxHandlerMessage();
    if (Held(1) || Held(2)) {
        // Adding 5 modulo 6 steps back one with wrap: slot 0 goes to 5.
        b.cursor = (b.cursor + (Held(1) ? 5 : 1)) % 6;
        b.column = b.cursor;
        b.shown_species = b.party_species[b.cursor];
        SettleDollBox();
        PlaySe(2);
    } else if (Held(0) && b.party_frames >= kAreaGate) {
        b.column = b.cursor;
        b.area = kBoxHeader;
        b.state = kBoxHeader;
        b.header_frames = 0;
        PlaySe(2);
    } else if (Held(3) && b.party_frames >= kAreaGate) {
        ToGrid(4, b.cursor);
        SettleDollBox();
        PlaySe(2);
    } else if (Held(9) || Held(8)) {
        b.column = b.cursor;
        b.shown_species = b.party_species[b.cursor];
        // The party row keeps its doll while the boxes behind it turn.
        StartPageTurn(Held(9) ? 1 : -1);
    } else {
        DollBoxHoldKeys(kBoxPartyRow);
    }
    ++b.party_frames;
}

void Header() {
    DollBoxState& b = B();
    b.area = kBoxHeader;
    b.detail_on = 0;
    SetDollBoxHandlerMessage();
    // In the header the side keys turn pages as well as 9 and 8.
    const bool forward = Held(9) || Held(2), backward = Held(8) || Held(1);
    if (forward || backward) {
        // While marking with empty hands no page turn happens; a fresh press only plays sound 5.
        if (!b.marking || b.holding) StartPageTurn(forward ? 1 : -1);
        else if (MenuPressed(forward ? 9 : 8) || MenuPressed(forward ? 2 : 1)) PlaySe(5);
    } else if (Held(0) && b.header_frames >= kAreaGate) {
        ToGrid(0, b.column);
        SettleDollBox();
        PlaySe(2);
    } else if (Held(3) && b.header_frames >= kAreaGate) {
        // While marking, the party row is skipped and the cursor goes to grid row 4.
        if (!b.marking) ToPartyRow(b.column);
        else ToGrid(4, b.column);
        SettleDollBox();
        PlaySe(2);
    } else if (!b.holding && MenuPressed(5)) {
        // Renaming leaves through the fade-out into the name input, which returns to this scene;
        // the renaming flag lets Init store the typed name.
        b.next_scene = SceneNameInput;
        b.area = kBoxHeader;
        b.state = kBoxFadeOut;
        char name[32];
        CopyBoxName(b.box, name);
        OpenNameInput(name, kNameBox, SceneDollBox);
        b.renaming = 1;
        PlaySe(3);
    } else {
        DollBoxHoldKeys(kBoxHeader);
    }
    ++b.header_frames;
}

void Grid() {
    DollBoxState& b = B();
    b.area = kBoxGrid;
    b.cursor_in_box = 1;
    b.detail_on = 1;
    SetDollBoxHandlerMessage();
    const bool marking_empty_handed = b.marking && !b.holding;
    if (Held(1) || Held(2)) {
        ToGrid(b.row, (b.column + (Held(1) ? 5 : 1)) % 6);
        SettleDollBox();
        PlaySe(2);
    } else if (Held(0)) {
        if (b.row == 4 && !b.marking) {
            ToPartyRow(b.column);
        } else if (b.row == 4 && b.marking && b.holding) {
            b.area = kBoxHeader;
            b.header_frames = 0;
        } else {
            ToGrid((b.row + 1) % 5, b.column);
        }
        SettleDollBox();
        PlaySe(2);
    } else if (Held(3)) {
        // Marking empty-handed skips the header, so row 0 wraps to row 4.
        if (b.row == 0 && !marking_empty_handed) {
            b.area = kBoxHeader;
            b.header_frames = 0;
        } else {
            ToGrid((b.row + 4) % 5, b.column);
        }
        SettleDollBox();
        PlaySe(2);
    } else if (Held(9) || Held(8)) {
        const int key = Held(9) ? 9 : 8;
        // Unmarked moves turn on any hold frame; while marking, only a fresh press turns, and only
        // when dolls are held.
        if (!b.marking || (b.holding && MenuPressed(key))) {
            b.shown_species = b.box_species[1][b.cursor];
            StartPageTurn(key == 9 ? 1 : -1);
        } else if (marking_empty_handed && MenuPressed(key)) {
            PlaySe(5);
        }
    } else {
        DollBoxHoldKeys(kBoxGrid);
    }
}

// The sheets of the last few species shown stay loaded while the box is open, so moving the cursor back
// to one loads nothing; the one shown longest ago is let go when another comes, all when the box closes.
constexpr int kKeptSpecies = 4;
std::uint16_t kept_species[kKeptSpecies];  // the most recently shown first; 0 free

void ForgetKeptSpecies() { std::memset(kept_species, 0, sizeof(kept_species)); }

// `species` becomes the most recently shown; with `may_release` false (dolls are held, their sheets in
// use) no sheets are let go, and a species that finds the list full stays loaded until the box closes.
void KeepDollSprites(std::uint16_t species, bool may_release) {
    if (species == 0) return;
    // A species not in the list takes the last slot, the one shown longest ago.
    int at = kKeptSpecies - 1;
    for (int i = 0; i < kKeptSpecies; ++i)
        if (kept_species[i] == species) {
            at = i;
            break;
        }
    if (kept_species[at] != species && kept_species[at] != 0) {
        // Returning here leaves the species loaded but untracked, so only ReleaseAllDollSprites in
        // Free lets it go.
        if (!may_release) return;
        ReleaseDollSprites(kept_species[at]);
    }
    // Slots before `at` move back one, so `species` lands in front and the order stays by recency.
    for (int i = at; i > 0; --i) kept_species[i] = kept_species[i - 1];
    kept_species[0] = species;
}

void Settle() {
    DollBoxState& b = B();
    // Hold mode 0 means dolls are held, whose sheets must not be let go.
    const bool holding_dolls = b.holding && b.hold_mode == 0;
    // The load is asked for on every settle frame, but the kept list is updated only on the first.
    if (b.shown_species != 0) LoadDollSprites(b.shown_species);
    if (b.settle_frames == 0) KeepDollSprites(b.shown_species, !holding_dolls);
    // Counted before the test, so a held direction moves once every 11 frames: the move, 9 settle
    // frames and one of state 2.
    if (++b.settle_frames > 8) {
        b.state = kBoxFadeIn;
        b.loaded_species = b.shown_species;
    }
}

void PageTurn() {
    DollBoxState& b = B();
    b.detail_on = 0;
    // A forward turn slides the page left by a full page width, a backward one right.
    const float target = b.page_dir > 0 ? -kBoxPageWidth : static_cast<float>(kBoxPageWidth);
    MoveMenuValue(b.page_offset, target, kPageStep);
    const bool arrived = b.page_offset == target;
    // Only on the first frame: the doll that will sit under the cursor has its sheets loaded
    // early, from the next box (index 2) or the previous one (0); the header loads none.
    if (b.page_frames == 0 && !b.holding) {
        std::uint16_t incoming = 0;
        if (b.area == kBoxPartyRow) incoming = b.party_species[b.cursor];
        else if (b.area == kBoxGrid) incoming = b.box_species[b.page_dir > 0 ? 2 : 0][b.cursor];
        if (b.area == kBoxPartyRow || b.area == kBoxGrid) {
            if (incoming != 0) LoadDollSprites(incoming);
            KeepDollSprites(incoming, true);
        }
    }
    // The turn waits for every pending load, even after the slide arrives; page_frames still
    // counts so the preload runs only once.
    if (KitPendingLoadCount() + load_queue_count + load_queue_overflow > 0) {
        ++b.page_frames;
        return;
    }
    if (arrived) {
        b.box = static_cast<std::uint8_t>(b.page_dir > 0 ? (b.box + 1) % 30 : (b.box + 29) % 30);
        box_scene_box = b.box;
        // Rebuilt after the box changes, so index 1 and box_view describe the new box.
        RebuildDollBoxViews();
        b.page_offset = 0.0f;
        if (!b.holding && b.area == kBoxGrid) b.shown_species = b.box_species[1][b.cursor];
        b.loaded_species = b.shown_species;
        // The area values double as the states that handle them.
        b.state = b.area;
    }
    ++b.page_frames;
}

void Init() {
    DollBoxState& b = B();
    // The return scene is the default exit; the rename path in Header replaces it.
    b.next_scene = b.return_scene;
    b.fade = 255;
    b.header_frames = 0;
    b.party_frames = 0;
    for (int s = 0; s < 6; ++s) {
        PartyDoll* doll = GetPartyDoll(s);
        if (StoredDollSpecies(doll->stored) != 0) RefreshPartyDoll(doll);
        b.party_offset[s] = 0.0f;
    }
    // A box out of range falls back to box 0.
    if (b.box >= 30) b.box = 0;
    box_scene_box = b.box;
    RebuildDollBoxViews();
    std::memset(b.marks, 0, sizeof(b.marks));
    for (PartyDoll& held : b.held) ResetPartyDoll(&held);
    b.held_count = 0;
    b.held_accessory = 0;
    b.loaded_species = 0;
    ForgetKeptSpecies();
    b.shown_species = SpeciesUnderBoxCursor();
    b.page_frames = 0;
    b.settle_frames = 0;
    // Init runs again when the name input returns, because Free sets kBoxInit and keeps the box.
    if (b.renaming) {
        // The name input accepts only a valid name; an empty text means nothing was typed.
        if (b.box < 30 && name_input_text[0]) KitSjisCopy(player_state.box_names[b.box], 32, name_input_text);
        b.renaming = 0;
    }
    b.holding = 0;
    b.marking = 0;
    // Created on each Init and released in Free.
    b.box_font = CreateFontToHandle("ＭＳ ゴシック", 14, -1, 1, -1, 1, 0, -1);
}

void Free() {
    DollBoxState& b = B();
    FreeDollBoxImages();
    ReleaseAllDollSprites();
    ForgetKeptSpecies();
    // The box is saved so the next entry from an event opens on it.
    player_state.current_box = b.box < 30 ? b.box : 0;
    if (b.box_font > 0) KitReleaseHandle(b.box_font);
    b.box_font = 0;
    scene_id = b.next_scene;
    // Reset so the next entry, including the return from the name input, runs Init.
    b.state = kBoxInit;
}

}  // namespace

void CopyBoxName(int box, char (&out)[32]) {
    // An invalid box gives an empty name.
    out[0] = 0;
    if (box < 0 || box >= 30) return;
    KitSjisCopy(out, sizeof(out), player_state.box_names[box]);  // read no further than the field
}

std::uint16_t SpeciesUnderBoxCursor() {
    const DollBoxState& b = B();
    if (b.cursor < 0) return 0;
    if (b.cursor_in_box) return b.cursor < 30 ? b.box_species[1][b.cursor] : 0;
    return b.cursor < 6 ? b.party_species[b.cursor] : 0;
}

void SettleDollBox() {
    B().settle_frames = 0;
    B().state = kBoxSettle;
}

void EaseDollBoxValue(float& value, float target) {
    const float d = target - value;
    // Each call closes a share of the gap set by kBoxEaseDivisor; within one unit it snaps, so the
    // value reaches the target exactly.
    if (std::fabs(d) <= 1.0f) value = target;
    else value += d / kBoxEaseDivisor;
}

void MoveDollBoxCursor() {
    float x, y;
    TargetPoint(&x, &y);
    EaseDollBoxValue(B().cursor_x, x);
    EaseDollBoxValue(B().cursor_y, y);
}

void RebuildDollBoxViews() {
    DollBoxState& b = B();
    for (int s = 0; s < 6; ++s) b.party_species[s] = StoredDollSpecies(GetPartyDoll(s)->stored);
    for (int k = 0; k < 3; ++k)
        for (int s = 0; s < 30; ++s) b.box_species[k][s] = BoxSlotReadable(BoxOf(k), s) ? StoredDollSpecies(*GetBoxDoll(BoxOf(k), s)) : 0;
    for (int s = 0; s < 30; ++s) {
        PartyDoll& view = b.box_view[s];
        // Full views exist only for the shown box; empty slots are reset.
        if (b.box_species[1][s] == 0) {
            ResetPartyDoll(&view);
            continue;
        }
        UnpackStoredDoll(GetBoxDoll(b.box, s), &view, 1);
        UpdatePartyDollLevel(&view);
        RefreshPartyDoll(&view);
    }
}

bool BoxSlotReadable(int box, int slot) {
    const StoredDoll* stored = GetBoxDoll(box, slot);
    if (!stored) return false;
    DollCore core;
    return DecodeStoredDoll(*stored, &core);
}

void EnterDollBoxFromEvent() {
    DollBoxState& b = B();
    b.page_offset = 0.0f;
    b.state = kBoxInit;
    b.box = player_state.current_box < 30 ? player_state.current_box : 0;
    b.page_dir = 0;
    b.column = b.row = b.cursor = 0;
    b.renaming = 0;
    b.hold_mode = 0;
    // (24, 114) is the grid point for column 0, row 0, so the cursor starts in place with no
    // glide.
    b.cursor_x = 24.0f;
    b.cursor_y = 114.0f;
    b.return_scene = SceneField;
    b.area = kBoxGrid;
    b.cursor_in_box = 1;
    b.menu_slide_x = b.menu_slide_y = 0.0f;
    b.detail_on = 0;
    b.command_step = 0;
    std::snprintf(b.message, sizeof(b.message), "%s", kChooseDoll);
    b.chosen_accessory = 0;
    doll_status_box_return = StatusReturned;
}

void SetDollBoxHandlerMessage() {
    DollBoxState& b = B();
    if (!b.holding) {
        std::snprintf(b.message, sizeof(b.message), "%s", kChooseDoll);
        return;
    }
    // Hold mode 1 carries an accessory and names it; otherwise the first held doll's nickname is
    // used, with a suffix added when more than one is held.
    if (b.hold_mode == 1) {
        std::snprintf(b.message, sizeof(b.message), "%sの移動先を選択してください。",
                      GetTableString(b.held_accessory, GetItemTable().name));
        return;
    }
    DollCore core;
    UnscrambleDollCore(&b.held[0].stored, &core);
    std::snprintf(b.message, sizeof(b.message), "%s%sの移動先を選択してください。", KitFieldText(core.nickname).c_str(),
                  b.held_count > 1 ? "たち" : "");
}

void DollBoxScene() {
    DollBoxState& b = B();
    // Captured before the switch, so cursor easing follows the state that ran this frame even if
    // it changed.
    const std::uint8_t ran = b.state;
    switch (b.state) {
    case kBoxInit:
        Init();
        b.state = kBoxLoad;
        // Init and the first image queue share one frame.
        [[fallthrough]];
    case kBoxLoad:
        QueueDollBoxImages();
        if (MenuLoadsDone()) {
            // After loading, the scene settles first so the shown species' sheets load before the
            // fade-in.
            b.state = kBoxSettle;
            b.settle_frames = 0;
        }
        return;
    case kBoxFadeIn:
        // The fade-in ends in the state of the current area.
        if (StepMenuFade(b.fade, -kMenuFadeStep)) b.state = b.area;
        break;
    case kBoxPageTurn: PageTurn(); break;
    case kBoxSettle: Settle(); break;
    case kBoxPartyRow: PartyRow(); break;
    case kBoxHeader: Header(); break;
    case kBoxGrid: Grid(); break;
    case kBoxCommands: RunDollBoxCommands(); break;
    case kBoxCarry: RunDollBoxCarry(); break;
    case kBoxFadeOut:
        if (StepMenuFade(b.fade, kMenuFadeStep)) b.state = kBoxFree;
        break;
    case kBoxFree: Free(); return;
    default: b.state = kBoxInit; return;
    }
    // This range test depends on the numeric order of the step values.
    if (ran >= kBoxSettle && ran <= kBoxCommands) MoveDollBoxCursor();
    // The command menu slides toward (-28, 44) while commands are open and back to 0 otherwise.
    b.menu_slide_x += ((b.state == kBoxCommands ? -28.0f : 0.0f) - b.menu_slide_x) / kBoxEaseDivisor;
    b.menu_slide_y += ((b.state == kBoxCommands ? 44.0f : 0.0f) - b.menu_slide_y) / kBoxEaseDivisor;
    b.pose_counter = (b.pose_counter + 1) % 5376;
    if (MenuDrawAllowed()) {
        BeginHalfPage();
        DrawDollBoxPage();
        ShowHalfPage();
        DrawMenuCover(b.fade);
    }
    // Copied at the end of each frame that gets this far; Load and Free return before it.
    std::memcpy(b.shown_message, b.message, sizeof(b.message));
}

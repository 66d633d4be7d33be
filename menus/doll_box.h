// The doll box (scene 18): the party row and the 30 boxes of 30 stored dolls, one box shown at a time;
// moving the cursor, turning boxes, renaming them, and moving dolls and accessories between the party
// and the boxes. Opened by the event interpreter with EnterDollBoxFromEvent. The moves are in
// doll_box_moves.cpp, the page in doll_box_draw.cpp.
#pragma once

#include <cstdint>

#include "data/doll_records.h"

enum DollBoxArea : std::uint8_t {
    kBoxInit = 0,
    kBoxLoad = 1,
    kBoxFadeIn = 2,
    kBoxPageTurn = 3,
    kBoxSettle = 4,
    kBoxPartyRow = 5,
    kBoxHeader = 6,
    kBoxGrid = 7,
    kBoxCommands = 8,
    kBoxCarry = 9,
    kBoxFadeOut = 10,
    kBoxFree = 11,
};

constexpr float kBoxEaseDivisor = 3.0000001192092896f;
constexpr int kBoxPageWidth = 234;

struct DollBoxState {
    std::uint8_t state;
    std::int32_t fade;
    std::uint8_t area;  // 5 party row, 6 header, 7 grid, 8 command menu: resumed after settle, turn, fade-in
    std::uint8_t return_scene, next_scene;
    std::uint8_t box;
    std::int32_t cursor;  // party slot 0-5, or grid slot 0-29
    std::int32_t column, row;
    std::uint8_t cursor_in_box;
    std::uint8_t hold_mode;  // 0 dolls, 1 accessories
    std::uint16_t party_species[6];
    std::uint16_t box_species[3][30];  // previous, shown and next box
    PartyDoll box_view[30];
    std::uint16_t shown_species, loaded_species;
    float cursor_x, cursor_y;
    float page_offset;
    std::int32_t page_dir, page_frames;
    std::int32_t settle_frames, party_frames, header_frames;
    std::uint8_t renaming;
    char message[160];
    char shown_message[160];
    int box_font;
    // Holding, marking and carrying.
    std::uint8_t holding, marking;
    std::uint8_t marks[30];
    PartyDoll held[30];
    std::int32_t held_count;
    std::uint16_t held_species[30];
    std::int32_t source_slots[30];
    std::uint8_t source_is_box, source_box;
    std::uint16_t held_accessory;
    float carry_from_x, carry_from_y, carry_to_x, carry_to_y;
    std::int32_t carry_frames;
    std::uint8_t carry_back;
    std::uint8_t carry_area;
    std::uint16_t carry_species, carry_accessory;
    std::int32_t carry_target;  // the destination slot of a drop (party slot or grid slot)
    float party_offset[6];
    std::int32_t command_cursor, command_step, command_timer;
    std::uint16_t chosen_accessory;  // set by the item bag, 0 none
    float menu_slide_x, menu_slide_y;
    std::uint8_t detail_on;
    std::int32_t pose_counter;
};
extern DollBoxState doll_box;

// Prepares the scene in the grid of the box last shown; the caller then sets scene_id to 18.
void EnterDollBoxFromEvent();
// The driver (scene 18).
void DollBoxScene();

// The accessory of a stored doll, read from and written into its encoded core.
void SetStoredDollAccessory(StoredDoll* doll, std::uint16_t accessory);
std::uint16_t GetStoredDollAccessory(const StoredDoll* doll);

// ---- Parts of the scene in the other files ----
// The rebuilt lists: party species, the three boxes' species and the shown box's view records.
void RebuildDollBoxViews();
// The species at the cursor (grid view or party).
std::uint16_t SpeciesUnderBoxCursor();
// Starts the settle pause after a cursor move.
void SettleDollBox();
// Moves a value by a third of the way to its target, snapping within 1; the cursor toward its point.
void EaseDollBoxValue(float& value, float target);
void MoveDollBoxCursor();
// False when the stored doll does not decode: it shows as an empty slot, is never picked and nothing is
// dropped onto it.
bool BoxSlotReadable(int box, int slot);
// The box's name cut to its field (a saved name may lack its terminator); "" above box 29.
void CopyBoxName(int box, char (&out)[32]);
// The holding, marking and command keys of the party row (area 5), header (6) and grid (7).
void DollBoxHoldKeys(int area);
// The message of the party row, header and grid.
void SetDollBoxHandlerMessage();
void RunDollBoxCommands();
void RunDollBoxCarry();
void QueueDollBoxImages();
void FreeDollBoxImages();
void DrawDollBoxPage();
// The six bonus-stat mark names.
extern const char kBonusMarkNames[6][16];

struct DollBoxImages {
    int back1, back2, base, cursor1, cursor2, c_cursor1, c_cursor2, box_csr[2], doll_base;
    int command_menu, command_menu2, command_csr, s_mode_csr, message_box, check, battle_box;
};
extern DollBoxImages doll_box_images;

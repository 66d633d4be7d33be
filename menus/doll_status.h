// The doll status screen's entry (scene 13): who opens it fills its entries with the dolls it may page
// through. Opened by the doll menu, the doll box and the network team selection.
#pragma once

#include <cstdint>

#include "data/doll_records.h"

enum DollStatusViewMode : std::uint8_t {
    kStatusParty = 0,        // the player's party: skills may be reordered
    kStatusBox = 1,          // a box
    kStatusBattleTeam = 2,   // a battle or network team
    kStatusReincarnate = 3,  // a choice for reincarnation
};

constexpr int kStatusEntryCount = 30;

struct DollStatusEntry {
    PartyDoll* record;
    std::uint16_t species;  // 0 = empty entry
};

struct DollStatusView {
    std::uint8_t state;
    std::uint8_t view_mode;
    std::uint8_t return_scene;
    std::uint8_t time_limited;
    std::uint8_t current;  // entry shown, 0-29
    std::uint8_t order_mode;
    std::uint8_t order_cursor;
    std::uint8_t order_first;  // 255 none
    std::int32_t detail_offset;
    DollStatusEntry entries[kStatusEntryCount];
};
extern DollStatusView doll_status_view;

// All 30 entries empty.
void ResetDollStatusView();
// view mode, return scene and time limit; current = index (0 when 30 or more); state 0 and the order
// mode cleared.
void OpenDollStatus(int index, std::uint8_t view_mode, std::uint8_t return_scene, std::uint8_t time_limited);
// Entry i (ignored above 29) shows this record.
void SetDollStatusEntry(int i, PartyDoll* record);

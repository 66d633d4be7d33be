// Opening the doll status screen (see doll_status.h).
#include "menus/doll_status.h"

DollStatusView doll_status_view = {};

void ResetDollStatusView() {
    for (DollStatusEntry& entry : doll_status_view.entries) entry.species = 0;
}

void OpenDollStatus(int index, std::uint8_t view_mode, std::uint8_t return_scene, std::uint8_t time_limited) {
    DollStatusView& v = doll_status_view;
    v.view_mode = view_mode;
    v.return_scene = return_scene;
    v.time_limited = time_limited;
    v.current = static_cast<std::uint8_t>(index >= 0 && index < kStatusEntryCount ? index : 0);
    v.state = 0;
    v.order_mode = 0;
    v.order_cursor = 0;
    v.order_first = 255;
    v.detail_offset = 0;
}

void SetDollStatusEntry(int i, PartyDoll* record) {
    if (i < 0 || i >= kStatusEntryCount) return;
    DollStatusEntry& entry = doll_status_view.entries[i];
    entry.record = record;
    DollCore core;
    entry.species = record ? UnscrambleDollCore(&record->stored, &core)->species : 0;
}

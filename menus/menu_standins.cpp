// Stand-ins of the menus' services (see menu_scenes.h): the scenes not built yet hand back to the field
// at once; the menus' start values.
#include <cstdio>
#include <cstring>

#include "app/scenes.h"
#include "battle/battle_records.h"
#include "data/data_files.h"
#include "kit/file.h"
#include "kit/system.h"
#include "menus/doll_box.h"
#include "menus/doll_routines.h"
#include "menus/doll_status.h"
#include "menus/menu_scenes.h"

DollCore companion_doll;
PartyDoll reinforce_party;
MenuVec reinforce_points[64];

namespace {
void BackToField() { scene_id = SceneField; }
}  // namespace

// The reinforce scene and the item bag go back where they were opened from.
void ReinforceScene() { scene_id = reinforce_entry.return_scene ? reinforce_entry.return_scene : static_cast<std::uint8_t>(SceneField); }
void ReincarnationScene() { BackToField(); }

void InitMenuGlobals() {
    for (PartyDoll& doll : doll_box.box_view) ResetPartyDoll(&doll);
    for (PartyDoll& doll : doll_box.held) ResetPartyDoll(&doll);
    doll_box.message[0] = 0;
    doll_box.shown_message[0] = 0;
    ClearDollCore(&doll_menu_core);
    ClearDollCore(&companion_doll);
    const DollCore empty = EmptyDollCore();
    ScrambleDollCore(&doll_menu_stored, &empty);
    ResetPartyDoll(&doll_menu_party);
    ResetPartyDoll(&reinforce_party);
    std::memset(reinforce_points, 0, sizeof(reinforce_points));
    ClearDollCore(&doll_status_core);
    ResetPartyDoll(&doll_status_party);
    std::memset(ending_times, 0, sizeof(ending_times));
    LoadEndingState();
}

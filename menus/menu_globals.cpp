// The menus' start values (see menu_scenes.h) and the companion doll record events prepare.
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
#include "menus/reinforce.h"

// The starter doll record; InitMenuGlobals clears it, and MakeCompanionDoll fills it when the
// title starts play.
DollCore companion_doll;

// The game's InitGlobals runs this once. Every box-view and held doll, both message lines and each
// menu work record start empty.
void InitMenuGlobals() {
    for (PartyDoll& doll : doll_box.box_view) ResetPartyDoll(&doll);
    for (PartyDoll& doll : doll_box.held) ResetPartyDoll(&doll);
    doll_box.message[0] = 0;
    doll_box.shown_message[0] = 0;
    ClearDollCore(&doll_menu_core);
    ClearDollCore(&companion_doll);
    const DollCore empty = EmptyDollCore();
    // The stored record is not zeroed. It is filled by scrambling an empty core, so it holds an
    // empty doll in its stored form.
    ScrambleDollCore(&doll_menu_stored, &empty);
    ResetPartyDoll(&doll_menu_party);
    ResetPartyDoll(&reinforce_work);
    std::memset(reinforce_points, 0, sizeof(reinforce_points));
    ClearDollCore(&doll_status_core);
    ResetPartyDoll(&doll_status_party);
    std::memset(ending_times, 0, sizeof(ending_times));
    // Zeroing comes first, so scenes the file does not give stay 0.
    LoadEndingState();
}

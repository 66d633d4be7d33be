// Stand-ins of the menus' services (see menu_scenes.h): the scenes hand back to the field at once; the
// loaders read what start-up and the ending need.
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

// One sample position per ending scene; InitMenuGlobals zeroes the array and then LoadEndingState
// fills it.
std::int32_t ending_times[kEndingSceneCount];
DollCore companion_doll;
std::int32_t book_cursor = 0;
std::int32_t book_top = 0;

namespace {
DollCaptions doll_captions;
// Each of these four drivers sets scene_id to the field on its first frame. Entering one returns
// at once, with nothing drawn.
void BackToField() { scene_id = SceneField; }
}  // namespace

void DollBookScene() { BackToField(); }
void CostumeScene() { BackToField(); }
void RunProfileScene() { BackToField(); }
void EndingScene() { BackToField(); }

const DollCaptions& GetDollCaptions() { return doll_captions; }

// Reads up to 14 integers from the game archives, one per line. It returns ending_times whether or
// not the read succeeded.
const std::int32_t* LoadEndingState() {
    UseGameArchives();
    const int h = KitFileOpen("dat\\vh_dat1\\ending\\endingState.csv", 0);
    // A handle of 0 or below means the open failed; the handle is released only after a successful
    // open.
    if (h <= 0) return ending_times;
    for (int i = 0; i < kEndingSceneCount; ++i) {
        int value = 0;
        // The first line that does not scan ends the read. For example, a file of 10 lines fills
        // entries 0-9 and leaves 10-13 as they were.
        if (KitFileScan(h, "%d\r\n", &value) != 1) break;
        ending_times[i] = value;
    }
    KitReleaseHandle(h);
    return ending_times;
}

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
    ResetPartyDoll(&reinforce_work);
    std::memset(reinforce_points, 0, sizeof(reinforce_points));
    ClearDollCore(&doll_status_core);
    ResetPartyDoll(&doll_status_party);
    // The array is zeroed before the load, so entries the file lacks or cannot give read as 0.
    std::memset(ending_times, 0, sizeof(ending_times));
    LoadEndingState();
}

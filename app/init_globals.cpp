// The game's start values (see init_globals.h), one module group after another. The reads go through the
// archive layer, which is why this runs from main rather than from static constructors, whose order
// across files is not fixed.
#include "app/init_globals.h"

#include "battle/battle_globals.h"
#include "data/player_state.h"
#include "data/save_file.h"
#include "effects/core/skill_gr.h"
#include "field/field_services.h"
#include "menus/menu_scenes.h"
#include "net/net_services.h"

void InitGlobals() {
    InitBattleGlobals();             // both battle sides, the sparkle points, own and peer command
    InitSkillGrGlobals();            // the effect work pool's point tables
    InitMenuGlobals();               // doll box, doll menu, reinforcement, doll status; reads the ending table
    InitFieldGlobals();              // doll handler, event page and doll, field tables; reads the gender line
    InitPlayerState(&player_state);  // blank party, empty boxes
    InitSaveHeader();                // the save header's filler, drawn from a generator seeded with the time
    InitNetGlobals();                // the network messages' and team's empty dolls
}

// What the field gives the rest of the game: its headers (scene drivers 8 and 9, SetupFieldScreens, the
// chip atlas, the map, player, objects, events, battles from events, pause menu and world map) and the
// few records the shell, the talk window and the loading screen share with it, declared here.
//
// Some of these go by other names in older notes on the game:
//   RebuildChipAtlas      = RestoreChipAtlas
//   loaded_map_id         = field_map_id
//   event_doll            = event_doll_core
//   pause_close_requested = pause_close_flag
//   event_question_kind   = the talk window's choice mode
//   event_direction_flag  = the talk opcode's last-text flag
//   event_nickname        = event_doll's nickname
// The field keeps no turn mode of its own: TurnDirection takes the mode as an argument.
#pragma once

#include <cstdint>

#include "app/settings.h"
#include "data/doll_records.h"

#include "field/builtin_programs.h"
#include "field/camera_scroll.h"
#include "field/doll_operator.h"
#include "field/event_battles.h"
#include "field/event_gifts.h"
#include "field/event_interpreter.h"
#include "field/event_scene_openers.h"
#include "field/event_script.h"
#include "field/field_cells.h"
#include "field/field_draw.h"
#include "field/field_overlays.h"
#include "field/field_scene.h"
#include "field/gender_choice.h"
#include "field/map_files.h"
#include "field/map_objects.h"
#include "field/object_decisions.h"
#include "field/object_services.h"
#include "field/pause_menu.h"
#include "field/player.h"
#include "field/player_step.h"
#include "field/town_tables.h"
#include "field/world_map.h"

// The field's backdrop fill colour, reset by the shell at the start of every frame; the water's colour.
struct FieldColor {
    float r, g, b, a;
};
extern FieldColor field_backdrop_color;
// Which map-object images exist (ObjGLoadFlag.bin, 1000 bytes).
constexpr int kObjImageFlagCount = 1000;
extern std::uint8_t obj_image_flags[kObjImageFlagCount];

// What the event interpreter sets for the talk window: while the direction flag is set a just-pressed
// direction closes the talk text; the question kind is 0 none, 1 yes/no, 2 buy/sell/quit.
extern std::uint8_t event_direction_flag;
extern std::uint8_t event_question_kind;
// The nickname of the doll the current event handles (the talk code \d); kept by SetEventDoll.
extern char event_nickname[32];
// Field tables with start values: the field's vectors.
struct FieldVec {
    float x, y;
};
struct FieldVectors {
    FieldVec view_size[3];      // (1024, 1024) each
    FieldVec* view_size_ref;    // the first of them, and a copy of that pointer
    FieldVec* view_size_ref_copy;
    FieldVec cell_size;         // (16, 16)
    FieldVec tables_128[2][128];
    FieldVec object_tables[4][1024];
    float world_map_tables[2][8];
};
extern FieldVectors field_vectors;
// The field module's start values (run by the game's InitGlobals).
void InitFieldGlobals();

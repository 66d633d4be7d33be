// What the field gives the rest of the game: its headers, and the stand-ins of the parts still to come
// (battle intro), each doing the least its callers rely on.
#pragma once

#include <cstdint>

#include "app/settings.h"
#include "data/doll_records.h"

#include "field/builtin_programs.h"
#include "field/camera_scroll.h"
#include "field/doll_operator.h"
#include "field/event_gifts.h"
#include "field/event_interpreter.h"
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

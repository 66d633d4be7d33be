// What the field gives the rest of the game: its headers, and the stand-ins of the parts still to come
// (world map, doll handlers, events, objects, pause menu), each doing the least its callers rely on.
#pragma once

#include <cstdint>

#include "app/settings.h"
#include "data/doll_records.h"

#include "field/field_cells.h"
#include "field/field_draw.h"
#include "field/field_scene.h"
#include "field/map_files.h"
#include "field/map_objects.h"
#include "field/player.h"
#include "field/player_step.h"

// The world map (scene 9).
void RunWorldMapScene();

// The field's backdrop fill colour, reset by the shell at the start of every frame; the water's colour.
struct FieldColor {
    float r, g, b, a;
};
extern FieldColor field_backdrop_color;
// Which map-object images exist (ObjGLoadFlag.bin, 1000 bytes).
constexpr int kObjImageFlagCount = 1000;
extern std::uint8_t obj_image_flags[kObjImageFlagCount];
// Map set-up: the town of the map becomes reachable on the world map (with the town tables).
void MarkTownOfMap();

// The loaded doll-handler record.
#pragma pack(push, 1)
struct DollOperator {
    char name[32];
    std::uint16_t picture;
    std::uint8_t sight_bgm;
    std::uint8_t battle_bgm;
    std::uint8_t victory_bgm;
    std::uint16_t talk_before;
    std::uint16_t talk_defeated;
    std::uint16_t talk_won;
    std::uint8_t reserved_a;
    StoredDoll dolls[6];
    char title[32];
    std::uint8_t reserved_b;
    std::uint8_t reserved_c[95];
};
#pragma pack(pop)
static_assert(sizeof(DollOperator) == 1066);
extern DollOperator doll_operator;
extern std::uint16_t loaded_operator;
void ClearDollOperator();
DollOperator* InitDollOperator();

// The event page (32 instructions of 20 bytes) and the doll record events work on.
struct EventPage {
    std::uint8_t instructions[32][20];
};
extern EventPage event_page;
void ClearEventPage();
extern DollCore event_doll_core;
// The gender-choice line (SexSelectMessage.txt).
extern TextLines gender_message;

// What the event interpreter sets for the talk window: while the direction flag is set a just-pressed
// direction closes the talk text; the question kind is 0 none, 1 yes/no, 2 buy/sell/quit.
extern std::uint8_t event_direction_flag;
extern std::uint8_t event_question_kind;
// The nickname of the doll the current event handles (the talk code \d).
extern char event_nickname[32];
// The pause menu's close flag: the settings screen sets it when left with action 4 or 12.
extern std::uint8_t pause_close_flag;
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

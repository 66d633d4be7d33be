// The field's shared records (backdrop colour, object image flags, the talk window's flags, the event
// nickname, the field's vectors) and the field module's start values, run once by InitGlobals.
#include "field/field_services.h"

#include <cstring>

#include "app/text_draw.h"
#include "data/player_state.h"

FieldColor field_backdrop_color = {80.0f, 160.0f, 245.0f, 255.0f};
std::uint8_t obj_image_flags[kObjImageFlagCount];
std::uint8_t event_direction_flag = 0;
std::uint8_t event_question_kind = 0;
char event_nickname[32] = {};
FieldVectors field_vectors;

void InitFieldGlobals() {
    for (FieldVec& v : field_vectors.view_size) v = {1024.0f, 1024.0f};
    field_vectors.view_size_ref = &field_vectors.view_size[0];
    field_vectors.view_size_ref_copy = field_vectors.view_size_ref;
    field_vectors.cell_size = {16.0f, 16.0f};
    std::memset(field_vectors.tables_128, 0, sizeof(field_vectors.tables_128));
    std::memset(field_vectors.object_tables, 0, sizeof(field_vectors.object_tables));
    std::memset(field_vectors.world_map_tables, 0, sizeof(field_vectors.world_map_tables));
    std::memset(map_objects, 0, sizeof(map_objects));
    InitDollOperator();
    std::memset(&event_page, 0, sizeof(event_page));
    DollCore cleared = event_doll;
    ClearDollCore(&cleared);
    SetEventDoll(cleared);
    LoadTextLines("NULL", 1, "SexSelectMessage.txt", "dat\\vh_dat1\\common\\message", &gender_message);
}

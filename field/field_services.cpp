// Stand-ins of the parts of the field still to come (see field_services.h): the world map hands back to
// the field; the doll handler record, event page and gender line start cleared; the steps of the field
// frame that objects, camera scroll, events and the pause menu fill are empty until they exist.
#include "field/field_services.h"

#include <cstring>

#include "app/scenes.h"
#include "app/text_draw.h"
#include "data/player_state.h"
#include "kit/kit.h"

FieldColor field_backdrop_color = {80.0f, 160.0f, 245.0f, 255.0f};
std::uint8_t obj_image_flags[kObjImageFlagCount];
DollOperator doll_operator;
std::uint16_t loaded_operator = 0;
EventPage event_page;
DollCore event_doll_core;
TextLines gender_message;
std::uint8_t event_direction_flag = 0;
std::uint8_t event_question_kind = 0;
char event_nickname[32] = {};
std::uint8_t pause_close_flag = 0;
FieldVectors field_vectors;

void RunWorldMapScene() { scene_id = SceneField; }

// The town tables come with the event scripts.
void MarkTownOfMap() {}

// Map objects move with their own update; until then they stand on their home cells.
void UpdateMapObjects() {}
void DrawMapObject(int) {}
void DrawMapObjectReflection(int) {}
void DrawObjectBalloon(int) {}
// The camera scroll queue and the event interpreter come with the event scripts.
void RunCameraScroll() {}
void RunEvent() {}
void DrawEventOverlays() {}
void DrawBattleIntro() {}
// With no pause menu yet the field goes on: the lock the pause key set is lifted again.
void PauseMenu() {}
void DrawPauseMenu() {}
void OpenPauseMenu() { player_locked = 0; }

// The wild-battle program belongs to the events; until then the pick is only logged.
void StartWildBattleProgram(std::uint16_t species, std::uint8_t style, std::uint8_t level) {
    KitLogFormat("wild doll: species %u style %u level %u\n", species, style, level);
}

void ClearDollOperator() {
    std::memset(&doll_operator, 0, sizeof(doll_operator));
    doll_operator.sight_bgm = 75;
    doll_operator.battle_bgm = 81;
    doll_operator.victory_bgm = 101;
    doll_operator.reserved_a = 1;
    const DollCore empty = EmptyDollCore();
    for (StoredDoll& doll : doll_operator.dolls) ScrambleDollCore(&doll, &empty);
}

DollOperator* InitDollOperator() {
    ClearDollOperator();
    return &doll_operator;
}

void ClearEventPage() { std::memset(&event_page, 0, sizeof(event_page)); }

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
    ClearEventPage();
    ClearDollCore(&event_doll_core);
    LoadTextLines("NULL", 1, "SexSelectMessage.txt", "dat\\vh_dat1\\common\\message", &gender_message);
}

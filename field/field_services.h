// Stand-ins of what the field and event scripts give the rest of the game (scene drivers, start-up
// loaders, resets and their records), each doing the least its callers rely on until the field is built.
#pragma once

#include <cstdint>

#include "app/settings.h"
#include "data/doll_records.h"

// Scene drivers (scenes 8 and 9).
void RunFieldScene();
void RunWorldMapScene();

// Start-up: the field's render images and the map-object image flags; -1 when the chip atlas cannot be
// made.
int SetupFieldScreens();
// The graphics-restore handler's work: the chip sets drawn into the atlas again.
void RestoreChipAtlas();
// Boot: the field's effect and overlay images through the asset queue.
void QueueFieldEffectGraphics();
// Start of play from the title: the field reset for the map stored in the player state.
void EnterMap();
// Start-up: the player's own images in dat\PlayerImage are used only when all five load and both chip
// sheets are 96 x 512.
void CheckCustomPlayerImages();

// The field scene's sub-state; 0 loads the current map again.
extern std::uint8_t field_state;
// The field's backdrop fill colour, reset by the shell at the start of every frame.
struct FieldColor {
    float r, g, b, a;
};
extern FieldColor field_backdrop_color;
// Which map-object images exist (ObjGLoadFlag.bin, 1000 bytes).
constexpr int kObjImageFlagCount = 1000;
extern std::uint8_t obj_image_flags[kObjImageFlagCount];
int LoadObjGLoadFlag();
extern std::uint8_t custom_player_images;
extern int chip_atlas;
extern int chip_cells[1024];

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
// The talk window's stand picture: 0 nothing, 1000/1001 the player's pictures, else
// talkImage\stand\%03d.png, queued into talk_stand_image unless that slot holds one already.
void LoadStandImage(std::int16_t id);
void ReleaseStandImage();
// The player's walking cell for the name input (the stand-in has no player sheet: -1).
int GetPlayerWalkCell(std::uint8_t gender);

// Field tables with start values: the field cell grid (ten float pairs a cell, the rest of a cell 0),
// the map objects and the field's vectors.
struct FieldVec {
    float x, y;
};
struct FieldCell {
    FieldVec slots[10];
    std::uint8_t rest[116];
};
static_assert(sizeof(FieldCell) == 196);
extern FieldCell field_cells[2][512][512];
struct MapObjectRecord {
    std::uint8_t bytes[20];
};
extern MapObjectRecord map_objects[1024];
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

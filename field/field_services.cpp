// Stand-ins of the field's services (see field_services.h). The field scene only fills the screen with
// its backdrop colour; the world map hands back to the field; the loaders read what boot needs.
#include "field/field_services.h"

#include <cstring>

#include "app/asset_queue.h"
#include "app/image_draw.h"
#include "app/main_loop_state.h"
#include "app/name_input.h"
#include "app/scenes.h"
#include "app/talk_window.h"
#include "app/window.h"
#include "data/data_files.h"
#include "data/player_state.h"
#include "kit/kit.h"

std::uint8_t field_state = 0;
FieldColor field_backdrop_color = {80.0f, 160.0f, 245.0f, 255.0f};
std::uint8_t obj_image_flags[kObjImageFlagCount];
std::uint8_t custom_player_images = 0;
int chip_atlas = 0;
int chip_cells[1024];
DollOperator doll_operator;
std::uint16_t loaded_operator = 0;
EventPage event_page;
DollCore event_doll_core;
TextLines gender_message;
std::uint8_t event_direction_flag = 0;
std::uint8_t event_question_kind = 0;
char event_nickname[32] = {};
std::uint8_t pause_close_flag = 0;
// Zero from program load, which is every cell's start value: no pass over its 100 MB is needed.
FieldCell field_cells[2][512][512];
MapObjectRecord map_objects[1024];
FieldVectors field_vectors;

void RunFieldScene() {
    // Entering the map of a new game (event flag 1, set by the new-game state): the name input first,
    // once, as the new game's opening event does.
    if (field_state == 0) {
        field_state = 1;
        if (IsEventFlagSet(1)) {
            SetEventFlag(1, false);
            OpenNameInput(nullptr, kNamePlayer, SceneField);
            scene_id = SceneNameInput;
            return;
        }
    }
    if (!draw_this_frame) return;
    KitFillImage(game_buffer, static_cast<int>(field_backdrop_color.r), static_cast<int>(field_backdrop_color.g),
                 static_cast<int>(field_backdrop_color.b), static_cast<int>(field_backdrop_color.a));
}

void RunWorldMapScene() { scene_id = SceneField; }

int LoadObjGLoadFlag() {
    UseGameArchives();
    return ReadBinaryFile(kObjImageFlagCount, "dat\\vh_dat3\\map\\obj\\ObjGLoadFlag.bin", obj_image_flags);
}

int SetupFieldScreens() {
    chip_atlas = KitCreateRenderImage(128, 2048, 1);
    if (chip_atlas == -1) return -1;
    for (int i = 0; i < 1024; ++i) chip_cells[i] = KitSubImage((i % 8) * 16, (i / 8) * 16, 16, 16, chip_atlas);
    LoadObjGLoadFlag();
    return 0;
}

void RestoreChipAtlas() {
    const int target = KitGetDrawTarget();
    if (KitSetDrawTarget(chip_atlas) == 0) KitClearTarget(nullptr);
    KitSetDrawTarget(target);
}

void QueueFieldEffectGraphics() { LoadTalkNameBoxes(); }
void EnterMap() {}

void CheckCustomPlayerImages() {
    const char* const names[5] = {"GirlStand.png", "BoyStand.png", "GirlChip.png", "BoyChip.png", "Boat.png"};
    int images[5];
    bool all = true;
    for (int i = 0; i < 5; ++i) {
        char path[128];
        std::snprintf(path, sizeof(path), "dat\\PlayerImage\\%s", names[i]);
        images[i] = KitFileExists(path) ? KitLoadImage(path) : -1;
        if (images[i] == -1) all = false;
    }
    for (int i = 2; i <= 3 && all; ++i) {
        int w = 0, h = 0;
        KitGetImageSize(images[i], &w, &h);
        if (w != 96 || h != 512) all = false;
    }
    custom_player_images = all ? 1 : 0;
    for (int image : images)
        if (image != -1) KitDeleteImageFamily(image);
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

void LoadStandImage(std::int16_t id) {
    if (id == 0) return;
    char path[128];
    if (id == 1000 || id == 1001)
        std::snprintf(path, sizeof(path), "dat\\vh_dat1\\PlayerImageSub\\%s", id == 1000 ? "GirlStand.png" : "BoyStand.png");
    else
        std::snprintf(path, sizeof(path), "dat\\vh_dat1\\talkImage\\stand\\%03d.png", id);
    QueueLoadGraph(path, &talk_stand_image);
}

void ReleaseStandImage() { ReleaseGraph(&talk_stand_image); }

int GetPlayerWalkCell(std::uint8_t) { return -1; }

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

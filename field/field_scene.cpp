// The field scene: map loading steps, the per-frame update order, map changes and the boot images of
// the field. Run by the scene dispatcher every frame of scene 8.
#include "field/field_scene.h"

#include <cstdio>
#include <cstring>

#include "app/asset_queue.h"
#include "app/main_loop_state.h"
#include "app/name_input.h"
#include "app/scenes.h"
#include "app/sound.h"
#include "app/talk_window.h"
#include "app/window.h"
#include "data/player_state.h"
#include "field/camera_scroll.h"
#include "field/event_interpreter.h"
#include "field/event_script.h"
#include "field/field_cells.h"
#include "field/field_draw.h"
#include "field/map_files.h"
#include "field/map_objects.h"
#include "field/pause_menu.h"
#include "field/player.h"
#include "field/player_step.h"
#include "kit/kit.h"

// One of FieldStateStep; RunFieldScene moves it through the load steps, and RunMapTransition sets
// it back to kFieldWaitMap at the end of a fade-out.
std::uint8_t field_state = 0;
std::uint8_t redraw_pending = 0;
// map_changing stays 1 from MoveToMap until the fade-in counter has run down to 0 in the idle
// step.
std::uint8_t map_changing = 0, transition_state = 0, transition_frames = 0, arrival_direction = 0,
             transition_wipe = 0, transition_sound = 0;
std::uint16_t object_draw_count[kHalfRows];
std::uint16_t object_draw_list[kHalfRows][kDrawListCapacity];
int map_name_base = 0;
int balloon_cells[13 * 4];
int petal_image = 0, snow_image = 0, sphere_image = 0, soul_cells[4], fog_image = 0, red_fog_image = 0;
int wipe_images[5];
int cloud_image = 0;
int transition_cover = 0;
unsigned transition_colour = 0;

namespace {

constexpr const char* kMapFolder = "dat\\vh_dat3\\map";

// The window of the last cell pass: its half-rows hold the lists the drawing may not have consumed.
CellWindow last_pass_window{0, 0, 0, 0};

// Counts every pending load in the queue, not just those this file queued.
bool LoadsDone() { return CountPendingLoads() == 0; }

// With sub "mapEfct" and name "petal" the path is kMapFolder\mapEfct\petal.png; snprintf cuts it
// off at 127 characters.
void QueueMapImage(const char* sub, const char* name, int* slot) {
    char path[128];
    std::snprintf(path, sizeof(path), "%s\\%s\\%s.png", kMapFolder, sub, name);
    QueueLoadGraph(path, slot);
}

// The sheet is cut into count cells, across by down, each w by h, stored from slots onward.
void QueueMapGrid(const char* sub, const char* name, int* slots, int count, int across, int down, int w, int h) {
    char path[128];
    std::snprintf(path, sizeof(path), "%s\\%s\\%s.png", kMapFolder, sub, name);
    QueueLoadDivGraph(slots, path, count, across, down, w, h);
}

}  // namespace

// Only the counts are zeroed; the ids in the lists stay but are not read past a zero count.
void ClearObjectDrawLists() { std::memset(object_draw_count, 0, sizeof(object_draw_count)); }

// The load steps can advance more than once in a frame: kFieldWaitMap falls into kFieldIndexCells
// in the same call, but the else-if holds kFieldWaitChips back to the next call; once the chips
// are set up, the field updates in that same call. Drawing depends only on the window and
// draw_this_frame, so it also happens during the load steps.
void RunFieldScene() {
    if (field_state == kFieldWaitMap) {
        QueueMapFiles();
        if (LoadsDone()) {
            if (ParseMapFiles() != 0) return;  // reached only where a test replaced the exit
            field_state = kFieldIndexCells;
        }
    }
    if (field_state == kFieldIndexCells) {
        IndexEventCells();
        field_state = kFieldWaitChips;
    } else if (field_state == kFieldWaitChips) {
        QueueChipSets();
        if (LoadsDone()) {
            SetupChipSets();
            ClearObjectDrawLists();
            field_state = kFieldRunning;
        }
    }
    if (field_state == kFieldRunning) UpdateField();
    if ((KitIsWindowActive() || KitIsWindowed()) && draw_this_frame) DrawField();
}

void UpdateField() {
    // Each cell covers two 8-pixel half-rows, so the last pass's cell rows y0 to y1 clear
    // half-rows 2*y0 up to 2*y1 - 1; for y0 = 3 and y1 = 10 that is 6 to 19. Out-of-range
    // half-rows are skipped.
    for (int h = 2 * last_pass_window.y0; h < 2 * last_pass_window.y1; ++h)
        if (h >= 0 && h < kHalfRows) object_draw_count[h] = 0;
    UpdatePlayerStep();
    UpdatePlayer();
    UpdateMapObjects();
    RunCameraScroll();
    RunEvent();
    PauseMenu();
    redraw_pending = 1;
    // anim_busy is cleared just before the cell pass, so only this frame's pass can set it, and
    // RunMapTransition reads it straight after.
    anim_busy = 0;
    // The window is recorded before the cell pass uses it, so the next update clears the same
    // half-rows this pass fills.
    last_pass_window = GetVisibleCells(true);
    UpdateFieldCells();
    RunMapTransition();
}

void EnterMap() {
    // The map to start on comes from the player record, and any transition in progress is dropped
    // without a fade-in.
    current_map_id = player_state.map_id;
    map_changing = 0;
    transition_frames = 0;
    transition_state = kTransitionIdle;
    RestorePlayer();
    ResetTalk();
    ResetPauseMenu();
    BeginMapEvents();
}

// Only the transition starts here: field_state is left alone, so the old map keeps updating and
// drawing until the fade-out ends. The map files are queued at once, and any nonzero wipe becomes
// 1.
void MoveToMap(int map, int direction, int arrival_object, int wipe, int sound) {
    current_map_id = static_cast<std::uint16_t>(map);
    field_player.arrival_object = static_cast<std::int16_t>(arrival_object);
    map_changing = 1;
    arrival_direction = static_cast<std::uint8_t>(direction);
    transition_wipe = wipe != 0 ? 1 : 0;
    transition_state = kTransitionWaitChips;
    transition_sound = static_cast<std::uint8_t>(sound);
    QueueMapFiles();
}

void RunMapTransition() {
    switch (transition_state) {
        case kTransitionWaitChips:
            // The wait ends on the first frame with no animation, or at the latest when
            // transition_frames passes 30 while an animation is still running.
            if (anim_busy) {
                ++transition_frames;
                if (transition_frames <= 30) break;
            }
            transition_frames = 0;
            transition_state = kTransitionFadeOut;
            break;
        case kTransitionFadeOut:
            ++transition_frames;
            // The fade-out counts transition_frames up to 17, where the cover reaches full opacity
            // (15 × 17 = 255); the reload then starts on the next RunFieldScene.
            if (transition_frames > 16) {
                field_state = kFieldWaitMap;
                transition_state = kTransitionArrive;
                if (transition_sound) PlaySe(29);
            }
            break;
        case kTransitionArrive:
            // Reached on the first update after the new map has loaded, because UpdateField runs
            // only in kFieldRunning. A direction of 5 or more queues no player action.
            if (arrival_direction < 5)
                QueuePlayerAction(transition_wipe ? 13 : 0, arrival_direction, 0);
            transition_state = kTransitionIdle;
            break;
        default:
            // The idle step counts the 17 frames back down one per update, which is the fade-in,
            // and clears map_changing at 0.
            if (transition_frames > 0)
                --transition_frames;
            else
                map_changing = 0;
            break;
    }
}

void DrawMapTransition() {
    if (transition_frames == 0) return;
    KitSetDrawTarget(game_buffer);
    // For 8 frames the opacity is 120; from 17 frames up it is 255.
    const int opacity = transition_frames > 17 ? 255 : 15 * transition_frames;
    int r = 0, g = 0, b = 0;
    KitUnpackColor(transition_colour, &r, &g, &b);
    // The cover is refilled with the transition colour on every draw, so a change of
    // transition_colour shows at once.
    KitFillImage(transition_cover, r, g, b, 255);
    if (!transition_wipe) {
        KitSetBlendMode(17, opacity);
        KitDrawImage(0, 0, transition_cover, 1);
        KitSetBlendMode(17, 255);
        return;
    }
    // A wipe draws nothing while it waits for the animation. The fade-out uses the wipe that
    // matches the player's facing; the arrival uses the opposite one (facing 1 picks 1 going out
    // and 4 coming in). A facing outside 1-4 picks index 0, which is never loaded.
    if (transition_state == kTransitionWaitChips) return;
    const int facing = field_player.facing;
    int wipe = 0;
    if (transition_state == kTransitionFadeOut)
        wipe = facing >= 1 && facing <= 4 ? facing : 0;
    else
        wipe = facing >= 1 && facing <= 4 ? 5 - facing : 0;
    KitDrawImageTransition(0, 0, transition_cover, 1, wipe_images[wipe], 255 - opacity, 64);
}

void QueueFieldEffectGraphics() {
    LoadTalkNameBoxes();
    QueueMapImage("mapEfct", "mapNameBase", &map_name_base);
    QueuePlayerGraphics();
    QueueObjectImages();
    QueuePauseGraphics();
    struct StepSheet {
        const char* name;
        int count, across, down, size;
    };
    // Kind 0 has no sheet and the loop starts at 1. Kind k's cells start at k × kStepEffectFrames.
    // The footprints are 48 cells of 16 pixels, 4 across by 12 down, and kinds 8 and 9 load the
    // same sheet into separate slots.
    static const StepSheet kStepSheets[kStepEffectKinds] = {
        {nullptr, 0, 0, 0, 0},       {"grass", 4, 4, 1, 32},      {"cherry", 4, 4, 1, 32},
        {"pCherry", 4, 4, 1, 32},    {"ripple", 4, 4, 1, 32},     {"footPrint", 48, 4, 12, 16},
        {"footPrintS", 48, 4, 12, 16}, {"dust", 4, 4, 1, 32},     {"orangeBright", 1, 1, 1, 64},
        {"orangeBright", 1, 1, 1, 64},
    };
    for (int k = 1; k < kStepEffectKinds; ++k) {
        const StepSheet& s = kStepSheets[k];
        QueueMapGrid("chipEfct", s.name, &step_effect_cells[k * kStepEffectFrames], s.count, s.across, s.down,
                     s.size, s.size);
    }
    static const char* const kBalloons[13] = {"excl", "ques",    "smile", "sweat", "insp",  "note", "heart",
                                              "shy",  "sleep", "silence", "moja",  "anger", "excl"};
    // Balloon i's four 16-pixel frames start at balloon_cells[i * 4]; the first and last entries
    // load the same sheet.
    for (int i = 0; i < 13; ++i) QueueMapGrid("chipEfct", kBalloons[i], &balloon_cells[i * 4], 4, 4, 1, 16, 16);
    QueueMapImage("mapEfct", "petal", &petal_image);
    QueueMapImage("mapEfct", "snow", &snow_image);
    QueueMapImage("mapEfct", "sphere", &sphere_image);
    QueueMapGrid("mapEfct", "soul", soul_cells, 4, 4, 1, 32, 32);
    QueueMapImage("mapEfct", "fog", &fog_image);
    QueueMapImage("mapEfct", "redFog", &red_fog_image);
    static const char* const kWipes[5] = {nullptr, "downFade", "leftFade", "rightFade", "upFade"};
    // Index 0 of wipe_images is left unloaded; these four use the other loader with the path built
    // directly.
    for (int i = 1; i < 5; ++i) {
        char path[128];
        std::snprintf(path, sizeof(path), "%s\\mapEfct\\%s.png", kMapFolder, kWipes[i]);
        QueueLoadGraphAlt(path, &wipe_images[i]);
    }
    QueueMapImage("back", "cloud", &cloud_image);
}

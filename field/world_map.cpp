// The world map (scene 9): the town map the player stands on with the places he has been, a cursor he
// moves over the grid, switching between the town maps he has unlocked and, when the item bag opened it
// for travel, choosing a visited place to travel to. Run by the scene dispatcher; opened by the bag.
#include "field/world_map.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/action_input.h"
#include "app/asset_queue.h"
#include "app/image_draw.h"
#include "app/message_window.h"
#include "app/scenes.h"
#include "app/sound.h"
#include "app/window.h"
#include "data/player_state.h"
#include "field/map_files.h"
#include "field/pause_menu.h"
#include "field/player.h"
#include "kit/kit.h"
#include "menus/menu_frame.h"

// Runs the world map as a state machine. Init reads the unlocked towns and places the cursor, the
// load state waits for the images, a fade-in leads to the main state, and leaving fades out, frees
// the images and sets scene_id. MainState moves the cursor, switches town maps and, in travel
// mode, hands a chosen destination to the field as a used travel item. DrawWorldMap draws the town
// map, its markers, the player icon, the cursor, a caption and the name plate under the fade
// cover. Each entry holds a name, grid size, screen origin and default cell.
const TownMapGeometry kTownMapGeometry[kTownMapCount] = {
    {"Vellmoor", 28, 19, 28, 30, 273},
    {"地底", 17, 17, 208, 60, 178},
    {"魔界", 9, 9, 336, 200, 49},
    {"？？？", 9, 6, 336, 240, 31},
};

// Starts at kWorldMapInit and is set back there on leaving, so each opening runs Init again.
std::uint8_t worldmap_state = kWorldMapInit;
std::uint8_t worldmap_after_fade = 0;
std::uint8_t worldmap_fading_out = 0;
std::int32_t worldmap_fade = 255;
// The scene a cancel returns to; a trip always goes to SceneField.
std::uint8_t worldmap_return_scene = SceneField;
std::uint8_t worldmap_next_scene = SceneField;
// 1 when the map was opened for travel; only then does confirm choose a destination.
std::uint8_t worldmap_travel = 0;
std::uint8_t worldmap_unlocked[kTownMapCount] = {};
std::int32_t worldmap_unlocked_count = 0;
std::int32_t worldmap_town = 0;
float worldmap_cursor_x = 0.0f, worldmap_cursor_y = 0.0f;
std::int32_t worldmap_cell = 0;
std::int32_t worldmap_frames = 0;
WorldMapImages worldmap_images = {};

namespace {

enum WorldMapAction : int {
    kActDown = 0, kActLeft = 1, kActRight = 2, kActUp = 3, kActConfirm = 5, kActCancel = 6, kActFast = 7,
    kActPrevMap = 8, kActNextMap = 9,
};
constexpr int kCell = 32;
constexpr int kFadeStep = 24;
constexpr int kTownFieldMapLimit = 512;
constexpr unsigned kBlack = 0x000000, kWhite = 0xFFFFFF;
const char kTownFolder[] = "dat\\vh_dat3\\map\\town";

const TownMapGeometry& Geometry() { return kTownMapGeometry[ClampTownMap(worldmap_town)]; }

// The field map's cell on town map `town`, 0 when the field map lies elsewhere or has no cell.
int FieldMapCellOn(int town) {
    if (loaded_map_id >= kTownFieldMapLimit) return 0;
    const TownMapTables& t = GetTownMapTables();
    if (ClampTownMap(t.map_town[loaded_map_id]) != town) return 0;
    return ClampTownCell(town, t.map_cell[loaded_map_id]);
}

// An out-of-grid cell and cell 0 both use the town's default cell. The cursor goes to the centre
// of the cell: cell 30 on a 28-column grid is column 2, row 1, which gives (80, 48).
void PutCursorOnCell(int cell) {
    const TownMapGeometry& g = Geometry();
    cell = ClampTownCell(worldmap_town, cell);
    if (cell == 0) cell = g.default_cell;
    worldmap_cursor_x = static_cast<float>(cell % g.columns * kCell + kCell / 2);
    worldmap_cursor_y = static_cast<float>(cell / g.columns * kCell + kCell / 2);
    worldmap_cell = cell;
}

// Records the fade's direction and the state that follows it; Update steps the fade until
// StepMenuFade reports it done.
void StartFade(bool to_black, std::uint8_t after) {
    worldmap_fading_out = to_black ? 1 : 0;
    worldmap_after_fade = after;
    worldmap_state = kWorldMapFading;
}

void Leave(std::uint8_t scene) {
    worldmap_next_scene = scene;
    StartFade(true, kWorldMapLeave);
}

void QueueWorldMapImages() {
    char path[128];
    // Each plain image is <name>.png in the town folder.
    const auto queue = [&path](const char* name, int* slot) {
        std::snprintf(path, sizeof(path), "%s\\%s.png", kTownFolder, name);
        QueueLoadGraph(path, slot);
    };
    queue("back", &worldmap_images.back);
    for (int t = 0; t < kTownMapCount; ++t) {
        char name[16];
        std::snprintf(name, sizeof(name), "town%dBase", t);
        queue(name, &worldmap_images.base[t]);
    }
    std::snprintf(path, sizeof(path), "%s\\csr.png", kTownFolder);
    // The cursor and icon sheets are split into the frames that DrawWorldMap indexes.
    QueueLoadDivGraph(worldmap_images.csr, path, 2, 2, 1, 32, 32);
    std::snprintf(path, sizeof(path), "%s\\icon.png", kTownFolder);
    QueueLoadDivGraph(worldmap_images.icon, path, 4, 4, 1, 16, 16);
    queue("pIcon", &worldmap_images.player_icon);
    queue("name", &worldmap_images.name);
    queue("change", &worldmap_images.change);
}

void ReleaseWorldMapImages() {
    // The split sheets are freed through their first handle, and their other handles are cleared.
    FreeMenuImage(worldmap_images.back);
    for (int& h : worldmap_images.base) FreeMenuImage(h);
    FreeMenuImage(worldmap_images.csr[0]);
    worldmap_images.csr[1] = 0;
    FreeMenuImage(worldmap_images.icon[0]);
    for (int& h : worldmap_images.icon) h = 0;
    FreeMenuImage(worldmap_images.player_icon);
    FreeMenuImage(worldmap_images.name);
    FreeMenuImage(worldmap_images.change);
}

void Init() {
    worldmap_unlocked_count = 0;
    for (int t = 0; t < kTownMapCount; ++t) {
        // Town t is unlocked by bit t of world_map_flags.
        worldmap_unlocked[t] = (player_state.world_map_flags >> t) & 1u;
        worldmap_unlocked_count += worldmap_unlocked[t];
    }
    const TownMapTables& tables = GetTownMapTables();
    // Maps of 512 and above lie on no town map and open town 0.
    worldmap_town = loaded_map_id < kTownFieldMapLimit ? ClampTownMap(tables.map_town[loaded_map_id]) : 0;
    PutCursorOnCell(FieldMapCellOn(worldmap_town));
    // The scene starts fully covered, and the fade-in after loading uncovers it.
    worldmap_fade = 255;
    worldmap_frames = 0;
    worldmap_state = kWorldMapLoad;
}

// Steps in direction dir to the next unlocked town, trying at most four. From town 0 with towns 0
// and 2 unlocked, +1 passes 1 and stops at 2. With no other town unlocked, the four steps come
// back to the start.
void SwitchTownMap(int dir) {
    int town = worldmap_town;
    for (int n = 0; n < kTownMapCount; ++n) {
        town = (town + dir + kTownMapCount) % kTownMapCount;
        if (worldmap_unlocked[town]) break;
    }
    worldmap_town = town;
    PlaySe(2);
    PutCursorOnCell(FieldMapCellOn(town));
}

void MainState() {
    if (worldmap_unlocked_count >= 1) {
        if (GetActionInput(kActNextMap) == 1)
            SwitchTownMap(1);
        else if (GetActionInput(kActPrevMap) == 1)
            SwitchTownMap(-1);
    }
    const TownMapGeometry& g = Geometry();
    bool moved = false;
    if (!input_disabled) {
        // Up beats down and left beats right. The fast key doubles the speed from 4 to 8 pixels a
        // frame, and the cursor stays within the grid's pixels.
        const float speed = GetActionInput(kActFast) > 0 ? 8.0f : 4.0f;
        const float max_x = static_cast<float>(g.columns * kCell - 1);
        const float max_y = static_cast<float>(g.rows * kCell - 1);
        if (GetActionInput(kActUp) > 0) {
            worldmap_cursor_y = std::max(worldmap_cursor_y - speed, 0.0f);
            moved = true;
        } else if (GetActionInput(kActDown) > 0) {
            worldmap_cursor_y = std::min(worldmap_cursor_y + speed, max_y);
            moved = true;
        }
        if (GetActionInput(kActLeft) > 0) {
            worldmap_cursor_x = std::max(worldmap_cursor_x - speed, 0.0f);
            moved = true;
        } else if (GetActionInput(kActRight) > 0) {
            worldmap_cursor_x = std::min(worldmap_cursor_x + speed, max_x);
            moved = true;
        }
    }
    // The cell under the cursor, counted row by row.
    const int col = static_cast<int>(worldmap_cursor_x) / kCell;
    const int row = static_cast<int>(worldmap_cursor_y) / kCell;
    worldmap_cell = g.columns * row + col;
    const int marker = TownCellMarker(worldmap_town, worldmap_cell);
    // On a cell whose marker is not 0 or 1, a cursor that did not move snaps to the cell centre;
    // (70, 40) on a 32-pixel grid becomes (80, 48).
    if (!moved && marker != 0 && marker != 1) {
        worldmap_cursor_x = static_cast<float>(col * kCell + kCell / 2);
        worldmap_cursor_y = static_cast<float>(row * kCell + kCell / 2);
    }
    // A trip needs travel mode, a visited cell and a nonzero destination. The item fields make the
    // field's step logic use the travel item on its next idle frame.
    if (GetActionInput(kActConfirm) == 1 && worldmap_travel == 1 && IsTownCellVisited(worldmap_town, worldmap_cell)) {
        const int destination = GetTownMapTables().destination_map[ClampTownMap(worldmap_town)][worldmap_cell];
        if (destination != 0) {
            PlaySe(3);
            field_player.travel_map = static_cast<std::uint16_t>(destination);
            field_player.item_used = 1;
            field_player.used_item = kTravelItem;
            // As with the bag's other field items, the pause menu the bag was opened from closes as
            // the field comes back, which frees the player: the trip starts without another key.
            pause_close_requested = 1;
            Leave(SceneField);
            return;
        }
    }
    if (GetActionInput(kActCancel) == 1) {
        PlaySe(4);
        Leave(worldmap_return_scene);
    }
}

void Update() {
    switch (worldmap_state) {
        // Init falls through, so its frame also queues the images.
        case kWorldMapInit: Init(); [[fallthrough]];
        case kWorldMapLoad:
            QueueWorldMapImages();
            // Stays in the load state until MenuLoadsDone reports the images ready, then fades in.
            if (!MenuLoadsDone()) return;
            StartFade(false, kWorldMapMain);
            return;
        case kWorldMapFading:
            // Fading out steps the cover by +24 and fading in by -24.
            if (StepMenuFade(worldmap_fade, worldmap_fading_out ? kFadeStep : -kFadeStep))
                worldmap_state = worldmap_after_fade;
            return;
        case kWorldMapMain: MainState(); return;
        // Any other state, the leave state among them, frees the images, resets to Init and
        // switches to the chosen scene.
        default:
            ReleaseWorldMapImages();
            worldmap_state = kWorldMapInit;
            scene_id = worldmap_next_scene;
            return;
    }
}

}  // namespace

int ClampTownMap(int town) { return town >= 0 && town < kTownMapCount ? town : 0; }

// A cell outside the town's columns x rows grid becomes 0.
int ClampTownCell(int town, int cell) {
    const TownMapGeometry& g = kTownMapGeometry[ClampTownMap(town)];
    return cell >= 0 && cell < g.columns * g.rows ? cell : 0;
}

// A cell counts as visited when its destination map is below 512 and has its town bit set.
bool IsTownCellVisited(int town, int cell) {
    town = ClampTownMap(town);
    cell = ClampTownCell(town, cell);
    const int destination = GetTownMapTables().destination_map[town][cell];
    return destination < kTownFieldMapLimit && IsMapTownBitSet(destination);
}

int TownCellMarker(int town, int cell) {
    town = ClampTownMap(town);
    cell = ClampTownCell(town, cell);
    const TownMapTables& t = GetTownMapTables();
    return IsTownCellVisited(town, cell) ? t.marker_visited[town][cell] : t.marker_unvisited[town][cell];
}

void DrawWorldMap() {
    // Draws nothing while the state's value is below kWorldMapFading.
    if (worldmap_state < kWorldMapFading) return;
    const int town = ClampTownMap(worldmap_town);
    const TownMapGeometry& g = kTownMapGeometry[town];
    const TownMapTables& t = GetTownMapTables();
    KitSetBlendMode(17, 255);
    KitDrawImageStretched(0, 0, kGameWidth, kGameHeight, worldmap_images.back, 1);
    DrawGraphScaled(g.origin_x, worldmap_images.base[town], g.origin_y, 2.0f, 1);
    for (int cell = 0; cell < g.columns * g.rows; ++cell) {
        const int marker = TownCellMarker(town, cell);
        // Only markers 3 and 5 draw an icon, using icons 1 and 3.
        const int icon = marker == 3 ? 1 : marker == 5 ? 3 : -1;
        if (icon < 0) continue;
        DrawGraphScaled(g.origin_x + cell % g.columns * kCell, worldmap_images.icon[icon],
                        g.origin_y + cell / g.columns * kCell, 2.0f, 1);
    }
    const int here = FieldMapCellOn(town);
    // The player icon appears only on the town that the loaded map lies on, at its cell or the
    // default cell, raised 14 pixels.
    if (loaded_map_id < kTownFieldMapLimit && ClampTownMap(t.map_town[loaded_map_id]) == town) {
        const int cell = here != 0 ? here : g.default_cell;
        DrawGraphScaled(g.origin_x + cell % g.columns * kCell, worldmap_images.player_icon,
                        g.origin_y + cell / g.columns * kCell - 14, 2.0f, 1);
    }
    const int cx = g.origin_x + static_cast<int>(worldmap_cursor_x);
    const int cy = g.origin_y + static_cast<int>(worldmap_cursor_y);
    // The cursor changes frame every 16 frames: frames 0-15 show the first image and 16-31 the
    // second.
    KitDrawImageRotated(cx, cy, 2.0, 0.0, worldmap_images.csr[(worldmap_frames / 16) % 2], 1, 0);
    const int cell = ClampTownCell(town, worldmap_cell);
    const std::string& caption =
        IsTownCellVisited(town, cell) ? t.caption_visited[town][cell] : t.caption_unvisited[town][cell];
    // A caption that began with '0' is empty and is not drawn.
    if (!caption.empty()) KitDrawText(cx, cy, caption.c_str(), kBlack, menu_font, kWhite);
    const int w = KitTextWidth(g.name, static_cast<int>(std::strlen(g.name)), menu_font);
    // The name plate's position follows the width of the name measured at scale 1.
    DrawGraphScaled(2 * w - 298, worldmap_images.name, 24, 2.0f, 1);
    KitDrawTextScaled(20, 36, 2.0, 2.0, g.name, kBlack, menu_font, kWhite);
    // The switch hint shows only when more than one town is unlocked.
    if (worldmap_unlocked_count > 1) DrawGraphScaled(560, worldmap_images.change, 670, 2.0f, 1);
    DrawMenuCover(worldmap_fade);
}

// Update runs before the frame count rises; drawing follows, and only when MenuDrawAllowed.
void RunWorldMapScene() {
    Update();
    ++worldmap_frames;
    if (MenuDrawAllowed()) DrawWorldMap();
}

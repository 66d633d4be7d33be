// Object services: the queries and commands events and the field use on map objects, the character
// images of the network menu and the ending, the object and balloon drawing, and the live positions a
// save takes. Called by the events, the step logic, the camera scroll, the drawing and the save.
#include "field/object_services.h"

#include "data/player_state.h"
#include "data/save_file.h"
#include "field/camera_scroll.h"
#include "field/field_cells.h"
#include "field/field_scene.h"
#include "field/map_files.h"
#include "field/map_objects.h"
#include "field/player.h"
#include "kit/kit.h"

namespace {

constexpr int kBalloonCount = 13;
constexpr int kMoyaBalloon = 11;  // the only balloon that loops

MapObject& O(int id) { return field_objects[id]; }
bool ValidId(int id) { return id >= 0 && id < kMapObjectSlots; }
// Out-of-range ids answer with object 0, so queries never index outside the table.
int OrZero(int id) { return ValidId(id) ? id : 0; }

// The cell is truncated to whole numbers and tested against the half-open window x0 <= x < x1, y0
// <= y < y1.
bool InWindow(Vec2 cell) {
    const CellWindow w = GetVisibleCells(true);
    const int x = static_cast<int>(cell.x), y = static_cast<int>(cell.y);
    return x >= w.x0 && x < w.x1 && y >= w.y0 && y < w.y1;
}

// The image of a sheet cell; 0 (nothing drawn) for a graphic without a 12-cell sheet or a cell past it.
int SheetCell(int graphic, int cell) {
    if (graphic < 0 || graphic >= kObjectSheetCount || cell < 0 || cell >= kObjectSheetCells) return 0;
    return object_chips[graphic * kObjectSheetCells + cell];
}

// Both 0 and -1 mean no image; GetCharacterChip and GetDollChipCell return -1 for bad input.
bool Drawable(int image) { return image != 0 && image != -1; }

// One counter for every vehicle: it runs while the vehicle drawn last moved and rests at 0 while it stands.
int vehicle_frame = 0;
// (-1, -1) matches no foot pixel, so the first vehicle drawn counts as moving.
Vec2 vehicle_last_pixel{-1.0f, -1.0f};

// Saved positions handed to the save.
float live_x[kMapObjectSlots], live_y[kMapObjectSlots];
// Filled by FillLiveFieldPositions, and the save's pointers point into these arrays.
std::uint8_t live_level[kMapObjectSlots], live_facing[kMapObjectSlots];

}  // namespace

// Appends at queue_count, and DecideObjectAction consumes from queue_index. The command is dropped
// silently when the object stands outside the visible window or already holds 15 commands.
void QueueObjectAction(int id, int action, int direction, int parameter) {
    if (!ValidId(id)) return;
    MapObject& o = O(id);
    if (!InWindow(o.cell) || o.queue_count >= kObjectQueueCapacity) return;
    o.queue_action[o.queue_count] = static_cast<std::uint8_t>(action);
    o.queue_direction[o.queue_count] = static_cast<std::uint8_t>(direction);
    o.queue_parameter[o.queue_count] = static_cast<std::uint8_t>(parameter);
    ++o.queue_count;
}

int IsObjectBusy(int id) {
    if (!ValidId(id)) return 0;
    const MapObject& o = O(id);
    // An inactive object is never busy; an active one is busy mid-step or while queued commands
    // remain.
    return o.active && (o.step_frame != 0 || o.queue_index < o.queue_count) ? 1 : 0;
}

int IsObjectActive(int id) { return ValidId(id) ? O(id).active : 0; }

// Only the loaded map's live state changes. Switching on registers the object on its cell.
// Switching off clears the cell only if this object is its occupant, while warp objects 896 and up
// stay registered. With no_save 0, the switch is also stored for the map.
void SetObjectActive(int id, int map, int on, int no_save) {
    if (!ValidId(id)) return;
    if (map == loaded_map_id) {
        MapObject& o = O(id);
        o.active = on ? 1 : 0;
        if (on || id >= kFirstWarpObject)
            SetCellOccupant(o.level, id, o.cell.x, o.cell.y);
        else if (GetCellOccupant(o.level, o.cell.x, o.cell.y) == id)
            SetCellOccupant(o.level, 0, o.cell.x, o.cell.y);
    }
    if (!no_save) SetMapObjectActive(map, id, on != 0);
}

Vec2 GetObjectCell(int id) { return O(OrZero(id)).cell; }

void PlaceObject(int id, float x, float y, int level) {
    // Coordinates must lie strictly inside the map, so 0, the not-placed mark, is refused.
    if (!ValidId(id) || !(x > 0.0f && x < map_width && y > 0.0f && y < map_height)) return;
    MapObject& o = O(id);
    // Clears the old cell only when this object holds it, so another object registered there keeps
    // its place.
    if (GetCellOccupant(o.level, o.cell.x, o.cell.y) == id) SetCellOccupant(o.level, 0, o.cell.x, o.cell.y);
    o.cell = {x, y};
    // Any level other than 0 or 1 keeps the current one.
    if (level == 0 || level == 1) o.level = static_cast<std::uint8_t>(level);
    SetCellOccupant(o.level, id, x, y);
    // The standing pixel is the cell's centre; for example, cell x 3 gives pixel x 56.
    o.pixel = {16.0f * x + 8.0f, 16.0f * y + 8.0f};
}

int GetObjectFacing(int id) { return O(OrZero(id)).facing; }

Vec2 GetCellAhead(int id) {
    const MapObject& o = O(OrZero(id));
    // An out-of-range id gets object 0's cell itself, not the cell ahead of it.
    if (!ValidId(id)) return o.cell;
    const Vec2 d = DirectionVector(o.facing);
    return {o.cell.x + d.x, o.cell.y + d.y};
}

Vec2 GetCameraFocusPixel() { return O(OrZero(scroll_cur_object)).pixel; }

int GetObjectProgram(int id) { return ValidId(id) ? map_objects[id].program : 0; }

int GetObjectTouchFlag(int id) { return ValidId(id) ? map_objects[id].touch_trigger : 0; }

int DirectionToObject(int id, float x, float y) {
    const Vec2 c = O(OrZero(id)).cell;
    // Direction from the point (x, y) toward the object.
    return DirectionFromVector(c.x - x, c.y - y);
}

int GetCharacterChip(int id) {
    // 1000 and 1001 select sheets 0 and 1 of the player's field chips.
    if (id == 1000 || id == 1001) return GetPlayerChipCell(id - 1000, 0);
    if (id < 0 || id > 999) return -1;
    if (id == kVehicleGraphic) return vehicle_chips[0];
    // Ids 991-999 pass the range test but have no 12-cell sheet, so SheetCell gives 0.
    return SheetCell(id, 0);
}

int GetDollChipCell(int species, int cell) {
    // Species 25, cell 4 reads object_chips[425 * 12 + 4]. Species 590-599 pass the test here but
    // reach graphics with no sheet, so they give 0.
    const int graphic = 400 + species;
    if (cell < 0 || cell >= kObjectSheetCells || species < 0 || graphic > 999) return -1;
    return SheetCell(graphic, cell);
}

void DrawObjectBalloon(int id, float origin_x, float origin_y) {
    if (!ValidId(id)) return;
    const MapObject& o = O(id);
    // Drawn only during the emote action (5) while its step runs.
    if (o.action != 5 || o.step_frame == 0 || o.balloon < 1 || o.balloon > kBalloonCount) return;
    int c = o.step_frame / 6;
    // The frame is step_frame / 6. It holds at 3 for every balloon but the looping one, which
    // cycles 0-3. For example, step_frame 20 gives 3, and for the looping balloon step_frame 30
    // gives 5 % 4 = 1.
    c = o.balloon == kMoyaBalloon ? c % 4 : (c > 3 ? 3 : c);
    // The balloon sits 8 pixels right of and 8 above the sprite's top-left corner.
    const float x = o.pixel.x + origin_x - 16.0f + o.draw_offset.x + 8.0f;
    const float y = o.pixel.y + origin_y - 24.0f + o.draw_offset.y - 8.0f;
    // balloon_cells holds four frames per balloon.
    const int image = balloon_cells[(o.balloon - 1) * 4 + c];
    if (Drawable(image)) KitDrawImage(static_cast<int>(x), static_cast<int>(y), image, 1);
}

void DrawMapObject(int id, bool reflection, float origin_x, float origin_y) {
    if (!ValidId(id) || !IsFigureObject(id)) return;
    MapObject& o = O(id);
    // The companion's graphic is rewritten from the player's companion species on every draw, so a
    // changed companion shows at once.
    if (id == kCompanionObject) map_objects[id].graphic = static_cast<std::uint16_t>(400 + player_state.companion_species);
    const int graphic = map_objects[id].graphic;
    // Top-left of the sprite: 16 left of and 24 above the foot centre.
    const float x = o.pixel.x + origin_x - 16.0f, y = o.pixel.y + origin_y - 24.0f;
    if (reflection) {
        // Hidden objects, level 1 objects and the vehicle cast no reflection.
        if (o.hidden || o.level == 1 || graphic == kVehicleGraphic) return;
        const int image = SheetCell(graphic, o.anim_cell);
        if (!Drawable(image)) return;
        // Positions are scaled by 4 into the reflection image. Giving the bottom edge above the
        // top (ry - 128) draws the sprite upside down. The hop offset is subtracted, so the
        // reflection moves opposite to the sprite.
        const float rx = 4.0f * x, ry = 4.0f * (y + 60.0f - o.draw_offset.y);
        KitDrawImageStretchedF(rx, ry, rx + 128.0f, ry - 128.0f, image, 1);
        return;
    }
    if (!o.hidden) {
        if (graphic == kVehicleGraphic) {
            // The counter rests at 0 while the vehicle's pixel equals the last drawn one and
            // otherwise runs 0-15; divided by 4, it picks one of the four vehicle images.
            vehicle_frame = VecEqual(o.pixel, vehicle_last_pixel) ? 0 : (vehicle_frame + 1) % 16;
            vehicle_last_pixel = o.pixel;
            const int image = vehicle_chips[vehicle_frame / 4];
            if (Drawable(image))
                KitDrawImage(static_cast<int>(o.pixel.x + origin_x - 48.0f), static_cast<int>(o.pixel.y + origin_y - 32.0f),
                             image, 1);
        } else {
            const int image = SheetCell(graphic, o.anim_cell);
            if (Drawable(image))
                KitDrawImage(static_cast<int>(x + o.draw_offset.x), static_cast<int>(y + o.draw_offset.y), image, 1);
        }
    }
    // The balloon is drawn even for a hidden object.
    DrawObjectBalloon(id, origin_x, origin_y);
}

// Copies every slot's cell, level and facing into this file's static arrays and hands out pointers
// to them; the level travels as object_state.
void FillLiveFieldPositions(LiveFieldPositions* live) {
    if (!live) return;
    live->player_x = field_player.cell.x;
    live->player_y = field_player.cell.y;
    live->player_layer = field_player.level;
    live->player_dir = field_player.facing;
    live->map_id = loaded_map_id;
    for (int id = 0; id < kMapObjectSlots; ++id) {
        live_x[id] = O(id).cell.x;
        live_y[id] = O(id).cell.y;
        live_level[id] = O(id).level;
        live_facing[id] = O(id).facing;
    }
    live->object_x = live_x;
    live->object_y = live_y;
    live->object_state = live_level;
    live->object_dir = live_facing;
}

// Map objects: the .obs reader, the set-up of every object when a map is set up, the per-frame update of
// the objects found on the cells in view, and the 23 actions that animate and move them one cell at a
// time. Called by the map set-up and the field update; the decisions choose the action first.
#include "field/map_objects.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/asset_queue.h"
#include "app/sound.h"
#include "data/data_files.h"
#include "data/player_state.h"
#include "data/save_file.h"
#include "field/field_cells.h"
#include "field/field_draw.h"
#include "field/field_scene.h"
#include "field/field_services.h"
#include "field/map_files.h"
#include "field/object_decisions.h"

// The records read from the map's .obs file by id; LoadMapObjects zeroes every record when the
// read fails, so a map without a readable file sets up with zero move types and wander values.
MapObjectRecord map_objects[kMapObjectSlots];
// Each object's starting cell; LoadMapObjects resets ids 1 and up to (0, 0), which IsUnplaced
// reads as no place, before IndexEventCells writes the cells found on layers 10 and 11.
Vec2 home_cell[kMapObjectSlots];
std::uint8_t home_level[kMapObjectSlots];
MapObject field_objects[kMapObjectSlots];
// The id that UpdateMapObject and the decisions work on; UpdateMapObjects sets it before calling
// DecideObjectAction and then UpdateMapObject.
int current_object = 0;
// Sheet g's cells start at g * kObjectSheetCells, filled by QueueObjectImages only for the sheets
// flagged in obj_image_flags.
int object_chips[kObjectSheetCount * kObjectSheetCells];
int vehicle_chips[4];

namespace {

constexpr const char* kObjectFolder = "dat\\vh_dat3\\map\\obj";

// No bounds check: every caller checks the id first.
MapObject& O(int id) { return field_objects[id]; }

// The facing a record gives an object at set-up: 2 left, 3 right, 4 up, anything else down.
std::uint8_t FirstFacing(std::uint8_t move_type) {
    return move_type == kDirLeft || move_type == kDirRight || move_type == kDirUp ? move_type
                                                                            : std::uint8_t{kDirDown};
}

// (0, 0) doubles as "no place": unfilled home cells, saves without a position and objects that
// left the map all stand there.
bool IsUnplaced(Vec2 cell) { return cell.x == 0.0f && cell.y == 0.0f; }

bool OutsideMap(Vec2 cell) {
    const int x = static_cast<int>(cell.x), y = static_cast<int>(cell.y);
    // The sign is tested on the floats before truncation, so a cell of -0.5, which truncates to 0,
    // still counts as outside.
    return cell.x < 0.0f || cell.y < 0.0f || x >= map_bounds.r || y >= map_bounds.b;
}

void LeaveCell(int id) {
    // Clears the cell only while it still names this id, so an object that has since taken the
    // cell keeps it.
    if (GetCellOccupant(O(id).level, O(id).cell.x, O(id).cell.y) == id)
        SetCellOccupant(O(id).level, 0, O(id).cell.x, O(id).cell.y);
}

// ---- Frames of the actions ----

std::uint8_t StandCell(const MapObject& o) { return static_cast<std::uint8_t>(3 * (o.facing - 1)); }
// Three cells per facing: the stand cell, then one of two step cells by foot; facing 2 with foot 1
// gives 3 * 1 + 1 + 1 = 5.
std::uint8_t StepCell(const MapObject& o) { return static_cast<std::uint8_t>(3 * (o.facing - 1) + o.foot + 1); }

// Counts a cycle of `length` frames; the foot changes each time the animation counter comes round.
void AdvanceAnimation(MapObject& o, int length) {
    o.action_frame = static_cast<std::uint8_t>((o.action_frame + 1) % length);
    if (o.action_frame == 0) o.foot ^= 1;
}

// The walking frame: stepping while bit 3 of the animation counter is clear.
void WalkingFrame(MapObject& o) { o.anim_cell = (o.action_frame & 8) == 0 ? StepCell(o) : StandCell(o); }

// true on the call that wraps the step counter to 0, which ends the action; with length 16 that is
// the 16th call.
bool Advance(MapObject& o, int length) {
    o.step_frame = static_cast<std::uint8_t>((o.step_frame + 1) % length);
    return o.step_frame == 0;
}

// An upward arc of up to 8 pixels: with 11.25 degrees and n 0-15 it peaks at n = 8 (90 degrees);
// Bump's 22.5 degrees with n 1-8 ends at 180 degrees, back on the ground.
float Hop(int n, double degrees) { return static_cast<float>(-8.0 * std::sin(kPi * degrees * n / 180.0)); }

// The pixel trails the cell, which MoveCell moves at once: 16 frames at 1 pixel or 8 frames at 2
// pixels both cover one 16-pixel cell.
void MovePixel(MapObject& o, int direction, float speed) {
    const Vec2 d = DirectionVector(static_cast<std::uint8_t>(direction));
    o.pixel.x += d.x * speed;
    o.pixel.y += d.y * speed;
}

void MoveCell(MapObject& o, int direction) {
    const Vec2 d = DirectionVector(static_cast<std::uint8_t>(direction));
    o.cell.x += d.x;
    o.cell.y += d.y;
}

void Print(const MapObject& o) { LeaveFootprint(o.level, 0, o.facing, o.foot, o.cell.x, o.cell.y); }

// 5 - facing pairs 1 with 4 and 2 with 3; anything outside 1-4 gives 0.
int Opposite(int facing) { return facing >= 1 && facing <= 4 ? 5 - facing : 0; }

// Zeroes both counters so that the next action starts on its first frame.
void Idle(MapObject& o) {
    o.draw_offset = {0.0f, 0.0f};
    o.anim_cell = StandCell(o);
    o.action_frame = 0;
    o.step_frame = 0;
}

void Turn(MapObject& o) {
    o.anim_cell = StepCell(o);
    AdvanceAnimation(o, 8);
    Advance(o, 8);
}

void Wait(MapObject& o, int length) {
    o.anim_cell = StandCell(o);
    Advance(o, length);
}

// The sound plays on the first frame only: balloon 1 plays SE 10 and balloon 12 plays SE 21; the
// emote lasts 48 frames.
void Emote(MapObject& o) {
    // Balloons are 1-13; 13 is the handler's silent "!". Event scripts may queue anything else: shown
    // and heard as nothing.
    if (o.step_frame == 0 && o.balloon >= 1 && o.balloon <= 12) PlaySe(o.balloon + 9);
    o.anim_cell = StandCell(o);
    Advance(o, 48);
}

void StepInPlace(MapObject& o) {
    // Bit 2 switches every 4 frames, so the step and stand cells alternate twice as fast as in a
    // walk.
    o.anim_cell = (o.action_frame & 4) == 0 ? StepCell(o) : StandCell(o);
    AdvanceAnimation(o, 8);
    Advance(o, 16);
}

void HopInPlace(MapObject& o) {
    if (o.step_frame == 0) PlaySe(28);
    o.anim_cell = StandCell(o);
    o.draw_offset.y = Hop(o.action_frame % 16, 11.25);
    o.action_frame = static_cast<std::uint8_t>((o.action_frame + 1) % 16);
    // On the last of the 16 frames the offset drops back to 0 and dust rises on the cell.
    if (Advance(o, 16)) {
        o.draw_offset.y = 0.0f;
        StartDust(o.level, o.cell.x, o.cell.y);
    }
}

void Spin(MapObject& o, bool back) {
    // Turns on frames 0, 4, 8 and 12: four quarter turns in 16 frames, ending on the facing it
    // started with.
    if (o.step_frame % 4 == 0) o.facing = NextSpinFacing(o.facing, back);
    o.anim_cell = StandCell(o);
    Advance(o, 16);
}

void Vanish(MapObject& o) {
    // The cell moves past the stand cell by step_frame / 6: +0, +1, then +2 over 18 frames, after
    // which the object is switched off.
    o.anim_cell = static_cast<std::uint8_t>(StandCell(o) + o.step_frame / 6);
    if (Advance(o, 18)) o.active = 0;
}

// Walk (13), double-speed walk (14), slide (15) and walk backwards (16).
void Walk(MapObject& o, int code) {
    const bool fast = code == 14 || code == 15;
    const int direction = code == 16 ? Opposite(o.facing) : o.facing;
    if (o.step_frame == 0) {
        // The walk and the walk backwards leave a print every step; the double-speed walk leaves
        // one only when action_frame is 0, every other step because its 16-frame animation
        // outlasts its 8-frame step; the slide leaves none.
        if (code == 13 || code == 16 || (code == 14 && o.action_frame == 0)) Print(o);
        MoveCell(o, direction);
    }
    MovePixel(o, direction, fast ? 2.0f : 1.0f);
    if (code == 15)
        o.anim_cell = StepCell(o);
    else
        WalkingFrame(o);
    AdvanceAnimation(o, 16);
    Advance(o, fast ? 8 : 16);
}

void Bump(MapObject& o) {
    const int n = o.step_frame;
    if (n < 4) {
        // Frames 0-3 push 2 pixels forward each, half a cell; frames 4-11 come back 1 pixel each,
        // so the pixel ends where it began and the cell never changes.
        if (n == 0 && o.action_frame == 0) Print(o);
        MovePixel(o, o.facing, 2.0f);
        WalkingFrame(o);
        AdvanceAnimation(o, 16);
    } else {
        if (n == 4) PlaySe(27);
        MovePixel(o, Opposite(o.facing), 1.0f);
        o.draw_offset.y = Hop(n - 3, 22.5);
        o.anim_cell = StandCell(o);
    }
    // After 12 frames the hop is over: the offset is zeroed and dust rises.
    if (Advance(o, 12)) {
        o.draw_offset.y = 0.0f;
        StartDust(o.level, o.cell.x, o.cell.y);
    }
}

void SlowStep(MapObject& o) {
    o.anim_cell = (o.action_frame & 16) == 0 ? StepCell(o) : StandCell(o);
    AdvanceAnimation(o, 32);
    Advance(o, 64);
}


using ObjectAction = void (*)(MapObject&);
// The action table, by code.
constexpr ObjectAction kObjectActions[kObjectActionCount] = {
    Idle,                                          // 0
    Idle,                                          // 1
    Turn,                                          // 2
    [](MapObject& o) { Wait(o, 32); },             // 3
    [](MapObject& o) { Wait(o, 8); },              // 4 after a spin's turn
    Emote,                                         // 5
    StepInPlace,                                   // 6
    HopInPlace,                                    // 7
    [](MapObject& o) { Spin(o, false); },     // 8
    [](MapObject& o) { Spin(o, true); },  // 9
    [](MapObject& o) { o.hidden ^= 1; },           // 10
    Idle,                                          // 11
    Vanish,                                        // 12
    [](MapObject& o) { Walk(o, 13); },             // 13
    [](MapObject& o) { Walk(o, 14); },             // 14
    [](MapObject& o) { Walk(o, 15); },             // 15
    [](MapObject& o) { Walk(o, 16); },             // 16
    Idle,                                          // 17
    Idle,                                          // 18
    Idle,                                          // 19
    Bump,                                          // 20
    Idle,                                          // 21
    SlowStep,                                      // 22
};

}  // namespace

std::uint8_t NextSpinFacing(std::uint8_t facing, bool back) {
    // The facing after a quarter turn, by the facing before it (a facing past 4 starts down).
    static constexpr std::uint8_t kSpin[5] = {1, 3, 1, 4, 2};      // down -> right -> up -> left -> down
    static constexpr std::uint8_t kSpinBack[5] = {1, 2, 4, 1, 3};  // down -> left -> up -> right -> down
    // Any facing outside 1-4 reads row 0, which turns to down in both directions.
    const int from = facing >= 1 && facing <= 4 ? facing : 0;
    return back ? kSpinBack[from] : kSpin[from];
}

// Only these ids run actions and mark standing and body cells; the others only occupy cells.
bool IsFigureObject(int id) { return (id >= 0 && id <= kLastHandlerObject) || id == kCompanionObject; }

void RunObjectAction(int id) {
    if (id < 0 || id >= kMapObjectSlots) return;
    MapObject& o = O(id);
    // An action code past the table runs entry 0, Idle.
    kObjectActions[o.action < kObjectActionCount ? o.action : 0](o);
}

void LoadMapObjects(int map) {
    char path[128];
    std::snprintf(path, sizeof(path), "dat\\vh_dat3\\map\\data\\%03d\\%03d.obs", map, map);
    UseGameArchives();
    if (ReadBinaryFile(kObsFileBytes, path, map_objects) != 0) std::memset(map_objects, 0, sizeof(map_objects));
    for (int id = 1; id < kMapObjectSlots; ++id) {
        home_cell[id] = {0.0f, 0.0f};
        home_level[id] = 0;
    }
}

void SetupMapObjects() {
    // Positions come from the save only when a loaded save names the map just loaded and no map
    // change is under way.
    const bool continuing = save_loaded && loaded_map_id == player_state.map_id && !map_changing;
    for (int id = 1; id < kMapObjectSlots; ++id) {
        MapObject& o = O(id);
        const MapObjectRecord& r = map_objects[id];
        o.queue_count = o.queue_index = 0;
        o.active = IsMapObjectActive(loaded_map_id, id) ? 1 : 0;
        if (IsFigureObject(id)) {
            o.move_type = r.move_type;
            o.hidden = 0;
        } else {
            o.move_type = 0;
        }
        o.wander = r.wander;
        Vec2 saved{0.0f, 0.0f};
        if (continuing) GetSavedObjectPos(id, &saved.x, &saved.y);
        // A saved (0, 0) counts as no position and falls back to the home cell.
        if (continuing && !IsUnplaced(saved)) {
            o.cell = saved;
            o.level = player_state.object_state[id];
            o.facing = player_state.object_dir[id];
        } else {
            o.cell = home_cell[id];
            o.level = home_level[id];
            o.facing = FirstFacing(r.move_type);
        }
        if (IsUnplaced(o.cell)) o.active = 0;
        o.action = o.foot = o.action_frame = o.step_frame = o.cancel = 0;
        // A handler's watch, a hop or an emote never carries over from another map.
        o.sight_state = 0;
        o.draw_offset = {0.0f, 0.0f};
        o.anim_cell = StandCell(o);
        // The pixel is the cell's centre: cell (3, 2) gives (56, 40).
        o.pixel = {16.0f * o.cell.x + 8.0f, 16.0f * o.cell.y + 8.0f};
        // Objects from kFirstWarpObject on hold their cell even while inactive; the rest hold a
        // cell only while active.
        if (id >= kFirstWarpObject) {
            SetCellOccupant(o.level, id, o.cell.x, o.cell.y);
        } else if (o.active) {
            SetCellOccupant(o.level, id, o.cell.x, o.cell.y);
            if (IsFigureObject(id)) {
                MarkStanding(o.level, true, o.cell.x, o.cell.y);
                MarkBody(o.level, true, o.cell.x, o.cell.y);
            }
        }
    }
    // Object 0 never runs as a map object.
    O(0).active = 0;
}

void UpdateMapObject() {
    const int id = current_object;
    if (id < 0 || id >= kMapObjectSlots) return;
    MapObject& o = O(id);
    // The old cell is freed before the action can move the object, and the new one is taken after
    // it.
    LeaveCell(id);
    if (IsFigureObject(id)) RunObjectAction(id);
    if (IsUnplaced(o.cell) || OutsideMap(o.cell)) {
        o.cell = {0.0f, 0.0f};
        o.active = 0;
    }
    if (!o.active && id < kFirstWarpObject) return;
    const int code = GetPassCode(o.level, o.cell.x, o.cell.y);
    // Pass code 13 raises the object to level 1 and 14 lowers it to 0, before it takes its cell,
    // so it occupies the new level.
    if (code == 13) o.level = 1;
    if (code == 14) o.level = 0;
    SetCellOccupant(o.level, id, o.cell.x, o.cell.y);
    if (IsFigureObject(id)) {
        MarkStanding(o.level, false, o.cell.x, o.cell.y);
        // The body is marked at the pixel's cell, where the figure is drawn while its cell has
        // already moved ahead: pixel x 56 gives (56 - 8) / 16 = 3.
        MarkBody(o.level, false, std::trunc((o.pixel.x - 8.0f) / 16.0f), std::trunc((o.pixel.y - 8.0f) / 16.0f));
    }
}

void UpdateMapObjects() {
    // Cleared every call: an object that moves onto a cell scanned later in the same pass is not
    // updated twice.
    static std::uint8_t handled[kMapObjectSlots];
    std::memset(handled, 0, sizeof(handled));
    // Only objects occupying a cell inside the visible window are decided, moved or drawn this
    // frame.
    const CellWindow w = GetVisibleCells(true);
    for (int level = 0; level < 2; ++level)
        for (int x = w.x0; x < w.x1; ++x)
            for (int y = w.y0; y < w.y1; ++y) {
                const int id = GetCellOccupant(level, static_cast<float>(x), static_cast<float>(y));
                if (id <= 0 || id >= kMapObjectSlots || handled[id]) continue;
                if (id < kFirstWarpObject && !O(id).active) continue;
                current_object = id;
                DecideObjectAction();
                UpdateMapObject();
                // An object that just left the map stands on (0, 0), which is no place to draw it.
                const int cx = static_cast<int>(O(id).cell.x), cy = static_cast<int>(O(id).cell.y);
                if (!IsUnplaced(O(id).cell) && cx >= w.x0 && cx < w.x1 && cy >= w.y0 && cy < w.y1) {
                    // Drawing is bucketed by the half row of the pixel's y; an object that finds
                    // its bucket full is not drawn this frame.
                    const int h = HalfRowOf(O(id).pixel.y);
                    if (h >= 0 && h < kHalfRows && object_draw_count[h] < kDrawListCapacity)
                        object_draw_list[h][object_draw_count[h]++] = static_cast<std::uint16_t>(id);
                }
                handled[id] = 1;
            }
}

void QueueObjectImages() {
    char path[128];
    std::snprintf(path, sizeof(path), "%s\\%03d.png", kObjectFolder, kVehicleGraphic);
    // Queuing stops at the first call that returns nonzero, leaving the remaining sheets out of
    // this call.
    if (QueueLoadDivGraph(vehicle_chips, path, 4, 2, 2, 96, 64)) return;
    for (int g = 0; g < kObjectSheetCount; ++g) {
        // Only the sheets flagged in the file LoadObjGLoadFlag reads are queued.
        if (!obj_image_flags[g]) continue;
        std::snprintf(path, sizeof(path), "%s\\%03d.png", kObjectFolder, g);
        if (QueueLoadDivGraph(&object_chips[g * kObjectSheetCells], path, kObjectSheetCells, 3, 4, 32, 32)) return;
    }
}

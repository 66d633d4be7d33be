// Map objects: the records of the map's .obs file, every object's state on the loaded map, the set-up
// on entering a map, the per-frame update of the objects in view and their 23 actions. Read and changed
// by the cells, the player, the object services and decisions, the drawing and the events.
#pragma once

#include <cstdint>

#include "app/geometry.h"

constexpr int kMapObjectSlots = 1024;
constexpr int kObsFileBytes = 20480;
constexpr int kPlayerStartObject = 895;  // the map's default start point
constexpr int kReturnPointObject = 894;
constexpr int kCompanionObject = 893;
constexpr int kFirstHandlerObject = 512;
constexpr int kLastHandlerObject = 767;
constexpr int kFirstWarpObject = 896;  // 896-1023: always updated, blocking while inactive
constexpr int kObjectQueueCapacity = 15;
constexpr int kObjectActionCount = 23;
constexpr int kObjectSheetCount = 990;  // graphics 0-989 are 12-cell sheets
constexpr int kVehicleGraphic = 990;
constexpr int kObjectSheetCells = 12;

#pragma pack(push, 1)
struct MapObjectRecord {
    std::uint16_t graphic;      // 0-989 an object sheet, 990 the vehicle
    std::uint8_t move_type;     // 0-16; also the first facing
    std::uint8_t wander;        // chance 1 in wander + 1 a frame
    std::uint16_t program;      // handler file or event script
    std::uint16_t alias;        // the object an event of this one runs as
    std::uint8_t solid;         // objects 1-767: blocks the player
    std::uint8_t unused9;
    std::uint8_t sight_range;
    std::uint8_t touch_trigger;
    std::uint8_t unused12[8];
};
#pragma pack(pop)
static_assert(sizeof(MapObjectRecord) == 20);
static_assert(sizeof(MapObjectRecord) * kMapObjectSlots == kObsFileBytes);

// One object on the loaded map. Positions are cells and map pixels (floats).
struct MapObject {
    Vec2 cell;         // current cell; (0, 0) = not placed
    Vec2 pixel;        // foot centre of the sprite (cell x 16 + 8 when standing)
    Vec2 draw_offset;  // extra offset while hopping
    std::uint8_t level;
    std::uint8_t facing;  // 1 down, 2 left, 3 right, 4 up
    std::uint8_t move_type;
    std::uint8_t wander;
    std::uint8_t active;  // present on the map this visit
    std::uint8_t hidden;
    std::uint8_t action;        // 0-22; a queued code past the table runs as idle
    std::uint8_t action_frame;  // animation counter, each action counts it in its own cycle
    std::uint8_t step_frame;    // frames into the action; over when back at 0
    std::uint8_t foot;
    std::uint8_t anim_cell;  // sheet cell 3 (facing - 1) + 0 standing, + 1 or + 2 stepping
    std::uint8_t balloon;    // 1-13 while emoting
    std::uint8_t queue_action[kObjectQueueCapacity];
    std::uint8_t queue_direction[kObjectQueueCapacity];
    std::uint8_t queue_parameter[kObjectQueueCapacity];
    std::uint8_t queue_count, queue_index;
    std::uint8_t sight_state;  // handlers: 0 watching, 1 saw the player, 2 walking up to him
    std::uint8_t cancel;       // the next decision clears the action
};

extern MapObjectRecord map_objects[kMapObjectSlots];
extern Vec2 home_cell[kMapObjectSlots];  // (0, 0) = not on this map
extern std::uint8_t home_level[kMapObjectSlots];
extern MapObject field_objects[kMapObjectSlots];
extern int current_object;  // the object being decided and updated
// Images of the object sheets (graphic g, cell c at 12 g + c; 0 = no image) and of the vehicle.
extern int object_chips[kObjectSheetCount * kObjectSheetCells];
extern int vehicle_chips[4];

// Which objects are drawn and run actions: 0-767 and the companion.
bool IsFigureObject(int id);
// A quarter turn of a spin: down, right, up, left, or with `back` down, left, up, right.
std::uint8_t NextSpinFacing(std::uint8_t facing, bool back);

// Reads the map's .obs (exactly 20480 bytes, else a log line and every record 0), then clears the home
// cells of objects 1-1023.
void LoadMapObjects(int map);
// Per-object set-up when a map is set up: saved or home placement, activity, registration on the cells.
void SetupMapObjects();
// The objects registered on the cells in view decide and act; fills the draw lists.
void UpdateMapObjects();
// The second half of current_object's update, after its decision.
void UpdateMapObject();
// Runs one frame of the object's action (codes past the table run as idle).
void RunObjectAction(int id);
// Queues the object sheets flagged in ObjGLoadFlag.bin and the vehicle sheet (boot).
void QueueObjectImages();

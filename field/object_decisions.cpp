// Map object decisions: the direction to the player, a doll handler's look along its facing, the
// random move by movement type and wander rarity, the handler's approach with the player's turn and the
// camera pan, the handler battle start, queued commands and the chosen move. Called by UpdateMapObjects.
#include "field/object_decisions.h"

#include <cmath>

#include "app/sound.h"
#include "data/player_state.h"
#include "field/camera_scroll.h"
#include "field/doll_operator.h"
#include "field/field_cells.h"
#include "field/field_services.h"
#include "field/map_objects.h"
#include "field/object_services.h"
#include "field/player.h"
#include "field/player_step.h"

namespace {

// Balloon index handed as the parameter of the emote command a handler queues on seeing the
// player; TakeQueuedCommand copies it into the object's balloon.
constexpr int kExclamationBalloon = 13;

MapObject& O(int id) { return field_objects[id]; }

bool IsHandler(int id) { return id >= kFirstHandlerObject && id <= kLastHandlerObject; }

// Reverses a facing, swapping 1 with 4 and 2 with 3; anything outside 1-4, such as no direction to
// the player, gives 0, which TakeOwnMove runs as idle.
int Opposite(int direction) { return direction >= 1 && direction <= 4 ? 5 - direction : 0; }

// What the object's own move asks for this frame.
struct Choice {
    // A direction of 0 leaves the object idle; TakeOwnMove checks emote first, then turn and spin,
    // and treats the rest as a walk.
    int direction = 0;
    bool turn = false, spin = false, emote = false, walk = false, fast = false;
};

// Distance at which a handler saw the player, kept until its approach is queued.
int seen_distance[kMapObjectSlots];

// Scans the cells straight ahead one by one up to the capped range. The player counts as seen only
// on a cell with the same pass code as the handler's own, and the scan ends at the first cell the
// handler could not enter. Seeing him locks the player and records the distance for QueueApproach.
void LookForPlayer(int id) {
    MapObject& o = O(id);
    const MapObjectRecord& r = map_objects[id];
    if (!IsHandler(id) || r.sight_range == 0 || r.program == 0 || IsOperatorDefeated(r.program)) return;
    // For example, a record range of 9 is cut to 6.
    const int range = r.sight_range < kHandlerSightLimit ? r.sight_range : kHandlerSightLimit;
    const Vec2 d = DirectionVector(o.facing);
    const int own_code = GetPassCode(o.level, o.cell.x, o.cell.y);
    Vec2 from = o.cell;
    for (int step = 1; step <= range; ++step) {
        const Vec2 at{o.cell.x + d.x * step, o.cell.y + d.y * step};
        if (GetPlayerMark(o.level, at.x, at.y) && GetPassCode(o.level, at.x, at.y) == own_code) {
            o.sight_state = 1;
            player_locked = 1;
            seen_distance[id] = step;
            return;
        }
        // The entry test comes after the player test, so the player's own cell never has to be
        // enterable; `from` keeps the previous cell as the step's origin.
        if (!CanObjectEnter(o.level, false, at.x, at.y, from.x, from.y, home_cell[id].x, home_cell[id].y)) return;
        from = at;
    }
}

Choice ChooseOwnMove(const MapObject& o, int to_player) {
    Choice c;
    // n is at least 6: wander 0 gives 255 / 10 = 25, while wander 200 gives 55 / 10 = 5, which is
    // raised to 6.
    const int n = (255 - o.wander) / 10 < 6 ? 6 : (255 - o.wander) / 10;
    int p = field_random(n) + 1;
    // Draws above 4 keep the current facing, so the larger n is, the more often a random move
    // repeats the facing.
    if (p > 4) p = o.facing;
    const int type = o.move_type;
    switch (type) {
        case 1:
        case 2:
        case 3:
        case 4:
            // Types 1-4 fix the facing to the type itself; when the object already faces that way,
            // direction stays 0 and it idles.
            if (o.facing != type) c.direction = type, c.turn = true;
            break;
        case 5: c.direction = p, c.turn = true; break;
        case 6:
        case 7: c.direction = p, c.walk = true, c.fast = type == 7; break;
        case 8: c.direction = to_player, c.turn = true; break;
        case 9:
        case 10: c.direction = to_player, c.walk = true, c.fast = type == 10; break;
        case 11: c.direction = Opposite(to_player), c.turn = true; break;
        case 12:
        case 13: c.direction = Opposite(to_player), c.walk = true, c.fast = type == 13; break;
        case 14:
        // Type 14 spins one way and type 15 the other, a quarter turn per decision.
        case 15: c.direction = NextSpinFacing(o.facing, type == 15), c.spin = true; break;
        case 16: c.emote = true; break;
        default: break;
    }
    return c;
}

// True when the player has no frames left in his action and no queued action waits.
bool PlayerIdle() { return field_player.action_frames == 0 && field_player.queue_next >= field_player.queue_count; }

// Queues the walk-up: the exclamation emote, then distance - 1 walks so the handler stops next to
// the player. For example, seen at 4 cells, it queues one emote and three steps. The player gets
// action 3 and, if needed, a turn toward the handler.
void QueueApproach(int id) {
    MapObject& o = O(id);
    const int distance = seen_distance[id];
    QueueObjectAction(id, 5, 0, kExclamationBalloon);
    for (int i = 1; i < distance; ++i) QueueObjectAction(id, 13, 0, 0);
    // Vector from the player to the handler, so this is the direction the player must face.
    const int toward_handler = DirectionFromVector(o.cell.x - field_player.cell.x, o.cell.y - field_player.cell.y);
    QueuePlayerAction(3, 0, 0);
    if (field_player.facing != toward_handler) QueuePlayerAction(2, toward_handler, 0);
    // The view shows 3 cells above the player and 5 below before it must pan (6 to the sides).
    int d = distance - 6;
    // Example: a handler 5 cells above gives d = 2 camera steps, and one 5 cells to the side gives
    // none.
    if (o.cell.y < field_player.cell.y) d = distance - 3;
    if (o.cell.y > field_player.cell.y) d = distance - 5;
    if (d > 0) {
        // Each push re-checks the scroll queue's capacity, so entries past it are dropped.
        for (int i = 0; i < d; ++i)
            if (scroll_count < kCameraScrollCapacity)
                QueueCameraScroll(static_cast<std::uint8_t>(toward_handler), static_cast<std::uint8_t>(d), 0, 0);
        // Integer division: d = 2 gives 31 - 8 * 2 = 15, and d = 3 gives 31 - 5 * 3 = 16.
        const int pause = 31 - (16 / d) * d;
        if (pause > 0 && scroll_count < kCameraScrollCapacity) QueueCameraScroll(5, static_cast<std::uint8_t>(pause), 0, 0);
        if (scroll_count < kCameraScrollCapacity) QueueCameraScroll(6, 1, 0, 0);
    }
    LoadDollOperator(map_objects[id].program);
    RequestBgm(doll_operator.sight_bgm, 1, 1);
    // State 2 keeps the approach from being queued again and lets DecideObjectAction start the
    // battle once the walk ends.
    o.sight_state = 2;
}

// Takes the command at queue_index, and a direction of 0 keeps the facing. Code 21 only turns
// toward the player and then runs as idle. If the cell ahead lies outside the visible window, the
// whole queue is dropped and the object idles.
void TakeQueuedCommand(int id, MapObject& o) {
    const int i = o.queue_index;
    o.action = o.queue_action[i];
    if (o.queue_direction[i] != 0) o.facing = o.queue_direction[i];
    if (o.action == 21) {
        const int facing = FacingToPlayer(o.cell.x, o.cell.y);
        if (facing != 0) o.facing = static_cast<std::uint8_t>(facing);
        o.action = 0;
    }
    o.balloon = o.queue_parameter[i];
    const Vec2 ahead = GetCellAhead(id);
    const CellWindow w = GetVisibleCells(true);
    const int ax = static_cast<int>(ahead.x), ay = static_cast<int>(ahead.y);
    // The float test also rejects a negative coordinate that the integer cast would round up to 0.
    if (ax < w.x0 || ax >= w.x1 || ay < w.y0 || ay >= w.y1 || ahead.x < 0.0f || ahead.y < 0.0f) {
        o.action = 0;
        o.queue_count = o.queue_index = 0;
        return;
    }
    ++o.queue_index;
}

// A walk in a new direction first costs a turn unless the object is already walking (13 or 14).
// For example, an idle object facing down and asked to walk left turns on this decision and steps
// on a later one. A blocked cell ahead makes it idle.
void TakeOwnMove(int id, MapObject& o, const Choice& c) {
    if (c.emote) {
        o.action = 5;
        return;
    }
    if (c.direction == 0) {
        o.action = 0;
        return;
    }
    const std::uint8_t direction = static_cast<std::uint8_t>(c.direction);
    if (c.turn) {
        o.action = 2;
        o.facing = direction;
        return;
    }
    if (c.spin) {
        o.action = 4;
        o.facing = direction;
        return;
    }
    if (!(o.action == 13 || o.action == 14) && direction != o.facing) {
        o.action = 2;
        o.facing = direction;
        return;
    }
    o.facing = direction;
    const Vec2 ahead = GetCellAhead(id);
    o.action = CanObjectEnter(o.level, true, ahead.x, ahead.y, o.cell.x, o.cell.y, home_cell[id].x, home_cell[id].y)
                   ? (c.fast ? 14 : 13)
                   : 0;
}

}  // namespace

// Runs for figure objects only. Watching and own moves happen only while the player is free and no
// event runs, and an own move is drawn only when field_random(wander) returns 0 and the object is
// not watching. A spotted handler's approach is queued at once, even mid-step; everything after
// the step check waits until the current step is over.
void DecideObjectAction() {
    const int id = current_object;
    if (id < 0 || id >= kMapObjectSlots || !IsFigureObject(id)) return;
    MapObject& o = O(id);
    const int to_player = DirectionFromVector(field_player.cell.x - o.cell.x, field_player.cell.y - o.cell.y);
    Choice choice;
    if (!player_locked && !event_running) {
        LookForPlayer(id);
        if (field_random(o.wander) == 0 && o.sight_state == 0) choice = ChooseOwnMove(o, to_player);
    }
    if (IsHandler(id) && o.sight_state == 1 && PlayerIdle()) QueueApproach(id);
    if (o.step_frame != 0) return;
    // The challenge comes only when the player, the camera and the handler's own queue are all at
    // rest. The handler then turns to the player and starts the battle if the player stands on the
    // cell ahead.
    if (IsHandler(id) && o.sight_state == 2 && PlayerIdle() && scroll_count == 0 && !IsObjectBusy(id)) {
        const int facing = FacingToPlayer(o.cell.x, o.cell.y);
        if (facing != 0) o.facing = static_cast<std::uint8_t>(facing);
        const Vec2 ahead = GetCellAhead(id);
        if (GetPlayerMark(o.level, ahead.x, ahead.y)) {
            o.sight_state = 0;
            StartHandlerBattleProgram(id, map_objects[id].program);
        }
    }
    if (o.cancel) {
        o.action = 0;
        o.cancel = 0;
    }
    if (o.queue_index < o.queue_count)
        TakeQueuedCommand(id, o);
    else
        TakeOwnMove(id, o, choice);
    // Resets both counters once the queue is used up, so the next QueueObjectAction writes from
    // slot 0 again.
    if (o.queue_index >= o.queue_count) o.queue_count = o.queue_index = 0;
}

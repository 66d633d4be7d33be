// The camera scroll queue: commands that pan the field's view by cells, pause, return to the player or
// centre on an object, run one a frame by the field update. Filled by a handler's approach and events.
#pragma once

#include <cstdint>

constexpr int kCameraScrollCapacity = 15;

extern std::uint8_t scroll_kind[kCameraScrollCapacity];   // 1-4 a cell toward that direction, 5 pause,
                                                          // 6 back to the player, 7 centre on an object
extern std::uint8_t scroll_speed[kCameraScrollCapacity];
extern std::uint16_t scroll_object[kCameraScrollCapacity];
extern std::int32_t scroll_axis[kCameraScrollCapacity];  // kinds 6 and 7: not 0 = horizontal first
extern std::uint8_t scroll_count, scroll_next, scroll_active;
extern std::uint8_t scroll_cur_kind, scroll_cur_speed;
extern std::uint16_t scroll_cur_object;
extern std::int32_t scroll_cur_axis;
extern std::uint8_t scroll_busy;  // commands left plus the one running; events wait while not 0

// Ignored when 15 commands wait.
void QueueCameraScroll(std::uint8_t kind, std::uint8_t speed, std::uint16_t object, std::int32_t axis);
void RunCameraScroll();
// Map set-up: the queue emptied.
void ClearCameraScroll();

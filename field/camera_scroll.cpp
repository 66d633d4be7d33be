// The camera scroll queue and its per-frame run: moves the field's camera offset one command at a time.
// Run by the field update before the events; filled by the handler's approach and event opcodes.
#include "field/camera_scroll.h"

#include "app/geometry.h"
#include "field/field_cells.h"
#include "field/object_services.h"
#include "field/player.h"

std::uint8_t scroll_kind[kCameraScrollCapacity];
std::uint8_t scroll_speed[kCameraScrollCapacity];
std::uint16_t scroll_object[kCameraScrollCapacity];
std::int32_t scroll_axis[kCameraScrollCapacity];
std::uint8_t scroll_count = 0, scroll_next = 0, scroll_active = 0;
std::uint8_t scroll_cur_kind = 0, scroll_cur_speed = 0;
std::uint16_t scroll_cur_object = 0;
std::int32_t scroll_cur_axis = 0;
std::uint8_t scroll_busy = 0;

namespace {

// Speed 0 counts as 1; moves are rounded up to a power of two so that a cell is crossed exactly.
int EffectiveSpeed(int kind, int speed) {
    if (speed == 0) return 1;
    if (kind == 5) return speed;
    if (speed >= 9) return 16;
    if (speed >= 5) return 8;
    if (speed >= 3) return 4;
    return speed;
}

// One step of `speed` toward `target`; the last step stops on the target.
float StepToward(float value, float target, int speed) {
    if (value < target) return value + speed > target ? target : value + speed;
    return value - speed < target ? target : value - speed;
}

// Moves the first axis that is not yet on its target toward it; false when both are there.
bool MoveTowards(Vec2 target, int speed, bool horizontal_first) {
    float* first = horizontal_first ? &camera_offset.x : &camera_offset.y;
    float* second = horizontal_first ? &camera_offset.y : &camera_offset.x;
    const float first_target = horizontal_first ? target.x : target.y;
    const float second_target = horizontal_first ? target.y : target.x;
    if (*first != first_target) {
        *first = StepToward(*first, first_target, speed);
        return true;
    }
    if (*second != second_target) {
        *second = StepToward(*second, second_target, speed);
        return true;
    }
    return false;
}

}  // namespace

void QueueCameraScroll(std::uint8_t kind, std::uint8_t speed, std::uint16_t object, std::int32_t axis) {
    if (scroll_count >= kCameraScrollCapacity) return;
    scroll_kind[scroll_count] = kind;
    scroll_speed[scroll_count] = speed;
    scroll_object[scroll_count] = object;
    scroll_axis[scroll_count] = axis;
    ++scroll_count;
    ++scroll_busy;
}

void RunCameraScroll() {
    if (scroll_active == 0) {
        if (scroll_next < scroll_count) {
            scroll_cur_kind = scroll_kind[scroll_next];
            scroll_cur_speed = scroll_speed[scroll_next];
            scroll_cur_object = scroll_object[scroll_next];
            scroll_cur_axis = scroll_axis[scroll_next];
            ++scroll_next;
        } else {
            scroll_next = 0;
            scroll_count = 0;
            scroll_cur_kind = 0;
        }
    }
    const int kind = scroll_cur_kind;
    const int speed = EffectiveSpeed(kind, scroll_cur_speed);
    switch (kind) {
        case 1:
        case 2:
        case 3:
        case 4: {
            const Vec2 d = DirectionVector(static_cast<std::uint8_t>(kind));
            camera_offset.x += d.x * speed;
            camera_offset.y += d.y * speed;
            scroll_active = static_cast<std::uint8_t>((scroll_active + 1) % (16 / speed));
            break;
        }
        case 5: scroll_active = static_cast<std::uint8_t>((scroll_active + 1) % speed); break;
        case 6: scroll_active = MoveTowards({0.0f, 0.0f}, speed, scroll_cur_axis != 0) ? 1 : 0; break;
        case 7: {
            const Vec2 focus = GetCameraFocusPixel();
            const Vec2 wanted{focus.x - field_player.pixel.x, focus.y - field_player.pixel.y};
            scroll_active = MoveTowards(wanted, speed, scroll_cur_axis != 0) ? 1 : 0;
            break;
        }
        default: scroll_active = 0; break;
    }
    scroll_busy = static_cast<std::uint8_t>(scroll_count + scroll_active);
}

void ClearCameraScroll() {
    scroll_count = scroll_next = scroll_active = 0;
    scroll_cur_kind = 0;
    scroll_busy = 0;
}

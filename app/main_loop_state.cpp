// The main loop's per-frame globals and their start values (see main_loop_state.h).
#include "app/main_loop_state.h"

std::uint64_t frame_count = 0;
std::uint8_t draw_this_frame = 1;
std::uint8_t half_drawing = 0;
std::uint8_t quit_requested = 0;
int fps_window_start_ms = 0;
int fps_window_frame = 0;
double measured_fps = 0.0;
int frame_start_ms = 0;
int loads_this_frame = 0;
// The first frame may load like every later one; the main loop sets it again after each frame.
std::uint8_t load_step_allowed = 1;
std::uint8_t load_budget_spent = 0;
int pad_count = 0;

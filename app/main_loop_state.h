// The main loop's per-frame globals: frame counters, the draw/skip decision, the frame clock and the
// asset loader's per-frame budget. Written by the main loop; read by input, loading and every drawer.
#pragma once

#include <cstdint>

extern std::uint64_t frame_count;       // frames finished since start
extern std::uint8_t draw_this_frame;    // 1 = this frame is drawn and shown, 0 = skipped
extern std::uint8_t half_drawing;       // the settings' half_drawing byte, copied once a frame
extern std::uint8_t quit_requested;     // the loop ends after this frame
extern int fps_window_start_ms;         // clock at the start of the current 60-frame window
extern int fps_window_frame;            // 0 before the first frame, then 1..60
extern double measured_fps;             // over the last full window; 0 until one is complete
extern int frame_start_ms;              // clock right after the frame wait: the loader's time base
extern int loads_this_frame;            // loads issued by the asset queue in this frame
extern std::uint8_t load_step_allowed;  // 0 once the asset queue stopped for this frame
extern std::uint8_t load_budget_spent;  // 1 once the asset queue ran out of time in this frame
extern int pad_count;                   // joypads, read once at start-up

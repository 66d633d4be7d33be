// The shell's records as a new process starts with them: the main loop's, the input's, the window's,
// the settings', the sound's and the shell scenes' records, put back by the scenario games before a game
// starts. What an earlier game of the process left there would be read by the next one before it sets
// it: its half drawing (the first frame's draw), a window already fitted (the first frame fits it), the
// settings bytes no default covers (written into the next game's settings file), its tunes' states.
#pragma once

#include "app/action_input.h"
#include "app/loading_screen.h"
#include "app/main_loop_state.h"
#include "app/message_window.h"
#include "app/name_input.h"
#include "app/scenes.h"
#include "app/settings.h"
#include "app/settings_screen.h"
#include "app/sound.h"
#include "app/talk_window.h"
#include "app/text_draw.h"
#include "app/title_scene.h"
#include "app/window.h"
#include "tests/data/start_values.h"

// Not among them: the hooks a test sets before its game starts and puts back itself, the thread
// handles (the kit waits for its threads as it ends), and the records that hold text: the load queue's
// names and the talk window are put back apart, the settings read at start-up names the kept settings
// file again, and the sound names are the same table in every game.
inline const StartValues app_start_values(
    // the main loop and the input
    frame_count, draw_this_frame, half_drawing, quit_requested, fps_window_start_ms, fps_window_frame, measured_fps,
    frame_start_ms, loads_this_frame, load_step_allowed, load_budget_spent, pad_count, key_hold, pad_hold, key_config,
    input_disabled,
    // the window and the screens the shell makes
    game_buffer, desktop_width, desktop_height, desktop_depth, window_lock, window_limit_width, window_limit_height,
    window_fit_pending, window_client_width, window_client_height, mouse_press, last_title_fps, title_fps_taken,
    screenshot_pending, scene_id, scene_entered_from, menu_canvas, menu_half_canvas, screen_work, common_graphics,
    // the settings
    settings_block, settings_defaults, settings_file_loaded, settings_notice_pending, config_help_lines,
    // music and sounds
    bgm_handles, se_handles, bgm_requested, bgm_current, bgm_loop, bgm_from_top, bgm_fading_out, bgm_fade_frames,
    bgm_fade, bgm_volume, se_volume, bgm_state, bgm_previous, bgm_applied_fade, sound_updated_once, se_queue,
    // the shell's scenes, the message and talk windows and their fonts
    loading_screen, title_screen, opening_movie, opening_state, opening_cover_alpha, settings_screen, name_input,
    name_input_text, message_window, font19, font16, font14, message_font, menu_font, text_line_gap,
    talk_name_boxes, talk_stand_image, message_arg);

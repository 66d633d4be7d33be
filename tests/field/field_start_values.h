// The field's records as a new process starts with them, put back by the scenario games before a game
// starts, so that a game run after others in one process walks from what a process of its own would: an
// earlier game's step check left counting on the player kept the first cell of the next game's new map
// from counting its step, so the next game drew its encounters, townspeople and gifts differently.
// Start-up and entering a map set most of them again; what they leave alone keeps its start value.
#pragma once

#include "field/camera_scroll.h"
#include "field/doll_operator.h"
#include "field/event_battles.h"
#include "field/event_gifts.h"
#include "field/event_interpreter.h"
#include "field/event_script.h"
#include "field/field_cells.h"
#include "field/field_draw.h"
#include "field/field_overlays.h"
#include "field/field_scene.h"
#include "field/field_services.h"
#include "field/gender_choice.h"
#include "field/map_files.h"
#include "field/map_objects.h"
#include "field/pause_menu.h"
#include "field/player.h"
#include "field/player_step.h"
#include "field/town_tables.h"
#include "field/world_map.h"
#include "tests/data/start_values.h"

// Not among them: the hooks a fixture sets before its game starts and puts back itself (field_random,
// map_error_exit), and the gender question's lines, which start-up reads again.
inline const StartValues field_start_values(
    // the player, its steps and the map's objects
    field_player, toggle_requested, run_held, talk_pending, prompt_pending, object_talked, map_objects, home_cell,
    home_level, field_objects, current_object, custom_player_images, screen_fade_alpha, screen_fade_white,
    // the map, its cells, its drawing and its images
    current_map_id, loaded_map_id, map_attributes, map_width, map_height, map_banner_text, chip_set_images,
    chip_attributes, LandEncounterSlots, WaterEncounterSlots, map_file_slot, map_attr_slot, chip_attr_slots,
    step_effect_cells, field_layer_target, water_target, reflection_target, effect_target, composition_target,
    water_pieces, composition_pieces, chip_atlas, chip_cells, player_locked, anim_clock, anim_busy,
    background_tiles, camera_offset, map_bounds, effect_pieces, effect_angle, effect_particles, cloud_scroll,
    wobble_phase, shimmer_phase, field_state, redraw_pending, map_changing, transition_state, transition_frames,
    arrival_direction, transition_wipe, transition_sound, object_draw_count, object_draw_list, map_name_base,
    balloon_cells, petal_image, snow_image, sphere_image, soul_cells, fog_image, red_fog_image, wipe_images,
    cloud_image, transition_cover, transition_colour, field_backdrop_color, obj_image_flags, field_vectors,
    object_chips, vehicle_chips, player_chips, boat_chips, warp_image,
    // the camera's pans
    scroll_kind, scroll_speed, scroll_object, scroll_axis, scroll_count, scroll_next, scroll_active,
    scroll_cur_kind, scroll_cur_speed, scroll_cur_object, scroll_cur_axis, scroll_busy,
    // events, their battles, gifts, pictures, narration and banners
    doll_operator, loaded_operator, event_battle_state, battle_intro_on, battle_intro_kind, battle_intro_frames,
    event_menu_state, event_save_state, event_wait_frames, jingle_bgm, event_skip_pressed, scene_fade_out,
    event_picture, event_picture_alpha, narration_on, narration_state, money_display_on, letterbox_height,
    letterbox_idle_frames, map_banner_pos, map_banner_on, map_banner_frames, map_banner_last, event_page, event_doll,
    event_running, event_index, event_step, event_owner, event_letterbox_on, event_direction_flag,
    event_question_kind, event_nickname, narration_pos, narration_arrow_frames, buy_list,
    // the opening's gender choice
    gender_state, gender_choice, girl_x, boy_x, girl_alpha, boy_alpha, gender_stand,
    // the pause menu and the world map
    pause_open, pause_state, pause_step, pause_y, pause_cursor, pause_enabled, pause_enabled_count,
    pause_lower_row, pause_end_chosen, pause_yes_no, pause_wait, pause_hold, pause_next_scene, pause_messages,
    pause_close_requested, pause_images, worldmap_state, worldmap_after_fade, worldmap_fading_out, worldmap_fade,
    worldmap_return_scene, worldmap_next_scene, worldmap_travel, worldmap_unlocked, worldmap_unlocked_count,
    worldmap_town, worldmap_cursor_x, worldmap_cursor_y, worldmap_cell, worldmap_frames, worldmap_images);

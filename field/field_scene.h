// The field scene: the driver that loads the current map over a few frames and then runs the field's
// per-frame update and drawing, the start of play on a map, map changes with their fade or wipe, and
// the field images loaded at boot. Driven by the scene dispatcher; map changes come from events.
#pragma once

#include <cstdint>

constexpr int kHalfRows = 1024;
constexpr int kDrawListCapacity = 1024;

enum FieldStateStep : std::uint8_t { kFieldWaitMap = 0, kFieldIndexCells = 1, kFieldWaitChips = 2, kFieldRunning = 3 };
enum TransitionStep : std::uint8_t {
    kTransitionIdle = 0,       // fade in, or nothing
    kTransitionArrive = 1,     // the first update on the new map
    kTransitionFadeOut = 2,
    kTransitionWaitChips = 3,  // a door or grass animation ends first
};

extern std::uint8_t field_state;
extern std::uint8_t redraw_pending;
extern std::uint8_t map_changing, transition_state, transition_frames, arrival_direction, transition_wipe,
    transition_sound;
// Object ids to draw per 8-pixel band of the map (filled by the map objects, read by the drawing).
extern std::uint16_t object_draw_count[kHalfRows];
extern std::uint16_t object_draw_list[kHalfRows][kDrawListCapacity];

// Images loaded at boot: the map-name banner base, the 13 balloons (4 frames each), the map effect
// images, the four wipes (index 1-4: down, left, right, up) and the clouds.
extern int map_name_base;
extern int balloon_cells[13 * 4];
extern int petal_image, snow_image, sphere_image, soul_cells[4], fog_image, red_fog_image;
extern int wipe_images[5];
extern int cloud_image;
// The field's own full-screen cover for map changes, filled with the transition colour when drawn.
extern int transition_cover;
extern unsigned transition_colour;

void RunFieldScene();
void UpdateField();
void EnterMap();
void MoveToMap(int map, int arrival_direction, int arrival_object, int wipe, int sound);
void RunMapTransition();
void DrawMapTransition();
void QueueFieldEffectGraphics();
// Every object draw list emptied (a map is set up: the old map's ids must not be drawn).
void ClearObjectDrawLists();

// The step of the frame that the pause menu fills.
void PauseMenu();

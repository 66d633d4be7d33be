// Field cells: what stands on each cell of the loaded map and the frame's step effects and chip images,
// the per-frame cell pass with the chip animations, the render images of the field, the chip atlas and
// the passage queries. Written by the player and map objects, read by the drawing and movement.
#pragma once

#include <cstdint>

#include "app/geometry.h"

constexpr int kStepEffectKinds = 10;
constexpr int kStepEffectFrames = 48;  // cells a kind may hold in the step-effect table
constexpr int kAnimClockPeriod = 384;
constexpr std::uint8_t kCounterStop = 127;

struct FieldCell {
    std::uint8_t player_mark;
    std::uint16_t occupant;
    std::uint8_t stand_now, stand_prev, stand_arrived, stand_left;
    std::uint8_t dust_frames;
    std::uint8_t body_now, body_prev, body_arrived, body_left;
    std::uint8_t dust_on, print_on, print_turn, print_dir, print_foot;
    Vec2 effect_offset[kStepEffectKinds];
    std::int32_t effect_spare[kStepEffectKinds];
    std::int32_t effect_image[kStepEffectKinds];
    std::int32_t tile_image[4];
};

// The cell of the loaded map (level 0-1, column, row); null outside the map or with no map indexed.
FieldCell* CellAt(int level, int x, int y);
// Makes the grid for a map of that size (both levels) and resets every cell: marks, occupant and
// effects 0, the arrival and departure counters at 127 (no step animation on the first frame).
void ResetFieldCells(int width, int height);

// Step-effect images, kind x 48 + frame; the field's render images and their sub-images.
extern int step_effect_cells[kStepEffectKinds * kStepEffectFrames];
extern int field_layer_target, water_target, reflection_target, effect_target, composition_target;
extern int water_pieces[1024];        // 32 x 32 pieces of water_target, 32 a row
extern int composition_pieces[4096];  // 16 x 16 pieces of composition_target, 64 a row
extern int chip_atlas;
extern int chip_cells[1024];  // chip c of set s is cell s x 256 + c
extern std::uint8_t player_locked;

extern std::int32_t anim_clock;  // 0-383
extern std::uint8_t anim_busy;   // a triggered chip animation is between frames this frame
extern int background_tiles[4][4];
extern Vec2 camera_offset;
extern Rect map_bounds;  // 0, 0, width, height in cells

extern int effect_pieces[4096];       // 16 x 16 pieces of effect_target, 64 a row

// Start-up: the render images; -1 when the water or reflection image cannot be made.
int SetupFieldScreens();
// The four chip set images drawn into the atlas again (map set-up, a restored graphics device), and
// which of their chips are wholly opaque.
void RebuildChipAtlas();
// True for a chip image (a cell of the atlas) whose every pixel is opaque: drawn on the field layer, it
// hides the water under it.
bool ChipHidesWater(int chip_image);

Vec2 GetScreenOrigin(float player_x, float player_y);
struct CellWindow {
    int x0, y0, x1, y1;  // x1 and y1 exclusive
};
CellWindow GetVisibleCells(bool clamp);

// Cell writers; each ignores a level above 1 and a position outside the clamped window.
void MarkStanding(int level, bool settle, float x, float y);
void MarkBody(int level, bool settle, float x, float y);
void StartDust(int level, float x, float y);
void LeaveFootprint(int level, int turn, int dir, int foot, float x, float y);
// Occupants: (0, 0), a level above 1 or a cell off the map is ignored (reads 0); ids of 1024 and more
// are not stored.
void SetCellOccupant(int level, int id, float x, float y);
int GetCellOccupant(int level, float x, float y);
void SetPlayerMark(float x, float y, std::uint8_t value);
int GetPlayerMark(int level, float x, float y);
// Passage code of map layer 8 + level; 255 off the map.
int GetPassCode(int level, float x, float y);
int CanPlayerEnter(float to_x, float to_y, float from_x, float from_y);
int CanObjectEnter(int level, bool keep_near, float to_x, float to_y, float from_x, float from_y, float home_x,
                   float home_y);

// The footprint's step-effect cell (0-47; -1 when the values name none) and its offset.
int FootprintCell(const FieldCell& cell, Vec2* offset);
// Step 8 of the field update: background tiles, the cells in view of both levels, the end-of-frame
// shift and the animation clock.
void UpdateFieldCells();

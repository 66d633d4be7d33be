// The player on the field: the record, the placement on each map, the 24 actions that move and animate
// it, its queries, its images and its drawing; also the player's own images and the full-screen fade.
// Used by the field update and drawing, the step logic, map changes, the name input and the talk window.
#pragma once

#include <cstdint>

#include "app/geometry.h"

constexpr int kPlayerActionCount = 24;
constexpr int kPlayerQueueCapacity = 15;
constexpr int kPlayerChipCells = 48;

enum PlayerMode : std::uint8_t { kModeWalk = 0, kModeFast = 1, kModeBoat = 2 };

struct FieldPlayer {
    Vec2 cell;
    std::uint8_t level;
    std::uint8_t facing;
    std::uint8_t prev_facing;
    Vec2 pixel;
    Vec2 draw_offset;
    std::uint8_t mode;
    std::uint8_t boat_shown;
    Vec2 boat_pos;
    std::int32_t boat_frames;
    std::uint8_t action;
    std::int32_t action_frames;
    std::int32_t anim_frames;
    std::uint8_t foot;
    std::uint8_t action_extra;
    std::uint8_t hidden;
    std::uint8_t warp_effect_on;
    std::int32_t chip_cell;
    std::uint8_t queue_count, queue_next;
    std::uint8_t queue_code[kPlayerQueueCapacity], queue_facing[kPlayerQueueCapacity],
        queue_extra[kPlayerQueueCapacity];
    std::int32_t steps_to_encounter;
    std::uint8_t encounter_due;
    std::int32_t repel_steps;
    std::uint8_t repel_ended;
    std::uint16_t repel_item;
    std::uint8_t item_used;
    std::uint16_t used_item;
    std::int16_t arrival_object;
    std::uint16_t travel_map;
    Vec2 last_cell;
    std::int32_t step_check_count;
};

extern FieldPlayer field_player;
extern int player_chips[2][kPlayerChipCells];
extern int boat_chips[16];
extern int warp_image;
extern std::uint8_t custom_player_images;
extern std::uint8_t screen_fade_alpha, screen_fade_white;

void RestorePlayer();
void PlacePlayerOnMap();
// Runs the current action once; the frames into it (0 = none running).
int UpdatePlayer();
int QueuePlayerAction(int code, int facing, int extra);
bool IsPlayerBusy();
void PlacePlayer(int level, float x, float y);
Vec2 GetFacedCell();
int FacingToPlayer(float x, float y);
int GetPlayerWalkCell(std::uint8_t gender);
bool CanBoardBoat();
bool CanTogglePlayerMode();
int GetPlayerChipCell(int gender, int cell);
// Draws the player (and the boat) into the field layer, or upside down four times enlarged into the
// reflection image.
void DrawPlayer(bool reflection, float ox, float oy);
void DrawPlayerEffects(float ox, float oy);

void CheckCustomPlayerImages();
void QueuePlayerGraphics();
void LoadStandImage(std::int16_t id);
void ReleaseStandImage();
// Moves the fade toward the target; 1 while moving, 0 in the frame it arrives (and when already there).
int StepScreenFade(int white, int speed, int target);
void DrawScreenFade();

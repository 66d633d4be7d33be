// The player on the field: restoring and placing it, the 24-entry action table run once a frame, the
// action queue, the queries of other field code, the chip sheets and the player's drawing. Also the
// check of the player's own images, the stand pictures of talks and the full-screen fade.
#include "field/player.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/asset_queue.h"
#include "app/image_draw.h"
#include "app/sound.h"
#include "app/talk_window.h"
#include "app/window.h"
#include "data/player_state.h"
#include "field/field_cells.h"
#include "field/field_scene.h"
#include "field/map_files.h"
#include "field/map_objects.h"
#include "field/player_step.h"
#include "kit/kit.h"

// The one player record; every helper in this file reaches it through P(), so all actions share
// its frame counters, cell and mode.
FieldPlayer field_player;
// Two sheets of kPlayerChipCells cells each, picked by PlayerSheet(gender): gender 1 uses sheet 1
// and any other value uses sheet 0.
int player_chips[2][kPlayerChipCells];
// Boat.png cut into 16 cells. DrawPlayer uses cells 0 to 7 for the boat itself and 8 to 15 for its
// reflection, two per facing, alternated by boat_frames.
int boat_chips[16];
int warp_image = 0;
// Set to 1 by CheckCustomPlayerImages only when all five custom files load with the required
// sizes. It then chooses the folder for chips, boat and stand pictures.
std::uint8_t custom_player_images = 0;
// An alpha of 0 means DrawScreenFade draws nothing. The white flag picks a white cover instead of
// a black one.
std::uint8_t screen_fade_alpha = 0, screen_fade_white = 0;

namespace {

constexpr const char* kCustomFolder = "dat\\PlayerImage";
constexpr const char* kDefaultFolder = "dat\\vh_dat1\\PlayerImageSub";

FieldPlayer& P() { return field_player; }

// Facing is clamped to 1 to 4, with 1 as the fallback, so the chip and boat cell arithmetic never
// indexes before the first row.
int Facing() { return P().facing >= 1 && P().facing <= 4 ? P().facing : 1; }
int FastShift() { return P().mode == kModeFast ? 36 : 0; }
// Each facing has three cells: stand, then two step cells chosen by foot; fast mode shifts by 36.
// For example, facing 2 while walking stands on cell 3 and steps on 4 or 5; in fast mode these
// become 39 and 40 or 41.
int StandCell() { return 3 * Facing() - 3 + FastShift(); }
int StepCell() { return 3 * Facing() - 3 + P().foot + 1 + FastShift(); }
// Run cells: s 0 is the base and foot+1 the stride. For example, facing 2 while walking with s 1
// gives 3*2+9+1 = 16.
int RunCell(int s) { return P().mode == kModeFast ? 3 * Facing() + 33 + s : 3 * Facing() + 9 + s; }

// Each frame adds 11.25 degrees, so n 0 to 16 covers half a sine wave. The peak is -8 pixels at n
// 8, and negative means up on screen.
float HopHeight(int n) { return -8.0f * static_cast<float>(std::sin(kPi * n * 11.25 / 180.0)); }

// MoveCell jumps the logical cell at once, while MovePixel glides the drawn position a little each
// frame.
void MoveCell(int direction) {
    const Vec2 d = DirectionVector(static_cast<std::uint8_t>(direction));
    P().cell.x += d.x;
    P().cell.y += d.y;
}

void MovePixel(int direction, float speed) {
    const Vec2 d = DirectionVector(static_cast<std::uint8_t>(direction));
    P().pixel.x += d.x * speed;
    P().pixel.y += d.y * speed;
}

// Using the order in the spin tables, 1 down and 4 up swap, and 2 left and 3 right swap. Any other
// value gives 0.
int Opposite(int facing) { return facing >= 1 && facing <= 4 ? 5 - facing : 0; }

void ToggleFoot() { P().foot ^= 1; }

// Frames into the action: counted on, back to 0 at the action's length.
void Advance(int length) { P().action_frames = length > 0 ? (P().action_frames + 1) % length : 0; }

// Called before MoveCell, so the print lands on the cell being left.
void LeavePrint() { LeaveFootprint(P().level, P().mode, P().facing, P().foot, P().cell.x, P().cell.y); }

// Used for codes with no action. Because action_frames stays 0, it ends at once.
void Stand() {
    P().chip_cell = StandCell();
    P().draw_offset = {0.0f, 0.0f};
    P().anim_frames = 0;
    P().action_frames = 0;
}

// Bump never calls Advance and so never keeps the player busy. The foot change and sound repeat
// each time its 32-frame cycle restarts, with the step cell shown for the first 16 frames.
void Bump() {
    if (P().anim_frames == 0) {
        ToggleFoot();
        PlaySe(27);
    }
    P().chip_cell = P().anim_frames < 16 ? StepCell() : StandCell();
    P().anim_frames = (P().anim_frames + 1) % 32;
}

// The foot flips each time the 6-frame animation wraps, which coincides with the 6-frame action
// ending.
void Turn() {
    P().chip_cell = StepCell();
    P().anim_frames = (P().anim_frames + 1) % 6;
    if (P().anim_frames == 0) ToggleFoot();
    Advance(6);
}

void Wait(int length) {
    P().chip_cell = StandCell();
    Advance(length);
}

// The sound number is derived from action_extra, and extra 13 plays none. DrawPlayerEffects reads
// the same action_frames to pick the balloon's frame.
void Balloon() {
    if (P().action_frames == 0 && P().action_extra != 13) PlaySe(P().action_extra + 9);
    P().chip_cell = StandCell();
    Advance(48);
}

// An 8-frame step cycle over a 16-frame action, so the foot flips twice.
void StepInPlace() {
    if (P().anim_frames == 0) ToggleFoot();
    P().chip_cell = P().anim_frames < 4 ? StepCell() : StandCell();
    P().anim_frames = (P().anim_frames + 1) % 8;
    Advance(16);
}

void Hop() {
    if (P().action_frames == 0) PlaySe(28);
    P().chip_cell = StandCell();
    P().draw_offset.y = HopHeight(P().action_frames);
    Advance(16);
    if (P().action_frames == 0) {
        P().draw_offset.y = 0.0f;
        // Dust rises at the landing cell only once the hop has ended and the offset is back to 0.
        StartDust(P().level, P().cell.x, P().cell.y);
    }
}

// Facing changes at frames 0, 4, 8 and 12. Four quarter turns in 16 frames bring the player back
// to the facing it started with.
void Spin(const std::uint8_t (&next)[5]) {
    P().chip_cell = StandCell();
    if (P().action_frames % 4 == 0) P().facing = next[Facing()];
    Advance(16);
}

// The mode changes only on frame 0 and only between walk and fast; boat mode is left alone.
void FastToggle() {
    if (P().action_frames == 0) {
        if (P().mode == kModeWalk) {
            P().mode = kModeFast;
            PlaySe(34);
        } else if (P().mode == kModeFast) {
            P().mode = kModeWalk;
        }
    }
    P().chip_cell = StandCell();
    Advance(8);
}

// Walk (13), run (14), slide (15) and step back (16): the cell moves on the first frame.
void Move(int code) {
    // For example, a run in fast mode takes 5 frames at 3.2 pixels. A walk in boat mode takes 8
    // frames at 2 pixels, and a plain walk takes 16 frames at 1 pixel, each covering one 16-pixel
    // cell.
    const bool boat = P().mode == kModeBoat, fast = P().mode == kModeFast;
    int length = 16, direction = P().facing;
    float speed = 1.0f;
    if (code == 13 && boat) length = 8, speed = 2.0f;
    if (code == 14) length = fast ? 5 : 8, speed = fast ? 3.2f : 2.0f;
    if (code == 15) length = 5, speed = 3.2f;
    // Stepping back moves against the facing without changing it, so the player backs away.
    if (code == 16) direction = Opposite(P().facing);
    // The cell moves ahead on frame 0, so marks and pass codes already refer to the destination
    // while the sprite is still gliding.
    if (P().action_frames == 0) {
        // A slide keeps the same foot and leaves no footprint.
        if (code != 15) {
            ToggleFoot();
            LeavePrint();
        }
        MoveCell(direction);
    }
    MovePixel(direction, speed);
    const bool step = P().anim_frames % 16 < 8;
    if (code == 14)
        P().chip_cell = step ? RunCell(P().foot + 1) : RunCell(0);
    else if (code == 15)
        P().chip_cell = StepCell();
    else
        P().chip_cell = step ? StepCell() : StandCell();
    P().anim_frames = (P().anim_frames + 1) % (fast ? 32 : 16);
    Advance(length);
    // Five steps of 3.2 pixels fall short of 16 in floats: the move ends exactly on the cell's centre.
    if (P().action_frames == 0) P().pixel = {P().cell.x * 16.0f + 8.0f, P().cell.y * 16.0f + 8.0f};
}

// Covers two cells: the cell moves at frames 0 and 8, and the pixel moves 2 a frame for 16 frames,
// 32 pixels in all.
void LedgeJump() {
    const int n = P().action_frames;
    if (n == 0) {
        PlaySe(28);
        LeavePrint();
    }
    if (n == 0 || n == 8) MoveCell(P().facing);
    MovePixel(P().facing, 2.0f);
    P().draw_offset.y = HopHeight(P().anim_frames % 32);
    P().chip_cell = RunCell(P().anim_frames % 16 < 8 ? P().foot + 1 : 0);
    P().anim_frames = (P().anim_frames + 1) % 32;
    Advance(16);
    if (P().action_frames == 0) {
        P().draw_offset.y = 0.0f;
        StartDust(P().level, P().cell.x, P().cell.y);
    }
}

// On frame 0 the player steps onto the boat's cell and the boat is placed there. Frames 0 to 7
// hold still, then frames 8 to 23 glide 16 pixels with a hop. Boat mode is set only at the end, so
// Move and drawing treat the player as walking until then.
void Board() {
    const int n = P().action_frames;
    if (n == 0) {
        P().boat_shown = 1;
        P().mode = kModeWalk;
        MoveCell(P().facing);
        P().boat_pos = {P().cell.x * 16.0f + 8.0f, P().cell.y * 16.0f + 8.0f};
    }
    if (n >= 8) {
        MovePixel(P().facing, 1.0f);
        P().draw_offset.y = HopHeight(n - 8);
    }
    P().chip_cell = StandCell();
    Advance(24);
    if (P().action_frames == 0) {
        P().draw_offset.y = 0.0f;
        P().mode = kModeBoat;
    }
}

// The boat stops being drawn at once, while the player hops 16 pixels onto the next cell over 16
// frames.
void LeaveBoat() {
    const int n = P().action_frames;
    if (n == 0) {
        P().boat_shown = 0;
        P().mode = kModeWalk;
        MoveCell(P().facing);
    }
    MovePixel(P().facing, 1.0f);
    P().draw_offset.y = HopHeight(n);
    P().chip_cell = StandCell();
    Advance(16);
    if (P().action_frames == 0) P().draw_offset.y = 0.0f;
}

// Frames 0 to 7 move 16 pixels forward, then frames 8 to 23 hop 16 pixels back. The cell never
// changes, so the player ends where it started.
void Bounce() {
    const int n = P().action_frames;
    if (n < 8) {
        MovePixel(P().facing, 2.0f);
        P().chip_cell = StepCell();
    } else {
        if (n == 8) PlaySe(27);
        MovePixel(Opposite(P().facing), 1.0f);
        P().draw_offset.y = HopHeight(n - 8);
        P().chip_cell = StandCell();
    }
    Advance(24);
    if (P().action_frames == 0) {
        P().draw_offset.y = 0.0f;
        StartDust(P().level, P().cell.x, P().cell.y);
    }
}

void SlowStepInPlace() {
    P().chip_cell = P().anim_frames < 16 ? StepCell() : StandCell();
    P().anim_frames = (P().anim_frames + 1) % 32;
    Advance(64);
}

// anim_frames runs 1 to 64. Visibility flips at 32, when the warp image drawn by DrawPlayerEffects
// is at full size.
void Warp() {
    if (P().action_frames == 0) P().warp_effect_on = 1;
    P().chip_cell = StandCell();
    P().anim_frames = P().action_frames + 1;
    if (P().anim_frames == 32) P().hidden ^= 1;
    Advance(64);
    if (P().action_frames == 0) P().warp_effect_on = 0;
}

void RunAction(int code) {
    static const std::uint8_t kSpin[5] = {1, 3, 1, 4, 2};      // down -> right -> up -> left -> down
    static const std::uint8_t kSpinBack[5] = {1, 2, 4, 1, 3};  // down -> left -> up -> right -> down
    switch (code) {
        case 1: Bump(); break;
        case 2: Turn(); break;
        case 3: Wait(32); break;
        case 4: Wait(8); break;
        case 5: Balloon(); break;
        case 6: StepInPlace(); break;
        case 7: Hop(); break;
        case 8: Spin(kSpin); break;
        case 9: Spin(kSpinBack); break;
        // Code 10 flips visibility once and ends in the same frame.
        case 10: P().hidden ^= 1, P().action_frames = 0; break;
        case 11: FastToggle(); break;
        case 13:
        case 14:
        case 15:
        case 16: Move(code); break;
        case 17: LedgeJump(); break;
        case 18: Board(); break;
        case 19: LeaveBoat(); break;
        case 20: Bounce(); break;
        case 22: SlowStepInPlace(); break;
        case 23: Warp(); break;
        default: Stand(); break;  // 0, 12, 21 and codes past the table
    }
}

int PlayerSheet(int gender) { return gender == 1 ? 1 : 0; }

}  // namespace

// Pixel position, marks and camera are not set here; PlacePlayerOnMap derives them. arrival_object
// is cleared so the saved cell is kept unless something sets it again.
void RestorePlayer() {
    P().cell = {static_cast<float>(player_state.player_x), static_cast<float>(player_state.player_y)};
    P().level = player_state.player_layer;
    // The player's facing is read from slot 0 of the saved object directions.
    P().facing = player_state.object_dir[0];
    P().repel_steps = 0;
    P().repel_ended = 0;
    P().repel_item = 0;
    RollEncounterSteps();
    P().encounter_due = 0;
    P().action = 0;
    P().mode = kModeWalk;
    P().queue_count = 0;
    P().warp_effect_on = 0;
    P().hidden = 0;
    P().arrival_object = 0;
    P().prev_facing = 1;
}

void PlacePlayerOnMap() {
    const MapObject& start = field_objects[kPlayerStartObject];
    // The start object is used only when the saved cell is (0,0) and both of the start object's
    // coordinates are nonzero.
    if (P().cell.x == 0.0f && P().cell.y == 0.0f && start.cell.x != 0.0f && start.cell.y != 0.0f) {
        P().cell = start.cell;
        P().level = start.level;
    }
    // An arrival object overrides every other placement. An out-of-range id falls back to slot 0.
    if (P().arrival_object != 0) {
        const int id = P().arrival_object > 0 && P().arrival_object < kMapObjectSlots ? P().arrival_object : 0;
        P().cell = field_objects[id].cell;
        P().level = field_objects[id].level;
    }
    P().last_cell = P().cell;
    // Pixel positions are cell centres: cell (3,5) gives (56,88).
    P().pixel = {P().cell.x * 16.0f + 8.0f, P().cell.y * 16.0f + 8.0f};
    P().foot = 0;
    P().anim_frames = 0;
    P().action_frames = 0;
    SetPlayerMark(P().cell.x, P().cell.y, 1);
    camera_offset = {0.0f, 0.0f};
    if (map_attributes.no_fast_mode && P().mode == kModeFast) P().mode = kModeWalk;
    const int code = GetPassCode(P().level, P().cell.x, P().cell.y);
    // The pass code under the player decides the mode: 8 and 10 put it in the boat, 11 and 12
    // force walking without the boat, and any other code drops boat mode.
    if (code == 8 || code == 10) {
        P().boat_shown = 1;
        P().mode = kModeBoat;
    } else if (code == 11 || code == 12) {
        if (P().mode != kModeWalk) P().mode = kModeWalk, P().boat_shown = 0;
    } else if (P().mode == kModeBoat) {
        P().mode = kModeWalk;
        P().boat_shown = 0;
    }
    RollEncounterSteps();
}

int UpdatePlayer() {
    // The mark is cleared before the action runs because the action may move the cell, and it is
    // set again afterwards.
    SetPlayerMark(P().cell.x, P().cell.y, 0);
    RunAction(P().action);
    // The level switches only at the end of an action, once the player rests on the new cell.
    if (P().action_frames == 0) {
        const int code = GetPassCode(P().level, P().cell.x, P().cell.y);
        if (code == 13) P().level = 0;
        if (code == 14) P().level = 1;
    }
    SetPlayerMark(P().cell.x, P().cell.y, 1);
    MarkStanding(P().level, false, P().cell.x, P().cell.y);
    MarkBody(P().level, false, P().cell.x, P().cell.y);
    if (P().mode == kModeBoat) {
        P().boat_frames = (P().boat_frames + 1) % 64;
        // Boat mode overrides the action's chip cell with two cells alternating every 32 frames.
        // For example, facing 1 gives 24 then 25.
        P().chip_cell = 3 * Facing() + 21 + P().boat_frames / 32;
        P().boat_pos = P().pixel;
    } else {
        P().boat_frames = 0;
    }
    if (!player_locked) CheckStepEvents();
    // The return value is 0 when the action is finished or idle.
    return P().action_frames;
}

// Returns the slot index the entry took. When the queue is full, the entry is dropped and the
// unchanged count is returned.
int QueuePlayerAction(int code, int facing, int extra) {
    const int before = P().queue_count;
    if (before >= kPlayerQueueCapacity) return before;
    P().queue_code[before] = static_cast<std::uint8_t>(code);
    P().queue_facing[before] = static_cast<std::uint8_t>(facing);
    P().queue_extra[before] = static_cast<std::uint8_t>(extra);
    P().queue_count = static_cast<std::uint8_t>(before + 1);
    return before;
}

// The player is busy mid-action, or while queued entries past queue_next remain.
bool IsPlayerBusy() { return P().action_frames != 0 || P().queue_next < P().queue_count; }

void PlacePlayer(int level, float x, float y) {
    // The bounds are strict, so column or row 0 and anything at or beyond the map size is ignored.
    // A level of 2 or more keeps the current level.
    if (!(x > 0.0f && x < map_width && y > 0.0f && y < map_height)) return;
    SetPlayerMark(P().cell.x, P().cell.y, 0);
    P().cell = {x, y};
    if (level < 2) P().level = static_cast<std::uint8_t>(level);
    P().pixel = {x * 16.0f + 8.0f, y * 16.0f + 8.0f};
    SetPlayerMark(x, y, 1);
}

Vec2 GetFacedCell() {
    const Vec2 d = DirectionVector(P().facing);
    return {P().cell.x + d.x, P().cell.y + d.y};
}

// Returns the direction pointing from (x,y) toward the player.
int FacingToPlayer(float x, float y) { return DirectionFromVector(P().cell.x - x, P().cell.y - y); }

int GetPlayerWalkCell(std::uint8_t gender) {
    static int counter = 0;
    // The counter advances once per call and is shared by both genders. Each 16 calls the phase
    // steps through cells 0, 1, 0, 2, a 128-call cycle.
    counter = (counter + 1) % 128;
    const int phase = (counter / 16) % 4;
    return player_chips[PlayerSheet(gender)][phase == 1 ? 1 : phase == 3 ? 2 : 0];
}

bool CanBoardBoat() {
    const Vec2 faced = GetFacedCell();
    const int here = GetPassCode(P().level, P().cell.x, P().cell.y);
    // Boarding needs pass code 8 ahead, a current code other than 8 or 1, and the player not
    // already in the boat.
    return GetPassCode(P().level, faced.x, faced.y) == 8 && here != 8 && here != 1 && P().mode != kModeBoat;
}

bool CanTogglePlayerMode() {
    const int here = GetPassCode(P().level, P().cell.x, P().cell.y);
    return P().mode != kModeBoat && here != 11 && here != 12 && !map_attributes.no_fast_mode;
}

int GetPlayerChipCell(int gender, int cell) {
    // -1 marks an out-of-range cell, and DrawPlayer then skips the chip.
    if (cell < 0 || cell >= kPlayerChipCells) return -1;
    return player_chips[PlayerSheet(gender)][cell];
}

void DrawPlayer(bool reflection, float ox, float oy) {
    if (P().hidden) return;
    // The 32 by 32 chip's top-left corner sits 16 pixels left of and 24 pixels above the pixel
    // centre.
    const float x = P().pixel.x + ox - 16.0f, y = P().pixel.y + oy - 24.0f;
    const int chip = GetPlayerChipCell(player_state.gender, P().chip_cell);
    const int b = (P().boat_frames / 32) % 2;
    const int f = Facing();
    if (!reflection) {
        if (P().boat_shown) {
            float bx = P().boat_pos.x + ox - 16.0f, by = P().boat_pos.y + oy - 24.0f;
            // Only in boat mode does the boat follow the hop offset; while boarding it stays put.
            if (P().mode == kModeBoat) bx += P().draw_offset.x, by += P().draw_offset.y;
            KitDrawImage(static_cast<int>(bx), static_cast<int>(by), boat_chips[2 * f - 2 + b], 1);
        }
        if (chip != -1)
            KitDrawImage(static_cast<int>(x + P().draw_offset.x), static_cast<int>(y + P().draw_offset.y), chip, 1);
        return;
    }
    if (P().level == 1) return;
    // The reflection is drawn in a space four times larger, 60 pixels lower, and flipped by
    // passing a bottom above the top. Subtracting the hop offset makes the reflection drop while
    // the player rises.
    const float rx = 4.0f * x, ry = 4.0f * (y + 60.0f - P().draw_offset.y);
    if (chip != -1) KitDrawImageStretchedF(rx, ry, rx + 128.0f, ry - 128.0f, chip, 1);
    if (P().boat_shown) {
        const float bx = 4.0f * (P().boat_pos.x + ox - 16.0f), by = 4.0f * (P().boat_pos.y + oy - 24.0f) + 4.0f;
        KitDrawImageStretchedF(bx, by, bx + 128.0f, by + 128.0f, boat_chips[2 * f + 6 + b], 1);
    }
}

void DrawPlayerEffects(float ox, float oy) {
    const float x = P().pixel.x + ox - 16.0f + P().draw_offset.x, y = P().pixel.y + oy - 24.0f + P().draw_offset.y;
    if (P().action == 5 && P().action_extra >= 1 && P().action_extra <= 13) {
        // The balloon frame is action_frames / 6, held at 3 except for extra 11, which loops
        // through 4 frames. For example, extra 2 at frame 20 uses cell 4 + 3 = 7.
        int frame = P().action_frames / 6;
        frame = P().action_extra == 11 ? frame % 4 : (frame > 3 ? 3 : frame);
        KitDrawImage(static_cast<int>(x + 8.0f), static_cast<int>(y - 8.0f),
                     balloon_cells[(P().action_extra - 1) * 4 + frame], 1);
    }
    if (P().warp_effect_on) {
        const int n = P().anim_frames;
        // The scale grows from 0 to 1 over frames 0 to 32, then shrinks back to 0 by frame 64.
        const double scale = n <= 32 ? n / 32.0 : (64 - n) / 32.0;
        KitDrawImageRotatedF(x + 16.0f, y + 16.0f, scale, 0.0, warp_image, 1, 0);
    }
}

// The check is all or nothing: one missing file, or a chip or boat sheet of the wrong size, leaves
// the default images in use. Each test image is deleted after its size is read.
void CheckCustomPlayerImages() {
    custom_player_images = 0;
    struct Check {
        const char* name;
        int w, h;  // 0: any size
    };
    static const Check kChecks[5] = {
        {"GirlStand.png", 0, 0}, {"BoyStand.png", 0, 0}, {"GirlChip.png", 96, 512}, {"BoyChip.png", 96, 512},
        {"Boat.png", 64, 256}};
    bool all = true;
    for (const Check& c : kChecks) {
        char path[128];
        std::snprintf(path, sizeof(path), "%s\\%s", kCustomFolder, c.name);
        const int image = KitFileExists(path) ? KitLoadImage(path) : -1;
        if (image == -1) {
            all = false;
            continue;
        }
        int w = 0, h = 0;
        KitGetImageSize(image, &w, &h);
        if (c.w != 0 && (w != c.w || h != c.h)) all = false;
        KitDeleteImageFamily(image);
    }
    custom_player_images = all ? 1 : 0;
}

// Chip sheets are cut into 3 columns by 16 rows of 32 pixels, matching the 96 by 512 size the
// check requires. sukima.png always comes from the default folder.
void QueuePlayerGraphics() {
    const char* folder = custom_player_images ? kCustomFolder : kDefaultFolder;
    char path[128];
    std::snprintf(path, sizeof(path), "%s\\GirlChip.png", folder);
    QueueLoadDivGraph(player_chips[0], path, kPlayerChipCells, 3, 16, 32, 32);
    std::snprintf(path, sizeof(path), "%s\\BoyChip.png", folder);
    QueueLoadDivGraph(player_chips[1], path, kPlayerChipCells, 3, 16, 32, 32);
    std::snprintf(path, sizeof(path), "%s\\Boat.png", folder);
    QueueLoadDivGraph(boat_chips, path, 16, 2, 8, 32, 32);
    std::snprintf(path, sizeof(path), "%s\\sukima.png", kDefaultFolder);
    QueueLoadGraph(path, &warp_image);
}

void LoadStandImage(std::int16_t id) {
    if (id == 0) return;
    char path[128];
    // Ids 1000 and 1001 are the player's own stand pictures. Other ids load a three-digit file
    // name, so id 7 reads 007.png.
    if (id == 1000 || id == 1001)
        std::snprintf(path, sizeof(path), "%s\\%s", custom_player_images ? kCustomFolder : kDefaultFolder,
                      id == 1000 ? "GirlStand.png" : "BoyStand.png");
    else
        std::snprintf(path, sizeof(path), "dat\\vh_dat1\\talkImage\\stand\\%03d.png", id);
    QueueLoadGraph(path, &talk_stand_image);
}

void ReleaseStandImage() { ReleaseGraph(&talk_stand_image); }

// Moves alpha toward the target by speed, clamping at the target; a speed of 0 counts as 1. It
// returns 1 while short of the target. For example, alpha 250 with speed 10 and target 255 lands
// on 255 and returns 0.
int StepScreenFade(int white, int speed, int target) {
    screen_fade_white = static_cast<std::uint8_t>(white);
    if (speed == 0) speed = 1;
    if (screen_fade_alpha == target) return 0;
    int alpha = screen_fade_alpha;
    alpha = alpha < target ? (alpha + speed > target ? target : alpha + speed)
                           : (alpha - speed < target ? target : alpha - speed);
    screen_fade_alpha = static_cast<std::uint8_t>(alpha);
    return alpha == target ? 0 : 1;
}

void DrawScreenFade() {
    if (screen_fade_alpha < 1) return;
    const int level = screen_fade_white ? 255 : 0;
    KitFillImage(transition_cover, level, level, level, 255);
    // The blend level is restored to 255 afterwards so later draws are not faded.
    KitSetBlendMode(17, screen_fade_alpha);
    KitDrawImage(0, 0, transition_cover, 1);
    KitSetBlendMode(17, 255);
}

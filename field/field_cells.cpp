// Field cells: the grid of the loaded map, the per-frame cell pass (arrival counters, step effects,
// footprints and chip animations with their sounds), the render images and the passage queries.
// The field update runs the pass; the player and objects write marks; the drawing reads the cells.
#include "field/field_cells.h"

#include <cmath>
#include <vector>

#include "app/sound.h"
#include "field/map_files.h"
#include "field/map_objects.h"
#include "field/player.h"
#include "field/field_scene.h"
#include "field/field_services.h"
#include "kit/gfx_cells.h"
#include "kit/kit.h"

// Indexed as kind * kStepEffectFrames + frame; StepCell reads it and gives 0 for any frame outside
// the table.
int step_effect_cells[kStepEffectKinds * kStepEffectFrames];
// Render-image handles made by SetupFieldScreens; -1 is the failure value that function tests for.
int field_layer_target = 0, water_target = 0, reflection_target = 0, effect_target = 0, composition_target = 0;
// 32x32 pieces of water_target, 32 to a row, so the 1024 pieces cover the whole 1024x1024 image.
int water_pieces[1024];
// 16x16 pieces, 64 to a row: 4096 pieces cover the 1024x1024 image.
int composition_pieces[4096];
int effect_pieces[4096];
int chip_atlas = 0;
// 16x16 cells of the 128-wide atlas, 8 to a row. Each chip set is drawn 512 pixels below the last,
// so one set spans 32 rows of 8, or 256 cells.
int chip_cells[1024];
std::uint8_t player_locked = 0;
// Advanced once per UpdateFieldCells and wrapped at kAnimClockPeriod; looping chips divide it by
// their frame speed.
std::int32_t anim_clock = 0;
// Set to 1 by PlayOnceFrame and DoorFrame while an animation is playing; nothing in this file sets
// it back to 0.
std::uint8_t anim_busy = 0;
// Frames of the eight background chips read from map layer 12, rebuilt each UpdateFieldCells.
int background_tiles[4][4];
Vec2 camera_offset;
Rect map_bounds;

namespace {

// Only the loaded map's cells exist: level, then column, then row.
std::vector<FieldCell> cell_grid;
// 1 for each atlas cell whose chip is wholly opaque (empty when the atlas could not be read).
std::vector<std::uint8_t> chip_opaque;
// Grid size in cells, both 0 until ResetFieldCells; CellAt checks against these values.
int grid_w = 0, grid_h = 0;

// Truncation sends -0.5 to 0, so a slightly negative coordinate falls in column or row 0.
int Cell(float v) { return static_cast<int>(v); }  // truncated toward zero

// Half-open test: x == map_bounds.r is outside.
bool InsideMap(int x, int y) { return x >= map_bounds.l && y >= map_bounds.t && x < map_bounds.r && y < map_bounds.b; }

// Marks land only in the clamped visible window, because only those cells get the per-frame pass
// that uses the marks and then clears them.
FieldCell* WindowCell(int level, float fx, float fy) {
    if (level < 0 || level > 1) return nullptr;
    const int x = Cell(fx), y = Cell(fy);
    const CellWindow w = GetVisibleCells(true);
    if (x < w.x0 || y < w.y0 || x >= w.x1 || y >= w.y1) return nullptr;
    return CellAt(level, x, y);
}

// Unlike WindowCell, this accepts any cell of the map, visible or not.
FieldCell* MapCell(int level, float fx, float fy) {
    if (level < 0 || level > 1) return nullptr;
    const int x = Cell(fx), y = Cell(fy);
    if (!InsideMap(x, y)) return nullptr;
    return CellAt(level, x, y);
}

// Stops at kCounterStop so that a uint8_t counter never wraps back to a value that would replay an
// effect.
void Tick(std::uint8_t& counter) {
    if (counter < kCounterStop) ++counter;
}

// Counters of one presence pair: arrival restarts when the mark appears, departure when it goes.
void AdvancePresence(std::uint8_t now, std::uint8_t prev, std::uint8_t& arrived, std::uint8_t& left) {
    // The counters tick before any reset. A mark set in frame N gives arrived 0 in N's pass and 1
    // in the next pass if it is set again; a mark that goes away gives left 0 in the pass that
    // sees it gone.
    Tick(arrived);
    Tick(left);
    if (now && now != prev) arrived = 0;
    if (!now && prev) left = 0;
}

int StepCell(int kind, int frame) {
    if (frame < 0 || frame >= kStepEffectFrames) return 0;
    return step_effect_cells[kind * kStepEffectFrames + frame];
}

// Kinds 1-3 show frame body_arrived / 8 over arrivals 1-31; for example 9 gives frame 1 and 31
// gives frame 3.
void ApplyStepEffect(FieldCell& c, int kind, int x, int y) {
    switch (kind) {
        case 1:
        case 2:
        case 3:
            c.effect_offset[kind] = {-8.0f, -8.0f};
            if (c.body_arrived >= 1 && c.body_arrived <= 31) c.effect_image[kind] = StepCell(kind, c.body_arrived / 8);
            break;
        case 4:
            // The sound plays once, in the pass where body_arrived is 1. The pass code is read on
            // level 0 whatever the cell's own level is.
            if (c.body_arrived == 1 && GetPassCode(0, static_cast<float>(x), static_cast<float>(y)) != 8 &&
                field_player.mode != 2)
                PlaySe(33);
            c.effect_offset[4] = {-8.0f, -8.0f};
            // Shown five frames late: arrivals 6-36 map through (b - 5) / 8 to frames 0-3.
            if (c.body_arrived >= 6 && c.body_arrived <= 36) c.effect_image[4] = StepCell(4, (c.body_arrived - 5) / 8);
            break;
        case 5:
        case 6:
            c.effect_offset[kind] = {0.0f, 0.0f};
            // Footprints show while stand_left runs 1-63. At 63 print_on is cleared, so the print
            // ends on that frame.
            if (c.stand_left >= 1 && c.stand_left <= 63 && c.print_on) {
                if (c.stand_left == 63) c.print_on = 0;
                Vec2 offset;
                const int f = FootprintCell(c, &offset);
                c.effect_offset[kind] = offset;
                if (c.print_dir != 0 && f >= 0) c.effect_image[kind] = StepCell(kind, f);
            }
            break;
        // Kinds 8 and 9 share frame 0 of kind 8's images and differ only in their offset.
        case 8: c.effect_offset[8] = {-92.0f, -92.0f}, c.effect_image[8] = StepCell(8, 0); break;
        case 9: c.effect_offset[9] = {-92.0f, -80.0f}, c.effect_image[9] = StepCell(8, 0); break;
        default: break;
    }
}

// Frame of a chip played once as a sprite comes over the cell (modes 2 and 3).
int PlayOnceFrame(int body_arrived, int s, int n) {
    // For example s = 4 and n = 3: an arrival of 1 gives u = 5 and frame 1, and 8 gives u = 12,
    // which is not below 12, so frame 0. Frames 1 to n-1 play once, and frame 0 is shown at rest.
    const int u = body_arrived + s;
    if (body_arrived != 0 && u < n * s) {
        anim_busy = 1;
        return u / s;
    }
    return 0;
}

// Frame of a switch or door (modes 4 and 5): opens while stood on, closes backwards after.
int DoorFrame(const FieldCell& c, int s, int n) {
    if (c.stand_now) {
        // Rounds up, so that with s = 4 and n = 3, stand_arrived 1 gives frame 1 and 5 gives frame
        // 2; from 9 on it holds n-1.
        const int v = (c.stand_arrived + s - 1) / s;
        if (v < n) {
            anim_busy = 1;
            return v;
        }
        return n - 1;
    }
    // Closing runs backwards: with s = 4 and n = 3, stand_left 0 gives u = 11 and frame 2, 4 gives
    // 7 and frame 1, and 12 gives -1, which is rest frame 0.
    const int u = n * s - c.stand_left - 1;
    if (u >= 0) {
        anim_busy = 1;
        return u / s;
    }
    return 0;
}

int AnimationFrame(const ChipAttribute& chip, int kind, const FieldCell& c, int level, int x, int y) {
    const int s = ChipFrameSpeed(chip), n = ChipFrameCount(chip);
    // Modes 3 and 5 follow the counters of the same-level cell below; on the bottom map row there
    // is none, so the frame is 0.
    const bool bottom_row = y + 1 >= map_bounds.b;
    const FieldCell* below = bottom_row ? nullptr : CellAt(level, x, y + 1);
    switch (chip.anim_mode) {
        // Mode 1 loops on the shared clock, so every cell with the same chip shows the same frame.
        case 1: return (anim_clock / s) % n;
        case 2:
            // Only a chip whose step effect is kind 1 plays the sound.
            if (kind == 1 && c.body_arrived == 1) PlaySe(30);
            return PlayOnceFrame(c.body_arrived, s, n);
        case 3:
            if (!below) return 0;
            if (kind == 1 && below->body_arrived == 1) PlaySe(30);
            return PlayOnceFrame(below->body_arrived, s, n);
        case 4:
            // The switch sound plays on the first frame of standing on the cell and on the first
            // frame after leaving it.
            if (c.stand_arrived == 1 || c.stand_left == 1) {
                if (chip.step_sound == 1) PlaySe(31);
                if (chip.step_sound == 2) PlaySe(32);
            }
            return DoorFrame(c, s, n);
        case 5: return below ? DoorFrame(*below, s, n) : 0;
        default: return 0;
    }
}

// The chip set and attribute of a map cell value; null when the set number is not 0-3.
const ChipAttribute* ChipOf(std::uint16_t value, int* set, int* chip) {
    *set = value >> 8;
    *chip = value & 0xFF;
    // For example, the value 0x0205 is chip 5 of set 2. The high byte can reach 255, so any set
    // number from kChipSetCount up gives null.
    if (*set >= kChipSetCount) return nullptr;
    return &chip_attributes[*set][*chip];
}

// Tile 0 is taken as no chip and gives image 0.
int ChipImage(int set, int tile) { return tile == 0 ? 0 : chip_cells[set * kChipsPerSet + tile]; }

// The counters advance before the effects and frames are chosen, so both see this pass's values.
void UpdateCell(FieldCell& c, int level, int x, int y) {
    AdvancePresence(c.stand_now, c.stand_prev, c.stand_arrived, c.stand_left);
    Tick(c.dust_frames);
    AdvancePresence(c.body_now, c.body_prev, c.body_arrived, c.body_left);
    // The dust image is cleared each pass and set again only while dust_frames is in 1-31. Outside
    // that range dust_on turns off.
    c.effect_image[7] = 0;
    if (c.dust_on) {
        c.effect_offset[7] = {-8.0f, -8.0f};
        if (c.dust_frames >= 1 && c.dust_frames <= 31)
            c.effect_image[7] = StepCell(7, c.dust_frames / 8);
        else
            c.dust_on = 0;
    }
    for (int k = 0; k < 4; ++k) {
        int set = 0, chip = 0;
        // Level 0 reads chip layers 0-3 and level 1 reads layers 4-7.
        const ChipAttribute* a = ChipOf(GetMapCell(4 * level + k, x, y), &set, &chip);
        if (!a) {
            c.tile_image[k] = 0;
            continue;
        }
        const int kind = ChipStepEffect(*a);
        // The kind's image is cleared first, so it shows only while ApplyStepEffect finds its
        // condition true in this pass.
        c.effect_image[kind] = 0;
        c.effect_spare[kind] = 0;
        ApplyStepEffect(c, kind, x, y);
        const int frame = AnimationFrame(*a, kind, c, level, x, y);
        c.tile_image[k] = ChipImage(set, ChipFrameTile(*a, frame));
    }
}

}  // namespace

// Layout is level, then column, then row. For example, with w = 10 and h = 8, cell (1, 2, 3) is at
// index (10 + 2) * 8 + 3 = 99. Any index outside the grid gives null.
FieldCell* CellAt(int level, int x, int y) {
    if (level < 0 || level > 1 || x < 0 || y < 0 || x >= grid_w || y >= grid_h) return nullptr;
    return &cell_grid[(static_cast<std::size_t>(level) * grid_w + x) * grid_h + y];
}

void ResetFieldCells(int width, int height) {
    grid_w = width > 0 ? width : 0;
    grid_h = height > 0 ? height : 0;
    FieldCell fresh{};
    // The counters start stopped, so a freshly loaded map plays no arrival effect, door opening,
    // sound or closing animation as if something had just come or gone.
    fresh.stand_arrived = fresh.stand_left = fresh.body_arrived = fresh.body_left = kCounterStop;
    cell_grid.assign(static_cast<std::size_t>(2) * grid_w * grid_h, fresh);
    map_bounds = {0, 0, grid_w, grid_h};
}

// Returns -1 when the water or reflection target could not be made, before any piece is cut; the
// result of every other image is not tested.
int SetupFieldScreens() {
    player_locked = 0;
    field_layer_target = KitCreateRenderImage(256, 256, 1);
    water_target = KitCreateRenderImage(1024, 1024, 0);
    reflection_target = KitCreateRenderImage(1024, 1024, 1);
    effect_target = KitCreateRenderImage(1024, 1024, 1);
    composition_target = KitCreateRenderImage(1024, 1024, 1);
    chip_atlas = KitCreateRenderImage(128, 2048, 1);
    transition_cover = KitCreateRenderImage(960, 720, 1);
    if (water_target == -1 || reflection_target == -1) return -1;
    for (int i = 0; i < 1024; ++i) water_pieces[i] = KitSubImage((i % 32) * 32, (i / 32) * 32, 32, 32, water_target);
    for (int i = 0; i < 4096; ++i)
        composition_pieces[i] = KitSubImage((i % 64) * 16, (i / 64) * 16, 16, 16, composition_target);
    for (int i = 0; i < 4096; ++i) effect_pieces[i] = KitSubImage((i % 64) * 16, (i / 64) * 16, 16, 16, effect_target);
    for (int i = 0; i < 1024; ++i) chip_cells[i] = KitSubImage((i % 8) * 16, (i / 8) * 16, 16, 16, chip_atlas);
    LoadObjGLoadFlag();
    return 0;
}

// Each loaded set, skipping the handles 0 and -1, is drawn into the atlas. The previous draw
// target is restored even when switching to the atlas failed.
void RebuildChipAtlas() {
    const int target = KitGetDrawTarget();
    if (KitSetDrawTarget(chip_atlas) == 0) {
        KitClearTarget(nullptr);
        for (int k = 0; k < kChipSetCount; ++k)
            if (chip_set_images[k] != 0 && chip_set_images[k] != -1) KitDrawImage(0, 512 * k, chip_set_images[k], 1);
    }
    KitSetDrawTarget(target);
    // The opaque table is kept only when all 1024 cells were measured; otherwise it is emptied,
    // and ChipHidesWater is then false for every chip.
    if (KitOpaqueCells(chip_atlas, 16, 16, &chip_opaque) != 1024) chip_opaque.clear();
}

bool ChipHidesWater(int chip_image) {
    // The image handle is turned back into a cell index by its distance from chip_cells[0]; the
    // equality test below confirms that the guess points at the same handle.
    const int i = chip_image - chip_cells[0];
    return i >= 0 && i < static_cast<int>(chip_opaque.size()) && chip_cells[i] == chip_image && chip_opaque[static_cast<std::size_t>(i)];
}

Vec2 GetScreenOrigin(float player_x, float player_y) {
    // The 128 offset centres the player in the 256x256 field layer. For example, a player x of 200
    // with a camera offset of 0 gives an origin x of -72.
    return {128.0f - player_x - camera_offset.x, 128.0f - player_y - camera_offset.y};
}

CellWindow GetVisibleCells(bool clamp) {
    // The camera offset is counted in 16-pixel cells. For example, player cell 15 with an offset
    // of 32 gives cx 17 and a window of 7 to 28 (exclusive), 21 cells wide.
    const int cx = static_cast<int>(field_player.cell.x + camera_offset.x / 16.0f);
    const int cy = static_cast<int>(field_player.cell.y + camera_offset.y / 16.0f);
    CellWindow w{cx - 10, cy - 10, cx + 11, cy + 11};
    if (clamp) {
        if (w.x0 < map_bounds.l) w.x0 = map_bounds.l;
        if (w.y0 < map_bounds.t) w.y0 = map_bounds.t;
        if (w.x1 > map_bounds.r) w.x1 = map_bounds.r;
        if (w.y1 > map_bounds.b) w.y1 = map_bounds.b;
    }
    return w;
}

// Settle marks the presence as long established: prev is 1 and arrived is stopped, so the next
// pass starts no arrival effect or sound.
void MarkStanding(int level, bool settle, float x, float y) {
    if (FieldCell* c = WindowCell(level, x, y)) {
        c->stand_now = 1;
        if (settle) c->stand_prev = 1, c->stand_arrived = kCounterStop;
    }
}

void MarkBody(int level, bool settle, float x, float y) {
    if (FieldCell* c = WindowCell(level, x, y)) {
        c->body_now = 1;
        if (settle) c->body_prev = 1, c->body_arrived = kCounterStop;
    }
}

// dust_frames starts at 0 and is ticked to 1 in the next pass, which shows the first dust frame.
void StartDust(int level, float x, float y) {
    if (FieldCell* c = WindowCell(level, x, y)) c->dust_frames = 0, c->dust_on = 1;
}

void LeaveFootprint(int level, int turn, int dir, int foot, float x, float y) {
    if (FieldCell* c = WindowCell(level, x, y)) {
        c->print_on = 1;
        c->print_turn = static_cast<std::uint8_t>(turn);
        c->print_dir = static_cast<std::uint8_t>(dir);
        c->print_foot = static_cast<std::uint8_t>(foot);
    }
}

void SetCellOccupant(int level, int id, float x, float y) {
    // Cell (0, 0) never takes an occupant and always reads as 0.
    if (id < 0 || id >= kMapObjectSlots || (Cell(x) == 0 && Cell(y) == 0)) return;
    if (FieldCell* c = MapCell(level, x, y)) c->occupant = static_cast<std::uint16_t>(id);
}

int GetCellOccupant(int level, float x, float y) {
    if (Cell(x) == 0 && Cell(y) == 0) return 0;
    const FieldCell* c = MapCell(level, x, y);
    return c ? c->occupant : 0;
}

void SetPlayerMark(float x, float y, std::uint8_t value) {
    if (FieldCell* c = MapCell(field_player.level, x, y)) c->player_mark = value;
}

int GetPlayerMark(int level, float x, float y) {
    const FieldCell* c = MapCell(level, x, y);
    return c ? c->player_mark : 0;
}

int GetPassCode(int level, float x, float y) {
    // 255 stands for outside the map or a level other than 0-1; the pass codes are map layers 8
    // and 9.
    if (level < 0 || level > 1 || !InsideMap(Cell(x), Cell(y))) return 255;
    return GetMapCell(8 + level, Cell(x), Cell(y));
}

int CanPlayerEnter(float to_x, float to_y, float from_x, float from_y) {
    const int level = field_player.level;
    if (!InsideMap(Cell(to_x), Cell(to_y))) return 0;
    const int occupant = GetCellOccupant(level, to_x, to_y);
    // Solid objects 1-767 block the player. An object from kFirstWarpObject up blocks only while
    // it is inactive.
    if (occupant >= 1 && occupant <= 767 && map_objects[occupant].solid) return 0;
    if (occupant >= kFirstWarpObject && !field_objects[occupant].active) return 0;
    const int to = GetPassCode(level, to_x, to_y), from = GetPassCode(level, from_x, from_y);
    // Codes 4-7 are one-way: 4 is entered only moving down, 5 only moving left, 6 only moving
    // right and 7 only moving up. Codes 8 and 10 are entered only from 8.
    switch (to) {
        case 0:
        case 15: return from != 1;
        case 1: return from != 0 && from != 8 && from != 15;
        case 3:
        case 9: return 0;
        case 4: return Cell(to_y) > Cell(from_y);
        case 5: return Cell(to_x) < Cell(from_x);
        case 6: return Cell(to_x) > Cell(from_x);
        case 7: return Cell(to_y) < Cell(from_y);
        case 8:
        case 10: return from == 8;
        default: return 1;  // 2, 11-14, 16 and above
    }
}

int CanObjectEnter(int level, bool keep_near, float to_x, float to_y, float from_x, float from_y, float home_x,
                   float home_y) {
    if (!InsideMap(Cell(to_x), Cell(to_y))) return 0;
    // Objects keep out of occupied cells and player-marked cells. With keep_near they stay within
    // 2 cells of home, and they only ever move between cells with the same pass code.
    if (GetCellOccupant(level, to_x, to_y) != 0 || GetPlayerMark(level, to_x, to_y) != 0) return 0;
    if (keep_near && (std::fabs(Cell(to_x) - home_x) > 2.0f || std::fabs(Cell(to_y) - home_y) > 2.0f)) return 0;
    return GetPassCode(level, from_x, from_y) == GetPassCode(level, to_x, to_y) ? 1 : 0;
}

int FootprintCell(const FieldCell& c, Vec2* offset) {
    // The fade is stand_left / 16, capped at 3. For example, stand_left 40 gives 2.
    const int fade = c.stand_left / 16 > 3 ? 3 : c.stand_left / 16;
    const int d = c.print_dir, p = c.print_foot;
    *offset = {0.0f, 0.0f};
    int f;
    if (c.print_turn == 1) {
        // Turn prints use the corner frames 32-47, picked by foot and direction; any other pair
        // falls back to 4 * d + 12.
        if ((p == 1 && d == 2) || (p == 3 && d == 4))
            f = 32 + fade;
        else if ((p == 1 && d == 3) || (p == 2 && d == 4))
            f = 36 + fade;
        else if ((p == 4 && d == 2) || (p == 3 && d == 1))
            f = 40 + fade;
        else if ((p == 4 && d == 3) || (p == 2 && d == 1))
            f = 44 + fade;
        else
            f = 4 * d + 12 + fade;
    } else {
        f = 4 * d - 4 + fade;
        // For example, d = 2 with foot 0 gives r = ((2 % 3 + 2) % 4) + 1 = 1 and m = 1, so the
        // print shifts one unit in direction 1.
        const int r = p ? ((d + d / 2) % 4) + 1 : ((d % 3 + d) % 4) + 1;
        const int m = d == 0 ? 0 : (d == 2 || d == 3) ? 1 : 3;
        const Vec2 unit = DirectionVector(static_cast<std::uint8_t>(r));
        *offset = {unit.x * m, unit.y * m};
    }
    // A frame beyond the table gives -1, and ApplyStepEffect then leaves the image unset.
    return f >= 0 && f < kStepEffectFrames ? f : -1;
}

void UpdateFieldCells() {
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 4; ++i) {
            int set = 0, chip = 0;
            // The eight background chips come from a two-column strip of layer 12: i picks the
            // column (i % 2) and half of each row pair.
            const ChipAttribute* a = ChipOf(GetMapCell(12, i % 2, 2 * k + i / 2), &set, &chip);
            if (!a) {
                background_tiles[k][i] = 0;
                continue;
            }
            const int frame = (anim_clock / ChipFrameSpeed(*a)) % ChipFrameCount(*a);
            background_tiles[k][i] = ChipImage(set, ChipFrameTile(*a, frame));
        }
    const CellWindow w = GetVisibleCells(true);
    // The pass runs bottom-up, so each cell below is updated before the cell above it reads its
    // counters for modes 3 and 5.
    for (int level = 0; level < 2; ++level)
        for (int y = w.y1 - 1; y >= w.y0; --y)
            for (int x = w.x1 - 1; x >= w.x0; --x)
                if (FieldCell* c = CellAt(level, x, y)) UpdateCell(*c, level, x, y);
    // The marks move into prev and are cleared only after every cell has been updated, so a
    // presence must be marked again each frame to stay.
    for (int level = 0; level < 2; ++level)
        for (int y = w.y0; y < w.y1; ++y)
            for (int x = w.x0; x < w.x1; ++x)
                if (FieldCell* c = CellAt(level, x, y)) {
                    c->stand_prev = c->stand_now;
                    c->stand_now = 0;
                    c->body_prev = c->body_now;
                    c->body_now = 0;
                }
    anim_clock = (anim_clock + 1) % kAnimClockPeriod;
}

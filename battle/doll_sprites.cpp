// The dolls on the battle screen (see doll_sprites.h).
#include "battle/doll_sprites.h"

#include <algorithm>
#include <cmath>

#include "app/geometry.h"
#include "app/image_draw.h"
#include "app/window.h"
#include "battle/battle_graphics.h"
#include "battle/battle_records.h"
#include "battle/entry_anims.h"
#include "data/doll_records.h"
#include "data/doll_services.h"
#include "data/text_tables.h"
#include "kit/gfx.h"
#include "kit/system.h"

// Per-side animation state, indexed by side 0 and 1 like battle_sides; UpdateSide writes it each
// frame and DrawDoll reads it.
DollPoseState doll_pose[2];
std::int32_t stripe_rise_counter = 0;
std::int32_t stripe_fall_counter = 0;
int doll_canvas = 0;
int doll_image = 0;

namespace {

// Blend mode ids handed to KitSetBlendMode: 17 draws with alpha opacity, 18 adds; the drawing
// paths here end back on 17 at 255.
constexpr int kBlendAlpha = 17;
constexpr int kBlendAdd = 18;
// Width and height of one sprite cell and of the work images in pixels, and the wrap length of the
// stripe scroll.
constexpr int kCellSize = 128;
// Last entry frame that draws a burst; frames 1..59 give phases 0..9 of six frames each, of which
// the tables below use 0..5.
constexpr int kEntryLastFrame = 59;
constexpr int kPoisonElement = 12;
constexpr int kLightElement = 9;
// Cells in the shard sheet, so the highest cell index is 15.
constexpr int kKakeraCells = 16;
// Idle cycle length per the doll's met minute (mod 6).
constexpr int kIdlePeriods[6] = {14, 14, 16, 14, 16, 12};
// The entry burst sheet of each element (element 9 draws the single light image instead).
constexpr int kNoGrid = -1;
constexpr int kEntryGrids[16] = {
    kNoGrid,          kGridEntryMu,     kGridEntryHonoo, kGridEntryMizu,      kGridEntryShizen, kGridEntryDaichi,
    kGridEntryKoutetsu, kGridEntryKaze, kGridEntryKaminari, kNoGrid,          kGridEntryYami,   kGridEntryMei,
    kGridEntryDoku,   kGridEntryTou,    kGridEntryMaboroshi, kGridEntryOto};

// The opacity is truncated toward zero, so 0.9 draws as 0.
void SetBlend(int mode, double opacity) { KitSetBlendMode(mode, static_cast<int>(opacity)); }

// The active party doll's HP share decides how slowly the doll idles: f doubles at each halving below 1/2.
int IdleSlowdown(const BattleDoll& doll, const PartyDoll& party) {
    // Stats slot 0 serves as the maximum HP; a zero maximum counts as a full share, so the
    // division is skipped.
    const double max_hp = doll.stats[0];
    const double share = max_hp > 0 ? party.hp / max_hp : 1.0;
    int f = 1;
    while (share < 0.5 / f && f < 8) f *= 2;
    // Worked: share 0.3 gives f 2 (below 0.5, not below 0.25); share 0.1 passes 0.5, 0.25 and
    // 0.125 and stops at the cap, f 8, so the idle cycle runs eight times slower.
    return f;
}

// Advances one side's pose by a frame: a pose change restarts pose_counter at 0, each pose maps
// the counter to a body cell and overlay cells, and the seal circle and option ring step toward
// their current state.
void UpdateSide(int side) {
    BattleDoll& doll = battle_sides[side].doll;
    DollPoseState& p = doll_pose[side];
    if (doll.pose != p.last_pose) {
        p.pose_counter = 0;
        p.last_pose = doll.pose;
    }
    // Overlays are cleared every frame; only poses 2 and 4 set them again below.
    p.hit_cell_a = 0;
    p.hit_cell_b = 0;
    const int n = p.pose_counter;
    switch (doll.pose) {
    case 1:
        p.attack_hold = 1;
        // Attack: cell 5 for frames 0..7, then 4 and 3 alternate every 8 frames (n 8..15 gives 4,
        // 16..23 gives 3). attack_hold lets idle keep cell 5 afterwards.
        p.pose_cell = n < 8 ? 5 : 3 + (n / 8) % 2;
        break;
    case 2:
        p.attack_hold = 0;
        p.pose_cell = 6 + (n / 8) % 2;
        // Hurt with the barrier A overlay cycling through cells 1..6, four frames each, while the
        // body alternates cells 6 and 7.
        p.hit_cell_a = (n / 4) % 6 + 1;
        break;
    case 3:
        p.attack_hold = 0;
        p.pose_cell = 6 + (n / 8) % 2;
        break;
    case 4:
        p.attack_hold = 0;
        p.pose_cell = 6 + (n / 8) % 2;
        // The barrier B overlay plays cells 1..5 once over 20 frames, then stays off.
        if (n < 20) p.hit_cell_b = n / 4 + 1;
        break;
    default: {
        const PartyDoll& party = *GetBattleDollParty(doll);
        DollCore core;
        UnscrambleDollCore(&party.stored, &core);
        // Idle period: the base length picked by the met minute times the HP slowdown, e.g. base
        // 16 with f 2 gives 32 frames per cell.
        const int period = kIdlePeriods[core.met_minute % 6] * IdleSlowdown(doll, party);
        p.pose_cell = (n / period) % 4;
        // (n / period) % 4 runs 0,1,2,3 and 3 becomes 1, so idle swings 0,1,2,1.
        if (p.pose_cell == 3) p.pose_cell = 1;
        // Entering idle reset pose_counter, so after an attack the first 8 idle frames show cell 5
        // and the hold ends on frame 8.
        if (p.attack_hold == 1) {
            if (n < 8) {
                p.pose_cell = 5;
            } else {
                p.attack_hold = 0;
            }
        }
        break;
    }
    }
    p.pose_counter += 1;
    if (doll.seal_counter > 0) {
        // The seal circle grows by 0.05 a frame up to 1 while sealed (20 frames from 0) and
        // shrinks by 0.05 a frame after.
        p.seal_circle_scale = p.seal_circle_scale < 1.0 ? p.seal_circle_scale + 0.05 : 1.0;
    } else if (p.seal_circle_scale > 0.0) {
        p.seal_circle_scale -= 0.05;
    }
    // The ring turns one degree a frame only while it is visible, the same condition DrawDoll uses
    // to draw it.
    if (doll.barrier_option && doll.ring_size > 0.0f && doll.ring_opacity > 0.0f)
        p.ring_angle = (p.ring_angle + 1) % 360;
}

// An out-of-range costume or species falls back to 0, keeping the sprite and height lookups on
// index 0.
int Costume(const BattleDoll& doll) { return doll.costume < 4 ? doll.costume : 0; }
int SpeciesOf(const BattleDoll& doll) { return doll.display_species < 512 ? doll.display_species : 0; }

// Composes the sprite cell with its flashes and stripes into doll_image, keeping the sprite's outline,
// then pixelates it by the mosaic level.
void ComposeSprite(BattleDoll& doll, int side) {
    // Each side owns 8 cells of the sprite sheet: side 1's pose cell 5 is cell 13.
    const int sprite = GetDollSpriteCell(SpeciesOf(doll), Costume(doll), side * 8 + doll_pose[side].pose_cell);
    KitSetDrawTarget(doll_canvas);
    KitClearTarget();
    KitDrawImage(0, 0, sprite, 1);
    // Flashes tint the whole cell; the channel blend below cuts them back to the sprite's outline.
    if (doll.flash1_opacity > 0.0f) {
        SetBlend(kBlendAlpha, doll.flash1_opacity);
        KitDrawRect(0, 0, kCellSize, kCellSize, static_cast<unsigned>(doll.flash1_colour), 1);
    }
    if (doll.flash2_opacity > 0.0f) {
        SetBlend(kBlendAlpha, doll.flash2_opacity);
        KitDrawRect(0, 0, kCellSize, kCellSize, static_cast<unsigned>(doll.flash2_colour), 1);
    }
    KitSetBlendMode(kBlendAlpha, 255);
    SetBlend(kBlendAlpha, doll.stripe_opacity);
    if (doll.stripe_mode == 1) {
        // The rise counter steps down each time any doll draws rising stripes, so two dolls in
        // mode 1 move it twice a frame. Eight strips 16 px apart are drawn at r + 128, within
        // 1..128.
        stripe_rise_counter -= 1;
        for (int i = 0; i < kCellSize; i += 16) {
            const int r = (stripe_rise_counter - i) % kCellSize;  // -127..0 once the counter is negative
            KitDrawImage(0, r + kCellSize, BattleGridCell(kGridStatusRank, 0), 1);
        }
    } else if (doll.stripe_mode == 2) {
        // Falling stripes step the shared counter up; (counter + i) % 128 places eight strips 16
        // px apart.
        stripe_fall_counter += 1;
        for (int i = 0; i < kCellSize; i += 16)
            KitDrawImage(0, (stripe_fall_counter + i) % kCellSize, BattleGridCell(kGridStatusRank, 1), 1);
    }
    KitSetBlendMode(kBlendAlpha, 255);
    KitSetDrawTarget(game_buffer);
    KitFillImage(doll_image, 0, 0, 0, 0);
    // Channel select: red, green and blue of the canvas, alpha of the sprite.
    KitBlendImagesTo(sprite, doll_canvas, doll_image, 255, 1, 4, 5, 6, 3);

    // The mosaic level is clamped to 0..255 and written back into the doll.
    const std::int32_t stored = doll.mosaic;
    const int level = std::clamp(stored, 0, 255);
    doll.mosaic = level;
    if (level > 0) {
        // k is the block size: level 255 gives 8, level 100 gives 3 (700 / 255 = 2, plus 1), and
        // levels 1..36 give 1, which leaves the image unchanged.
        const int k = level * 7 / 255 + 1;
        KitSetDrawTarget(doll_canvas);
        KitClearTarget();
        // Shrinking into the canvas by 1/k and stretching back by k leaves k x k blocks;
        // doll_image holds the result and the game buffer is the target again.
        DrawGraphScaled(0, doll_image, 0, 1.0f / static_cast<float>(k), 1);
        KitSetDrawTarget(doll_image);
        KitClearTarget();
        DrawGraphScaled(0, doll_canvas, 0, static_cast<float>(k), 1);
        KitSetDrawTarget(game_buffer);
    }
}

// The element's entry burst for the current entry_growth_counter frame: light has its own growing
// flash, elements 1..15 go through EntryBurstDraws, and other elements draw nothing. Side 1 is
// mirrored.
void DrawEntryBurst(const BattleDoll& doll, int side, int px, int py, double s) {
    const int counter = entry_growth_counter[side];
    const int element = doll.element1;
    if (element == kLightElement) {
        // Light: frames 1..35, additive opacity 255 - 7 x counter (frame 35 gives 10) and scale
        // 0.03 x s per frame (frame 35 gives 1.05 x s).
        if (counter < 1 || counter > 35) return;
        KitSetSamplingMode(1);
        KitSetBlendMode(kBlendAdd, 255 - 7 * counter);
        KitDrawImageRotated(px, py, counter * 0.03 * s, 0.0, battle_graphics.images[kImgHikari], 1, side == 1);
        KitSetSamplingMode(0);
        return;
    }
    if (element < 1 || element > 15) return;
    EntryBurstDraw draws[2];
    const int count = EntryBurstDraws(element, counter, draws);
    // Other bursts sit at a fixed height, 526 - 50 x s, not at the sprite's y; s 1.0 gives 476.
    const int y = 526 - static_cast<int>(s * 50.0);
    for (int k = 0; k < count; ++k) {
        if (draws[k].bilinear) KitSetSamplingMode(1);
        KitSetBlendMode(draws[k].blend, draws[k].opacity);
        // kEntryGrids holds a sheet for each element 1..15 except 9, which returned above.
        const int cell = BattleGridCell(static_cast<BattleGrid>(kEntryGrids[element]), draws[k].cell);
        KitDrawImageRotated(px, y, s, 0.0, cell, 1, side == 1);
        if (draws[k].bilinear) KitSetSamplingMode(0);
    }
}

// The barrier option's ring: three sparkles on a turning triangle and the barrier image mapped on it.
void DrawOptionRing(const BattleDoll& doll, int side, double s) {
    // Ring radius: ring_size x 32 scaled by sprite size and vertical scale; the centre sits 24 x s
    // to the right of the base on side 0 and to the left on side 1.
    const double r = doll.ring_size * 32.0 * s * doll.scale_y;
    float base[2];
    GetDollSpriteBasePos(doll, base);
    const double bx = base[0] + (side == 0 ? 24.0 * s : -24.0 * s);
    const double by = base[1];
    float x[4], y[4];
    // Points at ring_angle + 0, 120, 240 and 360 degrees: the fourth repeats the first, so the
    // quad below is the triangle. x is halved to flatten the ring and y moved by -8 x s.
    for (int k = 0; k < 4; ++k) {
        Vec2 v = VectorFromAngleD(static_cast<float>(r), (doll_pose[side].ring_angle + 120 * k) * kPi / 180.0);
        v.y = static_cast<float>(v.y - 8.0 * s);
        x[k] = static_cast<float>(bx + 0.5 * v.x);
        y[k] = static_cast<float>(by + v.y);
    }
    const int sparkle = battle_graphics.images[kImgAccCons];
    const double sparkle_scale = doll.ring_size * 0.5;
    KitSetSamplingMode(1);
    // The sparkles are drawn both under and over the additive barrier image.
    for (int k = 0; k < 3; ++k) KitDrawImageRotatedF(x[k], y[k], sparkle_scale, 0.0, sparkle, 1, 0);
    SetBlend(kBlendAdd, doll.ring_opacity);
    KitDrawImageQuadF(x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3], battle_graphics.images[kImgBarrierOp], 1);
    for (int k = 0; k < 3; ++k) KitDrawImageRotatedF(x[k], y[k], sparkle_scale, 0.0, sparkle, 1, 0);
    KitSetSamplingMode(0);
}

}  // namespace

// Returns how many entries of out were filled; frames outside 1..59 and unhandled elements give 0.
// phase = counter / 6, so frames 6..11 are phase 1.
int EntryBurstDraws(int element, int counter, EntryBurstDraw out[2]) {
    if (counter < 1 || counter > kEntryLastFrame) return 0;
    const int phase = counter / 6;
    auto one = [&](int cell, int blend, int opacity, bool bilinear = false) {
        out[0] = {cell, blend, opacity, bilinear};
        return 1;
    };
    switch (element) {
    case 1:  // basic
        if (phase <= 2) return one(phase, kBlendAdd, 255);
        // Basic keeps cell 2 for frames 18..35 with opacity 423 - 14 x counter: frame 18 gives
        // 171, frame 24 gives 87.
        if (counter >= 18 && counter <= 35) return one(2, kBlendAdd, 423 - 14 * counter);
        return 0;
    case 2:   // fire
    case 3:   // water
    case 14:  // illusion
    case 15:  // sound
        return phase <= 4 ? one(phase, kBlendAdd, 255) : 0;
    case 10:  // dark
        return phase <= 4 ? one(phase, kBlendAlpha, 255) : 0;
    case 4:  // nature
        if (phase <= 2) return one(phase, kBlendAdd, 255);
        if (phase == 3) return one(2, kBlendAdd, 255, true);
        if (phase == 4) return one(3, kBlendAdd, 255, true);
        // Nature, earth and steel step cells 0,1,2,2,3,3 over phases 0..5, the last at opacity 64;
        // nature samples bilinearly from phase 3.
        if (phase == 5) return one(3, kBlendAdd, 64, true);
        return 0;
    case 5:    // earth
    case 6: {  // steel
        const int blend = element == 5 ? kBlendAlpha : kBlendAdd;
        if (phase <= 2) return one(phase, blend, 255);
        if (phase == 3) return one(2, blend, 255);
        if (phase == 4) return one(3, blend, 255);
        if (phase == 5) return one(3, blend, 64);
        return 0;
    }
    case 7:    // wind
    case 11: {  // nether
        const int blend = element == 7 ? kBlendAlpha : kBlendAdd;
        // Phases 0 and 5 show cell 0 faintly; phases 1..4 alternate cells 2,1,2,1 through 1 +
        // phase % 2.
        if (phase == 0 || phase == 5) return one(0, blend, 64);
        if (phase <= 4) return one(1 + phase % 2, blend, 255);
        return 0;
    }
    case 8:  // thunder
        if (phase == 0) return one(0, kBlendAdd, 255);
        if (phase <= 4) return one(1 + phase % 2, kBlendAdd, 255);
        if (phase == 5) return one(3, kBlendAdd, 255);
        return 0;
    case 13:  // fighting
        if (phase == 0 || phase == 5) return one(0, kBlendAdd, 64);
        // phase % 2 alternates cells 1,0,1,0 over phases 1..4.
        if (phase <= 4) return one(phase % 2, kBlendAdd, 255);
        return 0;
    case 12: {  // poison: a back cell and a front cell a phase
        static constexpr EntryBurstDraw kPoison[6][2] = {
            {{1, kBlendAlpha, 32, false}, {0, 0, 0, false}},
            {{2, kBlendAlpha, 128, false}, {4, kBlendAlpha, 255, false}},
            {{3, kBlendAlpha, 128, false}, {5, kBlendAlpha, 255, false}},
            {{2, kBlendAlpha, 128, false}, {6, kBlendAlpha, 255, false}},
            {{1, kBlendAlpha, 128, false}, {7, kBlendAlpha, 255, false}},
            {{2, kBlendAlpha, 32, false}, {7, kBlendAlpha, 64, false}},
        };
        if (phase > 5) return 0;
        out[0] = kPoison[phase][0];
        out[1] = kPoison[phase][1];
        // Phase 0 has only the back cell; its second entry is copied but not counted.
        return phase == 0 ? 1 : 2;
    }
    default:
        return 0;
    }
}

void ResetDollPoses() {
    // Only these fields are reset: ring_angle and seal_circle_angle carry over from earlier
    // battles.
    for (DollPoseState& p : doll_pose) {
        p.last_pose = 0;
        p.attack_hold = 0;
        p.pose_counter = KitRandom(64);
        p.pose_cell = 0;
        p.hit_cell_a = 0;
        p.hit_cell_b = 0;
        p.seal_circle_scale = 0.0;
    }
}

void UpdateDollPose() {
    UpdateSide(0);
    UpdateSide(1);
}

void DrawDoll(int side) {
    // side is masked to 0 or 1, so any value indexes one of the two sides.
    side &= 1;
    BattleDoll& doll = battle_sides[side].doll;
    if (!doll.in_play || doll.out) return;
    const double s = GetDollSpriteSize(doll);
    const int dir = side == 0 ? 1 : -1;
    // Horizontal anchor for the shard: larger dolls move inward, e.g. s 1.5 gives 176 on side 0
    // and 784 on side 1 (mirrored as 960 - x0).
    int x0 = 180 - static_cast<int>((s - 1.0) * 8.0);
    if (side == 1) x0 = 960 - x0;

    // The sprite is composed even when the shard is shown, so the mosaic write-back and stripe
    // counters advance either way.
    ComposeSprite(doll, side);

    if (shard_shown[side]) {
        // The shard sheet has 16 cells; elements run 1..16.
        const int cell = std::min<int>(doll.element1, kKakeraCells - 1);
        // The shard replaces the doll: drawn at scale 2 with the slide offsets and eight times the
        // angle, mirrored by dir on side 1.
        KitDrawImageRotated(x0 + static_cast<int>(doll.slide_x * dir), 490 + static_cast<int>(doll.slide_y), 2.0,
                            static_cast<double>(doll.angle) * 8 * dir, BattleGridCell(kGridKakera, cell), 1, 0);
        return;
    }

    const double sx = s * doll.scale_x;
    const double sy = s * doll.scale_y;
    float pos[2];
    GetDollSpritePos(doll, pos);
    const int px = static_cast<int>(pos[0]);
    const int py = static_cast<int>(pos[1]);
    const DollHeights& heights = GetDollHeights();
    const int bottom = heights.lower[SpeciesOf(doll)][Costume(doll)];
    const int middle = heights.middle[SpeciesOf(doll)][Costume(doll)];
    // Combined opacity: opacity2 as a 0..255 value times the opacity factor.
    const double opacity = static_cast<double>(doll.opacity2) / 255.0 * doll.opacity;

    // Shadow: shrinks as the doll rises off the ground.
    const double k = std::max(0.0, ((125 - bottom) * sy - doll.slide_y) / 500.0 + 1.0);
    // k is 1 with base height 125 and slide_y 0; slide_y 100 at sy 1 gives k 0.8, so the shadow
    // scales to 0.8 x sx and its opacity factor rises to 3 - 1.6 = 1.4 times the doll's.
    SetBlend(kBlendAlpha, (3.0 - 2.0 * k) * doll.opacity2 * doll.opacity / 255.0);
    KitDrawImageRotated(px, 490, k * sx, 0.0, battle_graphics.images[kImgShadow], 1, 0);

    const int entry = entry_growth_counter[side];
    const int phase = entry / 6;
    // The poison backdrop (cell 0 of its burst sheet) goes under the doll in entry phases 0..5,
    // faint in phases 0 and 5; it tests doll.style, while the burst over the doll tests
    // display_style.
    if (doll.style != 0 && entry >= 1 && entry <= kEntryLastFrame && phase < 6 && doll.element1 == kPoisonElement) {
        KitSetBlendMode(kBlendAlpha, phase == 0 || phase == 5 ? 64 : 255);
        KitDrawImageRotated(px, 490, sx, 0.0, BattleGridCell(kGridEntryDoku, 0), 1, side == 1);
    }

    if (!doll.hide_sprite) {
        SetBlend(kBlendAlpha, opacity);
        // The pivot sits at x 64 of the 128-wide cell and at the species' middle height, so
        // scaling and rotation turn around that point.
        KitDrawImagePivotScaled(px, py, 64, middle, sx, sy, static_cast<double>(doll.angle) * dir, doll_image, 1, 0);
        if (doll.display_style != 0) DrawEntryBurst(doll, side, px, py, s);
        SetBlend(kBlendAlpha, opacity);
        if (doll.barrier_option && doll.ring_size > 0.0f && doll.ring_opacity > 0.0f) DrawOptionRing(doll, side, s);
    }

    // Hit overlays are additive and mirrored on side 0, the opposite of the entry bursts, which
    // mirror side 1.
    KitSetBlendMode(kBlendAdd, 255);
    const DollPoseState& p = doll_pose[side];
    if (p.hit_cell_a != 0)
        KitDrawImageRotated(px, py, s, 0.0, BattleGridCell(kGridBarrierA, p.hit_cell_a), 1, side == 0);
    if (p.hit_cell_b != 0)
        KitDrawImageRotated(px, py, s, 0.0, BattleGridCell(kGridBarrierB, p.hit_cell_b), 1, side == 0);

    if (p.seal_circle_scale > 0.0) {
        // Not divided by 255: the kit clamps the opacity to 255.
        SetBlend(kBlendAdd, static_cast<double>(doll.opacity2) * doll.opacity);
        DollPoseState& pose = doll_pose[side];
        // The circle turns one degree per drawn frame, converted to radians for the draw.
        pose.seal_circle_angle = (pose.seal_circle_angle + 1) % 360;
        KitDrawImageRotated(px, py, pose.seal_circle_scale * s, 2.0 * kPi * pose.seal_circle_angle / 360.0,
                            battle_graphics.images[kImgSealMgc], 1, 0);
    }
    KitSetBlendMode(kBlendAlpha, 255);
}

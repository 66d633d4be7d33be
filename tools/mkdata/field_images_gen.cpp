// Sample data: the field's images: the two chip sets, the step-effect sheets, the emote balloons, the
// map effects, the map-change wipes, the clouds and the player's chip sheets, boat and warp image.
// Drawn from simple shapes and colours in the documented sizes and grids.
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/mkdata/field_gen.h"
#include "tools/mkdata/image_gen.h"

namespace mkdata {

namespace {

constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kInk{40, 40, 60, 255};
const std::string kMapFolder = "dat\\vh_dat3\\map\\";

// The village and cave sheets come from the same DrawChip with different palettes; AddFieldImages
// fills these fields by brace order, so reordering them changes which colour lands where.
struct ChipPalette {
    Rgba ground, grass, sand, water, rock, wall, roof, path;
    Rgba ice, ice_glint;  // the frozen floor a walker slides on
};

// One chip of 16 x 16 at its place in the 8 x 32 sheet.
void DrawChip(Canvas& c, int chip, const ChipPalette& p) {
    // The sheet is 8 chips across and 32 down (128 x 512 for chips 0-255), so chip 13, for
    // example, sits at x 80, y 16.
    const int x = (chip % 8) * 16, y = (chip / 8) * 16;
    auto rect = [&](int dx, int dy, int w, int h, Rgba col) { c.FillRect(x + dx, y + dy, w, h, col); };
    switch (chip) {
        case kChipGround:
            rect(0, 0, 16, 16, p.ground);
            rect(3, 4, 1, 1, p.grass), rect(11, 9, 1, 1, p.grass);
            break;
        case kChipGrass:
        case kChipGrass + 1:
        case kChipGrass + 2:
        case kChipGrass + 3: {
            rect(0, 0, 16, 16, p.ground);
            // Each blade leans by (h * bend) / 8 pixels at height h, so frame 0 stands straight
            // and frame 3 leans 3 px at the top (9 * 3 / 8).
            const int bend = chip - kChipGrass;  // the tuft bends and springs back
            for (int blade = 0; blade < 4; ++blade)
                for (int h = 0; h < 10; ++h)
                    c.Set(x + 2 + 4 * blade + (h * bend) / 8, y + 15 - h, p.grass);
            break;
        }
        case kChipFlowers:
            rect(0, 0, 16, 16, p.ground);
            c.FillCircle(x + 4, y + 5, 2, {250, 170, 200, 255});
            c.FillCircle(x + 11, y + 10, 2, {255, 240, 120, 255});
            break;
        case kChipSand:
        case kChipSandDark:
            // The dark sand is 20 less in each channel, so the village's 230, 210, 150 becomes
            // 210, 190, 130.
            rect(0, 0, 16, 16, chip == kChipSand ? p.sand : Rgba{static_cast<std::uint8_t>(p.sand.r - 20),
                                                                 static_cast<std::uint8_t>(p.sand.g - 20),
                                                                 static_cast<std::uint8_t>(p.sand.b - 20), 255});
            break;
        case kChipWater:
        case kChipWater + 1:
        case kChipWater + 2:
        case kChipWater + 3:
            // See-through, so the water layer with its reflections shows below.
            rect(0, 0, 16, 16, p.water);
            // The glint moves 4 px a frame, from x 0 on the first water chip to x 12 on the
            // fourth.
            rect((chip - kChipWater) * 4, 6, 4, 1, {255, 255, 255, 120});
            break;
        case kChipDoor:
        case kChipDoor + 1:
        case kChipDoor + 2:
        case kChipDoor + 3: {
            rect(0, 0, 16, 16, p.wall);
            // The opening is 0, 3, 6 and 9 px over the four frames; the leaf is drawn from 2 +
            // open with width 12 - open, so it narrows until only 3 px of it are left beside the
            // dark doorway.
            const int open = (chip - kChipDoor) * 3;  // the leaf slides aside
            rect(2, 2, 12, 14, {30, 20, 10, 255});
            rect(2 + open, 2, 12 - open, 14, {150, 90, 40, 255});
            break;
        }
        case kChipGlowStone:
        case kChipGlowStoneLow:
            rect(0, 0, 16, 16, p.ground);
            c.FillCircle(x + 8, y + 9, 5, {255, 170, 60, 255});
            break;
        case kChipIce:
            rect(0, 0, 16, 16, p.ice);
            rect(2, 3, 6, 1, p.ice_glint);
            rect(9, 10, 4, 1, p.ice_glint);
            break;
        case kChipRock:
            c.FillCircle(x + 8, y + 8, 7, p.rock);
            break;
        case kChipLedge:
            rect(0, 0, 16, 16, p.ground);
            rect(0, 10, 16, 3, p.rock);
            break;
        case kChipBridge:
            rect(0, 2, 16, 12, {160, 110, 60, 255});
            for (int i = 0; i < 16; i += 4) rect(i, 2, 1, 12, {110, 70, 40, 255});
            break;
        case kChipTreeTop: c.FillCircle(x + 8, y + 8, 8, {40, 120, 50, 255}); break;
        case kChipWall: rect(0, 0, 16, 16, p.wall), rect(0, 15, 16, 1, kInk); break;
        case kChipRoof: rect(0, 4, 16, 12, p.roof); break;
        case kChipFloor: rect(0, 0, 16, 16, {190, 150, 100, 255}); break;
        case kChipPath: rect(0, 0, 16, 16, p.path); break;
        case kChipCurrent:
            rect(0, 0, 16, 16, p.water);
            rect(7, 2, 2, 12, {255, 255, 255, 140});
            break;
        // Any chip not listed here is left as the sheet's transparent background.
        default: break;
    }
}

Canvas ChipSheet(const ChipPalette& p) {
    Canvas c(128, 512, kClear);
    // Chip 0 is skipped, so its cell stays clear.
    for (int chip = 1; chip < 256; ++chip) DrawChip(c, chip, p);
    return c;
}

// A row of `frames` cells of size x size: a shape that grows and fades over the frames.
Canvas EffectRow(int size, int frames, Rgba col, bool ring) {
    Canvas c(size * frames, size, kClear);
    for (int f = 0; f < frames; ++f) {
        // For size 32 and 4 frames the radius is 5, 7, 10 and 13 (integer steps of f * 32 / 12).
        const int r = size / 6 + f * size / (3 * frames);
        Rgba fade = col;
        // The alpha falls linearly, so a colour with alpha 255 is drawn at 255, 191, 127 and 63.
        fade.a = static_cast<std::uint8_t>(col.a * (frames - f) / frames);
        if (ring) {
            // The inner disc of radius r is cut from a disc 2 px larger, leaving a band for the
            // ripple.
            c.FillCircle(f * size + size / 2, size / 2, r + 2, fade);
            c.CutCircle(f * size + size / 2, size / 2, r);
        } else {
            c.FillCircle(f * size + size / 2, size / 2, r, fade);
        }
    }
    return c;
}

// 48 footprints of 16 x 16, 4 a row: the four fades of each print, lighter to the right.
Canvas Footprints(Rgba col) {
    Canvas c(64, 192, kClear);
    for (int cell = 0; cell < 48; ++cell) {
        Rgba fade = col;
        // The alpha drops by quarters along the row's four columns: alpha 200 gives 200, 150, 100
        // and 50.
        fade.a = static_cast<std::uint8_t>(col.a * (4 - cell % 4) / 4);
        const int x = (cell % 4) * 16, y = (cell / 4) * 16;
        // Rows 1, 2, 5, 6, 9 and 10 get a print 8 wide and 4 high; all other rows get one 4 wide
        // and 8 high.
        const bool across = (cell / 4) % 4 == 1 || (cell / 4) % 4 == 2;  // walking left or right
        c.FillRect(x + (across ? 4 : 6), y + (across ? 6 : 4), across ? 8 : 4, across ? 4 : 8, fade);
    }
    return c;
}

// An emote balloon (4 cells of 16 x 16): a white bubble with the emote's sign, bobbing from cell to cell.
// Kinds 1-12: surprise, question, smile, sweat, an idea, a tune, fondness, shyness, sleep, silence,
// a muddle, anger.
Canvas Balloon(int kind) {
    static const char* const kSigns[13] = {"", "！", "？", "笑", "汗", "閃", "♪", "好", "照", "Ｚ", "…", "～", "怒"};
    Canvas c(64, 16, kClear);
    for (int f = 0; f < 4; ++f) {
        // Odd cells draw everything one pixel higher, which makes the balloon bob over the four
        // cells.
        const int lift = f % 2;
        c.FillCircle(f * 16 + 8, 7 - lift, 7, kInk);
        c.FillCircle(f * 16 + 8, 7 - lift, 6, {255, 255, 255, 255});
        // This small square below the bubble is its tail.
        c.FillRect(f * 16 + 6, 13 - lift, 3, 3, {255, 255, 255, 255});
        // A kind outside 1-12 falls back to the first sign, so the empty entry at index 0 is never
        // drawn.
        c.DrawTextInBox(f * 16 + 1, 1 - lift, 14, 13, kSigns[kind >= 1 && kind <= 12 ? kind : 1], kInk, 11);
    }
    return c;
}

// Greyscale wipe: dark where the wipe starts, bright where it ends.
Canvas Wipe(int direction) {
    // No fill colour is needed, because the loop below sets every pixel.
    Canvas c(960, 720);
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 960; ++x) {
            int v = 0;
            switch (direction) {
                // Dividing by 719 or 959 makes the last row or column exactly 255; direction 1
                // brightens downward, 2 toward the left edge, 3 toward the right, and any other
                // value toward the top.
                case 1: v = y * 255 / 719; break;
                case 2: v = (959 - x) * 255 / 959; break;
                case 3: v = x * 255 / 959; break;
                default: v = (719 - y) * 255 / 719; break;
            }
            const std::uint8_t g = static_cast<std::uint8_t>(v);
            c.Set(x, y, {g, g, g, 255});
        }
    return c;
}

// The player's 48 cells (3 a row of 32 x 32): rows 0-3 walking, 4-7 running, 8-11 on the boat, 12-15
// fast mode; columns standing, left foot, right foot. The face shows the facing.
Canvas PlayerSheet(Rgba clothes) {
    Canvas c(96, 512, kClear);
    for (int row = 0; row < 16; ++row)
        for (int step = 0; step < 3; ++step) {
            // Facing cycles 1-4 within each group of four rows, so each mode's rows follow the
            // same facing order.
            const int x = step * 32, y = row * 32, facing = row % 4 + 1;
            // Fast mode rows 12-15 replace the clothes colour with yellow, which sets them apart
            // from walking.
            const Rgba body = row >= 12 ? Rgba{255, 210, 80, 255} : clothes;
            c.FillCircle(x + 16, y + 9, 6, {250, 220, 190, 255});
            // Facing 4 draws no eye; facings 2 and 3 shift the eye left or right of the head's
            // centre.
            if (facing != 4) c.FillRect(x + 16 + (facing == 2 ? -4 : facing == 3 ? 2 : -3), y + 8, 2, 2, kInk);
            c.FillRect(x + 10, y + 15, 12, 9, body);
            // Boat rows 8-11 get no legs.
            if (row < 8 || row >= 12) {
                // Steps 1 and 2 move the legs 3 px in opposite directions; rows 4 and up double
                // this to 6 px, and that includes the fast mode rows.
                const int stride = step == 0 ? 0 : (step == 1 ? -3 : 3) * (row >= 4 ? 2 : 1);
                c.FillRect(x + 11 + stride, y + 24, 4, 6, kInk);
                c.FillRect(x + 17 - stride, y + 24, 4, 6, kInk);
            }
        }
    return c;
}

Canvas BoatSheet() {
    Canvas c(64, 256, kClear);
    for (int cell = 0; cell < 16; ++cell) {
        // The boat sheet has two columns of 32 px and eight rows; the second column sits one pixel
        // lower to bob.
        const int x = (cell % 2) * 32, y = (cell / 2) * 32, bob = cell % 2;
        const std::uint8_t a = cell >= 8 ? 140 : 255;  // the reflection cells are fainter
        c.FillRect(x + 3, y + 18 + bob, 26, 8, {150, 100, 50, a});
        c.FillRect(x + 5, y + 26 + bob, 22, 2, {90, 60, 30, a});
    }
    return c;
}

}  // namespace

void AddFieldImages(DataSet& set) {
    // The water colour has alpha 90, so the water chip stays see-through over the water layer.
    const ChipPalette village{{120, 190, 90, 255}, {40, 140, 50, 255},   {230, 210, 150, 255},
                              {60, 120, 220, 90},  {110, 110, 120, 255}, {210, 190, 160, 255},
                              {170, 60, 50, 255},  {200, 180, 130, 255}, {200, 235, 250, 255},
                              {255, 255, 255, 255}};
    // The cave's frozen pool: dark water under the ice, with a faint glint of the glowing stones.
    const ChipPalette cave{{90, 80, 80, 255}, {70, 110, 70, 255}, {200, 180, 140, 255}, {40, 80, 140, 90},
                           {60, 55, 60, 255}, {100, 90, 90, 255}, {80, 70, 70, 255},    {120, 110, 100, 255},
                           {35, 50, 75, 255}, {90, 115, 150, 255}};
    // Sheet numbers 001 and 002 match the chip_sets values that the map heads use, village 1 and
    // cave 2.
    AddPng(set, kMapFolder + "chip\\001.png", ChipSheet(village));
    AddPng(set, kMapFolder + "chip\\002.png", ChipSheet(cave));

    const std::string efct = kMapFolder + "chipEfct\\";
    AddPng(set, efct + "grass.png", EffectRow(32, 4, {40, 150, 50, 255}, false));
    AddPng(set, efct + "cherry.png", EffectRow(32, 4, {250, 170, 200, 255}, false));
    AddPng(set, efct + "pCherry.png", EffectRow(32, 4, {255, 200, 230, 255}, false));
    AddPng(set, efct + "ripple.png", EffectRow(32, 4, {255, 255, 255, 200}, true));
    AddPng(set, efct + "dust.png", EffectRow(32, 4, {210, 200, 170, 220}, false));
    AddPng(set, efct + "footPrint.png", Footprints({120, 90, 60, 200}));
    AddPng(set, efct + "footPrintS.png", Footprints({90, 70, 50, 200}));
    Canvas glow(64, 64, kClear);
    glow.FillGlow(32, 32, 32, {255, 170, 60, 255});
    AddPng(set, efct + "orangeBright.png", glow);
    const char* const balloons[12] = {"excl", "ques", "smile", "sweat", "insp",    "note",
                                      "heart", "shy", "sleep", "silence", "moja", "anger"};
    // Balloon gets i + 1 so the file names line up with kinds 1-12; this array and kSigns must
    // stay in the same order.
    for (int i = 0; i < 12; ++i) AddPng(set, efct + balloons[i] + ".png", Balloon(i + 1));

    const std::string map_efct = kMapFolder + "mapEfct\\";
    // The base is slightly transparent (alpha 230) inside its 3 px frame.
    Canvas base(256, 60, {250, 245, 230, 230});
    base.FrameRect(0, 0, 256, 60, {120, 90, 60, 255}, 3);
    AddPng(set, map_efct + "mapNameBase.png", base);
    Canvas petal(16, 16, kClear);
    petal.FillCircle(8, 8, 4, {250, 180, 210, 255});
    AddPng(set, map_efct + "petal.png", petal);
    Canvas snow(16, 16, kClear);
    snow.FillGlow(8, 8, 6, {255, 255, 255, 255});
    AddPng(set, map_efct + "snow.png", snow);
    Canvas sphere(32, 32, kClear);
    sphere.FillGlow(16, 16, 16, {160, 220, 255, 255});
    AddPng(set, map_efct + "sphere.png", sphere);
    Canvas soul(128, 32, kClear);
    // The four 32 px frames of the soul grow in radius from 8 to 14.
    for (int f = 0; f < 4; ++f) soul.FillGlow(f * 32 + 16, 16, 8 + 2 * f, {190, 160, 255, 255});
    AddPng(set, map_efct + "soul.png", soul);
    for (const char* name : {"fog", "redFog"}) {
        // Only "redFog" starts with 'r', so the test tells the two names apart.
        const bool red = name[0] == 'r';
        Canvas fog(256, 256, kClear);
        for (int i = 0; i < 7; ++i)
            fog.FillGlow(30 + 37 * i, 40 + (i * 71) % 180, 40 + (i % 3) * 12,
                         red ? Rgba{200, 80, 70, 110} : Rgba{235, 235, 240, 110});
        AddPng(set, map_efct + name + ".png", fog);
    }
    const char* const wipes[4] = {"downFade", "leftFade", "rightFade", "upFade"};
    // The wipe names are in direction order 1-4, so downFade is bright at the bottom and upFade is
    // bright at the top.
    for (int i = 0; i < 4; ++i) AddPng(set, map_efct + wipes[i] + ".png", Wipe(i + 1));

    Canvas cloud(256, 180, kClear);
    // Five puffs step 50 px to the right and alternate between heights 50 and 110.
    for (int i = 0; i < 5; ++i) cloud.FillGlow(30 + 50 * i, 50 + (i % 2) * 60, 34, {255, 255, 255, 150});
    AddPng(set, kMapFolder + "back\\cloud.png", cloud);

    // The player's sheets go to a folder of their own outside kMapFolder.
    const std::string player = "dat\\vh_dat1\\PlayerImageSub\\";
    AddPng(set, player + "GirlChip.png", PlayerSheet({220, 80, 110, 255}));
    AddPng(set, player + "BoyChip.png", PlayerSheet({60, 100, 210, 255}));
    AddPng(set, player + "Boat.png", BoatSheet());
    Canvas gap(64, 64, kClear);
    // The warp image is a dark bar with a bright frame, centred vertically in its 64 px square.
    gap.FillRect(8, 28, 48, 8, {30, 0, 40, 255});
    gap.FrameRect(8, 28, 48, 8, {240, 60, 140, 255});
    AddPng(set, player + "sukima.png", gap);
}

}  // namespace mkdata

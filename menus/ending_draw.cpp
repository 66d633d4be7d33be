// The ending's pictures: scrolling layers, the two walkers, the rising and settling last pictures, the
// letterbox bars, the cover between scenes and the credits. Drawn by EndingScene.
#include <algorithm>
#include <cmath>

#include "app/image_draw.h"
#include "app/message_window.h"
#include "app/text_draw.h"
#include "app/window.h"
#include "data/player_state.h"
#include "field/object_services.h"
#include "field/player.h"
#include "kit/kit.h"
#include "menus/ending.h"
#include "menus/menu_frame.h"

namespace {

const EndingImages& im = ending_images;

// The wrap point for EndingLayerX's second copy: 1201 at speeds up to 1, 1204 at speed 4, 1202
// otherwise.
int SwitchPoint(double speed) {
    if (speed <= 1.0) return 1201;
    if (speed == 4.0) return 1204;
    return 1202;  // speeds 2 and 6
}

// Draws at four times size and skips handles of 0 or below; DrawGraphScaled takes x, then the
// image, then y.
void Quad(int x, int y, int image) {
    if (image > 0) DrawGraphScaled(x, image, y, 4.0f, 1);
}

void Layer(int number, double speed) {
    const LayerX x = EndingLayerX(ending.frames, speed);
    Quad(x.first, 0, im.back[number]);
    Quad(x.second, 0, im.back[number]);
}

void WideLayer() {
    const LayerX x = EndingWideLayerX(ending.frames, 1.0 / 8.0);
    Quad(x.first, 0, im.back[100]);
    Quad(x.second, 0, im.back[100]);
}

// Walk cells step 0, 1, 0, 2, changing every period frames; e.g. frames 24 with period 8 gives
// 24/8 = 3, step 2.
int Cycle(int frames, int period) {
    static constexpr int kSteps[4] = {0, 1, 0, 2};
    return kSteps[(frames / period) % 4];
}

void DrawCell(int x, int y, int cell) {
    if (cell > 0) KitDrawImageRotated(x, y, 4.0, 0.0, cell, 1, 0);
}

// The player and the companion walking side by side.
void Walkers(int player_base, int companion_period) {
    const int f = ending.frames;
    DrawCell(448, 352, GetPlayerChipCell(player_state.gender, player_base + Cycle(f, 8)));
    // The companion drifts 2*trunc(4 sin(πf/360)) px, even values from -8 to 8 over 720 frames; at
    // f = 180 it is 8 px right.
    const int sway = 2 * static_cast<int>(std::trunc(4.0 * std::sin(M_PI * f / 360.0)));
    DrawCell(528 + sway, 352, GetDollChipCell(player_state.companion_species, 3 + Cycle(f, companion_period)));
}

// Pictures 9 and 10: the two standing (or walking up) at the same height, the companion at x 512.
void StillWalkers(int y, bool walking) {
    // Both use cells from 9 up; standing keeps step 0.
    const int step = walking ? Cycle(ending.frames, 8) : 0;
    DrawCell(448, y, GetPlayerChipCell(player_state.gender, 9 + step));
    DrawCell(512, y, GetDollChipCell(player_state.companion_species, 9 + step));
}

void FallingLayer() {
    const int f = ending.frames;
    // Four copies of back31 on a diagonal, each 1200 px right and 576 px down of the last, move 1
    // px right and 8 px down a frame; at f = 100 the first sits at (-2300, -352).
    const int x0 = f % 2400 - 2400, y0 = (8 * f) % 1152 - 1152;
    for (int k = 0; k < 4; ++k) Quad(x0 + 1200 * k, y0 + 576 * k, im.back[31]);
}

// Layers are drawn back to front in call order, so in picture 4 layer 41 passes over the walkers.
void DrawPicture() {
    const int pf = ending.picture_frames;
    switch (ending.picture) {
    case 1:
        Layer(10, 0.5), Layer(11, 2), Layer(12, 4);
        Walkers(15, 6);
        break;
    case 2:
        Layer(10, 0.5), Layer(20, 1), Layer(21, 2), Layer(22, 4);
        Walkers(15, 6);
        Quad(0, 0, im.back[23]);
        break;
    case 3:
        Layer(30, 1);
        FallingLayer();
        Layer(32, 4);
        Walkers(15, 6);
        break;
    case 4:
        Layer(40, 4);
        Walkers(15, 6);
        Layer(41, 6);
        break;
    case 5:
        Layer(50, 1), Layer(51, 2), Layer(52, 4);
        Walkers(15, 6);
        break;
    case 6:
        Layer(10, 0.5), Layer(60, 1), Layer(61, 2), Layer(62, 4);
        Walkers(15, 6);
        break;
    case 7:
        Layer(70, 1), Layer(71, 4);
        Walkers(15, 6);
        break;
    case 8:
        Layer(10, 0.25), Layer(11, 1), Layer(12, 2);
        Walkers(3, 8);
        break;
    case 9: {
        WideLayer();
        Quad(0, 0, im.back[101]), Quad(0, 0, im.back[102]), Quad(0, 0, im.back[103]);
        // The walkers rise 2 px a frame from y 776 to 352 over 212 frames, walking until they
        // stop; 352 is where picture 10 starts them.
        const int rise = std::min(2 * pf, 424);
        StillWalkers(360 - rise + 416, rise < 424);
        Quad(0, 0, im.back[104]);
        break;
    }
    case 10:
        WideLayer();
        // Each layer slides down at its own rate to its cap: 101 at half a px a frame to 120, 102
        // at one to 240, 103 and the walkers at two to 480, 104 at four to 720.
        Quad(0, std::min(pf / 2, 120), im.back[101]);
        Quad(0, std::min(pf, 240), im.back[102]);
        Quad(0, std::min(2 * pf, 480), im.back[103]);
        StillWalkers(352 + std::min(2 * pf, 480), false);
        Quad(0, std::min(4 * pf, 720), im.back[104]);
        break;
    case 11:
        if (im.back[110] > 0) DrawGraphScaled(0, im.back[110], 0, 2.0f, 1);
        break;
    case 12:
        if (im.back[0] > 0) KitDrawImage(0, 0, im.back[0], 1);
        break;
    default: break;
    }
}

void DrawCredit() {
    if (im.credit_base > 0) DrawGraphScaled(0, im.credit_base, 440, 2.0f, 1);
    // Each entry lasts 266 frames; e.g. credit_frames 600 shows entry 2 at t = 68. The base is
    // drawn even when no entry is, at 0 frames or after all 46 entries.
    const int e = ending.credit_frames / 266;
    if (ending.credit_frames <= 0 || e >= kCreditCount) return;
    const CreditEntry& entry = ending_credits[e];
    const unsigned white = KitPackColor(255, 255, 255);
    const int font = GetFont16(0);
    KitSetBlendMode(17, CreditOpacity(ending.credit_frames % 266));
    DrawStringScaledCentered(480, 530, white, 2.0, 2.0, entry.role, font);
    if (entry.layout == 2) {
        DrawStringScaledCentered(240, 586, white, 2.0, 2.0, entry.name1, font);
        DrawStringScaledCentered(720, 586, white, 2.0, 2.0, entry.name2, font);
    } else {
        DrawStringScaledCentered(480, 586, white, 2.0, 2.0, entry.name1, font);
    }
    // The blend is set back to opacity 255 for whatever is drawn next.
    KitSetBlendMode(17, 255);
}

}  // namespace

int CreditOpacity(int t) {
    // Fades in 16 a frame (t 15 gives 240), holds 255 to t 200, fades out 16 a frame (t 201 gives
    // 239) and is 0 from t 216, so each entry's last 50 frames are empty.
    if (t <= 15) return 16 * t;
    if (t <= 200) return 255;
    return std::max(3455 - 16 * t, 0);
}

LayerX EndingLayerX(int frames, double speed) {
    // Example: frames 1000 at speed 2 give s 2000, so the copies sit at 800 and, past the 1202
    // switch, at -400.
    const int s = static_cast<int>(std::trunc(frames * speed)) % 2400;
    return {s - 1200, s < SwitchPoint(speed) ? s : s - 2400};
}

LayerX EndingWideLayerX(int frames, double speed) {
    // Example: frames 8000 at speed 1/8 give s 1000, so the copies sit at 40 and -920.
    const int s = static_cast<int>(std::trunc(frames * speed)) % 1920;
    return {s - 960, s < 961 ? s : s - 1920};
}

// The order matters: picture, bars, the scene cover, then the credits above that cover so they
// stay visible through scene changes, and the overall fade over everything.
void DrawEnding() {
    KitSetDrawTarget(game_buffer);
    DrawPicture();
    const int bar = ending.bar_height;
    if (bar > 0) {
        const unsigned near_black = KitPackColor(8, 8, 8);
        KitDrawRect(0, 0, 960, bar, near_black, 1);
        KitDrawRect(0, 720 - bar, 960, 720, near_black, 1);
    }
    DrawMenuCover(ending.scene_fade);
    if (ending.picture >= 1 && ending.picture <= 8) DrawCredit();
    DrawMenuCover(ending.fade);
}

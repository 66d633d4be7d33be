// The window, the game buffer and presenting it (see window.h). Start-up sets the window up; the main
// loop fits and steps its size and presents every drawn frame.
#include "app/window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/action_input.h"
#include "app/main_loop_state.h"
#include "app/screenshot_writer.h"
#include "app/settings.h"
#include "kit/kit.h"

int game_buffer = 0;
float desktop_width = 0.0f, desktop_height = 0.0f;
int desktop_depth = 0;
std::uint8_t window_lock = 0;
float window_limit_width = 0.0f, window_limit_height = 0.0f;
std::uint8_t window_fit_pending = 1;  // the first windowed frame always fits
int window_client_width = 0, window_client_height = 0;
MousePressState mouse_press[2];
double last_title_fps = 0.0;
std::uint8_t title_fps_taken = 0;
int screenshot_pending = 0;

namespace {

constexpr int kQuarterWidth = 240;  // a quarter of the game size: the step of the size limit
constexpr int kQuarterHeight = 180;
constexpr int kDoublePressWindow = 24;
constexpr int kScreenshotKey = kKeyP;

struct Ratio {
    int num, den;
};
// Zoom ratios of the window, ascending.
constexpr Ratio kZoomRatios[8] = {{1, 4}, {1, 3}, {1, 2}, {2, 3}, {3, 4}, {1, 1}, {4, 3}, {3, 2}};

WindowSize RatioSize(Ratio r) { return {kGameWidth * r.num / r.den, kGameHeight * r.num / r.den}; }

// A float from the settings file as a window side: truncated, and kept to a size a window can have.
int WindowSide(float value, int fallback) {
    if (!std::isfinite(value) || value < 1.0f) return fallback;
    if (value > 16384.0f) return 16384;
    return static_cast<int>(value);
}

void UpdateTitleFps() {
    if (!title_fps_taken) {
        title_fps_taken = 1;
        last_title_fps = measured_fps;
        return;
    }
    if (measured_fps == last_title_fps) return;
    char title[256];
    std::snprintf(title, sizeof(title), "%s [%04.1ffps]", kWindowTitle, measured_fps);
    KitSetWindowTitle(title);
    last_title_fps = measured_fps;
}

}  // namespace

WindowSize ComputeWindowUpperLimit(int desktop_w, int desktop_h) {
    const int limit_w = desktop_w - 30, limit_h = desktop_h - 30;
    WindowSize limit;
    if (limit_w <= 0) return limit;
    int w = 0, h = 0;
    while (h < limit_h) {
        limit = {w, h};
        w += kQuarterWidth;
        h += kQuarterHeight;
        if (w >= limit_w) break;
    }
    return limit;
}

bool StepDoublePress(MousePressState* s, bool down) {
    if (down) {
        if (s->held) return false;  // a held button counts once
        s->held = 1;
        if (s->counter == 0) {
            s->counter = 1;  // first press: the window opens
            return false;
        }
        s->counter = 0;
        return true;
    }
    s->held = 0;
    if (s->counter != 0) s->counter = (s->counter + 1) % kDoublePressWindow;
    return false;
}

WindowSize StepWindowUp(WindowSize client, WindowSize limit) {
    WindowSize candidates[8];
    candidates[0] = {kQuarterWidth, kQuarterHeight};
    for (int i = 1; i < 8; ++i) candidates[i] = RatioSize(kZoomRatios[i]);
    for (const WindowSize& c : candidates) {
        if (c.w > limit.w || c.h > limit.h) break;
        if (c.w > client.w && c.h > client.h) return c;
    }
    return {kQuarterWidth, kQuarterHeight};
}

WindowSize StepWindowDown(WindowSize client) {
    // 1/1 comes first, so 4/3 can never be chosen after it; kept as the game has always stepped.
    const WindowSize candidates[8] = {{kGameWidth, kGameHeight}, RatioSize({4, 3}), RatioSize({1, 1}),
                                      RatioSize({3, 4}), RatioSize({2, 3}), RatioSize({1, 2}),
                                      RatioSize({1, 3}), RatioSize({1, 4})};
    for (const WindowSize& c : candidates)
        if (c.w < client.w && c.h < client.h) return c;
    return {1440, 1080};
}

void SetupWindow(int windowed) {
    KitSetWindowTitle(kWindowTitle);
    KitSetWindowStyle(9);
    KitSetWindowIcon(102);

    int w = 0, h = 0, depth = 0;
    KitDisplayMode(&w, &h, &depth);
    desktop_width = static_cast<float>(w);
    desktop_height = static_cast<float>(h);
    desktop_depth = depth;
    KitSetScreenMode(w, h, depth, 60);

    if (windowed) {
        ChangeWindowMode(1);
        KitSetWindowClientSize(WindowSide(settings_block.window_width, kGameWidth),
                               WindowSide(settings_block.window_height, kGameHeight));
    } else {
        ChangeWindowMode(0);
    }

    window_lock = settings_block.window_lock;
    KitSetWindowResizable(window_lock == 0 ? 1 : 0, 0);

    const WindowSize limit = ComputeWindowUpperLimit(w, h);
    window_limit_width = static_cast<float>(limit.w);
    window_limit_height = static_cast<float>(limit.h);
}

int CreateGameBuffer() {
    game_buffer = KitCreateRenderImage(kGameWidth, kGameHeight, 0);
    return game_buffer == -1 ? -1 : 0;
}

void ApplyWindowMode() {
    if (KitIsWindowed()) {
        ChangeWindowMode(0);
    } else {
        KitSetWindowClientSize(WindowSide(settings_block.window_width, kGameWidth),
                               WindowSide(settings_block.window_height, kGameHeight));
        ChangeWindowMode(1);
    }
    KitSetImageLoadOption(1);
    KitSetFontOption(1);
    KitSetBlendMode(17, 255);
}

void UpdateWindowScale() {
    if (KitIsWindowed()) {
        KitWindowClientSize(&window_client_width, &window_client_height);
        WindowSize size{window_client_width, window_client_height};
        const WindowSize limit{static_cast<int>(window_limit_width), static_cast<int>(window_limit_height)};
        if (!window_lock) {
            // A step only chooses the size; the fit below applies it.
            const int buttons = KitMouseButtons();
            if (StepDoublePress(&mouse_press[0], (buttons & 1) != 0)) {
                size = StepWindowUp(size, limit);
                window_fit_pending = 1;
            }
            if (StepDoublePress(&mouse_press[1], (buttons & 2) != 0)) {
                size = StepWindowDown(size);
                window_fit_pending = 1;
            }
        }
        window_client_width = size.w;
        window_client_height = size.h;
        const double sx = size.w / static_cast<double>(kGameWidth);
        const double sy = size.h / static_cast<double>(kGameHeight);
        if (std::floor(100.0 * sx) != std::floor(100.0 * sy) || window_fit_pending) {
            const double s = sx < sy ? sx : sy;
            double w = kGameWidth * s, h = kGameHeight * s;
            if (w < kQuarterWidth) {
                w = kQuarterWidth;
                h = kQuarterHeight;
            } else if (w > limit.w) {
                // A desktop with no room for any limit (0 x 0) gets the smallest window, not a 0 x 0 one.
                const bool no_limit = limit.w < kQuarterWidth;
                w = no_limit ? kQuarterWidth : limit.w;
                h = no_limit ? kQuarterHeight : limit.h;
            }
            KitSetWindowClientSize(static_cast<int>(w), static_cast<int>(h));
            settings_block.window_width = static_cast<float>(w);
            settings_block.window_height = static_cast<float>(h);
            window_fit_pending = 0;
        }
    }
    UpdateTitleFps();
}

void PresentFrame() {
    // Every press of P is one picture. The presses are counted, not read from the hold counter, which
    // misses some: let go and pressed again between two frames it reads as held, two taps in one long
    // frame as one, and a press in the frame after the one that let the key go as 0 (-1 + 1). The
    // pictures wait for a drawn frame: below 60 frames a second every other frame is skipped. More
    // than there are names could never be saved. A drawn frame takes one picture, so quick presses
    // give pictures of the frames that follow, not copies of one; the frame only reads the buffer back,
    // and the writer encodes and writes the file off the frame.
    screenshot_pending = std::min(screenshot_pending + TakeKeyPresses(kScreenshotKey), kScreenshotSlots);
    if (!KitIsWindowActive() && !KitIsWindowed()) return;
    if (!draw_this_frame) return;
    int cw = 0, ch = 0;
    KitWindowClientSize(&cw, &ch);
    const double sx = cw / static_cast<double>(kGameWidth), sy = ch / static_cast<double>(kGameHeight);
    const double s = sx < sy ? sx : sy;
    const double dw = kGameWidth * s, dh = kGameHeight * s;
    if (screenshot_pending > 0 && ScreenshotsWaiting() < kScreenshotQueueLimit) {
        CaptureScreenshot();
        --screenshot_pending;
    }
    KitSetDrawTarget(kKitWindowTarget);
    // The buffer is opaque: copied as it is (bilinear when scaled), the bars in the clear colour.
    KitDrawToWindow(game_buffer, static_cast<int>((cw - dw) / 2), static_cast<int>((ch - dh) / 2),
                    static_cast<int>((cw + dw) / 2), static_cast<int>((ch + dh) / 2), 1);
}

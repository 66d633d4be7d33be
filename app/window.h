// The game's window and the 960 x 720 game buffer every scene draws into: window set-up, the 4:3 fit and
// the mouse double-press size steps, the frame rate in the title, and presenting the buffer each frame
// (with the key-P screenshot). Used by start-up, the main loop and the settings screen.
#pragma once

#include <cstdint>

constexpr int kGameWidth = 960;
constexpr int kGameHeight = 720;
constexpr const char* kWindowTitle = "Vornhal ver1.34";
constexpr int kScreenshotSlots = 512;  // save\screenshots\vornhal_ss000.png .. 511

struct WindowSize {
    int w = 0, h = 0;
};

// Per mouse button: the held flag and the double-press counter (0 = no window open).
struct MousePressState {
    int held = 0;
    int counter = 0;
};

extern int game_buffer;                     // render image without alpha
extern float desktop_width, desktop_height; // read at start-up
extern int desktop_depth;
extern std::uint8_t window_lock;            // the settings' lock, taken at start-up
extern float window_limit_width, window_limit_height;  // the largest client size
extern std::uint8_t window_fit_pending;     // 1 = fit the client to 4:3 on the next frame
extern int window_client_width, window_client_height;  // read each frame, then a step's candidate
extern MousePressState mouse_press[2];      // left, right
extern double last_title_fps;
extern std::uint8_t title_fps_taken;        // 0 until the first frame recorded the rate
extern int screenshot_pending;              // presses of P not yet taken: drawn frames take one each

// Start-up, before the kit starts: title, screen mode at the desktop size, window mode and size, the
// resize border and the upper size limit.
void SetupWindow(int windowed);
// The game buffer: 0, or -1 when the kit is not started or the image cannot be made.
int CreateGameBuffer();
// The settings screen's window/full-screen toggle.
void ApplyWindowMode();
// Main loop: size steps, the 4:3 fit and the title's frame rate.
void UpdateWindowScale();
// Main loop: the game buffer letterboxed into the back buffer, and one screenshot for every press of P,
// one a drawn frame: the frame that sees the press or the drawn frames after it.
void PresentFrame();

// The largest whole multiple k x (240, 180) with k x 240 below desktop width - 30 and k x 180 below
// desktop height - 30; 0 x 0 on a desktop 30 pixels wide or less.
WindowSize ComputeWindowUpperLimit(int desktop_w, int desktop_h);
// One frame of a button's double-press detector; true when this frame's press is the second one.
bool StepDoublePress(MousePressState* state, bool down);
// The size a left double press chooses (wrapping to 240 x 180 past the limit).
WindowSize StepWindowUp(WindowSize client, WindowSize limit);
// The size a right double press chooses (wrapping to 1440 x 1080 below 240 x 180).
WindowSize StepWindowDown(WindowSize client);

// Test seams of the kit: a headless start, the virtual clock, input injection, the draw recorder and
// readbacks. Used by the tests and benchmarks only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/system.h"

enum class KitRecordMode { Off, Record, RecordOnly };

struct KitTestOptions {
    const char* game_folder = nullptr;  // root of game paths (a temporary folder)
    bool headless = true;               // SDL "offscreen" video, "dummy" audio
    bool virtual_clock = true, sync_loading = true, manual_audio = true;
    KitRecordMode record = KitRecordMode::Off;
    int desktop_w = 1920, desktop_h = 1080, client_w = 960, client_h = 720;
    bool window_active = true;
    std::uint32_t random_seed = 4357;
    int load_cost_ms = 0;  // virtual ms added per load
    int shutdown_wait_ms = 20000;  // real ms KitShutdown waits for worker threads still running
    bool quiet_log = false;  // the log is not echoed to stderr (fuzz targets log on every refused input)
    // A message box, headless, still runs in a process of its own and stays up until that is ended (by
    // an ending signal to the game, or by the test); without it a headless box is only recorded.
    bool box_stays_up = false;
    // As on a file system without renames that refuse to replace: moving a file aside takes the kit's
    // other way, which never replaces anything either.
    bool no_rename_noreplace = false;
};
int KitTestBegin(const KitTestOptions& options);  // before KitStartup
void KitTestEnd();                                 // KitShutdown and a reset of all kit state

// Virtual clock: moves to the next frame boundary floor((n + 1) * 1000 / 60).
void KitTestStepFrame();
void KitTestSetWindowActive(bool active);

// Scripted random values: the next KitRandom(n) calls return these (clamped to 0..n) without drawing
// from the generator, which then goes on where it was. Replaces values still queued; KitTestEnd clears.
void KitTestQueueRandom(const std::vector<int>& values);

// Input injection.
// A default record is "nothing held": no key, no button, every hat centred (-1), no mouse button.
struct KitFrameInput {
    unsigned char keys[256] = {};
    unsigned pad_bits[16] = {};
    int pad_hat[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int mouse = 0;
};
void KitTestQueueInput(const KitFrameInput& input);  // one entry applied per KitPumpMessages
void KitTestSetInput(const KitFrameInput& input);    // held while the queue is empty
void KitTestSetPadCount(int n);
void KitTestRequestQuit();  // as if the window were closed
// Text-field input, pushed as SDL events that the next KitPumpMessages delivers (after KitStartup).
void KitTestTypeText(const char* utf8);            // committed text
void KitTestCompose(const char* utf8, int caret);  // the IME's composition; "" ends it
// Presses and releases the key with that kit key code (kKeyEnter, kKeyEscape, kKeyBackspace, ...) as
// SDL key events; kKitTestCtrl added to the code holds Ctrl (kKeyV | kKitTestCtrl pastes).
constexpr int kKitTestCtrl = 0x100;
void KitTestPressKey(int code);
// One key event of the key with that kit key code, put on SDL's queue as the window would put it, for
// the next KitPumpMessages (with no input injected): the key going down, an auto-repeat of a held key,
// or the key coming up.
enum class KitTestKeyEvent { Down, Repeat, Up };
void KitTestPushKey(int code, KitTestKeyEvent event);
void KitTestSetClipboard(const char* utf8);  // after KitStartup
void KitTestSetLocalTime(const KitDateTime& t);

// Message boxes not shown because the kit runs headless, oldest first (Shift-JIS texts).
struct KitTestMessageBox {
    std::string text, caption;
};
std::vector<KitTestMessageBox> KitTestMessageBoxes();

// Draw recorder.
enum class KitOp {
    Image, Mirrored, Stretched, Rotated, Pivot, Quad, Transition, Rect, Text, Fill, Clear, Filter, Blend,
    Target, Present, TextInput, Reflect, Clip,
};
// Layouts the renderer uses: image draws keep their arguments in order (Rotated x, y, scale, angle;
// Pivot x, y, cx, cy, sx, sy, angle) with the destination corners TL, TR, BR, BL in qx/qy. Rect: x1, y1,
// x2, y2, fill and the colour. Transition: x, y, border, range, aux = wipe. Fill: r, g, b, a. Clear:
// the rectangle with aux = 1 when one was given, colour = clear colour. Filter: args[0] = type.
// Blend: handle = base, aux = blend image, x1, y1, x2, y2, bx, by, dest, dx, dy, ratio, colour = type,
// edge_colour = p1..p4 one byte each from the low byte. Target: handle = the new target. Reflect:
// handle = reflection, aux = water, the area x1, y1, x2, y2 and the ratio. Clip: aux = 1 with the
// rectangle x1, y1, x2, y2, 0 when the cut ends.
struct KitDrawRecord {
    KitOp op;
    int frame, target, handle, aux;  // aux: wipe, blend, destination image or font
    double args[10];                 // arguments as passed
    float qx[4], qy[4];              // destination corners
    int blend_mode, blend_param, sampling;
    unsigned char tint[3];
    bool trans, flip;
    unsigned colour, edge_colour;
    std::string text;  // Shift-JIS bytes
};
std::vector<KitDrawRecord> KitRecorderTake();
// GL draw calls the renderer has made since start-up (pending draws are sent first): batching checks.
int KitTestDrawCallCount();

// Readbacks and manual mixing.
int KitTestReadPixels(int image, int x, int y, int w, int h, unsigned char* rgba);
int KitTestMixAudio(int frames, float* stereo);
int KitTestListenPort();
// Replaces the host-name lookup of KitTcpSendOnce (null: the system's again); the lookup fills ip4 and
// returns 0, or -1 for an unknown name. It runs on the lookup's own thread.
void KitTestSetHostLookup(int (*lookup)(const char* host, unsigned char* ip4));

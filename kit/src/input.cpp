// Keyboard, pads and mouse. Keys are reported by the set-1 scan code of the key at the same position,
// so the codes stored in the settings file mean the same key on every layout.
#include "kit/input.h"

#include <cstring>
#include <deque>

#include "kit_internal.h"

namespace kit {
namespace {

// Pairs one SDL scancode with the one-byte set-1 code the kit reports for it.
struct KeyRow {
    SDL_Scancode scancode;
    unsigned char code;
};

// Scancodes missing from this table have no kit code. SDL_SCANCODE_BACKSLASH and
// SDL_SCANCODE_NONUSHASH share 0x2B, so both keys read as the same kit key.
constexpr KeyRow kKeyRows[] = {
    {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_2, 0x03}, {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05}, {SDL_SCANCODE_5, 0x06}, {SDL_SCANCODE_6, 0x07}, {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09}, {SDL_SCANCODE_9, 0x0A}, {SDL_SCANCODE_0, 0x0B}, {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D}, {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_W, 0x11}, {SDL_SCANCODE_E, 0x12}, {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14}, {SDL_SCANCODE_Y, 0x15}, {SDL_SCANCODE_U, 0x16}, {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18}, {SDL_SCANCODE_P, 0x19}, {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B}, {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E}, {SDL_SCANCODE_S, 0x1F}, {SDL_SCANCODE_D, 0x20}, {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22}, {SDL_SCANCODE_H, 0x23}, {SDL_SCANCODE_J, 0x24}, {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26}, {SDL_SCANCODE_SEMICOLON, 0x27}, {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29}, {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_NONUSHASH, 0x2B}, {SDL_SCANCODE_Z, 0x2C}, {SDL_SCANCODE_X, 0x2D}, {SDL_SCANCODE_C, 0x2E},
    {SDL_SCANCODE_V, 0x2F}, {SDL_SCANCODE_B, 0x30}, {SDL_SCANCODE_N, 0x31}, {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33}, {SDL_SCANCODE_PERIOD, 0x34}, {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36}, {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_SPACE, 0x39}, {SDL_SCANCODE_CAPSLOCK, 0x3A}, {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D}, {SDL_SCANCODE_F4, 0x3E}, {SDL_SCANCODE_F5, 0x3F}, {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41}, {SDL_SCANCODE_F8, 0x42}, {SDL_SCANCODE_F9, 0x43}, {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45}, {SDL_SCANCODE_SCROLLLOCK, 0x46}, {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48}, {SDL_SCANCODE_KP_9, 0x49}, {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B}, {SDL_SCANCODE_KP_5, 0x4C}, {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E}, {SDL_SCANCODE_KP_1, 0x4F}, {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51}, {SDL_SCANCODE_KP_0, 0x52}, {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56}, {SDL_SCANCODE_F11, 0x57}, {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_INTERNATIONAL2, 0x70}, {SDL_SCANCODE_INTERNATIONAL1, 0x73},
    {SDL_SCANCODE_INTERNATIONAL4, 0x79}, {SDL_SCANCODE_INTERNATIONAL5, 0x7B},
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D}, {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_RCTRL, 0x9D},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5}, {SDL_SCANCODE_PRINTSCREEN, 0xB7}, {SDL_SCANCODE_RALT, 0xB8},
    {SDL_SCANCODE_PAUSE, 0xC5}, {SDL_SCANCODE_HOME, 0xC7}, {SDL_SCANCODE_UP, 0xC8},
    {SDL_SCANCODE_PAGEUP, 0xC9}, {SDL_SCANCODE_LEFT, 0xCB}, {SDL_SCANCODE_RIGHT, 0xCD},
    {SDL_SCANCODE_END, 0xCF}, {SDL_SCANCODE_DOWN, 0xD0}, {SDL_SCANCODE_PAGEDOWN, 0xD1},
    {SDL_SCANCODE_INSERT, 0xD2}, {SDL_SCANCODE_DELETE, 0xD3}, {SDL_SCANCODE_LGUI, 0xDB},
    {SDL_SCANCODE_RGUI, 0xDC}, {SDL_SCANCODE_APPLICATION, 0xDD},
};

// Key arrays are indexed by kit code, so every one-byte code has a slot. Mouse words use bit 1 for
// left, 2 for right and 4 for middle.
struct InputState {
    unsigned char held[256];
    unsigned char latched[256];  // pressed since the previous KitKeyboardState
    int presses[256];            // times each key went down since the previous KitKeyPresses of it
    int mouse_held = 0;
    int mouse_latched = 0;
    // Holds the opened pads in a compact list: kit pad number p is pads[p - 1].
    SDL_Joystick* pads[16] = {};
    int pad_count = 0;
    // Injection: while on, real input is ignored.
    bool injecting = false;
    // Frames queued by KitTestQueueInput. Each pump takes one of them, and once the queue is empty
    // every pump repeats held_input.
    std::deque<KitFrameInput> queue;
    KitFrameInput held_input{};
    // The frame applied by the latest InputBeginPump. Pad and hat queries read from it while
    // injecting.
    KitFrameInput current{};
    // A pad count forced by tests, where -1 means no override and real pads are counted.
    int injected_pads = -1;
};
InputState input;

// Builds the lookup table on the first call and keeps it in static storage. Unlisted or
// out-of-range scancodes give 0, and every caller treats 0 as no key.
unsigned char CodeOf(SDL_Scancode sc) {
    static unsigned char table[SDL_NUM_SCANCODES] = {};
    static bool built = false;
    if (!built) {
        for (const KeyRow& row : kKeyRows) table[row.scancode] = row.code;
        built = true;
    }
    return (sc >= 0 && sc < SDL_NUM_SCANCODES) ? table[sc] : 0;
}

// Drops all key, mouse and injected state and turns injection off. The opened pads are left alone.
void ResetState() {
    std::memset(input.held, 0, sizeof(input.held));
    std::memset(input.latched, 0, sizeof(input.latched));
    std::memset(input.presses, 0, sizeof(input.presses));
    input.mouse_held = input.mouse_latched = 0;
    input.injecting = false;
    input.queue.clear();
    input.held_input = {};
    input.current = {};
    input.injected_pads = -1;
}

int MouseBit(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
    }
}

}  // namespace

// Opens at most 16 pads. A joystick that fails to open is skipped, so pad numbers have no gaps.
void InputStartup() {
    input.pad_count = 0;
    int n = SDL_NumJoysticks();
    for (int i = 0; i < n && input.pad_count < 16; ++i)
        if (SDL_Joystick* j = SDL_JoystickOpen(i)) input.pads[input.pad_count++] = j;
}

void InputShutdown() {
    for (int i = 0; i < input.pad_count; ++i) SDL_JoystickClose(input.pads[i]);
    input.pad_count = 0;
    ResetState();
}

void InputResetForTest() { ResetState(); }

// Replays test input as if real keys had moved. A key counts as a press only on the pump where it
// goes from up to down. Latched bits are only ever OR-ed in here, and only the query functions
// clear them.
void InputBeginPump() {
    if (!input.injecting) return;
    if (!input.queue.empty()) {
        input.current = input.queue.front();
        input.queue.pop_front();
    } else {
        input.current = input.held_input;
    }
    for (int i = 0; i < 256; ++i) {
        const unsigned char held = input.current.keys[i] ? 1 : 0;
        if (held && !input.held[i]) ++input.presses[i];
        input.held[i] = held;
        input.latched[i] |= held;
    }
    input.mouse_held = input.current.mouse;
    input.mouse_latched |= input.current.mouse;
}

// Real SDL events are dropped while injecting, so they cannot mix with the test frames.
void InputHandleEvent(const SDL_Event& e) {
    if (input.injecting) return;
    switch (e.type) {
    case SDL_KEYDOWN:
        if (unsigned char c = CodeOf(e.key.keysym.scancode)) {
            // A key already down (auto-repeat) is no new press.
            if (!input.held[c]) ++input.presses[c];
            input.held[c] = input.latched[c] = 1;
        }
        break;
    case SDL_KEYUP:
        // Releasing a key clears only held and keeps latched. A key that goes down and back up
        // between two KitKeyboardState calls still reads as down once.
        if (unsigned char c = CodeOf(e.key.keysym.scancode)) input.held[c] = 0;
        break;
    case SDL_MOUSEBUTTONDOWN:
        input.mouse_held |= MouseBit(e.button.button);
        input.mouse_latched |= MouseBit(e.button.button);
        break;
    case SDL_MOUSEBUTTONUP: input.mouse_held &= ~MouseBit(e.button.button); break;
    default: break;
    }
}

// Pushes a single event for the lowest scancode that maps to the code. When SDL events are not
// initialised, or no scancode maps to the code, nothing is pushed.
void PushKeyEvent(int code, bool down, bool repeat, bool ctrl) {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
        if (CodeOf(static_cast<SDL_Scancode>(sc)) != code) continue;
        SDL_Event e{};
        e.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = core().window ? SDL_GetWindowID(core().window) : 0;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = static_cast<SDL_Scancode>(sc);
        e.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sc));
        e.key.keysym.mod = ctrl ? KMOD_LCTRL : KMOD_NONE;
        SDL_PushEvent(&e);
        return;
    }
}

}  // namespace kit

using kit::input;

// Returns 0 for scancodes the table does not list.
int KitKeyCodeOfScancode(int sdl_scancode) { return kit::CodeOf(static_cast<SDL_Scancode>(sdl_scancode)); }

// Each entry is held or latched, and latched is then cleared. Example: if A is pressed and
// released before the call, the first call reports A as down and the next call reports it as up.
int KitKeyboardState(char* keys) {
    if (!keys) return -1;
    if (!kit::core().started) {
        std::memset(keys, 0, 256);
        return -1;
    }
    for (int i = 0; i < 256; ++i) keys[i] = static_cast<char>(input.held[i] | input.latched[i]);
    std::memset(input.latched, 0, sizeof(input.latched));
    return 0;
}

// Returns the number of rising edges counted for the key since the last call for that same key,
// then resets it to 0. Auto-repeat does not add to it.
int KitKeyPresses(int code) {
    if (code < 0 || code > 255 || !kit::core().started) return 0;
    const int n = input.presses[code];
    input.presses[code] = 0;
    return n;
}

// A count set by KitTestSetPadCount wins over the number of real pads, even when it is larger.
int KitPadCount() {
    if (input.injected_pads >= 0) return input.injected_pads;
    return input.pad_count;
}

// Bits 1, 2, 4 and 8 come from the two axes passing half of SDL's ±32767 range. Button b sets bit
// 4 + b, so button 0 gives 16. Only 28 buttons are read, so the bits fit in 32. A pad number above
// the real count but within an injected count gives 0 when not injecting.
unsigned KitPadState(int pad) {
    if (pad < 1 || pad > KitPadCount()) return 0;
    if (input.injecting) return input.current.pad_bits[pad - 1];
    if (pad > input.pad_count) return 0;
    SDL_Joystick* j = input.pads[pad - 1];
    unsigned bits = 0;
    const int half = 16384;
    int y = SDL_JoystickGetAxis(j, 1), x = SDL_JoystickGetAxis(j, 0);
    if (y > half) bits |= 1u;
    if (x < -half) bits |= 2u;
    if (x > half) bits |= 4u;
    if (y < -half) bits |= 8u;
    int buttons = SDL_JoystickNumButtons(j);
    for (int b = 0; b < buttons && b < 28; ++b)
        if (SDL_JoystickGetButton(j, b)) bits |= 1u << (4 + b);
    return bits;
}

int KitPadHat(int pad, int hat) {
    if (pad < 1 || pad > KitPadCount()) return -1;
    // Injected frames carry only hat 0, so any other hat reads as centred.
    if (input.injecting) return hat == 0 ? input.current.pad_hat[pad - 1] : -1;
    if (pad > input.pad_count) return -1;
    SDL_Joystick* j = input.pads[pad - 1];
    if (hat < 0 || hat >= SDL_JoystickNumHats(j)) return -1;
    // Returns the direction in hundredths of a degree clockwise from up, so right is 9000. A
    // centred hat, or a diagonal SDL does not name, gives -1.
    switch (SDL_JoystickGetHat(j, hat)) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return -1;
    }
}

// Uses the same held-or-latched rule as the keyboard, so a click made between two calls is still
// seen once.
int KitMouseButtons() {
    if (!kit::core().started) return 0;
    int bits = input.mouse_held | input.mouse_latched;
    input.mouse_latched = 0;
    return bits;
}

// Both test setters turn injection on, and only ResetState turns it off again.
void KitTestQueueInput(const KitFrameInput& in) {
    input.injecting = true;
    input.queue.push_back(in);
}

void KitTestSetInput(const KitFrameInput& in) {
    input.injecting = true;
    input.held_input = in;
}

// This goes through SDL's event queue, unlike injection. The key reaches InputHandleEvent on the
// next pump, unless injection is on.
void KitTestPushKey(int code, KitTestKeyEvent event) {
    if (code < 1 || code > 255) return;
    kit::PushKeyEvent(code, event != KitTestKeyEvent::Up, event == KitTestKeyEvent::Repeat, false);
}

// Clamps the count to 0..16, the number of pad slots.
void KitTestSetPadCount(int n) { input.injected_pads = n < 0 ? 0 : (n > 16 ? 16 : n); }

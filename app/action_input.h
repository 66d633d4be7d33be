// The game's controls: per-frame hold counters of every key and pad slot, the 14 numbered actions and
// their key assignment. Every scene reads GetActionInput; the settings screen reassigns pad buttons.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kActionCount = 14;
constexpr int kMaxPads = 16;
constexpr int kPadSlots = 32;

// The key assignment in use, stored byte for byte inside the settings file (at file offset 13).
#pragma pack(push, 1)
struct KeyConfig {
    std::uint8_t key_code[kActionCount];  // kit key code of each action
    std::uint16_t pad[kActionCount];      // pad 1-16 of each action, 0 binds no pad (little-endian)
    std::uint8_t slot[kActionCount];      // pad slot: 0 down, 1 left, 2 right, 3 up, 4-31 buttons
    std::uint8_t reserved[84];            // kept as read
};
#pragma pack(pop)
static_assert(sizeof(KeyConfig) == 140);
static_assert(offsetof(KeyConfig, key_code) == 0);
static_assert(offsetof(KeyConfig, pad) == 14);
static_assert(offsetof(KeyConfig, slot) == 42);
static_assert(offsetof(KeyConfig, reserved) == 56);

// Hold counter: 1 pressed this frame, n held for n frames, -1 released this frame, else 0.
extern int key_hold[256];
extern int pad_hold[kMaxPads + 1][kPadSlots];  // row 0 is never written
extern KeyConfig key_config;
extern std::uint8_t input_disabled;  // 1 = every query returns 0 (a text field owns the keyboard)

// Writes the default assignment into key_config (its reserved bytes stay) and copies all of
// key_config to out; returns out.
KeyConfig* SetDefaultKeyConfig(KeyConfig* out);

// Puts an assignment read from a settings file back in order: every keyboard key is the action's default
// key (the keys the player is told about; only pad buttons are reassigned), a pad above 16 binds no pad
// and a slot above 31 becomes the action's default slot. Returns the number of values mended.
int MendKeyConfig(KeyConfig* config);

// Once a frame (main loop): keyboard, then pads 1..pad_count (at most 16).
void PollInput();

int GetKeyHold(int key);
int GetActionInput(int action);
// Presses of the key since the previous call, each counted, also a key let go and pressed again between
// two frames (its hold counter reads that as held) or tapped twice in one frame. 0 while input_disabled:
// presses made then are dropped, not kept for later. For keys whose every press must count (P).
int TakeKeyPresses(int key);

// The settings screen's pad-button capture for assignment cursor `action`: 1 assigned, 0 nothing
// pressed or refused.
int AssignPadButton(int action);

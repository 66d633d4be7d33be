// Hold counters, action queries and pad-button assignment (see action_input.h). PollInput runs once
// a frame from the main loop; scenes only read.
#include "app/action_input.h"

#include <algorithm>
#include <cstring>

#include "app/main_loop_state.h"
#include "kit/input.h"

int key_hold[256];
int pad_hold[kMaxPads + 1][kPadSlots];
KeyConfig key_config;
std::uint8_t input_disabled = 0;

namespace {

constexpr std::uint8_t kDefaultKeys[kActionCount] = {
    kKeyDown, kKeyLeft, kKeyRight, kKeyUp, kKeyS, kKeyZ,     kKeyX,
    kKeyC,    kKeyA,    kKeyD,     kKeyQ,  kKeyE, kKeySpace, kKeyLeftShift,
};
// Space and left Shift take buttons 13 and 12: crossed on purpose.
constexpr std::uint8_t kDefaultSlots[kActionCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 12};

void UpdateHold(int& counter, bool held) {
    if (held)
        ++counter;
    else
        counter = counter > 0 ? -1 : 0;
}

int PolledPads() {
    return std::clamp(pad_count, 0, kMaxPads);
}

}  // namespace

KeyConfig* SetDefaultKeyConfig(KeyConfig* out) {
    for (int a = 0; a < kActionCount; ++a) {
        key_config.key_code[a] = kDefaultKeys[a];
        key_config.pad[a] = 1;
        key_config.slot[a] = kDefaultSlots[a];
    }
    if (out && out != &key_config) std::memcpy(out, &key_config, sizeof(KeyConfig));
    return out;
}

int MendKeyConfig(KeyConfig* config) {
    int mended = 0;
    for (int a = 0; a < kActionCount; ++a) {
        // The keyboard keys are the defaults: no screen of the game moves them, so another code is
        // damage, and a damaged code is a real key as often as not (confirm on '.', nothing on Z).
        if (config->key_code[a] != kDefaultKeys[a]) {
            config->key_code[a] = kDefaultKeys[a];
            ++mended;
        }
        if (config->pad[a] > kMaxPads) {
            config->pad[a] = 0;
            ++mended;
        }
        if (config->slot[a] >= kPadSlots) {
            config->slot[a] = kDefaultSlots[a];
            ++mended;
        }
    }
    return mended;
}

void PollInput() {
    char keys[256];
    KitKeyboardState(keys);
    for (int k = 0; k < 256; ++k) UpdateHold(key_hold[k], keys[k] == 1);
    const int pads = PolledPads();
    for (int p = 1; p <= pads; ++p) {
        const int hat = KitPadHat(p, 0);
        const unsigned bits = KitPadState(p);
        UpdateHold(pad_hold[p][0], (bits & 1u) || hat == 18000);
        UpdateHold(pad_hold[p][1], (bits & 2u) || hat == 27000);
        UpdateHold(pad_hold[p][2], (bits & 4u) || hat == 9000);
        UpdateHold(pad_hold[p][3], (bits & 8u) || hat == 0);
        for (int s = 4; s < kPadSlots; ++s) UpdateHold(pad_hold[p][s], (bits >> s) & 1u);
    }
}

int GetKeyHold(int key) {
    return input_disabled ? 0 : key_hold[key & 255];
}

int TakeKeyPresses(int key) {
    const int presses = KitKeyPresses(key & 255);
    return input_disabled ? 0 : presses;
}

int GetActionInput(int action) {
    if (input_disabled) return 0;
    // Only 14 actions exist; a larger byte would read past the assignment arrays.
    const int a = action & 255;
    if (a >= kActionCount) return 0;
    // The assignment can come from a damaged settings file; it is mended at load, and checked here
    // again because pad_hold has only 17 rows of 32 slots.
    const int pad = key_config.pad[a];
    const int slot = key_config.slot[a];
    const int p = (pad <= kMaxPads && slot < kPadSlots) ? pad_hold[pad][slot] : 0;
    const int k = key_hold[key_config.key_code[a]];
    return (p > 0 || k > 0) ? std::max(p, k) : std::min(p, k);
}

int AssignPadButton(int action) {
    const int pads = PolledPads();
    int pad = 0, slot = -1;
    for (int p = 1; p <= pads && pad == 0; ++p) {
        for (int s = 0; s < kPadSlots; ++s) {
            if (pad_hold[p][s] == 1) {
                pad = p;
                slot = s;
                break;
            }
        }
    }
    if (pad == 0) return 0;
    if (action >= 0 && action <= 3) {
        for (int a = 0; a <= 3; ++a) key_config.pad[a] = static_cast<std::uint16_t>(pad);
        return 1;
    }
    if (action < 4 || action >= kActionCount || slot <= 3) return 0;
    for (int a = 4; a < kActionCount; ++a) {
        if (a != action && key_config.pad[a] == pad && key_config.slot[a] == slot) {
            key_config.pad[a] = key_config.pad[action];
            key_config.slot[a] = key_config.slot[action];
        }
    }
    key_config.pad[action] = static_cast<std::uint16_t>(pad);
    key_config.slot[action] = static_cast<std::uint8_t>(slot);
    return 1;
}

// The settings screen: volumes, message speed, skill animations, the pad assignment page, the profile
// companion, window lock and half drawing, and restoring the defaults. Entered on the first run, from
// the title and from the field's pause menu; leaving writes the settings file.
#pragma once

#include <cstdint>

enum SettingsState : std::uint8_t {
    kSettingsStart = 0,
    kSettingsLoading = 1,
    kSettingsFadeIn = 2,
    kSettingsMain = 3,
    kSettingsKeys = 4,
    kSettingsFadeOut = 5,
    kSettingsLeave = 6,
};

// Rows of the main page.
enum SettingsRow : std::uint8_t {
    kRowMusic = 0,
    kRowEffects = 1,
    kRowMessageSpeed = 2,
    kRowAnimation = 3,
    kRowPad = 4,
    kRowCompanion = 5,
    kRowWindowLock = 6,
    kRowHalfDrawing = 7,
    kRowLeave = 8,
    kRowDefaults = 9,  // to the right of row 8
};

constexpr std::uint8_t kKeyCursorFinished = 14;

enum SettingsHighlight : int { kMusicDown = 0, kMusicUp = 1, kEffectsDown = 2, kEffectsUp = 3 };

struct SettingsScreen {
    std::uint8_t return_scene = 0;
    std::uint8_t state = kSettingsStart;
    std::uint8_t row = 0;
    int fade_alpha = 255;
    std::uint8_t highlight[4] = {};
    std::uint8_t key_cursor = 3;  // the action being assigned; 0-3 stand for the four directions
    std::uint8_t key_finished = 0;
    std::uint8_t save_failed = 0;  // the last leave could not write the settings file
    int main_back = 0, main_box = 0, cursor = 0, vol_change = 0, key_back = 0, key_box = 0;
};

extern SettingsScreen settings_screen;

// Records the scene to return to; the caller then sets scene_id = SceneSettings.
void OpenSettings(std::uint8_t return_scene);
void SettingsScene();
void QueueSettingsGraphics();
void SettingsInput();
void KeyAssignInput();
void DrawSettings();

// The next action the key page assigns after `action` (directions 0-3 count as one); 14 = finished.
std::uint8_t NextKeyAssignAction(std::uint8_t action);

// Calls the screen makes outside the shell; tests replace them.
struct SettingsHooks {
    void (*play_se)(int id);
    void (*apply_window_mode)();
};
extern SettingsHooks settings_hooks;
extern const SettingsHooks kDefaultSettingsHooks;

// The name input scene: the player types a name (their own, a doll's nickname or a box name) into the
// kit's text field, it is checked and confirmed, and left in name_input_text for the caller. Opened by
// the event interpreter, the after-battle sealing and the doll box.
#pragma once

#include <cstdint>

constexpr int kNameBytes = 32;          // name fields, terminator included
constexpr int kNameMaxChars = 10;
constexpr int kNameInputFieldBytes = 32;
constexpr int kNameInputTextBytes = 160;

enum NameInputMode : std::uint8_t { kNamePlayer = 0, kNameDoll = 1, kNameBox = 2 };

enum NameInputState : std::uint8_t {
    kNameSetup = 0,
    kNameLoading = 1,
    kNameFadeIn = 2,
    kNameEditing = 3,
    kNameConfirming = 4,
    kNameFadeOut = 5,
    kNameLeave = 6,
};

struct NameInputScene {
    std::uint8_t state = kNameSetup;
    std::uint8_t mode = kNamePlayer;
    std::uint8_t return_scene = 0;
    char initial_text[kNameBytes] = {};
    int field = 0;                            // the kit's text field, 0 = none
    char prompt[kNameInputTextBytes] = {};
    char error[kNameInputTextBytes] = {};
    char caption[kNameInputTextBytes] = {};
    char confirm[kNameInputTextBytes] = {};
    std::uint8_t error_shown = 0;
    int error_timer = 121;
    int fade_alpha = 255;
    int bob_counter = 0;
    int input_box = 0;
};

extern NameInputScene name_input;
extern char name_input_text[kNameBytes];  // the accepted name, empty until one is accepted

// True for 1-10 characters (a double-byte character counts one) with no '%', no '\' and no control
// byte at a character start, no leading half-width or full-width space, and no cut double-byte
// character at the end.
bool IsValidName(const char* text);

// Records the caller's scene and the mode; the caller then sets scene_id = SceneNameInput.
void OpenNameInput(const char* initial_text, std::uint8_t mode, std::uint8_t return_scene);
void RunNameInputScene();

// Calls the scene makes outside the shell: the kit's text field, sounds and the player's name. Tests
// replace them.
struct NameInputHooks {
    int (*create_field)(int max_bytes, int cancel_allowed, int single_byte_only, int digits_only);
    int (*set_field_text)(int h, const char* sjis);
    int (*activate_field)(int h);
    int (*field_state)(int h);
    int (*get_field_text)(int h, char* buf, int size);
    int (*delete_field)(int h);
    void (*play_se)(int id);
    void (*set_player_name)(const char* name);
};
extern NameInputHooks name_input_hooks;
extern const NameInputHooks kDefaultNameInputHooks;

// The network battle scene (scene 21): its state, the opener, the driver, and the steps the handshake,
// the selection, the battle start and the replay list share with it. Used by the scene dispatch, the
// field's event that opens it, and the network play files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum NetSubState : std::uint8_t {
    kNetInit = 0,
    kNetLoad = 1,
    kNetMenu = 2,
    kNetHandshake = 3,
    kNetSelection = 4,
    kNetSelectionFade = 5,
    kNetBattleStart = 6,
    kNetFade = 7,
    kNetLeave = 8,
};

enum NetMenuMode : std::int32_t {
    kNetModeMain = 0,
    kNetModeAddressOpen = 1,
    kNetModeAddressWait = 2,
    kNetModeConnectQuestion = 3,
    kNetModePortOpen = 4,
    kNetModePortWait = 5,
    kNetModeSettings = 6,
    kNetModeNameOpen = 9,
    kNetModeError = 10,
    kNetModeErrorToSettings = 11,
    kNetModeNameWait = 12,
    kNetModeReplays = 13,
};

enum NetPanel : std::int32_t {
    kNetPanelMain = 0,
    kNetPanelAddress = 1,
    kNetPanelQuestion = 2,
    kNetPanelWaiting = 3,
    kNetPanelPort = 4,
    kNetPanelSettings = 6,
    kNetPanelName = 9,
    kNetPanelError = 10,
    kNetPanelReplays = 13,
};

struct NetSceneState {
    std::uint8_t sub_state;
    std::int32_t fade;
    std::uint8_t fade_to_black;
    std::uint8_t after_fade;
    std::uint8_t return_scene;
    std::int32_t menu_mode;
    std::int32_t panel;
    std::int32_t menu_cursor;
    std::int32_t on_return_button;
    std::int32_t settings_cursor;
    std::int32_t answer_no;
    std::int32_t text_input;
    char entry_text[32];
};
extern NetSceneState net_scene;

// The scene's images (dat\vh_dat1\network).
struct NetImages {
    int menu_command[5];
    int menu_base, footer, header, header2, return_button, return_cursor;
    int cursor[2];
    int input_box, message_box, bgm_base, setting_back, setting_cursor;
    int select_back, select_base, select_black, select_cursor, ok_command, doll_base;
    int replay_back, replay_base;
    int element_icons[17];
};
extern NetImages net_images;

// Opens the scene: init first, fading from black, leaving to return_scene.
void OpenNetBattleScene(std::uint8_t return_scene);
void NetBattleScene();

// The scene fades to black, then enters `after`.
void FadeNetSceneOut(std::uint8_t after);
// Back in the menu (sub-state 2): the main panel, or with error the error panel showing it.
void ReturnToNetMenu(std::int32_t error);

// The names of character images by image id (StandName.csv), loaded on first use.
constexpr int kStandNameCount = 1024;
const std::vector<std::string>& GetStandNames();
void LoadStandNames();  // reads StandName.csv again
// Rule names and the handler titles by index (their texts live with the menu's texts).
const char* NetRuleName(std::int32_t rule);
const char* NetErrorText(std::int32_t code);

// The 15 music choices: their BGM ids.
constexpr int kNetBgmCount = 15;
extern const std::uint8_t NetBgmIds[kNetBgmCount];

// Sounds of the network scene's menus and the selection.
constexpr int kNetSeBothIn = 1;
constexpr int kNetSeCursor = 2;
constexpr int kNetSeConfirm = 3;
constexpr int kNetSeCancel = 4;
constexpr int kNetSeRefused = 5;
constexpr int kNetSeHandshakeDone = 10;

// Input as the scene reads it: pressed when the hold count is 1; repeating on the press and then on
// every `period`-th frame once the hold count is above `after`.
bool NetPressed(int action);
bool NetRepeats(int action, int period, int after);

// The hidden keys of the name entry: both music keys (actions 8 and 9) held while confirming on the
// name row.
bool NameEntryKeysHeld();

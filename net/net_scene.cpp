// The network battle scene's driver and its menus: init and loading, fades, the main menu, the address,
// port and name entries, the connect question, the settings and the error panel (see net_scene.h).
#include "net/net_scene.h"

#include <cstdio>
#include <cstring>

#include "app/action_input.h"
#include "app/asset_queue.h"
#include "app/name_input.h"
#include "app/scenes.h"
#include "app/settings.h"
#include "app/sound.h"
#include "battle/battle_command.h"
#include "data/player_state.h"
#include "kit/gfx.h"
#include "kit/net.h"
#include "kit/text.h"
#include "menus/menu_frame.h"
#include "net/handshake.h"
#include "net/net_battle_start.h"
#include "net/net_menu_draw.h"
#include "net/net_message.h"
#include "net/net_selection.h"
#include "net/net_team.h"
#include "net/net_validate.h"
#include "net/replay_list.h"
#include "net/statistics.h"

// Shared with the handshake, selection, battle start and replay list files, which move sub_state
// and menu_mode; NetBattleScene reads sub_state once per frame to pick the step it runs.
NetSceneState net_scene;
// Filled by QueueImages while the scene is in kNetLoad and released by FreeImages when it reaches
// kNetLeave.
NetImages net_images;

namespace {

// Added to or taken from fade once per frame. From 255, ten steps reach 15 and the eleventh gives
// -9, clamped to 0, so a fade takes 11 frames either way.
constexpr int kFadeStep = 24;
// The items of the main menu, by menu_cursor: 0 host, 1 type an address, 2 connect from the
// clipboard, 3 settings, 4 replays.
constexpr int kMenuItems = 5;
// Rows 0-9 of RunSettings; the cursor wraps past either end.
constexpr int kSettingsRows = 10;
constexpr int kClipboardMaxBytes = 30;  // the text and its terminating zero
// Restored by the settings' reset row.
constexpr int kDefaultPort = 10800;
constexpr char kImageFolder[] = "dat\\vh_dat1\\network\\";

// Makes LoadStatisticsHost run on the first Init of the program's run only; later openings of the
// scene skip it.
bool statistics_host_read = false;


// menu_mode chooses the handler RunMenu calls and panel is set with it; most modes have a panel of
// the same number.
void SetMode(std::int32_t mode, std::int32_t panel) {
    net_scene.menu_mode = mode;
    net_scene.panel = panel;
}

// With the default mode, closing the error panel returns to the main menu; kNetModeErrorToSettings
// returns to the settings instead.
void ShowError(std::int32_t code, std::int32_t mode = kNetModeError) {
    net_error = code;
    SetMode(mode, kNetPanelError);
}

// Copies the whole fixed-size field from the player's name, then passes it to CutNameField. Runs
// on Init, on opening the settings and on the reset row, so each of these replaces net_name with
// the player's name.
void CopyPlayerName() {
    std::memcpy(settings_block.net_name, player_state.player_name, sizeof(settings_block.net_name));
    CutNameField(settings_block.net_name, sizeof(settings_block.net_name));
}

// Gender 0 gives avatar 0 and any other value gives 1.
std::int32_t OwnAvatarIndex() { return player_state.gender == 0 ? 0 : 1; }

// NetBattleScene calls this on every frame of kNetLoad until MenuLoadsDone reports true.
void QueueImages() {
    NetImages& i = net_images;
    char path[128];
    std::snprintf(path, sizeof(path), "%smenuCommand.png", kImageFolder);
    // The sheets are cut into pieces whose counts (5, 2 and 17) match the sizes of the handle
    // arrays they fill.
    QueueLoadDivGraph(i.menu_command, path, 5, 1, 5, 296, 24);
    std::snprintf(path, sizeof(path), "%scsr.png", kImageFolder);
    QueueLoadDivGraph(i.cursor, path, 2, 2, 1, 10, 29);
    std::snprintf(path, sizeof(path), "%selmIcon.png", kImageFolder);
    QueueLoadDivGraph(i.element_icons, path, 17, 1, 17, 12, 8);
    // Pairs each file with its handle. FreeImages lists the same 19 handles, so a handle added
    // here must also be added there.
    const struct {
        const char* file;
        int* slot;
    } singles[] = {
        {"menuBase.png", &i.menu_base},       {"footer.png", &i.footer},
        {"header.png", &i.header},            {"header2.png", &i.header2},
        {"return.png", &i.return_button},     {"returnCsr.png", &i.return_cursor},
        {"inputBox.png", &i.input_box},       {"mBox.png", &i.message_box},
        {"bgmBase.png", &i.bgm_base},         {"settingBack.png", &i.setting_back},
        {"settingCsr.png", &i.setting_cursor}, {"selectBack.png", &i.select_back},
        {"selectBase.png", &i.select_base},   {"selectBlack.png", &i.select_black},
        {"selectCsr.png", &i.select_cursor},  {"okCommand.png", &i.ok_command},
        {"dollBase.png", &i.doll_base},       {"repBack.png", &i.replay_back},
        {"repBase.png", &i.replay_base},
    };
    for (const auto& s : singles) QueueMenuImage(kImageFolder, s.file, s.slot);
}

// Frees the three handle arrays and then the 19 single handles that QueueImages fills.
void FreeImages() {
    NetImages& i = net_images;
    for (int& h : i.menu_command) FreeMenuImage(h);
    for (int& h : i.cursor) FreeMenuImage(h);
    for (int& h : i.element_icons) FreeMenuImage(h);
    for (int* h : {&i.menu_base, &i.footer, &i.header, &i.header2, &i.return_button, &i.return_cursor,
                   &i.input_box, &i.message_box, &i.bgm_base, &i.setting_back, &i.setting_cursor,
                   &i.select_back, &i.select_base, &i.select_black, &i.select_cursor, &i.ok_command,
                   &i.doll_base, &i.replay_back, &i.replay_base})
        FreeMenuImage(*h);
}

// Resets the menu for a fresh visit and sets sub_state to kNetLoad, so loading starts on the next
// frame.
void Init() {
    NetSceneState& s = net_scene;
    s.menu_cursor = 0;
    s.on_return_button = 0;
    net_is_host = 0;
    SetMode(kNetModeMain, kNetPanelMain);
    net_error = 0;
    CopyPlayerName();
    // -1 means no avatar has been chosen yet. Only then is the avatar taken from the player's
    // gender; a chosen avatar is kept.
    if (settings_block.net_avatar == -1) settings_block.net_avatar = OwnAvatarIndex();
    FillNetTeam();
    net_connection_lost = 0;
    s.settings_cursor = 0;
    if (!statistics_host_read) {
        LoadStatisticsHost();
        statistics_host_read = true;
    }
    s.sub_state = kNetLoad;
}

// The team check every way into a battle runs first; false (sound 5 and the error panel) on a failure.
bool TeamPasses() {
    // The code is kept in net_error so that the error panel can show it.
    net_error = CheckNetTeam();
    if (net_error == 0) return true;
    PlaySe(kNetSeRefused);
    ShowError(net_error);
    return false;
}

// host 1 hosts and 0 connects to net_target_address. If BuildHelloMessage fails, listening is
// stopped and the listen error is shown. Otherwise the waiting panel opens, and from the next
// frame NetBattleScene runs the host or client handshake according to net_is_host.
void StartHandshake(std::uint8_t host) {
    if (BuildHelloMessage(host) != 0) {
        KitStopListening();
        ShowError(kNetErrorListen);
        return;
    }
    SetMode(kNetModeMain, kNetPanelWaiting);
    net_scene.sub_state = kNetHandshake;
}

// Up (action 3) and down (action 0) move through a cycle of six places: items 0-4 and the return
// button, which sits between the last item and the first. For example, up from item 0 goes to the
// return button and up again goes to item 4.
void RunMainMenu() {
    NetSceneState& s = net_scene;
    if (NetPressed(3)) {
        PlaySe(kNetSeCursor);
        if (s.on_return_button) {
            s.on_return_button = 0;
            s.menu_cursor = kMenuItems - 1;
        } else if (s.menu_cursor == 0) {
            s.on_return_button = 1;
        } else {
            --s.menu_cursor;
        }
    } else if (NetPressed(0)) {
        PlaySe(kNetSeCursor);
        if (s.on_return_button) {
            s.on_return_button = 0;
            s.menu_cursor = 0;
        } else if (s.menu_cursor == kMenuItems - 1) {
            s.on_return_button = 1;
        } else {
            ++s.menu_cursor;
        }
    }
    // Actions 8 and 9 step the music choice with wraparound; for example, stepping back from 0
    // gives (0+15-1)%15 = 14.
    if (NetRepeats(8, 16, 0)) {
        settings_block.net_bgm = (settings_block.net_bgm + kNetBgmCount - 1) % kNetBgmCount;
        PlaySe(kNetSeCursor);
    } else if (NetRepeats(9, 16, 0)) {
        settings_block.net_bgm = (settings_block.net_bgm + 1) % kNetBgmCount;
        PlaySe(kNetSeCursor);
    }
    // Adding 5 modulo 6 steps back by one, so action 1 takes team 0 to 5 and action 2 takes it to
    // 1. Both NetRepeats calls read the same frame's hold count, so the second call agrees with
    // the first. The team is refilled after each change.
    if (NetRepeats(1, 16, 0) || NetRepeats(2, 16, 0)) {
        const int step = NetRepeats(1, 16, 0) ? 5 : 1;
        settings_block.net_team = static_cast<std::uint8_t>((settings_block.net_team + step) % 6);
        PlaySe(kNetSeCursor);
        FillNetTeam();
    }
    // Cancel anywhere, or confirm on the return button, fades out to kNetLeave, where the images
    // are freed and the scene returns to return_scene.
    if (NetPressed(6) || (NetPressed(5) && s.on_return_button)) {
        PlaySe(kNetSeCancel);
        FadeNetSceneOut(kNetLeave);
        return;
    }
    if (!NetPressed(5)) return;
    // Items 0-2 lead to a battle, so they run the team check first; items 3 and 4 do not.
    switch (s.menu_cursor) {
    case 0:
        if (!TeamPasses()) return;
        PlaySe(kNetSeConfirm);
        StartHandshake(1);
        return;
    case 1:
        if (!TeamPasses()) return;
        PlaySe(kNetSeConfirm);
        SetMode(kNetModeAddressOpen, kNetPanelAddress);
        return;
    case 2: {
        if (!TeamPasses()) return;
        // A text size outside 1-30 is refused with the sound only. entry_text is zeroed before the
        // copy, so a text of at most 30 bytes stays zero-terminated in the 32-byte buffer.
        const int size = KitClipboardText(nullptr);
        if (size < 1 || size > kClipboardMaxBytes) {
            PlaySe(kNetSeRefused);
            return;
        }
        std::memset(s.entry_text, 0, sizeof(s.entry_text));
        KitClipboardTextCopy(s.entry_text, sizeof(s.entry_text));
        std::int32_t port = 0;
        if (!ParseNetAddress(s.entry_text, net_target_address, &port)) {
            PlaySe(kNetSeRefused);
            return;
        }
        PlaySe(kNetSeConfirm);
        // The parsed port becomes the saved setting, and the entry box is skipped: the connect
        // question opens directly.
        settings_block.net_port = port;
        s.answer_no = 0;
        SetMode(kNetModeConnectQuestion, kNetPanelQuestion);
        return;
    }
    case 3:
        CopyPlayerName();
        PlaySe(kNetSeConfirm);
        SetMode(kNetModeSettings, kNetPanelSettings);
        s.settings_cursor = 0;
        return;
    case 4:
        // -1 from ListReplays means there is nothing to list, so the no-replay error is shown
        // instead of the list.
        if (ListReplays() == -1) {
            PlaySe(kNetSeRefused);
            ShowError(kNetErrorNoReplay);
            return;
        }
        PlaySe(kNetSeConfirm);
        SetMode(kNetModeReplays, kNetPanelReplays);
        return;
    // An out-of-range cursor is reset to 0 and nothing is run.
    default: s.menu_cursor = 0; return;
    }
}

// Opens a text entry holding `text`; the keyboard belongs to it until it is finished.
void OpenEntry(int max_bytes, int single_byte, int digits, const char* text, std::int32_t wait_mode) {
    // Blocks action input until EntryFinished clears it, so menu keys typed into the box have no
    // effect.
    input_disabled = 1;
    net_scene.text_input = KitCreateTextInput(max_bytes, 0, single_byte, digits);
    KitSetTextInputText(net_scene.text_input, text);
    KitActivateTextInput(net_scene.text_input);
    // The wait mode sends later frames past the Open branch of the caller, so the entry is created
    // only once.
    net_scene.menu_mode = wait_mode;
}

// True once the entry is finished, its text in entry_text and the entry gone.
bool EntryFinished() {
    NetSceneState& s = net_scene;
    // State 1 means the entry is finished; on any other state the caller keeps waiting.
    if (KitTextInputState(s.text_input) != 1) return false;
    std::memset(s.entry_text, 0, sizeof(s.entry_text));
    KitGetTextInputText(s.text_input, s.entry_text);
    KitDeleteTextInput(s.text_input);
    s.text_input = 0;
    input_disabled = 0;
    return true;
}

void RunAddressEntry() {
    NetSceneState& s = net_scene;
    // When a target address and a port are known, the box is prefilled in the form a.b.c.d:port,
    // the form ParseNetAddress reads back; otherwise it opens empty.
    if (s.menu_mode == kNetModeAddressOpen) {
        char text[32] = {};
        if (net_target_address[0] != 0 && settings_block.net_port != 0)
            std::snprintf(text, sizeof(text), "%d.%d.%d.%d:%d", net_target_address[0], net_target_address[1],
                          net_target_address[2], net_target_address[3], settings_block.net_port);
        OpenEntry(32, 1, 0, text, kNetModeAddressWait);
    }
    // The entry is polled on the frame it opens too, where it is normally not yet finished.
    if (!EntryFinished()) return;
    std::int32_t port = 0;
    // A text that fails to parse shows the bad-input error, which returns to the main menu.
    if (!ParseNetAddress(s.entry_text, net_target_address, &port)) {
        ShowError(kNetErrorBadInput);
        return;
    }
    settings_block.net_port = port;
    s.answer_no = 0;
    SetMode(kNetModeConnectQuestion, kNetPanelQuestion);
}

// answer_no is 0 for yes and 1 for no. Left or right flips it. Cancel, or confirm on no, goes back
// to the main menu; confirm on yes starts the client handshake against net_target_address and the
// saved port.
void RunConnectQuestion() {
    NetSceneState& s = net_scene;
    if (NetPressed(1) || NetPressed(2)) {
        s.answer_no ^= 1;
        PlaySe(kNetSeCursor);
    }
    if (NetPressed(6) || (NetPressed(5) && s.answer_no)) {
        PlaySe(kNetSeCancel);
        SetMode(kNetModeMain, kNetPanelMain);
    } else if (NetPressed(5)) {
        PlaySe(kNetSeConfirm);
        StartHandshake(0);
    }
}

void RunPortEntry() {
    NetSceneState& s = net_scene;
    if (s.menu_mode == kNetModePortOpen) {
        char text[32] = {};
        // A port of 0 leaves the box empty; the entry is opened for digits.
        if (settings_block.net_port != 0) std::snprintf(text, sizeof(text), "%d", settings_block.net_port);
        OpenEntry(32, 1, 1, text, kNetModePortWait);
    }
    if (!EntryFinished()) return;
    std::int32_t port = 0;
    // The mode given to ShowError makes the error panel close back into the settings.
    if (!ParseNetPort(s.entry_text, &port)) {
        ShowError(kNetErrorBadInput, kNetModeErrorToSettings);
        return;
    }
    settings_block.net_port = port;
    SetMode(kNetModeSettings, kNetPanelSettings);
}

void RunNameEntry() {
    NetSceneState& s = net_scene;
    if (s.menu_mode == kNetModeNameOpen) {
        // Zero-filled before the copy, so every byte after net_name's contents stays zero.
        char text[33] = {};
        std::memcpy(text, settings_block.net_name, sizeof(settings_block.net_name));
        OpenEntry(32, 0, 0, text, kNetModeNameWait);
    }
    if (!EntryFinished()) return;
    // A name that fails the check keeps the previous name and shows the error, which returns to
    // the settings.
    if (!IsValidName(s.entry_text)) {
        ShowError(kNetErrorBadInput, kNetModeErrorToSettings);
        return;
    }
    std::memcpy(settings_block.net_name, s.entry_text, sizeof(settings_block.net_name));
    CutNameField(settings_block.net_name, sizeof(settings_block.net_name));
    SetMode(kNetModeSettings, kNetPanelSettings);
}

// Left or right flips the value; any nonzero value counts as on and becomes 0.
void Toggle(std::uint8_t& value) {
    if (!NetPressed(1) && !NetPressed(2)) return;
    value = value ? 0 : 1;
    PlaySe(kNetSeCursor);
}

// The settings record is packed: its fields are passed by value.
std::int32_t StepSetting(std::int32_t value, int count) {
    // Left steps back and right steps forward with wraparound; for example, value 0 with count 4
    // goes to 3. A setting repeats on the press, then at hold counts 17, 25, 33 and so on.
    if (NetRepeats(1, 8, 16)) value = (value + count - 1) % count;
    else if (NetRepeats(2, 8, 16)) value = (value + 1) % count;
    else return value;
    PlaySe(kNetSeCursor);
    return value;
}

void RunSettings() {
    NetSceneState& s = net_scene;
    if (NetPressed(3)) {
        // Up and down wrap over the ten rows; for example, up from row 0 goes to row 9.
        s.settings_cursor = (s.settings_cursor + kSettingsRows - 1) % kSettingsRows;
        PlaySe(kNetSeCursor);
    } else if (NetPressed(0)) {
        s.settings_cursor = (s.settings_cursor + 1) % kSettingsRows;
        PlaySe(kNetSeCursor);
    }
    if (NetPressed(6)) {
        PlaySe(kNetSeCancel);
        net_error = 0;
        SetMode(kNetModeMain, kNetPanelMain);
        return;
    }
    SettingsRecord& r = settings_block;
    switch (s.settings_cursor) {
    case 0:
        // With the three rules a message may carry (0-2), adding 2 steps back by one.
        if (NetPressed(1)) r.net_rule = (r.net_rule + 2) % kNetRuleCount;
        else if (NetPressed(2)) r.net_rule = (r.net_rule + 1) % kNetRuleCount;
        else break;
        PlaySe(kNetSeCursor);
        break;
    case 1: r.net_avatar = StepSetting(r.net_avatar, kAvatarCount); break;
    case 2: r.net_title_index = StepSetting(r.net_title_index, kNetTitleCount); break;
    case 3:
        if (!NetPressed(5)) break;
        // The name row opens only while both music keys are held; a plain confirm gets the refused
        // sound.
        if (NameEntryKeysHeld()) {
            PlaySe(kNetSeConfirm);
            net_scene.menu_mode = kNetModeNameOpen;
            net_scene.panel = kNetPanelName;
        } else {
            PlaySe(kNetSeRefused);
        }
        break;
    case 4:
        if (!NetPressed(5)) break;
        PlaySe(kNetSeConfirm);
        SetMode(kNetModePortOpen, kNetPanelPort);
        break;
    case 5: Toggle(r.net_show_nicknames); break;
    case 6: Toggle(r.net_save_replays); break;
    case 7: Toggle(r.net_no_statistics); break;
    case 8:
        // The reset row restores the name, title, rule, port and avatar. Music, team and the three
        // toggles are left as they are.
        if (!NetPressed(5)) break;
        CopyPlayerName();
        r.net_title_index = 0;
        r.net_rule = 0;
        r.net_port = kDefaultPort;
        r.net_avatar = OwnAvatarIndex();
        PlaySe(kNetSeConfirm);
        break;
    case 9:
        // Does the same as cancel but with the confirm sound.
        if (!NetPressed(5)) break;
        net_error = 0;
        PlaySe(kNetSeConfirm);
        SetMode(kNetModeMain, kNetPanelMain);
        break;
    default: s.settings_cursor = 0; break;
    }
}

// Either confirm or cancel closes the panel and clears net_error.
void RunErrorPanel() {
    if (!NetPressed(5) && !NetPressed(6)) return;
    net_error = 0;
    PlaySe(kNetSeCancel);
    if (net_scene.menu_mode == kNetModeErrorToSettings) SetMode(kNetModeSettings, kNetPanelSettings);
    else SetMode(kNetModeMain, kNetPanelMain);
}

// Each Open mode and its Wait mode share a handler, which creates the entry only in Open. An
// unknown mode falls back to the main menu.
void RunMenu() {
    switch (net_scene.menu_mode) {
    case kNetModeMain: RunMainMenu(); break;
    case kNetModeAddressOpen:
    case kNetModeAddressWait: RunAddressEntry(); break;
    case kNetModeConnectQuestion: RunConnectQuestion(); break;
    case kNetModePortOpen:
    case kNetModePortWait: RunPortEntry(); break;
    case kNetModeSettings: RunSettings(); break;
    case kNetModeNameOpen:
    case kNetModeNameWait: RunNameEntry(); break;
    case kNetModeError:
    case kNetModeErrorToSettings: RunErrorPanel(); break;
    case kNetModeReplays: RunReplayList(); break;
    default: SetMode(kNetModeMain, kNetPanelMain); break;
    }
}

// Moves fade toward 255 or 0 by kFadeStep. On reaching the limit it clamps and sets sub_state to
// after_fade.
void RunFade() {
    NetSceneState& s = net_scene;
    if (s.fade_to_black) {
        s.fade += kFadeStep;
        if (s.fade < 255) return;
        s.fade = 255;
    } else {
        s.fade -= kFadeStep;
        if (s.fade > 0) return;
        s.fade = 0;
    }
    s.sub_state = s.after_fade;
}

}  // namespace

// True only on the first frame of a hold, when the hold count is 1.
bool NetPressed(int action) { return GetActionInput(action) == 1; }

// For example, period 16 with after 0 is true at hold counts 1, 17, 33 and so on; period 8 with
// after 16 is true at 1, 17, 25, 33 and so on.
bool NetRepeats(int action, int period, int after) {
    const int hold = GetActionInput(action);
    return hold == 1 || (hold > after && hold % period == 1);
}

bool NameEntryKeysHeld() { return GetActionInput(8) > 0 && GetActionInput(9) > 0; }

// Only sets the first sub-state and where to return; Init, run on the next call of NetBattleScene,
// resets the rest.
void OpenNetBattleScene(std::uint8_t return_scene) {
    net_scene.sub_state = kNetInit;
    net_scene.return_scene = return_scene;
    net_scene.fade_to_black = 0;
}

void FadeNetSceneOut(std::uint8_t after) {
    net_scene.fade_to_black = 1;
    net_scene.after_fade = after;
    net_scene.sub_state = kNetFade;
}

// Lets the other network steps put the scene back into its menu, with the error panel when error
// is nonzero.
void ReturnToNetMenu(std::int32_t error) {
    net_scene.sub_state = kNetMenu;
    if (error != 0) {
        ShowError(error);
    } else {
        SetMode(kNetModeMain, kNetPanelMain);
    }
}

// Runs one frame: each sub-state does its logic, then draws its screen, except the battle start,
// which draws nothing here.
void NetBattleScene() {
    NetSceneState& s = net_scene;
    switch (s.sub_state) {
    case kNetInit:
        Init();
        return;
    case kNetLoad:
        QueueImages();
        // After loading, the menu fades in from black: fade starts at 255 and falls to 0, then
        // kNetMenu begins.
        if (!MenuLoadsDone()) return;
        s.fade = 255;
        s.fade_to_black = 0;
        s.after_fade = kNetMenu;
        s.menu_mode = kNetModeMain;
        s.sub_state = kNetFade;
        return;
    case kNetMenu:
        RunMenu();
        DrawNetMenu();
        return;
    case kNetHandshake:
        if (net_is_host) HostHandshake();
        else ClientHandshake();
        DrawNetMenu();
        return;
    case kNetSelection:
        RunNetSelection();
        DrawNetSelection();
        return;
    case kNetSelectionFade:
        StepSelectionFade();
        DrawNetSelection();
        return;
    case kNetBattleStart: StartNetBattle(); return;
    case kNetFade:
        RunFade();
        DrawNetMenu();
        return;
    // Unknown sub-states also leave the scene. Resetting sub_state to kNetInit makes the next
    // opening start with Init.
    case kNetLeave:
    default:
        FreeImages();
        scene_id = s.return_scene;
        s.sub_state = kNetInit;
        return;
    }
}

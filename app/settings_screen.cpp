// The settings screen (see settings_screen.h): its per-frame steps, the main page's rows, the pad
// assignment page, leaving with the settings file written, and its drawing at half size.
#include "app/settings_screen.h"

#include <cstdio>
#include <cstring>

#include "app/action_input.h"
#include "app/asset_queue.h"
#include "app/image_draw.h"
#include "app/main_loop_state.h"
#include "app/message_window.h"
#include "app/scenes.h"
#include "app/settings.h"
#include "app/sound.h"
#include "app/text_draw.h"
#include "app/window.h"
#include "field/field_services.h"
#include "field/pause_menu.h"
#include "kit/gfx.h"
#include "kit/input.h"
#include "kit/system.h"
#include "kit/text.h"
#include "kit/window.h"

// The one screen instance that S() returns and every function here reads and writes; OpenSettings
// and SettingsScene drive its state from outside.
SettingsScreen settings_screen;

const SettingsHooks kDefaultSettingsHooks = {PlaySe, ApplyWindowMode};
// Starts as the defaults, so PlaySe and ApplyWindowMode are reached only through these pointers,
// which tests can swap.
SettingsHooks settings_hooks = kDefaultSettingsHooks;

namespace {

// Indices passed to GetActionInput; only the actions this screen reads are named.
enum SettingsAction : int {
    kActDown = 0, kActLeft = 1, kActRight = 2, kActUp = 3, kActMenu = 4, kActConfirm = 5, kActCancel = 6,
    kActPause = 12,
};
// Fading 255 to 0 takes 11 frames: after ten steps alpha is 15, and the eleventh goes below zero
// and is clamped to 0.
constexpr int kFadeStep = 24;
// Set in the frame a volume changes and drawn the same frame; SettingsInput counts down before
// stepping, so the arrow shows at 4, 3, 2 and 1.
constexpr int kHighlightFrames = 4;
// Up from row 0 gives (0 + 9 - 1) % 9 = 8; down from 8 gives 0, so row 9 is never reached by
// wrapping.
constexpr int kMainRows = 9;  // rows 0-8 wrap; row 9 sits beside row 8
constexpr unsigned kBlack = 0x000000;
constexpr const char* kConfigFolder = "dat\\vh_dat1\\config";

SettingsScreen& S() { return settings_screen; }

// The action's counter: 1 on the press frame, above 0 while held, and -1 on release (the effects
// row reads that).
int Input(int action) { return GetActionInput(action); }
bool Pressed(int action) { return Input(action) == 1; }
bool Held(int action) { return Input(action) > 0; }
// Pressed, then every 16 frames while held.
bool PressedOrRepeating(int action) {
    // A counter of 17 to 31 gives nothing; 32, 48 and so on repeat.
    const int c = Input(action);
    return c == 1 || (c > 16 && c % 16 == 0);
}
// Pressed, then every second frame once held longer than 16 frames (the volumes).
bool VolumeStep(int action) {
    // After the first 16 frames a held key steps on every even count (18, 20, ...), so a volume
    // runs much faster than a row move.
    const int c = Input(action);
    return c == 1 || (c > 16 && c % 2 == 0);
}

void Se(int id) { settings_hooks.play_se(id); }

// A stored speed the screen never writes steps from the speed it types at.
std::uint8_t MessageSpeedRight(std::uint8_t v) { return NearestMessageSpeed(v) == 6 ? 3 : 1; }
// Right goes 6 to 3 to 1 and stays at 1; left goes 1 to 3 to 6 and stays at 6, matching the three
// columns slow, normal and fast.
std::uint8_t MessageSpeedLeft(std::uint8_t v) { return NearestMessageSpeed(v) == 1 ? 3 : 6; }
// Columns are value 0, 2, 1 in that order, so right goes 0 to 2 to 1 and back to 0, and left goes
// the other way; both wrap, and an unknown value lands on 1 or 2.
std::uint8_t CompanionRight(std::uint8_t v) { return v == 1 ? 0 : v == 0 ? 2 : 1; }
std::uint8_t CompanionLeft(std::uint8_t v) { return v == 2 ? 0 : v == 0 ? 1 : 2; }

// One volume row: returns the new percentage.
int StepVolume(int percent, int up_timer, int down_timer) {
    SettingsScreen& s = S();
    if (VolumeStep(kActRight) && !Held(kActLeft) && percent < 100) {
        ++percent;
        s.highlight[up_timer] = kHighlightFrames;
    } else if (VolumeStep(kActLeft) && !Held(kActRight) && percent > 0) {
        --percent;
        s.highlight[down_timer] = kHighlightFrames;
    }
    return percent;
}

// Rows 2, 3, 5, 6 and 7: a pressed direction steps the value by its table, with the move sound even
// at the end of the range.
void StepChoiceRow(std::uint8_t* value, std::uint8_t (*right)(std::uint8_t), std::uint8_t (*left)(std::uint8_t)) {
    // Only a fresh press counts, with no auto-repeat, and holding both directions blocks the
    // change.
    if (Pressed(kActRight) && !Held(kActLeft)) {
        *value = right(*value);
        Se(2);
    } else if (Pressed(kActLeft) && !Held(kActRight)) {
        *value = left(*value);
        Se(2);
    }
}

// Tables for two-choice rows: right always gives 1 and left always 0.
std::uint8_t SetOn(std::uint8_t) { return 1; }
std::uint8_t SetOff(std::uint8_t) { return 0; }

// On the defaults button only left works and goes back to the leave row; up and down do nothing
// there.
void MoveRow() {
    SettingsScreen& s = S();
    if (s.row == kRowDefaults) {
        if (Pressed(kActLeft)) {
            s.row = kRowLeave;
            Se(2);
        }
        return;
    }
    if (PressedOrRepeating(kActDown) && !Held(kActUp)) {
        s.row = static_cast<std::uint8_t>((s.row + 1) % kMainRows);
        Se(2);
    } else if (PressedOrRepeating(kActUp) && !Held(kActDown)) {
        s.row = static_cast<std::uint8_t>((s.row + kMainRows - 1) % kMainRows);
        Se(2);
    } else if (s.row == kRowLeave && Pressed(kActRight)) {
        s.row = kRowDefaults;
        Se(2);
    }
}

// Runs after MoveRow in the same frame, so it acts on the row the cursor has just reached. Changes
// go straight into settings_block, and volumes reach the mixer at once.
void RowAction() {
    SettingsScreen& s = S();
    SettingsRecord& r = settings_block;
    switch (s.row) {
    case kRowMusic: {
        const int v = StepVolume(r.bgm_volume_percent, kMusicUp, kMusicDown);
        if (v != r.bgm_volume_percent) {
            r.bgm_volume_percent = static_cast<std::uint8_t>(v);
            SetBgmVolumePercent(v);
        }
        break;
    }
    case kRowEffects: {
        const int v = StepVolume(r.se_volume_percent, kEffectsUp, kEffectsDown);
        if (v != r.se_volume_percent) {
            r.se_volume_percent = static_cast<std::uint8_t>(v);
            SetSeVolumePercent(v);
        }
        // Letting go plays a sample at the new volume.
        if (Input(kActRight) == -1 || Input(kActLeft) == -1) Se(2);
        break;
    }
    case kRowMessageSpeed: StepChoiceRow(&r.message_speed, MessageSpeedRight, MessageSpeedLeft); break;
    case kRowAnimation: StepChoiceRow(&r.skip_battle_animation, SetOn, SetOff); break;
    case kRowPad:
        if (Pressed(kActConfirm)) {
            s.state = kSettingsKeys;
            // The assign page starts on the directions, which 0 to 3 share.
            s.key_cursor = 3;
            s.key_finished = 0;
            Se(3);
        }
        break;
    case kRowCompanion: StepChoiceRow(&r.profile_companion, CompanionRight, CompanionLeft); break;
    case kRowWindowLock: StepChoiceRow(&r.window_lock, SetOn, SetOff); break;
    case kRowHalfDrawing: StepChoiceRow(&r.half_drawing, SetOn, SetOff); break;
    case kRowLeave:
        if (Pressed(kActConfirm)) {
            s.state = kSettingsFadeOut;
            Se(3);
        }
        break;
    case kRowDefaults:
        if (Pressed(kActConfirm)) {
            // The restored percentages are pushed to the mixer again, since its levels are kept
            // apart from the record.
            RestoreDefaultSettings();
            SetBgmVolumePercent(r.bgm_volume_percent);
            SetSeVolumePercent(r.se_volume_percent);
            Se(4);
        }
        break;
    // A row out of range falls back to the first row.
    default: s.row = kRowMusic; break;
    }
}

// Leaves the screen: images freed, the settings file written, back to the recorded scene. The file
// counts as present only when it was written.
void LeaveSettings() {
    SettingsScreen& s = S();
    // Every image the screen queued is released before the scene changes.
    for (int* image : {&s.main_back, &s.main_box, &s.cursor, &s.vol_change, &s.key_back, &s.key_box})
        ReleaseGraph(image);
    const std::uint8_t had_file = settings_file_loaded;
    s.save_failed = 0;
    if (SaveSettings() != 0) {
        settings_file_loaded = had_file;
        s.save_failed = 1;
        KitLogFormat("設定を保存できませんでした\n");
    }
    // The next dispatch runs the recorded scene, not this one.
    scene_id = s.return_scene;
}

void DrawText(int x, int y, const char* text, int font) { KitDrawText(x, y, text, kBlack, font); }

void DrawKeyPage(int font) {
    SettingsScreen& s = S();
    KitDrawImage(0, 0, s.key_back, 0);
    struct Spot { int action, x, y; };
    // Where the highlight box goes for each action being assigned; all four directions share
    // action 3's box.
    static constexpr Spot kBoxes[] = {
        {3, 41, 76}, {4, 286, 76}, {5, 41, 188}, {6, 41, 216}, {7, 286, 104},
        {8, 286, 132}, {9, 286, 160}, {12, 286, 188}, {13, 286, 216},
    };
    if (!s.key_finished) {
        const int action = s.key_cursor <= 3 ? 3 : s.key_cursor;
        for (const Spot& b : kBoxes)
            if (b.action == action) KitDrawImage(b.x, b.y, s.key_box, 1);
    } else {
        // Once every action is assigned, the cursor points at the confirm spot instead.
        KitDrawImage(350, 249, s.cursor, 1);
    }
    char line[64];
    static constexpr struct { int action; const char* arrow; } kDirections[] = {
        {3, "↑"}, {0, "↓"}, {1, "←"}, {2, "→"},
    };
    // Directions are listed up, down, left, right, at y 78, 106, 134 and 162.
    for (int i = 0; i < 4; ++i) {
        std::snprintf(line, sizeof(line), "パッド%d %s", key_config.pad[kDirections[i].action], kDirections[i].arrow);
        DrawText(43, 78 + 28 * i, line, font);
    }
    static constexpr int kLeftButtons[] = {5, 6};
    // Left column below the directions: actions 5 and 6 at y 190 and 218.
    for (int i = 0; i < 2; ++i) {
        const int a = kLeftButtons[i];
        std::snprintf(line, sizeof(line), "パッド%d ボタン%d", key_config.pad[a], key_config.slot[a]);
        DrawText(43, 190 + 28 * i, line, font);
    }
    static constexpr int kRightButtons[] = {4, 7, 8, 9, 12, 13};
    // Right column: six rows from y 78 to 218 for actions 4, 7, 8, 9, 12 and 13.
    for (int i = 0; i < 6; ++i) {
        const int a = kRightButtons[i];
        std::snprintf(line, sizeof(line), "パッド%d ボタン%d", key_config.pad[a], key_config.slot[a]);
        DrawText(288, 78 + 28 * i, line, font);
    }
    DrawStringCentered(240, font, "キャンセルする場合は[Esc]を押してください。", 317, kBlack);
}

void DrawVolumeRow(int percent, int y, int down_timer, int up_timer, int font) {
    SettingsScreen& s = S();
    KitDrawImage(275, y, s.main_box, 1);
    char number[32];
    FormatFullWidthNumber(number, sizeof(number), percent, 1);
    DrawStringCentered(314, font, number, y + 2, kBlack);
    // Each arrow appears only while its timer from StepVolume is nonzero.
    if (s.highlight[down_timer]) KitDrawImageRotated(257, y + 11, 1.0, 0.0, s.vol_change, 1, 0);
    if (s.highlight[up_timer]) KitDrawImageRotated(366, y + 11, 1.0, 0.0, s.vol_change, 1, 1);
}

// A row of two choices: the box on the chosen one, the two words beside it.
void DrawTwoChoiceRow(std::uint8_t value, int y, const char* off_word, const char* on_word, int font) {
    // A nonzero value puts the box on the right word at x 324, zero on the left at 226.
    KitDrawImage(value ? 324 : 226, y, S().main_box, 1);
    DrawStringCentered(265, font, off_word, y + 2, kBlack);
    DrawStringCentered(363, font, on_word, y + 2, kBlack);
}

// A row of three choices at x 185, 275 and 365 (the words 39 pixels further right).
void DrawThreeChoiceRow(int column, int y, const char* const words[3], int font) {
    // For example, column 1 puts the box at x 275 and centers the middle word at 314.
    KitDrawImage(185 + 90 * column, y, S().main_box, 1);
    for (int i = 0; i < 3; ++i) DrawStringCentered(224 + 90 * i, font, words[i], y + 2, kBlack);
}

void DrawMainPage(int font) {
    SettingsScreen& s = S();
    const SettingsRecord& r = settings_block;
    KitDrawImage(0, 0, s.main_back, 0);
    DrawVolumeRow(r.bgm_volume_percent, 43, kMusicDown, kMusicUp, font);
    DrawVolumeRow(r.se_volume_percent, 70, kEffectsDown, kEffectsUp, font);
    static constexpr const char* kSpeedWords[3] = {"遅い", "普通", "速い"};
    const std::uint8_t speed = NearestMessageSpeed(r.message_speed);
    // Stored speeds 6 and 3 select the slow and normal columns; anything else the fast one.
    DrawThreeChoiceRow(speed == 6 ? 0 : speed == 3 ? 1 : 2, 97, kSpeedWords, font);
    DrawTwoChoiceRow(r.skip_battle_animation, 124, "見る", "見ない", font);
    static constexpr const char* kCompanionWords[3] = {"人形", "キャラ", "見ない"};
    // Value 0 is column 0 and value 2 is column 1; any other value is shown in column 2.
    DrawThreeChoiceRow(r.profile_companion == 0 ? 0 : r.profile_companion == 2 ? 1 : 2, 178, kCompanionWords, font);
    DrawTwoChoiceRow(r.window_lock, 205, "しない", "する", font);
    DrawTwoChoiceRow(r.half_drawing, 232, "通常", "半分", font);
    if (s.row == kRowDefaults) KitDrawImage(180, 262, s.cursor, 1);
    else KitDrawImage(28, 46 + 27 * s.row, s.cursor, 1);
    // The modulo keeps the help line index inside its table whatever the row.
    DrawStringCentered(240, GetFont14(0), config_help_lines[s.row % kHelpLineCount], 319, kBlack);
}

}  // namespace

// Order of the page: the directions, then 5, 6, 4, 7, 8, 9, 12, 13; after 13, or for any value not
// listed, it returns kKeyCursorFinished.
std::uint8_t NextKeyAssignAction(std::uint8_t action) {
    switch (action) {
    case 0: case 1: case 2: case 3: return 5;
    case 5: return 6;
    case 6: return 4;
    case 4: return 7;
    case 7: return 8;
    case 8: return 9;
    case 9: return 12;
    case 12: return 13;
    default: return kKeyCursorFinished;
    }
}

void OpenSettings(std::uint8_t return_scene) {
    SettingsScreen& s = S();
    s.return_scene = return_scene;
    // Resetting to the start state makes the next SettingsScene set the fade, the row and the
    // loads.
    s.state = kSettingsStart;
    std::memset(s.highlight, 0, sizeof(s.highlight));
}

void QueueSettingsGraphics() {
    SettingsScreen& s = S();
    const struct { const char* file; int* slot; } images[] = {
        {"mainBack.png", &s.main_back}, {"mainBox.png", &s.main_box}, {"cursor.png", &s.cursor},
        {"onVolChange.png", &s.vol_change}, {"keyBack.png", &s.key_back}, {"keyBox.png", &s.key_box},
    };
    for (const auto& image : images) {
        char path[128];
        std::snprintf(path, sizeof(path), "%s\\%s", kConfigFolder, image.file);
        // Called on every frame of the loading state until CountPendingLoads reports none left.
        QueueLoadGraph(path, image.slot);
    }
}

void SettingsInput() {
    SettingsScreen& s = S();
    // F11 is honored only on the main page, since the key page has its own input routine.
    if (GetKeyHold(kKeyF11) == 1) settings_hooks.apply_window_mode();
    for (std::uint8_t& t : s.highlight)
        if (t > 0) --t;
    MoveRow();
    RowAction();
    // Choosing the pad row or leaving has already changed the state, so Cancel is not read in that
    // frame.
    if (s.state != kSettingsMain) return;
    // Only these return scenes let Cancel, Pause or Menu leave; from any other scene the leave row
    // is the only way out.
    if (s.return_scene == SceneField || s.return_scene == SceneTitle) {
        if (Pressed(kActCancel)) {
            Se(4);
            s.state = kSettingsFadeOut;
        } else if (Pressed(kActPause) || Pressed(kActMenu)) {
            Se(4);
            s.state = kSettingsFadeOut;
            pause_close_requested = 1;  // the pause menu behind closes too
        }
    }
}

void KeyAssignInput() {
    SettingsScreen& s = S();
    // The cursor moves on only after AssignPadButton reports an assignment with 1.
    if (!s.key_finished && AssignPadButton(s.key_cursor) == 1) {
        s.key_cursor = NextKeyAssignAction(s.key_cursor);
        if (s.key_cursor == kKeyCursorFinished) s.key_finished = 1;
    }
    if (s.key_finished && Pressed(kActConfirm)) {
        // The new keys go into the record, so LeaveSettings writes them.
        std::memcpy(&settings_block.keys, &key_config, sizeof(KeyConfig));
        Se(3);
        s.state = kSettingsMain;
    }
    // Checked after the confirm: when both come in one frame the new assignment is already kept.
    if (GetKeyHold(kKeyEscape) == 1) {
        // Escape puts the keys back from the record, dropping any assignment made on this visit.
        std::memcpy(&key_config, &settings_block.keys, sizeof(KeyConfig));
        Se(4);
        s.state = kSettingsMain;
    }
}

void DrawSettings() {
    // Nothing is drawn on a skipped frame, or in fullscreen while the window is inactive.
    if (!draw_this_frame || (!KitIsWindowed() && !KitIsWindowActive())) return;
    SettingsScreen& s = S();
    const int previous_target = KitGetDrawTarget();
    // The page is drawn on the half-size canvas and then stretched over the game buffer, and the
    // caller's target is restored afterwards.
    KitSetDrawTarget(menu_half_canvas);
    KitClearTarget(nullptr);
    const int font = GetFont19(-1);
    if (s.state == kSettingsKeys) DrawKeyPage(font);
    else DrawMainPage(font);
    // The fade is a black copy of the menu canvas laid over the page at fade_alpha, after which
    // the blend goes back to full.
    if (s.fade_alpha > 0) {
        KitFillImage(menu_canvas, 0, 0, 0, 255);
        KitSetBlendMode(17, s.fade_alpha);
        KitDrawImage(0, 0, menu_canvas, 0);
        KitSetBlendMode(17, 255);
    }
    KitSetDrawTarget(game_buffer);
    KitDrawImageStretched(0, 0, kGameWidth, kGameHeight, menu_half_canvas, 0);
    KitSetDrawTarget(previous_target);
}

void SettingsScene() {
    SettingsScreen& s = S();
    switch (s.state) {
    case kSettingsStart:
        s.fade_alpha = 255;
        s.row = kRowMusic;
        s.state = kSettingsLoading;
        [[fallthrough]];
    case kSettingsLoading:
        QueueSettingsGraphics();
        // Nothing is drawn while loads are pending.
        if (CountPendingLoads() != 0) return;
        s.state = kSettingsFadeIn;
        [[fallthrough]];
    // The first fade step runs in the frame loading finishes, so the page appears without a blank
    // frame.
    case kSettingsFadeIn:
        s.fade_alpha -= kFadeStep;
        if (s.fade_alpha <= 0) {
            s.fade_alpha = 0;
            s.state = kSettingsMain;
        }
        break;
    case kSettingsMain: SettingsInput(); break;
    case kSettingsKeys: KeyAssignInput(); break;
    case kSettingsFadeOut:
        s.fade_alpha += kFadeStep;
        if (s.fade_alpha >= 255) {
            s.fade_alpha = 255;
            // The next frame falls to the default case and leaves.
            s.state = kSettingsLeave;
        }
        break;
    // Covers kSettingsLeave and any unknown state; it returns without drawing, since the images
    // have just been released.
    default:
        LeaveSettings();
        return;
    }
    DrawSettings();
}

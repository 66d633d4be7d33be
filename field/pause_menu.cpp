// The pause menu over the field: opening it, its per-frame states (slide in, icons, save and title
// questions, leaving for a menu scene, slide out) and its drawing; and the field's save helpers that the
// save opcode shares. Run by the field frame; opened by the step logic's pause key.
#include "field/pause_menu.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/action_input.h"
#include "app/asset_queue.h"
#include "app/message_window.h"
#include "app/save_thread.h"
#include "app/scenes.h"
#include "app/settings.h"
#include "app/settings_screen.h"
#include "app/sound.h"
#include "app/talk_window.h"
#include "app/text_draw.h"
#include "app/window.h"
#include "data/doll_services.h"
#include "data/player_state.h"
#include "data/save_file.h"
#include "field/field_cells.h"
#include "field/object_services.h"
#include "field/player.h"
#include "kit/kit.h"
#include "menus/doll_book.h"
#include "menus/doll_menu.h"
#include "menus/item_bag.h"
#include "menus/profile.h"

// While this is 0, PauseMenu does nothing.
std::uint8_t pause_open = 0;
std::uint8_t pause_state = kPauseClosed;
// The dialogue's step, one of the DialogueStep values; it is reset to kAsk on entering and leaving
// a dialogue.
std::int32_t pause_step = 0;
// Y of the icon row, which slides 16 a frame between the hidden and shown positions.
std::int32_t pause_y = kPauseHiddenY;
std::uint8_t pause_cursor = 0;
// Which icons are offered. The count of 5 below matches the five set flags, and OpenPauseMenu
// recounts it.
std::uint8_t pause_enabled[kPauseIcons] = {0, 1, 1, 1, 1, 1};
std::uint8_t pause_enabled_count = 5;
// 1 while the cursor is on the Close and End buttons instead of the icons.
std::uint8_t pause_lower_row = 0;
// In the lower row, 1 is End (back to the title) and 0 is Close.
std::int32_t pause_end_chosen = 0;
// 0 is yes and 1 is no.
std::int32_t pause_yes_no = 0;
// Counts frames in which the dialogue's text is already fully typed.
std::int32_t pause_wait = 0;
// Frames spent at full black before the scene is switched.
std::int32_t pause_hold = 0;
// The scene kPauseLeaving switches to, set when an icon's scene is opened.
std::uint8_t pause_next_scene = 0;
// One help line per icon, with the player's name put in by LoadPauseMessages.
char pause_messages[kPauseIcons][kPauseMessageBytes] = {};
// When set, the slide-in snaps the row to hidden and goes on to the slide-out, and DrawPauseMenu
// draws nothing.
std::uint8_t pause_close_requested = 0;
PauseImages pause_images = {};

// Shown while the save thread runs; the other two are the result lines picked by
// FieldSaveResultText.
const char kSavingText[] = "記録しています。\\nゲームを終了しないでください。";
const char kSaveDoneText[] = "記録が完了しました！";
const char kSaveFailedText[] = "記録できませんでした。";

namespace {

// Action codes passed to GetActionInput.
enum PauseAction : int {
    kActDown = 0, kActLeft = 1, kActRight = 2, kActUp = 3, kActMenu = 4, kActConfirm = 5, kActCancel = 6,
    kActPause = 12,
};
// Steps shared by the save and title dialogues; kBackToIcons falls to their default case, which
// returns to the icons.
enum DialogueStep : int { kAsk = 0, kChoose = 1, kSaving = 2, kSaved = 3, kBackToIcons = 4 };

// Fade alpha moves 24 a frame, so going from 0 to 255 takes 11 frames.
constexpr int kFadeStep = 24;
constexpr int kSlideStep = 16;
constexpr int kHoldFrames = 6;        // the switch comes on the 7th frame after black
constexpr int kSaveMinFrames = 33;    // the saving text stays at least this long once typed
constexpr int kSaveDoneFrames = 30;   // the result text stays this long (and one more) once typed
// Width of one cell of menu.png; its height is 72.
constexpr int kIconCell = 76;
constexpr int kHalfWidth = kGameWidth / 2;
constexpr unsigned kBlack = 0x000000;
// Half of pi; the yes/no cursor is drawn turned back by it.
constexpr double kQuarterTurn = 1.57079632679489661923;
const char kPauseFolder[] = "dat\\vh_dat1\\pause";
// The help lines of the lower row's two buttons, typed like the icons' lines while a button is chosen.
const char kPauseCloseHelp[] = "メニューを 閉じます。";
const char kPauseEndHelp[] = "タイトル画面に 戻ります。";

// Counts an input only when GetActionInput returns exactly 1.
bool Pressed(int action) { return GetActionInput(action) == 1; }
// Restarts the message window at the speed in use, so the next StepMessage types its text afresh.
void Clear() { ClearMessage(MessageSpeedInUse()); }

bool LeadDollPresent() {
    DollCore core;
    // Needs a lead party doll whose species is not 0.
    return GetPartyDollCore(0, &core) != nullptr && core.species != 0;
}

int StepTowards(int value, int target, int step) {
    // Moves by at most step without passing the target; for example, alpha 250 toward 255 by 24
    // gives 255.
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

// The next offered icon after `from` in direction `dir` (cyclic); `from` when none.
int NextEnabled(int from, int dir) {
    int k = from;
    // Tries every other icon once, wrapping. With icon 0 off, moving left from icon 1 skips it and
    // lands on the last icon if that one is offered.
    for (int n = 0; n < kPauseIcons - 1; ++n) {
        k = (k + dir + kPauseIcons) % kPauseIcons;
        if (pause_enabled[k]) return k;
    }
    return from;
}

void OpenIconScene() {
    // kPauseLeaving fades to black and then switches to pause_next_scene; the target scene's
    // opener runs now.
    pause_state = kPauseLeaving;
    pause_hold = 0;
    PlaySe(3);
    switch (pause_cursor) {
        case kPauseDollMenu:
            OpenDollPicker(0, 1, SceneField, 0);
            // Copies the party into the doll menu's list.
            for (int i = 0; i < kPartySize; ++i) menu_party[i] = GetPartyDoll(i);
            pause_next_scene = SceneDollMenu;
            break;
        case kPauseItemBag:
            OpenItemBag(SceneField, 0, 0);
            pause_next_scene = SceneItemBag;
            break;
        case kPauseProfile:
            OpenProfile(SceneField);
            pause_next_scene = SceneProfile;
            break;
        case kPauseDollBook:
            OpenDollBook(0, SceneField);
            pause_next_scene = SceneDollBook;
            break;
        // Every other cursor value opens the settings.
        default:
            OpenSettings(SceneField);
            pause_next_scene = SceneSettings;
            break;
    }
}

// Up and Down switch between the icon row and the lower row, and entering the lower row always
// starts on Close. In the lower row, Right chooses Close and Left chooses End, matching End being
// drawn left of Close. In the icon row, Right and Left move through the offered icons. Confirm
// returns at once, so the closing keys below count only on a frame without it.
void MainState() {
    if (pause_lower_row && Pressed(kActUp)) {
        pause_lower_row = 0;
        PlaySe(2);
        Clear();
    } else if (!pause_lower_row && Pressed(kActDown)) {
        pause_lower_row = 1;
        pause_end_chosen = 0;
        PlaySe(2);
        Clear();
    }
    if (pause_lower_row) {
        const int chosen = pause_end_chosen;
        if (Pressed(kActRight)) {
            pause_end_chosen = 0;
            PlaySe(2);
        } else if (Pressed(kActLeft)) {
            pause_end_chosen = 1;
            PlaySe(2);
        }
        // The help line is retyped only when the choice changed.
        if (pause_end_chosen != chosen) Clear();
        StepMessage(pause_end_chosen == 1 ? kPauseEndHelp : kPauseCloseHelp, 0, 0);
        if (Pressed(kActConfirm)) {
            PlaySe(4);
            if (pause_end_chosen == 1) {
                pause_state = kPauseTitleDialogue;
                pause_step = kAsk;
                Clear();
            } else {
                pause_state = kPauseSlideOut;
            }
            return;
        }
    } else {
        if (Pressed(kActRight)) {
            pause_cursor = static_cast<std::uint8_t>(NextEnabled(pause_cursor, 1));
            PlaySe(2);
            Clear();
        } else if (Pressed(kActLeft)) {
            pause_cursor = static_cast<std::uint8_t>(NextEnabled(pause_cursor, -1));
            PlaySe(2);
            Clear();
        }
        // The modulo keeps a stray cursor inside the message table.
        StepMessage(pause_messages[pause_cursor % kPauseIcons], 0, 0);
        if (Pressed(kActConfirm)) {
            if (pause_cursor == kPauseSave) {
                PlaySe(3);
                pause_state = kPauseSaveDialogue;
                Clear();
                pause_step = kAsk;
            } else {
                OpenIconScene();
            }
            return;
        }
    }
    // Pause, Menu or Cancel close the menu from either row.
    if (Pressed(kActPause) || Pressed(kActMenu) || Pressed(kActCancel)) {
        PlaySe(4);
        pause_state = kPauseSlideOut;
        // Resetting to Close lights the Close button during the slide-out.
        pause_end_chosen = 0;
    }
}

// Up chooses yes, down no. True when yes is confirmed; no confirmed, or cancel, goes back to the icons.
bool ConfirmedYes() {
    // pause_yes_no persists across frames, so the choice holds until changed.
    if (Pressed(kActUp)) {
        pause_yes_no = 0;
        PlaySe(2);
    } else if (Pressed(kActDown)) {
        pause_yes_no = 1;
        PlaySe(2);
    }
    const bool confirm = Pressed(kActConfirm);
    if (confirm && pause_yes_no == 0) return true;
    // Confirming no, or pressing cancel, sets kBackToIcons; on the dialogue's next frame the
    // default case returns to the icons.
    if (confirm || Pressed(kActCancel)) {
        PlaySe(4);
        pause_step = kBackToIcons;
    }
    return false;
}

void BackToIcons() {
    pause_state = kPauseMain;
    Clear();
    // Leaves the step at kAsk so the next dialogue starts by asking.
    pause_step = kAsk;
}

// Types the question, then offers the choice with yes preselected. Yes clears the text and starts
// the save thread. The saving text stays until the thread has ended and 33 typed frames have
// passed. The result line then plays its sound and stays 31 typed frames before the icons come
// back.
void SaveDialogue() {
    switch (pause_step) {
        case kAsk:
            if (StepMessage("今の状態を記録しますか？", 0, 0) == 3) {
                pause_step = kChoose;
                pause_yes_no = 0;
            }
            break;
        case kChoose:
            if (!ConfirmedYes()) break;
            pause_step = kSaving;
            Clear();
            pause_wait = 0;
            BeginFieldSave();
            PlaySe(3);
            break;
        case kSaving:
            if (StepMessage(kSavingText, 0, 0) == 3) ++pause_wait;
            if (!IsSaveThreadRunning() && pause_wait >= kSaveMinFrames) {
                // Collects the finished thread before its status is read for the result text and
                // sound.
                WaitSaveThread();
                pause_step = kSaved;
                pause_wait = 0;
                Clear();
                PlaySe(FieldSaveResultSe());
            }
            break;
        case kSaved:
            if (StepMessage(FieldSaveResultText(), 0, 0) == 3) ++pause_wait;
            if (pause_wait > kSaveDoneFrames) pause_step = kBackToIcons;
            break;
        default: BackToIcons(); break;
    }
}

// Works like the save dialogue, but no is preselected. Yes fades out through kPauseLeaving, and
// since pause_end_chosen is still 1 in the lower row, PauseMenu then switches to the title.
void TitleDialogue() {
    switch (pause_step) {
        case kAsk:
            if (StepMessage("タイトルに戻りますか？", 0, 0) == 3) {
                pause_step = kChoose;
                pause_yes_no = 1;
            }
            break;
        case kChoose:
            if (!ConfirmedYes()) break;
            pause_state = kPauseLeaving;
            pause_hold = 0;
            // Reset so a later dialogue starts by asking again.
            pause_step = kAsk;
            PlaySe(3);
            break;
        default: BackToIcons(); break;
    }
}

}  // namespace

// Snapshots the live positions, hands them to the save preparation, then writes on the save
// thread; FieldSaveResultText and FieldSaveResultSe read the outcome once the thread has ended.
void BeginFieldSave() {
    LiveFieldPositions live{};
    FillLiveFieldPositions(&live);
    PrepareSave(&live);
    StartSaveThread();
}
// A write status of 0 means the save was written.
bool FieldSaveWritten() { return SaveWriteStatus() == 0; }
const char* FieldSaveResultText() { return FieldSaveWritten() ? kSaveDoneText : kSaveFailedText; }
// Sound 7 on success and 5 on failure.
int FieldSaveResultSe() { return FieldSaveWritten() ? 7 : 5; }

// k counts offered icons from 1. Integer division spreads count icons evenly across the width, and
// 38 is half the 76-pixel cell, which centres each icon on its slot.
int PauseIconX(int k, int count) { return (kHalfWidth + kIconCell) / (count + 1) * k - 38; }

// Reads one line per icon from PauseMessage.txt, with an absent line becoming empty, and replaces
// each \p with the player's name. strnlen bounds the name by its array even without a terminating
// NUL.
void LoadPauseMessages() {
    TextLines lines;
    LoadTextLines("NULL", kPauseIcons, "PauseMessage.txt", "dat\\vh_dat1\\common\\message", &lines);
    const std::string name =
        TalkTextOf(std::string(player_state.player_name,
                               strnlen(player_state.player_name, sizeof(player_state.player_name))));
    for (int i = 0; i < kPauseIcons; ++i) {
        const char* line = GetTextLine(i, lines);
        KitSjisCopy(pause_messages[i], kPauseMessageBytes, line ? line : "");
        ReplaceAll(name.c_str(), "\\p", pause_messages[i], kPauseMessageBytes);
    }
    FreeTextLines(&lines);
}

// Icon 0 is off and the rest on; pause_enabled_count is recomputed only when the menu opens.
void ResetPauseMenu() {
    pause_open = 0;
    pause_state = kPauseClosed;
    pause_cursor = 0;
    pause_enabled[0] = 0;
    for (int i = 1; i < kPauseIcons; ++i) pause_enabled[i] = 1;
}

void OpenPauseMenu() {
    pause_open = 1;
    pause_state = kPauseSlideIn;
    LoadPauseMessages();
    // The doll menu needs a lead doll, and the doll book needs event flag 3.
    pause_enabled[kPauseDollMenu] = LeadDollPresent() ? 1 : 0;
    pause_enabled[kPauseDollBook] = IsEventFlagSet(3) ? 1 : 0;
    pause_enabled_count = 0;
    for (std::uint8_t on : pause_enabled) pause_enabled_count = static_cast<std::uint8_t>(pause_enabled_count + on);
    // A cursor on an icon no longer offered moves forward to the next offered one, trying each
    // other icon at most once.
    for (int n = 0; n < kPauseIcons - 1 && !pause_enabled[pause_cursor % kPauseIcons]; ++n)
        pause_cursor = static_cast<std::uint8_t>((pause_cursor + 1) % kPauseIcons);
    pause_y = kPauseHiddenY;
    pause_close_requested = 0;
    pause_lower_row = 0;
    // Clears the message only when the window already exists.
    if (message_window.created) Clear();
}

// Runs the menu's per-frame state. kPauseLeaving ends by setting kPauseSlideIn before changing
// scene, so when the field returns, the menu fades in from black and slides the row back in.
void PauseMenu() {
    if (!pause_open) return;
    switch (pause_state) {
        case kPauseSlideIn: {
            screen_fade_white = 0;
            screen_fade_alpha = static_cast<std::uint8_t>(StepTowards(screen_fade_alpha, 0, kFadeStep));
            if (pause_close_requested)
                pause_y = kPauseHiddenY;
            else
                pause_y = StepTowards(pause_y, kPauseShownY, kSlideStep);
            const int target = pause_close_requested ? kPauseHiddenY : kPauseShownY;
            // The main state begins only once the fade has cleared and the row has reached its
            // target; with a close request, the row is already hidden and the slide-out follows.
            if (screen_fade_alpha == 0 && pause_y == target)
                pause_state = pause_close_requested ? kPauseSlideOut : kPauseMain;
            break;
        }
        case kPauseMain: MainState(); break;
        case kPauseSaveDialogue: SaveDialogue(); break;
        case kPauseTitleDialogue: TitleDialogue(); break;
        case kPauseLeaving:
            screen_fade_white = 0;
            // Fades 24 a frame to full black, then holds; pause_hold passes 6 on the 7th frame,
            // and the scene changes.
            if (screen_fade_alpha != 255) {
                screen_fade_alpha = static_cast<std::uint8_t>(StepTowards(screen_fade_alpha, 255, kFadeStep));
                break;
            }
            if (++pause_hold > kHoldFrames) {
                pause_state = kPauseSlideIn;
                // End chosen in the lower row (yes to the title question) goes to the title;
                // otherwise the icon's scene opens.
                scene_id = pause_lower_row && pause_end_chosen == 1 ? static_cast<std::uint8_t>(SceneTitle)
                                                                   : pause_next_scene;
            }
            break;
        case kPauseSlideOut:
            pause_y = StepTowards(pause_y, kPauseHiddenY, kSlideStep);
            if (pause_y == kPauseHiddenY) {
                // The player is released only once the row is fully hidden.
                player_locked = 0;
                pause_open = 0;
                pause_state = kPauseClosed;
            }
            break;
        default: break;
    }
}

void QueuePauseGraphics() {
    const auto path = [](const char* file) { return std::string(kPauseFolder) + "\\" + file; };
    QueueLoadGraph(path("textBox.png").c_str(), &pause_images.text_box);
    QueueLoadGraph(path("close.png").c_str(), &pause_images.close);
    QueueLoadGraph(path("end.png").c_str(), &pause_images.end);
    QueueLoadGraph(path("yesNoBox.png").c_str(), &pause_images.yes_no_box);
    // menu.png is cut into one cell per icon, 76 by 72, in a single row.
    QueueLoadDivGraph(pause_images.icons, path("menu.png").c_str(), kPauseIcons, kPauseIcons, 1, kIconCell, 72);
}

// Draws the help message, icons, buttons and yes/no box onto menu_half_canvas. It then lays the
// text box over the bottom of the game buffer (y 544-720) and the canvas over the whole screen,
// and restores the previous draw target.
void DrawPauseMenu() {
    if (pause_state == kPauseClosed || pause_close_requested) return;
    const int previous = KitGetDrawTarget();
    KitSetDrawTarget(menu_half_canvas);
    KitClearTarget(nullptr);
    const int font = GetFont19(-1);
    DrawMessage(font, 15, 284, kBlack, 3, 0.0);

    const bool dialogue = pause_state == kPauseSaveDialogue || pause_state == kPauseTitleDialogue;
    int k = 0;
    for (int icon = 0; icon < kPauseIcons; ++icon) {
        if (!pause_enabled[icon]) continue;
        ++k;
        // k counts offered icons only, so disabled icons leave no gap.
        const int x = PauseIconX(k, pause_enabled_count);
        // Only the cursor's icon is at full brightness, and only while the icon row is active
        // outside the save dialogue and the slide-out; the rest are drawn at half.
        const bool bright = icon == pause_cursor && !pause_lower_row && pause_state != kPauseSaveDialogue &&
                            pause_state != kPauseSlideOut;
        const int level = bright ? 255 : 128;
        KitSetTint(level, level, level);
        KitDrawImageRotated(x, pause_y, 1.0, 0.0, pause_images.icons[icon], 1, 0);
        if (icon == kPauseDollMenu) {
            DollCore lead;
            GetPartyDollCore(0, &lead);
            // The lead doll's own icon is drawn over the doll menu icon.
            const int doll_icon = lead.species != 0 ? GetDollIcon(lead.species) : 0;
            if (doll_icon > 0) KitDrawImageRotated(x - 1, pause_y - 11, 1.0, 0.0, doll_icon, 1, 0);
        }
    }
    // The Close and End buttons are hidden during a dialogue.
    if (!dialogue) {
        const bool close_lit = (pause_lower_row && pause_end_chosen == 0 && pause_state == kPauseMain) ||
                               (pause_state == kPauseSlideOut && pause_end_chosen == 0);
        const bool end_lit = pause_lower_row && pause_end_chosen == 1 && pause_state == kPauseMain;
        KitSetTint(close_lit ? 255 : 128, close_lit ? 255 : 128, close_lit ? 255 : 128);
        KitDrawImage(400, 240, pause_images.close, 1);
        KitSetTint(end_lit ? 255 : 128, end_lit ? 255 : 128, end_lit ? 255 : 128);
        KitDrawImage(320, 240, pause_images.end, 1);
    }
    // Resets the tint so the yes/no box and the canvas are drawn undimmed.
    KitSetTint(255, 255, 255);
    if (dialogue && pause_step == kChoose) {
        KitDrawImage(380, 211, pause_images.yes_no_box, 1);
        KitDrawText(404, 217, "はい", kBlack, font);
        KitDrawText(404, 239, "いいえ", kBlack, font);
        // The cursor points at yes (y 226) or no (y 248).
        KitDrawImageRotated(400, pause_yes_no == 0 ? 226 : 248, 1.0, -kQuarterTurn, common_graphics[kCommonCursor], 1,
                            0);
    }
    KitSetDrawTarget(game_buffer);
    KitDrawImageStretched(0, 544, kGameWidth, 720, pause_images.text_box, 1);
    KitDrawImageStretched(0, 0, kGameWidth, 720, menu_half_canvas, 1);
    KitSetDrawTarget(previous);
}

// The pause menu: the row of six icons that slides down over the field, the help line of the icon or
// button chosen, the close and end buttons, and the save and title questions. Opened by the step
// logic's pause key, run and drawn by the field frame; the field's save paths (here and the save
// opcode) share its save helpers.
#pragma once

#include <cstdint>

constexpr int kPauseIcons = 6;
constexpr int kPauseMessageBytes = 160;
constexpr int kPauseHiddenY = -72;
constexpr int kPauseShownY = 46;

enum PauseState : std::uint8_t {
    kPauseClosed = 0,
    kPauseSlideIn = 1,
    kPauseMain = 2,
    kPauseSaveDialogue = 3,
    kPauseTitleDialogue = 4,
    kPauseLeaving = 5,
    kPauseSlideOut = 6,
};
enum PauseIcon : std::uint8_t {
    kPauseDollMenu = 0,
    kPauseItemBag = 1,
    kPauseProfile = 2,
    kPauseDollBook = 3,
    kPauseSave = 4,
    kPauseSettings = 5,
};

extern std::uint8_t pause_open;
extern std::uint8_t pause_state;
extern std::int32_t pause_step;  // stage within the save and title questions
extern std::int32_t pause_y;     // the icon row's top, -72 hidden to 46
extern std::uint8_t pause_cursor;
extern std::uint8_t pause_enabled[kPauseIcons];
extern std::uint8_t pause_enabled_count;
extern std::uint8_t pause_lower_row;     // 1 while the cursor is on close / end
extern std::int32_t pause_end_chosen;    // lower row: 0 close, 1 end
extern std::int32_t pause_yes_no;        // 0 yes, 1 no
extern std::int32_t pause_wait;          // frames of the save question's waits
extern std::int32_t pause_hold;          // frames held at black before the switch
extern std::uint8_t pause_next_scene;
extern char pause_messages[kPauseIcons][kPauseMessageBytes];
// Set by a menu scene left with the pause key, or with a field item chosen (the bag, the world map's
// travel): the pause menu closes as soon as the field runs again.
extern std::uint8_t pause_close_requested;

struct PauseImages {
    int text_box, close, end, yes_no_box;
    int icons[kPauseIcons];  // menu.png, 76 x 72 a cell
};
extern PauseImages pause_images;

// The pause key: opens the menu over the field (the icons offered, the help lines read).
void OpenPauseMenu();
// Entering the field from the title: closed, cursor 0, every icon but the doll menu offered.
void ResetPauseMenu();
// Once a field frame while the menu is open.
void PauseMenu();
// Once a drawn field frame, under the event overlays.
void DrawPauseMenu();
// With the field's graphics.
void QueuePauseGraphics();
// The help lines of PauseMessage.txt with \p replaced by the player's name.
void LoadPauseMessages();
// x of the k-th offered icon (k from 1) on the half-size screen when `count` icons are offered.
int PauseIconX(int k, int count);

// Saving from the field. Begin copies the live positions into the save and starts the writer; the
// result text and sound tell the player whether the save was written (only after the writer ended).
void BeginFieldSave();
bool FieldSaveWritten();
const char* FieldSaveResultText();
int FieldSaveResultSe();

extern const char kSavingText[];       // typed while the writer runs
extern const char kSaveDoneText[];
extern const char kSaveFailedText[];

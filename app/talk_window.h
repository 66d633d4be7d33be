// Talk scripts and the talk window: field conversations with a speaker's name box, a stand picture, the
// typed text and an optional yes/no or buy/sell/quit question. The event interpreter starts and runs a
// talk, the field's drawing calls RunChoiceMenu; start-up sets the look of the kit's text fields here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kTalkNameBytes = 32;     // a speaker's name with its terminator
constexpr int kTalkMaxNames = 32;      // \o lines kept per script
constexpr int kTalkMaxStands = 32;     // \s lines kept per script
constexpr int kTalkLineBytes = 128;    // the line reader's buffer: longer script lines are cut

enum TalkState : int {
    kTalkIdle = 0,
    kTalkWaiting = 1,   // the stand picture is loading
    kTalkOpening = 2,   // the picture slides in
    kTalkTyping = 3,
    kTalkClosing = 4,   // the picture slides out (end of the text, or a picture change)
    kTalkQuestion = 5,
};

struct TalkWindow {
    std::string text;                              // the prepared script text the message window types
    char speaker_name[kTalkNameBytes] = {};        // empty = no name box
    char names[kTalkMaxNames][kTalkNameBytes] = {};  // later speakers, in the order of their \o lines
    std::uint16_t stand_ids[kTalkMaxStands] = {};  // later stand pictures, in the order of their \s lines
    std::uint8_t name_count = 0;                   // how many names and stand ids the script gave
    std::uint8_t stand_count = 0;
    std::uint16_t stand_id = 0;                    // picture shown now, 0 = none
    int state = kTalkIdle;
    std::uint8_t mode = 0;                         // 0 = a press at the end of the text closes the talk
    std::uint8_t next_name = 0, next_stand = 0;
    std::uint8_t change_stand_pending = 0;
    std::uint8_t question_cursor = 0;
    std::uint8_t large_text = 0;                   // \l: the text is drawn three times as large
    int last_step = 0;                             // the last result of StepMessage
    float slide = 20.0f;                           // the picture's offset: 20 closed, 0 open
    float alpha = 0.0f;                            // the picture's opacity 0..255
    int frame_counter = 0;
    int close_timer = 30;                          // frames since the talk ended; 30 = hidden
    int arrow_timer = 0;                           // 0..47: the wait arrow bobs every 24 frames
};

extern TalkWindow talk_window;
extern int talk_name_boxes[2];   // nameBox1.png, nameBox2.png
extern int talk_stand_image;     // the stand picture's slot, filled by LoadStandImage

// The text that events hand to a talk, which the talk's \t shows (an item or species name, a count, a
// typed name), 32 bytes with its terminator. The name input also leaves its accepted name here.
extern char message_arg[32];

// The texts pasted into a script where it asks for them. They are inserted as data: a backslash in a
// name is typed as a backslash and never starts a control code.
struct TalkSubstitutions {
    std::string player_name;    // \p
    std::string typed_text;     // \t, message_arg: what an event handed over, or the last typed name
    std::string doll_nickname;  // \d, the doll the current event handles
    int gender = 0;             // \g: 0 女, 1 男
    std::string species_alt;    // \f, the companion species' second alternate text
    std::string species_name;   // \q, the companion species' doll name
};

// Builds the talk from a script's lines (line ends removed): speaker name, first stand id, the \o names
// and \s ids, and the prepared text. Pure; the file reader and the game state stay outside.
void PrepareTalkScript(const std::vector<std::string>& lines, const TalkSubstitutions& subs, TalkWindow* talk);
// The substitutions from the player state, the name input and the current event.
TalkSubstitutions CurrentTalkSubstitutions();
// A name made safe to paste into text the message window types: backslashes doubled, control bytes and
// a dangling lead byte dropped.
std::string TalkTextOf(const std::string& name);

// Reads "dat\vh_dat3\script\talk\NNN\NNNNN.txt" and prepares it; loads the first stand picture. 0 or -1.
int LoadTalkScript(int id);
// -1 when the script does not open; else the talk is set up to run (state 1).
int StartTalk(int id);
// On entering a map: the window hidden, the message cleared, the stand picture deleted.
void ResetTalk();
// Once a frame while a talk runs: 1 running; 0 over (or the first answer of yes/no); 2 or 3 answers.
int RunTalk(int mode, int no_skip);
// Draws the talk window (the field's drawing, every frame).
void RunChoiceMenu();
// Boot: queues the two name box images.
void LoadTalkNameBoxes();
// Start-up: font, caret blink and the 17 colours of the kit's text fields.
void SetupTextInputLook();

// Calls the talk makes outside the shell; tests replace them.
struct TalkHooks {
    int (*step_message)(const char* text, int fast, int close);
    void (*play_se)(int id);
    void (*load_stand_image)(std::int16_t id);
    void (*release_stand_image)();
};
extern TalkHooks talk_hooks;
extern const TalkHooks kDefaultTalkHooks;

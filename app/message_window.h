// The one three-line message window that types all running text of the game, and the game's fonts.
// Battle, skill rules, field, menus and network play step and draw it; start-up creates the fonts.
#pragma once

#include <cstdint>

constexpr int kMessageLineBytes = 53;  // bytes per line, terminator included
constexpr int kMessageLineCount = 3;
constexpr int kMessageBufferBytes = 160;
constexpr int kMessageSoftLimit = kMessageLineBytes - 9;  // a character at this column starts a new line

enum MessageWait : std::uint8_t { kMessageTyping = 0, kMessageAtButton = 1, kMessageEnded = 2 };

struct MessageWindow {
    std::uint8_t created = 0;
    char lines[kMessageBufferBytes] = {};  // line k at bytes 53 k .. 53 k + 52, each zero-terminated
    int line = 0;            // line being typed, 0..2
    int column = 0;          // bytes already on that line
    int position = 0;        // byte index of the next character of the caller's text
    std::uint8_t speed = 0;  // frames per character; 0 = up to the next stop at once
    int speed_counter = 0;
    int pause_counter = 0;  // counts calls of a \w pause; not reset by ClearMessage
    std::uint8_t wait_state = kMessageTyping;
    std::uint8_t hang_used = 0;  // a punctuation mark already hangs past the soft limit
};

extern MessageWindow message_window;
extern int font19, font16, font14, message_font, menu_font;

// Sets up the window (created from now on) and makes font19 (spacing -1), font16 and font14.
void CreateFonts();
// The message font, 14 px at thickness 5; -1 when it cannot be made (start-up then fails).
int CreateMessageFont();
// The menu font, 14 px, thickness 1, edged.
int CreateMenuFont();
// A font after setting its character spacing; callers set the spacing they need every time.
int GetFont19(int spacing);
int GetFont16(int spacing);
int GetFont14(int spacing);

// Empties the window for a new text typed at `speed` frames per character (0 = instant).
void ClearMessage(int speed);
// Types `text` once a frame. -1 not created or position past the text; 0 end acknowledged by close;
// 1 typing; 2 waiting at \b for fast; 3 ended (\e or the end) until close; any other value: the byte of
// an unknown \X code (for example 111 for \o), after skipping it.
int StepMessage(const char* text, int fast, int close);
// Draws the three lines; an invalid font falls back to message_font; scale 0 or 1 draws unscaled.
void DrawMessage(int font, int x, int y, unsigned colour, int gap, double scale);
// Pixel width of the widest line; 0 before the window exists.
int GetMessageWidth(int font);

// Frames a typed battle message is held: 45 at message speed 1, else 30.
int MessageWaitFrames();
// Clears the window for a battle message at the speed the message-speed setting gives.
void ResetMessageWindow();

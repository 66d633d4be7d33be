// The message window's typing engine and drawing, and the game's fonts (see message_window.h).
#include "app/message_window.h"

#include <algorithm>
#include <cstring>

#include "app/settings.h"
#include "app/text_draw.h"
#include "field/town_tables.h"
#include "kit/sjis.h"
#include "kit/text.h"

// The single window that every caller types into. Until CreateFonts sets created, ClearMessage and
// DrawMessage do nothing, StepMessage returns -1 and GetMessageWidth returns 0.
MessageWindow message_window;
// Each handle starts at -1, the value CreateMessageFont and CreateMenuFont report as failure, so a
// handle read before start-up made it holds -1.
int font19 = -1, font16 = -1, font14 = -1, message_font = -1, menu_font = -1;

namespace {

// The one face name that every font here is made from.
constexpr const char* kGothicFace = "ＭＳ ゴシック";

// Line k starts k * 53 bytes into the buffer, at 0, 53 and 106, so the three lines use 159 of the
// 160 bytes.
char* LineAt(int k) {
    return message_window.lines + k * kMessageLineBytes;
}

void NewLine() {
    MessageWindow& w = message_window;
    ++w.line;
    w.column = 0;
    if (w.line >= kMessageLineCount) {
        std::memmove(LineAt(0), LineAt(1), 2 * kMessageLineBytes);
        std::memset(LineAt(2), 0, kMessageLineBytes);
        w.line = kMessageLineCount - 1;
    }
}

// Characters that may hang once past the soft limit instead of starting a new line.
bool MayHang(const unsigned char* c, int bytes) {
    // Only a half-width space may hang as a single byte; a double-byte character may hang when its
    // lead is 0x81 and its trail is one of the five listed bytes.
    if (bytes == 1) return c[0] == ' ';
    return c[0] == 0x81 && (c[1] == 0x40 || c[1] == 0x41 || c[1] == 0x42 || c[1] == 0x48 || c[1] == 0x49);
}

void AppendToWindow(const char* bytes, int n) {
    MessageWindow& w = message_window;
    // From column 44 (53 - 9) one hanging mark may still be typed; the next character of any kind
    // then starts a new line and clears hang_used. A two-byte mark at 44 ends at column 46, well
    // inside the 52 usable bytes.
    if (w.column >= kMessageSoftLimit) {
        if (MayHang(reinterpret_cast<const unsigned char*>(bytes), n) && !w.hang_used) {
            w.hang_used = 1;
        } else {
            NewLine();
            w.hang_used = 0;
        }
    }
    // The character is copied and a terminator is written right after it; bytes past the
    // terminator are not cleared, so the terminator alone ends the line.
    std::memcpy(LineAt(w.line) + w.column, bytes, static_cast<std::size_t>(n));
    w.column += n;
    LineAt(w.line)[w.column] = 0;
}

// Length of the character at text[i]: a lead byte counts as one when the text ends after it, so the
// position never steps over the terminator; a byte that starts no valid character is one byte too.
int CharBytes(const char* text, int i) {
    return (KitIsLeadByte(static_cast<unsigned char>(text[i])) && text[i + 1] != 0) ? 2 : 1;
}

}  // namespace

void CreateFonts() {
    MessageWindow& w = message_window;
    // The lines are emptied and created is set before any font is made; the font handles returned
    // here are not checked.
    std::memset(w.lines, 0, sizeof(w.lines));
    w.created = 1;
    font19 = CreateFontToHandle(kGothicFace, 19, -1, -1, -1, -1, 0, -1);
    KitSetFontSpacing(-1, font19);
    font16 = CreateFontToHandle(kGothicFace, 16, -1, -1, -1, -1, 0, -1);
    font14 = CreateFontToHandle(kGothicFace, 14, -1, -1, -1, -1, 0, -1);
}

int CreateMessageFont() {
    text_line_gap = 0;
    message_font = CreateFontToHandle(kGothicFace, 14, 5, -1, -1, -1, 0, -1);
    return message_font == -1 ? -1 : 0;
}

int CreateMenuFont() {
    GetTownMapTables();
    menu_font = CreateFontToHandle(kGothicFace, 14, 1, 1, -1, -1, 0, -1);
    return menu_font == -1 ? -1 : 0;
}

// Spacing belongs to the shared handle, so the value set here stays in force for every later user
// of font19 until the next Get call changes it.
int GetFont19(int spacing) {
    KitSetFontSpacing(spacing, font19);
    return font19;
}
int GetFont16(int spacing) {
    KitSetFontSpacing(spacing, font16);
    return font16;
}
int GetFont14(int spacing) {
    KitSetFontSpacing(spacing, font14);
    return font14;
}

void ClearMessage(int speed) {
    MessageWindow& w = message_window;
    if (!w.created) return;
    std::memset(w.lines, 0, sizeof(w.lines));
    // position goes back to the start of the caller's text, so a new text must always begin with
    // this call; pause_counter is left as it was.
    w.line = w.column = w.position = 0;
    w.wait_state = kMessageTyping;
    w.speed_counter = 0;
    w.hang_used = 0;
    w.speed = static_cast<std::uint8_t>(speed);
}

int StepMessage(const char* text, int fast, int close) {
    MessageWindow& w = message_window;
    if (!w.created || !text) return -1;
    const int length = static_cast<int>(std::strlen(text));
    // position may rest on the terminator but not past it; stepping a shorter text without
    // ClearMessage first returns -1.
    if (w.position < 0 || w.position >= length + 1) return -1;
    // While waiting at \b, each call returns 2; the first call with fast resumes typing but types
    // nothing that frame.
    if (w.wait_state == kMessageAtButton) {
        if (!fast) return 2;
        w.wait_state = kMessageTyping;
        return 1;
    }
    // position is not moved past \e or the terminator, so after close the same text ends again on
    // its next step; a new text needs ClearMessage.
    if (w.wait_state == kMessageEnded) {
        if (!close) return 3;
        w.wait_state = kMessageTyping;
        return 0;
    }
    // When instant, the loop types on until it meets a stop: the end, \e, \b or an unknown code.
    // \w is stepped over at once.
    const bool instant = w.speed == 0 || fast;
    for (;;) {
        const char* at = text + w.position;
        const unsigned char c = static_cast<unsigned char>(at[0]);
        int bytes = 0, advance = 0;  // the character to type and how far the position moves
        if (c == 0) {
            w.wait_state = kMessageEnded;
            return 3;
        }
        if (c == '\n') {
            NewLine();
            ++w.position;
            continue;
        }
        if (c == '\\') {
            const unsigned char code = static_cast<unsigned char>(at[1]);
            // A backslash as the last byte is skipped alone; the next pass then meets the
            // terminator and ends the text.
            if (code == 0) {
                ++w.position;
                continue;
            }
            if (code == '\\') {
                // An escaped backslash types one backslash and steps over both, so the second one
                // is never read as the start of another code.
                bytes = 1;
                advance = 2;
                ++at;
            } else if (code == 'b') {
                w.position += 2;
                w.wait_state = kMessageAtButton;
                return 2;
            } else if (code == 'c') {
                // \c clears bytes 0 to 51 of each line and leaves the last byte of each line
                // untouched; hang_used keeps its value.
                for (int k = 0; k < kMessageLineCount; ++k) std::memset(LineAt(k), 0, kMessageLineBytes - 1);
                w.line = w.column = 0;
                w.position += 2;
                continue;
            } else if (code == 'e') {
                w.wait_state = kMessageEnded;
                return 3;
            } else if (code == 'n') {
                NewLine();
                w.position += 2;
                continue;
            } else if (code == 'w') {
                if (instant) {
                    w.position += 2;
                    continue;
                }
                // A pause holds for 2 * speed calls. At speed 3 the counter runs 1, 2, 3, 4, 5, 0,
                // and only on the sixth call does the position step past \w; every call returns 1.
                w.pause_counter = (w.pause_counter + 1) % (2 * w.speed);
                if (w.pause_counter == 0) w.position += 2;
                return 1;
            } else if (KitIsLeadByte(code)) {
                ++w.position;  // the backslash alone is skipped; the character is typed next
                continue;
            } else {
                w.position += 2;
                return code;  // the caller's own code, as an unsigned byte value
            }
        } else {
            bytes = CharBytes(text, w.position);
            advance = bytes;
        }
        // At speed 2 the counter reaches 1, 2, 3, 4, so a character is typed on every second call
        // and the other calls return 1 without typing. An escaped backslash is paced the same way.
        if (!instant) {
            ++w.speed_counter;
            if (w.speed_counter % w.speed != 0) return 1;
        }
        AppendToWindow(at, bytes);
        w.position += advance;
        // At a non-zero speed without fast, at most one character is typed per call.
        if (!instant) return 1;
    }
}

void DrawMessage(int font, int x, int y, unsigned colour, int gap, double scale) {
    if (!message_window.created) return;
    if (!KitIsFontValid(font)) font = message_font;
    const int h = KitFontSize(font);
    for (int i = 0; i < kMessageLineCount; ++i) {
        char line[kMessageLineBytes];
        // Each line is copied into a local buffer with its last byte forced to zero, so drawing
        // never reads past the line's 53 bytes.
        std::memcpy(line, LineAt(i), kMessageLineBytes - 1);
        line[kMessageLineBytes - 1] = 0;
        // Rows are y + i * (gap + h). With a 19-pixel font and gap 3, the rows are at y, y + 22
        // and y + 44. A scaled row's offset is scale * h + gap, truncated after it is added to y.
        if (scale == 0.0 || scale == 1.0)
            KitDrawText(x, y + i * (gap + h), line, colour, font, 0, 0);
        else
            KitDrawTextScaled(x, static_cast<int>(y + i * (scale * h + gap)), scale, scale, line, colour,
                              font, 0, 0);
    }
}

int GetMessageWidth(int font) {
    if (!message_window.created) return 0;
    int widest = 0;
    for (int i = 0; i < kMessageLineCount; ++i) {
        const char* line = LineAt(i);
        // The width counts at most 52 bytes, the same limit DrawMessage draws.
        const int n = static_cast<int>(strnlen(line, kMessageLineBytes - 1));
        widest = std::max(widest, KitTextWidth(line, n, font, 0));
    }
    return widest;
}

int MessageWaitFrames() {
    return MessageSpeedInUse() == 1 ? 45 : 30;
}

void ResetMessageWindow() {
    const int setting = MessageSpeedInUse();
    // Settings 1 and 2 both type at one frame per character; setting 3 gives two frames per
    // character.
    ClearMessage(setting == 1 ? 1 : setting - 1);
}

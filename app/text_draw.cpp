// Text drawing and string helpers (see text_draw.h).
#include "app/text_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "app/message_window.h"
#include "kit/sjis.h"
#include "kit/text.h"

// Added to the font height for each line step in the wrapped helpers; DrawCenteredLinesScaled adds
// it after scaling the height, so there it is not multiplied by sy.
int text_line_gap = 0;

namespace {

int TextWidth(const char* text, int font) {
    // strlen requires a non-null, NUL-terminated text, and the whole string is measured.
    return KitTextWidth(text, static_cast<int>(std::strlen(text)), font, 0);
}

int UsableFont(int font) {
    // An invalid handle falls back to message_font, so a bad font still draws and still gives a
    // line height.
    return KitIsFontValid(font) ? font : message_font;
}

int FontHeight(int font) {
    int size = 0;
    KitGetFontInfo(font, &size);
    return size;
}

}  // namespace

void DrawStringCentered(int x, int font, const char* text, int y, unsigned colour) {
    KitDrawText(x - TextWidth(text, font) / 2, y, text, colour, font, 0, 0);
}

void DrawStringRight(int x, int font, const char* text, int y, unsigned colour) {
    KitDrawText(x - TextWidth(text, font), y, text, colour, font, 0, 0);
}

void DrawStringScaledCentered(int x, int y, unsigned colour, double sx, double sy, const char* text,
                              int font) {
    const int w = TextWidth(text, font);
    // Half the width is taken in integers before scaling: w = 101 gives 50, and with sx = 2.0 the
    // text starts at x - 100.
    KitDrawTextScaled(static_cast<int>(x - sx * (w / 2)), y, sx, sy, text, colour, font, 0, 0);
}

void DrawStringScaledRight(int x, int y, unsigned colour, double sx, double sy, const char* text, int font) {
    const int w = TextWidth(text, font);
    KitDrawTextScaled(static_cast<int>(x - sx * w), y, sx, sy, text, colour, font, 0, 0);
}

std::vector<std::string> SplitTextLines(const char* text, double max_width,
                                        const std::function<double(const std::string&)>& width_of) {
    // Starts with one empty line, so a null or empty text still gives one (empty) line to draw.
    std::vector<std::string> lines(1);
    if (!text) return lines;
    std::size_t i = 0;
    if (text[0] == ' ') i = 1;  // exactly one leading space is dropped
    for (;;) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0) break;
        if (c == '\n') {
            ++i;
            continue;
        }
        // A backslash as the last byte ends the text; "a\\b" becomes "ab".
        if (c == '\\') {
            const unsigned char next = static_cast<unsigned char>(text[i + 1]);
            if (next == 0) break;
            if (next == 'n') {
                // At the line limit the rest of the text is dropped, not appended to the last
                // line.
                if (lines.size() >= kWrapMaxLines) break;
                lines.emplace_back();
                i += 2;
                continue;
            }
            ++i;  // the backslash is dropped; the character after it is ordinary text
        }
        std::size_t n = 1;
        // A two-byte Shift-JIS character is copied whole, so a break never falls between its
        // bytes.
        if (KitIsLeadByte(static_cast<unsigned char>(text[i]))) {
            if (text[i + 1] == 0) break;  // a lead byte at the end ends the text
            n = 2;
        }
        std::string* line = &lines.back();
        // The candidate is appended, measured with the line, then erased again. An empty line
        // skips the test, so even a character wider than max_width is placed, and the loop always
        // advances.
        if (width_of && !line->empty()) {
            line->append(text + i, n);
            const bool too_wide = width_of(*line) > max_width;
            line->erase(line->size() - n);
            if (too_wide) {
                if (lines.size() >= kWrapMaxLines) break;
                lines.emplace_back();
                line = &lines.back();
            }
        }
        // Hitting the byte cap ends the whole text, not just this line.
        if (line->size() + n > kWrapMaxLineBytes) break;
        line->append(text + i, n);
        i += n;
    }
    return lines;
}

int DrawWrappedText(int x1, int y, int x2, const char* text, unsigned colour, int font) {
    if (x2 < x1) return -1;
    font = UsableFont(font);
    const int h = FontHeight(font);
    // The wrap width x2 - x1 is compared with unscaled pixel widths from the chosen font.
    const auto lines = SplitTextLines(text, x2 - x1, [font](const std::string& s) {
        return static_cast<double>(KitTextWidth(s.data(), static_cast<int>(s.size()), font, 0));
    });
    for (std::size_t i = 0; i < lines.size(); ++i)
        KitDrawText(x1, y + static_cast<int>(i) * (text_line_gap + h), lines[i].c_str(), colour, font, 0, 0);
    return 0;
}

int DrawWrappedTextScaled(int x1, int y, int x2, const char* text, unsigned colour, int font, double sx,
                          double sy) {
    if (x2 < x1) return -1;
    font = UsableFont(font);
    const int h = FontHeight(font);
    // Widths are multiplied by sx so that the drawn, scaled line fits the unscaled span x2 - x1.
    const auto lines = SplitTextLines(text, x2 - x1, [font, sx](const std::string& s) {
        return KitTextWidth(s.data(), static_cast<int>(s.size()), font, 0) * sx;
    });
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int line_y = static_cast<int>(y + sy * static_cast<double>(i) * (text_line_gap + h));
        KitDrawTextScaled(x1, line_y, sx, sy, lines[i].c_str(), colour, font, 0, 0);
    }
    return 0;
}

void DrawCenteredLinesScaled(int x, int y, unsigned colour, int font, double sx, double sy,
                             const char* text) {
    font = UsableFont(font);
    const int h = FontHeight(font);
    // With no width function, lines break only at the text's backslash-n codes.
    const auto lines = SplitTextLines(text, 0.0, nullptr);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& s = lines[i];
        const int w = KitTextWidth(s.data(), static_cast<int>(s.size()), font, 0);
        const int line_x = static_cast<int>(x - sx * (w / 2));
        const int line_y = y + static_cast<int>(static_cast<double>(i) * (h * sy + text_line_gap));
        KitDrawTextScaled(line_x, line_y, sx, sy, s.c_str(), colour, font, 0, 0);
    }
}

int FormatFullWidthNumber(char* out, int out_size, int value, int minimum) {
    if (!out || out_size < 1) return -1;
    out[0] = 0;
    int written = 0;
    // The sign counts against the room for digits, so a negative number never runs past out_size.
    if (value < 0) {
        // A negative value with no room for the sign and one digit returns 0 with an empty string.
        if (out_size < 3) return 0;
        out[written++] = static_cast<char>(0x81);
        out[written++] = static_cast<char>(0x7C);
    }
    // Negating in 64 bits keeps INT_MIN from overflowing.
    std::uint64_t magnitude = value < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(value))
                                        : static_cast<std::uint64_t>(value);
    char digits[24];
    int count = 0;
    // A do-while, so zero still yields one digit.
    do {
        digits[count++] = static_cast<char>(magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0 && count < 24);
    const int places = std::min(std::max(count, minimum), 24);
    // Each digit takes two bytes, and digits are written most significant first, so the low digits
    // are the ones lost. For example, 12345 with out_size 8 gives three digits, "123".
    for (int p = places - 1; p >= 0 && written < out_size - 3; --p) {
        const int d = p < count ? digits[p] : 0;
        out[written++] = static_cast<char>(0x82);
        out[written++] = static_cast<char>(0x4F + d);
    }
    out[written] = 0;
    return 0;
}

int ReplaceAllInString(const char* find, std::string& str, const char* replacement) {
    // An empty find would match at every position without advancing, so it returns 0 at once.
    if (!find || !*find) return 0;
    const std::size_t find_len = std::strlen(find);
    const std::string repl = replacement ? replacement : "";
    int count = 0;
    std::size_t at = 0;
    // Matches start only at character starts: a trail byte 0x5C is never the start of "\\n".
    while (at + find_len <= str.size()) {
        if (str.compare(at, find_len, find) == 0) {
            str.replace(at, find_len, repl);
            // Scanning resumes after the inserted text: replacing "a" with "aa" in "a" gives "aa"
            // with a count of 1.
            at += repl.size();
            ++count;
        } else {
            at += KitSjisCharBytes(str.c_str(), at, str.size());
        }
    }
    return count;
}

int ReplaceAll(const char* replacement, const char* find, char* buf, int buf_size) {
    if (!buf || buf_size < 1 || !find || !*find) return 0;
    // strnlen stops at buf_size, so an unterminated buffer is read no further than that.
    std::string work(buf, strnlen(buf, static_cast<std::size_t>(buf_size)));
    const int count = ReplaceAllInString(find, work, replacement);
    // The buffer is left untouched when nothing matched.
    if (count > 0) KitSjisCopy(buf, static_cast<std::size_t>(buf_size), work.c_str());
    return count;
}

// Text helpers for menus and the battle screen, all on Shift-JIS text: aligned and scaled single
// lines, wrapped and centred multi-line text, full-width numbers and replace-all.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Extra pixels between the lines of the wrapped-text helpers; menus set it before they draw.
extern int text_line_gap;

constexpr int kWrapMaxLines = 128;
constexpr int kWrapMaxLineBytes = 255;

// Single lines, edge colour 0. w is the text's width in the font.
void DrawStringCentered(int x, int font, const char* text, int y, unsigned colour);  // at x - w / 2
void DrawStringRight(int x, int font, const char* text, int y, unsigned colour);     // at x - w
void DrawStringScaledCentered(int x, int y, unsigned colour, double sx, double sy, const char* text,
                              int font);
void DrawStringScaledRight(int x, int y, unsigned colour, double sx, double sy, const char* text, int font);

// Splits text into lines: the two characters backslash and n break a line, a raw LF is ignored, a
// backslash before any other character is dropped, one leading half-width space of the whole text is
// dropped, and when `width_of` is given a line ends before the character that would make it wider
// than max_width (a line always takes at least one character). At most 128 lines of 255 bytes.
std::vector<std::string> SplitTextLines(const char* text, double max_width,
                                        const std::function<double(const std::string&)>& width_of);

// Wrapped at the text's breaks and at the width x2 - x1; -1 without drawing when x2 < x1.
int DrawWrappedText(int x1, int y, int x2, const char* text, unsigned colour, int font);
int DrawWrappedTextScaled(int x1, int y, int x2, const char* text, unsigned colour, int font, double sx,
                          double sy);
// Each line centred on x, broken only at the text's breaks.
void DrawCenteredLinesScaled(int x, int y, unsigned colour, int font, double sx, double sy, const char* text);

// value in full-width digits (and the full-width minus), at least `minimum` places with leading zeros;
// digits that do not fit out_size are left off. -1 when out_size < 1.
int FormatFullWidthNumber(char* out, int out_size, int value, int minimum);

// Replaces every find by replacement, left to right, never inside an inserted text; the result is cut
// to buf_size on a character boundary. Returns the count (0 for an empty find).
int ReplaceAll(const char* replacement, const char* find, char* buf, int buf_size);
int ReplaceAllInString(const char* find, std::string& str, const char* replacement);

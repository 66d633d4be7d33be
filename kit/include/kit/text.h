// The kit's fonts, text drawing, text-entry fields and clipboard. Text is Shift-JIS.
#pragma once

#include <cstddef>

// Declares the kit's font, text-drawing, text-entry-field and clipboard calls, all working on
// Shift-JIS text and int handles. A handle from CreateFontToHandle is passed as the font argument
// of the width, drawing and field-font calls. A text field is created, activated, fed, read back,
// drawn and deleted through its own handle, while the colour, font and blink setters take no field
// handle.
int CreateFontToHandle(const char* face, int size, int thickness, int type, int charset, int edge, int italic,
                       int reuse);
int KitSetFontSpacing(int spacing, int font);
int KitFontSize(int font);
int KitGetFontInfo(int font, int* size, int* thickness = nullptr, int* type = nullptr);
int KitIsFontValid(int font);
int KitTextWidth(const char* text, int len, int font, int vertical = 0);
int KitDrawText(int x, int y, const char* text, unsigned colour, int font, unsigned edge_colour = 0,
                int vertical = 0);
int KitDrawTextScaled(int x, int y, double sx, double sy, const char* text, unsigned colour, int font,
                      unsigned edge_colour = 0, int vertical = 0);
int KitDrawTextFormatScaled(int x, int y, double sx, double sy, unsigned colour, int font, unsigned edge_colour,
                            const char* fmt, ...) __attribute__((format(printf, 8, 9)));
int KitDrawTextScaledDefault(int x, int y, double sx, double sy, const char* text, unsigned colour);

// Text-entry fields.
int KitCreateTextInput(int max_bytes, int cancel_allowed, int single_byte_only, int digits_only, int reserved = 0);
int KitActivateTextInput(int h);
int KitSetTextInputText(int h, const char* sjis);
int KitGetTextInputText(int h, char* buf, int size);
// Takes the size from the array type, so a char array can be passed without a separate size.
template <std::size_t N>
int KitGetTextInputText(int h, char (&buf)[N]) {
    return KitGetTextInputText(h, buf, static_cast<int>(N));
}
int KitTextInputState(int h);
int KitDrawTextInput(int h, int x, int y);
int KitDeleteTextInput(int h);
// Seventeen pairs follow, each a text colour c with its edge colour e; the call takes no field
// handle.
int KitSetTextInputColors(unsigned c0, unsigned e0, unsigned c1, unsigned e1, unsigned c2, unsigned e2,
                          unsigned c3, unsigned e3, unsigned c4, unsigned e4, unsigned c5, unsigned e5,
                          unsigned c6, unsigned e6, unsigned c7, unsigned e7, unsigned c8, unsigned e8,
                          unsigned c9, unsigned e9, unsigned c10, unsigned e10, unsigned c11, unsigned e11,
                          unsigned c12, unsigned e12, unsigned c13, unsigned e13, unsigned c14, unsigned e14,
                          unsigned c15, unsigned e15, unsigned c16, unsigned e16);
int KitSetTextInputFont(int font);
int KitSetTextInputBlink(int period_ms);

// Clipboard text in Shift-JIS; returns its size including the NUL, -1 when there is none.
int KitClipboardText(std::nullptr_t);  // size only
// Copies into a caller buffer of size bytes; the nullptr overload above only reports the size.
int KitClipboardTextCopy(char* buf, int size);
// A plain char pointer matches neither this template nor the nullptr overload, so callers pass an
// array here or use KitClipboardTextCopy with an explicit size.
template <std::size_t N>
int KitClipboardText(char (&buf)[N]) {
    return KitClipboardTextCopy(buf, static_cast<int>(N));
}

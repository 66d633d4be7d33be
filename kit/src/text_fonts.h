// What the kit's text fields (text_input.cpp) and the text tests need from the font table in
// text.cpp: the default font, line heights, line drawing and filled boxes in a font's atlas.
#pragma once

#include <cstddef>
#include <string>

namespace kit {

int DefaultFont();                  // the Gothic face, 16 px, plain; made on first use
bool IsLiveFont(int font);
int FontLineHeight(int font);       // its size, or 0
std::string FontFamily(int font);   // the family of the face the font was built from ("" for none)
int FontBaseline(int font);         // pixels from the line box's top to the baseline, or 0
// Draws `len` bytes of Shift-JIS text with its line box's top-left at (x, y), scaled about (x, y),
// without a recorder entry (the caller records its own). Returns 0, or -1 for a bad font or no atlas.
int DrawFontLine(int font, double x, double y, double sx, double sy, const char* text, std::size_t len,
                 unsigned colour, unsigned edge_colour);
// Fills [x1, x2) x [y1, y2) in `colour` through the white block of the font's atlas, so a field's
// caret and composition marks batch with its glyphs.
int FillFontBox(int font, double x1, double y1, double x2, double y2, unsigned colour);

// Text fields, in text_input.cpp.
int FieldRelease(int h);
void FieldsShutdown();

}  // namespace kit

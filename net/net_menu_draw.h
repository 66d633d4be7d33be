// Drawing of the network menu's panels and its texts (rule names, error messages, music titles, help
// texts, stand names). Used by the network scene and the selection screen.
#pragma once

#include <cstdint>

// The menu drawing of the current panel, then the fade cover.
void DrawNetMenu();
// The title of music choice 0-14.
const char* NetBgmTitle(std::int32_t choice);
// The help text of the settings row (empty for rows without one).
const char* NetSettingsHelp(int row);
// A name cut to at most `bytes` bytes on a character boundary, for drawing.
void CutForDrawing(const char* text, char* out, int bytes);

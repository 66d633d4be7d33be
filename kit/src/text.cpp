// Fonts, text drawing and text fields: placeholder until the text renderer lands.
#include "kit_internal.h"

namespace kit {
int TextStartup() { return 0; }
void TextShutdown() {}
bool TextHandleEvent(const SDL_Event&) { return false; }
int TextRelease(int) { return -1; }
}  // namespace kit

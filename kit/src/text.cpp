// Fonts, text drawing and text fields: placeholder until the text renderer lands.
#include "kit_internal.h"

namespace kit {
int TextStartup() { return 0; }
void TextShutdown() {}
bool TextHandleEvent(const SDL_Event&) { return false; }
int TextRelease(int) { return -1; }
}  // namespace kit

// Placeholders of fonts and text fields.
#include "kit/text.h"
int CreateFontToHandle(const char*, int, int, int, int, int, int, int) { return -1; }
int KitSetFontSpacing(int, int) { return -1; }
int KitFontSize(int) { return -1; }
int KitGetFontInfo(int, int*, int*, int*) { return -1; }
int KitIsFontValid(int) { return -1; }
int KitTextWidth(const char*, int, int, int) { return -1; }
int KitDrawText(int, int, const char*, unsigned, int, unsigned, int) { return -1; }
int KitDrawTextScaled(int, int, double, double, const char*, unsigned, int, unsigned, int) { return -1; }
int KitDrawTextFormatScaled(int, int, double, double, unsigned, int, unsigned, const char*, ...) { return -1; }
int KitDrawTextScaledDefault(int, int, double, double, const char*, unsigned) { return -1; }
int KitCreateTextInput(int, int, int, int, int) { return -1; }
int KitActivateTextInput(int) { return -1; }
int KitSetTextInputText(int, const char*) { return -1; }
int KitGetTextInputText(int, char*, int) { return -1; }
int KitTextInputState(int) { return -1; }
int KitDrawTextInput(int, int, int) { return -1; }
int KitDeleteTextInput(int) { return -1; }
int KitSetTextInputColors(unsigned, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned) { return -1; }
int KitSetTextInputFont(int) { return -1; }
int KitSetTextInputBlink(int) { return -1; }
int KitClipboardText(std::nullptr_t) { return -1; }
int KitClipboardTextCopy(char*, int) { return -1; }

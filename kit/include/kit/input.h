// The kit's keyboard, pad and mouse state. Key codes are the PC keyboard's set-1 scan codes, an
// extended key getting its code plus 0x80; the settings file stores them, so they never change.
#pragma once

int KitKeyboardState(char* keys);  // 256 bytes
// How many times the key went down since the previous call for that key (auto-repeat is no press):
// a key released and pressed again between two frames, or tapped twice in one, is counted each time,
// where the keyboard state shows it held. 0 for a code outside 0-255 or before start-up.
int KitKeyPresses(int code);
int KitPadCount();
unsigned KitPadState(int pad);
int KitPadHat(int pad, int hat);
int KitMouseButtons();

// The key code of an SDL scancode value (0 when the key has no code); used by the kit and its tests.
int KitKeyCodeOfScancode(int sdl_scancode);

enum KitKey : int {
    kKeyEscape = 0x01, kKey1 = 0x02, kKey0 = 0x0B, kKeyMinus = 0x0C, kKeyEquals = 0x0D,
    kKeyBackspace = 0x0E, kKeyTab = 0x0F, kKeyQ = 0x10, kKeyW = 0x11, kKeyE = 0x12, kKeyR = 0x13,
    kKeyP = 0x19, kKeyEnter = 0x1C, kKeyLeftCtrl = 0x1D, kKeyA = 0x1E, kKeyS = 0x1F, kKeyD = 0x20,
    kKeyLeftShift = 0x2A, kKeyZ = 0x2C, kKeyX = 0x2D, kKeyC = 0x2E, kKeyV = 0x2F, kKeyRightShift = 0x36,
    kKeyLeftAlt = 0x38, kKeySpace = 0x39, kKeyF1 = 0x3B, kKeyF10 = 0x44, kKeyF11 = 0x57, kKeyF12 = 0x58,
    kKeyPadEnter = 0x9C, kKeyRightCtrl = 0x9D, kKeyRightAlt = 0xB8, kKeyHome = 0xC7, kKeyUp = 0xC8,
    kKeyPageUp = 0xC9, kKeyLeft = 0xCB, kKeyRight = 0xCD, kKeyEnd = 0xCF, kKeyDown = 0xD0,
    kKeyPageDown = 0xD1, kKeyInsert = 0xD2, kKeyDelete = 0xD3,
};

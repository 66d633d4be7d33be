// The kit's window, display mode, event pump and presentation.
#pragma once

// Declares the kit's window, display-mode and presentation calls: KitPumpMessages handles pending
// window events, KitPresent shows a frame, and the rest set or query window state.
int KitSetWindowTitle(const char* sjis);
int KitSetWindowIcon(int id);
int KitDisplayMode(int* w, int* h, int* depth);
int KitSetScreenMode(int w, int h, int depth, int hz);
int ChangeWindowMode(int windowed);
int KitIsWindowed();
int KitIsWindowActive();
int KitSetWindowClientSize(int w, int h);
int KitWindowClientSize(int* w, int* h);
int KitSetWindowResizable(int on, int reserved);
int KitSetVsyncWait(int on);
int KitSetRestoreHandler(void (*fn)(void*), void* data);
int KitPumpMessages();
int KitPresent();
int KitMainWindow();

// Shared state of the platform layer and the hooks through which its areas (window, drawing, text,
// sound, movie, files, network) start, stop, take events and release handles. Kit sources only.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kit/test.h"

namespace kit {

enum class HandleKind : std::uint8_t {
    Free = 0, Image, Sound, Font, TextInput, FileStream, WholeFile, Connection, Thread, Released,
};

// One handle space for every resource: allocated upwards from 1, never reused in a run; `count`
// handles are consecutive. Thread-safe.
int NewHandles(HandleKind kind, int count = 1);
HandleKind KindOf(int h);
void ForgetHandle(int h);  // the handle becomes Released for ever
void ResetHandles();       // test end only

struct Core {
    bool process_ready = false;
    bool started = false;
    bool quit = false;
    bool run_in_background = false;
    bool testing = false;  // KitTestBegin was called
    KitTestOptions test;
    std::string game_folder;  // absolute, no trailing slash
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    bool window_shown = false;
    bool windowed = true;
    bool resizable = false;
    int client_w = 960, client_h = 720;
    std::string title_utf8 = "Vornhal";
    SDL_threadID main_thread = 0;
};
Core& core();

// True once SIGHUP asked the started kit to end (the pump then reports the quit).
bool HangupTaken();

// Virtual clock (tests).
bool VirtualClock();
void AdvanceVirtualMs(int ms);

// Shift-JIS <-> UTF-8 through the CP932 table built at process start.
std::string SjisToUtf8(const char* sjis, std::size_t len);
std::string SjisToUtf8(const char* sjis);
// Converts UTF-8 to CP932; characters CP932 cannot hold are dropped and counted in *refused.
std::string Utf8ToSjis(const char* utf8, int* refused = nullptr);
// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, std::uint32_t cp);
// One Unicode code point of a CP932 character (1 or 2 bytes); 0xFFFD when undefined.
std::uint32_t Cp932ToCodePoint(unsigned lead, unsigned trail);
// CP932 bytes of a code point (1 or 2 bytes written into out), 0 when CP932 cannot hold it.
int CodePointToCp932(std::uint32_t cp, unsigned char out[2]);

// Paths (paths.cpp).
bool SplitGamePath(const char* path, std::vector<std::string>* parts);
void ForgetFolderListings();

// Window (window.cpp): SDL video, the window and its GL 3.3 core context.
int WindowStartup();
void WindowShutdown();

// Input (input.cpp).
void InputHandleEvent(const SDL_Event& e);
void InputBeginPump();  // applies queued test input
void InputStartup();
void InputShutdown();
void InputResetForTest();
// Test seam: puts one SDL key event for the key with that kit code on SDL's queue, as the window would.
void PushKeyEvent(int code, bool down, bool repeat, bool ctrl);

// Shows the window at the first present.
void ShowWindowIfHidden();

// Images that other kit areas make and draw (glyph atlases, movie frames), in gfx. Pixels are
// premultiplied RGBA8, rows top to bottom.
int GfxCreateImage(int w, int h, const std::uint8_t* rgba);  // a new image family; null rgba = transparent
int GfxUpdateImage(int h, int x, int y, int w, int hh, const std::uint8_t* rgba);  // uploads a rectangle
// Draws the rectangle (sx, sy, sw, sh) in texels of image h onto the quad (TL, TR, BR, BL) of the current
// target under the current draw state, its colour multiplied by `colour` (0xRRGGBB) and by the tint.
int GfxDrawImagePart(int h, float sx, float sy, float sw, float sh, const float qx[4], const float qy[4],
                     unsigned colour);
bool GfxRecording();    // the draw recorder is on
bool GfxRecordOnly();   // draws are logged and not sent to GL
void GfxRecord(const KitDrawRecord& record);  // fills frame, target and the draw state, then logs it
void GfxFlush();        // sends the pending batch to GL
// Movies, in movie.cpp: KitLoadImage hands an Ogg file with a Theora stream to the movie player.
bool MovieIsOggTheora(const unsigned char* head, std::size_t n);
int MovieOpenAsImage(const char* path);  // an image handle showing the movie, or -1
void MovieOnImageDeleted(int h);         // the image family of a movie was deleted

// Area hooks, each defined in its area's source file.
int GfxStartup();  // after the GL context exists; -1 fails start-up
void GfxShutdown();
int GfxReleaseImage(int h);
int TextStartup();
void TextShutdown();
bool TextHandleEvent(const SDL_Event& e);  // true when the active text field took the event
int TextRelease(int h);                    // fonts and text fields
int AudioStartup();
void AudioShutdown();
int AudioReleaseSound(int h);
// Once a frame: without a device (it failed to open) the mixer runs by the kit clock into nothing, so
// sounds end and positions move as if heard. Tests that mix by hand are left alone.
void AudioPumpWithoutDevice();
void MoviePump();
void MovieShutdown();
// Reads a whole game file through the archive reader (archive entry or loose file); images and sounds
// load through it. False when the file cannot be opened or read.
bool ReadWholeGameFile(const char* path, std::vector<std::uint8_t>* out);
int FileProcessInit();  // installs the path mapper into the archive reader
void FileShutdown();
int FileRelease(int h);  // file streams and whole-file loads
void NetPump();
void NetShutdown();
int NetRelease(int h);

}  // namespace kit

// The game's window: SDL video with an OpenGL 3.3 core context, windowed or full screen at the
// desktop size, its client size, focus, and the once-a-frame event pump.
#include "kit/window.h"

#include <cstdlib>

#include "kit/system.h"
#include "kit_internal.h"

namespace kit {
namespace {
// The wanted swap interval. It is applied when the context is made, and at once if a context
// already exists.
bool vsync_on = false;
// Focus as last reported by SDL window events. It is set back to true whenever a window is made.
bool window_active = true;
bool video_for_query = false;  // the video subsystem was started early for a display-mode query
}  // namespace

// The context attributes are set before SDL_CreateWindow, which reads them when it creates an
// OpenGL window. The window starts hidden and is shown by ShowWindowIfHidden. Full screen uses the
// desktop size rather than a mode change. If the context fails, the window is destroyed and
// core().window is null again.
int WindowStartup() {
    Core& c = core();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (c.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (!c.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    c.window = SDL_CreateWindow(c.title_utf8.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, c.client_w,
                                c.client_h, flags);
    if (!c.window) {
        KitLogFormat("the window could not be made: %s", SDL_GetError());
        return -1;
    }
    c.gl = SDL_GL_CreateContext(c.window);
    if (!c.gl) {
        KitLogFormat("no OpenGL 3.3 context: %s", SDL_GetError());
        SDL_DestroyWindow(c.window);
        c.window = nullptr;
        return -1;
    }
    SDL_GL_MakeCurrent(c.window, c.gl);
    SDL_GL_SetSwapInterval(vsync_on ? 1 : 0);
    c.window_shown = false;
    window_active = true;
    return 0;
}

// The context is deleted before its window. Clearing video_for_query lets a later KitDisplayMode
// start video again for its query.
void WindowShutdown() {
    Core& c = core();
    if (c.gl) SDL_GL_DeleteContext(c.gl);
    if (c.window) SDL_DestroyWindow(c.window);
    c.gl = nullptr;
    c.window = nullptr;
    c.window_shown = false;
    video_for_query = false;
}

// Shows the window once. Later calls do nothing until WindowStartup makes a new hidden window.
void ShowWindowIfHidden() {
    Core& c = core();
    if (c.window && !c.window_shown) {
        SDL_ShowWindow(c.window);
        c.window_shown = true;
    }
}

}  // namespace kit

using kit::core;

int KitSetWindowTitle(const char* sjis) {
    if (!sjis) return -1;
    core().title_utf8 = kit::SjisToUtf8(sjis);
    if (core().window) SDL_SetWindowTitle(core().window, core().title_utf8.c_str());
    return 0;
}

int KitSetWindowIcon(int) { return -1; }  // the kit carries no icon image

// Headless tests get the configured desktop size with depth 32. Before startup, the video
// subsystem is started just for this query, once. Depths below 24 are reported as 32. On any
// failure every given output is set to 0.
int KitDisplayMode(int* w, int* h, int* depth) {
    auto fail = [&] {
        if (w) *w = 0;
        if (h) *h = 0;
        if (depth) *depth = 0;
        return -1;
    };
    const kit::Core& c = core();
    if (c.testing && c.test.headless) {
        if (w) *w = c.test.desktop_w;
        if (h) *h = c.test.desktop_h;
        if (depth) *depth = 32;
        return 0;
    }
    if (!c.started && !kit::video_for_query) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail();
        kit::video_for_query = true;
    }
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return fail();
    if (w) *w = mode.w;
    if (h) *h = mode.h;
    if (depth) *depth = static_cast<int>(SDL_BITSPERPIXEL(mode.format));
    if (depth && *depth < 24) *depth = 32;
    return 0;
}

int KitSetScreenMode(int, int, int, int) { return 0; }

// Without a window only the flag is stored, and WindowStartup uses it. A failed switch leaves the
// flag unchanged.
int ChangeWindowMode(int windowed) {
    kit::Core& c = core();
    if (c.window) {
        if (SDL_SetWindowFullscreen(c.window, windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return -1;
    }
    c.windowed = windowed != 0;
    return 0;
}

int KitIsWindowed() { return core().windowed ? 1 : 0; }

int KitIsWindowActive() {
    const kit::Core& c = core();
    if (c.testing && c.test.headless) return c.test.window_active ? 1 : 0;
    if (!c.window) return 0;
    return kit::window_active ? 1 : 0;
}

int KitSetWindowClientSize(int w, int h) {
    kit::Core& c = core();
    // Each dimension is clamped to 1..16384. Example: 0 x 20000 becomes 1 x 16384.
    w = w < 1 ? 1 : (w > 16384 ? 16384 : w);
    h = h < 1 ? 1 : (h > 16384 ? 16384 : h);
    if (c.window) {
        SDL_SetWindowSize(c.window, w, h);
        int got_w = 0, got_h = 0;
        SDL_GetWindowSize(c.window, &got_w, &got_h);
        // A window that reports no size counts as a failure, except in headless tests. The stored
        // client size then stays as it was.
        if (!(c.testing && c.test.headless) && (got_w <= 0 || got_h <= 0)) return -1;
    }
    c.client_w = w;
    c.client_h = h;
    return 0;
}

int KitWindowClientSize(int* w, int* h) {
    const kit::Core& c = core();
    // Reports zeros and -1 when no window exists.
    if (!c.window) {
        if (w) *w = 0;
        if (h) *h = 0;
        return -1;
    }
    if (w) *w = c.client_w;
    if (h) *h = c.client_h;
    return 0;
}

int KitSetWindowResizable(int on, int) {
    core().resizable = on != 0;
    if (core().window) SDL_SetWindowResizable(core().window, on ? SDL_TRUE : SDL_FALSE);
    return 0;
}

int KitSetVsyncWait(int on) {
    kit::vsync_on = on != 0;
    if (core().gl) SDL_GL_SetSwapInterval(on ? 1 : 0);
    return 0;
}

int KitSetRestoreHandler(void (*)(void*), void*) { return 0; }  // a GL context is never lost

int KitMainWindow() { return core().window ? 1 : 0; }

// Drains all pending events: window events are handled here, and anything else goes to the text
// fields first and then to the input layer. While the window is inactive and running in the
// background is off, it waits in 100 ms steps and drains again until focus returns or a quit
// comes. Network, audio and movies are then pumped once. Returns -1 once quitting.
int KitPumpMessages() {
    kit::Core& c = core();
    if (!c.started) return -1;
    if (c.quit) return -1;
    kit::InputBeginPump();
    for (;;) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT: c.quit = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) c.quit = true;
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) kit::window_active = true;
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) kit::window_active = false;
                else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // The client size follows resizes, so KitWindowClientSize reports the current
                    // size.
                    c.client_w = e.window.data1;
                    c.client_h = e.window.data2;
                }
                break;
            default:
                if (!kit::TextHandleEvent(e)) kit::InputHandleEvent(e);
                break;
            }
        }
        if (kit::HangupTaken()) c.quit = true;
        // Without run-in-background the game waits while its window is inactive.
        if (c.quit || c.run_in_background || KitIsWindowActive() || (c.testing && c.test.headless)) break;
        SDL_WaitEventTimeout(nullptr, 100);
    }
    kit::NetPump();
    kit::AudioPumpWithoutDevice();  // before the movies, whose sound tracks it moves
    kit::MoviePump();
    return c.quit ? -1 : 0;
}

void KitTestSetWindowActive(bool active) { core().test.window_active = active; }
void KitTestRequestQuit() { core().quit = true; }

// Drawing: placeholder until the renderer lands; presents a cleared window.
#include <epoxy/gl.h>

#include "kit/window.h"
#include "kit_internal.h"

namespace kit {
int GfxStartup() { return 0; }
void GfxShutdown() {}
int GfxReleaseImage(int) { return -1; }
}  // namespace kit

int KitPresent() {
    kit::Core& c = kit::core();
    if (!c.started || !c.window) return -1;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    kit::ShowWindowIfHidden();
    SDL_GL_SwapWindow(c.window);
    return 0;
}

namespace kit {
int GfxCreateImage(int, int, const std::uint8_t*) { return -1; }
int GfxUpdateImage(int, int, int, int, int, const std::uint8_t*) { return -1; }
int GfxDrawImagePart(int, float, float, float, float, const float*, const float*, unsigned) { return -1; }
bool GfxRecording() { return false; }
bool GfxRecordOnly() { return false; }
void GfxRecord(const KitDrawRecord&) {}
void GfxFlush() {}
}  // namespace kit

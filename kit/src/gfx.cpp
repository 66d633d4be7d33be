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

// Drawing: placeholder until the renderer lands; presents a cleared window.
#include <epoxy/gl.h>

#include "kit/window.h"
#include "kit_internal.h"

namespace kit {
// Start-up always succeeds with 0 and makes no GL objects, so shutdown has nothing to release.
int GfxStartup() { return 0; }
void GfxShutdown() {}
// Fails with -1 for any handle: no image can exist here, because every image-creating call fails
// as well.
int GfxReleaseImage(int) { return -1; }
}  // namespace kit

int KitPresent() {
    kit::Core& c = kit::core();
    // Returns -1 and draws nothing until core() is started and has a window; both are needed.
    if (!c.started || !c.window) return -1;
    // Each present clears the whole colour buffer to opaque black, so every frame shown is plain
    // black.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Makes the window visible only if it is still hidden, then swaps the cleared back buffer onto
    // the screen.
    kit::ShowWindowIfHidden();
    SDL_GL_SwapWindow(c.window);
    return 0;
}

namespace kit {
// Image creation, update and part drawing fail with -1 whatever the arguments.
int GfxCreateImage(int, int, const std::uint8_t*) { return -1; }
int GfxUpdateImage(int, int, int, int, int, const std::uint8_t*) { return -1; }
int GfxDrawImagePart(int, float, float, float, float, const float*, const float*, unsigned) { return -1; }
// Recording and record-only both read as off.
bool GfxRecording() { return false; }
bool GfxRecordOnly() { return false; }
// The record is dropped.
void GfxRecord(const KitDrawRecord&) {}
// No batch is ever kept, so there is nothing to send.
void GfxFlush() {}
}  // namespace kit

// Placeholders of the renderer.
#include "kit/gfx.h"
// Each of these public calls fails with -1 for any arguments and writes nothing through its
// pointer parameters.
int KitLoadImage(const char*, int) { return -1; }
int KitLoadImageOpt(const char*) { return -1; }
int KitLoadImageGrid(const char*, int, int, int, int, int, int*, int) { return -1; }
int KitCreateRenderImage(int, int, int) { return -1; }
int KitSubImage(int, int, int, int, int) { return -1; }
int KitGetImageSize(int, int*, int*) { return -1; }
int KitDeleteImageFamily(int) { return -1; }
int KitFillImage(int, int, int, int, int) { return -1; }
int KitSetDrawTarget(int) { return -1; }
int KitGetDrawTarget() { return -1; }
int KitClearTarget(const KitRect*) { return -1; }
int KitSetClearColor(int, int, int) { return -1; }
int KitSetBlendMode(int, int) { return -1; }
int KitSetSamplingMode(int) { return -1; }
int KitSetTint(int, int, int) { return -1; }
// Returns 0 for any colour rather than -1, so a caller cannot tell this result from a packed
// colour.
unsigned KitPackColor(int, int, int) { return 0; }
int KitUnpackColor(unsigned, int*, int*, int*) { return -1; }
int KitSaveTargetPng(int, int, int, int, const char*, int) { return -1; }
int KitDrawToWindow(int, int, int, int, int, int) { return -1; }
int KitDrawImage(int, int, int, int) { return -1; }
int KitDrawImageMirrored(int, int, int, int) { return -1; }
int KitDrawImageStretched(int, int, int, int, int, int) { return -1; }
int KitDrawImageStretchedF(float, float, float, float, int, int) { return -1; }
int KitDrawImageRotated(int, int, double, double, int, int, int) { return -1; }
int KitDrawImageRotatedF(float, float, double, double, int, int, int) { return -1; }
int KitDrawImagePivotF(float, float, float, float, double, double, int, int, int) { return -1; }
int KitDrawImagePivotScaledF(float, float, float, float, double, double, double, int, int, int) { return -1; }
int KitDrawImagePivotScaled(int, int, int, int, double, double, double, int, int, int) { return -1; }
int KitDrawImageQuadF(float, float, float, float, float, float, float, float, int, int) { return -1; }
int KitDrawRect(int, int, int, int, unsigned, int) { return -1; }
int KitFilterImage(int, int) { return -1; }
int KitBlendImages(int, int, int, int, int, int, int, int) { return -1; }
int KitBlendImagesTo(int, int, int, int, int, int, int, int, int) { return -1; }
int KitBlendImageRectTo(int, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int) { return -1; }
int KitDrawImageTransition(int, int, int, int, int, int, int) { return -1; }

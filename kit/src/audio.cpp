// Sound: placeholder until the mixer lands.
#include "kit_internal.h"

namespace kit {
int AudioStartup() { return 0; }
void AudioShutdown() {}
int AudioReleaseSound(int) { return -1; }
}  // namespace kit

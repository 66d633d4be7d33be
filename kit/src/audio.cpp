// Sound: placeholder until the mixer lands.
#include "kit_internal.h"

namespace kit {
int AudioStartup() { return 0; }
void AudioShutdown() {}
int AudioReleaseSound(int) { return -1; }
}  // namespace kit

// Placeholders of the mixer.
#include "kit/audio.h"
int KitSetSoundKeepMode(int) { return -1; }
int KitLoadSound(const char*, int, int) { return -1; }
int KitPlaySound(int, int, int) { return -1; }
int KitStopSound(int) { return -1; }
int KitIsSoundPlaying(int) { return -1; }
int KitSetSoundVolume(int, int) { return -1; }
int KitSetSoundPosition(int, int) { return -1; }
int KitGetSoundPosition(int) { return -1; }
int KitSetSoundLoopPoint(int, int) { return -1; }
int KitSetSoundLoopStart(int, int) { return -1; }
int KitGetSoundTotalSamples(int) { return -1; }

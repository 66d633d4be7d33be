// Stand-ins of the shell's music and sound effects (see shell_scene_standins.h): silent, and the title
// music never reports playing.
#include "app/shell_scene_standins.h"

void UpdateBgmLoop() {}
void LoadAllSounds() {}
void SetBgmLoopPoints() {}
void InitSound() {}
void UpdateSound() {}
void PlaySe(int) {}
void RequestBgm(int, int, int) {}
int IsBgmPlaying(int) { return 0; }
float VolumePercentToLevel(int percent) { return percent > 100 ? 255.0f : percent * 255.0f / 100.0f; }
void SetBgmVolumePercent(int) {}
void SetSeVolumePercent(int) {}

// Stand-ins of the shell's music and sound effects, doing the least the boot sequence, the main loop and
// the scenes need until the music and sound effects are built. The shell's later scenes (settings screen,
// opening and title, name input, talk window) are declared in their own headers, included here for the
// dispatcher and start-up.
#pragma once

#include <cstdint>

#include "app/name_input.h"
#include "app/settings_screen.h"
#include "app/talk_window.h"
#include "app/title_scene.h"

// Music and sound effects.
void UpdateBgmLoop();
void LoadAllSounds();
void SetBgmLoopPoints();
void InitSound();
void UpdateSound();
void PlaySe(int id);
// Asks for BGM `id` (0 = silence), looping or once, from the top or where it stopped.
void RequestBgm(int id, int loop, int from_top);
// 0 for an id above 106; 2 while the id is requested and not yet current; 1 while it plays; else 0.
int IsBgmPlaying(int id);
float VolumePercentToLevel(int percent);
void SetBgmVolumePercent(int percent);
void SetSeVolumePercent(int percent);

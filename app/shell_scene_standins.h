// Stand-ins of the shell's later scenes and services (the settings screen, the opening movie and title,
// the name input, the talk window's text-field look), doing the least the boot sequence and the main
// loop need. Replaced as those scenes are built.
#pragma once

#include <cstdint>

// Settings screen.
void OpenSettings(std::uint8_t return_scene);
void SettingsScene();

// Opening movie and title.
extern int opening_movie;          // the movie opened as an image (0 none)
extern int opening_state;          // 0-3
extern int opening_cover_alpha;    // white cover over the movie
void RunOpeningScene();
int RunTitleScene();               // 6 while the title runs, 8 on the frame a game starts
void ResetTitleScreen();
void QueueTitleGraphics();

// Name input.
void RunNameInputScene();

// The look of the kit's text fields.
void SetupTextInputLook();

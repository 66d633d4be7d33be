// The shell's later scenes for the dispatcher and start-up: the settings screen, the opening movie and
// title, the name input and the talk window's text-field look, each declared in its own header.
#pragma once

#include "app/name_input.h"
#include "app/settings_screen.h"
#include "app/talk_window.h"
#include "app/title_scene.h"

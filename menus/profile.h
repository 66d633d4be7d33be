// The profile (scene 19): the player's record card with the stand picture and the companion beside it.
// Opened by the pause menu.
#pragma once

#include <cstdint>
#include <string>

#include "menus/menu_frame.h"

struct ProfileState {
    MenuFrame frame;  // state, fade and the return scene
    std::int32_t book_total;
    std::uint16_t profile_companion;
    int back, base, companion;  // images; the player's stand picture is the talk window's slot
};
extern ProfileState profile;

// State 0 and the return scene; the caller then switches scene_id to 19.
void OpenProfile(std::uint8_t return_scene);
void RunProfileScene();

// ---- Rules the card draws by ----
// The play time as full-width hours (at least 2 digits, at most 9999, and then 59 minutes), the
// separator ("：" in the second half of each second, a full-width blank otherwise) and minutes.
std::string FormatPlayTime(std::uint64_t frames);
// The companion's stand picture number for the companion option (0 doll: species + 400).
int CompanionStandNumber(int option, int species);
void DrawProfile();

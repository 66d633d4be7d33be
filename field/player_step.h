// The player's step logic: what the player does next each frame (held direction, run, turn, bump, the
// fast-mode toggle, the pause key, a due encounter), what happens on each newly entered cell (currents,
// ice, the step count and repels) and the random encounters. Run by the field update and the player.
#pragma once

#include <cstdint>

extern std::uint8_t toggle_requested;  // the next action is the fast-mode toggle
extern std::uint8_t run_held;          // the next move is a run
extern std::uint8_t talk_pending;      // a talk with the faced cell's object starts at the end of the frame
extern std::uint8_t prompt_pending;    // a prompt for the faced cell starts at the end of the frame
// Set when the player talked to the object; kept for this visit only (not saved).
extern std::uint8_t object_talked[1024];
// The random draws of the encounters and the map effect's seeding (the kit's generator; tests pin
// the draws here).
extern int (*field_random)(int n);

void RollEncounterSteps();
bool PickEncounter(float x, float y, std::uint16_t* species, std::uint8_t* style, std::uint8_t* level,
                   int player_level);
bool CheckStepEvents();
void UpdatePlayerStep();
// Where the pause key opens the pause menu.
void OpenPauseMenu();

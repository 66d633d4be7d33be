// The start values of the game's global tables and records, set in one fixed order before start-up:
// blank and empty dolls in every doll table, both battle sides and commands, cleared coordinate tables,
// the save header's filler, and the two data reads (the gender-choice line and the ending table).
#pragma once

// Called once by main before anything else of the game runs.
void InitGlobals();

// The battle's two overlays: the encounter transition at the start (wipe band, flash and, against a
// handler, the streaks, the handler's picture and party icons) and the result screen at the end (the
// party's gains, or the network result, the item found and the nickname question). Both only draw what
// the start-message phase and the result phases set; the battle screen calls them.
#pragma once

#include <cstdint>

// Intro state, written by the start-message phase.
extern std::int32_t intro_wipe_x;  // x of the wipe band's leading edge
extern std::int32_t intro_frame;   // frames of the streaks
extern std::int32_t intro_flash;   // 0..510: the white flash rises to 255 and back (510 - value above 255)
extern std::int32_t intro_handler;  // a handler battle: streaks, handler picture and party icons
extern std::int32_t battle_intro_active;

// (The field has a battle intro of its own, DrawBattleIntro: this is the battle screen's.)
void DrawBattleIntroOverlay();
// Draws the result while result_shown is set, and the black result fade whenever it is above 0. In the
// wild, handler and event battles it also brings each party slot's level up to its EXP.
void DrawBattleResult();

// The x of one streak: `v` its offset in the streak pattern; reversed streaks run right to left.
float IntroStreakX(std::int32_t frame, int v, bool reversed);
// The network result's cells for the own and the opponent's side by battle_outcome.
void NetResultCells(std::uint8_t outcome, int* own, int* opponent);

// What the menus give the rest of the game: the scene drivers that DispatchScene calls, the start-up
// loaders of the menus' text files, the companion doll of the title's start of play, and the menus' work
// records with the start values the game's InitGlobals gives them.
#pragma once

#include <cstdint>
#include <string>

#include "app/settings.h"
#include "data/doll_records.h"

// Scene drivers (scenes 11-16, 19 and 23). Each returns, when it ends, to the scene its opener named:
// the doll menu to the field, the battle, the item bag or the reincarnation scene; the
// doll status screen to the doll menu, the doll box or the network battle; reinforce to the doll menu;
// the doll book, reincarnation, costume, profile and the ending to the field, which opens them (its pause
// menu and its event instructions).
void DollBookScene();
void DollMenuScene();
void DollStatusScene();
void ReinforceScene();
void ReincarnationScene();
void CostumeScene();
void RunProfileScene();
void EndingScene();

// The doll book's caption per species, loaded on first use.
struct DollCaptions {
    std::string caption[512];
};
const DollCaptions& GetDollCaptions();

// The three "place met" lines of the doll status screen, read at start-up.
extern char place_met_texts[3][160];
void LoadDollSealMapMessages();

// The ending music's 14 scene positions in samples (endingState.csv); 0 where the file gives none.
constexpr int kEndingSceneCount = 14;
extern std::int32_t ending_times[kEndingSceneCount];
const std::int32_t* LoadEndingState();

// The starter doll record the title's start of play builds and event battles read.
extern DollCore companion_doll;
void MakeCompanionDoll();

// Menu state the shell resets: the doll book's cursor and scroll position (start of play) live in
// doll_book (menus/doll_book.h).

// Menu work records with start values.
extern DollCore doll_menu_core;
extern StoredDoll doll_menu_stored;
extern PartyDoll doll_menu_party;
struct MenuVec {
    float x, y;
};
extern MenuVec reinforce_points[64];
extern DollCore doll_status_core;
extern PartyDoll doll_status_party;
// The menus' start values (run by the game's InitGlobals); reads endingState.csv.
void InitMenuGlobals();

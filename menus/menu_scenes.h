// Stand-ins of what the menus give the rest of the game (scene drivers, start-up loaders, the companion
// doll and the menu state the shell resets), each doing the least its callers rely on until the menus
// are built.
#pragma once

#include <cstdint>
#include <string>

#include "app/settings.h"
#include "data/doll_records.h"

// Scene drivers (scenes 11-19 and 23); each returns to the field when it ends.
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

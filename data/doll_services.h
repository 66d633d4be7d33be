// Doll services: making new dolls (wild, handler, event and gift dolls), stamping their origin, the
// species icons, and the cache of pose sheets loaded on demand and freed one frame after release.
// Used by the battle set-up, the after-battle code, the menus and the events.
#pragma once

#include <cstdint>

#include "data/doll_records.h"

struct BattleSide;

constexpr std::uint16_t kEventBattleSpecies = 2;
constexpr std::uint16_t kEventBattlePlace = 512;
constexpr std::uint16_t kBorrowingSpecies = 62;  // draws with the sheets of species 300 too

extern int DollIcons[512];
extern int DollSprites[512][4][16];
extern std::uint8_t sprite_in_use[512][4];
extern std::uint8_t sprite_release_pending[512][4];

void CreateDoll(std::uint16_t species, DollCore* core, std::uint8_t style, int level);
void SetDollOrigin(int bonus_stat, DollCore* core, std::uint16_t place);
void MakeEventBattleDoll(DollCore* core);
int GetDollIcon(int species);
// The handle of one cell of a species' sheet (costume 0-3, cell 0-15); 0 out of range or not loaded.
int GetDollSpriteCell(int species, int costume, int cell);

void LoadDollSprites(int species);
void ReleaseDollSprites(int species);
void SweepDollSprites();

// What the sheet cache uses to load and free sheets. The defaults load through the kit directly; the
// shell installs its asset load queue, and tests install fakes.
struct DollSpriteHooks {
    // Queues a 16-cell grid into `handles` unless handles[0] is already set; true when the queue is full.
    bool (*queue_grid)(int* handles, const char* path, int count, int across, int down, int w, int h);
    int (*is_load_pending)(int handle);
    int (*delete_family)(int handle);
};
void SetDollSpriteHooks(const DollSpriteHooks& hooks);
DollSpriteHooks DefaultDollSpriteHooks();

// Constructor of a battle side: six empty party slots; sprite slide and scale 0.
void InitBattleSide(BattleSide* side);

// Setting a battle up: both sides filled for the five kinds of battle (wild doll, doll handler, event
// doll, network, replay), the start species and accessories, the graphics queued and the random pool
// seeded. Called by the field's events and by the network scene before they switch to scene 20.
#pragma once

#include <cstdint>

struct BattleSide;

enum BattleKind : std::uint8_t {
    kBattleWild = 0,
    kBattleHandler = 1,
    kBattleEventDoll = 2,
    kBattleNetwork = 3,
    kBattleReplay = 4,
};

extern std::uint8_t battle_kind;
extern std::uint8_t return_scene;  // 8 the field, 21 the network scene
extern std::uint8_t location_bg;   // the backdrop's battle location
extern std::uint16_t wild_species;
extern std::uint8_t wild_style;
extern std::uint8_t wild_level;  // 1-100
// Species of every party slot of both sides at the start, for the sprite loads.
extern std::uint16_t start_species[2][6];

// The opponent id is accepted and not used.
void StartBattle(std::uint8_t kind, std::uint16_t opponent_id, std::uint8_t return_to, std::int32_t master_seed);
// Level 0 becomes 1 and a level above 100 becomes 100.
void SetWildBattleDoll(std::uint8_t level, std::uint8_t style, std::uint16_t species);

// A side read from a replay file, made safe to use: names terminated, its place fixed to `side_index`,
// and every party doll's level taken from its EXP with HP, SP and ailments within their ranges.
void CheckReplaySide(BattleSide* side, int side_index);

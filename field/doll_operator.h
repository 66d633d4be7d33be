// Doll handler files: the one handler record in memory (name, title, picture, music, talks and six
// dolls), its defaults and its loading by id. Loaded by a handler who spots the player and by the
// handler battle; the battle reads the record to build the opposing side.
#pragma once

#include <cstdint>

#include "data/doll_records.h"

constexpr int kDollOperatorFileBytes = 1066;
constexpr int kDollOperatorIds = 1024;

#pragma pack(push, 1)
struct DollOperator {
    char name[32];
    std::uint16_t picture;
    std::uint8_t sight_bgm;
    std::uint8_t battle_bgm;
    std::uint8_t victory_bgm;
    std::uint16_t talk_before;
    std::uint16_t talk_defeated;
    std::uint16_t talk_won;
    std::uint8_t reserved_a;
    StoredDoll dolls[6];
    char title[32];
    std::uint8_t reserved_b;
    std::uint8_t reserved_c[95];
};
#pragma pack(pop)
static_assert(sizeof(DollOperator) == kDollOperatorFileBytes);
static_assert(offsetof(DollOperator, talk_before) == 37);
static_assert(offsetof(DollOperator, dolls) == 44);
static_assert(offsetof(DollOperator, title) == 938);
static_assert(offsetof(DollOperator, reserved_c) == 971);

extern DollOperator doll_operator;
extern std::uint16_t loaded_operator;
void ClearDollOperator();
DollOperator* InitDollOperator();
// Reads handler `id`'s file (ids above 1023 read handler 0's) unless that handler is already loaded;
// a missing or mis-sized file logs its path and leaves the defaults.
void LoadDollOperator(std::uint16_t id);
// The talk after a battle: talk_defeated once the loaded handler is beaten, else talk_won.
std::uint16_t DollOperatorAfterTalk();
// The game path of handler `id`'s file.
void DollOperatorPath(char* out, int size, int id);

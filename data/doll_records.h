// Owned-doll records: the plain DollCore, the encoded StoredDoll in which every doll rests (boxes, party,
// saves, handler files, replays, network messages) and the PartyDoll; the encoding and the rules
// computed from a core (level, stats, experience, reinforcement points, drops, learned skills).
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/data_tables.h"

#pragma pack(push, 1)
struct DollCore {
    std::uint32_t owner_id;
    std::uint32_t owner_sub_id;
    char owner_name[32];
    std::uint16_t met_place;
    std::uint8_t met_year;  // year - 1900
    std::uint8_t met_month;
    std::uint8_t met_day;
    std::uint8_t met_hour;
    std::uint8_t met_minute;
    char nickname[32];
    std::uint16_t species;      // 0 = empty record
    std::uint8_t style;         // 0-3
    std::uint8_t ability_slot;  // 0-3
    std::uint8_t bonus_stat;    // 0 none, 1-5
    std::uint8_t ivs[3];        // six 4-bit values, stat s in bits 4s..4s+3
    std::uint8_t byte87;        // kept when the record is cleared
    std::uint32_t exp;
    std::uint16_t field92;  // set to 1 when the record is cleared
    std::uint16_t pp;       // 0-999
    std::uint8_t costume;   // 0-3
    std::uint8_t stat_points[6];
    std::uint16_t accessory;
    std::uint16_t skills[4];
    std::uint8_t rest[32];
};

struct StoredDoll {
    std::uint8_t encoded[145];
    std::uint32_t check;
};

struct PartyDoll {
    StoredDoll stored;
    std::uint8_t level;  // 1-100
    std::int16_t hp;
    std::uint8_t sp[4];
    std::uint8_t status1;
    std::uint8_t status2;
    std::uint8_t status_counter;
};
#pragma pack(pop)

static_assert(sizeof(DollCore) == 145);
static_assert(offsetof(DollCore, met_place) == 40);
static_assert(offsetof(DollCore, nickname) == 47);
static_assert(offsetof(DollCore, species) == 79);
static_assert(offsetof(DollCore, ivs) == 84);
static_assert(offsetof(DollCore, byte87) == 87);
static_assert(offsetof(DollCore, exp) == 88);
static_assert(offsetof(DollCore, field92) == 92);
static_assert(offsetof(DollCore, costume) == 96);
static_assert(offsetof(DollCore, stat_points) == 97);
static_assert(offsetof(DollCore, accessory) == 103);
static_assert(offsetof(DollCore, skills) == 105);
static_assert(offsetof(DollCore, rest) == 113);
static_assert(sizeof(StoredDoll) == 149);
static_assert(sizeof(PartyDoll) == 159);
static_assert(offsetof(PartyDoll, level) == 149);
static_assert(offsetof(PartyDoll, hp) == 150);
static_assert(offsetof(PartyDoll, sp) == 152);
static_assert(offsetof(PartyDoll, status1) == 156);

enum StatIndex : int {
    kStatHp = 0,
    kStatFocusAttack = 1,
    kStatFocusDefence = 2,
    kStatSpreadAttack = 3,
    kStatSpreadDefence = 4,
    kStatSpeed = 5
};

// Individual values (0-15) of stat 0-5.
int GetDollIv(const DollCore& core, int stat);
void SetDollIv(DollCore& core, int stat, int value);

// ---- Record handling ----
// Clears a record in place; byte 87 keeps its value, so a record that was never set wants EmptyDollCore.
DollCore* ClearDollCore(DollCore* core);
// The empty record: every byte zero but field92, which is 1.
DollCore EmptyDollCore();
// Encodes the core with its check value -> 0; with no source nothing is written -> -1.
int ScrambleDollCore(StoredDoll* dst, const DollCore* src);
// Decodes a stored doll (or the first 149 bytes of a party doll) -> dst, whatever its bytes give: the
// check value is not tested and nothing is refused, so no doll the player owns is ever lost to a decode.
// Readers that index a table with a field bound it there (GetSpeciesRecord, GetDollForm, GetSkillRecord).
DollCore* UnscrambleDollCore(const StoredDoll* src, DollCore* dst);
// The same decode, and whether the record holds: its check value matches (or it is all zero) and every
// field that indexes a table is in range. Peers and replays refuse a doll on this; owned dolls never are.
bool DecodeStoredDoll(const StoredDoll& src, DollCore* dst);
// True when the check value matches the decoded bytes (an all-zero record holds).
bool StoredDollCheckHolds(const StoredDoll& src);
// True when every field that indexes a table is in range.
bool IsValidDollCore(const DollCore& core);
// The species of a stored doll, read from its bytes (0 = an empty slot).
std::uint16_t StoredDollSpecies(const StoredDoll& stored);

// ---- Levels and stats ----
int LevelFromExp(std::uint32_t exp, const ExpTable& exp_table, std::uint16_t species);
int GetCoreLevel(const DollCore& core);
int ComputeStat(const DollCore& core, int level, int stat, int alt_form);

// ---- Party dolls ----
void PackPartyDoll(PartyDoll* party, const DollCore* core, int refresh);
void UnpackStoredDoll(const StoredDoll* stored, PartyDoll* party, int refresh);
int RefreshPartyDoll(PartyDoll* party);
int UpdatePartyDollLevel(PartyDoll* party);
int GetPartyDollStat(const PartyDoll* party, int stat, int alt_form);
bool PartyDollHasStatus(PartyDoll* party, std::uint8_t ailment);
int AddPartyDollHp(PartyDoll* party, int amount);
int AddPartyDollExp(PartyDoll* party, std::int64_t amount);
int AddPartyDollPp(PartyDoll* party, int amount);
int SetHeldItem(PartyDoll* party, std::uint16_t item);

// ---- Rewards and learning ----
int ComputeExpYield(const DollCore& defeated, int receiver_level);
std::uint16_t RollDropItem(const DollCore& defeated);
bool HasNewSkillAtLevelUp(int old_level, const DollCore& core);

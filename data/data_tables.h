// The fixed-size data tables read everywhere by the rules: skills, species with their four style forms,
// the experience curves and the key table of the doll record encoding and the save scramble. Each is
// a static array filled with defaults and loaded once, on first use, through its accessor.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kit/sjis.h"

struct FieldState;

constexpr int kSkillCount = 1024;
constexpr int kSpeciesCount = 512;
constexpr int kGrowthCurveCount = 5;
constexpr int kExpLevels = 102;  // levels 0 to 101
constexpr int kEFileKeyCount = 16384;
constexpr std::uint16_t kAltFormSpecies = 300;  // species 300 style 1: the alternate form
constexpr std::uint8_t kAltFormStyle = 1;

#pragma pack(push, 1)
// One skill; SkillData.sbs holds 1,024 of them back to back.
struct SkillRecord {
    char name[32];
    std::uint8_t element;  // 1-16
    std::uint8_t power;
    std::uint8_t accuracy;  // percent, 0 = never misses
    std::uint8_t max_sp;
    std::int8_t priority;
    std::uint8_t category;  // 0 focused, 1 spread, 2 status
    std::uint8_t byte38;
    std::uint16_t rule_effect_id;
    std::uint8_t effect_chance;
    std::uint8_t byte42;
    std::uint8_t aim;
    std::uint8_t rest[75];
};

// One style of a species.
struct DollForm {
    std::uint8_t style_kind;
    std::uint8_t element1;
    std::uint8_t element2;
    std::uint8_t base_stats[6];  // HP, focused attack, focused defence, spread attack, spread defence, speed
    std::uint16_t abilities[4];
    std::uint16_t first_skills[4];
    std::uint16_t level_skills[11];  // levels 30, 36, 42, 49, 56, 63, 70, 78, 86, 94, 100
    std::uint8_t sprite_size;
    std::uint8_t byte48;
    std::uint8_t card_bits[16];
    std::uint8_t rest[36];
};

// One species; DollData.dbs holds 512 of them back to back.
struct DollSpecies {
    char name[32];
    std::uint8_t growth_curve;        // row of the experience table, 0-4
    std::uint16_t species_skills[5];  // levels 7, 10, 14, 19, 24
    std::uint16_t drop_items[4];      // pairs (0, 1) and (2, 3): first and second choice
    std::uint16_t book_number;
    std::uint8_t rest[40];
    DollForm forms[4];
};
#pragma pack(pop)

static_assert(sizeof(SkillRecord) == 119);
static_assert(offsetof(SkillRecord, rule_effect_id) == 39);
static_assert(offsetof(SkillRecord, effect_chance) == 41);
static_assert(offsetof(SkillRecord, aim) == 43);
static_assert(sizeof(DollForm) == 101);
static_assert(offsetof(DollForm, abilities) == 9);
static_assert(offsetof(DollForm, first_skills) == 17);
static_assert(offsetof(DollForm, level_skills) == 25);
static_assert(offsetof(DollForm, sprite_size) == 47);
static_assert(offsetof(DollForm, card_bits) == 49);
static_assert(sizeof(DollSpecies) == 497);
static_assert(offsetof(DollSpecies, drop_items) == 43);
static_assert(offsetof(DollSpecies, book_number) == 51);
static_assert(offsetof(DollSpecies, forms) == 93);

// Levels at which the species skills (5) and the style skills (11) are learned.
inline constexpr std::uint8_t kSpeciesSkillLevels[5] = {7, 10, 14, 19, 24};
inline constexpr std::uint8_t kStyleSkillLevels[11] = {30, 36, 42, 49, 56, 63, 70, 78, 86, 94, 100};

// Skills. The first call of any accessor fills the defaults and loads SkillData.sbs.
SkillRecord* GetSkillTable();
void InitSkillTable();
// The record of a skill; ids of 1,024 and above give record 0.
const SkillRecord& GetSkillRecord(std::uint16_t skill);

// Species. The table and GetSpeciesRecord share one guard; ids of 512 and above give species 0.
DollSpecies* GetSpeciesTable();
DollSpecies* GetSpeciesRecord(std::uint16_t species);
void LoadDollSpecies();
// The form of a species and style; a style above 3 reads style 0 (styles come from outside records).
const DollForm& GetDollForm(std::uint16_t species, std::uint8_t style);

// Experience: total experience at which a doll of each growth curve reaches each level 0-101.
using ExpTable = std::int32_t[kGrowthCurveCount][kExpLevels];
const ExpTable& GetExpTable();
void BuildExpTable();
// EXP[curve][level], or 0 when the curve is above 4 or the level above 101.
std::int32_t ExpAt(int curve, int level);
// The experience curve a species grows by, as every reader of the curve uses it: the stored curve when
// it is 0-4; a damaged one above 4 reads as curve 0 (the table's default), with one log line naming the
// species. The stored record keeps the byte as read.
int GrowthCurveOf(std::uint16_t species);

// The key table of the record encoding and the save scramble (all zero without EFile.bin).
constexpr char kEFilePath[] = "dat\\vh_dat1\\common\\EFile.bin";
extern std::uint32_t EFileKeyTable[kEFileKeyCount];
const std::uint32_t* LoadEFile();
// True when the key table came whole from EFile.bin and is not all zero (the table of a game without the
// file). Without it no save can be read or written: the keys would be wrong and a good save would read
// as broken.
bool EFileKeysRead();
// The key table, loaded on first use. Main thread only (the save writer gets it prepared).
const std::uint32_t* GetEFileKeyTable();

// The battle's field state; the first call zeroes it.
FieldState* GetFieldState();

// Copies a name into a 32-byte field, cut to 31 bytes on a character boundary; a name that is itself a
// fixed-size field (read from a file or a peer) is read no further than its size.
template <class Src>
void CopyName31(char (&dst)[32], const Src& src) { KitSjisCopy(dst, sizeof(dst), src); }

// The fixed-size data tables: defaults, the exact-size loads of SkillData.sbs, DollData.dbs and EFile.bin,
// the experience curves and the battle's field state accessor.
#include "data/data_tables.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>

#include "battle/battle_records.h"
#include "data/data_files.h"
#include "data/text_tables.h"
#include "kit/sjis.h"
#include "kit/system.h"

static_assert(std::endian::native == std::endian::little, "the data files and saves are little-endian");

std::uint32_t EFileKeyTable[kEFileKeyCount];

namespace {

SkillRecord skill_table[kSkillCount];
DollSpecies species_table[kSpeciesCount];
ExpTable exp_table;
FieldState field_state;

bool skill_table_loaded = false;
bool species_table_loaded = false;
bool exp_table_built = false;
bool efile_loaded = false;
bool efile_read = false;  // the last load found EFile.bin whole
bool field_state_used = false;
bool curve_logged[kSpeciesCount] = {};  // the species whose damaged growth curve was logged this run

// Skill cards 80-93 may be taught to every form unless the file says otherwise.
void SetCardBits80To93(DollForm& form, bool on) {
    if (on) {
        form.card_bits[10] = 0xFF;
        form.card_bits[11] |= 0x3F;
    } else {
        form.card_bits[10] = 0;
        form.card_bits[11] &= static_cast<std::uint8_t>(~0x3F);
    }
}

constexpr char kSkillFile[] = "dat\\vh_dat3\\doll\\skill\\SkillData.sbs";
constexpr char kSpeciesFile[] = "dat\\vh_dat3\\doll\\DollData.dbs";

void LogCorrected(const char* path, int records) {
    if (records > 0) KitLogFormat("%s: 範囲外の値を持つ %d 件の記録を既定値に戻しました\n", path, records);
}

// Elements, categories and rule effects index the element and rule tables: a value outside them from
// the file takes the default, so no table is read past its end. A name that does not end inside its 32
// bytes is cut to 31, since the battle's messages print it as text.
void CheckSkillTable() {
    int corrected = 0;
    for (SkillRecord& s : skill_table) {
        if (!std::memchr(s.name, 0, sizeof(s.name))) {
            char name[sizeof(s.name) + 1];
            std::memcpy(name, s.name, sizeof(s.name));
            name[sizeof(s.name)] = '\0';
            CopyName31(s.name, name);
            ++corrected;
        }
        if (s.element < 1 || s.element > 16 || s.category > 2 || s.rule_effect_id >= kSkillCount) {
            if (s.element < 1 || s.element > 16) s.element = 1;
            if (s.category > 2) s.category = 0;
            if (s.rule_effect_id >= kSkillCount) s.rule_effect_id = 0;
            ++corrected;
        }
    }
    LogCorrected(kSkillFile, corrected);
}

void CheckSpeciesTable() {
    int corrected = 0;
    for (DollSpecies& sp : species_table) {
        bool bad = false;
        for (DollForm& f : sp.forms) {
            if (f.element1 < 1 || f.element1 > 16) {
                f.element1 = 1;
                bad = true;
            }
            if (f.element2 > 16) {
                f.element2 = 0;
                bad = true;
            }
        }
        corrected += bad ? 1 : 0;
    }
    LogCorrected(kSpeciesFile, corrected);
}

}  // namespace

// ---- Skills ----

void InitSkillTable() {
    skill_table_loaded = true;
    for (SkillRecord& s : skill_table) {
        std::memset(&s, 0, sizeof(s));
        s.element = 1;
        s.power = 50;
        s.accuracy = 100;
        s.max_sp = 15;
        s.effect_chance = 10;
    }
    if (ReadExactDataFile(kSkillFile, skill_table, sizeof(skill_table)) == 0) {
        CheckSkillTable();
        return;
    }
    const SkillNames& names = GetSkillNames();
    for (int k = 0; k < kSkillCount; ++k) CopyName31(skill_table[k].name, GetTableString(k, names.name));
}

SkillRecord* GetSkillTable() {
    if (!skill_table_loaded) InitSkillTable();
    return skill_table;
}

const SkillRecord& GetSkillRecord(std::uint16_t skill) {
    SkillRecord* table = GetSkillTable();
    return table[skill < kSkillCount ? skill : 0];
}

// ---- Species ----

void LoadDollSpecies() {
    species_table_loaded = true;
    std::memset(curve_logged, 0, sizeof(curve_logged));
    for (DollSpecies& sp : species_table) {
        std::memset(&sp, 0, sizeof(sp));
        for (DollForm& f : sp.forms) {
            f.element1 = 1;
            std::memset(f.base_stats, 5, sizeof(f.base_stats));
            f.sprite_size = 4;
            SetCardBits80To93(f, true);
        }
    }
    if (ReadExactDataFile(kSpeciesFile, species_table, sizeof(species_table)) == 0) CheckSpeciesTable();
    const DollNames& names = GetDollNames();
    for (int k = 0; k < kSpeciesCount; ++k) CopyName31(species_table[k].name, GetTableString(k, names.name));
    for (DollForm& f : species_table[56].forms) SetCardBits80To93(f, false);
    for (DollForm& f : species_table[57].forms) SetCardBits80To93(f, false);
    SetCardBits80To93(species_table[94].forms[0], false);
    SetCardBits80To93(species_table[94].forms[2], false);
}

DollSpecies* GetSpeciesTable() {
    if (!species_table_loaded) LoadDollSpecies();
    return species_table;
}

DollSpecies* GetSpeciesRecord(std::uint16_t species) {
    DollSpecies* table = GetSpeciesTable();
    return &table[species < kSpeciesCount ? species : 0];
}

const DollForm& GetDollForm(std::uint16_t species, std::uint8_t style) {
    return GetSpeciesRecord(species)->forms[style < 4 ? style : 0];
}

// ---- Experience ----

void BuildExpTable() {
    exp_table_built = true;
    static const char kRates[] = "PZdnx";  // 80, 90, 100, 110, 120
    for (int c = 0; c < kGrowthCurveCount; ++c) {
        std::int32_t k = (3 * static_cast<std::int32_t>(kRates[c])) / 2 - 50;
        exp_table[c][0] = 0;
        exp_table[c][1] = 0;
        for (std::int32_t level = 2; level < kExpLevels; ++level) {
            exp_table[c][level] = k * level * level * level / 100;
        }
    }
}

const ExpTable& GetExpTable() {
    if (!exp_table_built) BuildExpTable();
    return exp_table;
}

std::int32_t ExpAt(int curve, int level) {
    if (curve < 0 || curve >= kGrowthCurveCount || level < 0 || level >= kExpLevels) return 0;
    return GetExpTable()[curve][level];
}

int GrowthCurveOf(std::uint16_t species) {
    const int id = species < kSpeciesCount ? species : 0;
    const DollSpecies* sp = GetSpeciesRecord(static_cast<std::uint16_t>(id));
    if (sp->growth_curve < kGrowthCurveCount) return sp->growth_curve;
    if (!curve_logged[id]) {
        curve_logged[id] = true;
        KitLogFormat("%s: 種族%d（%s）の成長曲線%dは範囲外のため曲線0で数えます\n", kSpeciesFile, id, sp->name,
                     sp->growth_curve);
    }
    return 0;
}

// ---- Key table ----

const std::uint32_t* LoadEFile() {
    efile_loaded = true;
    efile_read = ReadExactDataFile(kEFilePath, EFileKeyTable, sizeof(EFileKeyTable)) == 0;
    // An all-zero table is the one the game has without the file: a file of zeros is damaged data, and
    // keys taken from it would write saves that no sound key table reads back.
    if (efile_read && std::all_of(std::begin(EFileKeyTable), std::end(EFileKeyTable),
                                  [](std::uint32_t key) { return key == 0; })) {
        KitLogFormat("%sの鍵がすべて0です（ゲームデータの不備です）\n", kEFilePath);
        efile_read = false;
    }
    return EFileKeyTable;
}

bool EFileKeysRead() {
    GetEFileKeyTable();
    return efile_read;
}

const std::uint32_t* GetEFileKeyTable() {
    if (!efile_loaded) LoadEFile();
    return EFileKeyTable;
}

// ---- Field state ----

FieldState* GetFieldState() {
    if (!field_state_used) {
        field_state_used = true;
        std::memset(&field_state, 0, sizeof(field_state));
    }
    return &field_state;
}

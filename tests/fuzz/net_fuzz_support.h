// Shared by the network play fuzz targets: small stand-ins of the game's tables, settings and kit calls
// that the message checks reach, so that the targets build only the checks (ASCII files) and the doll
// record code. Each target includes this once.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/settings.h"
#include "data/data_tables.h"
#include "data/doll_records.h"
#include "data/player_state.h"
#include "data/text_tables.h"
#include "kit/file.h"
#include "kit/net.h"
#include "kit/system.h"
#include "menus/doll_routines.h"
#include "net/net_message.h"
#include "net/net_team.h"
#include "net/net_validate.h"

inline void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// ---- Tables: species 1-20 exist (in the doll book, ability 1 at every slot); the rest read as 0 ----
namespace fuzz_tables {
inline DollSpecies* Species() {
    static std::vector<DollSpecies> table = [] {
        std::vector<DollSpecies> t(kSpeciesCount);
        std::memset(t.data(), 0, t.size() * sizeof(DollSpecies));
        for (int id = 1; id <= 20; ++id) {
            std::snprintf(t[id].name, sizeof(t[id].name), "Species%d", id);
            t[id].growth_curve = static_cast<std::uint8_t>(id % 5);
            t[id].book_number = static_cast<std::uint16_t>(id);
            t[id].species_skills[0] = static_cast<std::uint16_t>(id);
            for (DollForm& f : t[id].forms) {
                // The record is packed: its u16 fields are written by value, never through a reference.
                for (std::size_t a = 0; a < sizeof(f.abilities) / sizeof(f.abilities[0]); ++a) f.abilities[a] = 1;
                f.first_skills[0] = static_cast<std::uint16_t>(100 + id);
                f.level_skills[0] = static_cast<std::uint16_t>(200 + id);
            }
        }
        return t;
    }();
    return table.data();
}
inline ExpTable& Exp() {
    static ExpTable table = {};
    static bool built = false;
    if (!built) {
        for (int c = 0; c < kGrowthCurveCount; ++c)
            for (int l = 0; l < kExpLevels; ++l) table[c][l] = l * l * l * (c + 1);
        built = true;
    }
    return table;
}
}  // namespace fuzz_tables

DollSpecies* GetSpeciesRecord(std::uint16_t species) {
    return fuzz_tables::Species() + (species < kSpeciesCount ? species : 0);
}
const DollForm& GetDollForm(std::uint16_t species, std::uint8_t style) {
    return GetSpeciesRecord(species)->forms[style < 4 ? style : 0];
}
const ExpTable& GetExpTable() { return fuzz_tables::Exp(); }
int GrowthCurveOf(std::uint16_t species) {
    const int curve = GetSpeciesRecord(species)->growth_curve;
    return curve < kGrowthCurveCount ? curve : 0;
}
std::int32_t ExpAt(int curve, int level) {
    return curve >= 0 && curve < kGrowthCurveCount && level >= 0 && level < kExpLevels ? fuzz_tables::Exp()[curve][level] : 0;
}
const SkillRecord& GetSkillRecord(std::uint16_t) {
    static SkillRecord record{};
    return record;
}
const std::uint32_t* GetEFileKeyTable() {
    static std::vector<std::uint32_t> keys = [] {
        std::vector<std::uint32_t> k(kEFileKeyCount);
        std::uint32_t x = 0x9E3779B9u;
        for (std::uint32_t& v : k) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            v = x;
        }
        return k;
    }();
    return keys.data();
}
const ItemTable& GetItemTable() {
    static ItemTable* table = [] {
        auto* t = new ItemTable{};
        for (int c = 0; c < 94; ++c) t->item_value[kFirstSkillCard + c] = static_cast<std::int16_t>(300 + c);
        return t;
    }();
    return *table;
}
// Cards of even index fit every form.
bool CanLearnSkillCard(int card, DollSpecies*, int) { return card >= 0 && card % 2 == 0; }

SettingsRecord settings_block;
PlayerState player_state;

// ---- Kit calls the checks reach ----
int KitLogFormat(const char*, ...) { return 0; }
int KitRandom(int) { return 0; }
int KitNextMessageLength(int) { return -1; }
int NetWorkRecv(int, void*, int) { return -1; }
int KitNextLostConnection() { return -1; }
int KitCloseConnection(int) { return 0; }

// A doll that passes every check of rule 0 (species s, level 5).
inline StoredDoll FuzzValidDoll(int species) {
    DollCore core = EmptyDollCore();
    core.species = static_cast<std::uint16_t>(species);
    core.exp = 125;
    std::snprintf(core.nickname, sizeof(core.nickname), "N%d", species);
    StoredDoll doll;
    ScrambleDollCore(&doll, &core);
    return doll;
}

// A message that passes: three dolls of species base..base + 2.
inline NetMessage FuzzValidMessage(int base, int phase, int rule) {
    NetMessage m{};
    ClearNetMessage(&m);
    std::memcpy(m.game_title, kNetGameTitle, sizeof(kNetGameTitle));
    std::snprintf(m.player_name, sizeof(m.player_name), "P");
    for (int k = 0; k < 3; ++k) m.dolls[k] = FuzzValidDoll(base + k);
    m.avatar_id = 1000;
    m.version = kNetVersion;
    m.battle_seed = 7;
    m.phase = phase;
    m.rule = rule;
    return m;
}

// What an accepted message promises: its name ends, every doll decodes and is in range, the team check
// of its rule passes.
inline void CheckAccepted(NetMessage* m, int rule) {
    Check(std::memchr(m->player_name, 0, 32) != nullptr);
    Check(m->title_id >= 0 && m->title_id < 45);
    for (const StoredDoll& doll : m->dolls) {
        DollCore core;
        Check(DecodeStoredDoll(doll, &core));
        Check(std::memchr(core.nickname, 0, 32) != nullptr && std::memchr(core.owner_name, 0, 32) != nullptr);
        Check(core.accessory < 1024 && core.pp <= 999);
    }
    Check(CheckNetTeamDolls(m->dolls, rule) == 0);
}

// The text tables read from the data archives' CSV files: items, skill names, doll names, ability names,
// map and location names, and the doll sprite heights. Each is made on first use by its accessor,
// filled with default texts, then overwritten row by row from its file (row k is entry k).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kItemCount = 1024;
constexpr int kAbilityCount = 512;
constexpr int kMapCount = 512;
constexpr int kLocationCount = 44;
constexpr std::uint8_t kNoGenre = 255;

using StringTable = std::vector<std::string>;

// The text of entry `index`; "" for an index outside the table.
const char* GetTableString(int index, const StringTable& table);

struct ItemTable {
    StringTable name;
    std::int32_t price[kItemCount];
    std::uint8_t genre[kItemCount];  // bag genre 0-6, 255 none
    bool flag_a[kItemCount];
    bool flag_b[kItemCount];
    bool flag_c[kItemCount];
    bool flag_d[kItemCount];
    std::uint8_t item_byte[kItemCount];
    std::int16_t item_value[kItemCount];  // for a skill card, the skill it teaches
    StringTable description;
};

struct SkillNames {
    StringTable name;
    StringTable description;
};

struct DollNames {
    StringTable name;
    StringTable alt1;
    StringTable alt2;
};

struct AbilityNames {
    StringTable name;
    StringTable description;
};

struct MapNames {
    StringTable map;
    StringTable location;
    StringTable location_bg;  // background key of the location's battle backdrop
};

// Upper and lower edge of a doll inside its 128-pixel cell, and their middle, per species and costume.
struct DollHeights {
    std::int16_t upper[512][4];
    std::int16_t lower[512][4];
    std::int16_t middle[512][4];
};

const ItemTable& GetItemTable();
const SkillNames& GetSkillNames();
const DollNames& GetDollNames();
const AbilityNames& GetAbilityNames();
const MapNames& GetMapNames();
const DollHeights& GetDollHeights();

// The loaders behind the accessors; each sets its table's guard, so calling one directly reloads it.
void LoadItemTable();
void LoadSkillNames();
void LoadDollNames();
void LoadAbilityNames();
void LoadMapNames();
void LoadDollHeights();

// Replaces every backslash-n pair of a Shift-JIS text with a line break; a double-byte character whose
// second byte is a backslash is left whole.
std::string ReplaceLineBreakCodes(const std::string& sjis);

// True when a location's background key can stand in a file name: not empty, no path separator, drive
// colon or "..".
bool IsSafeFileKey(const std::string& sjis);

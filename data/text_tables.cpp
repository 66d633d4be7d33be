// The text tables: default texts, the CSV loaders of items, skill, doll, ability and map names and the
// doll sprite heights, and the line-break codes of item descriptions.
#include "data/text_tables.h"

#include <cstdio>
#include <cstring>

#include "data/data_files.h"
#include "kit/file.h"
#include "kit/sjis.h"
#include "kit/system.h"

namespace {

// Every text column is scanned into a buffer this large; a longer text is cut on a character boundary.
constexpr int kTextBuffer = 2048;

ItemTable item_table;
SkillNames skill_names;
DollNames doll_names;
AbilityNames ability_names;
MapNames map_names;
DollHeights doll_heights;

bool item_table_loaded = false;
bool skill_names_loaded = false;
bool doll_names_loaded = false;
bool ability_names_loaded = false;
bool map_names_loaded = false;
bool doll_heights_loaded = false;

void FillDefaults(StringTable& table, int count, const char* key) {
    table.assign(static_cast<std::size_t>(count), std::string());
    if (!key) return;
    char buf[64];
    for (int k = 0; k < count; ++k) {
        std::snprintf(buf, sizeof(buf), "%s%03d", key, k);
        table[static_cast<std::size_t>(k)] = buf;
    }
}

// Opens a data file for the text loaders; 0 when it cannot be opened (no log line: the defaults stand).
int OpenTextFile(const char* folder, const char* name) {
    char path[256];
    FormatText256(path, "%s\\%s", folder, name);
    UseGameArchives();
    return KitFileOpen(path, 0);
}

void DropLine(int h) {
    char line[256];
    KitFileReadLine(line, sizeof(line), h);
}

// Reads up to `count` whole lines; a line of at least one character replaces the entry.
void ReadNameLines(int h, StringTable& table, int count) {
    char line[256];
    for (int k = 0; k < count && !KitFileEof(h); ++k) {
        if (KitFileReadLine(line, sizeof(line), h) >= 1) table[static_cast<std::size_t>(k)] = line;
    }
}

// Rows "%[^,],%[^\r\n]\r\n": a row that yields the first field sets the first text, the second field
// (when scanned) the second; a field that does not scan keeps its entry's default.
void ReadTwoTextRows(int h, StringTable& first, StringTable& second, int count) {
    static char a[kTextBuffer], b[kTextBuffer];
    for (int k = 0; k < count && !KitFileEof(h); ++k) {
        int n = KitFileScan(h, "%[^,],%[^\r\n]\r\n", a, b);
        if (n >= 1) first[static_cast<std::size_t>(k)] = a;
        if (n >= 2) second[static_cast<std::size_t>(k)] = b;
    }
}

}  // namespace

const char* GetTableString(int index, const StringTable& table) {
    if (index < 0 || static_cast<std::size_t>(index) >= table.size()) return "";
    return table[static_cast<std::size_t>(index)].c_str();
}

std::string ReplaceLineBreakCodes(const std::string& sjis) {
    std::string out;
    out.reserve(sjis.size());
    const char* s = sjis.c_str();
    std::size_t len = sjis.size();
    for (std::size_t i = 0; i < len;) {
        std::size_t n = KitSjisCharBytes(s, i, len);
        if (n == 1 && s[i] == '\\' && i + 1 < len && s[i + 1] == 'n') {
            out += '\n';
            i += 2;
            continue;
        }
        out.append(s + i, n);
        i += n;
    }
    return out;
}

bool IsSafeFileKey(const std::string& sjis) {
    if (sjis.empty() || sjis.find("..") != std::string::npos) return false;
    const char* s = sjis.c_str();
    std::size_t len = sjis.size();
    for (std::size_t i = 0; i < len;) {
        std::size_t n = KitSjisCharBytes(s, i, len);
        if (n == 1 && (s[i] == '\\' || s[i] == '/' || s[i] == ':')) return false;
        i += n;
    }
    return true;
}

// ---- Items ----

void LoadItemTable() {
    item_table_loaded = true;
    ItemTable& t = item_table;
    FillDefaults(t.name, kItemCount, nullptr);
    FillDefaults(t.description, kItemCount, nullptr);
    std::memset(t.price, 0, sizeof(t.price));
    std::memset(t.genre, 0, sizeof(t.genre));
    std::memset(t.item_byte, 0, sizeof(t.item_byte));
    std::memset(t.item_value, 0, sizeof(t.item_value));
    int h = OpenTextFile("dat\\vh_dat3\\item", "ItemData.csv");
    if (h <= 0) return;
    DropLine(h);
    static char name[kTextBuffer], description[kTextBuffer];
    for (int k = 0; k < kItemCount; ++k) {
        t.flag_a[k] = t.flag_b[k] = t.flag_c[k] = t.flag_d[k] = false;
        if (KitFileEof(h)) continue;
        int v[10] = {};  // id, -, price, genre, A, B, C, D, item_byte, item_value
        int n = KitFileScan(h, "%d,%[^,],%d,%d,%d,%d,%d,%d,%d,%d,%[^\r\n]\r\n", &v[0], name, &v[2], &v[3],
                            &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], description);
        // The fields scanned before a mismatch are kept, as the row is read field by field.
        if (n >= 2) t.name[static_cast<std::size_t>(k)] = name;
        if (n >= 3) t.price[k] = v[2];
        if (n >= 4) t.genre[k] = static_cast<std::uint8_t>(v[3]);
        if (n >= 5) t.flag_a[k] = v[4] == 1;
        if (n >= 6) t.flag_b[k] = v[5] == 1;
        if (n >= 7) t.flag_c[k] = v[6] == 1;
        if (n >= 8) t.flag_d[k] = v[7] == 1;
        if (n >= 9) t.item_byte[k] = static_cast<std::uint8_t>(v[8]);
        if (n >= 10) t.item_value[k] = static_cast<std::int16_t>(v[9]);
        if (n >= 11) t.description[static_cast<std::size_t>(k)] = ReplaceLineBreakCodes(description);
    }
    KitReleaseHandle(h);
}

const ItemTable& GetItemTable() {
    if (!item_table_loaded) LoadItemTable();
    return item_table;
}

// ---- Skill names ----

void LoadSkillNames() {
    skill_names_loaded = true;
    FillDefaults(skill_names.name, 1024, "Skill");
    FillDefaults(skill_names.description, 1024, "Skill");
    int h = OpenTextFile("dat\\vh_dat3\\doll\\skill", "SkillData.csv");
    if (h <= 0) return;
    ReadTwoTextRows(h, skill_names.name, skill_names.description, 1024);
    KitReleaseHandle(h);
}

const SkillNames& GetSkillNames() {
    if (!skill_names_loaded) LoadSkillNames();
    return skill_names;
}

// ---- Doll names ----

void LoadDollNames() {
    doll_names_loaded = true;
    FillDefaults(doll_names.name, 512, "Doll");
    FillDefaults(doll_names.alt1, 512, "Kiro");
    FillDefaults(doll_names.alt2, 512, "Kiro");
    int h = OpenTextFile("dat\\vh_dat3\\name", "DollName.csv");
    if (h > 0) {
        ReadNameLines(h, doll_names.name, 512);
        KitReleaseHandle(h);
    }
    h = OpenTextFile("dat\\vh_dat3\\name", "DollNameO.csv");
    if (h > 0) {
        ReadTwoTextRows(h, doll_names.alt1, doll_names.alt2, 512);
        KitReleaseHandle(h);
    }
}

const DollNames& GetDollNames() {
    if (!doll_names_loaded) LoadDollNames();
    return doll_names;
}

// ---- Ability names ----

void LoadAbilityNames() {
    ability_names_loaded = true;
    FillDefaults(ability_names.name, kAbilityCount, "Ability");
    FillDefaults(ability_names.description, kAbilityCount, "Ability");
    int h = OpenTextFile("dat\\vh_dat3\\doll\\ability", "AbilityData.csv");
    if (h <= 0) return;
    static char name[kTextBuffer], description[kTextBuffer];
    for (int k = 0; k < kAbilityCount && !KitFileEof(h); ++k) {
        int id = 0;
        int n = KitFileScan(h, "%d,%[^,],%[^\r\n]\r\n", &id, name, description);
        if (n >= 2) ability_names.name[static_cast<std::size_t>(k)] = name;
        if (n >= 3) ability_names.description[static_cast<std::size_t>(k)] = description;
    }
    KitReleaseHandle(h);
}

const AbilityNames& GetAbilityNames() {
    if (!ability_names_loaded) LoadAbilityNames();
    return ability_names;
}

// ---- Map and location names ----

void LoadMapNames() {
    map_names_loaded = true;
    FillDefaults(map_names.map, kMapCount, "MAP");
    FillDefaults(map_names.location, kLocationCount, "location");
    FillDefaults(map_names.location_bg, kLocationCount, "location");
    int h = OpenTextFile("dat\\vh_dat3\\name", "MapName.csv");
    if (h > 0) {
        ReadNameLines(h, map_names.map, kMapCount);
        KitReleaseHandle(h);
    }
    h = OpenTextFile("dat\\vh_dat3\\name", "MapLocationName.csv");
    if (h > 0) {
        StringTable keys = map_names.location_bg;
        ReadTwoTextRows(h, map_names.location, keys, kLocationCount);
        KitReleaseHandle(h);
        // The key becomes part of a file name: a key that could leave its folder keeps the default.
        for (int k = 0; k < kLocationCount; ++k) {
            if (IsSafeFileKey(keys[static_cast<std::size_t>(k)]))
                map_names.location_bg[static_cast<std::size_t>(k)] = keys[static_cast<std::size_t>(k)];
        }
    }
}

const MapNames& GetMapNames() {
    if (!map_names_loaded) LoadMapNames();
    return map_names;
}

// ---- Doll heights ----

void LoadDollHeights() {
    doll_heights_loaded = true;
    std::memset(&doll_heights, 0, sizeof(doll_heights));
    int h = OpenTextFile("dat\\vh_dat3\\doll\\img", "DollHeight.csv");
    if (h <= 0) return;
    DropLine(h);
    static char skip1[kTextBuffer], skip2[kTextBuffer];
    for (int s = 0; s < 512; ++s) {
        for (int c = 0; c < 4; ++c) {
            doll_heights.upper[s][c] = 0;
            doll_heights.lower[s][c] = 128;
        }
        if (KitFileEof(h)) continue;
        int v[8] = {};
        // No line end in this format: the next row's first text column starts with it.
        int n = KitFileScan(h, "%[^,],%[^,],%d,%d,%d,%d,%d,%d,%d,%d", skip1, skip2, &v[0], &v[1], &v[2],
                            &v[3], &v[4], &v[5], &v[6], &v[7]);
        // Only a whole row counts; the line end left after the last row scans as a partial one.
        if (n < 10) continue;
        for (int c = 0; c < 4; ++c) {
            int upper = static_cast<std::int16_t>(v[2 * c]);
            int lower = static_cast<std::int16_t>(v[2 * c + 1]);
            if (upper == 0 && lower == 0) {
                upper = 72;
                lower = 127;
            }
            doll_heights.upper[s][c] = static_cast<std::int16_t>(upper);
            doll_heights.lower[s][c] = static_cast<std::int16_t>(lower);
            doll_heights.middle[s][c] = static_cast<std::int16_t>(upper + (lower - upper) / 2);
        }
    }
    KitReleaseHandle(h);
}

const DollHeights& GetDollHeights() {
    if (!doll_heights_loaded) LoadDollHeights();
    return doll_heights;
}

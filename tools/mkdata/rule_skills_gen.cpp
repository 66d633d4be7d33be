// Storing the rule families' sample skills over the generated tables (see rule_skills_gen.h).
#include "tools/mkdata/rule_skills_gen.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/data_tables.h"

namespace mkdata {
namespace {

// Overlays sample skills, ability and item names, and one learned skill onto tables already in the
// data set. Each function reads a file from the set, edits a copy in memory and writes the whole
// file back, so later generators see the edits. A missing file or one of an unexpected size or row
// count leaves the set unchanged. StoreRuleSkills turns rule numbers into skill ids and hands off
// to StoreSkillsAt, which keeps the binary record and the CSV row of each id in step.
constexpr const char* kSkillTablePath = "dat\\vh_dat3\\doll\\skill\\SkillData.sbs";
constexpr const char* kSkillNamesPath = "dat\\vh_dat3\\doll\\skill\\SkillData.csv";
constexpr const char* kAbilityNamesPath = "dat\\vh_dat3\\doll\\ability\\AbilityData.csv";
constexpr const char* kItemTablePath = "dat\\vh_dat3\\item\\ItemData.csv";
constexpr const char* kSpeciesTablePath = "dat\\vh_dat3\\doll\\DollData.dbs";

// A path absent from the set yields empty bytes, which the callers' size checks then reject.
Bytes FileOf(const DataSet& set, const char* path) {
    const auto found = set.Files().find(path);
    return found != set.Files().end() ? found->second : Bytes();
}

// The CR LF rows of a text file of the set.
std::vector<std::string> RowsOf(const DataSet& set, const char* path) {
    const Bytes bytes = FileOf(set, path);
    const std::string text(bytes.begin(), bytes.end());
    std::vector<std::string> rows;
    std::size_t start = 0;
    // Only text ended by CR LF becomes a row; a file without any CR LF gives no rows.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        rows.push_back(text.substr(start, end - start));
    return rows;
}

void StoreRows(DataSet& set, const char* path, const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) text += row + "\r\n";
    set.AddText(path, text);
}

}  // namespace

void StoreRuleSkills(DataSet& set, const RuleSkill* rows, int count) {
    std::vector<std::uint16_t> ids;
    // For example, rule 5 becomes skill id 795 (790 + 5).
    for (int k = 0; k < count; ++k) ids.push_back(static_cast<std::uint16_t>(kRuleSkillBase + rows[k].rule));
    StoreSkillsAt(set, rows, ids.data(), count);
}

void StoreSkillsAt(DataSet& set, const RuleSkill* rows, const std::uint16_t* ids, int count) {
    Bytes table = FileOf(set, kSkillTablePath);
    std::vector<std::string> names = RowsOf(set, kSkillNamesPath);
    // The table must hold exactly kSkillCount records and the CSV exactly kSkillCount rows, so a
    // row index is a skill id.
    if (table.size() != sizeof(SkillRecord) * kSkillCount || names.size() != kSkillCount) return;
    auto* records = reinterpret_cast<SkillRecord*>(table.data());
    for (int k = 0; k < count; ++k) {
        const RuleSkill& s = rows[k];
        const int id = ids[k];
        // Ids past the table are skipped, and the remaining rows are still written.
        if (id >= kSkillCount) continue;
        SkillRecord& r = records[id];
        // Zeroing first clears any bytes of an older, longer name; snprintf cuts a long name to
        // fit and ends it with a null.
        std::memset(r.name, 0, sizeof(r.name));
        std::snprintf(r.name, sizeof(r.name), "%s", s.name);
        r.element = s.element;
        r.power = s.power;
        r.accuracy = s.accuracy;
        r.max_sp = s.sp;
        r.priority = 0;
        r.category = s.category;
        r.rule_effect_id = s.rule;
        r.effect_chance = s.chance;
        r.aim = s.aim;
        // The CSV row is "name,description", so a description holding a comma would add a column.
        names[static_cast<std::size_t>(id)] = std::string(s.name) + "," + s.description;
    }
    set.Add(kSkillTablePath, table);
    StoreRows(set, kSkillNamesPath, names);
}

void NameAbility(DataSet& set, int id, const char* name, const char* description) {
    std::vector<std::string> rows = RowsOf(set, kAbilityNamesPath);
    if (id < 0 || static_cast<std::size_t>(id) >= rows.size()) return;
    const std::string unnamed = std::to_string(id) + ",（なし）,";
    // Only a row that still starts with the placeholder, such as "12,（なし）,", is replaced, so the
    // first generator to name an id keeps it.
    if (rows[static_cast<std::size_t>(id)].compare(0, unnamed.size(), unnamed) != 0) return;
    rows[static_cast<std::size_t>(id)] = std::to_string(id) + "," + name + "," + description;
    StoreRows(set, kAbilityNamesPath, rows);
}

void NameItem(DataSet& set, int id, const char* name, int price, int genre, const char* description) {
    std::vector<std::string> rows = RowsOf(set, kItemTablePath);
    // Row 0 is the header; item k stands in row k + 1.
    const std::size_t row = static_cast<std::size_t>(id) + 1;
    if (id < 0 || row >= rows.size()) return;
    const std::string unnamed = std::to_string(id) + ",？？？,";
    if (rows[row].compare(0, unnamed.size(), unnamed) != 0) return;
    rows[row] = std::to_string(id) + "," + name + "," + std::to_string(price) + "," + std::to_string(genre) +
                ",0,0,1,1,0,0," + description;
    StoreRows(set, kItemTablePath, rows);
}

void TeachAtLevel86(DataSet& set, int species, std::uint16_t skill) {
    Bytes table = FileOf(set, kSpeciesTablePath);
    if (table.size() != sizeof(DollSpecies) * kSpeciesCount || species < 0 || species >= kSpeciesCount)
        return;
    auto* records = reinterpret_cast<DollSpecies*>(table.data());
    // Slot 8 is overwritten in each form of the species, replacing whatever skill was there.
    for (DollForm& form : records[species].forms) form.level_skills[8] = skill;
    set.Add(kSpeciesTablePath, table);
}

}  // namespace mkdata

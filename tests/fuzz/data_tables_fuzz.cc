// libFuzzer target of the data tables: the input's first byte picks a file, the rest is its contents.
// The binary tables (SkillData.sbs, DollData.dbs, EFile.bin) take only files of their exact size, so the
// contents are repeated to that size; the text tables take the contents as they are. Every table is then
// loaded and every entry read the way the rules read it (names, elements, growth curves, levels, stats,
// forms, item genres, heights), which must stay inside the tables.
// Seeds: VORNHAL_FUZZ_SEEDS=<corpus folder> ./data_tables_fuzz <corpus folder> writes the sample data's
// tables (the binary ones cut to their first 4,000 bytes).
#include <cstring>
#include <map>

#include "data/doll_records.h"
#include "data/text_tables.h"
#include "tests/fuzz/fuzz_game.h"
#include "tools/mkdata/dataset.h"

namespace {

using fuzz_game::Check;

struct TableFile {
    const char* path;
    std::size_t exact_size;  // 0: a text table of any size
};
const TableFile kFiles[] = {
    {"dat\\vh_dat3\\doll\\skill\\SkillData.sbs", sizeof(SkillRecord) * kSkillCount},
    {"dat\\vh_dat3\\doll\\DollData.dbs", sizeof(DollSpecies) * kSpeciesCount},
    {kEFilePath, kEFileKeyCount * 4},
    {"dat\\vh_dat3\\item\\ItemData.csv", 0},
    {"dat\\vh_dat3\\doll\\skill\\SkillData.csv", 0},
    {"dat\\vh_dat3\\name\\DollName.csv", 0},
    {"dat\\vh_dat3\\name\\DollNameO.csv", 0},
    {"dat\\vh_dat3\\doll\\ability\\AbilityData.csv", 0},
    {"dat\\vh_dat3\\name\\MapName.csv", 0},
    {"dat\\vh_dat3\\name\\MapLocationName.csv", 0},
    {"dat\\vh_dat3\\doll\\img\\DollHeight.csv", 0},
};
constexpr std::size_t kFileCount = sizeof(kFiles) / sizeof(kFiles[0]);

void LoadEveryTable() {
    ReloadDataTables();
    LoadEFile();
}

// Reads a text as C code does: it must end inside what the table holds.
unsigned Length(const char* text) {
    return static_cast<unsigned>(std::strlen(text));
}

void ReadEveryEntry() {
    unsigned sum = 0;
    for (int k = -1; k <= kSkillCount; ++k) {
        const SkillRecord& s = GetSkillRecord(static_cast<std::uint16_t>(k));
        Check(std::memchr(s.name, 0, sizeof(s.name)) != nullptr);
        Check(s.element >= 1 && s.element <= 16 && s.category <= 2 && s.rule_effect_id < kSkillCount);
        sum += Length(GetTableString(k, GetSkillNames().name)) + Length(GetTableString(k, GetSkillNames().description));
    }
    const ExpTable& exp = GetExpTable();
    for (int s = 0; s <= kSpeciesCount; ++s) {
        const auto id = static_cast<std::uint16_t>(s);
        const DollSpecies* sp = GetSpeciesRecord(id);
        Check(std::memchr(sp->name, 0, sizeof(sp->name)) != nullptr);
        const int curve = GrowthCurveOf(id);
        Check(curve >= 0 && curve < kGrowthCurveCount);
        for (std::uint8_t style = 0; style < 6; ++style) {
            const DollForm& f = GetDollForm(id, style);
            Check(f.element1 >= 1 && f.element1 <= 16 && f.element2 <= 16);
        }
        DollCore core = EmptyDollCore();
        core.species = id;
        for (const std::uint32_t e : {0u, 1000u, 250000u, 4000000000u}) {
            core.exp = e;
            const int level = LevelFromExp(e, exp, id);
            Check(level >= 1 && level <= 100);
            for (int stat = 0; stat < 6; ++stat) sum += static_cast<unsigned>(ComputeStat(core, level, stat, 0));
        }
        sum += Length(GetTableString(s, GetDollNames().name)) + Length(GetTableString(s, GetDollNames().alt1)) +
               Length(GetTableString(s, GetDollNames().alt2));
        if (s < kSpeciesCount)
            for (int c = 0; c < 4; ++c) sum += static_cast<unsigned>(GetDollHeights().middle[s][c]);
    }
    const ItemTable& items = GetItemTable();
    for (int id = -1; id <= kItemCount; ++id) {
        sum += Length(GetTableString(id, items.name)) + Length(GetTableString(id, items.description));
        if (id >= 0 && id < kItemCount) sum += items.genre[id];
    }
    for (int k = -1; k <= kAbilityCount; ++k) sum += Length(GetTableString(k, GetAbilityNames().name));
    for (int k = -1; k <= kMapCount; ++k) sum += Length(GetTableString(k, GetMapNames().map));
    for (int k = -1; k <= kLocationCount; ++k)
        sum += Length(GetTableString(k, GetMapNames().location)) + Length(GetTableString(k, GetMapNames().location_bg));
    volatile unsigned keep = sum;
    (void)keep;
}

void WriteSeeds(const std::string& corpus) {
    mkdir(corpus.c_str(), 0755);
    mkdata::DataSet set;
    mkdata::AddCoreFiles(set);
    mkdata::AddDataTables(set);
    for (std::size_t k = 0; k < kFileCount; ++k) {
        auto it = set.Files().find(kFiles[k].path);
        if (it == set.Files().end()) continue;
        std::vector<std::uint8_t> seed(1, static_cast<std::uint8_t>(k));
        const std::size_t n = kFiles[k].exact_size ? std::min<std::size_t>(it->second.size(), 4000) : it->second.size();
        seed.insert(seed.end(), it->second.begin(), it->second.begin() + static_cast<std::ptrdiff_t>(n));
        fuzz_game::WriteFile(corpus + "/table" + std::to_string(k), seed);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_game::Begin("vornhal-tables-fuzz");
    if (const char* corpus = std::getenv("VORNHAL_FUZZ_SEEDS")) WriteSeeds(corpus);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const TableFile& file = kFiles[data[0] % kFileCount];
    if (file.exact_size) {
        const std::vector<std::uint8_t> bytes = fuzz_game::Tiled(data + 1, size - 1, file.exact_size);
        fuzz_game::WriteGameFile(file.path, bytes.data(), bytes.size());
    } else {
        fuzz_game::WriteGameFile(file.path, data + 1, size - 1);
    }
    LoadEveryTable();
    ReadEveryEntry();
    // The next input finds no file but its own.
    std::string disk = fuzz_game::Folder() + "/";
    for (const char* c = file.path; *c; ++c) disk += *c == '\\' ? '/' : *c;
    std::remove(disk.c_str());
    return 0;
}

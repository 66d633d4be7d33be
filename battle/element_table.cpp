// The element compatibility table and the element multiplier (see element_table.h).
#include "battle/element_table.h"

#include "battle/battle_records.h"
#include "data/data_files.h"
#include "data/data_tables.h"
#include "kit/file.h"
#include "kit/system.h"

const char kElementNames[kElementCount][8] = {"NULL", "無", "炎", "水", "自然", "大地", "鋼鉄", "風", "雷",
                                              "光", "闇", "冥", "毒", "闘", "幻", "音", "夢"};

namespace {

// Filled by LoadElementTable and read through GetElementTable.
ElementTable element_table;
bool element_table_loaded = false;

constexpr int kSubstituteColumn = 16;

void FillRow(int row, double value) {
    for (double& m : element_table.multiplier[row]) m = value;
}

}  // namespace

int ElementIndex(std::uint8_t element) { return element < kElementCount ? element : 0; }

const char* ElementName(std::uint8_t element) { return kElementNames[ElementIndex(element)]; }

const ElementTable& LoadElementTable() {
    // The flag is set before the file is opened, so a failed open is not retried and the all-1.0
    // table stays.
    element_table_loaded = true;
    UseGameArchives();
    const int h = KitFileOpen("dat\\vh_dat3\\doll\\elements\\Compatibility.csv", 0);
    if (h == 0) {
        for (int row = 0; row < kElementCount; ++row) FillRow(row, 1.0);
        return element_table;
    }
    char header[128];
    // The first line is a header and is skipped.
    KitFileReadLine(header, sizeof(header), h);
    for (int row = 0; row < kElementCount; ++row) {
        if (KitFileEof(h)) {
            FillRow(row, 1.0);
            continue;
        }
        char label[128];
        // A value the row does not hold (a short or damaged row) reads as 2, the file's 1.0.
        int v[kElementCount];
        for (int& x : v) x = 2;
        // No line end in the format: the next row's label starts with it, and the label is ignored.
        KitFileScan(h, "%[^,],%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", label, &v[0], &v[1], &v[2],
                    &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11], &v[12], &v[13], &v[14],
                    &v[15], &v[16]);
        // File values are halved: 0 gives 0 (immune), 1 gives 0.5, 2 gives 1.0, 4 gives 2.0.
        for (int col = 0; col < kElementCount; ++col) element_table.multiplier[row][col] = v[col] * 0.5;
    }
    KitReleaseHandle(h);
    return element_table;
}

const ElementTable& GetElementTable() {
    if (!element_table_loaded) LoadElementTable();
    return element_table;
}

double ElementMultiplier(int side, std::uint16_t skill_id) {
    const ElementTable& table = GetElementTable();
    // Any non-zero side counts as side 1.
    BattleDoll& user = battle_sides[side ? 1 : 0].doll;
    const BattleDoll& target = battle_sides[side ? 0 : 1].doll;
    const int element = ElementIndex(skill_id != 0 ? GetSkillRecord(skill_id).element : GetEffectiveSkill(&user).element);
    // Immunity breaks for user ability 158, or for a target holding item 291 unless its ability is
    // 245.
    const bool break_immunity =
        user.ability == 158 || (target.ability != 245 && GetHeldItem(target) == 291);
    double product = 1.0;
    // Both target elements multiply, e.g. 2.0 x 0.5 = 1.0; an empty second element reads column 0
    // of the file.
    for (std::uint8_t slot_element : {target.element1, target.element2}) {
        double m = table.multiplier[element][ElementIndex(slot_element)];
        // With break_immunity, a 0 entry is swapped for column 16 of the same row.
        if (m == 0 && break_immunity) m = table.multiplier[element][kSubstituteColumn];
        product *= m;
    }
    // Terrain 1 turns any non-zero product into 1.0; an immunity stays 0.
    if (GetFieldState()->terrain == 1 && product != 0) product = 1.0;
    return product;
}

// The element compatibility table (Compatibility.csv), the element names and the element multiplier
// of a skill against the other side's doll. Used by the skill-use phase, damage, send-out traps and
// the abilities.
#pragma once

#include <cstdint>

constexpr int kElementCount = 17;  // 0 none, 1-16; 16 also serves as the substitute column

struct ElementTable {
    double multiplier[kElementCount][kElementCount];  // [attacking element][defending element]
};

// Element names, 8-byte Shift-JIS entries: 0 "NULL", 1 "無" ... 16 "夢".
extern const char kElementNames[kElementCount][8];

// An element as a row or column of the table: elements above 16 (from data or a replay) read as 0.
int ElementIndex(std::uint8_t element);
// The name of an element: 1-16 their names, 0 and anything above 16 "NULL".
const char* ElementName(std::uint8_t element);

// Reads Compatibility.csv (each file value x 0.5; rows missing from the file and a missing file give 1.0).
const ElementTable& LoadElementTable();
// The table, loaded on the first call.
const ElementTable& GetElementTable();

// Effectiveness of a skill (skill id 0: the user's effective skill) of side's doll against the other
// side's doll, with the immunity-breaking substitute column and the terrain that evens everything out.
double ElementMultiplier(int side, std::uint16_t skill_id);

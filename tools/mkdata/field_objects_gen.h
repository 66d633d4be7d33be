// Writers of the map object files (.obs) and doll handler files (.dod), and the sample world's objects:
// townspeople, handlers, the companion and the vehicle with their sheets and first activity. Used by the
// field object generator and the field tests.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/mkdata/dataset.h"

namespace mkdata {

// One .obs record (20 bytes) as the generator writes it.
struct ObjectPlan {
    std::uint16_t graphic = 0;
    std::uint8_t move_type = 0, wander = 0;
    std::uint16_t program = 0, alias = 0;
    std::uint8_t solid = 0, sight_range = 0, touch_trigger = 0;
};
// 1024 records; ids not given are all zero.
Bytes ObsFileOf(const std::vector<std::pair<int, ObjectPlan>>& objects);

// A handler's doll: the plain record's fields the generator sets.
struct HandlerDollPlan {
    std::uint16_t species = 0;
    std::uint8_t style = 0;
    std::uint32_t exp = 0;
    std::uint16_t skills[4] = {};
};
struct HandlerPlan {
    std::string name, title;  // Shift-JIS
    std::uint16_t picture = 0;
    std::uint8_t sight_bgm = 0, battle_bgm = 0, victory_bgm = 0;
    std::uint16_t talk_before = 0, talk_defeated = 0, talk_won = 0;
    std::vector<HandlerDollPlan> dolls;  // at most 6; the rest are empty records
};
// The 145-byte plain record of a doll (an empty record for species 0).
Bytes HandlerDollCore(const HandlerDollPlan& doll);
// The 1066-byte handler file, its dolls encoded with the record-encoding key table `efile` (EFile.bin).
Bytes DollOperatorFile(const HandlerPlan& plan, const Bytes& efile);
// The sample handlers 1-4.
std::vector<HandlerPlan> SampleHandlers();

}  // namespace mkdata

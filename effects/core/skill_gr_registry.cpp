// The registry of skill graphic effects (see skill_gr_registry.h). Run once by start-up.
#include "effects/core/skill_gr_registry.h"

#include <bitset>
#include <cstdio>

#include "effects/basic/skill_fx_17_22.h"
#include "effects/basic/skill_fx_1_16.h"
#include "effects/basic/skill_fx_23_33.h"
#include "effects/basic/skill_fx_34_40.h"
#include "effects/basic/skill_fx_41_50.h"
#include "effects/basic/skill_fx_51_55.h"
#include "effects/basic/skill_fx_56_62.h"
#include "effects/drain/drain_1023.h"
#include "effects/fire/fire_101_105.h"
#include "effects/fire/fire_106_110.h"
#include "effects/sound/sound_751_756.h"
#include "effects/steel/steel_322_328.h"
#include "effects/thunder/thunder_401_409.h"
#include "effects/thunder/thunder_410_422.h"
#include "effects/wind/wind_351_357.h"
#include "effects/wind/wind_358_363.h"
#include "effects/wind/wind_364_370.h"
#include "effects/wind/wind_371_376.h"
#include "kit/system.h"

namespace {

// The effect groups, ascending by skill id. Each effect file adds its line here.
constexpr SkillGrGroup kGroups[] = {
    BasicEffects1To16,
    BasicEffects17To22,
    BasicEffects23To33,
    BasicEffects34To40,
    BasicEffects41To50,
    BasicEffects51To55,
    BasicEffects56To62,
    FireEffects101To105,
    FireEffects106To110,
    SteelEffects322To328,
    WindEffects351To357,
    WindEffects358To363,
    WindEffects364To370,
    WindEffects371To376,
    ThunderEffects401To409,
    ThunderEffects410To422,
    SoundEffects751To756,
    DrainEffect1023,
};

}  // namespace

std::span<const SkillGrGroup> SkillGrGroups() { return kGroups; }

bool RegisterSkillGrGroups(std::span<const SkillGrGroup> groups, std::string* error) {
    skill_gr_work.current_skill = 0;
    skill_gr_work.current_side = 0;
    for (int id = 0; id < kSkillGrIds; ++id) {
        SkillGrUpdateTable[id] = ReturnZero;
        SkillGrDrawBackTable[id] = NoOpHandler;
        SkillGrDrawFrontTable[id] = NoOpHandler;
        SkillGrLoadTable[id] = NoOpHandler;
        SkillGrUnloadTable[id] = NoOpHandler;
    }
    std::bitset<kSkillGrIds> seen;
    for (SkillGrGroup group : groups) {
        if (!group) continue;
        for (const SkillGrRow& row : group()) {
            char reason[96] = "";
            if (row.id < 1 || row.id >= kSkillGrIds) {
                std::snprintf(reason, sizeof(reason), "skill effect row for id %d is outside 1-1023", row.id);
            } else if (seen.test(static_cast<std::size_t>(row.id))) {
                std::snprintf(reason, sizeof(reason), "skill effect id %d is registered twice", row.id);
            }
            if (reason[0]) {
                if (error) *error = reason;
                return false;
            }
            seen.set(static_cast<std::size_t>(row.id));
            if (row.update) SkillGrUpdateTable[row.id] = row.update;
            if (row.draw_back) SkillGrDrawBackTable[row.id] = row.draw_back;
            if (row.draw_front) SkillGrDrawFrontTable[row.id] = row.draw_front;
            if (row.load) SkillGrLoadTable[row.id] = row.load;
            if (row.unload) SkillGrUnloadTable[row.id] = row.unload;
        }
    }
    return true;
}

bool RegisterSkillGrEffects() {
    std::string error;
    if (RegisterSkillGrGroups(SkillGrGroups(), &error)) return true;
    KitLogFormat("%s\n", error.c_str());
    return false;
}

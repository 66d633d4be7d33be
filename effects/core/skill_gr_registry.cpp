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
#include "effects/dark/dark_501_508.h"
#include "effects/dark/dark_509_515.h"
#include "effects/dark/dark_516_525.h"
#include "effects/drain/drain_1023.h"
#include "effects/earth/earth_251_262.h"
#include "effects/earth/earth_263_274.h"
#include "effects/fighting/fighting_651_658.h"
#include "effects/fighting/fighting_659_666.h"
#include "effects/fighting/fighting_667_674.h"
#include "effects/fighting/fighting_675_681.h"
#include "effects/fire/fire_101_105.h"
#include "effects/fire/fire_106_110.h"
#include "effects/fire/fire_111_115.h"
#include "effects/fire/fire_116_120.h"
#include "effects/fire/fire_121_128.h"
#include "effects/illusion/illusion_701_708.h"
#include "effects/illusion/illusion_709_716.h"
#include "effects/illusion/illusion_717_729.h"
#include "effects/illusion/illusion_730_742.h"
#include "effects/light/light_451_457.h"
#include "effects/light/light_458_467.h"
#include "effects/light/light_468_475.h"
#include "effects/nature/nature_201_207.h"
#include "effects/nature/nature_208_214.h"
#include "effects/nature/nature_215_224.h"
#include "effects/nature/nature_225_234.h"
#include "effects/nether/nether_601_609.h"
#include "effects/nether/nether_610_616.h"
#include "effects/nether/nether_617_624.h"
#include "effects/poison/poison_551_558.h"
#include "effects/poison/poison_559_567.h"
#include "effects/sound/sound_751_756.h"
#include "effects/sound/sound_757_766.h"
#include "effects/sound/sound_767_775.h"
#include "effects/sound/sound_776_783.h"
#include "effects/steel/steel_301_306.h"
#include "effects/steel/steel_307_314.h"
#include "effects/steel/steel_315_321.h"
#include "effects/steel/steel_322_328.h"
#include "effects/thunder/thunder_401_409.h"
#include "effects/thunder/thunder_410_422.h"
#include "effects/water/water_151_158.h"
#include "effects/water/water_159_165.h"
#include "effects/water/water_166_172.h"
#include "effects/water/water_173_180.h"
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
    FireEffects111To115,
    FireEffects116To120,
    FireEffects121To128,
    WaterEffects151To158,
    WaterEffects159To165,
    WaterEffects166To172,
    WaterEffects173To180,
    NatureEffects201To207,
    NatureEffects208To214,
    NatureEffects215To224,
    NatureEffects225To234,
    EarthEffects251To262,
    EarthEffects263To274,
    SteelEffects301To306,
    SteelEffects307To314,
    SteelEffects315To321,
    SteelEffects322To328,
    WindEffects351To357,
    WindEffects358To363,
    WindEffects364To370,
    WindEffects371To376,
    ThunderEffects401To409,
    ThunderEffects410To422,
    LightEffects451To457,
    LightEffects458To467,
    LightEffects468To475,
    DarkEffects501To508,
    DarkEffects509To515,
    DarkEffects516To525,
    PoisonEffects551To558,
    PoisonEffects559To567,
    NetherEffects601To609,
    NetherEffects610To616,
    NetherEffects617To624,
    FightingEffects651To658,
    FightingEffects659To666,
    FightingEffects667To674,
    FightingEffects675To681,
    IllusionEffects701To708,
    IllusionEffects709To716,
    IllusionEffects717To729,
    IllusionEffects730To742,
    SoundEffects751To756,
    SoundEffects757To766,
    SoundEffects767To775,
    SoundEffects776To783,
    DrainEffect1023,
};

}  // namespace

// The constant group list as a span; RegisterSkillGrEffects hands it to RegisterSkillGrGroups.
std::span<const SkillGrGroup> SkillGrGroups() { return kGroups; }

bool RegisterSkillGrGroups(std::span<const SkillGrGroup> groups, std::string* error) {
    // The current skill and side are cleared so that no effect stays selected while the tables are
    // rewritten.
    skill_gr_work.current_skill = 0;
    skill_gr_work.current_side = 0;
    // Every entry of every table goes back to its default first. A second registration therefore
    // starts from the same tables, and any id that no row names keeps the handlers that do
    // nothing.
    for (int id = 0; id < kSkillGrIds; ++id) {
        SkillGrUpdateTable[id] = ReturnZero;
        SkillGrDrawBackTable[id] = NoOpHandler;
        SkillGrDrawFrontTable[id] = NoOpHandler;
        SkillGrLoadTable[id] = NoOpHandler;
        SkillGrUnloadTable[id] = NoOpHandler;
    }
    // Records the ids already written by any earlier row of any group, so a duplicate is caught
    // whether it repeats within one group or across two.
    std::bitset<kSkillGrIds> seen;
    for (SkillGrGroup group : groups) {
        // A null group function is skipped instead of being called.
        if (!group) continue;
        for (const SkillGrRow& row : group()) {
            char reason[96] = "";
            // The range test must come before seen.test. std::bitset::test throws
            // std::out_of_range for a position of 1024 or more, and a negative id cast to size_t
            // is such a position. Example: an id of 0 or 1024 gets the "outside" reason.
            if (row.id < 1 || row.id >= kSkillGrIds) {
                std::snprintf(reason, sizeof(reason), "skill effect row for id %d is outside 1-1023", row.id);
            } else if (seen.test(static_cast<std::size_t>(row.id))) {
                std::snprintf(reason, sizeof(reason), "skill effect id %d is registered twice", row.id);
            }
            // Registration stops at the first refused row. Rows already written stay in the
            // tables, and later rows are never applied.
            if (reason[0]) {
                if (error) *error = reason;
                return false;
            }
            // Each non-null handler replaces the default. A null handler leaves the default in
            // place, so a row may register an update alone.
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

// On refusal the reason is logged through the kit before false is returned.
bool RegisterSkillGrEffects() {
    std::string error;
    if (RegisterSkillGrGroups(SkillGrGroups(), &error)) return true;
    KitLogFormat("%s\n", error.c_str());
    return false;
}

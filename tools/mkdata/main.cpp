// mkdata: writes the sample data set into the given dat folder (the build writes build/<dir>/dat):
// dat/vh_dat1.arc, vh_dat2.arc and vh_dat3.arc, and the loose files beside them.
// mkdata --loose <dat folder> writes the archived folders as plain folders instead, for inspection.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "tools/mkdata/archive_output.h"
#include "tools/mkdata/dataset.h"
#include "tools/mkdata/field_gen.h"

namespace {

// Every generator of the data set, one call each.
void AddEveryFile(mkdata::DataSet& set) {
    // Every generator adds to the one set in this order. The first exception stops the rest, and
    // main reports it.
    mkdata::AddCoreFiles(set);
    mkdata::AddTestSounds(set);
    mkdata::AddShellFiles(set);
    mkdata::AddShellSceneFiles(set);
    mkdata::AddMusicAndSounds(set);
    mkdata::AddDataTables(set);
    mkdata::AddPlayerStartFiles(set);
    mkdata::AddDollImages(set);
    mkdata::AddBootFiles(set);
    mkdata::AddElementTable(set);
    mkdata::AddBattleImages(set);
    mkdata::AddFieldMaps(set);
    mkdata::AddFieldImages(set);
    mkdata::AddFieldObjects(set);
    mkdata::AddEffectSheets(set);
    mkdata::AddBasicAndFireEffectImages(set);
    mkdata::AddSteelWindThunderDrainEffectImages(set);
    mkdata::AddIllusionAndSoundEffectImages(set);
    mkdata::AddIllusion701To716EffectImages(set);
    mkdata::AddSoundEffectImages(set);
    mkdata::AddIllusion717To742EffectImages(set);
    mkdata::AddEffectShowcaseSkills(set);
    mkdata::AddFireAndWaterEffectImages(set);
    mkdata::AddWater174To180EffectImages(set);
    mkdata::AddNature201To214EffectImages(set);
    mkdata::AddNatureEarthSteelEffectImages(set);
    mkdata::AddLightDarkEffectImages(set);
    mkdata::AddPoisonNetherFightingEffectImages(set);
    mkdata::AddDollMenuImages(set);
    mkdata::AddNetworkFiles(set);
    mkdata::AddAilmentRuleSkills(set);
    mkdata::AddExchangeRuleSkills(set);
    mkdata::AddDamageRuleSkills(set);
    mkdata::AddFieldRuleSkills(set);
    mkdata::AddStageRuleSkills(set);
    mkdata::AddBagAndBoxFiles(set);
    mkdata::AddBookAndEndingFiles(set);
    mkdata::AddReinforceFiles(set);
    mkdata::AddEventFiles(set);
    mkdata::AddFieldBattleFiles(set);
    mkdata::AddPauseAndWorldMapFiles(set);
}

}  // namespace

int main(int argc, char** argv) {
    bool loose = false;
    const char* folder = nullptr;
    int folders = 0;
    // Every argument other than --loose counts as a folder; --loose may appear anywhere and more
    // than once.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--loose") == 0) {
            loose = true;
        } else {
            folder = argv[i];
            ++folders;
        }
    }
    // Exactly one folder is required. With none or with several, the program prints its usage and
    // exits with 2.
    if (folders != 1) {
        std::fprintf(stderr, "usage: mkdata [--loose] <dat folder>\n");
        return 2;
    }
    mkdata::DataSet set;
    // The whole set is built in memory before anything is written. If a generator throws, for
    // instance when DrawText finds no Japanese face, the program exits with 1 and WriteDataSet is
    // never called.
    try {
        AddEveryFile(set);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mkdata: %s\n", e.what());
        return 1;
    }
    std::string error;
    // loose selects plain folders instead of archives. On failure, the error text that
    // WriteDataSet filled in is printed and the exit status is 1.
    if (!mkdata::WriteDataSet(set, folder, loose, &error)) {
        std::fprintf(stderr, "mkdata: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// The sample data set in memory: game paths (`dat\vh_dat1\common\EFile.bin`) and their bytes. Each
// generator adds its files; main packs the archives (or writes loose folders) from it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mkdata {

using Bytes = std::vector<std::uint8_t>;

class DataSet {
public:
    // Adds or replaces a file. `game_path` uses `\` separators and starts with "dat\".
    void Add(const std::string& game_path, Bytes bytes) { files_[game_path] = std::move(bytes); }
    void AddText(const std::string& game_path, const std::string& text) {
        files_[game_path] = Bytes(text.begin(), text.end());
    }
    const std::map<std::string, Bytes>& Files() const { return files_; }

private:
    std::map<std::string, Bytes> files_;  // ordered, so the output is the same on every run
};

// Every generator of the sample data set, in the order main runs them. Each area of the game adds its
// own function here and in its own source file.
void AddCoreFiles(DataSet& set);  // EFile.bin, ver.bin
void AddTestSounds(DataSet& set);  // test sounds
void AddShellFiles(DataSet& set);  // ConfigMessage.txt
void AddShellSceneFiles(DataSet& set);  // opening, title, settings, name input and talk files
void AddMusicAndSounds(DataSet& set);  // BgmData.csv, SeData.csv, the tunes and the sound effects
void AddDataTables(DataSet& set);  // skill, species, item, name and height tables
void AddPlayerStartFiles(DataSet& set);  // ObjFirstActivity.bin
void AddDollImages(DataSet& set);  // doll pose sheets, icons and their load flags
void AddBootFiles(DataSet& set);  // loading screen, walking objects and their flags, common images
void AddElementTable(DataSet& set);  // Compatibility.csv
void AddEffectSheets(DataSet& set);  // the skill effects' 84 shared sheets
void AddBasicAndFireEffectImages(DataSet& set);  // the own images of basic skills 1-62 and fire 101-110
void AddFireAndWaterEffectImages(DataSet& set);  // own images of the fire effects 111-128 and the water effects
void AddWater174To180EffectImages(DataSet& set);  // own images of the water effects 174-180
void AddNature201To214EffectImages(DataSet& set);  // own images of the nature effects 201-214
void AddSteelWindThunderDrainEffectImages(DataSet& set);  // own images of the steel 322-328, wind, thunder and drain effects
void AddIllusionAndSoundEffectImages(DataSet& set);  // own images of the illusion and sound effects
void AddIllusion701To716EffectImages(DataSet& set);  // own images of the illusion effects 701-716
void AddSoundEffectImages(DataSet& set);  // own images of the sound effects 764-777
void AddIllusion717To742EffectImages(DataSet& set);  // own images of the illusion effects 717-742
void AddEffectShowcaseSkills(DataSet& set);  // named skill rows of the showcased effects (after AddDataTables)
void AddNatureEarthSteelEffectImages(DataSet& set);  // own images of the nature 215-224, earth and steel 301-321 effects
void AddLightDarkEffectImages(DataSet& set);  // own images of the light, dark and nether 601-609 effects
void AddPoisonNetherFightingEffectImages(DataSet& set);  // own images of the poison, nether 610-624 and fighting effects
void AddDollMenuImages(DataSet& set);  // the doll menu and status images, DollSealMapMessage.txt
std::string CompatibilityCsv();      // its text, for the tests
void AddBagAndBoxFiles(DataSet& set);  // item bag and doll box images, ItemBuyList000.csv
void AddBattleImages(DataSet& set);  // battle screen images, backdrops, locationBGLoadFlag.bin
void AddNetworkFiles(DataSet& set);  // the network scene's images and StandName.csv
void AddAilmentRuleSkills(DataSet& set);  // the ailment rules' sample skills and abilities (after AddDataTables)
void AddExchangeRuleSkills(DataSet& set);  // switch, accessory, lock and ability rules' skills, items, abilities
void AddDamageRuleSkills(DataSet& set);  // the damage and care rules' sample skills and abilities (after AddDataTables)
void AddFieldRuleSkills(DataSet& set);  // weather, guard, mark and HP rules' skills, accessories, abilities
void AddStageRuleSkills(DataSet& set);  // the stat-stage rules' sample skills and abilities (after AddDataTables)
void AddFieldObjects(DataSet& set);  // map objects, their sheets and first activity, handler files
void AddBookAndEndingFiles(DataSet& set);  // doll book, costume, profile and ending files
void AddReinforceFiles(DataSet& set);  // the reinforce and reincarnation scenes' images
void AddPauseAndWorldMapFiles(DataSet& set);  // pause menu images and help lines, world map images
void AddEventFiles(DataSet& set);  // field talks, event scripts, picture, gender choice, town tables
void AddFieldBattleFiles(DataSet& set);  // handler talks, scripts of the field's battles and scene openers

}  // namespace mkdata

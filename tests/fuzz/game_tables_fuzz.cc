// libFuzzer target of the CSV tables read by the shell, the field, the menus and the network scene: the
// input's first byte picks the table, the rest is its text. The table is loaded by its own loader and
// every entry read the way the game reads it (music and sound names, the element multipliers, the town
// maps' rows, the shop list, the ending's scene times, the doll captions, the stand picture names); the
// values used as indexes must stay in range. The next input finds no table but its own.
// Seeds: VORNHAL_FUZZ_SEEDS=<corpus folder> ./game_tables_fuzz <corpus folder> writes the sample data's
// tables.
#include <cstring>

#include "app/sound.h"
#include "battle/element_table.h"
#include "field/town_tables.h"
#include "menus/doll_book.h"
#include "menus/item_bag.h"
#include "menus/menu_scenes.h"
#include "net/net_scene.h"
#include "tests/fuzz/fuzz_game.h"
#include "tools/mkdata/dataset.h"

namespace {

using fuzz_game::Check;

enum Table : int {
    kBgm, kSe, kElements, kMapToTown, kTown0, kTown1, kTown2, kTown3, kBuyList, kEnding, kCaptions, kStands,
    kTableCount
};
const char* const kPaths[kTableCount] = {
    "dat\\vh_dat2\\sound\\bgm\\BgmData.csv",
    "dat\\vh_dat2\\sound\\se\\SeData.csv",
    "dat\\vh_dat3\\doll\\elements\\Compatibility.csv",
    "dat\\vh_dat3\\map\\town\\MapToTownMapData.csv",
    "dat\\vh_dat3\\map\\town\\townMapData0.csv",
    "dat\\vh_dat3\\map\\town\\townMapData1.csv",
    "dat\\vh_dat3\\map\\town\\townMapData2.csv",
    "dat\\vh_dat3\\map\\town\\townMapData3.csv",
    "dat\\vh_dat3\\item\\ItemBuyList000.csv",
    "dat\\vh_dat1\\ending\\endingState.csv",
    "dat\\vh_dat3\\doll\\DollCaption.csv",
    "dat\\vh_dat3\\name\\StandName.csv",
};

unsigned sum = 0;

void ReadText(const std::string& text) {
    sum += static_cast<unsigned>(text.size());
    Check(std::strlen(text.c_str()) <= text.size());
}

void LoadAndRead(int table, const std::uint8_t* data, std::size_t size) {
    switch (table) {
    case kBgm: {
        LoadBgmTable();
        for (const BgmEntry& e : GetBgmTable().entries) {
            ReadText(e.file_name);
            ReadText(e.title);
            sum += static_cast<unsigned>(e.loop_pos);
        }
        break;
    }
    case kSe:
        LoadSeTable();
        for (const std::string& name : se_names) ReadText(name);
        break;
    case kElements: {
        const ElementTable& t = LoadElementTable();
        for (int a = 0; a <= 255; ++a)
            for (int d = 0; d <= 255; d += 15) {
                const double m = t.multiplier[ElementIndex(static_cast<std::uint8_t>(a))][ElementIndex(static_cast<std::uint8_t>(d))];
                sum += static_cast<unsigned>(m >= 0 && m < 1e6);
            }
        break;
    }
    case kMapToTown:
    case kTown0:
    case kTown1:
    case kTown2:
    case kTown3: {
        LoadTownTables();
        const TownMapTables& t = GetTownMapTables();
        // The town of a map is kept as read and bounded where it indexes the world map.
        for (int map = -1; map <= kTownFieldMaps; ++map) sum += static_cast<unsigned>(TownMapOfFieldMap(map));
        for (int town = 0; town < kTownMapCount; ++town)
            for (int cell = 0; cell < kTownCells; ++cell) {
                ReadText(t.caption_visited[town][cell]);
                ReadText(t.caption_unvisited[town][cell]);
                sum += t.destination_map[town][cell] + t.marker_visited[town][cell];
            }
        break;
    }
    case kBuyList: {
        BuyList list;
        LoadBuyList(0, &list);
        sum += list.greeting_talk + list.again_talk + list.farewell_talk;
        std::memset(item_bag.shop_flags, 0, sizeof(item_bag.shop_flags));
        ParseShopList(reinterpret_cast<const char*>(data), static_cast<long>(size));
        for (const std::uint8_t flag : item_bag.shop_flags) Check(flag <= 1);
        break;
    }
    case kEnding:
        for (int i = 0; i < kEndingSceneCount; ++i) sum += static_cast<unsigned>(LoadEndingState()[i]);
        break;
    case kCaptions:
        LoadDollCaptions();
        for (const std::string& caption : GetDollCaptions().caption) ReadText(CaptionWithBreaks(caption.c_str()));
        break;
    default:
        LoadStandNames();
        Check(GetStandNames().size() == static_cast<std::size_t>(kStandNameCount));
        for (const std::string& name : GetStandNames()) ReadText(name);
        break;
    }
}

void WriteSeeds(const std::string& corpus) {
    mkdir(corpus.c_str(), 0755);
    mkdata::DataSet set;
    mkdata::AddMusicAndSounds(set);
    mkdata::AddElementTable(set);
    mkdata::AddEventFiles(set);
    mkdata::AddBagAndBoxFiles(set);
    mkdata::AddBookAndEndingFiles(set);
    mkdata::AddNetworkFiles(set);
    for (int k = 0; k < kTableCount; ++k) {
        auto it = set.Files().find(kPaths[k]);
        if (it == set.Files().end()) continue;
        std::vector<std::uint8_t> seed(1, static_cast<std::uint8_t>(k));
        seed.insert(seed.end(), it->second.begin(), it->second.end());
        fuzz_game::WriteFile(corpus + "/table" + std::to_string(k), seed);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_game::Begin("vornhal-game-tables-fuzz");
    if (const char* corpus = std::getenv("VORNHAL_FUZZ_SEEDS")) WriteSeeds(corpus);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int table = data[0] % kTableCount;
    fuzz_game::WriteGameFile(kPaths[table], data + 1, size - 1);
    // The text in a buffer of exactly its size, so a read past its end is caught.
    const std::vector<std::uint8_t> text(data + 1, data + size);
    LoadAndRead(table, text.data(), text.size());
    std::remove(MakeGamePath(fuzz_game::Folder(), kPaths[table]).c_str());
    volatile unsigned keep = sum;
    (void)keep;
    return 0;
}

// Menu services used outside the menus: item genres, the doll box's current box and the pose-sheet flags.
#include "menus/menu_services.h"

#include "data/data_files.h"
#include "data/text_tables.h"
#include "kit/system.h"

std::uint8_t box_scene_box = 0;
std::uint8_t DollSpriteLoadFlags[512][4];

std::uint8_t GetItemGenre(std::uint16_t item) {
    if (item >= kItemCount) {
        KitLogFormat("道具番号 %u は範囲外のため分類はありません\n", static_cast<unsigned>(item));
        return kNoGenre;
    }
    return GetItemTable().genre[item];
}

void LoadDollImageFlags() {
    ReadExactDataFile("dat\\vh_dat3\\doll\\img\\DollMainGLoadFlag.bin", DollSpriteLoadFlags,
                      sizeof(DollSpriteLoadFlags));
}

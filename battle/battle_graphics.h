// The battle's images and fonts: queued by the set-up and the loading phase, released by phase 18; the
// backdrop layers each battle location has (locationBGLoadFlag.bin, read at start-up); and where a doll
// stands on the screen, which the battle screen and every skill effect place their sprites by.
#pragma once

#include <cstdint>

struct BattleDoll;

constexpr int kBattleLocationCount = 44;
constexpr int kBackdropLayerCount = 16;
// Entry [L][j] is 1 when battle location L has backdrop layer j.
extern std::uint8_t location_bg_flags[kBattleLocationCount][kBackdropLayerCount];
void LoadLocationBgFlags();

// The single images of the battle screen, in the order they are queued.
enum BattleImage : int {
    kImgCommandBase, kImgStatusBase1, kImgStatusBase2, kImgHpBarG, kImgHpBarR, kImgHpBarB, kImgHpBarY,
    kImgExpBar, kImgMessageBase, kImgEngagedBack, kImgEngagedEf, kImgEngagedEf2, kImgEngagedEf3, kImgShadow,
    kImgSkillBack, kImgBarrierOp, kImgResultBack, kImgResultBase, kImgResultTitle, kImgResultItem,
    kImgResultLvUp, kImgResultNewDoll, kImgResultNewSkill, kImgResultStyleChange, kImgHandleDollBase,
    kImgSealMgc, kImgDiseaseBase, kImgAccCons, kImgAbilityBase, kImgNetResultBack, kImgHikari,
    kBattleImageCount
};
// The image grids, in the order they are queued.
enum BattleGrid : int {
    kGridCommand, kGridCommandCsr, kGridKakera, kGridSkillBase, kGridBarrierA, kGridBarrierB,
    kGridHandleDollOwn, kGridHandleDollOpp, kGridStatusRank, kGridDisease, kGridSeal0, kGridSeal1, kGridSeal2,
    kGridSeal3, kGridRecovery1, kGridRecovery2, kGridEntryMu, kGridEntryDaichi, kGridEntryDoku,
    kGridEntryHonoo, kGridEntryKaminari, kGridEntryKaze, kGridEntryKoutetsu, kGridEntryMaboroshi,
    kGridEntryMei, kGridEntryMizu, kGridEntryOto, kGridEntryShizen, kGridEntryTou, kGridEntryYami,
    kGridNetResultWL, kGridEscCommand,
    kBattleGridCount
};
struct BattleGridSpec {
    const char* path;  // under dat\vh_dat1\battle
    int cells, across, down, cell_w, cell_h;
};
extern const BattleGridSpec kBattleGrids[kBattleGridCount];

// Every handle of the battle screen (0 not loaded, -1 failed).
struct BattleGraphics {
    int weather[5];
    int terrain[5];
    int weather_white[5];
    int terrain_white[5];
    int backdrop[kBackdropLayerCount];
    int images[kBattleImageCount];
    int grid_cells[512];  // every grid's cells one after the other (see BattleGridCell)
    int portrait;
};
extern BattleGraphics battle_graphics;
extern int font16B;
extern int font11B;

// Cell `cell` of a grid (0 when out of its range).
int BattleGridCell(BattleGrid grid, int cell);

// Queues every battle image whose handle is still 0; runs every frame of the loading phase.
void LoadBattleGraphics();
// Phase 18: waits for the music fade, brings the field's music back, queues phase 19, releases all.
int ReleaseBattleGraphics();

// Where a doll stands: its sprite size factor, its body centre as drawn now, and the same point
// without its vertical scale.
float GetDollSpriteSize(const BattleDoll& doll);
void GetDollSpritePos(const BattleDoll& doll, float out[2]);
void GetDollSpriteBasePos(const BattleDoll& doll, float out[2]);

// The battle's images, fonts and backdrop flags, and the doll placement (see battle_graphics.h). Used by
// the set-up, the loading and release phases, the battle screen and the skill effects.
#include "battle/battle_graphics.h"

#include <cstdio>
#include <cstring>

#include "app/asset_queue.h"
#include "app/sound.h"
#include "battle/battle_frame.h"
#include "battle/battle_records.h"
#include "battle/battle_setup.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "skill_rules/skill_rule_tables.h"
#include "field/map_files.h"
#include "data/data_files.h"
#include "data/data_tables.h"
#include "data/doll_services.h"
#include "data/text_tables.h"
#include "field/field_services.h"
#include "kit/gfx.h"
#include "kit/system.h"
#include "kit/text.h"
#include "net/net_services.h"

// Filled in one read by LoadLocationBgFlags; LoadBattleGraphics queues backdrop layer j of
// location L only where entry [L][j] is nonzero.
std::uint8_t location_bg_flags[kBattleLocationCount][kBackdropLayerCount];
// As a global every handle starts at 0, so the first LoadBattleGraphics call queues them all;
// ReleaseBattleGraphics puts each back to 0 so the next battle queues them again.
BattleGraphics battle_graphics;
// 0 means not created: LoadBattleGraphics creates each font only while it is 0, and ReleaseFont
// sets it back to 0.
int font16B = 0;
int font11B = 0;

// The row order must match BattleGrid, because kGridOffsets and BattleGridCell index this table by
// that enum; each row's cells equal across times down, and all rows together take 286 of the 512
// grid_cells slots, which the static_assert in LoadBattleGraphics checks against any growth.
const BattleGridSpec kBattleGrids[kBattleGridCount] = {
    {"mainGr\\command.png", 4, 1, 4, 91, 32},
    {"mainGr\\commandCsr.png", 4, 2, 2, 20, 20},
    {"mainGr\\kakera.png", 16, 4, 4, 32, 32},
    {"mainGr\\skillBase.png", 17, 2, 9, 210, 52},
    {"mainGr\\barrierA.png", 7, 7, 1, 64, 64},
    {"mainGr\\barrierB.png", 6, 6, 1, 64, 64},
    {"mainGr\\handleDollOwn.png", 3, 3, 1, 18, 20},
    {"mainGr\\handleDollOpp.png", 3, 3, 1, 18, 20},
    {"mainGr\\statusRank.png", 2, 1, 2, 128, 16},
    {"mainGr\\disease.png", 72, 6, 12, 27, 27},
    {"mainGr\\seal0.png", 15, 5, 3, 64, 64},
    {"mainGr\\seal1.png", 15, 5, 3, 64, 64},
    {"mainGr\\seal2.png", 15, 5, 3, 64, 64},
    {"mainGr\\seal3.png", 15, 5, 3, 64, 64},
    {"mainGr\\recovery1.png", 9, 3, 3, 64, 48},
    {"mainGr\\recovery2.png", 18, 6, 3, 96, 80},
    {"entry\\mu.png", 3, 3, 1, 100, 100},
    {"entry\\daichi.png", 4, 4, 1, 100, 100},
    {"entry\\doku.png", 8, 4, 2, 100, 100},
    {"entry\\honoo.png", 5, 5, 1, 100, 100},
    {"entry\\kaminari.png", 4, 4, 1, 100, 100},
    {"entry\\kaze.png", 3, 3, 1, 100, 100},
    {"entry\\koutetsu.png", 4, 4, 1, 100, 100},
    {"entry\\maboroshi.png", 5, 5, 1, 100, 100},
    {"entry\\mei.png", 3, 3, 1, 100, 100},
    {"entry\\mizu.png", 5, 5, 1, 100, 100},
    {"entry\\oto.png", 5, 5, 1, 100, 100},
    {"entry\\shizen.png", 4, 4, 1, 100, 100},
    {"entry\\tou.png", 2, 2, 1, 100, 100},
    {"entry\\yami.png", 5, 5, 1, 100, 100},
    {"mainGr\\netResultWL.png", 3, 1, 3, 106, 36},
    {"mainGr\\escCommand.png", 2, 1, 2, 91, 32},
};

namespace {

// Every battle image path and the location flag file are joined under this folder.
constexpr const char* kBattleFolder = "dat\\vh_dat1\\battle";

// Under dat\vh_dat1\battle, in the order of BattleImage.
constexpr const char* kImageFiles[kBattleImageCount] = {
    "mainGr\\commandBase.png",   "mainGr\\statusBase1.png",   "mainGr\\statusBase2.png",
    "mainGr\\hpBarG.png",        "mainGr\\hpBarR.png",        "mainGr\\hpBarB.png",
    "mainGr\\hpBarY.png",        "mainGr\\expBar.png",        "mainGr\\messageBase.png",
    "mainGr\\engagedBack.png",   "mainGr\\engagedEf.png",     "mainGr\\engagedEf2.png",
    "mainGr\\engagedEf3.png",    "mainGr\\shadow.png",        "mainGr\\skillBack.png",
    "mainGr\\barrierOp.png",     "mainGr\\resultBack.png",    "mainGr\\resultBase.png",
    "mainGr\\resultTitle.png",   "mainGr\\resultItem.png",    "mainGr\\resultLvUp.png",
    "mainGr\\resultNewDoll.png", "mainGr\\resultNewSkill.png", "mainGr\\resultStyleChange.png",
    "mainGr\\handleDollBase.png", "mainGr\\sealMgc.png",      "mainGr\\diseaseBase.png",
    "mainGr\\accCons.png",       "mainGr\\abilityBase.png",   "mainGr\\netResultBack.png",
    "entry\\hikari.png",
};

// Where each grid's cells start in battle_graphics.grid_cells.
struct GridOffsets {
    int first[kBattleGridCount];
    int total;
};
// A running sum over kBattleGrids, evaluated at compile time: grid 0 starts at 0, grid 1 at 4,
// grid 2 at 8, grid 3 at 24, and total ends as the sum of all cells.
constexpr GridOffsets MakeGridOffsets() {
    GridOffsets o{};
    for (int g = 0; g < kBattleGridCount; ++g) {
        o.first[g] = o.total;
        o.total += kBattleGrids[g].cells;
    }
    return o;
}
// Filled by construction from the table of grids above.
constexpr GridOffsets kGridOffsets = MakeGridOffsets();

// A nonzero slot is already queued, loaded or failed (-1), so calling this every loading frame
// queues each file only once.
void QueueImage(const char* file, int* slot) {
    if (*slot != 0) return;
    char path[256];
    FormatText256(path, "%s\\%s", kBattleFolder, file);
    QueueLoadGraph(path, slot);
}

// 0 and -1 hold no image, so only other handles are deleted; the handle is always reset to 0 so a
// later LoadBattleGraphics queues it again.
void ReleaseImage(int* handle) {
    if (*handle != 0 && *handle != -1) KitDeleteImageFamily(*handle);
    *handle = 0;
}

template <std::size_t N>
void ReleaseImages(int (&handles)[N]) {
    for (int& h : handles) ReleaseImage(&h);
}

void ReleaseFont(int* font) {
    if (*font != 0 && *font != -1) KitReleaseHandle(*font);
    *font = 0;
}

// The stand picture id of the opponent: the handler's, or the network peer's avatar; -1 none.
int OpponentPortrait() {
    // Every other battle kind has no opponent portrait, and LoadBattleGraphics then queues none.
    if (battle_kind == kBattleHandler) return doll_operator.picture;
    if (battle_kind == kBattleNetwork || battle_kind == kBattleReplay) return net_peer_selection.avatar_id;
    return -1;
}

const DollForm& PlacedForm(const BattleDoll& d) {
    // A display species at or above kSpeciesCount reads species 0's form, keeping the lookup
    // inside the table.
    const std::uint16_t species = d.display_species < kSpeciesCount ? d.display_species : 0;
    return GetDollForm(species, d.display_style);
}

// The x of the body centre; both placements share it.
double SpriteX(const BattleDoll& d, double s) {
    // The offset is truncated to an int: s 1.5 gives (0.5 * 8) = 4, so side 1 stands at 784 minus
    // slide_x and side 0 at 176 plus slide_x, mirrored about the screen.
    const double c = static_cast<int>((s - 1.0) * 8.0);
    if (d.side_index == 1) return 780.0 + c - d.slide_x;
    return 180.0 - c + d.slide_x;
}

// The lower edge L and middle M of the doll in its cell.
void SpriteHeights(const BattleDoll& d, double* lower, double* middle) {
    const DollHeights& h = GetDollHeights();
    const int species = d.display_species < kSpeciesCount ? d.display_species : 0;
    // Species out of range reads row 0 and a costume of 4 or more reads column 0, the same
    // bounding as PlacedForm.
    const int costume = d.costume < 4 ? d.costume : 0;
    *lower = h.lower[species][costume];
    *middle = h.middle[species][costume];
}

// Only the lower-edge term is multiplied by vertical_scale; for example lower 100, middle 40, s 1,
// scale 1 and slide_y 0 give y = 490 - 61 - 25 = 404.
void PlaceDoll(const BattleDoll& d, double vertical_scale, float out[2]) {
    out[0] = 0.0f;
    out[1] = 0.0f;
    const double s = PlacedForm(d).sprite_size;
    double lower = 0, middle = 0;
    SpriteHeights(d, &lower, &middle);
    out[0] = static_cast<float>(SpriteX(d, s));
    out[1] = static_cast<float>(static_cast<double>(d.slide_y) + 490.0 - (lower - middle + 1.0) * s * vertical_scale -
                                (125.0 - lower) * s);
}

}  // namespace

// Out-of-range grids or cells return 0, a handle that draws nothing, instead of reading another
// grid's cells.
int BattleGridCell(BattleGrid grid, int cell) {
    if (grid < 0 || grid >= kBattleGridCount || cell < 0 || cell >= kBattleGrids[grid].cells) return 0;
    return battle_graphics.grid_cells[kGridOffsets.first[grid] + cell];
}

void LoadLocationBgFlags() {
    char path[128];
    std::snprintf(path, sizeof(path), "%s\\locationBG\\locationBGLoadFlag.bin", kBattleFolder);
    // The table is read whole at start-up, before any battle queues its backdrop layers.
    ReadExactDataFile(path, location_bg_flags, sizeof(location_bg_flags));
}

// Runs on every loading frame; each handle kind is guarded by its 0 check, so repeated calls only
// queue what is still missing.
void LoadBattleGraphics() {
    static_assert(sizeof(BattleGraphics::grid_cells) / sizeof(int) >= static_cast<std::size_t>(kGridOffsets.total));
    for (int s = 0; s < 2; ++s) {
        // Sprites for all six start species of both sides, so switching in later needs no load
        // during the battle.
        for (int k = 0; k < 6; ++k) LoadDollSprites(start_species[s][k]);
    }
    if (font16B == 0) font16B = CreateFontToHandle("ＭＳ ゴシック", 16, 2, 1, -1, 2, 0, -1);
    if (font11B == 0) font11B = CreateFontToHandle("ＭＳ ゴシック", 11, 2, 1, -1, 1, 0, -1);

    char file[64];
    // Five weather and five terrain images, each with its W variant, numbered 0 to 4 in the file
    // names.
    for (int i = 0; i < 5; ++i) {
        std::snprintf(file, sizeof(file), "mainGr\\kisyo%d.png", i);
        QueueImage(file, &battle_graphics.weather[i]);
        std::snprintf(file, sizeof(file), "mainGr\\chiso%d.png", i);
        QueueImage(file, &battle_graphics.terrain[i]);
        std::snprintf(file, sizeof(file), "mainGr\\kisyo%dW.png", i);
        QueueImage(file, &battle_graphics.weather_white[i]);
        std::snprintf(file, sizeof(file), "mainGr\\chiso%dW.png", i);
        QueueImage(file, &battle_graphics.terrain_white[i]);
    }

    // The location byte comes from map data or the network scene: a location outside the table has no
    // layers. The layer files are named by the location's background key.
    if (location_bg < kBattleLocationCount) {
        const char* key = GetTableString(location_bg, GetMapNames().location_bg);
        for (int j = 0; j < kBackdropLayerCount; ++j) {
            // Layers whose flag is 0 are skipped, so their backdrop handles stay 0.
            if (!location_bg_flags[location_bg][j]) continue;
            char layer[160];
            std::snprintf(layer, sizeof(layer), "locationBG\\%s%d.png", key, j);
            QueueImage(layer, &battle_graphics.backdrop[j]);
        }
    }

    for (int i = 0; i < kBattleImageCount; ++i) QueueImage(kImageFiles[i], &battle_graphics.images[i]);

    for (int g = 0; g < kBattleGridCount; ++g) {
        int* cells = &battle_graphics.grid_cells[kGridOffsets.first[g]];
        // One QueueLoadDivGraph call fills the whole run of cells, so a nonzero first cell marks
        // the grid as already queued.
        if (cells[0] != 0) continue;
        const BattleGridSpec& spec = kBattleGrids[g];
        char path[256];
        FormatText256(path, "%s\\%s", kBattleFolder, spec.path);
        QueueLoadDivGraph(cells, path, spec.cells, spec.across, spec.down, spec.cell_w, spec.cell_h);
    }

    RunSkillRuleLoadHandlers();
    LoadSkillGrEffects();

    const int portrait = OpponentPortrait();
    // The portrait is queued only when the opponent has one and its handle is still 0.
    if (portrait >= 0 && battle_graphics.portrait == 0) {
        char path[256];
        FormatText256(path, "%s\\stand\\%03d.png", "dat\\vh_dat1\\talkImage", portrait);
        QueueLoadGraph(path, &battle_graphics.portrait);
    }
}

// Returns 1 and does nothing else while bgm_fade is nonzero, so phase 18 runs again next frame;
// once the fade ends it sets up the field's music, then releases everything and returns 0.
int ReleaseBattleGraphics() {
    if (bgm_fade != 0) return 1;
    bgm_requested = map_attributes.bgm;
    bgm_from_top = 0;
    bgm_loop = 1;
    bgm_fading_out = 0;
    bgm_fade_frames = 30;
    // The current phase is overwritten rather than popped, so the next frame's dispatch runs phase
    // 19.
    GetPhaseQueue()->phase[0] = kPhaseReturn;

    ReleaseFont(&font16B);
    ReleaseFont(&font11B);
    ReleaseImages(battle_graphics.weather);
    ReleaseImages(battle_graphics.terrain);
    ReleaseImages(battle_graphics.weather_white);
    ReleaseImages(battle_graphics.terrain_white);
    ReleaseImages(battle_graphics.backdrop);
    ReleaseImages(battle_graphics.images);
    // The unused slots past the grids hold 0 and are skipped by ReleaseImage.
    ReleaseImages(battle_graphics.grid_cells);
    ReleaseImage(&battle_graphics.portrait);

    RunSkillRuleReleaseHandlers();
    UnloadSkillGrEffects();

    std::memset(sprite_in_use, 0, sizeof(sprite_in_use));
    // Every sprite is marked as no longer in use and pending release.
    std::memset(sprite_release_pending, 1, sizeof(sprite_release_pending));
    return 0;
}

float GetDollSpriteSize(const BattleDoll& doll) { return static_cast<float>(PlacedForm(doll).sprite_size); }

// The position as drawn now, with the doll's vertical scale; GetDollSpriteBasePos gives the same
// point at scale 1.0.
void GetDollSpritePos(const BattleDoll& doll, float out[2]) { PlaceDoll(doll, doll.scale_y, out); }

void GetDollSpriteBasePos(const BattleDoll& doll, float out[2]) { PlaceDoll(doll, 1.0, out); }

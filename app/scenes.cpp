// The scene dispatcher, the boot sequence and the shared canvases and common images (see scenes.h).
// Called once a frame by the main loop; scenes 0-4 fall through to the next in the same frame when done.
#include "app/scenes.h"

#include <cstdio>
#include <cstring>

#include "app/asset_queue.h"
#include "app/image_draw.h"
#include "app/loading_screen.h"
#include "app/main_loop_state.h"
#include "app/settings.h"
#include "app/name_input.h"
#include "app/settings_screen.h"
#include "app/talk_window.h"
#include "app/title_scene.h"
#include "app/sound.h"
#include "battle/battle_frame.h"
#include "data/doll_services.h"
#include "data/player_state.h"
#include "data/save_file.h"
#include "field/field_services.h"
#include "kit/gfx.h"
#include "menus/doll_book.h"
#include "menus/doll_box.h"
#include "menus/item_bag.h"
#include "menus/menu_scenes.h"
#include "net/net_services.h"

// Starts at SceneBoot, the same value as DispatchScene's last_run, so the first frame records no
// change of scene.
std::uint8_t scene_id = SceneBoot;
std::uint8_t scene_entered_from = SceneBoot;
int menu_canvas = 0;
int menu_half_canvas = 0;
int screen_work = 0;
// Slots 87-89 are filled by CreateMenuScreens; the other used slots are filled by the boot loads
// queued in QueueCommonGraphics.
int common_graphics[kCommonGraphicsCount];

// Only an exact scale of 1.0 takes the unscaled draw. Example: first = kCommonDisease (39), cells
// = 11, cell 10 draws slot 49, while cell 11 or -1 returns without drawing.
void DrawCommonCell(int x, int y, int first, int cell, int cells, float scale) {
    if (cell < 0 || cell >= cells) return;
    if (scale == 1.0f) KitDrawImage(x, y, common_graphics[first + cell], 1);
    else DrawGraphScaled(x, common_graphics[first + cell], y, scale, 1);
}

namespace {

constexpr const char* kCommonGraphicFolder = "dat\\vh_dat1\\common\\graphic";

// snprintf cuts the joined path at 255 characters; the loaded handle is stored into
// common_graphics[slot].
void QueueCommonImage(const char* file, int slot) {
    char path[256];
    std::snprintf(path, sizeof(path), "%s\\%s", kCommonGraphicFolder, file);
    QueueLoadGraph(path, &common_graphics[slot]);
}

// Fills `count` consecutive slots from `slot`, cut from an across-by-down grid of w by h cells.
// Example: elements.png gives 17 cells at slots 5-21, and the next group starts at 22 =
// kCommonElmBack.
void QueueCommonGrid(const char* file, int slot, int count, int across, int down, int w, int h) {
    char path[256];
    std::snprintf(path, sizeof(path), "%s\\%s", kCommonGraphicFolder, file);
    QueueLoadDivGraph(&common_graphics[slot], path, count, across, down, w, h);
}

// The title reports that a game starts: the state of play is set up again and the field entered.
void StartPlayFromTitle() {
    // Reloads the save or makes a new game, exactly as at boot, before the field is entered.
    BootInit();
    EnterMap();
    field_state = 0;
    doll_book.book_cursor = 0;
    doll_book.book_top = 0;
    ClearDollOperator();
    loaded_operator = 0;
    MakeCompanionDoll();
}

}  // namespace

// The canvases must exist before any scene draws. Their handles also go into common_graphics so
// that code reading slots 87-89 finds them.
void CreateMenuScreens() {
    scene_id = SceneBoot;
    menu_canvas = KitCreateRenderImage(960, 720, 1);
    menu_half_canvas = KitCreateRenderImage(480, 360, 1);
    screen_work = KitCreateRenderImage(960, 720, 1);
    common_graphics[kCommonMenuScreenSlot] = menu_half_canvas;
    common_graphics[kCommonScreenWorkSlot] = screen_work;
    common_graphics[kCommonCoverScreenSlot] = menu_canvas;
}

void BootInit() {
    NewGameState();
    box_slot_cursor = 0;
    // A fresh state is made first, so whatever a load leaves is replaced when it returns -1 or its
    // map cannot be shown. The map check runs only when the load did not return -1.
    if (LoadSaveGame() == -1 || !SavedMapCanBeShown()) NewGameState();
    ResetTitleScreen();
    InitSound();
    ResetItemBagPositions();
}

void QueueCommonGraphics() {
    LoadAllSounds();
    QueueFieldEffectGraphics();
    // 16 across by 32 down gives 512 cells, one for each DollIcons entry.
    QueueLoadDivGraph(DollIcons, "dat\\vh_dat3\\doll\\img\\dollIcon.png", 512, 16, 32, 40, 40);
    QueueCommonImage("menuBack.png", kCommonMenuBack);
    QueueCommonImage("textBox.png", kCommonTextBox);
    QueueCommonImage("yesNoBox.png", kCommonYesNoBox);
    QueueCommonImage("shopBox.png", kCommonShopBox);
    QueueCommonImage("cursor.png", kCommonCursor);
    QueueCommonImage("cursorW.png", kCommonCursorW);
    QueueCommonGrid("disease.png", kCommonDisease, 11, 2, 6, 64, 15);
    QueueCommonGrid("elements.png", kCommonElements, 17, 4, 5, 32, 18);
    QueueCommonGrid("elmBack.png", kCommonElmBack, 17, 4, 5, 180, 60);
    QueueCommonGrid("styleIcon.png", kCommonStyleIcon, 6, 1, 6, 43, 10);
    QueueCommonGrid("styleIconH.png", kCommonStyleIconH, 6, 1, 6, 8, 10);
    QueueCommonGrid("styleIconL.png", kCommonStyleIconL, 6, 1, 6, 65, 17);
    QueueCommonImage("itemIcon.png", kCommonItemIcon);
}

void QueueTitleAssets() {
    QueueOpeningMovie();
    QueueTitleGraphics();
}

int DispatchScene() {
    // Holds the scene seen at the start of the previous frame. A scene reached by falling through
    // within one frame is recorded only on the next frame. Example: the boot frame goes 0 to 1 and
    // stops; the next frame sets scene_entered_from to 0.
    static std::uint8_t last_run = SceneBoot;
    if (scene_id != last_run) {
        scene_entered_from = last_run;
        last_run = scene_id;
    }
    switch (scene_id) {
    case SceneBoot:
        BootInit();
        scene_id = SceneLoadCommon;
        [[fallthrough]];
    case SceneLoadCommon:
        QueueCommonGraphics();
        // Scene 1 is re-run each frame, drawing the loading screen, until no load is pending.
        if (CountPendingLoads() != 0) {
            DrawLoadingScreen(1);
            break;
        }
        scene_id = SceneLoadSound;
        [[fallthrough]];
    case SceneLoadSound:
        SetBgmLoopPoints();  // every sound is loaded by now
        scene_id = SceneLoadTitle;
        [[fallthrough]];
    case SceneLoadTitle: {
        QueueTitleAssets();
        const int showing = DrawLoadingScreen(1);
        // The scene also waits while the loading screen reports 1, even after every queued load is
        // done.
        if (CountPendingLoads() != 0 || showing == 1) break;
        scene_id = SceneLoadDone;
        [[fallthrough]];
    }
    case SceneLoadDone:
        if (DrawLoadingScreen(0) == 1) break;  // the black cover is still rising
        if (settings_file_loaded) {
            scene_id = SceneOpening;
        } else {
            OpenSettings(SceneOpening);  // first run: the settings screen comes first
            scene_id = SceneSettings;
        }
        // The loading screen is freed only once it has finished. The opening's state and cover
        // alpha are zeroed so that it starts from its first step.
        FreeLoadingScreen();
        opening_state = 0;
        opening_cover_alpha = 0;
        break;
    case SceneOpening: RunOpeningScene(); break;
    case SceneTitle:
        // Only a return of SceneField starts play. Any other result leaves the scene as
        // RunTitleScene set it.
        if (RunTitleScene() == SceneField) StartPlayFromTitle();
        break;
    case SceneSettings: SettingsScene(); break;
    case SceneField: RunFieldScene(); break;
    case SceneWorldMap: RunWorldMapScene(); break;
    case SceneNameInput: RunNameInputScene(); break;
    case SceneDollBook: DollBookScene(); break;
    case SceneDollMenu: DollMenuScene(); break;
    case SceneDollStatus: DollStatusScene(); break;
    case SceneReinforce: ReinforceScene(); break;
    case SceneReincarnation: ReincarnationScene(); break;
    case SceneCostume: CostumeScene(); break;
    case SceneItemBag: ItemBagScene(); break;
    case SceneDollBox: DollBoxScene(); break;
    case SceneProfile: RunProfileScene(); break;
    case SceneBattle: BattleFrame(); break;
    case SceneNetBattle: NetBattleScene(); break;
    case SceneIdle: break;
    case SceneEnding: EndingScene(); break;
    case SceneQuit: quit_requested = 1; break;
    // Returns before the sprite sweep and the frame count, so the exit frame adds no play time.
    case SceneExit: return -1;
    default: break;  // no scene has another number; such a frame runs nothing
    }
    // Runs after every scene except SceneExit, including the loading frames that break early.
    SweepDollSprites();
    player_state.play_frames += 1;
    return 0;
}

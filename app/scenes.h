// The scene byte and its dispatcher: which driver runs each frame, the boot sequence (new game or save,
// common images and sounds, title assets, the loading screen), and the shared canvases and common images
// every scene uses. Driven by the main loop; scenes move on by writing scene_id.
#pragma once

#include <cstdint>

enum SceneId : std::uint8_t {
    SceneBoot = 0,
    SceneLoadCommon = 1,
    SceneLoadSound = 2,
    SceneLoadTitle = 3,
    SceneLoadDone = 4,
    SceneOpening = 5,
    SceneTitle = 6,
    SceneSettings = 7,
    SceneField = 8,
    SceneWorldMap = 9,
    SceneNameInput = 10,
    SceneDollBook = 11,
    SceneDollMenu = 12,
    SceneDollStatus = 13,
    SceneReinforce = 14,
    SceneReincarnation = 15,
    SceneCostume = 16,
    SceneItemBag = 17,
    SceneDollBox = 18,
    SceneProfile = 19,
    SceneBattle = 20,
    SceneNetBattle = 21,
    SceneIdle = 22,
    SceneEnding = 23,
    SceneQuit = 24,
    SceneExit = 25,
};

extern std::uint8_t scene_id;
// The scene that ran before the current one took over: the caller a scene goes back to when it was
// entered without its opener (SceneBoot until the first change).
extern std::uint8_t scene_entered_from;

// Shared render images (with alpha), created once at start-up. The menus, battle and effects know them
// by other names and read them from common_graphics:
//   menu_half_canvas = menu_screen (slot 87), screen_work = screen_work_image (slot 88),
//   menu_canvas = cover_screen (slot 89).
extern int menu_canvas;       // 960 x 720
extern int menu_half_canvas;  // 480 x 360
extern int screen_work;       // 960 x 720

// Images loaded during boot and kept for the whole run, and the three shared canvases at 87-89.
// Slots 70-86 hold nothing.
enum CommonGraphicSlot : int {
    kCommonMenuBack = 0,
    kCommonTextBox = 1,
    kCommonYesNoBox = 2,
    kCommonShopBox = 3,
    kCommonCursor = 4,
    kCommonElements = 5,     // 17 cells
    kCommonElmBack = 22,     // 17 cells
    kCommonDisease = 39,     // 11 cells; cell 10 is the fainted mark
    kCommonStyleIcon = 50,   // 6 cells
    kCommonStyleIconL = 56,  // 6 cells
    kCommonStyleIconH = 62,  // 6 cells
    kCommonItemIcon = 68,
    kCommonCursorW = 69,
};
constexpr int kCommonMenuScreenSlot = 87;       // menu_half_canvas
constexpr int kCommonScreenWorkSlot = 88;       // screen_work
constexpr int kCommonCoverScreenSlot = 89;      // menu_canvas
constexpr int kCommonGraphicsCount = 90;
extern int common_graphics[kCommonGraphicsCount];
// Draws cell `cell` of the common image group that starts at `first` and has `cells` cells, at `scale`
// times its size from (x, y); a cell outside the group (a value from a save or a table) draws nothing.
void DrawCommonCell(int x, int y, int first, int cell, int cells, float scale = 1.0f);

// Runs the current scene's driver, then the sprite sweep and the play-time counter: 0, or -1 in
// SceneExit (nothing else runs then).
int DispatchScene();
// Sets scene_id to SceneBoot and creates the three shared canvases.
void CreateMenuScreens();
// New-game state or the save file, and the resets of boot (also when the title starts a game).
void BootInit();
// Every frame of scene 1: sounds, the field's effect images, the doll icons and the common images.
void QueueCommonGraphics();
// Every frame of scene 3: the opening movie and the title's images.
void QueueTitleAssets();

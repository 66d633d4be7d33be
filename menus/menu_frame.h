// The frame every menu scene runs in (enter, load its images, fade in, its own main state, fade out,
// free, return) and the small drawing steps the scenes share. Used by every menu scene driver.
//
// Names used by the menus for the shell's shared canvases and tables:
//   menu_screen       = menu_half_canvas (480 x 360; half-size pages are drawn here and shown doubled)
//   cover_screen      = menu_canvas      (960 x 720; the black or white cover)
//   screen_work_image = screen_work
//   ItemTable.item_byte  = the reincarnation column, ItemTable.item_value = the skill-card column.
//   DollSpriteLoadFlags[species][sheet] is indexed by pose sheet (the doll's costume).
#pragma once

#include <cstdint>

// One per scene, kept for the whole run. state 0 = not running (or about to start).
struct MenuFrame {
    std::uint8_t state;
    std::int32_t fade;          // black cover opacity, 0-255
    std::uint8_t return_scene;  // written into scene_id when the scene is left
};

enum MenuFrameState : std::uint8_t {
    kMenuInit = 0,
    kMenuLoad = 1,
    kMenuFadeIn = 2,
    kMenuMain = 3,
    kMenuFadeOut = 4,
    kMenuFree = 5,
};

constexpr int kMenuFadeStep = 24;

// The steps a scene gives the model frame. draw_page draws the page only (into menu_screen for a
// half-size scene, into the game buffer otherwise); the frame checks whether drawing is allowed, shows
// the half-size page and lays the fade cover over it.
struct MenuSceneSteps {
    void (*init)();       // state 0: reset the scene's work fields; the frame sets fade 255 first
    void (*queue)();      // state 1, every frame: queue the scene's images (idempotent)
    void (*main)();       // state 3: input and logic; ends the scene with LeaveMenuScene
    void (*draw_page)();  // states 2-4
    void (*free)();       // state 5: delete the scene's images
    bool half_size;
};

// One frame of the model scene (states 0-5).
void RunMenuFrame(MenuFrame& frame, const MenuSceneSteps& steps);
// Ends the main state: the scene will fade out and return to `scene`.
void LeaveMenuScene(MenuFrame& frame, std::uint8_t scene);
// A menu scene entered without its opener's set-up runs nothing: the kit's log names it and the scene
// that handed over (scene_entered_from) gets the next frame back.
void ReturnUnopenedMenu(const char* scene_name);

// ---- Shared steps ----
// Moves fade by delta (+-n) and stops it at 0 or 255; true when it arrived there.
bool StepMenuFade(std::int32_t& fade, int delta);
// True when every queued image is in: the kit's count is not negative and it, the queue's count and
// its overflow add up to 0.
bool MenuLoadsDone();
// (window active or windowed) and this frame is drawn.
bool MenuDrawAllowed();
// Makes menu_screen the target and clears it.
void BeginHalfPage();
// Shows menu_screen stretched over the whole game buffer (the target becomes the game buffer).
void ShowHalfPage();
// Lays cover_screen filled with the colour (0 black, 255 white) over the game buffer at opacity
// `fade` (nothing when fade is below 1), then restores blend 17 at 255.
void DrawMenuCover(std::int32_t fade, int grey = 0);
// Every pose sheet's in-use mark cleared and its release mark set: the sweep deletes them all.
void ReleaseAllDollSprites();
// Input as the menus read it: pressed when the action's hold counter is 1; repeating on the press and
// every 16 frames while held.
bool MenuPressed(int action);
bool MenuRepeats(int action);
// Up (action 3) and Down (0) repeating move a cursor within count entries, wrapping, with sound 2;
// true when it moved.
bool MoveMenuCursor(std::int8_t& cursor, int count);
// Moves value toward target by step, snapping when within step.
void MoveMenuValue(float& value, float target, float step);
// Queues folder + file into slot (the folder ends with a backslash).
void QueueMenuImage(const char* folder, const char* file, int* slot);
// Deletes an image family and zeroes its handle (nothing for 0 or -1 but the zeroing).
void FreeMenuImage(int& handle);

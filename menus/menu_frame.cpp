// The menu scenes' shared frame and drawing steps (see menu_frame.h).
#include "menus/menu_frame.h"

#include <cstdio>
#include <cstring>

#include "app/action_input.h"
#include "app/sound.h"

#include "app/asset_queue.h"
#include "app/main_loop_state.h"
#include "app/scenes.h"
#include "app/window.h"
#include "data/doll_services.h"
#include "kit/kit.h"
#include "kit/system.h"

// Clamps fade to 0 to 255 and returns true only when it reaches the end it is moving toward: 20
// with -32 gives 0 and true.
bool StepMenuFade(std::int32_t& fade, int delta) {
    fade += delta;
    if (fade <= 0) {
        fade = 0;
        return delta < 0;
    }
    if (fade >= 255) {
        fade = 255;
        return delta > 0;
    }
    return false;
}

bool MenuLoadsDone() {
    const int pending = KitPendingLoadCount();
    // A negative pending count counts as not done; the kit's loads, the queue and its overflow
    // must all be empty.
    return pending >= 0 && pending + load_queue_count + load_queue_overflow == 0;
}

bool MenuDrawAllowed() { return (KitIsWindowActive() || KitIsWindowed()) && draw_this_frame; }

// The half page is drawn onto menu_half_canvas, and ShowHalfPage then stretches it over the whole
// game buffer.
void BeginHalfPage() {
    KitSetDrawTarget(menu_half_canvas);
    KitClearTarget(nullptr);
}

void ShowHalfPage() {
    KitSetDrawTarget(game_buffer);
    KitDrawImageStretched(0, 0, kGameWidth, kGameHeight, menu_half_canvas, 1);
}

void DrawMenuCover(std::int32_t fade, int grey) {
    // With fade 0 nothing is drawn; otherwise a grey fill is blended at alpha `fade`, and the
    // blend is reset to 255 afterwards.
    if (fade < 1) return;
    KitFillImage(menu_canvas, grey, grey, grey, 255);
    KitSetBlendMode(17, fade);
    KitDrawImage(0, 0, menu_canvas, 0);
    KitSetBlendMode(17, 255);
}

void ReleaseAllDollSprites() {
    std::memset(sprite_in_use, 0, sizeof(sprite_in_use));
    std::memset(sprite_release_pending, 1, sizeof(sprite_release_pending));
}

void FreeMenuImage(int& handle) {
    // Both 0 and -1 count as no image; the handle is left at 0 either way.
    if (handle != 0 && handle != -1) KitDeleteImageFamily(handle);
    handle = 0;
}

bool MenuPressed(int action) { return GetActionInput(action) == 1; }

bool MenuRepeats(int action) {
    const int hold = GetActionInput(action);
    // True on the press (hold 1) and then every 16 frames: 1, 17, 33.
    return hold > 0 && hold % 16 == 1;
}

bool MoveMenuCursor(std::int8_t& cursor, int count) {
    if (count < 1) return false;
    // Up wraps backwards: with count 3, cursor 0 becomes 2.
    if (MenuRepeats(3)) cursor = static_cast<std::int8_t>((cursor + count - 1) % count);
    else if (MenuRepeats(0)) cursor = static_cast<std::int8_t>((cursor + 1) % count);
    else return false;
    PlaySe(2);
    return true;
}

void MoveMenuValue(float& value, float target, float step) {
    // Steps toward the target and snaps to it once within one step.
    if (value < target - step) value += step;
    else if (value > target + step) value -= step;
    else value = target;
}

void QueueMenuImage(const char* folder, const char* file, int* slot) {
    char path[160];
    std::snprintf(path, sizeof(path), "%s%s", folder, file);
    QueueLoadGraph(path, slot);
}

// The switch happens later: RunMenuFrame fades out, frees the scene and then sets scene_id to this
// scene.
void LeaveMenuScene(MenuFrame& frame, std::uint8_t scene) {
    frame.return_scene = scene;
    frame.state = kMenuFadeOut;
}

void ReturnUnopenedMenu(const char* scene_name) {
    KitLogFormat("%sは開かれずに入られたため、場面%dに戻ります\n", scene_name, static_cast<int>(scene_entered_from));
    scene_id = scene_entered_from;
}

namespace {

void DrawMenuFrame(const MenuFrame& frame, const MenuSceneSteps& steps) {
    if (!MenuDrawAllowed()) return;
    if (steps.half_size) BeginHalfPage();
    else KitSetDrawTarget(game_buffer);
    if (steps.draw_page) steps.draw_page();
    if (steps.half_size) ShowHalfPage();
    DrawMenuCover(frame.fade);
}

}  // namespace

// States run init, load, fade in, main, fade out, free; the fallthroughs let init, load and the
// first fade step happen in one frame.
void RunMenuFrame(MenuFrame& frame, const MenuSceneSteps& steps) {
    switch (frame.state) {
    case kMenuInit:
        frame.fade = 255;
        if (steps.init) steps.init();
        frame.state = kMenuLoad;
        [[fallthrough]];
    case kMenuLoad:
        // queue runs on every frame of the load state until all loads are done.
        if (steps.queue) steps.queue();
        if (!MenuLoadsDone()) return;
        frame.state = kMenuFadeIn;
        [[fallthrough]];
    case kMenuFadeIn:
        if (StepMenuFade(frame.fade, -kMenuFadeStep)) frame.state = kMenuMain;
        break;
    case kMenuMain:
        if (steps.main) steps.main();
        break;
    case kMenuFadeOut:
        if (StepMenuFade(frame.fade, kMenuFadeStep)) frame.state = kMenuFree;
        break;
    case kMenuFree:
        if (steps.free) steps.free();
        scene_id = frame.return_scene;
        // The state goes back to init so the next entry starts over; free returns before drawing.
        frame.state = kMenuInit;
        return;
    default:
        frame.state = kMenuInit;
        return;
    }
    // Drawing follows every state except free, unknown states and an unfinished load.
    DrawMenuFrame(frame, steps);
}

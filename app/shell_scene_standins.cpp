// Stand-ins of the shell's later scenes (see shell_scene_standins.h): the opening hands straight over to
// the title, the title starts the game on confirm, the settings screen returns at once.
#include "app/shell_scene_standins.h"

#include "app/action_input.h"
#include "app/scenes.h"
#include "kit/gfx.h"

int opening_movie = 0;
int opening_state = 0;
int opening_cover_alpha = 0;

namespace {
std::uint8_t settings_return_scene = SceneOpening;
constexpr int kConfirmAction = 5;
}  // namespace

void OpenSettings(std::uint8_t return_scene) { settings_return_scene = return_scene; }
void SettingsScene() { scene_id = settings_return_scene; }

void RunOpeningScene() {
    if (opening_movie != 0 && opening_movie != -1) KitDeleteImageFamily(opening_movie);
    opening_movie = 0;
    scene_id = SceneTitle;
}

int RunTitleScene() {
    if (GetActionInput(kConfirmAction) == 1) {
        scene_id = SceneField;
        return SceneField;
    }
    return SceneTitle;
}

void ResetTitleScreen() {}
void QueueTitleGraphics() {}
void RunNameInputScene() {}
void SetupTextInputLook() {}

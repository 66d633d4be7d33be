// Handing the field over to another scene from an event script, and the name-input opcode that uses it.
// Called by the event interpreter.
#include "field/event_handover.h"

#include <algorithm>

#include "app/name_input.h"
#include "app/scenes.h"
#include "app/talk_window.h"
#include "data/player_state.h"
#include "field/event_interpreter.h"
#include "field/player.h"
#include "kit/sjis.h"
#include "menus/doll_menu.h"

namespace {
constexpr int kHandoverFadeStep = 24;
constexpr int kRenameDoll = 1;  // opcode 16's a0 that renames a party doll

void OpenNameInputForEvent(const EventInstruction& in) {
    if (in.a0 == kRenameDoll)
        OpenNameInput(KitFieldText(event_doll.nickname).c_str(), kRenameDoll, SceneField);
    else
        OpenNameInput(nullptr, static_cast<std::uint8_t>(in.a0), SceneField);
    scene_id = SceneNameInput;
}
}  // namespace

int RunSceneHandover(const EventInstruction& in, void (*setup)(const EventInstruction& in)) {
    if (event_step == 0) scene_fade_out = 1;
    if (scene_fade_out) {
        screen_fade_white = 0;
        screen_fade_alpha = static_cast<std::uint8_t>(std::min(screen_fade_alpha + kHandoverFadeStep, 255));
        if (screen_fade_alpha == 255) {
            setup(in);
            scene_fade_out = 0;
        }
        return 1;
    }
    // Back from the other scene: the cover fades out before the script goes on.
    screen_fade_alpha = static_cast<std::uint8_t>(std::max(screen_fade_alpha - kHandoverFadeStep, 0));
    return screen_fade_alpha == 0 ? 0 : 1;
}

int RunNameInputOpcode(const EventInstruction& in) {
    if (RunSceneHandover(in, OpenNameInputForEvent) != 0) return 1;
    if (in.a0 == kRenameDoll) SetPartyDollNickname(message_arg, doll_menu_choice);
    return 0;
}

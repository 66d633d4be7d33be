// Event opcodes that open another scene behind the hand-over fade and read its result when the field
// runs again, and the random companion. Called by the event interpreter.
#include "field/event_scene_openers.h"

#include "app/scenes.h"
#include "data/data_tables.h"
#include "data/player_state.h"
#include "kit/kit.h"
#include "menus/costume.h"
#include "menus/doll_book.h"
#include "menus/doll_box.h"
#include "menus/doll_menu.h"
#include "menus/ending.h"
#include "menus/menu_scenes.h"
#include "menus/reincarnation.h"
#include "net/net_scene.h"

namespace {

// A jump operand of 33 means the next instruction; opcode 42 tests for it so that a cancelled
// costume scene with a0 = 33 goes on instead of jumping.
constexpr int kNextSlot = 33;
// Opcode 39 draws at most 2048 times; if no draw finds a species with a first style,
// companion_species keeps the last drawn value and no companion doll is made.
constexpr int kCompanionDraws = 2048;
constexpr int kLastSpecies = 511;

// Each Open function is a `setup` for RunSceneHandover: it runs in the frame the cover reaches
// black, opens its scene with the field as the scene to come back to, and sets scene_id.
void OpenDollChoice(const EventInstruction&) {
    OpenDollPicker(kDollMenuEvent, 1, SceneField, 0);
    // The picker's party is copied from party slots 0-5 as they are when the scene opens.
    for (int i = 0; i < 6; ++i) menu_party[i] = GetPartyDoll(i);
    scene_id = SceneDollMenu;
}
void OpenBox(const EventInstruction&) {
    EnterDollBoxFromEvent();
    scene_id = SceneDollBox;
}
void OpenNetwork(const EventInstruction&) {
    OpenNetBattleScene(SceneField);
    scene_id = SceneNetBattle;
}
void OpenRebirth(const EventInstruction&) {
    OpenReincarnation(SceneField);
    scene_id = SceneReincarnation;
}
void OpenCompanionChoice(const EventInstruction&) {
    OpenDollBook(kBookCompanion, SceneField);
    scene_id = SceneDollBook;
}
void OpenTheEnding(const EventInstruction&) {
    OpenEnding(SceneField);
    scene_id = SceneEnding;
}
void OpenCostumes(const EventInstruction&) {
    OpenCostume(SceneField);
    scene_id = SceneCostume;
}

}  // namespace

// The first switch picks the scene; an opcode with no scene moves on without any fade. Once
// RunSceneHandover returns 0 the field is showing again, and the second switch reads what the
// scene left.
EventTurn RunSceneOpenerOpcode(const EventInstruction& in) {
    void (*setup)(const EventInstruction&) = nullptr;
    switch (in.opcode) {
        case 18: setup = OpenDollChoice; break;
        case 25: setup = OpenBox; break;
        case 34: setup = OpenNetwork; break;
        case 35: setup = OpenRebirth; break;
        case 38: setup = OpenCompanionChoice; break;
        case 40: setup = OpenTheEnding; break;
        case 42: setup = OpenCostumes; break;
        default: return EventNext();
    }
    if (RunSceneHandover(in, setup) != 0) return EventWait();
    switch (in.opcode) {
        case 18: {
            // Also on a cancel: slot 255 gives an empty doll.
            DollCore chosen;
            SetEventDoll(*GetPartyDollCore(doll_menu_choice, &chosen));
            // Slot 255 is taken as a cancel: the program jumps to a0 as it stands, with no test
            // for 33.
            return doll_menu_choice == 255 ? EventJump(in.a0) : EventNext();
        }
        case 38:
            // A companion_species of 0 after the book closes means no companion was picked, so no
            // companion doll is made.
            if (player_state.companion_species == 0) return EventJumpOrNext(in.a0);
            MakeCompanionDoll();
            return EventNext();
        case 42: return costume.cancelled && in.a0 != kNextSlot ? EventJump(in.a0) : EventNext();
        default: return EventNext();
    }
}

EventTurn RunRandomCompanionOpcode() {
    for (int draw = 0; draw < kCompanionDraws; ++draw) {
        player_state.companion_species = static_cast<std::uint16_t>(KitRandom(kLastSpecies));
        // Only a species whose first form has a nonzero style_kind is accepted; any other draw is
        // tried again.
        if (GetSpeciesRecord(player_state.companion_species)->forms[0].style_kind != 0) {
            MakeCompanionDoll();
            break;
        }
    }
    return EventNext();
}

// The doll menu's state, its opening call, the frame's init and the mode dispatcher: doll list, command
// list, reorder, send-out check and the network time limit (see doll_menu.h).
#include "menus/doll_menu.h"

#include <cstring>

#include "app/action_input.h"
#include "app/scenes.h"
#include "app/sound.h"
#include "battle/battle_records.h"
#include "data/player_state.h"
#include "data/text_tables.h"
#include "kit/system.h"
#include "battle/ailments.h"
#include "menus/doll_routines.h"
#include "menus/doll_status.h"
#include "menus/menu_scenes.h"
#include "net/net_time_limit.h"

// Shared with the drawing and item files. OpenDollPicker sets the opening fields, and DollMenuInit
// resets the per-visit ones. DollMenuInit does not touch cursor, kind or item, so they keep their
// values through a trip to the status or reinforce scene.
DollMenuState doll_menu = {};
PartyDoll* menu_party[6] = {};
// This holds a party slot only after the choose command, an accepted send-out or the time limit's
// pick. The cancelling exits write 255 here.
std::uint8_t doll_menu_choice = 255;

namespace {

constexpr float kSelectedOffset = -16.0f;
// Reorder waits until both swapped slots reach exactly this offset before it exchanges the dolls.
constexpr float kSwappedOutOffset = -409.0f;

void Leave(std::uint8_t scene) { LeaveMenuScene(doll_menu.frame, scene); }

// The lists passed here hold at most five codes, which is the size of commands. The command cursor
// always restarts at the first entry.
void SetCommands(std::initializer_list<std::uint8_t> codes) {
    doll_menu.command_count = 0;
    for (std::uint8_t code : codes) doll_menu.commands[doll_menu.command_count++] = code;
    doll_menu.command_cursor = 0;
}

// Returns 0 when the species and style cannot learn the card. Returns -1 when a known skill equals
// card_skill, or when a known skill and card_skill are both in the exclusive group. Otherwise it
// returns 1. For example, a learnable card whose exclusive skill meets another exclusive skill in
// the second slot gives -1.
int WorkOutLearnable(const DollCore& core) {
    const int learnable = CanLearnSkillCard(doll_menu.item - kFirstSkillCard, GetSpeciesRecord(core.species),
                                            core.style) ? 1 : 0;
    if (learnable != 1) return learnable;
    for (int k = 0; k < 4; ++k) {
        const std::uint16_t s = core.skills[k];
        if (s == doll_menu.card_skill || !IsCardSkillCompatible(s)) return -1;
    }
    return 1;
}

// Runs each time the frame initialises. hp_shown starts at the current bar width, so the bars do
// not grow from zero on opening. For example, 30 HP of 57 gives 30*95/57 = 50.
void DollMenuInit() {
    DollMenuState& m = doll_menu;
    m.on_back_button = 0;
    m.old_accessory = 0;
    m.swap_step = 0;
    m.swap_source = 0;
    m.swap_target = 0;
    // CompactParty runs before menu_party is read, so the count below sees the party after it.
    CompactParty();
    m.party_count = 0;
    for (int i = 0; i < 6; ++i) {
        m.slot_offset[i] = 0;
        m.learnable[i] = 0;
        PartyDoll* doll = menu_party[i];
        if (!doll) {
            m.hp_shown[i] = 0;
            continue;
        }
        // Empty slots too: max HP is never below level + 10, so this never divides by zero.
        m.hp_shown[i] = static_cast<float>(doll->hp * 95 / DollMaxHp(*doll));
        DollCore core;
        UnscrambleDollCore(&doll->stored, &core);
        // A doll with species 0 is left out of party_count, and party_count bounds both the cursor
        // and the slots drawn.
        if (core.species == 0) continue;
        ++m.party_count;
        // Only a skill card's menu shows or uses it; asking for any other item would mark card bits
        // of whatever skill that item's column happens to hold.
        if (m.kind == kDollMenuLearnCard) m.learnable[i] = WorkOutLearnable(core);
    }
}

// Runs only while the frame is in its main state. When cancelling is allowed, input 2 moves onto
// the back button and input 1 returns to the list. Confirming on the back button, or cancelling,
// leaves with no choice.
void DollList() {
    DollMenuState& m = doll_menu;
    if (m.frame.state != kMenuMain) return;
    if (m.cancel_allowed) {
        if (MenuPressed(2)) {
            m.on_back_button = 1;
            PlaySe(2);
        } else if (MenuPressed(1)) {
            m.on_back_button = 0;
            PlaySe(2);
        }
    }
    if (m.on_back_button) {
        if (MenuPressed(5) || MenuPressed(6)) {
            doll_menu_choice = 255;
            Leave(m.return_scene);
            PlaySe(4);
        }
    } else {
        MoveMenuCursor(m.cursor, m.party_count);
        if (MenuPressed(5)) {
            // The first switch fills the command column for the kinds that use one. The second
            // switch picks the submode each kind continues in.
            switch (m.kind) {
            case kDollMenuParty: SetCommands({kCmdStatus, kCmdReorder, kCmdAccessory, kCmdReinforce, kCmdBack}); break;
            case kDollMenuEvent:
            case kDollMenuReincarnate: SetCommands({kCmdChoose, kCmdStatus, kCmdBack}); break;
            case kDollMenuSendOut: SetCommands({kCmdSendOut, kCmdStatus, kCmdBack}); break;
            default: break;
            }
            switch (m.kind) {
            case kDollMenuParty:
            case kDollMenuEvent:
            case kDollMenuReincarnate:
            case kDollMenuSendOut:
                m.submode = kSubCommands;
                PlaySe(3);
                break;
            case kDollMenuUseItem:
            case kDollMenuBattleItem:
                m.submode = kSubUseItem;
                m.step = 0;
                m.timer = 0;
                break;
            case kDollMenuGive:
                m.submode = kSubGive;
                m.step = 0;
                m.timer = 0;
                PlaySe(3);
                break;
            case kDollMenuLearnCard:
                // Only a doll marked 1 by WorkOutLearnable can take the card. Dolls marked 0 or -1
                // get the refusal sound.
                if (m.learnable[m.cursor] == 1) {
                    // OpenReinforce does not reset skill_to_learn, so the skill set here survives
                    // the call.
                    reinforce_entry.skill_to_learn = m.card_skill;
                    OpenReinforce(1);
                    Leave(SceneReinforce);
                    PlaySe(3);
                } else {
                    PlaySe(5);
                }
                break;
            default: break;
            }
        } else if (MenuPressed(6) && m.cancel_allowed) {
            doll_menu_choice = 255;
            Leave(m.return_scene);
            PlaySe(4);
        }
    }
    // The state is read again after the branches above, which can call Leave. Inputs 12 and 4
    // close the whole pause menu, and they do so only when the menu was opened from the field.
    if (m.frame.state == kMenuMain && m.return_scene == SceneField && (MenuPressed(12) || MenuPressed(4))) {
        pause_close_requested = 1;
        doll_menu_choice = 255;
        Leave(SceneField);
        PlaySe(4);
    }
}

// Only the send-out kind passes its time limit to the status view. The view receives all six
// menu_party entries, and the status scene comes back to this menu through ComesBack.
void OpenStatusOfCursor() {
    DollMenuState& m = doll_menu;
    std::uint8_t view = kStatusParty, limited = 0;
    if (m.kind == kDollMenuSendOut) {
        view = kStatusBattleTeam;
        limited = m.time_limited;
    } else if (m.kind == kDollMenuReincarnate) {
        view = kStatusReincarnate;
    }
    ResetDollStatusView();
    OpenDollStatus(m.cursor, view, SceneDollMenu, limited);
    for (int i = 0; i < 6; ++i) SetDollStatusEntry(i, menu_party[i]);
    Leave(SceneDollStatus);
}

void CommandList() {
    DollMenuState& m = doll_menu;
    // With no commands filled in, confirming and cancelling are both ignored.
    if (m.command_count < 1) return;
    MoveMenuCursor(m.command_cursor, m.command_count);
    if (MenuPressed(6)) {
        m.submode = kSubDolls;
        PlaySe(4);
        return;
    }
    if (!MenuPressed(5)) return;
    // The confirm sound plays for every command, including Back.
    PlaySe(3);
    switch (m.commands[m.command_cursor]) {
    case kCmdStatus: OpenStatusOfCursor(); break;
    case kCmdReorder:
        m.mode = kModeReorder;
        m.swap_step = 1;
        // Source and target start on the same slot, and Reorder ignores confirm until the target
        // moves away.
        m.swap_source = m.swap_target = m.cursor;
        m.timer = 0;
        break;
    case kCmdAccessory: {
        m.mode = kModeAccessory;
        m.step = 0;
        DollCore core;
        UnscrambleDollCore(&menu_party[m.cursor]->stored, &core);
        // The take choice is offered only while the doll holds an accessory.
        if (core.accessory != 0) SetCommands({kCmdGiveAccessory, kCmdTakeAccessory, kCmdBack});
        else SetCommands({kCmdGiveAccessory, kCmdBack});
        break;
    }
    case kCmdReinforce:
        Leave(SceneReinforce);
        OpenReinforce(0);
        break;
    case kCmdChoose:
        doll_menu_choice = static_cast<std::uint8_t>(m.cursor);
        Leave(m.return_scene);
        break;
    case kCmdSendOut:
        m.mode = kModeSendOut;
        m.step = 0;
        m.timer = 0;
        break;
    case kCmdBack: m.submode = kSubDolls; break;
    default: break;
    }
}

// Works in steps. Step 1 chooses the target, step 2 slides both slots off, swaps them and moves
// on, step 3 slides them back, and the default case waits. src and dst are read on entry, and step
// 1 does not use them.
void Reorder() {
    DollMenuState& m = doll_menu;
    const int src = m.swap_source, dst = m.swap_target;
    switch (m.swap_step) {
    case 1:
        MoveMenuCursor(m.swap_target, m.party_count);
        for (int i = 0; i < 6; ++i)
            MoveMenuValue(m.slot_offset[i], (i == m.swap_source || i == m.swap_target) ? kSelectedOffset : 0.0f, 3.0f);
        if (MenuPressed(5) && m.swap_target != m.swap_source) {
            m.swap_step = 2;
            PlaySe(3);
        } else if (MenuPressed(6)) {
            m.swap_step = 4;
            // Cancelling sets the timer to 60, so the next frame's ++timer gives 61 > 7 and the
            // list returns at once.
            m.timer = 60;
            PlaySe(4);
        }
        return;
    case 2:
        MoveMenuValue(m.slot_offset[src], kSwappedOutOffset, 32.0f);
        MoveMenuValue(m.slot_offset[dst], kSwappedOutOffset, 32.0f);
        if (m.slot_offset[src] == kSwappedOutOffset && m.slot_offset[dst] == kSwappedOutOffset) {
            SwapPartyDolls(src, dst);
            // The cursor follows the moved doll to its new slot.
            m.cursor = static_cast<std::int8_t>(dst);
            m.swap_step = 3;
        }
        return;
    case 3:
        MoveMenuValue(m.slot_offset[src], kSelectedOffset, 32.0f);
        MoveMenuValue(m.slot_offset[dst], kSelectedOffset, 32.0f);
        if (m.slot_offset[src] == kSelectedOffset && m.slot_offset[dst] == kSelectedOffset) {
            m.swap_step = 4;
            m.timer = 0;
        }
        return;
    default:
        // A finished swap starts at 0, so eight more frames pass (timer 8 > 7) before the list
        // returns.
        if (++m.timer > 7) {
            m.swap_step = 0;
            m.mode = kModeList;
        }
        return;
    }
}

void SendOutCheck() {
    DollMenuState& m = doll_menu;
    // The decision is made once, on the first frame. Step 2 means missing or fainted, step 1 means
    // already in battle, step 10 means accepted and step 3 means the active doll cannot be
    // withdrawn. A forced switch, where cancel is not allowed, is always accepted for a living
    // doll that is not active.
    if (m.step == 0) {
        const PartyDoll* doll = menu_party[m.cursor];
        if (!doll || doll->hp < 1) m.step = 2;
        else if (m.cursor == ActiveBattleSlot()) m.step = 1;
        else if (CanSwitchOut(0) || !m.cancel_allowed) m.step = 10;
        else m.step = 3;
        m.timer = 0;
        if (m.step == 10) {
            doll_menu_choice = static_cast<std::uint8_t>(m.cursor);
            Leave(m.return_scene);
        } else {
            PlaySe(5);  // refused: heard as well as written on the message line
        }
        return;
    }
    // Step 10 has already left, so it waits here without counting.
    if (m.step == 10) return;
    ++m.timer;
    // A refusal message stays for up to 60 frames or until confirm or cancel, then the list
    // returns.
    if (m.timer >= 60 || MenuPressed(5) || MenuPressed(6)) {
        m.mode = kModeList;
        m.step = 0;
    }
}

// Checked every frame once the time has run out. A cancellable menu leaves with no choice.
// Otherwise the cursor's doll is taken only if it lives and is not active. If not, nothing happens
// until the cursor rests on such a doll.
void TimeLimit() {
    DollMenuState& m = doll_menu;
    if (m.frame.state != kMenuMain) return;
    if (GetNetTimeLeft() > 0) return;  // the doll menu's time is up at exactly 0 ms
    if (m.cancel_allowed) {
        doll_menu_choice = 255;
        Leave(m.return_scene);
        return;
    }
    const PartyDoll* doll = menu_party[m.cursor];
    if (doll && doll->hp > 0 && m.cursor != ActiveBattleSlot()) {
        doll_menu_choice = static_cast<std::uint8_t>(m.cursor);
        Leave(m.return_scene);
    }
}

void DollMenuMain() {
    DollMenuState& m = doll_menu;
    switch (m.mode) {
    case kModeList:
        switch (m.submode) {
        case kSubDolls: DollList(); break;
        case kSubCommands: CommandList(); break;
        case kSubUseItem: DollMenuUseItem(); break;
        case kSubGive: DollMenuGiveAccessory(); break;
        default: break;
        }
        break;
    case kModeReorder: Reorder(); break;
    case kModeAccessory: DollMenuAccessory(); break;
    case kModeSendOut: SendOutCheck(); break;
    default: break;
    }
    // Reorder moves its own offsets. In every other mode, the cursor's slot eases toward -16 and
    // the rest ease toward 0, 3 per frame. While the back button is chosen, every slot eases
    // toward 0.
    if (m.mode != kModeReorder) {
        for (int i = 0; i < 6; ++i) {
            const bool selected = i == m.cursor && !m.on_back_button;
            MoveMenuValue(m.slot_offset[i], selected ? kSelectedOffset : 0.0f, 3.0f);
        }
    }
    // The time limit is checked after the mode's work, whatever the mode.
    if (m.time_limited) TimeLimit();
}

// Entered through OpenDollPicker, with all six dolls to show.
bool DollMenuReady() {
    if (!doll_menu.opened) return false;
    for (const PartyDoll* doll : menu_party)
        if (!doll) return false;
    return true;
}

// The doll status, the reinforce scene and the accessory chooser come back to the menu where it was;
// any other scene ends the opening.
bool ComesBack(std::uint8_t scene) {
    // Opened from the item bag, a return to the item bag is the final exit and clears opened.
    return scene == SceneDollStatus || scene == SceneReinforce ||
           (scene == SceneItemBag && doll_menu.return_scene != SceneItemBag);
}

const MenuSceneSteps kDollMenuSteps = {DollMenuInit, QueueDollMenuImages, DollMenuMain, DrawDollMenuPage,
                                       FreeDollMenuImages, true};

}  // namespace

std::uint8_t ActiveBattleSlot() { return battle_sides[0].active_slot; }

int DollMaxHp(const PartyDoll& doll) { return GetPartyDollStat(&doll, 0, 0); }

// frame.state is set to init so the next DollMenuScene call first runs the readiness check.
void OpenDollPicker(std::uint8_t kind, std::uint8_t cancel_allowed, std::uint8_t return_scene,
                    std::uint8_t time_limited) {
    DollMenuState& m = doll_menu;
    m.opened = 1;
    m.kind = kind;
    m.cancel_allowed = cancel_allowed;
    m.return_scene = return_scene;
    m.time_limited = time_limited;
    m.frame.state = kMenuInit;
    m.mode = kModeList;
    m.submode = kSubDolls;
    m.command_count = 0;
    m.cursor = 0;
    m.item = 0;
    QueueDollMenuImages();
}

void DollMenuScene() {
    DollMenuState& m = doll_menu;
    // A menu that was not opened, or that lacks any of the six dolls, never reaches RunMenuFrame.
    if (m.frame.state == kMenuInit && !DollMenuReady()) {
        m.opened = 0;
        doll_menu_choice = 255;  // the caller sees a cancelled choice
        ReturnUnopenedMenu("人形メニュー");
        return;
    }
    RunMenuFrame(m.frame, kDollMenuSteps);
    // Once the frame has left for a scene outside ComesBack, opened is cleared. Any later return
    // then needs a new OpenDollPicker.
    if (m.frame.state == kMenuInit && scene_id != SceneDollMenu && !ComesBack(scene_id)) m.opened = 0;
}

void OpenReinforce(std::uint8_t mode) {
    // A cursor outside 0-5 falls back to slot 0.
    const int slot = doll_menu.cursor >= 0 && doll_menu.cursor < 6 ? doll_menu.cursor : 0;
    reinforce_entry.state = 0;
    reinforce_entry.return_scene = SceneDollMenu;
    reinforce_entry.slot = static_cast<std::uint8_t>(slot);
    reinforce_entry.target = GetPartyDoll(slot);
    reinforce_work = *reinforce_entry.target;
    reinforce_entry.yes_no_shown = 0;
    reinforce_entry.open_mode = mode;
}

bool IsCardSkillCompatible(std::uint16_t skill) {
    return !(InExclusiveGroup(skill) && InExclusiveGroup(doll_menu.card_skill));
}

const SkillRecord& GetCardSkillRecord() { return GetSkillRecord(doll_menu.card_skill); }

// The command phase (see command_phase.h): menus and refusals for side 0, then the opponent's choice,
// the exchange with a peer, the speed and action orders, and the turn's phases in the queue.
#include "battle/command_phase.h"

#include <cstdio>

#include "app/action_input.h"
#include "app/message_window.h"
#include "app/scenes.h"
#include "app/sound.h"
#include "battle/battle_command.h"
#include "battle/battle_hud.h"
#include "battle/battle_end.h"
#include "battle/battle_frame.h"
#include "battle/battle_message.h"
#include "battle/battle_records.h"
#include "battle/battle_screen.h"
#include "battle/battle_setup.h"
#include "battle/command_rules.h"
#include "battle/opponent_ai.h"
#include "battle/turn_exchange.h"
#include "battle/turn_phase_steps.h"
#include "data/data_tables.h"
#include "data/text_tables.h"
#include "kit/system.h"
#include "menus/item_bag.h"
#include "net/net_time_limit.h"

// The command phase's state: 0 begins the choice, 1 is the main menu and 2 the skill menu. 3 and
// 5-14 are refusal messages, 4 is escape, 15-16 the network surrender prompt, 10-11 the switch and
// 20-21 the bag. 50-52 send and exchange the command, and 100 queues the turn; any other value
// ends the phase at once.
std::int32_t command_state = 0;
// Counts the frames waited in state 15; the surrender prompt opens at 30.
std::int32_t command_frame = 0;
std::int32_t surrender_cursor = 0;
// Restored when the skill menu opens, but only if remembered_skill_owner equals side 0's active
// slot. Otherwise the current skill_slot is kept, with -1 turned into 0.
std::int32_t remembered_skill_cursor = 0;
std::uint8_t remembered_skill_owner = 255;
// Cleared by QueueTurn for the turn's item phases.
std::int32_t item_phase_state = 0;

namespace {

constexpr int kActionDown = 0, kActionLeft = 1, kActionRight = 2, kActionUp = 3, kActionConfirm = 5, kActionCancel = 6;
constexpr int kSeCursor = 2, kSeConfirm = 3, kSeCancel = 4, kSeRefused = 5;
// 90000 ms, that is, 90 seconds per turn.
constexpr int kTimeLimitMs = 90000;

// RunBattleMessage's progress for the refusal and escape messages. It is zeroed before each
// refusal so the message starts over.
std::int32_t message_hold = 0;

// Only an input value of exactly 1 counts as a press.
bool Pressed(int action) { return GetActionInput(action) == 1; }

// turn_timer_shown is set only by the network set-up and is cleared by StartBattle.
bool IsNetwork() { return turn_timer_shown != 0; }
// A network battle's command runs against the one network countdown (90 seconds a turn).
bool TimedOut() { return IsNetwork() && GetNetTimeLeft() <= 0; }
BattleDoll& Own() { return battle_sides[0].doll; }
std::uint16_t FoeAbility() { return battle_sides[1].doll.ability; }

// A locked slot the doll can no longer use lets go of the lock.
void DropStaleLock(BattleDoll& doll) {
    // A nonzero CheckSkillUsable result means the locked slot can't be used. Clearing both lock
    // fields frees the doll's other skills before the chosen one is checked.
    if (doll.locked_slot != -1 && CheckSkillUsable(static_cast<std::uint32_t>(doll.locked_slot), &doll, 0, FoeAbility()) != 0) {
        doll.locked_slot = -1;
        doll.lock_turns = 0;
    }
}

void ToSendCommand() {
    battle_message_shown = 1;
    ResetMessageWindow();
    command_state = 50;
}

// The time limit ran out: the first usable skill, or the fallback attack.
void ChooseAutomatically() {
    PlaySe(kSeConfirm);
    BattleDoll& doll = Own();
    // -1 means no slot was found. It stays -1 when every slot is refused, even after the lock is
    // dropped, and then the fallback below is used.
    own_command.skill_slot = -1;
    if (CountUsableSkills(&doll, 0, FoeAbility()) > 0) {
        DropStaleLock(doll);
        remembered_skill_owner = battle_sides[0].active_slot;
        for (int slot = 0; slot < 4; ++slot) {
            if (CheckSkillUsable(static_cast<std::uint32_t>(slot), &doll, 0, FoeAbility()) != 0) continue;
            own_command.skill_slot = slot;
            doll.current_skill = doll.skills[slot];
            remembered_skill_cursor = slot;
            break;
        }
    }
    if (own_command.skill_slot == -1) {
        doll.current_skill = kNoUsableSkill;
        own_command.skill_id = kNoUsableSkill;
    }
    ToSendCommand();
}

// The switch and item entries: the screen fades out and the phase comes back to `next`.
void FadeOutTo(int next) {
    PhaseQueue* queue = GetPhaseQueue();
    queue->phase[0] = kPhaseScreenFade;
    // The fade runs first; the command phase then resumes in state next (10 switch, 20 bag), which
    // fades back in as it opens the menu.
    queue->phase[1] = kPhaseCommand;
    screen_fade_to_clear = 0;
    screen_fade_step = 24;
    command_state = next;
}

void FadeInFromMenu() {
    PhaseQueue* queue = GetPhaseQueue();
    queue->phase[0] = kPhaseScreenFade;
    queue->phase[1] = kPhaseCommand;
    screen_fade_to_clear = 1;
    screen_fade_step = 24;
}

// The text of a skill-menu refusal (sub-states 3-14).
void RefusalText(char (&text)[kBattleMessageBytes]) {
    const BattleDoll& doll = Own();
    // Looked up for every refusal, though only texts 13 and 14 use it.
    const char* accessory = GetTableString(GetHeldItem(doll), GetItemTable().name);
    switch (command_state) {
    case 3: std::snprintf(text, sizeof(text), "ＳＰがない！"); break;
    case 6:
        // The & 3 keeps the index within the four skill slots.
        std::snprintf(text, sizeof(text), "今は %sしか\\n使うことが できない！",
                      GetSkillRecord(doll.skills[doll.locked_slot & 3]).name);
        break;
    case 7: std::snprintf(text, sizeof(text), "今は 攻撃スキルしか\\n使うことが できない！"); break;
    case 8: std::snprintf(text, sizeof(text), "このスキルは 呪われている！"); break;
    case 9: std::snprintf(text, sizeof(text), "同じスキルを 続けて\\n使うことが できない！"); break;
    case 12: std::snprintf(text, sizeof(text), "アビリティの 効果で\\nこのスキルを 使えない！"); break;
    case 13:
        std::snprintf(text, sizeof(text), "%sの 効果で\\n%sしか 使えない！", accessory,
                      GetSkillRecord(doll.skills[doll.choice_slot & 3]).name);
        break;
    case 14: std::snprintf(text, sizeof(text), "%sの 効果で\\n変化スキルを 使えない！", accessory); break;
    default: std::snprintf(text, sizeof(text), "今は このスキルを\\n使うことが できない！"); break;
    }
}

int RefusalState(int reason) {
    switch (reason) {
    case kSkillNoSp: return 3;
    case kSkillLocked: return 6;
    case kSkillTension: return 7;
    case kSkillCursed: return 8;
    case kSkillNoRepeat: return 9;
    case kSkillBlockedByAbility: return 12;
    case kSkillChoiceLocked: return 13;
    case kSkillHairpin: return 14;
    // Any reason not listed gets state 5, the general refusal text.
    default: return 5;
    }
}

void MainMenu() {
    BattleDoll& doll = Own();
    if (Pressed(kActionRight)) {
        own_command.menu_entry = (own_command.menu_entry + 1) % 4;
        PlaySe(kSeCursor);
    } else if (Pressed(kActionLeft)) {
        // Adding 3 mod 4 moves left with wrap-around: entry 0 goes to 3.
        own_command.menu_entry = (own_command.menu_entry + 3) % 4;
        PlaySe(kSeCursor);
    } else if (Pressed(kActionConfirm)) {
        PlaySe(kSeConfirm);
        switch (own_command.menu_entry) {
        case 0:
            // With no usable skill, the fallback attack is sent at once without opening the skill
            // menu.
            if (CountUsableSkills(&doll, 0, FoeAbility()) < 1) {
                doll.current_skill = kNoUsableSkill;
                own_command.skill_id = kNoUsableSkill;
                own_command.skill_slot = -1;
                ToSendCommand();
            } else {
                command_state = 2;
                ResetMessageWindow();
                if (remembered_skill_owner == battle_sides[0].active_slot) own_command.skill_slot = remembered_skill_cursor;
                remembered_skill_owner = battle_sides[0].active_slot;
                if (own_command.skill_slot == -1) own_command.skill_slot = 0;
            }
            break;
        case 1: FadeOutTo(10); break;
        case 2:
            // Items are refused in network battles.
            if (IsNetwork())
                PlaySe(kSeRefused);
            else
                FadeOutTo(20);
            break;
        default:
            // The escape entry clears the surrender cursor, so the network prompt opens on 0.
            surrender_cursor = 0;
            command_state = 4;
            break;
        }
    } else if (TimedOut()) {
        ChooseAutomatically();
    }
}

void SkillMenu() {
    BattleDoll& doll = Own();
    // The four slots form a 2 x 2 grid: XOR 1 switches column and XOR 2 switches row. For example,
    // slot 1 moves up or down to slot 3.
    int cursor = own_command.skill_slot < 0 ? 0 : own_command.skill_slot & 3;
    const auto move_to = [&](int other) {
        // An empty slot (skill id 0) doesn't take the cursor, though the sound still plays.
        if (doll.skills[other] != 0) cursor = other;
        PlaySe(kSeCursor);
    };
    if (Pressed(kActionLeft) || Pressed(kActionRight)) {
        move_to(cursor ^ 1);
    } else if (Pressed(kActionUp) || Pressed(kActionDown)) {
        move_to(cursor ^ 2);
    } else if (Pressed(kActionCancel)) {
        PlaySe(kSeCancel);
        command_state = 1;
        own_command.menu_entry = 0;
    } else if (Pressed(kActionConfirm)) {
        PlaySe(kSeConfirm);
        DropStaleLock(doll);
        ResetMessageWindow();
        const int reason = CheckSkillUsable(static_cast<std::uint32_t>(cursor), &doll, 0, FoeAbility());
        if (reason == kSkillUsable) {
            doll.current_skill = doll.skills[cursor];
            remembered_skill_cursor = cursor;
            own_command.skill_slot = cursor;
            ToSendCommand();
            return;
        }
        message_hold = 0;
        // The refusal message runs in its own state, after which state 2 reopens this menu.
        command_state = RefusalState(reason);
    } else if (TimedOut()) {
        own_command.skill_slot = cursor;
        ChooseAutomatically();
        return;
    }
    // Writing the cursor back each frame keeps it across frames and refusals.
    own_command.skill_slot = cursor;
}

void Escape() {
    // Handler and event-doll battles refuse escape with a message and return to the main menu when
    // it ends. Network battles pause 30 frames before the surrender prompt, and the other kinds
    // give up at once.
    if (battle_kind == kBattleHandler || battle_kind == kBattleEventDoll) {
        const char* text = battle_kind == kBattleHandler ? "この勝負からは 逃げることが\\nできない！"
                                                         : "人の人形を 連れて\\nどこに 行く気だ？";
        if (RunBattleMessage(text, &message_hold) == 0) command_state = 1;
    } else if (battle_kind == kBattleNetwork) {
        command_state = 15;
        command_frame = 0;
    } else {
        own_command.gives_up = 1;
        ToSendCommand();
    }
}

void SurrenderPrompt() {
    if (Pressed(kActionLeft) || Pressed(kActionRight)) {
        surrender_cursor ^= 1;
        PlaySe(kSeCursor);
    } else if (Pressed(kActionCancel)) {
        PlaySe(kSeCancel);
        command_state = 1;
    } else if (Pressed(kActionConfirm)) {
        if (surrender_cursor == 1) {
            own_command.gives_up = 1;
            battle_message_shown = 1;
            PlaySe(kSeConfirm);
            // Goes straight to state 50 without resetting the message window here; state 50 resets
            // it.
            command_state = 50;
        } else {
            PlaySe(kSeCancel);
            command_state = 1;
        }
    } else if (TimedOut()) {
        // On time-out the main menu comes back, and there the next timed-out frame chooses
        // automatically.
        command_state = 1;
    }
}

// The turn: the orders of the two sides, then items, switches, skills and the end of the turn.
void QueueTurn() {
    static constexpr std::uint8_t kTurn[11] = {kPhaseEscape,       kPhaseItemFirst,  kPhaseItemSecond, kPhaseSwitchFirst,
                                               kPhaseSendOut,      kPhaseSwitchSecond, kPhaseSendOut,  kPhaseSkillFirst,
                                               kPhaseSkillSecond,  kPhaseEndOfTurn,  kPhaseTurnStart};
    // The speed order is decided before the action order, which uses both sides' effective skill
    // priorities.
    DecideSpeedOrder();
    const std::int8_t p0 = GetEffectiveSkill(&battle_sides[0].doll).priority;
    const std::int8_t p1 = GetEffectiveSkill(&battle_sides[1].doll).priority;
    DecideActionOrder(p0, p1);
    PhaseQueue* queue = GetPhaseQueue();
    // Overwrites the first eleven queue entries with the same sequence every turn.
    for (int k = 0; k < 11; ++k) queue->phase[k] = kTurn[k];
    item_phase_state = 0;
    const BattleDoll& own = battle_sides[0].doll;
    escape_certain = (GetHeldItem(own) == 333 || own.ability == 302) ? 1 : 0;
    escape_state = 0;
    ResetMessageWindow();
}

}  // namespace

// Returns 1 while the command phase continues, and 0 once the turn is queued or the state is
// unknown.
int BattlePhaseCommand() {
    BattleDoll& doll = Own();
    switch (command_state) {
    case 0: {
        // The network countdown restarts at the start of each turn's choice.
        if (IsNetwork()) StartNetTimeLimit(kTimeLimitMs);
        battle_message_shown = 0;
        // When RepeatsLastSkill holds, the menus are skipped and the command is sent as the fight
        // entry.
        if (RepeatsLastSkill(doll, own_command)) {
            own_command.menu_entry = 0;
            battle_message_shown = 1;
            command_state = 50;
        } else if (battle_kind == kBattleReplay) {
            battle_message_shown = 1;
            command_state = 50;
        } else {
            // Clears the doll's selection before the menus open.
            doll.selected_slot = -1;
            doll.current_skill = 0;
            command_state = 1;
        }
        return 1;
    }
    case 1: MainMenu(); return 1;
    case 2: SkillMenu(); return 1;
    case 3: case 5: case 6: case 7: case 8: case 9: case 12: case 13: case 14: {
        char text[kBattleMessageBytes];
        RefusalText(text);
        // When the message ends, the window is hidden and the skill menu reopens.
        if (RunBattleMessage(text, &message_hold) == 0) {
            battle_message_shown = 0;
            command_state = 2;
        }
        return 1;
    }
    case 4: Escape(); return 1;
    case 15:
        if (++command_frame >= 30) command_state = 16;
        return 1;
    case 16: SurrenderPrompt(); return 1;
    case 10:
        FadeInFromMenu();
        OpenBattleDollPicker(1, battle_sides[0].active_slot, turn_timer_shown);
        command_state = 11;
        return 1;
    case 11:
        // A choice of 6 or more counts as cancelled and returns to the main menu.
        own_command.switch_slot = ReplacementMenuChoice() < 6 ? ReplacementMenuChoice() : kNoSwitchSlot;
        if (own_command.switch_slot == kNoSwitchSlot) {
            command_state = 1;
        } else {
            battle_message_shown = 1;
            doll.switch_mode = 1;
            command_state = 50;
        }
        return 1;
    case 20:
        FadeInFromMenu();
        bag_item_in_use = 0;
        // Switches to the bag scene. State 21 reads bag_item_in_use when the command phase runs
        // again, and 0 there means no item was used.
        OpenItemBag(SceneBattle, kBagBattle, 0);
        scene_id = SceneItemBag;
        command_state = 21;
        return 1;
    case 21:
        own_command.item = bag_item_in_use;
        if (own_command.item == 0) {
            command_state = 1;
        } else {
            battle_message_shown = 1;
            command_state = 50;
        }
        return 1;
    case 50:
        // Any entry but fight clears the skill slot, so a switch, an item or an escape sets
        // selected_slot to -1.
        if (own_command.menu_entry != 0) own_command.skill_slot = -1;
        doll.selected_slot = own_command.skill_slot;
        ResetMessageWindow();
        command_state = 51;
        // Falling through lets each finished step go straight on in the same frame.
        [[fallthrough]];
    case 51:
        // A nonzero result means the opponent's choice isn't done yet, and the phase returns here
        // next frame.
        if (ChooseOpponentAction() != 0) return 1;
        ResetMessageWindow();
        command_state = 52;
        [[fallthrough]];
    case 52:
        if (ExchangeCommands() == 1) return 1;  // a failed exchange also goes on
        command_state = 100;
        [[fallthrough]];
    case 100:
        QueueTurn();
        command_state = 101;
        // Returning 0 ends the phase with the turn queued; state 101 then falls to the default,
        // which also returns 0.
        return 0;
    default: return 0;
    }
}

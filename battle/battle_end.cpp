// The end of a battle, the escape phase, the result message and the rewards (see battle_end.h). Phases
// 7, 15 and 16 of the frame driver; BattleEndTest is asked by every phase in which a doll may faint.
#include "battle/battle_end.h"

#include <cstdio>
#include <cstring>

#include "app/action_input.h"
#include "app/message_window.h"
#include "app/name_input.h"
#include "app/scenes.h"
#include "app/sound.h"
#include "battle/battle_frame.h"
#include "battle/battle_message.h"
#include "battle/battle_random.h"
#include "battle/battle_records.h"
#include "battle/battle_screen.h"
#include "battle/battle_setup.h"
#include "battle/command_rules.h"
#include "battle/battle_globals.h"
#include "field/map_files.h"
#include "data/doll_records.h"
#include "data/doll_services.h"
#include "data/player_state.h"
#include "field/field_services.h"
#include "kit/system.h"

std::uint8_t battle_outcome = 0;
std::int32_t escape_state = 0;
std::int32_t escape_counter = 0;
std::uint8_t escape_success = 0;
std::uint8_t escape_certain = 0;
std::int32_t result_frame_counter = 0;
std::int32_t result_message_counter = 0;
// Holds one of the AfterBattleStep values; BattlePhaseResult and BattleBegin put it back to
// kAfterStart (0) before AfterBattle runs.
std::int32_t after_battle_state = 0;
std::int32_t after_battle_counter = 0;
std::int32_t sealed_destination = 0;
std::int32_t nickname_cursor = 0;
// The result arrays are indexed by own party slot 0 to 5, and StartOfflineRewards zeroes each of
// them before it fills in the gains and flags.
std::int32_t result_exp_gain[6];
std::int16_t result_pp_gain[6];
std::uint8_t result_level_up[6];
std::uint8_t result_new_skill[6];
std::uint8_t result_style_changed[6];
std::uint8_t result_new_doll[6];
// On a network battle this is kNetRewardItem; offline it is the dropped item, or 0 when nothing
// dropped.
std::uint16_t result_item = 0;
std::uint8_t result_item_count = 0;
std::int32_t result_counter = 0;
std::int32_t result_fade = 0;
// Set to 1 once the result screen has faded fully in; BattlePhaseResult and BattleBegin clear it.
std::int32_t result_shown = 0;
std::int32_t battle_result_active = 0;

namespace {

constexpr int kSeCursor = 2;
constexpr int kSeConfirm = 3;
constexpr int kSeCancel = 4;
constexpr int kSeResultItem = 10;
constexpr int kSeEscape = 43;
constexpr int kActionDown = 0;
constexpr int kActionUp = 3;
constexpr int kActionConfirm = 5;
constexpr int kActionCancel = 6;
constexpr int kVictoryBgm = 100;
constexpr std::uint16_t kNetRewardItem = 37;
constexpr int kResultFadeStep = 24;

// The steps of AfterBattle. The offline path runs 2, 3, 4, 5, 6, then 10 or the nickname steps 20
// to 24, and ends at 100. The network and replay path runs 200 to 203 and then 100.
enum AfterBattleStep : std::int32_t {
    kAfterStart = 0,
    kAfterFadeIn = 2,
    kAfterFadeOut = 3,
    kAfterWait = 4,
    kAfterCountIn = 5,
    kAfterSealedDoll = 6,
    kAfterWaitPress = 10,
    kAfterNicknameChoice = 20,
    kAfterToNameInput = 21,
    kAfterFromNameInput = 22,
    kAfterStoreSealed = 23,
    kAfterBoxMessage = 24,
    kAfterLeave = 100,
    kAfterNetFadeIn = 200,
    kAfterNetFadeOut = 201,
    kAfterNetWait = 202,
    kAfterNetCount = 203,
};

// The steps of BattlePhaseEscape, stored in escape_state.
enum EscapeStep : std::int32_t {
    kEscapeDecide = 0,
    kEscapeNone = 1,
    kEscapeBothGaveUp = 2,
    kEscapeOtherGaveUp = 3,
    kEscapeOtherFled = 4,
    kEscapeTry = 5,
    kEscapeOutcome = 6,
};

// Cleared before the first battle; kept between the frames of one after-battle.
DollCore opponent_cores[6];
// Unscrambled copies of the own party's cores. UpdateSlotFlags refreshes them as EXP comes in, and
// an empty slot can take the sealed core.
DollCore own_cores[6];
// Each slot's level before any EXP, so the level-up and new-skill flags can compare against it.
std::uint8_t level_before[6];
// The EXP and PP still to be counted in per slot. They start at the slot's gain and reach 0 once
// counting is finished.
std::int32_t remaining_exp[6];
std::int32_t remaining_pp[6];
DollCore sealed_core;
// True from the seal check until the sealed core is placed in the first empty own slot. Only one
// slot can take it.
bool sealed_pending = false;
// The last StepMessage result, which StepAnsweredMessage uses to decide whether a press plays the
// confirm sound. It is cleared before the first answered message.
std::int32_t last_step_result = 0;

// The result screen's and the screen's fades move by 24 a frame: true on the frame the end is passed
// (the value then rests at the end).
bool FadeUp(std::int32_t* value) {
    *value += kResultFadeStep;
    // From 0, ten calls reach 240 and return false; the eleventh reaches 264, is clamped to 255
    // and returns true.
    if (*value <= 255) return false;
    *value = 255;
    return true;
}
bool FadeDown(std::int32_t* value) {
    *value -= kResultFadeStep;
    // From 255, the eleventh call goes to -9, is clamped to 0 and returns true.
    if (*value >= 0) return false;
    *value = 0;
    return true;
}

// Replays follow the network rules for the outcome, the escape and the result message.
bool IsNetworkKind() { return battle_kind == kBattleNetwork || battle_kind == kBattleReplay; }

// Queues result, leave and release at the front and leaves any later entries as they were.
// BattleEndTest is called just before this, so battle_outcome is already set.
void QueueBattleOver() {
    PhaseQueue* queue = GetPhaseQueue();
    queue->phase[0] = kPhaseResult;
    queue->phase[1] = kPhaseLeave;
    queue->phase[2] = kPhaseRelease;
}

// A species of 0 marks an empty slot, both in the own cores and in the opponent cores.
bool IsEmptyCore(const DollCore& core) { return core.species == 0; }

// The result flags of one own slot after EXP came in.
void UpdateSlotFlags(int k) {
    // A slot the sealed doll has just joined keeps only its new-doll flag. Flags are only ever set
    // here, so a flag raised while counting stays for the rest of the screen.
    if (result_new_doll[k]) return;
    PartyDoll& party = battle_sides[0].slots[k].party_doll;
    // The added EXP changes the stored doll, so the core is unscrambled again before its style and
    // skills are checked.
    UnscrambleDollCore(&party.stored, &own_cores[k]);
    const int level = party.level;
    if (level >= 30 && own_cores[k].style == 0) result_style_changed[k] = 1;
    if (HasNewSkillAtLevelUp(level_before[k], own_cores[k])) result_new_skill[k] = 1;
    if (level > level_before[k]) result_level_up[k] = 1;
}

// Counts one step of the EXP and PP still to come in; `all` adds the rest at once.
void CountIn(int k, bool all) {
    PartyDoll& party = battle_sides[0].slots[k].party_doll;
    if (remaining_exp[k] > 0) {
        // Each frame adds a sixtieth of the gain plus one, clamped to what remains. For example, a
        // gain of 125 counts in 3 a frame: 41 frames bring 123, and the 42nd is clamped to the
        // last 2.
        std::int32_t step = all ? remaining_exp[k] : result_exp_gain[k] / 60 + 1;
        if (step > remaining_exp[k]) step = remaining_exp[k];
        remaining_exp[k] -= step;
        AddPartyDollExp(&party, step);
    }
    if (remaining_pp[k] > 0) {
        std::int32_t step = all ? remaining_pp[k] : result_pp_gain[k] / 60 + 1;
        if (step > remaining_pp[k]) step = remaining_pp[k];
        remaining_pp[k] -= step;
        AddPartyDollPp(&party, step);
    }
    // Only the all-at-once pass calls UpdatePartyDollLevel, so the level is settled when counting
    // finishes or is skipped.
    if (all) UpdatePartyDollLevel(&party);
    UpdateSlotFlags(k);
}

void StartOfflineRewards() {
    BattleSide& own = battle_sides[0];
    BattleSide& foe = battle_sides[1];
    for (int k = 0; k < 6; ++k) {
        // Both sides get back the accessory each slot held when the battle started, before their
        // cores are copied.
        SetHeldItem(&own.slots[k].party_doll, own.slots[k].start_accessory);
        SetHeldItem(&foe.slots[k].party_doll, foe.slots[k].start_accessory);
        UnscrambleDollCore(&foe.slots[k].party_doll.stored, &opponent_cores[k]);
        UnscrambleDollCore(&own.slots[k].party_doll.stored, &own_cores[k]);
        level_before[k] = static_cast<std::uint8_t>(GetCoreLevel(own_cores[k]));
    }
    // Rewards are given only for a win in which neither side gave up; any other end goes straight
    // to the leave phase with no result screen.
    if (!(battle_outcome == 1 && own_command.gives_up == 0 && peer_command.gives_up == 0)) {
        after_battle_state = kAfterLeave;
        ResetBattleMessageWindow();
        GetPhaseQueue()->phase[0] = kPhaseLeave;
        return;
    }
    sealed_pending = false;
    if (foe.doll.seal_counter > 0) {
        // A seal counter above 0 means the opponent's active doll was sealed. An active slot of 6
        // or more falls back to slot 0.
        sealed_core = opponent_cores[foe.active_slot < 6 ? foe.active_slot : 0];
        SetDollOrigin(0, &sealed_core, loaded_map_id);
        // The result is kept for RunSealedDollMessage, which shows the no-room message when it is
        // -1.
        sealed_destination = FindFreeBoxSlot();
        RegisterDollBook(sealed_core.species, sealed_core.style);
        sealed_pending = true;
    }
    const bool handler = battle_kind == kBattleHandler;
    for (int k = 0; k < 6; ++k) {
        PartySlot& slot = own.slots[k];
        result_exp_gain[k] = 0;
        result_pp_gain[k] = 0;
        result_level_up[k] = result_new_skill[k] = result_style_changed[k] = result_new_doll[k] = 0;
        // A fainted slot moves its participation from 0 to 1 and from 1 to 2. ComputeSlotReward
        // halves only participation 1 and gives nothing for 3.
        if (slot.party_doll.hp == 0) {
            if (slot.participation == 0) {
                slot.participation = 1;
            } else if (slot.participation == 1) {
                slot.participation = 2;
            }
        }
        if (!IsEmptyCore(own_cores[k])) {
            const SlotReward reward =
                ComputeSlotReward(own_cores[k], slot.party_doll.level, slot.participation, opponent_cores, handler);
            result_exp_gain[k] = reward.exp;
            result_pp_gain[k] = static_cast<std::int16_t>(reward.pp);
        } else if (sealed_pending) {
            PackPartyDoll(&slot.party_doll, &sealed_core, 1);
            own_cores[k] = sealed_core;
            result_new_doll[k] = 1;
            sealed_pending = false;
        }
        remaining_exp[k] = result_exp_gain[k];
        remaining_pp[k] = result_pp_gain[k];
    }
    int n = 0;
    // n counts the non-empty opponent cores.
    for (const DollCore& core : opponent_cores) n += IsEmptyCore(core) ? 0 : 1;
    result_item = 0;
    if (n > 0) {
        // A drop needs KitRandom(1) to return 1, except in handler battles, which always roll. The
        // dropped item is added n times, once per opponent doll; for example, 3 opponents give 3
        // of it.
        const bool found = KitRandom(1) == 1;
        if (found || handler) {
            result_item = RollDropItem(opponent_cores[KitRandom(n - 1)]);
            result_item_count = static_cast<std::uint8_t>(n);
            if (result_item != 0) AddItem(n, result_item);
        }
    }
    battle_result_active = 1;
    after_battle_state = kAfterFadeIn;
}

void StartAfterBattle() {
    result_counter = 0;
    after_battle_counter = 0;
    // Wild and handler battles get EXP, PP and drops; network battles get a fixed item; replays
    // show only the screen; every other kind leaves at once.
    switch (battle_kind) {
    case kBattleWild:
    case kBattleHandler: StartOfflineRewards(); break;
    case kBattleNetwork:
        result_item = kNetRewardItem;
        if (battle_outcome == 1) {
            // A network win gives 6 of the reward item and records the win; a loss or a draw gives
            // 3.
            result_item_count = 6;
            RecordNetBattleWin();
        } else {
            result_item_count = 3;
        }
        AddItem(result_item_count, kNetRewardItem);
        battle_result_active = 1;
        after_battle_state = kAfterNetFadeIn;
        break;
    case kBattleReplay:
        battle_result_active = 1;
        after_battle_state = kAfterNetFadeIn;
        break;
    default:
        after_battle_state = kAfterLeave;
        ResetBattleMessageWindow();
        GetPhaseQueue()->phase[0] = kPhaseLeave;
        break;
    }
}

// Steps a message whose \b waits are answered by a press; a press that answers one plays sound 3.
int StepAnsweredMessage(const char* text, bool pressed, int close) {
    // A press while the last step reported 2 answers a \b wait, so the sound plays only then and
    // not on every press.
    if (pressed && last_step_result == 2) PlaySe(kSeConfirm);
    last_step_result = StepMessage(text, pressed ? 1 : 0, close);
    return last_step_result;
}

void RunSealedDollMessage(bool pressed) {
    // Without a sealed doll there is nothing to announce, and the screen waits for a press before
    // leaving.
    if (battle_sides[1].doll.seal_counter <= 0) {
        after_battle_state = kAfterWaitPress;
        return;
    }
    const char* player = player_state.player_name;
    char text[256];
    // With no room, the doll is released and never stored. Each name is bounded to 31 bytes so
    // that the three names and the text fit in 256.
    if (sealed_destination == -1) {
        std::snprintf(text, sizeof(text), "%.31sはこれ以上人形を持てない！\\b\\c%.31sは%.31sの封印を解いた・・・", player,
                      player, sealed_core.nickname);
        if (StepAnsweredMessage(text, pressed, pressed ? 1 : 0) == 0) {
            ResetBattleMessageWindow();
            after_battle_state = kAfterLeave;
            PlaySe(kSeConfirm);
        }
        return;
    }
    std::snprintf(text, sizeof(text), "%.31s人形が 仲間になった！\\b\\c%.31sにニックネームをつけますか？",
                  sealed_core.nickname, sealed_core.nickname);
    // The callers here take a step result of 3 as the point where the question is reached and 0 as
    // the end of the message.
    if (StepAnsweredMessage(text, pressed, 1) == 3) {
        after_battle_state = kAfterNicknameChoice;
        nickname_cursor = 0;
    }
}

void RunNicknameChoice() {
    // Up and down act only when they would move the cursor, so the cursor sound never plays on a
    // key that is already there.
    if (GetActionInput(kActionUp) == 1 && nickname_cursor != 0) {
        nickname_cursor = 0;
        PlaySe(kSeCursor);
    } else if (GetActionInput(kActionDown) == 1 && nickname_cursor != 1) {
        nickname_cursor = 1;
        PlaySe(kSeCursor);
    }
    if (GetActionInput(kActionConfirm) == 1) {
        // Yes (0) fades to the name input; no (1) or cancel stores the doll under its current
        // nickname.
        if (nickname_cursor == 0) {
            after_battle_state = kAfterToNameInput;
            screen_fade.colour = 0;
        } else {
            after_battle_state = kAfterStoreSealed;
        }
        ResetBattleMessageWindow();
        PlaySe(kSeConfirm);
    } else if (GetActionInput(kActionCancel) == 1) {
        after_battle_state = kAfterStoreSealed;
        ResetBattleMessageWindow();
        PlaySe(kSeCancel);
    }
}

void StoreSealedDoll() {
    FindFreeBoxSlot();
    // BattleLeave later copies each battle slot into player_state.party, so a party position 0 to
    // 5 is written into the battle slot as well to keep it from being overwritten. Position 7
    // leads to the box message.
    const int position = AddDollToPartyOrBox(&sealed_core);
    if (position >= 0 && position < 6) PackPartyDoll(&battle_sides[0].slots[position].party_doll, &sealed_core, 1);
    after_battle_state = position == 7 ? kAfterBoxMessage : kAfterWaitPress;
}

}  // namespace

SlotReward ComputeSlotReward(const DollCore& own, int level, std::uint8_t participation,
                             const DollCore (&opponents)[6], bool handler_battle) {
    SlotReward r{0, 0};
    // For example, yields summing to 100 in a handler battle become 150; accessory 338 doubles
    // that to 300; participation 1 halves it to 150. The casts truncate, so 101 times 1.5 gives
    // 151.
    if (participation == 3 || own.species == 0) return r;
    // One yield per opponent core while the level is below 100 (a level that never changes here).
    for (const DollCore& foe : opponents) {
        if (level < 100) r.exp += ComputeExpYield(foe, level);
        // Each non-empty opponent gives 3 PP if its style is non-zero and 2 otherwise, but only
        // while the own doll's PP is below 999.
        if (own.pp < 999 && foe.species != 0) r.pp += foe.style != 0 ? 3 : 2;
    }
    if (handler_battle) r.exp = static_cast<std::int32_t>(r.exp * 1.5);
    // A core holds one accessory, so at most one of the checks for 335, 334 and 338 applies.
    if (own.accessory == 335) r.exp = static_cast<std::int32_t>(r.exp * 1.5);
    if (own.accessory == 334) r.pp *= 2;
    if (own.accessory == 338) {
        r.exp *= 2;
        r.pp *= 2;
    }
    if (participation == 1) r.exp /= 2;
    return r;
}

int BattleEndTest() {
    result_frame_counter = 0;
    result_message_counter = 0;
    const bool g0 = own_command.gives_up != 0;
    const bool g1 = peer_command.gives_up != 0;
    const std::int32_t t0 = SideHpTotal(battle_sides[0]);
    const std::int32_t t1 = SideHpTotal(battle_sides[1]);
    // Offline, the player wins while their side has HP left and loses otherwise; any give-up there
    // ends the battle as a win, which is how a successful escape is recorded.
    if (!IsNetworkKind()) {
        battle_outcome = t0 >= 1 ? 1 : 0;
        if (g0 || g1) {
            battle_outcome = 1;
            return 0;
        }
    } else if (g0) {
        battle_outcome = g1 ? 2 : 0;
        return 0;
    } else if (g1) {
        battle_outcome = 1;
        return 0;
    } else if (t0 < 1 && t1 < 1) {
        // When both sides are down, the side whose faint_order is larger loses. For example, f0 2
        // and f1 3 gives 0 (loss), and equal orders give a draw.
        const std::int32_t f0 = battle_sides[0].doll.faint_order;
        const std::int32_t f1 = battle_sides[1].doll.faint_order;
        battle_outcome = f1 > f0 ? 0 : (f1 == f0 ? 2 : 1);
    } else if (t0 < 1) {
        battle_outcome = 0;
    } else if (t1 < 1) {
        battle_outcome = 1;
    } else {
        // While both sides still stand, the outcome follows the HP ratios. This keeps
        // battle_outcome current even though 1 is returned.
        const double r0 = SideHpRatio(battle_sides[0]);
        const double r1 = SideHpRatio(battle_sides[1]);
        battle_outcome = r1 > r0 ? 0 : (r0 > r1 ? 1 : 2);
    }
    // Apart from the give-up returns, the battle goes on only while both sides have at least 1 HP.
    return t0 >= 1 && t1 >= 1 ? 1 : 0;
}

void StartCertainEscape() {
    escape_state = 0;
    escape_certain = 1;
}

int BattlePhaseEscape() {
    const bool g0 = own_command.gives_up != 0;
    const bool g1 = peer_command.gives_up != 0;
    char text[128];
    switch (escape_state) {
    case kEscapeDecide:
        escape_counter = 0;
        escape_success = 0;
        // The decide step returns 1 so that the chosen step runs from the next frame; with no
        // give-up, the phase is popped at once.
        if (g0 && g1) {
            escape_state = kEscapeBothGaveUp;
        } else if (g0) {
            escape_state = kEscapeTry;
        } else if (g1) {
            escape_state = kEscapeOtherGaveUp;
        } else {
            escape_state = kEscapeNone;
            PopPhase(GetPhaseQueue());
            return 0;
        }
        return 1;
    case kEscapeNone: PopPhase(GetPhaseQueue()); return 0;
    case kEscapeBothGaveUp:
    case kEscapeOtherGaveUp:
        // Network and replay give-ups show no escape message here; the result message names the
        // give-up.
        if (IsNetworkKind()) {
            BattleEndTest();
            ResetBattleMessageWindow();
            QueueBattleOver();
            return 0;
        }
        PlaySe(kSeEscape);
        escape_state = kEscapeOtherFled;
        return 1;
    case kEscapeOtherFled:
        std::snprintf(text, sizeof(text), "野良人形の %sは 逃げ出した！", battle_sides[1].handler_name);
        if (RunBattleMessage(text, &escape_counter) != 0) return 1;
        ResetBattleMessageWindow();
        BattleEndTest();
        QueueBattleOver();
        PopPhase(GetPhaseQueue());
        return 0;
    case kEscapeTry: {
        if (IsNetworkKind()) {
            BattleEndTest();
            ResetBattleMessageWindow();
            QueueBattleOver();
            return 0;
        }
        const std::int32_t s0 = EffectiveStat(battle_sides[0].doll, 5, 0, 1, 0);
        const std::int32_t s1 = EffectiveStat(battle_sides[1].doll, 5, 0, 1, 0);
        // The chance is 5 times the stat difference plus 80. For example, 20 against 18 gives 90;
        // 10 against 30 gives -20, which is raised to 10. A certain escape sets it to 100.
        std::int32_t chance = 5 * (s0 - s1 + 16);
        if (escape_certain) {
            chance = 100;
        } else if (chance < 10) {
            chance = 10;
        }
        escape_success = static_cast<std::int32_t>(BattleRandomBelow(99, "escape")) < chance ? 1 : 0;
        if (escape_success) PlaySe(kSeEscape);
        escape_state = kEscapeOutcome;
        escape_counter = 0;
        return 1;
    }
    case kEscapeOutcome:
        if (escape_success) {
            std::snprintf(text, sizeof(text), "野良人形の %sから\\n逃げ切れた！", battle_sides[1].handler_name);
            if (RunBattleMessage(text, &escape_counter) != 0) return 1;
            ResetBattleMessageWindow();
            BattleEndTest();
            QueueBattleOver();
            return 0;
        }
        if (RunBattleMessage("逃げ切れない！", &escape_counter) != 0) return 1;
        ResetBattleMessageWindow();
        // A failed escape uses up the turn, and the give-up is cleared so that the turn goes on
        // and BattleEndTest no longer counts it as a surrender.
        battle_sides[0].doll.acted = 1;
        own_command.gives_up = 0;
        PopPhase(GetPhaseQueue());
        return 0;
    default: return 1;
    }
}

int BattlePhaseResult() {
    result_frame_counter += 1;
    // Frames 1 to 29 only wait; frame 30 starts the victory music.
    if (result_frame_counter < 30) return 1;
    const bool g0 = own_command.gives_up != 0;
    const bool g1 = peer_command.gives_up != 0;
    if (result_frame_counter == 30) {
        if (battle_outcome == 1 && battle_kind == kBattleHandler) {
            RequestBgm(doll_operator.victory_bgm, 1, 1);
        } else if (battle_outcome == 1 && battle_kind == kBattleWild && !g0 && !g1) {
            RequestBgm(kVictoryBgm, 1, 1);
        }
        // Wild and event-doll battles start the counter at 60, so their wait after the message is
        // 60 frames shorter. Their text stays empty.
        if (battle_kind == kBattleWild || battle_kind == kBattleEventDoll) result_message_counter = 60;
    }
    char text[128] = "";
    const char* foe = battle_sides[1].handler_name;
    if (battle_kind == kBattleHandler) {
        std::snprintf(text, sizeof(text), battle_outcome == 1 ? "%sとの 勝負に勝った！" : "%sとの 勝負に負けた・・・", foe);
    } else if (IsNetworkKind()) {
        if (battle_outcome == 1) {
            // Outcome 2 with an own give-up comes from both sides giving up in BattleEndTest.
            std::snprintf(text, sizeof(text), g1 ? "%sに 降参された。" : "%sとの 勝負に勝った！", foe);
        } else if (battle_outcome == 0) {
            if (g0) {
                std::snprintf(text, sizeof(text), "%sは 降参した。", battle_sides[0].handler_name);
            } else {
                std::snprintf(text, sizeof(text), "%sとの 勝負に負けた・・・", foe);
            }
        } else {
            std::snprintf(text, sizeof(text), g0 ? "%sに 降参された。" : "%sと 引き分けた。", foe);
        }
    }
    // The phase waits while StepMessage returns 1, then holds for MessageWaitFrames more frames.
    if (StepMessage(text, 0, 0) == 1) return 1;
    result_message_counter += 1;
    if (result_message_counter <= MessageWaitFrames()) return 1;
    ResetBattleMessageWindow();
    result_message_counter = 0;
    // The front entry is overwritten rather than popped, so the leave and release phases queued
    // behind it stay in place.
    GetPhaseQueue()->phase[0] = kPhaseAfterBattle;
    battle_result_active = 0;
    result_shown = 0;
    result_fade = 0;
    after_battle_state = kAfterStart;
    return 0;
}

int AfterBattle() {
    // Confirm and cancel both count as a press in every step.
    const bool pressed = GetActionInput(kActionConfirm) == 1 || GetActionInput(kActionCancel) == 1;
    switch (after_battle_state) {
    case kAfterStart: StartAfterBattle(); return 1;
    case kAfterFadeIn:
        if (FadeUp(&result_fade)) {
            result_shown = 1;
            after_battle_state = kAfterFadeOut;
        }
        return 1;
    case kAfterFadeOut:
        if (FadeDown(&result_fade)) after_battle_state = kAfterWait;
        return 1;
    case kAfterWait:
        // The counter reaches 31 before the count-in starts.
        if (++after_battle_counter > 30) after_battle_state = kAfterCountIn;
        return 1;
    case kAfterCountIn: {
        // Every slot steps each frame. Once nothing remains, or on a press, the all-at-once pass
        // finishes the counts and settles every level.
        for (int k = 0; k < 6; ++k) CountIn(k, false);
        bool rest = false;
        for (int k = 0; k < 6; ++k) rest = rest || remaining_exp[k] > 0 || remaining_pp[k] > 0;
        if (!rest || pressed) {
            after_battle_state = kAfterSealedDoll;
            // Cleared so that the first answered message does not take an old 2 as a pending wait.
            last_step_result = 0;
            ResetBattleMessageWindow();
            for (int k = 0; k < 6; ++k) CountIn(k, true);
        }
        return 1;
    }
    case kAfterSealedDoll: RunSealedDollMessage(pressed); return 1;
    case kAfterWaitPress:
        if (pressed) {
            PlaySe(kSeConfirm);
            after_battle_state = kAfterLeave;
        }
        return 1;
    case kAfterNicknameChoice: RunNicknameChoice(); return 1;
    case kAfterToNameInput:
        // Once the screen is fully covered, the name input scene takes over and returns to the
        // battle scene in kAfterFromNameInput.
        if (FadeUp(&screen_fade.opacity)) {
            after_battle_state = kAfterFromNameInput;
            SetEventDoll(sealed_core);
            OpenNameInput(sealed_core.nickname, kNameDoll, SceneBattle);
            scene_id = SceneNameInput;
        }
        return 1;
    case kAfterFromNameInput:
        // The opacity is 255 only on the first frame back, before FadeDown lowers it, so the
        // entered name is copied once.
        if (screen_fade.opacity == 255) {
            ResetBattleMessageWindow();
            CopyName31(sealed_core.nickname, name_input_text);
        }
        if (FadeDown(&screen_fade.opacity)) after_battle_state = kAfterStoreSealed;
        return 1;
    case kAfterStoreSealed: StoreSealedDoll(); return 1;
    case kAfterBoxMessage: {
        char text[256];
        std::snprintf(text, sizeof(text), "%.31sは%.31sを人形箱に入れた。", player_state.player_name,
                      sealed_core.nickname);
        if (StepAnsweredMessage(text, pressed, pressed ? 1 : 0) == 0) {
            ResetBattleMessageWindow();
            after_battle_state = kAfterLeave;
            PlaySe(kSeConfirm);
        }
        return 1;
    }
    case kAfterLeave:
        ResetBattleMessageWindow();
        GetPhaseQueue()->phase[0] = kPhaseLeave;
        return 0;
    case kAfterNetFadeIn:
        if (FadeUp(&result_fade)) {
            after_battle_state = kAfterNetFadeOut;
            bgm_requested = 0;
            bgm_from_top = 1;
            bgm_loop = 1;
            result_shown = 1;
        }
        return 1;
    case kAfterNetFadeOut:
        if (FadeDown(&result_fade)) after_battle_state = kAfterNetWait;
        return 1;
    case kAfterNetWait:
        // 61 frames pass before the item sound plays, and then 121 more before the battle leaves.
        if (++after_battle_counter > 60) {
            after_battle_state = kAfterNetCount;
            PlaySe(kSeResultItem);
        }
        return 1;
    case kAfterNetCount:
        if (++result_counter > 120) after_battle_state = kAfterLeave;
        return 1;
    default: return 1;
    }
}

// The battle scene's driver and its opening and closing phases (see battle_frame.h). Called by the
// scene dispatcher; every battle phase reads and writes the queue.
#include "battle/battle_frame.h"

#include <cstdio>
#include <cstring>

#include "app/action_input.h"
#include "app/asset_queue.h"
#include "app/message_window.h"
#include "app/scenes.h"
#include "app/sound.h"
#include "battle/battle_end.h"
#include "battle/battle_graphics.h"
#include "battle/battle_records.h"
#include "battle/battle_screen.h"
#include "battle/battle_setup.h"
#include "battle/command_rules.h"
#include "battle/doll_sprites.h"
#include "battle/end_of_turn.h"
#include "battle/intro_result.h"
#include "battle/item_phase.h"
#include "battle/battle_globals.h"
#include "battle/send_out_phase.h"
#include "battle/status_anims.h"
#include "battle/switch_phase.h"
#include "field/player_step.h"
#include "battle/skill_use.h"
#include "battle/command_phase.h"
#include "battle/turn_exchange.h"
#include "battle/weather.h"
#include "data/player_state.h"
#include "field/field_services.h"
#include "kit/gfx.h"
#include "kit/system.h"
#include "net/net_services.h"

// Set when a turn starts and cleared while loading, so a replay can be skipped only from its first
// turn onward.
std::uint8_t replay_skip_armed = 0;
std::int32_t start_message_counter = 0;
// 1 fades the screen's opacity down to 0; 0 fades it up to 255. RunScreenFade pops the phase at
// either end.
std::uint8_t screen_fade_to_clear = 1;
std::int32_t screen_fade_step = 24;
// Taken from return_scene when the battle leaves, and used by the return phase.
std::uint8_t battle_return_scene = 0;

// Indexed by the title id of a network peer. PlayerTitle keeps the index in range.
const char kPlayerTitles[kPlayerTitleCount][32] = {
    "新米人形遣いの", "人形遣いの",   "エリート人形遣いの", "ベテラン人形遣いの", "人形解放戦線の",
    "記者の",         "狂気の",       "人形マスターの",     "チャンピオン",       "異変解決専門家",
    "最強の",         "豪傑",         "村人A",              "下っ端の",           "とり の",
    "外の世界の",     "夢追い人",     "アイドルの",         "紳士の",             "全知無能の",
    "正体不明の",     "進撃の",       "商人の",             "逃亡者の",           "伝説の",
    "正義の",         "締切間近の",   "独りぼっちの",       "反逆の",             "天邪鬼の",
    "式神の",         "ガンガンいく", "舞い降りた",         "亡霊の",             "憑りつかれた",
    "不退転の",       "決闘者",       "流浪の",             "導かれし者",         "性懲りもなく",
    "熱血漢",         "逆襲の",       "のんべぇの",         "量産型",             "黒幕の",
};

namespace {

PhaseQueue phase_queue;
// The queue is zeroed on the first GetPhaseQueue call instead of at start-up.
bool phase_queue_ready = false;

// The wipe of the start message runs to the screen width plus 64.
constexpr std::int32_t kWipeEnd = 960 + 64;
constexpr std::int32_t kStartMessageHold = 90;
constexpr int kActionSkipReplay = 6;
constexpr int kSeCancel = 4;
// Fading in from 255 by 24 takes 11 frames; fading out from 0 by 12 takes 22 (21 frames reach 252,
// and the 22nd is clamped to 255).
constexpr std::int32_t kFadeInStep = 24;
constexpr std::int32_t kFadeOutStep = 12;

int RunLoadingPhase() {
    // Graphics are requested every frame until nothing is pending, and then the queue moves to
    // BattleBegin.
    LoadBattleGraphics();
    replay_skip_armed = 0;
    if (CountPendingLoads() == 0) GetPhaseQueue()->phase[0] = kPhaseBegin;
    return 1;
}

int RunReturnPhase() {
    scene_id = battle_return_scene;
    RollEncounterSteps();
    return 0;
}

// Runs the phase of the table; false for the phases after which nothing is drawn.
bool RunPhase(std::uint8_t phase) {
    // The phases' own return values are ignored here; only the choice to draw is passed back.
    switch (phase) {
    case kPhaseLoading: RunLoadingPhase(); return false;
    case kPhaseScreenFade: RunScreenFade(); return true;
    case kPhaseBegin: BattleBegin(); return false;
    case kPhaseStartMessage: BattlePhaseStartMessage(); return true;
    case kPhaseSendOut: BattlePhaseSendOut(); return true;
    case kPhaseTurnStart:
        replay_skip_armed = 1;
        BattleTurnStart();
        return true;
    case kPhaseCommand: BattlePhaseCommand(); return true;
    case kPhaseEscape: BattlePhaseEscape(); return true;
    case kPhaseItemFirst: BattlePhaseItem(0); return true;
    case kPhaseItemSecond: BattlePhaseItem(1); return true;
    case kPhaseSwitchFirst: BattlePhaseSwitch(0); return true;
    case kPhaseSwitchSecond: BattlePhaseSwitch(1); return true;
    case kPhaseSkillFirst: BattlePhaseUseSkill(0, 0); return true;
    case kPhaseSkillSecond: BattlePhaseUseSkill(1, 0); return true;
    case kPhaseEndOfTurn: BattlePhaseEndOfTurn(); return true;
    case kPhaseResult: BattlePhaseResult(); return true;
    case kPhaseAfterBattle: AfterBattle(); return true;
    case kPhaseLeave: BattleLeave(); return true;
    case kPhaseRelease: ReleaseBattleGraphics(); return false;
    case kPhaseReturn: RunReturnPhase(); return false;
    default: return true;  // an unknown phase idles
    }
}

void BeginSide(int s) {
    BattleSide& side = battle_sides[s];
    BattleCommand* command = s == 0 ? &own_command : &peer_command;
    ResetBattleCommand(command, 0);
    command->switch_mode = 0;
    side.active_slot = 0;
    // Everything in the BattleDoll from field_barrier_turns to its end is zeroed; the fields
    // before it are kept for LoadActiveDoll to set.
    std::memset(reinterpret_cast<std::uint8_t*>(&side.doll) + offsetof(BattleDoll, field_barrier_turns), 0,
                sizeof(BattleDoll) - offsetof(BattleDoll, field_barrier_turns));
    LoadActiveDoll(&side);
    ResetSpriteDrawRecord(&side.doll);
    side.doll.pose = 0;
    side.doll.in_play = 0;
    side.doll.seal_counter = 0;
}

void CreateCanvasIfMissing(int* image, int w, int h) {
    // A handle of 0 means the canvas has not been made yet, so each canvas is created once and
    // then reused between battles.
    if (*image == 0) *image = KitCreateRenderImage(w, h, 1);
}

}  // namespace

PhaseQueue* GetPhaseQueue() {
    if (!phase_queue_ready) {
        phase_queue_ready = true;
        std::memset(&phase_queue, 0, sizeof(phase_queue));
    }
    return &phase_queue;
}

std::uint8_t PopPhase(PhaseQueue* queue) {
    // Moves 16 bytes from the second entry onto the first and returns the new front.
    std::memmove(&queue->phase[0], &queue->phase[1], 16);
    return queue->phase[0];
}

const char* PlayerTitle(std::int32_t index) {
    // The index comes from the peer's message or a replay file.
    if (index < 0 || index >= kPlayerTitleCount) index = 0;
    return kPlayerTitles[index];
}

// 0 and 1 give a red and a blue tone; any other kind gives black, which ResetBattleMessageWindow
// also restores.
void SetBattleMessageColour(int kind) {
    if (kind == 0) {
        battle_message_colour = KitPackColor(192, 32, 32);
    } else if (kind == 1) {
        battle_message_colour = KitPackColor(32, 32, 192);
    } else {
        battle_message_colour = KitPackColor(0, 0, 0);
    }
}

void ResetBattleMessageWindow() {
    ResetMessageWindow();
    battle_message_colour = KitPackColor(0, 0, 0);
}

void BattleFrame() {
    PhaseQueue* queue = GetPhaseQueue();
    if (RunPhase(queue->phase[0])) DrawBattle();
    // The skip replaces whatever phase is at the front with the leave phase. It is checked after
    // the phase has run and been drawn.
    if (battle_kind == kBattleReplay && replay_skip_armed && GetActionInput(kActionSkipReplay) == 1) {
        PlaySe(kSeCancel);
        queue->phase[0] = kPhaseLeave;
    }
}

int BattleBegin() {
    PhaseQueue* queue = GetPhaseQueue();
    queue->phase[0] = kPhaseScreenFade;
    queue->phase[1] = kPhaseStartMessage;
    queue->phase[2] = kPhaseSendOut;
    queue->phase[3] = kPhaseTurnStart;

    // The foe comes first in speed order until the send-out phase decides the order again.
    speed_order[0] = &battle_sides[1];
    speed_order[1] = &battle_sides[0];
    send_out_phase = SendOutPhaseState{};
    send_out_redecide_order = 1;

    for (int s = 0; s < 2; ++s) BeginSide(s);

    BattleSide& own = battle_sides[0];
    for (PartySlot& slot : own.slots) {
        // Empty or fainted slots get participation 3, which earns no reward; the others get 1,
        // which StartOfflineRewards moves on if they faint.
        slot.participation = 3;
        if (slot.party_doll.hp > 0 && StoredDollSpecies(slot.party_doll.stored) != 0) slot.participation = 1;
    }
    // The first slot with HP becomes the active slot and the switch target; if there is none, the
    // slot stays 0 from BeginSide.
    for (std::uint8_t k = 0; k < 6; ++k) {
        if (own.slots[k].party_doll.hp > 0) {
            own.active_slot = k;
            own_command.switch_slot = k;
            break;
        }
    }
    if (battle_kind == kBattleWild || battle_kind == kBattleEventDoll) battle_sides[1].doll.in_play = 1;

    // The battle opens on opaque black and clears at 24 a frame in the screen-fade phase.
    screen_fade.opacity = 255;
    screen_fade.colour = KitPackColor(0, 0, 0);
    screen_fade_to_clear = 1;
    screen_fade_step = kFadeInStep;
    intro_wipe_x = 0;
    intro_flash = 0;
    start_message_counter = 0;
    battle_result_active = 0;
    result_shown = 0;
    result_fade = 0;
    after_battle_state = 0;
    for (int& canvas : ability_banner_canvas) CreateCanvasIfMissing(&canvas, 206, 22);
    CreateCanvasIfMissing(&doll_image, 128, 128);
    CreateCanvasIfMissing(&doll_canvas, 128, 128);
    own_command.menu_entry = 0;
    remembered_skill_cursor = 0;
    remembered_skill_owner = 0;
    // A battle counts its own turns and starts with no skill use under way: the last battle may have
    // ended in the middle of a turn.
    ResetTurnExchange();
    ResetSkillUse();
    weather_change.step = 0;
    terrain_change.step = 0;
    ResetBattleScreenWork();
    // The field state is zeroed so that no field effect carries over from the last battle.
    std::memset(GetFieldState(), 0, sizeof(FieldState));
    ResetBattleMessageWindow();
    return 0;
}

int RunScreenFade() {
    if (screen_fade_to_clear) {
        screen_fade.opacity -= screen_fade_step;
        if (screen_fade.opacity > 0) return 1;
        screen_fade.opacity = 0;
    } else {
        screen_fade.opacity += screen_fade_step;
        if (screen_fade.opacity < 255) return 1;
        screen_fade.opacity = 255;
    }
    PopPhase(GetPhaseQueue());
    return 0;
}

int BattlePhaseStartMessage() {
    char text[128];
    switch (battle_kind) {
    case kBattleWild:
    case kBattleEventDoll:
        std::snprintf(text, sizeof(text), "野良人形の %sが飛び出してきた！", battle_sides[1].doll.name);
        break;
    case kBattleHandler:
        if (doll_operator.title[0] == '\0') {
            std::snprintf(text, sizeof(text), "%sが勝負を仕掛けてきた！", battle_sides[1].handler_name);
        } else {
            std::snprintf(text, sizeof(text), "%.32s %sが勝負を仕掛けてきた！", doll_operator.title,
                          battle_sides[1].handler_name);
        }
        break;
    default:
        // A title fills at most 31 bytes of its 32; the bound says so to the compiler, which sees only a
        // pointer into the whole title table.
        std::snprintf(text, sizeof(text), "%.31s %sが勝負を仕掛けてきた！",
                      PlayerTitle(net_peer_selection.title_id), battle_sides[1].handler_name);
        break;
    }
    StepMessage(text, 0, 0);

    // The wipe moves 48 a frame up to 1024: 21 frames reach 1008, and the 22nd is clamped.
    if (intro_wipe_x < kWipeEnd) {
        intro_wipe_x += 48;
        if (intro_wipe_x > kWipeEnd) intro_wipe_x = kWipeEnd;
        intro_frame += 1;
        return 1;
    }
    start_message_counter += 1;
    intro_frame += 1;
    bool done = false;
    // Wild and event-doll intros skip the flash and end once the hold passes 90 frames.
    if (battle_kind == kBattleWild || battle_kind == kBattleEventDoll) {
        intro_wipe_x = 3 * kWipeEnd;
        done = start_message_counter > kStartMessageHold;
    } else if (start_message_counter <= kStartMessageHold) {
        // During the hold the flash climbs by 32 and stops at 512 after 16 frames.
        if (intro_flash < 512) intro_flash += 32;
    } else {
        intro_wipe_x += 48;
        // The wipe snaps to three widths once, where the handler is hidden and the flash set to
        // 255. Past that point the flash falls by 8 a frame, and 32 frames bring it to 0 or below.
        if (intro_wipe_x > 2 * kWipeEnd && intro_wipe_x < 3 * kWipeEnd) {
            intro_wipe_x = 3 * kWipeEnd;
            intro_handler = 0;
            intro_flash = 255;
        }
        if (intro_wipe_x > 3 * kWipeEnd) intro_flash -= 8;
        done = intro_flash <= 0;
    }
    if (!done) return 1;
    battle_intro_active = 0;
    start_message_counter = 0;
    PopPhase(GetPhaseQueue());
    return 0;
}

int BattleLeave() {
    // Operator n has bit n % 8 of byte n / 8: for example, 13 is mask 0x20 in byte 1. A win sets
    // the bit and any other outcome clears it.
    if (battle_kind == kBattleHandler && loaded_operator < kOperatorCount) {
        std::uint8_t& bits = player_state.operator_defeated[loaded_operator / 8];
        const std::uint8_t mask = static_cast<std::uint8_t>(1u << (loaded_operator % 8));
        bits = static_cast<std::uint8_t>(battle_outcome == 1 ? bits | mask : bits & ~mask);
    }
    // Only wild and handler battles write the party back, with each slot's starting accessory
    // restored.
    if (battle_kind == kBattleWild || battle_kind == kBattleHandler) {
        for (int k = 0; k < 6; ++k) {
            PartySlot& slot = battle_sides[0].slots[k];
            SetHeldItem(&slot.party_doll, slot.start_accessory);
            player_state.party[k] = slot.party_doll;
        }
    }
    bgm_fading_out = 1;
    bgm_fade_frames = 20;
    // The leave path fades up to black at 12 a frame and then releases the graphics.
    PhaseQueue* queue = GetPhaseQueue();
    queue->phase[0] = kPhaseScreenFade;
    queue->phase[1] = kPhaseRelease;
    screen_fade.colour = KitPackColor(0, 0, 0);
    screen_fade_to_clear = 0;
    screen_fade_step = kFadeOutStep;
    battle_return_scene = return_scene;
    return 0;
}

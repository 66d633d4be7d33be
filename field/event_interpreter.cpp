// The event interpreter: each field frame it runs the page's instructions until one has to wait, then
// moves the cut-scene bars and the map-name banner. Called by the field update; its globals are drawn
// by the field overlays.
#include "field/event_interpreter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/action_input.h"
#include "app/asset_queue.h"
#include "app/image_draw.h"
#include "app/message_window.h"
#include "app/sound.h"
#include "app/talk_window.h"
#include "data/player_state.h"
#include "field/camera_scroll.h"
#include "field/event_battles.h"
#include "field/event_gifts.h"
#include "field/event_handover.h"
#include "field/event_scene_openers.h"
#include "field/field_scene.h"
#include "field/field_services.h"
#include "field/gender_choice.h"
#include "field/map_files.h"
#include "field/map_objects.h"
#include "field/object_services.h"
#include "field/player.h"
#include "field/player_step.h"
#include "field/town_tables.h"
#include "kit/kit.h"
#include "menus/doll_menu.h"
#include "menus/doll_routines.h"

std::uint8_t event_skip_pressed = 0;
std::uint8_t scene_fade_out = 0;
int event_picture = 0;
std::int32_t event_picture_alpha = 0;
std::uint8_t narration_on = 0;
std::int32_t narration_state = 0;
std::uint8_t money_display_on = 0;
std::int32_t letterbox_height = 0;
std::int32_t letterbox_idle_frames = 0;
float map_banner_pos = 0.0f;
std::uint8_t map_banner_on = 0;
std::int32_t map_banner_frames = 0;
char map_banner_last[32] = {};

namespace {

constexpr int kNextSlot = 33;    // in the jump operands that allow it: the next instruction
constexpr int kLastFlag = 8191;  // event flags 0-8191
constexpr int kMapBgm = 10000;   // opcode 23: the loaded map's own BGM
constexpr int kScreenFadeStep = 24;
constexpr int kBannerTurnFrame = 120;
constexpr float kBannerStep = 2.0f;

// Stage of the instructions that run in several steps (opcode 29's healing tune); 0 on a first run.
int event_stage = 0;

// kWait: the instruction waits for its effect (its step count goes up); kGo: the next instruction runs in
// this frame; kNextFrame: a new page was just loaded and runs from its first slot next frame.
enum class Turn { kWait, kGo, kNextFrame };

// Scripts loaded by opcode 7 in this frame's run.
int chains_this_frame = 0;

Turn MoveOn() {
    ++event_index;
    event_step = 0;
    event_stage = 0;
    return Turn::kGo;
}
// A jump: targets above 31 end the program at the loop's end test.
Turn JumpTo(int target) {
    event_index = target;
    event_step = 0;
    event_stage = 0;
    return Turn::kGo;
}
// A jump where 33 means the next instruction.
Turn JumpOrNext(int target) {
    return target == kNextSlot ? MoveOn() : JumpTo(target);
}

// Opcode 41 lets the doll picked by opcode 18 go; when it stays (the last doll, no doll picked, an
// accessory the bag cannot take) the program jumps to a0. Its other operands mean nothing.
Turn LetDollGo(const EventInstruction& in) {
    return ReleasePartyDoll(static_cast<std::int8_t>(doll_menu_choice)) == 1 ? MoveOn() : JumpOrNext(in.a0);
}

int NextOpcode() {
    return event_index + 1 < kEventSlots ? event_page.instructions[event_index + 1].opcode : 0;
}
int OwnerOr(int id) {
    return id != 0 ? id : event_owner;
}
bool FlagSet(int flag) {
    return flag <= kLastFlag && IsEventFlagSet(flag);
}
bool FirstRun() {
    return event_step == 0;
}

// The queues hold 15 commands: a larger count queues no more.
Turn PlayerActions(const EventInstruction& in) {
    if (FirstRun()) {
        if (in.a0 == 5)
            QueuePlayerAction(5, in.a1, in.a4);
        else
            for (int i = 0; i < std::min<int>(in.a2, kPlayerQueueCapacity); ++i)
                QueuePlayerAction(in.a0, in.a1, 0);
    }
    if (in.no_wait || !IsPlayerBusy()) return MoveOn();
    return Turn::kWait;
}

Turn ObjectActions(const EventInstruction& in) {
    const int object = OwnerOr(in.a3);
    if (FirstRun()) {
        if (in.a0 == 5)
            QueueObjectAction(object, 5, in.a1, in.a4);
        else
            for (int i = 0; i < std::min<int>(in.a2, kObjectQueueCapacity); ++i)
                QueueObjectAction(object, in.a0, in.a1, 0);
    }
    if (in.no_wait || !IsObjectBusy(object)) return MoveOn();
    return Turn::kWait;
}

Turn CameraScroll(const EventInstruction& in) {
    if (FirstRun())
        for (int i = 0; i < std::min<int>(in.a2, kCameraScrollCapacity); ++i)
            QueueCameraScroll(static_cast<std::uint8_t>(in.a0 & 0xff), static_cast<std::uint8_t>(in.a1),
                              static_cast<std::uint16_t>(OwnerOr(in.a3)), in.a4);
    if (in.no_wait || scroll_busy == 0) return MoveOn();
    return Turn::kWait;
}

Turn ChangeMap(const EventInstruction& in) {
    if (FirstRun()) {
        MoveToMap(in.a0, in.a2 & 0xff, in.a1, in.a3 == 1, in.a4 != 1);
        return Turn::kWait;
    }
    return map_changing ? Turn::kWait : MoveOn();
}

Turn Talk(const EventInstruction& in) {
    if (FirstRun()) {
        event_question_kind = static_cast<std::uint8_t>(in.a1 & 0xff);
        event_direction_flag = NextOpcode() == 0 ? 1 : 0;
        if (in.a0 != 0)
            StartTalk(in.a0);
        else
            talk_window.state = kTalkIdle;
    }
    const int r = RunTalk(0, 0);
    if (r == 0) return MoveOn();
    if (r == 2) return JumpTo(in.a2);
    return Turn::kWait;
}

Turn ScreenFade(const EventInstruction& in) {
    return StepScreenFade(in.a0 != 0, in.a2 & 0xff, in.a1 & 0xff) == 0 ? MoveOn() : Turn::kWait;
}

Turn Picture(const EventInstruction& in) {
    const int speed = in.a1 != 0 ? in.a1 : 1;
    const int target = in.a2;
    if (in.a0 != 0) {
        if (FirstRun()) {
            ReleaseGraph(&event_picture);
            char path[128];
            std::snprintf(path, sizeof(path), "%s\\%04d.png", "dat\\vh_dat1\\graph", in.a0);
            QueueLoadGraph(path, &event_picture);
        }
        if (CountPendingLoads() != 0) return Turn::kWait;
        event_picture_alpha += speed;
        if (event_picture_alpha < target) return Turn::kWait;
        event_picture_alpha = target;
        return MoveOn();
    }
    event_picture_alpha -= speed;
    if (event_picture_alpha > target) return Turn::kWait;
    event_picture_alpha = target;
    if (target == 0) ReleaseGraph(&event_picture);
    return MoveOn();
}

Turn GenderChoice() {
    if (FirstRun()) StartGenderChoice();
    return RunGenderChoice() == 0 ? MoveOn() : Turn::kWait;
}

Turn Music(const EventInstruction& in) {
    const int id = in.a0 == kMapBgm ? map_attributes.bgm : in.a0 & 0xff;
    if (FirstRun()) RequestBgm(id, in.a2 != 0 ? 0 : 1, 1);
    if (in.a1 != 0 && IsBgmPlaying(id) != 0) return Turn::kWait;
    return MoveOn();
}

Turn Sound(const EventInstruction& in) {
    const int id = in.a0 & 0xff;
    if (FirstRun()) PlaySe(id);
    if (in.a1 != 0 && IsSePlaying(id) != 0) return Turn::kWait;
    return MoveOn();
}

Turn MovementPattern(const EventInstruction& in) {
    const int object = OwnerOr(in.a0);
    if ((object < 768 || object == 893) && object < kMapObjectSlots) {
        MapObject& o = field_objects[object];
        o.move_type = static_cast<std::uint8_t>(in.a1 & 0xff);
        if ((in.a2 & 0xff) != 0) o.wander = static_cast<std::uint8_t>(in.a2 & 0xff);
    }
    return MoveOn();
}

Turn FacingBranch(const EventInstruction& in) {
    const int actor = OwnerOr(in.a0);
    const int facing = actor >= 1024 ? field_player.facing : GetObjectFacing(actor);
    const std::uint16_t jumps[4] = {in.a1, in.a2, in.a3, in.a4};
    // A facing outside 1-4 has no jump of its own: the script goes on.
    if (facing < 1 || facing > 4) return MoveOn();
    return JumpOrNext(jumps[facing - 1]);
}

enum HealStage { kHealStart = 0, kHealDarken = 1, kHealBrighten = 2 };

Turn HealingOpcode(const EventInstruction& in) {
    if (in.a0 <= 1) {
        if (in.a0 == 0) PlaySe(8);
        CompactParty();
        HealParty();
        return MoveOn();
    }
    if (in.a0 != 2) return MoveOn();  // no such mode: nothing to wait for
    switch (event_stage) {
        case kHealStart:
            RequestBgm(10, 0, 1);
            CompactParty();
            HealParty();
            event_stage = kHealDarken;
            [[fallthrough]];
        case kHealDarken:
            StepScreenFade(0, kScreenFadeStep, 255);
            if (screen_fade_alpha != 255 || IsBgmPlaying(10) != 0) return Turn::kWait;
            event_stage = kHealBrighten;
            return Turn::kWait;
        default: return StepScreenFade(0, kScreenFadeStep, 0) == 0 ? MoveOn() : Turn::kWait;
    }
}

Turn ClearColour(const EventInstruction& in) {
    if (in.a0 <= 1) {
        const int level = in.a0 == 1 ? 255 : 0;
        transition_colour = KitPackColor(level, level, level);
        KitSetClearColor(level, level, level);
    }
    return MoveOn();
}

Turn Place(const EventInstruction& in) {
    const int actor = OwnerOr(in.a0);
    const float x = in.a1, y = in.a2;
    // Column 0 and row 0 are never a place to stand.
    if (in.a1 > 0 && x < map_width && in.a2 > 0 && y < map_height) {
        const int level = in.a3 & 0xff;
        if (actor > 1023)
            PlacePlayer(level, x, y);
        else
            PlaceObject(actor, x, y, level);
    }
    return MoveOn();
}

Turn Narration(const EventInstruction& in) {
    if (FirstRun()) {
        narration_on = 1;
        if (LoadTalkScript(in.a0) != 0) {
            narration_state = -1;
            narration_on = 0;
            return MoveOn();
        }
        ClearMessage(in.a1 & 0xff);
    }
    narration_state = StepMessage(talk_window.text.c_str(), event_skip_pressed, event_skip_pressed);
    if (narration_state == 0 || narration_state == -1) {
        narration_on = 0;
        return MoveOn();
    }
    return Turn::kWait;
}

// Town bit and world-map flag of a map, and the return point after a lost battle. a0 = 0 is the loaded
// map, for the town bit and the return point alike.
Turn TownMark(const EventInstruction& in) {
    const int map = in.a0 != 0 ? in.a0 : loaded_map_id;
    if (in.a1 == 1) {
        SetMapTownBit(map, true);
        if (map < kTownFieldMaps) SetWorldMapFlag(TownMapOfFieldMap(map));
    } else {
        SetMapTownBit(map, false);
    }
    if (in.a2 == 1 && map < kTownFieldMaps) player_state.place_map = static_cast<std::uint16_t>(map);
    return MoveOn();
}

Turn Money(const EventInstruction& in) {
    if (in.a1 == 1) {
        AddMoney(in.a0);
    } else {
        const std::int64_t left = static_cast<std::int64_t>(player_state.money) - in.a0;
        player_state.money = left <= 0 ? 0 : static_cast<std::int32_t>(left);
    }
    return MoveOn();
}

// What an opcode of several frames asked for at the end of this frame.
Turn Follow(const EventTurn& turn) {
    switch (turn.kind) {
        case EventTurn::kWait: return Turn::kWait;
        case EventTurn::kNext: return MoveOn();
        case EventTurn::kJump: return JumpTo(turn.target);
        case EventTurn::kReplaced: event_stage = 0; return Turn::kGo;
    }
    return MoveOn();
}

Turn Gift(GiftResult r) {
    if (r.wait) return Turn::kWait;
    return r.jump < 0 ? MoveOn() : JumpTo(r.jump);
}

Turn Execute(const EventInstruction& in) {
    switch (in.opcode) {
        case 0: return JumpTo(kEventSlots);
        case 1: return PlayerActions(in);
        case 2: return ObjectActions(in);
        case 3: return CameraScroll(in);
        case 4: return ChangeMap(in);
        case 5: return Talk(in);
        case 6:
            if (in.a0 >= 2 && in.a0 <= kLastFlag) SetEventFlag(in.a0, in.a1 != 0);
            return MoveOn();
        case 7:
            // A chained script goes on in the same frame. Scripts that keep chaining (one that loads
            // itself) would read a file per pass until the frame's budget ran out: after the last chain a
            // frame allows, the loaded script starts on the next frame instead.
            if (!FlagSet(in.a0)) return MoveOn();
            LoadEventScript(event_owner, in.a1);
            event_stage = 0;
            return ++chains_this_frame < kEventChainsPerFrame ? Turn::kGo : Turn::kNextFrame;
        case 8:
            SetObjectActive(OwnerOr(in.a1), in.a0 != 0 ? in.a0 : loaded_map_id, in.a2 == 1, in.a3 != 0);
            return MoveOn();
        case 9: return FlagSet(in.a0) ? JumpTo(in.a1) : MoveOn();
        case 10: return ScreenFade(in);
        case 11: return Picture(in);
        case 15:
            if (in.a0 < 1024) SetOperatorDefeated(in.a0, in.a1 != 0);
            return MoveOn();
        case 16: return RunNameInputOpcode(in) == 0 ? MoveOn() : Turn::kWait;
        case 17: return GenderChoice();
        case 21: RemoveItem(in.a1, in.a0); return MoveOn();
        case 22: return GetItemCount(in.a0) >= (in.a1 & 0xff) ? MoveOn() : JumpTo(in.a2);
        case 23: return Music(in);
        case 24: return Sound(in);
        case 26: return MovementPattern(in);
        case 27: return FacingBranch(in);
        case 29: return HealingOpcode(in);
        case 30: return ClearColour(in);
        case 31: return CountDollBook() >= (in.a0 & 0xff) ? MoveOn() : JumpTo(in.a1);
        case 32: return Place(in);
        case 33: return Narration(in);
        case 36: return TownMark(in);
        case 41: return LetDollGo(in);
        case 43: money_display_on = money_display_on ? 0 : 1; return MoveOn();
        case 44: return player_state.money >= in.a0 || in.a1 == kNextSlot ? MoveOn() : JumpTo(in.a1);
        case 45: return Money(in);
        case 19: return Gift(RunGiveDoll(in, FirstRun()));
        case 20: return Gift(RunGiveItem(in, FirstRun()));
        case 28: return Gift(RunShop(in, FirstRun()));
        case 37: return Gift(RunSaveOpcode(in, FirstRun()));
        case 48: OpenBagFromEvent(); return MoveOn();
        case 47:
            field_player.item_used = 1;
            field_player.used_item = in.a0;
            return MoveOn();
        case 12: return Follow(RunWildBattleOpcode(in));
        case 13: return Follow(RunHandlerBattleOpcode(in));
        case 14: return Follow(RunCompanionBattleOpcode(in));
        case 18:
        case 25:
        case 34:
        case 35:
        case 38:
        case 40:
        case 42: return Follow(RunSceneOpenerOpcode(in));
        case 39: return Follow(RunRandomCompanionOpcode());
        default:  // 46 and every opcode above 48
            return MoveOn();
    }
}

// Runs instructions until one waits or the program ends; false when the program ended this frame.
bool RunProgram() {
    chains_this_frame = 0;
    for (int run = 0;; ++run) {
        if (event_index >= kEventSlots) {
            if (!CheckStepEvents()) return false;
        }
        if (run >= kEventFrameBudget) {
            KitLogFormat("event program of object %d ended: no wait in %d instructions\n", event_owner,
                         kEventFrameBudget);
            event_index = kEventSlots;
            return false;
        }
        const EventInstruction in = event_page.instructions[event_index];
        const Turn turn = Execute(in);
        if (turn == Turn::kWait) {
            ++event_step;
            return true;
        }
        if (turn == Turn::kNextFrame) return true;
    }
}

void UpdateLetterbox() {
    if (event_running && event_letterbox_on) {
        letterbox_idle_frames = 0;
        letterbox_height = std::min(letterbox_height + kLetterboxStep, kLetterboxFull);
        return;
    }
    letterbox_idle_frames = std::min(letterbox_idle_frames + 1, kLetterboxIdleMax);
    if (letterbox_idle_frames > kLetterboxHoldFrames)
        letterbox_height = std::max(letterbox_height - kLetterboxStep, 0);
}

void UpdateMapBanner() {
    if (std::strncmp(map_banner_text, map_banner_last, sizeof(map_banner_last)) != 0) RestartMapBanner();
    if (map_banner_on) {
        ++map_banner_frames;
        const float target = map_banner_frames < kBannerTurnFrame ? kMapBannerHeight : 0.0f;
        if (std::abs(target - map_banner_pos) < kBannerStep) {
            map_banner_pos = target;
            if (target == 0.0f) map_banner_on = 0;
        } else {
            map_banner_pos += target > map_banner_pos ? kBannerStep : -kBannerStep;
        }
    }
    std::memcpy(map_banner_last, map_banner_text, sizeof(map_banner_last));
    map_banner_last[sizeof(map_banner_last) - 1] = 0;
}

}  // namespace

void RestartMapBanner() {
    map_banner_pos = 0.0f;
    map_banner_on = 1;
    map_banner_frames = 0;
}

void ReleaseEventPicture() {
    ReleaseGraph(&event_picture);
    event_picture_alpha = 0;
}

void RunEvent() {
    if (event_running) {
        event_skip_pressed = GetActionInput(5) == 1 || GetActionInput(6) == 1 ? 1 : 0;
        if (!RunProgram()) {
            event_running = 0;
            player_locked = 0;
        }
    }
    UpdateLetterbox();
    UpdateMapBanner();
}

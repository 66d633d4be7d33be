// The battle opcodes of the event interpreter: the battle is set up in the first frame of the intro,
// the intro plays on the field for 90 frames, the battle scene takes over, and when the field runs
// again it fades in over 30 frames before the outcome decides where the program goes.
#include "field/event_battles.h"

#include <algorithm>

#include "app/scenes.h"
#include "app/sound.h"
#include "app/talk_window.h"
#include "app/window.h"
#include "battle/battle_end.h"
#include "battle/battle_setup.h"
#include "data/player_state.h"
#include "field/builtin_programs.h"
#include "field/doll_operator.h"
#include "field/field_draw.h"
#include "field/field_services.h"
#include "field/map_files.h"
#include "kit/kit.h"

std::int32_t event_battle_state = 0;
std::uint8_t battle_intro_on = 0;
std::uint8_t battle_intro_kind = 0;
std::int32_t battle_intro_frames = 0;

namespace {

constexpr int kNextSlot = 33;
constexpr int kCompanionStyle = 0;
constexpr int kCompanionLevel = 5;
constexpr int kBandCount = 6;
constexpr int kBandStarts[kBandCount] = {0, 40, 20, 50, 10, 30};  // top to bottom
constexpr int kBandFadeFrames = 10;
constexpr int kStripeCount = 8;
constexpr int kStripeFullFrame = 60;

void StartIntro(std::uint8_t intro_kind, std::uint8_t battle_kind, std::uint16_t opponent) {
    battle_intro_on = 1;
    battle_intro_kind = intro_kind;
    battle_intro_frames = 0;
    // The low 32 bits of the microsecond clock seed the battle.
    const auto seed = static_cast<std::uint32_t>(KitMicroseconds());
    StartBattle(battle_kind, opponent, SceneField, static_cast<std::int32_t>(seed));
    event_battle_state = kBattleStageIntro;
}

// One frame of the intro or of the fade back; false in the frame the field is clear again.
bool IntroOrFadeRuns() {
    if (event_battle_state == kBattleStageIntro) {
        if (++battle_intro_frames > kBattleIntroFrames) {
            battle_intro_frames = kBattleFadeInFrames;
            event_battle_state = kBattleStageBack;
            scene_id = SceneBattle;
        }
        return true;
    }
    if (--battle_intro_frames >= 1) return true;
    battle_intro_on = 0;
    return false;
}

// A lost battle: a2 = 33 hands the page to the defeat program, which runs from this frame on.
EventTurn AfterLoss(int jump) {
    event_battle_state = kBattleStageFirstRun;
    if (jump != kNextSlot) return EventJump(jump);
    StartDefeatProgram();
    return {EventTurn::kReplaced, 0};
}

// A handler's talk in choice mode 0; talk 0 closes the window instead.
void StartHandlerTalk(std::uint16_t talk) {
    event_question_kind = 0;
    if (talk != 0)
        StartTalk(talk);
    else
        talk_window.state = kTalkIdle;
}

void FillRect(int x1, int y1, int x2, int y2, int opacity) {
    KitSetBlendMode(17, opacity);
    KitDrawRect(x1, y1, x2, y2, KitPackColor(0, 0, 0), 1);
}

}  // namespace

int LocationBattleBgm(int location) {
    switch (location) {
        case 3: case 15: case 25: case 41: return 92;
        case 4: case 9: case 13: case 26: case 27: case 28: case 29: return 93;
        case 5: case 20: case 21: case 22: case 23: case 24: return 94;
        default: return 80;
    }
}

EventTurn RunWildBattleOpcode(const EventInstruction& in) {
    if (event_step == 0) {
        RequestBgm(LocationBattleBgm(map_attributes.location), 1, 1);
        SetWildBattleDoll(static_cast<std::uint8_t>(in.a4 & 0xff), static_cast<std::uint8_t>(in.a3 & 0xff), in.a0);
        StartIntro(kIntroWild, kBattleWild, in.a0);
    }
    if (IntroOrFadeRuns()) return EventWait();
    // A draw follows the win jump.
    if (battle_outcome != 0) {
        event_battle_state = kBattleStageFirstRun;
        return EventJumpOrNext(in.a1);
    }
    return AfterLoss(in.a2);
}

EventTurn RunHandlerBattleOpcode(const EventInstruction& in) {
    if (event_step == 0) {
        LoadDollOperator(in.a0);
        if (IsOperatorDefeated(in.a0)) {
            StartHandlerTalk(DollOperatorAfterTalk());
            event_battle_state = kBattleStageAfterTalk;
        } else {
            if (doll_operator.sight_bgm != 0) RequestBgm(doll_operator.sight_bgm, 1, 1);
            StartHandlerTalk(doll_operator.talk_before);
            event_battle_state = kBattleStageBeforeTalk;
        }
    }
    switch (event_battle_state) {
        case kBattleStageBeforeTalk:
            if (RunTalk(0, 0) == 1) return EventWait();
            StartIntro(kIntroHandler, kBattleHandler, in.a0);
            RequestBgm(doll_operator.battle_bgm != 0 ? doll_operator.battle_bgm : kDefaultHandlerBattleBgm, 1, 1);
            [[fallthrough]];
        case kBattleStageIntro:
        case kBattleStageBack:
            if (IntroOrFadeRuns()) return EventWait();
            StartHandlerTalk(DollOperatorAfterTalk());
            event_battle_state = kBattleStageAfterTalk;
            [[fallthrough]];
        default:
            if (RunTalk(0, 0) == 1) return EventWait();
            break;
    }
    // A draw leaves the handler unbeaten: the loss path runs.
    if (IsOperatorDefeated(in.a0)) {
        event_battle_state = kBattleStageFirstRun;
        return EventJumpOrNext(in.a1);
    }
    return AfterLoss(in.a2);
}

EventTurn RunCompanionBattleOpcode(const EventInstruction&) {
    if (event_step == 0) {
        RequestBgm(LocationBattleBgm(map_attributes.location), 1, 1);
        const std::uint16_t species = player_state.companion_species;
        SetWildBattleDoll(kCompanionLevel, kCompanionStyle, species);
        StartIntro(kIntroCompanion, kBattleEventDoll, species);
    }
    if (IntroOrFadeRuns()) return EventWait();
    event_battle_state = kBattleStageFirstRun;
    return EventNext();
}

void DrawBattleIntro() {
    if (!battle_intro_on) return;
    const int frames = battle_intro_frames;
    if (event_battle_state == kBattleStageBack) {
        FillRect(0, 0, kGameWidth, kGameHeight, std::clamp(frames * 255 / kBattleFadeInFrames, 0, 255));
    } else if (battle_intro_kind == kIntroHandler) {
        // Even stripes grow down from the top, odd ones up from the bottom.
        const int width = kGameWidth / kStripeCount;
        const int length = std::min(kGameHeight * frames / kStripeFullFrame, kGameHeight);
        for (int i = 0; i < kStripeCount && length > 0; ++i) {
            const int x = i * width;
            if (i % 2 == 0)
                FillRect(x, 0, x + width, length, 255);
            else
                FillRect(x, kGameHeight - length, x + width, kGameHeight, 255);
        }
    } else {
        const int height = kGameHeight / kBandCount;
        for (int i = 0; i < kBandCount; ++i) {
            const int opacity = std::min((frames - kBandStarts[i]) * 255 / kBandFadeFrames, 255);
            if (opacity > 0) FillRect(0, i * height, kGameWidth, (i + 1) * height, opacity);
        }
    }
    KitSetBlendMode(17, 255);
}

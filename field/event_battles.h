// Battles started by event scripts and the field's built-in programs: the wild-doll, doll-handler and
// companion opcodes, the intro the field plays before the battle and its fade back in after it. Run by
// the event interpreter; the intro is drawn by the field drawing (DrawBattleIntro, field/field_draw.h).
#pragma once

#include <cstdint>

#include "field/event_handover.h"

// Stages of the battle opcodes; 0 on a first run, 4 while the field fades back in after the battle.
enum EventBattleStage : std::int32_t {
    kBattleStageFirstRun = 0,
    kBattleStageBeforeTalk = 1,  // the handler's talk before the battle
    kBattleStageIntro = 2,
    kBattleStageBack = 4,
    kBattleStageAfterTalk = 5,  // the handler's talk after the battle
};
// Intro patterns: bands for a wild doll and the companion, stripes for a handler.
enum BattleIntroKind : std::uint8_t { kIntroWild = 0, kIntroHandler = 1, kIntroCompanion = 2 };

constexpr int kBattleIntroFrames = 90;   // the intro on the field, the frame of StartBattle included
constexpr int kBattleFadeInFrames = 30;  // the field fading in again afterwards
constexpr int kDefaultHandlerBattleBgm = 81;

extern std::int32_t event_battle_state;
extern std::uint8_t battle_intro_on;  // 1 while the intro or the fade back is drawn
extern std::uint8_t battle_intro_kind;
extern std::int32_t battle_intro_frames;  // the intro's frames, then the frames left of the fade back

// The battle music of a wild or companion battle by the map's battle location.
int LocationBattleBgm(int location);

// Opcode 12: a0 species, a1 jump after a win or a draw, a2 jump after a loss (33: the defeat program),
// a3 style and a4 level (low bytes).
EventTurn RunWildBattleOpcode(const EventInstruction& in);
// Opcode 13: a0 handler, a1 jump when the handler is beaten, a2 jump when not (33: the defeat program).
EventTurn RunHandlerBattleOpcode(const EventInstruction& in);
// Opcode 14: a practice battle with the companion; the program goes on whatever the outcome.
EventTurn RunCompanionBattleOpcode(const EventInstruction& in);

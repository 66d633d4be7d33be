// The battle scene's driver: the phase queue, the table of phases run once a frame, and the phases that
// open and close a battle (loading, battle begin, the screen fade, the start message, leaving, return).
// The scene dispatcher calls BattleFrame; every phase reads and writes the queue.
#pragma once

#include <cstdint>

// Byte 0 is the phase running now, bytes 1-16 the phases queued after it.
struct PhaseQueue {
    std::uint8_t phase[17];
};
static_assert(sizeof(PhaseQueue) == 17);

enum BattlePhase : std::uint8_t {
    kPhaseLoading = 0,
    kPhaseScreenFade = 1,
    kPhaseBegin = 2,
    kPhaseStartMessage = 3,
    kPhaseSendOut = 4,
    kPhaseTurnStart = 5,
    kPhaseCommand = 6,
    kPhaseEscape = 7,
    kPhaseItemFirst = 8,
    kPhaseItemSecond = 9,
    kPhaseSwitchFirst = 10,
    kPhaseSwitchSecond = 11,
    kPhaseSkillFirst = 12,
    kPhaseSkillSecond = 13,
    kPhaseEndOfTurn = 14,
    kPhaseResult = 15,
    kPhaseAfterBattle = 16,
    kPhaseLeave = 17,
    kPhaseRelease = 18,
    kPhaseReturn = 19,
};

PhaseQueue* GetPhaseQueue();
// Moves bytes 1-16 down by one (byte 16 keeps its value) -> the new current phase.
std::uint8_t PopPhase(PhaseQueue* queue);

// Scene 20, once a frame: the phase at the head of the queue, then the battle screen.
void BattleFrame();

// Phase 2 (one frame): commands, active slots, participation, the screen and the turn state reset.
int BattleBegin();
// Phase 1: the screen fade toward clear or toward opaque; pops the queue when it is there.
int RunScreenFade();
// Phase 3: the start message with the wipe, then the hold (wild and event) or the flash and streak.
int BattlePhaseStartMessage();
// Phase 17 (one frame): defeated-handler bit, the party written back, music fade, then fade-out, 18.
int BattleLeave();

// Clears the message window at the message-speed setting's pace; the message colour back to black.
void ResetBattleMessageWindow();
// battle_message_colour: 0 red, 1 blue (the skill categories), anything else black.
void SetBattleMessageColour(int kind);

// The player titles shown before a network peer's name (index 0-44).
constexpr int kPlayerTitleCount = 45;
extern const char kPlayerTitles[kPlayerTitleCount][32];
// A title index from a peer or a replay, bounded to the table.
const char* PlayerTitle(std::int32_t index);

// Module state of the driver.
extern std::uint8_t replay_skip_armed;       // set once the first turn start has run
extern std::int32_t start_message_counter;   // frames after the wipe
extern std::uint8_t screen_fade_to_clear;    // 1 toward clear, 0 toward opaque
extern std::int32_t screen_fade_step;
extern std::uint8_t battle_return_scene;     // copied by BattleLeave, entered by phase 19

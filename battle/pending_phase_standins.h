// Stand-ins of what the frame driver runs or reads that the battle does not have yet: the send-out,
// item, switch and end-of-turn phases, the battle screen's state, and the links to the network scene
// and the replay file. Each does the least the frame driver needs.
#pragma once

#include <cstdint>

// ---- Phases of the turn (each returns 1 while busy, 0 when done) ----
// Send-out: both active dolls are loaded and stand on the field; the queue is popped.
int BattlePhaseSendOut();
// Items and switches of the first (0) or second (1) side of the speed order: nothing to do.
int BattlePhaseItem(int which);
int BattlePhaseSwitch(int which);
// End of turn: nothing to do.
int BattlePhaseEndOfTurn();

// ---- The battle screen ----
#include "battle/battle_screen.h"

// The full-screen fade over the battle screen.
struct ScreenFade {
    std::int32_t opacity;
    unsigned colour;
};
extern ScreenFade screen_fade;

// One backdrop sprite of the battle screen.
struct BattleBackdrop {
    std::int32_t image;
    float x, y;
    float opacity;
    float scale;
    float angle;
    std::int32_t blend;
};
extern BattleBackdrop battle_backdrop[16];

extern std::int32_t intro_wipe_x;
extern std::int32_t intro_frame;
extern std::int32_t intro_flash;
extern std::uint8_t intro_handler;
extern std::uint8_t battle_intro_active;
extern std::uint8_t battle_message_shown;
extern unsigned battle_message_colour;
extern std::uint8_t turn_timer_shown;
// Render images of the ability banners and the doll drawing, made by the battle begin when missing.
extern int ability_banner_canvas[2];
extern int doll_image;
extern int doll_canvas;
// The screen shake the skill effects set.
extern float shake_offset[2];

// What the battle begin resets of the status animations, the faint animation, the sealing, the command
// menu, the turn start and the weather changes (each of them zeroes its own counters).
void ResetBattleScreenWork();

// ---- Links to the network scene and the replay file ----
// Network scene state a network or replay battle reads (the host flag is the network scene's).
extern std::uint8_t net_location;

// The replay file as the set-up uses it (the recorded or played replay; tests put their own in): one
// whole battle side written or read. Each returns true when
// all the bytes went through; the write is false when no replay is being recorded, the read when no
// replay is open for reading or it has ended.
struct BattleReplayLink {
    bool (*write_side)(const void* bytes, int size);
    bool (*read_side)(void* bytes, int size);
};
extern BattleReplayLink battle_replay_link;

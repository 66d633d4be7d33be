// Starting a network battle or a replay from the network scene, and coming back from it: the
// background, the music, the recording and the battle's start. Run in the scene's sub-state 6.
#pragma once

#include <cstdint>

enum NetBattleStep : std::int32_t {
    kNetBattleStartNetwork = 0,
    kNetBattleReturn = 1,
    kNetBattleStartReplay = 2,
};

extern std::int32_t net_battle_step;
extern std::int32_t net_connection_lost;

constexpr int kNetBackgroundCount = 33;
extern const std::uint8_t NetBattleBackgrounds[kNetBackgroundCount];
// The battle location of network and replay battles.
extern std::uint8_t net_location;

void StartNetBattle();
// True for the replay versions this game plays back: exactly 1.34 or 1.33.
bool IsReplayPlayable(double version);

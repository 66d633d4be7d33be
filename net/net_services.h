// Stand-ins of what network play gives the rest of the game (its scene driver and the network messages
// with their start values) until network play is built.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/doll_records.h"

// Scene driver (scene 21): returns to the field.
void NetBattleScene();

// The hello and team-selection message: the fields the battle reads.
#pragma pack(push, 1)
struct NetMessage {
    std::int32_t title_index;
    char name[32];
    StoredDoll dolls[6];
    std::int16_t avatar;
    std::uint8_t reserved932[36];
    std::int32_t battle_seed;
    std::uint8_t reserved972[8];
};
#pragma pack(pop)
static_assert(sizeof(NetMessage) == 980);
static_assert(offsetof(NetMessage, dolls) == 36);
static_assert(offsetof(NetMessage, avatar) == 930);
static_assert(offsetof(NetMessage, battle_seed) == 968);

// The connection of a network battle, and whether this side hosts it.
extern int net_connection;
extern std::uint8_t net_is_host;
// True for the replay versions this game plays back (1.33 and 1.34).
bool IsReplayPlayable(double version);

// Own hello, peer hello, own selection, peer selection.
extern NetMessage net_messages[4];
extern StoredDoll net_team_dolls[6];
extern std::vector<std::string> net_strings;
// The network module's start values (run by the game's InitGlobals).
void InitNetGlobals();

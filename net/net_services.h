// What network play gives the rest of the game: the scene driver, the messages the battle reads, the
// connection, the replay version test, the battle location, the offered team and the module's list of
// strings, and the start values of them all (run by the game's InitGlobals).
#pragma once

#include <string>
#include <vector>

#include "net/net_battle_start.h"
#include "net/net_message.h"
#include "net/net_scene.h"
#include "net/net_team.h"

extern std::vector<std::string> net_strings;
// The network module's start values: every message and the team hold empty dolls, the list is empty.
void InitNetGlobals();

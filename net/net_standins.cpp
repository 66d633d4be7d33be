// Stand-ins of network play (see net_services.h).
#include "app/scenes.h"
#include "net/net_services.h"

NetMessage net_messages[4];
StoredDoll net_team_dolls[6];
std::vector<std::string> net_strings;
int net_connection = -1;
std::uint8_t net_is_host = 0;

// Versions are compared exactly, so only 1.33 and 1.34 play. The 0 given for an unreadable replay
// file never does.
bool IsReplayPlayable(double version) { return version == 1.33 || version == 1.34; }

void NetBattleScene() { scene_id = SceneField; }

void InitNetGlobals() {
    // Each doll slot is written through ScrambleDollCore from one empty core rather than zeroed.
    const DollCore empty = EmptyDollCore();
    for (NetMessage& message : net_messages)
        for (StoredDoll& doll : message.dolls) ScrambleDollCore(&doll, &empty);
    for (StoredDoll& doll : net_team_dolls) ScrambleDollCore(&doll, &empty);
    net_strings.clear();
}

// Reading what the replay list needs of a replay file: its version, and its two selections checked
// before a playback uses them (see replay_list.h). ASCII literals only: the fuzz targets build it alone.
#include <cstdio>
#include <string>

#include "battle/replay.h"
#include "kit/file.h"
#include "kit/system.h"
#include "net/net_message.h"
#include "net/net_validate.h"
#include "net/replay_list.h"

double ReadReplayVersion(const std::string& name) {
    const std::string path = std::string(kReplayListFolder) + "\\" + name;
    std::FILE* f = KitFOpen(path.c_str(), "rb");
    if (!f) return 0;
    double version = 0;
    if (std::fread(&version, sizeof(version), 1, f) != 1) version = 0;
    std::fclose(f);
    return version;
}

bool ReadReplaySelections() {
    NetMessage own, peer;
    if (ReadReplay(&own, sizeof(own)) != 1 || ReadReplay(&peer, sizeof(peer)) != 1) {
        KitLogFormat("replay list: the replay ends inside its selections");
        return false;
    }
    const std::int32_t rule = own.rule;
    if (rule < 0 || rule > 2) {
        KitLogFormat("replay list: the replay's rule %d is unknown", rule);
        return false;
    }
    if (CheckNetMessage(&own, kNetPhaseSelection, rule, "the replay's own selection") != kNetMessageOk ||
        CheckNetMessage(&peer, kNetPhaseSelection, rule, "the replay's peer selection") != kNetMessageOk)
        return false;
    if (own.battle_seed != peer.battle_seed) {
        KitLogFormat("replay list: the replay's two selections carry different seeds");
        return false;
    }
    net_own_selection = own;
    net_peer_selection = peer;
    return true;
}

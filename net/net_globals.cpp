// The network module's start values and its list of strings (see net_services.h).
#include "net/net_services.h"

std::vector<std::string> net_strings;

void InitNetGlobals() {
    const StoredDoll empty = EmptyStoredDoll();
    for (NetMessage* message : {&net_own_hello, &net_peer_hello, &net_own_selection, &net_peer_selection})
        for (StoredDoll& doll : message->dolls) doll = empty;
    for (StoredDoll& doll : net_team_dolls) doll = empty;
    net_strings.clear();
}

// The four message buffers, the handshake state and clearing a message (see net_message.h).
#include "net/net_message.h"

#include <cstring>
#include <vector>

#include "kit/net.h"
#include "kit/system.h"

NetMessage net_own_hello;
NetMessage net_peer_hello;
NetMessage net_own_selection;
NetMessage net_peer_selection;

std::uint8_t net_is_host = 0;
int net_connection = -1;
std::int32_t net_handshake_step = 0;
std::int32_t net_wait_frames = 0;
std::uint8_t net_first_peer_address[4] = {};
std::uint8_t net_target_address[4] = {};
std::int32_t net_error = 0;

StoredDoll EmptyStoredDoll() {
    // Made anew each time: the encoding depends on the key table, which loads on first use.
    StoredDoll doll{};
    const DollCore core = EmptyDollCore();
    ScrambleDollCore(&doll, &core);
    return doll;
}

void ClearNetMessage(NetMessage* message) {
    std::memset(message->player_name, 0, sizeof(message->player_name));
    std::memset(message->game_title, 0, sizeof(message->game_title));
    message->avatar_id = 0;
    message->phase = 0;
    const StoredDoll empty = EmptyStoredDoll();
    for (StoredDoll& doll : message->dolls) doll = empty;
}

int TakeNetMessage(int h, NetMessage* out) {
    const int length = KitNextMessageLength(h);
    if (length <= 0) return 0;
    if (length != static_cast<int>(sizeof(NetMessage))) {
        // The kit caps a message at kKitNetMaxMessage bytes, so this buffer always takes it.
        std::vector<unsigned char> dropped(static_cast<std::size_t>(length));
        NetWorkRecv(h, dropped.data(), length);
        KitLogFormat("net: a message of %d bytes from the peer was refused; a message has %d", length,
                     static_cast<int>(sizeof(NetMessage)));
        return -1;
    }
    NetMessage taken;
    if (NetWorkRecv(h, &taken, sizeof(taken)) != 0) return 0;
    *out = taken;
    return 1;
}

void DrainLostConnections() {
    for (int h = KitNextLostConnection(); h != -1; h = KitNextLostConnection()) KitCloseConnection(h);
}

void CloseNetConnection(int h) {
    if (h > 0) KitCloseConnection(h);
}

// The hello and the handshake of network play: building the own hello, the host's and the client's
// per-frame handshakes with their frame limits and error codes. Run by the network scene in sub-state 3.
#pragma once

#include <cstdint>

constexpr int kClientConnectFrames = 120;
constexpr int kHelloWaitFrames = 600;

// Builds net_own_hello from the settings and the offered team (dolls above level 50 capped under rules
// 0 and 2, on the copy only), clears net_peer_hello, and starts listening (host, with a new seed) or
// connecting (client). 0, or -1 when the host's port cannot be listened on (net_error 12 then).
int BuildHelloMessage(std::uint8_t is_host);
void HostHandshake();
void ClientHandshake();
// Sends net_own_hello as phase 1, its nicknames hidden on the wire when the settings hide them.
void SendOwnHello(int h);
// Seconds since 1970 of the local calendar time (the host's seed).
std::int32_t NetCalendarSeconds();

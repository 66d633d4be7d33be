// The one check of every message that comes from outside (the peer's hello and selection, and the two
// selections of a replay) before anything of it is used. Used by the handshake, the selection
// exchange and the replay list. ASCII literals only, so that its fuzz targets build it on its own.
#pragma once

#include <cstdint>

#include "net/net_message.h"

enum NetMessageCheck : std::int32_t {
    kNetMessageOk = 0,
    kNetMessageTitle = 1,    // another game's title text
    kNetMessageVersion = 2,  // another version or phase, or a field or doll this game cannot hold
    kNetMessageRule = 3,     // another rule
};

constexpr int kAvatarCount = 32;
extern const std::int16_t AvatarImageIds[kAvatarCount];
constexpr int kNetTitleCount = 45;

// Checks a message in place: the title text, the version, the phase and the rule in that order, then
// title_id 0-44, an avatar of the list, the name (cut and terminated when it does not end), and every
// doll: it decodes and holds, accessory below 1024, pp at most 999, nickname and owner name cut and
// terminated, at most level 50 under rules 0 and 2, and the team passes the doll-team check of the rule.
// A failure is logged with the field that failed. Only the name cuts change the message.
NetMessageCheck CheckNetMessage(NetMessage* message, std::int32_t phase, std::int32_t rule, const char* who);

// True when the selection fields dolls of the hello only, each once (compared decoded, nickname
// aside), non-empty ones first, three under rule 0 and three to six otherwise, and carries the hello's
// title_id, name, avatar and rule and the given seed. Logs the first failure.
bool SelectionMatchesHello(const NetMessage& selection, const NetMessage& hello, std::int32_t seed,
                           std::int32_t rule);

// The address typed or pasted as "a.b.c.d:port": four numbers 0-255, a port 1-65535, nothing after.
bool ParseNetAddress(const char* text, std::uint8_t ip[4], std::int32_t* port);
// A port typed alone: 1-65535.
bool ParseNetPort(const char* text, std::int32_t* port);

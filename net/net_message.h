// The network message: the hello and the selection that two players trade, stored in replays too, with
// its four buffers, the handshake state and the error codes the network menu shows. Used by the
// handshake, the selection, the battle start, the replay list and the battle's set-up.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/doll_records.h"

constexpr std::int32_t kNetVersion = 2134;
constexpr char kNetGameTitle[] = "Vornhal";  // zero-filled to 32 bytes on the wire
constexpr std::int32_t kNetPhaseHello = 1;
constexpr std::int32_t kNetPhaseSelection = 2;

#pragma pack(push, 1)
struct NetMessage {
    std::int32_t title_id;  // 0-44, the handler title shown before the name
    char player_name[32];   // zero-terminated
    StoredDoll dolls[6];    // offered (hello) or chosen (selection); empty slots hold the empty doll
    std::int16_t avatar_id;
    char game_title[32];
    std::int32_t version;
    std::int32_t battle_seed;  // the host's calendar seconds
    std::int32_t phase;        // 1 hello, 2 selection
    std::int32_t rule;         // 0-2
};
#pragma pack(pop)
static_assert(sizeof(NetMessage) == 980);
static_assert(offsetof(NetMessage, title_id) == 0);
static_assert(offsetof(NetMessage, player_name) == 4);
static_assert(offsetof(NetMessage, dolls) == 36);
static_assert(offsetof(NetMessage, avatar_id) == 930);
static_assert(offsetof(NetMessage, game_title) == 932);
static_assert(offsetof(NetMessage, version) == 964);
static_assert(offsetof(NetMessage, battle_seed) == 968);
static_assert(offsetof(NetMessage, phase) == 972);
static_assert(offsetof(NetMessage, rule) == 976);

extern NetMessage net_own_hello;
extern NetMessage net_peer_hello;
extern NetMessage net_own_selection;
extern NetMessage net_peer_selection;

enum NetErrorCode : std::int32_t {
    kNetErrorNone = 0,
    kNetErrorBadInput = 1,
    kNetErrorDuplicateDoll = 2,
    kNetErrorBadDoll = 3,
    kNetErrorTooFewDolls = 4,
    kNetErrorDuplicateAccessory = 5,
    kNetErrorBadSkill = 6,
    kNetErrorLost = 7,
    kNetErrorVersion = 8,
    kNetErrorNoServer = 9,
    kNetErrorNoReplay = 10,
    kNetErrorRule = 11,
    kNetErrorListen = 12,  // hosting could not open its port
    // A battle that ended on a failure shows the battle's own message again in the menu.
    kNetErrorBattleCommunication = 13,
    kNetErrorBattle = 14,
};

// ---- Handshake state ----
extern std::uint8_t net_is_host;
extern int net_connection;  // -1 none obtained yet, 0 after the handshake closed it
extern std::int32_t net_handshake_step;
extern std::int32_t net_wait_frames;
extern std::uint8_t net_first_peer_address[4];
extern std::uint8_t net_target_address[4];
extern std::int32_t net_error;

// Zeroes the name and title texts, the avatar and the phase, and puts the empty doll in all six slots;
// title_id, version, battle_seed and rule stay.
void ClearNetMessage(NetMessage* message);
// The empty doll as it travels (a cleared record, encoded).
StoredDoll EmptyStoredDoll();

// ---- Taking messages ----
// 1: the oldest complete message had exactly sizeof(NetMessage) bytes and is now in *out; 0: none
// complete yet; -1: it had another size and was taken off and dropped (logged), *out untouched.
int TakeNetMessage(int h, NetMessage* out);
// Every lost connection not yet reported is taken and closed.
void DrainLostConnections();
// Closes a kit connection handle when it is one (above 0).
void CloseNetConnection(int h);

// The hello and both handshakes (see handshake.h).
#include "net/handshake.h"

#include <cstring>

#include "app/action_input.h"
#include "app/settings.h"
#include "app/sound.h"
#include "battle/battle_command.h"
#include "data/player_state.h"
#include "kit/net.h"
#include "kit/system.h"
#include "net/net_message.h"
#include "net/net_scene.h"
#include "net/net_selection.h"
#include "net/net_team.h"
#include "net/net_validate.h"

namespace {


// Input 6 is the cancel, and the cancel sound plays only when it fires. Each handshake branch
// checks it last, after its other outcomes.
bool CancelPressed() {
    if (!NetPressed(6)) return false;
    PlaySe(kNetSeCancel);
    return true;
}

// Days from 1970-01-01 to a calendar date (proleptic Gregorian).
std::int64_t DaysFromCivil(int y, int m, int d) {
    // Months are shifted so the year starts in March and a leap day falls last. era counts
    // 400-year cycles of 146097 days, and 719468 is the number of days from 0000-03-01 to
    // 1970-01-01. For 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306, doe 135080, and 584388
    // + 135080 - 719468 = 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = static_cast<int>(y - era * 400);
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The end of a handshake that did not succeed: the connection closed and the menu back, with the
// recorded error (7 when none was recorded) after a failure, and after a cancel the error a start-over
// recorded, if any.
void EndHandshake(bool failed) {
    // Only the host has a listening socket to stop. net_connection is then set to 0, which
    // CloseNetConnection skips because it closes only handles above 0.
    if (net_is_host) KitStopListening();
    CloseNetConnection(net_connection);
    DrainLostConnections();
    net_connection = 0;
    if (!failed) {
        // A host that was waiting again after a peer of another version or rule tells why.
        if (!net_is_host) net_error = 0;
        ReturnToNetMenu(net_error);
        return;
    }
    if (net_error == 0) net_error = kNetErrorLost;
    ReturnToNetMenu(net_error);
}

// Both sides end here after a hello passes its checks. The selection screen starts and the scene
// fades to it.
void Succeed() {
    PlaySe(kNetSeHandshakeDone);
    BeginNetSelection();
    FadeNetSceneOut(kNetSelectionFade);
}

// The host listens again from step 0 with a new hello; a recorded code is shown when it later fails or
// the player stops waiting.
void StartOver(std::int32_t error) {
    // The refused peer's connection is closed first, and -1 marks that no peer is held until step
    // 0 accepts another. BuildHelloMessage(1) resets the step and the wait count, draws a new seed
    // and listens again. If listening fails, the handshake ends with the listen error, so the
    // given error is recorded only after a successful restart. With error 0, any earlier code
    // stays.
    CloseNetConnection(net_connection);
    net_connection = -1;
    if (BuildHelloMessage(1) != 0) {
        EndHandshake(true);
        return;
    }
    if (error != 0) net_error = error;
}

}  // namespace

// Treats the local date and time as if it were UTC and counts seconds from 1970. The 64-bit total
// is narrowed to 32 bits.
std::int32_t NetCalendarSeconds() {
    KitDateTime t{};
    KitLocalTime(&t);
    const std::int64_t s = DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
    return static_cast<std::int32_t>(s);
}

void SendOwnHello(int h) {
    net_own_hello.phase = kNetPhaseHello;
    // Hiding is done on the wire copy, so net_own_hello keeps its nicknames. Dolls of species 0
    // are empty slots and are left unchanged.
    NetMessage wire = net_own_hello;
    if (!settings_block.net_show_nicknames) {
        for (StoredDoll& doll : wire.dolls)
            if (StoredDollSpecies(doll) != 0) HideNickname(&doll);
    }
    NetWorkSend(h, &wire, sizeof(wire));
}

int BuildHelloMessage(std::uint8_t is_host) {
    // Both hellos are cleared here, so nothing from an earlier attempt remains in net_peer_hello.
    net_is_host = is_host;
    ClearNetMessage(&net_own_hello);
    std::memcpy(net_own_hello.game_title, kNetGameTitle, sizeof(kNetGameTitle));
    net_own_hello.version = kNetVersion;
    ClearNetMessage(&net_peer_hello);
    net_own_hello.title_id = settings_block.net_title_index;
    // Uses the network name from the settings when it is not empty, otherwise the player's saved
    // name. The field is then cut by CutNameField.
    const char* name = settings_block.net_name[0] ? settings_block.net_name : player_state.player_name;
    std::memcpy(net_own_hello.player_name, name, sizeof(net_own_hello.player_name));
    CutNameField(net_own_hello.player_name, sizeof(net_own_hello.player_name));
    const std::int32_t rule = settings_block.net_rule;
    net_own_hello.rule = rule;
    // Each doll is unscrambled into core. Under rules 0 and 2, a doll above kNetLevelCap has its
    // exp lowered to the exp at the cap on its species' growth curve, and species at or beyond
    // kSpeciesCount get exp 0 instead. The doll is then scrambled into the message, so
    // net_team_dolls itself is never changed.
    for (int k = 0; k < 6; ++k) {
        DollCore core;
        UnscrambleDollCore(&net_team_dolls[k], &core);
        if (core.species != 0 && (rule == 0 || rule == 2) && StoredDollLevel(core) > kNetLevelCap) {
            core.exp = core.species >= kSpeciesCount
                           ? 0
                           : static_cast<std::uint32_t>(ExpAt(GrowthCurveOf(core.species), kNetLevelCap));
        }
        ScrambleDollCore(&net_own_hello.dolls[k], &core);
    }
    const int avatar = settings_block.net_avatar;
    // An avatar index outside 0 to kAvatarCount-1 falls back to entry 0.
    net_own_hello.avatar_id = AvatarImageIds[avatar >= 0 && avatar < kAvatarCount ? avatar : 0];
    // Each attempt starts at step 0 with no frames waited and no connection. The client gets its
    // handle from KitConnect; the host waits until a connection is accepted.
    net_handshake_step = 0;
    net_wait_frames = 0;
    net_connection = -1;
    int result = 0;
    if (is_host) {
        // Only the host draws a seed. The client's hello takes the host's seed once it has passed
        // the check.
        net_own_hello.battle_seed = NetCalendarSeconds();
        if (KitListen(settings_block.net_port) != 0) {
            KitLogFormat("net: cannot listen on port %d", settings_block.net_port);
            net_error = kNetErrorListen;
            result = -1;
        }
    } else {
        net_connection = KitConnect(net_target_address, settings_block.net_port);
    }
    DrainLostConnections();
    return result;
}

void HostHandshake() {
    // The first accepted connection becomes the peer: listening stops, its address is kept in
    // net_first_peer_address, and the own hello is sent before moving to step 1.
    if (net_handshake_step == 0) {
        DrainLostConnections();
        const int h = KitNextAcceptedConnection();
        if (h != -1) {
            net_connection = h;
            KitStopListening();
            KitPeerAddress(h, net_first_peer_address);
            SendOwnHello(h);
            net_handshake_step = 1;
            return;
        }
        if (CancelPressed()) EndHandshake(false);
        return;
    }
    // Further connections are never used: closed as soon as they are seen, from any address.
    for (int h = KitNextAcceptedConnection(); h != -1; h = KitNextAcceptedConnection()) {
        std::uint8_t address[4] = {};
        KitPeerAddress(h, address);
        KitLogFormat("net: a further connection from %d.%d.%d.%d was closed", address[0], address[1], address[2],
                     address[3]);
        KitCloseConnection(h);
    }
    // -1 means a message of the wrong size and is treated as a version mismatch; 1 means a full
    // hello was read; 0 means nothing yet. A peer that fails the title, version or rule check is
    // dropped, and the host listens again instead of ending. A title mismatch records no code.
    const int taken = TakeNetMessage(net_connection, &net_peer_hello);
    if (taken == -1) {
        StartOver(kNetErrorVersion);
        return;
    }
    if (taken == 1) {
        switch (CheckNetMessage(&net_peer_hello, kNetPhaseHello, net_own_hello.rule, "the peer's hello")) {
        case kNetMessageTitle: StartOver(0); return;
        case kNetMessageVersion: StartOver(kNetErrorVersion); return;
        case kNetMessageRule: StartOver(kNetErrorRule); return;
        case kNetMessageOk:
            // The host's seed is copied into the peer hello, so both hellos on the host carry the
            // same seed.
            net_peer_hello.battle_seed = net_own_hello.battle_seed;
            Succeed();
            return;
        }
    }
    // The handshake also fails when the peer's connection is reported lost, when more than
    // kHelloWaitFrames frames pass in step 1, or when the accept state drops to 0 or below.
    // Short-circuiting means the wait count grows only while the connection is not reported lost.
    bool failed = KitNextLostConnection() == net_connection;
    if (!failed) failed = ++net_wait_frames > kHelloWaitFrames || GetNetWorkAcceptState(net_connection) <= 0;
    if (failed) {
        EndHandshake(true);
        return;
    }
    if (CancelPressed()) EndHandshake(false);
}

void ClientHandshake() {
    if (net_handshake_step == 0) {
        // Accept state 1 means the connection to the host is up. The client waits at most
        // kClientConnectFrames frames for it, then reports that no server was found.
        if (GetNetWorkAcceptState(net_connection) == 1) {
            SendOwnHello(net_connection);
            net_handshake_step = 1;
            return;
        }
        if (++net_wait_frames > kClientConnectFrames) {
            net_error = kNetErrorNoServer;
            EndHandshake(true);
            return;
        }
        if (CancelPressed()) EndHandshake(false);
        return;
    }
    // Unlike the host, the client never starts over. A title or version mismatch records the
    // version error, a rule mismatch records the rule error, and any of them ends the handshake.
    const int taken = TakeNetMessage(net_connection, &net_peer_hello);
    if (taken == 1) {
        switch (CheckNetMessage(&net_peer_hello, kNetPhaseHello, net_own_hello.rule, "the host's hello")) {
        case kNetMessageTitle:
        case kNetMessageVersion: net_error = kNetErrorVersion; break;
        case kNetMessageRule: net_error = kNetErrorRule; break;
        case kNetMessageOk:
            // The client copies the host's seed into its own hello, so both sides use the host's
            // seed.
            net_own_hello.battle_seed = net_peer_hello.battle_seed;
            Succeed();
            return;
        }
        EndHandshake(true);
        return;
    }
    if (taken == -1) {
        net_error = kNetErrorVersion;
        EndHandshake(true);
        return;
    }
    // A lost connection, a dropped accept state or too many frames without a hello all end as no
    // server found. By short-circuit, the frame count grows only when the first two tests are
    // false.
    if (KitNextLostConnection() == net_connection || GetNetWorkAcceptState(net_connection) <= 0 ||
        ++net_wait_frames > kHelloWaitFrames) {
        net_error = kNetErrorNoServer;
        EndHandshake(true);
        return;
    }
    if (CancelPressed()) EndHandshake(false);
}

// The handshake over loopback, with the test as the peer: success on both sides, the host's start-overs,
// the client's failures, the frame limits, and a table of hostile peers that each end in the error panel
// (or a start-over) within their limit, leaving the player's data untouched.
#include <fcntl.h>
#include <poll.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "tests/net/net_fixture.h"

namespace net_test {
namespace {

// A valid hello of a peer under `rule`: three dolls of species 4 to 6.
NetMessage PeerHello(int rule, std::int32_t seed = 1234) { return PeerMessage(4, 3, 1, rule, seed); }

// Reads one framed message from a raw socket (waiting up to a second) -> its payload, or empty.
std::vector<unsigned char> RawReceive(int fd) {
    std::vector<unsigned char> out;
    std::uint32_t size = 0;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 1000) != 1 || recv(fd, &size, 4, MSG_WAITALL) != 4 || size > 65536) return out;
    out.resize(size);
    if (recv(fd, out.data(), size, MSG_WAITALL) != static_cast<ssize_t>(size)) out.clear();
    return out;
}

// True when the peer's end sees the connection closed within a second.
bool RawSeesClose(int fd) {
    for (int i = 0; i < 100; ++i) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10) == 1) {
            char buffer[4096];
            const ssize_t n = recv(fd, buffer, sizeof(buffer), MSG_DONTWAIT);
            if (n == 0) return true;
            if (n < 0 && errno != EAGAIN) return true;
        }
        KitNextMessageLength(0);
    }
    return false;
}

class Handshake : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        SetThreeDolls();
        FillNetTeam();
        net_scene.sub_state = kNetMenu;
    }
    // The game hosts on an ephemeral port -> the port.
    int Host() {
        settings_block.net_port = 0;
        EXPECT_EQ(BuildHelloMessage(1), 0);
        net_scene.sub_state = kNetHandshake;
        net_scene.panel = kNetPanelWaiting;
        return KitTestListenPort();
    }
    // The game connects to the test's raw listener -> the test's end once accepted.
    int Join(int rule_seed_unused = 0) {
        (void)rule_seed_unused;
        int port = 0;
        listener_ = RawListener(&port);
        std::memcpy(net_target_address, kLoopback, 4);
        settings_block.net_port = port;
        BuildHelloMessage(0);
        net_scene.sub_state = kNetHandshake;
        pollfd p{listener_, POLLIN, 0};
        for (int i = 0; i < 200 && poll(&p, 1, 5) != 1; ++i) KitNextMessageLength(0);
        const int fd = accept(listener_, nullptr, nullptr);
        if (fd >= 0) raw_.push_back(fd);
        return fd;
    }
    // Frames of the handshake until it leaves sub-state 3 or `max` frames ran -> frames run.
    int RunHandshake(int max) {
        int n = 0;
        while (net_scene.sub_state == kNetHandshake && n < max) {
            Frame();
            ++n;
            usleep(200);
        }
        return n;
    }
    bool Succeeded() const { return net_scene.sub_state == kNetFade && net_scene.after_fade == kNetSelectionFade; }
    bool ShowsError(int code) const {
        return net_scene.sub_state == kNetMenu && net_scene.menu_mode == kNetModeError && net_error == code;
    }
    int listener_ = -1;
};

TEST_F(Handshake, BothSidesSucceedAndHoldTheHostsSeed) {
    // The game hosts.
    const int port = Host();
    const std::int32_t seed = net_own_hello.battle_seed;
    const int peer = RawConnect(port);
    RunHandshake(1);
    const std::vector<unsigned char> hello = RawReceive(peer);
    ASSERT_EQ(hello.size(), 980u);
    NetMessage got;
    std::memcpy(&got, hello.data(), 980);
    EXPECT_EQ(got.phase, 1);
    EXPECT_EQ(got.battle_seed, seed);
    NetMessage mine = PeerHello(0, 999);
    RawSendFramed(peer, &mine, 980);
    RunHandshake(20);
    EXPECT_TRUE(Succeeded());
    EXPECT_EQ(net_peer_hello.battle_seed, seed);
    EXPECT_EQ(net_own_hello.battle_seed, seed);
    EXPECT_NE(std::find(sounds_.begin(), sounds_.end(), 10), sounds_.end());
    CloseNetConnection(net_connection);

    // The game joins: it takes the host's seed.
    net_scene.sub_state = kNetMenu;
    const int host = Join();
    ASSERT_GE(host, 0);
    RunHandshake(5);
    EXPECT_EQ(RawReceive(host).size(), 980u);
    NetMessage theirs = PeerHello(0, 424242);
    RawSendFramed(host, &theirs, 980);
    RunHandshake(20);
    EXPECT_TRUE(Succeeded());
    EXPECT_EQ(net_own_hello.battle_seed, 424242);
    EXPECT_EQ(net_peer_hello.battle_seed, 424242);
}

TEST_F(Handshake, TheHostStartsOverOnAMismatchAndShowsTheCodeOnlyWhenItLaterFails) {
    struct Row {
        const char* name;
        void (*spoil)(NetMessage*);
        int recorded;
    } rows[] = {
        {"phase 2", [](NetMessage* m) { m->phase = 2; }, 8},
        {"version 2133", [](NetMessage* m) { m->version = 2133; }, 8},
        {"another rule", [](NetMessage* m) { m->rule = 1; }, 11},
        {"another title", [](NetMessage* m) { std::memcpy(m->game_title, "Other", 6); }, 0},
    };
    for (const Row& row : rows) {
        net_error = 0;
        const int port = Host();
        const std::int32_t first_seed = net_own_hello.battle_seed;
        (void)first_seed;
        const int peer = RawConnect(port);
        RunHandshake(2);
        NetMessage bad = PeerHello(0);
        row.spoil(&bad);
        RawSendFramed(peer, &bad, 980);
        RunHandshake(10);
        EXPECT_EQ(net_scene.sub_state, kNetHandshake) << row.name << ": still waiting";
        EXPECT_EQ(net_handshake_step, 0) << row.name;
        EXPECT_EQ(net_error, row.recorded) << row.name;
        EXPECT_TRUE(RawSeesClose(peer)) << row.name << ": the first peer is let go";
        // It listens again: a second peer connects, sends nothing, and after 600 frames the recorded
        // code (or 7) is shown.
        const int again = KitTestListenPort();
        ASSERT_GT(again, 0) << row.name;
        const int second = RawConnect(again);
        (void)second;
        RunHandshake(700);
        EXPECT_TRUE(ShowsError(row.recorded ? row.recorded : 7))
            << row.name << " error " << net_error << " sub " << int(net_scene.sub_state) << " mode " << net_scene.menu_mode
            << " step " << net_handshake_step << " wait " << net_wait_frames;
    }
}

TEST_F(Handshake, AHostThatStopsWaitingAfterAMismatchIsToldWhy) {
    struct Row {
        const char* name;
        void (*spoil)(NetMessage*);
        int shown;  // 0: the plain menu
    } rows[] = {
        {"version 2133", [](NetMessage* m) { m->version = 2133; }, 8},
        {"another rule", [](NetMessage* m) { m->rule = 1; }, 11},
        {"another title", [](NetMessage* m) { std::memcpy(m->game_title, "Other", 6); }, 0},
    };
    for (const Row& row : rows) {
        net_error = 0;
        const int peer = RawConnect(Host());
        RunHandshake(2);
        NetMessage bad = PeerHello(0);
        row.spoil(&bad);
        RawSendFramed(peer, &bad, 980);
        RunHandshake(10);
        ASSERT_EQ(net_scene.sub_state, kNetHandshake) << row.name << ": waiting again";
        Press(kCancel);
        if (row.shown) {
            EXPECT_TRUE(ShowsError(row.shown)) << row.name << " error " << net_error << " mode " << net_scene.menu_mode;
        } else {
            EXPECT_EQ(net_scene.sub_state, kNetMenu) << row.name;
            EXPECT_EQ(net_scene.menu_mode, kNetModeMain) << row.name;
        }
    }
}

TEST_F(Handshake, TheClientFailsOnAMismatchedHello) {
    struct Row {
        const char* name;
        void (*spoil)(NetMessage*);
        int error;
    } rows[] = {
        {"version 2133", [](NetMessage* m) { m->version = 2133; }, 8},
        {"phase 2", [](NetMessage* m) { m->phase = 2; }, 8},
        {"another title", [](NetMessage* m) { std::memcpy(m->game_title, "Other", 6); }, 8},
        {"another rule", [](NetMessage* m) { m->rule = 2; }, 11},
    };
    for (const Row& row : rows) {
        net_error = 0;
        const int host = Join();
        ASSERT_GE(host, 0) << row.name;
        RunHandshake(3);
        NetMessage bad = PeerHello(0);
        row.spoil(&bad);
        RawSendFramed(host, &bad, 980);
        RunHandshake(50);
        EXPECT_TRUE(ShowsError(row.error)) << row.name << ": error " << net_error;
        EXPECT_EQ(net_connection, 0) << row.name;
        close(listener_);
    }
}

TEST_F(Handshake, FrameLimits) {
    // No listener: the client fails with 9 after 121 frames.
    int port = 0;
    const int fd = RawListener(&port);
    close(fd);
    raw_.erase(std::find(raw_.begin(), raw_.end(), fd));
    std::memcpy(net_target_address, kLoopback, 4);
    settings_block.net_port = port;
    BuildHelloMessage(0);
    net_scene.sub_state = kNetHandshake;
    EXPECT_EQ(RunHandshake(120), 120);
    EXPECT_EQ(net_scene.sub_state, kNetHandshake);
    RunHandshake(1);
    EXPECT_TRUE(ShowsError(9));

    // No hello: the host fails with 7 after 600 frames of waiting.
    net_error = 0;
    const int host_port = Host();
    RawConnect(host_port);
    RunHandshake(1);  // accepted, own hello sent
    ASSERT_EQ(net_handshake_step, 1);
    EXPECT_EQ(RunHandshake(600), 600);
    EXPECT_EQ(net_scene.sub_state, kNetHandshake);
    RunHandshake(1);
    EXPECT_TRUE(ShowsError(7));

    // A client that gets no hello fails after 600 frames counted from its connect attempt.
    net_error = 0;
    const int host = Join();
    ASSERT_GE(host, 0);
    const int n = RunHandshake(700);
    EXPECT_TRUE(ShowsError(9));
    EXPECT_EQ(net_wait_frames, 601);  // one counter for both steps: the connect frames count too
    EXPECT_LE(n, 602);
}

TEST_F(Handshake, AHelloInTheAcceptFrameIsReadOnTheNext) {
    const int port = Host();
    const int peer = RawConnect(port);
    NetMessage hello = PeerHello(0);
    RawSendFramed(peer, &hello, 980);
    Eventually([] { return false; });  // let the bytes arrive
    RunHandshake(1);
    EXPECT_EQ(net_handshake_step, 1);
    EXPECT_EQ(StoredDollSpecies(net_peer_hello.dolls[0]), 0) << "not read in the accept frame";
    RunHandshake(1);
    EXPECT_TRUE(Succeeded());
}

TEST_F(Handshake, AFurtherClientIsClosedAtOnce) {
    const int port = Host();
    // Both connect before the game's first frame: the second is handed out after the first is taken.
    const int first = RawConnect(port);
    const int second = RawConnect(port);
    (void)first;
    RunHandshake(1);
    ASSERT_EQ(net_handshake_step, 1);
    RunHandshake(3);
    EXPECT_TRUE(RawSeesClose(second));
    EXPECT_EQ(net_scene.sub_state, kNetHandshake);
}

}  // namespace
}  // namespace net_test

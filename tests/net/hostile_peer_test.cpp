// Peers that misbehave, with the game as the client (the test hosts on a raw socket) and, where the
// host's path differs, as the host: each row says what the peer sends and when, and the game must end
// in its error panel within a number of frames with a log line, able to host again, the player's
// state, the settings and the save folder untouched.
#include <poll.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "tests/net/net_fixture.h"

namespace net_test {
namespace {

// The seed the raw host puts in every hello it sends; the game as client takes the host's seed, so
// the selection row that sends seed 77 differs from what the game holds.
constexpr std::int32_t kHostSeed = 1234;

// A valid phase-1 hello with four dolls, of species 4, 5, 6 and 7; slots 4 and 5 stay empty, which
// the empty-slot accessory row relies on.
NetMessage PeerHello(int rule) { return PeerMessage(4, 4, 1, rule, kHostSeed); }

// The peer's selection of the first three dolls of its hello.
NetMessage PeerSelection(const NetMessage& hello) {
    // Keeps every field of the hello, including its seed and title, so only the dolls and the
    // phase mark this message as a selection.
    NetMessage m = hello;
    const StoredDoll empty = EmptyStoredDoll();
    // Slots 3 to 5 are emptied, leaving the first three dolls as the three-doll team that rule 0
    // expects.
    for (int k = 3; k < 6; ++k) m.dolls[k] = empty;
    m.phase = 2;
    return m;
}

// Decodes one stored doll, lets `change` edit it and stores it again; with keep_check the check
// value read before the edit is put back, so the new contents travel under the old check.
void SetDoll(NetMessage* m, int slot, const std::function<void(DollCore&)>& change, bool keep_check = false) {
    DollCore core = Decode(m->dolls[slot]);
    const std::uint32_t check = m->dolls[slot].check;
    change(core);
    m->dolls[slot] = Store(core);
    if (keep_check) m->dolls[slot].check = check;
}

// A byte copy of a whole object, so a row can compare a struct before and after with a plain
// vector equality.
std::vector<char> Snapshot(const void* p, std::size_t n) {
    const char* c = static_cast<const char*>(p);
    return {c, c + n};
}

// Joins path, colon and contents of every regular file under the folder into one string, so any
// added, removed or changed file alters the result; a missing folder gives an empty string, and
// the error_code overloads keep the walk from throwing.
std::string FolderBytes(const std::string& folder) {
    std::string all;
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec)) return all;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder, ec)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        all += e.path().string() + ":" + std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return all;
}

class HostilePeer : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        SetThreeDolls();
        FillNetTeam();
        // A file of the player's that every row must leave byte for byte as it was.
        WriteFile("save\\keep.bin", "the player's own file");
    }

    // The game joins the test's raw host, and the handshake runs to its hello exchange: -> the raw end.
    int Join(int rule) {
        // Set before the hello is built, so the game's own hello is built under the row's rule.
        settings_block.net_rule = rule;
        int port = 0;
        // RawListener records the listener in raw_, so TearDown closes it.
        const int listener = RawListener(&port);
        std::memcpy(net_target_address, kLoopback, 4);
        settings_block.net_port = port;
        BuildHelloMessage(0);
        net_scene.sub_state = kNetHandshake;
        pollfd p{listener, POLLIN, 0};
        // Waits up to 200 polls of 5 ms for the game's connect; each turn calls
        // KitNextMessageLength, which services the kit's sockets, so the connect can progress
        // without running frames.
        for (int i = 0; i < 200 && poll(&p, 1, 5) != 1; ++i) KitNextMessageLength(0);
        const int fd = accept(listener, nullptr, nullptr);
        if (fd >= 0) raw_.push_back(fd);
        // At most five frames, stopping once the game has left handshake step 0; the raw end is
        // returned even if it never did.
        for (int i = 0; i < 5 && net_handshake_step == 0; ++i) Frame();
        return fd;
    }
    // Runs the scene until it rests in its menu (sub-state 2) -> frames run, at most max.
    int RunToMenu(int max) {
        int n = 0;
        while (n < max && !(net_scene.sub_state == kNetMenu)) {
            Frame();
            ++n;
            // Every 50 frames a half-millisecond sleep gives loopback data time to arrive.
            if (n % 50 == 0) usleep(500);
        }
        return n;
    }
    // After a row: the game hosts again on a fresh port and a client gets in.
    void ExpectCanHostAgain(const char* row) {
        // Port 0 makes the kit pick an ephemeral port, which KitTestListenPort reads back.
        settings_block.net_port = 0;
        ASSERT_EQ(BuildHelloMessage(1), 0) << row;
        net_scene.sub_state = kNetHandshake;
        RawConnect(KitTestListenPort());
        for (int i = 0; i < 5 && net_handshake_step == 0; ++i) Frame();
        // Step 1 shows that the new client was accepted, so a hostile row did not leave the game
        // unable to host.
        EXPECT_EQ(net_handshake_step, 1) << row;
        // Cancel ends the wait and returns to the menu, so the next row starts from a resting
        // scene.
        Press(kCancel);
        EXPECT_EQ(net_scene.sub_state, kNetMenu) << row;
    }
};

struct HelloRow {
    const char* name;
    std::function<void(int fd)> send;
    // For accepted rows the test only checks that the taken strings contain a zero within their 32
    // bytes.
    int error;       // 0: the hello is taken (cut where it did not end)
    int max_frames;  // the game gives up within this many frames
    const char* log;
};

TEST_F(HostilePeer, BadHellosEndTheClientInTheErrorPanel) {
    auto hello_with = [](const std::function<void(NetMessage&)>& change) {
        return [change](int fd) {
            NetMessage m = PeerHello(0);
            change(m);
            RawSendFramed(fd, &m, 980);
        };
    };
    // For example, the 500-byte row sends a 980-byte length prefix and then stops, so the game
    // only gives up on its handshake wait, which allows about 600 frames (605 here), while an
    // oversized prefix must fail within 30.
    const HelloRow rows[] = {
        {"a length prefix of 0xFFFFFFFF", [](int fd) { const std::uint32_t n = 0xFFFFFFFFu; RawSend(fd, &n, 4); }, 9, 30, ""},
        {"a 70,000-byte message", [](int fd) { std::vector<char> big(70000, 1); RawSendFramed(fd, big.data(), 70000); }, 9, 30, ""},
        {"500 bytes of a 980-byte frame, then silence",
         [](int fd) { NetMessage m = PeerHello(0); const std::uint32_t n = 980; RawSend(fd, &n, 4); RawSend(fd, &m, 500); }, 9, 605, ""},
        {"a 979-byte message", [](int fd) { NetMessage m = PeerHello(0); RawSendFramed(fd, &m, 979); }, 8, 5, "979 bytes"},
        {"a 981-byte message", [](int fd) { std::vector<char> b(981, 0); NetMessage m = PeerHello(0); std::memcpy(b.data(), &m, 980); RawSendFramed(fd, b.data(), 981); }, 8, 5, "981 bytes"},
        {"two 490-byte messages", [](int fd) { NetMessage m = PeerHello(0); RawSendFramed(fd, &m, 490); RawSendFramed(fd, reinterpret_cast<char*>(&m) + 490, 490); }, 8, 5, "490 bytes"},
        {"title_id 45", hello_with([](NetMessage& m) { m.title_id = 45; }), 8, 5, "title_id"},
        {"title_id -1", hello_with([](NetMessage& m) { m.title_id = -1; }), 8, 5, "title_id"},
        {"avatar_id 5", hello_with([](NetMessage& m) { m.avatar_id = 5; }), 8, 5, "avatar_id"},
        {"a name with no zero", hello_with([](NetMessage& m) { std::memset(m.player_name, 'N', 32); }), 0, 5, "player_name"},
        {"a doll of species 600", hello_with([](NetMessage& m) { SetDoll(&m, 1, [](DollCore& c) { c.species = 600; }); }), 8, 5, "decode"},
        {"a doll of style 7", hello_with([](NetMessage& m) { SetDoll(&m, 1, [](DollCore& c) { c.style = 7; }); }), 8, 5, "decode"},
        {"a wrong check value", hello_with([](NetMessage& m) { m.dolls[1].check ^= 1; }), 8, 5, "decode"},
        {"accessory 5000", hello_with([](NetMessage& m) { SetDoll(&m, 1, [](DollCore& c) { c.accessory = 5000; }); }), 8, 5, "accessory"},
        {"an empty slot with accessory 5000", hello_with([](NetMessage& m) { SetDoll(&m, 5, [](DollCore& c) { c.accessory = 5000; }); }), 8, 5, "accessory"},
        {"131 stat points", hello_with([](NetMessage& m) { SetDoll(&m, 1, [](DollCore& c) { std::memset(c.stat_points, 0, 6); c.stat_points[0] = 100; c.stat_points[1] = 31; }); }), 8, 5, "team"},
        {"level 60 under rule 0", hello_with([](NetMessage& m) { SetDoll(&m, 1, [](DollCore& c) { c.exp = static_cast<std::uint32_t>(ExpAt(GetSpeciesRecord(c.species)->growth_curve, 60)); }); }), 8, 5, "level"},
        {"a nickname with no zero", hello_with([](NetMessage& m) { SetDoll(&m, 1, [](DollCore& c) { std::memset(c.nickname, 'K', 32); }); }), 0, 5, "name"},
        {"two dolls of one species and style", hello_with([](NetMessage& m) { m.dolls[2] = m.dolls[1]; }), 8, 5, "team"},
    };
    for (const HelloRow& row : rows) {
        // The previous row left the scene in its error panel or reset by hand, so each row starts
        // from a fresh scene state.
        net_scene = NetSceneState{};
        net_error = 0;
        const auto player = Snapshot(&player_state, sizeof(player_state));
        // Taken before Join. The settings snapshot comes after Join, because Join itself writes
        // net_rule and net_port.
        const std::string saves = FolderBytes(Folder() + "/save");
        ClearLog();
        const int host = Join(0);
        ASSERT_GE(host, 0) << row.name;
        const auto settings = Snapshot(&settings_block, sizeof(settings_block));
        row.send(host);
        int n = 0;
        // Runs five frames past the row's limit, so an overrun is still seen and caught by the
        // EXPECT_LE below.
        while (n < row.max_frames + 5 && net_scene.sub_state == kNetHandshake) {
            Frame();
            ++n;
            if (n % 50 == 0) usleep(500);
        }
        if (row.error == 0) {
            EXPECT_EQ(net_scene.sub_state, kNetFade) << row.name << ": the hello is taken";
            EXPECT_NE(std::memchr(net_peer_hello.player_name, 0, 32), nullptr) << row.name;
            EXPECT_NE(std::memchr(Decode(net_peer_hello.dolls[1]).nickname, 0, 32), nullptr) << row.name;
            // Accepted rows leave an open connection and a fading scene; both are reset here so
            // ExpectCanHostAgain starts from the menu.
            CloseNetConnection(net_connection);
            net_connection = 0;
            net_scene.sub_state = kNetMenu;
        } else {
            EXPECT_LE(n, row.max_frames) << row.name;
            EXPECT_EQ(net_scene.sub_state, kNetMenu) << row.name;
            EXPECT_EQ(net_scene.menu_mode, kNetModeError) << row.name;
            EXPECT_EQ(net_error, row.error) << row.name;
        }
        // An empty log string means the row checks no log line.
        if (row.log[0]) {
            EXPECT_NE(LogText().find(row.log), std::string::npos) << row.name << ": log " << LogText();
        }
        EXPECT_EQ(Snapshot(&player_state, sizeof(player_state)), player) << row.name;
        EXPECT_EQ(Snapshot(&settings_block, sizeof(settings_block)), settings) << row.name;
        EXPECT_EQ(FolderBytes(Folder() + "/save"), saves) << row.name;
        ExpectCanHostAgain(row.name);
    }
}

TEST_F(HostilePeer, TheHostStartsOverWithVersionRecordedOnABadHello) {
    // The host's path differs: it keeps waiting with error 8 recorded.
    settings_block.net_port = 0;
    ASSERT_EQ(BuildHelloMessage(1), 0);
    net_scene.sub_state = kNetHandshake;
    const int peer = RawConnect(KitTestListenPort());
    for (int i = 0; i < 5 && net_handshake_step == 0; ++i) Frame();
    NetMessage m = PeerHello(0);
    // One byte short of a hello: the host drops this peer, goes back to step 0 and records 8 while
    // it keeps waiting.
    RawSendFramed(peer, &m, 979);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(net_scene.sub_state, kNetHandshake);
    EXPECT_EQ(net_handshake_step, 0);
    EXPECT_EQ(net_error, 8);
    // A full-size hello that is bad in one field, sent by a second peer, so the recorded code is
    // checked after a second kind of rejection.
    m.avatar_id = 5;
    const int again = RawConnect(KitTestListenPort());
    for (int i = 0; i < 5 && net_handshake_step == 0; ++i) Frame();
    RawSendFramed(again, &m, 980);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(net_handshake_step, 0);
    EXPECT_EQ(net_error, 8);
    // Ends the host's wait, so TearDown does not find the game still listening.
    Press(kCancel);
}

struct SelectionRow {
    const char* name;
    std::function<void(int fd, const NetMessage& hello)> send;
    int max_frames;
    const char* log;
};

TEST_F(HostilePeer, BadSelectionsAndALostPeerTakeTheLostPath) {
    auto selection_with = [](const std::function<void(NetMessage&)>& change) {
        return [change](int fd, const NetMessage& hello) {
            NetMessage m = PeerSelection(hello);
            change(m);
            RawSendFramed(fd, &m, 980);
        };
    };
    const SelectionRow rows[] = {
        {"a selection with phase 1", selection_with([](NetMessage& m) { m.phase = 1; }), 5, "phase"},
        {"a doll not in the hello", selection_with([](NetMessage& m) { m.dolls[2] = Store(MakeCore({9}, 2)); }), 5, "did not offer"},
        {"four dolls under rule 0", [](int fd, const NetMessage& hello) { NetMessage m = PeerSelection(hello); m.dolls[3] = hello.dolls[3]; RawSendFramed(fd, &m, 980); }, 5, "number of dolls"},
        {"two dolls", selection_with([](NetMessage& m) { m.dolls[2] = EmptyStoredDoll(); }), 5, "team"},
        {"another seed", selection_with([](NetMessage& m) { m.battle_seed = 77; }), 5, "battle_seed"},
        {"silence after the handshake", [](int, const NetMessage&) {}, 40 * 60, "did not come in time"},
        {"a close in the middle of the selection", [](int fd, const NetMessage&) { shutdown(fd, SHUT_RDWR); }, 35, ""},
    };
    for (const SelectionRow& row : rows) {
        net_scene = NetSceneState{};
        net_error = 0;
        const auto player = Snapshot(&player_state, sizeof(player_state));
        ClearLog();
        const int host = Join(0);
        ASSERT_GE(host, 0) << row.name;
        const auto settings = Snapshot(&settings_block, sizeof(settings_block));
        const NetMessage hello = PeerHello(0);
        RawSendFramed(host, &hello, 980);
        // Up to 80 frames for the valid hello to be taken and the scene to reach its selection.
        for (int i = 0; i < 80 && net_scene.sub_state != kNetSelection; ++i) Frame();
        ASSERT_EQ(net_scene.sub_state, kNetSelection) << row.name;
        // The own picks are made and sent; the limit is put near its end so the deadline comes soon.
        net_time_limit.start = KitMilliseconds() - (180000 - 5000);
        // Picks the own dolls and ends on the OK button, as the next assert checks.
        for (int key : {kConfirm, kRight, kConfirm, kLeft, kDown, kConfirm}) Press(key);
        ASSERT_EQ(net_select.on_ok_button, 1) << row.name;
        Press(kConfirm);
        // The own selection is now sent, and the game waits for the peer's. Only then does the
        // row's send run, so each misbehaviour lands during the exchange.
        ASSERT_EQ(net_select.select_mode, kSelectExchanging) << row.name;
        row.send(host, hello);
        // Sixty frames of headroom, so a late arrival is counted rather than cut off.
        const int n = RunToMenu(row.max_frames + 60);
        EXPECT_LE(n, row.max_frames + 30) << row.name;  // the last 30 frames: the fade back in
        EXPECT_EQ(net_scene.menu_mode, kNetModeError) << row.name;
        EXPECT_EQ(net_error, 7) << row.name;
        EXPECT_EQ(net_connection, 0) << row.name;
        if (row.log[0]) {
            EXPECT_NE(LogText().find(row.log), std::string::npos) << row.name << ": log " << LogText();
        }
        EXPECT_EQ(Snapshot(&player_state, sizeof(player_state)), player) << row.name;
        EXPECT_EQ(Snapshot(&settings_block, sizeof(settings_block)), settings) << row.name;
        ExpectCanHostAgain(row.name);
    }
}

}  // namespace
}  // namespace net_test

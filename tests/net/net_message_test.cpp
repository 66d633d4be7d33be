// The network message's bytes, the hello the game builds from its settings and team, and the checks of
// a typed or pasted address.
#include <cstring>

#include "tests/net/net_fixture.h"

namespace net_test {
namespace {

// Pins the 980-byte network message and what the game does with it. It checks each field's byte
// offset in both directions, which fields a clear keeps, how the hello built from the settings and
// the offered team copies or changes the dolls, and which typed or pasted address and port strings
// are accepted. The At helper reads a value of any type from a byte buffer with memcpy, so an
// offset that is not aligned for that type can still be read. The hello tests build through the
// game's own functions, and each one closes the connection left in net_connection before the next
// build.
template <class T>
T At(const std::vector<unsigned char>& bytes, std::size_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

TEST(NetMessageBytes, EveryFieldSitsAtItsOffsetBothWays) {
    // Bytes written by hand at the wire offsets, read as a message...
    std::vector<unsigned char> wire(980, 0);
    // Copies n raw bytes into the hand-made wire image at the given offset.
    auto put = [&](std::size_t offset, const void* p, std::size_t n) { std::memcpy(wire.data() + offset, p, n); };
    const std::int32_t title = 0x01020304, version = 2134, seed = 0x0A0B0C0D, phase = 2, rule = 1;
    const std::int16_t avatar = 0x1234;
    put(0, &title, 4);
    put(4, "NAME", 5);
    // Fills all 894 doll bytes (6 dolls of 149 bytes, from 36 to 930) with k*7+1, so neighbouring
    // bytes differ and a field read a byte off gets the wrong value. The first byte is 1, which
    // the first doll's encoded[0] must show.
    for (int k = 0; k < 894; ++k) wire[36 + k] = static_cast<unsigned char>(k * 7 + 1);
    put(930, &avatar, 2);
    put(932, "Vornhal", 8);
    put(964, &version, 4);
    put(968, &seed, 4);
    put(972, &phase, 4);
    put(976, &rule, 4);
    NetMessage m;
    // Only works because the struct is exactly 980 bytes with no padding; the memcmp at the end
    // checks the same thing from the other side.
    std::memcpy(&m, wire.data(), sizeof(m));
    EXPECT_EQ(m.title_id, title);
    EXPECT_STREQ(m.player_name, "NAME");
    EXPECT_EQ(m.dolls[0].encoded[0], 1);
    // Copied into a local first, so EXPECT_EQ, which takes its arguments by reference, never binds
    // to the message's field directly. Doll 5's check sits at 36 + 5*149 + 145 = 926.
    const std::uint32_t check = m.dolls[5].check;
    EXPECT_EQ(check, At<std::uint32_t>(wire, 36 + 5 * 149 + 145));
    EXPECT_EQ(m.avatar_id, avatar);
    EXPECT_STREQ(m.game_title, "Vornhal");
    EXPECT_EQ(m.version, version);
    EXPECT_EQ(m.battle_seed, seed);
    EXPECT_EQ(m.phase, phase);
    EXPECT_EQ(m.rule, rule);
    // ...and a message written field by field gives the same bytes.
    NetMessage built{};
    built.title_id = title;
    std::memcpy(built.player_name, "NAME", 5);
    std::memcpy(built.dolls, wire.data() + 36, 894);
    built.avatar_id = avatar;
    std::memcpy(built.game_title, "Vornhal", 8);
    built.version = version;
    built.battle_seed = seed;
    built.phase = phase;
    built.rule = rule;
    EXPECT_EQ(std::memcmp(&built, wire.data(), 980), 0);
}

TEST_F(NetTest, ClearingKeepsTitleVersionSeedAndRule) {
    NetMessage m;
    // Every byte starts as 0x5A so a field the clear leaves alone still reads 0x5A5A5A5A, while a
    // cleared one reads 0.
    std::memset(&m, 0x5A, sizeof(m));
    ClearNetMessage(&m);
    EXPECT_EQ(m.title_id, 0x5A5A5A5A);
    EXPECT_EQ(m.version, 0x5A5A5A5A);
    EXPECT_EQ(m.battle_seed, 0x5A5A5A5A);
    EXPECT_EQ(m.rule, 0x5A5A5A5A);
    EXPECT_EQ(m.avatar_id, 0);
    EXPECT_EQ(m.phase, 0);
    for (char c : m.player_name) EXPECT_EQ(c, 0);
    for (char c : m.game_title) EXPECT_EQ(c, 0);
    const StoredDoll empty = EmptyStoredDoll();
    // A cleared doll slot must match the empty-doll pattern byte for byte, not just be zero.
    for (const StoredDoll& doll : m.dolls) EXPECT_EQ(std::memcmp(&doll, &empty, sizeof(empty)), 0);
}

TEST_F(NetTest, TheHelloCapsLevelsUnderRulesZeroAndTwoOnTheCopyOnly) {
    // The exp expected under rules 0 and 2 is the exp at 50 on the first doll's growth curve.
    const int curve = GetSpeciesRecord(1)->growth_curve;
    for (int rule : {0, 1, 2}) {
        // The first doll is given 60 and the two others 20 in the third field, so only the first
        // one is above the cap of 50.
        SetParty({{1, 0, 60}, {2, 0, 20}, {3, 0, 20}});
        settings_block.net_rule = rule;
        FillNetTeam();
        // Kept so the team can be compared after the build: the cap must change only the copy in
        // net_own_hello.
        const StoredDoll team_before = net_team_dolls[0];
        const std::uint32_t exp60 = Decode(net_team_dolls[0]).exp;
        ASSERT_EQ(BuildHelloMessage(0), 0);
        const DollCore sent = Decode(net_own_hello.dolls[0]);
        // Rule 1 sends the first doll's exp as it is; rules 0 and 2 send ExpAt(curve, 50).
        if (rule == 1) EXPECT_EQ(sent.exp, exp60) << "rule " << rule;
        else EXPECT_EQ(sent.exp, static_cast<std::uint32_t>(ExpAt(curve, 50))) << "rule " << rule;
        // The second doll, at 20, goes out unchanged under every rule.
        EXPECT_EQ(Decode(net_own_hello.dolls[1]).exp, Decode(net_team_dolls[1]).exp);
        EXPECT_EQ(std::memcmp(&net_team_dolls[0], &team_before, sizeof(StoredDoll)), 0) << "rule " << rule;
        EXPECT_EQ(net_own_hello.rule, rule);
        EXPECT_EQ(net_own_hello.version, 2134);
        EXPECT_EQ(net_own_hello.title_id, 3);
        EXPECT_EQ(net_own_hello.avatar_id, 1000);
        CloseNetConnection(net_connection);
    }
}

TEST_F(NetTest, HiddenNicknamesGoOnTheWireWhileTheOwnHelloKeepsThem) {
    SetThreeDolls();
    settings_block.net_show_nicknames = 0;
    FillNetTeam();
    int ours = -1, theirs = -1;
    // Port 0 lets the listener take any free port, which is then read back.
    ASSERT_EQ(KitListen(0), 0);
    const int port = KitTestListenPort();
    BuildHelloMessage(0);
    // The connection the hello build leaves open is closed, so the only link in play is the one
    // opened below.
    CloseNetConnection(net_connection);
    ours = KitConnect(kLoopback, port);
    ASSERT_TRUE(Eventually([&] { return (theirs = KitNextAcceptedConnection()) != -1; }));
    // Sending waits until the connecting side reports accept state 1.
    ASSERT_TRUE(Eventually([&] { return GetNetWorkAcceptState(ours) == 1; }));
    SendOwnHello(ours);
    // Reads only once the whole 980-byte message is waiting on the accepted side.
    ASSERT_TRUE(Eventually([&] { return KitNextMessageLength(theirs) == 980; }));
    NetMessage wire;
    ASSERT_EQ(NetWorkRecv(theirs, &wire, 980), 0);
    for (int k = 0; k < 3; ++k) {
        const DollCore sent = Decode(wire.dolls[k]);
        // On the wire each nickname is replaced by its species name, because net_show_nicknames is
        // 0.
        EXPECT_STREQ(sent.nickname, GetSpeciesRecord(sent.species)->name) << "slot " << k;
        char own[16];
        std::snprintf(own, sizeof(own), "NICK%d", k);
        // The own hello still holds the NICK0..NICK2 nicknames.
        EXPECT_STREQ(Decode(net_own_hello.dolls[k]).nickname, own) << "slot " << k;
    }
    KitStopListening();
}

TEST(NetAddress, TypedAndPastedAddressesAreCheckedWhole) {
    struct Row {
        const char* text;
        bool ok;
        std::uint8_t ip[4];
        int port;
    } rows[] = {
        {"192.168.0.5:10800", true, {192, 168, 0, 5}, 10800},
        {"0.0.0.1:1", true, {0, 0, 0, 1}, 1},
        {"255.255.255.255:65535", true, {255, 255, 255, 255}, 65535},
        {"1.2.3:80", false, {}, 0},
        {"300.1.1.1:80", false, {}, 0},
        {"1.2.3.256:80", false, {}, 0},
        {"1.2.3.4:0", false, {}, 0},
        {"1.2.3.4:70000", false, {}, 0},
        {"1.2.3.4:65536", false, {}, 0},
        {"1.2.3.4:-1", false, {}, 0},
        {"1.2.3.4", false, {}, 0},
        {"1.2.3.4:80x", false, {}, 0},
        {"a.b.c.d:80", false, {}, 0},
        {"", false, {}, 0},
    };
    for (const Row& row : rows) {
        std::uint8_t ip[4] = {9, 9, 9, 9};
        std::int32_t port = -5;
        // A row is accepted only with four numbers of 0..255, a colon and a port of 1..65535, with
        // nothing after it. Port 0, 65536, -1, a trailing "x", a missing port and letters are all
        // refused.
        EXPECT_EQ(ParseNetAddress(row.text, ip, &port), row.ok) << row.text;
        if (row.ok) {
            EXPECT_EQ(std::memcmp(ip, row.ip, 4), 0) << row.text;
            EXPECT_EQ(port, row.port) << row.text;
        } else {
            EXPECT_EQ(ip[0], 9) << row.text << ": nothing stored on a refusal";
            EXPECT_EQ(port, -5) << row.text;
        }
    }
    struct PortRow {
        const char* text;
        bool ok;
    } ports[] = {{"10800", true}, {"1", true}, {"65535", true}, {"0", false}, {"65536", false}, {"", false}, {"99999", false}};
    for (const PortRow& row : ports) {
        std::int32_t port = 0;
        EXPECT_EQ(ParseNetPort(row.text, &port), row.ok) << row.text;
    }
}

}  // namespace
}  // namespace net_test

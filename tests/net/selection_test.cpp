// The team selection (picks, the OK button, the time-out fill, the status look, the timer's colours)
// and the exchange of the selections with the statistics upload beside it.
#include <poll.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "menus/doll_status.h"
#include "tests/net/net_fixture.h"

namespace net_test {
namespace {

constexpr int kStatusKey = kKeyS;  // action 4

class Selection : public NetTest {
protected:
    // The own hello with `offered` dolls under `rule`, a live connection, and the selection begun.
    void Begin(int rule, int offered) {
        // Begin empties all six party slots, then gives slot k species 1 + k for each of the
        // offered dolls, and builds the own hello from that team.
        settings_block.net_rule = rule;
        std::vector<DollSpec> dolls;
        const DollCore empty = EmptyDollCore();
        for (int s = 0; s < 6; ++s) SetPartyDoll(s, &empty);
        for (int k = 0; k < offered; ++k) {
            const DollCore core = MakeCore({1 + k}, k);
            SetPartyDoll(k, &core);
        }
        FillNetTeam();
        settings_block.net_port = 0;
        ASSERT_EQ(BuildHelloMessage(1), 0);
        // ours_ is the test's end of a loopback link. peer_, the accepted end, becomes the game's
        // connection.
        ours_ = KitConnect(kLoopback, KitTestListenPort());
        ASSERT_TRUE(Eventually([&] { return (peer_ = KitNextAcceptedConnection()) != -1; }));
        ASSERT_TRUE(Eventually([&] { return GetNetWorkAcceptState(ours_) == 1; }));
        // Listening stops once the single connection has been accepted.
        KitStopListening();
        net_connection = peer_;  // the game's end
        BeginNetSelection();
        // A fade of 0 lets keys reach the selection from the first frame.
        net_select.select_fade = 0;
        net_scene.sub_state = kNetSelection;
    }
    void Key(int key) { Press(key); }
    std::vector<int> Picks() const {
        // All six pick slots are returned; 255 marks an empty slot.
        return {net_select.picks, net_select.picks + 6};
    }
    int ours_ = -1, peer_ = -1;
};

TEST_F(Selection, RuleZeroTakesThreeThenTheCursorIsOnOkAndAFourthIsRefused) {
    Begin(0, 5);
    EXPECT_EQ(net_select.max_picks, 3);
    // Confirm picks 0, Right moves to 1, Confirm picks 1, Down moves to 3. The dolls behave like a
    // two-column grid, so Down adds 2.
    for (int key : {kConfirm, kRight, kConfirm, kDown}) Key(key);
    EXPECT_EQ(net_select.select_cursor, 3);
    TakeSounds();
    Key(kConfirm);
    EXPECT_EQ(net_select.on_ok_button, 1) << "the third pick puts the cursor on OK";
    EXPECT_EQ(Picks(), (std::vector<int>{0, 1, 3, 255, 255, 255}));
    Key(kDown);  // from OK to the first doll
    EXPECT_EQ(net_select.on_ok_button, 0);
    EXPECT_EQ(net_select.select_cursor, 0);
    Key(kDown);
    EXPECT_EQ(net_select.select_cursor, 2);
    TakeSounds();
    Key(kConfirm);
    // Sound 5 refuses a fourth pick once max_picks (3 under rule 0) is reached, and the count
    // stays at 3.
    EXPECT_EQ(TakeSounds(), std::vector<int>{5});
    EXPECT_EQ(net_select.pick_count, 3);
}

TEST_F(Selection, UnpickingTheFirstOfThreeClosesThePicksUp) {
    Begin(2, 4);
    // Under rule 2 the third pick does not jump to OK, so Up and Left can still reach doll 0
    // afterwards.
    for (int key : {kConfirm, kRight, kConfirm, kDown, kConfirm}) Key(key);
    // picks: 0, 1, 3 (Down from 1 goes to 3)
    ASSERT_EQ(Picks(), (std::vector<int>{0, 1, 3, 255, 255, 255}));
    Key(kUp);  // from 3 to 1
    Key(kLeft);
    ASSERT_EQ(net_select.select_cursor, 0);
    TakeSounds();
    Key(kConfirm);
    EXPECT_EQ(TakeSounds(), std::vector<int>{4});
    // Unpicking 0 (sound 4) shifts the later picks forward, turning 0, 1, 3 into 1, 3.
    EXPECT_EQ(Picks(), (std::vector<int>{1, 3, 255, 255, 255, 255}));
    EXPECT_EQ(net_select.pick_count, 2);
}

TEST_F(Selection, TimeUpFillsTheOtherDollsThenTheEmptySlotsInIndexOrder) {
    Begin(2, 4);
    Key(kRight);
    Key(kConfirm);  // picks doll 1
    // The start is moved 180000 ms into the past, so the next frame runs the time-out fill.
    net_time_limit.start = KitMilliseconds() - 180000;
    Frame();
    // The manual pick 1 stays first, then come the other offered dolls 0, 2 and 3 in index order,
    // then the empty slots 4 and 5.
    EXPECT_EQ(Picks(), (std::vector<int>{1, 0, 2, 3, 4, 5}));
    EXPECT_EQ(net_select.select_mode, kSelectExchanging);
}

TEST_F(Selection, TheStatusLookAndBackKeepsTheTimerRunning) {
    Begin(0, 3);
    const NetTimeLimit before = net_time_limit;
    Key(kStatusKey);
    for (int i = 0; i < 40 && scene_id != SceneDollStatus; ++i) Frame();
    ASSERT_EQ(scene_id, SceneDollStatus);
    EXPECT_EQ(net_select.select_mode, kSelectBackFromStatus);
    // Slot 1 holds species 2, which is 1 + k for k = 1 as set up in Begin.
    EXPECT_EQ(StoredDollSpecies(net_status_dolls[1].stored), 2);
    // Setting the scene back stands in for the status screen handing control back.
    scene_id = SceneNetBattle;  // the status screen returns
    for (int i = 0; i < 40 && !(net_scene.sub_state == kNetSelection && net_select.select_fade == 0); ++i) Frame();
    EXPECT_EQ(net_select.select_mode, kSelectPicking);
    // start and limit are both unchanged, so the time spent looking at the status counts against
    // the timer.
    EXPECT_EQ(net_time_limit.start, before.start);
    EXPECT_EQ(net_time_limit.limit, before.limit);
    EXPECT_LT(GetNetTimeLeft(), 180000);
}

// Both players' hellos with names that fill their fields and every byte after them set, to the end of
// the message: the selection screen shows each name whole and reads nothing past it.
TEST_F(Selection, PlayerNamesThatFillTheirFieldsAreDrawnWithinThem) {
    Begin(0, 3);
    for (NetMessage* hello : {&net_own_hello, &net_peer_hello}) {
        constexpr std::size_t from = offsetof(NetMessage, player_name);
        const char letter = hello == &net_own_hello ? 'O' : 'P';
        // Everything from player_name to the end of the message is filled with one letter, leaving
        // no NUL anywhere behind the name.
        std::memset(reinterpret_cast<char*>(hello) + from, letter, sizeof(NetMessage) - from);
    }
    KitRecorderTake();
    Frame();
    std::vector<std::string> texts;
    for (const KitDrawRecord& r : KitRecorderTake())
        if (r.op == KitOp::Text) texts.push_back(r.text);
    for (char letter : {'O', 'P'})
        EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(32, letter)), texts.end()) << letter;
}

TEST(SelectionClock, ColoursAtThirtyTwentyNineAndNineSeconds) {
    struct Row {
        int ms;
        unsigned colour;
    } rows[] = {{30000, KitPackColor(0, 0, 0)},     {29999, KitPackColor(255, 128, 0)},
                {29000, KitPackColor(255, 128, 0)}, {10000, KitPackColor(255, 128, 0)},
                {9999, KitPackColor(255, 0, 0)},    {9000, KitPackColor(255, 0, 0)}};
    // The thresholds are 30000 and above black, 10000 to 29999 orange, and below 10000 red.
    for (const Row& row : rows) EXPECT_EQ(SelectionClockColour(row.ms), row.colour) << row.ms;
}

// ---- The exchange ----

TEST_F(Selection, TheOwnSelectionHoldsThePicksInOrderWithEmptySlotsBehind) {
    // Rule 1 takes 4 picks and rule 0 takes 3, both drawn from 3, 0, 4, 1. Doll k has species 1 +
    // k, so slot 0 carries species 4.
    for (int rule : {1, 0}) {
        Begin(rule, 5);
        const int count = rule == 1 ? 4 : 3;
        const int picks[4] = {3, 0, 4, 1};
        for (int i = 0; i < count; ++i) net_select.picks[i] = picks[i];
        net_select.pick_count = count;
        net_select.select_mode = kSelectExchanging;
        net_select.exchange_step = 0;
        EXPECT_EQ(ExchangeSelection(), 1);
        // Sent in that very frame.
        ASSERT_TRUE(Eventually([&] { return KitNextMessageLength(ours_) == 980; })) << "rule " << rule;
        NetMessage sent;
        ASSERT_EQ(NetWorkRecv(ours_, &sent, 980), 0);
        EXPECT_EQ(sent.phase, 2);
        EXPECT_EQ(sent.battle_seed, net_own_hello.battle_seed);
        for (int i = 0; i < 6; ++i) {
            const int want = i < count ? 1 + picks[i] : 0;
            EXPECT_EQ(StoredDollSpecies(sent.dolls[i]), want) << "rule " << rule << " slot " << i;
        }
        // Both ends are closed so the next Begin opens a fresh link.
        CloseNetConnection(ours_);
        CloseNetConnection(peer_);
    }
}

TEST_F(Selection, WithTheUploadOffNothingIsSent) {
    int port = 0;
    const int listener = RawListener(&port);
    SetStatisticsHost("127.0.0.1", port);
    settings_block.net_no_statistics = 1;
    Begin(0, 3);
    for (int i = 0; i < 3; ++i) net_select.picks[i] = i;
    net_select.pick_count = 3;
    EXPECT_EQ(ExchangeSelection(), 1);
    EXPECT_EQ(StatisticsUploadsRunning(), 0);
    // A return of 1 is what WaitForStatistics gives when no upload was ever started.
    EXPECT_EQ(WaitForStatistics(), 1) << "no upload was started";
    pollfd p{listener, POLLIN, 0};
    // poll waits 50 ms; a result of 0 means no connection attempt reached the listener.
    EXPECT_EQ(poll(&p, 1, 50), 0) << "nobody connected to the statistics server";
}

// The record of one doll as the upload writes it, from the doll and its species' form.
std::string RecordOf(const DollCore& c) {
    // The record is species; form style kind; ability; six individual values; six stat points;
    // accessory; four skills; bonus; and then "<>". Each byte of ivs gives its low nibble first,
    // so 0x21 yields 1,2.
    const DollForm& f = GetDollForm(c.species, c.style);
    char out[160];
    std::snprintf(out, sizeof(out), "%u;%u;%u;%d,%d,%d,%d,%d,%d;%u,%u,%u,%u,%u,%u;%u;%u,%u,%u,%u;%u;<>",
                  unsigned{c.species}, unsigned{f.style_kind}, unsigned{f.abilities[c.ability_slot]}, c.ivs[0] & 15,
                  c.ivs[0] >> 4, c.ivs[1] & 15, c.ivs[1] >> 4, c.ivs[2] & 15, c.ivs[2] >> 4, c.stat_points[0],
                  c.stat_points[1], c.stat_points[2], c.stat_points[3], c.stat_points[4], c.stat_points[5],
                  unsigned{c.accessory}, unsigned{c.skills[0]}, unsigned{c.skills[1]}, unsigned{c.skills[2]},
                  unsigned{c.skills[3]}, unsigned{c.bonus_stat});
    return out;
}

TEST_F(Selection, TheUploadSendsOneRequestOf2048BytesWithSixRecords) {
    int port = 0;
    const int listener = RawListener(&port);
    SetStatisticsHost("127.0.0.1", port);
    settings_block.net_no_statistics = 0;
    Begin(0, 3);
    // The first doll: individual values 1 to 6, lowest field first, and a few stat points.
    DollCore first = Decode(net_own_hello.dolls[0]);
    first.ivs[0] = 0x21;
    first.ivs[1] = 0x43;
    first.ivs[2] = 0x65;
    first.stat_points[2] = 7;
    first.accessory = 300;
    first.bonus_stat = 2;
    net_own_hello.dolls[0] = Store(first);
    for (int i = 0; i < 3; ++i) net_select.picks[i] = i;
    net_select.pick_count = 3;
    EXPECT_EQ(ExchangeSelection(), 1);
    // accept blocks until the upload connects.
    const int fd = accept(listener, nullptr, nullptr);
    ASSERT_GE(fd, 0);
    raw_.push_back(fd);
    std::vector<char> got(4096);
    std::size_t total = 0;
    for (;;) {
        // Reads until the upload closes (0) or fails (below 0).
        const ssize_t n = recv(fd, got.data() + total, got.size() - total, 0);
        if (n <= 0) break;
        total += static_cast<std::size_t>(n);
    }
    EXPECT_EQ(WaitForStatistics(), 0);
    ASSERT_EQ(total, 2048u);
    // The text stops at the first NUL. The count below checks that every byte after it, up to
    // 2048, is zero.
    const std::string text(got.data());
    EXPECT_EQ(std::count(got.begin() + static_cast<long>(text.size()), got.begin() + 2048, 0), static_cast<long>(2048 - text.size()));
    std::string body;
    // Six records, one per slot of the own hello, including the three empty slots.
    for (int k = 0; k < 6; ++k) body += RecordOf(Decode(net_own_hello.dolls[k]));
    EXPECT_NE(RecordOf(first).find(";1,2,3,4,5,6;"), std::string::npos);
    const std::string empty_record = RecordOf(Decode(EmptyStoredDoll()));
    // An empty slot's record starts with species 0.
    EXPECT_EQ(empty_record.substr(0, 2), "0;");
    const std::string host = "127.0.0.1:" + std::to_string(port);
    const std::string want = "POST http://" + host + "/correct/resp.php HTTP/1.0\r\nHost: " + host +
                             "\r\nUser-Agent: Vornhal\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    EXPECT_EQ(text, want);
    EXPECT_NE(text.find(RecordOf(first) + RecordOf(Decode(net_own_hello.dolls[1]))), std::string::npos);
    EXPECT_NE(text.find(empty_record + empty_record + empty_record), std::string::npos) << "three empty slots";
}

TEST_F(Selection, AnUploadToAServerThatNeverAnswersLeavesTheFrameFree) {
    // A listener whose backlog is full: a further connect is never answered.
    int port = 0;
    const int listener = RawListener(&port);
    listen(listener, 0);
    std::vector<int> fill;
    for (int i = 0; i < 4; ++i) {
        // The sockets are non-blocking, so filling the backlog does not stall the test. They are
        // kept in raw_.
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        raw_.push_back(fd);
    }
    SetStatisticsHost("127.0.0.1", port);
    settings_block.net_no_statistics = 0;
    Begin(0, 3);
    for (int i = 0; i < 3; ++i) net_select.picks[i] = i;
    net_select.pick_count = 3;
    EXPECT_EQ(ExchangeSelection(), 1);
    // The count is still above 0 after ExchangeSelection returns, which shows the frame did not
    // wait for the connect.
    EXPECT_GT(StatisticsUploadsRunning(), 0) << "the upload waits on its worker, not in the frame";
    ASSERT_TRUE(Eventually([&] { return KitNextMessageLength(ours_) == 980; })) << "the selection went out";
    // Ten more calls each return at once while the upload hangs.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(ExchangeSelection(), 1);  // the game runs on
    // WaitForStatistics gives -1 for the upload that never got an answer.
    EXPECT_EQ(WaitForStatistics(), -1);
}

}  // namespace
}  // namespace net_test

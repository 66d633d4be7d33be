// The kit's TCP connections over loopback: two kit ends, and a hand-made peer on a raw socket that
// writes frames piece by piece or announces more than the cap.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "kit/net.h"
#include "kit/test.h"

namespace {

const unsigned char kLoopback[4] = {127, 0, 0, 1};

// Polls the kit (every network call services the sockets) until `done` holds; loopback is quick, so the
// bound is only a guard against a hang.
bool Eventually(const std::function<bool()>& done) {
    for (int i = 0; i < 5000; ++i) {
        if (done()) return true;
        usleep(1000);
    }
    return done();
}

class KitNet : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(KitTestBegin(KitTestOptions{}), 0);
        ASSERT_EQ(KitListen(0), 0);
        port_ = KitTestListenPort();
        ASSERT_GT(port_, 0);
    }
    void TearDown() override {
        if (raw_ >= 0) close(raw_);
        KitTestEnd();
    }

    // A raw client connected to the kit's listener; returns the kit's handle of the accepted end.
    int AcceptRawPeer() {
        raw_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(port_));
        std::memcpy(&addr.sin_addr.s_addr, kLoopback, 4);
        if (connect(raw_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) return -1;
        int h = -1;
        Eventually([&] { return (h = KitNextAcceptedConnection()) != -1; });
        raw_kit_end_ = h;
        return h;
    }
    // Writes without blocking, servicing the kit between tries, since both ends share this thread.
    void RawWrite(const std::vector<unsigned char>& bytes) {
        std::size_t sent = 0;
        ASSERT_TRUE(Eventually([&] {
            const ssize_t n = send(raw_, bytes.data() + sent, bytes.size() - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n > 0) sent += static_cast<std::size_t>(n);
            KitNextMessageLength(raw_kit_end_);
            return sent == bytes.size();
        }));
    }
    // Two kit ends: the connecting one and the accepted one, both up.
    void ConnectKitEnds(int* client, int* server) {
        *client = KitConnect(kLoopback, port_);
        ASSERT_GT(*client, 0);
        ASSERT_TRUE(Eventually([&] { return (*server = KitNextAcceptedConnection()) != -1; }));
        ASSERT_TRUE(Eventually([&] { return GetNetWorkAcceptState(*client) == 1; }));
        EXPECT_EQ(GetNetWorkAcceptState(*server), 1);
    }

    static std::vector<unsigned char> Frame(std::uint32_t announced, const std::vector<unsigned char>& payload) {
        std::vector<unsigned char> out = {static_cast<unsigned char>(announced), static_cast<unsigned char>(announced >> 8),
                                          static_cast<unsigned char>(announced >> 16),
                                          static_cast<unsigned char>(announced >> 24)};
        out.insert(out.end(), payload.begin(), payload.end());
        return out;
    }
    static std::vector<unsigned char> Pattern(int n, int salt) {
        std::vector<unsigned char> v(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i * 7 + salt);
        return v;
    }

    int port_ = 0;
    int raw_ = -1;
    int raw_kit_end_ = -1;
};

TEST_F(KitNet, AMessageSplitOverSeveralWritesCountsOnlyWhenComplete) {
    const int h = AcceptRawPeer();
    ASSERT_GT(h, 0);
    const std::vector<unsigned char> payload = Pattern(980, 3);
    const std::vector<unsigned char> frame = Frame(980, payload);
    // Cuts inside the length word, inside the payload, and one byte short of the end.
    const std::size_t cuts[] = {0, 2, 4, 300, 983, 984};
    for (std::size_t i = 0; i + 1 < std::size(cuts); ++i) {
        RawWrite({frame.begin() + static_cast<std::ptrdiff_t>(cuts[i]), frame.begin() + static_cast<std::ptrdiff_t>(cuts[i + 1])});
        usleep(2000);
        if (i + 2 < std::size(cuts)) {
            EXPECT_EQ(GetNetWorkDataLength(h), 0) << "after " << cuts[i + 1] << " bytes";
            EXPECT_EQ(KitNextMessageLength(h), 0) << "after " << cuts[i + 1] << " bytes";
            unsigned char one;
            EXPECT_EQ(NetWorkRecv(h, &one, 1), -1) << "nothing is taken from an incomplete frame";
        }
    }
    ASSERT_TRUE(Eventually([&] { return GetNetWorkDataLength(h) == 980; }));
    EXPECT_EQ(KitNextMessageLength(h), 980);
    std::vector<unsigned char> got(980);
    ASSERT_EQ(NetWorkRecv(h, got.data(), 980), 0);
    EXPECT_EQ(got, payload);
    EXPECT_EQ(GetNetWorkDataLength(h), 0);
}

TEST_F(KitNet, MessagesKeepTheirBoundariesForTheSizeCheckAndReadsMaySpanThem) {
    const int h = AcceptRawPeer();
    ASSERT_GT(h, 0);
    // A 4-byte word, a 25-byte command and a 3-byte stray arrive in one write; an empty frame carries
    // nothing and is skipped.
    std::vector<unsigned char> bytes = Frame(4, Pattern(4, 1));
    const std::vector<unsigned char> empty = Frame(0, {});
    bytes.insert(bytes.end(), empty.begin(), empty.end());
    const std::vector<unsigned char> command = Frame(25, Pattern(25, 9));
    bytes.insert(bytes.end(), command.begin(), command.end());
    const std::vector<unsigned char> stray = Frame(3, Pattern(3, 5));
    bytes.insert(bytes.end(), stray.begin(), stray.end());
    RawWrite(bytes);
    ASSERT_TRUE(Eventually([&] { return GetNetWorkDataLength(h) == 32; }));
    EXPECT_EQ(KitNextMessageLength(h), 4);
    unsigned char word[4];
    ASSERT_EQ(NetWorkRecv(h, word, 4), 0);
    EXPECT_EQ(std::vector<unsigned char>(word, word + 4), Pattern(4, 1));
    EXPECT_EQ(KitNextMessageLength(h), 25);
    // A read of 10 leaves 15 of the command as the oldest message; a read of 18 spans into the stray.
    unsigned char part[18];
    ASSERT_EQ(NetWorkRecv(h, part, 10), 0);
    EXPECT_EQ(KitNextMessageLength(h), 15);
    ASSERT_EQ(NetWorkRecv(h, part, 18), 0);
    EXPECT_EQ(part[14], Pattern(25, 9)[24]);
    EXPECT_EQ(part[15], Pattern(3, 5)[0]);
    EXPECT_EQ(KitNextMessageLength(h), 0);
    EXPECT_EQ(GetNetWorkDataLength(h), 0);
}

TEST_F(KitNet, AFrameOverTheCapClosesTheConnectionAndIsReportedLostOnce) {
    struct Row {
        std::uint32_t announced;
        bool closes;
    } rows[] = {{65536, false}, {65537, true}, {0xFFFFFFFFu, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.announced);
        const int h = AcceptRawPeer();
        ASSERT_GT(h, 0);
        RawWrite(Frame(row.announced, {1, 2, 3}));
        if (row.closes) {
            int lost = -1;
            ASSERT_TRUE(Eventually([&] { return (lost = KitNextLostConnection()) != -1; }));
            EXPECT_EQ(lost, h);
            EXPECT_EQ(GetNetWorkAcceptState(h), -1);
            EXPECT_EQ(GetNetWorkDataLength(h), -1);
            EXPECT_EQ(KitNextLostConnection(), -1) << "reported once";
            // The kit closed its end: the peer sees the end of the stream.
            char c;
            EXPECT_EQ(recv(raw_, &c, 1, 0), 0);
        } else {
            std::vector<unsigned char> rest = Pattern(65536 - 3, 0);
            RawWrite(rest);
            ASSERT_TRUE(Eventually([&] { return GetNetWorkDataLength(h) == 65536; }));
            EXPECT_EQ(GetNetWorkAcceptState(h), 1);
            EXPECT_EQ(KitNextLostConnection(), -1);
        }
        close(raw_);
        raw_ = -1;
        KitCloseConnection(h);
    }
}

TEST_F(KitNet, MoreThanAMebibyteLeftUnreadClosesTheConnection) {
    const int h = AcceptRawPeer();
    ASSERT_GT(h, 0);
    // Sixteen full messages are exactly 1 MiB of payload and stay; one byte more breaks the cap.
    const std::vector<unsigned char> frame = Frame(65536, Pattern(65536, 2));
    for (int i = 0; i < 16; ++i) RawWrite(frame);
    ASSERT_TRUE(Eventually([&] { return GetNetWorkDataLength(h) == (1 << 20); }));
    EXPECT_EQ(GetNetWorkAcceptState(h), 1);
    RawWrite(Frame(1, {7}));
    int lost = -1;
    ASSERT_TRUE(Eventually([&] { return (lost = KitNextLostConnection()) != -1; }));
    EXPECT_EQ(lost, h);
    EXPECT_EQ(GetNetWorkAcceptState(h), -1);
    EXPECT_EQ(GetNetWorkDataLength(h), 1 << 20) << "what arrived whole before the break stays readable";
}

TEST_F(KitNet, ARefusedConnectIsReportedLostOnce) {
    // A port nobody listens on: the kit's own listener's port, after it stopped.
    ASSERT_EQ(KitStopListening(), 0);
    const int h = KitConnect(kLoopback, port_);
    ASSERT_GT(h, 0);
    int lost = -1;
    ASSERT_TRUE(Eventually([&] { return (lost = KitNextLostConnection()) != -1; }));
    EXPECT_EQ(lost, h);
    EXPECT_EQ(GetNetWorkAcceptState(h), -1);
    EXPECT_EQ(NetWorkSend(h, "x", 1), -1);
    EXPECT_EQ(KitNextLostConnection(), -1) << "reported once";
    EXPECT_EQ(KitConnect(kLoopback, 0), -1);
    EXPECT_EQ(KitConnect(nullptr, port_), -1);
}

TEST_F(KitNet, TwoKitEndsTalkAndOnlyThePeersCloseIsReported) {
    int client = -1, server = -1;
    ConnectKitEnds(&client, &server);
    unsigned char ip[4] = {};
    ASSERT_EQ(KitPeerAddress(server, ip), 0);
    EXPECT_EQ(std::vector<unsigned char>(ip, ip + 4), std::vector<unsigned char>(kLoopback, kLoopback + 4));
    EXPECT_EQ(KitNextAcceptedConnection(), -1) << "an accepted connection is reported once";

    const std::vector<unsigned char> a = Pattern(25, 4), b = Pattern(4, 8);
    ASSERT_EQ(NetWorkSend(client, a.data(), 25), 0);
    ASSERT_EQ(NetWorkSend(server, b.data(), 4), 0);
    ASSERT_EQ(NetWorkSend(server, a.data(), kKitNetMaxMessage + 1), -1) << "over the message cap";
    ASSERT_TRUE(Eventually([&] { return GetNetWorkDataLength(server) == 25 && GetNetWorkDataLength(client) == 4; }));
    std::vector<unsigned char> got(25);
    ASSERT_EQ(NetWorkRecv(server, got.data(), 25), 0);
    EXPECT_EQ(got, a);

    // The server's side is closed by the kit after it sent its last message: nothing is reported for
    // it, while the client sees the loss once and can still read what arrived before it.
    ASSERT_EQ(NetWorkSend(server, a.data(), 25), 0);
    ASSERT_EQ(KitCloseConnection(server), 0);
    EXPECT_EQ(GetNetWorkAcceptState(server), -1);
    EXPECT_EQ(KitCloseConnection(server), -1);
    int lost = -1;
    ASSERT_TRUE(Eventually([&] { return (lost = KitNextLostConnection()) != -1; }));
    EXPECT_EQ(lost, client);
    EXPECT_EQ(KitNextLostConnection(), -1);
    EXPECT_EQ(GetNetWorkAcceptState(client), -1);
    EXPECT_EQ(GetNetWorkDataLength(client), 29);
    std::vector<unsigned char> rest(29);
    ASSERT_EQ(NetWorkRecv(client, rest.data(), 29), 0);
    EXPECT_EQ(std::vector<unsigned char>(rest.begin() + 4, rest.end()), a);
    EXPECT_EQ(GetNetWorkDataLength(client), -1) << "closed and drained";
    EXPECT_EQ(KitNextMessageLength(client), -1);
}

TEST_F(KitNet, ASecondListenReplacesTheFirstAndStoppingKeepsAcceptedConnections) {
    int client = -1, server = -1;
    ConnectKitEnds(&client, &server);
    const int old_port = port_;
    ASSERT_EQ(KitListen(0), 0);
    EXPECT_NE(KitTestListenPort(), -1);
    ASSERT_EQ(KitStopListening(), 0);
    EXPECT_EQ(KitTestListenPort(), -1);
    EXPECT_EQ(GetNetWorkAcceptState(server), 1);
    EXPECT_EQ(GetNetWorkAcceptState(client), 1);
    // Nothing listens on the first port any more.
    const int h = KitConnect(kLoopback, old_port);
    ASSERT_GT(h, 0);
    EXPECT_TRUE(Eventually([&] { return GetNetWorkAcceptState(h) == -1; }));
}

}  // namespace

namespace {

// A peer that floods the kit: a raw socket written from its own thread as fast as the kernel takes it.
class PeerFlood : public KitNet {
protected:
    void TearDown() override {
        stop_ = true;
        if (writer_.joinable()) {
            shutdown(raw_, SHUT_RDWR);
            writer_.join();
        }
        KitNet::TearDown();
    }
    void Flood(const std::vector<unsigned char>& unit) {
        writer_ = std::thread([this, unit] {
            std::vector<unsigned char> block;
            while (block.size() < 65536) block.insert(block.end(), unit.begin(), unit.end());
            while (!stop_) {
                if (send(raw_, block.data(), block.size(), MSG_NOSIGNAL) < 0) break;  // closed by the kit
                sent_ += block.size();
            }
        });
    }
    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> sent_{0};
    std::thread writer_;
};

TEST_F(PeerFlood, EmptyMessagesCountTowardTheCapSoAFloodOfThemIsClosed) {
    const int h = AcceptRawPeer();
    ASSERT_GT(h, 0);
    int client = -1, server = -1;
    ConnectKitEnds(&client, &server);
    Flood(Frame(0, {}));
    // The game's frames go on: a message between two honest ends arrives in the frame it was sent, while
    // the flood is read a bounded share at a time until it breaks the cap.
    int frames = 0;
    for (; frames < 3000 && GetNetWorkAcceptState(h) == 1; ++frames) {
        const unsigned char word[4] = {1, 2, 3, static_cast<unsigned char>(frames)};
        ASSERT_EQ(NetWorkSend(client, word, 4), 0);
        ASSERT_TRUE(Eventually([&] { return KitNextMessageLength(server) == 4; })) << "frame " << frames;
        unsigned char got[4] = {};
        ASSERT_EQ(NetWorkRecv(server, got, 4), 0);
        EXPECT_EQ(got[3], word[3]);
        KitTestStepFrame();
    }
    EXPECT_EQ(GetNetWorkAcceptState(h), -1) << "still open after " << frames << " frames and " << sent_ << " bytes";
    EXPECT_EQ(KitNextLostConnection(), h);
    EXPECT_EQ(KitNextMessageLength(h), -1) << "nothing to read: the empty messages are never handed out";
    // The writer counts a block once its send returns: it is stopped first, so that the block the kit
    // read past the cap from is counted.
    stop_ = true;
    shutdown(raw_, SHUT_RDWR);
    writer_.join();
    EXPECT_GT(sent_.load(), static_cast<std::size_t>(kKitNetMaxQueued)) << "closed at the cap, not before";
}

TEST_F(PeerFlood, OneCallReadsABoundedShareOfWhatWaits) {
    const int h = AcceptRawPeer();
    ASSERT_GT(h, 0);
    // 8000 one-byte messages, all written before the kit looks.
    std::vector<unsigned char> bytes;
    for (int i = 0; i < 8000; ++i) {
        const std::vector<unsigned char> one = Frame(1, {static_cast<unsigned char>(i)});
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    ASSERT_EQ(send(raw_, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    usleep(50000);
    const int first = GetNetWorkDataLength(h);
    EXPECT_GT(first, 0);
    EXPECT_LE(first, kKitNetReadPerCall / 5 + 1) << "one call reads at most its share";
    ASSERT_TRUE(Eventually([&] { return GetNetWorkDataLength(h) == 8000; })) << "the rest follows call by call";
    std::vector<unsigned char> got(8000);
    ASSERT_EQ(NetWorkRecv(h, got.data(), 8000), 0);
    for (int i = 0; i < 8000; ++i) ASSERT_EQ(got[static_cast<std::size_t>(i)], static_cast<unsigned char>(i));
}

}  // namespace

namespace {

// A name lookup that hangs: it answers 127.0.0.1 only when released, or after five seconds.
std::mutex lookup_mutex;
std::condition_variable lookup_cv;
bool lookup_released = false;
std::atomic<int> lookups_answered{0};
int HangingLookup(const char*, unsigned char* ip4) {
    std::unique_lock<std::mutex> lock(lookup_mutex);
    lookup_cv.wait_for(lock, std::chrono::seconds(5), [] { return lookup_released; });
    std::memcpy(ip4, kLoopback, 4);
    ++lookups_answered;
    return 0;
}

TEST(KitUpload, ANameLookupCountsAgainstTheUploadsTime) {
    ASSERT_EQ(KitTestBegin(KitTestOptions{}), 0);
    ASSERT_EQ(KitListen(0), 0);  // a server that would take the upload once the name is known
    const int port = KitTestListenPort();
    lookup_released = false;
    KitTestSetHostLookup(HangingLookup);
    const char data[16] = "statistics";
    lookups_answered = 0;
    EXPECT_EQ(KitTcpSendOnce("stats.example.org", port, data, sizeof(data), 300), -1)
        << "the lookup outlasted the upload's time";
    EXPECT_EQ(lookups_answered.load(), 0) << "the upload gave up while the lookup still hung";
    {
        std::lock_guard<std::mutex> lock(lookup_mutex);
        lookup_released = true;
    }
    lookup_cv.notify_all();
    EXPECT_EQ(KitTcpSendOnce("stats.example.org", port, data, sizeof(data), 3000), 0) << "an answered lookup sends";
    EXPECT_EQ(KitTcpSendOnce("127.0.0.1", port, data, sizeof(data), 3000), 0) << "an address needs no lookup";
    KitTestSetHostLookup(nullptr);
    KitTestEnd();
}

}  // namespace

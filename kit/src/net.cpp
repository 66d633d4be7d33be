// TCP connections over non-blocking IPv4 sockets, serviced every frame and in every network call: the
// listener, accepted and outgoing connections, message framing with its caps, and the lost reports.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kit/net.h"
#include "kit/test.h"
#include "kit_internal.h"

namespace kit {
namespace {

enum ConnState : int { kConnFailed = -1, kConnConnecting = 0, kConnUp = 1 };

struct Connection {
    int fd = -1;
    int state = kConnConnecting;
    unsigned char peer[4] = {};
    std::vector<unsigned char> inbox;               // bytes of a frame not yet complete
    std::deque<std::vector<unsigned char>> ready;   // complete payloads, oldest first
    std::size_t ready_offset = 0;                   // bytes of ready.front() already taken
    std::size_t ready_bytes = 0;                    // payload bytes waiting in `ready`
    std::size_t empty_frames = 0;                   // empty messages since the last one taken
    std::vector<unsigned char> outbox;              // framed bytes not yet written
    bool lost_reported = false;                     // queued in `lost` once, never again
};

struct NetState {
    int listener = -1;
    std::map<int, Connection> connections;
    std::deque<int> accepted;  // handles not yet reported by KitNextAcceptedConnection
    std::deque<int> lost;      // handles not yet reported by KitNextLostConnection
};

NetState& net() {
    static NetState state;
    return state;
}

void CloseFd(int* fd) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
}

void SetSocketOptions(int fd) {
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
}

// The connection ends: the socket closes, unfinished frames and unsent bytes are dropped, complete
// messages stay readable, and the loss is reported once.
void MarkLost(int h, Connection& c) {
    CloseFd(&c.fd);
    c.state = kConnFailed;
    c.inbox.clear();
    c.outbox.clear();
    if (!c.lost_reported) {
        c.lost_reported = true;
        net().lost.push_back(h);
    }
}

void RemoveFrom(std::deque<int>& queue, int h) {
    for (auto it = queue.begin(); it != queue.end();)
        it = (*it == h) ? queue.erase(it) : it + 1;
}

// The oldest unreported handle of a report queue, or -1.
int TakeReport(std::deque<int>& queue) {
    if (queue.empty()) return -1;
    const int h = queue.front();
    queue.pop_front();
    return h;
}

std::uint32_t ReadLe32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// What a connection holds unread toward the queue cap: payload bytes, an unfinished frame, and the
// length words of the empty messages since the last message was taken (they carry nothing to read, but
// a peer sending nothing else must not go uncounted).
std::size_t QueuedBytes(const Connection& c) { return c.ready_bytes + c.inbox.size() + 4 * c.empty_frames; }

// Moves every complete frame of the inbox to the ready messages. False when a frame announces more than
// the message cap or the unread bytes pass the queue cap.
bool SplitFrames(Connection& c) {
    std::size_t pos = 0;
    while (c.inbox.size() - pos >= 4) {
        const std::uint32_t len = ReadLe32(c.inbox.data() + pos);
        if (len > static_cast<std::uint32_t>(kKitNetMaxMessage)) return false;
        if (c.inbox.size() - pos - 4 < len) break;
        if (c.ready_bytes + 4 * c.empty_frames + len > static_cast<std::size_t>(kKitNetMaxQueued)) return false;
        // An empty message carries nothing to read; it is dropped so that "none complete" stays exact,
        // and counted toward the cap.
        if (len > 0) {
            c.ready.emplace_back(c.inbox.begin() + static_cast<std::ptrdiff_t>(pos + 4),
                                 c.inbox.begin() + static_cast<std::ptrdiff_t>(pos + 4 + len));
            c.ready_bytes += len;
        } else {
            ++c.empty_frames;
        }
        pos += 4 + len;
    }
    c.inbox.erase(c.inbox.begin(), c.inbox.begin() + static_cast<std::ptrdiff_t>(pos));
    return QueuedBytes(c) <= static_cast<std::size_t>(kKitNetMaxQueued);
}

void FinishConnecting(int h, Connection& c) {
    pollfd p{c.fd, POLLOUT, 0};
    if (poll(&p, 1, 0) <= 0) return;
    int error = 0;
    socklen_t size = sizeof(error);
    if (getsockopt(c.fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
        MarkLost(h, c);
        return;
    }
    c.state = kConnUp;
}

// Reads at most kKitNetReadPerCall bytes: a peer that sends without pause cannot hold the frame, and
// what it sends beyond that waits in the socket (and then in the peer) for the next call.
void ReadSocket(int h, Connection& c) {
    unsigned char chunk[4096];
    std::size_t taken = 0;
    while (taken < static_cast<std::size_t>(kKitNetReadPerCall)) {
        const std::size_t want = std::min(sizeof(chunk), static_cast<std::size_t>(kKitNetReadPerCall) - taken);
        const ssize_t n = recv(c.fd, chunk, want, 0);
        if (n > 0) {
            taken += static_cast<std::size_t>(n);
            c.inbox.insert(c.inbox.end(), chunk, chunk + n);
            if (!SplitFrames(c)) {
                KitLogFormat("network: connection %d broke the message cap and was closed", h);
                MarkLost(h, c);
                return;
            }
            continue;
        }
        if (n < 0 && (errno == EINTR)) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        MarkLost(h, c);  // 0: the peer closed; anything else: the link broke
        return;
    }
}

void WriteSocket(int h, Connection& c) {
    std::size_t sent = 0;
    while (sent < c.outbox.size()) {
        const ssize_t n = send(c.fd, c.outbox.data() + sent, c.outbox.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        MarkLost(h, c);
        return;
    }
    c.outbox.erase(c.outbox.begin(), c.outbox.begin() + static_cast<std::ptrdiff_t>(sent));
}

void AcceptWaiting() {
    NetState& s = net();
    while (s.listener >= 0) {
        sockaddr_in addr{};
        socklen_t size = sizeof(addr);
        const int fd = accept4(s.listener, reinterpret_cast<sockaddr*>(&addr), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;  // EAGAIN: nobody waits; anything else: try again next frame
        }
        SetSocketOptions(fd);
        const int h = NewHandles(HandleKind::Connection);
        Connection& c = s.connections[h];
        c.fd = fd;
        c.state = kConnUp;
        std::memcpy(c.peer, &addr.sin_addr.s_addr, 4);
        s.accepted.push_back(h);
    }
}

void ServiceConnection(int h, Connection& c) {
    if (c.state == kConnConnecting) FinishConnecting(h, c);
    if (c.state != kConnUp) return;
    ReadSocket(h, c);
    if (c.state == kConnUp && !c.outbox.empty()) WriteSocket(h, c);
}

void ServiceAll() {
    AcceptWaiting();
    for (auto& [h, c] : net().connections) ServiceConnection(h, c);
}

Connection* Find(int h) {
    auto it = net().connections.find(h);
    return it == net().connections.end() ? nullptr : &it->second;
}

}  // namespace

void NetPump() { ServiceAll(); }

void NetShutdown() {
    NetState& s = net();
    CloseFd(&s.listener);
    for (auto& [h, c] : s.connections) {
        CloseFd(&c.fd);
        ForgetHandle(h);
    }
    s.connections.clear();
    s.accepted.clear();
    s.lost.clear();
}

int NetRelease(int h) { return KitCloseConnection(h); }

}  // namespace kit

using kit::Connection;
using kit::net;

int KitListen(int port) {
    kit::NetState& s = net();
    kit::CloseFd(&s.listener);
    if (port < 0 || port > 65535) return -1;
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || listen(fd, 16) != 0) {
        close(fd);
        KitLogFormat("network: cannot listen on port %d (%s)", port, std::strerror(errno));
        return -1;
    }
    s.listener = fd;
    return 0;
}

int KitStopListening() {
    kit::AcceptWaiting();  // connections already made are still handed out
    kit::CloseFd(&net().listener);
    return 0;
}

int KitTestListenPort() {
    const int fd = net().listener;
    if (fd < 0) return -1;
    sockaddr_in addr{};
    socklen_t size = sizeof(addr);
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size) != 0) return -1;
    return ntohs(addr.sin_port);
}

int KitConnect(const unsigned char* ip4, int port) {
    if (!ip4 || port <= 0 || port > 65535) return -1;
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    kit::SetSocketOptions(fd);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    std::memcpy(&addr.sin_addr.s_addr, ip4, 4);
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    int state = kit::kConnConnecting;
    bool refused = false;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) {
        state = kit::kConnUp;
    } else if (errno == ECONNREFUSED) {
        refused = true;  // nobody listens there: a failed connection, reported lost like a late refusal
    } else if (errno != EINPROGRESS && errno != EINTR) {
        close(fd);
        return -1;
    }
    const int h = kit::NewHandles(kit::HandleKind::Connection);
    Connection& c = net().connections[h];
    c.fd = fd;
    c.state = state;
    std::memcpy(c.peer, ip4, 4);
    if (refused) kit::MarkLost(h, c);
    return h;
}

int KitNextAcceptedConnection() {
    kit::ServiceAll();
    return kit::TakeReport(net().accepted);
}

int KitNextLostConnection() {
    kit::ServiceAll();
    return kit::TakeReport(net().lost);
}

int GetNetWorkAcceptState(int h) {
    kit::ServiceAll();
    const Connection* c = kit::Find(h);
    return c ? c->state : -1;
}

int GetNetWorkDataLength(int h) {
    kit::ServiceAll();
    const Connection* c = kit::Find(h);
    if (!c || (c->state == kit::kConnFailed && c->ready_bytes == 0)) return -1;
    return static_cast<int>(c->ready_bytes);
}

int KitNextMessageLength(int h) {
    kit::ServiceAll();
    const Connection* c = kit::Find(h);
    if (!c || (c->state == kit::kConnFailed && c->ready_bytes == 0)) return -1;
    if (c->ready.empty()) return 0;
    return static_cast<int>(c->ready.front().size() - c->ready_offset);
}

int NetWorkSend(int h, const void* buf, int len) {
    kit::ServiceAll();
    Connection* c = kit::Find(h);
    if (!c || c->state != kit::kConnUp || len < 0 || len > kKitNetMaxMessage || (len > 0 && !buf)) return -1;
    if (c->outbox.size() + 4 + static_cast<std::size_t>(len) > static_cast<std::size_t>(kKitNetMaxQueued)) {
        KitLogFormat("network: connection %d has too much unsent and was closed", h);
        kit::MarkLost(h, *c);
        return -1;
    }
    const std::uint32_t n = static_cast<std::uint32_t>(len);
    const unsigned char head[4] = {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                                   static_cast<unsigned char>(n >> 16), static_cast<unsigned char>(n >> 24)};
    c->outbox.insert(c->outbox.end(), head, head + 4);
    const unsigned char* bytes = static_cast<const unsigned char*>(buf);
    if (len > 0) c->outbox.insert(c->outbox.end(), bytes, bytes + len);
    kit::WriteSocket(h, *c);
    return 0;
}

int NetWorkRecv(int h, void* buf, int len) {
    kit::ServiceAll();
    Connection* c = kit::Find(h);
    if (!c || len < 0 || (len > 0 && !buf) || static_cast<std::size_t>(len) > c->ready_bytes) return -1;
    unsigned char* out = static_cast<unsigned char*>(buf);
    std::size_t left = static_cast<std::size_t>(len);
    while (left > 0) {
        std::vector<unsigned char>& front = c->ready.front();
        const std::size_t take = std::min(left, front.size() - c->ready_offset);
        std::memcpy(out, front.data() + c->ready_offset, take);
        out += take;
        left -= take;
        c->ready_offset += take;
        if (c->ready_offset == front.size()) {
            c->ready.pop_front();
            c->ready_offset = 0;
        }
    }
    c->ready_bytes -= static_cast<std::size_t>(len);
    if (len > 0) c->empty_frames = 0;  // the empty messages before it are done with
    return 0;
}

int KitPeerAddress(int h, unsigned char* ip4) {
    const Connection* c = kit::Find(h);
    if (!c || !ip4) return -1;
    std::memcpy(ip4, c->peer, 4);
    return 0;
}

int KitCloseConnection(int h) {
    Connection* c = kit::Find(h);
    if (!c) return -1;
    if (c->fd >= 0 && c->state == kit::kConnUp && !c->outbox.empty()) kit::WriteSocket(h, *c);
    kit::CloseFd(&c->fd);
    net().connections.erase(h);
    kit::RemoveFrom(net().accepted, h);
    kit::RemoveFrom(net().lost, h);
    kit::ForgetHandle(h);
    return 0;
}

namespace {

// The wall clock, never the virtual one: an upload's timeout is real time on every thread.
std::int64_t SteadyUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Milliseconds left of a deadline.
int MsLeft(std::int64_t deadline_us) {
    const std::int64_t left = (deadline_us - SteadyUs()) / 1000;
    return left > 0 ? static_cast<int>(left) : 0;
}

using HostLookup = int (*)(const char* host, unsigned char* ip4);
std::atomic<HostLookup> test_lookup{nullptr};

int SystemLookup(const char* host, unsigned char* ip4) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || !found) return -1;
    std::memcpy(ip4, &reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr, 4);
    freeaddrinfo(found);
    return 0;
}

// The name lookup has no timeout of its own, so it runs on a thread of its own that this waits for at
// most until the deadline; one still running then finishes unseen and frees what it shares.
bool ResolveWithin(const char* host, std::int64_t deadline_us, unsigned char* ip4) {
    in_addr numeric{};
    if (inet_pton(AF_INET, host, &numeric) == 1) {  // a dotted address needs no lookup at all
        std::memcpy(ip4, &numeric.s_addr, 4);
        return true;
    }
    struct Lookup {
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
        int result = -1;
        unsigned char ip4[4] = {};
    };
    auto lookup = std::make_shared<Lookup>();
    const HostLookup fn = test_lookup.load() ? test_lookup.load() : SystemLookup;
    std::thread([lookup, fn, name = std::string(host)] {
        unsigned char found[4] = {};
        const int result = fn(name.c_str(), found);
        std::lock_guard<std::mutex> lock(lookup->m);
        lookup->result = result;
        std::memcpy(lookup->ip4, found, 4);
        lookup->done = true;
        lookup->cv.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(lookup->m);
    if (!lookup->cv.wait_for(lock, std::chrono::milliseconds(MsLeft(deadline_us)), [&] { return lookup->done; }))
        return false;
    if (lookup->result != 0) return false;
    std::memcpy(ip4, lookup->ip4, 4);
    return true;
}

bool WaitWritable(int fd, std::int64_t deadline_us) {
    pollfd p{fd, POLLOUT, 0};
    const int ms = MsLeft(deadline_us);
    return ms > 0 && poll(&p, 1, ms) == 1 && (p.revents & POLLOUT) != 0;
}

}  // namespace

int KitTcpSendOnce(const char* host, int port, const void* data, int len, int timeout_ms) {
    if (!host || !host[0] || port <= 0 || port > 65535 || len < 0 || (len > 0 && !data) || timeout_ms <= 0)
        return -1;
    const std::int64_t deadline_us = SteadyUs() + static_cast<std::int64_t>(timeout_ms) * 1000;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    if (!ResolveWithin(host, deadline_us, reinterpret_cast<unsigned char*>(&addr.sin_addr.s_addr))) return -1;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int result = -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 || errno == EINPROGRESS) {
        int error = 0;
        socklen_t size = sizeof(error);
        const bool up = WaitWritable(fd, deadline_us) && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 &&
                        error == 0;
        const char* p = static_cast<const char*>(data);
        int left = len;
        while (up && left > 0) {
            const ssize_t n = send(fd, p, static_cast<std::size_t>(left), MSG_NOSIGNAL);
            if (n > 0) {
                p += n;
                left -= static_cast<int>(n);
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
                if (!WaitWritable(fd, deadline_us)) break;
            } else {
                break;
            }
        }
        if (up && left == 0) result = 0;
        shutdown(fd, SHUT_RDWR);
    }
    close(fd);
    return result;
}

void KitTestSetHostLookup(int (*lookup)(const char* host, unsigned char* ip4)) { test_lookup = lookup; }

// The statistics upload (see statistics.h). ASCII literals only.
#include "net/statistics.h"

#include <cstdio>
#include <cstring>
#include <array>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "kit/file.h"
#include "kit/net.h"
#include "kit/system.h"
#include "net/net_message.h"

namespace {

// Upper limit on the host name's length; ParseStatisticsHost refuses a longer name rather than
// cutting it.
constexpr int kMaxHostBytes = 253;
constexpr char kStatisticsPath[] = "correct/resp.php";

// Set by LoadStatisticsHost or SetStatisticsHost and read by SendStatistics; an empty host means
// SendStatistics starts nothing.
std::string statistics_host;
int statistics_port = kStatisticsDefaultPort;

// The uploads under way. Never destroyed: a worker abandoned at exit may still end after the
// program's own objects are gone.
struct UploadBoard {
    std::mutex m;
    std::condition_variable cv;
    // Raised before a worker thread starts and lowered by that worker as it ends, so a wait begun
    // in between still counts it.
    int running = 0;
    int last = 1;            // the result of the upload that ended last
    // Lets WaitForStatistics return 1 at once when nothing was started since its last call,
    // instead of reporting an old result.
    int unwaited = 0;        // uploads started since the last wait for them
    bool abandoned = false;  // exit gave up on the uploads still running: they end without a word
};
UploadBoard& Board() {
    // Created on first use; C++11 initializes a function-local static only once, even when several
    // threads reach it together.
    static UploadBoard* board = new UploadBoard;
    return *board;
}

// Registered with atexit by the first SendStatistics that builds a request, so leaving the game
// waits at most kStatisticsExitGraceMs.
void FinishAtExit() { FinishStatistics(kStatisticsExitGraceMs); }

// One doll's record; empty slots give the record of species 0.
int FormatRecord(const StoredDoll& doll, char* out, std::size_t size) {
    DollCore core;
    UnscrambleDollCore(&doll, &core);
    // The ability index is masked with & 3, so any ability_slot value picks one of four entries of
    // form.abilities.
    const DollForm& form = GetDollForm(core.species, core.style);
    unsigned iv[6];
    for (int s = 0; s < 6; ++s) iv[s] = static_cast<unsigned>(GetDollIv(core, s));
    // Fields are separated by ';', the six IVs and six stat points are comma lists, and each
    // record ends with "<>". The snprintf count can exceed size when the text was cut, which the
    // caller checks.
    return std::snprintf(out, size, "%u;%u;%u;%u,%u,%u,%u,%u,%u;%u,%u,%u,%u,%u,%u;%u;%u,%u,%u,%u;%u;<>",
                         unsigned{core.species}, unsigned{form.style_kind},
                         unsigned{form.abilities[core.ability_slot & 3]}, iv[0], iv[1], iv[2], iv[3], iv[4], iv[5],
                         unsigned{core.stat_points[0]}, unsigned{core.stat_points[1]}, unsigned{core.stat_points[2]},
                         unsigned{core.stat_points[3]}, unsigned{core.stat_points[4]}, unsigned{core.stat_points[5]},
                         unsigned{core.accessory}, unsigned{core.skills[0]}, unsigned{core.skills[1]},
                         unsigned{core.skills[2]}, unsigned{core.skills[3]}, unsigned{core.bonus_stat});
}

}  // namespace

bool ParseStatisticsHost(const char* text, std::string* host, int* port) {
    // A null text becomes an empty line and is then refused by the empty-name check; trailing CR
    // and LF are dropped so a Windows line ending does not reach the port digits.
    std::string line = text ? text : "";
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    int parsed_port = kStatisticsDefaultPort;
    // For "abc:8080" the colon is at 3, so name is "abc" and digits is "8080". Without a colon,
    // substr(0, npos) takes the whole line and the default port stays.
    const std::size_t colon = line.find(':');
    std::string name = line.substr(0, colon);
    if (colon != std::string::npos) {
        const std::string digits = line.substr(colon + 1);
        // At most five digits keeps v far from long's limit before the range test. A second colon
        // is a non-digit and is refused. Leading zeros pass, so "00080" gives 80.
        if (digits.empty() || digits.size() > 5) return false;
        long v = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        if (v < 1 || v > 65535) return false;
        parsed_port = static_cast<int>(v);
    }
    if (name.empty() || name.size() > kMaxHostBytes) return false;
    // Going through unsigned char makes bytes of 0x80 and up compare as large values, so they are
    // refused along with control bytes, space and DEL.
    for (unsigned char c : name)
        if (c <= 0x20 || c >= 0x7F) return false;
    *host = name;
    *port = parsed_port;
    // host and port are written only here, so a refused text leaves both outputs as they were.
    return true;
}

void LoadStatisticsHost() {
    statistics_host.clear();
    statistics_port = kStatisticsDefaultPort;
    std::FILE* f = KitFOpen(kStatisticsHostPath, "rb");
    if (!f) return;
    // Only the first 511 bytes of the first line are read; a longer line is cut there.
    char line[512] = {};
    const bool read = std::fgets(line, sizeof(line), f) != nullptr;
    std::fclose(f);
    // Also clears any host a failed read left in place. The port was already reset above, so a
    // refused file always means no uploads.
    if (!read || !ParseStatisticsHost(line, &statistics_host, &statistics_port)) {
        statistics_host.clear();
        KitLogFormat("statistics: %s does not hold a usable host; nothing will be sent", kStatisticsHostPath);
        return;
    }
    KitLogFormat("statistics: the server is %s port %d", statistics_host.c_str(), statistics_port);
}

const std::string& StatisticsHost() { return statistics_host; }
int StatisticsPort() { return statistics_port; }
// Not checked against ParseStatisticsHost's rules; SendStatistics uses whatever is set.
void SetStatisticsHost(const std::string& host, int port) {
    statistics_host = host;
    statistics_port = port;
}

int BuildStatisticsRequest(const NetMessage& message, const std::string& host, int port,
                           char (&out)[kStatisticsRequestBytes]) {
    // The body shares the 2048-byte limit with the headers, so a body that fits here can still
    // make the full request too long. The final check catches that.
    char body[kStatisticsRequestBytes] = {};
    std::size_t used = 0;
    for (const StoredDoll& doll : message.dolls) {
        const int n = FormatRecord(doll, body + used, sizeof(body) - used);
        // snprintf needs room for its terminating zero, so n equal to the space left already means
        // the record was cut.
        if (n < 0 || used + static_cast<std::size_t>(n) >= sizeof(body)) return -1;
        used += static_cast<std::size_t>(n);
    }
    // The default port 80 is left out of both the URL and the Host header; any other port is
    // written as ":port" in both.
    std::string host_port = host;
    if (port != kStatisticsDefaultPort) {
        // Appended in two steps: ":" + a string is read by g++ 12 at -O3 as an overlapping copy.
        host_port += ':';
        host_port += std::to_string(port);
    }
    // Zeroing first gives the fixed 2048 bytes sent by the worker a zero tail after the text.
    std::memset(out, 0, sizeof(out));
    // Content-Length counts only the records' bytes (used), not the zero fill that follows the
    // text.
    const int n = std::snprintf(out, sizeof(out),
                                "POST http://%s/%s HTTP/1.0\r\nHost: %s\r\nUser-Agent: %s\r\n"
                                "Content-Length: %d\r\n\r\n%s",
                                host_port.c_str(), kStatisticsPath, host_port.c_str(), kNetGameTitle,
                                static_cast<int>(used), body);
    // On a cut request the buffer is cleared, so no partial request is left in out.
    if (n < 0 || n >= kStatisticsRequestBytes) {
        std::memset(out, 0, sizeof(out));
        return -1;
    }
    return 0;
}

int SendStatistics(NetMessage* message) {
    if (statistics_host.empty()) return -1;
    // Shared ownership moves into the detached worker, so the request outlives this call's stack
    // frame.
    auto request = std::make_shared<std::array<char, kStatisticsRequestBytes>>();
    char buffer[kStatisticsRequestBytes];
    if (BuildStatisticsRequest(*message, statistics_host, statistics_port, buffer) != 0) return -1;
    std::memcpy(request->data(), buffer, sizeof(buffer));
    // Initialized once, by the first call that gets past the build. Before any upload starts, exit
    // does not wait.
    static const bool finish_registered = std::atexit(FinishAtExit) == 0;
    (void)finish_registered;
    UploadBoard& board = Board();
    {
        std::lock_guard<std::mutex> lock(board.m);
        ++board.running;
        ++board.unwaited;
        // A new upload after an abandoned exit wait logs its failure again.
        board.abandoned = false;
    }
    // Each upload has its own worker; the frame that starts one never waits for another.
    std::thread([request, host = statistics_host, port = statistics_port, &board] {
        // Host and port are copies taken at start, so a later SetStatisticsHost does not change an
        // upload already running. The whole 2048-byte buffer is sent, zero fill included.
        const int r = KitTcpSendOnce(host.c_str(), port, request->data(), kStatisticsRequestBytes, kStatisticsTimeoutMs);
        std::lock_guard<std::mutex> lock(board.m);
        if (r != 0 && !board.abandoned) KitLogFormat("statistics: the upload to %s failed", host.c_str());
        --board.running;
        // Each ending worker overwrites last, so WaitForStatistics reports whichever worker ended
        // last, not the most recently started one.
        board.last = r;
        board.cv.notify_all();
    }).detach();
    return 0;
}

int StatisticsUploadsRunning() {
    UploadBoard& board = Board();
    std::lock_guard<std::mutex> lock(board.m);
    return board.running;
}

int WaitForStatistics() {
    UploadBoard& board = Board();
    std::unique_lock<std::mutex> lock(board.m);
    // Returns 1 without blocking even when uploads from before the last wait are still running.
    if (board.unwaited == 0) return 1;
    // Also waits for uploads started while this call waits, because the predicate reads running
    // each time it wakes.
    board.cv.wait(lock, [&] { return board.running == 0; });
    board.unwaited = 0;
    return board.last;
}

bool FinishStatistics(int grace_ms) {
    UploadBoard& board = Board();
    std::unique_lock<std::mutex> lock(board.m);
    // wait_for with a predicate returns true as soon as running reaches 0 within the grace; a
    // grace of 0 only checks the count once.
    if (board.cv.wait_for(lock, std::chrono::milliseconds(grace_ms), [&] { return board.running == 0; })) return true;
    // From now on the remaining workers end without logging their failures.
    board.abandoned = true;
    KitLogFormat("statistics: %d upload(s) still on their way after %d ms are abandoned", board.running, grace_ms);
    return false;
}

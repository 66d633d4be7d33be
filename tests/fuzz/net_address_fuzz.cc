// libFuzzer target of the address, port and statistics host parsers: the input is the typed or pasted
// text; whatever is accepted must be in range.
// Seeds: VORNHAL_FUZZ_SEEDS=<corpus folder> ./net_address_fuzz <corpus folder> writes typical entries:
// addresses with and without a port, ports, host names with ports, and near misses of each.
#include <string>

#include "net/statistics.h"
#include "tests/fuzz/net_fuzz_support.h"

std::FILE* KitFOpen(const char*, const char*) { return nullptr; }
int KitTcpSendOnce(const char*, int, const void*, int, int) { return -1; }

namespace {

void WriteSeeds(const std::string& corpus) {
    mkdir(corpus.c_str(), 0755);
    const char* kEntries[] = {
        "127.0.0.1",      "127.0.0.1:5000",  "192.168.1.20:65535", "10.0.0.1:0",         "256.1.1.1",
        " 127.0.0.1 ",    "1.2.3",           "5000",               "65536",              "0",
        "localhost:8080", "stats.example.jp:80", "host:",          "[::1]:5000",         "a.b.c.d.e:1",
    };
    int n = 0;
    for (const char* entry : kEntries) {
        if (std::FILE* f = std::fopen((corpus + "/entry" + std::to_string(n++)).c_str(), "wb")) {
            std::fputs(entry, f);
            std::fclose(f);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* corpus = std::getenv("VORNHAL_FUZZ_SEEDS")) WriteSeeds(corpus);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* c = text.c_str();
    std::uint8_t ip[4] = {};
    std::int32_t port = 0;
    if (ParseNetAddress(c, ip, &port)) Check(port >= 1 && port <= 65535);
    if (ParseNetPort(c, &port)) Check(port >= 1 && port <= 65535);
    std::string host;
    int host_port = 0;
    if (ParseStatisticsHost(c, &host, &host_port)) {
        Check(!host.empty() && host.size() <= 253 && host_port >= 1 && host_port <= 65535);
        for (unsigned char ch : host) Check(ch > 0x20 && ch < 0x7F);
    }
    return 0;
}

// libFuzzer target of the address, port and statistics host parsers: the input is the typed or pasted
// text; whatever is accepted must be in range.
#include <string>

#include "net/statistics.h"
#include "tests/fuzz/net_fuzz_support.h"

std::FILE* KitFOpen(const char*, const char*) { return nullptr; }
int KitTcpSendOnce(const char*, int, const void*, int, int) { return -1; }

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

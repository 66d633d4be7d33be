// The network countdown (see net_time_limit.h).
#include "net/net_time_limit.h"

#include "kit/system.h"

NetTimeLimit net_time_limit = {0, 0};

void StartNetTimeLimit(std::int32_t limit) {
    net_time_limit.start = KitMilliseconds();
    net_time_limit.limit = limit;
}

std::int32_t NetTimeLeftAt(std::int32_t now) {
    // Unsigned arithmetic: a counter that wrapped past 2^31 - 1 still gives the right elapsed time.
    const std::uint32_t elapsed =
        (static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(net_time_limit.start)) & 0x7FFFFFFFu;
    return static_cast<std::int32_t>(static_cast<std::int64_t>(net_time_limit.limit) -
                                     static_cast<std::int64_t>(elapsed));
}

std::int32_t GetNetTimeLeft() { return NetTimeLeftAt(KitMilliseconds()); }

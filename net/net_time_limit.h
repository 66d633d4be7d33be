// The one countdown of network play: the team selection and every battle command run against it. The
// doll menu and the doll status screen close themselves when it runs out; the battle's panel shows it.
#pragma once

#include <cstdint>

// start: the millisecond counter when the countdown began; limit: its length in ms.
struct NetTimeLimit {
    std::int32_t start;
    std::int32_t limit;
};
extern NetTimeLimit net_time_limit;
// The battle's turn clock is the same record: its deadline is start + limit.
inline NetTimeLimit& net_turn_clock = net_time_limit;

// Starts a countdown of limit ms from now.
void StartNetTimeLimit(std::int32_t limit);
// limit minus the ms passed since start; negative once the time is up. The millisecond counter has 31
// bits and wraps, so the elapsed time is taken modulo 2^31.
std::int32_t GetNetTimeLeft();
// The same for a given counter value (the tests and GetNetTimeLeft).
std::int32_t NetTimeLeftAt(std::int32_t now);

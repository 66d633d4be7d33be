/* Block coverage of the g++ fuzz build for libFuzzer. g++'s -fsanitize-coverage=trace-pc calls
 * __sanitizer_cov_trace_pc at the start of every block; libFuzzer's runtime no longer counts those
 * calls itself, so each call site's address is hashed here into a table of 8-bit counters that the
 * runtime is given at start-up, as clang's own instrumentation gives it its counters. Programs of the
 * build without the runtime (the game, mkdata) count into the table and nobody reads it. */
#include <stdint.h>

enum { kCoverageCounters = 1 << 18 };

static uint8_t coverage_counters[kCoverageCounters];
/* One entry (an address and flags) per counter, as the runtime expects; the addresses are the
 * counters' numbers, since a counter stands for every block that hashes to it. */
static uintptr_t coverage_pcs[2 * kCoverageCounters];

void __sanitizer_cov_8bit_counters_init(uint8_t* start, uint8_t* stop) __attribute__((weak));
void __sanitizer_cov_pcs_init(const uintptr_t* start, const uintptr_t* stop) __attribute__((weak));

__attribute__((constructor)) static void RegisterCoverageCounters(void) {
    if (!__sanitizer_cov_8bit_counters_init || !__sanitizer_cov_pcs_init) return;
    for (uintptr_t i = 0; i < kCoverageCounters; ++i) {
        coverage_pcs[2 * i] = i + 1;
        coverage_pcs[2 * i + 1] = 0;
    }
    __sanitizer_cov_8bit_counters_init(coverage_counters, coverage_counters + kCoverageCounters);
    __sanitizer_cov_pcs_init(coverage_pcs, coverage_pcs + 2 * kCoverageCounters);
}

__attribute__((no_sanitize_address, no_sanitize_undefined)) void __sanitizer_cov_trace_pc(void) {
    uintptr_t pc = (uintptr_t)__builtin_return_address(0);
    pc ^= pc >> 18;
    ++coverage_counters[pc & (kCoverageCounters - 1)];
}

/* g++ also traces comparisons of floating-point values, which the runtime does not take. */
void __sanitizer_cov_trace_cmpf(float a, float b) {
    (void)a;
    (void)b;
}
void __sanitizer_cov_trace_cmpd(double a, double b) {
    (void)a;
    (void)b;
}

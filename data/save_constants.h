// The constants of the save file's checksum and scramble. Every save ever written depends on them:
// chosen once, never changed. Changing any of them makes every existing save unreadable; the
// known-answer save in tests/data/fixtures then fails.
#pragma once

#include <cstdint>

// Checksum: v = (v x F + byte) mod M over the player state, from the header's seed. F x M + 255 stays
// below 2^32, so the unsigned 32-bit arithmetic never wraps before the reduction.
constexpr std::uint32_t kSaveChecksumMultiplier = 31;     // F
constexpr std::uint32_t kSaveChecksumModulus = 99999989;  // M, a prime below 2^31

// Pair transform: the second byte of pair j (bytes 2j, 2j + 1) is also complemented when j mod 5 is 1 or 3.
constexpr std::uint32_t kSavePairPeriod = 5;
inline constexpr bool SavePairComplemented(std::uint32_t pair) {
    return pair % kSavePairPeriod == 1 || pair % kSavePairPeriod == 3;
}

// Shuffle: step i swaps a = (T[(cs + i + K1) mod 16384] + i x S1) mod N and b = (T[(cs + i + K2) mod 16384]
// + i x S2) mod N, the products taken in 64 bits.
constexpr std::uint32_t kSaveShuffleOffset1 = 4093;   // K1
constexpr std::uint32_t kSaveShuffleOffset2 = 11213;  // K2
constexpr std::uint64_t kSaveShuffleStep1 = 7919;     // S1
constexpr std::uint64_t kSaveShuffleStep2 = 104729;   // S2

// The constants of the doll record encoding. Saves, handler files, replays and network peers all
// depend on them: chosen once, never changed. Changing any of them makes every doll already stored
// unreadable; the known-answer doll and save in tests/data/fixtures then fail.
#pragma once

#include <cstdint>

// Encoded byte positions: 0, 7, 14, ... 140 (21 positions). 7 divides neither 79 nor 80, so the species
// bytes are never transformed, and byte 144 is never reached.
constexpr int kDollEncodeStride = 7;
constexpr int kDollEncodeLimit = 144;  // positions stay below this byte
// A transformed byte is also complemented when its key entry is a multiple of this divisor.
constexpr std::uint32_t kDollEncodeDivisor = 3;
// The check value is the sum of the plain transformed bytes, reduced modulo this prime after each addition.
constexpr std::uint32_t kDollCheckModulus = 65521;

// The ending-seen and companion-known bits of the player state (see story_flags.h).
#include "menus/story_flags.h"

#include <cstdint>

#include "data/player_state.h"

namespace {

// Masks for byte 0 of reserved278847. Set changes only the bit it is given and leaves the other
// six bits of that byte as they are.
constexpr std::uint8_t kEndingSeenBit = 1u << 0;
constexpr std::uint8_t kCompanionKnownBit = 1u << 1;

bool Get(std::uint8_t bit) { return (player_state.reserved278847[0] & bit) != 0; }

// Sets the bit when on is true and clears it otherwise. Starting from 0b10, Set(kEndingSeenBit,
// true) gives 0b11, and Set(kCompanionKnownBit, false) then gives 0b01.
void Set(std::uint8_t bit, bool on) {
    std::uint8_t& b = player_state.reserved278847[0];
    b = static_cast<std::uint8_t>(on ? b | bit : b & ~bit);
}

}  // namespace

bool IsEndingSeen() { return Get(kEndingSeenBit); }
void SetEndingSeen(bool on) { Set(kEndingSeenBit, on); }
bool IsCompanionKnown() { return Get(kCompanionKnownBit); }
void SetCompanionKnown(bool on) { Set(kCompanionKnownBit, on); }

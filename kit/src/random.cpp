// The kit's random generator: MT19937 with the 1998 reference seeding. Battles, peers and replays
// depend on its outputs bit for bit, so it is written out here rather than taken from the library.
#include <deque>
#include <vector>

#include "kit/system.h"
#include "kit/test.h"

namespace {
constexpr int kN = 624;
constexpr int kM = 397;
constexpr std::uint32_t kMatrix = 0x9908B0DFu;
constexpr std::uint32_t kUpper = 0x80000000u;
constexpr std::uint32_t kLower = 0x7FFFFFFFu;

KitRng& MainRng() {
    static KitRng rng(4357);
    return rng;
}

std::deque<int>& ScriptedValues() {
    static std::deque<int> values;
    return values;
}
}  // namespace

void KitRng::Seed(std::uint32_t s) {
    for (int i = 0; i < kN; ++i) {
        mt_[i] = s & 0xFFFF0000u;
        s = 69069u * s + 1u;
        mt_[i] |= (s & 0xFFFF0000u) >> 16;
        s = 69069u * s + 1u;
    }
    index_ = kN;  // the next output twists the whole state first
}

std::uint32_t KitRng::Next() {
    if (index_ >= kN) {
        int k = 0;
        for (; k < kN - kM; ++k) {
            std::uint32_t y = (mt_[k] & kUpper) | (mt_[k + 1] & kLower);
            mt_[k] = mt_[k + kM] ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
        }
        for (; k < kN - 1; ++k) {
            std::uint32_t y = (mt_[k] & kUpper) | (mt_[k + 1] & kLower);
            mt_[k] = mt_[k + (kM - kN)] ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
        }
        std::uint32_t y = (mt_[kN - 1] & kUpper) | (mt_[0] & kLower);
        mt_[kN - 1] = mt_[kM - 1] ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
        index_ = 0;
    }
    std::uint32_t y = mt_[index_++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

int KitRng::Random(int n) {
    std::uint32_t u = Next();  // every call consumes exactly one output
    if (n <= 0) return 0;
    return static_cast<int>((static_cast<std::uint64_t>(u) * (static_cast<std::uint64_t>(n) + 1u)) >> 32);
}

int KitSeedRandom(int seed) {
    MainRng().Seed(static_cast<std::uint32_t>(seed));
    return 0;
}

int KitRandom(int n) {
    std::deque<int>& scripted = ScriptedValues();
    if (scripted.empty()) return MainRng().Random(n);
    const int v = scripted.front();
    scripted.pop_front();
    return v < 0 ? 0 : (v > n ? (n < 0 ? 0 : n) : v);
}

void KitTestQueueRandom(const std::vector<int>& values) {
    ScriptedValues().assign(values.begin(), values.end());
}

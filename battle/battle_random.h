// The battle random pool: 128 values filled from the battle's master seed, from which every random
// decision of the battle rules draws, so that both peers and a replay make the same battle.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
struct BattleRandom {
    std::uint32_t seeds[128];   // drawn from the master seed
    std::int32_t seed_index;    // 0 from the battle start on
    std::uint32_t values[128];  // the current pool, each 0..2147483647
    std::uint8_t value_index;   // index of the value drawn last, 0..127
};
#pragma pack(pop)
static_assert(sizeof(BattleRandom) == 128 * 4 + 4 + 128 * 4 + 1);

extern BattleRandom battle_random;

// Seeds the pool at the start of a battle (reseeds the kit's generator twice).
void SeedBattleRandom(std::uint32_t master_seed);
// Refills the values from seeds[seed_index + 1] (so the same 128 values come again); value_index = 0.
void RefillBattleRandom();
// One draw: 0..n (n below 0 counts as 0). Every draw of a battle rule goes through here, whatever it
// keeps of the value; `tag` names the rule in the draw log.
std::uint32_t BattleRandomBelow(int n, const char* tag = "");

// The draw log: every draw since the last clear, with the pool index it read and the caller's tag.
struct BattleRandomDraw {
    std::uint8_t index;
    const char* tag;
};
constexpr int kBattleRandomLogSize = 256;
// Draws since the last clear (it keeps counting past the log's size; the log keeps the first 256).
std::int64_t BattleRandomDrawCount();
const BattleRandomDraw* BattleRandomDrawLog();
void ClearBattleRandomLog();

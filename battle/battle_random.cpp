// The battle random pool and its draw log. Used by the battle set-up and every battle and skill rule.
#include "battle/battle_random.h"

#include "kit/system.h"

BattleRandom battle_random;

namespace {

BattleRandomDraw draw_log[kBattleRandomLogSize];
std::int64_t draw_count = 0;

void FillValues(std::uint32_t seed) {
    KitSeedRandom(static_cast<int>(seed));
    for (std::uint32_t& v : battle_random.values) v = static_cast<std::uint32_t>(KitRandom(2147483647));
    battle_random.value_index = 0;
}

}  // namespace

void SeedBattleRandom(std::uint32_t master_seed) {
    KitSeedRandom(static_cast<int>(master_seed));
    for (std::uint32_t& s : battle_random.seeds) s = static_cast<std::uint32_t>(KitRandom(2147483647));
    battle_random.seed_index = 0;
    FillValues(battle_random.seeds[1]);
}

void RefillBattleRandom() {
    // seed_index never moves, so every refill reseeds with seeds[1] and repeats the first fill. Peers
    // and replays rely on exactly this.
    FillValues(battle_random.seeds[static_cast<std::uint32_t>(battle_random.seed_index + 1) % 128u]);
}

std::uint32_t BattleRandomBelow(int n, const char* tag) {
    battle_random.value_index = static_cast<std::uint8_t>((battle_random.value_index + 1) % 128);
    if (battle_random.value_index == 0) RefillBattleRandom();
    if (n < 0) n = 0;
    if (draw_count < kBattleRandomLogSize) draw_log[draw_count] = {battle_random.value_index, tag};
    ++draw_count;
    return battle_random.values[battle_random.value_index] % (static_cast<std::uint32_t>(n) + 1u);
}

std::int64_t BattleRandomDrawCount() { return draw_count; }
const BattleRandomDraw* BattleRandomDrawLog() { return draw_log; }
void ClearBattleRandomLog() { draw_count = 0; }

// Stand-ins for the gender choice and the town tables (see event_standins.h): the choice ends at once
// and changes nothing; the town bit is the player state's bit of the map, and every map is on town 0.
#include "field/event_standins.h"

#include <cstdint>

#include "data/player_state.h"

void StartGenderChoice() {}
int RunGenderChoice() { return 0; }

void SetMapTownBit(int map, bool on) {
    if (map < 0 || map >= kTownFieldMaps) return;
    const auto mask = static_cast<std::uint8_t>(1u << (map % 8));
    std::uint8_t& bits = player_state.visited_places[map / 8];
    bits = static_cast<std::uint8_t>(on ? bits | mask : bits & ~mask);
}
int TownMapOfFieldMap(int) { return 0; }

// Stand-ins for the gender choice, which the field overlays bring: the interpreter's opcode 17 calls
// these. They go when the overlays arrive.
#pragma once

void StartGenderChoice();
// 1 while the choice runs, 0 when it is done.
int RunGenderChoice();

// Stand-ins for the town tables: a field map's town bit, and the town map (0-3) it lies on.
constexpr int kTownFieldMaps = 512;
void SetMapTownBit(int map, bool on);
int TownMapOfFieldMap(int map);

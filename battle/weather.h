// The field's weather and terrain changes: how long a weather or terrain set by a doll lasts, and the
// flash and announcement that show a change. Used by the abilities, the weather and terrain skills and
// the end-of-turn phase; the battle screen draws the flash levels.
#pragma once

#include <cstdint>

// Names by value, 32-byte entries: weather 0 "なし" .. 4 "黄砂", terrain 0 "なし" .. 4 "玄武".
extern const char kWeatherNames[5][32];
extern const char kTerrainNames[5][32];

// One change routine's state: step 0 flash rising, 1 flash falling, 2 announcing.
struct FieldChange {
    std::int32_t step;
    std::int32_t flash;  // 0-255, the flash level the battle screen draws
    std::int32_t hold;
};
extern FieldChange weather_change;
extern FieldChange terrain_change;

// Turns a weather set by side's active doll lasts: 5, 8 with a weather accessory (not under ability
// 245), 2147483637 with ability 318.
std::int32_t WeatherDurationFor(int side, int weather);
// Turns a terrain set by side's active doll lasts: 8 with ability 319, else 5.
std::int32_t FieldEffectTurns(int side);

// Per frame: the flash up to 255 (the shown value follows the field at the peak), down to 0, then the
// announcement. 1 while running, 0 on the frame it ends. The caller sets the new value and calls
// StartWeatherChange / StartTerrainChange first.
int RunWeatherChange();
int RunTerrainChange();
void StartWeatherChange();
void StartTerrainChange();
// Sets the weather with the turns side's doll gives it and starts its change routine.
void SetFieldWeather(int side, int weather);

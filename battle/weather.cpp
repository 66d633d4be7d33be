// Weather and terrain changes (see weather.h).
#include "battle/weather.h"

#include <cstdio>

#include "battle/battle_message.h"
#include "battle/battle_records.h"
#include "data/data_tables.h"

const char kWeatherNames[5][32] = {"なし", "凪", "極光", "濃霧", "黄砂"};
const char kTerrainNames[5][32] = {"なし", "青龍", "朱雀", "白虎", "玄武"};

FieldChange weather_change;
FieldChange terrain_change;

namespace {
constexpr int kFlashStep = 16;
constexpr int kFlashPeak = 255;
constexpr std::uint16_t kAbilityNoAccessory = 245;
constexpr std::uint16_t kAbilityEndlessWeather = 318;
constexpr std::uint16_t kAbilityLongTerrain = 319;

// One frame of a change routine: `value` is the field's, `shown` what the screen shows.
int RunFieldChange(FieldChange& change, std::uint8_t value, std::uint8_t& shown, const char* kind,
                   const char (&names)[5][32]) {
    // From a zeroed state the flash peaks on the 16th call (16×16=256, clamped to 255), and that
    // call also begins the fall; the 31st call reaches 0 and the 32nd starts the announcement.
    if (change.step == 0) {
        change.flash += kFlashStep;
        if (change.flash < kFlashPeak) return 1;
        change.flash = kFlashPeak;
        // The shown value switches at the peak, while the flash covers the screen.
        shown = value;
        change.step = 1;
    }
    if (change.step == 1) {
        change.flash -= kFlashStep;
        if (change.flash > 0) return 1;
        change.flash = 0;
        change.step = 2;
        change.hold = 0;
        // Returns 1 so the announcement begins on the next call, with its hold at 0.
        return 1;
    }
    char text[kBattleMessageBytes];
    // A value of 0 or one past 4 gives the restored text, so names is never read past its five
    // entries.
    if (value != 0 && value < 5) std::snprintf(text, sizeof(text), "%sが %sになった！", kind, names[value]);
    else std::snprintf(text, sizeof(text), "%sが 元に戻った！", kind);
    return RunBattleMessage(text, &change.hold);
}
}  // namespace

std::int32_t WeatherDurationFor(int side, int weather) {
    const BattleDoll& doll = battle_sides[side & 1].doll;
    // Ability 318 wins over any held item.
    if (doll.ability == kAbilityEndlessWeather) return 2147483637;
    if (doll.ability != kAbilityNoAccessory) {
        const std::uint16_t held = GetHeldItem(doll);
        // Item 303 lengthens every weather; 304-307 each lengthen only weathers 1-4 in turn, e.g.
        // weather 2 with item 305 gives 8.
        if (held == 303 || (weather >= 1 && weather <= 4 && held == 303 + weather)) return 8;
    }
    return 5;
}

std::int32_t FieldEffectTurns(int side) { return battle_sides[side & 1].doll.ability == kAbilityLongTerrain ? 8 : 5; }

int RunWeatherChange() {
    FieldState& field = *GetFieldState();
    return RunFieldChange(weather_change, field.weather, field.shown_weather, "気象", kWeatherNames);
}

int RunTerrainChange() {
    FieldState& field = *GetFieldState();
    return RunFieldChange(terrain_change, field.terrain, field.shown_terrain, "地相", kTerrainNames);
}

// The empty braces zero step, flash and hold, so the next run starts with a rising flash.
void StartWeatherChange() { weather_change = {}; }
void StartTerrainChange() { terrain_change = {}; }

void SetFieldWeather(int side, int weather) {
    FieldState& field = *GetFieldState();
    field.weather = static_cast<std::uint8_t>(weather);
    field.weather_turns = WeatherDurationFor(side, weather);
    // Started after the weather and its turns are set, so the routine shows the new value at its
    // peak.
    StartWeatherChange();
}

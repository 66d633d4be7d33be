// Weather and terrain: how long a doll's weather and terrain last, and the change flash with its
// announcement.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/settings.h"
#include "battle/battle_records.h"
#include "battle/weather.h"
#include "battle_fixture.h"
#include "data/data_tables.h"

namespace {

// Adds nothing to BattleRule. Each test states its dolls with Given and reads the battle's global
// state directly.
class WeatherRule : public BattleRule {};

TEST_F(WeatherRule, WeatherTurnsFollowAbilityAndAccessory) {
    struct Case {
        const char* name;
        std::uint16_t ability, held;
        int weather;
        std::int32_t expected;
    };
    // Base duration is 5 and a match gives 8. Item 303 lengthens calm (1) and sand (4) alike,
    // while 304 to 307 each lengthen one weather only, e.g. 304 with aurora (2) stays 5. Ability
    // 245 brings 303 back to 5. Ability 318 yields 2147483637 with or without 303.
    const Case cases[] = {
        {"plain", 0, 0, 1, 5},
        {"303 lengthens calm", 0, 303, 1, 8},
        {"303 lengthens sand", 0, 303, 4, 8},
        {"304 matches calm", 0, 304, 1, 8},
        {"304 misses aurora", 0, 304, 2, 5},
        {"305 matches aurora", 0, 305, 2, 8},
        {"306 matches fog", 0, 306, 3, 8},
        {"307 matches sand", 0, 307, 4, 8},
        {"307 misses fog", 0, 307, 3, 5},
        {"308 is no weather item", 0, 308, 4, 5},
        {"245 switches the item off", 245, 303, 1, 5},
        {"318 beats 303", 318, 303, 2, 2147483637},
        {"318 alone", 318, 0, 3, 2147483637},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Given(Player(Doll()), Opponent(Doll().Ability(c.ability).Holding(c.held)));
        // Only the opponent carries the ability and item, so its duration shows their effect.
        EXPECT_EQ(WeatherDurationFor(kOpponent, c.weather), c.expected);
        // The player's plain doll must stay at the base 5 for every case, so the lookup reads only
        // the named side's doll.
        EXPECT_EQ(WeatherDurationFor(kPlayer, c.weather), 5) << "the other side's doll decides nothing";
    }
}

TEST_F(WeatherRule, TerrainTurnsFollowAbility) {
    // Ability 318, which gives weather its long count in the table above, leaves this terrain at
    // the base 5; the player's 319 gives 8.
    Given(Player(Doll().Ability(319).Holding(303)), Opponent(Doll().Ability(318)));
    EXPECT_EQ(FieldEffectTurns(kPlayer), 8);
    EXPECT_EQ(FieldEffectTurns(kOpponent), 5);
}

TEST_F(WeatherRule, ChangeFlashesUpSwitchesPictureAndFallsThenAnnounces) {
    Given(Player(Doll()), Opponent(Doll()));
    // Only the logical weather changes here; shown_weather stays 0 until the flash peaks.
    GetFieldState()->weather = 2;
    StartWeatherChange();
    // The flash climbs 16 per frame: frame 1 gives 16 and frame 15 gives 240. Each frame returns 1
    // while the routine still runs.
    for (int f = 1; f <= 15; ++f) {
        ASSERT_EQ(RunWeatherChange(), 1);
        ASSERT_EQ(weather_change.flash, 16 * f) << "frame " << f;
        ASSERT_EQ(GetFieldState()->shown_weather, 0) << "the picture waits for the peak";
    }
    // Frame 16 reaches the peak: the picture switches and the flash already falls.
    ASSERT_EQ(RunWeatherChange(), 1);
    // The next step up would pass 255 (240 + 16 = 256), so the picture switches on this frame and
    // the flash already reads 239.
    EXPECT_EQ(GetFieldState()->shown_weather, 2);
    EXPECT_EQ(weather_change.flash, 255 - 16);
    // Falling by 16 from 223 gives 207, 191, and so on down to 15, the last value above 0.
    for (int level = 255 - 32; level > 0; level -= 16) {
        ASSERT_EQ(RunWeatherChange(), 1);
        ASSERT_EQ(weather_change.flash, level);
    }
    // From 15 another fall of 16 would go below 0, so the flash lands on 0 and the routine moves
    // to step 2.
    ASSERT_EQ(RunWeatherChange(), 1);
    EXPECT_EQ(weather_change.flash, 0);
    EXPECT_EQ(weather_change.step, 2);
    // The announcement is not written while the flash runs. It comes only once step 2 runs.
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(RunFrames(RunWeatherChange), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{"気象が 極光になった！"});
    EXPECT_EQ(weather_change.hold, 0) << "the window is reset for the next message";
}

TEST_F(WeatherRule, AnnouncementHoldFollowsMessageSpeed) {
    Given(Player(Doll()), Opponent(Doll()));
    // message_speed lives in the shared settings block, so it is saved here and restored at the
    // end for later tests.
    const std::uint8_t saved = settings_block.message_speed;
    for (int speed : {1, 3}) {
        settings_block.message_speed = static_cast<std::uint8_t>(speed);
        GetFieldState()->weather = 1;
        StartWeatherChange();
        while (weather_change.step != 2 || weather_change.hold == 0) ASSERT_EQ(RunWeatherChange(), 1);
        // Frames of the hold, the first (already run) and the last (returning 0) included: the routine
        // ends on the frame the hold passes 45 or 30.
        int held = 1;
        // held starts at 1 for the frame already run in the loop above. It counts every further
        // call, including the final one that returns 0. Speed 1 gives 46 frames and speed 3 gives
        // 31.
        do ++held;
        while (RunWeatherChange() == 1);
        EXPECT_EQ(held, speed == 1 ? 46 : 31) << "speed " << speed;
    }
    settings_block.message_speed = saved;
}

TEST_F(WeatherRule, ClearingAndTerrainChangesAnnounceTheirValues) {
    Given(Player(Doll()), Opponent(Doll()));
    // The weather is cleared while fog (3) is still shown, so this change announces the return to
    // normal and resets the picture to 0.
    GetFieldState()->weather = 0;
    GetFieldState()->shown_weather = 3;
    StartWeatherChange();
    EXPECT_EQ(RunFrames(RunWeatherChange), 0);
    EXPECT_EQ(GetFieldState()->shown_weather, 0);
    // Terrain uses its own start and run routines, and it is announced the same way as weather.
    GetFieldState()->terrain = 3;
    StartTerrainChange();
    EXPECT_EQ(RunFrames(RunTerrainChange), 0);
    EXPECT_EQ(GetFieldState()->shown_terrain, 3);
    GetFieldState()->terrain = 0;
    StartTerrainChange();
    EXPECT_EQ(RunFrames(RunTerrainChange), 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"気象が 元に戻った！", "地相が 白虎になった！", "地相が 元に戻った！"}));
}

TEST_F(WeatherRule, SettingWeatherGivesTheSidesTurns) {
    Given(Player(Doll().Holding(306)), Opponent(Doll()));
    // Item 306 matches weather 3, so the side's count is 8, as in the duration table.
    SetFieldWeather(kPlayer, 3);
    EXPECT_EQ(GetFieldState()->weather, 3);
    EXPECT_EQ(GetFieldState()->weather_turns, 8);
    // weather_change.step is still 0 after SetFieldWeather.
    EXPECT_EQ(weather_change.step, 0);
}

}  // namespace

// Weather and terrain setters and clearers: when they refuse, how long what they set lasts, and the
// change routine's flash and announcement. None of them draws from the pool.
#include "skill_rules/weather_terrain_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/weather.h"
#include "data/data_tables.h"
#include "rule_driver.h"
#include "skill_rules/skill_rule_tables.h"

using WeatherTerrainRules = SkillRuleTest;

namespace {
// The failure message expected from a setter that refuses and from a clearer whose foe has left.
const std::string kFailed = "しかし スキルは 失敗した。";
}  // namespace

// Each case gives the user's ability and accessory and the weather already up; for example 凪 lasts
// 5 turns with nothing, 8 with 303 or its own 304, only 5 with 極光's 305, 5 again when ability 245
// cancels 303, and ability 318 sets its own turn count whatever is held.
TEST_F(WeatherTerrainRules, SettersLastFiveTurnsOrLongerWithTheirAccessoryOrAbility) {
    const struct {
        const char* name;
        std::uint16_t id, ability, held;
        int weather_before, turns_before;
        int weather, turns;
        std::string message;
    } cases[] = {
        {"凪, nothing held", 152, 0, 0, 0, 0, 1, 5, "気象が 凪になった！"},
        {"凪, any-weather accessory 303", 152, 0, 303, 0, 0, 1, 8, "気象が 凪になった！"},
        {"凪, its own accessory 304", 152, 0, 304, 0, 0, 1, 8, "気象が 凪になった！"},
        {"凪, 極光's accessory 305", 152, 0, 305, 0, 0, 1, 5, "気象が 凪になった！"},
        {"極光 replaces 凪, with 305", 153, 0, 305, 1, 3, 2, 8, "気象が 極光になった！"},
        {"濃霧 with 306", 154, 0, 306, 0, 0, 3, 8, "気象が 濃霧になった！"},
        {"黄砂 with 307", 155, 0, 307, 0, 0, 4, 8, "気象が 黄砂になった！"},
        {"303 switched off by ability 245", 152, 245, 303, 0, 0, 1, 5, "気象が 凪になった！"},
        {"ability 318 outlasts any accessory", 152, 318, 303, 0, 0, 1, 2147483637, "気象が 凪になった！"},
        {"凪 again after it ran out", 152, 0, 0, 1, 0, 1, 5, "気象が 凪になった！"},
    };
    for (const auto& c : cases) {
        Given(Player(Doll().Ability(c.ability).Holding(c.held)), Opponent(Doll()));
        // The prior weather and its turns go straight into the field state after Given; the last
        // case starts from 凪 with 0 turns, which the setter puts up again.
        GetFieldState()->weather = static_cast<std::uint8_t>(c.weather_before);
        GetFieldState()->weather_turns = c.turns_before;
        weather_change = {2, 0, 99};  // left over from an earlier change
        int peak = 0;
        const int check = RunSkillRuleCheck(c.id, kPlayer);
        StartSkillRuleExecute();
        // RunSteps drives the execute; the lambda samples the flash after every step, because only
        // the highest value reached shows whether the flash ran.
        const RuleRun exec = RunSteps([&] {
            const int r = RunSkillRuleExecute(c.id, kPlayer, 0);
            peak = std::max(peak, weather_change.flash);
            return r;
        });
        EXPECT_EQ(check, 1) << c.name;
        EXPECT_EQ(GetFieldState()->weather, c.weather) << c.name;
        EXPECT_EQ(GetFieldState()->weather_turns, c.turns) << c.name;
        // shown_weather must end equal to the new weather.
        EXPECT_EQ(GetFieldState()->shown_weather, c.weather) << c.name << ": shown from the flash's peak";
        // Left at its announcing step, the routine would announce without a flash.
        EXPECT_GT(peak, 200) << c.name << ": the change routine started from its first step";
        EXPECT_EQ(exec.messages, std::vector<std::string>{c.message}) << c.name;
        EXPECT_EQ(exec.draws, 0) << c.name;
    }
}

// Terrain setters take no accessory into account: 朱雀 lasts 8 turns only with the user's ability
// 319, and accessory 303 leaves it at 5.
TEST_F(WeatherTerrainRules, TerrainTurnsComeFromTheAbilityAlone) {
    const struct {
        const char* name;
        std::uint16_t id, ability, held;
        int terrain, turns;
        std::string message;
    } cases[] = {
        {"朱雀 by ability 319", 157, 319, 0, 2, 8, "地相が 朱雀になった！"},
        {"朱雀 with accessory 303: no accessory rule", 157, 0, 303, 2, 5, "地相が 朱雀になった！"},
        {"青龍", 156, 0, 0, 1, 5, "地相が 青龍になった！"},
        {"白虎", 158, 0, 0, 3, 5, "地相が 白虎になった！"},
        {"玄武", 159, 0, 0, 4, 5, "地相が 玄武になった！"},
    };
    for (const auto& c : cases) {
        Given(Player(Doll().Ability(c.ability).Holding(c.held)), Opponent(Doll()));
        // RunRule runs check and execute together and returns the check result and the messages
        // shown.
        const RuleRun run = RunRule(c.id, kPlayer, 0);
        EXPECT_EQ(run.check, 1) << c.name;
        EXPECT_EQ(GetFieldState()->terrain, c.terrain) << c.name;
        EXPECT_EQ(GetFieldState()->terrain_turns, c.turns) << c.name;
        // Setting a terrain leaves the weather at 0.
        EXPECT_EQ(GetFieldState()->weather, 0) << c.name;
        EXPECT_EQ(run.messages, std::vector<std::string>{c.message}) << c.name;
    }
}

// A setter refuses only when its own weather or terrain is already up with turns above 0; 0 or -1
// turns left, or a different value up, lets it proceed, so 凪 on 凪 refuses with 3 turns but works
// with 0.
TEST_F(WeatherTerrainRules, TheSameStateWithTurnsLeftRefuses) {
    const struct {
        const char* name;
        std::uint16_t id;
        bool terrain;
        int value, turns;
        int check;
    } cases[] = {
        {"凪 on 凪 with 3 turns", 152, false, 1, 3, 0},
        {"凪 on 凪 with 0 turns", 152, false, 1, 0, 1},
        {"凪 on 極光", 152, false, 2, 3, 1},
        {"黄砂 on 黄砂", 155, false, 4, 1, 0},
        {"青龍 on 青龍 with 2 turns", 156, true, 1, 2, 0},
        {"玄武 on 青龍", 159, true, 1, 2, 1},
        {"玄武 on 玄武 with -1 turns", 159, true, 4, -1, 1},
    };
    for (const auto& c : cases) {
        // The target takes no part: a setter works with no foe on the field.
        Given(Player(Doll().Holding(303)), Opponent(Doll()));
        // in_play set to 0 takes the foe off the field.
        DollOf(kOpponent).in_play = 0;
        FieldState& field = *GetFieldState();
        (c.terrain ? field.terrain : field.weather) = static_cast<std::uint8_t>(c.value);
        (c.terrain ? field.terrain_turns : field.weather_turns) = c.turns;
        const RuleRun run = RunRule(c.id, kPlayer, 0);
        EXPECT_EQ(run.check, c.check) << c.name;
        // Only refusals are checked further: the failure message, and turns left as they were.
        if (c.check == 0) {
            EXPECT_EQ(run.messages, std::vector<std::string>{kFailed}) << c.name;
            EXPECT_EQ(c.terrain ? field.terrain_turns : field.weather_turns, c.turns) << c.name << ": untouched";
        }
    }
}

// 163 clears the weather and 164 the terrain; each ends what is up with its message and says
// nothing when its own kind is already 0, leaving the other kind alone.
TEST_F(WeatherTerrainRules, ClearersEndWhatIsUpAndStaySilentOtherwise) {
    const struct {
        const char* name;
        std::uint16_t id;
        int weather, terrain;
        std::vector<std::string> messages;
    } cases[] = {
        {"163 with no weather", 163, 0, 2, {}},
        {"163 under 黄砂", 163, 4, 2, {"気象が 元に戻った！"}},
        {"164 under 朱雀", 164, 4, 2, {"地相が 元に戻った！"}},
        {"164 with no terrain", 164, 4, 0, {}},
    };
    for (const auto& c : cases) {
        Given(Player(Doll()), Opponent(Doll()));
        FieldState& field = *GetFieldState();
        // Positional set-up: weather and terrain, their shown copies set equal to them, 3 weather
        // turns and 4 terrain turns, and the rest 0.
        field = {static_cast<std::uint8_t>(c.weather), static_cast<std::uint8_t>(c.terrain),
                 static_cast<std::uint8_t>(c.weather), static_cast<std::uint8_t>(c.terrain), 3, 4, 0, 0, 0};
        const RuleRun run = RunRule(c.id, kPlayer, 0);
        EXPECT_EQ(run.check, 1) << c.name;
        EXPECT_EQ(run.messages, c.messages) << c.name;
        const bool weather = c.id == 163;
        EXPECT_EQ(field.weather, weather ? 0 : c.weather) << c.name;
        // Turns drop to 0 only when the cleared kind was up: 163 under 黄砂 ends weather_turns at 0,
        // while 163 with no weather leaves them at 3.
        EXPECT_EQ(field.weather_turns, weather && c.weather != 0 ? 0 : 3) << c.name;
        EXPECT_EQ(field.terrain, weather ? c.terrain : 0) << c.name;
        EXPECT_EQ(field.terrain_turns, !weather && c.terrain != 0 ? 0 : 4) << c.name;
        // The cleared kind's shown value ends at 0.
        EXPECT_EQ(weather ? field.shown_weather : field.shown_terrain, 0) << c.name;
    }
    // A foe that is gone: the check fails and the execute shows the failure.
    Given(Player(Doll()), Opponent(Doll()));
    GetFieldState()->weather = 1;
    DollOf(kOpponent).in_play = 0;
    // Unlike the setters, which work with no foe, clearer 163 fails here and leaves weather 1 in
    // place.
    const RuleRun run = RunRule(163, kPlayer, 0);
    EXPECT_EQ(run.check, 0);
    EXPECT_EQ(run.messages, std::vector<std::string>{kFailed});
    EXPECT_EQ(GetFieldState()->weather, 1);
}

// Every row of the table, the user on each side in turn: a setter puts its weather or terrain up for 5
// turns, 8 with the lengthening of its row (the weather's own accessory, for a terrain the user's
// ability 319), and fails with the failure message while its own weather or terrain has turns left; a
// clearer ends what is up and says nothing when nothing is.
TEST_F(WeatherTerrainRules, EveryRowOfTheTable) {
    // Plain runs a setter on a clear field or a clearer on its state, Lengthened gives the user
    // the row's lengthening, and Refused puts the setter's own state up with turns left.
    enum Variant { kPlain, kLengthened, kRefused };
    const struct {
        std::uint16_t id;
        bool terrain;
        int value;  // what it sets (0: a clearer)
        std::uint16_t own_accessory;
        const char* said;
    } rows[] = {
        {152, false, 1, 304, "気象が 凪になった！"},   {153, false, 2, 305, "気象が 極光になった！"},
        {154, false, 3, 306, "気象が 濃霧になった！"}, {155, false, 4, 307, "気象が 黄砂になった！"},
        {156, true, 1, 0, "地相が 青龍になった！"},    {157, true, 2, 0, "地相が 朱雀になった！"},
        {158, true, 3, 0, "地相が 白虎になった！"},    {159, true, 4, 0, "地相が 玄武になった！"},
        {163, false, 0, 0, "気象が 元に戻った！"},     {164, true, 0, 0, "地相が 元に戻った！"},
    };
    // user flips before each row, so rows alternate between side 1 and side 0, starting with side
    // 1.
    int user = 0;
    for (const auto& row : rows) {
        user = 1 - user;
        for (const Variant variant : {kPlain, kLengthened, kRefused}) {
            const bool clearer = row.value == 0;
            // A clearer has nothing to lengthen, so it runs only Plain and Refused.
            if (clearer && variant == kLengthened) continue;
            SCOPED_TRACE(std::to_string(row.id) + (variant == kPlain ? " plain" : variant == kLengthened ? " lengthened" : " refused"));
            // The lengthening differs by kind: ability 319 for a terrain, the row's own accessory
            // for a weather; plain weather setters instead hold 304 + value % 4, which for 凪
            // (value 1) is 305 and for 黄砂 (value 4) wraps to 304.
            DollSpec u = Doll();
            if (variant == kLengthened) {
                if (row.terrain) u.Ability(319);
                else u.Holding(row.own_accessory);
            }
            // A holder of the next weather's accessory gains nothing from it.
            if (variant == kPlain && !row.terrain && !clearer) u.Holding(static_cast<std::uint16_t>(304 + row.value % 4));
            if (user == kPlayer) Given(Player(u), Opponent(Doll()));
            else Given(Player(Doll()), Opponent(u));
            FieldState& field = *GetFieldState();
            // The other of weather and terrain is up and stays; for the clearers (plain) and the
            // refusals the row's own is up too, with 3 turns left.
            std::uint8_t& own = row.terrain ? field.terrain : field.weather;
            std::int32_t& own_turns = row.terrain ? field.terrain_turns : field.weather_turns;
            (row.terrain ? field.weather : field.terrain) = 2;
            (row.terrain ? field.weather_turns : field.terrain_turns) = 4;
            // up holds for every refusal and for a clearer run Plain; the row's own kind is then
            // set before the run, to 3 for a clearer or to the row's value for a setter, with 3
            // turns.
            const bool up = variant == kRefused || (clearer && variant == kPlain);
            if (up) {
                own = static_cast<std::uint8_t>(clearer ? 3 : row.value);
                own_turns = 3;
            }
            const RuleRun run = RunRule(row.id, user, 0);
            // For a clearer, Refused is no refusal: its state is up and it clears it just as in
            // Plain.
            const bool refused = variant == kRefused && !clearer;
            EXPECT_EQ(run.check, refused ? 0 : 1);
            if (refused) {
                EXPECT_EQ(run.messages, std::vector<std::string>{kFailed});
                // A refused setter leaves its state and its 3 turns untouched.
                EXPECT_EQ(own, row.value);
                EXPECT_EQ(own_turns, 3);
            } else if (clearer) {
                EXPECT_EQ(run.messages, up ? std::vector<std::string>{row.said} : std::vector<std::string>{});
                EXPECT_EQ(own, 0);
                EXPECT_EQ(own_turns, 0);
            } else {
                EXPECT_EQ(run.messages, std::vector<std::string>{row.said});
                EXPECT_EQ(own, row.value);
                // A setter gives 8 turns when lengthened and 5 otherwise.
                EXPECT_EQ(own_turns, variant == kLengthened ? 8 : 5);
            }
            // The other kind keeps value 2 and 4 turns in every variant.
            EXPECT_EQ(row.terrain ? field.weather : field.terrain, 2);
            EXPECT_EQ(row.terrain ? field.weather_turns : field.terrain_turns, 4);
            EXPECT_EQ(run.draws, 0);
        }
    }
}

// The offered team: where it comes from, the doll-team check of each rule, and hiding a nickname.
#include <cstring>

#include "data/text_tables.h"
#include "menus/doll_routines.h"
#include "tests/net/net_fixture.h"

namespace net_test {
namespace {

// Checks the doll-team rules for each rule number and looks at where the offered network team
// comes from and how a nickname is hidden. InLists looks for a skill in a species' first-skill,
// species-skill and level-skill lists for a style. TaughtByAnyCard and CardOnlySkill scan the 94
// skill cards, so the table can use a skill only a card teaches and one nothing teaches, whatever
// the game data holds. The table test builds each doll from a Doll row, spreads its stat points at
// most 30 per stat, and expects the first failure code in the order the rule checks. The other
// tests cover the team slots of the last box and the cut of a species name used as a nickname.
bool InLists(std::uint16_t skill, std::uint16_t species, std::uint8_t style) {
    const DollSpecies* s = GetSpeciesRecord(species);
    for (int k = 0; k < 4; ++k)
        if (s->forms[0].first_skills[k] == skill || s->forms[style].first_skills[k] == skill) return true;
    for (int k = 0; k < 5; ++k)
        if (s->species_skills[k] == skill) return true;
    for (int k = 0; k < 11; ++k)
        if (s->forms[style].level_skills[k] == skill) return true;
    return false;
}

bool TaughtByAnyCard(int skill) {
    for (int c = 0; c < 94; ++c)
        if (GetItemTable().item_value[kFirstSkillCard + c] == skill) return true;
    return false;
}

// A skill of species 1 style 0 that only a card its form accepts teaches (0 when the data has none).
std::uint16_t CardOnlySkill() {
    for (int c = 0; c < 94; ++c) {
        const int skill = GetItemTable().item_value[kFirstSkillCard + c];
        // Skips empty cards and skills the species already has in its lists, so the skill returned
        // is reachable only by a card that form 0 of species 1 accepts.
        if (skill <= 0 || InLists(static_cast<std::uint16_t>(skill), 1, 0)) continue;
        if (CanLearnSkillCard(c, GetSpeciesRecord(1), 0)) return static_cast<std::uint16_t>(skill);
    }
    return 0;
}

// A skill no list of species 1 holds and no card teaches.
std::uint16_t UnlearnableSkill() {
    // Returns the lowest skill in 1..1023 outside every list of species 1 style 0 and taught by no
    // card, or 0 if none exists.
    for (int skill = 1; skill < 1024; ++skill)
        if (!InLists(static_cast<std::uint16_t>(skill), 1, 0) && !TaughtByAnyCard(skill)) return static_cast<std::uint16_t>(skill);
    return 0;
}

struct Doll {
    // skill -1 leaves the doll's skills as MakeCore made them; kBad and kCard put a chosen skill
    // in slot 1.
    int species = 1, style = 0, accessory = 0, points = 0, skill = -1;
};

TEST_F(NetTest, TheDollTeamCheckReportsTheFirstFailureInTheRulesOrder) {
    const std::uint16_t card_skill = CardOnlySkill();
    const std::uint16_t bad_skill = UnlearnableSkill();
    ASSERT_NE(card_skill, 0);
    ASSERT_NE(bad_skill, 0);
    // Negative markers cannot collide with a real skill number in a row.
    const int kBad = -2;  // marks the unlearnable skill in a row
    const int kCard = -3;
    struct Row {
        const char* name;
        int rule;
        std::vector<Doll> dolls;
        int code;
    } rows[] = {
        {"three dolls pass", 0, {{1}, {2}, {3}}, 0},
        {"two dolls", 0, {{1}, {2}}, 4},
        {"two dolls, rule 1", 1, {{1}, {2}}, 4},
        {"two dolls, rule 2", 2, {{1}, {2}}, 4},
        {"two dolls, one impossible", 0, {{1}, {2, 0, 0, 131}}, 3},
        {"two dolls, rule 1, one with a bad skill", 1, {{1, 0, 0, 0, kBad}, {2}}, 6},
        {"same species, other style", 0, {{1, 0}, {1, 1}, {3}}, 0},
        {"same species and style", 0, {{1, 0}, {2}, {1, 0}}, 2},
        {"same species and style, rule 1", 1, {{1, 0}, {2}, {1, 0}}, 0},
        {"130 stat points", 0, {{1, 0, 0, 130}, {2}, {3}}, 0},
        {"131 stat points", 0, {{1, 0, 0, 131}, {2}, {3}}, 3},
        {"rule 1: the first doll's skill before the second doll's points", 1,
         {{1, 0, 0, 0, kBad}, {2, 0, 0, 131}, {3}}, 6},
        {"rule 0: the second doll's points before the first doll's skill", 0,
         {{1, 0, 0, 0, kBad}, {2, 0, 0, 131}, {3}}, 3},
        {"a card-only skill", 0, {{1, 0, 0, 0, kCard}, {2}, {3}}, 0},
        {"a duplicate accessory", 0, {{1, 0, 300}, {2}, {3, 0, 300}}, 5},
        {"a duplicate accessory, rule 1", 1, {{1, 0, 300}, {2}, {3, 0, 300}}, 0},
        {"an unknown rule", 5, {{1}, {2}, {3}}, 2},
    };
    for (const Row& row : rows) {
        StoredDoll dolls[6];
        for (StoredDoll& d : dolls) d = EmptyStoredDoll();
        int k = 0;
        for (const Doll& spec : row.dolls) {
            DollCore core = MakeCore({spec.species, spec.style, 20, spec.accessory}, k);
            std::memset(core.stat_points, 0, 6);
            // Fills stats 30 at a time: 131 becomes 30, 30, 30, 30 and 11 across five stats, while
            // 130 stops at 10 in the fifth. The limit lies between these two totals.
            for (int p = spec.points, s = 0; p > 0; ++s) {
                core.stat_points[s] = static_cast<std::uint8_t>(p > 30 ? 30 : p);
                p -= core.stat_points[s];
            }
            if (spec.skill == kBad) core.skills[1] = bad_skill;
            if (spec.skill == kCard) core.skills[1] = card_skill;
            dolls[k++] = Store(core);
        }
        EXPECT_EQ(CheckNetTeamDolls(dolls, row.rule), row.code) << row.name;
    }
}

TEST_F(NetTest, CheckNetTeamUsesTheOfferedTeamAndTheRuleOfTheSettings) {
    SetParty({{1, 0}, {1, 0}, {3, 0}});
    FillNetTeam();
    settings_block.net_rule = 0;
    // The team has two dolls of species 1 style 0, so the rule read from the settings decides: 2
    // under rule 0 and 0 under rule 1.
    EXPECT_EQ(CheckNetTeam(), 2);
    settings_block.net_rule = 1;
    EXPECT_EQ(CheckNetTeam(), 0);
}

TEST_F(NetTest, ANetworkTeamIsReadFromItsSlotsOfTheLastBoxAndPacked) {
    SetThreeDolls();
    const StoredDoll empty = EmptyStoredDoll();
    for (StoredDoll& d : player_state.boxes[29]) d = empty;
    // Team 3 is slots 12 to 17; dolls in 13, 15 and 17, a doll in 18 (team 4) and 11 (team 2).
    player_state.boxes[29][11] = Store(MakeCore({9}, 11));
    player_state.boxes[29][13] = Store(MakeCore({4}, 13));
    player_state.boxes[29][15] = Store(MakeCore({5}, 15));
    player_state.boxes[29][17] = Store(MakeCore({6}, 17));
    player_state.boxes[29][18] = Store(MakeCore({7}, 18));
    settings_block.net_team = 3;
    FillNetTeam();
    const int want[6] = {4, 5, 6, 0, 0, 0};
    // The dolls of slots 13, 15 and 17 are packed to the front in slot order, and the gaps become
    // empty dolls at the end.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(StoredDollSpecies(net_team_dolls[k]), want[k]) << "slot " << k;
    // The nickname shows that the doll came from slot 13.
    EXPECT_STREQ(Decode(net_team_dolls[0]).nickname, "NICK13");
    settings_block.net_team = 0;
    FillNetTeam();
    EXPECT_EQ(StoredDollSpecies(net_team_dolls[2]), 3);
}

TEST_F(NetTest, HidingANicknamePutsTheSpeciesNameCutToItsField) {
    DollCore core = MakeCore({2}, 0);
    StoredDoll doll = Store(core);
    HideNickname(&doll);
    EXPECT_STREQ(Decode(doll).nickname, GetSpeciesRecord(2)->name);
    // A species name that fills its 32 bytes is cut to 31 and terminated.
    DollSpecies* species = GetSpeciesRecord(2);
    char saved[32];
    std::memcpy(saved, species->name, 32);
    // 32 'Q' bytes leave no terminator, so the copy must stop at 31 characters and end with a
    // zero.
    std::memset(species->name, 'Q', 32);
    doll = Store(core);
    HideNickname(&doll);
    EXPECT_EQ(std::string(Decode(doll).nickname), std::string(31, 'Q'));
    // The species record is shared game data, so its name is restored before any other check.
    std::memcpy(species->name, saved, 32);
    // The rest of the doll is untouched.
    DollCore after = Decode(doll), before = core;
    // Only the nickname may differ, so both nicknames are zeroed and the rest of the doll is
    // compared byte for byte.
    std::memset(after.nickname, 0, 32);
    std::memset(before.nickname, 0, 32);
    EXPECT_EQ(std::memcmp(&after, &before, sizeof(after)), 0);
}

}  // namespace
}  // namespace net_test

// The battle-rule fixture: both sides built from a few lines, the field, the skills the rule needs, the
// random pool pinned value by value, and the draws a rule makes counted. Every battle and skill-rule
// test starts from it.
//
//   TEST_F(BattleRule, FasterDollActsFirst) {
//       Given(Player(Doll().Speed(120)), Opponent(Doll().Speed(100)));
//       PinRandom({7});                       // the one value the order draws
//       DecideActionOrder(0, 0);
//       EXPECT_EQ(action_order[0], &Side(kPlayer));
//       EXPECT_EQ(DrawTags(), std::vector<std::string>{"action order"});
//   }
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/action_input.h"
#include "battle/battle_records.h"
#include "data/data_fixture.h"

constexpr int kPlayer = 0;
constexpr int kOpponent = 1;

// A skill written into the skill table: Skill(40).Element(2).Power(80).Accuracy(90).
class SkillSpec {
  public:
    explicit SkillSpec(std::uint16_t id);
    SkillSpec& Element(std::uint8_t e);
    SkillSpec& Power(std::uint8_t p);
    SkillSpec& Accuracy(std::uint8_t a);
    SkillSpec& Sp(std::uint8_t sp);
    SkillSpec& Priority(std::int8_t p);
    SkillSpec& Category(std::uint8_t c);
    SkillSpec& Effect(std::uint16_t effect_id, std::uint8_t chance = 0);
    SkillSpec& Aim(std::uint8_t aim);
    operator std::uint16_t() const { return id_; }

  private:
    SkillRecord& record();
    std::uint16_t id_;
};
// A focused basic skill, power 50, accuracy 100, 10 SP, aimed at the foe, no effect, unless changed.
SkillSpec Skill(std::uint16_t id);

// One party doll. The fixture gives each doll a species row of its own (elements, ability, base stats)
// unless Species() names a row the test prepared.
struct DollSpec {
    DollSpec& Species(std::uint16_t s) { species = s; return *this; }
    DollSpec& Level(int l) { level = l; return *this; }
    DollSpec& Hp(int h) { hp = h; return *this; }
    DollSpec& Elements(std::uint8_t a, std::uint8_t b = 0) { element1 = a; element2 = b; return *this; }
    DollSpec& Ability(std::uint16_t a) { ability = a; return *this; }
    DollSpec& Holding(std::uint16_t accessory) { held = accessory; return *this; }
    DollSpec& Skills(std::initializer_list<std::uint16_t> ids);
    DollSpec& Ailments(std::uint8_t first, std::uint8_t second = 0) { status1 = first; status2 = second; return *this; }
    DollSpec& Base(std::initializer_list<int> six);
    // Overrides the battle doll's cached stat (1-5) after it is loaded: Stat(5, 100) is a speed of 100.
    DollSpec& Stat(int type, int value) { stat_override[type] = value; return *this; }
    DollSpec& Speed(int value) { return Stat(5, value); }
    // Sets a stage (types 1-5, 7 accuracy, 8 evasion, 9 critical) after the load.
    DollSpec& Stage(int type, int value) { stages.push_back({type, value}); return *this; }
    DollSpec& Name(const char* n) { name = n; return *this; }

    std::uint16_t species = 0;
    int level = 50;
    int hp = -1;  // -1: full
    std::uint8_t element1 = 1, element2 = 0;
    std::uint16_t ability = 0;
    std::uint16_t held = 0;
    std::uint16_t skills[4] = {1, 0, 0, 0};
    std::uint8_t status1 = 0, status2 = 0;
    std::uint8_t base[6] = {100, 100, 100, 100, 100, 100};
    int stat_override[6] = {-1, -1, -1, -1, -1, -1};
    std::vector<std::pair<int, int>> stages;
    std::string name = "ドール";
};
inline DollSpec Doll() { return DollSpec(); }

// A side: its party in slot order; the first doll is on the field.
struct SideSpec {
    std::vector<DollSpec> party;
};
inline SideSpec Player(std::initializer_list<DollSpec> party) { return SideSpec{party}; }
inline SideSpec Opponent(std::initializer_list<DollSpec> party) { return SideSpec{party}; }
inline SideSpec Player(const DollSpec& d) { return SideSpec{{d}}; }
inline SideSpec Opponent(const DollSpec& d) { return SideSpec{{d}}; }

class BattleRule : public DataFolderTest {
  protected:
    static constexpr std::uint32_t kMasterSeed = 12345;

    void SetUp() override;

    // Both sides, loaded and on the field (in_play), a calm field, the pool seeded and the draw count 0.
    void Given(const SideSpec& player, const SideSpec& opponent);
    // Only the party slots, nothing loaded: for the load rules themselves.
    void GivenParties(const SideSpec& player, const SideSpec& opponent);

    // Gives each of the 14 actions a key of its own (the keys are put back after the test), then holds
    // one action's key for a frame (-1: no key held).
    void UseDistinctActionKeys();
    void PressAction(int action);

    // Gives every doll of a side the EXP of its level, so that a level taken from EXP (set-up, rewards)
    // keeps it.
    void MatchExpToLevels(int side);

    // The next draws read these values, in order (at most 127 of them).
    void PinRandom(std::initializer_list<std::uint32_t> values);
    // Draws since Given or the last PinRandom, and the rule tag of each.
    int Draws() const;
    std::vector<std::string> DrawTags() const;

    BattleSide& Side(int side) { return battle_sides[side]; }
    BattleDoll& DollOf(int side) { return battle_sides[side].doll; }
    PartyDoll& PartyOf(int side, int slot = 0) { return battle_sides[side].slots[slot].party_doll; }
    int Hp(int side) { return GetBattleDollParty(DollOf(side))->hp; }
    int MaxHp(int side) { return GetDollMaxHp(DollOf(side)); }

    // The doll's command this turn: the skill id it uses.
    void Use(int side, std::uint16_t skill) { DollOf(side).current_skill = skill; }
    void SetWeather(int weather, bool suppressed = false);
    void SetTerrain(int terrain);
    // Loads the sample set's element table (Compatibility.csv of the data generator).
    void UseSampleElementTable();
    // Loads an element table of x1 everywhere but the given cells: {attacking, defending, file value}
    // (the file value is twice the multiplier: 4 x2, 1 x0.5, 0 x0).
    struct ElementCell {
        int attack, defence, value;
    };
    void UseFlatElementTable(std::initializer_list<ElementCell> cells);

    // Whole turns through the frame driver, from a turn start (after UseDistinctActionKeys): the player
    // confirms the first menu entry and then slot 0 whenever a menu waits, and the doll menu answers
    // `replacement`. Stops at the result phase or after `turns` turn starts -> the frames run (-1: it
    // never stopped).
    int PlayTurns(int turns, std::uint8_t replacement = 1);
    // Called after every frame of PlayTurns and RunFrames (when set).
    std::function<void()> after_battle_frame;

    // Runs a per-frame routine until it stops returning 1 -> its last result; fails the test after
    // 20000 frames. *frames (when given) gets the number of calls.
    int RunFrames(const std::function<int()>& frame, int* frames = nullptr);
    // The battle messages shown to their end since Given, in order, and whether one of them was `text`.
    std::vector<std::string> Messages() const;
    bool Saw(const std::string& text) const;

    void TearDown() override;

  private:
    KeyConfig saved_keys_{};
    bool keys_changed_ = false;
    // The skill and species tables as SetUp loaded them: Skill() and the fixture dolls' species rows
    // change them, and TearDown puts them back for the tests that read the tables as loaded.
    std::vector<SkillRecord> loaded_skills_;
    std::vector<DollSpecies> loaded_species_;
    void FillSide(int side, const SideSpec& spec);
    void ApplyOverrides(int side, const DollSpec& d);
};

// The command phase's rules: the effective stat with stages and modifiers, the usability of a skill
// slot with its precedence of refusals, and the speed and action orders with their ties.
#include "battle/command_rules.h"

#include <cmath>

#include "battle_fixture.h"

namespace {

// Checks the rules the command phase reads: a doll's effective stat, whether a skill slot may be
// chosen, and which side acts first. Each case builds both sides with Given, sets weather, terrain
// or doll fields directly, and calls EffectiveStat, CheckSkillUsable, CountUsableSkills,
// GetUsableSlot, DecideActionOrder or DecideSpeedOrder. Random draws are fixed with PinRandom, and
// Draws and DrawTags count and name them. The usability tests build refusals up and take them away
// one at a time, so the order of the statements in each test is part of what is checked.
class CommandRule : public BattleRule {};

// Stage s of -6..+6 -> N / D.
constexpr int kN[13] = {2, 2, 2, 2, 2, 2, 2, 3, 4, 5, 6, 7, 8};
// The table index is stage + 6. Stage +2 gives 4/2, which doubles the stat; stage -2 gives 2/4,
// which halves it; stage 0 gives 2/2.
constexpr int kD[13] = {8, 7, 6, 5, 4, 3, 2, 2, 2, 2, 2, 2, 2};

// The stat types are 1 to 5. In EffectiveStat the third argument is the critical flag, the fourth
// turns stages on, and the fifth ignores abilities.
TEST_F(CommandRule, EffectiveStatReadsTheStageRatio) {
    for (int type = 1; type <= 5; ++type) {
        for (int stage = -6; stage <= 6; ++stage) {
            Given(Player(Doll().Stat(type, 100).Stage(type, stage)), Opponent(Doll()));
            const int n = kN[stage + 6], d = kD[stage + 6];
            const BattleDoll& doll = DollOf(kPlayer);
            // The expected value multiplies before it divides and truncates like integer code. At
            // stage -1, 10 x 200 = 2000, and 2000 / 30 = 66.
            EXPECT_EQ(EffectiveStat(doll, static_cast<std::uint8_t>(type), 0, 1, 0), 10 * (100 * n) / (d * 10))
                << "type " << type << " stage " << stage;
            EXPECT_EQ(EffectiveStat(doll, static_cast<std::uint8_t>(type), 0, 0, 0), 100) << "without stages";
            // A critical hit keeps raised attack stages and lowered defence stages only; speed keeps both.
            int cn = n, cd = d;
            // On a critical hit, types 1 and 3 drop their lowered stages (the denominator goes
            // back to 2) and types 2 and 4 drop their raised ones (the numerator goes back to 2).
            // For type 1 at stage -3, 3/5 becomes 2/2, which gives 100.
            if (type == 1 || type == 3) cd = 2;
            if (type == 2 || type == 4) cn = 2;
            EXPECT_EQ(EffectiveStat(doll, static_cast<std::uint8_t>(type), 1, 1, 0), 10 * (100 * cn) / (cd * 10))
                << "critical, type " << type << " stage " << stage;
        }
    }
    // Speed 100 at stage +2 is 100 x 4/2 = 200. At stage -2 it is 100 x 2/4 = 50.
    Given(Player(Doll().Speed(100).Stage(5, 2)), Opponent(Doll()));
    EXPECT_EQ(EffectiveStat(DollOf(kPlayer), 5, 0, 1, 0), 200);
    Given(Player(Doll().Speed(100).Stage(5, -2)), Opponent(Doll()));
    EXPECT_EQ(EffectiveStat(DollOf(kPlayer), 5, 0, 1, 0), 50);
}

// One row per modifier of M (10 = x1.0), a stat of 100 without stages: result = M x 100 / 10.
struct ModifierCase {
    const char* name;
    int type;
    std::uint16_t ability, accessory;
    std::uint8_t ailment;
    // Any hp of 0 or more sets the doll to half its maximum, rounded down.
    int weather, terrain, hp;  // hp -1: full
    bool ignore;
    // m is the multiplier in tenths, so the expected value is m x 10. A paralysed doll's 2.5 gives
    // 25, a quarter of 100.
    double m;
};
// Rows that name 245, or that have ignore set, expect 10, an unchanged 100: with 245 the accessory
// does nothing, and with ignore set the ability does nothing.
constexpr ModifierCase kModifierCases[] = {
    {"type 1: 105 in weather 4", 1, 105, 0, 0, 4, 0, -1, false, 13},
    {"type 1: 192 poisoned", 1, 192, 0, 7, 0, 0, -1, false, 15},
    {"type 1: 192 burnt does nothing", 1, 192, 0, 2, 0, 0, -1, false, 10},
    {"type 1: 198 with any ailment", 1, 198, 0, 3, 0, 0, -1, false, 15},
    {"type 1: 274", 1, 274, 0, 0, 0, 0, -1, false, 15},
    {"type 1: 320 in any weather", 1, 320, 0, 0, 2, 0, -1, false, 20},
    {"type 1: 269 at half HP", 1, 269, 0, 0, 0, 0, 1, false, 5},
    {"type 1: 269 at half HP, abilities ignored", 1, 269, 0, 0, 0, 0, 1, true, 10},
    {"type 2: 191 with an ailment", 2, 191, 0, 1, 0, 0, -1, false, 15},
    {"type 2: 191 ignored", 2, 191, 0, 1, 0, 0, -1, true, 10},
    {"type 2: 321 on any terrain", 2, 321, 0, 0, 0, 2, -1, false, 20},
    {"type 2: accessory 287", 2, 0, 287, 0, 0, 0, -1, false, 15},
    {"type 2: accessory 287 off with 245", 2, 245, 287, 0, 0, 0, -1, false, 10},
    {"type 2: 269 does not touch defence", 2, 269, 0, 0, 0, 0, 1, false, 10},
    {"type 3: 113 in weather 1", 3, 113, 0, 0, 1, 0, -1, false, 15},
    {"type 3: 273", 3, 273, 0, 0, 0, 0, -1, false, 15},
    {"type 4: 113 in weather 1", 4, 113, 0, 0, 1, 0, -1, false, 15},
    {"type 4: accessory 288", 4, 0, 288, 0, 0, 0, -1, false, 15},
    {"type 4: 320 ignored", 4, 320, 0, 0, 3, 0, -1, true, 10},
    {"type 5: 107 in weather 2", 5, 107, 0, 0, 2, 0, -1, false, 20},
    {"type 5: 110 in weather 3", 5, 110, 0, 0, 3, 0, -1, false, 20},
    {"type 5: paralysed", 5, 0, 0, 6, 0, 0, -1, false, 2.5},
    {"type 5: 190 paralysed", 5, 190, 0, 6, 0, 0, -1, false, 15},
    {"type 5: 106 in weather 4", 5, 106, 0, 0, 4, 0, -1, false, 20},
    {"type 5: accessory 267", 5, 0, 267, 0, 0, 0, -1, false, 15},
    {"type 5: accessory 269", 5, 0, 269, 0, 0, 0, -1, false, 5},
    {"type 5: accessory 269 off with 245", 5, 245, 269, 0, 0, 0, -1, false, 10},
};

TEST_F(CommandRule, EffectiveStatModifiers) {
    for (const ModifierCase& c : kModifierCases) {
        DollSpec d = Doll().Stat(c.type, 100).Ability(c.ability).Holding(c.accessory).Ailments(0, c.ailment);
        Given(Player(d), Opponent(Doll()));
        // MaxHp / 2 is integer division, so an odd maximum rounds down.
        if (c.hp >= 0) PartyOf(kPlayer).hp = static_cast<std::int16_t>(MaxHp(kPlayer) / 2);
        SetWeather(c.weather);
        SetTerrain(c.terrain);
        // Stages are off (fourth argument 0), so only the row's modifier shows. The ignore flag
        // goes in as the fifth argument.
        EXPECT_EQ(EffectiveStat(DollOf(kPlayer), static_cast<std::uint8_t>(c.type), 0, 0, c.ignore ? 1 : 0),
                  static_cast<int>(c.m * 100 / 10))
            << c.name;
    }
}

TEST_F(CommandRule, EffectiveStatSpecialCasesAndTheFloorOfOne) {
    // Weather counts only while it is not suppressed.
    Given(Player(Doll().Speed(100).Ability(107)), Opponent(Doll()));
    // Ability 107 doubles speed in weather 2, as its row in the table above shows. Passing true
    // keeps that weather from counting, so the speed stays 100.
    SetWeather(2, true);
    EXPECT_EQ(EffectiveStat(DollOf(kPlayer), 5, 0, 0, 0), 100);
    // Slow start halves spread attack and speed while its turns last.
    Given(Player(Doll().Speed(100).Stat(3, 100).Ability(268)), Opponent(Doll()));
    // While halving_turns is above zero, ability 268 halves both speed (type 5) and type 3, here
    // 100 to 50.
    DollOf(kPlayer).halving_turns = 3;
    EXPECT_EQ(EffectiveStat(DollOf(kPlayer), 5, 0, 0, 0), 50);
    EXPECT_EQ(EffectiveStat(DollOf(kPlayer), 3, 0, 0, 0), 50);
    // Ability 246 doubles speed once the accessory it was loaded with is gone.
    Given(Player(Doll().Speed(100).Ability(246)), Opponent(Doll()));
    // load_accessory is set while the doll holds nothing. That loaded-but-gone state is what
    // doubles the speed under ability 246.
    DollOf(kPlayer).load_accessory = 50;
    EXPECT_EQ(EffectiveStat(DollOf(kPlayer), 5, 0, 0, 0), 200);
    // A paralysed speed of 3 at stage -6: 10 x 0.25 x 3 x 2 / 80 = 0.1875 -> 1.
    Given(Player(Doll().Speed(3).Stage(5, -6).Ailments(6)), Opponent(Doll()));
    // Stages are on here (fourth argument 1), so stage -6 and paralysis both apply before the
    // floor of 1.
    EXPECT_EQ(EffectiveStat(DollOf(kPlayer), 5, 0, 1, 0), 1);
}

// The SetUp below gives each of these skill ids its category or effect. kPlain stays a skill with
// no special rule.
constexpr std::uint16_t kPlain = 80, kStatus = 81, kLastResort = 82, kBlockedBy296 = 83, kNoAccessory = 84,
                        kAiRefused = 85;

class Usability : public CommandRule {
  protected:
    void SetUp() override {
        CommandRule::SetUp();
        Skill(kPlain);
        Skill(kStatus).Category(2);
        Skill(kLastResort).Effect(144);
        Skill(kBlockedBy296).Effect(88);
        Skill(kNoAccessory).Effect(147);
        Skill(kAiRefused).Effect(109);
    }
    // Checks a slot of the player's doll. ai is the AI flag, and foe is an ability value the rules
    // test against: 296 blocks kBlockedBy296.
    int Check(std::uint32_t slot, std::uint8_t ai = 0, std::uint16_t foe = 0) {
        return CheckSkillUsable(slot, &DollOf(kPlayer), ai, foe);
    }
};

// The order proven here is range, empty slot, SP, lock, tension, curse, then no-repeat. Each step
// clears the earlier refusal so that the next one shows.
TEST_F(Usability, RefusalsInTheirOrder) {
    // Each row sets two or more refusals; the first in the order wins.
    Given(Player(Doll().Skills({kPlain, 0, kStatus, kPlain})), Opponent(Doll()));
    BattleDoll& d = DollOf(kPlayer);
    EXPECT_EQ(Check(0), kSkillUsable);
    EXPECT_EQ(Check(4), kSkillSlotOutOfRange);
    EXPECT_EQ(Check(1), kSkillSlotEmpty);
    d.sp[1] = 0;
    EXPECT_EQ(Check(1), kSkillSlotEmpty) << "empty before SP";
    d.sp[0] = 0;
    d.lock_turns = 2;
    d.locked_slot = 3;
    EXPECT_EQ(Check(0), kSkillNoSp) << "SP before the lock";
    d.sp[0] = 5;
    // With lock_turns running, only locked_slot (3) may be used. Slot 0 is refused, and slot 3
    // passes on the next line.
    EXPECT_EQ(Check(0), kSkillLocked);
    EXPECT_EQ(Check(3), kSkillUsable);
    d.tension_turns = 1;
    EXPECT_EQ(Check(2), kSkillLocked) << "lock before tension";
    d.lock_turns = 0;
    // Tension refuses slot 2 because it holds kStatus, a category 2 skill.
    EXPECT_EQ(Check(2), kSkillTension);
    d.curse_turns = 2;
    d.cursed_slots[0] = 2;
    d.cursed_slots[1] = 3;
    EXPECT_EQ(Check(2), kSkillTension) << "tension before the curse";
    // cursed_slots lists slots 2 and 3. Slot 2 still reports tension, because tension is checked
    // before the curse.
    EXPECT_EQ(Check(3), kSkillCursed);
    d.tension_turns = 0;
    d.no_repeat = 1;
    d.no_repeat_slot = 3;
    EXPECT_EQ(Check(3), kSkillCursed) << "the curse before the claim";
    d.curse_turns = 0;
    EXPECT_EQ(Check(3), kSkillNoRepeat);
    d.no_repeat = 0;
    EXPECT_EQ(Check(3), kSkillUsable);
}

// Accessories 265, 266 and 267 hold the doll to choice_slot, unless ability 245 is present. Any
// other accessory, or none, clears the lock instead.
TEST_F(Usability, ChoiceAccessoriesLockASlotAndOtherAccessoriesDropTheLock) {
    struct Case {
        std::uint16_t accessory, ability;
        bool locks;
    };
    const Case cases[] = {{265, 0, true}, {266, 0, true}, {267, 0, true}, {267, 245, false}, {50, 0, false}, {0, 0, false}};
    for (const Case& c : cases) {
        Given(Player(Doll().Skills({kPlain, kPlain}).Holding(c.accessory).Ability(c.ability)), Opponent(Doll()));
        DollOf(kPlayer).choice_slot = 1;
        EXPECT_EQ(Check(0), c.locks ? kSkillChoiceLocked : kSkillUsable) << c.accessory << "/" << c.ability;
        EXPECT_EQ(Check(1), kSkillUsable);
        // When no lock applies, CheckSkillUsable resets choice_slot to -1. When one does,
        // choice_slot keeps slot 1.
        EXPECT_EQ(+DollOf(kPlayer).choice_slot, c.locks ? 1 : -1) << c.accessory << "/" << c.ability;
    }
}

TEST_F(Usability, HairpinsAbilitiesAndEffects) {
    Given(Player(Doll().Skills({kStatus, kPlain}).Holding(287)), Opponent(Doll()));
    // Accessory 287 refuses the status skill and leaves the plain one usable.
    EXPECT_EQ(Check(0), kSkillHairpin);
    EXPECT_EQ(Check(1), kSkillUsable);
    Given(Player(Doll().Skills({kStatus}).Holding(288).Ability(245)), Opponent(Doll()));
    EXPECT_EQ(Check(0), kSkillUsable);

    Given(Player(Doll().Skills({kAiRefused, kBlockedBy296})), Opponent(Doll()));
    EXPECT_EQ(Check(0, 1), kSkillNotForAi);
    EXPECT_EQ(Check(0, 0), kSkillUsable);
    // Effect 88 is refused when the foe value is 296, and also, two lines below, when the doll's
    // own ability is 296.
    EXPECT_EQ(Check(1, 0, 296), kSkillBlockedByAbility);
    EXPECT_EQ(Check(1, 0, 0), kSkillUsable);
    Given(Player(Doll().Skills({kBlockedBy296}).Ability(296)), Opponent(Doll()));
    EXPECT_EQ(Check(0), kSkillBlockedByAbility);

    Given(Player(Doll().Skills({kNoAccessory}).Holding(12)), Opponent(Doll()));
    // Effect 147 is refused while the doll holds any accessory, here 12.
    EXPECT_EQ(Check(0), kSkillNeedsNoAccessory);
    Given(Player(Doll().Skills({kNoAccessory})), Opponent(Doll()));
    EXPECT_EQ(Check(0), kSkillUsable);
}

TEST_F(Usability, TheLastResortNeedsEveryOtherSkillUsedOnce) {
    Given(Player(Doll().Skills({kLastResort, kLastResort, kLastResort, kLastResort})), Opponent(Doll()));
    // When every slot holds the last-resort skill, it reports kSkillOnlyLastResort. The AI flag
    // still wins over that.
    EXPECT_EQ(Check(0), kSkillOnlyLastResort);
    EXPECT_EQ(Check(0, 1), kSkillNotForAi) << "the AI refusal comes first";
    Given(Player(Doll().Skills({kLastResort, kPlain, 0, kStatus})), Opponent(Doll()));
    // The other non-empty slots, 1 and 3, each need slot_used set before slot 0 becomes usable.
    // Empty slot 2 needs nothing.
    EXPECT_EQ(Check(0), kSkillLastResortTooEarly);
    DollOf(kPlayer).slot_used[1] = 1;
    EXPECT_EQ(Check(0), kSkillLastResortTooEarly);
    DollOf(kPlayer).slot_used[3] = 1;
    EXPECT_EQ(Check(0), kSkillUsable) << "the empty slot is no skill to wait for";
}

TEST_F(Usability, CountingAndListingUsableSlots) {
    Given(Player(Doll().Skills({kStatus, kAiRefused, 0, kPlain})), Opponent(Doll()));
    DollOf(kPlayer).tension_turns = 2;
    // Tension refuses kStatus in slot 0 and slot 2 is empty, which leaves slots 1 and 3, a count
    // of 2. The AI flag also refuses kAiRefused, which leaves only slot 3.
    EXPECT_EQ(CountUsableSkills(&DollOf(kPlayer), 0, 0), 2);
    EXPECT_EQ(CountUsableSkills(&DollOf(kPlayer), 1, 0), 1);
    // The second argument picks the n-th usable slot: 0 gives slot 1, 1 gives slot 3.
    EXPECT_EQ(GetUsableSlot(&DollOf(kPlayer), 0, 0), 1);
    EXPECT_EQ(GetUsableSlot(&DollOf(kPlayer), 1, 0), 3);
    EXPECT_EQ(GetUsableSlot(&DollOf(kPlayer), 2, 0), 0) << "not that many";
}

// Orders. Speeds are set on the dolls; priorities are passed as the command phase passes them.
struct OrderCase {
    const char* name;
    std::int8_t p0, p1;
    int speed0, speed1;
    std::uint16_t ability0, ability1, accessory0, accessory1;
    int tailwind0, terrain;
    // Only bit 0 of the drawn value matters in these cases: 2 picks seat 0 and 7 picks seat 1.
    std::uint32_t drawn;  // the value the order draws
    int first;
};
// As the rows show, priority decides first. Next, accessory 281 and then ability 271 each send
// their holder later, with 245 cancelling 281; when both sides hold 281, side 1 goes first. Then
// comes speed, reversed by terrain 4, and a tie goes to the drawn bit.
constexpr OrderCase kOrderCases[] = {
    {"faster first", 0, 0, 120, 100, 0, 0, 0, 0, 0, 0, 1, 0},
    {"faster first (side 1)", 0, 0, 90, 100, 0, 0, 0, 0, 0, 0, 0, 1},
    {"priority beats speed", 0, 1, 120, 100, 0, 0, 0, 0, 0, 0, 0, 1},
    {"priority beats terrain 4", 1, 0, 90, 100, 0, 0, 0, 0, 0, 4, 1, 0},
    {"terrain 4: the slower first", 0, 0, 120, 100, 0, 0, 0, 0, 0, 4, 0, 1},
    {"tailwind doubles", 0, 0, 60, 100, 0, 0, 0, 0, 1, 0, 1, 0},
    {"tailwind: the product is cut to 16 bits", 0, 0, 20000, 100, 0, 0, 0, 0, 1, 0, 0, 1},
    {"side 0 holds 281", 0, 0, 120, 100, 0, 0, 281, 0, 0, 0, 0, 1},
    {"side 1 holds 281", 0, 0, 90, 100, 0, 0, 0, 281, 0, 0, 1, 0},
    {"both hold 281: side 1 first", 0, 0, 90, 100, 0, 0, 281, 281, 0, 0, 0, 1},
    {"281 off with 245", 0, 0, 120, 100, 245, 0, 281, 0, 0, 0, 1, 0},
    {"side 0 with 271", 0, 0, 120, 100, 271, 0, 0, 0, 0, 0, 0, 1},
    {"side 1 with 271", 0, 0, 90, 100, 0, 271, 0, 0, 0, 0, 1, 0},
    {"both with 271: by speed", 0, 0, 120, 100, 271, 271, 0, 0, 0, 0, 1, 0},
    {"281 before 271", 0, 0, 90, 100, 0, 271, 281, 0, 0, 0, 1, 1},
    {"tie, bit 0 = 0: seat 0 first", 0, 0, 100, 100, 0, 0, 0, 0, 0, 0, 2, 0},
    {"tie, bit 0 = 1: seat 1 first", 0, 0, 100, 100, 0, 0, 0, 0, 0, 0, 7, 1},
};

// Every case, tie or not, must use exactly one draw tagged "action order". This keeps the random
// sequence the same whatever decides the order.
TEST_F(CommandRule, ActionOrderTakesOneDrawWhateverDecidesIt) {
    for (const OrderCase& c : kOrderCases) {
        Given(Player(Doll().Speed(c.speed0).Ability(c.ability0).Holding(c.accessory0)),
              Opponent(Doll().Speed(c.speed1).Ability(c.ability1).Holding(c.accessory1)));
        DollOf(kPlayer).tailwind_turns = static_cast<std::int8_t>(c.tailwind0);
        SetTerrain(c.terrain);
        PinRandom({c.drawn});
        DecideActionOrder(c.p0, c.p1);
        EXPECT_EQ(action_order[0], &Side(c.first)) << c.name;
        EXPECT_EQ(action_order[1], &Side(1 - c.first)) << c.name;
        // acts_second is set on the side that moves later and cleared on the other.
        EXPECT_EQ(+Side(c.first).doll.acts_second, 0) << c.name;
        EXPECT_EQ(+Side(1 - c.first).doll.acts_second, 1) << c.name;
        EXPECT_EQ(DrawTags(), std::vector<std::string>{"action order"}) << c.name;
    }
}

TEST_F(CommandRule, TiesGoByTheSeatSoBothPeersAgree) {
    // On the client of a network battle side 0 has seat 1: the same drawn bit picks the same player.
    for (std::uint32_t drawn : {4u, 9u}) {
        Given(Player(Doll().Speed(100)), Opponent(Doll().Speed(100)));
        Side(kPlayer).seat = 1;
        Side(kOpponent).seat = 0;
        PinRandom({drawn});
        DecideActionOrder(0, 0);
        EXPECT_EQ(action_order[0]->seat, drawn & 1u);
        PinRandom({drawn});
        DecideSpeedOrder();
        EXPECT_EQ(speed_order[0]->seat, drawn & 1u);
    }
}

TEST_F(CommandRule, BothHolding281OrderTheSameDollFirstOnHostAndClient) {
    // The host's own view (seats 0/1) and the client's (seats 1/0) of one turn: the client's doll
    // holds seat 1 and acts first on both machines.
    for (std::uint8_t client_seat_of_side0 : {0, 1}) {
        Given(Player(Doll().Speed(100).Holding(281)), Opponent(Doll().Speed(90).Holding(281)));
        Side(kPlayer).seat = client_seat_of_side0;
        Side(kOpponent).seat = static_cast<std::uint8_t>(1 - client_seat_of_side0);
        // A draw of 0 still puts seat 1 first, so two 281 holders are ordered by seat, not by the
        // draw. The single draw is still used.
        PinRandom({0});
        DecideActionOrder(0, 0);
        EXPECT_EQ(+action_order[0]->seat, 1) << "side 0 on seat " << +client_seat_of_side0;
        EXPECT_EQ(Draws(), 1);
    }
}

TEST_F(CommandRule, SpeedOrderDrawsOnlyOnATie) {
    Given(Player(Doll().Speed(90)), Opponent(Doll().Speed(100)));
    PinRandom({0});
    DecideSpeedOrder();
    // Different speeds need no draw. slower_by_speed marks the side that moves second.
    EXPECT_EQ(Draws(), 0);
    EXPECT_EQ(speed_order[0], &Side(kOpponent));
    EXPECT_EQ(+DollOf(kOpponent).slower_by_speed, 0);
    EXPECT_EQ(+DollOf(kPlayer).slower_by_speed, 1);

    // The draw is not pinned again here, which is fine: the speeds differ, so nothing is drawn.
    SetTerrain(4);
    DecideSpeedOrder();
    EXPECT_EQ(speed_order[0], &Side(kPlayer)) << "terrain 4 reverses the speed order too";
    EXPECT_EQ(+DollOf(kPlayer).slower_by_speed, 0);

    Given(Player(Doll().Speed(50)), Opponent(Doll().Speed(100)));
    // Tailwind doubles 50 to 100, which ties the opponent, so a "speed tie" draw is used. Bit 0 of
    // 1 then picks seat 1.
    DollOf(kPlayer).tailwind_turns = 2;
    PinRandom({1});
    DecideSpeedOrder();
    EXPECT_EQ(DrawTags(), std::vector<std::string>{"speed tie"});
    EXPECT_EQ(speed_order[0], &Side(kOpponent)) << "bit 0 = 1 picks seat 1";
}

}  // namespace

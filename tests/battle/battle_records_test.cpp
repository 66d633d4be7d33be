// The battle records: the side's layout as replays store it, stat-stage arithmetic, HP changes, loading
// a doll from its slot (hand-over, HP bars, alternate form, disguise), the effective skill and the
// side's HP sums.
#include "battle/battle_records.h"

#include <cstring>

#include "battle/battle_random.h"
#include "battle_fixture.h"
#include "kit/gfx.h"

namespace {

// Reuses the battle-rule fixture unchanged, with its Given and PartyOf helpers.
class BattleRecords : public BattleRule {};

// Offsets and widths of the side record, as the replay file holds it.
struct FieldPlace {
    const char* name;
    std::size_t offset, width, expected_offset, expected_width;
};
// Stringizes the field name for failure messages, so a broken field is reported by name.
#define PLACE(field, off, width) {#field, offsetof(BattleSide, field), sizeof(BattleSide::field), off, width}
// Doll fields are measured from the doll's start plus the doll's offset inside the side, and
// expected at 1028 + off. For example, species is at 1028 + 119 = 1147.
#define DOLL_PLACE(field, off, width) \
    {#field, offsetof(BattleSide, doll) + offsetof(BattleDoll, field), sizeof(BattleDoll::field), 1028 + off, width}
// Only the listed fields are checked. Bytes between entries are not named here.
const FieldPlace kPlaces[] = {
    PLACE(seat, 0, 1), PLACE(handler_name, 1, 32), PLACE(side_index, 33, 4), PLACE(active_slot, 37, 1),
    PLACE(slots, 38, 990), PLACE(doll, 1028, 398),
    DOLL_PLACE(stat_stages, 1, 5), DOLL_PLACE(critical_stage, 6, 1), DOLL_PLACE(evasion_stage, 7, 1),
    DOLL_PLACE(accuracy_stage, 8, 1), DOLL_PLACE(display_species, 9, 2), DOLL_PLACE(display_level, 12, 1),
    DOLL_PLACE(name, 13, 32), DOLL_PLACE(angle, 66, 4), DOLL_PLACE(flash1_colour, 70, 4), DOLL_PLACE(mosaic, 78, 4),
    DOLL_PLACE(flash2_colour, 86, 4), DOLL_PLACE(stripe_mode, 94, 4), DOLL_PLACE(ring_size, 103, 4),
    DOLL_PLACE(side_index, 111, 4), DOLL_PLACE(party_doll_ref, 115, 4), DOLL_PLACE(species, 119, 2),
    DOLL_PLACE(ability, 122, 2), DOLL_PLACE(bonus_stat, 124, 1), DOLL_PLACE(stats, 125, 12), DOLL_PLACE(skills, 137, 8),
    DOLL_PLACE(sp, 145, 4), DOLL_PLACE(load_accessory, 155, 2), DOLL_PLACE(in_play, 157, 1),
    DOLL_PLACE(switch_mode, 158, 1), DOLL_PLACE(pose, 159, 1), DOLL_PLACE(hp_bar_drop, 160, 4),
    DOLL_PLACE(hp_bar_rise, 168, 4), DOLL_PLACE(turns_on_field, 173, 4), DOLL_PLACE(out, 177, 1),
    DOLL_PLACE(slot_used, 178, 4), DOLL_PLACE(ailment7_turns, 182, 4), DOLL_PLACE(seal_counter, 190, 4),
    DOLL_PLACE(flinch, 198, 1), DOLL_PLACE(recharge_turns, 199, 4), DOLL_PLACE(barrier_option_hp, 219, 2),
    DOLL_PLACE(keep_on_load, 222, 1), DOLL_PLACE(bind_skill, 228, 2), DOLL_PLACE(rampage_turns, 234, 4),
    DOLL_PLACE(barrier_streak, 239, 4), DOLL_PLACE(lock_turns, 244, 4), DOLL_PLACE(tension_turns, 252, 4),
    DOLL_PLACE(endure, 256, 1), DOLL_PLACE(copy_field_skill, 261, 1), DOLL_PLACE(rooted, 266, 1),
    DOLL_PLACE(doom_turns, 267, 4), DOLL_PLACE(death_mark, 272, 1), DOLL_PLACE(curse_turns, 281, 4),
    DOLL_PLACE(follow_counter, 285, 4), DOLL_PLACE(electrified, 289, 1), DOLL_PLACE(butterfly, 295, 1),
    DOLL_PLACE(extra_hits, 296, 4), DOLL_PLACE(random_follow_up, 300, 4), DOLL_PLACE(prev_hp_lost, 310, 2),
    DOLL_PLACE(last_skill_received, 312, 2), DOLL_PLACE(last_skill_used, 318, 2),
    DOLL_PLACE(last_used_slot, 328, 4), DOLL_PLACE(disguised, 336, 1), DOLL_PLACE(converted, 338, 1),
    DOLL_PLACE(drunk, 340, 1), DOLL_PLACE(halving_turns, 342, 4), DOLL_PLACE(element_gem, 350, 1),
    DOLL_PLACE(doomed, 354, 1), DOLL_PLACE(same_slot_uses, 359, 4), DOLL_PLACE(faint_order, 363, 4),
    DOLL_PLACE(slower_by_speed, 367, 4), DOLL_PLACE(tailwind_turns, 379, 1), DOLL_PLACE(fainted_recently, 380, 1),
    DOLL_PLACE(power_spot_second, 382, 1), DOLL_PLACE(power_spot_heal2, 385, 2), DOLL_PLACE(white_lily, 387, 1),
    DOLL_PLACE(bind_trap, 389, 1), DOLL_PLACE(mine_trap_layers, 394, 4),
};
#undef PLACE
#undef DOLL_PLACE

// 1426 = 1028 + 398, and the six slots fill 38 + 6 x 165 = 1028 bytes.
TEST(BattleSideLayout, EveryFieldAtItsPlace) {
    EXPECT_EQ(sizeof(BattleSide), 1426u);
    EXPECT_EQ(sizeof(PartySlot), 165u);
    EXPECT_EQ(sizeof(BattleDoll), 398u);
    for (const FieldPlace& p : kPlaces) {
        EXPECT_EQ(p.offset, p.expected_offset) << p.name;
        EXPECT_EQ(p.width, p.expected_width) << p.name;
    }
    // Slot k starts at 38 + 165k. Slot 5, for example, starts at 863.
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(offsetof(BattleSide, slots) + k * sizeof(PartySlot), 38u + 165u * k);
    }
    // Inside a slot, the two accessory fields sit at 159 and 161.
    EXPECT_EQ(offsetof(PartySlot, start_accessory), 159u);
    EXPECT_EQ(offsetof(PartySlot, consumed_accessory), 161u);
}

// The doll's references are written as raw bytes at doll offsets 115 (party_doll_ref in the layout
// table) and 346. Reads through them then give item 0, a null accessory and the blank party doll,
// until LoadActiveDoll rebuilds both references from the side.
TEST_F(BattleRecords, StaleReferencesFromAReplayAreNeverFollowed) {
    Given(Player(Doll().Holding(77)), Opponent(Doll()));
    EXPECT_EQ(GetHeldItem(DollOf(kPlayer)), 77);
    // A side record as a replay hands it over: the two references hold whatever the recorder had.
    BattleSide copy;
    // The side is copied out and back as raw bytes, the way a replay hands a record over.
    std::memcpy(&copy, &Side(kPlayer), sizeof(copy));
    const std::uint32_t stale = 0xDEADBEEFu;
    std::memcpy(reinterpret_cast<unsigned char*>(&copy) + 1028 + 115, &stale, 4);
    std::memcpy(reinterpret_cast<unsigned char*>(&copy) + 1028 + 346, &stale, 4);
    std::memcpy(&Side(kPlayer), &copy, sizeof(copy));
    EXPECT_EQ(GetHeldItem(DollOf(kPlayer)), 0);
    EXPECT_EQ(ResolveConsumedAccessoryRef(DollOf(kPlayer).consumed_accessory_ref), nullptr);
    EXPECT_EQ(GetBattleDollParty(DollOf(kPlayer)), GetBlankPartyDoll());
    // Loading the doll rebuilds both.
    LoadActiveDoll(&Side(kPlayer));
    EXPECT_EQ(GetHeldItem(DollOf(kPlayer)), 77);
    EXPECT_EQ(ResolveConsumedAccessoryRef(DollOf(kPlayer).consumed_accessory_ref), &Side(kPlayer).slots[0].consumed_accessory);
    // An active slot out of range reads slot 0.
    Side(kPlayer).active_slot = 9;
    LoadActiveDoll(&Side(kPlayer));
    EXPECT_EQ(GetBattleDollParty(DollOf(kPlayer)), &PartyOf(kPlayer, 0));
}

// type picks the stage: 1 to 5 are the five stats, 7 accuracy, 8 evasion and 9 critical, while 0
// and 6 have no stage. clamp is what ClampStatStage returns. stage_after_add is the stage after
// AddStatStage.
struct StageCase {
    const char* name;
    std::uint8_t type;
    int stage, delta;
    std::uint16_t ability;
    bool use_ability;
    int clamp, stage_after_add;
};
// Stats run from -6 to 6: 5 plus 3 clamps to 1 and ends at 6. Evasion -6 plus 12 stays 12 and ends
// at 6. Critical runs from 0 to 2: 1 plus 3 clamps to 1. Ability 264 flips the delta's sign only
// in the clamp with use_ability, and AddStatStage still adds the +2.
constexpr StageCase kStageCases[] = {
    {"+5 with +3", 1, 5, 3, 0, true, 1, 6},
    {"-5 with -3", 5, -5, -3, 0, true, -1, -6},
    {"accuracy +6 with +1", 7, 6, 1, 0, true, 0, 6},
    {"evasion -6 with +12", 8, -6, 12, 0, true, 12, 6},
    {"critical 2 with +1", 9, 2, 1, 0, true, 0, 2},
    {"critical 0 with -1", 9, 0, -1, 0, true, 0, 0},
    {"critical 1 with +3", 9, 1, 3, 0, true, 1, 2},
    {"ability 264 turns +2 into -2", 2, 0, 2, 264, true, -2, 2},
    {"264 without the flag", 2, 0, 2, 264, false, 2, 2},
    {"type 6 has no stage", 6, 0, 2, 0, true, 0, 0},
    {"type 0 has no stage", 0, 0, 2, 0, true, 0, 0},
};

TEST_F(BattleRecords, StatStageArithmetic) {
    for (const StageCase& c : kStageCases) {
        Given(Player(Doll().Ability(c.ability)), Opponent(Doll()));
        BattleDoll& d = DollOf(kPlayer);
        // A fresh doll starts at stage 0, so adding the case's stage presets it. Types 0 and 6
        // have no stage to preset.
        if (c.type != 0 && c.type != 6) AddStatStage(&d, static_cast<std::int8_t>(c.stage), c.type);
        // The snapshot proves ClampStatStage only reads.
        BattleDoll before;
        std::memcpy(&before, &d, sizeof(d));
        EXPECT_EQ(ClampStatStage(d, static_cast<std::int8_t>(c.delta), c.type, c.use_ability), c.clamp) << c.name;
        EXPECT_EQ(std::memcmp(&before, &d, sizeof(d)), 0) << c.name << ": the clamp writes nothing";
        // AddStatStage returns the change it actually applied. For "+5 with +3" that is 6 - 5 = 1.
        EXPECT_EQ(AddStatStage(&d, static_cast<std::int8_t>(c.delta), c.type), c.stage_after_add - c.stage) << c.name;
        EXPECT_EQ(GetStatStage(c.type, d), c.stage_after_add) << c.name;
        if (c.type == 0 || c.type == 6) {
            EXPECT_EQ(std::memcmp(&before, &d, sizeof(d)), 0) << c.name << ": nothing written";
        }
    }
    // The bytes of types 9, 8 and 7 follow the five stats in that order.
    Given(Player(Doll()), Opponent(Doll()));
    AddStatStage(&DollOf(kPlayer), 1, 9);
    AddStatStage(&DollOf(kPlayer), 2, 8);
    AddStatStage(&DollOf(kPlayer), 3, 7);
    AddStatStage(&DollOf(kPlayer), 4, 5);
    const auto* bytes = reinterpret_cast<const std::int8_t*>(&DollOf(kPlayer));
    EXPECT_EQ(bytes[5], 4);
    EXPECT_EQ(bytes[6], 1);
    EXPECT_EQ(bytes[7], 2);
    EXPECT_EQ(bytes[8], 3);
}

// HP goes 50 to 49 (damage 0 still takes 1), 49 to 48 (damage -30 takes 1), then 48 to 49 (heal 0
// gives 1). Big amounts clamp: each call returns what it actually moved, max - 49 for the heal and
// max for the damage.
TEST_F(BattleRecords, DamageAndHealMoveAtLeastOneWithinTheLimits) {
    Given(Player(Doll().Hp(50)), Opponent(Doll()));
    const int max_hp = MaxHp(kPlayer);
    // This leaves room between HP 50 and the maximum, so the heal clamp is exercised.
    ASSERT_GT(max_hp, 60);
    EXPECT_EQ(DamageDoll(&DollOf(kPlayer), 0), 1);
    EXPECT_EQ(Hp(kPlayer), 49);
    EXPECT_EQ(DamageDoll(&DollOf(kPlayer), -30), 1);
    EXPECT_EQ(HealDoll(&DollOf(kPlayer), 0), 1);
    EXPECT_EQ(Hp(kPlayer), 49);
    EXPECT_EQ(HealDoll(&DollOf(kPlayer), 10000), max_hp - 49);
    EXPECT_EQ(Hp(kPlayer), max_hp);
    EXPECT_EQ(DamageDoll(&DollOf(kPlayer), 30000), max_hp);
    EXPECT_EQ(Hp(kPlayer), 0);
}

// The builder's Ailments(0, 5) is compacted on setup into status1. At HP 10 the heal state is 2
// with ailment 5 and 0 with ailment 1; at full HP with ailment 1 it is 1.
TEST_F(BattleRecords, InPlayAndHealState) {
    Given(Player(Doll().Hp(10).Ailments(0, 5)), Opponent(Doll()));
    BattleDoll& d = DollOf(kPlayer);
    EXPECT_EQ(IsDollInPlay(d), 1);
    EXPECT_EQ(GetHealState(d), 2);
    EXPECT_EQ(PartyOf(kPlayer).status1, 5) << "slot 2 moved into the empty slot 1";
    EXPECT_EQ(PartyOf(kPlayer).status2, 0);
    PartyOf(kPlayer).status1 = 1;
    EXPECT_EQ(GetHealState(d), 0);
    PartyOf(kPlayer).hp = static_cast<std::int16_t>(MaxHp(kPlayer));
    EXPECT_EQ(GetHealState(d), 1);
    // Each case spoils one field on a fresh setup. Any one of them makes the doll not in play,
    // with heal state -1.
    struct Case {
        const char* name;
        void (*spoil)(BattleDoll&, PartyDoll&);
    };
    const Case cases[] = {
        {"out", [](BattleDoll& b, PartyDoll&) { b.out = 1; }},
        {"not sent in", [](BattleDoll& b, PartyDoll&) { b.in_play = 0; }},
        {"HP 0", [](BattleDoll&, PartyDoll& p) { p.hp = 0; }},
        {"self faint", [](BattleDoll& b, PartyDoll&) { b.self_faint = 1; }},
        {"doomed", [](BattleDoll& b, PartyDoll&) { b.doomed = 1; }},
    };
    for (const Case& c : cases) {
        Given(Player(Doll()), Opponent(Doll()));
        c.spoil(DollOf(kPlayer), PartyOf(kPlayer));
        EXPECT_EQ(IsDollInPlay(DollOf(kPlayer)), 0) << c.name;
        EXPECT_EQ(GetHealState(DollOf(kPlayer)), -1) << c.name;
    }
}

// The fields fall into three groups. The first is kept only when keep_on_load is 1 and zeroed
// otherwise. The second is reset by every load. The third is never touched by a load.
TEST_F(BattleRecords, ALoadWithTheHandOverFlagKeepsExactlyTheMarkedFields) {
    for (std::uint8_t keep : {0, 1}) {
        Given(Player(Doll()), Opponent(Doll()));
        BattleDoll& d = DollOf(kPlayer);
        // Kept on hand-over.
        for (int k = 0; k < 5; ++k) d.stat_stages[k] = static_cast<std::int8_t>(k + 1);
        d.critical_stage = 2; d.evasion_stage = -3; d.accuracy_stage = 4;
        for (int k = 0; k < 4; ++k) d.charge[k] = k + 1;
        d.ring_size = 0.5f; d.ring_opacity = 100; d.seal_counter = 3; d.confusion_turns = 2; d.flinch = 1;
        d.recharge_turns = 1; d.barrier_option_hp = 40; d.barrier_option = 1; d.always_hit_mark = 1;
        d.off_balance_turns = 2; d.bind_skill = 9; d.bind_turns = 4; d.drain_seed = 1; d.drowsy_turns = 2;
        d.rooted = 1; d.doom_turns = 3; d.thunder_charge = 1; d.death_mark = 1; d.butterfly = 1;
        // Reset by every load.
        d.rampage_turns = 2; d.lock_turns = 3; d.locked_slot = 1; d.endure = 1; d.reflect = 1;
        d.curse_turns = 4; d.electrified = 1; d.choice_slot = 2; d.halving_turns = 5; d.destiny_bond = 1;
        d.disguised = 1; d.drunk = 0; d.selected_slot = 2; d.current_skill = 5; d.turns_on_field = 7;
        // Never touched by a load: the side's own bytes, the sprite place, `converted`.
        d.tailwind_turns = 3; d.mine_trap_layers = 2; d.faint_order = 1; d.slide_x = 12; d.converted = 1;
        d.keep_on_load = keep;
        LoadActiveDoll(&Side(kPlayer));

        SCOPED_TRACE(keep ? "kept" : "not kept");
        const int k1 = keep;
        // Multiplying by k1 turns each expected value into 0 when not kept, or the value set above
        // when kept; evasion, for example, expects 0 or -3. The unary plus promotes small ints so
        // gtest prints numbers.
        for (int k = 0; k < 5; ++k) EXPECT_EQ(+d.stat_stages[k], k1 * (k + 1));
        EXPECT_EQ(+d.critical_stage, k1 * 2);
        EXPECT_EQ(+d.evasion_stage, k1 * -3);
        EXPECT_EQ(+d.accuracy_stage, k1 * 4);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(+d.charge[k], k1 * (k + 1));
        EXPECT_EQ(+d.ring_size, k1 * 0.5f);
        EXPECT_EQ(+d.ring_opacity, k1 * 100.0f);
        EXPECT_EQ(+d.seal_counter, k1 * 3);
        EXPECT_EQ(+d.confusion_turns, k1 * 2);
        EXPECT_EQ(+d.flinch, k1);
        EXPECT_EQ(+d.recharge_turns, k1);
        EXPECT_EQ(+d.barrier_option_hp, k1 * 40);
        EXPECT_EQ(+d.barrier_option, k1);
        EXPECT_EQ(+d.always_hit_mark, k1);
        EXPECT_EQ(+d.off_balance_turns, k1 * 2);
        EXPECT_EQ(+d.bind_skill, k1 * 9);
        EXPECT_EQ(+d.bind_turns, k1 * 4);
        EXPECT_EQ(+d.drain_seed, k1);
        EXPECT_EQ(+d.drowsy_turns, k1 * 2);
        EXPECT_EQ(+d.rooted, k1);
        EXPECT_EQ(+d.doom_turns, k1 * 3);
        EXPECT_EQ(+d.thunder_charge, k1);
        EXPECT_EQ(+d.death_mark, k1);
        EXPECT_EQ(+d.butterfly, k1);

        // Whatever its value before, keep_on_load is 0 after a load, so a hand-over applies only
        // to the next load.
        EXPECT_EQ(+d.keep_on_load, 0) << "every load clears the flag";
        EXPECT_EQ(+d.rampage_turns, 0);
        EXPECT_EQ(+d.lock_turns, 0);
        // Slot fields reset to -1, not 0, because 0 is a real slot. drunk is set to 0 above and
        // comes back as 1. flash2_colour is reset to black.
        EXPECT_EQ(+d.locked_slot, -1);
        EXPECT_EQ(+d.endure, 0);
        EXPECT_EQ(+d.reflect, 0);
        EXPECT_EQ(+d.curse_turns, 0);
        EXPECT_EQ(+d.cursed_slots[0], -1);
        EXPECT_EQ(+d.electrified, 0);
        EXPECT_EQ(+d.choice_slot, -1);
        EXPECT_EQ(+d.halving_turns, 0);
        EXPECT_EQ(+d.destiny_bond, 0);
        EXPECT_EQ(+d.disguised, 0);
        EXPECT_EQ(+d.drunk, 1);
        EXPECT_EQ(+d.selected_slot, -1);
        EXPECT_EQ(+d.current_skill, 0);
        EXPECT_EQ(+d.turns_on_field, 0);
        EXPECT_EQ(+d.in_play, 0);
        EXPECT_EQ(+d.flash2_colour, static_cast<std::int32_t>(KitPackColor(0, 0, 0)));

        // These values survive the load unchanged, whichever keep flag was set.
        EXPECT_EQ(+d.tailwind_turns, 3);
        EXPECT_EQ(+d.mine_trap_layers, 2);
        EXPECT_EQ(+d.faint_order, 1);
        EXPECT_EQ(+d.slide_x, 12.0f);
        EXPECT_EQ(+d.converted, 1);
    }
}

// The skills {90, 0, 91} keep their slots: the zero id stays in slot 1, skill 91's SP lands at
// index 2, and skill_count counts the two non-zero ids.
TEST_F(BattleRecords, ALoadReadsTheSlotsDoll) {
    Skill(90);
    Skill(91).Sp(7);
    GivenParties(Player(Doll().Elements(3, 8).Ability(150).Holding(44).Skills({90, 0, 91}).Level(40).Name("ミナモ")),
                 Opponent(Doll()));
    PartyOf(kPlayer).hp = 30;
    LoadActiveDoll(&Side(kPlayer));
    const BattleDoll& d = DollOf(kPlayer);
    EXPECT_EQ(+d.element1, 3);
    EXPECT_EQ(+d.element2, 8);
    EXPECT_EQ(+d.ability, 150);
    EXPECT_EQ(+d.load_accessory, 44);
    EXPECT_EQ(+d.skill_count, 2);
    EXPECT_EQ(+d.sp[2], 7);
    EXPECT_EQ(+d.display_level, 40);
    EXPECT_STREQ(d.name, "ミナモ");
    EXPECT_EQ(+d.side_index, 0);
    EXPECT_EQ(+d.out, 0);
    EXPECT_EQ(Side(kPlayer).slots[0].participation, 0);
    // All three bars start at trunc(30 x 190 / max) as a float. A max of 120, for example, gives
    // 47.
    const int max_hp = d.stats[0];
    EXPECT_EQ(max_hp, MaxHp(kPlayer));
    const float bar = static_cast<float>(30 * 190 / max_hp);
    EXPECT_EQ(+d.hp_bar_now, bar);
    EXPECT_EQ(+d.hp_bar_drop, bar);
    EXPECT_EQ(+d.hp_bar_rise, bar);

    // A load from a slot with HP 0 marks the doll out.
    PartyOf(kPlayer).hp = 0;
    LoadActiveDoll(&Side(kPlayer));
    EXPECT_EQ(+DollOf(kPlayer).out, 1);

    // No active doll: the blank doll, not in play.
    Side(kPlayer).active_slot = 255;
    LoadActiveDoll(&Side(kPlayer));
    EXPECT_EQ(GetBattleDollParty(DollOf(kPlayer)), GetBlankPartyDoll());
    EXPECT_EQ(+DollOf(kPlayer).species, 0);
    EXPECT_EQ(IsDollInPlay(DollOf(kPlayer)), 0);
}

// HP at max / 2 takes the alternate form, and one HP more does not: a max of 101 gives 50
// (alternate) and 51 (own form). The form changes only display_species.
TEST_F(BattleRecords, Ability311TakesTheAlternateFormAtHalfHp) {
    for (int below : {0, 1}) {
        GivenParties(Player(Doll().Ability(311)), Opponent(Doll()));
        const int max_hp = GetPartyDollStat(&PartyOf(kPlayer), kStatHp, 0);
        PartyOf(kPlayer).hp = static_cast<std::int16_t>(max_hp / 2 + (below ? 0 : 1));
        LoadActiveDoll(&Side(kPlayer));
        EXPECT_EQ(+DollOf(kPlayer).alt_form, below) << "HP " << PartyOf(kPlayer).hp << " of " << max_hp;
        EXPECT_EQ(+DollOf(kPlayer).display_species, below ? +kAltFormSpecies : +DollOf(kPlayer).species);
    }
}

// Slot 3 also has ability 284 and slot 4 has fainted, so the last able doll without the ability is
// slot 2. When slot 2 has fainted too, slot 1 is taken. In the last party no other doll qualifies,
// so there is no disguise and the own name stays.
TEST_F(BattleRecords, TheDisguiseTakesTheLastAbleDollWithoutTheAbility) {
    // Slots: 0 the disguiser, 1 able, 2 able, 3 also a disguiser, 4 fainted, 5 empty.
    auto party = [](int able_slot2) {
        return Player({Doll().Ability(284).Name("本物"), Doll().Name("一番").Level(11), Doll().Name("二番").Level(22).Hp(able_slot2 ? -1 : 0),
                       Doll().Ability(284).Name("三番"), Doll().Name("四番").Hp(0)});
    };
    GivenParties(party(1), Opponent(Doll()));
    LoadActiveDoll(&Side(kPlayer));
    EXPECT_EQ(+DollOf(kPlayer).disguised, 1);
    EXPECT_STREQ(DollOf(kPlayer).name, "二番");
    EXPECT_EQ(+DollOf(kPlayer).display_level, 22);
    EXPECT_EQ(+DollOf(kPlayer).display_species, +StoredDollSpecies(PartyOf(kPlayer, 2).stored));
    // The disguise changes only the shown name, level and species. The doll's own species is
    // unchanged.
    EXPECT_EQ(+DollOf(kPlayer).species, +StoredDollSpecies(PartyOf(kPlayer, 0).stored)) << "its own species stays";

    GivenParties(party(0), Opponent(Doll()));
    LoadActiveDoll(&Side(kPlayer));
    EXPECT_STREQ(DollOf(kPlayer).name, "一番");

    GivenParties(Player({Doll().Ability(284).Name("本物"), Doll().Hp(0), Doll().Ability(284)}), Opponent(Doll()));
    LoadActiveDoll(&Side(kPlayer));
    EXPECT_EQ(+DollOf(kPlayer).disguised, 0);
    EXPECT_STREQ(DollOf(kPlayer).name, "本物");
}

// The current skill as it acts now: (skill, doll, field) -> element, power, priority, chance, converted.
struct EffectiveSkillCase {
    const char* name;
    std::uint8_t element, power, category;
    std::uint16_t effect, ability;
    int weather, terrain;
    bool suppressed, electrified;
    std::uint8_t out_element, out_power;
    std::int8_t out_priority;
    std::uint8_t out_chance, converted;
};
// Effect 160 maps weather 1 to 4 onto elements 7, 9, 10 and 5 and doubles the power, 200 becoming
// 400 mod 256 = 144. Weather 1 also zeroes the chance unless suppressed. Effect 161 maps terrain
// 1, 3 and 4 onto 4, 6 and 3, ignoring suppression. Abilities 170, 165 and 178 convert only
// element-1 skills of category 0.
constexpr EffectiveSkillCase kEffectiveCases[] = {
    {"plain", 3, 60, 0, 0, 0, 0, 0, false, false, 3, 60, 0, 30, 0},
    {"effect 160 in weather 1", 1, 50, 1, 160, 0, 1, 0, false, false, 7, 100, 0, 0, 0},
    {"effect 160 in weather 2", 1, 50, 1, 160, 0, 2, 0, false, false, 9, 100, 0, 30, 0},
    {"effect 160 in weather 3", 1, 50, 1, 160, 0, 3, 0, false, false, 10, 100, 0, 30, 0},
    {"effect 160 in weather 4", 1, 50, 1, 160, 0, 4, 0, false, false, 5, 100, 0, 30, 0},
    {"effect 160, power doubled in a byte", 1, 200, 1, 160, 0, 4, 0, false, false, 5, 144, 0, 30, 0},
    {"effect 160, weather suppressed", 1, 50, 1, 160, 0, 2, 0, true, false, 1, 50, 0, 30, 0},
    {"effect 160 without weather", 1, 50, 1, 160, 0, 0, 0, false, false, 1, 50, 0, 30, 0},
    {"effect 161 on terrain 1", 1, 50, 1, 161, 0, 0, 1, false, false, 4, 100, 0, 30, 0},
    {"effect 161 on terrain 3", 1, 50, 1, 161, 0, 0, 3, false, false, 6, 100, 0, 30, 0},
    {"effect 161 on terrain 4, suppression ignored", 1, 50, 1, 161, 0, 0, 4, true, false, 3, 100, 0, 30, 0},
    {"ability 170 converts a basic skill", 1, 50, 0, 0, 170, 0, 0, false, false, 7, 50, 0, 30, 1},
    {"ability 165 to element 2", 1, 50, 0, 0, 165, 0, 0, false, false, 2, 50, 0, 30, 1},
    {"ability 178 to element 15", 1, 50, 0, 0, 178, 0, 0, false, false, 15, 50, 0, 30, 1},
    {"ability 179 converts nothing", 1, 50, 0, 0, 179, 0, 0, false, false, 1, 50, 0, 30, 0},
    {"ability 170 leaves other elements", 4, 50, 0, 0, 170, 0, 0, false, false, 4, 50, 0, 30, 0},
    {"ability 272 raises a status skill's priority", 1, 0, 2, 0, 272, 0, 0, false, false, 1, 0, 1, 30, 0},
    {"ability 272 and a damaging skill", 1, 50, 0, 0, 272, 0, 0, false, false, 1, 50, 0, 30, 0},
    {"ability 258 drops the added effect", 3, 60, 0, 0, 258, 0, 0, false, false, 3, 60, 0, 0, 0},
    {"weather 1 drops the added effect", 3, 60, 0, 0, 0, 1, 0, false, false, 3, 60, 0, 0, 0},
    {"weather 1 suppressed keeps it", 3, 60, 0, 0, 0, 1, 0, true, false, 3, 60, 0, 30, 0},
    {"electrified", 3, 60, 1, 0, 0, 0, 0, false, true, 8, 60, 0, 30, 0},
    {"electrified leaves element 16", 16, 60, 1, 0, 0, 0, 0, false, true, 16, 60, 0, 30, 0},
    {"electrified leaves status skills", 3, 0, 2, 0, 0, 0, 0, false, true, 3, 0, 0, 30, 0},
    {"converted, then electrified", 1, 50, 0, 0, 170, 0, 0, false, true, 8, 50, 0, 30, 1},
};

TEST_F(BattleRecords, EffectiveSkill) {
    for (const EffectiveSkillCase& c : kEffectiveCases) {
        Skill(95).Element(c.element).Power(c.power).Category(c.category).Effect(c.effect, 30);
        Given(Player(Doll().Ability(c.ability).Skills({95})), Opponent(Doll()));
        SetWeather(c.weather, c.suppressed);
        SetTerrain(c.terrain);
        DollOf(kPlayer).electrified = c.electrified ? 1 : 0;
        // converted is preset to 1, so rows that expect 0 prove the call clears it. In the last
        // row, conversion to element 7 is followed by electrification to 8.
        DollOf(kPlayer).converted = 1;
        Use(kPlayer, 95);
        const SkillRecord& s = GetEffectiveSkill(&DollOf(kPlayer));
        EXPECT_EQ(+s.element, c.out_element) << c.name;
        EXPECT_EQ(+s.power, c.out_power) << c.name;
        EXPECT_EQ(+s.priority, c.out_priority) << c.name;
        EXPECT_EQ(+s.effect_chance, c.out_chance) << c.name;
        EXPECT_EQ(+DollOf(kPlayer).converted, c.converted) << c.name;
        // The effective skill is a separate record. The table's power stays as written.
        EXPECT_EQ(GetSkillRecord(95).power, c.power) << c.name << ": the table's record is untouched";
    }
}

// The total adds the party HPs. The ratio is total x 255 / the summed maxima, as a double. A
// switch is allowed only to a filled, non-fainted, non-active slot within range.
TEST_F(BattleRecords, SideHpSumsAndShare) {
    Given(Player({Doll(), Doll()}), Opponent(Doll()));
    PartyDoll& a = PartyOf(kPlayer, 0);
    PartyDoll& b = PartyOf(kPlayer, 1);
    const int max_a = GetPartyDollStat(&a, kStatHp, 0), max_b = GetPartyDollStat(&b, kStatHp, 0);
    a.hp = static_cast<std::int16_t>(max_a / 2);
    b.hp = static_cast<std::int16_t>(max_b);
    EXPECT_EQ(SideHpTotal(Side(kPlayer)), a.hp + b.hp);
    EXPECT_DOUBLE_EQ(SideHpRatio(Side(kPlayer)), (a.hp + b.hp) * 255.0 / (max_a + max_b));
    EXPECT_EQ(CanSwitchToSlot(1, Side(kPlayer)), 1);
    EXPECT_EQ(CanSwitchToSlot(0, Side(kPlayer)), 0) << "the active slot";
    EXPECT_EQ(CanSwitchToSlot(2, Side(kPlayer)), 0) << "an empty slot";
    EXPECT_EQ(CanSwitchToSlot(200, Side(kPlayer)), 0);
    b.hp = 0;
    EXPECT_EQ(CanSwitchToSlot(1, Side(kPlayer)), 0) << "a fainted doll";
    EXPECT_EQ(GetActivePartyDoll(&Side(kPlayer)), &a);
    Side(kPlayer).active_slot = 255;
    EXPECT_EQ(GetActivePartyDoll(&Side(kPlayer)), nullptr);
}

TEST_F(BattleRecords, SideHpShareOfTheWrittenExample) {
    // HP 100 of 200 and 50 of 50: 150 x 255 / 250 = 153.0. With base HP 0 and no points the maximum is
    // level + 10.
    GivenParties(Player({Doll().Base({0, 1, 1, 1, 1, 1}).Level(190), Doll().Base({0, 1, 1, 1, 1, 1}).Level(40)}),
                 Opponent(Doll()));
    ASSERT_EQ(GetPartyDollStat(&PartyOf(kPlayer, 0), kStatHp, 0), 200);
    ASSERT_EQ(GetPartyDollStat(&PartyOf(kPlayer, 1), kStatHp, 0), 50);
    PartyOf(kPlayer, 0).hp = 100;
    PartyOf(kPlayer, 1).hp = 50;
    // 150 x 255 / 250 is exactly 153, so an exact double compare holds.
    EXPECT_EQ(SideHpRatio(Side(kPlayer)), 153.0);
    EXPECT_EQ(SideHpTotal(Side(kPlayer)), 150);
}

// One turn step moves the current damage, HP lost, skill and selected slot into their prev fields
// and clears them. It also adds 1 to turns_on_field and clears acted. drunk goes 1, 0, 1 over
// these two calls.
TEST_F(BattleRecords, TurnRollOverAndSpriteReset) {
    Given(Player(Doll()), Opponent(Doll()));
    BattleDoll& d = DollOf(kPlayer);
    d.damage_dealt = 30; d.hp_lost = 12; d.current_skill = 7; d.last_skill_received = 9; d.selected_slot = 2;
    d.turns_on_field = 3; d.acted = 1; d.drunk = 1;
    AdvanceDollTurn(&d);
    EXPECT_EQ(+d.prev_damage_dealt, 30);
    EXPECT_EQ(+d.prev_hp_lost, 12);
    EXPECT_EQ(+d.damage_dealt, 0);
    EXPECT_EQ(+d.hp_lost, 0);
    EXPECT_EQ(+d.prev_skill, 7);
    EXPECT_EQ(+d.current_skill, 0);
    EXPECT_EQ(+d.last_skill_received, 0);
    EXPECT_EQ(+d.prev_selected_slot, 2);
    EXPECT_EQ(+d.turns_on_field, 4);
    EXPECT_EQ(+d.acted, 0);
    EXPECT_EQ(+d.drunk, 0);
    AdvanceDollTurn(&d);
    EXPECT_EQ(+d.drunk, 1);

    // The sprite reset puts each draw field back to its default: no slide, opacity 255, scales 1,
    // white flash at opacity 0, no mosaic or stripes, and the sprite shown.
    d.slide_x = 5; d.opacity = 3; d.scale_y = 0; d.mosaic = 9; d.flash1_opacity = 4; d.stripe_mode = 2; d.hide_sprite = 1;
    ResetSpriteDrawRecord(&d);
    EXPECT_EQ(+d.slide_x, 0.0f);
    EXPECT_EQ(+d.opacity, 255.0f);
    EXPECT_EQ(+d.scale_x, 1.0f);
    EXPECT_EQ(+d.scale_y, 1.0f);
    EXPECT_EQ(+d.mosaic, 0);
    EXPECT_EQ(+d.flash1_colour, static_cast<std::int32_t>(KitPackColor(255, 255, 255)));
    EXPECT_EQ(+d.flash1_opacity, 0.0f);
    EXPECT_EQ(+d.stripe_mode, 0);
    EXPECT_EQ(+d.hide_sprite, 0);
}

}  // namespace

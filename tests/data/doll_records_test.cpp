// Owned-doll records: the encoding and its check value, damaged records that decode to their bytes, the stat formula, levels and
// experience, experience yield, drops, the level-up skill test and party-doll HP and ailments.
#include "data/doll_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "battle/battle_records.h"
#include "data/doll_encoding.h"
#include "data_fixture.h"

namespace {

// Fixture over the data folder that gives species 10 growth curve 2 and two forms with fixed base
// stats, so the stat, level and yield rows below can be traced by hand. On curve 2 the rows reach
// level n at n cubed experience: 8 for level 2, 1000 for 10, 9261 for 21.
class DollRecords : public DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // Species 10: growth curve 2, style 0 and 1 with known base stats.
        DollSpecies& sp = *GetSpeciesRecord(10);
        sp.growth_curve = 2;
        const std::uint8_t base0[6] = {5, 100, 60, 1, 80, 100};
        const std::uint8_t base1[6] = {90, 120, 70, 70, 70, 250};
        std::memcpy(sp.forms[0].base_stats, base0, 6);
        std::memcpy(sp.forms[1].base_stats, base1, 6);
        // The alternate form's base stats feed the rows with alt set: attack base 30 gives (30 x
        // 2) x 100 / 100 + 5 = 65 at level 100.
        DollForm& alt = GetSpeciesRecord(kAltFormSpecies)->forms[kAltFormStyle];
        const std::uint8_t alt_base[6] = {200, 30, 40, 50, 60, 70};
        std::memcpy(alt.base_stats, alt_base, 6);
    }
    // Zeroes every byte before ClearDollCore because Clear leaves byte 87 as it was; without the
    // memset that byte and any padding would hold stack leftovers and break the memcmp
    // comparisons.
    static DollCore Core(std::uint16_t species, std::uint32_t exp = 0) {
        DollCore c;
        std::memset(&c, 0, sizeof(c));
        ClearDollCore(&c);
        c.species = species;
        c.exp = exp;
        return c;
    }
};

// Lists the encoded byte offsets 0, stride, 2 x stride and so on, stopping below the limit; the
// index n of each offset is also the index into EFileKeyTable used for that offset.
std::vector<int> EncodedPositions() {
    std::vector<int> p;
    for (int n = 0; n * kDollEncodeStride < kDollEncodeLimit; ++n) p.push_back(n * kDollEncodeStride);
    return p;
}

TEST_F(DollRecords, EncodingRoundTripsRandomCoresAndLeavesSpeciesAndByte144Plain) {
    // Fixed seed, so any failing round can be replayed.
    KitRng rng(20240601);
    for (int round = 0; round < 3000; ++round) {
        DollCore core;
        auto* bytes = reinterpret_cast<std::uint8_t*>(&core);
        // Fills every byte, padding included, so the memcmp round trip covers the whole struct.
        for (std::size_t i = 0; i < sizeof(core); ++i) bytes[i] = static_cast<std::uint8_t>(rng.Next());
        // Keep the fields that index tables in range, so the record is a valid one.
        core.species %= 512;
        core.style &= 3;
        core.ability_slot &= 3;
        core.bonus_stat %= 6;
        core.costume &= 3;
        for (int k = 0; k < 4; ++k) core.skills[k] %= 1024;
        StoredDoll stored;
        // Returns 0 on success. The species bytes 79 and 80 and byte 144 are not stride positions,
        // so they must come out unchanged.
        ASSERT_EQ(ScrambleDollCore(&stored, &core), 0);
        EXPECT_EQ(stored.encoded[79], bytes[79]);
        EXPECT_EQ(stored.encoded[80], bytes[80]);
        EXPECT_EQ(stored.encoded[144], bytes[144]);
        // The check value is the sum of the plain bytes at the stride positions, modulo
        // kDollCheckModulus, taken before encoding.
        std::uint32_t check = 0;
        for (int p : EncodedPositions()) check = (check + bytes[p]) % kDollCheckModulus;
        EXPECT_EQ(+stored.check, check);
        DollCore back;
        // Decoding reports success only because the table fields were brought into range above;
        // the out-of-range cases in the damaged-records test return false.
        ASSERT_TRUE(DecodeStoredDoll(stored, &back)) << "round " << round;
        ASSERT_EQ(std::memcmp(&back, &core, sizeof(core)), 0) << "round " << round;
    }
}

TEST_F(DollRecords, EncodingTransformsOnlyTheStridePositions) {
    DollCore core = Core(33, 1234);
    StoredDoll stored;
    ScrambleDollCore(&stored, &core);
    const auto* plain = reinterpret_cast<const std::uint8_t*>(&core);
    std::vector<int> positions = EncodedPositions();
    int changed = 0;
    for (int i = 0; i < 145; ++i) {
        bool encoded = std::find(positions.begin(), positions.end(), i) != positions.end();
        // Off-stride bytes are copied as they are. A stride byte can still equal its plain byte
        // when its key changes nothing, so only the off-stride bytes are checked exactly.
        if (!encoded) {
            EXPECT_EQ(stored.encoded[i], plain[i]) << "byte " << i;
        }
        changed += stored.encoded[i] != plain[i] ? 1 : 0;
    }
    // Only a loose floor, since how many stride bytes change depends on the fixture key table.
    EXPECT_GT(changed, 10) << "the fixture key table transforms most positions";
    // A null core is rejected with -1 instead of being encoded.
    EXPECT_EQ(ScrambleDollCore(&stored, nullptr), -1);
}

TEST_F(DollRecords, AllZeroRecordIsAnEmptySlotEvenWithAZeroKeyTable) {
    StoredDoll zero;
    std::memset(&zero, 0, sizeof(zero));
    DollCore core;
    // An all-zero stored record decodes as success with species 0, the empty-slot case. This holds
    // under the fixture keys and again after the key table is cleared below.
    EXPECT_TRUE(DecodeStoredDoll(zero, &core));
    EXPECT_EQ(+core.species, 0);
    std::memset(EFileKeyTable, 0, sizeof(EFileKeyTable));
    EXPECT_TRUE(DecodeStoredDoll(zero, &core));
    EXPECT_EQ(+core.species, 0);
    // With a zero key every position is complemented, and records still round-trip.
    DollCore c = Core(7, 99);
    StoredDoll s;
    ScrambleDollCore(&s, &c);
    EXPECT_EQ(s.encoded[0], 0xFF);
    ASSERT_TRUE(DecodeStoredDoll(s, &core));
    EXPECT_EQ(std::memcmp(&core, &c, sizeof(c)), 0);
}

TEST_F(DollRecords, DamagedOrOutOfRangeRecordsAreReportedButDecodeToTheirBytes) {
    DollCore good = Core(10, 500);
    good.skills[0] = 12;
    StoredDoll stored;
    ScrambleDollCore(&stored, &good);
    DollCore out;
    // The unspoiled record must decode cleanly, so each case below fails only through its own
    // change.
    ASSERT_TRUE(DecodeStoredDoll(stored, &out));

    // Each case spoils either the stored bytes directly or the core before re-encoding. The
    // re-encoded cases carry a correct check value and fail only on a field out of range.
    struct Case {
        const char* what;
        void (*spoil)(DollCore&, StoredDoll&);
    } cases[] = {
        {"flipped encoded byte", [](DollCore&, StoredDoll& s) { s.encoded[14] ^= 0x20; }},
        {"flipped check value", [](DollCore&, StoredDoll& s) { s.check ^= 1; }},
        {"species 512",
         [](DollCore& c, StoredDoll& s) {
             c.species = 512;
             ScrambleDollCore(&s, &c);
         }},
        {"style 4",
         [](DollCore& c, StoredDoll& s) {
             c.style = 4;
             ScrambleDollCore(&s, &c);
         }},
        {"ability slot 4",
         [](DollCore& c, StoredDoll& s) {
             c.ability_slot = 4;
             ScrambleDollCore(&s, &c);
         }},
        {"bonus stat 6",
         [](DollCore& c, StoredDoll& s) {
             c.bonus_stat = 6;
             ScrambleDollCore(&s, &c);
         }},
        {"costume 4",
         [](DollCore& c, StoredDoll& s) {
             c.costume = 4;
             ScrambleDollCore(&s, &c);
         }},
        {"skill 1024",
         [](DollCore& c, StoredDoll& s) {
             c.skills[3] = 1024;
             ScrambleDollCore(&s, &c);
         }},
    };
    // Each case starts from fresh copies of the good core and record, so the spoils never stack.
    for (const Case& k : cases) {
        DollCore c = good;
        StoredDoll s = stored;
        k.spoil(c, s);
        // What the bytes give, computed by walking the positions backwards as the encoding defines.
        DollCore expected;
        auto* e = reinterpret_cast<std::uint8_t*>(&expected);
        std::memcpy(e, s.encoded, sizeof(expected));
        std::vector<int> positions = EncodedPositions();
        // Undoes the encoding from the last position to the first: complement when the key is a
        // multiple of kDollEncodeDivisor, then subtract the key's low byte.
        for (int n = static_cast<int>(positions.size()) - 1; n >= 0; --n) {
            std::uint8_t b = e[positions[n]];
            if (EFileKeyTable[n] % kDollEncodeDivisor == 0) b = static_cast<std::uint8_t>(~b);
            e[positions[n]] = static_cast<std::uint8_t>(b - (EFileKeyTable[n] & 0xFF));
        }
        DollCore decoded;
        // Filled with 0xAB so that any byte the decoder left unwritten would show in the memcmp.
        std::memset(&decoded, 0xAB, sizeof(decoded));
        // A failed check or range test is reported as false, yet the output holds exactly the
        // decoded bytes, not a cleared or repaired record.
        EXPECT_FALSE(DecodeStoredDoll(s, &decoded)) << k.what;
        EXPECT_EQ(std::memcmp(&decoded, &expected, sizeof(expected)), 0) << k.what << ": nothing is replaced";
        std::memset(&decoded, 0xAB, sizeof(decoded));
        // UnscrambleDollCore returns its output pointer and does no checking, giving the same
        // bytes.
        EXPECT_EQ(std::memcmp(UnscrambleDollCore(&s, &decoded), &expected, sizeof(expected)), 0) << k.what;
        EXPECT_EQ(StoredDollSpecies(s), +expected.species) << k.what;
        // StoredDollSpecies reads the species from the stored bytes, so a damaged record still
        // counts as an occupied slot.
        EXPECT_NE(StoredDollSpecies(s), 0) << k.what << ": the slot is still taken";
    }
    // StoredDollCheckHolds tests only the check value, without checking field ranges.
    EXPECT_FALSE(StoredDollCheckHolds([&] {
        StoredDoll s = stored;
        s.check ^= 1;
        return s;
    }()));
    EXPECT_TRUE(StoredDollCheckHolds(stored));
}

// ClearDollCore zeroes all 145 bytes except two: byte 87 keeps the 0x5A fill and byte 92 becomes
// 1.
TEST_F(DollRecords, ClearKeepsByte87AndSetsField92) {
    DollCore c;
    std::memset(&c, 0x5A, sizeof(c));
    ClearDollCore(&c);
    const auto* b = reinterpret_cast<const std::uint8_t*>(&c);
    for (int i = 0; i < 145; ++i) {
        int expected = i == 87 ? 0x5A : i == 92 ? 1 : 0;
        EXPECT_EQ(b[i], expected) << "byte " << i;
    }
}

// The rows trace the stat formula. HP is (points + (base + iv) x 2) x level / 100 + level + 10.
// The other stats use the same product / 100 + 5, times 1.1 when bonus_stat names that stat.
// Points count at most 64, a base of 1 always gives 1, and the result stops at 999. For speed with
// base 100, iv 15, 64 points at level 100: (64 + 230) x 100 / 100 + 5 = 299, and 299 x 1.1 =
// 328.9, kept as 328.
TEST_F(DollRecords, StatFormula) {
    struct Row {
        const char* what;
        std::uint8_t style, level, stat, iv, points, bonus;
        // A nonzero alt takes the alternate form's base stats, except for HP, which keeps the
        // doll's own base.
        int alt;
        int expected;
    } rows[] = {
        {"HP base 5, level 5", 0, 5, 0, 0, 0, 0, 0, 15},
        {"speed base 100, iv 15, 64 points, level 100, bonus speed", 0, 100, 5, 15, 64, 5, 0, 328},
        {"speed without the bonus", 0, 100, 5, 15, 64, 0, 0, 299},
        {"bonus on another stat", 0, 100, 5, 15, 64, 1, 0, 299},
        {"base 1 at level 1", 0, 1, 3, 15, 64, 3, 0, 1},
        {"base 1 at level 100", 0, 100, 3, 15, 64, 3, 0, 1},
        {"200 points count as 64", 0, 100, 5, 15, 200, 5, 0, 328},
        {"HP at level 50", 0, 50, 0, 10, 20, 0, 0, (20 + 15 * 2) * 50 / 100 + 50 + 10},
        {"attack at level 50", 0, 50, 1, 4, 0, 0, 0, (104 * 2) * 50 / 100 + 5},
        {"style 1 attack at level 1", 1, 1, 1, 0, 0, 0, 0, (240 * 1 / 100) + 5},
        {"style 1 speed at level 100: (64 + 265 x 2 + 5) x 1.1", 1, 100, 5, 15, 64, 5, 0, 658},
        {"capped at 999 (a stale level 200)", 1, 200, 5, 15, 64, 5, 0, 999},
        {"alternate form uses species 300 style 1", 0, 100, 1, 0, 0, 0, 1, 65},
        {"alternate form keeps the own HP base", 0, 100, 0, 0, 0, 0, 1, 120},
    };
    for (const Row& r : rows) {
        // Each row starts from a fresh species-10 core, so one row's iv, points or bonus cannot
        // leak into the next.
        DollCore c = Core(10);
        c.style = r.style;
        SetDollIv(c, r.stat, r.iv);
        c.stat_points[r.stat] = r.points;
        c.bonus_stat = r.bonus;
        EXPECT_EQ(ComputeStat(c, r.level, r.stat, r.alt), r.expected) << r.what;
    }
}

TEST_F(DollRecords, LevelFromExperience) {
    const ExpTable& exp = GetExpTable();
    struct Row {
        std::uint32_t exp;
        std::uint16_t species;
        int level;
    } rows[] = {
        {0, 10, 1},
        {7, 10, 1},
        {8, 10, 2},  // curve 2: level 2 at 8
        {999, 10, 9},
        {1000, 10, 10},
        {static_cast<std::uint32_t>(exp[2][100] - 1), 10, 99},
        {static_cast<std::uint32_t>(exp[2][100]), 10, 100},
        {4000000000u, 10, 100},
        {1000, 600, 11},  // species 600 reads species 0 (curve 0): 931 <= 1000 < 1209
    };
    // Species 0's curve is set to 0 because out-of-range species such as 600 read species 0's
    // record. On curve 0 level 11 starts at 931 and level 12 at 1209, so 1000 exp gives 11.
    GetSpeciesRecord(0)->growth_curve = 0;
    // Exp at or above the level-100 total, even 4000000000, stays level 100.
    for (const Row& r : rows) EXPECT_EQ(LevelFromExp(r.exp, exp, r.species), r.level) << r.exp;
    // Curve 7 is outside the table, so 1000 exp is read on curve 0 and gives 11 rather than a
    // maximum level.
    GetSpeciesRecord(11)->growth_curve = 7;
    EXPECT_EQ(LevelFromExp(1000, exp, 11), 11) << "a curve above 4 counts as curve 0, not level 100";
}

TEST_F(DollRecords, AddExperienceCapsAtLevel100AndCarriesHp) {
    PartyDoll d;
    DollCore c = Core(10, 1000);  // level 10
    // Packed with 1, the doll gets level 10 from its 1000 exp and HP at its maximum, as the checks
    // below confirm.
    PackPartyDoll(&d, &c, 1);
    ASSERT_EQ(d.level, 10);
    int max10 = GetPartyDollStat(&d, 0, 0);
    EXPECT_EQ(+d.hp, max10);

    // HP follows the rise of the maximum.
    d.hp = 5;
    // 331 exp lifts 1000 to 1331, the start of level 11 on curve 2. HP grows by the rise in
    // maximum HP instead of being refilled.
    EXPECT_EQ(AddPartyDollExp(&d, 331), 11);
    int max11 = GetPartyDollStat(&d, 0, 0);
    EXPECT_EQ(+d.hp, 5 + max11 - max10);

    // Experience stops at the level-100 total.
    EXPECT_EQ(AddPartyDollExp(&d, 5000000), 100);
    DollCore after;
    UnscrambleDollCore(&d.stored, &after);
    EXPECT_EQ(+after.exp, static_cast<std::uint32_t>(GetExpTable()[2][100]));

    // A fainted doll stays at 0; a doll above 0 keeps at least 1 (a smaller maximum after a base change).
    PartyDoll f;
    DollCore fc = Core(10, 1000);
    PackPartyDoll(&f, &fc, 1);
    f.hp = 0;
    // Adding 0 exp still realigns level and HP, which is how these cases are driven.
    AddPartyDollExp(&f, 0);
    EXPECT_EQ(+f.hp, 0);
    f.hp = 2;
    f.level = 60;  // a stale level: realigning drops the maximum a lot
    // The stale level 60 is replaced by level 10 from the exp, so the maximum falls. HP is kept at
    // 1 instead of dropping to 0 or below.
    AddPartyDollExp(&f, 0);
    EXPECT_EQ(f.level, 10);
    EXPECT_EQ(+f.hp, 1);
}

TEST_F(DollRecords, ExperienceYieldAndDrops) {
    DollCore defeated = Core(10, 1000);  // level 10, curve 2
    // The yield is 146 for a level-10 doll with 5. Style 1 gives 219, one and a half times as
    // much, and species 0 yields nothing.
    EXPECT_EQ(ComputeExpYield(defeated, 5), 146);
    defeated.style = 1;
    EXPECT_EQ(ComputeExpYield(defeated, 5), 219);
    EXPECT_EQ(ComputeExpYield(Core(0, 1000), 5), 0);
    // With 20, the expected value is built from the level 10 plus 331, the curve-2 gap from 1000
    // to 1331, divided by 10 / 6 + 1: 10 + 124 = 134.
    EXPECT_EQ(ComputeExpYield(Core(10, 1000), 20), 10 + static_cast<int>(331 / (10 / 6.0 + 1)));

    DollSpecies& sp = *GetSpeciesRecord(10);
    const std::uint16_t drops[4] = {43, 45, 47, 49};
    std::memcpy(sp.drop_items, drops, sizeof(drops));
    // Level 20: one draw only. Level 21: a second draw picks the pair.
    for (int seed = 1; seed < 40; ++seed) {
        KitSeedRandom(seed);
        int first = KitRandom(99);
        int second = KitRandom(1);
        int after_one = KitRandom(2147483647);
        KitSeedRandom(seed);
        // 8000 exp is level 20 on curve 2; the 9261 below is level 21.
        std::uint16_t low = RollDropItem(Core(10, 8000));  // level 20
        EXPECT_EQ(low, first >= 80 ? 45 : 43) << seed;
        // Reading the next draw shows how many draws the roll consumed.
        EXPECT_EQ(KitRandom(1), second) << "level 20 draws once";
        KitSeedRandom(seed);
        std::uint16_t high = RollDropItem(Core(10, 9261));  // level 21
        EXPECT_EQ(high, (second ? 47 : 43) + (first >= 80 ? 2 : 0)) << seed;
        EXPECT_EQ(KitRandom(2147483647), after_one) << "level 21 draws twice";
    }
}

TEST_F(DollRecords, NewSkillAtLevelUp) {
    DollSpecies& sp = *GetSpeciesRecord(10);
    // species_skills[1] is learned at level 10 and the form's level_skills[0] at level 30, as the
    // row names show.
    sp.species_skills[1] = 30;         // level 10
    sp.forms[0].level_skills[0] = 31;  // level 30
    struct Row {
        const char* what;
        int old_level;
        std::uint32_t exp;
        std::uint16_t known;
        bool expected;
    } rows[] = {
        {"9 -> 10 reaches the level-10 skill", 9, 1000, 0, true},
        {"already known", 9, 1000, 30, false},
        {"10 -> 12 has no skill level", 10, 1728, 0, false},
        {"29 -> 30 reaches the style skill", 29, 27000, 0, true},
        {"the first skill level decides: 9 -> 30 with the level-10 skill known", 9, 27000, 30, false},
        {"old level not below the current", 10, 1000, 0, false},
        {"old level 100", 100, 1000000, 0, false},
    };
    // The current level comes from exp on curve 2: 1000 is 10, 1728 is 12, 27000 is 30. The first
    // skill level passed after old_level decides, so going from 9 to 30 with skill 30 known gives
    // false even though skill 31 is new.
    for (const Row& r : rows) {
        DollCore c = Core(10, r.exp);
        c.skills[0] = r.known;
        EXPECT_EQ(HasNewSkillAtLevelUp(r.old_level, c), r.expected) << r.what;
    }
}

TEST_F(DollRecords, PartyDollHpAndAilments) {
    PartyDoll d;
    DollCore c = Core(10, 1000);
    c.skills[0] = 3;
    GetSkillTable()[3].max_sp = 20;
    GetSkillTable()[4].max_sp = 7;
    GetSkillTable()[0].max_sp = 15;
    // A skill id of 1024 or more stays in the record, but its SP comes from skill 0's entry, 15
    // here.
    c.skills[1] = 1200;  // not a valid skill: the doll keeps it, and its SP reads skill 0's
    PackPartyDoll(&d, &c, 1);
    EXPECT_EQ(StoredDollSpecies(d.stored), 10);
    EXPECT_EQ(d.sp[1], 15);

    c.skills[1] = 4;
    PackPartyDoll(&d, &c, 0);
    // RefreshPartyDoll sets SP for each slot and returns the last value set. Slots 2 and 3 hold
    // skill 0, so it returns 15.
    EXPECT_EQ(RefreshPartyDoll(&d), 15) << "the last SP set is slot 3's (skill 0)";
    EXPECT_EQ(d.sp[0], 20);
    EXPECT_EQ(d.sp[1], 7);
    int max_hp = d.hp;
    // AddPartyDollHp returns the change actually made, so at full HP adding 50 changes nothing.
    EXPECT_EQ(AddPartyDollHp(&d, 50), 0) << "capped at the maximum";
    EXPECT_EQ(AddPartyDollHp(&d, -(max_hp + 10)), -(max_hp + 10));
    EXPECT_EQ(+d.hp, -10) << "no lower bound";
    // From -10, the largest fall that stays within int16 reaches -32768, so -32758 is returned.
    EXPECT_EQ(AddPartyDollHp(&d, -100000), -32758) << "but never past the 16-bit range";

    d.status1 = 0;
    // With status1 empty, the call moves status2 into status1 and clears status2; the answer for 0
    // is then false.
    d.status2 = 6;
    EXPECT_FALSE(PartyDollHasStatus(&d, 0));
    EXPECT_EQ(d.status1, 6);
    EXPECT_EQ(d.status2, 0);
    EXPECT_TRUE(PartyDollHasStatus(&d, 6));
    EXPECT_FALSE(PartyDollHasStatus(&d, 1));

    // PP is capped at 999, which is both the value returned and the value written into the record.
    EXPECT_EQ(AddPartyDollPp(&d, 1200), 999);
    // SetHeldItem writes the accessory into the encoded record; the 10 it returns equals this
    // doll's species.
    EXPECT_EQ(SetHeldItem(&d, 337), 10);
    DollCore after;
    UnscrambleDollCore(&d.stored, &after);
    EXPECT_EQ(+after.accessory, 337);
    EXPECT_EQ(+after.pp, 999);
}

TEST_F(DollRecords, BlankPartyDollHelpers) {
    PartyDoll d;
    std::memset(&d, 0x33, sizeof(d));
    // ResetPartyDoll overwrites the whole 0x33 fill. It sets level 1, clears SP, statuses and
    // counter, and leaves an empty stored doll.
    EXPECT_EQ(ResetPartyDoll(&d), 11) << "base 5 at level 1: 0 + 1 + 10";
    EXPECT_EQ(d.level, 1);
    EXPECT_EQ(d.sp[0] | d.sp[1] | d.sp[2] | d.sp[3] | d.status1 | d.status2 | d.status_counter, 0);
    EXPECT_EQ(StoredDollSpecies(d.stored), 0);

    std::memset(&d, 0x44, sizeof(d));
    // InitBlankPartyDoll returns its argument and writes a valid blank stored record whose field92
    // is 1, as ClearDollCore leaves it.
    EXPECT_EQ(InitBlankPartyDoll(&d), &d);
    EXPECT_EQ(d.level, 0x44) << "only the stored doll changes";
    DollCore blank;
    EXPECT_TRUE(DecodeStoredDoll(d.stored, &blank));
    EXPECT_EQ(+blank.field92, 1);

    DollForm& f = GetSpeciesRecord(10)->forms[2];
    f.abilities[3] = 311;
    DollCore c = Core(10);
    c.style = 2;
    c.ability_slot = 3;
    // The ability is read from forms[style].abilities[ability_slot].
    EXPECT_EQ(GetDollAbility(c), 311);
}

TEST_F(DollRecords, BattleDollHeldItemAndAlternateForm) {
    DollForm& own = GetSpeciesRecord(10)->forms[0];
    own.element1 = 2;
    own.element2 = 4;
    DollForm& alt = GetSpeciesRecord(kAltFormSpecies)->forms[kAltFormStyle];
    alt.element1 = 10;
    alt.element2 = 11;
    // 125000 exp is level 50 on curve 2.
    DollCore c = Core(10, 125000);  // level 50
    c.accessory = 140;
    // The party doll lives in battle_sides so that the reference made below can resolve to it.
    PartySlot& slot = battle_sides[1].slots[2];
    PackPartyDoll(&slot.party_doll, &c, 1);
    BattleDoll doll;
    std::memset(&doll, 0, sizeof(doll));
    doll.species = 10;
    doll.style = 0;
    doll.display_species = 10;
    // The battle doll reaches its party doll only through this reference, and both the held item
    // and the form change go through it.
    doll.party_doll_ref = MakePartyDollRef(&slot.party_doll);
    EXPECT_EQ(ResolvePartyDollRef(doll.party_doll_ref), &slot.party_doll);
    EXPECT_EQ(GetHeldItem(doll), 140);

    // Setting the alternate form shows species 300, recomputes the stats with alt set (HP keeps
    // the own base) and takes the alternate form's elements. Form 0 restores all three.
    SetBattleDollAltForm(&doll, 1);
    EXPECT_EQ(doll.alt_form, 1);
    EXPECT_EQ(+doll.display_species, 300);
    EXPECT_EQ(+doll.stats[0], ComputeStat(c, 50, 0, 0)) << "HP keeps the own base";
    EXPECT_EQ(+doll.stats[1], ComputeStat(c, 50, 1, 1));
    EXPECT_EQ(doll.element1, 10);
    EXPECT_EQ(doll.element2, 11);
    SetBattleDollAltForm(&doll, 0);
    EXPECT_EQ(doll.alt_form, 0);
    EXPECT_EQ(+doll.display_species, 10);
    EXPECT_EQ(+doll.stats[1], ComputeStat(c, 50, 1, 0));
    EXPECT_EQ(doll.element1, 2);
    EXPECT_EQ(doll.element2, 4);

    // A stale reference (as read from a replay) resolves to nothing: no item, no form change.
    doll.party_doll_ref = 999;
    EXPECT_EQ(GetHeldItem(doll), 0);
    SetBattleDollAltForm(&doll, 1);
    EXPECT_EQ(doll.alt_form, 0);
    // Reference 0 resolves to null and a null pointer makes 0, while reference 1 resolves to the
    // shared blank party doll.
    EXPECT_EQ(ResolvePartyDollRef(0), nullptr);
    EXPECT_EQ(MakePartyDollRef(nullptr), 0u);
    EXPECT_EQ(ResolvePartyDollRef(1), GetBlankPartyDoll());
}

}  // namespace

// Doll services: CreateDoll's skills, ability slot and draws, the origin stamp, the event battle doll,
// icons, the pose-sheet cache with a fake load queue, and the battle side constructor.
#include "data/doll_services.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "battle/battle_records.h"
#include "data/player_state.h"
#include "data_fixture.h"
#include "kit/gfx.h"
#include "kit/sjis.h"
#include "menus/menu_services.h"

namespace {

// Fixture that gives species 20 a name, curve 3, level-7 and level-10 species skills, four first
// skills and eleven style skills, 130 to 140, on form 0.
class DollServices : public DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        DollSpecies& sp = *GetSpeciesRecord(20);
        CopyName31(sp.name, "ミズハネ");
        sp.growth_curve = 3;
        sp.species_skills[0] = 107;  // level 7
        sp.species_skills[1] = 110;  // level 10
        DollForm& f = sp.forms[0];
        const std::uint16_t first[4] = {101, 102, 103, 104};
        std::memcpy(f.first_skills, first, sizeof(first));
        for (int k = 0; k < 11; ++k) f.level_skills[k] = static_cast<std::uint16_t>(130 + k);
    }
    // CreateDoll is given a zeroed core, so any field it does not set reads as 0.
    static DollCore Made(std::uint16_t species, std::uint8_t style, int level) {
        DollCore c;
        std::memset(&c, 0, sizeof(c));
        CreateDoll(species, &c, style, level);
        return c;
    }
    static std::vector<int> Skills(const DollCore& c) {
        return {c.skills[0], c.skills[1], c.skills[2], c.skills[3]};
    }
};

TEST_F(DollServices, CreateDollKnowsItsNewestSkillsOldestFirst) {
    struct Row {
        const char* what;
        int level;
        std::vector<int> skills;
    } rows[] = {
        {"level 5: below the species skills", 5, {101, 102, 103, 104}},
        {"level 7", 7, {102, 103, 104, 107}},
        {"level 10", 10, {103, 104, 107, 110}},
        {"level 30: the first style skill", 30, {104, 107, 110, 130}},
        {"level 100: four style skills", 100, {137, 138, 139, 140}},
    };
    // Traced at level 10: first skills 101 to 104, then 107 and 110 as their levels are reached.
    // Each new skill pushes out the oldest, giving 103, 104, 107, 110. The exp is the curve-3
    // total for the level.
    for (const Row& r : rows) {
        DollCore c = Made(20, 0, r.level);
        EXPECT_EQ(Skills(c), r.skills) << r.what;
        EXPECT_EQ(+c.exp, static_cast<std::uint32_t>(GetExpTable()[3][r.level])) << r.what;
        EXPECT_EQ(c.style, 0);
        EXPECT_EQ(+c.species, 20);
        EXPECT_STREQ(c.nickname, "ミズハネ");
        EXPECT_EQ(c.owner_id | c.bonus_stat | c.met_year | c.costume, 0u) << "no owner, bonus or date";
    }
    // A first skill equal to a species skill: the later copy goes, leaving three skills.
    GetSpeciesRecord(20)->forms[0].first_skills[3] = 107;
    // With 107 both a first skill and a species skill, the newest four are 103, 107, 107, 110. The
    // second 107 is dropped and the last slot becomes 0.
    EXPECT_EQ(Skills(Made(20, 0, 10)), (std::vector<int>{103, 107, 110, 0}));
    // A bad curve counts as curve 0 (70 x 50^3 / 100); a species of 512 reads species 0.
    GetSpeciesRecord(20)->growth_curve = 9;
    // Curve 9 is out of range and read as curve 0: 70 x 125000 / 100 = 87500 at level 50.
    EXPECT_EQ(+Made(20, 0, 50).exp, 87500u);
    // Species 600 is kept in the record, while the nickname comes from species 0's name.
    DollCore far = Made(600, 0, 5);
    EXPECT_EQ(+far.species, 600);
    EXPECT_STREQ(far.nickname, GetSpeciesRecord(0)->name);
}

TEST_F(DollServices, CreateDollDrawsTheAbilitySlotThenSixIndividualValues) {
    DollForm& f = GetSpeciesRecord(20)->forms[2];
    f.abilities[1] = 40;
    f.abilities[3] = 41;
    int seen[4] = {};
    // Replays CreateDoll's draws. KitRandom(3) repeats until it names a slot whose form has an
    // ability (here 1 or 3), then one KitRandom(15) is drawn for each individual value.
    for (int seed = 1; seed <= 60; ++seed) {
        KitSeedRandom(seed);
        int slot;
        do {
            slot = KitRandom(3);
        } while (slot != 1 && slot != 3);
        int ivs[6];
        for (int& iv : ivs) iv = KitRandom(15);
        int next = KitRandom(2147483647);

        KitSeedRandom(seed);
        DollCore c = Made(20, 2, 12);
        EXPECT_EQ(c.ability_slot, slot) << seed;
        for (int s = 0; s < 6; ++s) EXPECT_EQ(GetDollIv(c, s), ivs[s]) << seed << " stat " << s;
        // The next draw matching proves CreateDoll took no further random numbers.
        EXPECT_EQ(KitRandom(2147483647), next) << "no other draw, seed " << seed;
        ++seen[c.ability_slot];
    }
    // Slots 0 and 2 have no ability in form 2, so they are never kept.
    EXPECT_EQ(seen[0] + seen[2], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[3], 0);
    // A form without abilities takes slot 0 without a draw for it.
    KitSeedRandom(5);
    int first_iv = KitRandom(15);
    KitSeedRandom(5);
    DollCore c = Made(20, 0, 12);
    EXPECT_EQ(c.ability_slot, 0);
    EXPECT_EQ(GetDollIv(c, 0), first_iv);
}

TEST_F(DollServices, OriginStampAndTheEventBattleDoll) {
    KitTestSetLocalTime(KitDateTime{2031, 4, 9, 17, 45, 3, 3});
    player_state.player_id = 123456;
    player_state.player_sub_id = 654321;
    std::memset(player_state.player_name, 0, 32);
    std::memcpy(player_state.player_name, "アオイ", sizeof("アオイ"));
    DollCore c = Made(20, 0, 5);
    // SetDollOrigin copies the player's ids and name and takes the place from its third argument.
    // A nonzero first argument becomes bonus_stat. It stamps the local time, storing the year as
    // 2031 - 1900 = 131.
    SetDollOrigin(3, &c, 77);
    EXPECT_EQ(+c.owner_id, 123456u);
    EXPECT_EQ(+c.owner_sub_id, 654321u);
    EXPECT_STREQ(c.owner_name, "アオイ");
    EXPECT_EQ(+c.met_place, 77);
    EXPECT_EQ(c.bonus_stat, 3);
    EXPECT_EQ(c.met_year, 131);
    EXPECT_EQ(c.met_month, 4);
    EXPECT_EQ(c.met_day, 9);
    EXPECT_EQ(c.met_hour, 17);
    EXPECT_EQ(c.met_minute, 45);
    // With a first argument of 0, the bonus stat is drawn as KitRandom(4) + 1.
    for (int seed = 1; seed < 30; ++seed) {
        KitSeedRandom(seed);
        int expected = KitRandom(4) + 1;
        KitSeedRandom(seed);
        SetDollOrigin(0, &c, 1);
        EXPECT_EQ(c.bonus_stat, expected);
    }

    DollSpecies& event = *GetSpeciesRecord(kEventBattleSpecies);
    event.growth_curve = 2;
    event.forms[0].first_skills[0] = 5;
    DollCore e;
    // MakeEventBattleDoll builds a fixed doll: level 5 on the species record set here, every
    // individual value 13, place 512, bonus 5, owner id 1 and a three-character full-width owner
    // name.
    MakeEventBattleDoll(&e);
    EXPECT_EQ(+e.species, 2);
    EXPECT_EQ(e.style, 0);
    EXPECT_EQ(GetCoreLevel(e), 5);
    for (int s = 0; s < 6; ++s) EXPECT_EQ(GetDollIv(e, s), 13);
    EXPECT_EQ(+e.met_place, 512);
    EXPECT_EQ(e.bonus_stat, 5);
    EXPECT_EQ(+e.owner_id, 1u);
    EXPECT_EQ(KitCharCount(e.owner_name), 3);
    EXPECT_EQ(std::strlen(e.owner_name), 6u) << "three full-width characters";
    EXPECT_EQ(+e.skills[0], 5);
    // Re-encoding and decoding confirms every table field of the event doll is in range.
    StoredDoll stored;
    ScrambleDollCore(&stored, &e);
    DollCore back;
    EXPECT_TRUE(DecodeStoredDoll(stored, &back)) << "the event doll is a valid record";
}

// A fake asset queue and kit: records the requests, refuses when full, reports pending loads.
struct FakeLoads {
    // The members are static so that the plain function pointers passed to SetDollSpriteHooks can
    // reach the fake's state.
    static inline std::vector<std::string> queued;
    static inline int room = 100;
    static inline int next_handle = 1000;
    static inline std::map<int, bool> pending;
    static inline std::vector<int> deleted;
    // Returns true to refuse once no room is left. Otherwise it uses up one request and leaves an
    // already set grid alone. For an unset grid it records the path, hands out 16 consecutive
    // handles from next_handle and marks the first one pending.
    static bool Queue(int* handles, const char* path, int count, int across, int down, int w, int h) {
        EXPECT_EQ(count, 16);
        EXPECT_EQ(across, 8);
        EXPECT_EQ(down, 2);
        EXPECT_EQ(w, 128);
        EXPECT_EQ(h, 128);
        if (room == 0) return true;
        --room;
        if (handles[0] != 0) return false;
        queued.push_back(path);
        for (int i = 0; i < 16; ++i) handles[i] = next_handle + i;
        pending[next_handle] = true;
        next_handle += 16;
        return false;
    }
    // Pending is tracked only by the first handle of a grid.
    static int IsPending(int h) { return pending.count(h) && pending[h] ? 1 : 0; }
    static int Delete(int h) {
        deleted.push_back(h);
        return 0;
    }
    // Clears every record and reinstalls the fake hooks, so a test can also call it midway to
    // start over.
    static void Reset() {
        queued.clear();
        room = 100;
        next_handle = 1000;
        pending.clear();
        deleted.clear();
        SetDollSpriteHooks(DollSpriteHooks{Queue, IsPending, Delete});
    }
};

// Zeroes the global sprite tables before each test and restores the default hooks after, so no
// handle or fake outlives a test.
class DollSpriteCache : public DollServices {
  protected:
    void SetUp() override {
        DollServices::SetUp();
        std::memset(DollSprites, 0, sizeof(DollSprites));
        std::memset(sprite_in_use, 0, sizeof(sprite_in_use));
        std::memset(sprite_release_pending, 0, sizeof(sprite_release_pending));
        std::memset(DollSpriteLoadFlags, 0, sizeof(DollSpriteLoadFlags));
        FakeLoads::Reset();
    }
    void TearDown() override {
        SetDollSpriteHooks(DefaultDollSpriteHooks());
        DollServices::TearDown();
    }
};

TEST_F(DollSpriteCache, LoadReleaseAndSweep) {
    DollSpriteLoadFlags[5][0] = 1;
    DollSpriteLoadFlags[5][2] = 1;
    // Only costumes whose load flag is set are queued, with species and costume written as three
    // digits in the path.
    LoadDollSprites(5);
    EXPECT_EQ(FakeLoads::queued, (std::vector<std::string>{"dat\\vh_dat3\\doll\\img\\005_000.png",
                                                           "dat\\vh_dat3\\doll\\img\\005_002.png"}));
    EXPECT_EQ(sprite_in_use[5][0], 1);
    EXPECT_EQ(sprite_in_use[5][1], 0) << "no sheet for costume 1";
    // The second sheet received handles from 1016 onward, so cell 15 is 1031; costume 4 is out of
    // range and gives 0.
    EXPECT_EQ(GetDollSpriteCell(5, 2, 15), 1016 + 15);
    EXPECT_EQ(GetDollSpriteCell(5, 4, 0), 0) << "a costume out of range";
    // Clearing pending lets the sweeps below delete at once.
    FakeLoads::pending.clear();

    // Loaded again before the sweep: the handles stay.
    ReleaseDollSprites(5);
    // Loading again before a sweep takes back the release, so the sweep keeps the handles.
    LoadDollSprites(5);
    SweepDollSprites();
    EXPECT_EQ(DollSprites[5][0][0], 1000);
    EXPECT_TRUE(FakeLoads::deleted.empty());
    EXPECT_EQ(FakeLoads::queued.size(), 2u) << "a set grid is not queued again";

    // Released: the next sweep deletes and zeroes, once.
    ReleaseDollSprites(5);
    // A sweep deletes each released grid by its first handle, zeroes it and clears its release
    // mark, so a second sweep deletes nothing.
    SweepDollSprites();
    EXPECT_EQ(FakeLoads::deleted, (std::vector<int>{1000, 1016}));
    EXPECT_EQ(DollSprites[5][0][0], 0);
    EXPECT_EQ(DollSprites[5][2][7], 0);
    EXPECT_EQ(sprite_release_pending[5][0], 0);
    SweepDollSprites();
    EXPECT_EQ(FakeLoads::deleted.size(), 2u);

    // Species 0 and 512 do nothing.
    DollSpriteLoadFlags[0][0] = 1;
    // Species 0 and 512 are ignored even with a load flag set.
    LoadDollSprites(0);
    LoadDollSprites(512);
    EXPECT_EQ(FakeLoads::queued.size(), 2u);
}

TEST_F(DollSpriteCache, StillLoadingSheetIsSweptOnlyWhenDone) {
    DollSpriteLoadFlags[9][1] = 1;
    LoadDollSprites(9);
    ReleaseDollSprites(9);
    // The grid is still pending, so the sweep keeps both it and its release mark until a later
    // sweep finds the load done.
    SweepDollSprites();
    EXPECT_TRUE(FakeLoads::deleted.empty());
    EXPECT_EQ(sprite_release_pending[9][1], 1);
    FakeLoads::pending[1000] = false;
    SweepDollSprites();
    EXPECT_EQ(FakeLoads::deleted, (std::vector<int>{1000}));
    EXPECT_EQ(DollSprites[9][1][0], 0);
}

TEST_F(DollSpriteCache, Species62BringsSpecies300AndAFullQueueStops) {
    DollSpriteLoadFlags[62][0] = 1;
    DollSpriteLoadFlags[300][0] = 1;
    DollSpriteLoadFlags[300][1] = 1;
    // Loading species 62 also loads the sheets of species 300, and releasing 62 marks those sheets
    // as well.
    LoadDollSprites(62);
    EXPECT_EQ(FakeLoads::queued, (std::vector<std::string>{"dat\\vh_dat3\\doll\\img\\062_000.png",
                                                           "dat\\vh_dat3\\doll\\img\\300_000.png",
                                                           "dat\\vh_dat3\\doll\\img\\300_001.png"}));
    FakeLoads::pending.clear();
    ReleaseDollSprites(62);
    EXPECT_EQ(sprite_release_pending[300][1], 1);
    SweepDollSprites();
    EXPECT_EQ(FakeLoads::deleted.size(), 3u);

    // The queue takes one more request: the second costume is refused and the third never asked.
    FakeLoads::Reset();
    for (int c = 0; c < 4; ++c) DollSpriteLoadFlags[40][c] = 1;
    // With room for one request, the first sheet is queued and the next is refused. Loading then
    // stops, so the later costumes are never asked for.
    FakeLoads::room = 1;
    LoadDollSprites(40);
    EXPECT_EQ(FakeLoads::queued, (std::vector<std::string>{"dat\\vh_dat3\\doll\\img\\040_000.png"}));
    EXPECT_EQ(sprite_in_use[40][2], 0);
    EXPECT_EQ(sprite_in_use[40][3], 0);
}

TEST_F(DollServices, IconsAndTheBattleSideConstructor) {
    // Icons are read only for species 0 to 511; other indexes give 0.
    DollIcons[511] = 77;
    EXPECT_EQ(GetDollIcon(511), 77);
    EXPECT_EQ(GetDollIcon(512), 0);
    EXPECT_EQ(GetDollIcon(-1), 0);

    BattleSide side;
    std::memset(&side, 0x7F, sizeof(side));
    // Each slot's party doll is reset to an empty doll at level 1 with 11 HP, and the display
    // fields shown are zeroed.
    InitBattleSide(&side);
    for (const PartySlot& slot : side.slots) {
        EXPECT_EQ(StoredDollSpecies(slot.party_doll.stored), 0);
        EXPECT_EQ(slot.party_doll.level, 1);
        EXPECT_EQ(+slot.party_doll.hp, 11);
        EXPECT_EQ(slot.party_doll.sp[2], 0);
    }
    EXPECT_EQ(+side.doll.slide_x, 0.0f);
    EXPECT_EQ(+side.doll.scale_y, 0.0f);
}

TEST(SampleDollImages, SheetsFlagsAndIconsOfTheSampleDataSetLoad) {
    KitTestOptions options;
    options.game_folder = VORNHAL_TEST_BUILD_DIR;
    options.record = KitRecordMode::RecordOnly;
    // Runs against the sample data set in the build folder. KitTestBegin must come before
    // KitStartup, and KitTestEnd closes the session at the end.
    ASSERT_EQ(KitTestBegin(options), 0);
    ASSERT_EQ(KitStartup(), 0);
    // Reads which species and costume sheets exist in the data set.
    LoadDollImageFlags();
    EXPECT_EQ(DollSpriteLoadFlags[1][1], 1);
    EXPECT_EQ(DollSpriteLoadFlags[62][0], 1);
    EXPECT_EQ(DollSpriteLoadFlags[300][1], 1);
    EXPECT_EQ(DollSpriteLoadFlags[300][2], 0);
    std::memset(DollSprites, 0, sizeof(DollSprites));
    // The default hooks load through the kit instead of the fake queue.
    SetDollSpriteHooks(DefaultDollSpriteHooks());
    LoadDollSprites(62);
    for (int sheet : {0, 1}) {
        int first = DollSprites[300][sheet][0];
        ASSERT_GT(first, 0) << "species 300 sheet " << sheet;
        // Each sheet is a grid of 16 consecutive handles whose cells are 128 by 128.
        EXPECT_EQ(DollSprites[300][sheet][15], first + 15);
        int w = 0, h = 0;
        KitGetImageSize(DollSprites[300][sheet][9], &w, &h);
        EXPECT_EQ(w, 128);
        EXPECT_EQ(h, 128);
    }
    EXPECT_GT(DollSprites[62][0][0], 0);
    EXPECT_EQ(DollSprites[300][2][0], 0) << "no sheet, nothing loaded";
    ReleaseDollSprites(62);
    SweepDollSprites();
    EXPECT_EQ(DollSprites[300][1][0], 0);
    EXPECT_EQ(DollSprites[62][0][0], 0);
    // The icon sheet is a 512-cell grid of 40 by 40 images, 16 across and 32 down. Its handles are
    // consecutive, so icon 511 is DollIcons[0] + 511.
    EXPECT_EQ(KitLoadImageGrid("dat\\vh_dat3\\doll\\img\\dollIcon.png", 512, 16, 32, 40, 40, DollIcons), 0);
    EXPECT_GT(GetDollIcon(1), 0);
    EXPECT_EQ(GetDollIcon(511), DollIcons[0] + 511);
    KitTestEnd();
}

}  // namespace

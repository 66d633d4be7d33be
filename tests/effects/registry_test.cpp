// The registry: defaults everywhere a group gives no row, refused rows, the entries a group writes, and
// the tally of the game's registered effects.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_registry.h"
#include "tests/effects/registry_expect.h"

namespace {

// UpdateA and UpdateB have the same body but are separate functions, so the table entries can show
// by address which group's row landed where.
int UpdateA(int) { return 1; }
int UpdateB(int) { return 1; }
void DrawA(int) {}
void LoadA() {}
void UnloadA() {}

// Each id mixes given handlers with nullptr slots, so one registration checks both: the given
// handlers must appear as they are, and the nullptr slots must hold the defaults that
// ExpectEntries expects in their place.
constexpr SkillGrRow kRowsA[] = {
    {5, UpdateA, DrawA, nullptr, LoadA, UnloadA},
    {7, UpdateA, nullptr, DrawA, nullptr, nullptr},
};
// 1023 is the highest id the registry accepts, going by the refusal message "outside 1-1023".
constexpr SkillGrRow kRowsB[] = {{1023, UpdateB, nullptr, nullptr, nullptr, nullptr}};
// Repeats id 7 from kRowsA, so registering GroupA and GroupTwice together must be refused.
constexpr SkillGrRow kRowsTwice[] = {{7, UpdateB, nullptr, nullptr, nullptr, nullptr}};
// 1024 and 0 sit just outside the accepted range of 1-1023, one on each side.
constexpr SkillGrRow kRow1024[] = {{1024, UpdateB, nullptr, nullptr, nullptr, nullptr}};
constexpr SkillGrRow kRow0[] = {{0, UpdateB, nullptr, nullptr, nullptr, nullptr}};
// Groups are passed to the registry as functions that return a span over their static rows.
std::span<const SkillGrRow> GroupA() { return kRowsA; }
std::span<const SkillGrRow> GroupB() { return kRowsB; }
std::span<const SkillGrRow> GroupTwice() { return kRowsTwice; }
std::span<const SkillGrRow> Group1024() { return kRow1024; }
std::span<const SkillGrRow> Group0() { return kRow0; }

class Registry : public ::testing::Test {
  protected:
    // Tests replace the tables with their own small groups, so each one ends by registering the
    // game's full set again for the tests that follow.
    void TearDown() override { RegisterSkillGrEffects(); }
};

TEST_F(Registry, IdsWithoutRowsHoldTheDefaultsAndRowsTheirHandlers) {
    const SkillGrGroup groups[] = {GroupA, GroupB};
    // Both fields start non-zero so that the two checks after registering show that registration
    // resets them to 0.
    skill_gr_work.current_skill = 9;
    skill_gr_work.current_side = 1;
    ASSERT_TRUE(RegisterSkillGrGroups(groups, nullptr));
    EXPECT_EQ(skill_gr_work.current_skill, 0);
    EXPECT_EQ(skill_gr_work.current_side, 0);
    ExpectEntries({
        {5, UpdateA, DrawA, nullptr, LoadA, UnloadA},
        {7, UpdateA, nullptr, DrawA, nullptr, nullptr},
        {1023, UpdateB, nullptr, nullptr, nullptr, nullptr},
    });
    const std::set<int> registered = {5, 7, 1023};
    // Every id without a row must hold the defaults. Id 0 is checked here as id 1 because
    // ExpectEntries asserts id >= 1, and its own entries are then checked directly below.
    for (int id = 0; id < kSkillGrIds; ++id) {
        if (registered.count(id)) continue;
        ExpectEntries({{id == 0 ? 1 : id, nullptr, nullptr, nullptr, nullptr, nullptr}});
        // Stops at the first failing id, so one wrong default does not report a thousand failures.
        if (HasFailure()) break;
    }
    const SkillGrDrawFn no_draw = NoOpHandler;
    EXPECT_EQ(SkillGrDrawBackTable[0], no_draw);
    EXPECT_EQ(SkillGrUpdateTable[0], ReturnZero);
}

TEST_F(Registry, RowsOutsideTheIdsOrRegisteredTwiceAreRefused) {
    struct Case {
        const char* name;
        std::vector<SkillGrGroup> groups;
        const char* reason;
    } cases[] = {
        {"second row for an id", {GroupA, GroupTwice}, "skill effect id 7 is registered twice"},
        {"id 1024", {GroupA, Group1024}, "skill effect row for id 1024 is outside 1-1023"},
        {"id 0", {Group0}, "skill effect row for id 0 is outside 1-1023"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // The reason comes back through the error string and must match the wording exactly.
        EXPECT_FALSE(RegisterSkillGrGroups(c.groups, &error));
        EXPECT_EQ(error, c.reason);
    }
}

TEST_F(Registry, EveryEntryOfTheGameIsCallableAfterStartUp) {
    ASSERT_TRUE(RegisterSkillGrEffects());
    for (int id = 0; id < kSkillGrIds; ++id) {
        // This covers id 0 and every unused id too, so any id can be dispatched without a null
        // check.
        ASSERT_NE(SkillGrUpdateTable[id], nullptr) << id;
        ASSERT_NE(SkillGrDrawBackTable[id], nullptr) << id;
        ASSERT_NE(SkillGrDrawFrontTable[id], nullptr) << id;
        ASSERT_NE(SkillGrLoadTable[id], nullptr) << id;
        ASSERT_NE(SkillGrUnloadTable[id], nullptr) << id;
    }
}

// The game's effects as registered in full: 442 ids, with the numbers of layers and handlers the game has.
TEST_F(Registry, TallyOfTheGamesEffects) {
    ASSERT_TRUE(RegisterSkillGrEffects());
    auto in = [](int lo, int hi, int id) { return id >= lo && id <= hi; };
    std::set<int> ids = {1, 1023};
    // The ranges hold 440 ids (31 + 20 + 28 + 30 + 34 + 24 + 28 + 26 + 22 + 25 + 25 + 17 + 24 + 31
    // + 42 + 33), and 1 and 1023 make 442.
    for (int id = 1; id < 1023; ++id)
        if (in(11, 41, id) || in(43, 62, id) || in(101, 128, id) || in(151, 180, id) || in(201, 234, id) ||
            in(251, 274, id) || in(301, 328, id) || in(351, 376, id) || in(401, 422, id) || in(451, 475, id) ||
            in(501, 525, id) || in(551, 567, id) || in(601, 624, id) || in(651, 681, id) || in(701, 742, id) ||
            in(751, 783, id))
            ids.insert(id);
    ASSERT_EQ(ids.size(), 442u);
    // Ids still at ReturnZero are counted, not failed. The stray-id check below still runs before
    // the skip, so registering an id outside the set fails even while groups are missing.
    int missing = 0;
    for (int id : ids)
        if (SkillGrUpdateTable[id] == ReturnZero) ++missing;
    // While the effects are registered group by group, no id outside the game's set may play.
    for (int id = 0; id < kSkillGrIds; ++id) {
        if (ids.count(id)) continue;
        EXPECT_EQ(SkillGrUpdateTable[id], ReturnZero) << id;
    }
    if (missing > 0) GTEST_SKIP() << missing << " of the 442 effects are not registered yet";

    const SkillGrDrawFn no_draw = NoOpHandler;
    const SkillGrLoadFn no_load = NoOpHandler;
    int back = 0, front = 0, load = 0, unload = 0;
    // These are sets of handler addresses, so a function shared by several ids counts once. For
    // example, the 442 ids share 421 update functions.
    std::set<void*> updates, backs, fronts, loads, unloads;
    std::set<int> load_without_unload;
    for (int id = 0; id < kSkillGrIds; ++id) {
        const bool registered = ids.count(id) > 0;
        if (!registered) {
            EXPECT_EQ(SkillGrUpdateTable[id], ReturnZero) << id;
            continue;
        }
        updates.insert(reinterpret_cast<void*>(SkillGrUpdateTable[id]));
        if (SkillGrDrawBackTable[id] != no_draw) ++back, backs.insert(reinterpret_cast<void*>(SkillGrDrawBackTable[id]));
        if (SkillGrDrawFrontTable[id] != no_draw) ++front, fronts.insert(reinterpret_cast<void*>(SkillGrDrawFrontTable[id]));
        if (SkillGrLoadTable[id] != no_load) ++load, loads.insert(reinterpret_cast<void*>(SkillGrLoadTable[id]));
        if (SkillGrUnloadTable[id] != no_load) ++unload, unloads.insert(reinterpret_cast<void*>(SkillGrUnloadTable[id]));
        // Ids that load without unloading are pinned by number, so a new one shows up as a
        // failure.
        if (SkillGrLoadTable[id] != no_load && SkillGrUnloadTable[id] == no_load) load_without_unload.insert(id);
    }
    EXPECT_EQ(back, 153);
    EXPECT_EQ(front, 414);
    EXPECT_EQ(load, 120);
    EXPECT_EQ(unload, 117);
    EXPECT_EQ(updates.size(), 421u);
    EXPECT_EQ(backs.size(), 114u);
    EXPECT_EQ(fronts.size(), 403u);
    EXPECT_EQ(loads.size(), 116u);
    EXPECT_EQ(unloads.size(), 115u);
    EXPECT_EQ(load_without_unload, (std::set<int>{164, 711, 776}));
}

}  // namespace

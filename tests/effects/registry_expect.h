// ExpectEntries: checks the registry's five entries of each id of an effect group's table as the game
// defines them, and that ids sharing a handler share the same function. Each effect group's tests
// (tests/effects/<element>_<first>_<last>_test.cpp) call it with the rows of their ids.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "effects/core/skill_gr_registry.h"

// One id's expected handlers, as a group's row: an empty entry stands for the default.
using ExpectedEntry = SkillGrRow;

inline void ExpectEntries(std::initializer_list<ExpectedEntry> table) {
    const SkillGrDrawFn no_draw = NoOpHandler;
    const SkillGrLoadFn no_load = NoOpHandler;
    for (const ExpectedEntry& e : table) {
        SCOPED_TRACE(testing::Message() << "skill " << e.id);
        ASSERT_TRUE(e.id >= 1 && e.id < kSkillGrIds);
        EXPECT_EQ(SkillGrUpdateTable[e.id], e.update ? e.update : ReturnZero) << "update";
        EXPECT_EQ(SkillGrDrawBackTable[e.id], e.draw_back ? e.draw_back : no_draw) << "draw_back";
        EXPECT_EQ(SkillGrDrawFrontTable[e.id], e.draw_front ? e.draw_front : no_draw) << "draw_front";
        EXPECT_EQ(SkillGrLoadTable[e.id], e.load ? e.load : no_load) << "load";
        EXPECT_EQ(SkillGrUnloadTable[e.id], e.unload ? e.unload : no_load) << "unload";
    }
}

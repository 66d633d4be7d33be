// The doll box's sprite sheets: the last four species shown stay loaded while the box is open, so the
// cursor going back to one loads nothing; the fifth lets the oldest go, and closing lets all go.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>

#include "app/scenes.h"
#include "data/doll_services.h"
#include "data/player_state.h"
#include "menus/doll_box.h"
#include "menus/menu_services.h"
#include "tests/menus/menu_fixture.h"

namespace {

using namespace menu_test;

std::map<int, int> sheet_loads;  // species -> sheets read
int next_sheet = 9000;

bool CountingQueue(int* handles, const char* path, int, int, int, int, int) {
    if (handles[0] != 0) return false;
    int species = 0, costume = 0;
    if (std::sscanf(std::strrchr(path, '\\') + 1, "%d_%d", &species, &costume) == 2) ++sheet_loads[species];
    for (int i = 0; i < 16; ++i) handles[i] = next_sheet++;
    return false;
}
int NothingPending(int) { return 0; }
int Deleted(int) { return 0; }

class BoxSheets : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        SetParty({{1, 20}});
        sheet_loads.clear();
        std::memset(DollSprites, 0, sizeof(DollSprites));
        SetDollSpriteHooks({CountingQueue, NothingPending, Deleted});
        std::memcpy(saved_flags_, &DollSpriteLoadFlags[kFirst], sizeof(saved_flags_));
        for (int s = 0; s < 6; ++s) {
            // One sheet each, whatever the sample gives them: a species shown is one sheet read.
            std::memset(DollSpriteLoadFlags[kFirst + s], 0, sizeof(DollSpriteLoadFlags[0]));
            DollSpriteLoadFlags[kFirst + s][0] = 1;
            DollCore core;
            CreateDoll(static_cast<std::uint16_t>(kFirst + s), &core, 0, 10);
            StoredDoll stored;
            ScrambleDollCore(&stored, &core);
            SetBoxDoll(0, s, &stored);  // the grid's first row: species 3 to 8
        }
    }
    void TearDown() override {
        SetDollSpriteHooks(DefaultDollSpriteHooks());
        std::memcpy(&DollSpriteLoadFlags[kFirst], saved_flags_, sizeof(saved_flags_));
        MenuTest::TearDown();
    }
    void Settle() {
        for (int i = 0; i < 40 && doll_box.state != kBoxGrid; ++i) Frame();
        ASSERT_EQ(doll_box.state, kBoxGrid);
    }
    static bool Loaded(int species) { return DollSprites[species][0][0] != 0; }
    static constexpr int kFirst = 3;
    std::uint8_t saved_flags_[6][4];
};

TEST_F(BoxSheets, TheLastFourSpeciesStayLoadedUntilTheBoxCloses) {
    player_state.current_box = 0;
    EnterDollBoxFromEvent();
    scene_id = SceneDollBox;
    for (int i = 0; i < 120 && doll_box.state != kBoxGrid; ++i) Frame();
    ASSERT_EQ(doll_box.state, kBoxGrid);
    ASSERT_EQ(doll_box.shown_species, kFirst) << "the cursor starts on the first slot";
    // Right over 4, 5 and 6, then back to 3: nothing is read again.
    for (int step = 1; step <= 3; ++step) {
        Press(kRight);
        Settle();
        EXPECT_EQ(doll_box.shown_species, kFirst + step);
    }
    for (int step = 0; step < 3; ++step) {
        Press(kLeft);
        Settle();
    }
    EXPECT_EQ(doll_box.shown_species, kFirst);
    for (int s = kFirst; s < kFirst + 4; ++s) {
        EXPECT_EQ(sheet_loads[s], 1) << "species " << s << " read once";
        EXPECT_TRUE(Loaded(s)) << s;
    }
    // Right to 7: a fifth species lets go of the one shown longest ago, 3 (shown before 4, 5 and 6 again).
    for (int step = 0; step < 4; ++step) {
        Press(kRight);
        Settle();
    }
    EXPECT_EQ(doll_box.shown_species, kFirst + 4);
    EXPECT_FALSE(Loaded(kFirst)) << "species 3 was shown longest ago";
    for (int s = kFirst + 1; s <= kFirst + 4; ++s) EXPECT_TRUE(Loaded(s)) << s;
    for (int step = 0; step < 4; ++step) {
        Press(kLeft);
        Settle();
    }
    EXPECT_EQ(doll_box.shown_species, kFirst);
    for (int s = kFirst + 1; s <= kFirst + 4; ++s) EXPECT_EQ(sheet_loads[s], 1) << "species " << s << " kept";
    EXPECT_EQ(sheet_loads[kFirst], 2) << "let go, so read again";
    // Closing the box lets every sheet go.
    Press(kCancel);
    for (int i = 0; i < 120 && scene_id == SceneDollBox; ++i) Frame();
    ASSERT_NE(scene_id, SceneDollBox);
    for (int s = kFirst; s < kFirst + 6; ++s) EXPECT_FALSE(Loaded(s)) << s;
}

}  // namespace

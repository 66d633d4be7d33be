// A list of stat-stage changes run one after another through ChangeStatStage, on the execute's
// sub_state: used by the self stat-stage skills, the stage side effects of hits, the self-faint
// lowering and the calm-weather raise.
#pragma once

#include <cstdint>

// How a change of a list plays the stage arrow.
enum StageArrowMode : std::uint8_t {
    kArrowEach = 0,  // the arrow plays for this change whatever played before
    kArrowOnce = 1,  // only while no arrow of this execute has played (stat_anim_played)
};

struct StageStep {
    std::uint8_t stat;  // 0 ends a list
    std::int8_t delta;
    StageArrowMode arrow;
};

// The changes in order: sub_state k (1..count) runs change k - 1 once a frame until ChangeStatStage
// returns 0, then zeroes ChangeStatStage's step and moves to the next. After the last change sub_state
// is 10 and 0 is returned; 1 while running. `self` marks the user's own changes.
int RunStageChangeSteps(const StageStep* changes, int count, int doll_side, int show, int self);

// The changes of a list before its end marker.
int CountStageSteps(const StageStep* changes, int capacity);

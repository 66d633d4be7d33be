// Stand-ins of what the battle's frame driver calls that the battle does not have yet (see
// pending_phase_standins.h).
#include "battle/pending_phase_standins.h"

#include "battle/battle_end.h"
#include "battle/battle_frame.h"
#include "battle/battle_records.h"
#include "battle/command_rules.h"
#include "battle/pending_battle_standins.h"
#include "battle/replay.h"

namespace {

// The set-up's sides go to and come from the replay file being recorded or played.
bool WriteSideToReplay(const void* bytes, int size) {
    if (!IsRecordingReplay()) return false;
    WriteReplay(bytes, size);
    return true;
}

bool ReadSideFromReplay(void* bytes, int size) {
    return size == static_cast<int>(sizeof(BattleSide)) && ReadReplaySide(static_cast<BattleSide*>(bytes)) != 0;
}

}  // namespace

BattleReplayLink battle_replay_link = {WriteSideToReplay, ReadSideFromReplay};

void RunSkillRuleLoadHandlers() {}
void RunSkillRuleReleaseHandlers() {}


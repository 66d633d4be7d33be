// The battle set-up's link to the replay file (see replay_link.h): the real replay, unless a test puts
// its own in.
#include "battle/replay_link.h"

#include "battle/battle_records.h"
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

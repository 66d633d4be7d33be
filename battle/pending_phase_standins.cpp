// Stand-ins of what the battle's frame driver calls that the battle does not have yet (see
// pending_phase_standins.h).
#include "battle/pending_phase_standins.h"

#include "battle/battle_end.h"
#include "battle/battle_frame.h"
#include "battle/battle_records.h"
#include "battle/command_rules.h"
#include "battle/entry_anims.h"
#include "battle/pending_battle_standins.h"
#include "battle/replay.h"
#include "battle/status_anims.h"

// The battle screen's state lives here with its start values of zero, except the backdrops and
// counters that are zeroed as globals.
ScreenFade screen_fade;
BattleBackdrop battle_backdrop[16];
std::int32_t intro_wipe_x = 0;
std::int32_t intro_frame = 0;
std::int32_t intro_flash = 0;
std::uint8_t intro_handler = 0;
std::uint8_t battle_intro_active = 0;
std::uint8_t battle_message_shown = 0;
unsigned battle_message_colour = 0;
std::uint8_t turn_timer_shown = 0;
int ability_banner_canvas[2] = {0, 0};
int doll_image = 0;
int doll_canvas = 0;
float shake_offset[2] = {0.0f, 0.0f};
std::uint8_t net_location = 0;
namespace {

// The set-up's sides go to and come from the replay file being recorded or played.
bool WriteSideToReplay(const void* bytes, int size) {
    if (!IsRecordingReplay()) return false;
    WriteReplay(bytes, size);
    return true;
}

// Accepts only a whole BattleSide, read through ReadReplaySide, which cuts the name fields and
// rejects an active slot out of range.
bool ReadSideFromReplay(void* bytes, int size) {
    return size == static_cast<int>(sizeof(BattleSide)) && ReadReplaySide(static_cast<BattleSide*>(bytes)) != 0;
}

// Pops the head phase and reports it as done.
int PopAndFinish() {
    PopPhase(GetPhaseQueue());
    return 0;
}

}  // namespace

BattleReplayLink battle_replay_link = {WriteSideToReplay, ReadSideFromReplay};

// Sides whose doll is in play and not out are left as they are; the others have their active doll
// loaded and set in play.
int BattlePhaseSendOut() {
    for (BattleSide& side : battle_sides) {
        if (side.doll.in_play && side.doll.out == 0) continue;
        LoadActiveDoll(&side);
        side.doll.in_play = 1;
    }
    return PopAndFinish();
}

int BattlePhaseItem(int) { return PopAndFinish(); }
int BattlePhaseSwitch(int) { return PopAndFinish(); }

int BattlePhaseEndOfTurn() { return PopAndFinish(); }

void ResetBattleScreenWork() {
    ResetStatusAnims();
    ResetEntryAnims();
}


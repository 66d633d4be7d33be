// Stand-ins of what the frame driver runs or reads that the battle does not have yet: the send-out,
// item, switch and end-of-turn phases, the skill rules' image handlers, and
// the link to the replay file. Each does the least the frame driver needs.
#pragma once

#include <cstdint>

// ---- Phases of the turn (each returns 1 while busy, 0 when done) ----
// Send-out: both active dolls are loaded and stand on the field; the queue is popped.
int BattlePhaseSendOut();
// Items and switches of the first (0) or second (1) side of the speed order: nothing to do.
int BattlePhaseItem(int which);
int BattlePhaseSwitch(int which);
// End of turn: nothing to do.
int BattlePhaseEndOfTurn();

// ---- Skill rules ----
void RunSkillRuleLoadHandlers();
void RunSkillRuleReleaseHandlers();

// ---- The link to the replay file ----
// The replay file as the set-up uses it (the recorded or played replay; tests put their own in): one
// whole battle side written or read. Each returns true when
// all the bytes went through; the write is false when no replay is being recorded, the read when no
// replay is open for reading or it has ended.
struct BattleReplayLink {
    bool (*write_side)(const void* bytes, int size);
    bool (*read_side)(void* bytes, int size);
};
extern BattleReplayLink battle_replay_link;

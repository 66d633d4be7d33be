// Stand-ins of what the frame driver calls that the battle does not have yet: the skill rules' image
// handlers; and the link to the replay file. Each does the least the frame driver needs.
#pragma once

#include <cstdint>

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

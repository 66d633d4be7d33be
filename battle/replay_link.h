// The link between the battle set-up and the replay file.
#pragma once

// The replay file as the set-up uses it (the recorded or played replay; tests put their own in): one
// whole battle side written or read. Each returns true when
// all the bytes went through; the write is false when no replay is being recorded, the read when no
// replay is open for reading or it has ended.
struct BattleReplayLink {
    bool (*write_side)(const void* bytes, int size);
    bool (*read_side)(void* bytes, int size);
};
extern BattleReplayLink battle_replay_link;

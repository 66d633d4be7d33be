// Doll handler files: the record's defaults, reading a handler's .dod by id and the talk after its
// battle. Called at start-up, by a handler that spots the player and by the handler battle.
#include "field/doll_operator.h"

#include <cstdio>
#include <cstring>

#include "app/asset_queue.h"
#include "data/data_files.h"
#include "data/player_state.h"

DollOperator doll_operator;
std::uint16_t loaded_operator = 0;

void ClearDollOperator() {
    std::memset(&doll_operator, 0, sizeof(doll_operator));
    doll_operator.sight_bgm = 75;
    doll_operator.battle_bgm = 81;
    doll_operator.victory_bgm = 101;
    doll_operator.reserved_a = 1;
    const DollCore empty = EmptyDollCore();
    for (StoredDoll& doll : doll_operator.dolls) ScrambleDollCore(&doll, &empty);
}

DollOperator* InitDollOperator() {
    ClearDollOperator();
    return &doll_operator;
}

void DollOperatorPath(char* out, int size, int id) {
    std::snprintf(out, static_cast<std::size_t>(size), "dat\\vh_dat3\\script\\dollOperator\\%04d.dod", id);
}

void LoadDollOperator(std::uint16_t id) {
    if (id == loaded_operator) return;
    if (id >= kDollOperatorIds) id = 0;
    loaded_operator = id;
    char path[128];
    DollOperatorPath(path, sizeof(path), id);
    UseGameArchives();
    // The read logs the path itself when the file is missing or of another size.
    if (ReadBinaryFile(kDollOperatorFileBytes, path, &doll_operator) != 0) ClearDollOperator();
}

std::uint16_t DollOperatorAfterTalk() {
    if (loaded_operator >= kDollOperatorIds) return doll_operator.talk_won;
    return IsOperatorDefeated(loaded_operator) ? doll_operator.talk_defeated : doll_operator.talk_won;
}

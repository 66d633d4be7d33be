// Battle messages (see battle_message.h).
#include "battle/battle_message.h"

#include <cstdio>
#include <cstring>

#include "app/message_window.h"
#include "battle/battle_records.h"
#include "kit/sjis.h"

namespace {
// A ring of the recorded messages: the n-th message recorded goes to slot n %
// kBattleMessageLogSize, so from the 65th on the oldest is overwritten.
char message_log[kBattleMessageLogSize][kBattleMessageBytes];
int message_log_count = 0;

void RecordMessage(const char* text) {
    char* entry = message_log[message_log_count % kBattleMessageLogSize];
    KitSjisCopy(entry, kBattleMessageBytes, text);
    ++message_log_count;
}
}  // namespace

int RunBattleMessage(const char* text, std::int32_t* hold) {
    // StepMessage is called only while the hold is 0. Once it stops returning 1, the hold counts
    // frames instead. With MessageWaitFrames() at 30, hold values 1 to 30 return 1, and the 31st
    // frame resets the window, records the text and returns 0.
    if (*hold == 0 && StepMessage(text, 0, 0) == 1) return 1;
    ++*hold;
    if (*hold <= MessageWaitFrames()) return 1;
    *hold = 0;
    ResetMessageWindow();
    RecordMessage(text);
    return 0;
}

void FormatBattleDollName(char (&out)[kBattleNameBytes], int side) {
    char full[kBattleNameBytes + 8];
    std::snprintf(full, sizeof(full), side == 0 ? "%.31s" : "相手の %.31s", battle_sides[side & 1].doll.name);
    KitSjisCopy(out, sizeof(out), full);
}

void FormatPlainDollName(char (&out)[kBattleNameBytes], int side) {
    KitSjisCopy(out, sizeof(out), battle_sides[side & 1].doll.name);
}

int BattleMessageLogCount() { return message_log_count < kBattleMessageLogSize ? message_log_count : kBattleMessageLogSize; }

const char* BattleMessageLogEntry(int index) {
    // first is the oldest message kept. With 70 recorded, first is 6, so index 0 reads slot 6 and
    // index 63 reads slot (6 + 63) % 64 = 5.
    const int first = message_log_count < kBattleMessageLogSize ? 0 : message_log_count - kBattleMessageLogSize;
    return message_log[(first + index) % kBattleMessageLogSize];
}

// Only the count goes back to 0; the old entries stay in memory but are out of reach until they
// are overwritten from slot 0.
void ClearBattleMessageLog() { message_log_count = 0; }

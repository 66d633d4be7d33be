// Battle messages: typing and holding one message the way every battle rule does, the doll names the
// messages use, and a record of the messages shown. Used by the damage, stage, ailment and item rules.
#pragma once

#include <cstdint>

constexpr int kBattleMessageBytes = 128;
constexpr int kBattleNameBytes = 32;

// Types `text` once a frame, then holds it until the hold counter exceeds MessageWaitFrames(); on that
// frame the window is reset, the hold counter returns to 0 and 0 is returned. 1 while running.
int RunBattleMessage(const char* text, std::int32_t* hold);

// The doll of `side` as messages name it: "%s" on side 0, "相手の %s" on side 1.
void FormatBattleDollName(char (&out)[kBattleNameBytes], int side);
// The doll's own name, without the side's prefix.
void FormatPlainDollName(char (&out)[kBattleNameBytes], int side);

// The messages shown to their end since the last clear (the newest 64 are kept).
constexpr int kBattleMessageLogSize = 64;
int BattleMessageLogCount();
const char* BattleMessageLogEntry(int index);
void ClearBattleMessageLog();

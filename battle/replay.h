// Replay files: the recorded stream of a network battle (header, both selection messages, both starting
// sides, then every turn word and command) and its reader. The network scene opens and closes them;
// the battle set-up, the turn start and the exchange write and read them.
#pragma once

#include <cstdint>
#include <cstdio>

struct BattleSide;
struct NetMessage;

constexpr double kReplayVersion = 1.34;
constexpr char kReplayTitle[] = "Vornhal";  // zero-filled to 32 bytes in the file
constexpr long kReplayTitleOffset = 8;
constexpr long kReplayOwnMessageOffset = 40;
constexpr long kReplayPeerMessageOffset = 1020;
constexpr long kReplaySidesOffset = 2000;
constexpr long kReplayStreamOffset = 4852;  // everything before the battle stream
constexpr int kReplayTurnStartBytes = 8;    // own word, peer word
constexpr int kReplayExchangeBytes = 50;    // own command, peer command
// A replay larger than this is refused: about 50,000 turns, far beyond any real battle.
constexpr long kReplayMaxBytes = 8L << 20;

// The replay being written or read (null when none is open) and its mode (0 writing, 1 reading).
extern std::FILE* replay_file;
extern std::uint8_t replay_mode;

// Mode 0 creates a new replay named by the local time in save\replay (name ignored); mode 1 opens the
// named replay there for reading. 1 opened; 0 not (one is already open, or it cannot be created or is
// not a playable replay), always with a log line.
int OpenReplay(const char* name, int mode);
// Appends size bytes while a replay is open for writing; otherwise nothing.
void WriteReplay(const void* buffer, int size);
// 1 when one whole block of size bytes was read; 0 when no replay is open for reading, it is at its end
// or the block is cut off.
int ReadReplay(void* buffer, int size);
// True when a replay is open for reading and nothing of it is left: the recording stopped here.
bool ReplayAtItsEnd();
// Closes the replay (the network scene, before the next battle or playback).
void CloseReplay();
bool IsRecordingReplay();

// The records after the header, read by the network scene and the battle set-up: each is checked where
// it enters (names cut inside their fields, the active slot 0-5 or none); 0 when it is missing or bad.
int ReadReplayMessage(NetMessage* message);
int ReadReplaySide(BattleSide* side);
// Checks the two starting sides that come next in the replay being read, as the battle set-up will
// read them, and leaves the file where it was: 1 when both pass, 0 (logged) when one fails or is cut.
int CheckReplaySidesAhead();

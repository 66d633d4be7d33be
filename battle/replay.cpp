// Replay files: create, open, append, read back and check the records of a recorded network battle.
// Used by the network scene, the battle set-up, the turn start and the command exchange.
#include "battle/replay.h"

#include <cstring>
#include <vector>

#include "battle/battle_command.h"
#include "battle/battle_records.h"
#include "kit/file.h"
#include "net/net_services.h"

std::FILE* replay_file = nullptr;
std::uint8_t replay_mode = 0;

namespace {

constexpr char kReplayFolder[] = "save\\replay";
constexpr int kMaxReplayNameBytes = 256;
constexpr int kMaxSameSecondReplays = 100;

// Size of an open file, its position left at the start.
long FileSize(std::FILE* f) {
    if (std::fseek(f, 0, SEEK_END) != 0) return -1;
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    return size;
}

void ForgetReplay() {
    if (replay_file) std::fclose(replay_file);
    replay_file = nullptr;
}

int OpenForReading(const char* name) {
    if (!name || !name[0]) return 0;
    if (std::strlen(name) > static_cast<std::size_t>(kMaxReplayNameBytes)) {
        KitLogFormat("replay: the name is too long");
        return 0;
    }
    char path[kMaxReplayNameBytes + sizeof(kReplayFolder) + 2];
    std::snprintf(path, sizeof(path), "%s\\%s", kReplayFolder, name);
    replay_file = KitFOpen(path, "rb");
    if (!replay_file) {
        KitLogFormat("replay: cannot open %s", path);
        return 0;
    }
    // A file shorter than the header cannot start a battle, and one past the limit is not a replay
    // this game wrote: both are refused before anything of them is used.
    const long size = FileSize(replay_file);
    if (size < kReplayStreamOffset || size > kReplayMaxBytes) {
        KitLogFormat("replay: %s has %ld bytes; a replay has %ld to %ld", path, size, kReplayStreamOffset,
                     kReplayMaxBytes);
        ForgetReplay();
        return 0;
    }
    double version = 0;
    char title[32] = {};
    const bool read = ReadReplay(&version, sizeof(version)) == 1 && ReadReplay(title, sizeof(title)) == 1;
    if (!read || !IsReplayPlayable(version) || std::strncmp(title, kReplayTitle, sizeof(title)) != 0) {
        KitLogFormat("replay: %s is not a replay of this game's version", path);
        ForgetReplay();
        return 0;
    }
    return 1;
}

// Two recordings may start in the same second: the second one takes the next free suffix instead of
// truncating the first.
int CreateForWriting() {
    KitDateTime t{};
    KitLocalTime(&t);
    char base[sizeof(kReplayFolder) + 32];
    std::snprintf(base, sizeof(base), "%s\\%02d%02d%02d_%02d%02d%02d", kReplayFolder, t.year % 100, t.month,
                  t.day, t.hour, t.minute, t.second);
    char path[sizeof(base) + 16];
    for (int n = 1; n <= kMaxSameSecondReplays; ++n) {
        if (n == 1) std::snprintf(path, sizeof(path), "%s.rep", base);
        else std::snprintf(path, sizeof(path), "%s_%d.rep", base, n);
        replay_file = KitFOpen(path, "wbx");
        if (replay_file) break;
        if (!KitFileExists(path)) break;  // not a name clash: the folder cannot be written
    }
    if (!replay_file) {
        KitLogFormat("replay: cannot create a replay in %s; the battle is not recorded", kReplayFolder);
        return 0;
    }
    char title[32] = {};
    std::memcpy(title, kReplayTitle, sizeof(kReplayTitle));
    const double version = kReplayVersion;
    WriteReplay(&version, sizeof(version));
    WriteReplay(title, sizeof(title));
    return 1;
}

}  // namespace

int OpenReplay(const char* name, int mode) {
    KitCreateDirectory("save");
    KitCreateDirectory(kReplayFolder);
    if (replay_file) {
        KitLogFormat("replay: one is already open");
        return 0;
    }
    replay_mode = static_cast<std::uint8_t>(mode);
    return mode ? OpenForReading(name) : CreateForWriting();
}

void WriteReplay(const void* buffer, int size) {
    if (!replay_file || replay_mode != 0 || size <= 0) return;
    if (std::fwrite(buffer, static_cast<std::size_t>(size), 1, replay_file) != 1)
        KitLogFormat("replay: a write failed; the recording is incomplete");
}

int ReadReplay(void* buffer, int size) {
    if (!replay_file || replay_mode == 0 || size <= 0 || std::feof(replay_file)) return 0;
    // Read aside first: a block cut off by the end of the file leaves the caller's record as it was.
    std::vector<unsigned char> block(static_cast<std::size_t>(size));
    const std::size_t got = std::fread(block.data(), 1, block.size(), replay_file);
    if (got != block.size()) {
        if (std::ferror(replay_file)) KitLogFormat("replay: a read failed");
        else if (got > 0) KitLogFormat("replay: the file ends inside a record of %d bytes", size);
        return 0;
    }
    std::memcpy(buffer, block.data(), block.size());
    return 1;
}

bool ReplayAtItsEnd() {
    if (!replay_file || replay_mode == 0) return false;
    if (std::feof(replay_file)) return true;
    const int next = std::fgetc(replay_file);
    if (next == EOF) return std::ferror(replay_file) == 0;
    std::ungetc(next, replay_file);
    return false;
}

void CloseReplay() { ForgetReplay(); }

bool IsRecordingReplay() { return replay_file && replay_mode == 0; }

int ReadReplayMessage(NetMessage* message) {
    if (ReadReplay(message, sizeof(*message)) != 1) return 0;
    CutNameField(message->player_name, sizeof(message->player_name));
    return 1;
}

int ReadReplaySide(BattleSide* side) {
    if (ReadReplay(side, sizeof(*side)) != 1) return 0;
    CutNameField(side->handler_name, sizeof(side->handler_name));
    CutNameField(side->doll.name, sizeof(side->doll.name));
    if (side->active_slot > 5 && side->active_slot != 255) {
        KitLogFormat("replay: a side's active slot %d is out of range", side->active_slot);
        return 0;
    }
    return 1;
}

int CheckReplaySidesAhead() {
    if (!replay_file || replay_mode == 0) return 0;
    const long at = std::ftell(replay_file);
    if (at < 0) return 0;
    BattleSide sides[2];
    const int pass = ReadReplaySide(&sides[0]) != 0 && ReadReplaySide(&sides[1]) != 0 ? 1 : 0;
    if (!pass) KitLogFormat("replay: the starting sides fail the side check");
    std::clearerr(replay_file);
    std::fseek(replay_file, at, SEEK_SET);
    return pass;
}

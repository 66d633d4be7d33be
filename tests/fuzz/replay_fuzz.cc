// libFuzzer target of the replay reader and the command checks: the input is a replay file. It is
// opened as a playback would open it, its messages and sides are read and checked, and its stream is
// walked as turn words and command pairs; every command the checks accept must be safe to use.
// The input's first byte also serves as the mask of live party slots, and every 25-byte window of
// the input is offered to the command check directly.
// Seeds: VORNHAL_FUZZ_SEEDS=<corpus folder> ./replay_fuzz <corpus folder> -max_len=16384 writes a few
// replays in this game's format into the corpus before fuzzing.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "battle/battle_command.h"
#include "battle/battle_records.h"
#include "battle/replay.h"
#include "kit/file.h"
#include "kit/sjis.h"
#include "net/net_services.h"
#include "tests/fuzz/fuzz_game_folder.h"

namespace {

using fuzz_folder::DiskPath;
using fuzz_folder::WriteFile;

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// A name field after its cut: terminated inside the field, never ending in half a character.
void CheckName(const char* field, std::size_t size) {
    const std::size_t len = strnlen(field, size);
    Check(len < size);
    for (std::size_t i = 0; i < len;) i += KitSjisCharBytes(field, i, len);
}

void CheckAccepted(const BattleCommand& c, unsigned live) {
    Check(c.menu_entry <= 3);
    Check(c.skill_slot >= -1 && c.skill_slot <= 3);
    Check(c.skill_id < 1024 && c.item < 1024 && c.switch_mode <= 3);
    Check(c.switch_slot == 255 || (c.switch_slot < 6 && (live & (1u << c.switch_slot))));
}

void WriteSeeds(const std::string& corpus) {
    std::vector<std::uint8_t> file(kReplayStreamOffset, 0);
    const double version = kReplayVersion;
    std::memcpy(file.data(), &version, sizeof(version));
    std::memcpy(file.data() + kReplayTitleOffset, kReplayTitle, sizeof(kReplayTitle));
    BattleSide side{};
    std::memcpy(side.handler_name, "handler", 7);
    std::memcpy(file.data() + kReplaySidesOffset, &side, sizeof(side));
    std::memcpy(file.data() + kReplaySidesOffset + sizeof(side), &side, sizeof(side));
    for (int turns = 0; turns < 4; ++turns) {
        std::vector<std::uint8_t> seed = file;
        for (int t = 0; t < turns; ++t) {
            const std::uint32_t words[2] = {kTurnSyncWord, t == 2 ? kOldTurnSyncWord : kTurnSyncWord};
            const auto* w = reinterpret_cast<const std::uint8_t*>(words);
            seed.insert(seed.end(), w, w + sizeof(words));
            BattleCommand c{};
            c.skill_slot = t % 4;
            c.skill_id = static_cast<std::uint16_t>(40 + t);
            c.switch_slot = t == 1 ? 2 : 255;
            c.version = kBattleCommandVersion;
            c.turn = t + 1;
            const auto* b = reinterpret_cast<const std::uint8_t*>(&c);
            seed.insert(seed.end(), b, b + sizeof(c));
            seed.insert(seed.end(), b, b + sizeof(c));
        }
        WriteFile(corpus + "/seed" + std::to_string(turns) + ".rep", seed.data(), seed.size());
    }
}

}  // namespace

int KitLogFormat(const char*, ...) { return 0; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    (void)argc;
    (void)argv;
    fuzz_folder::MakeFolder("vornhal-replay-fuzz");
    if (const char* corpus = std::getenv("VORNHAL_FUZZ_SEEDS")) WriteSeeds(corpus);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const unsigned live = size ? data[0] & 0x3F : 0;
    for (std::size_t at = 0; at + sizeof(BattleCommand) <= size && at < 512; ++at) {
        BattleCommand c;
        std::memcpy(&c, data + at, sizeof(c));
        if (IsAcceptableCommand(c, live)) CheckAccepted(c, live);
    }

    KitCreateDirectory("save");
    KitCreateDirectory("save\\replay");
    WriteFile(DiskPath("save\\replay\\fuzz.rep"), data, size);
    if (OpenReplay("fuzz.rep", 1) != 1) {
        Check(replay_file == nullptr);
        return 0;
    }
    Check(size >= static_cast<std::size_t>(kReplayStreamOffset));
    NetMessage message;
    for (int k = 0; k < 2; ++k)
        if (ReadReplayMessage(&message)) CheckName(message.player_name, sizeof(message.player_name));
    BattleSide side;
    for (int k = 0; k < 2; ++k) {
        if (ReadReplaySide(&side)) {
            CheckName(side.handler_name, sizeof(side.handler_name));
            CheckName(side.doll.name, sizeof(side.doll.name));
            Check(side.active_slot < 6 || side.active_slot == 255);
        }
    }
    // The stream as a playback meets it: a turn's two words, then command pairs.
    for (int guard = 0; guard < 100000; ++guard) {
        std::uint32_t words[2];
        if (!ReadReplay(&words[0], 4) || !ReadReplay(&words[1], 4)) break;
        IsKnownVersionWord(words[1]);
        BattleCommand own, peer;
        if (!ReadReplay(&own, sizeof(own))) break;
        if (IsAcceptableCommand(own, live)) CheckAccepted(own, live);
        // A recording that stops after its own command is a battle whose link was lost there.
        if (ReplayAtItsEnd() || !ReadReplay(&peer, sizeof(peer))) break;
        if (IsAcceptableCommand(peer, live)) CheckAccepted(peer, live);
    }
    CloseReplay();
    Check(replay_file == nullptr);
    return 0;
}

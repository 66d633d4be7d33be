// libFuzzer target of what the replay list reads of a replay: the input is a whole file (or any prefix
// of one). Its version is read as the list reads it, and it is opened and its two selections read and
// checked as a playback does; selections that are taken must hold what the checks promise, and a file
// that is refused must leave the battle's selection buffers untouched.
// Seeds: VORNHAL_FUZZ_SEEDS=<corpus folder> ./net_replay_fuzz <corpus folder> writes a valid replay.
#include "battle/replay.h"
#include "net/replay_list.h"
#include "tests/fuzz/fuzz_game_folder.h"
#include "tests/fuzz/net_fuzz_support.h"

namespace {

using fuzz_folder::DiskPath;
using fuzz_folder::WriteFile;

void WriteSeeds(const std::string& corpus) {
    mkdir(corpus.c_str(), 0755);
    std::vector<std::uint8_t> file(kReplayStreamOffset, 0);
    const double version = kReplayVersion;
    std::memcpy(file.data(), &version, sizeof(version));
    std::memcpy(file.data() + kReplayTitleOffset, kReplayTitle, sizeof(kReplayTitle));
    for (int rule = 0; rule < 3; ++rule) {
        const NetMessage own = FuzzValidMessage(1, kNetPhaseSelection, rule);
        const NetMessage peer = FuzzValidMessage(5, kNetPhaseSelection, rule);
        std::memcpy(file.data() + kReplayOwnMessageOffset, &own, sizeof(own));
        std::memcpy(file.data() + kReplayPeerMessageOffset, &peer, sizeof(peer));
        WriteFile(corpus + "/seed" + std::to_string(rule) + ".rep", file.data(), file.size());
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_folder::MakeFolder("vornhal-net-replay-fuzz");
    if (const char* corpus = std::getenv("VORNHAL_FUZZ_SEEDS")) WriteSeeds(corpus);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KitCreateDirectory("save");
    KitCreateDirectory("save\\replay");
    WriteFile(DiskPath("save\\replay\\fuzz.rep"), data, size);
    const double version = ReadReplayVersion("fuzz.rep");
    if (size < 8) Check(version == 0);
    else Check(std::memcmp(&version, data, 8) == 0 || version != version);
    std::memset(&net_own_selection, 0xAB, sizeof(net_own_selection));
    std::memset(&net_peer_selection, 0xAB, sizeof(net_peer_selection));
    if (OpenReplay("fuzz.rep", 1) != 1) return 0;
    if (ReadReplaySelections()) {
        Check(size >= static_cast<std::size_t>(kReplayPeerMessageOffset) + sizeof(NetMessage));
        CheckAccepted(&net_own_selection, net_own_selection.rule);
        CheckAccepted(&net_peer_selection, net_own_selection.rule);
        Check(net_own_selection.battle_seed == net_peer_selection.battle_seed);
    } else {
        for (std::size_t i = 0; i < sizeof(NetMessage); ++i)
            Check(reinterpret_cast<const unsigned char*>(&net_own_selection)[i] == 0xAB &&
                  reinterpret_cast<const unsigned char*>(&net_peer_selection)[i] == 0xAB);
    }
    CloseReplay();
    return 0;
}

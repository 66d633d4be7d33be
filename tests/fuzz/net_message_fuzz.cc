// libFuzzer target of the peer-message checks: the input is a hello, a selection, or a hello and its
// selection (two messages), each checked under every rule as the handshake and the exchange check them;
// whatever is accepted must hold what the checks promise.
// Seeds: VORNHAL_FUZZ_SEEDS=<corpus folder> ./net_message_fuzz <corpus folder> writes valid messages.
#include <fstream>

#include "tests/fuzz/net_fuzz_support.h"

namespace {

void WriteSeeds(const char* folder) {
    mkdir(folder, 0755);
    for (int rule = 0; rule < 3; ++rule) {
        NetMessage hello = FuzzValidMessage(1, kNetPhaseHello, rule);
        NetMessage selection = hello;
        selection.phase = kNetPhaseSelection;
        std::ofstream out(std::string(folder) + "/pair" + std::to_string(rule), std::ios::binary);
        out.write(reinterpret_cast<const char*>(&hello), sizeof(hello));
        out.write(reinterpret_cast<const char*>(&selection), sizeof(selection));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* corpus = std::getenv("VORNHAL_FUZZ_SEEDS")) WriteSeeds(corpus);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    NetMessage first{}, second{};
    std::memcpy(&first, data, size < 980 ? size : 980);
    if (size > 980) std::memcpy(&second, data + 980, size - 980 < 980 ? size - 980 : 980);
    for (int rule = 0; rule < 3; ++rule) {
        for (int phase : {kNetPhaseHello, kNetPhaseSelection}) {
            NetMessage m = first;
            if (CheckNetMessage(&m, phase, rule, "fuzz") == kNetMessageOk) CheckAccepted(&m, rule);
        }
        NetMessage hello = first, selection = second;
        if (CheckNetMessage(&hello, kNetPhaseHello, rule, "fuzz") != kNetMessageOk) continue;
        if (CheckNetMessage(&selection, kNetPhaseSelection, rule, "fuzz") != kNetMessageOk) continue;
        if (!SelectionMatchesHello(selection, hello, hello.battle_seed, rule)) continue;
        CheckAccepted(&selection, rule);
        int count = 0;
        for (const StoredDoll& doll : selection.dolls) count += StoredDollSpecies(doll) != 0;
        Check(rule == 0 ? count == 3 : count >= 3 && count <= 6);
    }
    return 0;
}

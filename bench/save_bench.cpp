// Save file benchmark: the whole save (prepare, checksum, pack, scramble, write) and the whole load of a
// well-filled game, and the packer and checksum on their own. Run by hand in a Release build.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/data_tables.h"
#include "data/doll_services.h"
#include "data/player_state.h"
#include "data/save_file.h"
#include "kit/system.h"
#include "kit/test.h"

namespace {

// A game well into play: a full party, 600 box dolls, a bag with items, flags and map objects.
class SaveBenchGame {
  public:
    SaveBenchGame() {
        char tmpl[] = "/tmp/vornhal_save_bench_XXXXXX";
        made_ = mkdtemp(tmpl) != nullptr;
        root_ = made_ ? tmpl : "/tmp";
        KitTestOptions options;
        options.game_folder = root_.c_str();
        options.virtual_clock = false;
        KitTestBegin(options);
        // The game saves only with its keys read whole from EFile.bin.
        std::filesystem::create_directories(root_ + "/dat/vh_dat1/common");
        std::vector<std::uint32_t> keys(kEFileKeyCount);
        for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = static_cast<std::uint32_t>(i * 2654435761u);
        std::ofstream(root_ + "/dat/vh_dat1/common/EFile.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(keys.data()), static_cast<std::streamsize>(keys.size() * 4));
        LoadEFile();
        NewGameState();
        KitSeedRandom(12345);
        for (int i = 0; i < 606; ++i) {
            DollCore c;
            std::memset(&c, 0, sizeof(c));
            CreateDoll(static_cast<std::uint16_t>(1 + i % 40), &c, static_cast<std::uint8_t>(i % 4),
                       5 + i % 90);
            SetDollOrigin(0, &c, static_cast<std::uint16_t>(i % 60));
            if (AddDollToPartyOrBox(&c) < 0) break;
        }
        for (int id = 1; id < 640; id += 3) AddItem(1 + id % 50, id);
        for (int f = 0; f < 8192; f += 7) SetEventFlag(f, true);
        for (int m = 0; m < 512; m += 5) {
            for (int o = 0; o < 1024; o += 11) SetMapObjectActive(m, o, (m + o) % 3 != 0);
        }
        for (int o = 1; o < 1024; ++o) {
            player_state.object_x[o] = static_cast<std::int16_t>(o % 64);
            player_state.object_y[o] = static_cast<std::int16_t>(o / 64);
        }
        player_state.play_frames = 60ull * 60 * 60 * 37;
    }
    ~SaveBenchGame() {
        KitTestEnd();
        std::error_code ec;
        if (made_) std::filesystem::remove_all(root_, ec);  // never the shared /tmp it fell back to
    }

  private:
    std::string root_;
    bool made_ = false;
};

SaveBenchGame& Game() {
    static SaveBenchGame game;
    return game;
}

void BM_SaveWhole(benchmark::State& state) {
    Game();
    for (auto _ : state) {
        PrepareSave(nullptr);
        if (SaveWriterThread(nullptr) != 0) state.SkipWithError("the save was not written");
    }
    std::uint32_t n = CompressSaveData(reinterpret_cast<const std::uint8_t*>(&save_image), nullptr);
    state.counters["packed_bytes"] = n;
}
BENCHMARK(BM_SaveWhole)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LoadWhole(benchmark::State& state) {
    Game();
    PrepareSave(nullptr);
    SaveWriterThread(nullptr);
    for (auto _ : state) {
        if (LoadSaveGame() != 0) state.SkipWithError("the save did not load");
    }
}
BENCHMARK(BM_LoadWhole)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PackImage(benchmark::State& state) {
    Game();
    PrepareSave(nullptr);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            CompressSaveData(reinterpret_cast<const std::uint8_t*>(&save_image), nullptr));
    }
}
BENCHMARK(BM_PackImage)->Unit(benchmark::kMillisecond);

void BM_Checksum(benchmark::State& state) {
    Game();
    for (auto _ : state) benchmark::DoNotOptimize(SaveChecksum(player_state, 1234));
}
BENCHMARK(BM_Checksum)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

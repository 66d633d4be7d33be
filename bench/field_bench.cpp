// Field frame benchmark: one whole field frame (update and drawing, finished on the GPU) on the
// player's house (water, reflections, clouds, petals), and the same map with the shimmer effect.
// Run by hand in a Release build on the machine's OpenGL (Mesa llvmpipe without a GPU); goal 8 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "app/asset_queue.h"
#include "app/main_loop_state.h"
#include "app/window.h"
#include "data/data_files.h"
#include "data/player_state.h"
#include "field/field_services.h"
#include "kit/kit.h"
#include "kit/test.h"
#include "tools/mkdata/archive_output.h"
#include "tools/mkdata/field_gen.h"

namespace {

// The field's sample data in a temporary game folder, the kit started on it and map 23 entered.
class FieldBenchGame {
public:
    explicit FieldBenchGame(int effect) {
        char tmpl[] = "/tmp/vornhal_field_bench_XXXXXX";
        made_ = mkdtemp(tmpl) != nullptr;
        root_ = made_ ? tmpl : "/tmp";
        mkdata::DataSet set;
        mkdata::AddFieldMaps(set);
        mkdata::AddFieldImages(set);
        std::string error;
        mkdata::WriteDataSet(set, root_ + "/dat", false, &error);
        KitTestOptions options;
        options.game_folder = root_.c_str();
        options.virtual_clock = false;
        KitTestBegin(options);
        KitStartup();
        UseGameArchives();
        CreateGameBuffer();
        SetupFieldScreens();
        QueueFieldEffectGraphics();
        RunLoads();
        std::memset(&player_state, 0, sizeof(player_state));
        player_state.map_id = 23;
        player_state.object_dir[0] = 1;
        EnterMap();
        field_state = 0;
        draw_this_frame = 1;
        for (int i = 0; i < 8 && field_state != 3; ++i) {
            RunFieldScene();
            RunLoads();
        }
        if (effect >= 0) map_attributes.effect_kind = static_cast<std::uint8_t>(effect);
    }
    ~FieldBenchGame() {
        ReleaseMapFile();
        KitTestEnd();
        std::error_code ec;
        if (made_) std::filesystem::remove_all(root_, ec);  // never the shared /tmp it fell back to
    }
    bool Ready() const { return field_state == 3; }

    // One frame of the field, waited for on the GPU through a one-pixel readback.
    void Frame() {
        KitSetDrawTarget(game_buffer);
        RunFieldScene();
        unsigned char pixel[4];
        KitTestReadPixels(game_buffer, 0, 0, 1, 1, pixel);
    }

private:
    static void RunLoads() {
        while (load_queue_count > 0) {
            load_step_allowed = 1;
            load_budget_spent = 0;
            loads_this_frame = 0;
            frame_start_ms = KitMilliseconds();
            RunAssetLoadQueue();
        }
    }
    std::string root_;
    bool made_ = false;
};

void FieldFrame(benchmark::State& state, int effect) {
    FieldBenchGame game(effect);
    if (!game.Ready()) {
        state.SkipWithError("map 23 did not load");
        return;
    }
    for (auto _ : state) game.Frame();
}

void BM_FieldFrameHouse(benchmark::State& state) { FieldFrame(state, -1); }
BENCHMARK(BM_FieldFrameHouse)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_FieldFrameShimmer(benchmark::State& state) { FieldFrame(state, 6); }
BENCHMARK(BM_FieldFrameShimmer)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();

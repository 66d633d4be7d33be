// Screenshot benchmark, run by hand: what key P costs the frame that takes the picture. The real main
// loop runs frames of the loading screen (its particles move every frame); one benchmark takes a picture
// in every frame, the other none. The writer thread is held back until the frame has ended and is waited
// for outside the timing, so the time of a frame is the frame's own work: for the frame with a picture,
// the read-back of the game buffer. Times are process CPU (the software rasteriser's threads included);
// the counter main_cpu_ms is the main thread's CPU alone.
// Usage: SDL_VIDEODRIVER=offscreen ./screenshot_bench from a release build.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "app/action_input.h"
#include "app/loading_screen.h"
#include "app/main_loop.h"
#include "app/main_loop_state.h"
#include "app/scenes.h"
#include "app/screenshot_writer.h"
#include "app/settings.h"
#include "app/window.h"
#include "kit/kit.h"
#include "kit/test.h"
#include "tools/mkdata/dataset.h"

namespace {

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The writer waits for this before it writes, so that none of its work falls inside a timed frame.
std::atomic<bool> writer_released{false};
int HeldWrite(const KitPixels& picture) {
    while (!writer_released.load()) KitSleep(1);
    return WriteScreenshot(picture);
}

// A game folder with the loading screen's images, the kit drawing for real, the main loop's globals at
// their start values and the loading screen up.
class ScreenshotBenchGame {
public:
    ScreenshotBenchGame() {
        char tmpl[] = "/tmp/vornhal_screenshot_bench_XXXXXX";
        made_ = mkdtemp(tmpl) != nullptr;
        root_ = made_ ? tmpl : "/tmp";
        mkdata::DataSet set;
        mkdata::AddBootFiles(set);
        for (const auto& [path, bytes] : set.Files()) {
            std::string disk = root_ + "/" + path;
            for (char& c : disk)
                if (c == '\\') c = '/';
            std::filesystem::create_directories(std::filesystem::path(disk).parent_path());
            if (std::FILE* f = std::fopen(disk.c_str(), "wb")) {
                std::fwrite(bytes.data(), 1, bytes.size(), f);
                std::fclose(f);
            }
        }
        KitTestOptions options;
        options.game_folder = root_.c_str();
        options.record = KitRecordMode::Off;
        options.quiet_log = true;
        KitTestBegin(options);
        settings_block.window_width = 960.0f;
        settings_block.window_height = 720.0f;
        settings_block.windowed = 1;
        ok_ = KitStartup() == 0 && CreateGameBuffer() == 0;
        CreateMenuScreens();
        scene_id = SceneLoadTitle;
        screenshot_write_function = HeldWrite;
    }
    ~ScreenshotBenchGame() {
        writer_released = true;
        WaitScreenshotWriter();
        KitTestEnd();
        std::error_code ec;
        if (made_) std::filesystem::remove_all(root_, ec);  // never the shared /tmp it fell back to
    }
    bool ok() const { return ok_; }
    // One frame of the main loop on the loading screen, kept up rather than left after its 180 frames.
    bool Frame() {
        loading_screen.counter = 0;
        return KitPumpMessages() == 0 && RunFrame() == 0 && scene_id == SceneLoadTitle;
    }
    // The held writer let go and waited for, and its file removed, so the names never run out.
    void FinishPicture() {
        writer_released = true;
        WaitScreenshotWriter();
        writer_released = false;
        std::error_code ec;
        std::filesystem::remove_all(root_ + "/save/screenshots", ec);
    }

private:
    std::string root_;
    bool made_ = false;
    bool ok_ = false;
};

ScreenshotBenchGame& Game() {
    static ScreenshotBenchGame game;
    return game;
}

void RunFrames(benchmark::State& state, bool picture) {
    ScreenshotBenchGame& game = Game();
    if (!game.ok()) {
        state.SkipWithError("the kit did not start");
        return;
    }
    for (int i = 0; i < 10; ++i) game.Frame();
    double main_ms = 0.0;
    for (auto _ : state) {
        if (picture) screenshot_pending = 1;  // as a press of P leaves it
        const double before = ThreadCpuMs();
        const bool ok = game.Frame();
        main_ms += ThreadCpuMs() - before;
        state.PauseTiming();
        if (!ok) state.SkipWithError("the loading screen ended");
        if (picture) {
            if (screenshot_pending != 0 || ScreenshotsWaiting() != 1) state.SkipWithError("no picture was taken");
            game.FinishPicture();
        }
        state.ResumeTiming();
    }
    state.counters["main_cpu_ms"] = benchmark::Counter(main_ms / static_cast<double>(state.iterations()));
}

void BM_FrameWithoutPicture(benchmark::State& state) { RunFrames(state, false); }
void BM_FrameWithPicture(benchmark::State& state) { RunFrames(state, true); }

BENCHMARK(BM_FrameWithoutPicture)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(2.0);
BENCHMARK(BM_FrameWithPicture)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

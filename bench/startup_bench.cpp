// Start-up benchmark, run by hand: the game as its own main() starts it (the globals, the start-up, the
// main loop), in the folder this program lives in (the build folder, with the sample data), each run in
// a fresh child process, stopped when the first frame goes to the window. Prints the main thread's CPU
// time from main() to that frame, and the whole process's (the software rasteriser's threads too), per
// run and as min / median / max. CPU time holds on a busy machine where wall time does not.
// Usage: startup_bench [runs] (default 9), with SDL_VIDEODRIVER=offscreen for a machine without a screen.
#include <SDL.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/init_globals.h"
#include "app/main_loop.h"
#include "bench/bench_repetitions.h"

namespace {

int report_fd = -1;  // the child's end of the pipe to the parent

double ClockMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

// The first frame shown ends the child: this definition stands in for SDL's, which the kit calls to show
// a frame.
extern "C" void SDL_GL_SwapWindow(SDL_Window*) {
    const double times[2] = {ClockMs(CLOCK_THREAD_CPUTIME_ID), ClockMs(CLOCK_PROCESS_CPUTIME_ID)};
    if (report_fd >= 0 && write(report_fd, times, sizeof(times)) != static_cast<ssize_t>(sizeof(times))) _exit(2);
    _exit(0);
}

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 9;
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<double> main_ms, process_ms;
    for (int run = 0; run < runs; ++run) {
        int fds[2];
        if (pipe(fds) != 0) return 1;
        const pid_t child = fork();
        if (child < 0) return 1;
        if (child == 0) {
            close(fds[0]);
            report_fd = fds[1];
            // As main() does.
            InitGlobals();
            WinMain();
            _exit(3);  // the loop ended without showing a frame
        }
        close(fds[1]);
        double times[2] = {0, 0};
        const bool got = read(fds[0], times, sizeof(times)) == static_cast<ssize_t>(sizeof(times));
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (!got) {
            std::fprintf(stderr, "run %d showed no frame (exit status %d)\n", run, status);
            return 1;
        }
        std::printf("run %d: main thread %.1f ms, process %.1f ms of CPU to the first frame\n", run, times[0], times[1]);
        main_ms.push_back(times[0]);
        process_ms.push_back(times[1]);
    }
    std::printf("\nCPU time from main() to the first frame shown, over %d runs\n", runs);
    std::printf("%-14s %8s %8s %8s\n", "", "min ms", "median", "max ms");
    std::printf("%-14s %8.1f %8.1f %8.1f\n", "main thread", bench::Quantile(main_ms, 0.0), bench::Quantile(main_ms, 0.5),
                bench::Quantile(main_ms, 1.0));
    std::printf("%-14s %8.1f %8.1f %8.1f\n", "whole process", bench::Quantile(process_ms, 0.0),
                bench::Quantile(process_ms, 0.5), bench::Quantile(process_ms, 1.0));
    return 0;
}

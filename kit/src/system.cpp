// Process set-up, start-up and shut-down of the kit, its log, message boxes, clocks, worker threads,
// handle release and the headless test harness.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "kit/file.h"
#include "kit/system.h"
#include "kit/test.h"
#include "kit_internal.h"

namespace kit {
namespace {

std::mutex log_mutex;
bool log_to_file = false;
std::vector<KitTestMessageBox> unshown_boxes;

const auto process_start = std::chrono::steady_clock::now();
std::atomic<std::int64_t> virtual_ms{0};
bool fixed_local_time = false;
KitDateTime local_time_value{};

// How long shut-down waits for a worker thread (a save writer) still running before it lets it go.
constexpr int kThreadShutdownWaitMs = 20000;

// Waits until the thread's function has returned, at most until `deadline`; joins it then, else lets it
// go. Either way the std::thread is left unjoinable, so no destructor ends the process. True if joined.
bool EndWorkerThread(std::thread& thread, const std::atomic<bool>& done,
                     std::chrono::steady_clock::time_point deadline) {
    while (!done.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!thread.joinable()) return true;
    if (!done.load()) {
        thread.detach();
        return false;
    }
    thread.join();
    return true;
}

struct ThreadRec {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
    std::shared_ptr<std::atomic<int>> result;
};

// The worker threads by handle.
std::map<int, ThreadRec> threads;

// Waits for every worker thread still running, at most the shut-down wait in all, and joins it; one
// that has not ended by then is detached with a log line. Either way no joinable std::thread is left
// whose destructor would end the process at exit. A worker that ends the process itself (std::exit on
// its own thread) is let go at once: it cannot wait for itself.
void FinishWorkerThreads() {
    const int wait_ms = core().testing ? core().test.shutdown_wait_ms : kThreadShutdownWaitMs;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    for (auto& [h, rec] : threads) {
        if (rec.thread.get_id() == std::this_thread::get_id()) {
            rec.thread.detach();
            continue;
        }
        if (!EndWorkerThread(rec.thread, *rec.done, deadline))
            KitLogFormat("worker thread %d did not end within %d ms at shut-down; it is left running", h,
                         wait_ms);
    }
    for (const auto& entry : threads) ForgetHandle(entry.first);
    threads.clear();
}

// A process may end without KitShutdown (std::exit from anywhere: an error exit, a fuzz run's end)
// while a worker still runs, a save writer in the middle of its file. The worker uses the kit (the game
// folder in the core, the folder listings, the log) and the game's records until it returns, so it is
// finished before any of them is destroyed: the first worker's start registers the finish as an exit
// handler, after all of those were made, and exit runs a handler before the destructors of everything
// made before it was registered.
void FinishWorkersBeforeExit() {
    static const bool registered = [] {
        // What a worker reaches that is made on first use is made now, so that it outlives the handler.
        core();
        Cp932ToCodePoint('A', 0);
        return std::atexit(FinishWorkerThreads) == 0;
    }();
    (void)registered;
}

std::string ExecutableFolder() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0) return ".";
    buf[n] = '\0';
    std::string path(buf);
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

// Logging out of the desktop sends SIGHUP. It asks the game to end as SIGTERM and SIGINT do (SDL turns
// those into a quit event), so the game goes through its exit sequence; a game started with SIGHUP
// ignored (nohup) keeps ignoring it.
volatile sig_atomic_t hangup_taken = 0;
bool hangup_caught = false;

void TakeHangup(int) { hangup_taken = 1; }

void CatchHangup() {
    struct sigaction now = {};
    if (sigaction(SIGHUP, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) return;
    struct sigaction take = {};
    take.sa_handler = TakeHangup;
    take.sa_flags = SA_RESTART;
    sigemptyset(&take.sa_mask);
    hangup_taken = 0;
    hangup_caught = sigaction(SIGHUP, &take, nullptr) == 0;
}

void ReleaseHangup() {
    if (hangup_caught) signal(SIGHUP, SIG_DFL);
    hangup_caught = false;
    hangup_taken = 0;
}

bool IsHeadless() {
    if (core().testing) return core().test.headless;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::string(driver) == "offscreen";
}

}  // namespace

bool HangupTaken() { return hangup_taken != 0; }

Core& core() {
    static Core c;
    return c;
}

bool VirtualClock() { return core().testing && core().test.virtual_clock; }
void AdvanceVirtualMs(int ms) {
    if (ms > 0) virtual_ms += ms;
}

}  // namespace kit

using kit::core;

int KitProcessInit() {
    if (core().process_ready) return 0;
    core().process_ready = true;
    core().main_thread = SDL_ThreadID();
    if (core().game_folder.empty()) {
        core().game_folder = kit::ExecutableFolder();
        if (chdir(core().game_folder.c_str()) != 0) {
            std::fprintf(stderr, "vornhal: cannot enter the game folder %s\n", core().game_folder.c_str());
            return -1;
        }
    }
    kit::Cp932ToCodePoint('A', 0);  // builds the CP932 table
    return kit::FileProcessInit();
}

int KitSetStartupFlagA(int) { return 0; }
int KitSetStartupFlagB(int) { return 0; }
int KitSetFontParam(int) { return 0; }
int KitSetImageLoadFlag(int) { return 0; }
int KitSetImageLoadOption(int) { return 0; }
int KitSetFontOption(int) { return 0; }
int KitSetWindowStyle(int) { return 0; }

int KitSetLogFile(int on) {
    std::lock_guard<std::mutex> lock(kit::log_mutex);
    kit::log_to_file = on != 0;
    return 0;
}

int KitLogFormat(const char* fmt, ...) {
    if (!fmt) return -1;
    char buf[2048];
    va_list ap;
    va_start(ap, fmt);
    int n = std::vsnprintf(buf, sizeof(buf), fmt, ap);
    va_end(ap);
    if (n < 0) return -1;
    // The game's log texts are Shift-JIS; the terminal reads UTF-8.
    std::string line = kit::SjisToUtf8(buf);
    // Every entry is one line in both places, whether the caller ended it or not.
    const std::size_t len = std::strlen(buf);
    std::lock_guard<std::mutex> lock(kit::log_mutex);
    if (!(core().testing && core().test.quiet_log)) {
        std::fputs(line.c_str(), stderr);
        if (line.empty() || line.back() != '\n') std::fputc('\n', stderr);
    }
    if (kit::log_to_file) {
        std::string path = core().game_folder + "/Log.txt";
        if (std::FILE* f = std::fopen(path.c_str(), "ab")) {
            std::fputs(buf, f);
            if (len == 0 || buf[len - 1] != '\n') std::fputc('\n', f);
            std::fclose(f);
        }
    }
    return 0;
}

int KitSetRunInBackground(int on) {
    core().run_in_background = on != 0;
    return 0;
}

int KitStartup() {
    if (core().started) return 0;
    if (KitProcessInit() != 0) return -1;
    if (kit::IsHeadless()) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK) != 0) {
        KitLogFormat("SDL could not start: %s", SDL_GetError());
        return -1;
    }
    core().quit = false;
    if (kit::WindowStartup() != 0 || kit::GfxStartup() != 0) {
        kit::GfxShutdown();
        kit::WindowShutdown();
        SDL_Quit();
        return -1;
    }
    kit::InputStartup();
    if (kit::AudioStartup() != 0) KitLogFormat("sound is off: the audio device could not be opened");
    kit::TextStartup();
    kit::CatchHangup();
    core().started = true;
    return 0;
}

int KitShutdown() {
    // Worker threads may run without the window (tests, tools): they are finished either way.
    kit::FinishWorkerThreads();
    if (!core().started) return 0;
    kit::MovieShutdown();
    kit::NetShutdown();
    kit::TextShutdown();
    kit::AudioShutdown();
    kit::FileShutdown();
    kit::InputShutdown();
    kit::GfxShutdown();
    kit::WindowShutdown();
    SDL_Quit();
    kit::ReleaseHangup();
    core().started = false;
    return 0;
}

int KitGraphicsCapability() { return core().started && core().gl ? 1 : 0; }

namespace kit {
namespace {

// The signals that ask the game to end: a service manager, a terminal's Ctrl+C, logging out.
constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};
// The process group of the box on screen (0 when none) and the ending signal that came while it was up.
volatile sig_atomic_t box_group = 0;
volatile sig_atomic_t box_ended_by = 0;

void CloseBoxOnSignal(int sig) {
    box_ended_by = sig;
    if (box_group > 0) kill(-box_group, SIGTERM);
}

// In the box's process and the helpers it starts (the library shows a box from a helper process of its
// own, or from another program): an ending signal ends the whole group at once, so no helper is left
// behind with the box on screen.
void EndBoxGroup(int) { kill(0, SIGKILL); }

// The box runs in a process of its own, in a group of its own (the box may start helpers of its own),
// and the game waits for it. A box waits for its button in a loop that no signal breaks, so while it is
// up an ending signal closes its whole group instead; the group also ends with the game, however the
// game ends (SIGKILL, SIGQUIT, a crash). `stand_in`: a headless test's box, which shows nothing and
// stays until it is closed, shaped like the real one (a helper process shows it). 0 closed by the
// player, -1 not shown, -2 closed because the game was asked to end.
int ShowBoxInOwnProcess(const std::string& caption, const std::string& text, bool stand_in) {
    // The handlers go in first: a signal taken by any thread from here on is seen.
    box_ended_by = 0;
    box_group = 0;
    struct sigaction close_box = {}, kept[std::size(kEndingSignals)];
    close_box.sa_handler = CloseBoxOnSignal;
    sigemptyset(&close_box.sa_mask);
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) sigaction(kEndingSignals[i], &close_box, &kept[i]);
    auto restore = [&] {
        for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) sigaction(kEndingSignals[i], &kept[i], nullptr);
    };
    // Blocked across the fork, so that the box's process takes none before its own dispositions are set.
    sigset_t ending, before;
    sigemptyset(&ending);
    for (int sig : kEndingSignals) sigaddset(&ending, sig);
    pthread_sigmask(SIG_BLOCK, &ending, &before);
    const pid_t game = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        struct sigaction end_group = {};
        end_group.sa_handler = EndBoxGroup;
        sigemptyset(&end_group.sa_mask);
        for (int sig : kEndingSignals) sigaction(sig, &end_group, nullptr);
        // Whatever ends the game ends the box's group: the box is sent SIGTERM when the game is gone.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != game) _exit(1);  // the game ended before the box was up
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        if (stand_in) {
            const pid_t helper = fork();
            if (helper == 0) {
                for (;;) pause();
            }
            int helper_status = 0;
            while (helper > 0 && waitpid(helper, &helper_status, 0) == -1 && errno == EINTR) {
            }
            _exit(1);
        }
        const int shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr);
        _exit(shown == 0 ? 0 : 1);
    }
    if (pid < 0) {
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        restore();
        return -1;
    }
    setpgid(pid, pid);  // from this side too, so that the group is there before a signal is passed on
    box_group = pid;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);  // a signal held back meanwhile is taken now
    if (box_ended_by != 0) kill(-pid, SIGTERM);      // one taken before the box's group was known

    int status = 0;
    while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
    }
    box_group = 0;
    restore();
    const int ended_by = box_ended_by;
    if (ended_by != 0) {
        KitLogFormat("the message box was closed: the game was asked to end (signal %d)", ended_by);
        // Whoever goes on after the box ends its loop at the next pump.
        if (SDL_WasInit(SDL_INIT_EVENTS) != 0) {
            SDL_Event quit = {};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
        return -2;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : -1;
}

}  // namespace
}  // namespace kit

int KitMessageBox(int owner, const char* sjis_text, const char* sjis_caption) {
    (void)owner;
    std::string text = kit::SjisToUtf8(sjis_text ? sjis_text : "");
    std::string caption = kit::SjisToUtf8(sjis_caption ? sjis_caption : "");
    KitLogFormat("[%s] %s", sjis_caption ? sjis_caption : "", sjis_text ? sjis_text : "");
    if (kit::IsHeadless()) {
        kit::unshown_boxes.push_back({sjis_text ? sjis_text : "", sjis_caption ? sjis_caption : ""});
        if (!core().testing || !core().test.box_stays_up) return 0;
        return kit::ShowBoxInOwnProcess(caption, text, true);
    }
    return kit::ShowBoxInOwnProcess(caption, text, false);
}

// Loads complete inside their call in this kit; nothing is ever pending.
int KitSetAsyncLoading(int) { return 0; }
int KitPendingLoadCount() { return 0; }
int KitIsLoadPending(int) { return 0; }

int KitReleaseHandle(int h) {
    switch (kit::KindOf(h)) {
    case kit::HandleKind::Image: return kit::GfxReleaseImage(h);
    case kit::HandleKind::Sound: return kit::AudioReleaseSound(h);
    case kit::HandleKind::Font:
    case kit::HandleKind::TextInput: return kit::TextRelease(h);
    case kit::HandleKind::FileStream:
    case kit::HandleKind::WholeFile: return kit::FileRelease(h);
    case kit::HandleKind::Connection: return kit::NetRelease(h);
    case kit::HandleKind::Thread: return KitThreadJoin(h) == -1 ? -1 : 0;
    default: return -1;
    }
}

int KitMilliseconds() {
    if (kit::VirtualClock()) return static_cast<int>(kit::virtual_ms.load() & 0x7FFFFFFF);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                    kit::process_start).count();
    return static_cast<int>(ms & 0x7FFFFFFF);
}

std::int64_t KitMicroseconds() {
    if (kit::VirtualClock()) return kit::virtual_ms.load() * 1000;
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 kit::process_start).count();
}

void KitSleep(int ms) {
    if (ms <= 0) return;
    bool main_thread = SDL_ThreadID() == core().main_thread;
    if (kit::VirtualClock() && main_thread) {
        kit::virtual_ms += ms;
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int KitLocalTime(KitDateTime* out) {
    if (!out) return -1;
    if (kit::fixed_local_time) {
        *out = kit::local_time_value;
        return 0;
    }
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    if (!localtime_r(&now, &tm)) {
        *out = {};
        return -1;
    }
    *out = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
    return 0;
}

int KitThreadStart(int (*fn)(void*), void* arg) {
    if (!fn) return -1;
    kit::FinishWorkersBeforeExit();
    int h = kit::NewHandles(kit::HandleKind::Thread);
    kit::ThreadRec rec;
    rec.done = std::make_shared<std::atomic<bool>>(false);
    rec.result = std::make_shared<std::atomic<int>>(0);
    auto done = rec.done;
    auto result = rec.result;
    rec.thread = std::thread([fn, arg, done, result] {
        result->store(fn(arg));
        done->store(true);
    });
    kit::threads.emplace(h, std::move(rec));
    return h;
}

int KitThreadRunning(int h) {
    auto it = kit::threads.find(h);
    if (it == kit::threads.end()) return -1;
    return it->second.done->load() ? 0 : 1;
}

int KitThreadJoin(int h) {
    auto it = kit::threads.find(h);
    if (it == kit::threads.end()) return -1;
    if (it->second.thread.joinable()) it->second.thread.join();
    int result = it->second.result->load();
    kit::threads.erase(it);
    kit::ForgetHandle(h);
    return result;
}

// ---- test harness ----

int KitTestBegin(const KitTestOptions& options) {
    KitTestEnd();
    core().testing = true;
    core().test = options;
    if (options.game_folder) {
        char real[4096];
        core().game_folder = realpath(options.game_folder, real) ? real : options.game_folder;
    } else if (core().game_folder.empty()) {
        core().game_folder = kit::ExecutableFolder();
    }
    core().client_w = options.client_w;
    core().client_h = options.client_h;
    core().process_ready = false;
    kit::virtual_ms = 0;
    kit::InputResetForTest();
    KitSeedRandom(static_cast<int>(options.random_seed));
    return KitProcessInit();
}

void KitTestEnd() {
    KitShutdown();
    kit::NetShutdown();  // tests may use connections without starting the window
    kit::ResetHandles();
    kit::ForgetFolderListings();
    kit::unshown_boxes.clear();
    kit::fixed_local_time = false;
    kit::virtual_ms = 0;
    KitTestQueueRandom({});
    core().testing = false;
    core().test = KitTestOptions{};
    core().windowed = true;
    core().resizable = false;
    core().run_in_background = false;
    core().quit = false;
}

void KitTestStepFrame() {
    std::int64_t t = kit::virtual_ms.load();
    std::int64_t n = t * 60 / 1000;
    while ((n + 1) * 1000 / 60 <= t) ++n;
    while (n > 0 && n * 1000 / 60 > t) --n;
    kit::virtual_ms = (n + 1) * 1000 / 60;
}

void KitTestSetLocalTime(const KitDateTime& t) {
    kit::fixed_local_time = true;
    kit::local_time_value = t;
}

std::vector<KitTestMessageBox> KitTestMessageBoxes() { return kit::unshown_boxes; }

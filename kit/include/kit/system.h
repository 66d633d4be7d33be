// The kit's process, start-up, log, message box, clock, random generator and worker-thread services.
// Every part of the game calls these; only the kit sees SDL and the operating system.
#pragma once

#include <cstdint>

struct KitRect {
    int x1, y1, x2, y2;
};
struct KitBuf {
    char* p;
    int size;
};
struct KitDateTime {
    int year, month, day, hour, minute, second, weekday;
};

// Process and start-up.
int KitProcessInit();
int KitSetStartupFlagA(int value);
int KitSetStartupFlagB(int value);
int KitSetFontParam(int value);
int KitSetImageLoadFlag(int value);
int KitSetImageLoadOption(int value);
int KitSetFontOption(int value);
int KitSetWindowStyle(int value);
int KitSetLogFile(int on);
int KitLogFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
int KitSetRunInBackground(int on);
// From start-up to shut-down SIGTERM, SIGINT and SIGHUP (logging out) ask the game to end: the pump
// reports the quit, so the game goes through its exit sequence.
int KitStartup();
int KitShutdown();
int KitGraphicsCapability();
// A modal error box with OK, shown in a process of its own: 0 closed by the player, -1 not shown, -2
// closed because the game was asked to end (SIGTERM, SIGINT or SIGHUP while it was up; the quit event
// is then queued too). Headless it is logged and kept for the tests.
int KitMessageBox(int owner, const char* sjis_text, const char* sjis_caption);

// Asset loading mode (loads complete inside their call in this kit; the counts stay exact).
int KitSetAsyncLoading(int on);
int KitPendingLoadCount();
int KitIsLoadPending(int h);

// Releases any handle: file streams, whole-file loads, fonts, sounds, text fields, images.
int KitReleaseHandle(int h);

// Time.
int KitMilliseconds();
std::int64_t KitMicroseconds();
void KitSleep(int ms);
int KitLocalTime(KitDateTime* out);

// The kit's random generator (main thread only) and the same generator as an object for other threads.
int KitSeedRandom(int seed);
int KitRandom(int n);

class KitRng {
public:
    explicit KitRng(std::uint32_t seed = 4357) { Seed(seed); }
    void Seed(std::uint32_t seed);
    std::uint32_t Next();
    int Random(int n);

private:
    std::uint32_t mt_[624];
    int index_;
};

// Worker threads (the save writer). A thread handle stays valid until joined.
// KitThreadRunning: 1 while the function runs, 0 once it returned, -1 for a bad handle.
// KitThreadJoin: waits, frees the handle and returns the function's result (-1 for a bad handle).
// KitShutdown waits for threads still running (20 s at most, then it lets them go with a log line) and
// frees every thread handle, so no exit path ends the process with a thread left unjoined.
int KitThreadStart(int (*fn)(void*), void* arg);
int KitThreadRunning(int h);
int KitThreadJoin(int h);

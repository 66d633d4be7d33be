// The screenshot writer: pictures of the game buffer read back by the frame that takes them, then
// turned into PNG files on one worker thread, so that key P never holds a frame up. Used by the frame
// presentation and by the exit sequence, which waits for every picture still queued.
#pragma once

#include <atomic>

#include "kit/gfx.h"

// At most this many pictures wait for the writer; further presses of P wait as presses until there is
// room (each read back is 960 x 720 x 4 bytes).
constexpr int kScreenshotQueueLimit = 8;

// Handle of the writer thread while one is held (0 = none).
extern int screenshot_writer_thread;
// A failed picture was logged; no other is until a picture is written again.
extern std::atomic<bool> screenshot_failure_logged;

// Reads the game buffer back and queues it for the writer, starting the writer when none runs: 0, or -1
// when nothing could be read. Main thread.
int CaptureScreenshot();
// Pictures read back and not yet written (the one being written included).
int ScreenshotsWaiting();
// Waits until every queued picture is written and the writer has ended. Main thread.
void WaitScreenshotWriter();
// The writer's work for one picture: the lowest free save\screenshots\vornhal_ss%03d.png (an existing
// name is never written over), the folders made first. The number used, or -1 when all names are taken
// or the file could not be written; a failed write is logged, once until a picture is written again.
int WriteScreenshot(const KitPixels& picture);
// What the writer thread does with each picture: WriteScreenshot unless a benchmark puts another in.
extern int (*screenshot_write_function)(const KitPixels& picture);

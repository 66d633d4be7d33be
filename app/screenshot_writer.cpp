// The screenshot writer (see screenshot_writer.h). The main thread only queues pictures and starts or
// waits for the worker; the worker takes pictures off the queue until it finds it empty, and says so
// under the same lock, so a picture is never queued for a worker that has already decided to end.
#include "app/screenshot_writer.h"

#include <cstdio>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

#include "app/window.h"
#include "kit/file.h"
#include "kit/system.h"

int screenshot_writer_thread = 0;
std::atomic<bool> screenshot_failure_logged{false};
int (*screenshot_write_function)(const KitPixels&) = WriteScreenshot;

namespace {

constexpr int kScreenshotLevel = 9;  // zlib level of the files

std::mutex queue_mutex;
std::deque<KitPixels> queued;   // read back, not yet taken by the worker
// Buffers of written pictures, read into again: a frame that takes a picture then touches no new memory.
std::vector<std::vector<std::uint8_t>> spare_buffers;
constexpr std::size_t kSpareBuffers = 2;
int in_hand = 0;                // 1 while the worker writes a picture it took off the queue
bool worker_active = false;     // a worker was started and has not found the queue empty yet

int ScreenshotWorker(void*) {
    for (;;) {
        KitPixels picture;
        {
            std::lock_guard<std::mutex> lock(queue_mutex);
            in_hand = 0;
            if (queued.empty()) {
                worker_active = false;
                return 0;
            }
            picture = std::move(queued.front());
            queued.pop_front();
            in_hand = 1;
        }
        screenshot_write_function(picture);
        std::lock_guard<std::mutex> lock(queue_mutex);
        if (spare_buffers.size() < kSpareBuffers) spare_buffers.push_back(std::move(picture.rgba));
    }
}

}  // namespace

int WriteScreenshot(const KitPixels& picture) {
    KitCreateDirectory("save");
    KitCreateDirectory("save\\screenshots");
    for (int n = 0; n < kScreenshotSlots; ++n) {
        char name[64];
        std::snprintf(name, sizeof(name), "save\\screenshots\\vornhal_ss%03d.png", n);
        // Any existing file counts as taken, also one that cannot be read: it is never written over.
        if (KitFileExists(name)) continue;
        if (KitWritePng(name, picture, kScreenshotLevel) == 0) {
            screenshot_failure_logged.store(false);
            return n;
        }
        if (!screenshot_failure_logged.exchange(true))
            KitLogFormat("スクリーンショットを%sに保存できませんでした\n", name);
        return -1;
    }
    return -1;  // all names taken: nothing is written, nothing is said
}

int CaptureScreenshot() {
    KitPixels picture;
    {
        std::lock_guard<std::mutex> lock(queue_mutex);
        if (!spare_buffers.empty()) {
            picture.rgba = std::move(spare_buffers.back());
            spare_buffers.pop_back();
        }
    }
    KitSetDrawTarget(game_buffer);
    if (KitReadTargetPixels(0, 0, kGameWidth, kGameHeight, &picture) != 0) return -1;
    bool start = false;
    {
        std::lock_guard<std::mutex> lock(queue_mutex);
        queued.push_back(std::move(picture));
        if (!worker_active) worker_active = start = true;
    }
    if (!start) return 0;
    // The last worker has ended or is about to: its handle is let go before the next one starts.
    if (screenshot_writer_thread != 0) KitThreadJoin(screenshot_writer_thread);
    screenshot_writer_thread = 0;
    const int h = KitThreadStart(ScreenshotWorker, nullptr);
    if (h > 0) {
        screenshot_writer_thread = h;
    } else {
        // No thread to be had: the picture is written here rather than lost.
        ScreenshotWorker(nullptr);
    }
    return 0;
}

int ScreenshotsWaiting() {
    std::lock_guard<std::mutex> lock(queue_mutex);
    return static_cast<int>(queued.size()) + in_hand;
}

void WaitScreenshotWriter() {
    if (screenshot_writer_thread == 0) return;
    KitThreadJoin(screenshot_writer_thread);
    screenshot_writer_thread = 0;
}

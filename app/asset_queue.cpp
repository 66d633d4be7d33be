// The asset load queue and the exact-size file reader (see asset_queue.h). Scenes queue; the main loop
// calls RunAssetLoadQueue once a frame after the scene ran.
#include "app/asset_queue.h"

#include <cstring>
#include <unordered_map>
#include <vector>

#include "app/main_loop_state.h"
#include "kit/audio.h"
#include "kit/file.h"
#include "kit/gfx.h"
#include "kit/system.h"

LoadRequest load_queue[kLoadQueueCapacity];
std::string load_queue_names[kLoadQueueCapacity];
int load_queue_count = 0;
int load_queue_overflow = 0;

namespace {

// Newest queued index of each slot. A scene re-queues its whole list every frame while its slots are
// still 0; an identical request for a slot that already waits is not stored again, or the stack
// would fill with copies while the loads of a frame run.
std::unordered_map<int*, int> newest_request_of;

bool SameRequest(int index, const LoadRequest& r, const char* path) {
    const LoadRequest& q = load_queue[index];
    return q.kind == r.kind && q.keep_mode == r.keep_mode &&
           std::memcmp(q.grid, r.grid, sizeof(r.grid)) == 0 && load_queue_names[index] == path;
}

bool Enqueue(const LoadRequest& request, const char* path) {
    if (load_queue_count >= kLoadQueueCapacity) {
        ++load_queue_overflow;
        return true;
    }
    load_queue_overflow = 0;
    if (!request.target || *request.target != 0 || !path) return false;
    auto it = newest_request_of.find(request.target);
    if (it != newest_request_of.end() && SameRequest(it->second, request, path)) return false;
    const int index = load_queue_count++;
    load_queue[index] = request;
    load_queue_names[index] = path;
    newest_request_of[request.target] = index;
    return false;
}

void Issue(const LoadRequest& r, const char* path) {
    int* t = r.target;
    switch (r.kind) {
        case LoadKindImage: *t = KitLoadImage(path, 0); break;
        case LoadKindImageGrid: {
            // A failed sheet must not leave cells at 0, or they would be queued again for ever.
            if (KitLoadImageGrid(path, r.grid[0], r.grid[1], r.grid[2], r.grid[3], r.grid[4], t, 0) != 0) {
                for (int i = 0; i < r.grid[0]; ++i)
                    if (t[i] == 0) t[i] = -1;
                *t = -1;
            }
            break;
        }
        case LoadKindSound:
            if (r.keep_mode != 0) KitSetSoundKeepMode(r.keep_mode);
            *t = KitLoadSound(path, 3, -1);
            if (r.keep_mode != 0) KitSetSoundKeepMode(0);
            break;
        case LoadKindImageOpt: *t = KitLoadImageOpt(path); break;
        case LoadKindFile: *t = KitLoadWholeFile(path); break;
        default:
            KitLogFormat("%sのファイル形式が不明です。\n", path);
            *t = -1;
            break;
    }
}

}  // namespace

bool QueueLoadGraph(const char* path, int* slot) {
    LoadRequest r;
    r.kind = LoadKindImage;
    r.target = slot;
    return Enqueue(r, path);
}

bool QueueLoadGraphAlt(const char* path, int* slot) {
    LoadRequest r;
    r.kind = LoadKindImageOpt;
    r.target = slot;
    return Enqueue(r, path);
}

bool QueueLoadDivGraph(int* handles, const char* path, int count, int across, int down, int cell_w,
                       int cell_h) {
    LoadRequest r;
    r.kind = LoadKindImageGrid;
    r.target = handles;
    r.grid[0] = count;
    r.grid[1] = across;
    r.grid[2] = down;
    r.grid[3] = cell_w;
    r.grid[4] = cell_h;
    return Enqueue(r, path);
}

bool QueueLoadSound(const char* path, int* slot, int keep_mode) {
    LoadRequest r;
    r.kind = LoadKindSound;
    r.target = slot;
    r.keep_mode = keep_mode;
    return Enqueue(r, path);
}

bool QueueLoadFile(const char* path, int* slot) {
    LoadRequest r;
    r.kind = LoadKindFile;
    r.target = slot;
    return Enqueue(r, path);
}

int CountPendingLoads() {
    const int kit_pending = KitPendingLoadCount();
    if (kit_pending < 0) return -1;
    return load_queue_count + load_queue_overflow + kit_pending;
}

void RunAssetLoadQueue() {
    KitSetAsyncLoading(1);
    while (load_queue_count > 0 && load_step_allowed) {
        // The first load of a frame is always issued; later ones only within the budget.
        if (loads_this_frame > 0 &&
            (load_budget_spent || KitMilliseconds() - frame_start_ms >= kLoadBudgetMs)) {
            load_budget_spent = 1;
            load_step_allowed = 0;
            break;
        }
        const int index = --load_queue_count;
        const LoadRequest request = load_queue[index];
        const std::string path = std::move(load_queue_names[index]);
        load_queue_names[index].clear();
        if (request.target) {
            auto it = newest_request_of.find(request.target);
            if (it != newest_request_of.end() && it->second == index) newest_request_of.erase(it);
        }
        ++loads_this_frame;
        if (request.target && *request.target == 0) Issue(request, path.c_str());
    }
    KitSetAsyncLoading(0);
}

void ClearAssetLoadQueue() {
    for (int i = 0; i < load_queue_count; ++i) load_queue_names[i].clear();
    load_queue_count = 0;
    load_queue_overflow = 0;
    newest_request_of.clear();
}

int ReadBinaryFile(int size, const char* path, void* out) {
    const std::int64_t file_size = KitFileSize(path);
    const bool size_ok =
        size >= 0 && file_size >= 0 && static_cast<std::int32_t>(file_size & 0xFFFFFFFF) == size;
    const int h = size_ok ? KitFileOpen(path, 0) : 0;
    if (h <= 0) {
        KitLogFormat("%sが開けません\n", path);
        return -1;
    }
    // Read into a buffer of our own first: a short read must not leave out half overwritten.
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    const int read = size == 0 ? 0 : KitFileRead(bytes.data(), size, h);
    KitReleaseHandle(h);
    if (read < 0) {
        KitLogFormat("%sが開けません\n", path);
        return -1;
    }
    if (size > 0) std::memcpy(out, bytes.data(), bytes.size());
    return 0;
}

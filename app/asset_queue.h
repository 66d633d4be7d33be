// The asset load queue: scenes queue image, image-grid, sound and whole-file loads into int slots, and
// the main loop issues them newest first within a per-frame time budget. Also the exact-size reader
// of small binary files. Used by every scene that loads anything.
#pragma once

#include <string>

constexpr int kLoadQueueCapacity = 2048;
constexpr int kLoadBudgetMs = 16;  // no load is issued once this much of the frame has passed

enum LoadKind : int {
    LoadKindImage = 0,
    LoadKindImageGrid = 1,
    LoadKindSound = 2,
    LoadKindImageOpt = 3,
    LoadKindFile = 4,
};

struct LoadRequest {
    int kind = LoadKindImage;
    int* target = nullptr;  // the slot receiving the handle (a grid: its first slot)
    int grid[5] = {};       // cell count, across, down, cell width, cell height
    int keep_mode = 0;      // sound keep mode for this load, 0 = leave the default
};

// The queue: parallel arrays indexed 0..2047, a stack (the next free index is load_queue_count).
extern LoadRequest load_queue[kLoadQueueCapacity];
extern std::string load_queue_names[kLoadQueueCapacity];
extern int load_queue_count;
extern int load_queue_overflow;  // refused requests since the last request that found room

// Each returns true when the queue was full (the request is counted in load_queue_overflow and
// dropped), else false; a request is queued only while its slot still holds 0.
bool QueueLoadGraph(const char* path, int* slot);
bool QueueLoadGraphAlt(const char* path, int* slot);  // with the kit's load option (title wipe images)
bool QueueLoadDivGraph(int* handles, const char* path, int count, int across, int down, int cell_w,
                       int cell_h);
bool QueueLoadSound(const char* path, int* slot, int keep_mode);
bool QueueLoadFile(const char* path, int* slot);

// Requests still to issue plus refused ones plus the kit's unfinished loads; -1 if the kit's loader
// failed. Scenes draw only once this is 0.
int CountPendingLoads();

// Main loop step: issues queued loads, newest first, until the frame's budget is spent.
void RunAssetLoadQueue();

// Empties the queue (start-up and tests).
void ClearAssetLoadQueue();

// Reads a file of exactly `size` bytes into out: 0, or -1 with a log line and out untouched when the
// file is missing, of another size or cannot be read.
int ReadBinaryFile(int size, const char* path, void* out);

// The save-writer thread's control (see save_thread.h). The writer only reads what was prepared before it
// started; the main thread only starts it and waits for its end, so nothing needs a lock.
#include "app/save_thread.h"

#include "data/save_file.h"
#include "kit/system.h"

int save_thread = 0;
int (*save_writer_function)(void*) = SaveWriterThread;

void StartSaveThread() {
    if (save_thread != 0) return;
    const int h = KitThreadStart(save_writer_function, nullptr);
    save_thread = h > 0 ? h : 0;
}

bool IsSaveThreadRunning() { return save_thread != 0 && KitThreadRunning(save_thread) == 1; }

void WaitSaveThread() {
    if (save_thread == 0) return;
    while (KitThreadRunning(save_thread) == 1) KitSleep(1);
    KitThreadJoin(save_thread);
    save_thread = 0;
}

// Control of the one save-writer thread: start it, ask whether it still runs, wait for it. Used by the
// save paths of the events and the pause menu, and by the exit sequence, which never cuts a save off.
#pragma once

// Handle of the writer thread while one is held (0 = none).
extern int save_thread;

// Starts the writer unless a handle is still held (a started thread that was not waited for yet).
void StartSaveThread();
// True while the writer runs; false when it has ended or there is none.
bool IsSaveThreadRunning();
// Waits for the writer, polling every millisecond, then drops its handle.
void WaitSaveThread();

// The function the writer thread runs; the save writer unless a test puts another in.
extern int (*save_writer_function)(void*);

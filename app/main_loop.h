// The program's spine: the one-time start-up, the per-frame main loop with its fixed order of steps, the
// 60-frames-a-second pacing with its frame-skip decision, and the exit sequence. main calls WinMain.
#pragma once

// Start-up, the main loop and the exit sequence: -1 when start-up failed (nothing is written), else 0.
int WinMain();
// The one-time start-up: 0, or -1 after a message box or a failed kit start.
int StartUp();
// One frame of the main loop, steps 1-15: 0 to go on, 1 when the loop ends after this frame.
int RunFrame();
// Paces the frame to its fixed point of the 60-frame window and decides whether the next frame is drawn.
void WaitFrame();
// After the loop: waits for the save writer and the screenshot writer, writes the settings file and ends
// the kit.
void ExitSequence();
// The kit's graphics-restore handler: the chip atlas is drawn again.
void RestoreGraphics(void* data);
// The field backdrop colour back to its start value, at the start of every frame.
void ResetDrawColors();
// Milliseconds from `earlier` to `later` on the kit's 31-bit clock, across a wrap.
int ClockDiff(int later, int earlier);

// The data version ver.bin must hold.
constexpr int kDataVersion = 2134;

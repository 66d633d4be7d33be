// The game's outer run: kit start-up, the 60-frames-a-second loop and shut-down.
// Called by main; the scenes and their start-up steps grow into it.
#include "app/boot_loop.h"

#include "kit/kit.h"

int RunGame() {
    KitSetWindowTitle("Vornhal ver1.34");
    KitSetRunInBackground(1);
    if (KitStartup() != 0) return -1;
    KitSetVsyncWait(0);
    int frame = 0;
    const int start = KitMilliseconds();
    while (KitPumpMessages() == 0) {
        KitPresent();
        ++frame;
        int target = frame * 1000 / 60;
        int wait = target - static_cast<int>(static_cast<unsigned>(KitMilliseconds()) - static_cast<unsigned>(start));
        KitSleep(wait);
    }
    KitShutdown();
    return 0;
}

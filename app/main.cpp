// Entry point of Vornhal: the game's globals get their start values, then the start-up, the main loop
// and the exit sequence run. Closing the window or Ctrl+C ends the loop and the settings are written.
#include "app/init_globals.h"
#include "app/main_loop.h"

int main() {
    InitGlobals();
    return WinMain();
}

// Entry point of Vornhal: starts the kit, opens the window and runs the frame loop until the window
// is closed or the program is interrupted.
#include "app/boot_loop.h"

int main() { return RunGame(); }

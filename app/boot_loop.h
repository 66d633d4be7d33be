// The game's outer run: kit start-up, the 60-frames-a-second loop and shut-down.
#pragma once

int RunGame();

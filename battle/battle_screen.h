// The battle screen's drawing, run by the battle's frame driver after each phase step.
#pragma once

// Draws the battle screen into the game buffer unless the frame is skipped or the full screen is
// inactive. Drawn so far: the status animations' layer (ailment, seal, accessory, recovery, ability
// banner), which also lets the next frame play a banner sound again.
void DrawBattle();

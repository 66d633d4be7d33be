// Stand-in of the battle rule that says whether a side's active doll may be recalled; the doll menu's
// send-out check asks it. Until the battle's stages and ailments are in it always allows the recall.
#pragma once

int CanSwitchOut(int side);

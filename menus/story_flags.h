// Two bits of the saved game the menus keep in the player state's spare bytes: the ending has been
// watched to its end (the ending may then be skipped) and the companion is known (the profile shows
// its picture). Read and set by the ending, the profile and the events.
#pragma once

// Byte 0 of PlayerState::reserved278847: bit 0 the ending seen, bit 1 the companion known.
bool IsEndingSeen();
void SetEndingSeen(bool on);
bool IsCompanionKnown();
void SetCompanionKnown(bool on);

// Movie playback: placeholder until the Theora player lands.
#include "kit_internal.h"

namespace kit {
void MoviePump() {}
void MovieShutdown() {}
}  // namespace kit

namespace kit {
bool MovieIsOggTheora(const unsigned char*, std::size_t) { return false; }
int MovieOpenAsImage(const char*) { return -1; }
void MovieOnImageDeleted(int) {}
}  // namespace kit

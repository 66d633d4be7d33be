// Movie playback: placeholder until the Theora player lands.
#include "kit_internal.h"

namespace kit {
void MoviePump() {}
void MovieShutdown() {}
}  // namespace kit

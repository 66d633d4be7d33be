// Network connections: placeholder until the network layer lands.
#include "kit_internal.h"

namespace kit {
void NetPump() {}
void NetShutdown() {}
int NetRelease(int) { return -1; }
}  // namespace kit

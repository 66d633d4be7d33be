// File streams over the archive reader: placeholder until the reader lands.
#include "kit_internal.h"

namespace kit {
int FileProcessInit() { return 0; }
void FileShutdown() {}
int FileRelease(int) { return -1; }
}  // namespace kit

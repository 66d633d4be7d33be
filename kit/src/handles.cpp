// The kit's one handle space: every image, sound, font, stream, text field, connection and thread
// gets a number from here, upwards from 1 and never reused in a run.
#include <mutex>
#include <vector>

#include "kit_internal.h"

namespace kit {
namespace {
std::mutex handle_mutex;
std::vector<HandleKind> handle_kinds(1, HandleKind::Released);  // 0 is never a handle
}  // namespace

int NewHandles(HandleKind kind, int count) {
    std::lock_guard<std::mutex> lock(handle_mutex);
    if (count < 1) count = 1;
    int first = static_cast<int>(handle_kinds.size());
    handle_kinds.insert(handle_kinds.end(), static_cast<std::size_t>(count), kind);
    return first;
}

HandleKind KindOf(int h) {
    std::lock_guard<std::mutex> lock(handle_mutex);
    if (h <= 0 || static_cast<std::size_t>(h) >= handle_kinds.size()) return HandleKind::Free;
    return handle_kinds[static_cast<std::size_t>(h)];
}

void ForgetHandle(int h) {
    std::lock_guard<std::mutex> lock(handle_mutex);
    if (h > 0 && static_cast<std::size_t>(h) < handle_kinds.size())
        handle_kinds[static_cast<std::size_t>(h)] = HandleKind::Released;
}

void ResetHandles() {
    std::lock_guard<std::mutex> lock(handle_mutex);
    handle_kinds.assign(1, HandleKind::Released);
}

}  // namespace kit

// Shared fixtures of the shell's tests: a temporary game folder with a headless kit, frame-by-frame
// input injection, and file helpers inside the game folder.
#pragma once

#include <ftw.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/asset_queue.h"
#include "app/main_loop_state.h"
#include "app/sound.h"
#include "kit/kit.h"
#include "kit/test.h"

namespace app_test {

// What the loading scene does with the sounds: queue them, then issue the queue frame by frame until
// every one is in. False when some are still queued after `frames` frames.
inline bool LoadEverySound(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        LoadAllSounds();
        if (load_queue_count == 0) return true;
        load_step_allowed = 1;
        loads_this_frame = 0;
        load_budget_spent = 0;
        frame_start_ms = KitMilliseconds();
        RunAssetLoadQueue();
    }
    return false;
}

// A fresh folder under /tmp, removed with everything in it at the end.
class TempFolder {
  public:
    TempFolder() {
        char name[] = "/tmp/vornhal_app_XXXXXX";
        if (char* made = mkdtemp(name)) path_ = made;
    }
    ~TempFolder() {
        if (!path_.empty())
            nftw(
                path_.c_str(),
                [](const char* p, const struct stat*, int, struct FTW*) { return std::remove(p); }, 16,
                FTW_DEPTH | FTW_PHYS);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

inline std::vector<unsigned char> ReadGameFile(const char* game_path) {
    std::vector<unsigned char> bytes;
    if (std::FILE* f = KitFOpen(game_path, "rb")) {
        int c;
        while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
        std::fclose(f);
    }
    return bytes;
}

inline bool GameFileExists(const char* game_path) {
    std::FILE* f = KitFOpen(game_path, "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

inline void WriteGameFile(const char* game_path, const void* data, std::size_t size) {
    std::FILE* f = KitFOpen(game_path, "wb");
    ASSERT_NE(f, nullptr) << game_path;
    if (size) {
        ASSERT_EQ(std::fwrite(data, 1, size, f), size);
    }
    std::fclose(f);
}

inline KitFrameInput NoInput() {
    KitFrameInput in;
    in = KitFrameInput{};
    for (int& hat : in.pad_hat) hat = -1;
    return in;
}

}  // namespace app_test

// What the scenario tests share: a temporary game folder that links the sample data set the build
// wrote, and one frame of held keys for the kit's test input.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ftw.h>
#include <initializer_list>
#include <string>

#include "kit/test.h"

namespace scenario {

class GameFolder {
public:
    GameFolder() {
        char name[] = "/tmp/vornhal_scenario_XXXXXX";
        if (char* made = mkdtemp(name)) path_ = made;
        // The sample data set the build wrote, shared read-only; everything the game writes stays here.
        const std::string dat = std::string(VORNHAL_TEST_BUILD_DIR) + "/dat";
        if (!path_.empty()) linked_ = symlink(dat.c_str(), (path_ + "/dat").c_str()) == 0;
    }
    ~GameFolder() {
        if (path_.empty()) return;
        std::remove((path_ + "/dat").c_str());  // the link only, never the data behind it
        nftw(path_.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return std::remove(p); }, 16,
             FTW_DEPTH | FTW_PHYS);
    }
    const std::string& path() const { return path_; }
    bool linked() const { return linked_; }

private:
    std::string path_;
    bool linked_ = false;
};

inline KitFrameInput Keys(std::initializer_list<int> held) {
    KitFrameInput in;
    in = KitFrameInput{};
    for (int& hat : in.pad_hat) hat = -1;
    for (int key : held) in.keys[key] = 1;
    return in;
}

}  // namespace scenario

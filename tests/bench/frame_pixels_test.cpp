// Frames drawn by the real game over the sample data against the pictures kept for them in
// bench/frames: the title with and without the shine on its letters, the field by the pond with
// reflections, clouds and petals, the doll box, a battle during a skill effect, a boat on the lake, a
// battle's command and skill menus with the message window put away, and the menus a player reads: the
// costume list under its cursor, the shop's sell bag and the doll box's first slot under the cursor.
// The drawing may get cheaper; what the player sees may not change by a single pixel.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/frame_scenes.h"

namespace {

namespace fs = std::filesystem;

const fs::path kPictures = fs::path(VORNHAL_SOURCE_DIR) / "bench" / "frames";

struct Seen {
    bool compared = false;
    long differing = 0;
    int first_x = -1, first_y = -1;
    std::string problem;
};

TEST(FramePixels, EachSceneFrameMatchesItsKeptPicture) {
    frame_scenes::SceneRun run(VORNHAL_TEST_BUILD_DIR);
    ASSERT_TRUE(run.ok());
    const fs::path out = fs::path(VORNHAL_TEST_BUILD_DIR) / "test-output" / "frames";
    fs::create_directories(out);
    std::map<std::string, Seen> seen;
    const bool reached = run.Run(KitRecordMode::Off, [&](const char* name) {
        Seen& s = seen[name];
        const std::vector<unsigned char> got = frame_scenes::GameBufferPixels();
        const std::string file = std::string(name) + ".png";
        std::error_code ec;
        fs::copy_file(kPictures / file, run.root() / file, fs::copy_options::overwrite_existing, ec);
        const int kept = ec ? -1 : KitLoadImage(file.c_str());
        int w = 0, h = 0;
        if (kept <= 0 || KitGetImageSize(kept, &w, &h) != 0 || w != kGameWidth || h != kGameHeight || got.empty()) {
            s.problem = "the kept picture " + file + " or the game buffer could not be read";
        } else {
            std::vector<unsigned char> want(got.size());
            KitTestReadPixels(kept, 0, 0, w, h, want.data());
            s.compared = true;
            for (std::size_t i = 0; i < got.size(); i += 4)
                if (got[i] != want[i] || got[i + 1] != want[i + 1] || got[i + 2] != want[i + 2]) {
                    if (s.differing++ == 0) {
                        s.first_x = static_cast<int>(i / 4 % kGameWidth);
                        s.first_y = static_cast<int>(i / 4 / kGameWidth);
                    }
                }
        }
        if (kept > 0) KitDeleteImageFamily(kept);
        if (s.differing > 0 || !s.compared) {
            // The frame as drawn now, to set beside the kept one.
            const int target = KitGetDrawTarget();
            KitSetDrawTarget(game_buffer);
            KitSaveTargetPng(0, 0, kGameWidth, kGameHeight, file.c_str(), 6);
            KitSetDrawTarget(target);
            fs::copy_file(run.root() / file, out / file, fs::copy_options::overwrite_existing, ec);
        }
    });
    ASSERT_TRUE(reached) << "the run did not reach every scene";
    for (const char* name : frame_scenes::kSceneFrames) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(seen.count(name)) << "frame not taken";
        const Seen& s = seen[name];
        EXPECT_TRUE(s.compared) << s.problem;
        EXPECT_EQ(s.differing, 0) << "pixels differ, the first at (" << s.first_x << ", " << s.first_y
                                  << "); the frame drawn now is in " << (out / name).string() << ".png";
    }
}

}  // namespace

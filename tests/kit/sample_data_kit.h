// Starts the kit headless over the sample data set the build wrote, with the game's archives set up.
// Used by the kit tests that load the generated sounds and movie.
#pragma once

#include <gtest/gtest.h>

#include "kit/kit.h"
#include "kit/test.h"

inline void StartKitOnSampleData() {
    KitTestEnd();
    KitTestOptions options;
    options.game_folder = VORNHAL_TEST_BUILD_DIR;
    ASSERT_EQ(KitTestBegin(options), 0);
    ASSERT_EQ(KitStartup(), 0);
    // The sample data set is packed into the game's archives.
    SetArchiveExtension("arc");
    SetArchiveKey(VORNHAL_ARCHIVE_KEY);
}

// Fixture of the pause menu and save opcode tests: the event harness with the draw recorder on, fonts
// and screens made, stand-in images for the pause menu, a key table for the save, and a replaceable
// save writer that counts its runs and can be held or made to fail.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/message_window.h"
#include "app/save_thread.h"
#include "app/scenes.h"
#include "app/settings.h"
#include "app/window.h"
#include "data/data_tables.h"
#include "data/save_file.h"
#include "field/pause_menu.h"
#include "kit/test.h"
#include "tests/data/data_fixture.h"
#include "tests/field/event_harness.h"

namespace pause_test {

inline std::atomic<int> writer_runs{0};
inline std::atomic<bool> writer_held{false};
// Writes the save for real (and reports it), optionally holding until released.
inline int CountingWriter(void*) {
    ++writer_runs;
    while (writer_held.load()) std::this_thread::yield();
    return SaveWriterThread(nullptr);
}
// A writer that writes nothing and reports a failure.
inline int FailingWriter(void*) {
    ++writer_runs;
    return -1;
}

class PauseSaveTest : public event_test::EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        StartRecordingWithScreens();
        for (int& icon : pause_images.icons) icon = KitCreateRenderImage(76, 72, 1);
        pause_images.text_box = KitCreateRenderImage(64, 32, 1);
        pause_images.close = KitCreateRenderImage(64, 32, 1);
        pause_images.end = KitCreateRenderImage(64, 32, 1);
        pause_images.yes_no_box = KitCreateRenderImage(64, 48, 1);
        common_graphics[kCommonTextBox] = KitCreateRenderImage(64, 32, 1);
        common_graphics[kCommonCursor] = KitCreateRenderImage(16, 16, 1);
        KitSetDrawTarget(game_buffer);
        UseMap();
        scene_id = SceneField;
        settings_block.message_speed = 1;  // the fast speed: one character a frame
        std::snprintf(player_state.player_name, sizeof(player_state.player_name), "Aki");
        UseKeyTable();
        writer_runs = 0;
        writer_held = false;
        save_writer_function = CountingWriter;
        ResetPauseMenu();
        pause_close_requested = 0;
    }
    void TearDown() override {
        writer_held = false;
        if (save_thread != 0) WaitSaveThread();
        save_writer_function = SaveWriterThread;
        pause_images = PauseImages{};
        common_graphics[kCommonTextBox] = common_graphics[kCommonCursor] = 0;
        ResetPauseMenu();
        scene_id = 0;
        EventTest::TearDown();
    }

    // The data tests' key table, loaded the way the game loads EFile.bin, so that saves are not refused.
    void UseKeyTable() {
        const std::string keys = FixtureKeyTableBytes();
        WriteGameFile("dat\\vh_dat1\\common\\EFile.bin", mkdata::Bytes(keys.begin(), keys.end()));
        LoadEFile();
    }

    std::string SaveFileBytes() {
        std::ifstream in(folder_.path() + "/save/vornhal.sav", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // One frame of the pause menu with these actions just pressed; the sounds it asked for.
    static std::vector<int> PauseFrame(std::initializer_list<int> pressed = {}) {
        for (int action : pressed) key_hold[key_config.key_code[action]] = 1;
        PauseMenu();
        for (int action : pressed) key_hold[key_config.key_code[action]] = 0;
        return TakeSounds();
    }
    // Waits (in real time) until a started writer has ended, so that frame counts do not depend on it.
    static void SettleWriter() {
        while (IsSaveThreadRunning()) std::this_thread::yield();
    }
    static std::string MessageText() {
        std::string text;
        for (int line = 0; line < kMessageLineCount; ++line) text += &message_window.lines[line * kMessageLineBytes];
        return text;
    }
};

}  // namespace pause_test

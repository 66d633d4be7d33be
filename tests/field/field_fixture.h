// Fixture of the field tests: the kit started headless on a temporary game folder, map files written
// into it by the data generator's writers, the map error's exit replaced by a recorder, and helpers
// that load a map the way the field scene does and run the field's frames.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/asset_queue.h"
#include "app/main_loop_state.h"
#include "app/sound.h"
#include "data/archive_test_fixture.h"
#include "data/player_state.h"
#include "field/field_services.h"
#include "kit/kit.h"
#include "kit/test.h"
#include "tools/mkdata/field_gen.h"
#include "tools/mkdata/image_gen.h"

namespace field_test {

inline std::vector<int> exit_codes;

class FieldTest : public ::testing::Test {
protected:
    void SetUp() override { StartKit(KitRecordMode::Off); }
    void TearDown() override {
        ReleaseMapFile();
        KitTestEnd();
        map_error_exit = saved_exit_;
    }

    void StartKit(KitRecordMode record) {
        ASSERT_FALSE(folder_.path().empty());
        KitTestOptions options;
        options.game_folder = folder_.path().c_str();
        options.record = record;
        ASSERT_EQ(KitTestBegin(options), 0);
        ASSERT_EQ(KitStartup(), 0);
        KitSetLogFile(1);
        exit_codes.clear();
        saved_exit_ = map_error_exit;
        map_error_exit = [](int code) { exit_codes.push_back(code); };
        ClearAssetLoadQueue();
        std::memset(&se_queue, 0, sizeof(se_queue));
        ResetFieldState();
    }

    // The field's records as at program start, with the screens made.
    static void ResetFieldState() {
        field_player = FieldPlayer{};
        field_player.facing = 1;
        map_attributes = MapAttributes{};
        std::memset(chip_attributes, 0, sizeof(chip_attributes));
        std::memset(chip_set_images, 0, sizeof(chip_set_images));
        std::memset(chip_attr_slots, 0, sizeof(chip_attr_slots));
        map_file_slot = map_attr_slot = 0;
        camera_offset = {0.0f, 0.0f};
        anim_clock = 0;
        anim_busy = 0;
        player_locked = 0;
        event_running = 0;
        talk_pending = prompt_pending = 0;
        field_state = 0;
        transition_state = transition_frames = map_changing = 0;
        ClearObjectDrawLists();
        ResetFieldCells(0, 0);
        ASSERT_EQ(SetupFieldScreens(), 0);
    }

public:
    void WriteGameFile(const std::string& game_path, const mkdata::Bytes& bytes) {
        std::string rel = game_path;
        for (char& c : rel)
            if (c == '\\') c = '/';
        archive_test::WriteBytes(folder_ / rel, bytes);
    }

    // A map of the given size with ground (chip 1 of set 1) everywhere and pass code 0, its attributes
    // naming chip set 1, and chip set 1's attributes, with a plain chip image unless the test wrote its
    // own (a map none of whose chip sets has its image is refused); `edit` changes the cells first.
    template <class Edit>
    void WriteMap(int id, int w, int h, const mkdata::MapHeadPlan& head, Edit edit) {
        mkdata::FieldMapWriter m(w, h);
        m.Fill(0, 0, 0, w, h, mkdata::kChipGround);
        edit(m);
        WriteGameFile(mkdata::MapFilePath(id, "fmf"), m.Fmf());
        WriteGameFile(mkdata::MapFilePath(id, "mad"), mkdata::MadFile(head));
        WriteGameFile(mkdata::MapFilePath(id, "obs"), mkdata::ObsFile());
        WriteGameFile("dat\\vh_dat3\\map\\chip\\001.chp", mkdata::ChipFile(mkdata::SampleChips()));
        if (!std::filesystem::exists(folder_ / "dat/vh_dat3/map/chip/001.png")) WriteChipImage(1);
    }
    // A plain chip image of chip set `set`.
    void WriteChipImage(int set) {
        char path[64];
        std::snprintf(path, sizeof(path), "dat\\vh_dat3\\map\\chip\\%03d.png", set);
        WriteGameFile(path, mkdata::Canvas(128, 512, {0, 0, 0, 0}).EncodePng());
    }
    static mkdata::MapHeadPlan SetOne() {
        mkdata::MapHeadPlan head;
        head.chip_sets[0] = 1;
        return head;
    }

    static void RunLoads() {
        while (load_queue_count > 0) {
            load_step_allowed = 1;
            load_budget_spent = 0;
            loads_this_frame = 0;
            frame_start_ms = KitMilliseconds();
            RunAssetLoadQueue();
        }
    }

    // The map's files read and checked: 0, or -1 after the map error.
    int ParseMap(int id) {
        current_map_id = static_cast<std::uint16_t>(id);
        QueueMapFiles();
        RunLoads();
        return ParseMapFiles();
    }

    // The whole load of a map, as the scene's steps run it.
    void LoadMap(int id) {
        ASSERT_EQ(ParseMap(id), 0);
        IndexEventCells();
        QueueChipSets();
        RunLoads();
        SetupChipSets();
        ClearObjectDrawLists();
        std::memset(&se_queue, 0, sizeof(se_queue));
    }

    // Sound requests waiting this frame, then emptied.
    static std::vector<int> TakeSounds() {
        std::vector<int> ids(se_queue.ids, se_queue.ids + se_queue.count);
        std::memset(&se_queue, 0, sizeof(se_queue));
        return ids;
    }

    std::vector<std::string> LogLines() {
        std::ifstream in(folder_ / "Log.txt", std::ios::binary);
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line)) lines.push_back(line);
        return lines;
    }
    bool LogHas(const std::string& part) {
        for (const std::string& line : LogLines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    archive_test::TempDir folder_;
    void (*saved_exit_)(int) = nullptr;
};

}  // namespace field_test

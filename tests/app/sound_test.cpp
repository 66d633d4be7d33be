// Music and sound effects: the two tables, loading every sound once, the effect queue's limits, the
// BGM state machine frame by frame against a recording kit, and the generated music through the real
// mixer (the loop jump and the title music).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/asset_queue.h"
#include "app/main_loop_state.h"
#include "app/settings.h"
#include "app/sound.h"
#include "app_test_support.h"
#include "tools/mkdata/archive_output.h"
#include "tools/mkdata/dataset.h"

namespace {

using app_test::TempFolder;

// ---- A kit that records what the sound code asks of it ----

struct KitCall {
    std::string op;
    int h, a, b;
    bool operator==(const KitCall& o) const { return op == o.op && h == o.h && a == o.a && b == o.b; }
};
std::ostream& operator<<(std::ostream& os, const KitCall& c) {
    return os << c.op << "(h" << c.h << ", " << c.a << ", " << c.b << ")";
}

struct RecordingKit {
    std::vector<KitCall> calls;
    std::set<int> playing;
    std::map<int, int> position;
    int total = 50000;  // every fake sound's length in samples

    std::vector<KitCall> Take() { return std::exchange(calls, {}); }
    // Volumes given to one handle since the last Take, in order.
    std::vector<int> VolumesOf(int h) const {
        std::vector<int> v;
        for (const KitCall& c : calls)
            if (c.op == "volume" && c.h == h) v.push_back(c.a);
        return v;
    }
    int CountOf(const char* op) const {
        int n = 0;
        for (const KitCall& c : calls) n += c.op == op;
        return n;
    }
};
RecordingKit* rec = nullptr;

const SoundKitCalls kRecordingCalls = {
    [](int h, int mode, int top) { rec->calls.push_back({"play", h, mode, top}); rec->playing.insert(h); return 0; },
    [](int h) { rec->calls.push_back({"stop", h, 0, 0}); rec->playing.erase(h); return 0; },
    [](int h) { return rec->playing.count(h) ? 1 : 0; },
    [](int v, int h) { rec->calls.push_back({"volume", h, v, 0}); return 0; },
    [](int p, int h) { rec->calls.push_back({"position", h, p, 0}); return 0; },
    [](int h) { return rec->position.count(h) ? rec->position[h] : 0; },
    [](int p, int h) { rec->calls.push_back({"loop_point", h, p, 0}); return 0; },
    [](int p, int h) { rec->calls.push_back({"loop_start", h, p, 0}); return 0; },
    [](int) { return rec->total; },
};

void ResetSoundGlobals() {
    for (int& h : bgm_handles) h = 0;
    for (int& h : se_handles) h = 0;
    for (std::int32_t& s : bgm_state) s = 0;
    se_queue = SeRequestQueue{};
    bgm_requested = bgm_current = bgm_previous = 0;
    bgm_loop = 1;
    bgm_from_top = 0;
    bgm_fading_out = 0;
    bgm_fade_frames = 30;
    bgm_fade = 255.0f;
    bgm_applied_fade = 0.0f;
    sound_updated_once = 0;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// A headless kit over a temporary game folder, with the sound globals at their start values.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        KitTestOptions options;
        options.game_folder = folder_.path().c_str();
        ASSERT_EQ(KitTestBegin(options), 0);
        ASSERT_EQ(KitStartup(), 0);
        ClearAssetLoadQueue();
        ResetSoundGlobals();
        LoadBgmTable();  // the empty folder's tables: every entry at its default
        LoadSeTable();
        saved_calls_ = sound_kit;
    }
    void TearDown() override {
        sound_kit = saved_calls_;
        rec = nullptr;
        ClearAssetLoadQueue();
        ResetSoundGlobals();
        // The tables back at the empty folder's defaults, as SetUp made them: a test's own names left
        // behind with the handles at 0 would have the next test's boot queue music it never asked for.
        std::filesystem::remove_all(folder_.path() + "/dat");
        LoadBgmTable();
        LoadSeTable();
        KitTestEnd();
    }
    void Write(const std::string& game_rel, const std::string& bytes) { WriteFile(folder_.path() + "/" + game_rel, bytes); }

    // The sample data set's music and effects, packed into the archives as the generator writes them.
    void WriteGeneratedSounds() {
        mkdata::DataSet set;
        mkdata::AddMusicAndSounds(set);
        std::string error;
        ASSERT_TRUE(mkdata::WriteDataSet(set, folder_.path() + "/dat", false, &error)) << error;
        LoadBgmTable();
        LoadSeTable();
    }

    void LoadEverySound() { ASSERT_TRUE(app_test::LoadEverySound(100)) << "sounds still queued after 100 frames"; }

    void UseRecordingKit() {
        rec = &recorder_;
        sound_kit = kRecordingCalls;
    }

    TempFolder folder_;
    RecordingKit recorder_;
    SoundKitCalls saved_calls_{};
};

// ---- Tables ----

TEST_F(SoundTest, BgmTableRowsInOrderWithDefaultsForWhatIsMissing) {
    const std::string long_name(1500, 'x');
    Write("dat/BgmData.csv",
          "id,file,title,loop\r\n"
          "0,NULL,NULL,0\r\n"
          "1,field,野の道,88200\r\n"
          "\r\n"                                   // a blank line is id 2, left at its defaults
          "2,\"battle\", 勝負 ,  -5\r\n"           // quotes and blanks stand as they are
          "3,title,タイトル\r\n"                   // no loop column
          "4,,empty,7\r\n"                         // an empty name stops the row
          "5," + long_name + ",long,9\r\n"         // cut with the line, the rest of the row lost
          "6,ソ名,表,12");                         // a trail byte 0x5C; no line end at the end
    LoadBgmTable();
    const BgmTable& t = GetBgmTable();
    struct Row {
        int id;
        std::string file, title;
        int loop;
    } rows[] = {
        {0, "NULL", "NULL", 0},      {1, "field", "野の道", 88200}, {2, "NULL", "NULL", 0},
        {3, "\"battle\"", " 勝負 ", -5}, {4, "title", "タイトル", 0},  {5, "NULL", "NULL", 0},
        {7, "ソ名", "表", 12},         {8, "NULL", "NULL", 0},        {106, "NULL", "NULL", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        EXPECT_EQ(t.entries[r.id].file_name, r.file);
        EXPECT_EQ(t.entries[r.id].title, r.title);
        EXPECT_EQ(t.entries[r.id].loop_pos, r.loop);
    }
    EXPECT_LT(t.entries[6].file_name.size(), 1024u);
    EXPECT_EQ(t.entries[6].file_name, long_name.substr(0, t.entries[6].file_name.size()));
    EXPECT_EQ(t.entries[6].title, "NULL");

    // More rows than ids: the 107 first are read, the rest ignored.
    std::string many = "header\r\n";
    for (int i = 0; i < 120; ++i) many += std::to_string(i) + ",b" + std::to_string(i) + ",t," + std::to_string(i) + "\r\n";
    Write("dat/BgmData.csv", many);
    LoadBgmTable();
    EXPECT_EQ(GetBgmTable().entries[106].file_name, "b106");
    EXPECT_EQ(GetBgmTable().entries[106].loop_pos, 106);

    // No table anywhere: every entry keeps its defaults.
    std::filesystem::remove(folder_.path() + "/dat/BgmData.csv");
    LoadBgmTable();
    for (int id = 0; id < kBgmCount; ++id) {
        ASSERT_EQ(GetBgmTable().entries[id].file_name, "NULL") << id;
        ASSERT_EQ(GetBgmTable().entries[id].loop_pos, 0) << id;
    }
}

TEST_F(SoundTest, SeTableTakesColumnTwoForIdsInRowOrder) {
    Write("dat/vh_dat2/sound/se/SeData.csv",
          "id,file,name,memo\r\n0,NULL,NULL,-\r\n1,se_decide,決定,-\r\n2,se_cursor\r\n3,,x,-\r\n\r\n"
          "5,se_cancel,キャンセル,-\r\n");  // the blank line is id 4
    LoadSeTable();
    const char* expected[] = {"NULL", "se_decide", "se_cursor", "NULL", "NULL", "se_cancel", "NULL"};
    for (int id = 0; id < 7; ++id) EXPECT_EQ(se_names[id], expected[id]) << id;
    EXPECT_EQ(se_names[254], "NULL");
}

// ---- Loading ----

TEST_F(SoundTest, EverySoundIsQueuedOnceAndInitSoundAgainKeepsTheHandles) {
    WriteGeneratedSounds();
    // Extra rows: a file that is not there and a name that would leave the sound folder.
    std::string table = "id,file,title,loop\r\n0,NULL,NULL,0\r\n";
    for (int id = 1; id <= 3; ++id)
        table += std::to_string(id) + "," + GetBgmTable().entries[id].file_name + ",t," +
                 std::to_string(GetBgmTable().entries[id].loop_pos) + "\r\n";
    table += "4,bgm_missing,t,0\r\n5,..\\..\\save\\vornhal,t,0\r\n";
    Write("dat/BgmData.csv", table);
    LoadBgmTable();

    settings_block.bgm_volume_percent = 30;
    settings_block.se_volume_percent = 100;
    InitSound();
    LoadAllSounds();
    std::set<std::string> queued;
    for (int i = 0; i < load_queue_count; ++i) queued.insert(load_queue_names[i]);
    EXPECT_TRUE(queued.count("dat\\vh_dat2\\sound\\bgm\\bgm_title.ogg"));
    EXPECT_TRUE(queued.count("dat\\vh_dat2\\sound\\bgm\\bgm_missing.ogg"));
    for (const std::string& q : queued) EXPECT_EQ(q.find("save\\vornhal"), std::string::npos) << q;
    EXPECT_EQ(bgm_handles[5], -1) << "a name with a path in it is refused";
    EXPECT_EQ(bgm_handles[6], -1) << "a NULL row loads nothing";

    LoadEverySound();
    for (int id = 1; id <= 3; ++id) EXPECT_GT(bgm_handles[id], 0) << id;
    EXPECT_EQ(bgm_handles[4], -1);
    for (int id : {1, 2, 3, 4, 9, 60, 61, 65}) EXPECT_GT(se_handles[id], 0) << "SE " << id;  // 16 and 8 bit
    EXPECT_EQ(se_handles[64], -1) << "a NULL row";
    SetBgmLoopPoints();
    RequestBgm(1, 1, 1);
    UpdateSound();
    EXPECT_EQ(IsBgmPlaying(1), 1);

    // A game started from the title runs the boot steps again.
    const std::vector<int> bgm_before(bgm_handles, bgm_handles + kBgmCount);
    const std::vector<int> se_before(se_handles, se_handles + kSeCount);
    InitSound();
    LoadAllSounds();
    EXPECT_EQ(load_queue_count, 0) << "nothing is loaded a second time";
    EXPECT_EQ(std::vector<int>(bgm_handles, bgm_handles + kBgmCount), bgm_before);
    EXPECT_EQ(std::vector<int>(se_handles, se_handles + kSeCount), se_before);
    EXPECT_EQ(bgm_requested, 0);
    EXPECT_FLOAT_EQ(bgm_volume, 76.5f);
    EXPECT_FLOAT_EQ(se_volume, 255.0f);
    UpdateSound();  // the music asked for before is let go
    UpdateSound();
    EXPECT_EQ(IsBgmPlaying(1), 0);
    EXPECT_EQ(bgm_current, 0);
}

// ---- The effect queue ----

TEST_F(SoundTest, EffectQueueLimitsAndPlaysNewestFirst) {
    UseRecordingKit();
    for (int id = 1; id < kSeCount; ++id) se_handles[id] = 1000 + id;
    se_handles[70] = -1;
    se_volume = 200.7f;

    // Three of one id in a frame: two play, the third is dropped; ids 0 and 255 are refused.
    for (int id : {68, 68, 68, 0, 255, 256, -1, 70, 69}) PlaySe(id);
    EXPECT_EQ(se_queue.count, 4);
    EXPECT_EQ(IsSePlaying(68), 2);
    UpdateSound();
    const std::vector<KitCall> expected = {
        {"volume", 1069, 200, 0}, {"play", 1069, 1, 1},  // newest first
        {"volume", 1068, 200, 0}, {"play", 1068, 1, 1}, {"volume", 1068, 200, 0}, {"play", 1068, 1, 1},
    };
    EXPECT_EQ(recorder_.Take(), expected) << "the failed load (70) plays nothing";
    EXPECT_EQ(se_queue.count, 0);
    EXPECT_EQ(IsSePlaying(68), 1);
    EXPECT_EQ(IsSePlaying(70), 0);
    PlaySe(68);
    EXPECT_EQ(se_queue.count, 1) << "68 queues again the next frame";
    UpdateSound();
    recorder_.Take();

    // 128 requests fill the queue; the 129th is refused.
    for (int id = 1; id <= 128; ++id) PlaySe(id);
    PlaySe(200);
    EXPECT_EQ(se_queue.count, 128);
    EXPECT_EQ(se_queue.per_id[200], 0);
    EXPECT_EQ(IsSePlaying(200), 0);
    UpdateSound();
    std::vector<int> played;
    for (const KitCall& c : recorder_.Take())
        if (c.op == "play") played.push_back(c.h - 1000);
    ASSERT_EQ(played.size(), 127u);  // 70 failed to load
    EXPECT_EQ(played.front(), 128);
    EXPECT_EQ(played.back(), 1);
    EXPECT_EQ(se_queue.per_id[128], 0);
}

// ---- The BGM state machine ----

class BgmMachine : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        Write("dat/BgmData.csv", "id,file,title,loop\r\n0,NULL,NULL,0\r\n1,a,a,1200\r\n2,b,b,0\r\n3,t,t,0\r\n4,j,j,0\r\n");
        LoadBgmTable();
        UseRecordingKit();
        for (int id = 1; id < kBgmCount; ++id) bgm_handles[id] = 500 + id;
        bgm_handles[5] = -1;  // a failed load
        bgm_volume = 255.0f;
        // BGM 1 has been playing, looping, at full level.
        RequestBgm(1, 1, 1);
        UpdateSound();
        recorder_.Take();
    }
};

TEST_F(BgmMachine, StartingALoopingBgmSetsItsLoopAndPlaysIt) {
    RequestBgm(2, 1, 1);
    UpdateSound();
    const std::vector<KitCall> expected = {
        {"volume", 501, 0, 0},                                   // the old one is silenced at once
        {"volume", 502, 255, 0},                                 // the fade level applied to the new one
        {"loop_point", 502, 0, 0}, {"loop_start", 502, 50000, 0},  // loops at its very end
        {"volume", 502, 255, 0},    {"play", 502, 3, 1},
    };
    EXPECT_EQ(recorder_.Take(), expected);
    EXPECT_EQ(bgm_state[1], kBgmStopNext);
    EXPECT_EQ(bgm_state[2], kBgmStarted);
    EXPECT_EQ(IsBgmPlaying(1), 1) << "stopped only at the next update";
    UpdateSound();
    EXPECT_EQ(recorder_.Take(), (std::vector<KitCall>{{"stop", 501, 0, 0}}));
    EXPECT_EQ(bgm_state[1], kBgmIdle);

    // Asking for the BGM that already plays changes nothing.
    RequestBgm(2, 1, 1);
    UpdateSound();
    EXPECT_TRUE(recorder_.Take().empty());
}

TEST_F(BgmMachine, FadeOutThenAChangeFadesTheNewOneInFromOne) {
    // Thirty frames of fade-out: 8.5 a frame, exactly 0 at the end.
    bgm_fading_out = 1;
    bgm_fade_frames = 30;
    std::vector<int> out;
    for (int frame = 0; frame < 30; ++frame) {
        UpdateSound();
        for (int v : recorder_.VolumesOf(501)) out.push_back(v);
        recorder_.Take();
    }
    const std::vector<int> expected_out = {246, 238, 229, 221, 212, 204, 195, 187, 178, 170, 161, 153, 144, 136, 127,
                                           119, 110, 102, 93,  85,  76,  68,  59,  51,  42,  34,  25,  17,  8,   0};
    EXPECT_EQ(out, expected_out);
    EXPECT_EQ(bgm_fade, 0.0f);
    UpdateSound();
    EXPECT_TRUE(recorder_.Take().empty()) << "an unchanged level is not applied again";

    // The next BGM comes in with the fade turned round: 1 first, then 8.5 a frame up to 255.
    RequestBgm(2, 1, 1);
    bgm_fading_out = 0;
    bgm_fade_frames = 30;
    std::vector<int> in;
    for (int frame = 0; frame < 32; ++frame) {
        UpdateSound();
        const std::vector<int> v = recorder_.VolumesOf(502);
        if (!v.empty()) in.push_back(v.back());  // the level the frame ends with
        recorder_.Take();
    }
    const std::vector<int> expected_in = {1,   9,   18,  26,  35,  43,  52,  60,  69,  77,  86,  94,  103, 111, 120,
                                          128, 137, 145, 154, 162, 171, 179, 188, 196, 205, 213, 222, 230, 239, 247, 255};
    EXPECT_EQ(in, expected_in) << "the 32nd frame is already at 255 and sets nothing";
    EXPECT_EQ(bgm_fade, 255.0f);
}

TEST_F(BgmMachine, AOneShotThatEndsResumesThePreviousBgmFadingIn) {
    RequestBgm(4, 0, 1);
    UpdateSound();
    EXPECT_EQ(recorder_.Take(), (std::vector<KitCall>{{"volume", 501, 0, 0},
                                                      {"volume", 504, 255, 0},
                                                      {"volume", 504, 255, 0},
                                                      {"play", 504, 1, 1}}));
    UpdateSound();
    EXPECT_EQ(recorder_.Take(), (std::vector<KitCall>{{"stop", 501, 0, 0}}));
    UpdateSound();
    EXPECT_TRUE(recorder_.Take().empty()) << "nothing happens while the one-shot plays";

    recorder_.playing.erase(504);  // the jingle ends
    UpdateSound();
    EXPECT_EQ(recorder_.Take(), (std::vector<KitCall>{{"volume", 501, 0, 0},
                                                      {"play", 501, 3, 0},  // on from where it stopped, looping
                                                      {"volume", 501, 1, 0}}));
    EXPECT_EQ(bgm_current, 1);
    EXPECT_EQ(bgm_requested, 1);
    EXPECT_EQ(bgm_loop, 1);
    EXPECT_EQ(bgm_state[1], kBgmStarted);
    EXPECT_EQ(bgm_state[4], kBgmIdle);
    EXPECT_EQ(bgm_fade, 1.0f);
    UpdateSound();
    EXPECT_EQ(bgm_fade, 9.5f);
    UpdateSound();
    EXPECT_EQ(bgm_fade, 18.0f);
}

TEST_F(BgmMachine, WhenTheTitleMusicEndsNothingResumes) {
    RequestBgm(kTitleBgm, 0, 1);
    UpdateSound();
    UpdateSound();
    recorder_.Take();
    recorder_.playing.erase(503);
    for (int frame = 0; frame < 3; ++frame) UpdateSound();
    EXPECT_EQ(recorder_.CountOf("play"), 0);
    EXPECT_EQ(bgm_current, kTitleBgm);
    EXPECT_EQ(IsBgmPlaying(kTitleBgm), 0) << "the title scene reads this to go back to the opening";
}

TEST_F(BgmMachine, AFailedLoadBecomesCurrentButPlaysNothing) {
    RequestBgm(5, 1, 1);
    UpdateSound();
    EXPECT_EQ(bgm_current, 5);
    EXPECT_EQ(recorder_.CountOf("play"), 0);
    EXPECT_EQ(IsBgmPlaying(5), 0);
    for (const KitCall& c : recorder_.Take()) EXPECT_GT(c.h, 0) << c;

    // The same as a one-shot: it is not playing, so the BGM before it resumes in the same update.
    RequestBgm(1, 1, 1);
    UpdateSound();
    UpdateSound();
    recorder_.Take();
    RequestBgm(5, 0, 1);
    UpdateSound();
    EXPECT_EQ(bgm_current, 1);
    EXPECT_EQ(bgm_requested, 1);
    const std::vector<KitCall> calls = recorder_.Take();
    EXPECT_NE(std::find(calls.begin(), calls.end(), KitCall{"play", 501, 3, 0}), calls.end());
}

TEST_F(BgmMachine, RequestsOutsideTheTableAreDropped) {
    bgm_requested = 200;  // an event script may write any byte
    UpdateSound();
    EXPECT_EQ(bgm_current, 1);
    EXPECT_EQ(bgm_requested, 1);
    EXPECT_TRUE(recorder_.Take().empty());
    RequestBgm(300, 0, 1);  // 300 must not wrap round to 44
    EXPECT_EQ(bgm_requested, 1);
    EXPECT_EQ(bgm_loop, 1);
    EXPECT_EQ(IsBgmPlaying(200), 0);
    EXPECT_EQ(IsBgmPlaying(107), 0);
    EXPECT_EQ(IsSePlaying(255), 0);
}

TEST_F(BgmMachine, IsBgmPlayingSaysTwoWhileARequestWaits) {
    RequestBgm(2, 1, 1);
    EXPECT_EQ(IsBgmPlaying(2), 2);
    EXPECT_EQ(IsBgmPlaying(1), 1);
    UpdateSound();
    EXPECT_EQ(IsBgmPlaying(2), 1);
}

TEST_F(BgmMachine, LoopRestartPastTheEndAndLoopPointsAtLoad) {
    recorder_.position[501] = 50000;  // at the end: nothing to do
    UpdateBgmLoop();
    EXPECT_TRUE(recorder_.Take().empty());
    recorder_.position[501] = 50001;
    UpdateBgmLoop();
    EXPECT_EQ(recorder_.Take(),
              (std::vector<KitCall>{{"stop", 501, 0, 0}, {"position", 501, 1200, 0}, {"play", 501, 3, 0}}));
    RequestBgm(2, 1, 1);  // no loop position
    UpdateSound();
    recorder_.Take();
    recorder_.position[502] = 60000;
    UpdateBgmLoop();
    EXPECT_TRUE(recorder_.Take().empty());

    SetBgmLoopPoints();
    EXPECT_EQ(recorder_.Take(), (std::vector<KitCall>{{"loop_point", 501, 1200, 0}}));
}

TEST_F(BgmMachine, VolumesFromPercentages) {
    struct Row {
        int percent;
        float level;
    } rows[] = {{100, 255.0f}, {150, 255.0f}, {30, 76.5f}, {0, 0.0f}, {101, 255.0f}};
    for (const Row& r : rows) EXPECT_EQ(VolumePercentToLevel(r.percent), r.level) << r.percent;

    SetBgmVolumePercent(30);
    EXPECT_EQ(recorder_.Take(), (std::vector<KitCall>{{"volume", 501, 76, 0}}));
    SetSeVolumePercent(50);
    se_handles[9] = 909;
    PlaySe(9);
    UpdateSound();
    EXPECT_EQ(recorder_.Take(), (std::vector<KitCall>{{"volume", 909, 127, 0}, {"play", 909, 1, 1}}));
    SetBgmFade(300.0f);
    EXPECT_EQ(bgm_fade, 255.0f);
    SetBgmFade(-4.0f);
    EXPECT_EQ(bgm_fade, 0.0f);
}

// ---- The generated music through the real mixer ----

constexpr int kDeviceRate = 44100;

std::vector<float> Mix(int frames) {
    std::vector<float> out(2 * static_cast<std::size_t>(frames));
    EXPECT_EQ(KitTestMixAudio(frames, out.data()), frames);
    return out;
}

TEST_F(SoundTest, TheFieldMusicLoopsBackToItsLoopPositionWithoutAClick) {
    WriteGeneratedSounds();
    settings_block.bgm_volume_percent = 100;
    InitSound();
    LoadEverySound();
    SetBgmLoopPoints();
    RequestBgm(1, 1, 1);
    UpdateSound();
    const int h = bgm_handles[1];
    const int total = KitGetSoundTotalSamples(h);
    const int loop_pos = GetBgmTable().entries[1].loop_pos;
    ASSERT_GT(loop_pos, 0);
    ASSERT_GT(total, loop_pos);

    // Play on from 0.1 s (2205 samples at 22,050 Hz) before the end; 44,100 Hz device frames take half a
    // sample each.
    ASSERT_EQ(KitSetSoundPosition(total - 2205, h), 0);
    Mix(2000);
    EXPECT_NEAR(KitGetSoundPosition(h), total - 2205 + 1000, 2);
    const std::vector<float> across = Mix(6820);  // 4410 device frames to the end, then 2410 more
    UpdateBgmLoop();
    EXPECT_NEAR(KitGetSoundPosition(h), loop_pos + 2205, 2) << "continued from the loop position";
    EXPECT_EQ(KitIsSoundPlaying(h), 1);

    // The join: the step between neighbouring samples around the jump stays as small as the music's own.
    const int jump = 2410;
    float largest_step_at_join = 0.0f;
    for (int i = jump - 32; i < jump + 32; ++i)
        largest_step_at_join = std::max(largest_step_at_join, std::fabs(across[2 * i + 2] - across[2 * i]));
    EXPECT_LT(largest_step_at_join, 0.02f);
}

TEST_F(SoundTest, TheTitleMusicPlaysOnceThroughTheMixerAndLeavesSilence) {
    WriteGeneratedSounds();
    settings_block.bgm_volume_percent = 100;
    InitSound();
    LoadEverySound();
    SetBgmLoopPoints();
    RequestBgm(kTitleBgm, 0, 1);  // what the title scene asks for
    const int h = bgm_handles[kTitleBgm];
    ASSERT_GT(h, 0);

    // One second of frames as the main loop runs them.
    std::vector<float> heard;
    for (int frame = 0; frame < 60; ++frame) {
        UpdateBgmLoop();
        UpdateSound();
        const std::vector<float> chunk = Mix(735);
        heard.insert(heard.end(), chunk.begin(), chunk.end());
        KitTestStepFrame();
    }
    EXPECT_EQ(IsBgmPlaying(kTitleBgm), 1);
    double power = 0.0;
    for (float v : heard) power += static_cast<double>(v) * v;
    const double rms = std::sqrt(power / static_cast<double>(heard.size()));
    EXPECT_GT(rms, 0.05) << "the title music is heard";

    // The melody opens on C5: in the first beat (0.6 s) its pitch is strong, a pitch between notes is not.
    auto strength = [&](double hz) {
        double re = 0.0, im = 0.0;
        for (int i = 0; i < 26460; ++i) {
            re += heard[2 * static_cast<std::size_t>(i)] * std::cos(2.0 * M_PI * hz * i / kDeviceRate);
            im += heard[2 * static_cast<std::size_t>(i)] * std::sin(2.0 * M_PI * hz * i / kDeviceRate);
        }
        return std::hypot(re, im);
    };
    EXPECT_GT(strength(523.25), 10.0 * strength(600.0));

    // Near its end it finishes, nothing else starts, and the mix falls silent.
    ASSERT_EQ(KitSetSoundPosition(KitGetSoundTotalSamples(h) - 11025, h), 0);
    int frames_to_end = 0;
    while (IsBgmPlaying(kTitleBgm) == 1 && frames_to_end < 120) {
        UpdateBgmLoop();
        UpdateSound();
        Mix(735);
        KitTestStepFrame();
        ++frames_to_end;
    }
    EXPECT_NEAR(frames_to_end, 30, 1) << "half a second of music was left";
    for (int frame = 0; frame < 5; ++frame) UpdateSound();
    EXPECT_EQ(bgm_current, kTitleBgm);
    float loudest = 0.0f;
    for (float v : Mix(4410)) loudest = std::max(loudest, std::fabs(v));
    EXPECT_EQ(loudest, 0.0f);
}

}  // namespace

// The kit's sound: loading WAV and Ogg Vorbis (in memory and streamed), play, stop and resume,
// positions, sample-exact loop jumps, the volume curve and ramp, mixing and clipping, voice reuse.
// The mixer runs by hand (manual audio) and the tests read what it produced.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/test.h"
#include "ogg_header_patch.h"
#include "sample_data_kit.h"
#include "tests/data/archive_test_fixture.h"
#include "tools/mkdata/sound_gen.h"

namespace {

using mkdata::Bytes;

// A sound whose frame i holds (i + 1) / 32768, so every captured sample names the frame it came from.
std::vector<float> Ramp(int frames) {
    // Frame 0 holds 1/32768 rather than 0, so a ramp sample can never be mistaken for the silence
    // the mixer writes. Up to 32,767 frames every value stays below 1, so nothing clips.
    std::vector<float> v(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) v[static_cast<std::size_t>(i)] = static_cast<float>(i + 1) / 32768.0f;
    return v;
}
// Computes the same float expression as Ramp, so a sample passed through at gain 1 compares
// exactly equal with ASSERT_EQ.
float RampValue(int frame) { return static_cast<float>(frame + 1) / 32768.0f; }

std::vector<float> Constant(int frames, float value) { return std::vector<float>(static_cast<std::size_t>(frames), value); }

// Each test gets a fresh temporary game folder and a kit started in test mode. TearDown ends the
// kit, so handles, voices and keep mode set by one test are gone before the next one starts.
class KitSound : public ::testing::Test {
protected:
    void SetUp() override {
        // An ASSERT in SetUp stops the test before KitTestBegin is reached with an empty folder.
        ASSERT_FALSE(dir_.path().empty());
        folder_ = dir_.path();
        KitTestOptions options;
        // The option only holds a pointer; folder_ is a member, so the string it points into lives
        // as long as the test.
        options.game_folder = folder_.c_str();
        ASSERT_EQ(KitTestBegin(options), 0);
        ASSERT_EQ(KitStartup(), 0);
    }
    void TearDown() override {
        KitTestEnd();
    }

    // Writes a file into the game folder; `name` is a plain file name.
    void Write(const std::string& name, const Bytes& bytes) {
        std::FILE* f = std::fopen((folder_ + "/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // An empty Bytes still creates the file, with zero length; the empty.ogg row depends on
        // this.
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    // Writes 16-bit PCM and returns KitLoadSound's handle, which is above 0 on success and -1 when
    // refused; `voices` is the number of voices the sound may play at once.
    int LoadWav(const std::string& name, int rate, int channels, const std::vector<float>& samples, int voices = 3) {
        Write(name, mkdata::EncodeWav(rate, channels, 16, samples));
        return KitLoadSound(name.c_str(), voices);
    }
    // The output is interleaved stereo, two floats per device frame. Prefilling with -9 makes any
    // sample the mixer leaves unwritten stand out, and the EXPECT checks that the mixer reports
    // every requested frame as mixed.
    static std::vector<float> Mix(int frames) {
        std::vector<float> out(2 * static_cast<std::size_t>(frames), -9.0f);
        EXPECT_EQ(KitTestMixAudio(frames, out.data()), frames);
        return out;
    }

    archive_test::TempDir dir_;
    std::string folder_;
};

TEST_F(KitSound, PlaysReportsItsPositionAndStopsAtItsEnd) {
    struct Row {
        const char* name;
        int rate, channels, bits;
        bool ogg, streamed;
    } rows[] = {
        {"mono16_44100.wav", 44100, 1, 16, false, false},
        {"stereo8_22050.wav", 22050, 2, 8, false, false},
        {"stereo16_48000.wav", 48000, 2, 16, false, false},
        {"mono_22050.ogg", 22050, 1, 0, true, false},
        {"stereo_44100_streamed.ogg", 44100, 2, 0, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each sound lasts a tenth of a second at its own rate, for example 2,205 frames at 22,050
        // Hz, so every row ends after the same 4,410 device frames.
        const int frames = row.rate / 10;  // a tenth of a second
        std::vector<float> tone = mkdata::MakeTone(row.rate, row.channels, frames, 440.0, 0.5);
        Write(row.name, row.ogg ? mkdata::EncodeOggVorbis(row.rate, row.channels, tone)
                                : mkdata::EncodeWav(row.rate, row.channels, row.bits, tone));
        // Keep mode is set before the load it applies to: 3 streams the file, 0 decodes it into
        // memory.
        KitSetSoundKeepMode(row.streamed ? 3 : 0);
        int h = KitLoadSound(row.name);
        ASSERT_GT(h, 0);
        EXPECT_EQ(KitGetSoundTotalSamples(h), frames);
        EXPECT_EQ(KitIsSoundPlaying(h), 0);
        ASSERT_EQ(KitPlaySound(h, kKitPlayOnce, 1), 0);
        EXPECT_EQ(KitIsSoundPlaying(h), 1) << "playing from the moment play returns";
        EXPECT_EQ(KitGetSoundPosition(h), 0);

        // 1,024 device frames move the position by 1,024 * rate / 44,100 frames of the sound's own rate.
        std::vector<float> out = Mix(1024);
        // For example, at 22,050 Hz this gives 512, and at 48,000 Hz 1,114.56 truncates to 1,114;
        // the tolerance of 1 absorbs the mixer's own rounding.
        const int expected = static_cast<int>(1024LL * row.rate / 44100);
        EXPECT_NEAR(KitGetSoundPosition(h), expected, 1);
        float peak = 0;
        for (float x : out) peak = std::max(peak, std::fabs(x));
        EXPECT_GT(peak, 0.3f) << "the tone is heard";
        EXPECT_EQ(KitIsSoundPlaying(h), 1);

        // Past the end: stopped, position back at 0, silence after the last frame.
        out = Mix(44100 / 10 + 600);
        EXPECT_EQ(KitIsSoundPlaying(h), 0);
        EXPECT_EQ(KitGetSoundPosition(h), 0) << "a once-play that ends leaves the sound at 0";
        for (std::size_t i = out.size() - 400; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << "sample " << i;
        EXPECT_EQ(KitReleaseHandle(h), 0);
    }
}

TEST_F(KitSound, TheGeneratedSampleSoundsLoad) {
    // Fatal failures inside a helper only return from that helper, so the test checks for them
    // itself before it goes on.
    StartKitOnSampleData();
    if (HasFatalFailure()) return;
    int beep = KitLoadSound("DAT\\vh_dat2\\Sound\\test_beep.wav");
    ASSERT_GT(beep, 0);
    EXPECT_EQ(KitGetSoundTotalSamples(beep), 11025);
    KitSetSoundKeepMode(3);
    // This path differs in letter case from the one above, and the sound must still be found.
    int chime = KitLoadSound("dat\\vh_dat2\\sound\\test_chime.ogg");
    ASSERT_GT(chime, 0);
    EXPECT_EQ(KitGetSoundTotalSamples(chime), 44100);
}

// The loop point (300) is where playback jumps back to, and the loop start (1200) is the frame
// where the jump is taken. At 44,100 Hz one sound frame is one device frame, so positions line up
// with output indexes.
TEST_F(KitSound, ALoopJumpsBackToTheLoopPointSampleExactly) {
    int h = LoadWav("ramp.wav", 44100, 1, Ramp(2000));
    ASSERT_GT(h, 0);
    ASSERT_EQ(KitSetSoundLoopPoint(300, h), 0);
    ASSERT_EQ(KitSetSoundLoopStart(1200, h), 0);
    ASSERT_EQ(KitPlaySound(h, kKitPlayLoop, 1), 0);
    std::vector<float> out = Mix(1200);
    EXPECT_EQ(KitGetSoundPosition(h), 300) << "the position follows the jump at once";
    std::vector<float> more = Mix(2000);
    out.insert(out.end(), more.begin(), more.end());
    // Frames 0..1199, then 300..1199 again and again, without a gap or a repeated frame.
    int expected = 0;
    for (std::size_t i = 0; i < out.size() / 2; ++i) {
        ASSERT_EQ(out[2 * i], RampValue(expected)) << "device frame " << i;
        ASSERT_EQ(out[2 * i + 1], RampValue(expected)) << "device frame " << i;
        // This mirrors the jump: after frame 1199 the next expected frame is 300.
        expected = expected + 1 == 1200 ? 300 : expected + 1;
    }
    EXPECT_EQ(KitIsSoundPlaying(h), 1);

    // A play that starts past the loop start runs to the end and then jumps to the loop point.
    ASSERT_EQ(KitSetSoundPosition(1990, h), 0);
    out = Mix(20);
    EXPECT_EQ(out[2 * 9], RampValue(1999));
    EXPECT_EQ(out[2 * 10], RampValue(300));
}

TEST_F(KitSound, AStreamedLoopJumpsWhereTheSameSoundInMemoryDoes) {
    // A 2 kHz tone changes by about 0.14 per frame, so a jump one frame off shows at once.
    std::vector<float> tone = mkdata::MakeTone(44100, 2, 30000, 2000.0, 0.5);
    Write("music.ogg", mkdata::EncodeOggVorbis(44100, 2, tone));
    int memory = KitLoadSound("music.ogg");
    KitSetSoundKeepMode(3);
    int streamed = KitLoadSound("music.ogg");
    ASSERT_GT(memory, 0);
    ASSERT_GT(streamed, 0);
    std::vector<float> captured[2];
    int handles[2] = {memory, streamed};
    for (int k = 0; k < 2; ++k) {
        int h = handles[k];
        KitSetSoundLoopPoint(12345, h);
        KitSetSoundLoopStart(23456, h);
        ASSERT_EQ(KitPlaySound(h, kKitPlayLoop, 1), 0);
        // 23,456 frames reach the first jump, each further 11,111 frames make one more jump, and
        // the last 1,000 frames leave the position at 12,345 + 1,000.
        captured[k] = Mix(23456 + 2 * (23456 - 12345) + 1000);  // through two jumps
        EXPECT_EQ(KitGetSoundPosition(h), 12345 + 1000);
        KitStopSound(h);
    }
    ASSERT_EQ(captured[0].size(), captured[1].size());
    for (std::size_t i = 0; i < captured[0].size(); ++i)
        ASSERT_NEAR(captured[1][i], captured[0][i], 1e-3) << "sample " << i;
}

// Gain is (volume / 255) squared, for example (128 / 255)² ≈ 0.2519646. Out-of-range volumes
// clamp, so 300 plays like 255 and -5 like 0.
TEST_F(KitSound, VolumeFollowsTheSquareCurve) {
    struct Row {
        int volume;
        float gain;
    } rows[] = {{255, 1.0f}, {128, 0.2519646f}, {64, 0.0629950f}, {0, 0.0f}, {300, 1.0f}, {-5, 0.0f}};
    int h = LoadWav("half.wav", 44100, 1, Constant(4000, 0.5f));
    ASSERT_GT(h, 0);
    for (const Row& row : rows) {
        ASSERT_EQ(KitSetSoundVolume(row.volume, h), 0);
        ASSERT_EQ(KitPlaySound(h, kKitPlayOnce, 1), 0);
        std::vector<float> out = Mix(16);
        // Because a newly started voice begins at its set volume, frame 10 already shows the
        // steady gain.
        EXPECT_NEAR(out[2 * 10] / 0.5f, row.gain, 1e-5) << "volume " << row.volume;
        KitStopSound(h);
    }
    KitSetSoundVolume(128, h);
    KitPlaySound(h, kKitPlayOnce, 1);
    EXPECT_NEAR(Mix(1)[0] / 0.5f, 0.252f, 0.0005f) << "volume 128 gives amplitude 0.252";
}

// 5 ms at 44,100 Hz is 220.5 frames, so the fall spans 220 device frames. The midpoint check only
// brackets the value near half of 0.5 and does not fix the ramp's exact shape.
TEST_F(KitSound, AVolumeChangeRampsOverFiveMilliseconds) {
    int h = LoadWav("half.wav", 44100, 1, Constant(4000, 0.5f));
    ASSERT_EQ(KitPlaySound(h, kKitPlayOnce, 1), 0);
    EXPECT_EQ(Mix(100)[2 * 99], 0.5f) << "a new voice starts at its volume";
    ASSERT_EQ(KitSetSoundVolume(0, h), 0);
    std::vector<float> out = Mix(400);
    // 5 ms are 220 device frames: strictly falling, then silent.
    EXPECT_GT(out[0], 0.49f);
    for (int i = 1; i < 220; ++i) ASSERT_LT(out[2 * i], out[2 * (i - 1)]) << "frame " << i;
    EXPECT_GT(out[2 * 110], 0.2f);
    EXPECT_LT(out[2 * 110], 0.3f);
    for (int i = 220; i < 400; ++i) ASSERT_EQ(out[2 * i], 0.0f) << "frame " << i;
    // Volume 0 only mutes the voice; it still counts as playing and still advances.
    EXPECT_EQ(KitIsSoundPlaying(h), 1) << "silent is not stopped";
}

// Sound a is 44,100 Hz mono and sound b is 22,050 Hz stereo. Both channels are read, so a mono
// sound must reach left and right. Sums past ±1 clip, for example 0.75 + 0.5 gives 1.0.
TEST_F(KitSound, EffectsAreSummedAndClippedAtFullScale) {
    struct Row {
        float a, b, mixed;
    } rows[] = {
        {0.25f, 0.375f, 0.625f}, {0.75f, 0.5f, 1.0f}, {-0.75f, -0.5f, -1.0f}, {0.75f, -0.5f, 0.25f}, {1.0f, 1.0f, 1.0f},
    };
    int n = 0;
    for (const Row& row : rows) {
        int a = LoadWav("a" + std::to_string(n) + ".wav", 44100, 1, Constant(1000, row.a));
        int b = LoadWav("b" + std::to_string(n) + ".wav", 22050, 2, Constant(1000, row.b));
        ++n;
        ASSERT_GT(a, 0);
        ASSERT_GT(b, 0);
        KitPlaySound(a, kKitPlayOnce, 1);
        KitPlaySound(b, kKitPlayOnce, 1);
        std::vector<float> out = Mix(64);
        EXPECT_NEAR(out[2 * 20], row.mixed, 1e-5) << row.a << " + " << row.b;
        EXPECT_NEAR(out[2 * 20 + 1], row.mixed, 1e-5) << row.a << " + " << row.b;
        KitReleaseHandle(a);
        KitReleaseHandle(b);
    }
}

TEST_F(KitSound, AFourthPlayOfAThreeVoiceSoundRestartsTheOldest) {
    int h = LoadWav("ramp.wav", 44100, 1, Ramp(3000), 3);
    ASSERT_GT(h, 0);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(KitPlaySound(h, kKitPlayOnce, 1), 0);
        Mix(100);
    }
    // Voices at frames 300, 200 and 100, then one frame on; the fourth play takes the one at 301.
    std::vector<float> out = Mix(1);
    EXPECT_EQ(out[0], RampValue(300) + RampValue(200) + RampValue(100));
    ASSERT_EQ(KitPlaySound(h, kKitPlayOnce, 1), 0);
    EXPECT_EQ(KitGetSoundPosition(h), 0) << "the position is the newest voice's";
    out = Mix(1);
    // The oldest voice, at 301, restarted from 0, while the other two moved on to 201 and 101.
    EXPECT_EQ(out[0], RampValue(0) + RampValue(201) + RampValue(101));

    // A one-voice sound simply starts again.
    int one = LoadWav("ramp1.wav", 44100, 1, Ramp(3000), 1);
    // Stopping h keeps its voices out of the one-voice checks below.
    KitStopSound(h);
    KitPlaySound(one, kKitPlayOnce, 1);
    Mix(50);
    KitPlaySound(one, kKitPlayOnce, 1);
    EXPECT_EQ(Mix(1)[0], RampValue(0));
}

TEST_F(KitSound, AStoppedSoundResumesAtItsPosition) {
    int h = LoadWav("ramp.wav", 44100, 1, Ramp(3000));
    ASSERT_EQ(KitPlaySound(h, kKitPlayOnce, 1), 0);
    Mix(500);
    ASSERT_EQ(KitStopSound(h), 0);
    EXPECT_EQ(KitIsSoundPlaying(h), 0);
    EXPECT_EQ(KitGetSoundPosition(h), 500);
    EXPECT_EQ(Mix(10)[0], 0.0f) << "stopped means silent";
    ASSERT_EQ(KitPlaySound(h, kKitPlayOnce, 0), 0);
    EXPECT_EQ(Mix(1)[0], RampValue(500)) << "from_top 0 resumes";
    KitStopSound(h);
    ASSERT_EQ(KitPlaySound(h, kKitPlayOnce, 1), 0);
    EXPECT_EQ(Mix(1)[0], RampValue(0)) << "from_top 1 starts over";

    // A position set while stopped is where the next resume starts; one set while playing moves it now.
    KitStopSound(h);
    ASSERT_EQ(KitSetSoundPosition(1700, h), 0);
    EXPECT_EQ(KitGetSoundPosition(h), 1700);
    KitPlaySound(h, kKitPlayOnce, 0);
    EXPECT_EQ(Mix(1)[0], RampValue(1700));
    KitSetSoundPosition(42, h);
    EXPECT_EQ(KitGetSoundPosition(h), 42);
    EXPECT_EQ(Mix(1)[0], RampValue(42));
    KitSetSoundPosition(999999, h);
    // The clamp is to the length, 3000, not to the last frame, 2999.
    EXPECT_EQ(KitGetSoundPosition(h), 3000) << "clamped to the length";

    // The same for streamed music: the stored position survives the stop.
    std::vector<float> tone = mkdata::MakeTone(22050, 1, 22050, 330.0, 0.5);
    Write("music.ogg", mkdata::EncodeOggVorbis(22050, 1, tone));
    KitSetSoundKeepMode(3);
    int music = KitLoadSound("music.ogg");
    ASSERT_GT(music, 0);
    KitPlaySound(music, kKitPlayLoop, 1);
    Mix(4410);
    KitStopSound(music);
    EXPECT_EQ(KitGetSoundPosition(music), 2205);
    KitPlaySound(music, kKitPlayLoop, 0);
    EXPECT_EQ(KitIsSoundPlaying(music), 1);
    Mix(4410);
    EXPECT_EQ(KitGetSoundPosition(music), 4410);
}

// Each 22,050 Hz frame spans two device frames. Float 4k is the left channel of device frame 2k
// and holds frame k exactly; float 4k + 2 is the next device frame and holds the average of frames
// k and k + 1.
TEST_F(KitSound, OtherRatesAreResampledLinearly) {
    int h = LoadWav("ramp22.wav", 22050, 1, Ramp(1000));
    ASSERT_EQ(KitPlaySound(h, kKitPlayOnce, 1), 0);
    std::vector<float> out = Mix(200);
    for (int k = 0; k < 100; ++k) {
        ASSERT_FLOAT_EQ(out[4 * k], RampValue(k)) << "frame " << k;
        ASSERT_FLOAT_EQ(out[4 * k + 2], (RampValue(k) + RampValue(k + 1)) / 2) << "between " << k << " and " << k + 1;
    }
    EXPECT_EQ(KitGetSoundPosition(h), 100);
}

TEST_F(KitSound, AnOggVorbisHeaderOutsideTheSaneLayoutsIsRefusedInMemoryAndStreamed) {
    // The Vorbis identification header holds the channel count at byte 11 and the rate (32-bit,
    // little-endian) at bytes 12-15.
    const Bytes ogg = mkdata::EncodeOggVorbis(22050, 1, mkdata::MakeTone(22050, 1, 4000, 440.0, 0.5));
    // Copies the encoded file and overwrites bytes of its identification header packet at
    // `offset`; a failed patch is reported rather than giving an unpatched row.
    auto patched = [&](std::size_t offset, std::initializer_list<std::uint8_t> bytes) {
        Bytes b = ogg;
        EXPECT_TRUE(oggtest::PatchHeaderPacket(&b, "\x01vorbis", 7, offset, bytes));
        return b;
    };
    struct Row {
        const char* name;
        Bytes bytes;
        bool loads;
    } rows[] = {
        {"as_made.ogg", ogg, true},
        {"eight_channels.ogg", patched(11, {8}), true},
        {"nine_channels.ogg", patched(11, {9}), false},
        {"255_channels.ogg", patched(11, {255}), false},
        {"rate_999.ogg", patched(12, {0xE7, 0x03, 0, 0}), false},
        {"rate_400000.ogg", patched(12, {0x80, 0x1A, 0x06, 0}), false},
    };
    // Logging is switched on so the refusals and their reasons reach Log.txt in the game folder,
    // which is read back after logging is switched off again.
    KitSetLogFile(1);
    // Each header is tried both decoded into memory and streamed, and both must refuse the same
    // rows. Keep mode is then set back to 0.
    for (int keep : {0, 3})  // 0: decoded into memory, 3: streamed
        for (const Row& row : rows) {
            Write(row.name, row.bytes);
            KitSetSoundKeepMode(keep);
            int h = KitLoadSound(row.name);
            EXPECT_EQ(h > 0, row.loads) << row.name << " keep mode " << keep;
            if (h > 0) KitReleaseHandle(h);
        }
    KitSetSoundKeepMode(0);
    KitSetLogFile(0);
    std::FILE* f = std::fopen((folder_ + "/Log.txt").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::string log;
    for (int c; (c = std::fgetc(f)) != EOF;) log.push_back(static_cast<char>(c));
    std::fclose(f);
    EXPECT_NE(log.find("sound: nine_channels.ogg: unsupported Ogg Vorbis format (9 channels at 22050 Hz"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("sound: rate_400000.ogg: unsupported Ogg Vorbis format (1 channels at 400000 Hz"),
              std::string::npos)
        << log;
}

TEST_F(KitSound, BadFilesAndBadHandlesAreRefused) {
    Bytes wav = mkdata::EncodeWav(22050, 1, 16, Constant(100, 0.25f));
    // These offsets follow the 44-byte WAV header that EncodeWav writes: chunk size at 16, format
    // tag at 20, channels at 22, bits at 34, data size at 40, with samples from 44.
    auto with = [&](std::size_t offset, std::initializer_list<std::uint8_t> bytes) {
        Bytes b = wav;
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(offset));
        return b;
    };
    struct Row {
        const char* name;
        Bytes bytes;
        int total;  // -1: refused
    } rows[] = {
        {"text.wav", Bytes{'h', 'e', 'l', 'l', 'o'}, -1},
        {"empty.ogg", Bytes{}, -1},
        {"header_only.wav", Bytes(wav.begin(), wav.begin() + 30), -1},
        {"24bit.wav", with(34, {24, 0}), -1},
        {"three_channels.wav", with(22, {3, 0}), -1},
        {"float_format.wav", with(20, {3, 0}), -1},
        {"fmt_past_end.wav", with(16, {0xFF, 0xFF, 0xFF, 0x7F}), -1},
        {"garbage.ogg", Bytes{'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, -1},
        // A data chunk that claims more than the file holds plays what is there.
        {"data_past_end.wav", with(40, {0xFF, 0xFF, 0xFF, 0xFF}), 100},
        {"cut_in_data.wav", Bytes(wav.begin(), wav.begin() + 44 + 51), 25},
    };
    for (const Row& row : rows) {
        Write(row.name, row.bytes);
        int h = KitLoadSound(row.name);
        if (row.total < 0) {
            EXPECT_EQ(h, -1) << row.name;
        } else {
            ASSERT_GT(h, 0) << row.name;
            EXPECT_EQ(KitGetSoundTotalSamples(h), row.total) << row.name;
        }
    }
    EXPECT_EQ(KitLoadSound("missing.wav"), -1);
    EXPECT_EQ(KitLoadSound(nullptr), -1);

    int h = LoadWav("ok.wav", 22050, 1, Constant(100, 0.25f));
    ASSERT_GT(h, 0);
    // A refused play must also leave the sound not playing.
    EXPECT_EQ(KitPlaySound(h, 2, 1), -1) << "only once (1) and loop (3)";
    EXPECT_EQ(KitIsSoundPlaying(h), 0);
    ASSERT_EQ(KitPlaySound(h, kKitPlayLoop, 1), 0);
    // Releasing a looping sound has to silence it at once; the next Mix shows that.
    ASSERT_EQ(KitReleaseHandle(h), 0);
    EXPECT_EQ(Mix(8)[0], 0.0f) << "a released sound stops";
    // Once released, h must behave like a handle that never existed: every call returns -1, except
    // KitIsSoundPlaying, which returns 0.
    for (int bad : {h, 0, -1, 99999}) {
        EXPECT_EQ(KitPlaySound(bad, kKitPlayOnce, 1), -1) << bad;
        EXPECT_EQ(KitStopSound(bad), -1) << bad;
        EXPECT_EQ(KitIsSoundPlaying(bad), 0) << bad;
        EXPECT_EQ(KitSetSoundVolume(100, bad), -1) << bad;
        EXPECT_EQ(KitSetSoundPosition(0, bad), -1) << bad;
        EXPECT_EQ(KitGetSoundPosition(bad), -1) << bad;
        EXPECT_EQ(KitSetSoundLoopPoint(0, bad), -1) << bad;
        EXPECT_EQ(KitSetSoundLoopStart(0, bad), -1) << bad;
        EXPECT_EQ(KitGetSoundTotalSamples(bad), -1) << bad;
    }
    EXPECT_EQ(KitReleaseHandle(h), -1) << "released twice";
}

// This test uses its own folder and no fixture, because it needs manual_audio off so that the
// device and the decode thread actually run.
TEST(KitSoundDevice, PlaysThroughTheDummyDeviceAndShutsDownCleanly) {
    char tmpl[] = "/tmp/vornhal_sound_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string folder = tmpl;
    std::vector<float> tone = mkdata::MakeTone(44100, 2, 44100, 440.0, 0.3);
    Bytes ogg = mkdata::EncodeOggVorbis(44100, 2, tone);
    std::FILE* f = std::fopen((folder + "/music.ogg").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(ogg.data(), 1, ogg.size(), f);
    std::fclose(f);

    KitTestOptions options;
    options.game_folder = folder.c_str();
    options.manual_audio = false;  // SDL's dummy driver with the music-decode thread
    ASSERT_EQ(KitTestBegin(options), 0);
    ASSERT_EQ(KitStartup(), 0);
    KitSetSoundKeepMode(3);
    int music = KitLoadSound("music.ogg");
    KitSetSoundKeepMode(0);
    int effect = KitLoadSound("music.ogg", 8);
    ASSERT_GT(music, 0);
    ASSERT_GT(effect, 0);
    EXPECT_EQ(KitPlaySound(music, kKitPlayLoop, 1), 0);
    EXPECT_EQ(KitIsSoundPlaying(music), 1);
    // Eight plays fill all eight voices of the effect sound while the streamed music is playing.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(KitPlaySound(effect, kKitPlayOnce, 1), 0);
    KitSetSoundVolume(100, music);
    EXPECT_EQ(KitStopSound(music), 0);
    EXPECT_EQ(KitPlaySound(music, kKitPlayLoop, 0), 0);
    // The device and the decode thread are still busy here, so ending must close and join them
    // without hanging; the folder is removed after that.
    KitTestEnd();  // closes the device and joins the decode thread while both are busy
    std::filesystem::remove_all(folder);
}

TEST(KitSoundDevice, WithoutADeviceSoundsStillEndByTheClock) {
    char tmpl[] = "/tmp/vornhal_sound_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string folder = tmpl;
    Bytes wav = mkdata::EncodeWav(22050, 1, 16, mkdata::MakeTone(22050, 1, 2205, 440.0, 0.5));  // 0.1 s
    std::FILE* f = std::fopen((folder + "/beep.wav").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(wav.data(), 1, wav.size(), f);
    std::fclose(f);

    const char* driver = std::getenv("SDL_AUDIODRIVER");
    std::string saved = driver ? driver : "";
    // An unknown driver name makes opening an audio device fail. The previous value is saved first
    // and restored at the end, so later tests see the environment as it was.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    KitTestOptions options;
    options.game_folder = folder.c_str();
    options.headless = false;  // keeps the broken driver name; the video driver comes from the environment
    options.manual_audio = false;
    ASSERT_EQ(KitTestBegin(options), 0);
    ASSERT_EQ(KitStartup(), 0) << "a missing audio device is not fatal";
    int h = KitLoadSound("beep.wav");
    ASSERT_GT(h, 0);
    ASSERT_EQ(KitPlaySound(h, kKitPlayOnce, 1), 0);
    EXPECT_EQ(KitIsSoundPlaying(h), 1);
    for (int i = 0; i < 3; ++i) {
        KitTestStepFrame();
        KitPumpMessages();
    }
    // The first pump (at 16 ms) starts the silent mixer; the next two mix 17 ms each: 2 x 749 device
    // frames, 749 frames at 22,050 Hz.
    EXPECT_NEAR(KitGetSoundPosition(h), 749, 1) << "moves by the kit clock";
    for (int i = 0; i < 6; ++i) {
        KitTestStepFrame();
        KitPumpMessages();
    }
    // Six more frames of about 17 ms each advance the position by roughly 2,200 frames, which is
    // past the sound's 2,205 frames.
    EXPECT_EQ(KitIsSoundPlaying(h), 0) << "a tenth of a second later it has ended";
    KitTestEnd();
    if (driver) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
    std::filesystem::remove_all(folder);
}

}  // namespace

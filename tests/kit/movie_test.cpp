// The kit's movies: the decoder turns a generated Theora clip into frames whose pixels match the
// encoded colours (on the CPU), skips late frames without losing the picture, decodes the Vorbis
// track and refuses other files; a movie image loaded through KitLoadImage shows the frame of the
// clock, pauses, ends, loops and plays its sound through the mixer.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/src/movie_decoder.h"
#include "kit/test.h"
#include "ogg_header_patch.h"
#include "sample_data_kit.h"
#include "tests/data/archive_test_fixture.h"
#include "tools/mkdata/movie_gen.h"
#include "tools/mkdata/sound_gen.h"

namespace {

using mkdata::Bytes;
using mkdata::MovieGenOptions;

std::shared_ptr<const std::vector<std::uint8_t>> Share(const Bytes& b) {
    return std::make_shared<const std::vector<std::uint8_t>>(b);
}

// Checks the pixels around each quadrant's centre and two pixels in from the picture's corners
// (where a wrong crop would show the magenta padding) against the encoded colours.
void ExpectFrameColours(const MovieGenOptions& o, const std::vector<std::uint8_t>& rgba, int frame) {
    const int w = o.width, h = o.height;
    struct Probe {
        int x, y, quadrant;
    } probes[] = {
        {w / 4, h / 4, 0}, {3 * w / 4, h / 4, 1}, {w / 4, 3 * h / 4, 2}, {3 * w / 4, 3 * h / 4, 3},
        {2, 2, 0},         {w - 3, 2, 1},         {2, h - 3, 2},         {w - 3, h - 3, 3},
    };
    for (const Probe& p : probes) {
        const std::uint32_t want = mkdata::GeneratedMovieColour(o, frame, p.quadrant);
        const std::uint8_t* px = &rgba[(static_cast<std::size_t>(p.y) * w + p.x) * 4];
        const int expected[3] = {static_cast<int>(want >> 16), static_cast<int>((want >> 8) & 0xFF),
                                 static_cast<int>(want & 0xFF)};
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(px[c], expected[c], 10)
                << "frame " << frame << " pixel (" << p.x << ", " << p.y << ") channel " << c;
        EXPECT_EQ(px[3], 255);
    }
}

TEST(KitMovieDecoder, DecodesEveryFrameInTheEncodedColours) {
    MovieGenOptions o;  // 160 x 120 at 15 frames a second, 30 frames, colours step every 5
    Bytes movie = mkdata::MakeGeneratedMovie(o);
    ASSERT_TRUE(kit::IsOggTheora(movie.data(), movie.size()));
    kit::TheoraMovieDecoder dec;
    std::string error;
    ASSERT_TRUE(dec.Open(Share(movie), &error)) << error;
    EXPECT_EQ(dec.Info().width, 160);
    EXPECT_EQ(dec.Info().height, 120);
    EXPECT_DOUBLE_EQ(dec.Info().fps, 15.0);
    std::vector<std::uint8_t> rgba(160 * 120 * 4);
    int frames = 0, index = -1;
    while (dec.NextFrame(rgba.data(), &index)) {
        ASSERT_EQ(index, frames);
        ExpectFrameColours(o, rgba, index);
        ++frames;
    }
    EXPECT_EQ(frames, 30);
    EXPECT_FALSE(dec.NextFrame(rgba.data(), &index)) << "the end stays the end";

    // The sound track: a 0.3 tone, as long as the video (two seconds at 22,050 Hz).
    ASSERT_TRUE(dec.Info().has_audio);
    EXPECT_EQ(dec.Info().audio_rate, 22050);
    std::vector<float> pcm(2 * 4096);
    long total = 0;
    double sum_sq = 0;
    for (int n; (n = dec.ReadAudio(pcm.data(), 4096)) > 0; total += n)
        for (int i = 0; i < 2 * n; ++i) sum_sq += pcm[i] * pcm[i];
    EXPECT_NEAR(total, 44100, 2048);
    EXPECT_NEAR(std::sqrt(sum_sq / (2.0 * total)), 0.3 / std::sqrt(2.0), 0.03);
}

TEST(KitMovieDecoder, SkippedFramesStillLeadToTheRightPicture) {
    MovieGenOptions o;
    o.audio = false;
    o.colour_every = 3;
    Bytes movie = mkdata::MakeGeneratedMovie(o);
    kit::TheoraMovieDecoder dec;
    std::string error;
    ASSERT_TRUE(dec.Open(Share(movie), &error)) << error;
    EXPECT_FALSE(dec.Info().has_audio);
    float pcm[8];
    EXPECT_EQ(dec.ReadAudio(pcm, 4), 0);
    // A player that falls behind decodes frames 0-16 without converting them, then shows 17.
    for (int i = 0; i < 17; ++i) ASSERT_TRUE(dec.NextFrame(nullptr, nullptr));
    std::vector<std::uint8_t> rgba(160 * 120 * 4);
    int index = -1;
    ASSERT_TRUE(dec.NextFrame(rgba.data(), &index));
    EXPECT_EQ(index, 17);
    EXPECT_EQ(dec.FramesDecoded(), 18);
    ExpectFrameColours(o, rgba, 17);
}

TEST(KitMovieDecoder, RefusesWhatIsNotATheoraMovie) {
    MovieGenOptions o;
    Bytes movie = mkdata::MakeGeneratedMovie(o);
    Bytes sound = mkdata::EncodeOggVorbis(22050, 1, mkdata::MakeTone(22050, 1, 2000, 440.0, 0.5));
    Bytes wav = mkdata::EncodeWav(22050, 1, 16, mkdata::MakeTone(22050, 1, 2000, 440.0, 0.5));
    struct Row {
        const char* name;
        Bytes bytes;
        bool detected;  // by the content check KitLoadImage makes
        bool opens;
    } rows[] = {
        {"the movie's first page", Bytes(movie.begin(), movie.begin() + 200), true, false},
        {"headers cut short", Bytes(movie.begin(), movie.begin() + 1000), true, false},
        {"an Ogg Vorbis sound", sound, false, false},
        {"a WAV file", wav, false, false},
        {"nothing", Bytes{}, false, false},
        {"a page header only", Bytes{'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0}, false, false},
        {"a page claiming more segments than there are",
         [&] {
             Bytes b(movie.begin(), movie.begin() + 28);
             b[26] = 200;
             return b;
         }(),
         false, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(kit::IsOggTheora(row.bytes.data(), row.bytes.size()), row.detected) << row.name;
        kit::TheoraMovieDecoder dec;
        std::string error;
        EXPECT_EQ(dec.Open(Share(row.bytes), &error), row.opens) << row.name;
        if (!row.opens) {
            EXPECT_FALSE(error.empty()) << row.name;
            EXPECT_FALSE(dec.NextFrame(nullptr, nullptr)) << row.name;
        }
    }
}

TEST(KitMovieDecoder, HeadersClaimingOversizedFramesOrSoundAreRefusedBeforeAllocating) {
    // The generated clip: a 160 x 120 picture in a coded frame of 11 x 9 macroblocks, a mono sound track.
    // The Theora header holds the coded frame's size in macroblocks (16 bits each, big-endian) at
    // bytes 10-13 and the picture's size at 14-19; the Vorbis header its channel count at byte 11.
    MovieGenOptions o;
    const Bytes movie = mkdata::MakeGeneratedMovie(o);
    auto frame_of = [&](int mbw, int mbh) {
        Bytes b = movie;
        EXPECT_TRUE(oggtest::PatchHeaderPacket(&b, "\x80theora", 7, 10,
                                               {static_cast<std::uint8_t>(mbw >> 8), static_cast<std::uint8_t>(mbw),
                                                static_cast<std::uint8_t>(mbh >> 8), static_cast<std::uint8_t>(mbh)}));
        return b;
    };
    auto channels_of = [&](int channels) {
        Bytes b = movie;
        EXPECT_TRUE(oggtest::PatchHeaderPacket(&b, "\x01vorbis", 7, 11, {static_cast<std::uint8_t>(channels)}));
        return b;
    };
    struct Row {
        const char* name;
        Bytes bytes;
        bool opens, has_audio;
    } rows[] = {
        {"the clip as generated", movie, true, true},
        {"a coded frame of 65,536 x 65,536", frame_of(4096, 4096), false, false},
        {"a coded frame one macroblock wider than 8,192", frame_of(513, 9), false, false},
        {"a coded frame one macroblock taller than 8,192", frame_of(11, 513), false, false},
        {"a sound track of 9 channels plays silent", channels_of(9), true, false},
    };
    for (const Row& row : rows) {
        kit::TheoraMovieDecoder dec;
        std::string error;
        ASSERT_EQ(dec.Open(Share(row.bytes), &error), row.opens) << row.name << ": " << error;
        if (!row.opens) {
            EXPECT_NE(error.find("coded frame"), std::string::npos) << row.name << ": " << error;
            continue;
        }
        EXPECT_EQ(dec.Info().has_audio, row.has_audio) << row.name;
        EXPECT_EQ(dec.Info().width, 160) << row.name;
    }
}

TEST(KitMovieDecoder, ATruncatedMovieEndsEarlyWithoutHarm) {
    MovieGenOptions o;
    Bytes movie = mkdata::MakeGeneratedMovie(o);
    movie.resize(movie.size() * 6 / 10);
    kit::TheoraMovieDecoder dec;
    std::string error;
    ASSERT_TRUE(dec.Open(Share(movie), &error)) << error;
    std::vector<std::uint8_t> rgba(160 * 120 * 4);
    int index = -1, frames = 0;
    while (dec.NextFrame(rgba.data(), &index)) {
        ExpectFrameColours(o, rgba, index);
        ++frames;
    }
    EXPECT_GT(frames, 5);
    EXPECT_LT(frames, 30);
    float pcm[2 * 512];
    while (dec.ReadAudio(pcm, 512) > 0) {
    }
}

class KitMovie : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        folder_ = dir_.path();
        Bytes movie = mkdata::MakeGeneratedMovie(options_);
        std::FILE* f = std::fopen((folder_ + "/clip.ogv").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(movie.data(), 1, movie.size(), f);
        std::fclose(f);
        KitTestOptions options;
        options.game_folder = folder_.c_str();
        ASSERT_EQ(KitTestBegin(options), 0);
        ASSERT_EQ(KitStartup(), 0);
    }
    void TearDown() override {
        KitTestEnd();
    }
    std::vector<std::uint8_t> Pixels(int h) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(options_.width) * options_.height * 4);
        EXPECT_EQ(KitTestReadPixels(h, 0, 0, options_.width, options_.height, rgba.data()), 0);
        return rgba;
    }
    // One game frame: the virtual clock moves to the next frame boundary, then the pump.
    static void StepFrames(int n) {
        for (int i = 0; i < n; ++i) {
            KitTestStepFrame();
            ASSERT_EQ(KitPumpMessages(), 0);
        }
    }
    // The frame the clock selects: the last one whose start lies at or before `ms` of play.
    int FrameAt(int ms) const { return std::min(static_cast<int>(ms * options_.fps / 1000), options_.frames - 1); }
    static double Peak(const std::vector<float>& v) {
        double peak = 0;
        for (float x : v) peak = std::max(peak, std::fabs(static_cast<double>(x)));
        return peak;
    }

    MovieGenOptions options_;  // 160 x 120, 15 frames a second, 2 seconds, with sound
    archive_test::TempDir dir_;
    std::string folder_;
};

TEST_F(KitMovie, AMovieImageShowsTheFrameOfTheClock) {
    int h = KitLoadImage("clip.ogv");
    ASSERT_GT(h, 0);
    int w = 0, hh = 0;
    ASSERT_EQ(KitGetImageSize(h, &w, &hh), 0);
    EXPECT_EQ(w, 160);
    EXPECT_EQ(hh, 120);
    EXPECT_EQ(KitIsMoviePlaying(h), 0);
    ExpectFrameColours(options_, Pixels(h), 0);  // the first frame before play
    StepFrames(30);
    ExpectFrameColours(options_, Pixels(h), 0);  // and it stays until play

    ASSERT_EQ(KitPlayMovie(h, 1, 0), 0);
    EXPECT_EQ(KitIsMoviePlaying(h), 1);
    const int start = KitMilliseconds();
    for (int n = 0; n < 5; ++n) {
        StepFrames(7);
        ExpectFrameColours(options_, Pixels(h), FrameAt(KitMilliseconds() - start));
    }
    // A long stall: the movie jumps to the clock's frame instead of slowing down.
    KitSleep(500);
    StepFrames(1);
    const int jumped = KitMilliseconds() - start;
    ExpectFrameColours(options_, Pixels(h), FrameAt(jumped));

    // Paused, the picture and the movie time stand still.
    ASSERT_EQ(KitPauseMovie(h, 0), 0);
    EXPECT_EQ(KitIsMoviePlaying(h), 0);
    StepFrames(40);
    ExpectFrameColours(options_, Pixels(h), FrameAt(jumped));
    ASSERT_EQ(KitPlayMovie(h, 1, 0), 0);
    const int resumed = KitMilliseconds();
    StepFrames(10);
    ExpectFrameColours(options_, Pixels(h), FrameAt(jumped + KitMilliseconds() - resumed));

    // At the end it stops on the last frame.
    StepFrames(120);
    EXPECT_EQ(KitIsMoviePlaying(h), 0);
    ExpectFrameColours(options_, Pixels(h), options_.frames - 1);

    ASSERT_EQ(KitDeleteImageFamily(h), 0);
    EXPECT_EQ(KitIsMoviePlaying(h), 0);
    EXPECT_EQ(KitPlayMovie(h, 1, 0), -1);
}

TEST_F(KitMovie, ALoopingMovieStartsAgainAtItsEnd) {
    int h = KitLoadImage("clip.ogv");
    ASSERT_GT(h, 0);
    ASSERT_EQ(KitPlayMovie(h, 1, 1), 0);
    const int start = KitMilliseconds();
    StepFrames(120);  // the two-second clip once
    StepFrames(30);   // and half a second of the next round
    EXPECT_EQ(KitIsMoviePlaying(h), 1);
    const int into_round = KitMilliseconds() - start - 2000;
    ASSERT_GT(into_round, 300);
    // Within a frame or two of the new round (the restart waits for the last frame's end).
    const std::vector<std::uint8_t> now = Pixels(h);
    const std::uint8_t* px = &now[(static_cast<std::size_t>(30) * 160 + 40) * 4];  // in quadrant 0
    const int k = FrameAt(into_round);
    bool near_round = false;
    for (int frame = std::max(0, k - 2); frame <= k; ++frame) {
        const std::uint32_t c = mkdata::GeneratedMovieColour(options_, frame, 0);
        near_round |= std::abs(px[0] - static_cast<int>(c >> 16)) <= 10 &&
                      std::abs(px[1] - static_cast<int>((c >> 8) & 0xFF)) <= 10 &&
                      std::abs(px[2] - static_cast<int>(c & 0xFF)) <= 10;
    }
    EXPECT_TRUE(near_round) << "the picture is from the start of the second round";

    // Played again after it ended without looping, a movie starts from the top.
    int once = KitLoadImage("clip.ogv");
    ASSERT_EQ(KitPlayMovie(once, 1, 0), 0);
    StepFrames(130);
    EXPECT_EQ(KitIsMoviePlaying(once), 0);
    ASSERT_EQ(KitPlayMovie(once, 1, 0), 0);
    StepFrames(2);
    ExpectFrameColours(options_, Pixels(once), 0);
}

TEST_F(KitMovie, TheSoundTrackPlaysThroughTheMixerWhilePlaying) {
    int h = KitLoadImage("clip.ogv");
    ASSERT_GT(h, 0);
    std::vector<float> out(2 * 2048);
    KitTestMixAudio(2048, out.data());
    EXPECT_EQ(Peak(out), 0.0) << "silent before play";
    ASSERT_EQ(KitPlayMovie(h, 1, 0), 0);
    StepFrames(1);  // the pump decodes ahead
    KitTestMixAudio(2048, out.data());
    EXPECT_GT(Peak(out), 0.2) << "the 0.3 tone of the track";
    ASSERT_EQ(KitSetMovieVolume(128, h), 0);
    KitTestMixAudio(2048, out.data());
    KitTestMixAudio(2048, out.data());
    EXPECT_GT(Peak(out), 0.05);
    EXPECT_LT(Peak(out), 0.3 * 0.26);
    KitPauseMovie(h, 0);
    KitTestMixAudio(2048, out.data());
    EXPECT_EQ(Peak(out), 0.0) << "silent while paused";
    EXPECT_EQ(KitSetMovieVolume(100, 0), -1);
    EXPECT_EQ(KitSetMovieVolume(100, h + 100), -1);
}

// A damaged movie is refused by the movie reader with what is wrong with it, never as an image that is
// no PNG; a file that is neither, under an image's name, is still said to be no PNG image.
TEST_F(KitMovie, ADamagedMovieIsLoggedWithItsOwnCause) {
    const Bytes movie = mkdata::MakeGeneratedMovie(options_);
    struct Row {
        const char* name;
        Bytes bytes;
    } rows[] = {
        {"first_page.ogv", movie},      // its first page's capture pattern damaged
        {"not_first.ogv", movie},       // its first page no longer says it opens a stream
        {"garbage.ogv", Bytes(4096, 0x5A)},
        {"ogg_named_png.png", movie},   // its first page no longer says it opens a stream
    };
    rows[0].bytes[0] = 'X';
    rows[1].bytes[5] &= ~0x02;
    rows[3].bytes[5] &= ~0x02;
    KitSetLogFile(1);
    for (const Row& row : rows) {
        std::FILE* f = std::fopen((folder_ + "/" + row.name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(row.bytes.data(), 1, row.bytes.size(), f);
        std::fclose(f);
        EXPECT_EQ(KitLoadImage(row.name), -1) << row.name;
    }
    Bytes png_named = Bytes(100, 0x11);
    std::FILE* f = std::fopen((folder_ + "/plain.png").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(png_named.data(), 1, png_named.size(), f);
    std::fclose(f);
    EXPECT_EQ(KitLoadImage("plain.png"), -1);
    KitSetLogFile(0);
    std::FILE* in = std::fopen((folder_ + "/Log.txt").c_str(), "rb");
    ASSERT_NE(in, nullptr);
    std::string log;
    for (int c; (c = std::fgetc(in)) != EOF;) log += static_cast<char>(c);
    std::fclose(in);
    for (const Row& row : rows) {
        EXPECT_NE(log.find(std::string("movie: ") + row.name + ": "), std::string::npos) << row.name << "\n" << log;
        EXPECT_EQ(log.find(std::string("not a PNG image: ") + row.name), std::string::npos) << row.name;
    }
    EXPECT_NE(log.find("not a PNG image: plain.png"), std::string::npos) << log;
}

TEST_F(KitMovie, TheSampleOpeningMovieLoads) {
    StartKitOnSampleData();
    if (HasFatalFailure()) return;
    int h = KitLoadImage("dat\\vh_dat2\\opening\\opening.ogv");
    ASSERT_GT(h, 0);
    int w = 0, hh = 0;
    KitGetImageSize(h, &w, &hh);
    EXPECT_EQ(w, 480);
    EXPECT_EQ(hh, 360);
    EXPECT_EQ(KitPlayMovie(h, 1, 0), 0);
    StepFrames(260);
    EXPECT_EQ(KitIsMoviePlaying(h), 0) << "four seconds later it has ended";
}

TEST_F(KitMovie, PlaysWithItsDecodeThreadOnTheDummyDevice) {
    KitTestEnd();
    KitTestOptions options;
    options.game_folder = folder_.c_str();
    options.manual_audio = false;  // the movie thread decodes and the sound track is the clock
    ASSERT_EQ(KitTestBegin(options), 0);
    ASSERT_EQ(KitStartup(), 0);
    int h = KitLoadImage("clip.ogv");
    ASSERT_GT(h, 0);
    ExpectFrameColours(options_, Pixels(h), 0);
    ASSERT_EQ(KitPlayMovie(h, 1, 1), 0);
    StepFrames(20);
    EXPECT_EQ(KitPauseMovie(h, 0), 0);
    EXPECT_EQ(KitPlayMovie(h, 1, 1), 0);
    int second = KitLoadImage("clip.ogv");
    ASSERT_GT(second, 0);
    EXPECT_EQ(KitPlayMovie(second, 1, 0), 0);
    StepFrames(5);
    EXPECT_EQ(KitDeleteImageFamily(h), 0);  // stops its thread while it decodes
}  // KitTestEnd stops the other one

}  // namespace

// The kit's movie decoder: a generated Theora clip decodes into frames whose pixels match the
// encoded colours, late frames can be skipped without losing the picture, the Vorbis track decodes,
// and files that are not Theora movies are refused. Decoding runs on the CPU, without the renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "kit/src/movie_decoder.h"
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

}  // namespace

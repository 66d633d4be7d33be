// libFuzzer target of the kit's media readers: the input's first byte picks the reader, the rest is the
// file. 0: a PNG image, decoded to premultiplied RGBA; 1: a WAV sound; 2: an Ogg Vorbis sound decoded
// whole; 3: the same read as the music streams it (opened, a seek, pieces read to the end); 4: an Ogg
// Theora movie, its frames converted to RGBA and its sound track read. What a reader takes must hold
// what it says (sizes, rates, channels, sample counts), and a refusal must say why.
// Seeds: VORNHAL_FUZZ_SEEDS=<corpus folder> ./media_fuzz <corpus folder> -max_len=65536 writes a small
// image, the two test sounds and a short movie with sound, each made by the sample data's writers.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kit/src/audio_internal.h"
#include "kit/src/movie_decoder.h"
#include "tests/fuzz/fuzz_game.h"
#include "tools/mkdata/image_gen.h"
#include "tools/mkdata/movie_gen.h"
#include "tools/mkdata/sound_gen.h"

namespace kit::gfx {
bool DecodePng(const std::uint8_t* data, std::size_t n, int* w, int* h, std::vector<std::uint8_t>* rgba,
               std::string* error);
}

namespace {

using fuzz_game::Check;

enum Reader : std::uint8_t { kPng, kWav, kVorbis, kVorbisStream, kTheora, kReaderCount };

void WriteSeed(const std::string& corpus, const char* name, Reader reader, const std::vector<std::uint8_t>& file) {
    std::vector<std::uint8_t> seed(1, reader);
    seed.insert(seed.end(), file.begin(), file.end());
    fuzz_game::WriteFile(corpus + "/" + name, seed);
}

void WriteSeeds(const std::string& corpus) {
    mkdir(corpus.c_str(), 0755);
    mkdata::Canvas canvas(12, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
            canvas.Set(x, y, {static_cast<std::uint8_t>(x * 20), static_cast<std::uint8_t>(y * 30), 90,
                              static_cast<std::uint8_t>(x < 6 ? 255 : 128)});
    WriteSeed(corpus, "png", kPng, canvas.EncodePng());
    WriteSeed(corpus, "wav16", kWav, mkdata::EncodeWav(22050, 1, 16, mkdata::MakeTone(22050, 1, 2000, 440.0, 0.5)));
    WriteSeed(corpus, "wav8", kWav, mkdata::EncodeWav(11025, 2, 8, mkdata::MakeTone(11025, 2, 500, 660.0, 0.5)));
    const std::vector<std::uint8_t> ogg = mkdata::EncodeOggVorbis(22050, 2, mkdata::MakeTone(22050, 2, 4000, 660.0, 0.4));
    WriteSeed(corpus, "ogg", kVorbis, ogg);
    WriteSeed(corpus, "ogg_stream", kVorbisStream, ogg);
    mkdata::MovieGenOptions movie;
    movie.width = 32;
    movie.height = 24;
    movie.frames = 4;
    movie.colour_every = 2;
    WriteSeed(corpus, "ogv", kTheora, mkdata::MakeGeneratedMovie(movie));
}

void ReadPng(const std::uint8_t* data, std::size_t size) {
    int w = -1, h = -1;
    std::vector<std::uint8_t> rgba;
    std::string error;
    if (kit::gfx::DecodePng(data, size, &w, &h, &rgba, &error)) {
        Check(w > 0 && h > 0 && rgba.size() == static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        for (std::size_t i = 0; i < rgba.size(); i += 4)
            Check(rgba[i] <= rgba[i + 3] && rgba[i + 1] <= rgba[i + 3] && rgba[i + 2] <= rgba[i + 3]);
    } else {
        Check(!error.empty() && rgba.empty());
    }
}

void CheckClip(bool ok, const kit::SoundClip& clip, const std::string& error) {
    if (!ok) {
        Check(!error.empty());
        return;
    }
    Check(clip.rate > 0 && (clip.channels == 1 || clip.channels == 2) && clip.frames >= 0);
    Check(clip.samples.size() == static_cast<std::size_t>(clip.frames) * static_cast<std::size_t>(clip.channels));
}

void ReadVorbisStream(const std::uint8_t* data, std::size_t size) {
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
    kit::VorbisStream stream;
    std::string error;
    if (!stream.Open(bytes, &error)) {
        Check(!error.empty());
        return;
    }
    Check(stream.Rate() > 0 && stream.Frames() >= 0);
    std::vector<float> stereo(2 * 1024);
    stream.Seek(stream.Frames() / 2);
    stream.Seek(0);
    // A damaged file's length (its last page's position) need not match what decodes: the pieces are
    // read until the end or a fault, whatever the length said.
    for (int piece = 0; piece < 4096; ++piece) {
        const int got = stream.Read(stereo.data(), 1024);
        Check(got >= -1 && got <= 1024);
        if (got <= 0) break;
    }
}

void ReadTheora(const std::uint8_t* data, std::size_t size) {
    if (!kit::IsOggTheora(data, size)) return;
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
    kit::TheoraMovieDecoder movie;
    std::string error;
    if (!movie.Open(bytes, &error)) {
        Check(!error.empty());
        return;
    }
    const kit::MovieInfo& info = movie.Info();
    Check(info.width > 0 && info.height > 0 && info.width <= static_cast<int>(kit::kMaxMovieSide) &&
          info.height <= static_cast<int>(kit::kMaxMovieSide));
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(info.width) * static_cast<std::size_t>(info.height) * 4);
    int index = -1;
    for (int frame = 0; frame < 16 && movie.NextFrame(frame % 2 ? nullptr : rgba.data(), &index); ++frame)
        Check(index >= 0 && movie.FramesDecoded() == index + 1);
    std::vector<float> stereo(2 * 1024);
    for (int piece = 0; piece < 64; ++piece) {
        const int got = movie.ReadAudio(stereo.data(), 1024);
        Check(got >= 0 && got <= 1024);
        if (got == 0) break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_game::Begin("vornhal-media-fuzz");
    if (const char* corpus = std::getenv("VORNHAL_FUZZ_SEEDS")) WriteSeeds(corpus);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // Each file in a buffer of exactly its size, so a read past its end is caught.
    const std::vector<std::uint8_t> file(data + 1, data + size);
    const std::uint8_t* bytes = file.empty() ? nullptr : file.data();
    kit::SoundClip clip;
    std::string error;
    switch (data[0] % kReaderCount) {
    case kPng: ReadPng(bytes, file.size()); break;
    case kWav: CheckClip(kit::DecodeWav(bytes, file.size(), &clip, &error), clip, error); break;
    case kVorbis: CheckClip(kit::DecodeOggVorbis(bytes, file.size(), &clip, &error), clip, error); break;
    case kVorbisStream: ReadVorbisStream(bytes, file.size()); break;
    default: ReadTheora(bytes, file.size()); break;
    }
    return 0;
}

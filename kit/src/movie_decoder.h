// The movie decoder: an Ogg Theora file (with an optional Vorbis track) read from bytes in memory,
// frames converted from Y'CbCr BT.601 to premultiplied RGBA on the CPU. Used by the movie player and
// by the kit's movie tests, which decode without the renderer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit {

// The largest picture and coded frame a movie may have, in pixels a side.
constexpr unsigned kMaxMovieSide = 8192;

// True when the bytes start an Ogg file whose first streams include Theora video.
bool IsOggTheora(const std::uint8_t* head, std::size_t n);

struct MovieInfo {
    int width = 0, height = 0;  // the picture, without the coded frame's padding
    double fps = 0.0;
    bool has_audio = false;
    int audio_rate = 0;
    int audio_channels = 0;
};

class TheoraMovieDecoder {
public:
    TheoraMovieDecoder();
    ~TheoraMovieDecoder();
    TheoraMovieDecoder(const TheoraMovieDecoder&) = delete;
    TheoraMovieDecoder& operator=(const TheoraMovieDecoder&) = delete;

    bool Open(std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::string* error);
    const MovieInfo& Info() const;

    // Decodes the next frame (index counts from 0) and, when `rgba` is given (width * height * 4
    // bytes), converts it; without it the frame is decoded only, as when a late frame is dropped.
    // False at the end of the video.
    bool NextFrame(std::uint8_t* rgba, int* index);
    int FramesDecoded() const;  // the index the next frame will have

    // Up to `max_frames` frames of the sound track as interleaved stereo; 0 at its end.
    int ReadAudio(float* stereo, int max_frames);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace kit

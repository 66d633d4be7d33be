// The sound area's shared parts: decoded sounds, the Vorbis stream decoder of music, the frame ring
// that a decoder fills ahead of the mixer, and the ring voices through which the movie player plays
// its sound track. Kit sources only (audio_*.cpp, movie_*.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kit {

constexpr int kDeviceRate = 44100;

// Sane limits of a sound read from a file's header: rates the resampler takes, and no more channels
// than the surround layouts (8), so a crafted header cannot make a decoder set up huge buffers.
constexpr long kMinSoundRate = 1000, kMaxSoundRate = 384000;
constexpr int kMaxVorbisChannels = 8;
inline bool VorbisLayoutIsSane(int channels, long rate) {
    return channels >= 1 && channels <= kMaxVorbisChannels && rate >= kMinSoundRate && rate <= kMaxSoundRate;
}

// A whole sound decoded into memory: interleaved float samples, one or two channels.
struct SoundClip {
    int rate = 0;
    int channels = 0;
    std::int32_t frames = 0;
    std::vector<float> samples;
};

enum class SoundFormat { Unknown, Wav, OggVorbis };
SoundFormat DetectSoundFormat(const std::uint8_t* p, std::size_t n);
// WAV: PCM 8 or 16 bit, mono or stereo. Every chunk size is checked against the file.
bool DecodeWav(const std::uint8_t* p, std::size_t n, SoundClip* out, std::string* error);
bool DecodeOggVorbis(const std::uint8_t* p, std::size_t n, SoundClip* out, std::string* error);

// An Ogg Vorbis file decoded piece by piece from its bytes in memory, with sample-exact seeks.
class VorbisStream {
public:
    VorbisStream();
    ~VorbisStream();
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    bool Open(std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::string* error);
    int Rate() const;
    int Channels() const;
    std::int64_t Frames() const;  // total length in frames
    bool Seek(std::int64_t frame);
    // Up to `max_frames` frames as interleaved stereo (mono doubled); 0 at the end, -1 on a fault.
    int Read(float* stereo, int max_frames);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Stereo frames in play order, each tagged with its position in the source. A decoder pushes, the
// mixer pops. Every use is under MixMutex().
struct RingFrame {
    float l, r;
    std::int32_t pos;
};
class AudioRing {
public:
    explicit AudioRing(int capacity) : buf_(static_cast<std::size_t>(capacity > 0 ? capacity : 1)) {}
    int Size() const { return count_; }
    int Free() const { return static_cast<int>(buf_.size()) - count_; }
    void Clear() {
        head_ = count_ = 0;
        ended = false;
    }
    bool Push(const RingFrame& f) {
        if (Free() <= 0) return false;
        buf_[(head_ + static_cast<std::size_t>(count_)) % buf_.size()] = f;
        ++count_;
        return true;
    }
    bool Pop(RingFrame* f) {
        if (count_ == 0) return false;
        *f = buf_[head_];
        head_ = (head_ + 1) % buf_.size();
        --count_;
        return true;
    }
    bool ended = false;  // the decoder reached the end: an empty ring then ends the voice

private:
    std::vector<RingFrame> buf_;
    std::size_t head_ = 0;
    int count_ = 0;
};

// Guards every sound record, voice and ring; the audio callback holds it while it mixes.
std::mutex& MixMutex();

// True when no device plays: the mixer runs only when a test calls KitTestMixAudio, or silently.
bool AudioManual();
// Ring voices (the movie's sound track); each call takes MixMutex itself.
int AddRingVoice(std::shared_ptr<AudioRing> ring, int rate, int volume, bool paused);
void RemoveRingVoice(int id);
void SetRingVoicePaused(int id, bool paused);
void SetRingVoiceVolume(int id, int volume);
// Source position of the frame being played; *finished once the ring ran dry after its end.
std::int32_t RingVoicePosition(int id, bool* finished);
// Forgets what the voice was playing, so it starts afresh with the ring's next frame (after a rewind).
void ResetRingVoice(int id);

// The volume curve: (v / 255)^2 with v clamped to 0..255.
float VolumeGain(int volume);

}  // namespace kit

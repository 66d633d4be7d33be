// Sound decoders: WAV (PCM 8 or 16 bit) and Ogg Vorbis through libvorbisfile, both from bytes in
// memory (read through the archive reader). Used by the mixer's loads and the music stream.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "audio_internal.h"

namespace kit {
namespace {

// Turns sound file bytes held in memory into float samples. DetectSoundFormat picks WAV or Ogg
// Vorbis from the header magic. DecodeWav walks the RIFF chunks itself with the little-endian
// readers, while DecodeOggVorbis and VorbisStream hand libvorbisfile a MemoryFile cursor through
// read, seek and tell callbacks. The two decoders fill a whole SoundClip at once. VorbisStream
// keeps the decoder open between calls and holds a shared reference to the bytes, so the cursor's
// pointer stays valid while Seek and Read use it. Every path caps a sound at INT32_MAX / 2 frames.
std::uint32_t U32At(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
// Little-endian 16-bit read: bytes 0x44 0xAC give 0xAC44. The caller must have two bytes in range.
unsigned U16At(const std::uint8_t* p) { return static_cast<unsigned>(p[0]) | static_cast<unsigned>(p[1]) << 8; }

// libvorbisfile reads through these callbacks from a byte vector.
struct MemoryFile {
    // A borrowed view of the bytes; the caller keeps them alive for as long as libvorbisfile reads
    // through it.
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    // The read cursor, kept within 0..size by MemSeek and MemRead.
    std::size_t pos = 0;
};

// Works like fread and copies only whole items. With size 4 and 10 bytes left, a request for 3
// items copies 2 items (8 bytes) and returns 2. A return below nmemb tells libvorbisfile the data
// has ended.
std::size_t MemRead(void* ptr, std::size_t size, std::size_t nmemb, void* source) {
    auto* f = static_cast<MemoryFile*>(source);
    // A zero item size would divide by zero in the next line.
    if (size == 0) return 0;
    std::size_t items = std::min(nmemb, (f->size - f->pos) / size);
    if (items == 0) return 0;  // an empty file has no bytes to copy from
    std::memcpy(ptr, f->data + f->pos, items * size);
    f->pos += items * size;
    return items;
}

// Works like fseek over the byte range. A target before 0 or past the end fails with -1 and leaves
// the cursor where it was. With size 100 and pos 40, SEEK_CUR by -50 gives -10 and is refused. A
// target equal to size is allowed.
int MemSeek(void* source, ogg_int64_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(source);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(f->pos)
                                                                  : static_cast<ogg_int64_t>(f->size);
    ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(f->size)) return -1;
    f->pos = static_cast<std::size_t>(to);
    return 0;
}

long MemTell(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->pos); }

// There is no close callback because the bytes belong to the caller, so ov_clear frees nothing of
// theirs. Supplying seek and tell lets libvorbisfile treat the stream as seekable, which
// ov_pcm_total and ov_pcm_seek need.
const ov_callbacks kMemoryCallbacks = {MemRead, MemSeek, nullptr, MemTell};

// Puts the file's own channel count and rate next to the accepted ranges. Without info, only the
// short form can be given.
std::string VorbisLayoutError(const vorbis_info* info) {
    if (!info) return "unsupported Ogg Vorbis format";
    return "unsupported Ogg Vorbis format (" + std::to_string(info->channels) + " channels at " +
           std::to_string(info->rate) + " Hz; 1-" + std::to_string(kMaxVorbisChannels) + " channels at " +
           std::to_string(kMinSoundRate) + "-" + std::to_string(kMaxSoundRate) + " Hz are played)";
}

}  // namespace

SoundFormat DetectSoundFormat(const std::uint8_t* p, std::size_t n) {
    // The length checks keep memcmp inside the buffer: RIFF at offset 0 and WAVE at offset 8 need
    // 12 bytes.
    if (n >= 12 && std::memcmp(p, "RIFF", 4) == 0 && std::memcmp(p + 8, "WAVE", 4) == 0) return SoundFormat::Wav;
    if (n >= 4 && std::memcmp(p, "OggS", 4) == 0) return SoundFormat::OggVorbis;
    return SoundFormat::Unknown;
}

// Scans every chunk after the 12-byte RIFF header, keeping the last fmt and data chunks seen. It
// then checks the layout and converts each sample to a float in -1..1. On any failure out is not
// written and error holds the reason.
bool DecodeWav(const std::uint8_t* p, std::size_t n, SoundClip* out, std::string* error) {
    if (DetectSoundFormat(p, n) != SoundFormat::Wav) {
        *error = "not a RIFF WAVE file";
        return false;
    }
    bool have_fmt = false;
    unsigned channels = 0, bits = 0;
    std::uint32_t rate = 0;
    const std::uint8_t* data = nullptr;
    std::size_t data_size = 0;
    std::size_t at = 12;
    // Each chunk header is 8 bytes: the id, then a little-endian size. The walk stops when fewer
    // than 8 bytes remain.
    while (at + 8 <= n) {
        const std::uint8_t* chunk = p + at;
        // Held in 64 bits so that body + size + padding below cannot wrap on a 32-bit size_t.
        std::uint64_t size = U32At(chunk + 4);
        std::size_t body = at + 8;
        std::size_t available = n - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below reach 24 bytes past the chunk start, so 16 body bytes is the
            // minimum. A size that runs past the file's end is refused, not trusted.
            if (size < 16 || size > available) {
                *error = "the format chunk is cut short";
                return false;
            }
            unsigned tag = U16At(chunk + 8);
            channels = U16At(chunk + 10);
            rate = U32At(chunk + 12);
            bits = U16At(chunk + 22);
            // WAVE_FORMAT_EXTENSIBLE names its PCM sub-format in the first two bytes of its GUID.
            if (tag == 0xFFFE && size >= 40) tag = U16At(chunk + 32);
            if (tag != 1) {
                *error = "only PCM WAV files are supported";
                return false;
            }
            have_fmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Some writers leave the size of a data chunk open; take what the file holds.
            data = chunk + 8;
            // For example, a declared size of 0xFFFFFFFF with 500 bytes after the header takes
            // those 500 bytes.
            data_size = static_cast<std::size_t>(std::min<std::uint64_t>(size, available));
        }
        // Chunks are padded to an even length, so a 7-byte chunk whose body starts at 20 puts the
        // next header at 28. When the next header would lie past the file, the walk ends and keeps
        // what it found.
        std::uint64_t next = static_cast<std::uint64_t>(body) + size + (size & 1);
        if (next > n) break;
        at = static_cast<std::size_t>(next);
    }
    if (!have_fmt || !data) {
        *error = have_fmt ? "the WAV file has no data chunk" : "the WAV file has no format chunk";
        return false;
    }
    // The layout is checked only after the walk, so a file whose fmt chunk follows its data chunk
    // still decodes.
    if (channels < 1 || channels > 2 || (bits != 8 && bits != 16) || rate < kMinSoundRate || rate > kMaxSoundRate) {
        *error = "unsupported WAV format (PCM 8 or 16 bit, mono or stereo, 1,000-384,000 Hz)";
        return false;
    }
    // Example: stereo 16-bit gives 4-byte frames, so 1,001 data bytes make 250 frames and the odd
    // byte is dropped.
    const std::size_t frame_bytes = channels * (bits / 8);
    std::size_t frames = data_size / frame_bytes;
    // Keeps frames within the int32 out->frames, at the same INT32_MAX / 2 limit the Vorbis paths
    // use.
    if (frames > static_cast<std::size_t>(INT32_MAX / 2)) {
        *error = "the WAV file is too long";
        return false;
    }
    out->rate = static_cast<int>(rate);
    out->channels = static_cast<int>(channels);
    out->frames = static_cast<std::int32_t>(frames);
    out->samples.resize(frames * channels);
    for (std::size_t i = 0; i < frames * channels; ++i) {
        if (bits == 8) {
            // 8-bit WAV samples are unsigned and centred on 128: byte 0 gives -1.0, 128 gives 0,
            // and 255 gives about 0.992.
            out->samples[i] = (static_cast<float>(data[i]) - 128.0f) / 128.0f;
        } else {
            // 16-bit samples are signed little-endian: 0x8000 reads as -32768 and maps to -1.0.
            auto v = static_cast<std::int16_t>(U16At(data + 2 * i));
            out->samples[i] = static_cast<float>(v) / 32768.0f;
        }
    }
    return true;
}

// Decodes the whole file into out, keeping at most the first two channels of each frame. It
// succeeds at the end of the data, and also when a chained section changes layout, keeping what
// came before. It fails on a decode fault or the length cap. out->rate and out->channels are
// already set before any of these outcomes.
bool DecodeOggVorbis(const std::uint8_t* p, std::size_t n, SoundClip* out, std::string* error) {
    // vf reads through this stack object, so every path after a successful open runs ov_clear
    // before returning.
    MemoryFile file{p, n, 0};
    OggVorbis_File vf;
    if (ov_open_callbacks(&file, &vf, nullptr, 0, kMemoryCallbacks) != 0) {
        *error = "not an Ogg Vorbis file";
        return false;
    }
    // An index of -1 asks for the current section's info, which right after opening is the first
    // section and sets the clip's layout.
    vorbis_info* info = ov_info(&vf, -1);
    if (!info || !VorbisLayoutIsSane(info->channels, info->rate)) {
        *error = VorbisLayoutError(info);
        ov_clear(&vf);
        return false;
    }
    // Sources with more than two channels are cut to their first two: a 6-channel file keeps
    // channels 0 and 1 of every frame.
    const int channels = std::min(info->channels, 2);
    const int source_channels = info->channels;
    out->rate = static_cast<int>(info->rate);
    out->channels = channels;
    out->samples.clear();
    // The section number of the first decoded block; every later block is compared with its
    // layout.
    int first_stream = -1;
    bool ok = true;
    for (;;) {
        float** pcm = nullptr;
        int stream = 0;
        // Returns frames per channel, up to 4096. pcm[c] points at each channel's samples, and
        // stream receives the section number.
        long got = ov_read_float(&vf, &pcm, 4096, &stream);
        if (got == OV_HOLE) continue;  // a gap in the data: decoding goes on after it
        if (got < 0) {
            ok = false;
            *error = "the Ogg Vorbis data is damaged";
            break;
        }
        if (got == 0) break;
        if (first_stream < 0) first_stream = stream;
        vorbis_info* now = ov_info(&vf, stream);
        // A chained file with another layout ends the sound where the layout changes.
        if (stream != first_stream && (!now || now->channels != source_channels || now->rate != info->rate)) break;
        // Checked before appending: the frames so far plus this block must stay within INT32_MAX /
        // 2, so the cast when setting frames cannot overflow.
        if (out->samples.size() / static_cast<std::size_t>(channels) + static_cast<std::size_t>(got) >
            static_cast<std::size_t>(INT32_MAX / 2)) {
            ok = false;
            *error = "the Ogg Vorbis file is too long";
            break;
        }
        for (long i = 0; i < got; ++i)
            for (int c = 0; c < channels; ++c) out->samples.push_back(pcm[c][i]);
    }
    ov_clear(&vf);
    if (!ok) return false;
    out->frames = static_cast<std::int32_t>(out->samples.size() / static_cast<std::size_t>(channels));
    return true;
}

// The state behind VorbisStream. The shared bytes keep the MemoryFile's pointer valid while vf
// reads through it, and open records whether vf must be cleared.
struct VorbisStream::Impl {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    MemoryFile file;
    OggVorbis_File vf;
    bool open = false;
    int rate = 0, channels = 0;
    // The total frame count from ov_pcm_total, already checked against INT32_MAX / 2.
    std::int64_t frames = 0;
};

VorbisStream::VorbisStream() : impl_(std::make_unique<Impl>()) {}

// Only a vf that ov_open_callbacks accepted is cleared.
VorbisStream::~VorbisStream() {
    if (impl_->open) ov_clear(&impl_->vf);
}

// Clears any earlier file, then opens the new bytes and reads their layout and total length. If
// the layout or length check fails, it returns false but the stream stays marked open, so the
// destructor or the next Open clears it.
bool VorbisStream::Open(std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::string* error) {
    if (impl_->open) {
        ov_clear(&impl_->vf);
        impl_->open = false;
    }
    // The bytes are stored before file is built from them, so data() points into the vector this
    // object now shares.
    impl_->bytes = std::move(bytes);
    impl_->file = MemoryFile{impl_->bytes->data(), impl_->bytes->size(), 0};
    if (ov_open_callbacks(&impl_->file, &impl_->vf, nullptr, 0, kMemoryCallbacks) != 0) {
        *error = "not an Ogg Vorbis file";
        return false;
    }
    impl_->open = true;
    vorbis_info* info = ov_info(&impl_->vf, -1);
    // -1 totals all chained sections; a negative result is the library's error code.
    ogg_int64_t total = ov_pcm_total(&impl_->vf, -1);
    if (!info || !VorbisLayoutIsSane(info->channels, info->rate)) {
        *error = VorbisLayoutError(info);
        return false;
    }
    if (total < 0 || total > INT32_MAX / 2) {
        *error = "unsupported Ogg Vorbis length";
        return false;
    }
    impl_->rate = static_cast<int>(info->rate);
    impl_->channels = info->channels;
    impl_->frames = total;
    return true;
}

int VorbisStream::Rate() const { return impl_->rate; }
int VorbisStream::Channels() const { return impl_->channels; }
std::int64_t VorbisStream::Frames() const { return impl_->frames; }

bool VorbisStream::Seek(std::int64_t frame) {
    if (!impl_->open) return false;
    // The target is clamped to 0..Frames(), so -5 seeks to the start and a frame past the end
    // seeks to the end. Returns true only when the library reports success.
    return ov_pcm_seek(&impl_->vf, std::clamp<std::int64_t>(frame, 0, impl_->frames)) == 0;
}

// Fills stereo with up to max_frames interleaved pairs, so the buffer needs room for 2 *
// max_frames floats. Holes are skipped and the read is retried. A section whose layout differs
// from the one Open saw returns 0, the same as the true end.
int VorbisStream::Read(float* stereo, int max_frames) {
    // A stream that is not open gives -1, but a request for zero frames on an open stream gives 0.
    if (!impl_->open || max_frames <= 0) return impl_->open ? 0 : -1;
    for (;;) {
        float** pcm = nullptr;
        int stream = 0;
        long got = ov_read_float(&impl_->vf, &pcm, max_frames, &stream);
        if (got == OV_HOLE) continue;
        if (got < 0) return -1;
        vorbis_info* now = ov_info(&impl_->vf, stream);
        if (got > 0 && (!now || now->channels != impl_->channels || now->rate != impl_->rate)) return 0;
        for (long i = 0; i < got; ++i) {
            stereo[2 * i] = pcm[0][i];
            // Mono is copied to both sides; with more than two channels only the first two are
            // used.
            stereo[2 * i + 1] = impl_->channels > 1 ? pcm[1][i] : pcm[0][i];
        }
        return static_cast<int>(got);
    }
}

}  // namespace kit

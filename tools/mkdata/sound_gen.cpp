// Generated sounds of the sample data set (WAV and Ogg Vorbis tones) and the generator step that adds
// the test sounds to it.
#include "tools/mkdata/sound_gen.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>


namespace mkdata {
namespace {

// Builds synthetic test sounds. MakeTone produces interleaved float frames; EncodeWav writes them
// as a little-endian RIFF WAVE file, and EncodeOggVorbis runs them through libvorbis and libogg
// into a sequence of Ogg pages. AddTestSounds chains these to add one WAV beep and one two-note
// Ogg chime to the data set. The Put helpers append little-endian integers and four-byte tags.
void PutU16(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutU32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutTag(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

// An Ogg page is its header bytes followed by its body bytes, so appending the pages in order
// builds the file.
void AppendPage(Bytes& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<float> MakeTone(int rate, int channels, int frames, double freq, double amplitude) {
    std::vector<float> out(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    // Capping at frames / 2 keeps the two ramps from overlapping on short tones. For example,
    // 11025 frames at 22050 Hz give a fade of 110 frames. With 0 or 1 frames the fade is 0 and the
    // envelope stays 1.
    const int fade = std::min(frames / 2, rate / 200);  // 5 ms, so the ends do not click
    for (int i = 0; i < frames; ++i) {
        double env = 1.0;
        if (fade > 0 && i < fade) env = static_cast<double>(i) / fade;
        // The tail ramp is checked second, so it overrides the head ramp wherever both apply.
        if (fade > 0 && frames - 1 - i < fade) env = static_cast<double>(frames - 1 - i) / fade;
        double v = amplitude * env * std::sin(2.0 * M_PI * freq * i / rate);
        for (int c = 0; c < channels; ++c)
            out[static_cast<std::size_t>(i) * channels + c] = static_cast<float>(v);
    }
    return out;
}

Bytes EncodeWav(int rate, int channels, int bits, const std::vector<float>& samples) {
    // Any bit depth other than 8 is written as 16-bit.
    const unsigned bytes_per_sample = bits == 8 ? 1 : 2;
    const std::uint32_t data_size = static_cast<std::uint32_t>(samples.size() * bytes_per_sample);
    Bytes b;
    PutTag(b, "RIFF");
    // The RIFF size counts everything after its own 8 bytes: 4 for WAVE, 24 for the fmt chunk and
    // 8 for the data header make 36, then the data and its pad byte. A 11025-sample mono 16-bit
    // tone gives 22050 data bytes and a RIFF size of 22086.
    PutU32(b, 36 + data_size + (data_size & 1));
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    PutU32(b, 16);
    PutU16(b, 1);  // PCM
    PutU16(b, static_cast<unsigned>(channels));
    PutU32(b, static_cast<std::uint32_t>(rate));
    PutU32(b, static_cast<std::uint32_t>(rate) * channels * bytes_per_sample);
    PutU16(b, static_cast<unsigned>(channels) * bytes_per_sample);
    PutU16(b, bytes_per_sample * 8);
    PutTag(b, "data");
    PutU32(b, data_size);
    for (float x : samples) {
        if (bits == 8) {
            // 8-bit PCM is unsigned with 128 as silence, so x = -1 gives 0, and x = 1 gives 256,
            // which is clamped to 255.
            long v = std::lrint(static_cast<double>(x) * 128.0) + 128;
            b.push_back(static_cast<std::uint8_t>(std::clamp(v, 0L, 255L)));
        } else {
            // x = 1 gives 32768, which is clamped to 32767.
            long v = std::clamp(std::lrint(static_cast<double>(x) * 32768.0), -32768L, 32767L);
            PutU16(b, static_cast<unsigned>(v) & 0xFFFF);
        }
    }
    if (data_size & 1) b.push_back(0);  // chunks are padded to even sizes
    return b;
}

Bytes EncodeOggVorbis(int rate, int channels, const std::vector<float>& samples, float quality) {
    Bytes out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // If the encoder cannot be set up for these settings, the result is empty.
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x566F726E);  // fixed serial number: the output is the same on every run

    ogg_packet header, comments, codebooks;
    // The three Vorbis header packets must come first, and flushing puts them on pages of their
    // own before any audio.
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) AppendPage(out, page);

    const int frames = static_cast<int>(samples.size() / static_cast<std::size_t>(channels));
    const int chunk = 1024;
    // Frames are fed 1024 at a time. Once they run out, writing 0 marks the end of the stream, and
    // this pass still drains the last blocks before the break. For example, 44100 frames take 43
    // full chunks, one chunk of 68, then the end pass.
    for (int at = 0;; at += chunk) {
        int n = std::min(chunk, frames - at);
        if (n <= 0) {
            vorbis_analysis_wrote(&vd, 0);  // end of stream
        } else {
            float** buf = vorbis_analysis_buffer(&vd, n);
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buf[c][i] = samples[static_cast<std::size_t>(at + i) * channels + c];
            vorbis_analysis_wrote(&vd, n);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &page) != 0) AppendPage(out, page);
            }
        }
        if (n <= 0) break;
    }
    while (ogg_stream_flush(&os, &page) != 0) AppendPage(out, page);

    // The states are released in the reverse order of their setup.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

void AddTestSounds(DataSet& set) {
    // A plain beep: 440 Hz, 22,050 Hz mono 16-bit, half a second.
    set.Add("dat\\vh_dat2\\sound\\test_beep.wav", EncodeWav(22050, 1, 16, MakeTone(22050, 1, 11025, 440.0, 0.5)));
    // A two-note chime in Ogg Vorbis, 44,100 Hz stereo, one second.
    std::vector<float> chime = MakeTone(44100, 2, 22050, 660.0, 0.4);
    // Each half of the chime fades on its own, so the two notes are heard as separate notes.
    std::vector<float> second = MakeTone(44100, 2, 22050, 880.0, 0.4);
    chime.insert(chime.end(), second.begin(), second.end());
    set.Add("dat\\vh_dat2\\sound\\test_chime.ogg", EncodeOggVorbis(44100, 2, chime));

}

}  // namespace mkdata

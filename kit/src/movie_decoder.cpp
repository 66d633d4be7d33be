// The movie decoder: Ogg demultiplexing with libogg, video through libtheora, the sound track
// through libvorbis, and the Y'CbCr (BT.601, studio range) to RGBA conversion. Used by movie.cpp.
#include "movie_decoder.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "audio_internal.h"
#include "kit/system.h"

namespace kit {

// Checks each Ogg page header in turn: 27 fixed bytes, where byte 5 holds the flags (0x02 marks a
// stream's first page) and byte 26 the segment count, then one length byte per segment. Summing
// the lacing values gives the body size, which moves `at` to the next page.
bool IsOggTheora(const std::uint8_t* p, std::size_t n) {
    // Walk the first pages (the streams' opening pages come first) and look for a Theora header.
    std::size_t at = 0;
    while (at + 27 <= n && std::memcmp(p + at, "OggS", 4) == 0) {
        const bool first_of_stream = (p[at + 5] & 0x02) != 0;
        const std::size_t segments = p[at + 26];
        if (at + 27 + segments > n) return false;
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) body += p[at + 27 + i];
        const std::size_t body_at = at + 27 + segments;
        // A page that opens no stream means the opening pages are over with no Theora found.
        if (!first_of_stream) return false;
        // A first page carries only the identification packet, so the body's start is that
        // packet's start.
        if (body >= 7 && body_at + 7 <= n && std::memcmp(p + body_at, "\x80theora", 7) == 0) return true;
        at = body_at + body;
    }
    return false;
}

// Holds all libogg, libtheora and libvorbis state for one movie. One sync layer feeds both the
// video and the audio streams, so pages read while looking for video packets also fill the audio
// stream, and the reverse.
struct TheoraMovieDecoder::Impl {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    // Offset in `bytes` of the next byte not yet handed to the sync layer.
    std::size_t feed_pos = 0;
    ogg_sync_state sync{};
    ogg_stream_state video{}, audio{};
    bool have_video = false, have_audio = false;
    th_info ti{};
    th_comment tc{};
    th_setup_info* setup = nullptr;
    th_dec_ctx* dec = nullptr;
    vorbis_info vi{};
    vorbis_comment vc{};
    vorbis_dsp_state vd{};
    vorbis_block vb{};
    // Set only once the Vorbis DSP and block states are initialized, so the destructor clears them
    // only then.
    bool vorbis_ready = false;
    MovieInfo info;
    int frames = 0;
    bool video_ended = false, audio_ended = false;

    Impl() {
        ogg_sync_init(&sync);
        th_info_init(&ti);
        th_comment_init(&tc);
        vorbis_info_init(&vi);
        vorbis_comment_init(&vc);
    }
    // Teardown runs roughly in reverse of setup. The stream states are initialized only when Open
    // adopts a stream, hence the `have_` guards.
    ~Impl() {
        if (vorbis_ready) {
            vorbis_block_clear(&vb);
            vorbis_dsp_clear(&vd);
        }
        vorbis_comment_clear(&vc);
        vorbis_info_clear(&vi);
        if (dec) th_decode_free(dec);
        if (setup) th_setup_free(setup);
        th_comment_clear(&tc);
        th_info_clear(&ti);
        if (have_video) ogg_stream_clear(&video);
        if (have_audio) ogg_stream_clear(&audio);
        ogg_sync_clear(&sync);
    }

    // Returns the next whole page, feeding the sync layer at most 4096 bytes at a time until a
    // page forms. False once every byte is fed and no complete page remains.
    bool ReadPage(ogg_page* page) {
        for (;;) {
            int r = ogg_sync_pageout(&sync, page);
            if (r == 1) return true;
            if (r < 0) continue;  // skipped damaged bytes
            if (feed_pos >= bytes->size()) return false;
            std::size_t n = std::min<std::size_t>(4096, bytes->size() - feed_pos);
            char* buf = ogg_sync_buffer(&sync, static_cast<long>(n));
            if (!buf) return false;
            std::memcpy(buf, bytes->data() + feed_pos, n);
            ogg_sync_wrote(&sync, static_cast<long>(n));
            feed_pos += n;
        }
    }

    // Routes a page by serial number. Pages of any other stream, or arriving before a stream is
    // adopted, are dropped.
    void QueuePage(ogg_page* page) {
        if (have_video && ogg_page_serialno(page) == video.serialno) ogg_stream_pagein(&video, page);
        else if (have_audio && ogg_page_serialno(page) == audio.serialno) ogg_stream_pagein(&audio, page);
    }

    // Writes info.width × info.height RGBA pixels from the picture region of the last decoded
    // frame. If no frame is available, `rgba` is left untouched.
    void Convert(std::uint8_t* rgba) {
        th_ycbcr_buffer buf;
        if (th_decode_ycbcr_out(dec, buf) != 0) return;
        // Bit 0 of the pixel format clears horizontal chroma halving and bit 1 vertical. 4:2:0 (0)
        // halves both; 4:2:2 (2) halves only x; 4:4:4 (3) neither. Under 4:2:0, frame pixel (5, 3)
        // reads chroma at (2, 1).
        const int xdec = (ti.pixel_fmt & 1) ? 0 : 1;
        const int ydec = (ti.pixel_fmt & 2) ? 0 : 1;
        const int px = static_cast<int>(ti.pic_x), py = static_cast<int>(ti.pic_y);
        for (int y = 0; y < info.height; ++y) {
            const int fy = py + y;
            const std::uint8_t* yrow = buf[0].data + static_cast<std::ptrdiff_t>(fy) * buf[0].stride;
            const std::uint8_t* cbrow = buf[1].data + static_cast<std::ptrdiff_t>(fy >> ydec) * buf[1].stride;
            const std::uint8_t* crrow = buf[2].data + static_cast<std::ptrdiff_t>(fy >> ydec) * buf[2].stride;
            std::uint8_t* out = rgba + static_cast<std::size_t>(y) * static_cast<std::size_t>(info.width) * 4;
            for (int x = 0; x < info.width; ++x) {
                const int fx = px + x;
                // Fixed point at 8 fractional bits. Y=16 with Cb=Cr=128 gives c=0, and (0+128)>>8
                // = 0, which is black. Y=235 gives c=65262, and (65262+128)>>8 = 255, which is
                // white.
                const int c = 298 * (yrow[fx] - 16);
                const int d = cbrow[fx >> xdec] - 128;
                const int e = crrow[fx >> xdec] - 128;
                out[4 * x + 0] = static_cast<std::uint8_t>(std::clamp((c + 409 * e + 128) >> 8, 0, 255));
                out[4 * x + 1] = static_cast<std::uint8_t>(std::clamp((c - 100 * d - 208 * e + 128) >> 8, 0, 255));
                out[4 * x + 2] = static_cast<std::uint8_t>(std::clamp((c + 516 * d + 128) >> 8, 0, 255));
                out[4 * x + 3] = 255;  // opaque, so premultiplied equals straight
            }
        }
    }
};

TheoraMovieDecoder::TheoraMovieDecoder() : impl_(std::make_unique<Impl>()) {}
TheoraMovieDecoder::~TheoraMovieDecoder() = default;

const MovieInfo& TheoraMovieDecoder::Info() const { return impl_->info; }
int TheoraMovieDecoder::FramesDecoded() const { return impl_->frames; }

// Reads the opening pages, adopts the first Theora stream and the first Vorbis stream, collects
// three headers from each, checks the size, then starts the decoders. `bytes` stays set even when
// a later step fails, so any second call is refused.
bool TheoraMovieDecoder::Open(std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::string* error) {
    Impl& m = *impl_;
    if (m.bytes) {
        *error = "the decoder is already open";
        return false;
    }
    m.bytes = std::move(bytes);
    int video_headers = 0, audio_headers = 0;
    ogg_page page;
    ogg_packet op;
    // The opening pages of every stream come first; find the Theora and the first Vorbis stream.
    while (m.ReadPage(&page)) {
        // The first ordinary page ends the opening pages. It is queued so its packets are not
        // lost.
        if (!ogg_page_bos(&page)) {
            m.QueuePage(&page);
            break;
        }
        // A scratch stream decodes the page's first packet to learn its codec. If adopted, it is
        // copied into `video` or `audio`; otherwise it is cleared.
        ogg_stream_state test;
        ogg_stream_init(&test, ogg_page_serialno(&page));
        ogg_stream_pagein(&test, &page);
        if (ogg_stream_packetout(&test, &op) == 1) {
            if (!m.have_video && th_decode_headerin(&m.ti, &m.tc, &m.setup, &op) > 0) {
                m.video = test;
                m.have_video = true;
                video_headers = 1;
                continue;
            }
            if (!m.have_audio && vorbis_synthesis_headerin(&m.vi, &m.vc, &op) == 0) {
                m.audio = test;
                m.have_audio = true;
                audio_headers = 1;
                continue;
            }
        }
        ogg_stream_clear(&test);
    }
    if (!m.have_video) {
        *error = "no Theora video stream";
        return false;
    }
    // Each codec needs three header packets. Both streams are drained, and pages are read only
    // while either is short. A negative packetout means a gap in the data and is skipped.
    while (video_headers < 3 || (m.have_audio && audio_headers < 3)) {
        int r;
        while (video_headers < 3 && (r = ogg_stream_packetout(&m.video, &op)) != 0) {
            if (r < 0) continue;
            if (th_decode_headerin(&m.ti, &m.tc, &m.setup, &op) <= 0) {
                *error = "the Theora headers are damaged";
                return false;
            }
            ++video_headers;
        }
        while (m.have_audio && audio_headers < 3 && (r = ogg_stream_packetout(&m.audio, &op)) != 0) {
            if (r < 0) continue;
            if (vorbis_synthesis_headerin(&m.vi, &m.vc, &op) != 0) {
                *error = "the Vorbis headers are damaged";
                return false;
            }
            ++audio_headers;
        }
        if (video_headers < 3 || (m.have_audio && audio_headers < 3)) {
            if (!m.ReadPage(&page)) {
                *error = "the movie's headers are cut short";
                return false;
            }
            m.QueuePage(&page);
        }
    }
    // The decoder allocates the coded frame, so it is held to the picture's cap before it starts: a
    // small file must not claim a frame of gigabytes. The picture must lie inside the coded frame.
    const th_info& ti = m.ti;
    // The 64-bit sums keep an offset plus a width from wrapping. A 640×480 picture at (0, 0) in a
    // 640×480 frame passes; the same picture at (10, 0) fails.
    if (ti.pic_width < 1 || ti.pic_height < 1 || ti.pic_width > kMaxMovieSide || ti.pic_height > kMaxMovieSide ||
        ti.frame_width > kMaxMovieSide || ti.frame_height > kMaxMovieSide ||
        static_cast<std::uint64_t>(ti.pic_x) + ti.pic_width > ti.frame_width ||
        static_cast<std::uint64_t>(ti.pic_y) + ti.pic_height > ti.frame_height) {
        *error = "unsupported movie size (picture " + std::to_string(ti.pic_width) + " x " +
                 std::to_string(ti.pic_height) + " at " + std::to_string(ti.pic_x) + ", " +
                 std::to_string(ti.pic_y) + " in a coded frame of " + std::to_string(ti.frame_width) + " x " +
                 std::to_string(ti.frame_height) + "; at most " + std::to_string(kMaxMovieSide) + " a side)";
        return false;
    }
    m.dec = th_decode_alloc(&m.ti, m.setup);
    if (!m.dec) {
        *error = "the Theora decoder could not start";
        return false;
    }
    m.info.width = static_cast<int>(m.ti.pic_width);
    m.info.height = static_cast<int>(m.ti.pic_height);
    // Falls back to 30 when either rate field is zero.
    m.info.fps = m.ti.fps_numerator > 0 && m.ti.fps_denominator > 0
                     ? static_cast<double>(m.ti.fps_numerator) / m.ti.fps_denominator
                     : 30.0;
    // A refused layout leaves has_audio false, and the movie still opens.
    if (m.have_audio && !VorbisLayoutIsSane(m.vi.channels, m.vi.rate))
        KitLogFormat("movie: its sound track (%d channels at %ld Hz) is refused; the movie plays silent",
                     m.vi.channels, m.vi.rate);
    else if (m.have_audio && vorbis_synthesis_init(&m.vd, &m.vi) == 0) {
        vorbis_block_init(&m.vd, &m.vb);
        m.vorbis_ready = true;
        m.info.has_audio = true;
        m.info.audio_rate = static_cast<int>(m.vi.rate);
        m.info.audio_channels = m.vi.channels;
    }
    return true;
}

// False before a successful Open or once the video has ended; the end is final.
bool TheoraMovieDecoder::NextFrame(std::uint8_t* rgba, int* index) {
    Impl& m = *impl_;
    if (!m.dec || m.video_ended) return false;
    ogg_packet op;
    ogg_page page;
    for (;;) {
        int r = ogg_stream_packetout(&m.video, &op);
        if (r == 1) {
            // Header packets (top bit set) repeated in the data are skipped; any other packet is a
            // frame, shown as decoded or, if damaged, as the previous picture.
            if (op.bytes > 0 && (op.packet[0] & 0x80) != 0) continue;
            ogg_int64_t granule = 0;
            // The result is not checked; the granule position is unused.
            th_decode_packetin(m.dec, &op, &granule);
            if (rgba) m.Convert(rgba);
            // The index is the count before this frame, so the first frame is 0.
            if (index) *index = m.frames;
            ++m.frames;
            return true;
        }
        if (r < 0) continue;
        // Pages read here also feed the audio stream through QueuePage.
        if (!m.ReadPage(&page)) {
            m.video_ended = true;
            return false;
        }
        m.QueuePage(&page);
    }
}

// First drains decoded samples, then decodes queued packets, then reads pages, until `max_frames`
// are written. `stereo` needs room for 2 × max_frames floats. Mono is copied to both sides, and
// channels past the second are dropped.
int TheoraMovieDecoder::ReadAudio(float* stereo, int max_frames) {
    Impl& m = *impl_;
    if (!m.vorbis_ready) return 0;
    int done = 0;
    ogg_packet op;
    ogg_page page;
    while (done < max_frames) {
        float** pcm = nullptr;
        int n = vorbis_synthesis_pcmout(&m.vd, &pcm);
        if (n > 0) {
            // With 1024 asked and 600 ready, 600 are taken now and the loop decodes more for the
            // remaining 424.
            int take = std::min(n, max_frames - done);
            for (int i = 0; i < take; ++i) {
                stereo[2 * (done + i)] = pcm[0][i];
                stereo[2 * (done + i) + 1] = m.vi.channels > 1 ? pcm[1][i] : pcm[0][i];
            }
            // Tells Vorbis how many samples were consumed, so they are not returned again.
            vorbis_synthesis_read(&m.vd, take);
            done += take;
            continue;
        }
        // After the last page, stops once no decoded samples remain.
        if (m.audio_ended) break;
        int r = ogg_stream_packetout(&m.audio, &op);
        if (r == 1) {
            // A packet that fails synthesis is dropped.
            if (vorbis_synthesis(&m.vb, &op) == 0) vorbis_synthesis_blockin(&m.vd, &m.vb);
            continue;
        }
        if (r < 0) continue;
        if (!m.ReadPage(&page)) {
            m.audio_ended = true;
            continue;  // what is left in the decoder still comes out
        }
        m.QueuePage(&page);
    }
    return done;
}

}  // namespace kit

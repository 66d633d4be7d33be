// The generated movie: Ogg Theora video of four colour quadrants with a Vorbis tone, encoded with
// libtheoraenc and libvorbisenc. Used by mkdata and by the kit's movie tests.
#include "tools/mkdata/movie_gen.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "tools/mkdata/sound_gen.h"

namespace mkdata {
namespace {

// Eight 0xRRGGBB colours, indexed modulo 8 by GeneratedMovieColour.
constexpr std::uint32_t kPalette[8] = {
    0xDC2828, 0x28C83C, 0x3246DC, 0xE6D232, 0xEBEBEB, 0x141414, 0x28C8D2, 0xF08C1E,
};

// A finished Ogg page with its time in seconds, so video and audio pages can be merged by time
// before they are written out.
struct TimedPage {
    double time;
    Bytes bytes;
};

// Joins the page header and body into one owned buffer; libogg's page pointers refer to the
// stream's internal buffers, which later flushes reuse.
Bytes PageBytes(const ogg_page& page) {
    Bytes b(page.header, page.header + page.header_len);
    b.insert(b.end(), page.body, page.body + page.body_len);
    return b;
}

// Y'CbCr of a colour, BT.601 with studio range (Y' 16-235, Cb and Cr 16-240).
void ToYCbCr(std::uint32_t rgb, std::uint8_t* y, std::uint8_t* cb, std::uint8_t* cr) {
    // Example: white 0xFFFFFF gives Y' = 16 + 219 = 235 and Cb = Cr = 128 + 0 = 128.
    double r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    // Rounds to the nearest integer. These coefficients keep results in 16-240, so the clamp only
    // guards the byte cast.
    auto clamp8 = [](double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
    *y = clamp8(16.0 + (65.481 * r + 128.553 * g + 24.966 * b) / 255.0);
    *cb = clamp8(128.0 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255.0);
    *cr = clamp8(128.0 + (112.0 * r - 93.786 * g - 18.214 * b) / 255.0);
}

}  // namespace

std::uint32_t GeneratedMovieColour(const MovieGenOptions& options, int frame, int quadrant) {
    // A colour_every below 1 counts as 1. Example: colour_every 5 and frame 12 give step 2, and
    // quadrant 3 gives index (2 + 6) % 8 = 0.
    int step = frame / std::max(1, options.colour_every);
    // The quadrant offsets 0, 2, 4 and 6 differ modulo 8, so the four quadrants never share a
    // colour within a frame.
    return kPalette[(step + quadrant * 2) % 8];
}

Bytes MakeGeneratedMovie(const MovieGenOptions& o) {
    Bytes out;
    const int pad = 8;
    th_info ti;
    th_info_init(&ti);
    // The picture plus a pad on each side, rounded up to a multiple of 16 as Theora requires.
    // Example: 160x120 becomes 176x144, with the picture at (8,8).
    ti.frame_width = static_cast<ogg_uint32_t>((o.width + 2 * pad + 15) / 16 * 16);
    ti.frame_height = static_cast<ogg_uint32_t>((o.height + 2 * pad + 15) / 16 * 16);
    ti.pic_width = static_cast<ogg_uint32_t>(o.width);
    ti.pic_height = static_cast<ogg_uint32_t>(o.height);
    ti.pic_x = pad;
    ti.pic_y = pad;
    ti.fps_numerator = static_cast<ogg_uint32_t>(o.fps);
    ti.fps_denominator = 1;
    ti.aspect_numerator = 1;
    ti.aspect_denominator = 1;
    ti.colorspace = TH_CS_UNSPECIFIED;
    ti.pixel_fmt = TH_PF_420;
    // Zero bitrate makes the encoder use the quality setting.
    ti.target_bitrate = 0;
    ti.quality = o.quality;
    ti.keyframe_granule_shift = 6;
    th_enc_ctx* enc = th_encode_alloc(&ti);
    // If the encoder cannot be allocated, an empty buffer is returned.
    if (!enc) {
        th_info_clear(&ti);
        return out;
    }
    ogg_stream_state video_stream, audio_stream;
    ogg_stream_init(&video_stream, 0x4D6F7669);  // fixed serial numbers: the same bytes on every run
    ogg_stream_init(&audio_stream, 0x536F756E);

    vorbis_info vi{};
    vorbis_comment vc{};
    vorbis_dsp_state vd{};
    vorbis_block vb{};
    // A local copy that is switched off if Vorbis setup fails; every later audio step checks it
    // instead of o.audio.
    bool audio = o.audio;
    if (audio) {
        vorbis_info_init(&vi);
        if (vorbis_encode_init_vbr(&vi, 1, o.audio_rate, 0.3f) != 0) {
            vorbis_info_clear(&vi);
            audio = false;
        }
    }

    // Headers: each stream's first packet alone on its first page, video first, then the rest.
    th_comment tc;
    th_comment_init(&tc);
    ogg_packet op;
    ogg_page page;
    // Only the first Theora header goes on its own page now. Ogg needs every stream's beginning
    // page before any other page, so the audio's first page must follow it.
    bool first = true;
    // Returns a positive value while header packets remain, and 0 once they are done.
    while (th_encode_flushheader(enc, &tc, &op) > 0) {
        ogg_stream_packetin(&video_stream, &op);
        if (first) {
            while (ogg_stream_flush(&video_stream, &page) != 0) {
                Bytes b = PageBytes(page);
                out.insert(out.end(), b.begin(), b.end());
            }
            first = false;
        }
    }
    if (audio) {
        vorbis_comment_init(&vc);
        vorbis_analysis_init(&vd, &vi);
        vorbis_block_init(&vd, &vb);
        ogg_packet h1, h2, h3;
        vorbis_analysis_headerout(&vd, &vc, &h1, &h2, &h3);
        ogg_stream_packetin(&audio_stream, &h1);
        while (ogg_stream_flush(&audio_stream, &page) != 0) {
            Bytes b = PageBytes(page);
            out.insert(out.end(), b.begin(), b.end());
        }
        // The comment and setup headers are queued here and flushed after the rest of the video
        // headers, so all header pages come before any data page.
        ogg_stream_packetin(&audio_stream, &h2);
        ogg_stream_packetin(&audio_stream, &h3);
    }
    // Flushing completes the header pages, so the first frame's data starts on a fresh page.
    while (ogg_stream_flush(&video_stream, &page) != 0) {
        Bytes b = PageBytes(page);
        out.insert(out.end(), b.begin(), b.end());
    }
    if (audio) {
        while (ogg_stream_flush(&audio_stream, &page) != 0) {
            Bytes b = PageBytes(page);
            out.insert(out.end(), b.begin(), b.end());
        }
    }

    // Video pages.
    std::vector<TimedPage> video_pages, audio_pages;
    const int fw = static_cast<int>(ti.frame_width), fh = static_cast<int>(ti.frame_height);
    // 4:2:0 chroma planes are half size in each direction. fw and fh are multiples of 16, so the
    // halves are exact: 176x144 gives 88x72.
    std::vector<std::uint8_t> y_plane(static_cast<std::size_t>(fw * fh));
    std::vector<std::uint8_t> cb_plane(static_cast<std::size_t>(fw / 2 * fh / 2));
    std::vector<std::uint8_t> cr_plane(cb_plane.size());
    // Maps coded-frame coordinates to picture coordinates. q is 1 for the right half plus 2 for
    // the bottom half.
    auto colour_at = [&](int frame, int x, int y) -> std::uint32_t {
        int px = x - pad, py = y - pad;
        if (px < 0 || py < 0 || px >= o.width || py >= o.height) return kGeneratedMoviePadColour;
        int q = (px >= o.width / 2 ? 1 : 0) + (py >= o.height / 2 ? 2 : 0);
        return GeneratedMovieColour(o, frame, q);
    };
    for (int k = 0; k < o.frames; ++k) {
        std::uint8_t cb, cr;
        for (int y = 0; y < fh; ++y)
            for (int x = 0; x < fw; ++x) ToYCbCr(colour_at(k, x, y), &y_plane[static_cast<std::size_t>(y * fw + x)], &cb, &cr);
        for (int y = 0; y < fh / 2; ++y)
            for (int x = 0; x < fw / 2; ++x) {
                std::uint8_t luma;
                std::size_t i = static_cast<std::size_t>(y * (fw / 2) + x);
                // Chroma is taken from the top-left pixel of each 2x2 block. With the defaults
                // every colour edge is even (8, 88 and 168 across), so no block spans two colours.
                ToYCbCr(colour_at(k, 2 * x, 2 * y), &luma, &cb_plane[i], &cr_plane[i]);
            }
        th_ycbcr_buffer buf;
        buf[0] = {fw, fh, fw, y_plane.data()};
        buf[1] = {fw / 2, fh / 2, fw / 2, cb_plane.data()};
        buf[2] = {fw / 2, fh / 2, fw / 2, cr_plane.data()};
        if (th_encode_ycbcr_in(enc, buf) != 0) break;
        // The flag is set for the last frame, so the encoder marks its final packet as the end of
        // the stream.
        while (th_encode_packetout(enc, k == o.frames - 1 ? 1 : 0, &op) > 0) {
            ogg_stream_packetin(&video_stream, &op);
            // A page per frame keeps each frame next to its sound in the file.
            while (ogg_stream_flush(&video_stream, &page) != 0)
                video_pages.push_back({th_granule_time(enc, ogg_page_granulepos(&page)), PageBytes(page)});
        }
    }
    // Writes out any packets still queued, for example after a failed frame submission.
    while (ogg_stream_flush(&video_stream, &page) != 0)
        video_pages.push_back({th_granule_time(enc, ogg_page_granulepos(&page)), PageBytes(page)});

    // Audio pages: a soft tone as long as the video.
    if (audio) {
        // Computed in 64-bit. Example: 30 frames at 22050 Hz and 15 fps give 44100 samples, which
        // is 2 s.
        const int total = static_cast<int>(static_cast<long long>(o.frames) * o.audio_rate / o.fps);
        std::vector<float> tone = MakeTone(o.audio_rate, 1, total, 330.0, 0.3);
        const int chunk = 1024;
        // Example with 44100 samples: 43 full chunks, then 68 samples. The next pass has n <= 0,
        // which makes a zero-length write signalling end of stream, drains the encoder and exits.
        for (int at = 0;; at += chunk) {
            int n = std::min(chunk, total - at);
            if (n <= 0) {
                vorbis_analysis_wrote(&vd, 0);
            } else {
                float** b = vorbis_analysis_buffer(&vd, n);
                std::copy(tone.begin() + at, tone.begin() + at + n, b[0]);
                vorbis_analysis_wrote(&vd, n);
            }
            while (vorbis_analysis_blockout(&vd, &vb) == 1) {
                vorbis_analysis(&vb, nullptr);
                vorbis_bitrate_addblock(&vb);
                while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
                    ogg_stream_packetin(&audio_stream, &op);
                    // A page is emitted once about 1024 bytes are buffered, which makes pages
                    // small enough to interleave finely with the video.
                    while (ogg_stream_pageout_fill(&audio_stream, &page, 1024) != 0)
                        audio_pages.push_back({static_cast<double>(ogg_page_granulepos(&page)) / o.audio_rate,
                                               PageBytes(page)});
                }
            }
            if (n <= 0) break;
        }
        // Writes out the last partial page after the end of the stream.
        while (ogg_stream_flush(&audio_stream, &page) != 0)
            audio_pages.push_back({static_cast<double>(ogg_page_granulepos(&page)) / o.audio_rate, PageBytes(page)});
    }

    // Interleave by time, so a player reading in order finds both streams' data together.
    std::size_t vi_at = 0, ai_at = 0;
    // A two-way merge of two lists that are each in time order. Ties go to video. With no audio,
    // the video pages are written in order.
    while (vi_at < video_pages.size() || ai_at < audio_pages.size()) {
        bool take_video = ai_at >= audio_pages.size() ||
                          (vi_at < video_pages.size() && video_pages[vi_at].time <= audio_pages[ai_at].time);
        const Bytes& b = take_video ? video_pages[vi_at++].bytes : audio_pages[ai_at++].bytes;
        out.insert(out.end(), b.begin(), b.end());
    }

    // The Vorbis state exists only if setup succeeded; on failure vi was already cleared above.
    if (audio) {
        vorbis_block_clear(&vb);
        vorbis_dsp_clear(&vd);
        vorbis_comment_clear(&vc);
        vorbis_info_clear(&vi);
    }
    // Both streams were initialised whether or not there is audio, so both are cleared.
    ogg_stream_clear(&audio_stream);
    ogg_stream_clear(&video_stream);
    th_comment_clear(&tc);
    th_encode_free(enc);
    th_info_clear(&ti);
    return out;
}

}  // namespace mkdata

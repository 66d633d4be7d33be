// Movie playback: an Ogg Theora file opened by KitLoadImage becomes an image whose pixels are the
// current frame. A movie thread decodes ahead (frames and the Vorbis track, which plays as a mixer
// voice); each KitPumpMessages picks the frame for the audio clock, or the kit clock without audio,
// and uploads it, dropping late frames rather than slowing the game.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <thread>

#include "audio_internal.h"
#include "kit/movie.h"
#include "kit/system.h"
#include "kit_internal.h"
#include "movie_decoder.h"

namespace kit {
namespace {

constexpr int kFramesAhead = 3;
constexpr int kAudioChunk = 2048;

struct DecodedFrame {
    int index = 0;
    std::vector<std::uint8_t> rgba;
};

struct Movie {
    int image = -1;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    MovieInfo info;

    // Decoder side: used with work_mutex held, by the movie thread or (without a device) the pump.
    std::mutex work_mutex;
    std::unique_ptr<TheoraMovieDecoder> decoder;
    std::int32_t audio_pos = 0;
    bool audio_eof = false;

    // Shared between the pump and the movie thread, under m.
    std::mutex m;
    std::condition_variable cv;
    std::deque<DecodedFrame> ready;
    bool video_eof = false;
    bool active = false;  // playing: decode ahead
    bool quit = false;
    std::atomic<double> clock_ms{0.0};  // the movie time now; frames that ended before it are dropped
    std::thread worker;

    // Main thread only.
    bool playing = false, loop = false, ended = false;
    int volume = 255;
    std::shared_ptr<AudioRing> ring;
    int voice = 0;
    double clock = 0.0;
    int last_now = 0;
    bool audio_done = false;
    int shown = 0;  // index of the frame on the image
};

std::map<int, std::unique_ptr<Movie>> movies;

double FrameStartMs(const Movie& mv, int index) { return index * 1000.0 / mv.info.fps; }

// Decodes ahead: up to kFramesAhead frames (late ones decoded but not converted) and half a second
// of sound. Returns whether it did anything. Holds work_mutex.
bool WorkStep(Movie& mv) {
    {
        std::lock_guard<std::mutex> lock(mv.m);
        if (!mv.active) return false;
    }
    bool did = false;
    TheoraMovieDecoder& dec = *mv.decoder;
    const std::size_t frame_bytes = static_cast<std::size_t>(mv.info.width) * mv.info.height * 4;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mv.m);
            // Frames decoded ahead whose time has passed unseen make way for the current one.
            const double now = mv.clock_ms.load();
            while (!mv.ready.empty() && FrameStartMs(mv, mv.ready.front().index + 1) <= now) mv.ready.pop_front();
            if (mv.video_eof || mv.ready.size() >= kFramesAhead) break;
        }
        const int next = dec.FramesDecoded();
        const bool late = FrameStartMs(mv, next + 1) <= mv.clock_ms.load();
        DecodedFrame frame;
        if (!late) frame.rgba.resize(frame_bytes);
        bool got = dec.NextFrame(late ? nullptr : frame.rgba.data(), &frame.index);
        did = true;
        std::lock_guard<std::mutex> lock(mv.m);
        if (!got) mv.video_eof = true;
        else if (!late) mv.ready.push_back(std::move(frame));
    }
    if (mv.ring && !mv.audio_eof) {
        float buf[2 * kAudioChunk];
        for (;;) {
            int space;
            {
                std::lock_guard<std::mutex> lock(MixMutex());
                space = mv.ring->Free();
            }
            if (space <= 0) break;
            int n = dec.ReadAudio(buf, std::min(space, kAudioChunk));
            did = true;
            std::lock_guard<std::mutex> lock(MixMutex());
            for (int i = 0; i < n; ++i) mv.ring->Push({buf[2 * i], buf[2 * i + 1], mv.audio_pos + i});
            mv.audio_pos += n;
            if (n == 0) {
                mv.audio_eof = true;
                mv.ring->ended = true;
                break;
            }
        }
    }
    return did;
}

void WorkerMain(Movie* mv) {
    std::unique_lock<std::mutex> lock(mv->m);
    while (!mv->quit) {
        lock.unlock();
        bool did;
        {
            std::lock_guard<std::mutex> work(mv->work_mutex);
            did = WorkStep(*mv);
        }
        lock.lock();
        if (!did) mv->cv.wait_for(lock, std::chrono::milliseconds(5));
    }
}

// Starts the movie again from its first frame.
void Rewind(Movie& mv) {
    {
        std::lock_guard<std::mutex> work(mv.work_mutex);
        auto fresh = std::make_unique<TheoraMovieDecoder>();
        std::string error;
        if (fresh->Open(mv.bytes, &error)) mv.decoder = std::move(fresh);  // opened once already
        mv.audio_pos = 0;
        mv.audio_eof = false;
        {
            std::lock_guard<std::mutex> lock(mv.m);
            mv.ready.clear();
            mv.video_eof = false;
        }
        if (mv.ring) {
            std::lock_guard<std::mutex> lock(MixMutex());
            mv.ring->Clear();
        }
        if (mv.voice) ResetRingVoice(mv.voice);
    }
    mv.clock = 0.0;
    mv.clock_ms = 0.0;
    mv.audio_done = false;
    mv.shown = -1;
    mv.ended = false;
}

void SetActive(Movie& mv, bool active) {
    {
        std::lock_guard<std::mutex> lock(mv.m);
        mv.active = active;
    }
    mv.cv.notify_one();
}

void StopMovie(Movie& mv) {
    {
        std::lock_guard<std::mutex> lock(mv.m);
        mv.quit = true;
    }
    mv.cv.notify_one();
    if (mv.worker.joinable()) mv.worker.join();
    if (mv.voice) RemoveRingVoice(mv.voice);
}

void PumpMovie(Movie& mv) {
    if (!mv.playing) return;
    const int now = KitMilliseconds();
    const int elapsed = static_cast<int>(static_cast<unsigned>(now - mv.last_now) & 0x7FFFFFFFu);  // wraps safely
    mv.last_now = now;
    // The sound track is the clock while a device plays it; otherwise (and after it ends) the kit clock.
    const bool audio_clock = mv.voice && !AudioManual() && !mv.audio_done;
    if (audio_clock) {
        bool finished = false;
        std::int32_t pos = RingVoicePosition(mv.voice, &finished);
        mv.clock = std::max(mv.clock, pos * 1000.0 / mv.info.audio_rate);
        if (finished) mv.audio_done = true;
    } else {
        mv.clock += elapsed;
    }
    mv.clock_ms = mv.clock;
    if (AudioManual()) {
        std::lock_guard<std::mutex> work(mv.work_mutex);
        WorkStep(mv);
    }
    DecodedFrame pick;
    bool picked = false, video_done;
    {
        std::lock_guard<std::mutex> lock(mv.m);
        while (!mv.ready.empty() && FrameStartMs(mv, mv.ready.front().index) <= mv.clock) {
            pick = std::move(mv.ready.front());  // an earlier pick is dropped unseen
            mv.ready.pop_front();
            picked = true;
        }
        video_done = mv.video_eof && mv.ready.empty();
    }
    mv.cv.notify_one();
    if (picked) {
        GfxUpdateImage(mv.image, 0, 0, mv.info.width, mv.info.height, pick.rgba.data());
        mv.shown = pick.index;
    }
    const bool sound_done = !mv.voice || AudioManual() || mv.audio_done;
    if (video_done && sound_done && mv.clock >= FrameStartMs(mv, mv.shown + 1)) {
        if (mv.loop) {
            Rewind(mv);
            mv.last_now = now;
        } else {
            mv.playing = false;
            mv.ended = true;
            SetActive(mv, false);
            if (mv.voice) SetRingVoicePaused(mv.voice, true);
        }
    }
}

Movie* FindMovie(int h) {
    auto it = movies.find(h);
    return it == movies.end() ? nullptr : it->second.get();
}

}  // namespace

bool MovieIsOggTheora(const unsigned char* head, std::size_t n) { return IsOggTheora(head, n); }

int MovieOpenAsImage(const char* path) {
    if (!path) return -1;
    std::vector<std::uint8_t> raw;
    if (!ReadWholeGameFile(path, &raw)) {
        KitLogFormat("movie: cannot open %s", path);
        return -1;
    }
    auto mv = std::make_unique<Movie>();
    mv->bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(raw));
    mv->decoder = std::make_unique<TheoraMovieDecoder>();
    std::string error;
    if (!mv->decoder->Open(mv->bytes, &error)) {
        KitLogFormat("movie: %s: %s", path, error.c_str());
        return -1;
    }
    mv->info = mv->decoder->Info();
    // Before play the image shows the first frame.
    std::vector<std::uint8_t> first(static_cast<std::size_t>(mv->info.width) * mv->info.height * 4, 0);
    int index = 0;
    bool have_first = mv->decoder->NextFrame(first.data(), &index);
    if (!have_first) mv->video_eof = true;
    mv->image = GfxCreateImage(mv->info.width, mv->info.height, have_first ? first.data() : nullptr);
    if (mv->image < 0) {
        KitLogFormat("movie: %s: no image for its frames", path);
        return -1;
    }
    if (mv->info.has_audio) {
        mv->ring = std::make_shared<AudioRing>(std::max(mv->info.audio_rate / 2, 4096));  // half a second
        mv->voice = AddRingVoice(mv->ring, mv->info.audio_rate, mv->volume, true);
    }
    Movie* raw_mv = mv.get();
    if (!AudioManual()) raw_mv->worker = std::thread(WorkerMain, raw_mv);
    int h = mv->image;
    movies[h] = std::move(mv);
    return h;
}

void MovieOnImageDeleted(int h) {
    auto it = movies.find(h);
    if (it == movies.end()) return;
    StopMovie(*it->second);
    movies.erase(it);
}

void MoviePump() {
    for (auto& [h, mv] : movies) PumpMovie(*mv);
}

void MovieShutdown() {
    for (auto& [h, mv] : movies) StopMovie(*mv);
    movies.clear();
}

}  // namespace kit

int KitPlayMovie(int h, int, int loop) {
    kit::Movie* mv = kit::FindMovie(h);
    if (!mv) return -1;
    if (mv->ended) kit::Rewind(*mv);  // a movie that played to its end starts again
    mv->loop = loop != 0;
    if (!mv->playing) {
        mv->playing = true;
        mv->last_now = KitMilliseconds();
        kit::SetActive(*mv, true);
        if (mv->voice) kit::SetRingVoicePaused(mv->voice, false);
    }
    return 0;
}

int KitPauseMovie(int h, int) {
    kit::Movie* mv = kit::FindMovie(h);
    if (!mv) return -1;
    mv->playing = false;
    kit::SetActive(*mv, false);
    if (mv->voice) kit::SetRingVoicePaused(mv->voice, true);
    return 0;
}

int KitIsMoviePlaying(int h) {
    kit::Movie* mv = kit::FindMovie(h);
    return mv && mv->playing ? 1 : 0;
}

int KitSetMovieVolume(int volume, int h) {
    kit::Movie* mv = kit::FindMovie(h);
    if (!mv) return -1;
    mv->volume = std::clamp(volume, 0, 255);
    if (mv->voice) kit::SetRingVoiceVolume(mv->voice, mv->volume);
    return 0;
}

// Sound: the SDL audio device, the kit's own mixer (voices, linear resampling to the device rate,
// sample-exact loop jumps, volume ramps, clipping), the music-decode thread and the sound operations
// of kit/audio.h. The movie player adds its sound track as a ring voice.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <thread>

#include "audio_internal.h"
#include "kit/audio.h"
#include "kit/system.h"
#include "kit/test.h"
#include "kit_internal.h"

namespace kit {
namespace {

// SetGainTarget spreads every volume change over this many device frames rather than applying it
// at once.
constexpr int kRampFrames = kDeviceRate * 5 / 1000;  // a volume change takes 5 ms
// Upper bound for the voices argument of KitLoadSound; streamed music is held to one voice
// whatever is asked.
constexpr int kMaxVoicesPerSound = 8;
// Most frames FillStream decodes in one Read, matching its stack buffer of interleaved stereo
// floats.
constexpr int kDecodeChunk = 4096;
// Asked of SDL as the buffer size, and used by MixInBuffers as the chunk between decode passes.
constexpr int kDeviceBuffer = 512;  // frames per device callback, about 12 ms

// A streamed sound's decoder. The decoder side (decoder, next_pos, ...) is used only with
// decode_mutex held, by the music-decode thread or by a test's manual mix; the rest under MixMutex.
struct StreamState {
    // The ring holds capacity frames; KitLoadSound sizes it at half a second of the sound's rate,
    // at least 4096 frames.
    explicit StreamState(int capacity) : ring(capacity) {}
    std::mutex decode_mutex;
    std::unique_ptr<VorbisStream> decoder;
    // next_pos is the source frame the decoder reads next; decoded_generation is the generation it
    // last seeked for, so a mismatch in FillStream means a seek is due.
    std::int64_t next_pos = 0;
    std::uint64_t decoded_generation = 0;
    // Set when the decoder can give no more frames (end without loop, failed seek or read); only
    // the seek after a generation change sets it afresh.
    bool decoder_ended = false;

    AudioRing ring;
    std::uint64_t generation = 1;  // bumped by every play, stop and seek: older decoded frames are dropped
    // Where decoding starts after a generation change; RestartVoiceAt sets it together with the
    // bump.
    std::int32_t seek_to = 0;
    // Only active streams are decoded; cleared when the stream's voice finishes, is stopped or is
    // released.
    bool active = false;
    bool loop = false;
};

// One loaded sound; for a loaded sound KitLoadSound sets either clip or stream, never both.
struct Sound {
    int handle = 0;
    int rate = 0;
    std::int32_t total = 0;
    std::shared_ptr<const SoundClip> clip;  // sounds decoded into memory
    std::shared_ptr<StreamState> stream;    // music streamed from its file
    int max_voices = 3;
    int volume = 255;
    std::int32_t loop_point = 0;
    std::int32_t loop_start = 0;  // the total length until set
    // Where a play without from_top starts: saved by KitStopSound and KitSetSoundPosition, reset
    // to 0 when the newest voice ends by itself.
    std::int32_t stored_pos = 0;
    // Matches a Voice::order; NewestVoice uses it so that position calls follow only the latest
    // play.
    std::uint64_t newest = 0;  // start order of the newest voice
};

// One playing instance, either of a sound or of a bare ring fed from outside (the movie's sound
// track); the mixer interpolates between source frames a and b and advances t by step each device
// frame.
struct Voice {
    int id = 0;
    std::shared_ptr<Sound> sound;     // null for a ring voice
    std::shared_ptr<AudioRing> ring;  // streamed sounds and ring voices read from here
    bool loop = false;
    std::uint64_t order = 0;
    // Source rate over device rate: a source at half the device rate gets 0.5, so each source
    // frame lasts two device frames.
    double step = 1.0;  // source frames per device frame
    double t = 0.0;     // where between frames a and b the output lies
    // b_is_end marks b as a copy of a that stands in for the missing frame past the end; reaching
    // it finishes the voice.
    bool have_a = false, have_b = false, b_is_end = false;
    RingFrame a{}, b{};
    std::int32_t pos = 0;   // source position of frame a (before the first frame: where play starts)
    std::int32_t next = 0;  // memory sounds: the next frame to read, -1 past the end
    // gain moves toward target by gain_step for ramp_left more device frames.
    float gain = 1.0f, target = 1.0f, gain_step = 0.0f;
    int ramp_left = 0;
    bool paused = false;
    bool finished = false;
};

// All mixer state, guarded by MixMutex; the audio callback, the decode thread and the API calls
// all reach it.
struct AudioState {
    std::map<int, std::shared_ptr<Sound>> sounds;
    std::vector<Voice> voices;
    std::uint64_t next_order = 1;
    int next_voice_id = 1;
    // Read by KitLoadSound; mode 3 makes Ogg Vorbis files stream instead of being decoded whole.
    int keep_mode = 0;
    // 0 while no SDL device is open: manual test mixing, or audio failed to start.
    SDL_AudioDeviceID device = 0;
    bool subsystem = false;
};

AudioState& state() {
    static AudioState s;
    return s;
}

// The music-decode thread and its wake-up: WakeDecoder sets decode_wake and AudioShutdown sets
// decode_quit, both under wake_mutex.
std::thread decode_thread;
std::mutex wake_mutex;
std::condition_variable wake_cv;
bool decode_quit = false;
bool decode_wake = false;

// The flag is set before the notify, so a wake that arrives while the thread is decoding is not
// lost: the wait predicate sees it at once.
void WakeDecoder() {
    {
        std::lock_guard<std::mutex> lock(wake_mutex);
        decode_wake = true;
    }
    wake_cv.notify_one();
}

// A loop start outside 1..total means the whole length; total 1000 with loop_start 0 gives 1000.
std::int32_t LoopStartOf(const Sound& s) {
    return s.loop_start > 0 && s.loop_start <= s.total ? s.loop_start : s.total;
}
// A loop point at or past the loop start falls back to 0: loop start 800 with loop point 900 loops
// to 0.
std::int32_t LoopPointOf(const Sound& s) {
    return s.loop_point >= 0 && s.loop_point < LoopStartOf(s) ? s.loop_point : 0;
}

// Starved means a ring is empty but not ended: the voice waits and tries again in the next mix.
enum class Pulled { Frame, End, Starved };

// Reads the voice's next source frame, from its ring when it has one, else from the memory clip,
// where a mono clip is copied to both channels.
Pulled Pull(Voice& v, RingFrame* f) {
    if (v.ring) {
        if (v.ring->Pop(f)) return Pulled::Frame;
        return v.ring->ended ? Pulled::End : Pulled::Starved;
    }
    const Sound& s = *v.sound;
    if (v.next < 0 || v.next >= s.total) return Pulled::End;
    const SoundClip& c = *s.clip;
    std::size_t at = static_cast<std::size_t>(v.next) * static_cast<std::size_t>(c.channels);
    f->l = c.samples[at];
    f->r = c.channels > 1 ? c.samples[at + 1] : f->l;
    f->pos = v.next;
    std::int32_t n = v.next + 1;
    // With total 1000, loop start 800 and loop point 200, next becomes 200 once frame 799 is read;
    // a play started past 800 jumps when it reaches 1000.
    if (v.loop) {
        if (n == LoopStartOf(s) || n >= s.total) n = LoopPointOf(s);  // the jump happens as the frame is read
    } else if (n >= s.total) {
        n = -1;
    }
    v.next = n;
    return Pulled::Frame;
}

// Adds one voice into out for up to frames device frames by linear interpolation; on starvation it
// returns early and keeps its place, so the rest of the buffer is silent for this voice and the
// next call resumes.
void MixVoice(Voice& v, float* out, int frames) {
    if (v.paused || v.finished) return;
    for (int i = 0; i < frames; ++i) {
        if (!v.have_a) {
            Pulled r = Pull(v, &v.a);
            if (r == Pulled::End) {
                v.finished = true;
                return;
            }
            // Nothing to play yet: the voice stays without a frame a until the ring has one.
            if (r == Pulled::Starved) return;
            v.have_a = true;
            v.pos = v.a.pos;
        }
        float l = v.a.l, r = v.a.r;
        // Frame b is only needed while the output lies between frames; at t == 0 frame a is output
        // as it is.
        if (v.t > 0.0) {
            if (!v.have_b) {
                Pulled got = Pull(v, &v.b);
                if (got == Pulled::Starved) return;
                // Past the end b repeats a, so the last frame is held flat until t reaches 1 and
                // the voice finishes.
                if (got == Pulled::End) {
                    v.b = v.a;
                    v.b_is_end = true;
                }
                v.have_b = true;
            }
            const float t = static_cast<float>(v.t);
            l += (v.b.l - l) * t;
            r += (v.b.r - r) * t;
        }
        out[2 * i] += l * v.gain;
        out[2 * i + 1] += r * v.gain;
        if (v.ramp_left > 0) {
            v.gain += v.gain_step;
            // The last step lands exactly on target, so rounding in gain_step does not accumulate.
            if (--v.ramp_left == 0) v.gain = v.target;
        }
        v.t += v.step;
        // With step above 1 several source frames go by per device frame: at step 2, t reaches 2,
        // the loop runs twice and one frame is skipped.
        while (v.t >= 1.0) {
            v.t -= 1.0;
            if (v.have_b) {
                if (v.b_is_end) {
                    v.finished = true;
                    return;
                }
                v.a = v.b;
                v.have_b = false;
                v.pos = v.a.pos;
                continue;
            }
            Pulled got = Pull(v, &v.a);
            if (got == Pulled::End) {
                v.finished = true;
                return;
            }
            if (got == Pulled::Starved) {
                // The old a has been passed; clearing have_a makes the next call pull a fresh one
                // first.
                v.have_a = false;
                return;
            }
            v.pos = v.a.pos;
        }
    }
}

// Mixes `frames` device frames into out (interleaved stereo). Under MixMutex.
void Mix(float* out, int frames) {
    // The buffer is overwritten, not added to.
    std::fill(out, out + 2 * static_cast<std::size_t>(frames), 0.0f);
    AudioState& st = state();
    for (Voice& v : st.voices) MixVoice(v, out, frames);
    // A sound's voice that reached its end is gone; a once-play that ends leaves its sound at 0.
    for (auto it = st.voices.begin(); it != st.voices.end();) {
        if (it->finished && it->sound) {
            Sound& s = *it->sound;
            // Only the newest voice's end resets stored_pos, so an older overlapping voice that
            // ends does not move where the next play starts.
            if (it->order == s.newest) s.stored_pos = 0;
            if (s.stream) s.stream->active = false;
            it = st.voices.erase(it);
        } else {
            ++it;
        }
    }
    // Voices are summed without scaling, so the total is clipped to the float sample range.
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// len is in bytes of interleaved stereo float: 4096 bytes are 512 frames.
void AudioCallback(void*, Uint8* stream, int len) {
    std::lock_guard<std::mutex> lock(MixMutex());
    Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

// Decodes ahead into a streamed sound's ring. Never under MixMutex while decoding.
void FillStream(Sound& s) {
    StreamState& ss = *s.stream;
    // decode_mutex is taken first and MixMutex only briefly inside it; the mixer never takes
    // decode_mutex, so the callback is never held up by decoding.
    std::lock_guard<std::mutex> decode_lock(ss.decode_mutex);
    std::uint64_t generation;
    std::int32_t seek_to, loop_start, loop_point;
    bool loop;
    int space;
    {
        std::lock_guard<std::mutex> lock(MixMutex());
        // A stopped stream is not decoded; the snapshot taken below lets decoding run without
        // MixMutex.
        if (!ss.active) return;
        generation = ss.generation;
        seek_to = ss.seek_to;
        loop = ss.loop;
        loop_start = LoopStartOf(s);
        loop_point = LoopPointOf(s);
        // Frames pushed later never exceed the free space seen here: meanwhile the mixer only
        // pops, and a clear comes with a generation change that drops the push.
        space = ss.ring.Free();
    }
    VorbisStream& dec = *ss.decoder;
    // A play, stop or seek happened since the last fill, so the decoder moves to seek_to before
    // reading.
    if (generation != ss.decoded_generation) {
        ss.decoded_generation = generation;
        ss.decoder_ended = !dec.Seek(seek_to);
        ss.next_pos = seek_to;
    }
    std::vector<RingFrame> frames;
    bool ended = ss.decoder_ended;
    bool progress_since_jump = true;  // a loop that yields nothing (a broken file) must not spin
    float buf[2 * kDecodeChunk];
    while (!ended && static_cast<int>(frames.size()) < space) {
        // A looping play jumps when it reaches the loop start, or the end if it started past it.
        const std::int64_t stop_at = loop && ss.next_pos < loop_start ? loop_start : s.total;
        int got = 0;
        if (ss.next_pos < stop_at) {
            const std::int64_t room = space - static_cast<std::int64_t>(frames.size());
            // Each read is capped by the frames left before stop_at, the room left in the ring and
            // the chunk buffer.
            got = dec.Read(buf, static_cast<int>(std::min<std::int64_t>({stop_at - ss.next_pos, room, kDecodeChunk})));
            if (got < 0) {
                ended = true;
                break;
            }
            for (int i = 0; i < got; ++i)
                frames.push_back({buf[2 * i], buf[2 * i + 1], static_cast<std::int32_t>(ss.next_pos + i)});
            ss.next_pos += got;
            if (got > 0) progress_since_jump = true;
        }
        // got == 0 before stop_at: the file ends earlier than its stated length.
        if (ss.next_pos >= stop_at || got == 0) {
            // A once-play ends here; so does a loop whose previous jump yielded no frame, or whose
            // seek to the loop point fails.
            if (!loop || !progress_since_jump || !dec.Seek(loop_point)) {
                ended = true;
                break;
            }
            ss.next_pos = loop_point;
            progress_since_jump = false;
        }
    }
    // Saved even when the push below is dropped; the next generation change seeks again and sets
    // it afresh.
    ss.decoder_ended = ended;
    std::lock_guard<std::mutex> lock(MixMutex());
    if (ss.generation != generation) return;  // played, stopped or moved meanwhile
    for (const RingFrame& f : frames) ss.ring.Push(f);
    // An ended ring turns an empty ring into End for the voice, which then finishes.
    if (ended) ss.ring.ended = true;
}

// Copies out the active sounds under MixMutex and fills them after releasing it; the shared_ptrs
// keep a sound alive if it is released meanwhile.
void FillAllStreams() {
    std::vector<std::shared_ptr<Sound>> active;
    {
        std::lock_guard<std::mutex> lock(MixMutex());
        for (auto& [h, s] : state().sounds)
            if (s->stream && s->stream->active) active.push_back(s);
    }
    for (auto& s : active) FillStream(*s);
}

// Mixes `frames` device frames one device buffer at a time, decoding streams ahead between buffers as
// the music-decode thread does. Null `out` mixes into nothing (positions move, sounds end).
void MixInBuffers(float* out, int frames) {
    // scratch takes the mix when out is null; 1300 frames are mixed as 512, 512 and 276, with a
    // decode pass before each.
    float scratch[2 * kDeviceBuffer];
    for (int done = 0; done < frames; done += kDeviceBuffer) {
        const int n = std::min(kDeviceBuffer, frames - done);
        FillAllStreams();
        std::lock_guard<std::mutex> lock(MixMutex());
        Mix(out ? out + 2 * static_cast<std::size_t>(done) : scratch, n);
    }
}

// wake_mutex is released while filling, so WakeDecoder never waits on a decode; the thread fills
// again every 10 ms or as soon as it is woken.
void DecodeThreadMain() {
    std::unique_lock<std::mutex> lock(wake_mutex);
    while (!decode_quit) {
        lock.unlock();
        FillAllStreams();
        lock.lock();
        wake_cv.wait_for(lock, std::chrono::milliseconds(10), [] { return decode_quit || decode_wake; });
        decode_wake = false;
    }
}

// Null for a handle of another kind or one with no sound entry.
std::shared_ptr<Sound> FindSound(int h) {
    if (KindOf(h) != HandleKind::Sound) return nullptr;  // released, or from before a test's reset
    auto it = state().sounds.find(h);
    return it == state().sounds.end() ? nullptr : it->second;
}

// Only the voice of the latest play counts: once it has finished or made way, this is null even if
// older voices still play.
Voice* NewestVoice(const Sound& s) {
    for (Voice& v : state().voices)
        if (v.sound.get() == &s && v.order == s.newest && !v.finished) return &v;
    return nullptr;
}

Voice* FindRingVoice(int id) {
    for (Voice& v : state().voices)
        if (v.id == id && !v.sound) return &v;
    return nullptr;
}

// Ramps from the current gain, so a change made during a ramp starts from wherever the gain is;
// 1.0 to 0.0 steps by -1/kRampFrames per frame.
void SetGainTarget(Voice& v, float target) {
    v.target = target;
    if (v.gain == target) {
        v.ramp_left = 0;
        return;
    }
    v.gain_step = (target - v.gain) / kRampFrames;
    v.ramp_left = kRampFrames;
}

// Starts a voice again at `pos` (play position moved). Under MixMutex.
void RestartVoiceAt(Voice& v, std::int32_t pos) {
    // Drops both buffered frames so the next mix reads from pos; for a stream the generation bump
    // makes FillStream seek again and discard frames decoded for the old position.
    v.have_a = v.have_b = v.b_is_end = false;
    v.t = 0.0;
    v.pos = pos;
    v.next = pos;
    if (v.sound && v.sound->stream) {
        StreamState& ss = *v.sound->stream;
        ++ss.generation;
        ss.seek_to = pos;
        ss.ring.Clear();
        ss.active = true;
        // The stream takes its loop flag from the voice, since FillStream makes the loop jumps
        // while decoding.
        ss.loop = v.loop;
    }
}

// Also stops a stream's decoding and empties its ring; the generation bump drops any decode in
// progress.
void RemoveVoicesOf(const Sound& s) {
    auto& voices = state().voices;
    voices.erase(std::remove_if(voices.begin(), voices.end(), [&](const Voice& v) { return v.sound.get() == &s; }),
                 voices.end());
    if (s.stream) {
        ++s.stream->generation;
        s.stream->active = false;
        s.stream->ring.Clear();
    }
}

}  // namespace

// Created on first use; guards state() for the callback, the decode thread and every call in this
// file.
std::mutex& MixMutex() {
    static std::mutex m;
    return m;
}

// True when no device is open, so something other than the callback must drive the mix.
bool AudioManual() { return state().device == 0; }

// Volume is clamped, scaled to 0..1 and squared: 128 gives about 0.25, 255 gives 1.
float VolumeGain(int volume) {
    float v = static_cast<float>(std::clamp(volume, 0, 255)) / 255.0f;
    return v * v;
}

// With no device and outside manual test audio, advances the mix by the time since the last call,
// so positions move and once-plays end; the first call after a pause in pumping only records the
// time.
void AudioPumpWithoutDevice() {
    static int last_ms = 0;
    static bool running = false;
    if (state().device != 0 || (core().testing && core().test.manual_audio)) {
        running = false;
        return;
    }
    const int now = KitMilliseconds();
    if (!running) {
        running = true;
        last_ms = now;
        return;
    }
    // Wrap-safe; a long stall is not made up for in one go.
    const int elapsed = std::min(static_cast<int>(static_cast<unsigned>(now - last_ms) & 0x7FFFFFFFu), 250);
    // With the cap a 1 s stall advances the mix by only 250 ms of frames.
    last_ms = now;
    MixInBuffers(nullptr, elapsed * kDeviceRate / 1000);
}

// Does nothing when a device is open or tests mix by hand; on failure the audio subsystem is shut
// again and no decode thread runs.
int AudioStartup() {
    AudioState& st = state();
    if (st.device != 0) return 0;
    if (core().testing && core().test.manual_audio) return 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        KitLogFormat("audio: %s", SDL_GetError());
        return -1;
    }
    st.subsystem = true;
    SDL_AudioSpec want{}, have{};
    want.freq = kDeviceRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kDeviceBuffer;
    want.callback = AudioCallback;
    st.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts if the device differs
    if (st.device == 0) {
        KitLogFormat("audio: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        st.subsystem = false;
        return -1;
    }
    decode_quit = false;
    // SDL opens the device paused; it is started only once the decode thread runs.
    decode_thread = std::thread(DecodeThreadMain);
    SDL_PauseAudioDevice(st.device, 0);
    return 0;
}

// Stops the callback, then the decode thread, then clears voices and sounds, so neither can touch
// the state being cleared.
void AudioShutdown() {
    AudioState& st = state();
    if (st.device != 0) {
        SDL_CloseAudioDevice(st.device);  // waits for the callback to return
        st.device = 0;
    }
    if (decode_thread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(wake_mutex);
            decode_quit = true;
        }
        wake_cv.notify_one();
        decode_thread.join();
    }
    if (st.subsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        st.subsystem = false;
    }
    // Sounds are moved out under the lock; their handles are forgotten, and the Sounds freed,
    // after it is released.
    std::map<int, std::shared_ptr<Sound>> sounds;
    {
        std::lock_guard<std::mutex> lock(MixMutex());
        st.voices.clear();
        sounds.swap(st.sounds);
        st.keep_mode = 0;
    }
    for (auto& [h, s] : sounds) ForgetHandle(h);
}

// Voices go first so the mixer no longer reads the sound; the handle is forgotten outside
// MixMutex.
int AudioReleaseSound(int h) {
    std::shared_ptr<Sound> s;
    {
        std::lock_guard<std::mutex> lock(MixMutex());
        s = FindSound(h);
        if (!s) return -1;
        RemoveVoicesOf(*s);
        state().sounds.erase(h);
    }
    ForgetHandle(h);
    return 0;  // a decode in progress keeps its own reference and lets go after it
}

// Adds a voice that reads frames from ring at the given source rate; the returned id is what the
// other ring-voice calls take.
int AddRingVoice(std::shared_ptr<AudioRing> ring, int rate, int volume, bool paused) {
    std::lock_guard<std::mutex> lock(MixMutex());
    Voice v;
    v.id = state().next_voice_id++;
    v.ring = std::move(ring);
    v.order = state().next_order++;
    // A rate below 1 is treated as 1, keeping step positive.
    v.step = static_cast<double>(std::max(rate, 1)) / kDeviceRate;
    v.gain = v.target = VolumeGain(volume);
    v.paused = paused;
    state().voices.push_back(std::move(v));
    return state().voices.back().id;
}

void RemoveRingVoice(int id) {
    std::lock_guard<std::mutex> lock(MixMutex());
    auto& voices = state().voices;
    voices.erase(std::remove_if(voices.begin(), voices.end(), [&](const Voice& v) { return v.id == id && !v.sound; }),
                 voices.end());
}

void SetRingVoicePaused(int id, bool paused) {
    std::lock_guard<std::mutex> lock(MixMutex());
    if (Voice* v = FindRingVoice(id)) v->paused = paused;
}

void SetRingVoiceVolume(int id, int volume) {
    std::lock_guard<std::mutex> lock(MixMutex());
    if (Voice* v = FindRingVoice(id)) SetGainTarget(*v, VolumeGain(volume));
}

// finished is also true when no ring voice has that id; the position is then 0.
std::int32_t RingVoicePosition(int id, bool* finished) {
    std::lock_guard<std::mutex> lock(MixMutex());
    Voice* v = FindRingVoice(id);
    if (finished) *finished = !v || v->finished;
    return v ? v->pos : 0;
}

// Clears the interpolation state and the finished flag, so the voice reads from its ring again as
// from position 0; the ring's contents are left as they are.
void ResetRingVoice(int id) {
    std::lock_guard<std::mutex> lock(MixMutex());
    if (Voice* v = FindRingVoice(id)) {
        v->have_a = v->have_b = v->b_is_end = v->finished = false;
        v->t = 0.0;
        v->pos = 0;
    }
}

}  // namespace kit

using kit::MixMutex;
using kit::state;

// Takes effect for later loads only; KitLoadSound streams Ogg Vorbis files when the mode is 3.
int KitSetSoundKeepMode(int mode) {
    std::lock_guard<std::mutex> lock(MixMutex());
    state().keep_mode = mode;
    return 0;
}

// The third argument is ignored. A load that fails to open or decode logs the reason and returns
// -1 without taking a handle.
int KitLoadSound(const char* path, int voices, int) {
    if (!path) return -1;
    std::vector<std::uint8_t> bytes;
    if (!kit::ReadWholeGameFile(path, &bytes)) {
        KitLogFormat("sound: cannot open %s", path);
        return -1;
    }
    int keep_mode;
    {
        std::lock_guard<std::mutex> lock(MixMutex());
        keep_mode = state().keep_mode;
    }
    auto s = std::make_shared<kit::Sound>();
    std::string error;
    kit::SoundFormat format = kit::DetectSoundFormat(bytes.data(), bytes.size());
    if (format == kit::SoundFormat::OggVorbis && keep_mode == 3) {
        // Music: the compressed bytes stay in memory and are decoded ahead of the mixer.
        auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
        auto decoder = std::make_unique<kit::VorbisStream>();
        if (!decoder->Open(shared, &error)) {
            KitLogFormat("sound: %s: %s", path, error.c_str());
            return -1;
        }
        s->rate = decoder->Rate();
        s->total = static_cast<std::int32_t>(decoder->Frames());
        // A 44100 Hz file gets a 22050-frame ring; rates below 8192 get 4096 frames.
        s->stream = std::make_shared<kit::StreamState>(std::max(s->rate / 2, 4096));  // half a second ahead
        s->stream->decoder = std::move(decoder);
        s->max_voices = 1;
    } else {
        auto clip = std::make_shared<kit::SoundClip>();
        bool ok = false;
        if (format == kit::SoundFormat::Wav) ok = kit::DecodeWav(bytes.data(), bytes.size(), clip.get(), &error);
        else if (format == kit::SoundFormat::OggVorbis)
            ok = kit::DecodeOggVorbis(bytes.data(), bytes.size(), clip.get(), &error);
        else error = "not an Ogg Vorbis or WAV file";
        if (!ok) {
            KitLogFormat("sound: %s: %s", path, error.c_str());
            return -1;
        }
        s->rate = clip->rate;
        s->total = clip->frames;
        s->clip = std::move(clip);
        s->max_voices = std::clamp(voices, 1, kit::kMaxVoicesPerSound);
    }
    // The loop start defaults to the full length, so a loop plays the whole sound.
    s->loop_start = s->total;
    int h = kit::NewHandles(kit::HandleKind::Sound);
    s->handle = h;
    std::lock_guard<std::mutex> lock(MixMutex());
    if (auto stale = kit::FindSound(h)) kit::RemoveVoicesOf(*stale);  // left from before a test's reset
    state().sounds[h] = std::move(s);
    return h;
}

int KitPlaySound(int h, int mode, int from_top) {
    if (mode != kKitPlayOnce && mode != kKitPlayLoop) return -1;
    {
        std::lock_guard<std::mutex> lock(MixMutex());
        auto s = kit::FindSound(h);
        if (!s) return -1;
        const bool loop = mode == kKitPlayLoop;
        // Without from_top the play resumes at the stored position, such as where KitStopSound
        // left it.
        std::int32_t start = from_top ? 0 : std::clamp(s->stored_pos, 0, s->total);
        // A loop resumed at the very end starts at the loop point instead of ending at once.
        if (loop && start >= s->total) start = kit::LoopPointOf(*s);
        auto& voices = kit::state().voices;
        // With every voice busy the oldest one makes way.
        int busy = 0;
        auto oldest = voices.end();
        for (auto it = voices.begin(); it != voices.end(); ++it) {
            if (it->sound != s) continue;
            ++busy;
            if (oldest == voices.end() || it->order < oldest->order) oldest = it;
        }
        if (busy >= s->max_voices && oldest != voices.end()) voices.erase(oldest);
        kit::Voice v;
        v.id = kit::state().next_voice_id++;
        v.sound = s;
        v.loop = loop;
        v.order = kit::state().next_order++;
        v.step = static_cast<double>(s->rate) / kit::kDeviceRate;
        v.gain = v.target = kit::VolumeGain(s->volume);
        // Aliasing pointer: it points at the stream's ring but shares ownership of the
        // StreamState, so the ring lives as long as the voice.
        if (s->stream) v.ring = std::shared_ptr<kit::AudioRing>(s->stream, &s->stream->ring);
        kit::RestartVoiceAt(v, start);
        s->newest = v.order;
        voices.push_back(std::move(v));
    }
    // Woken after the lock is released so the decode thread can fill the new play's ring at once.
    kit::WakeDecoder();
    return 0;
}

int KitStopSound(int h) {
    std::lock_guard<std::mutex> lock(MixMutex());
    auto s = kit::FindSound(h);
    if (!s) return -1;
    // The newest voice's position is kept so the next play without from_top resumes there.
    if (kit::Voice* v = kit::NewestVoice(*s)) s->stored_pos = v->pos;
    kit::RemoveVoicesOf(*s);
    return 0;
}

int KitIsSoundPlaying(int h) {
    std::lock_guard<std::mutex> lock(MixMutex());
    auto s = kit::FindSound(h);
    if (!s) return 0;
    for (const kit::Voice& v : state().voices)
        if (v.sound == s && !v.finished) return 1;
    return 0;
}

int KitSetSoundVolume(int volume, int h) {
    std::lock_guard<std::mutex> lock(MixMutex());
    auto s = kit::FindSound(h);
    if (!s) return -1;
    s->volume = std::clamp(volume, 0, 255);
    for (kit::Voice& v : state().voices)
        if (v.sound == s) kit::SetGainTarget(v, kit::VolumeGain(s->volume));
    return 0;
}

int KitSetSoundPosition(int pos, int h) {
    {
        std::lock_guard<std::mutex> lock(MixMutex());
        auto s = kit::FindSound(h);
        if (!s) return -1;
        s->stored_pos = std::clamp(pos, 0, s->total);
        kit::Voice* v = kit::NewestVoice(*s);
        // Not playing: only the stored position changes.
        if (!v) return 0;
        // Only the newest voice moves; a looping voice set to the very end restarts at the loop
        // point.
        kit::RestartVoiceAt(*v, v->loop && s->stored_pos >= s->total ? kit::LoopPointOf(*s) : s->stored_pos);
    }
    kit::WakeDecoder();
    return 0;
}

int KitGetSoundPosition(int h) {
    std::lock_guard<std::mutex> lock(MixMutex());
    auto s = kit::FindSound(h);
    if (!s) return -1;
    if (kit::Voice* v = kit::NewestVoice(*s)) return v->pos;
    return s->stored_pos;
}

namespace {
// Loop points of a playing stream were decoded ahead with the old values: decode again from here.
void RedecodeStreamAfterLoopChange(kit::Sound& s) {
    // Memory sounds read their loop points afresh in Pull, so only a stream needs restarting, at
    // its current position.
    if (!s.stream) return;
    if (kit::Voice* v = kit::NewestVoice(s)) kit::RestartVoiceAt(*v, v->pos);
}
}  // namespace

int KitSetSoundLoopPoint(int pos, int h) {
    {
        std::lock_guard<std::mutex> lock(MixMutex());
        auto s = kit::FindSound(h);
        if (!s) return -1;
        // Clamped to the length; LoopPointOf still falls back to 0 when the point is not before
        // the loop start.
        s->loop_point = std::clamp(pos, 0, s->total);
        RedecodeStreamAfterLoopChange(*s);
    }
    kit::WakeDecoder();
    return 0;
}

int KitSetSoundLoopStart(int pos, int h) {
    {
        std::lock_guard<std::mutex> lock(MixMutex());
        auto s = kit::FindSound(h);
        if (!s) return -1;
        s->loop_start = std::clamp(pos, 0, s->total);
        RedecodeStreamAfterLoopChange(*s);
    }
    kit::WakeDecoder();
    return 0;
}

int KitGetSoundTotalSamples(int h) {
    std::lock_guard<std::mutex> lock(MixMutex());
    auto s = kit::FindSound(h);
    return s ? s->total : -1;
}

// Returns the frame count mixed; streams are decoded between buffers as in playback.
int KitTestMixAudio(int frames, float* stereo) {
    if (frames <= 0 || !stereo) return -1;
    kit::MixInBuffers(stereo, frames);
    return frames;
}

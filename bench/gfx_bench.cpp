// Renderer benchmark, run by hand: three sprite workloads through the kit's renderer and through SDL2's
// SDL_Renderer with its desktop GL and its GL ES 2 backends (never two alive), ms per frame, the ratio
// ours / SDL's for each backend by wall time and by the process's CPU time, and our submission's CPU
// time. Each side runs alone in the process, so its CPU time is all its own (the software rasteriser's
// threads included); on a busy machine wall time swings with the load and CPU time does not, so the
// verdict is taken from CPU time.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_repetitions.h"
#include "kit/kit.h"
#include "kit/test.h"
#include "kit_internal.h"

namespace {

constexpr int kW = 960, kH = 720;
constexpr int kSprites = 2000;
constexpr int kFullScreenDraws = 20;
constexpr int kSpriteSide = 32;
constexpr int kBackW = 320, kBackH = 240;
constexpr int kWarmUpFrames = 3;

// One sprite's centre, scale and clockwise rotation. Both renderers draw from the same list, so
// they get the same geometry.
struct Sprite {
    float x, y;
    double scale, angle;  // angle in radians, clockwise
};

// Built once, on the first call, from a fixed seed, so every benchmark and repetition draws the
// same 2,000 sprites. Scale starts at 0.5 and steps in thousandths. The angle, in thousandths of a
// radian, spans up to about 2π.
const std::vector<Sprite>& Sprites() {
    static std::vector<Sprite> s = [] {
        KitRng rng(20240607);
        std::vector<Sprite> v(kSprites);
        for (Sprite& p : v) {
            p.x = static_cast<float>(rng.Random(kW - 1));
            p.y = static_cast<float>(rng.Random(kH - 1));
            p.scale = 0.5 + rng.Random(1500) / 1000.0;
            p.angle = rng.Random(6283) / 1000.0;
        }
        return v;
    }();
    return s;
}

// A soft disc in premultiplied RGBA, tinted by `hue`.
std::vector<std::uint8_t> SpritePixels(int hue) {
    // 32×32 pixels of 4 bytes each, rows top to bottom, as both renderers' image uploads take
    // them.
    std::vector<std::uint8_t> px(kSpriteSide * kSpriteSide * 4);
    for (int y = 0; y < kSpriteSide; ++y)
        for (int x = 0; x < kSpriteSide; ++x) {
            double dx = x + 0.5 - kSpriteSide / 2.0, dy = y + 0.5 - kSpriteSide / 2.0;
            // Alpha falls linearly from 1 at the centre to 0 at the rim. The corner pixels lie
            // farther out than the radius and clamp to 0. For the pixel at (16, 16), dx = dy = 0.5
            // and the distance is about 0.71, so a ≈ 0.956. Every channel is scaled by a, which
            // makes the colour premultiplied.
            double a = std::max(0.0, 1.0 - std::sqrt(dx * dx + dy * dy) / (kSpriteSide / 2.0));
            std::uint8_t* p = &px[static_cast<std::size_t>((y * kSpriteSide + x) * 4)];
            // hue 0 gives (255, 200, 60) at full alpha and any other hue gives (80, 200, 255). The
            // two textures differ only in colour.
            p[0] = static_cast<std::uint8_t>(a * (hue ? 80 : 255));
            p[1] = static_cast<std::uint8_t>(a * 200);
            p[2] = static_cast<std::uint8_t>(a * (hue ? 255 : 60));
            p[3] = static_cast<std::uint8_t>(a * 255);
        }
    return px;
}

// A half-transparent gradient, stretched over the whole target.
std::vector<std::uint8_t> BackgroundPixels() {
    std::vector<std::uint8_t> px(kBackW * kBackH * 4);
    for (int y = 0; y < kBackH; ++y)
        for (int x = 0; x < kBackW; ++x) {
            std::uint8_t* p = &px[static_cast<std::size_t>((y * kBackW + x) * 4)];
            // (x + y) % 128 runs from 0 to 127, so alpha stays between 96 and 223 along repeating
            // diagonals.
            int a = 96 + (x + y) % 128;
            // The division by kBackW happens before the multiply by alpha. For x = 160 and y = 0:
            // a = 128, 160*255/320 = 127, and 127*128/255 = 63.
            p[0] = static_cast<std::uint8_t>(x * 255 / kBackW * a / 255);
            p[1] = static_cast<std::uint8_t>(y * 255 / kBackH * a / 255);
            p[2] = static_cast<std::uint8_t>(128 * a / 255);
            p[3] = static_cast<std::uint8_t>(a);
        }
    return px;
}

// Workload (c): every 10 sprites the blend mode or the texture changes, alternately.
struct Change {
    bool blend;
    int value;  // blend mode 17/18 or texture 0/1
};
// k counts groups of ten sprites. Odd groups change the blend mode and even groups change the
// texture, and each one's value alternates every second group of its kind. For i = 10 the result
// is blend 18, for 20 texture 1, for 30 blend 17, and for 40 texture 0.
Change ChangeAt(int i) {
    int k = i / 10;
    if (k % 2) return {true, (k / 2) % 2 ? 17 : 18};
    return {false, (k / 2) % 2};
}

// ---- ours ----

struct Ours {
    // Kit image handles, -1 until created. StartOurs only succeeds when every handle is positive.
    int target = -1, sprite[2] = {-1, -1}, background = -1;
};

// Opens a kit test session on the real clock, starts the kit, and creates the render target and
// the three images from freshly built pixel vectors. On failure the caller still ends the session.
bool StartOurs(Ours* o) {
    KitTestOptions opt;
    opt.virtual_clock = false;  // KitMicroseconds measures real time
    if (KitTestBegin(opt) != 0 || KitStartup() != 0) return false;
    o->target = KitCreateRenderImage(kW, kH, 0);
    o->sprite[0] = kit::GfxCreateImage(kSpriteSide, kSpriteSide, SpritePixels(0).data());
    o->sprite[1] = kit::GfxCreateImage(kSpriteSide, kSpriteSide, SpritePixels(1).data());
    o->background = kit::GfxCreateImage(kBackW, kBackH, BackgroundPixels().data());
    return o->target > 0 && o->sprite[0] > 0 && o->sprite[1] > 0 && o->background > 0;
}

void FinishOurs(const Ours& o) {
    unsigned char p[4];
    KitTestReadPixels(o.target, 0, 0, 1, 1, p);  // flushes and waits for the rasteriser
    // Keeps the read-back from being optimised away.
    benchmark::DoNotOptimize(p[0]);
}

// Each frame clears the target, so frames don't build on each other. State is set once per
// workload, except in (c). Ends with a batch flush; the waiting for pixels is left to FinishOurs.
void OursFrame(const Ours& o, char workload) {
    KitSetDrawTarget(o.target);
    KitClearTarget();
    if (workload == 'a') {
        KitSetBlendMode(18, 255);
        KitSetSamplingMode(1);
        for (const Sprite& s : Sprites()) KitDrawImageRotatedF(s.x, s.y, s.scale, s.angle, o.sprite[0], 1, 0);
    } else if (workload == 'b') {
        KitSetBlendMode(17, 255);
        // Sampling 0 here pairs with the nearest scaling that the SDL side gives the background,
        // and 1 pairs with its linear scaling for sprites.
        KitSetSamplingMode(0);
        for (int i = 0; i < kFullScreenDraws; ++i) KitDrawImageStretched(0, 0, kW, kH, o.background, 1);
    } else {
        // Workload (c) starts in blend 17 with sprite 0 and applies ChangeAt at every tenth
        // sprite. The kit is given state only when it changes.
        KitSetBlendMode(17, 255);
        KitSetSamplingMode(1);
        int tex = o.sprite[0];
        const auto& sprites = Sprites();
        for (int i = 0; i < kSprites; ++i) {
            if (i % 10 == 0) {
                Change c = ChangeAt(i);
                if (c.blend) KitSetBlendMode(c.value, 255);
                else tex = o.sprite[c.value];
            }
            const Sprite& s = sprites[static_cast<std::size_t>(i)];
            KitDrawImageRotatedF(s.x, s.y, s.scale, s.angle, tex, 1, 0);
        }
    }
    kit::GfxFlush();
}

// Process CPU ms per frame of each repetition, by benchmark name as the reporter keys it.
std::map<std::string, std::vector<double>> cpu_ms;

// Times the frames of a benchmark by process CPU as well, for its repetition.
template <class F>
void TimedFrames(benchmark::State& state, const std::string& name, F frame) {
    // Process CPU time is read around the whole timing loop and turned into ms per frame. For
    // example, 30 iterations using 90,000 µs give 3 ms. Each repetition appends one value under
    // the name main looks up.
    const double c0 = bench::ProcessCpuUs();
    for (auto _ : state) frame();
    const double per_frame = (bench::ProcessCpuUs() - c0) / static_cast<double>(state.iterations()) / 1000;
    state.counters["process_cpu_ms"] = per_frame;
    cpu_ms[name].push_back(per_frame);
}

// Any letter other than 'a' or 'b' gets (c)'s name. The names match the registered captures, so
// TimedFrames keys equal the reporter's keys.
const char* WorkloadName(char workload) {
    return workload == 'a' ? "a_2000_rotated_additive" : workload == 'b' ? "b_20_fullscreen_stretched" : "c_mixed_state_changes";
}

void BM_Ours(benchmark::State& state, char workload) {
    Ours o;
    if (!StartOurs(&o)) {
        state.SkipWithError("the kit did not start");
        KitTestEnd();
        return;
    }
    // Untimed warm-up frames, each read back, so the timed frames start after the workload has
    // already been drawn once end to end.
    for (int i = 0; i < kWarmUpFrames; ++i) {
        OursFrame(o, workload);
        FinishOurs(o);
    }
    // The timed frame includes FinishOurs, so it covers rasterising all the way to pixels, not
    // just submitting.
    TimedFrames(state, std::string("BM_Ours/") + WorkloadName(workload), [&] {
        OursFrame(o, workload);
        FinishOurs(o);
    });
    KitTestEnd();
}

// Per-frame averages from BM_OursSubmitA: the clear, the draw calls and the flush in wall ms, then
// the flush's thread CPU ms. Each run overwrites them, so main prints the last repetition's split.
double submit_split[4] = {0, 0, 0, 0};

// CPU time of this thread, in microseconds (wall time of the flush includes waits on the rasteriser).
// CPU time of submitting workload (a): the draw calls and the batch flush, without waiting for pixels.
void BM_OursSubmitA(benchmark::State& state) {
    Ours o;
    if (!StartOurs(&o)) {
        state.SkipWithError("the kit did not start");
        KitTestEnd();
        return;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) {
        OursFrame(o, 'a');
        FinishOurs(o);
    }
    // Split: the target clear, the kit's own work for the 2,000 draws, and the batch flush (where the GL
    // driver takes the vertices; llvmpipe shades and bins them on this thread).
    double clear_us = 0, draws_us = 0, flush_us = 0, flush_cpu_us = 0;
    for (auto _ : state) {
        // Wall timestamps split each iteration into clear, draw calls and flush.
        std::int64_t t0 = KitMicroseconds();
        KitSetDrawTarget(o.target);
        KitClearTarget();
        std::int64_t t1 = KitMicroseconds();
        KitSetBlendMode(18, 255);
        KitSetSamplingMode(1);
        for (const Sprite& s : Sprites()) KitDrawImageRotatedF(s.x, s.y, s.scale, s.angle, o.sprite[0], 1, 0);
        std::int64_t t2 = KitMicroseconds();
        // Thread CPU is read around the flush only, to separate its CPU work from the time it
        // spends waiting.
        double c2 = bench::ThreadCpuUs();
        kit::GfxFlush();
        flush_cpu_us += bench::ThreadCpuUs() - c2;
        std::int64_t t3 = KitMicroseconds();
        // Manual time covers the clear, the draws and the flush. FinishOurs runs after t3, so
        // waiting for the rasteriser is left out, but the next iteration still starts on an idle
        // target.
        state.SetIterationTime(static_cast<double>(t3 - t0) / 1e6);
        clear_us += static_cast<double>(t1 - t0);
        draws_us += static_cast<double>(t2 - t1);
        flush_us += static_cast<double>(t3 - t2);
        FinishOurs(o);
    }
    double n = static_cast<double>(state.iterations());
    state.counters["clear_ms"] = clear_us / n / 1000;
    state.counters["draws_ms"] = draws_us / n / 1000;
    state.counters["flush_ms"] = flush_us / n / 1000;
    submit_split[0] = clear_us / n / 1000;
    submit_split[1] = draws_us / n / 1000;
    submit_split[2] = flush_us / n / 1000;
    submit_split[3] = flush_cpu_us / n / 1000;
    KitTestEnd();
}

// ---- SDL_Renderer ----

struct Sdl {
    // StopSdl frees only the pointers that are set, so it serves after a start that stopped part
    // way.
    SDL_Window* window = nullptr;
    SDL_Renderer* r = nullptr;
    SDL_Texture* target = nullptr;
    SDL_Texture* sprite[2] = {nullptr, nullptr};
    SDL_Texture* background = nullptr;
    SDL_BlendMode premultiplied{}, additive{};
    std::string driver;
};

SDL_Texture* SdlTexture(SDL_Renderer* r, int w, int h, const std::vector<std::uint8_t>& px) {
    // On a little-endian machine ABGR8888 stores R, G, B, A in byte order, matching the pixel
    // vectors. The pitch is 4 bytes per pixel.
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (t) SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
    return t;
}

// Textures go before the renderer and the renderer before the window. SDL_Quit then lets the next
// benchmark initialise afresh with its own backend hint.
void StopSdl(Sdl* s) {
    for (SDL_Texture* t : {s->target, s->sprite[0], s->sprite[1], s->background})
        if (t) SDL_DestroyTexture(t);
    if (s->r) SDL_DestroyRenderer(s->r);
    if (s->window) SDL_DestroyWindow(s->window);
    SDL_Quit();
}

bool StartSdl(Sdl* s, const char* backend) {
    // The offscreen video driver needs no display, and the render-driver hint asks for the backend
    // under test.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, backend);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    s->window = SDL_CreateWindow("bench", 0, 0, kW, kH, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!s->window) return false;
    s->r = SDL_CreateRenderer(s->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!s->r) return false;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(s->r, &info);
    // Records the backend SDL actually created, which BM_Sdl compares with the one asked for.
    s->driver = info.name ? info.name : "?";
    // Premultiplied "over": source × 1 plus destination × (1 − source alpha), for colour and for
    // alpha alike.
    s->premultiplied = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                                  SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                                  SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    // Additive: colours add, and the destination alpha is kept (source factor zero, destination
    // factor one).
    s->additive = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                             SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
    s->target = SDL_CreateTexture(s->r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, kW, kH);
    s->sprite[0] = SdlTexture(s->r, kSpriteSide, kSpriteSide, SpritePixels(0));
    s->sprite[1] = SdlTexture(s->r, kSpriteSide, kSpriteSide, SpritePixels(1));
    s->background = SdlTexture(s->r, kBackW, kBackH, BackgroundPixels());
    return s->target && s->sprite[0] && s->sprite[1] && s->background;
}

void FinishSdl(const Sdl& s) {
    SDL_Rect one{0, 0, 1, 1};
    std::uint32_t p = 0;
    // Reads one pixel of the target that is still bound, so the timed frame includes SDL finishing
    // its draws.
    SDL_RenderReadPixels(s.r, &one, SDL_PIXELFORMAT_ABGR8888, &p, 4);
    benchmark::DoNotOptimize(p);
}

void SdlSprite(const Sdl& s, SDL_Texture* t, const Sprite& p) {
    // SDL draws into a destination rectangle, so the sprite becomes a square centred on (x, y). At
    // scale 1.5, half is 24, giving a 48-pixel square starting 24 pixels left of and above the
    // centre. The angle goes from radians to SDL's clockwise degrees, about the rectangle's
    // centre.
    float half = static_cast<float>(kSpriteSide / 2.0 * p.scale);
    SDL_FRect dst{p.x - half, p.y - half, 2 * half, 2 * half};
    SDL_RenderCopyExF(s.r, t, nullptr, &dst, p.angle * 180.0 / M_PI, nullptr, SDL_FLIP_NONE);
}

void SdlFrame(const Sdl& s, char workload) {
    SDL_SetRenderTarget(s.r, s.target);
    SDL_SetRenderDrawColor(s.r, 0, 0, 0, 255);
    SDL_RenderClear(s.r);
    if (workload == 'a') {
        SDL_SetTextureBlendMode(s.sprite[0], s.additive);
        SDL_SetTextureScaleMode(s.sprite[0], SDL_ScaleModeLinear);
        for (const Sprite& p : Sprites()) SdlSprite(s, s.sprite[0], p);
    } else if (workload == 'b') {
        SDL_SetTextureBlendMode(s.background, s.premultiplied);
        SDL_SetTextureScaleMode(s.background, SDL_ScaleModeNearest);
        for (int i = 0; i < kFullScreenDraws; ++i) SDL_RenderCopy(s.r, s.background, nullptr, nullptr);
    } else {
        // Same sequence as the kit's workload (c). Blend 17 maps to the premultiplied mode and 18
        // to the additive one.
        SDL_BlendMode mode = s.premultiplied;
        int tex = 0;
        const auto& sprites = Sprites();
        for (int i = 0; i < kSprites; ++i) {
            if (i % 10 == 0) {
                Change c = ChangeAt(i);
                if (c.blend) mode = c.value == 17 ? s.premultiplied : s.additive;
                else tex = c.value;
            }
            SDL_SetTextureBlendMode(s.sprite[tex], mode);  // SDL keeps the blend mode per texture
            // The scale mode is also per texture, so it is set along with the blend mode.
            SDL_SetTextureScaleMode(s.sprite[tex], SDL_ScaleModeLinear);
            SdlSprite(s, s.sprite[tex], sprites[static_cast<std::size_t>(i)]);
        }
    }
    // Submits the batched commands, like the kit's flush, without waiting for the result.
    SDL_RenderFlush(s.r);
}

std::map<std::string, std::string> sdl_drivers;  // the backend asked for -> the one SDL gave

void BM_Sdl(benchmark::State& state, char workload, const char* backend, const char* suffix) {
    Sdl s;
    if (!StartSdl(&s, backend)) {
        state.SkipWithError(SDL_GetError());
        StopSdl(&s);
        return;
    }
    sdl_drivers[backend] = s.driver;
    // A fallback backend is skipped rather than timed under the wrong name. main prints which one
    // SDL gave.
    if (s.driver != backend) {
        state.SkipWithError("SDL gave another backend");
        StopSdl(&s);
        return;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) {
        SdlFrame(s, workload);
        FinishSdl(s);
    }
    // The suffix plus the workload gives names like "BM_SdlGl/a_2000_rotated_additive", matching
    // how main rebuilds them from "BM_Sdl" and "Gl".
    TimedFrames(state, std::string(suffix) + WorkloadName(workload), [&] {
        SdlFrame(s, workload);
        FinishSdl(s);
    });
    StopSdl(&s);
}

void BM_SdlGl(benchmark::State& state, char workload) { BM_Sdl(state, workload, "opengl", "BM_SdlGl/"); }
void BM_SdlGles2(benchmark::State& state, char workload) { BM_Sdl(state, workload, "opengles2", "BM_SdlGles2/"); }

}  // namespace

// Registers, for one workload, the kit and both SDL backends, each with a fixed 30 iterations
// reported in ms.
#define VORNHAL_GFX_WORKLOAD(name, w)                                                              \
    BENCHMARK_CAPTURE(BM_Ours, name, w)->Unit(benchmark::kMillisecond)->Iterations(30);            \
    BENCHMARK_CAPTURE(BM_SdlGl, name, w)->Unit(benchmark::kMillisecond)->Iterations(30);           \
    BENCHMARK_CAPTURE(BM_SdlGles2, name, w)->Unit(benchmark::kMillisecond)->Iterations(30)
VORNHAL_GFX_WORKLOAD(a_2000_rotated_additive, 'a');
VORNHAL_GFX_WORKLOAD(b_20_fullscreen_stretched, 'b');
VORNHAL_GFX_WORKLOAD(c_mixed_state_changes, 'c');
// Reports the manual iteration time from BM_OursSubmitA, over 100 iterations.
BENCHMARK(BM_OursSubmitA)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);

int main(int argc, char** argv) {
    // Seven repetitions of each workload, ours and SDL's interleaved at random; medians compared.
    bench::RepetitionReporter reporter;
    // A failed run exits with status 1 and prints nothing.
    if (!bench::RunInterleaved(argc, argv, 7, &reporter)) return 1;
    // Each repetition of ours against the SDL repetition of the same index: the worst of those ratios
    // is what a loaded moment can make of the comparison.
    for (const auto& [suffix, backend] : {std::pair<const char*, const char*>{"Gl", "opengl"}, {"Gles2", "opengles2"}}) {
        std::printf("\nSDL_Renderer backend %s (SDL gave: %s)\n", backend,
                    sdl_drivers.count(backend) ? sdl_drivers[backend].c_str() : "none");
        std::printf("%-28s %10s %10s %8s %8s %12s %12s %9s  %s\n", "workload", "ours ms", "SDL ms", "wall", "worst",
                    "ours CPU ms", "SDL CPU ms", "CPU", "verdict (by CPU time)");
        for (const char* w : {"a_2000_rotated_additive", "b_20_fullscreen_stretched", "c_mixed_state_changes"}) {
            const std::string ours_name = std::string("BM_Ours/") + w, sdl_name = std::string("BM_Sdl") + suffix + "/" + w;
            const std::vector<double>& o = reporter.Of(ours_name);
            const std::vector<double>& d = reporter.Of(sdl_name);
            double ours = bench::Quantile(o, 0.5), sdl = bench::Quantile(d, 0.5);
            // A median of zero or less means that side has no results, for example when it was
            // skipped, so its row is left out.
            if (ours <= 0 || sdl <= 0) continue;
            double worst = 0;
            // Repetitions are paired by index. For ours 3.0 and 2.5 against SDL 2.0 and 2.5, the
            // ratios are 1.5 and 1.0, so worst is 1.5.
            for (std::size_t k = 0; k < std::min(o.size(), d.size()); ++k) worst = std::max(worst, o[k] / d[k]);
            const double ours_cpu = bench::Quantile(cpu_ms[ours_name], 0.5), sdl_cpu = bench::Quantile(cpu_ms[sdl_name], 0.5);
            // The verdict compares median CPU times. A ratio of 1 or below means the kit used no
            // more CPU per frame.
            const double cpu_ratio = sdl_cpu > 0 ? ours_cpu / sdl_cpu : 0.0;
            std::printf("%-28s %10.3f %10.3f %8.3f %8.3f %12.3f %12.3f %9.3f  %s\n", w, ours, sdl, ours / sdl, worst,
                        ours_cpu, sdl_cpu, cpu_ratio, cpu_ratio <= 1.0 ? "the kit costs no more" : "the kit costs more");
        }
    }
    std::printf("(wall: the ratio of the median wall times, worst: of the paired repetitions; CPU: of the median\n"
                " process CPU times per frame, each side measured alone in the process)\n");
    // The median of BM_OursSubmitA's manual times. The split beside it comes from its last
    // repetition.
    double submit = bench::Quantile(reporter.Of("BM_OursSubmitA"), 0.5);
    if (submit > 0)
        std::printf("CPU submission of workload (a), ours: %.3f ms per frame (clear %.3f, the kit's draw calls %.3f, "
                    "batch flush into the GL driver %.3f, of it CPU time of this thread %.3f)\n",
                    submit, submit_split[0], submit_split[1], submit_split[2], submit_split[3]);
    // Releases the benchmark library's state after all printing.
    benchmark::Shutdown();
    return 0;
}

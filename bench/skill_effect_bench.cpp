// Skill effect benchmark, run by hand from the build folder (it reads the sample data in ./dat): a battle
// frame at 960 x 720 with an effect's layers, per id its worst presented frame (median of repeated runs of
// that frame), and the CPU cost of update plus draw submission per frame with the draws only recorded;
// then the same two over every registered effect of the game at once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <vector>

#include "bench/bench_repetitions.h"
#include "app/asset_queue.h"
#include "app/main_loop_state.h"
#include "app/scenes.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_guardian_beast.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_registry.h"
#include "effects/core/skill_gr_sheets.h"
#include "kit/kit.h"
#include "kit/test.h"
#include "kit_internal.h"

namespace {

constexpr int kW = 960, kH = 720;
constexpr int kRepeats = 7;

// ---- Effects of the benchmark ----

// A plain effect of the usual kind: a standing circle opening and closing, 16 sprites flying, a tint.
constexpr int kPlainEffect = 1000;
int PlainUpdate(int) {
    SkillGrWork& w = skill_gr_work;
    if (w.phase == 0) {
        w.frame = 0;
        w.phase = 1;
        w.pos[kSlotCircle] = {212, 380};
        for (int i = 0; i < 16; ++i) {
            w.pos[i] = {212.0f, 300.0f + 10.0f * i};
            w.vel[i] = {12.0f, 0};
            w.alpha[i] = 255;
            w.scale[i] = 2;
        }
        return 1;
    }
    if (w.phase >= 4) return 0;
    for (int i = 0; i < 16; ++i) {
        w.pos[i].x += w.vel[i].x;
        w.angle[i] += 0.1f;
    }
    w.work_c[kSlotCircle] += 1;
    w.scale[kSlotCircle] = w.frame < 30 ? std::min(w.scale[kSlotCircle] + 3, 64.0f) : std::max(w.scale[kSlotCircle] - 3, 0.0f);
    w.alpha[kSlotTint] = w.frame < 30 ? static_cast<float>(w.frame * 4) : 0;
    if (++w.frame >= 60) w.phase = 4;
    return 1;
}
void PlainBack(int) {
    BeginEffectDraw();
    DrawScreenTint(255, 255, 255, 19, skill_gr_work.alpha[kSlotTint]);
    EndEffectDraw();
}
void PlainFront(int) {
    BeginEffectDraw();
    DrawMagicCircle(kSlotCircle, CircleShape::kStanding, SkillGrSheetCell(kSheetMgc6, 1), 18, 255);
    for (int i = 0; i < 16; ++i) DrawSlotRotated(i, SkillGrSheetCell(kSheetOodama, 1), 18, skill_gr_work.angle[i], 0);
    EndEffectDraw();
}

// A synthetic worst frame: 300 sprites of 64 px at scale 4, two full-screen tints and one 1280 x 1280 quad.
constexpr int kWorstEffect = 1001;
int WorstUpdate(int) {
    SkillGrWork& w = skill_gr_work;
    if (w.phase == 0) {
        w.frame = 0;
        w.phase = 1;
        for (int i = 0; i < 300; ++i) {
            w.pos[i] = {static_cast<float>((i * 97) % kW), static_cast<float>((i * 53) % kH)};
            w.alpha[i] = 255;
            w.scale[i] = 4;
        }
        w.pos[kSlotCircle] = {480, 360};
        w.scale[kSlotCircle] = 905;  // corners 1280 apart
        w.alpha[kSlotTint] = 128;
    }
    for (int i = 0; i < 300; ++i) w.angle[i] += 0.05f;
    w.work_c[kSlotCircle] += 1;
    return ++w.frame < 10 ? 1 : 0;
}
void WorstBack(int) {
    BeginEffectDraw();
    DrawScreenTint(255, 255, 255, 19, skill_gr_work.alpha[kSlotTint]);
    DrawScreenTint(245, 140, 20, 18, skill_gr_work.alpha[kSlotTint]);
    EndEffectDraw();
}
void WorstFront(int) {
    BeginEffectDraw();
    for (int i = 0; i < 300; ++i)
        DrawSlotRotated(i, SkillGrSheetCell(kSheetMgc5, i % 15), 18, skill_gr_work.angle[i], 0);
    DrawMagicCircle(kSlotCircle, CircleShape::kFacing, SkillGrSheetCell(kSheetMgc8, 2), 18, 255);
    EndEffectDraw();
}

// The shared templates at their heaviest: 256 diamonds of the sprite list over the white tint, and the
// guardian beast over its dimming (a shared two-cell sheet standing in for a beast image).
constexpr int kDiamondEffect = 1002;
int DiamondUpdate(int) {
    SkillGrWork& w = skill_gr_work;
    if (w.phase == 0) {
        w.frame = 0;
        w.phase = 1;
        for (int i = 0; i < 256; ++i) {
            w.pos[i] = {static_cast<float>((i * 37) % kW), static_cast<float>((i * 61) % kH)};
            w.alpha[i] = 255;
            w.scale[i] = 4;
        }
        w.alpha[kSlotTint] = 128;
    }
    for (int i = 0; i < 256; ++i) w.angle[i] += 0.05f;
    return ++w.frame < 30 ? 1 : 0;
}
constexpr int kBeastEffect = 1003;
void BeastFront(int) { FxGuardianBeastDrawFront(SkillGrSheetHandles(kSheetKobusi)); }

// The ids measured: the benchmark's own four (the plain effect, the worst case and the two shared
// templates at their heaviest), then heavy effects of each element's group of skills.
constexpr int kBenchIds[] = {kPlainEffect, kWorstEffect, kDiamondEffect, kBeastEffect,
                             32, 108, 109, 17, 53, 406, 405, 359, 360, 328, 401,
                             162, 163, 161, 152, 151, 174, 251, 304, 306, 313, 265, 321,
                             501, 463, 510, 468, 458, 525, 551, 554, 653, 658, 614, 669,
                             717, 728, 755, 751, 773, 736};
constexpr int kBenchIdCount = static_cast<int>(std::size(kBenchIds));

// ---- The battle frame ----

struct Scene {
    int target = -1, backdrop = -1, doll = -1;
};

bool StartSceneOrSkip(Scene* s, KitRecordMode record, benchmark::State& state);

bool StartScene(Scene* s, KitRecordMode record) {
    KitTestOptions opt;
    opt.game_folder = ".";
    opt.virtual_clock = false;
    opt.sync_loading = true;
    opt.record = record;
    if (KitTestBegin(opt) != 0 || KitStartup() != 0) return false;
    SetArchiveExtension("arc");
    SetArchiveKey(VORNHAL_ARCHIVE_KEY);
    RegisterSkillGrEffects();
    SkillGrUpdateTable[kPlainEffect] = PlainUpdate;
    SkillGrDrawBackTable[kPlainEffect] = PlainBack;
    SkillGrDrawFrontTable[kPlainEffect] = PlainFront;
    SkillGrUpdateTable[kWorstEffect] = WorstUpdate;
    SkillGrDrawBackTable[kWorstEffect] = WorstBack;
    SkillGrDrawFrontTable[kWorstEffect] = WorstFront;
    SkillGrUpdateTable[kDiamondEffect] = DiamondUpdate;
    SkillGrDrawBackTable[kDiamondEffect] = FxScreenTintDrawBack12;
    SkillGrDrawFrontTable[kDiamondEffect] = FxSpriteListDrawFront163;
    SkillGrUpdateTable[kBeastEffect] = FxGuardianBeastUpdate122;
    SkillGrDrawBackTable[kBeastEffect] = FxScreenTintDrawBack47;
    SkillGrDrawFrontTable[kBeastEffect] = BeastFront;
    for (int sheet = 0; sheet < kSkillGrSheetCount; ++sheet) *SkillGrSheetHandles(sheet) = 0;
    ClearAssetLoadQueue();
    LoadSkillGrEffects();
    while (load_queue_count > 0) {
        loads_this_frame = 0;
        load_step_allowed = 1;
        load_budget_spent = 0;
        frame_start_ms = KitMilliseconds();
        RunAssetLoadQueue();
    }
    screen_work = KitCreateRenderImage(kW, kH, 1);
    s->target = KitCreateRenderImage(kW, kH, 0);
    s->backdrop = KitCreateRenderImage(kW, kH, 0);
    KitFillImage(s->backdrop, 60, 90, 120, 255);
    s->doll = KitCreateRenderImage(128, 128, 1);
    KitFillImage(s->doll, 200, 180, 160, 255);
    return s->target > 0 && SkillGrSheetCell(kSheetMgc6, 1) > 0;
}

bool StartSceneOrSkip(Scene* s, KitRecordMode record, benchmark::State& state) {
    if (StartScene(s, record)) return true;
    state.SkipWithError("the kit or the sample data did not start (run from the build folder)");
    KitTestEnd();
    return false;
}

void EndScene() {
    UnloadSkillGrEffects();
    for (int sheet = 0; sheet < kSkillGrSheetCount; ++sheet) *SkillGrSheetHandles(sheet) = 0;
    KitTestEnd();
}

void DrawFrame(const Scene& s) {
    KitSetDrawTarget(s.target);
    KitSetBlendMode(17, 255);
    KitDrawImage(0, 0, s.backdrop, 0);
    KitSetBlendMode(17, 255);
    const int skill = skill_gr_work.current_skill;
    SkillGrDrawBackTable[skill](skill_gr_work.current_side);
    KitDrawImage(116, 362, s.doll, 1);
    KitDrawImageMirrored(716, 362, s.doll, 1);
    SkillGrDrawFrontTable[skill](skill_gr_work.current_side);
    kit::GfxFlush();
}

void Finish(const Scene& s) {
    unsigned char p[4];
    KitTestReadPixels(s.target, 0, 0, 1, 1, p);  // flushes and waits for the rasteriser
    benchmark::DoNotOptimize(p[0]);
}

// Each presented frame of the effect drawn `repeats` times; the worst frame's median, in ms.
double WorstFrameMs(const Scene& s, int id, int repeats) {
    ResetSkillGrWork();
    double worst_ms = 0;
    for (int call = 0; call < 2000; ++call) {
        const int running = UpdateSkillGrEffect(static_cast<std::uint16_t>(id), 0);
        if (!running) break;
        std::vector<double> times;
        for (int r = 0; r < repeats; ++r) {
            const std::int64_t t0 = KitMicroseconds();
            DrawFrame(s);
            Finish(s);
            times.push_back(static_cast<double>(KitMicroseconds() - t0) / 1000.0);
        }
        std::nth_element(times.begin(), times.begin() + repeats / 2, times.end());
        worst_ms = std::max(worst_ms, times[repeats / 2]);
    }
    UpdateSkillGrEffect(0, 0);
    return worst_ms;
}

// CPU time of update plus draw submission over the effect's frames, the draws only recorded.
struct CpuCost {
    double us = 0;
    int frames = 0;
};
CpuCost CpuOfEffect(const Scene& s, int id) {
    CpuCost cost;
    ResetSkillGrWork();
    for (int call = 0; call < 2000; ++call) {
        const double c0 = bench::ThreadCpuUs();
        const int running = UpdateSkillGrEffect(static_cast<std::uint16_t>(id), 0);
        if (running) DrawFrame(s);
        cost.us += bench::ThreadCpuUs() - c0;
        KitRecorderTake();
        if (!running) break;
        ++cost.frames;
    }
    UpdateSkillGrEffect(0, 0);
    return cost;
}

// The game's own effects: every id whose update is registered, the benchmark's made-up ones left out.
std::vector<int> RegisteredEffects() {
    std::vector<int> ids;
    for (int id = 1; id < kSkillGrIds; ++id)
        if (SkillGrUpdateTable[id] != ReturnZero && (id < kPlainEffect || id > kBeastEffect)) ids.push_back(id);
    return ids;
}

void BM_EffectWorstFrame(benchmark::State& state) {
    Scene s;
    if (!StartSceneOrSkip(&s, KitRecordMode::Off, state)) return;
    const int id = kBenchIds[state.range(0)];
    double worst_ms = 0;
    for (auto _ : state) worst_ms = WorstFrameMs(s, id, kRepeats);
    state.counters["skill"] = id;
    state.counters["worst_frame_ms"] = worst_ms;
    EndScene();
}

void BM_EffectCpuPerFrame(benchmark::State& state) {
    Scene s;
    if (!StartSceneOrSkip(&s, KitRecordMode::RecordOnly, state)) return;
    const int id = kBenchIds[state.range(0)];
    CpuCost total;
    for (auto _ : state) {
        const CpuCost one = CpuOfEffect(s, id);
        total.us += one.us;
        total.frames += one.frames;
    }
    state.counters["skill"] = id;
    state.counters["cpu_us_per_frame"] = total.frames ? total.us / total.frames : 0;
    EndScene();
}

// Every registered effect once, each frame drawn three times: the worst frame of them all and its skill.
void BM_AllEffectsWorstFrame(benchmark::State& state) {
    Scene s;
    if (!StartSceneOrSkip(&s, KitRecordMode::Off, state)) return;
    const std::vector<int> ids = RegisteredEffects();
    double worst_ms = 0;
    int worst_id = 0;
    for (auto _ : state) {
        for (int id : ids) {
            const double ms = WorstFrameMs(s, id, 3);
            if (ms > worst_ms) worst_ms = ms, worst_id = id;
        }
    }
    state.counters["effects"] = static_cast<double>(ids.size());
    state.counters["worst_skill"] = worst_id;
    state.counters["worst_frame_ms"] = worst_ms;
    EndScene();
}

// Every registered effect once with the draws only recorded: the mean CPU cost per frame over all their
// frames, and the dearest effect's own mean.
void BM_AllEffectsCpuPerFrame(benchmark::State& state) {
    Scene s;
    if (!StartSceneOrSkip(&s, KitRecordMode::RecordOnly, state)) return;
    const std::vector<int> ids = RegisteredEffects();
    CpuCost total;
    double dearest_us = 0;
    int dearest_id = 0;
    for (auto _ : state) {
        for (int id : ids) {
            const CpuCost one = CpuOfEffect(s, id);
            total.us += one.us;
            total.frames += one.frames;
            const double per_frame = one.frames ? one.us / one.frames : 0;
            if (per_frame > dearest_us) dearest_us = per_frame, dearest_id = id;
        }
    }
    state.counters["effects"] = static_cast<double>(ids.size());
    state.counters["cpu_us_per_frame"] = total.frames ? total.us / total.frames : 0;
    state.counters["dearest_skill"] = dearest_id;
    state.counters["dearest_cpu_us_per_frame"] = dearest_us;
    EndScene();
}

}  // namespace

BENCHMARK(BM_EffectWorstFrame)->DenseRange(0, kBenchIdCount - 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EffectCpuPerFrame)->DenseRange(0, kBenchIdCount - 1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AllEffectsWorstFrame)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AllEffectsCpuPerFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();

// Frame replay benchmark, run by hand: frames the game really draws (the title at its busiest and with
// the shine on its letters, the loading screen, the settings screen, a battle at its busiest and one
// during a heavy skill effect, the field by a pond with reflections and on a lake, the doll box),
// recorded headless by the draw recorder into bench/frames/ and replayed through the kit: ms per frame (median, 95th
// percentile), main-thread and process CPU per frame (the process's counts the software rasteriser's
// threads), the cost of each pass kind, pixels blended per ms; and the frames' sprite draws through the
// kit and through SDL2's SDL_Renderer (both into targets with alpha), as paired per-repetition ratios.
// Recording the frames again: frame_replay_bench --record <folder holding the sample data's dat>; this
// also writes the game buffer of the scene frames as the pictures the pixel test compares with, so
// record only from drawing that is known to be right. The frames in frames/before/ are the same scenes
// as drawn before the drawing was cut down, kept to replay beside today's.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/init_globals.h"
#include "app/main_loop.h"
#include "app/scenes.h"
#include "app/settings_screen.h"
#include "app/title_scene.h"
#include "battle/battle_frame.h"
#include "battle/battle_setup.h"
#include "battle/status_anims.h"
#include "data/doll_services.h"
#include "data/player_state.h"
#include "bench/bench_repetitions.h"
#include "bench/frame_scenes.h"
#include "gfx_internal.h"
#include "kit/kit.h"
#include "kit/test.h"
#include "kit_internal.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFramesFolder = VORNHAL_BENCH_FRAMES;
const char* const kFrameNames[] = {"title_busiest", "loading_screen", "settings_screen", "battle_busiest",
                                   "title_shine",   "title_plain",    "field_pond",      "doll_box",
                                   "battle_effect", "field_lake"};
// Frames kept in frames/before/ as the game drew them before its drawing was cut down (the reflection
// in four whole-texture passes, every row of water wobbled, the title's clouds and letter mask redrawn
// every frame, the buffer blended into the window): replayed beside today's, never recorded again. They
// carry the blocks of the same images in today's frames (matched draw by draw), so both replay the same
// pictures. The battle's is today's battle frame with the window drawn as it was then: its scene draws
// were the same as today's, but the sample backdrop it was recorded with is gone.
const char* const kBeforeNames[] = {"title_shine", "field_pond", "doll_box", "battle_effect"};
constexpr int kWindowW = 960, kWindowH = 720;
constexpr int kWarmUpFrames = 3;

// ---- the recorded frame ----

struct RecFamily {
    int w = 0, h = 0;
    bool render = false, alpha = true;
    // What the kit knew of the image's 8 x 8 blocks after the frame ('0' clear, '1' mixed, '2' opaque,
    // row by row), so that the stand-in pixels it is replayed with are clear and opaque where the real
    // ones are: the kit leaves out what clear texels would not change. Empty: nothing known.
    std::string blocks;
};
struct RecImage {
    int family = 0, x = 0, y = 0, w = 0, h = 0;
};
struct RecFont {
    int size = 16, thickness = -1, type = 0;
};
struct RecFrame {
    std::vector<RecFamily> families;
    std::map<int, RecImage> images;  // by recorded handle
    std::map<int, RecFont> fonts;    // by recorded handle
    std::vector<KitDrawRecord> ops;
};

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out.empty() ? "-" : out;
}

std::string Unhex(const std::string& hex) {
    std::string out;
    if (hex == "-") return out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

void WriteFrame(const fs::path& path, const RecFrame& f) {
    std::ofstream out(path);
    for (const RecFamily& fam : f.families)
        out << "family " << fam.w << ' ' << fam.h << ' ' << fam.render << ' ' << fam.alpha << '\n';
    for (std::size_t i = 0; i < f.families.size(); ++i)
        if (!f.families[i].blocks.empty()) out << "blocks " << i << ' ' << f.families[i].blocks << '\n';
    for (const auto& [h, im] : f.images)
        out << "image " << h << ' ' << im.family << ' ' << im.x << ' ' << im.y << ' ' << im.w << ' ' << im.h << '\n';
    for (const auto& [h, font] : f.fonts)
        out << "font " << h << ' ' << font.size << ' ' << font.thickness << ' ' << font.type << '\n';
    out.precision(9);
    for (const KitDrawRecord& r : f.ops) {
        out << "op " << static_cast<int>(r.op) << ' ' << r.target << ' ' << r.handle << ' ' << r.aux << ' '
            << r.blend_mode << ' ' << r.blend_param << ' ' << r.sampling << ' ' << int(r.tint[0]) << ' '
            << int(r.tint[1]) << ' ' << int(r.tint[2]) << ' ' << r.trans << ' ' << r.flip << ' ' << r.colour << ' '
            << r.edge_colour;
        for (double a : r.args) out << ' ' << a;
        for (float q : r.qx) out << ' ' << q;
        for (float q : r.qy) out << ' ' << q;
        out << ' ' << Hex(r.text) << '\n';
    }
}

bool ReadFrame(const std::string& name, RecFrame* f) {
    std::ifstream in(kFramesFolder / (name + ".frame"));
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string kind;
        s >> kind;
        if (kind == "family") {
            RecFamily fam;
            s >> fam.w >> fam.h >> fam.render >> fam.alpha;
            f->families.push_back(fam);
        } else if (kind == "blocks") {
            std::size_t i = 0;
            std::string blocks;
            s >> i >> blocks;
            if (i < f->families.size()) f->families[i].blocks = blocks;
        } else if (kind == "image") {
            int h = 0;
            RecImage im;
            s >> h >> im.family >> im.x >> im.y >> im.w >> im.h;
            f->images[h] = im;
        } else if (kind == "font") {
            int h = 0;
            RecFont font;
            s >> h >> font.size >> font.thickness >> font.type;
            f->fonts[h] = font;
        } else if (kind == "op") {
            KitDrawRecord r{};
            int op = 0, tint[3] = {0, 0, 0};
            s >> op >> r.target >> r.handle >> r.aux >> r.blend_mode >> r.blend_param >> r.sampling >> tint[0] >>
                tint[1] >> tint[2] >> r.trans >> r.flip >> r.colour >> r.edge_colour;
            r.op = static_cast<KitOp>(op);
            for (int k = 0; k < 3; ++k) r.tint[k] = static_cast<unsigned char>(tint[k]);
            for (double& a : r.args) s >> a;
            for (float& q : r.qx) s >> q;
            for (float& q : r.qy) s >> q;
            std::string text;
            s >> text;
            r.text = Unhex(text);
            if (!s) return false;
            f->ops.push_back(r);
        }
    }
    return !f->ops.empty();
}

// ---- recording (by hand, from the real scenes over the sample data) ----

// The images and fonts a frame's records name, as they stand right after the frame.
RecFrame Snapshot(const std::vector<KitDrawRecord>& ops) {
    RecFrame f;
    f.ops = ops;
    std::map<const kit::gfx::Family*, int> ids;
    auto image = [&](int h) {
        kit::gfx::Image* im = kit::gfx::Find(h);
        if (!im || f.images.count(h)) return;
        auto [it, fresh] = ids.try_emplace(im->fam, static_cast<int>(f.families.size()));
        if (fresh) {
            std::string blocks;
            for (std::uint8_t b : im->fam->blocks) blocks.push_back(static_cast<char>('0' + b));
            f.families.push_back({im->fam->w, im->fam->h, im->fam->render, im->fam->alpha, blocks});
        }
        f.images[h] = {it->second, im->x, im->y, im->w, im->h};
    };
    for (const KitDrawRecord& r : ops) {
        image(r.target);
        if (r.op == KitOp::Text) {
            RecFont font;
            if (KitGetFontInfo(r.handle, &font.size, &font.thickness, &font.type) == 0) f.fonts[r.handle] = font;
        } else {
            image(r.handle);
        }
        image(r.aux);
        if (r.op == KitOp::Blend) image(static_cast<int>(r.args[6]));
    }
    return f;
}

double QuadArea(const float* qx, const float* qy, int tw, int th);

double TargetArea(const RecFrame& f, int target, int* w, int* h) {
    *w = kWindowW;
    *h = kWindowH;
    auto it = f.images.find(target);
    if (it != f.images.end()) *w = it->second.w, *h = it->second.h;
    return static_cast<double>(*w) * *h;
}

// Pixels an operation writes (its shape clipped to its target), the measure of "pixels blended".
double OpPixels(const RecFrame& f, const KitDrawRecord& r) {
    int tw = 0, th = 0;
    double whole = TargetArea(f, r.target, &tw, &th);
    auto image_area = [&](int h) {
        auto it = f.images.find(h);
        return it == f.images.end() ? 0.0 : static_cast<double>(it->second.w) * it->second.h;
    };
    switch (r.op) {
    case KitOp::Clear: return r.aux ? std::fabs((r.args[2] - r.args[0]) * (r.args[3] - r.args[1])) : whole;
    case KitOp::Fill: return image_area(r.handle);
    case KitOp::Filter: {
        auto it = f.images.find(r.handle);
        if (it == f.images.end()) return 0;
        const RecFamily& fam = f.families[static_cast<std::size_t>(it->second.family)];
        return static_cast<double>(fam.w) * fam.h;
    }
    case KitOp::Reflect: return std::fabs((r.args[2] - r.args[0]) * (r.args[3] - r.args[1]));
    case KitOp::Target:
    case KitOp::Present:
    case KitOp::Clip:
    case KitOp::TextInput: return 0;
    default: return QuadArea(r.qx, r.qy, tw, th);
    }
}

// Area of a convex quad clipped to [0, tw] x [0, th] (Sutherland-Hodgman, then the shoelace formula).
double QuadArea(const float* qx, const float* qy, int tw, int th) {
    std::vector<std::pair<double, double>> poly;
    for (int k = 0; k < 4; ++k) poly.emplace_back(qx[k], qy[k]);
    auto clip = [&](auto inside, auto cross) {
        std::vector<std::pair<double, double>> out;
        for (std::size_t i = 0; i < poly.size(); ++i) {
            auto a = poly[i], b = poly[(i + 1) % poly.size()];
            bool ia = inside(a), ib = inside(b);
            if (ia) out.push_back(a);
            if (ia != ib) out.push_back(cross(a, b));
        }
        poly = out;
    };
    auto at_x = [](double x) {
        return [x](std::pair<double, double> a, std::pair<double, double> b) {
            double t = (x - a.first) / (b.first - a.first);
            return std::make_pair(x, a.second + t * (b.second - a.second));
        };
    };
    auto at_y = [](double y) {
        return [y](std::pair<double, double> a, std::pair<double, double> b) {
            double t = (y - a.second) / (b.second - a.second);
            return std::make_pair(a.first + t * (b.first - a.first), y);
        };
    };
    clip([](auto p) { return p.first >= 0; }, at_x(0));
    clip([tw](auto p) { return p.first <= tw; }, at_x(tw));
    clip([](auto p) { return p.second >= 0; }, at_y(0));
    clip([th](auto p) { return p.second <= th; }, at_y(th));
    double area = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        auto a = poly[i], b = poly[(i + 1) % poly.size()];
        area += a.first * b.second - b.first * a.second;
    }
    return std::fabs(area) / 2;
}

double FramePixels(const RecFrame& f) {
    double n = 0;
    for (const KitDrawRecord& r : f.ops) n += OpPixels(f, r);
    return n;
}

int Record(const char* data_folder) {
    // The scene frames first, in a fresh process as the pixel test runs them: their draws, and their game buffer as the picture the pixel test keeps.
    fs::create_directories(kFramesFolder);
    std::map<std::string, RecFrame> best;
    std::map<std::string, double> best_pixels;
    frame_scenes::SceneRun run(data_folder);
    std::vector<KitDrawRecord> last;
    const bool reached = run.ok() && run.Run(KitRecordMode::Record, [&](const char* name) {
        RecFrame f = Snapshot(last);
        best[name] = f;
        best_pixels[name] = FramePixels(f);
        const std::string png = std::string(name) + ".png";
        const int target = KitGetDrawTarget();
        KitSetDrawTarget(game_buffer);
        KitSaveTargetPng(0, 0, kGameWidth, kGameHeight, png.c_str(), 9);
        KitSetDrawTarget(target);
        fs::copy_file(run.root() / png, kFramesFolder / png, fs::copy_options::overwrite_existing);
    }, [&] { last = KitRecorderTake(); });
    if (!reached) {
        std::fprintf(stderr, "the scene run did not reach every frame\n");
        return 1;
    }
    char name[] = "/tmp/vornhal_frames_XXXXXX";
    if (!mkdtemp(name)) return 1;
    fs::path root = name;
    fs::create_directory_symlink(fs::absolute(fs::path(data_folder) / "dat"), root / "dat");
    KitTestOptions options;
    options.game_folder = root.c_str();
    options.record = KitRecordMode::Record;
    if (KitTestBegin(options) != 0) return 1;
    KitTestSetPadCount(1);
    frame_scenes::ForgetEarlierGame();
    InitGlobals();
    if (StartUp() != 0) return 1;
    auto frame = [&](std::initializer_list<int> keys) {
        KitFrameInput in{};
        for (int k : keys) in.keys[k & 255] = 1;
        KitTestSetInput(in);
        if (KitPumpMessages() != 0) return false;
        bool running = RunFrame() == 0;
        std::vector<KitDrawRecord> ops = KitRecorderTake();
        const char* kind = nullptr;
        if (scene_id >= SceneLoadCommon && scene_id <= SceneLoadDone) kind = "loading_screen";
        if (scene_id == SceneSettings && settings_screen.state == kSettingsMain) kind = "settings_screen";
        if (scene_id == SceneTitle && title_screen.state == kTitleMenu) kind = "title_busiest";
        if (scene_id == SceneBattle && GetPhaseQueue()->phase[0] == kPhaseCommand) kind = "battle_busiest";
        if (kind && !ops.empty()) {
            RecFrame f = Snapshot(ops);
            double px = FramePixels(f);
            if (px > best_pixels[kind]) {
                best_pixels[kind] = px;
                best[kind] = std::move(f);
            }
        }
        return running;
    };
    auto tap = [&](int key) { return frame({key}) && frame({}) && frame({}); };
    // The first run: loading, then the settings screen, which is left for the opening and the title.
    int guard = 0;
    while (!(scene_id == SceneSettings && settings_screen.state == kSettingsMain) && ++guard < 900) frame({});
    for (int i = 0; i < 60; ++i) frame({});
    tap(kKeyUp);
    tap(kKeyZ);
    for (guard = 0; scene_id != SceneTitle && guard < 900; ++guard) {
        frame({});
        if (scene_id == SceneOpening && guard % 30 == 29) tap(kKeyZ);  // skip the movie
    }
    for (int i = 0; i < 600; ++i) frame({});
    // A wild battle waiting in its command menu, both dolls on the field, with an ailment taking hold on
    // the wild doll and the own doll's ability banner in.
    DollCore core = EmptyDollCore();
    CreateDoll(1, &core, 0, 40);
    SetPartyDoll(0, &core);
    SetWildBattleDoll(3, 0, 3);
    StartBattle(kBattleWild, 0, SceneField, 20261212);
    scene_id = SceneBattle;
    for (int i = 0; i < 900 && scene_id == SceneBattle; ++i) {
        ailment_anim_cell[1] = 13;
        banner_counter[0] = 8;
        frame({});
    }
    KitTestEnd();
    fs::remove_all(root);
    fs::create_directories(kFramesFolder);
    for (const char* kind : kFrameNames) {
        if (!best.count(kind)) {
            std::fprintf(stderr, "no %s frame was seen\n", kind);
            return 1;
        }
        WriteFrame(kFramesFolder / (std::string(kind) + ".frame"), best[kind]);
        std::printf("%s: %zu operations, %.0f pixels\n", kind, best[kind].ops.size(), best_pixels[kind]);
    }
    return 0;
}

// ---- replay through the kit ----

// Pixels standing in for a loaded image: a soft pattern with half-transparent and opaque parts, clear
// in the blocks the real image is clear in and opaque where it is opaque (when the frame knows its
// blocks). Beyond that the rasteriser's cost does not depend on the values, only on what is drawn where.
std::vector<std::uint8_t> PatternPixels(const RecFamily& fam) {
    const int w = fam.w, h = fam.h;
    const int across = (w + kit::gfx::kBlock - 1) / kit::gfx::kBlock;
    const bool known = fam.blocks.size() ==
                       static_cast<std::size_t>(across) * static_cast<std::size_t>((h + kit::gfx::kBlock - 1) / kit::gfx::kBlock);
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
            int a = ((x / 8 + y / 8) % 3) * 127;
            if (known) {
                const char b = fam.blocks[static_cast<std::size_t>(y / kit::gfx::kBlock * across + x / kit::gfx::kBlock)];
                a = b == '0' ? 0 : b == '2' ? 255 : 64 + (x + y) % 3 * 64;  // mixed: neither clear nor opaque
            }
            p[0] = static_cast<std::uint8_t>(a * (x % 256) / 255);
            p[1] = static_cast<std::uint8_t>(a * (y % 256) / 255);
            p[2] = static_cast<std::uint8_t>(a / 2);
            p[3] = static_cast<std::uint8_t>(a);
        }
    return px;
}

struct KitReplay {
    std::map<int, int> handle;  // recorded handle -> live handle
    int Map(int h) const {
        if (h == kKitWindowTarget) return h;
        auto it = handle.find(h);
        return it == handle.end() ? -1 : it->second;
    }
};

bool BuildKitReplay(const RecFrame& f, KitReplay* rep) {
    std::vector<int> roots;
    for (const RecFamily& fam : f.families) {
        int h = -1;
        if (fam.w > 0 && fam.h > 0)
            h = fam.render ? KitCreateRenderImage(fam.w, fam.h, fam.alpha)
                           : kit::GfxCreateImage(fam.w, fam.h, PatternPixels(fam).data());
        if (h > 0 && fam.render && fam.alpha) {
            // A canvas holds what the game drew into it before the frame (SDL's replay starts from the
            // same pixels), and the kit knows of it what it knew then.
            const std::vector<std::uint8_t> px = PatternPixels(fam);
            kit::GfxUpdateImage(h, 0, 0, fam.w, fam.h, px.data());
            if (!fam.blocks.empty()) kit::gfx::ReadBlocks(kit::gfx::Find(h)->fam, px.data());
        }
        roots.push_back(h);
    }
    for (const auto& [h, im] : f.images) {
        int root = roots[static_cast<std::size_t>(im.family)];
        const RecFamily& fam = f.families[static_cast<std::size_t>(im.family)];
        if (root <= 0) continue;
        rep->handle[h] = (im.x == 0 && im.y == 0 && im.w == fam.w && im.h == fam.h) ? root
                                                                                     : KitSubImage(im.x, im.y, im.w, im.h, root);
    }
    for (const auto& [h, font] : f.fonts)
        rep->handle[h] = CreateFontToHandle("ＭＳ ゴシック", font.size, font.thickness, font.type, 0, -1, 0, -1);
    return true;
}

// Replays one recorded operation under its recorded draw state; `into` (when not 0) replaces the
// recorded target.
void ReplayOp(const KitReplay& rep, const KitDrawRecord& r, int into = 0) {
    const double* a = r.args;
    const int h = rep.Map(r.handle);
    const auto f = [](double v) { return static_cast<float>(v); };
    const auto i = [](double v) { return static_cast<int>(v); };
    if (r.op != KitOp::Target && r.op != KitOp::Present) {
        const int target = into ? into : rep.Map(r.target);
        if (target == -1) return;
        if (KitGetDrawTarget() != target) KitSetDrawTarget(target);
        KitSetBlendMode(r.blend_mode, r.blend_param);
        KitSetSamplingMode(r.sampling);
        KitSetTint(r.tint[0], r.tint[1], r.tint[2]);
    }
    const int trans = r.trans ? 1 : 0, flip = r.flip ? 1 : 0;
    switch (r.op) {
    case KitOp::Image: KitDrawImage(i(a[0]), i(a[1]), h, trans); break;
    case KitOp::Mirrored: KitDrawImageMirrored(i(a[0]), i(a[1]), h, trans); break;
    case KitOp::Stretched:
        // The window draw of today is opaque; the frames kept from before drew the buffer blended.
        if (r.target == kKitWindowTarget && !r.trans) KitDrawToWindow(h, i(a[0]), i(a[1]), i(a[2]), i(a[3]), i(a[4]));
        else KitDrawImageStretchedF(f(a[0]), f(a[1]), f(a[2]), f(a[3]), h, trans);
        break;
    case KitOp::Rotated: KitDrawImageRotatedF(f(a[0]), f(a[1]), a[2], a[3], h, trans, flip); break;
    case KitOp::Pivot: KitDrawImagePivotScaledF(f(a[0]), f(a[1]), f(a[2]), f(a[3]), a[4], a[5], a[6], h, trans, flip); break;
    case KitOp::Quad:
        KitDrawImageQuadF(f(a[0]), f(a[1]), f(a[2]), f(a[3]), f(a[4]), f(a[5]), f(a[6]), f(a[7]), h, trans);
        break;
    case KitOp::Transition: KitDrawImageTransition(i(a[0]), i(a[1]), h, trans, rep.Map(r.aux), i(a[2]), i(a[3])); break;
    case KitOp::Rect: KitDrawRect(i(a[0]), i(a[1]), i(a[2]), i(a[3]), r.colour, i(a[4])); break;
    case KitOp::Text:
        KitDrawTextScaled(i(a[0]), i(a[1]), a[2], a[3], r.text.c_str(), r.colour, h, r.edge_colour);
        break;
    case KitOp::Fill: KitFillImage(h, i(a[0]), i(a[1]), i(a[2]), i(a[3])); break;
    case KitOp::Clear: {
        KitRect rect{i(a[0]), i(a[1]), i(a[2]), i(a[3])};
        KitClearTarget(r.aux ? &rect : nullptr);
        break;
    }
    case KitOp::Filter: KitFilterImage(h, i(a[0])); break;
    case KitOp::Blend: {
        const unsigned p = r.edge_colour;
        KitBlendImageRectTo(h, i(a[0]), i(a[1]), i(a[2]), i(a[3]), rep.Map(r.aux), i(a[4]), i(a[5]), rep.Map(i(a[6])),
                            i(a[7]), i(a[8]), i(a[9]), static_cast<int>(r.colour), static_cast<int>(p & 0xFF),
                            static_cast<int>((p >> 8) & 0xFF), static_cast<int>((p >> 16) & 0xFF),
                            static_cast<int>(p >> 24));
        break;
    }
    case KitOp::Target: KitSetDrawTarget(rep.Map(r.handle)); break;
    case KitOp::Present: KitPresent(); break;
    case KitOp::TextInput: break;
    case KitOp::Reflect: {
        const KitRect area{i(a[0]), i(a[1]), i(a[2]), i(a[3])};
        KitReflectOnto(h, rep.Map(r.aux), i(a[4]), &area);
        break;
    }
    case KitOp::Clip: {
        const KitRect cut{i(a[0]), i(a[1]), i(a[2]), i(a[3])};
        KitSetDrawClip(r.aux ? &cut : nullptr);
        break;
    }
    }
}

// The kind of pass an operation is, for the cost table.
std::string PassKind(const KitDrawRecord& r) {
    switch (r.op) {
    case KitOp::Blend:
        return r.colour == 1 ? "blend: channel select" : r.colour == 5 ? "blend: screen" : "blend: hard light";
    case KitOp::Filter: return "filter";
    case KitOp::Reflect: return "reflection";
    case KitOp::Clip: return "clip";
    case KitOp::Transition: return "transition";
    case KitOp::Clear: return "clear";
    case KitOp::Fill: return "fill";
    case KitOp::Text: return "text";
    case KitOp::Rect: return "rectangle";
    case KitOp::Present: return "present";
    case KitOp::Target: return "target";
    default:
        if (r.target == kKitWindowTarget) return "game buffer to window";
        return std::string("sprite, blend ") + std::to_string(r.blend_mode) + (r.sampling ? " bilinear" : " nearest");
    }
}

double WallUs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// Reads the recorded frame and starts the kit with its images and fonts; false (the benchmark skipped
// with the reason) when either fails.
bool OpenReplay(benchmark::State& state, const char* name, KitRecordMode mode, RecFrame* f, KitReplay* rep) {
    if (!ReadFrame(name, f)) {
        state.SkipWithError("the recorded frame is missing: run with --record first");
        return false;
    }
    KitTestOptions o;
    o.virtual_clock = false;  // KitMicroseconds and the frame times are real time
    o.record = mode;
    if (KitTestBegin(o) != 0 || KitStartup() != 0 || !BuildKitReplay(*f, rep)) {
        state.SkipWithError("the kit did not start");
        KitTestEnd();
        return false;
    }
    return true;
}

struct PassCost {
    double us = 0, pixels = 0;
    int count = 0;
};
std::map<std::string, std::map<std::string, PassCost>> pass_costs;  // frame -> kind -> cost
std::map<std::string, double> frame_pixels;
std::map<std::string, std::vector<double>> process_cpu_ms;  // frame -> per repetition

using bench::ProcessCpuUs;

// The whole frame, from its first operation to the end of KitPresent and the rasteriser's last pixel.
void BM_Frame(benchmark::State& state, const char* name) {
    RecFrame f;
    KitReplay rep;
    if (!OpenReplay(state, name, KitRecordMode::Off, &f, &rep)) return;
    for (int k = 0; k < kWarmUpFrames; ++k) {
        for (const KitDrawRecord& r : f.ops) ReplayOp(rep, r);
        glFinish();
    }
    std::vector<double> ms;
    double cpu_us = 0, process_us = 0;
    for (auto _ : state) {
        double t0 = WallUs(), c0 = bench::ThreadCpuUs(), p0 = ProcessCpuUs();
        for (const KitDrawRecord& r : f.ops) ReplayOp(rep, r);
        kit::GfxFlush();
        cpu_us += bench::ThreadCpuUs() - c0;
        glFinish();
        process_us += ProcessCpuUs() - p0;
        ms.push_back((WallUs() - t0) / 1000);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["min_ms"] = bench::Quantile(ms, 0.0);
    state.counters["median_ms"] = bench::Quantile(ms, 0.5);
    state.counters["p95_ms"] = bench::Quantile(ms, 0.95);
    state.counters["main_thread_cpu_ms"] = cpu_us / n / 1000;
    state.counters["process_cpu_ms"] = process_us / n / 1000;
    process_cpu_ms[name].push_back(process_us / n / 1000);
    state.counters["Mpx_blended_per_s"] = FramePixels(f) / (bench::Quantile(ms, 0.5) / 1000) / 1e6;
    frame_pixels[name] = FramePixels(f);
    KitTestEnd();
}

// Each operation followed by a wait for the rasteriser: what every pass kind costs in this frame.
void BM_FramePasses(benchmark::State& state, const char* name) {
    RecFrame f;
    KitReplay rep;
    if (!OpenReplay(state, name, KitRecordMode::Off, &f, &rep)) return;
    std::map<std::string, PassCost> costs;
    for (auto _ : state) {
        for (const KitDrawRecord& r : f.ops) {
            double t0 = WallUs();
            ReplayOp(rep, r);
            kit::GfxFlush();
            glFinish();
            PassCost& c = costs[PassKind(r)];
            c.us += WallUs() - t0;
            c.pixels += OpPixels(f, r);
            ++c.count;
        }
    }
    const double n = static_cast<double>(state.iterations());
    for (auto& [kind, c] : costs) {
        c.us /= n;
        c.pixels /= n;
        c.count = static_cast<int>(c.count / n);
    }
    pass_costs[name] = costs;
    KitTestEnd();
}

// CPU cost of submitting the frame with the recorder swallowing every draw (no GL).
void BM_FrameSubmitOnly(benchmark::State& state, const char* name) {
    RecFrame f;
    KitReplay rep;
    if (!OpenReplay(state, name, KitRecordMode::RecordOnly, &f, &rep)) return;
    for (auto _ : state) {
        for (const KitDrawRecord& r : f.ops) ReplayOp(rep, r);
        benchmark::DoNotOptimize(KitRecorderTake());
    }
    KitTestEnd();
}

// ---- the frame's sprite draws, through the kit and through SDL_Renderer ----

// Draws both renderers can express: images drawn with their alpha under blend 17, 18 or 19 (mirrored,
// stretched, rotated, pivoted), and filled rectangles; into a 960 x 720 target with alpha.
bool SdlCanDraw(const KitDrawRecord& r) {
    if (r.target == kKitWindowTarget) return false;
    switch (r.op) {
    case KitOp::Image:
    case KitOp::Mirrored:
    case KitOp::Stretched:
    case KitOp::Rotated:
    case KitOp::Pivot: return r.trans;
    case KitOp::Rect: return r.args[4] != 0;
    default: return false;
    }
}

std::vector<KitDrawRecord> SpriteDraws(const RecFrame& f) {
    std::vector<KitDrawRecord> out;
    for (const KitDrawRecord& r : f.ops)
        if (SdlCanDraw(r)) out.push_back(r);
    return out;
}

// Process CPU ms per frame of the sprite draws, by benchmark and repetition: each side runs alone in the
// process, so the software rasteriser's threads count for the side that keeps them busy.
std::map<std::string, std::vector<double>> sprite_cpu_ms;

template <class F>
void TimedSpriteFrames(benchmark::State& state, const std::string& name, F frame) {
    const double c0 = ProcessCpuUs();
    for (auto _ : state) frame();
    sprite_cpu_ms[name].push_back((ProcessCpuUs() - c0) / static_cast<double>(state.iterations()) / 1000);
}

void BM_SpritesKit(benchmark::State& state, const char* name) {
    RecFrame f;
    KitReplay rep;
    if (!OpenReplay(state, name, KitRecordMode::Off, &f, &rep)) return;
    const std::vector<KitDrawRecord> draws = SpriteDraws(f);
    const int target = KitCreateRenderImage(kWindowW, kWindowH, 1);
    auto frame = [&] {
        KitSetDrawTarget(target);
        KitClearTarget();
        for (const KitDrawRecord& r : draws) ReplayOp(rep, r, target);
        kit::GfxFlush();
        glFinish();
    };
    for (int k = 0; k < kWarmUpFrames; ++k) frame();
    TimedSpriteFrames(state, std::string("BM_SpritesKit/") + name, frame);
    KitTestEnd();
}

struct SdlReplay {
    SDL_Window* window = nullptr;
    SDL_Renderer* r = nullptr;
    SDL_Texture* target = nullptr;
    std::vector<SDL_Texture*> families;
    std::map<int, std::pair<SDL_Texture*, SDL_Rect>> images;
    SDL_BlendMode modes[3] = {};
};

void StopSdl(SdlReplay* s) {
    for (SDL_Texture* t : s->families)
        if (t) SDL_DestroyTexture(t);
    if (s->target) SDL_DestroyTexture(s->target);
    if (s->r) SDL_DestroyRenderer(s->r);
    if (s->window) SDL_DestroyWindow(s->window);
    SDL_Quit();
}

bool StartSdl(const RecFrame& f, SdlReplay* s) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    s->window = SDL_CreateWindow("bench", 0, 0, kWindowW, kWindowH, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!s->window) return false;
    s->r = SDL_CreateRenderer(s->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!s->r) return false;
    s->modes[0] = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                             SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                             SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    s->modes[1] = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                             SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
    s->modes[2] = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE,
                                             SDL_BLENDOPERATION_REV_SUBTRACT, SDL_BLENDFACTOR_ZERO,
                                             SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
    s->target = SDL_CreateTexture(s->r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, kWindowW, kWindowH);
    for (const RecFamily& fam : f.families) {
        SDL_Texture* t = nullptr;
        if (fam.w > 0 && fam.h > 0) {
            t = SDL_CreateTexture(s->r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, fam.w, fam.h);
            if (t) SDL_UpdateTexture(t, nullptr, PatternPixels(fam).data(), fam.w * 4);
        }
        s->families.push_back(t);
    }
    for (const auto& [h, im] : f.images)
        s->images[h] = {s->families[static_cast<std::size_t>(im.family)], SDL_Rect{im.x, im.y, im.w, im.h}};
    return s->target != nullptr;
}

void SdlDraw(const SdlReplay& s, const KitDrawRecord& r) {
    const double op = std::clamp(r.blend_param, 0, 255) / 255.0;
    if (op <= 0) return;
    if (r.op == KitOp::Rect) {
        SDL_SetRenderDrawBlendMode(s.r, s.modes[r.blend_mode - 17]);
        SDL_SetRenderDrawColor(s.r, static_cast<Uint8>(((r.colour >> 16) & 255) * r.tint[0] / 255 * op),
                               static_cast<Uint8>(((r.colour >> 8) & 255) * r.tint[1] / 255 * op),
                               static_cast<Uint8>((r.colour & 255) * r.tint[2] / 255 * op), static_cast<Uint8>(255 * op));
        SDL_FRect rect{static_cast<float>(std::min(r.args[0], r.args[2])), static_cast<float>(std::min(r.args[1], r.args[3])),
                       static_cast<float>(std::fabs(r.args[2] - r.args[0])), static_cast<float>(std::fabs(r.args[3] - r.args[1]))};
        SDL_RenderFillRectF(s.r, &rect);
        return;
    }
    auto it = s.images.find(r.handle);
    if (it == s.images.end() || !it->second.first) return;
    SDL_Texture* t = it->second.first;
    const SDL_Rect& src = it->second.second;
    SDL_SetTextureBlendMode(t, s.modes[r.blend_mode - 17]);
    SDL_SetTextureScaleMode(t, r.sampling ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // Premultiplied: colour and alpha both scale by the opacity.
    SDL_SetTextureColorMod(t, static_cast<Uint8>(r.tint[0] * op), static_cast<Uint8>(r.tint[1] * op),
                           static_cast<Uint8>(r.tint[2] * op));
    SDL_SetTextureAlphaMod(t, static_cast<Uint8>(255 * op));
    // The destination from the recorded corners: size, angle and mirroring of the TL-TR and TL-BL edges.
    const double ex = r.qx[1] - r.qx[0], ey = r.qy[1] - r.qy[0], fx = r.qx[3] - r.qx[0], fy = r.qy[3] - r.qy[0];
    const double w = std::hypot(ex, ey), h = std::hypot(fx, fy);
    const double cx = (r.qx[0] + r.qx[2]) / 2, cy = (r.qy[0] + r.qy[2]) / 2;
    const bool mirrored = ex * fy - ey * fx < 0;
    SDL_FRect dst{static_cast<float>(cx - w / 2), static_cast<float>(cy - h / 2), static_cast<float>(w), static_cast<float>(h)};
    const double angle = std::atan2(ey, ex) * 180.0 / M_PI;
    SDL_RenderCopyExF(s.r, t, &src, &dst, mirrored ? angle + 180.0 : angle, nullptr,
                      mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

void BM_SpritesSdl(benchmark::State& state, const char* name) {
    RecFrame f;
    if (!ReadFrame(name, &f)) {
        state.SkipWithError("the recorded frame is missing");
        return;
    }
    SdlReplay s;
    if (!StartSdl(f, &s)) {
        state.SkipWithError(SDL_GetError());
        StopSdl(&s);
        return;
    }
    const std::vector<KitDrawRecord> draws = SpriteDraws(f);
    auto frame = [&] {
        SDL_SetRenderTarget(s.r, s.target);
        SDL_SetRenderDrawColor(s.r, 0, 0, 0, 0);
        SDL_RenderClear(s.r);
        for (const KitDrawRecord& r : draws) SdlDraw(s, r);
        SDL_RenderFlush(s.r);
        SDL_Rect one{0, 0, 1, 1};
        std::uint32_t p = 0;
        SDL_RenderReadPixels(s.r, &one, SDL_PIXELFORMAT_ABGR8888, &p, 4);
        benchmark::DoNotOptimize(p);
    };
    for (int k = 0; k < kWarmUpFrames; ++k) frame();
    TimedSpriteFrames(state, std::string("BM_SpritesSdl/") + name, frame);
    StopSdl(&s);
}

}  // namespace

#define VORNHAL_FRAME_BENCHMARKS(frame)                                                                     \
    BENCHMARK_CAPTURE(BM_Frame, frame, #frame)->Unit(benchmark::kMillisecond)->Iterations(120);              \
    BENCHMARK_CAPTURE(BM_FramePasses, frame, #frame)->Unit(benchmark::kMillisecond)->Iterations(10);        \
    BENCHMARK_CAPTURE(BM_FrameSubmitOnly, frame, #frame)->Unit(benchmark::kMillisecond)->Iterations(200);   \
    BENCHMARK_CAPTURE(BM_SpritesKit, frame, #frame)->Unit(benchmark::kMillisecond)->Iterations(60);         \
    BENCHMARK_CAPTURE(BM_SpritesSdl, frame, #frame)->Unit(benchmark::kMillisecond)->Iterations(60)
VORNHAL_FRAME_BENCHMARKS(title_busiest);
VORNHAL_FRAME_BENCHMARKS(loading_screen);
VORNHAL_FRAME_BENCHMARKS(settings_screen);
VORNHAL_FRAME_BENCHMARKS(battle_busiest);
VORNHAL_FRAME_BENCHMARKS(title_shine);
VORNHAL_FRAME_BENCHMARKS(title_plain);
VORNHAL_FRAME_BENCHMARKS(field_pond);
VORNHAL_FRAME_BENCHMARKS(doll_box);
VORNHAL_FRAME_BENCHMARKS(battle_effect);
VORNHAL_FRAME_BENCHMARKS(field_lake);
BENCHMARK_CAPTURE(BM_Frame, before_title_shine, "before/title_shine")->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK_CAPTURE(BM_Frame, before_field_pond, "before/field_pond")->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK_CAPTURE(BM_Frame, before_doll_box, "before/doll_box")->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK_CAPTURE(BM_Frame, before_battle_effect, "before/battle_effect")->Unit(benchmark::kMillisecond)->Iterations(120);

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--record") == 0) return Record(argv[2]);
    // Nine repetitions of each (fewer leave the medians to the load of the moment), the kit's and SDL's
    // interleaved at random, so a pair of repetitions sees the same load on a shared machine.
    bench::RepetitionReporter reporter;
    if (!bench::RunInterleaved(argc, argv, 9, &reporter)) return 1;

    std::printf("\nCost of each pass kind (each operation followed by a wait for the rasteriser)\n");
    std::printf("%-16s %-34s %6s %10s %12s %12s\n", "frame", "pass kind", "count", "ms", "Mpixels", "px per ms");
    for (const auto& [frame, costs] : pass_costs)
        for (const auto& [kind, c] : costs)
            std::printf("%-16s %-34s %6d %10.3f %12.3f %12.0f\n", frame.c_str(), kind.c_str(), c.count, c.us / 1000,
                        c.pixels / 1e6, c.us > 0 ? c.pixels / (c.us / 1000) : 0.0);

    std::printf("\nProcess CPU per replayed frame (every thread of the software rasteriser), by repetition\n");
    std::printf("%-16s %10s %10s %10s\n", "frame", "min ms", "median ms", "max ms");
    for (const char* frame : kFrameNames) {
        const std::vector<double>& v = process_cpu_ms[frame];
        if (v.empty()) continue;
        std::printf("%-16s %10.2f %10.2f %10.2f\n", frame, bench::Quantile(v, 0.0), bench::Quantile(v, 0.5),
                    bench::Quantile(v, 1.0));
    }

    std::printf("\nProcess CPU per replayed frame, the frame as drawn before the cuts and as drawn now (medians)\n");
    std::printf("%-16s %10s %10s %10s\n", "frame", "before ms", "now ms", "now/before");
    for (const char* frame : kBeforeNames) {
        const std::vector<double>& before = process_cpu_ms["before/" + std::string(frame)];
        const std::vector<double>& now = process_cpu_ms[frame];
        if (before.empty() || now.empty()) continue;
        const double b = bench::Quantile(before, 0.5), n = bench::Quantile(now, 0.5);
        std::printf("%-16s %10.2f %10.2f %10.2f\n", frame, b, n, b > 0 ? n / b : 0.0);
    }

    std::printf("\nSprite draws of each frame, kit / SDL_Renderer, paired by repetition (wall time, and process CPU)\n");
    std::printf("%-16s %10s %10s %10s %10s %12s %12s %10s\n", "frame", "kit ms", "SDL ms", "min ratio", "median",
                "kit CPU ms", "SDL CPU ms", "CPU median");
    for (const char* frame : kFrameNames) {
        const std::vector<double>& ours = reporter.Of("BM_SpritesKit/" + std::string(frame));
        const std::vector<double>& sdl = reporter.Of("BM_SpritesSdl/" + std::string(frame));
        std::vector<double> ratios;
        for (std::size_t k = 0; k < std::min(ours.size(), sdl.size()); ++k)
            if (sdl[k] > 0) ratios.push_back(ours[k] / sdl[k]);
        if (ratios.empty()) continue;
        const std::vector<double>& ours_cpu = sprite_cpu_ms["BM_SpritesKit/" + std::string(frame)];
        const std::vector<double>& sdl_cpu = sprite_cpu_ms["BM_SpritesSdl/" + std::string(frame)];
        std::printf("%-16s %10.3f %10.3f %10.3f %10.3f %12.3f %12.3f %10.3f\n", frame, bench::Quantile(ours, 0.5),
                    bench::Quantile(sdl, 0.5), bench::Quantile(ratios, 0.0), bench::Quantile(ratios, 0.5),
                    bench::Quantile(ours_cpu, 0.5), bench::Quantile(sdl_cpu, 0.5),
                    bench::MedianPairedRatio(ours_cpu, sdl_cpu));
    }
    benchmark::Shutdown();
    return 0;
}

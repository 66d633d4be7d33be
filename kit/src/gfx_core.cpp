// The renderer's core: GL objects, the cache of applied GL state, the sprite batch and its streaming
// buffer, draw targets, scratch copies, readbacks and the draw recorder. The other gfx_*.cpp use it.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "gfx_internal.h"

namespace kit::gfx {
namespace {

constexpr int kMaxBatchQuads = 16384;  // 65536 vertices: the static index buffer's 16-bit range
// The vertex buffer's store, written one batch after another: one batch of the largest size at first
// (start-up draws little), doubled each time it fills up to four of them.
constexpr std::size_t kFirstRingVertices = static_cast<std::size_t>(kMaxBatchQuads) * 4;
constexpr std::size_t kRingVertices = kFirstRingVertices * 4;
std::size_t ring_size = 0;  // the store's size in vertices; 0 until it is made
std::size_t ring_at = 0;    // the next free vertex

// Vertex: position in target pixels, texel coordinate, the clamp rectangle in half texels with the
// flags in the top bits (x: the texel's alpha is used, y: solid colour), and the multiplier (the draw's
// colour times tint times opacity, and the opacity).
const char* kMainVs = R"(
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in uvec4 a_clamp;
layout(location = 3) in vec4 a_mul;
uniform vec4 u_proj;
uniform vec2 u_texel;  // 1 / the texture's size
noperspective out vec2 v_uv;
#ifdef TRANSITION
noperspective out vec2 v_texel;
#endif
#ifdef CLAMP
flat out vec4 v_clamp;
#endif
#ifdef FLOOR
flat out vec4 v_floor;
#endif
flat out vec4 v_mul;
void main() {
    v_uv = a_uv * u_texel;
#ifdef TRANSITION
    v_texel = a_uv;
#endif
#ifdef CLAMP
    v_clamp = vec4(a_clamp & 0x7FFFu) * 0.5 * u_texel.xyxy;
#endif
#ifdef FLOOR
    // The texel is raised to this floor: alpha 1 for opaque draws, white for solid rectangles.
    float opaque = 1.0 - float(a_clamp.x >> 15u), solid = float(a_clamp.y >> 15u);
    v_floor = vec4(solid, solid, solid, max(opaque, solid));
#endif
    v_mul = a_mul;
    gl_Position = vec4(a_pos * u_proj.xy + u_proj.zw, 0.0, 1.0);
}
)";

// The texel (clamped inside its cell), alpha forced to 1 for opaque draws, or white for solid
// rectangles; then the draw's colour, tint and opacity. Transition draws weigh it by the wipe first.
// Batches that need no clamp (whole textures, nearest sampling) or no floor use variants without them:
// on a software rasteriser every instruction per pixel counts.
const char* kMainFs = R"(
noperspective in vec2 v_uv;
#ifdef TRANSITION
noperspective in vec2 v_texel;
#endif
#ifdef CLAMP
flat in vec4 v_clamp;
#endif
#ifdef FLOOR
flat in vec4 v_floor;
#endif
flat in vec4 v_mul;
uniform sampler2D u_tex;
#ifdef TRANSITION
uniform sampler2D u_wipe;
uniform vec4 u_img;        // the drawn image's rectangle in its texture: origin, size
uniform ivec4 u_wipe_rect; // the wipe image's rectangle in its texture: origin, size
uniform vec2 u_edge;       // t, g of the wipe formula
#endif
out vec4 o;
void main() {
#ifdef CLAMP
    vec4 s = texture(u_tex, clamp(v_uv, v_clamp.xy, v_clamp.zw));
#else
    vec4 s = texture(u_tex, v_uv);
#endif
#ifdef FLOOR
    s = max(s, v_floor);
#endif
#ifdef TRANSITION
    vec2 rel = (v_texel - u_img.xy) / u_img.zw;
    ivec2 wt = clamp(ivec2(floor(rel * vec2(u_wipe_rect.zw))), ivec2(0), u_wipe_rect.zw - 1);
    vec4 w = texelFetch(u_wipe, u_wipe_rect.xy + wt, 0);
    vec3 st = w.a > 0.0 ? min(w.rgb / w.a, vec3(1.0)) : vec3(0.0);
    float v = dot(st * 255.0, vec3(77.0, 150.0, 29.0)) / 256.0;
    s *= clamp((v + u_edge.y - u_edge.x) / u_edge.y, 0.0, 1.0);
#endif
    o = s * v_mul;
}
)";

struct Cache {
    GLuint program = ~0u;
    GLuint tex[2] = {~0u, ~0u};
    int sampler[2] = {-1, -1};
    int blend = -1;
    int alpha_write = -1;
    GLuint fbo = ~0u;
    int vp[4] = {-1, -1, -1, -1};
    int sc[4] = {-1, -1, -1, -1};
};

struct Batch {
    GLuint tex = 0;    // 0: no texture chosen yet (only solid quads so far)
    int tw = 1, th = 1;  // its size
    int sampling = -1;
    int blend = 17;
    bool clamp = false, floor = false;  // some quad needs the clamp, the floor (see kMainFs)
    std::vector<Vertex> v;
};

struct Gl {
    bool ready = false;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLuint main_prog[4] = {0, 0, 0, 0}, trans_prog = 0;  // main: bit 0 clamp, bit 1 floor
    GLint main_proj[4] = {-1, -1, -1, -1}, main_texel[4] = {-1, -1, -1, -1};
    GLint trans_proj = -1, trans_texel = -1, trans_img = -1, trans_wipe_rect = -1, trans_edge = -1;
    GLuint samplers[2] = {0, 0};
    GLuint white = 0;
    // One-texel textures of the colours one-colour families were cleared to, newest last.
    struct Swatch {
        float rgba[4];
        GLuint tex, fbo;
    };
    std::vector<Swatch> swatches;
    GLuint scratch_tex[2] = {0, 0}, scratch_fbo[2] = {0, 0};
    // The last value given to each uniform of the drawing programs.
    struct UniformEntry {
        GLuint program;
        GLint loc;
        float v[4];
    };
    static constexpr int kUniforms = 64;
    UniformEntry uniforms[kUniforms] = {};
    int uniforms_used = 0;
    int scratch_w[2] = {0, 0}, scratch_h[2] = {0, 0};
    std::vector<std::unique_ptr<Family>> spares;  // see SpareFor
};

Gl gl;
Cache cache;
Batch batch;
DrawState draw_state;
std::vector<KitDrawRecord> record_log;
bool target_dirty = true;
TargetInfo target_info;
int gl_draw_calls = 0;  // GL draw calls since start-up (tests check batching with it)

// Whole-target clears wait until something draws into, reads or samples their target: an opaque draw
// that covers the whole target makes the clear unnecessary (the game clears its buffer every frame and
// then draws an opaque background over all of it). A few targets can have one waiting at a time.
struct WaitingClear {
    GLuint fbo = 0;           // 0: the window
    const Family* fam = nullptr;
    int fb_h = 0, x = 0, y = 0, w = 0, h = 0;
    bool flip = false;
    float rgba[4] = {0, 0, 0, 0};
};
std::vector<WaitingClear> waiting_clears;

GLuint Compile(GLenum type, const std::string& src) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof(log), nullptr, log);
        KitLogFormat("a drawing shader did not compile: %s", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GLuint BuildProgram(const std::string& vs, const std::string& fs) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs);
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof(log), nullptr, log);
        KitLogFormat("a drawing shader did not link: %s", log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

namespace {

bool MakeObjects() {
    const std::string head = "#version 330 core\n";
    for (int v = 0; v < 4; ++v) {
        std::string defs = head + ((v & 1) ? "#define CLAMP 1\n" : "") + ((v & 2) ? "#define FLOOR 1\n" : "");
        gl.main_prog[v] = BuildProgram(defs + kMainVs, defs + kMainFs);
        if (!gl.main_prog[v]) return false;
        gl.main_proj[v] = glGetUniformLocation(gl.main_prog[v], "u_proj");
        gl.main_texel[v] = glGetUniformLocation(gl.main_prog[v], "u_texel");
        glUseProgram(gl.main_prog[v]);
        glUniform1i(glGetUniformLocation(gl.main_prog[v], "u_tex"), 0);
    }
    const std::string transition = head + "#define TRANSITION 1\n#define CLAMP 1\n#define FLOOR 1\n";
    gl.trans_prog = BuildProgram(transition + kMainVs, transition + kMainFs);
    if (!gl.trans_prog) return false;
    gl.trans_proj = glGetUniformLocation(gl.trans_prog, "u_proj");
    gl.trans_texel = glGetUniformLocation(gl.trans_prog, "u_texel");
    gl.trans_img = glGetUniformLocation(gl.trans_prog, "u_img");
    gl.trans_wipe_rect = glGetUniformLocation(gl.trans_prog, "u_wipe_rect");
    gl.trans_edge = glGetUniformLocation(gl.trans_prog, "u_edge");
    glUseProgram(gl.trans_prog);
    glUniform1i(glGetUniformLocation(gl.trans_prog, "u_tex"), 0);
    glUniform1i(glGetUniformLocation(gl.trans_prog, "u_wipe"), 1);
    glUseProgram(0);

    glGenVertexArrays(1, &gl.vao);
    glBindVertexArray(gl.vao);
    glGenBuffers(1, &gl.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vbo);
    ring_size = ring_at = 0;  // the store is made by the first upload
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribIPointer(2, 4, GL_UNSIGNED_SHORT, stride, reinterpret_cast<void*>(offsetof(Vertex, c0x)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_SHORT, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, mul)));

    // Quads split along the top-right to bottom-left diagonal: (TL, TR, BL) and (TR, BR, BL).
    std::vector<std::uint16_t> idx(static_cast<std::size_t>(kMaxBatchQuads) * 6);
    for (int q = 0; q < kMaxBatchQuads; ++q) {
        auto b = static_cast<std::uint16_t>(q * 4);
        std::uint16_t* p = &idx[static_cast<std::size_t>(q) * 6];
        p[0] = b;
        p[1] = static_cast<std::uint16_t>(b + 1);
        p[2] = static_cast<std::uint16_t>(b + 3);
        p[3] = static_cast<std::uint16_t>(b + 1);
        p[4] = static_cast<std::uint16_t>(b + 2);
        p[5] = static_cast<std::uint16_t>(b + 3);
    }
    glGenBuffers(1, &gl.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 2), idx.data(), GL_STATIC_DRAW);

    glGenSamplers(2, gl.samplers);
    for (int i = 0; i < 2; ++i) {
        GLint f = i == 0 ? GL_NEAREST : GL_LINEAR;
        glSamplerParameteri(gl.samplers[i], GL_TEXTURE_MIN_FILTER, f);
        glSamplerParameteri(gl.samplers[i], GL_TEXTURE_MAG_FILTER, f);
        glSamplerParameteri(gl.samplers[i], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(gl.samplers[i], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &gl.white);
    glBindTexture(GL_TEXTURE_2D, gl.white);
    ChooseTextureLayout();
    TextureStorage(1, 1, white);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_SCISSOR_TEST);
    cache = Cache{};
    return PassesStartup();
}

// Frame number of the virtual (or real) clock: frame k starts at floor(k * 1000 / 60) ms.
int CurrentFrame() {
    std::int64_t t = KitMilliseconds();
    std::int64_t n = t * 60 / 1000;
    while ((n + 1) * 1000 / 60 <= t) ++n;
    while (n > 0 && n * 1000 / 60 > t) --n;
    return static_cast<int>(n);
}

}  // namespace

DrawState& state() { return draw_state; }
int ScratchW(int slot) { return gl.scratch_w[slot]; }
int ScratchH(int slot) { return gl.scratch_h[slot]; }
bool Ready() { return gl.ready; }
bool SendToGl() { return gl.ready && !RecordOnly(); }

void LogOnce(const char* what) {
    static std::vector<std::string> seen;
    if (std::find(seen.begin(), seen.end(), what) != seen.end()) return;
    seen.emplace_back(what);
    KitLogFormat("skipped a draw: %s", what);
}

void UseProgram(GLuint p) {
    if (cache.program != p) {
        glUseProgram(p);
        cache.program = p;
    }
}

namespace {
// Textures are held in the window's byte order (blue, green, red, alpha) when the driver keeps them at
// 8 bits a channel that way: a software driver then copies the game buffer into the window as plain
// memory rather than drawing and converting every pixel. Only the unsized format lets the driver follow
// the order the pixels are given in; it is used only when the driver is seen to keep 8 bits a channel.
bool window_order = false;
}  // namespace

void ReadBlocks(Family* fam, const std::uint8_t* rgba) {
    const int across = BlocksAcross(fam), down = (fam->h + kBlock - 1) / kBlock;
    std::vector<std::uint8_t> clear(static_cast<std::size_t>(across) * down, 1), opaque(clear.size(), 1);
    for (int y = 0; y < fam->h; ++y) {
        const std::uint8_t* px = rgba + static_cast<std::size_t>(y) * fam->w * 4;
        const std::size_t row = static_cast<std::size_t>(y / kBlock) * across;
        for (int x = 0; x < fam->w; ++x, px += 4) {
            const std::size_t b = row + static_cast<std::size_t>(x / kBlock);
            if (px[0] | px[1] | px[2] | px[3]) clear[b] = 0;
            if (px[3] != 255) opaque[b] = 0;
        }
    }
    fam->blocks.resize(clear.size());
    for (std::size_t b = 0; b < clear.size(); ++b)
        fam->blocks[b] = clear[b] ? kClearBlock : opaque[b] ? kOpaqueBlock : kMixedBlock;
}

namespace {

// Calls f(block index, whether the block lies wholly inside) for the blocks a texel rectangle touches.
template <class F>
void ForBlocks(const Family* fam, int x, int y, int w, int h, F f) {
    const int x1 = std::max(x, 0), y1 = std::max(y, 0), x2 = std::min(x + w, fam->w), y2 = std::min(y + h, fam->h);
    if (x2 <= x1 || y2 <= y1) return;
    for (int by = y1 / kBlock; by <= (y2 - 1) / kBlock; ++by)
        for (int bx = x1 / kBlock; bx <= (x2 - 1) / kBlock; ++bx) {
            const bool inside = bx * kBlock >= x1 && by * kBlock >= y1 &&
                                std::min(bx * kBlock + kBlock, fam->w) <= x2 && std::min(by * kBlock + kBlock, fam->h) <= y2;
            f(static_cast<std::size_t>(by) * static_cast<std::size_t>(BlocksAcross(fam)) + static_cast<std::size_t>(bx),
              inside);
        }
}

}  // namespace

void MarkCleared(Family* fam, int x, int y, int w, int h, const float rgba[4]) {
    fam->uniform = x <= 0 && y <= 0 && x + w >= fam->w && y + h >= fam->h;
    std::copy(rgba, rgba + 4, fam->uniform_rgba);
    if (!fam->alpha || fam->straight) return;
    const bool zero = rgba[0] == 0 && rgba[1] == 0 && rgba[2] == 0 && rgba[3] == 0;
    const std::uint8_t kind = zero ? kClearBlock : rgba[3] == 1.0f ? kOpaqueBlock : kMixedBlock;
    if (fam->blocks.empty()) {
        // Known from a clear of the whole family on.
        if (x > 0 || y > 0 || x + w < fam->w || y + h < fam->h) return;
        fam->blocks.assign(static_cast<std::size_t>(BlocksAcross(fam)) * ((fam->h + kBlock - 1) / kBlock), kind);
        return;
    }
    ForBlocks(fam, x, y, w, h, [&](std::size_t b, bool inside) {
        if (!inside && fam->blocks[b] != kind) fam->blocks[b] = kMixedBlock;
        if (inside) fam->blocks[b] = kind;
    });
}

void MarkWritten(Family* fam, int x, int y, int w, int h, bool alpha_kept) {
    fam->uniform = false;
    if (fam->blocks.empty()) return;
    ForBlocks(fam, x, y, w, h, [&](std::size_t b, bool) {
        if (!alpha_kept || fam->blocks[b] != kOpaqueBlock) fam->blocks[b] = kMixedBlock;
    });
}

void MarkOpaque(Family* fam, int x, int y, int w, int h) {
    if (fam->blocks.empty()) return;
    ForBlocks(fam, x, y, w, h, [&](std::size_t b, bool inside) {
        if (inside) fam->blocks[b] = kOpaqueBlock;
    });
}

void ChooseTextureLayout() {
    window_order = false;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    GLint bits[4] = {0, 0, 0, 0};
    const GLenum channels[4] = {GL_TEXTURE_RED_SIZE, GL_TEXTURE_GREEN_SIZE, GL_TEXTURE_BLUE_SIZE,
                                GL_TEXTURE_ALPHA_SIZE};
    for (int i = 0; i < 4; ++i) glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, channels[i], &bits[i]);
    window_order = bits[0] == 8 && bits[1] == 8 && bits[2] == 8 && bits[3] == 8;
}

void TextureStorage(int w, int h, const std::uint8_t* rgba) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    if (!window_order) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    if (rgba) glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void BindTexture(int unit, GLuint tex) {
    if (cache.tex[unit] != tex) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, tex);
        cache.tex[unit] = tex;
        if (unit != 0) {
            glActiveTexture(GL_TEXTURE0);
        }
    }
}

void BindSampler(int unit, int sampling) {
    if (cache.sampler[unit] != sampling) {
        glBindSampler(static_cast<GLuint>(unit), gl.samplers[sampling ? 1 : 0]);
        cache.sampler[unit] = sampling;
    }
}

// glUniform only when the value changes: each change makes the driver rebuild its constants.
void SetUniform(GLuint program, GLint loc, int n, const float* v) {
    Gl::UniformEntry* e = nullptr;
    for (int i = 0; i < gl.uniforms_used; ++i)
        if (gl.uniforms[i].program == program && gl.uniforms[i].loc == loc) e = &gl.uniforms[i];
    std::size_t bytes = sizeof(float) * static_cast<std::size_t>(n);
    if (e && std::memcmp(e->v, v, bytes) == 0) return;
    UseProgram(program);
    if (n == 4) glUniform4fv(loc, 1, v);
    else glUniform2fv(loc, 1, v);
    if (!e) {
        if (gl.uniforms_used == Gl::kUniforms) gl.uniforms_used = 0;  // never reached: few programs
        e = &gl.uniforms[gl.uniforms_used++];
        e->program = program;
        e->loc = loc;
    }
    std::memcpy(e->v, v, bytes);
}

void SetBlendState(int mode) {
    if (cache.blend == mode) return;
    if (mode == 0) {
        glDisable(GL_BLEND);
    } else {
        if (cache.blend <= 0) glEnable(GL_BLEND);
        switch (mode) {
        case 17:
            glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
            break;
        case 18:
            glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
            glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
            break;
        case 19:
            glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
            glBlendEquationSeparate(GL_FUNC_REVERSE_SUBTRACT, GL_FUNC_ADD);
            break;
        default: break;
        }
    }
    cache.blend = mode;
}

void SetAlphaWrite(bool on) {
    if (cache.alpha_write != static_cast<int>(on)) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, on ? GL_TRUE : GL_FALSE);
        cache.alpha_write = on ? 1 : 0;
    }
}

void BindFramebufferRect(GLuint fbo, int fb_h, int x, int y, int w, int h, bool flip) {
    if (cache.fbo != fbo) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        cache.fbo = fbo;
    }
    int gy = flip ? fb_h - (y + h) : y;
    if (cache.vp[0] != x || cache.vp[1] != gy || cache.vp[2] != w || cache.vp[3] != h) {
        glViewport(x, gy, w, h);
        cache.vp[0] = x;
        cache.vp[1] = gy;
        cache.vp[2] = w;
        cache.vp[3] = h;
    }
    SetScissor(x, gy, w, h);
}

void SetScissor(int x, int y, int w, int h) {
    if (cache.sc[0] != x || cache.sc[1] != y || cache.sc[2] != w || cache.sc[3] != h) {
        glScissor(x, y, w, h);
        cache.sc[0] = x;
        cache.sc[1] = y;
        cache.sc[2] = w;
        cache.sc[3] = h;
    }
}

void InvalidateTarget() { target_dirty = true; }

namespace {

void RunClear(const WaitingClear& c) {
    BindFramebufferRect(c.fbo, c.fb_h, c.x, c.y, c.w, c.h, c.flip);
    SetAlphaWrite(true);
    glClearColor(c.rgba[0], c.rgba[1], c.rgba[2], c.rgba[3]);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Runs the waiting clears that `keep_waiting` does not hold back, oldest first.
template <class Pred>
void RunWaitingClearsWhere(Pred run) {
    std::vector<WaitingClear> rest;
    for (const WaitingClear& c : waiting_clears) {
        if (run(c)) RunClear(c);
        else rest.push_back(c);
    }
    waiting_clears.swap(rest);
}

}  // namespace

void RunWaitingClears(const Family* a, const Family* b, bool window) {
    if (waiting_clears.empty()) return;
    RunWaitingClearsWhere([=](const WaitingClear& c) {
        return (c.fam && (c.fam == a || c.fam == b)) || (window && c.fbo == 0);
    });
}

void ClearTargetRect(Family* fam, GLuint fbo, int fb_h, int x, int y, int w, int h, bool flip,
                     const float rgba[4], bool whole) {
    if (fam) MarkCleared(fam, x, y, w, h, rgba);
    const auto same_fbo = [fbo](const WaitingClear& c) { return c.fbo == fbo; };
    if (!whole) {
        RunWaitingClearsWhere(same_fbo);
        RunClear({fbo, fam, fb_h, x, y, w, h, flip, {rgba[0], rgba[1], rgba[2], rgba[3]}});
        return;
    }
    // A clear of the same rectangle replaces a waiting one; other waiting clears of that framebuffer
    // (of other rectangles) run first, so their order holds.
    const auto same_rect = [&](const WaitingClear& c) {
        return c.fbo == fbo && c.x == x && c.y == y && c.w == w && c.h == h;
    };
    waiting_clears.erase(std::remove_if(waiting_clears.begin(), waiting_clears.end(), same_rect),
                         waiting_clears.end());
    RunWaitingClearsWhere(same_fbo);
    constexpr std::size_t kMaxWaiting = 8;
    if (waiting_clears.size() == kMaxWaiting) {
        RunClear(waiting_clears.front());
        waiting_clears.erase(waiting_clears.begin());
    }
    waiting_clears.push_back({fbo, fam, fb_h, x, y, w, h, flip, {rgba[0], rgba[1], rgba[2], rgba[3]}});
}

void ForgetWaitingClears(const Family* fam) {
    waiting_clears.erase(std::remove_if(waiting_clears.begin(), waiting_clears.end(),
                                        [fam](const WaitingClear& c) { return c.fam == fam; }),
                         waiting_clears.end());
}

void ForgetFamilyInGl(GLuint tex, GLuint fbo) {
    for (int i = 0; i < 2; ++i)
        if (cache.tex[i] == tex) cache.tex[i] = ~0u;
    if (fbo && cache.fbo == fbo) cache.fbo = ~0u;
    target_dirty = true;
}

TargetInfo CurrentTarget() {
    if (!target_dirty) return target_info;
    TargetInfo t;
    int h = draw_state.target;
    if (h == kKitWindowTarget) {
        if (core().window) {
            int w = 0, hh = 0;
            SDL_GL_GetDrawableSize(core().window, &w, &hh);
            t.ok = w > 0 && hh > 0;
            t.window = true;
            t.w = w;
            t.h = hh;
            t.alpha = false;
        }
    } else if (Image* im = Find(h); im && im->fam->render) {
        EnsureFbo(im->fam);
        t.ok = true;
        t.fam = im->fam;
        t.x = im->x;
        t.y = im->y;
        t.w = im->w;
        t.h = im->h;
        t.alpha = im->fam->alpha;
    }
    target_info = t;
    target_dirty = false;
    return t;
}

namespace {

// The part of the target draws reach: all of it, or the clip inside it.
KitRect DrawnPart(const TargetInfo& t) {
    if (!draw_state.clip_on) return {0, 0, t.w, t.h};
    const int x1 = std::clamp(draw_state.clip[0], 0, t.w), x2 = std::clamp(draw_state.clip[2], x1, t.w);
    const int y1 = std::clamp(draw_state.clip[1], 0, t.h), y2 = std::clamp(draw_state.clip[3], y1, t.h);
    return {x1, y1, x2, y2};
}

void BindTarget(const TargetInfo& t, GLuint program, GLint proj) {
    if (t.window) {
        BindFramebufferRect(0, t.h, 0, 0, t.w, t.h, true);
    } else {
        BindFramebufferRect(t.fam->fbo, t.fam->h, t.x, t.y, t.w, t.h, false);
    }
    if (draw_state.clip_on) {
        // The cut, inside the target, in the framebuffer's rows.
        const KitRect c = DrawnPart(t);
        SetScissor(t.x + c.x1, t.window ? t.h - c.y2 : t.y + c.y1, c.x2 - c.x1, c.y2 - c.y1);
    }
    UseProgram(program);
    const float fw = static_cast<float>(t.w), fh = static_cast<float>(t.h);
    const float window[4] = {2.0f / fw, -2.0f / fh, -1.0f, 1.0f}, image[4] = {2.0f / fw, 2.0f / fh, -1.0f, -1.0f};
    SetUniform(program, proj, 4, t.window ? window : image);
}

// The vertex buffer is one store kept for good and written in ranges one after another: a batch maps
// the range after the last one unsynchronised (no draw still reads it) and draws from it through the
// base vertex. Only when the store is full is it orphaned, once, and writing starts again at its
// start. A fresh store per batch instead churns the driver's heap at a few hundred batches a frame.
// Copies the vertices into the buffer; returns the base vertex of the draw.
GLint Upload(const Vertex* v, std::size_t count) {
    if (ring_at + count > ring_size) {
        ring_size = ring_size == 0 ? kFirstRingVertices : std::min(ring_size * 2, kRingVertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ring_size * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
        ring_at = 0;
    }
    const GLintptr offset = static_cast<GLintptr>(ring_at * sizeof(Vertex));
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(count * sizeof(Vertex));
    void* dst = glMapBufferRange(GL_ARRAY_BUFFER, offset, bytes,
                                 GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    if (dst) {
        std::memcpy(dst, v, static_cast<std::size_t>(bytes));
        glUnmapBuffer(GL_ARRAY_BUFFER);
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, offset, bytes, v);
    }
    const auto base = static_cast<GLint>(ring_at);
    ring_at += count;
    return base;
}

void DrawBatchWith(GLuint program, GLint proj, GLint texel) {
    TargetInfo t = CurrentTarget();
    if (!t.ok || batch.v.empty()) {
        batch.v.clear();
        return;
    }
    if (!waiting_clears.empty()) {
        const GLuint fbo = t.window ? 0 : t.fam->fbo, tex = batch.tex;
        RunWaitingClearsWhere([fbo, tex](const WaitingClear& c) { return c.fbo == fbo || (c.fam && c.fam->tex == tex); });
    }
    BindTarget(t, program, proj);
    BindTexture(0, batch.tex ? batch.tex : gl.white);
    const float size[2] = {batch.tex ? 1.0f / static_cast<float>(batch.tw) : 1.0f,
                           batch.tex ? 1.0f / static_cast<float>(batch.th) : 1.0f};
    SetUniform(program, texel, 2, size);
    BindSampler(0, batch.sampling < 0 ? 0 : batch.sampling);
    SetBlendState(batch.blend);
    // Unblended batches (opaque draws at full opacity) write alpha 1, which a target without alpha holds
    // anyway: with every channel written the rasteriser knows the batch replaces what lies under it, so
    // it reads nothing back, and drops what is still waiting to be drawn in tiles the batch covers.
    SetAlphaWrite(t.alpha || batch.blend == 0);
    if (t.fam) t.fam->uniform = false;
    if (t.fam && !t.fam->blocks.empty()) {
        // The blocks of the target the batch may have written: its corners' bounds, inside the drawn part.
        float x0 = batch.v[0].x, y0 = batch.v[0].y, x1 = x0, y1 = y0;
        for (const Vertex& v : batch.v) {
            x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
            y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
        }
        const KitRect c = DrawnPart(t);
        const int ax = std::max(c.x1, static_cast<int>(std::floor(x0))), bx = std::min(c.x2, static_cast<int>(std::ceil(x1)));
        const int ay = std::max(c.y1, static_cast<int>(std::floor(y0))), by = std::min(c.y2, static_cast<int>(std::ceil(y1)));
        // Every draw mode leaves alpha 1 where it was 1 (mode 17: S.a + 1 - S.a; 18 and 19 keep alpha).
        MarkWritten(t.fam, t.x + ax, t.y + ay, bx - ax, by - ay, true);
        // An unblended quad writes alpha 1 (see SetAlphaWrite above) over every pixel it covers: an
        // upright one on whole pixels covers its rectangle.
        if (batch.blend == 0)
            for (std::size_t i = 0; i + 3 < batch.v.size(); i += 4) {
                const Vertex* v = &batch.v[i];
                if (v[0].x != v[3].x || v[1].x != v[2].x || v[0].y != v[1].y || v[2].y != v[3].y) continue;
                const float qx0 = std::min(v[0].x, v[1].x), qx1 = std::max(v[0].x, v[1].x);
                const float qy0 = std::min(v[0].y, v[3].y), qy1 = std::max(v[0].y, v[3].y);
                if (qx0 != std::floor(qx0) || qx1 != std::floor(qx1) || qy0 != std::floor(qy0) || qy1 != std::floor(qy1))
                    continue;
                const int rx0 = std::max(c.x1, static_cast<int>(qx0)), rx1 = std::min(c.x2, static_cast<int>(qx1));
                const int ry0 = std::max(c.y1, static_cast<int>(qy0)), ry1 = std::min(c.y2, static_cast<int>(qy1));
                if (rx1 > rx0 && ry1 > ry0) MarkOpaque(t.fam, t.x + rx0, t.y + ry0, rx1 - rx0, ry1 - ry0);
            }
    }
    const GLint base = Upload(batch.v.data(), batch.v.size());
    auto quads = static_cast<GLsizei>(batch.v.size() / 4);
    glDrawElementsBaseVertex(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr, base);
    ++gl_draw_calls;
    batch.v.clear();
    batch.clamp = batch.floor = false;
}

inline std::uint16_t Half(int texel2) {
    return static_cast<std::uint16_t>(std::clamp(texel2, 0, 0x7FFF));
}

void WriteQuad(const Quad& q) {
    const DrawState& s = draw_state;
    // The multiplier in 16-bit units, so tint times opacity keeps its precision.
    std::uint16_t mul[4];
    double op = q.no_tint ? 1.0 : s.opacity / 255.0;
    for (int i = 0; i < 3; ++i) {
        double t = q.no_tint ? 1.0 : s.tint[i] / 255.0;
        mul[i] = static_cast<std::uint16_t>(std::lround(q.colour[i] / 255.0 * t * op * 65535.0));
    }
    mul[3] = static_cast<std::uint16_t>(std::lround(op * 65535.0));
    // Half a texel inside the rectangle on each side; a one-texel rectangle clamps to its centre.
    int c0x = 2 * q.cx0 + 1, c1x = 2 * q.cx1 - 1, c0y = 2 * q.cy0 + 1, c1y = 2 * q.cy1 - 1;
    if (c1x < c0x) c0x = c1x = q.cx0 + q.cx1;
    if (c1y < c0y) c0y = c1y = q.cy0 + q.cy1;
    const std::uint16_t cl[4] = {static_cast<std::uint16_t>(Half(c0x) | (q.trans ? 0x8000 : 0)),
                                 static_cast<std::uint16_t>(Half(c0y) | (q.solid ? 0x8000 : 0)), Half(c1x),
                                 Half(c1y)};
    if (!q.trans || q.solid) batch.floor = true;
    if (!q.solid && batch.sampling == 1 && (q.cx0 != 0 || q.cy0 != 0 || q.cx1 != batch.tw || q.cy1 != batch.th))
        batch.clamp = true;
    std::size_t at = batch.v.size();
    batch.v.resize(at + 4);
    Vertex* v = &batch.v[at];
    for (int i = 0; i < 4; ++i) {
        Vertex& o = v[i];
        o.x = static_cast<float>(q.qx[i]);
        o.y = static_cast<float>(q.qy[i]);
        o.u = q.u[i];
        o.v = q.v[i];
        std::memcpy(&o.c0x, cl, sizeof(cl));
        std::memcpy(o.mul, mul, sizeof(mul));
    }
}

// GL cannot sample the texture being drawn into: the quad's source rectangle is copied into scratch
// texture 0 and the quad moved onto the copy. Returns the copy.
GLuint MoveOntoScratch(Family* fam, Quad* q) {
    const int w = q->cx1 - q->cx0, h = q->cy1 - q->cy0;
    GLuint scratch = CopyToScratch(0, fam, q->cx0, q->cy0, w, h);
    for (int i = 0; i < 4; ++i) {
        q->u[i] -= static_cast<float>(q->cx0);
        q->v[i] -= static_cast<float>(q->cy0);
    }
    q->cx0 = 0;
    q->cy0 = 0;
    q->cx1 = w;
    q->cy1 = h;
    return scratch;
}

// An axis-aligned quad over the whole target that replaces every pixel: drawn opaque (or a solid
// rectangle) in mode 17 at full opacity.
bool CoversTargetOpaquely(const Quad& q, const TargetInfo& t) {
    if (q.trans && !q.solid) return false;
    if (draw_state.clip_on && (draw_state.clip[0] > 0 || draw_state.clip[1] > 0 || draw_state.clip[2] < t.w ||
                               draw_state.clip[3] < t.h))
        return false;
    if (!q.no_tint && (draw_state.blend_mode != 17 || draw_state.opacity != 255)) return false;
    if (q.qx[0] != q.qx[3] || q.qx[1] != q.qx[2] || q.qy[0] != q.qy[1] || q.qy[2] != q.qy[3]) return false;
    return std::min(q.qx[0], q.qx[1]) <= 0 && std::max(q.qx[0], q.qx[1]) >= t.w && std::min(q.qy[0], q.qy[2]) <= 0 &&
           std::max(q.qy[0], q.qy[2]) >= t.h;
}

bool OutsideTarget(const Quad& q, const TargetInfo& t) {
    double x0 = std::min({q.qx[0], q.qx[1], q.qx[2], q.qx[3]});
    double x1 = std::max({q.qx[0], q.qx[1], q.qx[2], q.qx[3]});
    double y0 = std::min({q.qy[0], q.qy[1], q.qy[2], q.qy[3]});
    double y1 = std::max({q.qy[0], q.qy[1], q.qy[2], q.qy[3]});
    if (x1 <= 0 || y1 <= 0 || x0 >= t.w || y0 >= t.h || x1 <= x0 || y1 <= y0) return true;
    const int* c = draw_state.clip;
    return draw_state.clip_on && (x1 <= c[0] || y1 <= c[1] || x0 >= c[2] || y0 >= c[3]);
}

// An axis-aligned, unmirrored quad at its texels' own size on whole pixels and whole texels: every
// pixel centre falls on a texel centre.
bool OneTexelPerPixel(const Quad& q) {
    if (q.qx[0] != q.qx[3] || q.qx[1] != q.qx[2] || q.qy[0] != q.qy[1] || q.qy[2] != q.qy[3]) return false;
    const double w = q.qx[1] - q.qx[0], h = q.qy[3] - q.qy[0];
    if (q.u[0] != q.u[3] || q.u[1] != q.u[2] || q.v[0] != q.v[1] || q.v[2] != q.v[3]) return false;
    if (w <= 0 || h <= 0 || w != q.u[1] - q.u[0] || h != q.v[3] - q.v[0]) return false;
    return q.qx[0] == std::floor(q.qx[0]) && q.qy[0] == std::floor(q.qy[0]) && w == std::floor(w) &&
           h == std::floor(h) && q.u[0] == std::floor(q.u[0]) && q.v[0] == std::floor(q.v[0]);
}

// An opaque image at its own size, unmirrored and on whole pixels, drawn opaque into an opaque target
// in mode 17 at full opacity with no tint: every pixel it writes is its texel, so a framebuffer copy
// writes the same pixels with no blending. Both families are opaque, so the alpha the copy carries over
// is 1 on either side.
bool CopiesAsBlit(const Family* fam, const Quad& q, const TargetInfo& t) {
    if (q.solid || q.trans || !fam || fam->alpha || t.alpha || fam == t.fam) return false;
    if (q.colour[0] != 255 || q.colour[1] != 255 || q.colour[2] != 255) return false;
    const DrawState& s = draw_state;
    if (s.blend_mode != 17) return false;
    if (!q.no_tint && (s.opacity != 255 || s.tint[0] != 255 || s.tint[1] != 255 || s.tint[2] != 255)) return false;
    return OneTexelPerPixel(q);
}

// ---- leaving out what an image's clear texels would not change ----
//
// A texel of all zeros drawn blended (modes 17, 18 and 19 on premultiplied colour) leaves the pixel
// under it exactly as it was, and a wholly opaque texel drawn in mode 17 at full opacity replaces it.
// So a large draw of an image whose blocks are known is cut, by the scissor, to bands of the target
// that reach texels other than clear ones, and a band that reaches only opaque texels is drawn without
// blending. The scissor leaves the triangles and their interpolation as they are: every pixel drawn is
// the same pixel.

// A texel rectangle (x0, y0 inclusive, x1, y1 exclusive), and what its blocks hold: bit 0 some texel
// that is not clear, bit 1 some texel that is not opaque.
int BlocksIn(const Family* fam, int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, fam->w);
    y1 = std::min(y1, fam->h);
    if (x1 <= x0 || y1 <= y0) return 0;
    const int bx0 = x0 / kBlock, bx1 = (x1 + kBlock - 1) / kBlock;
    const int by0 = y0 / kBlock, by1 = (y1 + kBlock - 1) / kBlock;
    int what = 0;
    for (int by = by0; by < by1 && what != 3; ++by) {
        const std::uint8_t* row = fam->blocks.data() + static_cast<std::size_t>(by) * BlocksAcross(fam);
        for (int bx = bx0; bx < bx1; ++bx) {
            if (row[bx] != kClearBlock) what |= 1;
            if (row[bx] != kOpaqueBlock) what |= 2;
        }
    }
    return what;
}

// The map from target pixels back to texels of a quad that is a parallelogram in both (the two
// triangles then share one affine interpolation).
struct TexelMap {
    double ox = 0, oy = 0, u0 = 0, v0 = 0;  // the first corner
    double a = 0, b = 0, c = 0, d = 0;      // texel offset = [a b; c d] x pixel offset
    bool axis_aligned = false;              // texel columns run along pixel columns
    void Texel(double x, double y, double* u, double* v) const {
        *u = u0 + a * (x - ox) + b * (y - oy);
        *v = v0 + c * (x - ox) + d * (y - oy);
    }
};

bool MapOf(const Quad& q, TexelMap* m) {
    constexpr double kSlack = 1e-3;
    if (std::fabs(q.qx[0] + q.qx[2] - q.qx[1] - q.qx[3]) > kSlack ||
        std::fabs(q.qy[0] + q.qy[2] - q.qy[1] - q.qy[3]) > kSlack ||
        std::fabs(double(q.u[0]) + q.u[2] - q.u[1] - q.u[3]) > kSlack ||
        std::fabs(double(q.v[0]) + q.v[2] - q.v[1] - q.v[3]) > kSlack)
        return false;
    // Pixel offsets of corners 1 and 3 and their texel offsets: T = K P, K = Tm Pm^-1.
    const double p1x = q.qx[1] - q.qx[0], p1y = q.qy[1] - q.qy[0], p3x = q.qx[3] - q.qx[0], p3y = q.qy[3] - q.qy[0];
    const double t1u = double(q.u[1]) - q.u[0], t1v = double(q.v[1]) - q.v[0];
    const double t3u = double(q.u[3]) - q.u[0], t3v = double(q.v[3]) - q.v[0];
    const double det = p1x * p3y - p3x * p1y;
    if (std::fabs(det) < 1e-6) return false;
    const double i00 = p3y / det, i01 = -p3x / det, i10 = -p1y / det, i11 = p1x / det;
    m->ox = q.qx[0];
    m->oy = q.qy[0];
    m->u0 = q.u[0];
    m->v0 = q.v[0];
    m->a = t1u * i00 + t3u * i10;
    m->b = t1u * i01 + t3u * i11;
    m->c = t1v * i00 + t3v * i10;
    m->d = t1v * i01 + t3v * i11;
    m->axis_aligned = std::fabs(m->b) < 1e-9 && std::fabs(m->c) < 1e-9;
    return true;
}

// The texels pixels of a target rectangle may read: the rectangle's corners mapped back, widened by
// two texels (bilinear sampling reads the texels round a point, and the clamp moves it by half a texel).
void TexelsOf(const TexelMap& m, double x0, double y0, double x1, double y1, int* t) {
    double us[4], vs[4];
    m.Texel(x0, y0, &us[0], &vs[0]);
    m.Texel(x1, y0, &us[1], &vs[1]);
    m.Texel(x1, y1, &us[2], &vs[2]);
    m.Texel(x0, y1, &us[3], &vs[3]);
    t[0] = static_cast<int>(std::floor(*std::min_element(us, us + 4))) - 2;
    t[1] = static_cast<int>(std::floor(*std::min_element(vs, vs + 4))) - 2;
    t[2] = static_cast<int>(std::ceil(*std::max_element(us, us + 4))) + 2;
    t[3] = static_cast<int>(std::ceil(*std::max_element(vs, vs + 4))) + 2;
}

struct Band {
    KitRect r;    // in the target, inside the drawn part
    bool opaque;  // reaches only opaque texels: drawn without blending
};

constexpr int kBandRows = 32;            // the target is cut into bands this many rows tall
constexpr double kSplitArea = 128 * 128;  // smaller draws are drawn whole
constexpr std::size_t kMaxBands = 16;

// The bands of the target a draw of an image whose blocks are known must cover. False: draw it whole as
// it is.
// True with no bands: it changes no pixel.
bool BandsOf(const Family* fam, const Quad& q, const TargetInfo& t, bool may_replace, std::vector<Band>* out) {
    out->clear();
    if (fam->blocks.empty() || fam->straight || !q.trans || q.solid) return false;
    // Sampling stays inside the quad's own texels (give or take the clamp's half texel).
    const float umin = std::min({q.u[0], q.u[1], q.u[2], q.u[3]}), umax = std::max({q.u[0], q.u[1], q.u[2], q.u[3]});
    const float vmin = std::min({q.v[0], q.v[1], q.v[2], q.v[3]}), vmax = std::max({q.v[0], q.v[1], q.v[2], q.v[3]});
    if (umin < q.cx0 - 1 || umax > q.cx1 + 1 || vmin < q.cy0 - 1 || vmax > q.cy1 + 1) return false;
    const int all = BlocksIn(fam, static_cast<int>(std::floor(umin)) - 2, static_cast<int>(std::floor(vmin)) - 2,
                             static_cast<int>(std::ceil(umax)) + 2, static_cast<int>(std::ceil(vmax)) + 2);
    if ((all & 1) == 0) return true;  // every texel it reads is clear
    const KitRect c = DrawnPart(t);
    const double x0 = std::max<double>(c.x1, std::floor(std::min({q.qx[0], q.qx[1], q.qx[2], q.qx[3]})));
    const double x1 = std::min<double>(c.x2, std::ceil(std::max({q.qx[0], q.qx[1], q.qx[2], q.qx[3]})));
    const double y0 = std::max<double>(c.y1, std::floor(std::min({q.qy[0], q.qy[1], q.qy[2], q.qy[3]})));
    const double y1 = std::min<double>(c.y2, std::ceil(std::max({q.qy[0], q.qy[1], q.qy[2], q.qy[3]})));
    if (x1 <= x0 || y1 <= y0 || (x1 - x0) * (y1 - y0) < kSplitArea) return false;
    TexelMap m;
    if (!MapOf(q, &m)) return false;
    int tx[4];
    // Each band of rows is narrowed to the block columns that hold something other than clear texels;
    // with `split`, into one part for each run of such columns that a wide clear gap separates. Parts
    // of one band never overlap: a wide gap is wider than the two parts' widening (two texels and a
    // pixel on each side, and a pixel of rounding). A band of one part joins the one above when that is
    // a single part too.
    const auto cut = [&](bool split) {
        out->clear();
        bool above_single = false;
        // A gap is wide when it leaves out at least 48 pixels beyond what the two parts' widening takes.
        const double px_per_texel = m.axis_aligned ? 1.0 / std::fabs(m.a) : 1;
        const int gap_blocks = static_cast<int>(std::ceil((48 + 2 * (2 * px_per_texel + 1)) / px_per_texel / kBlock));
        std::vector<std::pair<int, int>> runs;
        for (double by = y0; by < y1; by += kBandRows) {
            const double ey = std::min(y1, by + kBandRows);
            TexelsOf(m, x0, by, x1, ey, tx);
            if ((BlocksIn(fam, tx[0], tx[1], tx[2], tx[3]) & 1) == 0) {  // nothing but clear texels
                above_single = false;
                continue;
            }
            runs.clear();
            if (m.axis_aligned) {
                const int cb0 = std::max(tx[0], 0) / kBlock, cb1 = (std::min(tx[2], fam->w) + kBlock - 1) / kBlock;
                for (int cb = cb0; cb < cb1; ++cb) {
                    if ((BlocksIn(fam, cb * kBlock, tx[1], cb * kBlock + kBlock, tx[3]) & 1) == 0) continue;
                    if (!runs.empty() && (!split || cb - runs.back().second - 1 < gap_blocks)) runs.back().second = cb;
                    else runs.push_back({cb, cb});
                }
                if (runs.empty()) continue;
            }
            const bool single = runs.size() <= 1;
            for (std::size_t k = 0; k < std::max<std::size_t>(runs.size(), 1); ++k) {
                double bx0 = x0, bx1 = x1;
                if (m.axis_aligned) {
                    const double ua = runs[k].first * kBlock - 2, ub = (runs[k].second + 1) * kBlock + 2;
                    const double xa = m.ox + (ua - m.u0) / m.a, xb = m.ox + (ub - m.u0) / m.a;
                    bx0 = std::max(x0, std::floor(std::min(xa, xb)) - 1);
                    bx1 = std::min(x1, std::ceil(std::max(xa, xb)) + 1);
                    if (bx1 <= bx0) continue;
                }
                TexelsOf(m, bx0, by, bx1, ey, tx);
                const int what = BlocksIn(fam, tx[0], tx[1], tx[2], tx[3]);
                const Band band{{static_cast<int>(bx0), static_cast<int>(by), static_cast<int>(bx1), static_cast<int>(ey)},
                                may_replace && (what & 2) == 0};
                // A band joins the one above when both are drawn alike and their union wastes little; a
                // blended band may take in any pixels (clear texels change nothing), an opaque one only
                // pixels that read opaque texels.
                if (single && above_single && !out->empty()) {
                    Band& up = out->back();
                    const KitRect u{std::min(up.r.x1, band.r.x1), up.r.y1, std::max(up.r.x2, band.r.x2), band.r.y2};
                    const double area = double(u.x2 - u.x1) * (u.y2 - u.y1);
                    const double parts = double(up.r.x2 - up.r.x1) * (up.r.y2 - up.r.y1) +
                                         double(band.r.x2 - band.r.x1) * (band.r.y2 - band.r.y1);
                    bool joins = up.r.y2 == band.r.y1 && up.opaque == band.opaque && area <= parts * 1.1 + 2048;
                    if (joins && band.opaque) {
                        TexelsOf(m, u.x1, u.y1, u.x2, u.y2, tx);
                        joins = (BlocksIn(fam, tx[0], tx[1], tx[2], tx[3]) & 2) == 0;
                    }
                    if (joins) {
                        up.r = u;
                        continue;
                    }
                }
                out->push_back(band);
            }
            above_single = single;
        }
    };
    cut(m.axis_aligned);
    if (m.axis_aligned && out->size() > kMaxBands) cut(false);
    // Too many bands cost more in draw calls than they save: neighbours are joined, blended.
    while (out->size() > kMaxBands) {
        std::size_t best = 0;
        double best_cost = 1e300;
        for (std::size_t i = 0; i + 1 < out->size(); ++i) {
            const KitRect& a = (*out)[i].r;
            const KitRect& b = (*out)[i + 1].r;
            const double cost = double(std::max(a.x2, b.x2) - std::min(a.x1, b.x1)) * (b.y2 - a.y1) -
                                double(a.x2 - a.x1) * (a.y2 - a.y1) - double(b.x2 - b.x1) * (b.y2 - b.y1);
            if (cost < best_cost) best_cost = cost, best = i;
        }
        Band& a = (*out)[best];
        const Band& b = (*out)[best + 1];
        a.r = {std::min(a.r.x1, b.r.x1), a.r.y1, std::max(a.r.x2, b.r.x2), b.r.y2};
        a.opaque = false;
        out->erase(out->begin() + static_cast<std::ptrdiff_t>(best) + 1);
    }
    // Worth the extra draws only when a good part of the target is left out.
    double kept = 0;
    for (const Band& b : *out) kept += double(b.r.x2 - b.r.x1) * (b.r.y2 - b.r.y1);
    bool any_opaque = false;
    for (const Band& b : *out) any_opaque |= b.opaque;
    if (!any_opaque && kept > 0.8 * (x1 - x0) * (y1 - y0)) return false;
    return true;
}

void BlitQuad(Family* fam, const Quad& q, const TargetInfo& t) {
    Flush();
    RunWaitingClears(fam, t.fam, t.window);
    EnsureFbo(fam);
    // The copy is cut to the target and the clip here, and runs with the scissor off.
    const KitRect c = DrawnPart(t);
    const int qx = static_cast<int>(q.qx[0]), qy = static_cast<int>(q.qy[0]);
    const int dx1 = std::max(c.x1, qx), dx2 = std::min(c.x2, qx + static_cast<int>(q.qx[1] - q.qx[0]));
    const int dy1 = std::max(c.y1, qy), dy2 = std::min(c.y2, qy + static_cast<int>(q.qy[3] - q.qy[0]));
    if (dx2 <= dx1 || dy2 <= dy1) return;
    const int sx = static_cast<int>(q.u[0]) + dx1 - qx, sy = static_cast<int>(q.v[0]) + dy1 - qy;
    const int w = dx2 - dx1, h = dy2 - dy1;
    if (t.fam) MarkWritten(t.fam, t.x + dx1, t.y + dy1, w, h);
    if (t.window) BindFramebufferRect(0, t.h, 0, 0, t.w, t.h, true);
    else BindFramebufferRect(t.fam->fbo, t.fam->h, t.x, t.y, t.w, t.h, false);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fam->fbo);
    glDisable(GL_SCISSOR_TEST);
    if (t.window)  // the window's rows run bottom up: the copy is turned over on the way
        glBlitFramebuffer(sx, sy, sx + w, sy + h, dx1, t.h - dy1, dx2, t.h - dy2, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    else
        glBlitFramebuffer(sx, sy, sx + w, sy + h, t.x + dx1, t.y + dy1, t.x + dx2, t.y + dy2, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, cache.fbo);
}

}  // namespace

namespace {

std::vector<Band> scratch_bands;

// A one-texel texture holding what a clear of a family to `rgba` left in each of its texels: it is
// cleared the same way, so its texel is the same to the bit.
GLuint SwatchOf(const float rgba[4]) {
    for (const Gl::Swatch& w : gl.swatches)
        if (std::equal(rgba, rgba + 4, w.rgba)) return w.tex;
    constexpr std::size_t kMaxSwatches = 8;
    if (gl.swatches.size() == kMaxSwatches) {
        Flush();  // the batch may still sample the oldest
        ForgetFamilyInGl(gl.swatches.front().tex, gl.swatches.front().fbo);
        glDeleteFramebuffers(1, &gl.swatches.front().fbo);
        glDeleteTextures(1, &gl.swatches.front().tex);
        gl.swatches.erase(gl.swatches.begin());
    }
    Gl::Swatch w{{rgba[0], rgba[1], rgba[2], rgba[3]}, 0, 0};
    glGenTextures(1, &w.tex);
    BindTexture(0, w.tex);
    TextureStorage(1, 1, nullptr);
    glGenFramebuffers(1, &w.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, w.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, w.tex, 0);
    cache.fbo = w.fbo;
    BindFramebufferRect(w.fbo, 1, 0, 0, 1, 1, false);
    SetAlphaWrite(true);
    glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    InvalidateTarget();
    gl.swatches.push_back(w);
    return w.tex;
}

// The quad drawn once in each band, the band as the scissor.
void DrawBands(Family* fam, const Quad& q, int sampling, int mode, const std::vector<Band>& bands) {
    if (bands.empty()) return;
    Flush();
    const bool clip_on = draw_state.clip_on;
    int clip[4];
    std::copy(draw_state.clip, draw_state.clip + 4, clip);
    for (const Band& b : bands) {
        draw_state.clip_on = true;
        draw_state.clip[0] = b.r.x1;
        draw_state.clip[1] = b.r.y1;
        draw_state.clip[2] = b.r.x2;
        draw_state.clip[3] = b.r.y2;
        InvalidateTarget();
        batch.tex = fam->tex;
        batch.tw = fam->w;
        batch.th = fam->h;
        batch.sampling = sampling;
        batch.blend = b.opaque ? 0 : mode;
        WriteQuad(q);
        Flush();
    }
    draw_state.clip_on = clip_on;
    std::copy(clip, clip + 4, draw_state.clip);
    InvalidateTarget();
}

}  // namespace

void Flush() {
    if (batch.v.empty()) return;
    int v = (batch.clamp ? 1 : 0) | (batch.floor ? 2 : 0);
    DrawBatchWith(gl.main_prog[v], gl.main_proj[v], gl.main_texel[v]);
}

void AppendQuad(Family* fam, const Quad& q) {
    if (!SendToGl()) return;
    if (!q.no_tint && draw_state.opacity <= 0) return;
    TargetInfo t = CurrentTarget();
    if (!t.ok || OutsideTarget(q, t)) return;
    // Bilinear sampling at texel centres weighs only the texel itself: nearest sampling gives the same
    // pixels for less work.
    int sampling = draw_state.sampling && !OneTexelPerPixel(q) ? draw_state.sampling : 0;
    int mode = draw_state.blend_mode;
    // A quad whose every pixel comes out opaque (an opaque draw or a solid rectangle at full opacity)
    // replaces what lies under it in mode 17, to the bit: blending would only read each pixel for nothing.
    if (mode == 17 && (!q.trans || q.solid) && (q.no_tint || draw_state.opacity == 255)) mode = 0;
    if (!waiting_clears.empty() && CoversTargetOpaquely(q, t) && (q.solid || fam != t.fam)) {
        const GLuint fbo = t.window ? 0 : t.fam->fbo;
        waiting_clears.erase(std::remove_if(waiting_clears.begin(), waiting_clears.end(),
                                            [&](const WaitingClear& c) {
                                                return c.fbo == fbo && c.x == t.x && c.y == t.y && c.w == t.w &&
                                                       c.h == t.h;
                                            }),
                             waiting_clears.end());
    }
    if (CopiesAsBlit(fam, q, t)) {
        BlitQuad(fam, q, t);
        return;
    }
    if (q.solid) {
        // Solid rectangles sample nothing, so they join a batch of any texture and sampling.
        if (!batch.v.empty() && batch.blend != mode) Flush();
        if (batch.v.empty()) {
            batch.tex = 0;
            batch.sampling = -1;
        }
        batch.blend = mode;
    } else if (fam == t.fam) {
        // Drawn from a copy of the source rectangle, at once.
        Flush();
        Quad c = q;
        batch.tex = MoveOntoScratch(fam, &c);
        batch.tw = ScratchW(0);
        batch.th = ScratchH(0);
        batch.sampling = sampling;
        batch.blend = mode;
        WriteQuad(c);
        Flush();
        batch.tex = 0;
        return;
    } else {
        std::vector<Band>& bands = scratch_bands;
        if (BandsOf(fam, q, t, mode == 17 && (q.no_tint || draw_state.opacity == 255), &bands)) {
            DrawBands(fam, q, sampling, mode, bands);
            return;
        }
        // A family of one colour is read from a one-texel swatch of it: every texel it samples is that
        // colour, and a tiny texture stays in the cache where a screen-sized one streams through it.
        const bool one_colour = fam->uniform && !fam->straight;
        GLuint tex = one_colour ? SwatchOf(fam->uniform_rgba) : fam->tex;
        if (one_colour) sampling = 0;
        bool joins = !batch.v.empty() && (batch.tex == tex || batch.tex == 0) &&
                     (batch.sampling == sampling || batch.sampling < 0) && batch.blend == mode;
        if (!joins) {
            Flush();
            batch.blend = mode;
        }
        batch.tex = tex;
        batch.tw = one_colour ? 1 : fam->w;
        batch.th = one_colour ? 1 : fam->h;
        batch.sampling = sampling;
        if (one_colour) {
            Quad c = q;
            std::fill(c.u, c.u + 4, 0.5f);
            std::fill(c.v, c.v + 4, 0.5f);
            c.cx0 = c.cy0 = 0;
            c.cx1 = c.cy1 = 1;
            if (batch.v.size() >= static_cast<std::size_t>(kMaxBatchQuads) * 4) Flush();
            WriteQuad(c);
            return;
        }
    }
    if (batch.v.size() >= static_cast<std::size_t>(kMaxBatchQuads) * 4) Flush();
    WriteQuad(q);
}

// A transition draw: its own program with the wipe image on unit 1, drawn at once.
void DrawTransitionQuad(Family* fam, const Quad& q, Family* wipe, const int wipe_rect[4], const float img[4],
                        float t, float g) {
    if (!SendToGl()) return;
    TargetInfo ti = CurrentTarget();
    if (!ti.ok || OutsideTarget(q, ti)) return;
    Flush();
    RunWaitingClears(fam, wipe, ti.window);
    if (ti.fam) RunWaitingClears(ti.fam);
    GLuint tex = fam->tex;
    Quad c = q;
    float im[4] = {img[0], img[1], img[2], img[3]};
    if (fam == ti.fam) {
        im[0] -= static_cast<float>(q.cx0);
        im[1] -= static_cast<float>(q.cy0);
        tex = MoveOntoScratch(fam, &c);
    }
    GLuint wipe_tex = wipe->tex;
    int wr[4] = {wipe_rect[0], wipe_rect[1], wipe_rect[2], wipe_rect[3]};
    if (wipe == ti.fam) {
        wipe_tex = CopyToScratch(1, wipe, wr[0], wr[1], wr[2], wr[3]);
        wr[0] = 0;
        wr[1] = 0;
    }
    UseProgram(gl.trans_prog);
    glUniform4f(gl.trans_img, im[0], im[1], im[2], im[3]);
    glUniform4i(gl.trans_wipe_rect, wr[0], wr[1], wr[2], wr[3]);
    glUniform2f(gl.trans_edge, t, g);
    BindTexture(1, wipe_tex);
    batch.tex = tex;
    batch.tw = tex == fam->tex ? fam->w : ScratchW(0);
    batch.th = tex == fam->tex ? fam->h : ScratchH(0);
    batch.sampling = draw_state.sampling;
    batch.blend = draw_state.blend_mode;
    WriteQuad(c);
    DrawBatchWith(gl.trans_prog, gl.trans_proj, gl.trans_texel);
    batch.tex = 0;
}

void DrawPass(GLuint program, GLint proj, Family* dest, int dx, int dy, int w, int h, float u0, float v0,
              int blend) {
    // The destination's clear, and those of the families whose textures the pass reads.
    RunWaitingClears(dest);
    if (!waiting_clears.empty())
        RunWaitingClearsWhere([](const WaitingClear& c) {
            return c.fam && (c.fam->tex == cache.tex[0] || c.fam->tex == cache.tex[1]);
        });
    EnsureFbo(dest);
    MarkWritten(dest, dx, dy, w, h);
    BindFramebufferRect(dest->fbo, dest->h, dx, dy, w, h, false);
    const float projection[4] = {2.0f / static_cast<float>(w), 2.0f / static_cast<float>(h), -1.0f, -1.0f};
    SetUniform(program, proj, 4, projection);
    UseProgram(program);
    SetBlendState(blend);
    SetAlphaWrite(dest->alpha);
    Vertex v[4] = {};
    const float px[4] = {0, static_cast<float>(w), static_cast<float>(w), 0};
    const float py[4] = {0, 0, static_cast<float>(h), static_cast<float>(h)};
    for (int k = 0; k < 4; ++k) {
        v[k].x = px[k];
        v[k].y = py[k];
        v[k].u = u0 + px[k];
        v[k].v = v0 + py[k];
    }
    glDrawElementsBaseVertex(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr, Upload(v, 4));
    ++gl_draw_calls;
}

void EnsureFbo(Family* fam) {
    if (fam->fbo || !fam->tex) return;
    glGenFramebuffers(1, &fam->fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fam->fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fam->tex, 0);
    cache.fbo = fam->fbo;
}

GLuint CopyToScratch(int slot, Family* fam, int x, int y, int w, int h) {
    RunWaitingClears(fam);
    EnsureFbo(fam);
    if (gl.scratch_w[slot] < w || gl.scratch_h[slot] < h) {
        int nw = std::max(w, gl.scratch_w[slot]), nh = std::max(h, gl.scratch_h[slot]);
        if (!gl.scratch_tex[slot]) {
            glGenTextures(1, &gl.scratch_tex[slot]);
            glGenFramebuffers(1, &gl.scratch_fbo[slot]);
        }
        glBindTexture(GL_TEXTURE_2D, gl.scratch_tex[slot]);
        TextureStorage(nw, nh, nullptr);
        cache.tex[0] = ~0u;  // unit 0 is the active unit; its binding changed
        glBindFramebuffer(GL_FRAMEBUFFER, gl.scratch_fbo[slot]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gl.scratch_tex[slot], 0);
        gl.scratch_w[slot] = nw;
        gl.scratch_h[slot] = nh;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fam->fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, gl.scratch_fbo[slot]);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(x, y, x + w, y + h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glEnable(GL_SCISSOR_TEST);
    cache.fbo = ~0u;
    return gl.scratch_tex[slot];
}

Family* SpareFor(Family* fam) {
    if (!fam->alpha || !fam->tex) return nullptr;
    for (auto& s : gl.spares)
        if (s->w == fam->w && s->h == fam->h) return s.get();
    // A few sizes are in use at a time (the game's canvases); the oldest spare makes room.
    constexpr std::size_t kMaxSpares = 4;
    if (gl.spares.size() == kMaxSpares) {
        Family* old = gl.spares.front().get();
        ForgetFamilyInGl(old->tex, old->fbo);
        glDeleteFramebuffers(1, &old->fbo);
        glDeleteTextures(1, &old->tex);
        gl.spares.erase(gl.spares.begin());
    }
    auto spare = std::make_unique<Family>();
    spare->w = fam->w;
    spare->h = fam->h;
    spare->render = true;
    glGenTextures(1, &spare->tex);
    BindTexture(0, spare->tex);
    TextureStorage(spare->w, spare->h, nullptr);
    EnsureFbo(spare.get());
    gl.spares.push_back(std::move(spare));
    return gl.spares.back().get();
}

void AdoptSpare(Family* fam, Family* spare) {
    fam->blocks.clear();
    fam->uniform = false;
    std::swap(fam->tex, spare->tex);
    std::swap(fam->fbo, spare->fbo);
    InvalidateTarget();
}

bool ReadFamilyPixels(Family* fam, int x, int y, int w, int h, std::uint8_t* rgba) {
    if (!gl.ready || !fam->tex) return false;
    Flush();
    RunWaitingClears(fam);
    EnsureFbo(fam);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fam->fbo);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    cache.fbo = ~0u;
    return glGetError() == GL_NO_ERROR;
}

bool ReadFamilyPixelsAsStored(Family* fam, int x, int y, int w, int h, std::uint8_t* out, bool* bgra) {
    if (!gl.ready || !fam->tex) return false;
    Flush();
    RunWaitingClears(fam);
    EnsureFbo(fam);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fam->fbo);
    // Read in the order the texture keeps its channels, a plain copy; turning them costs a pass of its own.
    *bgra = window_order;
    glReadPixels(x, y, w, h, window_order ? GL_BGRA : GL_RGBA, GL_UNSIGNED_BYTE, out);
    cache.fbo = ~0u;
    return glGetError() == GL_NO_ERROR;
}

bool ReadWindowPixels(int x, int y, int w, int h, std::uint8_t* rgba) {
    if (!gl.ready || !core().window) return false;
    Flush();
    RunWaitingClears(nullptr, nullptr, true);
    int ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(core().window, &ww, &wh);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    glReadPixels(x, wh - (y + h), w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    cache.fbo = ~0u;
    std::size_t stride = static_cast<std::size_t>(w) * 4;
    for (int r = 0; r < h; ++r)
        std::memcpy(rgba + static_cast<std::size_t>(r) * stride,
                    rows.data() + static_cast<std::size_t>(h - 1 - r) * stride, stride);
    return glGetError() == GL_NO_ERROR;
}

KitDrawRecord NewRecord(KitOp op, int handle) {
    KitDrawRecord r{};
    r.op = op;
    r.handle = handle;
    return r;
}

void Record(KitDrawRecord r) {
    const DrawState& s = draw_state;
    r.frame = CurrentFrame();
    r.target = s.target;
    r.blend_mode = s.blend_mode;
    r.blend_param = s.opacity;
    r.sampling = s.sampling;
    r.tint[0] = s.tint[0];
    r.tint[1] = s.tint[1];
    r.tint[2] = s.tint[2];
    record_log.push_back(std::move(r));
}

void ShutdownCore() {
    Flush();
    waiting_clears.clear();
    if (gl.ready) {
        PassesShutdown();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        for (GLuint p : gl.main_prog) glDeleteProgram(p);
        glDeleteProgram(gl.trans_prog);
        glDeleteBuffers(1, &gl.vbo);
        glDeleteBuffers(1, &gl.ibo);
        glDeleteVertexArrays(1, &gl.vao);
        glDeleteSamplers(2, gl.samplers);
        glDeleteTextures(1, &gl.white);
        for (const Gl::Swatch& w : gl.swatches) {
            glDeleteFramebuffers(1, &w.fbo);
            glDeleteTextures(1, &w.tex);
        }
        for (int i = 0; i < 2; ++i) {
            if (gl.scratch_tex[i]) glDeleteTextures(1, &gl.scratch_tex[i]);
            if (gl.scratch_fbo[i]) glDeleteFramebuffers(1, &gl.scratch_fbo[i]);
        }
        for (auto& spare : gl.spares) {
            glDeleteFramebuffers(1, &spare->fbo);
            glDeleteTextures(1, &spare->tex);
        }
    }
    gl = Gl{};
    cache = Cache{};
    batch = Batch{};
    draw_state = DrawState{};
    target_dirty = true;
}

}  // namespace kit::gfx

namespace kit {

int GfxStartup() {
    gfx::ShutdownCore();
    gfx::record_log.clear();
    gfx::gl_draw_calls = 0;
    if (!core().gl) return -1;
    if (epoxy_gl_version() < 33) {
        KitLogFormat("OpenGL 3.3 is needed; the context gives %d.%d", epoxy_gl_version() / 10,
                     epoxy_gl_version() % 10);
        return -1;
    }
    if (!gfx::MakeObjects()) {
        gfx::ShutdownCore();
        return -1;
    }
    gfx::gl.ready = true;
    return 0;
}

void GfxShutdown() {
    gfx::ImagesShutdown();
    gfx::ShutdownCore();
}

bool GfxRecording() { return gfx::Recording(); }
bool GfxRecordOnly() { return gfx::RecordOnly(); }
void GfxRecord(const KitDrawRecord& record) {
    if (gfx::Recording()) gfx::Record(record);
}
void GfxFlush() { gfx::Flush(); }

}  // namespace kit

int KitTestDrawCallCount() {
    kit::gfx::Flush();
    return kit::gfx::gl_draw_calls;
}

std::vector<KitDrawRecord> KitRecorderTake() {
    std::vector<KitDrawRecord> out;
    out.swap(kit::gfx::record_log);
    return out;
}

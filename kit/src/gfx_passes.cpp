// Image operations as single shader passes: the colour-form filters 10 and 9 and the image blends
// (channel select, screen, hard light); the field's reflections and the title's shine mask use them.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "gfx_internal.h"

namespace kit::gfx {
namespace {

const char* kPassVs = R"(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
uniform vec4 u_proj;
out vec2 v_texel;
void main() {
    v_texel = a_uv;
    gl_Position = vec4(a_pos * u_proj.xy + u_proj.zw, 0.0, 1.0);
}
)";

const char* kFilterFs = R"(#version 330 core
in vec2 v_texel;
uniform sampler2D u_src;
uniform int u_mode;
out vec4 o;
void main() {
    vec4 s = texelFetch(u_src, ivec2(floor(v_texel)), 0);
    if (u_mode == 10)
        s.rgb = s.a > 0.0 ? min(s.rgb / s.a, vec3(1.0)) : vec3(0.0);
    else
        s.rgb *= s.a;
    o = s;
}
)";

// Both operands in straight form, the blend computed, mixed with the base by the ratio, and written in
// the destination's form. Blend texels outside the blend image read as (0, 0, 0, 0). One program per
// blend type (TYPE 1, 5 or 12), so no pixel branches on the type; channel select picks its channels
// through two 0/1 matrices rather than indexing an array per pixel, which a software rasteriser
// cannot keep in registers.
const char* kBlendFs = R"(
in vec2 v_texel;
uniform sampler2D u_base;
uniform sampler2D u_blend;
uniform vec2 u_shift;        // blend texel = base texel + shift
uniform vec4 u_blend_rect;   // the blend image's texels: x0, y0, x1, y1 (exclusive)
uniform vec4 u_forms;        // 1 where straight: base, blend image, destination; w: the ratio / 255
#if TYPE == 1
uniform mat4 u_from_base;    // result channel k takes base channel j where column j, row k is 1
uniform mat4 u_from_blend;
#endif
out vec4 o;
vec4 Straight(vec4 c, float straight) {
    float k = straight > 0.5 ? 1.0 : (c.a > 0.0 ? 1.0 / c.a : 0.0);
    return vec4(min(c.rgb * k, vec3(1.0)), c.a);
}
void main() {
    vec2 bt = floor(v_texel);
    vec4 b = Straight(texelFetch(u_base, ivec2(bt), 0), u_forms.x);
    vec2 lt = bt + u_shift;
    vec4 l = vec4(0.0);
    if (all(greaterThanEqual(lt, u_blend_rect.xy)) && all(lessThan(lt, u_blend_rect.zw)))
        l = Straight(texelFetch(u_blend, ivec2(lt), 0), u_forms.y);
#if TYPE == 1
    vec4 res = u_from_base * b + u_from_blend * l;
#elif TYPE == 5
    vec4 res = vec4(1.0 - (1.0 - b.rgb) * (1.0 - l.rgb), b.a);
#else
    vec3 lo = 2.0 * b.rgb * l.rgb;
    vec3 hi = 1.0 - 2.0 * (1.0 - b.rgb) * (1.0 - l.rgb);
    vec4 res = vec4(mix(hi, lo, vec3(lessThanEqual(l.rgb, vec3(0.5)))), b.a);
#endif
    vec4 r = b + (res - b) * u_forms.w;
    if (u_forms.z < 0.5) r.rgb *= r.a;
    o = r;
}
)";

// The reflection chain in one program: filter 10, screen blend with the water at the ratio, filter 9,
// then out over the water through blend 17. Every step's result is rounded to 8 bits as the step's own
// pass writes it into an RGBA8 texture (round half to even of value x 255) and read back as a texel
// (n x 1/255), and the arithmetic is written as the filter and blend programs write it, so the water
// gets the pixels the four passes give it (the renderer's tests hold the two to every colour at every
// opacity). The water is both read and written, each texel once by the fragment
// that writes it, after a texture barrier.
const char* kReflectFs = R"(#version 330 core
in vec2 v_texel;
uniform sampler2D u_refl;
uniform sampler2D u_water;
uniform vec2 u_shift;   // water texel = reflection texel + shift
uniform float u_ratio;  // ratio / 255
out vec4 o;
vec3 Byte(vec3 x) { return roundEven(clamp(x, 0.0, 1.0) * 255.0); }
vec3 Unorm(vec3 n) { return n * (1.0 / 255.0); }
void main() {
    vec2 rt = floor(v_texel);
    vec4 s = texelFetch(u_refl, ivec2(rt), 0);
    if (s.a <= 0.0) discard;  // every step leaves a transparent texel's water as it is
    vec3 straight = Unorm(Byte(min(s.rgb / s.a, vec3(1.0))));
    vec4 b = vec4(min(straight * 1.0, vec3(1.0)), s.a);
    vec4 w = texelFetch(u_water, ivec2(rt + u_shift), 0);
    float k = w.a > 0.0 ? 1.0 / w.a : 0.0;
    vec4 l = vec4(min(w.rgb * k, vec3(1.0)), w.a);
    vec4 res = vec4(1.0 - (1.0 - b.rgb) * (1.0 - l.rgb), b.a);
    vec4 r = b + (res - b) * u_ratio;
    vec3 screened = Unorm(Byte(r.rgb));
    o = vec4(Unorm(Byte(screened * s.a)), s.a);
}
)";

// The program of one blend type and where its uniforms live.
struct BlendProgram {
    int type = 0;
    GLuint program = 0;
    GLint proj = -1, shift = -1, blend_rect = -1, forms = -1, from_base = -1, from_blend = -1;
    int selectors[4] = {-1, -1, -1, -1};  // the channel selection last given to the matrices
};

struct Passes {
    GLuint filter = 0;
    GLint filter_proj = -1, filter_mode = -1;
    int filter_mode_set = -1;
    BlendProgram blends[3];  // types 1, 5 and 12
    GLuint reflect = 0;
    GLint reflect_proj = -1, reflect_shift = -1, reflect_ratio = -1;
    bool barrier = false;  // glTextureBarrier exists: the water is read where it is written
};
Passes passes;

BlendProgram* BlendProgramOf(int type) {
    for (BlendProgram& b : passes.blends)
        if (b.type == type) return &b;
    return nullptr;
}

// The selection matrices of channel select: selector 0-3 takes the base's R, G, B, A, 4-7 the blend
// image's.
void SetSelectors(BlendProgram* b, const int sel[4]) {
    if (std::equal(sel, sel + 4, b->selectors)) return;
    float from_base[16] = {}, from_blend[16] = {};
    for (int k = 0; k < 4; ++k) {
        if (sel[k] < 4) from_base[sel[k] * 4 + k] = 1.0f;
        else from_blend[(sel[k] - 4) * 4 + k] = 1.0f;
    }
    UseProgram(b->program);
    glUniformMatrix4fv(b->from_base, 1, GL_FALSE, from_base);
    glUniformMatrix4fv(b->from_blend, 1, GL_FALSE, from_blend);
    std::copy(sel, sel + 4, b->selectors);
}

void RecordFilter(int h, int type) {
    KitDrawRecord r = NewRecord(KitOp::Filter, h);
    r.args[0] = type;
    Record(std::move(r));
}

}  // namespace

bool PassesStartup() {
    passes = Passes{};
    const std::string head = "#version 330 core\n";
    passes.filter = BuildProgram(kPassVs, kFilterFs);
    if (!passes.filter) return false;
    passes.filter_proj = glGetUniformLocation(passes.filter, "u_proj");
    passes.filter_mode = glGetUniformLocation(passes.filter, "u_mode");
    glUseProgram(passes.filter);
    glUniform1i(glGetUniformLocation(passes.filter, "u_src"), 0);
    const int types[3] = {1, 5, 12};
    for (int i = 0; i < 3; ++i) {
        BlendProgram& b = passes.blends[i];
        b.type = types[i];
        b.program = BuildProgram(kPassVs, head + "#define TYPE " + std::to_string(b.type) + "\n" + kBlendFs);
        if (!b.program) return false;
        b.proj = glGetUniformLocation(b.program, "u_proj");
        b.shift = glGetUniformLocation(b.program, "u_shift");
        b.blend_rect = glGetUniformLocation(b.program, "u_blend_rect");
        b.forms = glGetUniformLocation(b.program, "u_forms");
        b.from_base = glGetUniformLocation(b.program, "u_from_base");
        b.from_blend = glGetUniformLocation(b.program, "u_from_blend");
        glUseProgram(b.program);
        glUniform1i(glGetUniformLocation(b.program, "u_base"), 0);
        glUniform1i(glGetUniformLocation(b.program, "u_blend"), 1);
    }
    passes.reflect = BuildProgram(kPassVs, kReflectFs);
    if (!passes.reflect) return false;
    passes.reflect_proj = glGetUniformLocation(passes.reflect, "u_proj");
    passes.reflect_shift = glGetUniformLocation(passes.reflect, "u_shift");
    passes.reflect_ratio = glGetUniformLocation(passes.reflect, "u_ratio");
    glUseProgram(passes.reflect);
    glUniform1i(glGetUniformLocation(passes.reflect, "u_refl"), 0);
    glUniform1i(glGetUniformLocation(passes.reflect, "u_water"), 1);
    passes.barrier = epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_texture_barrier");
    glUseProgram(0);
    return true;
}

void PassesShutdown() {
    if (passes.reflect) glDeleteProgram(passes.reflect);
    if (passes.filter) glDeleteProgram(passes.filter);
    for (BlendProgram& b : passes.blends)
        if (b.program) glDeleteProgram(b.program);
    passes = Passes{};
}

}  // namespace kit::gfx

using kit::gfx::Family;
using kit::gfx::Find;
using kit::gfx::Image;

int KitFilterImage(int h, int type) {
    Image* im = Find(h);
    if (!im || (type != 9 && type != 10)) return -1;
    if (kit::gfx::Recording()) kit::gfx::RecordFilter(h, type);
    // The form belongs to the family: the filter converts its whole texture, so that every handle cut
    // from it agrees with the flag.
    Family* fam = im->fam;
    bool to_straight = type == 10;
    if (fam->straight == to_straight) return 0;  // already in that form
    fam->straight = to_straight;
    fam->blocks.clear();
    fam->uniform = false;
    if (!kit::gfx::SendToGl() || !fam->tex) return 0;
    kit::gfx::Flush();
    // GL cannot sample the texture it draws into: the pass draws into the family's spare texture, or
    // (without alpha) reads a copy.
    Family* spare = kit::gfx::SpareFor(fam);
    GLuint src = spare ? fam->tex : kit::gfx::CopyToScratch(0, fam, 0, 0, fam->w, fam->h);
    kit::gfx::BindTexture(0, src);
    kit::gfx::BindSampler(0, 0);
    kit::gfx::UseProgram(kit::gfx::passes.filter);
    if (kit::gfx::passes.filter_mode_set != type) {
        glUniform1i(kit::gfx::passes.filter_mode, type);
        kit::gfx::passes.filter_mode_set = type;
    }
    kit::gfx::DrawPass(kit::gfx::passes.filter, kit::gfx::passes.filter_proj, spare ? spare : fam, 0, 0, fam->w,
                       fam->h, 0, 0);
    if (spare) kit::gfx::AdoptSpare(fam, spare);
    return 0;
}

int KitBlendImageRectTo(int base, int x1, int y1, int x2, int y2, int blend, int bx, int by, int dest, int dx,
                        int dy, int ratio, int type, int p1, int p2, int p3, int p4) {
    Image* bi = Find(base);
    Image* li = Find(blend);
    Image* di = Find(dest);
    if (!bi || !li || !di || (type != 1 && type != 5 && type != 12)) return -1;
    if (kit::gfx::Recording()) {
        KitDrawRecord r = kit::gfx::NewRecord(KitOp::Blend, base);
        const double args[10] = {double(x1), double(y1), double(x2), double(y2), double(bx),
                                 double(by), double(dest), double(dx), double(dy), double(ratio)};
        std::copy(args, args + 10, r.args);
        r.aux = blend;
        r.colour = static_cast<unsigned>(type);
        r.edge_colour = static_cast<unsigned>(p1 & 0xFF) | static_cast<unsigned>(p2 & 0xFF) << 8 |
                        static_cast<unsigned>(p3 & 0xFF) << 16 | static_cast<unsigned>(p4 & 0xFF) << 24;
        float qx0 = static_cast<float>(dx), qy0 = static_cast<float>(dy);
        float qx1 = qx0 + static_cast<float>(std::abs(x2 - x1)), qy1 = qy0 + static_cast<float>(std::abs(y2 - y1));
        const float qx[4] = {qx0, qx1, qx1, qx0}, qy[4] = {qy0, qy0, qy1, qy1};
        std::copy(qx, qx + 4, r.qx);
        std::copy(qy, qy + 4, r.qy);
        kit::gfx::Record(std::move(r));
    }
    ratio = std::clamp(ratio, 0, 255);
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (!kit::gfx::SendToGl()) return 0;
    // The base rectangle inside the base image, then the part of it whose destination lies inside dest.
    int ox = std::max(x1, 0), oy = std::max(y1, 0);
    x2 = std::min(x2, bi->w);
    y2 = std::min(y2, bi->h);
    bx += ox - x1;
    by += oy - y1;
    dx += ox - x1;
    dy += oy - y1;
    x1 = ox;
    y1 = oy;
    int sx = std::max(0, -dx), sy = std::max(0, -dy);
    x1 += sx, bx += sx, dx += sx;
    y1 += sy, by += sy, dy += sy;
    int w = std::min(x2 - x1, di->w - dx), h = std::min(y2 - y1, di->h - dy);
    if (w <= 0 || h <= 0 || !bi->fam->tex || !di->fam->tex) return 0;

    kit::gfx::Flush();
    // Texel origins of the base and blend operands, in whichever texture each is read from.
    GLuint base_tex = bi->fam->tex, blend_tex = li->fam->tex;
    int base_u = bi->x + x1, base_v = bi->y + y1;
    int blend_u = li->x + bx, blend_v = li->y + by;
    int rect[4] = {li->x, li->y, li->x + li->w, li->y + li->h};
    // In place over a whole family with alpha: the pass draws into the spare texture and reads every
    // operand from the family's own texture, so nothing is copied.
    Family* dest_fam = di->fam;
    Family* spare = nullptr;
    if (bi->fam == dest_fam && base_u == di->x + dx && base_v == di->y + dy && di->x + dx == 0 && di->y + dy == 0 &&
        w == dest_fam->w && h == dest_fam->h)
        spare = kit::gfx::SpareFor(dest_fam);
    if (!spare && bi->fam == dest_fam) {
        base_tex = kit::gfx::CopyToScratch(0, bi->fam, base_u, base_v, w, h);
        base_u = base_v = 0;
    }
    if (li->w == 0 || !li->fam->tex) {
        blend_tex = base_tex;
        rect[0] = rect[1] = rect[2] = rect[3] = 0;  // nothing of the blend image exists: all reads are 0
    } else if (li->fam == dest_fam && !spare) {
        blend_tex = kit::gfx::CopyToScratch(1, li->fam, li->x, li->y, li->w, li->h);
        blend_u -= li->x;
        blend_v -= li->y;
        rect[0] = rect[1] = 0;
        rect[2] = li->w;
        rect[3] = li->h;
    }
    kit::gfx::BlendProgram* p = kit::gfx::BlendProgramOf(type);
    if (!p) return -1;
    kit::gfx::BindTexture(0, base_tex);
    kit::gfx::BindTexture(1, blend_tex);
    kit::gfx::UseProgram(p->program);
    const float shift[2] = {static_cast<float>(blend_u - base_u), static_cast<float>(blend_v - base_v)};
    const float blend_rect[4] = {static_cast<float>(rect[0]), static_cast<float>(rect[1]), static_cast<float>(rect[2]),
                                 static_cast<float>(rect[3])};
    const float forms[4] = {bi->fam->straight ? 1.0f : 0.0f, li->fam->straight ? 1.0f : 0.0f,
                            di->fam->straight ? 1.0f : 0.0f, static_cast<float>(ratio) / 255.0f};
    kit::gfx::SetUniform(p->program, p->shift, 2, shift);
    kit::gfx::SetUniform(p->program, p->blend_rect, 4, blend_rect);
    kit::gfx::SetUniform(p->program, p->forms, 4, forms);
    if (type == 1) {
        const int sel[4] = {std::clamp(p1, 0, 7), std::clamp(p2, 0, 7), std::clamp(p3, 0, 7), std::clamp(p4, 0, 7)};
        kit::gfx::SetSelectors(p, sel);
    }
    kit::gfx::DrawPass(p->program, p->proj, spare ? spare : dest_fam, di->x + dx, di->y + dy, w, h,
                       static_cast<float>(base_u), static_cast<float>(base_v));
    if (spare) kit::gfx::AdoptSpare(dest_fam, spare);
    return 0;
}

int KitBlendImagesTo(int base, int blend, int dest, int ratio, int type, int p1, int p2, int p3, int p4) {
    Image* bi = Find(base);
    if (!bi) return -1;
    return KitBlendImageRectTo(base, 0, 0, bi->w, bi->h, blend, 0, 0, dest, 0, 0, ratio, type, p1, p2, p3, p4);
}

int KitBlendImages(int base, int blend, int ratio, int type, int p1, int p2, int p3, int p4) {
    return KitBlendImagesTo(base, blend, base, ratio, type, p1, p2, p3, p4);
}

int KitReflectOnto(int reflection, int water, int ratio, const KitRect* area) {
    Image* ri = Find(reflection);
    Image* wi = Find(water);
    if (!ri || !wi || ri->w != wi->w || ri->h != wi->h || ri->fam == wi->fam) return -1;
    KitRect a = area ? *area : KitRect{0, 0, ri->w, ri->h};
    if (kit::gfx::Recording()) {
        KitDrawRecord r = kit::gfx::NewRecord(KitOp::Reflect, reflection);
        r.aux = water;
        const double args[5] = {double(a.x1), double(a.y1), double(a.x2), double(a.y2), double(ratio)};
        std::copy(args, args + 5, r.args);
        kit::gfx::Record(std::move(r));
    }
    ratio = std::clamp(ratio, 0, 255);
    if (a.x1 > a.x2) std::swap(a.x1, a.x2);
    if (a.y1 > a.y2) std::swap(a.y1, a.y2);
    a.x1 = std::max(a.x1, 0), a.y1 = std::max(a.y1, 0);
    a.x2 = std::min(a.x2, ri->w), a.y2 = std::min(a.y2, ri->h);
    if (!kit::gfx::SendToGl() || a.x2 <= a.x1 || a.y2 <= a.y1 || !ri->fam->tex || !wi->fam->tex) return 0;
    kit::gfx::Flush();
    kit::gfx::RunWaitingClears(ri->fam, wi->fam);
    Family* dest = wi->fam;
    // The water as it is before the pass: read in place after a barrier, or from a copy.
    GLuint water_tex = dest->tex;
    float shift[2] = {static_cast<float>(wi->x - ri->x), static_cast<float>(wi->y - ri->y)};
    if (kit::gfx::passes.barrier) {
        glTextureBarrier();
    } else {
        water_tex = kit::gfx::CopyToScratch(1, dest, wi->x + a.x1, wi->y + a.y1, a.x2 - a.x1, a.y2 - a.y1);
        shift[0] = static_cast<float>(-ri->x - a.x1);
        shift[1] = static_cast<float>(-ri->y - a.y1);
    }
    kit::gfx::BindTexture(0, ri->fam->tex);
    kit::gfx::BindTexture(1, water_tex);
    kit::gfx::BindSampler(0, 0);
    kit::gfx::BindSampler(1, 0);
    kit::gfx::UseProgram(kit::gfx::passes.reflect);
    kit::gfx::SetUniform(kit::gfx::passes.reflect, kit::gfx::passes.reflect_shift, 2, shift);
    glUniform1f(kit::gfx::passes.reflect_ratio, static_cast<float>(ratio) / 255.0f);
    kit::gfx::DrawPass(kit::gfx::passes.reflect, kit::gfx::passes.reflect_proj, dest, wi->x + a.x1, wi->y + a.y1,
                       a.x2 - a.x1, a.y2 - a.y1, static_cast<float>(ri->x + a.x1), static_cast<float>(ri->y + a.y1),
                       17);
    return 0;
}

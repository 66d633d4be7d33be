// Image operations as single shader passes: the colour-form filters 10 and 9 and the image blends
// (channel select, screen, hard light); the field's reflections and the title's shine mask use them.
#include <algorithm>
#include <cstdlib>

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
// the destination's form. Blend texels outside the blend image read as (0, 0, 0, 0).
const char* kBlendFs = R"(#version 330 core
in vec2 v_texel;
uniform sampler2D u_base;
uniform sampler2D u_blend;
uniform ivec2 u_shift;
uniform ivec4 u_blend_rect;
uniform ivec3 u_forms;
uniform int u_type;
uniform ivec4 u_sel;
uniform float u_ratio;
out vec4 o;
vec3 Straight(vec4 c, int straight) {
    if (straight != 0) return c.rgb;
    return c.a > 0.0 ? min(c.rgb / c.a, vec3(1.0)) : vec3(0.0);
}
void main() {
    ivec2 bt = ivec2(floor(v_texel));
    vec4 b0 = texelFetch(u_base, bt, 0);
    ivec2 lt = bt + u_shift;
    vec4 l0 = vec4(0.0);
    if (all(greaterThanEqual(lt, u_blend_rect.xy)) && all(lessThan(lt, u_blend_rect.zw)))
        l0 = texelFetch(u_blend, lt, 0);
    vec4 b = vec4(Straight(b0, u_forms.x), b0.a);
    vec4 l = vec4(Straight(l0, u_forms.y), l0.a);
    vec4 res;
    if (u_type == 1) {
        float ch[8] = float[8](b.r, b.g, b.b, b.a, l.r, l.g, l.b, l.a);
        res = vec4(ch[u_sel.x], ch[u_sel.y], ch[u_sel.z], ch[u_sel.w]);
    } else if (u_type == 5) {
        res = vec4(1.0 - (1.0 - b.rgb) * (1.0 - l.rgb), b.a);
    } else {
        vec3 lo = 2.0 * b.rgb * l.rgb;
        vec3 hi = 1.0 - 2.0 * (1.0 - b.rgb) * (1.0 - l.rgb);
        res = vec4(mix(hi, lo, vec3(lessThanEqual(l.rgb, vec3(0.5)))), b.a);
    }
    vec4 r = b + (res - b) * u_ratio;
    if (u_forms.z == 0) r.rgb *= r.a;
    o = r;
}
)";

struct Passes {
    GLuint filter = 0, blend = 0;
    GLint filter_proj = -1, filter_mode = -1;
    GLint blend_proj = -1, shift = -1, blend_rect = -1, forms = -1, type = -1, sel = -1, ratio = -1;
};
Passes passes;

void RecordFilter(int h, int type) {
    KitDrawRecord r = NewRecord(KitOp::Filter, h);
    r.args[0] = type;
    Record(std::move(r));
}

}  // namespace

bool PassesStartup() {
    passes = Passes{};
    passes.filter = BuildProgram(kPassVs, kFilterFs);
    passes.blend = BuildProgram(kPassVs, kBlendFs);
    if (!passes.filter || !passes.blend) return false;
    passes.filter_proj = glGetUniformLocation(passes.filter, "u_proj");
    passes.filter_mode = glGetUniformLocation(passes.filter, "u_mode");
    glUseProgram(passes.filter);
    glUniform1i(glGetUniformLocation(passes.filter, "u_src"), 0);
    GLuint b = passes.blend;
    passes.blend_proj = glGetUniformLocation(b, "u_proj");
    passes.shift = glGetUniformLocation(b, "u_shift");
    passes.blend_rect = glGetUniformLocation(b, "u_blend_rect");
    passes.forms = glGetUniformLocation(b, "u_forms");
    passes.type = glGetUniformLocation(b, "u_type");
    passes.sel = glGetUniformLocation(b, "u_sel");
    passes.ratio = glGetUniformLocation(b, "u_ratio");
    glUseProgram(b);
    glUniform1i(glGetUniformLocation(b, "u_base"), 0);
    glUniform1i(glGetUniformLocation(b, "u_blend"), 1);
    glUseProgram(0);
    return true;
}

void PassesShutdown() {
    if (passes.filter) glDeleteProgram(passes.filter);
    if (passes.blend) glDeleteProgram(passes.blend);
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
    if (!kit::gfx::SendToGl() || !fam->tex) return 0;
    kit::gfx::Flush();
    // The pass reads a copy: GL cannot sample the texture it draws into.
    GLuint src = kit::gfx::CopyToScratch(0, fam, 0, 0, fam->w, fam->h);
    kit::gfx::BindTexture(0, src);
    kit::gfx::BindSampler(0, 0);
    kit::gfx::UseProgram(kit::gfx::passes.filter);
    glUniform1i(kit::gfx::passes.filter_mode, type);
    kit::gfx::DrawPass(kit::gfx::passes.filter, kit::gfx::passes.filter_proj, fam, 0, 0, fam->w, fam->h, 0, 0);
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
    if (bi->fam == di->fam) {
        base_tex = kit::gfx::CopyToScratch(0, bi->fam, base_u, base_v, w, h);
        base_u = base_v = 0;
    }
    if (li->w == 0 || !li->fam->tex) {
        blend_tex = base_tex;
        rect[0] = rect[1] = rect[2] = rect[3] = 0;  // nothing of the blend image exists: all reads are 0
    } else if (li->fam == di->fam) {
        blend_tex = kit::gfx::CopyToScratch(1, li->fam, li->x, li->y, li->w, li->h);
        blend_u -= li->x;
        blend_v -= li->y;
        rect[0] = rect[1] = 0;
        rect[2] = li->w;
        rect[3] = li->h;
    }
    const kit::gfx::Passes& p = kit::gfx::passes;
    kit::gfx::BindTexture(0, base_tex);
    kit::gfx::BindTexture(1, blend_tex);
    kit::gfx::UseProgram(p.blend);
    glUniform2i(p.shift, blend_u - base_u, blend_v - base_v);
    glUniform4i(p.blend_rect, rect[0], rect[1], rect[2], rect[3]);
    glUniform3i(p.forms, bi->fam->straight ? 1 : 0, li->fam->straight ? 1 : 0, di->fam->straight ? 1 : 0);
    glUniform1i(p.type, type);
    glUniform4i(p.sel, std::clamp(p1, 0, 7), std::clamp(p2, 0, 7), std::clamp(p3, 0, 7), std::clamp(p4, 0, 7));
    glUniform1f(p.ratio, static_cast<float>(ratio) / 255.0f);
    kit::gfx::DrawPass(p.blend, p.blend_proj, di->fam, di->x + dx, di->y + dy, w, h, static_cast<float>(base_u),
                       static_cast<float>(base_v));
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

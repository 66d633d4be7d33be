// Field drawing: DrawField's fourteen steps, the layer groups with their half-row ordering of objects
// and chips, the water, reflections, clouds, glows, wobble and shimmer, and the map effects with their
// particles. Called by the field scene once per drawn frame.
#include "field/field_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/talk_window.h"
#include "app/window.h"
#include "field/field_cells.h"
#include "field/field_scene.h"
#include "field/field_services.h"
#include "field/map_files.h"
#include "field/map_objects.h"
#include "field/object_services.h"
#include "field/player.h"
#include "field/player_step.h"
#include "kit/kit.h"

std::uint16_t effect_angle = 0;
EffectParticle effect_particles[kEffectParticles];
float cloud_scroll = 0.0f;
int wobble_phase = 0;
int shimmer_phase = 0;

namespace {

constexpr double kDeg = kPi / 180.0;

// The composition is placed at (-32, -152) on the game buffer (the shimmer reads it from (16, 144) to
// (1008, 880)): of the wobbled water's rows of 32 x 32 pieces, each at most 1.28 pixels past its cell,
// rows 4 to 27 reach the part that is shown. The rest is never seen, so it is neither reflected nor
// wobbled.
constexpr int kFirstShownWaterRow = 4, kLastShownWaterRow = 27;
// The shown part of the composition (and of the effect layer drawn onto it), with the shimmer's reach.
constexpr KitRect kShownComposition{32, 152, 992, 872}, kShimmerComposition{16, 144, 1008, 880};

// A set of squares of the 1024 x 1024 canvases (water, reflection, composition, effect layer), `side`
// pixels each, kept as rows of bits.
class Squares {
public:
    explicit Squares(int side) : side_(side), n_(1024 / side) {}
    int side() const { return side_; }
    int count() const { return n_; }
    bool Has(int c, int r) const { return (rows_[r] >> c) & 1u; }
    void Set(int c, int r) { rows_[r] |= std::uint64_t{1} << c; }
    // Every square that the area [x1, x2) x [y1, y2) (canvas pixels) meets.
    void Mark(float x1, float y1, float x2, float y2) {
        const int c1 = std::max(0, static_cast<int>(std::floor(x1 / side_))), c2 = std::min(n_ - 1, static_cast<int>(std::floor(x2 / side_)));
        const int r1 = std::max(0, static_cast<int>(std::floor(y1 / side_))), r2 = std::min(n_ - 1, static_cast<int>(std::floor(y2 / side_)));
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c) Set(c, r);
    }
    void MarkAll() {
        for (int r = 0; r < n_; ++r)
            for (int c = 0; c < n_; ++c) Set(c, r);
    }
    bool operator==(const Squares& o) const { return side_ == o.side_ && std::equal(rows_, rows_ + 64, o.rows_); }
    // The squares as rectangles that do not overlap: the runs of each row, a run joined to the one just
    // above it when both span the same columns.
    std::vector<KitRect> Rects() const {
        std::vector<KitRect> out;
        std::vector<std::size_t> open;  // rectangles that reach the row above
        for (int r = 0; r < n_; ++r) {
            std::vector<std::size_t> next;
            for (int c = 0; c < n_;) {
                if (!Has(c, r)) {
                    ++c;
                    continue;
                }
                int e = c;
                while (e < n_ && Has(e, r)) ++e;
                const KitRect run{c * side_, r * side_, e * side_, (r + 1) * side_};
                auto above = std::find_if(open.begin(), open.end(), [&](std::size_t i) {
                    return out[i].x1 == run.x1 && out[i].x2 == run.x2;
                });
                if (above != open.end()) {
                    out[*above].y2 = run.y2;
                    next.push_back(*above);
                } else {
                    next.push_back(out.size());
                    out.push_back(run);
                }
                c = e;
            }
            open.swap(next);
        }
        return out;
    }
    // The smallest rectangle holding every square ({0, 0, 0, 0} for none).
    KitRect Bounds() const {
        KitRect b{0, 0, 0, 0};
        bool any = false;
        for (const KitRect& r : Rects()) {
            b = any ? KitRect{std::min(b.x1, r.x1), std::min(b.y1, r.y1), std::max(b.x2, r.x2), std::max(b.y2, r.y2)} : r;
            any = true;
        }
        return b;
    }

private:
    int side_, n_;
    std::uint64_t rows_[64] = {};
};

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// True where the map layer at a cell of the drawing window is wholly opaque on the field layer: a chip of
// layer 0 or 1 on either level (outside the map, of the background pattern) that hides the water.
bool CellHidesWater(const CellWindow& w, int x, int y) {
    if (x < w.x0 || y < w.y0 || x >= w.x1 || y >= w.y1) return false;
    if (x < map_bounds.l || y < map_bounds.t || x >= map_bounds.r || y >= map_bounds.b) {
        const int k = std::abs(x) % 2 + 2 * (std::abs(y) % 2);
        return ChipHidesWater(background_tiles[0][k]) || ChipHidesWater(background_tiles[1][k]);
    }
    for (int level = 0; level < 2; ++level)
        if (const FieldCell* c = CellAt(level, x, y))
            if (ChipHidesWater(c->tile_image[0]) || ChipHidesWater(c->tile_image[1])) return true;
    return false;
}

// The pieces of wobbled water that reach a pixel of the composition that is shown (`shown`) and that the
// map layer does not hide; the field layer lies on the composition four times enlarged, its map cells
// at (16 x + ix, 16 y + iy). Only these pieces are wobbled, and the water and reflection under them are
// the only parts of those canvases that are filled, cleared, reflected or read.
Squares WaterToDraw(const CellWindow& w, int ix, int iy, const KitRect& shown) {
    Squares water(32);
    const int sx1 = shown.x1 / 4, sy1 = shown.y1 / 4, sx2 = shown.x2 / 4, sy2 = shown.y2 / 4;
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 32; ++c) {
            // A piece reaches 1.28 pixels past its cell: one field-layer pixel (four of the composition).
            const int x1 = std::max(8 * c - 1, sx1), x2 = std::min(8 * c + 9, sx2);
            const int y1 = std::max(8 * r - 1, sy1), y2 = std::min(8 * r + 9, sy2);
            if (x1 >= x2 || y1 >= y2) continue;
            bool hidden = true;
            for (int y = FloorDiv(y1 - iy, 16); hidden && y <= FloorDiv(y2 - 1 - iy, 16); ++y)
                for (int x = FloorDiv(x1 - ix, 16); hidden && x <= FloorDiv(x2 - 1 - ix, 16); ++x)
                    hidden = CellHidesWater(w, x, y);
            if (!hidden) water.Set(c, r);
        }
    return water;
}

float Wrap(float v, float period) {
    float r = std::fmod(v, period);
    return r < 0.0f ? r + period : r;
}

void DrawAt(float x, float y, int image) {
    if (image != 0 && image != -1) KitDrawImage(static_cast<int>(x), static_cast<int>(y), image, 1);
}

bool InMap(int x, int y) { return x >= map_bounds.l && y >= map_bounds.t && x < map_bounds.r && y < map_bounds.b; }

// The step effects of one kind over the clamped window of a level.
void DrawCellEffects(int level, int kind, float ox, float oy) {
    const CellWindow w = GetVisibleCells(true);
    for (int y = w.y0; y < w.y1; ++y)
        for (int x = w.x0; x < w.x1; ++x)
            if (const FieldCell* c = CellAt(level, x, y))
                DrawAt(16.0f * x + ox + c->effect_offset[kind].x, 16.0f * y + oy + c->effect_offset[kind].y,
                       c->effect_image[kind]);
}

// A chip layer over one row of the unclamped window: the cell's tile inside the map, the background
// pattern outside it (level 0 only); with `effects`, the step effects 7, 1, 2, 3 come first.
void DrawChipRow(int level, int layer, int y, int x0, int x1, float ox, float oy, bool effects) {
    for (int x = x0; x < x1; ++x) {
        const float px = 16.0f * x + ox, py = 16.0f * y + oy;
        if (!InMap(x, y)) {
            if (level == 0) DrawAt(px, py, background_tiles[layer][std::abs(x) % 2 + 2 * (std::abs(y) % 2)]);
            continue;
        }
        const FieldCell* c = CellAt(level, x, y);
        if (!c) continue;
        if (effects)
            for (int kind : {7, 1, 2, 3})
                DrawAt(px + c->effect_offset[kind].x, py + c->effect_offset[kind].y, c->effect_image[kind]);
        DrawAt(px, py, c->tile_image[layer]);
    }
}

void DrawClouds() {
    cloud_scroll = std::fmod(cloud_scroll + 0.04f, 3072.0f);
    if (cloud_image == 0 || cloud_image == -1) return;
    int w = 0, h = 0;
    KitGetImageSize(cloud_image, &w, &h);
    KitSetSamplingMode(1);
    for (int i = 0; i < 3; ++i) {
        const float left = std::fmod(1024.0f * i + cloud_scroll, 3072.0f) - 1024.0f;
        KitDrawImageStretchedF(left, 0.0f, left + 4.0f * w, 4.0f * h, cloud_image, 1);
    }
    KitSetSamplingMode(0);
}

void DrawReflections(const CellWindow& w, int player_half_row, float ox, float oy) {
    for (int h = 2 * w.y0; h < 2 * w.y1; ++h) {
        if (h < 0 || h >= 2 * static_cast<int>(map_height) || h >= kHalfRows) continue;
        while (object_draw_count[h] > 0) DrawMapObject(object_draw_list[h][--object_draw_count[h]], true, ox, oy);
        if (h == player_half_row) DrawPlayer(true, ox, oy);
    }
}

// A sprite turned about its centre (x, y) reaches no further than half its diagonal.
void MarkTurned(Squares* drawn, float x, float y, double scale, int image) {
    int w = 0, h = 0;
    KitGetImageSize(image, &w, &h);
    const float reach = static_cast<float>(std::fabs(scale) * std::hypot(w, h) / 2.0) + 1.0f;
    drawn->Mark(x - reach, y - reach, x + reach, y + reach);
}

void DrawParticle(const EffectParticle& p, Vec2 origin4, int image, double scale, double angle, Squares* drawn) {
    const float x = Wrap(p.pos.x + origin4.x, 1024.0f), y = Wrap(p.pos.y + origin4.y, 1024.0f);
    KitDrawImageRotatedF(x, y, scale, angle, image, 1, 0);
    MarkTurned(drawn, x, y, scale, image);
}

// True when the kind puts anything on the effect layer; `drawn` gets the squares it reaches.
bool DrawMapEffect(Vec2 origin, Squares* drawn) {
    const Vec2 o4{4.0f * origin.x, 4.0f * origin.y};
    const int kind = map_attributes.effect_kind;
    switch (kind) {
        case 1: KitFillImage(effect_target, 104, 92, 112, 255); break;
        case 6: KitFillImage(effect_target, 192, 132, 112, 255); break;
        case 2:
        case 3:
            for (int j = 0; j < 9; ++j) {
                EffectParticle& p = effect_particles[j];
                p.pos.x += p.vel.x, p.pos.y += p.vel.y;
                const float cx = Wrap(p.pos.x + o4.x, 3072.0f) - 1536.0f, cy = Wrap(p.pos.y + o4.y, 3072.0f) - 1536.0f;
                KitDrawImageStretchedF(cx - 512.0f, cy - 512.0f, cx + 512.0f, cy + 512.0f,
                                       kind == 2 ? fog_image : red_fog_image, 1);
            }
            drawn->MarkAll();
            break;
        case 4:
        case 5:
        case 8: {
            const int count = kind == 8 ? 64 : kEffectParticles;
            for (int i = 0; i < count; ++i) {
                EffectParticle& p = effect_particles[i];
                p.vel.x = static_cast<float>(std::cos((p.seed + effect_angle) * kDeg));
                p.pos.x += p.vel.x, p.pos.y += p.vel.y;
                const double angle = -std::atan(p.vel.x / p.vel.y);
                if (kind == 8)
                    DrawParticle(p, o4, sphere_image, 0.5 + 0.5 * p.seed / 1024.0, angle, drawn);
                else
                    DrawParticle(p, o4, kind == 4 ? snow_image : petal_image, 1.0, angle, drawn);
            }
            effect_angle = static_cast<std::uint16_t>((effect_angle + 1) % 360);
            break;
        }
        case 7:
            for (int i = 0; i < 16; ++i) {
                EffectParticle& p = effect_particles[i];
                p.vel.x = static_cast<float>(std::cos((p.seed + effect_angle) * kDeg));
                p.vel.y = static_cast<float>(std::sin((p.seed + effect_angle / 2.0) * kDeg));
                p.pos.x += p.vel.x, p.pos.y += p.vel.y;
                DrawParticle(p, o4, soul_cells[((p.seed + effect_angle) / 6) % 4], 2.0, 0.0, drawn);
            }
            effect_angle = static_cast<std::uint16_t>((effect_angle + 1) % 720);
            break;
        default: return false;
    }
    return true;
}

// True when any glow was drawn; `glowed` gets the squares they reach.
bool DrawGlows(Vec2 origin, Squares* glowed) {
    bool drawn = false;
    KitSetBlendMode(18, 128);
    const CellWindow w = GetVisibleCells(true);
    for (int level = 0; level < 2; ++level)
        for (int y = w.y0; y < w.y1; ++y)
            for (int x = w.x0; x < w.x1; ++x) {
                const FieldCell* c = CellAt(level, x, y);
                if (!c) continue;
                for (int kind : {8, 9}) {
                    const int image = c->effect_image[kind];
                    if (image == 0 || image == -1) continue;
                    int iw = 0, ih = 0;
                    KitGetImageSize(image, &iw, &ih);
                    const float px = 4.0f * (16.0f * x + origin.x) + c->effect_offset[kind].x;
                    const float py = 4.0f * (16.0f * y + origin.y) + c->effect_offset[kind].y;
                    KitDrawImageStretchedF(px, py, px + 4.0f * iw, py + 4.0f * ih, image, 1);
                    glowed->Mark(px - 1.0f, py - 1.0f, px + 4.0f * iw + 1.0f, py + 4.0f * ih + 1.0f);
                    drawn = true;
                }
            }
    KitSetBlendMode(17, 255);
    return drawn;
}

// The pieces of `water`, wobbled, onto the composition lying at (ox, oy) of the draw target.
void DrawWobbledWater(bool open_sky, const Squares& water, float ox, float oy) {
    wobble_phase = open_sky ? 0 : (wobble_phase + 1) % 96;
    if (open_sky) KitSetSamplingMode(0);
    const int a = static_cast<int>(8.0 * std::sin(11.25 * kDeg * wobble_phase)) + 100;
    const int b = static_cast<int>(8.0 * std::cos(3.75 * kDeg * wobble_phase)) + 100;
    for (int i = 0; i < 1024; ++i) {
        const int c = i % 32, r = i / 32;
        if (!water.Has(c, r)) continue;
        const float w = c % 2 == 0 ? 32.0f * (200 - a) / 100.0f : 32.0f * a / 100.0f;
        const float h = r % 2 == 0 ? 32.0f * (200 - b) / 100.0f : 32.0f * b / 100.0f;
        const float cx = 32.0f * c + 16.0f, cy = 32.0f * r + 16.0f;
        KitDrawImageStretchedF(cx - w / 2.0f + ox, cy - h / 2.0f + oy, cx + w / 2.0f + ox, cy + h / 2.0f + oy,
                               water_pieces[i], 0);
    }
}

void DrawShimmer() {
    shimmer_phase = (shimmer_phase + 1) % 32;
    const int s = static_cast<int>(8.0 * std::cos(11.25 * kDeg * shimmer_phase)) + 100;
    for (int i = 0; i < 4096; ++i) {
        const int c = i % 64, r = i / 64;
        const float cx = 16.0f * c - 24.5f, cy = 16.0f * r - 144.5f;
        if (!(cx > -16.0f && cx < 976.0f && cy > -16.0f && cy < 736.0f)) continue;
        const float h = r % 2 == 0 ? 16.0f * (200 - s) / 100.0f : 16.0f * s / 100.0f;
        KitDrawImageStretchedF(cx - 8.0f, cy - h / 2.0f, cx + 8.0f, cy + h / 2.0f, composition_pieces[i], 0);
    }
}

}  // namespace

LocationClass ClassOfLocation(int location) {
    switch (location) {
        case 19:
        case 34:
        case 36: return kNoReflections;
        case 5: case 6: case 7: case 8: case 12: case 18: case 20: case 21: case 22: case 23:
        case 30: case 31: case 37: case 38: case 39: case 41: return kCloudsAndReflections;
        default: return location < 2 || location > 43 ? kCloudsAndReflections : kReflectionsOnly;
    }
}

int HalfRowOf(float pixel_y) { return (static_cast<int>(pixel_y) + 4) / 8; }

void SeedMapEffect() {
    const int kind = map_attributes.effect_kind;
    if (kind == 2 || kind == 3) {
        for (int j = 0; j < 9; ++j)
            effect_particles[j] = {{1024.0f * (j % 3), 1024.0f * (j / 3)}, {-0.5f, 0.0f}, 0};
        return;
    }
    if (kind != 4 && kind != 5 && kind != 7 && kind != 8) return;
    const bool rising = kind == 7 || kind == 8;
    for (EffectParticle& p : effect_particles) {
        if (rising) {
            p.pos.x = 64.0f * field_random(16);
            p.pos.y = 64.0f * field_random(16);
            p.vel.y = -(field_random(2) + 1) / 3.0f;
        } else {
            p.pos.x = static_cast<float>(field_random(1024));
            p.pos.y = static_cast<float>(field_random(1024));
            p.vel.y = (field_random(2) + 1) / 3.0f;
        }
        p.vel.x = static_cast<float>(field_random(2) - 1);
        p.seed = static_cast<std::uint16_t>(field_random(1024));
    }
}

void ReflectIntoWater(int reflection, int water, int ratio, const KitRect* area) {
    KitSetDrawTarget(water);
    KitReflectOnto(reflection, water, ratio, area);
}

void DrawFieldLayerGroup(int level, int player_half_row, int x0, int y0, int x1, int y1, float ox, float oy) {
    const int ix = static_cast<int>(ox), iy = static_cast<int>(oy);
    const float fx = static_cast<float>(ix), fy = static_cast<float>(iy);
    if (level == 0) DrawCellEffects(0, 4, fx, fy);
    for (int y = y0; y < y1; ++y) DrawChipRow(level, 0, y, x0, x1, fx, fy, false);
    DrawCellEffects(level, 5, fx, fy);
    DrawCellEffects(level, 6, fx, fy);
    for (int y = y0; y < y1; ++y) DrawChipRow(level, 1, y, x0, x1, fx, fy, false);
    for (int h = 2 * y0; h < 2 * y1; ++h) {
        if (h >= 0 && h < 2 * static_cast<int>(map_height) && h < kHalfRows) {
            for (int i = object_draw_count[h] - 1; i >= 0; --i) {
                const int id = object_draw_list[h][i];
                if (field_objects[id].level == level) DrawMapObject(id, false, fx, fy);
            }
            if (h == player_half_row && field_player.level == level) DrawPlayer(false, fx, fy);
        }
        const int y = h / 2;  // truncated toward zero, as the rows above the map need
        const int k = h >= 0 ? 2 + h % 2 : 3 + h % 2;
        DrawChipRow(level, k, y, x0, x1, fx, fy, k == 3);
    }
}

void DrawField() {
    DrawScreenFade();
    if (!redraw_pending) return;
    redraw_pending = 0;
    const CellWindow w = GetVisibleCells(false);
    const Vec2 origin = GetScreenOrigin(field_player.pixel.x, field_player.pixel.y);
    const int player_half_row = HalfRowOf(field_player.pixel.y);
    const bool open_sky = map_attributes.location == 9;
    const int effect = map_attributes.effect_kind;
    const bool shimmer = effect == 6;
    const KitRect* shown = shimmer ? &kShimmerComposition : &kShownComposition;

    // Water shows only where the map layer lets it through: the pieces of it that reach such a shown
    // pixel are drawn, and the water and reflection only under them.
    const Squares water = WaterToDraw(w, static_cast<int>(origin.x), static_cast<int>(origin.y), *shown);
    Squares band(32);
    band.Mark(0.0f, 32.0f * kFirstShownWaterRow, 1023.0f, 32.0f * (kLastShownWaterRow + 1) - 1.0f);
    const std::vector<KitRect> water_rects = water.Rects();
    const KitRect water_bounds = water.Bounds();

    const int fill_r = open_sky ? 129 : static_cast<int>(field_backdrop_color.r);
    const int fill_g = open_sky ? 221 : static_cast<int>(field_backdrop_color.g);
    const int fill_b = open_sky ? 255 : static_cast<int>(field_backdrop_color.b);
    if (water == band) {
        KitFillImage(water_target, fill_r, fill_g, fill_b, open_sky ? 255 : static_cast<int>(field_backdrop_color.a));
    } else {
        // The water has no alpha: an opaque rectangle writes the colour as the fill does.
        KitSetDrawTarget(water_target);
        for (const KitRect& r : water_rects) KitDrawRect(r.x1, r.y1, r.x2, r.y2, KitPackColor(fill_r, fill_g, fill_b), 1);
    }

    KitSetDrawTarget(field_layer_target);
    KitClearTarget(nullptr);
    DrawFieldLayerGroup(0, player_half_row, w.x0, w.y0, w.x1, w.y1, origin.x, origin.y);
    DrawFieldLayerGroup(1, player_half_row, w.x0, w.y0, w.x1, w.y1, origin.x, origin.y);
    const float ox = static_cast<float>(static_cast<int>(origin.x)), oy = static_cast<float>(static_cast<int>(origin.y));
    for (int id = 0; id < kMapObjectSlots; ++id) DrawObjectBalloon(id, ox, oy);
    DrawPlayerEffects(ox, oy);

    KitSetDrawTarget(reflection_target);
    for (const KitRect& r : water_rects) KitClearTarget(&r);
    KitSetDrawClip(&water_bounds);
    const LocationClass location = ClassOfLocation(map_attributes.location);
    if (location == kCloudsAndReflections) DrawClouds();
    if (location != kNoReflections)
        DrawReflections(w, player_half_row, static_cast<float>(static_cast<int>(origin.x)),
                        static_cast<float>(static_cast<int>(origin.y)));

    // Where nothing is reflected, the reflection is clear and would leave every pixel of the water as it is.
    KitSetSamplingMode(1);
    if (location != kNoReflections)
        for (const KitRect& r : water_rects) ReflectIntoWater(reflection_target, water_target, open_sky ? 128 : 255, &r);

    KitSetDrawTarget(effect_target);
    KitClearTarget(nullptr);
    KitSetDrawClip(shown);
    Squares drawn(16);
    const bool effect_drawn = DrawMapEffect(origin, &drawn);
    const bool glows_drawn = DrawGlows(origin, &drawn);

    // The composition: straight into the game buffer (where it lies at (-32, -152)), unless the shimmer
    // reads it from its own canvas, or the tint of effect 1 is blended over all of it.
    const bool own_canvas = shimmer || effect == 1;
    const float cx = own_canvas ? 0.0f : -32.0f, cy = own_canvas ? 0.0f : -152.0f;
    if (!own_canvas) KitSetDrawClip(nullptr);
    KitSetDrawTarget(own_canvas ? composition_target : game_buffer);
    DrawWobbledWater(open_sky, water, cx, cy);
    KitSetSamplingMode(0);
    KitDrawImageStretchedF(cx, cy, cx + 1024.0f, cy + 1024.0f, field_layer_target, 1);
    if (effect == 1 || effect == 6) {
        KitBlendImages(composition_target, effect_target, 192, 12);
    } else if (!effect_drawn && !glows_drawn) {
        // An empty effect layer drawn over the composition would change no pixel of it.
    } else {
        // Only the squares of the effect layer that anything was drawn into.
        if (effect == 7 || effect == 8) KitSetBlendMode(18, 255);
        for (int i = 0; i < 4096; ++i)
            if (drawn.Has(i % 64, i / 64))
                KitDrawImage(16 * (i % 64) + static_cast<int>(cx), 16 * (i / 64) + static_cast<int>(cy), effect_pieces[i], 1);
        KitSetBlendMode(17, 255);
    }
    KitSetDrawClip(nullptr);

    KitSetDrawTarget(game_buffer);
    KitSetSamplingMode(1);
    if (shimmer)
        DrawShimmer();
    else if (own_canvas)
        KitDrawImage(-32, -152, composition_target, 0);
    KitSetSamplingMode(0);
    DrawPauseMenu();
    DrawEventOverlays();
    RunChoiceMenu();
    DrawMapTransition();
    DrawBattleIntro();
    DrawScreenFade();
}

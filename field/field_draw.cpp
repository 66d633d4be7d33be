// Field drawing: DrawField's fourteen steps, the layer groups with their half-row ordering of objects
// and chips, the water, reflections, clouds, glows, wobble and shimmer, and the map effects with their
// particles. Called by the field scene once per drawn frame.
#include "field/field_draw.h"

#include <cmath>
#include <cstdlib>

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

void DrawParticle(const EffectParticle& p, Vec2 origin4, int image, double scale, double angle) {
    const float x = Wrap(p.pos.x + origin4.x, 1024.0f), y = Wrap(p.pos.y + origin4.y, 1024.0f);
    KitDrawImageRotatedF(x, y, scale, angle, image, 1, 0);
}

// True when the kind puts anything on the effect layer.
bool DrawMapEffect(Vec2 origin) {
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
                    DrawParticle(p, o4, sphere_image, 0.5 + 0.5 * p.seed / 1024.0, angle);
                else
                    DrawParticle(p, o4, kind == 4 ? snow_image : petal_image, 1.0, angle);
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
                DrawParticle(p, o4, soul_cells[((p.seed + effect_angle) / 6) % 4], 2.0, 0.0);
            }
            effect_angle = static_cast<std::uint16_t>((effect_angle + 1) % 720);
            break;
        default: return false;
    }
    return true;
}

// True when any glow was drawn.
bool DrawGlows(Vec2 origin) {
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
                    drawn = true;
                }
            }
    KitSetBlendMode(17, 255);
    return drawn;
}

void DrawWobbledWater(bool open_sky) {
    wobble_phase = open_sky ? 0 : (wobble_phase + 1) % 96;
    if (open_sky) KitSetSamplingMode(0);
    const int a = static_cast<int>(8.0 * std::sin(11.25 * kDeg * wobble_phase)) + 100;
    const int b = static_cast<int>(8.0 * std::cos(3.75 * kDeg * wobble_phase)) + 100;
    for (int i = 32 * kFirstShownWaterRow; i < 32 * (kLastShownWaterRow + 1); ++i) {
        const int c = i % 32, r = i / 32;
        const float w = c % 2 == 0 ? 32.0f * (200 - a) / 100.0f : 32.0f * a / 100.0f;
        const float h = r % 2 == 0 ? 32.0f * (200 - b) / 100.0f : 32.0f * b / 100.0f;
        const float cx = 32.0f * c + 16.0f, cy = 32.0f * r + 16.0f;
        KitDrawImageStretchedF(cx - w / 2.0f, cy - h / 2.0f, cx + w / 2.0f, cy + h / 2.0f, water_pieces[i], 0);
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

    if (open_sky)
        KitFillImage(water_target, 129, 221, 255, 255);
    else
        KitFillImage(water_target, static_cast<int>(field_backdrop_color.r), static_cast<int>(field_backdrop_color.g),
                     static_cast<int>(field_backdrop_color.b), static_cast<int>(field_backdrop_color.a));

    KitSetDrawTarget(field_layer_target);
    KitClearTarget(nullptr);
    DrawFieldLayerGroup(0, player_half_row, w.x0, w.y0, w.x1, w.y1, origin.x, origin.y);
    DrawFieldLayerGroup(1, player_half_row, w.x0, w.y0, w.x1, w.y1, origin.x, origin.y);
    const float ox = static_cast<float>(static_cast<int>(origin.x)), oy = static_cast<float>(static_cast<int>(origin.y));
    for (int id = 0; id < kMapObjectSlots; ++id) DrawObjectBalloon(id, ox, oy);
    DrawPlayerEffects(ox, oy);

    // Of the water, the reflection and the effect layer, only what reaches the screen is drawn.
    const KitRect shown_water{0, 32 * kFirstShownWaterRow, 1024, 32 * (kLastShownWaterRow + 1)};
    const int effect = map_attributes.effect_kind;
    const KitRect* shown = effect == 6 ? &kShimmerComposition : &kShownComposition;
    KitSetDrawTarget(reflection_target);
    KitClearTarget(nullptr);
    KitSetDrawClip(&shown_water);
    const LocationClass location = ClassOfLocation(map_attributes.location);
    if (location == kCloudsAndReflections) DrawClouds();
    if (location != kNoReflections)
        DrawReflections(w, player_half_row, static_cast<float>(static_cast<int>(origin.x)),
                        static_cast<float>(static_cast<int>(origin.y)));

    // Where nothing is reflected, the reflection is clear and would leave every pixel of the water as it is.
    KitSetSamplingMode(1);
    if (location != kNoReflections) ReflectIntoWater(reflection_target, water_target, open_sky ? 128 : 255, &shown_water);

    KitSetDrawTarget(effect_target);
    KitClearTarget(nullptr);
    KitSetDrawClip(shown);
    const bool effect_drawn = DrawMapEffect(origin);
    const bool glows_drawn = DrawGlows(origin);

    KitSetDrawTarget(composition_target);
    DrawWobbledWater(open_sky);
    KitSetSamplingMode(0);
    KitDrawImageStretched(0, 0, 1024, 1024, field_layer_target, 1);
    if (effect == 1 || effect == 6) {
        KitBlendImages(composition_target, effect_target, 192, 12);
    } else if (!effect_drawn && !glows_drawn) {
        // An empty effect layer drawn over the composition would change no pixel of it.
    } else if (effect == 7 || effect == 8) {
        KitSetBlendMode(18, 255);
        KitDrawImage(0, 0, effect_target, 1);
        KitSetBlendMode(17, 255);
    } else {
        KitDrawImage(0, 0, effect_target, 1);
    }
    KitSetDrawClip(nullptr);

    KitSetDrawTarget(game_buffer);
    KitSetSamplingMode(1);
    if (effect == 6)
        DrawShimmer();
    else
        KitDrawImage(-32, -152, composition_target, 0);
    KitSetSamplingMode(0);
    DrawPauseMenu();
    DrawEventOverlays();
    RunChoiceMenu();
    DrawMapTransition();
    DrawBattleIntro();
    DrawScreenFade();
}

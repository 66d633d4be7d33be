// Field drawing: the map's levels with objects and player into the field layer, the water with its
// reflections and wobble, clouds, the map's weather and light effects, the four-times enlargement onto
// the game buffer and the overlays on top. Called by the field scene after the update.
#pragma once

#include <cstdint>

#include "app/geometry.h"
#include "kit/system.h"

constexpr int kEffectParticles = 128;

struct EffectParticle {
    Vec2 pos, vel;
    std::uint16_t seed;
};

extern std::uint16_t effect_angle;
extern EffectParticle effect_particles[kEffectParticles];
extern float cloud_scroll;
extern int wobble_phase;   // 0-95
extern int shimmer_phase;  // 0-31

enum LocationClass : int { kCloudsAndReflections = 0, kReflectionsOnly = 1, kNoReflections = 2 };
LocationClass ClassOfLocation(int location);

// Map set-up: the effect's particles placed for the map's effect kind.
void SeedMapEffect();
void DrawField();
void DrawFieldLayerGroup(int level, int player_half_row, int x0, int y0, int x1, int y1, float ox, float oy);
// The reflections take on the water's colour and are drawn onto it: the pixels of filter 10, the water
// blended in at `ratio` (type 5), filter 9 and a draw onto the water, in one pass over `area` (nullptr:
// all of the water); the reflection image is left as it is.
void ReflectIntoWater(int reflection, int water, int ratio, const KitRect* area = nullptr);
// The half-row of a map pixel row (8-pixel bands), truncated toward zero.
int HalfRowOf(float pixel_y);

// Drawing steps that later parts of the field fill: the pause menu, event overlays and the battle intro.
void DrawPauseMenu();
void DrawEventOverlays();
void DrawBattleIntro();

// The two active dolls on the battle screen: the pose animation (idle tempo, attack and hurt cells, hit
// overlays, sealing circle and ring turns) and the drawing of a doll with its flashes, stat stripes,
// mosaic, shadow, entry burst, option ring and overlays. Used by the battle screen every frame.
#pragma once

#include <cstdint>

struct DollPoseState {
    std::uint8_t last_pose;
    std::int32_t pose_counter;  // frames since the pose last changed
    std::int32_t pose_cell;     // 0-2 idle, 3-4 attack, 5 attack start, 6-7 hurt
    std::int32_t attack_hold;   // the first 8 idle frames after an attack keep cell 5
    std::int32_t hit_cell_a;    // barrierA cell over the doll, 0 none
    std::int32_t hit_cell_b;    // barrierB cell over the doll, 0 none
    double seal_circle_scale;   // 0..1
    std::int32_t ring_angle;    // degrees
    std::int32_t seal_circle_angle;
};
extern DollPoseState doll_pose[2];
// Scroll positions of the rising and falling stat stripes, shared by both dolls and never reset.
extern std::int32_t stripe_rise_counter;
extern std::int32_t stripe_fall_counter;
// The 128 x 128 work images both dolls are composed in, made by the battle begin when missing.
extern int doll_canvas;
extern int doll_image;

// The battle begin: each side idles from a random point of its cycle, so the two dolls are not in step.
void ResetDollPoses();
// Both sides' pose cells and overlays, once a frame (drawn or not).
void UpdateDollPose();
// Draws the side's active doll while it is in play and not out. Leaves blend 17 at 255, nearest
// sampling and the game buffer as the draw target.
void DrawDoll(int side);

// One draw of the element entry burst: a cell of the element's sheet with its blend and opacity.
struct EntryBurstDraw {
    int cell;
    int blend;
    int opacity;
    bool bilinear;
};
// The burst draws of element `element` at entry frame `counter` (1..59) -> how many (0..2).
int EntryBurstDraws(int element, int counter, EntryBurstDraw out[2]);

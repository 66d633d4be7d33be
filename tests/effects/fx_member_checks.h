// Member-table checks of the shared effect routines: each takes rows written from the game's member
// tables (handler, image by sheet name and cell, slots, blend...), draws every member over a small pool
// fixture on both sides and compares what it drew with the routine as the game defines it. Each effect
// group's tests call them with the instance rows of their own effects, inside a test of an EffectTest
// fixture.
#pragma once

#include <string>
#include <vector>

#include "effects/core/effect_draw.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/skill_gr.h"
#include "kit/test.h"

// What a draw handler drew, and the draw state it left (a probe draw after it).
struct LayerDraw {
    std::vector<KitDrawRecord> draws;  // image draws and fills, in order
    KitDrawRecord after{};
};
LayerDraw DrawLayer(SkillGrDrawFn handler, int side);

// The recorded image as "<sheet>[<cell>]" or "own:<file>[<cell>]".
std::string ImageOf(const KitDrawRecord& record);
std::string SheetCell(const char* sheet, int cell);

struct TintMember {
    SkillGrDrawFn draw;
    int r, g, b, mode;
};
// One fill of screen_work with the colour at 255 and one draw at (0, 0) under the mode at
// trunc(alpha[1001]), also at strength 0; 263.5 is drawn at 255.
void ExpectScreenTintMembers(const std::vector<TintMember>& members);

struct SpriteListMember {
    SkillGrDrawFn draw;
    int slots;
    std::string image;  // "fuda[3]"
    int mode;
};
// Slots 0 .. slots-1 under the alpha test, turned by their angle, never mirrored; slot `slots` unread.
void ExpectSpriteListMembers(const std::vector<SpriteListMember>& members);

struct SpriteRowMember {
    SkillGrDrawFn draw;
    std::string sheet;  // sheet name, or "own:<file>" for an own image
    int cell;
    int slots;
    FxTest test;
    FxGate gate;
    bool turned, side_flip;
    int blend;
    FxCellOffset offset;
};
void ExpectSpriteRowMembers(const std::vector<SpriteRowMember>& members);

struct CircleMember {
    SkillGrDrawFn draw;
    CircleShape shape;
    std::string cell;       // "mgc6[3]"
    bool at_slot_alpha;     // drawn at trunc(alpha[1000]) instead of 255
};
// The circle of slot 1000 alone, at the corners the shape gives, blend 18; identical on both sides.
void ExpectCircleAloneMembers(const std::vector<CircleMember>& members);

struct CircleRowMember {
    SkillGrDrawFn draw;
    std::string circle;  // standing, at 255
    SpriteRowMember row;  // its draw field is not used
};
void ExpectCircleRowMembers(const std::vector<CircleRowMember>& members);

struct SlotPairMember {
    SkillGrDrawFn draw;
    std::string circle;  // "" for the front halves (no circle); the back halves have a lying circle
    std::string first, second;
    float layer;  // 0 front, 1 back
};
void ExpectSlotPairMembers(const std::vector<SlotPairMember>& members);

struct BackdropMember {
    SkillGrDrawFn draw;
    std::string image;
    int copies, blend;
    bool side_flip;
};
void ExpectBackdropMembers(const std::vector<BackdropMember>& members);

struct LaserMember {
    SkillGrDrawFn draw;
    std::string cell;  // "laser[2]"
};
void ExpectLaserMembers(const std::vector<LaserMember>& members);

struct JavelinDrawMember {
    SkillGrDrawFn draw;
    std::string circle;  // "mgc6[2]"
    std::string spear;   // "yari[2]"
    int spear_blend;
    std::string burst;   // the burst image's sheet name or "own:<file>", cells 0-3
    bool burst_flip;     // mirrored on side 1
};
// The standing circle at 18/255, the burst at 17 with its alpha and cell trunc(work_c[100]), then the
// visible spears at the member's blend, never mirrored.
void ExpectJavelinDrawMembers(const std::vector<JavelinDrawMember>& members);

struct BeastDrawMember {
    SkillGrDrawFn draw;
    std::string image;  // sheet name or "own:<file>", cells 0 (beast) and 1 (glow)
};
// The glow stretched over (x -+ 64k, y -+ 16k) truncated, then the beast, both at 18, never mirrored.
void ExpectGuardianBeastDrawMembers(const std::vector<BeastDrawMember>& members);

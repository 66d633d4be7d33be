// A gallery of the shared effect routines rendered over a battle-like frame (a backdrop and two dolls)
// on the offscreen context, from prepared pools: card volley, javelin volley with its burst, guardian
// beast over its dimming, the eight tints at 128, the three circle shapes, backdrop copies and beams.
// The pictures go to test-output/effect_gallery for the developer to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/scenes.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_card_volley.h"
#include "effects/core/fx_guardian_beast.h"
#include "effects/core/fx_javelin.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/core/battle_placement.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "kit/kit.h"
#include "tests/effects/effect_fixture.h"

namespace {

// The javelin settings shared by the update and the front draw below, so the pool the update fills
// is drawn with the same settings.
const FxJavelinParams kGalleryJavelin = {2, {kSheetYari, 2}, 18, {kSheetKemuridan, 0}, 45, false, false, true};

class Gallery : public EffectTest {
  protected:
    void SetUp() override {
        // Set before EffectTest::SetUp runs, so the base setup already sees recording turned off.
        record_mode_ = KitRecordMode::Off;
        EffectTest::SetUp();
        // The 960 by 720 target matches the rectangle Save writes out.
        frame_ = KitCreateRenderImage(960, 720, 0);
        folder_ = std::string(VORNHAL_TEST_BUILD_DIR) + "/test-output/effect_gallery";
        // The folder is created up front because saving a picture does not create it.
        std::filesystem::create_directories(folder_);
    }
    // The battle-like frame: a dusk backdrop with a ground band and two dolls as framed squares.
    void Backdrop() {
        KitSetDrawTarget(frame_);
        // Puts back the same blend pair that DrawLayer starts from, so every picture begins from
        // one known draw state.
        KitSetBlendMode(17, 255);
        KitSetClearColor(40, 52, 86);
        KitClearTarget();
        // The ground band runs from y 490 to the bottom edge of the frame.
        KitDrawRect(0, 490, 960, 720, KitPackColor(70, 96, 60), 1);
        for (int side : {0, 1}) {
            // Each doll is a 128 by 128 square around its sprite centre: first filled in its
            // side's colour, then outlined in near-black.
            const Vec2 c = DollSpriteCentre(Doll(side));
            const int x = static_cast<int>(c.x), y = static_cast<int>(c.y);
            KitDrawRect(x - 64, y - 64, x + 64, y + 64, side == 0 ? KitPackColor(200, 170, 120) : KitPackColor(150, 120, 190), 1);
            KitDrawRect(x - 64, y - 64, x + 64, y + 64, KitPackColor(20, 20, 20), 0);
        }
    }
    // The back layer is drawn before the front layer, and a null layer is skipped, as in a battle
    // frame.
    void Layers(SkillGrDrawFn back, SkillGrDrawFn front, int side = 0) {
        if (back) back(side);
        if (front) front(side);
    }
    void Save(const std::string& name) {
        // The picture is written through a relative path. The existence check against folder_ only
        // passes when that path lands in the build directory's folder.
        const std::string path = "test-output\\effect_gallery\\" + name + ".png";
        KitSetDrawTarget(frame_);
        EXPECT_EQ(KitSaveTargetPng(0, 0, 960, 720, path.c_str(), 6), 0);
        EXPECT_TRUE(std::filesystem::exists(folder_ + "/" + name + ".png")) << name;
    }
    // The pool is cleared before the updates, so each picture shows the state after exactly
    // `calls` updates from a fresh start.
    void RunCalls(SkillGrUpdateFn update, int calls, int side = 0) {
        ResetSkillGrWork();
        for (int k = 0; k < calls; ++k) update(side);
    }
    int frame_ = 0;
    std::string folder_;
};

int GalleryJavelin(int side) { return FxJavelinUpdate(side, kGalleryJavelin); }
void GalleryJavelinFront(int side) { FxJavelinDrawFront(side, kGalleryJavelin); }
void GalleryBeastFront(int) { FxGuardianBeastDrawFront(SkillGrSheetHandles(kSheetKobusi)); }
void GalleryBackdrop(int side) { FxBackdropCopies(side, {kSheetKabe, 1}, 6, 17, true); }

TEST_F(Gallery, RendersTheSharedRoutines) {
    Backdrop();
    // 16 + 30 = 46 updates, which is the call number in the picture's name.
    RunCalls(FxCardVolleyUpdate233, 16 + 30);
    Layers(nullptr, FxSpriteListDrawFront233);
    Save("card_volley_233_call46");

    // The doll sizes are changed only for the javelin pictures. They are set back to 1, 1
    // afterwards, so the later pictures use the usual sizes.
    SetDollSizes(1, 2);
    for (int side : {0, 1}) {
        Backdrop();
        // 1 + 16 + 34 = 51 updates, one picture per side.
        RunCalls(GalleryJavelin, 1 + 16 + 34, side);
        Layers(nullptr, GalleryJavelinFront, side);
        Save("javelin_side" + std::to_string(side) + "_call51");
    }
    SetDollSizes(1, 1);

    Backdrop();
    RunCalls(FxGuardianBeastUpdate122, 30);
    // The dimming tint is drawn behind the beast, as its back layer.
    Layers(FxScreenTintDrawBack47, GalleryBeastFront);
    Save("guardian_beast_call30");

    const struct {
        const char* name;
        SkillGrDrawFn draw;
    } tints[] = {{"12", FxScreenTintDrawBack12},   {"47", FxScreenTintDrawBack47},   {"102", FxScreenTintDrawBack102},
                 {"204", FxScreenTintDrawBack204}, {"258", FxScreenTintDrawBack258}, {"318", FxScreenTintDrawBack318},
                 {"554", FxScreenTintDrawBack554}, {"703", FxScreenTintDrawBack703}};
    for (const auto& tint : tints) {
        Backdrop();
        ResetSkillGrWork();
        // Each tint is drawn at strength 128 from the tint slot, on an otherwise empty pool.
        skill_gr_work.alpha[kSlotTint] = 128.0f;
        Layers(tint.draw, nullptr);
        Save(std::string("tint_") + tint.name + "_128");
    }

    Backdrop();
    ResetSkillGrWork();
    const CircleShape shapes[3] = {CircleShape::kStanding, CircleShape::kLying, CircleShape::kFacing};
    // DrawMagicCircle is called directly rather than through a layer handler, so it is wrapped in
    // the begin and end calls.
    BeginEffectDraw();
    for (int s = 0; s < 3; ++s)
        for (int r = 0; r < 2; ++r) {
            // Three columns 300 pixels apart, one per shape, and two rows 280 pixels apart. For
            // example, s = 2, r = 1 puts a facing circle at (780, 460).
            skill_gr_work.pos[kSlotCircle] = {180.0f + 300.0f * static_cast<float>(s), 180.0f + 280.0f * static_cast<float>(r)};
            skill_gr_work.scale[kSlotCircle] = 96.0f;
            // The top row is drawn unrotated and the bottom row is turned by 45.
            skill_gr_work.work_c[kSlotCircle] = 45.0f * static_cast<float>(r);
            DrawMagicCircle(kSlotCircle, shapes[s], SkillGrSheetCell(kSheetMgc6, 2 + s), 18, 255);
        }
    EndEffectDraw();
    Save("circles_standing_lying_facing_rot0_top_rot45_bottom");

    Backdrop();
    ResetSkillGrWork();
    // Six copies at strength 200 and scale 3. The 0.7 fraction in x checks how the copies'
    // positions are rounded, and side 1 shows them mirrored.
    skill_gr_work.alpha[kSlotTint] = 200.0f;
    skill_gr_work.scale[kSlotTint] = 3.0f;
    for (int k = 0; k < 6; ++k) skill_gr_work.pos[kSlotTint + k] = {100.7f + 150.0f * static_cast<float>(k), 120.0f};
    Layers(GalleryBackdrop, nullptr, 1);
    Save("backdrop_copies_side1_flipped");

    Backdrop();
    ResetSkillGrWork();
    for (int i = 0; i < 4; ++i) {
        // Four beams stacked down the middle at x 480. Their thickness goes from 1 to 4 and their
        // angle from 0 to 0.45.
        skill_gr_work.pos[i] = {480.0f, 150.0f + 120.0f * static_cast<float>(i)};
        skill_gr_work.alpha[i] = 255.0f;
        skill_gr_work.scale[i] = 2.0f;
        skill_gr_work.work_b[i] = 1.0f + static_cast<float>(i);
        skill_gr_work.work_c[i] = i % 2 == 0 ? 2.0f : 0.0f;  // even beams hang right of their point
        skill_gr_work.angle[i] = 0.15f * static_cast<float>(i);
    }
    Layers(nullptr, SkillFx169DrawFront);
    Save("laser_beams_169");
}

}  // namespace

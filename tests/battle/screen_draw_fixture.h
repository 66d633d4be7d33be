// The battle screen's draw-recorder fixture: two dolls on the field, the kit started with the recorder,
// and every battle image, grid cell, backdrop layer and common image a small image of its own, so that a
// recorded draw names what was drawn. A probe drawn last reads the draw state a routine left behind.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "app/window.h"
#include "battle/battle_graphics.h"
#include "battle/doll_sprites.h"
#include "battle/status_anims.h"
#include "battle_fixture.h"
#include "kit/gfx.h"
#include "kit/test.h"

// The battle fixture with two dolls on the field and the kit started again over the same folder, with
// the given recorder mode and the game buffer.
class StartedBattle : public BattleRule {
  protected:
    void StartKit(KitRecordMode record) {
        BattleRule::SetUp();
        Given(Player(Doll()), Opponent(Doll()));
        KitTestEnd();
        KitTestOptions options;
        options.game_folder = root_.c_str();
        options.record = record;
        ASSERT_EQ(KitTestBegin(options), 0);
        ASSERT_EQ(KitStartup(), 0);
        ASSERT_EQ(CreateGameBuffer(), 0);
    }
};

class ScreenDraws : public StartedBattle {
  protected:
    void SetUp() override {
        StartKit(KitRecordMode::RecordOnly);
        std::memset(&battle_graphics, 0, sizeof(battle_graphics));
        for (int& image : battle_graphics.images) image = NewImage();
        for (int& cell : battle_graphics.grid_cells) cell = NewImage();
        for (int& layer : battle_graphics.backdrop) layer = KitCreateRenderImage(810, 220, 1);
        for (int* set : {battle_graphics.weather, battle_graphics.terrain, battle_graphics.weather_white,
                         battle_graphics.terrain_white})
            for (int k = 0; k < 5; ++k) set[k] = NewImage();
        battle_graphics.portrait = NewImage();
        for (int k = 0; k < kCommonMenuScreenSlot; ++k) common_graphics[k] = NewImage();
        CreateMenuScreens();
        for (int& canvas : ability_banner_canvas) canvas = KitCreateRenderImage(206, 22, 1);
        doll_canvas = KitCreateRenderImage(128, 128, 1);
        doll_image = KitCreateRenderImage(128, 128, 1);
        probe_ = NewImage();
        KitSetDrawTarget(game_buffer);
        KitRecorderTake();
    }
    void TearDown() override {
        std::memset(&battle_graphics, 0, sizeof(battle_graphics));
        std::memset(common_graphics, 0, sizeof(common_graphics));
        for (int& canvas : ability_banner_canvas) canvas = 0;
        doll_canvas = doll_image = 0;
        ResetStatusAnims();
        BattleRule::TearDown();
    }

    static int NewImage() { return KitCreateRenderImage(8, 8, 1); }

    // The recorded draws, with a probe drawn last to read the draw state the draws left behind.
    std::vector<KitDrawRecord> TakeWithProbe() {
        KitDrawImage(0, 0, probe_, 1);
        return KitRecorderTake();
    }
    static void ExpectStateRestored(const std::vector<KitDrawRecord>& records, const char* what) {
        ASSERT_FALSE(records.empty()) << what;
        const KitDrawRecord& probe = records.back();
        EXPECT_EQ(probe.blend_mode, 17) << what;
        EXPECT_EQ(probe.blend_param, 255) << what;
        EXPECT_EQ(probe.sampling, 0) << what;
        EXPECT_EQ(probe.target, game_buffer) << what;
    }
    // The image draws (and texts) of a recording, the probe left out.
    static std::vector<KitDrawRecord> Draws(const std::vector<KitDrawRecord>& all) {
        std::vector<KitDrawRecord> out;
        for (std::size_t k = 0; k + 1 < all.size(); ++k)
            if (all[k].op == KitOp::Rotated || all[k].op == KitOp::Image || all[k].op == KitOp::Mirrored ||
                all[k].op == KitOp::Stretched || all[k].op == KitOp::Pivot || all[k].op == KitOp::Quad ||
                all[k].op == KitOp::Text)
                out.push_back(all[k]);
        return out;
    }
    // The texts drawn, in order.
    static std::vector<std::string> Texts(const std::vector<KitDrawRecord>& records) {
        std::vector<std::string> out;
        for (const KitDrawRecord& r : Draws(records))
            if (r.op == KitOp::Text) out.push_back(r.text);
        return out;
    }
    static bool Has(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // The draws of one image.
    static std::vector<KitDrawRecord> DrawsOf(const std::vector<KitDrawRecord>& all, int handle) {
        std::vector<KitDrawRecord> out;
        for (const KitDrawRecord& r : Draws(all))
            if (r.handle == handle) out.push_back(r);
        return out;
    }

    int probe_ = 0;
};

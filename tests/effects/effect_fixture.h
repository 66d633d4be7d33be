// The effect test harness: a headless kit in RecordOnly over the sample data with the shared sheets
// loaded, a fake battle of two dolls whose sizes and slides a test sets, and RunEffect, which drives one
// effect as the skill-use step does and records what it did call by call. Used by every effect test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/geometry.h"
#include "battle/battle_records.h"
#include "kit/test.h"

// Species rows of the fixture whose dolls have sprite size 1, 2 and 3.
constexpr std::uint16_t kSpeciesOfSize[4] = {0, 401, 402, 403};

struct EffectRunOptions {
    bool drain = false;         // as the end-of-turn drain: no clearing call, then drawn_after frames more
    int drawn_after = 5;
    int present_every = 1;      // 2: every second frame presented (half drawing)
    int call_cap = 2000;
    std::vector<int> random;    // the values the effect's KitRandom calls get first
};

// One update call and, when the frame is presented, what the two draw handlers drew.
struct EffectCall {
    int result = 0;
    int phase = 0;            // the work pool's phase after the call
    std::vector<int> sounds;  // the sound requests of the frame
    int user_pose = 0, target_pose = 0;
    float user_slide_x = 0, target_slide_x = 0;
    Vec2 shake;
    bool presented = false, drawn = false;  // drawn: the handlers were called
    std::vector<KitDrawRecord> back, front;
    KitDrawRecord after_back{}, after_front{};  // a probe draw after each handler: the draw state left
};

struct EffectTrace {
    std::vector<EffectCall> calls;  // update calls, then (drain mode) the frames drawn after
    int update_calls = 0;
    bool capped = false;
};

class EffectTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Sizes 1-3 of the two dolls (user = the acting side's doll).
    void SetDollSizes(int side0, int side1);
    BattleDoll& Doll(int side) { return battle_sides[side].doll; }

    EffectTrace RunEffect(int id, int side, const EffectRunOptions& options = {});

    int probe_image_ = 0;
    KitRecordMode record_mode_ = KitRecordMode::RecordOnly;  // Off: the draws are rendered

  public:
    // "mgc6[2]", "note1[3]", "own:aquajavelin[0]", or the number of a handle no image owns.
    static std::string HandleName(int handle);
};

// Rows (operation, image, x, y, blend mode, opacity) of a layer, for table comparisons.
struct DrawRow {
    KitOp op;
    std::string image;
    float x, y;
    int mode, opacity;
    bool operator==(const DrawRow&) const = default;
};
std::vector<DrawRow> DrawRows(const std::vector<KitDrawRecord>& layer);
// Whether the probe after a handler found blend (17, 255), nearest sampling and the game buffer's target.
bool DrawStateRestored(const KitDrawRecord& probe);
// Whether any coordinate, scale or angle of a record is not finite.
bool HasNonFiniteValue(const KitDrawRecord& record);

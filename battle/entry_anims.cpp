// Entry, recall, faint and barrier-break animations (see entry_anims.h).
#include "battle/entry_anims.h"

#include <cmath>
#include <cstdio>

#include "app/settings.h"
#include "app/sound.h"
#include "battle/battle_message.h"
#include "battle/battle_records.h"
#include "data/data_tables.h"
#include "data/doll_records.h"

// Animates each side's active doll by changing its draw record in battle_sides from frame to
// frame. Each Start sets the opening pose, scale and arc angle. The matching Run, or FaintAnim and
// BarrierBreakAnim, is then called once per frame and returns 1 until its stages finish. The
// per-side counters below carry progress between those calls. Faint and barrier-break share
// faint_counter and entry_message_hold, so only one of them can run on a side at a time.
std::int32_t entry_growth_counter[2];
std::int32_t entry_wait_counter[2];
std::int32_t recall_counter[2];
std::int32_t faint_counter[2];
std::uint8_t shard_shown[2];
float shard_angle[2];
std::int32_t entry_message_hold[2];
std::int32_t battle_faint_count = 0;

namespace {

constexpr float kHalfPi = 1.57079632679489661923f;
constexpr int kWhite = 0xFFFFFF;

// Moves `value` toward `goal` by `step`, snapping when closer than a step. True while it moved short.
bool StepToward(float& value, float goal, float step) {
    if (std::fabs(goal - value) < step) {
        value = goal;
        return false;
    }
    value += value < goal ? step : -step;
    return true;
}

// The same for a float of the packed doll record, which is read and written by value.
#define STEP_FIELD(field, goal, step) StepPacked(doll.field, goal, step, [&](float v) { doll.field = v; })
// The field arrives as a copy, so the stepped value must be written back through `store`.
template <typename Store>
bool StepPacked(float current, float goal, float step, Store store) {
    const bool moving = StepToward(current, goal, step);
    store(current);
    return moving;
}

// The shard's place on its arc: 250 px behind and above the doll at -pi/2, on it at 0.
void PlaceOnArc(BattleDoll& doll, float angle) {
    doll.slide_x = std::sin(kHalfPi - angle) * 250.0f - 250.0f;
    doll.slide_y = std::cos(kHalfPi - angle) * 250.0f;
}

}  // namespace

void ResetEntryAnims() {
    for (int side = 0; side < 2; ++side) {
        entry_growth_counter[side] = 0;
        entry_wait_counter[side] = 0;
        recall_counter[side] = 0;
        faint_counter[side] = 0;
        shard_shown[side] = 0;
        shard_angle[side] = 0.0f;
        entry_message_hold[side] = 0;
    }
    battle_faint_count = 0;
}

void StartEntryAnim(int side) {
    side &= 1;
    BattleDoll& doll = battle_sides[side].doll;
    entry_growth_counter[side] = 0;
    entry_wait_counter[side] = 0;
    shard_shown[side] = 1;
    shard_angle[side] = -kHalfPi;
    PlaceOnArc(doll, shard_angle[side]);
    doll.scale_x = 0.0f;
    doll.scale_y = 0.0f;
    doll.pose = 1;
    doll.flash1_colour = kWhite;
    doll.flash1_opacity = 255.0f;
    doll.opacity = 255.0f;
}

int RunEntryAnim(int side) {
    side &= 1;
    BattleDoll& doll = battle_sides[side].doll;
    // The arc takes about 20 frames at 0.08 rad each, since pi/2 / 0.08 ≈ 19.6.
    if (StepToward(shard_angle[side], 0.0f, 0.08f)) {
        PlaceOnArc(doll, shard_angle[side]);
        return 1;
    }
    shard_shown[side] = 0;
    doll.slide_x = 0.0f;
    doll.slide_y = 0.0f;
    // Scale is still 0 only on the first growth frame, so the sound plays once.
    if (doll.scale_x == 0.0f) {
        // The entry sound: the shown form's element when the doll has a style of its own.
        const int element = GetDollForm(doll.display_species, doll.display_style).element1;
        PlaySe(doll.style != 0 ? 117 + element : 56);
    }
    ++entry_growth_counter[side];
    // Both axes grow together, about 10 frames to 1.0; only scale_y's result gates the next stage.
    STEP_FIELD(scale_x, 1.0f, 0.1f);
    if (STEP_FIELD(scale_y, 1.0f, 0.1f)) return 1;
    // The white tint fades from 255 in 16 frames: 15 steps of 16 leave 15, which then snaps to 0.
    if (STEP_FIELD(flash1_opacity, 0.0f, 16.0f)) return 1;
    ++entry_wait_counter[side];
    if (entry_wait_counter[side] > 30) doll.pose = 0;
    // The doll leaves pose 1 after 30 held frames and the animation ends on the 61st.
    return entry_wait_counter[side] > 60 ? 0 : 1;
}

void StartRecallAnim(int side) {
    side &= 1;
    recall_counter[side] = 0;
    battle_sides[side].doll.flash1_colour = kWhite;
}

int RunRecallAnim(int side) {
    side &= 1;
    BattleDoll& doll = battle_sides[side].doll;
    // The post-increment makes the sound play only on the first call.
    if (recall_counter[side]++ == 0) PlaySe(57);
    if (STEP_FIELD(flash1_opacity, 255.0f, 16.0f)) return 1;
    STEP_FIELD(scale_x, 0.0f, 0.1f);
    if (STEP_FIELD(scale_y, 0.0f, 0.1f)) return 1;
    // The angle starts at 0 just once, so later frames keep flying toward -pi/2 instead of
    // restarting.
    if (!shard_shown[side]) {
        shard_shown[side] = 1;
        shard_angle[side] = 0.0f;
    }
    const bool moving = StepToward(shard_angle[side], -kHalfPi, 0.08f);
    PlaceOnArc(doll, shard_angle[side]);
    return moving ? 1 : 0;
}

int FaintAnim(int side) {
    side &= 1;
    BattleDoll& doll = battle_sides[side].doll;
    // First-frame setup: ends the doll's bind and the foe's hold on it, and restarts the message
    // hold.
    if (faint_counter[side]++ == 0) {
        PlaySe(63);
        doll.pose = 4;
        doll.bind_turns = 0;
        battle_sides[side ^ 1].doll.hold_foe = 0;
        doll.opacity2 = 255.0f;
        doll.flash2_colour = 0;
        doll.flash2_opacity = 0.0f;
        entry_message_hold[side] = 0;
    }
    if (STEP_FIELD(opacity, 0.0f, 16.0f)) return 1;
    char name[kBattleNameBytes];
    FormatBattleDollName(name, side);
    char text[kBattleMessageBytes];
    std::snprintf(text, sizeof(text), "%sは 倒れた！", name);
    if (RunBattleMessage(text, &entry_message_hold[side])) return 1;
    // Only after the message finishes are the party record's status fields cleared and the faint
    // numbered.
    PartyDoll* party = GetBattleDollParty(doll);
    party->status1 = 0;
    party->status2 = 0;
    party->status_counter = 0;
    doll.in_play = 0;
    doll.pose = 0;
    doll.doomed = 0;
    doll.out = 1;
    doll.faint_order = battle_faint_count++;
    return 0;
}

int BarrierBreakAnim(int side) {
    side &= 1;
    BattleDoll& doll = battle_sides[side].doll;
    if (faint_counter[side]++ == 0) entry_message_hold[side] = 0;
    // A ring already at 0 skips straight to the message.
    if (doll.ring_opacity > 0.0f) {
        doll.ring_opacity = std::fmax(0.0f, doll.ring_opacity - 16.0f);
        if (doll.ring_opacity > 0.0f) return 1;
    }
    doll.ring_size = 0.0f;
    doll.ring_opacity = 0.0f;
    const char* text = side == 0 ? "バリアオプションは 壊れた！" : "相手の バリアオプションは 壊れた！";
    if (RunBattleMessage(text, &entry_message_hold[side])) return 1;
    doll.barrier_option = 0;
    doll.barrier_option_hp = 0;
    return 0;
}

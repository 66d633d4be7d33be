// The effect test harness (see effect_fixture.h).
#include "tests/effects/effect_fixture.h"

#include <cmath>
#include <cstdio>

#include "app/asset_queue.h"
#include "app/main_loop_state.h"
#include "app/scenes.h"
#include "app/sound.h"
#include "data/data_tables.h"
#include "data/text_tables.h"
#include "battle/battle_screen.h"
#include "effects/core/battle_placement.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_registry.h"
#include "effects/core/skill_gr_sheets.h"
#include "kit/kit.h"

namespace {

// Draw target that was current at the end of SetUp. DrawStateRestored compares each probe's target
// with it, so a handler that leaves another target bound fails that check.
int game_buffer_target = 0;

// Steps the kit for up to 200 frames while loads are pending. Each frame it resets the per-frame
// load count, the load budget and the frame start time, so RunAssetLoadQueue may start new loads.
// If the queue never empties, it stops after 200 frames instead of looping.
void DrainAssetQueue() {
    for (int frame = 0; frame < 200 && CountPendingLoads() > 0; ++frame) {
        loads_this_frame = 0;
        load_step_allowed = 1;
        KitTestStepFrame();
        frame_start_ms = KitMilliseconds();
        load_budget_spent = 0;
        RunAssetLoadQueue();
    }
}

// Starts from a default doll so that nothing from an earlier test carries over. It is marked in
// play and its sprite draw record is reset.
void PlaceDoll(BattleDoll& doll, int side, std::uint16_t species) {
    doll = BattleDoll{};
    doll.side_index = side;
    doll.species = doll.display_species = species;  // the battle places a doll by the species it shows
    doll.style = 0;
    doll.in_play = 1;
    ResetSpriteDrawRecord(&doll);
}

// The probe: a 1 x 1 draw whose record carries the draw state a handler left behind.
KitDrawRecord Probe(int image) {
    // Empties the recorder first, so the record returned comes only from this 1 x 1 draw. If
    // nothing was recorded, a default record is returned.
    KitRecorderTake();
    KitDrawImage(0, 0, image, 1);
    std::vector<KitDrawRecord> records = KitRecorderTake();
    return records.empty() ? KitDrawRecord{} : records.back();
}

}  // namespace

// KitTestEnd runs first so that a session still open from an earlier test is closed before the new
// one begins.
void EffectTest::SetUp() {
    KitTestEnd();
    KitTestOptions options;
    options.game_folder = VORNHAL_TEST_BUILD_DIR;
    options.record = record_mode_;
    options.sync_loading = true;
    ASSERT_EQ(KitTestBegin(options), 0);
    ASSERT_EQ(KitStartup(), 0);
    SetArchiveExtension("arc");
    SetArchiveKey(VORNHAL_ARCHIVE_KEY);
    ClearAssetLoadQueue();

    // Species rows with sprite sizes 1, 2 and 3.
    DollSpecies* species = GetSpeciesTable();
    // Gives the forms of species kSpeciesOfSize[s] a sprite size of s, for s = 1 to 3.
    // SetDollSizes(2, 3) then places dolls whose sprites have sizes 2 and 3.
    for (int s = 1; s <= 3; ++s)
        for (DollForm& form : species[kSpeciesOfSize[s]].forms) form.sprite_size = static_cast<std::uint8_t>(s);
    PlaceDoll(battle_sides[0].doll, 0, kSpeciesOfSize[1]);
    PlaceDoll(battle_sides[1].doll, 1, kSpeciesOfSize[1]);
    shake_offset = {};
    ResetSkillGrWork();  // an effect an earlier test left running keeps its alphas and positions

    // Handles of an earlier kit session mean nothing in this one (the note sheets outlive a battle).
    for (int s = 0; s < kSkillGrSheetCount; ++s) {
        // A sheet whose grid reports zero cells still has one handle to clear.
        const int cells = SkillGrSheets[s].grid.cells > 0 ? SkillGrSheets[s].grid.cells : 1;
        for (int c = 0; c < cells; ++c) SkillGrSheetHandles(s)[c] = 0;
    }
    // So do the effects' own images that a test with emptied tables never unloaded.
    for (int i = 0; i < SkillGrOwnImageCount(); ++i) SkillGrOwnImageAt(i).handles[0] = 0;
    screen_work = KitCreateRenderImage(960, 720, 1);
    ASSERT_TRUE(RegisterSkillGrEffects());
    LoadSkillGrEffects();
    DrainAssetQueue();
    probe_image_ = KitCreateRenderImage(1, 1, 1);
    // Taken after loading has finished, so it holds the target the effect handlers must leave
    // bound. The recorder is then emptied, so load draws never appear in a trace.
    game_buffer_target = KitGetDrawTarget();
    KitRecorderTake();
    se_queue = SeRequestQueue{};
}

// Unloads before re-registering, and the kit session ends last.
void EffectTest::TearDown() {
    UnloadSkillGrEffects();
    RegisterSkillGrEffects();  // a test's own rows go
    ClearAssetLoadQueue();
    KitTestEnd();
}

void EffectTest::SetDollSizes(int side0, int side1) {
    battle_sides[0].doll.species = battle_sides[0].doll.display_species = kSpeciesOfSize[side0];
    battle_sides[1].doll.species = battle_sides[1].doll.display_species = kSpeciesOfSize[side1];
}

// Queues the run's random values, clears the work area, then calls update until it returns 0 or
// call_cap is reached. se_queue is cleared before each update so a call's sounds are only its own.
// It is cleared again afterwards so the clearing call adds none.
EffectTrace EffectTest::RunEffect(int id, int side, const EffectRunOptions& options) {
    EffectTrace trace;
    if (!options.random.empty()) KitTestQueueRandom(options.random);
    ResetSkillGrWork();
    BattleDoll& user = battle_sides[side & 1].doll;
    BattleDoll& target = battle_sides[1 - (side & 1)].doll;
    int frame = 0;
    auto draw_frame = [&](EffectCall& call) {
        // frame counts every call, drawn or not. With present_every 3, calls 1, 4 and 7 are
        // presented.
        call.presented = frame % options.present_every == 0;
        ++frame;
        if (!call.presented || skill_gr_work.current_skill == 0) return;
        call.drawn = true;
        const int skill = skill_gr_work.current_skill;
        const int draw_side = skill_gr_work.current_side;
        KitRecorderTake();
        // Sets blend 17 at 255 and then drops that record, so each back layer starts from the
        // state DrawStateRestored expects, and none of the set-up shows in it.
        KitSetBlendMode(17, 255);
        KitRecorderTake();
        SkillGrDrawBackTable[skill](draw_side);
        call.back = KitRecorderTake();
        call.after_back = Probe(probe_image_);
        SkillGrDrawFrontTable[skill](draw_side);
        call.front = KitRecorderTake();
        call.after_front = Probe(probe_image_);
    };
    for (;;) {
        if (trace.update_calls >= options.call_cap) {
            trace.capped = true;
            break;
        }
        EffectCall call;
        se_queue = SeRequestQueue{};
        call.result = UpdateSkillGrEffect(static_cast<std::uint16_t>(id), side);
        ++trace.update_calls;
        call.phase = skill_gr_work.phase;
        for (int i = 0; i < se_queue.count; ++i) call.sounds.push_back(se_queue.ids[i]);
        se_queue = SeRequestQueue{};
        // Outside drain mode, a result of 0 is followed by the clearing call before poses, slides
        // and draws are read, so the final entry shows the state after clearing. In drain mode the
        // skill stays current.
        if (call.result == 0 && !options.drain) UpdateSkillGrEffect(0, side);
        call.user_pose = user.pose;
        call.target_pose = target.pose;
        call.user_slide_x = user.slide_x;
        call.target_slide_x = target.slide_x;
        call.shake = shake_offset;
        draw_frame(call);
        trace.calls.push_back(std::move(call));
        if (trace.calls.back().result == 0) break;
    }
    // Draw-only entries are added only in drain mode and only when the run was not capped. They
    // keep the same presentation count.
    if (options.drain && !trace.capped) {
        for (int i = 0; i < options.drawn_after; ++i) {
            EffectCall call;
            draw_frame(call);
            trace.calls.push_back(std::move(call));
        }
    }
    return trace;
}

// Searches the sheets first and then the effects' own images. Handles 0 and -1 never match. An own
// file name longer than four characters loses its last four. An unmatched handle comes back as its
// number in text.
std::string EffectTest::HandleName(int handle) {
    for (int s = 0; s < kSkillGrSheetCount; ++s) {
        const SkillGrGrid& g = SkillGrSheets[s].grid;
        const int cells = g.cells > 0 ? g.cells : 1;
        for (int c = 0; c < cells; ++c)
            if (handle != 0 && handle != -1 && SkillGrSheetCell(s, c) == handle)
                return std::string(SkillGrSheets[s].name) + "[" + std::to_string(c) + "]";
    }
    for (int i = 0; i < SkillGrOwnImageCount(); ++i) {
        const SkillGrOwnImage& own = SkillGrOwnImageAt(i);
        const int cells = own.cells > 0 ? own.cells : 1;
        for (int c = 0; c < cells; ++c)
            if (handle != 0 && handle != -1 && own.handles[c] == handle) {
                std::string file = own.file;
                if (file.size() > 4) file.resize(file.size() - 4);
                return "own:" + file + "[" + std::to_string(c) + "]";
            }
    }
    return std::to_string(handle);
}

// Drops Blend and Target records and keeps the op, image name, first two arguments and blend
// settings. Two layers are then equal when they draw the same images at the same points.
std::vector<DrawRow> DrawRows(const std::vector<KitDrawRecord>& layer) {
    std::vector<DrawRow> rows;
    for (const KitDrawRecord& r : layer) {
        if (r.op == KitOp::Blend || r.op == KitOp::Target) continue;
        rows.push_back({r.op, EffectTest::HandleName(r.handle), static_cast<float>(r.args[0]),
                        static_cast<float>(r.args[1]), r.blend_mode, r.blend_param});
    }
    return rows;
}

// True only when the probe shows blend 17 at 255, sampling 0 and the target saved in SetUp, which
// is the state draw_frame set before the handlers ran.
bool DrawStateRestored(const KitDrawRecord& probe) {
    return probe.blend_mode == 17 && probe.blend_param == 255 && probe.sampling == 0 &&
           probe.target == game_buffer_target;
}

// Checks every argument and all four quad corners in both x and y.
bool HasNonFiniteValue(const KitDrawRecord& record) {
    for (double a : record.args)
        if (!std::isfinite(a)) return true;
    for (int k = 0; k < 4; ++k)
        if (!std::isfinite(record.qx[k]) || !std::isfinite(record.qy[k])) return true;
    return false;
}

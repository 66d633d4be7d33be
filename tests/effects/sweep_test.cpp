// The sweep: every registered effect, played from both sides against dolls of size 1 and 2 (and once by
// a user of size 2), keeps the shared contract: it ends, keeps its phase in 0-4, leaves the draw state
// as it found it, draws only finite values and loaded images, and leaves the screen and the dolls at
// rest. The checker is shown to catch each fault on small faulty effects.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "effects/core/effect_draw.h"
#include "battle/battle_screen.h"
#include "effects/core/battle_placement.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_registry.h"
#include "effects/core/skill_gr_sheets.h"
#include "kit/kit.h"
#include "tests/effects/effect_fixture.h"

namespace {

// Departures from the shared contract that an effect's own rules call for: one row per effect, with
// the check it is excused from and why. An effect whose rules depart from the contract gets its row
// here, next to the others of its kind.
struct SweepException {
    // Matched against the id of the run being checked; the sweep starts at id 1, so the row with
    // id 0 never applies to a run.
    int id;
    // Must equal a fault's check name exactly, the text before ": " in the fault; an image row
    // spells out the whole check, file name included.
    const char* check;
    const char* reason;
};
// Searched in order by Excused and ExcusedForAnyEffect; the order of the rows carries no meaning.
const SweepException kSweepExceptions[] = {
    {0, "", ""},  // no effect departs yet
    {319, "pose", "the pale flash leaves its user acting; the battle resets poses at the next turn"},
    {366, "dolls at rest", "the tornado carries the target off and leaves it where the flight ended"},
    {405, "dolls at rest", "the lightning leaves the target at its last shake offset"},
    {164, "own image freed at unload: hyougoku.png", "the ice pillars' image is loaded once for the run, never freed"},
    {615, "pose", "the wisps' user is left acting: the effect never puts its pose back"},
};

// An excuse holds only for its own pair of id and check, so an effect excused from "pose" still
// reports every other check.
bool Excused(int id, const std::string& check) {
    for (const SweepException& e : kSweepExceptions)
        if (e.id == id && check == e.check) return true;
    return false;
}

// An image check excused by any effect's row (the image's owner is named in the check).
bool ExcusedForAnyEffect(const std::string& check) {
    // Ignores the id, because the image-freed check runs after every effect is unloaded and
    // belongs to no single run.
    for (const SweepException& e : kSweepExceptions)
        if (check == e.check) return true;
    return false;
}

// A handle counts as known if it is a sheet handle or any cell of an effect's own image; a cell
// count of 0 or less is read as one cell, so handles[0] is still looked at.
bool IsKnownImage(int handle) {
    if (IsSkillGrSheetHandle(handle)) return true;
    for (int i = 0; i < SkillGrOwnImageCount(); ++i) {
        const SkillGrOwnImage& own = SkillGrOwnImageAt(i);
        const int cells = own.cells > 0 ? own.cells : 1;
        for (int c = 0; c < cells; ++c)
            if (own.handles[c] == handle && handle > 0) return true;
    }
    return false;
}

class Sweep : public EffectTest {
  protected:
    // The contract's faults of one run, each as "check: detail".
    std::vector<std::string> Check(int id, int side) {
        std::vector<std::string> faults;
        // Every fault passes through Excused here, so the list holds only unexcused faults, each
        // led by its check name for the prefix match in TheCheckerCatchesEachFault.
        auto fault = [&](const std::string& check, const std::string& detail) {
            if (!Excused(id, check)) faults.push_back(check + ": " + detail);
        };
        // Draw records, poses and the shake are cleared first, so the later checks see only this
        // run and not the previous effect or size.
        ResetSpriteDrawRecord(&Doll(0));
        ResetSpriteDrawRecord(&Doll(1));
        Doll(0).pose = Doll(1).pose = 0;
        shake_offset = {};
        const EffectTrace trace = RunEffect(id, side);
        // A capped run's calls are still checked below.
        if (trace.capped) fault("ends", "still running after 2000 calls");
        for (std::size_t n = 0; n < trace.calls.size(); ++n) {
            const EffectCall& call = trace.calls[n];
            const std::string at = "call " + std::to_string(n + 1);
            // Checked on every call, whether or not the call drew.
            if (call.phase < 0 || call.phase > 4) fault("phase", at + " left phase " + std::to_string(call.phase));
            if (!call.drawn) continue;
            if (!DrawStateRestored(call.after_back)) fault("draw state", at + " back layer");
            if (!DrawStateRestored(call.after_front)) fault("draw state", at + " front layer");
            for (const auto* layer : {&call.back, &call.front})
                for (const KitDrawRecord& r : *layer) {
                    if (HasNonFiniteValue(r)) fault("finite", at + " drew a non-finite value");
                    // Image ops are held to the known-image check, except an Image op that draws
                    // screen_work.
                    const bool image_op = r.op == KitOp::Rotated || r.op == KitOp::Pivot || r.op == KitOp::Quad ||
                                          r.op == KitOp::Stretched || r.op == KitOp::Mirrored ||
                                          (r.op == KitOp::Image && r.handle != screen_work);
                    if (image_op && !IsKnownImage(r.handle))
                        fault("images", at + " drew " + HandleName(r.handle));
                }
            // Stops after more than 20 faults; only the per-call loop ends, so the end-of-run
            // checks below still run.
            if (faults.size() > 20) break;
        }
        const Vec2 shake = shake_offset;
        if (shake.x != 0 || shake.y != 0) fault("shake", "the screen shake was left set");
        // Only the user's pose must be back at 0; the target may be left posed. Both dolls must
        // still be back at rest below.
        const BattleDoll& user = Doll(side);
        if (user.pose != 0) fault("pose", "the user's pose was left at " + std::to_string(user.pose));
        for (int s = 0; s < 2; ++s) {
            const BattleDoll& d = Doll(s);
            if (d.slide_x != 0 || d.slide_y != 0 || d.opacity != 255 || d.scale_x != 1 || d.scale_y != 1 ||
                d.angle != 0 || d.flash1_opacity != 0)
                fault("dolls at rest", "the doll of side " + std::to_string(s) + " was left moved or washed");
        }
        return faults;
    }
};

// An id counts as registered when any of its five table entries differs from the default.
// Converting NoOpHandler to each table's pointer type lets it be compared with the entries.
std::vector<int> RegisteredIds() {
    std::vector<int> ids;
    const SkillGrDrawFn no_draw = NoOpHandler;
    const SkillGrLoadFn no_load = NoOpHandler;
    for (int id = 1; id < kSkillGrIds; ++id)
        if (SkillGrUpdateTable[id] != ReturnZero || SkillGrDrawBackTable[id] != no_draw ||
            SkillGrDrawFrontTable[id] != no_draw || SkillGrLoadTable[id] != no_load ||
            SkillGrUnloadTable[id] != no_load)
            ids.push_back(id);
    return ids;
}

TEST_F(Sweep, EveryRegisteredEffectKeepsTheSharedContract) {
    const std::vector<int> ids = RegisteredIds();
    struct Sizes {
        int user, target;
    } sizes[] = {{1, 1}, {1, 2}, {2, 1}};
    for (int id : ids)
        for (int side = 0; side < 2; ++side)
            for (const Sizes& s : sizes) {
                if (side == 1 && s.user == 2) continue;  // a user of size 2 once
                // Sizes are given for side 0 and then side 1, with the user on side `side`: side 1
                // with {1, 2} gives side 0 size 2 and side 1 size 1.
                SetDollSizes(side == 0 ? s.user : s.target, side == 0 ? s.target : s.user);
                for (const std::string& f : Check(id, side))
                    ADD_FAILURE() << "skill " << id << " side " << side << " sizes " << s.user << "/" << s.target
                                  << ": " << f;
            }
    // After all runs, each own image's first handle must be 0 once everything is unloaded, unless
    // a row excuses that image by file name.
    UnloadSkillGrEffects();
    for (int i = 0; i < SkillGrOwnImageCount(); ++i) {
        if (ExcusedForAnyEffect(std::string("own image freed at unload: ") + SkillGrOwnImageAt(i).file)) continue;
        EXPECT_EQ(SkillGrOwnImageAt(i).handles[0], 0) << SkillGrOwnImageAt(i).file;
    }
    LoadSkillGrEffects();  // as the fixture left it
    // Skips only at the end, so the unload checks above run even with no ids.
    if (ids.empty()) GTEST_SKIP() << "no effect is registered yet";
}

// ---- The checker on faulty effects ----

int NeverEnds(int) { return 1; }
// Ends on its first call with phase 5, outside 0-4.
int PhaseFive(int) {
    skill_gr_work.phase = 5;
    return 0;
}
// Returns 1 for frames 0-2 and 0 on the fourth call, and leaves the shake at (3, 0).
int OneCallShaking(int) {
    shake_offset = {3, 0};
    return skill_gr_work.frame++ < 3 ? 1 : 0;
}
// Alpha 255 makes slot 0 drawable at its NaN x.
int ThreeCalls(int) {
    skill_gr_work.pos[0] = {std::numeric_limits<float>::quiet_NaN(), 10};
    skill_gr_work.alpha[0] = 255;
    return skill_gr_work.frame++ < 3 ? 1 : 0;
}
// Phase 0 only on the first call: it resets the frame once and moves to phase 1, so later calls
// keep counting.
int ThreeCallsStartingFrame(int side) {
    if (skill_gr_work.phase == 0) {
        skill_gr_work.frame = 0;
        skill_gr_work.phase = 1;
    }
    return ThreeCalls(side);
}
// Opens the effect draw and changes blend and sampling but never calls EndEffectDraw, so the draw
// state is left changed.
void LeavesAdditiveBlend(int) {
    BeginEffectDraw();
    KitSetBlendMode(18, 255);
    KitSetSamplingMode(0);
}
// Paired Begin and End keep the draw state whole, so the only fault left is the NaN from slot 0's
// position.
void DrawsSlot0(int) {
    BeginEffectDraw();
    DrawSlotRotated(0, SkillGrSheetCell(kSheetOodama, 0), 17, 0, 0);
    EndEffectDraw();
}
// Returns 1 for frames 0 and 1 and 0 on the third call, with the user's pose left at 1.
int PoseLeft(int side) {
    battle_sides[side].doll.pose = 1;
    return skill_gr_work.frame++ < 2 ? 1 : 0;
}

TEST_F(Sweep, TheCheckerCatchesEachFault) {
    struct Case {
        const char* name;
        SkillGrUpdateFn update;
        SkillGrDrawFn front;
        const char* check;
    } cases[] = {
        {"never ends", NeverEnds, nullptr, "ends"},
        {"leaves blend 18", ThreeCallsStartingFrame, LeavesAdditiveBlend, "draw state"},
        {"leaves the shake set", OneCallShaking, nullptr, "shake"},
        {"draws at a NaN position", ThreeCallsStartingFrame, DrawsSlot0, "finite"},
        {"sets phase 5", PhaseFive, nullptr, "phase"},
        {"leaves the user acting", PoseLeft, nullptr, "pose"},
    };
    constexpr int kFaultyId = 900;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegisterSkillGrGroups({}, nullptr);
        SkillGrUpdateTable[kFaultyId] = c.update;
        if (c.front) SkillGrDrawFrontTable[kFaultyId] = c.front;
        // Starts the frame counters of OneCallShaking and PoseLeft at 0, so they end after four
        // and three calls.
        skill_gr_work.frame = 0;
        const std::vector<std::string> faults = Check(kFaultyId, 0);
        bool caught = false;
        for (const std::string& f : faults) caught = caught || f.rfind(std::string(c.check) + ":", 0) == 0;
        EXPECT_TRUE(caught) << "no \"" << c.check << "\" fault among " << faults.size();
        for (const std::string& f : faults) EXPECT_EQ(f.rfind(std::string(c.check) + ":", 0), 0u) << f;
    }
}

}  // namespace

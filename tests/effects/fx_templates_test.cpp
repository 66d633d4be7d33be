// The update templates played through the harness: the card volley over its eight members, the javelin
// volley over a fixture member with both impact-sound rules, and the guardian beast.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/sound.h"
#include "effects/core/fx_card_volley.h"
#include "effects/core/fx_guardian_beast.h"
#include "effects/core/fx_javelin.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/core/battle_placement.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "tests/effects/effect_fixture.h"
#include "tests/effects/fx_member_checks.h"

namespace {

constexpr int kId = 5;  // the id the fixture plays its handlers under

// Counts how often `id` occurs in one call's sound requests. An empty list gives 0, so the result
// serves both as a presence test and as a per-call count.
int Count(const std::vector<int>& sounds, int id) { return static_cast<int>(std::count(sounds.begin(), sounds.end(), id)); }

// The 1-based calls of a trace that requested `se`.
std::vector<int> CallsWith(const EffectTrace& trace, int se) {
    // Holds 1-based call numbers: index n becomes call n + 1, so the first call is 1.
    std::vector<int> calls;
    // Each call is pushed at most once, even if it requested `se` several times. The per-call
    // count is checked separately with Count.
    for (std::size_t n = 0; n < trace.calls.size(); ++n)
        if (Count(trace.calls[n].sounds, se) > 0) calls.push_back(static_cast<int>(n) + 1);
    return calls;
}

// Fixture adding two helpers over EffectTest: installing a handler at kId and moving a doll by its
// centre.
class Templates : public EffectTest {
  protected:
    // Installs the handlers that RunEffect(kId, ...) plays.
    void Play(SkillGrUpdateFn update, SkillGrDrawFn front = nullptr) {
        SkillGrUpdateTable[kId] = update;
        // A null `front` leaves the front-draw slot at kId as it already was, so an earlier Play's
        // draw handler stays in place.
        if (front) SkillGrDrawFrontTable[kId] = front;
    }
    // Moves the doll of `side` so that its centre lies at (x, y).
    void PlaceCentre(int side, float x, float y) {
        // The offsets are corrected from the doll's current centre, so the move is relative and
        // works whatever slide values it already has.
        const Vec2 at = DollSpriteCentre(Doll(side));
        // The x correction is negated for side 1. Example: a side-1 centre at 780 wanted at 700
        // adds -1 x (700 - 780) = +80 to slide_x.
        Doll(side).slide_x += (side == 0 ? 1.0f : -1.0f) * (x - at.x);
        Doll(side).slide_y += y - at.y;
    }
};

// ---- Card volley ----

struct CardMember {
    // Label passed to SCOPED_TRACE so a failure names the member.
    const char* name;
    SkillGrUpdateFn update;
    // The scale every card slot is expected to hold once the member has run.
    float scale;
};
// Eight card-volley members. Member 58 expects scale 2, the other seven scale 4.
const CardMember kCardMembers[] = {
    {"58", FxCardVolleyUpdate58, 2},   {"127", FxCardVolleyUpdate127, 4}, {"233", FxCardVolleyUpdate233, 4},
    {"327", FxCardVolleyUpdate327, 4}, {"421", FxCardVolleyUpdate421, 4}, {"524", FxCardVolleyUpdate524, 4},
    {"623", FxCardVolleyUpdate623, 4}, {"741", FxCardVolleyUpdate741, 4},
};

TEST_F(Templates, CardVolleyLastsAHundredAndSixCallsAndLaunchesThreeVolleys) {
    for (const CardMember& m : kCardMembers) {
        SCOPED_TRACE(m.name);
        // Poses are reset for each member because the previous run leaves the target at pose 2.
        Doll(0).pose = Doll(1).pose = 0;
        Play(m.update);
        const EffectTrace trace = RunEffect(kId, 0);
        // 106 update calls: calls 1-105 return 1 and call 106 returns 0.
        ASSERT_EQ(trace.update_calls, 106);
        for (int n = 0; n < 105; ++n) ASSERT_EQ(trace.calls[n].result, 1) << "call " << n + 1;
        EXPECT_EQ(trace.calls[105].result, 0);
        // Checks slots 0-8, nine cards in all.
        for (int i = 0; i < 9; ++i) EXPECT_EQ(skill_gr_work.alpha[i], 0.0f) << "card " << i << " hidden at the end";
        // SE 71 comes in calls 17, 25 and 33, eight calls apart, and the next check allows it at
        // most once per call.
        EXPECT_EQ(CallsWith(trace, 71), (std::vector<int>{17, 25, 33}));
        for (const EffectCall& call : trace.calls) EXPECT_LE(Count(call.sounds, 71), 1);
        // The user holds pose 1 from the first call through call 105 and is put back to 0 only in
        // the final call.
        EXPECT_EQ(trace.calls[0].user_pose, 1);
        EXPECT_EQ(trace.calls[104].user_pose, 1);
        EXPECT_EQ(trace.calls[105].user_pose, 0);
        EXPECT_EQ(trace.calls[105].target_pose, 2) << "the cards reach a target of size 1 and it is left hit";
        for (int i = 0; i < 9; ++i) EXPECT_EQ(skill_gr_work.scale[i], m.scale) << "card " << i;
    }
}

TEST_F(Templates, CardsHitOnceEachAndOnlyOnceLaunched) {
    // A large target standing on the cards' starting point: every card hits in its launch call.
    SetDollSizes(1, 3);
    // Puts the target's centre 32 px ahead of the user's centre on the same height.
    PlaceCentre(1, DollSpriteCentre(Doll(0)).x + 32.0f, DollSpriteCentre(Doll(0)).y);
    Play(FxCardVolleyUpdate233);
    const EffectTrace trace = RunEffect(kId, 0);
    // SE 68 is heard only in the three launch calls.
    EXPECT_EQ(CallsWith(trace, 68), (std::vector<int>{17, 25, 33})) << "cards waiting on the target never hit";
    for (int call : {17, 25, 33}) {
        // Three cards hit in each of these calls, yet SE 68 is requested only once per call.
        EXPECT_EQ(Count(trace.calls[call - 1].sounds, 68), 1) << "three cards hit in call " << call;
        EXPECT_EQ(trace.calls[call - 1].target_pose, 2);
    }
}

// Side 1 with both dolls of size 2. The update is called once directly after a work reset, without
// the harness.
TEST_F(Templates, CardsOnSide1StartLeftOfTheUserAndFlyLeft) {
    SetDollSizes(1, 2);
    ResetSkillGrWork();
    // A single call sets up all nine cards.
    FxCardVolleyUpdate327(1);
    const Vec2 u = DollSpriteCentre(Doll(1));
    const Vec2 t = DollSpriteCentre(Doll(0));
    const SkillGrWork& w = skill_gr_work;
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        // For a size-2 user the cards start 64 px left of its centre, at its height.
        EXPECT_EQ(w.pos[i].x, u.x - 64.0f);
        EXPECT_EQ(w.pos[i].y, u.y);
        EXPECT_LT(w.vel[i].x, 0.0f);
        // Aim from the cards' start to the target centre, spread by i / 3: cards 0-2 get -pi/16,
        // cards 3-5 get 0 and cards 6-8 get +pi/16.
        const double aim = std::atan2(t.y - u.y, t.x - (u.x - 64.0f)) + (i / 3 - 1) * kPi / 16;
        EXPECT_NEAR(w.work_a[i], aim, 1e-6);
        // The drawn angle is the aim turned by a quarter turn.
        EXPECT_NEAR(w.angle[i], aim + kPi / 2, 1e-6);
        // Speed 12 along the aim.
        EXPECT_NEAR(w.vel[i].x, 12 * std::cos(aim), 1e-4);
        // work_b cycles 1, 9, 17 by i % 3.
        EXPECT_EQ(w.work_b[i], static_cast<float>(8 * (i % 3) + 1));
    }
}

// ---- Javelin volley ----

// A fixture member: kemuridan's four cells stand in for a burst image.
const FxJavelinParams kSharedAllowance = {2, {kSheetYari, 2}, 18, {kSheetKemuridan, 0}, 45, false, false, true};
// Differs from kSharedAllowance only in its last three flags. The tests below expect it to add SE
// 45 to a spear-2 hit at phase 2's start, to turn angle[100] by -pi/2 on side 1 and to draw the
// burst unflipped.
const FxJavelinParams kAlways = {2, {kSheetYari, 2}, 18, {kSheetKemuridan, 0}, 45, true, true, false};
// Wrappers bind a parameter set so the functions fit the side-only update and draw pointer types.
int SharedUpdate(int side) { return FxJavelinUpdate(side, kSharedAllowance); }
void SharedFront(int side) { FxJavelinDrawFront(side, kSharedAllowance); }
int AlwaysUpdate(int side) { return FxJavelinUpdate(side, kAlways); }
void AlwaysFront(int side) { FxJavelinDrawFront(side, kAlways); }

// Returns the cell of the first front-layer record whose image starts with "kemuridan[", or -1 if
// none.
int BurstCell(const EffectCall& call) {
    for (const KitDrawRecord& r : call.front) {
        const std::string image = ImageOf(r);
        // rfind at position 0 is a prefix test. Only one character is read, so the cell is a
        // single digit.
        if (image.rfind("kemuridan[", 0) == 0) return image[10] - '0';
    }
    return -1;
}

TEST_F(Templates, JavelinOnASmallTargetBurstsOnTheThirdSpear) {
    Play(SharedUpdate, SharedFront);
    const EffectTrace trace = RunEffect(kId, 0);
    // Size 1 dolls stand at x 180 and 780 on one line. Spear 2 starts at 180 + 32 = 212 on the target's
    // line and moves 46 a call from phase-2 frame 20: after 12 moves it is at 764, 16 from the centre,
    // so it hits on frame 31, the 32nd phase-2 call: call 1 + 16 + 32 = 49. The burst then shows for 16
    // calls (hidden in call 64), call 65 switches to phase 3, and the circle closes over 11 calls
    // (32 - 3 x 11 < 0, calls 66-76). Call 77 returns 0.
    ASSERT_EQ(trace.update_calls, 77);
    // SE 68 comes only in call 49.
    EXPECT_EQ(CallsWith(trace, 68), (std::vector<int>{49})) << "spears 0 and 1 pass 64 px off a size-1 target";
    EXPECT_EQ(CallsWith(trace, 45), (std::vector<int>{49}));
    // Counts the calls that show each burst cell 0-4.
    std::vector<int> shown(5, 0);
    for (const EffectCall& call : trace.calls)
        if (BurstCell(call) >= 0) ++shown[static_cast<std::size_t>(BurstCell(call))];
    // 3 + 4 + 4 + 4 = 15 calls show a burst, and cell 4 never appears.
    EXPECT_EQ(shown, (std::vector<int>{3, 4, 4, 4, 0}));
    // Index 63 is call 64, the last call of phase 2. Index 64 is call 65, the first reported in
    // phase 3.
    EXPECT_EQ(trace.calls[63].phase, 2);
    EXPECT_EQ(trace.calls[64].phase, 3) << "phase 2 ends 16 calls after the hit";
    EXPECT_EQ(trace.calls[74].phase, 3);
    EXPECT_EQ(trace.calls[75].phase, 4) << "the circle closes over 11 calls";
    // The final call puts the user back to pose 0 but leaves the target hit.
    EXPECT_EQ(trace.calls.back().user_pose, 0);
    EXPECT_EQ(trace.calls.back().target_pose, 2);
}

// The same run against a size-3 target.
TEST_F(Templates, JavelinOnALargeTargetEverySpearHitsButOnlyTheThirdBursts) {
    SetDollSizes(1, 3);
    Play(SharedUpdate, SharedFront);
    const EffectTrace trace = RunEffect(kId, 0);
    const std::vector<int> hits = CallsWith(trace, 68);
    // All three spears hit, each in its own call with one SE 68.
    ASSERT_EQ(hits.size(), 3u);
    for (int call : hits) EXPECT_EQ(Count(trace.calls[static_cast<std::size_t>(call - 1)].sounds, 68), 1);
    int first_burst = 0;
    // Stops at the first call drawing a burst. first_burst stays 0 if none does.
    for (std::size_t n = 0; n < trace.calls.size() && !first_burst; ++n)
        if (BurstCell(trace.calls[n]) >= 0) first_burst = static_cast<int>(n) + 1;
    EXPECT_EQ(first_burst, hits[2]) << "the burst starts with spear 2's hit";
    // SE 45 comes with the burst, in spear 2's hit call only.
    EXPECT_EQ(CallsWith(trace, 45), (std::vector<int>{hits[2]}));
}

// Global call counter for SlidOffTheLine. It persists across tests, so each test using it resets
// it first.
int slid_calls = 0;
int SlidOffTheLine(int side) {
    // Only on the second call the target is moved 200 px down, off the spears' line, after setup
    // has already aimed them.
    if (++slid_calls == 2) battle_sides[1 - side].doll.slide_y += 200.0f;
    return SharedUpdate(side);
}

TEST_F(Templates, JavelinMissingEverySpearRunsPhase2ToTheEnd) {
    // Reset so the slide happens in this run's second call.
    slid_calls = 0;
    Play(SlidOffTheLine, SharedFront);
    const EffectTrace trace = RunEffect(kId, 0);
    EXPECT_TRUE(CallsWith(trace, 68).empty());
    int phase2 = 0;  // calls made in phase 2: frames 0-89 and the call that switches
    // n runs from 1, so the last call is never counted.
    for (std::size_t n = 1; n < trace.calls.size(); ++n) phase2 += trace.calls[n - 1].phase == 2;
    // Frames 0-89 plus the switching call give 91 phase-2 calls.
    EXPECT_EQ(phase2, 91);
    // With every spear missed, no burst is ever drawn.
    for (const EffectCall& call : trace.calls) EXPECT_EQ(BurstCell(call), -1);
}

TEST_F(Templates, JavelinImpactSoundSharesTheLaunchSoundsAllowance) {
    struct Case {
        SkillGrUpdateFn update;
        std::vector<int> sounds;
    } cases[] = {{SharedUpdate, {139, 68}}, {AlwaysUpdate, {139, 68, 45}}};
    // Poses are not reset between the two cases, so the second starts with whatever poses the
    // first left.
    for (const Case& c : cases) {
        // The target on the circle's point: spear 2, not yet launched, hits on phase 2's first call.
        const Vec2 u = DollSpriteCentre(Doll(0));
        // Target centre 32 px ahead of the user, on its line.
        PlaceCentre(1, u.x + 32.0f, u.y);
        // No front handler is passed, so the draw slot keeps whatever it held.
        Play(c.update);
        const EffectTrace trace = RunEffect(kId, 0);
        // Call 1 sets up, calls 2-17 open the circle, call 18 is phase 2's first.
        EXPECT_EQ(trace.calls[17].sounds, c.sounds);
    }
}

TEST_F(Templates, JavelinOnSide1AndItsDraw) {
    SetDollSizes(1, 2);
    ResetSkillGrWork();
    SharedUpdate(1);
    const SkillGrWork& w = skill_gr_work;
    const Vec2 u = DollSpriteCentre(Doll(1));
    for (int i = 0; i < 3; ++i) {
        // On side 1 each spear moves -46 a call and is drawn at -pi/2.
        EXPECT_EQ(w.vel[i].x, -46.0f);
        EXPECT_EQ(w.angle[i], static_cast<float>(-kPi / 2));
    }
    EXPECT_EQ(w.pos[kSlotCircle].x, u.x - 64.0f) << "the circle stands left of a size-2 user";
    // The shared member leaves the burst angle at 0.
    EXPECT_EQ(w.angle[100], 0.0f);
    ResetSkillGrWork();
    AlwaysUpdate(1);
    EXPECT_EQ(w.angle[100], static_cast<float>(-kPi / 2)) << "the burst-angle variant turns it by dir pi/2";

    // The draw: circle, burst, spears, in this order.
    skill_gr_work.alpha[100] = 100.5f;
    // Work values set by hand for the draw. The test expects alpha 100.5 to appear as blend param
    // 100 and work_c 2.7 as cell 2. Spear 2 at alpha 0.5 is left out, so there are four records.
    skill_gr_work.work_c[100] = 2.7f;
    skill_gr_work.alpha[0] = 50.0f;
    skill_gr_work.alpha[1] = 255.0f;
    skill_gr_work.alpha[2] = 0.5f;
    skill_gr_work.scale[kSlotCircle] = 40.0f;
    // Both sides and both members. Only the shared member on side 1 flips the burst.
    for (int side : {0, 1}) {
        for (auto [front, flips] : {std::pair<SkillGrDrawFn, bool>{SharedFront, true}, std::pair<SkillGrDrawFn, bool>{AlwaysFront, false}}) {
            const LayerDraw layer = DrawLayer(front, side);
            ASSERT_EQ(layer.draws.size(), 4u);
            EXPECT_EQ(layer.draws[0].op, KitOp::Quad);
            EXPECT_EQ(ImageOf(layer.draws[0]), "mgc6[2]");
            EXPECT_EQ(layer.draws[0].blend_mode, 18);
            EXPECT_EQ(layer.draws[0].blend_param, 255);
            const float half = 0.5f * 40.0f;  // standing: the x offsets are halved
            // The circle's first argument is its x plus half the scale: 40 gives +20.
            EXPECT_NEAR(layer.draws[0].args[0], w.pos[kSlotCircle].x + half, 1e-3);
            EXPECT_EQ(ImageOf(layer.draws[1]), "kemuridan[2]");
            EXPECT_EQ(layer.draws[1].blend_mode, 17);
            EXPECT_EQ(layer.draws[1].blend_param, 100);
            EXPECT_EQ(layer.draws[1].flip, flips && side == 1);
            for (int k : {2, 3}) {
                EXPECT_EQ(ImageOf(layer.draws[k]), "yari[2]");
                EXPECT_EQ(layer.draws[k].blend_mode, 18);
                EXPECT_FALSE(layer.draws[k].flip);
            }
            EXPECT_EQ(layer.draws[2].blend_param, 50);
            EXPECT_EQ(layer.draws[3].blend_param, 255);
            // Each layer draw must leave the drawing state as it found it.
            EXPECT_TRUE(DrawStateRestored(layer.after));
        }
    }
}

TEST_F(Templates, JavelinDrawOfTheFixtureMembers) {
    ExpectJavelinDrawMembers({{SharedFront, "mgc6[2]", "yari[2]", 18, "kemuridan", true},
                              {AlwaysFront, "mgc6[2]", "yari[2]", 18, "kemuridan", false}});
}

// ---- Guardian beast ----

void BeastFixtureFront(int) { FxGuardianBeastDrawFront(SkillGrSheetHandles(kSheetKobusi)); }

TEST_F(Templates, GuardianBeastDrawOfAFixtureMember) {
    ExpectGuardianBeastDrawMembers({{BeastFixtureFront, "kobusi"}});
}

// Three guardian-beast members, each played on both sides with direct calls.
TEST_F(Templates, GuardianBeastRisesHoldsAndFades) {
    for (SkillGrUpdateFn update : {FxGuardianBeastUpdate122, FxGuardianBeastUpdate227, FxGuardianBeastUpdate321}) {
        // Rows drawn at call 60 for each side, compared once both sides have run.
        std::vector<DrawRow> drawn[2];
        for (int side : {0, 1}) {
            SCOPED_TRACE(side);
            Doll(0).pose = Doll(1).pose = 0;
            // Work is reset by hand because the update is called directly, not through RunEffect.
            ResetSkillGrWork();
            float peak[3] = {0, 0, 0};
            std::vector<int> se143;
            int calls = 0;
            int result = 1;
            // The cap of 200 keeps a member that never returns 0 from looping forever.
            while (result == 1 && calls < 200) {
                // The queue is cleared before each call so only that call's requests are recorded.
                se_queue = SeRequestQueue{};
                result = update(side);
                ++calls;
                for (int i = 0; i < se_queue.count; ++i)
                    if (se_queue.ids[i] == 143) se143.push_back(calls);
                // Alpha of slots 0 and 1 and of the tint slot, tracked for their peaks.
                const float now[3] = {skill_gr_work.alpha[0], skill_gr_work.alpha[1], skill_gr_work.alpha[kSlotTint]};
                for (int k = 0; k < 3; ++k) peak[k] = std::max(peak[k], now[k]);
                // Call 60 is during the hold, when both sprites are drawn.
                if (calls == 60) {
                    const LayerDraw layer = DrawLayer(BeastFixtureFront, side);
                    ASSERT_EQ(layer.draws.size(), 2u);
                    for (const DrawRow& row : DrawRows(layer.draws)) drawn[side].push_back(row);
                    EXPECT_EQ(layer.draws[0].op, KitOp::Stretched);
                    EXPECT_EQ(ImageOf(layer.draws[0]), "kobusi[1]");
                    EXPECT_EQ(std::vector<double>(layer.draws[0].args, layer.draws[0].args + 4),
                              (std::vector<double>{224, 410, 736, 538}));
                    EXPECT_EQ(layer.draws[1].op, KitOp::Rotated);
                    EXPECT_EQ(ImageOf(layer.draws[1]), "kobusi[0]");
                    EXPECT_EQ(std::vector<double>(layer.draws[1].args, layer.draws[1].args + 4),
                              (std::vector<double>{480, 310, 4, 0}));
                    EXPECT_EQ(layer.draws[1].blend_mode, 18);
                }
            }
            // 96 calls return 1 and the 97th returns 0.
            EXPECT_EQ(calls, 97) << "96 calls return 1, the 97th 0";
            // SE 143 comes once, in call 19.
            EXPECT_EQ(se143, (std::vector<int>{19}));
            EXPECT_EQ(peak[0], 255.0f);
            EXPECT_EQ(peak[1], 255.0f);
            // The darkening slot peaks at 64 while the two sprites reach 255.
            EXPECT_EQ(peak[2], 64.0f) << "the darkening peaks at 64";
            EXPECT_EQ(Doll(side).pose, 0);
            EXPECT_EQ(Doll(1 - side).pose, 0) << "no hit: the target's pose untouched";
        }
        // The call-60 draw is the same on both sides.
        EXPECT_EQ(drawn[0], drawn[1]) << "identical on both sides";
    }
}

}  // namespace

// The member-table checks of the shared effect routines (see fx_member_checks.h). The expected draws
// are worked out here from the routines' rules, independently of the routines' code.
#include "tests/effects/fx_member_checks.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/geometry.h"
#include "app/scenes.h"
#include "kit/gfx.h"
#include "tests/effects/effect_fixture.h"

namespace {

// Only these seven operations count as draws. State changes in the recording are dropped, so
// counts and indices line up with the expected draws.
bool IsDraw(const KitDrawRecord& r) {
    return r.op == KitOp::Image || r.op == KitOp::Rotated || r.op == KitOp::Pivot || r.op == KitOp::Quad ||
           r.op == KitOp::Stretched || r.op == KitOp::Fill || r.op == KitOp::Mirrored;
}

// One expected draw: operation, image, the first arguments, blend and flip.
struct Expected {
    KitOp op;
    std::string image;
    // Only as many leading arguments as are listed here are compared, so a draw's later arguments
    // can go unchecked.
    std::vector<double> args;
    int mode, param;
    bool flip;
};

// The draw state left behind is checked first. The count is asserted so the loop never indexes
// past the recorded draws.
void Compare(const LayerDraw& layer, const std::vector<Expected>& expected) {
    EXPECT_TRUE(DrawStateRestored(layer.after)) << "draw state left behind";
    ASSERT_EQ(layer.draws.size(), expected.size());
    for (std::size_t n = 0; n < expected.size(); ++n) {
        SCOPED_TRACE(testing::Message() << "draw " << n);
        const KitDrawRecord& r = layer.draws[n];
        const Expected& e = expected[n];
        EXPECT_EQ(r.op, e.op);
        EXPECT_EQ(ImageOf(r), e.image);
        for (std::size_t k = 0; k < e.args.size(); ++k) EXPECT_NEAR(r.args[k], e.args[k], 1e-4) << "argument " << k;
        EXPECT_EQ(r.blend_mode, e.mode);
        EXPECT_EQ(r.blend_param, e.param);
        EXPECT_EQ(r.flip, e.flip);
        // DrawLayer sets sampling 0 beforehand, so this only passes if the routine switches to
        // bilinear sampling itself.
        EXPECT_EQ(r.sampling, 1) << "drawn with bilinear sampling";
    }
}

// Truncates toward zero, so 0.5 gives 0 and -1.0 gives -1. Both then fail a ">= 1" test.
int Trunc(float v) { return static_cast<int>(v); }

// The rotated draw of slot i as the sprite step draws it.
Expected SpriteStep(int i, const std::string& image, int mode, int param, bool turned, bool flip) {
    const SkillGrWork& w = skill_gr_work;
    return {KitOp::Rotated, image, {w.pos[i].x, w.pos[i].y, w.scale[i], turned ? w.angle[i] : 0.0f}, mode, param,
            flip};
}

// The four corners lie at work_c plus 0, 90, 180 and 270 degrees on a circle of radius scale.
// Standing halves x, lying halves y, and facing keeps both. With FillPool's circle, (240.5,
// 180.25), radius 64 and angle 30, standing gives a first corner of (268.2128, 212.25).
Expected CircleQuad(const std::string& image, CircleShape shape, int param) {
    const SkillGrWork& w = skill_gr_work;
    const double fx = shape == CircleShape::kStanding ? 0.5 : 1.0;
    const double fy = shape == CircleShape::kLying ? 0.5 : 1.0;
    const double r = w.scale[kSlotCircle];
    std::vector<double> corners;
    for (int k = 0; k < 4; ++k) {
        const double a = (w.work_c[kSlotCircle] + 90.0 * k) * kPi / 180.0;
        corners.push_back(w.pos[kSlotCircle].x + fx * r * std::cos(a));
        corners.push_back(w.pos[kSlotCircle].y + fy * r * std::sin(a));
    }
    return {KitOp::Quad, image, corners, 18, param, false};
}

// A pool whose slots all differ: positions, scales, angles, opacities, layers and cell offsets.
void FillPool(bool faint_first_slots) {
    ResetSkillGrWork();
    SkillGrWork& w = skill_gr_work;
    const float layers[3] = {0.0f, 1.0f, 0.5f};
    for (int i = 0; i < 300; ++i) {
        w.pos[i] = {100.25f + 7.0f * static_cast<float>(i % 100), 300.5f - 3.0f * static_cast<float>(i % 50)};
        w.scale[i] = 1.0f + 0.5f * static_cast<float>(i % 4);
        w.angle[i] = 0.3f + 0.1f * static_cast<float>(i % 20);
        w.alpha[i] = 30.0f + static_cast<float>(i % 200);
        w.work_b[i] = layers[i % 3];
        w.work_e[i] = static_cast<float>(i % 5);
        w.work_f[i] = static_cast<float>(i % 3);
        w.work_d[i] = static_cast<float>((i + 1) % 3);
    }
    // The faint case separates the two visibility tests: 0.5 passes the float test but truncates
    // to 0, while -1 fails both.
    if (faint_first_slots) {
        w.alpha[0] = 0.5f;
        w.alpha[1] = -1.0f;
    }
    // The circle slot is set after the loop, so these values hold regardless of what the loop
    // wrote.
    w.pos[kSlotCircle] = {240.5f, 180.25f};
    w.scale[kSlotCircle] = 64.0f;
    w.work_c[kSlotCircle] = 30.0f;
    w.alpha[kSlotCircle] = 200.0f;
}

bool GateOpen(FxGate gate, int i) {
    const SkillGrWork& w = skill_gr_work;
    // Exact float comparison is fine here because the pool only holds exactly 0, 1 and 0.5 in
    // these fields.
    if (gate == FxGate::kWorkBIs0) return w.work_b[i] == 0.0f;
    if (gate == FxGate::kWorkBIs1) return w.work_b[i] == 1.0f;
    if (gate == FxGate::kWorkEBelow4) return w.work_e[i] < 4.0f;
    return true;
}

// Walks slots 0 to slots - 1, keeping those that pass both the opacity test and the gate. The cell
// is offset by a truncated work value; for example, kWorkE on slot 4 adds work_e = 4. The blend
// parameter is the truncated alpha, and a flip happens only on side 1 for side-flipped rows.
std::vector<Expected> RowDraws(const SpriteRowMember& m, int side) {
    const SkillGrWork& w = skill_gr_work;
    std::vector<Expected> out;
    for (int i = 0; i < m.slots; ++i) {
        const bool passes = m.test == FxTest::kFloat ? w.alpha[i] > 0.0f : Trunc(w.alpha[i]) >= 1;
        if (!passes || !GateOpen(m.gate, i)) continue;
        int cell = m.cell;
        if (m.offset == FxCellOffset::kWorkF) cell += Trunc(w.work_f[i]);
        if (m.offset == FxCellOffset::kWorkE) cell += Trunc(w.work_e[i]);
        if (m.offset == FxCellOffset::kWorkD) cell += Trunc(w.work_d[i]);
        out.push_back(SpriteStep(i, SheetCell(m.sheet.c_str(), cell), m.blend, Trunc(w.alpha[i]), m.turned,
                                 m.side_flip && side == 1));
    }
    return out;
}

}  // namespace

LayerDraw DrawLayer(SkillGrDrawFn handler, int side) {
    // The 1 by 1 probe is drawn after the handler, so its record shows the blend and sampling the
    // handler left in effect.
    const int probe = KitCreateRenderImage(1, 1, 1);
    // This is the known starting state that the handler is expected to restore.
    KitSetBlendMode(17, 255);
    KitSetSamplingMode(0);
    // Drains anything recorded earlier, so only the handler's own calls are collected.
    KitRecorderTake();
    handler(side);
    LayerDraw layer;
    for (const KitDrawRecord& r : KitRecorderTake())
        if (IsDraw(r)) layer.draws.push_back(r);
    KitDrawImage(0, 0, probe, 1);
    const std::vector<KitDrawRecord> probe_draw = KitRecorderTake();
    // If the probe draw produced no record, layer.after keeps its default value.
    if (!probe_draw.empty()) layer.after = probe_draw.back();
    KitDeleteImageFamily(probe);
    return layer;
}

std::string ImageOf(const KitDrawRecord& record) {
    // The shared screen image is named directly; every other handle is named through the fixture.
    if (record.handle == screen_work) return "screen_work";
    return EffectTest::HandleName(record.handle);
}

// Produces names like sheet[3], the same form the fixture reports for sheet cells.
std::string SheetCell(const char* sheet, int cell) { return std::string(sheet) + "[" + std::to_string(cell) + "]"; }

void ExpectScreenTintMembers(const std::vector<TintMember>& members) {
    for (const TintMember& m : members)
        for (float strength : {0.0f, 99.9f, 263.5f})
            for (int side : {0, 1}) {
                SCOPED_TRACE(testing::Message() << "tint " << m.r << "," << m.g << "," << m.b << " strength "
                                                << strength << " side " << side);
                ResetSkillGrWork();
                skill_gr_work.alpha[kSlotTint] = strength;
                // The strengths 0, 99.9 and 263.5 give parameters 0, 99 and 255. The fill and the
                // redraw are expected even at strength 0.
                const int param = strength > 255.0f ? 255 : Trunc(strength);
                Compare(DrawLayer(m.draw, side),
                        {{KitOp::Fill, "screen_work", {double(m.r), double(m.g), double(m.b), 255.0}, 17, 255, false},
                         {KitOp::Image, "screen_work", {0.0, 0.0}, m.mode, param, false}});
            }
}

void ExpectSpriteListMembers(const std::vector<SpriteListMember>& members) {
    for (const SpriteListMember& m : members) {
        // The list is checked as a turned row with the truncated alpha test, no gate and no cell
        // offset. The image is then swapped in afterwards, since a list draws a single image.
        const SpriteRowMember row{m.draw,       "",   0,    m.slots, FxTest::kAlpha, FxGate::kNone, true, false,
                                  m.mode, FxCellOffset::kNone};
        for (bool faint : {false, true})
            for (int side : {0, 1}) {
                SCOPED_TRACE(testing::Message() << "sprite list " << m.image << " x" << m.slots << " side " << side);
                FillPool(faint);
                std::vector<Expected> expected = RowDraws(row, side);
                for (Expected& e : expected) e.image = m.image;
                Compare(DrawLayer(m.draw, side), expected);
            }
    }
}

void ExpectSpriteRowMembers(const std::vector<SpriteRowMember>& members) {
    for (const SpriteRowMember& m : members)
        for (bool faint : {false, true})
            for (int side : {0, 1}) {
                SCOPED_TRACE(testing::Message() << "row " << m.sheet << "[" << m.cell << "] side " << side
                                                << (faint ? " faint" : ""));
                FillPool(faint);
                // Each row is checked against both pools and both sides, so the faint slots' test
                // and the side flip are both covered.
                Compare(DrawLayer(m.draw, side), RowDraws(m, side));
            }
}

void ExpectCircleAloneMembers(const std::vector<CircleMember>& members) {
    for (const CircleMember& m : members)
        for (float alpha : {200.7f, 0.5f})
            for (int side : {0, 1}) {
                SCOPED_TRACE(testing::Message() << "circle " << m.cell << " alpha " << alpha << " side " << side);
                FillPool(false);
                skill_gr_work.alpha[kSlotCircle] = alpha;
                // Drawn on every call: at trunc(alpha[1000]) (0 hides it) or at 255.
                Compare(DrawLayer(m.draw, side), {CircleQuad(m.cell, m.shape, m.at_slot_alpha ? Trunc(alpha) : 255)});
            }
}

void ExpectCircleRowMembers(const std::vector<CircleRowMember>& members) {
    for (const CircleRowMember& m : members)
        for (bool faint : {false, true})
            for (int side : {0, 1}) {
                SCOPED_TRACE(testing::Message() << "circle " << m.circle << " under " << m.row.sheet << "["
                                                << m.row.cell << "] side " << side);
                FillPool(faint);
                // The standing circle comes before the row, at full parameter, whatever its slot's
                // alpha.
                std::vector<Expected> expected = {CircleQuad(m.circle, CircleShape::kStanding, 255)};
                for (const Expected& e : RowDraws(m.row, side)) expected.push_back(e);
                Compare(DrawLayer(m.draw, side), expected);
            }
}

void ExpectSlotPairMembers(const std::vector<SlotPairMember>& members) {
    for (const SlotPairMember& m : members)
        for (int side : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "pairs " << m.first << "/" << m.second << " side " << side);
            FillPool(false);
            SkillGrWork& w = skill_gr_work;
            w.alpha[0] = 0.5f;  // slot 0 fails its test; its partner 100 is still drawn
            w.alpha[1] = 0.5f;
            std::vector<Expected> expected;
            if (!m.circle.empty()) expected.push_back(CircleQuad(m.circle, CircleShape::kLying, 255));
            // Slots 0 to 15 on the member's layer are checked, and each partner 100 + i is tested
            // on its own alpha. Blend 18 is used, never turned or flipped, so the side makes no
            // difference. Partners 100 and 101 are drawn at 130 and 131.
            for (int i = 0; i < 16; ++i) {
                if (w.work_b[i] != m.layer) continue;
                if (Trunc(w.alpha[i]) >= 1) expected.push_back(SpriteStep(i, m.first, 18, Trunc(w.alpha[i]), false, false));
                if (Trunc(w.alpha[100 + i]) >= 1)
                    expected.push_back(SpriteStep(100 + i, m.second, 18, Trunc(w.alpha[100 + i]), false, false));
            }
            Compare(DrawLayer(m.draw, side), expected);
        }
}

void ExpectBackdropMembers(const std::vector<BackdropMember>& members) {
    for (const BackdropMember& m : members)
        for (float strength : {99.7f, 0.9f})
            for (int side : {0, 1}) {
                SCOPED_TRACE(testing::Message() << "backdrop " << m.image << " strength " << strength << " side " << side);
                FillPool(false);
                SkillGrWork& w = skill_gr_work;
                w.alpha[kSlotTint] = strength;
                w.scale[kSlotTint] = 2.5f;
                // Only the tint slot's strength and scale are expected to be used; the copies' own
                // scales of 9 must be ignored. Positions are truncated, so -0.7 gives 0 and 10.9
                // gives 10.
                for (int k = 0; k < 22; ++k) {
                    w.pos[kSlotTint + k] = {-0.7f + 50.0f * static_cast<float>(k), 10.9f + 3.0f * static_cast<float>(k)};
                    w.alpha[kSlotTint + k + 1] = 0.0f;  // the copies' own opacities are never read
                    w.scale[kSlotTint + k + 1] = 9.0f;
                }
                std::vector<Expected> expected;
                // Strength 99.7 gives copies at parameter 99, and 0.9 gives no draws at all.
                if (Trunc(strength) >= 1)
                    for (int k = kSlotTint; k <= 1000 + m.copies; ++k)
                        expected.push_back({KitOp::Rotated, m.image,
                                            {double(Trunc(w.pos[k].x)), double(Trunc(w.pos[k].y)), 2.5, 0.0},
                                            m.blend, Trunc(strength), m.side_flip && side == 1});
                Compare(DrawLayer(m.draw, side), expected);
            }
}

void ExpectLaserMembers(const std::vector<LaserMember>& members) {
    for (const LaserMember& m : members)
        for (int side : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "beams " << m.cell << " side " << side);
            FillPool(false);
            SkillGrWork& w = skill_gr_work;
            const float pivot_state[3] = {0.0f, 1.0f, 2.0f};
            // Nine beams are filled but only eight are expected, so the ninth must not be drawn.
            // Beam 3 at 0.5 is off.
            for (int i = 0; i < 9; ++i) {
                w.alpha[i] = i == 3 ? 0.5f : 40.0f;  // the alpha only switches a beam on
                w.work_c[i] = pivot_state[i % 3];
                w.work_b[i] = 0.5f * static_cast<float>(i);  // thickness; beam 0 has none
            }
            std::vector<Expected> expected;
            for (int i = 0; i < 8; ++i) {
                if (i == 3) continue;
                // Work value 2 pivots at the left end (x 0), anything else at 122; the pivot y is
                // always 5. For example, beam 5 pivots at 0 with width 1.8 and height 2.5 × 1.5 =
                // 3.75.
                const double pivot_x = w.work_c[i] == 2.0f ? 0.0 : 122.0;
                expected.push_back({KitOp::Pivot, m.cell,
                                    {w.pos[i].x, w.pos[i].y, pivot_x, 5.0, 1.2 * w.scale[i],
                                     double(w.work_b[i]) * w.scale[i], w.angle[i]},
                                    18, 255, false});
            }
            Compare(DrawLayer(m.draw, side), expected);
        }
}

void ExpectJavelinDrawMembers(const std::vector<JavelinDrawMember>& members) {
    for (const JavelinDrawMember& m : members)
        for (float burst_cell : {0.0f, 3.7f})
            for (int side : {0, 1}) {
                SCOPED_TRACE(testing::Message() << "javelin " << m.spear << " burst cell " << burst_cell << " side " << side);
                FillPool(false);
                SkillGrWork& w = skill_gr_work;
                w.work_c[100] = burst_cell;
                w.alpha[100] = 100.5f;
                w.alpha[1] = 0.5f;  // spear 1 not visible
                std::vector<Expected> expected = {CircleQuad(m.circle, CircleShape::kStanding, 255)};
                // The burst in slot 100 uses cell trunc(work_c), so 3.7 gives 3. It is drawn at
                // blend 17, parameter 100 from 100.5, and turned.
                expected.push_back(SpriteStep(100, SheetCell(m.burst.c_str(), Trunc(burst_cell)), 17, 100, true,
                                              m.burst_flip && side == 1));
                for (int i : {0, 2}) expected.push_back(SpriteStep(i, m.spear, m.spear_blend, Trunc(w.alpha[i]), true, false));
                Compare(DrawLayer(m.draw, side), expected);
                w.alpha[100] = 0.9f;  // a burst below 1 is not drawn
                // The burst is the second expected draw, so removing index 1 leaves the circle and
                // both spears.
                expected.erase(expected.begin() + 1);
                Compare(DrawLayer(m.draw, side), expected);
            }
}

void ExpectGuardianBeastDrawMembers(const std::vector<BeastDrawMember>& members) {
    for (const BeastDrawMember& m : members)
        for (int side : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "beast " << m.image << " side " << side);
            FillPool(false);
            SkillGrWork& w = skill_gr_work;
            w.pos[1] = {480.0f, 474.0f};
            w.scale[1] = 4.0f;
            w.alpha[1] = 200.9f;
            w.alpha[0] = 150.0f;
            const std::vector<Expected> both = {
                {KitOp::Stretched, SheetCell(m.image.c_str(), 1), {224, 410, 736, 538}, 18, 200, false},
                SpriteStep(0, SheetCell(m.image.c_str(), 0), 18, 150, false, false)};
            Compare(DrawLayer(m.draw, side), both);
            w.pos[1] = {100.5f, 50.25f};
            w.scale[1] = 1.5f;
            w.alpha[0] = 0.5f;  // the beast hidden, the glow still drawn
            Compare(DrawLayer(m.draw, side),
                    {{KitOp::Stretched, SheetCell(m.image.c_str(), 1), {4, 26, 196, 74}, 18, 200, false}});
        }
}

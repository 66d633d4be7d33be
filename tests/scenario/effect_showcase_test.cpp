// The showcased skill effects in a sample wild battle through the real main loop, each used by one side
// (the sides taking turns down the list, so that the shared routines are seen drawing for both; every
// effect's calls from both sides are counted by the effect tests): each plays to the call its stages add
// up to, and the frames at its telling moments are compared with the pictures kept for them in
// tests/scenario/effect_frames (the spotlight's cone, the beam over the darkened screen, the eruption,
// the falling rock, the pillars, the steel ball and dash, the sky backdrops, the lightning, the emblem,
// the drain's orbs, the tornado's leftover, the waves, shards, tortoise and circling flames, the vines,
// the great light beam, the rainbow, the dusk, the spotlight in the dark, the swallowing shadow, the
// poison columns, the cursed image, the dark dash, the target thrown by the giant fist, the punches'
// after-images, the ring of notes, the angry cry, the five element circles, the doppelganger and the
// sleeping drop). A frame that differs from its kept picture, or has none, is written shrunk as compared
// to test-output/effect_frames under the build folder; once the change is seen to be meant, that
// picture is kept in its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/window.h"
#include "kit/kit.h"
#include "kit/test.h"
#include "tests/scenario/capture_skill_effect.h"
#include "tests/scenario/scenario_game.h"

namespace {

namespace fs = std::filesystem;

// Kept pictures: each frame shrunk to a quarter across and down, a kept pixel being the mean of a 4 x 4
// block of the frame. A frame matches its kept picture when no block's mean is more than kTolerance off
// in any channel: a rounding change of a few pixels moves a mean by less, while a shape moved or drawn
// in another colour moves the means along its edges or over its area by more (a sharp edge moved by one
// pixel moves its blocks' means by a quarter of its contrast).
constexpr int kShrink = 4;
constexpr int kSmallW = kGameWidth / kShrink, kSmallH = kGameHeight / kShrink;
constexpr int kTolerance = 2;

const fs::path kKeptPictures = fs::path(VORNHAL_SOURCE_DIR) / "tests" / "scenario" / "effect_frames";
const fs::path kNewPictures = fs::path(VORNHAL_TEST_BUILD_DIR) / "test-output" / "effect_frames";

// The kit started headless over a folder that links the frames written and the kept pictures, to read
// and write PNGs with.
class PictureDesk {
public:
    PictureDesk() {
        const fs::path written = fs::path(VORNHAL_TEST_BUILD_DIR) / "effect_frames";
        std::error_code ec;
        fs::create_directory_symlink(written, fs::path(folder_.path()) / "written", ec);
        if (!ec && fs::exists(kKeptPictures))
            fs::create_directory_symlink(kKeptPictures, fs::path(folder_.path()) / "kept", ec);
        KitTestOptions options;
        options.game_folder = folder_.path().c_str();
        ready_ = !ec && KitTestBegin(options) == 0 && KitStartup() == 0;
    }
    ~PictureDesk() { KitTestEnd(); }
    bool ready() const { return ready_; }
    fs::path root() const { return folder_.path(); }

    // RGB of the PNG at `game_path`, which must be w x h; empty when it cannot be read.
    static std::vector<unsigned char> ReadRgb(const std::string& game_path, int w, int h) {
        const int image = KitLoadImage(game_path.c_str());
        int iw = 0, ih = 0;
        std::vector<unsigned char> rgb;
        if (image > 0 && KitGetImageSize(image, &iw, &ih) == 0 && iw == w && ih == h) {
            std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * h * 4);
            if (KitTestReadPixels(image, 0, 0, w, h, rgba.data()) == 0) {
                rgb.resize(static_cast<std::size_t>(w) * h * 3);
                for (std::size_t p = 0; p < static_cast<std::size_t>(w) * h; ++p)
                    for (int c = 0; c < 3; ++c) rgb[p * 3 + c] = rgba[p * 4 + c];
            }
        }
        if (image > 0) KitDeleteImageFamily(image);
        return rgb;
    }

    // The small picture written as an opaque PNG at `game_path` (one filled pixel at a time: only done
    // for a frame that has no kept picture or differs from it).
    static bool WriteRgb(const std::vector<unsigned char>& rgb, const std::string& game_path) {
        const int target = KitCreateRenderImage(kSmallW, kSmallH, 0);
        if (target <= 0) return false;
        KitSetDrawTarget(target);
        KitSetBlendMode(17, 255);
        for (int y = 0; y < kSmallH; ++y)
            for (int x = 0; x < kSmallW; ++x) {
                const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * kSmallW + x) * 3];
                KitDrawRect(x, y, x + 1, y + 1, KitPackColor(p[0], p[1], p[2]), 1);
            }
        const bool ok = KitSaveTargetPng(0, 0, kSmallW, kSmallH, game_path.c_str(), 9) == 0;
        KitSetDrawTarget(kKitWindowTarget);
        KitDeleteImageFamily(target);
        return ok;
    }

private:
    scenario::GameFolder folder_;
    bool ready_ = false;
};

// The frame's 4 x 4 block means, rounded.
std::vector<unsigned char> Shrunk(const std::vector<unsigned char>& rgb) {
    std::vector<unsigned char> small(static_cast<std::size_t>(kSmallW) * kSmallH * 3);
    for (int y = 0; y < kSmallH; ++y)
        for (int x = 0; x < kSmallW; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < kShrink; ++dy)
                    for (int dx = 0; dx < kShrink; ++dx)
                        sum += rgb[((static_cast<std::size_t>(y) * kShrink + dy) * kGameWidth + x * kShrink + dx) * 3 + c];
                small[(static_cast<std::size_t>(y) * kSmallW + x) * 3 + c] =
                    static_cast<unsigned char>((sum + kShrink * kShrink / 2) / (kShrink * kShrink));
            }
    return small;
}

struct Comparison {
    std::string problem;  // set when a picture could not be read
    int differing = 0;    // blocks off by more than the tolerance
    int first_x = -1, first_y = -1, largest = 0;
};

Comparison Compare(const std::vector<unsigned char>& got, const std::vector<unsigned char>& kept) {
    Comparison c;
    for (std::size_t p = 0; p < got.size() / 3; ++p) {
        int off = 0;
        for (int k = 0; k < 3; ++k) off = std::max(off, std::abs(got[p * 3 + k] - kept[p * 3 + k]));
        if (off <= kTolerance) continue;
        if (c.differing++ == 0) {
            c.first_x = static_cast<int>(p % kSmallW) * kShrink;
            c.first_y = static_cast<int>(p / kSmallW) * kShrink;
        }
        c.largest = std::max(c.largest, off);
    }
    return c;
}

// Each written frame against its kept picture. A frame without one, or that differs, is written shrunk
// to test-output/effect_frames, to be looked at and, when the change is meant, kept.
std::map<std::string, Comparison> CompareWithKept(const std::vector<std::string>& files) {
    std::map<std::string, Comparison> result;
    PictureDesk desk;
    for (const std::string& file : files) {
        const std::string name = fs::path(file).filename().string();
        Comparison& c = result[name];
        if (!desk.ready()) {
            c.problem = "the kit could not be started to read the pictures";
            continue;
        }
        const std::vector<unsigned char> frame = PictureDesk::ReadRgb("written\\" + name, kGameWidth, kGameHeight);
        if (frame.empty()) {
            c.problem = "the frame written could not be read";
            continue;
        }
        const std::vector<unsigned char> got = Shrunk(frame);
        const std::vector<unsigned char> kept = PictureDesk::ReadRgb("kept\\" + name, kSmallW, kSmallH);
        if (kept.empty()) c.problem = "no kept picture " + (kKeptPictures / name).string();
        else c = Compare(got, kept);
        if (!c.problem.empty() || c.differing > 0) {
            std::error_code ec;
            fs::create_directories(kNewPictures, ec);
            if (PictureDesk::WriteRgb(got, name))
                fs::copy_file(desk.root() / name, kNewPictures / name, fs::copy_options::overwrite_existing, ec);
        }
    }
    return result;
}

// ミルファ: her ability answers only nature skills, so none of these is turned away.
constexpr int kWildSpecies = 1;

struct Showcase {
    int skill;
    int side;
    int done_call;           // the first call returning 0, from the effect's stages
    std::vector<int> calls;  // the calls whose frames are written
    int after_end = 0;       // frames after the end to write as well (0: none)
    int wild_species = kWildSpecies;
    int player_species = 1;
};

void PrintTo(const Showcase& s, std::ostream* os) { *os << "skill " << s.skill << " side " << s.side; }

// Calls: 1 at the circle's full radius (16), in the eruption with the shake, and among the falling
// stones; 17 at the charge and with the full beam; 43 with the cone open; 106 as the javelins fly and
// burst; 251 with its rock falling and at the white flash; 252 while the screen shakes with the target
// in the air; 304 as the giant ball strikes; 318 mid-dash under the tint; 359 with the sky at full
// strength; 405 mid-strike; 406 with the emblem at two turns; 1023 at the flash, the orbs hanging and
// in flight; 366 while the target is carried and 20 frames after; 151 as the waves and then the great
// wave rise under the blue tint; 163 with the shards falling under the white tint; 174 as the tortoise
// rises, holds and fades over the dimmed screen; 119 with the flames passing behind and in front; 201 as
// the vines lift the target, with it held 160 px up and as it lands (both dolls of species 3, whose
// ability leaves nature skills alone); 451 charging, firing and fading its beam; 463 with its rainbow
// pieces coming and all 90 shown; 501 with beams, orbs and the backdrop; 510 with the darkening over the
// dolls; 525 as the user's half is swallowed, held and released; 659 as the fist strikes and the target
// leaves the ground, while it spins down, and as it shakes after landing; 674 with fist 0 trailing its
// after-images, fist 2 in flight beside fist 1 fading, and fist 3 in flight; 551 with the motes
// gathering, at the drop's splash and as the columns rise from the middle; 614 with the cursed image
// over the darkened dolls; 653 under the dark screen with its rings, mid-dash, and as the circle opens
// and the shot flies; 755 with its ring of notes grown, as its circle swells, with the beams and in the
// shower; 773 with the red tint and mark 0, with mark 1, amid the waves and as the tint fades; 717 with
// its five circles open, the small beams out, all five beams and the orbs shrinking; 728 at the full
// darkening, the first image rising and both images; 736 with the drop falling, the splash, the bubbles
// and the sleep mark.
const Showcase kShowcases[] = {
    {1, 0, 212, {16, 40, 100, 170}},
    {17, 1, 287, {40, 120, 200}},
    {43, 0, 151, {20, 60, 100}},
    {106, 1, 77, {15, 35, 55}},
    {251, 0, 284, {60, 100, 190}},
    {252, 1, 214, {40, 80}},
    {304, 0, 195, {110, 118}},
    {318, 1, 87, {40, 45}},
    {359, 0, 187, {33, 90, 150}},
    {405, 1, 152, {40, 80, 120}},
    {406, 0, 126, {30, 60, 90}},
    {1023, 1, 73, {5, 20, 40, 60}},
    {366, 0, 118, {40, 90, 114}, 20},
    // 151: set-up 1, the waves rise on frames 0-89 (2-91) and fade with the tint coming (92-107); the
    // great wave rises 8 px a call on calls 109-198; tint and wave fade in 16 calls (200-215); 216.
    {151, 1, 216, {85, 130, 170, 198}},
    // 163: the tint rises 4 a call to 64 on call 16; shards on f = 1-179 (17-195); f = 180 (196) moves
    // on; the tint falls to 0 in 16 calls (197-212); 213.
    {163, 0, 213, {16, 60, 120, 180}},
    // 174: set-up 1; rising 2-17, 18 switches; holding 19-78, 79 switches; the darkening falls 64 by 4
    // below 0 on the 17th call (80-96); 97.
    {174, 1, 97, {10, 40, 88}},
    // 119: set-up 1; fading in 2-17; 18 strikes; orbiting n = 1-89 (19-107); 108 moves on; fading out
    // 109-124; 125 ends; 126.
    {119, 0, 126, {30, 40, 50, 100}},
    {201, 1, 86, {10, 30, 58}, 0, 3, 3},
    {451, 0, 225, {40, 100, 190}},
    {463, 1, 153, {60, 110, 140}},
    {501, 0, 216, {30, 100, 190}},
    {510, 1, 156, {40, 100, 150}},
    {525, 0, 185, {33, 80, 150}},
    // 659 (both dolls of size 1, 568 px apart; the target rests at slide 0 and lands on phase-2 call 65):
    // S + P1 0 on 1, P1 on 1-16, phase 2 call k on 17 + k, n 280 on call 105 (122) with phase 3's first
    // step, 12 closing steps (122-133), R 134.
    {659, 1, 134, {19, 21, 72, 87}},
    // 674 (the fists start 568 - 32 = 536 px short of the target: 11 moves leave 62 px, the 12th 16 px,
    // within 32 whatever the height offset of at most 16): fist i leaves on n 12 i + 1 and hits on
    // n 12 i + 12; fist 3's hit on n 48 fades out on n 63 (call 79), call 80 makes phase 3's first step,
    // 11 closing steps (80-90), R 91.
    {674, 0, 91, {22, 45, 60}},
    // 551: the circle opens on calls 2-17 and phase 2 counts n 1-239 on calls 18-256 whatever the
    // geometry; call 257 starts phase 3, whose 16 calls take the overlay from 128 to 0 (the circle needs
    // 12, the puddle at most 16); R 273. With the target's centre at y 384 the drop falls from 352 to 476
    // in 16 calls (n 81-96) and splashes on n 97-128 (calls 114-145); the columns rise from n 130.
    {551, 1, 273, {60, 120, 140, 190, 215}},
    // 614: S 1; the darkening passes 64 on its 17th call (2-18), where the image shows; phase 2 on 19-109;
    // the fade takes 16 calls (110-125); R 126.
    {614, 0, 126, {18, 60, 100}},
    // 653: S 1; phase 1 k 0-119 on 2-121 (dark from call 31, the dash on 92-121 up to 5 px); the circle
    // opens on 122-132. Phase 2 k 0 on 133: the shot starts at 185 + 32 = 217, 563 px from the target at
    // 780, and is within 32 after 12 moves (k 11); faded on its 16th fade call (k 26, call 159); call 160
    // starts phase 3, the closing takes 161-171; R 172.
    {653, 1, 172, {40, 96, 110, 140}},
    // 755: set-up with phase 1's first call, 16 calls; phase 2 count n on call 16 + n; the notes burst at
    // n 72 and the circle is back to 0 at n 201 (frame 1024); n 202 closes at once; R 219.
    {755, 0, 219, {40, 80, 130, 180}},
    // 773: set-up 1; the tint 16 calls (2-17); the marks from call 18 (f 0) to f 64 (call 82); phase 2
    // calls 83-143; phase 3 16 calls (144-159); R 160.
    {773, 1, 160, {20, 38, 100, 150}},
    // 717: 249 (S, 16 opening calls, phase 2 to count 212 and one more, 17 closing); 728: 335 (S, 32 calls
    // of darkening, 241 of flight, 60 of fading); 736: 285 (S, 16 opening, counts 1-251, 16 ring calls).
    {717, 0, 249, {17, 80, 110, 180}},
    {728, 1, 335, {33, 60, 120, 200}},
    {736, 0, 285, {40, 60, 100, 210}},
};

class EffectShowcase : public testing::TestWithParam<Showcase> {};

TEST_P(EffectShowcase, PlaysToItsEndAndLooksAsKept) {
    const Showcase& s = GetParam();
    const CapturedSkillEffect captured =
        CaptureSkillEffect(s.skill, s.side, s.calls,
                           {.target_size = 1, .after_end = s.after_end, .wild_species = s.wild_species,
                            .player_species = s.player_species});
    EXPECT_EQ(captured.effect_calls, s.done_call);
    ASSERT_EQ(captured.files.size(), s.calls.size() + (s.after_end > 0 ? 1 : 0));
    for (const auto& [name, c] : CompareWithKept(captured.files)) {
        SCOPED_TRACE(name);
        EXPECT_EQ(c.problem, "");
        EXPECT_EQ(c.differing, 0) << "4 x 4 blocks differ by up to " << c.largest << ", the first at (" << c.first_x
                                  << ", " << c.first_y << "); the frame as drawn now is in "
                                  << (kNewPictures / name).string();
    }
}

INSTANTIATE_TEST_SUITE_P(OneSideEach, EffectShowcase, testing::ValuesIn(kShowcases));

}  // namespace

// Words on the sample images: drawn in the game's Gothic face, kept inside the box they label, and
// blended over what is under them without punching holes in an opaque plate. Then the sample images a
// player reads: the labels stand in their boxes beside the spots where the screens write their numbers,
// and no cell carries a code, tag or digit that only tells the cells apart; the images the screens
// place next to each other leave room for one another; the dolls stand on their shadows in battle and
// show whole on the pages that show them; the first dolls' second costume shows, and the cave's frozen
// pool and its battles' backdrop are the cave's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/data_tables.h"
#include "tests/data/sample_png.h"
#include "tools/mkdata/dataset.h"
#include "tools/mkdata/field_gen.h"
#include "tools/mkdata/image_gen.h"

namespace {

using mkdata::Canvas;
using mkdata::Rgba;

// Columns of the canvas holding any ink, as [first, last]; {-1, -1} when none.
std::pair<int, int> InkColumns(const Canvas& c) {
    int first = -1, last = -1;
    for (int x = 0; x < c.Width(); ++x)
        for (int y = 0; y < c.Height(); ++y)
            if (c.Get(x, y).a != 0) {
                if (first < 0) first = x;
                last = x;
            }
    return {first, last};
}

TEST(SampleImageWords, AWordShrinksToFitItsBoxAndNeverSpillsOutOfIt) {
    // Five double-byte characters: 80 pixels at 16, wider than the 67-pixel command cell; at 12 they fit.
    const std::string status = "ステータス";
    ASSERT_EQ(mkdata::TextWidth(status, 16), 5 * 16) << "a double-byte character advances by the size";
    Canvas cell(73, 38);
    cell.DrawTextInBox(3, 3, 67, 32, status, Rgba{255, 255, 255, 255}, 16);
    const auto [first, last] = InkColumns(cell);
    EXPECT_GT(first, 3) << "a margin before the word";
    EXPECT_LT(last, 3 + 67 - 1) << "a margin after it";
    EXPECT_GT(last - first, 50) << "the whole word is there";

    // Twelve characters cannot fit 40 x 16 even at the smallest size: they are cut at the box.
    Canvas c(200, 60);
    c.DrawTextInBox(50, 20, 40, 16, "コピーしたアドレスに接続", Rgba{255, 255, 255, 255}, 16);
    int inked = 0;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            if (c.Get(x, y).a == 0) continue;
            ++inked;
            EXPECT_TRUE(x >= 50 && x < 90 && y >= 20 && y < 36) << "ink at " << x << ", " << y << " outside the box";
        }
    EXPECT_GT(inked, 40) << "the word is drawn";
}

TEST(SampleImageWords, DarkWordsOnAnOpaquePlateKeepItOpaqueAndGrey) {
    Canvas plate(80, 24, Rgba{255, 255, 255, 255});
    plate.DrawTextInBox(0, 0, 80, 24, "戻る", Rgba{0, 0, 0, 255}, 16);
    int dark = 0, partial = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 80; ++x) {
            const Rgba p = plate.Get(x, y);
            ASSERT_EQ(p.a, 255) << "at " << x << ", " << y;
            ASSERT_TRUE(p.r == p.g && p.g == p.b) << "black over white stays grey at " << x << ", " << y;
            dark += p.r < 64;
            partial += p.r > 0 && p.r < 255;
        }
    EXPECT_GT(dark, 20);
    EXPECT_GT(partial, 0) << "the edges are anti-aliased";

    // Over a clear canvas the coverage becomes the alpha and the colour stays the word's own.
    Canvas clear(80, 24);
    clear.DrawTextInBox(0, 0, 80, 24, "戻る", Rgba{200, 40, 40, 255}, 16);
    int seen = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 80; ++x) {
            const Rgba p = clear.Get(x, y);
            if (p.a == 0) continue;
            ++seen;
            EXPECT_EQ(p.r, 200);
            EXPECT_EQ(p.g, 40);
        }
    EXPECT_GT(seen, 20);
}

TEST(SampleImageWords, ALeftAlignedLabelStartsAtItsBoxAndStaysInside) {
    Canvas c(200, 40);
    c.DrawTextInBoxLeft(20, 10, 100, 18, "アビリティ", Rgba{0, 0, 0, 255}, 14);
    const auto [first, last] = InkColumns(c);
    EXPECT_GE(first, 20);
    EXPECT_LE(first, 24) << "the word starts at the box's left edge";
    EXPECT_LT(last, 120);
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            if (c.Get(x, y).a != 0) {
                ASSERT_TRUE(y >= 10 && y < 28) << "ink at " << x << ", " << y;
            }
}

// ---- The sample images as the game loads them ----

struct Picture : SamplePixels {
    Rgba At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
        return Rgba{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

class SampleImages : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        set_ = new mkdata::DataSet;
        mkdata::AddReinforceFiles(*set_);
        mkdata::AddDollMenuImages(*set_);
        mkdata::AddBootFiles(*set_);
        mkdata::AddDollImages(*set_);
        mkdata::AddBattleImages(*set_);
        mkdata::AddPauseAndWorldMapFiles(*set_);
        mkdata::AddFieldObjects(*set_);
        mkdata::AddBagAndBoxFiles(*set_);
        mkdata::AddDataTables(*set_);
        mkdata::AddFieldMaps(*set_);
        mkdata::AddFieldImages(*set_);
    }
    static void TearDownTestSuite() {
        delete set_;
        set_ = nullptr;
    }
    static Picture Load(const std::string& game_path) {
        Picture p;
        static_cast<SamplePixels&>(p) = SamplePng(*set_, game_path);
        return p;
    }
    // Pixels of the rectangle that differ from `ground` (a plate's fill), or that show at all (clear).
    static int Ink(const Picture& p, int x, int y, int w, int h, Rgba ground) {
        int n = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) {
                const Rgba c = p.At(i, j);
                if (ground.a == 0) n += c.a != 0;  // over a clear ground only what shows counts
                else n += c.r != ground.r || c.g != ground.g || c.b != ground.b || c.a != ground.a;
            }
        return n;
    }
    static inline mkdata::DataSet* set_ = nullptr;
};

constexpr Rgba kPaper{236, 232, 220, 255};
constexpr Rgba kClear{0, 0, 0, 0};
const char* const kStatRows[6] = {"ＨＰ", "集弾", "集防", "散弾", "散防", "俊敏"};

TEST_F(SampleImages, TheStatPointPageNamesEveryRowAndColumnAndLeavesTheNumbersClear) {
    // The reinforce scene draws its images at twice their size, so in statusBase.png (at 16, 110) the
    // numbers of row s are centred on x 175, 265 and 354 from y 34 + 25 s, 14 high and up to three
    // full-width digits (42) wide; the row's cell of statusMenu.png lands on (12, 34 + 25 s).
    const Picture base = Load("dat\\vh_dat3\\doll\\reinforce\\statusBase.png");
    ASSERT_EQ(base.w, 464);
    ASSERT_EQ(base.h, 240);
    for (int s = 0; s < 6; ++s) {
        const int y = 34 + 25 * s;
        EXPECT_GT(Ink(base, 14, y + 2, 111, 19, kPaper), 20) << kStatRows[s] << " is written in its box";
        EXPECT_EQ(Ink(base, 3, y, 8, 23, kPaper), 0) << "nothing left of row " << s << "'s box";
        for (int column : {175, 265, 354})
            EXPECT_EQ(Ink(base, column - 22, y, 44, 14, kPaper), 0) << "row " << s << "'s number at x " << column;
    }
    for (int column : {175, 265, 354}) EXPECT_GT(Ink(base, column - 35, 14, 70, 16, kPaper), 20) << "column head";
    EXPECT_GT(Ink(base, 14, 186, 111, 19, kPaper), 20) << "the confirm row";
    EXPECT_GT(Ink(base, 14, 210, 111, 19, kPaper), 20) << "the reset row";
    EXPECT_EQ(Ink(base, 354 - 21, 184, 42, 14, kPaper), 0) << "the sum of points";
    EXPECT_EQ(Ink(base, 385, 184, 22, 14, kPaper), 0) << "the limit 130 written from x 385";
    EXPECT_GT(Ink(base, 375, 184, 10, 15, kPaper), 5) << "the slash between them";
    // The pending points reach from x 358 to 399: the question's plate stands from x 400 beside them.
    EXPECT_EQ(Ink(base, 379 - 21, 208, 42, 14, kPaper), 0) << "the points not yet confirmed";
    EXPECT_GT(Ink(base, 232, 184, 96, 16, kPaper), 20);
    EXPECT_GT(Ink(base, 232, 208, 110, 16, kPaper), 20);

    const Picture rows = Load("dat\\vh_dat3\\doll\\reinforce\\statusMenu.png");
    ASSERT_EQ(rows.w, 8 * 115);
    const Rgba lit = rows.At(3, 3);
    for (int k = 0; k < 8; ++k) EXPECT_GT(Ink(rows, 115 * k + 2, 2, 111, 19, lit), 20) << "statusMenu cell " << k;

    // The header (at 16, 16): PP over the number centred on x 427 from y 25, the mark over its cell at
    // (182, 26), the nickname from (58, 5).
    const Picture header = Load("dat\\vh_dat3\\doll\\reinforce\\header.png");
    EXPECT_GT(Ink(header, 393, 4, 66, 17, header.At(394, 5)), 20) << "the PP heading";
    EXPECT_EQ(Ink(header, 400, 25, 54, 14, header.At(400, 30)), 0) << "the PP number";
    EXPECT_EQ(Ink(header, 182, 26, 60, 18, kPaper), 0) << "the mark's cell";
    EXPECT_EQ(Ink(header, 58, 5, 55, 14, kPaper), 0) << "the nickname";
}

TEST_F(SampleImages, TheStatusScreenLabelsEachValueBesideWhereItIsWritten) {
    // statusBase2.png: the five stats right-aligned at x 203 on y 49 + 25 k, individual values at x 236.
    const Picture stats = Load("dat\\vh_dat3\\doll\\status\\statusBase2.png");
    const Rgba fill = stats.At(100, 30);
    EXPECT_GT(Ink(stats, 8, 17, 90, 16, fill), 10) << "ＨＰ";
    EXPECT_EQ(Ink(stats, 100, 9, 105, 22, fill), 0) << "the HP bar and numbers";
    for (int k = 0; k < 5; ++k) {
        const int y = 49 + 25 * k;
        EXPECT_GT(Ink(stats, 8, y, 80, 16, fill), 10) << kStatRows[k + 1];
        EXPECT_EQ(Ink(stats, 110, y, 94, 16, fill), 0) << "stat " << k + 1 << "'s number";
        EXPECT_EQ(Ink(stats, 236, y, 21, 16, fill), 0) << "stat " << k + 1 << "'s individual value";
    }
    EXPECT_GT(Ink(stats, 8, 167, 60, 16, fill), 10) << "ＰＰ";
    EXPECT_EQ(Ink(stats, 110, 167, 94, 16, fill), 0) << "the PP number";
    EXPECT_GT(Ink(stats, 8, 192, 78, 16, fill), 10) << "アビリティ";
    EXPECT_EQ(Ink(stats, 88, 192, 170, 16, fill), 0) << "the ability's name";

    // statusBase1.png: owner, ID, EXP and the next level right-aligned at x 250.
    const Picture profile = Load("dat\\vh_dat3\\doll\\status\\statusBase1.png");
    const Rgba paper = profile.At(200, 120);
    for (int y : {8, 31, 57, 86, 109, 134, 172}) EXPECT_GT(Ink(profile, 8, y, 110, 14, paper), 10) << "label at y " << y;
    for (int y : {85, 108, 133, 171}) EXPECT_EQ(Ink(profile, 130, y, 120, 16, paper), 0) << "value at y " << y;
    EXPECT_EQ(Ink(profile, 185, 8, 65, 17, paper), 0) << "the style icon";
    EXPECT_EQ(Ink(profile, 180, 31, 68, 18, paper), 0) << "the element icons";
    EXPECT_EQ(Ink(profile, 188, 56, 60, 18, paper), 0) << "the mark";
    EXPECT_EQ(Ink(profile, 133, 150, 100, 8, paper), 0) << "the EXP bar";
    EXPECT_EQ(Ink(profile, 10, 202, 246, 60, paper), 0) << "the date and place met";

    // skillBase.png: power and accuracy at x 60 and 152 on y 29, SP and priority on y 49.
    const Picture detail = Load("dat\\vh_dat3\\doll\\status\\skillBase.png");
    const Rgba back = detail.At(100, 100);
    for (int y : {29, 49}) {
        EXPECT_GT(Ink(detail, 8, y, 48, 16, back), 10);
        EXPECT_GT(Ink(detail, 100, y, 48, 16, back), 10);
        EXPECT_EQ(Ink(detail, 60, y, 38, 16, back), 0);
        EXPECT_EQ(Ink(detail, 152, y, 50, 16, back), 0);
    }
    EXPECT_EQ(Ink(detail, 10, 9, 190, 18, back), 0) << "the element icon and the category";
}

TEST_F(SampleImages, MarksIndividualValuesAndSlotsCarryTheirWordsNotCellNumbers) {
    // seal.png: cell 0 is no mark, cells 1-5 name the stat the mark favours.
    const Picture seal = Load("dat\\vh_dat3\\doll\\status\\seal.png");
    ASSERT_EQ(seal.w, 360);
    for (int k = 1; k < 6; ++k) {
        const Rgba plate = seal.At(60 * k + 22, 2);
        EXPECT_GT(Ink(seal, 60 * k + 21, 2, 36, 14, plate), 10) << "mark " << k << " names its stat";
    }
    EXPECT_EQ(Ink(seal, 20, 0, 40, 18, kClear), 0) << "no mark: no word";
    // The style icons: the style's name on cells 1-5; cell 0 (no style) clear.
    const Picture styles = Load("dat\\vh_dat1\\common\\graphic\\styleIconL.png");
    EXPECT_EQ(Ink(styles, 0, 0, 65, 17, kClear), 0);
    for (int k = 1; k < 6; ++k) EXPECT_GT(Ink(styles, 2, 17 * k + 2, 61, 13, styles.At(1, 17 * k + 1)), 10) << k;
}

TEST_F(SampleImages, DollsAndTownspeopleCarryNoTagsOrFacingDigits) {
    // Every cell of a pose sheet: its top-left corner (where a "C0 P1" tag stood) is clear and the body's
    // middle (where the species number stood) is the body's colour alone.
    const Picture sheet = Load("dat\\vh_dat3\\doll\\img\\001_000.png");
    ASSERT_EQ(sheet.w, 1024);
    for (int cell = 0; cell < 16; ++cell) {
        const int x0 = (cell % 8) * 128, y0 = (cell / 8) * 128;
        EXPECT_EQ(Ink(sheet, x0, y0, 48, 14, kClear), 0) << "cell " << cell << "'s corner";
        EXPECT_EQ(Ink(sheet, x0 + 50, y0 + 92, 28, 16, sheet.At(x0 + 64, y0 + 100)), 0) << "cell " << cell << "'s body";
    }
    // A townsperson's sheet: the corner where the facing row's digit stood is clear, the chest plain.
    const Picture person = Load("dat\\vh_dat3\\map\\obj\\003.png");
    ASSERT_EQ(person.w, 96);
    for (int row = 0; row < 4; ++row)
        for (int step = 0; step < 3; ++step) {
            const int x = 32 * step, y = 32 * row;
            EXPECT_EQ(Ink(person, x, y, 8, 9, kClear), 0) << "row " << row << " step " << step;
            EXPECT_EQ(Ink(person, x + 10, y + 16, 12, 8, person.At(x + 16, y + 20)), 0) << "the chest";
        }
    // The faces differ by facing: the sheet shows which way a person looks without a digit.
    const auto skin = [&person](int y0) {
        int n = 0;
        for (int y = y0; y < y0 + 16; ++y)
            for (int x = 8; x < 24; ++x) {
                const Rgba c = person.At(x, y);
                n += c.r == 250 && c.g == 220 && c.b == 190;
            }
        return n;
    };
    EXPECT_GT(skin(0), 40) << "facing down: the face";
    EXPECT_EQ(skin(96), 0) << "facing up: the back of the head";
}

TEST_F(SampleImages, MenuMarksAndCursorsFitWhereTheScreensPutThem) {
    // The held-accessory mark lies on a doll menu slot's icon corner at x + 66, and "Lv." is written
    // from x + 84: the mark ends before the L.
    const Picture mark = Load("dat\\vh_dat1\\common\\graphic\\itemIcon.png");
    EXPECT_LE(66 + mark.w, 84);

    // The costume list's cursors (itemBase.png cells 2 and 3) are drawn over the entry at twice their
    // size, the costume's name written at (20, 10) of the entry at twice the 14-pixel font: in the
    // cell's own pixels the name covers x 10 to 208 and rows 5 to 19, where the cursor only tints. The
    // plates fill the top 46 rows of their cells (the bag's fifth row ends where its footer begins).
    const Picture plates = Load("dat\\vh_dat3\\item\\itemBase.png");
    ASSERT_EQ(plates.h, 5 * 49);
    for (int cell : {2, 3}) {
        int opaque = 0, frame = 0;
        for (int y = 5; y < 20; ++y)
            for (int x = 10; x < 208; ++x) opaque += plates.At(x, 49 * cell + y).a > 96;
        for (int x = 0; x < 218; ++x) frame += plates.At(x, 49 * cell).a == 255 && plates.At(x, 49 * cell + 45).a == 255;
        EXPECT_EQ(opaque, 0) << "cell " << cell << " hides the name under it";
        EXPECT_EQ(frame, 218) << "cell " << cell << " shows where the cursor is";
    }

    // The doll box draws its cursor centred on the cursor's point; in the grid's first slot that is
    // (24, 114), the top middle of the slot's icon at (4, 114) to (44, 154). The slot itself is what
    // base.png (at (2, 114) of the page) outlines round that icon, the next slot's outline lies beside
    // it, 36 pixels on, and the next row's 40 pixels down; the header's box name and arrows end at
    // y 110. Each cursor frames the slot's outline, keeps its middle clear, and reaches neither into
    // the neighbouring slots nor up into the header.
    const Picture base = Load("dat\\vh_dat3\\doll\\box\\base.png");
    ASSERT_GT(base.w, 72);
    const Rgba slot_fill = base.At(18, 20);
    int sx0 = 1000, sy0 = 1000, sx1 = -1, sy1 = -1;  // slot 0's outline, in page pixels
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const Rgba c = base.At(x, y);
            if (c.r == slot_fill.r && c.g == slot_fill.g && c.b == slot_fill.b) continue;
            sx0 = std::min(sx0, 2 + x), sy0 = std::min(sy0, 114 + y), sx1 = std::max(sx1, 2 + x), sy1 = std::max(sy1, 114 + y);
        }
    ASSERT_TRUE(sx0 < sx1 && sy0 < sy1) << "base.png outlines its first slot";
    for (const char* file : {"cursor1.png", "cursor2.png", "c_cursor1.png", "c_cursor2.png"}) {
        SCOPED_TRACE(file);
        const Picture cursor = Load(std::string("dat\\vh_dat3\\doll\\box\\") + file);
        const int left = 24 - cursor.w / 2, top = 114 - cursor.h / 2;
        int x0 = 1000, y0 = 1000, x1 = -1, y1 = -1, in_middle = 0;
        for (int j = 0; j < cursor.h; ++j)
            for (int i = 0; i < cursor.w; ++i) {
                if (cursor.At(i, j).a == 0) continue;
                const int x = left + i, y = top + j;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                in_middle += x > sx0 + 3 && x < sx1 - 3 && y > sy0 + 3 && y < sy1 - 3;
            }
        EXPECT_GT(y0, 110) << "the cursor reaches up into the header";
        EXPECT_TRUE(x0 <= sx0 && x1 >= sx1 && y0 <= sy0 && y1 >= sy1)
            << "the frame spans " << x0 << "," << y0 << " to " << x1 << "," << y1 << " round the slot " << sx0 << ","
            << sy0 << " to " << sx1 << "," << sy1;
        EXPECT_TRUE(x0 > sx1 - 36 && x1 < sx0 + 36 && y0 > sy1 - 40 && y1 < sy0 + 40)
            << "the frame spans " << x0 << "," << y0 << " to " << x1 << "," << y1 << ", into a neighbouring slot";
        EXPECT_EQ(in_middle, 0) << "the doll's icon shows through";
    }
}

// The sample's dolls as the screens show their 128 x 128 cells. In battle a cell is drawn s times its
// size (s the form's sprite size byte) with its point (64, M) on the doll's screen point, at
// y = 490 - (L - M + 1) s - (125 - L) s, where L is the doll's lower edge in DollHeight.csv and M the
// middle of its upper and lower edges; its shadow lies on the ground line y 490, the skill list
// covers the screen from y 452 down, and the status panels end at y 132. Every pose of every sheet
// stands with its feet on the shadow, at least 100 pixels tall, at least two thirds of it above the
// skill list and its head below the panels; the heights table holds the rows the doll spans, so that the send-out, which grows a
// doll from its lower edge, grows it up from the ground. The pages that show a cell at a fixed place
// show every pose whole: no ink falls outside what the page leaves open for it.
struct CellPage {
    const char* name;
    int scale;
    int left, top;       // where the cell's corner lands
    int x0, y0, x1, y1;  // the screen the page leaves open for the doll, [x0, x1) x [y0, y1)
};
// clang-format off
const CellPage kCellPages[] = {
    // The box page is drawn at half the screen's size: the cell at twice its size with its bottom at
    // y 178 of the page, under the detail panel's top at y 12 and above its text from y 196.
    {"the doll box's detail panel", 2, 362 - 128, 178 - 256, 263, 12, 480, 196},
    // The status page, drawn at half the screen's size too: the cell at twice its size with its bottom
    // at y 258, cut by the page's right edge.
    {"the doll status page", 2, 377 - 128, 258 - 256, 249, 2, 480, 258},
    // The book: four times its size from (480, -90), under the header bar (60 high), above the cost
    // line at y 468, and cut by the screen's right edge.
    {"the doll book", 4, 480, -90, 480, 60, 960, 468},
    // The costume page: four times its size from (-26, 0), below the top bar (32 high), left of the
    // list's frame at x 480 and above the footer at y 620.
    {"the costume page", 4, -26, 0, 0, 32, 480, 620},
    // The reinforce page's style change: four times its size centred on (480, 232), on the screen.
    {"the style change", 4, 480 - 256, 232 - 256, 0, 0, 960, 720},
    // The reincarnation's result page: four times its size centred on (734, 260), on the screen; from
    // y 321 down it stands behind the values panel, which lets it show (see below).
    {"the reincarnation's result page", 4, 734 - 256, 260 - 256, 0, 0, 960, 720},
};
// clang-format on

TEST_F(SampleImages, DollsStandOnTheirShadowsTallAndShowWholeOnThePagesThatShowThem) {
    constexpr int kGround = 490, kSkillListTop = 452, kPanelsBottom = 132;
    const auto& files = set_->Files();
    const auto table = files.find("dat\\vh_dat3\\doll\\DollData.dbs");
    const auto heights = files.find("dat\\vh_dat3\\doll\\img\\DollHeight.csv");
    ASSERT_NE(table, files.end());
    ASSERT_NE(heights, files.end());
    ASSERT_EQ(table->second.size(), sizeof(DollSpecies) * kSpeciesCount);
    const auto* species = reinterpret_cast<const DollSpecies*>(table->second.data());
    // DollHeight.csv: a header line, then species k's row: two text columns, then the upper and lower
    // edges of sheets 0 to 3.
    std::vector<std::vector<int>> edges;
    {
        const std::string text(heights->second.begin(), heights->second.end());
        std::size_t at = text.find('\n') + 1;
        while (at < text.size()) {
            const std::size_t end = text.find('\n', at);
            const std::string line = text.substr(at, end - at);
            char a[64], b[64];
            std::vector<int> v(8);
            EXPECT_EQ(std::sscanf(line.c_str(), "%63[^,],%63[^,],%d,%d,%d,%d,%d,%d,%d,%d", a, b, &v[0], &v[1], &v[2],
                                  &v[3], &v[4], &v[5], &v[6], &v[7]),
                      10)
                << line;
            edges.push_back(v);
            at = end == std::string::npos ? text.size() : end + 1;
        }
    }
    int sheets = 0;
    for (const auto& [path, bytes] : files) {
        const std::string folder = "dat\\vh_dat3\\doll\\img\\";
        int id = 0, sheet_no = 0;
        if (path.compare(0, folder.size(), folder) != 0 ||
            std::sscanf(path.c_str() + folder.size(), "%3d_%3d.png", &id, &sheet_no) != 2)
            continue;
        ++sheets;
        SCOPED_TRACE(path);
        const Picture sheet = Load(path);
        ASSERT_EQ(sheet.w, 1024);
        ASSERT_EQ(sheet.h, 256);
        ASSERT_LT(static_cast<std::size_t>(id), edges.size());
        const int upper = edges[static_cast<std::size_t>(id)][static_cast<std::size_t>(2 * sheet_no)];
        const int lower = edges[static_cast<std::size_t>(id)][static_cast<std::size_t>(2 * sheet_no + 1)];
        const int middle = upper + (lower - upper) / 2;
        int sheet_top = 128, sheet_bottom = -1;
        for (int cell = 0; cell < 16; ++cell) {
            SCOPED_TRACE("cell " + std::to_string(cell));
            const int cx = (cell % 8) * 128, cy = (cell / 8) * 128;
            int top = 128, bottom = -1, left = 128, right = -1;
            for (int y = 0; y < 128; ++y)
                for (int x = 0; x < 128; ++x)
                    if (sheet.At(cx + x, cy + y).a != 0)
                        top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x),
                        right = std::max(right, x);
            ASSERT_GE(bottom, 0) << "a doll is drawn";
            sheet_top = std::min(sheet_top, top), sheet_bottom = std::max(sheet_bottom, bottom);
            for (int style = 0; style < 4; ++style) {
                const int s = species[id].forms[style].sprite_size;
                const int pin_y = kGround - (lower - middle + 1) * s - (125 - lower) * s;
                const int head = pin_y + (top - middle) * s, feet = pin_y + (bottom + 1 - middle) * s;
                EXPECT_EQ(feet, kGround) << "style " << style << ": the feet end " << kGround - feet
                                         << " pixels above the shadow's line";
                EXPECT_GE(feet - head, 100) << "style " << style << ": the doll stands " << feet - head << " pixels tall";
                EXPECT_GE(3 * (kSkillListTop - head), 2 * (feet - head))
                    << "style " << style << ": " << kSkillListTop - head << " of " << feet - head
                    << " pixels show above the skill list";
                EXPECT_GE(head, kPanelsBottom) << "style " << style << ": the head reaches the status panels";
                // Side 0 stands at x 180 - trunc((s - 1) x 8), side 1 as far from the right edge.
                const int x = 180 - (s - 1) * 8;
                EXPECT_GE(x + (left - 64) * s, 0) << "style " << style;
                EXPECT_LE(x + (right + 1 - 64) * s, 960 - x) << "style " << style << ": into the other doll's half";
            }
            for (const CellPage& page : kCellPages) {
                EXPECT_TRUE(page.left + left * page.scale >= page.x0 && page.left + (right + 1) * page.scale <= page.x1 &&
                            page.top + top * page.scale >= page.y0 && page.top + (bottom + 1) * page.scale <= page.y1)
                    << page.name << " shows the doll over " << page.left + left * page.scale << ", "
                    << page.top + top * page.scale << " to " << page.left + (right + 1) * page.scale << ", "
                    << page.top + (bottom + 1) * page.scale;
            }
        }
        EXPECT_EQ(upper, sheet_top) << "the heights table's upper edge";
        EXPECT_EQ(lower, sheet_bottom) << "the heights table's lower edge";
    }
    EXPECT_GT(sheets, 20);
}

TEST_F(SampleImages, ImagesPlacedSideBySideLeaveEachOtherRoom) {
    // The battle result's title is drawn centred on (481, 43) at twice its size; the parties' panels start
    // at y 72: the title ends above them and inside the screen.
    const Picture title = Load("dat\\vh_dat1\\battle\\mainGr\\resultTitle.png");
    EXPECT_LE(43 + title.h, 72);
    EXPECT_LE(2 * title.w, 960);
    EXPECT_GT(Ink(title, 0, 0, title.w, title.h, title.At(2, title.h / 2)), 100) << "戦いの結果 is written";

    // The element backdrop lies beside the doll box's command panel (its left edge at x 316, the panel's
    // words end at x 321): its first columns are clear.
    const Picture backdrops = Load("dat\\vh_dat1\\common\\graphic\\elmBack.png");
    ASSERT_EQ(backdrops.w, 720);
    for (int e = 0; e < 17; ++e) EXPECT_EQ(Ink(backdrops, (e % 4) * 180, (e / 4) * 60, 12, 60, kClear), 0) << e;

    // The doll box's command panels slide to x 235 and dollBase.png lies over them from x 307: their
    // words keep to the left 72 pixels.
    for (const char* file : {"commandMenu.png", "commandMenu2.png"}) {
        const Picture menu = Load(std::string("dat\\vh_dat3\\doll\\box\\") + file);
        ASSERT_GT(menu.w, 80) << file;
        const Rgba paper = menu.At(80, menu.h / 2);
        EXPECT_EQ(Ink(menu, 72, 2, menu.w - 75, menu.h - 4, paper), 0) << file << ": nothing past x 72 but its frame";
        EXPECT_GT(Ink(menu, 14, 29, 58, 24, paper), 40) << file << ": the second command is written whole";
    }

    // The reincarnation's result page draws the reborn doll four times its size centred on (734, 260),
    // its feet at y 504, under the values panel (status.png at twice its size from (480, 321)): where the
    // doll's cell lies under it (the panel's rows 0 to 97), its paper lets the doll show through.
    {
        const Picture values = Load("dat\\vh_dat3\\doll\\reincarnation\\status.png");
        ASSERT_EQ(values.w, 230);
        ASSERT_GE(values.h, 98);
        int see_through = 0;
        for (int y = 0; y < 98; ++y)
            for (int x = 0; x < values.w; ++x) see_through += values.At(x, y).a <= 160;
        EXPECT_GE(4 * see_through, 3 * 98 * values.w) << "only the doll's head shows above the values";
    }

    // The reincarnation's rows stand at x 500 of the screen at twice their size, the fifth from y 424; a
    // row's choices open at x 816 from y 466, over the fifth row's plate from (158, 21) of its cell on:
    // no word is written there, so the row's name shows beside them.
    for (const char* file : {"menu.png", "menu2.png"}) {
        const Picture rows = Load(std::string("dat\\vh_dat3\\doll\\reincarnation\\") + file);
        ASSERT_EQ(rows.w, 4 * 230) << file;
        for (int cell = 0; cell < 4; ++cell) {
            const int x = 230 * cell;
            const Rgba plate = rows.At(x + 100, 25);
            SCOPED_TRACE(std::string(file) + " cell " + std::to_string(cell));
            EXPECT_EQ(Ink(rows, x + 158, 21, 63, 29, plate), 0) << "a word under the choices";
            EXPECT_GT(Ink(rows, x + 2, 21, 156, 29, plate), 30) << "the row's name is written";
        }
    }

    // The doll menu's hpBase.png lands at (284, 31) of a slot, under the HP numbers written at y 29: only
    // a rule under them.
    const Picture hp_base = Load("dat\\vh_dat3\\doll\\menu\\hpBase.png");
    EXPECT_EQ(Ink(hp_base, 0, 0, hp_base.w, std::min(hp_base.h, 12), kClear), 0);

    // The sealing circle turns over a sealed doll for as long as the seal lasts, command panel and skill
    // list up: it keeps within 100 pixels of its centre (clear beyond), and those panels are opaque. So
    // are the dolls' status panels, over the backdrop's clouds.
    const Picture circle = Load("dat\\vh_dat1\\battle\\mainGr\\sealMgc.png");
    int outside = 0, ring = 0;
    for (int y = 0; y < circle.h; ++y)
        for (int x = 0; x < circle.w; ++x) {
            const int dx = x - circle.w / 2, dy = y - circle.h / 2;
            const bool shows = circle.At(x, y).a != 0;
            if (dx * dx + dy * dy > 100 * 100) outside += shows;
            else ring += shows;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(ring, 1000);
    for (const char* panel : {"commandBase.png", "skillBack.png", "statusBase1.png", "statusBase2.png"}) {
        const Picture p = Load(std::string("dat\\vh_dat1\\battle\\mainGr\\") + panel);
        int clear_ish = 0;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) clear_ish += p.At(x, y).a != 255;
        EXPECT_EQ(clear_ish, 0) << panel << " is opaque";
    }

    // The world map's name plate runs off the screen's left edge: it has no left end there to be cut.
    const Picture plate = Load("dat\\vh_dat3\\map\\town\\name.png");
    EXPECT_EQ(plate.At(0, plate.h / 2).r, plate.At(8, plate.h / 2).r) << "no frame at the left end";
    EXPECT_NE(plate.At(plate.w - 1, plate.h / 2).r, plate.At(8, plate.h / 2).r) << "the right end closes it";

    // Every battle location has a backdrop: the layers of each location kind exist and the flags say so.
    const auto& files = set_->Files();
    const auto flags = files.find("dat\\vh_dat1\\battle\\locationBG\\locationBGLoadFlag.bin");
    ASSERT_NE(flags, files.end());
    ASSERT_EQ(flags->second.size(), 704u);
    for (const char* key : {"field", "forest", "cave", "water", "town", "valley", "marsh"})
        for (int layer = 0; layer < 2; ++layer)
            EXPECT_NE(files.find(std::string("dat\\vh_dat1\\battle\\locationBG\\") + key + std::to_string(layer) + ".png"),
                      files.end())
                << key << layer;
    for (int location = 0; location < 44; ++location)
        for (int layer = 0; layer < 2; ++layer)
            EXPECT_EQ(flags->second[static_cast<std::size_t>(16 * location + layer)], 1) << location << " " << layer;
}

TEST_F(SampleImages, TheFirstDollsHaveASecondCostumeThatShows) {
    // The companion of a new game (1) and the dolls the villagers give (2, 3, 4): the tailor offers a
    // second sheet, and it changes at least a third of the doll's pixels in its idle cell.
    const auto& files = set_->Files();
    const auto flags = files.find("dat\\vh_dat3\\doll\\img\\DollMainGLoadFlag.bin");
    ASSERT_NE(flags, files.end());
    for (int species : {1, 2, 3, 4}) {
        SCOPED_TRACE(species);
        EXPECT_EQ(flags->second[static_cast<std::size_t>(4 * species + 1)], 1)
            << "the second sheet is flagged";
        char first[64], second[64];
        std::snprintf(first, sizeof(first), "dat\\vh_dat3\\doll\\img\\%03d_000.png", species);
        std::snprintf(second, sizeof(second), "dat\\vh_dat3\\doll\\img\\%03d_001.png", species);
        const Picture a = Load(first), b = Load(second);
        ASSERT_EQ(b.w, a.w);
        ASSERT_EQ(b.h, a.h);
        int doll = 0, changed = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                const Rgba p = a.At(x, y), q = b.At(x, y);
                doll += p.a != 0;
                changed += p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a;
            }
        EXPECT_GT(doll, 500) << "a doll is drawn";
        EXPECT_GE(3 * changed, doll) << changed << " of " << doll << " pixels";
    }
}

TEST_F(SampleImages, TheCavesFrozenPoolIsDarkLikeTheCave) {
    // The cave's chip set (2): its ice (chip 19, in the 8 x 32 sheet of 16 x 16 chips) is no brighter
    // than the cave's ground (chip 1) by much.
    const auto brightness = [](const Picture& sheet, int chip) {
        long sum = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const Rgba c = sheet.At((chip % 8) * 16 + x, (chip / 8) * 16 + y);
                sum += (c.r * 299 + c.g * 587 + c.b * 114) / 1000;
            }
        return static_cast<int>(sum / 256);
    };
    const Picture cave = Load("dat\\vh_dat3\\map\\chip\\002.png");
    ASSERT_EQ(cave.w, 128);
    EXPECT_LT(brightness(cave, 19), brightness(cave, 1) + 20);
}

TEST_F(SampleImages, CaveBattlesStandBeforeTheCavesBackdrop) {
    // The battle location is the cave map's (9) own location byte. Locations of the backdrop style
    // "none" draw no layer at all; the others draw their layers 0 and 1 (the static, scrolling and
    // flickering styles), which must be flagged and exist under the location's key: the cave's.
    const auto& files = set_->Files();
    const auto mad = files.find(mkdata::MapFilePath(9, "mad"));
    ASSERT_NE(mad, files.end());
    const int location = mad->second[10];
    for (int none : {13, 14, 17, 19, 20, 22, 26, 34, 35, 36, 37})
        ASSERT_NE(location, none) << "a location without a backdrop";
    const auto names = files.find("dat\\vh_dat3\\name\\MapLocationName.csv");
    ASSERT_NE(names, files.end());
    std::string row(names->second.begin(), names->second.end());
    for (int skip = 0; skip < location; ++skip) row.erase(0, row.find("\r\n") + 2);
    row = row.substr(0, row.find("\r\n"));
    const std::string key = row.substr(row.find(',') + 1);
    EXPECT_EQ(key, "cave") << row;
    const auto flags = files.find("dat\\vh_dat1\\battle\\locationBG\\locationBGLoadFlag.bin");
    ASSERT_NE(flags, files.end());
    for (int layer = 0; layer < 2; ++layer) {
        EXPECT_EQ(flags->second[static_cast<std::size_t>(16 * location + layer)], 1) << "layer " << layer;
        const Picture p = Load("dat\\vh_dat1\\battle\\locationBG\\" + key + std::to_string(layer) + ".png");
        EXPECT_GT(Ink(p, 0, 0, p.w, p.h, kClear), p.w * p.h / 3) << "layer " << layer << " shows";
    }
}

}  // namespace

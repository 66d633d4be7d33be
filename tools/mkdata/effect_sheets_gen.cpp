// The skill effects' 84 shared sheets as placeholder PNGs under dat\vh_dat1\battle\skillGrEffect: every
// cell distinct (a shade of its own, an arrow pointing up, a soft transparent edge), element sheets in the
// element's hue, magic circles as rings with a corner mark.
#include <algorithm>
#include <cstdint>
#include <string>

#include "effects/core/skill_gr_sheets.h"
#include "tools/mkdata/dataset.h"
#include "tools/mkdata/effect_sheets_gen.h"
#include "tools/mkdata/image_gen.h"

namespace mkdata {

namespace {

bool IsCircleSheet(int sheet) {
    return sheet == kSheetMgc5 || sheet == kSheetMgc6 || sheet == kSheetMgc8;
}

// An arrow pointing up through the middle of the box: shaft and head.
void DrawUpArrow(Canvas& c, int x, int y, int w, int h, Rgba colour) {
    const int cx = x + w / 2;
    const int top = y + std::max(1, h / 8);
    const int bottom = y + h - std::max(1, h / 8);
    const int shaft = std::max(1, w / 12);
    c.FillRect(cx - shaft / 2, top, shaft, bottom - top, colour);
    const int head = std::max(2, std::min(w, h) / 4);
    for (int row = 0; row < head; ++row) c.FillRect(cx - row, top + row, 2 * row + 1, 1, colour);
}

void DrawCell(Canvas& c, int sheet, int cell, int x, int y, int w, int h, bool element_sheet) {
    const Rgba hue = element_sheet ? IndexColour(cell) : IndexColour(sheet * 7 + cell);
    const Rgba ink{255, 255, 255, 255};
    const int radius = std::min(w, h) / 2;
    if (IsCircleSheet(sheet)) {
        // A ring with a mark near the top-left corner, so turning and mirroring show.
        const int cx = x + w / 2, cy = y + h / 2;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) {
                const int d2 = (i - cx) * (i - cx) + (j - cy) * (j - cy);
                if (d2 <= radius * radius && d2 >= (radius - 5) * (radius - 5)) c.Set(i, j, hue);
            }
        c.FillRect(x + 4, y + 4, 8, 8, ink);
        return;
    }
    c.FillGlow(x + w / 2, y + h / 2, radius, {hue.r, hue.g, hue.b, 230});
    const Rgba dark{static_cast<std::uint8_t>(hue.r / 3), static_cast<std::uint8_t>(hue.g / 3),
                    static_cast<std::uint8_t>(hue.b / 3), 255};
    DrawUpArrow(c, x, y, w, h, dark);
}

}  // namespace

void AddEffectSheets(DataSet& set) {
    for (int s = 0; s < kSkillGrSheetCount; ++s) {
        const SkillGrSheet& sheet = SkillGrSheets[s];
        const std::string path = std::string("dat\\vh_dat1\\battle\\skillGrEffect\\") + sheet.name + ".png";
        const SkillGrGrid& g = sheet.grid;
        if (g.cells == 0) {
            for (const EffectSingleImage& single : kEffectSingleImages) {
                if (std::string(single.name) != sheet.name) continue;
                Canvas canvas(single.w, single.h);
                DrawCell(canvas, s, 0, 0, 0, single.w, single.h, false);
                AddPng(set, path, canvas);
            }
            continue;
        }
        Canvas canvas(g.columns * g.cell_w, g.rows * g.cell_h);
        const bool element_sheet = g.cells == 16;
        const int drawn = std::min(g.cells, g.columns * g.rows);
        for (int k = 0; k < drawn; ++k)
            DrawCell(canvas, s, k, (k % g.columns) * g.cell_w, (k / g.columns) * g.cell_h, g.cell_w, g.cell_h,
                     element_sheet);
        AddPng(set, path, canvas);
    }
}

}  // namespace mkdata

// Sample images of the illusion effects 701-716's own images under dat\vh_dat1\battle\skillGrEffect:
// singles sized for their draws. Written by mkdata's AddEveryFile.
#include <cmath>
#include <string>

#include "tools/mkdata/dataset.h"
#include "tools/mkdata/image_gen.h"

namespace mkdata {

namespace {
const char* const kFolder = "dat\\vh_dat1\\battle\\skillGrEffect\\";

// A five-pointed star filling a square, drawn about its centre.
Canvas Star(int size, Rgba fill) {
    Canvas c(size, size);
    const double centre = size / 2.0, outer = size / 2.0 - 1, inner = outer * 0.45;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double dx = x + 0.5 - centre, dy = y + 0.5 - centre;
            const double r = std::sqrt(dx * dx + dy * dy);
            const double a = std::atan2(dy, dx) + 3.14159265358979 / 2;
            // The star's edge radius at this angle: between inner and outer, five points.
            const double k = std::fabs(std::fmod(a * 5 / (2 * 3.14159265358979) + 100.0, 1.0) - 0.5) * 2;
            if (r <= inner + (outer - inner) * (1 - k)) c.Set(x, y, fill);
        }
    return c;
}
}  // namespace

void AddIllusion701To716EffectImages(DataSet& set) {
    // 701's big star, drawn at scale 4 in front of the circle.
    AddPng(set, std::string(kFolder) + "hoshi_dai.png", Star(24, {255, 230, 120, 255}));

    // 702's carousel: a ring of lamps on a hoop, drawn at the target's size over the rising lights.
    Canvas carousel(96, 64);
    carousel.FillGlow(48, 32, 30, {255, 170, 220, 200});
    carousel.FrameRect(8, 24, 80, 16, {255, 255, 255, 255}, 2);
    for (int i = 0; i < 6; ++i) carousel.FillCircle(14 + 14 * i, 32, 4, {255, 240, 120, 255});
    AddPng(set, std::string(kFolder) + "mawarupelrin.png", carousel);

    // 706's falling flower: five petals round a heart, drawn at scale 4 and mirrored on side 1.
    Canvas flower(32, 32);
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * 3.14159265358979 / 5 - 3.14159265358979 / 2;
        flower.FillCircle(16 + static_cast<int>(9 * std::cos(a)), 16 + static_cast<int>(9 * std::sin(a)), 6,
                          {150, 60, 200, 255});
    }
    flower.FillCircle(16, 16, 5, {255, 220, 90, 255});
    flower.FillRect(0, 0, 4, 4, {255, 255, 255, 255});  // a corner mark shows the mirroring
    AddPng(set, std::string(kFolder) + "narakunohana.png", flower);

    // 713's water mirror: a square mapped onto the circle's turning corners, so every corner is marked
    // differently and a wrong mapping shows.
    Canvas mirror(64, 64);
    mirror.FillGlow(32, 32, 31, {120, 190, 255, 220});
    mirror.FrameRect(0, 0, 64, 64, {200, 240, 255, 255}, 2);
    mirror.FillRect(2, 2, 10, 10, {255, 80, 80, 255});
    mirror.FillRect(52, 2, 10, 10, {80, 255, 80, 255});
    mirror.FillRect(52, 52, 10, 10, {80, 80, 255, 255});
    mirror.FillRect(2, 52, 10, 10, {255, 255, 80, 255});
    AddPng(set, std::string(kFolder) + "mizukagami.png", mirror);
}

}  // namespace mkdata

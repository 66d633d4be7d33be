// Sample data: the map objects of the sample world (.obs records placed on the maps' object layer and
// switched on in ObjFirstActivity.bin), their sheets (graphics 0-9 and the vehicle 990, flagged in
// ObjGLoadFlag.bin) and the doll handler files 0001.dod-0004.dod with their encoded dolls.
#include "tools/mkdata/field_objects_gen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/doll_encoding.h"
#include "tools/mkdata/field_gen.h"
#include "tools/mkdata/image_gen.h"
#include "tools/mkdata/sample_dolls.h"

namespace mkdata {

namespace {

constexpr int kObjectLayer0 = 10;
constexpr int kPassLevel0 = 8;
constexpr int kDollCoreBytes = 145;
constexpr int kStoredDollBytes = 149;
constexpr int kHandlerFileBytes = 1066;
constexpr std::uint16_t kNoFigure = 99;  // a graphic with no sheet: the object is not drawn

void PutU16(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void PutU32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t GetU32(const Bytes& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(b[at + static_cast<std::size_t>(i)]) << (8 * i);
    return v;
}

// The encoded record: every 7th byte below 144 shifted by its key entry (and complemented when the
// entry divides by 3), then the check value of the plain bytes.
Bytes EncodeDoll(const Bytes& plain, const Bytes& efile) {
    Bytes out = plain;
    out.resize(kStoredDollBytes, 0);
    std::uint32_t check = 0;
    const int positions = (kDollEncodeLimit - 1) / kDollEncodeStride + 1;
    for (int n = 0; n < positions; ++n) {
        const std::size_t at = static_cast<std::size_t>(n * kDollEncodeStride);
        check = (check + plain[at]) % kDollCheckModulus;
        const std::uint32_t key = efile.size() >= 4u * (n + 1) ? GetU32(efile, 4u * n) : 0;
        std::uint8_t b = static_cast<std::uint8_t>(plain[at] + (key & 0xFF));
        if (key % kDollEncodeDivisor == 0) b = static_cast<std::uint8_t>(~b);
        out[at] = b;
    }
    PutU32(out, kDollCoreBytes, check);
    return out;
}

// Changes one cell of a map already in the set.
void SetMapCell(DataSet& set, int map, int layer, int x, int y, std::uint16_t value) {
    const std::string path = MapFilePath(map, "fmf");
    auto it = set.Files().find(path);
    if (it == set.Files().end()) return;
    Bytes fmf = it->second;
    const int w = static_cast<int>(GetU32(fmf, 8)), h = static_cast<int>(GetU32(fmf, 12));
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    const std::size_t stride = 2u * static_cast<std::size_t>(w) * h;
    PutU16(fmf, 20 + static_cast<std::size_t>(layer) * stride + 2u * (static_cast<std::size_t>(y) * w + x), value);
    set.Add(path, std::move(fmf));
}

struct PlacedObject {
    int map, id, x, y;
    ObjectPlan plan;
    bool active = true;  // switched on at the start of a game
};

// The sample world's objects (graphics 0-9 are the sheets below; 990 the vehicle).
std::vector<PlacedObject> SampleObjects() {
    auto obj = [](std::uint16_t graphic, std::uint8_t type, std::uint8_t wander, std::uint16_t program,
                  std::uint8_t solid, std::uint8_t sight = 0) {
        ObjectPlan p;
        p.graphic = graphic, p.move_type = type, p.wander = wander, p.program = program, p.solid = solid;
        p.sight_range = sight;
        return p;
    };
    // A warp to `map`, arriving on its object `arrival`; `wipe` 1 draws the wipe and walks one cell on.
    auto warp = [](std::uint16_t map, std::uint16_t arrival, std::uint8_t wipe) {
        ObjectPlan p;
        p.program = map, p.alias = arrival, p.solid = wipe;
        return p;
    };
    auto touch = [](std::uint16_t graphic, std::uint16_t program) {
        ObjectPlan p;
        p.graphic = graphic, p.program = program, p.touch_trigger = 1;
        return p;
    };
    const ObjectPlan marker{};  // an arrival point or the return point: no figure, no program
    return {
        // 23, the player's house: a parent who looks about, a notice board, the companion by the start.
        {23, 100, 7, 5, obj(0, 5, 60, 2301, 1)},
        {23, 101, 10, 6, obj(1, 0, 255, 2302, 1)},
        {23, 893, 3, 6, obj(0, 9, 0, 2304, 1)},
        // Its door leads to the village (with the wipe), the north-east corner to the hill path.
        {23, 896, 14, 11, warp(1, 800, 1)},
        {23, 897, 18, 3, warp(24, 800, 0)},
        {23, 800, 14, 12, marker},
        {23, 801, 17, 3, marker},
        {23, 894, 2, 7, marker},
        // 1, the village: three townspeople who walk, walk away and spin, a shopkeeper facing left, a
        // healer, a handler by the road, the vehicle on the pier and the return point.
        {1, 102, 5, 15, obj(2, 6, 30, 0, 1)},
        {1, 103, 20, 8, obj(4, 12, 40, 1103, 1)},
        {1, 104, 10, 14, obj(5, 14, 50, 1104, 1)},
        {1, 105, 20, 6, obj(6, 2, 255, 1105, 1)},
        {1, 106, 6, 6, obj(7, 1, 255, 1106, 1)},
        {1, 109, 8, 12, obj(1, 0, 255, 1109, 1)},  // the save point
        {1, 512, 9, 10, obj(3, 1, 255, 1, 1, 4)},
        {1, 107, 13, 18, obj(990, 0, 255, 0, 1)},
        {1, 894, 5, 11, obj(0, 0, 0, 0, 0)},
        // A villager with a scene to show, the way home, the road east and a locked house.
        {1, 108, 10, 4, obj(2, 1, 255, 101, 1)},
        {1, 896, 5, 6, warp(23, 800, 0)},
        {1, 897, 26, 10, warp(2, 800, 1)},
        {1, 898, 21, 6, warp(23, 800, 0), false},
        {1, 800, 11, 5, marker},
        // A villager who looks after a doll, the doll box notice and the network terminal.
        {1, 120, 24, 19, obj(2, 1, 255, 120, 1)},
        {1, 121, 22, 19, obj(1, 0, 255, 121, 1)},
        {1, 122, 26, 19, obj(1, 0, 255, 122, 1)},
        {1, 801, 25, 10, marker},
        // A villager who sends the player off with a doll of her own.
        {1, 110, 20, 12, obj(4, 0, 255, 1110, 1)},
        // Along the road east of the bridge: the doll maker and the tailor below it, the teacher and the
        // shrine maiden above it.
        {1, 111, 21, 12, obj(5, 0, 255, 1111, 1)},
        {1, 112, 23, 12, obj(6, 0, 255, 1112, 1)},
        {1, 113, 23, 8, obj(7, 0, 255, 1113, 1)},
        {1, 114, 25, 8, obj(2, 0, 255, 1114, 1)},
        // Further along: the name giver by the road east, the scribe by the shop, the second-hand dealer
        // below the market street.
        {1, 115, 26, 8, obj(3, 0, 255, 1115, 1)},
        {1, 116, 18, 8, obj(4, 0, 255, 1116, 1)},
        {1, 117, 19, 16, obj(6, 0, 255, 1117, 1)},
        // The ways in, unseen, make the village a visited place: the cell the house door's walk-on
        // steps onto, and every cell a step off the road's arrival point (25, 10) can reach.
        {1, 123, 11, 4, touch(kNoFigure, 1123)},
        {1, 124, 24, 10, touch(kNoFigure, 1123)},
        {1, 125, 25, 9, touch(kNoFigure, 1123)},
        {1, 126, 25, 11, touch(kNoFigure, 1123)},
        // 2, the road: a handler watching along the narrow path, one looking down the east corridor.
        {2, 513, 1, 18, obj(8, 3, 255, 2, 1, 6)},
        {2, 514, 30, 12, obj(9, 1, 255, 3, 1, 6)},
        // A signpost read by stepping on it; back to the village, north to the cave.
        {2, 110, 16, 12, touch(1, 201)},
        {2, 120, 18, 8, touch(1, 202)},  // a bush a doll jumps out of
        {2, 896, 1, 11, warp(1, 801, 0)},
        {2, 897, 16, 1, warp(9, 800, 0)},
        {2, 800, 1, 13, marker},  // off the return warp's line: a walk-on facing up stays on the road
        {2, 801, 16, 2, marker},
        // The ways in make the road a visited place: every cell the village's walk-on steps onto from
        // (1, 13), and every cell a step off the cave's arrival point (16, 2) can reach.
        {2, 130, 1, 12, touch(kNoFigure, 203)},
        {2, 131, 2, 13, touch(kNoFigure, 203)},
        {2, 132, 1, 14, touch(kNoFigure, 203)},
        {2, 133, 15, 2, touch(kNoFigure, 203)},
        {2, 134, 17, 2, touch(kNoFigure, 203)},
        {2, 135, 16, 3, touch(kNoFigure, 203)},
        {2, 894, 2, 14, marker},  // where the compass's travellers arrive
        // 9, the cave: a handler among the glowing stones.
        {9, 515, 17, 8, obj(8, 1, 255, 4, 1, 3)},
        {9, 896, 1, 1, warp(2, 801, 0)},
        {9, 800, 3, 4, marker},
        // The ways in make the cave a visited place: every cell a step off its arrival point (3, 4) can
        // reach, the return point on its right among them.
        {9, 131, 3, 5, touch(kNoFigure, 903)},
        {9, 132, 2, 4, touch(kNoFigure, 903)},
        {9, 133, 3, 3, touch(kNoFigure, 903)},
        {9, 894, 4, 4, marker},  // where the compass's travellers arrive
        // A shrine below the way in, where the journey ends.
        {9, 130, 3, 7, obj(1, 0, 255, 901, 1)},
        // 24, the hill path: back to the house.
        {24, 896, 1, 6, warp(23, 801, 0)},
        {24, 800, 4, 7, marker},
        // The ways in make the hill path a visited place: every cell a step off its arrival point (4, 7)
        // can reach, the return point below it among them.
        {24, 130, 3, 7, touch(kNoFigure, 2403)},
        {24, 131, 5, 7, touch(kNoFigure, 2403)},
        {24, 132, 4, 6, touch(kNoFigure, 2403)},
        {24, 894, 4, 8, marker},  // where the compass's travellers arrive
    };
}

// A figure of its own for each sheet: hair and body in the sheet's colours, legs apart when stepping,
// and the face turned the way of its row (down, left, right, up: eyes, one eye, one eye, the back of
// the head).
Canvas FigureSheet(int graphic) {
    Canvas sheet(96, 128);
    const Rgba body = IndexColour(graphic * 5 + 2);
    for (int row = 0; row < 4; ++row)
        for (int step = 0; step < 3; ++step) {
            const int x = step * 32, y = row * 32;
            if (graphic == 1) {  // the notice board: a post and a board
                sheet.FillRect(x + 14, y + 16, 4, 14, {110, 80, 50, 255});
                sheet.FillRect(x + 4, y + 4, 24, 14, {200, 170, 110, 255});
                sheet.FrameRect(x + 4, y + 4, 24, 14, {110, 80, 50, 255});
                continue;
            }
            DrawFigure(sheet, x, y, row, step, body, IndexColour(graphic * 3 + 11));
        }
    return sheet;
}

// The vehicle: a cart in 4 frames of 96 x 64, its wheels turning (the spokes move from frame to frame).
Canvas VehicleSheet() {
    Canvas sheet(192, 128);
    for (int f = 0; f < 4; ++f) {
        const int x = (f % 2) * 96, y = (f / 2) * 64;
        sheet.FillRect(x + 8, y + 14, 80, 30, {170, 60, 50, 255});
        sheet.FrameRect(x + 8, y + 14, 80, 30, {60, 30, 20, 255}, 2);
        for (int wheel : {24, 72}) {
            sheet.FillCircle(x + wheel, y + 50, 10, {40, 40, 40, 255});
            const int spoke = f * 2 - 3;
            sheet.FillRect(x + wheel + spoke - 1, y + 42, 2, 16, {200, 200, 200, 255});
        }
        sheet.FillRect(x + 14, y + 20, 68, 3, {230, 190, 90, 255});
    }
    return sheet;
}

}  // namespace

Bytes ObsFileOf(const std::vector<std::pair<int, ObjectPlan>>& objects) {
    Bytes b(20480, 0);
    for (const auto& [id, p] : objects) {
        if (id < 0 || id > 1023) continue;
        const std::size_t at = 20u * static_cast<std::size_t>(id);
        PutU16(b, at, p.graphic);
        b[at + 2] = p.move_type;
        b[at + 3] = p.wander;
        PutU16(b, at + 4, p.program);
        PutU16(b, at + 6, p.alias);
        b[at + 8] = p.solid;
        b[at + 10] = p.sight_range;
        b[at + 11] = p.touch_trigger;
    }
    return b;
}

Bytes HandlerDollCore(const HandlerDollPlan& doll) {
    Bytes core(kDollCoreBytes, 0);
    PutU16(core, 92, 1);  // as every cleared record
    if (doll.species == 0) return core;
    // The doll goes by its species' name, as a doll the player has not renamed.
    for (const SampleSpecies& sp : kSampleSpecies)
        if (sp.id == doll.species) std::memcpy(core.data() + 47, sp.name, std::min<std::size_t>(std::strlen(sp.name), 31));
    PutU16(core, 79, doll.species);
    core[81] = doll.style;
    core[84] = 0x98, core[85] = 0x76, core[86] = 0x54;  // individual values
    PutU32(core, 88, doll.exp);
    for (int k = 0; k < 4; ++k) PutU16(core, 105 + 2u * static_cast<std::size_t>(k), doll.skills[k]);
    return core;
}

Bytes DollOperatorFile(const HandlerPlan& plan, const Bytes& efile) {
    Bytes b(kHandlerFileBytes, 0);
    std::memcpy(b.data(), plan.name.data(), plan.name.size() < 31 ? plan.name.size() : 31);
    PutU16(b, 32, plan.picture);
    b[34] = plan.sight_bgm;
    b[35] = plan.battle_bgm;
    b[36] = plan.victory_bgm;
    PutU16(b, 37, plan.talk_before);
    PutU16(b, 39, plan.talk_defeated);
    PutU16(b, 41, plan.talk_won);
    b[43] = 1;
    for (int slot = 0; slot < 6; ++slot) {
        const HandlerDollPlan doll = slot < static_cast<int>(plan.dolls.size()) ? plan.dolls[slot] : HandlerDollPlan{};
        const Bytes stored = EncodeDoll(HandlerDollCore(doll), efile);
        std::memcpy(b.data() + 44 + kStoredDollBytes * slot, stored.data(), kStoredDollBytes);
    }
    std::memcpy(b.data() + 938, plan.title.data(), plan.title.size() < 31 ? plan.title.size() : 31);
    return b;
}

std::vector<HandlerPlan> SampleHandlers() {
    auto doll = [](std::uint16_t species, std::uint32_t exp, std::uint16_t s1, std::uint16_t s2) {
        HandlerDollPlan d;
        d.species = species, d.exp = exp, d.skills[0] = s1, d.skills[1] = s2;
        return d;
    };
    std::vector<HandlerPlan> h(4);
    // Talks: before the battle, beaten, the handler's own win (tools/mkdata/field_battles_gen.cpp).
    h[0] = {"ミナト", "見習い人形使い", 1, 3, 2, 1, 501, 502, 503, {doll(3, 800, 1, 3)}};
    h[1] = {"カエデ", "旅の人形使い", 2, 3, 2, 1, 511, 512, 513, {doll(6, 1200, 2, 13), doll(4, 1000, 1, 5)}};
    h[2] = {"トウマ", "", 3, 75, 0, 101, 521, 522, 523, {doll(5, 1500, 1, 9), doll(7, 1500, 1, 15)}};
    h[3] = {"シズカ", "洞窟の人形使い", 1, 3, 2, 1, 531, 532, 533,
            {doll(8, 2500, 19, 0), doll(14, 2500, 11, 0), doll(94, 2500, 5, 0)}};
    return h;
}

// Runs after the maps, the boot files and the start files: it adds to what they wrote.
void AddFieldObjects(DataSet& set) {
    // Object records and their places on the maps, switched on from the start of a game.
    const std::vector<PlacedObject> objects = SampleObjects();
    Bytes activity(65536, 0);
    if (auto it = set.Files().find("dat\\vh_dat3\\map\\obj\\ObjFirstActivity.bin");
        it != set.Files().end() && it->second.size() == activity.size())
        activity = it->second;
    for (int map : {1, 2, 9, 23, 24}) {
        std::vector<std::pair<int, ObjectPlan>> records;
        for (const PlacedObject& o : objects)
            if (o.map == map) {
                records.push_back({o.id, o.plan});
                SetMapCell(set, map, kObjectLayer0, o.x, o.y, static_cast<std::uint16_t>(o.id));
                const int bit = map * 1024 + o.id;
                if (o.active) activity[static_cast<std::size_t>(bit / 8)] |= static_cast<std::uint8_t>(1 << (bit % 8));
            }
        set.Add(MapFilePath(map, "obs"), ObsFileOf(records));
    }
    set.Add("dat\\vh_dat3\\map\\obj\\ObjFirstActivity.bin", activity);

    // The road's two handler corridors: rocks along the narrow path (the handler stands on its pass
    // code) and a corridor east of the lake, entered from the bottom.
    for (int x = 1; x < 13; ++x)
        for (int y : {17, 19}) {
            SetMapCell(set, 2, 1, x, y, kChipRock);
            SetMapCell(set, 2, kPassLevel0, x, y, 3);
        }
    SetMapCell(set, 2, 0, 1, 18, kChipPath);
    SetMapCell(set, 2, kPassLevel0, 1, 18, 11);
    for (int y = 12; y < 22; ++y) {
        SetMapCell(set, 2, 1, 29, y, kChipRock);
        SetMapCell(set, 2, kPassLevel0, 29, y, 3);
    }

    // Sheets 0-9 and the vehicle, flagged beside the sheets already there.
    Bytes flags(1000, 0);
    if (auto it = set.Files().find("dat\\vh_dat3\\map\\obj\\ObjGLoadFlag.bin");
        it != set.Files().end() && it->second.size() == flags.size())
        flags = it->second;
    for (int g = 0; g < 10; ++g) {
        flags[static_cast<std::size_t>(g)] = 1;
        char path[64];
        std::snprintf(path, sizeof(path), "dat\\vh_dat3\\map\\obj\\%03d.png", g);
        AddPng(set, path, FigureSheet(g));
    }
    set.Add("dat\\vh_dat3\\map\\obj\\ObjGLoadFlag.bin", flags);
    AddPng(set, "dat\\vh_dat3\\map\\obj\\990.png", VehicleSheet());

    // Handler files 1-4.
    Bytes efile;
    if (auto it = set.Files().find("dat\\vh_dat1\\common\\EFile.bin"); it != set.Files().end()) efile = it->second;
    const std::vector<HandlerPlan> handlers = SampleHandlers();
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        char path[80];
        std::snprintf(path, sizeof(path), "dat\\vh_dat3\\script\\dollOperator\\%04d.dod", static_cast<int>(i + 1));
        set.Add(path, DollOperatorFile(handlers[i], efile));
    }
}

}  // namespace mkdata

// Fixture of the map object tests: a small map with objects placed on its object layer and their .obs
// records, switched on in the player state, loaded the way the field scene loads a map; with helpers
// that stand an object or the player on a cell and give object sheets recordable images.
#pragma once

#include <vector>

#include "data/save_file.h"
#include "tests/field/field_fixture.h"
#include "tools/mkdata/field_objects_gen.h"

namespace field_test {

struct PlacedObject {
    int id, x, y;
    mkdata::ObjectPlan plan;
    bool active = true;
    int level = 0;
};

class ObjectTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        std::memset(&player_state, 0, sizeof(player_state));
        for (MapObject& o : field_objects) o = MapObject{};
        save_loaded = 0;
        event_running = 0;
        ClearCameraScroll();
        ClearEventPage();
        field_random = KitRandom;
    }

    // Writes and loads map `map` (w x h, ground, pass code 0) with the objects; the player stands on
    // (px, py) facing down. `edit` changes the cells first.
    template <class Edit>
    void LoadObjectMap(int map, int w, int h, const std::vector<PlacedObject>& objects, float px, float py, Edit edit) {
        WriteMap(map, w, h, SetOne(), [&](mkdata::FieldMapWriter& m) {
            for (const PlacedObject& o : objects) m.Set(10 + o.level, o.x, o.y, static_cast<std::uint16_t>(o.id));
            edit(m);
        });
        std::vector<std::pair<int, mkdata::ObjectPlan>> records;
        for (const PlacedObject& o : objects) {
            records.push_back({o.id, o.plan});
            SetMapObjectActive(map, o.id, o.active);
        }
        WriteGameFile(mkdata::MapFilePath(map, "obs"), mkdata::ObsFileOf(records));
        field_player.cell = {px, py};
        field_player.facing = 1;
        LoadMap(map);
    }
    void LoadObjectMap(int map, int w, int h, const std::vector<PlacedObject>& objects, float px, float py) {
        LoadObjectMap(map, w, h, objects, px, py, [](mkdata::FieldMapWriter&) {});
    }

    static mkdata::ObjectPlan Plan(int graphic, int type, int wander = 255, int program = 0, int solid = 1,
                                   int sight = 0) {
        mkdata::ObjectPlan p;
        p.graphic = static_cast<std::uint16_t>(graphic);
        p.move_type = static_cast<std::uint8_t>(type);
        p.wander = static_cast<std::uint8_t>(wander);
        p.program = static_cast<std::uint16_t>(program);
        p.solid = static_cast<std::uint8_t>(solid);
        p.sight_range = static_cast<std::uint8_t>(sight);
        return p;
    }

    // Moves an object to a cell, standing, registered there.
    static void StandObject(int id, float x, float y, int facing) {
        MapObject& o = field_objects[id];
        if (GetCellOccupant(o.level, o.cell.x, o.cell.y) == id) SetCellOccupant(o.level, 0, o.cell.x, o.cell.y);
        o.cell = {x, y};
        o.pixel = {16 * x + 8, 16 * y + 8};
        o.facing = static_cast<std::uint8_t>(facing);
        o.action = o.action_frame = o.step_frame = o.foot = 0;
        o.draw_offset = {0.0f, 0.0f};
        o.active = 1;
        SetCellOccupant(o.level, id, x, y);
    }
    static void StandPlayer(float x, float y, int facing) {
        SetPlayerMark(field_player.cell.x, field_player.cell.y, 0);
        field_player.cell = {x, y};
        field_player.pixel = {16 * x + 8, 16 * y + 8};
        field_player.facing = static_cast<std::uint8_t>(facing);
        field_player.action = 0;
        field_player.action_frames = 0;
        field_player.queue_count = field_player.queue_next = 0;
        SetPlayerMark(x, y, 1);
    }
    // One object decided and updated, as the map objects' update does.
    static void Step(int id) {
        current_object = id;
        DecideObjectAction();
        UpdateMapObject();
    }
};

}  // namespace field_test

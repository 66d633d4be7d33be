// Harness of the event tests: a small map loaded the way the field loads it, event pages written
// instruction by instruction or as .evs files, whole frames of the interpreter (or of the field update)
// run one at a time, key presses for a frame, talk files, and the event state reset between tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "app/action_input.h"
#include "app/message_window.h"
#include "app/save_thread.h"
#include "app/scenes.h"
#include "app/talk_window.h"
#include "app/window.h"
#include "data/doll_services.h"
#include "data/player_state.h"
#include "field/event_gifts.h"
#include "field/event_handover.h"
#include "field/event_interpreter.h"
#include "field/event_script.h"
#include "kit/test.h"
#include "tests/field/field_fixture.h"

namespace event_test {

// One instruction: opcode and operands; no_wait last.
inline EventInstruction Op(int opcode, int a0 = 0, int a1 = 0, int a2 = 0, int a3 = 0, int a4 = 0,
                           int no_wait = 0) {
    EventInstruction in{};
    in.opcode = static_cast<std::uint8_t>(opcode);
    in.no_wait = static_cast<std::uint8_t>(no_wait);
    in.a0 = static_cast<std::uint16_t>(a0);
    in.a1 = static_cast<std::uint16_t>(a1);
    in.a2 = static_cast<std::uint16_t>(a2);
    in.a3 = static_cast<std::uint16_t>(a3);
    in.a4 = static_cast<std::uint16_t>(a4);
    return in;
}

// The interpreter's state and its globals as at program start.
inline void ResetEventState() {
    std::memset(&event_page, 0, sizeof(event_page));
    event_running = 0;
    event_index = event_step = 0;
    event_owner = 0;
    event_letterbox_on = 0;
    event_skip_pressed = 0;
    scene_fade_out = 0;
    event_picture = 0;
    event_picture_alpha = 0;
    narration_on = 0;
    narration_state = 0;
    money_display_on = 0;
    letterbox_height = 0;
    letterbox_idle_frames = 0;
    map_banner_pos = 0.0f;
    map_banner_on = 0;
    map_banner_frames = 0;
    std::memcpy(map_banner_last, map_banner_text, sizeof(map_banner_last));
    screen_fade_alpha = 0;
    screen_fade_white = 0;
    event_question_kind = 0;
    event_direction_flag = 0;
    talk_window = TalkWindow{};
    event_menu_state = 0;
    event_save_state = 0;
    event_wait_frames = 0;
}

class EventTest : public field_test::FieldTest {
  protected:
    static constexpr int kMap = 1;
    static constexpr int kMapW = 20, kMapH = 15;

    void SetUp() override {
        FieldTest::SetUp();
        std::memset(&player_state, 0, sizeof(player_state));
        SetDefaultKeyConfig(&key_config);
        std::memset(key_hold, 0, sizeof(key_hold));
        saved_hooks_ = talk_hooks;
        ResetEventState();
        // A save an earlier test started and never waited for is let go of, so that this test's save
        // starts a writer of its own (a handle left behind would make it start none).
        WaitSaveThread();
    }
    void TearDown() override {
        std::memset(key_hold, 0, sizeof(key_hold));
        talk_hooks = saved_hooks_;
        ResetEventState();
        FieldTest::TearDown();
    }

    // The kit started again with only the draw recorder behind it, the fonts, the game buffer and the
    // menu screens made: for the tests that check what is drawn.
    void StartRecordingWithScreens() {
        KitTestEnd();
        StartKit(KitRecordMode::RecordOnly);
        message_window = MessageWindow{};
        CreateFonts();
        ASSERT_EQ(CreateGameBuffer(), 0);
        CreateMenuScreens();
    }

    // Map 1 ("Pond Lane"), 20 x 15 cells of ground, loaded with its objects; the player on (5, 5) facing
    // down.
    void UseMap() {
        mkdata::MapHeadPlan head = SetOne();
        head.name = "Pond Lane";
        WriteMap(kMap, kMapW, kMapH, head, [](mkdata::FieldMapWriter&) {});
        LoadMap(kMap);
        loaded_map_id = kMap;
        player_state.map_id = kMap;
        field_player.cell = {5.0f, 5.0f};
        field_player.last_cell = field_player.cell;
        field_player.pixel = {5 * 16 + 8.0f, 5 * 16 + 8.0f};
        field_player.facing = 1;
        std::memcpy(map_banner_last, map_banner_text, sizeof(map_banner_last));
    }

    // The page holds these instructions from slot 0 (the rest end the program) and runs for `owner`.
    static void Start(std::initializer_list<EventInstruction> program, int owner = 0) {
        std::memset(&event_page, 0, sizeof(event_page));
        int slot = 0;
        for (const EventInstruction& in : program) event_page.instructions[slot++] = in;
        event_running = 1;
        event_index = 0;
        event_step = 0;
        event_owner = static_cast<std::uint16_t>(owner);
        event_letterbox_on = 1;
        player_locked = 1;
    }
    static void Place(int slot, const EventInstruction& in) { event_page.instructions[slot] = in; }

    // One frame of the interpreter alone, with the keys of `pressed` just pressed in it.
    static void Frame(std::initializer_list<int> pressed = {}) {
        for (int action : pressed) key_hold[key_config.key_code[action]] = 1;
        RunEvent();
        for (int action : pressed) key_hold[key_config.key_code[action]] = 0;
    }
    // Frames until the program ends (at most `limit`); the count of frames run, the ending one included.
    static int FramesToEnd(int limit = 1000) {
        for (int f = 1; f <= limit; ++f) {
            Frame();
            if (!event_running) return f;
        }
        return -1;
    }

    void WriteScript(int number, const std::string& bytes) {
        char path[128];
        EventScriptPath(number, path, sizeof(path));
        WriteGameFile(path, mkdata::Bytes(bytes.begin(), bytes.end()));
    }
    static std::string PageBytes(std::initializer_list<EventInstruction> program) {
        EventPage page{};
        int slot = 0;
        for (const EventInstruction& in : program) page.instructions[slot++] = in;
        return std::string(reinterpret_cast<const char*>(&page), sizeof(page));
    }
    // A talk file: a speaker line (empty: no name box) and the text.
    void WriteTalk(int id, const std::string& text) {
        char path[128];
        std::snprintf(path, sizeof(path), "dat\\vh_dat3\\script\\talk\\%03d\\%05d.txt", id / 100, id);
        const std::string body = "\r\n" + text + "\r\n";
        WriteGameFile(path, mkdata::Bytes(body.begin(), body.end()));
    }

    // The party: one doll of each species given (nicknamed "DOLL0", "DOLL1", ...), the rest empty.
    static void SetParty(std::initializer_list<int> species) {
        const DollCore empty = EmptyDollCore();
        for (int s = 0; s < 6; ++s) SetPartyDoll(s, &empty);
        int s = 0;
        for (int sp : species) {
            DollCore core = EmptyDollCore();
            core.species = static_cast<std::uint16_t>(sp);
            std::snprintf(core.nickname, sizeof(core.nickname), "DOLL%d", s);
            SetPartyDoll(s++, &core);
        }
    }
    static int PartySpecies(int slot) {
        DollCore core;
        return GetPartyDollCore(slot, &core) ? core.species : -1;
    }

    TalkHooks saved_hooks_{};
};

// Event tests on the field scene: map 1 loaded and scene_id the field's, so that a switch to another
// scene shows.
class FieldSceneEventTest : public EventTest {
  protected:
    void SetUp() override {
        EventTest::SetUp();
        UseMap();
        scene_id = SceneField;
    }
    void TearDown() override {
        scene_id = 0;
        EventTest::TearDown();
    }
    // Frames of the interpreter until another scene takes over (at most `limit`); the count.
    static int FramesToSceneSwitch(int limit = 200) {
        int f = 0;
        while (f < limit && scene_id == SceneField) {
            Frame();
            ++f;
        }
        return f;
    }
};

}  // namespace event_test

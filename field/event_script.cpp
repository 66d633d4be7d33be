// Event scripts: the page, the run state, the event doll, the script loader and the start of the events
// when play begins. Used by the interpreter, the step logic and the built-in programs.
#include "field/event_script.h"

#include <cstdio>
#include <cstring>

#include "data/data_files.h"
#include "data/player_state.h"
#include "field/event_battles.h"
#include "field/event_interpreter.h"
#include "field/field_scene.h"
#include "field/field_services.h"
#include "field/player.h"
#include "kit/kit.h"

EventPage event_page;
DollCore event_doll;
std::uint8_t event_running = 0;
std::int32_t event_index = 0;
std::int32_t event_step = 0;
std::uint16_t event_owner = 0;
std::uint8_t event_letterbox_on = 0;

void SetEventDoll(const DollCore& core) {
    event_doll = core;
    std::memcpy(event_nickname, core.nickname, sizeof(event_nickname));
    event_nickname[sizeof(event_nickname) - 1] = 0;
}

void ClearEventPage() {
    for (EventInstruction& in : event_page.instructions) {
        in.opcode = 0;
        in.no_wait = 0;
        in.a0 = in.a1 = in.a2 = in.a3 = in.a4 = 0;
    }
}

void EventScriptPath(int number, char* out, std::size_t size) {
    std::snprintf(out, size, "%s\\%03d\\%05d.evs", "dat\\vh_dat3\\script\\event", number / 100, number);
}

EventInstruction LoadEventScript(std::uint16_t owner, std::uint16_t number) {
    event_running = 1;
    event_letterbox_on = 1;
    event_owner = owner;
    event_index = 0;
    event_step = 0;
    char path[128];
    EventScriptPath(number, path, sizeof(path));
    // A file of any other size is not a page: nothing of it is used.
    if (ReadExactDataFile(path, &event_page, sizeof(event_page)) != 0) ClearEventPage();
    return event_page.instructions[0];
}

void BeginMapEvents() {
    transition_colour = KitPackColor(0, 0, 0);
    letterbox_height = kLetterboxFull;
    screen_fade_alpha = 255;
    player_locked = 1;

    ClearEventPage();
    EventInstruction& fade = event_page.instructions[0];
    fade.opcode = 10;
    fade.a0 = 0;
    fade.a1 = 0;
    fade.a2 = 16;
    event_page.instructions[1].opcode = 0;

    event_index = 0;
    event_step = 0;
    event_running = 1;
    event_letterbox_on = 1;

    if (!IsEventFlagSet(kOpeningDoneFlag)) LoadEventScript(0, kOpeningScript);

    RestartMapBanner();
    battle_intro_on = 0;
    screen_fade_white = 0;
    ReleaseEventPicture();
    money_display_on = 0;
}

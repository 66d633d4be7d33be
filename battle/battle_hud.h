// The battle's status panels (name, level, ailments, HP bars with their trails, EXP bar, the network
// turn timer) and the command phase's menus as the battle screen draws them each frame. The menus only
// show the command phase's state; input is handled there.
#pragma once

#include <cstdint>

struct BattleDoll;
struct DollCore;

// The command phase shows the network turn timer on the own panel while this is set.
extern std::uint8_t turn_timer_shown;

// Eases the side's three HP bar values toward the doll's HP and draws its panel (only while the doll is
// in play and not out).
void DrawHud(int side);
// The menu of the command phase's state: the skill menu, the surrender prompt or the command menu.
void DrawBattleMenus();

// One frame of the HP bar values toward `hp` of `max_hp`: the drop trail eases down, the rise trail
// eases up, the exact bar jumps; the rise trail is at least 1 pixel while HP is above 0.
void StepHpBars(BattleDoll* doll, int hp, int max_hp);
// The EXP bar's length for a doll at `level`: the EXP into the level over the EXP the level spans, of
// `full_width` pixels (unsigned arithmetic); 0 when the span is empty.
std::uint32_t ExpBarWidth(const DollCore& core, int level, std::uint32_t full_width);
// The timer text ("%d:%02d", 0:00 once the time is up) and its colour for `remaining_ms`.
unsigned TurnTimerText(std::int32_t remaining_ms, char* text, int size);

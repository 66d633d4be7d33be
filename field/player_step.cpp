// The player's step logic, the per-cell checks after each step and the random encounters.
// UpdatePlayerStep runs first in the field update; CheckStepEvents after the player's action.
#include "field/player_step.h"

#include <cstdio>

#include "app/action_input.h"
#include "app/sound.h"
#include "app/talk_window.h"
#include "data/data_tables.h"
#include "data/player_state.h"
#include "data/text_tables.h"
#include "field/builtin_programs.h"
#include "field/event_script.h"
#include "field/field_cells.h"
#include "field/map_files.h"
#include "field/map_objects.h"
#include "field/object_services.h"
#include "field/player.h"
#include "field/town_tables.h"
#include "kit/kit.h"

// Decides each frame what the player does next and runs the checks of each newly entered cell.
// UpdatePlayerStep first handles a repel that ended, an item used from the bag and a due
// encounter. It then reads input and, once the current action is over, starts any pending talk or
// prompt and picks the next action. CheckStepEvents runs the cell checks once per cell entry: it
// starts warps and touch programs, carries the player along cells 10 and 15, and counts down the
// repel and encounter steps that UpdatePlayerStep later acts on.
std::uint8_t toggle_requested = 0;
std::uint8_t run_held = 0;
std::uint8_t talk_pending = 0;
std::uint8_t prompt_pending = 0;
std::uint8_t object_talked[1024];
// Every random draw of the encounter code goes through this pointer, so replacing it fixes the
// results of RollEncounterSteps and PickEncounter.
int (*field_random)(int n) = KitRandom;

namespace {

FieldPlayer& P() { return field_player; }

constexpr int kRepelEndlessItem = 337;  // an accessory that triples the steps between encounters
constexpr int kFastModeItem = 581;
constexpr int kTravelItem = 579;
constexpr int kBoatItem = 584;
constexpr int kTurnToPlayer = 21;  // the object action that faces the player

// Only entering a cell with one of these pass codes counts toward the repel and encounter steps;
// code 8, a boat code, counts as well.
bool CountsSteps(int code) { return code == 0 || code == 1 || code == 8; }
// Entering a ledge code starts action 17 instead of a walk.
bool IsLedge(int code) { return code >= 4 && code <= 7; }

bool SameCell(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }

// The held direction 1-4 pressed most recently (smallest positive hold count), 0 for none.
int HeldDirection() {
    int best = 0, best_hold = 0;
    for (int action = 0; action < 4; ++action) {
        const int hold = GetActionInput(action);
        // A smaller hold count means a newer press: action 0 held for 30 frames and action 2 held
        // for 5 frames gives 3.
        if (hold > 0 && (best == 0 || hold < best_hold)) best = action + 1, best_hold = hold;
    }
    return best;
}

// Cleared at the start of UpdatePlayerStep and set only by ReadInput, so in a frame where input is
// not read, or where the pause key is pressed, the player does not move.
int held_direction = 0;

// Runs only when no action is running. The order of priority is a queued action, the fast-mode
// toggle (11), standing (0), a turn (2), and then a move or a bump (1) into a blocked cell.
void ChooseNextAction() {
    if (P().queue_next < P().queue_count) {
        const int i = P().queue_next;
        P().action = P().queue_code[i];
        // A queued facing of 0 keeps the current facing.
        if (P().queue_facing[i] != 0) P().facing = P().queue_facing[i];
        P().action_extra = P().queue_extra[i];
        ++P().queue_next;
        return;
    }
    if (toggle_requested) {
        P().action = 11;
        return;
    }
    if (held_direction == 0) {
        P().action = 0;
        return;
    }
    // A new direction first only turns the player. Facing 1 with 3 held gives action 2 and facing
    // 3; the move starts on the next choice with 3 still held. While walking or running (13, 14),
    // the player turns and moves at once.
    if (!(P().action == 13 || P().action == 14 || held_direction == P().facing)) {
        P().action = 2;
        P().facing = static_cast<std::uint8_t>(held_direction);
        return;
    }
    P().facing = static_cast<std::uint8_t>(held_direction);
    const Vec2 faced = GetFacedCell();
    const int faced_code = GetPassCode(P().level, faced.x, faced.y);
    if (CanPlayerEnter(faced.x, faced.y, P().cell.x, P().cell.y)) {
        if (IsLedge(faced_code)) {
            P().anim_frames = 0, P().action = 17;
        } else if ((faced_code == 11 || faced_code == 12) && P().mode == kModeFast) {
            P().anim_frames = 0, P().action = 11;
        } else if (P().mode == kModeBoat && faced_code != 8 && faced_code != 10) {
            P().anim_frames = 0, P().action = 19;
        } else if (P().mode != kModeBoat && (faced_code == 8 || faced_code == 10)) {
            P().anim_frames = 0, P().action = 18;
        } else {
            // The animation counter restarts unless a run continues with the run key already held
            // past its first frame, so a held run keeps its stride.
            if (GetActionInput(6) == 1 || P().action != 14) P().anim_frames = 0;
            // A cell with code 11 never allows a run.
            if (faced_code == 11) run_held = 0;
            P().action = static_cast<std::uint8_t>(13 + run_held);
        }
        return;
    }
    // A bump after a move restarts the animation.
    if (P().action == 13 || P().action == 14) P().anim_frames = 0;
    P().action = 1;
}

// Steps that start programs run only while no program runs and the player is free.
bool Idle() { return !player_locked && !event_running; }

// A field item used from the bag (or by a program's opcode 47).
void UseFieldItem(int item) {
    if (item == 10 || item == 11 || item == 12) {
        // Items 10-12 set 100, 200 or 250 repel steps (item 11 gives 200). The item is recorded,
        // and one is taken from the bag after its talk starts.
        static constexpr int kRepelSteps[3] = {100, 200, 250};
        P().repel_steps = kRepelSteps[item - 10];
        PlaySe(8);
        std::snprintf(message_arg, sizeof(message_arg), "%s", GetTableString(item, GetItemTable().name));
        StartTalkProgram(kTalkRepelUsed);
        P().repel_item = static_cast<std::uint16_t>(item);
        RemoveItem(1, item);
    } else if (item == kTravelItem) {
        // The lock is set before the program starts. Every later step of UpdatePlayerStep tests
        // Idle, so those steps do nothing for the rest of the frame.
        player_locked = 1;
        StartTravelProgram();
    } else if (item == kFastModeItem) {
        player_locked = 1;
        if (CanTogglePlayerMode()) StartFastModeProgram();
        else StartCannotUseProgram();
    } else if (item == kBoatItem) {
        player_locked = 1;
        if (CanBoardBoat()) StartBoardProgram();
        else StartCannotUseProgram();
    } else {
        StartCannotUseProgram();
    }
}

// Confirm at the faced cell: a talk, or a prompt for boat water or a wall. True when one was set.
bool ConfirmAtFacedCell(int occupant, int faced_code, int here_code) {
    // No talk starts across a change between pass codes 0 and 1, in either direction; the prompts
    // below do not test this.
    const bool reachable = !((here_code == 0 && faced_code == 1) || (here_code == 1 && faced_code == 0));
    if (reachable && occupant >= 1 && occupant <= kLastHandlerObject) {
        // There is no talk with an object the player steps onto (its touch flag, which is tested
        // only below 256), or with one that has no program.
        const bool passed_over = (occupant < 256 && GetObjectTouchFlag(occupant)) || GetObjectProgram(occupant) == 0;
        if (!passed_over) {
            player_locked = 1, talk_pending = 1;
            return true;
        }
    }
    // An inactive warp-class object answers with a talk.
    if (reachable && occupant >= kFirstWarpObject && occupant < kMapObjectSlots && !IsObjectActive(occupant)) {
        player_locked = 1, talk_pending = 1;
        return true;
    }
    // Code 8 prompts only outside the boat and only from a cell coded neither 8 nor 1; code 9
    // prompts from any cell except code 1.
    if ((faced_code == 8 && here_code != 8 && here_code != 1 && P().mode != kModeBoat) ||
        (faced_code == 9 && here_code != 1)) {
        player_locked = 1, prompt_pending = 1;
        return true;
    }
    return false;
}

void ReadInput(int faced_occupant, int faced_code, int here_code) {
    // A confirm that sets a talk or a prompt ends the input read for the frame, so no toggle,
    // direction, run or pause is taken with it.
    if (GetActionInput(5) == 1 && ConfirmAtFacedCell(faced_occupant, faced_code, here_code)) return;
    if ((GetActionInput(7) == 1 || GetActionInput(13) == 1) && P().mode != kModeBoat && here_code != 11 &&
        here_code != 12 && !map_attributes.no_fast_mode && GetItemCount(kFastModeItem) > 0)
        toggle_requested = 1;
    // The pause menu opens only while the player stands (action 0 with no frames running). That
    // branch skips the direction read, so the player stays put.
    if ((GetActionInput(12) == 1 || GetActionInput(4) == 1) && P().action_frames == 0 && P().action == 0) {
        player_locked = 1;
        PlaySe(6);
        OpenPauseMenu();
    } else {
        held_direction = HeldDirection();
    }
    run_held = GetActionInput(6) > 0 ? 1 : 0;
    // In fast mode the run key works the other way: running is the default, and holding the key
    // walks.
    if (P().mode == kModeFast) run_held ^= 1;
}

// The talk set by confirm starts, by the class of the faced object.
void StartFacedTalk(int occupant) {
    PlaySe(3);
    if (occupant >= 0 && occupant < kMapObjectSlots) object_talked[occupant] = 1;
    talk_pending = 0;
    // The occupant number picks the class. Objects 1-255 load their own script and turn to the
    // player unless its first instruction has opcode 2. Objects 256-511 turn and start a talk
    // program, handler objects turn and start a handler battle, and warp-class objects start the
    // inactive door program.
    const int program = GetObjectProgram(occupant);
    if (occupant >= 1 && occupant <= 255) {
        const EventInstruction first =
            LoadEventScript(static_cast<std::uint16_t>(occupant), static_cast<std::uint16_t>(program));
        if (first.opcode != 2) QueueObjectAction(occupant, kTurnToPlayer, 0, 0);
    } else if (occupant >= 256 && occupant <= 511) {
        QueueObjectAction(occupant, kTurnToPlayer, 0, 0);
        StartTalkProgram(static_cast<std::uint16_t>(program));
    } else if (occupant >= kFirstHandlerObject && occupant <= kLastHandlerObject) {
        QueueObjectAction(occupant, kTurnToPlayer, 0, 0);
        StartHandlerBattleProgram(occupant, program);
    } else if (occupant >= kFirstWarpObject && occupant < kMapObjectSlots) {
        StartInactiveDoorProgram();
    }
}

}  // namespace

// A draw above 12 is halved, then 2 is added (6 on encounter_anywhere maps), and a lead doll
// wearing kRepelEndlessItem triples the result. A draw of 20 becomes 10 and gives 12 steps, or 36
// with the accessory.
void RollEncounterSteps() {
    int r = field_random(24);
    if (r > 12) r /= 2;
    int steps = map_attributes.encounter_anywhere ? r + 6 : r + 2;
    DollCore lead;
    GetPartyDollCore(0, &lead);
    if (lead.accessory == kRepelEndlessItem) steps *= 3;
    P().steps_to_encounter = steps;
}

bool PickEncounter(float x, float y, std::uint16_t* species, std::uint8_t* style, std::uint8_t* level,
                   int player_level) {
    // Only player levels 0 and 1 have encounter layers; level L reads map layers 4L to 4L+3.
    if (!species || !style || !level || player_level >= 2 || player_level < 0) return false;
    const int cx = static_cast<int>(x), cy = static_cast<int>(y);
    if (cx < map_bounds.l || cy < map_bounds.t || cx >= map_bounds.r || cy >= map_bounds.b) return false;
    bool water = false, land = false;
    for (int k = 0; k < 4; ++k) {
        // A cell value keeps the chip set in its high byte and the chip in its low byte; a set at
        // or beyond kChipSetCount is skipped.
        const std::uint16_t value = GetMapCell(4 * player_level + k, cx, cy);
        if ((value >> 8) >= kChipSetCount) continue;
        const int terrain = chip_attributes[value >> 8][value & 0xFF].terrain;
        water = water || terrain == 3;
        land = land || terrain == 1;
    }
    if (map_attributes.encounter_anywhere && P().mode != kModeBoat) land = true;
    const int slot = field_random(99);
    // Water wins when a cell has both terrains.
    const EncounterSlot* list = water ? WaterEncounterSlots : land ? LandEncounterSlots : nullptr;
    if (!list) return false;
    const EncounterSlot& pick = list[slot];
    *species = pick.species;
    *style = pick.style;
    *level = static_cast<std::uint8_t>(pick.level - field_random(2) + 1);
    if (pick.species == 0 || pick.style > 3) return false;
    if (GetSpeciesRecord(pick.species)->forms[pick.style].style_kind == 0) return false;
    return *level >= 1 && *level <= 100;
}

bool CheckStepEvents() {
    // Returns true when a warp or a touch program started on the cell.
    const int occupant = GetCellOccupant(P().level, P().cell.x, P().cell.y);
    const int code = GetPassCode(P().level, P().cell.x, P().cell.y);
    // The mode follows the cell whenever no action is running: a boat code (8, 10) switches to the
    // boat, and a map without fast mode drops back to walking.
    if (P().action_frames == 0) {
        if (code == 8 || code == 10) P().boat_shown = 1, P().mode = kModeBoat;
        if (map_attributes.no_fast_mode && P().mode == kModeFast) P().mode = kModeWalk;
    }
    const int before = P().step_check_count;
    // The count is 0 only on the first call after UpdatePlayerStep resets it for a new cell. It
    // then runs 1 to 128 and wraps to 1 (128 becomes 1), so the checks below run once per cell
    // entry.
    P().step_check_count = before + 1 > 128 ? 1 : before + 1;
    if (before != 0) return false;
    bool started = false;
    bool special_cells = true;
    // A warp object overrides everything else on the cell.
    if (occupant >= kFirstWarpObject && occupant < kMapObjectSlots) {
        StartWarpProgram(occupant);
        player_locked = 1;
        return true;
    }
    if (occupant == kReturnPointObject) {
        MarkReturnPoint(loaded_map_id);
    } else if (occupant > 0 && occupant <= kLastHandlerObject && GetObjectTouchFlag(occupant) &&
               GetObjectProgram(occupant) != 0) {
        started = true;
        const EventInstruction first = LoadEventScript(static_cast<std::uint16_t>(occupant),
                                                       static_cast<std::uint16_t>(GetObjectProgram(occupant)));
        // A program that waits locks the player and skips both the step count and cells 10 and 15.
        if (first.no_wait == 0) {
            player_locked = 1;
            return true;
        }
        special_cells = false;  // a program that lets the player walk on: the step still counts
    }
    if (special_cells && code == 10) {
        // Code 10 keeps the player moving with a queued move facing 1.
        QueuePlayerAction(13, 1, 0);
        return started;
    }
    if (special_cells && code == 15) {
        // Code 15 carries the player on toward the faced cell, as a jump when that cell is a
        // ledge; nothing is queued when the faced cell cannot be entered.
        const Vec2 faced = GetFacedCell();
        if (CanPlayerEnter(faced.x, faced.y, P().cell.x, P().cell.y))
            QueuePlayerAction(IsLedge(GetPassCode(P().level, faced.x, faced.y)) ? 17 : 15, 0, 0);
        return started;
    }
    if (CountsSteps(code)) {
        // This runs only while a repel is active. Reaching 0 flags the end talk for
        // UpdatePlayerStep, rerolls the count and drops an encounter already due.
        if (P().repel_steps > 0 && --P().repel_steps == 0) {
            P().repel_ended = 1;
            RollEncounterSteps();
            P().encounter_due = 0;
        }
        // UpdatePlayerStep starts the due battle only when no repel is active (repel_steps below
        // 1).
        if (--P().steps_to_encounter < 1) {
            P().encounter_due = 1;
            RollEncounterSteps();
        }
    }
    return started;
}

void UpdatePlayerStep() {
    const Vec2 faced = GetFacedCell();
    const int faced_occupant = GetCellOccupant(P().level, faced.x, faced.y);
    const int faced_code = GetPassCode(P().level, faced.x, faced.y);
    const int here_code = GetPassCode(P().level, P().cell.x, P().cell.y);
    // A changed cell resets the check count, so CheckStepEvents runs its cell checks again.
    if (!SameCell(P().cell, P().last_cell)) P().step_check_count = 0;
    P().last_cell = P().cell;
    held_direction = 0;
    // Idle is tested again before each step, so a step that locks the player or starts a program
    // holds the following steps back until a later frame.
    if (Idle() && P().repel_ended == 1) {
        P().repel_ended = 0;
        // At -1 the repel countdown stays off and encounters pass the test below.
        P().repel_steps = -1;
        StartRepelEndProgram();
    }
    if (Idle() && P().item_used == 1) {
        UseFieldItem(P().used_item);
        P().item_used = 0;
    }
    if (Idle() && P().encounter_due == 1 && P().repel_steps < 1) {
        // The due encounter is used up even when no battle starts, such as on a cell that does not
        // count steps or after a rejected pick.
        P().encounter_due = 0;
        std::uint16_t species = 0;
        std::uint8_t style = 0, level = 0;
        if (CountsSteps(here_code) && PickEncounter(P().cell.x, P().cell.y, &species, &style, &level, P().level))
            StartWildBattleProgram(species, style, level);
    }
    if (Idle()) ReadInput(faced_occupant, faced_code, here_code);
    // While an action runs, only input is gathered; talks, prompts and the next action wait until
    // it ends.
    if (P().action_frames != 0) return;
    P().prev_facing = P().facing;
    if (talk_pending) StartFacedTalk(faced_occupant);
    if (prompt_pending) {
        prompt_pending = 0;
        if (faced_code == 8) {
            PlaySe(3);
            StartBoatPromptProgram();
        } else if (faced_code == 9) {
            StartWallTalkProgram();
            PlaySe(3);
        }
    }
    ChooseNextAction();
    toggle_requested = 0;
    // A drained queue is emptied, so the next queued action starts at index 0.
    if (P().queue_next >= P().queue_count) P().queue_count = P().queue_next = 0;
}

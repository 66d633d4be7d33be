// The player's step logic, the per-cell checks after each step and the random encounters.
// UpdatePlayerStep runs first in the field update; CheckStepEvents after the player's action.
#include "field/player_step.h"

#include "app/action_input.h"
#include "app/sound.h"
#include "data/data_tables.h"
#include "data/player_state.h"
#include "field/field_cells.h"
#include "field/map_files.h"
#include "field/player.h"
#include "kit/kit.h"

std::uint8_t toggle_requested = 0;
std::uint8_t run_held = 0;
int (*field_random)(int n) = KitRandom;

namespace {

FieldPlayer& P() { return field_player; }

constexpr int kRepelEndlessItem = 337;  // an accessory that triples the steps between encounters
constexpr int kFastModeItem = 581;

bool CountsSteps(int code) { return code == 0 || code == 1 || code == 8; }
bool IsLedge(int code) { return code >= 4 && code <= 7; }

bool SameCell(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }

// The held direction 1-4 pressed most recently (smallest positive hold count), 0 for none.
int HeldDirection() {
    int best = 0, best_hold = 0;
    for (int action = 0; action < 4; ++action) {
        const int hold = GetActionInput(action);
        if (hold > 0 && (best == 0 || hold < best_hold)) best = action + 1, best_hold = hold;
    }
    return best;
}

int held_direction = 0;

void ChooseNextAction() {
    if (P().queue_next < P().queue_count) {
        const int i = P().queue_next;
        P().action = P().queue_code[i];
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
            if (GetActionInput(6) == 1 || P().action != 14) P().anim_frames = 0;
            if (faced_code == 11) run_held = 0;
            P().action = static_cast<std::uint8_t>(13 + run_held);
        }
        return;
    }
    if (P().action == 13 || P().action == 14) P().anim_frames = 0;
    P().action = 1;
}

}  // namespace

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
    if (!species || !style || !level || player_level >= 2 || player_level < 0) return false;
    const int cx = static_cast<int>(x), cy = static_cast<int>(y);
    if (cx < map_bounds.l || cy < map_bounds.t || cx >= map_bounds.r || cy >= map_bounds.b) return false;
    bool water = false, land = false;
    for (int k = 0; k < 4; ++k) {
        const std::uint16_t value = GetMapCell(4 * player_level + k, cx, cy);
        if ((value >> 8) >= kChipSetCount) continue;
        const int terrain = chip_attributes[value >> 8][value & 0xFF].terrain;
        water = water || terrain == 3;
        land = land || terrain == 1;
    }
    if (map_attributes.encounter_anywhere && P().mode != kModeBoat) land = true;
    const int slot = field_random(99);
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
    const int code = GetPassCode(P().level, P().cell.x, P().cell.y);
    if (P().action_frames == 0) {
        if (code == 8 || code == 10) P().boat_shown = 1, P().mode = kModeBoat;
        if (map_attributes.no_fast_mode && P().mode == kModeFast) P().mode = kModeWalk;
    }
    const int before = P().step_check_count;
    P().step_check_count = before + 1 > 128 ? 1 : before + 1;
    if (before != 0) return false;
    // Object and warp triggers on the cell come with the event scripts.
    if (code == 10) {
        QueuePlayerAction(13, 1, 0);
        return false;
    }
    if (code == 15) {
        const Vec2 faced = GetFacedCell();
        if (CanPlayerEnter(faced.x, faced.y, P().cell.x, P().cell.y))
            QueuePlayerAction(IsLedge(GetPassCode(P().level, faced.x, faced.y)) ? 17 : 15, 0, 0);
        return false;
    }
    if (CountsSteps(code)) {
        if (P().repel_steps > 0 && --P().repel_steps == 0) {
            P().repel_ended = 1;
            RollEncounterSteps();
            P().encounter_due = 0;
        }
        if (--P().steps_to_encounter < 1) {
            P().encounter_due = 1;
            RollEncounterSteps();
        }
    }
    return false;
}

void UpdatePlayerStep() {
    const int here_code = GetPassCode(P().level, P().cell.x, P().cell.y);
    if (!SameCell(P().cell, P().last_cell)) P().step_check_count = 0;
    P().last_cell = P().cell;
    held_direction = 0;
    if (!player_locked) {
        // Repel ends, field items and talks start programs of the events.
        if (P().encounter_due == 1 && P().repel_steps < 1) {
            P().encounter_due = 0;
            std::uint16_t species = 0;
            std::uint8_t style = 0, level = 0;
            if (CountsSteps(here_code) && PickEncounter(P().cell.x, P().cell.y, &species, &style, &level, P().level))
                StartWildBattleProgram(species, style, level);
        }
        if (!player_locked) {
            if ((GetActionInput(7) == 1 || GetActionInput(13) == 1) && P().mode != kModeBoat && here_code != 11 &&
                here_code != 12 && !map_attributes.no_fast_mode && GetItemCount(kFastModeItem) > 0)
                toggle_requested = 1;
            if ((GetActionInput(12) == 1 || GetActionInput(4) == 1) && P().action_frames == 0 && P().action == 0) {
                player_locked = 1;
                PlaySe(6);
                OpenPauseMenu();
            } else {
                held_direction = HeldDirection();
            }
            run_held = GetActionInput(6) > 0 ? 1 : 0;
            if (P().mode == kModeFast) run_held ^= 1;
        }
    }
    if (P().action_frames != 0) return;
    P().prev_facing = P().facing;
    ChooseNextAction();
    toggle_requested = 0;
    if (P().queue_next >= P().queue_count) P().queue_count = P().queue_next = 0;
}

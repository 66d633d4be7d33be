// The registry of skill graphic effects: which handlers play the effect of which skill id. Each effect
// group (one per file of effects) hands over its rows; start-up fills the five tables from them once.
#pragma once

#include <span>
#include <string>

#include "effects/core/skill_gr.h"

// One skill id's handlers; an empty entry keeps the default.
struct SkillGrRow {
    int id;
    SkillGrUpdateFn update;
    SkillGrDrawFn draw_back;
    SkillGrDrawFn draw_front;
    SkillGrLoadFn load;
    SkillGrLoadFn unload;
};

// An effect group's registration function: its rows.
using SkillGrGroup = std::span<const SkillGrRow> (*)();

// The groups of the game, in ascending skill-id order (adding a group is one line in the registry).
std::span<const SkillGrGroup> SkillGrGroups();

// Clears the current skill and side, gives every entry of every table its default, then writes the
// groups' rows in order. A row for an id outside 1-1023, or a second row for an id, is refused: false,
// with the reason in *error (the tables then hold the rows up to the refused one).
bool RegisterSkillGrGroups(std::span<const SkillGrGroup> groups, std::string* error);

// Start-up: the game's groups; false (with a log line) when a row is refused, which stops start-up.
bool RegisterSkillGrEffects();

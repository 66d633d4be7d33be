// The event opcodes that hand the field over to a menu or the network scene (doll choice, doll box,
// network battles, reincarnation, companion choice, ending, costume) and the random companion.
// Run by the event interpreter.
#pragma once

#include "field/event_handover.h"

// Opcodes 18, 25, 34, 35, 38, 40 and 42: the black fade, the scene, the fade back and what the scene left.
EventTurn RunSceneOpenerOpcode(const EventInstruction& in);
// Opcode 39: a random species with a first style becomes the companion.
EventTurn RunRandomCompanionOpcode();

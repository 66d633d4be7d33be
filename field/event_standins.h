// The gender choice and the town tables the interpreter's opcodes 17 and 36 call.
#pragma once

#include "field/gender_choice.h"
#include "field/town_tables.h"

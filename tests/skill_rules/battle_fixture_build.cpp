// The battle-rule fixture, built into the skill rule tests too (one test program per folder).
#include "tests/battle/battle_fixture.cpp"

// Stand-in of the skill rule tables' start-up, until the skill rules are built.
#pragma once

// Start-up: fills the check and execute handler tables of every rule effect id.
void BuildSkillRuleTables();

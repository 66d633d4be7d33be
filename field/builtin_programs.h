// The field's built-in event programs: short programs written straight into the event page for talks
// with plain objects, warps, handler and wild battles, the defeat, field items and small prompts. Started
// by the step logic, object decisions and the battle opcodes; run by the event interpreter like scripts.
#pragma once

#include <cstdint>

// Talks the field gives meaning to.
enum FieldTalk : std::uint16_t {
    kTalkInactiveDoor = 1,
    kTalkBoatQuestion = 2,
    kTalkNoBoat = 3,
    kTalkWall = 4,
    kTalkCannotUse = 5,
    kTalkRepelUsed = 6,
    kTalkRepelEnded = 7,
    kTalkRepelAgain = 8,
    kTalkDefeat = 40,
    kTalkDefeatAfter = 41,
};

void StartTalkProgram(std::uint16_t talk);       // talk N, with the bars
void StartRepelEndProgram();                      // the repel wore off; another one?
void StartWarpProgram(int object);                // to the warp object's map, onto its arrival object
void StartDefeatProgram();                        // a lost battle: back to the return point, healed
void StartHandlerBattleProgram(int object, int handler);
void StartWildBattleProgram(std::uint16_t species, std::uint8_t style, std::uint8_t level);
void StartInactiveDoorProgram();                  // talk 1
void StartFastModeProgram();                      // the fast-mode toggle (item 581)
void StartBoardProgram();                         // onto the boat (item 584)
void StartBoatPromptProgram();                    // facing boat water: board if the boat is held
void StartWallTalkProgram();                      // talk 4
void StartCannotUseProgram();                     // talk 5, without the bars
void StartTravelProgram();                        // to travel_map's return point (item 579)

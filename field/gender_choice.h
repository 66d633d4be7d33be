// The gender choice of a new game: the girl's and boy's stand pictures slide in, the player picks one
// with left and right, confirms it and answers a yes/no question. Run by event opcode 17, drawn with the
// field's overlays.
#pragma once

#include <cstdint>

#include "app/settings.h"

enum GenderState : std::uint8_t {
    kGenderLoad = 0,
    kGenderSlideIn = 1,
    kGenderChoose = 2,
    kGenderConfirmSlide = 3,
    kGenderQuestion = 4,
    kGenderSlideOut = 5,
    kGenderDone = 10,
};
constexpr int kGenderQuestionTalk = 30;

extern std::uint8_t gender_state;
extern std::uint8_t gender_choice;  // 0 girl, 1 boy
extern float girl_x, boy_x;         // centres; the boy's is measured from the right edge
extern float girl_alpha, boy_alpha;
extern int gender_stand[2];         // GirlStand.png, BoyStand.png
// The line typed over the choice (SexSelectMessage.txt).
extern TextLines gender_message;

void StartGenderChoice();
// Once a frame: 1 while the choice runs, 0 when it is done.
int RunGenderChoice();
void DrawGenderChoice();

// The gender choice of a new game (event opcode 17): its states, the pictures' easing and its drawing.
#include "field/gender_choice.h"

#include "app/action_input.h"
#include "app/asset_queue.h"
#include "app/image_draw.h"
#include "app/message_window.h"
#include "app/settings.h"
#include "app/sound.h"
#include "app/talk_window.h"
#include "data/player_state.h"
#include "field/field_overlays.h"
#include "field/field_services.h"
#include "kit/kit.h"

// Starting at kGenderDone means DrawGenderChoice shows nothing until StartGenderChoice.
std::uint8_t gender_state = kGenderDone;
std::uint8_t gender_choice = 0;
// The girl is drawn at girl_x from the left and the boy at 960 minus boy_x, so equal values put
// them in mirror positions: 200 aside, 220 side by side, 480 both in the centre.
float girl_x = 200.0f, boy_x = 200.0f;
float girl_alpha = 0.0f, boy_alpha = 0.0f;
int gender_stand[2] = {0, 0};
TextLines gender_message;

namespace {

constexpr float kAside = 200.0f;    // a picture out of the way
constexpr float kSideBySide = 220.0f;
constexpr float kCentre = 480.0f;
constexpr int kChooseSe = 2;
constexpr int kConfirmSe = 3;
constexpr int kStillTyping = 1;  // StepMessage while the text is being typed

// Makes sure the two pictures are queued only once after each StartGenderChoice.
bool images_queued = false;

// A third of the way to the target each frame; true once there.
bool Ease(float* value, float target) {
    const float gap = target - *value;
    // From 200 toward 220: 206.67, 211.11, 214.07 and so on, until the gap drops under 1 on the
    // eighth step and the value snaps to 220.
    if (gap < 1.0f && gap > -1.0f) {
        *value = target;
        return true;
    }
    *value += gap / 3.0f;
    return false;
}

float& ChosenX() { return gender_choice == 0 ? girl_x : boy_x; }
float& ChosenAlpha() { return gender_choice == 0 ? girl_alpha : boy_alpha; }
float& OtherX() { return gender_choice == 0 ? boy_x : girl_x; }
float& OtherAlpha() { return gender_choice == 0 ? boy_alpha : girl_alpha; }

// An empty string if the message file gave no lines.
const char* MessageText() { return gender_message.lines.empty() ? "" : gender_message.lines[0].c_str(); }

void DrawStand(int image, float x, float alpha, bool bright) {
    if (image <= 0) return;
    int w = 0, h = 0;
    KitGetImageSize(image, &w, &h);
    const int level = bright ? 255 : 128;
    KitSetTint(level, level, level);
    KitSetBlendMode(17, static_cast<int>(alpha));
    // The y coordinate is the picture's centre, which puts its bottom edge at row 830. The tint
    // and blend mode are left set; DrawGenderChoice resets them afterwards.
    KitDrawImageRotatedF(x, 830.0f - h / 2.0f, 1.0, 0.0, image, 1, 0);
}

}  // namespace

void StartGenderChoice() {
    gender_state = kGenderLoad;
    // Any nonzero stored gender starts on choice 1.
    gender_choice = player_state.gender == 0 ? 0 : 1;
    girl_x = boy_x = kAside;
    girl_alpha = boy_alpha = 0.0f;
    gender_stand[0] = gender_stand[1] = 0;
    images_queued = false;
}

// Returns 1 while the choice is running and 0 on the call that finishes it, after the pictures
// have been released.
int RunGenderChoice() {
    switch (gender_state) {
    case kGenderLoad:
        // Always the pictures of dat\PlayerImage, whatever the player images in use.
        if (!images_queued) {
            QueueLoadGraph("dat\\PlayerImage\\GirlStand.png", &gender_stand[0]);
            QueueLoadGraph("dat\\PlayerImage\\BoyStand.png", &gender_stand[1]);
            images_queued = true;
        }
        // Waits for every pending load in the queue, not just the two pictures.
        if (CountPendingLoads() != 0) return 1;
        ClearMessage(MessageSpeedInUse());
        gender_state = kGenderSlideIn;
        return 1;
    case kGenderSlideIn: {
        Ease(&boy_alpha, 255.0f);
        Ease(&boy_x, kSideBySide);
        Ease(&girl_alpha, 255.0f);
        // Only girl_x decides when the slide ends. The x values close their gap of 20 in 8 frames,
        // but an alpha of 0 would take 16 frames to reach 255, so the next line snaps all four to
        // their targets.
        if (!Ease(&girl_x, kSideBySide)) return 1;
        boy_alpha = girl_alpha = 255.0f;
        boy_x = girl_x = kSideBySide;
        // Once the pictures are in place, StepMessage is called every frame until it stops
        // reporting that the text is still being typed.
        if (StepMessage(MessageText(), 0, 0) != kStillTyping) gender_state = kGenderChoose;
        return 1;
    }
    case kGenderChoose:
        // Inputs 1 and 2 only move the highlight; player_state.gender is written only when input 5
        // confirms.
        if (GetActionInput(1) == 1) {
            gender_choice = 0;
            PlaySe(kChooseSe);
        } else if (GetActionInput(2) == 1) {
            gender_choice = 1;
            PlaySe(kChooseSe);
        } else if (GetActionInput(5) == 1) {
            player_state.gender = gender_choice;
            PlaySe(kConfirmSe);
            gender_state = kGenderConfirmSlide;
        }
        return 1;
    case kGenderConfirmSlide: {
        Ease(&OtherAlpha(), 0.0f);
        Ease(&OtherX(), kAside);
        Ease(&ChosenAlpha(), 255.0f);
        if (!Ease(&ChosenX(), kCentre)) return 1;
        // Question kind 1 makes the talk window ask yes/no.
        event_question_kind = 1;
        StartTalk(kGenderQuestionTalk);
        gender_state = kGenderQuestion;
        return 1;
    }
    case kGenderQuestion: {
        const int answer = RunTalk(0, 0);
        // RunTalk returning 1 means the question is still open. Answer 2 goes back to the slide-in
        // with the message restarted; any other answer keeps the choice and slides the chosen
        // picture out.
        if (answer == 1) return 1;
        event_question_kind = 0;
        if (answer == 2) {
            ClearMessage(MessageSpeedInUse());
            gender_state = kGenderSlideIn;
        } else {
            gender_state = kGenderSlideOut;
        }
        return 1;
    }
    case kGenderSlideOut:
        Ease(&ChosenAlpha(), 0.0f);
        // The next call reaches the default case, which releases both pictures and returns 0.
        if (Ease(&ChosenX(), kAside)) gender_state = kGenderDone;
        return 1;
    default:
        ReleaseGraph(&gender_stand[0]);
        ReleaseGraph(&gender_stand[1]);
        gender_state = kGenderDone;
        return 0;
    }
}

void DrawGenderChoice() {
    if (gender_state == kGenderLoad || gender_state == kGenderDone) return;
    const bool sliding_in = gender_state == kGenderSlideIn;
    KitSetSamplingMode(1);
    // Only the chosen picture is drawn bright, and neither of them is bright while sliding in; the
    // other is drawn at half level.
    DrawStand(gender_stand[0], girl_x, girl_alpha, !sliding_in && gender_choice == 0);
    DrawStand(gender_stand[1], 960.0f - boy_x, boy_alpha, !sliding_in && gender_choice == 1);
    // The tint, blend and sampling are reset so the draws that follow are not affected.
    KitSetTint(255, 255, 255);
    KitSetBlendMode(17, 255);
    KitSetSamplingMode(0);
    DrawMessageOverField();
}

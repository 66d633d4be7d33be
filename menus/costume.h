// The costume scene (scene 16): a party doll picked in the doll menu is dressed in another of its
// species' pose sheets, previewed in three movements. Opened by the events, which read `cancelled`.
#pragma once

#include <cstdint>

#include "menus/menu_frame.h"

enum CostumeMode : std::int32_t { kCostumeList = 0, kCostumeReturn = 1, kCostumeQuestion = 2, kCostumeDone = 3 };

struct CostumeState {
    MenuFrame frame;  // state, fade and the return scene
    std::uint8_t cancelled;  // 1 when left without a change
    std::int32_t costume_mode;
    std::uint8_t doll_slot;  // the party slot chosen in the doll menu
    std::uint16_t costume_species;
    std::uint8_t costume_list[4];  // the species' existing sheets, ascending
    std::int32_t costume_count;
    std::int32_t costume_cursor;
    std::int32_t answer_no;  // 0 yes, 1 no (1 on the return button)
    std::int32_t pose;       // 0 idle, 1 and 2 the two actions
    std::int32_t pose_shown;
    std::int32_t pose_frames;
};
extern CostumeState costume;

struct CostumeImages {
    int back, back2, command[13], command_csr, footer, item_base[5];
};
extern CostumeImages costume_images;

// Names of the four sheets, by sheet number.
extern const char CostumeNames[4][32];

// State 0 and the return scene; the caller then switches scene_id to 16.
void OpenCostume(std::uint8_t return_scene);
void CostumeScene();

// The preview's sheet cell this drawn frame: advances pose_frames (restarting it when the pose changed)
// and wraps it.
int StepCostumePreview();
// The doll's current costume byte (255 when the chosen slot holds no doll).
int CurrentCostume();
void DrawCostume();

// The reincarnation scene (scene 15): a party doll goes back to level 1 of its normal style, inheriting
// individual values from up to two other party dolls. Opened by an event; picks dolls through the doll
// menu and items through the item bag.
#pragma once

#include <cstdint>

#include "data/doll_records.h"

constexpr int kReincarnationItem = 37;            // used up by each reincarnation
constexpr int kFirstMarkStone = 43, kLastMarkStone = 47;  // the seal items that fix the mark to 1-5
constexpr std::uint8_t kNoSlot = 255;

enum ReincarnationState : std::uint8_t {
    kReincInit = 0,
    kReincLoad = 1,
    kReincSetup = 2,
    kReincResult = 3,
    kReincFade = 4,
    kReincFree = 5,
};

// Setup page steps.
enum ReincarnationStep : std::int32_t {
    kReincRows = 0,
    kReincSubMenu = 1,
    kReincNoTarget = 2,
    kReincToPicker = 10,  // + row (10-14)
    kReincFromPicker = 100,  // + row (100-102)
    kReincBack = 200,
    kReincAnimation = 1000,
    kReincItemTest = 1001,
};

struct ReincarnationSetup {
    std::uint8_t state;
    std::uint8_t next_state;
    std::uint8_t fade_out;
    std::int32_t slow_fade;  // 1: 12 a frame over white; 0: 24 over black
    std::int32_t fade;
    std::uint8_t return_scene;
    std::int32_t step;
    std::int32_t cursor;  // 0 target, 1 source A, 2 source B, 3 seal item, 4 inheritance item, 5 execute
    std::uint8_t on_back_button;
    std::int32_t option_cursor;
    std::uint8_t target_slot;
    PartyDoll* target;
    std::uint8_t source_slots[2];
    PartyDoll* sources[2];
    std::uint16_t seal_item;
    std::uint16_t inherit_item;
    std::int32_t anim_frame;
    std::int32_t result_step;  // 0 execute, 1 wait for a key, 2 back to the setup page
    std::int32_t view;         // 0 setup page, 1 execution animation, 2 result page
};
extern ReincarnationSetup reincarnation;

struct ReincarnationImages {
    int menu[4], menu2[4], csr, footer, header, tensei_menu, tensei_menu2, tensei_csr, ret, ret_csr, mgc, mgc2,
        yes_no[2], set_csr[2], aube[3], aube2[3], futi, status, indivi[16], seal[6];
};
extern ReincarnationImages reincarnation_images;

// The opener the event runs: state 0, the return scene, no slow fade; scene_id becomes 15.
void OpenReincarnation(std::uint8_t return_scene);
// The scene driver (scene 15).
void ReincarnationScene();
void ReincarnationInput();
void ReincarnationResultInput();
// Turns the target back into a level-1 doll of style 0 with the chosen mark and inherited values; uses
// one reincarnation item.
void ExecuteReincarnation();
// The stat codes of the inheritance: 0 keep, 1 new random value, 2 copy source A, 3 copy source B.
void ChooseInheritance(std::uint16_t inherit_item, bool has_a, bool has_b, int codes[6]);

void QueueReincarnationImages();
void FreeReincarnationImages();
void DrawReincarnationScene();
// The setup page's message line.
const char* ReincarnationMessage(char* buf, int size);

// The reinforce scene (scene 14): stat points, learning and forgetting skills, the ability change and the
// style change of one party doll. Opened by the doll menu; its pages live in the reinforce_* files.
#pragma once

#include <cstdint>

#include "data/doll_records.h"

enum ReinforceSceneState : std::uint8_t {
    kReinforceInit = 0,
    kReinforceLoad = 1,
    kReinforceMenu = 2,
    kReinforcePoints = 3,
    kReinforceAbility = 4,
    kReinforceLevelList = 5,
    kReinforceSlots = 6,
    kReinforceCardList = 7,
    kReinforceStyle = 8,
    kReinforceFade = 9,
    kReinforceFree = 10,
};

// Which page DrawReinforceScene draws (the page's state number).
enum ReinforcePage : std::uint8_t {
    kPageMenu = 2,
    kPagePoints = 3,
    kPageAbility = 4,
    kPageSkillList = 5,
    kPageSlots = 6,
    kPageStyle = 8,
};

constexpr int kListRows = 128;
constexpr int kSparkleCount = 64;

struct ReinforceSparkle {
    std::int32_t start_frame;
    std::int32_t life;  // 1024 down to 1
    std::int32_t distance;
    double size;
    // the position is reinforce_points[k]
};

struct ReinforceState {
    std::uint8_t state;
    std::uint8_t next_state;
    std::uint8_t fade_out;
    std::int32_t fade;
    std::uint8_t return_scene;
    std::uint8_t slot;
    PartyDoll* target;  // the PlayerState party record being reinforced
    std::uint8_t open_mode;  // 0 the command menu, 1 the slot page for a skill card
    std::uint16_t skill_to_learn;  // 0: forget the chosen slot's skill
    std::uint8_t page;
    std::int32_t menu_cursor;
    std::int32_t on_back_button;
    std::int32_t notice;
    std::int32_t style_block;    // 0 allowed, 1 one style, 2 not the normal style, 3 below level 30
    std::int32_t ability_block;  // 0 allowed, 1 no other ability, 2 fewer than 20 PP
    std::uint8_t style_kinds[4];
    std::int32_t style_count;
    // The command menu fills these with the other abilities, the ability page with all of them.
    std::uint16_t alt_abilities[4];
    std::uint8_t alt_ability_slots[4];
    std::int32_t alt_ability_count;
    char message[128];
    std::uint8_t yes_no_shown;
    std::int32_t yes_no_cursor;  // 0 yes, 1 no
    // Stat points.
    std::int32_t points_step;    // 0 edit, 1 leaving, 2 confirm dialog
    std::int32_t points_cursor;  // 0-5 stats, 6 confirm, 7 reset
    std::uint8_t raised_flag, lowered_flag;
    std::int32_t flag_timer;
    // Skill lists and slots.
    std::uint8_t list_mode;  // 1 by level (costs PP), 0 by card
    std::uint8_t list_learn_level[kListRows];
    std::uint16_t list_skill[kListRows];  // row 0 is the forget row
    std::int32_t list_last;
    std::int32_t list_cursor, list_top;
    std::int32_t list_step;  // 0 browse, 1 to the menu, 2 dialog, 3 to the slots, 4 last skill, 5 PP
    std::int32_t notice_timer;
    std::int32_t slot_step;  // 0 choose, 1 leaving, 2 dialog, 3 done
    std::int32_t slot_cursor;
    std::int32_t slot_rows;
    std::int32_t info_hold;  // frames action 4 has been held on the slot page
    // Style change.
    std::int32_t style_step;  // 0 choose, 1 dialog, 2 animation, 3 done
    std::int32_t style_cursor;
    std::int32_t anim_phase;
    std::int32_t anim_frame;
    std::int32_t style_flash;
    std::int32_t glow_alpha;
    std::int32_t burst_alpha;
    double glow_scale;
    ReinforceSparkle sparkles[kSparkleCount];
    std::int32_t pose_frames;  // drawn frames, for the pose cells' alternation
    // Ability change.
    std::int32_t ability_step;  // 0 choose, 1 dialog, 2 flash, 3 done
    std::int32_t ability_cursor;
    std::int32_t ability_flash;
    std::int32_t flash_rising;
};
extern ReinforceState reinforce_entry;
// The work copy of the target that the pages edit; copied back whole on a confirmation.
extern PartyDoll reinforce_work;

struct ReinforceImages {
    int header, footer, ret, ret_csr, menu_base, status_base, csr[2], yes_no[2], menu_command[5], status_csr,
        status_menu[8], skill1_base, skill1_mask, skill1_info, list_csr, skill_scroll, skill2_base, skill2_info,
        skill2_info_head, skill2_card, skill2_csr[4], style_list, style_status_base, abl_base, abl_mask, style_obj,
        style_c, lv50, seal[6];
};
extern ReinforceImages reinforce_images;

// The scene driver (scene 14).
void ReinforceScene();

// ---- Shared by the pages ----
// Back to the command menu: a fresh work copy, page 2 and the blocks.
void EnterReinforceMenu();
// style_kinds, style_count, style_block, the other abilities and ability_block from the target.
void ComputeReinforceBlocks();
// The leading non-zero style kinds of the species' forms.
int CollectStyleKinds(std::uint16_t species, std::uint8_t kinds[4]);
// The doll's ability: its form's ability at ability_slot.
std::uint16_t CurrentAbility(const DollCore& core);
// Starts the fade of state 9 (1 out to black, 0 in) to next.
void StartReinforceFade(int out, int next);
// The work copy refreshed from the target.
void ReloadReinforceWork();
// Actions 9 and 8: the next or previous party slot with a doll becomes the target; true when one was
// pressed (sound 2 either way).
bool SwitchReinforceDoll();
// The work copy decoded.
DollCore DecodeReinforceWork();
// The yes/no box's keys: Up yes, Down no (sound 2). Confirm answers yes or no and cancel (sound 4)
// answers kDialogCancel, both hiding the box; the caller plays the confirm sound its page wants.
enum ReinforceDialog { kDialogOpen, kDialogYes, kDialogNo, kDialogCancel };
ReinforceDialog ReinforceDialogInput();
// A repeat on the action's hold counter modulo `period` = 1.
bool ReinforceRepeats(int action, int period);
// Moves a cursor over rows 0..count-1 with the back button beyond both ends (sound 2).
void MoveReinforceRow(std::int32_t& cursor, int count, int period);
void StatPointPageInput();
void ReinforceMenuInput();

// Skill pages.
void BuildLevelSkillList();
void BuildCardSkillList();
void SkillListInput();
void EnterSkillSlotPage();
void SkillSlotPageInput();
// Style and ability pages.
void EnterStyleChangePage();
void StyleChangeInput();
void EnterAbilityChangePage();
void AbilityChangeInput();

// Drawing.
void DrawReinforceScene();
void DrawReinforceMenuPage();
void DrawStatPointPage();
void DrawSkillListPage();
void DrawSkillSlotPage();
void DrawStyleChangePage();
void DrawAbilityChangePage();
void QueueReinforceImages();
void FreeReinforceImages();

// The battle's and the skill rules' records as a new process starts with them: the battle fixture and
// the scenario games put them back, so that what an earlier battle of the process left (an arrow of a
// stage change cut short, a canvas of an ended kit, a hook a test put in) is not met by a later one.
// The records kept inside their own files are reset by the game's own Reset functions.
#pragma once

#include "battle/abilities.h"
#include "battle/ailments.h"
#include "battle/battle_command.h"
#include "battle/battle_end.h"
#include "battle/battle_frame.h"
#include "battle/battle_globals.h"
#include "battle/battle_graphics.h"
#include "battle/battle_hud.h"
#include "battle/battle_message.h"
#include "battle/battle_random.h"
#include "battle/battle_records.h"
#include "battle/battle_screen.h"
#include "battle/battle_setup.h"
#include "battle/command_phase.h"
#include "battle/command_rules.h"
#include "battle/damage.h"
#include "battle/doll_sprites.h"
#include "battle/end_of_turn.h"
#include "battle/entry_anims.h"
#include "battle/held_items.h"
#include "battle/intro_result.h"
#include "battle/item_phase.h"
#include "battle/replay_link.h"
#include "battle/send_out_phase.h"
#include "battle/skill_use.h"
#include "battle/stat_stages.h"
#include "battle/status_anims.h"
#include "battle/switch_phase.h"
#include "battle/turn_exchange.h"
#include "battle/weather.h"
#include "skill_rules/ability_element_rules.h"
#include "skill_rules/accessory_rules.h"
#include "skill_rules/ailment_flinch_rules.h"
#include "skill_rules/skill_lock_rules.h"
#include "skill_rules/skill_rule_helpers.h"
#include "skill_rules/skill_rule_tables.h"
#include "tests/data/start_values.h"

// The replay's file is not among them: CloseReplay closes it.
inline const StartValues battle_start_values(
    // sides, commands and the order of play
    battle_sides, own_command, peer_command, sparkle_points, action_order, speed_order, battle_random,
    // set-up, the phases and the end
    battle_kind, return_scene, location_bg, wild_species, wild_style, wild_level, start_species,
    battle_replay_link, command_state, command_frame, surrender_cursor, remembered_skill_cursor,
    remembered_skill_owner, item_phase_state, item_phase, send_out_phase, send_out_redecide_order, switch_phase,
    turn_exchange, end_of_turn, skill_use_hit, weather_change, terrain_change, stage_snapshot, stage_change_list,
    ability_state, ability_frame, end_of_turn_ability_side, battle_outcome, escape_state, escape_counter,
    escape_success, escape_certain, result_frame_counter, result_message_counter, after_battle_state,
    after_battle_counter, sealed_destination, nickname_cursor, result_exp_gain, result_pp_gain, result_level_up,
    result_new_skill, result_style_changed, result_new_doll, result_item, result_item_count, result_counter,
    result_fade, result_shown, battle_result_active,
    // the screen: frame, fades, intro, images and animations
    battle_return_scene, replay_skip_armed, start_message_counter, screen_fade_to_clear, screen_fade_step,
    battle_backdrop, screen_fade, shake_offset, battle_message_shown, battle_message_colour, turn_timer_shown,
    battle_graphics, font16B, font11B, location_bg_flags, doll_pose, stripe_rise_counter, stripe_fall_counter,
    doll_canvas, doll_image, intro_wipe_x, intro_frame, intro_flash, intro_handler, battle_intro_active,
    entry_growth_counter, entry_wait_counter, recall_counter, faint_counter, shard_shown, shard_angle,
    entry_message_hold, battle_faint_count, stage_arrows, ailment_anim_counter, ailment_anim_cell, seal_item,
    seal_anim_counter, seal_anim_alpha, item_user_side, acc_anim_side, acc_anim_counter, acc_anim_alpha,
    acc_anim_scale, recovery_side, recovery_kind, recovery_counter, recovery_alpha, banner_counter,
    banner_se_played, ability_banner_canvas,
    // the skill rules' tables and their work
    SkillRuleLoadTable, SkillRuleReleaseTable, SkillRuleDrawBackTable, SkillRuleDrawFrontTable,
    SkillRuleCheckTable, SkillRuleExecuteTable, skill_rule_state, skill_rule_scratch, accessory_rule_scratch,
    rule190_ability, rule147_hold, rule151_hold);

// The work records the battle's files keep to themselves, back at the start of their steps.
inline void ResetHiddenBattleWork() {
    ResetStatStageChange();
    ResetStatusInfliction();
    ResetApplyDamage();
    ResetFaintCheck();
    ResetHeldItemStep();
    ResetSkillUse();
    ResetEndOfTurn();
    ClearBattleMessageLog();
    ClearBattleRandomLog();
}

// The skill-use phase and its shared helpers (see skill_use.h). Run once a frame by the frame driver for
// the two actors of a turn; every random draw happens at a fixed point so peers and replays stay in step.
#include "battle/skill_use.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app/message_window.h"
#include "app/settings.h"
#include "app/sound.h"
#include "battle/battle_end.h"
#include "battle/battle_frame.h"
#include "battle/battle_message.h"
#include "battle/battle_random.h"
#include "battle/battle_records.h"
#include "battle/battle_setup.h"
#include "battle/command_rules.h"
#include "battle/damage.h"
#include "battle/element_table.h"
#include "battle/held_items.h"
#include "battle/hit_rules.h"
#include "battle/abilities.h"
#include "battle/entry_anims.h"
#include "battle/status_anims.h"
#include "battle/turn_exchange.h"
#include "effects/core/skill_gr.h"
#include "skill_rules/skill_rule_tables.h"
#include "data/data_tables.h"
#include "data/doll_records.h"

// Hit state shared with the hit and damage code: first_hit is set at the start of a use and
// cleared after the first damage; the multiplier, critical and damage factor are set during each
// use.
SkillUseHit skill_use_hit = {1, 1.0, 0, 100};

namespace {

// The rule effect of a use with no skill: it shows the no-usable-skill message and is exempt from
// the curse check.
constexpr std::uint16_t kNoSkillEffect = 1023;
// ChangeSkillSp looks up max SP only for ids below this; larger ids fall back to record 0.
constexpr std::uint16_t kRuleEffectLimit = 1024;

// The working state of one skill use.
struct SkillUseWork {
    std::int32_t sub;   // sub-state, 0 = not started
    std::int32_t step;  // step inside the sub-state
    std::int32_t hold;  // frames a finished message has been held
    // Set when the finish sends the use back to the set-up for a released charge, a copied or
    // followed skill, or a random follow-up. Such a rerun pays no SP.
    std::uint8_t rerun;
    // Copied from the party's status 9 counter at the start of a use and counted down in sub-state
    // 2.
    std::uint8_t stop_active;
    std::int8_t stop_counter;
    // confused is read once per use at the start; confusion_fails holds that turn's random draw.
    std::uint8_t confused;
    std::uint8_t confusion_fails;
    // Set in the set-up. A charging turn suppresses the announcement, the graphic and the damage.
    // A release means the charge flag was already set, and no SP is paid.
    std::uint8_t charging_turn;
    std::uint8_t charge_release;
    std::uint8_t effect_suppress;
    std::uint8_t no_damage;
    // The target's defence barrier stops a skill aimed 1. The flag is cleared on a charging turn
    // and when effects 169 or 170 break through.
    std::uint8_t barrier_blocked;
    std::uint8_t no_sp;
    // The rule check's result; when the check failed, sub-state 28 still runs the rule execute.
    std::uint8_t check_passed;
    std::uint8_t hit;
    // The user's held item, read at the finish and used by FinishBookkeeping.
    std::uint16_t user_accessory;
    // Kept until EndUse; while it is set, sub-states 10 to 28 swap user and target.
    std::uint8_t reflected;
    std::int16_t target_hp_before;  // the target's HP before the last damage application
    std::int32_t incoming;          // the incoming-skill ability's answer (0, 10 or 20)
    char disguise_name[kBattleNameBytes];  // the name a disguised doll showed before its reveal
};
SkillUseWork w;

// Charge effects. ChargeKindOfEffect maps 145, 166 and 169 to charge slots 1 to 3 and 55 to slot
// 0.
bool IsChargeEffect(int effect) { return effect == 55 || effect == 145 || effect == 166 || effect == 169; }

// A message of this phase: formatted each frame into a 128-byte buffer, typed and held.
int Say(const char* format, ...) {
    char text[kBattleMessageBytes];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return RunBattleMessage(text, &w.hold);
}

// The roles of this use: the user side acts, the target side is the other one (swapped by a reflection).
struct Roles {
    int user;
    int target;
};

// Moves to a sub-state at step 0. hold is not reset here; GiveUp and sub-state 0 clear it.
void GoTo(int sub) {
    w.sub = sub;
    w.step = 0;
}

// The doll cannot act: its slot is dropped and the bookkeeping of sub-state 40 still runs.
void GiveUp(BattleDoll& user) {
    w.hold = 0;
    // With no slot selected, FinishBookkeeping records -1 as the last used slot and fixes no
    // choice slot.
    user.selected_slot = -1;
    GoTo(40);
}

// A check that can stop the doll: when `refused` its message is shown and it gives up, else the use
// goes on to `next`. 1 while the message runs.
int CanActCheck(bool refused, BattleDoll& user, int next, const char* format, ...) {
    // A passed check moves on within the same frame, since returning 0 lets the loop continue.
    if (!refused) {
        GoTo(next);
        return 0;
    }
    char text[kBattleMessageBytes];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    if (RunBattleMessage(text, &w.hold)) return 1;
    GiveUp(user);
    return 0;
}

// Marks the user as having acted, so a second call for this side ends at once. Clears sub, step
// and reflected so the next use starts at sub-state 0. With keep_phase set, the phase queue is
// left alone.
int EndUse(int user_side, int keep_phase) {
    battle_sides[user_side].doll.acted = 1;
    ResetMessageWindow();
    if (!keep_phase) PopPhase(GetPhaseQueue());
    w.sub = 0;
    w.step = 0;
    w.reflected = 0;
    return 0;
}

void NormaliseStatus(BattleDoll& doll) { DollHasAilment(doll, 0); }

// One frame of a side's faint check, started afresh on the sub-state's first frame -> true when done.
bool FaintCheckDone(int side) {
    // ResetFaintCheck runs only on the sub-state's first frame; a result of 0 or 10 ends the
    // check.
    if (w.step == 0) ResetFaintCheck();
    w.step = 1;
    const int result = RunFaintCheck(side);
    return result == 0 || result == 10;
}

// Compares with the HP recorded in sub-state 17, so it answers for the last damage application
// only.
bool DealtDamage(const BattleDoll& target) { return GetBattleDollParty(target)->hp < w.target_hp_before; }

// The random follow-up: from a random start slot, the first of four slots the doll may use.
std::uint16_t RandomFollowUpSkill(BattleDoll& user, std::uint16_t foe_ability) {
    // With no usable skill, no random number is drawn. The scan wraps with & 3: a start of 2 tries
    // slots 2, 3, 0 and then 1.
    if (CountUsableSkills(&user, 1, foe_ability) <= 0) return kNoUsableSkill;
    const int start = static_cast<int>(BattleRandomBelow(3, "random follow-up"));
    for (int k = 0; k < 4; ++k) {
        const int slot = (start + k) & 3;
        if (CheckSkillUsable(static_cast<std::uint32_t>(slot), &user, 1, foe_ability) == 0) return user.skills[slot];
    }
    return kNoUsableSkill;
}

// Sub-state 40's end of the use: counters, last skills and slot locks.
void FinishBookkeeping(BattleDoll& user, BattleDoll& target) {
    user.random_follow_up = 0;
    if (user.charge[3] != 2) ResetSpriteDrawRecord(&user);
    // same_slot_uses grows only while the same slot is chosen again with held item 268 and an
    // ability other than 245; anything else resets it to 0.
    if (user.selected_slot == user.last_used_slot && user.ability != 245 && w.user_accessory == 268)
        ++user.same_slot_uses;
    else
        user.same_slot_uses = 0;
    user.last_skill_used = user.current_skill;
    target.last_skill_received = user.current_skill;
    GetFieldState()->last_field_skill = user.current_skill;
    user.last_used_slot = user.selected_slot;
    // A doll with lock turns left and a locked slot in 0-3 gets its command (own_command for
    // side_index 0, otherwise peer_command) and its current skill set back to the locked slot.
    for (BattleDoll* doll : {&user, &target}) {
        if (doll->lock_turns > 0 && doll->locked_slot >= 0 && doll->locked_slot <= 3 &&
            doll->current_skill != kNoUsableSkill) {
            BattleCommand& command = doll->side_index == 0 ? own_command : peer_command;
            doll->selected_slot = doll->locked_slot;
            command.skill_slot = doll->locked_slot;
            command.skill_id = doll->skills[doll->locked_slot];
            doll->current_skill = doll->skills[doll->locked_slot];
        }
    }
    // Held items 265 to 267 fix the slot just used as choice_slot, but only while no choice slot
    // is fixed yet.
    if ((w.user_accessory == 265 || w.user_accessory == 266 || w.user_accessory == 267) && user.ability != 245 &&
        user.choice_slot == -1 && user.selected_slot != -1)
        user.choice_slot = user.selected_slot;
    if (user.damage_dealt <= 0) user.rampage_turns = 0;
    // A side that fled by its skill ends the battle through the escape phase queued next.
    if (BattleEndTest() == 0 && GetPhaseQueue()->phase[1] != kPhaseEscape) {
        // When the battle is over, positions 1 to 3 of the phase queue become result, leave and
        // release.
        PhaseQueue* queue = GetPhaseQueue();
        queue->phase[1] = kPhaseResult;
        queue->phase[2] = kPhaseLeave;
        queue->phase[3] = kPhaseRelease;
    }
    for (BattleDoll* doll : {&user, &target}) {
        NormaliseStatus(*doll);
        const PartyDoll* party = GetBattleDollParty(*doll);
        // Each ailment turn counter is kept only while its status is still on the party doll.
        if (party->status1 != 7) doll->ailment7_turns = 0;
        if (party->status1 != 8) doll->ailment8_turns = 0;
    }
}

}  // namespace

// The charge slot of a charge effect: 145, 166 and 169 give 1 to 3; 55 and every other effect give
// 0.
int ChargeKindOfEffect(int effect_id) {
    switch (effect_id) {
    case 145: return 1;
    case 166: return 2;
    case 169: return 3;
    default: return 0;
    }
}

void ConsumeHeldItem(BattleDoll* doll) {
    const std::uint16_t held = GetHeldItem(*doll);
    // A doll with no held item changes nothing.
    if (held == 0) return;
    // The field sits unaligned in the packed slot: copied, never stored through the pointer.
    if (std::uint16_t* consumed = ResolveConsumedAccessoryRef(doll->consumed_accessory_ref))
        std::memcpy(consumed, &held, sizeof(held));
    // The party record's held item is cleared after the consumed one is recorded.
    SetHeldItem(GetBattleDollParty(*doll), 0);
}

// Sets a stage to a value rather than adding to it, for types 1 to 5, accuracy, evasion and
// critical only. Critical is held to 0..2 and the others to -6..6; the difference from the current
// stage is then added. Example: critical 5 with stage 1 becomes 2, adding 1; type 1 at -9 with
// stage -2 becomes -6, adding -4.
void SetStatStage(BattleDoll* doll, int type, int value) {
    if (!((type >= 1 && type <= 5) || type == kStatTypeAccuracy || type == kStatTypeEvasion || type == kStatTypeCritical))
        return;
    const int target = type == kStatTypeCritical ? std::clamp(value, 0, 2) : std::clamp(value, -6, 6);
    const int old = GetStatStage(static_cast<std::uint8_t>(type), *doll);
    AddStatStage(doll, static_cast<std::int8_t>(target - old), static_cast<std::uint8_t>(type));
}

void ChangeSkillSp(int slot, BattleDoll* doll, int delta) {
    // The slot may come from a peer's command: only the four skill slots exist.
    if (slot < 0 || slot > 3) return;
    const std::uint16_t id = doll->skills[slot];
    const int max_sp = GetSkillRecord(id < kRuleEffectLimit ? id : 0).max_sp;
    // The battle copy and the party copy get the same value, held to 0..max SP. Example: 3 SP with
    // -1 gives 2, and +20 with a max of 10 gives 10.
    const int sp = std::clamp(doll->sp[slot] + delta, 0, max_sp);
    doll->sp[slot] = static_cast<std::int8_t>(sp);
    GetBattleDollParty(*doll)->sp[slot] = static_cast<std::uint8_t>(sp);
}

std::int32_t SkillUseSubState() { return w.sub; }

// Value-initialises every field, including reflected and the disguise name.
void ResetSkillUse() { w = SkillUseWork{}; }

std::uint8_t SkillUseReflected() { return w.reflected; }

// order & 1 picks an entry of action_order, and the user is side 1 only when that entry is
// battle_sides[1]. Each loop pass handles one sub-state: returning 1 waits for the next frame, and
// breaking runs the next sub-state in this frame. The use ends only through EndUse, which returns
// 0.
int BattlePhaseUseSkill(int order, int keep_phase) {
    const int first_user = action_order[order & 1] == &battle_sides[1] ? 1 : 0;
    Roles r{first_user, first_user ^ 1};
    // From the rule check to the rule execute a reflected skill is used by the reflecting side.
    auto swapped = [&] { return w.reflected && w.sub >= 10 && w.sub <= 28 ? Roles{r.target, r.user} : r; };
    for (;;) {
        const Roles roles = swapped();
        BattleDoll& user = battle_sides[roles.user].doll;
        BattleDoll& target = battle_sides[roles.target].doll;
        // The skill in use stays the first user's, also while a reflection has the other side use it.
        BattleDoll& owner = battle_sides[r.user].doll;
        // The skill is read from the first user on every pass, so a rerun that changes its
        // current_skill is picked up at once.
        const SkillRecord skill = GetEffectiveSkill(&owner);
        const int effect = skill.rule_effect_id;
        char un[kBattleNameBytes];
        char tn[kBattleNameBytes];
        FormatBattleDollName(un, roles.user);
        FormatBattleDollName(tn, roles.target);
        switch (w.sub) {
        // Start of a use: per-use flags are cleared, and a doll that has acted, has no skill or is
        // not in play ends at once. A status 9 with a counter below 1 is cleared. The counter and
        // the confusion flag are then copied into w, so the checks below work from this turn's
        // values.
        case 0: {
            skill_use_hit.first_hit = 1;
            w.step = 0;
            w.hold = 0;
            w.rerun = 0;
            user.extra_hits = 0;
            ResetMessageWindow();
            user.destiny_bond = 0;
            // Ability 183 has its flinch cleared before the flinch check in sub-state 4.
            if (user.ability == 183) user.flinch = 0;
            if (user.acted || user.current_skill == 0 || !IsDollInPlay(user)) {
                user.selected_slot = -1;
                return EndUse(roles.user, keep_phase);
            }
            PartyDoll* party = GetBattleDollParty(user);
            NormaliseStatus(user);
            if (party->status1 == 9 && static_cast<std::int8_t>(party->status_counter) < 1) {
                party->status1 = 0;
                party->status_counter = 0;
            }
            w.stop_counter = static_cast<std::int8_t>(party->status_counter);
            w.stop_active = party->status1 == 9 && w.stop_counter > 0;
            if (user.confusion_turns < 0) user.confusion_turns = 0;
            w.confused = user.confusion_turns > 0;
            w.confusion_fails = 0;
            // Returning 1 puts the can-act checks on the next frame.
            GoTo(1);
            return 1;
        }
        case 1:  // drunk
            // With ability 267 while drunk, the doll shows its banner and the message, then gives
            // up.
            if (user.ability == 267 && user.drunk) {
                if (w.step == 0) {
                    banner_counter[roles.user] = 0;
                    w.step = 1;
                }
                if (w.step == 1) {
                    if (RunAbilityBanner(roles.user, 0) == 1) return 1;
                    w.step = 2;
                }
                if (Say("%sは 酔っ払って\\n動けない！", un)) return 1;
                GiveUp(user);
                break;
            }
            GoTo(2);
            break;
        case 2:  // stop ailment
            if (w.stop_active) {
                PartyDoll* party = GetBattleDollParty(user);
                if (w.step == 0) {
                    // Each turn takes one from the counter. At 0 the status clears, and the doll
                    // acts after the wears-off message (step 3). Otherwise the animation and the
                    // stopped message run, and the doll gives up unless the skill's effect is 151.
                    // Example: a counter of 2 stops the doll this turn, and it acts the next.
                    --w.stop_counter;
                    party->status_counter = static_cast<std::uint8_t>(w.stop_counter);
                    if (w.stop_counter <= 0) {
                        party->status1 = 0;
                        party->status_counter = 0;
                    }
                    ailment_anim_counter[0] = ailment_anim_counter[1] = 0;
                    w.step = w.stop_counter > 0 ? 1 : 3;
                }
                if (w.step == 1) {
                    if (RunAilmentAnim(roles.user, 9) == 1) return 1;
                    w.step = 2;
                }
                if (w.step == 2) {
                    if (Say("%sは 停止している！", un)) return 1;
                    if (effect != 151) {
                        GiveUp(user);
                        break;
                    }
                } else if (Say("%sの 停止状態が解けた！", un)) {
                    return 1;
                }
            }
            GoTo(3);
            break;
        case 3:  // recharge
            if (CanActCheck(user.recharge_turns > 0, user, 4, "%sは 反動で\\n動けない！", un)) return 1;
            break;
        case 4:  // flinch
            if (CanActCheck(user.flinch != 0, user, 5, "%sは ひるんで\\n動けなかった！", un)) return 1;
            break;
        case 5:  // confusion
            if (w.confused) {
                if (w.step == 0) {
                    // The random draw happens on every confused turn, the last one too, so peers
                    // and replays draw the same count. When the turns reach 0, step 4 shows the
                    // wears-off message and the doll acts. Otherwise the doll fails when the draw
                    // came out 0.
                    user.confusion_turns = std::max(0, user.confusion_turns - 1);
                    w.confusion_fails = BattleRandomBelow(1, "confusion") == 0;
                    w.step = user.confusion_turns > 0 ? 1 : 4;
                }
                if (w.step == 1) {
                    if (RunAilmentAnim(roles.user, 11) == 1) return 1;
                    w.step = 2;
                }
                if (w.step == 2) {
                    if (Say("%sは 混乱している！", un)) return 1;
                    w.step = 3;
                }
                if (w.step == 3) {
                    if (w.confusion_fails) {
                        if (Say("%sは 混乱して\\n動けなかった！", un)) return 1;
                        GiveUp(user);
                        break;
                    }
                } else if (Say("%sの 混乱が解けた！", un)) {
                    return 1;
                }
            }
            GoTo(30);
            break;
        case 30:  // high tension
            // High tension refuses only category 2 skills.
            if (CanActCheck(user.tension_turns > 0 && skill.category == 2, user, 31,
                            "%sは ハイテンションで\\n%sを 出さなかった！", un, skill.name))
                return 1;
            break;
        case 31: {  // curse
            // The curse refuses the selected slot when it matches either cursed slot; the no-skill
            // effect is never refused.
            const bool cursed = effect != kNoSkillEffect && user.curse_turns > 0 &&
                                (user.selected_slot == user.cursed_slots[0] || user.selected_slot == user.cursed_slots[1]);
            if (CanActCheck(cursed, user, 32, "%sは 呪われている\\n%sを 出すことが できなかった！", un, skill.name))
                return 1;
            break;
        }
        case 32: {  // hairpin
            const std::uint16_t accessory = GetHeldItem(user);
            // Held item 287 or 288 refuses category 2 skills unless the user has ability 245.
            const bool hairpin = skill.category == 2 && (accessory == 287 || accessory == 288) && user.ability != 245;
            if (CanActCheck(hairpin, user, 11, "%sは かんざしの効果で\\n%sを 出すことが できなかった！", un, skill.name))
                return 1;
            break;
        }
        case 11: {  // set-up
            // The set-up, which is also the restart point of a rerun, rebuilds the flags for this
            // pass. Example: effect 166 with charge[2] unset is a charging turn with no damage, no
            // graphic and no barrier block. With charge[2] set, it is the release.
            SnapshotStatStages();
            w.charging_turn = w.charge_release = w.effect_suppress = w.no_damage = w.barrier_blocked = 0;
            w.barrier_blocked = target.defence_barrier && skill.aim == 1;
            user.self_faint = 0;
            if (IsChargeEffect(effect)) {
                if (user.charge[ChargeKindOfEffect(effect)] != 0) {
                    w.charge_release = 1;
                } else {
                    w.charging_turn = w.effect_suppress = w.no_damage = 1;
                    w.barrier_blocked = 0;
                }
            } else if (effect == 88 || effect == 89 || effect == 189) {
                user.self_faint = 1;
            } else if (effect == 185) {
                w.effect_suppress = 1;
            }
            // A category 2 skill, or a target that is not in play, deals no damage.
            if (skill.category == 2 || !IsDollInPlay(target)) w.no_damage = 1;
            w.no_sp = 0;
            // SP costs one per use, or two when the target has ability 309. Nothing is paid on a
            // release, a rerun, a random follow-up, or with no selected slot. A slot at 0 SP marks
            // no_sp, which refuses the skill in sub-state 33.
            if (!w.charge_release && !w.rerun && user.random_follow_up == 0 && user.selected_slot != -1) {
                const int slot = user.selected_slot;
                if (slot >= 0 && slot <= 3 && user.sp[slot] > 0) {
                    ChangeSkillSp(slot, &user, -1);
                    if (target.ability == 309) ChangeSkillSp(slot, &user, -1);
                    user.slot_used[slot] = 1;
                } else {
                    w.no_sp = 1;
                }
            }
            GoTo(33);
            break;
        }
        case 33:  // no SP
            if (CanActCheck(w.no_sp != 0, user, 7, "%sは %sを出すための\\nＳＰが 足りなかった！", un, skill.name)) return 1;
            break;
        case 7:  // no usable skill
            if (effect == kNoSkillEffect && Say("%sは 使えるスキルがない！", un)) return 1;
            GoTo(8);
            break;
        case 8:  // announce
            // No announcement on a charging turn.
            if (!w.charging_turn) {
                SetBattleMessageColour(skill.category);
                if (Say("%sの %s！", un, skill.name)) return 1;
            }
            GoTo(6);
            break;
        case 6:  // colour change: ability 282 takes on the element of the skill it uses
            if (w.step == 0) {
                // No change when the user lacks ability 282, the skill's element is 16, or the
                // user already has only that element.
                const bool only_element = user.element1 == skill.element && user.element2 == 0;
                if (user.ability != 282 || skill.element == 16 || only_element) {
                    GoTo(9);
                    break;
                }
                banner_counter[roles.user] = 0;
                w.step = 1;
            }
            if (w.step == 1) {
                if (RunAbilityBanner(roles.user, 0) == 1) return 1;
                user.element1 = skill.element;
                user.element2 = 0;
                w.step = 2;
            }
            if (Say("%sは 【%s】属性に\\nなった！", un, kElementNames[ElementIndex(skill.element)])) return 1;
            GoTo(9);
            break;
        case 9:  // reflection
            // Only category 2 skills aimed 1 or 3 at a target in play can be reflected. Ability
            // 304 reflects after its banner, unless the user has ability 293; the target's reflect
            // flag reflects without a banner. Setting reflected swaps the roles from sub-state 10
            // on.
            if (skill.category == 2 && (skill.aim == 1 || skill.aim == 3) && IsDollInPlay(target)) {
                const bool by_ability = target.ability == 304 && user.ability != 293;
                if (w.step == 0 && by_ability) {
                    banner_counter[roles.target] = 0;
                    w.step = 1;
                }
                if (w.step == 1) {
                    if (RunAbilityBanner(roles.target, 0) == 1) return 1;
                    w.step = 2;
                }
                if (by_ability || target.reflect) {
                    if (Say("%sは %sを\\n跳ね返した！", tn, skill.name)) return 1;
                    w.reflected = 1;
                }
            }
            GoTo(10);
            break;
        case 10:  // rule check
            // The check runs for the swapped user. On a pass the ability state is zeroed and the
            // hit path follows. On a failure the hit path is skipped and the rule execute starts
            // at once, with check_passed 0.
            if (RunSkillRuleCheck(static_cast<std::uint16_t>(effect), swapped().user) != 0) {
                w.check_passed = 1;
                ability_state = 0;
                ability_frame = 0;
                GoTo(13);
            } else {
                w.check_passed = 0;
                battle_sides[swapped().user].doll.self_faint = 0;
                ResetMessageWindow();
                StartSkillRuleExecute();
                GoTo(28);
            }
            break;
        case 13:  // immunity
            if (w.step == 0) {
                // Category 2 skills keep multiplier 1.0. An element 5 skill aimed 1 at a target
                // holding item 219 gets 0, unless the target has ability 245.
                skill_use_hit.multiplier = skill.category == 2 ? 1.0 : ElementMultiplier(roles.user, 0);
                if (skill.element == 5 && GetHeldItem(target) == 219 && target.ability != 245 && skill.aim == 1)
                    skill_use_hit.multiplier = 0.0;
                w.step = 1;
            }
            if (w.step == 1) {
                // The target's ability may absorb or block the skill: 10 with the no-effect message, 20
                // when the ability has shown its own effect.
                const int answer = RunIncomingSkillAbility(roles.target);
                // 1 means the ability is still showing; 10 and 20 block the skill. A zero
                // multiplier goes to the rolls with no hit or damage, showing the no-effect
                // message unless the answer was 20.
                if (answer == 1) return 1;
                w.incoming = answer;
                if (answer == 10 || answer == 20) skill_use_hit.multiplier = 0.0;
                w.step = 2;
            }
            if (skill_use_hit.multiplier == 0.0) {
                if (w.incoming != 20 && Say("%sには 効果が\\n無いようだ……", tn)) return 1;
                GoTo(17);
                break;
            }
            GoTo(29);
            break;
        case 29:  // defensive barrier
            if (w.barrier_blocked) {
                // Effects 169 and 170 break the barrier and its thorn option and go on. Other
                // effects are stopped and skip to the rolls.
                if (effect == 169 || effect == 170) {
                    if (Say("%sの 防御結界を\\nくぐり抜けた！", tn)) return 1;
                    target.defence_barrier = 0;
                    target.barrier_streak = 0;
                    target.thorn_option = 0;
                    w.barrier_blocked = 0;
                } else {
                    if (Say("%sの 防御結界によって\\n無効化された！", tn)) return 1;
                    GoTo(17);
                    break;
                }
            }
            GoTo(12);
            break;
        case 12:  // hit
            if (w.step == 0) {
                // The hit is drawn once, on the first frame; the miss message then runs over its
                // own frames.
                w.hit = HitChance(roles.user) ? 1 : 0;
                w.step = 1;
            }
            if (!w.hit) {
                if (Say("しかし スキルは外れた。")) return 1;
                GoTo(17);
                break;
            }
            GoTo(14);
            break;
        case 14:  // element gem
            // The item steps run only when the skill deals damage.
            if (!w.no_damage) {
                if (w.step == 0) ResetHeldItemStep();
                w.step = 1;
                if (RunElementGemItem(roles.user) != 0) return 1;
            }
            GoTo(15);
            break;
        case 15:  // resist item
            if (!w.no_damage) {
                if (w.step == 0) ResetHeldItemStep();
                w.step = 1;
                if (RunResistItem(roles.target, user.current_skill) != 0) return 1;
            }
            ResetSkillGrWork();
            GoTo(16);
            break;
        case 16: {  // graphic effect, played unless the settings skip it; network battles always play it
            const bool watch = settings_block.skip_battle_animation == 0 || battle_kind == kBattleNetwork;
            // The graphic runs until UpdateSkillGrEffect returns 0, then a call with 0 ends it.
            // Step 1 keeps a later pass through this sub-state from replaying it.
            if (!w.effect_suppress && watch && w.step == 0) {
                if (UpdateSkillGrEffect(owner.current_skill, roles.user) != 0) return 1;
                UpdateSkillGrEffect(0, roles.user);
                w.step = 1;
            }
            if (user.charge[3] != 2) ResetSpriteDrawRecord(&user);
            GoTo(17);
            break;
        }
        case 17: {  // rolls
            ResetMessageWindow();
            if (w.hit && skill_use_hit.multiplier != 0.0 && !w.barrier_blocked && !w.no_damage)
                ResetSpriteDrawRecord(&user);
            // The critical and damage-factor draws happen on every use that reaches here, hit or
            // not, so both peers draw in the same order. The factor is 86 plus the draw, held to
            // 86..100; a draw of 5 gives 91.
            skill_use_hit.critical = CriticalTest(roles.user) ? 1 : 0;
            const int factor = 86 + static_cast<int>(BattleRandomBelow(14, "damage factor"));
            skill_use_hit.damage_factor = std::clamp(factor, 86, 100);
            ResetApplyDamage();
            // The target's HP is recorded here for DealtDamage.
            w.target_hp_before = GetBattleDollParty(target)->hp;
            GoTo(18);
            break;
        }
        case 18: {  // damage
            // A landed damaging skill runs ApplyDamage. If the target fell while bound by destiny
            // bond, the user is doomed for sub-state 25. A landed skill with no damage resets both
            // poses. A missed effect 124 costs the user half its max HP, once, unless it has
            // ability 297; max HP 150 loses 75.
            const bool landed = w.hit && skill_use_hit.multiplier > 0.0 && !w.barrier_blocked;
            if (landed && !w.no_damage) {
                if (ApplyDamage(roles.user) != 0) return 1;
                skill_use_hit.first_hit = 0;
                if (!IsDollInPlay(target) && target.destiny_bond && IsDollInPlay(user)) {
                    user.doomed = 1;
                    target.destiny_bond = 0;
                }
            } else if (landed) {
                user.pose = 0;
                target.pose = 0;
            } else if (effect == 124 && user.ability != 297) {
                if (w.step == 0) {
                    DamageDoll(&user, static_cast<std::int16_t>(GetDollMaxHp(user) / 2));
                    w.step = 1;
                }
                if (Say("%sは スキルの\\n反動を 受けた！", un)) return 1;
            }
            GoTo(19);
            break;
        }
        case 19: {  // self-faint
            // A self-fainting skill takes 999 HP, stopping at 0.
            if (user.self_faint) {
                PartyDoll* party = GetBattleDollParty(user);
                party->hp = static_cast<std::int16_t>(std::max(0, party->hp - 999));
            }
            GoTo(20);
            break;
        }
        case 20:  // thorn barrier
            // The thorn option hurts a user that the barrier blocked with a skill of power 100 or
            // more. It takes an eighth of the user's max HP, once.
            if (w.barrier_blocked && target.thorn_option && IsDollInPlay(user) && skill.power >= 100) {
                if (w.step == 0) {
                    DamageDoll(&user, static_cast<std::int16_t>(GetDollMaxHp(user) / 8));
                    PlaySe(60);
                    w.step = 1;
                }
                if (Say("%sは 茨結界の\\nダメージを 受けた！", un)) return 1;
                ResetSpriteDrawRecord(&user);
            }
            GoTo(21);
            break;
        case 21:
        case 22: {  // a disguised user, then target, shows its true form
            // Sub-state 21 handles the user and goes on to 22; 22 handles the target and goes on
            // to 26. Ability 284 shows its banner first; other dolls go straight to the mosaic.
            const int side = w.sub == 21 ? roles.user : roles.target;
            const int next = w.sub == 21 ? 22 : 26;
            BattleDoll& doll = battle_sides[side].doll;
            if (w.step == 0) {
                // Ability 284 keeps its disguise until a hit takes HP from it.
                const bool keeps = doll.ability == 284 && doll.hp_lost == 0;
                if (!doll.disguised || doll.out || keeps) {
                    GoTo(next);
                    break;
                }
                banner_counter[side] = 0;
                w.step = doll.ability == 284 ? 1 : 2;
            }
            if (w.step == 1) {
                if (RunAbilityBanner(side, 0) == 1) return 1;
                w.step = 2;
            }
            if (w.step == 2) {
                // The disguised name is saved before ApplyDisguise, so the message can name both.
                // Returning 1 lets the new look show before the mosaic clears.
                if (!StepMosaicToPeak(doll)) return 1;
                FormatBattleDollName(w.disguise_name, side);
                ApplyDisguise(&doll, GetBattleDollParty(doll));
                w.step = 3;
                return 1;
            }
            if (w.step == 3) {
                if (!StepMosaicToClear(doll)) return 1;
                w.step = 4;
            }
            char true_name[kBattleNameBytes];
            FormatPlainDollName(true_name, side);
            if (Say("%sの 正体は\\n%sだった！", w.disguise_name, true_name)) return 1;
            doll.disguised = 0;
            GoTo(next);
            break;
        }
        case 26:  // eject items
            // Eject items answer only a hit that took HP from the target.
            if (w.hit && skill_use_hit.multiplier > 0.0 && !w.barrier_blocked && DealtDamage(target)) {
                if (w.step == 0) ResetHeldItemStep();
                w.step = 1;
                if (RunEjectItem(roles.target) == 1) return 1;
            }
            GoTo(23);
            break;
        case 23:
        case 24:  // faint checks of the user, then the target
            // Faint checks of the user, then the target; each waits until FaintCheckDone reports
            // done.
            if (!FaintCheckDone(w.sub == 23 ? roles.user : roles.target)) return 1;
            GoTo(w.sub == 23 ? 24 : 25);
            break;
        case 25:  // destiny bond
            // A doomed user loses 999 HP once, then the message runs; the faint check in sub-state
            // 27 follows.
            if (user.doomed) {
                if (w.step == 0) {
                    user.doomed = 0;
                    PartyDoll* party = GetBattleDollParty(user);
                    party->hp = static_cast<std::int16_t>(std::max(0, party->hp - 999));
                    w.step = 1;
                }
                if (Say("%sは\\n死者に 誘われた……", un)) return 1;
            }
            GoTo(27);
            break;
        case 27:
            if (!FaintCheckDone(roles.user)) return 1;
            // The rule execute starts only after the user's faint check.
            StartSkillRuleExecute();
            GoTo(28);
            break;
        case 28: {  // rule execute
            // The execute runs when the skill landed or the check failed. A miss after a passed
            // check clears any positive charge flags instead. Ability 257 doubles the effect
            // chance passed in: 30 becomes 60.
            const bool landed = w.hit && skill_use_hit.multiplier != 0.0 && !w.barrier_blocked;
            if (landed || !w.check_passed) {
                const int argument = user.ability == 257 ? skill.effect_chance * 2 : skill.effect_chance;
                if (RunSkillRuleExecute(static_cast<std::uint16_t>(effect), roles.user, argument) != 0) return 1;
            } else {
                for (int k = 0; k < 4; ++k)
                    if (user.charge[k] > 0) user.charge[k] = 0;
            }
            GoTo(34);
            break;
        }
        case 34:  // a barrier option whose hit points are used up breaks
            if (w.step == 0) {
                // The break animation runs only when the target's barrier option has no hit points
                // left.
                if (!target.barrier_option || target.barrier_option_hp > 0) {
                    GoTo(35);
                    break;
                }
                faint_counter[roles.target] = 0;
                w.step = 1;
            }
            if (BarrierBreakAnim(roles.target) != 0) return 1;
            GoTo(35);
            break;
        case 35:  // straw doll
            // Held item 264 costs the user a tenth of its max HP, once, after a use that dealt
            // damage with no extra hits left. It does not act when the user's ability is 245 or
            // 297.
            if (user.ability != 245 && IsDollInPlay(user) && user.damage_dealt > 0 && GetHeldItem(user) == 264 &&
                user.extra_hits == 0 && user.ability != 297) {
                if (w.step == 0) {
                    DamageDoll(&user, static_cast<std::int16_t>(GetDollMaxHp(user) / 10));
                    w.step = 1;
                }
                if (Say("%sは 藁人形に\\n命を 吸われた。", un)) return 1;
            }
            GoTo(36);
            break;
        case 36:
            if (!FaintCheckDone(roles.user)) return 1;
            // The ability state is zeroed before the form changes in sub-state 37.
            ability_state = 0;
            ability_frame = 0;
            GoTo(37);
            break;
        case 37:  // the form change of the user, then of the target
            // Step 1 keeps the user's form change from running again while the target's runs.
            if (w.step == 0) {
                if (RunFormChange(roles.user) != 0) return 1;
                w.step = 1;
            }
            if (RunFormChange(roles.target) != 0) return 1;
            GoTo(38);
            break;
        case 38:  // the user's abilities that act after its own hit
            if (w.step == 0) {
                // After-hit abilities act only when the hit landed, took HP from the target, and
                // the user is still in play.
                const bool landed = w.hit && skill_use_hit.multiplier != 0.0 && !w.barrier_blocked;
                if (!landed || !DealtDamage(target) || !IsDollInPlay(user)) {
                    GoTo(39);
                    break;
                }
                w.step = 1;
            }
            if (RunAfterHitAbility(roles.user) != 0) return 1;
            GoTo(39);
            break;
        case 39:  // held items: faster, slower, faster, slower
            // The low byte counts four runs, and bit 0x100 marks that the held-item step was reset
            // for the current run. RunHeldItemStep gets 0, 1, 0, 1. Example: step 2 becomes 0x102,
            // runs with 0, then becomes 3.
            while (w.step < 4) {
                if ((w.step & 0x100) == 0) {
                    ResetHeldItemStep();
                    w.step |= 0x100;
                }
                if (RunHeldItemStep(w.step & 1) != 0) return 1;
                w.step = (w.step & 0xff) + 1;
            }
            GoTo(40);
            break;
        case 40: {  // finish
            // Item 279 on a user without ability 245 can make the target flinch after a hit that
            // took HP. The draw happens only when those conditions hold.
            w.user_accessory = GetHeldItem(user);
            if (w.user_accessory == 279 && user.ability != 245 && DealtDamage(target) &&
                BattleRandomBelow(99, "flinch accessory") < 10)
                target.flinch = 1;
            // Extra hits go back to the graphic for the next hit. Otherwise, in this order, a
            // released charge (3 set back to 1), a copied field skill, a followed target skill
            // (counter 2) or a random follow-up (2) reruns the use from the set-up. Only the first
            // that applies runs in this pass.
            if (user.extra_hits > 0) {
                ResetSkillGrWork();
                GoTo(16);
                break;
            }
            bool released = false;
            for (int k = 0; k < 4; ++k)
                if (user.charge[k] == 3) {
                    user.charge[k] = 1;
                    released = true;
                }
            if (released) {
                w.rerun = 1;
                GoTo(11);
                break;
            }
            if (user.copy_field_skill) {
                user.copy_field_skill = 0;
                user.current_skill = GetFieldState()->last_field_skill;
                w.rerun = 1;
                GoTo(11);
                break;
            }
            if (user.follow_counter == 2) {
                user.follow_counter = 1;
                user.current_skill = target.current_skill;
                w.rerun = 1;
                GoTo(11);
                break;
            }
            // follow_counter and electrified are cleared only once no charge, copy or follow rerun
            // remains.
            user.follow_counter = 0;
            user.electrified = 0;
            if (user.random_follow_up == 2) {
                user.current_skill = RandomFollowUpSkill(user, target.ability);
                // random_follow_up drops to 1, so the follow-up happens only once.
                --user.random_follow_up;
                w.rerun = 1;
                GoTo(11);
                break;
            }
            FinishBookkeeping(user, target);
            return EndUse(roles.user, keep_phase);
        }
        default:
            // An unknown sub-state restarts the use on the next frame.
            GoTo(0);
            return 1;
        }
    }
}

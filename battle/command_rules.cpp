// The stat, usability and order rules of the command phase (see command_rules.h). Used by the command
// phase, damage, the AI, the skill-use phase and the skill rules.
#include "battle/command_rules.h"

#include <algorithm>

#include "battle/battle_random.h"
#include "battle/battle_records.h"
#include "data/data_tables.h"

BattleSide* action_order[2] = {&battle_sides[0], &battle_sides[1]};
BattleSide* speed_order[2] = {&battle_sides[0], &battle_sides[1]};

namespace {

// Stage ratio N(s) / D(s) of stages -6..+6.
constexpr int kStageN[13] = {2, 2, 2, 2, 2, 2, 2, 3, 4, 5, 6, 7, 8};
constexpr int kStageD[13] = {8, 7, 6, 5, 4, 3, 2, 2, 2, 2, 2, 2, 2};

int ActiveWeather() {
    const FieldState& field = *GetFieldState();
    return field.weather_suppressed ? 0 : field.weather;
}

// The stat modifier M (10 = x1.0) of the doll's ability, accessory, ailments and the field.
double StatModifier(const BattleDoll& d, int type, bool ignore) {
    const int weather = ActiveWeather();
    const int terrain = GetFieldState()->terrain;
    const int ab = d.ability;
    const int held = GetHeldItem(d);
    const bool ailing = DollHasAnyAilment(d);
    double m = 10.0;
    switch (type) {
    case 1:
        if (weather == 4 && ab == 105) m = 13.0;
        if (ab == 192 && (DollHasAilment(d, 1) || DollHasAilment(d, 7))) m *= 1.5;
        if (ab == 198 && (ailing || d.confusion_turns >= 1)) m *= 1.5;
        if (ab == 274) m *= 1.5;
        if (ab == 320 && weather != 0) m *= 2.0;
        break;
    case 2:
    case 4:
        if (type == 2 && ab == 191 && ailing && !ignore) m = 15.0;
        if (type == 4 && weather == 1 && ab == 113 && !ignore) m = 15.0;
        if (ab == 320 && weather != 0 && !ignore) m *= 2.0;
        if (ab == 321 && terrain != 0 && !ignore) m *= 2.0;
        if (held == (type == 2 ? 287 : 288) && ab != 245) m *= 1.5;
        break;
    case 3:
        if (weather == 1 && ab == 113) m = 15.0;
        if (ab == 320 && weather != 0) m *= 2.0;
        if (ab == 273) m *= 1.5;
        if (ab == 268 && d.halving_turns > 0) m *= 0.5;
        break;
    case 5:
        if (weather == 2 && ab == 107) m = 20.0;
        if (weather == 3 && ab == 110) m *= 2.0;
        if (DollHasAilment(d, 6) && ab != 190) m *= 0.25;
        if (ab == 190 && (ailing || d.confusion_turns >= 1)) m *= 1.5;
        if (ab == 246 && held == 0 && d.load_accessory != 0) m *= 2.0;
        if (weather == 4 && ab == 106) m *= 2.0;
        if (ab == 268 && d.halving_turns > 0) m *= 0.5;
        if (ab != 245) {
            if (held == 267) m *= 1.5;
            if (held == 269) m *= 0.5;
        }
        break;
    default:
        break;
    }
    if (type != 2 && type != 4 && type != 5 && ab == 269 && !ignore &&
        GetBattleDollParty(d)->hp <= GetDollMaxHp(d) / 2)
        m *= 0.5;
    return m;
}

// The speed a side shows in the orders: tailwind doubles it, and the product is cut to 16 bits.
std::int16_t OrderSpeed(const BattleSide& side) {
    const int speed = EffectiveStat(side.doll, 5, 0, 1, 0) * (side.doll.tailwind_turns > 0 ? 2 : 1);
    return static_cast<std::int16_t>(speed);
}

// 0 or 1: the side that wins the speed comparison (the slower one under terrain 4); -1 on a tie.
int SpeedWinner() {
    const int s0 = OrderSpeed(battle_sides[0]);
    const int s1 = OrderSpeed(battle_sides[1]);
    if (s0 == s1) return -1;
    const bool side0_faster = s0 > s1;
    const bool reversed = GetFieldState()->terrain == 4;
    return side0_faster != reversed ? 0 : 1;
}

// The side whose seat equals bit 0 of a drawn value (side 1 when side 0's seat does not).
int SideOfSeat(std::uint32_t bit) { return battle_sides[0].seat == bit ? 0 : 1; }

void SetOrder(BattleSide* order[2], int first) {
    order[0] = &battle_sides[first];
    order[1] = &battle_sides[1 - first];
}

bool IsAiRefusedEffect(int effect) {
    return effect == 55 || effect == 109 || effect == 144 || effect == 145 || effect == 151 || effect == 166 ||
           effect == 169;
}

constexpr int kLastResortEffect = 144;

}  // namespace

std::int32_t EffectiveStat(const BattleDoll& doll, std::uint8_t type, std::uint8_t critical, std::uint8_t use_stages,
                           std::uint8_t ignore_abilities) {
    if (type < 1 || type > 5) return 1;
    int n = 2, d = 2;
    if (use_stages) {
        // The stage byte comes from a record a replay can carry: bound it where it indexes the ratios.
        const int s = std::clamp<int>(doll.stat_stages[type - 1], -6, 6) + 6;
        n = kStageN[s];
        d = kStageD[s];
        if (critical && (type == 1 || type == 3)) d = 2;  // a critical hit keeps only raised attack stages
        if (critical && (type == 2 || type == 4)) n = 2;  // ... and only lowered defence stages
    }
    const double m = StatModifier(doll, type, ignore_abilities != 0);
    const double value = m * (static_cast<double>(doll.stats[type]) * n) / (d * 10.0);
    const std::int32_t result = static_cast<std::int32_t>(value);
    return result < 1 ? 1 : result;
}

std::int32_t CheckSkillUsable(std::uint32_t slot, BattleDoll* doll, std::uint8_t ai, std::uint16_t foe_ability) {
    if (slot > 3) return kSkillSlotOutOfRange;
    const std::uint16_t id = doll->skills[slot];
    if (id == 0) return kSkillSlotEmpty;
    const SkillRecord& skill = GetSkillRecord(id);
    const int effect = skill.rule_effect_id;
    const int s = static_cast<int>(slot);
    if (doll->sp[slot] < 1) return kSkillNoSp;
    if (doll->lock_turns > 0 && s != doll->locked_slot) return kSkillLocked;
    if (doll->tension_turns > 0 && skill.category == 2) return kSkillTension;
    if (doll->curse_turns > 0 && (s == doll->cursed_slots[0] || s == doll->cursed_slots[1])) return kSkillCursed;
    if (doll->no_repeat && s == doll->no_repeat_slot) return kSkillNoRepeat;
    const std::uint16_t held = GetHeldItem(*doll);
    if (held == 265 || held == 266 || (held == 267 && doll->ability != 245)) {
        if (doll->choice_slot != -1 && s != doll->choice_slot) return kSkillChoiceLocked;
    } else {
        doll->choice_slot = -1;
    }
    if (doll->ability != 245 && (held == 287 || held == 288) && skill.category == 2) return kSkillHairpin;
    if (ai && IsAiRefusedEffect(effect)) return kSkillNotForAi;
    if ((effect == 88 || effect == 89 || effect == 134 || effect == 138 || effect == 189) &&
        (foe_ability == 296 || doll->ability == 296))
        return kSkillBlockedByAbility;
    if (effect == kLastResortEffect) {
        // Over the doll's skills (empty slots are no skills): the last resort needs another skill, and
        // every other skill used once in this battle.
        bool only_last_resort = true, others_unused = false;
        for (int k = 0; k < 4; ++k) {
            if (doll->skills[k] == 0 || GetSkillRecord(doll->skills[k]).rule_effect_id == kLastResortEffect) continue;
            only_last_resort = false;
            if (!doll->slot_used[k]) others_unused = true;
        }
        if (only_last_resort) return kSkillOnlyLastResort;
        if (others_unused) return kSkillLastResortTooEarly;
    }
    if (effect == 147 && held != 0) return kSkillNeedsNoAccessory;
    return kSkillUsable;
}

std::int32_t CountUsableSkills(BattleDoll* doll, std::uint8_t ai, std::uint16_t foe_ability) {
    std::int32_t count = 0;
    for (std::uint32_t slot = 0; slot < 4; ++slot) count += CheckSkillUsable(slot, doll, ai, foe_ability) == 0;
    return count;
}

std::int32_t GetUsableSlot(BattleDoll* doll, std::int32_t n, std::uint16_t foe_ability) {
    std::int32_t seen = 0;
    for (std::uint32_t slot = 0; slot < 4; ++slot) {
        if (CheckSkillUsable(slot, doll, 0, foe_ability) != 0) continue;
        if (seen == n) return static_cast<std::int32_t>(slot);
        ++seen;
    }
    return 0;
}

void DecideSpeedOrder() {
    int faster = SpeedWinner();
    if (faster < 0) faster = SideOfSeat(BattleRandomBelow(1, "speed tie"));
    SetOrder(speed_order, faster);
    speed_order[0]->doll.slower_by_speed = 0;
    speed_order[1]->doll.slower_by_speed = 1;
}

void DecideActionOrder(std::int8_t priority0, std::int8_t priority1) {
    const BattleDoll& d0 = battle_sides[0].doll;
    const BattleDoll& d1 = battle_sides[1].doll;
    int first = -1;
    if (priority0 > priority1) {
        first = 0;
    } else if (priority1 > priority0) {
        first = 1;
    } else if (d0.ability != 245 && GetHeldItem(d0) == 281) {
        // Checked for side 0 first, so with both holding it the other side acts first. A network client
        // sits on seat 1 as its own side 0: with both holding it, the doll on seat 1 acts first on both
        // machines, as the host (whose side 1 has seat 1) orders the turn.
        const bool both = d1.ability != 245 && GetHeldItem(d1) == 281;
        first = both ? SideOfSeat(1) : 1;
    } else if (d1.ability != 245 && GetHeldItem(d1) == 281) {
        first = 0;
    } else if (d0.ability == 271 && d1.ability != 271) {
        first = 1;
    } else if (d1.ability == 271 && d0.ability != 271) {
        first = 0;
    } else {
        first = SpeedWinner();
    }
    // One draw whether or not a rule decided: peers and replays count on it.
    const std::uint32_t bit = BattleRandomBelow(1, "action order");
    if (first < 0) first = SideOfSeat(bit);
    SetOrder(action_order, first);
    action_order[0]->doll.acts_second = 0;
    action_order[1]->doll.acts_second = 1;
}

bool RepeatsLastSkill(BattleDoll& doll, BattleCommand& command) {
    bool charging = doll.recharge_turns >= 1;
    for (int k = 0; k < 4; ++k) charging = charging || doll.charge[k] > 0;
    if (charging) {
        doll.current_skill = doll.prev_skill;
        command.skill_slot = doll.selected_slot;
        return true;
    }
    if (doll.rampage_turns > 0) {
        const int slot = doll.selected_slot;
        if (slot >= 0 && slot <= 3 && doll.sp[slot] > 0) {
            command.skill_slot = slot;
            doll.current_skill = doll.prev_skill;
            return true;
        }
        doll.rampage_turns = 0;
    }
    return false;
}

void LetGoOfStaleLock(BattleDoll& doll, std::uint16_t foe_ability) {
    if (doll.locked_slot != -1 &&
        CheckSkillUsable(static_cast<std::uint32_t>(doll.locked_slot), &doll, 0, foe_ability) != kSkillUsable) {
        doll.locked_slot = -1;
        doll.lock_turns = 0;
    }
}

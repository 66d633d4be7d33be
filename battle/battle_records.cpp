// The battle sides, the references from a battle doll to its party doll, and the party-doll helpers
// shared by the battle, the menus and the player state.
#include "battle/battle_records.h"

#include <algorithm>
#include <cstring>

#include "data/data_tables.h"
#include "kit/gfx.h"

BattleSide battle_sides[2];

namespace {

// Built on the first GetBlankPartyDoll call. MakePartyDollRef compares its address, so a ref of 1
// can exist before it is built.
PartyDoll blank_party_doll;
bool blank_party_doll_built = false;

}  // namespace

PartyDoll* GetBlankPartyDoll() {
    if (!blank_party_doll_built) {
        blank_party_doll_built = true;
        ResetPartyDoll(&blank_party_doll);
    }
    return &blank_party_doll;
}

// Inverse of ResolvePartyDollRef: side 1, slot 3 gives 2 + 9 = 11. A pointer that is neither the
// blank doll nor one of the twelve slots' party dolls gives 0, the same as null.
std::uint32_t MakePartyDollRef(const PartyDoll* party) {
    if (!party) return 0;
    if (party == &blank_party_doll) return 1;
    for (int side = 0; side < 2; ++side) {
        for (int slot = 0; slot < 6; ++slot) {
            if (party == &battle_sides[side].slots[slot].party_doll)
                return 2u + static_cast<std::uint32_t>(side * 6 + slot);
        }
    }
    return 0;
}

// Decodes only 1 to 13. Ref 11 gives i = 9, so side 9 / 6 = 1 and slot 9 % 6 = 3. Refs 0, 14 and
// above (and stale ones from a replay) give null.
PartyDoll* ResolvePartyDollRef(std::uint32_t ref) {
    if (ref == 1) return GetBlankPartyDoll();
    if (ref < 2 || ref >= 14) return nullptr;
    std::uint32_t i = ref - 2;
    return &battle_sides[i / 6].slots[i % 6].party_doll;
}

// Encodes an empty core into the stored block and derives HP from it at level 1. The level, SP and
// status fields are set outside the encoded core, so each of them is written here.
int ResetPartyDoll(PartyDoll* party) {
    DollCore core = EmptyDollCore();
    ScrambleDollCore(&party->stored, &core);
    party->level = 1;
    party->hp = static_cast<std::int16_t>(ComputeStat(core, 1, kStatHp, 0));
    std::memset(party->sp, 0, sizeof(party->sp));
    party->status1 = 0;
    party->status2 = 0;
    party->status_counter = 0;
    return party->hp;
}

void BlankPartyDoll(PartyDoll* party) {
    DollCore core = EmptyDollCore();
    ScrambleDollCore(&party->stored, &core);
}

PartyDoll* InitBlankPartyDoll(PartyDoll* self) {
    BlankPartyDoll(self);
    return self;
}

std::uint16_t GetDollAbility(const DollCore& core) {
    // An ability_slot of 4 or more reads slot 0 instead of indexing past the four abilities.
    return GetDollForm(core.species, core.style).abilities[core.ability_slot < 4 ? core.ability_slot : 0];
}

std::uint16_t GetHeldItem(const BattleDoll& doll) {
    // Reads the accessory from the encoded party core, not the battle doll's load_accessory. A ref
    // that resolves to nothing gives 0.
    PartyDoll* party = ResolvePartyDollRef(doll.party_doll_ref);
    if (!party) return 0;
    DollCore core;
    UnscrambleDollCore(&party->stored, &core);
    return core.accessory;
}

void SetBattleDollAltForm(BattleDoll* doll, int on) {
    // With an unresolvable ref nothing changes, not even alt_form. Otherwise all six stats are
    // recomputed from the party core at the party level with the form flag, and the elements come
    // from the chosen form. Ability and display_style stay as they are.
    PartyDoll* party = ResolvePartyDollRef(doll->party_doll_ref);
    if (!party) return;
    DollCore core;
    UnscrambleDollCore(&party->stored, &core);
    doll->alt_form = on ? 1 : 0;
    doll->display_species = on ? kAltFormSpecies : static_cast<std::uint16_t>(doll->species);
    for (int i = 0; i < 6; ++i) {
        doll->stats[i] = static_cast<std::int16_t>(ComputeStat(core, party->level, i, on ? 1 : 0));
    }
    const DollForm& form =
        on ? GetDollForm(kAltFormSpecies, kAltFormStyle) : GetDollForm(doll->species, doll->style);
    doll->element1 = form.element1;
    doll->element2 = form.element2;
}

// ---- Loading a doll onto the field ----

std::uint16_t* ResolveConsumedAccessoryRef(std::uint32_t ref) {
    // Same encoding as party refs, except that 1 gives null: the blank party doll has no slot and
    // so no consumed-accessory field.
    if (ref < 2 || ref >= 14) return nullptr;
    std::uint32_t i = ref - 2;
    return &battle_sides[i / 6].slots[i % 6].consumed_accessory;
}

PartyDoll* GetBattleDollParty(const BattleDoll& doll) {
    PartyDoll* party = ResolvePartyDollRef(doll.party_doll_ref);
    // Callers always get a party doll, so the HP and ailment rules below never test for null.
    return party ? party : GetBlankPartyDoll();
}

namespace {

// The fields of a load that do not depend on which doll is loaded.
void ResetLoadFields(BattleDoll* d) {
    d->acted = 0;
    d->out = 0;
    d->skill_count = 0;
    d->opacity2 = 255.0f;
    d->turns_on_field = 0;
    d->hide_sprite = 0;
    d->load_accessory = 0;
    d->in_play = 0;
    d->switch_mode = 0;
    d->keep_on_load = 0;
    d->ailment7_turns = 0;
    d->ailment8_turns = 0;
    d->rampage_turns = 0;
    d->defence_barrier = 0;
    d->barrier_streak = 0;
    d->thorn_option = 0;
    d->lock_turns = 0;
    d->locked_slot = -1;
    d->tension_turns = 0;
    d->endure = 0;
    d->hold_foe = 0;
    d->reflect = 0;
    d->lost_element = 0;
    d->copy_field_skill = 0;
    d->cursed_slots[0] = -1;
    d->cursed_slots[1] = -1;
    d->curse_turns = 0;
    d->follow_counter = 0;
    d->electrified = 0;
    d->no_repeat = 0;
    d->no_repeat_slot = -1;
    d->extra_hits = 0;
    d->random_follow_up = 0;
    d->damage_dealt = 0;
    d->hp_lost = 0;
    d->prev_damage_dealt = 0;
    d->prev_hp_lost = 0;
    d->selected_slot = -1;
    d->current_skill = 0;
    d->prev_skill = 0;
    d->last_skill_used = 0;
    d->prev_selected_slot = -1;
    d->last_used_slot = -1;
    std::memset(d->trap_applied, 0, sizeof(d->trap_applied));
    d->disguised = 0;
    d->alt_form = 0;
    d->self_faint = 0;
    d->drunk = 1;
    d->entry_ability_done = 0;
    d->halving_turns = 0;
    d->element_gem = 0;
    d->floating_stone_shown = 0;
    d->halve_next_damage = 0;
    d->destiny_bond = 0;
    d->doomed = 0;
    d->choice_slot = -1;
    d->same_slot_uses = 0;
    d->flash2_colour = static_cast<std::int32_t>(KitPackColor(0, 0, 0));
    d->flash2_opacity = 0;
    d->consumed_accessory_ref = 0;
}

// The conditions a doll handed over keeps: stages, charges, the barrier option and the lingering marks.
void ClearHandOverFields(BattleDoll* d) {
    d->stage0 = 0;
    std::memset(d->stat_stages, 0, sizeof(d->stat_stages));
    d->critical_stage = 0;
    d->evasion_stage = 0;
    d->accuracy_stage = 0;
    std::memset(d->charge, 0, sizeof(d->charge));
    d->ring_size = 0;
    d->ring_opacity = 0;
    d->seal_counter = 0;
    d->confusion_turns = 0;
    d->flinch = 0;
    d->recharge_turns = 0;
    d->barrier_option_hp = 0;
    d->barrier_option = 0;
    d->always_hit_mark = 0;
    d->off_balance_turns = 0;
    d->bind_skill = 0;
    d->bind_turns = 0;
    d->drain_seed = 0;
    d->drowsy_turns = 0;
    d->rooted = 0;
    d->doom_turns = 0;
    d->thunder_charge = 0;
    d->death_mark = 0;
    d->butterfly = 0;
}

// Used both for the doll's own core and, through ApplyDisguise, for another doll's core; the real
// species, stats and elements are kept elsewhere.
void SetDisplayFromCore(BattleDoll* d, const DollCore& core, int level) {
    d->display_species = core.species;
    d->display_style = core.style;
    d->display_level = static_cast<std::uint8_t>(level);
    d->costume = core.costume;
    CopyName31(d->name, core.nickname);
}

}  // namespace

void InitBattleDoll(BattleDoll* doll, std::int32_t side_index, std::uint8_t keep) {
    // Rewrites the shared blank party doll each time, with an empty core and the level that core's
    // experience gives. The battle doll below then points at it with ref 1.
    PartyDoll* blank = GetBlankPartyDoll();
    DollCore core = EmptyDollCore();
    ScrambleDollCore(&blank->stored, &core);
    blank->level = static_cast<std::uint8_t>(LevelFromExp(core.exp, GetExpTable(), core.species));
    RefreshPartyDoll(blank);

    doll->element1 = 0;
    doll->element2 = 0;
    // The hand-over fields are cleared before ResetLoadFields runs, so the keep argument decides
    // them while keep_on_load is still the caller's value.
    if (keep == 0) ClearHandOverFields(doll);
    doll->side_index = side_index;
    for (int i = 0; i < 6; ++i)
        doll->stats[i] = static_cast<std::int16_t>(ComputeStat(core, blank->level, i, 0));
    // Always 1 here, because blank is the blank party doll.
    doll->party_doll_ref = MakePartyDollRef(blank);
    doll->species = core.species;
    doll->style = core.style;
    doll->bonus_stat = core.bonus_stat;
    doll->ability = GetDollAbility(core);
    for (int k = 0; k < 4; ++k) {
        doll->skills[k] = core.skills[k];
        doll->sp[k] = static_cast<std::int8_t>(blank->sp[k]);
        doll->slot_used[k] = 0;
    }
    ResetLoadFields(doll);
    SetDisplayFromCore(doll, core, blank->level);
}

void LoadBattleDollFromSlot(std::int32_t side_index, PartyDoll* slot_doll, BattleDoll* doll) {
    // keep_on_load is read before InitBattleDoll's ResetLoadFields zeroes it. Everything
    // InitBattleDoll set from the blank doll is then overwritten from the slot's core.
    InitBattleDoll(doll, side_index, doll->keep_on_load);
    DollCore core;
    UnscrambleDollCore(&slot_doll->stored, &core);
    doll->style = core.style;
    doll->species = core.species;
    doll->bonus_stat = core.bonus_stat;
    doll->party_doll_ref = MakePartyDollRef(slot_doll);
    doll->ability = GetDollAbility(core);
    const DollForm& form = GetDollForm(core.species, core.style);
    doll->element1 = form.element1;
    doll->element2 = form.element2;

    doll->load_accessory = core.accessory;
    for (int i = 0; i < 6; ++i)
        doll->stats[i] = static_cast<std::int16_t>(ComputeStat(core, slot_doll->level, i, 0));
    // The consumed-accessory field lives in the same party slot as the doll.
    doll->consumed_accessory_ref = doll->party_doll_ref >= 2 ? doll->party_doll_ref : 0;

    doll->skill_count = 0;
    for (int k = 0; k < 4; ++k) {
        doll->skills[k] = core.skills[k];
        doll->sp[k] = static_cast<std::int8_t>(slot_doll->sp[k]);
        doll->slot_used[k] = 0;
        // skill_count counts only non-zero skills; for example, skills {5, 0, 9, 0} give 2.
        if (core.skills[k] != 0) ++doll->skill_count;
    }
    SetDisplayFromCore(doll, core, slot_doll->level);
    // A doll loaded with 0 HP is marked out at once.
    if (slot_doll->hp == 0) doll->out = 1;

    const int max_hp = doll->stats[0];
    // Integer division comes before the float conversion. For example, HP 57 of 120 gives 57 * 190
    // / 120 = 90, so 90.0. A max HP of 0 or less gives an empty bar instead of a division by zero.
    const float bar = max_hp > 0 ? static_cast<float>(slot_doll->hp * 190 / max_hp) : 0.0f;
    doll->hp_bar_drop = bar;
    doll->hp_bar_now = bar;
    doll->hp_bar_rise = bar;
    // Half is integer division. With a max HP of 121 the limit is 60: HP 60 switches ability 311
    // to the alternate form, HP 61 does not.
    if (slot_doll->hp <= doll->stats[0] / 2 && doll->ability == 311) SetBattleDollAltForm(doll, 1);
}

void LoadActiveDoll(BattleSide* side) {
    // 255 means no active doll, so the record holds the blank doll with no hand-over fields kept.
    if (side->active_slot == 255) {
        InitBattleDoll(&side->doll, side->side_index, 0);
        return;
    }
    // A slot from outside (a replay's side record) is bounded where it indexes the party.
    const int active = side->active_slot < 6 ? side->active_slot : 0;
    LoadBattleDollFromSlot(side->side_index, &side->slots[active].party_doll, &side->doll);
    // Searches from slot 5 down to 0 and takes the first doll with a species, HP above 0 and an
    // ability other than 284. The active doll itself always fails the ability test. If no doll
    // qualifies, the doll shows itself.
    if (side->doll.ability == 284) {
        for (int k = 5; k >= 0; --k) {
            const PartyDoll& other = side->slots[k].party_doll;
            DollCore core;
            UnscrambleDollCore(&other.stored, &core);
            if (core.species == 0 || GetDollAbility(core) == 284 || other.hp <= 0) continue;
            side->doll.disguised = 1;
            ApplyDisguise(&side->doll, &other);
            break;
        }
    }
    // Marks the slot as sent in. This uses the bounded slot, so the same slot that was loaded is
    // the one marked.
    side->slots[active].participation = 0;
}

// Changes only the display fields; species, stats, elements and ability stay the doll's own.
void ApplyDisguise(BattleDoll* doll, const PartyDoll* other) {
    DollCore core;
    UnscrambleDollCore(&other->stored, &core);
    SetDisplayFromCore(doll, core, other->level);
}

// ---- Stat stages ----

namespace {

// Types 1 to 5 map to stat_stages[0] to [4]. Types 0, 6 and 10 or more have no stage byte, and
// stage0 is never reached from here.
std::int8_t* StageByte(BattleDoll* doll, std::uint8_t type) {
    if (type >= 1 && type <= 5) return &doll->stat_stages[type - 1];
    if (type == kStatTypeAccuracy) return &doll->accuracy_stage;
    if (type == kStatTypeEvasion) return &doll->evasion_stage;
    if (type == kStatTypeCritical) return &doll->critical_stage;
    return nullptr;
}

// The critical stage is held in 0 to 2, every other stage in -6 to 6. For example, stage 5 with
// delta +3 gives 6.
int StageTarget(std::uint8_t type, int stage, int delta) {
    if (type == kStatTypeCritical) return std::clamp(stage + delta, 0, 2);
    return std::clamp(stage + delta, -6, 6);
}

}  // namespace

std::int32_t ClampStatStage(const BattleDoll& doll, std::int8_t delta, std::uint8_t type, std::uint8_t use_ability) {
    int d = delta;
    // With use_ability set, ability 264 reverses the change: +2 becomes -2. AddStatStage never
    // looks at the ability, so it applies its delta as given.
    if (use_ability && doll.ability == 264) d = -d;
    // const_cast only lets the read share StageByte; nothing is written through the pointer.
    const std::int8_t* stage = StageByte(const_cast<BattleDoll*>(&doll), type);
    if (!stage) return 0;
    return StageTarget(type, *stage, d) - *stage;
}

std::int32_t AddStatStage(BattleDoll* doll, std::int8_t delta, std::uint8_t type) {
    std::int8_t* stage = StageByte(doll, type);
    if (!stage) return 0;
    const int old = *stage;
    // For example, a critical stage of 1 with delta +3 becomes 2, and 1 is returned, not 3.
    const int target = StageTarget(type, old, delta);
    *stage = static_cast<std::int8_t>(target);
    return target - old;
}

std::int32_t GetStatStage(std::uint8_t type, const BattleDoll& doll) {
    const std::int8_t* stage = StageByte(const_cast<BattleDoll*>(&doll), type);
    return stage ? *stage : 0;
}

// ---- HP and state ----

int IsDollInPlay(const BattleDoll& doll) {
    const PartyDoll* party = GetBattleDollParty(doll);
    // HP is read from the party doll, so a doll at 0 HP counts as not in play even before out is
    // set.
    return doll.out == 0 && doll.in_play != 0 && party->hp >= 1 && doll.self_faint == 0 && doll.doomed == 0;
}

bool DollHasAilment(const BattleDoll& doll, std::uint8_t ailment) {
    return PartyDollHasStatus(GetBattleDollParty(doll), ailment);
}

// Status 0 is treated as "no ailment", so holding any ailment is the negation of holding status 0.
bool DollHasAnyAilment(const BattleDoll& doll) { return !PartyDollHasStatus(GetBattleDollParty(doll), 0); }

bool DollHasElement(const BattleDoll& doll, std::uint8_t element) {
    return doll.element1 == element || doll.element2 == element;
}

int GetHealState(const BattleDoll& doll) {
    // The order of the checks decides overlaps: a doll out of play gives -1 even at full HP, and
    // full HP gives 1 even when the doll holds ailment 5.
    if (!IsDollInPlay(doll)) return -1;
    PartyDoll* party = GetBattleDollParty(doll);
    if (party->hp >= GetPartyDollStat(party, kStatHp, 0)) return 1;
    return DollHasAilment(doll, 5) ? 2 : 0;
}

std::int16_t GetDollMaxHp(const BattleDoll& doll) {
    return static_cast<std::int16_t>(GetPartyDollStat(GetBattleDollParty(doll), kStatHp, 0));
}

std::int32_t DamageDoll(BattleDoll* doll, std::int16_t amount) {
    PartyDoll* party = GetBattleDollParty(*doll);
    const int old_hp = party->hp;
    // At least 1 HP is taken, and HP stops at 0. HP 30 with amount 0 loses 1 and returns 1; HP 5
    // with amount 40 ends at 0 and returns 5.
    const int hp = std::max(old_hp - std::max<int>(amount, 1), 0);
    party->hp = static_cast<std::int16_t>(hp);
    return old_hp - hp;
}

int HealDoll(BattleDoll* doll, std::int32_t amount) {
    // Amounts below 1 are raised to 1 before AddPartyDollHp applies them.
    return AddPartyDollHp(GetBattleDollParty(*doll), std::max<std::int32_t>(amount, 1));
}

// ---- The side ----

PartyDoll* GetActivePartyDoll(BattleSide* side) {
    // Null for 255 and for any slot of 6 or more, whereas LoadActiveDoll falls back to slot 0.
    if (side->active_slot >= 6) return nullptr;
    return &side->slots[side->active_slot].party_doll;
}

int CanSwitchToSlot(std::uint8_t slot, const BattleSide& side) {
    if (slot >= 6) return 0;
    const PartyDoll& party = side.slots[slot].party_doll;
    // A target needs a stored species, HP above 0 and must not be the active slot.
    return StoredDollSpecies(party.stored) != 0 && party.hp > 0 && slot != side.active_slot;
}

std::int32_t SideHpTotal(const BattleSide& side) {
    std::int32_t total = 0;
    for (const PartySlot& slot : side.slots) {
        if (StoredDollSpecies(slot.party_doll.stored) != 0) total += slot.party_doll.hp;
    }
    return total;
}

double SideHpRatio(const BattleSide& side) {
    std::int64_t hp = 0, max_hp = 0;
    for (const PartySlot& slot : side.slots) {
        if (StoredDollSpecies(slot.party_doll.stored) == 0) continue;
        hp += slot.party_doll.hp;
        // Sums run in 64 bits, and empty slots add nothing to either sum.
        max_hp += GetPartyDollStat(&slot.party_doll, kStatHp, 0);
    }
    // A side without dolls has no share; never divide by zero.
    if (max_hp <= 0) return 0.0;
    // Scaled to 0..255: 150 HP of 300 gives 127.5.
    return static_cast<double>(hp) * 255.0 / static_cast<double>(max_hp);
}

// ---- Per use and per turn ----

void ResetSpriteDrawRecord(BattleDoll* doll) {
    // The draw defaults: no slide, full opacity, scale 1, a white first flash and a black second
    // flash, both at opacity 0. The ring fields are left as they are.
    doll->slide_x = 0;
    doll->slide_y = 0;
    doll->opacity = 255.0f;
    doll->scale_x = 1.0f;
    doll->scale_y = 1.0f;
    doll->angle = 0;
    doll->flash1_colour = static_cast<std::int32_t>(KitPackColor(255, 255, 255));
    doll->flash1_opacity = 0;
    doll->mosaic = 0;
    doll->opacity2 = 255.0f;
    doll->flash2_colour = static_cast<std::int32_t>(KitPackColor(0, 0, 0));
    doll->flash2_opacity = 0;
    doll->stripe_mode = 0;
    doll->stripe_opacity = 0;
    doll->hide_sprite = 0;
}

void AdvanceDollTurn(BattleDoll* doll) {
    // Moves this turn's figures into the prev fields and clears them. selected_slot is copied but
    // not cleared.
    doll->prev_damage_dealt = doll->damage_dealt;
    doll->prev_hp_lost = doll->hp_lost;
    doll->damage_dealt = 0;
    doll->hp_lost = 0;
    doll->prev_skill = doll->current_skill;
    doll->current_skill = 0;
    doll->last_skill_received = 0;
    doll->prev_selected_slot = doll->selected_slot;
    doll->turns_on_field += 1;
    doll->acted = 0;
    doll->drunk = static_cast<std::uint8_t>(1 - doll->drunk);
}

namespace {
// One scratch record shared by every doll; each GetEffectiveSkill call overwrites what the
// previous call returned.
SkillRecord effective_skill;

// The field-dependent skills double their power in a byte: a power of 128 or more wraps (200 gives
// 144). Battles and replays are made with this rule, so it stays.
std::uint8_t DoublePower(std::uint8_t power) { return static_cast<std::uint8_t>(power * 2); }
}  // namespace

const SkillRecord& GetEffectiveSkill(BattleDoll* doll) {
    effective_skill = GetSkillRecord(doll->current_skill);
    SkillRecord& s = effective_skill;
    const FieldState& field = *GetFieldState();
    // Suppressed weather reads as 0 for every rule below, so neither rule 160 nor the
    // effect-chance rule sees it.
    const int weather = field.weather_suppressed ? 0 : field.weather;
    if (s.rule_effect_id == 160) {
        static constexpr std::uint8_t kWeatherElement[5] = {0, 7, 9, 10, 5};
        if (weather >= 1 && weather <= 4) {
            s.element = kWeatherElement[weather];
            s.power = DoublePower(s.power);
        }
    }
    if (s.rule_effect_id == 161) {
        static constexpr std::uint8_t kTerrainElement[5] = {0, 4, 2, 6, 3};
        if (field.terrain >= 1 && field.terrain <= 4) {
            s.element = kTerrainElement[field.terrain];
            s.power = DoublePower(s.power);
        }
    }
    doll->converted = 0;
    // Only element 1 is converted; abilities 165 to 178 map to elements 2 to 15, so 170 gives 7.
    // converted is rewritten on every call.
    if (s.element == 1 && doll->ability >= 165 && doll->ability <= 178) {
        s.element = static_cast<std::uint8_t>(doll->ability - 163);
        doll->converted = 1;
    }
    if (doll->ability == 272 && s.category == 2) s.priority = static_cast<std::int8_t>(s.priority + 1);
    // Weather 1 clears the effect chance whatever the skill.
    if (weather == 1 || doll->ability == 258) s.effect_chance = 0;
    // Runs last, so electrified overrides the weather, terrain and ability changes, except for
    // element 16 and category 2.
    if (doll->electrified && s.element != 16 && s.category != 2) s.element = 8;
    return s;
}

// The battle's records: the two BattleSides with their PartySlots and active BattleDoll, and the field's
// weather and terrain. The sides are written raw into replay files, so every offset is exact. Also the
// small party-doll helpers that the menus and the data code share with the battle.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/doll_records.h"

#pragma pack(push, 1)
struct PartySlot {
    PartyDoll party_doll;
    std::uint16_t start_accessory;     // put back on the doll when the battle ends
    std::uint16_t consumed_accessory;  // set and cleared by the held-item rules
    std::uint8_t participation;        // side 0: 1 able and not yet sent in, 3 not able at start, 0 sent in
    std::uint8_t reserved;
};

struct BattleDoll {
    std::int8_t stage0;
    std::int8_t stat_stages[5];  // stat types 1-5
    std::int8_t critical_stage;
    std::int8_t evasion_stage;
    std::int8_t accuracy_stage;
    std::uint16_t display_species;
    std::uint8_t display_style;
    std::uint8_t display_level;
    char name[32];
    std::uint8_t costume;
    // Sprite draw record.
    float slide_x;
    float slide_y;
    float opacity;
    float scale_x;
    float scale_y;
    float angle;
    std::int32_t flash1_colour;
    float flash1_opacity;
    std::int32_t mosaic;
    float opacity2;
    std::int32_t flash2_colour;
    float flash2_opacity;
    std::int32_t stripe_mode;
    float stripe_opacity;
    std::uint8_t hide_sprite;
    float ring_size;
    float ring_opacity;
    std::int32_t side_index;
    std::uint32_t party_doll_ref;  // see ResolvePartyDollRef; stale in a replay file
    std::uint16_t species;
    std::uint8_t style;
    std::uint16_t ability;
    std::uint8_t bonus_stat;
    std::int16_t stats[6];
    std::uint16_t skills[4];
    std::int8_t sp[4];
    std::int32_t skill_count;
    std::uint8_t element1;
    std::uint8_t element2;
    std::uint16_t load_accessory;
    std::uint8_t in_play;
    std::uint8_t switch_mode;
    std::uint8_t pose;
    float hp_bar_drop;
    float hp_bar_now;
    float hp_bar_rise;
    std::uint8_t acted;
    std::int32_t turns_on_field;
    std::uint8_t out;
    std::uint8_t slot_used[4];
    std::int32_t ailment7_turns;
    std::int32_t ailment8_turns;
    std::int32_t seal_counter;
    std::int32_t confusion_turns;
    std::uint8_t flinch;
    std::int32_t recharge_turns;
    std::int32_t charge[4];
    std::int16_t barrier_option_hp;
    std::uint8_t barrier_option;
    std::uint8_t keep_on_load;
    std::uint8_t always_hit_mark;
    std::int32_t off_balance_turns;
    std::uint16_t bind_skill;
    std::int32_t bind_turns;
    std::int32_t rampage_turns;
    std::uint8_t defence_barrier;
    std::int32_t barrier_streak;
    std::uint8_t thorn_option;
    std::int32_t lock_turns;
    std::int32_t locked_slot;
    std::int32_t tension_turns;
    std::uint8_t endure;
    std::uint8_t drain_seed;
    std::uint8_t hold_foe;
    std::uint8_t reflect;
    std::uint8_t lost_element;
    std::uint8_t copy_field_skill;
    std::int32_t drowsy_turns;
    std::uint8_t rooted;
    std::int32_t doom_turns;
    std::uint8_t thunder_charge;
    std::uint8_t death_mark;
    std::int32_t cursed_slots[2];
    std::int32_t curse_turns;
    std::int32_t follow_counter;
    std::uint8_t electrified;
    std::uint8_t no_repeat;
    std::int32_t no_repeat_slot;
    std::uint8_t butterfly;
    std::int32_t extra_hits;
    std::int32_t random_follow_up;
    std::int16_t damage_dealt;
    std::int16_t hp_lost;
    std::int16_t prev_damage_dealt;
    std::int16_t prev_hp_lost;
    std::uint16_t last_skill_received;
    std::uint16_t current_skill;
    std::uint16_t prev_skill;
    std::uint16_t last_skill_used;
    std::int32_t selected_slot;
    std::int32_t prev_selected_slot;
    std::int32_t last_used_slot;
    std::uint8_t trap_applied[4];
    std::uint8_t disguised;
    std::uint8_t alt_form;
    std::uint8_t converted;
    std::uint8_t self_faint;
    std::uint8_t drunk;
    std::uint8_t entry_ability_done;
    std::int32_t halving_turns;
    std::uint32_t consumed_accessory_ref;  // stale in a replay file
    std::uint8_t element_gem;
    std::uint8_t floating_stone_shown;
    std::uint8_t halve_next_damage;
    std::uint8_t destiny_bond;
    std::uint8_t doomed;
    std::int32_t choice_slot;
    std::int32_t same_slot_uses;
    std::int32_t faint_order;
    std::int32_t slower_by_speed;
    std::int32_t acts_second;
    // Bytes 375-397 describe the side, not the doll: no load touches them.
    std::int8_t field_barrier_turns;
    std::int8_t field_protect_turns;
    std::int8_t rainbow_turns;
    std::int8_t veil_turns;
    std::int8_t tailwind_turns;
    std::int8_t fainted_recently;
    std::int8_t power_spot_turns;
    std::uint8_t power_spot_second;
    std::int16_t power_spot_heal;
    std::int16_t power_spot_heal2;
    std::uint8_t white_lily;
    std::uint8_t stealth_trap;
    std::uint8_t bind_trap;
    std::int32_t poison_trap_layers;
    std::int32_t mine_trap_layers;
};

struct BattleSide {
    std::uint8_t seat;
    char handler_name[32];
    std::int32_t side_index;
    std::uint8_t active_slot;  // 0-5, 255 none
    PartySlot slots[6];
    BattleDoll doll;
};

struct FieldState {
    std::uint8_t weather;  // 0 none, 1-4
    std::uint8_t terrain;  // 0 none, 1-4
    std::uint8_t shown_weather;
    std::uint8_t shown_terrain;
    std::int32_t weather_turns;
    std::int32_t terrain_turns;
    std::uint16_t last_field_skill;
    std::uint8_t weather_suppressed;
    std::uint8_t spare;
};
#pragma pack(pop)

static_assert(sizeof(PartySlot) == 165);
static_assert(offsetof(PartySlot, participation) == 163);
static_assert(offsetof(BattleDoll, display_species) == 9);
static_assert(offsetof(BattleDoll, costume) == 45);
static_assert(offsetof(BattleDoll, slide_x) == 46);
static_assert(offsetof(BattleDoll, scale_y) == 62);
static_assert(offsetof(BattleDoll, hide_sprite) == 102);
static_assert(offsetof(BattleDoll, party_doll_ref) == 115);
static_assert(offsetof(BattleDoll, stats) == 125);
static_assert(offsetof(BattleDoll, skill_count) == 149);
static_assert(offsetof(BattleDoll, element1) == 153);
static_assert(offsetof(BattleDoll, acted) == 172);
static_assert(offsetof(BattleDoll, charge) == 203);
static_assert(offsetof(BattleDoll, off_balance_turns) == 224);
static_assert(offsetof(BattleDoll, defence_barrier) == 238);
static_assert(offsetof(BattleDoll, drowsy_turns) == 262);
static_assert(offsetof(BattleDoll, cursed_slots) == 273);
static_assert(offsetof(BattleDoll, no_repeat_slot) == 291);
static_assert(offsetof(BattleDoll, damage_dealt) == 304);
static_assert(offsetof(BattleDoll, current_skill) == 314);
static_assert(offsetof(BattleDoll, selected_slot) == 320);
static_assert(offsetof(BattleDoll, trap_applied) == 332);
static_assert(offsetof(BattleDoll, alt_form) == 337);
static_assert(offsetof(BattleDoll, consumed_accessory_ref) == 346);
static_assert(offsetof(BattleDoll, choice_slot) == 355);
static_assert(offsetof(BattleDoll, acts_second) == 371);
static_assert(offsetof(BattleDoll, field_barrier_turns) == 375);
static_assert(offsetof(BattleDoll, power_spot_heal) == 383);
static_assert(offsetof(BattleDoll, poison_trap_layers) == 390);
static_assert(sizeof(BattleDoll) == 398);
static_assert(offsetof(BattleSide, active_slot) == 37);
static_assert(offsetof(BattleSide, slots) == 38);
static_assert(offsetof(BattleSide, doll) == 1028);
static_assert(sizeof(BattleSide) == 1426);
static_assert(sizeof(FieldState) == 16);

// The two sides: 0 the local player, 1 the opponent.
extern BattleSide battle_sides[2];

// Stat types of the stage rules: 1-5 the stats, 7 accuracy, 8 evasion, 9 critical rate.
constexpr std::uint8_t kStatTypeAccuracy = 7;
constexpr std::uint8_t kStatTypeEvasion = 8;
constexpr std::uint8_t kStatTypeCritical = 9;
constexpr std::uint16_t kNoUsableSkill = 27;  // the fallback attack of a doll with no usable skill
constexpr float kHpBarWidth = 190.0f;

// The run-time form of a battle doll's party_doll_ref: 0 none, 1 the blank party doll, 2 + side x 6 +
// slot a party slot of battle_sides. Refs read from a replay are stale and never resolved unchecked.
std::uint32_t MakePartyDollRef(const PartyDoll* party);
PartyDoll* ResolvePartyDollRef(std::uint32_t ref);
// The blank party doll (an empty doll at level 1) that a battle doll without a doll refers to.
PartyDoll* GetBlankPartyDoll();

// Stores an encoded blank core, level 1, the HP of level 1, no SP, no ailments -> that HP.
int ResetPartyDoll(PartyDoll* party);
// Stores an encoded blank core; the other fields stay as they are.
void BlankPartyDoll(PartyDoll* party);
PartyDoll* InitBlankPartyDoll(PartyDoll* self);
// The ability id of a core's species, style and ability slot.
std::uint16_t GetDollAbility(const DollCore& core);

// ---- Loading a doll onto the field ----
// Loads the blank party doll into the record; with keep 1 the conditions kept on hand-over survive.
void InitBattleDoll(BattleDoll* doll, std::int32_t side_index, std::uint8_t keep);
// Loads a party doll of a slot into the record (keeping the hand-over fields when keep_on_load is set).
void LoadBattleDollFromSlot(std::int32_t side_index, PartyDoll* slot_doll, BattleDoll* doll);
// Loads the side's active slot into its doll, with the disguise of ability 284.
void LoadActiveDoll(BattleSide* side);
// Shows another party doll's species, style, level, costume and name in the display fields.
void ApplyDisguise(BattleDoll* doll, const PartyDoll* other);

// ---- Stat stages ----
// The part of delta that can be applied to the stage of that stat type (ability 264 turns it round
// when use_ability is set); writes nothing.
std::int32_t ClampStatStage(const BattleDoll& doll, std::int8_t delta, std::uint8_t type, std::uint8_t use_ability);
// Adds delta within the limits -> the change applied (0 for a type without a stage).
std::int32_t AddStatStage(BattleDoll* doll, std::int8_t delta, std::uint8_t type);
std::int32_t GetStatStage(std::uint8_t type, const BattleDoll& doll);

// ---- HP and state ----
// The party doll a battle doll refers to; a stale or missing reference reads the blank party doll.
PartyDoll* GetBattleDollParty(const BattleDoll& doll);
int IsDollInPlay(const BattleDoll& doll);
// -1 not in play, 1 HP full, 2 holds ailment 5 (no healing), 0 may be healed. Normalises the status slots.
int GetHealState(const BattleDoll& doll);
std::int16_t GetDollMaxHp(const BattleDoll& doll);
// HP changes of the battle: at least 1, within 0..max HP -> what actually changed.
std::int32_t DamageDoll(BattleDoll* doll, std::int16_t amount);
int HealDoll(BattleDoll* doll, std::int32_t amount);
// A doll's ailments, status slot 2 moved into an empty slot 1 first.
bool DollHasAilment(const BattleDoll& doll, std::uint8_t ailment);
bool DollHasAnyAilment(const BattleDoll& doll);
// Whether either of the doll's two elements is `element`.
bool DollHasElement(const BattleDoll& doll, std::uint8_t element);

// ---- The side ----
PartyDoll* GetActivePartyDoll(BattleSide* side);
int CanSwitchToSlot(std::uint8_t slot, const BattleSide& side);
std::int32_t SideHpTotal(const BattleSide& side);
double SideHpRatio(const BattleSide& side);

// ---- Per use and per turn ----
void ResetSpriteDrawRecord(BattleDoll* doll);
void AdvanceDollTurn(BattleDoll* doll);
// The doll's current skill as it acts now (weather, terrain, abilities and electrified applied): a
// scratch record valid until the next call.
const SkillRecord& GetEffectiveSkill(BattleDoll* doll);
// The slot's consumed-accessory field that a battle doll refers to (null when it refers to none).
std::uint16_t* ResolveConsumedAccessoryRef(std::uint32_t ref);

// The accessory held by a battle doll's party doll (0 without one).
std::uint16_t GetHeldItem(const BattleDoll& doll);
// Switches the alternate form (species 300 style 1) of a battle doll on or off.
void SetBattleDollAltForm(BattleDoll* doll, int on);

// The end-of-turn phase (see end_of_turn.h). Run once a frame by the battle's frame driver while phase
// 14 heads the queue; its progress stays in end_of_turn between frames.
#include "battle/end_of_turn.h"

#include <algorithm>
#include <cstdio>

#include "app/message_window.h"
#include "app/sound.h"
#include "app/text_draw.h"
#include "battle/abilities.h"
#include "battle/ailments.h"
#include "battle/battle_command.h"
#include "battle/battle_end.h"
#include "battle/battle_frame.h"
#include "battle/battle_message.h"
#include "battle/battle_records.h"
#include "battle/battle_setup.h"
#include "battle/command_rules.h"
#include "battle/held_items.h"
#include "battle/opponent_ai.h"
#include "battle/send_out_phase.h"
#include "battle/status_anims.h"
#include "battle/turn_exchange.h"
#include "battle/turn_phase_steps.h"
#include "battle/weather.h"
#include "data/data_tables.h"
#include "effects/core/skill_gr.h"

// All progress of the phase: step, position in the speed order, sub-step, pass counter, message
// hold and the amounts carried between frames.
EndOfTurnState end_of_turn;

namespace {

// Terrain 2, under which heals become losses (see HealOrSap and RunDrainSeed).
constexpr std::uint8_t kTerrainVermilion = 2;
constexpr std::uint8_t kWeatherYellowSand = 4;
constexpr std::uint16_t kAbilityNoSideDamage = 297;
constexpr std::uint16_t kAbilityPoisonHeals = 193;
constexpr std::uint16_t kAbilityCalmsWeather = 117;
constexpr std::uint16_t kAbilityNoAccessory = 245;
constexpr std::uint16_t kAbilitySharedSeed = 303;
constexpr std::uint16_t kAbilitySlowStart = 268;
constexpr std::uint16_t kBindBand = 278;
constexpr std::uint16_t kDrainRoot = 274;
constexpr std::uint16_t kDrainEffectSkill = 1023;
constexpr std::uint8_t kAilmentStop = 9;
// Frames of the sand damage blink.
constexpr int kSandBlinkFrames = 20;

// Results of one frame of a step.
constexpr int kDone = 0;   // the step is over: the next one follows in this frame
constexpr int kBusy = 1;   // the step goes on next frame
constexpr int kYield = 2;  // another phase runs next; this one resumes at the step it set
constexpr int kJump = 3;   // the step set another step, which follows in this frame
constexpr int kLeft = -1;  // the phase was popped

// Sub-steps of a heal that terrain 2 may turn into a loss.
constexpr std::int32_t kHealDecide = 10;
constexpr std::int32_t kHealAnim = 11;
constexpr std::int32_t kHealMessage = 12;

EndOfTurnState& e = end_of_turn;

BattleDoll& Cur() { return e.current->doll; }
BattleDoll& Oth() { return e.other->doll; }
// Clamps to 0..32767 so the amount fits an int16: 40000 becomes 32767 and a negative amount 0.
std::int16_t Amount16(std::int32_t amount) { return static_cast<std::int16_t>(std::clamp(amount, 0, 32767)); }
FieldState& Field() { return *GetFieldState(); }

void SelectPosition(int position) {
    // The speed order decides which side acts at positions 0 and 1.
    e.side = SideAtSpeedPosition(position);
    e.current = &battle_sides[e.side];
    e.other = &battle_sides[e.side ^ 1];
}

// Runs fn for the doll of the first side of the speed order, then of the second.
template <class Fn>
int ForBothSides(Fn fn) {
    // Resumes at e.position; after each side it clears sub and hold so the next side starts fresh,
    // and it leaves position at 2 when done. A kBusy return keeps the position for the next frame.
    while (e.position < 2) {
        SelectPosition(e.position);
        if (fn() == kBusy) return kBusy;
        ++e.position;
        e.sub = 0;
        e.hold = 0;
    }
    return kDone;
}

// A message naming the current doll first (and `second` after it where the text has two names).
int SayDoll(const char* format, const char* second = "") {
    char name[kBattleNameBytes];
    FormatBattleDollName(name, e.side);
    char text[kBattleMessageBytes];
    // Both names are passed; a format with one %s ignores the second.
    std::snprintf(text, sizeof(text), format, name, second);
    // The message runs across frames, with e.hold as its progress.
    return RunBattleMessage(text, &e.hold) ? kBusy : kDone;
}

// Heals the current doll by `amount`, or on terrain 2 takes it away; the caller sets kHealDecide.
int HealOrSap(std::int32_t amount, const char* heal_format, const char* sap_format) {
    // e.amount carries the amount across frames; a heal state of -1 ends the step silently.
    BattleDoll& doll = Cur();
    if (e.sub == kHealDecide) {
        const int state = GetHealState(doll);
        if (state == -1) return kDone;
        e.amount = amount;
        // Terrain 2 is tested before the heal state, so a doll that could not be healed still
        // loses the amount there.
        if (Field().terrain == kTerrainVermilion) {
            DamageDoll(&doll, Amount16(amount));
            e.sapped = 1;
            e.sub = kHealMessage;
        } else if (state != 0) {
            return kDone;
        } else {
            e.sapped = 0;
            StartRecoveryAnim(e.side);
            e.sub = kHealAnim;
        }
    }
    if (e.sub == kHealAnim) {
        if (RunRecoveryAnim()) return kBusy;
        // HP is added only once the recovery animation ends.
        HealDoll(&doll, e.amount);
        e.sub = kHealMessage;
    }
    return SayDoll(e.sapped ? sap_format : heal_format);
}

// ---- First half: resets, damage and heals ----

void Resets() {
    // The stat stages are snapshotted before anything else of this end of turn runs.
    SnapshotStatStages();
    for (BattleSide& side : battle_sides) {
        BattleDoll& doll = side.doll;
        doll.flinch = 0;
        if (doll.fainted_recently > 0) --doll.fainted_recently;
        if (doll.recharge_turns > 0) --doll.recharge_turns;
        for (int k = 0; k < 4; ++k) {
            if (doll.charge[k] > 0) --doll.charge[k];
        }
        // Counts consecutive turns ending with defence_barrier or endure set; a turn without
        // either resets it to 0.
        doll.barrier_streak = (doll.defence_barrier || doll.endure) ? doll.barrier_streak + 1 : 0;
        doll.defence_barrier = 0;
        doll.thorn_option = 0;
        doll.endure = 0;
        doll.reflect = 0;
        if (doll.lost_element) {
            doll.lost_element = 0;
            // 0 and 16 become 7, then a duplicate second element is cleared: elements 0 and 7
            // become 7 and 0.
            if (doll.element1 == 0 || doll.element1 == 16) doll.element1 = 7;
            if (doll.element2 == 0 || doll.element2 == 16) doll.element2 = 7;
            if (doll.element1 == doll.element2) doll.element2 = 0;
        }
        // no_repeat records the slot chosen this turn.
        if (doll.no_repeat) doll.no_repeat_slot = doll.selected_slot;
    }
}

int Doom() {
    BattleDoll& doll = Cur();
    if (e.sub == 0) {
        if (!IsDollInPlay(doll) || doll.doom_turns <= 0) return kDone;
        // The counter steps down once; reaching 0 deals 999. With 3 turns left the countdown
        // message shows 2; the turn it hits 0 shows the arrival message.
        if (--doll.doom_turns == 0) DamageDoll(&doll, 999);
        e.sub = 1;
    }
    if (doll.doom_turns > 0) {
        char turns[16];
        FormatFullWidthNumber(turns, sizeof(turns), doll.doom_turns, 1);
        return SayDoll("%sは %sターン後に\\n破滅が 訪れる！", turns);
    }
    return SayDoll("%sに 破滅が 訪れた！");
}

int PowerSpot() {
    BattleDoll& doll = Cur();
    if (e.sub == 0) {
        // Acts only on the turn the counter reaches 0.
        if (doll.power_spot_turns <= 0 || --doll.power_spot_turns > 0) return kDone;
        doll.power_spot_turns = 0;
        std::int32_t amount = doll.power_spot_heal;
        if (Field().terrain == kTerrainVermilion) {
            // On terrain 2 the loss is capped at a quarter of max HP and the cap stored: heal 80
            // at max 200 becomes 50.
            amount = std::min<std::int32_t>(amount, GetDollMaxHp(doll) / 4);
            doll.power_spot_heal = static_cast<std::int16_t>(amount);
        }
        e.amount = amount;
        e.sub = kHealDecide;
    }
    if (HealOrSap(e.amount, "%sは パワースポットの\\n恩恵を 受けた！", "%sは パワースポットの\\n瘴気に 当てられた……"))
        return kBusy;
    // A queued second power spot fires at the next end of turn with its own amount.
    if (doll.power_spot_second) {
        doll.power_spot_turns = 1;
        doll.power_spot_second = 0;
        doll.power_spot_heal = doll.power_spot_heal2;
    }
    return kDone;
}

int WeatherExpiry() {
    FieldState& field = Field();
    if (e.sub == 0) {
        // Weather counts down once per end of turn, not per side; at 0 it clears and plays the
        // change.
        if (field.weather_turns <= 0 || --field.weather_turns > 0) return kDone;
        field.weather = 0;
        StartWeatherChange();
        e.sub = 1;
    }
    return RunWeatherChange() ? kBusy : kDone;
}

bool SandProof(const BattleDoll& doll, const BattleDoll& other) {
    const std::uint16_t a = doll.ability;
    // Elements 5 or 6, abilities 104..106, kAbilityCalmsWeather, kAbilityNoSideDamage, or the
    // other doll having kAbilityCalmsWeather keep the doll out of the sand.
    return DollHasElement(doll, 5) || DollHasElement(doll, 6) || (a >= 104 && a <= 106) || a == kAbilityCalmsWeather ||
           a == kAbilityNoSideDamage || other.ability == kAbilityCalmsWeather;
}

int YellowSand() {
    BattleDoll& doll = Cur();
    if (e.sub == 0) {
        const FieldState& field = Field();
        if (field.weather != kWeatherYellowSand || field.weather_suppressed || !IsDollInPlay(doll) ||
            SandProof(doll, Oth()))
            return kDone;
        // A sixteenth of max HP: max 150 takes 9.
        DamageDoll(&doll, Amount16(GetDollMaxHp(doll) / 16));
        PlaySe(60);
        e.frame = 0;
        e.sub = 1;
    }
    if (e.sub == 1) {
        if (e.frame < kSandBlinkFrames) {
            // For 20 frames the sprite shows while frame % 6 is 0 or 1 and hides otherwise, then
            // it shows again.
            doll.hide_sprite = e.frame % 6 < 2 ? 0 : 1;
            ++e.frame;
            return kBusy;
        }
        doll.hide_sprite = 0;
        e.sub = 2;
    }
    return SayDoll("%sは 黄砂の\\nダメージを 受けた！");
}

int EndOfTurnAbility() {
    if (e.sub == 0) {
        if (!IsDollInPlay(Cur())) return kDone;
        // ability_state and ability_frame are shared with RunEndOfTurnAbility, so they are cleared
        // before it runs.
        end_of_turn_ability_side = e.side;
        ability_state = 0;
        ability_frame = 0;
        e.sub = 1;
    }
    return RunEndOfTurnAbility() ? kBusy : kDone;
}

int Butterfly() {
    if (e.sub == 0) {
        if (!Cur().butterfly) return kDone;
        e.sub = kHealDecide;
    }
    return HealOrSap(GetDollMaxHp(Cur()) / 16, "%sは 胡蝶の舞で\\n体力が 回復した！", "%sは 胡蝶の舞に\\n体力を 奪われた……");
}

int Fountain() {
    if (e.sub == 0) {
        if (!Cur().rooted) return kDone;
        e.sub = kHealDecide;
    }
    return HealOrSap(GetDollMaxHp(Cur()) / 16, "%sは 命の泉の\\n恩恵を 受けた！", "%sは 命の泉に\\n生気を 奪われた……");
}

// Poison (ailments 1 and 7) or burn (2 and 8): the grown ailment's damage rises with its counter.
int AilmentDamage(bool burn) {
    BattleDoll& doll = Cur();
    const std::uint8_t mild = burn ? 2 : 1;
    const std::uint8_t grown = burn ? 8 : 7;
    if (e.sub == 0) {
        if (!IsDollInPlay(doll) || doll.ability == kAbilityNoSideDamage || (!burn && doll.ability == kAbilityPoisonHeals))
            return kDone;
        DollHasAilment(doll, 0);
        const PartyDoll* party = GetBattleDollParty(doll);
        // Goes on for the mild ailment in either slot, or the grown one in slot 1 only.
        if (party->status1 != mild && party->status2 != mild && party->status1 != grown) return kDone;
        ailment_anim_counter[e.side] = 0;
        e.sub = 1;
    }
    if (e.sub == 1) {
        if (RunAilmentAnim(e.side, mild)) return kBusy;
        const std::int32_t max_hp = GetDollMaxHp(doll);
        // The grown ailment counts its turns and hits harder each time: max 160 takes 10, then 20,
        // then 30. The division comes first, so max 100 takes 6, 12, 18.
        if (GetBattleDollParty(doll)->status1 == grown) {
            const std::int32_t counter = (burn ? doll.ailment8_turns : doll.ailment7_turns) + 1;
            if (burn) doll.ailment8_turns = counter;
            else doll.ailment7_turns = counter;
            e.amount = max_hp / 16 * counter;
        } else {
            // Mild ailment: an eighth of max HP.
            e.amount = max_hp / 8;
        }
        DamageDoll(&doll, Amount16(e.amount));
        e.sub = 2;
    }
    return SayDoll(burn ? "%sは 火傷の\\nダメージを 受けた！" : "%sは 毒の\\nダメージを 受けた！");
}

int Bind() {
    BattleDoll& doll = Cur();
    if (e.sub == 0) {
        if (doll.bind_skill == 0 || doll.bind_turns <= 0) return kDone;
        // Binding ends silently for a doll out of play or with kAbilityNoSideDamage.
        if (!IsDollInPlay(doll) || doll.ability == kAbilityNoSideDamage) {
            doll.bind_turns = 0;
            return kDone;
        }
        // Damage only while turns remain after the decrement; the turn it reaches 0 shows the
        // release message instead.
        if (--doll.bind_turns > 0) {
            const BattleDoll& binder = Oth();
            const bool band = GetHeldItem(binder) == kBindBand && binder.ability != kAbilityNoAccessory;
            // The binder's kBindBand raises the share from 1/8 to 1/6 unless it has
            // kAbilityNoAccessory: max 120 takes 15 or 20.
            DamageDoll(&doll, Amount16(GetDollMaxHp(doll) / (band ? 6 : 8)));
        }
        e.sub = 1;
    }
    const char* skill = GetSkillRecord(doll.bind_skill).name;
    return doll.bind_turns > 0 ? SayDoll("%sは %sの\\nダメージを 受けた！", skill) : SayDoll("%sは %sから\\n解放された！", skill);
}

int Reaper() {
    BattleDoll& doll = Cur();
    if (e.sub == 0) {
        if (!IsDollInPlay(doll) || !doll.death_mark || doll.ability == kAbilityNoSideDamage) return kDone;
        // A quarter of max HP each end of turn while marked.
        DamageDoll(&doll, Amount16(GetDollMaxHp(doll) / 4));
        e.sub = 1;
    }
    return SayDoll("%sは 死神に\\n命を 削られた……");
}

// Both faint checks: a doll with no HP left faints, then the battle may be over.
int FaintCheck() {
    // Once both checks finish, a decided battle pops the phase; otherwise the steps go on.
    if (ForBothSides([] { return RunPhaseFaintCheck(e.side, &e.sub); }) == kBusy) return kBusy;
    if (!QueueBattleEndIfOver()) return kDone;
    PopPhase(GetPhaseQueue());
    return kLeft;
}

// ---- Second half: expiry, items, replacements ----

struct BarrierKind {
    // Member pointer to the counter, so one loop serves all five barriers.
    std::int8_t BattleDoll::*turns;
    const char* message;
};
const BarrierKind kBarriers[5] = {
    {&BattleDoll::field_protect_turns, "%sの フィールドプロテクトの\\n効果が 切れた！"},
    {&BattleDoll::field_barrier_turns, "%sの フィールドバリアの\\n効果が 切れた！"},
    {&BattleDoll::veil_turns, "%sの 純水のベールの\\n効果が 切れた！"},
    {&BattleDoll::tailwind_turns, "%sの 風神の加護が\\n切れた！"},
    {&BattleDoll::rainbow_turns, "%sの 幸運の虹の\\n効果が 切れた！"},
};

// The side's barriers run out whatever its doll's state; the message names the side.
int Barriers() {
    // e.pass picks the barrier kind and position restarts for each kind, so each kind runs for
    // both sides in speed order.
    while (e.pass < 5) {
        const BarrierKind& kind = kBarriers[e.pass];
        const int busy = ForBothSides([&kind] {
            std::int8_t& turns = Cur().*kind.turns;
            if (e.sub == 0) {
                if (turns <= 0 || --turns > 0) return kDone;
                e.sub = 1;
            }
            char text[kBattleMessageBytes];
            // Side 0's message names the player's side, side 1's the opponent's.
            std::snprintf(text, sizeof(text), kind.message, e.side == 0 ? "自分" : "相手");
            return RunBattleMessage(text, &e.hold) ? kBusy : kDone;
        });
        if (busy == kBusy) return kBusy;
        ++e.pass;
        e.position = 0;
    }
    return kDone;
}

// The doll conditions counted down at each end of turn (fields of a packed record: read and written
// by value).
enum class Condition { kOffBalance, kTension, kCurse, kSeal };

std::int32_t ReadCondition(const BattleDoll& doll, Condition c) {
    switch (c) {
    case Condition::kOffBalance: return doll.off_balance_turns;
    case Condition::kTension: return doll.tension_turns;
    case Condition::kCurse: return doll.curse_turns;
    case Condition::kSeal: return doll.seal_counter;
    }
    return 0;
}

void WriteCondition(BattleDoll& doll, Condition c, std::int32_t value) {
    switch (c) {
    case Condition::kOffBalance: doll.off_balance_turns = value; break;
    case Condition::kTension: doll.tension_turns = value; break;
    case Condition::kCurse: doll.curse_turns = value; break;
    case Condition::kSeal: doll.seal_counter = value; break;
    }
}

// A condition counted down at each end of turn, with its message on the turn it runs out.
int CountDown(Condition condition, bool needs_play, const char* message) {
    BattleDoll& doll = Cur();
    if (e.sub == 0) {
        const std::int32_t turns = ReadCondition(doll, condition);
        // With needs_play false (the seal) the counter runs down even while the doll is out of
        // play.
        if ((needs_play && !IsDollInPlay(doll)) || turns <= 0) return kDone;
        WriteCondition(doll, condition, turns - 1);
        // The message shows only on the turn the counter reaches 0.
        if (turns - 1 > 0) return kDone;
        e.sub = 1;
    }
    return SayDoll(message);
}

int SkillLock() {
    BattleDoll& doll = Cur();
    if (e.sub == 0) {
        if (!IsDollInPlay(doll) || doll.lock_turns <= 0) return kDone;
        --doll.lock_turns;
        const bool slot_ok = doll.locked_slot >= 0 && doll.locked_slot < 4;
        // The lock also ends early when the locked slot's skill reports kSkillNoSp; a slot outside
        // 0..3 skips that test.
        const bool no_sp = slot_ok && CheckSkillUsable(static_cast<std::uint32_t>(doll.locked_slot), &doll, 0,
                                                       Oth().ability) == kSkillNoSp;
        if (doll.lock_turns > 0 && !no_sp) return kDone;
        doll.lock_turns = 0;
        doll.locked_slot = -1;
        e.sub = 1;
    }
    return SayDoll("%sは\\n冷静になった！");
}

int Curse() {
    BattleDoll& doll = Cur();
    const int result = CountDown(Condition::kCurse, true, "%sの\\nスキルの呪いが 解けた！");
    // The cursed slots are cleared only when the expiry message has finished (sub 1 and done), not
    // on a plain countdown.
    if (result == kDone && e.sub == 1) {
        doll.cursed_slots[0] = -1;
        doll.cursed_slots[1] = -1;
    }
    return result;
}

int Drowsiness() {
    BattleDoll& doll = Cur();
    if (e.sub == 0) {
        if (!IsDollInPlay(doll) || doll.drowsy_turns <= 0 || --doll.drowsy_turns > 0) return kDone;
        doll.drowsy_turns = 0;
        // Expiry leads to kAilmentStop only when TestStatusInfliction says it can be given;
        // otherwise it ends silently.
        if (TestStatusInfliction(e.side, kAilmentStop, 0, 0) != kStatusCanGive) return kDone;
        ResetStatusInfliction();
        e.sub = 1;
    }
    return InflictStatus(0, e.side, kAilmentStop) ? kBusy : kDone;
}

int TerrainExpiry() {
    FieldState& field = Field();
    if (e.sub == 0) {
        // Terrain counts down once per end of turn; at 0 it clears and plays the change.
        if (field.terrain_turns <= 0 || --field.terrain_turns > 0) return kDone;
        field.terrain = 0;
        StartTerrainChange();
        e.sub = 1;
    }
    return RunTerrainChange() ? kBusy : kDone;
}

// The step items of the faster and the slower doll twice over, then the end-of-turn items of each.
int EndOfTurnItems() {
    while (e.pass < 6) {
        if (e.sub == 0) {
            ResetHeldItemStep();
            e.sub = 1;
        }
        // Passes 0..3 run RunHeldItemStep with index 0,1,0,1; passes 4 and 5 run RunEndOfTurnItem
        // for 0 and 1. Each pass starts with ResetHeldItemStep.
        const int index = e.pass % 2;
        if (e.pass < 4 ? RunHeldItemStep(index) : RunEndOfTurnItem(index)) return kBusy;
        ++e.pass;
        e.sub = 0;
    }
    return kDone;
}

int FormChange() {
    if (e.sub == 0) {
        // The shared ability state is cleared before RunFormChange runs for each side.
        ability_state = 0;
        ability_frame = 0;
        e.sub = 1;
    }
    return RunFormChange(e.side) ? kBusy : kDone;
}

int SlowStart() {
    BattleDoll& doll = Cur();
    if (e.sub == 0) {
        if (!IsDollInPlay(doll) || doll.halving_turns <= 0 || --doll.halving_turns > 0) return kDone;
        // A doll whose ability changed away loses the counter without a word.
        if (doll.ability != kAbilitySlowStart) return kDone;
        doll.halving_turns = 0;
        e.sub = 1;
    }
    return SayDoll("%sは\\n本気を 出した！");
}

enum ReplacementStep : std::int32_t {
    kReplacePlayer = 0,
    kReplaceMenuOpen = 1,
    kReplaceMenuReturn = 2,
    kReplaceOpponent = 3,
    kReplaceExchange = 4,
};

// Moving to another step restarts every counter of the phase.
void GoToStep(std::int32_t step) {
    e.step = step;
    e.position = 0;
    e.sub = 0;
    e.hold = 0;
    e.pass = 0;
}

// e.pass holds the ReplacementStep; steps that finish within the frame recurse into the next,
// while the menu steps yield to the fade and menu phases and resume here.
int Replacements() {
    PhaseQueue* queue = GetPhaseQueue();
    BattleDoll& own = battle_sides[0].doll;
    BattleDoll& foe = battle_sides[1].doll;
    switch (e.pass) {
    case kReplacePlayer:
        e.replaced = 0;
        e.pass = kReplaceOpponent;
        // No doll out on the player's side: straight to the opponent.
        if (!own.out) return Replacements();
        own.in_play = 0;
        if (battle_kind == kBattleReplay) {
            e.replaced = 1;  // the replay's command names the doll
            return Replacements();
        }
        // Queues a fade ahead of this phase and yields; the next run opens the menu behind a
        // second fade.
        QueueFadeBefore(kPhaseEndOfTurn, false);
        e.pass = kReplaceMenuOpen;
        return kYield;
    case kReplaceMenuOpen:
        QueueFadeBefore(kPhaseEndOfTurn, true);
        OpenReplacementMenu(0);
        e.pass = kReplaceMenuReturn;
        return kYield;
    case kReplaceMenuReturn:
        // A menu closed without a choice leaves the doll out: the hand-over then opens the menu again.
        own_command.switch_slot = ReplacementMenuChoice();
        e.replaced = 1;
        e.pass = kReplaceOpponent;
        return Replacements();
    case kReplaceOpponent:
        if (foe.out) {
            foe.in_play = 0;
            const int choice = ChooseOpponentSwitch(1);
            // ChooseOpponentSwitch: 1 while still deciding, -1 gives up, which ends the battle at
            // once.
            if (choice == 1) return kBusy;
            if (choice == -1) {
                peer_command.gives_up = 1;
                BattleEndTest();
                QueueBattleEnd();
                PopPhase(queue);
                return kLeft;
            }
            e.replaced = 1;
        }
        e.pass = kReplaceExchange;
        return Replacements();
    case kReplaceExchange:
        // With nothing replaced the step ends and the step after it follows.
        if (!e.replaced) return kDone;
        if (ExchangeCommands() == 1) return kBusy;
        // The send-out heads the queue with this phase behind it, so once it is done this phase
        // resumes at the hand-over.
        send_out_redecide_order = 1;
        send_out_phase.sub = kSendOutSendIn;
        queue->phase[0] = kPhaseSendOut;
        queue->phase[1] = kPhaseEndOfTurn;
        // The send-out puts the replacements in; this phase then only hands over.
        GoToStep(kEotHandOver);
        return kYield;
    default: e.pass = kReplacePlayer; return kBusy;
    }
}

// A decided battle pops the phase; with both dolls in, turn start is placed behind this phase and
// the pop puts it first.
int HandOver() {
    PhaseQueue* queue = GetPhaseQueue();
    if (QueueBattleEndIfOver()) {
        PopPhase(queue);
        return kLeft;
    }
    if (!battle_sides[0].doll.out && !battle_sides[1].doll.out) {
        turn_exchange.start_step = kTurnStartNew;
        queue->phase[1] = kPhaseTurnStart;
        PopPhase(queue);
        return kLeft;
    }
    // A doll still out, such as after a menu closed without a choice, loops back to the
    // replacement step.
    GoToStep(kEotReplacements);
    return kJump;
}

// A step's kDone makes BattlePhaseEndOfTurn move to the next step value in the same frame.
int RunStep() {
    switch (e.step) {
    case kEotResets: Resets(); return kDone;
    case kEotDoom: return ForBothSides(Doom);
    case kEotPowerSpot: return ForBothSides(PowerSpot);
    case kEotWeather: return WeatherExpiry();
    case kEotYellowSand: return ForBothSides(YellowSand);
    case kEotDrainSeed: return ForBothSides(RunDrainSeed);
    case kEotAbilities: return ForBothSides(EndOfTurnAbility);
    case kEotButterfly: return ForBothSides(Butterfly);
    case kEotFountain: return ForBothSides(Fountain);
    case kEotPoison: return ForBothSides([] { return AilmentDamage(false); });
    case kEotBurn: return ForBothSides([] { return AilmentDamage(true); });
    case kEotBind: return ForBothSides(Bind);
    case kEotReaper: return ForBothSides(Reaper);
    case kEotFaintCheck: return FaintCheck();
    case kEotBarriers: return Barriers();
    case kEotOffBalance:
        return ForBothSides([] { return CountDown(Condition::kOffBalance, true, "%sは 体勢を\\n立て直した！"); });
    case kEotSkillLock: return ForBothSides(SkillLock);
    case kEotTension:
        return ForBothSides(
            [] { return CountDown(Condition::kTension, true, "%sは\\n落ち着きを 取り戻した！"); });
    case kEotCurse: return ForBothSides(Curse);
    case kEotSeal:
        return ForBothSides([] { return CountDown(Condition::kSeal, false, "%sの\\n封印状態が 解けた！"); });
    case kEotDrowsiness: return ForBothSides(Drowsiness);
    case kEotTerrain: return TerrainExpiry();
    case kEotItems: return EndOfTurnItems();
    case kEotSecondFaintCheck: return FaintCheck();
    case kEotFormChange: return ForBothSides(FormChange);
    case kEotSlowStart: return ForBothSides(SlowStart);
    case kEotReplacements: return Replacements();
    case kEotHandOver: return HandOver();
    // An unknown step goes straight to the hand-over.
    default: GoToStep(kEotHandOver); return kJump;
    }
}

}  // namespace

int RunDrainSeed() {
    // The current side is the seeded doll and the other side the drainer; returns 0 done and 1
    // running, like the steps.
    BattleDoll& seeded = battle_sides[e.side & 1].doll;
    BattleDoll& drainer = battle_sides[(e.side & 1) ^ 1].doll;
    if (e.sub == 0) {
        if (!IsDollInPlay(seeded) || !IsDollInPlay(drainer) || !seeded.drain_seed ||
            seeded.ability == kAbilityNoSideDamage)
            return 0;
        // kAbilitySharedSeed first shows its banner, then turns the drain into a loss for both
        // dolls.
        if (seeded.ability == kAbilitySharedSeed) {
            banner_counter[e.side & 1] = 0;
            e.sub = 1;
        } else {
            ResetSkillGrWork();
            e.sub = 2;
        }
    }
    if (e.sub == 1) {
        if (RunAbilityBanner(e.side, 0)) return 1;
        ResetSkillGrWork();
        e.sub = 2;
    }
    if (e.sub == 2) {
        if (UpdateSkillGrEffect(kDrainEffectSkill, (e.side & 1) ^ 1)) return 1;
        // The seeded doll loses an eighth of max HP; e.amount keeps the value DamageDoll returns,
        // which the drainer gains or loses.
        e.amount = DamageDoll(&seeded, Amount16(GetDollMaxHp(seeded) / 8));
        e.sapped = Field().terrain == kTerrainVermilion || seeded.ability == kAbilitySharedSeed;
        if (e.sapped) {
            DamageDoll(&drainer, Amount16(e.amount));
            e.sub = 4;
        } else if (GetHealState(drainer) == 0) {
            StartRecoveryAnim((e.side & 1) ^ 1);
            e.sub = 3;
        } else {
            e.sub = 4;
        }
    }
    if (e.sub == 3) {
        if (RunRecoveryAnim()) return 1;
        const bool root = GetHeldItem(drainer) == kDrainRoot && drainer.ability != kAbilityNoAccessory;
        // kDrainRoot multiplies the heal by 1.3, truncated: 20 becomes 26, 15 becomes 19.
        HealDoll(&drainer, root ? static_cast<std::int32_t>(e.amount * 1.3) : e.amount);
        e.sub = 4;
    }
    char seeded_name[kBattleNameBytes];
    char drainer_name[kBattleNameBytes];
    FormatBattleDollName(seeded_name, e.side);
    FormatBattleDollName(drainer_name, e.side ^ 1);
    char text[kBattleMessageBytes];
    if (e.sapped) std::snprintf(text, sizeof(text), "朱雀は %sと %sから\\n体力を 奪った！", seeded_name, drainer_name);
    else std::snprintf(text, sizeof(text), "ドレインシードは %sから\\n体力を 吸い取った！", seeded_name);
    return RunBattleMessage(text, &e.hold);
}

// Value-initialises every field, so the next end of turn starts from the zero step with every
// counter cleared.
void ResetEndOfTurn() { e = EndOfTurnState{}; }

// Runs steps until one needs another frame: returns 1 while the phase goes on and 0 once it has
// popped itself and reset its state. kJump reruns at the new step; kDone moves to the following
// one.
int BattlePhaseEndOfTurn() {
    for (;;) {
        const int result = RunStep();
        switch (result) {
        case kBusy: return 1;
        case kYield: return 1;
        case kLeft: ResetEndOfTurn(); return 0;
        case kJump: break;
        default: GoToStep(e.step + 1); break;
        }
    }
}

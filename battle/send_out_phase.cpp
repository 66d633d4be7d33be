// The send-out phase and the entry traps (see send_out_phase.h). Run once a frame by the battle's frame
// driver while phase 4 heads the queue.
#include "battle/send_out_phase.h"

#include <cstdio>

#include "app/message_window.h"
#include "battle/abilities.h"
#include "battle/ailments.h"
#include "battle/battle_command.h"
#include "battle/battle_frame.h"
#include "battle/battle_message.h"
#include "battle/battle_records.h"
#include "battle/command_rules.h"
#include "battle/element_table.h"
#include "battle/entry_anims.h"
#include "battle/held_items.h"
#include "battle/stat_stages.h"
#include "battle/status_anims.h"
#include "battle/switch_phase.h"
#include "battle/turn_phase_steps.h"
#include "kit/system.h"

// The phase's progress between frames: RunSubState and its helpers read and write it through the
// alias st, and Close leaves sub at kSendOutSendIn so the next pass starts from the send-in.
SendOutPhaseState send_out_phase;
std::int32_t send_out_redecide_order = 0;

namespace {

// Ability and item numbers checked on the arriving doll: 297 avoids the mine and stealth traps,
// 141 the mine, 245 keeps the floating stone from acting, and 117 on either field doll sets the
// weather suppression in Close.
constexpr std::uint16_t kAbilityNoTrapDamage = 297;
constexpr std::uint16_t kAbilityMineProof = 141;
constexpr std::uint16_t kAbilityNoAccessory = 245;
constexpr std::uint16_t kAbilityCalmsWeather = 117;
constexpr std::uint16_t kFloatingStone = 219;
// The earth row of the element table decides mine immunity, the steel row scales the stealth trap,
// and a dark doll is passed over by the bind trap.
constexpr std::uint8_t kElementEarth = 5;
constexpr std::uint8_t kElementSteel = 6;
constexpr std::uint8_t kElementDark = 10;
// Vermilion terrain or the weak ailment each make the white lily dance fail.
constexpr std::uint8_t kTerrainVermilion = 2;
constexpr std::uint8_t kAilmentWeak = 5;
// Indexes into BattleDoll::trap_applied; once a flag is set, that trap does not act on the doll
// again while the flag stays set.
enum TrapFlag { kTrapStealth = 0, kTrapBind = 1, kTrapPoison = 2, kTrapMine = 3 };

SendOutPhaseState& st = send_out_phase;

// Results of one sub-state's frame.
constexpr int kWait = 1;  // the sub-state runs on next frame
constexpr int kNext = 0;  // the sub-state is done: the next one follows in this frame

// side & 1 keeps any int within the two entries of battle_sides.
BattleDoll& DollOf(int side) { return battle_sides[side & 1].doll; }

// A doll with no turns on the field yet counts as just arrived. Every entry effect below checks
// this, so a doll already on the field passes through them untouched.
bool JustArrived(const BattleDoll& doll) { return doll.turns_on_field == 0; }

// Puts the side's battle name into a format holding one %s and runs it as a held message. Returns
// nonzero while the message is still running, with its frames counted in st.hold.
int Say(const char* format, int side) {
    char name[kBattleNameBytes];
    FormatBattleDollName(name, side);
    char text[kBattleMessageBytes];
    std::snprintf(text, sizeof(text), format, name);
    return RunBattleMessage(text, &st.hold);
}

// Loads the chosen party slot as the side's active doll and starts its entry animation. pending is
// cleared first, so a side that sends nobody skips its message sub-state: its doll is already in
// play, it has no switch slot, or the slot cannot fight.
void SendIn(int side) {
    BattleSide& bs = battle_sides[side];
    BattleCommand& command = CommandOfSide(side);
    st.pending[side] = 0;
    if (bs.doll.in_play || command.switch_slot == kNoSwitchSlot) return;
    if (!IsSendableSlot(command.switch_slot, bs)) {
        // Only a slot with a doll that can fight may come onto the field.
        KitLogFormat("battle: side %d cannot send in party slot %u", side, static_cast<unsigned>(command.switch_slot));
        command.switch_slot = kNoSwitchSlot;
        return;
    }
    bs.active_slot = command.switch_slot;
    LoadActiveDoll(&bs);
    StartEntryAnim(side);
    st.pending[side] = 1;
}

// Picks the send-out wording: a forced switch gets the dragged-out line, side_index 0 gets the
// player's call, and the other side names its handler before the doll.
void SendOutText(int side, char (&text)[kBattleMessageBytes]) {
    const BattleSide& bs = battle_sides[side];
    char name[kBattleNameBytes];
    if (CommandOfSide(side).forced_switch) {
        FormatBattleDollName(name, side);
        std::snprintf(text, sizeof(text), "%sが 戦闘に\\n引きずり 出された！", name);
    } else if (bs.side_index == 0) {
        FormatPlainDollName(name, side);
        std::snprintf(text, sizeof(text), "行け！ %s！", name);
    } else {
        FormatPlainDollName(name, side);
        std::snprintf(text, sizeof(text), "%sは %sを\\n繰り出した！", bs.handler_name, name);
    }
}

// The message stays while the entry animation runs; the doll is on the field from the end of the hold.
int SendOutMessage(int side) {
    if (!st.pending[side]) return kNext;
    char text[kBattleMessageBytes];
    SendOutText(side, text);
    BattleDoll& doll = DollOf(side);
    // Step 0 types the message, then holds it for MessageWaitFrames frames. The doll is marked in
    // play only after that hold.
    if (st.step == 0) {
        if (st.hold == 0 && StepMessage(text, 0, 0) == 1) return kWait;
        if (st.hold < MessageWaitFrames()) {
            ++st.hold;
            return kWait;
        }
        doll.in_play = 1;
        st.step = 1;
    }
    if (RunEntryAnim(side)) return kWait;
    // Clearing the switch slot and the forced flag keeps SendIn from sending the same doll again
    // in a later pass.
    BattleCommand& command = CommandOfSide(side);
    command.switch_slot = kNoSwitchSlot;
    command.forced_switch = 0;
    st.hold = 0;
    st.step = 0;
    CloseHeldMessage(text);
    return kNext;
}

int WhiteLily(int side) {
    BattleDoll& doll = DollOf(side);
    // The dance runs once per arrival, because white_lily is cleared at the end whether it worked
    // or failed.
    if (!JustArrived(doll) || !doll.white_lily) return kNext;
    if (st.step == 0) {
        // On success the doll heals by 999, loses every status, and goes through step 1 and then
        // step 2. On failure, step 3 skips the animation and falls through to the failure message,
        // since only step 2 picks the recovery text.
        const bool fails = GetFieldState()->terrain == kTerrainVermilion || DollHasAilment(doll, kAilmentWeak);
        if (fails) {
            st.step = 3;
        } else {
            StartRecoveryAnim(side);
            HealDoll(&doll, 999);
            PartyDoll* party = GetBattleDollParty(doll);
            party->status1 = 0;
            party->status2 = 0;
            party->status_counter = 0;
            st.step = 1;
        }
    }
    if (st.step == 1) {
        if (RunRecoveryAnim()) return kWait;
        st.step = 2;
    }
    const int running = st.step == 2 ? Say("%sは 白百合の舞の\\n効果で 回復した！", side)
                                     : RunBattleMessage("白百合の舞は 失敗した……", &st.hold);
    if (running) return kWait;
    doll.white_lily = 0;
    st.step = 0;
    return kNext;
}

// A trap that hurts: applied once per arrival, silently marked for a doll that is not in play.
int DamageTrap(int side, int flag, bool applies, std::int32_t damage, const char* format) {
    BattleDoll& doll = DollOf(side);
    if (st.step == 0) {
        if (!applies) return kNext;
        if (!IsDollInPlay(doll)) {
            doll.trap_applied[flag] = 1;
            return kNext;
        }
        // Damage lands on the first frame and the message follows over later frames; trap_applied
        // is set only when the message ends.
        st.trap_damage = damage;
        DamageDoll(&doll, static_cast<std::int16_t>(damage));
        st.step = 1;
    }
    if (Say(format, side)) return kWait;
    doll.trap_applied[flag] = 1;
    st.step = 0;
    return kNext;
}

int MineTrap(int side) {
    const BattleDoll& doll = DollOf(side);
    // Example: max HP 100 with 2 layers gives 16. An immune doll gets 0, so applies is false and
    // the trap is skipped with no flag set.
    const std::int32_t layers = doll.mine_trap_layers;
    const std::int32_t damage = MineTrapDamage(doll, layers);
    const bool applies = JustArrived(doll) && layers > 0 && !doll.trap_applied[kTrapMine] && damage > 0;
    return DamageTrap(side, kTrapMine, applies, damage, "%sは マイントラップに\\n引っかかった！");
}

int StealthTrap(int side) {
    const BattleDoll& doll = DollOf(side);
    // The damage is worked out only when the trap applies; otherwise 0 is passed and DamageTrap
    // returns at once.
    const bool applies = JustArrived(doll) && doll.stealth_trap && !doll.trap_applied[kTrapStealth] &&
                         doll.ability != kAbilityNoTrapDamage;
    return DamageTrap(side, kTrapStealth, applies, applies ? StealthTrapDamage(doll) : 0,
                      "%sは ステルストラップに\\n引っかかった！");
}

int BindTrap(int side) {
    BattleDoll& doll = DollOf(side);
    // Step 0 filters: a dark doll is exempt and a doll not in play is only marked. Step 1 shows
    // the message, then ChangeStatStage with type 5 and -1 runs each frame until it reports done.
    // ResetStatStageChange is called first so that change starts fresh.
    if (st.step == 0) {
        if (!JustArrived(doll) || !doll.bind_trap || doll.trap_applied[kTrapBind] || DollHasElement(doll, kElementDark))
            return kNext;
        if (!IsDollInPlay(doll)) {
            doll.trap_applied[kTrapBind] = 1;
            return kNext;
        }
        st.step = 1;
    }
    if (st.step == 1) {
        if (Say("%sは バインドトラップに\\n引っかかった！", side)) return kWait;
        ResetStatStageChange();
        st.step = 2;
    }
    if (ChangeStatStage(5, side, -1, 1, 1, 0, nullptr)) return kWait;
    doll.trap_applied[kTrapBind] = 1;
    st.step = 0;
    return kNext;
}

int PoisonTrap(int side) {
    BattleDoll& doll = DollOf(side);
    if (st.step == 0) {
        if (!JustArrived(doll) || doll.trap_applied[kTrapPoison] || doll.poison_trap_layers <= 0) return kNext;
        // One layer gives ailment 1; two or more give ailment 7. When the test refuses or the doll
        // is not in play, step 3 skips both the message and the infliction and only marks the
        // trap.
        st.poison_ailment = doll.poison_trap_layers == 1 ? 1 : 7;
        const std::int32_t test = TestStatusInfliction(side, st.poison_ailment, 0, 0);
        const bool caught = (test == kStatusCanGive || test == kStatusCanUpgrade) && IsDollInPlay(doll);
        st.step = caught ? 1 : 3;
    }
    if (st.step == 1) {
        if (Say("%sは ポイズントラップに\\n引っかかった！", side)) return kWait;
        ResetStatusInfliction();
        st.step = 2;
    }
    if (st.step == 2 && InflictStatus(0, side, st.poison_ailment)) return kWait;
    doll.trap_applied[kTrapPoison] = 1;
    st.step = 0;
    return kNext;
}

// Due only for a just-arrived doll in play whose entry ability has not yet acted. EntryAbility
// checks this again at the start of each of its two runs.
bool EntryAbilityDue(int side) {
    const BattleDoll& doll = DollOf(side);
    return JustArrived(doll) && !doll.entry_ability_done && IsDollInPlay(doll);
}

void ZeroAbilityState() {
    ability_state = 0;
    ability_frame = 0;
}

// Run twice, so that an ability copied by the first run acts in the second.
int EntryAbility(int side) {
    // hold tracks the current run: 0 not yet set up, 1 the ability is due and triggering, 2
    // nothing to trigger. step counts the two runs.
    while (st.step < 2) {
        if (st.hold == 0) {
            ZeroAbilityState();
            st.hold = EntryAbilityDue(side) ? 1 : 2;
        }
        if (st.hold == 1 && TriggerEntryAbility(side)) return kWait;
        st.hold = 0;
        ++st.step;
    }
    st.step = 0;
    return kNext;
}

int HeldItemsOnEntry() {
    // RunHeldItemStep runs for step 0 and then step 1, each after a ResetHeldItemStep so the item
    // step starts afresh.
    while (st.step < 2) {
        if (st.hold == 0) {
            ResetHeldItemStep();
            st.hold = 1;
        }
        if (RunHeldItemStep(st.step)) return kWait;
        st.hold = 0;
        ++st.step;
    }
    st.step = 0;
    return kNext;
}

// The first side's call finds the ability state as the entry abilities left it: idle when the second
// side's entry ability ran, and then the first doll's form waits for the end of the turn.
int FormChange(int side) {
    if (RunFormChange(side)) return kWait;
    // The ability state is zeroed after the form change, so the next sub-state finds it idle.
    ZeroAbilityState();
    return kNext;
}

int FloatingStone(int side) {
    BattleDoll& doll = DollOf(side);
    // The notice shows once per arrival. floating_stone_shown is set even when the doll is not in
    // play and no message runs.
    if (!JustArrived(doll) || GetHeldItem(doll) != kFloatingStone || doll.ability == kAbilityNoAccessory ||
        doll.floating_stone_shown)
        return kNext;
    if (IsDollInPlay(doll) && Say("%sは 浮遊石で\\n浮かんでいる！", side)) return kWait;
    doll.floating_stone_shown = 1;
    return kNext;
}

int Close() {
    // Ends the phase. Weather suppression is recomputed from both field dolls' abilities, the
    // battle end is queued when the battle is over, and the phase is popped. The switch phase and
    // the redecide flag are then reset. Returns 0, which RunSubState turns into -1.
    const BattleDoll& own = battle_sides[0].doll;
    const BattleDoll& foe = battle_sides[1].doll;
    GetFieldState()->weather_suppressed = own.ability == kAbilityCalmsWeather || foe.ability == kAbilityCalmsWeather;
    st.step = 0;
    QueueBattleEndIfOver();
    PopPhase(GetPhaseQueue());
    switch_phase.sub = 0;
    send_out_redecide_order = 0;
    st.sub = kSendOutSendIn;
    return 0;
}

// One frame of the current sub-state -> kWait, kNext, or -1 when the phase has ended.
int RunSubState() {
    const int sub = st.sub;
    // Paired sub-states start on even numbers, so the even one acts for the first side of the
    // speed order and the odd one for the second. The message pair starts on 1 and names its sides
    // itself. The order is read on every call, so a redecide at kSendOutRedecide reaches every
    // later pair.
    const int side = SideAtSpeedPosition(sub % 2 == 0 ? 0 : 1);
    switch (sub) {
    case kSendOutSendIn:
        SendIn(SideAtSpeedPosition(0));
        SendIn(SideAtSpeedPosition(1));
        st.step = 0;
        st.hold = 0;
        ResetMessageWindow();
        return kNext;
    case kSendOutMessageFirst: return SendOutMessage(SideAtSpeedPosition(0));
    case kSendOutMessageFirst + 1: return SendOutMessage(SideAtSpeedPosition(1));
    case kSendOutRedecide:
        if (send_out_redecide_order) {
            DecideSpeedOrder();
            ZeroAbilityState();
        }
        // The stat stages are snapshotted whether or not the speed order was decided again.
        SnapshotStatStages();
        return kNext;
    case kSendOutLilyFirst: case kSendOutLilyFirst + 1: return WhiteLily(side);
    case kSendOutMineFirst: case kSendOutMineFirst + 1: return MineTrap(side);
    case kSendOutStealthFirst: case kSendOutStealthFirst + 1: return StealthTrap(side);
    case kSendOutBindFirst: case kSendOutBindFirst + 1: return BindTrap(side);
    case kSendOutPoisonFirst: case kSendOutPoisonFirst + 1: return PoisonTrap(side);
    case kSendOutToFaint: return kNext;
    case kSendOutFaintFirst: case kSendOutFaintFirst + 1: return RunPhaseFaintCheck(side, &st.step) ? kWait : kNext;
    case kSendOutAbilityFirst: case kSendOutAbilityFirst + 1: return EntryAbility(side);
    case kSendOutItemsFirst: case kSendOutItemsFirst + 1: return HeldItemsOnEntry();
    case kSendOutFormFirst: case kSendOutFormFirst + 1: return FormChange(side);
    case kSendOutStoneFirst: case kSendOutStoneFirst + 1: return FloatingStone(side);
    // Dolls that just arrived are marked as having acted, so BattlePhaseUseSkill ends their use at
    // once this turn.
    case kSendOutMarkActed:
        for (BattleSide& bs : battle_sides) {
            if (JustArrived(bs.doll)) bs.doll.acted = 1;
        }
        return kNext;
    case kSendOutClose: return Close() - 1;
    // Any unknown sub-state jumps to the close, which runs on the next frame.
    default: st.sub = kSendOutClose; return kWait;
    }
}

// Sub-states are numbered with gaps: 14 jumps to 50 and 60 jumps to 100; all others step by one.
int NextSubState(int sub) {
    switch (sub) {
    case kSendOutToFaint: return kSendOutFaintFirst;
    case kSendOutMarkActed: return kSendOutClose;
    default: return sub + 1;
    }
}

}  // namespace

// Example: max HP 100 gives 12, 16 or 25 for one, two or three layers. Any other layer count, or a
// result that rounds to 0, gives 1. A zero in the earth row for either of the doll's elements, or
// ability 141 or 297, makes it 0.
std::int32_t MineTrapDamage(const BattleDoll& doll, std::int32_t layers) {
    const std::int32_t max_hp = GetDollMaxHp(doll);
    std::int32_t damage = 0;
    switch (layers) {
    case 1: damage = max_hp / 8; break;
    case 2: damage = max_hp / 6; break;
    case 3: damage = max_hp / 4; break;
    default: break;
    }
    if (damage == 0) damage = 1;
    const ElementTable& table = GetElementTable();
    const double* earth = table.multiplier[kElementEarth];
    if (earth[ElementIndex(doll.element1)] == 0.0 || earth[ElementIndex(doll.element2)] == 0.0) return 0;
    if (doll.ability == kAbilityMineProof || doll.ability == kAbilityNoTrapDamage) return 0;
    return damage;
}

std::int32_t StealthTrapDamage(const BattleDoll& doll) {
    const double* steel = GetElementTable().multiplier[kElementSteel];
    // Example: max HP 160 with steel multipliers 2.0 and 1.0 gives 320 / 8 = 40. The product is
    // truncated before dividing, so max HP 7 at 0.5 and 0.5 gives 1 / 8 = 0, which is raised to 1.
    const double scaled = GetDollMaxHp(doll) * steel[ElementIndex(doll.element1)] * steel[ElementIndex(doll.element2)];
    const std::int32_t damage = static_cast<std::int32_t>(scaled) / 8;
    return damage < 1 ? 1 : damage;
}

// Runs sub-states back to back within one frame until one waits (returns 1, and the phase goes on
// next frame) or the close ends the phase (returns 0). Each advance zeroes step and hold so the
// next sub-state starts fresh.
int BattlePhaseSendOut() {
    for (;;) {
        const int result = RunSubState();
        if (result == kWait) return 1;
        if (result < 0) return 0;
        st.sub = NextSubState(st.sub);
        st.step = 0;
        st.hold = 0;
    }
}

// The item phases and sealing (see item_phase.h). Run once a frame by the battle's frame driver while
// phase 8 or 9 heads the queue.
#include "battle/item_phase.h"

#include <algorithm>
#include <cstdio>

#include "app/message_window.h"
#include "battle/abilities.h"
#include "battle/battle_command.h"
#include "battle/battle_end.h"
#include "battle/battle_frame.h"
#include "battle/battle_message.h"
#include "battle/battle_random.h"
#include "battle/battle_records.h"
#include "battle/battle_setup.h"
#include "battle/command_phase.h"
#include "battle/status_anims.h"
#include "battle/switch_phase.h"
#include "battle/turn_phase_steps.h"
#include "data/player_state.h"
#include "data/text_tables.h"
#include "menus/menu_services.h"

ItemPhaseState item_phase;

namespace {

constexpr std::uint8_t kBattleItemGenre = 5;
constexpr double kSureSealChance = 2147483637.0;
constexpr std::int32_t kSureSealTurns = 500;

ItemPhaseState& st = item_phase;

bool IsSealItem(std::uint16_t item) { return item >= kSealItem && item <= kSureSealItem; }
bool IsWildBattle() { return battle_kind == kBattleWild; }

const char* ItemName(std::uint16_t item) { return GetTableString(item, GetItemTable().name); }

void AnnounceText(int side, std::uint16_t item, char (&text)[kBattleMessageBytes]) {
    std::snprintf(text, sizeof(text), "%sは %sを\\n使った！", battle_sides[side].handler_name, ItemName(item));
}

void ReportText(int side, std::uint16_t item, char (&text)[kBattleMessageBytes]) {
    char name[kBattleNameBytes];
    if (item == kLureItem && IsWildBattle()) {
        FormatPlainDollName(name, 1);
        std::snprintf(text, sizeof(text), "野良人形の %sは\\n%sに 気を取られた！", name, ItemName(item));
    } else if (IsSealItem(item)) {
        FormatBattleDollName(name, side ^ 1);
        if (st.seal_success) std::snprintf(text, sizeof(text), "%sは 封印状態になった！", name);
        else if (IsWildBattle()) std::snprintf(text, sizeof(text), "しかし 封印に失敗した・・・");
        else std::snprintf(text, sizeof(text), "他人の 人形は 封印出来ない！");
    } else {
        std::snprintf(text, sizeof(text), "しかし 何も起こらなかった！");
    }
}

// The seal turns are drawn before the roll, so every seal item in a wild battle draws two values.
void SealRoll(std::uint16_t item, const BattleDoll& target) {
    const int level = GetBattleDollParty(target)->level;
    st.seal_turns = 3 + static_cast<std::int32_t>(BattleRandomBelow(2, "seal turns"));
    if (item == kSureSealItem) st.seal_turns = kSureSealTurns;
    const double chance = SealChance(item, level, target.seal_counter > 0);
    const std::uint32_t roll = BattleRandomBelow(1999, "seal roll");
    st.seal_success = roll < chance ? 1 : 0;
    if (!st.seal_success) st.seal_turns = 0;
}

void Resolve(int side, std::uint16_t item) {
    if (item == kLureItem && IsWildBattle()) {
        GetPhaseQueue()->phase[1] = kPhaseEscape;
        StartCertainEscape();
    } else if (IsSealItem(item) && IsWildBattle()) {
        SealRoll(item, battle_sides[side ^ 1].doll);
    }
    seal_item = item;
    item_user_side = side;
    seal_anim_counter = 0;
    seal_anim_alpha = 0;
}

void ClearSealAnim() {
    seal_item = 0;
    seal_anim_counter = 0;
    seal_anim_alpha = 0;
}

// Only a doll that still has the growing poison or burn keeps counting it.
void SettleAilmentCounters(int side) {
    BattleDoll& doll = battle_sides[side].doll;
    DollHasAilment(doll, 0);
    const PartyDoll* party = GetBattleDollParty(doll);
    if (party->status1 != 7) doll.ailment7_turns = 0;
    if (party->status1 != 8) doll.ailment8_turns = 0;
}

// One frame of the sub-state -> 1 to wait for the next frame, 0 when the next sub-state is set, -1
// when the phase has ended.
int RunSubState(int side) {
    BattleCommand& command = CommandOfSide(side);
    const std::uint16_t item = command.item;
    char text[kBattleMessageBytes];
    switch (item_phase_state) {
    case kItemStart:
        ResetMessageWindow();
        st = ItemPhaseState{};
        if (item == 0) {
            item_phase_state = kItemCloseFirst;
            return 0;
        }
        battle_sides[side].doll.acted = 1;
        item_phase_state = kItemAnnounce;
        return 0;
    case kItemAnnounce:
        // Every battle item is announced and used up; the lure acts on wild dolls only and elsewhere
        // ends as any item without effect does.
        if (GetItemGenre(item) != kBattleItemGenre) {
            item_phase_state = kItemCloseFirst;
            return 0;
        }
        AnnounceText(side, item, text);
        if (StepMessage(text, 0, 0) == 1) return 1;
        if (battle_sides[side].side_index == 0) RemoveItem(1, item);
        item_phase_state = kItemResolve;
        return 0;
    case kItemResolve:
        Resolve(side, item);
        item_phase_state = kItemAnimate;
        return 0;
    case kItemAnimate:
        if (st.seal_success) {
            if (RunSealAnim()) return 1;
        } else if (++st.hold <= MessageWaitFrames() + 1) {
            return 1;
        }
        ClearSealAnim();
        st.hold = 0;
        AnnounceText(side, item, text);
        CloseHeldMessage(text);
        item_phase_state = kItemApply;
        return 0;
    case kItemApply:
        if (IsSealItem(item)) {
            if (st.seal_turns <= 0) st.seal_success = 0;
            else battle_sides[side ^ 1].doll.seal_counter = st.seal_turns;
        }
        item_phase_state = kItemReport;
        return 0;
    case kItemReport:
        ReportText(side, item, text);
        if (RunBattleMessage(text, &st.hold)) return 1;
        if (item == kLureItem && IsWildBattle()) command.gives_up = 1;
        item_phase_state = kItemCloseFirst;
        return 0;
    case kItemCloseFirst:
        // Called with the ability state the earlier phases left: idle (or a form change just done)
        // makes the user's doll keep its form here.
        if (RunFormChange(side)) return 1;
        ability_state = 0;
        ability_frame = 0;
        item_phase_state = kItemCloseSecond;
        return 0;
    case kItemCloseSecond:
        if (RunFormChange(side ^ 1)) return 1;
        ResetMessageWindow();
        PopPhase(GetPhaseQueue());
        item_phase_state = kItemStart;
        switch_phase.sub = 0;
        return -1;
    default: item_phase_state = kItemCloseFirst; return 0;
    }
}

}  // namespace

double SealChance(std::uint16_t item, int level, bool already_sealed) {
    if (already_sealed) return 0.0;
    double chance = std::max(100.0, 2000.0 - 30.0 * level);
    if (item == kGoodSealItem) chance *= 1.5;
    else if (item == kBestSealItem) chance *= 2.0;
    else if (item == kSureSealItem) chance = kSureSealChance;
    return chance;
}

int BattlePhaseItem(int position) {
    const int side = SideAtSpeedPosition(position);
    int result = 0;
    do {
        result = RunSubState(side);
    } while (result == 0);
    SettleAilmentCounters(side);
    return result == 1 ? 1 : 0;
}

// Team selection and exchange (see net_selection.h).
#include "net/net_selection.h"

#include <cstring>

#include "app/action_input.h"
#include "app/scenes.h"
#include "app/settings.h"
#include "app/sound.h"
#include "battle/battle_records.h"
#include "kit/net.h"
#include "kit/system.h"
#include "menus/doll_status.h"
#include "net/net_battle_start.h"
#include "net/net_message.h"
#include "net/net_scene.h"
#include "net/net_team.h"
#include "net/net_time_limit.h"
#include "net/net_validate.h"
#include "net/statistics.h"

// Reset whole by BeginNetSelection. Its picks hold slot indexes of net_own_hello.dolls in the
// order they were picked, with kNoPick after the last one.
NetSelectState net_select;
// Status records for the six offered dolls, built by OpenStatusLook; SetDollStatusEntry receives
// pointers into this array.
PartyDoll net_status_dolls[6];

namespace {

constexpr int kSelectionBgm = 95;
// From 255, 21 steps reach 3 and the 22nd clamps to 0, so this fade lasts 22 frames.
constexpr int kSelectFadeStep = 12;
// While waiting for the peer's selection, the connection is checked on every 30th frame.
constexpr int kLostCheckFrames = 30;


// A species of 0 marks an empty slot, and indexes outside 0-5 count as empty. This lets callers
// probe cursor+2 past the grid.
bool OwnDollExists(int index) {
    return index >= 0 && index < 6 && StoredDollSpecies(net_own_hello.dolls[index]) != 0;
}

// Returns where a slot stands in the pick order, or -1 if it is not picked.
int PickIndexOf(int doll) {
    for (int i = 0; i < net_select.pick_count; ++i)
        if (net_select.picks[i] == doll) return i;
    return -1;
}

// Up to three steps of `step` (mod 6), stopping at the first offered doll.
void StepCursor(int step) {
    // The grid has two columns and three rows, with slot = row*2+column. A step of 2 moves down a
    // row and a step of 4 moves up (0→4). Three steps of either size come back to the start, so a
    // search that finds no doll leaves the cursor where it was.
    for (int tries = 0; tries < 3; ++tries) {
        net_select.select_cursor = (net_select.select_cursor + step) % 6;
        if (OwnDollExists(net_select.select_cursor)) return;
    }
}

// Flips between the two slots of a row; if the other slot is empty, the second try lands back on
// the starting slot.
void StepColumn() {
    for (int tries = 0; tries < 3; ++tries) {
        const int c = net_select.select_cursor;
        net_select.select_cursor = c % 2 == 0 ? c + 1 : c - 1;
        if (OwnDollExists(net_select.select_cursor)) return;
    }
}

// Needs pick_count above 0; both callers check this first.
void TakeBackLastPick() {
    --net_select.pick_count;
    net_select.picks[net_select.pick_count] = kNoPick;
}

// Sends the scene to the battle start's return step with the lost flag set, and starts the music
// fade-out.
void ConnectionLost() {
    net_scene.sub_state = kNetBattleStart;
    net_battle_step = kNetBattleReturn;
    net_connection_lost = 1;
    bgm_fading_out = 1;
    bgm_fade_frames = 1;
}

// Down goes to the first offered doll and up to the last. Cancel puts the cursor on the last pick
// and removes it. Confirm starts the exchange.
void RunOkButton() {
    NetSelectState& s = net_select;
    if (NetPressed(0)) {
        PlaySe(kNetSeCursor);
        s.on_ok_button = 0;
        for (int i = 0; i < 6; ++i)
            if (OwnDollExists(i)) {
                s.select_cursor = i;
                break;
            }
    } else if (NetPressed(3)) {
        PlaySe(kNetSeCursor);
        s.on_ok_button = 0;
        for (int i = 5; i >= 0; --i)
            if (OwnDollExists(i)) {
                s.select_cursor = i;
                break;
            }
    } else if (NetPressed(6)) {
        PlaySe(kNetSeCancel);
        s.on_ok_button = 0;
        if (s.pick_count > 0) {
            s.select_cursor = s.picks[s.pick_count - 1];
            TakeBackLastPick();
        }
    } else if (NetPressed(5)) {
        PlaySe(kNetSeConfirm);
        s.select_mode = kSelectExchanging;
        s.exchange_step = 0;
    }
}

void RunGrid() {
    NetSelectState& s = net_select;
    if (NetPressed(0)) {
        PlaySe(kNetSeCursor);
        // Down moves onto OK once three are picked and there is no doll below or the cursor is on
        // the bottom row; for example, slot 3 with slot 5 empty. Otherwise it moves down a row.
        if (s.ok_allowed && (!OwnDollExists(s.select_cursor + 2) || s.select_cursor / 2 == 2)) s.on_ok_button = 1;
        else StepCursor(2);
    } else if (NetPressed(3)) {
        PlaySe(kNetSeCursor);
        if (s.ok_allowed && s.select_cursor / 2 == 0) s.on_ok_button = 1;
        else StepCursor(4);
    } else if (NetPressed(1) || NetPressed(2)) {
        PlaySe(kNetSeCursor);
        StepColumn();
    }
    // Once on OK, confirm and cancel on this frame are left for RunOkButton on the following
    // frames.
    if (s.on_ok_button) return;
    if (NetPressed(5)) {
        const int at = PickIndexOf(s.select_cursor);
        if (at >= 0) {
            PlaySe(kNetSeCancel);
            // Confirm on a picked doll removes it. The single hole is closed by one pass; for
            // example, picks 4,1,0 lose 1 and become 4,0 followed by kNoPick.
            s.picks[at] = kNoPick;
            // One pass: each empty pick with a later pick behind it takes that pick.
            for (int i = 0; i + 1 < 6; ++i) {
                if (s.picks[i] == kNoPick && s.picks[i + 1] != kNoPick) {
                    s.picks[i] = s.picks[i + 1];
                    s.picks[i + 1] = kNoPick;
                }
            }
            if (s.pick_count > 0) --s.pick_count;
        } else if (s.pick_count < s.max_picks) {
            PlaySe(kNetSeConfirm);
            s.picks[s.pick_count++] = s.select_cursor;
            // Filling the last pick moves the cursor to OK.
            if (s.pick_count == s.max_picks) s.on_ok_button = 1;
        } else {
            PlaySe(kNetSeRefused);
        }
    } else if (NetPressed(6)) {
        if (s.pick_count >= 1) {
            PlaySe(kNetSeCancel);
            TakeBackLastPick();
        } else {
            PlaySe(kNetSeRefused);
        }
    } else if (NetPressed(4)) {
        // Action 4 fades to black, then returns to kNetSelection with the mode set to open the
        // status screen.
        PlaySe(kNetSeConfirm);
        s.select_fade_rising = 1;
        s.select_after_fade = kNetSelection;
        net_scene.sub_state = kNetSelectionFade;
        s.select_mode = kSelectOpenStatus;
    }
}

void RunPicking() {
    NetSelectState& s = net_select;
    if (GetNetTimeLeft() < 1) {
        // Time is up: the own dolls fill the remaining picks in index order (real dolls come first, as
        // the offered team is packed to the front).
        for (int i = 0; i < 6 && s.pick_count < s.max_picks; ++i)
            if (PickIndexOf(i) < 0) s.picks[s.pick_count++] = i;
        s.select_mode = kSelectExchanging;
        s.exchange_step = 0;
        return;
    }
    // OK is allowed from three picks on, even when six may be picked.
    s.ok_allowed = s.pick_count >= 3;
    if (s.on_ok_button) RunOkButton();
    else RunGrid();
    // The connection is checked on every frame of picking.
    if (GetNetWorkAcceptState(net_connection) <= 0) ConnectionLost();
}

// Builds status records for all six slots, empty ones included, from the offered team, then
// switches the scene to the doll status screen. On return, the selection fades back in.
void OpenStatusLook() {
    OpenDollStatus(net_select.select_cursor, 2, SceneNetBattle, 1);
    ResetDollStatusView();
    for (int i = 0; i < 6; ++i) {
        PartyDoll& record = net_status_dolls[i];
        ResetPartyDoll(&record);
        record.stored = net_own_hello.dolls[i];
        DollCore core;
        UnscrambleDollCore(&record.stored, &core);
        record.level = static_cast<std::uint8_t>(StoredDollLevel(core));
        RefreshPartyDoll(&record);
        SetDollStatusEntry(i, &record);
    }
    scene_id = SceneDollStatus;
    net_select.select_mode = kSelectBackFromStatus;
}

}  // namespace

// Rule 0 allows three picks and any other rule allows six. The time limit starts here.
void BeginNetSelection() {
    NetSelectState& s = net_select;
    s = NetSelectState{};
    s.select_fade = 255;
    s.select_fade_rising = 0;
    s.select_after_fade = kNetSelection;
    for (std::int32_t& pick : s.picks) pick = kNoPick;
    s.max_picks = settings_block.net_rule == 0 ? 3 : 6;
    RequestBgm(kSelectionBgm, 1, 1);
    net_time_limit = {KitMilliseconds(), kSelectionLimitMs};
}

void StepSelectionFade() {
    NetSelectState& s = net_select;
    if (s.select_fade_rising) {
        s.select_fade += kSelectFadeStep;
        if (s.select_fade < 255) return;
        s.select_fade = 255;
    } else {
        s.select_fade -= kSelectFadeStep;
        if (s.select_fade > 0) return;
        s.select_fade = 0;
    }
    net_scene.sub_state = s.select_after_fade;
}

// The picking, exchange and status steps of the selection, chosen by select_mode.
void RunNetSelection() {
    NetSelectState& s = net_select;
    switch (s.select_mode) {
    case kSelectPicking: RunPicking(); break;
    case kSelectExchanging: {
        // ExchangeSelection returns 1 while it is still waiting; nothing is done on that result.
        const int r = ExchangeSelection();
        if (r == -1) {
            ConnectionLost();
        } else if (r == 0) {
            PlaySe(kNetSeBothIn);
            s.select_fade_rising = 1;
            s.select_after_fade = kNetBattleStart;
            net_battle_step = kNetBattleStartNetwork;
            net_connection_lost = 0;
            net_scene.sub_state = kNetSelectionFade;
        }
        break;
    }
    case kSelectOpenStatus: OpenStatusLook(); break;
    case kSelectBackFromStatus:
        s.select_fade_rising = 0;
        s.select_after_fade = kNetSelection;
        s.select_mode = kSelectPicking;
        net_scene.sub_state = kNetSelectionFade;
        break;
    default: s.select_mode = kSelectPicking; break;
    }
}

// Returns 0 when the peer's valid selection is stored, 1 while waiting, and -1 when the connection
// is lost or the peer's message fails a check. Step 0 runs once: it builds and sends the own
// selection, then later calls only poll for the peer's message.
int ExchangeSelection() {
    NetSelectState& s = net_select;
    const bool hide = settings_block.net_show_nicknames == 0;
    if (s.exchange_step == 0) {
        // Starts as a copy of the hello, so the name, title, seed and rule go along. Statistics
        // are sent from the full offered team.
        net_own_selection = net_own_hello;
        if (settings_block.net_no_statistics == 0) SendStatistics(&net_own_hello);
        const StoredDoll empty = EmptyStoredDoll();
        for (StoredDoll& doll : net_own_selection.dolls) doll = empty;
        // The picks fill slots 0 onward in pick order; the unused slots keep the empty doll.
        for (int i = 0; i < s.max_picks && i < 6; ++i) {
            const int pick = s.picks[i];
            if (pick < 0 || pick >= 6) continue;
            net_own_selection.dolls[i] = net_own_hello.dolls[pick];
            if (hide) HideNickname(&net_own_selection.dolls[i]);
        }
        net_own_selection.phase = kNetPhaseSelection;
        NetWorkSend(net_connection, &net_own_selection, sizeof(net_own_selection));
        s.exchange_wait_frames = 0;
        s.exchange_step = 1;
    }
    NetMessage peer;
    const int taken = TakeNetMessage(net_connection, &peer);
    if (taken == -1) return -1;
    if (taken == 0) {
        ++s.exchange_wait_frames;
        // Waiting is allowed to run past the time limit by the grace period before the exchange
        // gives up.
        if (GetNetTimeLeft() < -kPeerSelectionGraceMs) {
            KitLogFormat("net: the peer's selection did not come in time");
            return -1;
        }
        if (s.exchange_wait_frames % kLostCheckFrames != 0) return 1;
        if (GetNetWorkAcceptState(net_connection) <= 0 || KitNextLostConnection() == net_connection) return -1;
        return 1;
    }
    // The peer's selection must pass the message check for its phase and rule and must match its
    // earlier hello under the own seed and rule.
    if (CheckNetMessage(&peer, kNetPhaseSelection, net_own_selection.rule, "the peer's selection") !=
            kNetMessageOk ||
        !SelectionMatchesHello(peer, net_peer_hello, net_own_selection.battle_seed, net_own_selection.rule))
        return -1;
    net_peer_selection = peer;
    // When nicknames are off, the peer's nicknames are also hidden on this side, in every
    // non-empty slot.
    if (hide) {
        for (StoredDoll& doll : net_peer_selection.dolls)
            if (StoredDollSpecies(doll) != 0) HideNickname(&doll);
    }
    return 0;
}

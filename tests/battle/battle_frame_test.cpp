// The battle's frame driver: the phase queue, the battle begin, the fades, the start message's timing by
// kind, leaving the battle, the replay skip and the return.
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>

#include "app/action_input.h"
#include "app/asset_queue.h"
#include "app/message_window.h"
#include "app/scenes.h"
#include "app/sound.h"
#include "battle/battle_end.h"
#include "battle/battle_frame.h"
#include "battle/battle_setup.h"
#include "battle/command_rules.h"
#include "battle/battle_globals.h"
#include "battle/battle_screen.h"
#include "battle/intro_result.h"
#include "battle/turn_exchange.h"
#include "battle/weather.h"
#include "battle_fixture.h"
#include "data/player_state.h"
#include "field/doll_operator.h"
#include "field/field_services.h"
#include "kit/gfx.h"
#include "net/net_services.h"

// Each driver test starts with the asset load queue empty, the 14 actions on keys of their own, no
// sound effects queued and the phase queue zeroed. Tests then read Queue()[0] as the phase the
// next BattleFrame runs.
class BattleDriver : public BattleRule {
  protected:
    // BattleRule::SetUp comes first, so the resets below act on the state it built rather than
    // being overwritten by it.
    void SetUp() override {
        BattleRule::SetUp();
        ClearAssetLoadQueue();
        UseDistinctActionKeys();
        se_queue = SeRequestQueue{};
        // The phase queue is a global. Without this, a phase left at the front by an earlier test
        // would run on this test's first frame.
        std::memset(GetPhaseQueue(), 0, sizeof(PhaseQueue));
    }
    void Press(int action) { PressAction(action); }
    // Runs `step` once a frame until it returns 0 -> the frames it took (at most `limit`).
    static int FramesUntilDone(const std::function<int()>& step, int limit = 2000) {
        // Frames count from 1, so a step that finishes on its first call gives 1. A step still
        // returning non-zero after `limit` calls gives -1, which no expected count matches.
        for (int frame = 1; frame <= limit; ++frame) {
            if (step() == 0) return frame;
        }
        return -1;
    }
    // These are the raw queue bytes. Tests write phases here directly and check index 0 after a
    // frame.
    std::uint8_t* Queue() { return GetPhaseQueue()->phase; }
};

// With bytes 1..16 and byte 16 set to 9, the pop returns 2, the new front. Each byte moves down
// one place. The last byte is copied down and also kept, so bytes 15 and 16 both end as 9.
TEST_F(BattleDriver, PopMovesEveryByteDownAndKeepsTheLast) {
    for (int b = 0; b < 16; ++b) Queue()[b] = static_cast<std::uint8_t>(b + 1);
    Queue()[16] = 9;
    EXPECT_EQ(PopPhase(GetPhaseQueue()), 2);
    for (int b = 0; b < 15; ++b) EXPECT_EQ(Queue()[b], b + 2) << "byte " << b;
    EXPECT_EQ(Queue()[15], 9);
    EXPECT_EQ(Queue()[16], 9);
}

TEST_F(BattleDriver, BattleBeginSetsTheQueueTheSidesAndParticipation) {
    // The same begin runs once for each kind, on state that the previous pass and the stale values
    // below leave behind. Every reset must therefore hold whatever was there before.
    for (std::uint8_t kind : {kBattleWild, kBattleHandler, kBattleEventDoll, kBattleNetwork}) {
        battle_kind = kind;
        // Slots 0 and 2 hold fainted dolls and slots 4-5 are empty, so the first live doll is in
        // slot 1.
        GivenParties(Player({Doll().Hp(0), Doll(), Doll().Hp(0), Doll()}), Opponent(Doll()));
        for (BattleSide& side : battle_sides) {
            // Everything from byte 375 of each battle doll to its end is filled with 0x33. The
            // check further down can then see that BattleBegin zeroes bytes 375-397.
            std::memset(reinterpret_cast<std::uint8_t*>(&side.doll) + 375, 0x33, sizeof(BattleDoll) - 375);
        }
        // Stale command values from an earlier battle, which the begin must clear.
        own_command.gives_up = 1;
        peer_command.turn = 9;
        // What a battle that ended mid-turn leaves: the turn start waiting for a peer, the turn count,
        // a weather and a terrain change half run.
        turn_exchange.start_step = kTurnStartAwaitPeer;
        turn_exchange.turn = 4;
        turn_exchange.exchange_step = kExchangeLinkLost;
        weather_change.step = 2;
        terrain_change.step = 1;
        BattleBegin();
        EXPECT_EQ(turn_exchange.start_step, kTurnStartNew);
        EXPECT_EQ(turn_exchange.turn, 0);
        EXPECT_EQ(turn_exchange.exchange_step, kExchangeSend);
        EXPECT_EQ(weather_change.step, 0);
        EXPECT_EQ(terrain_change.step, 0);
        // The begin queues phases 1, 3, 4, 5 in that order. The fade test shows phase 1 is the
        // screen fade, and the start-message test shows phase 3 comes next.
        EXPECT_EQ(Queue()[0], 1);
        EXPECT_EQ(Queue()[1], 3);
        EXPECT_EQ(Queue()[2], 4);
        EXPECT_EQ(Queue()[3], 5);
        for (const BattleSide& side : battle_sides) {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(&side.doll);
            for (int b = 375; b < 398; ++b) ASSERT_EQ(bytes[b], 0) << "byte " << b << " kind " << int(kind);
        }
        EXPECT_EQ(battle_sides[0].active_slot, 1);
        EXPECT_EQ(own_command.switch_slot, 1);
        // Fainted slots (0, 2) and empty slots (4, 5) get 3. Live slots (1, 3) get 1, whether or
        // not they are the active one.
        const std::uint8_t expected[6] = {3, 1, 3, 1, 3, 3};
        for (int k = 0; k < 6; ++k) EXPECT_EQ(battle_sides[0].slots[k].participation, expected[k]) << "slot " << k;
        // The opponent's doll starts in play only in wild and event-doll battles. The player's
        // doll never does at this point.
        const bool stands = kind == kBattleWild || kind == kBattleEventDoll;
        EXPECT_EQ(battle_sides[1].doll.in_play, stands ? 1 : 0) << "kind " << int(kind);
        EXPECT_EQ(battle_sides[0].doll.in_play, 0);
        EXPECT_EQ(+own_command.version, kBattleCommandVersion);
        EXPECT_EQ(+own_command.skill_slot, -1);
        EXPECT_EQ(own_command.gives_up, 0);
        EXPECT_EQ(+peer_command.turn, 0);
        EXPECT_EQ(speed_order[0], &battle_sides[1]);
        // The screen starts fully covered (255), so the first phase fades it in.
        EXPECT_EQ(screen_fade.opacity, 255);
    }
}

// With all six dolls fainted, no live slot is found, and both the active slot and the switch slot
// keep 0.
TEST_F(BattleDriver, NoLiveDollLeavesTheActiveSlotAtZero) {
    battle_kind = kBattleWild;
    GivenParties(Player({Doll().Hp(0), Doll().Hp(0), Doll().Hp(0), Doll().Hp(0), Doll().Hp(0), Doll().Hp(0)}),
                 Opponent(Doll()));
    BattleBegin();
    EXPECT_EQ(battle_sides[0].active_slot, 0);
    EXPECT_EQ(own_command.switch_slot, 0);
}

TEST_F(BattleDriver, FadeInTakesElevenFramesAndFadeOutTwentyTwo) {
    battle_kind = kBattleWild;
    GivenParties(Player(Doll()), Opponent(Doll()));
    BattleBegin();
    // Fading in takes 11 frames, since 255 / 24 = 10.6, rounded up. Finishing pops phase 1,
    // leaving phase 3 at the front.
    EXPECT_EQ(FramesUntilDone(RunScreenFade), 11);  // 255 down by 24 a frame
    EXPECT_EQ(Queue()[0], 3);
    EXPECT_EQ(screen_fade.opacity, 0);
    BattleLeave();
    // Fading out takes 22 frames, since 255 / 12 = 21.25, rounded up. BattleLeave queued 1 then
    // 18, so the finished fade leaves 18 in front.
    EXPECT_EQ(FramesUntilDone(RunScreenFade), 22);  // 0 up by 12 a frame
    EXPECT_EQ(Queue()[0], 18);
    EXPECT_EQ(screen_fade.opacity, 255);
}

TEST_F(BattleDriver, StartMessageLastsByKind) {
    // Wipe: 1024 / 48 rounded up = 22 frames. Wild and event: then 91 frames of hold. Handler, network
    // and replay: 90 frames of flash, 22 frames of streak until the wipe passes 2048, then 32 frames of
    // the flash fading from 255 by 8.
    const struct {
        std::uint8_t kind;
        int frames;
    } rows[] = {{kBattleWild, 22 + 91},
                {kBattleEventDoll, 22 + 91},
                {kBattleHandler, 22 + 90 + 22 + 32},
                {kBattleNetwork, 22 + 90 + 22 + 32},
                {kBattleReplay, 22 + 90 + 22 + 32}};
    for (const auto& r : rows) {
        battle_kind = r.kind;
        GivenParties(Player(Doll()), Opponent(Doll()));
        net_peer_selection.title_id = 1000;  // a peer's index outside the table
        BattleBegin();
        // The intro flag is set by hand. The test then checks that the start-message phase clears
        // it when done.
        battle_intro_active = 1;
        // This pops the fade phase by hand, so the start message (phase 3) is at the front without
        // running the fade.
        PopPhase(GetPhaseQueue());
        ASSERT_EQ(Queue()[0], 3);
        EXPECT_EQ(FramesUntilDone(BattlePhaseStartMessage), r.frames) << "kind " << int(r.kind);
        EXPECT_EQ(Queue()[0], 4);
        EXPECT_EQ(battle_intro_active, 0);
        // The intro frame counter has advanced at least as far as the frames the phase took.
        EXPECT_EQ(intro_frame >= r.frames, true);
    }
}

// A handler file whose title fills its field, every byte of the record after it set: the start
// message shows the whole title and reads nothing past it.
TEST_F(BattleDriver, AHandlersTitleThatFillsItsFieldIsShownWithinIt) {
    // The operator record and the message window are globals that this test overwrites. Both are
    // saved here and restored at the end.
    const DollOperator before = doll_operator;
    const MessageWindow window_before = message_window;
    battle_kind = kBattleHandler;
    GivenParties(Player(Doll()), Opponent(Doll()));
    auto* bytes = reinterpret_cast<unsigned char*>(&doll_operator);
    constexpr std::size_t from = offsetof(DollOperator, title);
    // From the title to the end of the record, every byte is 'T'. The title therefore has no
    // terminator inside its 32-byte field.
    std::memset(bytes + from, 'T', sizeof(DollOperator) - from);
    message_window = MessageWindow{};
    message_window.created = 1;
    // Clearing the message window first makes the first line hold only what the start message
    // writes.
    ClearMessage(0);
    BattlePhaseStartMessage();
    const std::string first_line = message_window.lines;
    // The line begins with exactly 32 'T's and then a space. The title was cut at its field, and
    // the text after it came from elsewhere.
    EXPECT_EQ(first_line.substr(0, 33), std::string(32, 'T') + " ") << first_line;
    doll_operator = before;
    message_window = window_before;
}

// Indices 0-44 name a title. 45 and -1 are out of range and give the same text as index 0.
TEST_F(BattleDriver, PlayerTitleIndexIsBoundedToTheTable) {
    EXPECT_STREQ(PlayerTitle(0), "新米人形遣いの");
    EXPECT_STREQ(PlayerTitle(44), "黒幕の");
    EXPECT_STREQ(PlayerTitle(45), "新米人形遣いの");
    EXPECT_STREQ(PlayerTitle(-1), "新米人形遣いの");
}

// Kind 0 is red (192, 32, 32) and kind 1 is blue (32, 32, 192). Any other kind, negative included,
// is black.
TEST_F(BattleDriver, MessageColourByKind) {
    const struct {
        int kind, r, g, b;
    } rows[] = {{0, 192, 32, 32}, {1, 32, 32, 192}, {2, 0, 0, 0}, {-1, 0, 0, 0}};
    for (const auto& row : rows) {
        SetBattleMessageColour(row.kind);
        EXPECT_EQ(battle_message_colour, KitPackColor(row.r, row.g, row.b)) << "kind " << row.kind;
    }
    // After red is set, resetting the window brings the colour back to black.
    SetBattleMessageColour(0);
    ResetBattleMessageWindow();
    EXPECT_EQ(battle_message_colour, KitPackColor(0, 0, 0));
}

TEST_F(BattleDriver, LeavingWritesThePartyBackOnlyInWildAndHandlerBattles) {
    // Kinds 0-4 each take one pass. Only the wild and handler kinds should change the saved party.
    for (std::uint8_t kind = 0; kind < 5; ++kind) {
        battle_kind = kind;
        GivenParties(Player({Doll().Holding(5), Doll()}), Opponent(Doll()));
        // The saved party starts as a copy of the battle slots, so any difference after the leave
        // comes from the write-back.
        for (int k = 0; k < 6; ++k) player_state.party[k] = battle_sides[0].slots[k].party_doll;
        const PartyDoll before = player_state.party[0];
        // The battle took the accessory and some HP.
        SetHeldItem(&battle_sides[0].slots[0].party_doll, 0);
        battle_sides[0].slots[0].party_doll.hp = 3;
        BattleLeave();
        const bool written = kind == kBattleWild || kind == kBattleHandler;
        DollCore core;
        // The stored core is read through UnscrambleDollCore before its accessory is compared, so
        // the field is not read straight from the stored bytes.
        UnscrambleDollCore(&player_state.party[0].stored, &core);
        if (written) {
            EXPECT_EQ(+player_state.party[0].hp, 3) << "kind " << int(kind);
            EXPECT_EQ(+core.accessory, 5) << "kind " << int(kind);
        } else {
            // In the other kinds the saved doll is byte-for-byte what it was before the battle
            // changed the accessory and HP.
            EXPECT_EQ(std::memcmp(&before, &player_state.party[0], sizeof(PartyDoll)), 0) << "kind " << int(kind);
        }
        // Leaving queues the fade (1) and then phase 18, and starts a 20-frame music fade-out, in
        // every kind.
        EXPECT_EQ(Queue()[0], 1);
        EXPECT_EQ(Queue()[1], 18);
        EXPECT_EQ(bgm_fading_out, 1);
        EXPECT_EQ(bgm_fade_frames, 20);
    }
}

TEST_F(BattleDriver, HandlerBattleRecordsTheDefeatedBit) {
    battle_kind = kBattleHandler;
    GivenParties(Player(Doll()), Opponent(Doll()));
    const struct {
        std::uint16_t id;
        std::uint8_t outcome;
        bool set;
    } rows[] = {{13, 1, true}, {13, 0, false}, {13, 2, false}, {1023, 1, true}, {1024, 1, false}};
    for (const auto& r : rows) {
        std::memset(player_state.operator_defeated, 0, sizeof(player_state.operator_defeated));
        // A row that expects the bit clear first has its byte set to 0xFF, so the leave must
        // actually clear the bit. A bit that was never set would not prove this.
        if (!r.set && r.id < 1024) player_state.operator_defeated[r.id / 8] = 0xFF;  // a loss clears the bit
        loaded_operator = r.id;
        battle_outcome = r.outcome;
        BattleLeave();
        if (r.id < 1024) {
            EXPECT_EQ(IsOperatorDefeated(r.id), r.set) << "id " << r.id << " outcome " << int(r.outcome);
        } else {
            for (std::uint8_t b : player_state.operator_defeated) EXPECT_EQ(b, 0);
        }
    }
}

TEST_F(BattleDriver, ReplaySkipIsArmedByTheFirstTurnStart) {
    battle_kind = kBattleReplay;
    // The skip starts disarmed, so the first press of action 6 at the start message must do
    // nothing.
    replay_skip_armed = 0;
    Queue()[0] = kPhaseStartMessage;
    GivenParties(Player(Doll()), Opponent(Doll()));
    Press(6);
    BattleFrame();
    EXPECT_EQ(Queue()[0], kPhaseStartMessage);
    // No sound effect is queued, because the disarmed press was ignored.
    EXPECT_EQ(se_queue.count, 0);
    Queue()[0] = kPhaseTurnStart;
    Queue()[1] = kPhaseCommand;
    Press(-1);
    BattleFrame();  // the turn start runs and arms the skip
    // Once a turn start has run, action 6 moves the front to the leave phase and queues sound
    // effect 4.
    Press(6);
    BattleFrame();
    EXPECT_EQ(Queue()[0], kPhaseLeave);
    ASSERT_EQ(se_queue.count, 1);
    EXPECT_EQ(se_queue.ids[0], 4);
    // Other kinds never skip.
    battle_kind = kBattleNetwork;
    // In a network battle, the frame leaves this front phase where it is, and nothing moves it to
    // the leave phase.
    Queue()[0] = kPhaseEndOfTurn + 10;
    BattleFrame();
    EXPECT_EQ(Queue()[0], kPhaseEndOfTurn + 10);
}

TEST_F(BattleDriver, UnknownPhaseIdlesAndPhaseNineteenReturns) {
    battle_kind = kBattleWild;
    scene_id = SceneBattle;
    // Phase 20 is one the driver does not run. Five frames change neither queue byte nor the
    // scene.
    Queue()[0] = 20;
    Queue()[1] = 5;
    for (int f = 0; f < 5; ++f) BattleFrame();
    EXPECT_EQ(Queue()[0], 20);
    EXPECT_EQ(Queue()[1], 5);
    EXPECT_EQ(scene_id, SceneBattle);
    return_scene = SceneField;
    BattleLeave();
    // Running the return phase moves scene_id to the return scene that was set before BattleLeave.
    Queue()[0] = kPhaseReturn;
    BattleFrame();
    EXPECT_EQ(scene_id, SceneField);
}

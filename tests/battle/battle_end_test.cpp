// The end of a battle: who won by kind, give-ups, faint order and HP share; escaping; the rewards of each
// slot; the sealed doll joining the party, a box or nothing; the handler's drop.
#include <cstring>
#include <string>

#include "app/action_input.h"
#include "app/message_window.h"
#include "app/name_input.h"
#include "app/scenes.h"
#include "app/settings.h"
#include "app/sound.h"
#include "battle/battle_end.h"
#include "battle/battle_frame.h"
#include "battle/battle_setup.h"
#include "battle/battle_globals.h"
#include "battle_fixture.h"
#include "data/player_state.h"
#include "field/field_services.h"

namespace {

// A party doll keeps its core in scrambled form. The tests unscramble a copy to read species,
// experience and nickname.
DollCore Decode(const PartyDoll& party) {
    DollCore core;
    UnscrambleDollCore(&party.stored, &core);
    return core;
}

}  // namespace

// Fixture for the end of a battle. SetUp marks the message window as created so result text is
// typed into it and held, unlike the closed window ResetBattleGlobals leaves. It also empties the
// boxes so the sealed-doll placement starts from a known state.
class BattleEnd : public BattleRule {
  protected:
    void SetUp() override {
        BattleRule::SetUp();
        // Gives every action its own key, so Press can hold exactly one action.
        UseDistinctActionKeys();
        se_queue = SeRequestQueue{};
        own_command.gives_up = 0;
        peer_command.gives_up = 0;
        escape_state = 0;
        escape_certain = 0;
        settings_block.message_speed = 1;
        message_window.created = 1;
        std::memset(GetPhaseQueue(), 0, sizeof(PhaseQueue));
        std::memset(&player_state.boxes, 0, sizeof(player_state.boxes));
        std::memset(player_state.player_name, 0, 32);
        std::strcpy(player_state.player_name, "ハルカ");
        player_state.current_box = 0;
    }
    void Press(int action) { PressAction(action); }
    // Frames of `phase` until it returns 0, pressing `action` every other frame.
    int RunUntilDone(int (*phase)(), int action = -1, int limit = 3000) {
        // Returns the frame on which `phase` returned 0, or -1 if `limit` frames pass first. The
        // key is held only on even frames, so it goes up between presses.
        for (int frame = 1; frame <= limit; ++frame) {
            Press(frame % 2 == 0 ? action : -1);
            if (phase() == 0) return frame;
        }
        return -1;
    }
    // The party in player_state as the battle's side 0 holds it (the state of a battle just begun).
    void PartyFromSide0() {
        // Copies the party records from battle side 0 into player_state, so the after-battle code
        // sees the same party the battle used.
        for (int k = 0; k < 6; ++k) player_state.party[k] = battle_sides[0].slots[k].party_doll;
    }
    // Blanks the slots from `from` onward and sets their participation to 3. The reward rows show
    // that participation 3 earns nothing.
    void EmptySlots(int side, int from) {
        for (int k = from; k < 6; ++k) {
            BlankPartyDoll(&battle_sides[side].slots[k].party_doll);
            battle_sides[side].slots[k].participation = 3;
        }
    }
};

// The expected outcome is 1 when side 0 wins, 0 when it loses and 2 for a draw. `goes_on` is
// BattleEndTest's return, nonzero while the battle continues. When both sides are down, the side
// with the higher faint order (fainted later) wins, and equal orders draw. An outcome is still
// written when the battle goes on: at 100 vs 40 HP, side 0 leads.
TEST_F(BattleEnd, OutcomeByKindGiveUpsFaintOrderAndHpShare) {
    const struct {
        std::uint8_t kind;
        int g0, g1, hp0, hp1, order0, order1;
        int outcome, goes_on;
    } rows[] = {
        {kBattleWild, 0, 0, 50, 50, 0, 0, 1, 1},
        {kBattleWild, 0, 0, 50, 0, 0, 0, 1, 0},
        {kBattleWild, 0, 0, 0, 50, 0, 0, 0, 0},
        {kBattleWild, 1, 0, 0, 50, 0, 0, 1, 0},  // a give-up offline counts as a win
        {kBattleHandler, 0, 1, 50, 50, 0, 0, 1, 0},
        {kBattleEventDoll, 0, 0, 0, 0, 3, 1, 0, 0},
        {kBattleNetwork, 1, 1, 50, 50, 0, 0, 2, 0},
        {kBattleNetwork, 1, 0, 50, 50, 0, 0, 0, 0},
        {kBattleNetwork, 0, 1, 0, 50, 0, 0, 1, 0},  // a lost link: the local player wins
        {kBattleNetwork, 0, 0, 0, 0, 1, 2, 0, 0},   // side 1 fainted later
        {kBattleNetwork, 0, 0, 0, 0, 2, 1, 1, 0},
        {kBattleNetwork, 0, 0, 0, 0, 2, 2, 2, 0},
        {kBattleReplay, 0, 0, 0, 50, 0, 0, 0, 0},
        {kBattleReplay, 0, 0, 50, 0, 0, 0, 1, 0},
        {kBattleNetwork, 0, 0, 100, 40, 0, 0, 1, 1},  // both stand: the larger HP share wins
        {kBattleNetwork, 0, 0, 40, 100, 0, 0, 0, 1},
        {kBattleReplay, 0, 0, 70, 70, 0, 0, 2, 1},
    };
    for (const auto& r : rows) {
        battle_kind = r.kind;
        GivenParties(Player(Doll().Hp(r.hp0)), Opponent(Doll().Hp(r.hp1)));
        // Leaves one doll per side, so the HP of that single doll decides whether each side still
        // stands.
        EmptySlots(0, 1);
        EmptySlots(1, 1);
        battle_sides[0].doll.faint_order = r.order0;
        battle_sides[1].doll.faint_order = r.order1;
        own_command.gives_up = static_cast<std::uint8_t>(r.g0);
        peer_command.gives_up = static_cast<std::uint8_t>(r.g1);
        // These are nonzero markers, so the checks below prove that BattleEndTest zeroes both
        // counters and always writes an outcome.
        result_frame_counter = result_message_counter = 7;
        battle_outcome = 99;
        const int goes_on = BattleEndTest();
        const std::string row = "kind " + std::to_string(r.kind) + " G " + std::to_string(r.g0) +
                                std::to_string(r.g1) + " hp " + std::to_string(r.hp0) + "/" + std::to_string(r.hp1) +
                                " order " + std::to_string(r.order0) + "/" + std::to_string(r.order1);
        EXPECT_EQ(battle_outcome, r.outcome) << row;
        EXPECT_EQ(goes_on, r.goes_on) << row;
        EXPECT_EQ(result_frame_counter, 0);
        EXPECT_EQ(result_message_counter, 0);
    }
}

// The chance, as the row comments show, is 5 x (own speed - foe speed + 16), raised to at least
// 10, or 100 when the escape is certain. The escape succeeds when the drawn value is below the
// chance. For 100 vs 100 the chance is 80, so 79 escapes and 80 fails. Exactly one value, tagged
// "escape", is drawn.
TEST_F(BattleEnd, EscapeChanceFromSpeedsWithOneDraw) {
    const struct {
        int s0, s1, certain, drawn;
        bool escapes;
    } rows[] = {
        {50, 100, 0, 9, true},    // 5 x (50 - 100 + 16) = -170, raised to 10
        {50, 100, 0, 10, false},
        {100, 100, 0, 79, true},  // 5 x 16 = 80
        {100, 100, 0, 80, false},
        {100, 90, 0, 99, true},   // 130
        {10, 200, 1, 99, true},   // certain: 100
    };
    for (const auto& r : rows) {
        battle_kind = kBattleWild;
        Given(Player(Doll().Speed(r.s0)), Opponent(Doll().Speed(r.s1)));
        escape_certain = static_cast<std::uint8_t>(r.certain);
        own_command.gives_up = 1;
        escape_state = 0;
        // Seeding a second phase shows what happens next. A failed escape removes itself so the
        // item phase leads, while a successful one replaces the queue with result, leave and
        // release.
        GetPhaseQueue()->phase[0] = kPhaseEscape;
        GetPhaseQueue()->phase[1] = kPhaseItemFirst;
        PinRandom({static_cast<std::uint32_t>(r.drawn)});
        se_queue = SeRequestQueue{};
        RunUntilDone(BattlePhaseEscape);
        const std::string row = std::to_string(r.s0) + " vs " + std::to_string(r.s1) + " drawn " +
                                std::to_string(r.drawn);
        EXPECT_EQ(Draws(), 1) << row;
        EXPECT_EQ(DrawTags(), std::vector<std::string>{"escape"});
        EXPECT_EQ(escape_success, r.escapes ? 1 : 0) << row;
        if (r.escapes) {
            EXPECT_EQ(GetPhaseQueue()->phase[0], kPhaseResult) << row;
            EXPECT_EQ(GetPhaseQueue()->phase[1], kPhaseLeave);
            EXPECT_EQ(GetPhaseQueue()->phase[2], kPhaseRelease);
            EXPECT_EQ(se_queue.count, 1);
        } else {
            EXPECT_EQ(GetPhaseQueue()->phase[0], kPhaseItemFirst) << row;
            // A failed escape uses up the doll's action and clears the give-up flag, so the
            // command is not retried.
            EXPECT_EQ(battle_sides[0].doll.acted, 1);
            EXPECT_EQ(own_command.gives_up, 0);
            EXPECT_EQ(se_queue.count, 0);
        }
    }
}

// Giving up in a network or replay battle draws nothing and goes straight to the result as a loss.
TEST_F(BattleEnd, NetworkGiveUpEndsWithoutADraw) {
    for (std::uint8_t kind : {kBattleNetwork, kBattleReplay}) {
        battle_kind = kind;
        Given(Player(Doll()), Opponent(Doll()));
        own_command.gives_up = 1;
        escape_state = 0;
        PinRandom({0});
        RunUntilDone(BattlePhaseEscape);
        EXPECT_EQ(Draws(), 0);
        EXPECT_EQ(battle_outcome, 0);
        EXPECT_EQ(GetPhaseQueue()->phase[0], kPhaseResult);
    }
}

// When the opponent flees, the result phase is skipped: the queue becomes leave and release, side
// 0 is counted as winning, and sound 43 is the first request.
TEST_F(BattleEnd, FleeingOpponentGoesStraightToLeaving) {
    battle_kind = kBattleWild;
    Given(Player(Doll()), Opponent(Doll()));
    peer_command.gives_up = 1;
    escape_state = 0;
    const int frames = RunUntilDone(BattlePhaseEscape);
    EXPECT_GT(frames, 45);  // the message is typed and held
    EXPECT_EQ(GetPhaseQueue()->phase[0], kPhaseLeave);
    EXPECT_EQ(GetPhaseQueue()->phase[1], kPhaseRelease);
    EXPECT_EQ(battle_outcome, 1);
    ASSERT_GE(se_queue.count, 1);
    EXPECT_EQ(se_queue.ids[0], 43);
}

TEST_F(BattleEnd, SlotRewardsAndTheirMultipliersInOrder) {
    // The opponent has two dolls, levels 30 and 33, and their yields against a level-20 doll add
    // up to `e`.
    GivenParties(Player(Doll()), Opponent({Doll().Level(30), Doll().Level(33)}));
    MatchExpToLevels(1);
    DollCore foes[6];
    for (int k = 0; k < 6; ++k) foes[k] = Decode(battle_sides[1].slots[k].party_doll);
    foes[1].style = 1;  // a styled opponent gives 3 PP
    const int level = 20;
    const int e = ComputeExpYield(foes[0], level) + ComputeExpYield(foes[1], level);
    ASSERT_GT(e, 0);
    // Truncated to an integer the way the rows expect. For example, e = 101 gives h = 151.
    const int h = static_cast<int>(e * 1.5);
    // The rows show: participation 1 halves the experience and 3 gives nothing. A handler battle
    // and accessory 335 each multiply by 1.5, and 338 doubles; 334 and 338 raise PP to 10. Level
    // 100 gets no experience, and PP gain is 0 when the doll already holds 999 but the full 10 at
    // 998. The combined row truncates at each step: with h = 150, 150 x 1.5 = 225, and halving
    // gives 112.
    const struct {
        int participation, accessory;
        bool handler;
        int own_level, own_pp;
        int exp, pp;
    } rows[] = {
        {0, 0, false, level, 0, e, 5},
        {3, 0, false, level, 0, 0, 0},
        {1, 0, false, level, 0, e / 2, 5},
        {2, 0, false, level, 0, e, 5},
        {0, 0, true, level, 0, h, 5},
        {0, 335, false, level, 0, h, 5},
        {0, 334, false, level, 0, e, 10},
        {0, 338, false, level, 0, 2 * e, 10},
        {1, 335, true, level, 0, static_cast<int>(h * 1.5) / 2, 5},
        {0, 338, true, level, 998, 2 * h, 10},
        {0, 0, false, 100, 0, 0, 5},
        {0, 334, false, level, 999, e, 0},
    };
    for (const auto& r : rows) {
        DollCore own = EmptyDollCore();
        own.species = 401;
        own.accessory = static_cast<std::uint16_t>(r.accessory);
        own.pp = static_cast<std::uint16_t>(r.own_pp);
        const SlotReward got = ComputeSlotReward(own, r.own_level, static_cast<std::uint8_t>(r.participation), foes,
                                                 r.handler);
        const std::string row = "participation " + std::to_string(r.participation) + " accessory " +
                                std::to_string(r.accessory) + (r.handler ? " handler" : "") + " level " +
                                std::to_string(r.own_level) + " pp " + std::to_string(r.own_pp);
        EXPECT_EQ(got.exp, r.exp) << row;
        EXPECT_EQ(got.pp, r.pp) << row;
    }
}

// A won wild battle in which the wild doll was sealed. Side 0: a doll that fought (participation 0),
// a fainted doll that fought (0, HP 0), a doll that could not fight (3), then as many more as `party`.
class SealedDoll : public BattleEnd {
  protected:
    // Slot 2 has HP 0 as well as participation 3, so only its participation tells it apart from
    // the fainted fighter in slot 1. A seal counter of 1 on the wild doll marks it as sealed. The
    // experience before the battle is recorded so tests can compare it with the experience after.
    void Win(int party_size) {
        battle_kind = kBattleWild;
        std::vector<DollSpec> own = {Doll().Level(5), Doll().Level(12).Hp(0), Doll().Level(40).Hp(0)};
        while (static_cast<int>(own.size()) < party_size) own.push_back(Doll().Level(8));
        SideSpec player{own};
        GivenParties(player, Opponent(Doll().Level(30).Name("ノラ")));
        MatchExpToLevels(0);
        MatchExpToLevels(1);
        EmptySlots(0, party_size);
        EmptySlots(1, 1);
        battle_sides[0].slots[0].participation = 0;
        battle_sides[0].slots[1].participation = 0;
        battle_sides[0].slots[2].participation = 3;
        battle_sides[1].active_slot = 0;
        battle_sides[1].doll.seal_counter = 1;
        // The sealed doll's destination is checked against player_state's party, so that party has
        // to match side 0 first.
        PartyFromSide0();
        battle_outcome = 1;
        after_battle_state = 0;
        foe_species_ = Decode(battle_sides[1].slots[0].party_doll).species;
        exp_before_[0] = Decode(battle_sides[0].slots[0].party_doll).exp;
        exp_before_[1] = Decode(battle_sides[0].slots[1].party_doll).exp;
        exp_before_[2] = Decode(battle_sides[0].slots[2].party_doll).exp;
    }
    // Runs the after-battle to its end; answers the nickname question with yes or no.
    void RunToEnd(bool nickname) {
        // State 20 asks about the nickname. The chosen action is held for one AfterBattle frame,
        // then action 5 is held for the frame at the end of the loop. The other states get action
        // 5 on every other frame.
        for (int frame = 0; frame < 4000 && after_battle_state != 100; ++frame) {
            if (after_battle_state == 20) {
                Press(nickname ? 3 : 0);
                AfterBattle();
                Press(5);
            } else {
                Press(frame % 2 == 0 ? 5 : -1);
            }
            // This stands in for the name-input scene: it writes the typed text and returns the
            // scene to the battle, as the player finishing input would.
            if (after_battle_state == 22 && scene_id == SceneNameInput) {
                // The name input was opened for the sealed doll: the player types a name and comes back.
                EXPECT_EQ(name_input.mode, kNameDoll);
                EXPECT_EQ(name_input.return_scene, SceneBattle);
                std::strcpy(name_input_text, "ポチ");
                scene_id = SceneBattle;
            }
            AfterBattle();
        }
        ASSERT_EQ(after_battle_state, 100);
        // One more call after state 100 returns 0 and leaves the leave phase at the head.
        EXPECT_EQ(AfterBattle(), 0);
        EXPECT_EQ(GetPhaseQueue()->phase[0], kPhaseLeave);
    }
    int CountInBoxes(std::uint16_t species) {
        int n = 0;
        for (auto& box : player_state.boxes) {
            // Counts matches across every slot of every box.
            for (StoredDoll& d : box) n += StoredDollSpecies(d) == species ? 1 : 0;
        }
        return n;
    }
    std::uint16_t foe_species_ = 0;
    std::uint32_t exp_before_[3] = {};
};

TEST_F(SealedDoll, ExperienceComesInByParticipation) {
    Win(3);
    AfterBattle();
    DollCore foes[6];
    for (int k = 0; k < 6; ++k) foes[k] = Decode(battle_sides[1].slots[k].party_doll);
    // Slot 0 takes part fully, so it earns the yield against its own level 5. Slot 1 fainted while
    // taking part, so it earns half the yield against level 12. Its participation is rewritten to
    // 1 in the process.
    const int full = ComputeExpYield(foes[0], 5);
    const int fainted = ComputeExpYield(foes[0], 12) / 2;
    EXPECT_EQ(result_exp_gain[0], full);
    EXPECT_EQ(result_exp_gain[1], fainted);      // fainted while taking part: half
    EXPECT_EQ(result_exp_gain[2], 0);            // could not fight: nothing
    EXPECT_EQ(battle_sides[0].slots[1].participation, 1);
    // A single unstyled foe gives 2 PP. Compare the 5 PP in the reward test, where one of the two
    // foes was styled.
    EXPECT_EQ(+result_pp_gain[0], 2);
    RunToEnd(false);
    const int gains[3] = {full, fainted, 0};
    for (int k = 0; k < 3; ++k) {
        const PartyDoll& p = battle_sides[0].slots[k].party_doll;
        EXPECT_EQ(Decode(p).exp, exp_before_[k] + static_cast<std::uint32_t>(gains[k])) << "slot " << k;
        EXPECT_EQ(p.level, GetCoreLevel(Decode(p))) << "slot " << k;
        // The level-up flag is set exactly when the level after the battle exceeds the starting
        // level of 5, 12 or 40.
        EXPECT_EQ(result_level_up[k], p.level > (k == 0 ? 5 : (k == 1 ? 12 : 40)) ? 1 : 0) << "slot " << k;
    }
    EXPECT_EQ(result_level_up[0], 1);  // a level 5 doll beating a level 30 one
}

TEST_F(SealedDoll, JoinsTheFirstEmptyPartySlot) {
    Win(3);
    AfterBattle();
    // Destination 0 is the party. With three dolls, the sealed one takes slot 3, is flagged as new
    // and is entered in the doll book.
    EXPECT_EQ(sealed_destination, 0);
    EXPECT_EQ(+Decode(battle_sides[0].slots[3].party_doll).species, foe_species_);
    EXPECT_EQ(result_new_doll[3], 1);
    EXPECT_TRUE(IsInDollBook(foe_species_));
    RunToEnd(false);
    EXPECT_EQ(+Decode(player_state.party[3]).species, foe_species_);
    EXPECT_EQ(+Decode(battle_sides[0].slots[3].party_doll).species, foe_species_);
    EXPECT_EQ(+Decode(player_state.party[4]).species, 0);
    EXPECT_EQ(CountInBoxes(foe_species_), 0);
}

TEST_F(SealedDoll, GetsANicknameFromTheNameInput) {
    Win(3);
    RunToEnd(true);
    EXPECT_STREQ(Decode(player_state.party[3]).nickname, "ポチ");
    EXPECT_STREQ(Decode(battle_sides[0].slots[3].party_doll).nickname, "ポチ");
    // The sealed doll is also placed in event_doll, which is what the name input names.
    EXPECT_EQ(+event_doll.species, foe_species_);
}

TEST_F(SealedDoll, GoesToTheFirstFreeBoxSlotWhenThePartyIsFull) {
    // Six dolls fill the party, and box 0 has slots 0 to 2 taken, so the sealed doll lands in box
    // 0 slot 3. Destination 1 means a box, and no party slot is flagged as new.
    Win(6);
    DollCore filler = Decode(battle_sides[0].slots[0].party_doll);
    for (int slot = 0; slot < 3; ++slot) ScrambleDollCore(&player_state.boxes[0][slot], &filler);
    AfterBattle();
    EXPECT_EQ(sealed_destination, 1);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(result_new_doll[k], 0);
    RunToEnd(false);
    EXPECT_EQ(CountInBoxes(foe_species_), 1);
    EXPECT_EQ(+StoredDollSpecies(player_state.boxes[0][3]), foe_species_);
    for (int k = 3; k < 6; ++k) EXPECT_NE(+Decode(player_state.party[k]).species, foe_species_);
}

TEST_F(SealedDoll, IsReleasedWhenThereIsNoRoom) {
    Win(6);
    DollCore filler = Decode(battle_sides[0].slots[0].party_doll);
    // Every box slot is filled, so destination -1 drops the sealed doll and leaves the boxes
    // exactly as they were.
    for (auto& box : player_state.boxes) {
        for (StoredDoll& d : box) ScrambleDollCore(&d, &filler);
    }
    const int before = CountInBoxes(filler.species);
    AfterBattle();
    EXPECT_EQ(sealed_destination, -1);
    RunToEnd(false);
    EXPECT_EQ(CountInBoxes(foe_species_), 0);
    EXPECT_EQ(CountInBoxes(filler.species), before);
}

TEST_F(SealedDoll, HandlerBattleAlwaysRollsADropGivenOncePerDoll) {
    battle_kind = kBattleHandler;
    GivenParties(Player(Doll()), Opponent({Doll(), Doll(), Doll()}));
    // Keeps three foe dolls. Every drop entry of each foe's species is item 50, so whatever the
    // roll picks, the result is 50. A count of 3 means one item per foe doll.
    EmptySlots(1, 3);
    battle_sides[0].slots[0].participation = 0;
    for (int k = 0; k < 3; ++k) {
        const std::uint16_t s = Decode(battle_sides[1].slots[k].party_doll).species;
        const std::uint16_t items[4] = {50, 50, 50, 50};
        std::memcpy(GetSpeciesRecord(s)->drop_items, items, sizeof(items));
    }
    battle_outcome = 1;
    after_battle_state = 0;
    AfterBattle();
    EXPECT_EQ(result_item, 50);
    EXPECT_EQ(result_item_count, 3);
    EXPECT_EQ(battle_result_active, 1);
}

TEST_F(SealedDoll, LossOrEventBattleGivesNothing) {
    for (std::uint8_t kind : {kBattleWild, kBattleEventDoll}) {
        Win(3);
        battle_kind = kind;
        // A lost wild battle or any event battle finishes on the first call: state 100, leave at
        // the head, and no sealed doll added.
        if (kind == kBattleWild) battle_outcome = 0;
        AfterBattle();
        EXPECT_EQ(after_battle_state, 100) << int(kind);
        EXPECT_EQ(GetPhaseQueue()->phase[0], kPhaseLeave);
        EXPECT_EQ(+Decode(battle_sides[0].slots[3].party_doll).species, 0);
    }
}

TEST_F(SealedDoll, NetworkRewardByOutcome) {
    const struct {
        int outcome, count, wins;
    } rows[] = {{1, 6, 1}, {0, 3, 0}, {2, 3, 0}};
    for (const auto& r : rows) {
        battle_kind = kBattleNetwork;
        battle_outcome = static_cast<std::uint8_t>(r.outcome);
        player_state.net_wins = 0;
        after_battle_state = 0;
        AfterBattle();
        EXPECT_EQ(result_item, 37);
        EXPECT_EQ(result_item_count, r.count) << "outcome " << r.outcome;
        EXPECT_EQ(+player_state.net_wins, r.wins);
        EXPECT_EQ(after_battle_state, 200);
    }
}

TEST_F(BattleEnd, ResultMessageAndMusicByKindAndOutcome) {
    // The operator record is zeroed apart from victory_bgm. A handler win requests 55 from it, a
    // wild win requests 100, and a wild battle the player gave up requests nothing.
    std::memset(&doll_operator, 0, sizeof(doll_operator));
    doll_operator.victory_bgm = 55;
    const struct {
        std::uint8_t kind;
        int outcome, g0, g1;
        const char* text;
        int bgm;
    } rows[] = {
        {kBattleHandler, 1, 0, 0, "アイテとの 勝負に勝った！", 55},
        {kBattleHandler, 0, 0, 0, "アイテとの 勝負に負けた・・・", 0},
        {kBattleNetwork, 1, 0, 1, "アイテに 降参された。", 0},  // a lost link
        {kBattleNetwork, 1, 0, 0, "アイテとの 勝負に勝った！", 0},
        {kBattleReplay, 0, 1, 0, "ジブンは 降参した。", 0},
        {kBattleNetwork, 0, 0, 0, "アイテとの 勝負に負けた・・・", 0},
        {kBattleNetwork, 2, 1, 1, "アイテに 降参された。", 0},
        {kBattleReplay, 2, 0, 0, "アイテと 引き分けた。", 0},
        {kBattleWild, 1, 0, 0, "", 100},
        {kBattleWild, 1, 1, 0, "", 0},
        {kBattleEventDoll, 1, 0, 0, "", 0},
    };
    for (const auto& r : rows) {
        battle_kind = r.kind;
        GivenParties(Player(Doll()), Opponent(Doll()));
        std::strcpy(battle_sides[0].handler_name, "ジブン");
        std::strcpy(battle_sides[1].handler_name, "アイテ");
        battle_outcome = static_cast<std::uint8_t>(r.outcome);
        own_command.gives_up = static_cast<std::uint8_t>(r.g0);
        peer_command.gives_up = static_cast<std::uint8_t>(r.g1);
        bgm_requested = 0;
        result_frame_counter = result_message_counter = 0;
        after_battle_state = 9;
        ClearMessage(0);
        GetPhaseQueue()->phase[0] = kPhaseResult;
        int frames = 0;
        std::string shown;
        while (frames < 500 && BattlePhaseResult() != 0) {
            ++frames;
            // Keeps the last non-empty text, since the window may be cleared before the phase
            // ends.
            if (message_window.lines[0] != 0) shown = message_window.lines;
        }
        // Counts the final frame, the one that returned 0 and ended the loop.
        ++frames;
        const std::string row = "kind " + std::to_string(r.kind) + " outcome " + std::to_string(r.outcome);
        EXPECT_EQ(shown, r.text) << row;
        EXPECT_EQ(bgm_requested, r.bgm) << row;
        EXPECT_EQ(GetPhaseQueue()->phase[0], kPhaseAfterBattle);
        EXPECT_EQ(after_battle_state, 0);
        // 30 frames, then the text typed (at once here) and held past 45 frames; wild and event battles
        // show nothing and pass on the first frame after the 30.
        if (r.text[0] != '\0') {
            EXPECT_EQ(frames, 30 + 45) << row;
        } else {
            EXPECT_EQ(frames, 30) << row;
        }
    }
}

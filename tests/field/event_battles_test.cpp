// Battles started from the field: the wild-doll, handler and companion opcodes with the real battle
// set-up, the intro's frame count and the switch to the battle scene, the fade back, where the outcome
// sends the program, and the intro's bands and stripes as the draw recorder sees them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "app/sound.h"
#include "app/window.h"
#include "battle/battle_end.h"
#include "battle/battle_random.h"
#include "battle/battle_setup.h"
#include "field/event_battles.h"
#include "tests/field/event_harness.h"

namespace {

using event_test::EventTest;
using event_test::FieldSceneEventTest;
using event_test::Op;

// Runs battle opcodes 12 (wild), 13 (handler) and 14 (companion) through the field scene one Frame
// at a time. Each program puts the battle at slot 0 and opcode 45 markers at slots 1, 10 and 20,
// so player_state.money afterwards shows which way the program went. The talk hook records every
// text shown, BattleEndsWith stands in for a finished battle by setting the outcome and switching
// the scene back, and BattleIntroDrawing captures DrawBattleIntro's rectangles with the kit in
// record-only mode. A jump argument of kNext means the next instruction.
constexpr int kNext = 33;
// Markers at the jump targets: each adds its slot to the money and the program ends after it.
constexpr int kWinSlot = 10, kLossSlot = 20;

// The hook lambda captures nothing, so it writes its texts into this global.
std::vector<std::string> talks_seen;

// A battle_kind of 99 matches no kind, so the already-beaten handler row can check that no battle
// was set up.
void ResetBattleGlobals() {
    event_battle_state = 0;
    battle_intro_on = battle_intro_kind = 0;
    battle_intro_frames = 0;
    battle_outcome = 0;
    battle_kind = 99;
    bgm_requested = 0;
}

class EventBattles : public FieldSceneEventTest {
  protected:
    void SetUp() override {
        FieldSceneEventTest::SetUp();
        ResetBattleGlobals();
        // No test loads 1023, so handlers 3 and 5 are read from their files.
        loaded_operator = 1023;
        talks_seen.clear();
        // Every talk's text ends and is acknowledged at once; the texts are kept in order.
        talk_hooks.step_message = [](const char* text, int, int) {
            // The hook is called again while a talk stays up, so a text equal to the last one is
            // not added twice; two identical talks in a row would show as one.
            if (talks_seen.empty() || talks_seen.back() != text) talks_seen.emplace_back(text);
            return 0;
        };
        // Talk 40 is the first talk of the defeat program.
        WriteTalkText(40, "DEFEAT");
    }
    // A talk file: no speaker, no stand picture, one line of text.
    void WriteTalkText(int id, const std::string& text) {
        char path[128];
        // Talk 110, for example, is stored at talk\001\00110.txt.
        std::snprintf(path, sizeof(path), "dat\\vh_dat3\\script\\talk\\%03d\\%05d.txt", id / 100, id);
        const std::string body = "\r\n0\r\n" + text + "\r\n";
        WriteGameFile(path, mkdata::Bytes(body.begin(), body.end()));
    }
    void TearDown() override {
        ResetBattleGlobals();
        FieldSceneEventTest::TearDown();
    }
    // The battle program at slot 0 with the markers at slot 1 (next), 10 and 20.
    static void StartBattleProgram(const EventInstruction& battle) {
        // The marker at slot 1 is the next instruction, which a kNext jump reaches.
        Start({battle, Op(45, 1, 1)});
        Place(kWinSlot, Op(45, kWinSlot, 1));
        Place(kLossSlot, Op(45, kLossSlot, 1));
    }
    static int IntroFrames() { return FramesToSceneSwitch(); }
    // The battle ends with `outcome` and hands back to the field; the field's frames until the
    // instruction lets go (at most 100).
    static int BattleEndsWith(int outcome) {
        ClearAssetLoadQueue();  // the battle scene loads what it queued
        battle_outcome = static_cast<std::uint8_t>(outcome);
        scene_id = SceneField;
        for (int f = 1; f <= 100; ++f) {
            Frame();
            // Returns on the frame the battle instruction lets go: the index moves, the program
            // stops, or the battle state goes back to 0 (as when the defeat program replaces the
            // page). Returns -1 if none of these happens within 100 frames.
            if (event_index != 0 || !event_running || event_battle_state == 0) return f;
        }
        return -1;
    }
    static std::uint32_t SeedOfNow() { return static_cast<std::uint32_t>(KitMicroseconds()); }
    // The pool the battle would hold when seeded with `seed`.
    static bool PoolSeededWith(std::uint32_t seed) {
        // The check reseeds the live pool, so battle_random is left seeded with `seed` afterwards.
        const BattleRandom seen = battle_random;
        SeedBattleRandom(seed);
        return std::memcmp(&seen, &battle_random, sizeof(seen)) == 0;
    }
};

TEST_F(EventBattles, WildBattleMusicFollowsTheMapsBattleLocation) {
    struct Row {
        int location, bgm;
    };
    // Locations 3, 15 and 41 request 92; 9, 4 and 29 request 93; 20, 5 and 24 request 94; and 0,
    // 30 and 6 request 80.
    const Row rows[] = {{3, 92}, {15, 92}, {41, 92}, {9, 93}, {4, 93}, {29, 93},
                        {20, 94}, {5, 94}, {24, 94}, {0, 80}, {30, 80}, {6, 80}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.location);
        ResetBattleGlobals();
        map_attributes.location = static_cast<std::uint8_t>(r.location);
        StartBattleProgram(Op(12, 7, kNext, kNext, 2, 9));
        Frame();
        EXPECT_EQ(bgm_requested, r.bgm);
        EXPECT_EQ(bgm_loop, 1);
        EXPECT_EQ(bgm_from_top, 1);
    }
}

TEST_F(EventBattles, WildBattleStartsInTheIntrosFirstFrameAndSwitchesAfterNinety) {
    // 4,295,000 ms is 4,295,000,000 µs, and subtracting 2^32 = 4,294,967,296 leaves the 32-bit
    // seed 32,704.
    KitSleep(4'295'000);  // past 2^32 microseconds: only the low 32 bits seed the battle
    const std::uint32_t seed = SeedOfNow();
    EXPECT_EQ(seed, 4'295'000'000u - 4'294'967'296u);
    // a3 0x302 and a4 0x109 have high bytes that must be dropped, leaving style 2 and level 9.
    StartBattleProgram(Op(12, 7, kNext, kNext, 0x302, 0x109));
    Frame();
    EXPECT_EQ(battle_kind, kBattleWild);
    EXPECT_EQ(return_scene, SceneField);
    EXPECT_EQ(wild_species, 7);
    EXPECT_EQ(wild_style, 2) << "the low byte of a3";
    EXPECT_EQ(wild_level, 9) << "the low byte of a4";
    EXPECT_TRUE(PoolSeededWith(seed));
    EXPECT_EQ(battle_intro_on, 1);
    EXPECT_EQ(battle_intro_kind, kIntroWild);
    EXPECT_EQ(battle_intro_frames, 1) << "the call frame counts";
    EXPECT_EQ(scene_id, SceneField);

    EXPECT_EQ(IntroFrames(), 90) << "frames 2 to 90 of the intro, then the frame that passes 90";
    EXPECT_EQ(scene_id, SceneBattle);
    // After the switch the counter is reloaded for the fade back, and the instruction waits at
    // index 0 in kBattleStageBack.
    EXPECT_EQ(battle_intro_frames, kBattleFadeInFrames);
    EXPECT_EQ(event_battle_state, kBattleStageBack);
    EXPECT_EQ(event_index, 0);
}

TEST_F(EventBattles, WildBattleFadesBackForThirtyFramesAndTheOutcomeChoosesTheWay) {
    struct Row {
        int outcome, win_jump, loss_jump;
        int money;  // the marker reached
        const char* what;
    };
    const Row rows[] = {
        {1, kNext, kNext, 1, "won: 33 is the next instruction"},
        {1, kWinSlot, kLossSlot, kWinSlot, "won: the win jump"},
        {2, kWinSlot, kLossSlot, kWinSlot, "a draw follows the win jump"},
        {0, kWinSlot, kLossSlot, kLossSlot, "lost: the loss jump"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ResetBattleGlobals();
        player_state.money = 0;
        StartBattleProgram(Op(12, 7, r.win_jump, r.loss_jump, 0, 5));
        IntroFrames();
        battle_outcome = static_cast<std::uint8_t>(r.outcome);
        scene_id = SceneField;
        // The fade counts down from 29 to 1. On the 30th frame the overlay goes off, and the
        // marker runs in that same frame.
        for (int f = 1; f <= 29; ++f) {
            Frame();
            EXPECT_EQ(battle_intro_frames, 30 - f);
            EXPECT_EQ(battle_intro_on, 1);
        }
        EXPECT_EQ(event_index, 0) << "still waiting with one frame of fade left";
        Frame();
        EXPECT_EQ(battle_intro_on, 0);
        // With the win jump at 10 and the loss jump at 20, a draw (outcome 2) follows the win jump
        // just as a win does. When both jumps are kNext, every outcome reaches marker 1.
        EXPECT_EQ(static_cast<int>(player_state.money), r.money);
        EXPECT_EQ(event_running, 0);
        EXPECT_EQ(event_battle_state, 0);
    }
}

TEST_F(EventBattles, LostWildBattleWithNoLossJumpRunsTheDefeatProgramInTheSameFrame) {
    StartBattleProgram(Op(12, 7, kNext, kNext, 0, 5));
    IntroFrames();
    // The defeat program replaces the page in the frame the fade ends, so its talk has already
    // run: step is 1 and the window is open.
    EXPECT_EQ(BattleEndsWith(0), 30);
    EXPECT_EQ(battle_intro_on, 0);
    EXPECT_EQ(event_running, 1);
    EXPECT_EQ(event_page.instructions[0].opcode, 5);
    EXPECT_EQ(event_page.instructions[0].a0, 40) << "the defeat program's first talk";
    EXPECT_EQ(event_index, 0);
    EXPECT_EQ(event_step, 1) << "its talk ran in that frame and waits";
    EXPECT_NE(talk_window.state, kTalkIdle);
}

TEST_F(EventBattles, ScriptValuesReachTheBattleAsTheyStand) {
    // A level of 0 or above 100 is the battle's to bound; a species of 512 or more is passed as it is.
    StartBattleProgram(Op(12, 600, kNext, kNext, 7, 200));
    Frame();
    EXPECT_EQ(wild_species, 600);
    EXPECT_EQ(wild_style, 7);
    EXPECT_EQ(wild_level, 100);
}

// Handler 3: sight music 75, battle music 0 (the default 81), talks 110 before, 111 beaten, 112 won.
class HandlerBattles : public EventBattles {
  protected:
    void SetUp() override {
        EventBattles::SetUp();
        WriteTalkText(110, "BEFORE");
        WriteTalkText(111, "BEATEN");
        WriteTalkText(112, "I WIN");
        // Uses the offsets the doll operator test pins down: music bytes at 34 to 36 and the low
        // bytes of the three talk ids at 37, 39 and 41.
        mkdata::Bytes b(kDollOperatorFileBytes, 0);
        std::memcpy(b.data(), "RIVAL", 5);
        b[34] = 75, b[35] = 0, b[36] = 101;
        b[37] = 110, b[39] = 111, b[41] = 112;
        WriteGameFile("dat\\vh_dat3\\script\\dollOperator\\0003.dod", b);
    }
};

TEST_F(HandlerBattles, TalkBattleAndTheAfterTalkByTheOutcome) {
    struct Row {
        int handler;
        bool beaten_before, won;
        std::vector<std::string> talks;
        int first_bgm;   // requested in the first frame; 0 none
        bool battles;
        int money;       // -1: the defeat program took over
        const char* what;
    };
    const Row rows[] = {
        {3, false, true, {"BEFORE", "BEATEN"}, 75, true, kWinSlot, "won: the beaten talk, the win jump"},
        {3, false, false, {"BEFORE", "I WIN"}, 75, true, -1, "lost: the handler's win talk, the defeat program"},
        {3, true, false, {"BEATEN"}, 0, false, kWinSlot, "already beaten: only the beaten talk, no battle"},
        // Talk 0 closes the window: the battle and its music start in the first frame.
        {5, false, false, {}, kDefaultHandlerBattleBgm, true, -1, "no file: the default handler still fights"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ResetBattleGlobals();
        talks_seen.clear();
        loaded_operator = 1023;
        player_state.money = 0;
        SetOperatorDefeated(r.handler, r.beaten_before);
        // The win jump goes to 10 and the loss jump is kNext, so a lost battle with no loss jump
        // hands over to the defeat program (the rows with money -1).
        StartBattleProgram(Op(13, r.handler, kWinSlot, kNext));
        Frame();
        // Sight music 75 comes with the before-talk. An already beaten handler requests nothing.
        // For handler 5 the default battle music is requested at once, because its talk 0 closes
        // right away.
        EXPECT_EQ(bgm_requested, r.first_bgm);
        // Frames run until the battle intro starts or the program ends, which is the only way out
        // for the already beaten row.
        for (int f = 0; f < 200 && event_running && event_battle_state != kBattleStageIntro; ++f) Frame();
        if (r.battles) {
            EXPECT_EQ(battle_kind, kBattleHandler);
            EXPECT_EQ(battle_intro_kind, kIntroHandler);
            EXPECT_EQ(return_scene, SceneField);
            EXPECT_EQ(bgm_requested, kDefaultHandlerBattleBgm) << "the record holds 0";
            IntroFrames();
            ASSERT_EQ(scene_id, SceneBattle);
            // The battle marks a beaten handler.
            SetOperatorDefeated(r.handler, r.won);
            battle_outcome = r.won ? 1 : 0;
            ClearAssetLoadQueue();
            scene_id = SceneField;
        }
        // Frames run until the page no longer starts with opcode 13 (the defeat program replaced
        // it) or the program stops.
        for (int f = 0; f < 300 && event_running && event_page.instructions[0].opcode == 13; ++f) Frame();
        EXPECT_EQ(battle_kind, r.battles ? kBattleHandler : 99);
        EXPECT_EQ(talks_seen, r.talks);
        if (r.money < 0) {
            EXPECT_EQ(event_page.instructions[0].a0, 40) << "the defeat program";
        } else {
            EXPECT_EQ(static_cast<int>(player_state.money), r.money);
        }
    }
}

TEST_F(HandlerBattles, ADrawLeavesTheHandlerUnbeatenAndTakesTheLossJump) {
    // The draw does not mark the handler as beaten, so the after-talk is the handler's win text.
    // Unlike a wild battle, a draw takes the loss jump to 20.
    StartBattleProgram(Op(13, 3, kWinSlot, kLossSlot));
    for (int f = 0; f < 200 && event_battle_state != kBattleStageIntro; ++f) Frame();
    IntroFrames();
    BattleEndsWith(2);
    for (int f = 0; f < 200 && event_running; ++f) Frame();
    EXPECT_EQ(talks_seen.back(), "I WIN");
    EXPECT_EQ(static_cast<int>(player_state.money), kLossSlot);
}

TEST_F(EventBattles, CompanionBattleUsesTheCompanionAtLevelFiveAndGoesOnWhateverTheOutcome) {
    for (int outcome : {0, 1, 2}) {
        SCOPED_TRACE(outcome);
        ResetBattleGlobals();
        player_state.money = 0;
        player_state.companion_species = 12;
        map_attributes.location = 20;
        // The species comes from player_state.companion_species, a0 5 is the level and the style
        // is 0. Location 20 gives music 94, and every outcome reaches marker 1 even though both
        // jumps are set.
        StartBattleProgram(Op(14, 5, kWinSlot, kLossSlot));
        Frame();
        EXPECT_EQ(bgm_requested, 94);
        EXPECT_EQ(battle_kind, kBattleEventDoll);
        EXPECT_EQ(wild_species, 12);
        EXPECT_EQ(wild_style, 0);
        EXPECT_EQ(wild_level, 5);
        EXPECT_EQ(battle_intro_kind, kIntroCompanion);
        IntroFrames();
        EXPECT_EQ(BattleEndsWith(outcome), 30);
        EXPECT_EQ(static_cast<int>(player_state.money), 1) << "the next instruction";
    }
}

// The intro drawn alone under the recorder.
class BattleIntroDrawing : public EventTest {
  protected:
    void SetUp() override {
        EventTest::SetUp();
        // The kit is restarted in RecordOnly mode so the intro's draws are captured.
        KitTestEnd();
        StartKit(KitRecordMode::RecordOnly);
    }
    void TearDown() override {
        ResetBattleGlobals();
        EventTest::TearDown();
    }
    struct Rect {
        int x1, y1, x2, y2, opacity;
        bool operator==(const Rect&) const = default;
    };
    static std::vector<Rect> Drawn(int state, int kind, int frames) {
        event_battle_state = state;
        battle_intro_on = 1;
        battle_intro_kind = static_cast<std::uint8_t>(kind);
        battle_intro_frames = frames;
        // Emptying the recorder first means only DrawBattleIntro's own rectangles are checked.
        KitRecorderTake();
        DrawBattleIntro();
        std::vector<Rect> rects;
        for (const KitDrawRecord& r : KitRecorderTake()) {
            if (r.op != KitOp::Rect) continue;
            EXPECT_EQ(r.blend_mode, 17);
            EXPECT_EQ(r.args[4], 1) << "filled";
            EXPECT_EQ(r.colour & 0xffffff, 0u) << "black";
            rects.push_back({static_cast<int>(r.args[0]), static_cast<int>(r.args[1]), static_cast<int>(r.args[2]),
                             static_cast<int>(r.args[3]), r.blend_param});
        }
        return rects;
    }
};

TEST_F(BattleIntroDrawing, BandsFadeInByTheirStartFrames) {
    // Start frames 0, 40, 20, 50, 10, 30 top to bottom; opacity (frames - start) x 255 / 10.
    EXPECT_EQ(Drawn(kBattleStageIntro, kIntroWild, 15),
              (std::vector<Rect>{{0, 0, 960, 120, 255}, {0, 480, 960, 600, 127}}));
    EXPECT_EQ(Drawn(kBattleStageIntro, kIntroCompanion, 45),
              (std::vector<Rect>{{0, 0, 960, 120, 255}, {0, 120, 960, 240, 127}, {0, 240, 960, 360, 255},
                                 {0, 480, 960, 600, 255}, {0, 600, 960, 720, 255}}));
    EXPECT_TRUE(Drawn(kBattleStageIntro, kIntroWild, 0).empty());
}

TEST_F(BattleIntroDrawing, HandlerStripesGrowFromTopAndBottom) {
    std::vector<Rect> want;
    // The screen is split into eight 120-px columns: even ones grow down from the top, odd ones
    // grow up from the bottom, each to a height of 720 × frames / 60.
    for (int i = 0; i < 8; ++i) {
        if (i % 2 == 0)
            want.push_back({i * 120, 0, i * 120 + 120, 360, 255});
        else
            want.push_back({i * 120, 360, i * 120 + 120, 720, 255});
    }
    EXPECT_EQ(Drawn(kBattleStageIntro, kIntroHandler, 30), want) << "720 x 30 / 60 = 360";
    const std::vector<Rect> full = Drawn(kBattleStageIntro, kIntroHandler, 80);
    ASSERT_EQ(full.size(), 8u);
    // At frame 80 the height is capped at 720, so each stripe covers the full screen.
    EXPECT_EQ(full[1], (Rect{120, 0, 240, 720, 255})) << "full from frame 60 on";
}

TEST_F(BattleIntroDrawing, AfterTheBattleTheWholeScreenFades) {
    // The fade-back opacity is frames × 255 / 30: frame 15 gives 127 and frame 30 gives 255,
    // whatever the intro kind.
    EXPECT_EQ(Drawn(kBattleStageBack, kIntroHandler, 15), (std::vector<Rect>{{0, 0, 960, 720, 127}}));
    EXPECT_EQ(Drawn(kBattleStageBack, kIntroWild, 30), (std::vector<Rect>{{0, 0, 960, 720, 255}}));
    battle_intro_on = 0;
    KitRecorderTake();
    DrawBattleIntro();
    EXPECT_TRUE(KitRecorderTake().empty()) << "nothing while the overlay is off";
}

TEST_F(EventBattles, EnteringAMapTurnsTheOverlayOff) {
    battle_intro_on = 1;
    // Starting a map's events turns off an overlay left on from a battle.
    BeginMapEvents();
    EXPECT_EQ(battle_intro_on, 0);
}

}  // namespace

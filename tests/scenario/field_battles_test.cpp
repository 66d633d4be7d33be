// Battles from the field through the real main loop, the real battle and the sample data: a doll met in
// the road's grass plays the banded intro, the battle is lost with a party at 1 HP, the field fades
// back in with a new step count and the player wakes up healed on the return point; a handler on the
// road spots the player, talks, fights with its own music, talks again after losing and never
// challenges again, also after the game is saved and continued; the village's terminal opens the network
// scene. Screenshots go to test-output/scenario.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "app/sound.h"
#include "app/talk_window.h"
#include "battle/battle_command.h"
#include "battle/battle_end.h"
#include "battle/battle_frame.h"
#include "battle/battle_records.h"
#include "battle/command_phase.h"
#include "battle/battle_setup.h"
#include "data/data_tables.h"
#include "data/save_file.h"
#include "field/event_battles.h"
#include "field/field_services.h"
#include "tests/scenario/game_run_fixture.h"

namespace {

using scenario::FieldGameRun;

constexpr int kRoadHandler = 514;  // handler 3, looking down the road's east corridor
constexpr int kRoadHandlerFile = 3;

class FieldBattles : public FieldGameRun {
protected:
    static bool TalkSays(const char* text) {
        return talk_window.state != kTalkIdle && talk_window.text.find(text) != std::string::npos;
    }
    // Confirm on every other frame until the battle hands back to the field, the player's doll using
    // its first skill or, with `strongest`, its strongest; false when the battle did not end.
    bool FightWithConfirm(bool strongest, int limit = 6000) {
        for (int f = 0; f < limit && scene_id == SceneBattle; ++f) {
            if (strongest && GetPhaseQueue()->phase[0] == kPhaseCommand && command_state == 2) {
                const BattleDoll& own = battle_sides[0].doll;
                int best = 0;
                for (int k = 1; k < 4; ++k)
                    if (GetSkillRecord(own.skills[k]).power > GetSkillRecord(own.skills[best]).power) best = k;
                own_command.skill_slot = best;
            }
            Frame(f % 2 == 0 ? std::initializer_list<int>{kKeyZ} : std::initializer_list<int>{});
        }
        return scene_id == SceneField;
    }
    // Reads talks on with confirm while a program runs, up to `limit` frames, until `done` holds.
    void ReadOnUntil(const std::function<bool()>& done, int limit = 900) {
        for (int f = 0; f < limit && !done(); ++f) {
            if (talk_window.state == kTalkTyping && talk_window.last_step >= 2)
                Frame({kKeyZ});
            else
                Frame();
        }
    }
    // The game is written with its own writer, the process starts over and the title continues it.
    void SaveAndContinue() {
        PrepareSave(nullptr);
        ASSERT_EQ(SaveWriterThread(nullptr), 0);
        ReleaseMapFile();
        KitTestEnd();
        KitTestOptions options;
        options.game_folder = root_.c_str();
        ASSERT_EQ(KitTestBegin(options), 0);
        KitTestSetPadCount(1);
        scenario::ForgetFieldImages();
        Start();
        OpeningToTitleMenu();
        Tap(kKeyZ);
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneField && field_state == 3; }, 120));
        ASSERT_TRUE(RunUntil([] { return !event_running && !player_locked; }, 120));
    }
};

TEST_F(FieldBattles, AWildDollInTheGrassALostBattleAndTheWayHome) {
    int full_hp = 0;
    ContinueSavedOnTheRoad([&] {
        FillParty(1, 2);
        full_hp = GetPartyDoll(0)->hp;
        GetPartyDoll(0)->hp = 1;
        player_state.place_map = 1;
    });
    ASSERT_EQ(loaded_map_id, 2);
    // Back and forth in the grass beside the start until a doll comes out.
    int key = kKeyRight;
    for (int f = 0; f < 4000 && !battle_intro_on; ++f) {
        if (field_player.cell.x >= 10) key = kKeyLeft;
        if (field_player.cell.x <= 3) key = kKeyRight;
        Frame({key});
    }
    ASSERT_EQ(battle_intro_on, 1) << "an encounter in the grass";
    EXPECT_EQ(battle_intro_kind, kIntroWild);
    EXPECT_EQ(battle_kind, kBattleWild) << "the battle is set up in the intro's first frame";
    EXPECT_EQ(bgm_requested, 80) << "the road's battle location 0";
    EXPECT_EQ(battle_intro_frames, 1);
    ASSERT_TRUE(RunUntil([] { return battle_intro_frames == 45; }, 60));
    EXPECT_EQ(scene_id, SceneField);
    Shot("40_field_wild_intro_half");
    int intro_frames = 45;
    while (scene_id == SceneField && intro_frames < 200) {
        Frame();
        ++intro_frames;
    }
    EXPECT_EQ(intro_frames, 91) << "the battle scene takes over in the frame the count passes 90";
    ASSERT_EQ(scene_id, SceneBattle);

    field_player.steps_to_encounter = -7;
    ASSERT_TRUE(FightWithConfirm(false));
    EXPECT_EQ(battle_outcome, 0) << "a doll at 1 HP loses";
    EXPECT_GE(field_player.steps_to_encounter, 2) << "the battle rolled a new step count";
    EXPECT_LE(field_player.steps_to_encounter, 14);
    EXPECT_EQ(field_player.encounter_due, 0);

    // The field fades in over 30 frames; in the last one the defeat program takes over.
    int back = 0;
    bool shot = false;
    while (battle_intro_on && back < 100) {
        Frame();
        ++back;
        if (battle_intro_frames == 15 && !shot) Shot("41_field_fade_in_after_battle"), shot = true;
    }
    EXPECT_EQ(back, 30);
    EXPECT_TRUE(shot);
    EXPECT_EQ(event_page.instructions[0].a0, 40) << "the defeat program";
    bool dark_talk = false;
    ReadOnUntil([&] {
        dark_talk = dark_talk || TalkSays("真っ暗");
        return !event_running && !player_locked && !map_changing;
    }, 1500);
    EXPECT_TRUE(dark_talk);
    EXPECT_EQ(loaded_map_id, 1) << "the return point's map";
    EXPECT_EQ(field_player.cell.x, 5.0f);
    EXPECT_EQ(field_player.cell.y, 11.0f);
    EXPECT_EQ(field_player.facing, 1) << "facing down";
    EXPECT_EQ(GetPartyDoll(0)->hp, full_hp) << "healed";
}

TEST_F(FieldBattles, AHandlerSpotsTalksFightsAndStaysBeaten) {
    ContinueSavedOnTheRoad([] {
        FillParty(1, 70);
        player_state.player_x = 30;
        player_state.player_y = 22;
        player_state.object_dir[0] = 4;
    });
    ASSERT_FALSE(IsOperatorDefeated(kRoadHandlerFile));
    // Up the corridor until the handler has walked up and talks.
    for (int f = 0; f < 900 && !TalkSays("この道を"); ++f)
        Frame(player_locked ? std::initializer_list<int>{} : std::initializer_list<int>{kKeyUp});
    ASSERT_TRUE(TalkSays("この道を")) << "the talk before the battle";
    EXPECT_EQ(event_owner, kRoadHandler);
    EXPECT_EQ(bgm_requested, 75) << "the handler's sight music";
    ReadOnUntil([] { return battle_intro_on != 0; });
    ASSERT_EQ(battle_intro_on, 1);
    EXPECT_EQ(battle_intro_kind, kIntroHandler);
    EXPECT_EQ(battle_kind, kBattleHandler);
    EXPECT_EQ(bgm_requested, kDefaultHandlerBattleBgm) << "the record holds no battle music";
    ASSERT_TRUE(RunUntil([] { return battle_intro_frames == 30; }, 40));
    Shot("42_field_handler_stripes");
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneBattle; }, 70));

    ASSERT_TRUE(FightWithConfirm(true));
    EXPECT_EQ(battle_outcome, 1) << "a level 70 doll wins";
    EXPECT_TRUE(IsOperatorDefeated(kRoadHandlerFile)) << "the battle marks the handler";
    bool beaten_talk = false;
    ReadOnUntil([&] {
        beaten_talk = beaten_talk || TalkSays("通って いいぞ");
        return !event_running && !player_locked;
    });
    EXPECT_TRUE(beaten_talk);

    // Down the corridor and back into its sight: nothing happens.
    const auto walk_by = [&] {
        bool challenged = false;
        for (int f = 0; f < 60; ++f) {
            Frame({kKeyDown});
            challenged = challenged || event_running;
        }
        for (int f = 0; f < 120; ++f) {
            Frame({kKeyUp});
            challenged = challenged || event_running;
        }
        return challenged;
    };
    EXPECT_FALSE(walk_by()) << "a beaten handler does not challenge again";

    SaveAndContinue();
    ASSERT_EQ(loaded_map_id, 2);
    EXPECT_TRUE(IsOperatorDefeated(kRoadHandlerFile));
    EXPECT_FALSE(walk_by()) << "nor after the game is continued";
}

TEST_F(FieldBattles, TheVillageTerminalOpensTheNetworkScene) {
    ContinueSavedOnTheRoad([] {
        player_state.map_id = 1;
        player_state.player_x = 26;
        player_state.player_y = 18;
        player_state.object_dir[0] = 1;  // facing the terminal below
    });
    ASSERT_EQ(loaded_map_id, 1);
    ASSERT_TRUE(RunUntil([] { return !event_running && !player_locked; }, 120));
    Tap(kKeyZ);
    ASSERT_TRUE(RunUntil([] { return TalkSays("通信対戦"); }, 60));
    for (int f = 0; f < 300 && talk_window.state != kTalkQuestion; ++f)
        Frame(f % 2 ? std::initializer_list<int>{kKeyZ} : std::initializer_list<int>{});
    ASSERT_EQ(talk_window.state, kTalkQuestion);
    Frame();     // the key let go first
    Tap(kKeyZ);  // yes
    ASSERT_TRUE(RunUntil([] { return scene_id != SceneField; }, 40));
    EXPECT_EQ(scene_id, SceneNetBattle);
    EXPECT_EQ(screen_fade_alpha, 255);
}

}  // namespace

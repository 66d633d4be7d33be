// The game run over the sample data through its real main loop, stopping on frames every scene kind
// draws at its heaviest: the title with the shine on the letters and with it past them, a field map
// with its pond, reflections, clouds and falling petals, the doll box, a battle while a skill effect
// with hundreds of sprites plays, a boat on the road's lake, where the water and its reflection fill
// much of the screen, and a battle waiting for the player's choice with the message window put away,
// its command menu and then its skill menu up; then menu screens a player reads: the costume list with
// its cursor on an entry, the shop's sell bag, the doll box with its cursor on the first slot, the
// reincarnation's setup page with a doll set and a row's choices open, and the reinforce scene's stat
// points with its question up.
// Shared by the frame benchmark (which records the frames' draws) and the pixel test (which compares
// the game buffer of each with the picture kept for it).
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/action_input.h"
#include "app/asset_queue.h"
#include "app/init_globals.h"
#include "app/loading_screen.h"
#include "app/main_loop.h"
#include "app/main_loop_state.h"
#include "app/name_input.h"
#include "app/scenes.h"
#include "app/settings.h"
#include "app/settings_screen.h"
#include "app/title_scene.h"
#include "app/window.h"
#include "battle/battle_command.h"
#include "battle/battle_frame.h"
#include "battle/battle_records.h"
#include "battle/battle_screen.h"
#include "battle/battle_setup.h"
#include "battle/command_phase.h"
#include "data/doll_records.h"
#include "data/doll_services.h"
#include "data/player_state.h"
#include "data/save_file.h"
#include "effects/core/skill_gr.h"
#include "field/field_scene.h"
#include "field/field_services.h"
#include "field/map_files.h"
#include "field/player.h"
#include "kit/kit.h"
#include "kit/test.h"
#include "menus/costume.h"
#include "menus/doll_box.h"
#include "menus/doll_menu.h"
#include "menus/item_bag.h"
#include "menus/reincarnation.h"
#include "menus/reinforce.h"
#include "tests/scenario/fresh_game.h"

namespace frame_scenes {

namespace fs = std::filesystem;

// Whatever an earlier game of this process left in the loop's and the scenes' records starts
// afresh, as in a new process (the scenario runs' own reset).
using scenario::ForgetEarlierGame;

// The frames taken, in the order the run reaches them.
inline const char* const kSceneFrames[] = {"title_shine",    "title_plain",  "field_pond", "doll_box",
                                           "battle_effect",  "field_lake",   "battle_command", "battle_skill",
                                           "costume_list",   "bag_sell",     "doll_box_corner",
                                           "reincarnation",  "reinforce"};

// The skill whose effect plays in the battle frame (a list of 256 turning sprites over a tint), and
// the frame of the effect that is taken.
constexpr int kHeavySkill = 163;
constexpr int kEffectFrame = 20;

// A game folder over the sample data's dat/ with a game saved by the house pond (map 23), so that the
// title's first entry continues onto the field.
class SceneRun {
public:
    explicit SceneRun(const fs::path& data_folder) {
        char name[] = "/tmp/vornhal_frames_XXXXXX";
        if (!mkdtemp(name)) return;
        root_ = name;
        std::error_code ec;
        fs::create_directory_symlink(fs::absolute(data_folder / "dat"), root_ / "dat", ec);
        ok_ = !ec;
    }
    ~SceneRun() {
        std::error_code ec;
        if (!root_.empty()) fs::remove_all(root_, ec);
    }
    bool ok() const { return ok_; }
    const fs::path& root() const { return root_; }

    // Runs the game from start-up; `take(name)` is called right after each frame of kSceneFrames is
    // drawn, `each()` (when given) after every frame. False when a scene was not reached.
    bool Run(KitRecordMode record, const std::function<void(const char*)>& take,
             const std::function<void()>& each = {}) {
        each_ = each;
        KitTestOptions options;
        options.game_folder = root_.c_str();
        options.record = record;
        if (KitTestBegin(options) != 0) return false;
        KitTestSetPadCount(1);
        const bool reached = WriteSave() && Play(take);
        KitTestEnd();
        return reached;
    }

private:
    // The saved game: the opening seen, the player by the pond, one doll in the party and a few boxed.
    bool WriteSave() {
        LoadSettings();
        NewGameState();
        SetEventFlag(1, false);
        SetEventFlag(100, true);
        player_state.map_id = 23;
        player_state.player_x = 4;
        player_state.player_y = 7;
        bool ok = KitStartup() == 0;
        if (ok) {
            KitSeedRandom(7);
            DollCore core = EmptyDollCore();
            CreateDoll(1, &core, 0, 40);
            SetPartyDoll(0, &core);
            for (int s = 0; s < 8; ++s) {
                DollCore boxed;
                CreateDoll(static_cast<std::uint16_t>(4 + s % 6), &boxed, 0, 12 + s);
                StoredDoll stored;
                ScrambleDollCore(&stored, &boxed);
                SetBoxDoll(0, s * 3, &stored);
            }
            InitSaveHeader();
            PrepareSave(nullptr);
            ok = SaveWriterThread(nullptr) == 0;
        }
        KitShutdown();
        return ok;
    }

    bool Frame(std::initializer_list<int> keys = {}) {
        KitFrameInput in{};
        for (int k : keys) in.keys[k & 255] = 1;
        KitTestSetInput(in);
        if (KitPumpMessages() != 0) return false;
        const bool running = RunFrame() == 0;
        if (each_) each_();
        return running;
    }
    void Tap(int key) {
        Frame({key});
        Frame();
        Frame();
    }
    bool Until(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i)
            if (!Frame()) break;
        return done();
    }

    bool Play(const std::function<void(const char*)>& take) {
        ForgetEarlierGame();
        InitGlobals();
        if (StartUp() != 0) return false;
        // Loading, the settings screen of a first run (left for the opening), the opening skipped.
        if (!Until([] { return scene_id == SceneOpening || (scene_id == SceneSettings && settings_screen.state == kSettingsMain); }, 900))
            return false;
        if (scene_id == SceneSettings) {
            Tap(kKeyUp);
            Tap(kKeyZ);
        }
        for (int guard = 0; scene_id != SceneTitle && guard < 900; ++guard) {
            Frame();
            if (scene_id == SceneOpening && guard % 30 == 29) Tap(kKeyZ);
        }
        if (!Until([] { return title_screen.state == kTitleMenu && title_screen.angle == 15; }, 400)) return false;
        take("title_shine");
        if (!Until([] { return title_screen.angle == 100; }, 200)) return false;
        take("title_plain");
        // Start: the saved game continues by the pond, its townspeople and petals drawn from a known seed.
        KitSeedRandom(11);
        Tap(kKeyZ);
        if (!Until([] { return scene_id == SceneField && field_state == kFieldRunning; }, 300)) return false;
        for (int i = 0; i < 45; ++i) Frame();
        take("field_pond");
        // The doll box, opened as its event opens it, with the cursor on a boxed doll.
        EnterDollBoxFromEvent();
        scene_id = SceneDollBox;
        if (!Until([] { return doll_box.state == kBoxGrid; }, 90)) return false;
        Tap(kKeyRight);
        Tap(kKeyRight);
        Tap(kKeyRight);
        for (int i = 0; i < 30; ++i) Frame();
        take("doll_box");
        // A wild battle in which the player's doll uses the heavy skill.
        settings_block.skip_battle_animation = 0;
        KitSeedRandom(7);
        SetWildBattleDoll(3, 0, 3);
        StartBattle(kBattleWild, 0, SceneField, 20261212);
        scene_id = SceneBattle;
        bool armed = false;
        int menu_wait = 0, effect_frames = 0;
        for (int frame = 0; frame < 3000 && scene_id == SceneBattle; ++frame) {
            const int phase = GetPhaseQueue()->phase[0];
            if (!armed && phase == kPhaseCommand) {
                BattleDoll& user = battle_sides[0].doll;
                for (int k = 0; k < 4; ++k) {
                    user.skills[k] = kHeavySkill;
                    user.sp[k] = 10;
                }
                armed = true;
            }
            if (phase == kPhaseCommand && command_state == 2) own_command.skill_slot = 0;
            const bool press = phase == kPhaseCommand && (command_state == 1 || command_state == 2) && ++menu_wait % 2 == 0;
            if (!Frame(press ? std::initializer_list<int>{key_config.key_code[5]} : std::initializer_list<int>{}))
                return false;
            if (skill_gr_work.current_skill == kHeavySkill && ++effect_frames == kEffectFrame) {
                take("battle_effect");
                return Lake(take);
            }
        }
        return false;
    }

    // Back on the field, moved to the road (map 2) in a boat on its lake, clear of the current.
    bool Lake(const std::function<void(const char*)>& take) {
        scene_id = SceneField;
        field_player.cell = {22.0f, 7.0f};
        MoveToMap(2, 0, 0, 0, 0);
        if (!Until([] { return loaded_map_id == 2 && field_state == kFieldRunning && transition_state == kTransitionIdle; }, 300))
            return false;
        for (int i = 0; i < 30; ++i) Frame();
        take("field_lake");
        return BattleMenus(take);
    }

    // From the field, a wild battle up to the player's first choice: the message window is put away
    // and the command menu fills the bottom of the screen; confirming its first entry brings up the
    // skill menu over it. The battle is left there, as the lake leaves the first one.
    bool BattleMenus(const std::function<void(const char*)>& take) {
        KitSeedRandom(7);
        SetWildBattleDoll(5, 0, 5);
        StartBattle(kBattleWild, 0, SceneField, 20261213);
        scene_id = SceneBattle;
        const auto choosing = [](int state) {
            return [state] {
                return scene_id == SceneBattle && GetPhaseQueue()->phase[0] == kPhaseCommand && command_state == state;
            };
        };
        if (!Until(choosing(1), 3000)) return false;
        for (int i = 0; i < 30; ++i) Frame();
        if (!choosing(1)() || battle_message_shown) return false;
        take("battle_command");
        Tap(key_config.key_code[5]);
        if (!Until(choosing(2), 10)) return false;
        for (int i = 0; i < 30; ++i) Frame();
        if (!choosing(2)() || battle_message_shown) return false;
        take("battle_skill");
        scene_id = SceneField;
        return MenuScreens(take);
    }

    // The menus opened from the field as their events and the shop open them: the costume list of the
    // party's first doll (two sheets) with the cursor moved onto the second; the sell bag opened on
    // the battle items' tab, where the bag was left; the doll box with its cursor on the first slot,
    // which holds a doll.
    bool MenuScreens(const std::function<void(const char*)>& take) {
        const auto back_on_field = [] { return scene_id == SceneField; };
        doll_menu_choice = 0;
        OpenCostume(SceneField);
        scene_id = SceneCostume;
        if (!Until([] { return costume.frame.state == kMenuMain; }, 90)) return false;
        Tap(kKeyDown);
        for (int i = 0; i < 20; ++i) Frame();
        take("costume_list");
        Tap(kKeyX);
        if (!Until(back_on_field, 90)) return false;

        for (int item : {26, 71, 72, 130, 531}) AddItem(2, item);
        item_bag.tab = 5;
        OpenItemBag(SceneField, kBagSell, 0);
        scene_id = SceneItemBag;
        if (!Until([] { return item_bag.frame.state == kMenuMain; }, 90)) return false;
        for (int i = 0; i < 20; ++i) Frame();
        take("bag_sell");
        Tap(kKeyX);
        if (!Until(back_on_field, 90)) return false;

        EnterDollBoxFromEvent();
        scene_id = SceneDollBox;
        if (!Until([] { return doll_box.state == kBoxGrid; }, 90)) return false;
        for (int i = 0; i < 30; ++i) Frame();
        take("doll_box_corner");
        Tap(kKeyX);
        if (!Until(back_on_field, 90)) return false;
        return RebirthAndReinforce(take);
    }

    // The reincarnation as the shrine maiden's event opens it, with a reincarnation item held: the party's
    // doll set as the one to reincarnate through the doll picker, and the first source's row opened on
    // its choices. Then the reinforce scene as the doll menu opens it for the party's first doll: the
    // stat points, with the question asked on the first row.
    bool RebirthAndReinforce(const std::function<void(const char*)>& take) {
        const auto back_on_field = [] { return scene_id == SceneField; };
        AddItem(1, kReincarnationItem);
        OpenReincarnation(SceneField);
        scene_id = SceneReincarnation;
        const auto setup_at_rest = [] {
            return scene_id == SceneReincarnation && reincarnation.state == kReincSetup && reincarnation.fade == 0 &&
                   reincarnation.step == kReincRows;
        };
        if (!Until(setup_at_rest, 120)) return false;
        Tap(kKeyZ);
        Tap(kKeyZ);
        if (!Until([] { return scene_id == SceneDollMenu && doll_menu.frame.state == kMenuMain; }, 120)) return false;
        Tap(kKeyZ);
        Tap(kKeyZ);
        if (!Until(setup_at_rest, 200) || reincarnation.target == nullptr || reincarnation.cursor != 1) return false;
        Tap(kKeyZ);
        for (int i = 0; i < 20; ++i) Frame();
        if (reincarnation.step != kReincSubMenu) return false;
        take("reincarnation");
        Tap(kKeyX);
        Tap(kKeyX);
        if (!Until(back_on_field, 90)) return false;

        doll_menu.cursor = 0;
        OpenReinforce(0);
        scene_id = SceneReinforce;
        const auto page_at_rest = [](int state) {
            return [state] { return scene_id == SceneReinforce && reinforce_entry.state == state && reinforce_entry.fade == 0; };
        };
        if (!Until(page_at_rest(kReinforceMenu), 120)) return false;
        Tap(kKeyZ);
        if (!Until(page_at_rest(kReinforcePoints), 120)) return false;
        Tap(kKeyZ);
        for (int i = 0; i < 20; ++i) Frame();
        if (!reinforce_entry.yes_no_shown) return false;
        take("reinforce");
        return true;
    }

    fs::path root_;
    bool ok_ = false;
    std::function<void()> each_;
};

// FNV-1a over the pixels: the reference of a frame too large to keep as a picture.
inline std::uint64_t PixelHash(const std::vector<unsigned char>& rgba) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : rgba) h = (h ^ c) * 1099511628211ull;
    return h;
}

// The game buffer's pixels (RGBA, rows top to bottom).
inline std::vector<unsigned char> GameBufferPixels() {
    std::vector<unsigned char> px(static_cast<std::size_t>(kGameWidth) * kGameHeight * 4);
    if (KitTestReadPixels(game_buffer, 0, 0, kGameWidth, kGameHeight, px.data()) != 0) px.clear();
    return px;
}

}  // namespace frame_scenes

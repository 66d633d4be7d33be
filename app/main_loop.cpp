// Start-up, the main loop, frame pacing and the exit sequence (see main_loop.h). Everything else of the
// game runs inside the frames driven here; the scene of the moment is one DispatchScene call per frame.
#include "app/main_loop.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/action_input.h"
#include "app/asset_queue.h"
#include "app/main_loop_state.h"
#include "app/message_window.h"
#include "app/save_thread.h"
#include "app/screenshot_writer.h"
#include "app/scenes.h"
#include "app/settings.h"
#include "app/name_input.h"
#include "app/settings_screen.h"
#include "app/talk_window.h"
#include "app/title_scene.h"
#include "app/sound.h"
#include "app/window.h"
#include "battle/element_table.h"
#include "battle/battle_graphics.h"
#include "battle/battle_globals.h"
#include "data/data_files.h"
#include "data/data_tables.h"
#include "data/save_file.h"
#include "data/text_tables.h"
#include "effects/core/skill_gr_registry.h"
#include "field/field_services.h"
#include "kit/kit.h"
#include "menus/menu_scenes.h"
#include "menus/menu_services.h"
#include "skill_rules/skill_rule_tables.h"

namespace {

constexpr const char* kErrorCaption = "エラー";
constexpr const char* kNoShaderText = "お使いの環境ではシェーダモデル2.0が使用できないため、\nゲームを開始できません。";
constexpr const char* kBadDataText = "ゲームデータが不正です。\n再インストール・パッチの再適用をお試しください。";

constexpr const char* kNoFontCaption = "Error";
// Plain ASCII: with no Japanese font, Japanese text may not be drawable in the box either.
constexpr const char* kNoFontText =
    "No Japanese font was found, so the game cannot show its text.\n"
    "Please install a Japanese font (for example IPAGothic) and start the game again.";

// One file every data set holds in each archive (or its loose folder): when it cannot be opened, the
// archive is missing or damaged, and the game would run without its keys, maps or sound.
constexpr const char* kArchiveProbes[] = {
    kEFilePath,
    "dat\\vh_dat2\\sound\\bgm\\BgmData.csv",
    "dat\\vh_dat3\\ver.bin",
};

bool efile_loaded = false;  // the record-encoding keys are read once per process

bool GameArchivesOpen() {
    UseGameArchives();
    for (const char* probe : kArchiveProbes) {
        if (KitFileSize(probe) < 0) {
            KitLogFormat("%sが開けません\n", probe);
            return false;
        }
    }
    return true;
}

int FailStartUp() {
    KitShutdown();
    return -1;
}

}  // namespace

int ClockDiff(int later, int earlier) {
    // The clock holds 31 bits: the difference is taken modulo 2^31 and read as a signed 31-bit value.
    std::uint32_t d = (static_cast<std::uint32_t>(later) - static_cast<std::uint32_t>(earlier)) & 0x7FFFFFFFu;
    if (d & 0x40000000u) d |= 0x80000000u;
    return static_cast<std::int32_t>(d);
}

void RestoreGraphics(void*) { RebuildChipAtlas(); }

void ResetDrawColors() { field_backdrop_color = {80.0f, 160.0f, 245.0f, 255.0f}; }

int StartUp() {
    KitSetStartupFlagA(1);
    KitSetStartupFlagB(1);
    if (!efile_loaded) {
        LoadEFile();
        efile_loaded = true;
    }
    LoadSettings();
    SetupWindow(settings_block.windowed);
    KitSetLogFile(0);
    KitSetRunInBackground(1);
    if (KitStartup() == -1) return -1;
    KitSetFontParam(120);

    if (KitGraphicsCapability() == 0) {
        KitMessageBox(KitMainWindow(), kNoShaderText, kErrorCaption);
        return FailStartUp();
    }
    std::int32_t version = 0;
    char path[256];
    std::snprintf(path, sizeof(path), "%s\\ver.bin", "dat\\vh_dat3");
    ReadBinaryFile(sizeof(version), path, &version);
    if (version != kDataVersion || !GameArchivesOpen()) {
        KitMessageBox(KitMainWindow(), kBadDataText, kErrorCaption);
        return FailStartUp();
    }
    RemoveLeftoverSaveTemp();

    // The game's text handling is Shift-JIS-aware code of its own; no locale of the system is needed
    // for it, so only the C locale's character types are set.
    std::setlocale(LC_CTYPE, "C");
    KitSeedRandom(static_cast<int>(std::time(nullptr)));
    KitSetImageLoadFlag(0);
    KitSetImageLoadOption(1);
    KitSetFontOption(1);
    KitSetBlendMode(17, 255);

    if (CreateGameBuffer() == -1) return FailStartUp();
    if (CreateMessageFont() == -1) {
        KitMessageBox(KitMainWindow(), kNoFontText, kNoFontCaption);
        return FailStartUp();
    }
    if (SetupFieldScreens() == -1) return FailStartUp();

    LoadLocationBgFlags();
    LoadDollImageFlags();
    LoadDollSealMapMessages();
    CreateFonts();

    KitSetVsyncWait(0);
    KitSetRestoreHandler(RestoreGraphics, nullptr);
    pad_count = KitPadCount();
    input_disabled = 0;
    std::memcpy(&key_config, &settings_block.keys, sizeof(key_config));

    SetupTextInputLook();
    CreateMenuScreens();

    GetElementTable();
    GetSpeciesTable();
    GetExpTable();
    GetSkillTable();
    GetDollHeights();
    GetItemTable();
    GetMapNames();
    GetDollCaptions();
    GetSkillNames();

    if (!RegisterSkillGrEffects()) return FailStartUp();
    BuildSkillRuleTables();
    CheckCustomPlayerImages();
    CreateMenuFont();
    replay_file = nullptr;
    return 0;
}

void WaitFrame() {
    const int now = KitMilliseconds();
    const int target = static_cast<int>((static_cast<std::uint32_t>(fps_window_start_ms) +
                                         static_cast<std::uint32_t>(fps_window_frame * 1000 / 60)) &
                                        0x7FFFFFFFu);
    const int wait = ClockDiff(target, now);
    // At most one frame in two is skipped: only a drawn frame can make the next one a skipped frame.
    draw_this_frame = (draw_this_frame == 1 && (wait < 0 || half_drawing)) ? 0 : 1;
    if (wait > 0) KitSleep(wait);
    const int t = KitMilliseconds();
    frame_start_ms = t;
    load_budget_spent = 0;
    if (fps_window_frame == 60) {
        const int span = ClockDiff(t, fps_window_start_ms);
        if (span > 0) measured_fps = 60000.0 / span;
        fps_window_start_ms = t;
        fps_window_frame = 1;
    } else {
        if (fps_window_frame == 0) fps_window_start_ms = t;
        fps_window_frame += 1;
    }
}

int RunFrame() {
    UpdateBgmLoop();
    UpdateWindowScale();
    PollInput();
    KitFillImage(game_buffer, 0, 0, 0, 0);
    KitSetDrawTarget(game_buffer);
    ResetDrawColors();
    if (DispatchScene() != 0) return 1;
    RunAssetLoadQueue();
    UpdateSound();
    PresentFrame();
    half_drawing = settings_block.half_drawing;
    if (draw_this_frame == 1) KitPresent();
    if (quit_requested) return 1;
    frame_count += 1;
    loads_this_frame = 0;
    load_step_allowed = 1;
    WaitFrame();
    return 0;
}

void ExitSequence() {
    WaitSaveThread();
    WaitScreenshotWriter();  // the pictures already taken are all written, none cut short
    SaveSettings();  // logs a failure itself; the game ends either way
    KitShutdown();
}

int WinMain() {
    if (StartUp() == -1) return -1;
    while (KitPumpMessages() == 0)
        if (RunFrame() != 0) break;
    ExitSequence();
    return 0;
}

// The opening movie and the title screen (see title_scene.h): their per-frame steps, the title menu and
// the title's drawing (sky, clouds, logo shine and flares, the wiped-in cursor, the bars and fades).
#include "app/title_scene.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>

#include "app/action_input.h"
#include "app/asset_queue.h"
#include "app/geometry.h"
#include "app/image_draw.h"
#include "app/main_loop_state.h"
#include "app/message_window.h"
#include "app/scenes.h"
#include "app/settings.h"
#include "app/settings_screen.h"
#include "app/sound.h"
#include "app/window.h"
#include "data/player_state.h"
#include "data/save_file.h"
#include "field/map_files.h"
#include "kit/gfx.h"
#include "kit/movie.h"
#include "kit/text.h"
#include "kit/window.h"

int opening_movie = 0;
int opening_state = 0;
int opening_cover_alpha = 0;
TitleScreen title_screen;

bool SavedMapCanBeShown() {
    char path[128];
    const char* reason = "";
    const PlayerState& s = player_state;
    if (CheckSavedPlace(s.map_id, s.player_x, s.player_y, s.player_layer, s.object_dir[0], path, sizeof(path),
                        &reason) == 0)
        return true;
    char why[256];
    std::snprintf(why, sizeof(why), "%s: %s", path, reason);
    RefuseLoadedSave(kSaveFaultMap, why);
    return false;
}

namespace {

// The title's continue: the save, unless the map it was made on cannot be shown.
int ContinueFromTitle() {
    const int result = LoadOrNewGame();
    return result == kContinueLoaded && !SavedMapCanBeShown() ? kContinueUnreadable : result;
}

}  // namespace

const TitleHooks kDefaultTitleHooks = {
    PlaySe,
    RequestBgm,
    IsBgmPlaying,
    ContinueFromTitle,
    LastSaveFault,
    NewGameState,
    KitPlayMovie,
    KitPauseMovie,
    KitIsMoviePlaying,
    KitSetMovieVolume,
};
TitleHooks title_hooks = kDefaultTitleHooks;

namespace {

enum TitleAction : int { kActDown = 0, kActUp = 3, kActConfirm = 5, kActCancel = 6, kActPause = 12 };
enum OpeningState : int { kOpeningLoad = 0, kOpeningPlay = 1, kOpeningDone = 2, kOpeningSkip = 3 };

constexpr const char* kTitleFolder = "dat\\vh_dat1\\title";
constexpr const char* kOpeningMoviePath = "dat\\vh_dat2\\opening\\opening.ogv";
constexpr const char* kTitleFontFace = "ＭＳ ゴシック";
constexpr int kCloudLoop = 2960;
constexpr int kCloudCanvasW = 1480, kCloudCanvasH = 436;
constexpr int kLogoCanvasW = 910, kLogoCanvasH = 390;
constexpr int kBarHeight = 60;  // the black bars above and below the picture
constexpr int kWaitFrames = 30;
constexpr unsigned kWhite = 0xFFFFFF;
constexpr unsigned kBlack = 0x000000;
// Told when continue finds a save it cannot read or play from; the player then chooses whether to start
// anew. The first and third lines say what kind of fault it was (a SaveFault), the question's last line
// what becomes of the save when the new game is saved: kept under another name, kept under the name
// given (where the game's data may be at fault, so that the player can put the save back once the data
// is mended), or nothing saved at all while the key table is missing or blank.
enum SaveKeptLine : std::uint8_t { kKeptAside, kKeptAsNamed, kNotSaved };
struct SaveFaultLines {
    const char* what;
    const char* why;
    SaveKeptLine kept;
};
constexpr SaveFaultLines kSaveFaultLines[] = {
    {"記録を読み込めませんでした。", "記録が壊れたのかもしれません。", kKeptAside},  // no fault given
    {"記録のファイルを開けませんでした。", "ファイルの権限や置き場所を確かめてください。", kKeptAside},
    {"記録が壊れていて読み込めませんでした。", "途中で切れたか、書き換わっています。", kKeptAside},
    {"別の版の記録のため読み込めませんでした。", "この版のゲームでは読めない記録です。", kKeptAside},
    {"記録を読み込めませんでした。", "ゲームのデータが欠けているか壊れています。", kNotSaved},
    {"記録を読み込めませんでした。", "記録かゲームのデータが壊れたようです。", kKeptAsNamed},
    {"記録の場所のマップを表示できません。", "マップのデータがないか、壊れています。", kKeptAsNamed},
};
static_assert(std::size(kSaveFaultLines) == kSaveFaultCount, "one notice for every kind of fault");
constexpr const char* kUnreadableSaveKept = "\\n記録は消さずに、そのまま残してあります。\\n";
constexpr const char* kUnreadableSaveQuestion = "\\b\\c新しく始めますか？\\n";
constexpr const char* kSaveKeptUnderAnotherName = "前の記録は別の名前にして残します。";
constexpr const char* kSaveKeptUnderItsName = "前の記録は次の名前で残します。\\n";
constexpr const char* kNothingSaved = "ゲームのデータを直すまで記録はできません。";
// Told once when the settings file was not taken as it stood; the file's kept name follows.
constexpr const char* kSettingsNoticeHead =
    "設定ファイルをそのままでは使えませんでした。\\n使えない設定は既定に戻してあります。\\n";
constexpr const char* kSettingsNoticeNotMoved = "元のファイルは書き換えずに残してあります。";

// The text the open notice types (it must stay in place while the window types it).
std::string notice_text;

TitleScreen& T() { return title_screen; }

bool Pressed(int action) { return GetActionInput(action) == 1; }
// Pressed, then every 16 frames while held (counts 1, 17, 33, ...).
bool MenuStep(int action) {
    const int c = GetActionInput(action);
    return c > 0 && c % 16 == 1;
}

bool Drawable() { return draw_this_frame && (KitIsWindowed() || KitIsWindowActive()); }

// screen_work filled with one colour and drawn over the game buffer at an opacity.
void CoverScreen(int r, int g, int b, int alpha) {
    KitFillImage(screen_work, r, g, b, 255);
    KitSetBlendMode(17, alpha);
    KitDrawImage(0, 0, screen_work, 0);
    KitSetBlendMode(17, 255);
}

float MovieLevel() { return VolumePercentToLevel(settings_block.bgm_volume_percent); }

void QueueTitleImage(const char* file, int* slot) {
    char path[128];
    std::snprintf(path, sizeof(path), "%s\\%s", kTitleFolder, file);
    QueueLoadGraph(path, slot);
}

// The centre of an image on (x, y), unscaled, with the current sampling.
void DrawCentred(float x, float y, int image) { KitDrawImageRotatedF(x, y, 1.0, 0.0, image, 1, 0); }

}  // namespace

int TitleShineX(int angle) { return static_cast<int>(angle * (91.0 / 12.0) * 5.0 - 195.0); }

void TitleCloudPositions(float offset, float out_x[2]) {
    out_x[0] = kCloudCanvasW - std::fmod(offset, static_cast<float>(kCloudLoop));
    out_x[1] = kCloudCanvasW - std::fmod(offset + kCloudCanvasW, static_cast<float>(kCloudLoop));
}

void QueueOpeningMovie() { QueueLoadGraph(kOpeningMoviePath, &opening_movie); }

void DrawOpening() {
    if (!draw_this_frame) return;
    KitFillImage(screen_work, 255, 255, 255, 255);
    KitDrawImage(0, 0, screen_work, 0);
    if ((opening_state == kOpeningPlay || opening_state == kOpeningSkip) && opening_movie > 0) {
        int w = 0, h = 0;
        KitGetImageSize(opening_movie, &w, &h);
        KitDrawImage(480 - w / 2, 360 - h / 2, opening_movie, 0);
    }
    if (opening_cover_alpha > 0) CoverScreen(255, 255, 255, opening_cover_alpha);
}

void RunOpeningScene() {
    switch (opening_state) {
    case kOpeningLoad:
        QueueOpeningMovie();
        if (CountPendingLoads() != 0) return;
        opening_state = kOpeningPlay;
        // A movie that failed to load never plays: the next frame finds it stopped and goes on.
        title_hooks.set_movie_volume(static_cast<int>(MovieLevel()), opening_movie);
        title_hooks.play_movie(opening_movie, 1, 0);
        return;
    case kOpeningPlay:
        if (!title_hooks.is_movie_playing(opening_movie)) opening_state = kOpeningDone;
        else if (Pressed(kActConfirm) || Pressed(kActCancel) || Pressed(kActPause)) opening_state = kOpeningSkip;
        break;
    case kOpeningSkip:
        opening_cover_alpha += 12;
        if (opening_cover_alpha > 255) {
            opening_cover_alpha = 255;
            opening_state = kOpeningDone;
        }
        // The sound fades with the picture.
        title_hooks.set_movie_volume(static_cast<int>(MovieLevel() * (255 - opening_cover_alpha) / 255.0f), opening_movie);
        break;
    default: {
        title_hooks.pause_movie(opening_movie, 0);
        scene_id = SceneTitle;
        TitleScreen& t = T();
        t.state = kTitleReset;
        t.fade_alpha = 255;
        t.white_fade = 1;
        ReleaseGraph(&opening_movie);
        opening_cover_alpha = 255;
        break;
    }
    }
    DrawOpening();
}

void ResetTitleScreen() {
    TitleScreen& t = T();
    if (t.cloud_canvas == 0) t.cloud_canvas = KitCreateRenderImage(kCloudCanvasW, kCloudCanvasH, 1);
    if (t.logo_canvas == 0) t.logo_canvas = KitCreateRenderImage(kLogoCanvasW, kLogoCanvasH, 1);
    t.fade_alpha = 255;
    t.cursor = 0;
    t.cursor_wipe = 0;
    t.flash = 255;
    t.angle = 0;
    t.keep_images = 0;
    t.notice = kNoticeNone;
    if (t.font == 0 || t.font == -1) t.font = CreateFontToHandle(kTitleFontFace, 10, 1, -1, -1, -1, 0, -1);
}

void QueueTitleGraphics() {
    TitleScreen& t = T();
    QueueTitleImage("logoStr.png", &t.logo_str);
    QueueTitleImage("logoBase.png", &t.logo_base);
    QueueTitleImage("logoFlare.png", &t.logo_flare);
    QueueTitleImage("logoEf.png", &t.logo_ef);
    QueueTitleImage("sky.png", &t.sky);
    QueueTitleImage("cloud.png", &t.cloud);
    QueueTitleImage("ground.png", &t.ground);
    QueueLoadDivGraph(t.ani, "dat\\vh_dat1\\title\\ani.png", 3, 3, 1, 50, 90);
    QueueLoadDivGraph(t.menu, "dat\\vh_dat1\\title\\menu.png", 3, 1, 3, 256, 80);
    QueueTitleImage("cursor.png", &t.cursor_image);
    QueueLoadGraphAlt("dat\\vh_dat1\\title\\cursorBlend.png", &t.cursor_blend);
}

void FreeTitleGraphics() {
    TitleScreen& t = T();
    if (t.keep_images) return;
    for (int* image : {&t.logo_str, &t.logo_base, &t.logo_flare, &t.logo_ef, &t.sky, &t.cloud, &t.ground,
                       &t.cursor_image, &t.cursor_blend, &t.cloud_canvas, &t.logo_canvas})
        ReleaseGraph(image);
    // A grid's cells are one family: deleting the first deletes them all.
    t.clouds_drawn = t.logo_plain = 0;
    ReleaseGraph(&t.ani[0]);
    ReleaseGraph(&t.menu[0]);
    t.ani[1] = t.ani[2] = t.menu[1] = t.menu[2] = 0;
    if (t.font != 0 && t.font != -1) KitReleaseHandle(t.font);
    t.font = 0;
}

void DrawWhiteScreen() {
    if (!T().white_fade || !draw_this_frame) return;
    KitFillImage(screen_work, 255, 255, 255, 255);
    KitDrawImage(0, 0, screen_work, 0);
}

namespace {

// Starting the game: fade out to the field, with the start sound and the music stopped.
void LeaveForTheField() {
    TitleScreen& t = T();
    t.next_scene = SceneField;
    title_hooks.play_se(1);
    title_hooks.request_bgm(0, 1, 1);
    t.state = kTitleFadeOut;
}

void OpenNotice(std::uint8_t notice, std::string text) {
    TitleScreen& t = T();
    t.notice = notice;
    t.notice_cursor = 1;
    t.notice_step = 0;
    notice_text = std::move(text);
    ClearMessage(0);
    title_hooks.play_se(4);
}

// A game path's file name alone: a backslash in the message window would start a message code.
std::string FileNameOf(const std::string& game_path) {
    const std::size_t cut = game_path.find_last_of('\\');
    return game_path.substr(cut == std::string::npos ? 0 : cut + 1);
}

void OpenUnreadableSaveNotice() {
    int fault = title_hooks.save_fault();
    if (fault < 0 || fault >= static_cast<int>(std::size(kSaveFaultLines))) fault = kSaveFaultNone;
    const SaveFaultLines& lines = kSaveFaultLines[fault];
    std::string text = std::string(lines.what) + kUnreadableSaveKept + lines.why + kUnreadableSaveQuestion;
    const std::string kept = lines.kept == kKeptAsNamed ? FileNameOf(UnreadableSaveKeptAs()) : "";
    if (lines.kept == kNotSaved)
        text += kNothingSaved;
    else if (kept.empty())
        text += kSaveKeptUnderAnotherName;
    else
        text += kSaveKeptUnderItsName + kept;
    OpenNotice(kNoticeMessage, std::move(text));
}

// The settings file's notice: the file name alone (a backslash would start a message code). It counts
// as told when the player closes it; a game ended while it is up tells it again at the next start.
void OpenSettingsNotice() {
    std::string text = kSettingsNoticeHead;
    if (settings_kept_as.empty()) {
        text += kSettingsNoticeNotMoved;
    } else {
        const std::size_t cut = settings_kept_as.find_last_of('\\');
        text += "元の設定は" + settings_kept_as.substr(cut == std::string::npos ? 0 : cut + 1) + "として残しました。";
    }
    OpenNotice(kNoticeSettings, std::move(text));
}

// The notice's keys: confirm reads on; at the question up and down choose, confirm answers and cancel
// says no. Yes starts a new game as the menu's start does when there is no save; no closes the notice.
void NoticeInput() {
    TitleScreen& t = T();
    t.notice_arrow = (t.notice_arrow + 1) % 48;
    const bool confirm = Pressed(kActConfirm) || Pressed(kActPause);
    if (t.notice == kNoticeSettings) {
        // Typed to its end, then a press closes it.
        if (t.notice_step == 3 && (confirm || Pressed(kActCancel))) {
            t.notice = kNoticeNone;
            SettingsNoticeTold();
            title_hooks.play_se(3);
        } else {
            t.notice_step = StepMessage(notice_text.c_str(), confirm, 0);
            if (t.notice_step == -1) {
                t.notice = kNoticeNone;
                SettingsNoticeTold();
            }
        }
        return;
    }
    if (t.notice == kNoticeMessage) {
        t.notice_step = StepMessage(notice_text.c_str(), confirm, 0);
        if (t.notice_step == 3 || t.notice_step == -1) t.notice = kNoticeQuestion;
        return;
    }
    if (Pressed(kActUp) && t.notice_cursor != 0) {
        t.notice_cursor = 0;
        title_hooks.play_se(2);
    } else if (Pressed(kActDown) && t.notice_cursor != 1) {
        t.notice_cursor = 1;
        title_hooks.play_se(2);
    }
    if (confirm && t.notice_cursor == 0) {
        t.notice = kNoticeNone;
        title_hooks.new_game();
        LeaveForTheField();
    } else if (confirm || Pressed(kActCancel)) {
        t.notice = kNoticeNone;
        title_hooks.play_se(confirm ? 3 : 4);
    }
}

}  // namespace

void TitleInput() {
    TitleScreen& t = T();
    t.white_fade = 0;
    if (t.notice == kNoticeNone && settings_notice_pending) OpenSettingsNotice();
    if (t.notice != kNoticeNone) {
        // The menu waits while the notice is open; the logo goes on moving.
        NoticeInput();
    } else if (MenuStep(kActDown)) {
        t.cursor = (t.cursor + 1) % 3;
        t.cursor_wipe = 0;
    } else if (MenuStep(kActUp)) {
        t.cursor = (t.cursor + 2) % 3;
        t.cursor_wipe = 0;
    } else if (Pressed(kActConfirm) || Pressed(kActPause)) {
        if (t.cursor == 0) {
            // A save that cannot be read is never silently replaced: the title stays and says so.
            if (title_hooks.load_or_new_game() == kContinueUnreadable)
                OpenUnreadableSaveNotice();
            else
                LeaveForTheField();
        } else if (t.cursor == 1) {
            OpenSettings(SceneTitle);
            t.next_scene = SceneSettings;
            title_hooks.play_se(3);
            t.state = kTitleFadeOut;
        } else {
            t.next_scene = SceneQuit;
            title_hooks.play_se(4);
            t.state = kTitleFadeOut;
        }
    }
    t.flash = t.flash > 24 ? t.flash - 24 : 0;
    t.angle = (t.angle + 1) % 360;
    // The title music has ended untouched: the attract loop. Music that never played (a missing or
    // broken file) does not count as ended, or the menu could never be used. An open notice waits for
    // the player.
    if (t.state == kTitleMenu && t.notice == kNoticeNone && t.music_heard &&
        title_hooks.is_bgm_playing(kTitleBgm) == 0) {
        t.state = kTitleFadeOut;
        t.next_scene = SceneLoadTitle;
        t.keep_images = 1;
        title_hooks.request_bgm(0, 1, 1);
    }
}

void DrawTitle() {
    TitleScreen& t = T();
    t.cursor_wipe = t.cursor_wipe + 24 > 255 ? 255 : t.cursor_wipe + 24;
    if (!Drawable()) return;
    const int target = KitGetDrawTarget();

    // The clouds never change: their canvas is drawn once.
    if (!t.clouds_drawn) {
        KitSetDrawTarget(t.cloud_canvas);
        KitClearTarget(nullptr);
        DrawGraphScaled(0, t.cloud, 0, 4.0f, 1);
        t.clouds_drawn = 1;
    }

    // The letters with the shine sweeping over them. Where the shine is not, the mask below leaves the
    // letters as they are, so it runs over the shine's rectangle only; while the shine is past the
    // letters the canvas holds them alone and is kept as it is.
    const int shine_x = TitleShineX(t.angle);
    int ef_w = 0, ef_h = 0;
    KitGetImageSize(t.logo_ef, &ef_w, &ef_h);
    const int x1 = shine_x < 0 ? 0 : shine_x, x2 = shine_x + ef_w > kLogoCanvasW ? kLogoCanvasW : shine_x + ef_w;
    const int y2 = ef_h > kLogoCanvasH ? kLogoCanvasH : ef_h;
    const bool shine_on_letters = x1 < x2 && y2 > 0;
    if (shine_on_letters || !t.logo_plain) {
        KitSetDrawTarget(t.logo_canvas);
        KitClearTarget(nullptr);
        KitDrawImage(0, 0, t.logo_str, 1);
        if (shine_on_letters) {
            KitSetBlendMode(18, 128);
            KitDrawImage(shine_x, 0, t.logo_ef, 1);
            KitSetBlendMode(17, 255);
            // The shine is kept inside the letters: the canvas takes the letters' alpha as a mask.
            KitBlendImageRectTo(t.logo_canvas, x1, 0, x2, y2, t.logo_str, x1, 0, t.logo_canvas, x1, 0, 255, 1, 0, 1, 2, 7);
        }
        t.logo_plain = shine_on_letters ? 0 : 1;
    }

    // The bars above and below the picture are drawn opaque over it last: nothing under them is drawn.
    KitSetDrawTarget(target);
    const KitRect picture{0, kBarHeight, kGameWidth, kGameHeight - kBarHeight};
    KitSetDrawClip(&picture);
    DrawGraphScaled(0, t.sky, 0, 4.0f, 0);
    t.cloud_offset += 0.05f;
    if (t.cloud_offset > kCloudLoop) t.cloud_offset = 0.0f;
    float cloud_x[2];
    TitleCloudPositions(t.cloud_offset, cloud_x);
    KitSetSamplingMode(1);
    for (float x : cloud_x)
        KitDrawImageStretchedF(x, 0.0f, x + kCloudCanvasW, static_cast<float>(kCloudCanvasH), t.cloud_canvas, 1);
    KitSetSamplingMode(0);
    DrawGraphScaled(0, t.ground, 0, 4.0f, 1);
    DrawGraphScaled(0, t.ani[(t.angle / 30) % 3], 360, 4.0f, 1);

    const double w = std::sin(t.angle * kPi / 180.0);
    const float logo_y = static_cast<float>(220.0 + 2.0 * w);
    KitSetSamplingMode(1);
    KitSetBlendMode(18, static_cast<int>(192.0 + 64.0 * w));
    DrawCentred(480.0f, logo_y, t.logo_flare);
    KitSetBlendMode(17, 255);
    DrawCentred(480.0f, logo_y, t.logo_base);
    DrawCentred(480.0f, logo_y, t.logo_canvas);
    KitSetBlendMode(18, t.flash);
    DrawCentred(480.0f, logo_y, t.logo_flare);
    KitSetBlendMode(17, 255);
    KitSetSamplingMode(0);

    KitDrawImageTransition(352, 380 + 90 * t.cursor, t.cursor_image, 1, t.cursor_blend, 255 - t.cursor_wipe, 16);
    for (int i = 0; i < 3; ++i) {
        int cw = 0, ch = 0;
        KitGetImageSize(t.menu[i], &cw, &ch);
        KitDrawImage(480 - cw / 2, 420 + 90 * i - ch / 2, t.menu[i], 1);
    }
    KitSetDrawClip(nullptr);

    KitFillImage(menu_canvas, 0, 0, 0, 255);
    KitDrawImageStretched(0, 0, kGameWidth, kBarHeight, menu_canvas, 0);
    KitDrawImageStretched(0, kGameHeight - kBarHeight, kGameWidth, kGameHeight, menu_canvas, 0);
    KitDrawTextFormatScaled(872, 638, 2.0, 2.0, kWhite, t.font, 0, "ver.%.2f", kGameVersion);
    if (t.fade_alpha >= 1) {
        const int c = t.white_fade ? 255 : 0;
        CoverScreen(c, c, c, t.fade_alpha);
    }
}

void DrawTitleNotice() {
    TitleScreen& t = T();
    if (t.notice == kNoticeNone || !Drawable()) return;
    const int target = KitGetDrawTarget();
    KitSetDrawTarget(menu_half_canvas);
    KitClearTarget(nullptr);
    const int font = GetFont19(-1);
    const int cursor = common_graphics[kCommonCursor];
    if (t.notice == kNoticeQuestion) {
        KitDrawImage(380, 211, common_graphics[kCommonYesNoBox], 1);
        KitDrawText(404, 217, "はい", kBlack, font);
        KitDrawText(404, 239, "いいえ", kBlack, font);
        KitDrawImageRotated(400, 226 + 22 * t.notice_cursor, 1.0, -kPi / 2, cursor, 1, 0);
    }
    DrawMessage(font, 15, 284, kBlack, 3, 0.0);
    if ((t.notice == kNoticeMessage && t.notice_step == 2) || (t.notice == kNoticeSettings && t.notice_step == 3))
        KitDrawImage(466, t.notice_arrow < 24 ? 348 : 352, cursor, 1);
    KitSetDrawTarget(target);
    KitDrawImageStretched(0, 544, kGameWidth, kGameHeight, common_graphics[kCommonTextBox], 1);
    KitDrawImageStretched(0, 0, kGameWidth, kGameHeight, menu_half_canvas, 1);
}

int RunTitleScene() {
    TitleScreen& t = T();
    switch (t.state) {
    case kTitleReset:
        ResetTitleScreen();
        t.state = kTitleLoading;
        [[fallthrough]];
    case kTitleLoading:
        QueueTitleGraphics();
        if (CountPendingLoads() != 0) {
            DrawWhiteScreen();
            return SceneTitle;
        }
        t.state = kTitleFadeIn;
        t.music_heard = 0;
        title_hooks.request_bgm(kTitleBgm, 0, 1);
        [[fallthrough]];
    case kTitleFadeIn:
        if (title_hooks.is_bgm_playing(kTitleBgm) == 1) t.music_heard = 1;
        t.fade_alpha -= 16;
        if (t.fade_alpha <= 0) {
            t.fade_alpha = 0;
            t.state = kTitleMenu;
        }
        break;
    case kTitleMenu:
        if (title_hooks.is_bgm_playing(kTitleBgm) == 1) t.music_heard = 1;
        TitleInput();
        break;
    case kTitleFadeOut:
        t.fade_alpha += 24;
        if (t.fade_alpha >= 255) {
            t.fade_alpha = 255;
            t.state = kTitleLeave;
        }
        break;
    case kTitleLeave:
        FreeTitleGraphics();
        if (t.next_scene == SceneField) {
            t.state = kTitleWait;
            t.wait_counter = 0;
        } else {
            scene_id = t.next_scene;
            t.state = kTitleReset;
        }
        return SceneTitle;
    default:
        // Black frames, then the game starts.
        if (t.wait_counter >= kWaitFrames) {
            scene_id = SceneField;
            t.state = kTitleReset;
            return SceneField;
        }
        ++t.wait_counter;
        return SceneTitle;
    }
    DrawTitle();
    DrawTitleNotice();
    return SceneTitle;
}

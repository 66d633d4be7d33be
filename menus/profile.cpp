// The profile's driver and its card (see profile.h).
#include "menus/profile.h"

#include <algorithm>
#include <cstdio>

#include "app/asset_queue.h"
#include "app/image_draw.h"
#include "app/message_window.h"
#include "app/scenes.h"
#include "app/settings.h"
#include "app/sound.h"
#include "app/talk_window.h"
#include "app/text_draw.h"
#include "app/window.h"
#include "data/doll_services.h"
#include "data/player_state.h"
#include "field/player.h"
#include "kit/kit.h"
#include "menus/doll_menu.h"
#include "menus/story_flags.h"

// The only profile record. OpenProfile resets its frame state, so each visit starts from init.
ProfileState profile = {};

namespace {

constexpr const char* kProfileFolder = "dat\\vh_dat1\\profile\\";
// 60 frames a second times 3600 seconds.
constexpr std::uint64_t kFramesPerHour = 216000;

// The book count and the companion species are taken once per visit, so the card shows the values
// from entry.
void InitProfile() {
    profile.book_total = CountDollBook();
    profile.profile_companion = player_state.companion_species;
}

void QueueProfileImages() {
    QueueMenuImage(kProfileFolder, "back.png", &profile.back);
    QueueMenuImage(kProfileFolder, "base.png", &profile.base);
    // An unknown companion queues no picture. Its handle then stays 0, and DrawPictures skips
    // handles of 0 or below.
    if (IsCompanionKnown()) {
        char path[96];
        std::snprintf(path, sizeof(path), "dat\\vh_dat1\\talkImage\\stand\\%03d.png",
                      CompanionStandNumber(settings_block.profile_companion, profile.profile_companion));
        QueueLoadGraph(path, &profile.companion);
    }
    // The player's stand picture goes into the talk window's slot: 1000 for gender 0, 1001
    // otherwise. FreeProfile releases it with ReleaseStandImage.
    LoadStandImage(player_state.gender == 0 ? 1000 : 1001);
}

void ProfileMain() {
    // Input is read only when the profile was opened from the field.
    if (profile.frame.return_scene != SceneField) return;
    if (MenuPressed(6)) {
        PlaySe(4);
        LeaveMenuScene(profile.frame, profile.frame.return_scene);
    } else if (MenuPressed(12) || MenuPressed(4)) {
        PlaySe(4);
        pause_close_requested = 1;
        LeaveMenuScene(profile.frame, profile.frame.return_scene);
    }
}

void FreeProfile() {
    FreeMenuImage(profile.back);
    FreeMenuImage(profile.base);
    FreeMenuImage(profile.companion);
    ReleaseStandImage();
}

// Writes value as full-width digits, at least minimum of them, into format. The line is drawn in
// black, right-aligned at x 252 on row y.
void NumberRight(int y, const char* format, int value, int minimum, int font) {
    char digits[64], line[96];
    FormatFullWidthNumber(digits, sizeof(digits), value, minimum);
    std::snprintf(line, sizeof(line), format, digits);
    DrawStringRight(252, font, line, y, KitPackColor(0, 0, 0));
}

void DrawCard() {
    const unsigned black = KitPackColor(0, 0, 0);
    KitDrawImage(0, 0, profile.base, 1);
    KitDrawText(50, 52, player_state.player_name, black, GetFont19(-1));
    GetFont19(0);
    NumberRight(84, "%s種類", profile.book_total, 1, GetFont16(0));
    NumberRight(116, "%s円", player_state.money, 1, GetFont16(-4));
    GetFont16(0);
    // The player id is padded to at least 6 full-width digits.
    NumberRight(146, "%s", static_cast<int>(player_state.player_id), 6, GetFont16(0));
    DrawStringRight(252, GetFont16(0), FormatPlayTime(player_state.play_frames).c_str(), 178, black);
    char digits[64], line[96];
    FormatFullWidthNumber(digits, sizeof(digits), player_state.net_wins, 1);
    std::snprintf(line, sizeof(line), "%s勝", digits);
    DrawStringRight(252, GetFont16(0), line, 232, black);
    FormatFullWidthNumber(digits, sizeof(digits), player_state.net_battles, 1);
    std::snprintf(line, sizeof(line), "%s戦", digits);
    // Battles and wins share row 232: the battle count ends at x 150 and the win count at x 252.
    DrawStringRight(150, GetFont16(0), line, 232, black);
    DrawStringRight(150, GetFont16(0), "直近30戦 勝率", 258, black);
    std::snprintf(line, sizeof(line), "%.2f％", GetNetWinRate());
    DrawStringRight(252, GetFont16(0), line, 258, black);
    // Party icons sit 64 apart from x 82. A slot of species 0, or an icon handle of 0 or below,
    // leaves its place blank.
    for (int i = 0; i < kPartySize; ++i) {
        DollCore core;
        GetPartyDollCore(i, &core);
        const int icon = core.species != 0 ? GetDollIcon(core.species) : 0;
        if (icon > 0) KitDrawImageRotated(82 + 64 * i, 312, 1.0, 0.0, icon, 1, 0);
    }
}

// Centred on x, its centre 890 - height / 2 from the top (at scale 1).
void DrawStanding(int x, int image) {
    // The picture's bottom lands at y 890. For example, a picture 600 high is centred at 590.
    if (image <= 0) return;
    int w = 0, h = 0;
    KitGetImageSize(image, &w, &h);
    KitDrawImageRotated(x, 890 - h / 2, 1.0, 0.0, image, 1, 0);
}

void DrawPictures() {
    // The back image and the stand pictures go straight into the game buffer; the back image is
    // drawn at scale 2.
    KitSetDrawTarget(game_buffer);
    DrawGraphScaled(18, profile.back, 16, 2.0f, 1);
    const int option = settings_block.profile_companion;
    // With option 1 the player stands at x 720 and no companion is drawn. Otherwise the player
    // stands at 680 and the companion at 840.
    DrawStanding(option == 1 ? 720 : 680, talk_stand_image);
    if (option == 0) {
        DrawStanding(840, profile.companion);
    } else if (option == 2 && profile.companion > 0) {
        int w = 0, h = 0;
        KitGetImageSize(profile.companion, &w, &h);
        KitSetSamplingMode(1);
        KitDrawImageRotated(840, 720 - h / 4, 0.5, 0.0, profile.companion, 1, 0);
        KitSetSamplingMode(0);
    }
}

}  // namespace

std::string FormatPlayTime(std::uint64_t frames) {
    // Hours come in 216000-frame steps and minutes in 3600-frame steps of the remainder. For
    // example, 7,830,000 frames give 36 hours and 15 minutes.
    std::uint64_t hours = frames / kFramesPerHour;
    std::uint64_t minutes = (frames % kFramesPerHour) / 3600;
    if (hours > 9999) {
        hours = 9999;
        minutes = 59;
    }
    char h[48], m[16];
    FormatFullWidthNumber(h, sizeof(h), static_cast<int>(hours), 2);
    FormatFullWidthNumber(m, sizeof(m), static_cast<int>(minutes), 2);
    // frames % 60 is the frame within the current second. Frames 31-59 show the colon, so it
    // blinks once a second.
    const char* separator = frames % 60 >= 31 ? "：" : "　";
    return std::string(h) + separator + m;
}

int CompanionStandNumber(int option, int species) { return option == 0 ? species + 400 : species; }

void OpenProfile(std::uint8_t return_scene) {
    profile.frame.state = kMenuInit;
    profile.frame.return_scene = return_scene;
}

void DrawProfile() {
    DrawCard();
    DrawPictures();
}

void RunProfileScene() {
    // With half_size true, the frame shows menu_screen doubled and then lays the fade cover.
    static const MenuSceneSteps steps = {InitProfile, QueueProfileImages, ProfileMain, DrawProfile, FreeProfile, true};
    RunMenuFrame(profile.frame, steps);
}

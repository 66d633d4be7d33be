// The opening movie and the title screen: the movie (skippable, fading to white), then the title with
// its drifting sky, the shining logo and the start / settings / quit menu. The title music plays once;
// when it ends untouched the loading screen and the opening run again. Driven by the scene dispatcher.
#pragma once

#include <cstdint>

// Opening movie.
extern int opening_movie;        // opening.ogv opened as an image, 0 = none
extern int opening_state;        // 0 loading, 1 playing, 2 done, 3 skipping
extern int opening_cover_alpha;  // white cover over the movie

enum TitleState : std::uint8_t {
    kTitleReset = 0,
    kTitleLoading = 1,
    kTitleFadeIn = 2,
    kTitleMenu = 3,
    kTitleFadeOut = 4,
    kTitleLeave = 5,
    kTitleWait = 6,  // black frames before the field
};

constexpr double kGameVersion = 1.34;

// The notices shown over the title menu: the save exists but cannot be read, or the settings file was
// not taken as it stood.
enum TitleNotice : std::uint8_t {
    kNoticeNone = 0,
    kNoticeMessage = 1,   // the message window types what happened to the save
    kNoticeQuestion = 2,  // it asks whether to start a new game
    kNoticeSettings = 3,  // it types what happened to the settings file; confirm or cancel closes it
};

struct TitleScreen {
    std::uint8_t state = kTitleReset;
    std::uint8_t next_scene = 0;    // 8 start, 7 settings, 24 quit, 3 attract loop
    std::uint8_t keep_images = 0;   // leaving for the attract loop: the images stay loaded
    std::uint8_t white_fade = 0;    // the fades are white (after the opening), else black
    int fade_alpha = 255;
    int cursor = 0;                 // 0 start, 1 settings, 2 quit
    int cursor_wipe = 0;            // 0..255, restarts when the cursor moves
    int flash = 255;                // the logo's flash, 255 -> 0
    int angle = 0;                  // the animation clock, 0..359
    float cloud_offset = 0.0f;      // 0..2960
    int wait_counter = 0;
    std::uint8_t music_heard = 0;   // the title music was seen playing since the fade-in began
    std::uint8_t notice = kNoticeNone;  // the unreadable-save notice over the menu
    int notice_cursor = 1;          // its question: 0 yes (a new game), 1 no
    int notice_step = 0;            // the message window's last step (2 and 3 show the wait arrow)
    int notice_arrow = 0;           // 0..47: the wait arrow bobs every 24 frames
    int logo_str = 0, logo_base = 0, logo_flare = 0, logo_ef = 0, sky = 0, cloud = 0, ground = 0;
    int ani[3] = {}, menu[3] = {};
    int cursor_image = 0, cursor_blend = 0;
    int cloud_canvas = 0, logo_canvas = 0;  // 1480 x 436 and 910 x 390, with alpha
    std::uint8_t clouds_drawn = 0;  // the cloud canvas holds the enlarged clouds (they never change)
    std::uint8_t logo_plain = 0;    // the logo canvas holds the letters alone (no shine on them)
    int font = 0;                           // the version text's font, drawn twice as large
};

extern TitleScreen title_screen;

void QueueOpeningMovie();
void RunOpeningScene();
void DrawOpening();

void ResetTitleScreen();
void QueueTitleGraphics();
// 6 while the title runs, 8 on the frame a game starts.
int RunTitleScene();
void TitleInput();
void DrawTitle();
// The unreadable-save notice's message window and question, drawn over the title while it is open.
void DrawTitleNotice();
void DrawWhiteScreen();
void FreeTitleGraphics();

// Asked after a save was read (the title's start, and boot, which reads it again as a game starts): false,
// with the save refused as one that cannot be read (kept, and moved aside only when a new game is saved),
// when the map it was made on cannot be shown (the field would end the game there at every start), or
// when the player's place on it is none the field saves: a cell outside the map, a level other than 0
// or 1, a facing other than 1-4 (the player would stand stuck, or unseen, on the map's edge tiles).
bool SavedMapCanBeShown();

// The animation's numbers: the shine's x over the logo at an angle, and the two copies of the cloud
// canvas at an offset.
int TitleShineX(int angle);
void TitleCloudPositions(float offset, float out_x[2]);

// Calls the scenes make outside the shell (music, sounds, the game state and the movie); tests replace
// them.
struct TitleHooks {
    void (*play_se)(int id);
    void (*request_bgm)(int id, int loop, int from_top);
    int (*is_bgm_playing)(int id);
    int (*load_or_new_game)();  // a ContinueResult; by default the save is also refused when its map cannot be shown
    int (*save_fault)();        // after kContinueUnreadable: why the save was not read (a SaveFault)
    void (*new_game)();         // the player chose a new game over a save that cannot be read
    int (*play_movie)(int h, int type, int loop);
    int (*pause_movie)(int h, int reserved);
    int (*is_movie_playing)(int h);
    int (*set_movie_volume)(int volume, int h);
};
extern TitleHooks title_hooks;
extern const TitleHooks kDefaultTitleHooks;

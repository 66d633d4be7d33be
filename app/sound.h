// Music (BGM) and sound effects (SE): the two sound tables, loading every sound at boot, the effect
// request queue and the per-frame BGM state machine with its fades and loop points. Scenes request
// music through the bgm_* globals (or RequestBgm) and effects through PlaySe; the main loop runs
// UpdateBgmLoop before the scene and UpdateSound after it.
#pragma once

#include <cstdint>
#include <string>

constexpr int kBgmCount = 107;  // BGM ids 0-106; 0 is silence
constexpr int kSeCount = 255;   // SE ids 0-254; 1-254 are loaded
constexpr int kSeQueueCapacity = 128;
constexpr int kSeRequestsPerId = 2;  // requests of one effect accepted in a frame
constexpr int kBgmFadeFramesDefault = 30;
constexpr int kTitleBgm = 3;  // the title music: when this one-shot ends, nothing resumes

// ---- Tables ----

struct BgmEntry {
    std::string file_name = "NULL";  // file stem in dat\vh_dat2\sound\bgm (".ogg" is added)
    std::string title = "NULL";
    std::int32_t loop_pos = 0;  // samples; 0 or less = no loop handling by UpdateBgmLoop
};
struct BgmTable {
    BgmEntry entries[kBgmCount];  // index = BGM id
};

// Reads BgmData.csv: the loose dat\BgmData.csv first, else dat\vh_dat2\sound\bgm\BgmData.csv. The
// header line is skipped; rows give ids 0, 1, ... in order (at most 107); column 2 is the file stem,
// 3 the title, 4 the loop position. Missing rows and a missing file leave the defaults.
void LoadBgmTable();
// The table, loaded on first use.
const BgmTable& GetBgmTable();

// Reads dat\vh_dat2\sound\se\SeData.csv into se_names: header skipped, rows for ids 0-254, column 2
// the file stem. LoadAllSounds calls it once on its first run.
void LoadSeTable();
extern std::string se_names[kSeCount];  // "NULL" by default

// ---- Handles ----

extern int bgm_handles[kBgmCount];  // ids 1-106; 0 = not loaded yet, -1 = failed
extern int se_handles[kSeCount];    // ids 1-254

// Queues every BGM (streamed, keep mode 3) and every SE (decoded, keep mode 0) whose handle is still
// 0. A full queue ends that half early; the loading scene calls this every frame until all are in.
// A table row that names no file ("NULL") or a stem that is not a plain file name gets -1 at once.
void LoadAllSounds();
// Gives every loaded BGM with a loop position its loop point (once all sounds are loaded).
void SetBgmLoopPoints();

// ---- BGM control ----

extern std::uint8_t bgm_requested;    // the id the game asks for (0 = silence)
extern std::uint8_t bgm_current;      // the id playing
extern std::uint8_t bgm_loop;         // 1 loops; 0 plays once, then the previous BGM resumes
extern std::int32_t bgm_from_top;     // handed to the kit when a requested BGM starts
extern std::uint8_t bgm_fading_out;   // 1: the fade level falls to 0; 0: it rises to 255
extern std::int32_t bgm_fade_frames;  // frames of a full fade, kept within 1-255
extern float bgm_fade;                // fade level 0-255
extern float bgm_volume;              // music volume 0-255
extern float se_volume;               // effect volume 0-255
extern std::int32_t bgm_state[kBgmCount];  // 0 idle, 1 stop at the next update, 2 started

enum BgmState : std::int32_t { kBgmIdle = 0, kBgmStopNext = 1, kBgmStarted = 2 };

// Kept by UpdateSound between frames: the BGM to resume after a one-shot, the fade level last given
// to the kit, and whether the first update (which takes both from the current state) has run.
extern std::uint8_t bgm_previous;
extern float bgm_applied_fade;
extern std::uint8_t sound_updated_once;

// Asks for a BGM: writes bgm_requested, bgm_loop and bgm_from_top together. A caller that wants the
// music to come back after a fade-out also sets bgm_fading_out = 0 and bgm_fade_frames = 30.
void RequestBgm(int id, int loop, int from_top);

// ---- Effect requests ----

struct SeRequestQueue {
    std::uint8_t ids[kSeQueueCapacity];
    std::int32_t count;          // 0-128
    std::uint8_t per_id[256];  // requests of each id waiting
};
extern SeRequestQueue se_queue;

// Queues an effect: refused for ids 0 and 255 (and above), a third request of one id in a frame, and
// a 129th request. Code that writes se_queue itself follows the same rule.
void PlaySe(int id);

// ---- Per frame and state ----

// Start of every game (boot and a game started from the title): fade 255, looping, volumes from the
// settings, not fading out, no music requested, every BGM state idle. Handles are kept.
void InitSound();

// Main loop, after the scene: plays the effects asked for this frame, stops BGMs left last frame,
// starts a requested BGM, resumes the previous one after a one-shot, and steps the fade.
void UpdateSound();
// Main loop, before the scene: when the kit reports the current BGM past its end, it restarts at its
// loop position.
void UpdateBgmLoop();

// 0 for an id above 106; 2 when it is requested but not yet current; 1 while its sound plays; else 0.
int IsBgmPlaying(int id);
// 0 for an id above 254; 2 while a request of it waits; 1 while its sound plays; else 0.
int IsSePlaying(int id);

// Stores the fade level (clamped to 0-255) and gives the current BGM the volume level x bgm_volume / 255.
void SetBgmFade(float level);
// Settings percent to a level: p x 255 / 100, 255 above 100.
float VolumePercentToLevel(int percent);
void SetBgmVolumePercent(int percent);  // and re-applies the fade to the current BGM
void SetSeVolumePercent(int percent);

// ---- The kit's sound operations as this code calls them ----
// The kit's own functions by default; the tests put a recorder in their place.
struct SoundKitCalls {
    int (*play)(int h, int mode, int from_top);
    int (*stop)(int h);
    int (*is_playing)(int h);
    int (*set_volume)(int volume, int h);
    int (*set_position)(int pos, int h);
    int (*get_position)(int h);
    int (*set_loop_point)(int pos, int h);
    int (*set_loop_start)(int pos, int h);
    int (*total_samples)(int h);
};
extern SoundKitCalls sound_kit;

// The game's configuration: the 461-byte settings record kept in save\vornhal.cnf, its defaults, and
// the small text-line reader used for help and caption texts. Read at start-up; changed by the
// settings screen, the window scaling and the network menus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/action_input.h"

// The record is the settings file's format, byte for byte: moving or resizing a field makes every
// player's save\vornhal.cnf read wrong, and the known-answer file tests/data/fixtures/vornhal.cnf fails.
#pragma pack(push, 1)
struct SettingsRecord {
    float window_width;  // client size in windowed mode
    float window_height;
    std::uint8_t windowed;               // 1 window, 0 full screen
    std::uint8_t bgm_volume_percent;     // 0-100
    std::uint8_t se_volume_percent;      // 0-100
    std::uint8_t message_speed;          // frames per typed character: 6, 3 or 1
    std::uint8_t skip_battle_animation;  // 1 = skill animations skipped
    KeyConfig keys;
    std::int32_t net_rule;         // 0-2
    std::int32_t net_avatar;       // 0-31, -1 none yet
    std::int32_t net_title_index;  // 0-44
    char net_name[32];             // Shift-JIS, zero-terminated
    std::int32_t net_port;
    std::int32_t net_bgm;  // 0-14
    std::uint8_t net_show_nicknames;
    std::uint8_t profile_companion;  // 0 companion doll, 2 a character, 1 nobody
    std::uint8_t window_lock;
    std::uint8_t half_drawing;
    std::uint8_t net_team;  // 0-5
    std::uint8_t net_save_replays;
    std::uint8_t net_no_statistics;
    std::uint8_t reserved[249];  // written back as read
};
#pragma pack(pop)
static_assert(sizeof(SettingsRecord) == 461);
static_assert(offsetof(SettingsRecord, window_height) == 4);
static_assert(offsetof(SettingsRecord, windowed) == 8);
static_assert(offsetof(SettingsRecord, message_speed) == 11);
static_assert(offsetof(SettingsRecord, skip_battle_animation) == 12);
static_assert(offsetof(SettingsRecord, keys) == 13);
static_assert(offsetof(SettingsRecord, net_rule) == 153);
static_assert(offsetof(SettingsRecord, net_avatar) == 157);
static_assert(offsetof(SettingsRecord, net_title_index) == 161);
static_assert(offsetof(SettingsRecord, net_name) == 165);
static_assert(offsetof(SettingsRecord, net_port) == 197);
static_assert(offsetof(SettingsRecord, net_bgm) == 201);
static_assert(offsetof(SettingsRecord, net_show_nicknames) == 205);
static_assert(offsetof(SettingsRecord, profile_companion) == 206);
static_assert(offsetof(SettingsRecord, window_lock) == 207);
static_assert(offsetof(SettingsRecord, half_drawing) == 208);
static_assert(offsetof(SettingsRecord, net_team) == 209);
static_assert(offsetof(SettingsRecord, net_no_statistics) == 211);
static_assert(offsetof(SettingsRecord, reserved) == 212);

constexpr const char* kSettingsPath = "save\\vornhal.cnf";
constexpr const char* kSettingsKeptSuffix = ".old";
constexpr int kHelpLineCount = 10;
constexpr int kHelpLineBytes = 53;

extern SettingsRecord settings_block;
extern SettingsRecord settings_defaults;   // the record after the defaults, before the file was read
extern std::uint8_t settings_file_loaded;  // 1 when the file was read at start-up or saved since
// 1 when a settings file was there at start-up but not taken as it stood (another length, unreadable, or
// values put back in order, the keys among them), or when such a file was kept at an earlier start whose
// run ended before the title told of it: the title tells the player once (SettingsNoticeTold).
extern std::uint8_t settings_notice_pending;
// The game path that file was kept under (save\vornhal.cnf.old, or .oldN when that is taken); empty
// when it could not be moved, and then it is never written over.
extern std::string settings_kept_as;
extern char config_help_lines[kHelpLineCount][kHelpLineBytes];  // the settings screen's help texts

// The message speeds the settings screen writes are 6, 3 and 1 frames a character. A stored byte of
// another value (a damaged file's; it is kept as stored) types at the nearest of them: 0 and 2 as 1,
// 4 as 3, 5 and above as 6.
std::uint8_t NearestMessageSpeed(std::uint8_t stored);
// The speed every message window types at: the nearest of the screen's speeds to the stored setting.
std::uint8_t MessageSpeedInUse();

// The player closed the title's notice: it is not pending any more, at this start or the next.
void SettingsNoticeTold();

// Start-up: defaults, the file when it is exactly 461 bytes (taken as it holds, but for the values used
// as an index or a size and the keyboard keys), a file not taken as it stood kept aside, the record
// written back at once, and the help texts.
void LoadSettings();

// Puts the values of a record read from the file that the game uses as an index or a size back into
// range: window size, key assignment (keyboard keys, pad numbers and slots), avatar, title, network
// music, team, and the network name's end. Every other value stays as stored. Returns the number of
// fields mended.
int MendSettingsRecord(SettingsRecord* record);

// Writes settings_block to the settings file (temporary file and rename) and sets settings_file_loaded.
// 0, or -1 with a log line when the file could not be written. The settings screen releases its images
// and returns to its scene around this call.
int SaveSettings();

// Restores from settings_defaults the volumes, message speed, animation skip, profile companion, window
// lock and half drawing; keys, window and network fields stay. The caller re-applies the volumes.
void RestoreDefaultSettings();

// Lines of a small Shift-JIS text file read through the archive layer.
struct TextLines {
    int count = 0;
    std::vector<std::string> lines;
};

// Reads up to `count` lines of "folder\file"; an empty line, a line past the end and every line of a
// file that does not open become key + "%03d" of the line's index.
void LoadTextLines(const char* key, int count, const char* file, const char* folder, TextLines* out);
const char* GetTextLine(int index, const TextLines& lines);  // null when index is out of range
void FreeTextLines(TextLines* lines);

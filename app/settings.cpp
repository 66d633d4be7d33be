// The settings record, its file and defaults, and the text-line reader (see settings.h). LoadSettings
// runs once at start-up; the settings screen and the exit sequence save.
#include "app/settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "data/data_files.h"
#include "kit/file.h"
#include "kit/sjis.h"
#include "kit/system.h"

SettingsRecord settings_block;
SettingsRecord settings_defaults;
std::uint8_t settings_file_loaded = 0;
std::uint8_t settings_notice_pending = 0;
std::string settings_kept_as;
char config_help_lines[kHelpLineCount][kHelpLineBytes];

namespace {

constexpr float kDefaultWindowWidth = 960.0f;
constexpr float kDefaultWindowHeight = 720.0f;
constexpr float kLargestWindowSide = 16384.0f;
constexpr std::int32_t kDefaultNetPort = 10800;
constexpr int kNetAvatarCount = 32;
constexpr int kNetTitleCount = 45;
constexpr int kNetBgmCount = 15;
constexpr int kNetTeamCount = 6;

void SetDefaults(SettingsRecord* r) {
    r->window_width = kDefaultWindowWidth;
    r->window_height = kDefaultWindowHeight;
    r->windowed = 1;
    r->bgm_volume_percent = 30;
    r->se_volume_percent = 30;
    r->message_speed = 3;
    r->skip_battle_animation = 0;
    SetDefaultKeyConfig(&r->keys);
    r->net_rule = 0;
    r->net_avatar = -1;
    r->net_title_index = 0;
    r->net_name[0] = 0;  // the rest of the name buffer is left as it was
    r->net_port = kDefaultNetPort;
    r->net_bgm = 0;
    r->net_show_nicknames = 0;
    r->profile_companion = 0;
    r->window_lock = 0;
    r->half_drawing = 0;
    r->net_team = 0;
    r->net_save_replays = 0;
    r->net_no_statistics = 0;
}

enum class FileRead { kNone, kRecord, kRefused };

// Reads the settings file when it is exactly one record long. kRefused: a file (or anything else) is
// there but was not read: another length, or it does not open or read.
FileRead ReadSettingsFile(SettingsRecord* out) {
    std::FILE* f = KitFOpen(kSettingsPath, "rb");
    if (!f) return KitFileExists(kSettingsPath) ? FileRead::kRefused : FileRead::kNone;
    bool ok = std::fseek(f, 0, SEEK_END) == 0 && std::ftell(f) == static_cast<long>(sizeof(SettingsRecord)) &&
              std::fseek(f, 0, SEEK_SET) == 0;
    SettingsRecord record;
    if (ok) ok = std::fread(&record, sizeof(record), 1, f) == 1;
    std::fclose(f);
    if (ok) std::memcpy(out, &record, sizeof(record));
    return ok ? FileRead::kRecord : FileRead::kRefused;
}

// The file on disk was not taken as it stood and could not be kept aside yet: it is never written over.
bool file_held = false;

// Beside a kept file the player has not been told of yet lies an empty mark file of its name and this
// suffix, so that a run ending before the title (closed in the opening, or by a start-up error) leaves
// the telling to the next start.
constexpr const char* kUntoldMarkSuffix = ".untold";

std::string UntoldMarkPath(const std::string& kept) { return kept + kUntoldMarkSuffix; }

// Keeps a settings file the game did not take as it stood under save\vornhal.cnf.old (or .oldN).
bool KeepFileAside() {
    std::string kept;
    if (KitMoveAside(kSettingsPath, kSettingsKeptSuffix, &kept) != 0) {
        KitLogFormat("%sを別の名前で残せないため、書き換えません\n", kSettingsPath);
        return false;
    }
    if (!kept.empty()) {
        KitLogFormat("そのまま使えなかった%sを%sとして残しました\n", kSettingsPath, kept.c_str());
        settings_kept_as = kept;
        if (std::FILE* mark = KitFOpen(UntoldMarkPath(kept).c_str(), "wb")) std::fclose(mark);
    }
    return true;
}

// A settings file kept at an earlier start whose player was never told of it (the game path it is kept
// under), or empty. One is told at each start.
std::string UntoldKeptFile() {
    const std::string folder = "save";
    const std::string kept_prefix = std::string(kSettingsPath).substr(folder.size() + 1) + kSettingsKeptSuffix;
    std::vector<std::string> marks;
    KitListFiles(folder.c_str(), kUntoldMarkSuffix, &marks);
    std::sort(marks.begin(), marks.end());
    for (const std::string& mark : marks) {
        if (mark.rfind(kept_prefix, 0) != 0) continue;
        const std::string kept = folder + "\\" + mark.substr(0, mark.size() - std::strlen(kUntoldMarkSuffix));
        if (KitFileExists(kept.c_str())) return kept;
    }
    return std::string();
}

int WriteSettingsFile() {
    if (file_held) {
        if (!KeepFileAside()) return -1;
        file_held = false;
    }
    if (KitWriteFileAtomic(kSettingsPath, &settings_block, sizeof(settings_block)) != 0) {
        KitLogFormat("%sに書き込めません\n", kSettingsPath);
        return -1;
    }
    return 0;
}

// The record is packed, so its fields are mended by value (no pointers to unaligned members).
template <class T>
T Checked(T value, bool in_range, T fallback, int* mended) {
    if (in_range) return value;
    ++*mended;
    return fallback;
}

bool InRange(std::int32_t v, int count) {
    return v >= 0 && v < count;
}

}  // namespace

int MendSettingsRecord(SettingsRecord* r) {
    // Only values the game uses as an index or a size are put back into range here. Every other value
    // (volumes, message speed, flags, rule, port, companion) is kept as stored; where its use needs a
    // bound, the use applies it, so the player's file is never rewritten because of it.
    int mended = 0;
    const float w = r->window_width, h = r->window_height;
    const bool window_ok = std::isfinite(w) && std::isfinite(h) && w >= 1.0f && h >= 1.0f &&
                           w <= kLargestWindowSide && h <= kLargestWindowSide;
    if (!window_ok) {
        r->window_width = kDefaultWindowWidth;
        r->window_height = kDefaultWindowHeight;
        ++mended;
    }
    mended += MendKeyConfig(&r->keys);
    r->net_avatar =
        Checked(r->net_avatar, r->net_avatar == -1 || InRange(r->net_avatar, kNetAvatarCount), -1, &mended);
    r->net_title_index = Checked(r->net_title_index, InRange(r->net_title_index, kNetTitleCount), 0, &mended);
    if (std::memchr(r->net_name, 0, sizeof(r->net_name)) == nullptr) {
        r->net_name[sizeof(r->net_name) - 1] = 0;  // read as text: its length must end inside the field
        ++mended;
    }
    r->net_bgm = Checked(r->net_bgm, InRange(r->net_bgm, kNetBgmCount), 0, &mended);
    r->net_team = Checked<std::uint8_t>(r->net_team, r->net_team < kNetTeamCount, 0, &mended);
    return mended;
}

void LoadSettings() {
    SetDefaults(&settings_block);
    settings_file_loaded = 0;
    settings_notice_pending = 0;
    settings_kept_as.clear();
    file_held = false;
    std::memcpy(&settings_defaults, &settings_block, sizeof(SettingsRecord));
    KitCreateDirectory("save");
    const FileRead read = ReadSettingsFile(&settings_block);
    bool as_stored = true;
    if (read == FileRead::kRecord) {
        settings_file_loaded = 1;
        // The file is outside input: a damaged or edited one must not feed bad indexes to the game, nor
        // take the player's keys away.
        if (int mended = MendSettingsRecord(&settings_block)) {
            KitLogFormat("%s: %d個の設定値を既定に戻しました\n", kSettingsPath, mended);
            as_stored = false;
        }
    } else {
        KitLogFormat("%sが開けません\n", kSettingsPath);
        as_stored = read == FileRead::kNone;
    }
    // A file not taken as it stood (another length, another version's, unreadable, or mended) is the
    // player's: it is kept under another name before the record is written, and the title says so.
    if (!as_stored) {
        settings_notice_pending = 1;
        file_held = !KeepFileAside();
    } else {
        settings_kept_as = UntoldKeptFile();
        settings_notice_pending = settings_kept_as.empty() ? 0 : 1;
    }
    WriteSettingsFile();

    TextLines help;
    LoadTextLines("message", kHelpLineCount, "ConfigMessage.txt", "dat\\vh_dat1\\common\\message", &help);
    for (int i = 0; i < kHelpLineCount; ++i)
        KitSjisCopy(config_help_lines[i], kHelpLineBytes, GetTextLine(i, help));
    FreeTextLines(&help);
}

std::uint8_t NearestMessageSpeed(std::uint8_t stored) {
    if (stored <= 2) return 1;
    return stored <= 4 ? 3 : 6;
}

std::uint8_t MessageSpeedInUse() { return NearestMessageSpeed(settings_block.message_speed); }

void SettingsNoticeTold() {
    settings_notice_pending = 0;
    if (settings_kept_as.empty()) return;
    std::string mark;
    if (KitMapPath(UntoldMarkPath(settings_kept_as).c_str(), &mark) == 0) std::remove(mark.c_str());
}

int SaveSettings() {
    settings_file_loaded = 1;
    return WriteSettingsFile();
}

void RestoreDefaultSettings() {
    SettingsRecord& r = settings_block;
    const SettingsRecord& d = settings_defaults;
    r.bgm_volume_percent = d.bgm_volume_percent;
    r.se_volume_percent = d.se_volume_percent;
    r.message_speed = d.message_speed;
    r.skip_battle_animation = d.skip_battle_animation;
    r.profile_companion = d.profile_companion;
    r.window_lock = d.window_lock;
    r.half_drawing = d.half_drawing;
}

void LoadTextLines(const char* key, int count, const char* file, const char* folder, TextLines* out) {
    UseGameArchives();
    if (count < 0) count = 0;
    out->count = count;
    out->lines.assign(static_cast<std::size_t>(count), std::string());

    std::string path = std::string(folder) + "\\" + file;
    const int h = KitFileOpen(path.c_str(), 0);
    int read = 0;
    if (h > 0) {
        // Lines longer than the buffer are cut on a character boundary by the reader.
        char buf[256];
        while (read < count && KitFileReadLine(buf, sizeof(buf), h) >= 0)
            out->lines[static_cast<std::size_t>(read++)] = buf;
        KitReleaseHandle(h);
    }
    for (int i = 0; i < count; ++i) {
        std::string& line = out->lines[static_cast<std::size_t>(i)];
        if (line.empty()) {
            char name[64];
            std::snprintf(name, sizeof(name), "%s%03d", key, i);
            line = name;
        }
    }
}

const char* GetTextLine(int index, const TextLines& lines) {
    if (index < 0 || index >= lines.count || static_cast<std::size_t>(index) >= lines.lines.size())
        return nullptr;
    return lines.lines[static_cast<std::size_t>(index)].c_str();
}

void FreeTextLines(TextLines* lines) {
    lines->count = 0;
    lines->lines.clear();
    lines->lines.shrink_to_fit();
}

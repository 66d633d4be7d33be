// Music and sound effects (see sound.h): table loading, the load requests of every sound, the effect
// queue and the BGM state machine that UpdateSound runs once a frame.
#include "app/sound.h"

#include <cstdio>
#include <vector>

#include "app/asset_queue.h"
#include "app/settings.h"
#include "data/data_files.h"
#include "kit/audio.h"
#include "kit/file.h"
#include "kit/sjis.h"
#include "kit/system.h"

std::string se_names[kSeCount];
int bgm_handles[kBgmCount];
int se_handles[kSeCount];

std::uint8_t bgm_requested = 0;
std::uint8_t bgm_current = 0;
std::uint8_t bgm_loop = 1;
std::int32_t bgm_from_top = 0;
std::uint8_t bgm_fading_out = 0;
std::int32_t bgm_fade_frames = kBgmFadeFramesDefault;
float bgm_fade = 255.0f;
float bgm_volume = 255.0f;
float se_volume = 255.0f;
std::int32_t bgm_state[kBgmCount];
std::uint8_t bgm_previous = 0;
float bgm_applied_fade = 0.0f;
std::uint8_t sound_updated_once = 0;

SeRequestQueue se_queue;

SoundKitCalls sound_kit = {
    KitPlaySound,         KitStopSound,         KitIsSoundPlaying,
    KitSetSoundVolume,    KitSetSoundPosition,  KitGetSoundPosition,
    KitSetSoundLoopPoint, KitSetSoundLoopStart, KitGetSoundTotalSamples,
};

namespace {

constexpr const char* kBgmFolder = "dat\\vh_dat2\\sound\\bgm";
constexpr const char* kSeFolder = "dat\\vh_dat2\\sound\\se";
constexpr const char* kLooseBgmTable = "dat\\BgmData.csv";
constexpr int kTableLineBytes = 1024;  // longer rows are cut on a character boundary

struct SeNameDefaults {
    SeNameDefaults() {
        for (std::string& name : se_names) name = "NULL";
    }
} se_name_defaults;

BgmTable bgm_table;
bool bgm_table_loaded = false;
bool se_table_loaded = false;

// ---- Table files ----

// The lines of a table read through the archive layer (an archive entry or a loose file), without CR LF.
bool ReadTableLines(const char* path, std::vector<std::string>* lines) {
    UseGameArchives();
    const int h = KitFileOpen(path, 0);
    if (h <= 0) return false;
    char buf[kTableLineBytes];
    while (KitFileReadLine(buf, sizeof(buf), h) >= 0) lines->push_back(buf);
    KitReleaseHandle(h);
    return true;
}

// One row of a table, scanned field by field like "%[^,],%[^,],...": a text field matches one or more
// bytes up to the next comma, a number field an optional sign and digits after blanks. The scan stops
// at the first field that does not match; the fields before it count.
struct RowScan {
    std::vector<std::string> texts;
    int number = 0;
    int matched = 0;
};

RowScan ScanRow(const std::string& line, int text_fields, bool number_last) {
    RowScan r;
    std::size_t at = 0;
    const int total = text_fields + (number_last ? 1 : 0);
    for (int field = 0; field < total; ++field) {
        if (field > 0) {
            if (at >= line.size() || line[at] != ',') return r;
            ++at;
        }
        if (field < text_fields) {
            std::size_t end = line.find(',', at);
            if (end == std::string::npos) end = line.size();
            if (end == at) return r;  // an empty field does not match
            r.texts.push_back(line.substr(at, end - at));
            at = end;
        } else {
            while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
            bool negative = false;
            if (at < line.size() && (line[at] == '-' || line[at] == '+')) negative = line[at++] == '-';
            if (at >= line.size() || line[at] < '0' || line[at] > '9') return r;
            long long v = 0;
            while (at < line.size() && line[at] >= '0' && line[at] <= '9') {
                if (v < 10000000000LL) v = v * 10 + (line[at] - '0');
                ++at;
            }
            if (negative) v = -v;
            if (v > 2147483647LL) v = 2147483647LL;
            if (v < -2147483647LL - 1) v = -2147483647LL - 1;
            r.number = static_cast<int>(v);
        }
        ++r.matched;
    }
    return r;
}

// The rows after the header, one per line: a blank line is a row of its own that matches nothing and
// keeps its id's defaults, so the ids of the rows after it do not move.
std::vector<std::string> TableRows(const std::vector<std::string>& lines) {
    if (lines.empty()) return {};
    return std::vector<std::string>(lines.begin() + 1, lines.end());
}

// A stem from a table becomes part of a path: it must be one plain file name inside the sound folder.
bool IsPlainFileStem(const std::string& stem) {
    if (stem.empty() || stem == "NULL") return false;
    for (std::size_t i = 0; i < stem.size(); i += KitSjisCharBytes(stem.c_str(), i, stem.size())) {
        const unsigned char c = static_cast<unsigned char>(stem[i]);
        if (c < 0x20 || c == '\\' || c == '/' || c == ':') return false;
    }
    return true;
}

// ---- Playback helpers ----

bool HandlePlaying(int h) { return h > 0 && sound_kit.is_playing(h) == 1; }
int SetVolume(int volume, int h) { return h > 0 ? sound_kit.set_volume(volume, h) : -1; }
int BgmHandle(int id) { return id >= 0 && id < kBgmCount ? bgm_handles[id] : 0; }

float Clamp255(float v) { return v < 0.0f ? 0.0f : (v > 255.0f ? 255.0f : v); }

void StartRequestedBgm() {
    const int id = bgm_current;
    SetBgmFade(static_cast<float>(static_cast<int>(bgm_fade)));
    const int h = bgm_handles[id];
    if (h == -1) return;  // a failed load: it is current, but nothing plays
    bgm_state[id] = kBgmStarted;
    const int volume = static_cast<int>(bgm_fade * bgm_volume / 255.0f);
    if (h <= 0) return;
    if (bgm_loop) {
        sound_kit.set_loop_point(GetBgmTable().entries[id].loop_pos, h);
        sound_kit.set_loop_start(sound_kit.total_samples(h), h);  // the jump comes at the very end
        if (sound_kit.set_volume(volume, h) == 0) sound_kit.play(h, kKitPlayLoop, bgm_from_top);
    } else {
        sound_kit.set_volume(volume, h);
        sound_kit.play(h, kKitPlayOnce, bgm_from_top);
    }
}

}  // namespace

// ---- Tables ----

void LoadBgmTable() {
    bgm_table = BgmTable();
    bgm_table_loaded = true;
    std::vector<std::string> lines;
    char path[128];
    std::snprintf(path, sizeof(path), "%s\\BgmData.csv", kBgmFolder);
    if (!ReadTableLines(kLooseBgmTable, &lines) && !ReadTableLines(path, &lines)) {
        KitLogFormat("%sが開けません\n", path);
        return;
    }
    const std::vector<std::string> rows = TableRows(lines);
    for (std::size_t id = 0; id < rows.size() && id < static_cast<std::size_t>(kBgmCount); ++id) {
        const RowScan r = ScanRow(rows[id], 3, true);
        BgmEntry& e = bgm_table.entries[id];
        if (r.matched >= 2) e.file_name = r.texts[1];
        if (r.matched >= 3) e.title = r.texts[2];
        if (r.matched >= 4) e.loop_pos = r.number;
    }
}

const BgmTable& GetBgmTable() {
    if (!bgm_table_loaded) LoadBgmTable();
    return bgm_table;
}

void LoadSeTable() {
    for (std::string& name : se_names) name = "NULL";
    se_table_loaded = true;
    std::vector<std::string> lines;
    char path[128];
    std::snprintf(path, sizeof(path), "%s\\SeData.csv", kSeFolder);
    if (!ReadTableLines(path, &lines)) {
        KitLogFormat("%sが開けません\n", path);
        return;
    }
    const std::vector<std::string> rows = TableRows(lines);
    for (std::size_t id = 0; id < rows.size() && id < static_cast<std::size_t>(kSeCount); ++id) {
        const RowScan r = ScanRow(rows[id], 4, false);
        if (r.matched >= 2) se_names[id] = r.texts[1];
    }
}

// ---- Loading ----

void LoadAllSounds() {
    const BgmTable& table = GetBgmTable();
    for (int id = 1; id < kBgmCount; ++id) {
        if (bgm_handles[id] != 0) continue;
        const std::string& stem = table.entries[id].file_name;
        if (!IsPlainFileStem(stem)) {
            if (stem != "NULL") KitLogFormat("BGM %d: ファイル名が不正です\n", id);
            bgm_handles[id] = -1;
            continue;
        }
        const std::string path = std::string(kBgmFolder) + "\\" + stem + ".ogg";
        if (QueueLoadSound(path.c_str(), &bgm_handles[id], 3)) break;
    }
    if (!se_table_loaded) LoadSeTable();
    for (int id = 1; id < kSeCount; ++id) {
        if (se_handles[id] != 0) continue;
        const std::string& stem = se_names[id];
        if (!IsPlainFileStem(stem)) {
            if (stem != "NULL") KitLogFormat("SE %d: ファイル名が不正です\n", id);
            se_handles[id] = -1;
            continue;
        }
        const std::string path = std::string(kSeFolder) + "\\" + stem + ".wav";
        if (QueueLoadSound(path.c_str(), &se_handles[id], 0)) break;
    }
}

void SetBgmLoopPoints() {
    const BgmTable& table = GetBgmTable();
    for (int id = 1; id < kBgmCount; ++id) {
        const int pos = table.entries[id].loop_pos;
        if (pos != 0 && bgm_handles[id] > 0) sound_kit.set_loop_point(pos, bgm_handles[id]);
    }
}

// ---- Requests ----

void RequestBgm(int id, int loop, int from_top) {
    if (id < 0 || id >= kBgmCount) {
        KitLogFormat("BGM %d はありません\n", id);
        return;
    }
    bgm_requested = static_cast<std::uint8_t>(id);
    bgm_loop = loop ? 1 : 0;
    bgm_from_top = from_top;
}

void PlaySe(int id) {
    if (id <= 0 || id >= 255) return;
    if (se_queue.per_id[id] >= kSeRequestsPerId || se_queue.count >= kSeQueueCapacity || se_queue.count < 0) return;
    se_queue.ids[se_queue.count++] = static_cast<std::uint8_t>(id);
    ++se_queue.per_id[id];
}

int IsBgmPlaying(int id) {
    if (id < 0 || id >= kBgmCount) return 0;
    if (id == bgm_requested && id != bgm_current) return 2;
    return HandlePlaying(bgm_handles[id]) ? 1 : 0;
}

int IsSePlaying(int id) {
    if (id < 0 || id >= kSeCount) return 0;
    if (se_queue.per_id[id] > 0) return 2;
    return HandlePlaying(se_handles[id]) ? 1 : 0;
}

// ---- Volumes ----

void SetBgmFade(float level) {
    bgm_fade = Clamp255(level);
    const int h = BgmHandle(bgm_current);
    if (bgm_current != 0 && h != 0 && h != -1) SetVolume(static_cast<int>(bgm_fade * bgm_volume / 255.0f), h);
}

float VolumePercentToLevel(int percent) {
    if (percent > 100) return 255.0f;
    return static_cast<float>(percent * 255) / 100.0f;
}

void SetBgmVolumePercent(int percent) {
    bgm_volume = VolumePercentToLevel(percent);
    SetBgmFade(bgm_fade);
}

void SetSeVolumePercent(int percent) { se_volume = VolumePercentToLevel(percent); }

// ---- Per frame ----

void InitSound() {
    bgm_fade = 255.0f;
    bgm_loop = 1;
    bgm_volume = VolumePercentToLevel(settings_block.bgm_volume_percent);
    se_volume = VolumePercentToLevel(settings_block.se_volume_percent);
    bgm_fading_out = 0;
    bgm_requested = 0;
    for (std::int32_t& s : bgm_state) s = kBgmIdle;
}

void UpdateSound() {
    if (!sound_updated_once) {
        bgm_previous = bgm_current;
        bgm_applied_fade = bgm_fade;
        sound_updated_once = 1;
    }
    // 1. Volumes.
    se_volume = Clamp255(se_volume);
    bgm_volume = Clamp255(bgm_volume);

    // 2. Effects, newest request first.
    if (se_queue.count > kSeQueueCapacity) se_queue.count = kSeQueueCapacity;
    while (se_queue.count > 0) {
        const int id = se_queue.ids[--se_queue.count];
        const int h = id < kSeCount ? se_handles[id] : 0;
        if (SetVolume(static_cast<int>(se_volume), h) == 0) sound_kit.play(h, kKitPlayOnce, 1);
        se_queue.per_id[id] = 0;
    }
    se_queue.count = 0;

    // 3. BGMs switched away from in the last update stop now.
    for (int id = 0; id < kBgmCount; ++id) {
        if (bgm_state[id] != kBgmStopNext) continue;
        if (bgm_handles[id] > 0) sound_kit.stop(bgm_handles[id]);
        bgm_state[id] = kBgmIdle;
    }

    // 4. A new BGM. Ids come from many writers (event scripts among them): one outside the table is
    // dropped here, before it indexes anything.
    if (bgm_current >= kBgmCount) bgm_current = 0;
    if (bgm_previous >= kBgmCount) bgm_previous = 0;
    if (bgm_requested >= kBgmCount) {
        KitLogFormat("BGM %d はありません\n", bgm_requested);
        bgm_requested = bgm_current;
    }
    if (bgm_current != bgm_requested) {
        bgm_state[bgm_current] = kBgmStopNext;
        SetVolume(0, bgm_handles[bgm_current]);
        bgm_previous = bgm_current;
        bgm_current = bgm_requested;
        if (bgm_current != 0) StartRequestedBgm();
    }

    // 5. A one-shot that has ended gives the music back to the BGM before it (the title music excepted).
    if (bgm_loop == 0 && !HandlePlaying(bgm_handles[bgm_current]) && bgm_current != kTitleBgm) {
        bgm_state[bgm_current] = kBgmIdle;
        bgm_fade = 0.0f;
        bgm_current = bgm_requested = bgm_previous;
        const int h = bgm_handles[bgm_current];
        if (h != -1) {
            bgm_state[bgm_current] = kBgmStarted;
            if (h > 0) {
                sound_kit.set_volume(0, h);
                sound_kit.play(h, kKitPlayLoop, 0);  // on from where it stopped
            }
        }
        bgm_fading_out = 0;
        bgm_fade_frames = kBgmFadeFramesDefault;
        bgm_loop = 1;
    }

    // 6. Fade.
    if (bgm_fade_frames < 1) bgm_fade_frames = 1;
    if (bgm_fade_frames > 255) bgm_fade_frames = 255;
    const float step = 255.0f / static_cast<float>(bgm_fade_frames);
    float level = bgm_fade;
    if (bgm_fading_out) {
        level -= step;
        if (level < 0.0f) level = 0.0f;
    } else if (level == 0.0f) {
        level = 1.0f;  // a fade-in starts from 1, not from one step
    } else {
        level += step;
        if (level > 255.0f) level = 255.0f;
    }
    bgm_fade = level;
    if (level != bgm_applied_fade) {
        SetBgmFade(level);
        bgm_applied_fade = level;
    }
}

void UpdateBgmLoop() {
    if (bgm_current >= kBgmCount) return;
    const int loop_pos = GetBgmTable().entries[bgm_current].loop_pos;
    const int h = bgm_handles[bgm_current];
    if (loop_pos <= 0 || h <= 0) return;
    if (sound_kit.get_position(h) > sound_kit.total_samples(h)) {
        sound_kit.stop(h);
        sound_kit.set_position(loop_pos, h);
        sound_kit.play(h, kKitPlayLoop, 0);
    }
}

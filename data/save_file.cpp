// The save file: header filler, preparing the image, the checksum, the packer and unpacker, the scramble,
// the writer thread and the checked load.
#include "data/save_file.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <string>

#include "data/data_tables.h"
#include "data/save_constants.h"
#include "data/text_tables.h"
#include "kit/file.h"
#include "kit/system.h"
#include "menus/menu_services.h"

SaveImage save_image;
std::uint8_t save_loaded = 0;
std::uint32_t last_checksum = 0;

namespace {

constexpr std::size_t kTitleField = 13;
constexpr std::size_t kCountOffset = 2458;
constexpr std::size_t kPackHead = 12;
constexpr int kMaxDistance = 254;
constexpr int kMaxLength = 254;
constexpr int kMinLength = 4;
// No honest save comes near this: the packer at worst doubles every byte.
constexpr std::size_t kMaxSaveFile = 4u << 20;

std::atomic<int> save_status{0};
// Set by PrepareSave when this save may not be written (no keys, or an unreadable save not yet moved
// aside); the writer then writes nothing.
std::atomic<bool> save_refused{false};
// The save file on disk exists but could not be read: it is moved aside before anything replaces it.
bool save_file_unreadable = false;
// The last load found a save file, whether or not it could be read.
bool save_file_found = false;
int last_save_fault = kSaveFaultNone;

void PutU32(std::uint8_t* p, std::uint32_t v) {
    std::memcpy(p, &v, 4);
}
std::uint32_t GetU32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

std::int16_t TruncToI16(float v) {
    if (!(v == v)) return 0;
    v = std::clamp(v, -32768.0f, 32767.0f);
    return static_cast<std::int16_t>(static_cast<int>(v));
}

std::uint8_t LeastFrequentByte(const std::uint8_t* src, std::size_t len) {
    std::size_t counts[256] = {};
    for (std::size_t i = 0; i < len; ++i) ++counts[src[i]];
    int best = 0;
    for (int v = 1; v < 256; ++v) {
        if (counts[v] < counts[best]) best = v;
    }
    return static_cast<std::uint8_t>(best);
}

// The packer. At each position it finds, among the distances 1-254, the longest match of at least four
// bytes (a match ends at a difference, at its own distance or at the end), the smaller distance on
// ties, exactly as a plain search of every distance would; a hash chain of four-byte prefixes and the
// length of byte runs keep it fast.
std::vector<std::uint8_t> Pack(const std::uint8_t* src, std::size_t len) {
    std::uint8_t escape = LeastFrequentByte(src, len);
    std::vector<std::uint8_t> out(kPackHead);
    out.reserve(len / 4 + 64);

    constexpr std::uint32_t kHashBits = 16;
    std::vector<std::int32_t> head(1u << kHashBits, -1);
    std::vector<std::int32_t> prev(len, -1);
    auto hash_at = [&](std::size_t q) {
        std::uint32_t v =
            src[q] | (src[q + 1] << 8) | (src[q + 2] << 16) | (static_cast<std::uint32_t>(src[q + 3]) << 24);
        return (v * 2654435761u) >> (32 - kHashBits);
    };
    auto insert = [&](std::size_t q) {
        if (q + 3 >= len) return;
        std::uint32_t h = hash_at(q);
        prev[q] = head[h];
        head[h] = static_cast<std::int32_t>(q);
    };
    // run[i]: how many bytes from i on equal src[i]; run_back[i]: how many up to and including i.
    std::vector<std::uint32_t> run(len), run_back(len);
    for (std::size_t i = len; i-- > 0;) run[i] = (i + 1 < len && src[i + 1] == src[i]) ? run[i + 1] + 1 : 1;
    for (std::size_t i = 0; i < len; ++i)
        run_back[i] = (i > 0 && src[i - 1] == src[i]) ? run_back[i - 1] + 1 : 1;

    std::size_t p = 0;
    while (p < len) {
        std::size_t back =
            (p > 0 && src[p - 1] == src[p]) ? run_back[p - 1] : 0;  // equal bytes just before p
        int best_len = kMinLength - 1, best_dist = 0;
        std::size_t limit = std::min<std::size_t>(kMaxLength, len - p);
        if (limit >= static_cast<std::size_t>(kMinLength)) {
            // Distances inside the run before p: the match is min(distance, run from p).
            std::size_t fwd = std::min<std::size_t>(run[p], limit);
            std::size_t in_run = std::min<std::size_t>(back, kMaxDistance);
            if (in_run >= static_cast<std::size_t>(kMinLength) &&
                fwd >= static_cast<std::size_t>(kMinLength)) {
                std::size_t d = std::min(fwd, in_run);
                best_len = static_cast<int>(d);
                best_dist = static_cast<int>(d);
            }
            if (static_cast<std::size_t>(best_len) < limit) {
                for (std::int32_t q = head[hash_at(p)]; q >= 0; q = prev[static_cast<std::size_t>(q)]) {
                    std::size_t d = p - static_cast<std::size_t>(q);
                    if (d > static_cast<std::size_t>(kMaxDistance)) break;
                    if (d <= in_run || d <= static_cast<std::size_t>(best_len)) continue;
                    std::size_t max_here = std::min(d, limit);
                    if (max_here <= static_cast<std::size_t>(best_len)) continue;
                    if (src[q + best_len] != src[p + best_len]) continue;
                    std::size_t n = 0;
                    while (n < max_here && src[q + n] == src[p + n]) ++n;
                    if (n > static_cast<std::size_t>(best_len)) {
                        best_len = static_cast<int>(n);
                        best_dist = static_cast<int>(d);
                        if (n == limit) break;
                    }
                }
            }
        }
        std::size_t step;
        if (best_dist != 0) {
            out.push_back(escape);
            out.push_back(static_cast<std::uint8_t>(best_dist >= escape ? best_dist + 1 : best_dist));
            out.push_back(static_cast<std::uint8_t>(best_len));
            step = static_cast<std::size_t>(best_len);
        } else {
            out.push_back(src[p]);
            if (src[p] == escape) out.push_back(escape);
            step = 1;
        }
        for (std::size_t i = 0; i < step; ++i) insert(p + i);
        p += step;
    }
    PutU32(out.data(), static_cast<std::uint32_t>(len));
    PutU32(out.data() + 4, static_cast<std::uint32_t>(out.size()));
    PutU32(out.data() + 8, escape);
    return out;
}

void ShufflePositions(std::uint32_t i, std::uint32_t n, std::uint32_t checksum, const std::uint32_t* key,
                      std::uint32_t* a, std::uint32_t* b) {
    std::uint32_t ka = key[(checksum + i + kSaveShuffleOffset1) % kEFileKeyCount];
    std::uint32_t kb = key[(checksum + i + kSaveShuffleOffset2) % kEFileKeyCount];
    *a = static_cast<std::uint32_t>((ka + i * kSaveShuffleStep1) % n);
    *b = static_cast<std::uint32_t>((kb + i * kSaveShuffleStep2) % n);
}

constexpr char kFaultNoOpen[] = "ファイルを開けません";
constexpr char kFaultNoRead[] = "ファイルを読めません";
constexpr char kUnreadableSuffix[] = ".unreadable";

// Why a save file was not read, and which kind of fault that is (a SaveFault).
struct LoadFault {
    const char* why = nullptr;
    int kind = kSaveFaultNone;
};

// Reads the whole save file; false when there is none. *fault says why a file that exists was not read.
bool ReadWholeSaveFile(std::vector<std::uint8_t>* data, const char** fault) {
    *fault = nullptr;
    std::FILE* f = KitFOpen(kSaveFilePath, "rb");
    if (!f) {
        // A save that is there but does not open (no permission) is the player's too, not a missing one.
        if (!KitFileExists(kSaveFilePath)) return false;
        *fault = kFaultNoOpen;
        return true;
    }
    std::uint8_t buf[65536];
    std::size_t got;
    while ((got = std::fread(buf, 1, sizeof(buf), f)) > 0) {
        if (data->size() + got > kMaxSaveFile) {
            *fault = "ファイルが長すぎます";
            break;
        }
        data->insert(data->end(), buf, buf + got);
    }
    if (!*fault && std::ferror(f)) *fault = kFaultNoRead;
    std::fclose(f);
    return true;
}

bool TextIs(const char* field, std::size_t size, const char* expected) {
    return std::memchr(field, 0, size) != nullptr && std::strcmp(field, expected) == 0;
}

// Undoes each step of the writer; no fault when the file gives back a sound image. What fails before the
// unscramble is the file's own; what fails after it may be the file's or the key table's (keys that
// differ from those the save was written with unscramble it into noise, or misplace a few bytes), except
// a sound head that names an image of another size, which only another version writes.
LoadFault UnpackSaveFile(const std::vector<std::uint8_t>& file, SaveImage* image) {
    auto own = [](const char* why) { return LoadFault{why, kSaveFaultDamaged}; };
    auto unclear = [](const char* why) { return LoadFault{why, kSaveFaultSaveOrGameData}; };
    if (file.size() < kSaveBlockOffset) return own("ファイルが短すぎます");
    if (!TextIs(reinterpret_cast<const char*>(file.data()), kTitleField, kSaveTitle))
        return own("見出しが違います");
    std::uint32_t n = GetU32(&file[kCountOffset]);
    std::uint32_t checksum = GetU32(&file[kCountOffset + 4]);
    if (n < kPackHead || n > file.size() - kSaveBlockOffset) return own("圧縮データの大きさが不正です");
    std::vector<std::uint8_t> block(file.begin() + kSaveBlockOffset, file.begin() + kSaveBlockOffset + n);
    UnscrambleSaveBlock(block.data(), n, checksum, GetEFileKeyTable());
    std::uint32_t unpacked = GetU32(&block[0]);
    std::uint32_t block_n = GetU32(&block[4]);
    std::uint32_t escape = GetU32(&block[8]);
    if (block_n != n || escape > 255) return unclear("圧縮データの見出しが不正です");
    if (unpacked != kSaveImageSize) return {"別の版の記録です", kSaveFaultVersion};
    auto* dst = reinterpret_cast<std::uint8_t*>(image);
    if (DecompressSaveData(n, block.data(), dst, kSaveImageSize, escape) !=
        static_cast<long>(kSaveImageSize)) {
        return unclear("圧縮データが壊れています");
    }
    std::uint32_t recomputed = SaveChecksum(image->state, image->checksum_seed);
    char text[32];
    std::snprintf(text, sizeof(text), "%u", recomputed);
    if (!TextIs(image->title_text, sizeof(image->title_text), kSaveTitle) || checksum != image->checksum ||
        checksum != recomputed || !TextIs(image->checksum_text, sizeof(image->checksum_text), text)) {
        return unclear("チェックサムが一致しません");
    }
    last_checksum = checksum;
    return {};
}

// Values of the state that other code uses as indexes or C strings.
const char* CheckLoadedState(const PlayerState& s) {
    if (s.current_box >= kBoxCount || s.map_id >= 512 || s.companion_species >= kSpeciesCount)
        return "記録内容が範囲外です";
    if (!std::memchr(s.player_name, 0, sizeof(s.player_name))) return "名前が壊れています";
    for (const auto& name : s.box_names) {
        if (!std::memchr(name, 0, sizeof(name))) return "ボックス名が壊れています";
    }
    for (int p = GenreFirst(0); p <= GenreLast(kBagGenreCount - 1); ++p) {
        if (s.item_list[p] >= 1024) return "道具の並びが壊れています";
    }
    return nullptr;
}

// Brings each party doll's level and HP in line with its record. A doll whose record does not hold (its
// check value differs, or a field is out of range) is left exactly as stored: re-encoding it would
// rewrite a record the game could not read, and the player's doll must survive to a later version or a
// restored EFile.bin. Mismatched check values are logged once per load, never acted on.
void BringPartyInLine() {
    int mismatched = 0;
    for (PartyDoll& d : player_state.party) {
        DollCore core;
        if (DecodeStoredDoll(d.stored, &core)) {
            AddPartyDollExp(&d, 0);
        } else if (!StoredDollCheckHolds(d.stored)) {
            ++mismatched;
        }
    }
    for (const auto& box : player_state.boxes) {
        for (const StoredDoll& stored : box) mismatched += StoredDollCheckHolds(stored) ? 0 : 1;
    }
    if (mismatched) KitLogFormat("%sの人形%d体の検査値が一致しません\n", kSaveFilePath, mismatched);
}

// Moves a save the game could not read to save\vornhal.sav.unreadable (or the next free
// .unreadableN), so that no new save ever replaces it. False when it could not be moved.
bool MoveUnreadableSaveAside() {
    std::string kept;
    if (KitMoveAside(kSaveFilePath, kUnreadableSuffix, &kept) != 0) return false;
    if (!kept.empty()) KitLogFormat("読めなかった%sを%sとして残しました\n", kSaveFilePath, kept.c_str());
    return true;
}

}  // namespace

void RemoveLeftoverSaveTemp() {
    if (!KitFileExists(kSaveTempPath)) return;
    std::string disk;
    if (KitMapPath(kSaveTempPath, &disk) == 0 && std::remove(disk.c_str()) == 0)
        KitLogFormat("中断された記録の一時ファイル%sを削除しました\n", kSaveTempPath);
}

std::uint32_t SaveChecksum(const PlayerState& state, std::uint32_t seed) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&state);
    std::uint32_t v = seed;
    for (std::size_t i = 0; i < sizeof(PlayerState); ++i)
        v = (v * kSaveChecksumMultiplier + bytes[i]) % kSaveChecksumModulus;
    return v;
}

std::uint32_t CompressSaveBytes(const std::uint8_t* src, std::size_t len, std::uint8_t* dst) {
    std::vector<std::uint8_t> packed = Pack(src, len);
    if (dst) std::memcpy(dst, packed.data(), packed.size());
    return static_cast<std::uint32_t>(packed.size());
}

std::uint32_t CompressSaveData(const std::uint8_t* src, std::uint8_t* dst) {
    return CompressSaveBytes(src, kSaveImageSize, dst);
}

long DecompressSaveData(std::uint32_t n, const std::uint8_t* block, std::uint8_t* dst, std::size_t size,
                        std::uint32_t escape) {
    std::size_t out = 0;
    std::size_t pos = kPackHead;
    while (pos < n) {
        std::uint8_t code = block[pos++];
        if (code != escape) {
            if (out >= size) return -1;
            dst[out++] = code;
            continue;
        }
        if (pos >= n) return -1;
        std::uint8_t d = block[pos++];
        if (d == escape) {
            if (out >= size) return -1;
            dst[out++] = d;
            continue;
        }
        if (pos >= n) return -1;
        std::size_t length = block[pos++];
        std::size_t distance = d > escape ? d - 1u : d;
        if (distance == 0 || distance > out || length > size - out) return -1;
        for (std::size_t i = 0; i < length; ++i, ++out) dst[out] = dst[out - distance];
    }
    return static_cast<long>(out);
}

void ScrambleSaveBlock(std::uint8_t* block, std::uint32_t n, std::uint32_t checksum,
                       const std::uint32_t* key) {
    for (std::uint32_t i = 0; i + 1 < n; i += 2) {
        block[i] = static_cast<std::uint8_t>(~block[i]);
        std::uint8_t b = static_cast<std::uint8_t>(block[i + 1] + (checksum & 0xFF));
        if (SavePairComplemented(i / 2)) b = static_cast<std::uint8_t>(~b);
        block[i + 1] = b;
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        std::uint32_t a, b;
        ShufflePositions(i, n, checksum, key, &a, &b);
        std::swap(block[a], block[b]);
    }
}

void UnscrambleSaveBlock(std::uint8_t* block, std::uint32_t n, std::uint32_t checksum,
                         const std::uint32_t* key) {
    for (std::uint32_t i = n; i-- > 0;) {
        std::uint32_t a, b;
        ShufflePositions(i, n, checksum, key, &a, &b);
        std::swap(block[a], block[b]);
    }
    for (std::uint32_t i = 0; i + 1 < n; i += 2) {
        block[i] = static_cast<std::uint8_t>(~block[i]);
        std::uint8_t b = block[i + 1];
        if (SavePairComplemented(i / 2)) b = static_cast<std::uint8_t>(~b);
        block[i + 1] = static_cast<std::uint8_t>(b - (checksum & 0xFF));
    }
}

void InitSaveHeader() {
    KitRng rng(static_cast<std::uint32_t>(std::time(nullptr)));
    auto fill = [&rng](std::uint8_t* p, int lo, int range) {
        for (int i = 0; i < 16; ++i) p[i] = static_cast<std::uint8_t>(lo + rng.Random(range));
    };
    fill(save_image.filler0, 0, 255);
    fill(save_image.filler20, 0, 255);
    fill(save_image.filler72, 0, 255);
    fill(save_image.filler88, 0, 255);
    fill(save_image.filler104, 0, 255);
    fill(save_image.filler120, '0', 9);
    fill(save_image.filler136, '0', 9);
    save_image.checksum = 0;
    save_image.checksum_seed = 0;
    save_image.checksum_text[0] = '\0';
    save_image.title_text[0] = '\0';
}

void PrepareSave(const LiveFieldPositions* live) {
    PlayerState& s = player_state;
    if (live) {
        s.player_x = TruncToI16(live->player_x);
        s.player_y = TruncToI16(live->player_y);
        s.player_layer = live->player_layer;
        s.object_dir[0] = live->player_dir;
        s.map_id = live->map_id;
        for (int i = 1; i < kMapObjectCount; ++i) {
            if (live->object_x) s.object_x[i] = TruncToI16(live->object_x[i]);
            if (live->object_y) s.object_y[i] = TruncToI16(live->object_y[i]);
            if (live->object_state) s.object_state[i] = live->object_state[i];
            if (live->object_dir) s.object_dir[i] = live->object_dir[i];
        }
    }
    std::memcpy(&save_image.state, &s, sizeof(PlayerState));
    save_image.checksum_seed = static_cast<std::uint32_t>(KitMilliseconds());
    KitCreateDirectory("save");
    RemoveLeftoverSaveTemp();
    // The writer thread may not read files through the kit: the key table is made ready here.
    bool refused = false;
    if (!EFileKeysRead()) {
        // Written with the wrong keys, the save could never be read back once the game data is mended.
        KitLogFormat("%sを読めないため記録しません（ゲームデータの不備です）\n", kEFilePath);
        refused = true;
    } else if (save_file_unreadable) {
        if (MoveUnreadableSaveAside()) {
            save_file_unreadable = false;
        } else {
            KitLogFormat("読めなかった%sを残せないため記録しません\n", kSaveFilePath);
            refused = true;
        }
    }
    save_refused.store(refused);
    save_status.store(1);
}

bool BuildSaveFile(std::uint32_t filler_seed, std::vector<std::uint8_t>* file) {
    std::uint32_t checksum = SaveChecksum(save_image.state, save_image.checksum_seed);
    save_image.checksum = checksum;
    last_checksum = checksum;
    std::snprintf(save_image.checksum_text, sizeof(save_image.checksum_text), "%u", checksum);
    std::memset(save_image.title_text, 0, sizeof(save_image.title_text));
    std::memcpy(save_image.title_text, kSaveTitle, sizeof(kSaveTitle));
    try {
        std::vector<std::uint8_t> block =
            Pack(reinterpret_cast<const std::uint8_t*>(&save_image), kSaveImageSize);
        auto n = static_cast<std::uint32_t>(block.size());
        ScrambleSaveBlock(block.data(), n, checksum, EFileKeyTable);
        KitRng rng(filler_seed);
        file->assign(std::max(kSaveFileMinSize, kSaveBlockOffset + n), 0);
        std::uint8_t* f = file->data();
        std::memcpy(f, kSaveTitle, sizeof(kSaveTitle));
        for (std::size_t i = kTitleField; i < kCountOffset; ++i)
            f[i] = static_cast<std::uint8_t>(rng.Random(255));
        PutU32(f + kCountOffset, n);
        PutU32(f + kCountOffset + 4, checksum);
        std::memcpy(f + kSaveBlockOffset, block.data(), n);
        for (std::size_t i = kSaveBlockOffset + n; i < file->size(); ++i)
            f[i] = static_cast<std::uint8_t>(rng.Random(255));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

int SaveWriterThread(void*) {
    std::vector<std::uint8_t> file;
    std::uint32_t seed = static_cast<std::uint32_t>(KitMicroseconds()) ^ save_image.checksum_seed;
    int result = -1;
    if (save_refused.load()) {
        save_status.store(result);
        return result;
    }
    if (BuildSaveFile(seed, &file))
        result = KitWriteFileAtomic(kSaveFilePath, file.data(), file.size()) == 0 ? 0 : -1;
    if (result != 0) KitLogFormat("%sに記録できませんでした\n", kSaveFilePath);
    save_status.store(result);
    return result;
}

int SaveWriteStatus() {
    return save_status.load();
}

int LoadSaveGame() {
    save_loaded = 0;
    last_save_fault = kSaveFaultNone;
    std::vector<std::uint8_t> file;
    const char* fault = nullptr;
    save_file_found = ReadWholeSaveFile(&file, &fault);
    if (!save_file_found) {  // no save yet
        save_file_unreadable = false;
        return -1;
    }
    if (!EFileKeysRead()) {
        // The keys are missing, not the save: it is left alone, and nothing will be saved over it.
        KitLogFormat("%sを読めないため%sを読み込めません（ゲームデータの不備です）\n", kEFilePath,
                     kSaveFilePath);
        last_save_fault = kSaveFaultGameData;
        return -1;
    }
    auto image = std::make_unique<SaveImage>();
    LoadFault refused;
    if (fault) {
        refused = {fault, fault == kFaultNoOpen || fault == kFaultNoRead ? kSaveFaultOpen : kSaveFaultDamaged};
    } else {
        refused = UnpackSaveFile(file, image.get());
        // Values out of range under a right checksum were written so: the file's own fault.
        if (!refused.why) refused = {CheckLoadedState(image->state), kSaveFaultDamaged};
    }
    if (refused.why) {
        KitLogFormat("%sを読み込めません（%s）\n", kSaveFilePath, refused.why);
        save_file_unreadable = true;
        last_save_fault = refused.kind;
        return -1;
    }
    save_file_unreadable = false;
    std::memcpy(&save_image, image.get(), sizeof(SaveImage));
    std::memcpy(&player_state, &image->state, sizeof(PlayerState));
    save_loaded = 1;
    BringPartyInLine();
    for (int id = 0; id < 1024; ++id) {
        if (GetItemGenre(static_cast<std::uint16_t>(id)) == kNoGenre) RemoveItem(255, id);
    }
    return 0;
}

int LastSaveFault() {
    return last_save_fault;
}

void RefuseLoadedSave(int fault, const char* why) {
    KitLogFormat("%sから続けられません（%s）\n", kSaveFilePath, why);
    save_loaded = 0;
    save_file_unreadable = true;
    last_save_fault = fault;
}

std::string UnreadableSaveKeptAs() {
    // The names KitMoveAside tries, in its order.
    for (int n = 1; n < 1000; ++n) {
        char name[64];
        if (n == 1)
            std::snprintf(name, sizeof(name), "%s%s", kSaveFilePath, kUnreadableSuffix);
        else
            std::snprintf(name, sizeof(name), "%s%s%d", kSaveFilePath, kUnreadableSuffix, n);
        if (!KitFileExists(name)) return name;
    }
    return {};
}

int LoadOrNewGame() {
    box_slot_cursor = 0;
    if (LoadSaveGame() == 0) return kContinueLoaded;
    // A save that is there but cannot be read starts nothing: the player is told and chooses.
    if (save_file_found) return kContinueUnreadable;
    NewGameState();
    return kContinueNewGame;
}

// The save file save\vornhal.sav: the save image (a 184-byte header and the player state), preparing a
// save, the writer run on its own thread (checksum, packing, scramble, filler, safe write) and loading.
// Used by the pause menu and the save event instruction, the title's continue and the boot sequence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/player_state.h"

constexpr std::size_t kSaveImageSize = 280979;
constexpr std::size_t kSaveFileMinSize = 65536;
constexpr std::size_t kSaveBlockOffset = 2466;  // N at 2,458, the checksum at 2,462, the block at 2,466
constexpr char kSaveFilePath[] = "save\\vornhal.sav";
// The temporary file of the safe write (KitWriteFileAtomic): one left by an interrupted write is removed.
constexpr char kSaveTempPath[] = "save\\vornhal.sav.tmp";
constexpr char kSaveTitle[] = "Vornhal";

#pragma pack(push, 1)
struct SaveImage {
    std::uint8_t filler0[16];
    std::uint32_t checksum;
    std::uint8_t filler20[16];
    std::uint32_t checksum_seed;
    char checksum_text[32];
    std::uint8_t filler72[16];
    std::uint8_t filler88[16];
    std::uint8_t filler104[16];
    std::uint8_t filler120[16];  // decimal digit characters
    std::uint8_t filler136[16];  // decimal digit characters
    char title_text[32];
    PlayerState state;
};
#pragma pack(pop)
static_assert(offsetof(SaveImage, checksum) == 16);
static_assert(offsetof(SaveImage, checksum_seed) == 36);
static_assert(offsetof(SaveImage, checksum_text) == 40);
static_assert(offsetof(SaveImage, title_text) == 152);
static_assert(offsetof(SaveImage, state) == 184);
static_assert(sizeof(SaveImage) == kSaveImageSize);

extern SaveImage save_image;
extern std::uint8_t save_loaded;
extern std::uint32_t last_checksum;

// Where the field's player and map objects stand now (reals), copied into the state by PrepareSave.
struct LiveFieldPositions {
    float player_x, player_y;
    std::uint8_t player_layer;
    std::uint8_t player_dir;
    std::uint16_t map_id;
    const float* object_x;  // 1,024 entries each; entry 0 (the player) is not used
    const float* object_y;
    const std::uint8_t* object_state;
    const std::uint8_t* object_dir;
};

// Fills the header's filler; run once at start-up.
void InitSaveHeader();
// Copies the live positions (none: the state's own) and the state into the save image, sets the seed,
// creates the folder `save`, removes a leftover temporary file and readies the key table for the
// writer. Main thread. The save is refused (the writer then writes nothing and reports -1) when
// EFile.bin was not read, or when a save that could not be read cannot first be moved aside to
// save\vornhal.sav.unreadable (or the next free .unreadableN).
void PrepareSave(const LiveFieldPositions* live);
// The writer: checksums, packs, scrambles and writes the file safely (temporary file, flush, rename).
// 0 when the save was written, -1 when it was not (the previous save is then untouched).
int SaveWriterThread(void* unused);
// The result of the last writer run: 1 while it runs (from PrepareSave on), 0 written, -1 failed.
int SaveWriteStatus();
// 0 when the player state was replaced from the save file; -1 otherwise (state untouched). A file that
// exists but cannot be read is marked to be moved aside before the next save; without a sound key table
// (EFile.bin missing, cut short or all zero) the failure is logged as the game data's and the file is left
// as it is.
int LoadSaveGame();
// Removes save\vornhal.sav.tmp left by an interrupted write (start-up and every save).
void RemoveLeftoverSaveTemp();
// What the title's continue did: the save was loaded, or a new game was set up because there is no
// save, or nothing was done because the save exists but cannot be read (the player state is as it was,
// and the file stays untouched until a new game chosen by the player is saved).
enum ContinueResult : int { kContinueLoaded = 0, kContinueNewGame = 1, kContinueUnreadable = 2 };
int LoadOrNewGame();
// Why the last LoadSaveGame did not read a save that is there: it did not open or read (no permission,
// a folder in its place), its own bytes are damaged (cut short, a wrong head, values out of range under
// a right checksum), it holds another version's image, the game's own key table is missing or blank, or
// it did not unscramble to a sound image (a wrong checksum, codes that do not unpack): the save or the
// key table may be damaged, and which one cannot be told. A save that was read but whose map cannot be
// shown is refused by the title with kSaveFaultMap (RefuseLoadedSave).
enum SaveFault : int {
    kSaveFaultNone = 0,
    kSaveFaultOpen = 1,
    kSaveFaultDamaged = 2,
    kSaveFaultVersion = 3,
    kSaveFaultGameData = 4,
    kSaveFaultSaveOrGameData = 5,
    kSaveFaultMap = 6,
};
constexpr int kSaveFaultCount = 7;
int LastSaveFault();
// The title found that a save LoadSaveGame read cannot be played (its map cannot be shown, `why`): it is
// refused as a save that cannot be read is. save_loaded is cleared and the fault kept; the file stays as
// it is and is moved aside only before a new game is saved. The player state keeps what was read until
// the player's new game replaces it.
void RefuseLoadedSave(int fault, const char* why);
// The game path a save that cannot be read will be kept as when a new game is saved over it (the name
// the move aside takes: save\vornhal.sav.unreadable, else the first free .unreadable2, 3, ...); empty
// when no name is free.
std::string UnreadableSaveKeptAs();

// The checksum of a player state from a seed.
std::uint32_t SaveChecksum(const PlayerState& state, std::uint32_t seed);
// Packs the 280,979-byte image -> N, the packed size with its 12-byte head; with no destination only
// measures. `dst` must hold N bytes.
std::uint32_t CompressSaveData(const std::uint8_t* src, std::uint8_t* dst);
// Unpacks the codes of an N-byte block into `dst` of `size` bytes -> the bytes produced, or -1 when the
// codes are damaged (a match before the start, output past `size`, a code cut short).
long DecompressSaveData(std::uint32_t n, const std::uint8_t* block, std::uint8_t* dst, std::size_t size,
                        std::uint32_t escape);
// The pair transform and the shuffle of a packed block with a checksum, and their inverses.
void ScrambleSaveBlock(std::uint8_t* block, std::uint32_t n, std::uint32_t checksum,
                       const std::uint32_t* key);
void UnscrambleSaveBlock(std::uint8_t* block, std::uint32_t n, std::uint32_t checksum,
                         const std::uint32_t* key);
// The whole file image for the current save image (without writing it), filler from `filler_seed`.
bool BuildSaveFile(std::uint32_t filler_seed, std::vector<std::uint8_t>* file);
// The packer on any length (the save uses CompressSaveData on the image).
std::uint32_t CompressSaveBytes(const std::uint8_t* src, std::size_t len, std::uint8_t* dst);

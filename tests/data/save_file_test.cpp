// The save file: the packer against its definition, the scramble, a save and load round trip, damaged
// and tampered files refused without touching the game, and writer failures reported with the
// previous save kept.
#include "data/save_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

#include "data/doll_services.h"
#include "data/player_state.h"
#include "data_fixture.h"
#include "kit/file.h"
#include "kit/system.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The packer as the game defines it, searching every distance: the reference for the fast one.
Bytes PackByDefinition(const Bytes& src) {
    std::size_t counts[256] = {};
    for (std::uint8_t b : src) ++counts[b];
    int e = 0;
    for (int v = 1; v < 256; ++v) {
        if (counts[v] < counts[e]) e = v;
    }
    Bytes out(12, 0);
    std::size_t p = 0;
    while (p < src.size()) {
        std::size_t best = 0, best_d = 0;
        for (std::size_t d = 1; d <= 254 && d <= p; ++d) {
            std::size_t n = 0;
            while (n < d && p + n < src.size() && src[p + n] == src[p - d + n]) ++n;
            if (n >= 4 && n > best) {
                best = n;
                best_d = d;
            }
        }
        if (best) {
            out.push_back(static_cast<std::uint8_t>(e));
            out.push_back(
                static_cast<std::uint8_t>(best_d >= static_cast<std::size_t>(e) ? best_d + 1 : best_d));
            out.push_back(static_cast<std::uint8_t>(best));
            p += best;
        } else {
            out.push_back(src[p]);
            if (src[p] == e) out.push_back(src[p]);
            ++p;
        }
    }
    auto put = [&out](int at, std::uint32_t v) { std::memcpy(&out[static_cast<std::size_t>(at)], &v, 4); };
    put(0, static_cast<std::uint32_t>(src.size()));
    put(4, static_cast<std::uint32_t>(out.size()));
    put(8, static_cast<std::uint32_t>(e));
    return out;
}

Bytes Pack(const Bytes& src) {
    Bytes out(CompressSaveBytes(src.data(), src.size(), nullptr));
    EXPECT_EQ(CompressSaveBytes(src.data(), src.size(), out.data()), out.size());
    return out;
}

Bytes Unpack(const Bytes& block, std::size_t size) {
    std::uint32_t e;
    std::memcpy(&e, &block[8], 4);
    Bytes out(size);
    long n = DecompressSaveData(static_cast<std::uint32_t>(block.size()), block.data(), out.data(), size, e);
    EXPECT_EQ(n, static_cast<long>(size));
    return out;
}

Bytes Codes(const Bytes& block) {
    return Bytes(block.begin() + 12, block.end());
}

TEST(SavePacker, FollowsTheDefinition) {
    // Ten equal bytes: four literals, one match of 4 at distance 4 (E = 0, so the distance is coded 5), two
    // literals.
    Bytes ten(10, 0x41);
    EXPECT_EQ(Codes(Pack(ten)), (Bytes{0x41, 0x41, 0x41, 0x41, 0x00, 0x05, 0x04, 0x41, 0x41}));

    // Every value twice except 7 once: E = 7, and its one occurrence is written twice.
    Bytes all;
    for (int r = 0; r < 2; ++r) {
        for (int v = 0; v < 256; ++v) {
            if (v != 7 || r == 0) all.push_back(static_cast<std::uint8_t>(v));
        }
    }
    Bytes packed = Pack(all);
    EXPECT_EQ(packed[8], 7);
    EXPECT_EQ(packed[12 + 7], 7);
    EXPECT_EQ(packed[12 + 8], 7);

    // E = 255 (every other value more common): distance codes stay below it; and the inputs of many
    // shapes pack exactly as the plain search would, and unpack to themselves.
    KitRng rng(77);
    Bytes shapes[5];
    for (int i = 0; i < 3000; ++i) shapes[0].push_back(static_cast<std::uint8_t>(rng.Random(254)));
    for (int i = 0; i < 4000; ++i)
        shapes[1].push_back(static_cast<std::uint8_t>(i % 300 < 200 ? 0 : rng.Random(255)));
    for (int i = 0; i < 4000; ++i)
        shapes[2].push_back(static_cast<std::uint8_t>("doll box party "[i % 15] + (i / 500)));
    for (int i = 0; i < 4000; ++i) shapes[3].push_back(static_cast<std::uint8_t>(rng.Random(3)));
    for (int i = 0; i < 2000; ++i)
        shapes[4].push_back(static_cast<std::uint8_t>((i / 7) % 2 ? 9 : rng.Random(1) + 9));
    for (int k = 0; k < 5; ++k) {
        Bytes p = Pack(shapes[k]);
        EXPECT_EQ(p, PackByDefinition(shapes[k])) << "shape " << k;
        EXPECT_EQ(Unpack(p, shapes[k].size()), shapes[k]) << "shape " << k;
    }
    EXPECT_EQ(Pack(shapes[0])[8], 255);

    // A whole image of zeros.
    Bytes zeros(kSaveImageSize, 0);
    Bytes z(CompressSaveData(zeros.data(), nullptr));
    CompressSaveData(zeros.data(), z.data());
    EXPECT_LT(z.size(), 5000u);
    EXPECT_EQ(Unpack(z, kSaveImageSize), zeros);
}

TEST(SavePacker, DamagedCodesAreRefused) {
    Bytes data(600);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i % 37);
    Bytes block = Pack(data);
    std::uint32_t e = block[8];
    Bytes out(data.size());
    auto unpack = [&](const Bytes& b, std::size_t size) {
        return DecompressSaveData(static_cast<std::uint32_t>(b.size()), b.data(), out.data(), size, e);
    };
    EXPECT_EQ(unpack(block, data.size()), static_cast<long>(data.size()));
    EXPECT_EQ(unpack(block, data.size() - 1), -1) << "output past the end";
    Bytes before_start = block;
    before_start.insert(before_start.begin() + 12, {static_cast<std::uint8_t>(e), 50, 4});
    EXPECT_EQ(unpack(before_start, data.size() + 4), -1) << "a match before the first byte";
    Bytes cut = block;
    cut.push_back(static_cast<std::uint8_t>(e));
    EXPECT_EQ(unpack(cut, data.size() + 10), -1) << "an escape at the end";
}

TEST(SaveScramble, UndoesItselfAndDependsOnTheChecksum) {
    std::vector<std::uint32_t> key(16384);
    KitRng rng(3);
    for (auto& k : key) k = rng.Next();
    for (std::uint32_t n : {1u, 2u, 13u, 4096u, 30001u}) {
        Bytes data(n);
        for (auto& b : data) b = static_cast<std::uint8_t>(rng.Next());
        Bytes a = data, b = data;
        ScrambleSaveBlock(a.data(), n, 123456, key.data());
        ScrambleSaveBlock(b.data(), n, 123457, key.data());
        if (n > 2) {
            EXPECT_NE(a, data) << n;
            EXPECT_NE(a, b) << n;
        }
        UnscrambleSaveBlock(a.data(), n, 123456, key.data());
        EXPECT_EQ(a, data) << n;
    }
}

class SaveFile : public DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        DollSpecies& sp = *GetSpeciesRecord(10);
        sp.growth_curve = 2;
        sp.forms[0].first_skills[0] = 3;
        NewGameState();
        // A played game: party, box dolls, items, flags, money.
        for (int slot = 0; slot < 3; ++slot) {
            DollCore c;
            std::memset(&c, 0, sizeof(c));
            CreateDoll(10, &c, 0, 10 + slot * 7);
            SetDollOrigin(2, &c, 23);
            SetPartyDoll(slot, &c);
        }
        player_state.party[1].hp = 3;
        player_state.party[2].status1 = 6;
        for (int i = 0; i < 40; ++i) {
            DollCore c;
            std::memset(&c, 0, sizeof(c));
            CreateDoll(10, &c, 0, 5 + i);
            ScrambleDollCore(&player_state.boxes[i / 30][i % 30], &c);
        }
        AddItem(12, 5);
        AddItem(3, 40);
        SetEventFlag(100, true);
        AddMoney(4321);
        player_state.play_frames = 123456789;
        SetMapObjectActive(23, 5, true);
    }

    // The state as a load gives it back: party levels and HP realigned.
    static std::unique_ptr<PlayerState> Expected() {
        auto saved = std::make_unique<PlayerState>(player_state);
        PlayerState keep = player_state;
        for (PartyDoll& d : player_state.party) AddPartyDollExp(&d, 0);
        *saved = player_state;
        player_state = keep;
        return saved;
    }

    // Writes the file of an image whose parts a case may spoil; the file's own checksum field given.
    void WriteFile(const SaveImage& image, std::uint32_t file_checksum,
                   const std::function<void(Bytes&)>& spoil_block,
                   const std::function<void(Bytes&)>& spoil_file) {
        Bytes block(CompressSaveData(reinterpret_cast<const std::uint8_t*>(&image), nullptr));
        CompressSaveData(reinterpret_cast<const std::uint8_t*>(&image), block.data());
        if (spoil_block) spoil_block(block);
        auto n = static_cast<std::uint32_t>(block.size());
        ScrambleSaveBlock(block.data(), n, file_checksum, EFileKeyTable);
        Bytes file(std::max<std::size_t>(65536, 2466 + n), 0xEE);
        std::memset(file.data(), 0, 13);
        std::memcpy(file.data(), "Vornhal", 7);
        std::memcpy(&file[2458], &n, 4);
        std::memcpy(&file[2462], &file_checksum, 4);
        std::memcpy(&file[2466], block.data(), n);
        if (spoil_file) spoil_file(file);
        ASSERT_EQ(KitWriteFileAtomic("save\\vornhal.sav", file.data(), file.size()), 0);
    }
};

TEST_F(SaveFile, SaveThenLoadGivesTheStateBack) {
    std::unique_ptr<PlayerState> expected = Expected();
    PrepareSave(nullptr);
    EXPECT_EQ(SaveWriteStatus(), 1);
    ASSERT_EQ(SaveWriterThread(nullptr), 0);
    EXPECT_EQ(SaveWriteStatus(), 0);
    std::string file = ReadDiskFile("save/vornhal.sav");
    EXPECT_GE(file.size(), 65536u);
    EXPECT_EQ(file.substr(0, 13), std::string("Vornhal\0\0\0\0\0\0", 13));

    NewGameState();
    ASSERT_EQ(LoadSaveGame(), 0);
    EXPECT_EQ(save_loaded, 1);
    EXPECT_EQ(std::memcmp(&player_state, expected.get(), sizeof(PlayerState)), 0);
    EXPECT_EQ(+player_state.party[1].hp, 3);
    EXPECT_EQ(last_checksum, +save_image.checksum);
}

TEST_F(SaveFile, DollsTheGameCannotReadSurviveLoadSaveLoad) {
    struct Case {
        const char* what;
        void (*spoil)(DollCore&, StoredDoll&);
    } cases[] = {
        {"costume 4", [](DollCore& c, StoredDoll& s) {
             c.costume = 4;
             ScrambleDollCore(&s, &c);
         }},
        {"skill 1024", [](DollCore& c, StoredDoll& s) {
             c.skills[2] = 1024;
             ScrambleDollCore(&s, &c);
         }},
        {"species 600", [](DollCore& c, StoredDoll& s) {
             c.species = 600;
             ScrambleDollCore(&s, &c);
         }},
        // What a one-bit change of EFile.bin does to every record: the check value no longer matches.
        {"a check value that does not match", [](DollCore&, StoredDoll& s) { s.check ^= 0x100; }},
    };
    const PlayerState played = player_state;
    for (const Case& k : cases) {
        player_state = played;
        DollCore core;
        UnscrambleDollCore(&player_state.party[1].stored, &core);
        k.spoil(core, player_state.party[1].stored);
        k.spoil(core, player_state.boxes[0][3]);
        const StoredDoll party_doll = player_state.party[1].stored;
        const StoredDoll box_doll = player_state.boxes[0][3];
        for (int round = 0; round < 2; ++round) {
            PrepareSave(nullptr);
            ASSERT_EQ(SaveWriterThread(nullptr), 0) << k.what;
            NewGameState();
            ClearLog();
            ASSERT_EQ(LoadSaveGame(), 0) << k.what;
            EXPECT_EQ(std::memcmp(&player_state.party[1].stored, &party_doll, sizeof(StoredDoll)), 0)
                << k.what << ", round " << round;
            EXPECT_EQ(std::memcmp(&player_state.boxes[0][3], &box_doll, sizeof(StoredDoll)), 0)
                << k.what << ", round " << round;
            EXPECT_EQ(CountPartyDolls(), 3) << k.what;
        }
        bool mismatch = !StoredDollCheckHolds(party_doll);
        EXPECT_EQ(CountLogLines("検査値"), mismatch ? 1 : 0) << k.what << ": logged once per load";
    }
}

TEST_F(SaveFile, LiveFieldPositionsAreTruncatedIntoTheState) {
    std::vector<float> xs(1024, 0.0f), ys(1024, 0.0f);
    std::vector<std::uint8_t> states(1024, 0), dirs(1024, 0);
    xs[5] = 12.9f;
    ys[5] = -3.7f;
    xs[6] = 1e9f;
    states[5] = 4;
    dirs[5] = 2;
    LiveFieldPositions live{41.99f, 7.5f, 2, 3, 30, xs.data(), ys.data(), states.data(), dirs.data()};
    PrepareSave(&live);
    EXPECT_EQ(+player_state.player_x, 41);
    EXPECT_EQ(+player_state.player_y, 7);
    EXPECT_EQ(player_state.player_layer, 2);
    EXPECT_EQ(player_state.object_dir[0], 3);
    EXPECT_EQ(+player_state.map_id, 30);
    EXPECT_EQ(+player_state.object_x[5], 12);
    EXPECT_EQ(+player_state.object_y[5], -3);
    EXPECT_EQ(+player_state.object_x[6], 32767);
    EXPECT_EQ(player_state.object_state[5], 4);
    EXPECT_EQ(player_state.object_dir[5], 2);
    EXPECT_EQ(std::memcmp(&save_image.state, &player_state, sizeof(PlayerState)), 0);
}

TEST_F(SaveFile, DamagedFilesAreRefusedAndTheGameIsUntouched) {
    PrepareSave(nullptr);
    Bytes good;
    ASSERT_TRUE(BuildSaveFile(1, &good));
    const SaveImage image = save_image;  // with its checksum and texts filled in
    const std::uint32_t cs = image.checksum;
    auto set_u32 = [](Bytes& b, std::size_t at, std::uint32_t v) { std::memcpy(&b[at], &v, 4); };

    struct Case {
        const char* what;
        std::function<void(SaveImage&)> spoil_image;
        std::function<void(Bytes&)> spoil_block;
        std::function<void(Bytes&)> spoil_file;
        // The kind the title names: what is wrong before the unscramble is the file's own; what is wrong
        // after it may be the file's or the key table's.
        int fault = kSaveFaultSaveOrGameData;
    } cases[] = {
        {"a state byte changed",
         [](SaveImage& i) { reinterpret_cast<std::uint8_t*>(&i.state)[200000] ^= 1; },
         {},
         {}},
        {"the seed changed", [](SaveImage& i) { ++i.checksum_seed; }, {}, {}},
        {"the header checksum changed", [](SaveImage& i) { ++i.checksum; }, {}, {}},
        {"a wrong checksum text", [](SaveImage& i) { i.checksum_text[0] = 'x'; }, {}, {}},
        {"a wrong title text", [](SaveImage& i) { i.title_text[0] = 'v'; }, {}, {}},
        {"a wrong title field", {}, {}, [](Bytes& f) { f[6] = 'k'; }, kSaveFaultDamaged},
        {"an unpacked size of 280,978", {}, [&](Bytes& b) { set_u32(b, 0, 280978); }, {}, kSaveFaultVersion},
        {"a block size other than the file's", {}, [&](Bytes& b) { set_u32(b, 4, 12345); }, {}},
        {"an escape byte above 255", {}, [&](Bytes& b) { set_u32(b, 8, 256 + b[8]); }, {}},
        {"codes writing past the image",
         {},
         [&](Bytes& b) {
             b.insert(b.end(), {1, 2, 3});
             set_u32(b, 4, static_cast<std::uint32_t>(b.size()));
         },
         {}},
        {"a file of 2,465 bytes", {}, {}, [](Bytes& f) { f.resize(2465); }, kSaveFaultDamaged},
        {"N larger than the file",
         {},
         {},
         [&](Bytes& f) { set_u32(f, 2458, static_cast<std::uint32_t>(f.size())); },
         kSaveFaultDamaged},
        {"an absurd N", {}, {}, [&](Bytes& f) { set_u32(f, 2458, 0xFFFFFFF0u); }, kSaveFaultDamaged},
        {"N below 12", {}, {}, [&](Bytes& f) { set_u32(f, 2458, 11); }, kSaveFaultDamaged},
        {"the file's checksum changed", {}, {}, [&](Bytes& f) { set_u32(f, 2462, cs + 1); }},
    };
    NewGameState();
    player_state.money = 777;
    const PlayerState before = player_state;
    for (const Case& c : cases) {
        SaveImage spoilt = image;
        if (c.spoil_image) c.spoil_image(spoilt);
        WriteFile(spoilt, cs, c.spoil_block, c.spoil_file);
        ClearLog();
        EXPECT_EQ(LoadSaveGame(), -1) << c.what;
        EXPECT_EQ(save_loaded, 0) << c.what;
        EXPECT_EQ(std::memcmp(&player_state, &before, sizeof(PlayerState)), 0) << c.what;
        EXPECT_EQ(CountLogLines("vornhal.sav"), 1) << c.what;
        EXPECT_EQ(LastSaveFault(), c.fault) << c.what;
    }
    EXPECT_GE(ReadDiskFile("save/vornhal.sav").size(), 2465u) << "a refused save stays where it is";
    // The same file unspoilt loads.
    WriteFile(image, cs, {}, {});
    EXPECT_EQ(LoadSaveGame(), 0);
    // No file at all: -1 without a log line (a first start).
    std::remove((root_ + "/save/vornhal.sav").c_str());
    ClearLog();
    EXPECT_EQ(LoadSaveGame(), -1);
    EXPECT_EQ(CountLogLines("vornhal.sav"), 0);
    EXPECT_EQ(LastSaveFault(), kSaveFaultNone);
}

TEST_F(SaveFile, UnreadableAndOverlongFilesAreRefusedWithTheirOwnReason) {
    NewGameState();
    player_state.money = 321;
    const PlayerState before = player_state;
    ASSERT_EQ(KitCreateDirectory("save"), 0);

    // Longer than any honest save (4 MiB): refused before it is unpacked.
    WriteGameFile("save\\vornhal.sav", std::string((4u << 20) + 1, 'x'));
    ClearLog();
    EXPECT_EQ(LoadSaveGame(), -1);
    EXPECT_EQ(CountLogLines("ファイルが長すぎます"), 1);
    EXPECT_EQ(LastSaveFault(), kSaveFaultDamaged);

    // A folder where the file should be opens but cannot be read: said so, not called too long.
    std::remove((root_ + "/save/vornhal.sav").c_str());
    ASSERT_EQ(KitCreateDirectory("save\\vornhal.sav"), 0);
    ClearLog();
    EXPECT_EQ(LoadSaveGame(), -1);
    EXPECT_EQ(CountLogLines("ファイルを読めません"), 1);
    EXPECT_EQ(CountLogLines("ファイルが長すぎます"), 0);
    EXPECT_EQ(LastSaveFault(), kSaveFaultOpen) << "it did not open as a file";

    EXPECT_EQ(save_loaded, 0);
    EXPECT_EQ(std::memcmp(&player_state, &before, sizeof(PlayerState)), 0);
}

TEST_F(SaveFile, OutOfRangeValuesInAnAuthenticSaveAreRefused) {
    struct Case {
        const char* what;
        void (*spoil)(PlayerState&);
    } cases[] = {
        {"current box 30", [](PlayerState& s) { s.current_box = 30; }},
        {"map 512", [](PlayerState& s) { s.map_id = 512; }},
        {"companion species 600", [](PlayerState& s) { s.companion_species = 600; }},
        {"item list entry 1024", [](PlayerState& s) { s.item_list[70] = 1024; }},
        {"player name without its end", [](PlayerState& s) { std::memset(s.player_name, 'a', 32); }},
        {"box name without its end", [](PlayerState& s) { std::memset(s.box_names[29], 'b', 32); }},
    };
    const PlayerState good = player_state;
    for (const Case& c : cases) {
        player_state = good;
        c.spoil(player_state);
        PrepareSave(nullptr);
        ASSERT_EQ(SaveWriterThread(nullptr), 0);
        player_state = good;
        EXPECT_EQ(LoadSaveGame(), -1) << c.what;
        EXPECT_EQ(std::memcmp(&player_state, &good, sizeof(PlayerState)), 0) << c.what;
        EXPECT_EQ(LastSaveFault(), kSaveFaultDamaged) << c.what << ": written so under a right checksum";
    }
}

TEST_F(SaveFile, FailedWritesAreReportedAndKeepThePreviousSave) {
    std::unique_ptr<PlayerState> expected = Expected();
    PrepareSave(nullptr);
    ASSERT_EQ(SaveWriterThread(nullptr), 0);
    std::string first = ReadDiskFile("save/vornhal.sav");

    // The write fails part-way (its temporary file cannot be made): reported, and the old save stays.
    ASSERT_EQ(KitCreateDirectory("save\\vornhal.sav.tmp"), 0);
    WriteGameFile("save\\vornhal.sav.tmp\\keep", "x");  // a folder the leftover clean-up cannot remove
    AddMoney(1000);
    PrepareSave(nullptr);
    EXPECT_EQ(SaveWriterThread(nullptr), -1);
    EXPECT_EQ(SaveWriteStatus(), -1);
    EXPECT_EQ(CountLogLines("vornhal.sav"), 1);
    EXPECT_EQ(ReadDiskFile("save/vornhal.sav"), first);
    NewGameState();
    ASSERT_EQ(LoadSaveGame(), 0);
    EXPECT_EQ(std::memcmp(&player_state, expected.get(), sizeof(PlayerState)), 0);

    // No save folder can be made (a file stands in its place): reported as a failure.
    std::string cmd = "rm -rf '" + root_ + "/save' && touch '" + root_ + "/save'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    PrepareSave(nullptr);
    EXPECT_EQ(SaveWriterThread(nullptr), -1);
    EXPECT_EQ(SaveWriteStatus(), -1);
}

TEST_F(SaveFile, ASaveThatCannotBeReadIsMovedAsideNeverOverwritten) {
    ASSERT_EQ(KitCreateDirectory("save"), 0);
    const std::string first(70000, 'a');   // not a save at all
    const std::string second(3000, 'b');  // another, found after the first was kept
    WriteGameFile("save\\vornhal.sav", first);
    EXPECT_EQ(LoadSaveGame(), -1);
    EXPECT_EQ(UnreadableSaveKeptAs(), "save\\vornhal.sav.unreadable") << "the name the title tells";
    ClearLog();
    PrepareSave(nullptr);
    ASSERT_EQ(SaveWriterThread(nullptr), 0);
    EXPECT_EQ(ReadDiskFile("save/vornhal.sav.unreadable"), first) << "kept byte for byte";
    EXPECT_EQ(CountLogLines("vornhal.sav.unreadable"), 1);
    NewGameState();
    EXPECT_EQ(LoadSaveGame(), 0) << "the new save is a good one";

    // Saving again over a good save moves nothing.
    PrepareSave(nullptr);
    ASSERT_EQ(SaveWriterThread(nullptr), 0);
    EXPECT_FALSE(KitFileExists("save\\vornhal.sav.unreadable2"));

    WriteGameFile("save\\vornhal.sav", second);
    EXPECT_EQ(LoadSaveGame(), -1);
    EXPECT_EQ(UnreadableSaveKeptAs(), "save\\vornhal.sav.unreadable2");
    PrepareSave(nullptr);
    ASSERT_EQ(SaveWriterThread(nullptr), 0);
    EXPECT_EQ(ReadDiskFile("save/vornhal.sav.unreadable"), first);
    EXPECT_EQ(ReadDiskFile("save/vornhal.sav.unreadable2"), second) << "the next free number";
}

// A save that reads but cannot be played from (its map cannot be shown) is refused after its load: kept
// as it is, then moved aside byte for byte when the new game is saved, under the name told beforehand.
TEST_F(SaveFile, ASaveRefusedAfterItsLoadIsKeptUntilANewGameIsSaved) {
    PrepareSave(nullptr);
    ASSERT_EQ(SaveWriterThread(nullptr), 0);
    const std::string good = ReadDiskFile("save/vornhal.sav");
    ASSERT_EQ(LoadSaveGame(), 0);
    ClearLog();
    RefuseLoadedSave(kSaveFaultMap, "map 300");
    EXPECT_EQ(save_loaded, 0);
    EXPECT_EQ(LastSaveFault(), kSaveFaultMap);
    EXPECT_EQ(CountLogLines("map 300"), 1);
    EXPECT_EQ(ReadDiskFile("save/vornhal.sav"), good);
    EXPECT_EQ(UnreadableSaveKeptAs(), "save\\vornhal.sav.unreadable");

    NewGameState();
    PrepareSave(nullptr);
    ASSERT_EQ(SaveWriterThread(nullptr), 0);
    EXPECT_EQ(ReadDiskFile("save/vornhal.sav.unreadable"), good) << "kept byte for byte";
    EXPECT_NE(ReadDiskFile("save/vornhal.sav"), good);
    EXPECT_EQ(LoadSaveGame(), 0) << "the new game's save";
}

TEST_F(SaveFile, WithoutEFileTheSaveIsNeitherBlamedNorWritten) {
    PrepareSave(nullptr);
    ASSERT_EQ(SaveWriterThread(nullptr), 0);
    const std::string good = ReadDiskFile("save/vornhal.sav");
    const std::string keys = ReadDiskFile("dat/vh_dat1/common/EFile.bin");
    // Missing, cut short, and all zero at the right size (the table of a game without the file).
    const std::vector<std::string> damages = {"", keys.substr(0, keys.size() - 1), std::string(keys.size(), '\0')};
    for (const std::string& damaged : damages) {
        SCOPED_TRACE(damaged.size());
        if (damaged.empty()) {
            std::remove((root_ + "/dat/vh_dat1/common/EFile.bin").c_str());
        } else {
            WriteGameFile("dat\\vh_dat1\\common\\EFile.bin", damaged);
        }
        LoadEFile();
        ClearLog();
        NewGameState();
        EXPECT_EQ(LoadSaveGame(), -1);
        EXPECT_EQ(CountLogLines("EFile.binを読めないためsave\\vornhal.savを読み込めません（ゲームデータの不備です）"), 1);
        EXPECT_EQ(CountLogLines("圧縮データ"), 0) << "the save is not called broken";
        EXPECT_EQ(LastSaveFault(), kSaveFaultGameData);
        AddMoney(50);
        PrepareSave(nullptr);
        EXPECT_EQ(SaveWriterThread(nullptr), -1);
        EXPECT_EQ(SaveWriteStatus(), -1);
        EXPECT_EQ(CountLogLines("EFile.binを読めないため記録しません"), 1);
        EXPECT_EQ(ReadDiskFile("save/vornhal.sav"), good) << "the save survives byte for byte";
        EXPECT_FALSE(KitFileExists("save\\vornhal.sav.unreadable"));
    }
    // With the game data mended, the same save loads.
    WriteGameFile("dat\\vh_dat1\\common\\EFile.bin", keys);
    LoadEFile();
    EXPECT_EQ(LoadSaveGame(), 0);
}

TEST_F(SaveFile, ATemporaryFileLeftByAnInterruptedWriteIsRemoved) {
    ASSERT_EQ(KitCreateDirectory("save"), 0);
    WriteGameFile("save\\vornhal.sav.tmp", std::string(1000, 'z'));
    RemoveLeftoverSaveTemp();
    EXPECT_FALSE(KitFileExists("save\\vornhal.sav.tmp")) << "at start-up";
    WriteGameFile("save\\vornhal.sav.tmp", std::string(1000, 'z'));
    PrepareSave(nullptr);
    EXPECT_FALSE(KitFileExists("save\\vornhal.sav.tmp")) << "at the next save";
    EXPECT_EQ(CountLogLines("vornhal.sav.tmp"), 2);
}

TEST_F(SaveFile, WriterLeavesTheKitGeneratorAlone) {
    PrepareSave(nullptr);
    KitSeedRandom(99);
    int a = KitRandom(1000), b = KitRandom(1000);
    KitSeedRandom(99);
    ASSERT_EQ(KitThreadJoin(KitThreadStart(SaveWriterThread, nullptr)), 0);
    EXPECT_EQ(KitRandom(1000), a);
    EXPECT_EQ(KitRandom(1000), b);
}

// The exit test's game runs in a fresh copy of this executable, started on that test alone with the
// game folder in this variable.
constexpr char kExitWhileSavingFolder[] = "VORNHAL_TEST_EXIT_WHILE_SAVING";

// The save writer, started a moment late: the process is already on its way out when it writes.
int LateSaveWriter(void*) {
    usleep(300 * 1000);
    return SaveWriterThread(nullptr);
}

// An error exit (std::exit from anywhere, without shut-down) while the save is being written: the
// writer finishes its file before anything it uses (the game folder, the folder listings, the log, the
// save image) is destroyed, so the process ends with its own code, the sanitizers see nothing, and the
// save loads with the state it was given.
TEST_F(SaveFile, AnExitWhileTheSaveIsBeingWrittenEndsCleanlyWithTheSaveWhole) {
    if (const char* game_folder = std::getenv(kExitWhileSavingFolder)) {
        KitTestEnd();
        std::filesystem::remove_all(folder_.path());  // this copy's own folder; no destructor runs here
        root_ = game_folder;
        KitTestOptions options;
        options.game_folder = root_.c_str();
        if (KitTestBegin(options) != 0) _exit(100);
        UseFixtureKeyTable();
        // The state as a load should give it back, for the test to compare (this copy's state is its own).
        const std::unique_ptr<PlayerState> expected = Expected();
        std::ofstream(root_ + "/expected_state.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(expected.get()), sizeof(PlayerState));
        PrepareSave(nullptr);
        const int writer = KitThreadStart(LateSaveWriter, nullptr);
        if (writer <= 0 || KitThreadRunning(writer) != 1) _exit(101);
        std::exit(0);
    }
    KitTestEnd();
    const std::string filter =
        std::string("--gtest_filter=") + ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() +
        "." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string errors = root_ + "/exit_stderr.txt";
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || dup2(fd, 2) < 0) _exit(102);
        setenv(kExitWhileSavingFolder, root_.c_str(), 1);
        execl("/proc/self/exe", "save_exit_game", filter.c_str(), static_cast<char*>(nullptr));
        _exit(103);
    }
    int status = 0;
    ASSERT_EQ(waitpid(game, &status, 0), game);
    std::stringstream report;
    report << std::ifstream(errors, std::ios::binary).rdbuf();
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << "\n"
                                   << report.str();
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the process ended with its own code\n" << report.str();
    EXPECT_EQ(report.str().find("Sanitizer"), std::string::npos) << report.str();
    EXPECT_EQ(report.str().find("runtime error"), std::string::npos) << report.str();

    KitTestOptions options;
    options.game_folder = root_.c_str();
    ASSERT_EQ(KitTestBegin(options), 0);
    UseFixtureKeyTable();
    NewGameState();
    ASSERT_EQ(LoadSaveGame(), 0) << "the save the writer finished loads";
    const std::string expected = ReadDiskFile("expected_state.bin");
    ASSERT_EQ(expected.size(), sizeof(PlayerState));
    EXPECT_EQ(std::memcmp(&player_state, expected.data(), sizeof(PlayerState)), 0);
    EXPECT_EQ(std::uint64_t{player_state.play_frames}, 123456789u) << "the played game's state, not a new game's";
}

TEST_F(SaveFile, LoadOrNewGameFallsBackToANewGame) {
    box_slot_cursor = 9;
    player_state.money = 5;
    LoadOrNewGame();
    EXPECT_EQ(box_slot_cursor, 0);
    EXPECT_EQ(+player_state.money, 0);
    EXPECT_EQ(+player_state.map_id, 23);
}

}  // namespace

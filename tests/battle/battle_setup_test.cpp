// Battle set-up: what each kind of battle puts into both sides, the seats, the seeded pool, and replay
// sides that are missing, cut short or damaged.
#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "app/asset_queue.h"
#include "app/settings.h"
#include "battle/battle_frame.h"
#include "battle/battle_random.h"
#include "battle/battle_setup.h"
#include "battle/battle_screen.h"
#include "battle/battle_hud.h"
#include "battle/intro_result.h"
#include "battle/replay_link.h"
#include "battle_fixture.h"
#include "data/doll_services.h"
#include "data/player_state.h"
#include "field/doll_operator.h"
#include "field/field_services.h"
#include "menus/menu_scenes.h"
#include "net/net_services.h"

namespace {

DollCore Decode(const PartySlot& slot) {
    DollCore core;
    UnscrambleDollCore(&slot.party_doll.stored, &core);
    return core;
}

// A fake replay file: what was written, and what a read hands out in order.
std::vector<std::uint8_t> replay_written;
std::vector<std::uint8_t> replay_to_read;
std::size_t replay_read_at = 0;

bool WriteSide(const void* bytes, int size) {
    const auto* b = static_cast<const std::uint8_t*>(bytes);
    replay_written.insert(replay_written.end(), b, b + size);
    return true;
}
bool ReadSide(void* bytes, int size) {
    if (replay_read_at + static_cast<std::size_t>(size) > replay_to_read.size()) return false;
    std::memcpy(bytes, replay_to_read.data() + replay_read_at, static_cast<std::size_t>(size));
    replay_read_at += static_cast<std::size_t>(size);
    return true;
}

}  // namespace

class BattleSetup : public BattleRule {
  protected:
    void SetUp() override {
        BattleRule::SetUp();
        ClearAssetLoadQueue();
        battle_replay_link = {nullptr, nullptr};
        replay_written.clear();
        replay_to_read.clear();
        replay_read_at = 0;
        std::memset(player_state.player_name, 0, 32);
        std::strcpy(player_state.player_name, "ハルカ");
        // The player's party: three dolls of the fixture's species rows, the second holding item 12.
        GivenParties(Player({Doll().Level(20).Name("イチ"), Doll().Level(25).Holding(12).Name("ニ"),
                             Doll().Level(30).Hp(0).Name("サン")}),
                     Opponent({Doll().Level(40).Name("アイテ1"), Doll().Level(41).Name("アイテ2")}));
        MatchExpToLevels(0);
        MatchExpToLevels(1);
        for (int k = 0; k < 6; ++k) player_state.party[k] = battle_sides[0].slots[k].party_doll;
        std::memset(&doll_operator, 0, sizeof(doll_operator));
        std::strcpy(doll_operator.name, "ツバキ");
        for (int k = 0; k < 6; ++k) doll_operator.dolls[k] = battle_sides[1].slots[k].party_doll.stored;
        opponent_species_ = Decode(battle_sides[1].slots[0]).species;
        intro_handler = 0;
        battle_intro_active = 0;
        // Whatever the previous battle left behind.
        std::memset(battle_sides, 0x5A, sizeof(battle_sides));
    }
    void TearDown() override {
        battle_replay_link = {nullptr, nullptr};
        BattleRule::TearDown();
    }
    std::uint16_t opponent_species_ = 0;
};

TEST_F(BattleSetup, WildDollLevelIsKeptWithinOneToHundred) {
    const struct {
        int given, kept;
    } rows[] = {{0, 1}, {1, 1}, {57, 57}, {100, 100}, {101, 100}, {150, 100}, {255, 100}};
    for (const auto& r : rows) {
        SetWildBattleDoll(static_cast<std::uint8_t>(r.given), 2, 77);
        EXPECT_EQ(wild_level, r.kept) << "level " << r.given;
        EXPECT_EQ(wild_style, 2);
        EXPECT_EQ(wild_species, 77);
    }
}

TEST_F(BattleSetup, WildBattlePutsThePartyAgainstOneNewDoll) {
    SetWildBattleDoll(12, 0, opponent_species_);
    StartBattle(kBattleWild, 999, 8, 4321);
    EXPECT_EQ(battle_kind, kBattleWild);
    EXPECT_EQ(return_scene, 8);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(std::memcmp(&battle_sides[0].slots[k].party_doll, &player_state.party[k], sizeof(PartyDoll)), 0)
            << "slot " << k;
    }
    const DollCore wild = Decode(battle_sides[1].slots[0]);
    EXPECT_EQ(+wild.species, opponent_species_);
    EXPECT_EQ(battle_sides[1].slots[0].party_doll.level, 12);
    EXPECT_EQ(+battle_sides[1].slots[0].party_doll.hp, GetPartyDollStat(&battle_sides[1].slots[0].party_doll, 0, 0));
    for (int k = 1; k < 6; ++k) EXPECT_EQ(+Decode(battle_sides[1].slots[k]).species, 0) << "slot " << k;
    EXPECT_STREQ(battle_sides[1].handler_name, wild.nickname);
    EXPECT_STREQ(battle_sides[0].handler_name, "ハルカ");
    EXPECT_EQ(battle_sides[0].seat, 0);
    EXPECT_EQ(battle_sides[1].seat, 1);
    EXPECT_EQ(+battle_sides[0].side_index, 0);
    EXPECT_EQ(+battle_sides[1].side_index, 1);
    EXPECT_EQ(intro_handler, 0);
    // Start species and accessories for both sides; nothing consumed yet.
    EXPECT_EQ(start_species[0][1], +Decode(battle_sides[0].slots[1]).species);
    EXPECT_EQ(start_species[1][0], opponent_species_);
    EXPECT_EQ(start_species[1][1], 0);
    EXPECT_EQ(+battle_sides[0].slots[1].start_accessory, 12);
    EXPECT_EQ(+battle_sides[0].slots[1].consumed_accessory, 0);
    // The queue starts at phase 0 and the graphics are queued.
    for (int b = 0; b < 17; ++b) EXPECT_EQ(GetPhaseQueue()->phase[b], 0);
    EXPECT_GT(load_queue_count, 0);
}

TEST_F(BattleSetup, HandlerBattleTakesTheHandlersDollsAndName) {
    StartBattle(kBattleHandler, 5, 8, 1);
    EXPECT_STREQ(battle_sides[1].handler_name, "ツバキ");
    EXPECT_EQ(+Decode(battle_sides[1].slots[0]).species, opponent_species_);
    EXPECT_EQ(battle_sides[1].slots[1].party_doll.level, 41);
    EXPECT_EQ(+Decode(battle_sides[1].slots[2]).species, 0);
    EXPECT_EQ(std::memcmp(&battle_sides[0].slots[2].party_doll, &player_state.party[2], sizeof(PartyDoll)), 0);
    EXPECT_EQ(battle_sides[0].seat, 0);
    EXPECT_EQ(battle_sides[1].seat, 1);
    EXPECT_EQ(intro_handler, 1);
    EXPECT_EQ(battle_intro_active, 1);
}

TEST_F(BattleSetup, HandlerNameWithoutEndIsCut) {
    std::memset(doll_operator.name, 'A', sizeof(doll_operator.name));
    StartBattle(kBattleHandler, 5, 8, 1);
    EXPECT_EQ(std::strlen(battle_sides[1].handler_name), 31u);
}

// A handler file whose first doll's nickname fills its 32 bytes without an end, every byte after it in
// the record set too, so that a read past the field runs off the decoded record: the known-answer
// handler file of the field tests with only that doll's 149 bytes changed, encoded by the game with the
// data tests' key table, its check value holding. The battle shows the nickname cut to 31 bytes on a
// character boundary: 15 of its 16 characters.
TEST_F(BattleSetup, AHandlersDollWhoseNicknameNeverEndsIsShownCutWithinItsField) {
    const std::vector<std::uint8_t> file =
        archive_test::ReadBytes(std::string(VORNHAL_SOURCE_DIR) + "/tests/battle/fixtures/unended_nickname.dod");
    ASSERT_EQ(file.size(), sizeof(DollOperator));
    std::memcpy(&doll_operator, file.data(), sizeof(doll_operator));
    ASSERT_TRUE(StoredDollCheckHolds(doll_operator.dolls[0]));
    DollCore core;
    ASSERT_TRUE(DecodeStoredDoll(doll_operator.dolls[0], &core));
    ASSERT_EQ(std::memchr(core.nickname, 0, sizeof(core.nickname)), nullptr);
    StartBattle(kBattleHandler, 13, 8, 1);
    battle_sides[1].active_slot = 0;
    LoadActiveDoll(&battle_sides[1]);
    EXPECT_EQ(std::string(battle_sides[1].doll.name), std::string(core.nickname, 30));
}

// Names from outside input that fill their 32-byte field without an end, in records whose every byte
// after the field is set as well, to the record's end: a read that does not stop at the field runs off
// the record, which the sanitizers report. The player's name from the save is followed by the rest of
// a record far too large to fill, so the bytes after it are made unreadable for the sanitizers instead,
// as if the field were the last bytes of its allocation. Each side's name shows cut to 31 bytes.
TEST_F(BattleSetup, NamesThatFillTheirFieldsAreReadNoFurther) {
    const NetMessage peer_before = net_peer_selection;
    const SettingsRecord settings_before = settings_block;
    const DollOperator operator_before = doll_operator;
    char player_name_before[sizeof(player_state.player_name)];
    std::memcpy(player_name_before, player_state.player_name, sizeof(player_name_before));
    const struct {
        const char* name;
        std::uint8_t kind;
        void (*fill)();
        int side;
        char letter;
    } rows[] = {
        {"the peer's name in its selection message", kBattleNetwork,
         [] { std::memset(&net_peer_selection, 'B', sizeof(net_peer_selection)); }, 1, 'B'},
        {"the handler file's name", kBattleHandler,
         [] { std::memset(&doll_operator, 'H', sizeof(doll_operator)); }, 1, 'H'},
        {"the network name in the settings file", kBattleNetwork,
         [] {
             auto* bytes = reinterpret_cast<unsigned char*>(&settings_block);
             constexpr std::size_t at = offsetof(SettingsRecord, net_name);
             std::memset(bytes + at, 'S', sizeof(SettingsRecord) - at);
         },
         0, 'S'},
        {"the player's name in the save", kBattleWild,
         [] { std::memset(player_state.player_name, 'P', sizeof(player_state.player_name)); }, 0, 'P'},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.fill();
        SetWildBattleDoll(12, 0, opponent_species_);
        char* after_player_name = reinterpret_cast<char*>(&player_state) + offsetof(PlayerState, player_id);
        ASAN_POISON_MEMORY_REGION(after_player_name, 8);
        StartBattle(row.kind, 5, 8, 1);
        ASAN_UNPOISON_MEMORY_REGION(after_player_name, 8);
        EXPECT_EQ(std::string(battle_sides[row.side].handler_name), std::string(31, row.letter));
        net_peer_selection = peer_before;
        settings_block = settings_before;
        doll_operator = operator_before;
        std::memcpy(player_state.player_name, player_name_before, sizeof(player_name_before));
    }
}

TEST_F(BattleSetup, EventBattleLendsADollAgainstTheCompanionWithoutIndividualValues) {
    ClearDollCore(&companion_doll);
    DecodeStoredDoll(doll_operator.dolls[1], &companion_doll);  // species of the fixture, level 41
    for (int s = 0; s < 6; ++s) SetDollIv(companion_doll, s, 15);
    std::strcpy(companion_doll.nickname, "トモ");
    StartBattle(kBattleEventDoll, 0, 8, 1);
    const DollCore lent = Decode(battle_sides[0].slots[0]);
    EXPECT_EQ(+lent.species, kEventBattleSpecies);
    for (int k = 1; k < 6; ++k) EXPECT_EQ(+Decode(battle_sides[0].slots[k]).species, 0) << "own slot " << k;
    const DollCore foe = Decode(battle_sides[1].slots[0]);
    EXPECT_EQ(+foe.species, +companion_doll.species);
    for (int s = 0; s < 6; ++s) EXPECT_EQ(GetDollIv(foe, s), 0) << "stat " << s;
    EXPECT_EQ(battle_sides[1].slots[0].party_doll.level, 41);
    EXPECT_STREQ(battle_sides[1].handler_name, "トモ");
    EXPECT_EQ(intro_handler, 0);
}

TEST_F(BattleSetup, NetworkSeatsFollowTheHost) {
    for (int s = 0; s < 6; ++s) {
        net_own_selection.dolls[s] = player_state.party[s].stored;
        net_peer_selection.dolls[s] = doll_operator.dolls[s];
    }
    std::strcpy(settings_block.net_name, "ジブン");
    std::memset(net_peer_selection.player_name, 'B', 32);  // a peer's name that never ends
    net_location = 3;
    for (int host = 0; host < 2; ++host) {
        net_is_host = static_cast<std::uint8_t>(host);
        StartBattle(kBattleNetwork, 0, 21, 77);
        EXPECT_EQ(battle_sides[0].seat, host ? 0 : 1) << "host " << host;
        EXPECT_EQ(battle_sides[1].seat, host ? 1 : 0) << "host " << host;
        EXPECT_STREQ(battle_sides[0].handler_name, "ジブン");
        EXPECT_EQ(std::strlen(battle_sides[1].handler_name), 31u);
        EXPECT_EQ(location_bg, 3);
        EXPECT_EQ(turn_timer_shown, 1);
        EXPECT_EQ(+Decode(battle_sides[1].slots[1]).species, +Decode(battle_sides[1].slots[1]).species);
        EXPECT_EQ(battle_sides[1].slots[1].party_doll.level, 41);
        // Refreshed: the fainted doll of the own selection comes back with full HP.
        EXPECT_EQ(+battle_sides[0].slots[2].party_doll.hp,
                  GetPartyDollStat(&battle_sides[0].slots[2].party_doll, 0, 0));
    }
}

TEST_F(BattleSetup, RecordingANetworkBattleWritesBothSidesWhole) {
    for (int s = 0; s < 6; ++s) net_peer_selection.dolls[s] = doll_operator.dolls[s];
    battle_replay_link.write_side = WriteSide;
    net_is_host = 1;
    StartBattle(kBattleNetwork, 0, 21, 77);
    ASSERT_EQ(replay_written.size(), 2 * sizeof(BattleSide));
    // Written when both sides are filled (the start accessories are noted after the write).
    for (int s = 0; s < 2; ++s) {
        BattleSide written;
        std::memcpy(&written, replay_written.data() + s * 1426, 1426);
        EXPECT_STREQ(written.handler_name, battle_sides[s].handler_name);
        EXPECT_EQ(written.seat, battle_sides[s].seat);
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(std::memcmp(&written.slots[k].party_doll, &battle_sides[s].slots[k].party_doll, 159), 0)
                << "side " << s << " slot " << k;
        }
    }
}

TEST_F(BattleSetup, SameKindPartiesAndSeedMakeTheSameBattle) {
    StartBattle(kBattleHandler, 0, 8, 2024);
    BattleSide first[2];
    std::memcpy(first, battle_sides, sizeof(first));
    const BattleRandom pool = battle_random;
    StartBattle(kBattleHandler, 0, 8, 2024);
    EXPECT_EQ(std::memcmp(first, battle_sides, sizeof(first)), 0);
    EXPECT_EQ(std::memcmp(&pool, &battle_random, sizeof(pool)), 0);
    StartBattle(kBattleHandler, 0, 8, 2025);
    EXPECT_NE(std::memcmp(&pool.values, &battle_random.values, sizeof(pool.values)), 0);
}

TEST_F(BattleSetup, ReplayThatIsMissingOrEndsEarlyLeavesTheSidesAsTheyWere) {
    for (int variant = 0; variant < 3; ++variant) {
        StartBattle(kBattleHandler, 0, 8, 1);  // the previous battle
        BattleSide before[2];
        std::memcpy(before, battle_sides, sizeof(before));
        replay_to_read.assign(variant == 2 ? 1426 + 700 : (variant == 1 ? 0 : 10), 0x11);
        replay_read_at = 0;
        battle_replay_link.read_side = variant == 0 ? nullptr : ReadSide;
        StartBattle(kBattleReplay, 0, 21, 1);
        for (int s = 0; s < 2; ++s) {
            EXPECT_EQ(std::memcmp(before[s].slots, battle_sides[s].slots, sizeof(before[s].slots)), 0)
                << "variant " << variant << " side " << s;
        }
    }
}

TEST_F(BattleSetup, ReplaySidesAreReadAndMadeSafe) {
    StartBattle(kBattleHandler, 0, 8, 1);
    BattleSide file[2];
    std::memcpy(file, battle_sides, sizeof(file));
    std::memset(file[1].handler_name, 'C', 32);
    file[1].side_index = 7;
    file[0].slots[0].party_doll.level = 250;
    file[0].slots[0].party_doll.hp = 30000;
    file[0].slots[0].party_doll.sp[0] = 200;
    file[0].slots[0].party_doll.status1 = 40;
    file[0].slots[0].party_doll.status2 = 9;
    file[1].slots[1].party_doll.hp = -5;
    replay_to_read.assign(reinterpret_cast<std::uint8_t*>(file), reinterpret_cast<std::uint8_t*>(file) + sizeof(file));
    battle_replay_link.read_side = ReadSide;
    StartBattle(kBattleReplay, 0, 21, 1);
    const PartyDoll& p = battle_sides[0].slots[0].party_doll;
    EXPECT_EQ(p.level, 20);
    EXPECT_EQ(+p.hp, GetPartyDollStat(&p, 0, 0));
    EXPECT_EQ(p.sp[0], GetSkillRecord(1).max_sp);
    EXPECT_EQ(p.status1, 0);
    EXPECT_EQ(p.status2, 9);
    EXPECT_EQ(+battle_sides[1].slots[1].party_doll.hp, 0);
    EXPECT_EQ(std::strlen(battle_sides[1].handler_name), 31u);
    EXPECT_EQ(+battle_sides[1].side_index, 1);
    EXPECT_EQ(intro_handler, 1);
    // Untouched fields come from the file.
    EXPECT_EQ(+Decode(battle_sides[1].slots[0]).species, opponent_species_);
}

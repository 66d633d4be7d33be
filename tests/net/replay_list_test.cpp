// Replays from the network scene: which versions play, what a recorded battle writes first, and the
// replay list (pages, cursor, versions, odd files and names, refusals).
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "battle/battle_setup.h"
#include "battle/turn_exchange.h"
#include "tests/net/net_fixture.h"

namespace net_test {
namespace {

// A selection of three dolls (species base to base + 2) that passes every check of rule 0.
NetMessage ValidSelection(int base, std::int32_t seed) { return PeerMessage(base, 3, 2, 0, seed); }

// ReplayBytes lays out a replay image: the version as an 8-byte double at offset 0, a 32-byte
// field from offset 8 that starts with "Vornhal" and is otherwise zero, the first 980 bytes of the
// own selection at 40, and the peer's at 1020. That makes 8 + 32 + 980 + 980 = 2000 bytes, which
// are then zero-padded to total (4852 by default, leaving 2852 zero bytes).
std::string ReplayBytes(double version, const NetMessage& own, const NetMessage& peer, std::size_t total = 4852) {
    std::string bytes(8 + 32, '\0');
    // The double is copied in the host's own byte representation, which is the form the
    // recorded-battle test reads back with memcpy.
    std::memcpy(bytes.data(), &version, 8);
    std::memcpy(bytes.data() + 8, "Vornhal", 7);
    bytes.append(reinterpret_cast<const char*>(&own), 980);
    bytes.append(reinterpret_cast<const char*>(&peer), 980);
    // resize only ever grows the string, so a total below 2000 still leaves all 2000 bytes in
    // place.
    if (bytes.size() < total) bytes.resize(total, '\0');
    return bytes;
}

class Replays : public NetTest {
protected:
    std::string ReplayFolder() const { return Folder() + "/save/replay"; }
    // The folder is created on every Put, so the first file written in a test works even when the
    // folder did not exist before.
    void Put(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(ReplayFolder());
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before any listing reads it.
        std::ofstream(ReplayFolder() + "/" + name, std::ios::binary) << bytes;
    }
    // OpenList sets the main menu with cursor 4 and confirms. The tests rely on that entry opening
    // the replay list, or error 10 when there is no folder.
    void OpenList() {
        net_scene.sub_state = kNetMenu;
        net_scene.menu_mode = kNetModeMain;
        net_scene.menu_cursor = 4;
        Press(kConfirm);
    }
};

TEST(ReplayVersion, OnlyThePlayableVersionsPlay) {
    struct Row {
        double version;
        bool playable;
    } rows[] = {{1.34, true}, {1.33, true}, {1.32, false}, {1.35, false}, {2134, false}, {0, false}, {1.3400001, false}};
    // The comparison is exact: only 1.34 and 1.33 pass, so 1.3400001 is refused as surely as 1.32,
    // 1.35, 2134 or 0.
    for (const Row& row : rows) EXPECT_EQ(IsReplayPlayable(row.version), row.playable) << row.version;
}

TEST_F(Replays, ARecordedBattleWritesTheHeaderAndBothSelectionsFirst) {
    // A fixed clock pins the file name. 2026-12-13 01:02:03 becomes "261213_010203.rep" (two-digit
    // year, month, day, an underscore, then hour, minute and second).
    KitTestSetLocalTime(KitDateTime{2026, 12, 13, 1, 2, 3, 0});
    net_own_selection = ValidSelection(1, 55);
    net_peer_selection = ValidSelection(4, 55);
    settings_block.net_save_replays = 0;
    net_battle_step = kNetBattleStartNetwork;
    // With the step at kNetBattleStartNetwork, one call enters the battle scene and leaves the
    // step at kNetBattleReturn. The next call is the return path.
    StartNetBattle();
    // Passes whether the folder is missing or merely empty.
    EXPECT_FALSE(std::filesystem::exists(ReplayFolder()) && !std::filesystem::is_empty(ReplayFolder()))
        << "recording off writes nothing";
    EXPECT_EQ(scene_id, SceneBattle);
    EXPECT_EQ(net_battle_step, kNetBattleReturn);
    StartNetBattle();  // back from the battle: closes everything
    // Recording on, twice in the same second: two files.
    settings_block.net_save_replays = 1;
    // Both battles fall in the same frozen second, yet two files must appear, so the second file
    // cannot reuse the first one's name. Only the first name after sorting is pinned.
    for (int battle = 0; battle < 2; ++battle) {
        net_battle_step = kNetBattleStartNetwork;
        StartNetBattle();
        // The second call of each pair is the return that closes the recording, so the file is
        // complete before it is read below.
        StartNetBattle();
    }
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(ReplayFolder())) names.push_back(e.path().filename().string());
    ASSERT_EQ(names.size(), 2u);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names[0], "261213_010203.rep");
    std::ifstream in(ReplayFolder() + "/" + names[0], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // At least 2000 bytes: the 40-byte header plus the two 980-byte selections.
    ASSERT_GE(bytes.size(), 2000u);
    double version = 0;
    std::memcpy(&version, bytes.data(), 8);
    EXPECT_EQ(version, 1.34);
    // Eight bytes are compared, so the NUL right after the seven letters is checked too.
    EXPECT_EQ(std::string(bytes.data() + 8, 8), std::string("Vornhal\0", 8));
    EXPECT_EQ(std::memcmp(bytes.data() + 40, &net_own_selection, 980), 0);
    // The peer selection starts at 1020 = 40 + 980, right behind the own one.
    EXPECT_EQ(std::memcmp(bytes.data() + 1020, &net_peer_selection, 980), 0);
    // Both are listed.
    ASSERT_EQ(ListReplays(), 0);
    EXPECT_EQ(replay_list.replay_count, 2);
}

TEST_F(Replays, ABattleThatEndedOnAFailureSaysWhyBackInTheMenu) {
    struct Row {
        const char* name;
        std::int32_t failure;
        std::int32_t lost_in_selection;
        std::uint8_t kind;
        int code;
        const char* text;
    } rows[] = {
        {"a battle that ended normally", kLinkFine, 0, kBattleNetwork, 0, nullptr},
        {"a lost link", kLinkLost, 0, kBattleNetwork, 7, "接続が切断されました。"},
        {"a command its game could not send", kLinkCommunicationError, 0, kBattleNetwork, 13, "通信エラーが発生しました。"},
        {"a wrong turn word", kLinkError, 0, kBattleNetwork, 14, "エラーが発生しました。"},
        {"lost during the selection", kLinkFine, 1, kBattleNetwork, 7, "接続が切断されました。"},
        {"a replay that simply ran out", kLinkLost, 0, kBattleReplay, 0, nullptr},
        {"a damaged replay", kLinkError, 0, kBattleReplay, 14, "エラーが発生しました。"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        net_scene.sub_state = kNetBattleStart;
        net_scene.menu_mode = kNetModeMain;
        net_error = 0;
        // kNetBattleReturn makes this call take the return path, which reads the failure fields
        // set just above.
        net_battle_step = kNetBattleReturn;
        turn_exchange.failure = row.failure;
        net_connection_lost = row.lost_in_selection;
        battle_kind = row.kind;
        StartNetBattle();
        // The fade back in, then the menu.
        for (int i = 0; i < 40 && net_scene.sub_state != kNetMenu; ++i) Frame();
        ASSERT_EQ(net_scene.sub_state, kNetMenu);
        // A code of 0 means a plain return to the main menu. This covers a replay that ran out
        // (kLinkLost with kBattleReplay), while a damaged replay still reports 14.
        if (row.code == 0) {
            EXPECT_EQ(net_scene.menu_mode, kNetModeMain);
            EXPECT_EQ(net_error, 0);
        } else {
            EXPECT_EQ(net_scene.menu_mode, kNetModeError);
            EXPECT_EQ(net_scene.panel, kNetPanelError);
            EXPECT_EQ(net_error, row.code);
            EXPECT_STREQ(NetErrorText(net_error), row.text);
        }
        // The failure is reset to kLinkFine once it has been reported, so a later return does not
        // report it a second time.
        EXPECT_EQ(turn_exchange.failure, kLinkFine) << "told once";
    }
}

// Two replays whose selections pass but whose starting sides do not: the peer's side with active slot
// 200, and both sides garbage. Fixed files, so that the side check is pinned against the format.
TEST_F(Replays, AReplayWhoseStartingSidesFailTheCheckStartsNoBattle) {
    struct Row {
        const char* file;
        const char* logged;  // the check the log names
    } rows[] = {{"replay_side_active_slot_200.rep", "active slot 200 is out of range"},
                {"replay_garbage_sides.rep", "active slot 95 is out of range"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        // The fixtures are read from the source tree and must be exactly 4852 bytes, the full
        // replay size.
        std::ifstream in(std::string(VORNHAL_SOURCE_DIR) + "/tests/net/fixtures/" + row.file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_EQ(bytes.size(), 4852u);
        // The folder is emptied so the fixture is the only entry and sits under cursor 0.
        std::filesystem::remove_all(ReplayFolder());
        Put(row.file, bytes);
        // The log is cleared so the searches below can only match this attempt.
        ClearLog();
        OpenList();
        ASSERT_EQ(net_scene.menu_mode, kNetModeReplays);
        // The step is preset, so any change would show that a battle began.
        net_battle_step = kNetBattleStartNetwork;
        // Drains earlier sounds, so only the confirm's sounds are compared. Sound 5 is the
        // refusal; sound 3, seen in other tests, starts a replay.
        TakeSounds();
        Press(kConfirm);
        EXPECT_EQ(TakeSounds(), std::vector<int>{5}) << "refused like any replay that cannot play";
        EXPECT_EQ(net_battle_step, kNetBattleStartNetwork) << "no battle starts";
        EXPECT_EQ(net_scene.sub_state, kNetMenu);
        EXPECT_EQ(net_scene.menu_mode, kNetModeReplays);
        EXPECT_EQ(replay_file, nullptr) << "closed again";
        EXPECT_NE(LogText().find(row.logged), std::string::npos) << LogText();
        EXPECT_NE(LogText().find(std::string(row.file) + " was refused"), std::string::npos) << LogText();
        // The list shows which entry was refused, the way it shows a version that cannot play.
        KitRecorderTake();
        Frame();
        int red_lines = 0, lines_of_it = 0;
        for (const KitDrawRecord& d : KitRecorderTake()) {
            // Entries are matched on the first 12 characters of the file name, which differ
            // between the two fixtures ("replay_side_" and "replay_garba").
            if (d.op != KitOp::Text || d.text.find(std::string(row.file).substr(0, 12)) == std::string::npos) continue;
            ++lines_of_it;
            if (d.colour == KitPackColor(255, 0, 0)) ++red_lines;
        }
        EXPECT_EQ(lines_of_it, 1);
        EXPECT_EQ(red_lines, 1) << "drawn in red";
        ClearLog();
        // The second refusal must come from the list's own memory of the entry, since no new "was
        // refused" line may be logged.
        Press(kConfirm);
        EXPECT_EQ(TakeSounds(), std::vector<int>{5}) << "refused again";
        EXPECT_EQ(LogText().find("was refused"), std::string::npos) << "without opening it again";
        // The same selections with sides that pass do play.
        std::string good = bytes;
        // Zeroes everything from offset 2000, the bytes after both selections, while keeping the
        // header and the selections themselves.
        std::fill(good.begin() + 2000, good.end(), '\0');
        // The leading 'z' sorts this file after the "replay_" fixture, which puts it under cursor
        // 1.
        Put("z_good.rep", good);
        ASSERT_EQ(ListReplays(), 0);
        replay_list.replay_cursor = 1;
        Press(kConfirm);
        EXPECT_EQ(net_battle_step, kNetBattleStartReplay);
        CloseReplay();
        // The replay is closed and the menu state restored, so the next row starts from the menu.
        net_scene.sub_state = kNetMenu;
    }
}

TEST_F(Replays, ElevenReplaysMakeTwoPagesOldestFirst) {
    const std::string good = ReplayBytes(1.34, ValidSelection(1, 9), ValidSelection(4, 9));
    // The files are written newest first (11 down to 1), so the oldest-first order cannot come
    // from creation order. The names run from 261201 to 261211.
    for (int i = 10; i >= 0; --i) {
        char name[32];
        std::snprintf(name, sizeof(name), "2612%02d_000000.rep", i + 1);
        Put(name, good);
    }
    OpenList();
    ASSERT_EQ(net_scene.menu_mode, kNetModeReplays);
    // Ten entries fit on a page, so eleven files make 2 pages with 10 on page 0 and 1 on page 1.
    EXPECT_EQ(replay_list.replay_pages, 2);
    EXPECT_EQ(replay_list.replay_on_page, 10);
    // net_strings holds every listed name, not just one page: index 10 is the eleventh file.
    EXPECT_EQ(net_strings[0], "261201_000000.rep");
    EXPECT_EQ(net_strings[10], "261211_000000.rep");
    EXPECT_EQ(replay_list.replay_versions[9], 1.34);
    Press(kRight);
    EXPECT_EQ(replay_list.replay_page, 1);
    EXPECT_EQ(replay_list.replay_on_page, 1);
    // On a one-entry page, Up and Down both leave the cursor on 0.
    for (int key : {kUp, kDown, kDown}) {
        Press(key);
        EXPECT_EQ(replay_list.replay_cursor, 0);
    }
    Press(kRight);  // the last page wraps to the first
    EXPECT_EQ(replay_list.replay_page, 0);
    EXPECT_EQ(replay_list.replay_cursor, 0);
    // Up from 0 wraps to the last entry of a full page, 9.
    Press(kUp);
    EXPECT_EQ(replay_list.replay_cursor, 9);
    // Left from page 0 wraps back to the last page.
    Press(kLeft);
    EXPECT_EQ(replay_list.replay_page, 1);
    // Playing the one on page 2.
    TakeSounds();
    Press(kConfirm);
    EXPECT_EQ(TakeSounds(), std::vector<int>{3});
    EXPECT_EQ(net_battle_step, kNetBattleStartReplay);
    // ValidSelection(1, 9) holds species 1, 2 and 3, and ValidSelection(4, 9) holds 4, 5 and 6. So
    // the own slot 0 is 1 and the peer's slot 2 is 6.
    EXPECT_EQ(StoredDollSpecies(net_own_selection.dolls[0]), 1);
    EXPECT_EQ(StoredDollSpecies(net_peer_selection.dolls[2]), 6);
    for (int i = 0; i < 20 && net_scene.sub_state != kNetBattleStart; ++i) Frame();
    EXPECT_EQ(net_scene.sub_state, kNetBattleStart);
}

TEST_F(Replays, NoFolderShowsErrorTen) {
    OpenList();
    EXPECT_EQ(net_scene.menu_mode, kNetModeError);
    EXPECT_EQ(net_error, 10);
}

TEST_F(Replays, BadAndOddFilesAreListedOrLeftOutButNeverOpenTheWrongFile) {
    const NetMessage own = ValidSelection(1, 9), peer = ValidSelection(4, 9);
    NetMessage bad_peer = peer;
    bad_peer.avatar_id = 5;
    NetMessage other_seed = peer;
    other_seed.battle_seed = 10;
    // Two bytes cannot yield the 8-byte version, which is why it is listed with version 0.0 below.
    Put("a_short.rep", std::string("\x01\x02", 2));                          // cannot give 8 bytes
    // 40 + 980 + 500 = 1520 bytes, which ends partway through the peer selection.
    Put("b_cut.rep", ReplayBytes(1.34, own, peer).substr(0, 40 + 980 + 500));  // cut inside the selections
    // Changing only the peer's avatar_id makes a selection that this test expects to be refused.
    Put("c_badpeer.rep", ReplayBytes(1.34, own, bad_peer));
    // The peer's seed of 10 no longer matches the own seed of 9, and the replay is expected to be
    // refused.
    Put("d_seed.rep", ReplayBytes(1.34, own, other_seed));
    Put("e_old.rep", ReplayBytes(1.32, own, peer));
    Put("f with spaces.rep", ReplayBytes(1.33, own, peer));
    Put("g_upper.REP", ReplayBytes(1.34, own, peer));
    // 251 letters plus ".rep" make 255 bytes.
    Put(std::string(251, 'h') + ".rep", ReplayBytes(1.34, own, peer));  // a 255-byte name
    Put("i_\xE3\x83\xAA.rep", ReplayBytes(1.34, own, peer));  // a Japanese letter: listed and played
    Put("l_\xC3\xA9.rep", ReplayBytes(1.34, own, peer));      // a letter Shift-JIS lacks: left out
    // Version 1.32 cannot play, so this file is refused if it is ever opened in place of the name
    // above.
    Put("l_.rep", ReplayBytes(1.32, own, peer));               // the name it would come back as
    // A directory, a symbolic link and a FIFO, each with the .rep ending, none of which may appear
    // in the list.
    std::filesystem::create_directories(ReplayFolder() + "/x.rep");
    std::filesystem::create_symlink(ReplayFolder() + "/f with spaces.rep", ReplayFolder() + "/j_link.rep");
    mkfifo((ReplayFolder() + "/k_fifo.rep").c_str(), 0644);
    ASSERT_EQ(ListReplays(), 0);
    for (const std::string& name : net_strings) {
        EXPECT_NE(name, "x.rep");
        EXPECT_NE(name, "j_link.rep");
        EXPECT_NE(name, "k_fifo.rep");
    }
    // rfind(prefix, 0) == 0 tests for a leading prefix. Exactly one name may start with "l_".
    EXPECT_EQ(std::count_if(net_strings.begin(), net_strings.end(), [](const std::string& n) { return n.rfind("l_", 0) == 0; }), 1)
        << "only the plain l_.rep";
    ASSERT_GE(net_strings.size(), 8u);
    EXPECT_EQ(net_strings[0], "a_short.rep");
    // A file too short to give 8 bytes is listed with version 0.0 rather than left out.
    EXPECT_EQ(replay_list.replay_versions[0], 0.0);
    // Each entry of the first page: confirm it and see what happens.
    net_scene.sub_state = kNetMenu;
    net_scene.menu_mode = kNetModeReplays;
    net_scene.panel = kNetPanelReplays;
    // Only the first page is walked.
    const int shown = replay_list.replay_on_page;
    for (int i = 0; i < shown; ++i) {
        const std::string name = net_strings[static_cast<std::size_t>(i)];
        replay_list.replay_cursor = i;
        net_scene.menu_mode = kNetModeReplays;
        net_scene.sub_state = kNetMenu;
        net_battle_step = kNetBattleStartNetwork;
        // Cleared so the memcmp below proves that the replay's own selection was loaded.
        net_own_selection = NetMessage{};
        TakeSounds();
        Press(kConfirm);
        const std::vector<int> sounds = TakeSounds();
        // Of the listed files, only these four are expected to play; every other entry must be
        // refused with sound 5.
        const bool playable = name.rfind("f with", 0) == 0 || name.rfind("g_upper", 0) == 0 || name[0] == 'h' ||
                              name.rfind("i_", 0) == 0;
        if (playable) {
            EXPECT_EQ(sounds, std::vector<int>{3}) << name;
            EXPECT_EQ(net_battle_step, kNetBattleStartReplay) << name;
            EXPECT_EQ(std::memcmp(&net_own_selection, &own, 980), 0) << name;
        } else {
            EXPECT_EQ(sounds, std::vector<int>{5}) << name;
            EXPECT_EQ(net_battle_step, kNetBattleStartNetwork) << name;
            EXPECT_EQ(replay_file, nullptr) << name << ": closed again";
        }
        // Closed after every entry, playable or not, before the next one is confirmed.
        CloseReplay();
    }
}

}  // namespace
}  // namespace net_test

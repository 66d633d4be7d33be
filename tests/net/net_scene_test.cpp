// The network scene's menus: the main menu's cursor, team and music keys, hosting, the typed and pasted
// addresses, the settings rows with their defaults, the port and name entries, the error panel, and the
// stand names and statistics host read from their files.
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "app/name_input.h"
#include "field/map_objects.h"
#include "field/player.h"
#include "net/net_menu_draw.h"
#include "tests/net/net_fixture.h"

namespace net_test {
namespace {

// Drives the network scene's menus frame by frame through key presses and checks the settings
// block, the scene state, the sounds played and the log. The NetScene fixture gives each test
// three dolls and gender 1, and its Type and Erase helpers feed the text entry, which keeps input
// disabled while it is open. The tests cover the main menu's wrapping cursor, switching teams,
// hosting, typed and pasted addresses, the settings rows and their defaults, the stand-name and
// statistics-host files, and statistics uploads. The upload test swaps in a host lookup that
// blocks on a shared condition variable, which shows that uploads run side by side and that
// leaving gives up on them after a grace time.
constexpr int kMusicLeft = kKeyA, kMusicRight = kKeyD;

class NetScene : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        SetThreeDolls();
        player_state.gender = 1;
    }
    void Erase(int count) {
        for (int k = 0; k < count; ++k) {
            // One backspace per frame, so each key is seen on its own frame.
            KitTestPressKey(kKeyBackspace);
            Frame();
        }
    }
    void Type(const char* text) {
        // The text goes in on one frame and Enter on the next. The two frames after Enter let the
        // entry close and the scene act on what was typed.
        KitTestTypeText(text);
        Frame();
        KitTestPressKey(kKeyEnter);
        Frame();
        Frame();
    }
};

TEST_F(NetScene, TheFirstVisitSetsTheAvatarByGenderAndTheMainMenuWraps) {
    // -1 marks a first visit, which makes opening the menu set the avatar from
    // player_state.gender.
    settings_block.net_avatar = -1;
    OpenToMenu();
    EXPECT_EQ(int{settings_block.net_avatar}, 1);
    EXPECT_STREQ(settings_block.net_name, "HOST");
    Press(kUp);
    EXPECT_EQ(net_scene.on_return_button, 1) << "Up on item 0 goes to the return button";
    Press(kUp);
    EXPECT_EQ(net_scene.on_return_button, 0);
    // The main menu has items 0..4: Up from item 0 goes to the return button, and Up again wraps
    // to item 4.
    EXPECT_EQ(net_scene.menu_cursor, 4);
    Press(kDown);
    EXPECT_EQ(net_scene.on_return_button, 1);
    Press(kDown);
    // Down from item 4 also passes through the return button before it wraps back to item 0.
    EXPECT_EQ(net_scene.menu_cursor, 0);
    Press(kUp);
    Press(kConfirm);  // on the return button: the scene is left
    // Allows up to 40 frames for the leaving fade to bring sub_state back to kNetInit.
    for (int i = 0; i < 40 && net_scene.sub_state != kNetInit; ++i) Frame();
    EXPECT_EQ(scene_id, SceneField);
}

TEST_F(NetScene, LeftAndRightSwitchTheTeamAndRefillItMusicKeysWrap) {
    OpenToMenu();
    settings_block.net_team = 0;
    for (StoredDoll& d : player_state.boxes[29]) d = EmptyStoredDoll();
    // Team k uses slots 6k..6k+5 of the last box, so slot 24 is the first slot of team 5.
    player_state.boxes[29][24] = Store(MakeCore({7}, 0));
    Press(kLeft);
    // Left from team 0 wraps to team 5 and refills net_team_dolls at once: one doll of species 7,
    // then empty slots.
    EXPECT_EQ(settings_block.net_team, 5);
    EXPECT_EQ(StoredDollSpecies(net_team_dolls[0]), 7);
    EXPECT_EQ(StoredDollSpecies(net_team_dolls[1]), 0);
    Press(kRight);
    EXPECT_EQ(settings_block.net_team, 0);
    // Team 0 is the party, so its third doll is species 3 again.
    EXPECT_EQ(StoredDollSpecies(net_team_dolls[2]), 3);
    settings_block.net_bgm = 0;
    Press(kMusicLeft);
    // Music wraps among 15 values: Left from 0 gives 14 and Right from 14 gives 0.
    EXPECT_EQ(int{settings_block.net_bgm}, 14);
    Press(kMusicRight);
    EXPECT_EQ(int{settings_block.net_bgm}, 0);
}

TEST_F(NetScene, HostingChecksTheTeamFirstAndAPortThatCannotOpenShowsItsError) {
    OpenToMenu();
    SetParty({{1}, {2}});
    FillNetTeam();
    TakeSounds();
    Press(kConfirm);
    // A team of two is refused before any port is opened: only sound 5, and the error panel with
    // code 4.
    EXPECT_EQ(TakeSounds(), std::vector<int>{5});
    EXPECT_EQ(net_scene.menu_mode, kNetModeError);
    EXPECT_EQ(net_error, 4);
    Press(kCancel);
    EXPECT_EQ(net_scene.menu_mode, kNetModeMain);
    SetThreeDolls();
    FillNetTeam();
    // A port already taken: hosting ends at once in the error panel, naming the port.
    int port = 0;
    // RawListener holds a free port, so hosting on it must fail at once.
    RawListener(&port);
    settings_block.net_port = port;
    Press(kConfirm);
    EXPECT_EQ(net_scene.sub_state, kNetMenu);
    EXPECT_EQ(net_scene.menu_mode, kNetModeError);
    EXPECT_EQ(net_error, kNetErrorListen);
    EXPECT_NE(LogText().find("port " + std::to_string(port)), std::string::npos);
    Press(kCancel);
    // Port 0 lets hosting open, so the scene reaches the handshake's waiting panel and Cancel
    // returns to the main panel.
    settings_block.net_port = 0;
    Press(kConfirm);
    EXPECT_EQ(net_scene.sub_state, kNetHandshake);
    EXPECT_EQ(net_scene.panel, kNetPanelWaiting);
    Press(kCancel);
    EXPECT_EQ(net_scene.sub_state, kNetMenu);
    EXPECT_EQ(net_scene.panel, kNetPanelMain);
}

TEST_F(NetScene, TheClipboardHoldsAtMost29Characters) {
    OpenToMenu();
    // Item 2 reads the address from the clipboard.
    net_scene.menu_cursor = 2;
    struct Row {
        const char* clip;
        bool accepted;
    } rows[] = {
        {"192.168.0.5:10800", true},
        {"101.102.103.104:1234567890123", false},  // 29 characters, but the port is out of range
        {"1.2.3.4:80", true},
        {"100.100.100.100:8000000000000", false},
        {"001.002.003.004:000000000080", true},   // 28 characters
        {"0001.002.003.004:000000000080", true},   // 29 characters
        {"001.002.003.004:00000000000080", false},  // 30 characters: too long
        {"1.2.3:80", false},
    };
    for (const Row& row : rows) {
        KitTestSetClipboard(row.clip);
        net_scene.menu_mode = kNetModeMain;
        net_scene.panel = kNetPanelMain;
        // Port 1 is set before each row, so a refused clipboard must leave it at 1 and an accepted
        // one must change it.
        settings_block.net_port = 1;
        TakeSounds();
        Press(kConfirm);
        if (row.accepted) {
            // An accepted address plays sound 3 and asks whether to connect; Cancel returns to the
            // main menu for the next row.
            EXPECT_EQ(TakeSounds(), std::vector<int>{3}) << row.clip;
            EXPECT_EQ(net_scene.menu_mode, kNetModeConnectQuestion) << row.clip;
            EXPECT_NE(int{settings_block.net_port}, 1) << row.clip;
            Press(kCancel);
        } else {
            EXPECT_EQ(TakeSounds(), std::vector<int>{5}) << row.clip << ": sound 5 only";
            EXPECT_EQ(net_scene.menu_mode, kNetModeMain) << row.clip;
            EXPECT_EQ(int{settings_block.net_port}, 1) << row.clip;
        }
    }
    KitTestSetClipboard("192.168.0.5:80");
    Press(kConfirm);
    EXPECT_EQ(int{settings_block.net_port}, 80);
    EXPECT_EQ(net_target_address[3], 5);
}

TEST_F(NetScene, ATypedAddressWithoutAPortShowsTheInputError) {
    OpenToMenu();
    // The address is zeroed so the entry opens empty and the typed text is all it holds.
    std::memset(net_target_address, 0, 4);  // nothing typed before: the entry opens empty
    net_scene.menu_cursor = 1;
    Press(kConfirm);
    EXPECT_EQ(net_scene.menu_mode, kNetModeAddressWait);
    // While the entry is waiting, input_disabled is 1, and it goes back to 0 once the text is
    // given.
    EXPECT_EQ(input_disabled, 1);
    Type("1.2.3");
    EXPECT_EQ(input_disabled, 0);
    EXPECT_EQ(net_scene.menu_mode, kNetModeError);
    // "1.2.3" has no port and only three parts, so it gives error 1.
    EXPECT_EQ(net_error, 1);
    Press(kConfirm);
    EXPECT_EQ(net_scene.menu_mode, kNetModeMain);
    // The first Confirm closes the error panel and the second opens the address entry again.
    Press(kConfirm);
    Type("10.0.0.7:2345");
    EXPECT_EQ(net_scene.menu_mode, kNetModeConnectQuestion);
    EXPECT_EQ(int{settings_block.net_port}, 2345);
    EXPECT_EQ(net_target_address[0], 10);
}

TEST_F(NetScene, SettingsRowsTheirDefaultsThePortAndTheHiddenNameEntry) {
    OpenToMenu();
    net_scene.menu_cursor = 3;
    Press(kConfirm);
    ASSERT_EQ(net_scene.menu_mode, kNetModeSettings);
    Press(kUp);
    // The settings list has rows 0..9, so Up from row 0 wraps to row 9.
    EXPECT_EQ(net_scene.settings_cursor, 9) << "wraps";
    Press(kDown);
    // Left moves each cycling row back by one with wrap; these rows started at rule 0, avatar 0
    // and title 3.
    Press(kLeft);  // row 0: rule (r + 2) mod 3
    EXPECT_EQ(int{settings_block.net_rule}, 2);
    Press(kDown);
    Press(kLeft);  // row 1: avatar -1 mod 32
    EXPECT_EQ(int{settings_block.net_avatar}, 31);
    Press(kDown);
    Press(kLeft);  // row 2: title -1 mod 45
    EXPECT_EQ(int{settings_block.net_title_index}, 2);
    Press(kDown);  // row 3: the name is refused without the hidden keys
    TakeSounds();
    Press(kConfirm);
    EXPECT_EQ(TakeSounds(), std::vector<int>{5});
    // The name row opens only while both music keys are held as Confirm is pressed. The first
    // frame holds them alone, the second adds Confirm.
    Frame({kMusicLeft, kMusicRight});
    Frame({kMusicLeft, kMusicRight, kConfirm});
    EXPECT_EQ(net_scene.menu_mode, kNetModeNameOpen);
    Frame();
    Frame();
    // Four backspaces clear the current name, "HOST".
    Erase(4);  // the entry opens with the current name
    Type("Tester");
    EXPECT_STREQ(settings_block.net_name, "Tester");
    EXPECT_EQ(net_scene.menu_mode, kNetModeSettings);
    Press(kDown);  // row 4: the port
    Press(kConfirm);
    // Five backspaces clear "10800".
    Erase(5);  // the entry opens with the current port
    // Port 0 is out of range: error 1, shown in the panel that returns to settings and not to the
    // main menu.
    Type("0");
    EXPECT_EQ(net_scene.menu_mode, kNetModeErrorToSettings);
    EXPECT_EQ(net_error, 1);
    Press(kConfirm);
    EXPECT_EQ(net_scene.menu_mode, kNetModeSettings);
    Press(kConfirm);
    Erase(5);
    Type("65536");
    EXPECT_EQ(net_error, 1);
    Press(kConfirm);
    Press(kConfirm);
    // Six backspaces clear the entry whatever it opened with.
    Erase(6);
    Type("2000");
    EXPECT_EQ(int{settings_block.net_port}, 2000);
    for (int row = 5; row <= 7; ++row) {
        Press(kDown);
        Press(kRight);
    }
    // Right on rows 5, 6 and 7 flips each one: nicknames shown becomes 0, saved replays becomes 1,
    // and statistics not sent becomes 0.
    EXPECT_EQ(settings_block.net_show_nicknames, 0);
    EXPECT_EQ(settings_block.net_save_replays, 1);
    EXPECT_EQ(settings_block.net_no_statistics, 0);
    Press(kDown);  // row 8: defaults
    Press(kConfirm);
    // Defaults restore the port 10800, the avatar from the gender (1), rule 0, title 0 and the
    // name HOST.
    EXPECT_EQ(int{settings_block.net_port}, 10800);
    EXPECT_EQ(int{settings_block.net_avatar}, 1) << "the player's own character (a boy)";
    EXPECT_EQ(int{settings_block.net_rule}, 0);
    EXPECT_EQ(int{settings_block.net_title_index}, 0);
    EXPECT_STREQ(settings_block.net_name, "HOST");
    Press(kDown);  // row 9: back
    Press(kConfirm);
    EXPECT_EQ(net_scene.menu_mode, kNetModeMain);
}

TEST_F(NetScene, StandNamesComeFromTheirFileWithDefaultsForEmptyLines) {
    const std::vector<std::string>& names = GetStandNames();
    // The list always has 1024 entries, whatever number of lines the file holds.
    ASSERT_EQ(names.size(), 1024u);
    EXPECT_EQ(names[0], "Stand0");
    // An empty line and a line past the end of the file both keep the "Chara" + index default.
    EXPECT_EQ(names[301], "Chara301") << "the empty line keeps the default";
    EXPECT_EQ(names[1023], "Chara1023") << "a missing line keeps the default";
    EXPECT_FALSE(names[1000].empty());
}

TEST(StatisticsHost, OnlyAPlainHostAndAPortInRangeAreTaken) {
    struct Row {
        const char* text;
        bool ok;
        const char* host;
        int port;
    } rows[] = {
        {"stats.example.org", true, "stats.example.org", 80},
        {"stats.example.org:8080\r\n", true, "stats.example.org", 8080},
        {"10.0.0.1:1", true, "10.0.0.1", 1},
        {"", false, "", 0},
        {"host name", false, "", 0},
        {"host\tname", false, "", 0},
        {"h\xC3\xA9", false, "", 0},
        {"host:0", false, "", 0},
        {"host:65536", false, "", 0},
        {"host:", false, "", 0},
        {"host:80x", false, "", 0},
    };
    for (const Row& row : rows) {
        std::string host = "unset";
        int port = -1;
        // A space, a tab or a non-ASCII byte refuses the whole text, as does a port that is empty,
        // 0, above 65535 or followed by other characters.
        EXPECT_EQ(ParseStatisticsHost(row.text, &host, &port), row.ok) << row.text;
        if (row.ok) {
            EXPECT_EQ(host, row.host);
            EXPECT_EQ(port, row.port);
        }
    }
    std::string host;
    int port = 0;
    // A host of 253 characters is accepted and one of 254 is refused.
    EXPECT_TRUE(ParseStatisticsHost(std::string(253, 'a').c_str(), &host, &port));
    EXPECT_FALSE(ParseStatisticsHost(std::string(254, 'a').c_str(), &host, &port));
}

TEST_F(NetScene, WithoutAHostFileNothingIsSentAndRowSevenSaysSo) {
    // No host file is loaded here, so the host stays empty and SendStatistics returns -1 without
    // starting an upload.
    LoadStatisticsHost();
    EXPECT_TRUE(StatisticsHost().empty());
    settings_block.net_no_statistics = 0;
    EXPECT_EQ(SendStatistics(&net_own_hello), -1);
    EXPECT_EQ(StatisticsUploadsRunning(), 0);
    // Row 7's help text is kept from before the file is loaded, so the change it shows once a host
    // is known can be compared.
    const std::string without = NetSettingsHelp(7);
    // The CR LF at the end is dropped when the file is read, as the parser rows above show.
    WriteFile("save\\statistics_host.txt", "stats.example.org:8080\r\n");
    LoadStatisticsHost();
    EXPECT_EQ(StatisticsHost(), "stats.example.org");
    EXPECT_EQ(StatisticsPort(), 8080);
    const std::string with = NetSettingsHelp(7);
    EXPECT_NE(with, without);
    EXPECT_NE(with.find("stats.example.org"), std::string::npos);
}

// A name lookup that hangs until released (or five seconds), then answers 127.0.0.1.
std::mutex lookup_mutex;
std::condition_variable lookup_cv;
bool lookup_released = false;
int HangingLookup(const char*, unsigned char* ip4) {
    std::unique_lock<std::mutex> lock(lookup_mutex);
    lookup_cv.wait_for(lock, std::chrono::seconds(5), [] { return lookup_released; });
    const unsigned char loopback[4] = {127, 0, 0, 1};
    std::memcpy(ip4, loopback, 4);
    return 0;
}

TEST_F(NetScene, AnUploadNeitherHoldsTheNextOneNorTheWayOut) {
    int port = 0;
    RawListener(&port);  // the server, once its name is known
    // The flag is global and must start false, since an earlier run of this test leaves it true.
    lookup_released = false;
    KitTestSetHostLookup(HangingLookup);
    SetStatisticsHost("stats.example.org", port);
    NetMessage message = net_own_hello;
    ASSERT_EQ(SendStatistics(&message), 0);
    ASSERT_EQ(SendStatistics(&message), 0);
    // Both uploads are running at once while their lookups are blocked.
    EXPECT_EQ(StatisticsUploadsRunning(), 2) << "the second upload did not wait for the first";
    ClearLog();
    // While the lookups still hang, FinishStatistics returns false after its 300 ms grace and logs
    // that the uploads are abandoned.
    EXPECT_FALSE(FinishStatistics(300)) << "leaving the game gives up on them after the grace";
    EXPECT_NE(LogText().find("still on their way after 300 ms are abandoned"), std::string::npos) << LogText();
    {
        std::lock_guard<std::mutex> lock(lookup_mutex);
        // Set under the mutex so the waiting lookups cannot miss it between checking the flag and
        // waiting.
        lookup_released = true;
    }
    lookup_cv.notify_all();
    // Once released, both lookups answer and both uploads reach the listener.
    EXPECT_EQ(WaitForStatistics(), 0) << "released in time, both went out";
    EXPECT_TRUE(FinishStatistics(300));
    // Puts the default lookup back so later tests resolve names normally.
    KitTestSetHostLookup(nullptr);
}

// The settings panel shows the chosen avatar's character: cell 0 of the player's own field sheet for
// the first two choices, cell 0 of the map-object sprite for the others, at 380, 58.
TEST_F(NetScene, TheSettingsPanelDrawsTheAvatarsCharacterImage) {
    const int girl = KitCreateRenderImage(32, 32, 1), boy = KitCreateRenderImage(32, 32, 1);
    const int sprite = KitCreateRenderImage(32, 32, 1);
    player_chips[0][0] = girl;
    player_chips[1][0] = boy;
    // Each sprite has 12 cells, so cell 0 of sprite 300 is at 300*12.
    object_chips[300 * 12] = sprite;  // choice 2 is sprite 300
    object_chips[303 * 12] = 0;  // choice 3: its sheet is not loaded, nothing is drawn
    OpenToMenu();
    net_scene.menu_cursor = 3;
    Press(kConfirm);
    ASSERT_EQ(net_scene.panel, kNetPanelSettings);
    const struct {
        int avatar;
        int handle;
    } cases[] = {{0, girl}, {1, boy}, {2, sprite}, {3, 0}};
    for (const auto& c : cases) {
        settings_block.net_avatar = c.avatar;
        // Drops the records from earlier frames, so only this frame's draws are searched.
        KitRecorderTake();
        Frame();
        int found = 0;
        for (const KitDrawRecord& r : KitRecorderTake())
            if (r.op == KitOp::Image && r.args[0] == 380 && r.args[1] == 58) found = r.handle;
        EXPECT_EQ(found, c.handle) << "avatar " << c.avatar;
    }
    // The fake handles are cleared so later tests do not draw them.
    std::memset(player_chips, 0, sizeof(player_chips));
    std::memset(object_chips, 0, sizeof(object_chips));
}

}  // namespace
}  // namespace net_test

// Screenshots of the network scene with the sample data, for people to look at:
// build/<dir>/test-output/scenario/net_*.png. The behaviour behind them is pinned by the other tests.
#include <filesystem>
#include <fstream>

#include "app/asset_queue.h"
#include "app/window.h"
#include "menus/menu_services.h"
#include "data/doll_services.h"
#include "tests/net/net_fixture.h"

namespace net_test {
namespace {

// Renders the network scene with loaded graphics and saves screenshots of the main menu, settings
// help, waiting panel, team selection, error panel and replay list. SetUp turns recording on,
// queues the common graphics frame by frame until none are pending, gives a party of four and sets
// port 0, so hosting can open a listener. Shot saves the game buffer as a PNG in the test folder
// and copies it to the build's test-output/scenario directory, replacing any earlier copy. The
// selection, error and replay list are reached by setting the scene and selection state directly
// and drawing one frame with the matching draw function.
class NetScreenshots : public NetTest {
protected:
    KitRecordMode RecordMode() const override { return KitRecordMode::Record; }
    void SetUp() override {
        NetTest::SetUp();
        LoadDollImageFlags();
        for (int i = 0; i < 40; ++i) {
            QueueCommonGraphics();
            EndFrame();
            if (CountPendingLoads() == 0) break;
        }
        SetParty({{1, 0, 20, 300}, {2, 0, 24}, {3, 0, 31}, {5, 0, 18}});
        settings_block.net_port = 0;
    }
    void Shot(const char* name) {
        KitSetDrawTarget(game_buffer);
        const std::filesystem::path out = std::filesystem::path(VORNHAL_TEST_BUILD_DIR) / "test-output" / "scenario";
        std::filesystem::create_directories(out);
        ASSERT_EQ(KitSaveTargetPng(0, 0, kGameWidth, kGameHeight, name, 6), 0);
        std::filesystem::copy_file(std::filesystem::path(Folder()) / name, out / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
};

TEST_F(NetScreenshots, MenusSelectionErrorAndReplayList) {
    OpenToMenu();
    // Runs 15 frames before the shot, so the menu is drawn as it is after the opening frames.
    for (int i = 0; i < 15; ++i) Frame();
    Shot("net_main_menu.png");

    net_scene.menu_cursor = 3;
    Press(kConfirm);
    for (int i = 0; i < 3; ++i) Frame();
    Shot("net_settings_help.png");
    Press(kCancel);

    net_scene.menu_cursor = 0;
    Press(kConfirm);
    // Port 0, set in SetUp, lets hosting reach the handshake and show the waiting panel.
    ASSERT_EQ(net_scene.sub_state, kNetHandshake);
    Frame();
    Shot("net_waiting.png");
    Press(kCancel);

    // The selection: both teams shown, two own picks.
    BuildHelloMessage(0);
    CloseNetConnection(net_connection);
    // The peer's hello starts as a copy of the own one; then its name and four dolls (species
    // 6..9) are replaced so the two teams differ in the picture.
    net_peer_hello = net_own_hello;
    std::snprintf(net_peer_hello.player_name, 32, "PEER");
    for (int k = 0; k < 4; ++k) net_peer_hello.dolls[k] = Store(MakeCore({6 + k, 0, 30 + k}, k));
    BeginNetSelection();
    // The fade is zeroed and picks 2 and 0 are set directly, so the picture shows a selection in
    // progress.
    net_select.select_fade = 0;
    net_select.picks[0] = 2;
    net_select.picks[1] = 0;
    net_select.pick_count = 2;
    net_select.select_cursor = 1;
    Frame({}, [] { DrawNetSelection(); });
    Shot("net_selection.png");

    net_scene.sub_state = kNetMenu;
    net_scene.menu_mode = kNetModeError;
    net_scene.panel = kNetPanelError;
    net_error = 6;
    Frame({}, [] { DrawNetMenu(); });
    Shot("net_error.png");

    std::filesystem::create_directories(Folder() + "/save/replay");
    for (int i = 0; i < 3; ++i) {
        // Three replay files whose names differ in one digit. Each holds only an 8-byte double,
        // and the middle one holds a different value from the other two.
        std::ofstream out(Folder() + "/save/replay/26121" + std::to_string(i) + "_120000.rep", std::ios::binary);
        const double version = i == 1 ? 1.20 : 1.34;
        out.write(reinterpret_cast<const char*>(&version), 8);
    }
    // The list is read from the files just written before the replay panel is drawn.
    ASSERT_EQ(ListReplays(), 0);
    net_scene.menu_mode = kNetModeReplays;
    net_scene.panel = kNetPanelReplays;
    Frame({}, [] { DrawNetMenu(); });
    Shot("net_replay_list.png");
}

}  // namespace
}  // namespace net_test

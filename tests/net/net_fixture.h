// Fixture of the network play tests: the headless kit over the sample data set, a new game with a party
// of our choosing, frames of the network scene with injected keys, the sounds it asked for, and a peer
// played by the test over loopback (a second kit connection, or a raw socket for broken framing).
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/settings.h"
#include "app/shell_scene_fixture.h"
#include "app/sound.h"
#include "battle/replay.h"
#include "data/doll_services.h"
#include "data/player_state.h"
#include "kit/kit.h"
#include "kit/net.h"
#include "kit/test.h"
#include "net/handshake.h"
#include "net/net_battle_start.h"
#include "net/net_menu_draw.h"
#include "net/net_message.h"
#include "net/net_scene.h"
#include "net/net_selection.h"
#include "net/net_services.h"
#include "net/net_team.h"
#include "net/net_time_limit.h"
#include "net/net_validate.h"
#include "net/replay_list.h"
#include "net/statistics.h"

namespace net_test {

constexpr unsigned char kLoopback[4] = {127, 0, 0, 1};
constexpr int kDown = kKeyDown, kUp = kKeyUp, kLeft = kKeyLeft, kRight = kKeyRight;
constexpr int kConfirm = kKeyZ, kCancel = kKeyX, kLook = kKeyC;

struct DollSpec {
    int species = 1;
    int style = 0;
    int level = 20;
    int accessory = 0;
};

inline DollCore MakeCore(const DollSpec& spec, int index) {
    DollCore core;
    CreateDoll(static_cast<std::uint16_t>(spec.species), &core, static_cast<std::uint8_t>(spec.style), spec.level);
    core.ability_slot = 0;
    core.accessory = static_cast<std::uint16_t>(spec.accessory);
    std::memset(core.nickname, 0, sizeof(core.nickname));
    std::snprintf(core.nickname, sizeof(core.nickname), "NICK%d", index);
    return core;
}

inline StoredDoll Store(const DollCore& core) {
    StoredDoll doll;
    ScrambleDollCore(&doll, &core);
    return doll;
}

inline DollCore Decode(const StoredDoll& doll) {
    DollCore core;
    UnscrambleDollCore(&doll, &core);
    return core;
}

// A peer's message that passes every check of its rule: `dolls` dolls of species base, base + 1, ...
inline NetMessage PeerMessage(int base, int dolls, int phase, int rule, std::int32_t seed) {
    NetMessage m{};
    ClearNetMessage(&m);
    m.title_id = 7;
    std::snprintf(m.player_name, sizeof(m.player_name), "PEER");
    for (int k = 0; k < dolls; ++k) m.dolls[k] = Store(MakeCore({base + k}, k));
    m.avatar_id = 1001;
    std::memcpy(m.game_title, "Vornhal", 8);
    m.version = 2134;
    m.battle_seed = seed;
    m.phase = phase;
    m.rule = rule;
    return m;
}

class NetTest : public scene_test::ShellSceneTest {
protected:
    // Screenshot tests render; the others only record what was drawn.
    virtual KitRecordMode RecordMode() const { return KitRecordMode::RecordOnly; }
    void SetUp() override {
        StartKit(true, RecordMode());
        NewGameState();
        GetEFileKeyTable();
        InitNetGlobals();
        std::memset(&se_queue, 0, sizeof(se_queue));
        settings_block.net_rule = 0;
        settings_block.net_team = 0;
        settings_block.net_avatar = 0;
        settings_block.net_title_index = 3;
        settings_block.net_port = 10800;
        settings_block.net_show_nicknames = 1;
        settings_block.net_save_replays = 0;
        settings_block.net_no_statistics = 1;
        std::snprintf(player_state.player_name, sizeof(player_state.player_name), "HOST");
        net_images = NetImages{};
        net_scene = NetSceneState{};
        net_select = NetSelectState{};
        net_connection = -1;
        net_error = 0;
        net_battle_step = 0;
        net_connection_lost = 0;
        SetStatisticsHost("", 80);
        KitSetLogFile(1);
    }
    void TearDown() override {
        WaitForStatistics();
        CloseReplay();
        for (int fd : raw_) close(fd);
        scene_test::ShellSceneTest::TearDown();
    }

    // The party: one doll per entry, the rest empty.
    void SetParty(std::initializer_list<DollSpec> dolls) {
        const DollCore empty = EmptyDollCore();
        for (int s = 0; s < 6; ++s) SetPartyDoll(s, &empty);
        int s = 0;
        for (const DollSpec& spec : dolls) {
            const DollCore core = MakeCore(spec, s);
            SetPartyDoll(s++, &core);
        }
    }
    // Three valid dolls of different species.
    void SetThreeDolls(int level = 20) { SetParty({{1, 0, level}, {2, 0, level}, {3, 0, level}}); }

    // One frame: input polled, the scene run (or fn), the sounds kept, the clock on a frame.
    void Frame(std::initializer_list<int> keys = {}, const std::function<void()>& fn = nullptr) {
        Input(keys);
        std::memset(&se_queue, 0, sizeof(se_queue));
        if (fn) fn();
        else NetBattleScene();
        for (int i = 0; i < se_queue.count; ++i) sounds_.push_back(se_queue.ids[i]);
        EndFrame();
    }
    // A key pressed for one frame, then released for two (the hold counter reads -1, then 0, so the
    // next press counts).
    void Press(int key, const std::function<void()>& fn = nullptr) {
        Frame({key}, fn);
        Frame({}, fn);
        Frame({}, fn);
    }
    // Opens the scene and runs it into its main menu.
    void OpenToMenu() {
        OpenNetBattleScene(SceneField);
        scene_id = SceneNetBattle;
        for (int i = 0; i < 100 && !(net_scene.sub_state == kNetMenu); ++i) Frame();
        ASSERT_EQ(net_scene.sub_state, kNetMenu);
    }
    std::vector<int> TakeSounds() {
        std::vector<int> s = sounds_;
        sounds_.clear();
        return s;
    }

    // A listener of the test on an ephemeral port of 127.0.0.1 -> its fd; *port gets the port.
    int RawListener(int* port) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
        EXPECT_EQ(listen(fd, 4), 0);
        socklen_t size = sizeof(addr);
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
        *port = ntohs(addr.sin_port);
        raw_.push_back(fd);
        return fd;
    }
    // A raw client socket connected to 127.0.0.1:port.
    int RawConnect(int port) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
        raw_.push_back(fd);
        return fd;
    }
    static void RawSend(int fd, const void* data, std::size_t size) {
        ASSERT_EQ(send(fd, data, size, MSG_NOSIGNAL), static_cast<ssize_t>(size));
    }
    // A framed message as the kit frames it: a 4-byte little-endian length, then the payload.
    static void RawSendFramed(int fd, const void* data, std::uint32_t size) {
        std::vector<char> frame(4 + size);
        std::memcpy(frame.data(), &size, 4);
        std::memcpy(frame.data() + 4, data, size);
        RawSend(fd, frame.data(), frame.size());
    }

    static bool Eventually(const std::function<bool()>& done) {
        for (int i = 0; i < 4000; ++i) {
            if (done()) return true;
            KitNextMessageLength(0);  // any network call services the sockets
            if (i % 100 == 99) usleep(1000);
        }
        return done();
    }

    std::string LogText() const {
        std::ifstream in(Folder() + "/Log.txt", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void ClearLog() const { std::ofstream(Folder() + "/Log.txt", std::ios::binary | std::ios::trunc); }

    std::vector<int> sounds_;
    std::vector<int> raw_;
};

}  // namespace net_test

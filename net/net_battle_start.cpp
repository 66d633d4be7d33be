// Starting a network battle or a replay and coming back from it (see net_battle_start.h).
#include "net/net_battle_start.h"

#include "app/scenes.h"
#include "app/settings.h"
#include "app/sound.h"
#include "battle/battle_setup.h"
#include "battle/replay.h"
#include "battle/turn_exchange.h"
#include "field/map_files.h"
#include "kit/net.h"
#include "kit/system.h"
#include "net/net_message.h"
#include "net/net_scene.h"

std::int32_t net_battle_step = kNetBattleStartNetwork;
std::int32_t net_connection_lost = 0;
std::uint8_t net_location = 0;

const std::uint8_t NetBattleBackgrounds[kNetBackgroundCount] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                                                11, 12, 15, 16, 18, 21, 23, 24, 25, 27, 28,
                                                                29, 30, 31, 32, 33, 38, 39, 40, 41, 42, 43};
const std::uint8_t NetBgmIds[kNetBgmCount] = {80, 92, 93, 94, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91};

namespace {

constexpr std::uint8_t kNetworkBattle = 3;
constexpr std::uint8_t kReplayBattle = 4;

// Why the battle that just returned ended early, as the menu's error code (0 when it did not). A
// replay has no link to lose: one that simply ran out at a turn's start ended as its file did.
std::int32_t BattleFailureError() {
    const std::int32_t failure = turn_exchange.failure;
    turn_exchange.failure = kLinkFine;
    switch (failure) {
    case kLinkLost: return battle_kind == kReplayBattle ? 0 : kNetErrorLost;
    case kLinkCommunicationError: return kNetErrorBattleCommunication;
    case kLinkError: return kNetErrorBattle;
    default: return 0;
    }
}

void DrawBackground() { net_location = NetBattleBackgrounds[KitRandom(kNetBackgroundCount - 1)]; }

void CommonEnd() {
    const int bgm = settings_block.net_bgm >= 0 && settings_block.net_bgm < kNetBgmCount ? settings_block.net_bgm : 0;
    RequestBgm(NetBgmIds[bgm], 1, 1);
    net_battle_step = kNetBattleReturn;
    net_connection_lost = 0;
    scene_id = SceneBattle;
}

}  // namespace

bool IsReplayPlayable(double version) { return version == 1.34 || version == 1.33; }

void StartNetBattle() {
    switch (net_battle_step) {
    case kNetBattleStartNetwork:
        DrawBackground();
        if (settings_block.net_save_replays) {
            CloseReplay();  // a replay left open is closed before the next one is made
            OpenReplay(nullptr, 0);
        }
        if (IsRecordingReplay()) {
            WriteReplay(&net_own_selection, sizeof(NetMessage));
            WriteReplay(&net_peer_selection, sizeof(NetMessage));
        }
        StartBattle(kNetworkBattle, 0, SceneNetBattle, net_own_selection.battle_seed);
        CommonEnd();
        return;
    case kNetBattleStartReplay:
        // The replay list has opened the file and read and checked both selections already.
        DrawBackground();
        StartBattle(kReplayBattle, 0, SceneNetBattle, net_own_selection.battle_seed);
        CommonEnd();
        return;
    case kNetBattleReturn:
    default:
        net_battle_step = kNetBattleStartNetwork;
        {
            const std::int32_t battle_error = BattleFailureError();
            ReturnToNetMenu(net_connection_lost ? kNetErrorLost : battle_error);
        }
        net_scene.fade = 255;
        net_scene.fade_to_black = 0;
        net_scene.after_fade = kNetMenu;
        net_scene.sub_state = kNetFade;
        CloseNetConnection(net_connection);
        RequestBgm(map_attributes.bgm, 1, 0);
        bgm_fading_out = 0;
        bgm_fade_frames = 30;
        DrainLostConnections();
        CloseReplay();
        net_connection = 0;
        return;
    }
}
